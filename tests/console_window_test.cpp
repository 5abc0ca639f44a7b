// The console window offscreen: opened from the three simulator menus with
// its caption, start device and buttons; keys reach the engine; closing it
// gives the main window back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusFrame>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>
#include <filesystem>
#include <functional>
#include <utility>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/text_control.h"
#include "console/ui/console_view.h"
#include "console/ui/frmNetdgm.h"
#include "console/ui/frmRoutSim.h"
#include "console/ui/frmSupportedcommands.h"
#include "labs/ui/frmLabs.h"
#include "platform/user_dialogs.h"
#include "support/started_program.h"

namespace {

using vexlab::console::frmRoutSim;

class ConsoleWindowTest : public vexlab::test::StartedProgram {
protected:
    // The router console after a session longer than the box shows: thirty
    // lines typed at an interface, the cursor on a fresh prompt.
    frmRoutSim* long_session() {
        main->mnuRoutSim->trigger();
        frmRoutSim* console = main->routsim();
        console->Text1->setFocus();
        QTest::keyClick(console->Text1, Qt::Key_Return);
        for (const char* line : {"enable", "configure terminal", "interface ethernet 0"}) {
            QTest::keyClicks(console->Text1, line);
            QTest::keyClick(console->Text1, Qt::Key_Return);
        }
        for (int i = 0; i < 30; ++i) {
            QTest::keyClicks(console->Text1, "description uplink");
            QTest::keyClick(console->Text1, Qt::Key_Return);
        }
        return console;
    }
};

TEST_F(ConsoleWindowTest, EachSimulatorMenuOpensTheConsoleInItsMode) {
    struct Case {
        QAction* item;
        const char* caption;
        const char* device;
        vexlab::state::DeviceKind kind;
        bool network_buttons;
    } cases[] = {
        {main->mnuRoutSim, "Router Simulator", "R1", vexlab::state::DeviceKind::Router, false},
        {main->mnuSwitSim, "Switch Simulator", "2950", vexlab::state::DeviceKind::Switch, false},
        {main->mnuNetSim, "Network Simulator", "R1", vexlab::state::DeviceKind::Router, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.item->trigger();
        frmRoutSim* console = main->routsim();
        ASSERT_NE(console, nullptr);
        EXPECT_TRUE(console->isVisible());
        EXPECT_FALSE(main->isEnabled());
        EXPECT_EQ(console->windowTitle(), c.caption);
        auto& state = program->state();
        EXPECT_EQ(state.console.device.current_device, c.device);
        EXPECT_EQ(state.console.device.device_kind, c.kind);
        EXPECT_EQ(console->engine().network_buttons_enabled(), c.network_buttons);
        // The network file and labs buttons belong to the network simulator.
        for (QPushButton* b : {console->cmdOpenExp, console->Command2, console->Command5})
            EXPECT_EQ(b->isEnabled(), c.network_buttons);
        EXPECT_EQ(console->Command3->isEnabled(), c.network_buttons);  // N/W Diagram
        EXPECT_EQ(console->Command6->isEnabled(), c.network_buttons);  // View Existing Labs
        EXPECT_TRUE(console->Command1->isEnabled());                   // Supported Commands
        EXPECT_TRUE(console->Command4->isEnabled());
        EXPECT_EQ(console->Command1->toolTip(), "List Of Supported Commands.");
        EXPECT_EQ(console->Command3->toolTip(), "Network Diagram.");
        EXPECT_EQ(console->Command6->toolTip(), "View Existing Labs.");
        EXPECT_EQ(console->Command4->toolTip(), "Go TO Main Screen.");
        EXPECT_EQ(console->Label1->text(), "Console");
        EXPECT_TRUE(console->Text1->toPlainText().endsWith("Press \"Return\" to start"));

        console->Command4->click();  // E&xit
        EXPECT_FALSE(console->isVisible());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_FALSE(state.open_mode.start_as_router);
        EXPECT_FALSE(state.open_mode.start_as_switch);
        EXPECT_EQ(state.network.lab_description, " ");
    }
}

TEST_F(ConsoleWindowTest, TypedKeysReachTheConsoleAndItsAnswerIsShown) {
    main->mnuRoutSim->trigger();
    frmRoutSim* console = main->routsim();
    QTest::keyClick(console->Text1, Qt::Key_Return);
    QTest::keyClicks(console->Text1, "enable");
    QTest::keyClick(console->Text1, Qt::Key_Return);
    QApplication::processEvents();
    const QString text = console->Text1->toPlainText();
    EXPECT_TRUE(text.endsWith("R1>enable\nR1#\n")) << text.right(40).toStdString();
    // The caret stands at the end of the prompt line.
    EXPECT_EQ(console->Text1->textCursor().block().text(), "R1#");
    QTest::keyClick(console->Text1, Qt::Key_Z, Qt::ControlModifier);  // refused at "#"
    EXPECT_EQ(console->Text1->toPlainText(), text);
    EXPECT_FALSE(console->Label2->text().isEmpty());  // the clock
    console->close();
    EXPECT_TRUE(main->isEnabled());
}

// The box as the console's text would show if written whole: CR LF as one
// line break, the caret where the console has it.
void expect_box_shows_console(frmRoutSim* console, const std::string& step) {
    const std::string& text = console->engine().text();
    QString whole = QString::fromStdString(text);
    whole.replace("\r\n", "\n");
    ASSERT_EQ(console->Text1->toPlainText(), whole) << "after " << step;
    QString before = QString::fromStdString(text.substr(0, console->engine().control().caret()));
    before.replace("\r\n", "\n");
    ASSERT_EQ(console->Text1->textCursor().position(), before.size()) << "after " << step;
}

// Each key changes only the end of the box; whatever the key did (typing,
// answers, help, paging, history, a logout that replaces everything), the
// box ends up showing exactly the console's transcript and caret.
TEST_F(ConsoleWindowTest, TheBoxFollowsTheConsoleKeyByKey) {
    main->mnuRoutSim->trigger();
    frmRoutSim* console = main->routsim();
    struct Step {
        Qt::Key key;
        const char* text;    // typed characters, or the key alone when empty
        bool whole = false;  // the key replaces the whole transcript
        bool paged = false;  // the line before the key left long output
    } steps[] = {
        {Qt::Key_Return, ""},
        {Qt::Key_unknown, "enable"},
        {Qt::Key_Return, ""},
        {Qt::Key_Return, "", false, true},
        {Qt::Key_Return, ""},
        {Qt::Key_Space, " "},
        {Qt::Key_unknown, "q"},
        {Qt::Key_Return, "", false, true},
        {Qt::Key_Left, ""},
        {Qt::Key_unknown, "conf t"},
        {Qt::Key_Return, ""},
        {Qt::Key_unknown, "interface e0"},
        {Qt::Key_Return, ""},
        {Qt::Key_unknown, "desc\xC3\xA9x"},
        {Qt::Key_Backspace, ""},
        {Qt::Key_Backspace, ""},
        {Qt::Key_Return, ""},
        {Qt::Key_Up, ""},
        {Qt::Key_Up, ""},
        {Qt::Key_Down, ""},
        {Qt::Key_Right, ""},
        {Qt::Key_Home, ""},
        {Qt::Key_End, ""},
        {Qt::Key_unknown, "ip ?"},
        {Qt::Key_unknown, "?"},
        {Qt::Key_Z, ""},
        {Qt::Key_unknown, "exit"},
        {Qt::Key_Return, ""},
        {Qt::Key_unknown, "logout"},
        {Qt::Key_Return, "", true},
        {Qt::Key_Return, ""},
    };
    // Where the box's text first changed during a key (0: all of it).
    int first_change = -1;
    QObject::connect(console->Text1->document(), &QTextDocument::contentsChange,
                     [&first_change](int position, int, int) {
                         if (first_change < 0 || position < first_change) first_change = position;
                     });
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        first_change = -1;
        if (step.paged) {
            auto& output = program->state().console.output;
            for (int line = 1; line <= 45; ++line)
                output.pending_output += "line " + std::to_string(line) + "\r\n";
            output.output_needs_paging = true;
        }
        if (step.key == Qt::Key_Z)
            QTest::keyClick(console->Text1, Qt::Key_Z, Qt::ControlModifier);
        else if (step.key == Qt::Key_unknown)
            for (QChar c : QString::fromUtf8(step.text))
                QTest::sendKeyEvent(QTest::Click, console->Text1, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        else
            QTest::keyClick(console->Text1, step.key);
        const std::string name = "step " + std::to_string(i + 1);
        ASSERT_NO_FATAL_FAILURE(expect_box_shows_console(console, name));
        if (!step.whole) {
            EXPECT_NE(first_change, 0) << name;
        }
    }
    // The logout replaced the whole transcript.
    EXPECT_TRUE(console->Text1->toPlainText().startsWith("Press \"Return\" to start\nR1>"));

    // A click puts the caret back at the end of the last line.
    QTest::mouseClick(console->Text1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    expect_box_shows_console(console, "a click");

    // Should anything but the console write into the box, the next key shows
    // the console's text again.
    console->Text1->insertPlainText("stray\nlines");
    QTest::keyClick(console->Text1, Qt::Key_End);
    expect_box_shows_console(console, "a stray write");
}

// New lines go into the box one at a time, empty ones holding a stand-in
// until the lines after them are in; whatever shape the change has, the box
// ends up with exactly the control's text and caret.
TEST(ConsoleView, EveryShapeOfChangeLeavesTheBoxShowingTheControl) {
    using vexlab::console::TailEdit;
    using vexlab::console::TextControl;
    std::string many_lines;
    for (int i = 0; i < 80; ++i) many_lines += "line " + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        int drop_lines;  // lines taken off the end first
        std::string added;
    } cases[] = {
        {"an Enter: an empty line, a prompt, an empty line", 0, "\r\n\r\nR1#\r\n"},
        {"empty lines only", 0, "\r\n\r\n\r\n"},
        {"the end of the last line", 0, "show version"},
        {"a lone CR and LF are line breaks too", 0, "a\rb\nc\r\n\r\r\n"},
        {"characters of several bytes", 0, "\r\ncaf\xC3\xA9\r\n\r\n\xF0\x9F\x98\x80"},
        {"more lines than the box shows", 0, "\r\n" + many_lines},
        {"the last line rewritten", 1, "\r\nR1(config)#\r\n"},
        {"several lines taken back", 3, "\r\n\r\nR1#show\r\n"},
        {"everything after the first line taken back", 1000, ""},
    };
    QPlainTextEdit box;
    box.resize(600, 300);
    box.show();
    TextControl control;
    for (const auto& c : cases) {
        control.replace_all("R1>\r\r\n" + many_lines + "R1#");
        vexlab::console::show_text_control(box, control);
        QApplication::processEvents();
        TailEdit edit(control);
        for (int i = 0; i < c.drop_lines; ++i) edit.drop_last_line();
        edit += c.added;
        edit.apply(control);
        control.move_up();  // the caret away from the end
        vexlab::console::show_text_control(box, control);
        QApplication::processEvents();
        const auto shown = vexlab::console::view_text(control.text());
        ASSERT_EQ(box.toPlainText().toStdU16String(), shown) << c.name;
        EXPECT_EQ(box.textCursor().position(),
                  vexlab::console::view_length(control.text().substr(0, control.caret())))
            << c.name;
    }
}

// After an Enter the transcript ends with a line break and typing goes on
// before it: a change there is written into the box as what differs, and
// the box ends up with exactly the control's text and caret.
TEST(ConsoleView, ChangesBeforeTheLastLineBreakLeaveTheBoxShowingTheControl) {
    using vexlab::console::TextControl;
    const std::string prompt_line = "line\r\nR1(config)#";
    struct Case {
        const char* name;
        std::string before;  // the typed part of the prompt line
        std::function<void(TextControl&)> change;
    } cases[] = {
        {"a character typed", "", [](TextControl& c) { c.insert("d"); }},
        {"a character taken back", "ho", [](TextControl& c) { c.backspace(); }},
        {"a character of several bytes", "caf", [](TextControl& c) { c.insert("\xC3\xA9"); }},
        // U+1F600 and U+1F601 share their first UTF-16 unit.
        {"a character of two units changed for one sharing its first unit", "\xF0\x9F\x98\x80",
         [](TextControl& c) {
             c.replace_from(c.typing_place() - 4, "\xF0\x9F\x98\x81\r\n");
             c.set_caret(c.typing_place());
         }},
        {"the line break at the end taken back", "show",
         [](TextControl& c) { c.replace_from(c.text().size() - 2, ""); }},
        {"a line put in before the line break", "show",
         [](TextControl& c) { c.replace_from(c.typing_place(), "\r\nversion\r\n"); }},
        {"the prompt line rewritten", "show",
         [](TextControl& c) { c.replace_from(c.typing_place() - 6, "#sh\r\n"); }},
    };
    QPlainTextEdit box;
    box.resize(600, 300);
    box.show();
    TextControl control;
    for (const auto& c : cases) {
        control.replace_all("R1>\r\n" + prompt_line + c.before + "\r\n");
        control.set_caret(control.typing_place());
        vexlab::console::show_text_control(box, control);
        QApplication::processEvents();
        c.change(control);
        vexlab::console::show_text_control(box, control);
        QApplication::processEvents();
        ASSERT_EQ(box.toPlainText().toStdU16String(), vexlab::console::view_text(control.text()))
            << c.name;
        EXPECT_EQ(box.textCursor().position(),
                  vexlab::console::view_length(control.text().substr(0, control.caret())))
            << c.name;
    }
}

// A view of the box's paint events: how much of the box was painted.
struct PaintedArea : QObject {
    long long area = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                area += static_cast<long long>(r.width()) * r.height();
        return false;
    }
};

// An Enter at the end of a long session adds a few lines and scrolls: the
// box paints those lines, not the whole of what it shows.
TEST_F(ConsoleWindowTest, AnEnterPaintsOnlyTheNewLines) {
    frmRoutSim* console = long_session();
    QTest::keyClicks(console->Text1, "description uplink");
    QApplication::processEvents();
    PaintedArea painted;
    QWidget* viewport = console->Text1->viewport();
    viewport->installEventFilter(&painted);
    QTest::keyClick(console->Text1, Qt::Key_Return);
    QApplication::processEvents();
    viewport->removeEventFilter(&painted);
    expect_box_shows_console(console, "the Enter");
    EXPECT_GT(console->Text1->verticalScrollBar()->value(), 0);
    EXPECT_GT(painted.area, 0);
    EXPECT_LT(painted.area, static_cast<long long>(viewport->width()) * viewport->height() / 2);
}

// After an Enter typing goes on before the line break that ends the
// transcript: a key typed or taken back there paints its own line, not the
// whole of what the box shows, and leaves the scroll bar as it was.
TEST_F(ConsoleWindowTest, AKeyAfterAnEnterPaintsOnlyItsLine) {
    frmRoutSim* console = long_session();
    QApplication::processEvents();
    ASSERT_TRUE(console->engine().text().ends_with("\r\n"));
    QScrollBar* bar = console->Text1->verticalScrollBar();
    const int range = bar->maximum();
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    QWidget* viewport = console->Text1->viewport();
    const long long whole = static_cast<long long>(viewport->width()) * viewport->height();
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_D, "d"}, {Qt::Key_E, "e"}, {Qt::Key_Backspace, "\b"}};
    for (const auto& [key, text] : keys) {
        SCOPED_TRACE(text);
        PaintedArea painted;
        viewport->installEventFilter(&painted);
        QTest::sendKeyEvent(QTest::Click, console->Text1, key, QString(text), Qt::NoModifier);
        QApplication::processEvents();
        viewport->removeEventFilter(&painted);
        expect_box_shows_console(console, text);
        EXPECT_GT(painted.area, 0);
        EXPECT_LT(painted.area, whole / 4);
        EXPECT_EQ(bar->maximum(), range);
        EXPECT_EQ(bar->value(), scrolled);
    }
    EXPECT_EQ(console->Text1->textCursor().block().text(), "R1(config-if)#d");
}

