// The administrator area offscreen: the login, the chain that adds a sublab
// with its instructions and commands (which a lab run then completes), the
// modify, delete and insert tasks, and the close box acting as the way back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/ui/frmRoutSim.h"
#include "labcontent/ui/admin_area.h"
#include "labcontent/ui/frmAdmCmdModify.h"
#include "labcontent/ui/frmAdmCmdsmodify.h"
#include "labcontent/ui/frmAdmInsEnter.h"
#include "labcontent/ui/frmAdminCmdsEnter.h"
#include "labcontent/ui/frmAdminInsModify.h"
#include "labcontent/ui/frmAdminLogin.h"
#include "labcontent/ui/frmAdminMain.h"
#include "labcontent/ui/frmAdminSublabEnter.h"
#include "labcontent/ui/frmInsModIndex.h"
#include "labcontent/ui/frmInserinsIndex.h"
#include "labcontent/ui/frmInsertIns.h"
#include "labcontent/ui/frmInsertcmdIndex.h"
#include "labcontent/ui/frmadmDelSublab.h"
#include "labs/lab_tables.h"
#include "labs/ui/frmLabPractise.h"
#include "labs/ui/frmLabs.h"
#include "labs/ui/frmScore.h"
#include "labs/ui/frmShowAnswer.h"
#include "platform/db_session.h"
#include "platform/user_dialogs.h"
#include "support/started_program.h"
#include "support/test_database.h"

namespace {

using namespace vexlab::labcontent;
using vexlab::platform::Answer;
using vexlab::platform::Icon;

// Picks an entry of a combo box as the user does: the list, then the entry.
void pick(QComboBox* combo, const QString& text) {
    // findText gives -1 when no entry has exactly this text; a fatal failure here leaves only this
    // helper, so the calling test carries on, already marked failed.
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted by hand and windows that react to a real pick react here too.
    emit combo->activated(index);
}

// Each test gets its own temporary folder, a fresh database file in it, a program started on that
// folder, and scripted dialogs that record every box shown and answer it from a queue.
class AdminWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database file is laid down before the program starts, and the program is given the
        // same folder, so one test's deletions or additions never reach another test.
        vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
        start_program();
    }
    void TearDown() override {
        // Closes the program's windows while the program still exists; the members below are
        // destroyed afterwards in reverse order, so program goes before dialogs and folder, which
        // it uses.
        if (program && program->main_window()) program->main_window()->close();
    }
    void start_program() {
        // Also used in the middle of a test to stand for the next start. The old main window is
        // closed and the old program released before a new one is made, so two programs never
        // share the folder at once.
        if (program && program->main_window()) program->main_window()->close();
        program.reset();
        program = std::make_unique<vexlab::app::Program>(
            vexlab::app::ProgramOptions{folder.path().string(), folder.file("registry.txt")},
            &dialogs);
        // main is taken only after Main() reported success; on failure the helper returns with a
        // fatal failure recorded and main left as it was.
        ASSERT_TRUE(program->Main());
        main = program->main_window();
    }
    // Requires a started program; the admin area belongs to the current main window.
    AdminArea& area() { return *main->admin(); }
    // Returns the window only while it is visible, so a hidden window counts as absent. The tests
    // use this to check which window of the area is the current one after each step.
    template <typename T>
    T* shown(AdminForm form) {
        T* window = area().window_as<T>(form);
        return window && window->isVisible() ? window : nullptr;
    }
    // Goes through the whole login as a user would. It returns null if the login window did not
    // show or the home did not follow, so callers check it with ASSERT_NE.
    frmAdminMain* log_in() {
        main->mnuadmin->trigger();
        auto* login = shown<frmAdminLogin>(AdminForm::Login);
        if (!login) return nullptr;
        // The pair this fixture logs in with; the help-page test checks separately that the
        // documented pair also opens the area.
        login->Text1->setText("tovek");
        login->Text2->setText("tovek");
        login->Command2->click();
        return shown<frmAdminMain>(AdminForm::Home);
    }
    // Keeps only message and question records, in the order shown; any other kind of record is
    // left out, so file choices do not disturb the lists of texts the tests compare.
    std::vector<std::string> messages() {
        std::vector<std::string> texts;
        for (const auto& s : dialogs.shown())
            if (s.kind == "message" || s.kind == "question") texts.push_back(s.text);
        return texts;
    }
    // The running program's database session; the tests read the lab tables through it to see what
    // a window stored.
    vexlab::db::DatabaseSession& session() { return program->state().session; }

    vexlab::test::TempDir folder;
    vexlab::platform::ScriptedDialogs dialogs;
    // Declared after dialogs and folder so that it is destroyed before both, since it holds a
    // pointer to dialogs and works inside folder.
    std::unique_ptr<vexlab::app::Program> program;
    vexlab::app::frmMain* main = nullptr;
};

TEST_F(AdminWindowTest, TheLoginWantsTheExactUserNameAndPassword) {
    ASSERT_TRUE(main->mnuadmin->isEnabled());
    // Opening the login disables the main window until the area is left.
    main->mnuadmin->trigger();
    EXPECT_FALSE(main->isEnabled());
    auto* login = shown<frmAdminLogin>(AdminForm::Login);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->windowTitle(), "Admin Login:");
    EXPECT_EQ(login->Text2->echoMode(), QLineEdit::Password);
    // Two wrong pairs: one differs from the right pair only in the password's case, the other only
    // in the user name, so the check is exact and case-sensitive on both boxes.
    for (auto [user, password] : {std::pair{"tovek", "TOVEK"}, std::pair{"admin", "tovek"}}) {
        // Cleared before each attempt, so the count of one counts this attempt's dialog alone.
        dialogs.clear();
        login->Text1->setText(user);
        login->Text2->setText(password);
        login->Command2->click();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].title, "Invalid Password");
        EXPECT_EQ(dialogs.shown()[0].text, "Invalid User ! Try Again ");
        EXPECT_EQ(dialogs.shown()[0].icon, Icon::Exclamation);
        // A refused login empties both boxes and leaves the login window open for another try.
        EXPECT_TRUE(login->Text1->text().isEmpty());
        EXPECT_TRUE(login->Text2->text().isEmpty());
        EXPECT_TRUE(login->isVisible());
    }
    // Back hides the login and gives the main window its input back.
    login->Command1->click();  // Back
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(main->isEnabled());
}

