#pragma once
// Text as the user sees it: the one rule every box that counts or names
// characters keeps.  A character is what shows as one (a letter with its
// accents, an emoji made of several code points, a line break of CR and
// LF), so a count is the count the user sees; a character that shows
// nothing by itself (every code point of it shows nothing, see
// text::shows_nothing) is named by its codes alone, one that shows by its
// codes and itself in double quotes, a byte that begins no UTF-8 character
// by its value; and a character's place counts the characters before it
// as they show.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexlab::text {

struct ShownCharacter {
    std::string_view text;  // its bytes, within the text it came from
    std::size_t position;   // its place in the text, from 1
    bool utf8 = true;       // false: a byte that begins no UTF-8 character
    bool shows = true;      // false: it shows nothing by itself
};

// The characters of a UTF-8 text, as they show.  A byte that begins no
// UTF-8 character is a character of its own.
std::vector<ShownCharacter> shown_characters(std::string_view text);

// How many characters the text shows as.
std::size_t shown_length(std::string_view text);

// A character as every message names it: "U+0009" for one that shows
// nothing, "U+003C \"<\"" or "U+0065 U+0301 \"e\xCC\x81\"" for one that
// shows, "the byte 0xFF, which is no UTF-8 text," for a byte of none.
std::string character_name(const ShownCharacter& character);

// "holds U+0009 as character 3": a character and its place, as a refusal
// says what stands in a text.
std::string holds(const ShownCharacter& character);

// The first character of the text that shows nothing by itself, or the
// first byte of no UTF-8 character: what a box of one line of characters
// that show refuses, before it counts the length.
std::optional<ShownCharacter> first_unshown(std::string_view text);

}  // namespace vexlab::text
