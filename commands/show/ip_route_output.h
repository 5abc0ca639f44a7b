#pragma once
// "show ip route": the routing table of a router.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The route legend, then the router's routes grouped under one classful
// header each: its connected networks ("C"), its static routes ("S"), and
// the networks it learns by RIP ("R"), EIGRP ("D") or OSPF ("O"), which are
// the networks ping from the router reaches (reachability/routes.h).
std::string build_ip_route_output(const ShowContext& context);

}  // namespace vexlab::commands::show
