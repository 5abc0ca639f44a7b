#pragma once
// "show ip route": the routing table of a router.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The route legend, then the router's own OSPF networks that are up ("C")
// and those of its direct OSPF neighbours ("O"), grouped under one classful
// header each.
std::string build_ip_route_output(const ShowContext& context);

}  // namespace vexlab::commands::show
