#pragma once
// Interface names as the network tables store them, and as the router names
// them.  Every model stores its interfaces its own way ("Serial0" on a 2501,
// "FastEthernet0/0" on a 2610, "WAN 1/Serial0" for a card the designer put
// in a WAN slot, "WAN Slot 0/Serial0" for a card of an older file,
// "loopback0" for the loopback the console creates); a learner types a
// keyword and a number in any case.  The typed words are turned into the
// stored name here, and only here, so every later comparison meets the
// spelling the tables hold; every listing, the designer included, shows the
// router's name made here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexlab::db {
class DatabaseSession;
}
namespace vexlab::state {
struct NetworkTableSet;
}

namespace vexlab::commands {

// The kind of an interface, lower case: the letters that open the last
// "/"-separated part of the name that begins with a letter ("Serial0" and
// "Serial0/1" give "serial", "WAN Slot 0/Serial1" gives "serial", "IsdnBri0"
// gives "isdnbri", "Serial0.2" gives "serial").  Empty for an empty name.
std::string interface_kind(std::string_view name);

bool is_serial_interface(std::string_view name);
// Ethernet and FastEthernet alike.
bool is_ethernet_interface(std::string_view name);
bool is_isdn_interface(std::string_view name);

// The catalogue keyword of a typed interface word: "bri" stands for the ISDN
// interface, whose names begin "IsdnBri"; every other keyword is itself.
std::string interface_keyword(std::string_view keyword);

// A subinterface's name: its main interface, a dot and its number.
std::string subinterface_name(std::string_view main_interface, std::string_view number);

// The interface as the router names it, type and slot/port for a card's
// port.  A 2600 keeps the cards of its WAN interface card slots in its slot
// 0, whichever of them holds a card, and numbers their ports per type across
// the cards, the first slot's first: with a two-port serial card in "WAN 1"
// and a one-port serial card in "WAN 2", WAN 1/Serial0, WAN 1/Serial1 and
// WAN 2/Serial0 are Serial0/0, Serial0/1 and Serial0/2.  A card of an older
// file names its slot itself: WAN Slot 1/Serial0 is Serial1/0.  An ISDN
// interface is BRI ("IsdnBri0" is BRI0, "WAN 1/IsdnBri0" BRI0/0), and a
// subinterface keeps its number ("WAN 1/Serial0.2" is Serial0/0.2).  Every
// other name is the router's as it is stored.  `device_interfaces` are the
// stored names of the device's interfaces, which hold the cards in the slots
// before a card's.
std::string router_interface_name(std::string_view stored,
                                  const std::vector<std::string>& device_interfaces);
// Whether the router's name of a stored name depends on the device's other
// interfaces: a port of a card in one of the designer's WAN slots.
bool numbered_across_cards(std::string_view stored);

// The stored names of the device's interfaces in table order: its rows of
// int_det, or, for a device without them, its rows of the routing view.
std::vector<std::string> stored_interface_names(db::DatabaseSession& session,
                                                const state::NetworkTableSet& tables,
                                                const std::string& device);

// The stored name of the device's interface that a keyword and a typed number
// ("0", "0/1") name, compared without regard to case: first the keyword and
// number run together ("serial" "0/1" finds "Serial0/1"), then the interface
// the router names so ("serial" "0/1" finds a card's WAN 1/Serial1, or
// WAN Slot 0/Serial1 in an older file).  Nothing when the device has no such
// interface.
std::optional<std::string> find_interface(db::DatabaseSession& session,
                                          const state::NetworkTableSet& tables,
                                          const std::string& device, std::string_view keyword,
                                          std::string_view number);

}  // namespace vexlab::commands
