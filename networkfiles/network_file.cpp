#include "networkfiles/network_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "commands/config/network_rows.h"
#include "commands/config/routing.h"
#include "platform/db_session.h"
#include "platform/dotted_address.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/static_routes.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::networkfiles {

namespace {

using text::quoted;

std::optional<std::int64_t> whole_number(std::string_view text) {
    return platform::whole_number(text, std::numeric_limits<std::int64_t>::min(),
                                  std::numeric_limits<std::int64_t>::max());
}

// The lines of the text as platform::split_lines gives them, read one after
// the other straight from the text: a file of a large network has hundreds
// of thousands of them, and none needs a list of its own.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) { after_next_ = read_line(0, next_); }

    bool at_end() const { return after_next_ == kNone; }
    // Only empty lines are left.
    bool only_blank_left() const { return at_end() || blank_from(next_start()); }
    // Only empty lines follow the next one.
    bool only_blank_after_next() const { return at_end() || blank_from(after_next_); }
    std::string_view peek() const { return next_; }
    // The line after the one read last, if there is one.
    std::optional<std::string_view> following() const {
        if (at_end()) return std::nullopt;
        return next_;
    }
    std::string_view next() {
        const std::string_view line = next_;
        ++read_;
        after_next_ = read_line(after_next_, next_);
        return line;
    }
    // The line `n` lines past the next one, if there is one.
    std::optional<std::string_view> ahead(std::size_t n) const {
        if (at_end()) return std::nullopt;
        std::string_view line = next_;
        std::size_t from = after_next_;
        for (; n > 0; --n) {
            from = read_line(from, line);
            if (from == kNone) return std::nullopt;
        }
        return line;
    }
    // The number of the line read last (1 for the file's first line).
    int number() const { return read_; }
    // The number of the line next() would read.
    int next_number() const { return read_ + 1; }

private:
    static constexpr std::size_t kNone = std::string_view::npos;

    std::size_t read_line(std::size_t from, std::string_view& line) const {
        return platform::read_line(text_, from, line);
    }
    std::size_t next_start() const { return static_cast<std::size_t>(next_.data() - text_.data()); }
    bool blank_from(std::size_t from) const {
        return from >= text_.size() || text_.find_first_not_of("\r\n", from) == kNone;
    }

    std::string_view text_;
    std::string_view next_;   // the line next() reads
    std::size_t after_next_;  // where the line after it starts; kNone past the last line
    int read_ = 0;
};

// A device's interface by the two names, compared without regard to letter
// case.
struct InterfaceName {
    std::string_view device;
    std::string_view interface;
};
struct InterfaceHash {
    std::size_t operator()(const InterfaceName& name) const {
        return text::FoldedHasher().add(name.device).add('\0').add(name.interface).value();
    }
};
struct InterfaceEqual {
    bool operator()(const InterfaceName& a, const InterfaceName& b) const {
        return text::iequals(a.device, b.device) && text::iequals(a.interface, b.interface);
    }
};

[[noreturn]] void refuse(int line, std::string reason) {
    throw NetworkFileError(line, std::move(reason));
}

class Parser {
public:
    // The settings read view `text`, which the file keeps.
    Parser(std::shared_ptr<FileText> text, NetworkFileKind kind, const FileShapes& shapes)
        : lines_(platform::without_byte_order_mark(text->file)), shapes_(shapes), text_(text) {
        file_.kind = kind;
        file_.text = std::move(text);
    }

    NetworkFile run() {
        if (lines_.at_end()) refuse(0, "the file is empty");
        form_mark();
        device_part();
        for (std::size_t v = 0; v < 3; ++v) {
            const std::string_view end =
                v + 1 < 3 ? view_header(kRoutingViews[v + 1]) : kDescriptionHeader;
            routing_section(v, end);
        }
        const bool configuration = file_.kind == NetworkFileKind::Configuration;
        description(configuration ? kDumpSections[0].header : kSubinterfaceHeader);
        if (configuration) {
            dumps();
            check_statements();
        } else
            subinterfaces();
        check_references();
        if (configuration) {
            check_statements_as_typed();
            drop_what_the_shared_list_gives();
        }
        for (std::size_t view = 0; view < 3; ++view) in_index_order(view);
        return std::move(file_);
    }

private:
    std::string_view expect_more(std::string_view awaited) {
        if (lines_.at_end())
            refuse(lines_.number(), "the file ends before the line " + quoted(awaited));
        return lines_.next();
    }

    // ------------------------------------------------------------ the form

    // The first line: the mark of a file of the current form, or a line of
    // a file an earlier version wrote.
    void form_mark() {
        const bool configuration = file_.kind == NetworkFileKind::Configuration;
        const std::string_view mark = configuration ? kConfigurationMark : kExportedMark;
        const std::string_view first = lines_.peek();
        if (first == mark) {
            lines_.next();
            file_.marked = true;
            return;
        }
        if (first.substr(0, kMarkBeginning.size()) == kMarkBeginning)
            refuse(1, "the first line " + quoted(first) + " is not that of " +
                          (configuration ? "a configuration file" : "an exported network file") +
                          " this version reads, " + quoted(mark));
    }

    // ------------------------------------------------------------ devices

    void device_part() {
        for (std::size_t i = 0; i < shapes_.setting_keys.size(); ++i)
            first_position_.push_back(
                key_position_.emplace(shapes_.setting_keys[i], i).first->second);
        while (true) {
            const std::string_view line = expect_more(kRoutingHeader);
            if (line == kRoutingHeader) break;
            if (line == kOspfHeader)
                refuse(lines_.number(), "the line " + quoted(kRoutingHeader) + " is missing");
            if (!line.empty() && line[0] == '<') {
                device_block(line);
                continue;
            }
            if (netpath_line(line)) break;
            setting_line(line);
        }
        if (file_.devices.empty()) refuse(lines_.number(), "the file holds no device");
        check_host_name(file_.devices.back());
        for (DeviceBlock& device : file_.devices) routes_as_kept(device);
        if (file_.kind == NetworkFileKind::Configuration && !file_.picture_path)
            refuse(lines_.number(), "the line " + quoted(kNetpathKey) + " is missing");
    }

