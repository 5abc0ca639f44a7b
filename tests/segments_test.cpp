// The segments of small switched networks: which interfaces one VLAN joins
// through the switches, as ports, VLANs, trunks, the VLAN list, shut ports
// and both switch models decide it.

#include "reachability/segments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "reachability/network_view.h"
#include "state/table_set.h"
#include "support/bench_networks.h"
#include "support/random_network.h"
#include "support/route_oracle.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace vexlab::test {
namespace {

using reachability::Segments;

// Each segment as "VLAN: member, member", members as "device interface"
// or, for a switch's management interface, the switch alone.
std::vector<std::string> described(const Segments& segments) {
    std::vector<std::string> list;
    for (const auto& segment : segments.all()) {
        std::string text = std::to_string(segment.vlan) + ":";
        for (std::size_t i = 0; i < segment.members.size(); ++i) {
            const auto& member = segment.members[i];
            text += (i ? ", " : " ") + member.device +
                    (member.interface.empty() ? "" : " " + member.interface);
        }
        list.push_back(text);
    }
    return list;
}

void set(TestNetwork& net, const std::string& device, const std::string& key,
         const std::string& value) {
    net.device(device).settings.emplace_back(key, value);
}

// R1's Ethernet0 on port 1 of SW1, PC1 on port 2; SW2 with PC2 on its port
// 2, joined to SW1 by port 12 of each when `uplink` is set.
TestNetwork lan(bool uplink) {
    TestNetwork net;
    net.router("R1");
    net.pc("PC1");
    net.pc("PC2");
    net.switch_device("SW1").management_ip = "10.0.0.11";
    net.switch_device("SW2").management_ip = "10.0.0.12";
    net.iface("R1", "Ethernet0", "10.0.0.1", "255.255.255.0");
    net.iface("PC1", "Ethernet0", "10.0.0.21", "255.255.255.0");
    net.iface("PC2", "Ethernet0", "10.0.0.22", "255.255.255.0");
    for (const char* sw : {"SW1", "SW2"})
        for (const char* port : {"FastEthernet0/1", "FastEthernet0/2", "FastEthernet0/12"})
            net.iface(sw, port, "NA", "NA");
    net.link("R1", "Ethernet0", "SW1", "FastEthernet0/1");
    net.link("PC1", "Ethernet0", "SW1", "FastEthernet0/2");
    net.link("PC2", "Ethernet0", "SW2", "FastEthernet0/2");
    if (uplink) net.link("SW1", "FastEthernet0/12", "SW2", "FastEthernet0/12");
    return net;
}

// lan(uplink) with these VLANs and these switch settings: device, key,
// value.
using Setting = std::tuple<const char*, const char*, const char*>;
TestNetwork lan(bool uplink, std::vector<int> vlans, const std::vector<Setting>& settings) {
    TestNetwork net = lan(uplink);
    net.vlans = std::move(vlans);
    for (const auto& [device, key, value] : settings) set(net, device, key, value);
    return net;
}

struct Case {
    const char* name;
    std::function<TestNetwork()> network;
    std::vector<std::string> segments;
};

TEST(Segments, JoinWhatOneVlanCarries) {
    const std::vector<Case> cases = {
        {"one switch, one VLAN",
         [] {
             TestNetwork net = lan(false);
             net.link("PC2", "Ethernet0", "SW1", "FastEthernet0/12");
             return net;
         },
         {"1: R1 Ethernet0, PC1 Ethernet0, PC2 Ethernet0, SW1", "1: SW2"}},
        {"a port moved to VLAN 10 leaves VLAN 1",
         [] {
             return lan(false, {10}, {{"SW1", "FastEthernet0/2_vlan", "10"}});
         },
         {"1: R1 Ethernet0, SW1", "10: PC1 Ethernet0", "1: PC2 Ethernet0, SW2"}},
        {"a trunk carries VLAN 1 and VLAN 10, which exists",
         [] {
             return lan(true, {10},
                        {{"SW1", "FastEthernet0/2_vlan", "10"},
                         {"SW1", "FastEthernet0/12_trunk_opmode", "trunk"},
                         {"SW2", "FastEthernet0/2_vlan", "10"},
                         {"SW2", "FastEthernet0/12_trunk_opmode", "trunk"}});
         },
         {"1: R1 Ethernet0, SW1, SW2", "10: PC1 Ethernet0, PC2 Ethernet0"}},
        {"no port or trunk carries VLAN 10 while the VLAN list lacks it",
         [] {
             return lan(true, {},
                        {{"SW1", "FastEthernet0/2_vlan", "10"},
                         {"SW1", "FastEthernet0/12_trunk_opmode", "trunk"},
                         {"SW2", "FastEthernet0/2_vlan", "10"},
                         {"SW2", "FastEthernet0/12_trunk_opmode", "trunk"}});
         },
         {"1: R1 Ethernet0, SW1, SW2"}},
        {"a link between two access ports carries their one VLAN",
         [] {
             return lan(true, {10},
                        {{"SW1", "FastEthernet0/2_vlan", "10"},
                         {"SW1", "FastEthernet0/12_vlan", "10"},
                         {"SW2", "FastEthernet0/2_vlan", "10"},
                         {"SW2", "FastEthernet0/12_vlan", "10"}});
         },
         {"1: R1 Ethernet0, SW1", "10: PC1 Ethernet0, PC2 Ethernet0", "1: SW2"}},
        {"access ports of two VLANs join nothing",
         [] {
             return lan(true, {10}, {{"SW1", "FastEthernet0/12_vlan", "10"}});
         },
         {"1: R1 Ethernet0, PC1 Ethernet0, SW1", "1: PC2 Ethernet0, SW2"}},
        {"an access port joins a trunk in VLAN 1 only",
         [] {
             return lan(true, {}, {{"SW1", "FastEthernet0/12_trunk_opmode", "trunk"}});
         },
         {"1: R1 Ethernet0, PC1 Ethernet0, PC2 Ethernet0, SW1, SW2"}},
        {"a shut port between two switches cuts the LAN",
         [] {
             return lan(true, {}, {{"SW1", "FastEthernet0/12_shutdown", "down"}});
         },
         {"1: R1 Ethernet0, PC1 Ethernet0, SW1", "1: PC2 Ethernet0, SW2"}},
        {"a shut router interface is on no segment",
         [] {
             TestNetwork net = lan(false);
             net.find("R1", "Ethernet0").up = false;
             return net;
         },
         {"1: PC1 Ethernet0, SW1", "1: PC2 Ethernet0, SW2"}},
        {"a host on a trunk port is in VLAN 1",
         [] {
             return lan(false, {10},
                        {{"SW1", "FastEthernet0/2_vlan", "10"},
                         {"SW1", "FastEthernet0/2_trunk_opmode", "trunk"}});
         },
         {"1: R1 Ethernet0, PC1 Ethernet0, SW1", "1: PC2 Ethernet0, SW2"}},
        {"a port whose VLAN is no number carries nothing",
         [] {
             return lan(false, {}, {{"SW1", "FastEthernet0/2_vlan", "sales"}});
         },
         {"1: R1 Ethernet0, SW1", "1: PC2 Ethernet0, SW2"}},
        {"a 1912 keeps its ports' VLANs under the 2950's names",
         [] {
             TestNetwork net;
             net.router("R1");
             net.router("R2");
             net.pc("PC1");
             net.switch_device("SW").model = "1912";
             net.iface("R1", "Ethernet0", "10.0.0.1", "255.255.255.0");
             net.iface("R2", "Ethernet0", "10.0.0.2", "255.255.255.0");
             net.iface("PC1", "Ethernet0", "10.0.0.21", "255.255.255.0");
             for (const char* port : {"Ethernet0/1", "Ethernet0/2", "Ethernet0/3"})
                 net.iface("SW", port, "NA", "NA");
             net.link("R1", "Ethernet0", "SW", "Ethernet0/1");
             net.link("R2", "Ethernet0", "SW", "Ethernet0/2");
             net.link("PC1", "Ethernet0", "SW", "Ethernet0/3");
             net.vlans = {20};
             set(net, "SW", "FastEthernet0/3_vlan", "20");
             return net;
         },
         {"1: R1 Ethernet0, R2 Ethernet0, SW", "20: PC1 Ethernet0"}},
        {"routers cabled to each other, or by a serial line to a switch, make no segment",
         [] {
             TestNetwork net;
             net.router("R1");
             net.router("R2");
             net.switch_device("SW");
             net.iface("R1", "Ethernet0", "10.0.0.1", "255.255.255.0");
             net.iface("R2", "Ethernet0", "10.0.0.2", "255.255.255.0");
             net.iface("R1", "Serial0", "10.0.1.1", "255.255.255.0");
             net.iface("SW", "FastEthernet0/1", "NA", "NA");
             net.link("R1", "Ethernet0", "R2", "Ethernet0");
             net.link("R1", "Serial0", "SW", "FastEthernet0/1");
             return net;
         },
         {"1: SW"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(described(segments_of(each.network())), each.segments);
    }
}

TEST(Segments, FindInterfacesAndSwitchesByName) {
    TestNetwork net = lan(true);
    net.vlans = {10};
    set(net, "SW2", "FastEthernet0/2_vlan", "10");
    const Segments segments = segments_of(net);
    ASSERT_EQ(described(segments), (std::vector<std::string>{
                                       "1: R1 Ethernet0, PC1 Ethernet0, SW1, SW2",
                                       "10: PC2 Ethernet0",
                                   }));
    EXPECT_EQ(segments.of_interface("r1", "ETHERNET0"), 0);
    EXPECT_EQ(segments.of_interface("PC2", "Ethernet0"), 1);
    EXPECT_EQ(segments.of_interface("R1", "Serial0"), Segments::kNone);
    EXPECT_EQ(segments.of_switch("sw2"), 0);
    EXPECT_EQ(segments.of_switch("R1"), Segments::kNone);
    const auto& management = segments.all()[0].members[2];
    EXPECT_EQ(management.ip, "10.0.0.11");
    EXPECT_EQ(management.mask, "UA");
}

// Each segment as "VLAN: member, member" with its members sorted, the
// segments sorted: what a segment joins, whatever order it was found in.
std::vector<std::string> membership(
    const std::vector<std::pair<int, std::vector<std::string>>>& all) {
    std::vector<std::string> list;
    for (auto [vlan, members] : all) {
        std::sort(members.begin(), members.end());
        std::string text = std::to_string(vlan) + ":";
        for (const auto& m : members) text += " " + m;
        list.push_back(text);
    }
    std::sort(list.begin(), list.end());
    return list;
}

// The program's and the oracle's segments (support/route_oracle.h) of one
// network, as membership lists.
struct SegmentsOfBoth {
    std::vector<std::string> program, oracle;
};
SegmentsOfBoth segments_of_both(const TestNetwork& network) {
    LoadedNetwork loaded(network);
    const auto& view = loaded.view;
    RouteOracle oracle(loaded.session);
    std::vector<std::pair<int, std::vector<std::string>>> program, expected;
    const Segments segments = Segments::find(view);
    for (const auto& segment : segments.all()) {
        program.push_back({segment.vlan, {}});
        for (const auto& m : segment.members)
            program.back().second.push_back(m.device +
                                            (m.interface.empty() ? "" : " " + m.interface));
    }
    for (const auto& segment : oracle.segments()) {
        expected.push_back({segment.vlan, {}});
        for (const auto& m : segment.members)
            expected.back().second.push_back(m.device +
                                             (m.interface.empty() ? "" : " " + m.interface));
    }
    return {membership(program), membership(expected)};
}

// The program's segments of the seeded networks are the oracle's, worked
// out from the rows by their own rules.
TEST(Segments, SeededNetworksSegmentAsTheOracleDoes) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RandomNetwork generator(seed, seed % 2 == 1);
        const auto both = segments_of_both(generator.make());
        EXPECT_EQ(both.program, both.oracle) << "seed " << seed;
    }
}

// Two seeded networks, segment by segment: in seed 4 the trunk carries VLAN
// 10's three routers and both workstations across the two switches; in
// seed 52 the trunk is shut at one end, so VLAN 10 splits and each switch
// keeps its own VLAN 1.
TEST(Segments, SeededTrunksCarryVlanTenAcrossOrNothingWhenShut) {
    const struct {
        unsigned seed;
        std::vector<std::string> segments;
    } cases[] = {
        {4,
         {"10: Q1 Ethernet0 Q2 Ethernet0 R2 Ethernet1 R3 Ethernet1 R5 Ethernet1", "1: L1 L2",
          "1: P4 Ethernet0 R4 Ethernet0 S4", "1: P5 Ethernet0 R5 Ethernet0 S5",
          "1: P6 Ethernet0 S6"}},
        {52,
         {"10: Q2 Ethernet0 R5 Ethernet1", "10: R3 Ethernet1", "1: L1",
          "1: L2 Q1 Ethernet0 R4 Ethernet1", "1: P1 Ethernet0 S1",
          "1: P2 Ethernet0 R2 Ethernet0 S2", "1: P4 Ethernet0 R4 Ethernet0 S4",
          "1: P6 Ethernet0 R6 Ethernet0 S6"}},
    };
    for (const auto& c : cases) {
        RandomNetwork generator(c.seed, c.seed % 2 == 1);
        const auto both = segments_of_both(generator.make());
        EXPECT_EQ(both.oracle, c.segments) << "seed " << c.seed;
        EXPECT_EQ(both.program, c.segments) << "seed " << c.seed;
    }
}

// The seeded networks of the property tests join routers through switches,
// with trunks, VLANs and shut ports among them.  The floors count what the program answers and lie
// a little below the counts measured: a change that joins fewer routers through the switches, or
// carries VLAN 10 over no trunk, cannot pass unseen.
TEST(Segments, SeededNetworksJoinRoutersThroughSwitches) {
    int shared = 0, in_vlan_10 = 0, across_switches = 0, vlan_10_across = 0, left_out = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RandomNetwork generator(seed, seed % 2 == 1);
        const TestNetwork network = generator.make();
        LoadedNetwork loaded(network);
        const auto& view = loaded.view;
        const Segments segments = Segments::find(view);
        for (const auto& segment : segments.all()) {
            int routers = 0;
            std::vector<std::string> switches;
            for (const auto& member : segment.members) {
                if (member.interface.empty()) continue;
                routers += member.device[0] == 'R' ? 1 : 0;
                const auto& i = network.interfaces;
                for (const auto& each : i)
                    if (each.device == member.device && each.name == member.interface &&
                        std::find(switches.begin(), switches.end(), each.far_device) ==
                            switches.end())
                        switches.push_back(each.far_device);
            }
            shared += routers >= 2 ? 1 : 0;
            in_vlan_10 += segment.vlan == 10 && routers > 0 ? 1 : 0;
            across_switches += switches.size() >= 2 ? 1 : 0;
            vlan_10_across += segment.vlan == 10 && switches.size() >= 2 ? 1 : 0;
        }
        // Router interfaces cabled to a switch that the program leaves on no
        // segment (a shut port, a VLAN that is not carried).
        for (const auto& i : network.interfaces)
            if (i.device[0] == 'R' && i.far_device.size() == 2 && i.far_device[0] == 'L' &&
                segments.of_interface(i.device, i.name) == Segments::kNone)
                ++left_out;
    }
    EXPECT_GE(shared, 18);
    EXPECT_GE(in_vlan_10, 10);
    EXPECT_GE(across_switches, 10);
    EXPECT_GE(vlan_10_across, 4);
    EXPECT_GE(left_out, 24);
    std::printf("shared %d, in VLAN 10 %d, across two switches %d (VLAN 10 %d), left out %d\n",
                shared, in_vlan_10, across_switches, vlan_10_across, left_out);
}

