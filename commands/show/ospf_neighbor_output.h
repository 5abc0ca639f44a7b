#pragma once
// "show ip ospf neighbor": the OSPF neighbours of a router.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// One line per neighbour that is up.
std::string build_ospf_neighbor_output(const ShowContext& context);

}  // namespace vexlab::commands::show
