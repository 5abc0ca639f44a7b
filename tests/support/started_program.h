#pragma once
// A started program for window tests: a fresh database in a temporary
// folder, the program on it with scripted dialogs, and its main window,
// closed again at the end of each test.

#include <gtest/gtest.h>

#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "labs/ui/frmLabPractise.h"
#include "platform/user_dialogs.h"
#include "support/test_database.h"

namespace vexlab::test {

class StartedProgram : public ::testing::Test {
protected:
    // Starts the program on a fresh database in `folder`.  A fixture that
    // lays out more files in the folder does so before calling this one.
    void SetUp() override;
    void TearDown() override;

    // Starts the sublab through its Lab Exercises item and answers its
    // window, or null where no sublab has that name.
    labs::frmLabPractise* start(const std::string& sublab);
    // Makes a white picture of `size`, written in the folder, the network's
    // diagram.
    void use_picture(QSize size);

    TempDir folder;
    // The program asks through `dialogs`, or, where a fixture sets this
    // before SetUp, through the real message boxes and file dialogs.
    bool real_dialogs = false;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<app::Program> program;
    app::frmMain* main = nullptr;
};

// The frame Qt reports, or the window's own rectangle where that frame
// cannot be right: Qt keeps the frame margins it read while the window
// manager was still making the frame, which can leave the frame it reports
// smaller than the window inside it (1x1 on a busy machine).
QRect outer_frame(QWidget* window);

// Where a frame of the size of `frame` stands centred over the frame
// `over`, as near as the free area `room` of the screen lets it be.
QPoint centred_place(const QRect& frame, const QRect& over, const QRect& room);
// Where the frame of `window` stands centred over `opener`'s frame, as near
// as the free area of the opener's screen lets it be.
QPoint centred_place(QWidget* window, QWidget* opener);
// The frame of `window` stands at that place, give or take 40 pixels (a
// frame the window system has not told yet is guessed at a few pixels).
::testing::AssertionResult centred_over(QWidget* window, QWidget* opener);

// The text a menu caption shows: without the mark of its access key, an
// "&&" shown as "&".
QString shown_caption(QString caption);

// The buttons of a run that open its answers, its flash card and its
// diagram, each with the window it has opened.
std::vector<std::pair<QPushButton*, std::function<QWidget*()>>> run_children(
    labs::frmLabPractise* run);

}  // namespace vexlab::test