    void device_block(std::string_view model_line) {
        if (!file_.devices.empty()) check_host_name(file_.devices.back());
        DeviceBlock block;
        block.line = lines_.number();
        block.model = platform::between_ends(model_line);
        const auto kind = kind_of_model(block.model);
        if (!kind) refuse(block.line, "unknown model " + quoted(block.model));
        block.kind = *kind;
        block.settings.reserve(shapes_.setting_keys.size());
        // The name line is the one line of a block the writers always
        // bracket; without that test a block that lost it would take its
        // first setting for the name.
        const std::string_view name_line = expect_more("[device name]");
        if (name_line.size() < 2 || name_line.front() != '[' || name_line.back() != ']')
            refuse(lines_.number(),
                   "expected the device's name as \"[name]\" after its model line, "
                   "found " +
                       quoted(name_line));
        block.name = platform::between_ends(name_line);
        if (auto why = unusable_device_name(block.name)) refuse(lines_.number(), *why);
        const auto [other, added] = device_at_.emplace(block.name, file_.devices.size());
        if (!added)
            refuse(lines_.number(), "the device " + quoted(block.name) + " is named twice (line " +
                                        std::to_string(file_.devices[other->second].line + 1) +
                                        ")");
        file_.devices.push_back(std::move(block));
    }

    // The netpath line ends the device part; the routing header follows it.
    // A line of that form followed by anything else is refused, unless it
    // may be a line of the value above it: files of earlier versions wrote
    // such value lines unescaped.
    bool netpath_line(std::string_view line) {
        if (!line.starts_with(kNetpathKey) || line.substr(kNetpathKey.size(), 1) != ":")
            return false;
        if (lines_.following() != kRoutingHeader) {
            if (value_takes_lines()) return false;
            if (lines_.at_end())
                refuse(lines_.number(), "the file ends before the line " + quoted(kRoutingHeader));
            refuse(lines_.number(), "the line " + quoted(kNetpathKey) + " is not followed by " +
                                        quoted(kRoutingHeader));
        }
        file_.picture_path = std::string(line.substr(kNetpathKey.size() + 1));
        lines_.next();
        return true;
    }

    // How a line of a router's further static routes reads.
    static constexpr const char* kStaticRouteForm = "\"<network> <mask> <next hop> [<distance>]\"";

    // The value of a router's further static routes when it has none.
    static bool no_more_routes(std::string_view value) {
        return value.empty() || text::iequals(value, state::marker::kNill);
    }

    // Whether the line read next may be a further line of the value above:
    // the block's last setting is one whose value may hold line breaks.
    bool value_takes_lines() const {
        if (file_.devices.empty() || file_.devices.back().settings.empty()) return false;
        return state::setting_holds_lines(file_.devices.back().settings.back().key);
    }

    // The position of the settings table's key of that name, the first of
    // keys equal but for letter case answering.  A block names its keys in
    // the table's order, so the key after the one read last is tried first.
    std::optional<std::size_t> key_named(std::string_view name) const {
        const auto& settings = file_.devices.back().settings;
        const std::size_t expected = settings.empty() ? 0 : last_key_ + 1;
        if (expected < shapes_.setting_keys.size() &&
            text::iequals(name, shapes_.setting_keys[expected]))
            return first_position_[expected];
        const auto key = key_position_.find(name);
        if (key == key_position_.end()) return std::nullopt;
        return key->second;
    }

    // A key line, or a further line of a value that may hold line breaks.
    // A key line names a key of the settings table that comes after the key
    // read last in the block.  Inside such a value a line that names an
    // earlier key, the same key again or no key at all stays text of the
    // value; after any other setting it is refused.
    void setting_line(std::string_view line) {
        if (file_.devices.empty())
            refuse(lines_.number(), "a line before the first device: " + quoted(line));
        auto& settings = file_.devices.back().settings;
        const std::size_t colon = line.find(':');
        std::optional<std::size_t> named;
        if (colon != std::string_view::npos && colon > 0) named = key_named(line.substr(0, colon));
        if (named && (settings.empty() || *named > last_key_)) {
            last_key_ = *named;
            settings.push_back(
                {line.substr(0, colon), line.substr(colon + 1), lines_.number(), *named});
            // A router's further static routes: none, or the first of them.
            const Setting& added = settings.back();
            if (text::iequals(added.key, state::kMoreRoutesKey) && !no_more_routes(added.value) &&
                state::configured_routes({}, {}, {}, added.value).size() != 1)
                refuse(lines_.number(), "the value " + quoted(added.value) + " of " +
                                            quoted(added.key) + " is no static route " +
                                            kStaticRouteForm);
            // The first static route's distance: none, or 1 to 255.
            if (text::iequals(added.key, state::kRouteDistanceKey) &&
                !state::is_distance_value(added.value))
                refuse(lines_.number(), "the value " + quoted(added.value) + " of " +
                                            quoted(added.key) + " is no distance from 1 to 255");
            return;
        }
        if (settings.empty()) refuse(lines_.number(), "a line that is no setting: " + quoted(line));
        if (value_takes_lines()) {
            const std::string further(unescaped_value_line(line));
            // A router's further static routes are one route a line: any
            // other line would be kept and then passed over as no route.
            if (text::iequals(settings.back().key, state::kMoreRoutesKey)) {
                if (state::configured_routes({}, {}, {}, further).size() != 1)
                    refuse(lines_.number(), "the line " + quoted(line) + " under " +
                                                quoted(settings.back().key) +
                                                " is no static route " + kStaticRouteForm);
                if (no_more_routes(settings.back().value))
                    refuse(lines_.number(), "the line " + quoted(line) + " under " +
                                                quoted(settings.back().key) + " follows " +
                                                quoted(settings.back().value) +
                                                ", which says there are no further routes");
            }
            further_line(settings.back(), further);
            return;
        }
        if (!named)
            refuse(lines_.number(), "a line that is no setting: " + quoted(line) +
                                        " (the value of " + quoted(settings.back().key) +
                                        " above it is of one line)");
        const std::string key(line.substr(0, colon));
        const auto same = std::find_if(settings.begin(), settings.end(),
                                       [&](const Setting& s) { return text::iequals(s.key, key); });
        if (same != settings.end())
            refuse(lines_.number(), "the setting " + quoted(key) + " is given twice (line " +
                                        std::to_string(same->line) + ")");
        refuse(lines_.number(), "the setting " + quoted(key) + " comes after " +
                                    quoted(settings.back().key) + " (line " +
                                    std::to_string(settings.back().line) +
                                    "): the settings follow the order of the settings table");
    }

