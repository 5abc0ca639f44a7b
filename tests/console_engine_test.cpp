// The console engine below the transcripts: the order of the keys it sends
// itself, a locked key refused once, the pager, double clicks, determinism,
// the history of a new session, and telnet sessions: how they close, where
// the escape returns and which device a password prompt belongs to.

#include "console/console_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "commands/show/probe_commands.h"
#include "commands/show/session_output.h"
#include "commands/show/show_context.h"
#include "networkfiles/network_loader.h"
#include "platform/text.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"
#include "state/settings.h"
#include "state/vocabulary.h"
#include "support/test_database.h"

namespace {

using vexlab::console::ConsoleEngine;
namespace keys = vexlab::console::keys;

class ConsoleEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
        app.program_folder = folder.path().string();
        app.session.open(folder.file("commandsbackup.mdb"));
        app.open_mode.start_as_router = true;
        engine.form_load();
        engine.press(keys::enter);
    }
    // The session as text: after the start text, CR LF shown as new lines.
    std::string session() const {
        std::string text = engine.text();
        const std::string prefix = vexlab::console::start_text() + "\r\n";
        if (text.rfind(prefix, 0) == 0) text = text.substr(prefix.size());
        std::string out;
        for (char c : text)
            if (c != '\r') out += c;
        return out;
    }
    std::string caret_line() const {
        const std::string& text = engine.text();
        auto start = text.rfind('\n', engine.control().caret() ? engine.control().caret() - 1 : 0);
        start = start == std::string::npos ? 0 : start + 1;
        auto end = text.find("\r\n", start);
        return text.substr(start, end - start);
    }
    void line(const std::string& typed) {
        engine.type(typed);
        engine.press(keys::enter);
    }
    // Puts long output where a show command leaves it, and answers an
    // empty line with it.
    void long_output(int count) {
        std::string out;
        for (int i = 1; i <= count; ++i) out += "line " + std::to_string(i) + "\r\n";
        out.resize(out.size() - 2);
        app.console.output.pending_output = out;
        app.console.output.output_needs_paging = true;
        engine.press(keys::enter);
    }

    vexlab::test::TempDir folder;
    vexlab::state::AppState app;
    vexlab::platform::ScriptedDialogs dialogs;
    ConsoleEngine engine{app, dialogs};
};

TEST_F(ConsoleEngineTest, AfterEveryAnswerTheCaretEndsThePromptLine) {
    EXPECT_EQ(session(), "R1>\n");
    EXPECT_EQ(caret_line(), "R1>");
    line("enable");
    EXPECT_EQ(session(), "R1>enable\nR1#\n");
    EXPECT_EQ(caret_line(), "R1#");
    EXPECT_EQ(engine.control().caret(), engine.text().size() - 2);  // before the last CR LF
}

TEST_F(ConsoleEngineTest, KeysTheConsoleSendsItselfArriveAfterTheKeyInOrder) {
    // Right sends Up and End: the Up is swallowed, the caret comes back.
    engine.type("en");
    engine.press(keys::right);
    EXPECT_EQ(caret_line(), "R1>en");
    EXPECT_EQ(engine.control().caret(), engine.text().size() - 2);
    engine.press(keys::left);
    EXPECT_EQ(engine.control().caret(), engine.text().size() - 2);
}

TEST_F(ConsoleEngineTest, ALockedKeyIsRefusedOnlyOnce) {
    engine.press(keys::backspace);  // at the bare prompt: refused
    engine.press(keys::del);        // Delete: always refused
    engine.type("x");
    EXPECT_EQ(caret_line(), "R1>x");
    engine.press(keys::backspace);  // now allowed
    EXPECT_EQ(caret_line(), "R1>");
}

TEST_F(ConsoleEngineTest, ADoubleClickNeverTakesTheLineEnd) {
    engine.type("ena");
    const std::string before = engine.text();
    engine.double_click();
    EXPECT_EQ(engine.text(), before);
    engine.type("ble");
    engine.press(keys::enter);
    EXPECT_EQ(session(), "R1>enable\nR1#\n");
}

