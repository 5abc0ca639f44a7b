// EIGRP: a distance vector by the composite metric 256 x (10^7 / lowest
// bandwidth + summed delay).  A router offers its neighbours the lowest
// bandwidth and the summed delay of the one way it uses (for its own
// networks, those of its interface there); the neighbour takes the lower
// bandwidth and adds the delay of its own interface towards it, and keeps
// the offer of least composite metric.  Since every link adds delay, a
// router's choice rests only on neighbours whose own metric is lower, and
// the routers settle in the order of their metrics.

#include <queue>

#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

namespace {

struct Offer {
    std::int64_t bandwidth = 0, delay = 0, metric = -1;  // metric -1: no route
};

Offer onward(const Offer& offered, const Member& by) {
    Offer next;
    next.bandwidth = std::min(offered.bandwidth, by.eigrp.bandwidth);
    next.delay = offered.delay + by.eigrp.delay;
    next.metric = eigrp_metric(next.bandwidth, next.delay);
    return next;
}

class EigrpSolution : public Solution {
public:
    EigrpSolution(const ProtocolGraph& graph, std::vector<Offer> offers, std::vector<bool> owner)
        : graph_(graph), offers_(std::move(offers)), owner_(std::move(owner)) {}

    std::optional<Learned> at(int router) const override {
        if (owner_[static_cast<std::size_t>(router)] ||
            offers_[static_cast<std::size_t>(router)].metric < 0)
            return std::nullopt;
        return ways(graph_, offers_, router);
    }

    // The ways of least metric over what the neighbours offer.
    static std::optional<Learned> ways(const ProtocolGraph& graph, const std::vector<Offer>& offers,
                                       int router) {
        return graph.best_ways(
            router, [&](const Member& own, int first) -> std::optional<std::int64_t> {
                const Offer& offered = offers[static_cast<std::size_t>(graph.member(first).router)];
                if (offered.metric < 0) return std::nullopt;
                return onward(offered, own).metric;
            });
    }

private:
    const ProtocolGraph& graph_;
    std::vector<Offer> offers_;
    std::vector<bool> owner_;
};

}  // namespace

std::unique_ptr<Solution> solve_eigrp(const ProtocolGraph& graph, const NetworkKey& key) {
    std::vector<Offer> offers(graph.router_count());
    std::vector<bool> owner(graph.router_count(), false), settled(graph.router_count(), false);
    using Entry = std::pair<std::int64_t, int>;  // the metric, the router
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    if (auto owners = graph.owners().find(key); owners != graph.owners().end())
        for (int index : owners->second) {
            const Member& own = graph.member(index);
            const Offer connected{own.eigrp.bandwidth, own.eigrp.delay,
                                  eigrp_metric(own.eigrp.bandwidth, own.eigrp.delay)};
            Offer& kept = offers[static_cast<std::size_t>(own.router)];
            owner[static_cast<std::size_t>(own.router)] = true;
            if (kept.metric >= 0 && kept.metric <= connected.metric) continue;
            kept = connected;
            queue.push({connected.metric, own.router});
        }
    while (!queue.empty()) {
        const auto [metric, router] = queue.top();
        queue.pop();
        const auto at = static_cast<std::size_t>(router);
        if (settled[at] || offers[at].metric != metric) continue;
        settled[at] = true;
        if (!owner[at]) {
            // The router offers on the way it uses: the first of its ways of
            // least metric.
            const auto learned = EigrpSolution::ways(graph, offers, router);
            const Way& used = learned->ways.front();
            offers[at] = onward(offers[static_cast<std::size_t>(graph.member(used.first).router)],
                                graph.member(used.departure));
        }
        for (int own : graph.of_router(router))
            for (int far : graph.member(own).neighbours) {
                const Member& next = graph.member(far);
                const auto there = static_cast<std::size_t>(next.router);
                if (settled[there] || owner[there] || graph.own_subnet(next.router, key)) continue;
                const Offer candidate = onward(offers[at], next);
                if (offers[there].metric >= 0 && offers[there].metric <= candidate.metric) continue;
                offers[there] = candidate;
                queue.push({candidate.metric, next.router});
            }
    }
    return std::make_unique<EigrpSolution>(graph, std::move(offers), std::move(owner));
}

}  // namespace vexlab::reachability::protocols
