// A lab run without its window: the load, the checking engine, the practice
// console, the device chooser, the countdown, the score and the answers.

#include "labs/lab_run.h"

#include <gtest/gtest.h>

#include "labs/lab_answers.h"
#include "labs/lab_diagram.h"
#include "support/lab_fixture.h"

namespace {

using vexlab::console::KeyEvent;
namespace keys = vexlab::console::keys;
using vexlab::labs::LabDeviceChooser;
using vexlab::test::LabFixture;

// Basics: four steps on R1 and R2, the third with two chained exits.
// Repeat: two commands at one prompt.  Menu: a first step on S1.  Gaps:
// steps without commands.  Nothing: no commands at all.
constexpr const char* kRows = R"(
table sublab
columns index | sublabnane | networkpath | description | flashcard | flashcardtitle | ref
1 | Basics  | net.gif | Two routers | Card text | Card title | 1
2 | Other   | nill    | nill        | nill      | nill       | 1
3 | Menu    | net.gif | Menu switch | nill      | nill       | 1
4 | Gaps    | nill    | Empty steps | nill      | nill       | 1
5 | Nothing | nill    | nill        | nill      | nill       | 1
6 | Repeat  | nill    | nill        | Text only | nill       | 1
table instructions
columns index | instruction | ref | device
1  | Enable      | 1 | R1
2  | Configure   | 1 | R1
3  | Leave       | 1 | R1
4  | On R2       | 1 | R2
10 | Other step  | 2 | R1
20 | Menu        | 3 | S1
21 | Enable S1   | 3 | S1
30 | Empty first | 4 | R1
31 | Has one     | 4 | R1
32 | Empty       | 4 | R1
33 | Empty too   | 4 | R1
34 | Last        | 4 | R1
35 | Nothing here | 5 | R1
40 | Enable      | 6 | R1
41 | Show twice  | 6 | R1
table comrestble
columns index | command | response | comprompt | resprompt | ref1
1  | enable               | nill                          | >            | #            | 1
2  | configure terminal   | Enter configuration commands. | #            | (config)#    | 2
3  | interface ethernet 0 | nill                          | (config)#    | (config-if)# | 2
4  | exit                 | nill                          | (config-if)# | (config)#    | 3
5  | exit                 | nill                          | (config)#    | #            | 3
6  | hostname Core        | nill                          | >            | >            | 4
10 | show version         | Version 1                     | >            | >            | 10
20 | k                    | nill                          | Null         | >            | 20
21 | enable               | nill                          | >            | #            | 21
30 | enable               | nill                          | >            | #            | 31
31 | disable              | nill                          | #            | >            | 34
40 | enable               | nill                          | >            | #            | 40
41 | show clock           | 09:30                         | #            | #            | 41
42 | show version         | Version 1\nLine 2             | #            | #            | 41
)";

// Fixture shared by the lab tests: each test gets a fresh LabFixture loaded from kRows, and the
// helpers hand out references, so a test can read the shown dialogs or overwrite the run's prompt
// suffix and the console device's host name before the next step.
class LabRunTest : public ::testing::Test {
public:
    // Declared before practice on purpose: members are built in declaration order, so the practice
    // reference below binds to a fixture that already exists.
    LabFixture lab{kRows};
    vexlab::labs::LabPractice& practice = lab.practice;
    const std::vector<vexlab::platform::ScriptedDialogs::Shown>& shown() {
        return lab.dialogs.shown();
    }
    // Returned by reference so setup lambdas and tests can force a prompt without typing the
    // commands that would lead there.
    std::string& suffix() { return practice.run().prompt_suffix; }
    std::string& host() { return lab.app.console.device.host_name; }
};

