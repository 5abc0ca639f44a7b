/*
 * Turns the target word of a ping, traceroute or telnet command into a device and addresses, then
 * follows probes from the console's device. resolve_target builds the ProbeTarget, and
 * answering_address, trace and telnet_target each try its addresses in order through Forwarding.
 * An address answers only when the probe's Forwarded result is marked reached. Nothing here writes
 * to the view.
 */
#include "reachability/probes.h"

#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"

namespace vexlab::reachability {

namespace {

// A traceroute follows its probe through at most this many routers.
constexpr std::size_t kTraceHopLimit = 30;

// The second space-separated word; empty when the line has only one word.
std::string typed_target(const std::string& command_line) {
    const auto words = text::split(command_line, " ");
    return words.size() > 1 ? words[1] : std::string();
}

// The hops of a trace that answered the console (forwarding.h): a hop
// answers as a ping of its address from the console would.  A trace that
// got lost shows the routers it went through up to the hop limit.
Forwarded answering_hops(Traced traced) {
    // Keeps the hop at position i only when answered[i] is set, so the two vectors are read as
    // parallel.
    std::vector<std::string> answered;
    for (std::size_t i = 0; i < traced.forwarded.hops.size(); ++i)
        if (traced.answered[i]) answered.push_back(traced.forwarded.hops[i]);
    traced.forwarded.hops = std::move(answered);
    return std::move(traced.forwarded);
}

// The first of the target's addresses a probe from the console reaches, with
// what the probe found.
struct Answer {
    std::string address;
    Forwarded forwarded;
};
// Stops at the first address whose probe reached; later addresses are never probed.
std::optional<Answer> first_answer(const Forwarding& forwarding, const ConsoleAt& console,
                                   const ProbeTarget& target) {
    for (const auto& address : target.addresses)
        if (Forwarded found = forwarding.probe(console.device, address); found.reached)
            return Answer{address, std::move(found)};
    return std::nullopt;
}

}  // namespace

ProbeTarget resolve_target(const NetworkView& view, const std::string& command_line) {
    ProbeTarget target;
    target.typed = typed_target(command_line);
    // Any "." makes it an address even when malformed: "ping 10.1.1" fails parse_ipv4, leaves
    // addresses empty, and every probe then finds nothing.
    target.by_address = target.typed.find('.') != std::string::npos;
    if (target.by_address) {
        if (parse_ipv4(target.typed)) target.addresses.push_back(target.typed);
        return target;
    }
    target.device = get_device_by_hostname(view, target.typed);
    const std::string& device = target.device;
    if (device.empty()) return target;
    // A switch is probed only at its FastEthernet1 management address. Any other device is probed
    // at each of its route-view interface addresses that is_address accepts.
    if (view.device_kind(device) == state::kind_number(state::DeviceKind::Switch)) {
        const auto address = view.setting("FastEthernet1_ip_address", device);
        if (address && is_address(*address)) target.addresses.push_back(*address);
        return target;
    }
    for (const auto* row : view.route.of_device(device))
        if (is_address(row->iface->ip)) target.addresses.push_back(row->iface->ip);
    return target;
}

std::string get_device_by_hostname(const NetworkView& view, std::string_view name) {
    const SettingsRow* row = view.settings("hostname");
    if (!row) return {};
    // Null cells are skipped and the match is exact, so the first device in device_positions order
    // carrying that name wins.
    for (std::size_t i : view.device_positions())
        if (!row->null[i] && row->values[i] == name) return view.settings_columns[i];
    return {};
}

std::optional<std::string> answering_address(const Forwarding& forwarding, const ConsoleAt& console,
                                             const ProbeTarget& target) {
    if (auto answer = first_answer(forwarding, console, target)) return std::move(answer->address);
    return std::nullopt;
}

std::optional<Trace> trace(const Forwarding& forwarding, const ConsoleAt& console,
                           const ProbeTarget& target) {
    std::optional<Trace> first;
    // The first address that reached wins. Otherwise the first one tried is returned, so its
    // answering hops show where the probe got lost.
    for (const auto& address : target.addresses) {
        Trace tried{address,
                    answering_hops(forwarding.trace(console.device, address, 2 * kTraceHopLimit))};
        if (tried.forwarded.reached) return tried;
        if (!first) first = std::move(tried);
    }
    return first;
}

std::optional<TelnetSession> telnet_target(const NetworkView& view, const Forwarding& forwarding,
                                           const ConsoleAt& console, const ProbeTarget& target) {
    const auto answer = first_answer(forwarding, console, target);
    if (!answer) return std::nullopt;
    // A typed address lands on the device the forwarding reports reaching. A host name lands on
    // the device it named.
    const std::string& device = target.by_address ? answer->forwarded.device : target.device;
    if (device.empty()) return std::nullopt;

    TelnetSession landed;
    landed.device = device;
    const auto host = view.setting("hostname", device);
    // A missing or empty hostname setting falls back to the typed text, and an empty password to
    // the nill marker.
    landed.host_name = host && !host->empty() ? *host : target.typed;
    const auto password = view.setting("linevty_pass", device);
    landed.vty_password =
        password && !password->empty() ? *password : std::string(state::marker::kNill);
    landed.device_kind = console.kind;
    // The console's kind stays when the device's kind number is missing or unknown.
    if (const auto number = view.device_kind(device))
        if (const auto kind = state::device_kind(*number)) landed.device_kind = *kind;
    return landed;
}

}  // namespace vexlab::reachability
