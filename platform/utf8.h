#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vexlab::text {

// One character of UTF-8 text: its code point and its length in bytes.
struct Utf8Character {
    unsigned code;
    std::size_t length;
};

// The character whose bytes begin at `at`; nothing when the bytes there are
// no well-formed UTF-8 character (a stray continuation byte, a cut
// sequence, an overlong form, a surrogate, a value above U+10FFFF).
inline std::optional<Utf8Character> decode_utf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned code = 0, lowest = 0;
    if (lead < 0x80) return Utf8Character{lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, lowest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return Utf8Character{code, length};
}

}  // namespace vexlab::text
