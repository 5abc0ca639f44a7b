// The forwarding against an oracle of its own on the seeded random networks
// (every protocol, access lists, NAT, Frame Relay and ISDN links, switched
// LANs with VLANs and trunks, workstations and switches on them): the oracle
// (support/forwarding_oracle.h) reads the rows itself, works out its own
// segments and tables (support/route_oracle.h) and walks every probe router
// by router with its own reading of access lists and NAT.  Every probe from
// every router, workstation and switch to every address must be answered
// alike, and a probe must go by the same addresses where the way had no
// choice to make.

#include "support/forwarding_oracle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "reachability/forwarding.h"
#include "reachability/hop_rules.h"
#include "reachability/network_view.h"
#include "state/table_set.h"
#include "support/random_network.h"
#include "support/route_oracle.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace {

namespace r = vexlab::reachability;
using vexlab::test::TestNetwork;

struct Probed {
    int compared = 0, answered = 0, by_routers = 0, from_switches = 0, with_nat = 0;
};

// A traceroute shows at most thirty hops: two addresses each.
constexpr std::size_t kShownHops = 60;

std::string joined(const std::vector<std::string>& hops) {
    std::string text;
    for (std::size_t i = 0; i < hops.size() && i < kShownHops; ++i)
        text += (i ? " " : "") + hops[i];
    return text.empty() ? "(none)" : text;
}

void compare(const TestNetwork& network, const std::string& name, Probed& counts) {
    vexlab::test::TempDir dir;
    vexlab::db::DatabaseSession session;
    vexlab::test::write_network(session, dir.file("net.mdb"), network);
    const r::NetworkView view =
        r::NetworkView::load(session, vexlab::state::NetworkTableSet::working_set());
    const r::Forwarding forwarding(view);
    vexlab::test::RouteOracle routes(session);
    vexlab::test::ForwardingOracle oracle(routes);
    std::vector<std::string> targets{"8.8.8.8"};
    for (const auto& i : network.interfaces)
        if (r::is_hop(i.ip) && i.ip != "NA") targets.push_back(i.ip);
    for (const auto& d : network.devices)
        if (d.kind == 2 && r::is_hop(d.management_ip)) targets.push_back(d.management_ip);
    for (const auto& n : network.nat_entries)
        if (r::is_hop(n.inside_global)) targets.push_back(n.inside_global);
    for (const auto& d : network.devices) {
        for (const auto& target : targets) {
            const auto expected = oracle.probe(d.name, target);
            const r::Forwarded got = forwarding.probe(d.name, target);
            const bool both_reached = expected.reached && got.reached;
            const std::string shown_got = joined(got.hops), shown_expected = joined(expected.hops);
            EXPECT_TRUE(got.reached == expected.reached && shown_got == shown_expected &&
                        (!both_reached || got.local == expected.local))
                << name << " probe " << d.name << " -> " << target
                << "\n  oracle:  " << (expected.reached ? "answered" : "lost")
                << (expected.reached && expected.local ? " at once" : "") << ", hops "
                << shown_expected << "\n  program: " << (got.reached ? "answered" : "lost")
                << (got.reached && got.local ? " at once" : "") << ", hops " << shown_got;
            ++counts.compared;
            counts.answered += got.reached ? 1 : 0;
            counts.by_routers += got.reached && !got.hops.empty() ? 1 : 0;
            counts.from_switches += got.reached && d.kind == 2 ? 1 : 0;
        }
    }
}

// One probe, by the program and by the oracle.
struct Both {
    bool program_reached = false, oracle_reached = false;
    std::vector<std::string> program_hops, oracle_hops;
};
Both probe_both(const TestNetwork& network, const std::string& console, const std::string& target) {
    vexlab::test::TempDir dir;
    vexlab::db::DatabaseSession session;
    vexlab::test::write_network(session, dir.file("net.mdb"), network);
    const r::NetworkView view =
        r::NetworkView::load(session, vexlab::state::NetworkTableSet::working_set());
    const r::Forwarding forwarding(view);
    vexlab::test::RouteOracle routes(session);
    vexlab::test::ForwardingOracle oracle(routes);
    const auto expected = oracle.probe(console, target);
    const auto got = forwarding.probe(console, target);
    return {got.reached, expected.reached, got.hops, expected.hops};
}

