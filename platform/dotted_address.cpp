#include "platform/dotted_address.h"

namespace vexlab::platform {

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
    // Read in place: the probes and the routing tables read addresses at
    // every hop.
    std::uint32_t address = 0;
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('.', start);
        const std::string_view part =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || ++parts > 4) return std::nullopt;
        std::uint32_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
            // Checked at every digit, so that a long run cannot wrap round.
            if (value > 255) return std::nullopt;
        }
        address = (address << 8) | value;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts != 4) return std::nullopt;
    return address;
}

std::array<std::uint32_t, 4> dotted_parts(std::uint32_t address) {
    return {address >> 24, (address >> 16) & 0xFFu, (address >> 8) & 0xFFu, address & 0xFFu};
}

}  // namespace vexlab::platform