    // A router keeps a typed distance as its number, and its further routes
    // one a line in one form, as route_line writes them: the values of a file
    // are kept so too ("010" is 10, a line's "05" is 5, a distance of 1 is no
    // word at all), and so written back.  Nothing else of them changes.
    void routes_as_kept(DeviceBlock& device) {
        for (Setting& setting : device.settings) {
            if (text::iequals(setting.key, state::kRouteDistanceKey)) {
                const auto distance = state::route_distance(setting.value);
                keep(setting, state::distance_value(distance.value_or(state::kStaticDistance)));
            } else if (text::iequals(setting.key, state::kMoreRoutesKey)) {
                if (no_more_routes(setting.value)) {
                    setting.value = state::marker::kNill;
                    continue;
                }
                std::string value;
                for (const auto& route : state::configured_routes({}, {}, {}, setting.value))
                    value +=
                        (value.empty() ? "" : std::string(kLineEnd)) + state::route_line(route);
                keep(setting, std::move(value));
            }
        }
    }

    // The setting's value becomes `value`: made only when the file's text
    // does not already say it.
    void keep(Setting& setting, std::string value) {
        if (setting.value != value) setting.value = text_->made.emplace_back(std::move(value));
    }

    // A further line of the setting's value, after a line end.  The value
    // made of the lines so far is the one made last, and grows in place.
    void further_line(Setting& setting, std::string_view line) {
        auto& made = text_->made;
        if (made.empty() || setting.value.data() != made.back().data())
            made.emplace_back(setting.value);
        made.back().append(kLineEnd).append(line);
        setting.value = made.back();
    }

    // Every device has a host name: the console's prompt.
    void check_host_name(const DeviceBlock& block) {
        const auto setting =
            std::find_if(block.settings.begin(), block.settings.end(),
                         [](const Setting& s) { return text::iequals(s.key, kHostNameKey); });
        const std::string device = quoted(block.name);
        if (setting == block.settings.end())
            refuse(block.line + 1, "the device " + device + " has no line " +
                                       quoted(std::string(kHostNameKey) + ":..."));
        if (setting->value.empty())
            refuse(setting->line, "the host name of the device " + device + " is empty");
    }

    // ------------------------------------------------------------ routing views

    void routing_section(std::size_t view, std::string_view end) {
        const TableShape& shape = shapes_.views[view];
        const int ref_position = column_position(shape, "ref");
        auto& records = file_.views[view];
        // Each device number's first record in the view.
        std::unordered_map<std::int64_t, std::size_t> first_of;
        while (true) {
            const std::string_view line = expect_more(end);
            if (line == end) return;
            if (line.empty() || line[0] != '<')
                refuse(lines_.number(), "expected a record's device number line or " + quoted(end) +
                                            ", found " + quoted(line));
            RoutingRecord record;
            record.line = lines_.number();
            const auto dev_no = whole_number(platform::between_ends(line));
            if (!dev_no) refuse(record.line, "bad device number " + quoted(line));
            record.dev_no = *dev_no;
            const std::string_view name_line = expect_more(end);
            if (name_line == end)
                refuse(lines_.number(),
                       "the record of line " + std::to_string(record.line) + " has no device name");
            record.dev_name = platform::between_ends(name_line);
            record.values = values(shape, end, record.line);
            if (ref_position >= 0) {
                const db::Value& ref = record.values[ref_position];
                if (ref.is_null() || ref.to_int() != record.dev_no)
                    refuse(record.line, "the record's device number " +
                                            std::to_string(record.dev_no) +
                                            " differs from its ref " + quoted(ref.to_text()));
            }
            const auto [known, added] = first_of.try_emplace(record.dev_no, records.size());
            if (!added && !text::iequals(records[known->second].dev_name, record.dev_name))
                refuse(lines_.number() - static_cast<int>(shape.size()),
                       "device number " + std::to_string(record.dev_no) + " is named " +
                           quoted(records[known->second].dev_name) + " and " +
                           quoted(record.dev_name));
            records.push_back(std::move(record));
        }
    }

    // One value line per column of the shape.
    std::vector<db::Value> values(const TableShape& shape, std::string_view end, int record_line) {
        std::vector<db::Value> out;
        out.reserve(shape.size());
        for (const auto& column : shape) {
            if (lines_.at_end() || (!end.empty() && lines_.peek() == end))
                refuse(lines_.next_number(), "the record of line " + std::to_string(record_line) +
                                                 " ends after " + std::to_string(out.size()) +
                                                 " of its " + std::to_string(shape.size()) +
                                                 " values");
            const std::string_view line = lines_.next();
            // Text is taken as it stands, made in its place.
            if (column.type == state::ColumnType::Text || column.type == state::ColumnType::Memo) {
                out.emplace_back(line);
                continue;
            }
            auto value = column_value(line, column.type);
            if (!value) refuse(lines_.number(), bad_value(line, column));
            out.push_back(std::move(*value));
        }
        return out;
    }

    static std::string bad_value(std::string_view line, const ColumnShape& column) {
        if (column.type == state::ColumnType::YesNo)
            return quoted(line) + " is not True or False (column " + column.name + ")";
        return "bad number " + quoted(line) + " (column " + column.name + ")";
    }

    // ------------------------------------------------------------ description

    void description(std::string_view end) {
        std::string text;
        bool first = true;
        while (true) {
            const std::string_view line = expect_more(end);
            if (line == end) break;
            if (!first) text.append(kLineEnd);
            text.append(unescaped_description_line(line));
            first = false;
        }
        file_.description = std::move(text);
    }

    // ------------------------------------------------------------ table dumps

