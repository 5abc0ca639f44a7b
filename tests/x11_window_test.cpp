// The program's windows under a real X server with a window manager: Xvfb
// and openbox, started by the test itself.  What the offscreen tests cannot
// see is asked of the window system: whom each window stands over
// (WM_TRANSIENT_FOR), its title bar buttons (_MOTIF_WM_HINTS), where its
// frame stands (xwininfo and _NET_FRAME_EXTENTS), and the window manager's
// stacking order (_NET_CLIENT_LIST_STACKING) after a click on the disabled
// window that waits for it, and where the keys go then; keys are typed as a
// user types them.  The tests skip, saying why, where Xvfb, openbox, xprop,
// xwininfo or xdotool is missing (ctest reports them skipped), and fail
// instead where VEXLAB_REQUIRE_X is set.  Nothing waits a fixed time: each
// wait asks the window system until what it waits for has come, up to a
// deadline.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xproto.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/ui/frmNetdgm.h"
#include "console/ui/frmRoutSim.h"
#include "designer/designer_model.h"
#include "designer/ui/designer_windows.h"
#include "designer/ui/frmdesmain.h"
#include "labcontent/ui/admin_area.h"
#include "labcontent/ui/frmAdminLogin.h"
#include "labcontent/ui/frmAdminMain.h"
#include "labcontent/ui/frmAdminSublabEnter.h"
#include "labs/ui/frmLabNetDgm.h"
#include "labs/ui/frmLabPractise.h"
#include "labs/ui/frmLabs.h"
#include "labs/ui/frmLabsimAd.h"
#include "labs/ui/frmScore.h"
#include "labs/ui/frmShowAnswer.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/qt_user_dialogs.h"
#include "platform/ui/window_navigator.h"
#include "platform/user_dialogs.h"
#include "support/started_program.h"
#include "support/test_database.h"

namespace {

using vexlab::test::outer_frame;

// Why the tests cannot run here; empty when they can.
std::string g_cannot_run;

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// Starts `argv` in a process of its own; `keep` stays open in it.
pid_t spawn(const std::vector<std::string>& argv, int keep = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The server's and the window manager's chatter stays out of the test's.
    if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
    if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep) close(fd);
    execvp(args[0], args.data());
    _exit(127);
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// What `command` prints.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk{};
        while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), pipe)) out += chunk.data();
        pclose(pipe);
    }
    return out;
}

