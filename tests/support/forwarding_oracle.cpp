#include "support/forwarding_oracle.h"

#include <algorithm>
#include <cctype>

namespace vexlab::test {

namespace {

bool same(const std::string& a, const std::string& b) {
    return oracle_lower(a) == oracle_lower(b);
}

}  // namespace

std::vector<ForwardingOracle::End> ForwardingOracle::ends_of(const std::string& device) const {
    std::vector<End> ends;
    if (routes_.kind(device) == 2) {
        const auto ip = oracle_address(routes_.setting("FastEthernet1_ip_address", device));
        const auto mask = oracle_address(routes_.setting("FastEthernet1_dec_mask", device));
        if (ip && mask) ends.push_back({device, "", *ip, *mask});
        return ends;
    }
    for (const auto& i : routes_.interfaces())
        if (same(i.device, device) && i.carries && i.addressed())
            ends.push_back({i.device, i.name, *i.ip, *i.mask});
    return ends;
}

std::vector<ForwardingOracle::End> ForwardingOracle::reached(const End& from) const {
    std::vector<End> ends;
    const int segment = routes_.segment_of(from.device, from.interface);
    if (segment >= 0) {
        for (const auto& m : routes_.segments()[static_cast<std::size_t>(segment)].members) {
            if (same(m.device, from.device) && same(m.interface, from.interface)) continue;
            if (m.interface.empty()) {
                for (const auto& e : ends_of(m.device)) ends.push_back(e);
                continue;
            }
            const auto* i = routes_.find(m.device, m.interface);
            if (i && i->carries && i->addressed())
                ends.push_back({i->device, i->name, *i->ip, *i->mask});
        }
        return ends;
    }
    if (from.interface.empty()) return ends;
    const auto* own = routes_.find(from.device, from.interface);
    if (!own || !own->carries) return ends;
    const auto* far = routes_.find(own->far_device, own->far_name);
    if (far && far->carries && far->addressed() && far->device_kind != 2)
        ends.push_back({far->device, far->name, *far->ip, *far->mask});
    return ends;
}

bool ForwardingOracle::owns(const std::string& device, std::uint32_t address) const {
    for (const auto& e : ends_of(device))
        if (e.ip == address) return true;
    return false;
}

std::optional<std::uint32_t> ForwardingOracle::static_local(const std::string& router,
                                                            std::uint32_t global) const {
    for (const auto& n : routes_.nat())
        if (same(n.device, router) && oracle_address(n.inside_global) == global)
            return oracle_address(n.inside_local);
    return std::nullopt;
}

bool ForwardingOracle::answers_for(const std::string& router, std::uint32_t address) const {
    if (static_local(router, address)) return true;
    for (const auto& t : translations_)
        if (same(t.router, router) && t.global == address) return true;
    return false;
}

bool ForwardingOracle::permits(const std::string& router, int list, std::uint32_t source) const {
    if (list <= 0) return true;
    bool any = false;
    for (const auto& a : routes_.acls()) {
        if (a.number != list || !same(a.device, router)) continue;
        any = true;
        if (oracle_lower(a.ip) == "any") return !a.deny;
        const auto ip = oracle_address(a.ip), wildcard = oracle_address(a.wildcard);
        if (!ip || !wildcard) continue;
        if ((*ip & ~*wildcard) == (source & ~*wildcard)) return !a.deny;
    }
    // A list with no entries permits everything; a list's end denies.
    return !any;
}

std::optional<ForwardingOracle::Arrival> ForwardingOracle::route(std::string at,
                                                                 std::optional<End> in,
                                                                 Packet packet,
                                                                 std::vector<std::string>* hops,
                                                                 bool& chose) {
    for (int ttl = 0; ttl < 64; ++ttl) {
        const OracleInterface* arrival = in ? routes_.find(in->device, in->interface) : nullptr;
        if (arrival) {
            if (!permits(at, arrival->in_acl, packet.source)) return std::nullopt;
            if (arrival->nat_outside) {
                if (const auto local = static_local(at, packet.destination)) {
                    packet.destination = *local;
                    chose = true;
                } else {
                    for (const auto& t : translations_)
                        if (same(t.router, at) && t.global == packet.destination) {
                            packet.destination = t.local;
                            chose = true;
                            break;
                        }
                }
            }
        }
        if (owns(at, packet.destination)) return Arrival{at, packet};
        const OracleRoute* route = RouteOracle::lookup(routes_.table(at), packet.destination);
        if (!route || route->ways.empty()) return std::nullopt;
        if (route->ways.size() > 1) chose = true;
        const OracleWay& way = route->ways.front();
        std::optional<End> exit;
        for (const auto& e : ends_of(at))
            if (same(e.interface, way.interface)) exit = e;
        if (!exit) return std::nullopt;
        const OracleInterface* leaving = routes_.find(at, exit->interface);
        if (!arrival && packet.source == 0) packet.source = exit->ip;
        if (arrival && arrival->nat_inside && leaving->nat_outside) {
            std::optional<std::uint32_t> global;
            for (const auto& n : routes_.nat())
                if (same(n.device, at) && oracle_address(n.inside_local) == packet.source)
                    global = oracle_address(n.inside_global);
            if (!global)
                for (const auto& p : routes_.pools())
                    if (same(p.device, at) && permits(at, p.acl, packet.source)) {
                        global = p.first;
                        translations_.push_back({at, p.first, packet.source});
                        break;
                    }
            if (global) {
                packet.source = *global;
                chose = true;
            }
        }
        if (arrival && !permits(at, leaving->out_acl, packet.source)) return std::nullopt;
        const bool connected = route->code == 'C';
        std::uint32_t wanted = connected ? packet.destination : way.next_hop;
        // A next hop off the exit's link is looked up again in the same
        // table, as often as it takes, as a router forwards by a recursive
        // static route.
        const auto on_link = [&](std::uint32_t address) {
            const auto ends = reached(*exit);
            return std::any_of(ends.begin(), ends.end(),
                               [&](const End& e) { return e.ip == address; });
        };
        for (int depth = 0; !connected && depth < 8 && !on_link(wanted); ++depth) {
            const OracleRoute* further = RouteOracle::lookup(routes_.table(at), wanted);
            if (!further || further->ways.empty() || further->code == 'C') break;
            wanted = further->ways.front().next_hop;
        }
        std::optional<End> next;
        for (const auto& e : reached(*exit))
            if (!next && e.ip == wanted) next = e;
        if (!next && connected)
            for (const auto& e : reached(*exit))
                if (!next && routes_.kind(e.device) == 1 && answers_for(e.device, wanted)) next = e;
        if (!next) return std::nullopt;
        if (hops) {
            hops->push_back(oracle_text(exit->ip));
            hops->push_back(oracle_text(next->ip));
        }
        if (routes_.kind(next->device) != 1) {
            if (!connected || next->ip != packet.destination) return std::nullopt;
            return Arrival{next->device, packet};
        }
        at = next->device;
        in = next;
    }
    return std::nullopt;
}

std::optional<ForwardingOracle::Arrival> ForwardingOracle::send(const std::string& origin,
                                                                Packet packet, bool fixed_source,
                                                                std::vector<std::string>* hops,
                                                                bool& chose) {
    const auto own = ends_of(origin);
    if (routes_.kind(origin) == 1) {
        if (!fixed_source) packet.source = 0;
        if (owns(origin, packet.destination)) return Arrival{origin, packet};
        return route(origin, std::nullopt, packet, hops, chose);
    }
    if (own.empty()) return std::nullopt;
    if (!fixed_source) packet.source = own.front().ip;
    if (owns(origin, packet.destination)) return Arrival{origin, packet};
    for (const auto& o : own)
        if ((packet.destination & o.mask) == (o.ip & o.mask)) {
            for (const auto& e : reached(o)) {
                if (e.ip != packet.destination) continue;
                // A router's interface takes it in by its inbound list.
                if (routes_.kind(e.device) == 1) return route(e.device, e, packet, hops, chose);
                return Arrival{e.device, packet};
            }
            return std::nullopt;
        }
    const auto gateway = oracle_address(routes_.setting("default_gateway", origin));
    if (!gateway) return std::nullopt;
    for (const auto& o : own) {
        if ((*gateway & o.mask) != (o.ip & o.mask)) continue;
        for (const auto& e : reached(o))
            if (e.ip == *gateway && routes_.kind(e.device) == 1) {
                if (hops) *hops = {oracle_text(*gateway), oracle_text(*gateway)};
                return route(e.device, e, packet, hops, chose);
            }
    }
    return std::nullopt;
}

ForwardingOracle::Answer ForwardingOracle::probe(const std::string& console,
                                                 const std::string& target) {
    Answer answer;
    translations_.clear();
    const auto address = oracle_address(target);
    if (!address) return answer;
    const auto there = send(console, {0, *address}, false, &answer.hops, answer.chose);
    if (!there) return answer;
    if (same(there->device, console)) {
        answer.reached = true;
        return answer;
    }
    bool ignored = false;
    const auto back = send(there->device, {there->packet.destination, there->packet.source}, true,
                           nullptr, ignored);
    // An answer whose source a translation changed on its way comes from
    // another address than the one probed: it answers nothing.
    answer.reached = back && same(back->device, console) && back->packet.source == *address;
    return answer;
}

}  // namespace vexlab::test
