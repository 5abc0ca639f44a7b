// RIP: a distance vector by hop count.  A router offers its neighbours the
// networks of its own RIP interfaces at 0 hops and every network it routes by
// RIP at the hops of its route; a neighbour adds one.  Sixteen hops is
// unreachable, so a router whose route is 15 hops long offers it to nobody.
// Split horizon: a router never offers a network out of an interface one of
// its ways to that network leaves by.  With hops as the metric, every
// router's route is its fewest hops to a router that has the network,
// counted over routers that offer it on; where every router offers it on
// and every member of a segment hears every other (split horizon then
// changes nothing), that is the fewest hops of a search out of the router
// itself.

#include <deque>

#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

namespace {

constexpr int kUnreachable = 16;

// The routers' hops to one network, counted out from the routers that have
// it, level by level, only as far as the routers asked about need.
class RipSearch : public Solution {
public:
    RipSearch(const ProtocolGraph& graph, const NetworkKey& key, const Silent& silent)
        : graph_(graph),
          silent_(silent),
          hops_(graph.router_count(), -1),
          departs_(graph.member_count(), false),
          lan_done_(graph.lan_count(), false) {
        if (const auto* network = graph.network(key))
            for (int owner : network->owners) {
                const int router = graph.member(owner).router;
                if (hops_[static_cast<std::size_t>(router)] == 0) continue;
                hops_[static_cast<std::size_t>(router)] = 0;
                queue_.push_back(router);
            }
    }

    std::optional<Learned> at(int router) override {
        if (!learns(router)) return std::nullopt;
        return ways(router);
    }
    bool learns(int router) override {
        // A level is counted whole before the next begins, and its routers
        // have gone on (so that the interfaces their ways leave by are
        // known) before a router of the next one answers.
        const auto at = static_cast<std::size_t>(router);
        while (!queue_.empty() &&
               (hops_[at] < 0 || hops_[static_cast<std::size_t>(queue_.front())] < hops_[at]))
            step();
        return hops_[at] > 0;
    }

private:
    // The ways of fewest hops over what the neighbours offer: each offers
    // its hops over every interface none of its ways leaves by.
    std::optional<Learned> ways(int router) const {
        return graph_.best_ways(
            router, [&](const Member&, int first) -> std::optional<std::int64_t> {
                const int from = graph_.member(first).router;
                const int offered = hops_[static_cast<std::size_t>(from)];
                if (!offers(from) || departs_[static_cast<std::size_t>(first)] ||
                    offered + 1 >= kUnreachable)
                    return std::nullopt;
                return offered + 1;
            });
    }

    // A router offers the network when it has it, or routes it by RIP.
    bool offers(int router) const {
        const int hops = hops_[static_cast<std::size_t>(router)];
        return hops == 0 || (hops > 0 && !is_silent(silent_, router));
    }

    void step() {
        const int router = queue_.front();
        queue_.pop_front();
        const int offered = hops_[static_cast<std::size_t>(router)];
        if (offered + 1 >= kUnreachable || (offered > 0 && is_silent(silent_, router))) return;
        if (const auto learned = offered > 0 ? ways(router) : std::nullopt)
            for (const Way& way : learned->ways)
                departs_[static_cast<std::size_t>(way.departure)] = true;
        const auto reach = [&](int far) {
            auto& reached = hops_[static_cast<std::size_t>(graph_.member(far).router)];
            if (reached >= 0) return;
            reached = offered + 1;
            queue_.push_back(graph_.member(far).router);
        };
        // A LAN is reached from the first of its routers that offers.
        for (int own : graph_.of_router(router))
            if (!departs_[static_cast<std::size_t>(own)])
                graph_.each_onward(own, graph_.member(own).listeners, lan_done_, reach);
    }

    const ProtocolGraph& graph_;
    Silent silent_;
    std::vector<int> hops_;      // per router: 0 for a router with the network, -1 without a route
    std::vector<bool> departs_;  // per member: one of its router's ways leaves by it
    std::vector<bool> lan_done_;
    std::deque<int> queue_;
};

// One router's hops to every network, from one search out of it.
class RipFromRouter : public RouterSolution {
public:
    RipFromRouter(const ProtocolGraph& graph, int router, std::vector<bool> quiet)
        : graph_(graph), quiet_(std::move(quiet)), from_(search_from(graph, router, Weight::Hop)) {}

    bool answers(const NetworkKey& key) const override {
        const int index = graph_.network_index(key);
        return index >= 0 && quiet_[static_cast<std::size_t>(index)];
    }

    std::optional<Learned> at(const NetworkKey& key) const override {
        const auto* network = graph_.network(key);
        if (!network) return std::nullopt;
        const Cheapest best = cheapest_owner(graph_, from_, network->owners, false);
        if (best.cost == kNone || best.cost == 0 || best.cost >= kUnreachable) return std::nullopt;
        return Learned{best.cost, false, best.ways.list()};
    }

private:
    const ProtocolGraph& graph_;
    std::vector<bool> quiet_;
    FromRouter from_;
};

}  // namespace

std::unique_ptr<Solution> solve_rip(const ProtocolGraph& graph, const NetworkKey& key,
                                    const Silent& silent) {
    return std::make_unique<RipSearch>(graph, key, silent);
}

std::unique_ptr<RouterSolution> solve_rip_from(const ProtocolGraph& graph, int router,
                                               std::vector<bool> quiet) {
    if (graph.meets_one_by_one()) return nullptr;
    return std::make_unique<RipFromRouter>(graph, router, std::move(quiet));
}

}  // namespace vexlab::reachability::protocols
