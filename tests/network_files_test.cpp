// Network files: the line forms, the configuration file Save Config writes,
// its reading back by Load Config and of exported networks by Open Exported
// File, round trips, the refusal of malformed files with the network left
// as it was, the clearing of the working tables, router ids and safe saving.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "commands/config/interface_addressing.h"
#include "commands/config/routing.h"
#include "commands/show/show_context.h"
#include "commands/show/show_output.h"
#include "commands/show/startup_config.h"
#include "example_network.h"
#include "interpreter/interpreter.h"
#include "networkfiles/exported_network_writer.h"
#include "networkfiles/file_format.h"
#include "networkfiles/network_file.h"
#include "networkfiles/network_file_writer.h"
#include "networkfiles/network_loader.h"
#include "networkfiles/router_ids.h"
#include "platform/atomic_file.h"
#include "platform/db_session.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "state/device_settings.h"
#include "state/settings.h"
#include "state/static_routes.h"
#include "support/generated_network.h"
#include "support/leftovers.h"
#include "support/network_state.h"

namespace {

namespace nf = vexlab::networkfiles;
using vexlab::db::Value;
using vexlab::state::NetworkLoad;
using vexlab::test::database_state;
using vexlab::test::read_file;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (auto line : vexlab::platform::split_lines(text)) lines.emplace_back(line);
    return lines;
}

std::size_t line_index(const std::vector<std::string>& lines, const std::string& line,
                       std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return std::string::npos;
}

std::string rows(vexlab::db::DatabaseSession& session, const std::string& sql) {
    std::string out;
    auto set = session.open_recordset(sql);
    for (; !set.eof(); set.move_next()) {
        for (int i = 0; i < set.field_count(); ++i) out += (i ? "," : "") + set.text(i);
        out += ";";
    }
    return out;
}

std::string& replace(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << "no " << from;
    else
        text.replace(at, from.size(), to);
    return text;
}

void cut_from(std::string& text, const std::string& marker) {
    const auto at = text.find(marker);
    if (at == std::string::npos)
        ADD_FAILURE() << "no " << marker;
    else
        text.resize(at);
}

// The text with line `number` (counted from 1) replaced.
void replace_line(std::string& text, int number, const std::string& line) {
    auto lines = lines_of(text);
    lines.at(number - 1) = line;
    text.clear();
    for (const auto& l : lines) text += l + "\r\n";
}

int line_of(const std::string& text, const std::string& marker) {
    const auto at = text.find(marker);
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

// ------------------------------------------------------------------ line forms

TEST(NetworkFileLines, ValuesAreWrittenInTheFormOfTheirType) {
    const std::vector<std::pair<Value, std::string>> cases = {
        {Value("Serial0"), "Serial0"},
        {Value(0), " 0 "},
        {Value(12), " 12 "},
        {Value(-1), "-1 "},
        {Value(1.5), " 1.5 "},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(), ""},
        {Value(""), ""},
        {Value(" 7 "), " 7 "},
    };
    for (const auto& [value, line] : cases) EXPECT_EQ(nf::value_line(value), line) << line;
}

TEST(NetworkFileLines, ValueLinesReadBackByColumnType) {
    using vexlab::state::ColumnType;
    EXPECT_EQ(nf::column_value(" 10 ", ColumnType::Integer), Value(10));
    EXPECT_EQ(nf::column_value("-1 ", ColumnType::Integer), Value(-1));
    EXPECT_EQ(nf::column_value("", ColumnType::Integer), Value());
    EXPECT_EQ(nf::column_value("True", ColumnType::YesNo), Value(true));
    EXPECT_EQ(nf::column_value("False", ColumnType::YesNo), Value(false));
    EXPECT_EQ(nf::column_value(" 10 ", ColumnType::Text), Value(" 10 "));
    EXPECT_EQ(nf::column_value("", ColumnType::Text), Value(""));
    EXPECT_EQ(nf::column_value(" 2.5 ", ColumnType::Number), Value(2.5));
    EXPECT_FALSE(nf::column_value("ten", ColumnType::Integer));
    EXPECT_FALSE(nf::column_value("1x", ColumnType::Integer));
    EXPECT_FALSE(nf::column_value("maybe", ColumnType::YesNo));
}

// A further line of a value, or of the description, that could be read as
// a line of the file's own gets one backslash more; every other line is
// written as it is.
TEST(NetworkFileLines, LinesThatCouldBeReadAsStructureAreEscaped) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;  // line, as written
    const struct {
        const char* what;
        std::string (*escaped)(std::string_view);
        std::string_view (*unescaped)(std::string_view);
        Pairs lines;
    } kinds[] = {
        {"a further line of a value",
         nf::escaped_value_line,
         nf::unescaped_value_line,
         {
             {"enable_password:cisco", "\\enable_password:cisco"},
             {"no_such_key:x", "\\no_such_key:x"},
             {"netpath:/p.gif", "\\netpath:/p.gif"},
             {"<2501>", "\\<2501>"},
             {"\\hostname:x", "\\\\hostname:x"},
             {"\\\\<x", "\\\\\\<x"},
             {" description link: to R2", " description link: to R2"},
             {"a b:c", "a b:c"},
             {":first", ":first"},
             {"\\plain", "\\plain"},
             {"\\", "\\"},
             {"", ""},
             {"[R9]", "[R9]"},
         }},
        {"a line of the description",
         nf::escaped_description_line,
         nf::unescaped_description_line,
         {
             {"<vlan information>", "\\<vlan information>"},
             {"<subint information>", "\\<subint information>"},
             {"\\<vlan information>", "\\\\<vlan information>"},
             {"<description>", "<description>"},
             {"a:b", "a:b"},
             {"\\a", "\\a"},
         }},
    };
    for (const auto& kind : kinds)
        for (const auto& [line, written] : kind.lines) {
            EXPECT_EQ(kind.escaped(line), written) << kind.what << ": " << line;
            EXPECT_EQ(kind.unescaped(written), line) << kind.what << ": " << written;
        }
}

TEST(NetworkFileLines, ThePictureLiesBesideTheFileUnderJpg) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/p/user/lab.exp", "/p/user/lab.jpg"},
        {"/p/user/lab.old.exp", "/p/user/lab.old.jpg"},
        {"/p/user/lab", "/p/user/lab.jpg"},
        {"/p/user.d/lab", "/p/user.d/lab.jpg"},
        {"lab.exp", "lab.jpg"},
    };
    for (const auto& [file, picture] : cases) EXPECT_EQ(nf::picture_path_for(file), picture);
}

TEST(NetworkFileLines, ModelsGiveTheirDeviceKindExactly) {
    EXPECT_EQ(nf::kind_of_model("2501"), vexlab::state::DeviceKind::Router);
    EXPECT_EQ(nf::kind_of_model("2620"), vexlab::state::DeviceKind::Router);
    EXPECT_EQ(nf::kind_of_model("1912"), vexlab::state::DeviceKind::Switch);
    EXPECT_EQ(nf::kind_of_model("PC"), vexlab::state::DeviceKind::Pc);
    EXPECT_FALSE(nf::kind_of_model("pc"));
    EXPECT_FALSE(nf::kind_of_model("2500"));
}

// ------------------------------------------------------------------ router ids

TEST(RouterIds, TheChoiceComparesTheAddressesAsTextWithoutDots) {
    using Ips = std::vector<std::optional<std::string>>;
    const std::vector<std::pair<Ips, std::string>> cases = {
        {{}, "UA"},
        {{"UA"}, "UA"},
        {{"UA", "10.1.1.1"}, "10.1.1.1"},
        {{"10.1.1.1", "UA"}, "10.1.1.1"},
        {{"", "UA", "UA"}, ""},
        {{"172.16.0.1", "9.9.9.9"}, "9.9.9.9"},
        {{"10.0.0.1", "9.0.0.1"}, "9.0.0.1"},
        {{"192.168.1.1", "192.168.1.10"}, "192.168.1.10"},
        {{"1.11.1.1", "11.1.1.1"}, "1.11.1.1"},
        {{std::nullopt, "10.0.0.1"}, "10.0.0.1"},
    };
    for (const auto& [ips, id] : cases) EXPECT_EQ(nf::choose_router_id(ips), id);
}

// ------------------------------------------------------------------ a network in a test

class NetworkFiles : public ::testing::Test {
protected:
    vexlab::test::DefaultNetwork net;
    vexlab::state::AppState& app = net.app;

    std::string saved(const std::string& name) {
        const std::string path = net.folder.file(name);
        nf::save_config(app, path);
        return path;
    }

    std::string exported(const std::string& name, const std::string& source) {
        auto network = vexlab::examples::parse_example(source, name);
        return net.write_file(name, vexlab::examples::export_text(app.session, network));
    }

    std::string example_file(const std::string& stem) {
        return read_file(vexlab::test::resources_dir() + "/examples/" + stem + ".net");
    }

    void configure_default_network() { vexlab::test::configure_default_network(app); }
};

// ------------------------------------------------------------------ Save Config

TEST_F(NetworkFiles, SavingTheDefaultNetworkWritesItsWorkingColumnsAndEverySection) {
    const std::string text = read_file(saved("default.con"));
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const auto lines = lines_of(text);

    // One block per working column, in column order; never a pristine one.
    std::vector<std::string> blocks;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].size() > 2 && lines[i][0] == '[') blocks.push_back(lines[i]);
    EXPECT_EQ(blocks, (std::vector<std::string>{"[R1]", "[R2]", "[R3]", "[2950]", "[PC]"}));
    // The mark of the file's form first.
    EXPECT_EQ(lines[0], "vexlab configuration form 2");
    EXPECT_EQ(lines[1], "<2501>");
    EXPECT_EQ(lines[2], "[R1]");
    EXPECT_EQ(lines[3], "hostname:R1");

    // The sections in their fixed order, the last one the network statements
    // (after "nat pool", where files of earlier versions end).
    std::size_t at = 0;
    for (const std::string& header :
         {"netpath:" + app.program_file("tolvane-fig.gif"), std::string("<routing information>"),
          std::string("<ospf information>"), std::string("<eigrp information>"),
          std::string("<description>"), std::string("<vlan information>"),
          std::string("<mac information>"), std::string("<port security>"), std::string("framemap"),
          std::string("intdevice"), std::string("intdet"), std::string("virtual link"),
          std::string("nat device"), std::string("nat mapping"), std::string("Access list"),
          std::string("nat pool"), std::string("<network statements>")}) {
        const std::size_t found = line_index(lines, header, at);
        ASSERT_NE(found, std::string::npos) << header;
        at = found + 1;
    }
    EXPECT_EQ(lines.back(), "<end of network statements>");
    EXPECT_EQ(lines[lines.size() - 2], "<network statements>");

    // The first routing record: R1's Ethernet0, every column of route_ip.
    const std::size_t routing = line_index(lines, "<routing information>");
    EXPECT_EQ(lines[routing + 1], "<1>");
    EXPECT_EQ(lines[routing + 2], "<R1>");
    EXPECT_EQ(lines[routing + 3], " 1 ");  // index
    EXPECT_EQ(lines[routing + 4], " 1 ");  // ref
    EXPECT_EQ(lines[routing + 5], "Ethernet0");
    EXPECT_EQ(lines[routing + 6], "UA");
    const auto shape = nf::table_shape(app.session, "route_ip");
    EXPECT_EQ(lines[routing + 3 + shape.size()], "<1>");  // the next record

    // An empty dump gives its header alone; a filled one its rows and EOR.
    EXPECT_EQ(lines[line_index(lines, "<vlan information>") + 1], "<mac information>");
    const std::size_t intdevice = line_index(lines, "intdevice");
    EXPECT_EQ(lines[intdevice + 1], " 1 ");
    EXPECT_EQ(lines[intdevice + 2], "R1");
    EXPECT_EQ(lines[intdevice + 3], "EOR");
}

TEST_F(NetworkFiles, SavingLeavesTheNetworkAsItWas) {
    configure_default_network();
    const std::string before = database_state(app.session);
    saved("a.con");
    EXPECT_EQ(database_state(app.session), before);
}

TEST_F(NetworkFiles, ANullSettingEndsItsLineAtTheColonAndAFalseFlagIsWritten) {
    app.session.execute(
        "UPDATE routervariables_def SET R1 = NULL WHERE Config_Variable = 'banner_motd'");
    app.session.execute("UPDATE ospf_dev_def SET virtual_link = 0");
    const auto lines = lines_of(read_file(saved("n.con")));
    EXPECT_NE(line_index(lines, "banner_motd:"), std::string::npos);
    const std::size_t vlink = line_index(lines, "virtual link");
    EXPECT_EQ(lines[vlink + 1], " 1 ");
    EXPECT_EQ(lines[vlink + 2], "R1");
    EXPECT_EQ(lines[vlink + 4], "False");
}

// A text that would not be written again as it stands is refused at the
// line of its first differing character, that line shown; a line that
// differs in its end alone is found too, and text past the last line
// names no line's text.
TEST_F(NetworkFiles, AFileThatWouldNotReadBackNamesTheLineItFirstDiffersIn) {
    const std::string text = read_file(saved("back.con"));
    const nf::NetworkFile network = nf::parse_network_file(text, nf::NetworkFileKind::Configuration,
                                                           nf::working_shapes(app.session));
    EXPECT_NO_THROW(nf::check_reads_back(text, network));
    const std::size_t fourth = text.find("hostname:R1");
    ASSERT_EQ(line_of(text, "hostname:R1"), 4);
    struct Case {
        const char* what;
        std::string changed;
        int line;
        std::string shown;
    };
    std::string renamed = text;
    renamed[fourth + std::string("hostname:R").size()] = '9';
    std::string bare_end = text;
    bare_end.erase(fourth - 2, 1);  // the third line ends in LF alone
    const std::vector<Case> cases = {
        {"a character changed", renamed, 4, "hostname:R9"},
        {"a line end changed", bare_end, 3, "[R1]"},
        {"a line added", text + "more\r\n", static_cast<int>(lines_of(text).size()) + 1, "more"},
        {"the last line cut", text.substr(0, text.size() - 2 - lines_of(text).back().size()),
         static_cast<int>(lines_of(text).size()), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            nf::check_reads_back(c.changed, network);
            ADD_FAILURE() << "read back";
        } catch (const nf::NetworkFileError& error) {
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.reason(), "the line \"" + c.shown + "\" would be read back otherwise");
        }
    }
}

// The writers' own check reads a text in place: the settings read view the
// very text they are compared with, and only a value read otherwise than
// it stands (a distance or further routes kept in the router's form) may
// differ there.  A text edited in its settings is accepted when it reads
// back as it stands and refused at the first line that would not.
TEST_F(NetworkFiles, ATextCheckedInPlaceIsRefusedAtTheFirstSettingThatReadsBackOtherwise) {
    const std::string text = read_file(saved("inplace.con"));
    const auto shapes = nf::working_shapes(app.session);
    ASSERT_NO_THROW(nf::check_file_reads_back(text, nf::NetworkFileKind::Configuration, shapes));
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find("\r\n" + from + "\r\n");
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) changed.replace(at + 2, from.size(), to);
        return changed;
    };
    struct Case {
        std::string from;
        std::string to;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"hostname:R1", "hostname:R7", false},
        {"hostname:R1", "hostname:a longer name", false},
        {"ip_route_distance:nill", "ip_route_distance:010", true},
        {"ip_route_distance:nill", "ip_route_distance:1", true},
        {"ip_route_more:nill", "ip_route_more:NILL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string changed = edited(c.from, c.to);
        try {
            nf::check_file_reads_back(changed, nf::NetworkFileKind::Configuration, shapes);
            EXPECT_FALSE(c.refused) << "read back";
        } catch (const nf::NetworkFileError& error) {
            EXPECT_TRUE(c.refused) << error.what();
            EXPECT_EQ(error.line(), line_of(changed, "\r\n" + c.to + "\r\n") + 1);
            EXPECT_EQ(error.reason(), "the line \"" + c.to + "\" would be read back otherwise");
        }
    }
}

