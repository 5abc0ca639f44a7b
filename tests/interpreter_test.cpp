// The command interpreter on a small catalogue written for the test (over
// the shipped network tables): abbreviations, ambiguity, incomplete lines,
// arguments, end markers, the mode after, the prefix rule and the dispatch.

#include "interpreter/interpreter.h"

#include <gtest/gtest.h>

#include <set>

#include "interpreter/catalogue_compiler.h"
#include "interpreter/dispatch.h"
#include "interpreter/mode_list.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "support/test_database.h"

namespace {

using vexlab::state::AppState;

const char* const kFixture = R"(
[router >]
enable          mode=# desc="Turn on privileged commands"
show            do=accept_only desc="Show running system information"
  clock         desc="Display the system clock"
  interfaces    desc="Interface status"
    end_cmd
    serial      desc="Serial"
      <PORT_NUMBER>
  ip            desc="IP information"
    route       desc="IP routing table"
    rip         desc="RIP"
[router #]
configure       mode=(config)# desc="Enter configuration mode"
  terminal      resp="Enter configuration commands, one per line.  End with CNTL/Z."
disable         mode=> desc="Turn off privileged commands"
debug           do=accept_only disabled desc="Debugging functions"
clock           do=accept_only desc="Manage the system clock"
  set
    <HH:MM:SS>
      <DAY>
        <MONTH>
          <YEAR>
            now
              please
                do
                  it
[router (config)#]
hostname        desc="Set system's network name"
  <WORD>        set=hostname
rename          do=config_access_list mode=(config-router)#
  <WORD>        set=hostname
interface       mode=(config-if)# do=enter_interface desc="Select an interface to configure"
  serial        desc="Serial"
    <PORT_NUMBER>.<SUBINT_NUM>
      point-to-point
    <PORT_NUMBER>
  ethernet
    0
  loopback
    <LOOPBACK_NUM>
ip              desc="Global IP configuration"
  routing       set=ip_routing desc="Enable IP routing"
  route
    <A.B.C.D>
      <A.B.C.D>
        <A.B.C.D> set=ip_route_network,ip_route_mask,ip_route_nexthop
ipx
  routing     do=accept_only
banner
  motd
    <BANNER>    set=banner_motd
line            mode=(config-line)# do=enter_line
  console
    0
  vty
    0
      4
end             mode=#
exit            mode=#
router          mode=(config-router)# do=enter_router
  rip
  ospf
    <PROC_ID>
vlan            do=accept_only
  <VLAN_NUM>
    name
      <WORD>
[router (config-if)#]
description     do=accept_only
  <LINE>
exit            mode=(config)#
frame-relay     do=accept_only
  map
    ip
      <A.B.C.D>
        <DLCI_NUM>
  interface-dlci
    <DLCI_NUM>
[router (config-router)#]
network         do=accept_only
  <A.B.C.D>
    end_cmd
    <A.B.C.D>
      area
        <AREA_ID>
[switch >]
enable          mode=#
[switch (config)#]
enable          mode=(config)# do=accept_only
)";

// The shipped handlers, without holding the fixture's words to the command
// dispatch: its commands only exercise the matcher.
vexlab::interpreter::CatalogueNames names(std::set<std::string> tokens) {
    // The tokens are the ones SetUp reads from tblevalsyntax, so the compiler sees the same token
    // set that the shipped database defines.
    auto names = vexlab::interpreter::shipped_names(std::move(tokens));
    // With the check off, the fixture can pair words with handlers freely. An example is rename
    // with config_access_list, which the refusal test relies on.
    names.check_dispatch = false;
    return names;
}

// Each test gets a fresh database file in its own temporary directory, with every command table
// emptied and filled from kFixture alone.
class InterpreterTest : public ::testing::Test {
protected:
    // The order matters here. The database file must exist before the session opens it. The tokens
    // must be read before the catalogue is compiled. The command tables must be emptied before the
    // compiled catalogue is stored, or shipped rows would stay beside the fixture's.
    void SetUp() override {
        vexlab::test::fresh_database(dir.file("commandsbackup.mdb"));
        app.session.open(dir.file("commandsbackup.mdb"));
        std::set<std::string> tokens;
        // These tokens are the argument words the catalogue compiler is told about.
        for (auto set = app.session.open_recordset("SELECT token FROM tblevalsyntax"); !set.eof();
             set.move_next())
            tokens.insert(set.text(0));
        app.session.execute("DELETE FROM tblsublabcmds");
        // The numbered tables tblsublabcmds1 to tblsublabcmds9 are cleared along with the plain
        // one, so no shipped command survives in any of them.
        for (int i = 1; i <= 9; ++i)
            app.session.execute("DELETE FROM tblsublabcmds" + std::to_string(i));
        vexlab::interpreter::store_catalogue(
            app.session,
            vexlab::interpreter::compile_catalogue({{"fixture", kFixture}}, names(tokens)));
        vexlab::test::seed_device_tables(app.session);
        // The console stands on device R1 as a router, and the tests read and write settings under
        // that name, as in read_setting(app, "hostname", "R1").
        app.console.device.current_device = "R1";
        app.console.device.host_name = "R1";
        app.console.device.device_kind = vexlab::state::DeviceKind::Router;
        // "nill" is the unset value the tests expect back:
        // ConfigPrefixIsKeptOnlyInInterfaceAndLineModes checks for it after "ip routing", and the
        // sub-mode tests check for it after leaving a sub-mode.
        app.console.mode.config_prefix = "nill";
        app.console.output.response_text = "nill";
    }

    // Sets the mode before every line, so each case starts from its own mode and not from the mode
    // the previous line left. The InterpreterState result is kept in line for verdict(), words()
    // and args(), while the mode after is read from app.
    void type(const std::string& mode, const std::string& typed) {
        app.console.mode.mode_suffix = vexlab::test::mode(mode);
        std::string text = vexlab::interpreter::normalise_command_line(typed);
        while (!text.empty() && text[0] == ' ') text.erase(0, 1);
        line = vexlab::interpreter::interpret_command(app, text);
    }

    // Success reads as the empty string, which is how the case table writes a successful verdict.
    std::string verdict() const {
        return std::string(vexlab::interpreter::verdict_text(line.verdict));
    }

    // Joins the eleven word slots up to the last non-empty one. Empty slots inside stay as empty
    // fields and trailing ones are dropped. For "vlan 1.5 name x", slot 1 is empty because 1.5
    // filled an argument, giving "vlan||name".
    std::string words() const {
        std::string out;
        int last = -1;
        for (int i = 0; i < 11; ++i)
            if (!line.command_words[i].empty()) last = i;
        for (int i = 0; i <= last; ++i) out += (i ? "|" : "") + line.command_words[i];
        return out;
    }

    // Lists the argument values in the order they were typed, separated by bars, or gives "" when
    // there are none.
    std::string args() const {
        std::string out;
        for (std::size_t i = 0; i < line.argument_values.size(); ++i)
            out += (i ? "|" : "") + line.argument_values[i];
        return out;
    }

    vexlab::test::TempDir dir;
    AppState app;
    // Holds the result of the last line typed, which the helpers above read.
    vexlab::interpreter::InterpreterState line;
};

// "sh ip r" is ambiguous because r starts both route and rip, so the words stop at show|ip. "ip"
// alone in (config)# is ambiguous against ipx, but "ip routing" succeeds because ip matches
// exactly. "IP routing" is ambiguous again, since the exact match holds only in lower case.
TEST_F(InterpreterTest, LinesGiveTheirVerdictWordsArgumentsAndMode) {
    // Each row gives the mode typed in, the line, the expected verdict, the expected words and
    // arguments, and the mode expected afterwards.
    struct Case {
        const char* mode;
        const char* line;
        const char* verdict;  // "" for success
        const char* words;
        const char* args;
        const char* mode_after;
    } cases[] = {
        // One word: abbreviations, the mode after, not found, ambiguous.
        {">", "en", "", "enable", "", "#"},
        {">", "ENABLE", "", "enable", "", "#"},
        {">", "conf", "Command Not Found", "", "", ">"},
        {"#", "d", "ambigious command", "", "", "#"},
        {"#", "debug", "command is disabled", "debug", "", "#"},
        {"(config)#", "ip", "ambigious command", "", "", "(config)#"},  // ip and ipx, one word
        {"(config)#", "hostname", "incomplete command", "hostname", "", "(config)#"},
        {"#", "disable", "", "disable", "", ">"},
        // Several words: abbreviated keywords give the full words.
        {"#", "conf t", "", "configure|terminal", "", "(config)#"},
        {">", "sh ip ro", "", "show|ip|route", "", ">"},
        {">", "sh ip r", "ambigious command", "show|ip", "", ">"},
        {">", "show  ip", "incomplete command", "show|ip", "", ">"},
        {">", "show interfaces", "", "show|interfaces", "", ">"},  // ends at its end marker
        {">", "show clock extra", "Command Not Found", "show|clock", "", ">"},
        {">", "show bogus", "Command Not Found", "show", "", ">"},
        {">", "s clock", "", "show|clock", "", ">"},
        {"(config)#", "ip routing", "", "ip|routing", "", "(config)#"},  // exact first word
        {"(config)#", "ip route 10.0.0.0 255.0.0.0 10.1.1.1", "", "ip|route",
         "10.0.0.0|255.0.0.0|10.1.1.1", "(config)#"},
        {"(config)#", "ip route 10.0.0.0 255.0.0.0", "incomplete command", "ip|route",
         "10.0.0.0|255.0.0.0", "(config)#"},
        {"(config)#", "ip route 10.0.0.256 255.0.0.0 1.1.1.1", "Command Not Found", "ip|route", "",
         "(config)#"},
        {"(config)#", "IP routing", "ambigious command", "", "",
         "(config)#"},  // exact only in lower case
        {"(config)#", "interface serial 0", "", "interface|serial", "", "(config-if)#"},
        {"(config)#", "int ethernet 0", "", "interface|ethernet|0", "", "(config-if)#"},
        {"(config)#", "interface serial 9", "Command Not Found", "interface|serial", "",
         "(config)#"},
        {"(config)#", "line vty 0 4", "", "line|vty|0|4", "", "(config-line)#"},
        {"(config)#", "line vty 0", "incomplete command", "line|vty|0", "", "(config)#"},
        {"(config)#", "hostname Lab1", "", "hostname", "Lab1", "(config)#"},
        // A host name takes hyphens, as a router's does; other signs not.
        {"(config)#", "hostname R1-a", "", "hostname", "R1-a", "(config)#"},
        {"(config)#", "hostname R1_a", "Command Not Found", "hostname", "", "(config)#"},
        {"(config)#", "vlan 1.5 name x", "", "vlan||name", "1.5|x", "(config)#"},
        {"(config)#", "banner motd # Welcome to R1 #", "", "banner|motd", "Welcome to R1",
         "(config)#"},
        {"(config)#", "banner motd # no end", "Command Not Found", "banner|motd", "", "(config)#"},
        {"(config-if)#", "description #link to R2#", "", "description", "link to R2",
         "(config-if)#"},
        {"(config-if)#", "description link", "Command Not Found", "description", "",
         "(config-if)#"},
        {"(config-router)#", "network 10.0.0.0", "", "network", "10.0.0.0", "(config-router)#"},
        {"(config-router)#", "network 10.0.0.0 e", "", "network||end_cmd", "10.0.0.0",
         "(config-router)#"},
        // Ten words complete; eleven do not.
        {"#", "clock set 10:00:00 1 1 2010 now please do it", "", "clock|set|||||now|please|do|it",
         "10:00:00|1|1|2010", "#"},
        {"#", "clock set 10:00:00 1 1 2010 now please do it again", "Command Not Found",
         "clock|set|||||now|please|do", "10:00:00|1|1|2010", "#"},
        {"#", "clock set 25:00:00 1 1 2010", "Command Not Found", "clock|set", "", "#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.line);
        // Clearing the interface keeps one case, such as "interface serial 0", from leaving a
        // current interface that a later case would start with.
        app.console.mode.current_interface.clear();
        type(c.mode, c.line);
        EXPECT_EQ(verdict(), c.verdict);
        EXPECT_EQ(words(), c.words);
        EXPECT_EQ(args(), c.args);
        // Both sides go through test::mode, so the mode after is compared in the same form that
        // type() sets.
        EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode(c.mode_after));
    }
}

// Only a line of one word fills matched_command_word, with the full word its abbreviation matched.
// command_line keeps the text as typed.
TEST_F(InterpreterTest, OneWordLinesNameTheirFirstWord) {
    type(">", "en");
    EXPECT_EQ(line.command_line, "en");
    EXPECT_EQ(line.matched_command_word, "enable");
    // A line of several words leaves it empty.
    type(">", "show clock");
    EXPECT_EQ(line.matched_command_word, "");
}

// match_line only reports the match. It gives the interface Serial0 and the subinterface number 1
// in its result, yet it leaves the console's interface, its mode and the frame_map_def table as
// they were. Typing the same line through interpret_command in
// SubinterfacesAreCreatedOnceAndGuardTheirMainInterface does create a frame_map_def row.
TEST_F(InterpreterTest, MatchingAloneChangesNothing) {
    app.console.mode.mode_suffix = vexlab::test::mode("(config)#");
    app.console.mode.current_interface = "serial1";
    const auto match = vexlab::interpreter::match_line(app, "interface serial 0.1 point-to-point");
    EXPECT_TRUE(match.succeeded());
    EXPECT_EQ(match.interface.current_interface, "Serial0");
    EXPECT_EQ(match.interface.subinterface_number, "1");
    EXPECT_EQ(app.console.mode.current_interface, "serial1");
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config)#"));
    EXPECT_EQ(app.session.scalar("SELECT count(*) FROM frame_map_def").to_int(), 0);
}

// "interface serial 0" sets the prefix to "Serial0", and "line console 0" sets it to
// "lineconsole". "ip routing", which enters neither mode, puts it back to "nill".
TEST_F(InterpreterTest, ConfigPrefixIsKeptOnlyInInterfaceAndLineModes) {
    app.console.mode.config_prefix = "serial0";
    type("(config)#", "interface serial 0");
    EXPECT_EQ(app.console.mode.config_prefix, "Serial0");
    EXPECT_EQ(app.console.mode.current_interface, "Serial0");
    type("(config)#", "line console 0");
    EXPECT_EQ(app.console.mode.config_prefix, "lineconsole");
    type("(config)#", "ip routing");
    EXPECT_EQ(app.console.mode.config_prefix, "nill");
}

// The refused "interface serial 9" keeps the earlier interface serial1. The refused subinterface
// 0.0 leaves the subinterface number empty.
TEST_F(InterpreterTest, ARefusedInterfaceLeavesNoInterfaceBehind) {
    app.console.mode.current_interface = "serial1";
    type("(config)#", "interface serial 9");
    EXPECT_EQ(app.console.mode.current_interface, "serial1");
    type("(config)#", "interface serial 0.0 point-to-point");
    EXPECT_EQ(verdict(), "Command Not Found");
    EXPECT_EQ(app.console.mode.subinterface_number, "");
}

// The first line enters (config-subif)# for Serial0 subinterface 1. Typing it again adds no second
// row, as the route_ip_def and frame_map_def counts of one show. While that subinterface exists,
// "interface serial 0" is refused with a message: the mode stays (config)#, the prefix is "nill"
// and no interface is current.
TEST_F(InterpreterTest, SubinterfacesAreCreatedOnceAndGuardTheirMainInterface) {
    type("(config)#", "interface serial 0.1 point-to-point");
    EXPECT_EQ(verdict(), "");
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config-subif)#"));
    EXPECT_EQ(app.console.mode.current_interface, "Serial0");
    EXPECT_EQ(app.console.mode.subinterface_number, "1");
    type("(config)#", "interface serial 0.1 point-to-point");
    EXPECT_EQ(app.session.scalar("SELECT count(*) FROM route_ip_def WHERE int_name = 'serial0.1'")
                  .to_int(),
              1);
    EXPECT_EQ(app.session.scalar("SELECT count(*) FROM frame_map_def").to_int(), 1);

    type("(config)#", "interface serial 0");
    EXPECT_EQ(app.console.output.response_text,
              "Please remove the subinterfaces before you configure an interface");
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config)#"));
    EXPECT_EQ(app.console.mode.config_prefix, "nill");
    EXPECT_EQ(app.console.mode.current_interface, "");

    // Once Serial1 has an IP address in route_ip_def, a subinterface on Serial1 is refused and the
    // response asks for that address to be removed.
    app.session.execute(
        "UPDATE route_ip_def SET ip = '10.0.0.1' WHERE ref = 1 AND int_name = 'Serial1'");
    type("(config)#", "interface serial 1.2 point-to-point");
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config)#"));
    EXPECT_NE(app.console.output.response_text.find("Please remove the IP address"),
              std::string::npos);
}

TEST_F(InterpreterTest, ARefusingHandlerUndoesTheWholeLine) {
    // The row writes the host name, then its handler refuses (Lab7 is no
    // access-list number): the line is not found and neither the table nor
    // the console changed.
    const std::string before =
        vexlab::state::read_setting(app, "hostname", "R1").value_or("missing");
    app.console.mode.config_prefix = "nill";
    type("(config)#", "rename Lab7");
    EXPECT_EQ(verdict(), "Command Not Found");
    // The host name setting read back equals the value captured before the line, so the setting
    // written by the set= row did not survive the refusal.
    EXPECT_EQ(vexlab::state::read_setting(app, "hostname", "R1").value_or("missing"), before);
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config)#"));
    EXPECT_EQ(app.console.device.host_name, "R1");
}

