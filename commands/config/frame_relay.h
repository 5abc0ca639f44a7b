#pragma once
// Frame Relay on a router's serial interfaces: static maps of a peer address
// to a DLCI (any number on a main interface, one on a point-to-point
// subinterface), their removal, the DLCI of a subinterface, and the layer-2
// flags of ISDN and Frame Relay links, without which a link carries no
// packets (reachability/links.h).

#include <string>

#include "commands/config/network_rows.h"

namespace vexlab::commands {

// The interface being configured: the main interface, and in subinterface
// mode the subinterface's number (empty once it was removed).
struct SerialContext {
    std::string interface;
    bool subinterface_mode = false;
    std::string subinterface_number;
};

// "frame-relay map ip A DLCI [broadcast] [cisco|ietf]".
state::CommandOutcome config_frame_relay_map(const DeviceScope& scope, const SerialContext& serial,
                                             const state::CommandLine& line);

// "no frame-relay map ip A DLCI [broadcast] [cisco|ietf]" ("no frame map" as
// well) on a main interface: removes the maps that the line repeats exactly.
state::CommandOutcome remove_frame_relay_map(const DeviceScope& scope, const SerialContext& serial,
                                             const state::CommandLine& line);

// "frame-relay interface-dlci DLCI" in subinterface mode.
state::CommandOutcome set_interface_dlci(const DeviceScope& scope, const SerialContext& serial,
                                         const std::string& dlci);

// The ISDN link flag of a BRI interface: up when the switch type, PPP
// encapsulation, a dialer map, a permitting dialer list, a dialer group and a
// dialer string are all configured.
void update_isdn_l2_state(const DeviceScope& scope, const std::string& interface);

// The Frame Relay link flag of a serial interface (Frame Relay encapsulation,
// a type, and at least one map) or of a subinterface (encapsulation and type
// of its own row).
void update_frame_l2_state(const DeviceScope& scope, const SerialContext& serial);

// The link flags of an interface of a router follow from its settings as
// they stand: every line typed in interface or subinterface mode brings the
// flags of the interface being configured up to date as it is taken, and
// leaving the mode (exit, Ctrl+Z, end) does so again: the ISDN flag of a BRI
// interface, the Frame Relay flag of a serial interface or subinterface.  A
// switch's ports have neither.
void leave_interface_mode(const DeviceScope& scope, state::DeviceKind kind, state::CommandMode mode,
                          const SerialContext& left);

// The ISDN flags of every BRI interface of the router, after a line that
// changes a setting they read from the router's own (the ISDN switch type,
// the dialer list), whenever it is typed.
void update_isdn_l2_states(const DeviceScope& scope);

}  // namespace vexlab::commands