// ------------------------------------------------------------------ Load Config

TEST_F(NetworkFiles, SaveLoadSaveGivesTheSameFile) {
    const std::string first = saved("first.con");
    nf::load_network(app, first, NetworkLoad::ConfigurationFile);
    EXPECT_FALSE(app.table_set.is_default());
    EXPECT_EQ(read_file(saved("second.con")), read_file(first));
}

TEST_F(NetworkFiles, AConfiguredNetworkSurvivesSaveAndLoad) {
    configure_default_network();
    const std::string first = saved("first.con");
    nf::load_network(app, first, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(read_file(saved("second.con")), read_file(first));

    // The multi-line startup configuration comes back whole.
    EXPECT_EQ(vexlab::state::read_setting(app, "startup-config", "R1"),
              "!\r\nhostname R1\r\n!\r\ninterface Serial0\r\n description link: to R2\r\n"
              " ip address 10.0.0.1 255.0.0.0\r\n\r\n!\r\nend");
    EXPECT_EQ(vexlab::state::read_setting(app, "enable_password", "R1"), "cisco");
    EXPECT_EQ(app.network.lab_description, "Line one\r\nLine two\r\n\r\nLine four");
    // Values that read like headers or "EOR" are values.
    EXPECT_EQ(rows(app.session, "SELECT vlan_num, vlan_name FROM vlan_info"),
              "10,sales;20,virtual link;");
    EXPECT_EQ(
        rows(app.session, "SELECT description FROM int_det WHERE ref = 1 AND int_name = 'Serial0'"),
        "EOR is a word;");
    // Access lists keep their order of evaluation.
    EXPECT_EQ(rows(app.session, "SELECT accesslist_num, ip, deny FROM access_list"),
              "10,10.0.0.0,True;10,any,False;1,192.168.1.0,False;");
    EXPECT_EQ(rows(app.session,
                   "SELECT dev_no, device_id, virtual_link, transit_area "
                   "FROM ospf_dev WHERE dev_no = 1"),
              "1,10.0.0.1,True,5;");
    EXPECT_EQ(rows(app.session, "SELECT nat_status FROM nat_dev WHERE dev_no = 2"), "1;");
    EXPECT_EQ(rows(app.session, "SELECT pool_name, glob_port, dev_ref FROM nat_pool"),
              "pool1,o,2;");
    // The next hop of R2's Serial0 is R1's Serial0.
    EXPECT_EQ(rows(app.session,
                   "SELECT next_hopip, next_hopmask FROM route_ip "
                   "WHERE ref = 2 AND int_name = 'Serial0'"),
              "10.0.0.1,255.0.0.0;");
}

// A router keeps several static routes, by network, mask and next hop
// whatever order they were typed in: the first in the three keys that have
// always held its one route, every further one on a line of its own under
// ip_route_more.  Saved and loaded, they come back in their order.
TEST_F(NetworkFiles, SeveralStaticRoutesSurviveSaveAndLoad) {
    using vexlab::state::ConfiguredRoute;
    app.console.mode.mode_suffix = vexlab::state::CommandMode::Config;
    for (const char* line :
         {"ip route 172.16.3.0 255.255.255.0 10.1.1.2", "ip route 0.0.0.0 0.0.0.0 10.1.1.2",
          "ip route 10.2.2.0 255.255.255.0 10.1.1.3",
          "ip route 192.168.9.0 255.255.255.0 10.1.1.2"})
        vexlab::interpreter::interpret_command(app, line);
    const std::vector<ConfiguredRoute> routes = {
        {"0.0.0.0", "0.0.0.0", "10.1.1.2"},
        {"10.2.2.0", "255.255.255.0", "10.1.1.3"},
        {"172.16.3.0", "255.255.255.0", "10.1.1.2"},
        {"192.168.9.0", "255.255.255.0", "10.1.1.2"},
    };
    const auto routes_of = [&](const char* device) {
        return vexlab::state::read_static_routes(
            vexlab::state::DeviceSettings(app.session, app.table_set, device));
    };
    ASSERT_EQ(routes_of("R1"), routes);

    const std::string first = saved("routes.con");
    const auto lines = lines_of(read_file(first));
    const std::size_t at = line_index(lines, "ip_route_network:0.0.0.0");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at + 1, lines.begin() + at + 7),
              (std::vector<std::string>{
                  "ip_route_mask:0.0.0.0", "ip_route_nexthop:10.1.1.2", "ip_route_distance:nill",
                  "ip_route_more:10.2.2.0 255.255.255.0 10.1.1.3",
                  "172.16.3.0 255.255.255.0 10.1.1.2", "192.168.9.0 255.255.255.0 10.1.1.2"}));

    nf::load_network(app, first, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(routes_of("R1"), routes);
    EXPECT_TRUE(routes_of("R2").empty());
    EXPECT_EQ(read_file(saved("again.con")), read_file(first));
}

// A route's distance is saved beside its next hop: the first route's in
// the key ip_route_distance, a further route's as the fourth word of its
// line; routes of distance 1 are saved as they always were.
TEST_F(NetworkFiles, StaticRouteDistancesSurviveSaveAndLoad) {
    using vexlab::state::ConfiguredRoute;
    app.console.mode.mode_suffix = vexlab::state::CommandMode::Config;
    for (const char* line : {"ip route 192.168.0.0 255.255.0.0 10.1.1.2",
                             "ip route 172.16.3.0 255.255.255.0 10.1.1.2 200",
                             "ip route 172.16.3.0 255.255.255.0 10.1.1.3 250"})
        vexlab::interpreter::interpret_command(app, line);
    const std::vector<ConfiguredRoute> routes = {
        {"172.16.3.0", "255.255.255.0", "10.1.1.2", 200},
        {"172.16.3.0", "255.255.255.0", "10.1.1.3", 250},
        {"192.168.0.0", "255.255.0.0", "10.1.1.2", 1},
    };
    const auto routes_of = [&](const char* device) {
        return vexlab::state::read_static_routes(
            vexlab::state::DeviceSettings(app.session, app.table_set, device));
    };
    ASSERT_EQ(routes_of("R1"), routes);

    const std::string first = saved("distances.con");
    const auto lines = lines_of(read_file(first));
    const std::size_t at = line_index(lines, "ip_route_network:172.16.3.0");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at + 1, lines.begin() + at + 6),
              (std::vector<std::string>{"ip_route_mask:255.255.255.0", "ip_route_nexthop:10.1.1.2",
                                        "ip_route_distance:200",
                                        "ip_route_more:172.16.3.0 255.255.255.0 10.1.1.3 250",
                                        "192.168.0.0 255.255.0.0 10.1.1.2"}));

    nf::load_network(app, first, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(routes_of("R1"), routes);
    EXPECT_EQ(read_file(saved("again.con")), read_file(first));
}

// A file of an earlier version keeps one route a router in the three keys
// and has no ip_route_more line: it loads with that one route, and a route
// added afterwards takes its place among the routes by network.
TEST_F(NetworkFiles, AFileWithOneRouteARouterLoadsAsItWas) {
    const std::string earlier =
        read_file(std::string(VEXLAB_TRANSCRIPTS_DIR) + "/networks/two-lans-saved.con");
    ASSERT_EQ(earlier.find("ip_route_more"), std::string::npos);
    ASSERT_EQ(earlier.find("ip_route_distance"), std::string::npos);
    std::string text = earlier;
    const std::size_t block = text.find("[R2]\r\n");
    ASSERT_NE(block, std::string::npos);
    for (const auto& [key, value] :
         {std::pair<std::string, std::string>{"ip_route_network", "192.168.1.0"},
          {"ip_route_mask", "255.255.255.0"},
          {"ip_route_nexthop", "10.1.1.1"}}) {
        const std::size_t line = text.find("\r\n" + key + ":nill\r\n", block);
        ASSERT_NE(line, std::string::npos) << key;
        text.replace(line + 2, key.size() + 5, key + ":" + value);
    }
    nf::load_network(app, net.write_file("earlier.con", text), NetworkLoad::ConfigurationFile);
    const vexlab::state::DeviceSettings settings(app.session, app.table_set, "R2");
    EXPECT_EQ(vexlab::state::read_static_routes(settings),
              (std::vector<vexlab::state::ConfiguredRoute>{
                  {"192.168.1.0", "255.255.255.0", "10.1.1.1"}}));
    EXPECT_EQ(settings.read("ip_route_more"), "nill");

    app.console.device.current_device = "R2";
    app.console.mode.mode_suffix = vexlab::state::CommandMode::Config;
    vexlab::interpreter::interpret_command(app, "ip route 172.16.0.0 255.255.0.0 10.1.1.1");
    EXPECT_EQ(vexlab::state::read_static_routes(settings),
              (std::vector<vexlab::state::ConfiguredRoute>{
                  {"172.16.0.0", "255.255.0.0", "10.1.1.1"},
                  {"192.168.1.0", "255.255.255.0", "10.1.1.1"}}));
}

// R1 of the default network with addresses and network statements typed
// as a learner types them: RIP over both addressed interfaces and a network
// it has no interface in, OSPF over its LAN.
void type_network_statements(vexlab::state::AppState& app) {
    using namespace vexlab::commands;
    const DeviceScope r1{app.session, app.table_set, "R1"};
    ASSERT_FALSE(set_interface_address(r1, vexlab::state::DeviceKind::Router, "Ethernet0",
                                       "192.168.1.1", "255.255.255.0")
                     .refused);
    ASSERT_FALSE(set_interface_address(r1, vexlab::state::DeviceKind::Router, "Serial0", "10.1.1.1",
                                       "255.255.255.0")
                     .refused);
    // The network command reads the words as typed.
    const auto typed = [](const std::string& text) {
        vexlab::state::CommandLine line;
        line.text = text;
        line.typed_words = vexlab::text::split(text, " ");
        return line;
    };
    for (const char* text : {"network 10.1.1.0", "network 172.16.0.0", "network 192.168.1.0"})
        ASSERT_FALSE(config_network(r1, RoutingProtocol::Rip, typed(text)).refused);
    ASSERT_FALSE(
        config_network(r1, RoutingProtocol::Ospf, typed("network 192.168.1.0 0.0.0.255 area 1"))
            .refused);
}

const char* const kStatements =
    "SELECT dev_ref, protocol, network, wildcard, area FROM network_statement ORDER BY rowid";
const char* const kViews[] = {"route_ip", "ospf_ip", "eigrp_ip"};

