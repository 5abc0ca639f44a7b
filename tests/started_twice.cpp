// One start of the program, for the test that starts two at the same moment:
// the program on the folder given, its questions answered by script.  It
// gets ready (the window system's connection made), says so, waits for a
// line on its input and then starts.  It prints "running" when its main
// window shows, and then runs until its input ends; or "refused" and the
// message each box showed, one line each, when it does not start.
//
//     started_twice <program folder> <settings file>

#include <unistd.h>

#include <QApplication>
#include <iostream>
#include <string>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "platform/user_dialogs.h"

namespace {

std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: started_twice <program folder> <settings file>\n";
        return 2;
    }
    QApplication application(argc, argv);
    vexlab::app::set_application_identity();
    vexlab::platform::ScriptedDialogs dialogs;
    vexlab::app::Program program({argv[1], argv[2]}, &dialogs);
    std::cout << "ready" << std::endl;
    std::string go;
    if (!std::getline(std::cin, go)) return 2;
    const bool started = program.Main();
    if (started) {
        QApplication::processEvents();
        std::cout << (program.main_window()->isVisible() ? "running" : "not shown") << std::endl;
        while (std::getline(std::cin, go)) {
        }
        program.main_window()->close();
        return 0;
    }
    std::cout << "refused" << std::endl;
    for (const auto& shown : dialogs.shown()) std::cout << one_line(shown.text) << std::endl;
    return 1;
}
