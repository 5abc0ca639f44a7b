#pragma once
// "show sessions" and "show users": the telnet sessions the console holds
// open (the sessions "resume" goes to) and the line the console uses.

#include <string>

#include "commands/show/show_context.h"

namespace vexlab::commands::show {

// The heading, then one line per open session in number order: its number,
// the host name of the device it reached and that device's address when it
// has one address only.
std::string build_sessions_output(const ShowContext& context);

// The heading and the line in use: the console line of the device the
// console is cabled to, or the first virtual terminal line of a device the
// console reached by telnet, with the hosts of the sessions the device
// holds (those show sessions lists).
std::string build_users_output(const ShowContext& context);

}  // namespace vexlab::commands::show
