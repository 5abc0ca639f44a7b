// What stands in the place of a file a window shows and is no plain file (a
// named pipe, a device), or is larger than any the program writes: pages,
// the pictures a page names, the logo, the console's icon and the network's
// picture are refused at once with the usual message, never waited for nor
// read until memory runs out.  The pipes and devices are made in the test's
// own folder.

#include "platform/ui/shown_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/ui/frmNetdgm.h"
#include "console/ui/frmRoutSim.h"
#include "console/ui/frmSupportedcommands.h"
#include "labs/ui/frmLabs.h"
#include "platform/line_file.h"
#include "platform/ui/help_viewer.h"
#include "platform/user_dialogs.h"
#include "support/special_files.h"
#include "support/started_program.h"

namespace {

namespace fs = std::filesystem;

// Watches a path while a window shows it: when the window has not come back
// after a few seconds, the path is opened for writing and closed again, now
// and then, which lets an open or a read that waits at a named pipe return.
// The test then fails rather than hang.
class PipeWatch {
public:
    explicit PipeWatch(std::string path) : path_(std::move(path)), thread_([this] { watch(); }) {}
    ~PipeWatch() { stop(); }

    // Whether the window had to be let go.
    bool stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        return waited_;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
        while (!done_) {
            waited_ = true;
            const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
            wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; });
        }
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> waited_ = false;
    std::thread thread_;
};

struct Place {
    const char* what;
    const char* reason;
    // Puts it in place at the path.
    std::function<void(const std::string& path)> make;
};

