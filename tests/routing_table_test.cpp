// The routes a router learns and the table it lists: the cheapest way to
// each network and its metric by protocol, EIGRP's composite over the whole
// way, the distance that decides between protocols, what each protocol
// offers, longest match inside a router's own subnets, static and default
// routes, the default route OSPF sends into a stub area;
// and, on seeded networks with switched LANs, every table held against an
// oracle written from each protocol's own rules over the raw rows
// (support/route_oracle.h), and every learned route checked against its
// next hop's own route.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "commands/show/show_output.h"
#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/link_metrics.h"
#include "reachability/network_view.h"
#include "reachability/router_chains.h"
#include "reachability/routes.h"
#include "reachability/segments.h"
#include "state/table_set.h"
#include "support/bench_networks.h"
#include "support/forwarding_oracle.h"
#include "support/random_network.h"
#include "support/route_oracle.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace vexlab::test {
namespace {

using reachability::NetworkView;
using reachability::Route;
using reachability::RouteSource;

// Three routers in a triangle, all running one protocol, and a host on R3's
// LAN (its cable keeps R3's Ethernet0 line protocol up).
TestNetwork triangle(const std::string& protocol) {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip) {
        net.routed(device, name, ip, protocol, 0);
    };
    add("R1", "Serial0", "10.1.2.1");
    add("R2", "Serial0", "10.1.2.2");
    add("R2", "Serial1", "10.2.3.2");
    add("R3", "Serial0", "10.2.3.3");
    add("R1", "Serial1", "10.1.3.1");
    add("R3", "Serial1", "10.1.3.3");
    add("R3", "Ethernet0", "172.16.3.1");
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R2", "Serial1", "R3", "Serial0");
    net.link("R1", "Serial1", "R3", "Serial1");
    net.host("P3", "172.16.3.9", "R3", "172.16.3.1");
    return net;
}

struct Listed {
    RouteSource source;
    std::string network, next_hop, interface;
    std::int64_t metric;
    bool operator==(const Listed&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Listed& r) {
    return out << static_cast<int>(r.source) << " " << r.network << " via " << r.next_hop << " "
               << r.interface << " metric " << r.metric;
}

// The routes of a router's table other than its connected ones.
std::vector<Listed> routes_of(const TestNetwork& network, const std::string& router) {
    LoadedNetwork loaded(network);
    const NetworkView& view = loaded.view;
    std::vector<Listed> list;
    for (const auto& r : reachability::routing_table(view, router))
        if (r.source != RouteSource::Connected)
            list.push_back({r.source, reachability::dotted(r.network), std::string(r.next_hop_text),
                            std::string(r.interface), r.metric});
    return list;
}

TEST(LearnedRoutes, TakeTheCheapestWayAndWeighItByTheProtocol) {
    // Ways of equal metric are all listed, the lower next-hop address first.
    EXPECT_EQ(routes_of(triangle("r"), "R1"),
              (std::vector<Listed>{{RouteSource::Rip, "10.2.3.0", "10.1.2.2", "Serial0", 1},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.3.3", "Serial1", 1},
                                   {RouteSource::Rip, "172.16.3.0", "10.1.3.3", "Serial1", 1}}));
    // OSPF adds the costs of the interfaces it leaves by and of the
    // network's own: 64 a serial line, 10 an Ethernet, 10^8 over a
    // configured bandwidth.
    TestNetwork ospf = triangle("o");
    ospf.find("R1", "Serial1").bandwidth = "64";
    EXPECT_EQ(routes_of(ospf, "R1"),
              (std::vector<Listed>{{RouteSource::Ospf, "10.2.3.0", "10.1.2.2", "Serial0", 128},
                                   {RouteSource::Ospf, "172.16.3.0", "10.1.2.2", "Serial0", 138}}));
    // EIGRP: 256 times 10^7 over the lowest bandwidth plus the summed delays
    // in tens of microseconds.
    EXPECT_EQ(
        routes_of(triangle("e"), "R1"),
        (std::vector<Listed>{{RouteSource::Eigrp, "10.2.3.0", "10.1.2.2", "Serial0", 2681856},
                             {RouteSource::Eigrp, "10.2.3.0", "10.1.3.3", "Serial1", 2681856},
                             {RouteSource::Eigrp, "172.16.3.0", "10.1.3.3", "Serial1", 2195456}}));
}

TEST(LearnedRoutes, EigrpWeighsTheWholeWayNotEachLink) {
    // R1 reaches R2 directly (bandwidth 1000) or through R4 (two full
    // serial lines); both ways go on from R2 to R3, whose LAN runs at 64
    // kbit/s.  Up to R3 the way through R4 is cheaper; to R3's LAN, where
    // both share the lowest bandwidth, the direct way is, by its delays.
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3", "R4"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip) {
        net.routed(device, name, ip, "e");
    };
    add("R1", "Serial0", "10.1.4.1");
    add("R4", "Serial0", "10.1.4.4");
    add("R4", "Serial1", "10.2.4.4");
    add("R2", "Serial1", "10.2.4.2");
    add("R1", "Serial1", "10.1.2.1");
    add("R2", "Serial0", "10.1.2.2");
    add("R2", "Serial2", "10.2.3.2");
    add("R3", "Serial0", "10.2.3.3");
    add("R3", "Ethernet0", "172.16.5.1");
    net.find("R1", "Serial1").bandwidth = "1000";
    net.find("R3", "Ethernet0").bandwidth = "64";
    net.link("R1", "Serial0", "R4", "Serial0");
    net.link("R4", "Serial1", "R2", "Serial1");
    net.link("R1", "Serial1", "R2", "Serial0");
    net.link("R2", "Serial2", "R3", "Serial0");
    net.host("P3", "172.16.5.9", "R3");
    // 10.2.3.0 through R4: 256 * (10^7/1544 + 6000), directly 256 *
    // (10^7/1000 + 4000) = 3584000.  R3's LAN directly: 256 * (156250 +
    // 4100), through R4 41561600.
    EXPECT_EQ(
        routes_of(net, "R1"),
        (std::vector<Listed>{{RouteSource::Eigrp, "10.2.3.0", "10.1.4.4", "Serial0", 3193856},
                             {RouteSource::Eigrp, "10.2.4.0", "10.1.4.4", "Serial0", 2681856},
                             {RouteSource::Eigrp, "172.16.5.0", "10.1.2.2", "Serial1", 41049600}}));
}

TEST(LearnedRoutes, ANetworkTwoProtocolsGiveIsListedByTheOneOfLowerDistance) {
    // R1 hears 10.9.9.0, the LAN between R2 and R3, from R2 by RIP and from
    // R3 by OSPF or EIGRP; R2's loopback only by RIP.
    for (const std::string other : {"o", "e"}) {
        TestNetwork net;
        for (const char* name : {"R1", "R2", "R3"}) net.router(name);
        net.iface("R1", "Serial0", "10.1.2.1", "255.255.255.0").rip = "r";
        net.iface("R2", "Serial0", "10.1.2.2", "255.255.255.0").rip = "r";
        net.iface("R2", "Ethernet0", "10.9.9.2", "255.255.255.0").rip = "r";
        net.iface("R2", "Loopback0", "192.168.2.1", "255.255.255.0").rip = "r";
        auto& r1 = net.iface("R1", "Serial1", "10.1.3.1", "255.255.255.0");
        auto& r3 = net.iface("R3", "Serial0", "10.1.3.3", "255.255.255.0");
        auto& lan = net.iface("R3", "Ethernet0", "10.9.9.3", "255.255.255.0");
        for (auto* i : {&r1, &r3, &lan}) {
            (other == "o" ? i->ospf : i->eigrp) = other;
            i->area = 0;
        }
        net.link("R1", "Serial0", "R2", "Serial0");
        net.link("R1", "Serial1", "R3", "Serial0");
        net.link("R2", "Ethernet0", "R3", "Ethernet0");
        const RouteSource source = other == "o" ? RouteSource::Ospf : RouteSource::Eigrp;
        EXPECT_EQ(routes_of(net, "R1"),
                  (std::vector<Listed>{
                      {source, "10.9.9.0", "10.1.3.3", "Serial1", other == "o" ? 74 : 2195456},
                      {RouteSource::Rip, "192.168.2.0", "10.1.2.2", "Serial0", 1}}))
            << other;
    }
}

TEST(LearnedRoutes, FollowTheInterfacesThatCarryTrafficAndRunTheProtocol) {
    // R1's Serial1 shut: the way to R3 goes round by R2, and R3's end of
    // the shut link has its line protocol down, so 10.1.3.0 is no route.
    TestNetwork net = triangle("r");
    net.find("R1", "Serial1").up = false;
    EXPECT_EQ(routes_of(net, "R1"),
              (std::vector<Listed>{{RouteSource::Rip, "10.2.3.0", "10.1.2.2", "Serial0", 1},
                                   {RouteSource::Rip, "172.16.3.0", "10.1.2.2", "Serial0", 2}}));
    // Both ends of a link must run the protocol: R1's Serial0 left out of
    // RIP leaves R2 no neighbour of R1 (R2 still advertises its networks to
    // R3, which R1 no longer meets).
    net.find("R1", "Serial0").rip = "d";
    EXPECT_TRUE(routes_of(net, "R1").empty());
}

TEST(LearnedRoutes, LongestMatchDecidesBetweenAConnectedNetworkAndALongerLearnedOne) {
    // R1's Serial0 carries Frame Relay without its link: no connected route,
    // so R1 learns its subnet 10.1.2.0 from R3, which hears it from R2.
    TestNetwork net = triangle("r");
    net.find("R1", "Serial0").encapsulation = "framerelay";
    EXPECT_EQ(routes_of(net, "R1"),
              (std::vector<Listed>{{RouteSource::Rip, "10.1.2.0", "10.1.3.3", "Serial1", 2},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.3.3", "Serial1", 1},
                                   {RouteSource::Rip, "172.16.3.0", "10.1.3.3", "Serial1", 1}}));
    // A longer subnet inside a connected one is learned beside it, under
    // every protocol (R3's LAN 10.1.3.128/25 within R1's 10.1.3.0/24), and a
    // probe to it goes by the longer route; R2, whose own 10.1.0.0/16 holds
    // both, learns both.
    for (const std::string protocol : {"r", "e", "o"}) {
        SCOPED_TRACE(protocol);
        TestNetwork masks = triangle(protocol);
        masks.find("R3", "Ethernet0").ip = "10.1.3.129";
        masks.find("R3", "Ethernet0").mask = "255.255.255.128";
        masks.find("P3", "Ethernet0").ip = "10.1.3.130";
        auto& wide = masks.iface("R2", "Loopback0", "10.1.200.1", "255.255.0.0");
        (protocol == "r" ? wide.rip : protocol == "o" ? wide.ospf : wide.eigrp) = protocol;
        wide.area = 0;
        const auto learned = [&](const std::string& router) {
            std::set<std::string> networks;
            for (const auto& route : routes_of(masks, router)) networks.insert(route.network);
            return networks;
        };
        EXPECT_EQ(learned("R1").count("10.1.3.128"), 1u);
        EXPECT_EQ(learned("R2").count("10.1.3.0"), 1u);
        EXPECT_EQ(learned("R2").count("10.1.3.128"), 1u);
        LoadedNetwork loaded(masks);
        const NetworkView& view = loaded.view;
        const auto table = reachability::routing_table(view, "R1");
        const Route* route = reachability::route_for(table, "10.1.3.130");
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(reachability::dotted(route->network), "10.1.3.128");
        EXPECT_EQ(route->next_hop_text, "10.1.3.3");
    }
}

// Updates and hellos are packets entering the neighbour's interface: its
// inbound list judges their source, the sending interface's address.  RIP
// hears one way at a time; EIGRP and OSPF need hellos both ways for an
// adjacency.  The sender's outbound list never judges its own updates.
TEST(LearnedRoutes, UpdatesMeetTheInboundListOfTheInterfaceTheyEnter) {
    for (const std::string protocol : {"r", "e", "o"}) {
        SCOPED_TRACE(protocol);
        TestNetwork net = triangle(protocol);
        // R1 lets in on Serial0 only R3's LAN: R2's 10.1.2.2 is refused.
        net.acl(2, "R1", "172.16.3.0", "0.0.0.255", false);
        net.find("R1", "Serial0").in_acl = 2;
        const auto by = [&](const std::string& router, const std::string& next_hop) {
            int count = 0;
            for (const auto& route : routes_of(net, router)) count += route.next_hop == next_hop;
            return count;
        };
        EXPECT_EQ(by("R1", "10.1.2.2"), 0);
        EXPECT_GT(by("R1", "10.1.3.3"), 0);
        // R2 still hears R1 under RIP; EIGRP and OSPF form no adjacency.
        EXPECT_EQ(by("R2", "10.1.2.1") > 0, protocol == "r");
        net.find("R1", "Serial0").in_acl = -1;
        // R2's outbound list refusing its own address leaves its updates be.
        net.acl(3, "R2", "10.9.9.9", "0.0.0.0", false);
        net.find("R2", "Serial0").out_acl = 3;
        EXPECT_GT(by("R1", "10.1.2.2"), 0);
        EXPECT_GT(by("R2", "10.1.2.1"), 0);
    }
}

// R1 - R2 - R3 in a row under RIP, R3's LAN 172.16.3.0/24 beyond R2.
TestNetwork rip_chain() {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip) {
        net.routed(device, name, ip, "r");
    };
    add("R1", "Serial0", "10.1.2.1");
    add("R2", "Serial0", "10.1.2.2");
    add("R2", "Serial1", "10.2.3.2");
    add("R3", "Serial0", "10.2.3.3");
    add("R3", "Ethernet0", "172.16.3.1");
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R2", "Serial1", "R3", "Serial0");
    net.host("P3", "172.16.3.9", "R3");
    return net;
}

// No router redistributes: a protocol offers what the router routes by it
// and the networks its interfaces enrol, nothing the table takes from
// another source.
TEST(LearnedRoutes, AProtocolOffersOnlyWhatTheRouterRoutesByIt) {
    const auto r1_learns = [](const TestNetwork& net, const std::string& network) {
        for (const auto& route : routes_of(net, "R1"))
            if (route.network == network) return true;
        return false;
    };
    using Routes = std::vector<TestNetwork::Device::Route>;
    struct Case {
        const char* what;
        Routes r2_routes;
        bool r1_learns_lan;
    } cases[] = {
        {"R2 routes R3's LAN by RIP", {}, true},
        {"R2 sends it by a static route", {{"172.16.3.0", "255.255.255.0", "10.2.3.3"}}, false},
        {"a floating static route waits behind RIP",
         {{"172.16.3.0", "255.255.255.0", "10.2.3.3", 200}},
         true},
        {"a static route that never resolves sends nothing",
         {{"172.16.3.0", "255.255.255.0", "10.9.9.9"}},
         true},
        // The route's next hop lies beyond another static route of R2's
        // to a network RIP also carries: R2 offers neither.
        {"a static route resolved through another",
         {{"172.16.3.0", "255.255.255.0", "10.7.0.3"}, {"10.7.0.0", "255.255.0.0", "10.2.3.3"}},
         false},
    };
    for (const auto& c : cases) {
        TestNetwork net = rip_chain();
        net.iface("R3", "Loopback0", "10.7.0.3", "255.255.0.0").rip = "r";
        net.device("R2").routes = c.r2_routes;
        EXPECT_EQ(r1_learns(net, "172.16.3.0"), c.r1_learns_lan) << c.what;
        EXPECT_EQ(r1_learns(net, "10.7.0.0"), c.r2_routes.size() < 2) << c.what;
    }
    // R2 also meets R3 by EIGRP, which R3's LAN runs too: R2 routes it by
    // EIGRP and stops offering it R1 by RIP.  R2's own link to R3, which it
    // enrols in RIP, it still offers.
    TestNetwork net = rip_chain();
    net.find("R2", "Serial1").eigrp = "e";
    net.find("R3", "Serial0").eigrp = "e";
    net.find("R3", "Ethernet0").eigrp = "e";
    EXPECT_FALSE(r1_learns(net, "172.16.3.0"));
    EXPECT_TRUE(r1_learns(net, "10.2.3.0"));
    // R2 reaches R3's LAN by an Ethernet of its own it does not enrol in
    // RIP: its table routes the LAN as connected, and it offers it nobody.
    TestNetwork lan = rip_chain();
    lan.iface("R2", "Ethernet0", "172.16.3.2", "255.255.255.0");
    lan.link("R2", "Ethernet0", "R3", "Ethernet0");
    EXPECT_FALSE(r1_learns(lan, "172.16.3.0"));
    lan.find("R2", "Ethernet0").rip = "r";
    EXPECT_TRUE(r1_learns(lan, "172.16.3.0"));
}