// An X server of the test's own, with openbox managing its windows.
class XSession {
public:
    // Empty when the server and its window manager run; otherwise why not.
    std::string start() {
        for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"})
            if (!on_path(tool))
                return std::string(tool) +
                       " is not installed (./build.sh test installs it on Debian)";
        int ready[2];
        if (pipe(ready) != 0) return "no pipe for Xvfb's display number";
        server_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                         "1920x1080x24", "-nolisten", "tcp"},
                        ready[1]);
        close(ready[1]);
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        while (poll(&wait, 1, 10000) > 0) {
            char c = 0;
            if (read(ready[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(ready[0]);
        if (number.empty()) return "Xvfb did not start";
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
        // The window manager keeps its settings and log in a folder of its own.
        setenv("HOME", home_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", home_.file("config").c_str(), 1);
        setenv("XDG_CACHE_HOME", home_.file("cache").c_str(), 1);
        manager_ = spawn({"openbox", "--sm-disable"});
        for (int tries = 0; tries < 100; ++tries) {
            if (output_of("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
                std::string::npos)
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "openbox did not take over the display";
    }
    ~XSession() {
        stop(manager_);
        stop(server_);
    }

private:
    vexlab::test::TempDir home_;
    pid_t server_ = -1;
    pid_t manager_ = -1;
    std::string display_;
};

// How long a wait for the window system may take on a loaded machine.
constexpr int kDeadlineMs = 5000;

std::vector<unsigned long> window_ids(const std::string& line) {
    std::vector<unsigned long> ids;
    for (std::size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2))
        ids.push_back(std::stoul(line.substr(at), nullptr, 16));
    return ids;
}

std::string property(QWidget* window, const char* name) {
    return output_of("xprop -id " + std::to_string(window->winId()) + " " + name + " 2>/dev/null");
}

// The window `window` stands over, as the window system has it (0: none).
unsigned long transient_for(QWidget* window) {
    const std::string line = property(window, "WM_TRANSIENT_FOR");
    if (line.find("window id") == std::string::npos) return 0;
    const auto ids = window_ids(line);
    return ids.empty() ? 0 : ids.front();
}

// The managed windows from the bottom of the stack to its top.
std::vector<unsigned long> stacking() {
    return window_ids(output_of("xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null"));
}

// Whether `upper` stands above `lower` in the window manager's stack.
::testing::AssertionResult stands_above(QWidget* upper, QWidget* lower) {
    const auto stack = stacking();
    const auto up = std::find(stack.begin(), stack.end(), upper->winId());
    const auto low = std::find(stack.begin(), stack.end(), lower->winId());
    if (up == stack.end() || low == stack.end())
        return ::testing::AssertionFailure() << "not managed by the window manager";
    if (up > low) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << upper->windowTitle().toStdString() << " is below "
                                         << lower->windowTitle().toStdString();
}

// The decorations and functions of _MOTIF_WM_HINTS (flags, functions,
// decorations, ...).
std::vector<unsigned long> motif_hints(QWidget* window) {
    const std::string line = property(window, "_MOTIF_WM_HINTS");
    std::vector<unsigned long> values;
    const auto equals = line.find('=');
    if (equals == std::string::npos) return values;
    std::stringstream numbers(line.substr(equals + 1));
    for (std::string value; std::getline(numbers, value, ',');)
        values.push_back(std::stoul(value, nullptr, 0));
    return values;
}

// The whole numbers of `line` after its "=", as xprop prints them.
std::vector<long> numbers_after_equals(const std::string& line) {
    std::vector<long> values;
    const auto equals = line.find('=');
    if (equals == std::string::npos) return values;
    std::stringstream numbers(line.substr(equals + 1));
    for (std::string value; std::getline(numbers, value, ',');) {
        try {
            values.push_back(std::stol(value, nullptr, 0));
        } catch (const std::exception&) {
            return {};
        }
    }
    return values;
}

// The frame of `window` as the window system has it: where its client area
// stands on the screen (xwininfo) grown by the frame the window manager put
// around it (_NET_FRAME_EXTENTS: left, right, top, bottom).  Qt's own frame
// can be wrong for a while: it keeps margins it read while the window
// manager was still making the frame.  None while the window is not framed.
std::optional<QRect> frame_on_screen(QWidget* window) {
    const std::string info =
        output_of("xwininfo -id " + std::to_string(window->winId()) + " 2>/dev/null");
    const auto value = [&](const std::string& label) -> std::optional<int> {
        const auto at = info.find(label);
        if (at == std::string::npos) return std::nullopt;
        try {
            return std::stoi(info.substr(at + label.size()));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const auto x = value("Absolute upper-left X:"), y = value("Absolute upper-left Y:");
    const auto width = value("\n  Width:"), height = value("\n  Height:");
    const auto extents = numbers_after_equals(property(window, "_NET_FRAME_EXTENTS"));
    if (!x || !y || !width || !height || extents.size() != 4) return std::nullopt;
    const int left = static_cast<int>(extents[0]), right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]), bottom = static_cast<int>(extents[3]);
    return QRect(*x - left, *y - top, *width + left + right, *height + top + bottom);
}

std::string text_of(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// Whether the frame of `window` stands centred over `opener`'s frame on the
// screen, as the window system has both, give or take 40 pixels (a window
// opened for the first time is placed by a frame guessed at a few pixels).
::testing::AssertionResult centred_on_screen(QWidget* window, QWidget* opener) {
    const auto frame = frame_on_screen(window);
    const auto over = frame_on_screen(opener);
    if (!frame || !over) return ::testing::AssertionFailure() << "not framed yet";
    const QPoint off = frame->topLeft() - vexlab::test::centred_place(
                                              *frame, *over, opener->screen()->availableGeometry());
    if (off.manhattanLength() <= 40) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window->objectName().toStdString() << " off by " << off.x() << "," << off.y()
           << " (frame " << text_of(*frame) << " over " << text_of(*over) << ")";
}

// The frame of `window` on the screen, or Qt's where the window system's
// cannot be read.
QRect frame_of(QWidget* window) {
    return frame_on_screen(window).value_or(outer_frame(window));
}

// Places the frame of `window` at `at` and waits until the window system
// has it there.
::testing::AssertionResult move_frame(QWidget* window, QPoint at) {
    vexlab::platform::place_frame(window, at);
    if (QTest::qWaitFor(
            [&] {
                const auto frame = frame_on_screen(window);
                return frame && frame->topLeft() == at;
            },
            kDeadlineMs))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window->objectName().toStdString() << " not moved to " << at.x() << "," << at.y();
}

// Sees the button presses the window system hands the program.  The window
// manager hands a click on a window on to it only once it has done what
// the click does to the windows (given the keys, raised, kept transients
// above), so a press seen here means the window system has settled.
class PressWatch : public QAbstractNativeEventFilter {
public:
    PressWatch() { qApp->installNativeEventFilter(this); }
    ~PressWatch() override { qApp->removeNativeEventFilter(this); }
    bool pressed = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        // Qt takes the mouse through the input extension where the server
        // has it (a generic event of its ButtonPress, 4), else as the core
        // protocol's press.
        constexpr int kInputButtonPress = 4;
        if (kind == XCB_BUTTON_PRESS ||
            (kind == XCB_GE_GENERIC &&
             reinterpret_cast<const xcb_ge_generic_event_t*>(event)->event_type ==
                 kInputButtonPress))
            pressed = true;
        return false;
    }
};

// Clicks a point of `window`'s client area that none of `covering` covers,
// from its bottom-right corner (away from menu bars), as a user clicks a
// waiting window, and waits until the window system has taken the click.
::testing::AssertionResult click_uncovered(QWidget* window, const std::vector<QWidget*>& covering) {
    const QRect client = window->geometry();
    std::vector<QRect> covers;
    for (QWidget* w : covering) covers.push_back(frame_of(w));
    for (int y = client.bottom() - 4; y > client.top(); y -= 8)
        for (int x = client.right() - 4; x > client.left(); x -= 8) {
            const QPoint at(x, y);
            if (std::any_of(covers.begin(), covers.end(),
                            [&](const QRect& cover) { return cover.contains(at); }))
                continue;
            PressWatch watch;
            const std::string command = "xdotool mousemove " + std::to_string(x) + " " +
                                        std::to_string(y) + " click 1 2>/dev/null";
            if (std::system(command.c_str()) != 0)
                return ::testing::AssertionFailure() << "xdotool could not click";
            if (!QTest::qWaitFor([&] { return watch.pressed; }, kDeadlineMs))
                return ::testing::AssertionFailure() << "the click never reached the program";
            return ::testing::AssertionSuccess();
        }
    return ::testing::AssertionFailure() << "the window is covered whole";
}

// A window is settled when it is on the screen and the window manager has
// put it in its stack.
void settle(QWidget* window) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, kDeadlineMs));
    const auto managed = [window] {
        const auto stack = stacking();
        return std::find(stack.begin(), stack.end(), window->winId()) != stack.end();
    };
    ASSERT_TRUE(QTest::qWaitFor(managed, kDeadlineMs))
        << window->windowTitle().toStdString() << " not managed in time: frame "
        << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
        << window->frameGeometry().width() << "x" << window->frameGeometry().height() << ", client "
        << window->geometry().x() << "," << window->geometry().y() << " "
        << window->geometry().width() << "x" << window->geometry().height() << ", "
        << ([&] {
               const auto stack = stacking();
               return std::find(stack.begin(), stack.end(), window->winId()) != stack.end();
           }()
                ? "stacked"
                : "not stacked");
}

// Whether `window` stands centred over `opener` on the screen, asked until
// the deadline: a box may take its final size, and the window manager its
// place, a moment after the window is shown.
::testing::AssertionResult centred_in_time(QWidget* window, QWidget* opener) {
    ::testing::AssertionResult last = centred_on_screen(window, opener);
    // The last answer says where the window stood when the wait ended.
    (void)QTest::qWaitFor(
        [&] {
            last = centred_on_screen(window, opener);
            return static_cast<bool>(last);
        },
        kDeadlineMs);
    return last;
}

// Types `keys` (xdotool's names, "alt+Down") into the window that has the
// keys, as a user types them.
void type_keys(const std::string& keys) {
    ASSERT_EQ(std::system(("xdotool key --delay 60 " + keys + " 2>/dev/null").c_str()), 0);
}

// Whether `window` is the one the keys go to, asked until the deadline.
::testing::AssertionResult takes_the_keys(QWidget* window) {
    if (QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, kDeadlineMs))
        return ::testing::AssertionSuccess();
    QWidget* active = QApplication::activeWindow();
    return ::testing::AssertionFailure()
           << "the keys go to " << (active ? active->objectName().toStdString() : "no window")
           << ", not " << window->objectName().toStdString();
}

