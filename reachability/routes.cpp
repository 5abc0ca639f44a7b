#include "reachability/routes.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <queue>
#include <tuple>
#include <unordered_map>

#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/lan_tables.h"
#include "reachability/link_metrics.h"

namespace vexlab::reachability {

namespace {

struct Protocol {
    RouteSource source;
    const char* letter;
    ProtocolView view;
};
// In the order of their distance, so that the first to give a network wins.
constexpr Protocol kProtocols[] = {
    {RouteSource::Eigrp, "e", ProtocolView::Eigrp},
    {RouteSource::Ospf, "o", ProtocolView::Ospf},
    {RouteSource::Rip, "r", ProtocolView::Route},
};

// A network as the table tells networks apart: its number, then its mask
// (two subnets of different length may share a number).
using NetworkKey = std::pair<std::uint32_t, std::uint32_t>;
std::optional<NetworkKey> network_key(const std::string& address, const std::string& mask) {
    const auto a = parse_ipv4(address);
    const auto m = parse_ipv4(mask);
    if (!a || !m) return std::nullopt;
    return NetworkKey{*a & *m, *m};
}

// An interface that takes part in one protocol: it carries traffic and runs
// the protocol.
struct Member {
    const JoinedView::Row* row = nullptr;  // in the route view
    int router = 0;
    std::uint32_t address = 0;
    std::optional<NetworkKey> network;
    std::string network_text;
    Area area;  // OSPF
    // What a way pays to leave by the interface, or to end at its network.
    std::int64_t cost = 0;  // OSPF
    EigrpLink eigrp;
    // The members of other routers it meets over its link, in the order of
    // the link's ends.
    std::vector<int> neighbours;
};

// The way to a network as the router weighs it: its metric, then the tie
// breakers (the next hop's address, the router's interface in row order).
struct Way {
    std::int64_t metric = 0;
    std::uint32_t next_hop = 0;
    int departure = -1;  // the router's own member
    int first = -1;      // the first neighbour's member
    bool operator<(const Way& other) const {
        return std::tie(metric, next_hop, departure) <
               std::tie(other.metric, other.next_hop, other.departure);
    }
};

// One protocol's neighbours over the whole network, and the cheapest ways
// from a router over them.
class ProtocolGraph {
public:
    ProtocolGraph(const NetworkView& view, const Links& links, const Protocol& protocol,
                  const FoldedMap<int>& routers, std::size_t router_count)
        : protocol_(protocol), of_router_(router_count), virtual_link_(router_count, false) {
        std::unordered_map<const JoinedView::Row*, int> member_of;
        for (const auto& row : view.route.rows()) {
            const InterfaceRow& iface = *row.iface;
            if (!links.carries_traffic(row)) continue;
            const InterfaceRow* enrolled = view.table(protocol.view).by_ip(iface.ip);
            const auto address = parse_ipv4(iface.ip);
            if (!enrolled || enrolled->nw_protocol != protocol.letter || !address) continue;
            Member member;
            member.row = &row;
            member.router = routers.at(row.dev_name());
            member.address = *address;
            member.network = network_key(iface.ip, iface.mask);
            member.network_text = network_text(iface.ip, iface.mask).value_or("");
            if (protocol.source == RouteSource::Ospf)
                if (const auto* ospf = view.ospf.by_ip(iface.ip)) {
                    member.area = ospf->iface->area;
                    if (ospf->device->virtual_link) virtual_link_[member.router] = true;
                }
            const std::string bandwidth = view.bandwidth(row.dev_name(), iface.int_name);
            member.cost =
                ospf_link_kind(iface.int_name,
                               view.encapsulation(row.dev_name(), iface.int_name).value_or(""),
                               bandwidth)
                    .cost;
            member.eigrp = eigrp_link(iface.int_name, bandwidth);
            member_of.emplace(&row, static_cast<int>(members_.size()));
            of_router_[member.router].push_back(static_cast<int>(members_.size()));
            members_.push_back(std::move(member));
        }
        // Neighbours: the far end runs the protocol too, lies in the same
        // subnet (each address under its own mask) and, under OSPF, in the
        // same area.
        for (auto& member : members_) {
            const InterfaceRow& own = *member.row->iface;
            const auto own_network = network_text(own.ip, own.mask);
            for (const auto& end : links.reached_from(member.row->dev_name(), own.int_name)) {
                auto it = end.row ? member_of.find(end.row) : member_of.end();
                if (it == member_of.end()) continue;
                const Member& far = members_[static_cast<std::size_t>(it->second)];
                if (far.router == member.router || !own_network ||
                    network_text(end.ip, end.mask) != own_network)
                    continue;
                if (ospf() && !same_area_number(member.area, far.area)) continue;
                member.neighbours.push_back(it->second);
            }
        }
    }