// D1 - A - B - C1 in a row under RIP, D1's loopback 192.168.1.1/24 and
// C1's 192.168.2.1/24; A routes D1's network by C1's loopback, B routes
// C1's network by D1's loopback.
TestNetwork static_ring() {
    TestNetwork net;
    for (const char* name : {"D1", "A", "B", "C1"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip) {
        net.routed(device, name, ip, "r");
    };
    add("D1", "Serial0", "10.0.1.1");
    add("A", "Serial0", "10.0.1.2");
    add("A", "Serial1", "10.0.2.1");
    add("B", "Serial0", "10.0.2.2");
    add("B", "Serial1", "10.0.3.1");
    add("C1", "Serial0", "10.0.3.2");
    net.iface("D1", "Loopback0", "192.168.1.1", "255.255.255.0").rip = "r";
    net.iface("C1", "Loopback0", "192.168.2.1", "255.255.255.0").rip = "r";
    net.link("D1", "Serial0", "A", "Serial0");
    net.link("A", "Serial1", "B", "Serial0");
    net.link("B", "Serial1", "C1", "Serial0");
    net.device("A").routes = {{"192.168.1.0", "255.255.255.0", "192.168.2.1"}};
    net.device("B").routes = {{"192.168.2.0", "255.255.255.0", "192.168.1.1"}};
    return net;
}

// Each route would take away the way the other resolves by: both rest on
// themselves, neither is installed, and the tables are RIP's, asked in
// either order; a probe follows the same.  Where one of them could never
// take its network from RIP (a floating route), there is no ring, and the
// other is installed.
TEST(RoutingTable, StaticRoutesRestingOnEachOtherAreSettledWhoeverIsAskedFirst) {
    const std::vector<Listed> a_rip{{RouteSource::Rip, "10.0.3.0", "10.0.2.2", "Serial1", 1},
                                    {RouteSource::Rip, "192.168.1.0", "10.0.1.1", "Serial0", 1},
                                    {RouteSource::Rip, "192.168.2.0", "10.0.2.2", "Serial1", 2}};
    const std::vector<Listed> b_rip{{RouteSource::Rip, "10.0.1.0", "10.0.2.1", "Serial0", 1},
                                    {RouteSource::Rip, "192.168.1.0", "10.0.2.1", "Serial0", 2},
                                    {RouteSource::Rip, "192.168.2.0", "10.0.3.2", "Serial1", 1}};
    const auto listed = [](reachability::RoutingTables& tables, const std::string& router) {
        std::vector<Listed> list;
        for (const auto& r : tables.table(router))
            if (r.source != RouteSource::Connected)
                list.push_back({r.source, reachability::dotted(r.network), r.next_hop_text,
                                r.interface, r.metric});
        return list;
    };
    LoadedNetwork loaded(static_ring());
    for (const auto& order : {std::vector<std::string>{"A", "B"}, {"B", "A"}}) {
        SCOPED_TRACE(order.front() + " first");
        reachability::RoutingTables tables(loaded.view);
        for (const auto& router : order)
            EXPECT_EQ(listed(tables, router), router == "A" ? a_rip : b_rip) << router;
        // A probe from the other router first, in fresh tables.
        reachability::RoutingTables probes(loaded.view);
        const Route* by = probes.route_for(order.back(), *reachability::parse_ipv4("192.168.1.1"));
        ASSERT_NE(by, nullptr);
        EXPECT_EQ(by->source, RouteSource::Rip);
    }
    // B's route floats behind RIP: it never keeps C1's network from RIP, so
    // A's route resolves and is installed, and A no longer offers D1's
    // network on.
    TestNetwork floating = static_ring();
    floating.device("B").routes.front().distance = 200;
    ASSERT_FALSE(routes_of(floating, "A").empty());
    EXPECT_EQ(routes_of(floating, "A").front(),
              (Listed{RouteSource::Static, "192.168.1.0", "192.168.2.1", "Serial1", 0}));
    for (const auto& route : routes_of(floating, "B")) EXPECT_NE(route.network, "192.168.1.0");
    // A third router whose route leads by D1's loopback rests on the ring
    // without being in it: the ring's routes out, C1 resolves through B's
    // RIP route and installs it.
    TestNetwork hanging = static_ring();
    hanging.device("C1").routes = {{"172.16.0.0", "255.255.0.0", "192.168.1.1"}};
    ASSERT_FALSE(routes_of(hanging, "C1").empty());
    EXPECT_EQ(routes_of(hanging, "C1").front(),
              (Listed{RouteSource::Static, "172.16.0.0", "192.168.1.1", "Serial0", 0}));
}

TEST(RoutingTable, StaticRoutesNeedAnUpNextHopAndBeatLearnedOnes) {
    TestNetwork net = triangle("r");
    // By network, mask and next hop, whatever order they were configured
    // in; two to one network and mask through two next hops both; none by a
    // next hop no route leads to.
    net.device("R1").routes = {{"172.16.9.0", "255.255.255.0", "10.1.3.3"},
                               {"172.16.3.0", "255.255.255.0", "10.1.2.2"},
                               {"172.16.9.0", "255.255.255.0", "10.1.2.2"},
                               {"172.16.8.0", "255.255.255.0", "10.1.9.9"}};
    EXPECT_EQ(routes_of(net, "R1"),
              (std::vector<Listed>{{RouteSource::Static, "172.16.3.0", "10.1.2.2", "Serial0", 0},
                                   {RouteSource::Static, "172.16.9.0", "10.1.2.2", "Serial0", 0},
                                   {RouteSource::Static, "172.16.9.0", "10.1.3.3", "Serial1", 0},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.2.2", "Serial0", 1},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.3.3", "Serial1", 1}}));
    // The next hop's link shut at the far end: its static routes go.
    net.find("R2", "Serial0").up = false;
    EXPECT_EQ(routes_of(net, "R1"),
              (std::vector<Listed>{{RouteSource::Static, "172.16.9.0", "10.1.3.3", "Serial1", 0},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.3.3", "Serial1", 1},
                                   {RouteSource::Rip, "172.16.3.0", "10.1.3.3", "Serial1", 1}}));
}

// Whether an interface runs a protocol, and in which OSPF area, is read from
// its own row: another router's interface holding the same address decides
// nothing for it.
TEST(RoutingTable, AnInterfaceRunsTheProtocolsOfItsOwnRow) {
    for (const std::string protocol : {"r", "o", "e"}) {
        SCOPED_TRACE(protocol);
        TestNetwork net = triangle(protocol);
        // R1's row comes first and runs nothing; R3's, with the same address,
        // runs the protocol (under OSPF in area 0, R1's in area 7).
        auto& first = net.iface("R1", "Ethernet1", "192.168.50.1", "255.255.255.0");
        first.area = 7;
        net.host("P1", "192.168.50.9", "R1", "192.168.50.1", "Ethernet1");
        auto& second = net.iface("R3", "Ethernet1", "192.168.50.1", "255.255.255.0");
        (protocol == "r" ? second.rip : protocol == "o" ? second.ospf : second.eigrp) = protocol;
        second.area = 0;
        net.host("P2", "192.168.50.10", "R3", "192.168.50.1", "Ethernet1");
        const auto routes = routes_of(net, "R2");
        const auto learned = std::find_if(routes.begin(), routes.end(), [](const Listed& r) {
            return r.network == "192.168.50.0";
        });
        ASSERT_NE(learned, routes.end());
        EXPECT_EQ(learned->next_hop, "10.2.3.3");
    }
}

// A router keeps one route per network, mask and next hop: rows that hold
// the same route twice (the network written as a host of it the second
// time) list it once, beside a route to the same network by another hop.
// A next hop is never resolved through a route to the route's own network:
// the default route by an address nothing else holds is not listed.
TEST(RoutingTable, AStaticRouteIsKeptOnceAndNeverResolvedThroughItsOwnNetwork) {
    TestNetwork net = triangle("r");
    net.device("R1").routes = {
        {"0.0.0.0", "0.0.0.0", "10.1.2.2"},          {"0.0.0.0", "0.0.0.0", "10.77.0.1"},
        {"172.16.9.0", "255.255.255.0", "10.1.3.3"}, {"0.0.0.0", "0.0.0.0", "10.1.2.2"},
        {"172.16.9.5", "255.255.255.0", "10.1.3.3"}, {"0.0.0.0", "0.0.0.0", "10.1.3.3"}};
    EXPECT_EQ(routes_of(net, "R1"),
              (std::vector<Listed>{{RouteSource::Static, "0.0.0.0", "10.1.2.2", "Serial0", 0},
                                   {RouteSource::Static, "0.0.0.0", "10.1.3.3", "Serial1", 0},
                                   {RouteSource::Static, "172.16.9.0", "10.1.3.3", "Serial1", 0},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.2.2", "Serial0", 1},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.3.3", "Serial1", 1},
                                   {RouteSource::Rip, "172.16.3.0", "10.1.3.3", "Serial1", 1}}));
}

// A static route's next hop is resolved through the table as a router
// resolves it: through learned routes and other static routes, never in a
// loop, leaving by the interface the resolution ends at.  Its distance
// decides against a learned route.
TEST(RoutingTable, StaticNextHopsResolveThroughTheTableAndDistancesDecide) {
    TestNetwork net = triangle("d");
    net.device("R1").routes = {
        // 10.2.3.3 lies beyond the route to 10.2.3.0; 172.16.3.9 beyond that.
        {"10.99.0.0", "255.255.0.0", "172.16.3.9"},
        {"172.16.3.0", "255.255.255.0", "10.2.3.3"},
        {"10.2.3.0", "255.255.255.0", "10.1.2.2"},
        // Two routes whose next hops lie only in each other: a loop.
        {"10.50.0.0", "255.255.0.0", "10.60.0.1"},
        {"10.60.0.0", "255.255.0.0", "10.50.0.1"},
        // A route whose next hop lies only in its own network.
        {"10.70.0.0", "255.255.0.0", "10.70.0.1"},
    };
    const std::vector<Listed> chained = {
        {RouteSource::Static, "10.2.3.0", "10.1.2.2", "Serial0", 0},
        {RouteSource::Static, "10.99.0.0", "172.16.3.9", "Serial0", 0},
        {RouteSource::Static, "172.16.3.0", "10.2.3.3", "Serial0", 0}};
    EXPECT_EQ(routes_of(net, "R1"), chained);
    // A probe follows the chain: R1 hands the packet to R2.
    {
        LoadedNetwork loaded(net);
        const NetworkView& view = loaded.view;
        const auto table = reachability::routing_table(view, "R1");
        const Route* route = reachability::route_for(table, "10.99.1.1");
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->interface, "Serial0");
        EXPECT_EQ(reachability::administrative_distance(*route), 1);
    }

    // Under RIP R1 learns 172.16.3.0 itself; a route at distance 200 waits
    // behind it, one at 100 wins, and without RIP the route at 200 is used.
    TestNetwork rip = triangle("r");
    rip.device("R1").routes = {{"172.16.3.0", "255.255.255.0", "10.1.2.2", 200}};
    EXPECT_EQ(routes_of(rip, "R1"),
              (std::vector<Listed>{{RouteSource::Rip, "10.2.3.0", "10.1.2.2", "Serial0", 1},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.3.3", "Serial1", 1},
                                   {RouteSource::Rip, "172.16.3.0", "10.1.3.3", "Serial1", 1}}));
    rip.device("R1").routes.push_back({"172.16.3.0", "255.255.255.0", "10.1.3.3", 100});
    EXPECT_EQ(routes_of(rip, "R1"),
              (std::vector<Listed>{{RouteSource::Static, "172.16.3.0", "10.1.3.3", "Serial1", 0},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.2.2", "Serial0", 1},
                                   {RouteSource::Rip, "10.2.3.0", "10.1.3.3", "Serial1", 1}}));
    // At RIP's own distance the static route is taken.
    rip.device("R1").routes.back().distance = 120;
    EXPECT_EQ(routes_of(rip, "R1").front(),
              (Listed{RouteSource::Static, "172.16.3.0", "10.1.3.3", "Serial1", 0}));
    rip.device("R1").routes.pop_back();
    for (auto& i : rip.interfaces)
        if (i.device == "R1") i.rip = "d";
    EXPECT_EQ(routes_of(rip, "R1"),
              (std::vector<Listed>{{RouteSource::Static, "172.16.3.0", "10.1.2.2", "Serial0", 0}}));
}

TEST(RoutingTable, TheDefaultRouteHoldsWhatNoOtherRouteDoes) {
    TestNetwork net = triangle("d");
    net.device("R1").routes = {{"0.0.0.0", "0.0.0.0", "10.1.3.3"}};
    LoadedNetwork loaded(net);
    const NetworkView& view = loaded.view;
    const auto table = reachability::routing_table(view, "R1");
    ASSERT_EQ(table.size(), 3u);
    EXPECT_TRUE(reachability::is_default_route(table[2]));
    struct Case {
        const char* address;
        const char* interface;
    } cases[] = {{"10.1.2.7", "Serial0"}, {"10.1.3.200", "Serial1"}, {"172.16.3.9", "Serial1"}};
    for (const auto& c : cases) {
        const Route* route = reachability::route_for(table, c.address);
        ASSERT_NE(route, nullptr) << c.address;
        EXPECT_EQ(route->interface, c.interface) << c.address;
    }
    EXPECT_TRUE(reachability::is_default_route(*reachability::route_for(table, "172.16.3.9")));
    // The listing: the gateway of last resort, and the default route last.
    const auto tables = state::NetworkTableSet::working_set();
    commands::show::ShowContext context(loaded.session, tables);
    context.device = "R1";
    context.host_name = "R1";
    const std::string text =
        commands::show::build_show_output("show Router ip route", context).text;
    EXPECT_NE(text.find(" Gateway of last rsort is 10.1.3.3 to network 0.0.0.0\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\nS*        0.0.0.0       [1/0] via 10.1.3.3\r\n"), std::string::npos);
}

// Area 1 between two border routers, R2 and R4, both in the backbone with
// R1; R3 inside area 1 reaches R2 over a 64 kbit/s line (cost 1562) and R4
// over a full one (64).
TestNetwork two_border_routers(const std::string& inner_type, const std::string& border_type) {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3", "R4"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip, int area) {
        auto& i = net.routed(device, name, ip, "o", area);
        i.to_backbone = true;
        if (area == 1) i.area_type = std::string(device) == "R3" ? inner_type : border_type;
    };
    add("R1", "Serial0", "10.1.0.1", 0);
    add("R2", "Serial0", "10.1.0.2", 0);
    add("R1", "Serial1", "10.4.0.1", 0);
    add("R4", "Serial0", "10.4.0.4", 0);
    add("R2", "Serial1", "10.2.0.2", 1);
    add("R3", "Serial0", "10.2.0.3", 1);
    add("R4", "Serial1", "10.3.0.4", 1);
    add("R3", "Serial1", "10.3.0.3", 1);
    net.find("R3", "Serial0").bandwidth = "64";
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R1", "Serial1", "R4", "Serial0");
    net.link("R2", "Serial1", "R3", "Serial0");
    net.link("R4", "Serial1", "R3", "Serial1");
    return net;
}

TEST(RoutingTable, AStubAreaLearnsTheDefaultRouteOfItsBorderRouters) {
    const Listed to_r1_link{RouteSource::Ospf, "10.1.0.0", "10.3.0.4", "Serial1", 192};
    const Listed to_r4_link{RouteSource::Ospf, "10.4.0.0", "10.3.0.4", "Serial1", 128};
    const Listed by_r4{RouteSource::Ospf, "0.0.0.0", "10.3.0.4", "Serial1", 65};
    const Listed by_r2{RouteSource::Ospf, "0.0.0.0", "10.2.0.2", "Serial0", 1563};
    struct Case {
        const char* what;
        const char* inner_type;
        const char* border_type;
        bool r4_backbone_shut;
        std::vector<Listed> r3;
        // R2's way to R3's link to R4: inside area 1 unless R3 is no
        // neighbour of the border routers.
        Listed r2_to_r3_link = {RouteSource::Ospf, "10.3.0.0", "10.2.0.3", "Serial1", 128};
    } cases[] = {
        {"a normal area: no default", "N", "N", false, {to_r1_link, to_r4_link}},
        // The way to R4 plus R4's default cost 1, cheaper than by R2.
        {"a stub area: the default besides the other areas' routes",
         "S",
         "S",
         false,
         {by_r4, to_r1_link, to_r4_link}},
        {"totally stubby: the default only", "S", "T", false, {by_r4}},
        {"the routers inside agree", "T", "T", false, {by_r4}},
        // R4 without its backbone link is no border router to the backbone.
        {"R4 cut from the backbone", "S", "T", true, {by_r2}},
        // R3 and the border routers disagree on whether the area is a stub
        // area: no adjacency, R3 learns nothing, and R2 reaches R3's link
        // to R4 only over the backbone, as R4 announces it there.
        {"stub at the border routers only",
         "N",
         "T",
         false,
         {},
         {RouteSource::Ospf, "10.3.0.0", "10.1.0.1", "Serial0", 192}},
    };
    for (const auto& c : cases) {
        TestNetwork net = two_border_routers(c.inner_type, c.border_type);
        net.find("R4", "Serial0").up = !c.r4_backbone_shut;
        EXPECT_EQ(routes_of(net, "R3"), c.r3) << c.what;
        // A border router that touches the backbone takes no default from
        // the area: R2 learns R3's link to R4 within area 1 and, while R4
        // keeps its backbone link, R1's link to R4 in the backbone.
        const auto r2 = routes_of(net, "R2");
        for (const auto& route : r2) EXPECT_NE(route.network, "0.0.0.0") << c.what;
        std::vector<Listed> r2_expected{c.r2_to_r3_link};
        if (!c.r4_backbone_shut)
            r2_expected.push_back({RouteSource::Ospf, "10.4.0.0", "10.1.0.1", "Serial0", 128});
        EXPECT_EQ(r2, r2_expected) << c.what;
    }
    // R3 also meets R1 in a normal area 2: it takes no default there.
    {
        TestNetwork net = two_border_routers("S", "S");
        for (auto* i : {&net.iface("R3", "Serial2", "10.5.0.3", "255.255.255.0"),
                        &net.iface("R1", "Serial2", "10.5.0.1", "255.255.255.0")}) {
            i->ospf = "o";
            i->area = 2;
            i->to_backbone = true;
        }
        net.link("R3", "Serial2", "R1", "Serial2");
        std::vector<Listed> defaults;
        for (const auto& route : routes_of(net, "R3"))
            if (route.network == "0.0.0.0") defaults.push_back(route);
        EXPECT_EQ(defaults, std::vector<Listed>{by_r4});
    }
    // A static default route keeps out the learned one.
    TestNetwork net = two_border_routers("S", "T");
    net.device("R3").routes = {{"0.0.0.0", "0.0.0.0", "10.2.0.2"}};
    EXPECT_EQ(routes_of(net, "R3"),
              (std::vector<Listed>{{RouteSource::Static, "0.0.0.0", "10.2.0.2", "Serial0", 0}}));
}

// R1 - R2 in area 0, R2 - R3 in area 1, R3 - R4 in area 2 of the given
// type, on serial lines: R3 reaches the backbone only by a virtual link
// through area 1, which each of R2 and R3 may have been given.
TestNetwork behind_a_virtual_link(const std::string& far_type, bool on_r2, bool on_r3) {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3", "R4"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip, int area) {
        auto& i = net.routed(device, name, ip, "o", area);
        i.to_backbone = area < 2;
        if (area == 2) i.area_type = far_type;
    };
    add("R1", "Serial0", "10.0.12.1", 0);
    add("R2", "Serial0", "10.0.12.2", 0);
    add("R2", "Serial1", "10.0.23.2", 1);
    add("R3", "Serial0", "10.0.23.3", 1);
    add("R3", "Serial1", "10.0.34.3", 2);
    add("R4", "Serial0", "10.0.34.4", 2);
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R2", "Serial1", "R3", "Serial0");
    net.link("R3", "Serial1", "R4", "Serial0");
    // The router ids: each router's highest address.
    if (on_r2) net.device("R2").virtual_link = {1, "10.0.34.3"};
    if (on_r3) net.device("R3").virtual_link = {1, "10.0.23.2"};
    return net;
}

// A virtual link makes R3 a border router of the backbone: it announces
// the other areas into area 2 and, into a stub area, sends the default
// route; a totally stubby area takes the default alone.  Given on one end
// only, the link stays down and R4 learns nothing.
TEST(RoutingTable, AStubAreaBehindAVirtualLinkTakesItsBorderRoutersDefault) {
    const Listed by_r3{RouteSource::Ospf, "0.0.0.0", "10.0.34.3", "Serial0", 65};
    const Listed to_r1_link{RouteSource::Ospf, "10.0.12.0", "10.0.34.3", "Serial0", 192};
    const Listed to_r2_link{RouteSource::Ospf, "10.0.23.0", "10.0.34.3", "Serial0", 128};
    struct Case {
        const char* type;
        bool on_r2, on_r3;
        std::vector<Listed> r4;
    } cases[] = {
        {"N", true, true, {to_r1_link, to_r2_link}},
        {"S", true, true, {by_r3, to_r1_link, to_r2_link}},
        {"T", true, true, {by_r3}},
        {"S", true, false, {}},
        {"S", false, true, {}},
    };
    for (const auto& c : cases) {
        const TestNetwork net = behind_a_virtual_link(c.type, c.on_r2, c.on_r3);
        EXPECT_EQ(routes_of(net, "R4"), c.r4)
            << c.type << (c.on_r2 ? " R2" : "") << (c.on_r3 ? " R3" : "");
        // R1 learns area 2 through the link only.
        const auto r1 = routes_of(net, "R1");
        const bool learns = std::any_of(r1.begin(), r1.end(),
                                        [](const Listed& r) { return r.network == "10.0.34.0"; });
        EXPECT_EQ(learns, c.on_r2 && c.on_r3) << c.type;
    }
    // A link named through another area, or to an address that is not the
    // other router's id, stays down.
    TestNetwork net = behind_a_virtual_link("S", true, false);
    net.device("R3").virtual_link = {2, "10.0.23.2"};
    EXPECT_EQ(routes_of(net, "R4"), std::vector<Listed>{});
    net.device("R3").virtual_link = {1, "10.0.12.2"};
    EXPECT_EQ(routes_of(net, "R4"), std::vector<Listed>{});
}

