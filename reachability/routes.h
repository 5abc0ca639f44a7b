#pragma once
// The routes of a router as the simulated network gives them: its connected
// networks, and the networks it learns by RIP, EIGRP or OSPF, which are the
// networks the path search behind ping reaches from it through routers that
// run the protocol.  Ping and the routing table therefore never disagree:
// a learned network is one where ping from the router reaches an address,
// and every address ping reaches on another device lies in a network here.
//
// Each learned network is weighed over the cheapest way there that the path
// search's hop rules allow: RIP by the routers crossed, EIGRP by the lowest
// bandwidth and the summed delays, OSPF by the summed interface costs.

#include <cstdint>
#include <string>
#include <vector>

#include "reachability/network_view.h"

namespace vexlab::reachability {

enum class RouteSource { Connected, Static, Eigrp, Ospf, Rip };

// The administrative distance of a source: 0 connected, 1 static, 90 EIGRP,
// 110 OSPF, 120 RIP.
int administrative_distance(RouteSource source);

struct Route {
    RouteSource source = RouteSource::Connected;
    std::string network;      // the network number, dotted
    std::string mask;         // the mask of the interface that gives the network
    std::int64_t metric = 0;  // hops (RIP), composite metric (EIGRP), cost (OSPF)
    std::string next_hop;     // learned: the first router's address on the shared link
    std::string interface;    // the router's own interface, as its row names it
};

// Whether an interface of a device gives a connected route: it has an
// address, its line protocol is up (interface_state.h), and its link layer
// carries packets.
bool gives_connected_route(const NetworkView& view, const std::string& device,
                           const InterfaceRow& iface);

// The router's connected networks, in the order of its interface rows (two
// interfaces in one subnet give two routes).
std::vector<Route> connected_routes(const NetworkView& view, const std::string& router);

// The networks the router learns, each once, by the protocol of lowest
// distance that reaches it, in the order of their network numbers.  A
// protocol counts when one of the interfaces ping starts from runs it; the
// networks of the router's connected routes are left out.
std::vector<Route> learned_routes(const NetworkView& view, const std::string& router);

// The router's whole table: its connected routes in interface order, then
// its static routes in the order configured (each only while its next hop
// lies in a connected network), then the learned ones.  A network (its
// number and mask) is listed by the source of lowest distance only, but two
// interfaces in one subnet both list it.  A static route to 0.0.0.0 0.0.0.0
// is the default route.
std::vector<Route> routing_table(const NetworkView& view, const std::string& router);

// The route a table sends an address by: the one of longest mask whose
// network holds the address, the default route only where no other does;
// nothing when none does.
const Route* route_for(const std::vector<Route>& table, const std::string& address);

}  // namespace vexlab::reachability
