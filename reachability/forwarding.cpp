#include "reachability/forwarding.h"

#include <algorithm>

#include "platform/text.h"
#include "reachability/access_lists.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/lan_tables.h"
#include "reachability/nat.h"
#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

using text::iequals;

// A packet lives at most this many router hops, as a ping's time to live.
constexpr int kTimeToLive = 255;

bool nat_on(const NetworkView& view, std::string_view device) {
    const NatDevice* nat = view.nat_device(device);
    return nat && nat->nat_status.to_bool();
}

const JoinedView::Row* row_named(const NetworkView& view, std::string_view device,
                                 std::string_view interface) {
    for (const auto* row : view.route.of_device(device))
        if (iequals(row->iface->int_name, interface)) return row;
    return nullptr;
}

}  // namespace

// A packet on its way: the addresses it carries, and what may happen to it.
struct Forwarding::Packet {
    std::string source;  // empty until a router's own probe leaves by an interface
    // What the access lists judge: the source the packet was sent with,
    // before any translation.
    std::string judged;
    std::string target;
    bool reply = false;
    // A workstation's or switch's probe: its first router may translate it.
    bool translatable = false;
    std::string console;
};

// Where a packet arrived: the device holding its target, and the source
// address it carried there.
struct Forwarding::Place {
    std::string device;
    std::string source;
};

Forwarding::Forwarding(const NetworkView& view) : view_(view), tables_(view) {}

const std::vector<Route>& Forwarding::table(const std::string& router) const {
    return tables_.table(router);
}

// The route the router's table sends an address by (route_for).  The
// table's networks and masks are read as numbers once per router.  A static
// route whose next hop lies beyond another route (routes.h) is followed to
// the route that reaches that next hop, and so on, until one whose next hop
// is on the link it leaves by: the packet goes to that neighbour.  The table
// lists such a route only where the chain ends, so the bound never cuts a
// real way short.
const Route* Forwarding::route_to(const std::string& router, std::uint32_t address) const {
    auto it = compiled_.find(router);
    if (it == compiled_.end()) it = compiled_.emplace(router, compile_routes(table(router))).first;
    const Route* route = route_for(it->second, address);
    for (int step = 0; route && route->source == RouteSource::Static && step < 64; ++step) {
        const auto next_hop = parse_ipv4(route->next_hop);
        const Route* onward = next_hop ? route_for(it->second, *next_hop) : nullptr;
        if (!onward || onward->source == RouteSource::Connected) break;
        route = onward;
    }
    return route;
}

const std::vector<LinkEnd>& Forwarding::reached_from(const std::string& device,
                                                     const std::string& interface) const {
    return links().reached_from(device, interface);
}

// A workstation or a switch holds the address.
bool Forwarding::holds_host(const std::string& address) const {
    if (const auto* owner = view_.route.by_ip(address))
        return kind_of(owner->dev_name()) == Kind::Host;
    if (const SettingsRow* row = view_.settings("FastEthernet1_ip_address"))
        for (std::size_t i : view_.device_positions())
            if (!row->null[i] && row->values[i] == address) return true;
    return false;
}

Forwarding::Kind Forwarding::kind_of(const std::string& device) const {
    const auto kind = view_.device_kind(device);
    if (!kind) return Kind::None;
    if (*kind == state::kind_number(state::DeviceKind::Router)) return Kind::Router;
    if (*kind == state::kind_number(state::DeviceKind::Pc) ||
        *kind == state::kind_number(state::DeviceKind::Switch))
        return Kind::Host;
    return Kind::None;
}

// The interfaces a workstation or switch sends from: a workstation's that
// carry traffic, a switch's management interface while it has an address.
std::vector<LinkEnd> Forwarding::host_interfaces(const std::string& device) const {
    std::vector<LinkEnd> ends;
    if (view_.device_kind(device) == state::kind_number(state::DeviceKind::Switch)) {
        const auto ip = view_.setting("FastEthernet1_ip_address", device);
        if (!ip || !is_hop(*ip)) return ends;
        ends.push_back({device,
                        {},
                        *ip,
                        view_.setting("FastEthernet1_dec_mask", device).value_or(""),
                        nullptr});
        return ends;
    }
    for (const auto* row : view_.route.of_device(device))
        if (links().carries_traffic(*row))
            ends.push_back(
                {row->dev_name(), row->iface->int_name, row->iface->ip, row->iface->mask, row});
    return ends;
}

std::string Forwarding::gateway_of(const std::string& device) const {
    return view_.setting("default_gateway", device).value_or("");
}

// The device holds the address on an interface that answers: a router's or
// workstation's interface whose line protocol is up, a switch's management
// address.
bool Forwarding::owns(const std::string& device, const std::string& address) const {
    if (!is_hop(address)) return false;
    if (view_.device_kind(device) == state::kind_number(state::DeviceKind::Switch)) {
        return view_.setting("FastEthernet1_ip_address", device) == address;
    }
    for (const auto* row : view_.route.of_device(device))
        if (row->iface->ip == address && view_.carries_traffic(*row)) return true;
    return false;
}

