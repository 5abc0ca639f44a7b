#pragma once
// A router's static routes, kept with its settings.  The first route lies in
// the keys ip_route_network, ip_route_mask and ip_route_nexthop, where a
// router has always kept its one route, so that a network saved with one
// route a router loads as it was.  Every further route is one line of the
// key ip_route_more, "<network> <mask> <next hop>", in the order the routes
// were configured.

#include <string>
#include <string_view>
#include <vector>

namespace vexlab::state {

class DeviceSettings;

inline constexpr std::string_view kRouteNetworkKey = "ip_route_network";
inline constexpr std::string_view kRouteMaskKey = "ip_route_mask";
inline constexpr std::string_view kRouteNextHopKey = "ip_route_nexthop";
inline constexpr std::string_view kMoreRoutesKey = "ip_route_more";

// What the keys of a router with no route left hold after "no ip route".
inline constexpr std::string_view kRemovedRoute = "unassigned";

struct ConfiguredRoute {
    std::string network;
    std::string mask;
    std::string next_hop;
    int distance = 1;  // the administrative distance typed after the next hop
    bool operator==(const ConfiguredRoute&) const = default;
};

// Four dotted decimal parts, each 0 to 255.
bool is_dotted_address(std::string_view text);

// The routes the four settings hold, in order: the first route's three keys,
// then each line of the further routes.  A route only counts when its three
// parts are dotted addresses, so the markers of an unset or removed route
// ("nill", "unassigned", "UA") give none.
std::vector<ConfiguredRoute> configured_routes(std::string_view network, std::string_view mask,
                                               std::string_view next_hop, std::string_view more);

// The further routes' value of a list: its routes after the first, one line
// each, lines joined by CR LF; "nill" when there are none.
std::string more_routes_value(const std::vector<ConfiguredRoute>& routes);

// The device's routes, read from its settings.
std::vector<ConfiguredRoute> read_static_routes(const DeviceSettings& settings);

// Keeps `routes` as the device's routes: the first in its three keys (each
// "unassigned" when the list is empty), the rest in the further routes' key.
void write_static_routes(const DeviceSettings& settings,
                         const std::vector<ConfiguredRoute>& routes);

}  // namespace vexlab::state
