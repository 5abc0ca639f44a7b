#pragma once
// The OSPF neighbours of a router's interface and the election on its
// network, as the OSPF interface, neighbour and database listings all show
// them.

#include <string>
#include <vector>

#include "commands/show/routing_processes.h"
#include "reachability/link_metrics.h"

namespace vexlab::commands::show {

struct OspfRouter {
    std::string id, ip;
    std::string device;  // empty for the router itself
    bool self = false;
};

// The OSPF routers of the interface's area at the far end of its link or on
// its segment, with their router ids, while the interface is up.
std::vector<OspfRouter> ospf_neighbours(const ShowContext& context, const RoutingNetwork& network,
                                        const ProcessInterface& own);

// Whether router id (or Link ID) `a` stands before `b`: they compare as
// addresses, part by part.
bool id_below(const std::string& a, const std::string& b);

// On a broadcast network the routers elect a designated router and its
// backup: the highest priority, then the highest router id.  Every router
// has priority 1, so the router ids decide.  Without every id the election
// cannot be told, and nothing is elected.
std::vector<const OspfRouter*> ospf_election(const OspfRouter& self,
                                             const std::vector<OspfRouter>& neighbours);

// "DR", "BDR" or "DROTHER" by the election.
std::string ospf_role(const std::vector<const OspfRouter*>& elected, const OspfRouter& router);

// The network type and cost of one of the router's interfaces.
reachability::OspfLinkKind ospf_link_kind_of(const ShowContext& context,
                                             const std::string& interface);

}  // namespace vexlab::commands::show
