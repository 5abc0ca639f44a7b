/*
 * Configuration actions for NAT translations and pools, access-list entries and the access-list
 * bindings of the scope's device. Each action looks up the device's number with device_number in
 * rout_dev or nat_dev. It refuses the line when that number is missing, when a typed number does
 * not parse, or when the line is too short. NAT changes mark the device's nat_dev rows as
 * configured and then call retag_nat, so translation and pool rows take the letter of the routing
 * process that covers their addresses. Bindings are read from route_ip alone and written to every
 * routing view, where -1 means no list is bound.
 */
#include "commands/config/nat_and_lists.h"

#include "commands/config/routing.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "state/table_set.h"

namespace vexlab::commands {

namespace {

using db::quote_identifier;

// Said by apply_access_group when the interface already holds a list in the requested direction,
// the same list included.
constexpr const char* kListApplied =
    "Another access list is applied on this interface\r\nPlease remove that list";

// Marks every nat_dev row carrying this dev_no. Both the translation and the pool actions call it
// after writing.
void nat_configured(const DeviceScope& scope, std::int64_t nat_number) {
    scope.session.execute("UPDATE " + quote_identifier(scope.tables.nat_dev_table) +
                              " SET nat_status = 1 WHERE dev_no = ?",
                          {nat_number});
}

// The interface's binding in one direction, as route_ip holds it; a value
// that is not set is no list.
std::optional<std::int64_t> bound_list(const DeviceScope& scope, std::int64_t device,
                                       const std::string& interface, const char* column) {
    // Only the first route_ip row for the interface, by rowid, is read.
    db::Recordset row = scope.session.open_recordset(
        std::string("SELECT ") + column + " FROM " + quote_identifier(scope.tables.route_ip_table) +
            " WHERE ref = ? AND int_name = ? ORDER BY rowid LIMIT 1",
        {device, interface});
    // No row means the interface is unknown, and callers refuse the line.
    if (row.eof()) return std::nullopt;
    // NULL reads as -1, the same value bind_list writes when a list is removed, so both count as
    // unbound.
    return row.field(0).is_null() ? -1 : row.field(0).to_int();
}

void bind_list(const DeviceScope& scope, std::int64_t device, const std::string& interface,
               const char* column, std::int64_t list) {
    // Writing the same value to route_ip, ospf_ip and eigrp_ip keeps the three views' bindings
    // alike. A view without the row is simply left unchanged.
    for (const auto& view : routing_views(scope.tables))
        scope.session.execute("UPDATE " + quote_identifier(view) + " SET " + column +
                                  " = ? WHERE ref = ? AND int_name = ?",
                              {list, device, interface});
}

}  // namespace

state::CommandOutcome config_ip_nat(const DeviceScope& scope, bool global_mode,
                                    const std::string& interface, const state::CommandLine& line) {
    const std::string& direction = line.word(2);
    // Interface mode: word 2 is the direction. The device number comes from rout_dev, and the
    // interface must have a route_ip row.
    if (!global_mode) {
        const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
        if (!device || !has_view_row(scope, *device, interface))
            return state::CommandOutcome::refuse();
        // Any other direction word is accepted without writing anything.
        if (direction != "inside" && direction != "outside") return state::CommandOutcome::done();
        // Inside writes 1/0 and outside writes 0/1, so one command leaves the interface on exactly
        // one side.
        const int inside = direction == "inside" ? 1 : 0;
        for (const auto& view : routing_views(scope.tables))
            scope.session.execute("UPDATE " + quote_identifier(view) +
                                      " SET nat_inside_int = ?, nat_outside_int = ? WHERE ref = ? "
                                      "AND int_name = ?",
                                  {inside, 1 - inside, *device, interface});
        return state::CommandOutcome::done();
    }

    const auto nat_number = device_number(scope.session, scope.tables.nat_dev_table, scope.device);
    // Global mode needs seven words. The translation's local and global addresses are typed words
    // 5 and 6.
    if (!nat_number || line.typed_words.size() < 7) return state::CommandOutcome::refuse();
    const std::string nat_inout = quote_identifier(scope.tables.nat_inout_table);
    // A direction other than inside or outside inserts no row, but the steps after this still run.
    if (direction == "inside")
        scope.session.execute(
            "INSERT INTO " + nat_inout + " (inside_local, inside_global, ref) VALUES (?, ?, ?)",
            {line.typed(5), line.typed(6), *nat_number});
    else if (direction == "outside")
        scope.session.execute(
            "INSERT INTO " + nat_inout + " (outside_local, outside_global, ref) VALUES (?, ?, ?)",
            {line.typed(5), line.typed(6), *nat_number});
    nat_configured(scope, *nat_number);
    // The translation takes the letter of the process that covers it.
    retag_nat(scope);
    return state::CommandOutcome::done();
}

state::CommandOutcome config_nat_pool(const DeviceScope& scope, const state::CommandLine& line) {
    const auto nat_number = device_number(scope.session, scope.tables.nat_dev_table, scope.device);
    // Both pool forms need eight words. When word 6 is "pool", word 5 is the access list and word
    // 7 the pool name; otherwise word 2 must be "pool", with the name at word 3 and the addresses
    // and mask at 4, 5 and 7.
    if (!nat_number || line.typed_words.size() < 8) return state::CommandOutcome::refuse();
    const bool source_list = line.word(6) == "pool";
    std::optional<std::int32_t> list;
    if (source_list) {
        // A list number that does not read as a whole number refuses the line before anything is
        // written.
        list = whole_number(line.typed(5));
        if (!list) return state::CommandOutcome::refuse();
    } else if (line.word(2) != "pool") {
        // A line in neither form is accepted without any write.
        return state::CommandOutcome::done();
    }
    const std::string& name = line.typed(source_list ? 7 : 3);
    // A pool is keyed by its name and the NAT device number, so each device keeps one row per
    // name.
    const bool exists = !scope.session
                             .scalar("SELECT 1 FROM " + db::quote_identifier("nat_pool") +
                                         " WHERE pool_name = ? AND dev_ref = ? "
                                         "LIMIT 1",
                                     {name, *nat_number})
                             .is_null();
    // The list form sets only accesslist_num and the address form only the address columns, so the
    // two lines fill one row in either order.
    if (source_list) {
        if (exists)
            scope.session.execute("UPDATE " + db::quote_identifier("nat_pool") +
                                      " SET accesslist_num = ? WHERE pool_name = ? AND dev_ref = ?",
                                  {*list, name, *nat_number});
        else
            scope.session.execute("INSERT INTO " + db::quote_identifier("nat_pool") +
                                      " (pool_name, accesslist_num, dev_ref) VALUES (?, ?, ?)",
                                  {name, *list, *nat_number});
    } else {
        const std::string &first = line.typed(4), &last = line.typed(5), &mask = line.typed(7);
        if (exists)
            scope.session.execute("UPDATE " + db::quote_identifier("nat_pool") +
                                      " SET beg_in_global = ?, end_in_global = ?, subnet_mask = ? "
                                      "WHERE pool_name = ? AND dev_ref = ?",
                                  {first, last, mask, name, *nat_number});
        else
            scope.session.execute("INSERT INTO " + db::quote_identifier("nat_pool") +
                                      " (pool_name, beg_in_global, end_in_global, subnet_mask, "
                                      "dev_ref) VALUES (?, ?, ?, ?, ?)",
                                  {name, first, last, mask, *nat_number});
    }
    nat_configured(scope, *nat_number);
    retag_nat(scope);
    return state::CommandOutcome::done();
}

state::CommandOutcome config_access_list(const DeviceScope& scope, const state::CommandLine& line) {
    const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    const auto list = whole_number(line.typed(1));
    if (!device || !list) return state::CommandOutcome::refuse();
    // Any action word other than "deny", in any case, is stored as a permit entry.
    const bool deny = text::iequals(line.typed(2), "deny");
    // "any" stores the text 'any' as both the address and the wildcard.
    if (line.word(3) == "any") {
        scope.session.execute("INSERT INTO " + db::quote_identifier("access_list") +
                                  " (accesslist_num, ip, wildcard_mask, deny, ref_devce) "
                                  "VALUES (?, 'any', 'any', ?, ?)",
                              {*list, deny, *device});
        return state::CommandOutcome::done();
    }
    const std::string wildcard = line.typed_words.size() == 5 ? line.typed(4) : "0.0.0.0";
    // Each line appends a row, so a repeated line is kept twice.
    scope.session.execute("INSERT INTO " + db::quote_identifier("access_list") +
                              " (accesslist_num, ip, wildcard_mask, deny, ref_devce) "
                              "VALUES (?, ?, ?, ?, ?)",
                          {*list, line.typed(3), wildcard, deny, *device});
    return state::CommandOutcome::done();
}

state::CommandOutcome delete_access_list(const DeviceScope& scope, const state::CommandLine& line) {
    const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    const auto list = whole_number(line.typed(2));
    if (!device || !list) return state::CommandOutcome::refuse();
    // Removes every entry of that list for the device. A list with no entries is still accepted.
    scope.session.execute("DELETE FROM " + db::quote_identifier("access_list") +
                              " WHERE accesslist_num = ? AND ref_devce = ?",
                          {*list, *device});
    return state::CommandOutcome::done();
}

state::CommandOutcome apply_access_group(const DeviceScope& scope, const std::string& interface,
                                         const state::CommandLine& line) {
    const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    const auto list = whole_number(line.typed(2));
    if (!device || !list) return state::CommandOutcome::refuse();
    // Any word other than "in" selects the outbound column.
    const char* column = line.word(3) == "in" ? "in_acl_num" : "out_acl_num";
    const auto bound = bound_list(scope, *device, interface, column);
    // An interface without a route_ip row refuses the line.
    if (!bound) return state::CommandOutcome::refuse();
    if (*bound != -1) return state::CommandOutcome::say(kListApplied);
    bind_list(scope, *device, interface, column, *list);
    return state::CommandOutcome::done();
}

state::CommandOutcome remove_access_group(const DeviceScope& scope, const std::string& interface,
                                          const state::CommandLine& line) {
    const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    const auto list = whole_number(line.typed(3));
    if (!device || !list) return state::CommandOutcome::refuse();
    const char* column = line.word(4) == "in" ? "in_acl_num" : "out_acl_num";
    const auto bound = bound_list(scope, *device, interface, column);
    if (!bound) return state::CommandOutcome::refuse();
    // Only the list typed is cleared. A different or absent binding is left as it is, and the line
    // is still accepted.
    if (*bound == *list) bind_list(scope, *device, interface, column, -1);
    return state::CommandOutcome::done();
}

}  // namespace vexlab::commands
