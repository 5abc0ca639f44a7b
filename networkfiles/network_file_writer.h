#pragma once
// Writing network files.  The writer composes the text of a file section by
// section; the configuration file of Save Config is one use of it, the
// designer's export another (it writes its own device blocks from its own
// settings pivot, the same routing views, the description and its
// subinterface list).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "networkfiles/file_format.h"
#include "networkfiles/network_file.h"

namespace vexlab::db {
class DatabaseSession;
class RowReader;
class Value;
}  // namespace vexlab::db
namespace vexlab::state {
struct NetworkTableSet;
struct LoadedNetwork;
}  // namespace vexlab::state

namespace vexlab::networkfiles {

class NetworkFileWriter {
public:
    NetworkFileWriter() = default;
    // A writer that keeps no text: it compares all it is told to write with
    // the text given, which must outlive it (see first_difference).
    explicit NetworkFileWriter(std::string_view compared_with);

    // One line, ended with CR LF.
    void line(std::string_view text);
    // One field as a value line (see value_line).
    void value(const db::Value& field);
    // The same of a field of a row being read.
    void value(const db::RowReader& row, int position);
    // One line of the text between two marks: "<R1>", "[R1]".
    void enclosed(char open, std::string_view text, char close);

    // The device blocks of a settings table (one row per key, one column per
    // device): for each named column in the order given, "<" model ">",
    // "[" column "]" and one "key:value" line per row in stored order.  A
    // value of several lines continues on the following lines.
    void device_blocks(db::DatabaseSession& session, std::string_view settings_table,
                       const std::vector<std::string>& device_columns,
                       const std::function<std::string(const std::string&)>& model_of);

    // A routing view: its header, then for every interface row joined with
    // its device (dev_no = ref), in the order of the rows' index, "<" dev_no
    // ">", "<" dev_name ">" and one value line per interface-table column.
    // A table that does not exist gives the header alone.
    void routing_view(db::DatabaseSession& session, RoutingView view, std::string_view device_table,
                      std::string_view interface_table);

    // One "key:value" line, and a line for each further line of the value
    // (see escaped_value_line).
    void setting(std::string_view key, std::string_view value);

    // "<description>" and the text, one line per line of it (see
    // escaped_description_line).
    void description(std::string_view text);

    // A table dump: the header, then for every row in stored order one value
    // line per column and "EOR".  A table that does not exist gives the
    // header alone.
    void dump(db::DatabaseSession& session, std::string_view header, std::string_view table);

    // One record of an exported file's subinterface list.
    void subinterface(std::string_view host, std::string_view interface, const db::Value& number);

    const std::string& text() const { return text_; }
    std::string take() { return std::move(text_); }

    // A comparing writer's finding: where the text written first differs
    // from the text compared with (its length when one text is the start of
    // the other), nothing when the two are the same.
    std::optional<std::size_t> first_difference() const;

    // When set, told the row number (rowid) of the interface-table row of
    // each routing-view record and of each dumped row, before the record's
    // first line: a caller can then tell which row a line of the text
    // comes from.
    std::function<void(std::int64_t row)> on_row;

private:
    void put(std::string_view piece);
    void put(char c);
    // A whole number's value line.
    void whole_number(std::int64_t number);
    // Room for `more` characters after the text: at least twice the room
    // there was when the text must move, so that sections made room for one
    // after the other move it only a few times.
    void make_room(std::size_t more);

    std::string text_;
    std::string_view compared_with_;
    bool comparing_ = false;
    std::size_t compared_ = 0;               // the characters found the same so far
    std::optional<std::size_t> differs_at_;  // where the first difference stands
};

// The whole configuration file of the network shown: the table set in force
// (the default network's working columns, or every device of a loaded one),
// its picture path and description.
std::string configuration_file_text(db::DatabaseSession& session,
                                    const state::NetworkTableSet& tables,
                                    const state::LoadedNetwork& network);

// The text of a file read into memory, as the writers write it.
std::string network_file_text(const NetworkFile& file);

// The writers' own test of a text they made: it must be read as a file of
// the kind, and read back as the same values, line for line.  Throws
// NetworkFileError naming the first line that would not.
void check_file_reads_back(std::string_view text, NetworkFileKind kind, const FileShapes& shapes);

// The same test of a text already read as `network`: it must be written
// again as the same text.  Throws NetworkFileError naming the line of the
// first character that differs.
void check_reads_back(std::string_view text, const NetworkFile& network);

// The device columns a configuration file writes: every column after the key
// of a loaded network's settings table; the working columns at positions 2,
// 4, 6 ... of the default network's, never their pristine copies.
std::vector<std::string> saved_device_columns(db::DatabaseSession& session,
                                              const state::NetworkTableSet& tables);

}  // namespace vexlab::networkfiles
