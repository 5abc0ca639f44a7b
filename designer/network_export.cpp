/*
 * Turns the design tables into the text of an exported network file. exported_network_text works
 * on one session inside one transaction. It reads the devices in creation order and rebuilds
 * configdata with one column per device. It then recreates six designer_-prefixed copies of the
 * routing tables from the schema registry, fills them, and hands those table names to the network
 * file writer section by section. Each table must be built before the writer step that reads it by
 * name.
 */
#include "designer/network_export.h"

#include <map>
#include <vector>

#include "networkfiles/network_file_writer.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "state/schema_registry.h"
#include "state/vocabulary.h"

namespace vexlab::designer {

namespace {

// The scratch copies of the three routing views the export fills.
constexpr const char* kScratchTables[] = {"rout_dev", "route_ip",  "ospf_dev",
                                          "ospf_ip",  "eigrp_dev", "eigrp_ip"};

// Prefixes a base table name, so "rout_dev" becomes "designer_rout_dev". The export fills its own
// tables and inserts no rows into the base ones.
std::string scratch(std::string_view table) {
    return "designer_" + std::string(table);
}

// The design's tables, quoted once for the statements below.
const std::string kIp = db::quote_identifier("ip");
const std::string kSubIntDet = db::quote_identifier("sub_int_det");
const std::string kDeviceNames = db::quote_identifier("devicenames");
const std::string kDeviceTemplate = db::quote_identifier("devicetemplate");
const std::string kConfigTemplate = db::quote_identifier("config_template");
const std::string kConfigData = db::quote_identifier("configdata");

struct Device {
    std::string host;
    std::string model;
};

// The LEFT JOIN keeps a device even when no template row matches its ref. Ordering by index, then
// by rowid among equal indexes, fixes both the column order of configdata and the device numbers
// of the routing rows.
std::vector<Device> devices_in_order(db::DatabaseSession& session) {
    std::vector<Device> devices;
    auto rs = session.open_recordset("SELECT n.hostname, t.device FROM " + kDeviceNames +
                                     " AS n LEFT JOIN " + kDeviceTemplate +
                                     " AS t ON t.\"index\" = n.ref ORDER BY n.\"index\", n.rowid");
    for (; !rs.eof(); rs.move_next()) devices.push_back({rs.text(0), rs.text(1)});
    return devices;
}

// The settings of every device: the template's keys in stored order, one
// column per device, each cell the key's default unless the design says
// otherwise.
void build_settings(db::DatabaseSession& session, const std::vector<Device>& devices) {
    std::vector<std::string> keys;
    std::vector<std::string> defaults;
    // The key and the default are taken by position, as the first two columns of config_template;
    // rowid order is the template's stored order.
    auto rs = session.open_recordset("SELECT * FROM " + kConfigTemplate + " ORDER BY rowid");
    for (; !rs.eof(); rs.move_next()) {
        keys.push_back(rs.text(0));
        defaults.push_back(rs.text(1));
    }
    // Keys are found without regard to letter case, as the settings table
    // finds them.
    std::map<std::string, std::vector<std::size_t>> rows_of_key;
    // Several template rows may share a key that differs only in letter case, and each of them
    // receives the value: rows "Hostname" and "HOSTNAME" both sit under "hostname", so one set
    // call writes both.
    for (std::size_t i = 0; i < keys.size(); ++i) rows_of_key[text::lower(keys[i])].push_back(i);
    std::map<std::string, std::size_t> column_of_host;
    // cells[d][row] starts as every row's template default, so a key the design never sets keeps
    // its default.
    std::vector<std::vector<std::string>> cells(devices.size(), defaults);
    for (std::size_t d = 0; d < devices.size(); ++d) column_of_host[devices[d].host] = d;
    auto set = [&](std::size_t device, const std::string& key, const std::string& value) {
        auto found = rows_of_key.find(text::lower(key));
        // A key the template lacks is dropped: an interface whose "_ip_address" key is not in the
        // template adds no cell.
        if (found == rows_of_key.end()) return;
        for (std::size_t row : found->second) cells[device][row] = value;
    };
    for (std::size_t d = 0; d < devices.size(); ++d) set(d, "hostname", devices[d].host);
    // Rows whose address is the text 'NA' give no cells, and a row whose host names no device is
    // skipped below.
    auto ip = session.open_recordset("SELECT interfacetype, ipadd, maskadd, hostname FROM " + kIp +
                                     " WHERE ipadd <> 'NA' ORDER BY rowid");
    for (; !ip.eof(); ip.move_next()) {
        auto device = column_of_host.find(ip.text(3));
        if (device == column_of_host.end()) continue;
        const std::string interface = ip.text(0);
        // An empty address marks both keys "Unassigned", the mask too, whatever maskadd holds. For
        // example, interface "Serial0" with no address gives Serial0_ip_address and
        // Serial0_dec_mask both "Unassigned".
        const bool assigned = !ip.text(1).empty();
        set(device->second, interface + "_ip_address", assigned ? ip.text(1) : "Unassigned");
        set(device->second, interface + "_dec_mask", assigned ? ip.text(2) : "Unassigned");
    }

    // The table is dropped and created anew because its columns follow the current device list.
    session.execute("DROP TABLE IF EXISTS " + kConfigData);
    std::string create =
        "CREATE TABLE " + kConfigData +
        " (Config_Variable TEXT COLLATE NOCASE, \"default\" LONGTEXT COLLATE NOCASE";
    std::string marks = "?, ?";
    for (const auto& device : devices) {
        create += ", " + db::quote_identifier(device.host) + " LONGTEXT COLLATE NOCASE";
        marks += ", ?";
    }
    session.execute(create + ")");
    // There is one placeholder per column (the key, the default and one per device), so three
    // devices give "?, ?, ?, ?, ?".
    const std::string insert = "INSERT INTO " + kConfigData + " VALUES (" + marks + ")";
    for (std::size_t row = 0; row < keys.size(); ++row) {
        std::vector<db::Value> values = {keys[row], defaults[row]};
        for (std::size_t d = 0; d < devices.size(); ++d) values.emplace_back(cells[d][row]);
        session.execute(insert, values);
    }
}

// Each scratch table takes the base table's definition under its designer_ name, without the base
// definition's lookups. Dropping first lets the create statement succeed when a table of that name
// already exists.
void create_scratch_tables(db::DatabaseSession& session) {
    const auto& schema = state::SchemaRegistry::instance();
    for (const char* base : kScratchTables) {
        state::TableDef table = schema.get(base);
        table.name = scratch(base);
        table.lookups.clear();
        session.execute("DROP TABLE IF EXISTS " + db::quote_identifier(table.name));
        session.execute(state::SchemaRegistry::create_sql(table));
    }
}

// One row per device in each device table, one per interface that takes a
// connection and one per sub-interface in each interface table.
void build_routing_rows(db::DatabaseSession& session, const std::vector<Device>& devices) {
    std::map<std::string, int> number_of_host;
    for (std::size_t d = 0; d < devices.size(); ++d) {
        // Devices are numbered from 1 in device order. The same number goes into all three device
        // tables and becomes the ref of that device's interface rows.
        const int number = static_cast<int>(d) + 1;
        number_of_host[devices[d].host] = number;
        for (const char* table : {"rout_dev", "ospf_dev", "eigrp_dev"})
            session.execute("INSERT INTO " + db::quote_identifier(scratch(table)) +
                                " (dev_no, dev_name) VALUES (?, ?)",
                            {number, devices[d].host});
    }
    // Inserts one identical row into each of the three interface tables, with one placeholder per
    // value, so seven values give "?, ?, ?, ?, ?, ?, ?".
    auto insert = [&](const std::string& columns, const std::vector<db::Value>& values) {
        std::string marks;
        for (std::size_t i = 0; i < values.size(); ++i) marks += i ? ", ?" : "?";
        for (const char* table : {"route_ip", "ospf_ip", "eigrp_ip"})
            session.execute("INSERT INTO " + db::quote_identifier(scratch(table)) + " (" + columns +
                                ") VALUES (" + marks + ")",
                            values);
    };
    const std::string unassigned(state::marker::kUnassigned);
    auto or_unassigned = [&](const std::string& value) {
        return value.empty() ? unassigned : value;
    };
    auto ip = session.open_recordset(
        "SELECT interfacetype, ipadd, maskadd, hostname, connected, todevice, tointerface FROM " +
        kIp + " WHERE todevice <> 'NA' ORDER BY rowid");
    // running counts every fetched row, skipped ones too, so index is the row's 1-based position
    // in this query: if the second row is skipped, the third still gets index 3.
    int running = 0;
    for (; !ip.eof(); ip.move_next()) {
        ++running;
        const auto device = number_of_host.find(ip.text(3));
        if (device == number_of_host.end()) continue;
        // The far end is written only for a connected interface with a named far device. Otherwise
        // both next-hop columns take the unassigned marker, as an empty address or mask does.
        const bool faces = ip.field(4).to_bool() && !ip.text(5).empty();
        insert("int_name, ip, mask, next_hop_devname, next_hop_intname, ref, \"index\"",
               {ip.text(0), or_unassigned(ip.text(1)), or_unassigned(ip.text(2)),
                faces ? ip.text(5) : unassigned, faces ? ip.text(6) : unassigned, device->second,
                running});
    }
    // Each sub-interface is named after its interface and number, so "Serial0" and 2 give
    // "Serial0.2", and its far end is named the same way. These rows set no address, mask or index
    // column.
    auto sub = session.open_recordset(
        "SELECT i.hostname, i.interfacetype, s.sun_int_num, s.todevice, s.tointerface, "
        "s.to_sub_int_num FROM " +
        kIp + " AS i INNER JOIN " + kSubIntDet + " AS s ON i.\"index\" = s.ref ORDER BY s.rowid");
    for (; !sub.eof(); sub.move_next()) {
        const auto device = number_of_host.find(sub.text(0));
        if (device == number_of_host.end()) continue;
        insert("int_name, next_hop_devname, next_hop_intname, ref",
               {sub.text(1) + "." + sub.text(2), sub.text(3), sub.text(4) + "." + sub.text(5),
                device->second});
    }
}

}  // namespace

std::string exported_network_text(db::DatabaseSession& session, std::string_view description) {
    // Everything built here is scratch: the transaction is never committed.
    db::DatabaseSession::Transaction scratch_work(session);
    const auto devices = devices_in_order(session);
    build_settings(session, devices);
    create_scratch_tables(session);
    build_routing_rows(session, devices);

    networkfiles::NetworkFileWriter writer;
    writer.line(networkfiles::kExportedMark);
    std::vector<std::string> hosts;
    std::map<std::string, std::string> model_of_host;
    for (const auto& device : devices) {
        hosts.push_back(device.host);
        model_of_host[device.host] = device.model;
    }
    // The writer reads configdata by its plain name; hosts gives the columns to write in device
    // order, and the lambda gives each host's model.
    writer.device_blocks(session, "configdata", hosts,
                         [&](const std::string& host) { return model_of_host[host]; });
    using networkfiles::RoutingView;
    writer.routing_view(session, RoutingView::Routing, scratch("rout_dev"), scratch("route_ip"));
    writer.routing_view(session, RoutingView::Ospf, scratch("ospf_dev"), scratch("ospf_ip"));
    writer.routing_view(session, RoutingView::Eigrp, scratch("eigrp_dev"), scratch("eigrp_ip"));
    writer.description(description);
    writer.line(networkfiles::kSubinterfaceHeader);
    // Uses the same join, in the same rowid order, as the sub-interface routing rows. The number
    // is passed as the field value rather than as text.
    auto sub = session.open_recordset("SELECT i.hostname, i.interfacetype, s.sun_int_num FROM " +
                                      kIp + " AS i INNER JOIN " + kSubIntDet +
                                      " AS s ON i.\"index\" = s.ref ORDER BY s.rowid");
    for (; !sub.eof(); sub.move_next()) writer.subinterface(sub.text(0), sub.text(1), sub.field(2));
    writer.line(networkfiles::kSubinterfacesEnd);
    return writer.take();
}

}  // namespace vexlab::designer
