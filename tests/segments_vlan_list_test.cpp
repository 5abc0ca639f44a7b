// Segments and the VLAN list: an access port whose VLAN is deleted carries
// nothing.  Each seeded network whose switched LAN has VLAN 10 is worked
// out twice, with VLAN 10 in the list and with it deleted; deleting it takes
// away every VLAN 10 segment, and only those, and leaves no interface on a
// segment through a port of the deleted VLAN.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reachability/network_view.h"
#include "reachability/segments.h"
#include "state/table_set.h"
#include "support/random_network.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace vexlab::test {
namespace {

using reachability::Segments;

// Each segment as "VLAN: device interface, ...".
std::vector<std::string> described(const Segments& segments, bool with_vlan_10) {
    std::vector<std::string> list;
    for (const auto& segment : segments.all()) {
        if (!with_vlan_10 && segment.vlan == 10) continue;
        std::string text = std::to_string(segment.vlan) + ":";
        for (const auto& member : segment.members)
            text += " " + member.device + " " + member.interface + ",";
        list.push_back(text);
    }
    return list;
}

// The VLAN setting of the switch port an interface is cabled to; empty
// when it leads to no switch port or the port keeps none.
std::string port_vlan(const TestNetwork& network, const std::string& device,
                      const std::string& interface) {
    for (const auto& end : network.interfaces) {
        if (end.device != device || end.name != interface) continue;
        for (const auto& sw : network.devices)
            if (sw.name == end.far_device)
                for (const auto& [key, value] : sw.settings)
                    if (key == end.far_interface + "_vlan") return value;
    }
    return {};
}

TEST(SegmentsVlanList, DeletedVlanTakesAwayItsSegmentsOnly) {
    int networks = 0, vlan_10_segments = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        RandomNetwork generator(seed, seed % 2 == 1);
        TestNetwork network = generator.make();
        if (network.vlans != std::vector<int>{10}) continue;
        const Segments kept = segments_of(network);
        network.vlans.clear();
        const Segments deleted = segments_of(network);
        SCOPED_TRACE("seed " + std::to_string(seed));

        EXPECT_EQ(described(deleted, true), described(kept, false));
        for (const auto& segment : deleted.all())
            for (const auto& member : segment.members) {
                if (member.interface.empty()) continue;
                EXPECT_NE(port_vlan(network, member.device, member.interface), "10")
                    << member.device << " " << member.interface;
            }
        ++networks;
        for (const auto& segment : kept.all()) vlan_10_segments += segment.vlan == 10 ? 1 : 0;
    }
    // Floors a little below the counts measured, so that the seeds keep
    // deleting a VLAN that carries something.
    EXPECT_GE(networks, 42);
    EXPECT_GE(vlan_10_segments, 34);
    std::printf("networks %d, VLAN 10 segments %d\n", networks, vlan_10_segments);
}

}  // namespace
}  // namespace vexlab::test
