/*
 * Converts a router's static routes between its settings keys and a list of ConfiguredRoute
 * values. Reading passes the raw key values to configured_routes, which keeps only routes whose
 * three addresses parse, and then to sort_routes. Writing puts routes[0] into the single-route
 * keys and the rest, each formatted by route_line, into more_routes_value. A distance travels as
 * the nill marker for the default 1 and as digits otherwise, checked by route_distance.
 */
#include "state/static_routes.h"

#include <algorithm>
#include <tuple>

#include "platform/dotted_address.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/vocabulary.h"

namespace vexlab::state {

namespace {

// The blank-separated words of a line, runs of blanks counting as one.
std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    // Trimming CR as well as blanks and tabs matters because the further routes' value is joined
    // with CR LF but split on LF alone.
    for (std::string& word : text::split(text::trim(line, " \r\t"), " "))
        if (!word.empty()) words.push_back(std::move(word));
    return words;
}

void add_if_complete(std::vector<ConfiguredRoute>& routes, std::string_view network,
                     std::string_view mask, std::string_view next_hop, int distance) {
    using platform::parse_ipv4;
    // Markers such as "unassigned" or "nill" do not parse as addresses, so an unset or removed
    // route adds nothing to the list.
    if (parse_ipv4(network) && parse_ipv4(mask) && parse_ipv4(next_hop))
        routes.push_back(
            {std::string(network), std::string(mask), std::string(next_hop), distance});
}

}  // namespace

std::string route_line(const ConfiguredRoute& route) {
    std::string line = route.network + " " + route.mask + " " + route.next_hop;
    if (route.distance != kStaticDistance) line += " " + std::to_string(route.distance);
    return line;
}

std::optional<int> route_distance(std::string_view text) {
    // More than three characters cannot be 1 to 255 and is refused before summing, so the sum
    // cannot overflow; "007" passes as 7.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Zero and 256 to 999 get through the digit loop and are refused here.
    if (value < 1 || value > 255) return std::nullopt;
    return value;
}

std::string distance_value(int distance) {
    return distance == kStaticDistance ? std::string(marker::kNill) : std::to_string(distance);
}

bool is_distance_value(std::string_view value) {
    return value.empty() || value == marker::kNill || route_distance(value).has_value();
}

std::vector<ConfiguredRoute> configured_routes(std::string_view network, std::string_view mask,
                                               std::string_view next_hop, std::string_view more,
                                               std::string_view distance) {
    std::vector<ConfiguredRoute> routes;
    // An empty, "nill" or invalid distance key falls back to 1, but the first route itself still
    // counts.
    add_if_complete(routes, network, mask, next_hop,
                    route_distance(distance).value_or(kStaticDistance));
    for (const std::string& line : text::split(more, "\n")) {
        const std::vector<std::string> words = words_of(line);
        // A line of three words takes distance 1. Any other word count is ignored.
        if (words.size() == 3)
            add_if_complete(routes, words[0], words[1], words[2], kStaticDistance);
        if (words.size() == 4)
            if (const auto typed = route_distance(words[3]))
                add_if_complete(routes, words[0], words[1], words[2], *typed);
    }
    return routes;
}

std::string more_routes_value(const std::vector<ConfiguredRoute>& routes) {
    // With zero or one route this key holds nothing, since routes[0] goes to the single-route
    // keys.
    if (routes.size() < 2) return std::string(marker::kNill);
    std::string value;
    for (std::size_t i = 1; i < routes.size(); ++i) {
        if (i > 1) value += "\r\n";
        value += route_line(routes[i]);
    }
    return value;
}

void sort_routes(std::vector<ConfiguredRoute>& routes) {
    using platform::parse_ipv4;
    const auto key = [](const ConfiguredRoute& route) {
        const std::uint32_t network = parse_ipv4(route.network).value_or(0);
        const std::uint32_t mask = parse_ipv4(route.mask).value_or(0);
        return std::tuple{network & mask, mask, parse_ipv4(route.next_hop).value_or(0), network};
    };
    // Stable, so routes with equal keys keep the order they were held in.
    std::stable_sort(
        routes.begin(), routes.end(),
        [&](const ConfiguredRoute& a, const ConfiguredRoute& b) { return key(a) < key(b); });
}

std::vector<ConfiguredRoute> read_static_routes(const DeviceSettings& settings) {
    // A missing key reads as empty, which yields no route, or distance 1 for the distance key.
    const auto read = [&](std::string_view key) { return settings.read(key).value_or(""); };
    std::vector<ConfiguredRoute> routes =
        configured_routes(read(kRouteNetworkKey), read(kRouteMaskKey), read(kRouteNextHopKey),
                          read(kMoreRoutesKey), read(kRouteDistanceKey));
    sort_routes(routes);
    return routes;
}

void write_static_routes(const DeviceSettings& settings,
                         const std::vector<ConfiguredRoute>& routes) {
    const std::string none(kRemovedRoute);
    // For an empty list the distance is the member default 1, so the distance key gets the nill
    // marker.
    const ConfiguredRoute first = routes.empty() ? ConfiguredRoute{none, none, none} : routes[0];
    settings.write(kRouteNetworkKey, first.network);
    settings.write(kRouteMaskKey, first.mask);
    settings.write(kRouteNextHopKey, first.next_hop);
    settings.write(kRouteDistanceKey, distance_value(first.distance));
    settings.write(kMoreRoutesKey, more_routes_value(routes));
}

}  // namespace vexlab::state
