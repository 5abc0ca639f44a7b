// Every caption, heading, list line and picture of every window fits the room
// its window gives it at the default font: each window is opened as a user
// opens it, with the program folder's own pictures, pages and networks.

#include "support/window_fit.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidget>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>

#include "app/ui/frmMain.h"
#include "app/ui/frmSplash.h"
#include "app/ui/program.h"
#include "console/ui/frmNetdgm.h"
#include "console/ui/frmRoutSim.h"
#include "console/ui/frmSupportedcommands.h"
#include "designer/ui/designer_canvas.h"
#include "designer/ui/designer_windows.h"
#include "designer/ui/frmdesmain.h"
#include "labcontent/ui/admin_area.h"
#include "labcontent/ui/admin_window.h"
#include "labcontent/ui/frmAdminLogin.h"
#include "labs/ui/frmFlashCard.h"
#include "labs/ui/frmLabNetDgm.h"
#include "labs/ui/frmLabPractise.h"
#include "labs/ui/frmLabs.h"
#include "labs/ui/frmLabsimAd.h"
#include "labs/ui/frmScore.h"
#include "labs/ui/frmShowAnswer.h"
#include "platform/ui/room_to_show.h"
#include "platform/user_dialogs.h"
#include "support/started_program.h"

namespace {

namespace fs = std::filesystem;
using vexlab::test::clipped_in;

// Fixture built on StartedProgram. It fills the fixture's folder with copies from the build's
// program folder before the base setup runs. Each test then opens windows the way a user does and
// hands each one to check, which turns every clipped piece into one failure message per window and
// records the window's object name.
class WindowFit : public vexlab::test::StartedProgram {
protected:
    void SetUp() override {
        // The program folder as the build lays it out, with a fresh database.
        const fs::path shipped(VEXLAB_PROGRAM_DIR);
        // These four subfolders are copied whole. If the build lacks one, fs::copy throws, and the
        // test fails in SetUp before any window opens.
        for (const char* entry : {"help", "labdiagrams", "labs", "user"})
            fs::copy(shipped / entry, folder.path() / entry, fs::copy_options::recursive);
        // Only top-level files are looked at here. The extension test is case-sensitive, so a file
        // named with ".GIF" would not be copied.
        for (const auto& file : fs::directory_iterator(shipped)) {
            const auto ext = file.path().extension();
            if (ext == ".gif" || ext == ".ico" || ext == ".cur" || ext == ".txt")
                fs::copy_file(file.path(), folder.path() / file.path().filename());
        }
        // Runs after the copies, so the pictures, pages and networks are already in the folder
        // when the base setup does its work.
        StartedProgram::SetUp();
    }

    // Every window checked, and what did not fit in it.
    void check(QWidget* window) {
        // An ASSERT in this void helper leaves only check itself, not the test. A missing or
        // hidden window is reported, and the calling test goes on.
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible()) << window->objectName().toStdString();
        // The title check adds to clipped_in's findings. For example, a 300-wide window whose
        // title needs 340 adds: title "…" needs 340, has 300.
        QStringList clipped = clipped_in(window);
        // The title bar shows the whole title.
        if (!window->windowTitle().isEmpty() &&
            window->width() < vexlab::platform::width_for_title(window))
            clipped << QString("title \"%1\" needs %2, has %3")
                           .arg(window->windowTitle())
                           .arg(vexlab::platform::width_for_title(window))
                           .arg(window->width());
        // EXPECT rather than ASSERT, so one crowded window still lets the test check the windows
        // after it.
        EXPECT_TRUE(clipped.isEmpty())
            << window->objectName().toStdString() << ":\n  " << clipped.join("\n  ").toStdString();
        // The name is recorded even when the window failed. TheDesignerAndItsDialogs reads this
        // list to prove each dialog came up at all.
        checked << window->objectName();
    }

    // Object names of the windows passed to check, in order, with duplicates kept.
    QStringList checked;
};