TEST_F(NetworkFiles, NetworkStatementsSurviveSaveAndLoad) {
    type_network_statements(app);
    const std::string typed = rows(app.session, kStatements);
    EXPECT_EQ(typed,
              "1,r,10.1.1.0,,;1,r,172.16.0.0,,;1,r,192.168.1.0,,;1,o,192.168.1.0,0.0.0.255,1;");
    const std::string first = saved("statements.con");
    const auto lines = lines_of(read_file(first));
    const std::size_t section = line_index(lines, "<network statements>");
    ASSERT_NE(section, std::string::npos);
    EXPECT_EQ(lines[section + 1], " 1 ");
    EXPECT_EQ(lines[section + 2], "r");
    EXPECT_EQ(lines[section + 3], "10.1.1.0");

    nf::load_network(app, first, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(rows(app.session, kStatements), typed);
    EXPECT_EQ(rows(app.session,
                   "SELECT nw_protocol, nwnum FROM route_ip WHERE ref = 1 "
                   "ORDER BY rowid"),
              "r,192.168.1.0;r,10.0.0.0;d,UA;");
    EXPECT_EQ(read_file(saved("again.con")), read_file(first));
}

TEST_F(NetworkFiles, AFileOfAnEarlierVersionLoadsUnchangedWithItsStatementsWorkedOut) {
    type_network_statements(app);
    const std::string path = saved("this-version.con");
    std::string text = read_file(path);
    nf::load_network(app, path, NetworkLoad::ConfigurationFile);
    std::map<std::string, std::string> views;
    for (const char* view : kViews)
        views[view] = rows(app.session, std::string("SELECT * FROM ") + view + " ORDER BY rowid");

    // An earlier version's file has no mark of its form and ends with the
    // NAT pools.
    cut_from(text, "<network statements>\r\n");
    text.erase(0, text.find("\r\n") + 2);
    const std::string earlier = net.write_file("earlier.con", text);
    nf::load_network(app, earlier, NetworkLoad::ConfigurationFile);
    for (const char* view : kViews)
        EXPECT_EQ(rows(app.session, std::string("SELECT * FROM ") + view + " ORDER BY rowid"),
                  views[view])
            << view;
    // The statements the views imply, in the order of the interfaces: the
    // classful network RIP kept, OSPF's statement with the interface's area;
    // a statement that enrolled nothing left no trace to work from.
    EXPECT_EQ(rows(app.session, kStatements),
              "1,r,192.168.1.0,,;1,r,10.0.0.0,,;1,o,192.168.1.0,0.0.0.255,1;");
    // Saved again, the file is of this version, and reads back as it is.
    const auto lines = lines_of(read_file(saved("resaved.con")));
    EXPECT_EQ(lines.back(), "<end of network statements>");
    EXPECT_NE(line_index(lines, "<network statements>"), std::string::npos);

    // The load takes the views as written, not as the statements would
    // match them now: RIP's row of an interface without an address stays
    // enrolled.
    replace(text, "\r\n192.168.1.1\r\n", "\r\nUA\r\n");
    nf::load_network(app, net.write_file("unaddressed.con", text), NetworkLoad::ConfigurationFile);
    EXPECT_EQ(
        rows(app.session, "SELECT ip, nw_protocol FROM route_ip WHERE ref = 1 ORDER BY rowid"),
        "UA,r;10.1.1.1,r;UA,d;");
    EXPECT_EQ(rows(app.session, kStatements),
              "1,r,192.168.1.0,,;1,r,10.0.0.0,,;1,o,192.168.1.0,0.0.0.255,1;");
}

// The MAC and port-security records of an earlier version's file end one
// value short, without the switch: they load with no switch, and every
// switch lists them, as that version did.
TEST_F(NetworkFiles, EarlierMacRecordsWithoutTheirSwitchLoad) {
    app.session.execute(
        "INSERT INTO mac_addr (vla_num, mac_addr, type, ports, device) "
        "VALUES (1, '0001.0002.0003', 'static', 'FastEthernet0/1', '2950')");
    app.session.execute(
        "INSERT INTO port_security (port, mac_addr, device) "
        "VALUES ('FastEthernet0/2', '0004.0005.0006', '2950')");
    std::string text = read_file(saved("this-version.con"));
    replace(text, "FastEthernet0/1\r\n2950\r\nEOR", "FastEthernet0/1\r\nEOR");
    replace(text, "0004.0005.0006\r\n2950\r\nEOR", "0004.0005.0006\r\nEOR");
    // Of the current form, the records are refused one value short.
    try {
        nf::load_network(app, net.write_file("short.con", text), NetworkLoad::ConfigurationFile);
        ADD_FAILURE() << "loaded";
    } catch (const nf::LoadError& error) {
        EXPECT_NE(error.reason().find("expected \"EOR\""), std::string::npos) << error.message();
    }
    text.erase(0, text.find("\r\n") + 2);  // without the mark: an earlier version's file
    nf::load_network(app, net.write_file("earlier.con", text), NetworkLoad::ConfigurationFile);
    EXPECT_EQ(rows(app.session, "SELECT mac_addr, coalesce(device, '') FROM mac_addr"),
              "0001.0002.0003,;");
    EXPECT_EQ(rows(app.session, "SELECT mac_addr, coalesce(device, '') FROM port_security"),
              "0004.0005.0006,;");
}

// A file of the current form ends with the line that ends its network
// statements: cut at the end of any line from its table dumps on, where a
// file of an earlier version could end whole too (after the NAT pools,
// after a statement), it is refused naming the line where it ends, and the
// network shown stays as it was.
TEST_F(NetworkFiles, AFileOfTheCurrentFormCutInItsTableDumpsIsRefused) {
    configure_default_network();
    type_network_statements(app);
    const std::string whole = read_file(saved("whole.con"));
    const auto lines = lines_of(whole);
    const std::size_t dumps = line_index(lines, "<vlan information>");
    ASSERT_NE(dumps, std::string::npos);
    ASSERT_EQ(lines.back(), "<end of network statements>");
    nf::load_network(app, net.write_file("shown.con", whole), NetworkLoad::ConfigurationFile);
    const std::string tables = database_state(app.session);
    std::string kept;
    for (std::size_t i = 0; i < dumps; ++i) kept += lines[i] + "\r\n";
    // Kept: the lines up to and with line `last` (from 0).
    for (std::size_t last = dumps; last + 1 < lines.size(); ++last) {
        kept += lines[last] + "\r\n";
        SCOPED_TRACE("cut after line " + std::to_string(last + 1) + " " + lines[last]);
        const std::string path = net.write_file("cut.con", kept);
        try {
            nf::load_network(app, path, NetworkLoad::ConfigurationFile);
            ADD_FAILURE() << "loaded";
        } catch (const nf::LoadError& error) {
            // The last line, or the one a cut record lacks.
            EXPECT_GE(error.line(), static_cast<int>(last) + 1) << error.message();
            EXPECT_LE(error.line(), static_cast<int>(last) + 2) << error.message();
        }
        EXPECT_EQ(database_state(app.session), tables);
    }
    // Whole, and with empty lines after its end, it loads; a line of
    // anything else after the end is refused.
    EXPECT_NO_THROW(nf::load_network(app, net.write_file("whole.con", whole + "\r\n\r\n"),
                                     NetworkLoad::ConfigurationFile));
    try {
        nf::load_network(app, net.write_file("more.con", whole + "EOR\r\n"),
                         NetworkLoad::ConfigurationFile);
        ADD_FAILURE() << "loaded";
    } catch (const nf::LoadError& error) {
        EXPECT_EQ(error.line(), static_cast<int>(lines.size()) + 1) << error.message();
    }
}

// An exported file of the current form ends with the line that ends its
// subinterface records: cut at the end of any line after its description,
// it is refused.
TEST_F(NetworkFiles, AnExportedFileOfTheCurrentFormCutInItsSubinterfacesIsRefused) {
    const std::string whole = read_file(exported("hub.exp", example_file("frame-relay-hub")));
    const auto lines = lines_of(whole);
    const std::size_t records = line_index(lines, "<subint information>");
    ASSERT_NE(records, std::string::npos);
    ASSERT_GT(lines.size(), records + 4);  // the example has subinterfaces
    ASSERT_EQ(lines.back(), "<end of subint information>");
    std::string kept;
    for (std::size_t i = 0; i < records; ++i) kept += lines[i] + "\r\n";
    for (std::size_t last = records; last + 1 < lines.size(); ++last) {
        kept += lines[last] + "\r\n";
        SCOPED_TRACE("cut after line " + std::to_string(last + 1) + " " + lines[last]);
        try {
            nf::load_network(app, net.write_file("cut.exp", kept), NetworkLoad::ExportedFile);
            ADD_FAILURE() << "loaded";
        } catch (const nf::LoadError& error) {
            EXPECT_GE(error.line(), static_cast<int>(last) - 1) << error.message();
            EXPECT_LE(error.line(), static_cast<int>(last) + 1) << error.message();
        }
    }
    EXPECT_NO_THROW(
        nf::load_network(app, net.write_file("whole.exp", whole), NetworkLoad::ExportedFile));
}

// One file of each form an earlier version wrote, of one small network
// (tests/fixtures/earlier-forms): R1 and R2 on a serial link and R1's
// Ethernet0 on the switch SW1; R1 runs RIP, R2 OSPF; R1 holds a static
// route, and in the later forms a further one; SW1 holds a static and a
// secure MAC address.  Each loads as that version meant it, saves in the
// current form and loads from it the same again.
TEST_F(NetworkFiles, EveryEarlierFormOfAConfigurationFileLoadsAsItWasMeant) {
    const std::string as_typed = "1,r,10.0.0.0,,;1,r,192.168.1.0,,;2,o,10.1.1.0,0.0.0.255,0;";
    const std::string first_route = "172.16.0.0 255.255.0.0 10.1.1.2 1;";
    const struct {
        const char* file;
        std::string statements;  // as kStatements lists them
        std::string routes;      // R1's, each with its distance
        const char* switch_of_addresses;
    } forms[] = {
        // The statements worked out from the views: in the order of the
        // interfaces, RIP's as the classful networks the views name.
        {"configuration-no-statements.con",
         "1,r,192.168.1.0,,;1,r,10.0.0.0,,;2,o,10.1.1.0,0.0.0.255,0;", first_route, ""},
        {"configuration-statements-unended.con", as_typed,
         first_route + "172.17.0.0 255.255.0.0 10.1.1.2 1;", ""},
        {"configuration-statements-ended.con", as_typed,
         first_route + "172.17.0.0 255.255.0.0 10.1.1.2 5;", ""},
        {"configuration-switch-named.con", as_typed,
         first_route + "172.17.0.0 255.255.0.0 10.1.1.2 5;", "SW1"},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.file);
        const std::string path = std::string(VEXLAB_FIXTURES_DIR) + "/earlier-forms/" + form.file;
        ASSERT_NE(read_file(path).rfind("<2501>\r\n", 0), std::string::npos) << "no mark";
        nf::load_network(app, path, NetworkLoad::ConfigurationFile);
        EXPECT_EQ(rows(app.session, kStatements), form.statements);
        std::string routes;
        for (const auto& route : vexlab::state::read_static_routes(
                 vexlab::state::DeviceSettings(app.session, app.table_set, "R1")))
            routes += route.network + " " + route.mask + " " + route.next_hop + " " +
                      std::to_string(route.distance) + ";";
        EXPECT_EQ(routes, form.routes);
        const std::string device = form.switch_of_addresses;
        EXPECT_EQ(rows(app.session, "SELECT mac_addr, coalesce(device, '') FROM mac_addr"),
                  "0001.0002.0003," + device + ";");
        EXPECT_EQ(rows(app.session, "SELECT mac_addr, coalesce(device, '') FROM port_security"),
                  "0004.0005.0006," + device + ";");
        EXPECT_EQ(rows(app.session,
                       "SELECT int_name, nw_protocol, nwnum FROM route_ip WHERE ref = 1 "
                       "ORDER BY rowid"),
                  "Ethernet0,r,192.168.1.0;Serial0,r,10.0.0.0;Serial1,d,UA;");

        const std::string tables = database_state(app.session);
        const std::string resaved = saved("resaved.con");
        const auto lines = lines_of(read_file(resaved));
        EXPECT_EQ(lines.front(), "vexlab configuration form 2");
        EXPECT_EQ(lines.back(), "<end of network statements>");
        nf::load_network(app, resaved, NetworkLoad::ConfigurationFile);
        EXPECT_EQ(database_state(app.session), tables);
    }
}

// The statements worked out from an earlier version's views are kept as the
// router keeps the lines typed: an OSPF statement that one of another area
// worked out before it covers is left out, so the network saves, and loads
// from its save again.
TEST_F(NetworkFiles, StatementsWorkedOutFromTheViewsAreTheOnesTheRouterKeeps) {
    nf::load_network(
        app, std::string(VEXLAB_FIXTURES_DIR) + "/earlier-forms/configuration-no-statements.con",
        NetworkLoad::ConfigurationFile);
    app.session.execute(
        "UPDATE ospf_ip SET nwnum = '10.0.0.0 0.255.255.255' WHERE ref = 2 AND "
        "int_name = 'Serial0'");
    app.session.execute(
        "UPDATE ospf_ip SET ip = '10.1.2.2', mask = '255.255.255.0', nw_protocol = 'o', "
        "nwnum = '10.1.0.0 0.0.255.255', int_area_num = 9 WHERE ref = 2 AND int_name = 'Serial1'");
    app.session.execute("DELETE FROM network_statement");
    vexlab::commands::derive_network_statements(app.session, app.table_set);
    EXPECT_EQ(rows(app.session, kStatements),
              "1,r,192.168.1.0,,;1,r,10.0.0.0,,;2,o,10.0.0.0,0.255.255.255,0;");
    const std::string path = saved("derived.con");
    EXPECT_NO_THROW(nf::load_network(app, path, NetworkLoad::ConfigurationFile));
}

// A network whose file kept no stub settings (an earlier version kept them
// in the OSPF rows alone) gives each router the settings its rows imply, so
// that the router's interfaces keep their areas' types when they are
// enrolled anew, and a save keeps them.
TEST_F(NetworkFiles, StubAreasOfAnEarlierVersionsRowsAreKeptAsTheRoutersSettings) {
    nf::load_network(
        app, std::string(VEXLAB_FIXTURES_DIR) + "/earlier-forms/configuration-no-statements.con",
        NetworkLoad::ConfigurationFile);
    app.session.execute(
        "UPDATE ospf_ip SET nwnum = '10.1.1.0 0.0.0.255', int_area_num = 3, int_area_type = 'T' "
        "WHERE ref = 2 AND int_name = 'Serial0'");
    app.session.execute("DELETE FROM network_statement");
    vexlab::commands::derive_network_statements(app.session, app.table_set);
    vexlab::commands::derive_area_settings(app.session, app.table_set);
    const vexlab::state::DeviceSettings settings(app.session, app.table_set, "R2");
    EXPECT_EQ(settings.read("ospf_area_stub"), "3 stub no-summary");
    EXPECT_EQ(
        vexlab::state::DeviceSettings(app.session, app.table_set, "R1").read("ospf_area_stub"),
        "nill");
    vexlab::commands::enrol_networks({app.session, app.table_set, "R2"});
    const std::string type =
        "SELECT int_area_num, int_area_type FROM ospf_ip WHERE ref = 2 AND int_name = 'Serial0'";
    EXPECT_EQ(rows(app.session, type), "3,T;");
    nf::load_network(app, saved("stub.con"), NetworkLoad::ConfigurationFile);
    EXPECT_EQ(
        vexlab::state::DeviceSettings(app.session, app.table_set, "R2").read("ospf_area_stub"),
        "3 stub no-summary");
    EXPECT_EQ(rows(app.session, type), "3,T;");
}

// An exported file of every earlier version: the same without the mark and
// the end line, which loads as the current form of it does.
TEST_F(NetworkFiles, AnExportedFileOfAnEarlierVersionLoadsAsItsCurrentForm) {
    const std::string earlier =
        read_file(std::string(VEXLAB_FIXTURES_DIR) + "/earlier-forms/exported-unmarked.exp");
    nf::load_network(app, net.write_file("lab.exp", earlier), NetworkLoad::ExportedFile);
    const std::string tables = database_state(app.session);
    EXPECT_EQ(rows(app.session, "SELECT count(*) FROM frame_map"), "4;");
    nf::load_network(app,
                     net.write_file("lab.exp", "vexlab exported network form 2\r\n" + earlier +
                                                   "<end of subint information>\r\n"),
                     NetworkLoad::ExportedFile);
    EXPECT_EQ(database_state(app.session), tables);
}

std::string earlier_form(const std::string& name) {
    return std::string(VEXLAB_FIXTURES_DIR) + "/earlier-forms/" + name;
}

// What is loaded saved, the save loaded and saved again: the same bytes.
void expect_saves_alike(vexlab::state::AppState& app, vexlab::test::TempDir& folder) {
    const std::string first = folder.file("first.con"), second = folder.file("second.con");
    nf::save_config(app, first);
    nf::load_network(app, first, NetworkLoad::ConfigurationFile);
    nf::save_config(app, second);
    EXPECT_EQ(read_file(second), read_file(first));
}

// A file whose MAC and port-security records name their switch is one of
// the version that first wrote them so, which always ended the network
// statements with their end line: without it the file was cut, and it is
// refused, naming the line, as a file that bears the mark of its form is.
TEST_F(NetworkFiles, ACutFileWhoseAddressesNameTheirSwitchIsRefusedAsAMarkedOneIs) {
    const std::string cut = read_file(earlier_form("configuration-switch-named-cut.con"));
    const int last = static_cast<int>(lines_of(cut).size());
    const std::string tables = database_state(app.session);
    const auto refusal = [&](const std::string& text) -> std::pair<int, std::string> {
        try {
            nf::load_network(app, net.write_file("cut.con", text), NetworkLoad::ConfigurationFile);
        } catch (const nf::LoadError& error) {
            return {error.line(), error.reason()};
        }
        ADD_FAILURE() << "loaded";
        return {};
    };
    const auto unmarked = refusal(cut);
    EXPECT_EQ(unmarked.first, last);
    EXPECT_EQ(unmarked.second, "the file ends before the line \"<end of network statements>\"");
    const auto marked = refusal("vexlab configuration form 2\r\n" + cut);
    EXPECT_EQ(marked, std::make_pair(last + 1, unmarked.second));
    EXPECT_EQ(database_state(app.session), tables);

    // Every cut after a record of the last two sections, where a file
    // that names no switch may end, is refused so.
    const auto whole = lines_of(read_file(earlier_form("configuration-switch-named.con")));
    std::string kept;
    for (std::size_t line = 0; line + 1 < whole.size(); ++line) {
        kept += whole[line] + "\r\n";
        if (line < line_index(whole, "nat pool")) continue;
        if (whole[line] != "EOR" && whole[line] != "nat pool" &&
            whole[line] != "<network statements>")
            continue;
        SCOPED_TRACE("cut after line " + std::to_string(line + 1));
        EXPECT_EQ(refusal(kept).first, static_cast<int>(line) + 1);
    }
    // The file of the earlier form, whose records name no switch, still
    // ends where it may.
    EXPECT_NO_THROW(nf::load_network(app, earlier_form("configuration-statements-unended.con"),
                                     NetworkLoad::ConfigurationFile));
}

// The MAC and port-security records of a file that names no switch are one
// list that every switch lists, which its version wrote once for each
// switch: SW1 and SW2 each list each entry once, and the list saves once.
TEST_F(NetworkFiles, TheSharedAddressesOfAnEarlierFileAreKeptOnceOnEverySwitch) {
    const std::string path = earlier_form("configuration-shared-addresses.con");
    const auto written = lines_of(read_file(path));
    ASSERT_EQ(std::count(written.begin(), written.end(), "0000.3333.4444"), 2);
    nf::load_network(app, path, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(rows(app.session,
                   "SELECT vla_num, mac_addr, ports, coalesce(device, '') FROM "
                   "mac_addr ORDER BY rowid"),
              "1,0001.0002.0003,FastEthernet0/2,;1,0000.3333.4444,FastEthernet0/3,;");
    EXPECT_EQ(rows(app.session,
                   "SELECT port, mac_addr, coalesce(device, '') FROM port_security ORDER BY rowid"),
              "FastEthernet0/3,0004.0005.0006,;");
    const auto tables = vexlab::state::NetworkTableSet::working_set();
    for (const char* device : {"SW1", "SW2"}) {
        SCOPED_TRACE(device);
        vexlab::commands::show::ShowContext context(app.session, tables);
        context.device = context.host_name = device;
        const std::string listed =
            vexlab::commands::show::build_show_output("show Switch mac-address-table", context)
                .text;
        for (const std::string address : {"0001.0002.0003", "0000.3333.4444", "0004.0005.0006"}) {
            const auto first = listed.find(address);
            EXPECT_NE(first, std::string::npos) << address;
            EXPECT_EQ(listed.find(address, first + 1), std::string::npos) << address;
        }
    }
    expect_saves_alike(app, net.folder);

    // A save of the doubled list by an earlier load keeps it once too.
    std::string doubled = read_file(saved("once.con"));
    const std::string entry = " 1 \r\n0000.3333.4444\r\nstatic\r\nFastEthernet0/3\r\n\r\nEOR\r\n";
    ASSERT_NE(doubled.find(entry), std::string::npos);
    doubled.insert(doubled.find(entry), entry);
    nf::load_network(app, net.write_file("doubled.con", doubled), NetworkLoad::ConfigurationFile);
    EXPECT_EQ(rows(app.session, "SELECT count(*) FROM mac_addr"), "2;");
}

// A byte-order mark an editor put at the start of a network file is no
// part of its first line: the file loads as it does without the mark, and
// saves without it.
TEST_F(NetworkFiles, AByteOrderMarkAtTheStartOfANetworkFileIsTaken) {
    const struct {
        const char* file;
        NetworkLoad how;
    } forms[] = {{"configuration-byte-order-mark.con", NetworkLoad::ConfigurationFile},
                 {"exported-byte-order-mark.exp", NetworkLoad::ExportedFile}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.file);
        const std::string text = read_file(earlier_form(form.file));
        ASSERT_TRUE(text.starts_with("\xEF\xBB\xBFvexlab "));
        const std::string name = form.how == NetworkLoad::ExportedFile ? "lab.exp" : "lab.con";
        nf::load_network(app, net.write_file(name, text.substr(3)), form.how);
        const std::string without = database_state(app.session);
        nf::load_network(app, net.write_file(name, text), form.how);
        EXPECT_EQ(database_state(app.session), without);
        expect_saves_alike(app, net.folder);
        EXPECT_TRUE(read_file(net.folder.file("first.con")).starts_with("vexlab configuration"));
    }
    // A mark anywhere else is part of its line, and the message that quotes
    // the line shows it.
    const std::string twice = "\xEF\xBB\xBF" + read_file(earlier_form(forms[0].file));
    try {
        nf::load_network(app, net.write_file("twice.con", twice), NetworkLoad::ConfigurationFile);
        ADD_FAILURE() << "loaded";
    } catch (const nf::LoadError& error) {
        EXPECT_EQ(error.line(), 1);
        EXPECT_EQ(error.reason(),
                  "a line before the first device: "
                  "\"\\xEF\\xBB\\xBFvexlab configuration form 2\"");
    }
}

