// The example-labs list: how the readers see a file, and what each writer
// leaves in it, line for line.

#include "labs/example_labs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "support/file_steps.h"
#include "support/test_database.h"

namespace {

using vexlab::labs::ExampleLabsFile;
using vexlab::labs::LabRef;
using vexlab::labs::LabSection;
using vexlab::labs::LabsListError;
using vexlab::labs::SectionRef;

// Fixture text is written with "\n"; the program writes CR LF.
std::string crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void write_file(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// The names of the folder that are none of `files`, one after the other.
std::string others_in(const std::filesystem::path& folder, const std::set<std::string>& files) {
    std::string others;
    for (const std::string& name : names_in(folder))
        if (!files.count(name)) others += name + " ";
    return others;
}

class LabsFile : public ::testing::Test {
protected:
    ExampleLabsFile with(std::string_view text) {
        write_file(labs.path(), crlf(text));
        return labs;
    }
    std::string text() const { return read_file(labs.path()); }

    vexlab::test::TempDir dir;
    ExampleLabsFile labs{dir.path().string()};
};

// Two sections as the editor writes them.
constexpr std::string_view kExample =
    "[section]\n"
    "sectionname = Basics\n"
    "NumberOfLabs = 2\n"
    "labname = Modes\n"
    "labpath = /labs/modes.html\n"
    "labname = Host name\n"
    "labpath = /labs/hostname.html\n"
    "\n"
    "[section]\n"
    "sectionname = Routing\n"
    "NumberOfLabs = 1\n"
    "labname = RIP\n"
    "labpath = /labs/rip.html\n";

// --------------------------------------------------------------- the tree

struct TreeCase {
    const char* name;
    const char* file;
    std::vector<LabSection> tree;
};

TEST_F(LabsFile, TreeShowsSectionsAndTheirCountedLabs) {
    const TreeCase cases[] = {
        {"empty file", "", {}},
        {"example", kExample.data(), {{"Basics", {"Modes", "Host name"}}, {"Routing", {"RIP"}}}},
        {"no count line: no labs",
         "[section]\nsectionname = A\n\nlabname = x\nlabpath = /x.html\n",
         {{"A", {}}}},
        {"count 2 over three labs",
         "[section]\nsectionname = A\nNumberOfLabs = 2\nlabname = x\nlabpath = p\nlabname = "
         "y\nlabpath = p\nlabname = z\nlabpath = p\n",
         {{"A", {"x", "y"}}}},
        {"entries of other keys before the first header, blanks around names",
         "note = a hand's\n\n[section]\nsectionname =   Spaced  \nNumberOfLabs = 1\nlabname =  x "
         "\nlabpath = p\n",
         {{"Spaced", {"x"}}}},
        // A header with blanks around its word is the header it is, for
        // the first section as for a later one.
        {"blanks after a header",
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\n\n[section] "
         "\nsectionname = B\nNumberOfLabs = 1\nlabname = y\nlabpath = q\n",
         {{"A", {"x"}}, {"B", {"y"}}}},
        {"blanks and a tab around the first and only header",
         " \t[section]  \nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\n",
         {{"A", {"x"}}}},
        // Some editors write a byte-order mark at the start of a UTF-8 file.
        {"a byte-order mark before the first header",
         "\xEF\xBB\xBF[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\n",
         {{"A", {"x"}}}},
        {"a name line holding two \"=\" names the section by its second part",
         "[section]\nsectionname = A=B\nNumberOfLabs = 0\nlabname = x\nlabpath = p\n",
         {{"A", {}}}},
        {"header right after a name line starts the next block",
         "[section]\nsectionname = A\n[section]\nsectionname = B\nNumberOfLabs = 1\nlabname = "
         "y\nlabpath = q\n",
         {{"A", {}}, {"B", {"y"}}}},
        {"two empty lines between blocks, no final line end",
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = "
         "p\n\n\n[section]\nsectionname = A",
         {{"A", {"x"}}, {"A", {}}}},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tree = with(c.file).read_lab_tree();
        ASSERT_EQ(tree.size(), c.tree.size());
        for (std::size_t i = 0; i < tree.size(); ++i) {
            EXPECT_EQ(tree[i].name, c.tree[i].name);
            EXPECT_EQ(tree[i].labs, c.tree[i].labs);
        }
    }
}

TEST_F(LabsFile, LinesEndingInLineFeedAloneReadTheSame) {
    write_file(labs.path(), kExample);
    const auto tree = labs.read_lab_tree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].labs, (std::vector<std::string>{"Modes", "Host name"}));
    EXPECT_EQ(labs.find_lab_page("Host name"), "/labs/hostname.html");
}

TEST_F(LabsFile, MissingFileReadsAsEmpty) {
    EXPECT_TRUE(labs.read_lab_tree().empty());
    EXPECT_FALSE(labs.section_exists("Basics"));
    EXPECT_EQ(labs.find_lab_page("Modes"), "");
}

// Every file of the fixture folder is refused with the line its name gives
// and the reason the table gives, and no writer touches it.
TEST_F(LabsFile, ListsTheTreeCannotShowWholeAreRefusedWithTheirLine) {
    const std::map<std::string, std::string> reasons = {
        {"count-below-zero@3.txt", "the number of labs \"-1\" is not a count from 0 to 32767"},
        {"count-not-a-number@3.txt", "the number of labs \"two\" is not a count"},
        {"count-too-large@3.txt", "the number of labs \"4294967297\" is not a count"},
        {"count-one-past-the-most@3.txt", "the number of labs \"32768\" is not a count"},
        // A count that shows labs the section lacks, and a lab whose page
        // line is missing, would show nodes that lead nowhere.
        {"count-above-the-labs@3.txt", "the section \"A\" counts 3 labs and lists 2"},
        {"lab-without-its-page@6.txt", "the lab \"y\" has no \"labpath\" line after it"},
        {"header-after-header@1.txt", "is not followed by its \"sectionname\" line"},
        {"header-at-the-end@4.txt", "is not followed by its \"sectionname\" line"},
        {"header-without-name@7.txt", "is not followed by its \"sectionname\" line"},
        {"header-with-a-stray-cr@7.txt", "is not followed by its \"sectionname\" line"},
        {"name-key-in-other-case@1.txt", "is not followed by its \"sectionname\" line"},
        // A line the reader cannot read is refused, never passed over: it
        // may be a header or a lab written otherwise, whose section or lab
        // would be hidden without a word.
        {"header-in-other-letters@4.txt",
         "the line \"[Section]\" is no \"[section]\" line, no entry \"key = value\" and not "
         "empty"},
        {"lab-name-holding-equals@4.txt", "the line \"labname = a=b\" is no \"[section]\" line"},
        {"stray-line-before-the-first-header@1.txt",
         "the line \"A note before the first header\" is no"},
        {"stray-line-in-a-block@6.txt", "the line \"stray line\" is no"},
        {"stray-line-in-the-place-of-the-count@3.txt", "the line \"some words\" is no"},
        // After its name a section holds its count or nothing: a line there
        // would be passed over unread, and a lab there shown nowhere (Add
        // Lab would then write a list with a lab of no page).
        {"lab-right-after-the-name@3.txt",
         "the line \"labname = Orphan\" follows the name of the section \"A\", where only its "
         "\"NumberOfLabs\" line may stand"},
        {"other-entry-right-after-the-name@3.txt", "the line \"note = x\" follows the name"},
        // A count or a name anywhere else would not count.
        {"second-count-line@6.txt",
         "the line \"NumberOfLabs = 7\" stands in the section \"A\" where it does not count"},
        {"name-line-inside-a-block@6.txt",
         "the line \"sectionname = B\" stands in the section \"A\" where it does not count"},
        {"count-line-before-the-first-header@1.txt",
         "the line \"NumberOfLabs = 1\" stands before the first section"},
    };
    const std::filesystem::path folder =
        std::filesystem::path(VEXLAB_FIXTURES_DIR) / "malformed" / "labs-list";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++files;
        const auto reason = reasons.find(entry.path().filename().string());
        ASSERT_NE(reason, reasons.end()) << "no reason in the table";
        const std::string content = read_file(entry.path().string());
        write_file(labs.path(), content);
        try {
            labs.read_lab_tree();
            ADD_FAILURE() << "accepted";
        } catch (const LabsListError& error) {
            EXPECT_EQ(error.path(), labs.path());
            EXPECT_EQ(error.line(), std::stoi(name.substr(name.find('@') + 1)));
            EXPECT_NE(error.reason().find(reason->second), std::string::npos) << error.reason();
            EXPECT_EQ(error.message().rfind("The list of labs could not be read.\n" + labs.path() +
                                                "\nLine " + std::to_string(error.line()) + ": ",
                                            0),
                      0u)
                << error.message();
        }
        // A refused list shows no lab, and no lab of it has a page.
        EXPECT_EQ(labs.find_lab_page("x"), "");
        const SectionRef first{0, "A"};
        for (const auto& result : {labs.append_section("New"), labs.add_lab(first, "y", "/y.html"),
                                   labs.remove_section(first), labs.rename_section(first, "B")}) {
            EXPECT_FALSE(result);
            EXPECT_NE(result.error.find(labs.path()), std::string::npos) << result.error;
        }
        EXPECT_EQ(text(), content);
    }
    EXPECT_EQ(files, reasons.size());
}

