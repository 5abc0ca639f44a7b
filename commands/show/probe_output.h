#pragma once
// What ping and traceroute print: the fixed success block of a ping, the
// failure text naming the typed target, and a trace's blocks, one for each
// hop that answered.

#include <string>
#include <string_view>

#include "reachability/forwarding.h"

namespace vexlab::commands::show {

// The text a successful ping prints for a target, without a final line break.
std::string ping_reply_text(std::string_view target);

// "Trying <target>" and the failure line, for a target nothing answered for.
std::string unreachable_text(std::string_view typed);

// What traceroute prints for a probe that reached `target`: the target
// alone when it answered at once, otherwise one block for each address the
// probe went by (the target last); from a switch or PC, the router address
// it entered by first.
std::string traceroute_text(const reachability::Forwarded& forwarded, const std::string& target,
                            bool router_console);

// The hops of a trace that stopped short, as a successful trace shows them
// before its target; the failure text follows them.
std::string traceroute_hops_text(const reachability::Forwarded& forwarded, bool router_console);

}  // namespace vexlab::commands::show
