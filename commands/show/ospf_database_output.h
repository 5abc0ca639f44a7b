#pragma once
// "show ip ospf database": the link states a router holds.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The router id, then per area the router link states and, with an
// Ethernet interface up in the area, the net link states.
std::string build_ospf_database_output(const ShowContext& context);

}  // namespace vexlab::commands::show
