#pragma once
// The ping, traceroute and telnet commands: the model (reachability/probes.h)
// decides where each probe goes; these print what the console shows, keep
// the telnet session records in the settings table and move the console
// onto the device a session reaches.

#include <optional>
#include <string>
#include <vector>

#include "reachability/probes.h"

namespace vexlab::db {
class DatabaseSession;
}
namespace vexlab::state {
struct NetworkTableSet;
struct ConsoleSession;
}  // namespace vexlab::state

namespace vexlab::commands::show {

using reachability::ConsoleAt;
using reachability::TelnetSession;

// The text ping prints: the success block for the address that answered,
// or the failure text naming the typed target.
std::string ping_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                         const ConsoleAt& console, const std::string& command_line);

// The hops of the best path, or the failure text.
std::string traceroute_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                               const ConsoleAt& console, const std::string& command_line);

struct TelnetOutcome {
    // The session reached, or nothing with the failure text in `response`.
    std::optional<TelnetSession> session;
    std::string response;
    int telnetsession_count = 0;  // the console's counter after the command
};

// Probes the target and, when it answers, gives the reached device its
// session number the first time and records it among the telnetted hosts of
// the device the session leaves.
TelnetOutcome telnet_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                             const ConsoleAt& console, const std::string& command_line,
                             int telnetsession_count);

// An open telnet session: its number and the device it leads to.
struct OpenSession {
    int number = 0;
    std::string device;
};

// Every open session, by number: each device holding a session number.
std::vector<OpenSession> open_sessions(db::DatabaseSession& session,
                                       const state::NetworkTableSet& tables);

// The open sessions `device` holds, by number: those leading to a device it
// reached by telnet.  These are the sessions show sessions lists there and
// resume takes up there.
std::vector<OpenSession> held_sessions(db::DatabaseSession& session,
                                       const state::NetworkTableSet& tables,
                                       const std::string& device);

// Closes the session leading to `device`: its number is given up, so it is
// listed nowhere and resume no longer finds it (as disconnect leaves it).
void close_session(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                   const std::string& device);

// Moves the console onto a device (by its name and the host name its prompt
// shows): the device left becomes the one Ctrl+^ x returns to and the origin
// that closing the session returns to, in `typed_mode`, the mode the command
// was typed in.
void enter_device(state::ConsoleSession& console, const std::string& device,
                  const std::string& host_name, state::CommandMode typed_mode);

// Moves the console onto the session's device: the device left becomes the
// one Ctrl+^ x returns to and the origin that closing the session returns
// to, in `typed_mode`, the mode the command was typed in; a PC's prompt ends
// in ":"; a device with a vty password asks it before its prompt.
void switch_console(state::ConsoleSession& console, const TelnetSession& session,
                    state::CommandMode typed_mode);

inline constexpr const char* kTelnetFailure =
    "% Unrecognized host or address, or protocol not running.";

}  // namespace vexlab::commands::show
