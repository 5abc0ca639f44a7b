/*
 * Carries out switch configuration: VLAN lines, VTP mode, static and secure MAC entries, and the
 * port keyword each switch model uses. All switches share one vlan_info table. Each change to it
 * raises the VTP revision, kept in the settings row under kVtpRevisionKey, of every switch that is
 * not transparent. The MAC and port-security tables can hold rows with no device, which count as
 * shared. Before an entry is added, make_shared_addresses_own turns those rows into one copy per
 * switch, and then the new row is inserted for the current device only if that device does not
 * already hold it.
 */
#include "commands/config/switching.h"

#include <cstdio>

#include "platform/db_session.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/devices.h"
#include "state/table_set.h"

namespace vexlab::commands {

namespace {

constexpr const char* kVtpClient =
    "switch should be either in server or transparent mode to configure vlan";

// The VLAN table is one for the whole network, so this checks every switch's VLANs at once.
bool vlan_exists(const DeviceScope& scope, std::int32_t number) {
    return !scope.session
                .scalar("SELECT 1 FROM " + db::quote_identifier("vlan_info") +
                            " WHERE vlan_num = ? LIMIT 1",
                        {number})
                .is_null();
}

// A switch with no vtp_mode cell counts as not transparent.
bool transparent(const state::DeviceSettings& settings, std::string_view column) {
    for (const auto& cell : settings.row("vtp_mode"))
        if (text::iequals(cell.column, column)) return text::iequals(cell.value, kVtpTransparent);
    return false;
}

// Every switch shares the one VLAN list, so a change to it is a new revision
// of every switch's VLAN configuration, as the switches of one VTP domain
// all take the server's revision.  A switch in transparent mode takes part
// in no domain and keeps revision 0.  A cell without a number (a network
// saved before the counter was kept) counts from 0.
void next_vtp_revision(const DeviceScope& scope) {
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    const auto cells = settings.row(kVtpRevisionKey);
    // Skips the row's first cell. Every other cell's column is looked up as a device name, and a
    // device that is not a switch is left alone.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const auto device = state::find_device(scope.session, cells[i].column);
        if (!device || device->kind != state::DeviceKind::Switch) continue;
        if (transparent(settings, cells[i].column)) continue;
        const auto stored = whole_number(cells[i].value);
        // A value that is missing, unreadable, zero or negative counts as 0. So "7" becomes "8",
        // and an empty cell or "-3" becomes "1".
        const std::int64_t revision = stored && *stored > 0 ? *stored : 0;
        settings.write_column(kVtpRevisionKey, cells[i].column, std::to_string(revision + 1));
    }
}

// Whether the table already holds a row meeting the condition.
bool holds_row(const DeviceScope& scope, const std::string& table, const char* condition,
               const std::vector<db::Value>& values) {
    // The table name is used as passed, so callers pass it already quoted.
    return !scope.session
                .open_recordset("SELECT 1 FROM " + table + " WHERE " + condition + " LIMIT 1",
                                values)
                .eof();
}

}  // namespace

