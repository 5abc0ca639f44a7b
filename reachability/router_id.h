#pragma once
// The OSPF router id a router goes by.  No command sets one, so every router
// takes it as a router does without a configured id: the highest address of
// its loopbacks that are not shut, else the highest address of its
// interfaces whose line protocol is up.  The id follows the interfaces, so
// it is worked out from the network as a command reads it, never stored.

#include <string>
#include <string_view>
#include <vector>

#include "reachability/network_view.h"

namespace vexlab::reachability {

// One of a router's interfaces as the choice of its id sees it.
struct IdCandidate {
    std::string interface;
    std::string ip;
    bool up = false;  // a loopback: not shut; any other: its line protocol is up
};

// The id among the candidates; empty when none qualifies.  Addresses compare
// as numbers, part by part; of two equal addresses the first stays.
std::string choose_router_id(const std::vector<IdCandidate>& candidates);

// The id of a device of the network the view holds; empty when it has none.
std::string router_id(const NetworkView& view, std::string_view device);

}  // namespace vexlab::reachability
