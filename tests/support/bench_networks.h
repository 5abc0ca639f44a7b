#pragma once
// The generated networks the reachability and show benchmarks measure on,
// written as small test networks of routers on serial links, every
// addressed interface in OSPF area 0:
//
//   chain:  N1 - N2 - ... - Nn
//   grid:   routers in rows and columns, each linked to its right and lower
//           neighbour (2 x 5 for 10 routers, 4 x 5 for 20, 5 x 10 for 50,
//           10 x 10 for 100, 20 x 25 for 500, 25 x 40 for 1,000)
//   stages: N0 = N1 = ... = Nn, two parallel links per stage with different
//           OSPF costs (2^n loop-free paths)
//   switched: sites of ten routers on switched LANs, each site two 2950s
//           joined by a trunk: five routers in VLAN 10, five in VLAN 20,
//           the fifth router on both; the first router of each site on a
//           serial link to the first of the next site
//
// and the shapes learners and teachers build, of 50, 100, 500 or 1,000
// routers, each with the far pair a probe of it measures:
//
//   campus: 2950s in a chain of trunks, five routers on each: every
//           router's Ethernet0 in the one core VLAN (one subnet for all of
//           them), its Ethernet1 alone in a VLAN of its own; OSPF area 0 on
//           both.  From the first router to the last router's own VLAN
//           address: one routed hop, across every switch of the chain
//   areas:  OSPF areas of ten routers, each area a 2 x 5 grid of serial
//           links: area 0, and areas 1, 2 ... whose first router (a corner of
//           its grid) is a border router on a serial link in area 0 to a
//           router of area 0 (the areas shared out among those in turn).
//           From the far corner of area 1 to the far corner of the last
//           area: across its area, the backbone and the other area
//   eigrp:  the grid with EIGRP in place of OSPF, corner to corner
//   static: the OSPF grid, each router with a loopback in OSPF, three
//           static routes (the loopbacks of its right and lower neighbours
//           by their serial addresses, and the loopback diagonally beyond
//           by the right neighbour's loopback address, a route resolved
//           through another; a router without those neighbours takes the
//           ones it has, the third then floating at distance 200) and a
//           default route towards the first corner.  From the first corner
//           to the opposite corner's loopback
//   rip:    a tree of RIP serial links, three routers below each, filled
//           level by level (at most 12 hops between two routers of 1,000).
//           From the first router of the deepest level to the last router,
//           through the root
//   eigrp mixed: the grid under EIGRP, its rows joined by serial links
//           whose bandwidth goes by column (64, 128 and 1,544 kbit/s in
//           turn), each router joined to the one below by Ethernet.  Corner
//           to corner
//   many areas: OSPF areas of three routers in a ring, each area's first
//           router a border router in area 0; the border routers and one
//           or two core routers make a backbone tree of serial links, three
//           below each (333 areas at 1,000 routers).  From the far router of
//           the first area to the far router of the last
//   nat:    the OSPF grid with NAT at every router: 20 static inside
//           entries each (addresses no probe uses), the first interface
//           inside and the others outside, and on every interface, in and
//           out, an access list of ten entries whose last permits every
//           source.  Corner to corner

#include <string>

#include "support/test_network.h"

namespace vexlab::test {

struct BenchNetwork {
    TestNetwork network;
    std::string first;   // the router at one end (a corner of the grid)
    std::string target;  // an address of the router at the far end
};

BenchNetwork chain_network(int routers);
BenchNetwork grid_network(int routers);
BenchNetwork stages_network(int stages);
// `routers` is a multiple of ten.
BenchNetwork switched_network(int routers);
// `routers` is a multiple of five.
BenchNetwork campus_network(int routers);
// `routers` is a multiple of ten.
BenchNetwork areas_network(int routers);
BenchNetwork eigrp_grid_network(int routers);
BenchNetwork static_grid_network(int routers);
BenchNetwork rip_tree_network(int routers);
BenchNetwork eigrp_mixed_network(int routers);
BenchNetwork many_areas_network(int routers);
BenchNetwork nat_grid_network(int routers);

}  // namespace vexlab::test
