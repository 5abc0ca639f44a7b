#pragma once
// The small tests the links, the routing tables and the forwarding share:
// whether an address cell holds an address, whether the link layer carries
// packets, and the OSPF area rules, so that a routing table lists what ping
// reaches.

#include <string>

#include "reachability/network_view.h"

namespace vexlab::reachability {

// An address cell that holds something: neither empty nor the unassigned
// marker.
bool is_address(const std::string& ip);
// An address a packet can be sent to: also not the not-applicable marker.
bool is_hop(const std::string& ip);

// Two areas with the same number, or both never read.
bool same_area_number(const Area& a, const Area& b);

// The OSPF area rule: whether a border router passes a route it learned in
// the `candidate` area on into the `current` area: the same area, two normal
// or stub areas (or a normal or stub area and a totally stubby one) both
// joined to the backbone, or a virtual link where a backbone link is missing.
// A totally stubby `current` area takes nothing from another area (its
// border routers send it the default route alone): the first two never
// admit it, and the virtual link excludes it by name.
bool ospf_area_rule(const Area& current, const Area& candidate, bool virtual_link);

}  // namespace vexlab::reachability
