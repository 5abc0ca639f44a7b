#pragma once
// One routing protocol's view of the whole network, as the routing tables
// (routes.h) work it out: the interfaces that take part, the neighbours each
// meets, and the networks each router offers.
//
// The routers are the graph's nodes, one per router and OSPF area (one per
// router under RIP and EIGRP); a multi-access LAN is a node of its own, so
// that k routers that all hear each other on one LAN are k edges to the LAN,
// not k times k edges between them.  Under RIP and EIGRP a pair of routers
// on a LAN that do not hear each other both ways (an inbound access list, a
// Frame Relay map without `broadcast`) meet, where they do, by an edge of
// their own.  Under OSPF an Ethernet is a broadcast network, with or
// without a switch: each router on it elects its designated router and
// backup from the hellos of the routers it meets both ways (elect), and is
// FULL with those that it and they take for one of the two (they exchange
// their databases); the LAN is the transit network its designated router
// announces: the designated router and every router FULL with it that
// elects it too, each of which reaches every other directly, whether or not
// the two hear each other's hellos (see meet_ospf_segment).  An up virtual
// link is a link of the backbone between its ends.  Each router holds, per
// area, the link-state database flooding carries to it over its FULL
// adjacencies (Database); the searches cross the links of those link
// states, and the OSPF listings read the election, the states and the
// databases from here.
//
// Each protocol answers in two ways (rip.cpp, eigrp.cpp, ospf.cpp): for one
// network, the way every router sends it by, searched from the network out
// only as far as the routers asked about (a probe pays for the networks it
// looks up, and one answer serves every router it crosses); and for one
// router, the way it sends every network by, from one search out of the
// router that carries each way's first hop (a listing pays for one search).

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "reachability/link_metrics.h"
#include "reachability/links.h"
#include "reachability/network_view.h"
#include "reachability/routes.h"

