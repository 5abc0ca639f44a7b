#pragma once
// Small random networks for the reachability tests: two to six routers on
// serial links running one routing protocol (now and then an interface runs
// none, or RIP besides), OSPF areas, access lists, NAT, Frame Relay and ISDN
// links, default gateways, LANs with switches and PCs, and switched LANs
// between routers: one or two switches, VLANs, a trunk or an access link
// between the switches, a shut port now and then.  The same seed gives the
// same network.

#include <random>
#include <string>

#include "support/test_network.h"

namespace vexlab::test {

// Marks every OSPF area that a router joins to the backbone (an interface
// in it and one in area 0) as connected to the backbone, and area 0 itself,
// as the network command marks them.
void mark_backbone_areas(TestNetwork& net);

class RandomNetwork {
public:
    // A dense network has many parallel paths, few faults and small metrics
    // (so equal sums are common): the traceroute's ground.  Without
    // `switched_lans` no switch joins two routers; the rest of a seed's
    // network is the same either way.
    RandomNetwork(unsigned seed, bool dense, bool switched_lans = true)
        : random_(seed), dense_(dense), switched_lans_(switched_lans) {}

    TestNetwork make();

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

private:
    void add_switched_lan(TestNetwork& net, int routers, const std::string& protocol);
    void add_router_interface(TestNetwork& net, int router, const std::string& name,
                              const std::string& ip, const std::string& mask,
                              const std::string& protocol);

    std::mt19937 random_;
    bool dense_ = false;
    bool switched_lans_ = true;
};

}  // namespace vexlab::test