// In a long session the view stays on the line being typed.
TEST_F(ConsoleWindowTest, TheViewFollowsTheCaretToTheEnd) {
    main->mnuRoutSim->trigger();
    frmRoutSim* console = main->routsim();
    QTest::keyClick(console->Text1, Qt::Key_Return);
    for (int i = 0; i < 60; ++i) {
        QTest::keyClicks(console->Text1, "enable");
        QTest::keyClick(console->Text1, Qt::Key_Return);
        QTest::keyClicks(console->Text1, "disable");
        QTest::keyClick(console->Text1, Qt::Key_Return);
    }
    QTest::keyClicks(console->Text1, "ena");
    QApplication::processEvents();
    EXPECT_GT(console->Text1->verticalScrollBar()->value(), 0);
    const QRect caret = console->Text1->cursorRect();
    EXPECT_TRUE(console->Text1->viewport()->rect().contains(caret.center()));
    EXPECT_EQ(console->Text1->textCursor().block().text(), "R1>ena");
}

TEST(ConsoleKeys, WindowKeysMapToConsoleKeys) {
    std::vector<vexlab::console::KeyEvent> keys;
    EXPECT_TRUE(vexlab::console::console_key(Qt::Key_Z, Qt::ControlModifier, "\x1a", keys));
    EXPECT_EQ(keys.back().char_code, 26);
    EXPECT_TRUE(vexlab::console::console_key(Qt::Key_AsciiCircum,
                                             Qt::ControlModifier | Qt::ShiftModifier, "", keys));
    EXPECT_EQ(keys.back().char_code, 30);
    EXPECT_TRUE(vexlab::console::console_key(Qt::Key_Up, Qt::NoModifier, "", keys));
    EXPECT_EQ(keys.back().key_code, 38);
    keys.clear();
    EXPECT_TRUE(vexlab::console::console_key(Qt::Key_ParenLeft, Qt::ShiftModifier, "(", keys));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].char_code, '(');
    EXPECT_NE(keys[0].key_code, 40);  // not the Down arrow
    EXPECT_FALSE(vexlab::console::console_key(Qt::Key_Tab, Qt::NoModifier, "\t", keys));
}

}  // namespace

