// A lab exercise in its windows, offscreen: from the Lab Exercises menu
// through the console, the answers, the flash card and the diagram to the
// score, which gives the main window back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/ui/frmNetdgm.h"
#include "labs/ui/frmFlashCard.h"
#include "labs/ui/frmLabNetDgm.h"
#include "labs/ui/frmLabPractise.h"
#include "labs/ui/frmScore.h"
#include "labs/ui/frmShowAnswer.h"
#include "platform/db_session.h"
#include "platform/user_dialogs.h"
#include "support/started_program.h"
#include "support/test_database.h"

namespace {

using vexlab::labs::frmLabPractise;

// The model keeps Windows line ends and UTF-8 bytes, while the box counts characters with one
// newline per break. Turning CR LF into LF and decoding through QString lines the two up:
// "R1>é\r\n" is 7 bytes but 5 box characters.
QString shown(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", "\n");
}

// main, dialogs, folder, program and start come from StartedProgram and are used here without
// declaration.
class LabWindowTest : public vexlab::test::StartedProgram {
protected:
    // Types the characters one by one into the console box, then presses Return to submit the line
    // as a learner would.
    void type_line(frmLabPractise* window, const QString& line) {
        QTest::keyClicks(window->txtRC, line);
        QTest::keyClick(window->txtRC, Qt::Key_Return);
    }
};

TEST_F(LabWindowTest, ARunFromTheMenuToTheScore) {
    frmLabPractise* window = start("Router modes and host name");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Router modes and host name");
    // Until the first Return the box holds only the start prompt, and the instructions begin at
    // step 1.
    EXPECT_EQ(window->txtRC->toPlainText(), "press enter to begin");
    EXPECT_TRUE(window->txtLabIns->toPlainText().startsWith("1. Press Enter to start"));
    EXPECT_EQ(window->lbltime->text(), "00:20:00");
    EXPECT_EQ(window->Label1->text(), QString(59, ' ') + "Router Console");

    // This first Return starts the session; only after it is "enable" taken as a command.
    QTest::keyClick(window->txtRC, Qt::Key_Return);
    type_line(window, "enable");
    EXPECT_TRUE(window->txtRC->toPlainText().endsWith("R1>enable\nR1#\n"));
    // The caret's block is the last line, so this is the prompt the next command is typed after.
    EXPECT_EQ(window->txtRC->textCursor().block().text(), "R1#");
    EXPECT_EQ(
        window->txtCurrentIns->toPlainText(),
        "    > Leave privileged mode again with disable, and enter it once more with enable.");

    // The answer window shows the current step and disables the run meanwhile.
    window->cmdShowAns->click();
    // answer() gives the window that cmdShowAns opened, or null if none opened.
    auto* answer = window->answer();
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->isVisible());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(answer->Text1->toPlainText().endsWith("R1#disable\nR1>enable"));
    // Command2 and Command3 switch Text1 between the whole command list and the commands of the
    // current instruction.
    answer->Command2->click();
    EXPECT_TRUE(answer->Text1->toPlainText().startsWith("List of Commands corresponding"));
    answer->Command3->click();
    EXPECT_TRUE(answer->Text1->toPlainText().startsWith("Commands to execute this Instruction:"));
    answer->close();
    EXPECT_TRUE(window->isEnabled());

    // hostname changes the prompt's device name, so the config prompt now reads Branch1.
    for (const char* line : {"disable", "enable", "configure terminal", "hostname Branch1"})
        type_line(window, line);
    EXPECT_EQ(window->txtRC->textCursor().block().text(), "Branch1(config)#");
    type_line(window, "end");
    // "end" completes the last instruction: the run shows its closing line and hides the
    // countdown.
    EXPECT_TRUE(window->txtRC->toPlainText().endsWith("CLick on Score & exit to view score"));
    EXPECT_FALSE(window->lbltime->isVisible());
    // What the box shows is the model's transcript, built up change by change.
    EXPECT_EQ(window->txtRC->toPlainText(), shown(window->practice().console().text()));