// Each network statement is taken as the console takes a typed "network"
// line, or refused with the line of the value that no typed line could
// give.
TEST_F(NetworkFiles, ANetworkStatementNoTypedLineCouldMakeIsRefusedWithItsLine) {
    type_network_statements(app);
    const std::string whole = read_file(saved("whole.con"));
    const int header = line_of(whole, "<network statements>\r\n");
    // The first statement (RIP 10.1.1.0) and the last (OSPF) as written:
    // dev_ref, protocol, network, wildcard, area, then EOR.
    const int rip = header + 1, ospf = header + 3 * 6 + 1;
    ASSERT_EQ(lines_of(whole).at(ospf), "o");  // the line after ospf, counted from 0
    struct Case {
        std::string what;
        int record;  // the first line of the record changed
        std::vector<std::string> values;
        int column;  // the value refused
    } cases[] = {
        {"a process of no letter", rip, {" 1 ", "x", "10.1.1.0", "", ""}, 1},
        {"a process in capitals", rip, {" 1 ", "R", "10.1.1.0", "", ""}, 1},
        {"RIP on a network above 255", rip, {" 1 ", "r", "300.0.0.0", "", ""}, 2},
        {"RIP on three parts", rip, {" 1 ", "r", "10.1.1", "", ""}, 2},
        {"RIP on no network", rip, {" 1 ", "r", "", "", ""}, 2},
        {"RIP with a wildcard", rip, {" 1 ", "r", "10.1.1.0", "0.0.0.255", ""}, 3},
        {"EIGRP with an area", rip, {" 1 ", "e", "10.1.1.0", "", "0"}, 4},
        {"OSPF on a wildcard of letters", ospf, {" 1 ", "o", "10.0.0.0", "abc", "x"}, 3},
        {"OSPF without a wildcard", ospf, {" 1 ", "o", "10.0.0.0", "", "0"}, 3},
        {"OSPF in area -1", ospf, {" 1 ", "o", "192.168.1.0", "0.0.0.255", "-1"}, 4},
        {"OSPF in an area of letters", ospf, {" 1 ", "o", "192.168.1.0", "0.0.0.255", "x"}, 4},
        {"OSPF in area 65536", ospf, {" 1 ", "o", "192.168.1.0", "0.0.0.255", "65536"}, 4},
        {"OSPF in area 1.5", ospf, {" 1 ", "o", "192.168.1.0", "0.0.0.255", "1.5"}, 4},
        {"OSPF without an area", ospf, {" 1 ", "o", "192.168.1.0", "0.0.0.255", ""}, 4},
    };
    const std::string tables = database_state(app.session);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = whole;
        for (std::size_t v = 0; v < c.values.size(); ++v)
            replace_line(text, c.record + static_cast<int>(v), c.values[v]);
        try {
            nf::load_network(app, net.write_file("bad.con", text), NetworkLoad::ConfigurationFile);
            ADD_FAILURE() << "loaded";
        } catch (const nf::LoadError& error) {
            EXPECT_EQ(error.line(), c.record + c.column) << error.message();
        }
        EXPECT_EQ(database_state(app.session), tables);
    }
    // What a typed line may hold, as the console takes it.
    std::string text = whole;
    for (const auto& [line, value] : std::vector<std::pair<int, std::string>>{
             {rip + 2, "10.1.1.0"}, {ospf + 3, "0.0.0.255"}, {ospf + 4, "65535"}})
        replace_line(text, line, value);
    EXPECT_NO_THROW(
        nf::load_network(app, net.write_file("good.con", text), NetworkLoad::ConfigurationFile));
}

// The small network of the earlier forms' fixtures, in the current form.
std::string small_network_file() {
    return "vexlab configuration form 2\r\n" +
           read_file(std::string(VEXLAB_FIXTURES_DIR) +
                     "/earlier-forms/configuration-switch-named.con");
}

// A switch holds each of its addresses once: a record of a switch read
// again, and a switch's record of an entry that the shared list (records
// that name no switch) gives every switch already, are entries it holds.
// SW1 lists each once, and the file saves each once.
TEST_F(NetworkFiles, ASwitchsAddressReadAgainIsKeptOnce) {
    const std::string mac = " 1 \r\n0001.0002.0003\r\nstatic\r\nFastEthernet0/2\r\n";
    const std::string secure = "FastEthernet0/3\r\n0004.0005.0006\r\n";
    const std::string own_mac = mac + "SW1\r\nEOR\r\n", own_secure = secure + "SW1\r\nEOR\r\n";
    const std::string shared_mac = mac + "\r\nEOR\r\n", shared_secure = secure + "\r\nEOR\r\n";
    // The file with each of its two records preceded by `mac_before` and
    // `secure_before`.
    const auto with = [](std::string text, const std::string& mac_before,
                         const std::string& secure_before) {
        for (const auto& [header, before] :
             {std::pair{std::string("<mac information>\r\n"), mac_before},
              std::pair{std::string("<port security>\r\n"), secure_before}}) {
            const auto at = text.find(header);
            EXPECT_NE(at, std::string::npos) << header;
            text.insert(at + header.size(), before);
        }
        return text;
    };
    const std::string marked = small_network_file();
    const std::string unmarked = read_file(earlier_form("configuration-switch-named.con"));
    ASSERT_NE(marked.find("<mac information>\r\n" + own_mac + "<port security>\r\n" + own_secure),
              std::string::npos);
    const struct {
        const char* name;
        std::string text;
        const char* device;  // the switch the entries are kept for, "" for every one
    } cases[] = {
        {"SW1's records twice", with(marked, own_mac, own_secure), "SW1"},
        {"SW1's records twice in the earlier form", with(unmarked, own_mac, own_secure), "SW1"},
        {"SW1's records after the same ones shared", with(marked, shared_mac, shared_secure), ""},
        {"SW1's records before the same ones shared",
         with(marked, own_mac + shared_mac, own_secure + shared_secure), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nf::load_network(app, net.write_file("twice.con", c.text), NetworkLoad::ConfigurationFile);
        EXPECT_EQ(rows(app.session,
                       "SELECT vla_num, mac_addr, ports, coalesce(device, '') FROM mac_addr"),
                  std::string("1,0001.0002.0003,FastEthernet0/2,") + c.device + ";");
        EXPECT_EQ(
            rows(app.session, "SELECT port, mac_addr, coalesce(device, '') FROM port_security"),
            std::string("FastEthernet0/3,0004.0005.0006,") + c.device + ";");
        vexlab::commands::show::ShowContext context(app.session, app.table_set);
        context.device = context.host_name = "SW1";
        const std::string listed =
            vexlab::commands::show::build_show_output("show Switch mac-address-table", context)
                .text;
        for (const std::string address : {"0001.0002.0003", "0004.0005.0006"}) {
            const auto first = listed.find(address);
            EXPECT_NE(first, std::string::npos) << address;
            EXPECT_EQ(listed.find(address, first + 1), std::string::npos) << address;
        }
        const auto lines = lines_of(read_file(saved("once.con")));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "0001.0002.0003"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "0004.0005.0006"), 1);
    }
    // A record of a switch the file does not hold is refused still, though
    // the shared list gives its entry.
    EXPECT_THROW(
        nf::load_network(
            app,
            net.write_file("unknown.con", with(marked, shared_mac + mac + "SW9\r\nEOR\r\n", "")),
            NetworkLoad::ConfigurationFile),
        nf::LoadError);
}

// The text with its network statements replaced by `statements`, each the
// values of one record (router number, process, network, wildcard, area).
std::string with_statements(std::string text,
                            const std::vector<std::vector<std::string>>& statements) {
    text.resize(text.find("<network statements>\r\n"));
    text += "<network statements>\r\n";
    for (const auto& statement : statements) {
        for (const auto& value : statement) text += value + "\r\n";
        text += "EOR\r\n";
    }
    return text + "<end of network statements>\r\n";
}

// A statement is taken as the router keeps the line typed, in the file's
// order: an OSPF statement that one of another area before it covers is
// one the router ignores, a statement twice one it keeps once, and one of a
// process that enrols none of the router's interfaces while the statement
// covers one of them is one the file shows the router not running (typed,
// it would have enrolled that interface).  R1 runs RIP, R2 OSPF on Serial0
// (10.1.1.2/24).
TEST_F(NetworkFiles, ANetworkStatementIsTakenAsTheRouterKeepsTheLineTyped) {
    const std::string text = small_network_file();
    const int first = line_of(text, "<network statements>\r\n") + 1;
    const std::vector<std::string> r1_rip = {" 1 ", "r", "10.0.0.0", "", ""};
    const std::vector<std::string> r2_ospf = {" 2 ", "o", "10.1.1.0", "0.0.0.255", "0"};
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> statements;
        int line;  // refused at: the record (from 0) and its value; -1: loads
        int value;
        std::string reason;
    } cases[] = {
        {"a subset of a statement of another area",
         {r1_rip,
          {" 2 ", "o", "10.0.0.0", "0.255.255.255", "0"},
          {" 2 ", "o", "10.1.0.0", "0.0.255.255", "9"}},
         2,
         2,
         "the network statement \"network 10.1.0.0 0.0.255.255 area 9\" of \"R2\" is one the "
         "router does not keep: % OSPF: \"network 10.1.0.0 0.0.255.255 area 9\" is ignored. It is "
         "a subset of a previous entry."},
        {"a wider statement of another area after it",
         {r1_rip,
          {" 2 ", "o", "10.1.0.0", "0.0.255.255", "9"},
          {" 2 ", "o", "10.0.0.0", "0.255.255.255", "0"}},
         -1,
         0,
         ""},
        {"a subset in the same area",
         {r1_rip, r2_ospf, {" 2 ", "o", "10.1.1.0", "0.0.0.127", "0"}},
         -1,
         0,
         ""},
        {"a process the router runs on none of the interfaces it covers",
         {r1_rip, r2_ospf, {" 2 ", "e", "10.0.0.0", "", ""}},
         2,
         2,
         "the network statement \"network 10.0.0.0\" of \"R2\" covers its interface "
         "\"Serial0\" (10.1.1.2), which the file enrols in no such process"},
        {"OSPF on a router that runs only RIP",
         {r1_rip, {" 1 ", "o", "192.168.1.0", "0.0.0.255", "0"}},
         1,
         2,
         "covers its interface \"Ethernet0\" (192.168.1.1)"},
        {"a process on no network of the router",
         {r1_rip, r2_ospf, {" 2 ", "e", "172.31.0.0", "", ""}},
         -1,
         0,
         ""},
        {"a statement twice",
         {r1_rip, r2_ospf, r1_rip},
         2,
         0,
         "the network statement \"network 10.0.0.0\" of \"R1\" is given twice (line " +
             std::to_string(first) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path =
            net.write_file("statements.con", with_statements(text, c.statements));
        if (c.line < 0) {
            EXPECT_NO_THROW(nf::load_network(app, path, NetworkLoad::ConfigurationFile));
            continue;
        }
        nf::load_network(app, net.write_file("shown.con", text), NetworkLoad::ConfigurationFile);
        const std::string tables = database_state(app.session);
        try {
            nf::load_network(app, path, NetworkLoad::ConfigurationFile);
            ADD_FAILURE() << "loaded";
        } catch (const nf::LoadError& error) {
            EXPECT_EQ(error.line(), first + 6 * c.line + c.value) << error.message();
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.message();
        }
        EXPECT_EQ(database_state(app.session), tables);
    }
}

// A MAC or port-security record names a switch of the file exactly as its
// block names it, or none (a record of an earlier version's file); any
// other name is refused with its line: the record would be listed by no
// switch and carried from save to save unseen.
TEST_F(NetworkFiles, MacAndPortSecurityRecordsNameASwitchOfTheFileExactly) {
    const char* source =
        "device R1 2501 60 60\n"
        "device SW2 2950 60 240\n"
        "device PC1 PC 260 240\n"
        "link R1 Ethernet0 SW2 FastEthernet0/1\n"
        "link PC1 Ethernet0 SW2 FastEthernet0/2\n";
    nf::load_network(app, exported("lan.exp", source), NetworkLoad::ExportedFile);
    app.session.execute(
        "INSERT INTO mac_addr (vla_num, mac_addr, type, ports, device) "
        "VALUES (1, '0001.0002.0003', 'static', 'FastEthernet0/3', 'SW2')");
    app.session.execute(
        "INSERT INTO port_security (port, mac_addr, device) "
        "VALUES ('FastEthernet0/4', '0004.0005.0006', 'SW2')");
    const std::string whole = read_file(saved("lan.con"));
    nf::load_network(app, net.write_file("shown.con", whole), NetworkLoad::ConfigurationFile);
    const std::string tables = database_state(app.session);
    for (const char* record : {"FastEthernet0/3\r\nSW2\r\nEOR", "0004.0005.0006\r\nSW2\r\nEOR"})
        for (const char* name : {"R1", "PC1", "SW9", "SW2 ", " SW2", "sw2"}) {
            SCOPED_TRACE(std::string(record).substr(0, 14) + " " + name);
            std::string text = whole;
            const std::string named = std::string(record);
            const int line = line_of(text, named) + 1;
            replace(text, named, named.substr(0, named.find("SW2")) + name + "\r\nEOR");
            try {
                nf::load_network(app, net.write_file("bad.con", text),
                                 NetworkLoad::ConfigurationFile);
                ADD_FAILURE() << "loaded";
            } catch (const nf::LoadError& error) {
                EXPECT_EQ(error.line(), line) << error.message();
                EXPECT_NE(error.reason().find("names the device \"" + std::string(name) +
                                              "\", which is no switch of the file"),
                          std::string::npos)
                    << error.message();
            }
            EXPECT_EQ(database_state(app.session), tables);
        }
    // No switch at all: the record of an earlier version, saved again.
    std::string none = whole;
    replace(none, "FastEthernet0/3\r\nSW2\r\nEOR", "FastEthernet0/3\r\n\r\nEOR");
    EXPECT_NO_THROW(
        nf::load_network(app, net.write_file("none.con", none), NetworkLoad::ConfigurationFile));
}