// A byte-order mark an editor put at the start of the list is no part of
// its first line, as for every reader of the program's line files; an edit
// writes it back where it stood.  A mark anywhere else is part of its line,
// and the refusal that quotes the line shows it.
TEST_F(LabsFile, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
    const std::string fixtures = std::string(VEXLAB_FIXTURES_DIR);
    const std::string plain = read_file(fixtures + "/labs-list/hand-edited.txt");
    const std::string marked = read_file(fixtures + "/earlier-forms/labs-list-byte-order-mark.txt");
    ASSERT_EQ(marked, "\xEF\xBB\xBF" + plain);
    write_file(labs.path(), plain);
    const auto tree = labs.read_lab_tree();
    ASSERT_FALSE(tree.empty());
    write_file(labs.path(), marked);
    const auto read = labs.read_lab_tree();
    ASSERT_EQ(read.size(), tree.size());
    for (std::size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(read[i].name, tree[i].name);
        EXPECT_EQ(read[i].labs, tree[i].labs);
    }
    ASSERT_EQ(tree.at(1).name, "No count line");
    const auto rename_and_back = [&] {
        ASSERT_TRUE(labs.rename_section({1, tree[1].name}, "Renamed"));
        ASSERT_TRUE(labs.rename_section({1, "Renamed"}, tree[1].name));
    };
    rename_and_back();
    const std::string saved = text();
    EXPECT_EQ(saved, marked + "\r\n");  // the last line gets its line end
    rename_and_back();
    EXPECT_EQ(text(), saved);

    write_file(labs.path(),
               "\xEF\xBB\xBF\xEF\xBB\xBF[section]\r\n[section]\r\nsectionname = A\r\n");
    try {
        labs.read_lab_tree();
        ADD_FAILURE() << "accepted";
    } catch (const LabsListError& error) {
        EXPECT_EQ(error.line(), 1);
        EXPECT_EQ(error.reason().rfind("the line \"\\xEF\\xBB\\xBF[section]\" is no", 0), 0u)
            << error.reason();
    }
}

// A file without a "[section]" line is an empty list only when it holds
// nothing but empty lines: anything else is no list of labs, and no writer
// writes over it.
TEST_F(LabsFile, AFileOfNoSectionIsRefusedUnlessItsLinesAreEmpty) {
    const struct {
        const char* name;
        std::string bytes;  // empty with `largest`
        bool largest = false;
        bool refused = true;
    } cases[] = {
        {"64 MB of NUL bytes", {}, true},
        {"one NUL byte", std::string(1, '\0')},
        {"another text", "one\r\ntwo\r\n"},
        {"a section's lines without its header", "sectionname = A\r\nNumberOfLabs = 0\r\n"},
        {"a header in other letters", "[Section]\r\nsectionname = A\r\n"},
        {"an empty file", "", false, false},
        {"empty lines", "\r\n\r\n", false, false},
        {"blanks and tabs", "  \r\n\t\n", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(labs.path());
        write_file(labs.path(), c.bytes);
        if (c.largest) std::filesystem::resize_file(labs.path(), vexlab::platform::kLargestFile);
        const auto before = std::filesystem::file_size(labs.path());
        if (!c.refused) {
            EXPECT_TRUE(labs.read_lab_tree().empty());
            continue;
        }
        try {
            labs.read_lab_tree();
            ADD_FAILURE() << "read as a list";
        } catch (const LabsListError& error) {
            EXPECT_EQ(error.message(), "The list of labs could not be read.\n" + labs.path() +
                                           "\nthe file holds no \"[section]\" line");
        }
        const auto written = labs.append_section("New");
        EXPECT_FALSE(written);
        EXPECT_NE(written.error.find(labs.path()), std::string::npos) << written.error;
        EXPECT_EQ(std::filesystem::file_size(labs.path()), before);
        if (!c.largest) {
            EXPECT_EQ(text(), c.bytes);
        }
        EXPECT_FALSE(std::filesystem::exists(labs.copy_path()));
    }
}

TEST_F(LabsFile, AFolderInThePlaceOfTheListIsRefused) {
    std::filesystem::create_directories(labs.path());
    try {
        labs.read_lab_tree();
        ADD_FAILURE() << "accepted";
    } catch (const LabsListError& error) {
        EXPECT_EQ(error.line(), 0);
        EXPECT_EQ(error.message(), "The list of labs could not be read.\n" + labs.path() +
                                       "\na folder stands in the place of the file");
    }
    EXPECT_FALSE(labs.append_section("New"));
    EXPECT_TRUE(std::filesystem::is_directory(labs.path()));
}

// --------------------------------------------------------------- lookups

TEST_F(LabsFile, LookupsFindTheSectionOrLabAtItsPlace) {
    with(std::string(kExample) +
         "\n[section]\nsectionname = More\nNumberOfLabs = 1\nlabname = RIP\nlabpath = "
         "/labs/rip2.html\n");
    EXPECT_EQ(labs.find_lab_page("RIP"), "/labs/rip.html");  // the first in the file
    EXPECT_EQ(labs.find_lab_page("rip"), "");
    EXPECT_EQ(labs.find_lab_page("Broken"), "");

    const SectionRef more{2, "More"};
    EXPECT_EQ(labs.lab_page({more, 0, "RIP"}), "/labs/rip2.html");
    EXPECT_EQ(labs.lab_page({{1, "Routing"}, 0, "RIP"}), "/labs/rip.html");
    EXPECT_EQ(labs.lab_page({more, 1, "Broken"}), std::nullopt);
    EXPECT_EQ(labs.lab_page({more, 0, "Broken"}), std::nullopt);  // not at that place

    EXPECT_TRUE(labs.section_exists("Basics"));
    EXPECT_FALSE(labs.section_exists("basics"));
    EXPECT_FALSE(labs.section_exists(" Basics"));  // the editor checks the name as shown

    EXPECT_TRUE(labs.holds(more));
    EXPECT_FALSE(labs.holds(SectionRef{1, "More"}));
    EXPECT_FALSE(labs.holds(SectionRef{3, "More"}));
    EXPECT_TRUE(labs.holds(LabRef{{0, "Basics"}, 1, "Host name"}));
    EXPECT_FALSE(labs.holds(LabRef{{0, "Basics"}, 2, "Host name"}));

    EXPECT_TRUE(labs.lab_exists_in_section({0, "Basics"}, "Host name"));
    EXPECT_FALSE(labs.lab_exists_in_section({0, "Basics"}, "RIP"));
    EXPECT_TRUE(labs.lab_exists_in_section(more, "RIP"));
    EXPECT_FALSE(labs.lab_exists_in_section({1, "More"}, "RIP"));
}

TEST_F(LabsFile, NamesCompareAsTheTreeShowsThem) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"Routing", "Routing"},     {" Routing", "Routing"}, {"Routing  ", "Routing"},
        {"\tRouting", "\tRouting"}, {"Rout=ing", "Rout"},    {"   ", ""},
        {"routing", "routing"},
    };
    for (const auto& c : cases) EXPECT_EQ(vexlab::labs::shown_name(c.typed), c.shown) << c.typed;
    // What is shown is what the tree reads back; a name holding "=" is not
    // written at all (see the test of unreadable names).
    with("");
    std::vector<std::string> shown;
    for (const auto& c : cases) {
        if (vexlab::labs::unreadable_entry(c.typed)) continue;
        ASSERT_TRUE(labs.append_section(c.typed));
        shown.push_back(c.shown);
    }
    const auto tree = labs.read_lab_tree();
    ASSERT_EQ(tree.size(), shown.size());
    for (std::size_t i = 0; i < tree.size(); ++i) EXPECT_EQ(tree[i].name, shown[i]);
    // The duplicate check finds each section by the name it shows, and no
    // section by a name line the tree passes over.
    for (const auto& name : shown) EXPECT_TRUE(labs.section_exists(name)) << name;
    with("[section]\nsectionname = A\nNumberOfLabs = 0\nsectionname = Stray\n");
    EXPECT_FALSE(labs.section_exists("Stray"));
}

TEST_F(LabsFile, LabsTheCountHidesStillCountAsTaken) {
    with(
        "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\n\nlabname = "
        "y\nlabpath = q\n");
    EXPECT_TRUE(labs.lab_exists_in_section({0, "A"}, "x"));
    EXPECT_TRUE(labs.lab_exists_in_section({0, "A"}, "y"));
    EXPECT_FALSE(labs.lab_exists_in_section({0, "A"}, "z"));
}

// --------------------------------------------------------------- writers

struct WriteCase {
    const char* name;
    const char* before;
    std::function<vexlab::labs::SaveResult(ExampleLabsFile&)> edit;
    const char* after;
};

