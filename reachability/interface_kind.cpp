/*
 * Classifies an interface from its stored name by the leading letters of one slash-separated part,
 * lower-cased, and derives from that kind the point-to-point, Ethernet and virtual tests, the key
 * a switch port's settings are stored under, and whether a cable's far-end field names anything.
 */
#include "reachability/interface_kind.h"

#include <cctype>

#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

bool is_letter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool starts_with(std::string_view word, std::string_view prefix) {
    return word.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Scans slashes from the right for a part that begins with a letter, then keeps its leading
// letters: "WAN 1/IsdnBri0" gives "isdnbri"; in "Serial0/1" the part "1" starts with a digit, no
// slash precedes it, so the whole name is read and gives "serial".
std::string interface_kind_word(std::string_view name) {
    std::string_view part = name;
    for (auto slash = name.rfind('/'); slash != std::string_view::npos;) {
        const std::string_view after = name.substr(slash + 1);
        if (!after.empty() && is_letter(after.front())) {
            part = after;
            break;
        }
        // A slash at position 0 ends the search, since slash - 1 would wrap round the unsigned
        // position.
        if (slash == 0) break;
        slash = name.rfind('/', slash - 1);
    }
    std::string word;
    for (char c : part) {
        if (!is_letter(c)) break;
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return word;
}

InterfaceKind interface_kind(std::string_view name) {
    const std::string word = interface_kind_word(name);
    if (word == "serial") return InterfaceKind::Serial;
    if (starts_with(word, "isdnbri") || word == "bri") return InterfaceKind::Bri;
    if (word == "fastethernet") return InterfaceKind::FastEthernet;
    if (word == "ethernet") return InterfaceKind::Ethernet;
    if (word == "loopback") return InterfaceKind::Loopback;
    // The tables have spelt the dialer both ways.
    if (starts_with(word, "dial") || starts_with(word, "dail")) return InterfaceKind::Dialer;
    return InterfaceKind::Other;
}

bool is_point_to_point(InterfaceKind kind) {
    return kind == InterfaceKind::Serial || kind == InterfaceKind::Bri;
}

bool is_ethernet(InterfaceKind kind) {
    return kind == InterfaceKind::Ethernet || kind == InterfaceKind::FastEthernet;
}

bool is_virtual(InterfaceKind kind) {
    return kind == InterfaceKind::Loopback || kind == InterfaceKind::Dialer;
}

// Only the part from the first digit on is kept, so any port word is replaced: "Ethernet0/2"
// becomes "FastEthernet0/2".
std::string switch_port_key(std::string_view port) {
    const auto digit = port.find_first_of("0123456789");
    if (digit == std::string_view::npos) return std::string(port);
    return "FastEthernet" + std::string(port.substr(digit));
}

bool names_far_end(std::string_view field) {
    return !field.empty() && field != state::marker::kUnassigned &&
           field != state::marker::kNotApplicable && field != state::marker::kNill;
}

}  // namespace vexlab::reachability