class XWindowTest : public vexlab::test::StartedProgram {
protected:
    void SetUp() override {
        // Where the X server is required (continuous integration), not being
        // able to start it is a failure, not a skip that passes unseen.
        if (!g_cannot_run.empty() && std::getenv("VEXLAB_REQUIRE_X"))
            FAIL() << "This run requires the X server, which cannot run: " << g_cannot_run;
        // ctest reads this line as a skip (SKIP_REGULAR_EXPRESSION).
        if (!g_cannot_run.empty()) GTEST_SKIP() << "Skipped, no X server: " << g_cannot_run;
        // The windows show the logo, as the program's do: it takes room.
        std::filesystem::copy_file(std::filesystem::path(VEXLAB_PROGRAM_DIR) / "simulator-logo.gif",
                                   folder.path() / "simulator-logo.gif");
        ASSERT_NO_FATAL_FAILURE(StartedProgram::SetUp());
        settle(main);
    }
};

// The run stands over the main window, its answers over the run and the
// score over the main window: the window system is told so, and a click on
// a waiting window leaves the window it waits for on top.  Each keeps its
// title bar's minimise, maximise and close buttons, and opens centred over
// the window it stands over.
TEST_F(XWindowTest, AClickOnAWaitingWindowNeverHidesTheWindowItWaitsFor) {
    vexlab::labs::frmLabPractise* run = start("Router modes and host name");
    ASSERT_NE(run, nullptr);
    settle(run);
    EXPECT_EQ(transient_for(run), main->winId());

    run->cmdShowAns->click();
    QWidget* answer = run->answer();
    ASSERT_NE(answer, nullptr);
    settle(answer);
    EXPECT_EQ(transient_for(answer), run->winId());
    EXPECT_TRUE(centred_in_time(answer, run));
    const auto hints = motif_hints(answer);
    ASSERT_GE(hints.size(), 3u);
    // Functions: minimise 0x8, maximise 0x10, close 0x20; decorations:
    // minimise 0x20, maximise 0x40.
    EXPECT_EQ(hints[1] & 0x38, 0x38u);
    EXPECT_EQ(hints[2] & 0x60, 0x60u);

    ASSERT_TRUE(click_uncovered(run, {answer}));
    EXPECT_TRUE(stands_above(answer, run));
    // The user moves the run and its answers off the main window, which
    // they cover, and clicks the main window.
    const int beside = frame_of(main).right();
    ASSERT_TRUE(move_frame(run, QPoint(beside + 40, 60)));
    ASSERT_TRUE(move_frame(answer, QPoint(beside + 80, 100)));
    ASSERT_TRUE(click_uncovered(main, {answer, run}));
    EXPECT_TRUE(stands_above(run, main));
    EXPECT_TRUE(stands_above(answer, run));
    EXPECT_TRUE(takes_the_keys(answer));

    answer->close();
    run->cmdScore->click();
    QWidget* score = run->score();
    ASSERT_NE(score, nullptr);
    settle(score);
    EXPECT_EQ(transient_for(score), main->winId());
    EXPECT_TRUE(centred_in_time(score, main));
    ASSERT_TRUE(click_uncovered(main, {score}));
    EXPECT_TRUE(stands_above(score, main));
    run->score()->close();
}

// Every other window opened from another stands over its opener in the
// window system as well, centred over it: the run's flash card and diagram
// over the run, the administrator's login and the example labs over the
// main window.  A click on the opener leaves each on top.
TEST_F(XWindowTest, EveryWindowOpenedFromAnotherStaysOverItsOpener) {
    const auto stays_over = [](QWidget* window, QWidget* opener) {
        ASSERT_NE(window, nullptr);
        settle(window);
        EXPECT_EQ(transient_for(window), opener->winId());
        EXPECT_TRUE(centred_in_time(window, opener));
        ASSERT_TRUE(click_uncovered(opener, {window}));
        EXPECT_TRUE(stands_above(window, opener));
        window->close();
    };
    vexlab::labs::frmLabPractise* run = start("Router modes and host name");
    ASSERT_NE(run, nullptr);
    settle(run);
    // The answers are seen above; the list holds all three all the same.
    const auto children = vexlab::test::run_children(run);
    ASSERT_EQ(children.size(), 3u);
    for (const auto& [opens, opened] : children) {
        if (opens == run->cmdShowAns) continue;
        SCOPED_TRACE(opens->objectName().toStdString());
        opens->click();
        stays_over(opened(), run);
    }
    run->cmdScore->click();
    ASSERT_NE(run->score(), nullptr);
    settle(run->score());
    run->score()->close();

    main->mnuadmin->trigger();
    {
        SCOPED_TRACE("administrator login");
        stays_over(main->admin()->window_as<vexlab::labcontent::frmAdminLogin>(
                       vexlab::labcontent::AdminForm::Login),
                   main);
    }
    main->mnuExLabs->trigger();
    {
        SCOPED_TRACE("example labs");
        stays_over(main->labs_window(), main);
    }
}

