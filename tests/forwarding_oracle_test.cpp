// The forwarding against a plain oracle on the seeded random networks
// (every protocol, access lists, Frame Relay and ISDN links, switched LANs
// with VLANs and trunks, workstations and switches on them): the oracle
// takes what reaches what directly from the cables and the segments, then
// walks every probe router by router, each router sending it by the route
// of longest mask in its table as the routing table oracle works it out
// from every simple path (support/route_oracle.h), never from the
// program's own tables.  Every probe from every router and workstation to
// every address must be answered alike, and a router's probe must go by
// the same addresses.  Networks with NAT are left out: the translation
// rules have tests of their own.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "reachability/access_lists.h"
#include "reachability/forwarding.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/lan_tables.h"
#include "reachability/network_view.h"
#include "reachability/routes.h"
#include "reachability/segments.h"
#include "state/table_set.h"
#include "support/random_network.h"
#include "support/route_oracle.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace {

namespace r = vexlab::reachability;
using vexlab::test::TestNetwork;

struct End {
    std::string device, interface, ip, mask;
};

class Oracle {
public:
    Oracle(const TestNetwork& net, const r::NetworkView& view)
        : net_(net), view_(view), segments_(r::Segments::find(view)), routes_(net, view) {}

    // The addresses a probe goes by, when it is answered both ways.
    std::optional<std::vector<std::string>> probe(const std::string& console,
                                                  const std::string& target) const {
        std::vector<std::string> hops;
        std::string source;
        if (kind(console) == 3) {
            const auto own = interfaces(console);
            if (own.empty()) return std::nullopt;
            source = own.front().ip;
        }
        const auto there = carry(console, target, source, hops);
        if (!there) return std::nullopt;
        std::vector<std::string> ignored;
        if (!there->second.empty() && there->first != console &&
            !carry(there->first, there->second, target, ignored))
            return std::nullopt;
        return hops;
    }

private:
    int kind(const std::string& device) const {
        for (const auto& d : net_.devices)
            if (d.name == device) return d.kind;
        return 0;
    }
    const TestNetwork::Device* device(const std::string& name) const {
        for (const auto& d : net_.devices)
            if (d.name == name) return &d;
        return nullptr;
    }
    // The interface's own state by the one rule (which has tests of its
    // own), asked by its name, never by the first row holding its address.
    bool carries(const vexlab::test::TestInterface& i) const {
        return r::is_hop(i.ip) && view_.states.carries_traffic(i.device, i.name);
    }
    std::vector<End> interfaces(const std::string& name) const {
        std::vector<End> ends;
        const auto* d = device(name);
        if (d && d->kind == 2) {
            if (r::is_hop(d->management_ip))
                ends.push_back({name, "", d->management_ip, d->management_mask});
            return ends;
        }
        for (const auto& i : net_.interfaces)
            if (i.device == name && carries(i)) ends.push_back({name, i.name, i.ip, i.mask});
        return ends;
    }
    // A member of a segment reaches the other members that carry traffic;
    // any other interface the far end of its cable.
    std::vector<End> reached(const End& from) const {
        std::vector<End> ends;
        const int segment = from.interface.empty()
                                ? segments_.of_switch(from.device)
                                : segments_.of_interface(from.device, from.interface);
        if (segment != r::Segments::kNone) {
            for (const auto& m : segments_.all()[static_cast<std::size_t>(segment)].members) {
                if (m.device == from.device && m.interface == from.interface) continue;
                if (m.interface.empty()) {
                    if (r::is_hop(m.ip)) ends.push_back({m.device, "", m.ip, m.mask});
                    continue;
                }
                for (const auto& i : net_.interfaces)
                    if (i.device == m.device && i.name == m.interface && carries(i))
                        ends.push_back({i.device, i.name, i.ip, i.mask});
            }
            return ends;
        }
        for (const auto& i : net_.interfaces) {
            if (i.device != from.device || i.name != from.interface || !carries(i)) continue;
            for (const auto& far : net_.interfaces)
                if (far.device == i.far_device && far.name == i.far_interface && carries(far))
                    ends.push_back({far.device, far.name, far.ip, far.mask});
        }
        return ends;
    }
    bool owns(const std::string& name, const std::string& address) const {
        const auto* d = device(name);
        if (d && d->kind == 2) return r::is_hop(address) && d->management_ip == address;
        for (const auto& i : net_.interfaces)
            if (i.device == name && i.ip == address && r::is_hop(address)) {
                const auto line = view_.states.of(name, i.name);
                if (line && line->protocol_up) return true;
            }
        return false;
    }
    // The route of longest mask whose network holds the address.
    static const r::Route* longest_match(const std::vector<r::Route>& table,
                                         const std::string& address) {
        const auto number = r::parse_ipv4(address);
        const r::Route* best = nullptr;
        std::uint32_t longest = 0;
        for (const auto& route : table) {
            const auto network = r::parse_ipv4(route.network), mask = r::parse_ipv4(route.mask);
            if (!number || !network || !mask || (*number & *mask) != *network) continue;
            if (!best || *mask > longest) {
                best = &route;
                longest = *mask;
            }
        }
        return best;
    }
    static bool same_subnet(const std::string& a, const std::string& b, const std::string& mask) {
        const auto x = r::network_text(a, mask), y = r::network_text(b, mask);
        return x && y && *x == *y;
    }

