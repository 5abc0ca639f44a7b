#include "reachability/ipv4.h"

namespace vexlab::reachability {

std::optional<std::string> network_text(std::string_view address, std::string_view mask) {
    const auto a = parse_ipv4(address);
    const auto m = parse_ipv4(mask);
    if (!a || !m) return std::nullopt;
    return dotted(*a & *m);
}

std::string dotted(std::uint32_t address) {
    std::string text;
    for (const std::uint32_t part : platform::dotted_parts(address)) {
        if (!text.empty()) text += '.';
        text += std::to_string(part);
    }
    return text;
}

bool same_lan(std::string_view address_a, std::string_view mask_a, std::string_view address_b,
              std::string_view mask_b) {
    auto a = network_text(address_a, mask_a);
    auto b = network_text(address_b, mask_b);
    return a && b && *a == *b;
}

bool range_meets_network(std::uint32_t first, std::uint32_t last, std::uint32_t mask,
                         std::uint32_t network) {
    if (last < first) last = first;
    // No address has a bit the mask clears.
    if ((network & ~mask) != 0) return false;
    // The smallest address at or above `first` whose masked bits are the
    // network's: either `first` itself, or `first` raised at the lowest bit
    // that can be raised while the bits above it keep agreeing, with every
    // lower bit at its smallest (free bits 0, masked bits the network's).
    if ((first & mask) == network) return true;
    std::uint64_t smallest = UINT64_MAX;
    for (int bit = 0; bit < 32; ++bit) {
        const std::uint32_t b = 1u << bit;
        const std::uint32_t above = bit == 31 ? 0u : ~((b << 1) - 1);
        if (first & b) continue;
        // Bits above must already agree with the network where masked.
        if (((first ^ network) & mask & above) != 0) continue;
        // The raised bit must be free or a set bit of the network.
        if ((mask & b) && !(network & b)) continue;
        const std::uint32_t below = b - 1;
        const std::uint32_t candidate = (first & above) | b | (network & mask & below);
        smallest = candidate;
        break;
    }
    return smallest != UINT64_MAX && smallest <= last;
}

int mask_length(std::uint32_t mask) {
    int length = 0;
    for (std::uint32_t bit = 0x80000000u; bit && (mask & bit); bit >>= 1) ++length;
    return length;
}

int classful_parts(std::uint32_t first_part) {
    if (first_part >= 1 && first_part <= 126) return 1;
    if (first_part >= 128 && first_part <= 191) return 2;
    if (first_part >= 192 && first_part <= 223) return 3;
    return 0;
}

}  // namespace vexlab::reachability
