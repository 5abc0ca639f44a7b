/*
 * Answers questions about devices and their interfaces for the show listings, reading the network
 * tables through the context's session. It turns stored interface names into router names, tests
 * addresses and far-end cells, and reads settings and host names. link_rows and link_row share one
 * query that joins a device row to its interface rows and orders them by interface rowid, so both
 * see the same stored order. Every setting read here turns the nill marker into an empty string,
 * so callers need only test for emptiness.
 */
#include "commands/show/device_facts.h"

#include "commands/config/interface_names.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/ipv4.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

std::string router_interface_name(const ShowContext& context, const std::string& device,
                                  std::string_view stored) {
    // Only a card of a WAN slot needs the device's other interfaces.
    if (!commands::numbered_across_cards(stored))
        return commands::router_interface_name(stored, {});
    return commands::router_interface_name(
        stored, commands::stored_interface_names(context.session, context.tables, device));
}

bool is_address(std::string_view value) {
    return reachability::parse_ipv4(value).has_value();
}

// Besides an empty cell, both the unassigned and the nill markers mean the far end names no
// device.
bool names_device(std::string_view far_end) {
    return !far_end.empty() && far_end != state::marker::kUnassigned &&
           far_end != state::marker::kNill;
}

// Builds a new settings column on each call, so a caller reading many keys of one device reads the
// table each time.
std::string setting_of(const ShowContext& context, const std::string& device,
                       const std::string& key) {
    const SettingsColumn settings(context.session, context.tables, device);
    const std::string value = settings.text(key);
    return value == state::marker::kNill ? std::string() : value;
}

// Falls back to the device's own name when the hostname setting is empty or the nill marker.
std::string host_name_of(const ShowContext& context, const std::string& device) {
    const std::string host = setting_of(context, device, "hostname");
    return host.empty() ? device : host;
}

namespace {

// The device name is the query's one bound parameter, and the WHERE clause ends the text, so
// callers can add conditions starting with AND and then an ORDER BY.
std::string link_select(const state::NetworkTableSet& t) {
    return "SELECT i.int_name, i.ip, i.mask, i.next_hop_devname, i.next_hop_intname FROM " +
           db::quote_identifier(t.rout_dev_table) + " AS d INNER JOIN " +
           db::quote_identifier(t.route_ip_table) +
           " AS i ON d.dev_no = i.ref WHERE d.dev_name = ?";
}

// Reads columns by position in the select's order, which matches LinkRow's field order: interface,
// ip, mask, far device, far interface.
LinkRow read_link(db::Recordset& rows) {
    return {rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4)};
}

}  // namespace

std::vector<LinkRow> link_rows(const ShowContext& context, const std::string& device) {
    std::vector<LinkRow> links;
    for (db::Recordset rows = context.session.open_recordset(
             link_select(context.tables) + " ORDER BY i.rowid", {device});
         !rows.eof(); rows.move_next())
        links.push_back(read_link(rows));
    return links;
}

// With rowid order and LIMIT 1, a device holding two rows for one interface gives the earlier
// stored row.
std::optional<LinkRow> link_row(const ShowContext& context, const std::string& device,
                                const std::string& interface) {
    db::Recordset rows = context.session.open_recordset(
        link_select(context.tables) + " AND i.int_name = ? ORDER BY i.rowid LIMIT 1",
        {device, interface});
    if (rows.eof()) return std::nullopt;
    return read_link(rows);
}

// An interface without a row and a row with an empty cell both give an empty string.
std::string interface_detail(const ShowContext& context, const std::string& device,
                             const std::string& interface, const std::string& column) {
    const db::Recordset row = interface_row(context.session, device, interface);
    return row.eof() ? std::string() : row.text(column);
}

}  // namespace vexlab::commands::show