namespace vexlab::reachability::protocols {

// A network as the table tells networks apart: its number, then its mask
// (two subnets of different length may share a number).
using NetworkKey = std::pair<std::uint32_t, std::uint32_t>;
std::optional<NetworkKey> network_key(const std::string& address, const std::string& mask);

// Whether `inner` lies within `outer`: the same network or one of its subnets.
inline bool within(const NetworkKey& inner, const NetworkKey& outer) {
    return (inner.first & outer.second) == outer.first &&
           (inner.second & outer.second) == outer.second;
}

// At most this many ways of equal metric are kept for one network.
constexpr std::size_t kMaxEqualWays = 4;

// What a search has not reached.
constexpr std::int64_t kNone = -1;

// OSPF: whether an area read from an interface row is the backbone, area 0.
bool is_backbone(const Area& area);
// OSPF: whether an area read from an interface row is a stub area (a stub or
// a totally stubby one, type S or T) other than the backbone.  Neighbours
// agree on it; a router in one with no interface in the backbone takes the
// default route its border routers send.
bool is_stub_area(const Area& area);

// The routers that offer a network by nothing but their enrolled interfaces:
// each router's table routes the network by another source (a connected
// interface the protocol does not enrol, a static route, or a protocol of
// lower distance), so the protocol's route of its own is never offered on.
// Indexed by router; empty where every router offers what it learns.
using Silent = std::vector<bool>;
inline bool is_silent(const Silent& silent, int router) {
    return !silent.empty() && silent[static_cast<std::size_t>(router)];
}

// An interface that takes part in one protocol: it carries traffic and runs
// the protocol.
struct Member {
    // The searches read the first fields of every member they cross; the
    // fields read once, when the graph is built, come last.
    int router = 0;
    int node = 0;      // the node of its router in its area
    int area_id = -1;  // OSPF: the area as a small number, the same for one area number
    // The LAN of members that all hear each other it belongs to (OSPF: the
    // transit network of the designated router it is FULL with); -1 for
    // none.
    int lan = -1;
    // What a way pays to leave by the interface, or to end at its network.
    std::int64_t cost = 0;  // OSPF
    EigrpLink eigrp;
    std::uint32_t address = 0;
    // Its place among the ends of its link, by which of two neighbours with
    // one address on it the first counts.
    int place = 0;
    // Beyond its LAN: the members of other routers whose updates it takes in
    // (their updates reach it and its inbound access list lets their address
    // in), and the members that take in its own.  RIP hears one way at a
    // time; EIGRP and OSPF routers are neighbours only where both ways pass,
    // so the two lists are the same.
    // Under OSPF a member on an Ethernet has none here: its way across it
    // is its transit network (`lan`), and the routers it meets there are
    // told by `hello_group`, `open` and `peers`.
    std::vector<int> neighbours;
    std::vector<int> listeners;
    // OSPF: the members whose hellos it takes in while they do not take in
    // its own (their hellos do not list it: INIT).
    std::vector<int> init;
    // OSPF on an Ethernet: the members that agree with it on subnet, area,
    // stub flag and mask there (an index into hello groups); whether it
    // hears and is heard by every one of them; and those it meets both ways
    // where one of the two is not open.
    int hello_group = -1;
    bool open = false;
    std::vector<int> peers;
    // OSPF on a broadcast network (an Ethernet): the designated router and
    // its backup its router elects from the hellos of the routers it meets
    // both ways there (members; -1 for none, both -1 on other networks; the
    // two may be one router), and the members it is FULL with, in the order
    // of the network's ends.
    int dr = -1;
    int bdr = -1;
    std::vector<int> full;
    const JoinedView::Row* row = nullptr;  // in the route view
    // Its own mask and the subnet of its address under it; nothing for a
    // mask that is no address.
    std::optional<std::uint32_t> mask;
    std::optional<std::uint32_t> subnet;
    // The network it gives: its subnet, and under OSPF a loopback's own
    // address as a host route (mask 255.255.255.255).
    std::optional<NetworkKey> network;
    Area area;  // OSPF
};

// One way a router sends a network by: its own member it leaves by and the
// neighbour's member it reaches first.
struct Way {
    std::uint32_t next_hop = 0;
    int departure = -1;
    int first = -1;
    bool operator<(const Way& other) const {
        return next_hop != other.next_hop ? next_hop < other.next_hop : departure < other.departure;
    }
    bool operator==(const Way& other) const {
        return next_hop == other.next_hop && departure == other.departure;
    }
};

// The ways of one metric a router keeps: the lowest kMaxEqualWays, lowest
// next hop first (then the router's interface that comes first); of two
// ways by one next hop out of one interface, the neighbour that comes first
// on the link.
class Ways {
public:
    void add(const Way& way, int place);
    void add(const Ways& other);
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Way& operator[](std::size_t i) const { return ways_[i]; }
    std::vector<Way> list() const { return {ways_.begin(), ways_.begin() + count_}; }

private:
    std::array<Way, kMaxEqualWays> ways_{};
    std::array<int, kMaxEqualWays> places_{};
    std::size_t count_ = 0;
};

// What a router learns of one network: the metric, whether OSPF learned it
// from another area, and the ways of that metric, lowest next hop first.
struct Learned {
    std::int64_t metric = 0;
    bool inter_area = false;
    std::vector<Way> ways;
};

// One protocol's answer for one network, for every router, searched as far
// as the routers asked about need.
class Solution {
public:
    virtual ~Solution() = default;
    // Nothing for a router that does not learn the network (its owners
    // included).
    virtual std::optional<Learned> at(int router) = 0;
    // Whether the router learns the network, as at(router) has an answer.
    virtual bool learns(int router) { return at(router).has_value(); }
    // OSPF: the border routers that announce the network into an area, as
    // (router, area) pairs.
    virtual std::vector<std::pair<int, int>> summaries() { return {}; }
};

struct EigrpLinks;

class ProtocolGraph {
public:
    ProtocolGraph(const NetworkView& view, const Links& links, RouteSource source,
                  const char* letter, ProtocolView protocol_view,
                  const std::vector<int>& router_of_row, std::size_t router_count);

