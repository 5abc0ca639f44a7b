/*
 * Formats the text ping and traceroute print. ping_reply_text is a fixed success block around the
 * target address; a traceroute is built from one such block per hop by hop_blocks, and from a
 * switch or PC entered_first puts the block of the router address the probe entered by in front.
 * traceroute_text and traceroute_hops_text differ only in whether the target closes the list.
 */
#include "commands/show/probe_output.h"

namespace vexlab::commands::show {

namespace {

constexpr const char* kCrLf = "\r\n";

using reachability::Forwarded;

// One block for each hop; a host that answers ends the list without a line
// break of its own.
std::string hop_blocks(const Forwarded& forwarded, std::string& last_printed) {
    std::string text;
    for (std::size_t i = 0; i < forwarded.hops.size(); ++i) {
        const std::string& hop = forwarded.hops[i];
        // Empty hops print nothing and leave last_printed as it was.
        if (hop.empty()) continue;
        // Only the final hop of a trace that reached a host target ends without a line break.
        const bool answered_by_host =
            forwarded.reached && forwarded.host_target && i + 1 == forwarded.hops.size();
        text += ping_reply_text(hop);
        if (!answered_by_host) text += kCrLf;
        last_printed = hop;
    }
    return text;
}

// From a switch or PC the router address it entered by comes first.
std::string entered_first(const Forwarded& forwarded, const std::string& text) {
    // The entered-by block is followed by a blank line before the hops.
    return ping_reply_text(forwarded.entered_at) + kCrLf + kCrLf + text;
}

}  // namespace

std::string ping_reply_text(std::string_view target) {
    return std::string(kCrLf) + "Type escape sequence to abort." + kCrLf +
           "Sending 5,100-byte ICMP Echos to  " + std::string(target) + " ," + kCrLf +
           "Timeout is 2 seconds:" + kCrLf + " !!!!! " + kCrLf +
           "Success rate is 100 percent (5/5), round-trip min/avg/max = 6/6/6 ms";
}

std::string unreachable_text(std::string_view typed) {
    return "Trying " + std::string(typed) + kCrLf +
           "% Destination unreachable; gateway or host down";
}

std::string traceroute_text(const Forwarded& forwarded, const std::string& target,
                            bool router_console) {
    // A target answered locally prints its block alone.
    if (forwarded.local) return ping_reply_text(target) + kCrLf;
    std::string last_printed;
    std::string text = hop_blocks(forwarded, last_printed);
    // The target is added only when it was not the last hop printed: hops A and B with target B
    // print two blocks, not three.
    if (target != last_printed) text += ping_reply_text(target) + kCrLf;
    if (router_console) return text;
    // From a switch or PC one more line break ends the text.
    return entered_first(forwarded, text) + kCrLf;
}

std::string traceroute_hops_text(const Forwarded& forwarded, bool router_console) {
    std::string last_printed;
    const std::string text = hop_blocks(forwarded, last_printed);
    return router_console ? text : entered_first(forwarded, text);
}

}  // namespace vexlab::commands::show
