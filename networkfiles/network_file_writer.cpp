#include "networkfiles/network_file_writer.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "networkfiles/network_file.h"
#include "platform/db_session.h"
#include "platform/db_value.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "state/console_session.h"
#include "state/table_set.h"

namespace vexlab::networkfiles {

NetworkFileWriter::NetworkFileWriter(std::string_view compared_with)
    : compared_with_(compared_with), comparing_(true) {}

void NetworkFileWriter::put(std::string_view piece) {
    if (!comparing_) {
        text_.append(piece);
        return;
    }
    if (differs_at_) return;
    const char* against = compared_with_.data() + compared_;
    const std::size_t room = compared_with_.size() - compared_;
    // A piece that is a view of the compared text where the comparison
    // stands (a setting read from it) is that text; the pieces are short,
    // and compared a character at a time without a call for each.
    if (piece.data() == against && piece.size() <= room) {
        compared_ += piece.size();
        return;
    }
    const std::size_t most = std::min(room, piece.size());
    std::size_t same = 0;
    while (same < most && piece[same] == against[same]) ++same;
    if (same == piece.size())
        compared_ += same;
    else
        differs_at_ = compared_ + same;
}

void NetworkFileWriter::make_room(std::size_t more) {
    const std::size_t needed = text_.size() + more;
    if (needed > text_.capacity()) text_.reserve(std::max(needed, 2 * text_.capacity()));
}

void NetworkFileWriter::put(char c) {
    put(std::string_view(&c, 1));
}

std::optional<std::size_t> NetworkFileWriter::first_difference() const {
    if (differs_at_) return differs_at_;
    if (compared_ != compared_with_.size()) return compared_;
    return std::nullopt;
}

void NetworkFileWriter::line(std::string_view text) {
    put(text);
    put(kLineEnd);
}

void NetworkFileWriter::value(const db::Value& field) {
    switch (field.type()) {
        case db::ValueType::Text:
            line(field.text_view());
            return;
        case db::ValueType::Number: {
            if (!field.is_real()) {
                whole_number(field.to_int());
                return;
            }
            // As value_line writes it, without its copy.
            number_line(field.to_text(), [&](std::string_view piece) { put(piece); });
            put(kLineEnd);
            return;
        }
        case db::ValueType::Null:
        case db::ValueType::YesNo:
            break;
    }
    line(value_line(field));
}

void NetworkFileWriter::whole_number(std::int64_t number) {
    // The line number_line makes of its digits, made on the stack and put
    // at once.
    char digits[24];
    const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    char made[32];
    char* at = made;
    number_line(std::string_view(digits, static_cast<std::size_t>(end - digits)),
                [&](std::string_view piece) { at = std::copy(piece.begin(), piece.end(), at); });
    at = std::copy(kLineEnd.begin(), kLineEnd.end(), at);
    put(std::string_view(made, static_cast<std::size_t>(at - made)));
}

void NetworkFileWriter::value(const db::RowReader& row, int position) {
    const db::RowReader::Cell cell = row.cell(position);
    switch (cell.kind) {
        case db::RowReader::Cell::Kind::Text:
            line(cell.text);
            return;
        case db::RowReader::Cell::Kind::Whole:
            whole_number(cell.whole);
            return;
        case db::RowReader::Cell::Kind::Null:
        case db::RowReader::Cell::Kind::Other:
            break;
    }
    value(row.field(position));
}

void NetworkFileWriter::enclosed(char open, std::string_view text, char close) {
    put(open);
    put(text);
    put(close);
    put(kLineEnd);
}

void NetworkFileWriter::device_blocks(
    db::DatabaseSession& session, std::string_view settings_table,
    const std::vector<std::string>& device_columns,
    const std::function<std::string(const std::string&)>& model_of) {
    // The table is stored a key a row and written a device at a time: it is
    // read once, every cell's text one after the other in one buffer.
    std::string cells;
    std::vector<std::size_t> ends;  // where each cell's text ends, row after row
    std::string cell;
    const std::vector<std::string> names = session.for_each_row(
        "SELECT * FROM " + db::quote_identifier(settings_table) + " ORDER BY rowid", {},
        [&](const db::RowReader& row) {
            for (int i = 0; i < row.field_count(); ++i) {
                if (const auto text = row.text_view(i)) {
                    cells.append(*text);
                } else {
                    row.text_into(i, cell);
                    cells.append(cell);
                }
                ends.push_back(cells.size());
            }
        });
    const std::size_t width = names.size();
    const std::size_t rows = width == 0 ? 0 : ends.size() / width;
    const auto text_at = [&](std::size_t row, std::size_t column) {
        const std::size_t at = row * width + column;
        const std::size_t start = at == 0 ? 0 : ends[at - 1];
        return std::string_view(cells).substr(start, ends[at] - start);
    };
    // Each column's position by its name in lower case, the first of equal
    // names answering, as field_index() finds it: looked up once per device
    // instead of searched.
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < width; ++i) positions.emplace(text::lower(names[i]), i);
    // Room for the blocks at once (a value of several lines aside): each
    // key line is the key, a colon, the value and a line end.
    if (!comparing_) {
        std::size_t keys = 0;
        for (std::size_t row = 0; row < rows; ++row)
            keys += text_at(row, 0).size() + 1 + kLineEnd.size();
        std::size_t size = 0;
        for (const auto& device : device_columns) {
            size += keys + 2 * (device.size() + 2 + kLineEnd.size()) + 16;  // model and name lines
            const auto found = positions.find(text::lower(device));
            if (found == positions.end()) continue;
            for (std::size_t row = 0; row < rows; ++row) size += text_at(row, found->second).size();
        }
        // The sections that follow are smaller than the blocks, though
        // together they come to about half their size or more: room for
        // them too spares a move of all written so far into fresh memory
        // (room never written costs no memory).
        make_room(3 * size);
    }
    for (const auto& device : device_columns) {
        const auto found = positions.find(text::lower(device));
        enclosed('<', model_of(device), '>');
        enclosed('[', device, ']');
        for (std::size_t row = 0; row < rows; ++row)
            setting(text_at(row, 0),
                    found == positions.end() ? std::string_view() : text_at(row, found->second));
    }
}