    // The cheapest way from a router to every network the protocol gives
    // it, with the member whose network it is.
    struct Found {
        Way way;
        int owner = -1;
    };
    std::map<NetworkKey, Found> ways_from(int router) const {
        std::map<NetworkKey, Found> found;
        if (protocol_.source == RouteSource::Eigrp)
            eigrp_ways(router, found);
        else
            shortest_ways(router, found);
        return found;
    }

    const Member& member(int index) const { return members_[static_cast<std::size_t>(index)]; }
    // The members of a router, in row order.
    const std::vector<int>& of_router(int router) const {
        return of_router_[static_cast<std::size_t>(router)];
    }

    // OSPF: the default route a router learns in a stub or totally stubby
    // area from the border routers of that area that touch the backbone,
    // each sending it at cost 1; the way to a border router stays in the
    // area, the cheapest way wins.  A router that touches the backbone
    // itself learns none.
    std::optional<Way> stub_default(int source) const {
        if (!ospf() || touches_backbone(source)) return std::nullopt;
        std::vector<std::optional<Way>> best(members_.size());
        std::vector<bool> settled(members_.size(), false);
        using Entry = std::pair<Way, int>;  // the way, the member entered
        const auto later = [](const Entry& a, const Entry& b) { return b.first < a.first; };
        std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
        const auto reach = [&](int arrival, Way way) {
            if (member(arrival).router == source) return;
            auto& current = best[static_cast<std::size_t>(arrival)];
            if (current && !(way < *current)) return;
            current = way;
            queue.push({way, arrival});
        };
        for (int departure : of_router_[static_cast<std::size_t>(source)]) {
            const Member& own = member(departure);
            if (!stub(own.area)) continue;
            for (int first : own.neighbours)
                reach(first, {own.cost, member(first).address, departure, first});
        }
        std::optional<Way> found;
        while (!queue.empty()) {
            const auto [way, arrival] = queue.top();
            queue.pop();
            const auto state = static_cast<std::size_t>(arrival);
            if (settled[state] || way < *best[state] || *best[state] < way) continue;
            settled[state] = true;
            const Member& entered = member(arrival);
            if (stub(entered.area) && touches_backbone(entered.router)) {
                const Way offered{way.metric + 1, way.next_hop, way.departure, way.first};
                if (!found || offered < *found) found = offered;
            }
            for (int next : of_router_[static_cast<std::size_t>(entered.router)]) {
                const Member& m = member(next);
                if (next == arrival || !same_area_number(entered.area, m.area)) continue;
                for (int far : m.neighbours)
                    reach(far, {way.metric + m.cost, way.next_hop, way.departure, way.first});
            }
        }
        return found;
    }

private:
    bool ospf() const { return protocol_.source == RouteSource::Ospf; }

    // An area other than the backbone that is a stub or totally stubby one.
    static bool stub(const Area& area) {
        return area.set && area.number != "0" && (area.type == "S" || area.type == "T");
    }
    // The router has an OSPF interface in the backbone, area 0.
    bool touches_backbone(int router) const {
        for (int index : of_router_[static_cast<std::size_t>(router)])
            if (member(index).area.set && member(index).area.number == "0") return true;
        return false;
    }

    // A network at a member, reached over a way of the given metric.
    void offer(std::map<NetworkKey, Found>& found, int owner, Way way) const {
        const Member& at = member(owner);
        if (!at.network) return;
        auto [it, added] = found.try_emplace(*at.network, Found{way, owner});
        if (!added && way < it->second.way) it->second = {way, owner};
    }