// Exact segments of two seeded networks, as the oracle works them out: a
// trunk carrying VLAN 1 and VLAN 10 between two switches.
TEST(Segments, TheOracleJoinsVlanTenAcrossATrunk) {
    TestNetwork net = lan(true, {10},
                          {{"SW1", "FastEthernet0/2_vlan", "10"},
                           {"SW1", "FastEthernet0/12_trunk_opmode", "trunk"},
                           {"SW2", "FastEthernet0/2_vlan", "10"},
                           {"SW2", "FastEthernet0/12_trunk_opmode", "trunk"}});
    const auto described_by_oracle = [](const TestNetwork& network) {
        TempDir dir;
        db::DatabaseSession session;
        write_network(session, dir.file("net.mdb"), network);
        RouteOracle oracle(session);
        std::vector<std::string> list;
        for (const auto& segment : oracle.segments()) {
            std::string text = std::to_string(segment.vlan) + ":";
            for (std::size_t i = 0; i < segment.members.size(); ++i)
                text += (i ? ", " : " ") + segment.members[i].device +
                        (segment.members[i].interface.empty() ? ""
                                                              : " " + segment.members[i].interface);
            list.push_back(text);
        }
        return list;
    };
    EXPECT_EQ(described_by_oracle(net),
              (std::vector<std::string>{"1: R1 Ethernet0, SW1, SW2",
                                        "10: PC1 Ethernet0, PC2 Ethernet0"}));
    // The trunk shut at one end carries nothing.
    set(net, "SW2", "FastEthernet0/12_shutdown", "down");
    EXPECT_EQ(described_by_oracle(net),
              (std::vector<std::string>{"1: R1 Ethernet0, SW1", "10: PC1 Ethernet0",
                                        "10: PC2 Ethernet0", "1: SW2"}));
    EXPECT_EQ(described(segments_of(net)), described_by_oracle(net));
}

// The benchmarks' switched network: each site's two switches carry its two
// VLANs over their trunk, so each site has one segment per VLAN, with the
// five routers of VLAN 10, the five of VLAN 20 and the one on both, and its
// switches' own segment.
TEST(Segments, BenchNetworkSitesHaveOneSegmentPerVlan) {
    const Segments segments = segments_of(switched_network(20).network);
    std::vector<std::string> shape;
    for (const auto& segment : segments.all())
        shape.push_back(std::to_string(segment.vlan) + "/" +
                        std::to_string(segment.members.size()));
    EXPECT_EQ(shape, (std::vector<std::string>{"1/2", "10/5", "20/6", "1/2", "10/5", "20/6"}));
    EXPECT_EQ(segments.of_interface("N1_5", "Ethernet1"),
              segments.of_interface("N1_6", "Ethernet0"));
}

}  // namespace
}  // namespace vexlab::test