// The routing process is recorded as a single letter: "r" after "router rip" and "o" after "router
// ospf 1".
TEST_F(InterpreterTest, RouterCommandsChooseTheRoutingProcess) {
    type("(config)#", "router rip");
    EXPECT_EQ(app.console.mode.routing_protocol, "r");
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config-router)#"));
    type("(config)#", "router ospf 1");
    EXPECT_EQ(app.console.mode.routing_protocol, "o");
}

// Every configuration sub-mode takes a line of (config)# it does not know
// itself: the line leaves the sub-mode as "exit" does (nothing of the
// interface or line left prefixes its keys) and runs in (config)#.
TEST_F(InterpreterTest, ASubModeRunsTheLinesOfGlobalConfiguration) {
    // Three of these modes, (config-subif)#, (config-controller)# and (config-ext-nacl)#, have no
    // heading in the fixture, yet "hostname Edge" still runs through (config)#. In every case the
    // line's typed_mode is (config)#, the prefix returns to "nill", and the interface and switch
    // port are cleared.
    for (const char* sub_mode : {"(config-if)#", "(config-subif)#", "(config-router)#",
                                 "(config-line)#", "(config-controller)#", "(config-ext-nacl)#"}) {
        SCOPED_TRACE(sub_mode);
        app.console.mode.current_interface = "Serial0";
        app.console.mode.config_prefix = "serial0";
        app.console.mode.switch_port = "0/1";
        type(sub_mode, "hostname Edge");
        EXPECT_EQ(verdict(), "");
        EXPECT_EQ(words(), "hostname");
        EXPECT_EQ(line.typed_mode, vexlab::test::mode("(config)#"));
        EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config)#"));
        EXPECT_EQ(app.console.mode.config_prefix, "nill");
        EXPECT_EQ(app.console.mode.current_interface, "");
        EXPECT_EQ(app.console.mode.switch_port, "");
        EXPECT_EQ(vexlab::state::read_setting(app, "hostname", "R1").value_or("missing"), "Edge");
        // Restoring the host name to R1 means the "Edge" checked in the next loop pass was written
        // by that pass and not left over from this one.
        vexlab::state::write_setting(app, "hostname", "R1", "R1");
    }
    // A line of (config)# that opens a sub-mode opens it from there.
    app.console.mode.current_interface = "Serial0";
    // A (config)# line that opens a sub-mode does so even when typed in another sub-mode. The new
    // mode replaces the old one, and the interface set before is cleared.
    type("(config-if)#", "router ospf 1");
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config-router)#"));
    EXPECT_EQ(app.console.mode.routing_protocol, "o");
    EXPECT_EQ(app.console.mode.current_interface, "");
    type("(config-router)#", "interface serial 1");
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode("(config-if)#"));
    EXPECT_EQ(app.console.mode.current_interface, "Serial1");
}

