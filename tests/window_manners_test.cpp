// What every window does with the window system and the keyboard,
// offscreen: a window opened from another is of the type the window system
// keeps above its opener, with an ordinary window's title bar buttons, and
// opens centred over it; Escape closes the windows whose closing is their
// Close; access keys are there and unique; the console's typing place, its
// prompt in view; the diagram's device and size at each opening; the
// designer's pickers and dialogs; a limited box that refuses what would not
// fit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>
#include <chrono>
#include <functional>
#include <map>
#include <set>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/ui/frmNetdgm.h"
#include "console/ui/frmRoutSim.h"
#include "console/ui/frmSupportedcommands.h"
#include "designer/designer_dialogs.h"
#include "designer/ui/designer_windows.h"
#include "designer/ui/frmdesmain.h"
#include "labcontent/ui/admin_area.h"
#include "labcontent/ui/frmAdminLogin.h"
#include "labcontent/ui/frmAdminMain.h"
#include "labcontent/ui/frmAdminSublabEnter.h"
#include "labs/ui/frmFlashCard.h"
#include "labs/ui/frmLabNetDgm.h"
#include "labs/ui/frmLabPractise.h"
#include "labs/ui/frmLabs.h"
#include "labs/ui/frmLabsimAd.h"
#include "labs/ui/frmScore.h"
#include "labs/ui/frmShowAnswer.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/plain_text.h"
#include "platform/ui/qt_user_dialogs.h"
#include "platform/ui/window_navigator.h"
#include "platform/user_dialogs.h"
#include "support/started_program.h"

