#include "networkfiles/network_loader.h"

#include <algorithm>
#include <array>
#include <deque>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "commands/config/routing.h"
#include "networkfiles/file_format.h"
#include "networkfiles/network_file.h"
#include "networkfiles/network_file_writer.h"
#include "networkfiles/router_ids.h"
#include "platform/atomic_file.h"
#include "platform/db_session.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/schema_registry.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::networkfiles {

namespace {

using db::quote_identifier;
using db::Value;

std::string read_file(const std::string& path) {
    try {
        return platform::read_whole_file(path);
    } catch (const platform::FileReadError& error) {
        throw LoadError(path, 0, error.what());
    }
}

// An exported file and its picture are written together: an export that a
// kill cut between its two renames is undone before the file is read, so
// that a new picture never shows beside the old network.
void set_right_exported_pair(const std::string& path) {
    try {
        platform::set_right_before_reading({picture_path_for(path), path});
    } catch (const platform::FileWriteError& error) {
        throw LoadError(path, 0, error.what());
    }
}

NetworkFileKind file_kind(NetworkLoad how) {
    return how == NetworkLoad::ConfigurationFile ? NetworkFileKind::Configuration
                                                 : NetworkFileKind::Exported;
}

std::string column_list(const TableShape& shape) {
    std::string list;
    for (const auto& column : shape)
        list += (list.empty() ? "" : ", ") + quote_identifier(column.name);
    return list;
}

std::string placeholders(std::size_t count) {
    std::string marks;
    for (std::size_t i = 0; i < count; ++i) marks += i ? ", ?" : "?";
    return marks;
}

void insert_row(db::DatabaseSession& session, const std::string& table, const TableShape& shape,
                const std::vector<Value>& values) {
    session.execute("INSERT INTO " + quote_identifier(table) + " (" + column_list(shape) +
                        ") VALUES (" + placeholders(shape.size()) + ")",
                    values);
}

// Rows of one table inserted many to a statement, in the order they are
// added: a statement that inserts many rows costs the engine far less than
// one statement a row.  A row added (and any value put in place of one of
// its values) must stay as it is until it has been inserted: at the latest
// by flush(), which the owner calls when done.
class RowInserts {
public:
    RowInserts(db::DatabaseSession& session, const std::string& table, const TableShape& shape)
        : session_(session),
          head_("INSERT INTO " + quote_identifier(table) + " (" + column_list(shape) + ") VALUES "),
          row_marks_("(" + placeholders(shape.size()) + ")"),
          width_(shape.size()),
          // As many rows as take no more than 999 parameters, the least
          // number any build of the engine allows a statement.
          batch_(std::max<std::size_t>(1, 999 / std::max<std::size_t>(1, shape.size()))) {
        values_.reserve(batch_ * width_);
    }

    // The row, with the values given put in place of the row's own at
    // their positions.
    void add(const std::vector<Value>& row,
             std::initializer_list<std::pair<int, const Value*>> instead = {}) {
        const std::size_t first = values_.size();
        for (const Value& value : row) values_.push_back(&value);
        for (const auto& [position, value] : instead)
            values_[first + static_cast<std::size_t>(position)] = value;
        if (++rows_ == batch_) flush();
    }

    // A row of values held where the caller holds them.
    void add_held(std::initializer_list<const Value*> row) {
        values_.insert(values_.end(), row.begin(), row.end());
        if (++rows_ == batch_) flush();
    }

    void flush() {
        if (rows_ == 0) return;
        session_.execute_rows(statement(rows_), values_);
        values_.clear();
        rows_ = 0;
    }

private:
    const std::string& statement(std::size_t rows) {
        std::string& text = rows == batch_ ? full_ : part_;
        if (text.empty() || (rows != batch_ && part_rows_ != rows)) {
            text = head_;
            for (std::size_t r = 0; r < rows; ++r) text += (r ? ", " : "") + row_marks_;
            if (rows != batch_) part_rows_ = rows;
        }
        return text;
    }