    // Score hides the run and opens the score window. The main window stays disabled until the
    // score's Command1 closes it.
    window->cmdScore->click();
    EXPECT_FALSE(window->isVisible());
    auto* score = window->score();
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->isVisible());
    EXPECT_EQ(score->Label3->text(), "  10");
    EXPECT_EQ(score->windowTitle(), "Router modes and host name");
    EXPECT_FALSE(main->isEnabled());
    score->Command1->click();
    EXPECT_TRUE(main->isEnabled());
    // The whole run must pass without any message box.
    EXPECT_TRUE(dialogs.shown().empty());
}

// The window system's window that `window` stands over, if any.
QWindow* stands_over(QWidget* window) {
    // windowHandle() is null until a native window exists, so a window never shown reports no
    // parent instead of crashing.
    return window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

// Each window of a run stands over the window that waits for it, so a click
// on a waiting window never hides the one it waits for: the run over the
// main window, its answers, flash card and diagram over the run, the score
// over the main window again, and each stays usable while the window under
// it waits.  The countdown runs on while the answers are open.  The score
// closes with Return and with Escape, as with its Close button.
TEST_F(LabWindowTest, EachWindowOfARunStaysAboveTheWindowThatWaitsForIt) {
    // The whole run repeats once per key that closes the score, so each key starts from a fresh
    // run.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        frmLabPractise* window = start("Serial link between two routers");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(stands_over(window), main->windowHandle());
        EXPECT_FALSE(main->isEnabled());

        // Each pair holds a button of the run and a callable that returns the window that button
        // opened.
        for (const auto& [opens, opened] : vexlab::test::run_children(window)) {
            SCOPED_TRACE(opens->objectName().toStdString());
            ASSERT_TRUE(opens->isEnabled());
            opens->click();
            QWidget* child = opened();
            ASSERT_NE(child, nullptr);
            EXPECT_TRUE(child->isVisible());
            EXPECT_EQ(stands_over(child), window->windowHandle());
            EXPECT_FALSE(window->isEnabled());
            EXPECT_TRUE(child->isEnabled());
            // The countdown must not pause while a child window holds the run disabled.
            EXPECT_TRUE(window->Timer1->isActive());
            child->close();
            EXPECT_TRUE(window->isEnabled());
        }

        window->cmdScore->click();
        auto* score = window->score();
        ASSERT_NE(score, nullptr);
        ASSERT_TRUE(score->isVisible());
        EXPECT_EQ(stands_over(score), main->windowHandle());
        EXPECT_TRUE(score->isEnabled());
        EXPECT_FALSE(main->isEnabled());
        // Key events go to the active window, so Return or Escape would miss the score before it
        // is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(score));
        QTest::keyClick(score, key);
        EXPECT_FALSE(score->isVisible());
        EXPECT_TRUE(main->isEnabled());
    }
}