namespace {

using vexlab::test::centred_over;
using vexlab::test::shown_caption;

using vexlab::labs::frmLabPractise;

class WindowManners : public vexlab::test::StartedProgram {
protected:
    vexlab::console::frmRoutSim* console_at_prompt(QAction* item) {
        item->trigger();
        auto* console = main->routsim();
        QTest::keyClick(console->Text1, Qt::Key_Return);
        return console;
    }
};

// Of the dialog type (the one X11 is told a window's opener for), with the
// minimise, maximise and close buttons of an ordinary window, and standing
// over `opener`.
::testing::AssertionResult kept_over(QWidget* window, QWidget* opener) {
    if (!window || !window->isVisible()) return ::testing::AssertionFailure() << "not shown";
    QWindow* native = window->windowHandle();
    if (!native || native->transientParent() != opener->windowHandle())
        return ::testing::AssertionFailure() << "not over its opener";
    if (native->type() != Qt::Dialog)
        return ::testing::AssertionFailure() << "of window type " << native->type();
    const Qt::WindowFlags buttons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowCloseButtonHint | Qt::WindowTitleHint;
    if ((native->flags() & buttons) != buttons)
        return ::testing::AssertionFailure() << "without all title bar buttons";
    return ::testing::AssertionSuccess();
}

// Every window of a run is kept over the window that waits for it and
// opens centred over it, wherever that window stands on the screen.
TEST_F(WindowManners, EachWindowOfARunIsADialogCentredOverItsOpener) {
    main->move(300, 200);
    frmLabPractise* run = start("Serial link between two routers");
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(kept_over(run, main));
    EXPECT_TRUE(centred_over(run, main));
    run->move(40, 30);
    for (const auto& [opens, opened] : vexlab::test::run_children(run)) {
        SCOPED_TRACE(opens->objectName().toStdString());
        opens->click();
        QWidget* child = opened();
        EXPECT_TRUE(kept_over(child, run));
        EXPECT_TRUE(centred_over(child, run));
        child->close();
    }
    run->cmdScore->click();
    EXPECT_TRUE(kept_over(run->score(), main));
    EXPECT_TRUE(centred_over(run->score(), main));
    run->score()->close();
}

// The administrator's windows and the example labs opened from the main
// window or the administrator's home are kept over the main window or the
// home; the console, which places itself, is kept over the main window.
TEST_F(WindowManners, TheOtherWindowsOpenedFromAnotherAreDialogsOverIt) {
    main->mnuadmin->trigger();
    auto* login = main->admin()->window_as<vexlab::labcontent::frmAdminLogin>(
        vexlab::labcontent::AdminForm::Login);
    EXPECT_TRUE(kept_over(login, main));
    EXPECT_TRUE(centred_over(login, main));
    login->close();

    main->mnuExLabs->trigger();
    vexlab::labs::frmLabs* labs = main->labs_window();
    EXPECT_TRUE(kept_over(labs, main));
    EXPECT_TRUE(centred_over(labs, main));
    labs->close();

    main->mnuRoutSim->trigger();
    EXPECT_TRUE(kept_over(main->routsim(), main));
    main->routsim()->close();
    // A window shown over nothing is an ordinary window again.
    vexlab::platform::show_above(nullptr, labs);
    EXPECT_EQ(labs->windowHandle()->type(), Qt::Window);
    labs->close();
}

// Escape closes the windows whose closing is their Close; the lab's
// diagram takes Alt+S and Return for Select & Exit as the console's does.
TEST_F(WindowManners, EscapeClosesAndTheLabDiagramTakesItsKeys) {
    frmLabPractise* run = start("Serial link between two routers");
    ASSERT_NE(run, nullptr);
    for (const auto& [opens, opened] : vexlab::test::run_children(run)) {
        SCOPED_TRACE(opens->objectName().toStdString());
        opens->click();
        QWidget* child = opened();
        ASSERT_TRUE(QTest::qWaitForWindowActive(child));
        QTest::keyClick(child->focusWidget() ? child->focusWidget() : child, Qt::Key_Escape);
        EXPECT_FALSE(child->isVisible());
        EXPECT_TRUE(run->isEnabled());
    }
    for (const auto& key :
         {std::pair{Qt::Key_S, Qt::AltModifier}, std::pair{Qt::Key_Return, Qt::NoModifier}}) {
        run->cmdShowNetDgm->click();
        auto* diagram = run->diagram();
        ASSERT_TRUE(QTest::qWaitForWindowActive(diagram));
        diagram->Combo1->setFocus();
        QTest::keyClick(diagram->Combo1, key.first, key.second);
        EXPECT_TRUE(QTest::qWaitFor([diagram] { return !diagram->isVisible(); }, 2000));
    }
    run->cmdScore->click();
    run->score()->close();

    main->mnuNetSim->trigger();
    auto* console = main->routsim();
    console->Command1->click();
    auto* supported = console->supported();
    ASSERT_TRUE(QTest::qWaitForWindowActive(supported));
    QTest::keyClick(supported, Qt::Key_Escape);
    EXPECT_FALSE(supported->isVisible());
    EXPECT_TRUE(console->isEnabled());
    console->close();

    main->mnuExLabs->trigger();
    vexlab::labs::frmLabs* labs = main->labs_window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(labs));
    QTest::keyClick(labs->TreeView1, Qt::Key_Escape);
    EXPECT_FALSE(labs->isVisible());
    EXPECT_TRUE(main->isEnabled());
}

// No two items of one menu bar or menu share an access key.
void check_access_keys(const QList<QAction*>& actions, const std::string& where) {
    std::set<int> keys;
    for (QAction* action : actions) {
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (action->isSeparator() || key.isEmpty()) continue;
        EXPECT_TRUE(keys.insert(key[0].toCombined()).second)
            << where << ": " << action->text().toStdString() << " shares its access key";
    }
}

// No two items of a menu of the main window share an access key; the
// example labs' File menu has one.
TEST_F(WindowManners, NoTwoItemsOfAMenuShareAnAccessKey) {
    check_access_keys(main->menuBar()->actions(), "main menu bar");
    for (QAction* bar_item : main->menuBar()->actions())
        if (QMenu* menu = bar_item->menu())
            check_access_keys(menu->actions(), bar_item->text().toStdString());
    vexlab::labs::frmLabs* labs = main->labs_window();
    EXPECT_TRUE(labs->mnuFile->title().contains('&'));
}

