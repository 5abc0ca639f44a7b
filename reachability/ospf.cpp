// OSPF by areas.  Inside an area every router knows every link: a router's
// way to a network of one of its areas is the cheapest inside that area,
// summing the costs of the interfaces it leaves by and the network's own.
// A way inside an area beats any way that leaves it, whatever the cost.
// Border routers announce into each of their other areas the networks they
// reach (a summary at the cost of their own route); a router of that area
// reaches such a network at its cost to the border router plus the
// summary's, listed as an inter-area route.  A border router never
// announces a route back into the area it has it from, and takes summaries
// from the backbone only (or over a virtual link); a network its area's own
// routers reach inside the area is never taken as a summary, since intra-area
// ways come first.  A totally stubby area takes no summaries (only the
// default route its border routers send), and a border router passes on
// summaries learned from the backbone (or over a virtual link) only: its own
// route to another area's network is the backbone's, and what it announces
// onward is that route.  A border router announces only what its table
// routes by OSPF (routes.h), its enrolled networks always.  Which areas a
// border router joins follows the area rule (hop_rules.h), which also keeps
// every summary out of a totally stubby area.

#include <algorithm>
#include <map>
#include <queue>
#include <tuple>

#include "reachability/hop_rules.h"
#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

namespace {

constexpr std::int64_t kNone = -1;

// A border router (in the backbone and another area) takes summaries from
// the backbone only, unless a virtual link joins it to the backbone.
bool backbone_only(const ProtocolGraph& graph, int router) {
    return graph.area_border(router) && !graph.virtual_link(router);
}

class OspfSolution : public Solution {
public:
    OspfSolution(const ProtocolGraph& graph, std::vector<std::int64_t> cost,
                 std::vector<bool> inter, std::vector<bool> owner,
                 std::vector<std::pair<int, int>> summaries)
        : graph_(graph),
          cost_(std::move(cost)),
          inter_(std::move(inter)),
          owner_(std::move(owner)),
          summaries_(std::move(summaries)) {}

    std::vector<std::pair<int, int>> summaries() const override { return summaries_; }
    bool heard(int member) const override {
        return cost_[static_cast<std::size_t>(member)] != kNone;
    }

    std::optional<Learned> at(int router) const override {
        if (owner_[static_cast<std::size_t>(router)]) return std::nullopt;
        const bool border = backbone_only(graph_, router);
        // Intra-area ways first; inter-area ways only without any.
        for (const bool inter : {false, true}) {
            auto learned = graph_.best_ways(
                router, [&](const Member& own, int first) -> std::optional<std::int64_t> {
                    if (cost_[static_cast<std::size_t>(first)] == kNone ||
                        inter_[static_cast<std::size_t>(first)] != inter ||
                        (inter && border && !is_backbone(own.area)))
                        return std::nullopt;
                    return cost_[static_cast<std::size_t>(first)] + own.cost;
                });
            if (learned) {
                learned->inter_area = inter;
                return learned;
            }
        }
        return std::nullopt;
    }

private:
    const ProtocolGraph& graph_;
    // Per member: the cost from its router to the network within the
    // member's area (intra-area, or to a border router's summary), kNone
    // where there is none.
    std::vector<std::int64_t> cost_;
    std::vector<bool> inter_;
    std::vector<bool> owner_;  // per router
    std::vector<std::pair<int, int>> summaries_;
};

// A search over (area, router): the cost from the router to the network
// within the area.
struct Entry {
    std::int64_t cost;
    int area;
    int router;
    bool operator>(const Entry& other) const {
        return std::tie(cost, area, router) > std::tie(other.cost, other.area, other.router);
    }
};

class OspfSearch {
public:
    OspfSearch(const ProtocolGraph& graph, const NetworkKey& key, const Silent& silent)
        : graph_(graph),
          key_(key),
          silent_(silent),
          cost_(graph.member_count(), kNone),
          inter_(graph.member_count(), false),
          owner_(graph.router_count(), false),
          route_(graph.router_count(), kNone) {}

    std::unique_ptr<Solution> run() {
        const auto owners = graph_.owners().find(key_);
        if (owners != graph_.owners().end())
            for (int index : owners->second) {
                const Member& own = graph_.member(index);
                owner_[static_cast<std::size_t>(own.router)] = true;
                queue_.push({own.cost, own.area_id, own.router});
            }
        // Inside the network's own areas, then the summaries of the routers
        // that have a route, cheapest first.
        drain(false);
        for (std::size_t r = 0; r < graph_.router_count(); ++r) {
            const int router = static_cast<int>(r);
            if (route_[r] == kNone) continue;
            for (int own : graph_.of_router(router))
                if (cost_[static_cast<std::size_t>(own)] != kNone)
                    announce(router, graph_.member(own).area_id, true);
        }
        drain(true);
        return std::make_unique<OspfSolution>(graph_, std::move(cost_), std::move(inter_),
                                              std::move(owner_), std::move(summaries_));
    }

private:
    // The router's members in an area.
    template <class Each>
    void each_in_area(int router, int area, Each each) const {
        for (int own : graph_.of_router(router))
            if (graph_.member(own).area_id == area) each(own);
    }

    // Whether the router's interfaces in an area lie in the backbone.
    bool in_backbone(int router, int area) const {
        bool backbone = false;
        each_in_area(router, area,
                     [&](int own) { backbone = backbone || is_backbone(graph_.member(own).area); });
        return backbone;
    }

    bool settled(int router, int area) const {
        bool any = false;
        each_in_area(router, area,
                     [&](int own) { any = any || cost_[static_cast<std::size_t>(own)] != kNone; });
        return any;
    }