TEST_F(LabWindowTest, TheDiagramMovesTheConsoleToTheNextDevice) {
    frmLabPractise* window = start("Serial link between two routers");
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window->txtRC, Qt::Key_Return);
    // These lines finish R1's part of the serial link, so the next instruction names R2.
    for (const char* line :
         {"enable", "configure terminal", "interface serial 0",
          "ip address 192.168.12.1 255.255.255.0", "clock rate 64000", "no shutdown"})
        type_line(window, line);
    EXPECT_EQ(window->practice().run().instruction_device, "R2");

    window->cmdShowNetDgm->click();
    auto* diagram = window->diagram();
    ASSERT_NE(diagram, nullptr);
    EXPECT_TRUE(diagram->isVisible());
    EXPECT_FALSE(window->isEnabled());
    // Opening the popup fills the list; R2, the instruction's device, appears with a leading star.
    diagram->Combo1->showPopup();
    ASSERT_EQ(diagram->Combo1->count(), 2);
    EXPECT_EQ(diagram->Combo1->itemText(0), "R1");
    EXPECT_EQ(diagram->Combo1->itemText(1), "*R2");
    diagram->Combo1->hidePopup();

    // Choosing R1, not the instruction's device, keeps the diagram open and shows one "Select
    // Device" message.
    diagram->Combo1->setCurrentIndex(0);
    diagram->Combo1_Click();
    diagram->Command1->click();
    EXPECT_TRUE(diagram->isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "Select Device");

    // Choosing the starred R2 closes the diagram, enables the run again and moves the console
    // prompt to R2>.
    diagram->Combo1->setCurrentIndex(1);
    diagram->Combo1_Click();
    diagram->Command1->click();
    EXPECT_FALSE(diagram->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->txtRC->textCursor().block().text(), "R2>");
    type_line(window, "enable");
    EXPECT_TRUE(window->practice().run().lab_command_matched);
    EXPECT_EQ(window->txtRC->toPlainText(), shown(window->practice().console().text()));
    // Closing the run by its close box also leads to the score, and the main window is enabled
    // only once that closes.
    window->close();
    window->score()->close();
    EXPECT_TRUE(main->isEnabled());
}

// Every key leaves the box showing the model's transcript and caret,
// characters of several bytes and line breaks counted as the box counts
// them.
TEST_F(LabWindowTest, TheConsoleBoxFollowsTheModelKeyByKey) {
    frmLabPractise* window = start("Router modes and host name");
    ASSERT_NE(window, nullptr);
    const auto& box = window->practice().console();
    // The model's caret is a byte offset into its text. It is turned into a box position by
    // converting the prefix up to it, e.g. "conf" plus the two bytes of é gives 5, not 6.
    auto check = [&](const std::string& step) {
        ASSERT_EQ(window->txtRC->toPlainText(), shown(box.text())) << step;
        ASSERT_EQ(window->txtRC->textCursor().position(),
                  shown(box.text().substr(0, box.caret())).size())
            << step;
    };
    QTest::keyClick(window->txtRC, Qt::Key_Return);
    check("Return");
    type_line(window, "enable");
    check("enable");
    QTest::keyClicks(window->txtRC, "conf");
    // Key_unknown with text makes only the typed character count, so the box receives é as one
    // character from two UTF-8 bytes.
    QTest::sendKeyEvent(QTest::Click, window->txtRC, Qt::Key_unknown, QString::fromUtf8("\xC3\xA9"),
                        Qt::NoModifier);
    check("a typed character of two bytes");
    // Each editing and movement key is checked on its own, so a drift between box and model shows
    // at the key that caused it.
    for (Qt::Key key :
         {Qt::Key_Left, Qt::Key_Left, Qt::Key_Delete, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
          Qt::Key_Home, Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Return}) {
        QTest::keyClick(window->txtRC, key);
        check(QKeySequence(key).toString().toStdString());
    }
    window->close();
    window->score()->close();
}

TEST_F(LabWindowTest, TheFlashCardPrintsTheSelectionOrAllOfItAndNothingWhenCancelled) {
    frmLabPractise* window = start("Router modes and host name");
    ASSERT_NE(window, nullptr);
    window->cmdShowFlsah->click();
    auto* card = window->flash_card();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Label1->isVisible());
    EXPECT_EQ(card->Label1->text(), "Command modes");
    EXPECT_TRUE(card->rtfData->toPlainText().startsWith("R1>"));
    // RichTextBox1 is the card's title line followed by the card's data.
    EXPECT_EQ(card->RichTextBox1->toPlainText(), "Command modes\n" + card->rtfData->toPlainText());

    int asked = 0;
    const QString pdf = QString::fromStdString(folder.file("card.pdf"));
    // dlgPrint replaces the print dialog; returning null stands for Cancel, so the dialog is asked
    // once and nothing is written.
    card->dlgPrint = [&](QWidget*) -> std::unique_ptr<QPrinter> {
        ++asked;
        return nullptr;  // cancelled
    };
    card->Command2->click();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    // A printer set to PDF output writes into the temporary folder, so a print can be checked by
    // the file appearing.
    card->dlgPrint = [&](QWidget*) {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    };
    card->Command2->click();
    ASSERT_TRUE(QFile::exists(pdf));
    const qint64 whole = QFile(pdf).size();
    EXPECT_GT(whole, 0);
    // The file is removed, then only the first three characters are selected, so the next print
    // must write the file again from the selection.
    QFile::remove(pdf);
    QTextCursor part = card->rtfData->textCursor();
    part.setPosition(0);
    part.setPosition(3, QTextCursor::KeepAnchor);
    card->rtfData->setTextCursor(part);
    card->Command2->click();
    ASSERT_TRUE(QFile::exists(pdf));

    card->Command1->click();
    EXPECT_TRUE(window->isEnabled());
    window->close();
    window->score()->close();
}