// The example labs opened from the console, after the main menu opened
// them over the main window, are an ordinary window again: the window
// system no longer keeps them over anything.
TEST_F(XWindowTest, TheExampleLabsOpenedFromTheConsoleStandOverNothing) {
    main->mnuExLabs->trigger();
    vexlab::labs::frmLabs* labs = main->labs_window();
    ASSERT_NE(labs, nullptr);
    settle(labs);
    EXPECT_EQ(transient_for(labs), main->winId());
    labs->close();

    main->mnuRoutSim->trigger();
    vexlab::console::frmRoutSim* console = main->routsim();
    ASSERT_NE(console, nullptr);
    settle(console);
    emit console->view_labs_requested();
    ASSERT_TRUE(labs->isVisible());
    settle(labs);
    EXPECT_EQ(transient_for(labs), 0u);
    labs->close();
    console->close();
}

// The designer's dialogs stand over the designer in the window system,
// open centred over it, and stay on top when the designer is clicked.
TEST_F(XWindowTest, TheDesignersDialogsStayOverTheDesigner) {
    using namespace vexlab::designer;
    main->mnuload->trigger();
    frmdesmain* designer = main->designer();
    ASSERT_NE(designer, nullptr);
    settle(designer);
    // Away from the screen's edges, so that a dialog wider than the designer
    // is centred over it whole.
    ASSERT_TRUE(move_frame(designer, QPoint(500, 300)));
    QStringList answered;
    designer->dialog_host().driver = [&](QDialog& dialog) {
        answered << dialog.objectName();
        SCOPED_TRACE(dialog.objectName().toStdString());
        settle(&dialog);
        EXPECT_EQ(transient_for(&dialog), designer->winId());
        EXPECT_TRUE(centred_in_time(&dialog, designer));
        ASSERT_TRUE(click_uncovered(designer, {&dialog}));
        EXPECT_TRUE(stands_above(&dialog, designer));
    };
    auto& model = designer->model();
    dialogs.next_text("R1");
    model.treDevices_MouseDown(std::string("2501"), false, MouseButton::Left);
    model.picNetwork_DragDrop({DropSource::Kind::Palette, "2501", -1}, 40, 40);
    // A double click on the router opens its properties; every dialog on the
    // way is checked as it comes up.
    model.picNetwork_MouseDown(MouseButton::Left, 55, 55);
    model.picNetwork_MouseUp();
    model.picNetwork_DblClick();
    EXPECT_TRUE(answered.contains("frmdevicestats")) << answered.join(",").toStdString();
    designer->dialog_host().driver = nullptr;
}

// Answers the message boxes, input boxes and file dialogs the program opens,
// each as it comes up, after `check` has looked at it; keeps their titles.
class Boxes : public QObject {
public:
    std::function<void(QWidget&)> check;
    // Typed into the input boxes, in order; an input box with none left is
    // cancelled.
    std::deque<QString> texts;
    // The button pressed in a message box that has it (else OK, else No).
    QMessageBox::StandardButton press = QMessageBox::Cancel;
    // Message and input boxes only: every other dialog is left to the test.
    bool boxes_only = false;
    QStringList seen;

    Boxes() {
        connect(&timer_, &QTimer::timeout, this, &Boxes::look);
        timer_.start(50);
    }

private:
    void look() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == last_ || !box->isVisible()) return;
        if (boxes_only && !qobject_cast<QMessageBox*>(box) && !qobject_cast<QInputDialog*>(box))
            return;
        last_ = box;
        timer_.stop();
        seen << box->windowTitle();
        if (check) check(*box);
        answer(box);
        timer_.start(50);
    }

    void answer(QWidget* box) {
        if (auto* input = qobject_cast<QInputDialog*>(box)) {
            if (texts.empty()) return input->reject();
            input->setTextValue(texts.front());
            texts.pop_front();
            return input->accept();
        }
        if (auto* message = qobject_cast<QMessageBox*>(box)) {
            for (const auto button : {press, QMessageBox::Ok, QMessageBox::No})
                if (QAbstractButton* found = message->button(button)) return found->click();
        }
        if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    }

    QTimer timer_;
    QPointer<QWidget> last_;
};

// The program with its real message boxes and file dialogs.
class XBoxesTest : public XWindowTest {
protected:
    void SetUp() override {
        real_dialogs = true;
        XWindowTest::SetUp();
    }

    // Every box stands over `owner` in the window system, opens centred over
    // it, and stays on top when `owner` is clicked.
    std::function<void(QWidget&)> stands_over(QWidget* owner) {
        return [owner](QWidget& box) {
            SCOPED_TRACE(box.windowTitle().toStdString());
            settle(&box);
            EXPECT_EQ(transient_for(&box), owner->winId());
            EXPECT_TRUE(centred_in_time(&box, owner));
            ASSERT_TRUE(click_uncovered(owner, {&box}));
            EXPECT_TRUE(stands_above(&box, owner));
        };
    }
};

