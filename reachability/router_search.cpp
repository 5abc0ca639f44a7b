// The searches out of one router: the ways to every node with their first
// hops (the answers of one router for every network), and the OSPF default
// route of a stub area.  A LAN is a state of its own: entered once at the
// cost of the cheapest member that enters it, it reaches all its members
// at that cost.

#include <algorithm>
#include <queue>
#include <tuple>

#include "reachability/hop_rules.h"
#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

namespace {

std::int64_t weight_of(const Member& member, Weight weight) {
    switch (weight) {
        case Weight::Cost:
            return member.cost;
        case Weight::Delay:
            return member.eigrp.delay;
        case Weight::Hop:
            break;
    }
    return 1;
}

}  // namespace

FromRouter search_from(const ProtocolGraph& graph, int router, Weight weight, bool with_ways) {
    const std::size_t nodes = graph.node_count();
    const std::size_t states = nodes + graph.lan_count();
    FromRouter from{std::vector<std::int64_t>(states, kNone),
                    std::vector<Ways>(with_ways ? states : 0)};
    std::vector<bool> done(states, false);
    // The cost, then LANs (0) before routers (1): a LAN reached at a cost
    // hands its ways on to its routers at that same cost, before they go on.
    using Entry = std::tuple<std::int64_t, int, std::size_t>;
    const auto later = [](const Entry& a, const Entry& b) {
        if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) > std::get<0>(b);
        if (std::get<1>(a) != std::get<1>(b)) return std::get<1>(a) > std::get<1>(b);
        return std::get<2>(a) > std::get<2>(b);
    };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
    const auto relax = [&](std::size_t state, std::int64_t cost, const Ways& ways) {
        std::int64_t& kept = from.cost[state];
        if (kept != kNone && kept < cost) return;
        if (kept == kNone || cost < kept) {
            kept = cost;
            if (with_ways) from.ways[state] = ways;
            queue.push({cost, state < nodes ? 1 : 0, state});
        } else if (with_ways) {
            from.ways[state].add(ways);
        }
    };
    const Ways none;
    for (int node : graph.nodes_of(router)) {
        from.cost[static_cast<std::size_t>(node)] = 0;
        queue.push({0, 1, static_cast<std::size_t>(node)});
    }
    while (!queue.empty()) {
        const auto [cost, kind, state] = queue.top();
        queue.pop();
        if (done[state] || cost != from.cost[state]) continue;
        done[state] = true;
        const Ways& ways = with_ways ? from.ways[state] : none;
        if (kind == 0) {
            for (int far : graph.lan(static_cast<int>(state - nodes)))
                relax(static_cast<std::size_t>(graph.member(far).node), cost, ways);
            continue;
        }
        // The router's own members are each way's first hop.
        const bool start = graph.router_of_node(static_cast<int>(state)) == router;
        for (int own : graph.of_node(static_cast<int>(state))) {
            const Member& m = graph.member(own);
            const std::int64_t next = cost + weight_of(m, weight);
            if (start) {
                graph.each_neighbour(own, [&](int far) {
                    Ways first;
                    first.add({graph.member(far).address, own, far}, graph.member(far).place);
                    relax(static_cast<std::size_t>(graph.member(far).node), next, first);
                });
                continue;
            }
            for (int far : m.neighbours)
                relax(static_cast<std::size_t>(graph.member(far).node), next, ways);
            if (m.lan >= 0) relax(nodes + static_cast<std::size_t>(m.lan), next, ways);
        }
        // A virtual link leaves by the first hops of its way through the
        // transit area.
        for (int at : graph.virtual_links_from(static_cast<int>(state))) {
            const auto& link = graph.virtual_links()[static_cast<std::size_t>(at)];
            relax(static_cast<std::size_t>(link.to), cost + link.cost, start ? link.ways : ways);
        }
    }
    return from;
}

Cheapest cheapest_owner(const ProtocolGraph& graph, const FromRouter& from,
                        const std::vector<int>& owners, bool owner_cost) {
    Cheapest best;
    for (int owner : owners) {
        const Member& at = graph.member(owner);
        const auto node = static_cast<std::size_t>(at.node);
        if (from.cost[node] == kNone) continue;
        const std::int64_t cost = from.cost[node] + (owner_cost ? at.cost : 0);
        if (best.cost != kNone && cost > best.cost) continue;
        if (best.cost == kNone || cost < best.cost) best.ways = Ways();
        best.cost = cost;
        best.ways.add(from.ways[node]);
    }
    return best;
}

std::optional<Learned> ProtocolGraph::stub_default(int source) const {
    if (source_ != RouteSource::Ospf || joins_backbone(source)) return std::nullopt;
    const auto& nodes = nodes_of(source);
    const auto stub_node = [&](int node) { return is_stub_area(node_area(node)); };
    if (std::none_of(nodes.begin(), nodes.end(), stub_node)) return std::nullopt;
    // The ways inside each stub area to the area's border routers that
    // join the backbone, each adding its default cost of 1.
    const FromRouter from = search_from(*this, source, Weight::Cost);
    std::optional<std::int64_t> best;
    Ways ways;
    for (int own : nodes) {
        if (!stub_node(own)) continue;
        const int area = area_of_node(own);
        for (std::size_t n = 0; n < node_count(); ++n) {
            const int node = static_cast<int>(n);
            const std::int64_t cost = from.cost[n];
            if (area_of_node(node) != area || cost == kNone || router_of_node(node) == source ||
                !stub_node(node) || !joins_backbone(router_of_node(node)))
                continue;
            if (best && cost + 1 > *best) continue;
            if (!best || cost + 1 < *best) ways = Ways();
            best = cost + 1;
            ways.add(from.ways[n]);
        }
    }
    if (!best || ways.empty()) return std::nullopt;
    return Learned{*best, true, ways.list()};
}

}  // namespace vexlab::reachability::protocols
