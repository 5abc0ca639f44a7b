// The one way the readers of the program's line files take a file: read
// whole, split into lines by one rule for line ends, whole numbers in range;
// and every reader of a line file taking its lines by that rule.

#include "platform/line_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>

#include "commands/show/show_tables.h"
#include "example_network.h"
#include "interpreter/catalogue_compiler.h"
#include "lab_diagram_source.h"
#include "platform/registry_store.h"
#include "platform/text.h"
#include "state/lab_source.h"
#include "state/table_text.h"
#include "support/network_state.h"
#include "support/test_database.h"

namespace {

namespace pf = vexlab::platform;
using Lines = std::vector<std::string_view>;

TEST(LineFile, CrLfALoneLfAndALoneCrEachEndALine) {
    const std::vector<std::pair<std::string, Lines>> cases = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\rb", {"a", "b"}},
        // A header with a stray CR before its line end is the header, and
        // an empty line after it, as an editor shows it.
        {"[section]\r\r\nx", {"[section]", "", "x"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"last", {"last"}},
        {std::string("a\0b\r\n", 5), {std::string_view("a\0b", 3)}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(pf::split_lines(text), lines) << text;
    EXPECT_TRUE(pf::ends_with_line_end("a\r\n"));
    EXPECT_TRUE(pf::ends_with_line_end("a\r"));
    EXPECT_FALSE(pf::ends_with_line_end("a"));
    EXPECT_FALSE(pf::ends_with_line_end(""));
}

// Lines of every length up to a few words, among characters a scan of
// several at once could take for a line end (CR or LF with the top bit set,
// their neighbours, NUL, bytes above 0x7f): each kind of end is found
// wherever it falls in a word, and only a real one.
TEST(LineFile, ALineEndIsFoundWhereverItFallsAmongLikeCharacters) {
    const std::string filler("a\x8d\x8a\x0c\x0e\xff\x00\x8e\x0b\x80x", 11);
    for (const std::string end : {"\r", "\n", "\r\n"})
        for (std::size_t length = 0; length <= 20; ++length)
            for (std::size_t start = 0; start < 8; ++start) {
                std::string line;
                for (std::size_t i = 0; i < length; ++i)
                    line += filler[(start + i) % filler.size()];
                const std::string text = std::string(start, 'p') + "\n" + line + end + line + "z";
                const Lines expected{std::string_view(text).substr(0, start),
                                     std::string_view(text).substr(start + 1, length),
                                     std::string_view(text).substr(text.size() - length - 1)};
                EXPECT_EQ(pf::split_lines(text), expected)
                    << "end " << end.size() << " length " << length << " start " << start;
            }
}

TEST(LineFile, WholeNumbersAreWholeAndInRange) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases = {
        {" 12 ", 12},
        {"-3 ", -3},
        {"+7", 7},
        {"0", 0},
        {" 2147483647 ", kMax},
        {"-2147483648 ", kMin},
        {" 2147483648 ", std::nullopt},
        {" 4294967305 ", std::nullopt},
        {" 9.5 ", std::nullopt},
        {"1e3", std::nullopt},
        {"12x", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"+-3", std::nullopt},
        {"--3", std::nullopt},
        {"\t5", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(pf::whole_number(text, kMin, kMax), number) << text;
    EXPECT_EQ(pf::whole_number("5", 0, 4), std::nullopt);
    EXPECT_EQ(pf::whole_number("-1", 0, 4), std::nullopt);
    EXPECT_EQ(pf::whole_number("4", 0, 4), 4);
}

// A message quotes a line as it is: a character that shows nothing or
// passes for a blank is written out byte by byte, like a tab or a NUL, and
// so is a byte that begins no character; a long line is cut after 60
// characters, never inside one.
TEST(LineFile, AQuotedLineShowsWhatItHolds) {
    const std::string sixty(60, 'a');
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Serial0", "\"Serial0\""},
        {"a\tb", "\"a\\x09b\""},
        {std::string("a\0b", 3), "\"a\\x00b\""},
        {"\xEF\xBB\xBFvexlab configuration form 2",
         "\"\\xEF\\xBB\\xBFvexlab configuration form 2\""},
        {"R\u200B2", "\"R\\xE2\\x80\\x8B2\""},    // a zero width space
        {"HQ\u202E1", "\"HQ\\xE2\\x80\\xAE1\""},  // a right-to-left override
        {"a\u00A0b", "\"a\\xC2\\xA0b\""},         // a blank that is not one
        {"a\u0085b", "\"a\\xC2\\x85b\""},         // a control of the upper half
        {"caf\u00E9 \u00FCber", "\"caf\u00E9 \u00FCber\""},
        {std::string("a\xFF") + "b\xE2\x80", "\"a\\xFFb\\xE2\\x80\""},  // no UTF-8
        {sixty, "\"" + sixty + "\""},
        {sixty + "b", "\"" + sixty + "...\""},
        {sixty.substr(1) + "\u00E9x", "\"" + sixty.substr(1) + "\u00E9...\""},
    };
    for (const auto& [line, shown] : cases) EXPECT_EQ(vexlab::text::quoted(line), shown) << shown;
}

TEST(LineFile, AFileIsReadWholeAndAFolderOrNoFileIsRefused) {
    vexlab::test::TempDir dir;
    const std::string bytes("one\r\ntwo\0\xff\n", 11);
    const std::string path = dir.file("f.txt");
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(pf::read_whole_file(path), bytes);

    std::filesystem::create_directory(dir.file("folder"));
    try {
        pf::read_whole_file(dir.file("folder"));
        ADD_FAILURE() << "a folder was read";
    } catch (const pf::FileReadError& error) {
        EXPECT_FALSE(error.missing());
        EXPECT_STREQ(error.what(), "a folder stands in the place of the file");
    }
    try {
        pf::read_whole_file(dir.file("none.txt"));
        ADD_FAILURE() << "a missing file was read";
    } catch (const pf::FileReadError& error) {
        EXPECT_TRUE(error.missing());
    }
}

}  // namespace

// ------------------------------------------------------------------ every line reader

namespace readers {

using vexlab::test::read_file;

std::string shipped(const std::string& name) {
    return read_file(vexlab::test::resources_dir() + "/" + name);
}

std::string cells(const std::vector<vexlab::state::TableRows>& blocks) {
    std::string out;
    for (const auto& block : blocks) {
        out += block.table + ":";
        for (const auto& column : block.columns) out += column + ",";
        for (std::size_t r = 0; r < block.rows.size(); ++r) {
            out += "\n" + std::to_string(block.lines[r]) + ":";
            for (const auto& cell : block.rows[r]) out += (cell ? *cell : "\\N") + "|";
        }
        out += "\n";
    }
    return out;
}

std::string devices(const vexlab::examples::ExampleNetwork& network) {
    std::string out;
    for (const auto& line : network.description) out += line + "\n";
    for (const auto& device : network.devices) {
        out += device.name + " " + device.model + " " + std::to_string(device.x) + " " +
               std::to_string(device.y) + ":";
        for (const auto& i : device.interfaces)
            out += i.name + "=" + i.address + "/" + i.mask + ">" + i.far_device + " " +
                   i.far_interface + ",";
        for (const auto& [key, value] : device.settings) out += key + "=" + value + ",";
        out += "\n";
    }
    return out;
}

std::string rows(const vexlab::interpreter::CompiledCatalogue& catalogue) {
    std::string out;
    auto add = [&](const vexlab::interpreter::CatalogueRow& row) {
        out += std::to_string(row.index) + " " + std::to_string(row.ref) + " " + row.command + "|" +
               row.response + "|" + row.description + "|" + row.handler + "\n";
    };
    for (const auto& row : catalogue.roots) add(row);
    for (const auto& level : catalogue.words)
        for (const auto& row : level) add(row);
    return out;
}

struct Reader {
    const char* name;
    std::string text;  // what it reads, with any line ends
    std::function<std::string(const std::string& text)> read;
};

std::vector<Reader> line_readers(const vexlab::test::TempDir& dir) {
    std::set<std::string> tokens;
    const auto token_table =
        vexlab::state::parse_table_text(shipped("catalogue/tokens.rows"), "tokens");
    for (const auto& row : token_table.at(0).rows) tokens.insert(row.at(1).value());
    return {
        {"the table text", shipped("network/config_template.rows"),
         [](const std::string& text) {
             return cells(vexlab::state::parse_table_text(text, "config_template.rows"));
         }},
        {"the catalogue", shipped("catalogue/basic.cat"),
         [tokens](const std::string& text) {
             return rows(vexlab::interpreter::compile_catalogue(
                 {{"basic.cat", text}}, vexlab::interpreter::shipped_names(tokens)));
         }},
        {"the lab source", shipped("labs/01-basic-router.lab"),
         [](const std::string& text) {
             std::string out;
             for (const auto& sublab : vexlab::state::read_lab_sources({{"01.lab", text}})) {
                 out += sublab.name + "|" + sublab.picture + "|" + sublab.card_title + "|" +
                        std::to_string(sublab.line) + "|" + std::to_string(sublab.steps.size());
                 for (const auto& line : sublab.description) out += "|" + line;
                 for (const auto& line : sublab.card) out += "|" + line;
                 out += "\n";
             }
             return out;
         }},
        {"the example network", shipped("examples/two-lans.net"),
         [](const std::string& text) {
             return devices(vexlab::examples::parse_example(text, "two-lans.net"));
         }},
        {"the lab diagram", shipped("labs/labdiagrams/one-router.net"),
         [](const std::string& text) {
             const auto diagram = vexlab::examples::parse_lab_diagram(text, "one-router.net");
             std::string out = diagram.title + " " + std::to_string(diagram.width) + "x" +
                               std::to_string(diagram.height) + "\n" + devices(diagram.network);
             for (const auto& end : diagram.loose_ends) out += end.device + end.text + "\n";
             for (const auto& caption : diagram.captions) out += caption.text + "\n";
             return out;
         }},
        {"the show templates", shipped("showcommands.txt"),
         [](const std::string& text) {
             std::string out;
             for (const auto& line : vexlab::commands::show::text_lines(text)) out += line + "\n";
             return out;
         }},
        {"the registry store",
         "# a comment\n[Software\\Vexlab]\nDSN=sz:6:vexlab\nPort=dword:7\n[Other]\nx=sz:1:y\n",
         [&dir](const std::string& text) {
             const std::string path = dir.file("registry.txt");
             std::ofstream(path, std::ios::binary) << text;
             const vexlab::platform::RegistryStore store(path);
             std::string out;
             for (const char* key : {"Software\\Vexlab", "Other"})
                 for (const auto& name : store.value_names(key)) {
                     const auto value = store.value(key, name);
                     out += std::string(key) + ":" + name + "=" + value->text +
                            std::to_string(value->number) + "\n";
                 }
             return out;
         }},
    };
}

// The same lines, each ended by `end`.
std::string with_line_ends(const std::string& text, const std::string& end) {
    std::string out;
    for (const auto line : pf::split_lines(text)) out.append(line).append(end);
    return out;
}

// Every reader of a line file takes a CR LF, a lone LF and a lone CR each as
// the end of a line, as platform::split_lines does.
TEST(LineFile, EveryLineReaderTakesEachLineEndAlike) {
    vexlab::test::TempDir dir;
    for (const Reader& reader : line_readers(dir)) {
        SCOPED_TRACE(reader.name);
        auto read = [&](const std::string& text) {
            try {
                return reader.read(text);
            } catch (const std::exception& error) {
                return std::string("refused: ") + error.what();
            }
        };
        const std::string lf = read(with_line_ends(reader.text, "\n"));
        EXPECT_EQ(lf.rfind("refused", 0), std::string::npos) << lf;
        EXPECT_NE(lf, "");
        EXPECT_EQ(read(with_line_ends(reader.text, "\r\n")), lf);
        EXPECT_EQ(read(with_line_ends(reader.text, "\r")), lf);
    }
}

}  // namespace readers