namespace {

TEST_F(ConsoleWindowTest, NetworkDiagramPicksADeviceAndGivesTheConsoleBack) {
    main->mnuNetSim->trigger();
    frmRoutSim* console = main->routsim();
    QTest::keyClick(console->Text1, Qt::Key_Return);
    ASSERT_TRUE(console->Command3->isEnabled());
    console->Command3->click();
    auto* diagram = console->netdgm();
    ASSERT_NE(diagram, nullptr);
    EXPECT_TRUE(diagram->isVisible());
    EXPECT_FALSE(console->isEnabled());
    EXPECT_EQ(diagram->windowTitle(), "Form1");
    EXPECT_EQ(diagram->Combo1->currentText(), "R1");
    EXPECT_EQ(diagram->List1->item(0)->text(), "R1");
    EXPECT_EQ(diagram->List1->item(1)->text(), "E0_ipaddress:Unassigned");
    EXPECT_TRUE(diagram->txtNetDesc->toPlainText().startsWith("The default lab consists"));
    diagram->Combo1_DropDown();
    QStringList hosts;
    for (int i = 0; i < diagram->Combo1->count(); ++i) hosts << diagram->Combo1->itemText(i);
    EXPECT_EQ(hosts, (QStringList{"R1", "R2", "R3", "2950", "PC"}));
    diagram->Combo1->setCurrentIndex(diagram->Combo1->findText("R3"));
    diagram->Combo1_Click();
    EXPECT_EQ(diagram->List1->item(0)->text(), "R3");
    diagram->Command1->click();  // Select && Exit
    EXPECT_FALSE(diagram->isVisible());
    EXPECT_TRUE(console->isEnabled());
    EXPECT_EQ(program->state().console.device.current_device, "R3");
    EXPECT_TRUE(console->Text1->toPlainText().endsWith("R3>\n") ||
                console->Text1->toPlainText().endsWith("R3>"));

    console->Command1->click();  // Supported Commands
    ASSERT_NE(console->supported(), nullptr);
    EXPECT_FALSE(console->isEnabled());
    EXPECT_EQ(console->supported()->windowTitle(), "Supported Commands");
    console->supported()->Command1->click();
    EXPECT_TRUE(console->isEnabled());
    console->close();
}

// The device box offers the network's host names to pick from and takes no
// typing; the keyboard picks a device, and Alt+S (Select & Exit) puts the
// console on it, from the start screen too, where Return then goes on on the
// chosen device.  Return presses Select & Exit, the window's default button,
// unless the focus is on Close; a ring in the text colour marks the focus.
TEST_F(ConsoleWindowTest, TheDiagramPicksOnlyListedDevicesAndTheKeyboardReachesEverything) {
    main->mnuNetSim->trigger();
    frmRoutSim* console = main->routsim();
    ASSERT_TRUE(program->state().console.awaiting_start);
    ASSERT_TRUE(console->Command3->isEnabled());

    console->Command3->click();
    auto* diagram = console->netdgm();
    ASSERT_TRUE(diagram->isVisible());
    EXPECT_FALSE(diagram->Combo1->isEditable());
    EXPECT_EQ(diagram->Combo1->currentText(), "R1");
    ASSERT_TRUE(QTest::qWaitForWindowActive(diagram));
    diagram->Combo1->setFocus();
    QTest::keyClick(diagram->Combo1, Qt::Key_Down);
    EXPECT_EQ(diagram->Combo1->currentText(), "R2");
    EXPECT_EQ(diagram->List1->item(0)->text(), "R2");
    // The focus ring stands round the box, in the window's text colour.
    auto* ring = diagram->findChild<QFocusFrame*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    const QRect box(diagram->Combo1->mapTo(diagram, QPoint(0, 0)), diagram->Combo1->size());
    EXPECT_TRUE(ring->geometry().contains(box));
    EXPECT_GT(ring->geometry().width(), box.width());
    QTest::keyClick(diagram->Combo1, Qt::Key_S, Qt::AltModifier);
    // An access key presses its button as a click shows it, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([diagram] { return !diagram->isVisible(); }, 2000));
    EXPECT_EQ(program->state().console.device.current_device, "R2");
    EXPECT_TRUE(console->Text1->toPlainText().endsWith("R2>"));
    QTest::keyClick(console->Text1, Qt::Key_Return);
    EXPECT_EQ(program->state().console.device.current_device, "R2");
    EXPECT_TRUE(console->Text1->toPlainText().contains("to start\nR2>\nR2>"))
        << console->Text1->toPlainText().toStdString();
    EXPECT_EQ(console->Text1->textCursor().block().text(), "R2>");

    // Return: the default button, or the button that has the focus.
    for (const bool on_close : {false, true}) {
        SCOPED_TRACE(on_close ? "Return on Close" : "Return in the box");
        console->Command3->click();
        ASSERT_TRUE(QTest::qWaitForWindowActive(diagram));
        EXPECT_TRUE(diagram->Command1->isDefault());
        diagram->Combo1->setCurrentIndex(diagram->Combo1->findText("R3"));
        QWidget* focus = on_close ? static_cast<QWidget*>(diagram->Command2) : diagram->Combo1;
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_FALSE(diagram->isVisible());
        EXPECT_EQ(program->state().console.device.current_device, on_close ? "R2" : "R3");
        if (!on_close) {
            // Back to R2 for the next round.
            console->Command3->click();
            diagram->Combo1->setCurrentIndex(diagram->Combo1->findText("R2"));
            diagram->Command1->click();
        }
    }
    console->close();
}

// The help says what the history keys do: Up recalls the newest command
// first; Down after Up starts again at the oldest; after a --MORE-- listing
// the first Up only brings the caret back to the prompt and the second
// moves it up a line, so the third recalls.
TEST_F(ConsoleWindowTest, TheHistoryKeysDoWhatTheHelpSays) {
    main->mnuRoutSim->trigger();
    frmRoutSim* console = main->routsim();
    auto last_line = [console] { return console->Text1->textCursor().block().text(); };
    auto key = [console](Qt::Key k) {
        QTest::keyClick(console->Text1, k);
        QApplication::processEvents();
    };
    QTest::keyClick(console->Text1, Qt::Key_Return);
    for (const char* line : {"enable", "configure terminal", "hostname Lab", "end"}) {
        QTest::keyClicks(console->Text1, line);
        QTest::keyClick(console->Text1, Qt::Key_Return);
    }
    ASSERT_EQ(last_line(), "Lab#");
    key(Qt::Key_Up);
    EXPECT_EQ(last_line(), "Lab#hostname Lab");
    key(Qt::Key_Up);
    EXPECT_EQ(last_line(), "Lab#configure terminal");
    key(Qt::Key_Down);
    EXPECT_EQ(last_line(), "Lab#enable");  // the oldest, not the line after the one shown
    for (int i = 0; i < 6; ++i) key(Qt::Key_Backspace);
    ASSERT_EQ(last_line(), "Lab#");

    QTest::keyClicks(console->Text1, "show running-config");
    QTest::keyClick(console->Text1, Qt::Key_Return);
    auto paging = [console] {
        return console->Text1->toPlainText().trimmed().endsWith("--MORE--");
    };
    ASSERT_TRUE(paging());
    for (int page = 0; page < 20 && paging(); ++page) key(Qt::Key_Space);
    ASSERT_EQ(last_line(), "Lab#");
    // The first Up after a listing that Space ended leaves the prompt as it
    // is; the next recalls the command.  The caret stays on the prompt line
    // (the line the caret is on is the prompt), so nothing typed lands inside
    // the listing.
    key(Qt::Key_Up);
    EXPECT_EQ(last_line(), "Lab#");
    key(Qt::Key_Up);
    EXPECT_EQ(last_line(), "Lab#show running-config");
    QTest::keyClick(console->Text1, Qt::Key_Return);
    ASSERT_TRUE(paging());
    // At --MORE-- after a page, Up ends the listing and writes the prompt.
    key(Qt::Key_Space);
    ASSERT_TRUE(paging());
    key(Qt::Key_Up);
    EXPECT_FALSE(paging());
    EXPECT_EQ(last_line(), "Lab#");

    QFile file(VEXLAB_SOURCE_DIR "/resources/help/modes.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument page;
    page.setHtml(QString::fromUtf8(file.readAll()));
    const QString help = page.toPlainText().simplified();
    EXPECT_FALSE(help.contains("goes the other way"));
    EXPECT_TRUE(help.contains("Up arrow brings back your earlier commands, newest first"));
    EXPECT_TRUE(help.contains("after Up it starts again at your oldest command"));
    EXPECT_TRUE(help.contains(
        "After a --MORE-- listing the first Up arrow leaves the prompt as it is; from the "
        "second on, Up recalls your commands"));
    console->close();
}

// The diagram window fits the screen whatever its picture and host names:
// a picture the screen has room for shows whole, a larger one scrolls; the
// device list and both buttons stay on the screen; Escape closes it.
TEST_F(ConsoleWindowTest, TheNetworkDiagramFitsTheScreen) {
    main->mnuNetSim->trigger();
    frmRoutSim* console = main->routsim();
    const std::string long_name(40, 'R');
    for (const QString& line : {QString(), QString("enable"), QString("configure terminal"),
                                QString::fromStdString("hostname " + long_name)}) {
        QTest::keyClicks(console->Text1, line);
        QTest::keyClick(console->Text1, Qt::Key_Return);
    }
    const QRect screen = console->screen()->availableGeometry();
    const struct {
        QSize picture;
        bool scrolls;
    } cases[] = {{{470, 460}, false}, {screen.size() + QSize(600, 400), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width());
        ASSERT_NO_FATAL_FAILURE(use_picture(c.picture));
        console->Command3->click();
        auto* diagram = console->netdgm();
        ASSERT_TRUE(diagram->isVisible());
        diagram->Combo1_DropDown();
        // The long host name is one the window lists and has to make room for.
        EXPECT_GE(diagram->Combo1->findText(QString::fromStdString(long_name)), 0);
        diagram->Combo1->setCurrentIndex(
            diagram->Combo1->findText(QString::fromStdString(long_name)));
        diagram->Combo1_Click();
        QApplication::processEvents();
        EXPECT_EQ(diagram->Image1->pixmap().size(), c.picture);
        EXPECT_TRUE(screen.contains(diagram->frameGeometry()))
            << diagram->frameGeometry().width() << "x" << diagram->frameGeometry().height();
        EXPECT_LE(diagram->minimumWidth(), screen.width());
        EXPECT_LE(diagram->minimumHeight(), screen.height());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 diagram->Combo1, diagram->List1, diagram->Command1, diagram->Command2}) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_TRUE(control->isVisible());
            EXPECT_TRUE(diagram->rect().contains(
                QRect(control->mapTo(diagram, QPoint(0, 0)), control->size())));
        }
        auto* view = diagram->findChild<QScrollArea*>("picture_view");
        ASSERT_NE(view, nullptr);
        const bool scrolls =
            view->horizontalScrollBar()->maximum() > 0 || view->verticalScrollBar()->maximum() > 0;
        EXPECT_EQ(scrolls, c.scrolls);
        QTest::keyClick(diagram->Combo1, Qt::Key_Escape);
        EXPECT_FALSE(diagram->isVisible());
        EXPECT_TRUE(console->isEnabled());
    }
    console->close();
}

