/*
 * Text helpers that fold letter case for ASCII only, split and trim texts, and decide how
 * characters appear in messages. shows_nothing tells whether one code point shows. quoted uses it,
 * through decode_utf8, to write out byte by byte every code point that shows nothing and every
 * byte that begins no character.
 */
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "platform/utf8.h"

namespace vexlab::text {

namespace {

// Only A to Z are folded; every byte from 0x80 up, including the bytes of multi-byte UTF-8, stays
// as it is.
char fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

bool shows_nothing(unsigned c) {
    // Each pair is an inclusive range of code points, and they are scanned one after another. A
    // code point that falls in none of them shows.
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

namespace {

// A byte as a message writes it out: "\x09".
std::string written_out(unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // The high four bits give the first digit and the low four the second: 0x09 gives "\x09".
    return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
}

}  // namespace

std::string lower(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = fold(c);
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    // Texts that are equal as they stand need no folding.
    return a.size() == b.size() &&
           (a == b || std::equal(a.begin(), a.end(), b.begin(),
                                 [](char x, char y) { return fold(x) == fold(y); }));
}

bool icontains(std::string_view haystack, std::string_view needle) {
    auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                          [](char x, char y) { return fold(x) == fold(y); });
    // An empty needle matches even an empty haystack, where search answers end: icontains("", "")
    // is true.
    return it != haystack.end() || needle.empty();
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        // split("a,,b", ",") gives "a", "", "b"; a text without the separator comes back whole as
        // one piece.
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
    // An empty text, or one made only of `whitespace`, gives an empty result.
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(whitespace);
    return std::string(text.substr(begin, end - begin + 1));
}

std::string quoted(std::string_view text) {
    constexpr std::size_t kShown = 60;  // characters
    std::string shown = "\"";
    std::size_t at = 0;
    // Each turn takes one code point, or one byte that begins none, so the 60 are counted in code
    // points and a cut falls only between them.
    for (std::size_t count = 0; at < text.size() && count < kShown; ++count) {
        const auto decoded = decode_utf8(text, at);
        const std::size_t length = decoded ? decoded->length : 0;
        const std::string_view character = text.substr(at, length);
        // A failed decode gives length 0, and then the single byte at `at` is written out.
        if (!decoded || shows_nothing(decoded->code)) {
            // A byte of no character stands for itself alone.
            for (const char c : length == 0 ? text.substr(at, 1) : character)
                shown += written_out(static_cast<unsigned char>(c));
            at += length == 0 ? 1 : length;
        } else {
            shown += character;
            at += length;
        }
    }
    // The ellipsis is added only when bytes remain after the last one shown.
    if (at < text.size()) shown += "...";
    return shown + "\"";
}

}  // namespace vexlab::text
