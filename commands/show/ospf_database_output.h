#pragma once
// "show ip ospf database": the link states a router holds.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The router id, then per area the router link states of the router and
// of its OSPF neighbours there (as show ip ospf interface counts them) and,
// with a broadcast network up in the area, the net link states of the
// router and of its neighbours on those networks.
std::string build_ospf_database_output(const ShowContext& context);

}  // namespace vexlab::commands::show
