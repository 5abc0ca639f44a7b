#include "support/route_oracle.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/link_metrics.h"
#include "reachability/segments.h"

namespace vexlab::test {

using reachability::NetworkView;
using reachability::Route;
using reachability::RouteSource;

class RouteOracle::Search {
public:
    Search(TestNetwork network, const NetworkView& view)
        : net_(std::move(network)), view_(view), segments_(reachability::Segments::find(view)) {
        for (const auto& i : net_.interfaces) {
            if (net_.device(i.device).kind != 1) continue;
            Iface o;
            o.i = &i;
            const auto address = reachability::parse_ipv4(i.ip);
            const auto mask = reachability::parse_ipv4(i.mask);
            if (address && mask) o.key = {*address & *mask, *mask};
            o.carries = view_.states.carries_traffic(i.device, i.name) && address && mask;
            o.address = address.value_or(0);
            ifaces_.push_back(o);
        }
    }

    // The learned routes, as routing_table lists them.
    std::vector<Route> learned(const std::string& router) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, Route> best;
        for (const auto& [letter, source] :
             {std::pair{"e", RouteSource::Eigrp}, std::pair{"o", RouteSource::Ospf},
              std::pair{"r", RouteSource::Rip}}) {
            letter_ = letter;
            found_.clear();
            for (std::size_t d = 0; d < ifaces_.size(); ++d) {
                const Iface& own = ifaces_[d];
                if (own.i->device != router || !member(own)) continue;
                for (std::size_t e : neighbours(d)) {
                    ++paths_;
                    Weight weight{1, cost(own), eigrp(own).bandwidth, eigrp(own).delay};
                    Start start{ifaces_[e].address, d, e};
                    visit(e, {{router, kAnyArea}, entry(e)}, weight, start);
                }
            }
            for (const auto& [key, way] : found_) {
                if (within_own(router, key)) continue;
                const Iface& owner = ifaces_[way.owner];
                best.try_emplace(key, Route{source, text_of(key.first), owner.i->mask, way.metric,
                                            ifaces_[way.start.first].i->ip,
                                            ifaces_[way.start.departure].i->name});
            }
            if (ospf())
                if (const auto way = stub_default(router))
                    best.try_emplace(std::pair{0u, 0u},
                                     Route{source, "0.0.0.0", "0.0.0.0", way->metric,
                                           ifaces_[way->start.first].i->ip,
                                           ifaces_[way->start.departure].i->name});
        }
        std::vector<Route> list;
        for (auto& [key, route] : best) list.push_back(route);
        return list;
    }

    // A router's connected routes, in the order of its interfaces: one for
    // every interface that carries traffic and has an address and mask, its
    // network the address under the interface's own mask, the mask as the
    // interface holds it, no metric and no next hop.  Two interfaces in one
    // subnet give two routes.
    std::vector<Route> connected(const std::string& router) const {
        std::vector<Route> routes;
        for (const Iface& o : ifaces_)
            if (o.i->device == router && o.carries)
                routes.push_back(
                    {RouteSource::Connected, text_of(o.key.first), o.i->mask, 0, {}, o.i->name});
        return routes;
    }

