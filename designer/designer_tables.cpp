/*
 * Runs every SQL statement the network designer needs, through one borrowed database session, on
 * its drawing tables and its read-only device catalogue. Each statement is built from the table
 * names quoted once below, with values passed separately as parameters. Devices live in
 * devicenames and their interfaces in ip. A plain connection is written into both ends' ip rows,
 * each naming the other end and sharing one line number. A Frame Relay pair is two sub_int_det
 * rows whose ref is the main interface's ip index, cross-linked by to_sub_int_num, so ip rows must
 * exist before their sub-interfaces are written.
 */
#include "designer/designer_tables.h"

#include <algorithm>

#include "commands/config/interface_names.h"
#include "platform/db_session.h"

namespace vexlab::designer {

namespace {

// The designer's tables, quoted once for the statements below.
const std::string kIp = db::quote_identifier("ip");
const std::string kSubIntDet = db::quote_identifier("sub_int_det");
const std::string kDeviceNames = db::quote_identifier("devicenames");
const std::string kDeviceModels = db::quote_identifier("device_models");
const std::string kDeviceTemplate = db::quote_identifier("devicetemplate");
const std::string kSlotInfo = db::quote_identifier("slot_info");
const std::string kInterfaceInfo = db::quote_identifier("interface_info");

// A device model (m) with its slots (s) and the interface cards (c) in them.
const std::string kModelCards = "FROM (" + kDeviceModels + " AS m INNER JOIN " + kSlotInfo +
                                " AS s ON m.\"index\" = s.ref) INNER JOIN " + kInterfaceInfo +
                                " AS c ON s.\"index\" = c.ref ";

// An interface (i) with its sub-interfaces (s).
const std::string kSubinterfaceJoin =
    "FROM " + kIp + " AS i INNER JOIN " + kSubIntDet + " AS s ON i.\"index\" = s.ref ";

// Reads by column position, so it is only right for a SELECT * on ip whose columns keep the
// InterfaceRow order; a reordered table would shift every field.
InterfaceRow interface_from(const db::Recordset& rs) {
    InterfaceRow row;
    row.interfacetype = rs.text(0);
    row.ipadd = rs.text(1);
    row.maskadd = rs.text(2);
    row.hostname = rs.text(3);
    row.connected = rs.field(4).to_bool();
    row.todevice = rs.text(5);
    row.tointerface = rs.text(6);
    row.lineno = static_cast<int>(rs.field(7).to_int());
    row.int_category = rs.text(8);
    row.label_x = rs.field(9).to_double();
    row.label_y = rs.field(10).to_double();
    row.index = static_cast<int>(rs.field(11).to_int());
    return row;
}

}  // namespace

// Only the three drawing tables are emptied; the catalogue tables (device_models, slot_info,
// interface_info, devicetemplate) are left as they are.
void DesignerTables::pgmexit() {
    session_.execute("DELETE FROM " + kDeviceNames);
    session_.execute("DELETE FROM " + kIp);
    session_.execute("DELETE FROM " + kSubIntDet);
}

// ------------------------------------------------------------------ devices

std::vector<std::string> DesignerTables::host_names() {
    std::vector<std::string> names;
    // rowid order gives the hosts in the order their rows were inserted.
    auto rs = session_.open_recordset("SELECT hostname FROM " + kDeviceNames + " ORDER BY rowid");
    for (; !rs.eof(); rs.move_next()) names.push_back(rs.text(0));
    return names;
}

bool DesignerTables::has_devices() {
    // Only the first row is fetched; a non-null hostname there counts as the table having devices.
    return !session_.scalar("SELECT hostname FROM " + kDeviceNames + " LIMIT 1").is_null();
}

std::optional<ModelRow> DesignerTables::find_model(std::string_view model) {
    // COLLATE BINARY makes the match exact and case-sensitive; if a model name appears twice, the
    // earliest row wins.
    auto rs =
        session_.open_recordset("SELECT \"index\", device_model, configure FROM " + kDeviceModels +
                                    " WHERE device_model = ? COLLATE BINARY ORDER BY rowid LIMIT 1",
                                {std::string(model)});
    if (rs.eof()) return std::nullopt;
    return ModelRow{static_cast<int>(rs.field(0).to_int()), rs.text(1), rs.field(2).to_bool()};
}

void DesignerTables::insert_device(const std::string& host, double x, double y, int model_index) {
    // The new index is max + 1, worked out inside the same statement, and 0 + 1 on an empty table.
    // Example: indexes 1, 2 and 5 give 6; gaps left by deletions are not refilled.
    session_.execute("INSERT INTO " + kDeviceNames +
                         " (\"index\", hostname, xpos, ypos, ref) "
                         "VALUES ((SELECT coalesce(max(\"index\"), 0) + 1 FROM " +
                         kDeviceNames + "), ?, ?, ?, ?)",
                     {host, x, y, model_index});
}

void DesignerTables::update_position(const std::string& host, double x, double y) {
    // Every row with this hostname is moved, not just the first.
    session_.execute("UPDATE " + kDeviceNames + " SET xpos = ?, ypos = ? WHERE hostname = ?",
                     {x, y, host});
}

void DesignerTables::delete_device(const std::string& host) {
    session_.execute("DELETE FROM " + kDeviceNames + " WHERE hostname = ?", {host});
}

std::vector<PlacedDevice> DesignerTables::placed_devices() {
    std::vector<PlacedDevice> devices;
    // The LEFT JOIN matches ref against devicetemplate's index and keeps devices with no matching
    // template, whose model column then comes back null.
    auto rs = session_.open_recordset("SELECT t.device, n.hostname, n.xpos, n.ypos FROM " +
                                      kDeviceNames + " AS n LEFT JOIN " + kDeviceTemplate +
                                      " AS t ON t.\"index\" = n.ref ORDER BY n.\"index\", n.rowid");
    for (; !rs.eof(); rs.move_next())
        devices.push_back(
            {rs.text(0), rs.text(1), rs.field(2).to_double(), rs.field(3).to_double()});
    return devices;
}

int DesignerTables::last_interface_index() {
    // coalesce turns the empty-table null into 0, so new interfaces start at index 1.
    return static_cast<int>(
        session_.scalar("SELECT coalesce(max(\"index\"), 0) FROM " + kIp).to_int());
}

// ---------------------------------------------------------------- catalogue

std::vector<CatalogueCard> DesignerTables::default_slot(std::string_view model) {
    std::vector<CatalogueCard> cards;
    // Only the slot named 'default_slot' is read; its cards come in slot index order, then in card
    // insertion order.
    auto rs = session_.open_recordset(
        "SELECT c.interface_type, c.interface_num " + kModelCards +
            "WHERE m.device_model = ? COLLATE BINARY AND s.slot_number = 'default_slot' "
            "ORDER BY s.\"index\", c.rowid",
        {std::string(model)});
    for (; !rs.eof(); rs.move_next())
        cards.push_back({rs.text(0), static_cast<int>(rs.field(1).to_int())});
    return cards;
}

std::vector<SlotOffer> DesignerTables::optional_slots(std::string_view model) {
    std::vector<SlotOffer> slots;
    // Sorting by slot_number first puts the rows of one slot next to each other, which the
    // grouping loop below needs.
    auto rs = session_.open_recordset(
        "SELECT s.slot_number, c.interface_type, c.interface_num " + kModelCards +
            "WHERE m.device_model = ? COLLATE BINARY AND s.slot_number <> 'default_slot' "
            "ORDER BY s.slot_number, s.\"index\", c.rowid",
        {std::string(model)});
    for (; !rs.eof(); rs.move_next()) {
        const std::string slot = rs.text(0);
        // A new offer starts whenever the slot name changes. Example: rows (slot1, A), (slot1, B),
        // (slot2, C) give two offers, slot1 with A and B and slot2 with C.
        if (slots.empty() || slots.back().slot_number != slot) slots.push_back({slot, {}});
        slots.back().cards.push_back({rs.text(1), static_cast<int>(rs.field(2).to_int())});
    }
    return slots;
}

// ------------------------------------------------------- making interfaces

void DesignerTables::create_interfaces(const std::string& host, const std::string& type, int count,
                                       const std::string& prefix) {
    // Numbering continues from the highest index in ip. Example: last index 7 and count 2 insert
    // indexes 8 and 9, named prefix + type + "0" and prefix + type + "1". A count of zero or less
    // inserts nothing.
    int index = last_interface_index();
    for (int i = 0; i < count; ++i)
        session_.execute("INSERT INTO " + kIp +
                             " (interfacetype, hostname, int_category, \"index\") "
                             "VALUES (?, ?, ?, ?)",
                         {prefix + type + std::to_string(i), host, type, ++index});
}

void DesignerTables::portsadd_ip(const std::string& host, std::string_view model) {
    std::string port;
    // Only the two switch models get ports; every other model returns before any index is read.
    if (model == "2950")
        port = "FastEthernet0/";
    else if (model == "1912")
        port = "Ethernet0/";
    else
        return;
    // Ports carry 'NA' as address and mask.
    auto add_port = [&](const std::string& name, int index) {
        session_.execute("INSERT INTO " + kIp +
                             " (interfacetype, ipadd, maskadd, hostname, int_category, \"index\") "
                             "VALUES (?, 'NA', 'NA', ?, 'Ethernet', ?)",
                         {name, host, index});
    };
    // The management interface carries 'NA' as its far end, which free_interfaces filters out, so
    // it is never offered for a connection.
    auto add_management = [&](const std::string& name, int index) {
        session_.execute("INSERT INTO " + kIp +
                             " (interfacetype, hostname, todevice, tointerface, int_category, "
                             "\"index\") VALUES (?, ?, 'NA', 'NA', 'Ethernet', ?)",
                         {name, host, index});
    };
    // Example for a 2950 with last index 20: FastEthernet0/1 to 0/12 take 21 to 32 and
    // FastEthernet1 takes 33. A 1912 instead adds FastEthernet0/26 and 0/27 at 33 and 34 and
    // Ethernet0 at 35.
    int index = last_interface_index();
    for (int n = 1; n <= 12; ++n) add_port(port + std::to_string(n), ++index);
    if (model == "2950") {
        add_management("FastEthernet1", ++index);
    } else {
        add_port("FastEthernet0/26", ++index);
        add_port("FastEthernet0/27", ++index);
        add_management("Ethernet0", ++index);
    }
}

// ---------------------------------------------------------------- interfaces

std::vector<InterfaceRow> DesignerTables::interfaces(const std::string& host) {
    std::vector<InterfaceRow> rows;
    // Rows come in insertion order, which interface_from reads by position.
    auto rs = session_.open_recordset("SELECT * FROM " + kIp + " WHERE hostname = ? ORDER BY rowid",
                                      {host});
    for (; !rs.eof(); rs.move_next()) rows.push_back(interface_from(rs));
    return rows;
}

std::string DesignerTables::router_name(const std::string& host, const std::string& name) {
    // The host's interface names are read only for names numbered across cards; any other name is
    // converted with an empty list.
    if (!commands::numbered_across_cards(name)) return commands::router_interface_name(name, {});
    std::vector<std::string> names;
    for (const auto& row : interfaces(host)) names.push_back(row.interfacetype);
    return commands::router_interface_name(name, names);
}

std::optional<InterfaceRow> DesignerTables::interface_row(const std::string& host,
                                                          const std::string& name) {
    // If the host has the name twice, the earliest row is returned.
    auto rs = session_.open_recordset(
        "SELECT * FROM " + kIp + " WHERE hostname = ? AND interfacetype = ? ORDER BY rowid LIMIT 1",
        {host, name});
    if (rs.eof()) return std::nullopt;
    return interface_from(rs);
}

std::optional<int> DesignerTables::interface_index(const std::string& host,
                                                   const std::string& name) {
    // This index is the value sub_int_det.ref holds for the interface's sub-interfaces.
    auto value = session_.scalar("SELECT \"index\" FROM " + kIp +
                                     " WHERE hostname = ? AND interfacetype = ? ORDER BY rowid "
                                     "LIMIT 1",
                                 {host, name});
    if (value.is_null()) return std::nullopt;
    return static_cast<int>(value.to_int());
}

std::vector<std::string> DesignerTables::free_interfaces(const std::string& host,
                                                         ConnectorKind kind) {
    std::vector<std::string> names;
    // Free means not connected, of the connector's category and not marked 'NA' as its far end.
    auto rs =
        session_.open_recordset("SELECT interfacetype FROM " + kIp +
                                    " WHERE hostname = ? AND connected = 0 "
                                    "AND int_category = ? AND todevice <> 'NA' ORDER BY rowid",
                                {host, std::string(connector_category(kind))});
    for (; !rs.eof(); rs.move_next()) names.push_back(rs.text(0));
    if (kind == ConnectorKind::FrameRelay) {
        // An interface is marked connected when its first sub-interface is written, so it reaches
        // the list through this query rather than the first. DISTINCT on name and ref gives each
        // main interface once, whatever its category.
        auto carrying =
            session_.open_recordset(std::string("SELECT DISTINCT i.interfacetype, s.ref ") +
                                        kSubinterfaceJoin + "WHERE i.hostname = ? ORDER BY s.ref",
                                    {host});
        for (; !carrying.eof(); carrying.move_next()) names.push_back(carrying.text(0));
    }
    return names;
}

std::string DesignerTables::address_of(const std::string& host, const std::string& name) {
    // There is no LIMIT; the scalar takes the first row in rowid order.
    return session_
        .scalar(
            "SELECT ipadd FROM " + kIp + " WHERE hostname = ? AND interfacetype = ? ORDER BY rowid",
            {host, name})
        .to_text();
}

void DesignerTables::clear_address(const std::string& host, const std::string& name) {
    // 'UA' marks the address as unassigned.
    session_.execute(
        "UPDATE " + kIp +
            " SET ipadd = 'UA', maskadd = 'UA' WHERE hostname = ? AND interfacetype = ?",
        {host, name});
}

bool DesignerTables::address_taken(const std::string& address, const std::string& host,
                                   const std::string& name) {
    return !session_
                .scalar("SELECT interfacetype FROM " + kIp +
                            " WHERE ipadd = ? "
                            "AND (hostname <> ? OR interfacetype <> ?) LIMIT 1",
                        {address, host, name})
                .is_null();
}

void DesignerTables::assign_address(const std::string& host, const std::string& name,
                                    const std::string& address, const std::string& mask) {
    // The update writes without any check of its own; address_taken has to be asked first to keep
    // addresses unique.
    session_.execute(
        "UPDATE " + kIp + " SET ipadd = ?, maskadd = ? WHERE hostname = ? AND interfacetype = ?",
        {address, mask, host, name});
}

std::vector<std::string> DesignerTables::connected_interfaces(const std::string& host) {
    std::vector<std::string> names;
    // connected <> 0 includes main interfaces that only carry sub-interfaces.
    auto rs = session_.open_recordset("SELECT interfacetype FROM " + kIp +
                                          " WHERE hostname = ? AND connected <> 0 ORDER BY rowid",
                                      {host});
    for (; !rs.eof(); rs.move_next()) names.push_back(rs.text(0));
    return names;
}

// --------------------------------------------------------------- connections

void DesignerTables::write_plain_connection(const LinkEnd& a, const LinkEnd& b, int line) {
    const std::string sql = "UPDATE " + kIp +
                            " SET todevice = ?, tointerface = ?, lineno = ?, connected = 1 "
                            "WHERE hostname = ? AND interfacetype = ?";
    session_.execute(sql, {b.host, b.interface, line, a.host, a.interface});
    session_.execute(sql, {a.host, a.interface, line, b.host, b.interface});
}

bool DesignerTables::linked_by_subinterfaces(const LinkEnd& from, const LinkEnd& to) {
    return !session_
                .scalar(std::string("SELECT s.ref ") + kSubinterfaceJoin +
                            "WHERE i.hostname = ? AND i.interfacetype = ? "
                            "AND s.todevice = ? AND s.tointerface = ? LIMIT 1",
                        {from.host, from.interface, to.host, to.interface})
                .is_null();
}

bool DesignerTables::write_frame_relay_connection(const LinkEnd& a, const LinkEnd& b, int line) {
    // Worked out before any row is added: the pair shares a line only if earlier pairs link the
    // interfaces in both directions. Example: the first pair between R1/S0 and R2/S0 finds none
    // and gets its own line.
    const bool own_line = !linked_by_subinterfaces(b, a) || !linked_by_subinterfaces(a, b);
    // One new sub-interface at an end: the next number of its main interface,
    // which counts as connected from its first sub-interface on.
    auto add_end = [&](const LinkEnd& end, const LinkEnd& far) {
        const auto index = interface_index(end.host, end.interface);
        // Thrown when the main interface has no ip row, because a sub-interface cannot be tied to
        // its ref without it.
        if (!index) throw db::DbError("frame relay", "no interface " + end.interface);
        // The new sub-interface number is the highest under this ref plus one. Example: ref 8 with
        // sub-interfaces 1 and 2 gets 3; a ref with none gets 1.
        const int last = static_cast<int>(session_
                                              .scalar("SELECT coalesce(max(sun_int_num), 0) FROM " +
                                                          kSubIntDet + " WHERE ref = ?",
                                                      {*index})
                                              .to_int());
        if (last == 0) set_connected(end.host, end.interface, true);
        session_.execute("INSERT INTO " + kSubIntDet +
                             " (sun_int_num, todevice, tointerface, ref) "
                             "VALUES (?, ?, ?, ?)",
                         {last + 1, far.host, far.interface, *index});
        return std::pair{*index, last + 1};
    };
    // Each end numbers its sub-interface independently, so the two numbers can differ.
    const auto [index_a, number_a] = add_end(a, b);
    const auto [index_b, number_b] = add_end(b, a);
    // Each new row records the other end's new number. Example: a new 3 and b new 1 give a's row
    // to_sub_int_num 1 and b's row 3.
    const std::string cross =
        "UPDATE " + kSubIntDet + " SET to_sub_int_num = ? WHERE ref = ? AND sun_int_num = ?";
    session_.execute(cross, {number_b, index_a, number_a});
    session_.execute(cross, {number_a, index_b, number_b});

    int shared = line;
    if (!own_line) {
        // The pairs made before between these interfaces carry the line; the
        // new pair's row, without a number yet, comes last.
        shared = static_cast<int>(session_
                                      .scalar(std::string("SELECT s.lineno ") + kSubinterfaceJoin +
                                                  "WHERE i.hostname = ? AND i.interfacetype = ? "
                                                  "AND s.todevice = ? AND s.tointerface = ? "
                                                  "ORDER BY s.rowid LIMIT 1",
                                              {b.host, b.interface, a.host, a.interface})
                                      .to_int());
    }
    const std::string number = "UPDATE " + kSubIntDet +
                               " SET lineno = ? WHERE ref = ? AND todevice = ? AND tointerface = ?";
    session_.execute(number, {shared, index_b, a.host, a.interface});
    session_.execute(number, {shared, index_a, b.host, b.interface});
    return own_line;
}

// -------------------------------------------------------------------- labels

void DesignerTables::store_plain_label(const std::string& host, int line, Point at) {
    // Matched by host and line, so the label goes to that device's interface row on the line.
    session_.execute(
        "UPDATE " + kIp + " SET label_x = ?, label_y = ? WHERE hostname = ? AND lineno = ?",
        {at.x, at.y, host, line});
}

void DesignerTables::store_subinterface_label(const LinkEnd& end, const LinkEnd& far, Point at) {
    // Without the main interface nothing is stored, and the call returns without error.
    const auto index = interface_index(end.host, end.interface);
    if (!index) return;
    // Every sub-interface row of the interface facing `far` gets the same place.
    session_.execute("UPDATE " + kSubIntDet +
                         " SET label_x = ?, label_y = ? "
                         "WHERE ref = ? AND todevice = ? AND tointerface = ?",
                     {at.x, at.y, *index, far.host, far.interface});
}

void DesignerTables::copy_pair_label(const LinkEnd& end, const LinkEnd& far) {
    // Reads the place of the earliest row facing `far`; if there is none, nothing changes.
    auto rs = session_.open_recordset(
        std::string("SELECT s.label_x, s.label_y ") + kSubinterfaceJoin +
            "WHERE i.hostname = ? AND i.interfacetype = ? AND s.todevice = ? "
            "AND s.tointerface = ? ORDER BY s.rowid LIMIT 1",
        {end.host, end.interface, far.host, far.interface});
    if (rs.eof()) return;
    store_subinterface_label(end, far, {rs.field(0).to_double(), rs.field(1).to_double()});
}

std::optional<LineEnd> DesignerTables::line_end(int line, const std::string& host) {
    // ip is searched first, so a line number found there wins over one in sub_int_det.
    auto rs = session_.open_recordset(
        "SELECT interfacetype, todevice, tointerface, label_x, label_y FROM " + kIp +
            " WHERE lineno = ? AND hostname = ? ORDER BY rowid LIMIT 1",
        {line, host});
    if (!rs.eof())
        return LineEnd{rs.text(0),
                       rs.text(1),
                       rs.text(2),
                       {rs.field(3).to_double(), rs.field(4).to_double()},
                       false};
    // Only reached when no ip row of this host is on the line.
    rs = session_.open_recordset(
        std::string("SELECT i.interfacetype, s.todevice, s.tointerface, "
                    "s.label_x, s.label_y ") +
            kSubinterfaceJoin + "WHERE s.lineno = ? AND i.hostname = ? ORDER BY s.rowid LIMIT 1",
        {line, host});
    if (rs.eof()) return std::nullopt;
    return LineEnd{rs.text(0),
                   rs.text(1),
                   rs.text(2),
                   {rs.field(3).to_double(), rs.field(4).to_double()},
                   true};
}

// Only connected interfaces are read; rows whose x is 0 are skipped as unplaced, since
// clear_connection resets labels to 0.
std::vector<StoredLabel> DesignerTables::interface_labels() {
    std::vector<StoredLabel> labels;
    auto rs = session_.open_recordset("SELECT interfacetype, label_x, label_y, hostname FROM " +
                                      kIp + " WHERE connected <> 0 ORDER BY rowid");
    for (; !rs.eof(); rs.move_next()) {
        const double x = rs.field(1).to_double();
        // A label placed at exactly x = 0 is skipped too.
        if (x == 0) continue;
        labels.push_back({rs.text(3), rs.text(0), {x, rs.field(2).to_double()}});
    }
    return labels;
}

std::vector<StoredLabel> DesignerTables::subinterface_labels() {
    std::vector<StoredLabel> labels;
    // No filter: every sub-interface row with a matching main interface is returned, across all
    // hosts.
    auto rs = session_.open_recordset(
        std::string("SELECT i.interfacetype, s.label_x, s.label_y, i.hostname ") +
        kSubinterfaceJoin + "ORDER BY s.rowid");
    for (; !rs.eof(); rs.move_next())
        labels.push_back(
            {rs.text(3), rs.text(0), {rs.field(1).to_double(), rs.field(2).to_double()}});
    return labels;
}

// ------------------------------------------------------------- whole rows

std::optional<int> DesignerTables::template_index(std::string_view model) {
    // If a model is listed twice, the earliest row wins.
    auto value = session_.scalar(
        "SELECT \"index\" FROM " + kDeviceTemplate + " WHERE device = ? ORDER BY rowid LIMIT 1",
        {std::string(model)});
    if (value.is_null()) return std::nullopt;
    return static_cast<int>(value.to_int());
}

std::vector<std::string> DesignerTables::template_models() {
    std::vector<std::string> models;
    auto rs = session_.open_recordset("SELECT device FROM " + kDeviceTemplate + " ORDER BY rowid");
    for (; !rs.eof(); rs.move_next()) models.push_back(rs.text(0));
    return models;
}

void DesignerTables::insert_interface(const InterfaceRow& row) {
    // The stored index is written as given, so restored sub_int_det rows whose ref holds that
    // index still join to this interface.
    session_.execute(
        "INSERT INTO " + kIp +
            " (interfacetype, ipadd, maskadd, hostname, connected, todevice, "
            "tointerface, lineno, int_category, label_x, label_y, \"index\") "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {row.interfacetype, row.ipadd, row.maskadd, row.hostname, row.connected, row.todevice,
         row.tointerface, row.lineno, row.int_category, row.label_x, row.label_y, row.index});
}

std::vector<std::vector<db::Value>> DesignerTables::subinterface_rows() {
    std::vector<std::vector<db::Value>> rows;
    // Each value is copied in the table's own column order, so insert_subinterface_row can write
    // it back position by position.
    auto rs = session_.open_recordset("SELECT * FROM " + kSubIntDet + " ORDER BY rowid");
    for (; !rs.eof(); rs.move_next()) {
        std::vector<db::Value> row;
        for (int i = 0; i < rs.field_count(); ++i) row.push_back(rs.field(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

void DesignerTables::insert_subinterface_row(const std::vector<db::Value>& values) {
    // Column names are read from the table, not fixed here, so the row is bound to whatever
    // columns sub_int_det has.
    const auto columns = session_.column_names("sub_int_det");
    std::string names;
    std::string marks;
    // Only as many columns as there are values are named. Example: 8 columns and 6 values name the
    // first 6; surplus values are dropped.
    for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
        if (i) {
            names += ", ";
            marks += ", ";
        }
        names += db::quote_identifier(columns[i]);
        marks += "?";
    }
    // Empty when either the table has no columns or no values were given; nothing is inserted
    // then.
    if (names.empty()) return;
    std::vector<db::Value> bound(values.begin(),
                                 values.begin() + std::min(values.size(), columns.size()));
    session_.execute("INSERT INTO " + kSubIntDet + " (" + names + ") VALUES (" + marks + ")",
                     bound);
}

// ------------------------------------------------------------------- removal

void DesignerTables::lower_line_numbers(int line) {
    session_.execute("UPDATE " + kIp + " SET lineno = lineno - 1 WHERE lineno > 0 AND lineno > ?",
                     {line});
    session_.execute(
        "UPDATE " + kSubIntDet + " SET lineno = lineno - 1 WHERE lineno > 0 AND lineno > ?",
        {line});
}

void DesignerTables::clear_connection(const std::string& host, const std::string& name) {
    // 'UA' differs from 'NA', so a cleared interface is offered again by free_interfaces.
    session_.execute("UPDATE " + kIp +
                         " SET connected = 0, todevice = 'UA', tointerface = 'UA', lineno = 0, "
                         "label_x = 0, label_y = 0 WHERE hostname = ? AND interfacetype = ?",
                     {host, name});
}

void DesignerTables::delete_interfaces(const std::string& host) {
    // Only ip rows go; this device's sub_int_det rows are not touched here.
    session_.execute("DELETE FROM " + kIp + " WHERE hostname = ?", {host});
}

void DesignerTables::delete_interface_on_line(const std::string& host, int line) {
    // Removes the host's interface rows on that line, whatever their connected state.
    session_.execute("DELETE FROM " + kIp + " WHERE hostname = ? AND lineno = ?", {host, line});
}

std::vector<SubinterfaceLink> DesignerTables::subinterfaces(const std::string& host,
                                                            const std::string& name) {
    std::vector<SubinterfaceLink> links;
    // to_sub_int_num is read as text into the link.
    auto rs = session_.open_recordset(std::string("SELECT s.sun_int_num, s.todevice, "
                                                  "s.tointerface, s.to_sub_int_num ") +
                                          kSubinterfaceJoin +
                                          "WHERE i.hostname = ? AND i.interfacetype = ? "
                                          "ORDER BY s.sun_int_num, s.rowid",
                                      {host, name});
    for (; !rs.eof(); rs.move_next())
        links.push_back(
            {static_cast<int>(rs.field(0).to_int()), rs.text(1), rs.text(2), rs.text(3)});
    return links;
}

bool DesignerTables::has_subinterfaces(const std::string& host, const std::string& name) {
    // True when at least one sub-interface row hangs off this main interface.
    return !session_
                .scalar(std::string("SELECT s.ref ") + kSubinterfaceJoin +
                            "WHERE i.hostname = ? AND i.interfacetype = ? LIMIT 1",
                        {host, name})
                .is_null();
}

int DesignerTables::count_on_line(int line) {
    // Counts across all hosts; the inner join leaves out rows whose ref matches no ip index.
    return static_cast<int>(
        session_
            .scalar(std::string("SELECT count(*) ") + kSubinterfaceJoin + "WHERE s.lineno = ?",
                    {line})
            .to_int());
}

void DesignerTables::delete_subinterface(int ref, int number) {
    // Only the sub-interface row goes; the main interface's connected flag is left to
    // set_connected.
    session_.execute("DELETE FROM " + kSubIntDet + " WHERE ref = ? AND sun_int_num = ?",
                     {ref, number});
}

void DesignerTables::set_connected(const std::string& host, const std::string& name,
                                   bool connected) {
    session_.execute(
        "UPDATE " + kIp + " SET connected = ? WHERE hostname = ? AND interfacetype = ?",
        {connected, host, name});
}

std::vector<DesignerTables::SubinterfaceEnd> DesignerTables::subinterface_ends(
    const std::string& host) {
    std::vector<SubinterfaceEnd> ends;
    // Only main interfaces marked connected are read, ordered by line and then insertion.
    auto rs =
        session_.open_recordset(std::string("SELECT i.interfacetype, s.sun_int_num, s.lineno, "
                                            "s.todevice, s.tointerface, "
                                            "s.to_sub_int_num ") +
                                    kSubinterfaceJoin +
                                    "WHERE i.hostname = ? AND i.connected <> 0 "
                                    "ORDER BY s.lineno, s.rowid",
                                {host});
    for (; !rs.eof(); rs.move_next())
        ends.push_back({rs.text(0), static_cast<int>(rs.field(1).to_int()),
                        static_cast<int>(rs.field(2).to_int()), rs.text(3), rs.text(4),
                        static_cast<int>(rs.field(5).to_int())});
    return ends;
}

std::vector<InterfaceRow> DesignerTables::plain_connections(const std::string& host) {
    std::vector<InterfaceRow> rows;
    // lineno <> 0 leaves out cleared interfaces and main interfaces that only carry
    // sub-interfaces.
    auto rs = session_.open_recordset("SELECT * FROM " + kIp +
                                          " WHERE hostname = ? AND connected <> 0 AND lineno <> 0 "
                                          "ORDER BY lineno, rowid",
                                      {host});
    for (; !rs.eof(); rs.move_next()) rows.push_back(interface_from(rs));
    return rows;
}

std::optional<DesignerTables::SubinterfacePeer> DesignerTables::subinterface_peer(int ref,
                                                                                  int number) {
    // Keyed by the main interface's index and the sub-interface number; the earliest row wins.
    auto rs = session_.open_recordset(
        "SELECT todevice, tointerface, to_sub_int_num, lineno FROM " + kSubIntDet +
            " WHERE sun_int_num = ? AND ref = ? ORDER BY rowid LIMIT 1",
        {number, ref});
    if (rs.eof()) return std::nullopt;
    return SubinterfacePeer{rs.text(0), rs.text(1), static_cast<int>(rs.field(2).to_int()),
                            static_cast<int>(rs.field(3).to_int())};
}

int DesignerTables::count_towards(const LinkEnd& end, const LinkEnd& far) {
    // Counts every sub-interface row of `end` facing `far`, so several pairs between the same
    // interfaces are all counted.
    return static_cast<int>(session_
                                .scalar(std::string("SELECT count(*) ") + kSubinterfaceJoin +
                                            "WHERE i.hostname = ? AND i.interfacetype = ? "
                                            "AND s.todevice = ? AND s.tointerface = ?",
                                        {end.host, end.interface, far.host, far.interface})
                                .to_int());
}

}  // namespace vexlab::designer