// The designer's message boxes, its Host Name box and its file dialogs
// stand over the designer, as its own dialogs do, and open centred over it.
TEST_F(XBoxesTest, TheDesignersBoxesAndFileDialogsStandOverTheDesigner) {
    using namespace vexlab::designer;
    main->mnuload->trigger();
    frmdesmain* designer = main->designer();
    ASSERT_NE(designer, nullptr);
    settle(designer);
    // Away from the screen's edges, so that a box is centred over it whole.
    ASSERT_TRUE(move_frame(designer, QPoint(500, 250)));
    Boxes boxes;
    boxes.check = stands_over(designer);

    // Return on a router of the palette asks for its host name; a refused
    // name is said, and asked again.
    designer->treDevices->expandAll();
    designer->treDevices->setCurrentItem(designer->treDevices->topLevelItem(0)->child(0));
    designer->treDevices->setFocus();
    ASSERT_TRUE(takes_the_keys(designer));
    boxes.texts = {"bad name!", "R1"};
    type_keys("Return");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return designer->model().devices().size() == 1; }, kDeadlineMs));
    // A second router named as the first: the name is taken; then Cancel.
    boxes.texts = {"R1"};
    designer->treDevices_KeyPlace(designer->treDevices->topLevelItem(0)->child(0));
    EXPECT_EQ(designer->model().devices().size(), 1u);

    designer->mnufilesave->trigger();
    designer->mnufileopen->trigger();
    designer->mnuExpCon->trigger();
    // Closing asks whether to save: Cancel keeps the designer open.
    designer->close();
    EXPECT_TRUE(designer->isVisible());
    EXPECT_EQ(boxes.seen.join(", ").toStdString(),
              "Host Name, Vexlab, Host Name, IP Address Assign, Host Name, Vexlab, Host Name, "
              "Save Network As, Open Network File, Export As, Save the Network?");
    boxes.check = nullptr;
    boxes.press = QMessageBox::No;
    designer->close();
    EXPECT_FALSE(designer->isVisible());
}

// The run's time-up message stands over the run; the diagram's refusal of
// a device stands over the diagram.
TEST_F(XBoxesTest, TheRunsMessagesStandOverTheWindowThatAsks) {
    vexlab::platform::QtUserDialogs shared;
    auto now = std::chrono::steady_clock::time_point{};
    program->state().selected_sublab = "Serial link between two routers";
    vexlab::labs::frmLabPractise run(program->state(), shared, [&] { return now; });
    run.Form_Load();
    vexlab::platform::show_child(main, &run);
    settle(&run);
    Boxes boxes;
    // A device other than the step's own is refused, the diagram staying.
    run.cmdShowNetDgm->click();
    vexlab::labs::frmLabNetDgm* diagram = run.diagram();
    ASSERT_NE(diagram, nullptr);
    settle(diagram);
    int other = -1;
    for (int i = 0; i < diagram->Combo1->count() && other < 0; ++i)
        if (!diagram->Combo1->itemText(i).startsWith('*')) other = i;
    ASSERT_GE(other, 0);
    diagram->Combo1->setCurrentIndex(other);
    boxes.check = stands_over(diagram);
    diagram->Command1->click();
    EXPECT_EQ(boxes.seen.join(", ").toStdString(), "Select Device");
    EXPECT_TRUE(diagram->isVisible());
    boxes.check = nullptr;
    diagram->close();

    boxes.seen.clear();
    boxes.check = stands_over(&run);
    now += std::chrono::seconds(1201);
    run.Timer1_Timer();
    EXPECT_EQ(boxes.seen.join(", ").toStdString(), "Vexlab");
    boxes.check = nullptr;
    run.close();
    if (run.score()) run.score()->close();
}

// After a click on the window that waits, the keys go to the window that
// stands above it: Escape closes the run's answers, Return the score.
TEST_F(XWindowTest, AfterAClickOnAWaitingWindowTheKeysGoToTheWindowAboveIt) {
    vexlab::labs::frmLabPractise* run = start("Router modes and host name");
    ASSERT_NE(run, nullptr);
    settle(run);
    run->cmdShowAns->click();
    QWidget* answer = run->answer();
    ASSERT_NE(answer, nullptr);
    settle(answer);
    ASSERT_TRUE(click_uncovered(run, {answer}));
    EXPECT_TRUE(takes_the_keys(answer));
    type_keys("Escape");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answer->isVisible(); }, kDeadlineMs))
        << "Escape did not close the answers";

    run->cmdScore->click();
    QWidget* score = run->score();
    ASSERT_NE(score, nullptr);
    settle(score);
    ASSERT_TRUE(click_uncovered(main, {score}));
    EXPECT_TRUE(takes_the_keys(score));
    type_keys("Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !score->isVisible(); }, kDeadlineMs))
        << "Return did not close the score";
    if (score->isVisible()) score->close();
}

// Return in the open device list of the console's diagram picks the row and
// closes the list; the window stays until Return presses Select & Exit.
TEST_F(XWindowTest, ReturnInTheDiagramsOpenListPicksTheRowAndKeepsTheWindow) {
    main->mnuNetSim->trigger();
    vexlab::console::frmRoutSim* console = main->routsim();
    ASSERT_NE(console, nullptr);
    settle(console);
    console->Command3->click();
    vexlab::console::frmNetdgm* diagram = console->netdgm();
    ASSERT_NE(diagram, nullptr);
    settle(diagram);
    ASSERT_TRUE(takes_the_keys(diagram));
    const int first = diagram->Combo1->currentIndex();
    ASSERT_GE(diagram->Combo1->count(), first + 2);
    type_keys("alt+Down");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, kDeadlineMs));
    type_keys("Down Return");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, kDeadlineMs));
    QTest::qWait(0);
    EXPECT_TRUE(diagram->isVisible()) << "Return in the list closed the window";
    EXPECT_EQ(diagram->Combo1->currentIndex(), first + 1);
    const std::string picked = diagram->Combo1->currentText().toStdString();
    type_keys("Return");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !diagram->isVisible(); }, kDeadlineMs));
    EXPECT_EQ(program->state().console.device.host_name, picked);
    console->close();
}

