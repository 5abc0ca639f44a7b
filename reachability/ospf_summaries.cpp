// The Summary Net Link States of an OSPF network of several areas, border
// router by border router (protocol_graph.h).  What each border router
// announces into the backbone comes from a search of its other areas alone,
// worked out once for all border routers: its routes to the networks of
// those areas.  A border router's routes to other areas' networks come from
// the backbone, from those announcements, at its cost to the announcing
// border router plus the announced cost; they are worked out, with one
// search out of it, only for the border routers of the areas a command
// asks about.  A router of an area reaches a network of another through
// the summaries announced into its area, at its cost to the border router
// plus the summary's (ospf.cpp tells the rules for one network).
//
// The cost a border router announces into the backbone is its cheapest way
// inside its other areas: where it also reaches the network inside the
// backbone, so does every backbone router that reaches it, and a way
// inside the area comes first, so that summary's cost is never used.

#include <algorithm>
#include <queue>
#include <tuple>

#include "reachability/hop_rules.h"
#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

struct OspfSummaries::Border {
    int router = 0;
    std::vector<int> nodes;  // the router's nodes, one per area
    bool settled = false;
    FromRouter from;                  // the costs out of it
    std::vector<std::int64_t> route;  // per network: the cost of its own route; kNone
    // Per node (as in `nodes`), per network: whether it announces the
    // network into that node's area.
    std::vector<std::vector<bool>> into;

    std::size_t place(int node) const {
        return static_cast<std::size_t>(std::find(nodes.begin(), nodes.end(), node) -
                                        nodes.begin());
    }
};

OspfSummaries::OspfSummaries(const ProtocolGraph& graph, Silence silent)
    : graph_(graph), silent_(std::move(silent)) {
    if (graph.source() != RouteSource::Ospf || graph.area_count() < 2) return;
    for (std::size_t r = 0; r < graph.router_count(); ++r)
        if (graph.virtual_link(static_cast<int>(r))) return;
    for (std::size_t m = 0; m < graph.member_count(); ++m)
        if (is_backbone(graph.member(static_cast<int>(m)).area))
            backbone_ = graph.member(static_cast<int>(m)).area_id;
    answers_ = true;
}

OspfSummaries::~OspfSummaries() = default;

int OspfSummaries::node_in(int router, int area) const {
    return graph_.node_in(router, area);
}

// Dijkstra from one node: a member leaves at its cost, a LAN is left for
// nothing; the ways never leave the node's area (neighbours agree on it).
void OspfSummaries::search_area(int start) {
    for (const std::size_t state : touched_) work_[state] = kNone;
    touched_.clear();
    const std::size_t nodes = graph_.node_count();
    using Entry = std::pair<std::int64_t, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    const auto relax = [&](std::size_t state, std::int64_t cost) {
        std::int64_t& kept = work_[state];
        if (kept != kNone && kept <= cost) return;
        if (kept == kNone) touched_.push_back(state);
        kept = cost;
        queue.push({cost, state});
    };
    relax(static_cast<std::size_t>(start), 0);
    while (!queue.empty()) {
        const auto [cost, state] = queue.top();
        queue.pop();
        if (cost != work_[state]) continue;
        if (state >= nodes) {
            for (int far : graph_.lan(static_cast<int>(state - nodes)))
                relax(static_cast<std::size_t>(graph_.member(far).node), cost);
            continue;
        }
        for (int own : graph_.of_node(static_cast<int>(state))) {
            const Member& m = graph_.member(own);
            for (int far : m.neighbours)
                relax(static_cast<std::size_t>(graph_.member(far).node), cost + m.cost);
            if (m.lan >= 0) relax(nodes + static_cast<std::size_t>(m.lan), cost + m.cost);
        }
    }
}

