// A traceroute against what it stands for, on the seeded random networks
// (support/random_network.h: every protocol, access lists, NAT with two
// routers hiding one inside address, Frame Relay maps, static routes,
// switched LANs, workstations and switches): a trace goes by the hops of
// the console's probe of the address, and each address it shows answers
// exactly where a ping of that address from the console is answered.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reachability/forwarding.h"
#include "reachability/hop_rules.h"
#include "reachability/network_view.h"
#include "state/table_set.h"
#include "support/random_network.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace {

namespace r = vexlab::reachability;
using vexlab::test::TestNetwork;

// A lost trace shows thirty routers: two addresses each.
constexpr std::size_t kLostHops = 60;

struct Judged {
    int traces = 0, hops = 0, answered = 0, silent_on_the_way = 0;
};

void compare(const TestNetwork& network, const std::string& name, Judged& judged) {
    vexlab::test::LoadedNetwork loaded(network);
    const r::Forwarding forwarding(loaded.view);
    const std::vector<std::string> targets = vexlab::test::probe_targets(network);
    for (const auto& d : network.devices) {
        for (const auto& target : targets) {
            const r::Traced traced = forwarding.trace(d.name, target, kLostHops);
            const r::Forwarded probed = forwarding.probe(d.name, target);
            const std::string what = name + " trace " + d.name + " -> " + target;
            std::vector<std::string> shown = probed.hops;
            if (!probed.reached && shown.size() > kLostHops) shown.resize(kLostHops);
            EXPECT_EQ(traced.forwarded.reached, probed.reached) << what;
            EXPECT_EQ(traced.forwarded.local, probed.local) << what;
            EXPECT_EQ(traced.forwarded.device, probed.device) << what;
            EXPECT_EQ(traced.forwarded.entered_at, probed.entered_at) << what;
            EXPECT_EQ(traced.forwarded.hops, shown) << what;
            ASSERT_EQ(traced.answered.size(), traced.forwarded.hops.size()) << what;
            ++judged.traces;
            bool later_answered = false;
            for (std::size_t i = traced.answered.size(); i-- > 0;) {
                const std::string& hop = traced.forwarded.hops[i];
                const bool pinged = forwarding.probe(d.name, hop).reached;
                EXPECT_EQ(traced.answered[i], pinged) << what << ", hop " << i << " " << hop;
                ++judged.hops;
                judged.answered += pinged ? 1 : 0;
                judged.silent_on_the_way += !pinged && later_answered ? 1 : 0;
                later_answered = later_answered || pinged;
            }
        }
    }
}

TEST(Traceroute, EachHopAnswersAsAPingOfItFromTheConsoleOnSeededNetworks) {
    Judged judged;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        vexlab::test::RandomNetwork generator(seed, seed % 2 == 1);
        compare(generator.make(), "seed " + std::to_string(seed), judged);
    }
    // Floors a little below what the seeds give: hops of both kinds, and
    // hops that do not answer before one that does.
    EXPECT_GE(judged.hops, 35000);
    EXPECT_GE(judged.answered, 32000);
    EXPECT_GE(judged.hops - judged.answered, 2800);
    EXPECT_GE(judged.silent_on_the_way, 50);
    std::printf("traces %d, hops judged %d, answered %d, silent before one that answers %d\n",
                judged.traces, judged.hops, judged.answered, judged.silent_on_the_way);
}

}  // namespace
