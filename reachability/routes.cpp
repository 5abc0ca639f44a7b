#include "reachability/routes.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/protocol_graph.h"
#include "reachability/router_chains.h"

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

// The network of the connected route a route view row gives: its interface
// has an address, its line protocol is up (interface_state.h) and its link
// layer carries packets; nothing where it gives none.  Whether it carries
// traffic comes from the one rule every listing prints and ping answers by:
// the cable, both ends' shutdowns and the link layer.
std::optional<NetworkKey> connected_network(const NetworkView& view, const JoinedView::Row& row) {
    if (!is_address(row.iface->ip) || !view.carries_traffic(row)) return std::nullopt;
    return network_key(row.iface->ip, row.iface->mask);
}

// A static route of distance 255 is never installed.
constexpr int kUnusedDistance = 255;

// A learned route to a network (number, mask) by one way.
Route learned_route(const ProtocolGraph& graph, const NetworkKey& key, std::int64_t metric,
                    const protocols::Way& way, bool inter_area) {
    Route route;
    route.source = graph.source();
    route.network = key.first;
    route.mask = key.second;
    route.length = mask_length(key.second);
    route.metric = metric;
    route.next_hop = graph.member(way.first).address;
    route.next_hop_text = graph.member(way.first).row->iface->ip;
    route.interface = graph.member(way.departure).row->iface->int_name;
    route.inter_area = inter_area;
    return route;
}

// The routes a protocol's answer gives a router: one per way, the ways of
// equal metric one after another.
void add_routes(const ProtocolGraph& graph, const protocols::Learned& learned,
                const NetworkKey& key, std::vector<Route>& routes) {
    for (const auto& way : learned.ways)
        routes.push_back(learned_route(graph, key, learned.metric, way, learned.inter_area));
}

// Which source a table takes a network from, the one rule of administrative
// distance: a connected network keeps its connected routes; otherwise the
// source of lower distance wins, the static routes where the distances are
// equal.  A static route's distance is the lowest of the installed ones to
// the network; a learned route's, its protocol's.
enum class Chosen { None, Connected, Static, Learned };
Chosen choose(bool connected, std::optional<int> static_distance,
              std::optional<int> learned_distance) {
    if (connected) return Chosen::Connected;
    if (static_distance && (!learned_distance || *static_distance <= *learned_distance))
        return Chosen::Static;
    return learned_distance ? Chosen::Learned : Chosen::None;
}

}  // namespace

// How far the static routes of a group, or the routes a router lists, are
// worked out.
enum class RoutingTables::Stage { Open, Working, Settled };

// A configured static route as the table weighs it.
struct RoutingTables::StaticCandidate {
    Route route;
    NetworkKey key;
    std::uint32_t next_hop = 0;
    bool installed = false;
    // The group it is decided with (group_statics); -1 for a route never
    // installed.
    int group = -1;
};

// The static routes of one router that rest on each other, decided
// together, once every route they rest on outside the group is decided.
struct RoutingTables::StaticGroup {
    int router = 0;
    std::vector<std::size_t> members;  // its routes, in the order configured
    Stage stage = Stage::Open;
};

// What a router knows of its own routes, worked out when first asked for.
struct RoutingTables::Device {
    bool read = false;
    std::vector<Route> connected;                    // in interface order
    std::map<NetworkKey, std::size_t> connected_at;  // each network's first connected route
    std::vector<std::uint32_t> addresses;            // its own addresses
    std::vector<StaticCandidate> statics;            // configured, each route once
    Stage stage = Stage::Open;                       // of listed_statics
    std::vector<Route> listed_statics;               // the static routes the table lists
    // Every mask a network holding an address may have in the table, longest
    // first.
    std::vector<std::uint32_t> masks;
};

// A route a table sends by: a connected, learned or static route (with the
// candidate a static route is).
struct RoutingTables::Found {
    const Route* route = nullptr;
    NetworkKey key{0, 0};
    std::size_t candidate = 0;
};

namespace {

// Hashing of a network, alone or with a number before it (a router's or a
// protocol's).
struct KeyHash {
    std::size_t operator()(const NetworkKey& key) const {
        return std::hash<std::uint64_t>()(std::uint64_t{key.first} << 32 | key.second);
    }
    template <class Number>
    std::size_t operator()(const std::pair<Number, NetworkKey>& at) const {
        return (*this)(at.second) * 31 + static_cast<std::size_t>(at.first);
    }
};
template <class Number, class Value>
using KeyedBy = std::unordered_map<std::pair<Number, NetworkKey>, Value, KeyHash>;
using RoutersOf = std::unordered_map<NetworkKey, std::vector<int>, KeyHash>;

}  // namespace

struct RoutingTables::Graphs {
    Segments segments;
    Links links;
    FoldedMap<int> routers;
    std::vector<std::string> names;  // by router number
    std::vector<ProtocolGraph> protocols;
    // Every network some protocol gives, in order, and their masks, longest
    // first.
    std::vector<NetworkKey> keys;
    std::vector<std::uint32_t> masks;
    // The routers with a connected route to each network, and the routers
    // with a static route configured to it (read when first asked for).
    RoutersOf connected_routers;
    std::optional<RoutersOf> static_routers;
    const RoutersOf& statics_by_network(const NetworkView& view);
    // The chains of routers that meet for some protocol (made when first
    // asked for).
    std::optional<RouterChains> router_chains;
    const RouterChains& chains();
    std::vector<Device> devices;
    // Each protocol's answers for the networks looked up so far, kept for
    // every router a probe crosses; answers worked out while a router's
    // static routes were still being settled are kept apart, for the asker.
    KeyedBy<std::size_t, std::unique_ptr<protocols::Solution>> solved;
    std::vector<std::unique_ptr<protocols::Solution>> provisional;
    // Per router and network: what it learns, and what its table holds.
    KeyedBy<int, std::vector<Route>> learned_at, chosen;
    std::deque<std::vector<Route>> provisional_routes;
    // Each router's learned routes, once worked out.
    FoldedMap<std::vector<Route>> learned;
    // The static routes in groups (group_statics), once grouped.
    bool grouped = false;
    std::vector<StaticGroup> static_groups;
    // The groups of static routes taken as not installed while being
    // settled, since the last answer that could be kept.
    std::vector<int> assumed;
    // OSPF: the routers that may announce summaries (protocols::ProtocolGraph::
    // may_announce), and the summaries of a network of several areas, worked
    // out when first asked for.
    std::vector<bool> announcers;
    std::unique_ptr<protocols::OspfSummaries> summaries;
    // Per router: 1 where it might keep an OSPF network to itself (it has a
    // connected network OSPF does not enrol there, a static route, or
    // interfaces in a protocol of lower distance), 0 where it cannot, -1
    // until asked.
    std::vector<signed char> may_keep;
};