// What the sub-mode knows stays its own, and what neither mode takes is the
// sub-mode's refusal: the mode and the interface stay, and so does every
// table when (config)# matches a line its handler then refuses.
TEST_F(InterpreterTest, ASubModeKeepsItsOwnLinesAndItsRefusals) {
    const std::string host = vexlab::state::read_setting(app, "hostname", "R1").value_or("missing");
    const struct {
        const char* mode;
        const char* line;
        const char* verdict;
    } cases[] = {
        {"(config-if)#", "description #to the core#", ""},
        {"(config-if)#", "frame-relay", "incomplete command"},
        {"(config-router)#", "network", "incomplete command"},
        {"(config-if)#", "frobnicate", "Command Not Found"},
        {"(config-if)#", "interface serial 9", "Command Not Found"},
        {"(config-line)#", "hostname", "Command Not Found"},
        {"(config-if)#", "rename Lab7", "Command Not Found"},
        {"(config-router)#", "rename Lab7", "Command Not Found"},
    };
    // Every case must leave the mode, the interface, the prefix and the host name exactly as they
    // were set before the line. "hostname" in (config-line)# reports Command Not Found, the
    // sub-mode's refusal, where (config)# alone would report an incomplete command. "rename Lab7"
    // is matched by (config)#, but its handler refuses it, so nothing changes.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.line);
        app.console.mode.current_interface = "Serial0";
        app.console.mode.config_prefix = "serial0";
        type(c.mode, c.line);
        EXPECT_EQ(verdict(), c.verdict);
        EXPECT_EQ(app.console.mode.mode_suffix, vexlab::test::mode(c.mode));
        EXPECT_EQ(app.console.mode.current_interface, "Serial0");
        EXPECT_EQ(app.console.mode.config_prefix, "serial0");
        EXPECT_EQ(vexlab::state::read_setting(app, "hostname", "R1").value_or("missing"), host);
    }
}