// Every sublab row's networkpath, taken relative to the program folder, must load as a picture.
TEST(LabPictures, EveryShippedSublabHasADiagramTheProgramCanShow) {
    vexlab::test::TempDir folder;
    vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
    vexlab::db::DatabaseSession session;
    session.open(folder.file("commandsbackup.mdb"));
    auto rows = session.open_recordset("SELECT sublabnane, networkpath FROM sublab");
    for (; !rows.eof(); rows.move_next()) {
        const QString path =
            QString(VEXLAB_PROGRAM_DIR) + "/" + QString::fromStdString(rows.text(1));
        // A failure names the sublab and the full path it tried.
        EXPECT_FALSE(QPixmap(path).isNull()) << rows.text(0) << ": " << path.toStdString();
    }
}

TEST(LabWindowClock, TimeUpStopsTheTimerBeforeItsOneMessage) {
    vexlab::test::TempDir folder;
    vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
    vexlab::state::AppState app;
    app.session.open(folder.file("commandsbackup.mdb"));
    app.program_folder = folder.path().string();
    app.selected_sublab = "Router modes and host name";
    vexlab::platform::ScriptedDialogs dialogs;
    // The clock is injected: the window reads time through this lambda, so the test moves time
    // forward without waiting.
    auto now = std::chrono::steady_clock::time_point{};
    frmLabPractise window(app, dialogs, [&] { return now; });
    window.Form_Load();
    EXPECT_TRUE(window.Timer1->isActive());
    EXPECT_EQ(window.Timer1->interval(), 1000);
    // 1200 seconds is the full 00:20:00. The label reaches zero without a message, and only the
    // following second counts as time up.
    now += std::chrono::seconds(1200);
    window.Timer1_Timer();
    EXPECT_EQ(window.lbltime->text(), "00:00:00");
    now += std::chrono::seconds(1);
    window.Timer1_Timer();
    EXPECT_FALSE(window.Timer1->isActive());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, "your time up");
    EXPECT_EQ(dialogs.shown()[0].icon, vexlab::platform::Icon::None);
    // A further tick, called directly, must not show the message again.
    window.Timer1_Timer();
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(LabWindowTest, ALabWithNothingToPractiseLeavesOnlyScoreAndExit) {
    program->state().selected_sublab = "No such sublab";
    // Item 999 does not exist, so the click leaves selected_sublab as set above and the run finds
    // no instructions.
    main->mnulab_Click(1, 999);  // no such item: the name stays as set
    frmLabPractise* window = main->labpractise();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->txtRC->isEnabled());
    EXPECT_EQ(window->txtRC->toPlainText(), "Instruction Yet to be added");
    EXPECT_FALSE(window->cmdShowAns->isEnabled());
    EXPECT_TRUE(window->cmdScore->isEnabled());
    window->cmdScore->click();
    // A run with nothing to practise scores zero.
    EXPECT_EQ(window->score()->Label3->text(), "  0");
    window->score()->close();
    EXPECT_TRUE(main->isEnabled());
}

}  // namespace