    // The dumps in their order.  A file of an earlier version may end after
    // the NAT pools, or after the last network statement; one of the
    // current form ends with the line that ends the statements.
    void dumps() {
        for (std::size_t d = 0; d < kDumpCount; ++d) {
            const std::string_view header = kDumpSections[d].header;
            const bool last = d + 1 == kDumpCount;
            const std::string_view end = last ? kStatementsEnd : kDumpSections[d + 1].header;
            const TableShape& shape = shapes_.dumps[d];
            auto& rows = file_.dumps[d];
            while (true) {
                if (!ends_with_end_line() && d + 1 >= kEarlierDumpCount && lines_.only_blank_left())
                    return;
                if (lines_.at_end())
                    refuse(lines_.number(), "the file ends before the line " + quoted(end));
                if (lines_.peek() == end) {
                    lines_.next();
                    file_.holds_statements = file_.holds_statements || d + 1 == kEarlierDumpCount;
                    if (last) end_of_file(kStatementsEnd);
                    file_.statements_ended = last;
                    break;
                }
                // A record is as long as its table is wide, so a value that
                // reads like a header or "EOR" is still taken as a value.
                const int record_line = lines_.next_number();
                const std::size_t width = written_width(d, shape);
                auto row = record(shape, width, record_line);
                if (lines_.at_end())
                    refuse(lines_.number(), "the record of line " + std::to_string(record_line) +
                                                " in " + quoted(header) + " has no " +
                                                quoted(kEndOfRecord) + " line");
                const std::string_view eor = lines_.next();
                if (eor.substr(0, kEndOfRecord.size()) != kEndOfRecord)
                    refuse(lines_.number(), "expected " + quoted(kEndOfRecord) + " after the " +
                                                std::to_string(width) +
                                                " values of the record of line " +
                                                std::to_string(record_line) + " in " +
                                                quoted(header) + ", found " + quoted(eor));
                if (!first_time(d, shape, row)) continue;
                rows.push_back(std::move(row));
                file_.dump_lines[d].push_back(record_line);
            }
        }
    }

    // The line that ends the file: only empty lines may follow it.
    void end_of_file(std::string_view end) {
        if (!lines_.only_blank_left())
            refuse(lines_.next_number(), "a line after " + quoted(end) +
                                             ", which ends the file: " + quoted(lines_.peek()));
    }

    // The MAC and port-security tables name the switch that holds each row
    // in their last column.
    static bool names_switch(std::size_t d, const TableShape& shape) {
        const std::string_view table = kDumpSections[d].table;
        return (table == "mac_addr" || table == "port_security") && !shape.empty() &&
               shape.back().name == "device";
    }

    // How many values a record of the dump `d` holds in the file.  Files of
    // the earliest versions wrote the MAC and port-security records one
    // value short, without the switch: one list that every switch lists.
    // The first such record shows which form the file is of, and every
    // other one is of the same form.
    std::size_t written_width(std::size_t d, const TableShape& shape) {
        if (file_.marked || !names_switch(d, shape)) return shape.size();
        if (!rows_name_switch_) {
            const auto ends_record = [&](std::size_t n) {
                const auto line = lines_.ahead(n);
                return line && line->substr(0, kEndOfRecord.size()) == kEndOfRecord;
            };
            rows_name_switch_ = ends_record(shape.size()) || !ends_record(shape.size() - 1);
        }
        return *rows_name_switch_ ? shape.size() : shape.size() - 1;
    }

    // A file of the current form ends with the line that ends the network
    // statements, and so does one whose MAC or port-security records name
    // their switch: the version that first wrote them so wrote that line
    // too, and such a file without it was cut.
    bool ends_with_end_line() const { return file_.marked || rows_name_switch_.value_or(false); }

    // A record of `width` values; a record written without its switch is
    // read with no switch.
    std::vector<db::Value> record(const TableShape& shape, std::size_t width, int record_line) {
        if (width == shape.size()) return values(shape, {}, record_line);
        auto row = values(TableShape(shape.begin(), shape.begin() + width), {}, record_line);
        row.resize(shape.size(), db::Value(std::string()));
        return row;
    }

    // A switch holds each of its entries once, and the rows that name no
    // switch are one list shared by every switch, which holds each entry
    // once too.  The versions that wrote them without the switch wrote the
    // list once for each switch, and files saved from such a load hold it as
    // often: an entry read again is the same entry.  False for a row already
    // read.
    bool first_time(std::size_t d, const TableShape& shape, const std::vector<db::Value>& row) {
        if (!names_switch(d, shape)) return true;
        std::vector<std::string> entry;
        for (const db::Value& value : row) entry.push_back(value.to_text());
        return entries_[d].insert(std::move(entry)).second;
    }

    // A switch's own row of an entry that the shared list gives it already
    // would list the entry twice: it goes, once every row is checked.
    void drop_what_the_shared_list_gives() {
        for (std::size_t d = 0; d < kDumpCount; ++d)
            if (names_switch(d, shapes_.dumps[d])) drop_what_the_shared_list_gives(d);
    }

