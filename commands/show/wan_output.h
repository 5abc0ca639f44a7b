#pragma once
// The WAN interfaces' own listings: "show controllers serial N" and
// "show dialer".

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The controller of the serial interface the line named: the cable as the
// interface has it (none when the interface is not cabled; the DCE end when
// a clock rate is configured, the DTE end otherwise) and the configured
// clock rate, in the form of the router's serial controller (the 2500's HD
// unit for a fixed serial port, the 2600's PowerQUICC for a slot card).
std::string build_serial_controller_output(const ShowContext& context);

// "show interfaces serial": the modem signals of the line, up when the
// line is up.
std::string serial_signals(bool line_up);

// One block per ISDN interface of the router, under the router's name for
// it, with its configured dialer string, then its two B channels.
std::string build_dialer_output(const ShowContext& context);

}  // namespace vexlab::commands::show
