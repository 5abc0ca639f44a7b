#include "reachability/forwarding.h"

#include <algorithm>

#include "platform/text.h"
#include "reachability/access_lists.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/nat.h"
#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

using text::iequals;

// A packet lives at most this many router hops, as a ping's time to live.
constexpr int kTimeToLive = 255;

const JoinedView::Row* row_named(const NetworkView& view, std::string_view device,
                                 std::string_view interface) {
    for (const auto* row : view.route.of_device(device))
        if (iequals(row->iface->int_name, interface)) return row;
    return nullptr;
}

}  // namespace

// A packet on its way: the addresses it carries, and the translations NAT
// made of it (an answer carries those of the packet it answers, which let
// it back in through a pool's translation).
struct Forwarding::Packet {
    std::string source;  // empty until a router's own probe leaves by an interface
    std::string target;
    std::vector<Translation> translations;
};

// Where a packet arrived: the device holding its target, and the addresses
// it carried there.
struct Forwarding::Place {
    std::string device;
    std::string source;
    std::string target;
    std::vector<Translation> translations;
};

Forwarding::Forwarding(const NetworkView& view) : view_(view), tables_(view) {}

const std::vector<Route>& Forwarding::table(const std::string& router) const {
    return tables_.table(router);
}

LinkEnds Forwarding::reached_from(const std::string& device, const std::string& interface) const {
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
// carry traffic, a switch's management interface while it has an address
// and is up.
std::vector<LinkEnd> Forwarding::host_interfaces(const std::string& device) const {
    std::vector<LinkEnd> ends;
    if (view_.device_kind(device) == state::kind_number(state::DeviceKind::Switch)) {
        const auto ip = view_.setting("FastEthernet1_ip_address", device);
        if (!ip || !is_hop(*ip) || !view_.management_up(device)) return ends;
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
        return Place{origin, packet.source, packet.target, packet.translations};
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
        for (const auto& end : reached_from(origin, own.interface)) {
            if (end.ip != packet.target) continue;
            // A router's interface takes the packet in by its inbound list.
            if (kind_of(end.device) == Kind::Router)
                return from_router(packet, end.device, &end, hops, local, kTimeToLive);
            local = true;
            return Place{end.device, packet.source, packet.target, packet.translations};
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

// The end of a router's link a packet goes to: the one holding the address
// it is sent to.  On a connected network nobody holds, a translating router
// whose outside interface is on the link takes a packet for an address it
// translates to an inside host: by a static entry, or by the translation
// the packet answers.
const LinkEnd* Forwarding::delivered_to(const Packet& packet, const std::string& router,
                                        const std::string& interface, const std::string& wanted,
                                        bool connected) const {
    const auto& ends = reached_from(router, interface);
    for (const auto& end : ends)
        if (end.addressed && end.ip == wanted) return &end;
    if (!connected || !links().sends_to(router, interface, wanted)) return nullptr;
    for (const auto& end : ends) {
        if (!end.addressed || kind_of(end.device) != Kind::Router || !end.row ||
            end.row->iface->nat_outside_int != 1 || !nat_on(view_, end.device))
            continue;
        if (static_inside_local(view_, end.device, wanted)) return &end;
        for (const auto& t : packet.translations)
            if (iequals(t.router, end.device) && t.global == wanted) return &end;
    }
    return nullptr;
}

// The packet at a router: arrived at an interface (`arrival`), or typed on
// it (none).
std::optional<Forwarding::Place> Forwarding::from_router(const Packet& packet,
                                                         const std::string& router,
                                                         const LinkEnd* arrival,
                                                         std::vector<std::string>* hops,
                                                         bool& local, int ttl) const {
    Packet p = packet;
    std::string at = router;
    const LinkEnd* in = arrival;
    bool first = true;  // the first router the packet is at
    for (; ttl > 0; --ttl, first = false) {
        // The interface's own row: two interfaces may share an address.
        const InterfaceRow* in_row = in && in->row ? in->row->iface : nullptr;
        if (in_row) {
            if (!acl_permits(view_, *in_row, Direction::Inbound, p.source)) return std::nullopt;
            if (in_row->nat_outside_int == 1 && nat_on(view_, at)) translate_in(p, at);
        }
        if (in && owns(at, p.target)) {
            if (first) local = true;
            return Place{at, p.source, p.target, p.translations};
        }

        const auto target = parse_ipv4(p.target);
        // The route the router's table sends the address by (route_for),
        // worked out for the networks that hold the address only; a static
        // route hands the packet to the gateway its next hop resolves to.
        const Route* route = target ? tables_.route_for(at, *target) : nullptr;
        if (!route) return std::nullopt;
        const JoinedView::Row* exit = row_named(view_, at, route->interface);
        if (!exit || !links().carries_traffic(*exit)) return std::nullopt;
        const std::string& exit_ip = exit->iface->ip;
        if (!in && p.source.empty()) p.source = exit_ip;
        // Inside to outside: translated before the outbound list judges it.
        if (in_row && in_row->nat_inside_int == 1 && exit->iface->nat_outside_int == 1 &&
            nat_on(view_, at) && translate_out(p, at) && first && arrival && hops)
            hops->clear();  // a translated probe is traced from its outside address
        // A router's own packets pass its outbound lists.
        if (in && !acl_permits(view_, *exit->iface, Direction::Outbound, p.source))
            return std::nullopt;

        const bool connected = route->source == RouteSource::Connected;
        const std::string wanted = connected ? p.target : std::string(first_hop(*route));
        const LinkEnd* next = delivered_to(p, at, exit->iface->int_name, wanted, connected);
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
            return Place{next->device, p.source, p.target, p.translations};
        }
        at = next->device;
        in = next;
    }
    return std::nullopt;
}

// Entering a translating router by an outside interface.
void Forwarding::translate_in(Packet& packet, const std::string& router) const {
    if (auto local = static_inside_local(view_, router, packet.target)) {
        packet.target = *local;
    } else {
        for (const auto& t : packet.translations)
            if (iequals(t.router, router) && t.global == packet.target) {
                packet.target = t.local;
                break;
            }
    }
    if (auto known_as = outside_known_as(view_, router, packet.source)) packet.source = *known_as;
}

// Leaving a translating router by an outside interface after entering by an
// inside one; true when the source was translated.
bool Forwarding::translate_out(Packet& packet, const std::string& router) const {
    if (auto host = outside_host_of(view_, router, packet.target)) packet.target = *host;
    std::optional<Translation> translation;
    for (const auto& t : packet.translations)
        if (iequals(t.router, router) && t.local == packet.source) translation = t;
    if (!translation) translation = inside_global_for(view_, router, packet.source);
    if (!translation) return false;
    packet.source = translation->global;
    packet.translations.push_back(*translation);
    return true;
}

Forwarded Forwarding::probe(const std::string& console, const std::string& target) const {
    Forwarded result;
    Packet packet;
    packet.target = target;
    if (kind_of(console) == Kind::Host) {
        const auto interfaces = host_interfaces(console);
        if (interfaces.empty()) return result;
        packet.source = interfaces.front().ip;
        result.entered_at = gateway_of(console);
    }
    result.host_target = holds_host(target);

    const auto there = carry(packet, console, &result.hops, result.local);
    if (!there) return result;
    if (there->device != console) {
        // The answer goes from the address the probe reached back to the
        // address it came from, and answers only from the probed address.
        Packet back{there->target, there->source, there->translations};
        bool answered_at_once = false;
        const auto answer = carry(back, there->device, nullptr, answered_at_once);
        if (!answer || !iequals(answer->device, console) || answer->source != target) return result;
    }
    result.reached = true;
    result.device = there->device;
    return result;
}

}  // namespace vexlab::reachability