// The lab's diagram opens on the device the run is at, the one the list
// marks, and its first opening is centred over the run as every later one.
TEST_F(XWindowTest, TheLabsDiagramOpensCentredOnTheCurrentDevice) {
    const std::filesystem::path pictures = folder.path() / "labdiagrams";
    std::filesystem::create_directories(pictures);
    std::filesystem::copy_file(
        std::filesystem::path(VEXLAB_PROGRAM_DIR) / "labdiagrams" / "one-router.gif",
        pictures / "one-router.gif");
    vexlab::labs::frmLabPractise* run = start("Router modes and host name");
    ASSERT_NE(run, nullptr);
    settle(run);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        run->cmdShowNetDgm->click();
        auto* diagram = static_cast<vexlab::labs::frmLabNetDgm*>(run->diagram());
        ASSERT_NE(diagram, nullptr);
        settle(diagram);
        EXPECT_TRUE(centred_in_time(diagram, run));
        EXPECT_EQ(diagram->Combo1->currentText(), "*R1");
        diagram->close();
    }
    run->close();
    if (run->score()) run->score()->close();
}

// How often each kind of window is opened: the window manager frames a
// window at its own pace, and a window placed by a frame Qt read while the
// frame was still being made opens off its place only now and then.
constexpr int kOpenings = 8;

// Every kind of window opens centred over its opener at every opening, not
// only at its first: the designer, the administrator's windows (handing
// over to one another too), a lab run with its answers, flash card,
// diagram and score, and the example labs.
TEST_F(XWindowTest, EveryKindOfWindowOpensCentredOverItsOpenerEveryTime) {
    using vexlab::labcontent::AdminForm;
    const auto opens_centred = [](QWidget* window, QWidget* opener) {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->objectName().toStdString());
        settle(window);
        EXPECT_TRUE(centred_in_time(window, opener));
    };
    for (int opening = 1; opening <= kOpenings; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        main->mnuload->trigger();
        opens_centred(main->designer(), main);
        main->designer()->close();

        main->mnuadmin->trigger();
        vexlab::labcontent::AdminArea& area = *main->admin();
        auto* login = area.window_as<vexlab::labcontent::frmAdminLogin>(AdminForm::Login);
        opens_centred(login, main);
        login->Text1->setText("tovek");
        login->Text2->setText("tovek");
        login->Command2->click();
        auto* home = area.window_as<vexlab::labcontent::frmAdminMain>(AdminForm::Home);
        opens_centred(home, main);
        home->mnulabadd->trigger();
        auto* sublab =
            area.window_as<vexlab::labcontent::frmAdminSublabEnter>(AdminForm::SublabEnter);
        opens_centred(sublab, main);
        sublab->Command2->click();  // back to the home
        opens_centred(home, main);
        home->Command1->click();  // out of the area
        ASSERT_TRUE(main->isEnabled());

        vexlab::labs::frmLabPractise* run = start("Router modes and host name");
        opens_centred(run, main);
        for (const auto& [opens, opened] : vexlab::test::run_children(run)) {
            opens->click();
            opens_centred(opened(), run);
            opened()->close();
        }
        run->cmdScore->click();
        opens_centred(run->score(), main);
        run->score()->close();

        main->mnuExLabs->trigger();
        opens_centred(main->labs_window(), main);
        main->labs_window()->close();
        ASSERT_TRUE(main->isEnabled());
    }
}

// The help opens centred over the main window and stays above it: a click
// on the main window leaves it on top.
TEST_F(XWindowTest, TheHelpStandsCentredOverTheMainWindow) {
    main->mnucont->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return vexlab::platform::HelpViewer::instance() != nullptr; },
                                kDeadlineMs));
    QPointer<QWidget> help = vexlab::platform::HelpViewer::instance();
    settle(help);
    EXPECT_EQ(transient_for(help), main->winId());
    EXPECT_TRUE(centred_in_time(help, main));
    ASSERT_TRUE(click_uncovered(main, {help}));
    EXPECT_TRUE(stands_above(help, main));
    EXPECT_TRUE(main->isEnabled());
    help->close();
}

// Types `keys` once a menu or list has opened, from inside the loop that
// runs it.
class TypeWhenOpen : public QObject {
public:
    explicit TypeWhenOpen(std::string keys) : keys_(std::move(keys)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* open = QApplication::activePopupWidget();
            if (!open || !open->isVisible()) return;
            timer_.stop();
            type_keys(keys_);
        });
        timer_.start(20);
    }

private:
    std::string keys_;
    QTimer timer_;
};

