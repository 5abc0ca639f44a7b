#include "state/host_name_rule.h"

namespace vexlab::state {

namespace {

bool allowed(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

std::string hex(unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    return text;
}

// The code point of the UTF-8 character at `at` and its length in bytes;
// nothing when the bytes there are no well-formed UTF-8 character
// (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate, a value above U+10FFFF).
struct Decoded {
    unsigned code;
    std::size_t length;
};

std::optional<Decoded> decode(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned code = 0, lowest = 0;
    if (lead < 0x80) return Decoded{lead, 1};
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
    return Decoded{code, length};
}

}  // namespace

std::optional<RefusedHostNameCharacter> refused_host_name_character(std::string_view name) {
    std::size_t position = 0;
    for (std::size_t at = 0; at < name.size();) {
        ++position;
        const auto byte = static_cast<unsigned char>(name[at]);
        const auto decoded = decode(name, at);
        if (!decoded) return RefusedHostNameCharacter{"the byte 0x" + hex(byte, 2), position, true};
        if (decoded->code >= 0x80 || !allowed(byte)) {
            std::string shown = "U+" + hex(decoded->code, decoded->code > 0xFFFF ? 6 : 4);
            // A visible character is shown as well; a control or a blank
            // would show nothing.
            if (decoded->code > 0x20 && decoded->code < 0x7F)
                shown += " \"" + std::string(1, static_cast<char>(byte)) + "\"";
            return RefusedHostNameCharacter{shown, position, false};
        }
        at += decoded->length;
    }
    return std::nullopt;
}

bool is_host_name(std::string_view name) {
    return !name.empty() && name.size() <= kLongestHostName && !refused_host_name_character(name);
}

}  // namespace vexlab::state
