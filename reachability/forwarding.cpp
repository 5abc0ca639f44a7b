#include "reachability/forwarding.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>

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

// A router a traced probe was at: how the packet arrived and, when the
// router sent it on, which way.
struct Forwarding::Step {
    std::string router;
    const LinkEnd* in = nullptr;  // none: typed on the router
    std::string source;
    std::vector<Translation> translations;
    // NAT may translate it here: it entered by an inside or an outside
    // interface of a router with NAT on.
    bool translating = false;
    bool sent = false;      // the router sent it on, as follows
    std::string exit = {};  // the route's interface
    bool connected = false;
    std::string wanted = {};      // the address it was handed to
    std::string source_out = {};  // its source as it left
    const LinkEnd* next = nullptr;
    bool next_is_router = false;
};

// What a walk keeps as it goes, and what it goes by.
struct Forwarding::Walk {
    std::vector<std::string>* hops = nullptr;  // what a traceroute shows
    std::vector<Step>* steps = nullptr;        // the routers the packet was at
    // A trace's steps, followed while the packet arrives as the trace's did.
    const std::vector<Step>* traced = nullptr;
    WaysBack* ways_back = nullptr;  // the ways back a trace's answers took
    bool local = false;             // the target answered at once
};

// A router's turn with a packet: it holds the target (or hands the packet to
// the host holding it), sends it on, or drops it.
struct Forwarding::Turn {
    enum class Outcome { Lost, Arrived, Onward };
    Outcome outcome = Outcome::Lost;
    std::string device;             // arrived: the device holding the target
    const LinkEnd* next = nullptr;  // onward: the end the packet goes to
    // Nothing the router did read the packet's source: no access list
    // judged it, NAT did not act, the router did not give it one.
    bool source_blind = true;

    Turn arrive(const std::string& holder) {
        outcome = Outcome::Arrived;
        device = holder;
        return *this;
    }
    Turn go_to(const LinkEnd* end) {
        outcome = Outcome::Onward;
        next = end;
        return *this;
    }
};

// The ways back a trace's answers took.  From a router a way went through
// (the end it arrived at, the packet's target and translations, whether it
// had a source yet), a way goes on alike whatever the source until a router
// reads it; what is kept is where the way ended, or the router where the
// source was read next, and how many routers on.
struct Forwarding::WaysBack {
    struct Known {
        int turns = 0;  // routers gone through before, or up to where it ended
        bool ends = false;
        std::optional<std::string> arrived;  // ends: the device; none: lost
        std::string at;                      // else: the router reading the source
        const LinkEnd* in = nullptr;
    };
    struct Visit {
        std::string key;
        std::string at;
        const LinkEnd* in;
        int ttl;  // before the router's turn
        bool source_blind = true;
    };
    std::unordered_map<std::string, Known> known;

    static std::string key(const std::string& at, const LinkEnd* in, const Packet& p) {
        std::string key = at + '\n' + std::to_string(reinterpret_cast<std::uintptr_t>(in)) +
                          (p.source.empty() ? "\n-" : "\n+") + p.target;
        for (const auto& t : p.translations)
            key += '\n' + t.router + ' ' + t.local + ' ' + t.global;
        return key;
    }