// A router with interfaces in two areas and none in the backbone (C, in
// areas 1 and 2) is no border router: it announces nothing, though B joins
// area 1 to the backbone and E area 2.  F, inside area 1, reaches D's
// loopback by B's summary of the backbone's way round through A and E, not
// by the shorter way through C; the listing and a probe agree.
TEST(RoutingTable, ARouterOffTheBackboneAnnouncesNothing) {
    TestNetwork net;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) net.router(name);
    const auto link = [&](const char* a, const char* a_name, const char* a_ip, const char* b,
                          const char* b_name, const char* b_ip, int area) {
        net.routed(a, a_name, a_ip, "o", area);
        net.routed(b, b_name, b_ip, "o", area);
        net.link(a, a_name, b, b_name);
    };
    link("A", "Serial0", "10.0.1.1", "B", "Serial0", "10.0.1.2", 0);
    link("A", "Serial1", "10.0.5.1", "E", "Serial0", "10.0.5.5", 0);
    link("B", "Serial1", "10.1.1.2", "F", "Serial0", "10.1.1.6", 1);
    link("F", "Serial1", "10.1.2.6", "C", "Serial0", "10.1.2.3", 1);
    link("C", "Serial1", "10.2.1.3", "D", "Serial0", "10.2.1.4", 2);
    link("D", "Serial1", "10.2.2.4", "E", "Serial1", "10.2.2.5", 2);
    net.routed("D", "Loopback0", "172.16.4.1", "o", 2);
    mark_backbone_areas(net);
    const auto to_d = [](const std::vector<Listed>& routes) {
        std::vector<Listed> found;
        for (const auto& route : routes)
            if (route.network == "172.16.4.1") found.push_back(route);
        return found;
    };
    // Through B: 64 to B, 64 each to A, E and D, 1 for the loopback.
    const Listed by_b{RouteSource::Ospf, "172.16.4.1", "10.1.1.2", "Serial0", 257};
    EXPECT_EQ(to_d(routes_of(net, "F")), std::vector<Listed>{by_b});
    LoadedNetwork loaded(net);
    reachability::RoutingTables tables(loaded.view);
    const Route* probe = tables.route_for("F", *reachability::parse_ipv4("172.16.4.1"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->next_hop_text, "10.1.1.2");
    EXPECT_EQ(probe->metric, 257);
}

TEST(RoutingTable, TheLearnedDefaultRouteIsListedAsAnInterAreaCandidateDefault) {
    TempDir dir;
    db::DatabaseSession session;
    write_network(session, dir.file("net.mdb"), two_border_routers("S", "T"));
    const auto tables = state::NetworkTableSet::working_set();
    commands::show::ShowContext context(session, tables);
    context.device = "R3";
    context.host_name = "R3";
    const std::string text =
        commands::show::build_show_output("show Router ip route", context).text;
    EXPECT_NE(text.find(" Gateway of last rsort is 10.3.0.4 to network 0.0.0.0\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nO*IA      0.0.0.0       [110/65] via 10.3.0.4, 00:00:08, Serial1\r\n"),
              std::string::npos)
        << text;
}

// A border router takes other areas' networks from the backbone only, and
// announces that route into its other areas.  X joins area 0, area 1 (W,
// behind X alone) and area 2 (Z); Y's LAN lies in area 3; Y reaches the
// backbone fast through Z and slowly (64 kbit/s) through X.  X hears Z's
// summary inside area 2 more cheaply (64 + 64 + 10) than its backbone way
// (1562 + 10), takes the backbone's, and W learns the LAN by X's summary.
TEST(RoutingTable, ABorderRouterTakesAndAnnouncesTheBackbonesRoute) {
    TestNetwork net;
    for (const char* name : {"X", "Y", "Z", "W"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip, int area) {
        auto& i = net.routed(device, name, ip, "o", area);
        i.to_backbone = true;
        return std::ref(i);
    };
    add("X", "Serial0", "10.0.1.1", 0).get().bandwidth = "64";
    add("Y", "Serial0", "10.0.1.2", 0);
    add("Y", "Serial1", "10.0.2.2", 0);
    add("Z", "Serial0", "10.0.2.3", 0);
    add("Z", "Serial1", "10.2.0.3", 2);
    add("X", "Serial1", "10.2.0.1", 2);
    add("X", "Serial2", "10.1.0.1", 1);
    add("W", "Serial0", "10.1.0.4", 1);
    add("Y", "Ethernet0", "172.16.9.1", 3);
    net.link("X", "Serial0", "Y", "Serial0");
    net.link("Y", "Serial1", "Z", "Serial0");
    net.link("Z", "Serial1", "X", "Serial1");
    net.link("X", "Serial2", "W", "Serial0");
    net.host("P9", "172.16.9.9", "Y");
    const auto lan = [&](const std::string& router) {
        std::vector<Listed> routes;
        for (const auto& route : routes_of(net, router))
            if (route.network == "172.16.9.0") routes.push_back(route);
        return routes;
    };
    EXPECT_EQ(
        lan("X"),
        (std::vector<Listed>{{RouteSource::Ospf, "172.16.9.0", "10.0.1.2", "Serial0", 1572}}));
    EXPECT_EQ(
        lan("W"),
        (std::vector<Listed>{{RouteSource::Ospf, "172.16.9.0", "10.1.0.1", "Serial0", 1636}}));
    // W's LAN in area 1 reaches the backbone by X's summary alone, until X
    // meets W by EIGRP too, which the LAN runs: X routes it by EIGRP and
    // stops announcing it.
    add("W", "Ethernet0", "172.16.4.1", 1).get().eigrp = "e";
    net.host("P4", "172.16.4.9", "W");
    const auto y_learns_w_lan = [&] {
        for (const auto& route : routes_of(net, "Y"))
            if (route.network == "172.16.4.0") return true;
        return false;
    };
    EXPECT_TRUE(y_learns_w_lan());
    net.find("X", "Serial2").eigrp = "e";
    net.find("W", "Serial0").eigrp = "e";
    EXPECT_FALSE(y_learns_w_lan());
}

// A static route never installed: by one of the router's own addresses (as
// a loaded network may hold it), at distance 255, or by a next hop within
// its own network; none of them takes another route with it, in either
// order.
TEST(RoutingTable, AStaticRouteThatCannotBeInstalledTakesNoOtherWithIt) {
    using Routes = std::vector<TestNetwork::Device::Route>;
    const Routes unusable[] = {{{"172.16.8.0", "255.255.255.0", "10.1.2.1"}},
                               {{"172.16.8.0", "255.255.255.0", "10.1.2.2", 255}},
                               {{"10.1.2.0", "255.255.255.128", "10.1.2.2"}}};
    const Listed good{RouteSource::Static, "172.16.9.0", "10.1.2.2", "Serial0", 0};
    for (const auto& bad : unusable)
        for (const bool bad_first : {true, false}) {
            TestNetwork net = triangle("d");
            Routes routes{{"172.16.9.0", "255.255.255.0", "10.1.2.2"}};
            routes.insert(bad_first ? routes.begin() : routes.end(), bad.begin(), bad.end());
            net.device("R1").routes = routes;
            EXPECT_EQ(routes_of(net, "R1"), std::vector<Listed>{good})
                << bad.front().network << " " << bad.front().next_hop << " first " << bad_first;
        }
}

// ---------------------------------------------------------------- oracle

int pick(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}
bool chance(std::mt19937& random, int percent) {
    return pick(random, 1, 100) <= percent;
}

// A network written into a copy of one empty database made once per test
// program, so that each network costs its own rows only.
class Written {
public:
    explicit Written(const TestNetwork& network) {
        static TempDir templates;
        static const std::string empty = [] {
            const std::string path = templates.file("empty.mdb");
            db::DatabaseSession session;
            empty_database(session, path);
            // Only a network's tables: the lab catalogue's and the default
            // network's pristine copies would be parsed again at every
            // device column the writer adds.
            std::vector<std::string> dropped;
            for (auto set =
                     session.open_recordset("SELECT name FROM sqlite_master WHERE type = 'table'");
                 !set.eof(); set.move_next()) {
                const std::string name = set.text(0);
                const auto ends = [&](const std::string& tail) {
                    return name.size() > tail.size() &&
                           name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
                };
                if (ends("_def") || name.rfind("tblsublabcmds", 0) == 0 || name == "sublab" ||
                    name == "comrestble" || name == "instructions" || name == "tblevalsyntax" ||
                    name == "config_template" || name == "configdata" || name == "shipped_digest" ||
                    name == "labs" || name == "devicetemplate")
                    dropped.push_back(name);
            }
            for (const auto& name : dropped)
                session.execute("DROP TABLE " + db::quote_identifier(name));
            session.close();
            return path;
        }();
        const std::string path = dir_.file("net.mdb");
        std::filesystem::copy_file(empty, path);
        session.open(path);
        // A scratch copy: nothing needs to outlive the test.
        session.execute_script("PRAGMA synchronous = OFF");
        network.write(session);
    }
    TempDir dir_;
    db::DatabaseSession session;
};

// A route as a line: "network/length [metric] via next hop interface", the
// ways of one network on lines of their own.
std::string length_of(std::uint32_t mask) {
    int bits = 0;
    while (bits < 32 && (mask & (0x80000000u >> bits))) ++bits;
    return std::to_string(bits);
}
std::vector<std::string> program_lines(const std::vector<Route>& table, bool learned_only) {
    std::vector<std::string> lines;
    for (const auto& r : table) {
        if (learned_only && (r.source == RouteSource::Connected || r.source == RouteSource::Static))
            continue;
        lines.push_back(
            reachability::dotted(r.network) + "/" + length_of(r.mask) + " [" +
            std::to_string(reachability::administrative_distance(r)) + "/" +
            std::to_string(r.metric) + "] via " +
            (r.next_hop_text.empty() ? std::string("-") : std::string(r.next_hop_text)) + " " +
            std::string(r.interface));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}
std::vector<std::string> oracle_lines(const std::vector<OracleRoute>& table, bool learned_only) {
    std::vector<std::string> lines;
    for (const auto& r : table) {
        if (learned_only && (r.code == 'C' || r.code == 'S')) continue;
        for (const auto& way : r.ways)
            lines.push_back(oracle_text(r.network) + "/" + length_of(r.mask) + " [" +
                            std::to_string(r.distance) + "/" + std::to_string(r.metric) + "] via " +
                            (way.next_hop ? oracle_text(way.next_hop) : std::string("-")) + " " +
                            way.interface);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The route to one network, from the program and from the oracle.
struct Both {
    std::vector<std::string> program, oracle;
};
Both route_to(const TestNetwork& network, const std::string& router, const std::string& prefix) {
    Written written(network);
    const NetworkView view =
        NetworkView::load(written.session, state::NetworkTableSet::working_set());
    RouteOracle oracle(written.session);
    Both both;
    for (const auto& line : program_lines(reachability::routing_table(view, router), true))
        if (line.rfind(prefix, 0) == 0) both.program.push_back(line);
    for (const auto& line : oracle_lines(oracle.table(router), true))
        if (line.rfind(prefix, 0) == 0) both.oracle.push_back(line);
    return both;
}

// The program and the oracle both list `expected` as the router's routes to
// the networks that begin with `prefix`.
void expect_routes(const TestNetwork& network, const std::string& router, const std::string& prefix,
                   const std::vector<std::string>& expected) {
    const Both both = route_to(network, router, prefix);
    EXPECT_EQ(both.oracle, expected) << router;
    EXPECT_EQ(both.program, expected) << router;
}

// An EIGRP interface at a bandwidth of its own.
void eigrp_at(TestNetwork& net, const char* device, const char* name, const std::string& ip,
              const char* bandwidth) {
    net.routed(device, name, ip, "e").bandwidth = bandwidth;
}

// A and B, border routers of area 1, share a serial line in area 1 at 64
// kbit/s; B's loopback is in area 1; A and B also meet through C in the
// backbone at full speed.
TestNetwork border_routers(int slow_bandwidth) {
    TestNetwork net;
    for (const char* name : {"A", "B", "C"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip, int area) {
        auto& i = net.routed(device, name, ip, "o", area);
        i.to_backbone = true;
        return std::ref(i);
    };
    add("A", "Serial0", "10.1.12.1", 1).get().bandwidth = std::to_string(slow_bandwidth);
    add("B", "Serial0", "10.1.12.2", 1).get().bandwidth = std::to_string(slow_bandwidth);
    add("B", "Loopback0", "10.9.9.1", 1);
    add("A", "Serial1", "10.0.13.1", 0);
    add("C", "Serial0", "10.0.13.3", 0);
    add("C", "Serial1", "10.0.23.3", 0);
    add("B", "Serial1", "10.0.23.2", 0);
    net.link("A", "Serial0", "B", "Serial0");
    net.link("A", "Serial1", "C", "Serial0");
    net.link("C", "Serial1", "B", "Serial1");
    return net;
}

// A reaches B's loopback, a host route, over the slow line inside area 1,
// not over the backbone.
TEST(RoutingTable, AWayInsideTheAreaBeatsAnyWayOutOfIt) {
    const Both both = route_to(border_routers(64), "A", "10.9.9.");
    const std::vector<std::string> expected{"10.9.9.1/32 [110/1563] via 10.1.12.2 Serial0"};
    EXPECT_EQ(both.oracle, expected);
    EXPECT_EQ(both.program, expected);
}

// Six EIGRP routers: R1 reaches R2 at 56 kbit/s and R5 at 56 kbit/s; R2
// reaches R4 directly at 64 kbit/s (its own end) and through R3 at full
// speed; R5 reaches R4 through R6, whose Ethernet leads to R4.
TestNetwork eigrp_unused_way(int r1_bandwidth, int r2_bandwidth) {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3", "R4", "R5", "R6"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip) {
        return std::ref(net.routed(device, name, ip, "e"));
    };
    add("R1", "Serial0", "10.1.2.1").get().bandwidth = std::to_string(r1_bandwidth);
    add("R2", "Serial0", "10.1.2.2");
    add("R2", "Serial1", "10.2.4.2").get().bandwidth = std::to_string(r2_bandwidth);
    add("R4", "Serial0", "10.2.4.4");
    add("R2", "Serial2", "10.2.3.2");
    add("R3", "Serial0", "10.2.3.3");
    add("R3", "Serial1", "10.3.4.3");
    add("R4", "Serial1", "10.3.4.4");
    add("R4", "Loopback0", "10.99.99.1");
    add("R1", "Serial1", "10.1.5.1").get().bandwidth = std::to_string(r1_bandwidth);
    add("R5", "Serial0", "10.1.5.5");
    add("R5", "Serial1", "10.5.6.5");
    add("R6", "Serial0", "10.5.6.6");
    add("R6", "Ethernet0", "10.6.4.6");
    add("R4", "Ethernet0", "10.6.4.4");
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R2", "Serial1", "R4", "Serial0");
    net.link("R2", "Serial2", "R3", "Serial0");
    net.link("R3", "Serial1", "R4", "Serial1");
    net.link("R1", "Serial1", "R5", "Serial0");
    net.link("R5", "Serial1", "R6", "Serial0");
    net.link("R6", "Ethernet0", "R4", "Ethernet0");
    return net;
}

TEST(RoutingTable, ANeighbourOffersOnlyTheWayItUses) {
    const TestNetwork net = eigrp_unused_way(56, 64);
    expect_routes(net, "R2", "10.99.99.0", {"10.99.99.0/24 [90/2809856] via 10.2.3.3 Serial2"});
    expect_routes(net, "R1", "10.99.99.0", {"10.99.99.0/24 [90/46891776] via 10.1.5.5 Serial1"});
}

// O's loopback reaches X directly over an Ethernet at 100 kbit/s, and over
// three T1 lines through Y and Z: the lines are slower by delay but cheaper,
// so X uses them.  Beyond X, R hears X over an Ethernet at 10 kbit/s, which
// hides the difference of bandwidth and leaves only the delay: the direct
// way would be cheaper for R, but X offers only the way it uses.
TEST(RoutingTable, ARouterUsesItsCheapestWayWhateverItCostsFurtherOn) {
    TestNetwork net;
    for (const char* name : {"O", "Y", "Z", "X", "R"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip) {
        return std::ref(net.routed(device, name, ip, "e"));
    };
    add("O", "Loopback0", "1.1.1.1");
    add("O", "Ethernet0", "10.0.1.1").get().bandwidth = "100";
    add("X", "Ethernet0", "10.0.1.2").get().bandwidth = "100";
    add("O", "Serial0", "10.0.2.1");
    add("Y", "Serial0", "10.0.2.2");
    add("Y", "Serial1", "10.0.3.1");
    add("Z", "Serial0", "10.0.3.2");
    add("Z", "Serial1", "10.0.4.1");
    add("X", "Serial0", "10.0.4.2");
    add("X", "Ethernet1", "10.0.5.1").get().bandwidth = "10";
    add("R", "Ethernet0", "10.0.5.2").get().bandwidth = "10";
    net.link("O", "Ethernet0", "X", "Ethernet0");
    net.link("O", "Serial0", "Y", "Serial0");
    net.link("Y", "Serial1", "Z", "Serial0");
    net.link("Z", "Serial1", "X", "Serial0");
    net.link("X", "Ethernet1", "R", "Ethernet0");
    expect_routes(net, "X", "1.1.1.0", {"1.1.1.0/24 [90/3321856] via 10.0.4.1 Serial0"});
    expect_routes(net, "R", "1.1.1.0", {"1.1.1.0/24 [90/257689600] via 10.0.5.1 Ethernet0"});
}

// X reaches O's loopback two ways of one metric: over an Ethernet at 3,448
// kbit/s (the lower next hop) and over a serial line at 10,000 kbit/s, whose
// lower bandwidth term the line's delay makes up for.  X offers R the way
// it takes first, so beyond the slow Ethernet to R, where only the delay
// still tells the two apart, R's metric is that of the Ethernet way.  That
// holds whichever of O's interfaces comes first, and so whichever offer
// reaches X first.
TEST(RoutingTable, ARouterOffersTheFirstOfItsWaysOfOneMetric) {
    for (const bool serial_first : {false, true}) {
        SCOPED_TRACE(serial_first ? "the serial line first" : "the Ethernet first");
        TestNetwork net;
        for (const char* name : {"O", "X", "R"}) net.router(name);
        eigrp_at(net, "O", "Loopback0", "1.1.1.1", "Not Set");
        for (const bool serial : {serial_first, !serial_first}) {
            if (serial) {
                eigrp_at(net, "O", "Serial0", "10.0.2.1", "10000");
                eigrp_at(net, "X", "Serial0", "10.0.2.2", "10000");
            } else {
                eigrp_at(net, "O", "Ethernet0", "10.0.1.1", "3448");
                eigrp_at(net, "X", "Ethernet0", "10.0.1.2", "3448");
            }
        }
        eigrp_at(net, "X", "Ethernet1", "10.0.3.1", "100");
        eigrp_at(net, "R", "Ethernet0", "10.0.3.2", "100");
        net.link("O", "Ethernet0", "X", "Ethernet0");
        net.link("O", "Serial0", "X", "Serial0");
        net.link("X", "Ethernet1", "R", "Ethernet0");
        expect_routes(net, "X", "1.1.1.0",
                      {"1.1.1.0/24 [90/896000] via 10.0.1.1 Ethernet0",
                       "1.1.1.0/24 [90/896000] via 10.0.2.1 Serial0"});
        expect_routes(net, "R", "1.1.1.0", {"1.1.1.0/24 [90/25779200] via 10.0.3.1 Ethernet0"});
    }
}

// Six lines of one metric join X to O: X keeps the four of lowest next hop
// and offers R the first of them, an Ethernet, though it comes fifth on
// both routers (its offer reaches X after four others) and a serial line of
// a higher next hop comes last.
TEST(RoutingTable, ARouterWithMoreWaysThanItKeepsOffersTheFirstItKeeps) {
    TestNetwork net;
    for (const char* name : {"O", "X", "R"}) net.router(name);
    eigrp_at(net, "O", "Loopback0", "1.1.1.1", "Not Set");
    struct Line {
        const char* name;
        const char* subnet;
        const char* bandwidth;
    };
    const Line lines[] = {{"Serial0", "10.0.5.", "10000"},  {"Serial1", "10.0.2.", "10000"},
                          {"Ethernet1", "10.0.4.", "3448"}, {"Serial2", "10.0.3.", "10000"},
                          {"Ethernet0", "10.0.1.", "3448"}, {"Serial3", "10.0.6.", "10000"}};
    for (const Line& line : lines) {
        eigrp_at(net, "O", line.name, std::string(line.subnet) + "1", line.bandwidth);
        eigrp_at(net, "X", line.name, std::string(line.subnet) + "2", line.bandwidth);
        net.link("O", line.name, "X", line.name);
    }
    eigrp_at(net, "X", "Ethernet2", "10.0.9.1", "100");
    eigrp_at(net, "R", "Ethernet0", "10.0.9.2", "100");
    net.link("X", "Ethernet2", "R", "Ethernet0");
    expect_routes(net, "X", "1.1.1.0",
                  {"1.1.1.0/24 [90/896000] via 10.0.1.1 Ethernet0",
                   "1.1.1.0/24 [90/896000] via 10.0.2.1 Serial1",
                   "1.1.1.0/24 [90/896000] via 10.0.3.1 Serial2",
                   "1.1.1.0/24 [90/896000] via 10.0.4.1 Ethernet1"});
    expect_routes(net, "R", "1.1.1.0", {"1.1.1.0/24 [90/25779200] via 10.0.9.1 Ethernet0"});
}

TEST(RoutingTable, RipCountsSixteenHopsUnreachable) {
    // A chain of 18 routers: R1 hears the network between R16 and R17 at 15
    // hops, and none further; the program and the oracle list alike.
    TestNetwork net;
    for (int r = 1; r <= 18; ++r) net.router("R" + std::to_string(r));
    for (int r = 1; r < 18; ++r) {
        const std::string prefix = "10." + std::to_string(r) + ".0.";
        net.iface("R" + std::to_string(r), "Serial0", prefix + "1", "255.255.255.0").rip = "r";
        net.iface("R" + std::to_string(r + 1), "Serial1", prefix + "2", "255.255.255.0").rip = "r";
        net.link("R" + std::to_string(r), "Serial0", "R" + std::to_string(r + 1), "Serial1");
    }
    const Both far = route_to(net, "R1", "10.16.");
    EXPECT_EQ(far.oracle, (std::vector<std::string>{"10.16.0.0/24 [120/15] via 10.1.0.2 Serial0"}));
    EXPECT_EQ(far.program, far.oracle);
    const Both beyond = route_to(net, "R1", "10.17.");
    EXPECT_TRUE(beyond.oracle.empty());
    EXPECT_TRUE(beyond.program.empty());
    EXPECT_EQ(route_to(net, "R1", "").oracle.size(), 15u);
    EXPECT_EQ(route_to(net, "R1", "").program.size(), 15u);
}

TEST(RoutingTable, TheOracleKeepsEqualWaysAndResolvesStaticNextHopsThroughTheTable) {
    // A square of four OSPF routers: R1 reaches R3's loopback, a host route,
    // two ways.
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3", "R4"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip) {
        net.routed(device, name, ip, "o", 0);
    };
    add("R1", "Serial0", "10.1.2.1");
    add("R2", "Serial0", "10.1.2.2");
    add("R2", "Serial1", "10.2.3.2");
    add("R3", "Serial0", "10.2.3.3");
    add("R3", "Serial1", "10.3.4.3");
    add("R4", "Serial0", "10.3.4.4");
    add("R4", "Serial1", "10.1.4.4");
    add("R1", "Serial1", "10.1.4.1");
    add("R3", "Loopback0", "192.168.3.1");
    net.link("R1", "Serial0", "R2", "Serial0");
    net.link("R2", "Serial1", "R3", "Serial0");
    net.link("R3", "Serial1", "R4", "Serial0");
    net.link("R4", "Serial1", "R1", "Serial1");
    // A static route beyond another static route, one with a typed distance.
    net.device("R1").routes = {{"172.16.0.0", "255.255.0.0", "10.2.3.3"},
                               {"10.2.3.0", "255.255.255.0", "10.1.2.2"}};
    Written written(net);
    RouteOracle oracle(written.session);
    std::vector<std::string> lines;
    for (const auto& line : oracle_lines(oracle.table("R1"), false))
        if (line.rfind("192.168.3.", 0) == 0 || line.rfind("172.16", 0) == 0 ||
            line.rfind("10.2.3", 0) == 0)
            lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"10.2.3.0/24 [1/0] via 10.1.2.2 Serial0",
                                               "172.16.0.0/16 [1/0] via 10.2.3.3 Serial0",
                                               "192.168.3.1/32 [110/129] via 10.1.2.2 Serial0",
                                               "192.168.3.1/32 [110/129] via 10.1.4.4 Serial1"}));
}

// The oracle's own lines for a router: every route but the connected ones.
std::vector<std::string> oracle_routes(const TestNetwork& network, const std::string& router) {
    Written written(network);
    RouteOracle oracle(written.session);
    std::vector<std::string> lines;
    for (const auto& line : oracle_lines(oracle.table(router), false))
        if (line.find("[0/0]") == std::string::npos) lines.push_back(line);
    return lines;
}

// R1 and R2 on a serial line, each with a workstation's LAN, every
// interface running the protocol (OSPF in the backbone).
TestNetwork two_routers(const std::string& protocol) {
    TestNetwork net;
    net.router("R1");
    net.router("R2");
    const auto add = [&](const char* device, const char* name, const char* ip) {
        net.routed(device, name, ip, protocol, 0);
    };
    add("R1", "Serial0", "10.1.1.1");
    add("R2", "Serial0", "10.1.1.2");
    add("R1", "Ethernet0", "192.168.1.1");
    add("R2", "Ethernet0", "192.168.2.1");
    net.link("R1", "Serial0", "R2", "Serial0");
    for (const char* n : {"1", "2"}) {
        const std::string pc = std::string("PC") + n, lan = std::string("192.168.") + n + ".";
        net.host(pc, lan + "10", std::string("R") + n, lan + "1");
    }
    return net;
}

// A routing update is a packet entering the neighbour's interface: R1's
// inbound list, which permits only R2's LAN, keeps out R2's RIP updates
// (R2 still learns from R1), and EIGRP and OSPF, which need hellos both
// ways, meet no neighbour at all.  A list that permits R2's address lets
// everything in.
TEST(RoutingTable, TheOracleTakesNoUpdateAnInboundListDenies) {
    struct Case {
        const char* protocol;
        const char* permitted;
        std::vector<std::string> r1, r2;
    } cases[] = {
        {"r", "192.168.2.0", {}, {"192.168.1.0/24 [120/1] via 10.1.1.1 Serial0"}},
        {"e", "192.168.2.0", {}, {}},
        {"o", "192.168.2.0", {}, {}},
        {"r",
         "10.1.1.2",
         {"192.168.2.0/24 [120/1] via 10.1.1.2 Serial0"},
         {"192.168.1.0/24 [120/1] via 10.1.1.1 Serial0"}},
        {"e",
         "10.1.1.2",
         {"192.168.2.0/24 [90/2195456] via 10.1.1.2 Serial0"},
         {"192.168.1.0/24 [90/2195456] via 10.1.1.1 Serial0"}},
        {"o",
         "10.1.1.2",
         {"192.168.2.0/24 [110/74] via 10.1.1.2 Serial0"},
         {"192.168.1.0/24 [110/74] via 10.1.1.1 Serial0"}},
    };
    for (const auto& c : cases) {
        TestNetwork net = two_routers(c.protocol);
        net.find("R1", "Serial0").in_acl = 2;
        net.acl(2, "R1", c.permitted,
                std::string(c.permitted) == "10.1.1.2" ? "0.0.0.0" : "0.0.0.255", false);
        EXPECT_EQ(oracle_routes(net, "R1"), c.r1) << c.protocol << " " << c.permitted;
        EXPECT_EQ(oracle_routes(net, "R2"), c.r2) << c.protocol << " " << c.permitted;
    }
}

// No router redistributes: R1 and R2 hear R4's LAN by RIP and by EIGRP or
// OSPF, route it by the protocol of lower distance and offer it to R3, which
// runs RIP only, by nothing.  The same when R1 routes it by a static route.
TEST(RoutingTable, TheOracleOffersANetworkOnlyByTheProtocolThatRoutesIt) {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3", "R4"}) net.router(name);
    net.routed("R4", "Ethernet0", "192.168.4.1", "reo", 0);
    net.routed("R4", "Serial0", "10.1.4.4", "re", 0);
    net.routed("R1", "Serial0", "10.1.4.1", "re", 0);
    net.routed("R4", "Serial1", "10.2.4.4", "ro", 0);
    net.routed("R2", "Serial0", "10.2.4.2", "ro", 0);
    net.routed("R1", "Serial1", "10.1.3.1", "r", 0);
    net.routed("R3", "Serial0", "10.1.3.3", "r", 0);
    net.routed("R2", "Serial1", "10.2.3.2", "r", 0);
    net.routed("R3", "Serial1", "10.2.3.3", "r", 0);
    net.link("R4", "Serial0", "R1", "Serial0");
    net.link("R4", "Serial1", "R2", "Serial0");
    net.link("R1", "Serial1", "R3", "Serial0");
    net.link("R2", "Serial1", "R3", "Serial1");
    net.host("PC4", "192.168.4.10", "R4", "192.168.4.1");
    const auto to_lan = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const auto& line : lines)
            if (line.rfind("192.168.4.0", 0) == 0) kept.push_back(line);
        return kept;
    };
    EXPECT_EQ(to_lan(oracle_routes(net, "R1")),
              (std::vector<std::string>{"192.168.4.0/24 [90/2195456] via 10.1.4.4 Serial0"}));
    EXPECT_EQ(to_lan(oracle_routes(net, "R2")),
              (std::vector<std::string>{"192.168.4.0/24 [110/74] via 10.2.4.4 Serial0"}));
    EXPECT_TRUE(to_lan(oracle_routes(net, "R3")).empty());
    // RIP only, and R1 routes the LAN by a static route: R3 hears it from R2
    // alone.
    for (auto& i : net.interfaces) i.eigrp = i.ospf = "d";
    net.device("R1").routes = {{"192.168.4.0", "255.255.255.0", "10.1.4.4"}};
    EXPECT_EQ(to_lan(oracle_routes(net, "R3")),
              (std::vector<std::string>{"192.168.4.0/24 [120/2] via 10.2.3.2 Serial1"}));
}