    void drop_what_the_shared_list_gives(std::size_t d) {
        std::set<std::vector<std::string>> shared;
        for (const auto& entry : entries_[d])
            if (entry.back().empty()) shared.emplace(entry.begin(), entry.end() - 1);
        if (shared.empty()) return;
        auto& rows = file_.dumps[d];
        auto& lines = file_.dump_lines[d];
        std::size_t kept = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::vector<std::string> entry;
            for (std::size_t c = 0; c + 1 < rows[r].size(); ++c)
                entry.push_back(rows[r][c].to_text());
            if (!rows[r].back().to_text().empty() && shared.count(entry)) continue;
            if (kept != r) {
                rows[kept] = std::move(rows[r]);
                lines[kept] = lines[r];
            }
            ++kept;
        }
        rows.resize(kept);
        lines.resize(kept);
    }

    // A network statement as the console takes a typed "network" line: a
    // process's letter, a dotted network, and for OSPF a dotted wildcard and
    // an area; RIP and EIGRP take the network alone.
    void check_statements() {
        const std::size_t d = kDumpCount - 1;
        const TableShape& shape = shapes_.dumps[d];
        const int protocol = column_position(shape, "protocol");
        const int network = column_position(shape, "network");
        const int wildcard = column_position(shape, "wildcard");
        const int area = column_position(shape, "area");
        if (std::min({protocol, network, wildcard, area}) < 0) return;
        for (std::size_t r = 0; r < file_.dumps[d].size(); ++r) {
            const auto& row = file_.dumps[d][r];
            const int first = file_.dump_lines[d][r];
            const std::string letter = row[protocol].to_text();
            const auto process = commands::routing_protocol_of(letter);
            if (process == commands::RoutingProtocol::None)
                refuse(first + protocol,
                       "the network statement names the process " + quoted(letter) +
                           ", which is none of \"r\" (RIP), \"e\" (EIGRP) and \"o\" (OSPF)");
            if (!platform::parse_ipv4(row[network].to_text()))
                refuse(first + network, "the network statement's network " +
                                            quoted(row[network].to_text()) +
                                            " is no network \"A.B.C.D\" a router takes");
            if (process != commands::RoutingProtocol::Ospf) {
                for (const int column : {wildcard, area})
                    if (!row[column].to_text().empty())
                        refuse(first + column,
                               "the " + shape[column].name + " " + quoted(row[column].to_text()) +
                                   " of a network statement of " +
                                   (process == commands::RoutingProtocol::Rip ? "RIP" : "EIGRP") +
                                   ", which takes the network alone");
                continue;
            }
            if (!platform::parse_ipv4(row[wildcard].to_text()))
                refuse(first + wildcard, "the OSPF network statement's wildcard " +
                                             quoted(row[wildcard].to_text()) +
                                             " is no mask \"A.B.C.D\" a router takes");
            const std::string number = row[area].to_text();
            if (!commands::area_number(number))
                refuse(first + area, "the OSPF network statement's area " + quoted(number) +
                                         " is no area number from 0 to 65535");
        }
    }

    // The statements of each router as the console keeps them typed in file
    // order: none twice, no OSPF statement that one of another area before
    // it covers, and none of a process that enrols none of the router's
    // interfaces in the file while the statement covers one of them (typed,
    // it would have enrolled that interface: the file shows the router
    // running no such process).
    void check_statements_as_typed() {
        const std::size_t d = kDumpCount - 1;
        const TableShape& shape = shapes_.dumps[d];
        const int router = column_position(shape, "dev_ref");
        const int protocol = column_position(shape, "protocol");
        const int network = column_position(shape, "network");
        const int wildcard = column_position(shape, "wildcard");
        const int area = column_position(shape, "area");
        if (std::min({router, protocol, network, wildcard, area}) < 0) return;
        RouterRecords routers = router_records();
        // Each router's statements of each process so far, with their lines.
        std::map<std::pair<std::int64_t, commands::RoutingProtocol>,
                 std::vector<commands::NetworkStatement>>
            kept;
        std::map<std::pair<std::int64_t, commands::RoutingProtocol>, std::vector<int>> lines;
        for (std::size_t r = 0; r < file_.dumps[d].size(); ++r) {
            const auto& row = file_.dumps[d][r];
            const int first = file_.dump_lines[d][r];
            const commands::NetworkStatement statement{
                commands::routing_protocol_of(row[protocol].to_text()), row[network].to_text(),
                row[wildcard].to_text(), row[area].to_text()};
            const std::int64_t device = row[router].to_int();
            const auto shown = [&] {
                const auto name = routers.names.find(device);
                return quoted(statement_text(statement)) + " of " +
                       quoted(name != routers.names.end() ? name->second : std::to_string(device));
            };
            auto& earlier = kept[{device, statement.protocol}];
            auto& earlier_lines = lines[{device, statement.protocol}];
            for (std::size_t e = 0; e < earlier.size(); ++e)
                if (earlier[e] == statement)
                    refuse(first, "the network statement " + shown() + " is given twice (line " +
                                      std::to_string(earlier_lines[e]) + ")");
            if (statement.protocol == commands::RoutingProtocol::Ospf)
                if (const auto ignored = commands::ignored_ospf_statement(earlier, statement))
                    refuse(first + network, "the network statement " + shown() +
                                                " is one the router does not keep: " + *ignored);
            if (const auto covered = covered_without_process(routers, device, statement))
                refuse(first + network, "the network statement " + shown() +
                                            " covers its interface " + *covered +
                                            ", which the file enrols in no such process: the "
                                            "router runs none there");
            earlier.push_back(statement);
            earlier_lines.push_back(first);
        }
    }

    static std::string statement_text(const commands::NetworkStatement& statement) {
        std::string text = "network " + statement.network;
        if (statement.protocol == commands::RoutingProtocol::Ospf)
            text += " " + statement.wildcard + " area " + statement.area;
        return text;
    }

    // The routing views as the statements' checks look them up, gathered
    // once for all the statements: each device's name (its first record's)
    // and its records of the routing view in file order, and, per process
    // as a statement asks, the devices its view enrols in it.
    struct RouterRecords {
        std::map<std::int64_t, std::string> names;
        std::map<std::int64_t, std::vector<const RoutingRecord*>> interfaces;
        std::map<commands::RoutingProtocol, std::set<std::int64_t>> enrolled;
    };

    RouterRecords router_records() const {
        RouterRecords routers;
        for (const auto& record : file_.views[0]) {
            routers.names.emplace(record.dev_no, record.dev_name);
            routers.interfaces[record.dev_no].push_back(&record);
        }
        return routers;
    }

    // The devices the process's view enrols in the process, gathered on the
    // first statement of the process; none when the view has no such column.
    const std::set<std::int64_t>* enrolled_in(RouterRecords& routers,
                                              commands::RoutingProtocol protocol) const {
        const std::size_t view = protocol == commands::RoutingProtocol::Rip    ? 0
                                 : protocol == commands::RoutingProtocol::Ospf ? 1
                                                                               : 2;
        const int enrolled = column_position(shapes_.views[view], "nw_protocol");
        if (enrolled < 0) return nullptr;
        const auto [known, added] = routers.enrolled.try_emplace(protocol);
        if (added) {
            const std::string letter = commands::protocol_letter(protocol);
            for (const auto& record : file_.views[view])
                if (record.values[enrolled].to_text() == letter)
                    known->second.insert(record.dev_no);
        }
        return &known->second;
    }

    // When the process's view enrols none of the router's interfaces, the
    // first of them the statement covers, as "name" (address); else nothing.
    std::optional<std::string> covered_without_process(
        RouterRecords& routers, std::int64_t router,
        const commands::NetworkStatement& statement) const {
        const std::set<std::int64_t>* enrolled = enrolled_in(routers, statement.protocol);
        if (!enrolled || enrolled->count(router)) return std::nullopt;
        const TableShape& shape = shapes_.views[0];
        const int name = column_position(shape, "int_name");
        const int ip = column_position(shape, "ip");
        const int mask = column_position(shape, "mask");
        if (std::min({name, ip, mask}) < 0) return std::nullopt;
        const auto interfaces = routers.interfaces.find(router);
        if (interfaces == routers.interfaces.end()) return std::nullopt;
        for (const RoutingRecord* record : interfaces->second) {
            const std::string address = record->values[ip].to_text();
            const std::string bits = record->values[mask].to_text();
            if (platform::parse_ipv4(address) && platform::parse_ipv4(bits) &&
                commands::statement_covers(statement, address, bits))
                return quoted(record->values[name].to_text()) + " (" + address + ")";
        }
        return std::nullopt;
    }

    // ------------------------------------------------------------ subinterfaces

    // The subinterface records up to the end of the file, or in a file of
    // the current form up to the line that ends them.  That line followed by
    // more than empty lines is the record of a device of that name.
    void subinterfaces() {
        const TableShape& shape = shapes_.frame_map;
        const std::set<std::string> frame_relay = frame_relay_interfaces();
        while (true) {
            if (!file_.marked && lines_.only_blank_left()) return;
            if (lines_.at_end())
                refuse(lines_.number(),
                       "the file ends before the line " + quoted(kSubinterfacesEnd));
            if (file_.marked && lines_.peek() == kSubinterfacesEnd &&
                lines_.only_blank_after_next()) {
                lines_.next();
                return;
            }
            const std::string_view header = lines_.next();
            if (header.empty() || header[0] != '<')
                refuse(lines_.number(),
                       "expected a subinterface record \"<device>\", found " + quoted(header));
            SubinterfaceRecord record;
            record.line = lines_.number();
            record.device = platform::between_ends(header);
            if (lines_.at_end())
                refuse(record.line, "the subinterface record has no interface line");
            record.interface = std::string(lines_.next());
            while (!lines_.at_end() && !(lines_.peek().size() > 0 && lines_.peek()[0] == '<')) {
                const std::size_t position = record.values.size() + 1;
                const std::string_view line = lines_.next();
                if (position >= shape.size())
                    refuse(lines_.number(), "the subinterface record of line " +
                                                std::to_string(record.line) +
                                                " has more values than frame_map has columns");
                auto value = column_value(line, shape[position].type);
                if (!value) refuse(lines_.number(), bad_value(line, shape[position]));
                record.values.push_back(std::move(*value));
            }
            if (record.values.empty())
                refuse(record.line, "the subinterface record has no subinterface number");
            if (!frame_relay.count(interface_key(record.device, record.interface)))
                refuse(record.line, "the subinterface record names the interface " +
                                        quoted(record.interface) + " of " + quoted(record.device) +
                                        ", which the routing section does not hold");
            file_.subinterfaces.push_back(std::move(record));
        }
    }

    // The interfaces the routing section gave a Frame Relay row that the
    // load keeps: a router's, there with a number other than 0.
    std::set<std::string> frame_relay_interfaces() const {
        const TableShape& shape = shapes_.views[0];
        const int name = column_position(shape, "int_name");
        const int index = column_position(shape, "index");
        std::set<std::string> interfaces;
        if (name < 0 || index < 0) return interfaces;
        for (const auto& record : file_.views[0])
            if (record.values[index].to_int() != 0 && is_router(record.dev_name))
                interfaces.insert(interface_key(record.dev_name, record.values[name].to_text()));
        return interfaces;
    }

    static std::string interface_key(std::string_view device, std::string_view interface) {
        return text::lower(device) + '\n' + text::lower(interface);
    }

    // ------------------------------------------------------------ references

    // Whatever a record names must be in the file: its device among the
    // device blocks, under one number in every view; the far end of each
    // connection, naming this end back; the device or interface of each
    // dumped row.  Each interface index is given once.
    void check_references() {
        check_record_devices();
        for (std::size_t view = 0; view < 3; ++view) check_connections(view);
        check_interface_indexes();
        if (file_.kind == NetworkFileKind::Configuration) check_dump_references();
    }

    const DeviceBlock* device_named(std::string_view name) const {
        const auto found = device_at_.find(name);
        return found == device_at_.end() ? nullptr : &file_.devices[found->second];
    }

    bool is_router(std::string_view name) const {
        const DeviceBlock* device = device_named(name);
        return device && device->kind == state::DeviceKind::Router;
    }

    void check_record_devices() {
        // Views of the records' names, which stay where they are meanwhile.
        std::unordered_map<std::string_view, std::int64_t, text::FoldedHash, text::FoldedEqual>
            number_of;
        std::unordered_map<std::int64_t, std::string_view> name_of;
        for (const auto& records : file_.views)
            for (const auto& record : records) {
                if (!device_named(record.dev_name))
                    refuse(record.line + 1, "the record names the device " +
                                                quoted(record.dev_name) +
                                                ", which no device block of the file holds");
                const auto [number, new_name] =
                    number_of.try_emplace(record.dev_name, record.dev_no);
                if (!new_name && number->second != record.dev_no)
                    refuse(record.line, "the device " + quoted(record.dev_name) +
                                            " has the number " + std::to_string(number->second) +
                                            " and the number " + std::to_string(record.dev_no));
                const auto [name, new_number] = name_of.try_emplace(record.dev_no, record.dev_name);
                if (!new_number && !text::iequals(name->second, record.dev_name))
                    refuse(record.line + 1, "device number " + std::to_string(record.dev_no) +
                                                " is named " + quoted(name->second) + " and " +
                                                quoted(record.dev_name));
            }
    }

    static bool unconnected(std::string_view end) {
        return end.empty() || end == state::marker::kUnassigned;
    }

    // A connection names the far device and its interface; that interface
    // is in the same view and names this one as its far end.
    void check_connections(std::size_t view) {
        const TableShape& shape = shapes_.views[view];
        const int name = column_position(shape, "int_name");
        const int far_device = column_position(shape, "next_hop_devname");
        const int far_interface = column_position(shape, "next_hop_intname");
        if (name < 0 || far_device < 0 || far_interface < 0) return;
        const auto& records = file_.views[view];
        // The three texts of every record, read where the records hold them
        // (a value of another kind as its text, made in `held`).
        std::deque<std::string> held;
        std::vector<std::string_view> texts(records.size() * 3);
        const int columns[] = {name, far_device, far_interface};
        for (std::size_t r = 0; r < records.size(); ++r)
            for (std::size_t slot = 0; slot < 3; ++slot) {
                const db::Value& value = records[r].values[columns[slot]];
                texts[r * 3 + slot] = value.type() == db::ValueType::Text
                                          ? value.text_view()
                                          : std::string_view(held.emplace_back(value.to_text()));
            }
        // A record's interface name (slot 0), far device (1) or far
        // interface (2).
        const auto text_of = [&](std::size_t r, std::size_t slot) { return texts[r * 3 + slot]; };
        // Each interface name's first record, and for every record the next
        // one of the same name (kNoRecord after the last): one list for all
        // the names instead of one for each.
        constexpr std::size_t kNoRecord = std::numeric_limits<std::size_t>::max();
        std::unordered_map<InterfaceName, std::size_t, InterfaceHash, InterfaceEqual> by_name;
        by_name.reserve(records.size());
        std::vector<std::size_t> next_named(records.size(), kNoRecord);
        std::vector<std::size_t> last_named(records.size());  // by a name's first record
        for (std::size_t r = 0; r < records.size(); ++r) {
            const auto [first, added] =
                by_name.emplace(InterfaceName{records[r].dev_name, text_of(r, 0)}, r);
            std::size_t& last = last_named[first->second];
            if (!added) next_named[last] = r;
            last = r;
        }

        for (std::size_t r = 0; r < records.size(); ++r) {
            const RoutingRecord& record = records[r];
            const std::string_view interface = text_of(r, 0);
            const std::string_view device = text_of(r, 1);
            const std::string_view far = text_of(r, 2);
            if (unconnected(device) && unconnected(far)) continue;
            const int line = record.line + 2 + far_device;
            const auto end = [&] {
                return "the interface " + quoted(interface) + " of " + quoted(record.dev_name) +
                       " is connected to ";
            };
            if (unconnected(device) || unconnected(far))
                refuse(line, end() + "the interface " + quoted(far) + " of the device " +
                                 quoted(device) + ": one of the two is missing");
            if (!device_named(device))
                refuse(line,
                       end() + "the device " + quoted(device) + ", which the file does not hold");
            const auto found = by_name.find({device, far});
            if (found == by_name.end())
                refuse(line + 1, end() + quoted(far) + " of " + quoted(device) +
                                     ", which the section does not hold");
            bool answered = false;
            for (std::size_t other = found->second; other != kNoRecord && !answered;
                 other = next_named[other])
                answered = answered || (text::iequals(text_of(other, 1), record.dev_name) &&
                                        text::iequals(text_of(other, 2), interface));
            if (!answered)
                refuse(line, end() + quoted(far) + " of " + quoted(device) +
                                 ", which is not connected back to it");
        }
    }

    // An interface index numbers the interface's Frame Relay row, which the
    // subinterfaces and the dumped maps name.
    void check_interface_indexes() {
        const int index = column_position(shapes_.views[0], "index");
        if (index < 0) return;
        std::map<std::int64_t, int> seen;
        for (const auto& record : file_.views[0]) {
            const db::Value& value = record.values[index];
            if (value.is_null() || value.to_int() == 0) continue;
            const int line = record.line + 2 + index;
            const auto [first, added] = seen.emplace(value.to_int(), line);
            if (!added)
                refuse(line, "the interface index " + std::to_string(value.to_int()) +
                                 " is given twice (line " + std::to_string(first->second) + ")");
        }
    }

    // What a dumped row names: a device of the routing or the OSPF view, by
    // number or (in a text column) by name, a router, the index of a
    // router's interface, or a switch by its name exactly as its block gives
    // it (or none: the rows of an earlier version's file name no switch).
    enum class Names { Device, OspfDevice, Router, RouterInterface, Switch };
    struct DumpReference {
        std::string_view header;
        std::string_view column;
        Names names;
    };
    static constexpr DumpReference kDumpReferences[] = {
        {"framemap", "ref", Names::RouterInterface},
        {"intdevice", "dev_name", Names::Device},
        {"intdet", "ref", Names::Router},
        {"virtual link", "dev_name", Names::OspfDevice},
        {"nat device", "dev_name", Names::Device},
        {"nat mapping", "ref", Names::Device},
        {"Access list", "ref_devce", Names::Device},
        {"nat pool", "dev_ref", Names::Device},
        {"<network statements>", "dev_ref", Names::Router},
        {"<mac information>", "device", Names::Switch},
        {"<port security>", "device", Names::Switch},
    };

    // What the dumped rows may name, gathered once from the routing and
    // the OSPF view.
    // The names are views of the records' and the blocks' own.
    struct DevicesOf {
        std::unordered_set<std::int64_t> numbers;
        std::unordered_set<std::string_view, text::FoldedHash, text::FoldedEqual>
            names;  // letter case aside
    };
    struct DumpTargets {
        DevicesOf routing, ospf;
        std::unordered_set<std::int64_t> routers;            // by number
        std::unordered_set<std::int64_t> router_interfaces;  // by interface index
        std::unordered_set<std::string_view> switches;       // by name, exactly
    };

    DumpTargets dump_targets() const {
        DumpTargets targets;
        const int index = column_position(shapes_.views[0], "index");
        for (const auto& record : file_.views[0]) {
            targets.routing.numbers.insert(record.dev_no);
            targets.routing.names.insert(record.dev_name);
            if (!is_router(record.dev_name)) continue;
            targets.routers.insert(record.dev_no);
            if (index >= 0 && !record.values[index].is_null() && record.values[index].to_int() != 0)
                targets.router_interfaces.insert(record.values[index].to_int());
        }
        for (const auto& record : file_.views[1]) {
            targets.ospf.numbers.insert(record.dev_no);
            targets.ospf.names.insert(record.dev_name);
        }
        for (const DeviceBlock& device : file_.devices)
            if (device.kind == state::DeviceKind::Switch) targets.switches.insert(device.name);
        return targets;
    }

    void check_dump_references() {
        const DumpTargets targets = dump_targets();
        for (std::size_t d = 0; d < kDumpCount; ++d)
            for (const auto& reference : kDumpReferences) {
                if (reference.header != kDumpSections[d].header) continue;
                const int column = column_position(shapes_.dumps[d], reference.column);
                if (column < 0) continue;
                for (std::size_t r = 0; r < file_.dumps[d].size(); ++r) {
                    const db::Value& value = file_.dumps[d][r][column];
                    if (!names_something(value, reference.names, targets))
                        refuse(file_.dump_lines[d][r] + column,
                               "the record in " + quoted(reference.header) + " names " +
                                   unknown(value, reference.names));
                }
            }
    }

    static std::string unknown(const db::Value& value, Names names) {
        const std::string shown = quoted(value.to_text());
        switch (names) {
            case Names::Device:
                break;
            case Names::OspfDevice:
                return "the device " + shown + ", which the OSPF section does not hold";
            case Names::Router:
                return "the device " + shown + ", which is no router of the file";
            case Names::RouterInterface:
                return "the interface index " + shown +
                       ", which is no router interface of the file";
            case Names::Switch:
                return "the device " + shown +
                       ", which is no switch of the file by the name its block gives it";
        }
        return "the device " + shown + ", which the file does not hold";
    }

    // A device is named by number, or in a text column by name.
    static bool names_device(const db::Value& value, const DevicesOf& devices) {
        return value.type() == db::ValueType::Text ? devices.names.count(value.text_view()) > 0
                                                   : devices.numbers.count(value.to_int()) > 0;
    }

    static bool names_something(const db::Value& value, Names names, const DumpTargets& targets) {
        if (value.is_null()) return false;
        switch (names) {
            case Names::Device:
                return names_device(value, targets.routing);
            case Names::OspfDevice:
                return names_device(value, targets.ospf);
            case Names::Router:
                return targets.routers.count(value.to_int()) > 0;
            case Names::RouterInterface:
                return targets.router_interfaces.count(value.to_int()) > 0;
            case Names::Switch:
                return value.to_text().empty() || targets.switches.count(value.to_text()) > 0;
        }
        return false;
    }

    // The records in the order the writers give them, by interface index
    // (an empty index first), so that a file loaded and saved again comes
    // back the same whatever order its records were in.
    void in_index_order(std::size_t view) {
        const int index = column_position(shapes_.views[view], "index");
        if (index < 0) return;
        auto& records = file_.views[view];
        const auto before = [index](const RoutingRecord& a, const RoutingRecord& b) {
            const db::Value& x = a.values[index];
            const db::Value& y = b.values[index];
            if (x.is_null() || y.is_null()) return x.is_null() && !y.is_null();
            return x.to_int() < y.to_int();
        };
        // The writers' files are in order already.
        if (std::is_sorted(records.begin(), records.end(), before)) return;
        std::stable_sort(records.begin(), records.end(), before);
    }

    Lines lines_;
    const FileShapes& shapes_;
    std::shared_ptr<FileText> text_;  // what the settings view
    NetworkFile file_;
    // Each device block, by its name without regard to letter case.
    std::unordered_map<std::string, std::size_t, text::FoldedHash, text::FoldedEqual> device_at_;
    // The settings table's keys, in lower case, and their positions.
    std::unordered_map<std::string, std::size_t, text::FoldedHash, text::FoldedEqual> key_position_;
    std::vector<std::size_t> first_position_;  // by position, the first key equal to it
    std::size_t last_key_ = 0;                 // the position of the block's last key line
    // Whether the file's MAC and port-security records name their switch;
    // nothing until the first of them is read.
    std::optional<bool> rows_name_switch_;
    std::map<std::size_t, std::set<std::vector<std::string>>> entries_;  // by dump
};

}  // namespace

