// EIGRP: a distance vector by the composite metric 256 x (10^7 / lowest
// bandwidth + summed delay).  A router offers its neighbours the lowest
// bandwidth and the summed delay of the one way it uses (for its own
// networks, those of its interface there), where it routes the network by
// EIGRP (a silent router offers nothing on); the neighbour takes the lower
// bandwidth and adds the delay of its own interface towards it, and keeps
// the offer of least composite metric.  Since every link adds delay, a
// router's choice rests only on neighbours whose own metric is lower, and
// the routers settle in the order of their metrics: a router's ways are
// known once it is settled.  Split horizon: a router never offers a network
// out of an interface one of its ways to that network leaves by.
//
// Where every interface that hears a neighbour has one bandwidth, the
// lowest bandwidth of a way is set by its first link (the owner's offer
// against that bandwidth) and the rest only adds delay: every owner that
// offers the network alike makes the metric a sum, and one search out of
// a router finds its ways to every such network.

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

// An owner's offer of its network: that of the first of its members there
// of least metric, one offer per owning router.
template <class Each>
void each_owner_offer(const ProtocolGraph& graph, const NetworkKey& key, Each each) {
    const auto* network = graph.network(key);
    if (!network) return;
    std::vector<std::pair<int, Offer>> offers;  // (router, offer)
    for (int index : network->owners) {
        const Member& own = graph.member(index);
        const Offer connected{own.eigrp.bandwidth, own.eigrp.delay,
                              eigrp_metric(own.eigrp.bandwidth, own.eigrp.delay)};
        auto kept = std::find_if(offers.begin(), offers.end(),
                                 [&](const auto& o) { return o.first == own.router; });
        if (kept == offers.end())
            offers.emplace_back(own.router, connected);
        else if (connected.metric < kept->second.metric)
            kept->second = connected;
    }
    for (const auto& [router, offer] : offers) each(router, offer);
}

// The routers' offers of one network, settled from its owners out in the
// order of their metrics, only as far as the routers asked about need.
class EigrpSearch : public Solution {
public:
    EigrpSearch(const ProtocolGraph& graph, const NetworkKey& key, const Silent& silent)
        : graph_(graph),
          silent_(silent),
          offer_(graph.router_count()),
          owner_(graph.router_count(), false),
          settled_(graph.router_count(), false),
          departs_(graph.member_count(), false) {
        each_owner_offer(graph, key, [&](int router, const Offer& offer) {
            offer_[static_cast<std::size_t>(router)] = offer;
            owner_[static_cast<std::size_t>(router)] = true;
            queue_.push({offer.metric, router});
        });
    }

    std::optional<Learned> at(int router) override {
        if (!learns(router)) return std::nullopt;
        return ways(router);
    }
    bool learns(int router) override {
        const auto at = static_cast<std::size_t>(router);
        while (!settled_[at] && !queue_.empty()) step();
        return !owner_[at] && offer_[at].metric >= 0;
    }

private:
    // What a router offers its neighbours: its way, where it has the network
    // or routes it by EIGRP.
    const Offer* offered(int router) const {
        const auto at = static_cast<std::size_t>(router);
        if (offer_[at].metric < 0 || (!owner_[at] && is_silent(silent_, router))) return nullptr;
        return &offer_[at];
    }

    // The ways of least metric over what the neighbours offer, each over
    // the interfaces none of its ways leaves by.
    std::optional<Learned> ways(int router) const {
        return graph_.best_ways(router,
                                [&](const Member& own, int first) -> std::optional<std::int64_t> {
                                    const Offer* offer = offered(graph_.member(first).router);
                                    if (!offer || departs_[static_cast<std::size_t>(first)])
                                        return std::nullopt;
                                    return onward(*offer, own).metric;
                                });
    }

