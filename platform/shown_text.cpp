/*
 * Splits UTF-8 text into the characters a user sees and names them for messages. shown_characters
 * walks the bytes with decode_utf8, gathering well-formed code points into a run; each run goes to
 * add_characters, which cuts it at Qt's grapheme boundaries, and each byte that begins no
 * character becomes a character alone. character_name, holds and first_unshown all work from that
 * one list, so counts, places and names agree wherever they are used.
 */
#include "platform/shown_text.h"

#include <QString>
#include <QTextBoundaryFinder>

#include "platform/text.h"
#include "platform/utf8.h"

namespace vexlab::text {

namespace {

// Writes the low `digits` hex digits of `value`, most significant first and padded with zeros:
// hex(0x9, 4) gives "0009". Digits above `digits` are dropped.
std::string hex(unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kHex[value & 0xF];
    return text;
}

// The code points of a run of well-formed UTF-8, each with the byte it
// begins at.
struct CodePoint {
    char32_t code;
    // The byte offset within the whole text, not within the run.
    std::size_t at;
};

// Splits a run of well-formed UTF-8 into the characters it shows as.  The
// boundaries are Unicode's extended grapheme clusters, as the text boxes
// and the window system draw them.
void add_characters(std::string_view text, const std::vector<CodePoint>& points, std::size_t end,
                    std::vector<ShownCharacter>& out) {
    std::u32string codes;
    for (const CodePoint& p : points) codes += p.code;
    const QString run = QString::fromUcs4(codes.data(), static_cast<qsizetype>(codes.size()));
    // The code point that each UTF-16 unit of the run belongs to.
    std::vector<std::size_t> point_of_unit;
    // A code point above 0xFFFF takes two UTF-16 units, so its index is entered twice: the run "a"
    // then U+1F600 gives the units [0, 1, 1].
    for (std::size_t i = 0; i < points.size(); ++i)
        point_of_unit.insert(point_of_unit.end(), points[i].code > 0xFFFF ? 2 : 1, i);
    // Maps a UTF-16 unit offset to a byte offset in `text`. The offset past the last unit maps to
    // `end`, the byte after the run, so the last cluster ends where the run does.
    const auto byte_at = [&](qsizetype unit) {
        return unit >= static_cast<qsizetype>(point_of_unit.size())
                   ? end
                   : points[point_of_unit[static_cast<std::size_t>(unit)]].at;
    };
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, run);
    qsizetype start = 0;
    // The loop stops when the finder answers -1 or no longer moves forward.
    for (qsizetype next = boundaries.toNextBoundary(); next > start && next != -1;
         start = next, next = boundaries.toNextBoundary()) {
        const std::size_t first = byte_at(start), last = byte_at(next);
        bool shows = false;
        // A cluster shows when any of its code points shows. The scan starts at the cluster's
        // first code point and stops at the first one that begins at or past the cluster's end.
        for (std::size_t i = point_of_unit[static_cast<std::size_t>(start)];
             i < points.size() && points[i].at < last; ++i)
            shows = shows || !shows_nothing(points[i].code);
        // The position is the count of characters already added plus one, so places run from 1
        // across runs and stray bytes alike.
        out.push_back({text.substr(first, last - first), out.size() + 1, true, shows});
    }
}

}  // namespace

std::vector<ShownCharacter> shown_characters(std::string_view text) {
    std::vector<ShownCharacter> out;
    std::vector<CodePoint> run;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto decoded = decode_utf8(text, at);
        if (decoded) {
            run.push_back({decoded->code, at});
            at += decoded->length;
            continue;
        }
        // A byte of no character first closes the pending run, so its characters keep their places
        // before the byte, which is then added as one character that is neither UTF-8 nor shown.
        if (!run.empty()) add_characters(text, run, at, out);
        run.clear();
        out.push_back({text.substr(at, 1), out.size() + 1, false, false});
        ++at;
    }
    // The text may end inside a run; its characters are added here.
    if (!run.empty()) add_characters(text, run, at, out);
    return out;
}

std::size_t shown_length(std::string_view text) {
    return shown_characters(text).size();
}

std::string character_name(const ShownCharacter& character) {
    // Such a character holds exactly one byte, the one that could not be decoded.
    if (!character.utf8)
        return "the byte 0x" + hex(static_cast<unsigned char>(character.text.front()), 2) +
               ", which is no UTF-8 text,";
    std::string name;
    for (std::size_t at = 0; at < character.text.size();) {
        const auto decoded = decode_utf8(character.text, at);
        if (!decoded) break;  // a character is well-formed UTF-8 throughout
        // Code points above 0xFFFF get six digits: U+1F600 is named "U+01F600".
        name += (name.empty() ? "U+" : " U+") + hex(decoded->code, decoded->code > 0xFFFF ? 6 : 4);
        at += decoded->length;
    }
    // Only a character that shows is quoted after its codes.
    if (character.shows) name += " \"" + std::string(character.text) + "\"";
    return name;
}

std::string holds(const ShownCharacter& character) {
    return "holds " + character_name(character) + " as character " +
           std::to_string(character.position);
}

std::optional<ShownCharacter> first_unshown(std::string_view text) {
    for (const ShownCharacter& c : shown_characters(text))
        if (!c.shows) return c;
    return std::nullopt;
}

}  // namespace vexlab::text
