#pragma once
// The switch commands that keep VLANs, the VTP mode, static MAC entries and
// sticky secure addresses.  The VLAN list has no device column: every
// switch of the network shares it.  The static MAC entries and the secure
// addresses are each switch's own; those an earlier version's file wrote
// without their switch are one list every switch lists, until a switch
// changes them.

#include <string>
#include <string_view>

#include "commands/config/network_rows.h"

namespace vexlab::commands {

// The twelve access ports of a switch and the names its model gives them.
// Both models keep port k in the settings of the 2950's port of that number
// ("FastEthernet0/k_vlan" ...); a 1912 shows and takes the port as Ethernet0/k.
inline constexpr int kSwitchPorts = 12;
inline constexpr const char* kStoredPortWord = "FastEthernet";
struct SwitchPortNames {
    const char* keyword;  // the word of the interface command: "FastEthernet", "Ethernet"
    const char* brief;    // the port column of the listings: "fa0/", "e0/"
};
SwitchPortNames switch_port_names(std::string_view model);
// The model of a switch as the device table gives it; empty for none.
std::string switch_model(const DeviceScope& scope);
// Whether the switch takes `word` as the type of a port: each model takes
// its ports under its own name only ("FastEthernet" on a 2950, "Ethernet" on
// a 1912); a word that is no port type ("vlan") is not the model's to judge.
bool switch_takes_port_word(const DeviceScope& scope, std::string_view word);

// The setting that counts the changes of the VLAN list: the VTP
// configuration revision every switch reports.
inline constexpr const char* kVtpRevisionKey = "vtp_revision";
// The VTP mode of a switch that keeps its VLANs to itself.
inline constexpr const char* kVtpTransparent = "transparent";

// Whether the switch may change VLANs: not in VTP client mode, and only when
// its settings carry a VTP mode at all.
bool vtp_allows_vlan(const DeviceScope& scope);

// "vlan N", "vlan N name X", "no vlan N" (refused with its message in VTP
// client mode).  A VLAN that exists already takes the name "vlan N name X"
// gives it ("VLAN  N  modified:"), whichever line came first; "vlan N"
// alone leaves its name as it is.
state::CommandOutcome config_vlan(const DeviceScope& scope, const state::CommandLine& line);

// "vtp server|client|transparent".
state::CommandOutcome set_vtp_mode(const DeviceScope& scope, const std::string& mode);

// The rows of `table` ("mac_addr" or "port_security") that name no switch
// become each switch's own, in their place: a command that changes one
// switch's entries then changes that switch's alone.  A switch is given no
// copy of an entry it holds already.  The table is rewritten in one
// transaction: a failure leaves it as it was.
void make_shared_addresses_own(db::DatabaseSession& session, const std::string& table);

// "mac-address-table static H.H.H vlan N interface FastEthernet 0/n".
state::CommandOutcome add_static_mac(const DeviceScope& scope, const state::CommandLine& line);

// "switchport port-security mac-address sticky H.H.H" on the port being
// configured.
state::CommandOutcome add_secure_mac(const DeviceScope& scope, const std::string& port,
                                     const state::CommandLine& line);

// The name a VLAN gets when none is given: "VLAN" and its number in four
// digits (VLAN0005, VLAN1005).
std::string default_vlan_name(std::int32_t number);

}  // namespace vexlab::commands
