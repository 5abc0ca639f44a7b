/*
 * Manages frame relay subinterfaces of a router's main interface: creating one, giving it an
 * address, taking it away, and the checks those steps need. Each subinterface is a row in the
 * frame map table, linked through the frame relay interface row to the device row. It also has a
 * row in every routing view under the router's device number, named by subinterface_name. A
 * subinterface must be entered before set_subint_ip can address it, because that call refuses when
 * the view row is missing. remove_subint_ip deletes both kinds of row and clears the next hop
 * recorded by the neighbour at the far end.
 */
#include "commands/config/subinterfaces.h"

#include <optional>
#include <vector>

#include "commands/config/address_rules.h"
#include "commands/config/interface_addressing.h"
#include "commands/config/interface_names.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands {

namespace {

using db::quote_identifier;

// Given when the main interface has its own address or its own map row, as has_int_ip reports.
constexpr const char* kRemoveAddressFirst =
    "Please remove the IP address and manual resolution for the interface to configure "
    "subinterface";

// The subinterface numbers of the main interface's rows in the map table
// (the not-applicable marker for a map of the main interface itself).
std::vector<std::string> frame_rows(const DeviceScope& scope, const std::string& interface) {
    // Joins the device, frame relay interface and map tables by the device's name and the
    // interface's name, in map-row order. A map row whose number is the not-applicable marker
    // belongs to the main interface itself.
    const auto& t = scope.tables;
    db::Recordset rows = scope.session.open_recordset(
        "SELECT m.subint_num FROM " + quote_identifier(t.frame_device_table) + " AS d JOIN " +
            quote_identifier(t.frame_ip_table) + " AS i ON d.dev_no = i.ref JOIN " +
            quote_identifier(t.frame_map_table) +
            " AS m ON i.\"index\" = m.ref WHERE d.dev_name = ? AND i.int_name = ? ORDER BY m.rowid",
        {scope.device, interface});
    std::vector<std::string> numbers;
    for (; !rows.eof(); rows.move_next()) numbers.push_back(rows.text(0));
    return numbers;
}

}  // namespace

// Only rows whose number is not the main interface's marker count as subinterfaces.
bool has_subinterfaces(const DeviceScope& scope, const std::string& interface) {
    for (const auto& number : frame_rows(scope, interface))
        if (number != state::marker::kNotApplicable) return true;
    return false;
}

// Either of two things blocks subinterfaces: an address that is neither empty nor the unassigned
// marker, or a map row of the main interface itself.
bool has_int_ip(const DeviceScope& scope, const std::string& interface) {
    auto address = interface_address(scope, interface);
    if (address && !address->ip.empty() && address->ip != state::marker::kUnassigned) return true;
    for (const auto& number : frame_rows(scope, interface))
        if (number == state::marker::kNotApplicable) return true;
    return false;
}

state::CommandOutcome enter_subinterface(const DeviceScope& scope, const std::string& interface,
                                         const std::string& number) {
    // Checked before anything is written, so a refusal leaves every table unchanged.
    if (has_int_ip(scope, interface)) return state::CommandOutcome::say(kRemoveAddressFirst);
    const auto& t = scope.tables;
    const auto dev_no = device_number(scope.session, t.rout_dev_table, scope.device);
    const auto frame_index = frame_relay_index(scope, interface);
    // Without a device row or a frame relay row there is nothing to attach the map row to.
    if (!dev_no || !frame_index) return state::CommandOutcome::refuse();
    // Entering an existing subinterface again adds no rows, so the routing views never hold it
    // twice.
    for (const auto& existing : frame_rows(scope, interface))
        if (existing == number) return state::CommandOutcome::done();

    scope.session.execute("INSERT INTO " + quote_identifier(t.frame_map_table) +
                              " (subint_num, shutdown, ref) VALUES (?, 1, ?)",
                          {number, *frame_index});
    // A new subinterface is not shut (its map row says so too); whether it
    // carries anything is its main interface's and its circuit's affair.
    const std::string name = subinterface_name(interface, number);
    // After the router's other interfaces, in the files too.
    const std::int64_t index = next_interface_index(scope.session, t);
    // Each routing view gets a row with the same index, with unassigned network and next hop and a
    // status of 1, until an address is set.
    for (const auto& view : routing_views(t))
        scope.session.execute(
            "INSERT INTO " + quote_identifier(view) +
                " (\"index\", nwnum, int_name, next_hop_devname, next_hop_intname, int_status, "
                "ref) VALUES (?, 'UA', ?, 'UA', 'UA', 1, ?)",
            {index, name, *dev_no});
    return state::CommandOutcome::done();
}