    RouteSource source() const { return source_; }
    const Member& member(int index) const { return members_[static_cast<std::size_t>(index)]; }
    std::size_t member_count() const { return members_.size(); }
    std::size_t router_count() const { return of_router_.size(); }
    // The members of a router, in row order.
    const std::vector<int>& of_router(int router) const {
        return of_router_[static_cast<std::size_t>(router)];
    }
    // The nodes: each router's members in one area, in row order.
    std::size_t node_count() const { return of_node_.size(); }
    const std::vector<int>& of_node(int node) const {
        return of_node_[static_cast<std::size_t>(node)];
    }
    int router_of_node(int node) const { return node_router_[static_cast<std::size_t>(node)]; }
    const std::vector<int>& nodes_of(int router) const {
        return nodes_of_[static_cast<std::size_t>(router)];
    }
    // The area of a node (as Member::area_id), and a router's node in an
    // area; -1 for none.
    int area_of_node(int node) const { return node_area_[static_cast<std::size_t>(node)]; }
    // OSPF: an area (a small number, as Member::area_id) as its interface
    // rows give it (number, type, backbone flag): the first member's.
    const Area& area(int area_id) const { return *areas_[static_cast<std::size_t>(area_id)]; }
    // OSPF: the area of a node as its router's interface rows there give
    // it (the first of them; a node of a virtual link alone, the area's).
    const Area& node_area(int node) const {
        const auto& members = of_node(node);
        return members.empty() ? area(area_of_node(node)) : member(members.front()).area;
    }
    // OSPF: an area's number as a number, by which of two routes of one
    // cost in two areas the lower comes first.
    std::int64_t area_rank(int area_id) const {
        return area_ranks_[static_cast<std::size_t>(area_id)];
    }
    // OSPF: the backbone's small area number; -1 where no interface lies in
    // it.
    int backbone() const { return backbone_; }
    int node_in(int router, int area) const {
        for (int node : nodes_of(router))
            if (area_of_node(node) == area) return node;
        return -1;
    }
    // The LANs: members that all hear each other, in the order of their
    // link's ends (OSPF: the transit networks).
    std::size_t lan_count() const { return lans_.size(); }
    const std::vector<int>& lan(int index) const { return lans_[static_cast<std::size_t>(index)]; }

    // OSPF: the members whose hellos a member takes in, in the order of its
    // link's ends, each with whether the two meet both ways and whether
    // they are FULL (a point-to-point neighbour always is); one met one way
    // only (INIT) is neither.
    struct Hello {
        int far = -1;
        bool two_way = false;
        bool full = false;
    };
    std::vector<Hello> hellos_in_order(int index) const;

    // OSPF: the link-state databases.  Every router of an area originates
    // its Router Link State there (its links: two for a serial line or BRI
    // whose line protocol is up, one for any other interface running OSPF
    // in the area, one for each virtual link of the backbone), and a
    // designated router FULL with another on an Ethernet the Net Link State
    // of the network (its member, and the routers attached: itself and
    // those FULL with it).  Flooding carries every link state of an area
    // over every FULL adjacency there (a point-to-point neighbour met both
    // ways, a router FULL on an Ethernet, a virtual link in the backbone),
    // so the routers an area's adjacencies join hold one database: a
    // flooding domain, whose routers are in router order, its networks in
    // the order of their designated routers' members.  The searches cross
    // those link states' links, and the listings print them.
    struct NetLinkState {
        int designated = -1;
        std::size_t attached = 0;
    };
    struct Database {
        int area = -1;
        std::vector<int> nodes;  // in router order
        std::vector<NetLinkState> networks;
    };
    // The database of a router's node; -1 for a node of no protocol with
    // link states.
    int database_of(int node) const {
        return node_database_.empty() ? -1 : node_database_[static_cast<std::size_t>(node)];
    }
    const Database& database(int index) const {
        return databases_[static_cast<std::size_t>(index)];
    }
    // The links of a router's Router Link State in an area (its number as
    // the interface rows hold it), counted whether or not it has a node
    // there.
    int links_of(int router, const std::string& area) const;

