// EIGRP: a distance vector by the composite metric 256 x (10^7 / lowest
// bandwidth + summed delay).  A router offers its neighbours the lowest
// bandwidth and the summed delay of the one way it uses (for its own
// networks, those of its interface there), where it routes the network by
// EIGRP (a silent router offers nothing on); the neighbour takes the lower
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

// What the routers hold of one network: each one's own offer (metric -1:
// no route), whether it has the network, and the silent routers.
struct Offers {
    std::vector<Offer> offer;
    std::vector<bool> owner;
    Silent silent;

    // What a router offers its neighbours: its way, where it has the network
    // or routes it by EIGRP.
    const Offer* offered(int router) const {
        const auto at = static_cast<std::size_t>(router);
        if (offer[at].metric < 0 || (!owner[at] && is_silent(silent, router))) return nullptr;
        return &offer[at];
    }
};

class EigrpSolution : public Solution {
public:
    EigrpSolution(const ProtocolGraph& graph, Offers offers)
        : graph_(graph), offers_(std::move(offers)) {}

    std::optional<Learned> at(int router) const override {
        if (!learns(router)) return std::nullopt;
        return ways(graph_, offers_, router);
    }
    bool learns(int router) const override {
        const auto at = static_cast<std::size_t>(router);
        return !offers_.owner[at] && offers_.offer[at].metric >= 0;
    }

    // The ways of least metric over what the neighbours offer.
    static std::optional<Learned> ways(const ProtocolGraph& graph, const Offers& offers,
                                       int router) {
        return graph.best_ways(
            router, [&](const Member& own, int first) -> std::optional<std::int64_t> {
                const Offer* offered = offers.offered(graph.member(first).router);
                if (!offered) return std::nullopt;
                return onward(*offered, own).metric;
            });
    }

private:
    const ProtocolGraph& graph_;
    Offers offers_;
};

}  // namespace

std::unique_ptr<Solution> solve_eigrp(const ProtocolGraph& graph, const NetworkKey& key,
                                      const Silent& silent) {
    Offers offers{std::vector<Offer>(graph.router_count()),
                  std::vector<bool>(graph.router_count(), false), silent};
    std::vector<bool> settled(graph.router_count(), false);
    using Entry = std::pair<std::int64_t, int>;  // the metric, the router
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    if (auto owners = graph.owners().find(key); owners != graph.owners().end())
        for (int index : owners->second) {
            const Member& own = graph.member(index);
            const Offer connected{own.eigrp.bandwidth, own.eigrp.delay,
                                  eigrp_metric(own.eigrp.bandwidth, own.eigrp.delay)};
            Offer& kept = offers.offer[static_cast<std::size_t>(own.router)];
            offers.owner[static_cast<std::size_t>(own.router)] = true;
            if (kept.metric >= 0 && kept.metric <= connected.metric) continue;
            kept = connected;
            queue.push({connected.metric, own.router});
        }
    while (!queue.empty()) {
        const auto [metric, router] = queue.top();
        queue.pop();
        const auto at = static_cast<std::size_t>(router);
        if (settled[at] || offers.offer[at].metric != metric) continue;
        settled[at] = true;
        if (!offers.owner[at]) {
            // The router's own way: the first of its ways of least metric.
            const auto learned = EigrpSolution::ways(graph, offers, router);
            const Way& used = learned->ways.front();
            offers.offer[at] =
                onward(offers.offer[static_cast<std::size_t>(graph.member(used.first).router)],
                       graph.member(used.departure));
        }
        const Offer* offered = offers.offered(router);
        if (!offered) continue;
        for (int own : graph.of_router(router))
            for (int far : graph.member(own).listeners) {
                const Member& next = graph.member(far);
                const auto there = static_cast<std::size_t>(next.router);
                if (settled[there] || offers.owner[there]) continue;
                const Offer candidate = onward(*offered, next);
                Offer& kept = offers.offer[there];
                if (kept.metric >= 0 && kept.metric <= candidate.metric) continue;
                kept = candidate;
                queue.push({candidate.metric, next.router});
            }
    }
    return std::make_unique<EigrpSolution>(graph, std::move(offers));
}

}  // namespace vexlab::reachability::protocols