void make_shared_addresses_own(db::DatabaseSession& session, const std::string& table) {
    const std::string quoted = db::quote_identifier(table);
    // coalesce makes NULL and empty device cells alike. When neither is present, the table is not
    // touched.
    if (session.scalar("SELECT 1 FROM " + quoted + " WHERE coalesce(device, '') = '' LIMIT 1")
            .is_null())
        return;
    std::vector<std::string> switches;
    // Switches are the device rows whose index is the switch kind's number, in rowid order, which
    // sets the order of the copies.
    for (db::Recordset rows =
             session.open_recordset("SELECT Device_Name FROM " + db::quote_identifier("device") +
                                        " WHERE \"index\" = ? ORDER BY rowid",
                                    {state::kind_number(state::DeviceKind::Switch)});
         !rows.eof(); rows.move_next())
        switches.push_back(rows.text(0));
    if (switches.empty()) return;  // no switch to give them to: they stay as they are
    db::Recordset rows = session.open_recordset("SELECT * FROM " + quoted + " ORDER BY rowid");
    // When no column is named device, the last column is taken as the device column.
    const int device = rows.field_index("device").value_or(rows.field_count() - 1);
    std::string columns, places, same;
    // Builds the column list, the placeholders and an all-columns condition. The condition uses IS
    // so that NULL cells compare as equal when looking for duplicates.
    for (int c = 0; c < rows.field_count(); ++c) {
        const std::string column = db::quote_identifier(rows.field_name(c));
        columns += (c ? ", " : "") + column;
        places += c ? ", ?" : "?";
        same += (c ? " AND " : "") + column + " IS ?";
    }
    // Written again in their order, so that each switch lists its entries
    // in the order it listed them before; whole or not at all, so that a
    // failure halfway (a database locked or full) leaves every switch its
    // rows.
    db::DatabaseSession::Transaction rewrite(session);
    session.execute("DELETE FROM " + quoted);
    const std::string insert =
        "INSERT INTO " + quoted + " (" + columns + ") VALUES (" + places + ")";
    for (; !rows.eof(); rows.move_next()) {
        std::vector<db::Value> row;
        for (int c = 0; c < rows.field_count(); ++c) row.push_back(rows.field(c));
        // Rows that already name a device are written back unchanged.
        if (!row[device].to_text().empty()) {
            session.execute(insert, row);
            continue;
        }
        // A shared row is copied to each switch unless an identical row has already been written
        // in this rewrite. For example, switch A's own copy placed earlier in row order stops a
        // second copy for A.
        for (const std::string& name : switches) {
            row[device] = db::Value(name);
            if (session
                    .open_recordset("SELECT 1 FROM " + quoted + " WHERE " + same + " LIMIT 1", row)
                    .eof())
                session.execute(insert, row);
        }
    }
    rewrite.commit();
}

// Model "1912" uses Ethernet ports named "e0/"; every other model uses FastEthernet ports named
// "fa0/".
SwitchPortNames switch_port_names(std::string_view model) {
    if (model == "1912") return {"Ethernet", "e0/"};
    return {"FastEthernet", "fa0/"};
}

std::string switch_model(const DeviceScope& scope) {
    const auto record = state::find_device(scope.session, scope.device);
    return record ? record->model : std::string();
}

// Words other than the two port keywords always pass. Of those two, only the keyword of this
// switch's model passes, so "FastEthernet" is refused on a 1912.
bool switch_takes_port_word(const DeviceScope& scope, std::string_view word) {
    if (word != "FastEthernet" && word != "Ethernet") return true;
    return word == switch_port_names(switch_model(scope)).keyword;
}

// Refused when the device has no settings column or no vtp_mode cell. Otherwise any mode but
// client, in any case, is allowed.
bool vtp_allows_vlan(const DeviceScope& scope) {
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    if (!settings.column()) return false;
    for (const auto& cell : settings.row("vtp_mode"))
        if (cell.column == *settings.column()) return !text::iequals(cell.value, "client");
    return false;
}

// Zero-padded to four digits, so 5 gives "VLAN0005". The buffer is large enough for any int.
std::string default_vlan_name(std::int32_t number) {
    char name[24];
    std::snprintf(name, sizeof name, "VLAN%04d", static_cast<int>(number));
    return name;
}

