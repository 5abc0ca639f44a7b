// Saves that meet the file system as users arrange it: names that are
// symbolic links or hard links, what is no plain file and files that are
// read-only, two instances saving the same files, locks of other users, and
// the state a kill between the two renames of an export leaves.

#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "designer/network_map_file.h"
#include "labs/example_labs.h"
#include "networkfiles/exported_network_writer.h"
#include "networkfiles/network_loader.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/registry_store.h"
#include "support/leftovers.h"
#include "support/network_state.h"
#include "support/special_files.h"
#include "support/test_database.h"

namespace {

namespace fs = std::filesystem;
namespace platform = vexlab::platform;
using namespace std::chrono_literals;
using vexlab::networkfiles::write_exported_network;
using vexlab::test::outcome;
using vexlab::test::TempDir;
using vexlab::test::tree_state;

// The lock waits of the tests: short where a wait is meant to run out, long
// where it is not (it never runs out unless the code is wrong).
constexpr auto kShortWait = 300ms;
constexpr auto kLongWait = 10s;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// A process that holds the lock of the file until it is killed.  holds()
// tells whether it took the lock; it never waits long for it.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "no pipe to a lock holder";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            try {
                const platform::FileLock lock(path, 0ms);
                (void)!::write(ready[1], "x", 1);
                for (;;) ::pause();
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        if (pid_ < 0) ADD_FAILURE() << "no lock holder process";
        pollfd answer{ready[0], POLLIN, 0};
        char byte = 0;
        held_ = pid_ > 0 && ::poll(&answer, 1, 10000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool holds() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

// ------------------------------------------------------------------ links

// A save to a name that is a symbolic link replaces the file the link names
// in the end, and the link stays a link: however the link is written, and
// whether the file is there yet or not.
TEST(Saves, AFileIsWrittenThroughASymbolicLink) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> arrange;  // makes "a.con"
        const char* real;                                     // the file written
    } cases[] = {
        {"a link to a file of another folder",
         [](const fs::path& folder) {
             fs::create_symlink(folder / "real/a.con", folder / "a.con");
         },
         "real/a.con"},
        {"a relative link",
         [](const fs::path& folder) { fs::create_symlink("real/a.con", folder / "a.con"); },
         "real/a.con"},
        {"a link to a link",
         [](const fs::path& folder) {
             fs::create_symlink("a.con", folder / "real/b.con");
             fs::create_symlink("real/b.con", folder / "a.con");
         },
         "real/a.con"},
        {"a link to a file not there yet",
         [](const fs::path& folder) {
             fs::remove(folder / "real/a.con");
             fs::create_symlink("real/a.con", folder / "a.con");
         },
         "real/a.con"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.path() / "real");
        write_file(dir.path() / "real/a.con", "old");
        fs::permissions(dir.path() / "real/a.con", fs::perms(0640));
        c.arrange(dir.path());
        const bool existed = fs::exists(dir.path() / c.real);
        platform::write_file_atomically(dir.file("a.con"), "new");
        EXPECT_TRUE(fs::is_symlink(dir.path() / "a.con"));
        EXPECT_EQ(read_file(dir.path() / c.real), "new");
        EXPECT_EQ(read_file(dir.path() / "a.con"), "new");
        if (existed) {
            EXPECT_EQ(fs::status(dir.path() / c.real).permissions(), fs::perms(0640));
        }
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"a.con", "real"}));
        for (const auto& name : names_in(dir.path() / "real"))
            EXPECT_EQ(name.find(".vexlab-"), std::string::npos) << name;
    }
    // Links that go round in a circle name no file.
    TempDir dir;
    fs::create_symlink("b.con", dir.path() / "a.con");
    fs::create_symlink("a.con", dir.path() / "b.con");
    EXPECT_THROW(platform::write_file_atomically(dir.file("a.con"), "new"),
                 platform::FileWriteError);
}

