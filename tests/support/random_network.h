#pragma once
// Small random networks for the reachability tests: two to six routers on
// serial links running one routing protocol (now and then an interface runs
// none, or a second one), OSPF areas, access lists (some denying a
// neighbour's updates), NAT (two routers now and then hiding inside hosts
// of one address), Frame Relay links with and without maps, ISDN links with
// and without dialer maps, default gateways, loopbacks (some inside a wider
// subnet of a link), static routes of every kind a router meets, LANs with
// switches and PCs (a switch's management interface now and then shut), and
// switched LANs between routers: one or two switches, VLANs, a trunk or an
// access link between the switches, a shut port now and then.  The same seed gives the
// same network.

#include <random>
#include <string>
#include <vector>

#include "support/test_network.h"

namespace vexlab::test {

// Now and then a virtual link on two routers that share an OSPF area other
// than the backbone, drawn from `random`: each names the other's router id
// through that area; mostly one of them lies in the backbone, but not
// always, and now and then only one end names the other, the two name
// different transit areas, or one names an address that is not the other's
// id.  Whether the transit area is a stub area at either end is as the
// network draws it.  With `make_pairs`, where no two routers could bring a
// link up, now and then two routers a cable joins are made into such a pair
// (their ends of it in a normal area other than the backbone, another
// interface of one of them in the backbone).
void add_virtual_links(TestNetwork& net, std::mt19937& random, bool make_pairs);

// Marks every OSPF area that a router joins to the backbone (an interface
// in it and one in area 0) as connected to the backbone, and area 0 itself,
// as the network command marks them.
void mark_backbone_areas(TestNetwork& net);

// Frame Relay maps on the two ends of a Frame Relay link, drawn from
// `random`: at each end none (the far end answers by inverse ARP), or a map
// of the far end's address with or without `broadcast`, or one that names
// another address, now and then with a second map beside it.
void add_frame_relay_maps(TestInterface& a, TestInterface& b, std::mt19937& random);

class RandomNetwork {
public:
    // A dense network has many parallel paths, few faults and small metrics
    // (so equal sums are common): the traceroute's ground.  Without
    // `switched_lans` no switch joins two routers; the rest of a seed's
    // network is the same either way.
    RandomNetwork(unsigned seed, bool dense, bool switched_lans = true)
        : random_(seed),
          extra_(seed * 7919 + 13),
          dialers_(seed * 31 + 17),
          virtual_links_(seed * 53 + 29),
          dense_(dense),
          switched_lans_(switched_lans) {}

    TestNetwork make();

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

private:
    int add_serial_links(TestNetwork& net, int routers, const std::string& protocol);
    void add_isdn_link(TestNetwork& net, int routers, const std::string& protocol);
    void add_lans(TestNetwork& net, int routers, const std::string& protocol);
    void add_lan_nat(TestNetwork& net, int r, const std::string& protocol);
    void add_access_lists(TestNetwork& net, int routers);
    void add_default_gateways(TestNetwork& net, int routers);
    void add_switched_lan(TestNetwork& net, int routers, const std::string& protocol);
    void add_router_interface(TestNetwork& net, int router, const std::string& name,
                              const std::string& ip, const std::string& mask,
                              const std::string& protocol);
    // The cases drawn from a stream of their own, so that the hand-checked
    // seeds of the segment tests keep their networks.
    void add_second_protocols(TestNetwork& net, const std::string& protocol);
    void add_loopbacks(TestNetwork& net, int routers, int links, const std::string& protocol);
    void add_static_routes(TestNetwork& net, int routers, const std::vector<bool>& routing);
    void add_neighbour_lists(TestNetwork& net);
    void add_hidden_hosts(TestNetwork& net, int routers);
    void shut_management(TestNetwork& net);
    int extra_pick(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(extra_);
    }
    bool extra_chance(int percent) { return extra_pick(1, 100) <= percent; }

    std::mt19937 random_, extra_, dialers_, virtual_links_;
    bool dense_ = false;
    bool switched_lans_ = true;
};

}  // namespace vexlab::test
