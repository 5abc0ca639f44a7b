#pragma once
// The WAN interfaces' own listings: "show controllers serial N" and
// "show dialer".

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The serial controller a router model is built with: the 2500s' HD64570,
// the PowerQUICC of the 2600s' WAN interface cards.
enum class SerialController { Hd64570, PowerQuicc };
SerialController serial_controller(const ShowContext& context);

// Which end of a serial cable is its DCE end, the end that clocks the line:
// the cable's, not the configuration's.  It is the end the network lists
// first (its first row in the routing view), the end a network file records
// the connection from; a clock rate typed at either end moves it nowhere.
// False for an interface without a cable.
bool is_dce_end(const ShowContext& context, const std::string& device,
                const std::string& interface);

// The controller of the serial interface the line named: the cable as the
// interface has it (none when the interface is not cabled, the DCE end with
// its clock rate or without one, the DTE end with its clocks running only
// when the DCE end has a clock rate), in the form of the model's serial
// controller.  A clock rate typed at the DTE end clocks nothing.
std::string build_serial_controller_output(const ShowContext& context);

// "show interfaces serial": the hardware the model's serial line is
// ("HD64570", "PowerQUICC Serial"), and the modem signals of the line, up
// when the line is up.
std::string serial_hardware(const ShowContext& context);
std::string serial_signals(bool line_up);

// One block per ISDN interface of the router, under the router's name for
// it, with its configured dialer string, then its two B channels.
std::string build_dialer_output(const ShowContext& context);

}  // namespace vexlab::commands::show
