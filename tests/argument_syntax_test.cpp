// Every argument token with words it accepts and words it refuses, what an
// accepted word leaves in the argument slots, and the interface tokens'
// context.

#include "interpreter/argument_syntax.h"

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "state/settings.h"
#include "support/test_database.h"

namespace {

using namespace vexlab;

// Each test starts from a fresh database in its own temporary folder, with the device tables
// seeded and R1 as the console's current device. The checks read and write the fixture's line,
// words, arguments and interface members, so a test sets those members before a check and reads
// them afterwards.
class ArgumentSyntaxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database file is created at this path before the session on the next line opens it.
        test::fresh_database(folder.file("commandsbackup.mdb"));
        app.session.open(folder.file("commandsbackup.mdb"));
        test::seed_device_tables(app.session);
        // The settings the tests write under R1 are the ones the checks read, for example access
        // list 7 for <AGNUM> and the held telnet session for <TELNET_ID>.
        app.console.device.current_device = "R1";
    }
    // One check on a fresh list of arguments.
    bool check(const std::string& token, const std::string& word) {
        // Clearing the slots first means each check's expectations count only the values that this
        // one check captured.
        arguments.clear();
        return take(token, word);
    }
    // One more check on the same line.
    bool take(const std::string& token, const std::string& word) {
        // The record is built anew on every call but holds references to the fixture's members, so
        // captured arguments and the interface choice carry over from one take to the next.
        interpreter::ArgumentCheck record{app, line, words, arguments, interface};
        return interpreter::check_argument_syntax(record, token, word);
    }
    test::TempDir folder;
    state::AppState app;
    std::string line;
    // words[0] is the command word, which selects the host-name rule for <WORD>. words[1] is the
    // interface type, which a check can rewrite.
    std::array<std::string, state::kCommandWords> words{};
    std::vector<std::string> arguments;
    interpreter::InterfaceChoice interface;
};

