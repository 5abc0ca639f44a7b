// The path search against a plain rendering of its procedure: on many small
// random networks (routing protocols, OSPF areas, access lists, NAT, Frame
// Relay and ISDN links, default gateways, LANs with switches and PCs) every
// ping, telnet and traceroute probe must find the same paths, in the same
// order, and print the same text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "reachability/network_view.h"
#include "reachability/path_search.h"
#include "reachability/probes.h"
#include "state/table_set.h"
#include "support/random_network.h"
#include "support/reference_search.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace {

using vexlab::reachability::NetworkView;
using vexlab::reachability::PathSearch;
using vexlab::test::RandomNetwork;
using vexlab::test::TestNetwork;
namespace reference = vexlab::test::reference;

struct Case {
    std::string console;
    int kind;
    std::string source;
    std::string packet_source;
};

struct Counts {
    int compared = 0, traced = 0, skipped = 0;
};

// Every probe from every device of the seed's network to every address in
// it, the fast search against the plain one.
void compare_seed(unsigned seed, Counts& counts) {
    int& compared = counts.compared;
    int& traced = counts.traced;
    int& skipped = counts.skipped;
    {
        RandomNetwork generator(seed, seed % 2 == 1);
        const TestNetwork network = generator.make();
        vexlab::test::TempDir dir;
        vexlab::db::DatabaseSession session;
        vexlab::test::write_network(session, dir.file("net.mdb"), network);
        const auto tables = vexlab::state::NetworkTableSet::working_set();
        const NetworkView view = NetworkView::load(session, tables);

        std::vector<std::string> targets{"10.1.0.77", "10.1.0.15", "8.8.8.8"};
        for (const auto& i : network.interfaces)
            if (i.ip != "UA" && i.ip != "NA") targets.push_back(i.ip);
        for (const auto& d : network.devices)
            if (d.kind == 2 && d.management_ip != "UA") targets.push_back(d.management_ip);

        std::vector<Case> cases;
        for (const auto& d : network.devices) {
            if (d.kind == 1) {
                cases.push_back({d.name, 1, d.name, ""});
                continue;
            }
            const std::string source = vexlab::reachability::get_ping_source(
                view, d.name, *vexlab::state::device_kind(d.kind));
            for (const auto& router : vexlab::reachability::get_switch_uplinks(view, d.name))
                cases.push_back({d.name, d.kind, router, source});
        }
        for (const auto& c : cases)
            for (const auto& target : targets) {
                const std::string where = "seed " + std::to_string(seed) + " console " + c.console +
                                          " from " + c.source + " to " + target;
                reference::Probe probe{c.console, c.kind, c.source, c.source, c.packet_source};
                auto make_search = [&] {
                    PathSearch search;
                    search.console_device = c.console;
                    search.router_console = c.kind == 1;
                    search.source_device = c.source;
                    search.answering_device = c.source;
                    search.packet_source_ip = c.packet_source;
                    return search;
                };
                {
                    PathSearch search = make_search();
                    const bool fast =
                        vexlab::reachability::check_ping_reachable(view, search, target);
                    const auto plain =
                        reference::check_ping_reachable(session, tables, probe, target);
                    ASSERT_EQ(fast, plain.reachable) << "ping " << where;
                    if (!plain.recorded_paths.empty()) {
                        ASSERT_EQ(search.recorded_paths, plain.recorded_paths) << "ping " << where;
                        ASSERT_EQ(search.path_end_offsets, plain.path_end_offsets) << where;
                    }
                }
                {
                    PathSearch search = make_search();
                    const bool fast =
                        vexlab::reachability::check_telnet_reachable(view, search, target);
                    const auto plain =
                        reference::check_telnet_reachable(session, tables, probe, target);
                    ASSERT_EQ(fast, plain.reachable) << "telnet " << where;
                }
                {
                    PathSearch search = make_search();
                    bool gave_up = false;
                    const std::string shown = generator.chance(20) ? "192.0.2.1" : target;
                    const auto plain = reference::run_traceroute(session, tables, probe, target,
                                                                 shown, 3000, gave_up);
                    if (gave_up) {
                        ++skipped;
                        continue;
                    }
                    const auto fast =
                        vexlab::reachability::run_traceroute(view, search, target, shown);
                    ASSERT_EQ(fast.has_value(), plain.has_value()) << "traceroute " << where;
                    if (fast) {
                        ASSERT_EQ(fast->text, *plain) << "traceroute " << where;
                        ++traced;
                    }
                }
                ++compared;
            }
    }
}

class Differential : public ::testing::TestWithParam<unsigned> {};

TEST_P(Differential, FastSearchEqualsThePlainProcedure) {
    unsigned first_seed = GetParam();
    Counts counts;
    unsigned last_seed = first_seed + 25;
    // DIFF_SEED=<seed> [DIFF_COUNT=<n>] replays other seeds (first parameter only).
    if (const char* only = std::getenv("DIFF_SEED")) {
        if (first_seed != 1) return;
        const unsigned s = static_cast<unsigned>(std::atoi(only));
        const char* count = std::getenv("DIFF_COUNT");
        last_seed = s + (count ? static_cast<unsigned>(std::atoi(count)) : 1);
        first_seed = s;
    }
    for (unsigned seed = first_seed; seed < last_seed; ++seed) {
        compare_seed(seed, counts);
        if (HasFatalFailure()) return;
    }
    if (std::getenv("DIFF_SEED")) return;
    EXPECT_GT(counts.compared, 100);
    EXPECT_GT(counts.traced, 5);
    EXPECT_LT(counts.skipped, counts.compared / 10);
}

// Networks where a traceroute starts on a router whose own interfaces run no
// protocol: the walk's protocol (and with it the metrics that bound the
// re-expansions) is first found by a branch at the next router, so the
// cheapest-path limit comes into force in the middle of the re-expansions.
TEST(DifferentialTraceroute, TheWalksProtocolFirstFoundByABranch) {
    Counts counts;
    for (unsigned seed : {1000u, 1097u, 1143u}) {
        compare_seed(seed, counts);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(counts.traced, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Values(1u, 101u, 201u, 301u));

}  // namespace