    db::DatabaseSession& session_;
    std::string head_;
    std::string row_marks_;
    std::size_t width_;
    std::size_t batch_;
    std::vector<const Value*> values_;  // those of the rows added since the last flush
    std::size_t rows_ = 0;
    std::string full_;  // the statement of a whole batch
    std::string part_;  // and of the last part of one
    std::size_t part_rows_ = 0;
};

// A device's interface, by the device's number or (when the number is 0)
// by its name, and the interface's name; names compare without regard to
// letter case.
struct NamedInterface {
    std::int64_t number = 0;
    std::string_view device;
    std::string_view interface;
    bool operator==(const NamedInterface& other) const {
        return number == other.number && text::iequals(device, other.device) &&
               text::iequals(interface, other.interface);
    }
};
struct NamedInterfaceHash {
    std::size_t operator()(const NamedInterface& key) const {
        return text::FoldedHasher().add(key.device).add('\0').add(key.interface).value() ^
               std::hash<std::int64_t>{}(key.number);
    }
};

// delcolumn, keeping the settings table's keys only when `settings_kept`:
// a load makes that table anew at once.
void empty_network(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                   bool settings_kept);

const TableShape kDeviceRow = {{"dev_no", state::ColumnType::Integer},
                               {"dev_name", state::ColumnType::Text}};
const TableShape kOspfDeviceRow = {{"dev_no", state::ColumnType::Integer},
                                   {"dev_name", state::ColumnType::Text},
                                   {"device_id", state::ColumnType::Text}};
const TableShape kIntDeviceRow = {{"index", state::ColumnType::Integer},
                                  {"dev_name", state::ColumnType::Text}};

// One load, applied to the database inside its transaction.
class Loader {
public:
    Loader(state::AppState& app, const std::string& path, NetworkLoad how, const Progress& progress,
           const NetworkFile& file, const FileShapes& shapes)
        : session_(app.session),
          path_(path),
          how_(how),
          progress_(progress),
          file_(file),
          shapes_(shapes),
          tables_(state::NetworkTableSet::working_set()),
          device_(app.console.device),
          network_(app.network) {
        kind_by_name_.reserve(file.devices.size());
        for (const auto& device : file.devices) kind_by_name_.emplace(device.name, device.kind);
    }

    void run() {
        empty_shared_tables();
        step(2);
        empty_network(session_, tables_, false);
        step(3);
        create_settings_table();
        add_devices();
        for (std::size_t v = 0; v < 3; ++v) add_view(v);
        add_interface_rows();
        if (how_ != NetworkLoad::LabNetwork && !router_ids_given_)
            device_id_populate(session_, tables_);
        step(4);
        if (how_ == NetworkLoad::ConfigurationFile)
            configuration_tail();
        else
            exported_tail();
        // A file that kept no network statements has them worked out from
        // its routing views; the views themselves load as written.
        if (!file_.holds_statements) commands::derive_network_statements(session_, tables_);
        // So do the stub settings of a router whose file kept none.
        commands::derive_area_settings(session_, tables_);
    }

    // What the console follows once the transaction has been committed.
    const state::ConsoleDevice& device() const { return device_; }
    const state::LoadedNetwork& network() const { return network_; }

private:
    void step(int done) {
        if (progress_) progress_(done);
    }

    // The fixed-name tables that both networks share.  Nothing writes or
    // reads eth_iplist and sw_riplist: they are emptied so that rows a
    // database of an earlier version holds do not linger.
    void empty_shared_tables() {
        for (const char* table : {"device", "vlan_info", "mac_addr", "port_security"})
            session_.execute("DELETE FROM " + quote_identifier(table));
        if (how_ == NetworkLoad::ConfigurationFile)
            session_.execute("DELETE FROM " + quote_identifier(tables_.frame_map_table));
        for (const char* table :
             {"int_device", "int_det", "eth_iplist", "sw_riplist", "network_statement"})
            session_.execute("DELETE FROM " + quote_identifier(table));
    }

