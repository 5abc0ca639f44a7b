// The Summary Net Link States of an OSPF network of several areas, border
// router by border router (protocol_graph.h).  Each border router's routes
// inside its areas come from one search out of it; its routes to other
// areas' networks from the backbone, from the summaries the other border
// routers announce there; a router of an area reaches a network of another
// through the summaries announced into its area, at its cost to the border
// router plus the summary's (ospf.cpp tells the rules for one network).

#include "reachability/hop_rules.h"
#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

struct OspfSummaries::Border {
    int router = 0;
    std::vector<int> nodes;           // the router's nodes, one per area
    FromRouter from;                  // the costs out of it
    std::vector<std::int64_t> route;  // per network: the cost of its own route; kNone
    // Per node (as in `nodes`), per network: whether it announces the
    // network into that node's area.
    std::vector<std::vector<bool>> into;
    bool across = false;  // its routes from the backbone are worked out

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

void OspfSummaries::prepare() {
    if (prepared_) return;
    prepared_ = true;
    in_area_.assign(graph_.area_count(), {});
    for (std::size_t r = 0; r < graph_.router_count(); ++r) {
        const int router = static_cast<int>(r);
        if (!graph_.may_announce(router)) continue;
        auto border = std::make_unique<Border>();
        border->router = router;
        border->nodes = graph_.nodes_of(router);
        for (int node : border->nodes)
            in_area_[static_cast<std::size_t>(graph_.member(graph_.of_node(node).front()).area_id)]
                .push_back(static_cast<int>(borders_.size()));
        borders_.push_back(std::move(border));
    }
    for (auto& border : borders_) settle_inside(*border);
}

OspfSummaries::Border& OspfSummaries::border(int index) {
    return *borders_[static_cast<std::size_t>(index)];
}

// Its routes inside its areas, each announced from the area it lies in
// into the other areas the area rule joins to it.
void OspfSummaries::settle_inside(Border& border) {
    const auto& networks = graph_.networks();
    border.from = search_from(graph_, border.router, Weight::Cost, false);
    border.route.assign(networks.size(), kNone);
    border.into.assign(border.nodes.size(), std::vector<bool>(networks.size(), false));
    std::vector<std::int64_t> inside(border.nodes.size());
    for (std::size_t x = 0; x < networks.size(); ++x) {
        std::fill(inside.begin(), inside.end(), kNone);
        bool owner = false;
        for (int index : networks[x].owners) {
            const Member& at = graph_.member(index);
            owner = owner || at.router == border.router;
            const std::int64_t to = border.from.cost[static_cast<std::size_t>(at.node)];
            if (to == kNone) continue;
            std::int64_t& kept = inside[border.place(node_in(border.router, at.area_id))];
            if (kept == kNone || to + at.cost < kept) kept = to + at.cost;
        }
        for (const std::int64_t cost : inside)
            if (cost != kNone && (border.route[x] == kNone || cost < border.route[x]))
                border.route[x] = cost;
        if (border.route[x] == kNone) continue;
        if (!owner && silent_(border.router, networks[x].key)) continue;
        for (std::size_t from = 0; from < inside.size(); ++from) {
            if (inside[from] == kNone) continue;
            const Member& origin = graph_.member(graph_.of_node(border.nodes[from]).front());
            for (int own : graph_.of_router(border.router)) {
                const Member& into = graph_.member(own);
                if (into.area_id != origin.area_id && ospf_area_rule(into.area, origin.area, false))
                    border.into[border.place(into.node)][x] = true;
            }
        }
    }
}

// Its routes to the networks it reaches inside none of its areas: the
// backbone's, through the other border routers' summaries there, announced
// on into its other areas.
void OspfSummaries::settle_across(Border& border) {
    if (border.across) return;
    border.across = true;
    const int own_node = node_in(border.router, backbone_);
    if (backbone_ < 0 || own_node < 0) return;
    const Member& origin = graph_.member(graph_.of_node(own_node).front());
    const auto& networks = graph_.networks();
    for (std::size_t x = 0; x < networks.size(); ++x) {
        if (border.route[x] != kNone) continue;
        std::int64_t best = kNone;
        for (int other : in_area_[static_cast<std::size_t>(backbone_)]) {
            const Border& from = *borders_[static_cast<std::size_t>(other)];
            const int there = node_in(from.router, backbone_);
            if (from.router == border.router || !from.into[from.place(there)][x]) continue;
            const std::int64_t to = border.from.cost[static_cast<std::size_t>(there)];
            if (to != kNone && (best == kNone || to + from.route[x] < best))
                best = to + from.route[x];
        }
        if (best == kNone) continue;
        border.route[x] = best;
        if (silent_(border.router, networks[x].key)) continue;
        for (int own : graph_.of_router(border.router)) {
            const Member& into = graph_.member(own);
            if (into.area_id != backbone_ && ospf_area_rule(into.area, origin.area, false))
                border.into[border.place(into.node)][x] = true;
        }
    }
}

std::optional<Learned> OspfSummaries::inter(const FromRouter& from, int router, int network) {
    prepare();
    const auto x = static_cast<std::size_t>(network);
    // A border router takes other areas' networks from the backbone only.
    std::vector<int> nodes = graph_.nodes_of(router);
    if (graph_.area_border(router)) nodes = {node_in(router, backbone_)};
    std::int64_t best = kNone;
    Ways ways;
    for (int node : nodes) {
        const int area = graph_.member(graph_.of_node(node).front()).area_id;
        for (int index : in_area_[static_cast<std::size_t>(area)]) {
            Border& border = this->border(index);
            if (area != backbone_) settle_across(border);
            const int there = node_in(border.router, area);
            const std::int64_t to = from.cost[static_cast<std::size_t>(there)];
            if (border.router == router || !border.into[border.place(there)][x] || to == kNone)
                continue;
            const std::int64_t cost = to + border.route[x];
            if (best != kNone && cost > best) continue;
            if (best == kNone || cost < best) ways = Ways();
            best = cost;
            ways.add(from.ways[static_cast<std::size_t>(there)]);
        }
    }
    if (best == kNone || ways.empty()) return std::nullopt;
    return Learned{best, true, ways.list()};
}

bool OspfSummaries::heard(const FromRouter& from, int node, int network) {
    prepare();
    const auto x = static_cast<std::size_t>(network);
    const int area = graph_.member(graph_.of_node(node).front()).area_id;
    for (int index : graph_.networks()[x].owners) {
        const Member& at = graph_.member(index);
        if (at.area_id == area && from.cost[static_cast<std::size_t>(at.node)] != kNone)
            return true;
    }
    for (int index : in_area_[static_cast<std::size_t>(area)]) {
        Border& border = this->border(index);
        if (area != backbone_) settle_across(border);
        const int there = node_in(border.router, area);
        if (border.into[border.place(there)][x] &&
            from.cost[static_cast<std::size_t>(there)] != kNone)
            return true;
    }
    return false;
}

std::vector<int> OspfSummaries::advertisers(int area, int network) {
    prepare();
    std::vector<int> routers;
    for (int index : in_area_[static_cast<std::size_t>(area)]) {
        Border& border = this->border(index);
        if (area != backbone_) settle_across(border);
        if (border.into[border.place(node_in(border.router, area))]
                       [static_cast<std::size_t>(network)])
            routers.push_back(border.router);
    }
    return routers;
}

}  // namespace vexlab::reachability::protocols