// Each lab of the Lab Exercises menu and each sublab of a lab has an access
// key of its own in its menu, and shows its name as it stands.
TEST_F(WindowManners, EachLabAndSublabOfTheLabExercisesMenuHasAnAccessKey) {
    const auto& groups = main->model().lab_menus().groups;
    QList<QAction*> labs;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (!groups[g].visible) continue;
        SCOPED_TRACE(groups[g].caption);
        QMenu* lab = main->mnuMainlab[g];
        labs << lab->menuAction();
        EXPECT_EQ(shown_caption(lab->title()).toStdString(), groups[g].caption);
        EXPECT_FALSE(QKeySequence::mnemonic(lab->title()).isEmpty());
        QList<QAction*> sublabs;
        for (const auto& [index, name] : groups[g].items) {
            QAction* sublab = main->mnulab[g].at(index);
            sublabs << sublab;
            EXPECT_EQ(shown_caption(sublab->text()).toStdString(), name);
            EXPECT_FALSE(QKeySequence::mnemonic(sublab->text()).isEmpty()) << name;
        }
        check_access_keys(sublabs, groups[g].caption);
    }
    ASSERT_GE(labs.size(), 2);
    check_access_keys(labs, "Lab Exercises");
}

// A name's access key is its first letter or digit no other item of the
// menu has taken; an "&" of the name is shown, never taken as the key.
TEST(MenuCaptions, ANameTakesTheFirstLetterOrDigitNotTaken) {
    struct Case {
        const char* name;
        const char* taken;
        const char* caption;
        const char* taken_after;
    };
    const Case cases[] = {
        {"VLANs", "", "&VLANs", "v"},
        {"Ports", "v", "&Ports", "vp"},
        {"Port security", "vp", "P&ort security", "vpo"},
        {"R&D 2", "", "&R&&D 2", "r"},
        {"R&D 2", "rd", "R&&D &2", "rd2"},
        {"& 9", "", "&& &9", "9"},
        // Every letter taken: the first is shared; no letter or digit: no key.
        {"ab", "ab", "&ab", "ab"},
        {"+ -", "", "+ -", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + c.taken + " taken");
        QString taken = c.taken;
        EXPECT_EQ(vexlab::platform::menu_caption_with_key(c.name, taken).toStdString(), c.caption);
        EXPECT_EQ(taken.toStdString(), c.taken_after);
    }
}

// Every button of the lab's windows, the console's and the example labs
// has an access key.
TEST_F(WindowManners, EveryButtonOfAWindowHasAnAccessKey) {
    const auto keyed = [](QWidget* window) {
        for (QPushButton* button : window->findChildren<QPushButton*>())
            EXPECT_TRUE(button->text().contains('&') || !button->shortcut().isEmpty())
                << window->objectName().toStdString() << ": " << button->text().toStdString();
    };
    frmLabPractise* run = start("Serial link between two routers");
    ASSERT_NE(run, nullptr);
    keyed(run);
    for (const auto& [opens, opened] : vexlab::test::run_children(run)) {
        SCOPED_TRACE(opens->objectName().toStdString());
        opens->click();
        QWidget* child = opened();
        ASSERT_NE(child, nullptr);
        ASSERT_NE(child, run);
        ASSERT_TRUE(child->isVisible());
        keyed(child);
        child->close();
        EXPECT_FALSE(child->isVisible());
        EXPECT_TRUE(run->isVisible());
    }
    run->cmdScore->click();
    keyed(run->score());
    run->score()->close();

    main->mnuNetSim->trigger();
    auto* console = main->routsim();
    keyed(console);
    console->Command3->click();
    keyed(console->netdgm());
    console->netdgm()->close();
    console->Command1->click();
    keyed(console->supported());
    console->supported()->close();
    console->close();
    keyed(main->labs_window());
}

// The run keeps the lab's name; each window it opens names what it is after
// it, so the task bar tells them apart.
TEST_F(WindowManners, EachWindowOfARunNamesWhatItIsAfterTheLab) {
    frmLabPractise* run = start("Serial link between two routers");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->windowTitle(), "Serial link between two routers");
    const std::map<QString, QString> names = {{"cmdShowAns", " - Answers"},
                                              {"cmdShowFlsah", " - Flash Card"},
                                              {"cmdShowNetDgm", " - Network"}};
    for (const auto& [opens, opened] : vexlab::test::run_children(run)) {
        SCOPED_TRACE(opens->objectName().toStdString());
        opens->click();
        ASSERT_NE(opened(), nullptr);
        EXPECT_EQ(opened()->windowTitle(),
                  "Serial link between two routers" + names.at(opens->objectName()));
        opened()->close();
    }
    run->cmdScore->click();
    run->score()->close();
}