TEST_F(LabsFile, WritersLeaveTheLayoutTheReadersExpect) {
    const SectionRef basics{0, "Basics"};
    const SectionRef routing{1, "Routing"};
    const WriteCase cases[] = {
        {"append to an empty file", "", [](auto& f) { return f.append_section("New"); },
         "[section]\nsectionname = New\n"},
        {"append keeps the name as typed", "[section]\nsectionname = A\n",
         [](auto& f) { return f.append_section(" B "); },
         "[section]\nsectionname = A\n\n[section]\nsectionname =  B \n"},
        {"add a lab to a section with labs", kExample.data(),
         [&](auto& f) { return f.add_lab(basics, "Ping", "/labs/ping.html"); },
         "[section]\nsectionname = Basics\nNumberOfLabs = 3\nlabname = Modes\nlabpath = "
         "/labs/modes.html\nlabname = Host name\nlabpath = /labs/hostname.html\nlabname = "
         "Ping\nlabpath = /labs/ping.html\n\n[section]\nsectionname = Routing\nNumberOfLabs = "
         "1\nlabname = RIP\nlabpath = /labs/rip.html\n"},
        {"add a lab to the last block, no empty line at the end", kExample.data(),
         [&](auto& f) { return f.add_lab(routing, "OSPF", "/labs/ospf.html"); },
         "[section]\nsectionname = Basics\nNumberOfLabs = 2\nlabname = Modes\nlabpath = "
         "/labs/modes.html\nlabname = Host name\nlabpath = /labs/hostname.html\n\n[section]\n"
         "sectionname = Routing\nNumberOfLabs = 2\nlabname = RIP\nlabpath = "
         "/labs/rip.html\nlabname = OSPF\nlabpath = /labs/ospf.html\n\n"},
        {"add the first lab of a section",
         "[section]\nsectionname = A\n\n[section]\nsectionname = B\n",
         [](auto& f) {
             return f.add_lab({0, "A"}, "x", "/x.html");
         },
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = "
         "/x.html\n\n[section]\nsectionname = B\n"},
        {"add a lab where the next header follows without an empty line",
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = "
         "p\n[section]\nsectionname = B\n",
         [](auto& f) {
             return f.add_lab({0, "A"}, "y", "q");
         },
         "[section]\nsectionname = A\nNumberOfLabs = 2\nlabname = x\nlabpath = p\nlabname = "
         "y\nlabpath = q\n\n[section]\nsectionname = B\n"},
        {"add a lab to the second of two sections of one name",
         "[section]\nsectionname = A\n\n[section]\nsectionname = A\n",
         [](auto& f) {
             return f.add_lab({1, "A"}, "x", "/x.html");
         },
         "[section]\nsectionname = A\n\n[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = "
         "x\nlabpath = /x.html\n\n"},
        // Every line the edit does not change is written back: a count
        // line of another section, the byte-order mark at the start.
        {"add a lab above a section whose header has a blank after it",
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\n\n[section] "
         "\nsectionname = B\nNumberOfLabs = 1\nlabname = y\nlabpath = q\n",
         [](auto& f) {
             return f.add_lab({0, "A"}, "z", "r");
         },
         "[section]\nsectionname = A\nNumberOfLabs = 2\nlabname = x\nlabpath = p\nlabname = "
         "z\nlabpath = r\n\n[section] \nsectionname = B\nNumberOfLabs = 1\nlabname = y\nlabpath = "
         "q\n"},
        {"add a lab to a section whose labs the missing count hides",
         "[section]\nsectionname = A\n\nlabname = h\nlabpath = q\n",
         [](auto& f) {
             return f.add_lab({0, "A"}, "y", "r");
         },
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = y\nlabpath = "
         "r\n\nlabname = h\nlabpath = q\n"},
        {"add a lab to a list that starts with a byte-order mark",
         "\xEF\xBB\xBF[section]\nsectionname = A\n",
         [](auto& f) {
             return f.add_lab({0, "A"}, "x", "p");
         },
         "\xEF\xBB\xBF[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\n\n"},
        {"a new lab follows the shown labs, not those the count hides",
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\nlabname = "
         "h\nlabpath = q\n",
         [](auto& f) {
             return f.add_lab({0, "A"}, "y", "r");
         },
         "[section]\nsectionname = A\nNumberOfLabs = 2\nlabname = x\nlabpath = p\nlabname = "
         "y\nlabpath = r\nlabname = h\nlabpath = q\n"},
        {"remove the first of blocks separated by two empty lines",
         "[section]\nsectionname = A\n\n\n[section]\nsectionname = B\n",
         [](auto& f) {
             return f.remove_section({0, "A"});
         },
         "\n[section]\nsectionname = B\n"},
        {"remove the last block", kExample.data(),
         [&](auto& f) { return f.remove_section(routing); },
         "[section]\nsectionname = Basics\nNumberOfLabs = 2\nlabname = Modes\nlabpath = "
         "/labs/modes.html\nlabname = Host name\nlabpath = /labs/hostname.html\n\n"},
        {"remove the only section, and the lines before it with it",
         "note = a hand's\n\n[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = "
         "p\n",
         [](auto& f) {
             return f.remove_section({0, "A"});
         },
         ""},
        {"remove one of two sections of one name",
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = "
         "p\n\n[section]\nsectionname = A\n\n[section]\nsectionname = C\n",
         [](auto& f) {
             return f.remove_section({1, "A"});
         },
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = "
         "p\n\n[section]\nsectionname = C\n"},
        {"a removed block takes its stray lines along",
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\n\nlabname = "
         "h\nlabpath = q\n\n[section]\nsectionname = B\n",
         [](auto& f) {
             return f.remove_section({0, "A"});
         },
         "[section]\nsectionname = B\n"},
        {"remove a lab from one section only",
         "[section]\nsectionname = A\nNumberOfLabs = 2\nlabname = x\nlabpath = p\nlabname = "
         "y\nlabpath = q\n\n[section]\nsectionname = B\nNumberOfLabs = 1\nlabname = x\nlabpath = "
         "r\n",
         [](auto& f) {
             return f.remove_lab({{1, "B"}, 0, "x"});
         },
         "[section]\nsectionname = A\nNumberOfLabs = 2\nlabname = x\nlabpath = p\nlabname = "
         "y\nlabpath = q\n\n[section]\nsectionname = B\n"},
        // Only the count may stand after the name: when the section shows
        // no lab any more and a lab the count hid would follow the name, an
        // empty line takes the count line's place.
        {"remove the last shown lab before a hidden one",
         "[section]\nsectionname = A\nNumberOfLabs = 1\nlabname = x\nlabpath = p\nlabname = "
         "h\nlabpath = q\n",
         [](auto& f) {
             return f.remove_lab({{0, "A"}, 0, "x"});
         },
         "[section]\nsectionname = A\n\nlabname = h\nlabpath = q\n"},
        {"remove the second of two labs of one name and lower the count",
         "[section]\nsectionname = A\nNumberOfLabs = 3\nlabname = x\nlabpath = p\nlabname = "
         "x\nlabpath = q\nlabname = y\nlabpath = r\n",
         [](auto& f) {
             return f.remove_lab({{0, "A"}, 1, "x"});
         },
         "[section]\nsectionname = A\nNumberOfLabs = 2\nlabname = x\nlabpath = p\nlabname = "
         "y\nlabpath = r\n"},
        {"rename to the empty text", kExample.data(),
         [&](auto& f) { return f.rename_section(routing, ""); },
         "[section]\nsectionname = Basics\nNumberOfLabs = 2\nlabname = Modes\nlabpath = "
         "/labs/modes.html\nlabname = Host name\nlabpath = /labs/hostname.html\n\n[section]\n"
         "sectionname = \nNumberOfLabs = 1\nlabname = RIP\nlabpath = /labs/rip.html\n"},
        {"rename one of two sections of one name",
         "[section]\nsectionname = A\n\n[section]\nsectionname = A\n",
         [](auto& f) {
             return f.rename_section({0, "A"}, "B");
         },
         "[section]\nsectionname = B\n\n[section]\nsectionname = A\n"},
        {"replace a lab in place", kExample.data(),
         [&](auto& f) {
             return f.replace_lab({basics, 0, "Modes"}, "Modes 2", "/labs/m2.html");
         },
         "[section]\nsectionname = Basics\nNumberOfLabs = 2\nlabname = Modes 2\nlabpath = "
         "/labs/m2.html\nlabname = Host name\nlabpath = /labs/hostname.html\n\n[section]\n"
         "sectionname = Routing\nNumberOfLabs = 1\nlabname = RIP\nlabpath = /labs/rip.html\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExampleLabsFile file = with(c.before);
        ASSERT_TRUE(c.edit(file));
        EXPECT_EQ(text(), crlf(c.after));
        EXPECT_NO_THROW(file.read_lab_tree());
    }
}

// A section or lab that another window or instance has taken out of the
// list since it was shown is gone: the writer says so and writes nothing,
// neither the list (its line ends stay as they are) nor the copy beside it.
TEST_F(LabsFile, AnEditOfASectionOrLabThatIsGoneWritesNothing) {
    const SectionRef basics{0, "Basics"};
    const SectionRef routing{1, "Routing"};
    const struct {
        const char* name;
        std::function<vexlab::labs::SaveResult(ExampleLabsFile&)> edit;
        const char* gone;
    } cases[] = {
        {"remove a section renamed meanwhile",
         [](auto& f) {
             return f.remove_section({1, "Switching"});
         },
         "the section \"Switching\" is no longer in the list"},
        {"remove a section past the last",
         [](auto& f) {
             return f.remove_section({2, "Routing"});
         },
         "the section \"Routing\""},
        {"rename a section removed meanwhile",
         [](auto& f) {
             return f.rename_section({2, "Extra"}, "New");
         },
         "the section \"Extra\""},
        {"add a lab to a section removed meanwhile",
         [](auto& f) {
             return f.add_lab({2, "Extra"}, "x", "/x.html");
         },
         "the section \"Extra\""},
        {"remove a lab not at its place",
         [&](auto& f) {
             return f.remove_lab({basics, 0, "z"});
         },
         "the lab \"z\" of the section \"Basics\""},
        {"remove a lab of a section removed meanwhile",
         [](auto& f) {
             return f.remove_lab({{2, "Extra"}, 0, "x"});
         },
         "the lab \"x\""},
        {"replace a lab of another section",
         [&](auto& f) {
             return f.replace_lab({basics, 0, "RIP"}, "Hijacked", "/x.html");
         },
         "the lab \"RIP\" of the section \"Basics\""},
        {"replace a lab past the last",
         [&](auto& f) {
             return f.replace_lab({routing, 1, "OSPF"}, "x", "/x.html");
         },
         "the lab \"OSPF\""},
    };
    const std::string lf(kExample);  // as a hand edit leaves it: LF line ends
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(labs.copy_path());
        write_file(labs.path(), lf);
        const auto result = c.edit(labs);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.gone);
        EXPECT_NE(result.error.find(c.gone), std::string::npos) << result.error;
        EXPECT_EQ(text(), lf);
        EXPECT_FALSE(std::filesystem::exists(labs.copy_path()));
    }
}