RoutingTables::RoutingTables(const NetworkView& view)
    : view_(view), graphs_(std::make_unique<Graphs>()) {
    Graphs& g = *graphs_;
    g.segments = Segments::find(view);
    g.links = Links::find(view, g.segments);
    // The router of each route view row, by number.
    std::vector<int> router_of_row;
    router_of_row.reserve(view.route.rows().size());
    const DeviceRow* last = nullptr;
    for (const auto& row : view.route.rows()) {
        if (row.device != last) {
            last = row.device;
            const auto [at, added] =
                g.routers.try_emplace(row.dev_name(), static_cast<int>(g.routers.size()));
            if (added) g.names.push_back(row.dev_name());
            router_of_row.push_back(at->second);
        } else {
            router_of_row.push_back(router_of_row.back());
        }
    }
    g.devices.resize(g.names.size());
    g.protocols.reserve(std::size(kProtocols));
    for (const auto& protocol : kProtocols) {
        g.protocols.emplace_back(view, g.links, protocol.source, protocol.letter, protocol.view,
                                 router_of_row, g.routers.size());
        for (const auto& network : g.protocols.back().networks()) g.keys.push_back(network.key);
    }
    std::sort(g.keys.begin(), g.keys.end());
    g.keys.erase(std::unique(g.keys.begin(), g.keys.end()), g.keys.end());
    for (const auto& key : g.keys) g.masks.push_back(key.second);
    std::sort(g.masks.begin(), g.masks.end(), std::greater<>());
    g.masks.erase(std::unique(g.masks.begin(), g.masks.end()), g.masks.end());
    g.announcers.assign(g.names.size(), false);
    g.may_keep.assign(g.names.size(), -1);
    for (const auto& graph : g.protocols)
        for (std::size_t r = 0; r < g.names.size(); ++r)
            if (graph.may_announce(static_cast<int>(r))) g.announcers[r] = true;
    const auto& rows = view.route.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (const auto key = connected_network(view, rows[i])) {
            auto& list = g.connected_routers[*key];
            if (list.empty() || list.back() != router_of_row[i]) list.push_back(router_of_row[i]);
        }
}

const RoutersOf& RoutingTables::Graphs::statics_by_network(const NetworkView& view) {
    if (static_routers) return *static_routers;
    RoutersOf& routers = static_routers.emplace();
    for (std::size_t r = 0; r < names.size(); ++r)
        for (const auto& route : view.static_routes(names[r]))
            if (const auto key = network_key(route.network, route.mask)) {
                auto& list = routers[*key];
                if (list.empty() || list.back() != static_cast<int>(r))
                    list.push_back(static_cast<int>(r));
            }
    return routers;
}

// Every pair of routers that meet for a protocol: a LAN whose members all
// hear each other joins them in a ring, which leaves the same chains as
// joining every two of them and costs as many meetings as members.
const RouterChains& RoutingTables::Graphs::chains() {
    if (router_chains) return *router_chains;
    std::vector<std::pair<int, int>> meetings;
    for (const auto& graph : protocols) {
        for (std::size_t m = 0; m < graph.member_count(); ++m)
            for (const int far : graph.member(static_cast<int>(m)).neighbours)
                meetings.emplace_back(graph.member(static_cast<int>(m)).router,
                                      graph.member(far).router);
        std::vector<int> ring;
        std::vector<std::size_t> in_ring(names.size(), graph.lan_count());
        for (std::size_t lan = 0; lan < graph.lan_count(); ++lan) {
            ring.clear();
            for (const int m : graph.lan(static_cast<int>(lan))) {
                const int router = graph.member(m).router;
                if (std::exchange(in_ring[static_cast<std::size_t>(router)], lan) != lan)
                    ring.push_back(router);
            }
            for (std::size_t k = 0; k < ring.size(); ++k)
                meetings.emplace_back(ring[k], ring[(k + 1) % ring.size()]);
        }
    }
    return router_chains.emplace(names.size(), std::move(meetings));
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
            if (protocol == RouteSource::Ospf) {
                for (const auto& hello : graph.hellos_in_order(own)) {
                    const JoinedView::Row& row = *graph.member(hello.far).row;
                    if (hello.two_way) list.push_back({row.dev_name(), row.iface->ip});
                }
                continue;
            }
            for (int far : graph.neighbours_in_order(own)) {
                const JoinedView::Row& row = *graph.member(far).row;
                list.push_back({row.dev_name(), row.iface->ip});
            }
        }
    }
    return list;
}

std::optional<OspfInterface> RoutingTables::ospf_interface(std::string_view router,
                                                           std::string_view interface) const {
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return std::nullopt;
    for (const auto& graph : graphs_->protocols) {
        if (graph.source() != RouteSource::Ospf) continue;
        for (int own : graph.of_router(index->second)) {
            const Member& m = graph.member(own);
            if (!text::iequals(m.row->iface->int_name, interface)) continue;
            const auto named = [&](int at) -> Neighbour {
                if (at < 0) return {};
                const JoinedView::Row& row = *graph.member(at).row;
                return {row.dev_name(), row.iface->ip};
            };
            const auto role = [&](int at) {
                return at == m.dr    ? OspfRole::Designated
                       : at == m.bdr ? OspfRole::Backup
                                     : OspfRole::Other;
            };
            OspfInterface found{m.dr >= 0, role(own), named(m.dr), named(m.bdr), {}};
            for (const auto& hello : graph.hellos_in_order(own))
                found.neighbours.push_back({named(hello.far),
                                            hello.full      ? OspfState::Full
                                            : hello.two_way ? OspfState::TwoWay
                                                            : OspfState::Init,
                                            role(hello.far)});
            return found;
        }
    }
    return std::nullopt;
}

