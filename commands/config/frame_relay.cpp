/*
 * Stores Frame Relay maps as rows of the frame map table under the serial interface's Frame Relay
 * index, and writes link flags into every routing view of the device. A main interface adds rows
 * with 'NA' in the three subinterface columns and a DLCI not yet used under that index. A
 * subinterface only rewrites the row it already owns. map_options parses the option words after
 * the DLCI for both adding and removing. The flag updaters read int_det, the router's settings and
 * the map rows as they stand, so they must run after the changing line has been written.
 */
#include "commands/config/frame_relay.h"

#include <optional>
#include <vector>

#include "commands/config/interface_names.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands {

namespace {

using db::quote_identifier;

// Answered when any row under the interface's Frame Relay index, subinterface rows included,
// already carries the DLCI.
constexpr const char* kDlciInUse =
    "This DLCI number has been assigned,Please choose another DLCI number";

// What the words after the DLCI say: whether the map forwards broadcasts,
// and its encapsulation type (the not-applicable marker when none is named).
struct MapOptions {
    bool broadcast = false;
    std::string type{state::marker::kNotApplicable};
};

// `base` is the word count of the line without options.
std::optional<MapOptions> map_options(const state::CommandLine& line, std::size_t base) {
    const std::size_t n = line.typed_words.size();
    const std::string& last = n ? line.word(n - 1) : line.word(0);
    if (n == base) return MapOptions{};
    if (n == base + 1) {
        // One extra word is either broadcast or the type: "... 102 ietf" gives {false, "ietf"}.
        if (last == "broadcast")
            return MapOptions{true, std::string(state::marker::kNotApplicable)};
        return MapOptions{false, last};
    }
    // With two extra words the first is taken as broadcast without being read, and the last as the
    // type: "... 102 broadcast cisco" gives {true, "cisco"}.
    if (n == base + 2) return MapOptions{true, last};
    // Three or more extra words give nothing; every caller then returns done without writing.
    return std::nullopt;
}

// A missing row, a null, an empty value and "Not Set" in any case all count as not configured.
bool is_not_set(const std::optional<std::string>& value) {
    return !value || value->empty() || text::iequals(*value, state::marker::kNotSet);
}

// One setting of an interface's int_det row; nothing without the row.
std::optional<std::string> interface_detail(const DeviceScope& scope, const std::string& interface,
                                            const char* column) {
    // Reads the first int_det row by rowid whose parent int_device row has the device's name;
    // `column` goes into the query text as given, and each caller here passes a fixed column name.
    db::Recordset set = scope.session.open_recordset(
        std::string("SELECT i.") + column + " FROM " + db::quote_identifier("int_device") +
            " AS d INNER JOIN " + db::quote_identifier("int_det") +
            " AS i ON d.\"index\" = i.ref "
            "WHERE d.dev_name = ? AND i.int_name = ? ORDER BY i.rowid LIMIT 1",
        {scope.device, interface});
    if (set.eof() || set.field(0).is_null()) return std::nullopt;
    return set.text(0);
}

void set_flag(const DeviceScope& scope, const char* column, const std::string& interface, bool up) {
    // The routing views key an interface by its rout_dev number, so a device without one gets no
    // flag written.
    auto number = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!number) return;
    // The same 1 or 0 goes into every routing view so that they agree.
    for (const auto& view : routing_views(scope.tables))
        scope.session.execute("UPDATE " + quote_identifier(view) + " SET " + column +
                                  " = ? WHERE int_name = ? AND ref = ?",
                              {up ? 1 : 0, interface, *number});
}

bool subinterface_row_exists(const DeviceScope& scope, std::int64_t frame_index,
                             const std::string& number) {
    // Main-interface maps carry 'NA' in subint_num, so only a subinterface's own row matches a
    // real number.
    return !scope.session
                .scalar("SELECT 1 FROM " + quote_identifier(scope.tables.frame_map_table) +
                            " WHERE ref = ? AND subint_num = ? LIMIT 1",
                        {frame_index, number})
                .is_null();
}

}  // namespace