// A name or page holding "=" or a line break would not read back as typed:
// every writer refuses it and the list stays as it was.
TEST_F(LabsFile, NamesThatWouldNotReadBackAreRefused) {
    const struct {
        const char* typed;
        const char* why;
    } unreadable[] = {
        {"My \"lab\"; = test", "it holds \"=\""},
        {"Extra = Section", "it holds \"=\""},
        {"=", "it holds \"=\""},
        // A line break is named as every box names a character.
        {"two\r\nlines", "it holds U+000D U+000A as character 4"},
        {"a\rb", "it holds U+000D as character 2"},
        {"a\nb", "it holds U+000A as character 2"},
        // A line end at the end of a name would be read as the line's own.
        {"Lab\r", "it holds U+000D as character 4"},
        {"\r", "it holds U+000D as character 1"},
        {"Lab\n", "it holds U+000A as character 4"},
    };
    for (const auto& u : unreadable)
        EXPECT_EQ(vexlab::labs::unreadable_entry(u.typed), std::string(u.why)) << u.typed;
    for (const char* fine : {"Routing", " Routing ", "a: b", "\tx", "", "[section]"})
        EXPECT_EQ(vexlab::labs::unreadable_entry(fine), std::nullopt) << fine;

    const SectionRef basics{0, "Basics"};
    for (const auto& u : unreadable) {
        SCOPED_TRACE(u.typed);
        with(kExample);
        const std::string before = text();
        // A page's place of the character is its place in the whole page.
        const std::string why(u.why);
        const std::string what = why.substr(0, why.find(" as character"));
        for (const auto& result :
             {labs.append_section(u.typed), labs.add_lab(basics, u.typed, "/x.html"),
              labs.add_lab(basics, "x", std::string("/a") + u.typed + ".html"),
              labs.rename_section(basics, u.typed),
              labs.replace_lab({basics, 0, "Modes"}, u.typed, "/m.html"),
              labs.replace_lab({basics, 0, "Modes"}, "Modes", std::string("/") + u.typed)}) {
            EXPECT_FALSE(result);
            EXPECT_FALSE(result.gone);
            EXPECT_NE(result.error.find(what), std::string::npos) << result.error;
        }
        EXPECT_EQ(text(), before);
    }
}

// The reader takes counts up to kMostLabs; no writer raises one beyond it,
// so a list it wrote always reads again.
TEST_F(LabsFile, NoWriterRaisesACountBeyondWhatTheReaderTakes) {
    const std::string most = std::to_string(vexlab::labs::kMostLabs);
    // As many labs as the count may give, each with its page.
    std::string full = "[section]\nsectionname = A\nNumberOfLabs = " + most + "\n";
    for (int lab = 0; lab < vexlab::labs::kMostLabs; ++lab)
        full += "labname = x" + std::to_string(lab) + "\nlabpath = p\n";
    with(full);
    ASSERT_EQ(labs.read_lab_tree().size(), 1u);
    const std::string before = text();
    const auto added = labs.add_lab({0, "A"}, "y", "/y.html");
    EXPECT_FALSE(added);
    EXPECT_FALSE(added.gone);
    EXPECT_NE(added.error.find("counts " + most + " labs"), std::string::npos) << added.error;
    EXPECT_EQ(text(), before);
    EXPECT_EQ(labs.read_lab_tree().size(), 1u);

    with("[section]\nsectionname = A\nNumberOfLabs = " +
         std::to_string(vexlab::labs::kMostLabs + 1) + "\n");
    EXPECT_THROW(labs.read_lab_tree(), LabsListError);
}

// A lone carriage return ends a line, as editors show it: a header written
// "[section]\r\r\n" stands on a line of its own with an empty line after
// it, so its section has no name line and the list is refused there.  No
// section hides in the block above, and no writer takes its labs away.
TEST_F(LabsFile, StrayCarriageReturnsEndLinesAsEditorsShowThem) {
    const std::string list =
        "[section]\r\nsectionname = A\r\nNumberOfLabs = 1\r\nlabname = a\r\nlabpath = "
        "/a.html\r\n\r\n[section]\r\r\nsectionname = Hidden\r\nNumberOfLabs = 3\r\nlabname = "
        "x\r\nlabpath = /x.html\r\nlabname = y\r\nlabpath = /y.html\r\nlabname = z\r\nlabpath = "
        "/z.html\r\n";
    write_file(labs.path(), list);
    try {
        labs.read_lab_tree();
        ADD_FAILURE() << "read";
    } catch (const LabsListError& error) {
        EXPECT_EQ(error.line(), 7);
        EXPECT_NE(error.reason().find("is not followed by its \"sectionname\" line"),
                  std::string::npos);
    }
    EXPECT_FALSE(labs.remove_section({0, "A"}));
    EXPECT_EQ(text(), list);

    // A CR inside a name line ends the name where an editor shows it end;
    // what follows it is a line of its own.
    with("[section]\nsectionname = Shown\rNumberOfLabs = 0\n");
    EXPECT_EQ(labs.read_lab_tree().front().name, "Shown");
}

// Reading and writing take time in proportion to the list: with a name line
// of four megabytes of "=" they take about as long as with one of letters.
TEST_F(LabsFile, AHugeLineTakesNoLongerThanItsSize) {
    auto read_and_add = [&](char filler) {
        with(std::string(kExample) + "\n[section]\nsectionname = Big" +
             std::string(4 << 20, filler) + "\n");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(labs.read_lab_tree().size(), 3u);
        EXPECT_TRUE(labs.holds(SectionRef{1, "Routing"}));
        EXPECT_TRUE(labs.add_lab({1, "Routing"}, "OSPF", "/o.html"));
        EXPECT_EQ(labs.read_lab_tree()[1].labs, (std::vector<std::string>{"RIP", "OSPF"}));
        return std::chrono::steady_clock::now() - start;
    };
    // The best of three runs of each, so that a busy machine does not make
    // one run look slow.
    const auto best_of_three = [&](char filler) {
        auto best = read_and_add(filler);
        for (int run = 1; run < 3; ++run) best = std::min(best, read_and_add(filler));
        return best;
    };
    const auto letters = best_of_three('x');
    const auto equals = best_of_three('=');
    EXPECT_LT(equals, 3 * letters + std::chrono::milliseconds(100));
}

TEST_F(LabsFile, WhatTheWritersWriteReadsBackAsTheTree) {
    with("");
    ASSERT_TRUE(labs.append_section("Basics"));
    ASSERT_TRUE(labs.append_section("Routing"));
    const SectionRef basics{0, "Basics"};
    const SectionRef routing{1, "Routing"};
    ASSERT_TRUE(labs.add_lab(basics, "Modes", "/m.html"));
    ASSERT_TRUE(labs.add_lab(routing, "RIP", "/r.html"));
    ASSERT_TRUE(labs.add_lab(basics, "Ping", "/p.html"));
    ASSERT_TRUE(labs.replace_lab({routing, 0, "RIP"}, "RIP v1", "/r1.html"));
    ASSERT_TRUE(labs.append_section("Spare"));
    ASSERT_TRUE(labs.remove_lab({basics, 0, "Modes"}));
    ASSERT_TRUE(labs.rename_section({2, "Spare"}, "Switching"));
    ASSERT_TRUE(labs.add_lab({2, "Switching"}, "VLANs", "/v.html"));

    const auto tree = labs.read_lab_tree();
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].name, "Basics");
    EXPECT_EQ(tree[0].labs, std::vector<std::string>{"Ping"});
    EXPECT_EQ(tree[1].labs, std::vector<std::string>{"RIP v1"});
    EXPECT_EQ(tree[2].name, "Switching");
    EXPECT_EQ(tree[2].labs, std::vector<std::string>{"VLANs"});
    EXPECT_EQ(labs.find_lab_page("RIP v1"), "/r1.html");
}

// The section " Routing" is written as typed and shows as "Routing"; removing
// it takes that block alone, never the section of the same name and its labs.
TEST_F(LabsFile, RemovingOneOfTwoSectionsThatShowAlikeKeepsTheOther) {
    with(kExample);
    ASSERT_TRUE(labs.append_section(" Routing"));
    auto tree = labs.read_lab_tree();
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[2].name, "Routing");
    ASSERT_TRUE(labs.remove_section({2, "Routing"}));
    EXPECT_EQ(text(), crlf(std::string(kExample) + "\n"));
    tree = labs.read_lab_tree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[1].labs, std::vector<std::string>{"RIP"});
}

// The copy is the list as it was, byte for byte, whatever its line ends.
TEST_F(LabsFile, RewriteKeepsThePreviousVersionBeside) {
    const std::string hand = std::string(kExample) + "\r\n\rnote = kept\n";
    write_file(labs.path(), hand);
    ASSERT_TRUE(labs.rename_section({0, "Basics"}, "First steps"));
    EXPECT_EQ(read_file(labs.copy_path()), hand);
    ASSERT_TRUE(labs.remove_section({1, "Routing"}));
    EXPECT_NE(read_file(labs.copy_path()).find("First steps"), std::string::npos);
}