// The splash is checked while shown. The main window is checked only after the splash is closed.
TEST_F(WindowFit, TheMainWindowTheConsoleAndItsWindows) {
    // The splash deletes itself when closed.
    auto* splash =
        new vexlab::app::frmSplash(QString::fromStdString(folder.file("simulator-logo.gif")));
    splash->show();
    check(splash);
    splash->close();
    check(main);
    main->mnuNetSim->trigger();
    auto* console = main->routsim();
    check(console);
    console->Command1->click();
    check(console->supported());
    console->supported()->close();
    // The default network's picture, then each example network's.
    console->Command3->click();
    check(console->netdgm());
    console->netdgm()->close();
    // Every network is loaded, so its own picture is the one checked.
    int loaded = 0;
    // Each ".exp" file in the copied user folder is loaded through the console's open button,
    // which takes the scripted name. Exactly one more box must be recorded; if not, the last box's
    // text is printed. The loaded path must then equal the file's path.
    for (const auto& file : fs::directory_iterator(folder.path() / "user")) {
        if (file.path().extension() != ".exp") continue;
        SCOPED_TRACE(file.path().filename().string());
        const std::size_t shown = dialogs.shown().size();
        dialogs.next_text(file.path().string());
        console->cmdOpenExp->click();
        ASSERT_EQ(dialogs.shown().size(), shown + 1) << dialogs.shown().back().text;
        ASSERT_EQ(program->state().network.loaded_file_path, file.path().string());
        ++loaded;
        console->Command3->click();
        check(console->netdgm());
        console->netdgm()->close();
    }
    // The count of ".net" files in the resources' examples folder must equal the number of
    // networks loaded. This ties the user folder's networks to the examples one for one in number.
    const auto examples = std::count_if(
        fs::directory_iterator(VEXLAB_RESOURCES_DIR "/examples"), fs::directory_iterator(),
        [](const fs::directory_entry& e) { return e.path().extension() == ".net"; });
    EXPECT_EQ(loaded, examples);
}

TEST_F(WindowFit, TheExampleLabsAndTheirEditor) {
    main->mnuadmin->trigger();
    auto& area = *main->admin();
    auto* login =
        area.window_as<vexlab::labcontent::frmAdminLogin>(vexlab::labcontent::AdminForm::Login);
    // Both boxes get the same fixed text. open_example_labs is asserted to be set because calling
    // an empty callable would throw.
    login->Text1->setText("tovek");
    login->Text2->setText("tovek");
    login->Command2->click();
    ASSERT_TRUE(area.open_example_labs);
    area.open_example_labs(area.window(vexlab::labcontent::AdminForm::Home));
    auto* labs = main->labs_window();
    check(labs);
    labs->mnuEdit->trigger();
    auto* editor = labs->editor();
    check(editor);
    editor->close();
}

// The designer and each of its dialogs, on a network with every kind of
// connection; each dialog is checked as it comes up.
TEST_F(WindowFit, TheDesignerAndItsDialogs) {
    using namespace vexlab::designer;
    main->mnuload->trigger();
    frmdesmain* designer = main->designer();
    check(designer);
    auto& model = designer->model();
    // The driver receives every dialog the designer shows. Each is checked first and then answered
    // so the flow goes on. Interface dialogs take the first free interface. In device statistics,
    // each connection row starting with "Please Click" clicks the interface item at the same row
    // index, opening the sub-interface dialog.
    std::function<void(QDialog&)> answer = [&](QDialog& d) {
        check(&d);
        if (auto* dialog = dynamic_cast<frminterfaces*>(&d)) {
            dialog->lstFreeInterfaces->setCurrentRow(0);
            dialog->cmdSelect->click();
        } else if (auto* dialog = dynamic_cast<frmdevicestats*>(&d)) {
            // The interface with sub-interfaces opens their dialog.
            for (int row = 0; row < dialog->lstConnections->count(); ++row)
                if (dialog->lstConnections->item(row)->text().startsWith("Please Click"))
                    emit dialog->lstInterfaces->itemClicked(dialog->lstInterfaces->item(row));
        }
    };
    designer->dialog_host().driver = answer;
    // The name is queued before the drop so that the drop's name prompt takes it.
    auto drop = [&](const char* item, double x, double y, const char* name) {
        dialogs.next_text(name);
        model.treDevices_MouseDown(std::string(item), false, MouseButton::Left);
        model.picNetwork_DragDrop({DropSource::Kind::Palette, item, -1}, x, y);
    };
    // A connector is dropped at the first point, and a click at the second point ends it there.
    auto connect = [&](const char* connector, double x1, double y1, double x2, double y2) {
        model.treDevices_MouseDown(std::string(connector), false, MouseButton::Left);
        model.picNetwork_DragDrop({DropSource::Kind::Palette, connector, -1}, x1, y1);
        model.picNetwork_MouseDown(MouseButton::Left, x2, y2);
    };
    auto double_click = [&](double x, double y) {
        model.picNetwork_MouseDown(MouseButton::Left, x, y);
        model.picNetwork_MouseUp();
        model.picNetwork_DblClick();
    };
    // The devices sit 200 apart. Each point such as (55, 55) lies 15 inside a drop point, so it
    // hits that device.
    drop("2501", 40, 40, "R1");
    drop("2501", 240, 40, "R2");
    drop("2950", 40, 240, "SW1");
    drop("2620", 240, 240, "R3");
    connect("Frame Relay", 55, 55, 255, 55);
    connect("Ethernet", 55, 55, 55, 255);
    // Both connections must exist before the double clicks and the removal. Otherwise the dialogs
    // checked below could not come up.
    ASSERT_EQ(model.lines().size(), 2u);
    double_click(55, 55);
    double_click(55, 255);
    model.picNetwork_MouseDown(MouseButton::Left, 255, 55);
    model.picNetwork_MouseUp();
    designer->mnuremcon_Click();
    // Each of these seven dialogs must have passed through check via the driver.
    for (const char* form : {"frmSlotSel", "frmIpassign", "frminterfaces", "frmdevicestats",
                             "frmSubintProp", "frmSwdevicestats", "frmRemcon"})
        EXPECT_TRUE(checked.contains(form)) << form;
    // Cleared at the end, so no later dialog calls into this test's lambda after the test is over.
    designer->dialog_host().driver = nullptr;
}

