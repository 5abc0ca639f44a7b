#pragma once
// The routes of a router: its connected networks, its static routes, and the
// networks it learns by RIP, EIGRP or OSPF from the routers it meets over
// its links (reachability/links.h).
//
// Each protocol chooses by its own rules (protocol_graph.h): RIP and EIGRP
// as distance vectors, where a router hears from each neighbour only the way
// that neighbour uses (RIP by hops, 16 unreachable; EIGRP by the composite
// of the lowest bandwidth and the summed delays), never out of an interface
// one of that neighbour's own ways leaves by (split horizon); OSPF by areas, a way
// inside an area first, other areas' networks through border routers as
// inter-area routes, a loopback as the host route of its address.  A router
// hears a neighbour for a protocol over a link when both their interfaces
// there carry traffic, run the protocol and lie in one subnet, and the
// neighbour's updates get in: the link carries them (a Frame Relay
// interface with maps over a map with `broadcast`, whatever address it
// names) and the receiving interface's inbound access list lets
// the sender's address in.  RIP hears one way at a time; EIGRP and OSPF
// routers are neighbours only where both ways pass, EIGRP routers only
// where each can also send the other a packet of its own (a Frame Relay or
// dialer map that names another address sends none), and OSPF routers also
// agree on the area, on whether it is a stub area and, on an Ethernet, on
// the mask.  On an OSPF Ethernet, with or without a switch, each router
// elects its designated router and backup from the hellos of the routers it
// meets both ways, and is FULL (the two exchange their databases) with
// those that it and they take for one of the two; the LAN is the transit
// network its designated router announces: a router attached to it (FULL
// with the designated router, which it elects too) reaches every other
// attached router directly, whether or not the two hear each other's
// hellos.  Each router reads its OSPF routes from the link-state databases
// flooding carries to it, and an up virtual link is a link of the backbone
// between its ends.  The next hop is the first
// neighbour's address on the shared link, the interface the router's own.
// Ways of equal metric are all kept, up to four, lowest next-hop address
// first (then the router's interface that comes first).  A router in a stub
// or totally stubby area (its interface there of area type S or T) that is
// not in the backbone (no interface there, no virtual link) learns the
// default route 0.0.0.0/0 from the border routers of the area that are
// (their interface in the area of type S or T too): at the cost of the way
// to the border router within the area plus the border router's default
// cost 1, the cheapest ways kept as any other equal ways are.
//
// A network several sources give is listed by the one of lowest
// administrative distance, and a packet goes by the route of longest mask
// that holds its address: a network learned within the subnet of one of the
// router's own interfaces is listed beside it.  No router redistributes:
// each protocol offers its neighbours only what the router routes by it (its
// table's route to the network comes from that protocol) and the networks of
// the interfaces it enrols.  A router whose table routes a network by a
// connected interface the protocol does not enrol, by a static route or by a
// protocol of lower distance keeps its own route of the protocol to itself.
//
// A static route's next hop is resolved through the table, as a router
// resolves it, until nothing changes: a route whose next hop is the router's
// own address, lies within the route's own network, or leads to nothing is
// never installed, and takes no other route with it; a route at distance 255
// is never installed.  A router installs a static route only when its next
// hop resolves through routes that do not themselves depend on it: routes of
// several routers that rest on each other in a ring of any length (A's route
// resolves through a network B's route could keep from the protocol on A's
// way, and B's through one A's could on B's way) are none of them
// installed, the same whichever router is asked first.  A route rests on the
// routes its next hop may resolve through: the networks holding the next
// hop that are longer than the router's connected network holding it (all
// of them where none does), that is, the router's own static routes to them
// and, where a protocol carries one, other routers' static routes to it.
// A route whose next hop lies on a connected network rests on no other
// router's route, nor does one whose next hop's network (the longest a
// protocol carries that holds it) a protocol brings from one of its owners
// by a way crossing no router that has the network connected or holds a
// static route able to take the way away (to that network at a distance no
// greater than the protocol's, or to a longer one holding the next hop).
// Otherwise it rests on every other router's installable static route to
// the network at a distance no greater than the protocol's, on a router
// that does not have it connected and that a way to it may cross: one on a
// loop-free chain of routers that meet for some protocol, from a router
// whose network it is to the route's router.  A router off every such chain
// decides none of the route's ways.  The relation reads only the cabling
// and the routes as typed, so a ring is one whichever router is asked
// first.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reachability/links.h"
#include "reachability/network_view.h"
#include "reachability/segments.h"

