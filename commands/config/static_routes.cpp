/*
 * Handles "ip route" and "no ip route" by reading the router's whole list of static routes from
 * its settings, changing it in memory and writing it back. Routes are matched on their
 * destination, compared as the network number under the same mask, and on their next hop, compared
 * as parsed addresses, so different spellings of one address match. Adding also refuses a next hop
 * that is one of the router's own interface addresses.
 */
#include "commands/config/static_routes.h"

#include <algorithm>

#include "commands/config/address_rules.h"
#include "platform/db_session.h"
#include "reachability/ipv4.h"
#include "state/device_settings.h"
#include "state/static_routes.h"
#include "state/table_set.h"

namespace vexlab::commands {

namespace {

using state::CommandOutcome;
using state::ConfiguredRoute;

constexpr const char* kNoMatchingRoute = "%No matching route to delete";
constexpr const char* kOwnNextHop = "%Invalid next hop address (it's this router)";

// Both texts must parse to the same address parts; a text that does not parse matches nothing, not
// even itself.
bool same_address(std::string_view a, std::string_view b) {
    const auto x = address_parts(a);
    return x && x == address_parts(b);
}

// The route goes to the network and mask given: the same network number
// under the same mask, however its address was written.
bool same_destination(const ConfiguredRoute& route, std::string_view network,
                      std::string_view mask) {
    // The masks must match as addresses first, so one network under two masks is two destinations.
    if (!same_address(route.mask, mask)) return false;
    const auto own = reachability::network_text(route.network, route.mask);
    // A route whose own network and mask give no network text never matches.
    return own && own == reachability::network_text(network, mask);
}

// Whether the address is one of the router's own interface addresses.
bool own_address(const DeviceScope& scope, std::string_view address) {
    // A router with no device number has no interface rows to compare, so no next hop counts as
    // its own.
    const auto number = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!number) return false;
    for (db::Recordset rows = scope.session.open_recordset(
             "SELECT ip FROM " + db::quote_identifier(scope.tables.route_ip_table) +
                 " WHERE ref = ? ORDER BY rowid",
             {*number});
         !rows.eof(); rows.move_next())
        if (same_address(rows.text(0), address)) return true;
    return false;
}

}  // namespace

CommandOutcome add_static_route(const DeviceScope& scope, const state::CommandLine& line) {
    const std::string& network = line.argument(0);
    const std::string& mask = line.argument(1);
    const std::string& next_hop = line.argument(2);
    // The distance's check keeps no argument value: it is the typed word
    // after the next hop.
    const int distance = state::route_distance(line.typed(5)).value_or(state::kStaticDistance);
    // Checked before the settings are read, so a refused line leaves the routes as they were.
    if (own_address(scope, next_hop)) return CommandOutcome::say(kOwnNextHop);
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    std::vector<ConfiguredRoute> routes = state::read_static_routes(settings);
    // The distance is not part of the key: retyping a route with a new distance replaces it
    // instead of adding a second one.
    const auto same = std::find_if(routes.begin(), routes.end(), [&](const ConfiguredRoute& r) {
        return same_destination(r, network, mask) && same_address(r.next_hop, next_hop);
    });
    if (same == routes.end())
        routes.push_back({network, mask, next_hop, distance});
    else
        *same = {network, mask, next_hop, distance};
    // Kept in the one order the router lists them, whatever the typing.
    state::sort_routes(routes);
    state::write_static_routes(settings, routes);
    return CommandOutcome::done();
}

CommandOutcome remove_static_route(const DeviceScope& scope, const state::CommandLine& line) {
    const std::string& network = line.argument(0);
    const std::string& mask = line.argument(1);
    const std::string& next_hop = line.argument(2);
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    std::vector<ConfiguredRoute> routes = state::read_static_routes(settings);
    const auto removed =
        std::remove_if(routes.begin(), routes.end(), [&](const ConfiguredRoute& r) {
            // With no next hop typed, every route to the destination is removed, whatever it goes
            // through.
            return same_destination(r, network, mask) &&
                   (next_hop.empty() || same_address(r.next_hop, next_hop));
        });
    // Nothing matched, so the settings are not written.
    if (removed == routes.end()) return CommandOutcome::say(kNoMatchingRoute);
    routes.erase(removed, routes.end());
    state::write_static_routes(settings, routes);
    return CommandOutcome::done();
}

}  // namespace vexlab::commands