TEST_F(WindowFit, TheLabExerciseWindows) {
    auto* practice = start("Router modes and host name");
    check(practice);
    practice->cmdShowAns->click();
    check(practice->answer());
    practice->answer()->close();
    practice->cmdShowFlsah->click();
    check(practice->flash_card());
    practice->flash_card()->close();
    practice->cmdShowNetDgm->click();
    check(practice->diagram());
    practice->diagram()->close();
    practice->cmdScore->click();
    check(practice->score());
}

// Each form is hidden after its check, so the next form is measured without the last one still on
// screen.
TEST_F(WindowFit, TheAdministratorWindows) {
    using vexlab::labcontent::AdminForm;
    main->mnuadmin->trigger();
    auto& area = *main->admin();
    check(area.window(AdminForm::Login));
    for (AdminForm form :
         {AdminForm::Home, AdminForm::SublabEnter, AdminForm::DeleteSublab,
          AdminForm::InstructionEnter, AdminForm::CommandIndex, AdminForm::CommandsEnter,
          AdminForm::CommandModify, AdminForm::InsertCommandIndex, AdminForm::InsertCommand,
          AdminForm::Selector, AdminForm::InstructionModify, AdminForm::InsertInstructionIndex,
          AdminForm::InsertInstruction}) {
        check(area.show(form));
        area.window(form)->hide();
    }
}

// The lines of the page in `browser` that reach past its view's right edge:
// a learner would scroll sideways to read them.
QStringList lines_past_the_view(QTextBrowser* browser) {
    // For every laid-out line, the right edge is the block's left plus the line's x plus its
    // natural text width. For example, a block at left 4 with a 610-wide line in a 600-wide view
    // reports "reaches 614, the view is 600 wide".
    QStringList out;
    const int room = browser->viewport()->width();
    QTextDocument* page = browser->document();
    auto* layout = page->documentLayout();
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        const QRectF place = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // naturalTextWidth is the width the text takes, not the width the line was given, so a
            // line that overflows is caught.
            const qreal right = place.left() + line.x() + line.naturalTextWidth();
            if (right > room)
                out << QString("\"%1\" reaches %2, the view is %3 wide")
                           .arg(block.text().mid(line.textStart(), line.textLength()))
                           .arg(qRound(right))
                           .arg(room);
        }
    }
    return out;
}

// Every example lab page, and the cover, reads in the browser at its default
// size without scrolling sideways.
TEST_F(WindowFit, EveryExampleLabPageFitsTheBrowsersWidth) {
    main->mnuExLabs->trigger();
    auto* labs = main->labs_window();
    ASSERT_TRUE(labs->isVisible());
    QApplication::processEvents();
    QTextBrowser* browser = labs->WebBrowser1;
    auto check_page = [&] {
        // Events are processed first so the page set by the last click is loaded and laid out
        // before it is measured.
        QApplication::processEvents();
        SCOPED_TRACE(browser->source().fileName().toStdString());
        // More than one character means a page actually loaded, not an empty document.
        ASSERT_GT(browser->document()->characterCount(), 1);
        const QStringList wide = lines_past_the_view(browser);
        EXPECT_TRUE(wide.isEmpty()) << wide.join("\n").toStdString();
        // A scroll bar maximum of 0 means the view cannot scroll sideways at all.
        EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);
    };
    // The browser opens on the cover; each lab then shows a page of its
    // own, so no page is measured in place of another.
    check_page();
    // The set starts with the cover's file name. A lab that shows the cover, or another lab's
    // page, fails the insert.
    std::set<QString> pages{browser->source().fileName()};
    int labs_clicked = 0;
    for (int i = 0; i < labs->TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* section = labs->TreeView1->topLevelItem(i);
        for (int j = 0; j < section->childCount(); ++j) {
            labs->TreeView1_NodeClick(section->child(j));
            check_page();
            EXPECT_TRUE(pages.insert(browser->source().fileName()).second)
                << section->child(j)->text(0).toStdString() << " shows a page shown before";
            ++labs_clicked;
        }
    }
    // At least 17 labs must be clicked. The set must then hold one page per lab plus the cover.
    EXPECT_GE(labs_clicked, 17);
    EXPECT_EQ(pages.size(), static_cast<std::size_t>(labs_clicked) + 1);
}

}  // namespace