    // The device holding the target and the source the packet carried.
    std::optional<std::pair<std::string, std::string>> carry(const std::string& origin,
                                                             const std::string& target,
                                                             std::string source,
                                                             std::vector<std::string>& hops) const {
        if (owns(origin, target)) return std::pair{origin, source};
        std::string at = origin;
        std::optional<End> in;
        bool first = true;
        if (kind(origin) != 1) {
            const auto own = interfaces(origin);
            for (const auto& o : own)
                if (same_subnet(target, o.ip, o.mask)) {
                    for (const auto& e : reached(o))
                        if (e.ip == target) return std::pair{e.device, source};
                    return std::nullopt;
                }
            const std::string gateway = device(origin)->default_gateway;
            std::optional<End> entry;
            for (const auto& o : own)
                if (same_subnet(gateway, o.ip, o.mask))
                    for (const auto& e : reached(o))
                        if (!entry && e.ip == gateway && kind(e.device) == 1) entry = e;
            if (!entry) return std::nullopt;
            hops = {gateway, gateway};
            at = entry->device;
            in = entry;
        }
        for (int ttl = 0; ttl < 255; ++ttl, first = false) {
            const bool inbound =
                !in || r::acl_permits(view_, in->ip, r::Direction::Inbound, source);
            if (in && owns(at, target)) {
                if (in->ip == target || inbound || (first && kind(origin) != 1))
                    return std::pair{at, source};
                return std::nullopt;
            }
            if (!inbound) return std::nullopt;
            const r::Route* route = longest_match(routes_.table(at), target);
            if (!route) return std::nullopt;
            std::optional<End> exit;
            for (const auto& o : interfaces(at))
                if (o.interface == route->interface) exit = o;
            if (!exit) return std::nullopt;
            if (!in && source.empty()) source = exit->ip;
            if (in && !r::acl_permits(view_, exit->ip, r::Direction::Outbound, source))
                return std::nullopt;
            const bool connected = route->source == r::RouteSource::Connected;
            const std::string wanted = connected ? target : route->next_hop;
            std::optional<End> next;
            for (const auto& e : reached(*exit))
                if (!next && e.ip == wanted) next = e;
            if (!next) return std::nullopt;
            hops.push_back(exit->ip);
            hops.push_back(next->ip);
            if (kind(next->device) != 1) {
                if (!connected) return std::nullopt;
                return std::pair{next->device, source};
            }
            at = next->device;
            in = next;
        }
        return std::nullopt;
    }

    const TestNetwork& net_;
    const r::NetworkView& view_;
    const r::Segments segments_;
    mutable vexlab::test::RouteOracle routes_;
};

TEST(Forwarding, AnswersAsTheOracleOnSeededNetworks) {
    // A hundred seeds, so that near sixty networks are left once those with
    // NAT are left out.
    int compared = 0, answered = 0, by_routers = 0, from_switches = 0, with_nat = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        vexlab::test::RandomNetwork generator(seed, seed % 2 == 1);
        const TestNetwork network = generator.make();
        bool nat = false;
        for (const auto& d : network.devices) nat = nat || d.nat;
        if (nat) {
            ++with_nat;
            continue;
        }
        vexlab::test::TempDir dir;
        vexlab::db::DatabaseSession session;
        vexlab::test::write_network(session, dir.file("net.mdb"), network);
        const r::NetworkView view =
            r::NetworkView::load(session, vexlab::state::NetworkTableSet::working_set());
        const r::Forwarding forwarding(view);
        const Oracle oracle(network, view);
        std::vector<std::string> targets{"8.8.8.8"};
        for (const auto& i : network.interfaces)
            if (r::is_hop(i.ip) && i.ip != "NA") targets.push_back(i.ip);
        for (const auto& d : network.devices)
            if (d.kind == 2 && r::is_hop(d.management_ip)) targets.push_back(d.management_ip);
        for (const auto& d : network.devices) {
            for (const auto& target : targets) {
                const std::string where =
                    "seed " + std::to_string(seed) + " " + d.name + " -> " + target;
                const auto expected = oracle.probe(d.name, target);
                const r::Forwarded got = forwarding.probe(d.name, target);
                ASSERT_EQ(got.reached, expected.has_value()) << where;
                if (expected && !got.local) {
                    ASSERT_EQ(got.hops, *expected) << where;
                    by_routers += got.hops.empty() ? 0 : 1;
                }
                ++compared;
                answered += got.reached ? 1 : 0;
                from_switches += got.reached && d.kind == 2 ? 1 : 0;
            }
        }
    }
    // Floors a little below the counts measured: enough probes to compare,
    // answers of both kinds, answers that went by routers and answers from
    // the switches' own addresses.
    EXPECT_GE(compared, 11500);
    EXPECT_GE(answered, 3550);
    EXPECT_GE(compared - answered, 7850);
    EXPECT_GE(by_routers, 1750);
    EXPECT_GE(from_switches, 350);
    std::printf(
        "probes compared %d, answered %d (by routers %d, from switches %d); networks with NAT "
        "left out %d\n",
        compared, answered, by_routers, from_switches, with_nat);
}

}  // namespace
