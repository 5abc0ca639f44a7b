/*
 * Starts the whole program on a fresh database for each window test, and provides helpers to open
 * a sublab, set the network picture and check where windows stand. SetUp makes the database, then
 * the Program, and runs Main before taking the main window; TearDown closes that window. The
 * placement helpers compare a window's outer frame with where it would stand centred over its
 * opener, clamped to the free area of the screen.
 */
#include "support/started_program.h"

#include <QAction>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

#include "labs/lab_tables.h"
#include "labs/ui/frmFlashCard.h"
#include "labs/ui/frmLabNetDgm.h"
#include "labs/ui/frmShowAnswer.h"

namespace vexlab::test {

void StartedProgram::SetUp() {
    fresh_database(folder.file("commandsbackup.mdb"));
    program = std::make_unique<app::Program>(
        app::ProgramOptions{folder.path().string(), folder.file("registry.txt")},
        real_dialogs ? nullptr : &dialogs);
    ASSERT_TRUE(program->Main());
    // If Main fails, the assertion returns first and main stays null.
    main = program->main_window();
}

void StartedProgram::TearDown() {
    if (program && program->main_window()) program->main_window()->close();
}

labs::frmLabPractise* StartedProgram::start(const std::string& sublab) {
    const auto found = labs::find_sublab(program->state().session, sublab);
    if (!found) return nullptr;
    // found->lab counts from 1, hence the minus one; at() throws on an item index past the end.
    main->mnulab[static_cast<std::size_t>(found->lab - 1)].at(found->index)->trigger();
    return main->labpractise();
}

void StartedProgram::use_picture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const std::string file = folder.file("picture.bmp");
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    // The saved picture becomes the network's diagram, and its format follows the .bmp name.
    program->state().network.network_picture_path = file;
}

QString shown_caption(QString caption) {
    // Each & is dropped and the character after it stays: "&File" gives "File", and "A&&B" gives
    // "A&B".
    return caption.replace(QRegularExpression("&(.)"), "\\1");
}

std::vector<std::pair<QPushButton*, std::function<QWidget*()>>> run_children(
    labs::frmLabPractise* run) {
    // The lambdas are called after a click, so each answers the window that click opened.
    return {
        {run->cmdShowAns, [run] { return run->answer(); }},
        {run->cmdShowFlsah, [run] { return run->flash_card(); }},
        {run->cmdShowNetDgm, [run] { return run->diagram(); }},
    };
}

namespace {

std::string text_of(const QRect& r) {
    // A 300x200 rectangle at 10,20, for example, reads "10,20 300x200".
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

}  // namespace

QRect outer_frame(QWidget* window) {
    const QRect frame = window->frameGeometry();
    // A frame that does not contain the geometry is one of the wrong reports, so the geometry is
    // used instead.
    return frame.contains(window->geometry()) ? frame : window->geometry();
}

QPoint centred_place(const QRect& frame, const QRect& over, const QRect& room) {
    QRect place = frame;
    place.moveCenter(over.center());
    // Clamps into room; QRect::right is left+width-1, hence the +1. With room 0..1919 and width
    // 400, a left of 1700 becomes 1520, and a frame wider than room starts at room.left.
    place.moveLeft(std::max(room.left(), std::min(place.left(), room.right() + 1 - place.width())));
    place.moveTop(std::max(room.top(), std::min(place.top(), room.bottom() + 1 - place.height())));
    return place.topLeft();
}

QPoint centred_place(QWidget* window, QWidget* opener) {
    return centred_place(outer_frame(window), outer_frame(opener),
                         opener->screen()->availableGeometry());
}

::testing::AssertionResult centred_over(QWidget* window, QWidget* opener) {
    const QPoint off = outer_frame(window).topLeft() - centred_place(window, opener);
    // The Manhattan length adds both offsets: an offset of (30,15) gives 45 and fails.
    if (off.manhattanLength() <= 40) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window->objectName().toStdString() << " off by " << off.x() << "," << off.y()
           << " (frame " << text_of(outer_frame(window)) << " over " << text_of(outer_frame(opener))
           << ")";
}

}  // namespace vexlab::test
