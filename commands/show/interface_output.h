#pragma once
// A router's interface listings and its static NAT translations.  Columns
// are fixed runs of blanks between the values, not padded to a width.

#include <string>
#include <utility>
#include <vector>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

inline constexpr const char* kLoopbackDisabledMessage = "Loopback Interface";

// "show ip interface brief": one line per interface.  Lines each ended by
// CR LF.
std::string build_ip_interface_brief_output(const ShowContext& context);

// "show protocols": the global routing line and four lines per interface.
std::string build_protocols_output(const ShowContext& context);

// Whether the device's loopback interface is switched off ("loopback_int"
// is "disable"); a device without the setting counts as switched on.
bool loopback_disabled(const ShowContext& context);

// How many interfaces of each kind the device has, as "ethernet_interfaces",
// "fastethernet_interfaces", "serial_interfaces" and "bri_interfaces"
// (loopbacks are not hardware and are not counted).  A kind the device lacks
// is "nill", so a template line that names it is left out.
std::vector<std::pair<std::string, std::string>> interface_count_facts(const ShowContext& context);

// "show ip nat translations": the router's static translations.
std::string build_nat_translations_output(const ShowContext& context);

}  // namespace vexlab::commands::show
