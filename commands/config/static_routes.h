#pragma once
// "ip route" and "no ip route" in global configuration: the router's static
// routes, kept in its settings in the order configured
// (state/static_routes.h).  A route is known by its network, mask and next
// hop: routes to one network through different next hops are kept side by
// side.

#include "commands/config/network_rows.h"

namespace vexlab::commands {

// "ip route <network> <mask> <next hop> [<distance>]": adds the route after
// the others, with its distance (1 when none is typed); the route to the
// same network and mask through the same next hop keeps its place and takes
// the new distance.
state::CommandOutcome add_static_route(const DeviceScope& scope, const state::CommandLine& line);

// "no ip route <network> <mask> [<next hop>]": removes every route to that
// network and mask (with a next hop, only the one through it); the other
// routes keep their order.  A route the router does not hold leaves
// everything as it was and says "%No matching route to delete".
state::CommandOutcome remove_static_route(const DeviceScope& scope, const state::CommandLine& line);

}  // namespace vexlab::commands
