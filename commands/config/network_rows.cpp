/*
 * Shared lookups for the configuration actions: a device's number, the Frame Relay index of an
 * interface, the next free interface index, whether a route_ip row exists, and strict reading of
 * typed numbers. The queries take the first matching row by rowid, and a NULL result becomes
 * nothing.
 */
#include "commands/config/network_rows.h"

#include <algorithm>
#include <charconv>

#include "platform/db_session.h"
#include "state/table_set.h"

namespace vexlab::commands {

std::array<std::string, 3> routing_views(const state::NetworkTableSet& tables) {
    return {tables.route_ip_table, tables.ospf_ip_table, tables.eigrp_ip_table};
}

std::optional<std::int64_t> device_number(db::DatabaseSession& session, const std::string& table,
                                          const std::string& device) {
    // Rows whose dev_no is NULL are skipped, so the first row that carries a number decides.
    db::Value number =
        session.scalar("SELECT dev_no FROM " + db::quote_identifier(table) +
                           " WHERE dev_name = ? AND dev_no IS NOT NULL ORDER BY rowid LIMIT 1",
                       {device});
    if (number.is_null()) return std::nullopt;
    return number.to_int();
}

std::optional<std::int64_t> frame_relay_index(const DeviceScope& scope,
                                              const std::string& interface) {
    const auto& t = scope.tables;
    db::Value index = scope.session.scalar(
        "SELECT i.\"index\" FROM " + db::quote_identifier(t.frame_device_table) +
            " AS d INNER JOIN " + db::quote_identifier(t.frame_ip_table) +
            " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.int_name = ? AND "
            "i.\"index\" IS NOT NULL ORDER BY i.rowid LIMIT 1",
        {scope.device, interface});
    if (index.is_null()) return std::nullopt;
    return index.to_int();
}

// An empty table yields a NULL max and is skipped. With every table empty the result is 1; with
// maxima 7 and 12 it is 13.
std::int64_t next_interface_index(db::DatabaseSession& session,
                                  const state::NetworkTableSet& tables) {
    std::int64_t highest = 0;
    for (const auto& table : {tables.route_ip_table, tables.ospf_ip_table, tables.eigrp_ip_table,
                              std::string("int_det")}) {
        const db::Value top =
            session.scalar("SELECT max(\"index\") FROM " + db::quote_identifier(table));
        if (!top.is_null()) highest = std::max(highest, top.to_int());
    }
    return highest + 1;
}

bool has_view_row(const DeviceScope& scope, std::int64_t device_number,
                  const std::string& interface) {
    return !scope.session
                .scalar("SELECT 1 FROM " + db::quote_identifier(scope.tables.route_ip_table) +
                            " WHERE ref = ? AND int_name = ? LIMIT 1",
                        {device_number, interface})
                .is_null();
}

std::optional<std::int32_t> whole_number(std::string_view text) {
    // A leading '+' is dropped. "+-5" is refused because from_chars would otherwise read the minus
    // and accept it.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing characters or overflow refuse the text: "12a" and "3000000000" both give nothing.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::optional<int> area_number(std::string_view text) {
    const auto number = whole_number(text);
    // "70000" and "-1" both give nothing; "0" is accepted as the backbone.
    if (!number || *number < 0 || *number > 65535) return std::nullopt;
    return *number;
}

}  // namespace vexlab::commands