// The first two texts `quote` marks after `from` in a file: the user name
// and the password, as the page or the README writes them.
std::pair<std::string, std::string> stated_login(const std::string& path, const std::string& from,
                                                 const std::string& quote) {
    // Read in binary mode so the text is taken unchanged. A missing file gives empty text, the
    // search below fails, and the pair comes back empty.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // The search starts at the first place `from` occurs, so a heading that occurs earlier as
    // plain text would move the section.
    const auto start = all.find(from);
    if (start == std::string::npos) return {};
    // substr stops at the end of the text, so a heading near the end gives a shorter section; the
    // two quoted texts must lie within 800 characters of the heading.
    const std::string section = all.substr(start, 800);
    // The pattern's first capture group is the quoted text. For example, with
    // "<code>([^<]*)</code>" and a section holding "<code>a</code> or <code>b</code>", found
    // becomes {"a", "b"}.
    const std::regex quoted(quote);
    std::vector<std::string> found;
    // The loop stops after two matches, so a third quoted text in the section is ignored.
    for (std::sregex_iterator it(section.begin(), section.end(), quoted), end;
         it != end && found.size() < 2; ++it)
        found.push_back((*it)[1]);
    // Fewer than two matches gives an empty pair, which the test rejects through its check on the
    // first member.
    if (found.size() < 2) return {};
    return {found[0], found[1]};
}

// The page and the README must name the same user name and password, and that pair must open the
// area without any dialog.
TEST_F(AdminWindowTest, TheHelpPageAndTheReadmeStateTheLoginThatOpensTheArea) {
    const auto page = stated_login(std::string(VEXLAB_PROGRAM_DIR) + "/help/windows.html",
                                   "name=\"admin\"", "<code>([^<]*)</code>");
    const auto readme = stated_login(std::string(VEXLAB_SOURCE_DIR) + "/README.md",
                                     "## The administrator", "`([^`]*)`");
    // An empty first member means the page's section or its two code texts were not found, and the
    // comparison below would prove nothing.
    ASSERT_FALSE(page.first.empty());
    // The pairs are compared as whole pairs, so the user name and the password must both agree.
    EXPECT_EQ(readme, page);
    main->mnuadmin->trigger();
    auto* login = shown<frmAdminLogin>(AdminForm::Login);
    ASSERT_NE(login, nullptr);
    login->Text1->setText(QString::fromStdString(page.first));
    login->Text2->setText(QString::fromStdString(page.second));
    login->Command2->click();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_NE(shown<frmAdminMain>(AdminForm::Home), nullptr);
}