RoutingTables::OspfDatabase RoutingTables::ospf_database(const std::string& router,
                                                         const std::string& area) {
    OspfDatabase database;
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return database;
    const Graphs& g = *graphs_;
    for (std::size_t p = 0; p < g.protocols.size(); ++p) {
        const ProtocolGraph& graph = g.protocols[p];
        if (graph.source() != RouteSource::Ospf) continue;
        int node = -1;
        for (int own : graph.nodes_of(index->second))
            if (graph.node_area(own).set && graph.node_area(own).number == area) node = own;
        // A router running OSPF in the area by no interface that takes part
        // holds its own link state alone.
        if (node < 0) {
            database.routers.push_back({router, graph.links_of(index->second, area)});
            continue;
        }
        const int held = graph.database_of(node);
        const ProtocolGraph::Database& flooded = graph.database(held);
        const int area_id = graph.area_of_node(node);
        const auto name_of = [&](int r) { return g.names[static_cast<std::size_t>(r)]; };
        // Whether a router's link states reach this database.
        const auto in_database = [&](int r) {
            const int there = graph.node_in(r, area_id);
            return there >= 0 && graph.database_of(there) == held;
        };
        for (int n : flooded.nodes)
            database.routers.push_back(
                {name_of(graph.router_of_node(n)), graph.links_of(graph.router_of_node(n), area)});
        for (const auto& network : flooded.networks) {
            const auto& dr = graph.member(network.designated);
            database.networks.push_back({dr.row->dev_name(), dr.row->iface->ip, network.attached});
        }
        // The default route the border routers of a stub area send into it.
        for (int n : flooded.nodes)
            if (protocols::is_stub_area(graph.node_area(n)) &&
                graph.joins_backbone(graph.router_of_node(n)))
                database.summaries.push_back({0, name_of(graph.router_of_node(n))});
        // Only a router with interfaces in two areas announces summaries.
        if (std::none_of(g.announcers.begin(), g.announcers.end(), [](bool a) { return a; }))
            continue;
        const auto add = [&](const NetworkKey& key, std::vector<int> advertisers) {
            std::vector<std::string> names;
            for (int border : advertisers)
                if (in_database(border)) names.push_back(name_of(border));
            std::sort(names.begin(), names.end());
            for (auto& name : names) database.summaries.push_back({key.first, std::move(name)});
        };
        if (protocols::OspfSummaries* summaries = this->summaries(p)) {
            for (std::size_t x = 0; x < graph.networks().size(); ++x)
                add(graph.networks()[x].key, summaries->advertisers(area_id, static_cast<int>(x)));
            continue;
        }
        for (const auto& network : graph.networks()) {
            std::vector<int> advertisers;
            for (const auto& [border, into] : solution(p, network.key).summaries())
                if (into == area_id) advertisers.push_back(border);
            add(network.key, std::move(advertisers));
        }
    }
    return database;
}

bool RoutingTables::ospf_backbone_by_virtual_link(const std::string& router) const {
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return false;
    for (const auto& graph : graphs_->protocols) {
        if (graph.source() != RouteSource::Ospf || !graph.virtual_link(index->second)) continue;
        const auto& members = graph.of_router(index->second);
        if (std::none_of(members.begin(), members.end(),
                         [&](int m) { return protocols::is_backbone(graph.member(m).area); }))
            return true;
    }
    return false;
}

std::vector<Route> RoutingTables::learned_of(int router, const NetworkKey& key,
                                             const RouterSolutions* near) {
    std::vector<Route> routes;
    if (key == NetworkKey{0, 0}) {
        // The default route an OSPF border router sends into a stub area.
        for (const auto& graph : graphs_->protocols)
            if (const auto found = graph.stub_default(router)) {
                add_routes(graph, *found, key, routes);
                break;
            }
        return routes;
    }
    for (std::size_t p = 0; p < graphs_->protocols.size(); ++p) {
        const ProtocolGraph& graph = graphs_->protocols[p];
        const auto* network = graph.network(key);
        // A router learns nothing by a protocol it does not run, and never
        // learns a network of its own by the protocol that enrols it.
        if (!network || graph.of_router(router).empty() ||
            std::any_of(network->owners.begin(), network->owners.end(),
                        [&](int owner) { return graph.member(owner).router == router; }))
            continue;
        const auto* from = near ? (*near)[p].get() : nullptr;
        const std::optional<protocols::Learned> learned =
            from && from->answers(key) ? from->at(key) : solution(p, key).at(router);
        if (learned) {
            add_routes(graph, *learned, key, routes);
            // The protocols come in the order of their distance.
            break;
        }
    }
    return routes;
}

const std::vector<Route>& RoutingTables::learned_at(int router, const NetworkKey& key) {
    Graphs& g = *graphs_;
    if (auto it = g.learned_at.find({router, key}); it != g.learned_at.end()) return it->second;
    const std::size_t mark = g.assumed.size();
    std::vector<Route> routes = learned_of(router, key, nullptr);
    // What the router learns never rests on whether it offers the network
    // on itself, so assumptions about its own static routes do not matter.
    const bool own_only = std::all_of(
        g.assumed.begin() + static_cast<std::ptrdiff_t>(mark), g.assumed.end(), [&](int group) {
            return g.static_groups[static_cast<std::size_t>(group)].router == router;
        });
    if (!own_only) return g.provisional_routes.emplace_back(std::move(routes));
    g.assumed.resize(mark);
    return g.learned_at.emplace(std::pair{router, key}, std::move(routes)).first->second;
}