// Three sources are checked. Any interface row of any router holding the address counts, with no
// exception. So does any management address cell other than the label column. So does any map row
// with that address, except this very subinterface, whose interface name and number are compared
// without regard to case.
bool is_subint_address_in_use(const DeviceScope& scope, const std::string& interface,
                              const std::string& number, const std::string& address) {
    const auto& t = scope.tables;
    bool in_use = !scope.session
                       .scalar("SELECT 1 FROM " + quote_identifier(t.route_ip_table) +
                                   " WHERE ip = ? LIMIT 1",
                               {address})
                       .is_null();

    // Every management address counts, the device's own included.
    state::DeviceSettings settings(scope.session, t, scope.device);
    for (const auto& cell : settings.row("FastEthernet1_ip_address"))
        if (cell.column != "Config_Variable" && cell.value == address) in_use = true;

    db::Recordset holders = scope.session.open_recordset(
        "SELECT d.dev_name, i.int_name, m.subint_num FROM " +
            quote_identifier(t.frame_device_table) + " AS d JOIN " +
            quote_identifier(t.frame_ip_table) + " AS i ON d.dev_no = i.ref JOIN " +
            quote_identifier(t.frame_map_table) +
            " AS m ON i.\"index\" = m.ref WHERE m.subint_ip = ?",
        {address});
    for (; !holders.eof(); holders.move_next()) {
        const bool itself = holders.text(0) == scope.device &&
                            text::iequals(holders.text(1), interface) &&
                            text::iequals(holders.text(2), number);
        if (!itself) in_use = true;
    }
    return in_use;
}

state::CommandOutcome set_subint_ip(const DeviceScope& scope, const std::string& interface,
                                    const std::string& number, const std::string& address,
                                    const std::string& mask) {
    // The checks run in this order, so with an empty number an address that is already in use
    // still gets the in-use message rather than the message to create the subinterface.
    if (is_loopback_network_address(address))
        return state::CommandOutcome::say(not_a_host_address(address));
    if (is_subint_address_in_use(scope, interface, number, address))
        return state::CommandOutcome::say(kAddressInUse);
    if (number.empty()) return state::CommandOutcome::say(kCreateSubinterfaceFirst);
    const auto& t = scope.tables;
    const auto frame_index = frame_relay_index(scope, interface);
    if (!frame_index) return state::CommandOutcome::refuse();
    const std::string name = subinterface_name(interface, number);
    const auto dev_no = device_number(scope.session, t.rout_dev_table, scope.device);
    // The view row exists only after enter_subinterface, so an address cannot be set on a
    // subinterface that was never created.
    if (!dev_no || !has_view_row(scope, *dev_no, name)) return state::CommandOutcome::refuse();

    scope.session.execute(
        "UPDATE " + quote_identifier(t.frame_map_table) +
            " SET subint_ip = ?, subint_mask = ? WHERE ref = ? AND subint_num = ?",
        {address, mask, *frame_index, number});
    // No map row had this number under the interface, so nothing was set, and the routing views
    // are left alone.
    if (scope.session.changes() == 0) return state::CommandOutcome::refuse();
    assign_interface_ip(scope, address, mask, name);
    return state::CommandOutcome::done();
}

state::CommandOutcome remove_subint_ip(const DeviceScope& scope, const std::string& interface,
                                       const std::string& number) {
    const auto& t = scope.tables;
    const auto dev_no = device_number(scope.session, t.rout_dev_table, scope.device);
    const auto frame_index = frame_relay_index(scope, interface);
    if (!dev_no || !frame_index) return state::CommandOutcome::refuse();
    const std::string name = subinterface_name(interface, number);

    // This removes the whole map row, not just its address, and no count of removed rows is
    // checked.
    scope.session.execute(
        "DELETE FROM " + quote_identifier(t.frame_map_table) + " WHERE subint_num = ? AND ref = ?",
        {number, *frame_index});

    // The neighbour is read before the view rows are deleted, since those rows are the only place
    // the link is recorded.
    db::Recordset own = scope.session.open_recordset(
        "SELECT next_hop_devname, next_hop_intname FROM " + quote_identifier(t.route_ip_table) +
            " WHERE int_name = ? AND ref = ? ORDER BY rowid LIMIT 1",
        {name, *dev_no});
    std::string peer_device, peer_interface;
    if (!own.eof()) {
        peer_device = own.text(0);
        peer_interface = own.text(1);
    }
    for (const auto& view : routing_views(t))
        scope.session.execute(
            "DELETE FROM " + quote_identifier(view) + " WHERE int_name = ? AND ref = ?",
            {name, *dev_no});

    // When no neighbour was recorded, or it was unassigned, there is nothing left to clear.
    if (peer_device.empty() || peer_device == state::marker::kUnassigned ||
        peer_interface.empty() || peer_interface == state::marker::kUnassigned)
        return state::CommandOutcome::done();
    const auto peer_number = device_number(scope.session, t.rout_dev_table, peer_device);
    if (!peer_number) return state::CommandOutcome::done();
    // In every view, the neighbour's interface rows lose their next hop, so they no longer point
    // at the removed subinterface.
    for (const auto& view : routing_views(t))
        scope.session.execute("UPDATE " + quote_identifier(view) +
                                  " SET next_hop_devname = 'UA', next_hop_intname = 'UA', "
                                  "next_hopip = 'UA', next_hopmask = 'UA' WHERE int_name = ? AND "
                                  "ref = ?",
                              {peer_interface, *peer_number});
    return state::CommandOutcome::done();
}

}  // namespace vexlab::commands