state::CommandOutcome config_frame_relay_map(const DeviceScope& scope, const SerialContext& serial,
                                             const state::CommandLine& line) {
    // The words of "frame-relay map ip A DLCI" are the protocol at 2, the address at 3 and the
    // DLCI at 4; protocol and address are stored as typed.
    const auto frame_index = frame_relay_index(scope, serial.interface);
    const auto dlci = whole_number(line.typed(4));
    const std::string& protocol = line.typed(2);
    const std::string& address = line.typed(3);
    const std::string& map_table = scope.tables.frame_map_table;

    // A subinterface holds one map in its own row, so the line overwrites that row's map columns
    // instead of adding a row.
    if (serial.subinterface_mode) {
        if (serial.subinterface_number.empty())
            return state::CommandOutcome::say(kCreateSubinterfaceFirst);
        // Refused when the interface has no Frame Relay index, the DLCI is not a whole number, or
        // the subinterface has no row yet.
        if (!frame_index || !dlci ||
            !subinterface_row_exists(scope, *frame_index, serial.subinterface_number))
            return state::CommandOutcome::refuse();
        auto options = map_options(line, 5);
        // With too many option words the line is accepted, but nothing changes.
        if (!options) return state::CommandOutcome::done();
        scope.session.execute(
            "UPDATE " + quote_identifier(map_table) +
                " SET protocol_name = ?, dest_ipadd = ?, dlci_num = ?, broadcast = ?, "
                "frame_type = ? WHERE ref = ? AND subint_num = ?",
            {protocol, address, *dlci, options->broadcast ? 1 : 0, options->type, *frame_index,
             serial.subinterface_number});
        return state::CommandOutcome::done();
    }

    if (!frame_index || !dlci) return state::CommandOutcome::refuse();
    // This test runs before the options are parsed, so a used DLCI is answered even when the
    // option words would be ignored.
    const bool taken = !scope.session
                            .scalar("SELECT 1 FROM " + quote_identifier(map_table) +
                                        " WHERE ref = ? AND dlci_num = ? LIMIT 1",
                                    {*frame_index, *dlci})
                            .is_null();
    if (taken) return state::CommandOutcome::say(kDlciInUse);
    auto options = map_options(line, 5);
    if (!options) return state::CommandOutcome::done();
    // The 'NA' subinterface columns mark the row as a main-interface map, and
    // remove_frame_relay_map matches on them.
    scope.session.execute(
        "INSERT INTO " + quote_identifier(map_table) +
            " (subint_num, subint_ip, subint_mask, protocol_name, dest_ipadd, dlci_num, "
            "broadcast, frame_type, ref) VALUES ('NA', 'NA', 'NA', ?, ?, ?, ?, ?, ?)",
        {protocol, address, *dlci, options->broadcast ? 1 : 0, options->type, *frame_index});
    return state::CommandOutcome::done();
}

state::CommandOutcome remove_frame_relay_map(const DeviceScope& scope, const SerialContext& serial,
                                             const state::CommandLine& line) {
    // A subinterface's map lives in the subinterface's own row, which only
    // "no ip address" removes.
    if (serial.subinterface_mode) return state::CommandOutcome::done();
    const auto frame_index = frame_relay_index(scope, serial.interface);
    // With "no" in front, every word shifts by one: protocol at 3, address at 4, DLCI at 5,
    // options from 6.
    const auto dlci = whole_number(line.typed(5));
    if (!frame_index || !dlci) return state::CommandOutcome::refuse();
    // Only a row equal in every column is deleted, broadcast and type included, so a map added
    // with "broadcast" stays after a plain "no frame-relay map ip A DLCI"; when no row matches,
    // the line still succeeds.
    auto options = map_options(line, 6);
    if (!options) return state::CommandOutcome::done();
    // The protocol word is stored as typed; "ip" in any case names the same.
    scope.session.execute(
        "DELETE FROM " + quote_identifier(scope.tables.frame_map_table) +
            " WHERE subint_num = 'NA' AND subint_ip = 'NA' AND subint_mask = 'NA' AND "
            "protocol_name = ? AND dest_ipadd = ? AND dlci_num = ? AND broadcast = ? AND "
            "frame_type = ? AND ref = ?",
        {line.typed(3), line.typed(4), *dlci, options->broadcast ? 1 : 0, options->type,
         *frame_index});
    return state::CommandOutcome::done();
}

state::CommandOutcome set_interface_dlci(const DeviceScope& scope, const SerialContext& serial,
                                         const std::string& dlci) {
    // Checked first, so a removed subinterface gets the message even when the DLCI is bad.
    if (serial.subinterface_number.empty())
        return state::CommandOutcome::say(kCreateSubinterfaceFirst);
    const auto frame_index = frame_relay_index(scope, serial.interface);
    const auto number = whole_number(dlci);
    if (!frame_index || !number ||
        !subinterface_row_exists(scope, *frame_index, serial.subinterface_number))
        return state::CommandOutcome::refuse();
    // Only the DLCI changes, and unlike a main-interface map it is not tested against DLCIs
    // already in use.
    scope.session.execute("UPDATE " + quote_identifier(scope.tables.frame_map_table) +
                              " SET dlci_num = ? WHERE ref = ? AND subint_num = ?",
                          {*number, *frame_index, serial.subinterface_number});
    return state::CommandOutcome::done();
}

