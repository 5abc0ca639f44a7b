// The forwarding against an oracle of its own on the seeded random networks
// (every protocol, access lists, NAT with two routers hiding one inside
// address, Frame Relay links with and without maps, ISDN links, static
// routes, switched LANs with VLANs and trunks, workstations and switches on
// them, some switches' management interfaces shut): the oracle
// (support/forwarding_oracle.h) reads the rows itself, works out its own
// segments and tables (support/route_oracle.h) and takes every probe router
// by router with its own reading of access lists, NAT and Frame Relay maps.
// Every probe from every router, workstation and switch to every address
// must be answered alike, at once or not, and go by the same addresses as
// far as a traceroute shows them, translated or not.

#include "support/forwarding_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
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

// What the oracle answers, counted for the floors.
struct Probed {
    int compared = 0, answered = 0, by_routers = 0, from_switches = 0, with_nat = 0, translated = 0,
        hidden_hosts = 0, to_shut_switches = 0, virtual_links = 0, with_virtual_link_up = 0;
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
    vexlab::test::LoadedNetwork loaded(network);
    const r::Forwarding forwarding(loaded.view);
    vexlab::test::RouteOracle routes(loaded.session);
    vexlab::test::ForwardingOracle oracle(routes);
    const std::vector<std::string> targets = vexlab::test::probe_targets(network);
    const int virtual_links = routes.virtual_links_up();
    counts.virtual_links += virtual_links;
    std::set<std::string> shut;
    for (const auto& d : network.devices)
        if (d.kind == 2 && !routes.management_up(d.name)) shut.insert(d.management_ip);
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
            counts.answered += expected.reached ? 1 : 0;
            counts.by_routers += expected.reached && !expected.hops.empty() ? 1 : 0;
            counts.from_switches += expected.reached && d.kind == 2 ? 1 : 0;
            const bool global = std::any_of(
                network.nat_entries.begin(), network.nat_entries.end(),
                [&](const TestNetwork::NatEntry& n) { return n.inside_global == target; });
            counts.translated += expected.reached && global ? 1 : 0;
            counts.hidden_hosts += expected.reached && d.name[0] == 'H' ? 1 : 0;
            counts.with_virtual_link_up += expected.reached && virtual_links > 0 ? 1 : 0;
            counts.to_shut_switches += shut.count(target);
        }
    }
}

