#pragma once
// "show ip route": the routing table of a router.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The route legend, the gateway of last resort, then the router's table
// (reachability/routes.h) grouped under one classful header each: its
// connected networks ("C"), its static routes ("S"), and the networks it
// learns by RIP ("R"), EIGRP ("D") or OSPF ("O"); a static default route
// ("S*") closes the listing.
std::string build_ip_route_output(const ShowContext& context);

}  // namespace vexlab::commands::show
