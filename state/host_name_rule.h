#pragma once
// The one rule for a host name that a user types, in the designer's name box
// and at the console's hostname command alike, as a router has it: letters
// (A-Z, a-z), digits and hyphens, at most kLongestHostName characters.  A
// name that keeps it is safe in the prompt, the network files and the
// settings table; every other character (a blank, punctuation, a letter
// outside A-Z, and the invisible ones: line and paragraph separators,
// direction marks and overrides, zero width characters, the byte-order
// mark) is refused, and so is text that is not valid UTF-8.  Names that
// files of earlier versions hold are read as they are.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vexlab::state {

// The longest host name, in characters: the console's word arguments take
// no longer one.
inline constexpr std::size_t kLongestHostName = 40;

// The first thing in a name that no host name may hold, named and placed as
// every box names and counts characters (platform/shown_text.h).
struct RefusedHostNameCharacter {
    std::string shown;     // "U+202E", "U+0026 \"&\"", or "the byte 0xFF, which is no UTF-8 text,"
    std::size_t position;  // the character's place in the name, from 1, counted as shown
    bool not_utf8;         // a byte that begins no UTF-8 character
};

// Nothing when every character of the name is a letter, a digit or a
// hyphen (the length is not tested here).
std::optional<RefusedHostNameCharacter> refused_host_name_character(std::string_view name);

// Whether the name keeps the whole rule: not empty, no more than
// kLongestHostName characters, and only letters, digits and hyphens.
bool is_host_name(std::string_view name);

}  // namespace vexlab::state
