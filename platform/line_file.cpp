#include "platform/line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/descriptor.h"
#include "platform/text.h"

namespace vexlab::platform {

namespace {

std::string too_large() {
    return "the file is over " + std::to_string(kLargestFile >> 20) +
           " MB, larger than any file the program writes";
}

}  // namespace

std::optional<std::string> not_a_file(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return "a folder stands in the place of the file";
    if (S_ISFIFO(mode)) return "a named pipe stands in the place of the file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device stands in the place of the file";
    if (S_ISSOCK(mode)) return "a socket stands in the place of the file";
    return "something else than a file stands in the place of the file";
}

std::string read_whole_file(const std::string& path) {
    // What stands there is looked at before it is opened: opening a device
    // may already do something, and a named pipe's open waits for a writer.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw FileReadError("the file does not exist", true);
        throw FileReadError(std::string("the file cannot be opened: ") + std::strerror(errno),
                            false);
    }
    if (auto why = not_a_file(status.st_mode)) throw FileReadError(*why, false);
    // Opened without waiting, and looked at again once open: what stood
    // there may have been replaced in between.  On a plain file the flag
    // changes nothing.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) throw FileReadError("the file does not exist", true);
        throw FileReadError(std::string("the file cannot be opened: ") + std::strerror(errno),
                            false);
    }
    if (::fstat(file.get(), &status) != 0)
        throw FileReadError(std::string("the file cannot be read: ") + std::strerror(errno), false);
    if (auto why = not_a_file(status.st_mode)) throw FileReadError(*why, false);
    if (status.st_size > static_cast<off_t>(kLargestFile)) throw FileReadError(too_large(), false);

    // Read to its end, and no further than the limit: a file that grows
    // while it is read is refused the same way.
    std::string content;
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileReadError(std::string("the file cannot be read: ") + std::strerror(errno),
                                false);
        }
        if (got == 0) break;
        if (content.size() + static_cast<std::size_t>(got) > kLargestFile)
            throw FileReadError(too_large(), false);
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

std::string_view without_byte_order_mark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Room for every line at once: a file of a large network has hundreds
    // of thousands.  Counting the LFs is cheap; a file of lone CRs grows
    // the list as it goes.
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::string_view line;
    for (std::size_t from = read_line(text, 0, line); from != std::string_view::npos;
         from = read_line(text, from, line))
        lines.push_back(line);
    return lines;
}

namespace {

// Where the first CR or LF at or after `from` stands; the text's size where
// there is none.  Eight characters are tried at once: a byte of a word
// equal to the one looked for is zero in their exclusive or, and the lowest
// zero byte of a word is the lowest whose top bit survives (x - 0x01..) &
// ~x (a borrow can mark bytes above it, never below).  Lines are short and
// many, so this saves most of a scan a character at a time.
std::size_t line_end_from(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
    constexpr std::uint64_t kCrs = kOnes * '\r', kLfs = kOnes * '\n';
    std::size_t at = from;
    // The lowest byte is the first character only where words are little
    // end first; elsewhere the plain scan below serves alone.
    if constexpr (std::endian::native == std::endian::little)
        for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, sizeof word);
            const std::uint64_t cr = word ^ kCrs, lf = word ^ kLfs;
            const std::uint64_t found = (((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kTops;
            if (found) return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
        }
    while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
    return at;
}

}  // namespace

std::size_t read_line(std::string_view text, std::size_t from, std::string_view& line) {
    if (from >= text.size()) {
        line = {};
        return std::string_view::npos;
    }
    const std::size_t end = line_end_from(text, from);
    line = text.substr(from, end - from);
    if (end == text.size()) return end;
    return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

std::string between_ends(std::string_view line) {
    if (line.size() < 2) return {};
    return std::string(line.substr(1, line.size() - 2));
}

bool ends_with_line_end(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

std::optional<std::int64_t> whole_number(std::string_view text, std::int64_t low,
                                         std::int64_t high) {
    // The blanks around it, as text::trim takes them, without a copy.
    const std::size_t begin = text.find_first_not_of(' ');
    const std::string_view trimmed =
        begin == std::string_view::npos
            ? std::string_view()
            : text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // A plus sign may stand where a minus sign could, not before one.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return std::nullopt;
    }
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number < low || number > high) return std::nullopt;
    return number;
}

}  // namespace vexlab::platform