void OspfSummaries::prepare() {
    if (prepared_) return;
    prepared_ = true;
    const auto& networks = graph_.networks();
    in_area_.assign(graph_.area_count(), {});
    owned_in_.assign(graph_.area_count(), {});
    announced_.assign(networks.size(), {});
    for (std::size_t x = 0; x < networks.size(); ++x)
        for (int owner : networks[x].owners)
            owned_in_[static_cast<std::size_t>(graph_.member(owner).area_id)].emplace_back(
                static_cast<int>(x), owner);
    for (std::size_t r = 0; r < graph_.router_count(); ++r) {
        const int router = static_cast<int>(r);
        if (!graph_.may_announce(router)) continue;
        auto border = std::make_unique<Border>();
        border->router = router;
        border->nodes = graph_.nodes_of(router);
        for (int node : border->nodes)
            in_area_[static_cast<std::size_t>(graph_.area_of_node(node))].push_back(
                static_cast<int>(borders_.size()));
        borders_.push_back(std::move(border));
    }
    if (backbone_ < 0) return;
    work_.assign(graph_.node_count() + graph_.lan_count(), kNone);
    // The networks given in the backbone: a border router whose route to
    // one lies inside the backbone announces none of it there.
    std::vector<bool> in_backbone(networks.size(), false);
    for (const auto& [x, owner] : owned_in_[static_cast<std::size_t>(backbone_)])
        in_backbone[static_cast<std::size_t>(x)] = true;
    // Each border router's routes inside its other areas, and what of them
    // it announces into the backbone: its route's, the cheapest, of two at
    // one cost the area of the lower number.
    // Network, cost, the area's rank, whether the area rule joins it.
    std::vector<std::tuple<int, std::int64_t, std::int64_t, bool>> found;
    std::vector<std::int64_t> backbone_cost;
    for (std::size_t b = 0; b < borders_.size(); ++b) {
        const Border& border = *borders_[b];
        const int own_backbone = node_in(border.router, backbone_);
        if (own_backbone < 0) continue;
        const Area& backbone = graph_.node_area(own_backbone);
        found.clear();
        bool shared = false;  // some network found is given in the backbone too
        for (int node : border.nodes) {
            const int area = graph_.area_of_node(node);
            if (area == backbone_) continue;
            const bool joined = ospf_area_rule(backbone, graph_.node_area(node), false);
            search_area(node);
            for (const auto& [x, owner] : owned_in_[static_cast<std::size_t>(area)]) {
                const Member& at = graph_.member(owner);
                const std::int64_t to = work_[static_cast<std::size_t>(at.node)];
                if (to == kNone) continue;
                found.emplace_back(x, to + at.cost, graph_.area_rank(area), joined);
                shared = shared || in_backbone[static_cast<std::size_t>(x)];
            }
        }
        // Its costs inside the backbone, where they may decide.
        backbone_cost.assign(shared ? networks.size() : 0, kNone);
        if (shared) {
            search_area(own_backbone);
            for (const auto& [x, owner] : owned_in_[static_cast<std::size_t>(backbone_)]) {
                const Member& at = graph_.member(owner);
                const std::int64_t to = work_[static_cast<std::size_t>(at.node)];
                std::int64_t& kept = backbone_cost[static_cast<std::size_t>(x)];
                if (to != kNone && (kept == kNone || to + at.cost < kept)) kept = to + at.cost;
            }
        }
        std::sort(found.begin(), found.end());
        for (std::size_t i = 0; i < found.size();) {
            const int x = std::get<0>(found[i]);
            const std::int64_t cost = std::get<1>(found[i]);
            const bool joined = std::get<3>(found[i]);
            while (i < found.size() && std::get<0>(found[i]) == x) ++i;
            if (!joined) continue;
            if (shared && backbone_cost[static_cast<std::size_t>(x)] != kNone &&
                backbone_cost[static_cast<std::size_t>(x)] <= cost)
                continue;
            const auto& network = networks[static_cast<std::size_t>(x)];
            const bool owner =
                std::any_of(network.owners.begin(), network.owners.end(),
                            [&](int m) { return graph_.member(m).router == border.router; });
            if (!owner && silent_(border.router, network.key)) continue;
            announced_[static_cast<std::size_t>(x)].emplace_back(static_cast<int>(b), cost);
        }
    }
}