    // The members whose updates a member takes in, and those that take in
    // its own: its LAN's members of other routers, then its own lists.
    template <class Each>
    void each_neighbour(int index, Each each) const {
        each_across(index, member(index).neighbours, each);
    }
    template <class Each>
    void each_listener(int index, Each each) const {
        each_across(index, member(index).listeners, each);
    }
    // The members whose updates a member takes in, in the order of its
    // link's ends.
    std::vector<int> neighbours_in_order(int index) const;
    // The members a search goes on to from a member: those of `own` (its
    // neighbours or its listeners), then every member of its LAN, the first
    // time the search leaves by that LAN (`lan_done`, per LAN).  In a search
    // that settles the nearest first under a metric that only adds, the first
    // router to leave by a LAN brings each of its members the least.
    template <class Each>
    void each_onward(int index, const std::vector<int>& own, std::vector<bool>& lan_done,
                     Each each) const {
        const Member& m = member(index);
        for (int far : own) each(far);
        if (m.lan < 0 || lan_done[static_cast<std::size_t>(m.lan)]) return;
        lan_done[static_cast<std::size_t>(m.lan)] = true;
        for (int far : lan(m.lan)) each(far);
    }

    // Every network the protocol gives, with the members whose network it
    // is, in the order of the networks' numbers (then masks).
    struct Network {
        NetworkKey key;
        std::vector<int> owners;
    };
    const std::vector<Network>& networks() const { return networks_; }
    // The index of a network among networks(); -1 for one the protocol does
    // not give.
    int network_index(const NetworkKey& key) const;
    const Network* network(const NetworkKey& key) const {
        const int index = network_index(key);
        return index < 0 ? nullptr : &networks_[static_cast<std::size_t>(index)];
    }
    // OSPF: whether the router's virtual link is up: it and the router its
    // link names name each other's router id through one transit area,
    // which both have interfaces in, a normal area other than the
    // backbone, one of the two has an interface in the backbone, and each
    // reaches the other inside the transit area.  What each router was
    // given is kept as typed (network_view.h), so the order of typing never
    // decides.
    bool virtual_link(int router) const { return virtual_link_[static_cast<std::size_t>(router)]; }
    // OSPF: an up virtual link as a link of the backbone, from the node of
    // one end there to the other's (a router joined to the backbone by its
    // virtual link alone has a node there without members): it costs the
    // way between them inside the transit area, and leaves by that way's
    // first hops.
    struct VirtualLink {
        int from = -1, to = -1;  // nodes in the backbone
        int transit = -1;        // the transit area (as Member::area_id)
        std::int64_t cost = 0;
        Ways ways;
    };
    const std::vector<VirtualLink>& virtual_links() const { return virtual_links_; }
    // The virtual links out of a node, and into it (indexes into
    // virtual_links()).
    const std::vector<int>& virtual_links_from(int node) const;
    const std::vector<int>& virtual_links_to(int node) const;
    std::size_t area_count() const { return area_count_; }

    // The ways of one network for every router, by the protocol's own rules,
    // the silent routers offering it on to nobody.
    std::unique_ptr<Solution> solve(const NetworkKey& key, const Silent& silent) const;
    // EIGRP: the members laid out flat for the searches, made when first
    // asked for and shared by every search of the graph.
    const EigrpLinks& eigrp_links() const;

    // The ways a router reaches over its members: each neighbour that
    // `offers` a metric, plus what the member adds, the lowest sum kept
    // (up to kMaxEqualWays ways of it).  `offers` answers nothing for a
    // neighbour that offers none.
    template <class Offer>
    std::optional<Learned> best_ways(int router, Offer offers) const;

