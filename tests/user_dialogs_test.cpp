// The Qt dialogs show the icon each box asks for; the scripted ones record it.

#include "platform/user_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

#include "platform/ui/qt_user_dialogs.h"
#include "platform/ui/room_to_show.h"
#include "platform/ui/window_dialogs.h"

namespace {

using vexlab::platform::Answer;
using vexlab::platform::Icon;
using vexlab::platform::QtUserDialogs;
using vexlab::platform::ScriptedDialogs;
using vexlab::platform::WindowDialogs;

// Reads the icon of the box that opens next and presses its first button.
class BoxReader {
public:
    BoxReader() {
        QTimer::singleShot(0, [this] { read(); });
    }
    std::optional<QMessageBox::Icon> icon;
    std::optional<Qt::TextFormat> format;
    // The box's width, and the width its title needs, as it is shown.
    int width = 0;
    int title_needs = 0;

private:
    void read() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this] { read(); });
            return;
        }
        icon = box->icon();
        format = box->textFormat();
        width = box->width();
        title_needs = vexlab::platform::width_for_title(box);
        box->done(box->buttons().isEmpty() ? 0 : box->standardButton(box->buttons().front()));
    }
};

TEST(QtDialogs, EachBoxShowsTheIconItAsksFor) {
    const std::pair<Icon, QMessageBox::Icon> cases[] = {
        {Icon::Critical, QMessageBox::Critical},
        {Icon::Exclamation, QMessageBox::Warning},
        {Icon::Information, QMessageBox::Information},
        {Icon::Question, QMessageBox::Question},
        {Icon::None, QMessageBox::NoIcon},
    };
    QtUserDialogs dialogs;
    for (const auto& [icon, expected] : cases) {
        {
            BoxReader reader;
            dialogs.message("Title", "Text", icon);
            EXPECT_EQ(reader.icon, expected) << "message " << static_cast<int>(icon);
        }
        {
            BoxReader reader;
            dialogs.question("Title", "Text", true, icon);
            EXPECT_EQ(reader.icon, expected) << "question " << static_cast<int>(icon);
        }
        {
            BoxReader reader;
            dialogs.ok_cancel("Title", "Text", icon);
            EXPECT_EQ(reader.icon, expected) << "ok_cancel " << static_cast<int>(icon);
        }
    }
}

// A box is as wide as its title needs, however short its text: the
// program's name over "your time up" shows whole.
TEST(QtDialogs, ABoxIsAsWideAsItsTitleNeeds) {
    const std::pair<const char*, const char*> boxes[] = {
        {"Vexlab", "your time up"},
        {"Connection Removal Success", "The Connection has been removed successfully"},
        {"Confirm Remove Connection", "?"},
    };
    QtUserDialogs dialogs;
    for (const auto& [title, text] : boxes) {
        SCOPED_TRACE(title);
        BoxReader reader;
        dialogs.message(title, text, Icon::None);
        ASSERT_GT(reader.title_needs, 0);
        EXPECT_GE(reader.width, reader.title_needs);
    }
}

// A message that quotes a name shows the name as it stands, markup and all.
TEST(QtDialogs, AMessageShowsANameAsItStands) {
    QtUserDialogs dialogs;
    for (const bool question : {false, true}) {
        BoxReader reader;
        if (question)
            dialogs.question("Delete", "<b>x</b> will be deleted", false, Icon::Question);
        else
            dialogs.message("Warning", "sorry! <b>x</b> already  exists", Icon::Exclamation);
        EXPECT_EQ(reader.format, Qt::PlainText) << question;
    }
}

// The file dialogs show each kind's description once, and filter by its
// pattern.
TEST(QtDialogs, FileDialogsShowTheWindowsFilters) {
    QtUserDialogs dialogs;
    for (bool open : {true, false}) {
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->nameFilters();
                dialog->reject();
            }
        });
        const auto name = open ? dialogs.open_file_name("Open", {}, "netmap(*.dgm)|*.dgm")
                               : dialogs.save_file_name("Save", {}, "Pictures|*.gif;*.jpg");
        EXPECT_FALSE(name);
        EXPECT_EQ(shown,
                  open ? QStringList{"netmap(*.dgm)"} : QStringList{"Pictures (*.gif *.jpg)"});
    }
}

// Types `name` into the file name box of a save dialog and presses Save.
void type_and_save(QFileDialog* dialog, const QString& name) {
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
    dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Save)->click();
}

// The same in the save dialog that opens next.
void type_into_save_dialog(const QString& name) {
    QTimer::singleShot(0, [name] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            type_and_save(dialog, name);
    });
}