    // RIP and OSPF add their weights link by link: a search for the least
    // (metric, next hop, interface) over the routers.  Under OSPF a router
    // is entered in the area of the link it is entered by, which decides the
    // interfaces it may go on by, so OSPF searches over the interfaces
    // entered; RIP over the routers.
    void shortest_ways(int source, std::map<NetworkKey, Found>& found) const {
        // What a way pays to leave by a member, and to end at its network.
        const auto leaving = [&](const Member& m) -> std::int64_t { return ospf() ? m.cost : 1; };
        const auto ending = [&](const Member& m) -> std::int64_t { return ospf() ? m.cost : 0; };
        const auto state_of = [&](int arrival) {
            return ospf() ? arrival : member(arrival).router;
        };
        const std::size_t states = ospf() ? members_.size() : of_router_.size();
        std::vector<std::optional<Way>> best(states);
        std::vector<int> arrival_of(states, -1);
        std::vector<bool> settled(states, false);
        using Entry = std::pair<Way, int>;  // the way, the member entered
        const auto later = [](const Entry& a, const Entry& b) { return b.first < a.first; };
        std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
        const auto reach = [&](int arrival, Way way) {
            if (member(arrival).router == source) return;
            const int state = state_of(arrival);
            auto& current = best[static_cast<std::size_t>(state)];
            if (current && !(way < *current)) return;
            current = way;
            arrival_of[static_cast<std::size_t>(state)] = arrival;
            queue.push({way, arrival});
        };
        for (int departure : of_router_[static_cast<std::size_t>(source)]) {
            const Member& own = member(departure);
            for (int first : own.neighbours)
                reach(first, {leaving(own), member(first).address, departure, first});
        }
        while (!queue.empty()) {
            const auto [way, arrival] = queue.top();
            queue.pop();
            const auto state = static_cast<std::size_t>(state_of(arrival));
            if (settled[state] || arrival_of[state] != arrival || way < *best[state] ||
                *best[state] < way)
                continue;
            settled[state] = true;
            const Member& entered = member(arrival);
            for (int next : of_router_[static_cast<std::size_t>(entered.router)]) {
                const Member& m = member(next);
                if (next != arrival && ospf() &&
                    !ospf_area_rule(entered.area, m.area,
                                    virtual_link_[static_cast<std::size_t>(entered.router)]))
                    continue;
                offer(found, next,
                      {way.metric + ending(m), way.next_hop, way.departure, way.first});
                if (next == arrival) continue;
                for (int far : m.neighbours)
                    reach(far, {way.metric + leaving(m), way.next_hop, way.departure, way.first});
            }
        }
    }

    // EIGRP's composite metric does not add up link by link (the lowest
    // bandwidth of the whole way counts), so the search keeps at every
    // router each way no other beats on bandwidth, delay and tie breakers
    // at once.
    struct Label {
        std::int64_t bandwidth = 0, delay = 0;
        std::uint32_t next_hop = 0;
        int departure = -1, first = -1;
        bool live = true;
        Way way_to(const Member& end) const {
            return {eigrp_metric(std::min(bandwidth, end.eigrp.bandwidth), delay + end.eigrp.delay),
                    next_hop, departure, first};
        }
        bool beats(const Label& other) const {
            return bandwidth >= other.bandwidth && delay <= other.delay &&
                   std::tie(next_hop, departure) <= std::tie(other.next_hop, other.departure);
        }
    };
    void eigrp_ways(int source, std::map<NetworkKey, Found>& found) const {
        std::vector<std::vector<Label>> labels(of_router_.size());
        using Entry = std::tuple<std::int64_t, std::uint32_t, int, int, std::size_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        const auto reach = [&](int router, const Label& label) {
            if (router == source) return;
            auto& kept = labels[static_cast<std::size_t>(router)];
            for (const auto& other : kept)
                if (other.live && other.beats(label)) return;
            for (auto& other : kept)
                if (other.live && label.beats(other)) other.live = false;
            kept.push_back(label);
            queue.push({eigrp_metric(label.bandwidth, label.delay), label.next_hop, label.departure,
                        router, kept.size() - 1});
        };
        const auto onward = [](const Label& from, const Member& by) {
            Label next = from;
            next.bandwidth = from.bandwidth == 0 ? by.eigrp.bandwidth
                                                 : std::min(from.bandwidth, by.eigrp.bandwidth);
            next.delay = from.delay + by.eigrp.delay;
            next.live = true;
            return next;
        };
        for (int departure : of_router_[static_cast<std::size_t>(source)]) {
            const Member& own = member(departure);
            for (int first : own.neighbours) {
                Label start;
                start.next_hop = member(first).address;
                start.departure = departure;
                start.first = first;
                reach(member(first).router, onward(start, own));
            }
        }
        while (!queue.empty()) {
            const auto [metric, next_hop, departure, router, index] = queue.top();
            queue.pop();
            const Label label = labels[static_cast<std::size_t>(router)][index];
            if (!label.live) continue;
            for (int next : of_router_[static_cast<std::size_t>(router)]) {
                const Member& m = member(next);
                offer(found, next, label.way_to(m));
                for (int far : m.neighbours) reach(member(far).router, onward(label, m));
            }
        }
    }