TEST_F(AdminWindowTest, ANewSublabWithItsStepsAndCommandsCanBePractisedAfterTheNextStart) {
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    // Adding a sublab starts a chain of windows; each step hides the one before it, and the edit
    // state marks the chain while it runs.
    home->mnulabadd->trigger();
    auto* sublab = shown<frmAdminSublabEnter>(AdminForm::SublabEnter);
    ASSERT_NE(sublab, nullptr);
    EXPECT_FALSE(home->isVisible());
    EXPECT_TRUE(area().edit().add_sublab_mode);

    // Three refused tries in a row: no name, then a name but no lab, then a name that exists
    // already. Each gives one message, in this order.
    sublab->Command1->click();
    sublab->Text1->setText("Router modes and host name");  // taken already
    sublab->Command1->click();
    pick(sublab->Combo1, "Basic Router Configuration");
    sublab->Text4->setText("Keep");
    sublab->Command1->click();
    // A refused name empties the name box but keeps the flash-card boxes, so only the name needs
    // typing again.
    EXPECT_TRUE(sublab->Text1->text().isEmpty());
    EXPECT_EQ(sublab->Text4->text(), "Keep");  // the flash-card boxes stay
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Please enter the Sublab Name", "Please select the Lab",
                              "sorry! Router modes and host name already  exists  please  choose  "
                              "a  new  lab"}));
    // The first message, the empty name, has no icon; the last, the taken name, is a warning with
    // an exclamation icon.
    EXPECT_EQ(dialogs.shown().front().icon, Icon::None);
    EXPECT_EQ(dialogs.shown().back().title, "Warning");
    EXPECT_EQ(dialogs.shown().back().icon, Icon::Exclamation);
    dialogs.clear();

    sublab->Text1->setText("Admin's own sublab");
    sublab->Text2->setText("Made in the administrator windows.");
    // The next file choice answers with this absolute path inside the program folder; the window
    // keeps it relative to that folder, as "labdiagrams/one-router.gif".
    dialogs.next_text(folder.file("labdiagrams/one-router.gif"));
    sublab->Command3->click();
    EXPECT_EQ(sublab->Text3->text(), "labdiagrams/one-router.gif");
    // The file choice is offered with a filter for the four picture types.
    EXPECT_EQ(dialogs.shown().back().filter, "Pictures|*.gif;*.jpg;*.png;*.bmp");
    // Typed with a bare "\n", the flash card is stored with "\r\n" line ends, as the check on the
    // stored row shows.
    sublab->Text5->setPlainText("First line\nSecond line");
    sublab->Command1->click();
    // Saving the sublab opens the instruction window for it. Its label names the new sublab, and
    // its sublab chooser stays hidden because the sublab is already fixed.
    auto* steps = shown<frmAdmInsEnter>(AdminForm::InstructionEnter);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->Label2->text(), "Admin's own sublab");
    EXPECT_FALSE(steps->Combo1->isVisible());
    const auto stored = vexlab::labs::find_sublab(session(), "Admin's own sublab");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lab, 1);
    EXPECT_EQ(stored->networkpath, "labdiagrams/one-router.gif");
    EXPECT_EQ(stored->flashcard, "First line\r\nSecond line");
    EXPECT_EQ(stored->flashcardtitle, "Keep");

    // Two refused tries: an empty box, then a text with no device chosen. The second refusal also
    // empties the instruction box, so the text is typed again below.
    steps->Command1->click();  // the box is still empty
    steps->Text1->setPlainText("Enter privileged mode.");
    steps->Command1->click();  // no device
    EXPECT_TRUE(steps->Text1->toPlainText().isEmpty());
    // The device message ends with a blank, and the comparison is exact.
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"please enter Instruction", "please select the device "}));
    dialogs.clear();
    steps->Text1->setPlainText("Enter privileged mode and configuration mode.");
    pick(steps->Combo2, "R1");
    steps->Command1->click();

    // In the commands window, Text1 holds the command, Text2 the optional response text, Text3 the
    // command prompt and Text4 the response prompt; all but Text2 are required.
    auto* commands = shown<frmAdminCmdsEnter>(AdminForm::CommandsEnter);
    ASSERT_NE(commands, nullptr);
    commands->Text1->setText("enable");
    commands->Text3->setText(">");
    commands->Command1->click();  // no response prompt
    EXPECT_EQ(
        messages(),
        (std::vector<std::string>{"please enter Command , Command Prompt and Response Prompt"}));
    commands->Text4->setText("#");
    // A saved command empties the command box and both prompt boxes, ready for the next command of
    // the same instruction.
    commands->Command1->click();
    for (QLineEdit* box : {commands->Text1, commands->Text3, commands->Text4})
        EXPECT_TRUE(box->text().isEmpty());
    commands->Text1->setText("configure terminal");
    commands->Text2->setPlainText("Enter configuration commands, one per line.  End with CNTL/Z.");
    commands->Text3->setText("#");
    commands->Text4->setText("(config)#");
    commands->Command1->click();

    // Back leads to the instruction window again, still for the same sublab. The apostrophes in
    // the next instruction and command must be stored like any other character.
    commands->Command2->click();  // Back: another step for the same sublab
    steps = shown<frmAdmInsEnter>(AdminForm::InstructionEnter);
    ASSERT_NE(steps, nullptr);
    steps->Text1->setPlainText("Name the router O'Hare.");
    pick(steps->Combo2, "R1");
    steps->Command1->click();
    commands = shown<frmAdminCmdsEnter>(AdminForm::CommandsEnter);
    ASSERT_NE(commands, nullptr);
    commands->Text1->setText("hostname O'Hare");
    commands->Text3->setText("(config)#");
    commands->Text4->setText("(config)#");
    commands->Command1->click();
    // Admin Home ends the chain; the add mode is cleared, but the new sublab's name stays in the
    // edit state.
    commands->Command3->click();  // Admin Home

    home = shown<frmAdminMain>(AdminForm::Home);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(area().edit().add_sublab_mode);
    EXPECT_EQ(area().edit().new_sublab_name, "Admin's own sublab");
    // Home's Command1 leaves the area and gives the main window its input back.
    home->Command1->click();
    EXPECT_TRUE(main->isEnabled());

    // The Lab Exercises menus show the new sublab from the next start.
    start_program();
    // After the restart, the first lab group's menu holds the new sublab at the entry given by its
    // stored index.
    QAction* item = main->mnulab[0].at(stored->index);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(vexlab::test::shown_caption(item->text()), "Admin's own sublab");
    item->trigger();
    auto* run = main->labpractise();
    ASSERT_NE(run, nullptr);
    // A Return on the empty line comes first, then the three commands of the two instructions in
    // the order they were entered.
    QTest::keyClick(run->txtRC, Qt::Key_Return);
    for (const char* line : {"enable", "configure terminal", "hostname O'Hare"}) {
        QTest::keyClicks(run->txtRC, line);
        QTest::keyClick(run->txtRC, Qt::Key_Return);
    }
    // All three commands typed in order complete the lab, which is the end of the chain begun in
    // the administrator windows.
    EXPECT_TRUE(run->practice().run().lab_done);
    run->cmdScore->click();
    EXPECT_EQ(run->score()->Label3->text(), "  10");
    run->score()->close();
}

// The Instruction box opens empty: the first instruction typed into it is
// stored as typed, with no blank before it, and a box of blanks alone holds
// no instruction.
TEST_F(AdminWindowTest, TheFirstInstructionTypedIntoAFreshBoxIsStoredAsTyped) {
    // Reaches the instruction window from the home's add item, where the sublab is chosen in
    // Combo1, not fixed beforehand.
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    home->mnuaddins->trigger();
    auto* steps = shown<frmAdmInsEnter>(AdminForm::InstructionEnter);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->Text1->toPlainText(), "");
    pick(steps->Combo1, "Router modes and host name");
    pick(steps->Combo2, "R1");
    // The text is typed key by key, as a user would, not set directly; two blanks alone must be
    // refused as an empty instruction.
    QTest::keyClicks(steps->Text1, "  ");
    steps->Command1->click();
    EXPECT_EQ(messages(), (std::vector<std::string>{"please enter Instruction"}));
    // The box is emptied first, so the stored text is exactly what was typed, with no leftover
    // blanks before it.
    steps->Text1->clear();
    QTest::keyClicks(steps->Text1, "Go from R1 to R2.");
    steps->Command1->click();
    ASSERT_NE(shown<frmAdminCmdsEnter>(AdminForm::CommandsEnter), nullptr);
    const auto sublab = vexlab::labs::find_sublab(session(), "Router modes and host name");
    ASSERT_TRUE(sublab);
    const auto instructions = vexlab::labs::sublab_instructions(session(), sublab->index);
    ASSERT_FALSE(instructions.empty());
    // The new instruction is the last one of the sublab, and its text matches character for
    // character.
    EXPECT_EQ(instructions.back().instruction, "Go from R1 to R2.");
}

