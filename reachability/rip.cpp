// RIP: a distance vector by hop count.  A router offers its neighbours the
// networks of its own RIP interfaces at 0 hops and every network it learns
// at the hops of its route; a neighbour adds one.  Sixteen hops is
// unreachable, so a router whose route is 15 hops long offers it to nobody.
// With hops as the metric, every router's route is its fewest hops to a
// router that has the network, counted over routers that hold a route to it.

#include <deque>

#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

namespace {

constexpr int kUnreachable = 16;

class RipSolution : public Solution {
public:
    RipSolution(const ProtocolGraph& graph, std::vector<int> hops)
        : graph_(graph), hops_(std::move(hops)) {}

    std::optional<Learned> at(int router) const override {
        const int own = hops_[static_cast<std::size_t>(router)];
        if (own <= 0) return std::nullopt;
        return graph_.best_ways(
            router, [&](const Member&, int first) -> std::optional<std::int64_t> {
                const int offered = hops_[static_cast<std::size_t>(graph_.member(first).router)];
                if (offered < 0 || offered + 1 >= kUnreachable) return std::nullopt;
                return offered + 1;
            });
    }

private:
    const ProtocolGraph& graph_;
    std::vector<int> hops_;  // per router: 0 for a router with the network, -1 without a route
};

}  // namespace

std::unique_ptr<Solution> solve_rip(const ProtocolGraph& graph, const NetworkKey& key) {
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
        if (offered + 1 >= kUnreachable) continue;
        for (int own : graph.of_router(router))
            for (int far : graph.member(own).neighbours) {
                const int next = graph.member(far).router;
                auto& reached = hops[static_cast<std::size_t>(next)];
                if (reached >= 0 || graph.own_subnet(next, key)) continue;
                reached = offered + 1;
                queue.push_back(next);
            }
    }
    return std::make_unique<RipSolution>(graph, std::move(hops));
}

}  // namespace vexlab::reachability::protocols