// Basics has six commands across its four steps: index 1 for step 1, 2 and 3 for step 2, 4 and 5
// for step 3, 6 for step 4. That gives commands_left 6, and the clock starts at twenty minutes.
TEST_F(LabRunTest, LoadFillsTheWindowAndWaitsForTheFirstEnter) {
    lab.start("Basics");
    const auto& view = practice.view();
    EXPECT_EQ(view.caption, "Basics");
    EXPECT_EQ(view.description, "Two routers");
    EXPECT_EQ(view.instruction_list,
              "1. Enable\r\n\r\n2. Configure\r\n\r\n3. Leave\r\n\r\n4. On R2\r\n");
    EXPECT_EQ(view.current_instruction, "    > Enable");
    EXPECT_EQ(view.time, "00:20:00");
    EXPECT_TRUE(view.show_network_enabled);
    EXPECT_TRUE(view.flash_card_enabled);
    // The devices are gathered from the sublab's steps in their order, each named once.
    EXPECT_EQ(lab.run().lab_devices, (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(lab.run().current_instruction, 1);
    EXPECT_EQ(lab.run().commands_left, 6);
    EXPECT_EQ(lab.text(), "press enter to begin");
    EXPECT_EQ(lab.prompt(), "R1>");
    EXPECT_TRUE(lab.run().lab_awaiting_start);

    // The first Enter only answers the start text with a fresh prompt, and no dialog appears.
    practice.press(keys::enter);
    EXPECT_EQ(lab.text(), "press enter to begin\r\nR1>\r\n");
    EXPECT_EQ(lab.caret_line(), "R1>");
    // The caret sits two characters before the end, just after "R1>" and ahead of the trailing
    // "\r\n".
    EXPECT_EQ(practice.console().caret(), lab.text().size() - 2);
    EXPECT_FALSE(lab.run().lab_awaiting_start);
    EXPECT_TRUE(shown().empty());
}

// A sublab added without a picture, a card or a description stores "nill"
// for each: the buttons go, and the description shows nothing.
TEST_F(LabRunTest, MissingPictureCardAndDescriptionShowNothing) {
    // Sublab Other still has a command (index 10 under step 10), so the answer button stays
    // enabled even though every "nill" field is hidden.
    lab.start("Other");
    EXPECT_FALSE(practice.view().show_network_enabled);
    EXPECT_FALSE(practice.view().flash_card_enabled);
    EXPECT_TRUE(practice.view().show_answer_enabled);
    EXPECT_EQ(practice.view().description, "");
}

// The five things a line must agree on: sublab, text (any case), prompt,
// step and device.
TEST_F(LabRunTest, ALineMatchesOnlyTheCurrentStepsCommandAtItsPromptAndDevice) {
    // Each case names the condition under test, a setup run after the first Enter, the line typed,
    // and whether it should match.
    struct Case {
        const char* what;
        std::function<void(LabRunTest&)> setup;
        const char* line;
        bool matched;
    } cases[] = {
        {"letter case", [](LabRunTest&) {}, "ENABLE", true},
        {"blanks", [](LabRunTest&) {}, "   enable   ", true},
        {"prompt", [](LabRunTest& t) { t.suffix() = "#"; }, "enable", false},
        {"device", [](LabRunTest& t) { t.lab.practice.run().selected_lab_device = "R2"; }, "enable",
         false},
        {"next step", [](LabRunTest&) {}, "configure terminal", false},
        {"other sublab", [](LabRunTest&) {}, "show version", false},
        {"prefix", [](LabRunTest&) {}, "en", false},
    };
    // Basics is started again for every case, so one case's progress or forced prompt never
    // carries into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lab.start("Basics");
        practice.press(keys::enter);
        c.setup(*this);
        // Taken after setup, so an unmatched line must leave the suffix exactly as setup left it:
        // "#" in the prompt case, ">" otherwise.
        const std::string before_suffix = suffix();
        lab.enter_line(c.line);
        EXPECT_EQ(lab.run().lab_command_matched, c.matched);
        EXPECT_EQ(lab.run().commands_completed(), c.matched ? 1 : 0);
        // A match moves the suffix to the command's resprompt; for enable that is ">" to "#".
        EXPECT_EQ(suffix(), c.matched ? "#" : before_suffix);
        if (!c.matched) {
            EXPECT_NE(lab.text().find("command not found\r\n"), std::string::npos);
        }
    }
}

// Step 3 holds two exits: (config-if)# to (config)#, then (config)# to #. After interface ethernet
// 0 the suffix is (config-if)#, and one typed exit must finish both.
TEST_F(LabRunTest, OneExitCompletesTwoChainedExitsAndMovesOn) {
    lab.start("Basics");
    practice.press(keys::enter);
    for (const char* line : {"enable", "configure terminal", "interface ethernet 0"})
        lab.enter_line(line);
    EXPECT_EQ(lab.run().current_instruction, 3);
    lab.enter_line("exit");
    // The count goes 1 enable, 2 configure terminal, 3 interface, 4 and 5 for the two exits.
    EXPECT_EQ(lab.run().commands_completed(), 5);
    EXPECT_EQ(suffix(), "#");
    EXPECT_EQ(lab.run().current_instruction, 4);
    EXPECT_EQ(lab.run().instructions_completed, 3);
    EXPECT_EQ(practice.view().current_instruction, "    > On R2");
    // The step now wants R2, but the console stays on R1 until a device is chosen, so the prompt
    // keeps the R1 name with the "#" from the last exit.
    EXPECT_EQ(lab.run().instruction_device, "R2");
    // The advance leaves the console on R1.
    EXPECT_EQ(lab.run().selected_lab_device, "R1");
    EXPECT_EQ(lab.caret_line(), "R1#");
}

// Home, Delete or a caret put anywhere else never lets typing go before
// the prompt: the line is read whole and its step is done.
TEST_F(LabRunTest, TypingAfterHomeOrDeleteLandsAfterThePrompt) {
    // The letters only spell "enable" if Home, Delete and the moved caret each leave "ena" whole
    // and the insertion point at the end of the line.
    lab.start("Repeat");
    practice.press(keys::enter);
    practice.type("ena");
    practice.press(keys::home);
    practice.press(keys::del);
    practice.type("bl");
    practice.console().set_caret(0);
    practice.press(keys::del);
    practice.type("e");
    EXPECT_EQ(lab.caret_line(), "R1>enable");
    practice.press(keys::enter);
    EXPECT_TRUE(lab.run().lab_command_matched);
    EXPECT_EQ(lab.run().current_instruction, 2);
    EXPECT_TRUE(lab.text().ends_with("R1>enable\r\nR1#\r\n")) << lab.text();
}

// Repeat's step 2 holds show clock and show version; repeating show clock must not count twice or
// finish the step early.
TEST_F(LabRunTest, ARepeatedCommandPrintsAgainButCountsOnce) {
    lab.start("Repeat");
    practice.press(keys::enter);
    lab.enter_line("enable");
    lab.enter_line("show clock");
    const int left = lab.run().commands_left;
    const auto slots = lab.run().instruction_completed_commands;
    // The second show clock prints its response again, yet both counters and the step stay
    // unchanged.
    lab.enter_line("show clock");
    EXPECT_TRUE(lab.run().lab_command_matched);
    EXPECT_EQ(lab.run().commands_left, left);
    EXPECT_EQ(lab.run().instruction_completed_commands, slots);
    EXPECT_EQ(lab.run().current_instruction, 2);
    EXPECT_NE(lab.text().find("R1#show clock\r\n09:30\r\nR1#show clock\r\n09:30\r\nR1#\r\n"),
              std::string::npos);
    // The last outstanding command ends the lab, with both steps done.
    lab.enter_line("show version");
    EXPECT_TRUE(lab.run().lab_done);
    EXPECT_EQ(lab.run().instructions_completed, 2);
}

// Steps 1 to 3 are finished first and R2 is chosen, so step 4's hostname command is the one on
// offer.
TEST_F(LabRunTest, OnlyALowerCaseHostnameWithANameRenamesTheDevice) {
    lab.start("Basics");
    practice.press(keys::enter);
    for (const char* line : {"enable", "configure terminal", "interface ethernet 0", "exit"})
        lab.enter_line(line);
    lab.choose_device("R2");
    ASSERT_EQ(lab.prompt(), "R2>");
    // Filling lab_command_line and calling check_lab_command skips the console and feeds the
    // checker directly.
    practice.run().lab_command_line = "HOSTNAME Core";
    practice.check_lab_command();
    // The upper-case line still matches, since text is compared in any case, but it leaves the
    // host name alone.
    EXPECT_TRUE(lab.run().lab_command_matched);
    EXPECT_EQ(host(), "R2");
    // The lower-case line renames the host even though step 4 was already matched by the line
    // before.
    practice.run().lab_command_line = "hostname Core";
    practice.check_lab_command();
    EXPECT_EQ(host(), "Core");
}

// Gaps: step 30 has no commands, 31 has enable, 32 and 33 have none, and 34 has disable. Loading
// skips step 30 with a dialog and counts it as finished.
TEST_F(LabRunTest, StepsWithoutCommandsArePassedOverAndCountAsFinished) {
    lab.start("Gaps");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "No Commands under the first instruction");
    EXPECT_EQ(lab.run().current_instruction, 2);
    EXPECT_EQ(lab.run().instructions_completed, 1);
    EXPECT_EQ(practice.view().current_instruction, "    > Has one");

    practice.press(keys::enter);
    lab.enter_line("enable");
    // Finishing step 31 passes over 32 and 33, showing one dialog for each and counting both.
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[1].text, "No Commands under the next Instruction");
    EXPECT_EQ(shown()[2].text, "No Commands under the next Instruction");
    EXPECT_EQ(lab.run().current_instruction, 5);
    EXPECT_EQ(lab.run().instructions_completed, 4);
    lab.enter_line("disable");
    // The lab ends on the last step, so current_instruction stays 5 rather than moving past it; 5
    // of 5 steps gives the score "10".
    EXPECT_TRUE(lab.run().lab_done);
    EXPECT_EQ(lab.run().current_instruction, 5);
    EXPECT_EQ(vexlab::labs::score_text(lab.run(), practice.empty_lab()), "10");
}