// Tab leaves a box of several lines, as Shift+Tab does, and neither is
// typed into it: the sublab's flash card and the instruction's text.
TEST_F(AdminWindowTest, TabAndShiftTabLeaveABoxOfSeveralLines) {
    // hasFocus only reports true inside the active window, so the window must be active before
    // focus is set and checked.
    const auto tab_leaves = [](QWidget* window, QPlainTextEdit* box) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Key_Backtab is the key Shift+Tab sends. Each key must move focus out of the box and add
        // no tab character to its text.
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            box->setFocus();
            ASSERT_TRUE(box->hasFocus());
            QTest::keyClick(box, key);
            EXPECT_FALSE(box->hasFocus()) << box->objectName().toStdString();
            EXPECT_FALSE(box->toPlainText().contains('\t'));
        }
    };
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    home->mnulabadd->trigger();
    auto* sublab = shown<frmAdminSublabEnter>(AdminForm::SublabEnter);
    ASSERT_NE(sublab, nullptr);
    // The flash-card box of the sublab window comes first; the sublab is then saved to reach the
    // instruction box.
    tab_leaves(sublab, sublab->Text5);
    sublab->Text1->setText("Tabbing");
    pick(sublab->Combo1, "Basic Router Configuration");
    sublab->Command1->click();
    auto* steps = shown<frmAdmInsEnter>(AdminForm::InstructionEnter);
    ASSERT_NE(steps, nullptr);
    tab_leaves(steps, steps->Text1);
}

// A sublab's name shows as it was typed wherever it is shown: the markup,
// the "&" and the "[*]" of "<b>x</b> [*] & co" are signs of the name, in the
// administrator's windows, the Lab Exercises menu and the run's windows.
TEST_F(AdminWindowTest, ANameThatLooksLikeMarkupShowsAsTyped) {
    // A name with markup, Qt's "[*]" title placeholder and an ampersand: each sign must show
    // literally wherever the name appears.
    const QString name = "<b>x</b> [*] & co";
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    home->mnulabadd->trigger();
    auto* sublab = shown<frmAdminSublabEnter>(AdminForm::SublabEnter);
    ASSERT_NE(sublab, nullptr);
    sublab->Text1->setText(name);
    pick(sublab->Combo1, "Basic Router Configuration");
    sublab->Command1->click();
    auto* steps = shown<frmAdmInsEnter>(AdminForm::InstructionEnter);
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->Label2->text(), name);
    // Plain-text format makes the label show the tags as characters, not as bold text.
    EXPECT_EQ(steps->Label2->textFormat(), Qt::PlainText);
    steps->Text1->setPlainText("Enter privileged mode.");
    pick(steps->Combo2, "R1");
    steps->Command1->click();
    auto* commands = shown<frmAdminCmdsEnter>(AdminForm::CommandsEnter);
    ASSERT_NE(commands, nullptr);
    commands->Text1->setText("enable");
    commands->Text3->setText(">");
    commands->Text4->setText("#");
    commands->Command1->click();
    commands->Command3->click();  // Admin Home
    ASSERT_NE(shown<frmAdminMain>(AdminForm::Home), nullptr);
    shown<frmAdminMain>(AdminForm::Home)->Command1->click();
    ASSERT_TRUE(main->isEnabled());

    // The stored name is the typed name unchanged, since the lookup uses that exact string.
    const auto stored = vexlab::labs::find_sublab(session(), name.toStdString());
    ASSERT_TRUE(stored);
    // The menu group is the stored lab number less one, and the entry within it is the sublab's
    // stored index.
    QAction* item = main->mnulab[static_cast<std::size_t>(stored->lab - 1)].at(stored->index);
    // Doubled, the "&" shows as itself and marks no access key.
    EXPECT_EQ(vexlab::test::shown_caption(item->text()), name);
    // In a menu text a single "&" marks an access key, so the name's "& co" must appear doubled.
    EXPECT_TRUE(item->text().contains("&& co")) << item->text().toStdString();
    item->trigger();
    auto* run = main->labpractise();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->windowHandle(), nullptr);
    // The platform window's title is checked, because that is where a "[*]" placeholder would have
    // been replaced; the full name shows that it was not.
    EXPECT_EQ(run->windowHandle()->title(), name);
    run->cmdShowAns->click();
    // The answers window adds " - Answers" to the same literal name.
    EXPECT_EQ(run->answer()->windowHandle()->title(), name + " - Answers");
    run->answer()->close();
    run->cmdScore->click();
    EXPECT_EQ(run->score()->windowHandle()->title(), name);
    run->score()->close();
}