    // One row per key of config_template, in its order, and one column per
    // device of the file, in file order.  A key a device block does not
    // mention takes its default value, as a new device's does, so that the
    // network saved and loaded again is the same; a key the template lacks
    // is not stored.
    void create_settings_table() {
        const std::string& table = tables_.routervariables_table;
        std::string columns = "Config_Variable " + state::sql_type(state::ColumnType::Text);
        for (const auto& device : file_.devices)
            columns += ", " + quote_identifier(device.name) + " " +
                       state::sql_type(state::ColumnType::Memo);
        const std::string create = "CREATE TABLE " + quote_identifier(table) + " (" + columns + ")";
        // A table made by this very statement, with nothing else on it (the
        // same devices loaded again), is emptied instead: the database's
        // form then stays as it is, and the statements the session keeps
        // need not be prepared again.
        const std::string master = quote_identifier("sqlite_master");
        const bool same_form =
            session_.scalar("SELECT count(*) FROM " + master +
                                " WHERE type = 'table' AND name = ? AND sql = ?",
                            {Value(table), Value(create)})
                    .to_int() == 1 &&
            session_.scalar("SELECT count(*) FROM " + master +
                                " WHERE tbl_name = ? COLLATE NOCASE AND type <> 'table'",
                            {Value(table)})
                    .to_int() == 0;
        if (same_form) {
            session_.execute("DELETE FROM " + quote_identifier(table));
        } else {
            session_.execute("DROP TABLE IF EXISTS " + quote_identifier(table));
            session_.execute(create);
        }

        // Each device's value of each key, by the key's position among the
        // keys the file was read against (the first of keys equal but for
        // letter case standing for them all).
        const std::size_t devices = file_.devices.size();
        const std::vector<std::string>& keys = shapes_.setting_keys;
        std::unordered_map<std::string, std::size_t> position_of;
        for (std::size_t k = 0; k < keys.size(); ++k) position_of.emplace(text::lower(keys[k]), k);
        std::vector<const std::string_view*> given(keys.size() * devices, nullptr);
        for (std::size_t d = 0; d < devices; ++d)
            for (const auto& setting : file_.devices[d].settings)
                given[setting.position * devices + d] = &setting.value;

        const std::string insert = "INSERT INTO " + quote_identifier(table) + " VALUES (" +
                                   placeholders(devices + 1) + ")";
        db::Recordset rows =
            session_.open_recordset("SELECT Config_Variable, default_value FROM " +
                                    quote_identifier("config_template") + " ORDER BY rowid");
        // The row's cells are bound as text where it stands; the template's
        // key and default as the table holds them (it holds text).
        const auto as_text = [](const Value& value,
                                std::string& held) -> db::DatabaseSession::TextParam {
            if (value.is_null()) return std::nullopt;
            if (value.type() == db::ValueType::Text) return value.text_view();
            held = value.to_text();
            return held;
        };
        std::vector<db::DatabaseSession::TextParam> row(devices + 1);
        std::string key_text, default_text;
        for (; !rows.eof(); rows.move_next()) {
            row[0] = as_text(rows.field(0), key_text);
            const db::DatabaseSession::TextParam fallback = as_text(rows.field(1), default_text);
            const auto key = position_of.find(text::lower(rows.text(0)));
            const std::string_view* const* values =
                key == position_of.end() ? nullptr : &given[key->second * devices];
            for (std::size_t d = 0; d < devices; ++d)
                row[d + 1] =
                    values && values[d] ? db::DatabaseSession::TextParam(*values[d]) : fallback;
            session_.execute_texts(insert, row);
        }
    }

    void add_devices() {
        for (const auto& device : file_.devices)
            session_.execute(
                "INSERT INTO " + quote_identifier("device") +
                    " (\"index\", Dev_cat, Device_Name) VALUES (?, ?, ?)",
                {Value(static_cast<int>(device.kind)), Value(device.model), Value(device.name)});
    }

    const std::string& interface_table(std::size_t view) const {
        return view == 0   ? tables_.route_ip_table
               : view == 1 ? tables_.ospf_ip_table
                           : tables_.eigrp_ip_table;
    }

