#pragma once
// Small random networks for the reachability tests: two to six routers on
// serial links running one routing protocol (now and then an interface runs
// none, or RIP besides), OSPF areas, access lists, NAT, Frame Relay and ISDN
// links, default gateways, LANs with switches and PCs.  The same seed gives
// the same network.

#include <random>
#include <string>

#include "support/test_network.h"

namespace vexlab::test {

class RandomNetwork {
public:
    // A dense network has many parallel paths, few faults and small metrics
    // (so equal sums are common): the traceroute's ground.
    RandomNetwork(unsigned seed, bool dense) : random_(seed), dense_(dense) {}

    TestNetwork make();

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

private:
    void add_router_interface(TestNetwork& net, int router, const std::string& name,
                              const std::string& ip, const std::string& mask,
                              const std::string& protocol);

    std::mt19937 random_;
    bool dense_ = false;
};

}  // namespace vexlab::test