    // The whole table: the connected routes, the static routes a router
    // installs, the learned routes.  A static route is installed when its
    // next hop resolves: the route of longest mask that holds the next hop
    // is connected or learned, or is another installed static route whose
    // own next hop resolves so, no static route twice on the way.  It
    // leaves by the interface the resolution ends at.  A network a connected
    // route has is not listed again; one a static route has keeps the
    // learned route of a higher distance out; static routes to one network
    // through several next hops are all listed.
    std::vector<Route> table(const std::string& router) {
        const std::vector<Route> own = connected(router);
        const std::vector<Route> heard = learned(router);
        struct Static {
            Route route;
            bool installed = false;
        };
        std::vector<Static> statics;
        for (const auto& configured : net_.device(router).routes) {
            const auto network = reachability::parse_ipv4(configured.network);
            const auto mask = reachability::parse_ipv4(configured.mask);
            if (!network || !mask || !reachability::parse_ipv4(configured.next_hop)) continue;
            Route route{RouteSource::Static, text_of(*network & *mask),
                        configured.mask,     0,
                        configured.next_hop, {}};
            route.distance = configured.distance;
            statics.push_back({route, false});
        }
        const auto same = [](const Route& a, const Route& b) {
            return a.network == b.network && a.mask == b.mask;
        };
        const auto distance = [](const Route& r) {
            return r.source == RouteSource::Static  ? r.distance
                   : r.source == RouteSource::Eigrp ? 90
                   : r.source == RouteSource::Ospf  ? 110
                                                    : 120;
        };
        // The table with the statics installed now; `whose` names the
        // static behind each static line.
        const auto compose = [&](std::vector<const Static*>& whose) {
            std::vector<Route> table = own;
            whose.assign(table.size(), nullptr);
            std::vector<const Static*> shown;
            for (const auto& s : statics) {
                if (!s.installed) continue;
                bool out = std::any_of(own.begin(), own.end(),
                                       [&](const Route& c) { return same(c, s.route); });
                for (const auto& h : heard)
                    if (same(h, s.route) && distance(h) < s.route.distance) out = true;
                for (const auto& o : statics)
                    if (o.installed && same(o.route, s.route) &&
                        o.route.distance < s.route.distance)
                        out = true;
                if (out) continue;
                table.push_back(s.route);
                whose.push_back(&s);
                shown.push_back(&s);
            }
            for (const auto& h : heard)
                if (std::none_of(shown.begin(), shown.end(),
                                 [&](const Static* s) { return same(s->route, h); }))
                    table.push_back(h);
            return table;
        };
        const auto longest = [](const std::vector<Route>& table,
                                std::uint32_t address) -> std::optional<std::size_t> {
            std::optional<std::size_t> found;
            int length = -1;
            for (std::size_t k = 0; k < table.size(); ++k) {
                const auto n = reachability::parse_ipv4(table[k].network);
                const auto m = reachability::parse_ipv4(table[k].mask);
                if (!n || !m) continue;
                int bits = 0;
                for (std::uint32_t b = *m; b & 0x80000000u; b <<= 1) ++bits;
                if ((address & *m) == (*n & *m) && bits > length) {
                    found = k;
                    length = bits;
                }
            }
            return found;
        };
        const auto resolve = [&](const Static& start) -> std::optional<std::string> {
            std::vector<const Static*> whose;
            const std::vector<Route> table = compose(whose);
            std::vector<const Static*> crossed{&start};
            std::string hop = start.route.next_hop;
            for (;;) {
                const auto at = longest(table, *reachability::parse_ipv4(hop));
                if (!at) return std::nullopt;
                if (table[*at].source != RouteSource::Static) return table[*at].interface;
                const Static* through = whose[*at];
                if (std::find(crossed.begin(), crossed.end(), through) != crossed.end())
                    return std::nullopt;
                crossed.push_back(through);
                hop = table[*at].next_hop;
            }
        };
        for (bool more = true; more;) {
            more = false;
            for (auto& s : statics)
                if (!s.installed)
                    if (const auto exit = resolve(s)) {
                        s.route.interface = *exit;
                        s.installed = more = true;
                    }
        }
        for (bool fewer = true; fewer;) {
            fewer = false;
            for (auto& s : statics)
                if (s.installed) {
                    if (const auto exit = resolve(s))
                        s.route.interface = *exit;
                    else
                        s.installed = !(fewer = true);
                }
        }
        std::vector<const Static*> whose;
        return compose(whose);
    }

    long paths() const { return paths_; }

private:
    struct Iface {
        const TestInterface* i = nullptr;
        std::pair<std::uint32_t, std::uint32_t> key{};
        std::uint32_t address = 0;
        bool carries = false;
    };
    struct Weight {
        std::int64_t hops, cost, bandwidth, delay;
    };
    struct Start {
        std::uint32_t next_hop;
        std::size_t departure, first;
    };
    struct Way {
        std::int64_t metric;
        Start start;
        std::size_t owner;
    };

