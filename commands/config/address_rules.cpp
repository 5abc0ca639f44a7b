#include "commands/config/address_rules.h"

#include <vector>

#include "platform/dotted_address.h"
#include "platform/text.h"
#include "reachability/ipv4.h"

namespace vexlab::commands {

namespace {

// The parts as written, when there are exactly four of them.
std::optional<std::vector<std::string>> four_parts(std::string_view text) {
    auto parts = text::split(text, ".");
    if (parts.size() != 4) return std::nullopt;
    return parts;
}

}  // namespace

// Empty when the text is not a valid IPv4 address.
std::optional<std::array<std::uint32_t, 4>> address_parts(std::string_view text) {
    const auto address = platform::parse_ipv4(text);
    if (!address) return std::nullopt;
    return platform::dotted_parts(*address);
}

bool subnet_rule_matches(std::string_view address, std::string_view mask,
                         std::string_view network) {
    auto subnet = reachability::network_text(address, mask);
    return subnet && *subnet == network;
}

bool wildcard_rule_matches(std::string_view address, std::string_view network,
                           std::string_view wildcard) {
    auto a = four_parts(address);
    auto n = four_parts(network);
    auto w = address_parts(wildcard);
    // The network needs only four parts, not a valid address; the address and the wildcard must
    // both parse.
    if (!a || !n || !w || !address_parts(address)) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if ((*w)[i] == 0 && (*a)[i] != (*n)[i]) return false;
    return true;
}

std::optional<std::string> classful_network(std::string_view address) {
    auto parts = four_parts(address);
    auto numbers = address_parts(address);
    if (!parts || !numbers) return std::nullopt;
    const auto& p = *parts;
    switch (reachability::classful_parts((*numbers)[0])) {
        case 1:
            return p[0] + ".0.0.0";
        case 2:
            return p[0] + "." + p[1] + ".0.0";
        case 3:
            return p[0] + "." + p[1] + "." + p[2] + ".0";
        default:
            return std::nullopt;
    }
}

bool classful_rule_matches(std::string_view address, std::string_view network) {
    auto classful = classful_network(address);
    return classful && *classful == network;
}

bool network_rule_matches(std::string_view address, std::string_view mask,
                          std::string_view network) {
    // Failing the subnet test, an address and a typed network in the same classful network still
    // match, under any mask.
    if (subnet_rule_matches(address, mask, network)) return true;
    const auto own = classful_network(address);
    const auto typed = classful_network(network);
    return own && typed && *own == *typed;
}

bool is_loopback_network_address(std::string_view address) {
    const auto numbers = address_parts(address);
    return numbers && (*numbers)[0] == 127;
}

std::string not_a_host_address(std::string_view address) {
    return "Not a valid host address - " + std::string(address);
}

}  // namespace vexlab::commands