protocols::Solution& RoutingTables::solution(std::size_t protocol, const NetworkKey& key) {
    Graphs& g = *graphs_;
    if (auto it = g.solved.find({protocol, key}); it != g.solved.end()) return *it->second;
    const std::size_t mark = g.assumed.size();
    const protocols::Silent silent = silent_for(protocol, key);
    auto solved = g.protocols[protocol].solve(key, silent);
    if (g.assumed.size() > mark) {
        g.provisional.push_back(std::move(solved));
        return *g.provisional.back();
    }
    return *g.solved.emplace(std::pair{protocol, key}, std::move(solved)).first->second;
}

protocols::Silent RoutingTables::silent_for(std::size_t protocol, const NetworkKey& key) {
    Graphs& g = *graphs_;
    const ProtocolGraph& graph = g.protocols[protocol];
    const int distance = administrative_distance(graph.source());
    protocols::Silent silent;
    // Under OSPF silence keeps a border router from announcing the network
    // into its other areas, and nothing else: only such routers are asked.
    const auto counts = [&](int router) {
        return graph.source() != RouteSource::Ospf || graph.may_announce(router);
    };
    const auto mark = [&](int router) {
        if (silent.empty()) silent.assign(g.names.size(), false);
        silent[static_cast<std::size_t>(router)] = true;
    };
    const auto marked = [&](int router) { return protocols::is_silent(silent, router); };
    if (graph.source() == RouteSource::Ospf &&
        std::none_of(g.announcers.begin(), g.announcers.end(), [](bool a) { return a; }))
        return silent;
    // A connected network the protocol does not enrol (the owners offer
    // theirs whatever this says).
    if (auto it = g.connected_routers.find(key); it != g.connected_routers.end())
        for (int router : it->second) mark(router);
    if (auto it = g.statics_by_network(view_).find(key); it != g.statics_by_network(view_).end())
        for (int router : it->second)
            if (counts(router) && !marked(router) && routes_by_static(router, key, distance))
                mark(router);
    // The protocols of lower distance come first.
    for (std::size_t lower = 0; lower < protocol; ++lower) {
        if (!g.protocols[lower].network(key)) continue;
        protocols::Solution& solved = solution(lower, key);
        for (std::size_t r = 0; r < g.names.size(); ++r)
            if (counts(static_cast<int>(r)) && solved.learns(static_cast<int>(r)))
                mark(static_cast<int>(r));
    }
    return silent;
}

protocols::OspfSummaries* RoutingTables::summaries(std::size_t protocol) {
    Graphs& g = *graphs_;
    if (!g.summaries)
        g.summaries = std::make_unique<protocols::OspfSummaries>(
            g.protocols[protocol], [this, protocol](int router, const NetworkKey& key) {
                return silent_at(protocol, router, key);
            });
    return g.summaries->answers() ? g.summaries.get() : nullptr;
}

// One router's part of silent_for.
bool RoutingTables::silent_at(std::size_t protocol, int router, const NetworkKey& key) {
    Graphs& g = *graphs_;
    const ProtocolGraph& graph = g.protocols[protocol];
    auto& may_keep = g.may_keep[static_cast<std::size_t>(router)];
    if (may_keep < 0) {
        may_keep = !view_.static_routes(g.names[static_cast<std::size_t>(router)]).empty();
        for (std::size_t lower = 0; lower < protocol; ++lower)
            may_keep = may_keep || !g.protocols[lower].of_router(router).empty();
        for (const auto& [owned, at] : device(router).connected_at) {
            const auto* network = graph.network(owned);
            may_keep = may_keep || !network ||
                       std::none_of(network->owners.begin(), network->owners.end(),
                                    [&](int m) { return graph.member(m).router == router; });
        }
    }
    if (may_keep == 0) return false;
    const auto holds = [&](const RoutersOf& routers) {
        auto it = routers.find(key);
        return it != routers.end() &&
               std::find(it->second.begin(), it->second.end(), router) != it->second.end();
    };
    if (holds(g.connected_routers)) return true;
    if (holds(g.statics_by_network(view_)) &&
        routes_by_static(router, key, administrative_distance(graph.source())))
        return true;
    for (std::size_t lower = 0; lower < protocol; ++lower)
        if (g.protocols[lower].network(key) && solution(lower, key).learns(router)) return true;
    return false;
}

std::vector<bool> RoutingTables::quiet(std::size_t protocol) {
    Graphs& g = *graphs_;
    const RoutersOf& static_routers = g.statics_by_network(view_);
    const ProtocolGraph& graph = g.protocols[protocol];
    std::vector<bool> quiet;
    for (const auto& network : graph.networks()) {
        // A static route to it, a connected interface the protocol does not
        // enrol or a protocol of lower distance may keep a router from
        // offering it on.
        bool is_quiet = !static_routers.count(network.key);
        for (std::size_t lower = 0; lower < protocol && is_quiet; ++lower)
            is_quiet = !g.protocols[lower].network(network.key);
        if (auto it = g.connected_routers.find(network.key);
            is_quiet && it != g.connected_routers.end())
            for (int router : it->second)
                is_quiet = is_quiet && std::any_of(network.owners.begin(), network.owners.end(),
                                                   [&](int owner) {
                                                       return graph.member(owner).router == router;
                                                   });
        quiet.push_back(is_quiet);
    }
    return quiet;
}

