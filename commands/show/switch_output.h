#pragma once
// A switch's port listings: its twelve access ports by VLAN and by trunk
// state, read from the port settings ("FastEthernet0/<n>_vlan",
// "FastEthernet0/<n>_trunk_opmode") and the VLAN table, each port named as
// the switch's model names it ("fa0/2" on a 2950, "e0/2" on a 1912).  The
// texts go to the output as they are, empty lines included.

#include <string>
#include <utility>
#include <vector>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// "show vlan": VLAN 1 with its ports, then every VLAN of vlan_info.
std::string build_vlan_output(const ShowContext& context);

// What "show vtp status" counts: "vlan_count", the VLANs "show vlan" lists
// (VLAN 1 and every other number of the VLAN table), and
// "revision_number", the switch's VTP configuration revision (0 when it has
// none stored).
std::vector<std::pair<std::string, std::string>> vtp_facts(const ShowContext& context);

// The bandwidth of a switch port in Kbit, as its speed setting gives it
// ("FastEthernet0/3_speed"): 10000 at "10", 100000 at "100" or "auto".
std::string port_bandwidth(const ShowContext& context, const std::string& port);

// "show interfaces trunk": the trunking ports whose line protocol is up (a
// trunk that is down carries nothing), then three sections of the VLANs each
// of them carries.
std::string build_trunk_output(const ShowContext& context);

// The addresses a switch keeps besides its own fixed entries: the static
// entries of the MAC table ("mac-address-table static ...") and the secure
// addresses of its ports ("switchport port-security mac-address sticky
// ...").  Each row names the switch that holds it.
inline constexpr const char* kMacTableKey = "show Switch mac-address-table";
inline constexpr const char* kSwitchRunningConfigKey = "show Switch running-config";

// The rows "show mac-address-table" lists after the template's fixed ones,
// in its columns: each static entry (its VLAN, address, STATIC and port),
// then each secure address with its port's VLAN; each ended by CR LF.
std::string mac_table_rows(const ShowContext& context);

// A switch's running configuration as the template wrote it (lines ended by
// CR LF), with the "mac-address-table static" lines ahead of the first port
// and, in each port's section, its "switchport port-security mac-address
// sticky" lines.
std::string with_switch_addresses(const ShowContext& context, const std::string& written);

}  // namespace vexlab::commands::show