// In Remove Connection, as a user types it, only a row the user chose is
// removed: the row the list frames when it opens is not chosen, so Alt+R
// asks nothing; Down chooses a row, and Alt+R and Yes remove it; when the
// real question and message have closed and the keys are back in the list,
// no row is chosen and Alt+R asks nothing again.
TEST_F(XBoxesTest, RemoveConnectionRemovesOnlyTheRowChosenByKeys) {
    using namespace vexlab::designer;
    main->mnuload->trigger();
    frmdesmain* designer = main->designer();
    ASSERT_NE(designer, nullptr);
    settle(designer);
    auto& model = designer->model();
    Boxes boxes;
    boxes.boxes_only = true;
    boxes.press = QMessageBox::Yes;
    boxes.texts = {"Ra", "Rb"};
    bool driven = false;
    designer->dialog_host().driver = [&](QDialog& dialog) {
        settle(&dialog);
        if (auto* pick = qobject_cast<frminterfaces*>(&dialog)) {
            pick->lstFreeInterfaces->setCurrentRow(0);
            pick->cmdSelect->click();
            return;
        }
        // A new device's addresses are left unassigned.
        auto* remove = qobject_cast<frmRemcon*>(&dialog);
        if (!remove) return;
        driven = true;
        QListWidget* list = remove->lstRemInt;
        ASSERT_TRUE(takes_the_keys(remove));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }, kDeadlineMs));
        QTest::qWait(200);
        const auto nothing_chosen = [&](const char* when) {
            EXPECT_TRUE(list->selectedItems().isEmpty()) << "a row chosen " << when;
            EXPECT_FALSE(remove->cmdRemove->isEnabled()) << "Remove pressable " << when;
            const qsizetype asked = boxes.seen.size();
            type_keys("alt+r");
            QTest::qWait(400);
            EXPECT_EQ(boxes.seen.size(), asked) << "Alt+R asked " << when;
        };
        nothing_chosen("when the list opened");
        type_keys("Down");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->selectedItems().isEmpty(); }, kDeadlineMs))
            << "Down chose no row";
        EXPECT_TRUE(remove->cmdRemove->isEnabled());
        type_keys("alt+r");
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.lines().size() == 1; }, kDeadlineMs))
            << "the chosen row was not removed";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return QApplication::activeModalWidget() == remove && list->hasFocus() &&
                       boxes.seen.size() >= 2;
            },
            kDeadlineMs))
            << "the keys did not come back to the list";
        QTest::qWait(200);
        nothing_chosen("after a removal");
        remove->cmdClose->click();
    };
    for (const auto& [host, x] : {std::pair{"Ra", 40}, std::pair{"Rb", 240}}) {
        model.treDevices_MouseDown(std::string("2501"), false, MouseButton::Left);
        model.picNetwork_DragDrop({DropSource::Kind::Palette, "2501", -1}, x, 40);
    }
    ASSERT_EQ(model.devices().size(), 2u);
    for (int joined = 0; joined < 2; ++joined) {
        model.treDevices_MouseDown(std::string("Serial"), false, MouseButton::Left);
        model.picNetwork_DragDrop({DropSource::Kind::Palette, "Serial", -1}, 55, 55);
        model.picNetwork_MouseDown(MouseButton::Left, 255, 55);
        model.picNetwork_MouseUp();
    }
    ASSERT_EQ(model.lines().size(), 2u);

    {
        TypeWhenOpen menu_key("o");
        model.picNetwork_MouseDown(MouseButton::Right, 255, 55);
    }
    EXPECT_TRUE(driven) << "Remove Connection did not open";
    EXPECT_EQ(model.lines().size(), 1u);
    EXPECT_TRUE(boxes.seen.contains("Connection Removal Success"))
        << boxes.seen.join(", ").toStdString();
    designer->dialog_host().driver = nullptr;
    boxes.press = QMessageBox::No;
    designer->close();
}

// Escape in the open device list of the console's diagram and of the lab's
// closes the list only; a second Escape closes the window.
TEST_F(XWindowTest, EscapeInADiagramsOpenListClosesOnlyTheList) {
    const auto escape_closes_the_list_only = [](QWidget* diagram, QComboBox* list) {
        ASSERT_NE(diagram, nullptr);
        settle(diagram);
        ASSERT_TRUE(takes_the_keys(diagram));
        const QString chosen = list->currentText();
        type_keys("alt+Down");
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; },
                                    kDeadlineMs));
        type_keys("Escape");
        // The window's own Escape would have closed it with the list.
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; },
                                    kDeadlineMs));
        QTest::qWait(0);
        EXPECT_TRUE(diagram->isVisible()) << "Escape in the list closed the window";
        EXPECT_EQ(list->currentText(), chosen);
        type_keys("Escape");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !diagram->isVisible(); }, kDeadlineMs));
    };
    main->mnuNetSim->trigger();
    vexlab::console::frmRoutSim* console = main->routsim();
    ASSERT_NE(console, nullptr);
    settle(console);
    console->Command3->click();
    {
        SCOPED_TRACE("the console's diagram");
        escape_closes_the_list_only(console->netdgm(), console->netdgm()->Combo1);
    }
    console->close();

    vexlab::labs::frmLabPractise* run = start("Router modes and host name");
    ASSERT_NE(run, nullptr);
    settle(run);
    run->cmdShowNetDgm->click();
    auto* diagram = static_cast<vexlab::labs::frmLabNetDgm*>(run->diagram());
    {
        SCOPED_TRACE("the lab's diagram");
        escape_closes_the_list_only(diagram, diagram->Combo1);
    }
    run->close();
    if (run->score()) run->score()->close();
}

// Escape with the example labs' File menu open, as a user types it, closes
// the menu; the second Escape closes the window.
TEST_F(XWindowTest, EscapeClosesTheExampleLabsMenuFirstThenTheWindow) {
    main->mnuExLabs->trigger();
    vexlab::labs::frmLabs* labs = main->labs_window();
    ASSERT_NE(labs, nullptr);
    settle(labs);
    ASSERT_TRUE(takes_the_keys(labs));
    labs->TreeView1->setFocus();
    type_keys("alt+f");
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kDeadlineMs))
        << "Alt+F opened no menu";
    type_keys("Escape");
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kDeadlineMs));
    QTest::qWait(200);
    ASSERT_TRUE(labs->isVisible()) << "the Escape that closed the menu closed the window";
    type_keys("Escape");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !labs->isVisible(); }, kDeadlineMs))
        << "the second Escape did not close the window";
    if (labs->isVisible()) labs->close();
}

// Tab, typed as a user types it, walks the help page's links and then
// leaves the page for the window's buttons; Ctrl+Tab leaves it at once.
TEST_F(XWindowTest, TabLeavesTheHelpPageForItsButtons) {
    const QString index = QString(VEXLAB_PROGRAM_DIR) + "/help/index.html";
    QPointer<vexlab::platform::HelpViewer> help =
        vexlab::platform::HelpViewer::show_help(index, main);
    ASSERT_NE(help, nullptr);
    settle(help);
    ASSERT_TRUE(takes_the_keys(help));
    QFile page(index);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const int links = static_cast<int>(QString::fromUtf8(page.readAll()).count("<a href"));
    ASSERT_GE(links, 5);
    const auto to_a_button = [&](const std::string& keys) {
        help->browser()->setFocus();
        help->browser()->moveCursor(QTextCursor::Start);
        type_keys(keys);
        return QTest::qWaitFor(
            [] { return qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr; },
            kDeadlineMs);
    };
    std::string tabs;
    for (int i = 0; i <= links; ++i) tabs += (i ? " " : "") + std::string("Tab");
    EXPECT_TRUE(to_a_button(tabs)) << "Tab stayed in the page after its " << links << " links";
    EXPECT_TRUE(to_a_button("ctrl+Tab")) << "Ctrl+Tab stayed in the page";
    help->close();
}

