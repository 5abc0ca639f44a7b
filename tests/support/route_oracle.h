#pragma once
// A routing table oracle: every simple path from the router over each
// protocol's neighbours, each weighed as a whole.  A way never enters a
// router twice, except under OSPF in another area: a router there counts
// once in each of its areas, as OSPF adds the cost to an area border router
// to the cost that router advertises, whichever routers the two parts pass.
// Whether an interface carries traffic comes from the interface state rule
// (reachability/interface_state.h), and which interfaces one VLAN of a
// switched LAN joins from the program's segments (reachability/segments.h):
// both have tests of their own.  Whom an interface's link reaches the oracle
// works out itself: on a segment, every other router interface of it;
// elsewhere, the far end of its cable.  Everything else comes from the test
// network.
//
// table() gives a router's whole table as the program lists it: its
// connected routes, worked out here from its interfaces (one for each that
// carries traffic and has an address and mask), its static routes whose
// next hop resolves recursively through the table, its learned routes.  A
// router's table is worked out once and kept.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reachability/network_view.h"
#include "reachability/routes.h"
#include "support/test_network.h"

namespace vexlab::test {

class RouteOracle {
public:
    RouteOracle(TestNetwork network, const reachability::NetworkView& view);
    ~RouteOracle();
    RouteOracle(const RouteOracle&) = delete;
    RouteOracle& operator=(const RouteOracle&) = delete;

    // The learned routes, as reachability::routing_table lists them.
    std::vector<reachability::Route> learned(const std::string& router);
    const std::vector<reachability::Route>& table(const std::string& router);
    // The ways tried so far.
    long paths() const;

private:
    class Search;
    std::unique_ptr<Search> search_;
    std::map<std::string, std::vector<reachability::Route>> tables_;
};

}  // namespace vexlab::test