state::CommandOutcome config_vlan(const DeviceScope& scope, const state::CommandLine& line) {
    const bool removal = line.word(0) == "no" && line.word(1) == "vlan";
    // Lines that are neither "vlan" nor "no vlan" pass without doing anything.
    if (!removal && line.word(0) != "vlan") return state::CommandOutcome::done();
    if (!vtp_allows_vlan(scope)) return state::CommandOutcome::say(kVtpClient);
    // The VLAN number follows "no vlan" at word 2, and follows "vlan" at word 1.
    const auto number = whole_number(line.typed(removal ? 2 : 1));
    if (!number) return state::CommandOutcome::refuse();

    if (removal) {
        scope.session.execute(
            "DELETE FROM " + db::quote_identifier("vlan_info") + " WHERE vlan_num = ?", {*number});
        // The revision rises only when a row was actually deleted, so removing an unknown VLAN
        // changes nothing.
        if (scope.session.changes() > 0) next_vtp_revision(scope);
        return state::CommandOutcome::done();
    }
    std::string name;
    // Two words give the default name, and four words take the name from word 3. Any other count
    // does nothing and reports no error.
    if (line.typed_words.size() == 2)
        name = default_vlan_name(*number);
    else if (line.typed_words.size() == 4)
        name = line.typed(3);
    else
        return state::CommandOutcome::done();
    if (vlan_exists(scope, *number)) {
        // A VLAN named again takes the name typed, whichever line came
        // first; "vlan N" alone leaves the name it has.
        if (line.typed_words.size() != 4) return state::CommandOutcome::done();
        // IS NOT makes renaming to the same name a no-op: no change, no new revision and no
        // message.
        scope.session.execute("UPDATE " + db::quote_identifier("vlan_info") +
                                  " SET vlan_name = ? WHERE vlan_num = ? AND vlan_name IS NOT ?",
                              {name, *number, name});
        if (scope.session.changes() == 0) return state::CommandOutcome::done();
        next_vtp_revision(scope);
        return state::CommandOutcome::say("VLAN  " + std::to_string(*number) +
                                          "  modified:\r\n    Name:  " + name);
    }
    scope.session.execute(
        "INSERT INTO " + db::quote_identifier("vlan_info") + " (vlan_num, vlan_name) VALUES (?, ?)",
        {*number, name});
    next_vtp_revision(scope);
    return state::CommandOutcome::say("VLAN  " + std::to_string(*number) +
                                      "  added:\r\n    Name:  " + name);
}

state::CommandOutcome set_vtp_mode(const DeviceScope& scope, const std::string& mode) {
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    // A failed write refuses the line. Transparent mode is matched without regard to case and sets
    // the revision to "0".
    if (!settings.write("vtp_mode", mode)) return state::CommandOutcome::refuse();
    // A switch turned transparent leaves its domain: its revision is 0.
    if (text::iequals(mode, kVtpTransparent)) settings.write(kVtpRevisionKey, "0");
    return state::CommandOutcome::done();
}

// Each switch keeps its own entries, each once: a line typed again adds
// nothing.
state::CommandOutcome add_static_mac(const DeviceScope& scope, const state::CommandLine& line) {
    const auto vlan = whole_number(line.typed(4));
    // The line needs at least eight words. The VLAN is word 4, the MAC address word 2 and the port
    // word 7.
    if (line.typed_words.size() < 8 || !vlan) return state::CommandOutcome::refuse();
    // Shared rows are split first, so both the duplicate check and the new row apply to this
    // switch alone.
    make_shared_addresses_own(scope.session, "mac_addr");
    const std::string table = db::quote_identifier("mac_addr");
    const std::vector<db::Value> row{*vlan, line.typed(2), line.typed(7), scope.device};
    if (!holds_row(scope, table,
                   "vla_num = ? AND mac_addr = ? AND type = 'static' AND ports = ? AND device = ?",
                   row))
        scope.session.execute("INSERT INTO " + table +
                                  " (vla_num, mac_addr, type, ports, device)"
                                  " VALUES (?, ?, 'static', ?, ?)",
                              row);
    return state::CommandOutcome::done();
}

state::CommandOutcome add_secure_mac(const DeviceScope& scope, const std::string& port,
                                     const state::CommandLine& line) {
    // Only the five-word form adds an entry, taking the MAC address from word 4. Other forms are
    // accepted without change.
    if (line.typed_words.size() != 5) return state::CommandOutcome::done();
    make_shared_addresses_own(scope.session, "port_security");
    const std::string table = db::quote_identifier("port_security");
    const std::vector<db::Value> row{port, line.typed(4), scope.device};
    if (!holds_row(scope, table, "port = ? AND mac_addr = ? AND device = ?", row))
        scope.session.execute("INSERT INTO " + table + " (port, mac_addr, device) VALUES (?, ?, ?)",
                              row);
    return state::CommandOutcome::done();
}

}  // namespace vexlab::commands