    // OSPF: the default route a router learns in a stub or totally stubby
    // area, where it is not in the backbone itself, from the border routers
    // of that area that join the backbone (a virtual link too), each sending
    // it at cost 1: the cheapest, its ways of equal cost all kept (up to
    // kMaxEqualWays), an inter-area route.
    std::optional<Learned> stub_default(int router) const;

    // OSPF: whether the router is in the backbone: one of its interfaces
    // lies in it, or a virtual link joins it to it.
    bool joins_backbone(int router) const;
    // OSPF: a border router, with interfaces in the backbone and in another
    // area: it takes other areas' networks from the backbone only.
    bool area_border(int router) const;
    // OSPF: whether a router may announce networks from one of its areas
    // into another: it has interfaces in two areas and joins the backbone.
    bool may_announce(int router) const;
    // EIGRP: the one bandwidth of every member that hears a neighbour;
    // nothing where they differ (and under the other protocols).
    std::optional<std::int64_t> uniform_bandwidth() const { return uniform_bandwidth_; }
    // EIGRP: the lowest bandwidth of a member that hears a neighbour; nothing
    // where none does (and under the other protocols).
    std::optional<std::int64_t> lowest_bandwidth() const { return lowest_bandwidth_; }
    // Whether some member on a switched segment meets the others there one
    // by one (an inbound list keeps some of them out), so that a router may
    // hear a neighbour on the segment without hearing the router that
    // neighbour's way leads to.  Only then does split horizon keep a router
    // from learning what it would learn without it: where every member of a
    // segment hears every other, a way through a neighbour whose own way
    // leaves by the same segment is never the cheapest.
    bool meets_one_by_one() const { return one_by_one_; }

private:
    template <class Each>
    void each_across(int index, const std::vector<int>& own, Each& each) const {
        const Member& m = member(index);
        if (m.lan >= 0)
            for (int far : lans_[static_cast<std::size_t>(m.lan)])
                if (member(far).router != m.router) each(far);
        for (int far : own) each(far);
    }
    std::vector<std::pair<std::size_t, const JoinedView::Row*>> enrolled_rows(
        const NetworkView& view, const Links& links, const char* letter,
        ProtocolView protocol_view) const;
    Member make_member(const NetworkView& view, const JoinedView::Row& row,
                       const JoinedView::Row* of_ospf, int router) const;
    int node_of(int router, int area_id);
    // The member of a route view row; -1 for none.
    int member_at(const JoinedView::Row* row) const;
    void find_neighbours(const NetworkView& view, const Links& links);
    void find_virtual_links(const NetworkView& view,
                            const std::vector<const DeviceRow*>& ospf_devices);
    void add_node(int router, int area_id);
    // OSPF: the links of each Router Link State, and the flooding domains.
    void count_links(const NetworkView& view, const std::vector<int>& router_of_row);
    void add_links(int router, const std::string& area, int links);
    void flood();
    void meet_on_segment(const NetworkView& view, const Links& links,
                         const std::vector<int>& on_segment);
    void meet(const NetworkView& view, const Links& links, int index, int far);
    void meet_ospf_segment(const NetworkView& view, const Links& links,
                           const std::vector<int>& on_segment);
    // OSPF: the elections of the members of one hello group on a broadcast
    // network, each from the hellos of those it meets both ways.
    void elect(const NetworkView& view, const std::vector<int>& list);
    bool above(const NetworkView& view, int a, int b);
    bool two_way(int a, int b) const;
    // OSPF: a router's id as a number, read once (0 where it has none).
    std::uint32_t router_id_of(const NetworkView& view, int router);
    // EIGRP: uniform_bandwidth_ and lowest_bandwidth_.
    void find_bandwidths();