// An unknown line is echoed, answered with "command not found", and followed by a fresh prompt.
TEST_F(LabRunTest, TheConsolePrintsResponsesPromptsAndTheEndText) {
    lab.start("Repeat");
    practice.press(keys::enter);
    lab.enter_line("nonsense");
    EXPECT_EQ(lab.text(), "press enter to begin\r\nR1>nonsense\r\ncommand not found\r\nR1>\r\n");
    lab.enter_line("enable");
    EXPECT_TRUE(lab.text().ends_with("R1>enable\r\nR1#\r\n"));
    lab.enter_line("show clock");
    lab.enter_line("show version");
    // The lab's last response is followed by the prompt and the end text, with no fresh prompt
    // line.
    const std::string done =
        "R1#show version\r\nVersion 1\nLine 2\r\nR1#" + vexlab::labs::end_text();
    EXPECT_TRUE(lab.text().ends_with(done)) << lab.text();
    // At the end the console is locked and the clock hidden.
    EXPECT_TRUE(practice.console().locked);
    EXPECT_FALSE(practice.view().time_visible);

    // The lock stops typing, not Enter: the end text comes again.
    const std::string before = lab.text();
    practice.type("x");
    EXPECT_EQ(lab.text(), before);
    practice.press(keys::enter);
    EXPECT_EQ(lab.text(), before + "\r\nR1#" + vexlab::labs::end_text());
}