// A name typed without an extension gets the one of the dialog's kind, as
// the windows' three save dialogs write their filters; a name with its own
// extension keeps it.
TEST(QtDialogs, ASavedNameWithoutAnExtensionGetsTheDialogsOwn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const struct {
        const char* filter;
        const char* typed;
        const char* saved;
    } cases[] = {
        {"netmap(*.dgm)|*.dgm", "natlab", "natlab.dgm"},
        {"config(*.con)|*.con", "natlab", "natlab.con"},
        {"export(*.exp)|*.exp", "natlab", "natlab.exp"},
        {"config(*.con)|*.con", "natlab.con", "natlab.con"},
        {"config(*.con)|*.con", "natlab.txt", "natlab.txt"},
        {"Pictures|*.gif;*.jpg", "logo", "logo.gif"},
    };
    QtUserDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type_into_save_dialog(c.typed);
        const auto name = dialogs.save_file_name("Save", folder.path().toStdString(), c.filter);
        EXPECT_EQ(name, folder.filePath(c.saved).toStdString());
    }
}

// Double quotes in a typed name are not read as a list of names: the name
// is refused with a message and the dialog stays open for another.
TEST(QtDialogs, ASavedNameWithDoubleQuotesIsRefusedAndTheDialogStaysOpen) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::optional<QString> refusal;
    bool still_open = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal = box->text();
                EXPECT_EQ(box->icon(), QMessageBox::Critical);
                box->accept();
            }
        });
        type_and_save(dialog, "my \"cfg\"; x.con");
        still_open = dialog->isVisible();
        type_and_save(dialog, "natlab");
    });
    QtUserDialogs dialogs;
    const auto name = dialogs.save_file_name("Save Config As", folder.path().toStdString(),
                                             "config(*.con)|*.con");
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->startsWith("A file name with double quotes")) << refusal->toStdString();
    EXPECT_TRUE(still_open);
    EXPECT_EQ(name, folder.filePath("natlab.con").toStdString());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("cfg.con")));
}

// Types `name` into the open dialog that opens next and presses Open.  A
// box the dialog shows instead of opening is read and closed, and so is
// the dialog.
void type_into_open_dialog(const QString& name, std::optional<QString>& refusal) {
    QTimer::singleShot(0, [name, &refusal] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        QTimer::singleShot(0, [&refusal] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->accept();
            }
        });
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->click();
        if (dialog->isVisible()) dialog->reject();
    });
}

// A name typed into an open dialog without an extension opens the file of
// the dialog's kind when that is the one there ("h2cfg" beside h2cfg.con);
// a name that is there as typed, or that has an extension, is taken as
// typed, and a name with neither file is still not found.
TEST(QtDialogs, AnOpenedNameWithoutAnExtensionFindsTheFileOfTheDialogsKind) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"h2cfg.con", "lab.exp", "plain", "plain.con", "notes.txt"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* filter;
        const char* typed;
        const char* opened;  // nullptr: nothing opens
    } cases[] = {
        {"config(*.con)|*.con", "h2cfg", "h2cfg.con"},
        {"export(*.exp)|*.exp", "lab", "lab.exp"},
        {"config(*.con)|*.con", "h2cfg.con", "h2cfg.con"},
        {"config(*.con)|*.con", "plain", "plain"},
        {"config(*.con)|*.con", "notes.txt", "notes.txt"},
        {"netmap(*.dgm)|*.dgm", "h2cfg", nullptr},
    };
    QtUserDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.typed);
        std::optional<QString> refusal;
        type_into_open_dialog(c.typed, refusal);
        const auto name =
            dialogs.open_file_name("Load Config", folder.path().toStdString(), c.filter);
        if (c.opened) {
            EXPECT_EQ(name, folder.filePath(c.opened).toStdString());
            EXPECT_FALSE(refusal) << refusal->toStdString();
        } else {
            EXPECT_FALSE(name);
            ASSERT_TRUE(refusal);
            EXPECT_TRUE(refusal->contains("File not found")) << refusal->toStdString();
        }
    }
}