// Return (or Enter) in the open device list of either diagram picks the row
// and closes the list, as in every list box; the window stays open, and the
// next Return presses Select & Exit.
TEST_F(WindowManners, ReturnInAnOpenDeviceListPicksTheRowAndKeepsTheWindow) {
    const auto pick_in_open_list = [](QWidget* window, QComboBox* box, Qt::Key key) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        box->setFocus();
        const int shown = box->currentIndex();
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QWidget* list = QApplication::activePopupWidget();
        ASSERT_NE(list, nullptr) << "Alt+Down opened no list";
        QWidget* rows = list->focusWidget() ? list->focusWidget() : list;
        QTest::keyClick(rows, Qt::Key_Down);
        QTest::keyClick(rows, key);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(window->isVisible()) << "the key that picked the row closed the window";
        EXPECT_EQ(box->currentIndex(), shown + 1);
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        auto* console = console_at_prompt(main->mnuNetSim);
        console->Command3->click();
        auto* diagram = console->netdgm();
        pick_in_open_list(diagram, diagram->Combo1, key);
        const std::string picked = diagram->Combo1->currentText().toStdString();
        // The offscreen platform gives the window back its keys only when told.
        diagram->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == diagram; }, 2000));
        QTest::keyClick(diagram->Combo1, Qt::Key_Return);
        EXPECT_FALSE(diagram->isVisible());
        EXPECT_EQ(program->state().console.device.host_name, picked);
        console->close();
    }

    frmLabPractise* run = start("Serial link between two routers");
    ASSERT_NE(run, nullptr);
    run->cmdShowNetDgm->click();
    auto* lab_diagram = run->diagram();
    pick_in_open_list(lab_diagram, lab_diagram->Combo1, Qt::Key_Return);
    lab_diagram->close();
    run->cmdScore->click();
    run->score()->close();
}

// The designer's right-click menu and the help window's buttons have
// access keys, none shared.
TEST_F(WindowManners, TheDesignersMenuAndTheHelpsButtonsHaveAccessKeys) {
    main->mnuload->trigger();
    vexlab::designer::frmdesmain* designer = main->designer();
    ASSERT_NE(designer, nullptr);
    for (QAction* item : designer->mnupopup->actions())
        EXPECT_TRUE(item->text().contains('&')) << item->text().toStdString();
    check_access_keys(designer->mnupopup->actions(), "designer's right-click menu");
    designer->close();

    vexlab::platform::HelpViewer* help = vexlab::platform::HelpViewer::show_help(QString());
    ASSERT_NE(help, nullptr);
    std::set<QChar> keys;
    for (QPushButton* button : help->findChildren<QPushButton*>()) {
        const QString text = button->text();
        const qsizetype amp = text.indexOf('&');
        ASSERT_TRUE(amp >= 0 && amp + 1 < text.size()) << text.toStdString();
        EXPECT_TRUE(keys.insert(text.at(amp + 1).toLower()).second) << text.toStdString();
    }
    help->close();
}

// The access keys of a window: its buttons', its menu bar's and its menus'
// items', each as the key that takes it; a control of none gives "".
std::vector<QString> access_keys(QWidget* window) {
    std::vector<QString> keys;
    const auto key_of = [](const QString& text) {
        return QKeySequence::mnemonic(text).toString().toLower();
    };
    for (QPushButton* button : window->findChildren<QPushButton*>())
        keys.push_back(key_of(button->text()));
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (QAction* title : bar->actions()) {
            keys.push_back(key_of(title->text()));
            if (title->menu())
                for (QAction* item : title->menu()->actions())
                    if (!item->isSeparator()) keys.push_back(key_of(item->text()));
        }
    return keys;
}

