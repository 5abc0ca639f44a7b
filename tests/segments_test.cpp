// The segments of small switched networks: which interfaces one VLAN joins
// through the switches, as ports, VLANs, trunks, the VLAN list, shut ports
// and both switch models decide it.

#include "reachability/segments.h"

#include <gtest/gtest.h>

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

Segments segments_of(const TestNetwork& network) {
    TempDir dir;
    db::DatabaseSession session;
    write_network(session, dir.file("net.mdb"), network);
    const auto view =
        reachability::NetworkView::load(session, state::NetworkTableSet::working_set());
    return Segments::find(view);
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

// The seeded networks of the property tests join routers through switches
// often enough, with trunks, VLANs and shut ports among them, that the
// segments they make cover each way a VLAN is carried or cut.  The floors
// lie a little below the counts measured: a change that joins fewer routers
// through the switches cannot pass unseen.
TEST(Segments, SeededNetworksJoinRoutersThroughSwitches) {
    int shared = 0, in_vlan_10 = 0, trunks = 0, shut = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RandomNetwork generator(seed, seed % 2 == 1);
        const TestNetwork network = generator.make();
        for (const auto& device : network.devices)
            for (const auto& [key, value] : device.settings) {
                trunks += value == "trunk" ? 1 : 0;
                shut += value == "down" ? 1 : 0;
            }
        const Segments segments = segments_of(network);
        for (const auto& segment : segments.all()) {
            int routers = 0;
            for (const auto& member : segment.members)
                if (!member.interface.empty() && member.device[0] == 'R') ++routers;
            shared += routers >= 2 ? 1 : 0;
            in_vlan_10 += segment.vlan == 10 && routers > 0 ? 1 : 0;
        }
    }
    EXPECT_GE(shared, 19);
    EXPECT_GE(in_vlan_10, 8);
    EXPECT_GE(trunks, 17);
    EXPECT_GE(shut, 7);
    std::printf("shared %d, in VLAN 10 %d, trunks %d, shut %d\n", shared, in_vlan_10, trunks, shut);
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