void write_file(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void make_pipe(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    if (!vexlab::test::make_named_pipe(path)) ADD_FAILURE() << "no named pipe at " << path;
}

// A device node that reads as the zero or the null device, made in the
// test's folder: only root may make one.
void make_device(const std::string& path, bool zeros) {
    fs::create_directories(fs::path(path).parent_path());
    if (!vexlab::test::make_device(path, zeros)) ADD_FAILURE() << "no device at " << path;
}

// One byte larger than the reader takes; it takes no room on the disk.
void make_oversized(const std::string& path) {
    write_file(path, "x");
    fs::resize_file(path, vexlab::platform::kLargestFile + 1);
}

const Place kPipe{"a named pipe", "a named pipe stands in the place of the file", make_pipe};
const Place kZeroDevice{"the zero device", "a device stands in the place of the file",
                        [](const std::string& path) { make_device(path, true); }};
const Place kNullDevice{"the null device", "a device stands in the place of the file",
                        [](const std::string& path) { make_device(path, false); }};
const Place kOversized{"an oversized file", "larger than any file the program writes",
                       make_oversized};

bool root() {
    return ::geteuid() == 0;
}

class ShownFilesTest : public vexlab::test::StartedProgram {
protected:
    void SetUp() override {
        write_file(folder.file("labs-sim.txt"), "[section]\r\nsectionname = Basics\r\n");
        StartedProgram::SetUp();
    }
    void TearDown() override {
        if (auto* help = vexlab::platform::HelpViewer::instance()) help->close();
        StartedProgram::TearDown();
    }

    // Puts the place at the program's file, lets `show` show it and answers
    // what it showed; fails when the window waited at the file.
    std::string shown(const Place& place, const std::string& file,
                      const std::function<QString()>& show) {
        const std::string path = folder.file(file);
        fs::remove(path);
        place.make(path);
        PipeWatch watch(path);
        const std::string text = show().toStdString();
        EXPECT_FALSE(watch.stop()) << "the window waited at " << path;
        fs::remove(path);
        return text;
    }

    // Each page viewer shows the place with the usual message: its headline,
    // the file and why.
    void pages_refuse(const Place& place) {
        const struct {
            const char* viewer;
            std::string file;
            std::string headline;
            std::function<QString()> show;
        } viewers[] = {
            {"the help", "help/index.html", "The help page could not be shown.",
             [&] {
                 return vexlab::platform::HelpViewer::show_help(
                            QString::fromStdString(folder.file("help/index.html")))
                     ->browser()
                     ->toPlainText();
             }},
            {"the example labs' cover", "labs/cover.html", "The lab page could not be shown.",
             [&] {
                 main->mnuExLabs->trigger();
                 vexlab::labs::frmLabs* labs = main->labs_window();
                 const QString text = labs->WebBrowser1->toPlainText();
                 labs->close();
                 return text;
             }},
            {"the supported commands", "help/html/supportdcommands.html",
             "The list of supported commands could not be shown.",
             [&] {
                 vexlab::console::frmSupportedcommands window(
                     QString::fromStdString(folder.file("help/html/supportdcommands.html")),
                     QString::fromStdString(folder.file("simulator-logo.gif")));
                 window.Form_Load();
                 return window.WebBrowser1->toPlainText();
             }},
        };
        for (const auto& v : viewers) {
            SCOPED_TRACE(std::string(v.viewer) + " of " + place.what);
            const std::string text = shown(place, v.file, v.show);
            EXPECT_EQ(text.rfind(v.headline + "\n" + folder.file(v.file) + "\n", 0), 0u) << text;
            EXPECT_NE(text.find(place.reason), std::string::npos) << text;
        }
    }

    // A page shows at once whatever stands in the place of its picture, the
    // console its logo and icon, and the network diagram says why it shows
    // no picture.
    void pictures_refuse(const Place& place) {
        write_file(folder.file("help/index.html"), "<p>The page</p><img src=\"map.gif\">");
        const std::string page = shown(place, "help/map.gif", [&] {
            return vexlab::platform::HelpViewer::show_help(
                       QString::fromStdString(folder.file("help/index.html")))
                ->browser()
                ->toPlainText();
        });
        EXPECT_NE(page.find("The page"), std::string::npos) << page;

        vexlab::console::frmRoutSim* console = nullptr;
        // The icon first: the console reads it once, when it is made.
        // A refused icon or logo leaves its place empty, as a missing one does.
        for (const char* file : {"labs.ico", "simulator-logo.gif"}) {
            SCOPED_TRACE(file);
            const std::string kept = shown(place, file, [&] {
                main->mnuNetSim->trigger();
                console = main->routsim();
                const bool empty = std::string(file) == "labs.ico"
                                       ? console->Command6->icon().isNull()
                                       : console->Picture1->pixmap().isNull();
                console->close();
                return QString(empty ? "empty" : "a picture");
            });
            EXPECT_EQ(kept, "empty");
        }
        const std::string picture = folder.file("user/net.jpg");
        program->state().network.network_picture_path = picture;
        const std::string said = shown(place, "user/net.jpg", [&] {
            main->mnuNetSim->trigger();
            console = main->routsim();
            program->state().network.network_picture_path = picture;
            console->Command3->click();
            return console->netdgm()->Image1->text();
        });
        EXPECT_EQ(
            said.rfind(std::string(vexlab::platform::kPictureRefused) + "\n" + picture + "\n", 0),
            0u)
            << said;
        EXPECT_NE(said.find(place.reason), std::string::npos) << said;
        if (console) console->close();
    }
};

TEST_F(ShownFilesTest, PagesRefuseANamedPipeAtOnce) {
    pages_refuse(kPipe);
}

TEST_F(ShownFilesTest, PagesRefuseAnOversizedFile) {
    pages_refuse(kOversized);
}

TEST_F(ShownFilesTest, PagesRefuseADevice) {
    if (!root()) GTEST_SKIP() << "a device node is made only as root";
    pages_refuse(kZeroDevice);
    pages_refuse(kNullDevice);
}

TEST_F(ShownFilesTest, PicturesRefuseANamedPipeAtOnce) {
    pictures_refuse(kPipe);
}

TEST_F(ShownFilesTest, PicturesRefuseAnOversizedFile) {
    pictures_refuse(kOversized);
}

TEST_F(ShownFilesTest, PicturesRefuseADevice) {
    if (!root()) GTEST_SKIP() << "a device node is made only as root";
    pictures_refuse(kZeroDevice);
}

// The pictures, icons and cursors the program ships read from their bytes
// as Qt reads them from their names, whatever their format.
TEST(ShownFiles, EveryShippedPictureShows) {
    std::size_t pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(VEXLAB_PROGRAM_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".gif" && extension != ".ico" && extension != ".cur" &&
            extension != ".jpg")
            continue;
        SCOPED_TRACE(entry.path().string());
        ++pictures;
        const QPixmap by_name(QString::fromStdString(entry.path().string()));
        const vexlab::platform::PictureFile read =
            vexlab::platform::read_picture_file(entry.path().string());
        EXPECT_FALSE(read.picture.isNull()) << read.refusal;
        EXPECT_EQ(read.picture.size(), by_name.size());
        EXPECT_TRUE(read.refusal.empty());
    }
    EXPECT_GT(pictures, 10u);
    // A missing picture leaves its place empty, without a word.
    const auto missing = vexlab::platform::read_picture_file("/nonexistent/logo.gif");
    EXPECT_TRUE(missing.picture.isNull());
    EXPECT_TRUE(missing.refusal.empty());
}

}  // namespace
