#pragma once
// The switched LANs of a network, one segment per VLAN: what a frame sent
// from one interface reaches without crossing a router.  A segment joins the
// interfaces (a router's Ethernet or FastEthernet, a workstation's, a
// switch's management interface) that cables connect through switch ports
// whose line protocol is up, where every access port on the way is in the
// segment's VLAN and every link between two switches carries it.
//
// A port is a trunk when its "FastEthernet0/k_trunk_opmode" setting is
// "trunk"; otherwise it is an access port in the VLAN of its
// "FastEthernet0/k_vlan" setting (in none when that is no number; in VLAN 1
// when the switch keeps no such setting), whatever the model calls port k.
// An access port whose VLAN is not in the VLAN list carries nothing.
// A link between two trunks carries every VLAN that exists (VLAN 1 and the
// network's VLAN list, NetworkView::vlans); a link between two access ports
// carries their VLAN when it is the same; an access port facing a trunk
// meets it in VLAN 1, the trunk's native VLAN.  A router or workstation on a
// trunk port is in VLAN 1.  Only a router's Ethernet or FastEthernet
// interface joins a segment; an interface cabled straight to another
// device, without a switch, is on none.
//
// Two interfaces on one segment whose addresses lie in one subnet reach each
// other directly; routers on one segment are neighbours for the protocols
// they run there.  The segments are worked out once per command from the
// rows the network view has read.

#include <string>
#include <string_view>
#include <vector>

#include "reachability/network_view.h"

namespace vexlab::reachability {

struct SegmentMember {
    std::string device;
    // The interface as the route view names it; empty for a switch's
    // management interface.
    std::string interface;
    std::string ip;  // may be an unassigned marker
    std::string mask;
};

struct Segment {
    int vlan = 1;
    std::vector<SegmentMember> members;  // in the order of the route view's rows
};

class Segments {
public:
    static constexpr int kNone = -1;

    Segments() = default;
    // Works out every segment of the network the view holds.
    static Segments find(const NetworkView& view);

    const std::vector<Segment>& all() const { return segments_; }
    // The segment of a router's or workstation's interface (names in any
    // letter case); kNone when its cable leads to no switch or the port
    // carries nothing.
    int of_interface(std::string_view device, std::string_view interface) const;
    // The segment of a switch's management interface; kNone when none.
    int of_switch(std::string_view device) const;

private:
    std::vector<Segment> segments_;
};

}  // namespace vexlab::reachability
