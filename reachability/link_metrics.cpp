/*
 * Derives the OSPF network type and cost and the EIGRP bandwidth and delay of an interface from
 * its name-derived kind. A configured bandwidth that parses overrides the kind's OSPF cost and
 * EIGRP bandwidth, but never the EIGRP delay.
 */
#include "reachability/link_metrics.h"

#include <algorithm>

#include "platform/text.h"
#include "reachability/interface_kind.h"

namespace vexlab::reachability {

namespace {

// A configured bandwidth in kbit/s; nothing (0) for a cell that holds none.
std::int64_t configured_bandwidth(const std::string& bandwidth) {
    bool digits = !bandwidth.empty();
    for (char c : bandwidth)
        if (c < '0' || c > '9') digits = false;
    // Only plain digits count, at most eight of them, so std::stol cannot overflow: "1544" gives
    // 1544, while "1e5", "-5" or "123456789" give 0.
    if (!digits || bandwidth.size() >= 9) return 0;
    return std::stol(bandwidth);
}

}  // namespace

OspfLinkKind ospf_link_kind(const std::string& name, const std::string& encapsulation,
                            const std::string& bandwidth) {
    OspfLinkKind kind{"POINT_TO_POINT", 64};
    switch (interface_kind(name)) {
        case InterfaceKind::Loopback:
            kind = {"LOOPBACK", 1};
            break;
        case InterfaceKind::FastEthernet:
            kind = {"BROADCAST", 1};
            break;
        case InterfaceKind::Ethernet:
            kind = {"BROADCAST", 10};
            break;
        case InterfaceKind::Bri:
            kind = {"POINT_TO_POINT", 1562};
            break;
        default:
            if (text::iequals(encapsulation, "framerelay")) kind = {"NON_BROADCAST", 64};
    }
    // The cost is 100000 kbit/s (10^8 bit/s) over the configured bandwidth, at least 1: 1544 gives
    // 64, and 200000 gives 0 and so 1.
    if (const std::int64_t configured = configured_bandwidth(bandwidth); configured > 0)
        kind.cost = std::max(1, static_cast<int>(100000 / configured));
    return kind;
}

EigrpLink eigrp_link(const std::string& name, const std::string& bandwidth) {
    EigrpLink link{1544, 2000};
    switch (interface_kind(name)) {
        case InterfaceKind::Loopback:
            link = {8000000, 500};
            break;
        case InterfaceKind::FastEthernet:
            link = {100000, 10};
            break;
        case InterfaceKind::Ethernet:
            link = {10000, 100};
            break;
        case InterfaceKind::Bri:
            link = {64, 2000};
            break;
        default:
            break;
    }
    // Only the bandwidth is replaced: a serial line configured at 64 keeps the default delay of
    // 2000.
    if (const std::int64_t configured = configured_bandwidth(bandwidth); configured > 0)
        link.bandwidth = configured;
    return link;
}

std::int64_t eigrp_metric(std::int64_t lowest_bandwidth, std::int64_t summed_delay) {
    // For an Ethernet link alone, 10^7/10000 = 1000, plus a delay of 100, times 256 gives 281600.
    return eigrp_metric_of_term(lowest_bandwidth, eigrp_bandwidth_term(lowest_bandwidth),
                                summed_delay);
}

}  // namespace vexlab::reachability