// A Frame Relay map with `broadcast` copies updates onto its circuit
// whatever address it names, one without carries none, and an interface
// with maps sends a packet only to an address a map names; one without maps
// answers by inverse ARP.  A router learns through the sender's own address
// even where its own map names no such address.
TEST(RoutingTable, TheOracleSendsOverFrameRelayOnlyByTheMaps) {
    using Map = TestInterface::FrameMap;
    struct Case {
        const char* what;
        std::vector<Map> r1_maps, r2_maps;
        std::vector<std::string> r1, r2;
        bool r1_reaches_r2, r2_reaches_r1;
    } cases[] = {
        {"maps without broadcast",
         {{"10.1.1.2", 102, false}},
         {{"10.1.1.1", 201, false}},
         {},
         {},
         true,
         true},
        {"maps with broadcast",
         {{"10.1.1.2", 102, true}},
         {{"10.1.1.1", 201, true}},
         {"192.168.2.0/24 [120/1] via 10.1.1.2 Serial0"},
         {"192.168.1.0/24 [120/1] via 10.1.1.1 Serial0"},
         true,
         true},
        {"R1's only map names another address, R2 answers by inverse ARP",
         {{"10.1.1.3", 102, true}},
         {},
         {"192.168.2.0/24 [120/1] via 10.1.1.2 Serial0"},
         {"192.168.1.0/24 [120/1] via 10.1.1.1 Serial0"},
         false,
         false},
        {"R1's only map names another address without broadcast",
         {{"10.1.1.3", 102, false}},
         {{"10.1.1.1", 201, true}},
         {"192.168.2.0/24 [120/1] via 10.1.1.2 Serial0"},
         {},
         false,
         false},
    };
    for (const auto& c : cases) {
        TestNetwork net = two_routers("r");
        for (const char* router : {"R1", "R2"}) {
            auto& i = net.find(router, "Serial0");
            i.encapsulation = "framerelay";
            i.l2_frame = true;
            i.maps = std::string(router) == "R1" ? c.r1_maps : c.r2_maps;
        }
        EXPECT_EQ(oracle_routes(net, "R1"), c.r1) << c.what;
        EXPECT_EQ(oracle_routes(net, "R2"), c.r2) << c.what;
        Written written(net);
        RouteOracle rows(written.session);
        ForwardingOracle probes(rows);
        EXPECT_EQ(probes.probe("R1", "10.1.1.2").reached, c.r1_reaches_r2) << c.what;
        EXPECT_EQ(probes.probe("R2", "10.1.1.1").reached, c.r2_reaches_r1) << c.what;
    }
}

// R1, R2 and R3 on one switch, each with a loopback (1.1.1.0, 2.2.2.0,
// 3.3.3.0), every interface running the protocol; R1's inbound list denies
// R2's address.  R3 learns each of the others' loopbacks across the LAN and
// offers neither back out of the interface its way leaves by, so R1 never
// learns 2.2.2.0 through R3, and under EIGRP (hellos both ways) R2 never
// learns 1.1.1.0 either.  RIP's R2 still hears R1 itself.  Without the list
// every router learns every loopback directly.
TestNetwork lan_of_three(const std::string& protocol, bool denied) {
    TestNetwork net;
    net.switch_device("SW");
    for (int r = 1; r <= 3; ++r) {
        const std::string name = "R" + std::to_string(r), n = std::to_string(r);
        net.router(name);
        net.routed(name, "Ethernet0", "10.0.123." + n, protocol, 0);
        net.routed(name, "Loopback0", n + "." + n + "." + n + "." + n, protocol, 0);
        net.iface("SW", "FastEthernet0/" + n, "NA", "NA");
        net.link(name, "Ethernet0", "SW", "FastEthernet0/" + n);
    }
    if (denied) {
        net.find("R1", "Ethernet0").in_acl = 1;
        net.acl(1, "R1", "10.0.123.2", "0.0.0.0", true);
        net.acl(1, "R1", "any", "any", false);
    }
    return net;
}

TEST(RoutingTable, SplitHorizonOffersNothingBackOntoTheLanItsWayLeavesBy) {
    struct Case {
        const char* protocol;
        bool denied;
        std::vector<std::string> r1, r2;
    } cases[] = {
        {"r",
         true,
         {"3.3.3.0/24 [120/1] via 10.0.123.3 Ethernet0"},
         {"1.1.1.0/24 [120/1] via 10.0.123.1 Ethernet0",
          "3.3.3.0/24 [120/1] via 10.0.123.3 Ethernet0"}},
        {"e",
         true,
         {"3.3.3.0/24 [90/409600] via 10.0.123.3 Ethernet0"},
         {"3.3.3.0/24 [90/409600] via 10.0.123.3 Ethernet0"}},
        {"r",
         false,
         {"2.2.2.0/24 [120/1] via 10.0.123.2 Ethernet0",
          "3.3.3.0/24 [120/1] via 10.0.123.3 Ethernet0"},
         {"1.1.1.0/24 [120/1] via 10.0.123.1 Ethernet0",
          "3.3.3.0/24 [120/1] via 10.0.123.3 Ethernet0"}},
        {"e",
         false,
         {"2.2.2.0/24 [90/409600] via 10.0.123.2 Ethernet0",
          "3.3.3.0/24 [90/409600] via 10.0.123.3 Ethernet0"},
         {"1.1.1.0/24 [90/409600] via 10.0.123.1 Ethernet0",
          "3.3.3.0/24 [90/409600] via 10.0.123.3 Ethernet0"}},
    };
    for (const auto& c : cases) {
        const TestNetwork net = lan_of_three(c.protocol, c.denied);
        const std::string what = std::string(c.protocol) + (c.denied ? " denied" : " open");
        for (const auto& [router, expected] : {std::pair{"R1", c.r1}, std::pair{"R2", c.r2}}) {
            // The loopbacks only: the LAN is every router's own.
            const auto loopbacks = [](std::vector<std::string> lines) {
                std::erase_if(lines, [](const std::string& l) { return l.rfind("10.", 0) == 0; });
                return lines;
            };
            const Both both = route_to(net, router, "");
            EXPECT_EQ(loopbacks(both.oracle), expected) << what << " " << router;
            EXPECT_EQ(loopbacks(both.program), expected) << what << " " << router;
        }
        // A probe follows the table: R1 reaches 2.2.2.2 only without the list.
        Written written(net);
        RouteOracle rows(written.session);
        ForwardingOracle probes(rows);
        EXPECT_EQ(probes.probe("R1", "2.2.2.2").reached, !c.denied) << what;
    }
}

// R3 has two ways of one metric to the link between R2 and R4: across the
// LAN through R2, and to R4 (the lower next hop, the way it uses).  Split
// horizon holds for both, so R3 offers nothing of that link onto the LAN,
// and R1, which refuses R2's updates, never learns it, whichever offer
// reaches R3 first: R2's, or, where R2's end of the link is the slower and
// so is R3's line to R4, R4's.
TEST(RoutingTable, SplitHorizonHoldsForEveryWayOfOneMetric) {
    for (const bool r4_first : {false, true}) {
        SCOPED_TRACE(r4_first ? "R4's offer first" : "R2's offer first");
        TestNetwork net = lan_of_three("e", true);
        net.router("R4");
        net.routed("R3", "Ethernet1", "10.0.100.3", "e", 0);
        net.routed("R4", "Ethernet0", "10.0.100.1", "e", 0);
        net.link("R3", "Ethernet1", "R4", "Ethernet0");
        net.routed("R2", "Ethernet1", "10.2.4.2", "e", 0);
        net.routed("R4", "Ethernet1", "10.2.4.4", "e", 0);
        net.link("R2", "Ethernet1", "R4", "Ethernet1");
        // R1's own bandwidth differs, so that its whole table is settled
        // network by network.
        net.find("R1", "Ethernet0").bandwidth = "5000";
        if (r4_first) {
            net.find("R2", "Ethernet1").bandwidth = "5000";
            net.find("R3", "Ethernet1").bandwidth = "5000";
        }
        const std::string metric = r4_first ? "[90/563200]" : "[90/307200]";
        expect_routes(net, "R3", "10.2.4.0",
                      {"10.2.4.0/24 " + metric + " via 10.0.100.1 Ethernet1",
                       "10.2.4.0/24 " + metric + " via 10.0.123.2 Ethernet0"});
        const Both r1 = route_to(net, "R1", "10.2.4.0");
        EXPECT_TRUE(r1.oracle.empty());
        EXPECT_TRUE(r1.program.empty());
    }
}