    RouteSource source_;
    const Links* links_ = nullptr;
    std::vector<Member> members_;
    const JoinedView::Row* rows_ = nullptr;  // the route view's rows
    std::size_t row_count_ = 0;
    std::vector<int> member_of_;  // per route view row; -1 for none
    std::vector<std::vector<int>> of_router_;
    std::vector<std::vector<int>> of_node_;
    std::vector<std::vector<int>> nodes_of_;
    std::vector<int> node_area_;
    std::vector<int> node_router_;
    std::vector<const Area*> areas_;  // per area id
    std::vector<std::int64_t> area_ranks_;
    int backbone_ = -1;
    std::vector<VirtualLink> virtual_links_;
    // OSPF, per router: the links of its Router Link State in each area.
    std::vector<std::vector<std::pair<std::string, int>>> link_counts_;
    std::vector<int> node_database_;  // OSPF, per node
    std::vector<Database> databases_;
    std::vector<int> place_in_group_;  // OSPF, per member: its place in its hello group's list
    std::vector<std::vector<int>> links_from_, links_to_;  // per node, where any link is up
    std::vector<std::vector<int>> lans_;
    int hello_group_count_ = 0;                             // OSPF
    std::vector<std::optional<std::uint32_t>> router_ids_;  // OSPF, read when first needed
    std::vector<bool> virtual_link_;
    std::vector<Network> networks_;
    std::size_t area_count_ = 0;
    std::optional<std::int64_t> uniform_bandwidth_;
    std::optional<std::int64_t> lowest_bandwidth_;
    bool one_by_one_ = false;
    mutable std::shared_ptr<const EigrpLinks> eigrp_links_;
};

template <class Offer>
std::optional<Learned> ProtocolGraph::best_ways(int router, Offer offers) const {
    std::optional<std::int64_t> best;
    Ways ways;
    for (int departure : of_router(router)) {
        const Member& own = member(departure);
        each_neighbour(departure, [&](int first) {
            const std::optional<std::int64_t> metric = offers(own, first);
            if (!metric || (best && *metric > *best)) return;
            if (!best || *metric < *best) ways = Ways();
            best = metric;
            ways.add({member(first).address, departure, first}, member(first).place);
        });
    }
    if (!best) return std::nullopt;
    return Learned{*best, false, ways.list()};
}

// One router's answers for every network at once.
class RouterSolution {
public:
    virtual ~RouterSolution() = default;
    // Nothing where the router does not learn the network by the protocol,
    // or where this answer cannot tell (the search for that one network
    // answers then).
    virtual std::optional<Learned> at(const NetworkKey& key) const = 0;
    // Whether at(key) answers for the network, learned or not.
    virtual bool answers(const NetworkKey& key) const = 0;
};

// The cheapest way out of one router to every node, with the first hops of
// the ways of that cost: a router's members leave at their weight (OSPF
// its cost, EIGRP its delay, RIP one hop), and a LAN is entered at the
// weight of the member that enters it and left for nothing.  The LANs
// follow the nodes.
struct FromRouter {
    std::vector<std::int64_t> cost;  // per node; kNone where none
    std::vector<Ways> ways;          // per node; none without `with_ways`
};
enum class Weight { Cost, Delay, Hop };
FromRouter search_from(const ProtocolGraph& graph, int router, Weight weight,
                       bool with_ways = true);

// The cheapest of a network's owners from a search out of a router: the
// cost to an owner's node (plus, with `owner_cost`, the cost of the owner's
// interface there, as OSPF ends a way), and the ways of that cost; kNone
// where the search reaches no owner.
struct Cheapest {
    std::int64_t cost = kNone;
    Ways ways;
};
Cheapest cheapest_owner(const ProtocolGraph& graph, const FromRouter& from,
                        const std::vector<int>& owners, bool owner_cost);

// The answers of one router for every network, from one search out of it:
// OSPF inside its areas (in a network of one area, every network), RIP and
// EIGRP for every network `quiet` marks (by its index among networks()):
// one no router but its owners could keep to itself, so that every router
// offers it on (and under EIGRP, where every member that hears a neighbour
// has one bandwidth and every owner offers the network alike).
// OSPF in a network of several areas: the Summary Net Link States of each
// border router (a router with interfaces in two areas, one of them the
// backbone), into each of its areas.  What the border routers announce into
// the backbone is worked out once for all of them, each from a search of
// its other areas and their networks alone; a border router's routes
// through the backbone, and so what it announces into its other areas,
// from one search out of it, when a router of those areas first asks.  A border router announces a
// network at the cost of its own route: one inside an area, from the area
// of its route (the cheapest; of two at one cost, the area of the lower
// number) into the others the area rule joins; otherwise the backbone's,
// from the summaries of the other border routers there, into its other
// areas; never one it keeps to itself (`silent`).  These are the Summary
// Net Link States of the areas' databases, which the listings print.  Not
// where a virtual link joins an area to the backbone: the search for each
// network answers there.
class OspfSummaries {
public:
    using Silence = std::function<bool(int router, const NetworkKey& key)>;
    OspfSummaries(const ProtocolGraph& graph, Silence silent);
    ~OspfSummaries();
    OspfSummaries(const OspfSummaries&) = delete;
    OspfSummaries& operator=(const OspfSummaries&) = delete;

