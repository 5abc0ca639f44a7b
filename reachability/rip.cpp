// RIP: a distance vector by hop count.  A router offers its neighbours the
// networks of its own RIP interfaces at 0 hops and every network it routes by
// RIP at the hops of its route; a neighbour adds one.  Sixteen hops is
// unreachable, so a router whose route is 15 hops long offers it to nobody.
// With hops as the metric, every router's route is its fewest hops to a
// router that has the network, counted over routers that offer it on.

#include <deque>

#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

namespace {

constexpr int kUnreachable = 16;

class RipSolution : public Solution {
public:
    RipSolution(const ProtocolGraph& graph, std::vector<int> hops, const Silent& silent)
        : graph_(graph), hops_(std::move(hops)), silent_(silent) {}

    std::optional<Learned> at(int router) const override {
        if (!learns(router)) return std::nullopt;
        return graph_.best_ways(router,
                                [&](const Member&, int first) -> std::optional<std::int64_t> {
                                    const int from = graph_.member(first).router;
                                    const int offered = hops_[static_cast<std::size_t>(from)];
                                    if (!offers(from) || offered + 1 >= kUnreachable)
                                        return std::nullopt;
                                    return offered + 1;
                                });
    }
    bool learns(int router) const override { return hops_[static_cast<std::size_t>(router)] > 0; }

private:
    // A router offers the network when it has it, or routes it by RIP.
    bool offers(int router) const {
        const int hops = hops_[static_cast<std::size_t>(router)];
        return hops == 0 || (hops > 0 && !is_silent(silent_, router));
    }

    const ProtocolGraph& graph_;
    std::vector<int> hops_;  // per router: 0 for a router with the network, -1 without a route
    Silent silent_;
};

}  // namespace

std::unique_ptr<Solution> solve_rip(const ProtocolGraph& graph, const NetworkKey& key,
                                    const Silent& silent) {
    std::vector<int> hops(graph.router_count(), -1);
    std::deque<int> queue;
    if (auto owners = graph.owners().find(key); owners != graph.owners().end())
        for (int owner : owners->second) {
            const int router = graph.member(owner).router;
            if (hops[static_cast<std::size_t>(router)] == 0) continue;
            hops[static_cast<std::size_t>(router)] = 0;
            queue.push_back(router);
        }
    while (!queue.empty()) {
        const int router = queue.front();
        queue.pop_front();
        const int offered = hops[static_cast<std::size_t>(router)];
        if (offered + 1 >= kUnreachable || (offered > 0 && is_silent(silent, router))) continue;
        for (int own : graph.of_router(router))
            for (int far : graph.member(own).listeners) {
                auto& reached = hops[static_cast<std::size_t>(graph.member(far).router)];
                if (reached >= 0) continue;
                reached = offered + 1;
                queue.push_back(graph.member(far).router);
            }
    }
    return std::make_unique<RipSolution>(graph, std::move(hops), silent);
}

}  // namespace vexlab::reachability::protocols