// R1's serial line holds 10.1.0.0/16.  A static route by the router's own
// address or at distance 255 is never installed; one whose next hop lies
// only in its own network never resolves and takes no other route with it,
// in either order; a next hop inside the connected /16 resolves through it,
// and one beyond another static route through that route.
TEST(RoutingTable, TheOracleInstallsOnlyTheStaticRoutesThatResolve) {
    using Route = TestNetwork::Device::Route;
    const std::vector<Route> looping{{"10.1.0.0", "255.255.255.0", "10.1.0.1"}};
    const std::vector<Route> good{{"172.16.5.0", "255.255.255.0", "172.16.2.9"},
                                  {"172.16.2.0", "255.255.255.0", "10.1.0.1"},
                                  {"172.16.3.0", "255.255.255.0", "10.1.0.2"},
                                  {"172.16.4.0", "255.255.255.0", "10.1.0.1", 255}};
    for (const bool looping_first : {true, false}) {
        TestNetwork net;
        net.router("R1");
        net.router("R2");
        net.iface("R1", "Serial0", "10.1.0.2", "255.255.0.0");
        net.iface("R2", "Serial0", "10.1.0.1", "255.255.0.0");
        net.link("R1", "Serial0", "R2", "Serial0");
        auto& routes = net.device("R1").routes;
        routes = looping_first ? looping : good;
        routes.insert(routes.end(), (looping_first ? good : looping).begin(),
                      (looping_first ? good : looping).end());
        EXPECT_EQ(oracle_routes(net, "R1"),
                  (std::vector<std::string>{"172.16.2.0/24 [1/0] via 10.1.0.1 Serial0",
                                            "172.16.5.0/24 [1/0] via 172.16.2.9 Serial0"}))
            << looping_first;
    }
}

// The routers' tables other than their connected routes, the program's
// asked in every order (each order in tables of its own): each must equal
// the oracle's, whoever is asked first.
std::map<std::string, std::vector<std::string>> tables_in_every_order(
    const TestNetwork& network, std::vector<std::string> routers) {
    Written written(network);
    const NetworkView view =
        NetworkView::load(written.session, state::NetworkTableSet::working_set());
    RouteOracle oracle(written.session);
    const auto without_connected = [](std::vector<std::string> lines) {
        std::erase_if(lines, [](const std::string& line) {
            return line.find(" [0/0] ") != std::string::npos;
        });
        return lines;
    };
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& router : routers)
        expected[router] = without_connected(oracle_lines(oracle.table(router), false));
    std::sort(routers.begin(), routers.end());
    do {
        reachability::RoutingTables tables(view);
        for (const auto& router : routers)
            EXPECT_EQ(without_connected(program_lines(tables.table(router), false)),
                      expected[router])
                << router << " asked after " << routers.front();
    } while (std::next_permutation(routers.begin(), routers.end()));
    return expected;
}

// D1 - A - X - C1 in a row under RIP with B hanging off A, the loopbacks
// 192.168.1.1 on D1 and 192.168.2.1 on C1: A routes D1's network by C1's
// loopback, B C1's network by D1's.  X holds a route to C1's network that
// never resolves (its next hop lies in that network), so no way from C1 to
// A is clear of static routes and the roads decide.  A reaches C1's
// loopback over C1's own RIP route, which B's static route cannot touch
// (B is on no way to it), so A installs its route and keeps D1's network
// from RIP, and B's route, which rested on what A offered, no longer
// resolves.  Cabled to C1 as well, B lies on a way from C1 to A: the two
// routes rest on each other and neither is installed.
TEST(RoutingTable, AStaticRouteRestsOnlyOnTheRoutesOfRoutersOnItsWay) {
    for (const bool b_beside_c1 : {false, true}) {
        SCOPED_TRACE(b_beside_c1 ? "B cabled to C1" : "B off the way");
        TestNetwork net;
        for (const char* name : {"D1", "A", "B", "C1", "X"}) net.router(name);
        const auto add = [&](const char* device, const char* name, const char* ip) {
            net.routed(device, name, ip, "r");
        };
        add("D1", "Serial0", "10.0.1.1");
        add("A", "Serial0", "10.0.1.2");
        add("A", "Serial1", "10.0.2.1");
        add("X", "Serial0", "10.0.2.2");
        add("X", "Serial1", "10.0.5.1");
        add("C1", "Serial0", "10.0.5.2");
        add("A", "Serial2", "10.0.3.1");
        add("B", "Serial0", "10.0.3.2");
        add("D1", "Loopback0", "192.168.1.1");
        add("C1", "Loopback0", "192.168.2.1");
        net.link("D1", "Serial0", "A", "Serial0");
        net.link("A", "Serial1", "X", "Serial0");
        net.link("X", "Serial1", "C1", "Serial0");
        net.link("A", "Serial2", "B", "Serial0");
        if (b_beside_c1) {
            add("B", "Serial1", "10.0.4.1");
            add("C1", "Serial1", "10.0.4.2");
            net.link("B", "Serial1", "C1", "Serial1");
        }
        net.device("A").routes = {{"192.168.1.0", "255.255.255.0", "192.168.2.1"}};
        net.device("B").routes = {{"192.168.2.0", "255.255.255.0", "192.168.1.1"}};
        net.device("X").routes = {{"192.168.2.0", "255.255.255.0", "192.168.2.9"}};
        const auto tables = tables_in_every_order(net, {"A", "B", "C1", "D1", "X"});
        const std::string a_static = "192.168.1.0/24 [1/0] via 192.168.2.1 Serial1";
        const std::string a_rip = "192.168.1.0/24 [120/1] via 10.0.1.1 Serial0";
        const auto& a = tables.at("A");
        EXPECT_EQ(std::count(a.begin(), a.end(), a_static), b_beside_c1 ? 0 : 1);
        EXPECT_EQ(std::count(a.begin(), a.end(), a_rip), b_beside_c1 ? 1 : 0);
        for (const auto& line : tables.at("B")) EXPECT_EQ(line.find("[1/0]"), std::string::npos);
        // Off the way, B learns D1's network from nobody: A keeps it.
        const auto& b = tables.at("B");
        EXPECT_EQ(
            std::any_of(b.begin(), b.end(),
                        [](const std::string& line) { return line.rfind("192.168.1.", 0) == 0; }),
            b_beside_c1);
    }
}

// A router lies on a chain between two others exactly when some path from
// one to the other crosses it and no router twice: on small random graphs,
// every router and pair of ends against every such path walked.
TEST(RoutingTable, TheChainsOfRoutersAreThePathsThatCrossNoRouterTwice) {
    std::mt19937 random(7);
    int crossed = 0, off = 0;
    for (int round = 0; round < 300; ++round) {
        const int routers = pick(random, 2, 9);
        std::vector<std::pair<int, int>> meetings;
        std::vector<std::set<int>> meets(static_cast<std::size_t>(routers));
        const int count = pick(random, 0, routers * 2);
        for (int k = 0; k < count; ++k) {
            const int a = pick(random, 0, routers - 1), b = pick(random, 0, routers - 1);
            meetings.emplace_back(a, b);
            if (a == b) continue;
            meets[static_cast<std::size_t>(a)].insert(b);
            meets[static_cast<std::size_t>(b)].insert(a);
        }
        const reachability::RouterChains chains(static_cast<std::size_t>(routers), meetings);
        for (int router = 0; router < routers; ++router) {
            std::vector<int> ends;
            for (int e = 0; e < routers; ++e)
                if (chance(random, 30)) ends.push_back(e);
            std::set<int> on_paths;
            std::vector<int> path{router};
            std::function<void()> walk = [&] {
                if (std::find(ends.begin(), ends.end(), path.back()) != ends.end() &&
                    path.size() > 1)
                    on_paths.insert(path.begin(), path.end());
                for (const int next : meets[static_cast<std::size_t>(path.back())]) {
                    if (std::find(path.begin(), path.end(), next) != path.end()) continue;
                    path.push_back(next);
                    walk();
                    path.pop_back();
                }
            };
            walk();
            const auto blocks = chains.blocks_between(router, ends);
            for (int through = 0; through < routers; ++through) {
                EXPECT_EQ(chains.on_chain(through, blocks), on_paths.count(through) != 0)
                    << "round " << round << " router " << router << " through " << through;
                ++(on_paths.count(through) ? crossed : off);
            }
        }
    }
    EXPECT_GE(crossed, 1000);
    EXPECT_GE(off, 1000);
}

