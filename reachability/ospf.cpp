// OSPF by areas.  Inside an area every router knows every link: a router's
// way to a network of one of its areas is the cheapest inside that area,
// summing the costs of the interfaces it leaves by and the network's own.
// A way inside an area beats any way that leaves it, whatever the cost.
// Border routers announce into each of their other areas the networks they
// reach (a summary at the cost of their own route); a router of that area
// reaches such a network at its cost to the border router plus the
// summary's, listed as an inter-area route.  A border router (one joined to
// the backbone, by an interface or a virtual link, and in another area)
// never announces a route back into the area it has it from, nor into an
// area its route's ways leave by, and takes summaries from the backbone
// only; a network its area's own routers reach inside the area is never
// taken as a summary, since intra-area ways come first.  A totally stubby
// area takes no summaries (only the default route its border routers send),
// and a border router passes on summaries learned from the backbone only:
// its own route to another area's network is the backbone's, and what it
// announces onward is that route.  An up virtual link is a link of the
// backbone between its ends (protocol_graph.h).  A border router announces only what its table
// routes by OSPF (routes.h), its enrolled networks always.  Which areas a
// border router joins follows the area rule (hop_rules.h), which also keeps
// every summary out of a totally stubby area.

#include <algorithm>
#include <queue>

#include "reachability/hop_rules.h"
#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

namespace {

// A border router (in the backbone, by an interface or a virtual link, and
// in another area) takes summaries from the backbone only.
bool backbone_only(const ProtocolGraph& graph, int router) {
    return graph.area_border(router);
}

// A search over (area, router): the cost from the router to the network
// within the area.
struct Entry {
    std::int64_t cost;
    int area;
    int router;
    bool operator>(const Entry& other) const {
        if (cost != other.cost) return cost > other.cost;
        if (area != other.area) return area > other.area;
        return router > other.router;
    }
};

// One network for every router: inside the network's own areas, searched
// from its owners out only as far as the routers asked about need; then,
// for a router that finds no way inside its areas, the summaries of the
// border routers that have a route, cheapest first, to the end.
class OspfSearch : public Solution {
public:
    OspfSearch(const ProtocolGraph& graph, const NetworkKey& key, const Silent& silent)
        : graph_(graph),
          silent_(silent),
          cost_(graph.node_count(), kNone),
          inter_(graph.node_count(), false),
          owner_(graph.router_count(), false),
          route_(graph.router_count(), kNone),
          lan_done_(graph.lan_count(), false) {
        if (const auto* network = graph.network(key))
            for (int index : network->owners) {
                const Member& own = graph_.member(index);
                owner_[static_cast<std::size_t>(own.router)] = true;
                queue_.push({own.cost, own.area_id, own.router});
            }
    }

    std::vector<std::pair<int, int>> summaries() override {
        finish();
        return summaries_;
    }

    std::optional<Learned> at(int router) override {
        if (owner_[static_cast<std::size_t>(router)]) return std::nullopt;
        // Intra-area ways first; inter-area ways only without any.
        const auto& nodes = graph_.nodes_of(router);
        const auto open = [&] {
            return std::any_of(nodes.begin(), nodes.end(),
                               [&](int n) { return cost_[static_cast<std::size_t>(n)] == kNone; });
        };
        while (!inter_phase_ && open() && !queue_.empty()) step(false);
        if (!open() || inter_phase_) {
            if (auto learned = ways(router, false)) return learned;
        }
        finish();
        if (auto learned = ways(router, false)) return learned;
        return ways(router, true);
    }

private:
    std::size_t node(int member) const {
        return static_cast<std::size_t>(graph_.member(member).node);
    }
    // The router's node in an area; -1 for none.
    int node_in(int router, int area) const { return graph_.node_in(router, area); }