// Its routes inside its areas, each announced from the area it lies in into
// the other areas the area rule joins to it; then its routes to the
// networks it reaches inside none of them: the backbone's, through the
// other border routers' announcements there, announced on into its other
// areas.
OspfSummaries::Border& OspfSummaries::settled(int index) {
    Border& border = *borders_[static_cast<std::size_t>(index)];
    if (border.settled) return border;
    border.settled = true;
    const auto& networks = graph_.networks();
    border.from = search_from(graph_, border.router, Weight::Cost, false);
    border.route.assign(networks.size(), kNone);
    border.into.assign(border.nodes.size(), std::vector<bool>(networks.size(), false));
    // Per network reached: the cheapest cost inside each of its areas.
    std::vector<std::int64_t> inside(border.nodes.size() * networks.size(), kNone);
    std::vector<int> reached;
    for (std::size_t i = 0; i < border.nodes.size(); ++i) {
        const int area = graph_.area_of_node(border.nodes[i]);
        for (const auto& [x, owner] : owned_in_[static_cast<std::size_t>(area)]) {
            const Member& at = graph_.member(owner);
            const std::int64_t to = border.from.cost[static_cast<std::size_t>(at.node)];
            if (to == kNone) continue;
            std::int64_t& kept = inside[static_cast<std::size_t>(x) * border.nodes.size() + i];
            if (border.route[static_cast<std::size_t>(x)] == kNone) reached.push_back(x);
            if (kept == kNone || to + at.cost < kept) kept = to + at.cost;
            std::int64_t& route = border.route[static_cast<std::size_t>(x)];
            if (route == kNone || kept < route) route = kept;
        }
    }
    std::sort(reached.begin(), reached.end());
    reached.erase(std::unique(reached.begin(), reached.end()), reached.end());
    for (const int x : reached) {
        const auto& network = networks[static_cast<std::size_t>(x)];
        const bool owner = std::any_of(network.owners.begin(), network.owners.end(), [&](int m) {
            return graph_.member(m).router == border.router;
        });
        if (!owner && silent_(border.router, network.key)) continue;
        // Announced from the area of its route: the cheapest, of two at one
        // cost the area of the lower number.
        std::size_t from = border.nodes.size();
        for (std::size_t i = 0; i < border.nodes.size(); ++i) {
            const std::int64_t cost = inside[static_cast<std::size_t>(x) * border.nodes.size() + i];
            if (cost == kNone) continue;
            if (from == border.nodes.size()) {
                from = i;
                continue;
            }
            const std::int64_t best =
                inside[static_cast<std::size_t>(x) * border.nodes.size() + from];
            if (cost < best ||
                (cost == best && graph_.area_rank(graph_.area_of_node(border.nodes[i])) <
                                     graph_.area_rank(graph_.area_of_node(border.nodes[from]))))
                from = i;
        }
        const Area& origin = graph_.node_area(border.nodes[from]);
        for (std::size_t into = 0; into < border.nodes.size(); ++into)
            if (into != from && ospf_area_rule(graph_.node_area(border.nodes[into]), origin, false))
                border.into[into][static_cast<std::size_t>(x)] = true;
    }
    const int own_node = backbone_ < 0 ? -1 : node_in(border.router, backbone_);
    if (own_node < 0) return border;
    const Area& origin = graph_.node_area(own_node);
    for (std::size_t x = 0; x < networks.size(); ++x) {
        if (border.route[x] != kNone) continue;
        std::int64_t best = kNone;
        for (const auto& [other, cost] : announced_[x]) {
            const Border& from = *borders_[static_cast<std::size_t>(other)];
            if (from.router == border.router) continue;
            const std::int64_t to =
                border.from.cost[static_cast<std::size_t>(node_in(from.router, backbone_))];
            if (to != kNone && (best == kNone || to + cost < best)) best = to + cost;
        }
        if (best == kNone) continue;
        border.route[x] = best;
        if (silent_(border.router, networks[x].key)) continue;
        for (std::size_t into = 0; into < border.nodes.size(); ++into)
            if (graph_.area_of_node(border.nodes[into]) != backbone_ &&
                ospf_area_rule(graph_.node_area(border.nodes[into]), origin, false))
                border.into[into][x] = true;
    }
    return border;
}

std::optional<Learned> OspfSummaries::inter(const FromRouter& from, int router, int network) {
    prepare();
    const auto x = static_cast<std::size_t>(network);
    // A border router takes other areas' networks from the backbone only.
    std::vector<int> nodes = graph_.nodes_of(router);
    if (graph_.area_border(router)) nodes = {node_in(router, backbone_)};
    std::int64_t best = kNone;
    Ways ways;
    const auto offer = [&](int border_router, int there, std::int64_t announced) {
        const std::int64_t to = from.cost[static_cast<std::size_t>(there)];
        if (border_router == router || to == kNone) return;
        const std::int64_t cost = to + announced;
        if (best != kNone && cost > best) return;
        if (best == kNone || cost < best) ways = Ways();
        best = cost;
        ways.add(from.ways[static_cast<std::size_t>(there)]);
    };
    for (int node : nodes) {
        const int area = graph_.area_of_node(node);
        if (area == backbone_) {
            for (const auto& [index, cost] : announced_[x]) {
                const int border_router = borders_[static_cast<std::size_t>(index)]->router;
                offer(border_router, node_in(border_router, area), cost);
            }
            continue;
        }
        for (int index : in_area_[static_cast<std::size_t>(area)]) {
            Border& border = settled(index);
            const int there = node_in(border.router, area);
            if (border.into[border.place(there)][x]) offer(border.router, there, border.route[x]);
        }
    }
    if (best == kNone || ways.empty()) return std::nullopt;
    return Learned{best, true, ways.list()};
}

std::vector<int> OspfSummaries::advertisers(int area, int network) {
    prepare();
    const auto x = static_cast<std::size_t>(network);
    std::vector<int> routers;
    if (area == backbone_) {
        for (const auto& [index, cost] : announced_[x])
            routers.push_back(borders_[static_cast<std::size_t>(index)]->router);
        return routers;
    }
    for (int index : in_area_[static_cast<std::size_t>(area)]) {
        Border& border = settled(index);
        if (border.into[border.place(node_in(border.router, area))][x])
            routers.push_back(border.router);
    }
    return routers;
}

}  // namespace vexlab::reachability::protocols
