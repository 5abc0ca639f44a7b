#include "commands/config/dialer_maps.h"

#include <algorithm>
#include <optional>

#include "platform/db_session.h"
#include "platform/dotted_address.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/vocabulary.h"

namespace vexlab::commands {

namespace {

using state::CommandOutcome;
using state::DialerMap;

constexpr const char* kNoMatchingMap = "%No matching dialer map to delete";

bool same_address(std::string_view a, std::string_view b) {
    const auto x = platform::parse_ipv4(a);
    return x && x == platform::parse_ipv4(b);
}

// The interface row's first map, or nothing where its next hop is no
// address ("Not Set").
std::optional<DialerMap> first_map(const DeviceScope& scope, const std::string& interface) {
    db::Recordset row = scope.session.open_recordset(
        "SELECT i.dailer_dest_ip, i.dialer_map_name, i.d_string FROM " +
            db::quote_identifier("int_device") + " AS d INNER JOIN " +
            db::quote_identifier("int_det") +
            " AS i ON d.\"index\" = i.ref WHERE d.dev_name = ? AND i.int_name = ? "
            "ORDER BY i.rowid LIMIT 1",
        {scope.device, interface});
    if (row.eof() || !platform::parse_ipv4(row.text(0))) return std::nullopt;
    const std::string name = row.text(1);
    return DialerMap{interface, row.text(0),
                     text::iequals(name, state::marker::kNotSet) ? std::string() : name,
                     row.text(2)};
}

// Writes the interface's first map into its row ("Not Set" for a name the
// map leaves out); with none, the row keeps no map (its number to dial
// stays, as "dialer string" may have given it).
void write_first_map(const DeviceScope& scope, const std::string& interface, const DialerMap* map) {
    const std::string not_set(state::marker::kNotSet);
    std::string columns = "dailer_dest_ip = ?, dialer_map_name = ?";
    std::vector<db::Value> params{map ? map->next_hop : not_set,
                                  map && !map->name.empty() ? map->name : not_set};
    if (map) {
        columns += ", d_string = ?";
        params.emplace_back(map->dial_string);
    }
    params.emplace_back(interface);
    params.emplace_back(scope.device);
    scope.session.execute("UPDATE " + db::quote_identifier("int_det") + " SET " + columns +
                              " WHERE int_name = ? AND ref IN (SELECT \"index\" FROM " +
                              db::quote_identifier("int_device") + " WHERE dev_name = ?)",
                          params);
}

// Keeps `maps` as the interface's maps, by next hop whatever order they
// were typed in: the first in its row, the rest in the router's setting
// after the further maps of its other interfaces.
void keep_maps(const DeviceScope& scope, const std::string& interface,
               std::vector<DialerMap> maps) {
    std::stable_sort(maps.begin(), maps.end(), [](const DialerMap& a, const DialerMap& b) {
        return platform::parse_ipv4(a.next_hop).value_or(0) <
               platform::parse_ipv4(b.next_hop).value_or(0);
    });
    write_first_map(scope, interface, maps.empty() ? nullptr : &maps.front());
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    std::vector<DialerMap> further = state::further_dialer_maps(
        settings.read(state::kMoreDialerMapsKey).value_or(std::string()));
    std::erase_if(further,
                  [&](const DialerMap& map) { return text::iequals(map.interface, interface); });
    for (std::size_t i = 1; i < maps.size(); ++i) further.push_back(maps[i]);
    settings.write(state::kMoreDialerMapsKey, state::further_dialer_maps_value(further));
}

// The map a line names: "dialer map ip A [name N] [broadcast] NUMBER", the
// words from `from` on ("no" before them).
DialerMap typed_map(const std::string& interface, const state::CommandLine& line,
                    std::size_t from) {
    DialerMap map{interface, line.typed(from + 3), {}, {}};
    if (line.word(from + 4) == "name") map.name = line.typed(from + 5);
    const std::size_t words = line.typed_words.size();
    map.dial_string = words ? line.typed(words - 1) : std::string();
    return map;
}

}  // namespace

std::vector<DialerMap> interface_dialer_maps(const DeviceScope& scope,
                                             const std::string& interface) {
    std::vector<DialerMap> maps;
    if (auto first = first_map(scope, interface)) maps.push_back(std::move(*first));
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    for (auto& map : state::further_dialer_maps(
             settings.read(state::kMoreDialerMapsKey).value_or(std::string())))
        if (text::iequals(map.interface, interface)) maps.push_back(std::move(map));
    return maps;
}

CommandOutcome config_dialer_map(const DeviceScope& scope, const std::string& interface,
                                 const state::CommandLine& line) {
    const DialerMap typed = typed_map(interface, line, 0);
    if (!platform::parse_ipv4(typed.next_hop)) return CommandOutcome::refuse();
    std::vector<DialerMap> maps = interface_dialer_maps(scope, interface);
    const auto same = std::find_if(maps.begin(), maps.end(), [&](const DialerMap& map) {
        return same_address(map.next_hop, typed.next_hop);
    });
    if (same == maps.end())
        maps.push_back(typed);
    else
        *same = typed;
    keep_maps(scope, interface, maps);
    return CommandOutcome::done();
}

CommandOutcome remove_dialer_map(const DeviceScope& scope, const std::string& interface,
                                 const state::CommandLine& line) {
    const DialerMap typed = typed_map(interface, line, 1);
    std::vector<DialerMap> maps = interface_dialer_maps(scope, interface);
    const auto removed = std::remove_if(maps.begin(), maps.end(), [&](const DialerMap& map) {
        return same_address(map.next_hop, typed.next_hop);
    });
    if (removed == maps.end()) return CommandOutcome::say(kNoMatchingMap);
    maps.erase(removed, maps.end());
    keep_maps(scope, interface, maps);
    return CommandOutcome::done();
}

}  // namespace vexlab::commands