// Every window of the area stands over the main window, which waits for the
// area; Escape in the login goes back as Back does; every menu and item of
// the home has an access key of its own at its level.
TEST_F(AdminWindowTest, TheAreaStandsOverTheMainWindowAndTheKeyboardReachesEveryTask) {
    main->mnuadmin->trigger();
    auto* login = shown<frmAdminLogin>(AdminForm::Login);
    ASSERT_NE(login, nullptr);
    // The login is a transient of the main window, so it stays over it.
    EXPECT_EQ(login->windowHandle()->transientParent(), main->windowHandle());
    ASSERT_TRUE(QTest::qWaitForWindowActive(login));
    // Escape pressed in the user box closes the login as Back does and re-enables the main window.
    QTest::keyClick(login->Text1, Qt::Key_Escape);
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(main->isEnabled());

    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->windowHandle()->transientParent(), main->windowHandle());
    // Held in a std::function so the lambda can call itself for each submenu, with the parent's
    // text as the level's name.
    std::function<void(const QList<QAction*>&, const QString&)> check_level =
        [&](const QList<QAction*>& actions, const QString& where) {
            QStringList keys;
            for (QAction* action : actions) {
                // Separators carry no text and no key.
                if (action->isSeparator()) continue;
                SCOPED_TRACE((where + " > " + action->text()).toStdString());
                const QString text = action->text();
                // Each item must have exactly one "&" with a character after it. For example,
                // "&Add" gives the key "a", and "Add &Lab" gives "l".
                const qsizetype mark = text.indexOf('&');
                ASSERT_GE(mark, 0);
                ASSERT_LT(mark + 1, text.size());
                EXPECT_EQ(text.indexOf('&', mark + 1), -1);
                // Keys are compared in lower case, so "&A" and "&a" at one level would count as
                // the same key.
                keys << text.at(mark + 1).toLower();
                // Submenus are checked as levels of their own, so one letter may serve again in a
                // different menu.
                if (action->menu()) check_level(action->menu()->actions(), text);
            }
            // removeDuplicates returns how many entries it dropped, so 0 means every key at this
            // level is distinct.
            EXPECT_EQ(keys.removeDuplicates(), 0) << where.toStdString();
        };
    check_level(home->menu_bar->actions(), "menu bar");
    home->Command1->click();
}

// Every button of every window of the area has an access key, none shared
// within its window, and the key presses the button wherever the keys are:
// Alt+N in the index box of Insert Command Index is Next, never an "n" typed.
TEST_F(AdminWindowTest, EveryButtonOfTheAreaHasAnAccessKeyOfItsOwn) {
    ASSERT_NE(log_in(), nullptr);
    // Walks every form whose value lies from 0 up to InsertInstruction, showing each window in
    // turn.
    for (int form = 0; form <= static_cast<int>(AdminForm::InsertInstruction); ++form) {
        AdminWindow* window = area().show(static_cast<AdminForm>(form));
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->objectName().toStdString());
        std::set<QString> keys;
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // mnemonic gives the Alt key sequence of the button's "&" letter, or an empty sequence
            // when the text has none.
            const QString key = QKeySequence::mnemonic(button->text()).toString();
            EXPECT_FALSE(key.isEmpty()) << button->text().toStdString() << " has no access key";
            // An empty key is already reported above, so it is not reported again as shared.
            // insert's second member is false when another button of this window already took the
            // key.
            EXPECT_TRUE(key.isEmpty() || keys.insert(key).second)
                << button->text().toStdString() << " shares " << key.toStdString();
        }
        // Each window is hidden before the next one is shown, so every check sees one window of
        // the area at a time.
        window->hide();
    }

    // show returns the common window type, so the concrete window is reached through a cast.
    auto* index = dynamic_cast<frmInsertcmdIndex*>(area().show(AdminForm::InsertCommandIndex));
    ASSERT_NE(index, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(index));
    index->Text1->setFocus();
    // Typed into the index box so that a stray "n" would show in its text.
    QTest::keyClicks(index->Text1, "252");
    dialogs.clear();
    // Alt+N presses Next, which refuses because no sublab was chosen.
    QTest::keyClick(index->Text1, Qt::Key_N, Qt::AltModifier);
    // An access key presses its button as a click shows it, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages().empty(); }, 2000));
    // The box still holds only the typed digits, so the key press typed nothing into it.
    EXPECT_EQ(index->Text1->text(), "252");
    EXPECT_EQ(messages(), (std::vector<std::string>{"Please select the Sublab"}));
    // Alt+B presses Back, which hides the index window and shows the home again.
    QTest::keyClick(index->Text1, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !index->isVisible(); }, 2000));
    EXPECT_NE(shown<frmAdminMain>(AdminForm::Home), nullptr);
}