// The administrator's example-lab editor and the labs window that opens it
// have an access key on every button and menu item, none shared within the
// window: Alt+E edits, Alt+B goes back.
TEST_F(WindowManners, TheExampleLabEditorAndItsMenuHaveAccessKeysOfTheirOwn) {
    QWidget home;
    home.show();
    vexlab::labs::frmLabs* labs = main->labs_window();
    labs->open(vexlab::labs::LabsOpening::Administrator, &home);
    labs->mnuEdit->trigger();
    vexlab::labs::frmLabsimAd* editor = labs->editor();
    ASSERT_NE(editor, nullptr);
    for (QWidget* window : {static_cast<QWidget*>(labs), static_cast<QWidget*>(editor)}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const std::vector<QString> keys = access_keys(window);
        EXPECT_GE(keys.size(), 6u);
        std::set<QString> seen;
        for (const QString& key : keys) {
            EXPECT_FALSE(key.isEmpty()) << "a control without an access key";
            EXPECT_TRUE(key.isEmpty() || seen.insert(key).second) << key.toStdString();
        }
    }
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    dialogs.clear();
    QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.shown().empty(); }, 2000));
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, "please select either section or lab");
    QTest::keyClick(editor, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->isVisible(); }, 2000));
    EXPECT_TRUE(labs->isVisible());
    labs->close();
}

// Escape with a menu of the example labs open closes the menu; the next
// Escape closes the window, as after a list closes everywhere else.
TEST_F(WindowManners, EscapeClosesAnOpenMenuFirstAndThenTheExampleLabs) {
    main->mnuExLabs->trigger();
    vexlab::labs::frmLabs* labs = main->labs_window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(labs));
    labs->TreeView1->setFocus();
    QTest::keyClick(labs, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000))
        << "Alt+F opened no menu";
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    QTest::qWait(0);
    EXPECT_TRUE(labs->isVisible()) << "the Escape that closed the menu closed the window";
    // The offscreen platform gives the window back its keys only when told.
    labs->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == labs; }, 2000));
    EXPECT_EQ(labs->menuBar->activeAction(), nullptr) << "the menu bar is still lit";
    EXPECT_EQ(QApplication::focusWidget(), labs->TreeView1) << "the keys stayed on the menu bar";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !labs->isVisible(); }, 2000))
        << "the second Escape did not close the window";
    EXPECT_TRUE(main->isEnabled());
}

// Tab walks the help page's links and then leaves the page for the
// window's buttons; Ctrl+Tab leaves it at once.  Shift+Tab comes back.
TEST_F(WindowManners, TabLeavesTheHelpPageAfterItsLastLink) {
    vexlab::platform::HelpViewer* help = vexlab::platform::HelpViewer::show_help(
        QString(VEXLAB_PROGRAM_DIR) + "/help/index.html", main);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTextBrowser* page = help->browser();
    page->setFocus();
    ASSERT_TRUE(page->hasFocus());
    int links = 0;
    while (page->hasFocus() && links < 100) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (page->hasFocus()) {
            ++links;
            EXPECT_TRUE(page->textCursor().hasSelection()) << "Tab in the page marks no link";
        }
    }
    EXPECT_GE(links, 5);
    EXPECT_LT(links, 100) << "Tab never left the page";
    EXPECT_TRUE(qobject_cast<QPushButton*>(QApplication::focusWidget()))
        << "Tab left the page for no button";

    page->setFocus();
    QTest::keyClick(page, Qt::Key_Tab);
    ASSERT_TRUE(page->hasFocus());
    QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(qobject_cast<QPushButton*>(QApplication::focusWidget()))
        << "Ctrl+Tab did not leave the page";
    help->close();
}

// The diagram lists the devices in the network's order, which a new host
// name does not change.
TEST_F(WindowManners, TheDiagramKeepsTheNetworksOrderAfterARename) {
    auto* console = console_at_prompt(main->mnuNetSim);
    const auto listed = [&] {
        console->Command3->click();
        auto* diagram = console->netdgm();
        diagram->Combo1_DropDown();
        QStringList hosts;
        for (int i = 0; i < diagram->Combo1->count(); ++i) hosts << diagram->Combo1->itemText(i);
        diagram->Command2->click();
        return hosts.join(",").toStdString();
    };
    const std::string before = listed();
    // A name that sorts after every other: a list sorted by name would move it.
    const QString own = QString::fromStdString(program->state().console.device.host_name);
    QStringList expected = QString::fromStdString(before).split(',');
    ASSERT_EQ(expected.count(own), 1) << own.toStdString() << " in " << before;
    ASSERT_NE(expected.back(), own);
    expected[expected.indexOf(own)] = "ZZ9";
    for (const char* line : {"enable", "configure terminal", "hostname ZZ9", "end"}) {
        QTest::keyClicks(console->Text1, line);
        QTest::keyClick(console->Text1, Qt::Key_Return);
    }
    EXPECT_EQ(listed(), expected.join(',').toStdString()) << "before: " << before;
    console->close();
}