// Each Backspace is measured against the text right after the first Enter, when only "R1>" sits on
// the caret line.
TEST_F(LabRunTest, BackspaceNeverErasesThePrompt) {
    lab.start("Basics");
    practice.press(keys::enter);
    const std::string start = lab.text();
    practice.press(keys::backspace);
    EXPECT_EQ(lab.text(), start);
    // Two Backspaces after "xé" bring the text back to start, so each one removes a whole typed
    // character, and a third cannot reach the prompt.
    practice.type("xé");
    practice.press(keys::backspace);
    practice.press(keys::backspace);
    EXPECT_EQ(lab.text(), start);
    practice.press(keys::backspace);
    EXPECT_EQ(lab.text(), start);
}

TEST_F(LabRunTest, ArrowsAndClicksLeaveTheCaretAtTheEndOfThePromptLine) {
    lab.start("Basics");
    practice.press(keys::enter);
    lab.enter_line("enable");
    practice.type("conf");
    // Minus 2 is the position just before the trailing "\r\n" that ends the prompt line.
    const std::size_t end_of_line = lab.text().size() - 2;
    for (KeyEvent key : {keys::up, keys::down, keys::left, keys::right, keys::up, keys::up}) {
        practice.press(key);
        // The key code is streamed so that a failure names the key that moved the caret.
        EXPECT_EQ(practice.console().caret(), end_of_line) << key.key_code;
    }
    practice.click();
    EXPECT_EQ(practice.console().caret(), end_of_line);
    // The text typed after the arrows and the click joins "conf" to form a full command that
    // matches.
    practice.type("igure terminal");
    practice.press(keys::enter);
    EXPECT_TRUE(lab.run().lab_command_matched);
}

