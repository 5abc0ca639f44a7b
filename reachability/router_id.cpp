/*
 * Picks a router's OSPF id from its interfaces: first among the loopbacks that are up, and only
 * when none qualifies among the other interfaces, the highest address by number. router_id builds
 * one candidate per interface row of the device, judging each interface's state, and passes them
 * to choose_router_id.
 */
#include "reachability/router_id.h"

#include <cstdint>
#include <optional>

#include "reachability/interface_kind.h"
#include "reachability/ipv4.h"

namespace vexlab::reachability {

namespace {

bool is_loopback(std::string_view interface) {
    return interface_kind(interface) == InterfaceKind::Loopback;
}

}  // namespace

std::string choose_router_id(const std::vector<IdCandidate>& candidates) {
    for (const bool loopbacks : {true, false}) {
        std::optional<std::uint32_t> best;
        std::string id;
        for (const auto& candidate : candidates) {
            if (!candidate.up || is_loopback(candidate.interface) != loopbacks) continue;
            const auto address = parse_ipv4(candidate.ip);
            // An address that does not parse, or is zero, never becomes the id.
            if (!address || *address == 0) continue;
            // The strict comparison keeps the first of two equal addresses.
            if (!best || *address > *best) {
                best = address;
                id = candidate.ip;
            }
        }
        if (best) return id;
    }
    return {};
}

std::string router_id(const NetworkView& view, std::string_view device) {
    std::vector<IdCandidate> candidates;
    for (const JoinedView::Row* row : view.route.of_device(device)) {
        const InterfaceRow& iface = *row->iface;
        const auto state = view.states.of(device, iface.int_name);
        // With a recorded state, a loopback counts as up when not shut and any other interface
        // when its line protocol is up; without one, the row's own status is used.
        const bool up = state ? (is_loopback(iface.int_name) ? !state->shut : state->protocol_up)
                              : iface.int_status;
        candidates.push_back({iface.int_name, iface.ip, up});
    }
    return choose_router_id(candidates);
}

}  // namespace vexlab::reachability