namespace vexlab::reachability {

namespace protocols {
class OspfSummaries;
class RouterSolution;
class Solution;
}  // namespace protocols

enum class RouteSource { Connected, Static, Eigrp, Ospf, Rip };

// The administrative distance of a source: 0 connected, 1 static, 90 EIGRP,
// 110 OSPF, 120 RIP.
int administrative_distance(RouteSource source);

// A route as the model keeps it: addresses as numbers.  The texts beside
// them are the rows' own (an address as it was typed, an interface as its
// row names it), kept for a listing to print and for a probe to find the
// end of a link that holds the address.  The route owns them: a copy taken
// out of a kept model stays whole when that model is thrown away.
struct Route {
    RouteSource source = RouteSource::Connected;
    std::uint32_t network = 0;  // the network number
    std::uint32_t mask = 0;     // the mask of the interface that gives the network
    int length = 0;             // the mask's leading one bits
    std::int64_t metric = 0;    // hops (RIP), composite metric (EIGRP), cost (OSPF)
    // Learned: the first router's address on the shared link; static: the
    // next hop typed.  None (0, empty) on a connected route.
    std::uint32_t next_hop = 0;
    std::string next_hop_text;
    std::string interface;    // the router's own interface, as its row names it
    int distance = -1;        // a static route's typed distance; -1: the source's own
    bool inter_area = false;  // OSPF: a network of another area, learned through a border router
    // A static route: the neighbour's address on `interface` its next hop
    // resolves to, where a packet it sends is handed (the next hop itself,
    // or the next hop of the route it resolves through).
    std::uint32_t gateway = 0;
    std::string gateway_text;
};

// The address a packet sent by a static or learned route is handed to on the
// route's interface, as its row holds it: a static route's resolved gateway,
// a learned route's next hop.
std::string_view first_hop(const Route& route);

// The administrative distance a route is chosen by: a static route's typed
// distance, otherwise its source's.
int administrative_distance(const Route& route);

// The router's whole table: its connected routes in interface order (its
// physical interfaces in the order of their rows, each followed by its
// subinterfaces by number, then its loopbacks by number), then its static
// routes by network, mask and next hop, whatever order they were
// configured in (NetworkView::static_routes), then the learned ones.  A
// network (its number and mask) is listed by the source of lowest distance
// only, but two interfaces in one subnet both list it, a
// network learned over several ways of equal metric lists each, one after
// another, and static routes of one distance to one network all list it.  A
// static route to 0.0.0.0 0.0.0.0 is the default route; a static default
// keeps out the learned one of a higher distance.
std::vector<Route> routing_table(const NetworkView& view, const std::string& router);

// Whether a route is a default route: a static or learned route to network
// and mask 0.0.0.0.
bool is_default_route(const Route& route);

// A router met for a routing protocol over a link: its name and its address
// on the link.
struct Neighbour {
    std::string device;
    std::string ip;
};

// OSPF: a router's role on a broadcast network, in the election of the
// router that names it.
enum class OspfRole { Designated, Backup, Other };
// OSPF: where a router stands with a router whose hellos it takes in: met
// one way only (its hellos do not list this router), met both ways, or FULL
// (the two exchange their databases).
enum class OspfState { Init, TwoWay, Full };
struct OspfNeighbour {
    Neighbour router;
    OspfState state = OspfState::Init;
    OspfRole role = OspfRole::Other;
};
// OSPF: one of a router's interfaces on its network.  On a broadcast
// network (an Ethernet) the router elects a designated router and its
// backup (itself among them where it is one; no backup where it meets no
// one); every router whose hellos the interface takes in is listed, in the
// order of the link's ends.
struct OspfInterface {
    bool elects = false;
    OspfRole role = OspfRole::Other;
    Neighbour designated, backup;  // device empty: none
    std::vector<OspfNeighbour> neighbours;
};

// The tables of any number of routers of one network: the segments, the
// links and each protocol's neighbours are worked out once, each router's
// table when it is first asked for, and each network a probe looks up for
// every router at once.  The view must outlive the tables.
class RoutingTables {
public:
    explicit RoutingTables(const NetworkView& view);
    ~RoutingTables();
    RoutingTables(const RoutingTables&) = delete;
    RoutingTables& operator=(const RoutingTables&) = delete;

    // The router's whole table, as routing_table answers it.
    const std::vector<Route>& table(const std::string& router);
    // The networks the router learns by the protocol of lowest distance
    // that gives each, in the order of their network numbers (then their
    // masks), the ways of equal metric one after another; worked out once
    // per router, with each network's answers kept for the other routers.
    const std::vector<Route>& learned(const std::string& router);
    // The route the router's table sends an address by, as route_for over
    // table(router) answers, worked out for the networks that hold the
    // address only; the route lives as long as the tables.
    const Route* route_for(const std::string& router, std::uint32_t address);

    // The segments and links the tables were worked out over, for whatever
    // else the command asks of the same network.
    const Segments& segments() const;
    const Links& links() const;