    // The rows of one routing view, with the next hops filled in: an
    // interface that names its neighbour's device and interface gets that
    // interface's address and mask, found in the same view.
    void add_view(std::size_t view) {
        const auto& records = file_.views[view];
        // An exported network names each interface's neighbour but leaves
        // its address to the load.  A configuration file holds the next hops
        // as they were saved, and they are restored as they were.
        // The records are inserted as they are, with the next hop put in.
        std::deque<Value> made;
        const std::vector<NextHop> hops =
            how_ != NetworkLoad::ConfigurationFile ? next_hops(view, made) : std::vector<NextHop>();
        const int hop_ip = column_position(shapes_.views[view], "next_hopip");
        const int hop_mask = column_position(shapes_.views[view], "next_hopmask");

        RowInserts interfaces(session_, interface_table(view), shapes_.views[view]);
        // Each device's number and name, from its first record.  The routing
        // view's switches and workstations are noted: only routers keep
        // interface details and Frame Relay rows.
        std::vector<std::vector<Value>> devices;
        std::vector<bool> router_only_kept;
        std::unordered_set<std::int64_t> known;
        for (std::size_t r = 0; r < records.size(); ++r) {
            if (known.insert(records[r].dev_no).second) {
                devices.push_back({Value(records[r].dev_no), Value(records[r].dev_name)});
                const auto kind = kind_of(records[r].dev_name);
                const bool other = view == 0 && kind && *kind != state::DeviceKind::Router;
                if (other) not_routers_.insert(records[r].dev_no);
                router_only_kept.push_back(!other);
            }
            if (r < hops.size() && hops[r].address)
                interfaces.add(records[r].values,
                               {{hop_ip, hops[r].address}, {hop_mask, hops[r].mask}});
            else
                interfaces.add(records[r].values);
        }
        interfaces.flush();
        const bool with_ids = view == 1 && give_router_ids(devices);
        for (const std::string* table : device_tables(view)) {
            const bool routers_only =
                table == &int_device_table() || table == &tables_.frame_device_table;
            RowInserts rows(session_, *table,
                            table == &int_device_table() ? kIntDeviceRow
                            : with_ids                   ? kOspfDeviceRow
                                                         : kDeviceRow);
            for (std::size_t d = 0; d < devices.size(); ++d)
                if (!routers_only || router_only_kept[d]) rows.add(devices[d]);
            rows.flush();
        }
    }

    // The router id of each OSPF device, put after its number and name, as
    // device_id_populate gives it from the rows of the OSPF view: the
    // view's records, in the order they were inserted.  False when the load
    // gives no ids (a lab's network keeps those its tables hold), or when
    // the view lacks the columns they are made of.
    bool give_router_ids(std::vector<std::vector<Value>>& devices) {
        const TableShape& shape = shapes_.views[1];
        const int ref = column_position(shape, "ref");
        const int ip = column_position(shape, "ip");
        if (how_ == NetworkLoad::LabNetwork || ref < 0 || ip < 0) return false;
        std::unordered_map<std::int64_t, std::vector<std::optional<std::string>>> addresses;
        for (const RoutingRecord& record : file_.views[1]) {
            const Value& address = record.values[ip];
            addresses[record.values[ref].to_int()].push_back(
                address.is_null() ? std::nullopt : std::optional<std::string>(address.to_text()));
        }
        for (auto& device : devices) {
            const auto found = addresses.find(device[0].to_int());
            device.push_back(Value(found == addresses.end()
                                       ? std::string(state::marker::kUnassigned)
                                       : choose_router_id(found->second)));
        }
        router_ids_given_ = true;
        return true;
    }

    static const std::string& int_device_table() {
        static const std::string int_device = "int_device";
        return int_device;
    }

    // The tables that list the devices of a routing view.
    std::vector<const std::string*> device_tables(std::size_t view) const {
        switch (view) {
            case 0:
                return {&tables_.rout_dev_table, &tables_.frame_device_table, &int_device_table(),
                        &tables_.nat_dev_table};
            case 1:
                return {&tables_.ospf_dev_table};
            default:
                return {&tables_.eigrp_dev_table};
        }
    }