    bool answers() const { return answers_; }
    // A router's cheapest ways to a network (by its index) through the
    // summaries announced into its areas (a border router's: into the
    // backbone), from its search `from`; nothing without any.
    std::optional<Learned> inter(const FromRouter& from, int router, int network);
    // The border routers that announce a network into an area (a small
    // area number, as Member::area_id), in router order.
    std::vector<int> advertisers(int area, int network);

private:
    struct Border;
    // A border router with its routes to every network worked out: inside
    // its areas from one search out of it, to the rest through the
    // backbone's summaries, and what it announces into each of its areas.
    Border& settled(int index);
    void prepare();
    // The costs out of one node within its area, into `work_`.
    void search_area(int node);
    int node_in(int router, int area) const;

    const ProtocolGraph& graph_;
    Silence silent_;
    bool answers_ = false;
    bool prepared_ = false;
    std::vector<std::unique_ptr<Border>> borders_;
    std::vector<std::vector<int>> in_area_;  // per area: its border routers (by index)
    // Per area: the networks given there, each with an owning member.
    std::vector<std::vector<std::pair<int, int>>> owned_in_;
    // Per network: the border routers (by index) that announce it into the
    // backbone from their other areas, with the cost announced; worked out
    // once for all, from a search of each border router's other areas.
    std::vector<std::vector<std::pair<int, std::int64_t>>> announced_;
    std::vector<std::int64_t> work_;  // per node and LAN; kNone where not reached
    std::vector<std::size_t> touched_;
    int backbone_ = -1;  // the backbone's area number
};

// `summaries` answers for other areas' networks in a network of several
// areas (none: the search for each network answers).
std::unique_ptr<RouterSolution> solve_ospf_from(const ProtocolGraph& graph, int router,
                                                OspfSummaries* summaries);
std::unique_ptr<RouterSolution> solve_rip_from(const ProtocolGraph& graph, int router,
                                               std::vector<bool> quiet);
std::unique_ptr<RouterSolution> solve_eigrp_from(const ProtocolGraph& graph, int router,
                                                 std::vector<bool> quiet);

std::unique_ptr<Solution> solve_rip(const ProtocolGraph& graph, const NetworkKey& key,
                                    const Silent& silent);
std::unique_ptr<Solution> solve_eigrp(const ProtocolGraph& graph, const NetworkKey& key,
                                      const Silent& silent);
std::unique_ptr<Solution> solve_ospf(const ProtocolGraph& graph, const NetworkKey& key,
                                     const Silent& silent);

}  // namespace vexlab::reachability::protocols
