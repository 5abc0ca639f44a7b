// Widget tests run on the offscreen platform with one application object;
// the large-screen tests on an offscreen screen of 1920×1080.

#include <gtest/gtest.h>

#include <QApplication>

#include "app/ui/program.h"

int main(int argc, char** argv) {
#ifdef VEXLAB_SCREEN_CONFIG
    // The screen these tests need, whatever platform the runner names.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VEXLAB_SCREEN_CONFIG);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication application(argc, argv);
    vexlab::app::set_application_identity();
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