// Menu's first command "k" has comprompt "Null", so the lab opens on the switch menu text with no
// host and no suffix, already on device S1.
TEST_F(LabRunTest, TheMenuSwitchTakesOnlyItsSelection) {
    lab.start("Menu");
    EXPECT_EQ(lab.text(), vexlab::labs::switch_menu_text());
    EXPECT_EQ(suffix(), "");
    EXPECT_EQ(host(), "");
    EXPECT_EQ(lab.run().selected_lab_device, "S1");
    EXPECT_TRUE(lab.run().switch_menu_active);

    // Any other selection only brings up the dialog and leaves the menu text as it was.
    lab.enter_line("x");
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "Enter Command Line Interface");
    EXPECT_EQ(lab.text(), vexlab::labs::switch_menu_text());

    // "k" is echoed, the menu closes, and a bare ">" prompt follows with no host name; enable then
    // finishes the second and last step.
    lab.enter_line("k");
    EXPECT_EQ(lab.text(), vexlab::labs::switch_menu_text() + "k\r\n>\r\n");
    EXPECT_EQ(lab.caret_line(), ">");
    EXPECT_FALSE(lab.run().switch_menu_active);
    lab.enter_line("enable");
    EXPECT_TRUE(lab.run().lab_done);
}

TEST_F(LabRunTest, NothingToPractiseGivesTheEmptyLabThatScoresZero) {
    // A sublab with steps but no commands and a name with no sublab at all must end in the same
    // empty lab.
    for (const char* name : {"Nothing", "No such sublab"}) {
        SCOPED_TRACE(name);
        // Dialogs are cleared on each pass so the count checks only this start's dialog.
        lab.dialogs.clear();
        lab.start(name);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, "no cmds to practise");
        EXPECT_EQ(lab.text(), "Instruction Yet to be added");
        EXPECT_FALSE(practice.console().enabled);
        EXPECT_FALSE(practice.view().show_network_enabled);
        EXPECT_FALSE(practice.view().show_answer_enabled);
        EXPECT_FALSE(practice.view().flash_card_enabled);
        EXPECT_TRUE(practice.view().instruction_list.empty());
        // The caption shows the requested name even when no such sublab exists.
        EXPECT_EQ(practice.view().caption, name);
        EXPECT_EQ(vexlab::labs::score_text(lab.run(), practice.empty_lab()), "0");
    }
}

// Progress made in Repeat must not show in the score of the empty lab started after it.
TEST_F(LabRunTest, AnEarlierRunDoesNotLeakIntoAnEmptyLab) {
    lab.start("Repeat");
    practice.press(keys::enter);
    lab.enter_line("enable");
    lab.start("No such sublab");
    EXPECT_TRUE(practice.empty_lab());
    EXPECT_EQ(vexlab::labs::score_text(lab.run(), practice.empty_lab()), "0");
}

// The score is finished over all steps times ten, cut rather than rounded: 2/3 gives 6.66…, shown
// as "6.6", and 1/12 gives 0.83…, shown as "0.8"; a whole result such as 10 or 0 has no decimal.
TEST(LabScore, FinishedStepsOverAllStepsCutToOneDecimal) {
    struct Case {
        int finished, steps;
        const char* shown;
    } cases[] = {{2, 3, "6.6"}, {1, 4, "2.5"}, {3, 3, "10"}, {0, 3, "0"}, {1, 12, "0.8"}};
    for (const auto& c : cases) {
        vexlab::labs::LabRun run;
        // Only the number of entries matters here, so each step index is simply 1.
        run.instruction_indexes.assign(static_cast<std::size_t>(c.steps), 1);
        run.instructions_completed = c.finished;
        EXPECT_EQ(vexlab::labs::score_text(run, false), c.shown) << c.finished << "/" << c.steps;
        EXPECT_EQ(run.instruction_count(), c.steps);  // the score changes nothing
    }
}