// An export writes its network file and its picture through their links to
// the files they name; files that would end in two folders cannot be
// replaced together, and the export says so and writes nothing.
TEST(Saves, AnExportIsWrittenThroughSymbolicLinks) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> arrange;
        bool written;
        const char* network;  // where the network file and its picture end
        const char* picture;
    } cases[] = {
        {"both files are links into another folder",
         [](const fs::path& folder) {
             fs::create_symlink("real/lab.exp", folder / "lab.exp");
             fs::create_symlink(folder / "real/lab.jpg", folder / "lab.jpg");
         },
         true, "real/lab.exp", "real/lab.jpg"},
        {"the picture is a link to a file beside it",
         [](const fs::path& folder) {
             write_file(folder / "lab.exp", "old file");
             write_file(folder / "drawn.jpg", "old picture");
             fs::create_symlink("drawn.jpg", folder / "lab.jpg");
         },
         true, "lab.exp", "drawn.jpg"},
        {"the links write the one folder in two ways",
         [](const fs::path& folder) {
             fs::create_symlink("real/lab.exp", folder / "lab.exp");
             fs::create_symlink("./real/lab.jpg", folder / "lab.jpg");
         },
         true, "real/lab.exp", "real/lab.jpg"},
        {"one link reaches the folder through a link to it",
         [](const fs::path& folder) {
             fs::create_directory_symlink("real", folder / "alias");
             fs::create_symlink("real/lab.exp", folder / "lab.exp");
             fs::create_symlink("alias/../alias/lab.jpg", folder / "lab.jpg");
         },
         true, "real/lab.exp", "real/lab.jpg"},
        {"the network file is a link into another folder, its picture is not",
         [](const fs::path& folder) {
             fs::create_symlink("real/lab.exp", folder / "lab.exp");
             write_file(folder / "lab.jpg", "old picture");
         },
         false, "real/lab.exp", "lab.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directory(dir.path() / "real");
        write_file(dir.path() / "real/lab.exp", "old file");
        write_file(dir.path() / "real/lab.jpg", "old picture");
        c.arrange(dir.path());
        const std::string before = tree_state(dir.path());
        std::vector<std::string> links;
        for (const char* name : {"lab.exp", "lab.jpg"})
            if (fs::is_symlink(dir.path() / name)) links.push_back(name);
        if (c.written) {
            write_exported_network(dir.file("lab.exp"), "new file", "new picture");
            EXPECT_EQ(read_file(dir.path() / c.network), "new file");
            EXPECT_EQ(read_file(dir.path() / c.picture), "new picture");
            for (const auto& name : links) EXPECT_TRUE(fs::is_symlink(dir.path() / name)) << name;
            for (const auto& folder : {dir.path(), dir.path() / "real"})
                for (const auto& name : names_in(folder))
                    EXPECT_EQ(name.find(".vexlab-"), std::string::npos) << name;
        } else {
            try {
                write_exported_network(dir.file("lab.exp"), "new file", "new picture");
                ADD_FAILURE() << "written";
            } catch (const platform::FileWriteError& error) {
                EXPECT_NE(std::string(error.what()).find("different folders"), std::string::npos)
                    << error.what();
            }
            EXPECT_EQ(tree_state(dir.path()), before);
        }
    }
}