    // The next hop's address and mask the load gives each record that
    // names a neighbour the view holds (nothing for the others): the
    // neighbour's own values where they are text, else values made in
    // `made`.
    struct NextHop {
        const Value* address = nullptr;
        const Value* mask = nullptr;
    };
    static const Value* hop_value(const Value& value, std::deque<Value>& made) {
        static const Value unassigned{std::string(state::marker::kUnassigned)};
        if (value.type() == db::ValueType::Text && !value.text_view().empty()) return &value;
        std::string text = value.to_text();
        return text.empty() ? &unassigned : &made.emplace_back(std::move(text));
    }
    static std::string_view text_of(const Value& value, std::string& held) {
        return value.type() == db::ValueType::Text ? value.text_view()
                                                   : std::string_view(held = value.to_text());
    }
    std::vector<NextHop> next_hops(std::size_t view, std::deque<Value>& made) const {
        const auto& records = file_.views[view];
        std::vector<NextHop> hops(records.size());
        const TableShape& shape = shapes_.views[view];
        const int name = column_position(shape, "int_name");
        const int ip = column_position(shape, "ip");
        const int mask = column_position(shape, "mask");
        const int far_device = column_position(shape, "next_hop_devname");
        const int far_interface = column_position(shape, "next_hop_intname");
        const int hop_ip = column_position(shape, "next_hopip");
        const int hop_mask = column_position(shape, "next_hopmask");
        if (std::min({name, ip, mask, far_device, far_interface, hop_ip, hop_mask}) < 0)
            return hops;

        // Each record's interface name, read where the record holds it.
        std::deque<std::string> held;
        std::vector<std::string_view> interface_of(records.size());
        for (std::size_t r = 0; r < records.size(); ++r) {
            const Value& value = records[r].values[name];
            interface_of[r] = value.type() == db::ValueType::Text
                                  ? value.text_view()
                                  : std::string_view(held.emplace_back(value.to_text()));
        }
        // Interfaces by device name and interface name, letter case aside
        // (the first of equal ones answers), and the rows of one device's
        // interface of one name: the first, and after each the next one.
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        std::unordered_map<NamedInterface, std::size_t, NamedInterfaceHash> by_name;
        std::unordered_map<NamedInterface, std::size_t, NamedInterfaceHash> by_number;
        by_name.reserve(records.size());
        by_number.reserve(records.size());
        std::vector<std::size_t> next_same(records.size(), kNone);
        std::vector<std::size_t> last_same(records.size());  // by the first of a kind
        for (std::size_t r = 0; r < records.size(); ++r) {
            by_name.try_emplace({0, records[r].dev_name, interface_of[r]}, r);
            const auto [first, added] =
                by_number.try_emplace({records[r].dev_no, {}, interface_of[r]}, r);
            std::size_t& last = last_same[first->second];
            if (!added) next_same[last] = r;
            last = r;
        }
        std::string held_device, held_interface;
        for (std::size_t r = 0; r < records.size(); ++r) {
            const std::string_view device = text_of(records[r].values[far_device], held_device);
            const std::string_view interface =
                text_of(records[r].values[far_interface], held_interface);
            if (device == state::marker::kUnassigned || interface == state::marker::kUnassigned)
                continue;
            const auto far = by_name.find({0, device, interface});
            if (far == by_name.end()) continue;
            const NextHop hop{hop_value(records[far->second].values[ip], made),
                              hop_value(records[far->second].values[mask], made)};
            for (std::size_t own = by_number.at({records[r].dev_no, {}, interface_of[r]});
                 own != kNone; own = next_same[own])
                hops[own] = hop;
        }
        return hops;
    }

    // Every numbered interface of a router in the routing view gets its
    // Frame Relay row and its interface details; a configuration file brings
    // the details it saved instead (see configuration_tail), so they are not
    // made for it.
    // The rows are made from the routing view's records, in the order they
    // were inserted, from the values the view's rows were given.
    void add_interface_rows() {
        const bool details_made = how_ != NetworkLoad::ConfigurationFile;
        const TableShape& shape = shapes_.views[0];
        const int at[] = {column_position(shape, "index"), column_position(shape, "int_name"),
                          column_position(shape, "ip"), column_position(shape, "mask"),
                          column_position(shape, "ref")};
        for (std::size_t c = 0; c < std::size(at); ++c)
            if (at[c] < 0)
                throw db::DbError(
                    tables_.route_ip_table,
                    "the table has no column " +
                        std::string(std::array{"index", "int_name", "ip", "mask", "ref"}[c]),
                    db::DbFault::NotAsExpected, session_.path());
        static const TableShape frame_ip = {{"index", state::ColumnType::Integer},
                                            {"int_name", state::ColumnType::Text},
                                            {"ref", state::ColumnType::Integer}};
        static const TableShape int_det = {{"index", state::ColumnType::Integer},
                                           {"int_name", state::ColumnType::Text},
                                           {"ip_address", state::ColumnType::Text},
                                           {"mask_address", state::ColumnType::Text},
                                           {"ref", state::ColumnType::Integer}};
        RowInserts frames(session_, tables_.frame_ip_table, frame_ip);
        RowInserts details(session_, "int_det", int_det);
        std::vector<const RoutingRecord*> kept;
        for (const RoutingRecord& record : file_.views[0]) {
            const Value& index = record.values[at[0]];
            if (index.is_null() || index.to_double() == 0) continue;
            const Value& ref = record.values[at[4]];
            if (ref.type() == db::ValueType::Number && !ref.is_real() &&
                not_routers_.count(ref.to_int()))
                continue;
            kept.push_back(&record);
        }
        for (const RoutingRecord* record : kept) {
            const auto& values = record->values;
            frames.add_held({&values[at[0]], &values[at[1]], &values[at[4]]});
        }
        frames.flush();
        if (!details_made) return;
        for (const RoutingRecord* record : kept) {
            const auto& values = record->values;
            details.add_held(
                {&values[at[0]], &values[at[1]], &values[at[2]], &values[at[3]], &values[at[4]]});
        }
        details.flush();
    }

