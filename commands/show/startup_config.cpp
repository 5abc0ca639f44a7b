/*
 * Turns the running-config block of the show template into a device's saved configuration and
 * stores it, erases that saved copy, and finds which device a telnet session number belongs to.
 * save_running_config reads the template afresh and lets model_block_key pick a model's own block
 * over the kind's. It then has startup_config_text fill the block's "$" lines from the device's
 * settings column and writes the result under kStartupConfigKey. resume_telnet_session reads the
 * routervariables table, whose columns name devices, in two passes over the same rows.
 */
#include "commands/show/startup_config.h"

#include "commands/show/running_config.h"
#include "commands/show/show_context.h"
#include "commands/show/show_tables.h"
#include "commands/show/show_template.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/devices.h"
#include "state/static_routes.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

// A router or a switch uses its kind's block; any other kind is keyed by its model, so model
// "1912" of another kind gives "show 1912 running-config".
std::string running_config_key(state::DeviceKind kind, const std::string& device_model) {
    const std::string word = kind == state::DeviceKind::Router   ? "Router"
                             : kind == state::DeviceKind::Switch ? "Switch"
                                                                 : device_model;
    return "show " + word + " running-config";
}

namespace {

// The further static routes a router keeps (state/static_routes.h), each
// listed as the first route is; empty when none of the lines is a route.
std::string further_route_lines(const std::string& value) {
    std::string lines;
    for (const auto& route : state::configured_routes({}, {}, {}, value)) {
        if (!lines.empty()) lines += kCrLf;
        lines += static_route_lines(route);
    }
    return lines;
}

}  // namespace

std::optional<std::string> startup_config_text(db::DatabaseSession& session,
                                               const state::NetworkTableSet& tables,
                                               const std::string& device,
                                               const std::vector<std::string>& template_lines,
                                               const std::string& key) {
    // The key line must match exactly, case included; without it there is nothing to save and the
    // caller writes nothing.
    std::size_t next = 0;
    while (next < template_lines.size() && template_lines[next] != key) ++next;
    if (next == template_lines.size()) return std::nullopt;
    ++next;

    const SettingsColumn settings(session, tables, device);
    // The first static route's keys show a route only while they hold one:
    // after the last route is removed they say so, and list nothing.
    const bool first_route_held = [&] {
        const auto value = [&](std::string_view key) { return settings.text(key); };
        return !state::configured_routes(value(state::kRouteNetworkKey),
                                         value(state::kRouteMaskKey),
                                         value(state::kRouteNextHopKey), {})
                    .empty();
    }();
    // Covers all four first-route keys, distance included and compared without regard to case, so
    // a distance alone is not saved once the route is gone.
    const auto first_route_key = [](const std::string& key) {
        for (std::string_view each : {state::kRouteNetworkKey, state::kRouteMaskKey,
                                      state::kRouteNextHopKey, state::kRouteDistanceKey})
            if (text::iequals(key, each)) return true;
        return false;
    };
    // This first line is the same text for every device, whatever the block holds.
    std::string text = std::string("Current Configuration: 500 bytes") + kCrLf;
    // A key on the file's last line yields the first line alone.
    if (next == template_lines.size()) return text;
    // The block's first line is the heading a listing shows; a saved
    // configuration goes without it.
    std::string current = template_lines[next++];
    // The loop stops after copying the block's closing empty line, which gives the text its final
    // CR LF, or at the end of the file when the block has none. Example: heading, "hostname R1",
    // an unset "$banner", then "" gives the first line, an empty line, "hostname R1" and a closing
    // CR LF.
    while (!current.empty() && next < template_lines.size()) {
        current = template_lines[next++];
        std::string line = current;
        // A "$" line names a setting; a name the settings column has no cell for stays in the text
        // as written, "$" included.
        if (!current.empty() && current[0] == '$') {
            const std::string key = current.substr(1);
            if (auto cell = settings.cell(key)) {
                // An unset value leaves its line out; the lines after it
                // are still saved.
                const std::string value = cell->to_text();
                if (cell->is_null() || value.empty() || value == state::marker::kNill) continue;
                if (first_route_key(key) && !first_route_held) continue;
                line =
                    text::iequals(key, state::kMoreRoutesKey) ? further_route_lines(value) : value;
                if (line.empty()) continue;
            }
        }
        text += kCrLf + line;
    }
    return text;
}

void save_running_config(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                         const std::string& device, state::DeviceKind kind,
                         const std::string& device_model, const std::string& template_path) {
    const auto lines = read_template_file(template_path);
    const std::string key =
        model_block_key(lines, running_config_key(kind, device_model), session, device);
    const auto text = startup_config_text(session, tables, device, lines, key);
    // Without a block for the key the stored startup configuration stays as it was.
    if (!text) return;
    state::DeviceSettings(session, tables, device).write(kStartupConfigKey, *text);
}

void erase_startup_config(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                          const std::string& device, const std::string& key) {
    // The marker goes under the caller's key, which need not be kStartupConfigKey.
    state::DeviceSettings(session, tables, device).write(key, std::string(kNoStartupConfig));
}

std::optional<SessionDevice> resume_telnet_session(db::DatabaseSession& session,
                                                   const state::NetworkTableSet& tables,
                                                   const std::string& session_number) {
    // Each device is a column of the variables table; field 0 of a row is Config_Variable, so
    // device i is field i + 1.
    const std::vector<std::string> columns = state::device_columns(session, tables);
    std::string select = "SELECT Config_Variable";
    for (const auto& name : columns) select += ", " + db::quote_identifier(name);
    db::Recordset rows = session.open_recordset(
        select + " FROM " + db::quote_identifier(tables.routervariables_table) +
        " WHERE Config_Variable IN ('telnetsession_id', 'hostname') ORDER BY rowid");

    // The first pass takes the first match, by row order then device order, among both the
    // telnetsession_id and the hostname cells.
    std::optional<std::size_t> found;
    for (; !rows.eof() && !found; rows.move_next())
        for (std::size_t i = 0; i < columns.size() && !found; ++i)
            if (rows.text(static_cast<int>(i) + 1) == session_number) found = i;
    if (!found) return std::nullopt;

    std::optional<std::string> host;
    // The second pass rewinds and reads the same device's hostname; no hostname row means no
    // session.
    for (rows.move_first(); !rows.eof() && !host; rows.move_next())
        if (text::iequals(rows.text(0), "hostname")) host = rows.text(static_cast<int>(*found) + 1);
    if (!host) return std::nullopt;

    SessionDevice target;
    target.device = columns[*found];
    target.host_name = *host;
    // A device missing from the device table still resumes, with its kind and model left at their
    // defaults.
    if (auto record = state::find_device(session, target.device)) {
        target.device_kind = record->kind;
        target.device_model = record->model;
    }
    return target;
}

}  // namespace vexlab::commands::show
