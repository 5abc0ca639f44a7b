// Text as the user sees it: characters counted as they show and named one
// way, and every box that counts or names characters keeping that one rule
// (the designer's host names, the example labs' names and pages; the
// sublab boxes' notes are checked in window_manners_test.cpp).

#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/host_names.h"
#include "labs/example_lab_names.h"
#include "labs/example_labs.h"

namespace {

using vexlab::text::ShownCharacter;

// Each character's name, in order.
std::vector<std::string> names(const std::string& text) {
    std::vector<std::string> out;
    for (const ShownCharacter& c : vexlab::text::shown_characters(text))
        out.push_back(vexlab::text::character_name(c));
    return out;
}

TEST(ShownText, CharactersAreCountedAndNamedAsTheyShow) {
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> named;
    } cases[] = {
        {"plain letters", "R1", {"U+0052 \"R\"", "U+0031 \"1\""}},
        {"a letter and its accent are one",
         "e\u0301x",
         {"U+0065 U+0301 \"e\u0301\"", "U+0078 \"x\""}},
        {"an emoji of one code point", "\U0001F600", {"U+01F600 \"\U0001F600\""}},
        {"a family joined by zero width joiners",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467",
         {"U+01F468 U+200D U+01F469 U+200D U+01F467 "
          "\"\U0001F468\u200D\U0001F469\u200D\U0001F467\""}},
        {"a flag of two regional indicators",
         "\U0001F1EB\U0001F1F7",
         {"U+01F1EB U+01F1F7 \"\U0001F1EB\U0001F1F7\""}},
        {"what shows nothing is named by its codes alone",
         "a\tb\r\nc\u200B",
         {"U+0061 \"a\"", "U+0009", "U+0062 \"b\"", "U+000D U+000A", "U+0063 \"c\"", "U+200B"}},
        {"a byte of no UTF-8 character is one of its own",
         "a\xff\xe2\x80",
         {"U+0061 \"a\"", "the byte 0xFF, which is no UTF-8 text,",
          "the byte 0xE2, which is no UTF-8 text,", "the byte 0x80, which is no UTF-8 text,"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(c.text), c.named);
        EXPECT_EQ(vexlab::text::shown_length(c.text), c.named.size());
        std::string whole;
        std::size_t place = 0;
        for (const ShownCharacter& s : vexlab::text::shown_characters(c.text)) {
            whole += std::string(s.text);
            EXPECT_EQ(s.position, ++place);
        }
        EXPECT_EQ(whole, c.text);  // the characters are the text, byte for byte
    }
    const auto unshown = vexlab::text::first_unshown("ab\u202Ecd");
    ASSERT_TRUE(unshown);
    EXPECT_EQ(vexlab::text::holds(*unshown), "holds U+202E as character 3");
    EXPECT_FALSE(vexlab::text::first_unshown("e\u0301 \U0001F600"));
}

// Every box says the same of the same text: the count it shows as, and the
// character that is refused, by the same name at the same place.
TEST(ShownText, EveryBoxCountsAndNamesAlike) {
    std::string emoji_text;
    for (int i = 0; i < 3333; ++i) emoji_text += "ab\U0001F600";
    emoji_text += "a";  // 10,000 characters, 16,666 code points
    EXPECT_EQ(vexlab::designer::too_long_host_name(emoji_text),
              "A host name has at most 40 characters, as the console's hostname command takes "
              "it; this one has 10000.");
    EXPECT_EQ(vexlab::labs::refused_example_lab_name(emoji_text),
              "it has 10000 characters; a name has at most 50");

    const std::string accented = std::string(38, 'R') + "e\u0301";  // 39 characters
    EXPECT_EQ(vexlab::designer::check_host_name(accented, {}),
              vexlab::designer::HostNameVerdict::Unprintable);
    EXPECT_NE(vexlab::designer::unprintable_host_name(accented).find(
                  "this one holds U+0065 U+0301 \"e\u0301\" as character 39."),
              std::string::npos)
        << vexlab::designer::unprintable_host_name(accented);

    const struct {
        std::string text;
        const char* held;
    } invisible[] = {
        {"Serial\tlink", "holds U+0009 as character 7"},
        {"two\r\nlines", "holds U+000D U+000A as character 4"},
        {"zero\u200Bwidth", "holds U+200B as character 5"},
        {"R\u2028x", "holds U+2028 as character 2"},
    };
    for (const auto& c : invisible) {
        SCOPED_TRACE(c.held);
        EXPECT_EQ(vexlab::designer::check_host_name(c.text, {}),
                  vexlab::designer::HostNameVerdict::Unprintable);
        EXPECT_NE(vexlab::designer::unprintable_host_name(c.text).find(std::string("this one ") +
                                                                       c.held + "."),
                  std::string::npos)
            << vexlab::designer::unprintable_host_name(c.text);
        EXPECT_EQ(vexlab::labs::refused_example_lab_name(c.text), std::string("it ") + c.held);
    }
    // A page path the list could not read back names its line break alike.
    EXPECT_EQ(vexlab::labs::unreadable_entry("/labs/a\nb.html"), "it holds U+000A as character 8");

    // What a name may be: 50 characters that show, however many code points.
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "e\u0301";
    EXPECT_EQ(vexlab::labs::refused_example_lab_name(fifty), std::nullopt);
    EXPECT_EQ(vexlab::labs::refused_example_lab_name(fifty + "x"),
              "it has 51 characters; a name has at most 50");
}

}  // namespace