// Return on Load the Lab, reached from the tree with Tab, loads the lab as
// a click does.
TEST_F(XWindowTest, ReturnOnAFocusedLoadTheLabLoadsTheLab) {
    const std::filesystem::path shipped(VEXLAB_PROGRAM_DIR);
    for (const char* list : {"labs-sim.txt", "load_labs.txt"})
        std::filesystem::copy_file(shipped / list, folder.path() / list);
    std::filesystem::copy(shipped / "labs", folder.path() / "labs",
                          std::filesystem::copy_options::recursive);
    main->mnuExLabs->trigger();
    vexlab::labs::frmLabs* labs = main->labs_window();
    ASSERT_NE(labs, nullptr);
    settle(labs);
    ASSERT_TRUE(takes_the_keys(labs));
    QTreeWidgetItem* section = labs->TreeView1->topLevelItem(0);
    ASSERT_TRUE(section && section->childCount() > 0);
    labs->TreeView1->setFocus();
    labs->TreeView1->setCurrentItem(section->child(0));
    ASSERT_TRUE(labs->Command1->isVisible());
    type_keys("Tab");
    ASSERT_TRUE(QTest::qWaitFor([&] { return labs->Command1->hasFocus(); }, kDeadlineMs));
    const std::size_t shown = dialogs.shown().size();
    type_keys("Return");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown().size() > shown; }, kDeadlineMs))
        << "Return did not press Load the Lab";
    EXPECT_EQ(dialogs.shown().back().title, "Load Lab Success") << dialogs.shown().back().text;
    if (main->routsim()) main->routsim()->close();
    labs->close();
}

// The example-lab editor's boxes follow the highlight as the window system
// delivers the mouse: a real click on a lab fills them for Edit, a real
// Ctrl+click that takes the highlight away empties them.  A lab added with
// Alt+A is shown in its open section, framed and chosen, with the keys on
// the tree.
TEST_F(XWindowTest, TheLabEditorsBoxesFollowTheHighlightAndShowALabJustAdded) {
    std::ofstream(folder.path() / "labs-sim.txt", std::ios::binary)
        << "[section]\r\nsectionname = Routing\r\nNumberOfLabs = 1\r\nlabname = "
           "RIP\r\nlabpath = /labs/rip.html\r\n";
    QWidget home;
    home.show();
    vexlab::labs::frmLabs* labs = main->labs_window();
    ASSERT_NE(labs, nullptr);
    labs->open(vexlab::labs::LabsOpening::Administrator, &home);
    labs->mnuEdit->trigger();
    vexlab::labs::frmLabsimAd* editor = labs->editor();
    ASSERT_NE(editor, nullptr);
    settle(editor);
    QTreeWidget* tree = editor->TreeView1;
    QTreeWidgetItem* rip = tree->topLevelItem(0)->child(0);
    tree->topLevelItem(0)->setExpanded(true);
    QApplication::processEvents();
    const QPoint at = tree->viewport()->mapToGlobal(tree->visualItemRect(rip).center());
    const std::string point = std::to_string(at.x()) + " " + std::to_string(at.y());
    ASSERT_EQ(std::system(("xdotool mousemove " + point + " click 1 2>/dev/null").c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->Text2->text() == "RIP"; }, kDeadlineMs))
        << "a click on the lab did not fill the boxes";
    // A second click, not the second half of a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    ASSERT_EQ(
        std::system(("xdotool mousemove " + point + " keydown ctrl click 1 keyup ctrl 2>/dev/null")
                        .c_str()),
        0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rip->isSelected(); }, kDeadlineMs))
        << "the Ctrl+click left the lab highlighted";
    EXPECT_EQ(editor->Text2->text().toStdString(), "");
    EXPECT_EQ(editor->Text3->text().toStdString(), "");
    editor->close();
    labs->close();

    labs->open(vexlab::labs::LabsOpening::Administrator, &home);
    labs->mnuAddLab->trigger();
    editor = labs->editor();
    settle(editor);
    ASSERT_TRUE(takes_the_keys(editor));
    tree = editor->TreeView1;
    editor->TreeView1_NodeClick(tree->topLevelItem(0));
    editor->Text2->setFocus();
    editor->Text2->setText("OSPF");
    editor->Text3->setText("/labs/rip.html");
    type_keys("alt+a");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return tree->topLevelItem(0)->childCount() == 2; }, kDeadlineMs))
        << "Alt+A added no lab";
    QTreeWidgetItem* added = tree->topLevelItem(0)->child(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }, kDeadlineMs))
        << "the keys are not on the tree that frames the lab";
    EXPECT_TRUE(added->parent()->isExpanded());
    EXPECT_EQ(tree->currentItem(), added);
    EXPECT_TRUE(added->isSelected());
    EXPECT_TRUE(tree->viewport()->rect().contains(tree->visualItemRect(added)));
    EXPECT_EQ(editor->Text2->text().toStdString(), "");
    editor->close();
    labs->close();
}

}  // namespace

// Under LeakSanitizer: the D-Bus library that Qt's X11 platform loads keeps
// a buffer it never frees; the leak is that library's, not the program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        XSession session;
        g_cannot_run = session.start();
        qputenv("QT_QPA_PLATFORM", g_cannot_run.empty() ? "xcb" : "offscreen");
        QApplication application(argc, argv);
        vexlab::app::set_application_identity();
        QApplication::setQuitOnLastWindowClosed(false);
        result = RUN_ALL_TESTS();
    }
    return result;
}
