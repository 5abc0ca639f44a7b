/*
 * Traces a probe and its answer hop by hop over the route oracle's interfaces, segments, tables,
 * NAT rows and access lists. probe clears the per-probe translations, then travel carries the
 * packet from the console: a workstation or switch enters its first router through first_router,
 * and each router's decide applies in turn the inbound list, inbound NAT, delivery, route and
 * step_for, outbound NAT, the outbound list and frame_to. made_ is state shared by the NAT
 * methods: translate_outbound adds pool translations, and translate_inbound and translates read
 * them, so the answer's trip back can undo what the trip out made.
 */
#include "support/forwarding_oracle.h"

#include <algorithm>

namespace vexlab::test {

namespace {

// A probe crosses at most this many routers, as a ping's time to live.
constexpr int kTimeToLive = 255;
// A static route's next hop is looked up again at most this often.
constexpr int kMostLookups = 16;

// Both names pass through oracle_lower, so names that differ only in letter case match.
bool same(const std::string& a, const std::string& b) {
    return oracle_lower(a) == oracle_lower(b);
}

}  // namespace

// A device of kind 2 has at most one end: its FastEthernet1 address and mask with an empty
// interface, and none while its management is down or either setting fails to parse. Any other
// device has one end per interface that carries and is addressed.
std::vector<ForwardingOracle::End> ForwardingOracle::ends_of(const std::string& device) const {
    std::vector<End> ends;
    if (routes_.kind(device) == 2) {
        const auto ip = oracle_address(routes_.setting("FastEthernet1_ip_address", device));
        const auto mask = oracle_address(routes_.setting("FastEthernet1_dec_mask", device));
        if (ip && mask && routes_.management_up(device)) ends.push_back({device, "", *ip, *mask});
        return ends;
    }
    for (const auto& i : routes_.interfaces())
        if (same(i.device, device) && i.carries && i.addressed())
            ends.push_back({i.device, i.name, *i.ip, *i.mask});
    return ends;
}

// The ends a frame sent out of an end reaches: the other members of its
// segment, or the far end of its cable (a switch's port takes no address).
std::vector<ForwardingOracle::End> ForwardingOracle::on_link(const End& from) const {
    std::vector<End> ends;
    // A negative segment number means the end is on no segment, so its cable's far end is the only
    // candidate.
    const int segment = routes_.segment_of(from.device, from.interface);
    if (segment >= 0) {
        for (const auto& m : routes_.segments()[static_cast<std::size_t>(segment)].members) {
            if (same(m.device, from.device) && same(m.interface, from.interface)) continue;
            // A member with no interface stands for the whole device, which contributes whatever
            // ends ends_of lists for it.
            if (m.interface.empty()) {
                for (const auto& e : ends_of(m.device)) ends.push_back(e);
            } else if (const auto* i = routes_.find(m.device, m.interface);
                       i && i->carries && i->addressed()) {
                ends.push_back({i->device, i->name, *i->ip, *i->mask});
            }
        }
        return ends;
    }
    // An end with an empty interface has no cable, so off a segment it reaches nothing.
    const auto* own = from.interface.empty() ? nullptr : routes_.find(from.device, from.interface);
    if (!own || !own->carries) return ends;
    const auto* far = routes_.find(own->far_device, own->far_name);
    // A kind 2 device at the far end takes no frame by its port; its address lives on its
    // management end.
    if (far && far->carries && far->addressed() && far->device_kind != 2)
        ends.push_back({far->device, far->name, *far->ip, *far->mask});
    return ends;
}

// An interface that does not carry, or a management interface that is down, owns no address,
// because ends_of leaves it out.
bool ForwardingOracle::owns(const std::string& device, std::uint32_t address) const {
    const auto ends = ends_of(device);
    return std::any_of(ends.begin(), ends.end(), [&](const End& e) { return e.ip == address; });
}

// A router translates a global address it holds as a static entry's inside global, or one it
// handed out from a pool earlier in this probe, as recorded in made_.
bool ForwardingOracle::translates(const std::string& router, std::uint32_t global) const {
    for (const auto& n : routes_.nat())
        if (same(n.device, router) && oracle_address(n.inside_global) == global) return true;
    const auto made = made_.find(oracle_lower(router));
    return made != made_.end() && std::any_of(made->second.begin(), made->second.end(),
                                              [&](const auto& t) { return t.second == global; });
}

// The end on the exit's link that takes a frame for the step's address.
std::optional<ForwardingOracle::End> ForwardingOracle::frame_to(const End& exit,
                                                                const Step& step) const {
    // When the leaving interface's sends_to refuses the step's address, nothing on the link is
    // tried.
    const auto* out = routes_.find(exit.device, exit.interface);
    if (out && !RouteOracle::sends_to(*out, step.address, false)) return std::nullopt;
    const auto ends = on_link(exit);
    for (const auto& e : ends)
        if (e.ip == step.address) return e;
    // From here on no end holds the address. Only a connected step's destination can still be
    // taken, by a kind 1 router's NAT-outside end that translates it.
    if (!step.connected) return std::nullopt;
    for (const auto& e : ends) {
        const auto* far = routes_.find(e.device, e.interface);
        if (far && far->device_kind == 1 && far->nat_outside && routes_.nat_on(e.device) &&
            translates(e.device, step.address))
            return e;
    }
    return std::nullopt;
}

std::optional<ForwardingOracle::Step> ForwardingOracle::step_for(
    const std::vector<OracleRoute>& table, const OracleRoute& route, std::uint32_t destination) {
    // Callers pass a route with at least one way, and only the first of equal ways is used.
    const OracleWay& way = route.ways.front();
    if (route.code == 'C') return Step{way.interface, destination, true};
    if (route.code != 'S') return Step{way.interface, way.next_hop, false};
    std::uint32_t hop = way.next_hop;
    // Sixteen lookups bound a chain of static routes that point at each other; past that, the
    // packet is dropped.
    for (int lookups = 0; lookups < kMostLookups; ++lookups) {
        const OracleRoute* holder = RouteOracle::lookup(table, hop);
        if (!holder || holder->ways.empty()) return std::nullopt;
        const OracleWay& first = holder->ways.front();
        if (holder->code == 'C') return Step{first.interface, hop, false};
        if (holder->code != 'S') return Step{first.interface, first.next_hop, false};
        hop = first.next_hop;
    }
    return std::nullopt;
}

// For the destination, static entries win over made_ translations, and the first matching row is
// used; with no match the destination stays as it is.
void ForwardingOracle::translate_inbound(const std::string& router, Packet& packet) const {
    std::optional<std::uint32_t> local;
    for (const auto& n : routes_.nat())
        if (!local && same(n.device, router) &&
            oracle_address(n.inside_global) == packet.destination)
            local = oracle_address(n.inside_local);
    if (const auto made = made_.find(oracle_lower(router)); !local && made != made_.end())
        for (const auto& [inside, global] : made->second)
            if (!local && global == packet.destination) local = inside;
    if (local) packet.destination = *local;
    // Independently of the destination, an outside host's real source address is shown to the
    // inside as its outside_known_as address.
    for (const auto& n : routes_.nat())
        if (same(n.device, router) && oracle_address(n.outside_host) == packet.source) {
            packet.source = *oracle_address(n.outside_known_as);
            break;
        }
}

// The destination is rewritten first. The source is then looked up in static inside entries, then
// in this router's made_ translations, then in the pools in order.
bool ForwardingOracle::translate_outbound(const std::string& router, Packet& packet) {
    for (const auto& n : routes_.nat())
        if (same(n.device, router) && oracle_address(n.outside_known_as) == packet.destination) {
            packet.destination = *oracle_address(n.outside_host);
            break;
        }
    std::optional<std::uint32_t> global;
    for (const auto& n : routes_.nat())
        if (!global && same(n.device, router) && oracle_address(n.inside_local) == packet.source)
            global = oracle_address(n.inside_global);
    // operator[] creates this router's list even when nothing is added, so translates and
    // translate_inbound later find an empty list.
    auto& made = made_[oracle_lower(router)];
    for (const auto& [inside, given] : made)
        if (!global && inside == packet.source) global = given;
    for (const auto& p : routes_.pools())
        if (!global && same(p.device, router) && routes_.permits(router, p.acl, packet.source)) {
            global = p.first;
            made.emplace_back(packet.source, p.first);
        }
    // Without a translation the source stays unchanged and decide still forwards the packet; the
    // false result only keeps travel from clearing the hops.
    if (!global) return false;
    packet.source = *global;
    return true;
}

ForwardingOracle::Decision ForwardingOracle::decide(const std::string& router, const End* arrival,
                                                    Packet packet) {
    // Every early return below leaves the decision a Drop.
    Decision d;
    const OracleInterface* in =
        arrival ? routes_.find(arrival->device, arrival->interface) : nullptr;
    const bool nat = routes_.nat_on(router);
    // A packet the router sends itself (arrival null) skips the inbound list, inbound NAT and the
    // ownership test; travel checks ownership before the first decision.
    if (in) {
        if (!routes_.permits(router, in->in_acl, packet.source)) return d;
        if (in->nat_outside && nat) translate_inbound(router, packet);
        // Ownership is tested after inbound NAT, so a packet for a translated global address is
        // judged by its inside local address.
        if (owns(router, packet.destination)) {
            d.kind = Decision::Kind::Take;
            d.packet = packet;
            return d;
        }
    }
    const auto& table = routes_.table(router);
    const OracleRoute* route = RouteOracle::lookup(table, packet.destination);
    if (!route || route->ways.empty()) return d;
    const auto step = step_for(table, *route, packet.destination);
    if (!step) return d;
    // The exit must be one of the router's ends, so a route out of an interface that does not
    // carry or has no address drops the packet.
    const auto ends = ends_of(router);
    const auto exit = std::find_if(
        ends.begin(), ends.end(), [&](const End& e) { return same(e.interface, step->interface); });
    if (exit == ends.end()) return d;
    const OracleInterface* out = routes_.find(router, exit->interface);
    // A router's own packet, still with source 0, takes the address of the interface it leaves by.
    if (!in && packet.source == 0) packet.source = exit->ip;
    if (in && in->nat_inside && out->nat_outside && nat)
        d.translated = translate_outbound(router, packet);
    // The outbound list sees the source after NAT and is skipped for the router's own packets.
    if (in && !routes_.permits(router, out->out_acl, packet.source)) return d;
    const auto next = frame_to(*exit, *step);
    if (!next) return d;
    d.kind = Decision::Kind::Send;
    d.packet = packet;
    d.exit = *exit;
    d.next = *next;
    d.connected = step->connected;
    return d;
}

// Where a workstation's or switch's packet enters a router: on its own
// subnet the end holding the destination (a workstation or switch there
// takes it at once), beyond it the gateway.
std::optional<ForwardingOracle::End> ForwardingOracle::first_router(const std::string& origin,
                                                                    Packet& packet,
                                                                    Trip& trip) const {
    // No ends means the origin cannot send at all.
    const auto own = ends_of(origin);
    if (own.empty()) return std::nullopt;
    if (packet.source == 0) packet.source = own.front().ip;
    // Only the first own end whose subnet holds the destination is tried. If no end on its link
    // has that address, the probe fails without trying the gateway.
    for (const auto& o : own) {
        if ((packet.destination & o.mask) != (o.ip & o.mask)) continue;
        for (const auto& e : on_link(o)) {
            if (e.ip != packet.destination) continue;
            // A router on the subnet becomes the arrival point, and its decide then takes the
            // packet as its own. Any other device takes the packet here, and no hop is recorded.
            if (routes_.kind(e.device) == 1) return e;
            trip.taken_by = e.device;
            trip.packet = packet;
            return std::nullopt;
        }
        return std::nullopt;
    }
    const auto gateway = oracle_address(routes_.setting("default_gateway", origin));
    if (!gateway) return std::nullopt;
    for (const auto& o : own) {
        if ((*gateway & o.mask) != (o.ip & o.mask)) continue;
        for (const auto& e : on_link(o))
            if (e.ip == *gateway && routes_.kind(e.device) == 1) {
                // Writing the gateway twice keeps the hops in pairs of leaving and reached
                // addresses, like the pairs travel adds.
                trip.hops = {oracle_text(*gateway), oracle_text(*gateway)};
                return e;
            }
    }
    return std::nullopt;
}

ForwardingOracle::Trip ForwardingOracle::travel(const std::string& origin, Packet packet) {
    Trip trip;
    // A probe to one of the origin's own addresses is taken at once, with no hops.
    if (owns(origin, packet.destination)) {
        trip.taken_by = origin;
        trip.packet = packet;
        return trip;
    }
    std::string at = origin;
    std::optional<End> arrival;
    // Only a kind 1 origin decides on its own packet with no arrival. Any other origin starts at
    // the router first_router found, or stops when it found none, possibly with taken_by already
    // set.
    if (routes_.kind(origin) != 1) {
        arrival = first_router(origin, packet, trip);
        if (!arrival) return trip;
        at = arrival->device;
    }
    // Each pass is one router's decision; kTimeToLive passes without delivery end the trip
    // untaken, as a routing loop would.
    for (int ttl = 0; ttl < kTimeToLive; ++ttl) {
        const Decision d = decide(at, arrival ? &*arrival : nullptr, packet);
        // A workstation's or switch's probe that its first router translates
        // is traced from the outside.
        if (d.translated && arrival && ttl == 0) trip.hops.clear();
        if (d.kind == Decision::Kind::Drop) return trip;
        packet = d.packet;
        if (d.kind == Decision::Kind::Take) {
            trip.taken_by = at;
            trip.packet = packet;
            return trip;
        }
        trip.hops.push_back(oracle_text(d.exit.ip));
        trip.hops.push_back(oracle_text(d.next.ip));
        // The pair is recorded before this check, so a probe handed to a non-router still shows
        // where it went.
        if (routes_.kind(d.next.device) != 1) {
            // Only a router sends a packet on.
            if (d.connected && d.next.ip == packet.destination) {
                trip.taken_by = d.next.device;
                trip.packet = packet;
            }
            return trip;
        }
        // Zero handoffs from router to router is what probe reads as a local answer.
        ++trip.between_routers;
        at = d.next.device;
        // The next router's end becomes the arrival, so that router applies its inbound list and
        // NAT.
        arrival = d.next;
    }
    return trip;
}

ForwardingOracle::Answer ForwardingOracle::probe(const std::string& console,
                                                 const std::string& target) {
    Answer answer;
    // Translations from an earlier probe must not leak into this one. They are kept through both
    // trips, so translate_inbound can turn the answer back.
    made_.clear();
    const auto address = oracle_address(target);
    if (!address) return answer;
    // Source 0 lets first_router or the first router's exit fill in the source.
    const Trip there = travel(console, {0, *address});
    answer.hops = there.hops;
    if (!there.taken_by) return answer;
    answer.local = there.between_routers == 0;
    if (same(*there.taken_by, console)) {
        answer.reached = true;
        return answer;
    }
    const Trip back = travel(*there.taken_by, {there.packet.destination, there.packet.source});
    // The answer counts only if it reaches the console with its source still the target address,
    // so translating the answer's source spoils it.
    answer.reached =
        back.taken_by && same(*back.taken_by, console) && back.packet.source == *address;
    return answer;
}

}  // namespace vexlab::test
