#include "reachability/routes.h"

#include <map>
#include <optional>
#include <queue>
#include <unordered_map>
#include <unordered_set>

#include "platform/text.h"
#include "reachability/access_lists.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/lan_tables.h"
#include "reachability/link_metrics.h"
#include "reachability/path_search.h"

namespace vexlab::reachability {

namespace {

struct Protocol {
    RouteSource source;
    const char* letter;
    ProtocolView view;
};
// In the order of their distance, so that the first to reach a network wins.
constexpr Protocol kProtocols[] = {
    {RouteSource::Eigrp, "e", ProtocolView::Eigrp},
    {RouteSource::Ospf, "o", ProtocolView::Ospf},
    {RouteSource::Rip, "r", ProtocolView::Route},
};

// What a way to a network weighs so far: the routers crossed, the summed
// OSPF costs, the lowest bandwidth and the summed delays of the interfaces
// it leaves by.
struct Weight {
    std::int64_t hops = 0, cost = 0, bandwidth = 0, delay = 0;
};

// A network as the table tells networks apart: its number, then its mask
// (two subnets of different length may share a number).
using NetworkKey = std::pair<std::uint32_t, std::string>;
std::optional<NetworkKey> network_key(const std::string& address, const std::string& mask) {
    const auto network = network_text(address, mask);
    const auto number = network ? parse_ipv4(*network) : std::nullopt;
    if (!number) return std::nullopt;
    return NetworkKey{*number, mask};
}

// One network's way: its weight, and where it leaves the router.
struct Way {
    Weight weight;
    std::string departure;  // the router's own interface address
    std::string next_hop;
};

// The routes one protocol gives: the walk's addresses and the cheapest ways.
class ProtocolRoutes {
public:
    ProtocolRoutes(const NetworkView& view, const std::string& router, const Protocol& protocol)
        : v_(view), router_(router), p_(protocol) {
        for (const auto* row : v_.route.of_device(router_))
            if (is_address(row->iface->ip)) own_.insert(row->iface->ip);
    }

    // Whether ping from the router follows the protocol: one of the
    // interfaces it starts from runs it.
    bool runs() const {
        for (const auto* row : v_.route.of_device(router_))
            if (is_address(row->iface->ip) && row->iface->int_status &&
                runs_protocol(row->iface->ip))
                return true;
        return false;
    }

    // Every network the walk reaches, with the cheapest way there.
    std::map<NetworkKey, Route> routes() {
        weigh_ways();
        std::map<NetworkKey, Route> found;
        // Only the first report of an address gives its network's route.
        std::unordered_set<std::string> reported;
        PathSearch search;
        search.console_device = router_;
        search.source_device = router_;
        search.answering_device = router_;
        search.walk_protocol = p_.letter;
        search.walk_protocol_table = p_.view;
        search.source_ips.assign(own_.begin(), own_.end());
        walk_everywhere(v_, search,
                        [&](const std::string& address, const std::vector<std::string>& path) {
                            if (!reported.insert(address).second) return;
                            const auto* owner = v_.route.by_ip(address);
                            if (!owner || text::iequals(owner->dev_name(), router_)) return;
                            const auto key = network_key(address, owner->iface->mask);
                            if (!key || found.count(*key)) return;
                            found.emplace(*key, route_to(*key, *owner, path));
                        });
        return found;
    }

private:
    bool runs_protocol(const std::string& ip) const {
        const InterfaceRow* row = v_.table(p_.view).by_ip(ip);
        return row && row->nw_protocol == p_.letter;
    }
    bool ospf() const { return p_.source == RouteSource::Ospf; }

    // The rows a walk looks at on a device, and a departure's row.
    const std::vector<const JoinedView::Row*>& rows_of(const std::string& device) const {
        return ospf() ? v_.ospf.of_device(device) : v_.route.of_device(device);
    }
    const JoinedView::Row* departure_row(const std::string& ip) const {
        return ospf() ? v_.ospf.by_ip(ip) : v_.route.by_ip(ip);
    }

    Weight leaving(Weight weight, const JoinedView::Row& row) const {
        weight = ending(weight, row);
        ++weight.hops;
        return weight;
    }
    Weight ending(Weight weight, const JoinedView::Row& row) const {
        const LinkFacts& facts = facts_of(row);
        weight.cost += facts.cost;
        if (weight.bandwidth == 0 || facts.eigrp.bandwidth < weight.bandwidth)
            weight.bandwidth = facts.eigrp.bandwidth;
        weight.delay += facts.eigrp.delay;
        return weight;
    }