// Every button of a question box has a key: Yes, No and Cancel alike.
TEST(WindowKeys, EveryButtonOfAQuestionBoxHasAnAccessKey) {
    vexlab::platform::QtUserDialogs dialogs;
    QStringList captions;
    QTimer::singleShot(0, [&captions] {
        const std::function<void()> read = [&captions, &read] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return QTimer::singleShot(10, read);
            for (QAbstractButton* button : box->buttons()) captions << button->text();
            box->reject();
        };
        read();
    });
    dialogs.question("Save the Network?", "Do you want to save the netwotk", true,
                     vexlab::platform::Icon::Question);
    ASSERT_EQ(captions.size(), 3);
    for (const QString& caption : captions)
        EXPECT_TRUE(caption.contains('&')) << caption.toStdString();
}

// Home, a click or the caret put anywhere never lets typing go in front of
// the prompt, and Return answers the whole line: in the console and in a
// lab's console.
TEST_F(WindowManners, TypingAfterHomeLandsAtTheEndOfTheLine) {
    auto* console = console_at_prompt(main->mnuRoutSim);
    QTest::keyClicks(console->Text1, "ena");
    QTest::keyClick(console->Text1, Qt::Key_Home);
    QTest::keyClicks(console->Text1, "ble");
    EXPECT_EQ(console->Text1->textCursor().block().text(), "R1>enable");
    QTest::keyClick(console->Text1, Qt::Key_Return);
    EXPECT_TRUE(console->Text1->toPlainText().endsWith("R1>enable\nR1#\n"))
        << console->Text1->toPlainText().right(40).toStdString();
    console->close();

    frmLabPractise* run = start("Router modes and host name");
    QTest::keyClick(run->txtRC, Qt::Key_Return);
    QTest::keyClick(run->txtRC, Qt::Key_Home);
    QTest::keyClicks(run->txtRC, "enable");
    QTest::keyClick(run->txtRC, Qt::Key_Return);
    EXPECT_TRUE(run->txtRC->toPlainText().endsWith("R1>enable\nR1#\n"))
        << run->txtRC->toPlainText().right(40).toStdString();
    run->cmdScore->click();
    run->score()->close();
}

// A console made small keeps its prompt in view.
TEST_F(WindowManners, AConsoleMadeSmallKeepsItsPromptInView) {
    auto* console = console_at_prompt(main->mnuRoutSim);
    for (int i = 0; i < 5; ++i) {
        QTest::keyClicks(console->Text1, "enable");
        QTest::keyClick(console->Text1, Qt::Key_Return);
    }
    console->resize(console->width(), console->minimumSizeHint().height());
    QApplication::processEvents();
    const QRect caret = console->Text1->cursorRect();
    EXPECT_TRUE(console->Text1->viewport()->rect().contains(caret.center()))
        << caret.y() << " in " << console->Text1->viewport()->height();
    console->close();
}

// The diagram opens on the console's device with the focus on the device
// box, whichever control was used last.
TEST_F(WindowManners, TheDiagramOpensOnTheConsolesDeviceWithTheFocusOnItsBox) {
    auto* console = console_at_prompt(main->mnuNetSim);
    console->Command3->click();
    auto* diagram = console->netdgm();
    diagram->Combo1_DropDown();
    diagram->Combo1->setCurrentIndex(diagram->Combo1->findText("R3"));
    diagram->Command1->click();
    ASSERT_EQ(program->state().console.device.host_name, "R3");

    for (int opening = 0; opening < 2; ++opening) {
        console->Command3->click();
        ASSERT_TRUE(QTest::qWaitForWindowActive(diagram));
        EXPECT_EQ(diagram->Combo1->currentText(), "R3");
        EXPECT_EQ(diagram->List1->item(0)->text(), "R3");
        EXPECT_EQ(QApplication::focusWidget(), diagram->Combo1);
        diagram->Command2->setFocus();  // the control used last
        diagram->Command2->click();
    }
    console->close();
}

