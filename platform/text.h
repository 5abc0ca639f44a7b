#pragma once
// Text helpers the whole program shares.  Letter case is folded for ASCII
// only, as the database's own comparisons do.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vexlab::text {

std::string lower(std::string_view text);
bool iequals(std::string_view a, std::string_view b);
bool icontains(std::string_view haystack, std::string_view needle);

// A hash of texts taken one after the other without regard to letter case:
// a key of several parts is hashed without being put together.
class FoldedHasher {
public:
    FoldedHasher& add(std::string_view text) {
        for (const char c : text) {
            const char folded = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
            hash_ = (hash_ ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
        }
        return *this;
    }
    FoldedHasher& add(char c) { return add(std::string_view(&c, 1)); }
    std::size_t value() const { return hash_; }

private:
    std::size_t hash_ = 14695981039346656037ull;
};

// The hash and the equality of hashed containers whose names are found
// without regard to letter case, looked up by any text without a copy.
struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return FoldedHasher().add(text).value(); }
};
struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return iequals(a, b); }
};

// Splits at every separator; adjacent separators give empty pieces and an
// empty text gives one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view separator);

// Without leading and trailing blanks (and tabs, CRs with `whitespace`).
std::string trim(std::string_view text, std::string_view whitespace = " ");

// Whether a character (a code point) shows nothing, or shows as a blank that
// is not one: the controls (a tab, a line break), the blanks other than
// U+0020, and the characters that are ignored when text is shown (zero width
// characters, direction marks and overrides, the byte-order mark, variation
// selectors, fillers, tags).
bool shows_nothing(unsigned code);

// A line as a message shows it: in double quotes, cut short after 60
// characters (never inside one), and every character that would show
// nothing or pass for a blank written out byte by byte ("\x09" for a tab,
// "\xEF\xBB\xBF" for a byte-order mark), as is a byte that begins no
// UTF-8 character: a NUL does not end the message where it stands, and the
// line looks as it is.
std::string quoted(std::string_view text);

}  // namespace vexlab::text