// Characters such as % and _ take part in matching only as themselves, so "_nable" and "e%" do not
// reach enable. Lines holding a quote are not found either.
TEST_F(InterpreterTest, TypedWildcardsAndQuotesMatchOnlyThemselves) {
    for (const char* line : {"%", "_nable", "e%", "'", "show '; DROP TABLE device; --"}) {
        SCOPED_TRACE(line);
        type(">", line);
        EXPECT_EQ(verdict(), "Command Not Found");
    }
    // After the quoted line, the device tables still hold rows.
    EXPECT_GT(app.session.scalar("SELECT count(*) FROM device").to_int() +
                  app.session.scalar("SELECT count(*) FROM device_def").to_int(),
              0);
}

// In # mode the list holds clock, configure and disable, in that order. debug, marked disabled, is
// left out. Each command is followed by the exact padding shown before its description, and the
// last line has no trailing "\r\n".
TEST_F(InterpreterTest, ModeListPadsEachCommandToItsDescription) {
    app.console.mode.mode_suffix = vexlab::test::mode("#");
    std::string list = vexlab::interpreter::mode_command_list(app);
    EXPECT_EQ(list,
              "list of supported Commands in this mode:\r\n"
              "clock" +
                  std::string(30, ' ') +
                  "Manage the system clock\r\n"
                  "configure" +
                  std::string(22, ' ') +
                  "Enter configuration mode\r\n"
                  "disable" +
                  std::string(26, ' ') + "Turn off privileged commands");
    // A list this short is not paged: the whole text goes into pending_output.
    vexlab::interpreter::list_mode_commands(app);
    EXPECT_FALSE(app.console.output.paging_active);
    EXPECT_EQ(app.console.output.pending_output, list);
}

