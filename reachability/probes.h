#pragma once
// Where ping, traceroute and telnet go: what a typed target stands for, which
// of its addresses answers the console's device, the hops of a trace that
// answered, and the device a telnet session lands on.  A typed target with a
// "." is an address; any other word is a host name, resolved to the
// addresses of the device that carries it.  Every probe follows the
// forwarding (forwarding.h): from the console's device, through the routers'
// tables, and back.  Only reads; what the console prints and the session
// records a telnet writes belong to the command layer above.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reachability/forwarding.h"
#include "reachability/network_view.h"
#include "state/vocabulary.h"

namespace vexlab::reachability {

// The console a command was typed at.
struct ConsoleAt {
    std::string device;  // current_device
    state::DeviceKind kind = state::DeviceKind::Router;
};

// The typed target and the addresses it stands for.
struct ProbeTarget {
    std::string typed;
    std::vector<std::string> addresses;  // empty: nothing to probe
    bool by_address = false;             // typed as an address (it holds a ".")
    std::string device;                  // typed as a host name: the device that carries it
};

// The target a command line names (its second word): an address must be four
// numbers 0 to 255; a word without "." names a host, whose switch management
// address or interface addresses are probed.
ProbeTarget resolve_target(const NetworkView& view, const std::string& command_line);

// The device whose host name is exactly `name`; empty when none.  On the
// default network only the working columns of the settings table count.
std::string get_device_by_hostname(const NetworkView& view, std::string_view name);

// The first of the target's addresses that answers a probe from the console;
// nothing when none does.
std::optional<std::string> answering_address(const Forwarding& forwarding, const ConsoleAt& console,
                                             const ProbeTarget& target);

// A trace: the probe of the first address that answered, or of the first
// address tried when none did, with only the hops that answered the console.
struct Trace {
    std::string address;
    Forwarded forwarded;
};

// Nothing when the target stands for no address.
std::optional<Trace> trace(const Forwarding& forwarding, const ConsoleAt& console,
                           const ProbeTarget& target);

// Where a telnet session lands.
struct TelnetSession {
    std::string device;     // the device's name (its settings column)
    std::string host_name;  // shown in front of the prompt
    state::DeviceKind device_kind = state::DeviceKind::Router;
    std::string vty_password;  // "nill" when the device asks none
};

// The device a telnet to the target reaches: the device that answered the
// typed address (the inside host of a static translation answers for its
// inside global address), or the device whose host name was typed; nothing
// when no address answers.
std::optional<TelnetSession> telnet_target(const NetworkView& view, const Forwarding& forwarding,
                                           const ConsoleAt& console, const ProbeTarget& target);

}  // namespace vexlab::reachability
