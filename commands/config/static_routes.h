#pragma once
// "ip route" and "no ip route" in global configuration: the router's static
// routes, kept in its settings in the order configured
// (state/static_routes.h).  A route is known by its network and mask.

#include "commands/config/network_rows.h"

namespace vexlab::commands {

// "ip route <network> <mask> <next hop> [<distance>]": adds the route after
// the others; a route to the same network and mask keeps its place and takes
// the new next hop.  The distance is accepted and not kept.
state::CommandOutcome add_static_route(const DeviceScope& scope, const state::CommandLine& line);

// "no ip route <network> <mask> [<next hop>]": removes the route to that
// network and mask (with a next hop, only when the route goes through it);
// the other routes keep their order.  A route the router does not hold
// leaves everything as it was.
state::CommandOutcome remove_static_route(const DeviceScope& scope, const state::CommandLine& line);

}  // namespace vexlab::commands