// Twenty minutes is 1200 seconds: after 1 tick and then 1194 more, 1195 have gone and 5 remain.
TEST_F(LabRunTest, TheCountdownRunsTwentyMinutesAndThenLocksTheConsoleOnce) {
    lab.start("Basics");
    practice.press(keys::enter);
    int messages_when_stopped = -1;
    // The callback records how many dialogs were already up when the countdown stopped.
    practice.on_countdown_stopped = [&] {
        messages_when_stopped = static_cast<int>(shown().size());
    };
    lab.tick();
    EXPECT_EQ(practice.view().time, "00:19:59");
    lab.tick(1194);
    EXPECT_EQ(practice.view().time, "00:00:05");
    // Reaching zero shows 00:00:00 and no message; the message comes only on the tick after that.
    lab.tick(5);
    EXPECT_EQ(practice.view().time, "00:00:00");
    EXPECT_TRUE(shown().empty());
    lab.tick();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "your time up");
    EXPECT_EQ(messages_when_stopped, 0);  // stopped before the message
    EXPECT_TRUE(practice.time_up());
    // Ten more ticks bring no second message.
    lab.tick(10);
    EXPECT_EQ(shown().size(), 1u);

    // The console takes no more lines: typing is refused, and so is Enter,
    // which answers nothing (no half a command, no "command not found").
    const std::string before = lab.text();
    practice.type("enable");
    EXPECT_EQ(lab.text(), before);
    practice.press(keys::enter);
    EXPECT_EQ(lab.text(), before);
}

TEST_F(LabRunTest, ALateTimerEventShowsTheTimeThatHasReallyGone) {
    lab.start("Basics");
    // No Enter is pressed, yet the time counts from start: 30.4 seconds gone leaves 1169.6, shown
    // as 00:19:30 with the fraction dropped.
    lab.now += std::chrono::milliseconds(30400);
    practice.tick();
    EXPECT_EQ(practice.view().time, "00:19:30");
    // One late tick after 25 more minutes, well past the limit, is enough to report the time up.
    lab.now += std::chrono::minutes(25);
    practice.tick();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "your time up");
}

TEST_F(LabRunTest, TheDeviceChooserMarksTheStepsDeviceAndRefusesOthers) {
    lab.start("Basics");
    practice.press(keys::enter);
    for (const char* line : {"enable", "configure terminal", "interface ethernet 0", "exit"})
        lab.enter_line(line);
    // After step 3 the step's device is R2, so the chooser marks it with a star, and the picture
    // comes from the sublab's networkpath in the lab folder.
    practice.show_network_chosen();
    LabDeviceChooser chooser(practice);
    EXPECT_EQ(chooser.entries(), (std::vector<std::string>{"R1", "*R2"}));
    EXPECT_EQ(chooser.picture_path(), lab.dir.file("net.gif"));

    // Nothing chosen: the window just closes.
    EXPECT_EQ(chooser.select_and_exit("devices"), LabDeviceChooser::Outcome::Close);
    // Choosing an unmarked device keeps the window open and warns about the star.
    chooser.choose("R1");
    EXPECT_EQ(chooser.select_and_exit("R1"), LabDeviceChooser::Outcome::StayOpen);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].title, "Select Device");
    EXPECT_EQ(shown()[0].text, "Please select appropriate device (denoted by *)");

    const std::string before = lab.text();
    // While chosen, the host name holds the entry as listed, star included; closing strips the
    // star.
    chooser.choose("*R2");
    EXPECT_EQ(host(), "*R2");
    EXPECT_EQ(chooser.select_and_exit("*R2"), LabDeviceChooser::Outcome::Close);
    EXPECT_EQ(host(), "R2");
    EXPECT_EQ(lab.run().selected_lab_device, "R2");
    // The step's first command, hostname Core, expects ">", so the prompt switches to that rather
    // than keeping R1's "#".
    EXPECT_EQ(suffix(), ">");  // the prompt of the step's first command
    // The old trailing "\r\n" is cut and a fresh R2 prompt line is added after it.
    EXPECT_EQ(lab.text(), before.substr(0, before.size() - 2) + "\r\nR2>\r\n");
    EXPECT_EQ(lab.caret_line(), "R2>");
    lab.enter_line("hostname Core");
    EXPECT_TRUE(lab.run().lab_done);
}

