#pragma once
// One routing protocol's view of the whole network, as the routing tables
// (routes.h) work it out: the interfaces that take part, the neighbours each
// meets, and the networks each router offers.  Each protocol answers, for
// one network at a time and for every router at once, which way each router
// sends it by (rip.cpp, eigrp.cpp, ospf.cpp): a probe pays only for the
// networks it looks up, and the answer for one network serves every router a
// probe crosses.

#include <algorithm>
#include <cstdint>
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
    const JoinedView::Row* row = nullptr;  // in the route view
    int router = 0;
    std::uint32_t address = 0;
    // The network it gives: its subnet, and under OSPF a loopback's own
    // address as a host route (mask 255.255.255.255).
    std::optional<NetworkKey> network;
    Area area;         // OSPF
    int area_id = -1;  // OSPF: the area as a small number, the same for one area number
    // What a way pays to leave by the interface, or to end at its network.
    std::int64_t cost = 0;  // OSPF
    EigrpLink eigrp;
    // The members of other routers whose updates it takes in (their updates
    // reach it and its inbound access list lets their address in), and the
    // members that take in its own, in the order of the link's ends.  RIP
    // hears one way at a time; EIGRP and OSPF routers are neighbours only
    // where both ways pass, so the two lists are the same.
    std::vector<int> neighbours;
    std::vector<int> listeners;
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

// What a router learns of one network: the metric, whether OSPF learned it
// from another area, and the ways of that metric, lowest next hop first.
struct Learned {
    std::int64_t metric = 0;
    bool inter_area = false;
    std::vector<Way> ways;
};

// One protocol's answer for one network, for every router.
class Solution {
public:
    virtual ~Solution() = default;
    // Nothing for a router that does not learn the network (its owners
    // included).
    virtual std::optional<Learned> at(int router) const = 0;
    // Whether the router learns the network, as at(router) has an answer.
    virtual bool learns(int router) const { return at(router).has_value(); }
    // OSPF: the border routers that announce the network into an area, as
    // (router, area) pairs, and whether a member's router hears of the
    // network within the member's area.
    virtual std::vector<std::pair<int, int>> summaries() const { return {}; }
    virtual bool heard(int /*member*/) const { return false; }
};

class ProtocolGraph {
public:
    ProtocolGraph(const NetworkView& view, const Links& links, RouteSource source,
                  const char* letter, ProtocolView protocol_view, const FoldedMap<int>& routers,
                  std::size_t router_count);

    RouteSource source() const { return source_; }
    const Member& member(int index) const { return members_[static_cast<std::size_t>(index)]; }
    std::size_t member_count() const { return members_.size(); }
    std::size_t router_count() const { return of_router_.size(); }
    // The members of a router, in row order.
    const std::vector<int>& of_router(int router) const {
        return of_router_[static_cast<std::size_t>(router)];
    }
    // Every network the protocol gives, with the members whose network it is.
    const std::map<NetworkKey, std::vector<int>>& owners() const { return owners_; }
    bool virtual_link(int router) const { return virtual_link_[static_cast<std::size_t>(router)]; }
    std::size_t area_count() const { return area_count_; }

    // The ways of one network for every router, by the protocol's own rules,
    // the silent routers offering it on to nobody.
    std::unique_ptr<Solution> solve(const NetworkKey& key, const Silent& silent) const;

    // The ways a router reaches over its members: each neighbour that
    // `offers` a metric, plus what the member adds, the lowest sum kept
    // (up to kMaxEqualWays ways of it).  `offers` answers nothing for a
    // neighbour that offers none.
    template <class Offer>
    std::optional<Learned> best_ways(int router, Offer offers) const;

    // OSPF: the default route a router learns in a stub or totally stubby
    // area from the border routers of that area that touch the backbone,
    // each sending it at cost 1.
    struct StubDefault {
        std::int64_t metric = 0;
        Way way;
    };
    std::optional<StubDefault> stub_default(int router) const;

    // OSPF: the border routers that send the default route into a stub
    // area (a small area number, as Member::area_id) and that a router in it
    // hears of: those of its routers it reaches inside the area (itself
    // included) with an interface in the backbone, in router order.
    std::vector<int> stub_default_senders(int router, int area) const;

    // OSPF: whether one of the router's interfaces lies in the backbone.
    bool touches_backbone(int router) const;
    // OSPF: a border router, with interfaces in the backbone and in another
    // area: it takes other areas' networks from the backbone only.
    bool area_border(int router) const;

private:
    void find_neighbours(const NetworkView& view, const Links& links,
                         const std::unordered_map<const JoinedView::Row*, int>& member_of);

    RouteSource source_;
    std::vector<Member> members_;
    std::vector<std::vector<int>> of_router_;
    std::vector<bool> virtual_link_;
    std::map<NetworkKey, std::vector<int>> owners_;
    std::size_t area_count_ = 0;
};

template <class Offer>
std::optional<Learned> ProtocolGraph::best_ways(int router, Offer offers) const {
    std::optional<Learned> best;
    for (int departure : of_router(router)) {
        const Member& own = member(departure);
        for (int first : own.neighbours) {
            const std::optional<std::int64_t> metric = offers(own, first);
            if (!metric) continue;
            const Way way{member(first).address, departure, first};
            if (!best || *metric < best->metric) {
                best = Learned{*metric, false, {way}};
            } else if (*metric == best->metric) {
                bool known = false;
                for (const auto& kept : best->ways) known = known || kept == way;
                if (!known) best->ways.push_back(way);
            }
        }
    }
    if (best) {
        std::sort(best->ways.begin(), best->ways.end());
        if (best->ways.size() > kMaxEqualWays) best->ways.resize(kMaxEqualWays);
    }
    return best;
}

// One router's answers for every network at once: OSPF inside a network of
// one area, where a search from each of the router's neighbours gives the
// same ways as a search from each network, at the cost of a few searches
// rather than one per network.
class RouterSolution {
public:
    virtual ~RouterSolution() = default;
    virtual std::optional<Learned> at(const NetworkKey& key) const = 0;
};
// Nothing where the network has more than one OSPF area.
std::unique_ptr<RouterSolution> solve_ospf_from(const ProtocolGraph& graph, int router);

std::unique_ptr<Solution> solve_rip(const ProtocolGraph& graph, const NetworkKey& key,
                                    const Silent& silent);
std::unique_ptr<Solution> solve_eigrp(const ProtocolGraph& graph, const NetworkKey& key,
                                      const Silent& silent);
std::unique_ptr<Solution> solve_ospf(const ProtocolGraph& graph, const NetworkKey& key,
                                     const Silent& silent);

}  // namespace vexlab::reachability::protocols
