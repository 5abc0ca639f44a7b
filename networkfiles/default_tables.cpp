#include "networkfiles/default_tables.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "commands/config/routing.h"
#include "networkfiles/file_format.h"
#include "networkfiles/network_file.h"
#include "networkfiles/network_file_writer.h"
#include "platform/db_session.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/database_builder.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::networkfiles {

namespace {

// Commands fill these; a fresh start has none of it.  Nothing writes or reads
// eth_iplist and sw_riplist: they are emptied so that rows a database of an
// earlier version holds do not linger.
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

}  // namespace

void reset_default_tables(state::AppState& app) {
    db::DatabaseSession& session = app.session;
    // Every table is rewritten, or none: a failure halfway leaves the
    // network as it was.
    db::DatabaseSession::Transaction reset(session);
    for (const char* table : kEmptySharedTables)
        session.execute("DELETE FROM " + db::quote_identifier(table));
    for (const auto& table : state::seeded_default_tables()) restore_from_seed(session, table);
    restore_settings(session, app.table_set.routervariables_table);
    for (const SeedCopy& copy : kCopySeeds)
        session.execute("INSERT INTO " + db::quote_identifier(copy.table) + " (" + copy.columns +
                        ") SELECT " + copy.columns + " FROM " + db::quote_identifier(copy.seed) +
                        " ORDER BY rowid");
    commands::derive_network_statements(session, app.table_set);
    commands::derive_area_settings(session, app.table_set);
    reset.commit();
}

namespace {

using text::quoted;

// Where a part of the default network's text comes from: a table, and
// where known its row (by row number) and column.
std::string table_named(const std::string& table) {
    return "table " + table;
}
std::string row_of(const std::string& table, std::int64_t row, const std::string& column = {}) {
    return "table " + table + " (row " + std::to_string(row) +
           (column.empty() ? "" : ", column " + column) + ")";
}

// The default network as the reset makes it, written as a configuration
// file, with the table and row each line of the text comes from.
class DefaultNetworkText {
public:
    DefaultNetworkText() {
        writer_.on_row = [this](std::int64_t row) {
            if (!rows_of_.empty()) mark(row_of(rows_of_, row));
        };
    }
    // The lines written from here on come from `origin`; the records of a
    // routing view or a dump written from here on from their rows of
    // `rows_of` (none when empty).
    void from(std::string origin, std::string rows_of = {}) {
        mark(std::move(origin));
        rows_of_ = std::move(rows_of);
    }
    NetworkFileWriter& writer() { return writer_; }

    // Where the line (from 1) comes from.
    const std::string& origin_of(int line) const {
        const Part* found = &parts_.front();
        for (const Part& part : parts_)
            if (part.first_line <= line) found = &part;
        return found->origin;
    }

private:
    void mark(std::string origin) { parts_.push_back({lines_written(), std::move(origin)}); }

    // The number of the line written next, counted on from the last count
    // as the reader counts lines (platform::split_lines): a lone CR or LF
    // inside a value ends a line too.  Every part ends with a whole line.
    int lines_written() {
        const std::string& text = writer_.text();
        for (; counted_ < text.size(); ++counted_) {
            const char c = text[counted_];
            if (c == '\r' && counted_ + 1 < text.size() && text[counted_ + 1] == '\n') ++counted_;
            if (c == '\r' || c == '\n') ++lines_;
        }
        return lines_ + 1;
    }

