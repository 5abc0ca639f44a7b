#pragma once
// "show ip ospf neighbor": the OSPF neighbours of a router.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// One line per OSPF neighbour of the router's interfaces, as show ip ospf
// interface counts them: the OSPF routers of the same area at the far end of
// each link or on its LAN, up at both ends, with the state the election on
// the network gives them.
std::string build_ospf_neighbor_output(const ShowContext& context);

}  // namespace vexlab::commands::show