// R1 meets R2 on 10.1.2.0 and R3 on 10.1.3.0; R2 meets R3 on 10.2.3.0; R3
// has a workstation on 172.16.3.0.  No routing protocol.
TestNetwork static_triangle() {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3"}) net.router(name);
    net.iface("R1", "Serial0", "10.1.2.1", "255.255.255.0");
    net.iface("R2", "Serial0", "10.1.2.2", "255.255.255.0");
    net.iface("R1", "Serial1", "10.1.3.1", "255.255.255.0");
    net.iface("R3", "Serial1", "10.1.3.3", "255.255.255.0");
    net.iface("R2", "Serial1", "10.2.3.2", "255.255.255.0");
    net.iface("R3", "Serial0", "10.2.3.3", "255.255.255.0");
    net.iface("R3", "Ethernet0", "172.16.3.1", "255.255.255.0");
    net.pc("P3").default_gateway = "172.16.3.1";
    net.iface("P3", "Ethernet0", "172.16.3.9", "255.255.255.0");
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R1", "Serial1", "R3", "Serial1");
    net.link("R2", "Serial1", "R3", "Serial0");
    net.link("R3", "Ethernet0", "P3", "Ethernet0");
    return net;
}

TEST(Forwarding, TakesTheRouteOfLongestMaskAndMeetsInboundLists) {
    // The default route, configured first, leads by R2; the LAN's own
    // route straight to R3, which the probe takes.
    TestNetwork net = static_triangle();
    net.device("R1").routes = {{"0.0.0.0", "0.0.0.0", "10.1.2.2"},
                               {"172.16.3.0", "255.255.255.0", "10.1.3.3"}};
    net.device("R2").routes = {{"172.16.3.0", "255.255.255.0", "10.2.3.3"}};
    net.device("R3").routes = {{"0.0.0.0", "0.0.0.0", "10.2.3.2"}};
    const std::vector<std::string> direct{"10.1.3.1", "10.1.3.3", "172.16.3.1", "172.16.3.9"};
    Both both = probe_both(net, "R1", "172.16.3.9");
    EXPECT_TRUE(both.oracle_reached);
    EXPECT_EQ(both.oracle_hops, direct);
    EXPECT_TRUE(both.program_reached);
    EXPECT_EQ(both.program_hops, direct);
    // R2 lets nothing from R1 in: a probe by R2 to R3's far side is lost.
    TestNetwork denied = static_triangle();
    denied.device("R1").routes = {{"10.2.3.0", "255.255.255.0", "10.1.2.2"}};
    denied.device("R3").routes = {{"10.1.2.0", "255.255.255.0", "10.2.3.2"}};
    denied.find("R2", "Serial0").in_acl = 1;
    denied.acl(1, "R2", "10.1.2.1", "0.0.0.0", true);
    both = probe_both(denied, "R1", "10.2.3.3");
    EXPECT_FALSE(both.oracle_reached);
    EXPECT_FALSE(both.program_reached);
    // R1's route to the LAN names R3's far address, which R1 reaches by a
    // second static route through R2: the probe goes by R2.
    TestNetwork chain = static_triangle();
    chain.device("R1").routes = {{"172.16.3.0", "255.255.255.0", "10.2.3.3"},
                                 {"10.2.3.0", "255.255.255.0", "10.1.2.2"}};
    chain.device("R2").routes = {{"172.16.3.0", "255.255.255.0", "10.2.3.3"}};
    chain.device("R3").routes = {{"0.0.0.0", "0.0.0.0", "10.2.3.2"}};
    const std::vector<std::string> by_r2{"10.1.2.1", "10.1.2.2",   "10.2.3.2",
                                         "10.2.3.3", "172.16.3.1", "172.16.3.9"};
    both = probe_both(chain, "R1", "172.16.3.9");
    EXPECT_TRUE(both.oracle_reached);
    EXPECT_EQ(both.oracle_hops, by_r2);
    EXPECT_TRUE(both.program_reached);
    EXPECT_EQ(both.program_hops, by_r2);
}

// R1 translates PC1 192.168.1.10 to 200.1.1.10 (Ethernet0 inside, Serial0
// outside); R2, on 200.1.1.0/24, routes the inside network itself to R1
// where `r2_routes_inside`, else knows no inside network.
TestNetwork published_host(bool r2_routes_inside = true) {
    TestNetwork net;
    net.router("R1").nat = true;
    auto& r2 = net.router("R2");
    if (r2_routes_inside) r2.routes = {{"192.168.1.0", "255.255.255.0", "200.1.1.1"}};
    net.iface("R1", "Ethernet0", "192.168.1.1", "255.255.255.0").nat_inside = 1;
    net.iface("R1", "Serial0", "200.1.1.1", "255.255.255.0").nat_outside = 1;
    net.iface("R2", "Serial0", "200.1.1.2", "255.255.255.0");
    net.pc("PC1").default_gateway = "192.168.1.1";
    net.iface("PC1", "Ethernet0", "192.168.1.10", "255.255.255.0");
    net.link("R1", "Ethernet0", "PC1", "Ethernet0");
    net.link("R1", "Serial0", "R2", "Serial0");
    auto& entry = net.nat_entry("R1");
    entry.inside_local = "192.168.1.10";
    entry.inside_global = "200.1.1.10";
    return net;
}