// A router keeps a typed distance as its number and its further routes one
// a line in one form: a file's values are kept so too, and written back so.
TEST_F(NetworkFiles, RouteValuesAreKeptInTheFormTheRouterKeepsThem) {
    std::string text = small_network_file();
    replace(text, "ip_route_nexthop:10.1.1.2\r\n",
            "ip_route_nexthop:10.1.1.2\r\nip_route_distance:010\r\n");
    replace(text, "ip_route_more:172.17.0.0 255.255.0.0 10.1.1.2 5\r\n",
            "ip_route_more:172.17.0.0 255.255.0.0 10.1.1.2 05\r\n172.18.0.0 255.255.0.0 "
            "10.1.1.2 \r\n172.19.0.0  255.255.0.0 10.1.1.2 1\r\n");
    replace(text, "[R2]\r\nhostname:R2\r\n", "[R2]\r\nhostname:R2\r\nip_route_distance:\r\n");
    nf::load_network(app, net.write_file("typed.con", text), NetworkLoad::ConfigurationFile);
    const auto lines = lines_of(read_file(saved("kept.con")));
    // The line of the key in the block of the device.
    const auto key_line = [&](const std::string& device, const std::string& key) {
        for (std::size_t i = line_index(lines, "[" + device + "]"); i < lines.size(); ++i)
            if (lines[i].rfind(key + ":", 0) == 0) return i;
        return lines.size() - 1;
    };
    EXPECT_EQ(lines[key_line("R1", "ip_route_distance")], "ip_route_distance:10");
    const std::size_t more = key_line("R1", "ip_route_more");
    EXPECT_EQ(lines[more], "ip_route_more:172.17.0.0 255.255.0.0 10.1.1.2 5");
    EXPECT_EQ(lines[more + 1], "172.18.0.0 255.255.0.0 10.1.1.2");
    EXPECT_EQ(lines[more + 2], "172.19.0.0 255.255.0.0 10.1.1.2");
    EXPECT_EQ(lines[key_line("R2", "ip_route_distance")], "ip_route_distance:nill");
    std::string routes;
    for (const auto& route : vexlab::state::read_static_routes(
             vexlab::state::DeviceSettings(app.session, app.table_set, "R1")))
        routes += route.network + " " + std::to_string(route.distance) + ";";
    EXPECT_EQ(routes, "172.16.0.0 10;172.17.0.0 5;172.18.0.0 1;172.19.0.0 1;");
}