const std::vector<Route>& RoutingTables::learned(const std::string& router) {
    if (auto it = graphs_->learned.find(router); it != graphs_->learned.end()) return it->second;
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return graphs_->learned[router];
    std::vector<Route> list;
    std::vector<NetworkKey> keys = graphs_->keys;
    if (keys.empty() || keys.front() != NetworkKey{0, 0})
        keys.insert(keys.begin(), NetworkKey{0, 0});
    // Where a protocol can answer for the router's every network at once,
    // from one search out of the router, it does.
    RouterSolutions near;
    for (std::size_t p = 0; p < graphs_->protocols.size(); ++p) {
        const ProtocolGraph& graph = graphs_->protocols[p];
        if (graph.of_router(index->second).empty())
            near.emplace_back();
        else if (graph.source() == RouteSource::Ospf)
            near.push_back(protocols::solve_ospf_from(graph, index->second, summaries(p)));
        else if (graph.source() == RouteSource::Rip)
            near.push_back(protocols::solve_rip_from(graph, index->second, quiet(p)));
        else
            near.push_back(protocols::solve_eigrp_from(graph, index->second, quiet(p)));
    }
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

std::string_view first_hop(const Route& route) {
    return route.source == RouteSource::Static ? route.gateway_text : route.next_hop_text;
}

namespace {

// The router's connected networks, in the order of its interfaces (two
// interfaces in one subnet give two routes): its physical interfaces in the
// order of their rows, each followed by its subinterfaces by number, then
// its loopbacks by number.  The interfaces the console makes (a loopback, a
// subinterface) take their places so whenever they were made, and a
// network saved and loaded again lists as it did.
std::vector<Route> connected_routes(const NetworkView& view, const std::string& router) {
    struct Placed {
        int rank = 0;  // 0 a physical interface or subinterface, 1 a loopback
        std::size_t position = 0;
        long number = -1;  // a subinterface's or loopback's number
        Route route;
    };
    const auto& rows = view.route.of_device(router);
    const auto number_after = [](std::string_view name, std::size_t at) {
        long number = 0;
        bool digits = false;
        for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at, digits = true)
            number = number * 10 + (name[at] - '0');
        return digits ? number : -1;
    };
    // The place of each physical interface, by name.
    const auto physical_position = [&](std::string_view name) {
        std::size_t position = 0;
        for (const auto* row : rows) {
            const std::string& own = row->iface->int_name;
            if (own.find('.') != std::string::npos ||
                interface_kind(own) == InterfaceKind::Loopback)
                continue;
            if (text::iequals(own, name)) return position;
            ++position;
        }
        return rows.size();
    };
    std::vector<Placed> placed;
    for (const auto* row : rows) {
        const auto key = connected_network(view, *row);
        if (!key) continue;
        Placed each;
        each.route.network = key->first;
        each.route.mask = key->second;
        each.route.length = mask_length(key->second);
        each.route.interface = row->iface->int_name;
        const std::string_view name = each.route.interface;
        const std::size_t dot = name.rfind('.');
        if (interface_kind(name) == InterfaceKind::Loopback) {
            std::size_t digits = name.size();
            while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
            each.rank = 1;
            each.number = number_after(name, digits);
        } else if (dot != std::string_view::npos) {
            each.position = physical_position(name.substr(0, dot));
            each.number = number_after(name, dot + 1);
        } else {
            each.position = physical_position(name);
        }
        placed.push_back(std::move(each));
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tuple{a.rank, a.position, a.number} < std::tuple{b.rank, b.position, b.number};
    });
    std::vector<Route> routes;
    for (auto& each : placed) routes.push_back(std::move(each.route));
    return routes;
}

}  // namespace

RoutingTables::Device& RoutingTables::device(int router) {
    Graphs& g = *graphs_;
    Device& d = g.devices[static_cast<std::size_t>(router)];
    if (d.read) return d;
    d.read = true;
    const std::string& name = g.names[static_cast<std::size_t>(router)];
    d.connected = connected_routes(view_, name);
    for (std::size_t i = 0; i < d.connected.size(); ++i)
        d.connected_at.try_emplace(NetworkKey{d.connected[i].network, d.connected[i].mask}, i);
    for (const auto* row : view_.route.of_device(name))
        if (const auto address = parse_ipv4(row->iface->ip)) d.addresses.push_back(*address);
    for (const auto& route : view_.static_routes(name)) {
        const auto key = network_key(route.network, route.mask);
        const auto next_hop = parse_ipv4(route.next_hop);
        if (!key || !next_hop) continue;
        // One route per network, mask and next hop: the rows may hold the
        // same route twice, which the router keeps once (the first held).
        const bool held = std::any_of(d.statics.begin(), d.statics.end(), [&](const auto& c) {
            return c.key == *key && c.next_hop == *next_hop;
        });
        if (held) continue;
        Route candidate;
        candidate.source = RouteSource::Static;
        candidate.network = key->first;
        candidate.mask = key->second;
        candidate.length = mask_length(key->second);
        candidate.next_hop = *next_hop;
        candidate.next_hop_text = route.next_hop;
        candidate.distance = route.distance;
        d.statics.push_back({std::move(candidate), *key, *next_hop, false});
    }
    std::set<std::uint32_t, std::greater<>> masks{0};
    for (const auto& [key, at] : d.connected_at) masks.insert(key.second);
    for (const auto& candidate : d.statics) masks.insert(candidate.key.second);
    masks.insert(g.masks.begin(), g.masks.end());
    d.masks.assign(masks.begin(), masks.end());
    return d;
}

RoutingTables::Found RoutingTables::select(int router, const NetworkKey& key) {
    Device& d = device(router);
    if (auto at = d.connected_at.find(key); at != d.connected_at.end())
        return {&d.connected[at->second], key, 0};
    std::optional<int> static_distance;
    std::size_t first = 0;
    for (std::size_t i = 0; i < d.statics.size(); ++i) {
        const StaticCandidate& c = d.statics[i];
        if (c.key != key) continue;
        // A route of a group not yet decided is decided first (the group
        // being worked reads its routes as they stand).
        if (c.group >= 0 && group_stage(c.group) == Stage::Open) settle_group(c.group);
        if (!c.installed) continue;
        const int distance = administrative_distance(c.route);
        if (!static_distance || distance < *static_distance) {
            static_distance = distance;
            first = i;
        }
    }
    const std::vector<Route>* learned = nullptr;
    if (key == NetworkKey{0, 0} ||
        std::binary_search(graphs_->keys.begin(), graphs_->keys.end(), key))
        learned = &learned_at(router, key);
    std::optional<int> learned_distance;
    if (learned && !learned->empty()) learned_distance = administrative_distance(learned->front());
    switch (choose(false, static_distance, learned_distance)) {
        case Chosen::Static:
            return {&d.statics[first].route, key, first};
        case Chosen::Learned:
            return {&learned->front(), key, 0};
        default:
            return {};
    }
}

