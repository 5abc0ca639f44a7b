#pragma once
// What the reachability probes print, and the host name lookup that turns a
// typed name into a device; the probes themselves follow the forwarding
// (forwarding.h), and the commands (reachability_commands.h) try the
// addresses of a target in turn.

#include <string>
#include <string_view>

#include "reachability/forwarding.h"
#include "reachability/network_view.h"

namespace vexlab::reachability {

// The text a successful ping prints for a target, without a final line break.
std::string ping_reply_text(std::string_view target);

// The device whose host name is exactly `name`; empty when none.  On the
// default network only the working columns of the settings table count.
std::string get_device_by_hostname(const NetworkView& view, std::string_view name);

// What traceroute prints for a probe that reached `target`: the target
// alone when it answered at once, otherwise one block for each address the
// probe went by (the target last); from a switch or PC, the router address
// it entered by first.
std::string traceroute_text(const Forwarded& forwarded, const std::string& target,
                            bool router_console);

// The hops of a trace that stopped short, as a successful trace shows them
// before its target; the failure text follows them.
std::string traceroute_hops_text(const Forwarded& forwarded, bool router_console);

}  // namespace vexlab::reachability