    // A way that ended with `ttl` routers left, at `arrived` or lost.
    void remember(const std::vector<Visit>& visits, int ttl,
                  const std::optional<std::string>& arrived) {
        const Visit* reads = nullptr;  // the next visit whose turn read the source
        for (auto v = visits.rbegin(); v != visits.rend(); ++v) {
            if (!v->source_blind) {
                reads = &*v;
                continue;
            }
            Known k;
            if (reads) {
                k.turns = v->ttl - reads->ttl;
                k.at = reads->at;
                k.in = reads->in;
            } else {
                k.turns = v->ttl - ttl;
                k.ends = true;
                k.arrived = arrived;
            }
            known.emplace(v->key, std::move(k));
        }
    }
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
// target; nothing when it gets lost.  The walk collects what a traceroute
// shows and tells whether the target answered at once.
std::optional<Forwarding::Place> Forwarding::carry(const Packet& packet, const std::string& origin,
                                                   Walk& walk) const {
    if (owns(origin, packet.target)) {
        walk.local = true;
        return Place{origin, packet.source, packet.target, packet.translations};
    }
    switch (kind_of(origin)) {
        case Kind::Router:
            return from_router(packet, origin, nullptr, walk, kTimeToLive);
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
                return from_router(packet, end.device, &end, walk, kTimeToLive);
            walk.local = true;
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
                if (walk.hops) walk.hops->assign(2, gateway);
                return from_router(packet, end.device, &end, walk, kTimeToLive);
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
    const LinkEnds ends = reached_from(router, interface);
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

namespace {

bool same_translations(const std::vector<Translation>& a, const std::vector<Translation>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.router == y.router && x.local == y.local && x.global == y.global;
    });
}

}  // namespace

// The packet at a router: arrived at an interface (`arrival`), or typed on
// it (none).  While it arrives at a router as the trace the walk follows
// did, the router's turn is the trace's where the packet's target leads the
// same way.
std::optional<Forwarding::Place> Forwarding::from_router(const Packet& packet,
                                                         const std::string& router,
                                                         const LinkEnd* arrival, Walk& walk,
                                                         int ttl) const {
    if (walk.ways_back) return back_from(packet, router, arrival, walk, ttl);
    Packet p = packet;
    std::string at = router;
    const LinkEnd* in = arrival;
    const std::size_t traced = walk.traced ? walk.traced->size() : 0;
    std::size_t step = 0;  // the trace's step, while the packet goes its way
    for (bool first = true; ttl > 0; --ttl, first = false) {
        std::optional<Turn> turn;
        if (step < traced) {
            const Step& s = (*walk.traced)[step];
            if (s.in == in && s.router == at && s.source == p.source &&
                same_translations(s.translations, p.translations))
                turn = turn_as_traced(s, p, first, walk);
            else
                step = traced;
        }
        if (!turn) turn = turn_at(p, at, in, first, walk);
        if (turn->outcome == Turn::Outcome::Arrived)
            return Place{turn->device, p.source, p.target, p.translations};
        if (turn->outcome == Turn::Outcome::Lost) return std::nullopt;
        at = turn->next->device;
        in = turn->next;
        if (step < traced) ++step;
    }
    return std::nullopt;
}

// The way back of a trace's answer, as from_router, but where it reaches a
// router as an earlier answer's way did, it goes on as that one went to the
// next router that reads the source, or ends as that one ended.
std::optional<Forwarding::Place> Forwarding::back_from(const Packet& packet,
                                                       const std::string& router,
                                                       const LinkEnd* arrival, Walk& walk,
                                                       int ttl) const {
    WaysBack& ways = *walk.ways_back;
    Packet p = packet;
    std::string at = router;
    const LinkEnd* in = arrival;
    std::vector<WaysBack::Visit> visits;
    auto ended = [&](const std::optional<std::string>& arrived) -> std::optional<Place> {
        ways.remember(visits, ttl, arrived);
        if (!arrived) return std::nullopt;
        return Place{*arrived, p.source, p.target, p.translations};
    };
    for (bool first = true; ttl > 0; first = false) {
        std::string key = WaysBack::key(at, in, p);
        if (const auto known = ways.known.find(key); known != ways.known.end()) {
            const WaysBack::Known k = known->second;
            // Lost where its time to live runs out, which nothing keeps.
            if (k.turns > ttl) return std::nullopt;
            ttl -= k.turns;
            if (k.ends) return ended(k.arrived);
            if (ttl == 0) return std::nullopt;
            at = k.at;
            in = k.in;
            key = WaysBack::key(at, in, p);
        }
        visits.push_back({std::move(key), at, in, ttl});
        const Turn turn = turn_at(p, at, in, first, walk);
        visits.back().source_blind = turn.source_blind;
        --ttl;
        if (turn.outcome == Turn::Outcome::Arrived) return ended(turn.device);
        if (turn.outcome == Turn::Outcome::Lost) return ended(std::nullopt);
        at = turn.next->device;
        in = turn.next;
    }
    return std::nullopt;
}

// A router's turn with a packet that arrived at `in` (none: typed on it).
Forwarding::Turn Forwarding::turn_at(Packet& p, const std::string& at, const LinkEnd* in,
                                     bool first, Walk& walk) const {
    Turn turn;
    // The interface's own row: two interfaces may share an address.
    const InterfaceRow* in_row = in && in->row ? in->row->iface : nullptr;
    const bool translating = in_row &&
                             (in_row->nat_inside_int == 1 || in_row->nat_outside_int == 1) &&
                             nat_on(view_, at);
    Step* step =
        walk.steps ? &walk.steps->emplace_back(Step{at, in, p.source, p.translations, translating})
                   : nullptr;
    turn.source_blind =
        !translating && !(in_row && !admits_every_source(view_, *in_row, Direction::Inbound));
    if (in_row) {
        if (!acl_permits(view_, *in_row, Direction::Inbound, p.source)) return turn;
        if (in_row->nat_outside_int == 1 && translating) translate_in(p, at);
    }
    if (in && owns(at, p.target)) {
        if (first) walk.local = true;
        return turn.arrive(at);
    }

    const auto target = parse_ipv4(p.target);
    // The route the router's table sends the address by (route_for),
    // worked out for the networks that hold the address only; a static
    // route hands the packet to the gateway its next hop resolves to.
    const Route* route = target ? tables_.route_for(at, *target) : nullptr;
    if (!route) return turn;
    const JoinedView::Row* exit = links().first_row(at, route->interface);
    if (!exit || !links().carries_traffic(*exit)) return turn;
    const std::string& exit_ip = exit->iface->ip;
    if (!in && p.source.empty()) {
        p.source = exit_ip;
        turn.source_blind = false;
    }
    // Inside to outside: translated before the outbound list judges it.
    if (in_row && in_row->nat_inside_int == 1 && exit->iface->nat_outside_int == 1 && translating &&
        translate_out(p, at) && first && in && walk.hops)
        walk.hops->clear();  // a translated probe is traced from its outside address
    // A router's own packets pass its outbound lists.
    if (in && !admits_every_source(view_, *exit->iface, Direction::Outbound)) {
        turn.source_blind = false;
        if (!acl_permits(view_, *exit->iface, Direction::Outbound, p.source)) return turn;
    }

    const bool connected = route->source == RouteSource::Connected;
    const std::string wanted = connected ? p.target : std::string(first_hop(*route));
    const LinkEnd* next = delivered_to(p, at, exit->iface->int_name, wanted, connected);
    if (!next) return turn;
    if (walk.hops) {
        walk.hops->push_back(exit_ip);
        walk.hops->push_back(next->ip);
    }
    const bool to_router = kind_of(next->device) == Kind::Router;
    if (step) {
        step->sent = true;
        step->exit = route->interface;
        step->connected = connected;
        step->wanted = wanted;
        step->source_out = p.source;
        step->next = next;
        step->next_is_router = to_router;
    }
    if (!to_router) {
        if (!connected) return turn;  // only a router forwards
        // A host on a network of the router the probe started from (or
        // entered first) answers at once.
        if (first) walk.local = true;
        return turn.arrive(next->device);
    }
    return turn.go_to(next);
}

// The turn of a router with a packet that arrived as the trace's did: at
// the same interface, with the same source and translations, where NAT does
// not act.  The access lists judged the trace's packet on the same source
// and let it through, so only what the packet's own target decides is
// worked out: whether the router holds it, and its route.  Nothing when the
// route is not the trace's; the router then takes its turn in full.
std::optional<Forwarding::Turn> Forwarding::turn_as_traced(const Step& step, Packet& p, bool first,
                                                           Walk& walk) const {
    if (step.translating || !step.sent) return std::nullopt;
    Turn turn;
    if (step.in && owns(step.router, p.target)) {
        if (first) walk.local = true;
        return turn.arrive(step.router);
    }
    const auto target = parse_ipv4(p.target);
    const Route* route = target ? tables_.route_for(step.router, *target) : nullptr;
    if (!route) return turn;
    const bool connected = route->source == RouteSource::Connected;
    if (connected != step.connected || !iequals(route->interface, step.exit) ||
        (connected ? p.target : first_hop(*route)) != step.wanted)
        return std::nullopt;
    p.source = step.source_out;
    if (!step.next_is_router) {
        if (!connected) return turn;
        if (first) walk.local = true;
        return turn.arrive(step.next->device);
    }
    return turn.go_to(step.next);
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

// The probe's way to the target and its answer's way back: where it
// arrived, when the answer came back to the console from the address
// probed.
std::optional<Forwarding::Place> Forwarding::answered(const std::string& console,
                                                      const std::string& target, Walk& out,
                                                      Walk& back) const {
    Packet packet;
    packet.target = target;
    if (kind_of(console) == Kind::Host) {
        const auto interfaces = host_interfaces(console);
        if (interfaces.empty()) return std::nullopt;
        packet.source = interfaces.front().ip;
    }
    const auto there = carry(packet, console, out);
    if (!there || there->device == console) return there;
    // The answer goes from the address the probe reached back to the
    // address it came from, and answers only from the probed address.
    const Packet answer{there->target, there->source, there->translations};
    const auto returned = carry(answer, there->device, back);
    if (!returned || !iequals(returned->device, console) || returned->source != target)
        return std::nullopt;
    return there;
}

Forwarded Forwarding::probe(const std::string& console, const std::string& target) const {
    Walk out;
    return probe(console, target, out);
}

Forwarded Forwarding::probe(const std::string& console, const std::string& target,
                            Walk& out) const {
    Forwarded result;
    if (kind_of(console) == Kind::Host) {
        if (host_interfaces(console).empty()) return result;
        result.entered_at = gateway_of(console);
    }
    result.host_target = holds_host(target);
    out.hops = &result.hops;
    Walk back;
    const auto there = answered(console, target, out, back);
    out.hops = nullptr;
    result.local = out.local;
    if (!there) return result;
    result.reached = true;
    result.device = there->device;
    return result;
}

// Each address the hops show is judged as a ping of it from the console, in
// the order shown: the ping follows the trace's own steps while its route is
// the trace's, and its answer's way back goes as the earlier answers' ways
// where it joins them.
Traced Forwarding::trace(const std::string& console, const std::string& target,
                         std::size_t lost_hops) const {
    Traced traced;
    std::vector<Step> steps;
    Walk out;
    out.steps = &steps;
    traced.forwarded = probe(console, target, out);
    std::vector<std::string>& hops = traced.forwarded.hops;
    if (!traced.forwarded.reached && hops.size() > lost_hops) hops.resize(lost_hops);
    WaysBack ways_back;
    std::map<std::string, bool> judged;
    for (const auto& hop : hops) {
        auto it = judged.find(hop);
        if (it == judged.end()) {
            Walk there;
            there.traced = &steps;
            Walk back;
            back.ways_back = &ways_back;
            it = judged.emplace(hop, answered(console, hop, there, back).has_value()).first;
        }
        traced.answered.push_back(it->second);
    }
    return traced;
}

}  // namespace vexlab::reachability
