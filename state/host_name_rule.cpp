#include "state/host_name_rule.h"

#include "platform/utf8.h"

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

}  // namespace

std::optional<RefusedHostNameCharacter> refused_host_name_character(std::string_view name) {
    std::size_t position = 0;
    for (std::size_t at = 0; at < name.size();) {
        ++position;
        const auto byte = static_cast<unsigned char>(name[at]);
        const auto decoded = text::decode_utf8(name, at);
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
