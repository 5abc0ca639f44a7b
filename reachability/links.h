#pragma once
// What a packet sent out of an interface reaches without crossing a router:
// the far end of its cable or Frame Relay circuit (a serial line, an ISDN
// line, an Ethernet cable between two routers), or every other member of the
// switched segment the interface is on.  Only interfaces that carry traffic
// take part: a packet leaves and arrives only where the line protocol is up
// and the link layer carries it.
//
// The routing protocols meet their neighbours over these links, and a probe
// delivers to an address on a link directly.  The links are worked out once
// per command from the network view.

#include <string>
#include <string_view>
#include <vector>

#include "reachability/network_view.h"
#include "reachability/segments.h"

namespace vexlab::reachability {

// One interface at the end of a link.
struct LinkEnd {
    std::string device;
    // The interface as the route view names it; empty for a switch's
    // management interface.
    std::string interface;
    std::string ip;
    std::string mask;
    // The interface's row in the route view; none for a management interface.
    const JoinedView::Row* row = nullptr;
};

class Links {
public:
    Links() = default;
    // Works out the links of every interface in the view, using the
    // segments worked out from the same view.
    static Links find(const NetworkView& view, const Segments& segments);

    // Whether a device's interface (a route view row) carries traffic: it
    // has an address and its own line protocol is up by the one rule of
    // interface_state.h (its link layer included).
    bool carries_traffic(const JoinedView::Row& row) const;

    // The ends a packet sent out of a device's interface reaches directly,
    // in the route view's order; none when the interface does not carry
    // traffic.  `interface` empty asks for a switch's management interface.
    const std::vector<LinkEnd>& reached_from(std::string_view device,
                                             std::string_view interface) const;

private:
    const NetworkView* view_ = nullptr;
    FoldedMap<std::vector<LinkEnd>> reached_;  // "device\ninterface"
};

}  // namespace vexlab::reachability