RoutingTables::Found RoutingTables::lookup(int router, std::uint32_t address) {
    for (const std::uint32_t mask : device(router).masks) {
        const Found found = select(router, {address & mask, mask});
        if (found.route) return found;
    }
    return {};
}

// A static route's next hop is resolved as a router resolves it: by the
// route the table sends the next hop by, and where that is a static route,
// by the route its own next hop is sent by, and so on, never through a
// static route twice nor through a route to the network being resolved
// (either would be a loop).  The route leaves by the interface the chain
// ends at, handing its packets to the last next hop, or to the next hop of
// the learned route the chain ends at.
bool RoutingTables::resolve(int router, std::size_t index) {
    Device& d = device(router);
    StaticCandidate& start = d.statics[index];
    std::vector<std::size_t> crossed = {index};
    const Route* last = &start.route;  // the static route whose next hop is looked up
    while (true) {
        const Found found = lookup(router, last->next_hop);
        if (!found.route || found.key == start.key) return false;
        if (found.route->source != RouteSource::Static) {
            const Route& by = found.route->source == RouteSource::Connected ? *last : *found.route;
            start.route.interface = found.route->interface;
            start.route.gateway = by.next_hop;
            start.route.gateway_text = by.next_hop_text;
            return true;
        }
        if (std::find(crossed.begin(), crossed.end(), found.candidate) != crossed.end())
            return false;
        crossed.push_back(found.candidate);
        last = &d.statics[found.candidate].route;
    }
}

