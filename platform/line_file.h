#pragma once
// Reading the program's line files (the network files, the designer's maps
// and the example-labs list) in one way: the whole file at once, its lines
// by one rule for line ends, and the whole numbers its lines hold.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexlab::platform {

// Why a file could not be read; missing() tells a file that is not there
// from one that is there and cannot be read (a folder or a device in its
// place too).
class FileReadError : public std::runtime_error {
public:
    FileReadError(std::string reason, bool missing)
        : std::runtime_error(std::move(reason)), missing_(missing) {}
    bool missing() const { return missing_; }

private:
    bool missing_;
};

// The largest file read_whole_file takes: 64 MB.  The largest files the
// program writes are the pictures of exported networks (a few hundred kB)
// and network files of about 10 kB a device, so a larger file is none of
// the program's, and reading it whole would only tie up the memory.
inline constexpr std::size_t kLargestFile = std::size_t{64} << 20;

// Why what stands at a path, of the given mode (stat's st_mode), is no
// plain file ("a named pipe stands in the place of the file"); nothing for
// a plain file.  The readers refuse such a thing, and the writers do not
// replace it.
std::optional<std::string> not_a_file(mode_t mode);

// The whole content of the file; throws FileReadError.  Only a plain file
// is read: a folder, a named pipe, a device or a socket in its place is
// refused at once, without waiting for a writer, and so is a file larger
// than kLargestFile.
std::string read_whole_file(const std::string& path);

// A UTF-8 byte-order mark, which some editors put at the start of a file.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without a byte-order mark at its start: every reader of the
// program's line files takes the mark as no part of the first line, and no
// writer puts one there.
std::string_view without_byte_order_mark(std::string_view text);

// The lines of a text.  CR LF, a lone LF and a lone CR each end a line, the
// way text editors show a file; a final line end does not start one more
// line.
std::vector<std::string_view> split_lines(std::string_view text);
// The same one line at a time: the line that starts at `from` (a place
// split_lines would start one) into `line`, and where the line after it
// starts; npos, and an empty `line`, when no line starts at `from`.
std::size_t read_line(std::string_view text, std::size_t from, std::string_view& line);

// A line without its first and last character, whatever they are: the
// name in "[R1]", the model in "<2501>"; empty for a line shorter than two.
// A reader that holds a line to its brackets checks them itself.
std::string between_ends(std::string_view line);

// Whether the text's last line has its line end.
bool ends_with_line_end(std::string_view text);

// A whole number as a line holds it, with blanks around it and an optional
// sign (" 12 ", "-3 "), from low to high; nothing for anything else (a
// fraction, an exponent, digits beyond the range, no digits at all).
std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t low,
                                         std::int64_t high);

}  // namespace vexlab::platform