    // What an interface weighs, worked out once per interface.
    struct LinkFacts {
        int cost = 0;
        EigrpLink eigrp;
        std::optional<NetworkKey> network;  // as the route view gives its mask
        // The interface carries the protocol: it has an address, runs the
        // protocol and is up.
        bool carries = false;
        // Taken as a departure: its row, and the far end it leads to by the
        // hop rules that do not depend on the packet (access lists aside).
        const JoinedView::Row* departure = nullptr;
        const std::string* far = nullptr;
    };
    const LinkFacts& facts_of(const JoinedView::Row& row) const {
        auto [at, added] = facts_.try_emplace(row.iface);
        if (added) {
            const std::string& name = row.iface->int_name;
            const std::string bandwidth = v_.bandwidth(row.dev_name(), name);
            at->second.cost =
                ospf_link_kind(name, v_.encapsulation(row.dev_name(), name).value_or(""), bandwidth)
                    .cost;
            at->second.eigrp = eigrp_link(name, bandwidth);
            const std::string& ip = row.iface->ip;
            if (const auto* owner = v_.route.by_ip(ip))
                at->second.network = network_key(ip, owner->iface->mask);
            at->second.carries = is_address(ip) && runs_protocol(ip) && is_interface_up(v_, ip);
            if (at->second.carries && !text::iequals(ip, "Unassigned")) {
                at->second.departure = departure_row(ip);
                if (at->second.departure) at->second.far = crossing(*at->second.departure, false);
            }
        }
        return at->second;
    }
    std::int64_t metric(const Weight& weight) const {
        switch (p_.source) {
            case RouteSource::Eigrp:
                return eigrp_metric(weight.bandwidth, weight.delay);
            case RouteSource::Ospf:
                return weight.cost;
            default:
                return weight.hops;
        }
    }

    // ------------------------------------------------------ cheapest ways

    // A departure the walk may take: its link layer up, the far end up on
    // the same subnet (the router's own departures judge the subnet from the
    // far end), not one of the router's own addresses, the link within one
    // area.  The far end's address, or nothing.
    const std::string* crossing(const JoinedView::Row& departure, bool from_router) const {
        const InterfaceRow& own = *departure.iface;
        if (!link_layer_up(v_, departure.dev_name(), own)) return nullptr;
        const std::string& far = own.next_hopip;
        if (!is_hop(far) || !is_interface_up(v_, far) || own_.count(far)) return nullptr;
        if (!is_next_hop_on_subnet(v_, from_router ? far : own.ip)) return nullptr;
        if (ospf() && !same_area_number(own.area, own.far_area)) return nullptr;
        return &far;
    }

    struct Arrival {
        Way way;
        std::string device;
        Area area;
    };

    void arrive(const std::string& at, Arrival arrival) {
        const std::int64_t value = metric(arrival.way.weight);
        auto it = arrivals_.find(at);
        if (it != arrivals_.end() && metric(it->second.way.weight) <= value) return;
        arrivals_[at] = std::move(arrival);
        queue_.push({value, order_++, at});
    }

    // The cheapest way to every network the hop rules lead to: a search
    // over the addresses the walk arrives at, from the router's interfaces
    // that are up.
    void weigh_ways() {
        for (const auto* row : v_.route.of_device(router_)) {
            const std::string& ip = row->iface->ip;
            if (!is_address(ip) || !row->iface->int_status) continue;
            const JoinedView::Row* departure = departure_row(ip);
            const JoinedView::Row& leaving_row = departure ? *departure : *row;
            const std::string* far = crossing(leaving_row, true);
            if (!far) continue;
            arrive(*far, {{leaving(Weight{}, leaving_row), ip, *far},
                          row->iface->next_hop_devname,
                          departure ? departure->iface->far_area : Area{}});
        }
        while (!queue_.empty()) {
            const auto [value, order, at] = queue_.top();
            queue_.pop();
            const Arrival arrival = arrivals_[at];
            if (metric(arrival.way.weight) != value || !settled_.insert(at).second) continue;
            enter(at, arrival);
        }
    }

    // A device entered at an address: the networks of its interfaces that
    // the walk may take or stop at, and the departures on.
    void enter(const std::string& at, const Arrival& arrival) {
        if (!runs_protocol(at)) return;
        const std::string& source = arrival.way.departure;
        const bool inbound = acl_permits(v_, at, Direction::Inbound, source);
        for (const auto* row : rows_of(arrival.device)) {
            const LinkFacts& facts = facts_of(*row);
            if (!facts.carries) continue;
            const bool arrival_row = row->iface->ip == at;
            const bool area_fits =
                !ospf() || (arrival_row ? same_area_number(row->iface->area, arrival.area)
                                        : ospf_area_rule(arrival.area, row->iface->area,
                                                         row->device->virtual_link));
            if (!area_fits || !(inbound || arrival_row)) continue;
            offer(*row, arrival.way);
            if (arrival_row || !facts.far) continue;
            const JoinedView::Row& departure = *facts.departure;
            if (!acl_permits(v_, departure.iface->ip, Direction::Outbound, source)) continue;
            arrive(*facts.far,
                   {{leaving(arrival.way.weight, departure), source, arrival.way.next_hop},
                    departure.iface->next_hop_devname,
                    departure.iface->far_area});
        }
    }

