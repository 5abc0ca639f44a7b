// What stands in the place of a file and is no plain file (a named pipe, a
// device), and a file larger than any the program writes: the file reader
// refuses it at once, and so does every reader that goes through it, with
// its message and nothing changed.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <thread>

#include "designer/network_map_file.h"
#include "labs/example_labs.h"
#include "networkfiles/network_loader.h"
#include "platform/line_file.h"
#include "support/network_state.h"

namespace {

namespace pf = vexlab::platform;
using vexlab::state::NetworkLoad;
using vexlab::test::database_state;

// What `read` says when it is run, waiting for it a while on a thread.  A
// reader that waits at a named pipe for a writer fails the test rather than
// hang the suite: the pipe is then opened for writing and closed again,
// which lets a waiting open and read return.  A reader that even that does
// not let go (one reading a device without end) can neither be joined nor
// be left running on what the test is about to destroy: the test program
// ends there with a failure.
std::string said_promptly(const std::string& path, const std::function<std::string()>& read) {
    std::promise<std::string> said;
    std::future<std::string> answer = said.get_future();
    std::thread reader([&] {
        try {
            said.set_value(read());
        } catch (...) {
            said.set_exception(std::current_exception());
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto last = deadline + std::chrono::seconds(10);
    bool waited = false;
    while (answer.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const auto now = std::chrono::steady_clock::now();
        if (now < deadline) continue;
        waited = true;
        if (now >= last) {
            std::cerr << "the reader still waits at " << path
                      << " 20 s on, even with a writer at the pipe: the tests end here\n";
            std::_Exit(1);
        }
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    reader.join();
    if (waited) ADD_FAILURE() << "the reader waited at " << path;
    return answer.get();
}

// A file that is one byte larger than the reader takes; it takes no room on
// the disk, as nothing is written into it.
std::string oversized_file(const vexlab::test::TempDir& dir, const std::string& name) {
    const std::string path = dir.file(name);
    std::ofstream(path, std::ios::binary).put('x');
    std::filesystem::resize_file(path, pf::kLargestFile + 1);
    return path;
}

struct Place {
    const char* what;
    const char* reason;
    // Puts it in place at `path`; nothing when it stands elsewhere.
    std::function<std::string(const vexlab::test::TempDir&, const std::string& name)> make;
};

const std::vector<Place>& places() {
    static const std::vector<Place> list = {
        {"a named pipe", "a named pipe stands in the place of the file",
         [](const vexlab::test::TempDir& dir, const std::string& name) {
             const std::string path = dir.file(name);
             if (::mkfifo(path.c_str(), 0600) != 0) ADD_FAILURE() << "no named pipe at " << path;
             return path;
         }},
        {"a device", "a device stands in the place of the file",
         [](const vexlab::test::TempDir& dir, const std::string& name) {
             const std::string path = dir.file(name);
             std::filesystem::create_symlink("/dev/zero", path);
             return path;
         }},
        {"an oversized file", "larger than any file the program writes", oversized_file},
    };
    return list;
}

TEST(NotAFile, TheFileReaderRefusesWhatIsNoPlainFileOrTooLarge) {
    vexlab::test::TempDir dir;
    for (const Place& place : places()) {
        SCOPED_TRACE(place.what);
        const std::string path = place.make(dir, "f.txt");
        const std::string said = said_promptly(path, [&] {
            try {
                pf::read_whole_file(path);
                return std::string("read");
            } catch (const pf::FileReadError& error) {
                EXPECT_FALSE(error.missing());
                return std::string(error.what());
            }
        });
        EXPECT_NE(said.find(place.reason), std::string::npos) << said;
        std::filesystem::remove(path);
    }
    // The device itself, and a file of exactly the largest size is read.
    EXPECT_THROW(pf::read_whole_file("/dev/zero"), pf::FileReadError);
    const std::string largest = oversized_file(dir, "largest.txt");
    std::filesystem::resize_file(largest, pf::kLargestFile);
    EXPECT_EQ(pf::read_whole_file(largest).size(), pf::kLargestFile);
}

// Each reader the user opens a file with: Open Exported File, Load Config,
// the designer's Open of a map and the example-labs list.
TEST(NotAFile, EveryReaderRefusesItAtOnceAndChangesNothing) {
    vexlab::test::DefaultNetwork net;
    const std::string labs_folder = net.folder.file("program");
    std::filesystem::create_directory(labs_folder);
    struct Reader {
        const char* name;
        std::string file;  // the name the reader opens in the network's folder
        std::string headline;
        std::function<void(const std::string& path)> open;
    };
    const Reader readers[] = {
        {"Open Exported File", "net.exp", vexlab::networkfiles::kLoadRefused,
         [&](const std::string& path) {
             vexlab::networkfiles::load_network(net.app, path, NetworkLoad::ExportedFile);
         }},
        {"Load Config", "net.con", vexlab::networkfiles::kLoadRefused,
         [&](const std::string& path) {
             vexlab::networkfiles::load_network(net.app, path, NetworkLoad::ConfigurationFile);
         }},
        {"the designer's Open", "net.dgm", vexlab::designer::kMapRefused,
         [](const std::string& path) { vexlab::designer::read_network_map_file(path, {"2501"}); }},
        {"the example-labs list", std::string("program/") + vexlab::labs::kLabsFileName,
         "The list of labs could not be read.",
         [&](const std::string&) { vexlab::labs::ExampleLabsFile(labs_folder).read_lab_tree(); }},
    };
    const std::string before = database_state(net.app.session);
    for (const Reader& reader : readers)
        for (const Place& place : places()) {
            SCOPED_TRACE(std::string(reader.name) + " of " + place.what);
            const std::string path = place.make(net.folder, reader.file);
            const std::string said = said_promptly(path, [&] {
                try {
                    reader.open(path);
                    return std::string("opened");
                } catch (const pf::FileRefusal& refusal) {
                    return refusal.message();
                }
            });
            EXPECT_EQ(said.rfind(reader.headline + "\n" + path + "\n", 0), 0u) << said;
            EXPECT_NE(said.find(place.reason), std::string::npos) << said;
            std::filesystem::remove(path);
        }
    EXPECT_EQ(database_state(net.app.session), before);
}

}  // namespace