    const Protocol& protocol_;
    std::vector<Member> members_;
    std::vector<std::vector<int>> of_router_;  // members of each router, in row order
    std::vector<bool> virtual_link_;           // OSPF: the router has a virtual link
};

// The route a protocol gives for the cheapest way it found to a network.
Route route_of(const Protocol& protocol, const ProtocolGraph& graph,
               const ProtocolGraph::Found& found) {
    const Member& owner = graph.member(found.owner);
    return {protocol.source,
            owner.network_text,
            owner.row->iface->mask,
            found.way.metric,
            graph.member(found.way.first).row->iface->ip,
            graph.member(found.way.departure).row->iface->int_name};
}

}  // namespace

struct RoutingTables::Graphs {
    Segments segments;
    Links links;
    FoldedMap<int> routers;
    std::vector<ProtocolGraph> protocols;
};

RoutingTables::RoutingTables(const NetworkView& view)
    : view_(view), graphs_(std::make_unique<Graphs>()) {
    graphs_->segments = Segments::find(view);
    graphs_->links = Links::find(view, graphs_->segments);
    for (const auto& row : view.route.rows())
        graphs_->routers.try_emplace(row.dev_name(), static_cast<int>(graphs_->routers.size()));
    graphs_->protocols.reserve(std::size(kProtocols));
    for (const auto& protocol : kProtocols)
        graphs_->protocols.emplace_back(view, graphs_->links, protocol, graphs_->routers,
                                        graphs_->routers.size());
}

RoutingTables::~RoutingTables() = default;

const Segments& RoutingTables::segments() const {
    return graphs_->segments;
}

const Links& RoutingTables::links() const {
    return graphs_->links;
}

std::vector<Neighbour> RoutingTables::neighbours(RouteSource protocol, std::string_view router,
                                                 std::string_view interface) const {
    std::vector<Neighbour> list;
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return list;
    for (std::size_t p = 0; p < std::size(kProtocols); ++p) {
        if (kProtocols[p].source != protocol) continue;
        const ProtocolGraph& graph = graphs_->protocols[p];
        for (int own : graph.of_router(index->second)) {
            const Member& member = graph.member(own);
            if (!text::iequals(member.row->iface->int_name, interface)) continue;
            for (int far : member.neighbours) {
                const JoinedView::Row& row = *graph.member(far).row;
                list.push_back({row.dev_name(), row.iface->ip});
            }
        }
    }
    return list;
}

std::vector<Route> RoutingTables::learned(const std::string& router) {
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return {};
    // The subnets of the router's own interfaces, whatever their state.
    std::vector<NetworkKey> own;
    for (const auto* row : view_.route.of_device(router))
        if (const auto key = network_key(row->iface->ip, row->iface->mask)) own.push_back(*key);
    const auto within_own = [&](const NetworkKey& key) {
        for (const auto& [number, mask] : own)
            if ((key.first & mask) == number && (key.second & mask) == mask) return true;
        return false;
    };
    std::map<NetworkKey, Route> best;
    for (std::size_t p = 0; p < std::size(kProtocols); ++p) {
        const ProtocolGraph& graph = graphs_->protocols[p];
        for (const auto& [key, found] : graph.ways_from(index->second))
            if (!within_own(key)) best.try_emplace(key, route_of(kProtocols[p], graph, found));
        if (const auto way = graph.stub_default(index->second))
            best.try_emplace(NetworkKey{0, 0},
                             Route{kProtocols[p].source, "0.0.0.0", "0.0.0.0", way->metric,
                                   graph.member(way->first).row->iface->ip,
                                   graph.member(way->departure).row->iface->int_name});
    }
    std::vector<Route> list;
    list.reserve(best.size());
    for (auto& [key, route] : best) list.push_back(std::move(route));
    return list;
}

int administrative_distance(RouteSource source) {
    switch (source) {
        case RouteSource::Connected:
            return 0;
        case RouteSource::Static:
            return 1;
        case RouteSource::Eigrp:
            return 90;
        case RouteSource::Ospf:
            return 110;
        case RouteSource::Rip:
            return 120;
    }
    return 255;
}

int administrative_distance(const Route& route) {
    return route.distance >= 0 ? route.distance : administrative_distance(route.source);
}

bool gives_connected_route(const NetworkView& view, const std::string& device,
                           const InterfaceRow& iface) {
    // Whether the interface carries traffic comes from the one rule every
    // listing prints and ping answers by: the cable, both ends' shutdowns
    // and the link layer.
    return is_address(iface.ip) && network_text(iface.ip, iface.mask) &&
           view.states.carries_traffic(device, iface.int_name);
}

std::vector<Route> connected_routes(const NetworkView& view, const std::string& router) {
    std::vector<Route> routes;
    for (const auto* row : view.route.of_device(router))
        if (gives_connected_route(view, row->dev_name(), *row->iface))
            routes.push_back({RouteSource::Connected,
                              *network_text(row->iface->ip, row->iface->mask),
                              row->iface->mask,
                              0,
                              {},
                              row->iface->int_name});
    return routes;
}

namespace {

// The mask as a number and the number of its leading one bits; nothing for
// text that is no mask.
std::optional<std::pair<std::uint32_t, int>> mask_bits(const std::string& mask) {
    const auto number = parse_ipv4(mask);
    if (!number) return std::nullopt;
    return std::pair{*number, mask_length(*number)};
}

// A configured static route as the table weighs it: the route it would be,
// and whether it is in the table for now.
struct StaticCandidate {
    Route route;
    bool installed = false;
};

bool same_network(const Route& a, const Route& b) {
    return a.network == b.network && a.mask == b.mask;
}

// The static routes the table lists among the installed ones: of the routes
// to one network, those of the lowest distance, and only where no connected
// route and no learned one of a lower distance has the network.
std::vector<const StaticCandidate*> listed_statics(const std::vector<StaticCandidate>& candidates,
                                                   const std::vector<Route>& connected,
                                                   const std::vector<Route>& learned) {
    std::vector<const StaticCandidate*> listed;
    for (const auto& candidate : candidates) {
        if (!candidate.installed) continue;
        const Route& route = candidate.route;
        const int distance = administrative_distance(route);
        const auto beats = [&](const Route& other) {
            return same_network(other, route) && administrative_distance(other) < distance;
        };
        if (std::any_of(connected.begin(), connected.end(),
                        [&](const Route& c) { return same_network(c, route); }) ||
            std::any_of(learned.begin(), learned.end(), beats))
            continue;
        const bool lower_static = std::any_of(
            candidates.begin(), candidates.end(),
            [&](const StaticCandidate& other) { return other.installed && beats(other.route); });
        if (!lower_static) listed.push_back(&candidate);
    }
    return listed;
}

// The table as it stands with the installed static routes: connected, then
// the listed static routes, then the learned routes no static route keeps
// out.  `owner` gives for each static route in it its candidate.
std::vector<Route> table_with(const std::vector<StaticCandidate>& candidates,
                              const std::vector<Route>& connected,
                              const std::vector<Route>& learned,
                              std::vector<const StaticCandidate*>* owner = nullptr) {
    std::vector<Route> table = connected;
    if (owner) owner->assign(table.size(), nullptr);
    const auto statics = listed_statics(candidates, connected, learned);
    for (const auto* candidate : statics) {
        table.push_back(candidate->route);
        if (owner) owner->push_back(candidate);
    }
    for (const auto& route : learned) {
        const bool kept_out = std::any_of(statics.begin(), statics.end(), [&](const auto* s) {
            return same_network(s->route, route);
        });
        if (!kept_out) table.push_back(route);
    }
    return table;
}

// The interface a static route's next hop is reached by, as a router
// resolves it: the route the table sends the next hop by, and where that is
// a static route, the route its own next hop is sent by, and so on, never
// through a static route twice (which would be a loop).  Nothing when no
// route leads there.
std::optional<std::string> resolve_next_hop(const std::vector<StaticCandidate>& candidates,
                                            const std::vector<Route>& connected,
                                            const std::vector<Route>& learned,
                                            const StaticCandidate& start) {
    std::vector<const StaticCandidate*> owner;
    const std::vector<Route> table = table_with(candidates, connected, learned, &owner);
    const auto compiled = compile_routes(table);
    std::vector<const StaticCandidate*> crossed = {&start};
    std::string next_hop = start.route.next_hop;
    while (true) {
        const auto address = parse_ipv4(next_hop);
        if (!address) return std::nullopt;
        const Route* route = route_for(compiled, *address);
        if (!route) return std::nullopt;
        if (route->source != RouteSource::Static) return route->interface;
        const StaticCandidate* through = owner[static_cast<std::size_t>(route - table.data())];
        if (std::find(crossed.begin(), crossed.end(), through) != crossed.end())
            return std::nullopt;
        crossed.push_back(through);
        next_hop = route->next_hop;
    }
}

}  // namespace

std::vector<Route> static_routes_of(const std::vector<StaticRoute>& configured,
                                    const std::vector<Route>& connected,
                                    const std::vector<Route>& learned) {
    std::vector<StaticCandidate> candidates;
    for (const auto& route : configured) {
        const auto network = network_text(route.network, route.mask);
        if (!network || !parse_ipv4(route.next_hop)) continue;
        Route candidate{RouteSource::Static, *network, route.mask, 0, route.next_hop, {}};
        candidate.distance = route.distance;
        candidates.push_back({std::move(candidate), false});
    }
    // A route enters the table once its next hop resolves through what the
    // table holds; entering, it may carry the next hop of another.  Then a
    // route whose next hop no longer resolves (a route that came later took
    // its way, or made it a loop) leaves, until every route left resolves.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& candidate : candidates) {
            if (candidate.installed) continue;
            if (const auto exit = resolve_next_hop(candidates, connected, learned, candidate)) {
                candidate.route.interface = *exit;
                candidate.installed = grew = true;
            }
        }
    }
    for (bool shrank = true; shrank;) {
        shrank = false;
        for (auto& candidate : candidates) {
            if (!candidate.installed) continue;
            // Resolved with the route itself in the table: a next hop that
            // only the route itself leads to is a loop.
            const auto exit = resolve_next_hop(candidates, connected, learned, candidate);
            if (exit) {
                candidate.route.interface = *exit;
            } else {
                candidate.installed = false;
                shrank = true;
            }
        }
    }
    std::vector<Route> routes;
    for (const auto* candidate : listed_statics(candidates, connected, learned))
        routes.push_back(candidate->route);
    return routes;
}