    // ------------------------------------------------------------ exported file

    void exported_tail() {
        network_.lab_description = file_.description;
        step(5);
        add_subinterfaces();
        step(6);
        network_.network_picture_path = picture_path_for(path_);
        attach_to_first_device();
        pc_interfaces_up();
        step(7);
        step(8);
        // Nothing is left to write (who shares a LAN is worked out from the
        // cabling when asked: reachability/segments.h); the bar counts the
        // load's last steps all the same.
        step(9);
        step(10);
    }

    // Each record becomes a Frame Relay map row of the interface that the
    // routing view numbered.
    void add_subinterfaces() {
        const TableShape& shape = shapes_.frame_map;
        const std::string parent_query =
            "SELECT i.\"index\" FROM " + quote_identifier(tables_.frame_device_table) +
            " AS d INNER JOIN " + quote_identifier(tables_.frame_ip_table) +
            " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.int_name = ? "
            "ORDER BY i.rowid LIMIT 1";
        for (const auto& record : file_.subinterfaces) {
            const Value parent =
                session_.scalar(parent_query, {Value(record.device), Value(record.interface)});
            TableShape columns;
            std::vector<Value> values;
            for (std::size_t i = 0; i < record.values.size(); ++i) {
                if (text::iequals(shape[i + 1].name, "ref")) continue;
                columns.push_back(shape[i + 1]);
                values.push_back(record.values[i]);
            }
            // The designer writes the number as a number line; stored with
            // its blanks, no command would find the subinterface.
            if (!values.empty() && values[0].type() == db::ValueType::Text)
                values[0] = Value(text::trim(values[0].to_text()));
            columns.push_back({"ref", state::ColumnType::Integer});
            values.push_back(parent);
            insert_row(session_, tables_.frame_map_table, columns, values);
        }
    }

    // ------------------------------------------------------------ configuration file

    void configuration_tail() {
        if (file_.picture_path) network_.network_picture_path = *file_.picture_path;
        attach_to_first_device();
        step(5);
        network_.lab_description = file_.description;
        step(6);
        for (std::size_t d = 0; d < 4; ++d) {  // VLANs, MAC entries, port security, maps
            restore_dump(d);
            step(7 + static_cast<int>(d));
        }
        step(11);
        session_.execute("DELETE FROM " + quote_identifier("int_det"));
        for (std::size_t d = 4; d < kDumpCount; ++d) restore_dump(d);
        step(12);
        // Nothing is left to write (who shares a LAN is worked out from the
        // cabling when asked: reachability/segments.h); the bar counts the
        // load's last steps all the same.
        step(13);
        step(14);
    }

    void restore_dump(std::size_t d) {
        const std::string table = dump_table(kDumpSections[d], tables_);
        const TableShape& shape = shapes_.dumps[d];
        if (kDumpSections[d].kind == DumpKind::Insert) {
            RowInserts rows(session_, table, shape);
            for (const auto& row : file_.dumps[d]) rows.add(row);
            rows.flush();
            return;
        }
        // The first two columns are the device's number and name; the rows
        // the routing section made for that name take the rest.
        if (shape.size() <= 2) return;
        std::string assignments;
        for (std::size_t i = 2; i < shape.size(); ++i)
            assignments += (i > 2 ? ", " : "") + quote_identifier(shape[i].name) + " = ?";
        // The rows of each name, as the table's names compare (letter case
        // aside), found once: an update a row then goes to its rows by
        // their number instead of searching the table for the name.
        std::unordered_map<std::string, std::vector<std::int64_t>> rows_named;
        db::Recordset named = session_.open_recordset("SELECT rowid, dev_name FROM " +
                                                      quote_identifier(table) + " ORDER BY rowid");
        for (; !named.eof(); named.move_next())
            if (named.field(1).type() == db::ValueType::Text)
                rows_named[text::lower(named.text(1))].push_back(named.field(0).to_int());
        const std::string update =
            "UPDATE " + quote_identifier(table) + " SET " + assignments + " WHERE rowid = ?";
        std::vector<Value> values;
        for (const auto& row : file_.dumps[d]) {
            const auto found = rows_named.find(text::lower(row[1].to_text()));
            if (found == rows_named.end()) continue;
            values.assign(row.begin() + 2, row.end());
            values.push_back(Value());
            for (const std::int64_t rowid : found->second) {
                values.back() = Value(rowid);
                session_.execute(update, values);
            }
        }
    }

