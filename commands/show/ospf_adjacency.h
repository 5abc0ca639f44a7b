#pragma once
// What the OSPF listings share beyond the network model's election and
// adjacencies (reachability/routes.h, RoutingTables::ospf_interface): the
// order of router ids, the role names, and an interface's network type.

#include <string>

#include "commands/show/show_context.h"
#include "reachability/link_metrics.h"
#include "reachability/routes.h"

namespace vexlab::commands::show {

// Whether router id (or Link ID) `a` stands before `b`: they compare as
// addresses, part by part.
bool id_below(const std::string& a, const std::string& b);

// "DR", "BDR" or "DROTHER".
const char* ospf_role_name(reachability::OspfRole role);

// The network type and cost of one of the router's interfaces.
reachability::OspfLinkKind ospf_link_kind_of(const ShowContext& context,
                                             const std::string& interface);

}  // namespace vexlab::commands::show