TEST_F(ArgumentSyntaxTest, EveryTokenAcceptsItsWordsAndRefusesOthers) {
    // R1's access list number is 7, so <AGNUM> accepts "7" and refuses "8". It also refuses "07",
    // so the comparison is on the text, not on the number.
    state::write_setting(app, "accesslist_num", "R1", "7");
    state::write_setting(app, "telnetsession_id", "R2", "3");  // the session R1 holds
    // R1 holds R2's telnet session, so id 3 is accepted. Id 4 belongs to R3, which R1 does not
    // hold, so it is refused, as is "nill".
    state::write_setting(app, "telneted_host1", "R1", "R2");
    state::write_setting(app, "telnetsession_id", "R3", "4");  // one R1 does not hold
    // Forty characters is the longest <WORD> that is accepted; forty-one is refused.
    const std::string forty(40, 'a'), forty_one(41, 'a');
    struct Case {
        const char* token;
        std::vector<const char*> accepted;
        std::vector<const char*> refused;
    } cases[] = {
        {"<A.B.C.D>",
         {"10.0.0.1", "010.0.0.1", "0010.0.0.1", "255.255.255.255"},
         {"10.0.0.256", "10.0.0", "10..0.1", "a.b.c.d", "", "+10.0.0.1", "-0.0.0.0"}},
        {"<WORD>", {"R1", forty.c_str()}, {"R1-a", "", "\xc3\xa4", forty_one.c_str()}},
        {"<NUMBER>", {"1200"}, {"1201", "x"}},
        {"<SECONDS>", {"-5", "3599"}, {"3600", "x"}},
        {"<MINUTES>", {"59"}, {"60"}},
        {"<PPP/HDLC>", {"ppp", "HDLC"}, {"slip"}},
        {"<ANUM>", {"1", "99"}, {"0", "100"}},
        {"<AGROUP>", {"50"}, {"100"}},
        {"<PERMIT/DENY>", {"Permit", "deny"}, {"allow"}},
        {"<AGNUM>", {"7"}, {"8", "07"}},
        {"<TELNET_ID>", {"3"}, {"4", "nill"}},
        {"<Dist_Metric>", {"1", "255"}, {"0", "256"}},
        {"<VLAN_NUM>", {"1", "1.5", "1005"}, {"0", "1006"}},
        {"<SPEED>", {"10", "100", "AUTO"}, {"1000"}},
        {"<PNUM>", {"0/1", "0/12"}, {"0/13", "1/1", "0/1/2", "x/1"}},
        {"<DUPLEX_TYPE>", {"full", "Half", "auto"}, {"quarter"}},
        {"<HH:MM:SS>", {"23:59:59", "0:0:0"}, {"24:00:00", "12:60:00", "12:00"}},
        {"<DAY>", {"31"}, {"32"}},
        {"<MONTH>", {"12"}, {"13"}},
        {"<YEAR>", {"2004", "2050"}, {"2003", "2051"}},
        {"<MAC_ADDR>", {"0000.0c12.3fab"}, {"0000.0C12.3FAB", "00000.0c12.3fab", "0000.0c12"}},
        {"<VIOLAT_MODE>", {"shutdown", "Restrict", "protect"}, {"drop"}},
        {"<MAX_MACADD>", {"132"}, {"133"}},
        {"<AREA_ID>", {"0", "40000", "65535"}, {"65536"}},
        {"<PROC_ID>", {"1"}, {"2"}},
        {"<CLOCK_RATE>", {"300", "8000000"}, {"299"}},
        {"<BANDWIDTH>", {"0", "44736"}, {"44737"}},
        {"<LMI_TYPE>", {"cisco", "ANSI", "q933a"}, {"q933"}},
        {"<PROTOCOL_NAME>", {"ip", "IP"}, {"ipx"}},
        {"<DLCI_NUM>", {"16", "1007"}, {"15", "1008"}},
        {"<SWITCH_TYPE>", {"basic-5ess", "pri-net5"}, {"Basic-5ess", "basic"}},
        {"<SPID_NUM>", {"123456789"}, {"1234567890"}},
        {"<DEST_PHONE>", {"0123456789"}, {"01234567890", "555-1234", ""}},
        {"<BROADCAST>", {"broadcast"}, {"Broadcast"}},
        {"<D_LIST_NUM>", {"1", "99", "0.5"}, {"0", "100"}},
        {"<PERMIT_DENY>", {"permit", "deny"}, {"Permit"}},
        {"<D_GROUP_NUM>", {"1", "99"}, {"0", "100"}},
        {"<LOOPBACK_NUM>", {"0", "9"}, {"10", "7.5", "-1"}},
        {"<UNLISTED>", {}, {"anything"}},
    };
    // Every word goes through check, so the slots are cleared each time, and a failure message
    // names both the token and the word.
    for (const auto& c : cases) {
        for (const char* word : c.accepted)
            EXPECT_TRUE(check(c.token, word)) << c.token << " " << word;
        for (const char* word : c.refused)
            EXPECT_FALSE(check(c.token, word)) << c.token << " " << word;
    }
}

// The word of a command that names a host keeps the host-name rule the
// designer keeps: letters, digits and hyphens, at most 40 characters.  The
// other words (passwords, VLAN and pool names) keep letters and digits.
TEST_F(ArgumentSyntaxTest, AHostNameWordTakesHyphensAsTheDesignerDoes) {
    const std::string forty(40, 'a'), forty_one(41, 'a');
    const std::vector<std::string> accepted = {"HQ-1", "R1", "a-b-c", forty};
    // These words are refused for breaking the host-name rule: symbols, underscores and dots,
    // non-ASCII or invalid UTF-8 bytes, a direction-override character, more than forty
    // characters, or an empty word.
    const std::vector<std::string> refused = {"R&2",
                                              "R-2_x.y",
                                              "R<b>2",
                                              "\xc3\xa4",
                                              "R\xe2\x80\xae"
                                              "1",
                                              "R\xff",
                                              forty_one,
                                              ""};
    // Each of these four commands names a host, so each gets the same accepted and refused words.
    for (const char* command : {"hostname", "ping", "traceroute", "telnet"}) {
        SCOPED_TRACE(command);
        words[0] = command;
        for (const auto& word : accepted) EXPECT_TRUE(check("<WORD>", word)) << word;
        for (const auto& word : refused) EXPECT_FALSE(check("<WORD>", word)) << word;
    }
    words[0] = "enable";
    // With a command that does not name a host, a hyphen is refused, while letters and digits are
    // still accepted.
    EXPECT_FALSE(check("<WORD>", "pass-word"));
    EXPECT_TRUE(check("<WORD>", "password1"));
}