// Which static routes may rest on which (see routes.h): a route rests on
// the routes its next hop may resolve through, the networks holding the next
// hop that the router's lookup meets, longest mask first, before a connected
// network of its own (which always answers).  Those are the router's own
// static routes to such a network, and, where a protocol carries it, other
// routers' static routes to it.  A next hop on a connected network rests on
// no other router's route; nor does one whose network (the longest a
// protocol carries that holds it) a protocol brings from one of its owners
// by a way that crosses no router holding a static route that could take
// the way away.  Otherwise it rests on every other router's static route
// that could keep the network from the protocol on a way the next hop is
// reached by: installable, at a distance no greater than the protocol's, on
// a router that does not have the network connected and lies on a loop-free
// chain of routers that meet (router_chains.h) from one whose network it is
// to this one.  A router on no such chain is on none of this router's ways,
// whatever the others offer, so its route decides nothing here.  Routes that rest on each other
// through two routers or more, in a ring of any length, each rest on
// themselves: none of them is installed, whoever is asked first.  The
// others form groups,
// one router's routes that rest on each other (none in another group rests
// on them in turn), each decided once, after the groups it rests on.
void RoutingTables::group_statics() {
    Graphs& g = *graphs_;
    if (g.grouped) return;
    g.grouped = true;
    // One node per configured route of every router that has some.
    std::vector<std::size_t> first(g.names.size() + 1, 0);
    std::vector<std::pair<int, std::size_t>> nodes;  // router, route
    for (std::size_t r = 0; r < g.names.size(); ++r) {
        first[r] = nodes.size();
        if (view_.static_routes(g.names[r]).empty()) continue;
        const Device& d = device(static_cast<int>(r));
        for (std::size_t i = 0; i < d.statics.size(); ++i)
            nodes.emplace_back(static_cast<int>(r), i);
    }
    first[g.names.size()] = nodes.size();
    const auto node_of = [&](int router, std::size_t route) {
        return first[static_cast<std::size_t>(router)] + route;
    };
    const auto installable = [&](int router, const StaticCandidate& c) {
        const Device& d = g.devices[static_cast<std::size_t>(router)];
        return administrative_distance(c.route) < kUnusedDistance &&
               std::find(d.addresses.begin(), d.addresses.end(), c.next_hop) == d.addresses.end();
    };
    std::vector<bool> may(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); ++n)
        may[n] = installable(nodes[n].first, device(nodes[n].first).statics[nodes[n].second]);
    const RoutersOf& by_network = g.statics_by_network(view_);
    // Every mask of a static route, longest first.
    std::vector<std::uint32_t> static_masks;
    for (const auto& [key, routers] : by_network) static_masks.push_back(key.second);
    std::sort(static_masks.begin(), static_masks.end(), std::greater<>());
    static_masks.erase(std::unique(static_masks.begin(), static_masks.end()), static_masks.end());
    // Whether a protocol brings the network `key` holding `hop` to the
    // router from one of its owners by a way that crosses no router holding
    // an installable static route that could take it from the protocol (to
    // the network, at a distance no greater than the protocol's, or to a
    // longer network holding the next hop), nor one with the network
    // connected, which keeps its own route to itself: no other router's
    // route can take that way away.
    std::vector<int> blocked(g.names.size(), -1);  // the search it was last marked for
    std::vector<int> seen(g.names.size(), -1);     // the search that last reached it
    std::vector<char> owner(g.names.size(), 0);
    std::vector<int> queue;
    int search = 0;
    const auto clear_way = [&](int router, const NetworkKey& key, std::uint32_t hop) {
        for (const auto& graph : g.protocols) {
            const auto* network = graph.network(key);
            if (!network) continue;
            ++search;
            const int distance = administrative_distance(graph.source());
            for (const std::uint32_t mask : static_masks) {
                if (mask < key.second) break;
                const NetworkKey held{hop & mask, mask};
                const auto holders = by_network.find(held);
                if (holders == by_network.end()) continue;
                for (const int other : holders->second) {
                    const Device& of = device(other);
                    for (std::size_t j = 0; j < of.statics.size(); ++j)
                        if (may[node_of(other, j)] && of.statics[j].key == held &&
                            (mask > key.second ||
                             administrative_distance(of.statics[j].route) <= distance))
                            blocked[static_cast<std::size_t>(other)] = search;
                }
            }
            if (const auto at = g.connected_routers.find(key); at != g.connected_routers.end())
                for (const int other : at->second)
                    blocked[static_cast<std::size_t>(other)] = search;
            for (const int m : network->owners)
                owner[static_cast<std::size_t>(graph.member(m).router)] = 1;
            bool found = false;
            const auto step = [&](int far) {
                const auto there = static_cast<std::size_t>(graph.member(far).router);
                if (found || seen[there] == search) return;
                seen[there] = search;
                if (owner[there])
                    found = true;
                else if (blocked[there] != search)
                    queue.push_back(static_cast<int>(there));
            };
            queue.assign(1, router);
            seen[static_cast<std::size_t>(router)] = search;
            // Toward the owners: from each router to those whose updates it
            // takes in.
            for (std::size_t next = 0; next < queue.size() && !found; ++next)
                for (const int own : graph.of_router(queue[next])) {
                    const Member& m = graph.member(own);
                    for (const int far : m.neighbours) step(far);
                    if (m.lan >= 0)
                        for (const int far : graph.lan(m.lan))
                            if (graph.member(far).router != m.router) step(far);
                }
            for (const int m : network->owners)
                owner[static_cast<std::size_t>(graph.member(m).router)] = 0;
            if (found) return true;
        }
        return false;
    };
    std::vector<std::vector<std::size_t>> rests_on(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (!may[n]) continue;
        const auto [router, route] = nodes[n];
        const Device& d = device(router);
        const std::uint32_t hop = d.statics[route].next_hop;
        // A next hop on a connected network rests on no other router, nor
        // does one whose network (the longest a protocol carries that holds
        // it) a protocol brings by a way clear of other routers' static
        // routes; only otherwise do the chains decide.  Asked only where
        // another router's route could count.
        bool on_connected = false;
        std::optional<NetworkKey> carried;
        for (const std::uint32_t mask : d.masks) {
            const NetworkKey key{hop & mask, mask};
            if (d.connected_at.count(key)) {
                on_connected = true;
                break;
            }
            if (!carried && std::any_of(g.protocols.begin(), g.protocols.end(),
                                        [&](const ProtocolGraph& p) { return p.network(key); }))
                carried = key;
        }
        std::optional<bool> others_decide;
        const auto others_count = [&] {
            if (!others_decide)
                others_decide = !on_connected && !(carried && clear_way(router, *carried, hop));
            return *others_decide;
        };
        for (const std::uint32_t mask : d.masks) {
            const NetworkKey key{hop & mask, mask};
            if (d.connected_at.count(key)) break;
            const auto add_routes_of = [&](int owner, int reach) {
                const Device& of = device(owner);
                for (std::size_t j = 0; j < of.statics.size(); ++j)
                    if (may[node_of(owner, j)] && of.statics[j].key == key &&
                        administrative_distance(of.statics[j].route) <= reach)
                        rests_on[n].push_back(node_of(owner, j));
            };
            add_routes_of(router, kUnusedDistance);
            if (on_connected) continue;
            int reach = -1;           // the greatest distance of a protocol carrying the network
            std::vector<int> owners;  // the routers whose network it is
            for (const auto& graph : g.protocols)
                if (const auto* network = graph.network(key)) {
                    reach = std::max(reach, administrative_distance(graph.source()));
                    for (const int owner : network->owners)
                        owners.push_back(graph.member(owner).router);
                }
            const auto holders = by_network.find(key);
            if (reach < 0 || holders == by_network.end()) continue;
            if (std::all_of(holders->second.begin(), holders->second.end(),
                            [&](int other) { return other == router; }) ||
                !others_count())
                continue;
            const auto connected = g.connected_routers.find(key);
            std::optional<std::vector<int>> chains;  // the blocks of the chains to the router
            for (int other : holders->second) {
                if (other == router ||
                    (connected != g.connected_routers.end() &&
                     std::find(connected->second.begin(), connected->second.end(), other) !=
                         connected->second.end()))
                    continue;
                if (!chains) chains = g.chains().blocks_between(router, owners);
                if (g.chains().on_chain(other, *chains)) add_routes_of(other, reach);
            }
        }
    }
    // The strongly connected parts of the relation (Tarjan's algorithm).
    std::vector<int> index(nodes.size(), -1), low(nodes.size(), 0);
    std::vector<bool> on_stack(nodes.size(), false);
    std::vector<std::size_t> stack;
    int counter = 0;
    std::function<void(std::size_t)> visit = [&](std::size_t n) {
        index[n] = low[n] = counter++;
        stack.push_back(n);
        on_stack[n] = true;
        for (const std::size_t m : rests_on[n]) {
            if (index[m] < 0) {
                visit(m);
                low[n] = std::min(low[n], low[m]);
            } else if (on_stack[m]) {
                low[n] = std::min(low[n], index[m]);
            }
        }
        if (low[n] != index[n]) return;
        std::vector<std::size_t> part;
        std::size_t m = 0;
        do {
            m = stack.back();
            stack.pop_back();
            on_stack[m] = false;
            part.push_back(m);
        } while (m != n);
        const int router = nodes[part.front()].first;
        if (std::any_of(part.begin(), part.end(),
                        [&](std::size_t p) { return nodes[p].first != router; }))
            return;  // resting on itself across routers: never installed
        StaticGroup group;
        group.router = router;
        for (const std::size_t p : part) group.members.push_back(nodes[p].second);
        std::sort(group.members.begin(), group.members.end());
        const int id = static_cast<int>(g.static_groups.size());
        for (const std::size_t p : part) device(router).statics[nodes[p].second].group = id;
        g.static_groups.push_back(std::move(group));
    };
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (may[n] && index[n] < 0) visit(n);
}

RoutingTables::Stage RoutingTables::group_stage(int group) const {
    return graphs_->static_groups[static_cast<std::size_t>(group)].stage;
}

