#pragma once
// A router's static routes, kept with its settings.  The first route lies in
// the keys ip_route_network, ip_route_mask and ip_route_nexthop, where a
// router has always kept its one route, so that a network saved with one
// route a router loads as it was; its distance, when it is not 1, in the key
// ip_route_distance beside them ("nill" otherwise).  Every further route is
// one line of the key ip_route_more, "<network> <mask> <next hop>" followed
// by " <distance>" when the distance is not 1, in the order the routes were
// configured.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexlab::state {

class DeviceSettings;

inline constexpr std::string_view kRouteNetworkKey = "ip_route_network";
inline constexpr std::string_view kRouteMaskKey = "ip_route_mask";
inline constexpr std::string_view kRouteNextHopKey = "ip_route_nexthop";
inline constexpr std::string_view kRouteDistanceKey = "ip_route_distance";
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

// The distance a route is kept with when none is typed.
inline constexpr int kStaticDistance = 1;

// An administrative distance as typed or kept: a whole number 1 to 255,
// digits only.
std::optional<int> route_distance(std::string_view text);

// The value of the first route's distance key: "nill" for the distance a
// route has when none is typed (so that a file of an earlier version, which
// has no such key, reads the same), otherwise the number.
std::string distance_value(int distance);

// Whether a value of the first route's distance key is one the key can hold:
// empty or "nill" (the route's own distance), or a distance.
bool is_distance_value(std::string_view value);

// The routes in the one order a router lists them, whatever order they were
// configured in: by network number, then mask, then next hop (each read
// as the number of its address); routes that differ in none of them keep
// the order they are held in.
void sort_routes(std::vector<ConfiguredRoute>& routes);

// The routes the settings hold, in order: the first route's keys, then each
// line of the further routes.  A route only counts when its three addresses
// are dotted addresses and its distance (the first route's key, a line's
// fourth word) is absent or one, so the markers of an unset or removed route
// ("nill", "unassigned", "UA") give none.  A first route's distance value
// that is no distance leaves it at 1.
std::vector<ConfiguredRoute> configured_routes(std::string_view network, std::string_view mask,
                                               std::string_view next_hop, std::string_view more,
                                               std::string_view distance = {});

// The further routes' value of a list: its routes after the first, one line
// each, lines joined by CR LF; "nill" when there are none.
std::string more_routes_value(const std::vector<ConfiguredRoute>& routes);

// A route as its line under the further routes' key: its three addresses
// and, when it is not 1, its distance, one blank between each.
std::string route_line(const ConfiguredRoute& route);

// The device's routes, read from its settings, in the order sort_routes
// gives them: "show running-config" lists them so, and they are kept so
// again whenever one is added or removed.
std::vector<ConfiguredRoute> read_static_routes(const DeviceSettings& settings);

// Keeps `routes` as the device's routes: the first in its keys (the three
// addresses each "unassigned" when the list is empty, the distance "nill"),
// the rest in the further routes' key.
void write_static_routes(const DeviceSettings& settings,
                         const std::vector<ConfiguredRoute>& routes);

}  // namespace vexlab::state
