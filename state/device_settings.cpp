/*
 * Reads and writes one device's settings in the store, where each key is a row and each device a
 * column. The constructor lists the working device columns once and picks the device's column from
 * that list. read, write and row then build SQL that names those columns and bind the key as a
 * parameter. Reads take only the first row by rowid when a key repeats. With no matching column,
 * read answers nothing and write false, while row still covers every working column.
 * template_default reads the config_template table instead.
 */
#include "state/device_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/db_session.h"
#include "platform/text.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::state {

using text::iequals;

namespace {

constexpr const char* kKeyColumn = "Config_Variable";

// The keys whose values may hold line breaks; a key of a port ends in the
// suffix ("FastEthernet0/3_description").
constexpr std::string_view kKeysOfLines[] = {"startup-config", "banner_motd", "ip_route_more",
                                             "ospf_area_stub", "dialer_map_more"};
constexpr std::string_view kDescriptionSuffix = "_description";

}  // namespace

bool setting_holds_lines(std::string_view key) {
    for (std::string_view each : kKeysOfLines)
        if (iequals(key, each)) return true;
    // A key ending in the suffix counts only when something comes before the suffix, so
    // "FastEthernet0/3_description" holds lines but "_description" alone does not; both
    // comparisons ignore case.
    return key.size() > kDescriptionSuffix.size() &&
           iequals(key.substr(key.size() - kDescriptionSuffix.size()), kDescriptionSuffix);
}

std::vector<std::string> device_columns(db::DatabaseSession& session,
                                        const state::NetworkTableSet& tables) {
    std::vector<std::string> all = session.column_names(tables.routervariables_table);
    std::vector<std::string> devices;
    // The default set pairs a pristine copy (odd positions) with the working
    // column after it; a loaded network has only working columns.
    const std::size_t step = tables.is_default() ? 2 : 1;
    for (std::size_t i = step; i < all.size(); i += step) devices.push_back(all[i]);
    return devices;
}

DeviceSettings::DeviceSettings(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                               std::string_view device)
    : session_(session),
      table_(tables.routervariables_table),
      columns_(device_columns(session, tables)) {
    // The first column whose name matches the device, ignoring case, wins; with no match column_
    // stays empty.
    for (const auto& name : columns_)
        if (iequals(name, device)) {
            column_ = name;
            break;
        }
}

std::optional<std::string> DeviceSettings::read(std::string_view key) const {
    if (!column_) return std::nullopt;
    db::Recordset set = session_.open_recordset(
        "SELECT " + db::quote_identifier(*column_) + " FROM " + db::quote_identifier(table_) +
            " WHERE Config_Variable = ? ORDER BY rowid LIMIT 1",
        {std::string(key)});
    // An empty cell is no value, like a missing row.
    if (set.eof() || set.field(0).is_null()) return std::nullopt;
    return set.text(0);
}

bool DeviceSettings::write(std::string_view key, const db::Value& value) const {
    if (!column_) return false;
    return write_column(key, *column_, value);
}

bool DeviceSettings::write_column(std::string_view key, std::string_view column,
                                  const db::Value& value) const {
    // The UPDATE touches every row with the key, not only the first row that read uses.
    session_.execute("UPDATE " + db::quote_identifier(table_) + " SET " +
                         db::quote_identifier(column) + " = ? WHERE Config_Variable = ?",
                     {value, std::string(key)});
    // True when the session reports any changed row, so a key with no row gives false.
    return session_.changes() > 0;
}

std::vector<DeviceSettings::Cell> DeviceSettings::row(std::string_view key) const {
    std::string select = "SELECT Config_Variable";
    for (const auto& name : columns_) select += ", " + db::quote_identifier(name);
    db::Recordset set =
        session_.open_recordset(select + " FROM " + db::quote_identifier(table_) +
                                    " WHERE Config_Variable = ? ORDER BY rowid LIMIT 1",
                                {std::string(key)});
    std::vector<Cell> cells;
    if (set.eof()) return cells;
    cells.push_back({kKeyColumn, set.text(0)});
    for (std::size_t i = 0; i < columns_.size(); ++i)
        cells.push_back({columns_[i], set.text(static_cast<int>(i) + 1)});
    return cells;
}

std::string DeviceSettings::template_default(std::string_view key) const {
    db::Value value =
        session_.scalar("SELECT default_value FROM " + db::quote_identifier("config_template") +
                            " WHERE Config_Variable = ? ORDER BY rowid "
                            "LIMIT 1",
                        {std::string(key)});
    // A null result gives the nill marker instead of an empty string.
    return value.is_null() ? std::string(marker::kNill) : value.to_text();
}

}  // namespace vexlab::state