    // A network reached at an interface, over a way there.
    void offer(const JoinedView::Row& row, const Way& way) {
        const auto& key = facts_of(row).network;
        if (!key) return;
        Way candidate{ending(way.weight, row), way.departure, way.next_hop};
        auto it = cheapest_.find(*key);
        if (it != cheapest_.end() && metric(it->second.weight) <= metric(candidate.weight)) return;
        cheapest_[*key] = std::move(candidate);
    }

    // ------------------------------------------------------ the routes

    // The route to a network the walk reached at `owner`: the cheapest way
    // there, or, where the hop rules give none, the walk's own path.
    Route route_to(const NetworkKey& key, const JoinedView::Row& owner,
                   const std::vector<std::string>& path) const {
        Way way;
        if (auto it = cheapest_.find(key); it != cheapest_.end()) {
            way = it->second;
        } else {
            way.departure = path.empty() ? std::string() : path.front();
            way.next_hop = path.size() > 1 ? path[1] : owner.iface->ip;
            for (std::size_t i = 0; i < path.size(); i += 2)
                if (const auto* row = v_.route.by_ip(path[i]))
                    way.weight = leaving(way.weight, *row);
            way.weight = ending(way.weight, owner);
        }
        std::string interface;
        if (const auto* row = v_.route.by_ip(way.departure)) interface = row->iface->int_name;
        return {p_.source,         *network_text(owner.iface->ip, owner.iface->mask),
                owner.iface->mask, metric(way.weight),
                way.next_hop,      interface};
    }

    const NetworkView& v_;
    const std::string& router_;
    const Protocol& p_;
    std::unordered_set<std::string> own_;
    mutable std::unordered_map<const InterfaceRow*, LinkFacts> facts_;

    struct Queued {
        std::int64_t value;
        std::uint64_t order;
        std::string at;
        bool operator>(const Queued& other) const {
            return value != other.value ? value > other.value : order > other.order;
        }
    };
    std::priority_queue<Queued, std::vector<Queued>, std::greater<>> queue_;
    std::uint64_t order_ = 0;
    std::unordered_map<std::string, Arrival> arrivals_;
    std::unordered_set<std::string> settled_;
    std::map<NetworkKey, Way> cheapest_;
};

}  // namespace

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

std::vector<Route> learned_routes(const NetworkView& view, const std::string& router) {
    std::map<NetworkKey, Route> best;
    for (const auto& route : connected_routes(view, router))
        best.emplace(*network_key(route.network, route.mask), route);
    for (const auto& protocol : kProtocols) {
        ProtocolRoutes routes(view, router, protocol);
        if (!routes.runs()) continue;
        for (auto& [key, route] : routes.routes()) best.emplace(key, std::move(route));
    }
    std::vector<Route> list;
    for (auto& [key, route] : best)
        if (route.source != RouteSource::Connected) list.push_back(std::move(route));
    return list;
}

namespace {

// The mask as a number and the number of its leading one bits; nothing for
// text that is no mask.
std::optional<std::pair<std::uint32_t, int>> mask_bits(const std::string& mask) {
    const auto number = parse_ipv4(mask);
    if (!number) return std::nullopt;
    int length = 0;
    for (std::uint32_t bit = 0x80000000u; bit && (*number & bit); bit >>= 1) ++length;
    return std::pair{*number, length};
}

bool holds(const Route& route, std::uint32_t address) {
    const auto network = parse_ipv4(route.network);
    const auto mask = mask_bits(route.mask);
    return network && mask && (address & mask->first) == (*network & mask->first);
}

}  // namespace

std::vector<Route> routing_table(const NetworkView& view, const std::string& router) {
    std::vector<Route> table = connected_routes(view, router);
    const std::size_t connected = table.size();
    const auto listed = [&](const std::string& network, const std::string& mask) {
        for (const auto& route : table)
            if (route.network == network && route.mask == mask) return true;
        return false;
    };
    for (const auto& configured : view.static_routes(router)) {
        const auto network = network_text(configured.network, configured.mask);
        const auto next_hop = parse_ipv4(configured.next_hop);
        if (!network || !next_hop) continue;
        const Route* exit = nullptr;
        for (std::size_t i = 0; i < connected && !exit; ++i)
            if (holds(table[i], *next_hop)) exit = &table[i];
        if (!exit || listed(*network, configured.mask)) continue;
        table.push_back({RouteSource::Static, *network, configured.mask, 0, configured.next_hop,
                         exit->interface});
    }
    for (auto& route : learned_routes(view, router))
        if (!listed(route.network, route.mask)) table.push_back(std::move(route));
    return table;
}

const Route* route_for(const std::vector<Route>& table, const std::string& address) {
    const auto number = parse_ipv4(address);
    if (!number) return nullptr;
    const Route* best = nullptr;
    int best_length = -1;
    for (const auto& route : table) {
        const auto mask = mask_bits(route.mask);
        if (!mask || mask->second <= best_length || !holds(route, *number)) continue;
        best = &route;
        best_length = mask->second;
    }
    return best;
}

}  // namespace vexlab::reachability