// A list kept elsewhere behind a link: the list it names is rewritten, the
// link stays, and the copy lies beside that list, equal to it as it was;
// the index stays beside the link.
TEST_F(LabsFile, TheCopyOfAListBehindALinkLiesBesideTheList) {
    const auto elsewhere = dir.path() / "shared";
    std::filesystem::create_directories(elsewhere);
    const auto program = dir.path() / "program";
    std::filesystem::create_directories(program);
    const std::string list = (elsewhere / "labs.txt").string();
    write_file(list, kExample);
    ExampleLabsFile linked(program.string());
    std::filesystem::create_symlink("../shared/labs.txt", linked.path());
    EXPECT_EQ(std::filesystem::weakly_canonical(linked.copy_path()),
              elsewhere / vexlab::labs::kLabsCopyName);

    ASSERT_TRUE(linked.rename_section({1, "Routing"}, "Routes"));
    EXPECT_TRUE(std::filesystem::is_symlink(linked.path()));
    EXPECT_EQ(linked.read_lab_tree()[1].name, "Routes");
    EXPECT_EQ(read_file(linked.copy_path()), kExample);
    EXPECT_FALSE(std::filesystem::exists(program / vexlab::labs::kLabsCopyName));
    EXPECT_NE(read_file(list).find("Routes"), std::string::npos);

    // The index beside the link lies in another folder than the list: a
    // removal that moves a network writes the list and its copy there and
    // the index beside the link, and leaves nothing else in either folder.
    const std::string index = (program / vexlab::labs::kLabNetworkIndexName).string();
    write_file(index, "labname = RIP\r\nlabpath = /n/rip.exp\r\nlabname = OSPF\r\n");
    const std::string before = read_file(list);
    ASSERT_TRUE(linked.remove_lab({{1, "Routes"}, 0, "RIP"}));
    EXPECT_TRUE(std::filesystem::is_symlink(linked.path()));
    EXPECT_EQ(read_file(linked.copy_path()), before);
    EXPECT_EQ(read_file(list).find("RIP"), std::string::npos);
    EXPECT_EQ(read_file(index), "labname = OSPF\r\n");
    EXPECT_EQ(names_in(program), (std::set<std::string>{vexlab::labs::kLabsFileName,
                                                        vexlab::labs::kLabNetworkIndexName}));
    EXPECT_EQ(names_in(elsewhere),
              (std::set<std::string>{"labs.txt", vexlab::labs::kLabsCopyName}));
}

TEST_F(LabsFile, FailedWriteLeavesTheFileAsItWas) {
    with(kExample);
    // The previous version cannot be kept: a folder holds its name.
    std::filesystem::create_directories(labs.copy_path() + "/taken");
    const auto result = labs.add_lab({0, "Basics"}, "Ping", "/p.html");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(labs.copy_path()), std::string::npos) << result.error;
    EXPECT_EQ(text(), crlf(kExample));
    EXPECT_FALSE(labs.remove_section({0, "Basics"}));
    EXPECT_EQ(text(), crlf(kExample));
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// --------------------------------------------------------------- paths and the index

TEST(LabPaths, StoredPathsAreBelowTheProgramFolder) {
    vexlab::test::TempDir dir;
    const std::string folder = dir.path().string();
    std::filesystem::create_directories(dir.path() / "labs");
    using vexlab::labs::program_path;
    using vexlab::labs::stored_page_path;
    EXPECT_EQ(stored_page_path(folder, folder + "/labs/x.html"), "/labs/x.html");
    EXPECT_EQ(stored_page_path(folder, folder + "/labs/../x.html"), "/x.html");
    EXPECT_EQ(stored_page_path(folder, "/etc/passwd"), std::nullopt);
    EXPECT_EQ(stored_page_path(folder, folder + "/../elsewhere.html"), std::nullopt);
    EXPECT_EQ(stored_page_path(folder, folder), std::nullopt);

    EXPECT_EQ(program_path("/p", "/labs/x.html"), "/p/labs/x.html");
    EXPECT_EQ(program_path("/p", "\\labs\\x.html"), "/p/labs/x.html");
    EXPECT_EQ(program_path("/p", "labs/x.html"), "/p/labs/x.html");
}

// The index of the labs' networks follows the editor's changes: a renamed
// lab loads its network under its new name, and a name no lab bears any
// more leaves no entry behind.  Names stand for labs, so two labs of one
// name share its network: a lab renamed onto a name another lab bears
// takes that name's network, and never takes it away from that lab.  The
// entry of a name no lab bears stays.
TEST_F(LabsFile, TheIndexOfTheNetworksFollowsRenamesAndRemovals) {
    // Modes is also a lab of Routing; Ping has no network.
    constexpr std::string_view kLabs =
        "[section]\n"
        "sectionname = Basics\n"
        "NumberOfLabs = 3\n"
        "labname = Modes\n"
        "labpath = /labs/modes.html\n"
        "labname = Host name\n"
        "labpath = /labs/hostname.html\n"
        "labname = Ping\n"
        "labpath = /labs/ping.html\n"
        "\n"
        "[section]\n"
        "sectionname = Routing\n"
        "NumberOfLabs = 2\n"
        "labname = RIP\n"
        "labpath = /labs/rip.html\n"
        "labname = Modes\n"
        "labpath = /labs/modes.html\n";
    constexpr std::string_view kIndex =
        "# the networks\n"
        "labname = Modes\n"
        "labpath = /n/modes.exp\n"
        "labname = Host name\n"
        "labpath = /n/host.exp\n"
        "labname = RIP\n"
        "labpath = /n/rip.exp\n"
        "labname = Old lab\n"
        "labpath = /n/old.exp\n";
    struct Case {
        const char* name;
        std::function<vexlab::labs::SaveResult(ExampleLabsFile&)> change;
        // lab name -> the network it loads ("" for none), after the change
        std::map<std::string, std::string> networks;
        std::string_view index;  // the index after the change; empty: as it was
    };
    const Case cases[] = {
        {"a lab renamed takes its network along",
         [](ExampleLabsFile& f) {
             return f.replace_lab({{1, "Routing"}, 0, "RIP"}, "RIP v2", "/labs/rip.html");
         },
         {{"RIP v2", "/n/rip.exp"}, {"RIP", ""}},
         "# the networks\nlabname = Modes\nlabpath = /n/modes.exp\nlabname = Host name\n"
         "labpath = /n/host.exp\nlabname = RIP v2\nlabpath = /n/rip.exp\nlabname = Old "
         "lab\nlabpath = /n/old.exp\n"},
        {"blanks around the new name are not the name's",
         [](ExampleLabsFile& f) {
             return f.replace_lab({{0, "Basics"}, 1, "Host name"}, " Hostname ", "/h.html");
         },
         {{"Hostname", "/n/host.exp"}, {"Host name", ""}},
         {}},
        {"the page alone changed: the index stays",
         [](ExampleLabsFile& f) {
             return f.replace_lab({{1, "Routing"}, 0, "RIP"}, "RIP", "/labs/rip2.html");
         },
         {{"RIP", "/n/rip.exp"}},
         kIndex},
        {"a name another lab still bears keeps its entry",
         [](ExampleLabsFile& f) {
             return f.replace_lab({{1, "Routing"}, 1, "Modes"}, "Modes again", "/m.html");
         },
         {{"Modes", "/n/modes.exp"}, {"Modes again", "/n/modes.exp"}},
         {}},
        {"renamed onto the name of a later lab: that lab keeps its network",
         [](ExampleLabsFile& f) {
             return f.replace_lab({{0, "Basics"}, 1, "Host name"}, "RIP", "/h.html");
         },
         {{"RIP", "/n/rip.exp"}, {"Host name", ""}},
         "# the networks\nlabname = Modes\nlabpath = /n/modes.exp\nlabname = RIP\n"
         "labpath = /n/rip.exp\nlabname = Old lab\nlabpath = /n/old.exp\n"},
        {"renamed onto the name of an earlier lab: that lab keeps its network",
         [](ExampleLabsFile& f) {
             return f.replace_lab({{1, "Routing"}, 0, "RIP"}, "Host name", "/r.html");
         },
         {{"Host name", "/n/host.exp"}, {"RIP", ""}},
         {}},
        // A name no lab bore lists the network of a lab renamed without
        // its index: the lab renamed onto it takes it, and it stays.
        {"a lab of no network takes the entry of a name no lab bore",
         [](ExampleLabsFile& f) {
             return f.replace_lab({{0, "Basics"}, 2, "Ping"}, "Old lab", "/p.html");
         },
         {{"Old lab", "/n/old.exp"}, {"Ping", ""}, {"RIP", "/n/rip.exp"}},
         kIndex},
        {"a lab removed takes its entry along",
         [](ExampleLabsFile& f) {
             return f.remove_lab({{1, "Routing"}, 0, "RIP"});
         },
         {{"RIP", ""}, {"Modes", "/n/modes.exp"}},
         "# the networks\nlabname = Modes\nlabpath = /n/modes.exp\nlabname = Host name\n"
         "labpath = /n/host.exp\nlabname = Old lab\nlabpath = /n/old.exp\n"},
        {"a section removed takes the entries no other lab needs",
         [](ExampleLabsFile& f) {
             return f.remove_section({0, "Basics"});
         },
         {{"Modes", "/n/modes.exp"}, {"Host name", ""}, {"RIP", "/n/rip.exp"}},
         "# the networks\nlabname = Modes\nlabpath = /n/modes.exp\nlabname = RIP\n"
         "labpath = /n/rip.exp\nlabname = Old lab\nlabpath = /n/old.exp\n"},
    };
    const std::string index_path = dir.file(vexlab::labs::kLabNetworkIndexName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        with(kLabs);
        write_file(index_path, std::string(kIndex));  // line feeds alone: kept so
        ASSERT_TRUE(c.change(labs));
        for (const auto& [lab, network] : c.networks)
            EXPECT_EQ(vexlab::labs::find_lab_network(dir.path().string(), lab), network) << lab;
        if (!c.index.empty()) {
            EXPECT_EQ(read_file(index_path), c.index);
        }
    }

    // Without an index there is nothing to follow; a list that cannot be
    // written leaves the index as it was.
    with(kLabs);
    std::filesystem::remove(index_path);
    EXPECT_TRUE(labs.remove_lab({{1, "Routing"}, 0, "RIP"}));
    EXPECT_FALSE(std::filesystem::exists(index_path));
    with(kLabs);
    write_file(index_path, crlf(kIndex));
    std::filesystem::remove(labs.copy_path());
    std::filesystem::create_directories(labs.copy_path() + "/taken");
    EXPECT_FALSE(labs.replace_lab({{1, "Routing"}, 0, "RIP"}, "RIP v2", "/labs/rip.html"));
    EXPECT_EQ(read_file(index_path), crlf(kIndex));
    EXPECT_EQ(text(), crlf(kLabs));
}

