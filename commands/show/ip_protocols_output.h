#pragma once
// "show ip protocols": the routing processes of a router.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// One block per routing protocol the router runs on at least one interface
// (RIP, EIGRP, OSPF), with its networks as the router keeps them and the
// routers that run the same protocol on an interface up in the same subnet
// at the far end of the cable or on the same switched LAN; nothing when it
// runs none.
std::string build_ip_protocols_output(const ShowContext& context);

}  // namespace vexlab::commands::show