    std::optional<Learned> ways(int router, bool inter) const {
        const bool border = backbone_only(graph_, router);
        auto learned = graph_.best_ways(
            router, [&](const Member& own, int first) -> std::optional<std::int64_t> {
                const std::size_t at = node(first);
                if (cost_[at] == kNone || inter_[at] != inter ||
                    (inter && border && !is_backbone(own.area)))
                    return std::nullopt;
                return cost_[at] + own.cost;
            });
        // A virtual link is a link of the backbone: through the node at its
        // far end, by the first hops of its way through the transit area.
        for (int node : graph_.nodes_of(router))
            for (int k : graph_.virtual_links_from(node)) {
                const auto& link = graph_.virtual_links()[static_cast<std::size_t>(k)];
                const auto at = static_cast<std::size_t>(link.to);
                if (cost_[at] == kNone || inter_[at] != inter) continue;
                const std::int64_t cost = cost_[at] + link.cost;
                if (learned && cost > learned->metric) continue;
                Ways kept;
                if (learned && cost == learned->metric)
                    for (const Way& way : learned->ways)
                        kept.add(way, graph_.member(way.first).place);
                kept.add(link.ways);
                learned = Learned{cost, inter, kept.list()};
            }
        if (learned) learned->inter_area = inter;
        return learned;
    }

    // The areas a router's ways of its route leave by.
    std::vector<int> departures(int router, bool inter) const {
        std::vector<int> areas;
        if (const auto learned = ways(router, inter))
            for (const Way& way : learned->ways)
                areas.push_back(graph_.member(way.departure).area_id);
        return areas;
    }

    // The rest inside the areas, then the summaries, to the end.
    void finish() {
        if (done_) return;
        done_ = true;
        while (!inter_phase_ && !queue_.empty()) step(false);
        inter_phase_ = true;
        for (std::size_t r = 0; r < graph_.router_count(); ++r) {
            const int router = static_cast<int>(r);
            if (route_[r] == kNone) continue;
            // From the area of its route: the cheapest, of two at one cost
            // the area of the lower number.
            int from = -1;
            for (int at : graph_.nodes_of(router)) {
                const std::int64_t cost = cost_[static_cast<std::size_t>(at)];
                if (cost == kNone) continue;
                const std::int64_t best = from < 0 ? kNone : cost_[static_cast<std::size_t>(from)];
                if (from < 0 || cost < best ||
                    (cost == best && graph_.area_rank(graph_.area_of_node(at)) <
                                         graph_.area_rank(graph_.area_of_node(from))))
                    from = at;
            }
            if (from >= 0) announce(router, graph_.area_of_node(from), true);
        }
        while (!queue_.empty()) step(true);
    }

    void step(bool inter) {
        const Entry entry = queue_.top();
        queue_.pop();
        const int at_node = node_in(entry.router, entry.area);
        if (at_node < 0 || cost_[static_cast<std::size_t>(at_node)] != kNone) return;
        cost_[static_cast<std::size_t>(at_node)] = entry.cost;
        inter_[static_cast<std::size_t>(at_node)] = inter;
        const auto at = static_cast<std::size_t>(entry.router);
        // The router's own route: the first (cheapest) it settles, a
        // border router's summaries from the backbone only.
        if (route_[at] == kNone &&
            (!inter || !backbone_only(graph_, entry.router) || in_backbone(at_node))) {
            route_[at] = entry.cost;
            if (inter) announce(entry.router, entry.area, false);
        }
        const auto reach = [&](int far) {
            const Member& next = graph_.member(far);
            if (cost_[static_cast<std::size_t>(next.node)] == kNone)
                queue_.push({entry.cost + next.cost, entry.area, next.router});
        };
        // A LAN is entered from the first of its routers to settle.
        for (int own : graph_.of_node(at_node))
            graph_.each_onward(own, graph_.member(own).neighbours, lan_done_, reach);
        // The far end of a virtual link into this node reaches the network
        // through it.
        for (int k : graph_.virtual_links_to(at_node)) {
            const auto& link = graph_.virtual_links()[static_cast<std::size_t>(k)];
            if (cost_[static_cast<std::size_t>(link.from)] == kNone)
                queue_.push({entry.cost + link.cost, entry.area, graph_.router_of_node(link.from)});
        }
    }

    bool in_backbone(int node) const { return graph_.area_of_node(node) == graph_.backbone(); }