// Every index of the fixture folder is refused with the line its name
// gives and the reason the table gives: a lookup names the line, and the
// edits that move networks write neither the index nor the list.
TEST_F(LabsFile, IndexesTheReaderCannotTakeAreRefusedWithTheirLine) {
    const std::map<std::string, std::string> reasons = {
        {"line-of-no-entry@3.txt",
         "the line \"/labs/networks/rip.exp\" is no entry \"key = value\", no comment \"# ...\" "
         "and not empty"},
        // A network line anywhere but right after a name would be passed
        // over, or taken for the network of the wrong lab.
        {"network-line-before-any-name@1.txt",
         "the line \"labpath = /labs/networks/rip.exp\" names a network of no lab"},
        {"network-line-after-a-comment@3.txt", "names a network of no lab"},
        {"network-line-after-an-empty-line@3.txt", "names a network of no lab"},
        {"second-network-line@3.txt",
         "the line \"labpath = /labs/networks/rip2.exp\" names a network of no lab"},
    };
    constexpr std::string_view kList =
        "[section]\nsectionname = Routing\nNumberOfLabs = 2\nlabname = RIP\n"
        "labpath = /labs/rip.html\nlabname = OSPF\nlabpath = /labs/ospf.html\n";
    const std::string index_path = dir.file(vexlab::labs::kLabNetworkIndexName);
    const std::filesystem::path folder =
        std::filesystem::path(VEXLAB_FIXTURES_DIR) / "malformed" / "lab-index";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++files;
        const auto reason = reasons.find(entry.path().filename().string());
        ASSERT_NE(reason, reasons.end()) << "no reason in the table";
        const std::string content = read_file(entry.path().string());
        write_file(index_path, content);
        with(kList);
        try {
            vexlab::labs::find_lab_network(dir.path().string(), "RIP");
            ADD_FAILURE() << "accepted";
        } catch (const vexlab::labs::LabIndexError& error) {
            EXPECT_EQ(error.path(), index_path);
            EXPECT_EQ(error.line(), std::stoi(name.substr(name.find('@') + 1)));
            EXPECT_NE(error.reason().find(reason->second), std::string::npos) << error.reason();
            EXPECT_EQ(
                error.message().rfind("The networks of the labs could not be read.\n" + index_path +
                                          "\nLine " + std::to_string(error.line()) + ": ",
                                      0),
                0u)
                << error.message();
        }
        for (const auto& result :
             {labs.remove_lab({{0, "Routing"}, 0, "RIP"}),
              labs.replace_lab({{0, "Routing"}, 1, "OSPF"}, "OSPF 2", "/o.html"),
              labs.remove_section({0, "Routing"})}) {
            EXPECT_FALSE(result);
            EXPECT_NE(result.error.find(index_path), std::string::npos) << result.error;
        }
        EXPECT_EQ(text(), crlf(kList));
        EXPECT_EQ(read_file(index_path), content);
    }
    EXPECT_EQ(files, reasons.size());
}