namespace {

// Where the first line end at or after `from` stands in a value, npos when
// there is none: most values have none and are short, and a plain scan
// spares a call for each.
std::size_t line_end_in(std::string_view value, std::size_t from) {
    static_assert(kLineEnd == "\r\n");
    for (std::size_t at = from; at + 1 < value.size(); ++at)
        if (value[at] == '\r' && value[at + 1] == '\n') return at;
    return std::string_view::npos;
}

}  // namespace

void NetworkFileWriter::setting(std::string_view key, std::string_view value) {
    std::size_t end = line_end_in(value, 0);
    put(key);
    put(':');
    line(value.substr(0, end));
    while (end != std::string_view::npos) {
        const std::size_t start = end + kLineEnd.size();
        end = line_end_in(value, start);
        line(escaped_value_line(
            value.substr(start, end == std::string_view::npos ? end : end - start)));
    }
}

void NetworkFileWriter::routing_view(db::DatabaseSession& session, RoutingView view,
                                     std::string_view device_table,
                                     std::string_view interface_table) {
    line(view_header(view));
    if (!session.table_exists(device_table) || !session.table_exists(interface_table)) return;
    // Only the device's number and name come from the device table: the
    // OSPF device table's other columns travel in their own dump.
    const std::string devices = db::quote_identifier(device_table);
    const std::string interfaces = db::quote_identifier(interface_table);
    // Only the pairs of rows are put in order by the engine; the rows
    // themselves are read once each, in stored order, and written where
    // their pairs stand.
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;  // interface row, device row
    session.for_each_row("SELECT t.rowid, d.rowid FROM " + devices + " AS d INNER JOIN " +
                             interfaces +
                             " AS t ON d.dev_no = t.ref ORDER BY t.\"index\", t.rowid, d.rowid",
                         {}, [&](const db::RowReader& row) {
                             pairs.emplace_back(row.field(0).to_int(), row.field(1).to_int());
                         });
    // Each device row's number and name lines, and each interface row's
    // value lines.
    NetworkFileWriter device_lines;
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> device_at;
    std::string text;
    session.for_each_row("SELECT rowid, dev_no, dev_name FROM " + devices, {},
                         [&](const db::RowReader& row) {
                             const std::size_t start = device_lines.text_.size();
                             row.text_into(1, text);
                             device_lines.enclosed('<', text, '>');
                             row.text_into(2, text);
                             device_lines.enclosed('<', text, '>');
                             device_at[row.field(0).to_int()] = {start, device_lines.text_.size()};
                         });
    NetworkFileWriter value_lines;
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> interface_at;
    session.for_each_row("SELECT rowid, * FROM " + interfaces, {}, [&](const db::RowReader& row) {
        const std::size_t start = value_lines.text_.size();
        for (int i = 1; i < row.field_count(); ++i) value_lines.value(row, i);
        interface_at[row.field(0).to_int()] = {start, value_lines.text_.size()};
    });
    const auto part = [](const std::string& lines, std::pair<std::size_t, std::size_t> at) {
        return std::string_view(lines).substr(at.first, at.second - at.first);
    };
    // Room for the whole section at once: a text grown line by line is
    // moved to ever larger memory many times over.
    if (!comparing_) {
        std::size_t size = 0;
        for (const auto& [interface, device] : pairs) {
            const auto& [device_start, device_end] = device_at.at(device);
            const auto& [interface_start, interface_end] = interface_at.at(interface);
            size += device_end - device_start + interface_end - interface_start;
        }
        make_room(size);
    }
    for (const auto& [interface, device] : pairs) {
        if (on_row) on_row(interface);
        put(part(device_lines.text_, device_at.at(device)));
        put(part(value_lines.text_, interface_at.at(interface)));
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
    session.for_each_row("SELECT rowid, * FROM " + db::quote_identifier(table) + " ORDER BY rowid",
                         {}, [&](const db::RowReader& row) {
                             if (on_row) on_row(row.field(0).to_int());
                             for (int i = 1; i < row.field_count(); ++i) value(row, i);
                             line(kEndOfRecord);
                         });
}

void NetworkFileWriter::subinterface(std::string_view host, std::string_view interface,
                                     const db::Value& number) {
    enclosed('<', host, '>');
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

namespace {

void write_network_file(NetworkFileWriter& writer, const NetworkFile& file) {
    const bool configuration = file.kind == NetworkFileKind::Configuration;
    if (file.marked) writer.line(configuration ? kConfigurationMark : kExportedMark);
    for (const DeviceBlock& device : file.devices) {
        writer.enclosed('<', device.model, '>');
        writer.enclosed('[', device.name, ']');
        for (const Setting& setting : device.settings) writer.setting(setting.key, setting.value);
    }
    if (file.picture_path) writer.line(std::string(kNetpathKey) + ":" + *file.picture_path);
    for (std::size_t view = 0; view < 3; ++view) {
        writer.line(view_header(kRoutingViews[view]));
        for (const RoutingRecord& record : file.views[view]) {
            writer.enclosed('<', std::to_string(record.dev_no), '>');
            writer.enclosed('<', record.dev_name, '>');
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
            writer.enclosed('<', record.device, '>');
            writer.line(record.interface);
            for (const db::Value& value : record.values) writer.value(value);
        }
        if (file.marked) writer.line(kSubinterfacesEnd);
    }
}

}  // namespace

std::string network_file_text(const NetworkFile& file) {
    NetworkFileWriter writer;
    write_network_file(writer, file);
    return writer.take();
}

void check_reads_back(std::string_view text, const NetworkFile& network) {
    // Written again against the text itself, without a copy of it.
    NetworkFileWriter again(text);
    write_network_file(again, network);
    const auto differs_at = again.first_difference();
    if (!differs_at) return;
    const std::size_t at = *differs_at;
    // The line the first differing character stands in, as the reader
    // numbers lines: a difference in a line's end alone is found too.
    const std::size_t line = platform::split_lines(std::string(text.substr(0, at)) + "x").size();
    const auto lines = platform::split_lines(text);
    const std::string_view shown = line <= lines.size() ? lines[line - 1] : std::string_view();
    throw NetworkFileError(static_cast<int>(line),
                           "the line " + text::quoted(shown) + " would be read back otherwise");
}

void check_file_reads_back(std::string_view text, NetworkFileKind kind, const FileShapes& shapes) {
    // The file read lives only as long as this check, while `text` does.
    check_reads_back(text, parse_network_file_in_place(text, kind, shapes));
}

}  // namespace vexlab::networkfiles