TEST(Forwarding, StaticNatPublishesAnInsideHostAndInboundListsMeetAnswers) {
    TestNetwork net = published_host(false);
    Both both = probe_both(net, "R2", "200.1.1.10");
    EXPECT_TRUE(both.oracle_reached);
    EXPECT_TRUE(both.program_reached);
    both = probe_both(net, "PC1", "200.1.1.2");
    EXPECT_TRUE(both.oracle_reached);
    EXPECT_TRUE(both.program_reached);
    // R1 takes in on Serial0 only 192.168.10.0/24: the answers to its own
    // probe and R2's probes to it are cut alike.
    net.find("R1", "Serial0").in_acl = 1;
    net.acl(1, "R1", "192.168.10.0", "0.0.0.255", false);
    for (const auto& [console, target] :
         {std::pair{"R1", "200.1.1.2"}, std::pair{"R2", "200.1.1.1"}}) {
        both = probe_both(net, console, target);
        EXPECT_FALSE(both.oracle_reached) << console << " -> " << target;
        EXPECT_FALSE(both.program_reached) << console << " -> " << target;
    }
}

TEST(Forwarding, TranslatedAnswersAndListsOnTheRoutersOwnLan) {
    // R2 probing the inside address itself reaches PC1, but PC1's answer
    // leaves R1 from 200.1.1.10: it comes from another address than the
    // one probed and answers nothing.  Through 200.1.1.10 it answers.
    TestNetwork net = published_host();
    for (const auto& [target, reached] :
         {std::pair{"192.168.1.10", false}, std::pair{"200.1.1.10", true}}) {
        const Both both = probe_both(net, "R2", target);
        EXPECT_EQ(both.oracle_reached, reached) << target;
        EXPECT_EQ(both.program_reached, reached) << target;
    }
    // R1 takes nothing from PC1 in on Ethernet0: PC1's probe of its own
    // gateway is lost entering it, and so are PC1's answers, to R1's probe
    // and to R2's; R2 still reaches R1 itself.
    net.find("R1", "Ethernet0").in_acl = 1;
    net.acl(1, "R1", "192.168.1.10", "0.0.0.0", true);
    net.acl(1, "R1", "any", "any", false);
    struct Case {
        const char *console, *target;
        bool reached;
    };
    for (const auto& c : {Case{"PC1", "192.168.1.1", false}, Case{"R1", "192.168.1.10", false},
                          Case{"R2", "200.1.1.10", false}, Case{"R2", "192.168.1.1", true}}) {
        const Both both = probe_both(net, c.console, c.target);
        EXPECT_EQ(both.oracle_reached, c.reached) << c.console << " -> " << c.target;
        EXPECT_EQ(both.program_reached, c.reached) << c.console << " -> " << c.target;
    }
}

TEST(Forwarding, AnswersAsTheOracleOnSeededNetworks) {
    Probed counts;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        vexlab::test::RandomNetwork generator(seed, seed % 2 == 1);
        const TestNetwork network = generator.make();
        for (const auto& d : network.devices)
            if (d.nat) {
                ++counts.with_nat;
                break;
            }
        compare(network, "seed " + std::to_string(seed), counts);
    }
    // Floors a little below what the program answers: enough probes to
    // compare, answers of both kinds, answers that went by routers and
    // answers from the switches' own addresses.
    EXPECT_GE(counts.compared, 25600);
    EXPECT_GE(counts.answered, 7000);
    EXPECT_GE(counts.compared - counts.answered, 17000);
    EXPECT_GE(counts.by_routers, 4600);
    EXPECT_GE(counts.from_switches, 600);
    EXPECT_GE(counts.with_nat, 40);
    std::printf(
        "probes compared %d, answered %d (by routers %d, from switches %d); networks with NAT "
        "%d\n",
        counts.compared, counts.answered, counts.by_routers, counts.from_switches, counts.with_nat);
}

}  // namespace
