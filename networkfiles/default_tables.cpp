#include "networkfiles/default_tables.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/config/routing.h"
#include "networkfiles/file_format.h"
#include "networkfiles/network_file.h"
#include "networkfiles/network_file_writer.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/lan_tables.h"
#include "state/app_state.h"
#include "state/database_builder.h"
#include "state/table_set.h"

namespace vexlab::networkfiles {

namespace {

// Commands fill these; a fresh start has none of it.
constexpr const char* kEmptySharedTables[] = {
    "device",     "vlan_info",  "mac_addr",    "port_security", "int_device",        "int_det",
    "eth_iplist", "sw_riplist", "access_list", "nat_pool",      "network_statement",
};

// The shared device tables and the columns of their seeds a start copies.  A
// new int_det row is given only what identifies it; every other column starts
// from its default, as for an interface nobody has configured.
struct SeedCopy {
    const char* table;
    const char* seed;
    const char* columns;
};
constexpr SeedCopy kCopySeeds[] = {
    {"device", "device_def", "\"index\", Dev_cat, Device_Name"},
    {"int_device", "int_device_def", "\"index\", dev_name"},
    {"int_det", "int_det_def", "\"index\", int_name, ref"},
};

void restore_from_seed(db::DatabaseSession& session, const std::string& table) {
    const std::string seed = state::seed_table(table);
    const auto columns = session.column_names(seed);
    if (columns.empty())
        throw MissingSeedError("the shipped copy " + seed + " of " + table + " is missing");
    std::string list;
    for (const auto& column : columns)
        list += (list.empty() ? "" : ", ") + db::quote_identifier(column);
    session.execute("DELETE FROM " + db::quote_identifier(table));
    session.execute("INSERT INTO " + db::quote_identifier(table) + " (" + list + ") SELECT " +
                    list + " FROM " + db::quote_identifier(seed) + " ORDER BY rowid");
}

// Each device's working column takes the values of the pristine column to its
// left.  An unpaired last column has no pristine copy and is left alone.
void restore_settings(db::DatabaseSession& session, const std::string& table) {
    const auto names = session.column_names(table);
    std::string assignments;
    for (std::size_t working = 2; working < names.size(); working += 2)
        assignments += (assignments.empty() ? "" : ", ") + db::quote_identifier(names[working]) +
                       " = " + db::quote_identifier(names[working - 1]);
    if (!assignments.empty())
        session.execute("UPDATE " + db::quote_identifier(table) + " SET " + assignments);
}

bool has_addressed_router_ethernet(state::AppState& app) {
    const auto& t = app.table_set;
    return app.session
               .scalar("SELECT count(*) FROM " + db::quote_identifier(t.rout_dev_table) +
                       " AS d INNER JOIN " + db::quote_identifier(t.route_ip_table) +
                       " AS r ON d.dev_no = r.ref WHERE r.int_name LIKE '%ethernet%' "
                       "AND r.ip NOT IN ('UA', 'NA') AND EXISTS (SELECT 1 FROM " +
                       db::quote_identifier("device") +
                       " AS k "
                       "WHERE k.Device_Name = d.dev_name AND k.\"index\" = 1)")
               .to_int() > 0;
}

}  // namespace

void reset_default_tables(state::AppState& app) {
    db::DatabaseSession& session = app.session;
    for (const char* table : kEmptySharedTables)
        session.execute("DELETE FROM " + db::quote_identifier(table));
    for (const auto& table : state::seeded_default_tables()) restore_from_seed(session, table);
    restore_settings(session, app.table_set.routervariables_table);
    for (const SeedCopy& copy : kCopySeeds)
        session.execute("INSERT INTO " + db::quote_identifier(copy.table) + " (" + copy.columns +
                        ") SELECT " + copy.columns + " FROM " + db::quote_identifier(copy.seed) +
                        " ORDER BY rowid");

    // add_lan_members examines the whole network whatever interface prompted
    // it, so one run stands for the run per addressed router Ethernet
    // interface; a shipped network without addresses needs none.
    if (has_addressed_router_ethernet(app)) reachability::add_lan_members(session, app.table_set);
    reachability::build_sw_riplist(session, app.table_set);
    commands::derive_network_statements(session, app.table_set);
}

namespace {

using text::quoted;

// The default network as the reset makes it, written as a configuration
// file, with the table each part of the text comes from.
class DefaultNetworkText {
public:
    // The part written from here on comes from `tables`.
    void from(std::string tables) { parts_.push_back({lines_written(), std::move(tables)}); }
    NetworkFileWriter& writer() { return writer_; }

