/*
 * Checks an address against every place one is held, and writes an interface's address into the
 * routing views while keeping the peer's next hop in step. The device's rout_dev number ties
 * together its rows in the views. The peer is found from the interface's route_ip row and then by
 * its own rout_dev number. set_interface_address runs every check before any write.
 * assign_interface_ip then writes the views, then the peer's next hop, then has the network
 * statements matched; clear_int_ip follows the same path with "UA".
 */
#include "commands/config/interface_addressing.h"

#include <cstdint>

#include "commands/config/address_rules.h"
#include "commands/config/routing.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands {

namespace {

using db::quote_identifier;

// The device and interface names that route_ip records for the far end of a link.
struct Peer {
    std::string device, interface;
};

// The far end of an interface's link as route_ip records it.
std::optional<Peer> peer_of(const DeviceScope& scope, const std::string& interface,
                            std::int64_t number) {
    db::Recordset set =
        scope.session.open_recordset("SELECT next_hop_devname, next_hop_intname FROM " +
                                         quote_identifier(scope.tables.route_ip_table) +
                                         " WHERE int_name = ? AND ref = ? ORDER BY rowid LIMIT 1",
                                     {interface, number});
    // No row, or an empty or "UA" device name, means the link has no far end.
    if (set.eof()) return std::nullopt;
    Peer peer{set.text(0), set.text(1)};
    if (peer.device.empty() || peer.device == state::marker::kUnassigned) return std::nullopt;
    return peer;
}

// Sets the next hop that the peer of an interface sees.
void set_peer_next_hop(const DeviceScope& scope, const std::string& interface, std::int64_t number,
                       const std::string& address, const std::string& mask) {
    auto peer = peer_of(scope, interface, number);
    // The peer must also name an interface and have its own rout_dev number, or nothing is
    // written.
    if (!peer || peer->interface.empty() || peer->interface == state::marker::kUnassigned) return;
    auto peer_number = device_number(scope.session, scope.tables.rout_dev_table, peer->device);
    if (!peer_number) return;
    // The peer's rows in every routing view get the same next hop so that the views agree.
    for (const auto& view : routing_views(scope.tables))
        scope.session.execute("UPDATE " + quote_identifier(view) +
                                  " SET next_hopip = ?, next_hopmask = ? WHERE int_name = ? AND "
                                  "ref = ?",
                              {address, mask, peer->interface, *peer_number});
}

void set_view_address(const DeviceScope& scope, const std::string& interface, std::int64_t number,
                      const std::string& address, const std::string& mask) {
    for (const auto& view : routing_views(scope.tables))
        scope.session.execute("UPDATE " + quote_identifier(view) +
                                  " SET ip = ?, mask = ? WHERE int_name = ? AND ref = ?",
                              {address, mask, interface, number});
}

}  // namespace

bool is_address_in_use(const DeviceScope& scope, const std::string& address,
                       const std::string& interface) {
    const auto& tables = scope.tables;
    bool in_use = false;

    db::Recordset holders = scope.session.open_recordset(
        "SELECT d.dev_name, r.int_name FROM " + quote_identifier(tables.rout_dev_table) +
            " AS d INNER JOIN " + quote_identifier(tables.route_ip_table) +
            " AS r ON d.dev_no = r.ref WHERE r.ip = ?",
        {address});
    // Every row holding the address is walked; only a row other than the interface itself sets
    // in_use.
    for (; !holders.eof(); holders.move_next()) {
        const bool itself =
            holders.text(0) == scope.device && text::iequals(holders.text(1), interface);
        if (!itself) in_use = true;
    }

    // Management addresses of switches; the device may keep its own.
    state::DeviceSettings settings(scope.session, tables, scope.device);
    // The setting's row holds one cell per column; the Config_Variable cell and this device's own
    // column are skipped, so re-entering its own management address passes.
    for (const auto& cell : settings.row("FastEthernet1_ip_address"))
        if (cell.value == address && cell.column != "Config_Variable" &&
            !text::iequals(cell.column, scope.device))
            in_use = true;

    // Any subinterface row holding the address counts, including the device's own.
    if (!scope.session
             .scalar("SELECT 1 FROM " + quote_identifier(tables.frame_map_table) +
                         " WHERE subint_ip = ? LIMIT 1",
                     {address})
             .is_null())
        in_use = true;
    return in_use;
}

std::optional<InterfaceAddress> interface_address(const DeviceScope& scope,
                                                  const std::string& interface) {
    auto number = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!number) return std::nullopt;
    db::Recordset own = scope.session.open_recordset(
        "SELECT ip, mask FROM " + quote_identifier(scope.tables.route_ip_table) +
            " WHERE int_name = ? AND ref = ? ORDER BY rowid LIMIT 1",
        {interface, *number});
    // Nothing is returned either when the device has no rout_dev number.
    if (own.eof()) return std::nullopt;
    return InterfaceAddress{own.text(0), own.text(1)};
}

bool assign_interface_ip(const DeviceScope& scope, const std::string& address,
                         const std::string& mask, const std::string& interface) {
    auto number = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!number) return false;
    // The interface's own rows carry the new address before its peer's next hop and the network
    // statements follow.
    set_view_address(scope, interface, *number, address, mask);

    set_peer_next_hop(scope, interface, *number, address, mask);
    // The router's network statements meet the new address.
    enrol_networks(scope);
    return true;
}

bool clear_int_ip(const DeviceScope& scope, const std::string& interface) {
    auto number = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!number) return false;
    const std::string unassigned(state::marker::kUnassigned);
    // Unlike assign_interface_ip, this also writes int_det, keyed by the rout_dev number.
    set_view_address(scope, interface, *number, unassigned, unassigned);
    scope.session.execute(
        "UPDATE " + db::quote_identifier("int_det") +
            " SET ip_address = ?, mask_address = ? WHERE int_name = ? AND ref = ?",
        {unassigned, unassigned, interface, *number});
    // The peer's next hop becomes "UA", while its link to this interface stays recorded.
    set_peer_next_hop(scope, interface, *number, unassigned, unassigned);
    enrol_networks(scope);
    return true;
}

state::CommandOutcome set_interface_address(const DeviceScope& scope, state::DeviceKind kind,
                                            const std::string& interface,
                                            const std::string& address, const std::string& mask) {
    // Only routers refuse a loopback network address; all the tests run before any write, so a
    // refused line changes nothing.
    if (kind == state::DeviceKind::Router && is_loopback_network_address(address))
        return state::CommandOutcome::say(not_a_host_address(address));
    if (is_address_in_use(scope, address, interface))
        return state::CommandOutcome::say(kAddressInUse);
    // The in-use answer comes first, so an interface without a routing row still reports a
    // duplicate address.
    if (!interface_address(scope, interface)) return state::CommandOutcome::refuse();
    // interface_address succeeds only with a rout_dev number, so assign_interface_ip cannot fail
    // for the lack of one and its result is not read.
    assign_interface_ip(scope, address, mask, interface);
    return state::CommandOutcome::done();
}

state::CommandOutcome set_management_address(const DeviceScope& scope, const std::string& address) {
    // An empty interface name matches no routing interface, so any interface of this device
    // holding the address counts as a duplicate; only the device's own management cell is skipped.
    if (is_address_in_use(scope, address, "")) return state::CommandOutcome::say(kAddressInUse);
    return state::CommandOutcome::done();
}

}  // namespace vexlab::commands