NetworkFileError::NetworkFileError(int line, std::string reason)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + reason : reason),
      line_(line),
      reason_(std::move(reason)) {}

std::optional<std::string> unusable_device_name(std::string_view name) {
    if (name.empty()) return "a device needs a name";
    const auto refused = [name] { return "a device cannot be named " + quoted(name) + ": "; };
    if (name.find('\0') != std::string_view::npos)
        return refused() + "the database ends a name at a NUL character";
    if (text::iequals(name, "Config_Variable"))
        return refused() + "the settings table holds the setting names in a column of that name";
    // A column of such a name would take the place of the rows' order.
    for (std::string_view taken : {"rowid", "oid", "_rowid_"})
        if (text::iequals(name, taken))
            return refused() + "the database uses that name for the number of every row";
    return std::nullopt;
}

std::optional<db::Value> column_value(std::string_view line, state::ColumnType type) {
    switch (type) {
        case state::ColumnType::Text:
        case state::ColumnType::Memo:
            return db::Value(std::string(line));
        case state::ColumnType::YesNo:
        case state::ColumnType::Integer: {
            if (line.find_first_not_of(' ') == std::string_view::npos) return db::Value();
            const bool yes_no = type == state::ColumnType::YesNo;
            if (text::iequals(line, "True")) return yes_no ? db::Value(true) : db::Value(1);
            if (text::iequals(line, "False")) return yes_no ? db::Value(false) : db::Value(0);
            const auto number = whole_number(line);
            if (!number) return std::nullopt;
            if (yes_no) return db::Value(*number != 0);
            return db::Value(*number);
        }
        case state::ColumnType::Number: {
            if (line.find_first_not_of(' ') == std::string_view::npos) return db::Value();
            if (const auto whole = whole_number(line)) return db::Value(*whole);
            const std::string trimmed = text::trim(line);
            char* end = nullptr;
            const double number = std::strtod(trimmed.c_str(), &end);
            if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(number))
                return std::nullopt;
            return db::Value(number);
        }
    }
    return std::nullopt;
}