// A prompt is typed as the learner sees it or as its mode alone, and the
// same thing is kept either way, so the run shows "R1>enable", never
// "R1R1>enable"; a text that is no prompt is refused and says what the box
// expects.
TEST_F(AdminWindowTest, PromptsAreTakenAsTheLearnerSeesThemOrAsTheModeAlone) {
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    home->mndaddcmd->trigger();
    auto* index = shown<frmAdmCmdModify>(AdminForm::CommandIndex);
    ASSERT_NE(index, nullptr);
    pick(index->Combo1, "Router modes and host name");
    // Instruction 2 is the one the commands window adds to, as the table reads for index 2 below
    // show.
    index->Text1->setText("2");
    index->Command1->click();
    auto* commands = shown<frmAdminCmdsEnter>(AdminForm::CommandsEnter);
    ASSERT_NE(commands, nullptr);
    // One case per prompt pair: either both prompts are kept in the normalised form given, or the
    // refusal names the box that was refused.
    struct Case {
        const char* command_prompt;
        const char* response_prompt;
        const char* kept_command;  // nullptr: refused
        const char* kept_response;
        const char* refused_box;  // the caption the refusal names
    };
    // A device name before the mode is dropped and surrounding blanks are trimmed. For example, "
    // Branch-2(config-if)# " keeps "(config-if)#", "R1>" keeps ">", and "null" keeps "Null". A
    // text with no mode sign, a name with a blank in it, or an unclosed "(config" is refused.
    const Case cases[] = {
        {"R1>", "R1#", ">", "#", nullptr},
        {">", "#", ">", "#", nullptr},
        {"R1#", "R1(config)#", "#", "(config)#", nullptr},
        {" Branch-2(config-if)# ", "Branch-2(config)#", "(config-if)#", "(config)#", nullptr},
        {"PC1:", ":", ":", ":", nullptr},
        {"null", "Null", "Null", "Null", nullptr},
        {"R1R1", "#", nullptr, nullptr, "Command Prompt"},
        {"R1>", "R 1#", nullptr, nullptr, "Response Prompt"},
        {"(config", "#", nullptr, nullptr, "Command Prompt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command_prompt);
        dialogs.clear();
        // Counted again before every case, because each accepted case adds one more row to
        // instruction 2.
        const std::size_t before = vexlab::labs::instruction_commands(session(), 2).size();
        commands->Text1->setText("show clock");
        commands->Text3->setText(c.command_prompt);
        commands->Text4->setText(c.response_prompt);
        commands->Command1->click();
        const auto stored = vexlab::labs::instruction_commands(session(), 2);
        // An accepted pair shows no message and adds exactly one row, which is the last one and
        // holds the kept prompts.
        if (c.kept_command) {
            EXPECT_TRUE(messages().empty()) << messages().front();
            ASSERT_EQ(stored.size(), before + 1);
            EXPECT_EQ(stored.back().comprompt, c.kept_command);
            EXPECT_EQ(stored.back().resprompt, c.kept_response);
            continue;
        }
        // A refused pair stores nothing and shows one message.
        EXPECT_EQ(stored.size(), before);
        ASSERT_EQ(messages().size(), 1u);
        // rfind at position 0 checks that the message begins with the box's caption followed by
        // the quoted text that was typed.
        EXPECT_EQ(messages().front().rfind(std::string("The ") + c.refused_box + " \"", 0), 0u)
            << messages().front();
        // Every refusal also shows the examples of a full prompt and says that the mode alone is
        // accepted.
        EXPECT_NE(messages().front().find("(R1>, R1#, R1(config)#) or its mode alone"),
                  std::string::npos);
        EXPECT_EQ(commands->Text1->text(), "show clock");  // kept for another try
    }
    // The commands window's Command3 goes to the home, which is then closed to leave the area.
    commands->Command3->click();
    area().window(AdminForm::Home)->close();
}

TEST_F(AdminWindowTest, CommandsAreModifiedAndDeletedOnlyWhereTheyExist) {
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    home->mnumdcmd->trigger();
    auto* selector = shown<frmAdminInsModify>(AdminForm::Selector);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->windowTitle(), "Command Modification");
    EXPECT_EQ(selector->Label1->text(), "Commands");
    // An index entered before any sublab is chosen lists nothing and is refused.
    selector->Text1->setText("1");
    selector->Command1->click();  // nothing listed yet
    pick(selector->Combo1, "Router modes and host name");
    // Choosing the sublab fills the grid with its commands.
    const int listed = selector->MSFlexGrid1->rowCount();
    EXPECT_EQ(listed, 6);
    // An index with a leading blank is refused like the first try, which gives the two equal
    // messages below.
    selector->Text1->setText(" 1");
    selector->Command1->click();
    EXPECT_EQ(messages(), (std::vector<std::string>(2, "please select the appropriate index")));
    dialogs.clear();
    selector->Text1->setText("2");
    selector->Command1->click();

    auto* editor = shown<frmAdmCmdsmodify>(AdminForm::CommandModify);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Modify Command");
    // Index 2 opens the first command of instruction 2 for editing; in modify mode the delete
    // button stays hidden.
    EXPECT_EQ(editor->Text1->text(), "disable");
    EXPECT_FALSE(editor->Command3->isVisible());
    editor->Text1->setText("disable 'now'");
    // Answering No to the confirmation leaves the stored command unchanged.
    dialogs.next_answer(Answer::No);
    editor->Command1->click();
    // The question asks about a change, not a deletion.
    EXPECT_EQ(dialogs.shown().back().text, "Are you sure you want to Modify");
    EXPECT_EQ(dialogs.shown().back().title, "confirm modification");
    EXPECT_EQ(vexlab::labs::instruction_commands(session(), 2).front().command, "disable");
    // Answering Yes stores the new text, apostrophes included, and reports success.
    dialogs.next_answer(Answer::Yes);
    editor->Command1->click();
    EXPECT_EQ(vexlab::labs::instruction_commands(session(), 2).front().command, "disable 'now'");
    EXPECT_EQ(messages().back(), "Modified Successfully");

    // The close box goes back to the selector, whose Back leads home.
    editor->close();
    // Closing the editor leads back to the selector, and closing the selector leads to the home,
    // which clears the modify mode.
    selector = shown<frmAdminInsModify>(AdminForm::Selector);
    ASSERT_NE(selector, nullptr);
    selector->close();
    home = shown<frmAdminMain>(AdminForm::Home);
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(area().edit().modify_command_mode);

    // The delete task opens the same two windows, this time with the modify button hidden and the
    // title naming deletion.
    home->mnudelcmd->trigger();
    selector = shown<frmAdminInsModify>(AdminForm::Selector);
    pick(selector->Combo1, "Router modes and host name");
    selector->Text1->setText("2");
    selector->Command1->click();
    editor = shown<frmAdmCmdsmodify>(AdminForm::CommandModify);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Delete Command");
    EXPECT_FALSE(editor->Command1->isVisible());
    // Two Yes answers are queued, one for each press of delete below.
    dialogs.clear();
    dialogs.next_answer(Answer::Yes);
    dialogs.next_answer(Answer::Yes);
    // The second press finds the row gone, so the question is asked again but ends in "record not
    // found".
    editor->Command3->click();
    editor->Command3->click();
    // The texts keep the exact spellings and double blanks that the windows show.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Are you sure you want to delete",
                              "record deleted succussfully click on  back for further deletion",
                              "Are you sure you want to delete", "record not found"}));
    // Back leaves the editor; the selector and the home are then closed to leave the area.
    editor->Command2->click();
    area().window(AdminForm::Selector)->close();
    area().window(AdminForm::Home)->close();
    EXPECT_TRUE(main->isEnabled());
}