// The scripted dialog answers a typed name as the real one does.
TEST(ScriptedDialogBoxes, ASavedNameGetsTheExtensionAsInTheRealDialog) {
    ScriptedDialogs dialogs;
    for (const char* typed : {"/tmp/natlab", "/tmp/natlab.con", ""}) dialogs.next_text(typed);
    dialogs.next_text(std::nullopt);
    EXPECT_EQ(dialogs.save_file_name("Save", {}, "config(*.con)|*.con"), "/tmp/natlab.con");
    EXPECT_EQ(dialogs.save_file_name("Save", {}, "config(*.con)|*.con"), "/tmp/natlab.con");
    EXPECT_EQ(dialogs.save_file_name("Save", {}, "config(*.con)|*.con"), "");
    EXPECT_EQ(dialogs.save_file_name("Save", {}, "config(*.con)|*.con"), std::nullopt);
    // An open dialog answers the name as typed, or the file of its kind
    // where only that is there.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath("h2cfg.con"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string typed = folder.filePath("h2cfg").toStdString();
    for (const char* answer : {"h2cfg", "natlab"})
        dialogs.next_text(folder.filePath(answer).toStdString());
    EXPECT_EQ(dialogs.open_file_name("Open", {}, "config(*.con)|*.con"), typed + ".con");
    EXPECT_EQ(dialogs.open_file_name("Open", {}, "config(*.con)|*.con"),
              folder.filePath("natlab").toStdString());
}

TEST(ScriptedDialogBoxes, RecordsTheIconOfEveryBox) {
    ScriptedDialogs dialogs;
    dialogs.message("T", "critical", Icon::Critical);
    dialogs.message("T", "plain", Icon::None);
    dialogs.question("T", "ask", false, Icon::Exclamation);
    dialogs.ok_cancel("T", "sure", Icon::Information);
    ASSERT_EQ(dialogs.shown().size(), 4u);
    EXPECT_EQ(dialogs.shown()[0].icon, Icon::Critical);
    EXPECT_EQ(dialogs.shown()[1].icon, Icon::None);
    EXPECT_EQ(dialogs.shown()[2].icon, Icon::Exclamation);
    EXPECT_EQ(dialogs.shown()[3].icon, Icon::Information);
}

}  // namespace

namespace {

// The parent of the box or file dialog that opens next, which it closes.
class ParentReader {
public:
    ParentReader() {
        QTimer::singleShot(0, [this] { read(); });
    }
    QWidget* parent = nullptr;
    bool read_one = false;

private:
    void read() {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || read_one_of(box)) {
            QTimer::singleShot(10, [this] { read(); });
            return;
        }
        seen_ = box;
        parent = box->parentWidget();
        read_one = true;
        box->reject();
    }
    bool read_one_of(QDialog* box) const { return seen_ == box; }

    QPointer<QDialog> seen_;
};

}  // namespace

// Each question a window asks is parented to that window, or to the modal
// dialog the window has open in front of it; a window opened from it asks
// over itself, not over its opener.  None has a hidden parent.
TEST(WindowDialogs, EveryBoxAndFileDialogIsParentedToTheWindowThatAsks) {
    QtUserDialogs shared;
    QWidget window;
    window.show();
    WindowDialogs own(shared, &window);
    QWidget child_window;
    child_window.show();
    WindowDialogs child_own(own, &child_window);
    QDialog in_front(&window);
    in_front.setModal(true);

    const std::pair<const char*, std::function<void(WindowDialogs&)>> asks[] = {
        {"message", [](WindowDialogs& d) { d.message("t", "x", Icon::None); }},
        {"question", [](WindowDialogs& d) { d.question("t", "x", true, Icon::Question); }},
        {"ok_cancel", [](WindowDialogs& d) { d.ok_cancel("t", "x", Icon::None); }},
        {"input", [](WindowDialogs& d) { d.input("Host Name", "Enter The Hostname:", "R1"); }},
        {"open", [](WindowDialogs& d) { d.open_file_name("Open", ".", "map(*.map)|*.map"); }},
        {"save", [](WindowDialogs& d) { d.save_file_name("Save", ".", "map(*.map)|*.map"); }},
    };
    for (const auto& [kind, ask] : asks) {
        SCOPED_TRACE(kind);
        {
            ParentReader reader;
            ask(own);
            ASSERT_TRUE(reader.read_one);
            EXPECT_EQ(reader.parent, &window);
        }
        {
            ParentReader reader;
            ask(child_own);
            EXPECT_EQ(reader.parent, &child_window);
        }
        in_front.show();
        {
            ParentReader reader;
            ask(own);
            EXPECT_EQ(reader.parent, &in_front);
        }
        in_front.hide();
    }
}

// Scripted answers pass through a window's dialogs as they are.
TEST(WindowDialogs, ScriptedAnswersPassThrough) {
    ScriptedDialogs scripted;
    QWidget window;
    WindowDialogs own(scripted, &window);
    scripted.next_text("R7");
    EXPECT_EQ(own.input("Host Name", "Enter The Hostname:", "R1"), "R7");
    own.message("Vexlab", "text", Icon::Critical);
    ASSERT_EQ(scripted.shown().size(), 2u);
    EXPECT_EQ(scripted.shown()[1].text, "text");
    EXPECT_EQ(&own.shared(), &scripted);
}
