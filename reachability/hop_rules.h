#pragma once
// The tests the path search makes at every hop: whether an interface is up,
// whether a next hop lies on the interface's subnet, whether the link layer
// carries packets, and the OSPF area rules.  The routing table weighs its
// routes by the same tests, so that it lists what ping reaches.

#include <string>

#include "reachability/network_view.h"

namespace vexlab::reachability {

// An address cell that holds something: neither empty nor the unassigned
// marker.
bool is_address(const std::string& ip);
// An address a walk can go to: also not the not-applicable marker.
bool is_hop(const std::string& ip);

// The interface holding the address carries traffic: the line protocol of
// the first row of the route view with that address is up by the one rule
// of interface_state.h, so a probe neither crosses nor answers at an
// interface whose cable is missing, whose far end is shut or whose link
// layer is down.
bool is_interface_up(const NetworkView& view, const std::string& ip);

// The interface holding the address and the far end its row records lie in
// the same subnet, each under its own mask.
bool is_next_hop_on_subnet(const NetworkView& view, const std::string& ip);

// The link layer of a device's interface is up, the link-layer part of the
// one rule of interface_state.h: a Frame Relay serial interface needs its
// Frame Relay link, an ISDN interface its ISDN layer 2; every other
// interface has nothing more to wait for.
bool link_layer_up(const NetworkView& view, const std::string& device, const InterfaceRow& iface);

// Two areas with the same number, or both never read.
bool same_area_number(const Area& a, const Area& b);

// The OSPF area rule for an interface judged against the area a walk stands
// in: the same area, two normal or stub areas (or a normal or stub area and
// a totally stubby one) both joined to the backbone, or a virtual link where
// a backbone link is missing.
bool ospf_area_rule(const Area& current, const Area& candidate, bool virtual_link);

}  // namespace vexlab::reachability