// A file with a second name (a hard link) is not replaced: a new file
// renamed into place would leave the other name on the old content.  The
// save says why and both names keep the old content.
TEST(Saves, AFileWithAnotherNameIsNotReplaced) {
    struct Case {
        const char* name;
        const char* linked;  // the file with a second name
        std::function<void(const TempDir& dir)> save;
    } cases[] = {
        {"one file", "lab.con",
         [](const TempDir& dir) { platform::write_file_atomically(dir.file("lab.con"), "new"); }},
        {"the picture of an export", "lab.jpg",
         [](const TempDir& dir) {
             write_exported_network(dir.file("lab.exp"), "new file", "new picture");
         }},
        {"the network file of an export", "lab.exp",
         [](const TempDir& dir) {
             write_exported_network(dir.file("lab.exp"), "new file", "new picture");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* name : {"lab.con", "lab.exp", "lab.jpg"})
            write_file(dir.path() / name, "old");
        fs::create_hard_link(dir.path() / c.linked, dir.path() / "second name");
        const std::string before = tree_state(dir.path());
        try {
            c.save(dir);
            ADD_FAILURE() << "saved";
        } catch (const platform::FileWriteError& error) {
            EXPECT_NE(std::string(error.what()).find("hard link"), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(tree_state(dir.path()), before);
    }
}

// ------------------------------------------------------------------ two instances

// While another instance holds the export's lock, an export of the same
// files waits for the time it is given, then says the file is busy and
// writes nothing.
TEST(Saves, AnExportWaitsForAnotherOfTheSameFilesThenSaysTheFileIsBusy) {
    TempDir dir;
    const std::string file = dir.file("lab.exp");
    write_exported_network(file, "old file", "old picture");
    {
        const LockHolder other(file);
        ASSERT_TRUE(other.holds());
        const std::string before = tree_state(dir.path());
        const auto start = std::chrono::steady_clock::now();
        const std::string said =
            outcome([&] { write_exported_network(file, "new file", "new picture", kShortWait); });
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(contains(said, "the file is busy")) << said;
        EXPECT_TRUE(contains(said, "Nothing was written")) << said;
        EXPECT_GE(waited, kShortWait);
        EXPECT_LT(waited, kShortWait + kLongWait);
        EXPECT_EQ(tree_state(dir.path()), before);
    }
    // A lock let go within the wait is waited for: the export ends after
    // the other let go, never before.
    std::promise<void> taken;
    std::atomic<bool> let_go{false};
    std::thread other([&] {
        const platform::FileLock lock(file, 0ms);
        taken.set_value();
        std::this_thread::sleep_for(200ms);
        let_go = true;
    });
    taken.get_future().wait();
    const std::string said =
        outcome([&] { write_exported_network(file, "new file", "new picture", kLongWait); });
    EXPECT_TRUE(let_go) << "the export did not wait for the lock";
    other.join();
    EXPECT_EQ(said, "saved");
    EXPECT_EQ(read_file(file), "new file");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));
}

// Two writers exporting the same pair at the same moment, round after
// round: each export is whole, so the picture beside the network file is
// always the one of its export.  Pictures of a quarter megabyte make the
// writes last long enough to meet.  A writer that finds the files busy
// writes nothing; the other one's pair is then the one on the disk.
TEST(Saves, TwoWritersOfOnePairNeverMixTheirFiles) {
    TempDir dir;
    const std::string file = dir.file("lab.exp"), picture = dir.file("lab.jpg");
    const std::string padding(1 << 18, ' ');
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> waiting{2};
        std::string said[2];
        auto writer = [&](int who) {
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            const std::string text(1 + round % 7, "ab"[who]);
            said[who] =
                outcome([&] { write_exported_network(file, text, text + padding, kLongWait); });
        };
        std::thread a(writer, 0), b(writer, 1);
        a.join();
        b.join();
        for (const std::string& one : said)
            ASSERT_TRUE(one == "saved" || contains(one, "the file is busy")) << one;
        ASSERT_TRUE(said[0] == "saved" || said[1] == "saved") << said[0] << "\n" << said[1];
        ASSERT_EQ(read_file(picture), read_file(file) + padding) << "round " << round;
        ASSERT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));
    }
}

// Two instances editing the labs list at the same time lose no change, and
// a change made while another instance holds the list's lock is refused
// with the reason once the wait is up, and writes nothing.
TEST(Saves, TwoEditsOfTheLabsListLoseNoChange) {
    TempDir dir;
    vexlab::labs::ExampleLabsFile list(dir.path().string(), kLongWait);
    auto adder = [&](char who) {
        for (int i = 0; i < 15; ++i)
            EXPECT_TRUE(list.append_section(std::string(1, who) + std::to_string(i)));
    };
    std::thread a(adder, 'a'), b(adder, 'b');
    a.join();
    b.join();
    std::set<std::string> sections;
    for (const auto& section : list.read_lab_tree()) sections.insert(section.name);
    EXPECT_EQ(sections.size(), 30u);
    EXPECT_EQ(list.read_lab_tree().size(), 30u);
    for (const char* name : {"a0", "a14", "b0", "b14"}) EXPECT_TRUE(sections.count(name)) << name;

    vexlab::labs::ExampleLabsFile busy(dir.path().string(), kShortWait);
    const LockHolder other(list.path());
    ASSERT_TRUE(other.holds());
    const std::string before = tree_state(dir.path());
    const auto refused = busy.append_section("late");
    EXPECT_FALSE(refused);
    EXPECT_TRUE(contains(refused.error, "busy")) << refused.error;
    const auto removed = busy.remove_section({0, list.read_lab_tree().front().name});
    EXPECT_FALSE(removed);
    EXPECT_TRUE(contains(removed.error, "busy")) << removed.error;
    EXPECT_EQ(tree_state(dir.path()), before);
}