TEST_F(InterpreterTest, LongModeListsArePaged) {
    // The fixture rows are cleared, so only the 26 rows inserted here are listed in > mode:
    // commandnumber100 to commandnumber124, each described as "d", and one 23-character command
    // with no description.
    app.session.execute("DELETE FROM tblsublabcmds");
    for (int i = 0; i < 25; ++i)
        app.session.execute(
            "INSERT INTO tblsublabcmds (\"index\", ref, commandprompt, command, modeafter, "
            "enabled, "
            "commanddesc) VALUES (?, 1, '>', ?, '>', 1, 'd')",
            {i + 1, "commandnumber" + std::to_string(100 + i)});
    app.session.execute(
        "INSERT INTO tblsublabcmds (\"index\", ref, commandprompt, command, modeafter, enabled) "
        "VALUES (99, 1, '>', 'abcdefghijabcdefghijklm', '>', 1)");
    app.console.mode.mode_suffix = vexlab::test::mode(">");
    vexlab::interpreter::list_mode_commands(app);
    const auto& out = app.console.output;
    EXPECT_TRUE(out.paging_active);
    ASSERT_EQ(out.output_lines.size(), 27u);
    EXPECT_EQ(out.output_lines[1], "abcdefghijabcdefghijklm");  // no padding past 20
    // A paged list ends its pending output with "\r\n--MORE--", which is exactly the 10 characters
    // compared.
    EXPECT_EQ(out.pending_output.substr(out.pending_output.size() - 10), "\r\n--MORE--");
}

}  // namespace