    void drain(bool inter) {
        while (!queue_.empty()) {
            const Entry entry = queue_.top();
            queue_.pop();
            if (settled(entry.router, entry.area)) continue;
            each_in_area(entry.router, entry.area, [&](int own) {
                cost_[static_cast<std::size_t>(own)] = entry.cost;
                inter_[static_cast<std::size_t>(own)] = inter;
            });
            const auto at = static_cast<std::size_t>(entry.router);
            // The router's own route: the first (cheapest) it settles, a
            // border router's summaries from the backbone only.
            if (route_[at] == kNone && (!inter || !backbone_only(graph_, entry.router) ||
                                        in_backbone(entry.router, entry.area))) {
                route_[at] = entry.cost;
                if (inter) announce(entry.router, entry.area, false);
            }
            each_in_area(entry.router, entry.area, [&](int own) {
                for (int far : graph_.member(own).neighbours) {
                    const Member& next = graph_.member(far);
                    if (!settled(next.router, entry.area))
                        queue_.push({entry.cost + next.cost, entry.area, next.router});
                }
            });
        }
    }

    // A border router announces its route, learned within `from`, into its
    // other areas the area rule joins to it: an intra-area route anywhere,
    // an inter-area one only from the backbone or over a virtual link.
    void announce(int router, int from, bool intra) {
        const auto at = static_cast<std::size_t>(router);
        const Member* origin = nullptr;
        each_in_area(router, from, [&](int own) {
            if (!origin) origin = &graph_.member(own);
        });
        if (!origin) return;
        // A router joined to no backbone is no border router: it announces
        // nothing (unless over a virtual link).
        if (!graph_.touches_backbone(router) && !graph_.virtual_link(router)) return;
        if (!intra && !is_backbone(origin->area) && !graph_.virtual_link(router)) return;
        // It offers only what it routes by OSPF.
        if (!owner_[at] && is_silent(silent_, router)) return;
        for (int own : graph_.of_router(router)) {
            const Member& into = graph_.member(own);
            if (into.area_id == from ||
                !ospf_area_rule(into.area, origin->area, graph_.virtual_link(router)))
                continue;
            queue_.push({route_[at], into.area_id, router});
            const std::pair summary{router, into.area_id};
            if (std::find(summaries_.begin(), summaries_.end(), summary) == summaries_.end())
                summaries_.push_back(summary);
        }
    }

    const ProtocolGraph& graph_;
    const NetworkKey key_;
    const Silent& silent_;
    std::vector<std::int64_t> cost_;
    std::vector<bool> inter_;
    std::vector<bool> owner_;
    std::vector<std::int64_t> route_;  // per router: the cost of its own route
    std::vector<std::pair<int, int>> summaries_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue_;
};

// The cheapest way from each of a router's neighbours to every router, in
// a network of one area: a network's cost from a neighbour is then its cost
// to the network's cheapest owner plus the owner's interface there.
class OspfFromRouter : public RouterSolution {
public:
    OspfFromRouter(const ProtocolGraph& graph, int router) : graph_(graph), router_(router) {
        for (int own : graph.of_router(router))
            for (int far : graph.member(own).neighbours) {
                const int next = graph.member(far).router;
                if (!from_.count(next)) from_.emplace(next, distances(next));
            }
    }

    std::optional<Learned> at(const NetworkKey& key) const override {
        const auto owners = graph_.owners().find(key);
        if (owners == graph_.owners().end()) return std::nullopt;
        return graph_.best_ways(
            router_, [&](const Member& own, int first) -> std::optional<std::int64_t> {
                const auto& cost = from_.at(graph_.member(first).router);
                std::optional<std::int64_t> best;
                for (int owner : owners->second) {
                    const Member& at = graph_.member(owner);
                    const std::int64_t to = cost[static_cast<std::size_t>(at.router)];
                    if (to != kNone && (!best || to + at.cost < *best)) best = to + at.cost;
                }
                if (!best) return std::nullopt;
                return *best + own.cost;
            });
    }

private:
    std::vector<std::int64_t> distances(int source) const {
        std::vector<std::int64_t> cost(graph_.router_count(), kNone);
        using Entry = std::pair<std::int64_t, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        cost[static_cast<std::size_t>(source)] = 0;
        queue.push({0, source});
        while (!queue.empty()) {
            const auto [at, router] = queue.top();
            queue.pop();
            if (at != cost[static_cast<std::size_t>(router)]) continue;
            for (int own : graph_.of_router(router)) {
                const Member& leaving = graph_.member(own);
                for (int far : leaving.neighbours) {
                    auto& next = cost[static_cast<std::size_t>(graph_.member(far).router)];
                    if (next != kNone && next <= at + leaving.cost) continue;
                    next = at + leaving.cost;
                    queue.push({next, graph_.member(far).router});
                }
            }
        }
        return cost;
    }

    const ProtocolGraph& graph_;
    int router_;
    std::map<int, std::vector<std::int64_t>> from_;
};

}  // namespace

std::unique_ptr<RouterSolution> solve_ospf_from(const ProtocolGraph& graph, int router) {
    if (graph.source() != RouteSource::Ospf || graph.area_count() != 1) return nullptr;
    return std::make_unique<OspfFromRouter>(graph, router);
}

std::unique_ptr<Solution> solve_ospf(const ProtocolGraph& graph, const NetworkKey& key,
                                     const Silent& silent) {
    return OspfSearch(graph, key, silent).run();
}

}  // namespace vexlab::reachability::protocols
