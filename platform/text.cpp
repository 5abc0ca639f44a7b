#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace vexlab::text {

namespace {

char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The length in bytes of the well-formed UTF-8 character at `at`; 0 when the
// bytes there begin none (a stray continuation byte, a cut sequence, an
// overlong form, a surrogate, a value above U+10FFFF).
std::size_t character_length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned code = 0, lowest = 0;
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

unsigned code_point(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead;
    unsigned code = lead & (0x7F >> character.size());
    for (std::size_t i = 1; i < character.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
    return code;
}

// A character that shows nothing, or shows as a blank that is not one: the
// controls, the blanks other than U+0020, and the characters that are
// ignored when text is shown (zero width characters, direction marks and
// overrides, the byte-order mark, variation selectors, fillers, tags).
bool invisible(std::string_view character) {
    const unsigned c = code_point(character);
    static constexpr std::pair<unsigned, unsigned> kRanges[] = {
        {0x0000, 0x001F},   {0x007F, 0x00A0}, {0x00AD, 0x00AD},   {0x034F, 0x034F},
        {0x061C, 0x061C},   {0x115F, 0x1160}, {0x1680, 0x1680},   {0x17B4, 0x17B5},
        {0x180B, 0x180F},   {0x2000, 0x200F}, {0x2028, 0x202F},   {0x205F, 0x206F},
        {0x3000, 0x3000},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    };
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// A byte as a message writes it out: "\x09".
std::string written_out(unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
}

}  // namespace

std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = fold(c);
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return fold(x) == fold(y); });
}

bool icontains(std::string_view haystack, std::string_view needle) {
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char x, char y) { return fold(x) == fold(y); });
    return it != haystack.end() || needle.empty();
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

std::string trim(std::string_view text, std::string_view whitespace) {
    const auto begin = text.find_first_not_of(whitespace);
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(whitespace);
    return std::string(text.substr(begin, end - begin + 1));
}

std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 60;  // characters
    std::string shown = "\"";
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < kShown; ++count) {
        const std::size_t length = character_length(text, at);
        const std::string_view character = text.substr(at, length);
        if (length == 0 || invisible(character)) {
            // A byte of no character stands for itself alone.
            for (const char c : length == 0 ? text.substr(at, 1) : character)
                shown += written_out(static_cast<unsigned char>(c));
            at += length == 0 ? 1 : length;
        } else {
            shown += character;
            at += length;
        }
    }
    if (at < text.size()) shown += "...";
    return shown + "\"";
}

}  // namespace vexlab::text