    struct Part {
        int first_line;
        std::string origin;
    };
    NetworkFileWriter writer_;
    std::vector<Part> parts_;
    std::string rows_of_;
    std::size_t counted_ = 0;
    int lines_ = 0;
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

std::string fault_in(const std::string& origin, const std::string& why) {
    return "the default network's " + origin + " " + why;
}

// The reader speaks of a file; here the file is the network the tables make.
std::string of_the_network(std::string reason) {
    for (std::size_t at = reason.find("the file"); at != std::string::npos;
         at = reason.find("the file", at))
        reason.replace(at, 8, "the network");
    return reason;
}

struct DeviceRow {
    std::int64_t row = 0;  // in device_def
    std::int64_t kind = 0;
    std::string model, name;
};

// Each device of device_def by its name in lower case, checked: named once,
// of a model the program knows and of that model's kind.
std::variant<std::map<std::string, DeviceRow>, std::string> default_devices(
    db::DatabaseSession& session) {
    std::map<std::string, DeviceRow> devices;
    db::Recordset rows =
        session.open_recordset("SELECT rowid, \"index\", Dev_cat, Device_Name FROM " +
                               db::quote_identifier("device_def") + " ORDER BY rowid");
    for (; !rows.eof(); rows.move_next()) {
        DeviceRow device{rows.field(0).to_int(), rows.field(1).to_int(), rows.text(2),
                         rows.text(3)};
        const std::string origin = row_of("device_def", device.row);
        const auto kind = kind_of_model(device.model);
        if (!kind)
            return fault_in(origin, "gives the device " + quoted(device.name) + " the model " +
                                        quoted(device.model) +
                                        ", which is no model the program knows");
        if (rows.field(1).is_null() || device.kind != state::kind_number(*kind))
            return fault_in(origin, "gives the device " + quoted(device.name) + " the kind " +
                                        quoted(rows.text(1)) + ", where its model " +
                                        quoted(device.model) + " is of the kind " +
                                        std::to_string(state::kind_number(*kind)));
        if (!devices.emplace(text::lower(device.name), device).second)
            return fault_in(origin, "names the device " + quoted(device.name) + " twice");
    }
    return devices;
}

// The settings' keys are the template's, row for row: a key the template
// lacks is a setting no command finds and no file reads back.
std::optional<std::string> settings_key_fault(db::DatabaseSession& session,
                                              const std::string& settings,
                                              const std::vector<std::string>& template_keys) {
    db::Recordset rows = session.open_recordset("SELECT rowid, Config_Variable FROM " +
                                                db::quote_identifier(settings) + " ORDER BY rowid");
    std::size_t k = 0;
    for (; !rows.eof(); rows.move_next(), ++k) {
        const std::string origin = row_of(settings, rows.field(0).to_int(), "Config_Variable");
        if (k >= template_keys.size())
            return fault_in(origin, "holds the setting " + quoted(rows.text(1)) +
                                        ", after the last of config_template");
        if (rows.text(1) != template_keys[k])
            return fault_in(origin, "holds the setting " + quoted(rows.text(1)) +
                                        " where config_template has " + quoted(template_keys[k]));
    }
    if (k < template_keys.size())
        return fault_in(table_named(settings),
                        "lacks the setting " + quoted(template_keys[k]) + " of config_template");
    return std::nullopt;
}

// The program finds a router's interfaces through its row of int_device:
// int_det's ref is that row's index.  So every router of device_def has
// one row in int_device_def, numbered as the routing view numbers the
// router (a saved network numbers it so, and the load joins by that number),
// with its rows in int_det_def; and every row of int_det_def names such an
// index.
std::optional<std::string> interface_join_fault(
    db::DatabaseSession& session, const std::map<std::string, DeviceRow>& devices,
    const std::map<std::string, std::int64_t>& number_of) {
    std::map<std::int64_t, std::string> router_at;  // by its int_device_def index
    std::map<std::string, std::int64_t> row_of_router;
    {
        db::Recordset rows =
            session.open_recordset("SELECT rowid, \"index\", dev_name FROM " +
                                   db::quote_identifier("int_device_def") + " ORDER BY rowid");
        for (; !rows.eof(); rows.move_next()) {
            const std::string origin = row_of("int_device_def", rows.field(0).to_int());
            const std::string name = rows.text(2);
            const auto device = devices.find(text::lower(name));
            if (device == devices.end() ||
                device->second.kind != state::kind_number(state::DeviceKind::Router))
                return fault_in(
                    origin, "names " + quoted(name) + ", which is no router of " + "device_def");
            if (!row_of_router.emplace(text::lower(name), rows.field(0).to_int()).second)
                return fault_in(origin, "names the router " + quoted(name) + " twice");
            const auto number = number_of.find(text::lower(name));
            const db::Value& index = rows.field(1);
            if (number != number_of.end() &&
                (index.is_null() || index.type() != db::ValueType::Number ||
                 index.to_int() != number->second))
                return fault_in(origin, "numbers the router " + quoted(name) + " " +
                                            quoted(index.to_text()) +
                                            ", where the routing view numbers it " +
                                            std::to_string(number->second));
            if (!index.is_null()) router_at.emplace(index.to_int(), name);
        }
    }
    for (const auto& [key, device] : devices)
        if (device.kind == state::kind_number(state::DeviceKind::Router) &&
            !row_of_router.count(key))
            return fault_in(table_named("int_device_def"),
                            "has no row for the router " + quoted(device.name));
    std::set<std::int64_t> with_interfaces;
    {
        db::Recordset rows = session.open_recordset(
            "SELECT rowid, ref FROM " + db::quote_identifier("int_det_def") + " ORDER BY rowid");
        for (; !rows.eof(); rows.move_next()) {
            const db::Value& ref = rows.field(1);
            if (ref.is_null() || !router_at.count(ref.to_int()))
                return fault_in(row_of("int_det_def", rows.field(0).to_int(), "ref"),
                                "names the index " + quoted(ref.to_text()) +
                                    ", which no row of int_device_def holds");
            with_interfaces.insert(ref.to_int());
        }
    }
    for (const auto& [index, name] : router_at)
        if (!with_interfaces.count(index))
            return fault_in(table_named("int_det_def"),
                            "lists no interface of the router " + quoted(name));
    return std::nullopt;
}

// The settings table's devices: the key column, then for each device its
// pristine column and its working column.
std::optional<std::string> settings_devices_fault(db::DatabaseSession& session,
                                                  const std::string& settings,
                                                  std::vector<std::string>& devices) {
    const std::vector<std::string> columns = session.column_names(settings);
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
    return std::nullopt;
}

// The devices of the settings and the rows of device_def name each other.
std::optional<std::string> device_rows_fault(const std::vector<std::string>& devices,
                                             const std::map<std::string, DeviceRow>& device_rows,
                                             const std::string& settings) {
    for (const std::string& device : devices)
        if (!device_rows.count(text::lower(device)))
            return fault_in(table_named("device_def"),
                            "has no row for the device " + quoted(device) + " of " + settings);
    for (const auto& [key, device] : device_rows)
        if (std::none_of(devices.begin(), devices.end(),
                         [&](const std::string& d) { return text::iequals(d, key); }))
            return fault_in(row_of("device_def", device.row),
                            "names the device " + quoted(device.name) +
                                ", which has no settings column in " + settings);
    return std::nullopt;
}

// Each device's block of the text: its model, its name and its pristine
// settings.
void write_device_blocks(db::DatabaseSession& session, const std::string& settings,
                         const std::vector<std::string>& devices,
                         const std::map<std::string, DeviceRow>& device_rows,
                         DefaultNetworkText& text) {
    NetworkFileWriter& writer = text.writer();
    db::Recordset rows = session.open_recordset("SELECT rowid, * FROM " +
                                                db::quote_identifier(settings) + " ORDER BY rowid");
    for (const std::string& device : devices) {
        const DeviceRow& row = device_rows.at(text::lower(device));
        const std::string pristine = state::pristine_column(device);
        // Every device's pristine column stands beside it: checked above.
        const int column = *rows.field_index(pristine);
        text.from(row_of("device_def", row.row, "Dev_cat"));
        writer.line("<" + row.model + ">");
        text.from(table_named(settings) + " (column " + pristine + ")");
        writer.line("[" + device + "]");
        for (rows.move_first(); !rows.eof(); rows.move_next()) {
            text.from(row_of(settings, rows.field(0).to_int(), pristine));
            writer.setting(rows.text(1), rows.text(column));
        }
    }
}

// Save Config writes the network the reset makes as this text, and
// refuses to write what would not read back as it is.
std::optional<std::string> read_back_fault(const std::string& written, const NetworkFile& network,
                                           DefaultNetworkText& text) {
    try {
        check_reads_back(written, network);
    } catch (const NetworkFileError& error) {
        return fault_in(text.origin_of(error.line()),
                        "would make Save Config refuse the network: " + error.reason());
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> default_network_fault(db::DatabaseSession& session) {
    const state::NetworkTableSet set = state::NetworkTableSet::default_set();
    const std::string settings = set.routervariables_table;

    std::vector<std::string> devices;
    if (auto fault = settings_devices_fault(session, settings, devices)) return fault;

    FileShapes shapes;
    {
        db::Recordset keys =
            session.open_recordset("SELECT Config_Variable FROM " +
                                   db::quote_identifier("config_template") + " ORDER BY rowid");
        for (; !keys.eof(); keys.move_next()) shapes.setting_keys.push_back(keys.text(0));
    }
    if (auto fault = settings_key_fault(session, settings, shapes.setting_keys)) return fault;

    auto listed = default_devices(session);
    if (auto* fault = std::get_if<std::string>(&listed)) return *fault;
    const auto& device_rows = std::get<std::map<std::string, DeviceRow>>(listed);
    if (auto fault = device_rows_fault(devices, device_rows, settings)) return fault;

    DefaultNetworkText text;
    NetworkFileWriter& writer = text.writer();
    writer.line(kConfigurationMark);
    write_device_blocks(session, settings, devices, device_rows, text);
    text.from(table_named(settings));
    writer.line(std::string(kNetpathKey) + ":");
    const std::pair<std::string, std::string> views[] = {{set.rout_dev_table, set.route_ip_table},
                                                         {set.ospf_dev_table, set.ospf_ip_table},
                                                         {set.eigrp_dev_table, set.eigrp_ip_table}};
    for (std::size_t v = 0; v < 3; ++v) {
        const std::string devices_table = state::seed_table(views[v].first);
        const std::string interfaces_table = state::seed_table(views[v].second);
        text.from("tables " + devices_table + " and " + interfaces_table, interfaces_table);
        writer.routing_view(session, kRoutingViews[v], devices_table, interfaces_table);
        shapes.views[v] = table_shape(session, interfaces_table);
    }
    writer.description("");
    for (std::size_t d = 0; d < kDumpCount; ++d) {
        const DumpSection& dump = kDumpSections[d];
        if (const auto table = reset_source(dump)) {
            text.from(table_named(*table), *table);
            writer.dump(session, dump.header, *table);
            shapes.dumps[d] = table_shape(session, *table);
        } else {
            text.from(table_named(std::string(dump.table)));
            writer.line(dump.header);
            shapes.dumps[d] = table_shape(session, dump.table);
        }
    }
    writer.line(kStatementsEnd);
    shapes.frame_map = table_shape(session, state::seed_table(set.frame_map_table));

    NetworkFile network;
    try {
        network = parse_network_file(writer.text(), NetworkFileKind::Configuration, shapes);
    } catch (const NetworkFileError& error) {
        return fault_in(
            text.origin_of(error.line()),
            "does not make a whole network with the others: " + of_the_network(error.reason()));
    }
    if (auto fault = read_back_fault(writer.text(), network, text)) return fault;

    // Every device has its interfaces: records in the routing view, and a
    // router its row in int_device_def and its rows in int_det_def.
    const std::string routing = "tables " + state::seed_table(set.rout_dev_table) + " and " +
                                state::seed_table(set.route_ip_table);
    std::map<std::string, std::int64_t> number_of;
    for (const RoutingRecord& record : network.views[0])
        number_of.emplace(text::lower(record.dev_name), record.dev_no);
    for (const DeviceBlock& device : network.devices)
        if (!number_of.count(text::lower(device.name)))
            return fault_in(routing, "list no interface of the device " + quoted(device.name));
    return interface_join_fault(session, device_rows, number_of);
}

}  // namespace vexlab::networkfiles