    // The tables of the part that holds the line (from 1).
    const std::string& tables_of(int line) const {
        const Part* found = &parts_.front();
        for (const Part& part : parts_)
            if (part.first_line <= line) found = &part;
        return found->tables;
    }

private:
    int lines_written() const {
        const std::string& text = writer_.text();
        int lines = 1;
        for (std::size_t at = text.find(kLineEnd); at != std::string::npos;
             at = text.find(kLineEnd, at + kLineEnd.size()))
            ++lines;
        return lines;
    }

    struct Part {
        int first_line;
        std::string tables;
    };
    NetworkFileWriter writer_;
    std::vector<Part> parts_;
};

// The table a configuration file's dump is read from when the reset makes
// the default network: the shipped copy of a member of the default set, the
// seed of a shared device table, or nothing for the tables the reset
// empties.
std::optional<std::string> reset_source(const DumpSection& dump) {
    if (dump.in_table_set) return state::seed_table(std::string(dump.table) + "_def");
    if (dump.table == "int_device" || dump.table == "int_det")
        return std::string(dump.table) + "_def";
    return std::nullopt;
}

std::string fault_in(const std::string& tables, const std::string& why) {
    return "the default network's " + tables + " " + why;
}

std::string table_named(const std::string& table) {
    return "table " + table;
}

// The reader speaks of a file; here the file is the network the tables make.
std::string of_the_network(std::string reason) {
    for (std::size_t at = reason.find("the file"); at != std::string::npos;
         at = reason.find("the file", at))
        reason.replace(at, 8, "the network");
    return reason;
}

}  // namespace

std::optional<std::string> default_network_fault(db::DatabaseSession& session) {
    const state::NetworkTableSet set = state::NetworkTableSet::default_set();
    const std::string settings = set.routervariables_table;

    // Its settings: the key column, then for each device its pristine column
    // and its working column.
    const std::vector<std::string> columns = session.column_names(settings);
    std::vector<std::string> devices;
    for (std::size_t working = 2; working < columns.size(); working += 2) {
        if (!text::iequals(columns[working - 1], state::pristine_column(columns[working])))
            return fault_in(table_named(settings),
                            "has no pristine column beside the device " + quoted(columns[working]));
        devices.push_back(columns[working]);
    }
    if (columns.size() % 2 == 0)
        return fault_in(table_named(settings),
                        "has the column " + quoted(columns.back()) + " without its pair");
    if (devices.empty()) return fault_in(table_named(settings), "names no device");

    std::map<std::string, std::string> model_of;  // by the name in lower case
    {
        db::Recordset rows =
            session.open_recordset("SELECT Device_Name, Dev_cat FROM " +
                                   db::quote_identifier("device_def") + " ORDER BY rowid");
        for (; !rows.eof(); rows.move_next())
            if (!model_of.emplace(text::lower(rows.text(0)), rows.text(1)).second)
                return fault_in(table_named("device_def"),
                                "names the device " + quoted(rows.text(0)) + " twice");
    }
    for (const std::string& device : devices)
        if (!model_of.count(text::lower(device)))
            return fault_in(table_named("device_def"),
                            "has no row for the device " + quoted(device) + " of " + settings);
    if (model_of.size() != devices.size())
        for (const auto& [device, model] : model_of)
            if (std::none_of(devices.begin(), devices.end(),
                             [&](const std::string& d) { return text::iequals(d, device); }))
                return fault_in(table_named("device_def"),
                                "names the device " + quoted(device) +
                                    ", which has no settings column in " + settings);

    DefaultNetworkText text;
    NetworkFileWriter& writer = text.writer();
    text.from(table_named(settings) + " (its pristine columns)");
    {
        db::Recordset rows = session.open_recordset(
            "SELECT * FROM " + db::quote_identifier(settings) + " ORDER BY rowid");
        for (const std::string& device : devices) {
            // Every device's pristine column stands beside it: checked above.
            const int pristine = *rows.field_index(state::pristine_column(device));
            writer.line("<" + model_of[text::lower(device)] + ">");
            writer.line("[" + device + "]");
            for (rows.move_first(); !rows.eof(); rows.move_next())
                writer.setting(rows.text(0), rows.text(pristine));
        }
    }
    writer.line(std::string(kNetpathKey) + ":");
    const std::pair<std::string, std::string> views[] = {{set.rout_dev_table, set.route_ip_table},
                                                         {set.ospf_dev_table, set.ospf_ip_table},
                                                         {set.eigrp_dev_table, set.eigrp_ip_table}};
    FileShapes shapes;
    for (std::size_t v = 0; v < 3; ++v) {
        const std::string devices_table = state::seed_table(views[v].first);
        const std::string interfaces_table = state::seed_table(views[v].second);
        text.from("tables " + devices_table + " and " + interfaces_table);
        writer.routing_view(session, kRoutingViews[v], devices_table, interfaces_table);
        shapes.views[v] = table_shape(session, interfaces_table);
    }
    writer.description("");
    for (std::size_t d = 0; d < kDumpCount; ++d) {
        const DumpSection& dump = kDumpSections[d];
        if (const auto table = reset_source(dump)) {
            text.from(table_named(*table));
            writer.dump(session, dump.header, *table);
            shapes.dumps[d] = table_shape(session, *table);
        } else {
            writer.line(dump.header);
            shapes.dumps[d] = table_shape(session, dump.table);
        }
    }
    shapes.frame_map = table_shape(session, state::seed_table(set.frame_map_table));
    {
        db::Recordset keys =
            session.open_recordset("SELECT Config_Variable FROM " +
                                   db::quote_identifier("config_template") + " ORDER BY rowid");
        for (; !keys.eof(); keys.move_next()) shapes.setting_keys.push_back(keys.text(0));
    }

    NetworkFile network;
    try {
        network = parse_network_file(writer.text(), NetworkFileKind::Configuration, shapes);
    } catch (const NetworkFileError& error) {
        return fault_in(
            text.tables_of(error.line()),
            "does not make a whole network with the others: " + of_the_network(error.reason()));
    }

    // Every device has its interfaces: records in the routing view, and a
    // router its row in int_device_def and its rows in int_det_def.
    const std::string routing = "tables " + state::seed_table(set.rout_dev_table) + " and " +
                                state::seed_table(set.route_ip_table);
    std::map<std::string, std::int64_t> number_of;
    for (const RoutingRecord& record : network.views[0])
        number_of.emplace(text::lower(record.dev_name), record.dev_no);
    // The values of one column of a dump's rows, in row order.
    const auto column_of = [&](std::string_view table, std::string_view column) {
        std::vector<db::Value> values;
        for (std::size_t d = 0; d < kDumpCount; ++d) {
            if (kDumpSections[d].table != table) continue;
            const int c = column_position(shapes.dumps[d], column);
            if (c < 0) continue;
            for (const auto& row : network.dumps[d]) values.push_back(row[c]);
        }
        return values;
    };
    std::set<std::string> in_int_device;
    for (const db::Value& name : column_of("int_device", "dev_name"))
        if (!in_int_device.insert(text::lower(name.to_text())).second)
            return fault_in(table_named("int_device_def"),
                            "names the router " + quoted(name.to_text()) + " twice");
    std::set<std::int64_t> with_interfaces;
    for (const db::Value& ref : column_of("int_det", "ref")) with_interfaces.insert(ref.to_int());
    for (const DeviceBlock& device : network.devices) {
        const auto number = number_of.find(text::lower(device.name));
        if (number == number_of.end())
            return fault_in(routing, "list no interface of the device " + quoted(device.name));
        if (device.kind != state::DeviceKind::Router) continue;
        if (!in_int_device.count(text::lower(device.name)))
            return fault_in(table_named("int_device_def"),
                            "has no row for the router " + quoted(device.name));
        if (!with_interfaces.count(number->second))
            return fault_in(table_named("int_det_def"),
                            "lists no interface of the router " + quoted(device.name));
    }
    return std::nullopt;
}

}  // namespace vexlab::networkfiles
