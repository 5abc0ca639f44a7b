#include "reachability/routes.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/protocol_graph.h"

namespace vexlab::reachability {

namespace {

using protocols::Member;
using protocols::network_key;
using protocols::NetworkKey;
using protocols::ProtocolGraph;

struct Protocol {
    RouteSource source;
    const char* letter;
    ProtocolView view;
};
// In the order of their distance.
constexpr Protocol kProtocols[] = {
    {RouteSource::Eigrp, "e", ProtocolView::Eigrp},
    {RouteSource::Ospf, "o", ProtocolView::Ospf},
    {RouteSource::Rip, "r", ProtocolView::Route},
};

// The routes a protocol's answer gives a router: one per way, the ways of
// equal metric one after another.
void add_routes(const ProtocolGraph& graph, const protocols::Learned& learned,
                const std::string& network, const std::string& mask, std::vector<Route>& routes) {
    for (const auto& way : learned.ways) {
        Route route{graph.source(),
                    network,
                    mask,
                    learned.metric,
                    graph.member(way.first).row->iface->ip,
                    graph.member(way.departure).row->iface->int_name};
        route.inter_area = learned.inter_area;
        routes.push_back(std::move(route));
    }
}

}  // namespace

struct RoutingTables::Graphs {
    Segments segments;
    Links links;
    FoldedMap<int> routers;
    std::vector<ProtocolGraph> protocols;
    // Every network some protocol gives, by mask, then by number, for a
    // lookup by address.
    std::map<std::uint32_t, std::set<std::uint32_t>, std::greater<>> by_mask;
    // Each protocol's answers for the networks looked up so far, kept for
    // every router a probe crosses.
    std::map<std::pair<std::size_t, NetworkKey>, std::unique_ptr<protocols::Solution>> solved;
    // The routes a router sends a network by, as route_for finds them.
    std::map<std::pair<int, NetworkKey>, std::vector<Route>> looked_up;
    // Each router's connected, static and learned routes, once worked out.
    FoldedMap<std::vector<Route>> connected, statics, learned;
};

RoutingTables::RoutingTables(const NetworkView& view)
    : view_(view), graphs_(std::make_unique<Graphs>()) {
    graphs_->segments = Segments::find(view);
    graphs_->links = Links::find(view, graphs_->segments);
    for (const auto& row : view.route.rows())
        graphs_->routers.try_emplace(row.dev_name(), static_cast<int>(graphs_->routers.size()));
    graphs_->protocols.reserve(std::size(kProtocols));
    std::set<NetworkKey> keys;
    for (const auto& protocol : kProtocols) {
        graphs_->protocols.emplace_back(view, graphs_->links, protocol.source, protocol.letter,
                                        protocol.view, graphs_->routers, graphs_->routers.size());
        for (const auto& [key, owners] : graphs_->protocols.back().owners()) keys.insert(key);
    }
    for (const auto& key : keys) graphs_->by_mask[key.second].insert(key.first);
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
    for (const auto& graph : graphs_->protocols) {
        if (graph.source() != protocol) continue;
        for (int own : graph.of_router(index->second)) {
            const auto& member = graph.member(own);
            if (!text::iequals(member.row->iface->int_name, interface)) continue;
            for (int far : member.neighbours) {
                const JoinedView::Row& row = *graph.member(far).row;
                list.push_back({row.dev_name(), row.iface->ip});
            }
        }
    }
    return list;
}

std::vector<Route> RoutingTables::learned_of(int router, const NetworkKey& key,
                                             const RouterSolutions* near) {
    std::vector<Route> routes;
    if (key == NetworkKey{0, 0}) {
        // The default route an OSPF border router sends into a stub area.
        for (const auto& graph : graphs_->protocols)
            if (const auto found = graph.stub_default(router)) {
                routes.push_back({graph.source(), "0.0.0.0", "0.0.0.0", found->metric,
                                  graph.member(found->way.first).row->iface->ip,
                                  graph.member(found->way.departure).row->iface->int_name});
                routes.back().inter_area = true;
                break;
            }
        return routes;
    }
    for (std::size_t p = 0; p < graphs_->protocols.size(); ++p) {
        const ProtocolGraph& graph = graphs_->protocols[p];
        const auto owners = graph.owners().find(key);
        if (owners == graph.owners().end() || graph.own_subnet(router, key)) continue;
        const std::optional<protocols::Learned> learned =
            near && (*near)[p] ? (*near)[p]->at(key) : solution(p, key).at(router);
        if (learned) {
            const Member& owner = graph.member(owners->second.front());
            add_routes(graph, *learned, owner.network_text, owner.row->iface->mask, routes);
            // The protocols come in the order of their distance.
            break;
        }
    }
    return routes;
}

const protocols::Solution& RoutingTables::solution(std::size_t protocol, const NetworkKey& key) {
    auto it = graphs_->solved.find({protocol, key});
    if (it == graphs_->solved.end())
        it = graphs_->solved
                 .emplace(std::pair{protocol, key}, graphs_->protocols[protocol].solve(key))
                 .first;
    return *it->second;
}

std::vector<RoutingTables::OspfSummary> RoutingTables::ospf_summaries(const std::string& router,
                                                                      const std::string& area) {
    std::vector<OspfSummary> list;
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return list;
    for (std::size_t p = 0; p < graphs_->protocols.size(); ++p) {
        const ProtocolGraph& graph = graphs_->protocols[p];
        if (graph.source() != RouteSource::Ospf) continue;
        std::vector<int> own;  // the router's members in the area
        for (int m : graph.of_router(index->second))
            if (graph.member(m).area.set && graph.member(m).area.number == area) own.push_back(m);
        if (own.empty()) continue;
        const int area_id = graph.member(own.front()).area_id;
        for (const auto& [key, owners] : graph.owners()) {
            const protocols::Solution& solved = solution(p, key);
            bool heard = false;
            for (int m : own) heard = heard || solved.heard(m);
            if (!heard) continue;
            std::vector<std::string> advertisers;
            for (const auto& [border, into] : solved.summaries())
                if (into == area_id)
                    advertisers.push_back(
                        graph.member(graph.of_router(border).front()).row->dev_name());
            std::sort(advertisers.begin(), advertisers.end());
            for (auto& advertiser : advertisers)
                list.push_back({graph.member(owners.front()).network_text, std::move(advertiser)});
        }
    }
    return list;
}

const std::vector<Route>& RoutingTables::learned(const std::string& router) {
    if (auto it = graphs_->learned.find(router); it != graphs_->learned.end()) return it->second;
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return graphs_->learned[router];
    std::vector<Route> list;
    std::set<NetworkKey> keys;
    for (const auto& [mask, numbers] : graphs_->by_mask)
        for (const auto number : numbers) keys.insert(NetworkKey{number, mask});
    keys.insert(NetworkKey{0, 0});
    // Where a protocol can answer for the router's every network at once,
    // it does.
    RouterSolutions near;
    for (const auto& graph : graphs_->protocols)
        near.push_back(protocols::solve_ospf_from(graph, index->second));
    for (const auto& key : keys)
        for (auto& route : learned_of(index->second, key, &near)) list.push_back(std::move(route));
    return graphs_->learned.emplace(router, std::move(list)).first->second;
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

namespace {

// Whether an interface of a device gives a connected route: it has an
// address, its line protocol is up (interface_state.h), and its link layer
// carries packets.
bool gives_connected_route(const NetworkView& view, const std::string& device,
                           const InterfaceRow& iface) {
    // Whether the interface carries traffic comes from the one rule every
    // listing prints and ping answers by: the cable, both ends' shutdowns
    // and the link layer.
    return is_address(iface.ip) && network_text(iface.ip, iface.mask) &&
           view.states.carries_traffic(device, iface.int_name);
}

// The router's connected networks, in the order of its interface rows (two
// interfaces in one subnet give two routes).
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
// through a static route twice nor through a route to the network being
// resolved (either would be a loop).  Nothing when no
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
        // A route is never resolved through a route to its own network (the
        // route itself, or another static route to it by another next hop).
        if (!route || same_network(*route, start.route)) return std::nullopt;
        if (route->source != RouteSource::Static) return route->interface;
        const StaticCandidate* through = owner[static_cast<std::size_t>(route - table.data())];
        if (std::find(crossed.begin(), crossed.end(), through) != crossed.end())
            return std::nullopt;
        crossed.push_back(through);
        next_hop = route->next_hop;
    }
}

// The static routes a router's table lists, in the order configured, given
// its connected routes and the routes it learns.  A route's next hop is
// resolved as a router resolves it: by the route the table sends the next
// hop by, recursively through other static routes and learned ones, never
// in a loop; the route leaves by the interface the resolution ends at, and
// one whose next hop resolves to nothing is not listed.  A route is listed
// by its distance (the one typed, 1 otherwise): not where a connected route
// has its network or a learned route has it at a lower distance (a floating
// route waits behind it), and of the static routes to one network only
// those of the lowest distance, all of them (each next hop its own way).
std::vector<Route> static_routes_of(const std::vector<StaticRoute>& configured,
                                    const std::vector<Route>& connected,
                                    const std::vector<Route>& learned) {
    std::vector<StaticCandidate> candidates;
    for (const auto& route : configured) {
        const auto network = network_text(route.network, route.mask);
        if (!network || !parse_ipv4(route.next_hop)) continue;
        // One route per network, mask and next hop: the rows may hold the
        // same route twice, which the router keeps once (the first held).
        const auto held = std::find_if(candidates.begin(), candidates.end(), [&](const auto& c) {
            return c.route.network == *network &&
                   parse_ipv4(c.route.mask) == parse_ipv4(route.mask) &&
                   parse_ipv4(c.route.next_hop) == parse_ipv4(route.next_hop);
        });
        if (held != candidates.end()) continue;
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

// Which of a network's routes the table keeps: a connected network keeps
// its connected routes; otherwise the source of lowest distance wins (the
// static route where the distances are equal).
enum class Keep { Static, Learned };
Keep lower_distance(const std::vector<Route>& statics, const std::vector<Route>& learned) {
    if (statics.empty()) return Keep::Learned;
    if (learned.empty()) return Keep::Static;
    return administrative_distance(learned.front()) < administrative_distance(statics.front())
               ? Keep::Learned
               : Keep::Static;
}

}  // namespace

const std::vector<Route>& RoutingTables::connected_of(const std::string& router) {
    auto it = graphs_->connected.find(router);
    if (it == graphs_->connected.end())
        it = graphs_->connected.emplace(router, connected_routes(view_, router)).first;
    return it->second;
}

const std::vector<Route>& RoutingTables::statics_of(const std::string& router) {
    auto it = graphs_->statics.find(router);
    if (it == graphs_->statics.end()) {
        // A next hop may lie beyond a learned route, so a router with static
        // routes has its learned routes worked out to resolve them.
        const auto configured = view_.static_routes(router);
        std::vector<Route> routes;
        if (!configured.empty())
            routes = static_routes_of(configured, connected_of(router), learned(router));
        it = graphs_->statics.emplace(router, std::move(routes)).first;
    }
    return it->second;
}

const std::vector<Route>& RoutingTables::table(const std::string& router) {
    if (auto it = tables_.find(router); it != tables_.end()) return it->second;
    std::vector<Route> table = connected_of(router);
    const auto connected = [&](const Route& route) {
        for (const auto& own : connected_of(router))
            if (same_network(own, route)) return true;
        return false;
    };
    const std::vector<Route>& learned = this->learned(router);
    for (const auto& route : statics_of(router)) {
        if (connected(route)) continue;
        std::vector<Route> of_learned;
        for (const auto& other : learned)
            if (same_network(other, route)) of_learned.push_back(other);
        if (lower_distance({route}, of_learned) == Keep::Static) table.push_back(route);
    }
    for (const auto& route : learned) {
        if (connected(route)) continue;
        std::vector<Route> of_static;
        for (const auto& other : statics_of(router))
            if (same_network(other, route)) of_static.push_back(other);
        if (lower_distance(of_static, {route}) == Keep::Learned) table.push_back(route);
    }
    return tables_.emplace(router, std::move(table)).first->second;
}

const Route* RoutingTables::route_for(const std::string& router, std::uint32_t address) {
    auto index = graphs_->routers.find(router);
    const int number = index == graphs_->routers.end() ? -1 : index->second;
    // The networks that hold the address, longest mask first: the router's
    // own, its static routes' and every network a protocol gives.
    std::map<std::uint32_t, std::set<NetworkKey>, std::greater<>> candidates;
    const auto consider = [&](const Route& route) {
        if (const auto key = network_key(route.network, route.mask))
            if ((address & key->second) == key->first) candidates[key->second].insert(*key);
    };
    for (const auto& route : connected_of(router)) consider(route);
    for (const auto& route : statics_of(router)) consider(route);
    if (number >= 0) {
        for (const auto& [mask, numbers] : graphs_->by_mask)
            if (numbers.count(address & mask))
                candidates[mask].insert(NetworkKey{address & mask, mask});
        candidates[0].insert(NetworkKey{0, 0});
    }
    for (const auto& [mask, keys] : candidates)
        for (const auto& key : keys) {
            // A connected network answers by its first connected route.
            for (const auto& route : connected_of(router))
                if (network_key(route.network, route.mask) == key) return &route;
            auto it = graphs_->looked_up.find({number, key});
            if (it == graphs_->looked_up.end()) {
                std::vector<Route> statics, learned;
                for (const auto& route : statics_of(router))
                    if (network_key(route.network, route.mask) == key) statics.push_back(route);
                if (number >= 0) learned = learned_of(number, key, nullptr);
                it = graphs_->looked_up
                         .emplace(std::pair{number, key},
                                  lower_distance(statics, learned) == Keep::Static
                                      ? std::move(statics)
                                      : std::move(learned))
                         .first;
            }
            if (!it->second.empty()) return &it->second.front();
        }
    return nullptr;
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