// Each opening places the console's frame, title bar and all, at the top
// left of the screen, wherever it was left.
TEST_F(ConsoleWindowTest, TheConsoleOpensAtTheTopLeftOfTheScreen) {
    main->mnuNetSim->trigger();
    frmRoutSim* console = main->routsim();
    const QRect screen = console->screen()->availableGeometry();
    console->move(screen.left() + 100, screen.bottom() - console->height() / 2);
    console->close();
    main->mnuRoutSim->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(console->isVisible());
    EXPECT_EQ(console->frameGeometry().topLeft(), screen.topLeft());
    EXPECT_LT(console->frameGeometry().top(), console->geometry().top());
    EXPECT_TRUE(screen.contains(console->frameGeometry()));
    console->close();
}

}  // namespace

namespace {

// The console unloads while the database is still open, then the main
// window closes the session; nothing escapes the close.
TEST_F(ConsoleWindowTest, ClosingTheMainWindowUnloadsTheConsoleFirst) {
    main->mnuRoutSim->trigger();
    ASSERT_TRUE(main->routsim()->isVisible());
    auto& state = program->state();
    state.session.execute("INSERT INTO access_list (accesslist_num) VALUES (5)");
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(main->routsim()->isVisible());
    EXPECT_FALSE(state.session.is_open());
    // The console's unload (which empties the default network's access
    // lists) ran on the open session.
    vexlab::db::DatabaseSession check;
    check.open(folder.file("commandsbackup.mdb"));
    EXPECT_EQ(check.scalar("SELECT count(*) FROM access_list").to_int(), 0);
}

}  // namespace

