// The show output engine and the template file: the key, the dispatch, the
// read-back of the written lines, and the field rules of both
// template engines on a pinned template.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <set>

#include "commands/show/show_output.h"
#include "commands/show/show_template.h"
#include "commands/show/startup_config.h"
#include "support/show_fixture.h"

namespace vexlab::test {
namespace {

using namespace commands::show;

std::time_t local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST(ShowKey, NamesTheDeviceAndTheKeywords) {
    struct Case {
        std::vector<std::string> words;
        state::DeviceKind kind;
        std::string model, key;
    } cases[] = {
        {{"show", "ip", "route"}, state::DeviceKind::Router, "2501", "show Router ip route"},
        {{"show", "vlan"}, state::DeviceKind::Switch, "2950", "show Switch vlan"},
        {{"show", "ip"}, state::DeviceKind::Pc, "PC", "show PC ip"},
        {{"show", "clock"}, state::DeviceKind::Router, "2501", "show clock"},
        {{"show", "history"}, state::DeviceKind::Switch, "2950", "show history"},
        // Argument positions are empty and leave no blank behind.
        {{"show", "interfaces", "serial", "", "", "", "", "", "", "", ""},
         state::DeviceKind::Router,
         "2501",
         "show Router interfaces serial"},
        {{"show", "frame-relay", "pvc", ""},
         state::DeviceKind::Router,
         "2501",
         "show Router frame-relay pvc"},
    };
    for (const auto& c : cases) EXPECT_EQ(show_key(c.words, c.kind, c.model), c.key);
}

TEST(ShowClock, HasNoLeadingZeros) {
    EXPECT_EQ(build_clock_output(local_time(2026, 12, 9, 9, 5, 7)), "9:5:7 Dec 9 2026\r\n");
    EXPECT_EQ(build_clock_output(local_time(2027, 1, 31, 23, 59, 10)), "23:59:10 Jan 31 2027\r\n");
}

TEST(Uptime, CountsWholeMinutesAcrossHoursAndMidnight) {
    const std::time_t opened = local_time(2026, 3, 10, 10, 5, 30);
    struct Case {
        std::time_t now;
        const char* minutes;
    } cases[] = {
        {local_time(2026, 3, 10, 10, 5, 59), "0"},   {local_time(2026, 3, 10, 11, 4, 0), "59"},
        {local_time(2026, 3, 10, 11, 5, 0), "60"},   {local_time(2026, 3, 10, 11, 6, 0), "61"},
        {local_time(2026, 3, 10, 12, 10, 0), "125"}, {local_time(2026, 3, 11, 0, 15, 0), "850"},
        {local_time(2026, 3, 10, 9, 0, 0), "0"},  // a clock set back shows no negative uptime
    };
    for (const auto& c : cases) EXPECT_EQ(get_uptime_minutes(opened, c.now), c.minutes);
    EXPECT_EQ(
        get_uptime_minutes(local_time(2026, 3, 10, 23, 50, 0), local_time(2026, 3, 11, 0, 10, 0)),
        "20");
}

// Every show command the catalogue offers prints something of its own: a
// listing built in code, or its block of the shipped template file.
class ShippedTemplate : public ShowFixture {};

TEST_F(ShippedTemplate, EveryCatalogueShowCommandHasABuilderOrABlock) {
    std::set<std::string> blocks;
    for (const auto& line : read_template_file(resources_dir() + "/showcommands.txt"))
        blocks.insert(line);
    std::set<std::string> built;
    for (const auto& listing : show_listings()) built.insert(std::string(listing.key));
    // The keys a command is answered by when it is not its own words.
    const std::map<std::string, std::vector<std::string>> answered_by = {
        {"show Router frame-relay pvc", {kPvcBlockKey}},
        {"show Router interfaces serial",
         {"show Router interfaces serial", "show Router interfaces serial framerelay"}},
        {"show Switch interfaces FastEthernet switchport", {kSwitchportKey}},
        {"show Switch interfaces FastEthernet", {kSwitchPortKey}},
        // A 1912's ports are its Ethernet0/n, listed by its own blocks.
        {"show Switch interfaces Ethernet switchport", {kSwitchportKey}},
        {"show Switch interfaces Ethernet", {std::string(kSwitchPortKey) + " 1912"}},
        {"show Switch interfaces", {"show Switch interfaces", "show Switch interfaces 1912"}},
        {"show Switch port-security",
         {"show Switch port-security", "show Switch port-security 1912"}},
        {"show Switch running-config",
         {"show Switch running-config", "show Switch running-config 1912"}},
        // A model's own block answers for devices of that model.
        {"show Router version",
         {"show Router version 2501", "show Router version 2503", "show Router version 2610",
          "show Router version 2620"}},
        {"show Router flash",
         {"show Router flash 2501", "show Router flash 2503", "show Router flash 2610",
          "show Router flash 2620"}},
        {"show Switch version", {"show Switch version 2950", "show Switch version 1912"}},
        // The argument check names the ISDN interface by its table name.
        {"show Router interfaces bri", {"show Router interfaces IsdnBri"}},
    };

    std::set<std::string> keys;
    const std::function<void(int, std::int64_t, std::string)> walk =
        [&](int level, std::int64_t parent, std::string key) {
            bool has_children = false, may_end = false;
            db::Recordset rows = session.open_recordset(
                "SELECT \"index\", command FROM " +
                    db::quote_identifier("tblsublabcmds" + std::to_string(level)) +
                    " WHERE ref = ? ORDER BY rowid",
                {parent});
            for (; !rows.eof(); rows.move_next()) {
                has_children = true;
                const std::string word = rows.text(1);
                if (word == "end_cmd") {
                    may_end = true;
                    continue;
                }
                walk(level + 1, rows.field(0).to_int(), word[0] == '<' ? key : key + " " + word);
            }
            if (!has_children || may_end) keys.insert(key);
        };
    const std::pair<int, const char*> kinds[] = {{1, "Router"}, {2, "Switch"}, {3, "PC"}};
    for (const auto& [kind, device_word] : kinds) {
        db::Recordset roots = session.open_recordset(
            "SELECT \"index\" FROM " + db::quote_identifier("tblsublabcmds") +
                " WHERE ref = ? AND command = 'show' ORDER BY rowid",
            {kind});
        ASSERT_FALSE(roots.eof()) << device_word;
        for (; !roots.eof(); roots.move_next())
            walk(1, roots.field(0).to_int(), std::string("show ") + device_word);
    }
    ASSERT_GT(keys.size(), 40u);
    for (const auto& key : keys) {
        // The catalogue's history and clock are keyed without the device word.
        if (key.ends_with(" history") || key.ends_with(" clock") || built.count(key)) continue;
        auto it = answered_by.find(key);
        for (const auto& block :
             it == answered_by.end() ? std::vector<std::string>{key} : it->second)
            EXPECT_TRUE(blocks.count(block)) << key << ": no block " << block;
    }
    // The startup configuration is saved from the running configuration's
    // block of the device kind, and, once saved, listed by its own block;
    // write terminal lists its own.
    for (const char* block :
         {"show Router running-config", "show Switch running-config", "show Router startup-config",
          "show Switch startup-config", "write terminal", "show Router interfaces loopback"})
        EXPECT_TRUE(blocks.count(block)) << block;
}

// show version and show flash answer each model with its own block: the
// listing names the device's model and its image, never another model's.
TEST_F(ShippedTemplate, VersionAndFlashNameTheDevicesOwnModel) {
    struct Model {
        const char* model;
        const char* device;  // a default-network device made this model
        const char* image;
    } models[] = {
        {"2501", "R1", "c2500-i-l.120-7.T"},  {"2503", "R1", "c2500-is-l.120-7.T"},
        {"2610", "R1", "c2600-i-mz.121-5.T"}, {"2620", "R1", "c2600-is-mz.121-5.T"},
        {"2950", "2950", "c2950-"},           {"1912", "2950", "cat1900-"},
    };
    for (const auto& own : models) {
        sql("UPDATE device SET Dev_cat = ? WHERE Device_Name = ?", {own.model, own.device});
        const bool router = std::string(own.device) == "R1";
        std::vector<std::string> keys = {router ? "show Router version" : "show Switch version"};
        if (router) keys.push_back("show Router flash");
        for (const auto& key : keys) {
            const std::string out = build_show_output(key, context(own.device)).text;
            EXPECT_NE(out.find(own.image), std::string::npos) << own.model << " " << key;
            if (key.ends_with("version")) {
                EXPECT_NE(out.find(std::string(own.model) + " "), std::string::npos) << own.model;
            }
            for (const auto& other : models) {
                if (std::string(other.model) == own.model) continue;
                EXPECT_EQ(out.find(std::string(" ") + other.model + " "), std::string::npos)
                    << own.model << " " << key << " names " << other.model;
                EXPECT_EQ(out.find(other.image), std::string::npos)
                    << own.model << " " << key << " names " << other.image;
            }
        }
    }
}

// Every switch listing that names ports names them as the switch's model
// does: a 2950 its FastEthernet0/n (fa0/n), a 1912 its Ethernet0/n (e0/n),
// each reading port n from the same settings.
TEST_F(ShippedTemplate, SwitchListingsNameTheModelsOwnPorts) {
    struct Model {
        const char* model;
        const char* port_word;  // the word the port listing is asked with
        const char* own_port;   // how the listings name port 2
        const char* other_port;
        const char* own_interface;  // how the configuration names port 2
        const char* other_interface;
    } models[] = {
        {"2950", "FastEthernet", "fa0/2", "e0/", "interface FastEthernet0/2",
         "interface Ethernet0/"},
        {"1912", "Ethernet", "e0/2", "fa0/", "interface Ethernet0/2", "FastEthernet0/"},
    };
    set("2950", "FastEthernet0/2_trunk_opmode", "trunk");
    set("2950", "FastEthernet0/2_description", "uplink");
    for (const auto& m : models) {
        sql("UPDATE device SET Dev_cat = ? WHERE Device_Name = '2950'", {m.model});
        const std::string port_line = std::string("show interfaces ") + m.port_word + " 0/2";
        const std::pair<std::string, ShowContext> listings[] = {
            {"show Switch interfaces", context("2950")},
            {"show Switch port-security", context("2950")},
            {"show Switch vlan", context("2950")},
            {"show Switch interfaces trunk", context("2950")},
            {std::string("show Switch interfaces ") + m.port_word,
             context("2950", port_line, {"show", "interfaces", m.port_word, ""})},
        };
        for (const auto& [key, c] : listings) {
            const std::string out = build_show_output(key, c).text;
            EXPECT_NE(out.find(m.own_port), std::string::npos) << m.model << " " << key;
            EXPECT_EQ(out.find(m.other_port), std::string::npos) << m.model << " " << key;
        }
        EXPECT_NE(
            build_show_output(std::string("show Switch interfaces ") + m.port_word,
                              context("2950", port_line, {"show", "interfaces", m.port_word, ""}))
                .text.find("Description: uplink"),
            std::string::npos)
            << m.model;

        // The running configuration, and the startup configuration saved
        // from it.
        save_running_config(session, tables, "2950", state::DeviceKind::Switch, "Switch",
                            template_path);
        for (const char* key : {"show Switch running-config", "show Switch startup-config"}) {
            const std::string out = build_show_output(key, context("2950")).text;
            EXPECT_NE(out.find(std::string(m.own_interface) + "\r\n switchport access vlan\r\n1"
                                                              "\r\n switchport mode\r\ntrunk"),
                      std::string::npos)
                << m.model << " " << key;
            EXPECT_EQ(out.find(m.other_interface), std::string::npos) << m.model << " " << key;
        }
    }
}

TEST(ShowHistory, ListsTheTypedLinesInOrder) {
    EXPECT_EQ(build_history_output({"", "enable", "", "sh hist"}), "enable\r\nsh hist\r\n");
    EXPECT_EQ(build_history_output({""}), "");
}

class ShowEngine : public ShowFixture {
protected:
    void SetUp() override {
        ShowFixture::SetUp();
        use_template_file(std::string(VEXLAB_FIXTURES_DIR) + "/show/field_rules.txt");
    }
};

TEST_F(ShowEngine, DropsEmptyLinesAndKeepsLinesOfBlanks) {
    write_template("show Router gaps\n \nx\n\n");
    EXPECT_EQ(build_show_output("show Router gaps", context()).text, " \r\nx\r\n");
}

TEST_F(ShowEngine, AKeyWithoutBlockPrintsNothing) {
    EXPECT_EQ(build_show_output("show Router nothing here", context()).text, "");
    // write terminal is answered by its own block only.
    EXPECT_EQ(build_show_output("write terminal", context()).text, "");
    write_template("write terminal\nlisting\n\n");
    EXPECT_EQ(build_show_output("write terminal", context()).text, "listing\r\n");
}

TEST_F(ShowEngine, AMissingTemplateFilePrintsNothing) {
    auto c = context();
    c.template_path = dir.file("no-such-file.txt");
    EXPECT_EQ(build_show_output("show Router field rules", c).text, "");
}

TEST_F(ShowEngine, FillsFieldsByTheirRules) {
    set("R1", "banner_motd", "a long banner text");
    auto c = context();
    c.current_interface = "Ethernet0";
    sql("UPDATE int_det SET description = '' WHERE int_name = 'Ethernet0' AND ref = 1");
    c.opened_at = local_time(2026, 3, 10, 10, 5, 0);
    c.now = local_time(2026, 3, 10, 11, 4, 0);
    const std::string out = build_show_output("show Router field rules", c).text;
    EXPECT_EQ(out, crlf_lines({
                       // R1 is padded up to where "  Mode" stood; Mode starts at column 24.
                       "Hostname:R1" + std::string(12, ' ') + "Mode",
                       // A value longer than its room pushes the text on.
                       "Banner:a long banner text x",
                       "Uptime 59",
                       // "uptime" with text after it is an ordinary name, found nowhere.
                       "Up ",
                       "A R1",
                       // An interface cell without text reads as unassigned.
                       "Desc UA",
                       "Motd a long banner text after",
                       " ",
                       // A key heads every block it names; a key line with a
                       // trailing blank is another key.
                       "second block",
                   }));
}

TEST_F(ShowEngine, TheTrailingTextIsFoundWithItsOwnBlanksAfterIt) {
    // "up " first stands after the field, so R1 is padded up to it; "up"
    // alone would be found at the start of the line and add no blanks.
    write_template("show Router anchor\nup: $hostname up \n\n");
    EXPECT_EQ(build_show_output("show Router anchor", context()).text,
              "up: R1" + std::string(10, ' ') + "up \r\n");
}

TEST_F(ShowEngine, ACellWithoutValueAddsOnlyItsTrailingText) {
    set("R1", "banner_motd", db::Value::null());
    write_template("show Router motd\nMotd $banner_motd after\n\n");
    EXPECT_EQ(build_show_output("show Router motd", context()).text, "Motd  after\r\n");
}

TEST_F(ShowEngine, AValueTheDeviceHasNotSetNeverShowsItsMarker) {
    set("R1", "vtp_domain", "nill");
    set("R1", "banner_motd", "nill");
    write_template(
        "show Router unset\n"
        "VTP Domain Name : $vtp_domain\n"
        "$banner_motd\n"
        "Both $vtp_domain and $banner_motd\n"
        // A line that shows something of the device keeps it and loses the
        // unset value; so does one whose other field is found nowhere.
        "Host $hostname domain $vtp_domain end\n"
        "A $nothing_here B $vtp_domain\n"
        "kept\n\n"
        "show Router ip interface\n"
        "Int $int_name $vtp_domain\n"
        "Motd $banner_motd\n\n");
    EXPECT_EQ(build_show_output("show Router unset", context()).text,
              crlf_lines({"Host R1" + std::string(10, ' ') + "domain  end", "kept"}));
    // The per-interface engine keeps to the same rule.
    EXPECT_EQ(build_show_output("show Router ip interface", context()).text,
              crlf_lines({"Int Ethernet0 ", "Int Serial0 ", "Int Serial1 "}));
    // A value the device does have is shown as it is.
    set("R1", "vtp_domain", "Lab");
    EXPECT_EQ(
        build_show_output("show Router unset", context()).text,
        crlf_lines({"VTP Domain Name : Lab", "Both Lab" + std::string(11, ' ') + "and ",
                    "Host R1" + std::string(10, ' ') + "domain Lab" + std::string(9, ' ') + "end",
                    "A Lab", "kept"}));
}

TEST_F(ShowEngine, AKeyTheDeviceHasNoColumnForDropsTheField) {
    write_template("show Router who\nName $hostname end\n\n");
    EXPECT_EQ(build_show_output("show Router who", context("Nobody")).text, "Name \r\n");
}

TEST_F(ShowEngine, PerInterfaceBlocksRepeatForEveryInterface) {
    routed("R1", "Serial0", "10.1.1.1", "255.255.255.0", true, "o", 7);
    sql("UPDATE int_det SET description = '' WHERE int_name = 'Serial0' AND ref = 1");
    auto c = context();
    c.current_interface = "serial1";
    const ShowOutput out = build_show_output("show Router ip interface", c);
    EXPECT_EQ(out.text, crlf_lines({
                            "Int Ethernet0",
                            "Desc Not Set" + std::string(7, ' ') + " end",
                            "Area -1",
                            "Host R1",  //
                            "Int Serial0",
                            // No "UA" here: the blanks before the trailing text still go in.
                            "Desc " + std::string(14, ' ') + " end",
                            "Area 7",
                            "Host R1",  //
                            "Int Serial1",
                            "Desc Not Set" + std::string(7, ' ') + " end",
                            "Area -1",
                            "Host R1",
                        }));
    // The console keeps its interface.
    EXPECT_EQ(out.current_interface, "serial1");
}

TEST_F(ShowEngine, LmiBlocksOnlyForFrameRelayInterfaces) {
    sql("UPDATE int_det SET encap_short = 'framerelay' WHERE int_name = 'Serial1' AND ref = 1");
    EXPECT_EQ(build_show_output("show Router frame-relay lmi", context()).text, "LMI Serial1\r\n");
}

TEST_F(ShowEngine, VirtualLinksOnlyForTheFirstInterface) {
    EXPECT_EQ(build_show_output("show Router ip ospf virtual-links", context()).text,
              "VL Ethernet0\r\n");
    // A device without interfaces prints nothing.
    EXPECT_EQ(build_show_output("show Router ip ospf virtual-links", context("2950")).text, "");
}

TEST_F(ShowEngine, SwitchportListingReadsTheTypedPort) {
    set("2950", "FastEthernet0/3_vlan", "20");
    set("2950", "FastEthernet0/3_trunk_opmode", "trunk");
    auto c = context("2950", "sh int fa 0/3 sw",
                     {"show", "interfaces", "FastEthernet", "", "switchport"});
    c.current_interface = "interfaces0/3";
    const ShowOutput out = build_show_output("show Switch interfaces FastEthernet switchport", c);
    EXPECT_EQ(out.text, "Access VLAN 20\r\nMode trunk\r\n");
}

TEST_F(ShowEngine, APortListingReadsOnlyTheTypedPort) {
    write_template(
        "show Switch interfaces FastEthernet port_num\nfa$port  $_line $_vlan\n"
        "Description: $_description\n\n");
    set("2950", "FastEthernet0/5_vlan", "20");
    set("2950", "FastEthernet0/5_line", "down");
    auto c = context("2950", "show interfaces FastEthernet 0/5",
                     {"show", "interfaces", "FastEthernet", ""});
    EXPECT_EQ(build_show_output("show Switch interfaces FastEthernet", c).text,
              "fa0/5  down 20\r\n");
    set("2950", "FastEthernet0/5_description", "printer");
    EXPECT_EQ(build_show_output("show Switch interfaces FastEthernet", c).text,
              "fa0/5  down 20\r\nDescription: printer\r\n");
}

// A block keyed by the show key and the device's model answers for that
// model; other models get the key's own block.  Counted facts fill fields,
// and a kind the device lacks leaves its line out.
TEST_F(ShowEngine, AModelsOwnBlockAnswersInPlaceOfTheKeys) {
    write_template(
        "show Router thing\nplain\n\n"
        "show Router thing 2501\nown\nserial $serial_interfaces\nbri $bri_interfaces\n\n"
        "show Router thing 2620\nother\n\n");
    EXPECT_EQ(build_show_output("show Router thing", context("R1")).text, "own\r\nserial 2\r\n");
    sql("UPDATE device SET Dev_cat = '2610' WHERE Device_Name = 'R1'");
    EXPECT_EQ(build_show_output("show Router thing", context("R1")).text, "plain\r\n");
}

TEST_F(ShowEngine, VtpFactsCountTheVlansAndReadTheRevision) {
    write_template("show Switch vtp status\nrev $revision_number\nvlans $vlan_count\n\n");
    EXPECT_EQ(build_show_output("show Switch vtp status", context("2950")).text,
              "rev 0\r\nvlans 1\r\n");
    // VLAN 1 is counted once, whatever the VLAN table holds; a revision
    // that is no number (a network saved without one) reads as 0.
    sql("INSERT INTO vlan_info (vlan_num, vlan_name) VALUES (20, 'a'), (1, 'again'), (30, 'b')");
    set("2950", "vtp_revision", "7");
    EXPECT_EQ(build_show_output("show Switch vtp status", context("2950")).text,
              "rev 7\r\nvlans 3\r\n");
    set("2950", "vtp_revision", db::Value());
    EXPECT_EQ(build_show_output("show Switch vtp status", context("2950")).text,
              "rev 0\r\nvlans 3\r\n");
}

TEST_F(ShowEngine, BareLoopbackGetsItsNumber) {
    auto c = context();
    c.current_interface = "loopback";
    c.loopback_number = 1;
    EXPECT_EQ(build_show_output("show Router nothing", c).current_interface, "loopback1");
    c.current_interface = "loopback2";
    EXPECT_EQ(build_show_output("show Router nothing", c).current_interface, "loopback2");
}

TEST_F(ShowEngine, ShowHistoryEndsWithTheLineThatAskedForIt) {
    auto c = context("R1", "sh hist", {"show", "history"});
    c.history = {"", "enable", "sh hist"};
    EXPECT_EQ(build_show_output("show history", c).text, "enable\r\nsh hist\r\n");
}

}  // namespace
}  // namespace vexlab::test