    // ------------------------------------------------------------ both

    // The console attaches to the file's first device, at its user prompt.
    // That device is home too, as a device chosen in the network diagram of
    // a loaded network is: the telnet escape must come back to a device of
    // the network shown.
    void attach_to_first_device() {
        const DeviceBlock& first = file_.devices.front();
        device_.current_device = first.name;
        device_.host_name.clear();
        for (const auto& setting : first.settings)
            if (text::iequals(setting.key, "hostname"))
                device_.host_name = std::string(setting.value);
        device_.home_device = device_.current_device;
        device_.home_host_name = device_.host_name;
        device_.device_kind = first.kind;
        device_.device_model = first.model;
    }

    // The kind of the device of that name in the file, as the device table
    // the load filled gives it.
    std::optional<state::DeviceKind> kind_of(std::string_view device_name) const {
        const auto found = kind_by_name_.find(device_name);
        if (found == kind_by_name_.end()) return std::nullopt;
        return found->second;
    }

    // The numbers of the devices a table lists (by `number` and `name`, in
    // its order) whose kind is one of `kinds`, as a JSON array: bound as one
    // parameter, it lets one statement reach every such device's rows
    // instead of one statement a device scanning its table each time.
    std::string numbers_of_kind(const std::string& table, const char* number, const char* name,
                                std::initializer_list<state::DeviceKind> kinds) {
        db::Recordset devices = session_.open_recordset(
            "SELECT " + quote_identifier(number) + ", " + quote_identifier(name) + " FROM " +
            quote_identifier(table) + " ORDER BY rowid");
        std::string numbers;
        for (; !devices.eof(); devices.move_next()) {
            if (devices.field(0).is_null()) continue;
            const auto kind = kind_of(devices.text(1));
            if (!kind || std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) continue;
            numbers += (numbers.empty() ? "[" : ",") + std::to_string(devices.field(0).to_int());
        }
        return numbers.empty() ? numbers : numbers + "]";
    }

    static std::string in_numbers(const char* column) {
        return " WHERE " + quote_identifier(column) + " IN (SELECT value FROM json_each(?))";
    }

    // A workstation has no shutdown command: its interfaces are up.
    void pc_interfaces_up() {
        const std::string pcs =
            numbers_of_kind(tables_.rout_dev_table, "dev_no", "dev_name", {state::DeviceKind::Pc});
        if (pcs.empty()) return;
        for (const std::string* table :
             {&tables_.route_ip_table, &tables_.ospf_ip_table, &tables_.eigrp_ip_table})
            session_.execute(
                "UPDATE " + quote_identifier(*table) + " SET int_status = 1" + in_numbers("ref"),
                {Value(pcs)});
    }

    db::DatabaseSession& session_;
    const std::string& path_;
    NetworkLoad how_;
    const Progress& progress_;
    const NetworkFile& file_;
    const FileShapes& shapes_;
    const state::NetworkTableSet tables_;
    state::ConsoleDevice device_;
    state::LoadedNetwork network_;
    // Each device block's kind by its name, letter case aside.
    std::unordered_map<std::string_view, state::DeviceKind, text::FoldedHash, text::FoldedEqual>
        kind_by_name_;
    // The OSPF devices were given their router ids as they were inserted.
    bool router_ids_given_ = false;
    // The numbers of the routing view's devices that are no routers.
    std::unordered_set<std::int64_t> not_routers_;
};

}  // namespace

SaveError::SaveError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

std::string SaveError::message() const {
    return std::string(kSaveFailed) + "\n" + path_ + "\n" + reason_;
}

int load_steps(NetworkLoad how) {
    return how == NetworkLoad::ConfigurationFile ? 14 : 10;
}