const std::vector<Route>& RoutingTables::table(const std::string& router) {
    if (auto it = tables_.find(router); it != tables_.end()) return it->second;
    std::vector<Route> table = connected_routes(view_, router);
    std::vector<Route> others = learned(router);
    const auto listed = [&](const std::string& network, const std::string& mask) {
        for (const auto& route : table)
            if (route.network == network && route.mask == mask) return true;
        return false;
    };
    for (auto& route : static_routes_of(view_.static_routes(router), table, others))
        table.push_back(std::move(route));
    for (auto& route : others)
        if (!listed(route.network, route.mask)) table.push_back(std::move(route));
    return tables_.emplace(router, std::move(table)).first->second;
}

std::vector<Route> routing_table(const NetworkView& view, const std::string& router) {
    RoutingTables tables(view);
    return tables.table(router);
}

bool is_default_route(const Route& route) {
    const auto network = parse_ipv4(route.network);
    const auto mask = parse_ipv4(route.mask);
    return route.source != RouteSource::Connected && network && mask && *network == 0 && *mask == 0;
}

std::vector<CompiledRoute> compile_routes(const std::vector<Route>& table) {
    std::vector<CompiledRoute> routes;
    for (const auto& route : table) {
        const auto network = parse_ipv4(route.network);
        const auto mask = mask_bits(route.mask);
        if (network && mask)
            routes.push_back({*network & mask->first, mask->first, mask->second, &route});
    }
    return routes;
}

const Route* route_for(const std::vector<CompiledRoute>& routes, std::uint32_t address) {
    const Route* best = nullptr;
    int best_length = -1;
    for (const auto& route : routes)
        if (route.length > best_length && (address & route.mask) == route.network) {
            best = route.route;
            best_length = route.length;
        }
    return best;
}

const Route* route_for(const std::vector<Route>& table, const std::string& address) {
    const auto number = parse_ipv4(address);
    return number ? route_for(compile_routes(table), *number) : nullptr;
}

}  // namespace vexlab::reachability
