#pragma once
// What the routing protocols weigh an interface by: its OSPF network type
// and cost, and the bandwidth and delay EIGRP adds up.  Each follows from
// the interface's kind (its name), its encapsulation and the bandwidth
// configured on it; the OSPF listings and the routing table read the same
// figures.

#include <cstdint>
#include <string>

namespace vexlab::reachability {

struct OspfLinkKind {
    const char* network_type;
    int cost;
};

// The network type and default cost of an interface: Ethernet is a
// broadcast network, a serial line point-to-point unless it carries Frame
// Relay, a BRI point-to-point; the cost is 10^8 over the bandwidth (a
// loopback's too, 1 at its own bandwidth).
OspfLinkKind ospf_link_kind(const std::string& name, const std::string& encapsulation,
                            const std::string& bandwidth);

// The bandwidth (kbit/s) and delay (tens of microseconds) of an interface:
// the configured bandwidth where there is one, the kind's otherwise.
struct EigrpLink {
    std::int64_t bandwidth = 0;
    std::int64_t delay = 0;
};
EigrpLink eigrp_link(const std::string& name, const std::string& bandwidth);

// The EIGRP composite metric of a path: 256 times the sum of 10^7 over its
// lowest bandwidth and its summed delay.
std::int64_t eigrp_metric(std::int64_t lowest_bandwidth, std::int64_t summed_delay);
// Its parts: 10^7 over a bandwidth (0 for none), which only falls as the
// bandwidth rises, so the term of the lower of two bandwidths is the higher
// of their terms; and the metric from the term of the lowest bandwidth and
// the summed delay (the metric of a path with no bandwidth is 0).
// What a way pays per tens of microseconds of delay.
constexpr std::int64_t kEigrpDelayWeight = 256;
inline std::int64_t eigrp_bandwidth_term(std::int64_t bandwidth) {
    return bandwidth > 0 ? 10000000 / bandwidth : 0;
}
inline std::int64_t eigrp_metric_of_term(std::int64_t lowest_bandwidth, std::int64_t term,
                                         std::int64_t summed_delay) {
    if (lowest_bandwidth <= 0) return 0;
    return kEigrpDelayWeight * (term + summed_delay);
}

}  // namespace vexlab::reachability