    void step() {
        const auto [metric, router] = queue_.top();
        queue_.pop();
        const auto at = static_cast<std::size_t>(router);
        if (settled_[at] || offer_[at].metric != metric) return;
        settled_[at] = true;
        if (!owner_[at]) {
            // The router's own way: the first of its ways of least metric.
            const Learned learned = *ways(router);
            const Way used = learned.ways.front();
            offer_[at] = onward(offer_[static_cast<std::size_t>(graph_.member(used.first).router)],
                                graph_.member(used.departure));
            for (const Way& way : learned.ways)
                departs_[static_cast<std::size_t>(way.departure)] = true;
        }
        const Offer* offer = offered(router);
        if (!offer) return;
        for (int own : graph_.of_router(router)) {
            if (departs_[static_cast<std::size_t>(own)]) continue;
            graph_.each_listener(own, [&](int far) {
                const Member& next = graph_.member(far);
                const auto there = static_cast<std::size_t>(next.router);
                if (settled_[there] || owner_[there]) return;
                const Offer candidate = onward(*offer, next);
                Offer& kept = offer_[there];
                if (kept.metric >= 0 && kept.metric <= candidate.metric) return;
                kept = candidate;
                queue_.push({candidate.metric, next.router});
            });
        }
    }

    const ProtocolGraph& graph_;
    Silent silent_;
    std::vector<Offer> offer_;
    std::vector<bool> owner_;
    std::vector<bool> settled_;
    std::vector<bool> departs_;  // per member: one of its router's ways leaves by it
    using Entry = std::pair<std::int64_t, int>;  // the metric, the router
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.first != b.first ? a.first > b.first : a.second > b.second;
        }
    };
    std::priority_queue<Entry, std::vector<Entry>, Later> queue_;
};

// One router's ways to every network whose metric is a sum, from one search
// out of it by the delays of the interfaces it leaves by.
class EigrpFromRouter : public RouterSolution {
public:
    EigrpFromRouter(const ProtocolGraph& graph, int router, std::vector<bool> quiet,
                    std::int64_t bandwidth)
        : graph_(graph),
          quiet_(std::move(quiet)),
          bandwidth_(bandwidth),
          from_(search_from(graph, router, Weight::Delay)) {}

    bool answers(const NetworkKey& key) const override {
        const int index = graph_.network_index(key);
        return index >= 0 && quiet_[static_cast<std::size_t>(index)] && start(key).has_value();
    }

    std::optional<Learned> at(const NetworkKey& key) const override {
        const auto* network = graph_.network(key);
        const std::optional<Offer> first = start(key);
        if (!network || !first) return std::nullopt;
        // One node per router: an owner's members all stand at its node.
        const Cheapest best = cheapest_owner(graph_, from_, network->owners, false);
        if (best.cost == kNone || best.cost == 0) return std::nullopt;
        return Learned{eigrp_metric(first->bandwidth, first->delay + best.cost), false,
                       best.ways.list()};
    }

private:
    // What every owner's offer becomes over the first link, where all are
    // alike; nothing where they differ.
    std::optional<Offer> start(const NetworkKey& key) const {
        std::optional<Offer> first;
        bool alike = true;
        each_owner_offer(graph_, key, [&](int, const Offer& offer) {
            const Offer over{std::min(offer.bandwidth, bandwidth_), offer.delay, 0};
            if (first && (first->bandwidth != over.bandwidth || first->delay != over.delay))
                alike = false;
            first = over;
        });
        if (!alike) return std::nullopt;
        return first;
    }

    const ProtocolGraph& graph_;
    std::vector<bool> quiet_;
    std::int64_t bandwidth_;
    FromRouter from_;
};

}  // namespace

std::unique_ptr<Solution> solve_eigrp(const ProtocolGraph& graph, const NetworkKey& key,
                                      const Silent& silent) {
    return std::make_unique<EigrpSearch>(graph, key, silent);
}

std::unique_ptr<RouterSolution> solve_eigrp_from(const ProtocolGraph& graph, int router,
                                                 std::vector<bool> quiet) {
    const auto bandwidth = graph.uniform_bandwidth();
    if (graph.source() != RouteSource::Eigrp || !bandwidth || graph.meets_one_by_one())
        return nullptr;
    return std::make_unique<EigrpFromRouter>(graph, router, std::move(quiet), *bandwidth);
}

}  // namespace vexlab::reachability::protocols