// Whatever key or click takes the caret away from the typing place, what is
// typed next lands at the end of the line being typed, after its prompt;
// Backspace takes the last typed character, never the prompt or the line
// break before it, and Return answers the whole line.
TEST_F(ConsoleEngineTest, TypingAlwaysLandsAtTheEndOfTheLineBeingTyped) {
    line("enable");
    const struct {
        const char* name;
        std::function<void(ConsoleEngine&)> away;
    } cases[] = {
        {"Home", [](ConsoleEngine& e) { e.press(keys::home); }},
        {"Home twice", [](ConsoleEngine& e) { e.press(keys::home), e.press(keys::home); }},
        {"the caret put at the start", [](ConsoleEngine& e) { e.text_control().set_caret(0); }},
        {"the caret put on the line above",
         [](ConsoleEngine& e) { e.text_control().set_caret(e.text().size() - 8); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.type("disabl");
        c.away(engine);
        engine.type("eZ");
        c.away(engine);
        engine.press(keys::backspace);
        EXPECT_EQ(caret_line(), "R1#disable");
        engine.press(keys::enter);
        EXPECT_TRUE(session().ends_with("R1#disable\nR1>\n")) << session();
        line("enable");
    }
    // At the bare prompt Backspace after Home takes nothing.
    engine.press(keys::home);
    engine.press(keys::backspace);
    EXPECT_TRUE(session().ends_with("R1>enable\nR1#\n")) << session();
    EXPECT_EQ(caret_line(), "R1#");
}

TEST_F(ConsoleEngineTest, PagerShowsTwentyLinesThenLinePageAndEnd) {
    long_output(45);
    std::string s = session();
    EXPECT_NE(s.find("line 20\n--MORE--\n"), std::string::npos) << s;
    EXPECT_EQ(s.find("line 21"), std::string::npos);
    engine.press(keys::enter);  // one more line
    s = session();
    EXPECT_NE(s.find("line 20\nline 21\n--MORE--"), std::string::npos) << s;
    engine.press(keys::character(' '));  // the next twenty
    s = session();
    EXPECT_NE(s.find("line 41\n--MORE--"), std::string::npos) << s;
    EXPECT_EQ(s.find("line 42"), std::string::npos);
    engine.press(keys::character(' '));  // the rest and the prompt
    s = session();
    EXPECT_NE(s.find("line 45\nR1>"), std::string::npos) << s;
    EXPECT_EQ(s.find("--MORE--"), std::string::npos);
    EXPECT_FALSE(app.console.output.paging_active);
    EXPECT_EQ(caret_line(), "R1>");
}

// The marker stands alone on its line whatever the host name: the blank a
// Space leaves goes, and a Backspace takes nothing of the marker itself.
TEST_F(ConsoleEngineTest, TheMarkerStandsAloneWhateverTheHostName) {
    line("enable");
    for (const std::string host : {"R", "R1234", "Floor1912", "ARouterNamedAtLength24"}) {
        SCOPED_TRACE(host);
        line("configure terminal");
        line("hostname " + host);
        line("end");
        long_output(65);
        engine.press(keys::character(' '));
        EXPECT_EQ(caret_line(), "--MORE--");
        engine.press(keys::backspace);
        EXPECT_EQ(caret_line(), "--MORE--");
        engine.press(keys::character(' '));
        EXPECT_EQ(caret_line(), "--MORE--");
        engine.press(keys::character('q'));
        EXPECT_EQ(caret_line(), host + "#");
    }
}

TEST_F(ConsoleEngineTest, PagerEdges) {
    long_output(20);  // exactly twenty lines: written at once
    EXPECT_NE(session().find("line 20\nR1>"), std::string::npos);
    EXPECT_FALSE(app.console.output.paging_active);

    long_output(21);
    engine.press(keys::enter);  // line 21 and the prompt
    EXPECT_NE(session().rfind("line 21\nR1>"), std::string::npos) << session();
    EXPECT_FALSE(app.console.output.paging_active);

    long_output(30);
    engine.press(keys::character('q'));  // any other key ends the listing
    std::string s = session();
    EXPECT_EQ(s.substr(s.size() - 4), "\nR1>") << s;
    EXPECT_EQ(caret_line(), "R1>");
    EXPECT_EQ(s.find("q"), std::string::npos);
    EXPECT_EQ(s.rfind("--MORE--"), std::string::npos);
    EXPECT_FALSE(app.console.output.paging_active);

    long_output(40);
    engine.press(keys::up);  // an arrow ends it too
    EXPECT_FALSE(app.console.output.paging_active);
    line("enable");
    EXPECT_NE(session().rfind("R1>enable\nR1#"), std::string::npos) << session();
}

TEST_F(ConsoleEngineTest, TheSameKeysGiveTheSameTranscript) {
    auto run = [](vexlab::state::AppState& state, const std::string& db) {
        state.session.open(db);
        state.open_mode.start_as_router = true;
        vexlab::platform::ScriptedDialogs d;
        ConsoleEngine e(state, d);
        e.form_load(ConsoleEngine::Clock::time_point{});
        for (const char* l : {"", "en", "conf t", "int s 0", "ip add 10.0.0.1 255.0.0.0", "exit",
                              "hostname X", "bogus", "end"}) {
            e.type(l);
            e.press(keys::enter);
        }
        e.press(keys::up);
        e.press(keys::up);
        e.press(keys::enter);
        return e.text();
    };
    vexlab::test::TempDir a, b;
    vexlab::test::fresh_database(a.file("db"));
    vexlab::test::fresh_database(b.file("db"));
    vexlab::state::AppState first, second;
    EXPECT_EQ(run(first, a.file("db")), run(second, b.file("db")));
}

TEST_F(ConsoleEngineTest, ANewSessionCutsTheHistoryBack) {
    line("enable");
    line("show");
    line("logout");
    engine.press(keys::enter);  // a new session
    line("enable");
    const auto& history = app.console.command_history;
    ASSERT_EQ(history.size(), 4u);  // entry 0 unused, then enable, show, enable
    engine.form_load();             // the console opened again
    engine.press(keys::enter);
    line("disable");
    EXPECT_EQ(app.console.command_history.size(), 2u);
    EXPECT_EQ(app.console.command_history[1], "disable");
}

// The router and switch simulators have no home device until a telnet
// session leaves one: the home of a network simulator opened before them
// is not theirs, and Ctrl+^ x there changes nothing.
TEST_F(ConsoleEngineTest, ASimulatorOpenedAfterTheNetworkSimulatorHasNoHomeToEscapeTo) {
    const struct {
        bool router;
        const char* prompt;
    } cases[] = {{true, "R1>"}, {false, "2950>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        app.open_mode.start_as_router = app.open_mode.start_as_switch = false;
        engine.form_load();
        engine.press(keys::enter);
        ASSERT_EQ(app.console.device.home_device, "R1");
        engine.form_unload();
        app.open_mode.start_as_router = c.router;
        app.open_mode.start_as_switch = !c.router;
        engine.form_load();
        engine.press(keys::enter);
        engine.press(keys::ctrl_caret);
        engine.press(keys::character('x'));
        EXPECT_EQ(caret_line(), c.prompt);
        EXPECT_EQ(app.console.mode.mode_suffix, vexlab::state::CommandMode::User);
    }
}

// A refused line prints its message alone: output a line before left behind
// (long enough to page) is dropped, and the next line does not print it.
TEST_F(ConsoleEngineTest, ARefusedLineDropsOutputLeftOverFromTheLineBefore) {
    std::string left_over;
    for (int i = 1; i <= 25; ++i) left_over += "left over " + std::to_string(i) + "\r\n";
    app.console.output.pending_output = left_over;
    app.console.output.output_needs_paging = true;
    line("frobnicate");
    EXPECT_EQ(session(), "R1>frobnicate\nCommand Not Found\nR1>\n");
    line("");
    line("enable");
    EXPECT_EQ(session(), "R1>frobnicate\nCommand Not Found\nR1>\nR1>enable\nR1#\n");
    EXPECT_FALSE(app.console.output.paging_active);
}

// Whatever key meets the failure, the console reports it (in the program's
// words, never the engine's nor the statement) and goes on at a new prompt.
TEST_F(ConsoleEngineTest, AFailingStatementIsReportedAndTheConsoleGoesOn) {
    app.session.execute("DROP TABLE tblsublabcmds1");
    line("show clock");
    EXPECT_NE(session().find("% Command failed: the database " + app.session.path() +
                             " does not hold the tables the program expects"),
              std::string::npos)
        << session();
    EXPECT_EQ(session().find("no such table"), std::string::npos) << session();
    EXPECT_EQ(caret_line(), "R1>");

    engine.type("show ");
    EXPECT_NO_THROW(engine.press(keys::character('?')));
    EXPECT_EQ(caret_line(), "R1>");
    engine.type("sh ?");
    EXPECT_EQ(caret_line(), "R1>");
    EXPECT_EQ(session().find("SELECT"), std::string::npos) << session();

    app.session.execute("DROP TABLE tblsublabcmds");
    EXPECT_NO_THROW(engine.press(keys::character('?')));  // the list of the mode
    EXPECT_EQ(caret_line(), "R1>");
    line("enable");
    EXPECT_EQ(caret_line(), "R1>");
}

// The network simulator, with R1's enable password "one".
class NetworkConsoleTest : public ConsoleEngineTest {
protected:
    void SetUp() override {
        vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
        app.program_folder = folder.path().string();
        app.session.open(folder.file("commandsbackup.mdb"));
        engine.form_load();
        ASSERT_TRUE(vexlab::state::write_setting(app, "enable_password", "R1", "one"));
        engine.press(keys::enter);
    }
    static std::string network(const std::string& name) {
        return std::string(VEXLAB_TRANSCRIPTS_DIR) + "/networks/" + name;
    }
    bool session_ends_with(const std::string& end) const {
        const std::string text = session();
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
};

// Ctrl+^ x after a load comes back to the loaded network's start device,
// and what the console kept of the old home device's password is not put
// on it: after the console's own load, and after one the labs window makes
// past the console, whose start device bears the old home device's name.
TEST_F(NetworkConsoleTest, ALoadedNetworksStartDeviceIsHome) {
    const struct {
        const char* file;
        bool by_the_console;
        const char* start;
    } cases[] = {
        {"branches-ab.exp", true, "RA"},
        {"two-lans.exp", false, "R1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine.form_load();
        ASSERT_TRUE(vexlab::state::write_setting(app, "enable_password", "R1", "one"));
        engine.press(keys::enter);
        engine.switch_device("R2", "R2");  // leaves R1, whose password is kept for the way back
        if (c.by_the_console) {
            ASSERT_TRUE(engine.load_network_file(network(c.file),
                                                 vexlab::state::NetworkLoad::ExportedFile));
        } else {
            vexlab::networkfiles::load_network(app, network(c.file),
                                               vexlab::state::NetworkLoad::LabNetwork);
            engine.network_loaded();
        }
        EXPECT_EQ(app.console.device.home_device, c.start);
        engine.press(keys::enter);  // the new session starts
        engine.press(keys::ctrl_caret);
        engine.press(keys::character('x'));
        const std::string start = c.start;
        EXPECT_EQ(caret_line(), start + "#");
        line("disable");
        line("enable");
        EXPECT_TRUE(session_ends_with(start + "#disable\n" + start + ">enable\n" + start + "#\n"))
            << session();
        EXPECT_TRUE(dialogs.shown().empty());
    }
}

// A virtual link typed on one router is kept with the network: saved and
// loaded again, it comes up when the other router names it, and the area
// behind that router is then reached through it.
TEST_F(NetworkConsoleTest, AVirtualLinkHalfIsKeptBySaveAndLoad) {
    engine.form_load();  // R1 without a password
    engine.press(keys::enter);
    auto lines = [&](std::initializer_list<const char*> typed) {
        for (const char* each : typed) line(each);
    };
    // R1 in areas 0 and 1, R2 in areas 1 and 2, their links up (R3's end of
    // R2's Serial1 too), so that each goes by the router id named below.
    lines({"enable", "conf t", "interface ethernet 0", "ip address 10.0.0.1 255.0.0.0",
           "no shutdown", "exit", "interface serial 0", "ip address 12.0.0.1 255.0.0.0",
           "no shutdown", "exit", "router ospf 1", "network 10.0.0.0 0.255.255.255 area 0",
           "network 12.0.0.0 0.255.255.255 area 1", "area 1 virtual-link 23.0.0.2", "end"});
    engine.switch_device("R3", "R3");
    lines({"enable", "conf t", "interface serial 0", "no shutdown", "end"});
    engine.switch_device("R2", "R2");
    lines({"enable", "conf t", "interface serial 0", "ip address 12.0.0.2 255.0.0.0", "no shutdown",
           "exit", "interface serial 1", "ip address 23.0.0.2 255.0.0.0", "no shutdown", "exit",
           "router ospf 1", "network 12.0.0.0 0.255.255.255 area 1",
           "network 23.0.0.0 0.255.255.255 area 2", "end"});
    const std::string path = folder.file("areas.con");
    vexlab::networkfiles::save_config(app, path);
    const auto r1_learns_area_2 = [&] {
        engine.switch_device("R1", "R1");
        line("show ip route");
        return session().find("\nO IA      23.0.0.0       [110/128]") != std::string::npos;
    };
    ASSERT_FALSE(r1_learns_area_2());

    ASSERT_TRUE(engine.load_network_file(path, vexlab::state::NetworkLoad::ConfigurationFile));
    engine.press(keys::enter);
    engine.switch_device("R2", "R2");
    lines({"enable", "conf t", "router ospf 1", "area 1 virtual-link 12.0.0.1", "end"});
    EXPECT_TRUE(r1_learns_area_2()) << session();
}

// A refused file: the box says why, after the window's end of the load, and
// the network stays.
TEST_F(NetworkConsoleTest, ARefusedFileLeavesTheNetworkAndSaysWhy) {
    const std::string path = folder.file("not-a-network.exp");
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("no network here\n", file);
    std::fclose(file);
    std::size_t shown_at_end = 99;
    EXPECT_FALSE(engine.load_network_file(path, vexlab::state::NetworkLoad::ExportedFile, {},
                                          [&] { shown_at_end = dialogs.shown().size(); }));
    EXPECT_EQ(shown_at_end, 0u);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Vexlab");
    EXPECT_EQ(dialogs.shown()[0].text.rfind("The network file could not be loaded.\n" + path, 0),
              0u)
        << dialogs.shown()[0].text;
    EXPECT_TRUE(app.table_set.is_default());
    EXPECT_EQ(app.console.device.current_device, "R1");
    EXPECT_EQ(app.console.device.home_device, "R1");
}

// Ctrl+^ x on the home device with no session to leave gives the privileged
// prompt only once the device's enable password is given: owed, the
// console stays at the user prompt; at its open prompt the keys are held
// and the prompt goes on.
TEST_F(NetworkConsoleTest, TheEscapeOnTheHomeDeviceGivesNoPrivilegeStillOwed) {
    auto escape = [&] {
        engine.press(keys::ctrl_caret);
        engine.press(keys::character('x'));
    };
    escape();
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::state::CommandMode::User);
    line("enable");
    ASSERT_TRUE(app.console.password.enable_password_entry);
    escape();
    EXPECT_TRUE(app.console.password.enable_password_entry);
    line("one");
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::state::CommandMode::Privileged);
    line("disable");
    escape();
    EXPECT_EQ(app.console.mode.mode_suffix, vexlab::state::CommandMode::Privileged);
}

// ---------------------------------------------------------------- telnet sessions

// The network simulator on the built-in network, R1 and R2 joined by their
// serial line, 10.1.1.1 and 10.1.1.2; R1 starts at its privileged prompt.
struct SessionBench {
    SessionBench() {
        vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
        app.program_folder = folder.path().string();
        app.session.open(folder.file("commandsbackup.mdb"));
        engine.form_load();
        engine.press(keys::enter);
        serial("10.1.1.1");
        pick("R2");
        serial("10.1.1.2");
        pick("R1");
        line("enable");
    }
    void line(const std::string& typed) {
        engine.type(typed);
        engine.press(keys::enter);
    }
    void serial(const std::string& address, const std::string& interface = "0") {
        for (const std::string& typed :
             {std::string("enable"), std::string("configure terminal"),
              "interface serial " + interface, "ip address " + address + " 255.255.255.0",
              std::string("no shutdown"), std::string("end")})
            line(typed);
    }
    void pick(const std::string& device) { engine.switch_device(device, device); }
    void escape() {
        engine.press(keys::ctrl_caret);
        engine.press(keys::character('x'));
    }
    void set(const char* key, const char* device, const char* value) {
        ASSERT_TRUE(vexlab::state::write_setting(app, key, device, value));
    }
    // The prompt the console shows: the host name and the mode.
    std::string prompt() const {
        return app.console.device.host_name +
               std::string(vexlab::state::prompt_suffix(app.console.mode.mode_suffix));
    }
    bool typing_password() const {
        return app.console.password.login_password_entry ||
               app.console.password.enable_password_entry;
    }
    vexlab::interpreter::Verdict verdict() const { return engine.last_line().verdict; }
    // What a command printed, up to the prompt after it.
    std::string show(const std::string& command) {
        line(command);
        const std::string& text = engine.text();
        const auto from = text.rfind(command) + command.size() + 2;
        return text.substr(from, text.size() - from - 2 - prompt().size());
    }
    bool console_line_idle(const std::string& command) {
        return show(command).find("con 0" + std::string(16, ' ') + "idle") != std::string::npos;
    }
    bool no_session_open() {
        return vexlab::commands::show::open_sessions(app.session, app.table_set).empty();
    }

    vexlab::test::TempDir folder;
    vexlab::state::AppState app;
    vexlab::platform::ScriptedDialogs dialogs;
    ConsoleEngine engine{app, dialogs};
};

constexpr const char* kSessionsHeading =
    "Conn Host                Address             Byte  Idle Conn Name\r\n";
constexpr auto kNotFound = vexlab::interpreter::Verdict::NotFound;

// exit and logout in a session, and disconnect of its number, each close it
// entirely: no device lists it, the reached device's console line is idle
// again, and resume of its number is refused like a number never used.
TEST(TelnetSession, AClosedSessionIsListedNowhereAndCannotBeResumed) {
    const struct {
        const char* way;
        std::function<void(SessionBench&)> close;
    } cases[] = {
        {"exit", [](SessionBench& t) { t.line("exit"); }},
        {"logout", [](SessionBench& t) { t.line("logout"); }},
        {"logout at #",
         [](SessionBench& t) {
             t.line("enable");
             t.line("logout");
         }},
        {"disconnect",
         [](SessionBench& t) {
             t.escape();
             t.line("disconnect 1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        SessionBench t;
        t.line("telnet 10.1.1.2");
        ASSERT_EQ(t.prompt(), "R2>");
        ASSERT_FALSE(t.no_session_open());
        c.close(t);
        EXPECT_EQ(t.prompt(), "R1#");

        EXPECT_TRUE(t.no_session_open());
        EXPECT_EQ(t.show("show sessions"), kSessionsHeading);
        EXPECT_TRUE(t.console_line_idle("show users"));
        for (const char* resume : {"resume 1", "resume"}) {
            t.line(resume);
            EXPECT_EQ(t.verdict(), kNotFound) << resume;
            EXPECT_EQ(t.prompt(), "R1#");
        }
        t.pick("R2");
        EXPECT_TRUE(t.console_line_idle("show users"));
    }
}

// Ctrl+^ x returns one session at a time, each time to the prompt the
// session was opened or resumed at: > stays >, # stays #, two sessions deep
// either way round.
TEST(TelnetSession, TheEscapeReturnsAtThePrivilegeTheSessionWasOpenedAt) {
    const struct {
        bool outer_privileged, inner_privileged;
    } cases[] = {{false, true}, {true, false}, {false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.outer_privileged) + std::to_string(c.inner_privileged));
        SessionBench t;
        if (!c.outer_privileged) t.line("disable");
        const std::string outer = t.prompt();
        t.line("telnet 10.1.1.2");
        if (c.inner_privileged) t.line("enable");
        const std::string inner = t.prompt();
        t.line("telnet 10.1.1.1");
        ASSERT_EQ(t.prompt(), "R1>");
        t.escape();
        EXPECT_EQ(t.prompt(), inner);
        t.escape();
        EXPECT_EQ(t.prompt(), outer);

        t.line(c.inner_privileged ? "enable" : "disable");
        const std::string resumed_at = t.prompt();
        t.line("resume 1");
        ASSERT_EQ(t.prompt(), "R2>");
        t.escape();
        EXPECT_EQ(t.prompt(), resumed_at);
    }
}

// A password prompt stays with the device it was raised for: moved to
// another device by a telnet, a resume, the escape or the diagram, the
// console takes no prompt along, and the password typed there is a line
// like any other, which opens nothing.
TEST(TelnetSession, APasswordPromptRaisedOnOneDeviceNeverAcceptsInputOnAnother) {
    // R1's secret, owed again after the console left R1 and came back.
    auto owe_r1 = [](SessionBench& t) {
        t.set("secret_password", "R1", "sesame");
        t.pick("R2");
        t.pick("R1");
    };
    const struct {
        const char* name;
        const char* password;  // the password of the prompt left behind
        std::function<void(SessionBench&)> move;
        const char* lands;
    } cases[] = {
        {"R1's owed secret, first line a telnet", "sesame",
         [&](SessionBench& t) {
             owe_r1(t);
             t.line("telnet 10.1.1.2");
         },
         "R2>"},
        {"R1's owed secret, first line a resume", "sesame",
         [&](SessionBench& t) {
             t.line("telnet 10.1.1.2");
             t.escape();
             owe_r1(t);
             t.line("resume 1");
         },
         "R2>"},
        {"R1's owed secret, its prompt open, then the diagram", "sesame",
         [&](SessionBench& t) {
             owe_r1(t);
             t.line("enable");
             ASSERT_TRUE(t.typing_password());
             t.pick("R2");
         },
         "R2>"},
        {"R2's vty login, then the escape", "cisco",
         [](SessionBench& t) {
             t.set("linevty_pass", "R2", "cisco");
             t.line("disable");
             t.line("telnet 10.1.1.2");
             ASSERT_TRUE(t.typing_password());
             t.escape();
         },
         "R1>"},
        {"R2's vty login, then the diagram", "cisco",
         [](SessionBench& t) {
             t.set("linevty_pass", "R2", "cisco");
             t.line("telnet 10.1.1.2");
             ASSERT_TRUE(t.typing_password());
             t.pick("R3");
         },
         "R3>"},
        {"R2's enable in a session, then the escape", "two2",
         [](SessionBench& t) {
             t.set("secret_password", "R2", "two2");
             t.line("disable");
             t.line("telnet 10.1.1.2");
             t.line("enable");
             ASSERT_TRUE(t.typing_password());
             t.escape();
         },
         "R1>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench t;
        c.move(t);
        ASSERT_FALSE(t.typing_password());
        ASSERT_EQ(t.prompt(), c.lands);
        t.line(c.password);
        EXPECT_EQ(t.verdict(), kNotFound);
        EXPECT_FALSE(t.typing_password());
        EXPECT_EQ(t.prompt(), c.lands);
        // A login left unfinished opened no session to take up later.
        if (std::string(c.password) == "cisco") {
            EXPECT_TRUE(t.no_session_open());
        }
    }
}

// R1's owed secret is asked on R1 once the console is back there, after a
// line typed on R1, and only R1's secret opens R1's privileged mode.
TEST(TelnetSession, AnOwedPasswordIsAskedBackOnItsOwnDevice) {
    SessionBench t;
    t.set("secret_password", "R1", "sesame");
    t.set("secret_password", "R2", "two2");
    t.pick("R2");
    t.pick("R1");
    t.line("telnet 10.1.1.2");
    t.line("enable");
    ASSERT_TRUE(t.typing_password());
    t.line("two2");
    EXPECT_EQ(t.prompt(), "R2#");
    t.line("logout");
    EXPECT_EQ(t.prompt(), "R1>");
    EXPECT_FALSE(t.typing_password());
    t.line("enable");
    ASSERT_TRUE(t.typing_password());
    t.line("two2");
    EXPECT_TRUE(t.typing_password());
    t.line("sesame");
    EXPECT_EQ(t.prompt(), "R1#");
}

// The line after which a password is asked is answered under itself, before
// "password:", whatever kind of line it is, and the command typed after the
// password prints only its own answer.  R1 owes its secret again once the
// diagram has moved the console away and back; R2 asks a vty password.
TEST(TelnetSession, TheLineAfterWhichAPasswordIsAskedIsAnsweredUnderItself) {
    auto owe_r1 = [](SessionBench& t) {
        t.set("secret_password", "R1", "sesame");
        t.pick("R2");
        t.pick("R1");
    };
    const struct {
        const char* name;
        std::function<void(SessionBench&)> before;  // leaves the console at a prompt
        const char* opening_line;
        const char* password;
        // The lines the opening line prints before "password:"; a listing
        // that pages prints all of them (more than a page), unpaged.
        std::size_t answer_lines;
    } cases[] = {
        {"a show listing that pages",
         [&](SessionBench& t) {
             for (int i = 0; i < 12; ++i) t.line("show clock");  // the history grows past a page
             owe_r1(t);
         },
         "show history", "sesame", 21},
        {"a one-line answer", owe_r1, "show clock", "sesame", 1},
        {"an empty line", owe_r1, "", "sesame", 0},
        {"a telnet", [](SessionBench& t) { t.set("linevty_pass", "R2", "cisco"); },
         "telnet 10.1.1.2", "cisco", 1},
        {"enable in a session",
         [](SessionBench& t) {
             t.set("secret_password", "R2", "two2");
             t.line("telnet 10.1.1.2");
         },
         "enable", "two2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench t;
        c.before(t);
        const std::string at = t.prompt();
        t.line(c.opening_line);
        ASSERT_TRUE(t.typing_password());
        EXPECT_FALSE(t.app.console.output.paging_active);
        const std::string& text = t.engine.text();
        const std::string typed = at + c.opening_line + "\r\n";
        const std::size_t from = text.rfind(typed) + typed.size();
        const std::string answer = text.substr(from, text.rfind("password:") - from);
        EXPECT_EQ(answer.find(vexlab::state::kMoreMarker), std::string::npos) << answer;
        std::size_t lines = 0;
        for (std::size_t at_line = answer.find("\r\n"); at_line != std::string::npos;
             at_line = answer.find("\r\n", at_line + 2))
            ++lines;
        if (c.answer_lines > 20) {
            EXPECT_GT(lines, 20u) << answer;
        } else {
            EXPECT_EQ(lines, c.answer_lines) << answer;
        }
        t.line(c.password);
        ASSERT_FALSE(t.typing_password());
        // Neither the next command nor the one after it prints anything else.
        EXPECT_EQ(t.show("show sessions"), kSessionsHeading);
        EXPECT_EQ(t.show("show sessions"), kSessionsHeading);
    }
}

// The hosts a device's show sessions lists and the hosts its show users
// names under the line in use, each joined by ", ".
std::string sessions_hosts(const std::string& listing) {
    std::string hosts;
    for (const auto& row : vexlab::text::split(listing, "\r\n")) {
        if (row.size() < 25 || row.rfind("Conn", 0) == 0) continue;
        hosts += (hosts.empty() ? "" : ", ") + vexlab::text::trim(row.substr(5, 20));
    }
    return hosts;
}
std::string users_hosts(const std::string& listing) {
    const auto rows = vexlab::text::split(listing, "\r\n");
    if (rows.size() < 2 || rows[1].size() < 34) return "no line in use";
    const std::string& row = rows[1];
    const std::string hosts = vexlab::text::trim(row.substr(26, row.rfind("00:00:00") - 26));
    return hosts == "idle" ? std::string() : hosts;
}

// In the chain R1 to R2 to R3 (R2's Serial1 to R3's Serial0, 10.2.2.0/24),
// every device's show users names the sessions its show sessions lists,
// the ones it holds, after each telnet, escape, resume, exit and
// disconnect: on the device the console is on as typed there, on the others
// as they would list them.  disconnect of a number the device does not hold
// is refused and changes nothing.
TEST(TelnetSession, EveryDeviceOfAChainListsTheSessionsItHoldsInBothListings) {
    SessionBench t;
    t.pick("R2");
    t.serial("10.2.2.1", "1");
    t.pick("R3");
    t.serial("10.2.2.2");
    t.pick("R1");
    t.line("enable");
    const char* const devices[] = {"R1", "R2", "R3"};
    const struct {
        const char* step;  // a typed line, or "escape"
        const char* lands;
        const char* held[3];  // the hosts R1, R2 and R3 hold sessions to
        bool refused = false;
    } steps[] = {
        {"telnet 10.1.1.2", "R2>", {"R2", "", ""}},
        {"telnet 10.2.2.2", "R3>", {"R2", "R3", ""}},
        {"escape", "R2>", {"R2", "R3", ""}},
        {"escape", "R1#", {"R2", "R3", ""}},
        {"disconnect 2", "R1#", {"R2", "R3", ""}, true},
        {"resume 1", "R2>", {"R2", "R3", ""}},
        {"resume 2", "R3>", {"R2", "R3", ""}},
        {"exit", "R2>", {"R2", "", ""}},
        {"telnet 10.2.2.2", "R3>", {"R2", "R3", ""}},
        {"escape", "R2>", {"R2", "R3", ""}},
        {"disconnect 1", "R2>", {"R2", "R3", ""}, true},
        {"disconnect 3", "R2>", {"R2", "", ""}},
        {"escape", "R1#", {"R2", "", ""}},
        {"disconnect 1", "R1#", {"", "", ""}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.step) + " to " + s.lands);
        if (std::string(s.step) == "escape") {
            t.escape();
        } else {
            t.line(s.step);
            EXPECT_EQ(t.verdict() == kNotFound, s.refused);
        }
        ASSERT_EQ(t.prompt(), s.lands);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(devices[i]);
            std::string sessions, users;
            if (vexlab::text::iequals(t.app.console.device.current_device, devices[i])) {
                sessions = t.show("show sessions");
                users = t.show("show users");
            } else {
                vexlab::commands::show::ShowContext context(t.app.session, t.app.table_set);
                context.device = devices[i];
                context.home_device = t.app.console.device.home_device;
                sessions = vexlab::commands::show::build_sessions_output(context);
                users = vexlab::commands::show::build_users_output(context);
            }
            EXPECT_EQ(sessions_hosts(sessions), s.held[i]) << sessions;
            EXPECT_EQ(users_hosts(users), s.held[i]) << users;
        }
    }
}

}  // namespace