// The step's prompt stays on offer until a device has been taken: a diagram
// closed without a choice does not lose it.
TEST_F(LabRunTest, ADiagramClosedWithoutAChoiceKeepsTheNewStepsPrompt) {
    // The steps finish on R1 at "#" while step 4 wants R2 at ">".
    lab.start("Basics");
    practice.press(keys::enter);
    for (const char* line : {"enable", "configure terminal", "interface ethernet 0", "exit"})
        lab.enter_line(line);
    ASSERT_EQ(suffix(), "#");
    practice.show_network_chosen();  // closed by its close box
    lab.choose_device("R2");
    EXPECT_EQ(lab.prompt(), "R2>");
    // Once taken, the next opening keeps the console's prompt for the same device.
    suffix() = ">";
    // With the step's prompt already taken, choosing R2 again uses whatever suffix the console
    // holds.
    lab.choose_device("R2");
    EXPECT_EQ(lab.prompt(), "R2>");
}

// After "k" leaves the menu, the test forces the step device to S1 with its prompt on offer and a
// "#" suffix, then checks that choosing S1 shows no host name.
TEST_F(LabRunTest, TheMenuSwitchChosenInTheDiagramShowsOnlyTheSuffix) {
    lab.start("Menu");
    lab.enter_line("k");
    practice.run().instruction_device = "S1";
    practice.run().instruction_prompt_offered = true;
    suffix() = "#";
    lab.choose_device("S1");
    EXPECT_EQ(host(), "");
    EXPECT_EQ(lab.caret_line(), "#");
}

TEST_F(LabRunTest, AnswersListTheStepsCommandsAsTheyAreTyped) {
    lab.start("Basics");
    practice.press(keys::enter);
    // After enable the current step is step 2, so its two commands are listed, each with the
    // device name and its comprompt.
    lab.enter_line("enable");
    // The two headings are underlined with 49 and 61 dashes.
    const std::string rule49(49, '-'), rule61(61, '-');
    EXPECT_EQ(vexlab::labs::instruction_answer(lab.app.session, lab.run()),
              "Commands to execute this Instruction:\r\n" + rule49 +
                  "\r\nR1#configure terminal\r\nR1(config)#interface ethernet 0");
    // The full answer covers every step; the hostname line carries R2, the device of its own step.
    EXPECT_EQ(vexlab::labs::full_answer(lab.app.session, "Basics"),
              "List of Commands corresponding to this Sublab:\r\n" + rule61 +
                  "\r\nR1>enable\r\nR1#configure terminal\r\nR1(config)#interface ethernet 0"
                  "\r\nR1(config-if)#exit\r\nR1(config)#exit\r\nR2>hostname Core");
    // The "Null" comprompt gives a bare "k", and S1's enable shows only the ">" prompt with no
    // device name.
    EXPECT_EQ(vexlab::labs::full_answer(lab.app.session, "Menu"),
              "List of Commands corresponding to this Sublab:\r\n" + rule61 + "\r\nk\r\n>enable");
    // An unknown sublab gives the heading and nothing under it.
    EXPECT_EQ(vexlab::labs::full_answer(lab.app.session, "Gone"),
              "List of Commands corresponding to this Sublab:\r\n" + rule61);

    lab.start("Nothing");
    // A default LabRun has no step, so only the heading is returned.
    EXPECT_EQ(vexlab::labs::instruction_answer(lab.app.session, vexlab::labs::LabRun{}),
              "Commands to execute this Instruction:\r\n" + rule49);
}

// Basics stores a card title; Repeat stores "nill" there, so its card is the text alone with no
// title line.
TEST_F(LabRunTest, TheFlashCardHasItsTitleOnlyWhenOneIsStored) {
    const auto card = vexlab::labs::flash_card(lab.app.session, "Basics");
    EXPECT_EQ(card.title, "Card title");
    EXPECT_EQ(card.combined(), "Card title\r\nCard text");
    const auto plain = vexlab::labs::flash_card(lab.app.session, "Repeat");
    EXPECT_FALSE(plain.has_title);
    EXPECT_EQ(plain.combined(), "Text only");
}

}  // namespace