namespace {

// The labs button shows a picture made for it, whole at the button's icon
// size, and its tool tip shows also while the example labs it opened are
// the active window beside the console.
TEST_F(ConsoleWindowTest, TheLabsButtonShowsItsPictureAndItsTip) {
    std::filesystem::copy_file(std::filesystem::path(VEXLAB_PROGRAM_DIR) / "labs.ico",
                               folder.path() / "labs.ico");
    main->mnuNetSim->trigger();
    frmRoutSim* console = main->routsim();
    QPushButton* labs = console->Command6;
    ASSERT_FALSE(labs->icon().isNull());
    EXPECT_EQ(labs->icon().actualSize(labs->iconSize()), labs->iconSize());

    auto tip_on_hover = [](QWidget* control) {
        QToolTip::hideText();
        QTest::mouseMove(control->window(), QPoint(1, 1));
        QTest::mouseMove(control, control->rect().center());
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000) ? QToolTip::text()
                                                                           : QString();
    };
    console->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(console));
    EXPECT_EQ(tip_on_hover(labs), "View Existing Labs.");
    labs->click();
    QWidget* browser = main->labs_window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
    EXPECT_EQ(tip_on_hover(labs), "View Existing Labs.");
    QToolTip::hideText();
    console->close();
}

}  // namespace
