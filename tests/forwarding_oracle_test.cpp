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
            const std::string where = name + " " + d.name + " -> " + target;
            const auto expected = oracle.probe(d.name, target);
            const r::Forwarded got = forwarding.probe(d.name, target);
            EXPECT_EQ(got.reached, expected.reached) << where;
            if (expected.reached && got.reached && !got.local && !expected.chose) {
                EXPECT_EQ(got.hops, expected.hops) << where;
            }
            ++counts.compared;
            counts.answered += got.reached ? 1 : 0;
            counts.by_routers += got.reached && !got.hops.empty() ? 1 : 0;
            counts.from_switches += got.reached && d.kind == 2 ? 1 : 0;
        }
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
    EXPECT_GE(counts.compared, 25900);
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