// Which routes of a group are installed.  A route enters the table once its
// next hop resolves with the route itself in the table; entering, it may
// carry the next hop of another.  Then a route whose next hop no longer
// resolves (a route that came later took its way, or made it a loop)
// leaves, until every route left resolves; and the two steps repeat until
// nothing changes, so that a route that leaves gives back the ways it took.
void RoutingTables::settle_group(int id) {
    Graphs& g = *graphs_;
    StaticGroup& group = g.static_groups[static_cast<std::size_t>(id)];
    const int router = group.router;
    Device& d = device(router);
    group.stage = Stage::Working;
    const std::size_t mark = g.assumed.size();
    for (std::size_t round = 0; round <= group.members.size(); ++round) {
        bool changed = false;
        for (const std::size_t i : group.members) {
            if (d.statics[i].installed) continue;
            d.statics[i].installed = true;
            d.statics[i].installed = resolve(router, i);
            changed = changed || d.statics[i].installed;
        }
        for (bool shrank = true; shrank;) {
            shrank = false;
            for (const std::size_t i : group.members)
                if (d.statics[i].installed && !resolve(router, i)) {
                    d.statics[i].installed = false;
                    shrank = changed = true;
                }
        }
        if (!changed) break;
    }
    // Worked out with another group still being settled further up (taken
    // as not installed), the answer serves the asker only.
    const bool own_only = std::all_of(g.assumed.begin() + static_cast<std::ptrdiff_t>(mark),
                                      g.assumed.end(), [&](int other) { return other == id; });
    if (own_only) g.assumed.resize(mark);
    group.stage = own_only ? Stage::Settled : Stage::Open;
}

// Which of a router's static routes are installed, group by group, and
// which of them the table lists.
void RoutingTables::settle_statics(int router) {
    group_statics();
    Device& d = device(router);
    bool settled = true;
    for (const StaticCandidate& c : d.statics) {
        if (c.group < 0) continue;
        if (group_stage(c.group) == Stage::Open) settle_group(c.group);
        settled = settled && group_stage(c.group) == Stage::Settled;
    }
    // The routes listed: of the installed routes to one network, those of the
    // lowest distance, where the table takes the network from them.
    d.listed_statics.clear();
    for (std::size_t i = 0; i < d.statics.size(); ++i) {
        const StaticCandidate& c = d.statics[i];
        if (!c.installed) continue;
        const Found found = select(router, c.key);
        if (found.route && found.route->source == RouteSource::Static &&
            administrative_distance(*found.route) == administrative_distance(c.route))
            d.listed_statics.push_back(c.route);
    }
    d.stage = settled ? Stage::Settled : Stage::Open;
}

bool RoutingTables::routes_by_static(int router, const NetworkKey& key, int distance) {
    group_statics();
    Device& d = device(router);
    bool routes = false;
    for (const StaticCandidate& c : d.statics) {
        if (c.group < 0 || c.key != key ||
            choose(false, administrative_distance(c.route), distance) != Chosen::Static)
            continue;
        if (group_stage(c.group) == Stage::Working) {
            graphs_->assumed.push_back(c.group);
            continue;
        }
        if (group_stage(c.group) == Stage::Open) settle_group(c.group);
        routes = routes || c.installed;
    }
    return routes;
}

const std::vector<Route>& RoutingTables::connected_of(const std::string& router) {
    static const std::vector<Route> none;
    auto index = graphs_->routers.find(router);
    return index == graphs_->routers.end() ? none : device(index->second).connected;
}

const std::vector<Route>& RoutingTables::statics_of(const std::string& router) {
    static const std::vector<Route> none;
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return none;
    Device& d = device(index->second);
    if (d.stage == Stage::Open) settle_statics(index->second);
    return d.listed_statics;
}

const std::vector<Route>& RoutingTables::table(const std::string& router) {
    if (auto it = tables_.find(router); it != tables_.end()) return it->second;
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return tables_[router];
    const Device& d = device(index->second);
    std::vector<Route> table = d.connected;
    const std::vector<Route>& statics = statics_of(router);
    table.insert(table.end(), statics.begin(), statics.end());
    // A learned network the table takes neither from a connected interface
    // nor from static routes (settle_statics chose those) is listed by its
    // protocol.
    std::set<NetworkKey> taken;
    for (const auto& [key, at] : d.connected_at) taken.insert(key);
    for (const auto& route : statics) taken.insert(NetworkKey{route.network, route.mask});
    for (const auto& route : learned(router))
        if (!taken.count(NetworkKey{route.network, route.mask})) table.push_back(route);
    return tables_.emplace(router, std::move(table)).first->second;
}

const Route* RoutingTables::route_for(const std::string& router, std::uint32_t address) {
    auto index = graphs_->routers.find(router);
    if (index == graphs_->routers.end()) return nullptr;
    const int number = index->second;
    statics_of(router);
    for (const std::uint32_t mask : device(number).masks) {
        const NetworkKey key{address & mask, mask};
        auto it = graphs_->chosen.find({number, key});
        if (it == graphs_->chosen.end()) {
            // The routes of the chosen source, the ways of equal metric or
            // the static routes of one distance one after another.
            std::vector<Route> routes;
            const Found found = select(number, key);
            if (found.route && found.route->source == RouteSource::Static) {
                for (const auto& route : statics_of(router))
                    if (NetworkKey{route.network, route.mask} == key) routes.push_back(route);
            } else if (found.route) {
                routes.push_back(*found.route);
            }
            it = graphs_->chosen.emplace(std::pair{number, key}, std::move(routes)).first;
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
    return route.source != RouteSource::Connected && route.network == 0 && route.mask == 0;
}

const Route* route_for(const std::vector<Route>& table, std::uint32_t address) {
    const Route* best = nullptr;
    for (const auto& route : table)
        if ((!best || route.length > best->length) && (address & route.mask) == route.network)
            best = &route;
    return best;
}

const Route* route_for(const std::vector<Route>& table, const std::string& address) {
    const auto number = parse_ipv4(address);
    return number ? route_for(table, *number) : nullptr;
}

}  // namespace vexlab::reachability
