#pragma once
// The dialer maps of a router's ISDN interfaces ("dialer map ip A [name N]
// [broadcast] NUMBER"), kept as a list as a Frame Relay interface keeps its
// maps (state/dialer_maps.h): an interface calls every next hop one of its
// maps names (reachability/links.h).

#include <string>
#include <vector>

#include "commands/config/network_rows.h"
#include "state/dialer_maps.h"

namespace vexlab::commands {

// The maps of an interface, in order: the one its interface row holds (a
// next hop that is a dotted address), then its further maps.
std::vector<state::DialerMap> interface_dialer_maps(const DeviceScope& scope,
                                                    const std::string& interface);

// "dialer map ip A [name N] [broadcast] NUMBER": a map to a next hop the
// interface has a map to already takes the line's name and number in its
// place; any other is added.  An interface keeps its maps by next hop,
// whatever order they were typed in.
state::CommandOutcome config_dialer_map(const DeviceScope& scope, const std::string& interface,
                                        const state::CommandLine& line);

// "no dialer map ip A ...": the interface's map to that next hop goes (the
// next one takes its place in the interface row); "%No matching dialer map
// to delete" when it has none.
state::CommandOutcome remove_dialer_map(const DeviceScope& scope, const std::string& interface,
                                        const state::CommandLine& line);

}  // namespace vexlab::commands
