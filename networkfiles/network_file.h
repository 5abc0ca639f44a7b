#pragma once
// A network file read into memory and checked from its first line to its
// last before anything of it reaches the database.  A file that does not
// keep the grammar in full (a section cut off, a setting line out of the
// settings table's order, a record with too few or too many values, a bad
// number, an unknown model, a device named twice or by a name the tables
// cannot hold), or whose records name what the file does not hold (a
// device, the far end of a connection, an interface index, a switch by its
// exact name) or what the console would not take (a network statement the
// router would not keep typed), is refused with the line where the fault
// shows.  A file of the current form (its first line the mark of its form,
// see kConfigurationMark) must end with its end line; a file without the
// mark is read in the form of the earlier version that wrote it.  A
// byte-order mark at the start of the file is no part of its first line.  The
// records of each routing view come out in the order of their interface
// index, the order the writers give them; static routes' values come out in
// the one form the router keeps them.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "networkfiles/file_format.h"
#include "platform/db_value.h"
#include "state/console_session.h"

namespace vexlab::state {
struct NetworkTableSet;
}

namespace vexlab::networkfiles {

// The two kinds of network file: a network exported by the designer, and
// a whole network saved with Save Config.
enum class NetworkFileKind { Exported, Configuration };

class NetworkFileError : public std::runtime_error {
public:
    NetworkFileError(int line, std::string reason);
    int line() const { return line_; }  // 0 when the fault is no line's
    const std::string& reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// A setting's key and value are views into the text of the file that holds
// them (see NetworkFile::text).
struct Setting {
    std::string_view key;
    std::string_view value;  // a value of several lines has them joined by CR LF
    int line = 0;            // the key line
    // Where the key stands among the settings table's keys
    // (FileShapes::setting_keys), the first of keys equal but for letter
    // case answering.
    std::size_t position = 0;
};

// "<" model ">", "[" name "]", then one "key:value" line per setting.  The
// keys come in the order of the settings table.  Only a value that may hold
// line breaks (state::setting_holds_lines) goes on over the lines after its
// key line: there a line that names a key at or before the one read last,
// or no key, is a further line of the value, and such a line that looks
// like a key line is written with a backslash before it (see
// escaped_value_line).  Anywhere else such a line is refused.  The settings
// are those of the file; the load gives a key the block leaves out its
// default value.
struct DeviceBlock {
    int line = 0;
    std::string model;
    state::DeviceKind kind = state::DeviceKind::Router;
    std::string name;
    std::vector<Setting> settings;
};

// "<" dev_no ">", "<" dev_name ">", then one value per column of the view's
// interface table.
struct RoutingRecord {
    int line = 0;
    std::int64_t dev_no = 0;
    std::string dev_name;
    std::vector<db::Value> values;
};

// "<" host ">", the interface that carries the subinterface, then the
// values of frame_map's columns from position 1 on.
struct SubinterfaceRecord {
    int line = 0;
    std::string device;
    std::string interface;
    std::vector<db::Value> values;
};

using DumpRows = std::vector<std::vector<db::Value>>;

// The text that the settings of a file read view: the file's own, and the
// values made of it (a value of several lines, a static route as the router
// keeps it).  A made value keeps its place as others are added.
struct FileText {
    std::string_view file;  // the file's text: `owned`, or one its reader keeps
    std::string owned;
    std::deque<std::string> made;
};

struct NetworkFile {
    NetworkFileKind kind = NetworkFileKind::Exported;
    // What the settings view, shared by every copy of the file: a copy
    // keeps it alive as long as the copy's settings can be read.
    std::shared_ptr<const FileText> text;
    std::vector<DeviceBlock> devices;
    std::optional<std::string> picture_path;  // the netpath line
    std::array<std::vector<RoutingRecord>, 3> views;
    std::string description;
    std::array<DumpRows, kDumpCount> dumps;               // configuration files
    std::array<std::vector<int>, kDumpCount> dump_lines;  // the first line of each dumped row
    std::vector<SubinterfaceRecord> subinterfaces;        // exported files
    // The file is of the current form: its first line is the mark of its
    // kind, and it ends with its end line (see kConfigurationMark).
    bool marked = false;
    // The file holds the network statements' dump (a configuration file of
    // this version or of an earlier one that wrote them; not an exported
    // file) ...
    bool holds_statements = false;
    // ... and the line that ends them, which a file of the current form
    // always holds.
    bool statements_ended = false;
};

// The columns the records of a file fill: the three interface tables, the
// dumped tables and frame_map, as the working tables have them.
struct FileShapes {
    std::array<TableShape, 3> views;
    std::array<TableShape, kDumpCount> dumps;
    TableShape frame_map;
    std::vector<std::string> setting_keys;  // the settings table's keys, in its order
};
FileShapes working_shapes(db::DatabaseSession& session);

// Reads and checks a whole file, which the result keeps (see
// NetworkFile::text); throws NetworkFileError.
NetworkFile parse_network_file(std::string text, NetworkFileKind kind, const FileShapes& shapes);

// The same without a copy of the text, which the caller keeps alive, and
// unchanged, for as long as the result (or a copy of it) is used: for a
// check that reads a text it holds and lets the result go before it ends.
NetworkFile parse_network_file_in_place(std::string_view text, NetworkFileKind kind,
                                        const FileShapes& shapes);

// Why a device could not bear the name: a device name becomes a column of
// the settings table, so it must be one that table can hold and must not
// stand for anything else there.  Nothing when the name will do.
std::optional<std::string> unusable_device_name(std::string_view name);

// The value a value line gives a column of the type; nothing when the line
// is no value of that type.
std::optional<db::Value> column_value(std::string_view line, state::ColumnType type);

}  // namespace vexlab::networkfiles