TEST_F(NetworkFiles, LoadConfigAttachesTheConsoleToTheFirstDevice) {
    const std::string path = saved("net.con");
    app.console.device.current_device = "PC";
    app.console.device.home_device = app.console.device.home_host_name = "elsewhere";
    app.console.output.response_text = "something";
    app.console.output.paging_active = true;
    int last_step = 0;
    nf::load_network(app, path, NetworkLoad::ConfigurationFile,
                     [&](int step) { EXPECT_EQ(step, ++last_step); });
    EXPECT_EQ(last_step, nf::load_steps(NetworkLoad::ConfigurationFile));
    EXPECT_EQ(app.console.device.current_device, "R1");
    EXPECT_EQ(app.console.device.host_name, "R1");
    // The telnet escape comes back to the start device, not to a device of
    // the network shown before.
    EXPECT_EQ(app.console.device.home_device, "R1");
    EXPECT_EQ(app.console.device.home_host_name, "R1");
    EXPECT_EQ(app.console.device.device_kind, vexlab::state::DeviceKind::Router);
    EXPECT_EQ(app.console.device.device_model, "2501");
    EXPECT_EQ(app.console.mode.prompt_text, "R1>");
    EXPECT_EQ(app.console.output.response_text, "nill");
    EXPECT_FALSE(app.console.output.paging_active);
    EXPECT_EQ(app.network.loaded_file_path, path);
    EXPECT_EQ(app.network.loaded_by, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(app.network.network_picture_path, app.program_file("tolvane-fig.gif"));

    // The settings table: the template's keys, one column per device.
    EXPECT_EQ(app.session.column_names("routervariables"),
              (std::vector<std::string>{"Config_Variable", "R1", "R2", "R3", "2950", "PC"}));
    EXPECT_EQ(rows(app.session, "SELECT count(*) FROM routervariables"),
              rows(app.session, "SELECT count(*) FROM config_template"));
    // Only routers keep interface devices; switches and PCs lose theirs.
    EXPECT_EQ(rows(app.session, "SELECT \"index\", dev_name FROM int_device"), "1,R1;2,R2;3,R3;");
    EXPECT_EQ(rows(app.session, "SELECT DISTINCT ref FROM frame_ip ORDER BY ref"), "1;2;3;");
    EXPECT_EQ(rows(app.session, "SELECT \"index\", Dev_cat, Device_Name FROM device"),
              "1,2501,R1;1,2501,R2;1,2501,R3;2,2950,2950;3,PC,PC;");
}

// An exported network leaves the next hops to the load; a configuration
// file restores them as they were saved, so a load gives back what was saved.
TEST_F(NetworkFiles, NextHopsAreFilledForExportsAndKeptForConfigurations) {
    const std::string exp = exported("hops.exp", example_file("two-lans"));
    nf::load_network(app, exp, NetworkLoad::ExportedFile);
    const std::string query =
        "SELECT next_hopip FROM route_ip WHERE ref = 1 AND int_name = 'Serial0'";
    EXPECT_EQ(rows(app.session, query), "10.1.1.2;");

    app.session.execute(
        "UPDATE route_ip SET next_hopip = '9.9.9.9' "
        "WHERE ref = 1 AND int_name = 'Serial0'");
    nf::load_network(app, saved("hops.con"), NetworkLoad::ConfigurationFile);
    EXPECT_EQ(rows(app.session, query), "9.9.9.9;");
}

TEST_F(NetworkFiles, AnEmptyDescriptionSectionGivesAnEmptyDescription) {
    std::string text = read_file(exported("d.exp", example_file("three-routers")));
    const auto from = text.find("<description>\r\n") + 15;
    text.erase(from, text.find("<subint information>") - from);
    nf::load_network(app, net.write_file("d2.exp", text), NetworkLoad::ExportedFile);
    EXPECT_EQ(app.network.lab_description, "");
}

// Keys come in the settings table's order and ignore letter case.  Inside
// a value that may hold line breaks, a line that names no key, or a key at
// or before the one read last, is a further line of that value.
TEST_F(NetworkFiles, KeyLinesFollowTheTableOrderAndValuesOfLinesTakeTheOthers) {
    const std::string good = read_file(saved("k.con"));
    auto text = good;
    replace(text, "hostname:R1", "HostName:Lab");
    replace(text, "startup-config:nill\r\n",
            "startup-config:nill\r\nno_such_key:x\r\nhostname:Other\r\nstartup-config:y\r\n");
    nf::load_network(app, net.write_file("k2.con", text), NetworkLoad::ConfigurationFile);
    EXPECT_EQ(vexlab::state::read_setting(app, "hostname", "R1"), "Lab");
    EXPECT_EQ(app.console.mode.prompt_text, "Lab>");
    EXPECT_EQ(vexlab::state::read_setting(app, "startup-config", "R1"),
              "nill\r\nno_such_key:x\r\nhostname:Other\r\nstartup-config:y");
    EXPECT_EQ(vexlab::state::read_setting(app, "accesslist_num", "R1"), "nill");
    EXPECT_EQ(rows(app.session,
                   "SELECT count(*) FROM routervariables WHERE Config_Variable = 'no_such_key'"),
              "0;");
}

// A key line a block leaves out (a file of an earlier version, or edited by
// hand) gives the key its default value, not an empty cell: the network
// saved and loaded again is the network loaded.
TEST_F(NetworkFiles, AKeyABlockLeavesOutTakesItsDefaultValue) {
    configure_default_network();
    auto text = read_file(saved("full.con"));
    for (const char* key : {"cdp_timer:", "vtp_mode:", "FastEthernet0/3_speed:"}) {
        // The key's line in every block.
        for (auto at = text.find(std::string("\r\n") + key); at != std::string::npos;
             at = text.find(std::string("\r\n") + key))
            text.erase(at, text.find("\r\n", at + 2) - at);
    }
    nf::load_network(app, net.write_file("short.con", text), NetworkLoad::ConfigurationFile);
    for (const char* device : {"R1", "2950", "PC"}) {
        EXPECT_EQ(vexlab::state::read_setting(app, "cdp_timer", device), "60") << device;
        EXPECT_EQ(vexlab::state::read_setting(app, "vtp_mode", device), "server") << device;
        EXPECT_EQ(vexlab::state::read_setting(app, "FastEthernet0/3_speed", device), "auto")
            << device;
    }
    const std::string loaded = database_state(app.session);
    nf::load_network(app, saved("again.con"), NetworkLoad::ConfigurationFile);
    EXPECT_EQ(database_state(app.session), loaded);
}

// Only the values that may hold line breaks (the startup configuration,
// the banner, the port descriptions) go on over further lines.  Any other
// line that is not a key in order is refused with its line, and the
// network shown stays: a host name given again, a key out of order, a line
// added by hand.  A router's further static routes go on over lines too, but
// only lines that are routes.
TEST_F(NetworkFiles, ASettingLineOutOfPlaceIsRefusedWithItsLine) {
    const std::string good = read_file(exported("two-lans.exp", example_file("two-lans")));
    const int password = line_of(good, "\r\nenable_password:nill\r\n") + 1;
    const int vtp_mode = line_of(good, "\r\nvtp_mode:server\r\n") + 1;
    ASSERT_LT(password, vtp_mode);
    ASSERT_NE(good.find("\r\nip_route_more:nill\r\n"), std::string::npos);
    const int more_routes = line_of(good, "\r\nip_route_more:nill\r\n") + 1;
    const int distance = line_of(good, "\r\nip_route_distance:nill\r\n") + 1;
    const std::size_t more_at = good.find("\r\nip_route_more:nill\r\n");
    const std::size_t before_more_at = good.rfind("\r\n", more_at - 1) + 2;
    const std::string before_more = good.substr(before_more_at, more_at - before_more_at);
    nf::load_network(app, saved("shown.con"), NetworkLoad::ConfigurationFile);
    const std::string tables = database_state(app.session);
    const struct {
        const char* name;
        std::string after;  // the line the added lines follow (its first match)
        std::string added;
        int line;  // the line refused
        std::string reason;
        std::string dropped = {};  // a line taken out of the first block
    } cases[] = {
        {"a host name folded into the password", "enable_password:nill",
         "hostname:\r\nenable_password:nill", password + 1,
         "the setting \"hostname\" is given twice (line " + std::to_string(password - 1) + ")"},
        {"a key given again after a later one", "vtp_mode:server", "enable_password:cisco",
         vtp_mode + 1,
         "the setting \"enable_password\" is given twice (line " + std::to_string(password) + ")"},
        {"a key moved after a later one", "vtp_mode:server", "enable_password:cisco",
         vtp_mode,  // one line earlier: the block's own enable_password line is gone
         "the setting \"enable_password\" comes after \"vtp_mode\" (line " +
             std::to_string(vtp_mode - 1) + ")",
         "enable_password:nill"},
        {"a line added by hand", "enable_password:nill", "note: edited by hand", password + 1,
         "a line that is no setting: \"note: edited by hand\" (the value of "
         "\"enable_password\" above it is of one line)"},
        {"an empty line", "vtp_mode:server", "", vtp_mode + 1, "a line that is no setting"},
        {"an escaped key line", "hostname:R1", "\\enable_password:cisco", password,
         "a line that is no setting: \"\\enable_password:cisco\""},
        {"a further static route cut short", "ip_route_more:nill", "10.2.2.0 255.255.255.0",
         more_routes + 1,
         "the line \"10.2.2.0 255.255.255.0\" under \"ip_route_more\" is no static route"},
        {"a note under the static routes", "ip_route_more:nill", "hostname:R9", more_routes + 1,
         "the line \"hostname:R9\" under \"ip_route_more\" is no static route"},
        {"a first further route that is no route", before_more, "ip_route_more:hostname R9",
         more_routes, "the value \"hostname R9\" of \"ip_route_more\" is no static route",
         "ip_route_more:nill"},
        {"a first route's distance that is no distance", "ip_route_nexthop:nill",
         "ip_route_distance:256", distance,
         "the value \"256\" of \"ip_route_distance\" is no distance from 1 to 255",
         "ip_route_distance:nill"},
        {"a further route whose distance is no distance", before_more,
         "ip_route_more:10.2.2.0 255.255.255.0 10.1.1.2 0", more_routes,
         "the value \"10.2.2.0 255.255.255.0 10.1.1.2 0\" of \"ip_route_more\" is no static "
         "route",
         "ip_route_more:nill"},
        {"a further route with a word after its distance", "ip_route_more:nill",
         "10.2.2.0 255.255.255.0 10.1.1.2 20 x", more_routes + 1,
         "the line \"10.2.2.0 255.255.255.0 10.1.1.2 20 x\" under \"ip_route_more\" is no static "
         "route"},
        {"a route under no further routes", "ip_route_more:nill", "10.2.2.0 255.255.255.0 10.1.1.2",
         more_routes + 1,
         "the line \"10.2.2.0 255.255.255.0 10.1.1.2\" under \"ip_route_more\" follows "
         "\"nill\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        if (!c.dropped.empty()) replace(text, "\r\n" + c.dropped + "\r\n", "\r\n");
        replace(text, "\r\n" + c.after + "\r\n", "\r\n" + c.after + "\r\n" + c.added + "\r\n");
        const std::string path = net.write_file("bad.exp", text);
        try {
            nf::load_network(app, path, NetworkLoad::ExportedFile);
            ADD_FAILURE() << "loaded";
        } catch (const nf::LoadError& error) {
            EXPECT_EQ(error.message().rfind("The network file could not be loaded.\n" + path, 0),
                      0u)
                << error.message();
            EXPECT_EQ(error.line(), c.line) << error.message();
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.message();
        }
        EXPECT_EQ(database_state(app.session), tables);
    }
}

// The values that may hold line breaks take every line that is not a key
// in order.
TEST_F(NetworkFiles, TheBannerAndADescriptionGoOnOverLines) {
    ASSERT_TRUE(vexlab::state::write_setting(app, "banner_motd", "R1",
                                             "Welcome\r\n\r\na line with: a colon"));
    ASSERT_TRUE(vexlab::state::write_setting(app, "FastEthernet0/2_description", "2950",
                                             "to PC\r\nhostname:PC"));
    const std::string path = saved("lines.con");
    for (const char* line : {"a line with: a colon", "\\hostname:PC"})
        EXPECT_NE(read_file(path).find(std::string("\r\n") + line + "\r\n"), std::string::npos)
            << line;
    nf::load_network(app, path, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(vexlab::state::read_setting(app, "banner_motd", "R1"),
              "Welcome\r\n\r\na line with: a colon");
    EXPECT_EQ(vexlab::state::read_setting(app, "FastEthernet0/2_description", "2950"),
              "to PC\r\nhostname:PC");
    EXPECT_EQ(vexlab::state::read_setting(app, "hostname", "PC"), "PC");
}

// Whatever text a value or the description holds, the file carries it: a
// network saved, loaded and saved again gives the same values and the same
// file, and no line of a value becomes a setting of its own.
TEST_F(NetworkFiles, EveryValueReadsBackAsItWasWritten) {
    const std::vector<std::string> lines = {
        "enable_password:cisco",  // a key before startup-config
        "loopback_int:enable",    // the key after it
        "vtp_mode:client",        // a later key
        "hostname:Other",
        "no_such_key:x",
        "netpath:/elsewhere.gif",
        "<2501>",
        "[R9]",
        "<routing information>",
        "<ospf information>",
        "\\enable_password:x",
        "\\\\loopback_int:y",
        "\\<2950>",
        "\\",
        "EOR",
        ":a colon first",
        "ends in a colon:",
        "",
        " description link: x",
    };
    std::string value = "!";
    for (const auto& line : lines) value += "\r\n" + line;
    std::string description = "first";
    for (const auto& line : {"<vlan information>", "\\<vlan information>", "<subint information>",
                             "<description>", "nat pool", "EOR", "hostname:x"})
        description += std::string("\r\n") + line;

    const std::vector<std::string> keys = {"enable_password", "loopback_int", "vtp_mode",
                                           "hostname"};
    std::vector<std::optional<std::string>> before;
    for (const auto& key : keys) before.push_back(vexlab::state::read_setting(app, key, "R1"));
    ASSERT_TRUE(vexlab::state::write_setting(app, "startup-config", "R1", value));
    ASSERT_TRUE(vexlab::state::write_setting(app, "banner_motd", "R2", "enable_password:z"));
    app.network.lab_description = description;
    const std::string first = saved("values.con");
    nf::load_network(app, first, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(vexlab::state::read_setting(app, "startup-config", "R1"), value);
    EXPECT_EQ(vexlab::state::read_setting(app, "banner_motd", "R2"), "enable_password:z");
    EXPECT_EQ(app.network.lab_description, description);
    for (std::size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(vexlab::state::read_setting(app, keys[k], "R1"), before[k]) << keys[k];
    EXPECT_EQ(read_file(saved("again.con")), read_file(first));
}

// A router whose name reads like a setting: its startup configuration holds
// the name on a line of its own, and Save Config and Load Config keep it
// there.
TEST_F(NetworkFiles, AHostNameThatReadsLikeASettingStaysInTheStartupConfiguration) {
    nf::load_network(app,
                     exported("named.exp",
                              "device enable_password:x 2501 10 10\ndevice R9 2501 100 10\n"
                              "link enable_password:x Serial0 R9 Serial0\n"),
                     NetworkLoad::ExportedFile);
    const std::string device = "enable_password:x";
    vexlab::commands::show::save_running_config(
        app.session, app.table_set, device, vexlab::state::DeviceKind::Router, "2501",
        vexlab::test::resources_dir() + "/showcommands.txt");
    const auto startup = vexlab::state::read_setting(app, "startup-config", device);
    ASSERT_TRUE(startup);
    ASSERT_NE(startup->find("\r\nenable_password:x\r\n"), std::string::npos) << *startup;
    const auto password = vexlab::state::read_setting(app, "enable_password", device);

    const std::string path = saved("named.con");
    nf::load_network(app, path, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(vexlab::state::read_setting(app, "startup-config", device), startup);
    EXPECT_EQ(vexlab::state::read_setting(app, "enable_password", device), password);
    EXPECT_EQ(app.console.mode.prompt_text, "enable_password:x>");
    EXPECT_EQ(read_file(saved("named-again.con")), read_file(path));
}

// A file saved before further lines of values were escaped holds them as
// they are: a line that names a key at or before the one read last stays
// text of its value, so a banner or a host name that reads like a setting
// sets nothing, and a netpath line there ends nothing.
TEST_F(NetworkFiles, ValueLinesOfEarlierFilesThatReadLikeSettingsStayText) {
    const std::string value =
        "!\r\nhostname\r\nenable_password:x\r\n!\r\nbanner motd\r\n"
        "enable_password:cisco\r\nhostname:Other\r\nnetpath:here\r\n!\r\nend";
    ASSERT_TRUE(vexlab::state::write_setting(app, "startup-config", "R1", value));
    const auto password = vexlab::state::read_setting(app, "enable_password", "R1");
    std::string earlier = read_file(saved("new.con"));
    for (const char* escaped : {"\r\n\\enable_password:", "\r\n\\hostname:", "\r\n\\netpath:"})
        while (earlier.find(escaped) != std::string::npos)
            replace(earlier, escaped, std::string("\r\n") + (escaped + 3));
    ASSERT_NE(earlier.find("\r\nenable_password:cisco\r\n"), std::string::npos);

    nf::load_network(app, net.write_file("earlier.con", earlier), NetworkLoad::ConfigurationFile);
    EXPECT_EQ(vexlab::state::read_setting(app, "startup-config", "R1"), value);
    EXPECT_EQ(vexlab::state::read_setting(app, "enable_password", "R1"), password);
    EXPECT_EQ(app.console.mode.prompt_text, "R1>");
}

// ------------------------------------------------------------------ Open Exported File

TEST_F(NetworkFiles, OpenExportedFileBuildsTheNetworkAroundItsFirstDevice) {
    const std::string path = exported("two-lans.exp", example_file("two-lans"));
    nf::load_network(app, path, NetworkLoad::ExportedFile);

    EXPECT_EQ(app.console.mode.prompt_text, "R1>");
    EXPECT_EQ(app.network.network_picture_path, net.folder.file("two-lans.jpg"));
    EXPECT_EQ(app.network.lab_description.substr(0, 60),
              "Two branch offices, each with a 2501 router, a 2950 switch a");
    EXPECT_NE(app.network.lab_description.find("\r\nworkstation."), std::string::npos);
    EXPECT_EQ(
        app.session.column_names("routervariables"),
        (std::vector<std::string>{"Config_Variable", "R1", "R2", "SW1", "SW2", "PC1", "PC2"}));
    EXPECT_EQ(vexlab::state::read_setting(app, "FastEthernet1_ip_address", "SW1"), "192.168.1.2");
    // Next hops come from the neighbour's own row.
    EXPECT_EQ(rows(app.session,
                   "SELECT next_hopip, next_hopmask FROM route_ip "
                   "WHERE int_name = 'Serial0' ORDER BY ref"),
              "10.1.1.2,255.255.255.252;10.1.1.1,255.255.255.252;");
    EXPECT_EQ(rows(app.session,
                   "SELECT next_hopip FROM ospf_ip "
                   "WHERE int_name = 'Ethernet0' AND ref = 1"),
              "NA;");
    // Workstations are up in every view; routers keep what the file says.
    EXPECT_EQ(rows(app.session, "SELECT DISTINCT int_status FROM eigrp_ip WHERE ref = 5"), "1;");
    EXPECT_EQ(rows(app.session, "SELECT DISTINCT int_status FROM route_ip WHERE ref = 1"), "0;");
    // Router ids from the OSPF interface addresses.
    EXPECT_EQ(rows(app.session, "SELECT dev_name, device_id FROM ospf_dev WHERE dev_no <= 2"),
              "R1,192.168.1.1;R2,192.168.2.1;");
    // Switches and PCs keep no interface details.
    EXPECT_EQ(rows(app.session, "SELECT dev_name FROM int_device"), "R1;R2;");
    EXPECT_EQ(rows(app.session, "SELECT DISTINCT ref FROM int_det"), "1;2;");
}

// Nothing fills eth_iplist and sw_riplist; rows a database of an earlier
// version holds are gone after either load.
TEST_F(NetworkFiles, ALoadLeavesNoRowsInTheLanPairTables) {
    const std::pair<NetworkLoad, std::string> loads[] = {
        {NetworkLoad::ExportedFile, exported("pairs.exp", example_file("two-lans"))},
        {NetworkLoad::ConfigurationFile, saved("pairs.con")},
    };
    for (const auto& [how, path] : loads) {
        SCOPED_TRACE(path);
        app.session.execute("INSERT INTO eth_iplist (master_ip, sub_ip) VALUES (?, ?)",
                            {"10.0.0.1", "10.0.0.2"});
        app.session.execute(
            "INSERT INTO sw_riplist (sub_dev, mast_ip, mast_int, mast_dev) VALUES (?, ?, ?, ?)",
            {"PC", "10.0.0.1", "Ethernet0", "R1"});
        nf::load_network(app, path, how);
        EXPECT_EQ(rows(app.session, "SELECT count(*) FROM eth_iplist"), "0;");
        EXPECT_EQ(rows(app.session, "SELECT count(*) FROM sw_riplist"), "0;");
    }
}

// A network loaded again is loaded as the first time, whatever happened
// to the settings table in between: its values changed, an index put on
// it, or another network's devices in its columns.
TEST_F(NetworkFiles, ANetworkLoadedAgainGivesTheSameTables) {
    const std::string path = exported("again.exp", example_file("two-lans"));
    const std::string other = exported("other.exp", example_file("three-routers"));
    nf::load_network(app, path, NetworkLoad::ExportedFile);
    const std::string first = database_state(app.session);
    const std::pair<const char*, std::function<void()>> between[] = {
        {"nothing", [] {}},
        {"a setting changed",
         [&] { ASSERT_TRUE(vexlab::state::write_setting(app, "banner_motd", "R1", "changed")); }},
        {"an index on the settings table",
         [&] {
             app.session.execute("CREATE INDEX extra_lookup ON routervariables (Config_Variable)");
         }},
        {"another network loaded",
         [&] { nf::load_network(app, other, NetworkLoad::ExportedFile); }},
    };
    for (const auto& [what, change] : between) {
        SCOPED_TRACE(what);
        change();
        nf::load_network(app, path, NetworkLoad::ExportedFile);
        EXPECT_EQ(database_state(app.session), first);
        EXPECT_EQ(rows(app.session,
                       "SELECT count(*) FROM sqlite_master WHERE tbl_name = 'routervariables'"),
                  "1;");
    }
}

// Only routers keep interface devices, interface details and Frame Relay
// rows, whichever load brought the network, and however the routing records
// write the letter case of a switch's or a workstation's name.
TEST_F(NetworkFiles, OnlyRoutersKeepInterfaceDetailsAndFrameRelayRows) {
    const std::string as_written = exported("routers.exp", example_file("two-lans"));
    std::string other_case = read_file(as_written);
    for (const std::string name : {"SW1", "PC1"}) {
        const std::string record = "\r\n<" + name + ">\r\n";
        std::string lower = record;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ASSERT_NE(other_case.find(record), std::string::npos) << name;
        while (other_case.find(record) != std::string::npos) replace(other_case, record, lower);
    }
    nf::load_network(app, as_written, NetworkLoad::ExportedFile);
    const std::pair<NetworkLoad, std::string> loads[] = {
        {NetworkLoad::ExportedFile, as_written},
        {NetworkLoad::ExportedFile, net.write_file("other-case.exp", other_case)},
        {NetworkLoad::ConfigurationFile, saved("routers.con")},
    };
    for (const auto& [how, path] : loads) {
        SCOPED_TRACE(path);
        nf::load_network(app, path, how);
        EXPECT_EQ(rows(app.session, "SELECT \"index\", dev_name FROM int_device ORDER BY rowid"),
                  "1,R1;2,R2;");
        EXPECT_EQ(rows(app.session, "SELECT dev_no, dev_name FROM frame_device ORDER BY rowid"),
                  "1,R1;2,R2;");
        EXPECT_EQ(rows(app.session, "SELECT DISTINCT ref FROM int_det ORDER BY ref"), "1;2;");
        EXPECT_EQ(rows(app.session, "SELECT DISTINCT ref FROM frame_ip ORDER BY ref"), "1;2;");
        // Every device stays in the routing view's own device list.
        EXPECT_EQ(rows(app.session, "SELECT count(*) FROM rout_dev"), "6;");
    }
}

TEST_F(NetworkFiles, SubinterfacesAreStoredUnderTheirInterfaceWithoutBlanks) {
    const std::string path = exported("fr.exp", example_file("frame-relay-hub"));
    EXPECT_NE(read_file(path).find("<HQ>\r\nSerial0\r\n 1 \r\n"), std::string::npos);
    nf::load_network(app, path, NetworkLoad::ExportedFile);
    EXPECT_EQ(rows(app.session,
                   "SELECT f.dev_name, i.int_name, m.subint_num FROM frame_map AS m "
                   "JOIN frame_ip AS i ON m.ref = i.\"index\" JOIN frame_device AS f "
                   "ON f.dev_no = i.ref ORDER BY m.rowid"),
              "HQ,Serial0,1;HQ,Serial0,2;BRANCH1,Serial0,1;BRANCH2,Serial0,1;");
    EXPECT_EQ(rows(app.session,
                   "SELECT next_hop_devname, next_hop_intname FROM route_ip "
                   "WHERE int_name = 'Serial0.2'"),
              "BRANCH2,Serial0.1;");
}

TEST_F(NetworkFiles, APcAsFirstDeviceGivesItsPrompt) {
    const std::string path = exported("pc.exp",
                                      "device WS PC 10 10\ndevice R9 2501 100 10\n"
                                      "link WS Ethernet0 R9 Ethernet0\n");
    nf::load_network(app, path, NetworkLoad::ExportedFile);
    EXPECT_EQ(app.console.device.device_kind, vexlab::state::DeviceKind::Pc);
    EXPECT_EQ(app.console.mode.prompt_text, "WS:");
}

TEST_F(NetworkFiles, ALabNetworkComputesNoRouterIds) {
    const std::string path = exported("lab.exp", example_file("three-routers"));
    nf::load_network(app, path, NetworkLoad::LabNetwork);
    EXPECT_EQ(rows(app.session, "SELECT DISTINCT device_id FROM ospf_dev"), "UA;");
    EXPECT_EQ(app.network.loaded_by, NetworkLoad::LabNetwork);
}

// Every shipped example opens, and then saves and loads back to the same file.
TEST_F(NetworkFiles, TheShippedExamplesOpenAndRoundTrip) {
    int examples = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(vexlab::test::resources_dir() + "/examples")) {
        if (entry.path().extension() != ".net") continue;
        ++examples;
        const std::string stem = entry.path().stem().string();
        SCOPED_TRACE(stem);
        const std::string path = exported(stem + ".exp", read_file(entry.path().string()));
        nf::load_network(app, path, NetworkLoad::ExportedFile);
        const std::string first = saved(stem + "-1.con");
        nf::load_network(app, first, NetworkLoad::ConfigurationFile);
        EXPECT_EQ(read_file(saved(stem + "-2.con")), read_file(first));
    }
    EXPECT_GE(examples, 3);
}

// A network of many routers fills every table with more rows than one
// statement inserts: opened from its export, saved, and loaded from the
// save, every working table holds the rows the open gave, in their order,
// and the load saves the same file again.
TEST_F(NetworkFiles, ALargeNetworkLoadsFromItsSaveAsItWasOpened) {
    const auto network = vexlab::test::generated_router_network(60);
    nf::load_network(
        app, net.write_file("large.exp", vexlab::examples::export_text(app.session, network)),
        NetworkLoad::ExportedFile);
    const std::vector<std::string> tables = {
        "routervariables", "device",    "rout_dev", "route_ip",         "ospf_dev",
        "ospf_ip",         "eigrp_dev", "eigrp_ip", "frame_device",     "frame_ip",
        "int_device",      "int_det",   "nat_dev",  "network_statement"};
    const auto rows_of = [&](const std::string& table) {
        std::vector<std::vector<std::string>> rows;
        vexlab::db::Recordset set = app.session.open_recordset(
            "SELECT * FROM " + vexlab::db::quote_identifier(table) + " ORDER BY rowid");
        for (; !set.eof(); set.move_next()) {
            rows.emplace_back();
            for (int i = 0; i < set.field_count(); ++i)
                rows.back().push_back(set.field(i).is_null() ? "<null>" : set.text(i));
        }
        return rows;
    };
    std::map<std::string, std::vector<std::vector<std::string>>> opened;
    for (const auto& table : tables) opened[table] = rows_of(table);
    ASSERT_GT(opened["route_ip"].size(), 100u);

    const std::string first = saved("large.con");
    nf::load_network(app, first, NetworkLoad::ConfigurationFile);
    for (const auto& table : tables) EXPECT_EQ(rows_of(table), opened[table]) << table;
    EXPECT_EQ(read_file(saved("again.con")), read_file(first));
}

// A file whose records are out of index order loads as if they were in
// order: saved, it gives the file in order, and that file saves the same.
TEST_F(NetworkFiles, RecordsOutOfIndexOrderLoadAsTheOrderedFile) {
    configure_default_network();
    const std::string good = read_file(saved("good.con"));
    auto lines = lines_of(good);
    const std::size_t header = line_index(lines, "<routing information>");
    const std::size_t r2 = line_index(lines, "<2>", header);
    const std::size_t record_lines = 2 + nf::table_shape(app.session, "route_ip").size();
    // R2's first record before R1's: R2 is now the first device the
    // routing section names.
    std::vector<std::string> record(lines.begin() + r2, lines.begin() + r2 + record_lines);
    lines.erase(lines.begin() + r2, lines.begin() + r2 + record_lines);
    lines.insert(lines.begin() + header + 1, record.begin(), record.end());
    std::string shuffled;
    for (const auto& line : lines) shuffled += line + "\r\n";
    ASSERT_NE(shuffled, good);

    nf::load_network(app, net.write_file("shuffled.con", shuffled), NetworkLoad::ConfigurationFile);
    const std::string once = saved("once.con");
    EXPECT_EQ(read_file(once), good);
    nf::load_network(app, once, NetworkLoad::ConfigurationFile);
    EXPECT_EQ(read_file(saved("twice.con")), read_file(once));
}

// ------------------------------------------------------------------ reload

TEST_F(NetworkFiles, ReloadRepeatsTheLoadOfTheFileThatWasLoaded) {
    for (const auto how : {NetworkLoad::ExportedFile, NetworkLoad::ConfigurationFile}) {
        SCOPED_TRACE(static_cast<int>(how));
        const std::string path = how == NetworkLoad::ExportedFile
                                     ? exported("r.exp", example_file("two-lans"))
                                     : saved("r.con");
        nf::load_network(app, path, how);
        const std::string loaded = database_state(app.session);
        ASSERT_TRUE(vexlab::state::write_setting(app, "hostname", app.console.device.current_device,
                                                 "Changed"));
        app.session.execute("INSERT INTO vlan_info VALUES (99, 'x')");
        app.session.execute("UPDATE route_ip SET ip = '1.2.3.4'");
        app.console.device.current_device = "elsewhere";
        nf::reload_loaded_network(app);
        EXPECT_EQ(database_state(app.session), loaded);
        EXPECT_NE(app.console.device.current_device, "elsewhere");
    }
}

TEST_F(NetworkFiles, AReloadOfAFileThatIsGoneIsRefusedAndChangesNothing) {
    const std::string path = saved("gone.con");
    nf::load_network(app, path, NetworkLoad::ConfigurationFile);
    std::filesystem::remove(path);
    const std::string before = database_state(app.session);
    EXPECT_THROW(nf::reload_loaded_network(app), nf::LoadError);
    EXPECT_EQ(database_state(app.session), before);
}

// ------------------------------------------------------------------ malformed files

TEST_F(NetworkFiles, MalformedFilesAreRefusedWithTheNetworkLeftAsItWas) {
    configure_default_network();
    const std::string good_config = read_file(saved("good.con"));
    const std::string good_export =
        read_file(exported("good.exp", example_file("frame-relay-hub")));

    // The network on screen: a loaded one, so a refusal must keep it loaded.
    nf::load_network(app, net.write_file("shown.con", good_config), NetworkLoad::ConfigurationFile);
    const std::string tables = database_state(app.session);
    const std::string prompt = app.console.mode.prompt_text;
    const std::string description = app.network.lab_description;

    // Each case: the file, how it is loaded, the line its refusal names (0:
    // not checked) and a part of the reason it gives.
    struct Case {
        std::string name;
        NetworkLoad how;
        std::string text;
        int line;
        std::string reason;
    };
    std::vector<Case> cases;
    auto config = [&](const char* name, const std::string& reason, auto change, int line = 0) {
        std::string text = good_config;
        change(text);
        cases.push_back({name, NetworkLoad::ConfigurationFile, text, line, reason});
    };
    auto exp = [&](const char* name, const std::string& reason, auto change, int line = 0) {
        std::string text = good_export;
        change(text);
        cases.push_back({name, NetworkLoad::ExportedFile, text, line, reason});
    };
    // Each section cut off.
    config("netpath", "the file ends before the line \"<routing information>\"",
           [&](std::string& t) { cut_from(t, "\r\nnetpath:"); });
    // Two of the headers stand first as values: the file is cut in a record.
    for (const char* header :
         {"<routing information>", "<ospf information>", "<eigrp information>", "<description>",
          "<vlan information>", "<mac information>", "<port security>", "framemap", "intdevice",
          "intdet", "virtual link", "nat device", "nat mapping", "Access list", "nat pool"}) {
        const std::string ends = std::string("the file ends before the line \"") + header + "\"";
        const bool in_a_record =
            header == std::string("virtual link") || header == std::string("nat pool");
        config(header, in_a_record ? "of its" : ends.c_str(),
               [&](std::string& t) { cut_from(t, std::string("\r\n") + header + "\r\n"); });
    }
    for (const char* header : {"<routing information>", "<ospf information>", "<eigrp information>",
                               "<description>", "<subint information>"}) {
        const std::string ends = std::string("the file ends before the line \"") + header + "\"";
        exp(header, ends.c_str(),
            [&](std::string& t) { cut_from(t, std::string("\r\n") + header + "\r\n"); });
    }
    config("empty file", "the file is empty", [](std::string& t) { t.clear(); });
    config("cut inside a dump record", "ends after 1 of its 7 values",
           [](std::string& t) { t.resize(t.rfind("pool1") + 5); });
    config("cut inside the last record", "has no \"EOR\" line",
           [](std::string& t) { t.resize(t.rfind("EOR")); });
    const int routing = line_of(good_config, "<routing information>");
    config("cut inside a routing record", "ends after 17 of its 19 values", [&](std::string& t) {
        t.resize(t.find("\r\n<ospf information>"));
        t.resize(t.rfind("\r\n", t.rfind("\r\n") - 1) + 2);
    });
    config(
        "bad device number", "bad device number \"<one>\"",
        [&](std::string& t) { replace_line(t, routing + 1, "<one>"); }, routing + 1);
    config(
        "bad number in a value line", "bad number \" ten \" (column vlan_num)",
        [&](std::string& t) {
            replace(t, "<vlan information>\r\n 10 ", "<vlan information>\r\n ten ");
        },
        line_of(good_config, "<vlan information>") + 1);
    config("a flag that is no flag", "\"yes\" is not True or False (column virtual_link)",
           [](std::string& t) { replace(t, "\r\nTrue\r\n 5 ", "\r\nyes\r\n 5 "); });
    config(
        "unknown model", "unknown model \"2960\"",
        [](std::string& t) { replace(t, "<2950>", "<2960>"); }, line_of(good_config, "<2950>"));
    config("model in lower case", "unknown model \"pc\"",
           [](std::string& t) { replace(t, "<PC>", "<pc>"); });
    config(
        "duplicate device", "the device \"r1\" is named twice",
        [](std::string& t) { replace(t, "[R2]", "[r1]"); }, line_of(good_config, "[R2]"));
    config("a device named like the key column", "a device cannot be named \"Config_Variable\"",
           [](std::string& t) { replace(t, "[R3]", "[Config_Variable]"); });
    config(
        "a record's ref is not its device", "differs from its ref",
        [&](std::string& t) { replace_line(t, routing + 4, " 2 "); }, routing + 1);
    config("one device number, two names", "device number 1 is named \"R1\" and \"RX\"",
           [](std::string& t) {
               const auto at = t.find("<1>\r\n<R1>", t.find("<routing information>") + 40);
               t.replace(at, 9, "<1>\r\n<RX>");
           });
    config("a record without EOR", "expected \"EOR\" after the 2 values",
           [](std::string& t) { replace(t, "sales\r\nEOR\r\n", "sales\r\n"); });
    config("a dump record with a value too many", "found \"extra\"",
           [](std::string& t) { replace(t, "sales\r\nEOR\r\n", "sales\r\nextra\r\nEOR\r\n"); });
    config("no device at all", "the file holds no device",
           [](std::string& t) { t = t.substr(t.find("netpath:")); });
    config(
        "a setting before any device", "a line before the first device",
        [](std::string& t) { t = "hostname:X\r\n" + t; }, 1);
    // Every device has one host name of one line.
    config(
        "a device block without its host name", "the device \"R2\" has no line \"hostname:...\"",
        [](std::string& t) { replace(t, "[R2]\r\nhostname:R2\r\n", "[R2]\r\n"); },
        line_of(good_config, "[R2]"));
    config(
        "an empty host name", "the host name of the device \"R2\" is empty",
        [](std::string& t) { replace(t, "hostname:R2\r\n", "hostname:\r\n"); },
        line_of(good_config, "hostname:R2"));
    config(
        "a host name given twice", "the setting \"hostname\" is given twice",
        [](std::string& t) { replace(t, "hostname:R2\r\n", "hostname:R2\r\nhostname:\r\n"); },
        line_of(good_config, "hostname:R2") + 1);
    config(
        "a host name of two lines", "a line that is no setting: \"more\"",
        [](std::string& t) { replace(t, "hostname:R2\r\n", "hostname:R2\r\nmore\r\n"); },
        line_of(good_config, "hostname:R2") + 1);
    config(
        "netpath not followed by the routing header",
        "the line \"netpath\" is not followed by \"<routing information>\"",
        [](std::string& t) { replace(t, "\r\n<routing information>\r\n", "\r\nsomething\r\n"); },
        line_of(good_config, "netpath:"));
    // What a record names must be in the file.
    config(
        "a device block without its name line", "expected the device's name as \"[name]\"",
        [](std::string& t) { replace(t, "<2501>\r\n[R2]\r\n", "<2501>\r\n"); },
        line_of(good_config, "[R2]"));
    config(
        "a NUL in a device name", "ends a name at a NUL character",
        [](std::string& t) { replace(t, "[R3]", std::string("[R") + '\0' + "3]"); },
        line_of(good_config, "[R3]"));
    config(
        "a device named like the rows' numbers", "a device cannot be named \"RowID\"",
        [](std::string& t) { replace(t, "[R3]", "[RowID]"); }, line_of(good_config, "[R3]"));
    config(
        "records of a device the file lacks", "which no device block of the file holds",
        [](std::string& t) {
            for (const char* number : {" 4 ", " 5 ", " 6 "})
                replace(t, std::string("<2>\r\n<R2>\r\n") + number + "\r\n 2 \r\n",
                        std::string("<9>\r\n<R9>\r\n") + number + "\r\n 9 \r\n");
        },
        line_of(good_config, "<2>\r\n<R2>\r\n 4 ") + 1);
    const std::string r3_first = "<3>\r\n<R3>\r\n 7 \r\n 3 \r\n";
    const auto r3_in_ospf = good_config.find(r3_first, good_config.find("<ospf information>"));
    config(
        "one device under two numbers", "the device \"R3\" has the number 3 and the number 6",
        [&](std::string& t) {
            t.replace(r3_in_ospf, r3_first.size(), "<6>\r\n<R3>\r\n 7 \r\n 6 \r\n");
        },
        line_of(good_config.substr(0, r3_in_ospf) + "@", "@"));
    // R2's Serial1 comes first of the two ends of its link to R3.
    const std::string r2_serial1 = "\r\nSerial1\r\nUA\r\nUA\r\nR3\r\nSerial0\r\n";
    const int r2_serial1_ref = line_of(good_config, r2_serial1);
    config(
        "a connection not answered from its far end", "which is not connected back to it",
        [&](std::string& t) {
            replace(t, r2_serial1, "\r\nSerial1\r\nUA\r\nUA\r\nR3\r\nSerial1\r\n");
        },
        r2_serial1_ref + 4);
    config(
        "a connection to a device the file lacks",
        "the device \"R7\", which the file does not hold",
        [&](std::string& t) {
            replace(t, r2_serial1, "\r\nSerial1\r\nUA\r\nUA\r\nR7\r\nSerial0\r\n");
        },
        r2_serial1_ref + 4);
    config(
        "a connection to an interface the device lacks", "which the section does not hold",
        [&](std::string& t) {
            replace(t, r2_serial1, "\r\nSerial1\r\nUA\r\nUA\r\nR3\r\nSerial7\r\n");
        },
        r2_serial1_ref + 5);
    config(
        "half a connection", "one of the two is missing",
        [&](std::string& t) {
            replace(t, r2_serial1, "\r\nSerial1\r\nUA\r\nUA\r\nUA\r\nSerial0\r\n");
        },
        r2_serial1_ref + 4);
    config(
        "one interface index twice", "the interface index 5 is given twice",
        [](std::string& t) { replace(t, "<2>\r\n<R2>\r\n 6 \r\n", "<2>\r\n<R2>\r\n 5 \r\n"); },
        line_of(good_config, "<2>\r\n<R2>\r\n 6 ") + 2);
    config("a map of no interface", "the interface index \"99\", which is no router interface",
           [](std::string& t) {
               replace(t, "\r\nUA\r\n 2 \r\nEOR\r\nintdevice",
                       "\r\nUA\r\n 99 \r\nEOR\r\nintdevice");
           });
    config("a map of a switch port", "the interface index \"11\", which is no router interface",
           [](std::string& t) {
               replace(t, "\r\nUA\r\n 2 \r\nEOR\r\nintdevice",
                       "\r\nUA\r\n 11 \r\nEOR\r\nintdevice");
           });
    config("interface details of the switch", "names the device \"5\", which is no router",
           [](std::string& t) {
               replace(t, "\r\n 3 \r\nEOR\r\nvirtual link", "\r\n 5 \r\nEOR\r\nvirtual link");
           });
    config("a virtual link of no device", "which the OSPF section does not hold",
           [](std::string& t) {
               replace(t, "virtual link\r\n 1 \r\nR1\r\n", "virtual link\r\n 1 \r\nR8\r\n");
           });
    config("NAT settings of no device", "the record in \"nat device\" names the device \"R8\"",
           [](std::string& t) {
               replace(t, "nat device\r\n 1 \r\nR1\r\n", "nat device\r\n 1 \r\nR8\r\n");
           });
    config("a translation of no device", "the record in \"nat mapping\" names the device \"9\"",
           [](std::string& t) {
               replace(t, "\r\nd\r\nd\r\n 2 \r\nEOR\r\nAccess list",
                       "\r\nd\r\nd\r\n 9 \r\nEOR\r\nAccess list");
           });
    config("an access list of no device", "the record in \"Access list\" names the device \"9\"",
           [](std::string& t) {
               replace(t, "\r\nFalse\r\n 2 \r\nEOR\r\nnat pool",
                       "\r\nFalse\r\n 9 \r\nEOR\r\nnat pool");
           });
    config("a pool of no device", "the record in \"nat pool\" names the device \"9\"",
           [](std::string& t) { replace(t, "\r\no\r\n 2 \r\nEOR", "\r\no\r\n 9 \r\nEOR"); });
    exp("a subinterface of an interface the file lacks", "the interface \"Serial9\" of \"HQ\"",
        [](std::string& t) { replace(t, "<HQ>\r\nSerial0\r\n", "<HQ>\r\nSerial9\r\n"); });
    exp("a subinterface record without a number", "has no subinterface number", [](std::string& t) {
        t.resize(t.rfind("\r\n 2 \r\n") + 2);
        t += "<BRANCH1>\r\nSerial0\r\n";
    });
    // A file of the other kind is refused at its mark, and one of an
    // earlier version where the kinds part.
    exp(
        "a configuration file opened as an export",
        "the first line \"vexlab configuration form 2\" is not that of an exported network file",
        [&](std::string& t) { t = good_config; }, 1);
    config(
        "an export loaded as a configuration",
        "the first line \"vexlab exported network form 2\" is not that of a configuration file",
        [&](std::string& t) { t = good_export; }, 1);
    exp("an earlier configuration file opened as an export",
        "the file ends before the line \"<subint information>\"",
        [&](std::string& t) { t = good_config.substr(good_config.find("\r\n") + 2); });
    config("an earlier export loaded as a configuration", "the line \"netpath\" is missing",
           [&](std::string& t) { t = good_export.substr(good_export.find("\r\n") + 2); });
    config(
        "a later form", "is not that of a configuration file this version reads",
        [&](std::string& t) { replace(t, "form 2\r\n", "form 3\r\n"); }, 1);

    for (const auto& [name, how, text, line, reason] : cases) {
        SCOPED_TRACE(name);
        const std::string path = net.write_file("bad.file", text);
        try {
            nf::load_network(app, path, how);
            ADD_FAILURE() << "loaded";
        } catch (const nf::LoadError& error) {
            const std::string message = error.message();
            EXPECT_EQ(message.rfind("The network file could not be loaded.\n" + path + "\n", 0), 0u)
                << message;
            if (line) {
                EXPECT_EQ(error.line(), line) << message;
            }
            EXPECT_NE(error.reason().find(reason), std::string::npos) << message;
        }
        EXPECT_EQ(database_state(app.session), tables);
        EXPECT_EQ(app.console.mode.prompt_text, prompt);
        EXPECT_EQ(app.network.lab_description, description);
        EXPECT_EQ(app.network.loaded_file_path, net.folder.file("shown.con"));
    }
}

TEST_F(NetworkFiles, ALoadThatFailsInTheDatabaseChangesNothing) {
    const std::string path = saved("db.con");
    // A table the load fills refuses its rows: the load fails part way, after
    // the settings table, the devices and the routing views are written.
    app.session.execute(
        "CREATE TRIGGER refuse_int_det BEFORE INSERT ON int_det "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const std::string without = database_state(app.session);
    EXPECT_THROW(nf::load_network(app, path, NetworkLoad::ConfigurationFile), nf::LoadError);
    EXPECT_EQ(database_state(app.session), without);
    EXPECT_TRUE(app.table_set.is_default());
}

// ------------------------------------------------------------------ delcolumn

TEST_F(NetworkFiles, ClearingTheDefaultSetEmptiesOnlyTheSharedFilters) {
    configure_default_network();
    nf::delcolumn(app.session, app.table_set);
    EXPECT_EQ(rows(app.session, "SELECT count(*) FROM access_list"), "0;");
    EXPECT_EQ(rows(app.session, "SELECT count(*) FROM nat_pool"), "0;");
    EXPECT_EQ(rows(app.session, "SELECT count(*) FROM nat_inout_def"), "1;");
    EXPECT_EQ(app.session.column_names("routervariables_def").size(), 11u);
}

TEST_F(NetworkFiles, ClearingTheWorkingSetDropsDeviceColumnsAndKeepsTheKeys) {
    nf::load_network(app, exported("c.exp", example_file("two-lans")), NetworkLoad::ExportedFile);
    const std::string keys = rows(app.session, "SELECT Config_Variable FROM routervariables");
    nf::delcolumn(app.session, app.table_set);
    EXPECT_EQ(app.session.column_names("routervariables"),
              std::vector<std::string>{"Config_Variable"});
    EXPECT_EQ(rows(app.session, "SELECT Config_Variable FROM routervariables"), keys);
    for (const char* table :
         {"rout_dev", "route_ip", "ospf_dev", "ospf_ip", "eigrp_dev", "eigrp_ip", "frame_device",
          "frame_ip", "frame_map", "nat_dev", "nat_inout", "access_list", "nat_pool"})
        EXPECT_EQ(rows(app.session, std::string("SELECT count(*) FROM ") + table), "0;") << table;
    // The loaders empty these themselves.
    EXPECT_NE(rows(app.session, "SELECT count(*) FROM device"), "0;");
    const std::string once = database_state(app.session);
    nf::delcolumn(app.session, app.table_set);
    EXPECT_EQ(database_state(app.session), once);
}

// ------------------------------------------------------------------ safe saving

// A writer of the file killed halfway through its bytes: whether it was.
bool killed_while_writing(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        vexlab::platform::AtomicFile file(path);
        file.write("half of the new fi");
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

TEST_F(NetworkFiles, AFileKilledWhileBeingWrittenLeavesTheOldOne) {
    const std::string path = net.write_file("keep.con", "the old file\r\n");
    ASSERT_TRUE(killed_while_writing(path));
    EXPECT_EQ(read_file(path), "the old file\r\n");
}

TEST_F(NetworkFiles, AWriteThatIsNotCompletedLeavesTheOldFileAndNoTemporary) {
    const std::string path = net.write_file("keep.con", "the old file\r\n");
    {
        vexlab::platform::AtomicFile file(path);
        file.write("half");
    }
    EXPECT_EQ(read_file(path), "the old file\r\n");
    for (const auto& entry : std::filesystem::directory_iterator(net.folder.path()))
        EXPECT_EQ(entry.path().filename().string().rfind("keep.con.", 0), std::string::npos)
            << entry.path();
}

TEST_F(NetworkFiles, AFailedSaveSaysSoAndLeavesTheOldFile) {
    // A folder that does not exist.
    try {
        nf::save_config(app, net.folder.file("no/such/folder/x.con"));
        ADD_FAILURE() << "saved";
    } catch (const nf::SaveError& error) {
        EXPECT_EQ(error.message().rfind("The configuration could not be saved.\n", 0), 0u);
    }
    // A value the file cannot carry: a line break in a dumped field.
    const std::string path = net.write_file("old.con", "the old file\r\n");
    app.session.execute(
        "UPDATE int_det SET description = 'two' || char(13, 10) || 'lines' "
        "WHERE rowid = 1");
    EXPECT_THROW(nf::save_config(app, path), nf::SaveError);
    EXPECT_EQ(read_file(path), "the old file\r\n");
}

// Save Config to a name that is a symbolic link writes the file the link
// names; the link stays.
TEST_F(NetworkFiles, SaveConfigWritesThroughASymbolicLink) {
    std::filesystem::create_directory(net.folder.path() / "real");
    const std::string real = net.write_file("real/a.con", "the old file\r\n");
    const std::string link = net.folder.file("a.con");
    std::filesystem::create_symlink("real/a.con", link);
    nf::save_config(app, link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(read_file(real), "the old file\r\n");
    EXPECT_EQ(read_file(real), read_file(saved("plain.con")));
}

TEST_F(NetworkFiles, SavingAgainReplacesTheFile) {
    const std::string path = saved("twice.con");
    app.network.lab_description = "changed";
    nf::save_config(app, path);
    EXPECT_NE(read_file(path).find("<description>\r\nchanged\r\n<vlan information>"),
              std::string::npos);
}

std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeSaving, ASavedFileKeepsTheRightsOfTheFileItReplaces) {
    const mode_t mask = umask(0);
    umask(mask);
    struct Case {
        const char* name;
        std::function<void(const std::string& file, const std::string& picture)> save;
    } cases[] = {
        {"one file",
         [](const std::string& file, const std::string& picture) {
             vexlab::platform::write_file_atomically(file, "new file");
             vexlab::platform::write_file_atomically(picture, "new picture");
         }},
        {"files together",
         [](const std::string& file, const std::string& picture) {
             vexlab::platform::write_files_together({{picture, "new picture"}, {file, "new file"}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vexlab::test::TempDir dir;
        const std::string file = dir.file("lab.exp"), picture = dir.file("lab.jpg");
        for (const mode_t rights : {0640, 0604}) {
            std::ofstream(file) << "old file";
            std::filesystem::permissions(file, std::filesystem::perms(rights));
            std::filesystem::remove(picture);
            c.save(file, picture);
            EXPECT_EQ(read_file(file), "new file");
            EXPECT_EQ(read_file(picture), "new picture");
            EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(rights));
            // A new file gets the usual rights.
            EXPECT_EQ(std::filesystem::status(picture).permissions(),
                      std::filesystem::perms(0666 & ~mask));
            EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));
        }
    }
}

// Files saved together that cannot all be put in place are all left as
// they were, whichever cannot, and nothing is left beside them.
TEST(SafeSaving, AFailedSaveOfFilesTogetherLeavesEveryOneAsItWas) {
    struct Case {
        const char* name;
        bool old_picture;
        const char* in_the_way;  // a folder stands there
    } cases[] = {
        {"the network file cannot be placed, the old picture is put back", true, "lab.exp"},
        {"the network file cannot be placed, the new picture is taken away", false, "lab.exp"},
        {"the picture cannot be placed", false, "lab.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vexlab::test::TempDir dir;
        const std::string file = dir.file("lab.exp"), picture = dir.file("lab.jpg");
        std::ofstream(file) << "old file";
        if (c.old_picture) {
            std::ofstream(picture) << "old picture";
            std::filesystem::permissions(picture, std::filesystem::perms(0640));
        }
        const std::string blocked = dir.file(c.in_the_way);
        std::filesystem::remove(blocked);
        std::filesystem::create_directory(blocked);
        std::ofstream(blocked + "/inside") << "kept";
        const std::string before = vexlab::test::tree_state(dir.path());
        EXPECT_THROW(
            vexlab::platform::write_files_together({{picture, "new picture"}, {file, "new file"}}),
            vexlab::platform::FileWriteError);
        EXPECT_EQ(vexlab::test::tree_state(dir.path()), before);
    }
}

// A writer replacing a picture and its network file again and again, killed
// at a random moment.  The network file is renamed last: whatever the
// moment, each file is whole and the picture is of the network file's save
// or of the save after it, never of an older one.  What is left beside them
// is the writer's own temporary files, and the next start removes those.
TEST(SafeSaving, AKilledSaveOfFilesTogetherNeverShowsANewFileWithAnOldPicture) {
    vexlab::test::TempDir dir;
    const std::string file = dir.file("lab.exp"), picture = dir.file("lab.jpg");
    const std::string padding(1 << 18, ' ');
    vexlab::platform::write_files_together({{picture, "0" + padding}, {file, "0"}});
    std::mt19937 random(20261212);
    for (int round = 0; round < 10; ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (int generation = 1;; ++generation) {
                const std::string text = std::to_string(generation);
                vexlab::platform::write_files_together({{picture, text + padding}, {file, text}});
            }
        }
        // Once the writer is under way, a moment within its next few pairs.
        const std::string before = read_file(file);
        for (int wait = 0; wait < 20000 && read_file(file) == before; ++wait) usleep(100);
        usleep(random() % 20000);
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

        const long shown = std::stol(read_file(file));
        const std::string drawn = read_file(picture);
        ASSERT_EQ(drawn.size(), std::to_string(std::stol(drawn)).size() + padding.size()) << drawn;
        EXPECT_GE(std::stol(drawn), shown);
        EXPECT_LE(std::stol(drawn), shown + 1);
        for (const auto& name : names_in(dir.path())) {
            if (name != "lab.exp" && name != "lab.jpg") {
                EXPECT_NE(name.find(".vexlab-"), std::string::npos) << name;
            }
        }
        // The start puts back the picture of a save cut between its renames.
        vexlab::platform::tidy_interrupted_writes(dir.path().string());
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));
        EXPECT_EQ(read_file(picture), read_file(file) + padding);
        if (::testing::Test::HasFailure()) return;
    }
}

// An export that failed leaves nothing that acts later: the export after it
// is what loads, and what stays after the next start.
TEST_F(NetworkFiles, AnExportAfterAFailedOneIsWhatLoadsAndStays) {
    const std::string first = read_file(exported("first.exp", example_file("two-lans")));
    const std::string second = read_file(exported("second.exp", example_file("three-routers")));
    vexlab::test::TempDir dir;
    const std::string file = dir.file("lab.exp"), picture = dir.file("lab.jpg");
    std::filesystem::create_directory(file);  // in the way of the first export
    EXPECT_THROW(nf::write_exported_network(file, first, "first picture"),
                 vexlab::platform::FileWriteError);
    std::filesystem::remove(file);
    nf::write_exported_network(file, second, "second picture");
    nf::load_network(app, file, NetworkLoad::ExportedFile);
    vexlab::platform::tidy_interrupted_writes(dir.path().string());
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));
    EXPECT_EQ(read_file(file), second);
    EXPECT_EQ(read_file(picture), "second picture");
    EXPECT_EQ(app.network.network_picture_path, picture);
}

// An export killed between its renames leaves a new picture beside the old
// network file.  Opening the network file first puts the old picture back,
// as the next start would, so the two that open belong together; the open
// of a pair with no cut export touches nothing.
TEST_F(NetworkFiles, AnOpenUndoesAnExportOfItsFilesCutBetweenItsRenames) {
    const std::string old_file = read_file(exported("old.exp", example_file("two-lans")));
    const std::string new_file = read_file(exported("new.exp", example_file("three-routers")));
    vexlab::test::TempDir dir;
    const std::string file = dir.file("lab.exp"), picture = dir.file("lab.jpg");
    std::ofstream(file, std::ios::binary) << old_file;
    std::ofstream(picture) << "new picture";
    std::ofstream(dir.file("lab.jpg.vexlab-old-CutAtRename1")) << "old picture";
    std::ofstream(dir.file("lab.exp.vexlab-tmp-CutAtRename1"), std::ios::binary) << new_file;
    nf::load_network(app, file, NetworkLoad::ExportedFile);
    EXPECT_EQ(read_file(file), old_file);
    EXPECT_EQ(read_file(picture), "old picture");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));

    // A picture copy whose change was done is the next save's or start's.
    std::ofstream(dir.file("lab.jpg.vexlab-old-DoneChange12")) << "older picture";
    const std::string before = vexlab::test::tree_state(dir.path());
    nf::load_network(app, file, NetworkLoad::ExportedFile);
    EXPECT_EQ(vexlab::test::tree_state(dir.path()), before);
}

// ------------------------------------------------------------------ leftovers

// The start removes the files of the writers' forms that no living writer
// holds, and nothing else, and no note is acted on, whatever it names.  A
// writer that lives keeps its file whatever its process number looks like:
// one of this very process (as the start would take a former process that
// had the same number for), one of another process.
TEST(Leftovers, TidyingRemovesOnlyTheFilesOfWritersThatAreGone) {
    vexlab::test::TempDir dir;
    const std::filesystem::path folder = dir.path() / "labs";
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "lab.exp").string();
    std::ofstream(path) << "the file";
    ASSERT_TRUE(killed_while_writing(path));
    ASSERT_EQ(names_in(folder).size(), 2u);

    // A writer in another process that still runs, and one in this process.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        vexlab::platform::AtomicFile file(path);
        file.write("being written");
        const std::string name = file.temporary_path();
        (void)!::write(ready[1], name.c_str(), name.size() + 1);
        pause();
        _exit(0);
    }
    char name[4096] = {};
    ASSERT_GT(::read(ready[0], name, sizeof name - 1), 0);
    const std::filesystem::path live = name;
    auto own = std::make_unique<vexlab::platform::AtomicFile>(path);
    own->write("being written here");
    const std::filesystem::path own_live = own->temporary_path();

    const auto planted = vexlab::test::plant_leftovers(folder, "lab.exp");
    std::map<std::filesystem::path, std::string> kept;
    for (const auto& leftover : planted)
        if (!leftover.removed_at_start)
            kept[leftover.path] = std::filesystem::is_directory(leftover.path)
                                      ? "a folder"
                                      : read_file(leftover.path.string());
    kept[path] = "the file";
    kept[live] = "being written";
    kept[own_live] = "being written here";

    vexlab::platform::tidy_interrupted_writes(folder.string());
    for (const auto& leftover : planted)
        EXPECT_EQ(std::filesystem::exists(leftover.path), !leftover.removed_at_start)
            << leftover.path;
    for (const auto& [file, bytes] : kept)
        EXPECT_EQ(std::filesystem::is_directory(file) ? "a folder" : read_file(file.string()),
                  bytes)
            << file;
    EXPECT_EQ(names_in(folder).size(), kept.size() - 1) << "the killed writer's file is left";

    // The writers write on and complete.
    own->write(", done");
    own->commit();
    EXPECT_EQ(read_file(path), "being written here, done");
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    vexlab::platform::tidy_interrupted_writes(folder.string());
    EXPECT_FALSE(std::filesystem::exists(live));
    vexlab::platform::tidy_interrupted_writes(dir.file("no such folder"));
}

}  // namespace
