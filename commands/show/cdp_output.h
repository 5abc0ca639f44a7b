#pragma once
// "show cdp neighbors" of a router or a switch, built from the cabling the
// routing view records.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The heading, then one line per router or switch cabled to this device
// whose link is up at both ends and where both devices and both interfaces
// run CDP: its host name, the local interface, the holdtime it announces,
// its capabilities, its platform and its interface.  A device that has CDP
// turned off says so instead.
std::string build_cdp_neighbors_output(const ShowContext& context);

// "show cdp neighbors detail": the same neighbours, each under a line of
// dashes with its host name, the address of its far interface (when it has
// one), its platform and capabilities, both interfaces and its holdtime.
std::string build_cdp_neighbors_detail_output(const ShowContext& context);

}  // namespace vexlab::commands::show