// Inserting an instruction after another shifts the later instructions and their commands up by
// one index.
TEST_F(AdminWindowTest, AnInstructionInsertedAfterAnotherTakesItsPlaceInTheRun) {
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    home->mnuInsertIns->trigger();
    auto* index = shown<frmInserinsIndex>(AdminForm::InsertInstructionIndex);
    ASSERT_NE(index, nullptr);
    // Choosing the sublab lists its instructions, one grid row each.
    pick(index->Combo1, "RIP on one router");
    const auto sublab = vexlab::labs::find_sublab(session(), "RIP on one router");
    const auto before = vexlab::labs::sublab_instructions(session(), sublab->index);
    ASSERT_EQ(index->MSFlexGrid1->rowCount(), static_cast<int>(before.size()));
    // The commands of the third instruction are recorded so that they can be found again after it
    // moves.
    const auto moved_commands = vexlab::labs::instruction_commands(session(), before[2].index);
    // The box must still show the sublab whose instructions are listed.
    index->Text1->setText(QString::number(before[1].index));
    // The sublab box is edited to another name without a pick; the insert is refused while the box
    // differs from the sublab whose instructions are listed.
    index->Combo1->setEditText("RIP between three routers");
    index->Command1->click();
    EXPECT_EQ(messages(), (std::vector<std::string>{"Please select the Sublab"}));
    // With the listed sublab's name back in the box, the same index is taken.
    index->Combo1->setEditText("RIP on one router");
    index->Command1->click();

    // The insert window takes the device and the text of the new instruction.
    auto* insert = shown<frmInsertIns>(AdminForm::InsertInstruction);
    ASSERT_NE(insert, nullptr);
    pick(insert->Combo1, "R1");
    insert->Text1->setPlainText("Look at the routing table.");
    insert->Command1->click();
    EXPECT_EQ(messages().back(), "Instruction inserted");
    const auto after = vexlab::labs::sublab_instructions(session(), sublab->index);
    ASSERT_EQ(after.size(), before.size() + 1);
    // For example, if the instructions had indexes 10, 11 and 12, the new one takes 12 and the old
    // 12 becomes 13.
    EXPECT_EQ(after[2].index, before[1].index + 1);
    EXPECT_EQ(after[2].instruction, "Look at the routing table.");
    EXPECT_EQ(after[3].index, before[2].index + 1);  // moved up with its commands
    // The moved instruction's commands now hang from its new index, with the same count and the
    // same first command.
    const auto followed = vexlab::labs::instruction_commands(session(), after[3].index);
    ASSERT_EQ(followed.size(), moved_commands.size());
    EXPECT_EQ(followed.front().index, moved_commands.front().index);
    // Closing the insert window leads back to the index window.
    insert->close();  // back to the index window
    EXPECT_NE(shown<frmInserinsIndex>(AdminForm::InsertInstructionIndex), nullptr);
    area().window(AdminForm::InsertInstructionIndex)->close();
    area().window(AdminForm::Home)->close();
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(AdminWindowTest, ASublabIsDeletedOnlyAfterItWasChosenAndTheQuestionNamesIt) {
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    home->mnulabdel->trigger();
    auto* window = shown<frmadmDelSublab>(AdminForm::DeleteSublab);
    ASSERT_NE(window, nullptr);
    // Delete stays disabled until a sublab is chosen.
    EXPECT_FALSE(window->Command3->isEnabled());
    pick(window->Combo1, "Static NAT");
    EXPECT_TRUE(window->Command3->isEnabled());
    EXPECT_GT(window->MSFlexGrid1->rowCount(), 0);
    EXPECT_FALSE(window->Text1->toPlainText().isEmpty());
    // The one question of the deletion is answered Yes.
    dialogs.next_answer(Answer::Yes);
    window->Command3->click();
    // Only the question appears, with no message after it, and the question names the sublab.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, "confirm file deletion");
    EXPECT_NE(dialogs.shown()[0].text.find("Static NAT"), std::string::npos);
    EXPECT_FALSE(vexlab::labs::find_sublab(session(), "Static NAT"));
    // After the deletion the button is disabled again and the sublab is gone from the box, so it
    // cannot be chosen a second time.
    EXPECT_FALSE(window->Command3->isEnabled());
    EXPECT_EQ(window->Combo1->findText("Static NAT"), -1);
    window->close();
    area().window(AdminForm::Home)->close();
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(AdminWindowTest, TheHomeOpensTheExampleLabsForEditingAndWaitsForThem) {
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(home->mnuSimLabs->isEnabled());
    // The example labs open for editing over the home; the home stays visible but takes no input
    // while they are open.
    home->mnuSimLabs->trigger();
    auto* labs = main->labs_window();
    ASSERT_TRUE(labs->isVisible());
    EXPECT_TRUE(home->isVisible());
    EXPECT_FALSE(home->isEnabled());
    EXPECT_TRUE(labs->mnuAddLab->isVisible());
    EXPECT_TRUE(program->state().open_mode.labs_opened_for_editing);
    // Closing the labs window gives the home its input back; the main window stays disabled until
    // the area is left.
    labs->close();
    EXPECT_TRUE(home->isEnabled());
    EXPECT_FALSE(main->isEnabled());
    home->Command1->click();
    EXPECT_TRUE(main->isEnabled());
}

// The main window waits for the whole administrator area, whatever the
// windows opened from the area do: a console that the area's example labs
// opened, and closed again, gives it no input back, and the Administrator
// item opens no second login while the area is open.
TEST_F(AdminWindowTest, TheMainWindowWaitsUntilTheAreaIsLeft) {
    // The shipped lab lists and lab folder are copied into the test folder, so the labs window has
    // labs to load.
    const std::filesystem::path shipped(VEXLAB_PROGRAM_DIR);
    for (const char* list : {"labs-sim.txt", "load_labs.txt"})
        std::filesystem::copy_file(shipped / list, folder.path() / list);
    std::filesystem::copy(shipped / "labs", folder.path() / "labs",
                          std::filesystem::copy_options::recursive);
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(main->isEnabled());
    home->mnuSimLabs->trigger();
    auto* labs = main->labs_window();
    ASSERT_TRUE(labs->isVisible());
    // The first lab of the first section is chosen by calling the tree's click handler directly.
    QTreeWidgetItem* section = labs->TreeView1->topLevelItem(0);
    ASSERT_TRUE(section && section->childCount() > 0);
    labs->TreeView1_NodeClick(section->child(0));
    labs->Command1->click();  // Load the Lab: the lab opens in a console
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().title, "Load Lab Success") << dialogs.shown().back().text;
    auto* console = main->routsim();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->isVisible());
    // Exiting the console must not re-enable the main window while the area is still open.
    console->Command4->click();  // Exit
    EXPECT_FALSE(console->isVisible());
    EXPECT_FALSE(main->isEnabled());
    // The labs the administrator edits stay, and the home waits for them.
    EXPECT_TRUE(labs->isVisible());
    EXPECT_FALSE(home->isEnabled());

    // The Administrator item does nothing while the area is open: no login is shown and the home
    // stays.
    main->mnuadmin->trigger();
    EXPECT_EQ(shown<frmAdminLogin>(AdminForm::Login), nullptr);
    EXPECT_TRUE(home->isVisible());

    // The waits unwind in order: closing the labs re-enables the home, and only the home's Back
    // re-enables the main window.
    labs->close();
    EXPECT_TRUE(home->isEnabled());
    EXPECT_FALSE(main->isEnabled());
    home->Command1->click();  // Back
    EXPECT_TRUE(main->isEnabled());
    // The area opens again, once.
    main->mnuadmin->trigger();
    // After the area is left, the item opens the login again and the main window waits once more.
    EXPECT_NE(shown<frmAdminLogin>(AdminForm::Login), nullptr);
    EXPECT_FALSE(main->isEnabled());
    area().window(AdminForm::Login)->close();
    EXPECT_TRUE(main->isEnabled());
}

