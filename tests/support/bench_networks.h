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

}  // namespace vexlab::test