FileShapes working_shapes(db::DatabaseSession& session) {
    const state::NetworkTableSet working = state::NetworkTableSet::working_set();
    FileShapes shapes;
    shapes.views[0] = table_shape(session, working.route_ip_table);
    shapes.views[1] = table_shape(session, working.ospf_ip_table);
    shapes.views[2] = table_shape(session, working.eigrp_ip_table);
    for (std::size_t d = 0; d < kDumpCount; ++d)
        shapes.dumps[d] = table_shape(session, dump_table(kDumpSections[d], working));
    shapes.frame_map = table_shape(session, working.frame_map_table);
    db::Recordset keys =
        session.open_recordset("SELECT Config_Variable FROM " +
                               db::quote_identifier("config_template") + " ORDER BY rowid");
    for (; !keys.eof(); keys.move_next()) shapes.setting_keys.push_back(keys.text(0));
    return shapes;
}

NetworkFile parse_network_file(std::string text, NetworkFileKind kind, const FileShapes& shapes) {
    auto kept = std::make_shared<FileText>();
    kept->owned = std::move(text);
    kept->file = kept->owned;
    return Parser(std::move(kept), kind, shapes).run();
}

NetworkFile parse_network_file_in_place(std::string_view text, NetworkFileKind kind,
                                        const FileShapes& shapes) {
    auto kept = std::make_shared<FileText>();
    kept->file = text;
    return Parser(std::move(kept), kind, shapes).run();
}

}  // namespace vexlab::networkfiles