// One probe, by the program and by the oracle.
struct Both {
    bool program_reached = false, oracle_reached = false;
    std::vector<std::string> program_hops, oracle_hops;
};
Both probe_both(const TestNetwork& network, const std::string& console, const std::string& target) {
    vexlab::test::LoadedNetwork loaded(network);
    const r::Forwarding forwarding(loaded.view);
    vexlab::test::RouteOracle routes(loaded.session);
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
    net.host("P3", "172.16.3.9", "R3", "172.16.3.1");
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R1", "Serial1", "R3", "Serial1");
    net.link("R2", "Serial1", "R3", "Serial0");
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
    net.host("PC1", "192.168.1.10", "R1", "192.168.1.1");
    net.link("R1", "Serial0", "R2", "Serial0");
    net.static_nat("R1", "192.168.1.10", "200.1.1.10");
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

// R1 and R2 each hide an inside host of one address, 192.168.1.10, on
// their shared link 10.12.0.0/24: R1 by a static entry as 10.12.0.11, R2 as
// 10.12.0.12 or by a pool from 10.12.0.50.  Each router knows only the
// translations it made: H2's probe of H1's global address leaves R2
// translated, reaches H1 through R1's entry, and H1's answer leaves R1 from
// 10.12.0.11, the address probed, back to R2's translation.
TestNetwork two_hidden_hosts(bool pool) {
    TestNetwork net;
    for (const char* r : {"R1", "R2"}) {
        const std::string router = r, n = router.substr(1);
        net.router(router).nat = true;
        net.iface(router, "Serial0", "10.12.0." + n, "255.255.255.0").nat_outside = 1;
        net.iface(router, "Ethernet0", "192.168.1.1", "255.255.255.0").nat_inside = 1;
        net.host("H" + n, "192.168.1.10", router, "192.168.1.1");
    }
    net.link("R1", "Serial0", "R2", "Serial0");
    net.static_nat("R1", "192.168.1.10", "10.12.0.11");
    if (pool) {
        net.pool_nat("R2", "hidden", "10.12.0.50", "10.12.0.60", 8, "192.168.1.0");
    } else {
        net.static_nat("R2", "192.168.1.10", "10.12.0.12");
    }
    return net;
}

TEST(Forwarding, EachRouterKnowsOnlyTheTranslationsItMade) {
    const std::vector<std::string> traced{"10.12.0.2", "10.12.0.1", "192.168.1.1", "192.168.1.10"};
    for (const bool pool : {false, true}) {
        const TestNetwork net = two_hidden_hosts(pool);
        Both both = probe_both(net, "H2", "10.12.0.11");
        EXPECT_TRUE(both.oracle_reached) << pool;
        EXPECT_EQ(both.oracle_hops, traced) << pool;
        EXPECT_TRUE(both.program_reached) << pool;
        EXPECT_EQ(both.program_hops, traced) << pool;
        // The inside address itself is nobody's outside: R2 holds it on its
        // own LAN.
        both = probe_both(net, "R2", "192.168.1.10");
        EXPECT_TRUE(both.oracle_reached) << pool;
        EXPECT_TRUE(both.program_reached) << pool;
    }
    const Both both = probe_both(two_hidden_hosts(false), "H1", "10.12.0.12");
    EXPECT_TRUE(both.oracle_reached);
    EXPECT_TRUE(both.program_reached);
}

// R1 and R2 on Frame Relay, 10.1.0.0/24; R2 hides H2 (192.168.1.10) as
// 10.1.0.52, an address of the circuit's subnet that no interface holds.
// R1's map names R2's interface only, so R1 sends nothing to 10.1.0.52, and
// R2's answers to an address its map does not name never leave it.
TEST(Forwarding, AFrameRelayMapReachesOnlyTheTranslatedAddressItNames) {
    for (const bool named : {false, true}) {
        TestNetwork net;
        net.router("R1");
        net.router("R2").nat = true;
        auto& r1 = net.iface("R1", "Serial0", "10.1.0.2", "255.255.255.0");
        r1.encapsulation = "framerelay";
        r1.l2_frame = true;
        r1.maps = {{"10.1.0.1", 102, true}};
        if (named) r1.maps.push_back({"10.1.0.52", 102, false});
        auto& r2 = net.iface("R2", "Serial0", "10.1.0.1", "255.255.255.0");
        r2.encapsulation = "framerelay";
        r2.l2_frame = true;
        r2.maps = {{"10.1.0.2", 201, true}};
        r2.nat_outside = 1;
        net.iface("R2", "Ethernet0", "192.168.1.1", "255.255.255.0").nat_inside = 1;
        net.host("H2", "192.168.1.10", "R2", "192.168.1.1");
        net.link("R1", "Serial0", "R2", "Serial0");
        net.static_nat("R2", "192.168.1.10", "10.1.0.52");
        const Both to_global = probe_both(net, "R1", "10.1.0.52");
        EXPECT_EQ(to_global.oracle_reached, named);
        EXPECT_EQ(to_global.program_reached, named);
        // The host's own ping of R1 leaves as 10.1.0.52, which R1's answer
        // reaches only by a map.
        const Both from_host = probe_both(net, "H2", "10.1.0.2");
        EXPECT_EQ(from_host.oracle_reached, named);
        EXPECT_EQ(from_host.program_reached, named);
        EXPECT_TRUE(probe_both(net, "R1", "10.1.0.1").program_reached);
    }
}

// RA and RB on an ISDN line, 10.4.4.0/24, each with a workstation's LAN and
// a static route to the other's: RA calls only the next hop its dialer map
// names (any, without a map), as a Frame Relay interface sends only to an
// address a map names.  RB's map names RA, but RA's answers go back by
// RA's own map.
TEST(Forwarding, AnIsdnInterfaceCallsOnlyTheNextHopItsDialerMapNames) {
    const struct {
        const char* map;
        bool reached;
    } cases[] = {{"Not Set", true}, {"10.4.4.2", true}, {"10.4.4.9", false}};
    for (const auto& c : cases) {
        TestNetwork net;
        for (const char* name : {"RA", "RB"}) net.router(name).model = "2503";
        auto& ra = net.iface("RA", "IsdnBri0", "10.4.4.1", "255.255.255.0");
        auto& rb = net.iface("RB", "IsdnBri0", "10.4.4.2", "255.255.255.0");
        ra.l2_isdn = rb.l2_isdn = true;
        ra.dialer_map = c.map;
        rb.dialer_map = "10.4.4.1";
        net.link("RA", "IsdnBri0", "RB", "IsdnBri0");
        net.iface("RA", "Ethernet0", "192.168.1.1", "255.255.255.0");
        net.iface("RB", "Ethernet0", "192.168.2.1", "255.255.255.0");
        net.host("PCA", "192.168.1.10", "RA", "192.168.1.1");
        net.host("PCB", "192.168.2.10", "RB", "192.168.2.1");
        net.device("RA").routes = {{"192.168.2.0", "255.255.255.0", "10.4.4.2"}};
        net.device("RB").routes = {{"192.168.1.0", "255.255.255.0", "10.4.4.1"}};
        for (const auto& [console, target] : {std::pair{"RA", "10.4.4.2"},
                                              {"RA", "192.168.2.10"},
                                              {"PCA", "192.168.2.10"},
                                              {"RB", "10.4.4.1"},
                                              {"PCB", "192.168.1.10"}}) {
            const Both both = probe_both(net, console, target);
            EXPECT_EQ(both.oracle_reached, c.reached)
                << c.map << ": " << console << " -> " << target;
            EXPECT_EQ(both.program_reached, c.reached)
                << c.map << ": " << console << " -> " << target;
        }
    }
}

// R3's LAN: a switch S3 with its management address, and P3 behind it.  The
// management interface answers, and sends, only while it is up.
TEST(Forwarding, TheOracleMeetsASwitchsManagementInterfaceOnlyWhileItIsUp) {
    for (const bool shut : {false, true}) {
        TestNetwork net;
        net.router("R3");
        net.iface("R3", "Ethernet0", "172.16.3.1", "255.255.255.0");
        auto& s3 = net.switch_device("S3");
        s3.management_ip = "172.16.3.2";
        s3.management_mask = "255.255.255.0";
        if (shut)
            for (const char* key :
                 {"FastEthernet1_shutdown", "FastEthernet1_line", "FastEthernet1_prot"})
                s3.settings.emplace_back(key, "down");
        net.pc("P3").default_gateway = "172.16.3.1";
        net.iface("P3", "Ethernet0", "172.16.3.9", "255.255.255.0");
        for (const char* port : {"FastEthernet0/1", "FastEthernet0/2"})
            net.iface("S3", port, "NA", "NA");
        net.link("R3", "Ethernet0", "S3", "FastEthernet0/1");
        net.link("S3", "FastEthernet0/2", "P3", "Ethernet0");
        vexlab::test::TempDir dir;
        vexlab::db::DatabaseSession session;
        vexlab::test::write_network(session, dir.file("net.mdb"), net);
        vexlab::test::RouteOracle routes(session);
        vexlab::test::ForwardingOracle oracle(routes);
        for (const auto& [console, target] :
             {std::pair{"R3", "172.16.3.2"}, std::pair{"P3", "172.16.3.2"},
              std::pair{"S3", "172.16.3.1"}, std::pair{"S3", "172.16.3.9"}})
            EXPECT_EQ(oracle.probe(console, target).reached, !shut)
                << console << " -> " << target << (shut ? ", shut" : "");
        EXPECT_TRUE(oracle.probe("R3", "172.16.3.9").reached);
    }
}

// OSPF in area 0: R1 to R4 on one switched LAN (10.0.0.0/24), R5 behind R2
// on a serial line (9.0.25.0/24) with a workstation; R4 has the highest
// router id.  R1's inbound list denies R2's address, so the two hear no
// hellos from each other, yet both are FULL with the designated router R4:
// the shortest-path tree crosses the LAN's transit network, and R1 hands
// its probe to R2 directly.
TEST(Forwarding, AProbeCrossesAnOspfLanAsOneTransitNetwork) {
    TestNetwork net;
    net.switch_device("SW");
    for (int r = 1; r <= 4; ++r) {
        const std::string name = "R" + std::to_string(r);
        const std::string port = "FastEthernet0/" + std::to_string(r);
        net.router(name);
        net.iface("SW", port, "NA", "NA");
        net.routed(name, "Ethernet0", "10.0.0." + std::to_string(r), "o", 0).to_backbone = true;
        net.link(name, "Ethernet0", "SW", port);
    }
    net.router("R5");
    net.routed("R2", "Serial0", "9.0.25.2", "o", 0).to_backbone = true;
    net.routed("R5", "Serial0", "9.0.25.5", "o", 0).to_backbone = true;
    net.routed("R5", "Ethernet1", "192.168.5.1", "o", 0).to_backbone = true;
    net.link("R2", "Serial0", "R5", "Serial0");
    net.host("P5", "192.168.5.10", "R5", "192.168.5.1", "Ethernet1");
    net.find("R1", "Ethernet0").in_acl = 1;
    net.acl(1, "R1", "10.0.0.2", "0.0.0.0", true);
    net.acl(1, "R1", "any", "any", false);
    const Both both = probe_both(net, "R1", "192.168.5.10");
    EXPECT_TRUE(both.oracle_reached);
    EXPECT_EQ(both.program_reached, both.oracle_reached);
    EXPECT_EQ(both.program_hops, both.oracle_hops);
    ASSERT_GE(both.oracle_hops.size(), 2u);
    EXPECT_EQ(both.oracle_hops[1], "10.0.0.2");
}

// A totally stubby area 1 behind two border routers, R2 and R3, each one T1
// line from R4: R4 takes the default by both, and a probe follows the first
// (the lower next hop), as it follows any equal ways.
TEST(Forwarding, EqualDefaultsFromTwoBorderRoutersAreFollowedByTheFirst) {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3", "R4"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip, int area) {
        auto& i = net.routed(device, name, ip, "o", area);
        i.to_backbone = true;
        if (area == 1) i.area_type = std::string(device) == "R4" ? "S" : "T";
    };
    add("R1", "Serial0", "10.0.12.1", 0);
    add("R2", "Serial0", "10.0.12.2", 0);
    add("R1", "Serial1", "10.0.13.1", 0);
    add("R3", "Serial0", "10.0.13.3", 0);
    add("R2", "Serial1", "10.0.24.2", 1);
    add("R4", "Serial0", "10.0.24.4", 1);
    add("R3", "Serial1", "10.0.34.3", 1);
    add("R4", "Serial1", "10.0.34.4", 1);
    add("R1", "Ethernet0", "192.168.1.1", 0);
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R1", "Serial1", "R3", "Serial0");
    net.link("R2", "Serial1", "R4", "Serial0");
    net.link("R3", "Serial1", "R4", "Serial1");
    net.host("P1", "192.168.1.10", "R1", "192.168.1.1");
    vexlab::test::LoadedNetwork loaded(net);
    vexlab::test::RouteOracle routes(loaded.session);
    const auto* by_default = vexlab::test::RouteOracle::lookup(
        routes.table("R4"), *vexlab::test::oracle_address("192.168.1.10"));
    ASSERT_NE(by_default, nullptr);
    EXPECT_EQ(by_default->mask, 0u);
    EXPECT_EQ(by_default->ways.size(), 2u);
    const Both both = probe_both(net, "R4", "192.168.1.10");
    EXPECT_TRUE(both.oracle_reached);
    EXPECT_EQ(both.program_reached, both.oracle_reached);
    EXPECT_EQ(both.program_hops, both.oracle_hops);
    ASSERT_GE(both.oracle_hops.size(), 2u);
    EXPECT_EQ(both.oracle_hops[1], "10.0.24.2");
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
    // Floors a little below what the oracle answers: enough probes to
    // compare, answers of both kinds, answers that went by routers, answers
    // from the switches' own addresses, answers through a translation, from
    // the hosts two routers hide behind one address, probes of shut
    // management interfaces, and networks with a virtual link up, whose
    // routes the oracle works out over the link by its own road.
    EXPECT_GE(counts.compared, 30690);
    EXPECT_GE(counts.answered, 8400);
    EXPECT_GE(counts.compared - counts.answered, 22290);
    EXPECT_GE(counts.by_routers, 5520);
    EXPECT_GE(counts.from_switches, 465);
    EXPECT_GE(counts.with_nat, 65);
    EXPECT_GE(counts.translated, 85);
    EXPECT_GE(counts.hidden_hosts, 915);
    EXPECT_GE(counts.to_shut_switches, 775);
    EXPECT_GE(counts.virtual_links, 3);
    EXPECT_GE(counts.with_virtual_link_up, 290);
    std::printf(
        "probes compared %d, answered %d (by routers %d, from switches %d, to a translated "
        "address %d, from a hidden host %d, in a network with a virtual link up %d); probes "
        "of a shut management interface %d; networks with NAT %d; virtual links up %d\n",
        counts.compared, counts.answered, counts.by_routers, counts.from_switches,
        counts.translated, counts.hidden_hosts, counts.with_virtual_link_up,
        counts.to_shut_switches, counts.with_nat, counts.virtual_links);
}

}  // namespace
