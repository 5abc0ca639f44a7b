#pragma once
// A router's running configuration, and the configuration sections that
// "show interfaces serial" prints ahead of its template text when the
// interface carries Frame Relay subinterfaces or maps.

#include <string>

#include "commands/show/show_context.h"
#include "reachability/interface_state.h"
#include "state/static_routes.h"

namespace vexlab::commands::show {

// The running configuration of the router: a fixed frame around one section
// per interface and the router's static routes, in the order configured.
// Returns the lines written, each ended by CR LF; a label and its value
// stand on lines of their own, and an empty value leaves no line once the
// output is read back.
std::string build_running_config_output(const ShowContext& context);

// A static route as the configuration listings show it: the label "ip
// route", then its network, mask and next hop, and a distance other than 1,
// each on a line of its own.
// The lines are joined by CR LF, with none after the last.
std::string static_route_lines(const state::ConfiguredRoute& route);

// The sections of a serial interface's Frame Relay subinterfaces and maps.
// A subinterface is shut as `states` say, as every listing of its state
// says; one the routing view does not know, as its map row keeps it.
struct SerialSections {
    std::string text;                    // empty when the interface has none
    bool use_frame_relay_block = false;  // none, but Frame Relay encapsulated
};
SerialSections build_serial_sections(const ShowContext& context, const std::string& interface,
                                     const reachability::InterfaceStates& states);

}  // namespace vexlab::commands::show
