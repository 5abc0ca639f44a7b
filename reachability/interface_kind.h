#pragma once
// The kind of an interface, told from its stored name in one place and by
// one rule of letter case, for every rule that depends on it: the line
// state, the link layer, the OSPF network type and cost, EIGRP's bandwidth
// and delay, the links a router announces.
//
// The kind is named by the letters that open the last "/"-separated part
// of the name that begins with a letter, in any letter case: "Serial0",
// "Serial0/1", "WAN Slot 0/Serial1" and "serial0.2" are serial lines,
// "IsdnBri0" and "WAN 1/IsdnBri0" are BRIs, "loopback0" is a loopback.

#include <string>
#include <string_view>

namespace vexlab::reachability {

enum class InterfaceKind {
    Serial,
    Bri,
    Ethernet,
    FastEthernet,
    Loopback,
    Dialer,  // a dialer interface: no line of its own
    Other,
};

// The letters that open the name's kind, lower case ("serial", "isdnbri",
// "fastethernet"); empty for an empty name.
std::string interface_kind_word(std::string_view name);

InterfaceKind interface_kind(std::string_view name);

// A serial line or a BRI: a point-to-point link to one far end.
bool is_point_to_point(InterfaceKind kind);
// Ethernet and FastEthernet.
bool is_ethernet(InterfaceKind kind);
// No line of its own, so no cable: a loopback or a dialer interface.
bool is_virtual(InterfaceKind kind);

// The name a switch port's settings are kept under: "Ethernet0/2" of a 1912
// is kept as "FastEthernet0/2"; a name without a number stays as it is.
std::string switch_port_key(std::string_view port);

// Whether a far-end field of a cable names a device or an interface: it is
// neither empty nor one of the markers of none.
bool names_far_end(std::string_view field);

}  // namespace vexlab::reachability