// ------------------------------------------------------------------ a kill between the renames

// What a writer killed in the middle of an export leaves: the picture is
// renamed already, the network file not yet.  The network file's temporary
// and the copy of the old picture carry the same twelve characters.
void leave_an_export_cut_between_its_renames(const fs::path& folder) {
    write_file(folder / "lab.exp", "old file");
    write_file(folder / "lab.jpg", "new picture");
    write_file(folder / "lab.jpg.vexlab-old-CutAtRename1", "old picture");
    write_file(folder / "lab.exp.vexlab-tmp-CutAtRename1", "new file");
}

// The next start finds the cut export and puts the old picture back: the
// pair is the old one whole, and nothing is left beside it.  An export
// whose last rename was done leaves its copy alone, which goes.
TEST(Saves, TheStartPutsBackThePictureOfAnExportCutBetweenItsRenames) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> leave;
        const char* file;
        const char* picture;
    } cases[] = {
        {"cut between the renames", leave_an_export_cut_between_its_renames, "old file",
         "old picture"},
        {"cut after the copy was made, before the renames",
         [](const fs::path& folder) {
             leave_an_export_cut_between_its_renames(folder);
             write_file(folder / "lab.jpg", "old picture");
             write_file(folder / "lab.jpg.vexlab-tmp-PictureTemp1", "new picture");
         },
         "old file", "old picture"},
        {"cut after the last rename",
         [](const fs::path& folder) {
             write_file(folder / "lab.exp", "new file");
             write_file(folder / "lab.jpg", "new picture");
             write_file(folder / "lab.jpg.vexlab-old-CutAtRename1", "old picture");
         },
         "new file", "new picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.leave(dir.path());
        platform::tidy_interrupted_writes(dir.path().string());
        EXPECT_EQ(read_file(dir.path() / "lab.exp"), c.file);
        EXPECT_EQ(read_file(dir.path() / "lab.jpg"), c.picture);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));
    }
}

// A cut export of files another instance is exporting right now is left to
// that instance; the next export of the same files sets it right itself
// before it writes, so a later start cannot put an old picture back beside
// the new network file.
TEST(Saves, ACutExportIsSetRightByTheNextExportOfTheSameFiles) {
    TempDir dir;
    leave_an_export_cut_between_its_renames(dir.path());
    {
        const LockHolder exporting(dir.file("lab.exp"));
        ASSERT_TRUE(exporting.holds());
        const std::string before = tree_state(dir.path());
        platform::tidy_interrupted_writes(dir.path().string());
        EXPECT_EQ(tree_state(dir.path()), before);
    }
    write_exported_network(dir.file("lab.exp"), "newer file", "newer picture");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));
    platform::tidy_interrupted_writes(dir.path().string());
    EXPECT_EQ(read_file(dir.path() / "lab.exp"), "newer file");
    EXPECT_EQ(read_file(dir.path() / "lab.jpg"), "newer picture");
}

// An export sets right only what a killed writer of its own files left:
// the leftovers of other files in the same folder are the start's to judge.
TEST(Saves, AnExportLeavesTheLeftoversOfOtherFilesAlone) {
    TempDir dir;
    leave_an_export_cut_between_its_renames(dir.path());
    write_file(dir.path() / "note.txt.vexlab-tmp-OtherWriter1", "half");
    const std::string before = tree_state(dir.path());
    write_exported_network(dir.file("other.exp"), "other file", "other picture");
    fs::remove(dir.path() / "other.exp");
    fs::remove(dir.path() / "other.jpg");
    EXPECT_EQ(tree_state(dir.path()), before);
}

// ------------------------------------------------------------------ what a save may replace

