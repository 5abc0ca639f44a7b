// The routes a router learns: the cheapest way to each network and its
// metric by protocol, the distance that decides between protocols, and, on
// the random networks of the path search tests, the agreement with ping:
// every address ping reaches on another device lies in a network that show
// ip route lists, since every router sends a probe where its table says.
// The other way round is counted, not claimed: a listed network answers
// only where the way back exists too.
//
// The agreement is narrowed where the NAT rules make ping answer what no
// routing table can say (a router whose interfaces run two protocols is
// only counted: ping follows its table like any other's):
// - a router that translates (NAT on): its probes reach what the
//   translation rules let through, not what its routes lead to;
// - an address of another router that translates: ping counts it as reached
//   by the translation rules (an up outside interface answers for any
//   address), which is no network of a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "commands/show/show_output.h"
#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/network_view.h"
#include "reachability/path_search.h"
#include "reachability/probes.h"
#include "reachability/reachability_commands.h"
#include "reachability/routes.h"
#include "state/table_set.h"
#include "support/random_network.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace vexlab::test {
namespace {

using reachability::NetworkView;
using reachability::Route;

// Ping from a router's console, as the ping command decides it.
bool ping(const NetworkView& view, const std::string& router, const std::string& address) {
    return reachability::ping_reaches(view, {router, state::DeviceKind::Router}, address);
}

bool within(const std::string& address, const Route& route) {
    const auto a = reachability::parse_ipv4(address);
    const auto m = reachability::parse_ipv4(route.mask);
    const auto n = reachability::parse_ipv4(route.network);
    return a && m && n && (*a & *m) == *n;
}

// The networks show ip route prints, in order.
std::vector<std::string> listed_networks(db::DatabaseSession& session, const std::string& router) {
    const auto tables = state::NetworkTableSet::working_set();
    commands::show::ShowContext context(session, tables);
    context.device = router;
    context.host_name = router;
    std::vector<std::string> networks;
    for (const auto& line : text::split(
             commands::show::build_show_output("show Router ip route", context).text, "\r\n")) {
        // A repeat line leaves the network out.
        if (line.size() < 11 || line.substr(1, 9) != std::string(9, ' ') || line[10] == ' ')
            continue;
        networks.push_back(text::split(line.substr(10), " ")[0]);
    }
    return networks;
}

bool translates(const NetworkView& view, const std::string& device) {
    const auto* nat = view.nat_device(device);
    return nat && nat->nat_status.to_bool();
}

// Why ping and the table may differ for a router; empty when they may not.
std::string narrowed(const NetworkView& view, const std::string& router) {
    if (translates(view, router)) return "NAT";
    int protocols = 0;
    for (const auto view_kind :
         {reachability::ProtocolView::Route, reachability::ProtocolView::Ospf,
          reachability::ProtocolView::Eigrp}) {
        const char* letter = view_kind == reachability::ProtocolView::Route  ? "r"
                             : view_kind == reachability::ProtocolView::Ospf ? "o"
                                                                             : "e";
        bool runs = false;
        for (const auto* row : view.route.of_device(router))
            if (const auto* own = view.table(view_kind).by_ip(row->iface->ip);
                own && row->iface->int_status && reachability::is_address(row->iface->ip))
                runs = runs || own->nw_protocol == letter;
        protocols += runs ? 1 : 0;
    }
    return protocols > 1 ? "two protocols" : "";
}

// Three routers in a triangle, all running one protocol, and a host on R3's
// LAN (its cable keeps R3's Ethernet0 line protocol up).  The walk reaches
// R3's LAN through R2 first; the table takes the direct link.
TestNetwork triangle(const std::string& protocol) {
    TestNetwork net;
    for (const char* name : {"R1", "R2", "R3"}) net.router(name);
    auto add = [&](const std::string& device, const std::string& name, const std::string& ip) {
        auto& i = net.iface(device, name, ip, "255.255.255.0");
        (protocol == "r" ? i.rip : protocol == "o" ? i.ospf : i.eigrp) = protocol;
        i.area = 0;
        return std::ref(i);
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
    net.pc("P3").default_gateway = "172.16.3.1";
    net.iface("P3", "Ethernet0", "172.16.3.9", "255.255.255.0");
    net.link("R3", "Ethernet0", "P3", "Ethernet0");
    return net;
}

struct Learned {
    reachability::RouteSource source;
    std::string network, next_hop, interface;
    std::int64_t metric;
    bool operator==(const Learned&) const = default;
};

std::vector<Learned> learned(const TestNetwork& network, const std::string& router) {
    TempDir dir;
    db::DatabaseSession session;
    write_network(session, dir.file("net.mdb"), network);
    const NetworkView view = NetworkView::load(session, state::NetworkTableSet::working_set());
    std::vector<Learned> list;
    for (const auto& r : reachability::learned_routes(view, router))
        list.push_back({r.source, r.network, r.next_hop, r.interface, r.metric});
    return list;
}

TEST(LearnedRoutes, TakeTheCheapestWayAndWeighItByTheProtocol) {
    using reachability::RouteSource;
    EXPECT_EQ(learned(triangle("r"), "R1"),
              (std::vector<Learned>{{RouteSource::Rip, "10.2.3.0", "10.1.2.2", "Serial0", 1},
                                    {RouteSource::Rip, "172.16.3.0", "10.1.3.3", "Serial1", 1}}));
    // OSPF adds the costs of the interfaces it leaves by and of the
    // network's own: 64 a serial line, 10 an Ethernet, 10^8 over a
    // configured bandwidth.
    TestNetwork ospf = triangle("o");
    ospf.find("R1", "Serial1").bandwidth = "64";
    EXPECT_EQ(
        learned(ospf, "R1"),
        (std::vector<Learned>{{RouteSource::Ospf, "10.2.3.0", "10.1.2.2", "Serial0", 128},
                              {RouteSource::Ospf, "172.16.3.0", "10.1.2.2", "Serial0", 138}}));
    // EIGRP: 256 times 10^7 over the lowest bandwidth plus the summed delays
    // in tens of microseconds.
    EXPECT_EQ(
        learned(triangle("e"), "R1"),
        (std::vector<Learned>{{RouteSource::Eigrp, "10.2.3.0", "10.1.2.2", "Serial0", 2681856},
                              {RouteSource::Eigrp, "172.16.3.0", "10.1.3.3", "Serial1", 2195456}}));
}

TEST(LearnedRoutes, ANetworkTwoProtocolsReachIsListedByTheOneOfLowerDistance) {
    // R1 hears 10.9.9.0, the LAN between R2 and R3, from R2 by RIP and from
    // R3 by OSPF or EIGRP.
    for (const std::string other : {"o", "e"}) {
        TestNetwork net;
        for (const char* name : {"R1", "R2", "R3"}) net.router(name);
        net.iface("R1", "Serial0", "10.1.2.1", "255.255.255.0").rip = "r";
        net.iface("R2", "Serial0", "10.1.2.2", "255.255.255.0").rip = "r";
        net.iface("R2", "Ethernet0", "10.9.9.2", "255.255.255.0").rip = "r";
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
        const auto routes = learned(net, "R1");
        ASSERT_EQ(routes.size(), 1u) << other;
        EXPECT_EQ(routes[0].network, "10.9.9.0");
        EXPECT_EQ(routes[0].next_hop, "10.1.3.3") << other;
        EXPECT_EQ(routes[0].source, other == "o" ? reachability::RouteSource::Ospf
                                                 : reachability::RouteSource::Eigrp);
    }
}

TEST(LearnedRoutes, FollowTheInterfacesThatAreUp) {
    // R1's Serial1 shut: the way to R3 goes round by R2, and R3's end of
    // the shut link has its line protocol down, so 10.1.3.0 is no route.
    TestNetwork net = triangle("r");
    net.find("R1", "Serial1").up = false;
    EXPECT_EQ(learned(net, "R1"),
              (std::vector<Learned>{
                  {reachability::RouteSource::Rip, "10.2.3.0", "10.1.2.2", "Serial0", 1},
                  {reachability::RouteSource::Rip, "172.16.3.0", "10.1.2.2", "Serial0", 2}}));
    // A router whose interfaces run no protocol learns nothing.
    for (auto& i : net.interfaces)
        if (i.device == "R1") i.rip = "d";
    EXPECT_TRUE(learned(net, "R1").empty());
}

struct Counts {
    int routers = 0, checked = 0, learned = 0, nat = 0, two_protocols = 0, translated = 0,
        unanswered = 0;
};

void check_seed(unsigned seed, Counts& counts) {
    // The walk that learned_routes follows crosses a switch whatever its
    // VLANs and ports, so the claim is checked where no switch joins two
    // routers.
    RandomNetwork generator(seed, seed % 2 == 1, false);
    const TestNetwork network = generator.make();
    TempDir dir;
    db::DatabaseSession session;
    write_network(session, dir.file("net.mdb"), network);
    const NetworkView view = NetworkView::load(session, state::NetworkTableSet::working_set());

    std::vector<std::pair<std::string, std::string>> addresses;  // device, address
    for (const auto& i : network.interfaces)
        if (reachability::parse_ipv4(i.ip)) addresses.emplace_back(i.device, i.ip);
    for (const auto& d : network.devices)
        if (d.kind == 2 && reachability::parse_ipv4(d.management_ip))
            addresses.emplace_back(d.name, d.management_ip);

    for (const auto& device : network.devices) {
        if (device.kind != 1) continue;
        const std::string& router = device.name;
        const std::string where = "seed " + std::to_string(seed) + " router " + router;
        ++counts.routers;
        std::vector<Route> table = reachability::connected_routes(view, router);
        const auto learned = reachability::learned_routes(view, router);
        table.insert(table.end(), learned.begin(), learned.end());
        counts.learned += static_cast<int>(learned.size());

        // The listing prints exactly these networks.
        std::vector<std::string> expected;
        for (const auto& route : table) {
            const auto first = reachability::parse_ipv4(route.network).value_or(0) >> 24;
            if (first >= 1 && first <= 223) expected.push_back(route.network);
        }
        auto printed = listed_networks(session, router);
        for (auto* list : {&expected, &printed}) {
            std::sort(list->begin(), list->end());
            list->erase(std::unique(list->begin(), list->end()), list->end());
        }
        ASSERT_EQ(printed, expected) << where;

        const std::string reason = narrowed(view, router);
        if (reason == "NAT") ++counts.nat;
        if (reason == "two protocols") ++counts.two_protocols;
        if (reason == "NAT") continue;
        ++counts.checked;

        for (const auto& route : table) {
            bool reached = false;
            for (const auto& [owner, address] : addresses)
                if (within(address, route) && ping(view, router, address)) reached = true;
            if (!reached) ++counts.unanswered;
        }
        for (const auto& [owner, address] : addresses) {
            if (text::iequals(owner, router) || !ping(view, router, address)) continue;
            if (translates(view, owner)) {
                ++counts.translated;
                continue;
            }
            bool listed = false;
            for (const auto& route : table) listed = listed || within(address, route);
            EXPECT_TRUE(listed) << where << ": " << address << " on " << owner
                                << " is reached but in no listed network";
        }
    }
}

TEST(RoutingTable, ListsWhatPingReaches) {
    Counts counts;
    for (unsigned first : {1u, 101u, 201u, 301u})
        for (unsigned seed = first; seed < first + 25; ++seed) {
            check_seed(seed, counts);
            if (HasFatalFailure()) return;
        }
    // The narrowed cases must leave most routers to the claim.
    EXPECT_GT(counts.checked, counts.routers / 2);
    EXPECT_GT(counts.learned, 100);
    std::printf(
        "routers %d, checked %d, narrowed for NAT %d, for two protocols %d; addresses reached "
        "on a translating router %d; listed networks that do not answer %d\n",
        counts.routers, counts.checked, counts.nat, counts.two_protocols, counts.translated,
        counts.unanswered);
}

}  // namespace
}  // namespace vexlab::test
