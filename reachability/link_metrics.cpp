#include "reachability/link_metrics.h"

#include <algorithm>

#include "platform/text.h"

namespace vexlab::reachability {

namespace {

// A configured bandwidth in kbit/s; nothing (0) for a cell that holds none.
std::int64_t configured_bandwidth(const std::string& bandwidth) {
    bool digits = !bandwidth.empty();
    for (char c : bandwidth)
        if (c < '0' || c > '9') digits = false;
    if (!digits || bandwidth.size() >= 9) return 0;
    return std::stol(bandwidth);
}

}  // namespace

OspfLinkKind ospf_link_kind(const std::string& name, const std::string& encapsulation,
                            const std::string& bandwidth) {
    const std::string lower = text::lower(name);
    OspfLinkKind kind{"POINT_TO_POINT", 64};
    if (lower.find("loopback") != std::string::npos) return {"LOOPBACK", 1};
    if (lower.find("fastethernet") != std::string::npos)
        kind = {"BROADCAST", 1};
    else if (lower.find("ethernet") != std::string::npos)
        kind = {"BROADCAST", 10};
    else if (lower.find("isdnbri") != std::string::npos)
        kind = {"POINT_TO_POINT", 1562};
    else if (text::iequals(encapsulation, "framerelay"))
        kind = {"NON_BROADCAST", 64};
    if (const std::int64_t configured = configured_bandwidth(bandwidth); configured > 0)
        kind.cost = std::max(1, static_cast<int>(100000 / configured));
    return kind;
}

EigrpLink eigrp_link(const std::string& name, const std::string& bandwidth) {
    const std::string lower = text::lower(name);
    EigrpLink link{1544, 2000};
    if (lower.find("loopback") != std::string::npos)
        link = {8000000, 500};
    else if (lower.find("fastethernet") != std::string::npos)
        link = {100000, 10};
    else if (lower.find("ethernet") != std::string::npos)
        link = {10000, 100};
    else if (lower.find("isdnbri") != std::string::npos)
        link = {64, 2000};
    if (const std::int64_t configured = configured_bandwidth(bandwidth); configured > 0)
        link.bandwidth = configured;
    return link;
}

std::int64_t eigrp_metric(std::int64_t lowest_bandwidth, std::int64_t summed_delay) {
    if (lowest_bandwidth <= 0) return 0;
    return 256 * (10000000 / lowest_bandwidth + summed_delay);
}

}  // namespace vexlab::reachability