// Every writer of the program, saving its file in a folder.
struct Writer {
    const char* name;
    std::string file;                                  // the name it saves to
    std::function<void(const fs::path& folder)> save;  // throws when it does not save
};

class EveryWriter : public ::testing::Test {
protected:
    vexlab::test::DefaultNetwork net;

    std::vector<Writer> writers() {
        auto& app = net.app;
        const std::string copy =
            fs::path(vexlab::labs::ExampleLabsFile("folder").copy_path()).filename().string();
        return {
            {"the settings store", "registry.txt",
             [](const fs::path& folder) {
                 platform::RegistryStore store((folder / "registry.txt").string());
                 store.set_dword(store.create_key("Software\\Vexlab"), "Saved", 1);
                 store.save();
             }},
            {"Save Config", "lab.con",
             [&app](const fs::path& folder) {
                 vexlab::networkfiles::save_config(app, (folder / "lab.con").string());
             }},
            {"the designer's Save", "lab.dgm",
             [](const fs::path& folder) {
                 vexlab::designer::write_network_map_file((folder / "lab.dgm").string(), {});
             }},
            {"an export's network file", "lab.exp",
             [](const fs::path& folder) {
                 write_exported_network((folder / "lab.exp").string(), "new file", "new picture");
             }},
            {"an export's picture", "lab.jpg",
             [](const fs::path& folder) {
                 write_exported_network((folder / "lab.exp").string(), "new file", "new picture");
             }},
            {"the labs list's copy", copy,
             [](const fs::path& folder) {
                 write_file(folder / vexlab::labs::kLabsFileName,
                            "[section]\r\nsectionname = One\r\nNumberOfLabs = 0\r\n");
                 vexlab::labs::ExampleLabsFile list(folder.string());
                 const auto removed = list.remove_section({0, "One"});
                 if (!removed) throw platform::FileWriteError(removed.error);
             }},
        };
    }
};

struct Standing {
    const char* what;
    const char* reason;
    std::function<bool(const fs::path& at)> make;
};

// Each writer, with the thing standing at its file's place or at the end
// of a link there, says why it does not write and changes nothing.
void expect_every_writer_refuses(const std::vector<Writer>& writers, const Standing& thing) {
    for (const Writer& writer : writers) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(writer.name) + ", " + thing.what +
                         (linked ? " at the end of a link" : ""));
            TempDir dir;
            const fs::path at = dir.path() / (linked ? "standing" : writer.file);
            ASSERT_TRUE(thing.make(at)) << "cannot make " << thing.what;
            if (linked) fs::create_symlink("standing", dir.path() / writer.file);
            if (writer.file != vexlab::labs::kLabsFileName)
                write_file(dir.path() / vexlab::labs::kLabsFileName,
                           "[section]\r\nsectionname = One\r\nNumberOfLabs = 0\r\n");
            const std::string before = tree_state(dir.path());
            const std::string said = outcome([&] { writer.save(dir.path()); });
            EXPECT_TRUE(contains(said, thing.reason)) << said;
            EXPECT_EQ(tree_state(dir.path()), before);
        }
    }
}

// A named pipe, a socket or a folder where the file is, or at the end of
// its link: no writer replaces it, and each says why before it writes.
TEST_F(EveryWriter, RefusesWhatIsNoPlainFileBeforeItWritesAnything) {
    const Standing things[] = {
        {"a named pipe", "a named pipe stands in the place of the file",
         vexlab::test::make_named_pipe},
        {"a socket", "a socket stands in the place of the file", vexlab::test::make_socket},
        {"a folder", "a folder stands in the place of the file",
         [](const fs::path& at) {
             return fs::create_directory(at) && (write_file(at / "inside", "kept"), true);
         }},
    };
    for (const Standing& thing : things) expect_every_writer_refuses(writers(), thing);
}

// A device where the file is, or at the end of its link (as a link to the
// machine's null device would be): made in the test's folder.
TEST_F(EveryWriter, RefusesADevice) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a device in the test's folder";
    for (const bool zeros : {false, true}) {
        const Standing device{
            zeros ? "a zero device" : "a null device", "a device stands in the place of the file",
            [zeros](const fs::path& at) { return vexlab::test::make_device(at, zeros); }};
        expect_every_writer_refuses(writers(), device);
    }
}

