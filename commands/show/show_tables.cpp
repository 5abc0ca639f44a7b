/*
 * Reads the device state that show builders need and formats their text. SettingsColumn reads the
 * settings table once, keyed by lower-case Config_Variable and limited to the device's column. The
 * interface functions bind the device (and interface) names as parameters of one shared
 * int_device/int_det join. The text helpers pad columns and append read-back lines to an output.
 */
#include "commands/show/show_tables.h"

#include "platform/line_file.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

SettingsColumn::SettingsColumn(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                               std::string_view device) {
    // The device's column is matched without regard to case; the first match wins, and with none
    // `column_` stays empty.
    for (const auto& name : state::device_columns(session, tables))
        if (text::iequals(name, device)) {
            column_ = name;
            break;
        }
    // With no column the query still selects NULL, so `has_key` keeps working while `cell` gives
    // nothing.
    const std::string value_column = column_ ? db::quote_identifier(*column_) : "NULL";
    db::Recordset rows = session.open_recordset(
        "SELECT Config_Variable, " + value_column + " FROM " +
        db::quote_identifier(tables.routervariables_table) + " ORDER BY rowid");
    for (; !rows.eof(); rows.move_next())
        cells_.try_emplace(text::lower(rows.text(0)), rows.field(1));
}

bool SettingsColumn::has_key(std::string_view key) const {
    return cells_.count(text::lower(key)) > 0;
}

std::optional<db::Value> SettingsColumn::cell(std::string_view key) const {
    // A key that has a row still gives nothing when the device has no column.
    if (!column_) return std::nullopt;
    auto it = cells_.find(text::lower(key));
    if (it == cells_.end()) return std::nullopt;
    return it->second;
}

std::string SettingsColumn::text(std::string_view key) const {
    auto value = cell(key);
    return value ? value->to_text() : std::string();
}

namespace {

// Both tables have fixed names; the default and a loaded network share them.
std::string interface_join() {
    return "SELECT * FROM " + db::quote_identifier("int_device") + " AS d INNER JOIN " +
           db::quote_identifier("int_det") + " AS i ON d.\"index\" = i.ref WHERE d.dev_name = ?";
}

}  // namespace

db::Recordset interface_rows(db::DatabaseSession& session, std::string_view device) {
    return session.open_recordset(interface_join() + " ORDER BY i.rowid", {std::string(device)});
}

db::Recordset interface_row(db::DatabaseSession& session, std::string_view device,
                            std::string_view interface) {
    // LIMIT 1 keeps only the first matching interface row in table order.
    return session.open_recordset(interface_join() + " AND i.int_name = ? ORDER BY i.rowid LIMIT 1",
                                  {std::string(device), std::string(interface)});
}

std::vector<std::string> text_lines(std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string_view line : platform::split_lines(text)) lines.emplace_back(line);
    return lines;
}

std::string padded(std::string_view value, std::size_t width) {
    std::string column(value);
    // For example, padded("ab", 5) gives "ab" plus three blanks, and padded("abcdef", 5) gives
    // "abcdef" plus one blank.
    column.append(value.size() >= width ? 1 : width - value.size(), ' ');
    return column;
}

std::string right_aligned(std::string_view value, std::size_t width) {
    return value.size() >= width ? std::string(value)
                                 : std::string(width - value.size(), ' ') + std::string(value);
}

void read_back(std::string& output, std::string_view written) {
    // Line ends of any style become CR LF, and empty lines are dropped.
    for (const auto& line : text_lines(written))
        if (!line.empty()) output += line + "\r\n";
}

}  // namespace vexlab::commands::show