// W - A - B - C - E in a row under RIP, W's loopback 192.168.201.1 and
// E's 192.168.202.1 and 192.168.203.1.  A routes W's network by E's first
// loopback, which it reaches only while B offers it; B routes that network
// by E's second loopback, which it reaches only while C offers it; C routes
// that one by W's loopback, which it reaches only while A offers it.  The
// three routes rest on each other in a ring: none is installed, whoever is
// asked first, as none of a ring of two is.
TEST(RoutingTable, StaticRoutesInARingOfThreeRoutersAreNoneOfThemInstalled) {
    TestNetwork net;
    for (const char* name : {"W", "A", "B", "C", "E"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip) {
        net.routed(device, name, ip, "r");
    };
    const char* row[] = {"W", "A", "B", "C", "E"};
    for (int k = 0; k < 4; ++k) {
        const std::string subnet = "10.0." + std::to_string(k + 1) + ".";
        add(row[k], "Serial1", (subnet + "1").c_str());
        add(row[k + 1], "Serial0", (subnet + "2").c_str());
        net.link(row[k], "Serial1", row[k + 1], "Serial0");
    }
    add("W", "Loopback0", "192.168.201.1");
    add("E", "Loopback0", "192.168.202.1");
    add("E", "Loopback1", "192.168.203.1");
    net.device("A").routes = {{"192.168.201.0", "255.255.255.0", "192.168.202.1"}};
    net.device("B").routes = {{"192.168.202.0", "255.255.255.0", "192.168.203.1"}};
    net.device("C").routes = {{"192.168.203.0", "255.255.255.0", "192.168.201.1"}};
    const auto tables = tables_in_every_order(net, {"A", "B", "C"});
    EXPECT_EQ(tables.at("A"),
              (std::vector<std::string>{"10.0.3.0/24 [120/1] via 10.0.2.2 Serial1",
                                        "10.0.4.0/24 [120/2] via 10.0.2.2 Serial1",
                                        "192.168.201.0/24 [120/1] via 10.0.1.1 Serial0",
                                        "192.168.202.0/24 [120/3] via 10.0.2.2 Serial1",
                                        "192.168.203.0/24 [120/3] via 10.0.2.2 Serial1"}));
    for (const char* router : {"B", "C"})
        for (const auto& line : tables.at(router))
            EXPECT_EQ(line.find("[1/0]"), std::string::npos) << router << ": " << line;
    Written written(net);
    EXPECT_EQ(RouteOracle(written.session).circular_statics(), 3u);
}

// Three to five routers in a cycle under RIP or EIGRP, each with the
// loopback 172.16.k.1/24 and a static route to the loopback network two
// along the cycle by the next router's loopback address.  Each router
// reaches that address from its owner, the next router, directly: no other
// router's static route can take that way, so every route rests on its
// own router's routes alone, and every one is installed, whoever is asked
// first.
TEST(RoutingTable, StaticRoutesAroundACycleOfLoopbacksAreAllInstalled) {
    for (const char* protocol : {"r", "e"})
        for (int size = 3; size <= 5; ++size) {
            SCOPED_TRACE(std::string(protocol) + " cycle of " + std::to_string(size));
            TestNetwork net;
            const auto name = [](int k) { return "R" + std::to_string(k + 1); };
            std::vector<std::string> routers;
            for (int k = 0; k < size; ++k) {
                net.router(name(k));
                routers.push_back(name(k));
            }
            for (int k = 0; k < size; ++k) {
                const std::string subnet = "10.0." + std::to_string(k + 1) + ".";
                net.routed(name(k), "Serial1", subnet + "1", protocol);
                net.routed(name((k + 1) % size), "Serial0", subnet + "2", protocol);
                net.link(name(k), "Serial1", name((k + 1) % size), "Serial0");
                net.routed(name(k), "Loopback0", "172.16." + std::to_string(k + 1) + ".1",
                           protocol);
            }
            for (int k = 0; k < size; ++k)
                net.device(name(k)).routes = {
                    {"172.16." + std::to_string((k + 2) % size + 1) + ".0", "255.255.255.0",
                     "172.16." + std::to_string((k + 1) % size + 1) + ".1"}};
            const auto tables = tables_in_every_order(net, routers);
            for (int k = 0; k < size; ++k) {
                const std::string route = "172.16." + std::to_string((k + 2) % size + 1) +
                                          ".0/24 [1/0] via 172.16." +
                                          std::to_string((k + 1) % size + 1) + ".1 Serial1";
                const auto& table = tables.at(name(k));
                EXPECT_EQ(std::count(table.begin(), table.end(), route), 1) << name(k);
            }
            Written written(net);
            EXPECT_EQ(RouteOracle(written.session).circular_statics(), 0u);
        }
}

// R1 and R2 on a Frame Relay circuit.  EIGRP answers every update by a
// packet to the sender's own address, so it meets a neighbour only where
// each router's maps name the other's address, whatever copies the updates
// over; RIP, whose updates need no answer, learns through the sender's
// address over any map with `broadcast`.  Any map of an interface may be
// the one that says `broadcast`, not only its first.
TEST(RoutingTable, EigrpMeetsOverFrameRelayOnlyWhereEachMapsTheOther) {
    using Map = TestInterface::FrameMap;
    const struct {
        const char* what;
        std::vector<Map> r1_maps, r2_maps;
        bool rip_to_r1, rip_to_r2, eigrp;
    } cases[] = {
        {"each names the other",
         {{"10.1.1.2", 102, true}},
         {{"10.1.1.1", 201, true}},
         true,
         true,
         true},
        {"R1's map names another address",
         {{"10.1.1.9", 102, true}},
         {{"10.1.1.1", 201, true}},
         true,
         true,
         false},
        {"R1's second map says broadcast",
         {{"10.1.1.2", 102, false}, {"10.1.1.9", 103, true}},
         {{"10.1.1.1", 201, true}},
         true,
         true,
         true},
        {"R2 answers by inverse ARP", {{"10.1.1.2", 102, true}}, {}, true, true, true},
        {"R1's map names R2 without broadcast",
         {{"10.1.1.2", 102, false}},
         {{"10.1.1.1", 201, true}},
         true,
         false,
         false},
    };
    for (const auto& c : cases)
        for (const std::string protocol : {"r", "e"}) {
            SCOPED_TRACE(std::string(c.what) + " under " + protocol);
            TestNetwork net = two_routers(protocol);
            for (const char* router : {"R1", "R2"}) {
                auto& i = net.find(router, "Serial0");
                i.encapsulation = "framerelay";
                i.l2_frame = true;
                i.maps = std::string(router) == "R1" ? c.r1_maps : c.r2_maps;
            }
            const bool to_r1 = protocol == "r" ? c.rip_to_r1 : c.eigrp;
            const bool to_r2 = protocol == "r" ? c.rip_to_r2 : c.eigrp;
            const std::string figures = protocol == "r" ? " [120/1]" : " [90/2195456]";
            expect_routes(net, "R1", "192.168.2.",
                          to_r1 ? std::vector<std::string>{"192.168.2.0/24" + figures +
                                                           " via 10.1.1.2 Serial0"}
                                : std::vector<std::string>{});
            expect_routes(net, "R2", "192.168.1.",
                          to_r2 ? std::vector<std::string>{"192.168.1.0/24" + figures +
                                                           " via 10.1.1.1 Serial0"}
                                : std::vector<std::string>{});
        }
}

// R1's Serial1 holds 10.0.0.0/8; R2's loopback 10.5.5.1/24 lies beyond
// R1's Serial0.  R1 keeps the longer network beside its own: by EIGRP the
// loopback's subnet, by OSPF its host route.
TEST(RoutingTable, TheOracleLearnsALongerNetworkInsideAConnectedSubnet) {
    for (const std::string protocol : {"e", "o"}) {
        TestNetwork net;
        for (const char* name : {"R1", "R2", "R3"}) net.router(name);
        const auto add = [&](const char* device, const char* name, const char* ip,
                             const char* mask) {
            net.routed(device, name, ip, protocol, 0).mask = mask;
        };
        add("R1", "Serial0", "192.168.12.1", "255.255.255.0");
        add("R2", "Serial0", "192.168.12.2", "255.255.255.0");
        add("R2", "Loopback0", "10.5.5.1", "255.255.255.0");
        add("R1", "Serial1", "10.0.0.1", "255.0.0.0");
        add("R3", "Serial0", "10.0.0.3", "255.0.0.0");
        net.link("R1", "Serial0", "R2", "Serial0");
        net.link("R1", "Serial1", "R3", "Serial0");
        const std::vector<std::string> expected{
            protocol == "o" ? "10.5.5.1/32 [110/65] via 192.168.12.2 Serial0"
                            : "10.5.5.0/24 [90/2297856] via 192.168.12.2 Serial0"};
        EXPECT_EQ(oracle_routes(net, "R1"), expected) << protocol;
    }
}

// A1 is a border router of the backbone, area 1 and area 2; the area 2 it
// touches does not hold A2's LAN, which A1 reaches through the backbone's
// summary.  A1 takes that way and announces its own route into area 1, so
// R7 there reaches the LAN through A1 at the sum of the costs; A2's
// loopback comes as a host route.
TEST(RoutingTable, TheOracleBorderRouterAnnouncesTheRouteItTakes) {
    TestNetwork net;
    for (const char* name : {"R7", "A1", "A2", "R9"}) net.router(name);
    const auto add = [&](const char* device, const char* name, const char* ip, int area) {
        net.routed(device, name, ip, "o", area);
    };
    add("R7", "Serial0", "10.7.0.7", 1);
    add("A1", "Serial0", "10.7.0.1", 1);
    add("A1", "Serial1", "10.8.0.1", 0);
    add("A2", "Serial1", "10.8.0.2", 0);
    add("A1", "Serial2", "10.9.0.1", 2);
    add("R9", "Serial0", "10.9.0.9", 2);
    add("A2", "Ethernet0", "172.16.9.1", 2);
    add("A2", "Loopback0", "10.20.20.1", 0);
    net.link("R7", "Serial0", "A1", "Serial0");
    net.link("A1", "Serial1", "A2", "Serial1");
    net.link("A1", "Serial2", "R9", "Serial0");
    net.host("P9", "172.16.9.10", "A2", "172.16.9.1");
    mark_backbone_areas(net);
    Written written(net);
    RouteOracle oracle(written.session);
    const auto lines = oracle_lines(oracle.table("R7"), true);
    for (const char* line : {"172.16.9.0/24 [110/138] via 10.7.0.1 Serial0",
                             "10.20.20.1/32 [110/129] via 10.7.0.1 Serial0"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    const auto* route = RouteOracle::lookup(oracle.table("R7"), *oracle_address("172.16.9.10"));
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(route->inter_area);
    const auto a1 = oracle_lines(oracle.table("A1"), true);
    EXPECT_NE(std::find(a1.begin(), a1.end(), "172.16.9.0/24 [110/74] via 10.8.0.2 Serial1"),
              a1.end());
}

// A small routed network: two to eight routers on serial links (some Frame
// Relay, with and without their link, with maps that carry updates or not
// and maps that name another address), an ISDN line, LANs with a PC, two
// routers on one switch, loopbacks (some inside a wider subnet of a link),
// configured bandwidths; each link runs one protocol at both ends (now and
// then a second, or one end none), OSPF in three areas with stub and
// totally stubby ones (no virtual links), inbound lists that deny a
// neighbour, and static routes on some routers: to a network of the
// network or the default route, by a neighbour's address, by an address
// nothing holds, by the router's own address or by one inside its own
// wider subnet, at distance 1, 200 (floating) or 255 (never used).
// The virtual link between R2 and R3 through area 1 (behind_a_virtual_link)
// comes up only where every condition holds: each end names the other's
// router id through one transit area, a normal area both have interfaces
// in, one of them in the backbone, each reaching the other inside it.  Up,
// R3 is a router of the backbone: R1's database of area 0 holds R3's
// Router Link State, the virtual link its one link, and R2's with the link
// beside its serial line, and the summaries of area 2's network there are
// R3's alone; R1 reaches area 2, and R3 holds the backbone's database.
// Down, no database holds any of that and R1 learns nothing of area 2.  The program's listing and
// the oracle's flooding agree.
TEST(RoutingTable, AVirtualLinkComesUpOnlyWhereEveryConditionHolds) {
    struct Case {
        const char* what;
        std::function<void(TestNetwork&)> change;
        bool up;
        int r2_links = 2;  // in R1's database of area 0; -1 for none
    };
    const Case cases[] = {
        {"each names the other", [](TestNetwork&) {}, true, 3},
        {"through a stub area",
         [](TestNetwork& net) {
             for (auto& i : net.interfaces)
                 if (i.area == 1) i.area_type = "S";
         },
         false},
        {"neither end in the backbone",
         [](TestNetwork& net) {
             net.find("R1", "Serial0").area = 3;
             net.find("R2", "Serial0").area = 3;
             net.router("R0");
             auto& r0 = net.routed("R0", "Serial0", "10.0.1.1", "o", 0);
             auto& r1 = net.routed("R1", "Serial1", "10.0.1.2", "o", 0);
             r0.to_backbone = r1.to_backbone = true;
             net.link("R0", "Serial0", "R1", "Serial1");
         },
         false, -1},
        {"only R2 names R3", [](TestNetwork& net) { net.device("R3").virtual_link = {}; }, false},
        {"only R3 names R2", [](TestNetwork& net) { net.device("R2").virtual_link = {}; }, false},
        {"the transit areas differ",
         [](TestNetwork& net) { net.device("R3").virtual_link.transit_area = 2; }, false},
        // Each end reaches the other through the area it names.
        {"the transit areas differ, both ends in both",
         [](TestNetwork& net) {
             net.routed("R2", "Serial2", "10.0.5.2", "o", 3);
             net.routed("R3", "Serial2", "10.0.5.3", "o", 3);
             net.link("R2", "Serial2", "R3", "Serial2");
             net.device("R3").virtual_link.transit_area = 3;
         },
         false},
        {"R3 names another of R2's addresses",
         [](TestNetwork& net) { net.device("R3").virtual_link.to_router = "10.0.12.2"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestNetwork net = behind_a_virtual_link("N", true, true);
        c.change(net);
        LoadedNetwork loaded(net);
        reachability::RoutingTables tables(loaded.view);
        const auto database = tables.ospf_database("R1", "0");
        const auto links_of = [&](const std::string& router) {
            for (const auto& state : database.routers)
                if (state.router == router) return state.links;
            return -1;
        };
        EXPECT_EQ(links_of("R3"), c.up ? 1 : -1);
        EXPECT_EQ(links_of("R2"), c.r2_links);
        // Only an up link makes R3 a router of the backbone, holding its
        // database.
        EXPECT_EQ(tables.ospf_backbone_by_virtual_link("R3"), c.up);
        std::vector<std::string> advertisers;
        for (const auto& summary : database.summaries)
            if (reachability::dotted(summary.network) == "10.0.34.0")
                advertisers.push_back(summary.advertiser);
        EXPECT_EQ(advertisers, c.up ? std::vector<std::string>{"R3"} : std::vector<std::string>{});
        const auto r1 = routes_of(net, "R1");
        EXPECT_EQ(std::any_of(r1.begin(), r1.end(),
                              [](const Listed& r) { return r.network == "10.0.34.0"; }),
                  c.up);
        Written written(net);
        RouteOracle oracle(written.session);
        const auto rows = oracle.database("R1", 0);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "R 10.0.34.3 1"), c.up ? 1 : 0);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "S 10.0.34.0 10.0.34.3"), c.up ? 1 : 0);
        EXPECT_EQ(oracle.virtual_links_up(), c.up ? 1 : 0);
    }
}

class RoutedNetwork {
public:
    // The new cases draw from a stream of their own, so that each seed's
    // older cases keep their networks.
    explicit RoutedNetwork(unsigned seed)
        : random_(seed),
          distances_(seed * 2 + 1),
          extra_(seed * 3 + 5),
          lans_(seed * 7 + 3),
          virtual_links_(seed * 53 + 29) {}

    TestNetwork make() {
        draw_plan();
        add_serial_links();
        add_isdn_line();
        add_shared_lan();
        add_lans_and_loopbacks();
        add_static_routes();
        add_inbound_lists();
        add_inner_loopbacks();
        mark_backbone_areas(net_);
        add_virtual_links(net_, virtual_links_, false);
        return std::move(net_);
    }

private:
    static std::string name_of(int r) { return "R" + std::to_string(r); }

    void draw_plan() {
        routers_ = pick(random_, 2, 8);
        one_protocol_ = chance(random_, 50);
        const int first = pick(random_, 0, 2);
        main_ = kLetters[first];
        other_ = kLetters[(first + pick(random_, 1, 2)) % 3];
        const char* types[] = {"N", "S", "T"};
        area_type_[1] = types[pick(random_, 0, 2)];
        area_type_[2] = types[pick(random_, 0, 2)];
        joined_[1] = chance(random_, 70);
        joined_[2] = chance(random_, 70);
        guarded_.assign(static_cast<std::size_t>(routers_) + 1, false);
        for (int r = 1; r <= routers_; ++r) {
            // The routers that deny one neighbour's updates by an inbound list.
            guarded_[static_cast<std::size_t>(r)] = chance(random_, 15);
            net_.router(name_of(r));
        }
    }

    std::string some_protocol() { return one_protocol_ || chance(random_, 60) ? main_ : other_; }

    TestInterface& add(int router, const std::string& name, const std::string& ip,
                       const std::string& mask, const std::string& protocol, int area) {
        auto& i = net_.iface(name_of(router), name, chance(random_, 3) ? "UA" : ip, mask);
        i.up = chance(random_, 93);
        const std::string letter = chance(random_, 92) ? protocol : "d";
        runs(i, protocol, letter);
        if (chance(random_, 10)) {
            const std::string second = kLetters[pick(random_, 0, 2)];
            runs(i, second, second);
        }
        i.area = area;
        i.area_type = area_type_[area];
        i.to_backbone = joined_[area];
        if (chance(random_, 30)) i.bandwidth = kBandwidths[pick(random_, 0, 4)];
        return i;
    }
    static void runs(TestInterface& i, const std::string& protocol, const std::string& letter) {
        (protocol == "r" ? i.rip : protocol == "o" ? i.ospf : i.eigrp) = letter;
    }

    void add_serial_links() {
        std::vector<int> serials(static_cast<std::size_t>(routers_) + 1, 0);
        links_ = pick(random_, routers_ - 1, routers_ * 2);
        for (int l = 0; l < links_; ++l) {
            const int a = l < routers_ - 1 ? l + 2 : pick(random_, 1, routers_);
            const int b = l < routers_ - 1 ? pick(random_, 1, l + 1) : pick(random_, 1, routers_);
            if (a == b) continue;
            const std::string prefix = "10." + std::to_string(l + 1) + ".0.";
            const std::string name_a = "Serial" + std::to_string(serials[a]++);
            const std::string name_b = "Serial" + std::to_string(serials[b]++);
            const std::string protocol = some_protocol();
            const int area = chance(random_, 50) ? 0 : pick(random_, 1, 2);
            add(a, name_a, prefix + "1", "255.255.255.0", protocol, area);
            add(b, name_b, prefix + "2", chance(random_, 8) ? "255.255.0.0" : "255.255.255.0",
                protocol, chance(random_, 90) ? area : pick(random_, 0, 2));
            if (chance(extra_, 6)) net_.find(name_of(b), name_b).mask = "255.255.0.0";
            net_.link(name_of(a), name_a, name_of(b), name_b);
            if (chance(random_, 15)) {
                for (const auto& [r, name] : {std::pair{a, name_a}, std::pair{b, name_b}}) {
                    auto& i = net_.find(name_of(r), name);
                    i.encapsulation = "framerelay";
                    i.l2_frame = chance(random_, 75);
                }
                add_frame_relay_maps(net_.find(name_of(a), name_a), net_.find(name_of(b), name_b),
                                     extra_);
            }
        }
    }

    void add_isdn_line() {
        if (routers_ < 2 || !chance(random_, 35)) return;
        const std::string protocol = some_protocol();
        const int area = pick(random_, 0, 2);
        add(1, "IsdnBri0", "192.168.50.1", "255.255.255.0", protocol, area);
        add(2, "IsdnBri0", "192.168.50.2", "255.255.255.0", protocol, area);
        net_.find("R1", "IsdnBri0").l2_isdn = chance(random_, 70);
        net_.find("R2", "IsdnBri0").l2_isdn = chance(random_, 70);
        net_.link("R1", "IsdnBri0", "R2", "IsdnBri0");
    }

    // Two routers on one switch.
    void add_shared_lan() {
        if (routers_ < 3 || !chance(random_, 30)) return;
        const int a = pick(random_, 1, routers_);
        const int b = a % routers_ + 1;
        const std::string protocol = some_protocol();
        const int area = pick(random_, 0, 2);
        add(a, "Ethernet1", "172.20.0." + std::to_string(a), "255.255.255.0", protocol, area);
        add(b, "Ethernet1", "172.20.0." + std::to_string(b), "255.255.255.0", protocol, area);
        net_.switch_device("SW");
        net_.iface("SW", "FastEthernet0/1", "NA", "NA");
        net_.iface("SW", "FastEthernet0/2", "NA", "NA");
        net_.link(name_of(a), "Ethernet1", "SW", "FastEthernet0/1");
        net_.link(name_of(b), "Ethernet1", "SW", "FastEthernet0/2");
        add_third_on_lan(a, b, protocol, area);
    }

    // Now and then a third router on the LAN, and now and then an inbound
    // list on the first router's Ethernet that denies the second's address:
    // split horizon then keeps the third from handing the first what it
    // learns from the second.  RIP and EIGRP only; drawn from a stream of
    // its own.
    void add_third_on_lan(int a, int b, const std::string& protocol, int area) {
        const int c = b % routers_ + 1;
        if (c == a || !chance(lans_, 60) || protocol == "o") return;
        auto& i =
            net_.iface(name_of(c), "Ethernet1", "172.20.0." + std::to_string(c), "255.255.255.0");
        runs(i, protocol, protocol);
        i.area = area;
        i.area_type = area_type_[area];
        i.to_backbone = joined_[area];
        net_.iface("SW", "FastEthernet0/3", "NA", "NA");
        net_.link(name_of(c), "Ethernet1", "SW", "FastEthernet0/3");
        if (!chance(lans_, 60)) return;
        auto& denying = net_.find(name_of(a), "Ethernet1");
        denying.in_acl = 5;
        net_.acl(5, name_of(a), "172.20.0." + std::to_string(b), "0.0.0.0", true);
        net_.acl(5, name_of(a), "any", "any", false);
    }

    void add_lans_and_loopbacks() {
        for (int r = 1; r <= routers_; ++r) {
            if (chance(random_, 50)) {
                const std::string lan = "172.16." + std::to_string(r) + ".";
                add(r, "Ethernet0", lan + "1", "255.255.255.0", some_protocol(),
                    pick(random_, 0, 2));
                const std::string pc = "P" + std::to_string(r);
                net_.pc(pc).default_gateway = lan + "1";
                net_.iface(pc, "Ethernet0", lan + "9", "255.255.255.0");
                net_.link(name_of(r), "Ethernet0", pc, "Ethernet0");
            }
            if (chance(random_, 20))
                add(r, "Loopback0", "192.168." + std::to_string(100 + r) + ".1", "255.255.255.0",
                    some_protocol(), pick(random_, 0, 2));
        }
    }

    // The addresses a router's static route may lead by.
    std::vector<std::string> next_hops_of(const std::string& router) {
        std::vector<std::string> hops{"10.77.0.1"};
        for (const auto& i : net_.interfaces)
            if (i.device == router && i.far_device != "UA")
                hops.push_back(net_.find(i.far_device, i.far_interface).ip);
        return hops;
    }

    void add_static_routes() {
        std::vector<const TestInterface*> addressed;
        for (const auto& i : net_.interfaces)
            if (reachability::parse_ipv4(i.ip) && net_.device(i.device).kind == 1)
                addressed.push_back(&i);
        for (int r = 1; r <= routers_ && !addressed.empty(); ++r) {
            auto& device = net_.device(name_of(r));
            std::vector<std::string> next_hops = next_hops_of(device.name);
            const int routes = chance(random_, 50) ? 0 : pick(random_, 1, 3);
            for (int k = 0; k < routes; ++k) {
                const auto* target = addressed[static_cast<std::size_t>(
                    pick(random_, 0, static_cast<int>(addressed.size()) - 1))];
                std::string next_hop = next_hops[static_cast<std::size_t>(
                    pick(random_, 0, static_cast<int>(next_hops.size()) - 1))];
                const int distance = chance(distances_, 12) ? 200 : chance(extra_, 8) ? 255 : 1;
                if (const auto odd = odd_next_hop(device.name)) next_hop = *odd;
                if (chance(random_, 20))
                    device.routes.push_back({"0.0.0.0", "0.0.0.0", next_hop, distance});
                else
                    device.routes.push_back({target->ip, "255.255.255.0", next_hop, distance});
            }
        }
    }

    // Now and then a route's next hop is the router's own address, which no
    // router takes, or an address inside a wider subnet of its own, which
    // resolves through the connected network.
    std::optional<std::string> odd_next_hop(const std::string& router) {
        const int kind = pick(extra_, 1, 100);
        if (kind > 14) return std::nullopt;
        for (const auto& i : net_.interfaces) {
            if (i.device != router || !reachability::parse_ipv4(i.ip)) continue;
            if (kind <= 5) return i.ip;
            if (i.mask == "255.255.0.0")
                return i.ip.substr(0, i.ip.find('.', 3)) + ".9." +
                       std::to_string(pick(extra_, 1, 9));
        }
        return std::nullopt;
    }

    // A guarded router denies the updates of one neighbour on the interface
    // facing it: a list that names the neighbour, or one that permits only
    // the workstations' LANs.
    void add_inbound_lists() {
        for (int r = 1; r <= routers_; ++r) {
            if (!guarded_[static_cast<std::size_t>(r)]) continue;
            std::vector<TestInterface*> facing;
            for (auto& i : net_.interfaces)
                if (i.device == name_of(r) && i.far_device != "UA" &&
                    net_.device(i.far_device).kind == 1)
                    facing.push_back(&i);
            if (facing.empty()) continue;
            TestInterface& i = *facing[static_cast<std::size_t>(
                pick(extra_, 0, static_cast<int>(facing.size()) - 1))];
            const TestInterface& far = net_.find(i.far_device, i.far_interface);
            if (chance(extra_, 60)) {
                i.in_acl = 3;
                net_.acl(3, name_of(r), far.ip, "0.0.0.0", true);
                net_.acl(3, name_of(r), "any", "any", false);
            } else {
                i.in_acl = 4;
                net_.acl(4, name_of(r), "172.16.0.0", "0.0.255.255", false);
            }
        }
    }

    // Loopbacks on a network inside the wider subnet of a link, now and
    // then, so that the routers with the wide subnet learn the longer one.
    void add_inner_loopbacks() {
        for (int r = 1; r <= routers_; ++r) {
            if (!chance(extra_, 15)) continue;
            const std::string ip = "10." + std::to_string(pick(extra_, 1, links_)) + "." +
                                   std::to_string(50 + r) + ".1";
            const std::string protocol = chance(extra_, 50) ? main_ : other_;
            auto& i = net_.iface(name_of(r), "Loopback1", ip, "255.255.255.0");
            runs(i, protocol, protocol);
            i.area = pick(extra_, 0, 2);
            i.area_type = area_type_[i.area];
            i.to_backbone = joined_[i.area];
        }
    }

    static constexpr const char* kLetters[] = {"r", "o", "e"};
    static constexpr const char* kBandwidths[] = {"64", "128", "512", "1000", "2000"};

    std::mt19937 random_, distances_, extra_, lans_, virtual_links_;
    TestNetwork net_;
    int routers_ = 0, links_ = 0;
    bool one_protocol_ = false;
    std::string main_, other_;
    std::string area_type_[3] = {"N", "N", "N"};
    bool joined_[3] = {true, false, false};
    std::vector<bool> guarded_;
};

TestNetwork routed_network(unsigned seed) {
    return RoutedNetwork(seed).make();
}

// Static routes of two or three routers in a ring along a row of routers
// W - R1 - ... - Rk - E that the cables join: R1 routes a loopback network
// of W's, each other router one of E's, each by an address in the next
// router's network, the last by one in R1's.  Each next hop lies beyond the
// next router, whose route may keep its network from the protocol: where
// the protocols carry the loopbacks along the row, the routes rest on each
// other.  Nothing where the cables join no such row.
void plant_ring_on_a_row(TestNetwork& net, std::mt19937& random) {
    std::map<std::string, std::vector<std::pair<std::string, const TestInterface*>>> joined;
    std::vector<std::string> routers;
    for (const auto& i : net.interfaces)
        if (net.device(i.device).kind == 1 && i.far_device != "UA" &&
            net.device(i.far_device).kind == 1) {
            if (joined[i.device].empty()) routers.push_back(i.device);
            joined[i.device].emplace_back(i.far_device, &i);
        }
    if (routers.size() < 4) return;
    const std::size_t size = routers.size() > 4 && chance(random, 40) ? 3 : 2;
    std::vector<std::string> row;
    std::function<bool()> extend = [&] {
        if (row.size() == size + 2) return true;
        auto next = joined[row.back()];
        std::shuffle(next.begin(), next.end(), random);
        for (const auto& [far, by] : next) {
            if (std::find(row.begin(), row.end(), far) != row.end()) continue;
            row.push_back(far);
            if (extend()) return true;
            row.pop_back();
        }
        return false;
    };
    std::shuffle(routers.begin(), routers.end(), random);
    for (const auto& start : routers) {
        row = {start};
        if (extend()) break;
        row.clear();
    }
    if (row.empty()) return;
    // A loopback on an end router that runs what its cable to the row runs.
    const auto loopback = [&](const std::string& end, const std::string& toward,
                              const std::string& name, const std::string& ip) {
        const TestInterface* facing = nullptr;
        for (const auto& [far, by] : joined[end])
            if (far == toward) facing = by;
        auto& i = net.iface(end, name, ip, "255.255.255.0");
        i.rip = facing->rip;
        i.ospf = facing->ospf;
        i.eigrp = facing->eigrp;
        i.area = facing->area;
        i.area_type = facing->area_type;
        i.to_backbone = facing->to_backbone;
        return ip;
    };
    std::vector<std::string> networks{
        loopback(row.front(), row[1], "Loopback7", "192.168.201.1"),
        loopback(row.back(), row[size], "Loopback7", "192.168.202.1")};
    if (size == 3)
        networks.push_back(loopback(row.back(), row[size], "Loopback8", "192.168.203.1"));
    for (std::size_t k = 0; k < size; ++k) {
        const std::string& network = networks[k];
        const std::string& next_hop = networks[(k + 1) % size];
        net.device(row[k + 1])
            .routes.push_back({network.substr(0, network.rfind('.')) + ".0", "255.255.255.0",
                               next_hop, chance(random, 10) ? 200 : 1});
    }
}

// Static routes planted in a ring at random: each of two or three routers
// routes the network of one interface by the address of the next interface
// in the ring, so that where a protocol carries those networks and the next
// router lies on a way to them, each route rests on the next router's; now
// and then a further router routes a network by an address in the ring's
// first network, and rests on the ring without being in it.
void plant_ring_at_random(TestNetwork& net, std::mt19937& random) {
    std::vector<const TestInterface*> addressed;
    std::vector<std::string> routers;
    for (const auto& i : net.interfaces)
        if (net.device(i.device).kind == 1 && reachability::parse_ipv4(i.ip) &&
            reachability::parse_ipv4(i.mask))
            addressed.push_back(&i);
    for (const auto& device : net.devices)
        if (device.kind == 1) routers.push_back(device.name);
    if (addressed.size() < 2 || routers.size() < 2) return;
    std::shuffle(routers.begin(), routers.end(), random);
    const std::size_t size = routers.size() > 2 && chance(random, 35) ? 3 : 2;
    std::vector<const TestInterface*> ring;
    for (std::size_t k = 0; k < size; ++k)
        ring.push_back(addressed[static_cast<std::size_t>(
            pick(random, 0, static_cast<int>(addressed.size()) - 1))]);
    std::vector<TestNetwork::Device::Route> planted;
    for (std::size_t k = 0; k < size; ++k)
        planted.push_back(
            {ring[k]->ip, ring[k]->mask, ring[(k + 1) % size]->ip, chance(random, 10) ? 200 : 1});
    if (routers.size() > size && chance(random, 50))
        planted.push_back({addressed.front()->ip, addressed.front()->mask, ring.front()->ip, 1});
    for (std::size_t k = 0; k < planted.size(); ++k)
        net.device(routers[k]).routes.push_back(planted[k]);
}

// A routed network with static routes planted in rings: one at random, one
// along a row of routers.
TestNetwork ringed_network(unsigned seed) {
    TestNetwork net = routed_network(seed);
    std::mt19937 random(seed * 7 + 3), row_random(seed * 11 + 7);
    plant_ring_at_random(net, random);
    plant_ring_on_a_row(net, row_random);
    return net;
}

// Border routers with ways inside and outside an area: the network of
// AWayInsideTheAreaBeatsAnyWayOutOfIt with the slow line's bandwidth, a
// stub flag and a second inner router drawn from the seed.
TestNetwork border_network(unsigned seed) {
    std::mt19937 random(seed);
    TestNetwork net = border_routers(pick(random, 1, 4) * 64);
    if (chance(random, 50)) {
        net.router("D");
        auto& d = net.iface("D", "Serial0", "10.1.14.4", "255.255.255.0");
        auto& a = net.iface("A", "Serial2", "10.1.14.1", "255.255.255.0");
        for (auto* i : {&d, &a}) {
            i->ospf = "o";
            i->area = 1;
            i->to_backbone = true;
        }
        net.link("D", "Serial0", "A", "Serial2");
        if (chance(random, 50))
            for (auto& i : net.interfaces)
                if (i.area == 1) i.area_type = "S";
        if (chance(random, 30)) net.find("A", "Serial2").area_type = "T";
    }
    if (chance(random, 30))
        net.find("C", "Serial0").bandwidth = std::to_string(pick(random, 1, 8) * 100);
    return net;
}

// OSPF around one switched LAN: three to five routers on it, each with a
// loopback, some denying one other member's hellos by an inbound list (the
// two meet neither way, but both may be FULL with the designated router),
// now and then a serial line between two of them; and now and then a stub
// (or totally stubby) area behind two of them, whose inner router reaches
// both border routers, often at the same cost.
TestNetwork lan_network(unsigned seed) {
    std::mt19937 random(seed);
    TestNetwork net;
    const int routers = pick(random, 3, 5);
    net.switch_device("SW");
    const auto name_of = [](int r) { return "L" + std::to_string(r); };
    for (int r = 1; r <= routers; ++r) {
        net.router(name_of(r));
        const std::string port = "FastEthernet0/" + std::to_string(r);
        net.iface("SW", port, "NA", "NA");
        net.routed(name_of(r), "Ethernet0", "10.0.0." + std::to_string(r), "o", 0);
        net.link(name_of(r), "Ethernet0", "SW", port);
        if (chance(random, 80))
            net.routed(name_of(r), "Loopback0", "192.168." + std::to_string(r) + ".1", "o",
                       chance(random, 85) ? 0 : 2);
    }
    for (int r = 1; r <= routers; ++r) {
        if (!chance(random, 35)) continue;
        const int other = (r + pick(random, 0, routers - 2)) % routers + 1;
        net.find(name_of(r), "Ethernet0").in_acl = 3;
        net.acl(3, name_of(r), "10.0.0." + std::to_string(other), "0.0.0.0", true);
        net.acl(3, name_of(r), "any", "any", false);
    }
    if (chance(random, 40)) {
        const int a = pick(random, 1, routers), b = a % routers + 1;
        net.routed(name_of(a), "Serial0", "10.9.0.1", "o", 0);
        net.routed(name_of(b), "Serial0", "10.9.0.2", "o", 0);
        net.link(name_of(a), "Serial0", name_of(b), "Serial0");
    }
    if (chance(random, 60)) {
        const char* types[] = {"N", "S", "T"};
        const std::string type = types[pick(random, 0, 2)];
        const int a = pick(random, 1, routers), b = a % routers + 1;
        net.router("S1");
        int serial = 0;
        for (const int border : {a, b}) {
            const std::string prefix = "10.1." + std::to_string(border) + ".";
            auto& inner =
                net.routed("S1", "Serial" + std::to_string(serial++), prefix + "2", "o", 1);
            auto& outer = net.routed(name_of(border), "Serial1", prefix + "1", "o", 1);
            if (!chance(random, 70)) outer.bandwidth = "64";
            for (auto* i : {&inner, &outer}) i->area_type = type;
            net.link("S1", inner.name, name_of(border), "Serial1");
        }
        net.routed("S1", "Loopback0", "192.168.99.1", "o", 1).area_type = type;
    }
    // Now and then two of the routers joined by an Ethernet cable with no
    // switch between them: a broadcast network all the same, where one of
    // them may deny the other's hellos.
    std::mt19937 cables(seed * 13 + 1);
    if (pick(cables, 1, 100) <= 60) {
        const int a = pick(cables, 1, routers), b = a % routers + 1;
        net.routed(name_of(a), "Ethernet1", "10.8.0.1", "o", 0);
        net.routed(name_of(b), "Ethernet1", "10.8.0.2", "o", 0);
        net.link(name_of(a), "Ethernet1", name_of(b), "Ethernet1");
        if (pick(cables, 1, 100) <= 25) {
            net.find(name_of(b), "Ethernet1").in_acl = 4;
            net.acl(4, name_of(b), "10.8.0.1", "0.0.0.0", true);
            net.acl(4, name_of(b), "any", "any", false);
        }
    }
    mark_backbone_areas(net);
    return net;
}

// The six EIGRP routers with their slow lines' bandwidths drawn from the
// seed: now and then R2's cheapest way is not the one through its own slow
// link.
TestNetwork eigrp_network(unsigned seed) {
    std::mt19937 random(seed);
    const int speeds[] = {56, 64, 128, 256, 512, 1544};
    return eigrp_unused_way(speeds[pick(random, 0, 5)], speeds[pick(random, 0, 5)]);
}

// The same six routers with every interface at a bandwidth of its own, so
// that the ways' lowest bandwidths take many values.
TestNetwork eigrp_many_bandwidths(unsigned seed) {
    std::mt19937 random(seed);
    TestNetwork net = eigrp_unused_way(56, 64);
    for (TestInterface& i : net.interfaces) i.bandwidth = std::to_string(pick(random, 20, 3000));
    return net;
}

// The networks show ip route prints, in order, and its default route line.
std::vector<std::string> listed_networks(db::DatabaseSession& session, const std::string& router,
                                         std::string& default_line) {
    const auto tables = state::NetworkTableSet::working_set();
    commands::show::ShowContext context(session, tables);
    context.device = router;
    context.host_name = router;
    std::vector<std::string> networks;
    for (const auto& line : text::split(
             commands::show::build_show_output("show Router ip route", context).text, "\r\n")) {
        if (line.rfind("S*", 0) == 0 || line.rfind("O*IA", 0) == 0) default_line = line;
        // A repeat line leaves the network out; an inter-area route's code
        // takes four of the ten places before it.
        if (line.size() < 11 || line[10] == ' ') continue;
        const std::string code = line.substr(0, 10);
        if (code.substr(1) != std::string(9, ' ') && code != "O IA      ") continue;
        networks.push_back(text::split(line.substr(10), " ")[0]);
    }
    return networks;
}

// What the seeded comparisons count, for their floors.
struct Counts {
    int networks = 0, routers = 0, learned = 0, statics = 0, defaults = 0, across_lan = 0,
        stub_defaults = 0, checked_vectors = 0, checked_ospf = 0, differing = 0, host_routes = 0,
        inside_own = 0, denied_links = 0, unmapped_links = 0, never_installed = 0,
        denied_on_lan = 0, circular = 0, database_rows = 0, init_states = 0, equal_defaults = 0,
        elections = 0, two_way_states = 0, init_above_elected = 0, off_backbone = 0,
        summary_rows = 0, summaries_beyond_reach = 0, virtual_links_up = 0, virtual_links_down = 0;
    std::set<std::string> transit_networks;  // by network and Link ID
    std::set<std::string> cable_networks;    // the same, on an Ethernet with no switch
    std::map<char, int> by_code;
};

const char* source_name(RouteSource source) {
    switch (source) {
        case RouteSource::Connected:
            return "a connected route";
        case RouteSource::Static:
            return "a static route";
        case RouteSource::Rip:
            return "RIP";
        case RouteSource::Eigrp:
            return "EIGRP";
        case RouteSource::Ospf:
            return "OSPF";
    }
    return "?";
}

// Every learned distance-vector route agrees with its next hop's own route
// to the network, which the next hop must hold by the same protocol (no
// router offers what it routes by another source); every OSPF route inside
// an area costs what its next hop's does plus the link, and no more than
// any neighbour in the area offers.  Nothing is enumerated: each route is
// checked against its neighbours.
class Consistency {
public:
    Consistency(const std::string& where, RouteOracle& rows, reachability::RoutingTables& tables,
                Counts& counts)
        : where_(where), rows_(rows), tables_(tables), counts_(counts) {}

    void check_every_route() {
        std::set<std::string> routers;
        for (const auto& i : rows_.interfaces())
            if (i.device_kind == 1) routers.insert(i.device);
        for (const auto& router : routers)
            for (const Route& route : tables_.table(router)) {
                if (route.source != RouteSource::Rip && route.source != RouteSource::Eigrp &&
                    route.source != RouteSource::Ospf)
                    continue;
                if (reachability::is_default_route(route) || route.inter_area) continue;
                const std::string at = where_ + " router " + router + " route " +
                                       reachability::dotted(route.network) + "/" +
                                       reachability::dotted(route.mask) + " via " +
                                       std::string(route.next_hop_text);
                const OracleInterface* exit = rows_.find(router, std::string(route.interface));
                const OracleInterface* next = owner_of(std::string(route.next_hop_text));
                ASSERT_TRUE(exit && next) << at;
                if (route.source == RouteSource::Rip)
                    check_rip(at, route, *next);
                else if (route.source == RouteSource::Eigrp)
                    check_eigrp(at, route, *exit, *next);
                else if (!rows_.virtual_link_at(router) && !rows_.virtual_link_at(next->device))
                    check_ospf(at, router, route, *exit, *next);
            }
    }

private:
    const OracleInterface* owner_of(const std::string& address) const {
        for (const auto& i : rows_.interfaces())
            if (i.device_kind == 1 && i.ip_text == address && i.carries) return &i;
        return nullptr;
    }
    const Route* route_of(const std::string& router, const Route& like) {
        for (const auto& r : tables_.table(router))
            if (r.network == like.network && r.mask == like.mask) return &r;
        return nullptr;
    }
    // The router's interface that runs the protocol on the route's network
    // (for OSPF, the network it announces: a loopback's host route).
    const OracleInterface* holder(const std::string& router, const Route& like,
                                  char protocol) const {
        for (const auto& i : rows_.interfaces()) {
            if (i.device != router || !i.carries || !i.addressed()) continue;
            const bool runs = protocol == 'R' ? i.rip : protocol == 'D' ? i.eigrp : i.ospf;
            const auto key = protocol == 'O' ? RouteOracle::ospf_network(i)
                                             : RouteOracle::Key{i.subnet(), *i.mask};
            if (runs && key.first == like.network && key.second == like.mask) return &i;
        }
        return nullptr;
    }
    // The next hop's own route, which must be of the protocol: a router
    // offers nothing it routes by another source.
    const Route* offered(const std::string& at, const std::string& router, const Route& like,
                         RouteSource source) {
        const Route* further = route_of(router, like);
        if (!further) {
            ADD_FAILURE() << at << ": " << router << " holds no route to it";
            return nullptr;
        }
        if (further->source != source) {
            ADD_FAILURE() << at << ": " << router << " routes it by "
                          << source_name(further->source) << ", so offers it by no "
                          << source_name(source);
            return nullptr;
        }
        return further;
    }

    void check_rip(const std::string& at, const Route& route, const OracleInterface& next) {
        ++counts_.checked_vectors;
        if (holder(next.device, route, 'R')) {
            EXPECT_EQ(route.metric, 1) << at;
        } else if (const Route* further = offered(at, next.device, route, RouteSource::Rip)) {
            EXPECT_EQ(route.metric, further->metric + 1) << at;
        }
    }

    // Follows the next hops to the router that holds the network: the
    // lowest bandwidth and the summed delay of the way the routers
    // themselves use.
    void check_eigrp(const std::string& at, const Route& route, const OracleInterface& exit,
                     const OracleInterface& next) {
        ++counts_.checked_vectors;
        std::int64_t bandwidth = RouteOracle::eigrp_bandwidth(exit);
        std::int64_t delay = RouteOracle::eigrp_delay(exit);
        const OracleInterface* hop = &next;
        for (int guard = 0; guard < 32; ++guard) {
            if (const OracleInterface* own = holder(hop->device, route, 'D')) {
                bandwidth = std::min(bandwidth, RouteOracle::eigrp_bandwidth(*own));
                delay += RouteOracle::eigrp_delay(*own);
                EXPECT_EQ(route.metric, 256 * (10000000 / bandwidth + delay)) << at;
                return;
            }
            const Route* further = offered(at, hop->device, route, RouteSource::Eigrp);
            if (!further) return;
            const OracleInterface* out = rows_.find(hop->device, std::string(further->interface));
            ASSERT_TRUE(out) << at;
            bandwidth = std::min(bandwidth, RouteOracle::eigrp_bandwidth(*out));
            delay += RouteOracle::eigrp_delay(*out);
            hop = owner_of(std::string(further->next_hop_text));
            ASSERT_TRUE(hop) << at;
        }
        ADD_FAILURE() << at << ": its next hops lead round in a loop";
    }

    // (A way through the backbone over a virtual link leaves by the transit
    // area, whose routers hold the network by another way: the comparison
    // with the oracle alone holds the routes of a virtual link's ends and of
    // the routers whose next hop one of them is.)
    // The network's area is the area of the exit interface: its next hop
    // holds the network there or routes to it there.  A link-state route
    // rests on the area's link states, not on the next hop's table, which may
    // hold the network by a source of lower distance: only then is the next
    // hop's OSPF cost unread.
    void check_ospf(const std::string& at, const std::string& router, const Route& route,
                    const OracleInterface& exit, const OracleInterface& next) {
        ++counts_.checked_ospf;
        const OracleInterface* own = holder(next.device, route, 'O');
        // A next hop holding the network in another area is a transit
        // router: the route rests on its table, not on its interface.
        if (own && own->area != exit.area) own = nullptr;
        const Route* further = own ? nullptr : route_of(next.device, route);
        if (own) {
            // At most the way through the next hop: where the link holding
            // the network has a cheaper endpoint the route goes there.
            EXPECT_LE(route.metric, RouteOracle::ospf_cost(exit) + RouteOracle::ospf_cost(*own))
                << at;
        } else if (!further) {
            ADD_FAILURE() << at << ": its next hop holds no route to it";
        } else if (further->source == RouteSource::Ospf) {
            EXPECT_EQ(route.metric, RouteOracle::ospf_cost(exit) + further->metric) << at;
            EXPECT_FALSE(further->inter_area) << at;
        }
        check_no_cheaper_offer(at, router, route, exit);
    }

    // No router the shortest paths reach directly in the area (a
    // neighbour, or one attached to the same transit network) offers a
    // cheaper way inside it.
    void check_no_cheaper_offer(const std::string& at, const std::string& router,
                                const Route& route, const OracleInterface& exit) {
        for (std::size_t k = 0; k < rows_.interfaces().size(); ++k) {
            const auto& mine = rows_.interfaces()[k];
            if (mine.device != router || mine.area != exit.area) continue;
            for (const std::size_t n : rows_.ospf_links(k)) {
                const auto& far = rows_.interfaces()[n];
                std::int64_t offered = -1;
                if (const auto* held = holder(far.device, route, 'O');
                    held && held->area == mine.area)
                    offered = RouteOracle::ospf_cost(*held);
                else if (const Route* r = route_of(far.device, route);
                         r && r->source == RouteSource::Ospf && !r->inter_area &&
                         rows_.find(far.device, std::string(r->interface)) &&
                         rows_.find(far.device, std::string(r->interface))->area == mine.area)
                    offered = r->metric;
                if (offered >= 0) {
                    EXPECT_LE(route.metric, RouteOracle::ospf_cost(mine) + offered)
                        << at << " through " << far.device;
                }
            }
        }
    }

    const std::string& where_;
    RouteOracle& rows_;
    reachability::RoutingTables& tables_;
    Counts& counts_;
};

// The lines only one side lists, for a failure's message.
std::string differences(const std::vector<std::string>& got,
                        const std::vector<std::string>& expected) {
    std::string text;
    for (const auto& line : got)
        if (std::find(expected.begin(), expected.end(), line) == expected.end())
            text += "\n  the program lists, the oracle does not: " + line;
    for (const auto& line : expected)
        if (std::find(got.begin(), got.end(), line) == got.end())
            text += "\n  the oracle lists, the program does not: " + line;
    return text;
}

// What the oracle's table of a router holds: the seeded networks must keep
// building the cases the comparison is for.
void count_routes(const std::string& router, RouteOracle& oracle, Counts& counts) {
    for (const OracleRoute& a : oracle.table(router)) {
        // A learned default route, and one of several equal ways, each
        // counted once.
        if (a.code == 'O' && a.network == 0 && a.mask == 0) {
            ++counts.stub_defaults;
            if (a.ways.size() > 1) ++counts.equal_defaults;
        }
        for (const OracleWay& way : a.ways) {
            ++counts.by_code[a.code];
            if (a.code == 'S') ++counts.statics;
            if (a.code == 'S' && a.network == 0 && a.mask == 0) ++counts.defaults;
            if (a.code == 'C' || a.code == 'S') continue;
            ++counts.learned;
            if (oracle.segment_of(router, way.interface) >= 0) ++counts.across_lan;
            if (a.mask == 0xFFFFFFFFu) ++counts.host_routes;
            // A learned network inside the subnet of one of the router's own
            // interfaces that carry traffic.
            for (const auto& i : oracle.interfaces())
                if (oracle_lower(i.device) == oracle_lower(router) && i.carries && i.addressed() &&
                    a.mask > *i.mask && (a.network & *i.mask) == i.subnet()) {
                    ++counts.inside_own;
                    break;
                }
        }
    }
}

// The links where a router takes in no updates from its neighbour: its
// inbound list denies the neighbour's address, or the neighbour's Frame
// Relay maps carry none to it.
void count_closed_links(RouteOracle& oracle, Counts& counts) {
    for (const auto& i : oracle.interfaces()) {
        const OracleInterface* far = oracle.find(i.far_device, i.far_name);
        if (i.device_kind != 1 || !i.carries || !i.addressed() || !far || !far->addressed() ||
            far->device_kind != 1 || !(i.rip || i.eigrp || i.ospf))
            continue;
        if (!oracle.permits(i.device, i.in_acl, *far->ip)) ++counts.denied_links;
        if (!RouteOracle::sends_to(*far, *i.ip, true)) ++counts.unmapped_links;
    }
    // On a switched LAN: a router whose inbound list denies another router
    // in its subnet there, which split horizon is about.
    for (const auto& i : oracle.interfaces()) {
        const int segment = oracle.segment_of(i.device, i.name);
        if (i.device_kind != 1 || segment < 0 || !i.addressed() || i.in_acl < 0) continue;
        for (const auto& far : oracle.interfaces())
            if (far.device_kind == 1 && far.addressed() && far.subnet() == i.subnet() &&
                oracle_lower(far.device) != oracle_lower(i.device) &&
                oracle.segment_of(far.device, far.name) == segment &&
                !oracle.permits(i.device, i.in_acl, *far.ip))
                ++counts.denied_on_lan;
    }
}

// The routers in two OSPF areas or more, none of them the backbone, that
// announce nothing: some other router joins each of those areas to the
// backbone, so only their own place off the backbone keeps them silent.
void count_off_backbone(RouteOracle& oracle, Counts& counts) {
    std::map<std::string, std::set<int>> areas;
    for (const auto& i : oracle.interfaces())
        if (i.device_kind == 1 && i.ospf && i.area >= 0 && i.carries && i.addressed())
            areas[oracle_lower(i.device)].insert(i.area);
    for (const auto& [router, in] : areas) {
        if (in.size() < 2 || in.count(0)) continue;
        const bool joined_elsewhere = std::all_of(in.begin(), in.end(), [&](int area) {
            return std::any_of(areas.begin(), areas.end(), [&](const auto& other) {
                return other.second.count(0) && other.second.count(area);
            });
        });
        if (joined_elsewhere) ++counts.off_backbone;
    }
}

// The listing prints exactly the table's networks, the default route on a
// line of its own.
void check_listing(db::DatabaseSession& session, const std::string& router,
                   const std::vector<Route>& table, const std::string& where) {
    std::vector<std::string> printed_expected;
    std::string expected_default;
    for (const auto& route : table) {
        const auto first = route.network >> 24;
        if (reachability::is_default_route(route)) {
            if (expected_default.empty() && route.source == RouteSource::Static)
                expected_default = "S*        0.0.0.0       [" +
                                   std::to_string(reachability::administrative_distance(route)) +
                                   "/0] via " + std::string(route.next_hop_text);
            else if (expected_default.empty())
                expected_default = "O*IA      0.0.0.0       [110/" + std::to_string(route.metric) +
                                   "] via " + std::string(route.next_hop_text) + ", 00:00:08, " +
                                   std::string(route.interface);
        } else if (reachability::classful_parts(first) > 0) {
            // A host route is listed with its mask's length.
            printed_expected.push_back(reachability::dotted(route.network) +
                                       (route.mask == 0xFFFFFFFFu ? "/32" : ""));
        }
    }
    std::string default_line;
    auto printed = listed_networks(session, router, default_line);
    for (auto* list : {&printed_expected, &printed}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    EXPECT_EQ(printed, printed_expected) << where;
    EXPECT_EQ(default_line, expected_default) << where;
}

// The routers' tables asked for in the other order, each router's first
// question in a fresh set of tables after every router named after it:
// a static route's fate never rests on who was asked first.
void check_both_orders(const NetworkView& view, const TestNetwork& network,
                       const std::string& name) {
    std::vector<std::string> routers;
    for (const auto& device : network.devices)
        if (device.kind == 1) routers.push_back(device.name);
    reachability::RoutingTables forwards(view), backwards(view);
    std::map<std::string, std::vector<std::string>> first;
    for (const auto& router : routers) first[router] = program_lines(forwards.table(router), false);
    for (auto at = routers.rbegin(); at != routers.rend(); ++at) {
        const auto got = program_lines(backwards.table(*at), false);
        EXPECT_TRUE(got == first[*at])
            << name << " router " << *at
            << " asked last, then first:" << differences(got, first[*at]);
    }
}

// A router's OSPF listings against the oracle: the rows of its database
// per area (every router of the area with its link count, every network
// announced), the state of every router whose hellos it takes in (FULL,
// 2WAY or INIT, with its role on an Ethernet), and on each Ethernet its
// own election and counts as show ip ospf interface gives them.
void check_ospf_listings(db::DatabaseSession& session, RouteOracle& oracle,
                         const std::string& router, const std::string& where, Counts& counts) {
    const auto tables = state::NetworkTableSet::working_set();
    commands::show::ShowContext context(session, tables);
    context.device = router;
    context.host_name = router;
    const auto words = [](const std::string& line) {
        std::vector<std::string> list;
        for (const auto& word : text::split(line, " "))
            if (!word.empty()) list.push_back(word);
        return list;
    };
    const auto listing = [&](const char* key) {
        return text::split(commands::show::build_show_output(key, context).text, "\r\n");
    };
    std::map<int, std::vector<std::string>> printed;  // per area
    std::string section;
    int area = -1;
    for (const auto& line : listing("show Router ip ospf database")) {
        if (const auto at = line.find(" Link States (Area "); at != std::string::npos) {
            section = words(line).front();
            area = std::stoi(line.substr(at + 19));
            printed[area];
            continue;
        }
        if (line.empty() || line[0] == ' ' || area < 0) continue;
        const auto row = words(line);
        if (section == "Router") printed[area].push_back("R " + row[0] + " " + row[5]);
        if (section == "Net") printed[area].push_back("N " + row[0] + " " + row[1] + " " + row[5]);
        if (section == "Summary") printed[area].push_back("S " + row[0] + " " + row[1]);
    }
    std::set<int> expected_areas;
    for (const auto& i : oracle.interfaces())
        if (oracle_lower(i.device) == oracle_lower(router) && i.device_kind == 1 && i.ospf &&
            i.area >= 0 && i.carries && i.addressed())
            expected_areas.insert(i.area);
    for (const int expected : expected_areas)
        EXPECT_TRUE(printed.count(expected)) << where << ": no database of area " << expected;
    for (auto& [at, rows] : printed) {
        std::sort(rows.begin(), rows.end());
        const auto expected = oracle.database(router, at);
        EXPECT_TRUE(rows == expected)
            << where << " database of area " << at << ":" << differences(rows, expected);
        for (const auto& row : expected) {
            ++counts.database_rows;
            // A network of three routers or more, counted once however many
            // routers hold it.
            if (row[0] == 'N' && std::stoi(row.substr(row.rfind(' ') + 1)) >= 3)
                counts.transit_networks.insert(where.substr(0, where.find(" router ")) + row);
            if (row[0] == 'S') ++counts.summary_rows;
            // A network announced on an Ethernet with no switch.
            if (row[0] == 'N') {
                const std::string address = row.substr(2, row.find(' ', 2) - 2);
                for (const auto& i : oracle.interfaces())
                    if (i.ip_text == address && i.device_kind == 1 &&
                        oracle.segment_of(i.device, i.name) < 0) {
                        counts.cable_networks.insert(where.substr(0, where.find(" router ")) + row);
                        break;
                    }
            }
        }
        counts.summaries_beyond_reach += oracle.summaries_out_of_reach(router, at);
    }
    std::vector<std::string> states;
    for (const auto& line : listing("show Router ip ospf neighbor")) {
        const auto row = words(line);
        if (row.size() < 6 || row[0] == "Neighbor") continue;
        // The listing names an interface as the router does (an ISDN BRI
        // as BRI0): the neighbour's address tells the link.
        states.push_back(row[4] + " " + row[2]);
    }
    // Each Ethernet's block of show ip ospf interface, by its address.
    std::map<std::string, std::string> elections;
    std::string at_address, role, designated, backup;
    for (const auto& line : listing("show Router ip ospf interface")) {
        const auto row = words(line);
        if (!line.empty() && line[0] != ' ') {
            at_address = role = designated = backup = "";
        } else if (line.rfind("  Internet Address ", 0) == 0) {
            at_address = row[2].substr(0, row[2].find('/'));
        } else if (line.rfind("  Transmit Delay is 1 sec, State ", 0) == 0) {
            role = row[6].substr(0, row[6].find(','));
        } else if (line.rfind("  Designated Router (ID) ", 0) == 0) {
            designated = row[3].substr(0, row[3].find(','));
        } else if (line.rfind("  Backup Designated router (ID) ", 0) == 0) {
            backup = row[4].substr(0, row[4].find(','));
        } else if (line.rfind("  No backup designated router", 0) == 0) {
            backup = "none";
        } else if (line.rfind("  Neighbor Count is ", 0) == 0 && !at_address.empty() &&
                   !designated.empty()) {
            elections[at_address] = role + " DR " + designated + " BDR " + backup + " " +
                                    row[3].substr(0, row[3].find(',')) + "/" + row[8];
        }
    }
    std::vector<std::string> expected_states;
    for (std::size_t x = 0; x < oracle.interfaces().size(); ++x) {
        const auto& i = oracle.interfaces()[x];
        if (oracle_lower(i.device) != oracle_lower(router)) continue;
        const std::string election = oracle.election(x);
        if (!election.empty()) {
            // An election of a router that meets another both ways.
            if (election.substr(election.rfind(' ') + 1, 2) != "0/") ++counts.elections;
            EXPECT_EQ(elections[i.ip_text], election) << where << " " << i.name;
        }
        const std::string own_dr = election.empty() ? "" : words(election)[2];
        for (const auto& [ip, state] : oracle.hello_states(x)) {
            expected_states.push_back(ip + " " + state);
            if (state.rfind("2WAY", 0) == 0) ++counts.two_way_states;
            if (state.rfind("INIT", 0) != 0) continue;
            ++counts.init_states;
            // A router heard one way whose id stands above the one elected:
            // counting it would change the election.
            for (const auto& far : oracle.interfaces())
                if (far.ip_text == ip && far.device_kind == 1 && !own_dr.empty() &&
                    oracle_address(own_dr).value_or(0) <
                        oracle_address(oracle.router_id(far.device)).value_or(0)) {
                    ++counts.init_above_elected;
                    break;
                }
        }
    }
    std::sort(states.begin(), states.end());
    std::sort(expected_states.begin(), expected_states.end());
    EXPECT_TRUE(states == expected_states)
        << where << " neighbours:" << differences(states, expected_states);
}

void check_network(const TestNetwork& network, const std::string& name, Counts& counts) {
    Written written(network);
    db::DatabaseSession& session = written.session;
    const NetworkView view = NetworkView::load(session, state::NetworkTableSet::working_set());
    RouteOracle oracle(session);
    reachability::RoutingTables tables(view);
    ++counts.networks;
    EXPECT_TRUE(oracle.settled()) << name << ": what the routers offer never comes to rest";
    EXPECT_TRUE(oracle.elections_settled()) << name << ": an election never comes to rest";
    count_closed_links(oracle, counts);
    for (const auto& device : network.devices)
        for (const auto& route : device.routes) {
            const bool own = std::any_of(
                network.interfaces.begin(), network.interfaces.end(), [&](const TestInterface& i) {
                    return i.device == device.name && i.ip == route.next_hop;
                });
            counts.never_installed += route.distance == 255 || own ? 1 : 0;
        }
    Consistency(name, oracle, tables, counts).check_every_route();
    count_off_backbone(oracle, counts);
    counts.circular += static_cast<int>(oracle.circular_statics());
    counts.virtual_links_up += oracle.virtual_links_up();
    counts.virtual_links_down += oracle.virtual_links_down();
    if (oracle.circular_statics() > 0) check_both_orders(view, network, name);
    for (const auto& device : network.devices) {
        if (device.kind != 1) continue;
        const std::string& router = device.name;
        const std::string where = name + " router " + router;
        ++counts.routers;
        const auto& table = tables.table(router);
        const auto got = program_lines(table, false);
        const auto expected = oracle_lines(oracle.table(router), false);
        EXPECT_TRUE(got == expected) << where << ":" << differences(got, expected);
        counts.differing += got == expected ? 0 : 1;
        count_routes(router, oracle, counts);
        check_listing(session, router, table, where);
        check_ospf_listings(session, oracle, router, where, counts);
    }
}

TEST(RoutingTable, AgreesWithTheProtocolsOwnRulesOnSeededNetworks) {
    Counts counts;
    for (unsigned seed = 1; seed <= 200; ++seed)
        check_network(routed_network(seed), "routed seed " + std::to_string(seed), counts);
    // Static routes planted in rings on the same networks.
    for (unsigned seed = 1; seed <= 80; ++seed)
        check_network(ringed_network(seed), "ringed seed " + std::to_string(seed), counts);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        check_network(border_network(seed), "border seed " + std::to_string(seed), counts);
        check_network(eigrp_network(seed), "eigrp seed " + std::to_string(seed), counts);
        check_network(eigrp_many_bandwidths(seed), "eigrp bandwidths seed " + std::to_string(seed),
                      counts);
    }
    // Grids whose serial lines run at 64k, 128k or T1 by column: many ways of
    // one metric, and routers whose ways cross a slower line than the asking
    // router's.
    for (int routers : {10, 20, 50})
        check_network(eigrp_mixed_network(routers).network,
                      "eigrp grid of " + std::to_string(routers), counts);
    for (unsigned seed = 1; seed <= 40; ++seed)
        check_network(lan_network(seed), "lan seed " + std::to_string(seed), counts);
    // The random networks the forwarding tests share, with access lists, NAT
    // and default gateways, and switched LANs between routers (VLANs,
    // trunks, shut ports).
    for (unsigned first : {1u, 101u, 201u, 301u})
        for (unsigned seed = first; seed < first + 25; ++seed) {
            RandomNetwork generator(seed, seed % 2 == 1);
            check_network(generator.make(), "random seed " + std::to_string(seed), counts);
        }
    // Floors a little below the counts measured, so that a change that leaves
    // most routers without routes, learns none across a switched LAN, or
    // draws none of the cases the rules are about, cannot pass unseen.
    const auto of = [&](char code) { return counts.by_code[code]; };
    EXPECT_GE(counts.learned, 8100);
    EXPECT_GE(of('D'), 2580);
    EXPECT_GE(of('O'), 2270);
    EXPECT_GE(of('R'), 3230);
    EXPECT_GE(counts.across_lan, 835);
    EXPECT_GE(counts.statics, 610);
    EXPECT_GE(counts.defaults, 143);
    EXPECT_GE(counts.stub_defaults, 66);
    EXPECT_GE(counts.host_routes, 580);
    EXPECT_GE(counts.inside_own, 195);
    EXPECT_GE(counts.denied_links, 255);
    EXPECT_GE(counts.unmapped_links, 125);
    EXPECT_GE(counts.never_installed, 260);
    EXPECT_GE(counts.denied_on_lan, 72);
    EXPECT_GE(counts.circular, 9);
    EXPECT_GE(counts.checked_vectors, 5810);
    EXPECT_GE(counts.checked_ospf, 1140);
    EXPECT_GE(counts.database_rows, 10000);
    EXPECT_GE(counts.transit_networks.size(), 24u);
    EXPECT_GE(counts.cable_networks.size(), 12u);
    EXPECT_GE(counts.summary_rows, 6000);
    EXPECT_GE(counts.summaries_beyond_reach, 38);
    EXPECT_GE(counts.init_states, 118);
    EXPECT_GE(counts.equal_defaults, 14);
    EXPECT_GE(counts.elections, 230);
    EXPECT_GE(counts.two_way_states, 80);
    EXPECT_GE(counts.init_above_elected, 24);
    EXPECT_GE(counts.off_backbone, 44);
    EXPECT_GE(counts.virtual_links_up, 8);
    EXPECT_GE(counts.virtual_links_down, 170);
    std::printf(
        "OSPF: database rows %d (networks of three routers or more %zu, on a cable with no "
        "switch %zu; summaries %d, of "
        "them %d from a border router out of the holder's reach), neighbours in INIT %d "
        "(above the one elected %d), at 2WAY %d, Ethernet elections with a router met both "
        "ways %d, default routes of equal ways %d, routers in two areas off the backbone %d, "
        "virtual links up %d, routers given one that stays down %d\n",
        counts.database_rows, counts.transit_networks.size(), counts.cable_networks.size(),
        counts.summary_rows, counts.summaries_beyond_reach, counts.init_states,
        counts.init_above_elected, counts.two_way_states, counts.elections, counts.equal_defaults,
        counts.off_backbone, counts.virtual_links_up, counts.virtual_links_down);
    std::printf(
        "networks %d, routers %d (tables differing from the oracle %d); the oracle's tables: "
        "learned %d (EIGRP %d, OSPF %d, RIP %d; across a switched LAN %d; host routes %d; "
        "inside a connected subnet %d), static %d (default %d), stub area defaults %d; links "
        "closed to updates by an inbound list %d, by Frame Relay maps %d, LAN members denied "
        "by another's list %d; static routes never installed %d, in rings %d; the program's "
        "routes checked against their next hop: %d distance vector, %d OSPF\n",
        counts.networks, counts.routers, counts.differing, counts.learned, of('D'), of('O'),
        of('R'), counts.across_lan, counts.host_routes, counts.inside_own, counts.statics,
        counts.defaults, counts.stub_defaults, counts.denied_links, counts.unmapped_links,
        counts.denied_on_lan, counts.never_installed, counts.circular, counts.checked_vectors,
        counts.checked_ospf);
}

// A probe looks up only the networks that hold its address, for every
// router at once; a listing works out one router's whole table, in a
// network of one OSPF area from its neighbours' searches.  Both must give
// the same route for every address of every table, the ways of equal
// metric included: the routes a probe follows are the ones listed.
TEST(RoutingTable, AProbeFollowsTheRouteTheTableLists) {
    int compared = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        TestNetwork network = routed_network(seed);
        // Every other network in one OSPF area.
        if (seed % 2 == 0)
            for (auto& i : network.interfaces) {
                i.area = 0;
                i.area_type = "N";
                i.to_backbone = true;
            }
        LoadedNetwork loaded(network);
        const NetworkView& view = loaded.view;
        reachability::RoutingTables listing(view), probes(view);
        for (const auto& device : network.devices) {
            if (device.kind != 1) continue;
            const auto& table = listing.table(device.name);
            for (const auto& route : table) {
                for (const std::uint32_t address : {route.network, route.network + 1}) {
                    const Route* listed = reachability::route_for(table, address);
                    const Route* followed = probes.route_for(device.name, address);
                    ASSERT_EQ(listed == nullptr, followed == nullptr) << "seed " << seed;
                    if (!listed) continue;
                    ++compared;
                    EXPECT_TRUE(std::tie(listed->source, listed->network, listed->mask,
                                         listed->metric, listed->next_hop, listed->interface,
                                         listed->inter_area) ==
                                std::tie(followed->source, followed->network, followed->mask,
                                         followed->metric, followed->next_hop, followed->interface,
                                         followed->inter_area))
                        << "seed " << seed << " " << device.name << " "
                        << reachability::dotted(route.network) << ": listed via "
                        << listed->next_hop_text << " [" << listed->metric << "], followed via "
                        << followed->next_hop_text << " [" << followed->metric << "]";
                }
            }
        }
    }
    EXPECT_GE(compared, 1000);
}

}  // namespace
}  // namespace vexlab::test