// A file made read-only (r--r--r--) is refused by every writer, directly
// or through a link, naming the file and why: for root, whom the rights
// never stop, as for a plain user.  A plain user is also refused a file
// the rights let only its owner write.
TEST_F(EveryWriter, RefusesAReadOnlyFile) {
    struct Case {
        const char* name;
        bool plain_user;
        const char* reason;
        std::function<void(const fs::path& file)> arrange;
    } cases[] = {
        {"r--r--r--", false, "the file is read-only",
         [](const fs::path& file) { fs::permissions(file, fs::perms(0444)); }},
        {"r--r--r-- as a plain user", true, "the file is read-only",
         [](const fs::path& file) { fs::permissions(file, fs::perms(0444)); }},
        {"another user's rw-r--r-- as a plain user", true, "the file is read-only for this user",
         [](const fs::path& file) {
             fs::permissions(file, fs::perms(0644));
             ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
         }},
    };
    for (const Case& c : cases) {
        if (c.plain_user && !vexlab::test::why_no_plain_user().empty()) {
            std::cout << "[ skipped  ] " << c.name << ": " << vexlab::test::why_no_plain_user()
                      << "\n";
            continue;
        }
        for (const Writer& writer : writers()) {
            for (const bool linked : {false, true}) {
                SCOPED_TRACE(std::string(writer.name) + ", " + c.name +
                             (linked ? " at the end of a link" : ""));
                TempDir dir;
                const fs::path folder = dir.path() / "shared";
                fs::create_directory(folder);
                write_file(folder / vexlab::labs::kLabsFileName,
                           "[section]\r\nsectionname = One\r\nNumberOfLabs = 0\r\n");
                const fs::path file = folder / (linked ? "real" : writer.file);
                write_file(file, "old");
                if (linked) fs::create_symlink("real", folder / writer.file);
                std::string said;
                if (c.plain_user) {
                    vexlab::test::run_as_plain_user([] { return std::string(); }, {folder});
                    c.arrange(file);
                    const std::string before = tree_state(folder);
                    said = vexlab::test::run_as_plain_user(
                        [&] { return outcome([&] { writer.save(folder); }); });
                    EXPECT_EQ(tree_state(folder), before);
                } else {
                    c.arrange(file);
                    const std::string before = tree_state(folder);
                    said = outcome([&] { writer.save(folder); });
                    EXPECT_EQ(tree_state(folder), before);
                }
                EXPECT_TRUE(contains(said, c.reason)) << said;
                EXPECT_TRUE(contains(said, file.string())) << said;
            }
        }
    }
}

// ------------------------------------------------------------------ what killed saves left

// A save killed while it wrote the file: whether it was.
bool killed_while_writing(const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        platform::AtomicFile file(path);
        file.write("half of the new fi");
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status);
}

// A save in any folder first removes what killed saves of its own file
// left beside it (a killed writer's temporary file, every form of the
// writers' files), and leaves what a living writer of the file holds and
// the leftovers of every other file.
TEST_F(EveryWriter, SetsRightWhatKilledSavesOfItsOwnFileLeftAndNothingElse) {
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.name);
        TempDir dir;
        const fs::path folder = dir.path() / "anywhere";
        fs::create_directory(folder);
        const std::string file = (folder / writer.file).string();
        write_file(file, "old");
        ASSERT_TRUE(killed_while_writing(file));
        std::vector<vexlab::test::Leftover> planted =
            vexlab::test::plant_leftovers(folder, writer.file);
        for (auto& other : vexlab::test::plant_leftovers(folder, "other.con"))
            if (other.path.parent_path() == folder) planted.push_back({other.path, false});
        platform::AtomicFile living(file);
        living.write("being written");
        std::set<std::string> kept = {living.temporary_path()};
        for (const auto& left : planted)
            if (!left.removed_at_start) kept.insert(left.path.string());

        writer.save(folder);
        for (const auto& left : planted)
            EXPECT_EQ(fs::exists(left.path), !left.removed_at_start) << left.path;
        for (const auto& name : names_in(folder)) {
            const std::string path = (folder / name).string();
            if (contains(name, ".vexlab-")) {
                EXPECT_TRUE(kept.count(path)) << name << " is left";
            }
        }
        EXPECT_TRUE(fs::exists(living.temporary_path()));
    }
}

