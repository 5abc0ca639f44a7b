#pragma once
// "show ip ospf": the OSPF process of a router, with one block per area its
// interfaces are placed in.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The process summary with one block per area; nothing when the router has
// no interface in an area.
std::string build_ospf_process_output(const ShowContext& context);

}  // namespace vexlab::commands::show