    // The routers a router's interface meets for a protocol (RIP, EIGRP or
    // OSPF): the far interfaces of its link that carry traffic, run the
    // protocol, lie in its subnet and, under OSPF, in its area, and whose
    // updates it takes in, in the order of the link's ends; none when the
    // interface takes no part.
    std::vector<Neighbour> neighbours(RouteSource protocol, std::string_view router,
                                      std::string_view interface) const;
    // OSPF: a router's interface on its network, from the election and the
    // adjacencies the routes are worked out from; nothing where the
    // interface takes no part.
    std::optional<OspfInterface> ospf_interface(std::string_view router,
                                                std::string_view interface) const;

    // OSPF: the link-state database the router holds of one of its areas
    // (its number as the interface rows hold it; "0" also for the backbone
    // a virtual link joins it to): the link states flooding carries to it
    // over its FULL adjacencies there, the same on every router they join it
    // to.  A Router Link State for each of those routers (device names,
    // itself included, in router order) with its links; the Net Link State
    // of each designated router FULL with another on an Ethernet, with the
    // routers attached (itself and those FULL with it); and the Summary Net
    // Link States the border routers among them send into the area: the
    // default route 0.0.0.0 into a stub area, then each network a border
    // router announces there, in the order of the networks, then the border
    // routers.  Nothing where the router holds no database of the area.
    struct OspfRouterState {
        std::string router;  // device name
        int links = 0;
    };
    struct OspfNetworkState {
        std::string designated;  // the designated router's device name
        std::string address;     // its address on the network
        std::size_t attached = 0;
    };
    struct OspfSummary {
        std::uint32_t network = 0;
        std::string advertiser;  // the border router's device name
    };
    struct OspfDatabase {
        std::vector<OspfRouterState> routers;
        std::vector<OspfNetworkState> networks;
        std::vector<OspfSummary> summaries;
    };
    OspfDatabase ospf_database(const std::string& router, const std::string& area);
    // OSPF: whether a virtual link joins the router to the backbone, in
    // which it has no interface: it holds the backbone's database too.
    bool ospf_backbone_by_virtual_link(const std::string& router) const;

private:
    struct Graphs;
    struct Device;
    struct StaticCandidate;
    struct StaticGroup;
    struct Found;
    Device& device(int router);
    const std::vector<Route>& connected_of(const std::string& router);
    const std::vector<Route>& statics_of(const std::string& router);
    // The answer of the protocol graphs_->protocols[protocol] for one network
    // (number, mask) for every router: worked out the first time it is asked
    // for, then kept.
    protocols::Solution& solution(std::size_t protocol,
                                  const std::pair<std::uint32_t, std::uint32_t>& key);
    // The routers that do not offer a network by a protocol: their tables
    // route it by another source.
    std::vector<bool> silent_for(std::size_t protocol,
                                 const std::pair<std::uint32_t, std::uint32_t>& key);
    // The networks of a protocol (by their index in its graph) that no
    // router but their owners could keep to itself.
    std::vector<bool> quiet(std::size_t protocol);
    // OSPF: whether one router keeps a network to itself, as silent_for
    // answers for it; the summaries of a network of several areas (none
    // where they do not answer).
    bool silent_at(std::size_t protocol, int router,
                   const std::pair<std::uint32_t, std::uint32_t>& key);
    protocols::OspfSummaries* summaries(std::size_t protocol);
    // What the router learns of one network (number, mask), each
    // protocol's answer kept for the other routers; `near` holds, per
    // protocol, an answer for all of the router's networks where there is one.
    using RouterSolutions = std::vector<std::unique_ptr<protocols::RouterSolution>>;
    std::vector<Route> learned_of(int router, const std::pair<std::uint32_t, std::uint32_t>& key,
                                  const RouterSolutions* near);
    // learned_of without `near`, kept per router and network.
    const std::vector<Route>& learned_at(int router,
                                         const std::pair<std::uint32_t, std::uint32_t>& key);
    // The routes the router's table holds for one network, by distance, with
    // the static routes installed so far.
    Found select(int router, const std::pair<std::uint32_t, std::uint32_t>& key);
    // The route the router's table sends an address by, with the static
    // routes installed so far.
    Found lookup(int router, std::uint32_t address);
    // Static routes: which rest on which, which are installed, each
    // resolved through the table, group by group.
    void group_statics();
    enum class Stage;
    Stage group_stage(int group) const;
    void settle_group(int group);
    void settle_statics(int router);
    bool resolve(int router, std::size_t candidate);
    bool routes_by_static(int router, const std::pair<std::uint32_t, std::uint32_t>& key,
                          int distance);

    const NetworkView& view_;
    std::unique_ptr<Graphs> graphs_;
    FoldedMap<std::vector<Route>> tables_;
};

// The route a table sends an address by: the one of longest mask whose
// network holds the address (the first of them), the default route only
// where no other does; nothing when none does (nor for text that is no
// address).
const Route* route_for(const std::vector<Route>& table, std::uint32_t address);
const Route* route_for(const std::vector<Route>& table, const std::string& address);

}  // namespace vexlab::reachability