// ------------------------------------------------------------------ locks of shared folders

// A lock file can be taken by every user who shares the folder: it is made
// writable for all, whatever the mask of the process that makes it.
TEST(Saves, ALockFileIsWritableForEveryUser) {
    TempDir dir;
    const mode_t mask = ::umask(022);
    {
        const platform::FileLock lock(dir.file("lab.exp"), 0ms);
        EXPECT_EQ(fs::status(lock.lock_path()).permissions(), fs::perms(0666));
    }
    ::umask(mask);
}

// A plain user's export in a folder it shares with another user, who left
// a lock file behind that this user cannot write: a lock of a living
// writer makes the file busy, a dead one is taken; a lock file this user
// cannot even open belongs to the other user, and the save says so rather
// than a system error.  A leftover that only writing opens is judged dead
// by its lock, taken through a descriptor open for writing.
TEST(Saves, LocksOfAnotherUserAreTakenOrNamed) {
    if (const std::string why = vexlab::test::why_no_plain_user(); !why.empty())
        GTEST_SKIP() << why;
    TempDir dir;
    const fs::path folder = dir.path() / "shared";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0777));
    const std::string file = (folder / "lab.exp").string();
    const fs::path lock = folder / "lab.exp.vexlab-lock";
    auto export_as_plain_user = [&] {
        return vexlab::test::run_as_plain_user([&] {
            return outcome(
                [&] { write_exported_network(file, "new file", "new picture", kShortWait); });
        });
    };
    auto leave_lock = [&](mode_t rights) {
        write_file(lock, "");
        fs::permissions(lock, fs::perms(rights));
    };

    leave_lock(0644);
    {
        const LockHolder living(file);
        ASSERT_TRUE(living.holds());
        const std::string said = export_as_plain_user();
        EXPECT_TRUE(contains(said, "the file is busy")) << said;
    }
    leave_lock(0644);
    EXPECT_EQ(export_as_plain_user(), "saved");
    EXPECT_EQ(read_file(file), "new file");

    leave_lock(0600);
    const std::string said = export_as_plain_user();
    EXPECT_TRUE(contains(said, "belongs to another user")) << said;
    EXPECT_FALSE(contains(said, "Permission denied")) << said;
    fs::remove(lock);

    const fs::path dead = folder / "lab.con.vexlab-tmp-WriteOnly123";
    write_file(dead, "half");
    vexlab::test::run_as_plain_user([] { return std::string(); }, {dead});
    fs::permissions(dead, fs::perms(0200));
    vexlab::test::run_as_plain_user([&] {
        platform::tidy_interrupted_writes(folder.string());
        return std::string();
    });
    EXPECT_FALSE(fs::exists(dead));
}

// ------------------------------------------------------------------ a failure while the file is
// made

constexpr const char* kNoFilter = "the system does not let this process filter its calls";

// Makes the system answer every call `call` of this process from here on
// with the error `error` (fchmod with EPERM: no change of a file's rights);
// whether it could.
bool refuse_call(unsigned call, int error) {
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

std::size_t open_descriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A save whose new file cannot be given the rights of the old one says so
// and leaves nothing behind: no temporary file, no descriptor, no lock.
TEST(Saves, ASaveThatCannotSetTheRightsOfItsFileLeavesNothing) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> save;
    } cases[] = {
        {"one file",
         [](const fs::path& folder) {
             platform::write_file_atomically((folder / "lab.con").string(), "new");
         }},
        {"an export",
         [](const fs::path& folder) {
             write_exported_network((folder / "lab.exp").string(), "new file", "new picture");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* name : {"lab.con", "lab.exp", "lab.jpg"})
            write_file(dir.path() / name, "old");
        const std::string before = tree_state(dir.path());
        const std::string said = vexlab::test::run_in_child([&] {
            if (!refuse_call(SYS_fchmod, EPERM)) return std::string(kNoFilter);
            const std::size_t open = open_descriptors();
            const std::string what = outcome([&] { c.save(dir.path()); });
            return what + "\n" + std::to_string(open_descriptors() - open) +
                   " descriptors left open";
        });
        if (said == kNoFilter) GTEST_SKIP() << kNoFilter;
        EXPECT_TRUE(contains(said, "set its rights")) << said;
        EXPECT_TRUE(contains(said, "\n0 descriptors left open")) << said;
        EXPECT_EQ(tree_state(dir.path()), before);
        // Nothing holds a lock: the save goes through once rights may be set.
        EXPECT_EQ(outcome([&] { c.save(dir.path()); }), "saved");
    }
}

