// Windows on a large screen (offscreen, 1920×1080): a window opened from
// another opens centred over it wherever the opener stands, and the network
// diagram fits its window to each picture afresh.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/ui/frmNetdgm.h"
#include "console/ui/frmRoutSim.h"
#include "labs/ui/frmFlashCard.h"
#include "labs/ui/frmLabNetDgm.h"
#include "labs/ui/frmLabPractise.h"
#include "labs/ui/frmScore.h"
#include "labs/ui/frmShowAnswer.h"
#include "platform/user_dialogs.h"
#include "support/started_program.h"

namespace {

using vexlab::test::centred_over;

class LargeScreen : public vexlab::test::StartedProgram {
protected:
    void SetUp() override {
        ASSERT_GE(QGuiApplication::primaryScreen()->geometry().width(), 1920);
        StartedProgram::SetUp();
    }
};

// The run, its answers, flash card and diagram, and the score each open
// centred over the window that waits for them, wherever on the screen that
// window stands.
TEST_F(LargeScreen, AWindowOpensCentredOverItsOpener) {
    main->move(400, 150);
    vexlab::labs::frmLabPractise* run = start("Serial link between two routers");
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(centred_over(run, main));
    run->move(1000, 350);
    for (const auto& [opens, opened] : vexlab::test::run_children(run)) {
        SCOPED_TRACE(opens->objectName().toStdString());
        opens->click();
        QWidget* child = opened();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(centred_over(child, run));
        EXPECT_TRUE(child->screen()->availableGeometry().contains(child->frameGeometry()));
        child->close();
    }
    run->cmdScore->click();
    EXPECT_TRUE(centred_over(run->score(), main));
    run->score()->close();
}

// A window widened for a large picture is narrow again when the next
// opening shows a small one.
TEST_F(LargeScreen, TheDiagramFitsItsWindowToThePictureAtEachOpening) {
    main->mnuNetSim->trigger();
    auto* console = main->routsim();
    QTest::keyClick(console->Text1, Qt::Key_Return);
    std::vector<QSize> sizes;
    for (const QSize picture_size : {QSize(300, 200), QSize(1500, 900), QSize(300, 200)}) {
        ASSERT_NO_FATAL_FAILURE(use_picture(picture_size));
        console->Command3->click();
        auto* diagram = console->netdgm();
        ASSERT_TRUE(diagram->isVisible());
        sizes.push_back(diagram->size());
        diagram->Command2->click();
    }
    EXPECT_GT(sizes[1].width(), sizes[0].width());
    EXPECT_GT(sizes[1].height(), sizes[0].height());
    EXPECT_EQ(sizes[2], sizes[0]);
    console->close();
}

}  // namespace