TEST_F(ArgumentSyntaxTest, TextTokensReadTheWholeLine) {
    // A <LINE> word that opens with # captures the text up to the closing #, without the
    // delimiters. Without the delimiters, the word is refused.
    line = "description #link to R2#";
    EXPECT_TRUE(check("<LINE>", "#link"));
    EXPECT_EQ(arguments, std::vector<std::string>{"link to R2"});
    line = "description link";
    EXPECT_FALSE(check("<LINE>", "link"));
    EXPECT_TRUE(arguments.empty());  // a refused word takes no slot
    // For <BANNER>, the word is the delimiter, and the trimmed text between it and its next
    // occurrence is captured. An unclosed banner is refused, and so is a line that holds only
    // "banner".
    line = "banner motd $ Authorised use only $";
    EXPECT_TRUE(check("<BANNER>", "$"));
    EXPECT_EQ(arguments, std::vector<std::string>{"Authorised use only"});
    line = "banner motd $ open";
    EXPECT_FALSE(check("<BANNER>", "$"));
    line = "banner";
    EXPECT_FALSE(check("<BANNER>", "x"));
}

TEST_F(ArgumentSyntaxTest, AnEighthValueIsRefused) {
    // Seven values fill the slots. The eighth is refused and takes no slot.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(take("<DAY>", "1"));
    EXPECT_FALSE(take("<DAY>", "1"));
    EXPECT_EQ(arguments.size(), 7u);
}

// The checks choose an interface for the line; the console's own context is
// not touched.
TEST_F(ArgumentSyntaxTest, InterfaceTokensChooseTheInterfaceOnlyWhenTheDeviceHasIt) {
    // Assigning the two words empties the rest of the array.
    words = {"interface", "serial"};
    // This marker lets the last expectation show that the checks change only the line's interface
    // choice, not the console's.
    app.console.mode.current_interface = "before";
    // Port 9 does not exist on R1, so no interface is chosen.
    EXPECT_FALSE(check("<PORT_NUMBER>", "9"));
    EXPECT_FALSE(interface.current_interface);
    EXPECT_TRUE(check("<PORT_NUMBER>", "1"));
    EXPECT_EQ(interface.current_interface, "Serial1");  // as the tables spell it
    EXPECT_TRUE(check("<PORT_NUMBER>.<SUBINT_NUM>", "0.1"));
    EXPECT_EQ(interface.interface_number, "0");
    EXPECT_EQ(interface.subinterface_number, "1");
    // A subinterface number of 0 is refused, and so is a subinterface number that is not a number.
    EXPECT_FALSE(check("<PORT_NUMBER>.<SUBINT_NUM>", "0.0"));
    EXPECT_FALSE(check("<PORT_NUMBER>.<SUBINT_NUM>", "0.x"));
    words = {"interface", "bri"};
    // The check rewrites words[1] to the tables' spelling even when it refuses the port.
    EXPECT_FALSE(check("<PORT_NUMBER>", "0"));  // a 2501 has no ISDN interface
    EXPECT_EQ(words[1], "IsdnBri");
    // A loopback sets the interface name to "loopback" and stores its number as an integer.
    EXPECT_TRUE(check("<LOOPBACK_NUM>", "7"));
    EXPECT_EQ(interface.current_interface, "loopback");
    EXPECT_EQ(interface.loopback_number, 7);
    EXPECT_TRUE(arguments.empty());  // interface tokens capture nothing
    EXPECT_EQ(app.console.mode.current_interface, "before");
}

}  // namespace