// A save on a file system that refuses every lock (as a shared folder
// without its lock service does) says so and leaves no temporary file
// behind, where each new name would meet the same refusal.
TEST(Saves, ASaveWhoseNewFileCannotBeLockedLeavesNothing) {
    TempDir dir;
    write_file(dir.path() / "lab.con", "old");
    const std::string before = tree_state(dir.path());
    const std::string said = vexlab::test::run_in_child([&] {
        if (!refuse_call(SYS_flock, ENOLCK)) return std::string(kNoFilter);
        return outcome([&] { platform::write_file_atomically(dir.file("lab.con"), "new"); });
    });
    if (said == kNoFilter) GTEST_SKIP() << kNoFilter;
    // In the program's words, naming the folder; not the system's "No locks
    // available".
    EXPECT_TRUE(contains(
        said, "the file system of its folder " + dir.path().string() + " does not support locks"))
        << said;
    EXPECT_FALSE(contains(said, std::strerror(ENOLCK))) << said;
    EXPECT_EQ(tree_state(dir.path()), before);
}

// A change that holds a lock beside its file (an export, an edit of the
// labs list) on a file system that takes no lock refuses in the program's
// words and removes the lock file it made: nothing could ever lock it to
// remove it later.
TEST(Saves, AChangeWhoseLockFileCannotBeLockedLeavesNoLockFile) {
    const struct {
        const char* name;
        std::function<std::string(const fs::path& folder)> change;
    } cases[] = {
        {"an export",
         [](const fs::path& folder) {
             return outcome([&] {
                 write_exported_network((folder / "lab.exp").string(), "new", "new picture");
             });
         }},
        {"an edit of the labs list",
         [](const fs::path& folder) {
             const auto result =
                 vexlab::labs::ExampleLabsFile(folder.string(), 0ms).append_section("New");
             return result ? std::string("saved") : result.error;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* name : {"lab.exp", "lab.jpg", "labs-sim.txt"})
            write_file(dir.path() / name, "[section]\r\nsectionname = A\r\n");
        const std::string before = tree_state(dir.path());
        const std::string said = vexlab::test::run_in_child([&] {
            if (!refuse_call(SYS_flock, ENOLCK)) return std::string(kNoFilter);
            return c.change(dir.path());
        });
        if (said == kNoFilter) GTEST_SKIP() << kNoFilter;
        EXPECT_TRUE(contains(said, "the file system of its folder " + dir.path().string() +
                                       " does not support locks"))
            << said;
        EXPECT_EQ(tree_state(dir.path()), before);
        // Nothing is left to stand in the way once locks are taken again.
        EXPECT_EQ(c.change(dir.path()).substr(0, 5), "saved");
    }
}

// ------------------------------------------------------------------ large pictures

// The copy of the old picture that an export keeps until its network file
// is in place is made without reading the picture whole: a picture larger
// than any file the readers take is replaced like any other.
TEST(Saves, AnExportReplacesAPictureLargerThanTheReadersTake) {
    TempDir dir;
    const std::string file = dir.file("lab.exp"), picture = dir.file("lab.jpg");
    write_file(file, "old file");
    write_file(picture, "old picture");
    fs::resize_file(picture, platform::kLargestFile + 1);
    EXPECT_EQ(outcome([&] { write_exported_network(file, "new file", "new picture"); }), "saved");
    EXPECT_EQ(read_file(file), "new file");
    // Compared by size first: a failure is not to print the old picture.
    ASSERT_EQ(fs::file_size(picture), std::string("new picture").size());
    EXPECT_EQ(read_file(picture), "new picture");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"lab.exp", "lab.jpg"}));
}

}  // namespace
