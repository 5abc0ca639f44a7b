#include "networkfiles/network_file_writer.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "networkfiles/network_file.h"
#include "platform/db_session.h"
#include "platform/db_value.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "state/console_session.h"
#include "state/table_set.h"

namespace vexlab::networkfiles {

void NetworkFileWriter::line(std::string_view text) {
    text_.append(text);
    text_.append(kLineEnd);
}

void NetworkFileWriter::value(const db::Value& field) {
    line(value_line(field));
}

void NetworkFileWriter::device_blocks(
    db::DatabaseSession& session, std::string_view settings_table,
    const std::vector<std::string>& device_columns,
    const std::function<std::string(const std::string&)>& model_of) {
    db::Recordset rows = session.open_recordset(
        "SELECT * FROM " + db::quote_identifier(settings_table) + " ORDER BY rowid");
    // Each column's position by its name in lower case, the first of equal
    // names answering, as field_index() finds it: looked up once per device
    // instead of searched.
    std::unordered_map<std::string, int> positions;
    for (int i = 0; i < rows.field_count(); ++i)
        positions.emplace(text::lower(rows.field_name(i)), i);
    for (const auto& device : device_columns) {
        const auto found = positions.find(text::lower(device));
        const std::optional<int> column =
            found == positions.end() ? std::nullopt : std::optional<int>(found->second);
        line("<" + model_of(device) + ">");
        line("[" + device + "]");
        for (rows.move_first(); !rows.eof(); rows.move_next())
            setting(rows.text(0), column ? rows.text(*column) : std::string());
    }
}

void NetworkFileWriter::setting(std::string_view key, std::string_view value) {
    const std::vector<std::string> lines = text::split(value, kLineEnd);
    line(std::string(key) + ":" + lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) line(escaped_value_line(lines[i]));
}

void NetworkFileWriter::routing_view(db::DatabaseSession& session, RoutingView view,
                                     std::string_view device_table,
                                     std::string_view interface_table) {
    line(view_header(view));
    if (!session.table_exists(device_table) || !session.table_exists(interface_table)) return;
    // Only the device's number and name come from the device table: the
    // OSPF device table's other columns travel in their own dump.
    db::Recordset rows = session.open_recordset(
        "SELECT d.dev_no, d.dev_name, t.rowid, t.* FROM " + db::quote_identifier(device_table) +
        " AS d INNER JOIN " + db::quote_identifier(interface_table) +
        " AS t ON d.dev_no = t.ref ORDER BY t.\"index\", t.rowid, d.rowid");
    for (; !rows.eof(); rows.move_next()) {
        if (on_row) on_row(rows.field(2).to_int());
        line("<" + rows.text(0) + ">");
        line("<" + rows.text(1) + ">");
        for (int i = 3; i < rows.field_count(); ++i) value(rows.field(i));
    }
}

void NetworkFileWriter::description(std::string_view text) {
    line(kDescriptionHeader);
    for (const std::string& part : text::split(text, kLineEnd))
        line(escaped_description_line(part));
}

void NetworkFileWriter::dump(db::DatabaseSession& session, std::string_view header,
                             std::string_view table) {
    line(header);
    if (!session.table_exists(table)) return;
    db::Recordset rows = session.open_recordset("SELECT rowid, * FROM " +
                                                db::quote_identifier(table) + " ORDER BY rowid");
    for (; !rows.eof(); rows.move_next()) {
        if (on_row) on_row(rows.field(0).to_int());
        for (int i = 1; i < rows.field_count(); ++i) value(rows.field(i));
        line(kEndOfRecord);
    }
}

void NetworkFileWriter::subinterface(std::string_view host, std::string_view interface,
                                     const db::Value& number) {
    line("<" + std::string(host) + ">");
    value(db::Value(std::string(interface)));
    value(number);
}

std::vector<std::string> saved_device_columns(db::DatabaseSession& session,
                                              const state::NetworkTableSet& tables) {
    const auto names = session.column_names(tables.routervariables_table);
    std::vector<std::string> devices;
    const std::size_t step = tables.is_default() ? 2 : 1;
    for (std::size_t i = step; i < names.size(); i += step) devices.push_back(names[i]);
    return devices;
}

std::string configuration_file_text(db::DatabaseSession& session,
                                    const state::NetworkTableSet& tables,
                                    const state::LoadedNetwork& network) {
    NetworkFileWriter writer;
    writer.line(kConfigurationMark);
    // Each device's model, by its name as the device table compares names
    // (letter case aside), from its first row: read once for every block.
    std::unordered_map<std::string, std::string> models;
    db::Recordset devices = session.open_recordset(
        "SELECT Device_Name, Dev_cat FROM " + db::quote_identifier("device") + " ORDER BY rowid");
    for (; !devices.eof(); devices.move_next())
        if (!devices.field(0).is_null())
            models.emplace(text::lower(devices.text(0)), devices.text(1));
    auto model_of = [&models](const std::string& device) {
        const auto found = models.find(text::lower(device));
        return found == models.end() ? db::Value().to_text() : found->second;
    };
    writer.device_blocks(session, tables.routervariables_table,
                         saved_device_columns(session, tables), model_of);
    writer.line(std::string(kNetpathKey) + ":" + network.network_picture_path);
    writer.routing_view(session, RoutingView::Routing, tables.rout_dev_table,
                        tables.route_ip_table);
    writer.routing_view(session, RoutingView::Ospf, tables.ospf_dev_table, tables.ospf_ip_table);
    writer.routing_view(session, RoutingView::Eigrp, tables.eigrp_dev_table, tables.eigrp_ip_table);
    writer.description(network.lab_description);
    for (const auto& section : kDumpSections)
        writer.dump(session, section.header, dump_table(section, tables));
    writer.line(kStatementsEnd);
    return writer.take();
}

std::string network_file_text(const NetworkFile& file) {
    NetworkFileWriter writer;
    const bool configuration = file.kind == NetworkFileKind::Configuration;
    if (file.marked) writer.line(configuration ? kConfigurationMark : kExportedMark);
    for (const DeviceBlock& device : file.devices) {
        writer.line("<" + device.model + ">");
        writer.line("[" + device.name + "]");
        for (const Setting& setting : device.settings) writer.setting(setting.key, setting.value);
    }
    if (file.picture_path) writer.line(std::string(kNetpathKey) + ":" + *file.picture_path);
    for (std::size_t view = 0; view < 3; ++view) {
        writer.line(view_header(kRoutingViews[view]));
        for (const RoutingRecord& record : file.views[view]) {
            writer.line("<" + std::to_string(record.dev_no) + ">");
            writer.line("<" + record.dev_name + ">");
            for (const db::Value& value : record.values) writer.value(value);
        }
    }
    writer.description(file.description);
    if (configuration) {
        const std::size_t dumps = file.holds_statements ? kDumpCount : kEarlierDumpCount;
        for (std::size_t d = 0; d < dumps; ++d) {
            writer.line(kDumpSections[d].header);
            for (const auto& row : file.dumps[d]) {
                for (const db::Value& value : row) writer.value(value);
                writer.line(kEndOfRecord);
            }
        }
        if (file.statements_ended) writer.line(kStatementsEnd);
    } else {
        writer.line(kSubinterfaceHeader);
        for (const SubinterfaceRecord& record : file.subinterfaces) {
            writer.line("<" + record.device + ">");
            writer.line(record.interface);
            for (const db::Value& value : record.values) writer.value(value);
        }
        if (file.marked) writer.line(kSubinterfacesEnd);
    }
    return writer.take();
}

void check_reads_back(std::string_view text, const NetworkFile& network) {
    const std::string again = network_file_text(network);
    if (again == text) return;
    const auto differ = std::mismatch(text.begin(), text.end(), again.begin(), again.end());
    const auto at = static_cast<std::size_t>(differ.first - text.begin());
    // The line the first differing character stands in, as the reader
    // numbers lines: a difference in a line's end alone is found too.
    const std::size_t line = platform::split_lines(std::string(text.substr(0, at)) + "x").size();
    const auto lines = platform::split_lines(text);
    const std::string_view shown = line <= lines.size() ? lines[line - 1] : std::string_view();
    throw NetworkFileError(static_cast<int>(line),
                           "the line " + text::quoted(shown) + " would be read back otherwise");
}

void check_file_reads_back(std::string_view text, NetworkFileKind kind, const FileShapes& shapes) {
    check_reads_back(text, parse_network_file(text, kind, shapes));
}

}  // namespace vexlab::networkfiles