// Carries a packet from the device it starts at to the device holding its
// target; nothing when it gets lost.  `hops` (when given) collects what a
// traceroute shows; `local` tells whether the target answered at once.
std::optional<Forwarding::Place> Forwarding::carry(const Packet& packet, const std::string& origin,
                                                   std::vector<std::string>* hops,
                                                   bool& local) const {
    if (owns(origin, packet.target)) {
        local = true;
        return Place{origin, packet.source};
    }
    switch (kind_of(origin)) {
        case Kind::Router:
            return from_router(packet, origin, nullptr, hops, local, kTimeToLive);
        case Kind::None:
            return std::nullopt;
        case Kind::Host:
            break;
    }
    const auto interfaces = host_interfaces(origin);
    // Its own subnet it reaches on its own segment only.
    for (const auto& own : interfaces) {
        if (!same_lan(packet.target, own.mask, own.ip, own.mask)) continue;
        for (const auto& end : reached_from(origin, own.interface))
            if (end.ip == packet.target) {
                local = true;
                return Place{end.device, packet.source};
            }
        return std::nullopt;
    }
    // Beyond it, through its default gateway: a router on its segment.
    const std::string gateway = gateway_of(origin);
    if (!is_hop(gateway)) return std::nullopt;
    for (const auto& own : interfaces) {
        if (!same_lan(gateway, own.mask, own.ip, own.mask)) continue;
        for (const auto& end : reached_from(origin, own.interface))
            if (end.ip == gateway && kind_of(end.device) == Kind::Router) {
                if (hops) hops->assign(2, gateway);
                return from_router(packet, end.device, &end, hops, local, kTimeToLive);
            }
    }
    return std::nullopt;
}

// The packet at a router: arrived at an interface (`arrival`), or typed on
// it (none).  The router that a workstation's or switch's packet enters
// first answers for every address of its own, as it did when it was the
// host's gateway.
std::optional<Forwarding::Place> Forwarding::from_router(const Packet& packet,
                                                         const std::string& router,
                                                         const LinkEnd* arrival,
                                                         std::vector<std::string>* hops,
                                                         bool& local, int ttl) const {
    Packet p = packet;
    const auto target = parse_ipv4(p.target);
    std::string at = router;
    const LinkEnd* in = arrival;
    bool first = true;  // the first router the packet is at
    for (; ttl > 0; --ttl, first = false) {
        const bool inbound = !in || acl_permits(view_, in->ip, Direction::Inbound, p.judged);
        if (in && owns(at, p.target)) {
            // The target's own interface takes the packet whatever its list.
            if (!(in->ip == p.target || inbound || (first && arrival))) return std::nullopt;
            if (first) local = true;
            return Place{at, p.source};
        }
        if (!inbound) return std::nullopt;
        // A translating router reached on a network its outside entries
        // give the target to answers for the host behind it.
        if (in && nat_on(view_, at) && check_nat_outside(view_, in->ip, in->mask, p.target, at))
            return Place{at, p.source};

        const Route* route = target ? route_to(at, *target) : nullptr;
        if (!route) return std::nullopt;
        const JoinedView::Row* exit = row_named(view_, at, route->interface);
        if (!exit || !links().carries_traffic(*exit)) return std::nullopt;
        const std::string& exit_ip = exit->iface->ip;
        if (!in && p.source.empty()) p.source = p.judged = exit_ip;
        // A router's own packets pass its outbound lists.
        if (in && !acl_permits(view_, exit_ip, Direction::Outbound, p.judged)) return std::nullopt;
        const bool outside = exit->iface->nat_outside_int == 1;
        const bool connected = route->source == RouteSource::Connected;
        if (first && p.translatable && nat_on(view_, at)) {
            // Translated: it leaves by an outside interface its translations
            // name, with that interface's address.  Untranslated, it gets no
            // further than the hosts on the router's own networks.
            const auto listed = translate_nat_source(view_, at, p.console);
            if (outside && std::find(listed.begin(), listed.end(), exit_ip) != listed.end()) {
                p.source = exit_ip;
                if (hops) hops->clear();
            } else if (outside || !connected || !holds_host(p.target)) {
                return std::nullopt;
            }
        }
        // A host's reply leaving a translating router by an outside
        // interface is translated and no longer answers the probe.
        if (p.reply && in && outside && nat_on(view_, at) && in->row &&
            in->row->iface->nat_inside_int == 1) {
            if (holds_host(p.source)) return std::nullopt;
        }

        const std::string& wanted = connected ? p.target : route->next_hop;
        const LinkEnd* next = nullptr;
        for (const auto& end : reached_from(at, exit->iface->int_name))
            if (end.ip == wanted) {
                next = &end;
                break;
            }
        if (!next) return std::nullopt;
        if (hops) {
            hops->push_back(exit_ip);
            hops->push_back(next->ip);
        }
        if (kind_of(next->device) != Kind::Router) {
            if (!connected) return std::nullopt;  // only a router forwards
            // A host on a network of the router the probe started from (or
            // entered first) answers at once.
            if (first) local = true;
            return Place{next->device, p.source};
        }
        at = next->device;
        in = next;
    }
    return std::nullopt;
}

Forwarded Forwarding::probe(const std::string& console, const std::string& target) const {
    Forwarded result;
    Packet packet;
    packet.target = target;
    packet.console = console;
    if (kind_of(console) == Kind::Host) {
        const auto interfaces = host_interfaces(console);
        if (interfaces.empty()) return result;
        packet.source = packet.judged = interfaces.front().ip;
        packet.translatable = true;
        result.entered_at = gateway_of(console);
    }
    result.host_target = holds_host(target);

    const auto there = carry(packet, console, &result.hops, result.local);
    if (!there) return result;
    Packet back;
    back.source = back.judged = target;
    back.target = there->source;
    back.reply = true;
    bool answered_at_once = false;
    if (!back.target.empty() && there->device != console &&
        !carry(back, there->device, nullptr, answered_at_once))
        return result;
    result.reached = true;
    return result;
}

}  // namespace vexlab::reachability