void load_network(state::AppState& app, const std::string& path, NetworkLoad how,
                  const Progress& progress, const std::function<void()>& before_change) {
    if (how == NetworkLoad::None) throw LoadError(path, 0, "no way to load the file was given");
    if (progress) progress(1);
    if (file_kind(how) == NetworkFileKind::Exported) set_right_exported_pair(path);
    std::string text = read_file(path);
    db::DatabaseSession& session = app.session;
    const FileShapes shapes = working_shapes(session);
    NetworkFile file;
    try {
        file = parse_network_file(std::move(text), file_kind(how), shapes);
    } catch (const NetworkFileError& error) {
        throw LoadError(path, error.line(), error.reason());
    }
    if (before_change) before_change();

    std::optional<Loader> loader;
    try {
        db::DatabaseSession::Transaction transaction(session);
        loader.emplace(app, path, how, progress, file, shapes);
        loader->run();
        transaction.commit();
    } catch (const db::DbError& error) {
        throw LoadError(path, 0, error.user_message());
    } catch (const std::exception& error) {
        throw LoadError(path, 0, error.what());
    }

    // The console follows only a load that took place.
    app.table_set = state::NetworkTableSet::working_set();
    app.console.device = loader->device();
    app.network = loader->network();
    app.network.loaded_file_path = path;
    app.network.loaded_by = how;
    auto& console = app.console;
    console.mode.mode_suffix = console.device.device_kind == state::DeviceKind::Pc
                                   ? state::CommandMode::Pc
                                   : state::CommandMode::User;
    console.mode.prompt_text =
        console.device.host_name + std::string(state::prompt_suffix(console.mode.mode_suffix));
    console.keys.ignore_next_up_key = false;
    console.output.pending_output.clear();
    console.output.response_text = state::marker::kNill;
    console.output.paging_active = false;
}

void reload_loaded_network(state::AppState& app) {
    const std::string path = app.network.loaded_file_path;
    if (app.network.loaded_by == NetworkLoad::None || path.empty())
        throw LoadError(path, 0, "no network file has been loaded");
    load_network(app, path, app.network.loaded_by);
}

void delcolumn(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    empty_network(session, tables, true);
}

namespace {

void empty_network(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                   bool settings_kept) {
    db::DatabaseSession::Transaction transaction(session);
    // Only the plain name means the working set: the default network's
    // tables are never emptied here.
    if (tables.routervariables_table == "routervariables") {
        const std::string& settings = tables.routervariables_table;
        if (settings_kept && session.table_exists(settings)) {
            const auto columns = session.column_names(settings);
            if (columns.size() > 1) {
                // The key column alone, with its rows in their order.
                const std::string kept = settings + "_keys";
                session.execute("DROP TABLE IF EXISTS " + quote_identifier(kept));
                session.execute("CREATE TABLE " + quote_identifier(kept) + " (" +
                                quote_identifier(columns[0]) + " " +
                                state::sql_type(state::ColumnType::Text) + ")");
                session.execute("INSERT INTO " + quote_identifier(kept) + " SELECT " +
                                quote_identifier(columns[0]) + " FROM " +
                                quote_identifier(settings) + " ORDER BY rowid");
                session.execute("DROP TABLE " + quote_identifier(settings));
                session.execute("ALTER TABLE " + quote_identifier(kept) + " RENAME TO " +
                                quote_identifier(settings));
            }
        }
        for (const std::string* table :
             {&tables.rout_dev_table, &tables.route_ip_table, &tables.ospf_dev_table,
              &tables.ospf_ip_table, &tables.eigrp_dev_table, &tables.eigrp_ip_table,
              &tables.frame_device_table, &tables.frame_ip_table, &tables.frame_map_table,
              &tables.nat_dev_table, &tables.nat_inout_table})
            if (session.table_exists(*table))
                session.execute("DELETE FROM " + quote_identifier(*table));
        // The statements go with the routing views they were matched into.
        session.execute("DELETE FROM " + quote_identifier("network_statement"));
    }
    session.execute("DELETE FROM " + quote_identifier("access_list"));
    session.execute("DELETE FROM " + quote_identifier("nat_pool"));
    transaction.commit();
}

}  // namespace

void save_config(state::AppState& app, const std::string& path) {
    std::string text;
    try {
        text = configuration_file_text(app.session, app.table_set, app.network);
        check_file_reads_back(text, NetworkFileKind::Configuration, working_shapes(app.session));
    } catch (const NetworkFileError& error) {
        throw SaveError(path, "The network holds a value the file cannot carry (line " +
                                  std::to_string(error.line()) +
                                  " of the file): " + error.reason());
    } catch (const db::DbError& error) {
        throw SaveError(path, error.user_message());
    }
    try {
        platform::write_file_atomically(path, text);
    } catch (const platform::FileWriteError& error) {
        throw SaveError(path, error.what());
    }
}

}  // namespace vexlab::networkfiles
