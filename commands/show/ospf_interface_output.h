#pragma once
// "show ip ospf interface": the router's interfaces in OSPF.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// One block per interface in OSPF, with its area, a network type and cost
// that fit the interface, the OSPF routers of the same area at the far end
// of the link or on the same switched LAN, and on a LAN the designated
// router and its backup.
std::string build_ospf_interface_output(const ShowContext& context);

}  // namespace vexlab::commands::show
