#include "state/host_name_rule.h"

#include "platform/shown_text.h"

namespace vexlab::state {

namespace {

bool allowed(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

// Characters as the user sees them: "e" with a combining accent is one
// character, "é", refused and named whole at its place.
std::optional<RefusedHostNameCharacter> refused_host_name_character(std::string_view name) {
    for (const text::ShownCharacter& c : text::shown_characters(name))
        if (c.text.size() != 1 || !allowed(static_cast<unsigned char>(c.text.front())))
            return RefusedHostNameCharacter{text::character_name(c), c.position, !c.utf8};
    return std::nullopt;
}

bool is_host_name(std::string_view name) {
    return !name.empty() && name.size() <= kLongestHostName && !refused_host_name_character(name);
}

}  // namespace vexlab::state