    // A border router announces its route, learned within `from`, into its
    // other areas the area rule joins to it: an intra-area route anywhere,
    // an inter-area one only from the backbone; never into an area its
    // route's ways leave by (a way over a virtual link leaves by the
    // transit area).
    void announce(int router, int from, bool intra) {
        const auto at = static_cast<std::size_t>(router);
        const int origin_node = node_in(router, from);
        if (origin_node < 0) return;
        const Area& origin = graph_.node_area(origin_node);
        // A router joined to no backbone is no border router: it announces
        // nothing.
        if (!graph_.joins_backbone(router)) return;
        if (!intra && !is_backbone(origin)) return;
        // It offers only what it routes by OSPF.
        if (!owner_[at] && is_silent(silent_, router)) return;
        const std::vector<int> leaving =
            owner_[at] ? std::vector<int>{} : departures(router, !intra);
        for (int node : graph_.nodes_of(router)) {
            const int into = graph_.area_of_node(node);
            if (into == from || std::find(leaving.begin(), leaving.end(), into) != leaving.end() ||
                !ospf_area_rule(graph_.node_area(node), origin, graph_.virtual_link(router)))
                continue;
            queue_.push({route_[at], into, router});
            const std::pair summary{router, into};
            if (std::find(summaries_.begin(), summaries_.end(), summary) == summaries_.end())
                summaries_.push_back(summary);
        }
    }

    const ProtocolGraph& graph_;
    Silent silent_;
    // Per node: the cost from its router to the network within the node's
    // area (intra-area, or to a border router's summary), kNone where there
    // is none, and whether it is a summary's.
    std::vector<std::int64_t> cost_;
    std::vector<bool> inter_;
    std::vector<bool> owner_;          // per router
    std::vector<std::int64_t> route_;  // per router: the cost of its own route
    std::vector<bool> lan_done_;
    std::vector<std::pair<int, int>> summaries_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue_;
    bool inter_phase_ = false;
    bool done_ = false;
};

// One router's ways to every network, from one search out of it: inside
// its areas a network's cost is the cost to its cheapest owner plus the
// owner's interface there; a network it reaches inside none of its areas
// comes through the summaries announced into them (OspfSummaries).  In a
// network of one area the first is every answer; where a virtual link
// joins an area to the backbone, the search for each network answers the
// second.
class OspfFromRouter : public RouterSolution {
public:
    OspfFromRouter(const ProtocolGraph& graph, int router, OspfSummaries* summaries)
        : graph_(graph),
          router_(router),
          summaries_(summaries),
          from_(search_from(graph, router, Weight::Cost)) {}

    bool answers(const NetworkKey& key) const override {
        return graph_.area_count() == 1 || summaries_ || inside(key).has_value();
    }
    std::optional<Learned> at(const NetworkKey& key) const override {
        if (auto learned = inside(key)) return learned;
        if (!summaries_) return std::nullopt;
        return summaries_->inter(from_, router_, graph_.network_index(key));
    }

private:
    std::optional<Learned> inside(const NetworkKey& key) const {
        const auto* network = graph_.network(key);
        if (!network) return std::nullopt;
        const Cheapest best = cheapest_owner(graph_, from_, network->owners, true);
        if (best.cost == kNone || best.ways.empty()) return std::nullopt;
        return Learned{best.cost, false, best.ways.list()};
    }

    const ProtocolGraph& graph_;
    int router_;
    OspfSummaries* summaries_;
    FromRouter from_;
};

}  // namespace

std::unique_ptr<RouterSolution> solve_ospf_from(const ProtocolGraph& graph, int router,
                                                OspfSummaries* summaries) {
    if (graph.source() != RouteSource::Ospf) return nullptr;
    return std::make_unique<OspfFromRouter>(graph, router, summaries);
}

std::unique_ptr<Solution> solve_ospf(const ProtocolGraph& graph, const NetworkKey& key,
                                     const Silent& silent) {
    return std::make_unique<OspfSearch>(graph, key, silent);
}

}  // namespace vexlab::reachability::protocols