// The Lab Exercises menus show the lab tables as the area left them: a
// deleted sublab's item is gone at once, a new one is there.
TEST_F(AdminWindowTest, TheLabMenusFollowTheAreasChanges) {
    // Gathers the visible captions of every lab group's menu, so hidden items count as gone.
    auto items = [this] {
        QStringList texts;
        for (QMenu* group : main->mnuMainlab)
            for (QAction* item : group->actions())
                if (item->isVisible()) texts << vexlab::test::shown_caption(item->text());
        return texts;
    };
    // The sublab is there before the area runs; contains compares whole captions.
    ASSERT_TRUE(items().contains("Static NAT"));
    frmAdminMain* home = log_in();
    ASSERT_NE(home, nullptr);
    home->mnulabdel->trigger();
    auto* window = shown<frmadmDelSublab>(AdminForm::DeleteSublab);
    ASSERT_NE(window, nullptr);
    pick(window->Combo1, "Static NAT");
    dialogs.next_answer(Answer::Yes);
    window->Command3->click();
    ASSERT_FALSE(vexlab::labs::find_sublab(session(), "Static NAT"));
    window->close();
    area().window(AdminForm::Home)->close();
    ASSERT_TRUE(main->isEnabled());
    // The deleted sublab's item is gone at once, with no restart. A sublab whose name only begins
    // with the same words remains, so the removal goes by the whole name.
    EXPECT_FALSE(items().contains("Static NAT"));
    EXPECT_TRUE(items().contains("Static NAT for two hosts"));
    // Each group's items are its sublabs, once each.
    for (std::size_t g = 0; g < main->mnuMainlab.size(); ++g) {
        // Within each group the visible texts must be distinct.
        QStringList seen;
        for (QAction* item : main->mnuMainlab[g]->actions())
            if (item->isVisible()) seen << item->text();
        EXPECT_EQ(seen.removeDuplicates(), 0) << g;
        // The visible count, plus one when the group's first entry is hidden, must equal the
        // number of entries in mnulab[g]. For example, five entries with the first one hidden pass
        // with four visible items.
        EXPECT_EQ(seen.size() + (main->mnulab[g].at(0)->isVisible() ? 0 : 1),
                  static_cast<qsizetype>(main->mnulab[g].size()))
            << g;
    }
}

}  // namespace

namespace {

// The darkest pixel of the text a closed combo box shows.
int darkest_text(QComboBox* box) {
    // The style option is taken from the box itself, so the edit field's rectangle is the one this
    // style draws for this box.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    // Only the edit field is grabbed, which leaves out the frame and the arrow.
    const QImage image = box->grab(field).toImage();
    // Starts at 255, the lightest grey; each pixel's grey value from qGray, 0 to 255, can only
    // lower it.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// A box to choose from that shows its first text, before anything is chosen,
// reads as ready for a choice: the text is as dark as a chosen entry's, not
// the grey of a box that cannot be used.
TEST_F(AdminWindowTest, ABoxToChooseFromLooksReadyBeforeTheChoice) {
    // Covers two windows whose first box shows a placeholder text before anything is chosen.
    ASSERT_NE(log_in(), nullptr);
    struct Box {
        AdminForm form;
        const char* first_text;
    };
    for (const Box& b :
         {Box{AdminForm::SublabEnter, "Lab Exercise"}, Box{AdminForm::DeleteSublab, "sublabs"}}) {
        SCOPED_TRACE(b.first_text);
        AdminWindow* window = area().show(b.form);
        ASSERT_NE(window, nullptr);
        auto* box = window->findChild<QComboBox*>("Combo1");
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->count(), 0);
        EXPECT_TRUE(box->isEnabled());
        // Index -1 means nothing is chosen, so the placeholder is what the box shows.
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(box->placeholderText(), b.first_text);
        // The box is measured before and after its first entry is chosen. The darkest pixels must
        // differ by at most 40 grey levels, so the placeholder is not drawn in a disabled grey.
        const int before_choice = darkest_text(box);
        box->setCurrentIndex(0);
        EXPECT_NEAR(before_choice, darkest_text(box), 40);
        window->hide();
    }
}

}  // namespace