    static std::string text_of(std::uint32_t number) {
        return std::to_string(number >> 24) + "." + std::to_string((number >> 16) & 255) + "." +
               std::to_string((number >> 8) & 255) + "." + std::to_string(number & 255);
    }
    bool runs(const TestInterface& i) const {
        return (letter_ == "r" ? i.rip : letter_ == "o" ? i.ospf : i.eigrp) == letter_;
    }
    bool member(const Iface& o) const { return o.carries && runs(*o.i); }
    bool ospf() const { return letter_ == "o"; }
    reachability::Area area(const TestInterface& i) const {
        return {true, std::to_string(i.area), i.area_type, i.to_backbone};
    }
    std::int64_t cost(const Iface& o) const {
        return reachability::ospf_link_kind(o.i->name, o.i->encapsulation, o.i->bandwidth).cost;
    }
    reachability::EigrpLink eigrp(const Iface& o) const {
        return reachability::eigrp_link(o.i->name, o.i->bandwidth);
    }
    std::size_t index_of(const std::string& device, const std::string& name) const {
        for (std::size_t k = 0; k < ifaces_.size(); ++k)
            if (ifaces_[k].i->device == device && ifaces_[k].i->name == name) return k;
        return ifaces_.size();
    }
    // The router interfaces a link reaches: on a switched segment, every
    // other router interface of the segment; elsewhere the far end of the
    // cable.
    std::vector<std::size_t> reached(const Iface& own) const {
        std::vector<std::size_t> ends;
        const int segment = segments_.of_interface(own.i->device, own.i->name);
        if (segment == reachability::Segments::kNone) {
            ends.push_back(index_of(own.i->far_device, own.i->far_interface));
            return ends;
        }
        for (const auto& m : segments_.all()[static_cast<std::size_t>(segment)].members)
            if (m.device != own.i->device || m.interface != own.i->name)
                ends.push_back(index_of(m.device, m.interface));
        return ends;
    }
    // The members of other routers a member's link reaches in its subnet
    // (and, under OSPF, its area).
    std::vector<std::size_t> neighbours(std::size_t from) const {
        std::vector<std::size_t> list;
        const Iface& own = ifaces_[from];
        if (!own.carries) return list;
        for (const std::size_t k : reached(own)) {
            if (k == ifaces_.size() || !member(ifaces_[k]) || ifaces_[k].i->device == own.i->device)
                continue;
            const Iface& far = ifaces_[k];
            // Each address under its own mask gives the same network number.
            if (far.key.first != own.key.first) continue;
            if (ospf() && far.i->area != own.i->area) continue;
            list.push_back(k);
        }
        return list;
    }
    std::int64_t metric(const Weight& w, const Iface& owner) const {
        if (letter_ == "r") return w.hops;
        if (letter_ == "o") return w.cost + cost(owner);
        const auto link = eigrp(owner);
        return reachability::eigrp_metric(std::min(w.bandwidth, link.bandwidth),
                                          w.delay + link.delay);
    }
    // A router a way has entered, and under OSPF the area it entered in.
    using Entered = std::pair<std::string, int>;
    static constexpr int kAnyArea = -1;
    Entered entry(std::size_t arrival) const {
        return {ifaces_[arrival].i->device, ospf() ? ifaces_[arrival].i->area : kAnyArea};
    }
    static bool entered_before(const std::vector<Entered>& routers, const Entered& next) {
        for (const auto& [router, area] : routers)
            if (router == next.first &&
                (area == kAnyArea || next.second == kAnyArea || area == next.second))
                return true;
        return false;
    }
    void visit(std::size_t arrival, std::vector<Entered> routers, const Weight& weight,
               const Start& start) {
        const TestInterface& entered = *ifaces_[arrival].i;
        const bool virtual_link = net_.device(entered.device).virtual_link;
        for (std::size_t k = 0; k < ifaces_.size(); ++k) {
            const Iface& x = ifaces_[k];
            if (x.i->device != entered.device || !member(x)) continue;
            if (k != arrival && ospf() &&
                !reachability::ospf_area_rule(area(entered), area(*x.i), virtual_link))
                continue;
            const Way way{metric(weight, x), start, k};
            auto [at, added] = found_.try_emplace(x.key, way);
            if (!added && std::tie(way.metric, start.next_hop, start.departure) <
                              std::tie(at->second.metric, at->second.start.next_hop,
                                       at->second.start.departure))
                at->second = way;
            if (k == arrival) continue;
            for (std::size_t e : neighbours(k)) {
                const Entered next = entry(e);
                if (entered_before(routers, next)) continue;
                ++paths_;
                Weight onward{weight.hops + 1, weight.cost + cost(x),
                              std::min(weight.bandwidth, eigrp(x).bandwidth),
                              weight.delay + eigrp(x).delay};
                auto path = routers;
                path.push_back(next);
                visit(e, path, onward, start);
            }
        }
    }
    // OSPF's default route in a stub or totally stubby area: every simple
    // path within the area from the router to a router that has an
    // interface in the backbone and its interface in the area of type S or
    // T, weighed as the cost of the way plus 1.  A router in the backbone
    // learns none.
    bool in_backbone(const std::string& device) const {
        for (const auto& x : ifaces_)
            if (x.i->device == device && member(x) && x.i->area == 0) return true;
        return false;
    }
    static bool stub_type(const TestInterface& i) {
        return i.area != 0 && (i.area_type == "S" || i.area_type == "T");
    }
    std::optional<Way> stub_default(const std::string& router) {
        if (in_backbone(router)) return std::nullopt;
        std::optional<Way> best;
        for (std::size_t d = 0; d < ifaces_.size(); ++d) {
            const Iface& own = ifaces_[d];
            if (own.i->device != router || !member(own) || !stub_type(*own.i)) continue;
            for (std::size_t e : neighbours(d))
                within_area(e, {router, ifaces_[e].i->device}, cost(own),
                            {ifaces_[e].address, d, e}, best);
        }
        return best;
    }
    void within_area(std::size_t arrival, const std::vector<std::string>& routers,
                     std::int64_t cost_so_far, const Start& start, std::optional<Way>& best) {
        const TestInterface& entered = *ifaces_[arrival].i;
        ++paths_;
        if (stub_type(entered) && in_backbone(entered.device)) {
            const Way way{cost_so_far + 1, start, arrival};
            if (!best || std::tie(way.metric, start.next_hop, start.departure) <
                             std::tie(best->metric, best->start.next_hop, best->start.departure))
                best = way;
        }
        for (std::size_t k = 0; k < ifaces_.size(); ++k) {
            const Iface& x = ifaces_[k];
            if (k == arrival || x.i->device != entered.device || !member(x) ||
                x.i->area != entered.area)
                continue;
            for (std::size_t e : neighbours(k)) {
                const std::string& next = ifaces_[e].i->device;
                if (std::find(routers.begin(), routers.end(), next) != routers.end()) continue;
                auto path = routers;
                path.push_back(next);
                within_area(e, path, cost_so_far + cost(x), start, best);
            }
        }
    }
    bool within_own(const std::string& router,
                    const std::pair<std::uint32_t, std::uint32_t>& key) const {
        for (const auto& i : net_.interfaces) {
            if (i.device != router) continue;
            const auto a = reachability::parse_ipv4(i.ip);
            const auto m = reachability::parse_ipv4(i.mask);
            if (a && m && (key.first & *m) == (*a & *m) && (key.second & *m) == *m) return true;
        }
        return false;
    }

    TestNetwork net_;
    const NetworkView& view_;
    reachability::Segments segments_;
    std::vector<Iface> ifaces_;
    std::string letter_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Way> found_;
    long paths_ = 0;
};

RouteOracle::RouteOracle(TestNetwork network, const NetworkView& view)
    : search_(std::make_unique<Search>(std::move(network), view)) {}

RouteOracle::~RouteOracle() = default;

std::vector<Route> RouteOracle::learned(const std::string& router) {
    return search_->learned(router);
}

const std::vector<Route>& RouteOracle::table(const std::string& router) {
    auto at = tables_.find(router);
    if (at == tables_.end()) at = tables_.emplace(router, search_->table(router)).first;
    return at->second;
}

long RouteOracle::paths() const {
    return search_->paths();
}

}  // namespace vexlab::test