// An entry that lost its network line has no network, and the edits of
// its lab leave the next lab's entry alone: removed or renamed, Port
// Security takes its own name line, and Frame Relay keeps its network.
TEST_F(LabsFile, AnEntryWithoutItsNetworkLineHasNoneAndTouchesNoOther) {
    constexpr std::string_view kList =
        "[section]\nsectionname = Switching\nNumberOfLabs = 1\nlabname = Port Security\n"
        "labpath = /labs/port-security.html\n\n[section]\nsectionname = WAN\n"
        "NumberOfLabs = 1\nlabname = Frame Relay\nlabpath = /labs/frame-relay.html\n";
    constexpr std::string_view kIndex =
        "labname = Port Security\nlabname = Frame Relay\n"
        "labpath = /labs/networks/frame-relay.exp\n";
    const std::string folder = dir.path().string();
    const std::string index_path = dir.file(vexlab::labs::kLabNetworkIndexName);
    const struct {
        const char* name;
        std::function<vexlab::labs::SaveResult()> change;
        const char* lab;  // the lab Port Security is after the change, if any
    } cases[] = {
        {"removed",
         [&] {
             return labs.remove_lab({{0, "Switching"}, 0, "Port Security"});
         },
         ""},
        {"its section removed",
         [&] {
             return labs.remove_section({0, "Switching"});
         },
         ""},
        {"renamed",
         [&] {
             return labs.replace_lab({{0, "Switching"}, 0, "Port Security"}, "Port Security 2",
                                     "/labs/port-security.html");
         },
         "Port Security 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        with(kList);
        write_file(index_path, crlf(kIndex));
        EXPECT_EQ(vexlab::labs::find_lab_network(folder, "Port Security"), "");
        ASSERT_TRUE(c.change());
        EXPECT_EQ(vexlab::labs::find_lab_network(folder, "Frame Relay"),
                  "/labs/networks/frame-relay.exp");
        if (*c.lab) {
            EXPECT_EQ(vexlab::labs::find_lab_network(folder, c.lab), "");
        }
        EXPECT_EQ(read_file(index_path),
                  crlf("labname = Frame Relay\nlabpath = /labs/networks/frame-relay.exp\n"));
    }
}

// ----------------------------------------------- a change of the list and its index, cut

// Labs in three sections; Port Security's entry has no network line.
constexpr std::string_view kNetworkedLabs =
    "[section]\n"
    "sectionname = Switching\n"
    "NumberOfLabs = 2\n"
    "labname = Port Security\n"
    "labpath = /labs/port-security.html\n"
    "labname = VLANs\n"
    "labpath = /labs/vlans.html\n"
    "\n"
    "[section]\n"
    "sectionname = Routing\n"
    "NumberOfLabs = 2\n"
    "labname = RIP\n"
    "labpath = /labs/rip.html\n"
    "labname = OSPF\n"
    "labpath = /labs/ospf.html\n"
    "\n"
    "[section]\n"
    "sectionname = WAN\n"
    "NumberOfLabs = 1\n"
    "labname = Frame Relay\n"
    "labpath = /labs/frame-relay.html\n";
constexpr std::string_view kNetworks =
    "# The networks of the labs\n"
    "labname = Port Security\n"
    "labname = VLANs\n"
    "labpath = /n/vlans.exp\n"
    "labname = RIP\n"
    "labpath = /n/rip.exp\n"
    "labname = OSPF\n"
    "labpath = /n/ospf.exp\n"
    "labname = Frame Relay\n"
    "labpath = /n/frame-relay.exp\n";

using Networks = std::map<std::string, std::string>;

// Every lab the list shows, with the network the index gives it ("" for
// none), as the browser reads them.
Networks networks_shown(const ExampleLabsFile& list, const std::string& folder) {
    Networks networks;
    for (const LabSection& section : list.read_lab_tree())
        for (const std::string& lab : section.labs)
            networks[lab] = vexlab::labs::find_lab_network(folder, lab);
    return networks;
}

// The lab of that name at its place in the tree.
std::optional<LabRef> lab_named(const ExampleLabsFile& list, const std::string& name) {
    const auto tree = list.read_lab_tree();
    for (std::size_t s = 0; s < tree.size(); ++s)
        for (std::size_t l = 0; l < tree[s].labs.size(); ++l)
            if (tree[s].labs[l] == name) return LabRef{{s, tree[s].name}, l, name};
    return std::nullopt;
}

// A rename of the lab that keeps its page.
vexlab::labs::SaveResult rename(ExampleLabsFile& list, const LabRef& lab, const std::string& to) {
    return list.replace_lab(lab, to, *list.lab_page(lab));
}

// Where the list lies: in the program folder beside the index, or in
// another folder behind a link, the index staying beside the link.
struct ListPlace {
    ListPlace(const std::filesystem::path& root, bool linked)
        : program(linked ? root / "program" : root),
          shared(root / "shared"),
          list(program.string()),
          index(program / vexlab::labs::kLabNetworkIndexName),
          linked(linked) {}

    // The list and the index as the labs with their networks give them.
    void arrange(std::string_view list_text, std::string_view index_text) const {
        std::filesystem::create_directories(program);
        if (linked) {
            std::filesystem::create_directories(shared);
            std::filesystem::create_symlink("../shared/labs-sim.txt", list.path());
        }
        write_file(list.path(), crlf(list_text));
        write_file(index.string(), crlf(index_text));
    }
    // The files a change writes and its folders hold afterwards.
    std::set<std::string> files_in(const std::filesystem::path& folder) const {
        namespace labs = vexlab::labs;
        if (!linked) return {labs::kLabsFileName, labs::kLabsCopyName, labs::kLabNetworkIndexName};
        if (folder == program) return {labs::kLabsFileName, labs::kLabNetworkIndexName};
        return {labs::kLabsFileName, labs::kLabsCopyName};
    }

    std::filesystem::path program, shared;
    ExampleLabsFile list;
    std::filesystem::path index;
    bool linked;
};

// A rename and two removals, killed before each step they make on the
// disk in turn, with the list beside the index, and the rename with the
// list behind a link in another folder.  The next start (or, without one,
// the next read) finds the list and the index both as they were or both
// changed, every lab with its network; the start leaves nothing else
// beside them in the program folder.  A lab renamed after the start, and
// renamed back, has its own network under each name, and every other lab
// keeps its own; those saves leave nothing else in either folder.
TEST_F(LabsFile, AChangeKilledAtAnyStepLeavesEveryLabItsNetwork) {
    const struct {
        const char* name;
        std::function<vexlab::labs::SaveResult(ExampleLabsFile&)> change;
        const char* lab_renamed_after;  // under its name before the change, or after
        const char* or_after;
    } cases[] = {
        {"a rename", [](ExampleLabsFile& f) { return rename(f, *lab_named(f, "RIP"), "RIP v2"); },
         "RIP", "RIP v2"},
        {"a removal of a lab",
         [](ExampleLabsFile& f) { return f.remove_lab(*lab_named(f, "RIP")); }, "Frame Relay",
         "Frame Relay"},
        {"a removal of a section",
         [](ExampleLabsFile& f) {
             return f.remove_section({1, "Routing"});
         },
         "Frame Relay", "Frame Relay"},
    };
    const Networks before = {{"Port Security", ""},
                             {"VLANs", "/n/vlans.exp"},
                             {"RIP", "/n/rip.exp"},
                             {"OSPF", "/n/ospf.exp"},
                             {"Frame Relay", "/n/frame-relay.exp"}};
    for (const bool linked : {false, true}) {
        ListPlace place(dir.path(), linked);
        ExampleLabsFile& list = place.list;
        const std::string folder = place.program.string();
        for (const auto& c : cases) {
            // Behind a link the removals write as the rename does.
            if (linked && &c != &cases[0]) continue;
            SCOPED_TRACE(std::string(c.name) + (linked ? ", the list behind a link" : ""));
            const auto arrange = [&] {
                std::filesystem::remove_all(dir.path());
                place.arrange(kNetworkedLabs, kNetworks);
            };
            arrange();
            ASSERT_EQ(networks_shown(list, folder), before);
            ASSERT_TRUE(c.change(list));
            const Networks after = networks_shown(list, folder);
            ASSERT_NE(after, before);
            for (const bool start : {true, false}) {
                int as_before = 0, as_after = 0;
                for (int kill_at = 0;; ++kill_at) {
                    SCOPED_TRACE(
                        (start ? "a start after a kill at step " : "a read after a kill at step ") +
                        std::to_string(kill_at));
                    arrange();
                    const auto run = vexlab::test::run_traced(
                        [&] {
                            const auto result = c.change(list);
                            return result ? std::string("saved") : list.not_saved_message(result);
                        },
                        [&](const vexlab::test::FileStep& step) {
                            return step.number == kill_at ? vexlab::test::StepAnswer::Kill
                                                          : vexlab::test::StepAnswer::Go;
                        });
                    if (!run.traced) GTEST_SKIP() << "the system lets no process trace another";
                    if (run.finished) {
                        EXPECT_EQ(run.said, "saved");
                        EXPECT_EQ(networks_shown(list, folder), after);
                        break;
                    }
                    // The folder the link points to may be another
                    // program's, which its own start tidies first.
                    if (start && linked)
                        vexlab::platform::tidy_interrupted_writes(place.shared.string());
                    if (start) vexlab::platform::tidy_interrupted_writes(folder);
                    const Networks found = networks_shown(list, folder);
                    ASSERT_TRUE(found == before || found == after)
                        << "the list and the index disagree";
                    ++(found == before ? as_before : as_after);
                    if (!start) continue;
                    EXPECT_EQ(others_in(place.program, place.files_in(place.program)), "");
                    const std::string name = found == before ? c.lab_renamed_after : c.or_after;
                    const auto lab = lab_named(list, name);
                    ASSERT_TRUE(lab);
                    Networks renamed = found;
                    renamed.erase(name);
                    renamed["Renamed"] = found.at(name);
                    ASSERT_TRUE(rename(list, *lab, "Renamed"));
                    EXPECT_EQ(networks_shown(list, folder), renamed);
                    ASSERT_TRUE(rename(list, *lab_named(list, "Renamed"), name));
                    EXPECT_EQ(networks_shown(list, folder), found);
                    for (const auto& where : {place.program, place.shared})
                        if (std::filesystem::exists(where)) {
                            EXPECT_EQ(others_in(where, place.files_in(where)), "");
                        }
                }
                // Kills before the list's own rename leave every file as it
                // was, kills after it every file changed.
                EXPECT_GT(as_before, 0);
                EXPECT_GT(as_after, 0);
            }
        }
    }
}

// The list's own rename fails after the index is in place: the index and
// the copy of the list are put back byte for byte, or a new copy removed.
// When a file cannot be put back, the message's last line says what is on
// the disk: what was saved and could not be put back, and the list as it
// was; and the lab renamed again, to the name the index took, keeps its
// network.  A list behind a link in another folder is put back alike, and
// the message names the files the user knows, none of the change's own.
TEST_F(LabsFile, AListThatCannotBePutInPlacePutsTheIndexBackOrSaysItCannot) {
    const std::string eio = std::strerror(EIO);
    const struct {
        const char* name;
        bool linked;       // the list kept in another folder behind a link
        bool copy_before;  // a copy of an earlier change lies beside the list
        bool index_left;   // the index cannot be put back either
        bool copy_left;    // the new copy cannot be removed either
    } cases[] = {
        {"everything put back", false, true, false, false},
        {"the index not put back", false, true, true, false},
        {"the new copy not removed", false, false, false, true},
        {"neither", false, false, true, true},
        {"behind a link, everything put back", true, true, false, false},
        {"behind a link, neither", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path());
        ListPlace place(dir.path(), c.linked);
        ExampleLabsFile& list = place.list;
        const std::string index_path = place.index.string();
        const std::string folder = place.program.string();
        place.arrange(kNetworkedLabs, kNetworks);
        if (c.copy_before) write_file(list.copy_path(), "the list before the last change\r\n");
        const std::string target = vexlab::platform::final_target(list.path());
        const std::string copy = list.copy_path();
        const std::set<std::string> program_before = names_in(place.program);
        bool list_failed = false;
        const auto run = vexlab::test::run_traced(
            [&] {
                const auto result = list.replace_lab(*lab_named(list, "RIP"), "RIP v2", "/r.html");
                return result ? std::string("saved") : list.not_saved_message(result);
            },
            [&](const vexlab::test::FileStep& step) {
                bool fail = false;
                if (step.call.rfind("rename", 0) == 0) {
                    if (step.to == target) list_failed = true;
                    fail =
                        step.to == target || (list_failed && c.index_left && step.to == index_path);
                } else if (step.call.rfind("unlink", 0) == 0) {
                    fail = list_failed && c.copy_left && step.path == copy;
                }
                return fail ? vexlab::test::StepAnswer::Fail : vexlab::test::StepAnswer::Go;
            });
        if (!run.traced) GTEST_SKIP() << "the system lets no process fail another's calls";
        ASSERT_TRUE(run.finished);
        ASSERT_TRUE(list_failed);
        std::string said = "The list of labs could not be saved.\n" + list.path() +
                           "\ncannot write " + target + ": rename: " + eio;
        std::string left;
        if (c.copy_left) {
            said += "; the old file could not be put back: cannot remove " + copy + ": " + eio;
            left =
                "the copy of the list of labs in " + copy + " was saved and could not be removed; ";
        }
        if (c.index_left) {
            said += "; the old file could not be put back: cannot write " + index_path +
                    ": rename: " + eio;
            left = "the networks of the labs in " + index_path +
                   " were saved and could not be put back as they were; " + left;
        }
        if (left.empty()) {
            said += "\nNothing was changed.";
        } else {
            left.front() =
                static_cast<char>(std::toupper(static_cast<unsigned char>(left.front())));
            said += "\n" + left + "the list of labs is as it was.";
        }
        EXPECT_EQ(run.said, said);
        EXPECT_EQ(run.said.find(".vexlab-"), std::string::npos);
        EXPECT_EQ(run.said.find("/../"), std::string::npos);
        EXPECT_EQ(read_file(list.path()), crlf(kNetworkedLabs));
        if (c.copy_before) {
            EXPECT_EQ(read_file(copy), "the list before the last change\r\n");
        } else {
            EXPECT_EQ(std::filesystem::exists(copy), c.copy_left);
        }
        std::set<std::string> program_after = program_before;
        if (c.copy_left && !c.linked) program_after.insert(vexlab::labs::kLabsCopyName);
        EXPECT_EQ(names_in(place.program), program_after);
        EXPECT_EQ(read_file(index_path) == crlf(kNetworks), !c.index_left);
        // The lab renamed to the name the index took keeps its network.
        ASSERT_TRUE(rename(list, *lab_named(list, "RIP"), "RIP v2"));
        EXPECT_EQ(vexlab::labs::find_lab_network(folder, "RIP v2"), "/n/rip.exp");
        EXPECT_EQ(others_in(place.program, place.files_in(place.program)), "");
    }
}

// The list shows a lab under one name while the index lists its network
// under another: the files an earlier version's editor left when it was
// killed between its two writes, or when it renamed a lab and not its
// entry.  The lab renamed to the index's name takes its network there; a
// lab of no network renamed onto a name no lab bears takes its entry, and
// one with a network of its own keeps it, listed ahead of that entry.  No
// rename or removal takes an entry it did not move.
TEST_F(LabsFile, ALabRenamedOntoANameNoLabBearsTakesItsEntry) {
    const std::string folder = dir.path().string();
    const std::string index_path = dir.file(vexlab::labs::kLabNetworkIndexName);
    // RIP's network under the name the earlier version gave it, and a
    // network no lab bears.
    constexpr std::string_view kLeft =
        "# The networks of the labs\n"
        "labname = Port Security\n"
        "labname = VLANs\n"
        "labpath = /n/vlans.exp\n"
        "labname = RIP v2\n"
        "labpath = /n/rip.exp\n"
        "labname = OSPF\n"
        "labpath = /n/ospf.exp\n"
        "labname = Frame Relay\n"
        "labpath = /n/frame-relay.exp\n"
        "labname = Old lab\n"
        "labpath = /n/old.exp\n";
    const Networks left = {{"Port Security", ""},
                           {"VLANs", "/n/vlans.exp"},
                           {"RIP", ""},
                           {"OSPF", "/n/ospf.exp"},
                           {"Frame Relay", "/n/frame-relay.exp"}};
    const struct {
        const char* name;
        std::function<vexlab::labs::SaveResult(ExampleLabsFile&)> change;
        Networks networks;  // the labs shown after the change, and theirs
        std::string index;  // after the change
    } cases[] = {
        {"the lab renamed to the name its network is listed under",
         [](ExampleLabsFile& f) { return rename(f, *lab_named(f, "RIP"), "RIP v2"); },
         {{"Port Security", ""},
          {"VLANs", "/n/vlans.exp"},
          {"RIP v2", "/n/rip.exp"},
          {"OSPF", "/n/ospf.exp"},
          {"Frame Relay", "/n/frame-relay.exp"}},
         std::string(kLeft)},
        {"a lab of no network renamed onto a name no lab bears",
         [](ExampleLabsFile& f) { return rename(f, *lab_named(f, "Port Security"), "Old lab"); },
         {{"Old lab", "/n/old.exp"},
          {"VLANs", "/n/vlans.exp"},
          {"RIP", ""},
          {"OSPF", "/n/ospf.exp"},
          {"Frame Relay", "/n/frame-relay.exp"}},
         std::string(kLeft).erase(kLeft.find("labname = Port Security\n"), 24)},
        {"a lab of its own network renamed onto a name listed before its own",
         [](ExampleLabsFile& f) { return rename(f, *lab_named(f, "Frame Relay"), "RIP v2"); },
         {{"Port Security", ""},
          {"VLANs", "/n/vlans.exp"},
          {"RIP", ""},
          {"OSPF", "/n/ospf.exp"},
          {"RIP v2", "/n/frame-relay.exp"}},
         "# The networks of the labs\nlabname = Port Security\nlabname = VLANs\n"
         "labpath = /n/vlans.exp\nlabname = RIP v2\nlabpath = /n/frame-relay.exp\n"
         "labname = RIP v2\nlabpath = /n/rip.exp\nlabname = OSPF\nlabpath = /n/ospf.exp\n"
         "labname = Old lab\nlabpath = /n/old.exp\n"},
        {"the lab removed",
         [](ExampleLabsFile& f) { return f.remove_lab(*lab_named(f, "RIP")); },
         {{"Port Security", ""},
          {"VLANs", "/n/vlans.exp"},
          {"OSPF", "/n/ospf.exp"},
          {"Frame Relay", "/n/frame-relay.exp"}},
         std::string(kLeft)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        with(kNetworkedLabs);
        write_file(index_path, crlf(kLeft));
        ASSERT_EQ(networks_shown(labs, folder), left);
        ASSERT_TRUE(c.change(labs));
        EXPECT_EQ(networks_shown(labs, folder), c.networks);
        EXPECT_EQ(read_file(index_path), crlf(c.index));
    }
}

TEST(LabNetworkIndex, FindsTheNetworkLineAfterTheLabsName) {
    struct Case {
        const char* name;
        const char* index;
        const char* lab;
        const char* path;
    };
    const Case cases[] = {
        {"blanks around the name", "labname =  RIP lab  \nlabpath = /labs/rip.txt\n", "RIP lab",
         "/labs/rip.txt"},
        {"letter case counts", "labname = RIP lab\nlabpath = /labs/rip.txt\n", "rip lab", ""},
        {"the first entry wins",
         "labname = A\nlabpath = /one.txt\nlabname = A\nlabpath = /two.txt\n", "A", "/one.txt"},
        {"the first entry wins, with no network", "labname = A\nlabname = A\nlabpath = /two.txt\n",
         "A", ""},
        {"a second \"=\" ends the path", "labname = A\nlabpath = /a.txt = old\n", "A", "/a.txt"},
        {"nothing after \"=\"", "labname = A\nlabpath =\n", "A", ""},
        {"comments and empty lines are skipped",
         "# labs\n\n  # more\nlabname = A\nlabpath = /a.txt\n", "A", "/a.txt"},
        {"the name as the last line", "other = x\nlabname = A\n", "A", ""},
        {"a byte-order mark before the first entry", "\xEF\xBB\xBFlabname = A\nlabpath = /a.txt\n",
         "A", "/a.txt"},
        // The network line is known by its key: the line after a name is
        // no network unless it says so.
        {"a line of another key after the name", "labname = A\npath = /a.txt\n", "A", ""},
        {"an entry that lost its network line takes not the next entry's name",
         "labname = A\nlabname = B\nlabpath = /b.txt\n", "A", ""},
        {"and the next entry keeps its network", "labname = A\nlabname = B\nlabpath = /b.txt\n",
         "B", "/b.txt"},
        // Blanks around "=" and around a value are read alike, whatever
        // they are.
        {"tabs around \"=\"", "labname\t=\tRIP\nlabpath\t=\t/labs/rip.txt\n", "RIP",
         "/labs/rip.txt"},
        {"tabs and blanks after the values", "labname = RIP \t\nlabpath = /labs/rip.txt\t \n",
         "RIP", "/labs/rip.txt"},
        {"a tab the list keeps before a name", "labname = \tRIP\nlabpath = /labs/rip.txt\n",
         "\tRIP", "/labs/rip.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vexlab::test::TempDir dir;
        write_file(dir.file("load_labs.txt"), crlf(c.index));
        EXPECT_EQ(vexlab::labs::find_lab_network(dir.path().string(), c.lab), c.path);
    }
    vexlab::test::TempDir empty;
    EXPECT_EQ(vexlab::labs::find_lab_network(empty.path().string(), "A"), "");

    // The editor moves an entry written with tabs as any other.
    vexlab::test::TempDir edited;
    ExampleLabsFile list(edited.path().string());
    write_file(list.path(), crlf("[section]\nsectionname = Routing\nNumberOfLabs = 1\n"
                                 "labname = RIP\nlabpath = /labs/rip.html\n"));
    write_file(edited.file("load_labs.txt"), "labname\t=\tRIP\r\nlabpath\t=\t/labs/rip.txt\r\n");
    ASSERT_TRUE(list.replace_lab({{0, "Routing"}, 0, "RIP"}, "RIP v2", "/labs/rip.html"));
    EXPECT_EQ(vexlab::labs::find_lab_network(edited.path().string(), "RIP v2"), "/labs/rip.txt");
    EXPECT_EQ(vexlab::labs::find_lab_network(edited.path().string(), "RIP"), "");

    // An index as a hand may leave it (a seed of the file fuzz test).
    vexlab::test::TempDir folder;
    std::filesystem::copy_file(std::string(VEXLAB_FIXTURES_DIR) + "/lab-index/hand-edited.txt",
                               folder.file("load_labs.txt"));
    const std::map<std::string, std::string> networks = {
        {"Command Modes", "/labs/networks/built-in.exp"},
        {"RIP", "\\labs\\networks\\rip.exp"},
        {"Passwords", ""},
        {"EIGRP", "/labs/networks/eigrp.exp"},
        {"Frame Relay", ""},
        {"Static NAT", ""},  // the key of its network line is written otherwise
        {"Standard Access Lists", "/labs/networks/access-lists.exp"},
        {"OSPF in One Area", ""}};
    for (const auto& [lab, network] : networks)
        EXPECT_EQ(vexlab::labs::find_lab_network(folder.path().string(), lab), network) << lab;
}

}  // namespace

namespace {

// The list that ships with the program: every lab has its own page, and
// every page and network source shipped belongs to a lab of the list, so
// what replays the listed labs reaches all of them.
TEST(ShippedExampleLabs, EveryLabHasItsPage) {
    namespace fs = std::filesystem;
    const std::string folder = vexlab::test::resources_dir() + "/example_labs";
    ExampleLabsFile shipped(folder);
    const auto tree = shipped.read_lab_tree();
    EXPECT_GE(tree.size(), 4u);
    std::set<std::string> labs;
    std::set<fs::path> pages{fs::path(folder + "/" + vexlab::labs::kCoverPage).lexically_normal()};
    for (const LabSection& section : tree) {
        EXPECT_FALSE(section.labs.empty()) << section.name;
        for (const std::string& lab : section.labs) {
            SCOPED_TRACE(lab);
            EXPECT_TRUE(labs.insert(lab).second) << "two labs of one name show one page";
            const std::string page = shipped.find_lab_page(lab);
            ASSERT_FALSE(page.empty());
            const fs::path file = fs::path(vexlab::labs::program_path(folder, page));
            EXPECT_TRUE(fs::is_regular_file(file));
            pages.insert(file.lexically_normal());
        }
    }
    EXPECT_GE(labs.size(), 12u);
    EXPECT_TRUE(fs::is_regular_file(folder + "/" + vexlab::labs::kCoverPage));
    for (const auto& entry : fs::directory_iterator(folder + "/labs"))
        EXPECT_TRUE(pages.count(entry.path().lexically_normal()))
            << entry.path() << " is the page of no lab of the list";

    // Every network of the index belongs to a lab of the list, and every
    // network source is a network of the index.
    std::ifstream index(folder + "/" + vexlab::labs::kLabNetworkIndexName);
    int networks = 0;
    std::set<std::string> indexed;
    for (std::string line; std::getline(index, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("labpath = ", 0) == 0)
            indexed.insert(fs::path(line.substr(10)).stem().string());
        if (line.rfind("labname = ", 0) != 0) continue;
        ++networks;
        EXPECT_TRUE(labs.count(line.substr(10))) << line;
    }
    EXPECT_GE(networks, 6);
    for (const auto& entry : fs::directory_iterator(folder + "/networks"))
        EXPECT_TRUE(indexed.count(entry.path().stem().string()))
            << entry.path() << " is the network of no lab";
}

}  // namespace