void update_isdn_l2_state(const DeviceScope& scope, const std::string& interface) {
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    // The interface's own switch type serves as the global one does.
    auto switch_type = interface_detail(scope, interface, "isdn_switch_type");
    if (is_not_set(switch_type)) switch_type = settings.read("isdn_switch_type");
    const auto dialer_list = settings.read("dlist_type");
    const auto encapsulation = interface_detail(scope, interface, "encap_short");

    // Every condition must hold: the encapsulation must be exactly "ppp", and a missing int_det
    // row fails too, while the dialer list is compared in any case, so a "deny" list keeps the
    // flag at 0 whatever else is set.
    const bool up = !is_not_set(switch_type) && encapsulation == "ppp" &&
                    !is_not_set(interface_detail(scope, interface, "dailer_dest_ip")) &&
                    dialer_list && text::iequals(*dialer_list, "permit") &&
                    !is_not_set(interface_detail(scope, interface, "d_group_num")) &&
                    !is_not_set(interface_detail(scope, interface, "d_string"));
    // The flag is written either way, so a link whose setting was removed goes back to 0.
    set_flag(scope, "l2_isdn", interface, up);
}

void update_frame_l2_state(const DeviceScope& scope, const SerialContext& serial) {
    if (!serial.subinterface_mode) {
        const auto index = frame_relay_index(scope, serial.interface);
        // Any row under the index counts, a subinterface's row included.
        const bool has_map =
            index &&
            !scope.session
                 .scalar("SELECT 1 FROM " + quote_identifier(scope.tables.frame_map_table) +
                             " WHERE ref = ? LIMIT 1",
                         {*index})
                 .is_null();
        // The encapsulation is compared exactly with "framerelay", so other spellings leave the
        // flag down.
        const bool up = interface_detail(scope, serial.interface, "encap_short") == "framerelay" &&
                        !is_not_set(interface_detail(scope, serial.interface, "frame_type")) &&
                        has_map;
        set_flag(scope, "l2_frame", serial.interface, up);
        return;
    }
    // The flag stays down and is still written when the interface has no Frame Relay index or the
    // subinterface has no row.
    bool up = false;
    if (const auto index = frame_relay_index(scope, serial.interface)) {
        db::Recordset row = scope.session.open_recordset(
            "SELECT encap_short, frame_type FROM " +
                quote_identifier(scope.tables.frame_map_table) +
                " WHERE ref = ? AND subint_num = ? ORDER BY rowid LIMIT 1",
            {*index, serial.subinterface_number});
        // A null frame_type counts as not set, as a missing value does in interface_detail.
        if (!row.eof())
            up = row.text(0) == "framerelay" &&
                 !is_not_set(row.field(1).is_null() ? std::nullopt
                                                    : std::optional<std::string>(row.text(1)));
    }
    // The flag goes on the rows named for the subinterface, a name built from the main interface
    // and its number.
    set_flag(scope, "l2_frame", subinterface_name(serial.interface, serial.subinterface_number),
             up);
}

void update_isdn_l2_states(const DeviceScope& scope) {
    const auto number = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!number) return;
    std::vector<std::string> interfaces;
    // The names are gathered before any flag is updated, so the rows are read to the end before
    // update_isdn_l2_state runs its own queries and updates.
    for (db::Recordset rows = scope.session.open_recordset(
             "SELECT int_name FROM " + quote_identifier(scope.tables.route_ip_table) +
                 " WHERE ref = ? ORDER BY rowid",
             {*number});
         !rows.eof(); rows.move_next())
        if (is_isdn_interface(rows.text(0))) interfaces.push_back(rows.text(0));
    for (const auto& interface : interfaces) update_isdn_l2_state(scope, interface);
}

void leave_interface_mode(const DeviceScope& scope, state::DeviceKind kind, state::CommandMode mode,
                          const SerialContext& left) {
    // A switch has no link flags to update.
    if (kind == state::DeviceKind::Switch) return;
    // In subinterface mode only the Frame Relay flag of the subinterface that was left is updated.
    if (mode == state::CommandMode::ConfigSubif) {
        update_frame_l2_state(scope, left);
        return;
    }
    // Other modes leave nothing to update; a main interface is tested as BRI and as serial
    // separately.
    if (mode != state::CommandMode::ConfigIf) return;
    if (is_isdn_interface(left.interface)) update_isdn_l2_state(scope, left.interface);
    if (is_serial_interface(left.interface)) update_frame_l2_state(scope, left);
}

}  // namespace vexlab::commands