// After the time is up the lab's console takes no line: nothing typed
// shows, and Return answers nothing.
TEST_F(WindowManners, AfterTheTimeIsUpTheLabConsoleTakesNoLine) {
    auto& app = program->state();
    app.selected_sublab = "Router modes and host name";
    auto now = std::chrono::steady_clock::time_point{};
    frmLabPractise run(app, dialogs, [&] { return now; });
    run.Form_Load();
    QTest::keyClick(run.txtRC, Qt::Key_Return);
    now += std::chrono::seconds(1201);
    run.Timer1_Timer();
    ASSERT_TRUE(run.practice().time_up());
    const QString before = run.txtRC->toPlainText();
    QTest::keyClicks(run.txtRC, "enable");
    QTest::keyClick(run.txtRC, Qt::Key_Return);
    EXPECT_EQ(run.txtRC->toPlainText(), before);
}

// The sublab name holds 50 characters: a longer paste is refused whole,
// never cut to 50; typing stops at 50.
TEST_F(WindowManners, ABoxOfFiftyCharactersRefusesAPasteOfMore) {
    vexlab::labcontent::AdminArea area(program->state(), dialogs);
    area.start(main);
    auto* window = static_cast<vexlab::labcontent::frmAdminSublabEnter*>(
        area.show(vexlab::labcontent::AdminForm::SublabEnter));
    QLineEdit* name = window->Text1;
    name->clear();
    name->insert(QString(300, 'a'));
    EXPECT_EQ(name->text(), QString());
    name->insert(QString(50, 'b'));
    EXPECT_EQ(name->text(), QString(50, 'b'));
    QTest::keyClicks(name, "c");
    EXPECT_EQ(name->text(), QString(50, 'b'));
    window->close();
}

// The sublab name is one line of characters that show, counted as the user
// sees them: an emoji or a letter with its accent made of two code points is
// one character, so 50 of them fill the box and 10,000 characters with
// emoji among them are 10,000; a tab, a line break or a character that
// shows nothing by itself is refused with a note naming it; the note goes
// when a later paste is taken.
TEST_F(WindowManners, TheSublabNameIsOneLineOfCharactersCountedAsTheyShow) {
    vexlab::labcontent::AdminArea area(program->state(), dialogs);
    area.start(main);
    auto* window = static_cast<vexlab::labcontent::frmAdminSublabEnter*>(
        area.show(vexlab::labcontent::AdminForm::SublabEnter));
    QLineEdit* name = window->Text1;
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString accented = QString::fromUcs4(U"e\u0301");
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    for (const QString& character : {smile, accented, family}) {
        SCOPED_TRACE(character.toStdString());
        name->clear();
        name->insert(character.repeated(50));
        EXPECT_EQ(name->text().toStdString(), character.repeated(50).toStdString());
        QTest::keyClicks(name, "c");
        EXPECT_EQ(name->text().toStdString(), character.repeated(50).toStdString());
    }

    name->clear();
    name->insert(("ab" + smile).repeated(3333) + "a");  // 10,000 characters
    EXPECT_EQ(name->text().toStdString(), "");
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "At most 50 characters; this text would make 10000.");
    name->insert("Serial link " + smile);
    EXPECT_EQ(name->text(), "Serial link " + smile);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000))
        << "the note stayed after a paste the box took";

    // Named and placed as every box names and places a character.
    const struct {
        QString text;
        const char* held;
    } refused[] = {
        {"Serial\tlink", "holds U+0009 as character 7"},
        {"two\nlines", "holds U+000A as character 4"},
        {QString::fromUcs4(U"zero\u200Bwidth"), "holds U+200B as character 5"},
        {QString::fromUcs4(U"\u202Eturned"), "holds U+202E as character 1"},
        {accented + QString::fromUcs4(U"\u2028"), "holds U+2028 as character 2"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.held);
        name->clear();
        name->insert(r.text);
        EXPECT_EQ(name->text().toStdString(), "");
        EXPECT_EQ(QToolTip::text().toStdString(),
                  std::string("The box takes one line of characters that show; this text ") +
                      r.held + ".");
    }
    window->close();
}

}  // namespace
