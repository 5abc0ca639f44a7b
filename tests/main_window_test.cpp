// The main window offscreen: start-up, menus, Lab Exercises groups, help,
// window navigation, and a start on a missing or broken database.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "platform/atomic_file.h"
#include "platform/data_source.h"
#include "platform/db_session.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/window_navigator.h"
#include "platform/user_dialogs.h"
#include "state/schema_registry.h"
#include "state/table_text.h"
#include "support/leftovers.h"
#include "support/network_state.h"
#include "support/special_files.h"
#include "support/test_database.h"

extern char** environ;

namespace {

using vexlab::app::Program;
using vexlab::app::ProgramOptions;

class MainWindowTest : public ::testing::Test {
protected:
    ProgramOptions options() {
        return {folder.path().string(), folder.file("config/registry.txt")};
    }
    void with_database() { vexlab::test::fresh_database(folder.file("commandsbackup.mdb")); }

    vexlab::test::TempDir folder;
    vexlab::platform::ScriptedDialogs dialogs;
};

QStringList captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? "-" : a->text());
    return out;
}

TEST_F(MainWindowTest, StartsWithEveryMenuAndCaption) {
    with_database();
    Program program(options(), &dialogs);
    ASSERT_TRUE(program.Main());
    vexlab::app::frmMain* main = program.main_window();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->pos(), QPoint(0, 0));
    EXPECT_EQ(main->windowTitle(), "Router SImulator");
    EXPECT_TRUE(dialogs.shown().empty());

    QStringList top;
    for (QAction* a : main->menuBar()->actions()) top << a->text();
    EXPECT_EQ(top, (QStringList{"&Simulator", "&Network Designer", "&Lab Exercises", "&Help"}));
    EXPECT_EQ(captions(main->mnuRsim),
              (QStringList{"&Router Simulator", "&Switch Simulator", "&Network Simulator",
                           "&Example Labs", "-", "E&xit"}));
    // Administrator takes M: A is About's.
    EXPECT_EQ(captions(main->mnuhelp),
              (QStringList{"&Contents", "&Disclaimer", "Ad&ministrator", "&About"}));
    EXPECT_EQ(captions(main->mnunwdes), QStringList{"Open Network Designer"});
    EXPECT_TRUE(main->mnunwdes->menuAction()->isVisible());
    EXPECT_TRUE(main->mnuload->isEnabled());
    EXPECT_EQ(main->mnulabex->actions().size(), 11);
    EXPECT_TRUE(main->mnulabex->actions().last()->isSeparator());
    EXPECT_EQ(main->mnuMainlab[1]->objectName(), "mnuMainLab2");
    EXPECT_EQ(main->mnuMainlab[5]->objectName(), "mnuMainlab6");

    // The data source was registered and is what the session opened.
    vexlab::platform::RegistryStore store(options().registry_file);
    auto dbq = store.value("SOFTWARE\\ODBC\\ODBC.INI\\netsrc02", "DBQ");
    ASSERT_TRUE(dbq);
    EXPECT_EQ(dbq->text, program.state().session.path());
    EXPECT_FALSE(program.state().open_mode.start_as_router);
    EXPECT_EQ(program.state().logo_picture_path, folder.file("simulator-logo.gif"));

    main->mnuExit_Click();
    EXPECT_FALSE(program.state().session.is_open());
}

// The main window is placed by its frame with the size it is shown with: a
// window manager reads a size given after the placement as a placement of
// the client area, and puts the title bar above the screen's top edge.  The
// offscreen platform keeps the frame where it is put either way, so the
// size at the placement is what shows the fault here.
TEST_F(MainWindowTest, TheMainWindowIsPlacedAtTheSizeItShowsWith) {
    vexlab::state::AppState state;
    vexlab::platform::RegistryStore registry(folder.file("registry.txt"));
    vexlab::app::frmMain window(state, registry, dialogs);
    const QPoint at(0, 100);
    vexlab::platform::place_frame(&window, at);
    const QSize placed = window.size();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.size(), placed);
    EXPECT_EQ(window.frameGeometry().topLeft(), at);
    EXPECT_LT(window.frameGeometry().top(), window.geometry().top());
    window.hide();
}

// Saves killed in an earlier run left their temporary files in the folders
// the program writes; the start removes those no living writer holds, and
// nothing else.
TEST_F(MainWindowTest, TheStartRemovesTheTemporaryFilesOfKilledSaves) {
    with_database();
    const std::string stale = ".vexlab-tmp-q7Wm2xA1b2C3";
    const std::filesystem::path user = folder.path() / "user";
    const std::filesystem::path config = folder.path() / "config";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(config);
    std::vector<vexlab::test::Leftover> leftovers = {
        {folder.path() / ("labs-sim.txt" + stale), true},
        {user / ("lab.con" + stale), true},
        {config / ("registry.txt" + stale), true},
        {user / "lab.con", false},
        {user / "lab.con.tmp", false}};
    for (const auto& leftover : leftovers) std::ofstream(leftover.path) << "half";
    for (const auto& where : {user, config})
        for (const auto& leftover : vexlab::test::plant_leftovers(where, "lab.exp"))
            leftovers.push_back(leftover);
    const std::string victim = vexlab::test::read_file(folder.file("victim.txt"));

    Program program(options(), &dialogs);
    ASSERT_TRUE(program.Main());
    for (const auto& leftover : leftovers)
        EXPECT_EQ(std::filesystem::exists(leftover.path), !leftover.removed_at_start)
            << leftover.path;
    EXPECT_EQ(vexlab::test::read_file(folder.file("victim.txt")), victim);
    program.main_window()->close();
}

// An export killed between its renames left the new picture beside the old
// network file, with the network file's temporary and a copy of the old
// picture: the start puts the old picture back, so the pair is the old one
// whole, and removes the rest.
TEST_F(MainWindowTest, TheStartPutsBackThePictureOfAnExportCutBetweenItsRenames) {
    with_database();
    const std::filesystem::path user = folder.path() / "user";
    std::filesystem::create_directories(user);
    for (const auto& [name, bytes] :
         std::map<std::string, std::string>{{"lab.exp", "old file"},
                                            {"lab.jpg", "new picture"},
                                            {"lab.jpg.vexlab-old-k3Yw9QzTq2Lm", "old picture"},
                                            {"lab.exp.vexlab-tmp-k3Yw9QzTq2Lm", "new file"}})
        std::ofstream(user / name, std::ios::binary) << bytes;
    Program program(options(), &dialogs);
    ASSERT_TRUE(program.Main());
    EXPECT_EQ(vexlab::test::read_file((user / "lab.exp").string()), "old file");
    EXPECT_EQ(vexlab::test::read_file((user / "lab.jpg").string()), "old picture");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(user))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lab.exp", "lab.jpg"}));
    program.main_window()->close();
}

TEST_F(MainWindowTest, LabGroupsFollowTheLabTables) {
    // The shipped database with other lab tables: a database without a
    // command catalogue does not start.  The lab tables are whole (no step
    // names a sublab they lack), as the start requires.
    with_database();
    vexlab::db::DatabaseSession session;
    session.open(folder.file("commandsbackup.mdb"));
    for (const char* table : {"labs", "sublab", "instructions", "comrestble"})
        session.execute(std::string("DELETE FROM ") + table);
    vexlab::state::load_table_text(session, vexlab::state::SchemaRegistry::instance(), R"(
table labs
columns index | labname
2 | Switching
table sublab
columns index | sublabnane | ref
8 | VLANs | 2
3 | Ports | 2
)",
                                   "fixture");
    session.close();
    Program program(options(), &dialogs);
    ASSERT_TRUE(program.Main());
    auto* main = program.main_window();
    QMenu* group = main->mnuMainlab[1];
    EXPECT_TRUE(group->menuAction()->isVisible());
    // Each with an access key of its own.
    EXPECT_EQ(group->title(), "&Switching");
    QStringList visible;
    for (QAction* a : group->actions())
        if (a->isVisible()) visible << a->text();
    EXPECT_EQ(visible, (QStringList{"&Ports", "&VLANs"}));
    EXPECT_FALSE(main->mnulab[1].at(0)->isVisible());  // the template goes
    EXPECT_TRUE(main->mnulab[0].at(0)->isVisible());   // and stays in an empty group
    EXPECT_FALSE(main->mnuMainlab[0]->menuAction()->isVisible());
    EXPECT_EQ(main->mnulab[1].at(8)->text(), "&VLANs");
    main->model().lab_item_chosen(2, 8);
    EXPECT_EQ(program.state().selected_sublab, "VLANs");
    main->close();
}

// A fresh database with one statement run on it.
void damage(const std::string& path, const std::string& sql) {
    vexlab::test::fresh_database(path);
    vexlab::db::DatabaseSession session;
    session.open(path);
    session.execute(sql);
}

// Writes a fresh database and answers where in the file the first page of
// a table or an index of it begins.
long long fresh_database_page(const std::string& path, const std::string& name) {
    vexlab::test::fresh_database(path);
    vexlab::db::DatabaseSession session;
    session.open(path);
    const long long page =
        session
            .scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {vexlab::db::Value(name)})
            .to_int();
    return (page - 1) * session.scalar("PRAGMA page_size").to_int();
}

// A fresh database with the page that holds the start of a table
// overwritten, as a disk fault would leave it.
void damage_pages(const std::string& path, const std::string& table) {
    const long long page = fresh_database_page(path, table);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(page);
    file << std::string(64, '\x55');
}

// Where in an index entry a bit is flipped: the first serial type of the
// record's header, the first byte of the key, or the row id at its end.
enum class EntryPart { SerialType, Key, RowId };

// A varint of the file format at `at`; moves `at` past it.
std::uint64_t varint(const std::string& bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 9; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (i == 8) return (value << 8) | byte;
        value = (value << 7) | (byte & 0x7f);
        if (byte < 0x80) break;
    }
    return value;
}

// A fresh database with one bit flipped on the disk in the middle entry of
// an index's first leaf page (found through the dbstat table, or its root
// when that table is not built in), its pages whole: the quick check of the
// pages passes it, and reads through the index miss rows or fail.
void flip_index_entry(const std::string& path, const std::string& index, EntryPart part) {
    vexlab::test::fresh_database(path);
    long long page = 0, page_size = 0;
    {
        vexlab::db::DatabaseSession session;
        session.open(path);
        page_size = session.scalar("PRAGMA page_size").to_int();
        const vexlab::db::Value name(index);
        try {
            page =
                session
                    .scalar("SELECT min(pageno) FROM dbstat WHERE name = ? AND pagetype = 'leaf'",
                            {name})
                    .to_int();
        } catch (const vexlab::db::DbError&) {
            page = session.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name})
                       .to_int();
        }
    }
    std::string bytes = vexlab::test::read_file(path);
    const auto start = static_cast<std::size_t>((page - 1) * page_size);
    const auto word = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) * 256 +
                                        static_cast<unsigned char>(bytes[at + 1]));
    };
    ASSERT_EQ(bytes[start], '\x0a') << index << ": no leaf page of an index";
    const std::size_t cells = word(start + 3);
    ASSERT_GT(cells, 0u) << index << " is empty";
    std::size_t at = start + word(start + 8 + 2 * (cells / 2));
    const auto payload = static_cast<std::size_t>(varint(bytes, at));
    const std::size_t record = at;
    const auto header = static_cast<std::size_t>(varint(bytes, at));
    const std::size_t flipped = part == EntryPart::SerialType ? at
                                : part == EntryPart::Key      ? record + header
                                                              : record + payload - 1;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(flipped));
    file.put(static_cast<char>(bytes[flipped] ^ 1));
}

// A fresh database with one bit flipped on the disk in a text of a table's
// rows, its pages whole: the first copy of `text` whose flip (the byte at
// `at`, xor 1) shows in the table.
void flip_text_bit(const std::string& path, const std::string& table, const std::string& column,
                   const std::string& text, std::size_t at, unsigned char bit = 1) {
    vexlab::test::fresh_database(path);
    std::string flipped = text;
    flipped[at] = static_cast<char>(flipped[at] ^ bit);
    const std::string bytes = vexlab::test::read_file(path);
    for (std::size_t found = bytes.find(text); found != std::string::npos;
         found = bytes.find(text, found + 1)) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(found + at));
        file.put(flipped[at]);
        file.close();
        vexlab::db::DatabaseSession session;
        session.open(path);
        if (session
                .scalar("SELECT count(*) FROM " + vexlab::db::quote_identifier(table) + " WHERE " +
                            vexlab::db::quote_identifier(column) + " = ?",
                        {vexlab::db::Value(flipped)})
                .to_int() == 1)
            return;
        session.close();
        std::fstream back(path, std::ios::in | std::ios::out | std::ios::binary);
        back.seekp(static_cast<std::streamoff>(found + at));
        back.put(text[at]);
    }
    ADD_FAILURE() << text << " not found in " << table;
}

TEST_F(MainWindowTest, MissingOrBrokenDatabaseIsReportedAndNothingStarts) {
    struct Case {
        std::string name;
        std::function<void(const std::string&)> prepare;
        std::string expect;
        std::string engine_report = {};  // shown on the standard error, never to the user
    } cases[] = {
        {"missing", [](const std::string&) {}, "does not exist"},
        {"corrupt", [](const std::string& path) { std::ofstream(path) << std::string(4096, 'x'); },
         "not a database"},
        // A database that lacks a table or a column of the schema is refused
        // once, by name, rather than answering lines with failures.
        {"table missing", [](const std::string& path) { damage(path, "DROP TABLE int_det"); },
         "is damaged: the table int_det is missing"},
        {"catalogue table missing",
         [](const std::string& path) { damage(path, "DROP TABLE tblsublabcmds3"); },
         "is damaged: the table tblsublabcmds3 is missing"},
        {"default settings missing",
         [](const std::string& path) { damage(path, "DROP TABLE routervariables_def"); },
         "is damaged: the table routervariables_def is missing"},
        {"column missing",
         [](const std::string& path) {
             damage(path, "ALTER TABLE config_template DROP COLUMN " +
                              vexlab::state::SchemaRegistry::instance()
                                  .get("config_template")
                                  .columns.back()
                                  .name);
         },
         "is damaged: the table config_template has no column"},
        // The shipped copies the console's reset restores the default
        // network from are checked too.
        {"seed column renamed",
         [](const std::string& path) {
             damage(path, "ALTER TABLE route_ip_seed RENAME COLUMN int_name TO interface_name");
         },
         "is damaged: the table route_ip_seed has interface_name where int_name belongs"},
        {"seed column added",
         [](const std::string& path) {
             damage(path, "ALTER TABLE frame_map_seed ADD COLUMN extra TEXT");
         },
         "is damaged: the table frame_map_seed has the column extra too many"},
        {"seed missing", [](const std::string& path) { damage(path, "DROP TABLE nat_dev_seed"); },
         "is damaged: the table nat_dev_seed is missing"},
        {"empty catalogue",
         [](const std::string& path) { damage(path, "DELETE FROM tblsublabcmds"); },
         "is damaged: the command catalogue tblsublabcmds is empty"},
        // Without a level of further words every longer line would answer
        // "Command Not Found".
        {"second words emptied",
         [](const std::string& path) { damage(path, "DELETE FROM tblsublabcmds1"); },
         "is damaged: the command catalogue tblsublabcmds1 is empty"},
        {"a command's further words removed",
         [](const std::string& path) {
             damage(path,
                    "DELETE FROM tblsublabcmds3 WHERE ref = (SELECT \"index\" FROM tblsublabcmds2 "
                    "WHERE further <> 0 AND command = 'pool' ORDER BY rowid LIMIT 1)");
         },
         "is damaged: the command catalogue tblsublabcmds3 lacks the words after \"pool\" of "
         "tblsublabcmds2"},
        // The tables the program ships filled and cannot do without.
        {"default interfaces emptied",
         [](const std::string& path) { damage(path, "DELETE FROM int_det_def"); },
         "is damaged: the table int_det_def is empty"},
        {"default routing emptied",
         [](const std::string& path) { damage(path, "DELETE FROM route_ip_def"); },
         "is damaged: the table route_ip_def is empty"},
        {"shipped copy emptied",
         [](const std::string& path) { damage(path, "DELETE FROM ospf_dev_seed"); },
         "is damaged: the table ospf_dev_seed is empty"},
        {"device models emptied",
         [](const std::string& path) { damage(path, "DELETE FROM device_models"); },
         "is damaged: the table device_models is empty"},
        // The engine's report of a damaged page goes to the standard error.
        {"damaged pages", [](const std::string& path) { damage_pages(path, "tblsublabcmds2"); },
         "is damaged: its pages do not hold together", "Page "},
        {"damaged index",
         [](const std::string& path) {
             flip_index_entry(path, "sublab_key1", EntryPart::SerialType);
         },
         "is damaged: its pages do not hold together", "row "},
        // Whole pages with a changed value in what the console's reset
        // copies the default network from: the seeds of the shared device
        // tables and the settings' key and pristine columns are never
        // written, so the build's digests cover them, whatever the column.
        {"one bit turns R1 into P1 in the default network's router list",
         [](const std::string& path) {
             flip_text_bit(path, "int_device_def", "dev_name", "R1", 0, 2);
         },
         "is damaged: the table int_device_def is not as the program shipped it"},
        {"one bit in R1's index of the default network's router list",
         [](const std::string& path) {
             damage(path, "UPDATE int_device_def SET \"index\" = 0 WHERE dev_name = 'R1'");
         },
         "is damaged: the table int_device_def is not as the program shipped it"},
        {"a default interface of no router",
         [](const std::string& path) {
             damage(path, "UPDATE int_det_def SET ref = 9 WHERE rowid = 1");
         },
         "is damaged: the table int_det_def is not as the program shipped it"},
        {"a default device without its model",
         [](const std::string& path) {
             damage(path, "UPDATE device_def SET Device_Name = 'R9' WHERE Device_Name = 'R2'");
         },
         "is damaged: the table device_def is not as the program shipped it"},
        {"one bit in a default device's model",
         [](const std::string& path) {
             flip_text_bit(path, "device_def", "Dev_cat", "2950", 3, 1);
         },
         "is damaged: the table device_def is not as the program shipped it"},
        {"a default router without its interfaces",
         [](const std::string& path) { damage(path, "DELETE FROM int_det_def WHERE ref = 3"); },
         "is damaged: the table int_det_def is not as the program shipped it"},
        {"one bit in a key of the default settings",
         [](const std::string& path) {
             flip_text_bit(path, "routervariables_def", "Config_Variable", "ip_route_network", 2);
         },
         "is damaged: the table routervariables_def is not as the program shipped it"},
        {"a pristine value of the default settings changed",
         [](const std::string& path) {
             damage(path,
                    "UPDATE routervariables_def SET \"2950_pristine\" = '9' "
                    "WHERE Config_Variable = 'FastEthernet0/5_vlan'");
         },
         "is damaged: the table routervariables_def is not as the program shipped it"},
        {"a step of no sublab",
         [](const std::string& path) {
             damage(path, "UPDATE instructions SET ref = 32000 WHERE rowid = 1");
         },
         "is damaged: the table instructions holds the step"},
        {"a sublab of no lab",
         [](const std::string& path) {
             damage(path, "UPDATE sublab SET ref = 77 WHERE rowid = 2");
         },
         "is damaged: the table sublab holds the sublab"},
        {"an expected command of no step",
         [](const std::string& path) {
             damage(path, "UPDATE comrestble SET ref1 = NULL WHERE rowid = 3");
         },
         "is damaged: the table comrestble holds the expected command"},
        // Whole pages with a changed value in a table the program never
        // changes: the digests the build recorded tell it.
        {"one bit flipped in the settings template",
         [](const std::string& path) {
             flip_text_bit(path, "config_template", "Config_Variable", "enable_password", 8);
         },
         "is damaged: the table config_template is not as the program shipped it"},
        {"a catalogue answer changed",
         [](const std::string& path) {
             damage(path,
                    "UPDATE tblsublabcmds1 SET response = 'changed' WHERE rowid = (SELECT "
                    "max(rowid) FROM tblsublabcmds1)");
         },
         "is damaged: the table tblsublabcmds1 is not as the program shipped it"},
        {"a shipped copy changed",
         [](const std::string& path) {
             damage(path, "UPDATE route_ip_seed SET ip = '10.9.9.9' WHERE rowid = 1");
         },
         "is damaged: the table route_ip_seed is not as the program shipped it"},
        {"a device model changed",
         [](const std::string& path) {
             damage(path, "UPDATE device_models SET device_model = 'x' WHERE rowid = 1");
         },
         "is damaged: the table device_models is not as the program shipped it"},
        {"a digest missing",
         [](const std::string& path) {
             damage(path, "DELETE FROM shipped_digest WHERE table_name = 'tblevalsyntax'");
         },
         "is damaged: the table tblevalsyntax is not as the program shipped it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vexlab::test::TempDir dir;
        vexlab::platform::ScriptedDialogs seen;
        const std::string db = dir.file("commandsbackup.mdb");
        c.prepare(db);
        Program program({dir.path().string(), dir.file("registry.txt")}, &seen);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(program.Main());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(program.main_window(), nullptr);
        EXPECT_EQ(seen.shown().size(), 1u);
        if (seen.shown().empty()) continue;
        const std::string& text = seen.shown()[0].text;
        EXPECT_NE(text.find(db), std::string::npos) << text;
        EXPECT_NE(text.find(c.expect), std::string::npos) << text;
        if (c.engine_report.empty()) continue;
        EXPECT_NE(log.find("integrity check of " + db + ": " + c.engine_report), std::string::npos)
            << log;
        EXPECT_EQ(text.find(c.engine_report), std::string::npos) << text;
    }
}

// One bit flipped in an index of the command catalogue or of the lab
// tables leaves every page whole: the start compares each index with its
// table and refuses the file, rather than start and then answer commands
// with "Command Not Found" or read a lab without some of its rows.
TEST_F(MainWindowTest, AnIndexThatDisagreesWithItsTableIsRefusedAtStart) {
    const struct {
        const char* index;
        EntryPart part;
    } cases[] = {
        {"tblsublabcmds_lookup1", EntryPart::Key},
        {"tblsublabcmds1_lookup1", EntryPart::RowId},
        {"tblsublabcmds2_lookup1", EntryPart::SerialType},
        {"tblsublabcmds3_lookup1", EntryPart::Key},
        {"labs_key1", EntryPart::RowId},
        {"sublab_key1", EntryPart::Key},
        {"instructions_lookup1", EntryPart::Key},
        {"comrestble_key1", EntryPart::RowId},
        {"route_ip_def_lookup1", EntryPart::Key},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + std::to_string(static_cast<int>(c.part)));
        vexlab::test::TempDir dir;
        vexlab::platform::ScriptedDialogs seen;
        const std::string db = dir.file("commandsbackup.mdb");
        flip_index_entry(db, c.index, c.part);
        Program program({dir.path().string(), dir.file("registry.txt")}, &seen);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(program.Main()) << "started";
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(program.main_window(), nullptr);
        EXPECT_EQ(seen.shown().size(), 1u);
        if (seen.shown().empty()) continue;
        const std::string& text = seen.shown()[0].text;
        EXPECT_EQ(
            text.rfind("The database " + db + " is damaged: its pages do not hold together", 0), 0u)
            << text;
        // The engine's report, which names the index, is for the log.
        EXPECT_EQ(text.find(c.index), std::string::npos) << text;
        EXPECT_NE(log.find(c.index), std::string::npos) << log;
    }
}

// A window that fails to open says why without the statement behind a
// database failure; the statement goes to the log.
TEST_F(MainWindowTest, AWindowThatCannotOpenShowsNoStatement) {
    with_database();
    Program program(options(), &dialogs);
    ASSERT_TRUE(program.Main());
    auto* main = program.main_window();
    program.state().session.execute("DROP TABLE device");
    main->mnuRoutSim_Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const std::string& text = dialogs.shown()[0].text;
    EXPECT_NE(text.find("The console could not be opened."), std::string::npos) << text;
    EXPECT_EQ(dialogs.shown()[0].icon, vexlab::platform::Icon::Critical);
    // Nor the engine's words: the program's own name the file.
    EXPECT_NE(text.find("the database " + folder.file("commandsbackup.mdb") +
                        " does not hold the tables the program expects"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("no such table"), std::string::npos) << text;
    for (const char* verb : {"SELECT", "INSERT", "UPDATE", "DELETE"})
        EXPECT_EQ(text.find(verb), std::string::npos) << text;
    main->close();
}

TEST_F(MainWindowTest, HelpItemsOpenTheHelpPageAndKeepTheWindowEnabled) {
    with_database();
    std::filesystem::create_directories(folder.path() / "help");
    std::ofstream(folder.path() / "help" / "index.html")
        << "<html><body><h1>Help</h1></body></html>";
    Program program(options(), &dialogs);
    ASSERT_TRUE(program.Main());
    auto* main = program.main_window();
    for (QAction* item : {main->mnucont, main->mnudisc, main->mnuabout}) {
        SCOPED_TRACE(item->text().toStdString());
        if (auto* old = vexlab::platform::HelpViewer::instance()) old->close();
        QApplication::processEvents();
        item->trigger();
        QApplication::processEvents();  // the help key arrives after the click
        auto* viewer = vexlab::platform::HelpViewer::instance();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->current_file().toStdString(), folder.file("help/index.html"));
        EXPECT_TRUE(main->isEnabled());
    }
    vexlab::platform::HelpViewer::instance()->close();
    main->close();
}

// The help window has a Close button, and Escape closes it too.
TEST_F(MainWindowTest, TheHelpWindowClosesWithItsButtonAndWithEscape) {
    with_database();
    Program program(options(), &dialogs);
    ASSERT_TRUE(program.Main());
    auto* main = program.main_window();
    for (const bool by_key : {false, true}) {
        SCOPED_TRACE(by_key ? "Escape" : "Close");
        auto* viewer = vexlab::platform::HelpViewer::show_help(
            QString::fromStdString(std::string(VEXLAB_PROGRAM_DIR) + "/help/index.html"));
        QPointer<vexlab::platform::HelpViewer> alive(viewer);
        ASSERT_TRUE(viewer->isVisible());
        QPushButton* close = viewer->findChild<QPushButton*>("close");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text().remove('&'), "Close");
        if (by_key) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
            QTest::keyClick(viewer->browser(), Qt::Key_Escape);
        } else {
            close->click();
        }
        QApplication::processEvents();
        EXPECT_TRUE(!alive || !alive->isVisible());
    }
    main->close();
}

// Every file and folder under the folder with its bytes, rights and time
// of its last change.
std::string tree_with_times(const std::filesystem::path& folder) {
    std::string state = vexlab::test::tree_state(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        state += entry.path().string() + " " +
                 std::to_string(entry.last_write_time().time_since_epoch().count()) + "\n";
    return state +
           std::to_string(std::filesystem::last_write_time(folder).time_since_epoch().count());
}

// A second start from the folder of a running program says so, and the
// running one goes on undisturbed.  The second finds the first before it
// writes anything: it tidies no folder (the leftovers of a killed save stay
// for the running program's next save) and registers nothing.
// The shipped file comes in rollback-journal mode; a session leaves it in
// write-ahead mode, as every start after the first finds it.
void as_an_earlier_run_left_it(const std::string& database) {
    vexlab::db::DatabaseSession session;
    session.open(database);
}

TEST_F(MainWindowTest, ASecondStartFromTheSameFolderSaysTheProgramIsRunning) {
    for (const bool earlier_run : {false, true}) {
        SCOPED_TRACE(earlier_run ? "after an earlier run" : "on the shipped file");
        with_database();
        if (earlier_run) as_an_earlier_run_left_it(folder.file("commandsbackup.mdb"));
        Program first(options(), &dialogs);
        ASSERT_TRUE(first.Main());
        vexlab::test::plant_leftovers(folder.path(), "lab.exp");
        vexlab::test::plant_leftovers(folder.path() / "config", "registry.txt");
        const std::string before = tree_with_times(folder.path());
        vexlab::platform::ScriptedDialogs second_dialogs;
        Program second(options(), &second_dialogs);
        EXPECT_FALSE(second.Main());
        EXPECT_EQ(tree_with_times(folder.path()), before);
        ASSERT_EQ(second_dialogs.shown().size(), 1u);
        const std::string& text = second_dialogs.shown()[0].text;
        EXPECT_NE(text.find("Vexlab is already running from this folder"), std::string::npos)
            << text;
        EXPECT_NE(text.find(folder.path().string()), std::string::npos) << text;
        EXPECT_EQ(text.find("locked"), std::string::npos) << text;
        EXPECT_EQ(second_dialogs.shown()[0].icon, vexlab::platform::Icon::Critical);
        EXPECT_EQ(second.main_window(), nullptr);
        // The first copy still reads its database.
        EXPECT_TRUE(first.state().session.is_open());
        EXPECT_GT(first.state().session.scalar("SELECT count(*) FROM sublab").to_int(), 0);
        first.main_window()->close();
    }
}

// One start of the program in a process of its own (tests/started_twice.cpp),
// on the folder and settings file given: it gets ready, starts when told
// and says how it went, one line at a time.
class StartInAProcess {
public:
    StartInAProcess(const std::string& folder, const std::string& settings) {
        int in[2], out[2];
        // Closed on every spawn: a program started later holds no end of these.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // What the window system says of its setting goes nowhere.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        for (int fd : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> words = {VEXLAB_STARTED_TWICE, folder, settings};
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const int spawned =
            posix_spawn(&pid_, VEXLAB_STARTED_TWICE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
        if (spawned != 0) pid_ = -1;
    }
    ~StartInAProcess() { end(); }

    // The next line it prints; empty at the end of its output.
    std::string line() {
        std::string line;
        char c = 0;
        while (::read(output_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    void go() { (void)!::write(input_, "go\n", 3); }
    // Ends its input (a running program ends then) and answers its exit
    // status.
    int end() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
        if (pid_ <= 0) return -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        if (output_ >= 0) ::close(output_);
        output_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
};

// Two starts from one folder at the same moment, as two real programs:
// both pass the look for a running copy together, and then the one that
// holds the database first runs, and the other says that Vexlab is
// already running from this folder, never a database error.  Raced on the
// shipped file and on one an earlier run left in write-ahead mode.
TEST_F(MainWindowTest, TwoStartsAtOnceRunOneProgramAndTellTheOther) {
    // A race's folder and its two programs, made ready while the race
    // before runs.
    struct Race {
        explicit Race(int number) {
            vexlab::test::fresh_database(dir.file("commandsbackup.mdb"));
            if (number % 2) as_an_earlier_run_left_it(dir.file("commandsbackup.mdb"));
            for (auto& start : starts)
                start = std::make_unique<StartInAProcess>(dir.path().string(),
                                                          dir.file("config/registry.txt"));
        }
        vexlab::test::TempDir dir;
        std::unique_ptr<StartInAProcess> starts[2];
    };
    const int races = 200;
    auto next = std::make_unique<Race>(0);
    for (int number = 0; number < races && !HasFailure(); ++number) {
        SCOPED_TRACE("race " + std::to_string(number));
        const std::unique_ptr<Race> race = std::move(next);
        if (number + 1 < races) next = std::make_unique<Race>(number + 1);
        for (auto& start : race->starts) ASSERT_EQ(start->line(), "ready");
        for (auto& start : race->starts) start->go();
        std::vector<StartInAProcess*> running, refused;
        for (auto& start : race->starts) {
            const std::string outcome = start->line();
            ASSERT_TRUE(outcome == "running" || outcome == "refused") << outcome;
            (outcome == "running" ? running : refused).push_back(start.get());
        }
        ASSERT_EQ(running.size(), 1u) << "programs running";
        std::vector<std::string> messages;
        for (std::string line = refused[0]->line(); !line.empty(); line = refused[0]->line())
            messages.push_back(line);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(
            messages[0].rfind(
                "Vexlab is already running from this folder: " + race->dir.path().string(), 0),
            0u)
            << messages[0];
        EXPECT_EQ(refused[0]->end(), 1);
        EXPECT_EQ(running[0]->end(), 0);
    }
}

// The look for a running copy reads and leaves nothing behind: no log or
// index file beside a database nobody holds, in either journal mode.
TEST_F(MainWindowTest, TheLookForARunningCopyLeavesTheFolderAsItWas) {
    for (const bool earlier_run : {false, true}) {
        SCOPED_TRACE(earlier_run ? "after an earlier run" : "on the shipped file");
        with_database();
        const std::string database = folder.file("commandsbackup.mdb");
        if (earlier_run) as_an_earlier_run_left_it(database);
        const std::string before = tree_with_times(folder.path());
        EXPECT_FALSE(vexlab::platform::database_held_by_another(database));
        EXPECT_EQ(tree_with_times(folder.path()), before);
    }
}

// The help names every menu of the main window and every item in it, and
// the page of each window opened from the menus says which item opens it.
TEST_F(MainWindowTest, TheHelpNamesEveryMenuAndHowToOpenEachWindow) {
    with_database();
    Program program(options(), &dialogs);
    ASSERT_TRUE(program.Main());
    auto* main = program.main_window();
    auto html_of = [](const char* page) {
        std::ifstream file(std::string(VEXLAB_PROGRAM_DIR) + "/help/" + page);
        std::stringstream html;
        html << file.rdbuf();
        return QString::fromStdString(html.str());
    };
    auto plain = [](const QString& html) {
        QTextDocument document;
        document.setHtml(html);
        return document.toPlainText().simplified();
    };
    auto caption = [](QString text) { return text.remove('&'); };

    const QString started = plain(html_of("getting-started.html"));
    ASSERT_FALSE(started.isEmpty());
    for (QAction* menu : main->menuBar()->actions()) {
        SCOPED_TRACE(caption(menu->text()).toStdString());
        EXPECT_TRUE(started.contains(caption(menu->text())));
        for (QAction* item : menu->menu()->actions()) {
            if (!item->isVisible() || item->isSeparator() || item->menu()) continue;
            EXPECT_TRUE(started.contains(caption(item->text())))
                << caption(item->text()).toStdString();
        }
    }

    const QString windows = html_of("windows.html");
    struct Opening {
        const char* section;  // the anchor of the window's section
        QMenu* menu;
        QAction* item;
    };
    for (const Opening& o : {Opening{"designer", main->mnunwdes, main->mnuload},
                             Opening{"admin", main->mnuhelp, main->mnuadmin}}) {
        SCOPED_TRACE(o.section);
        const qsizetype anchor = windows.indexOf(QString("name=\"%1\"").arg(o.section));
        ASSERT_GE(anchor, 0);
        const qsizetype start = windows.lastIndexOf("<h2", anchor);
        const QString section = plain(windows.mid(start, windows.indexOf("<h2", anchor) - start));
        EXPECT_TRUE(section.contains(caption(o.menu->title()) + " > " + caption(o.item->text())))
            << section.toStdString();
    }
    main->close();
}

class ProbeWindow : public vexlab::platform::FormWindow {
public:
    bool refuse = false;
    int unloads = 0;

protected:
    bool query_unload() override { return !refuse; }
    void form_unload() override { ++unloads; }
};

TEST(WindowNavigation, AChildDisablesItsOpenerUntilItUnloads) {
    QWidget opener;
    opener.show();
    ProbeWindow child;
    vexlab::platform::show_child(&opener, &child);
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_TRUE(child.isVisible());
    EXPECT_TRUE(child.isEnabled());

    child.refuse = true;  // a refused close is no unload
    child.close();
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_EQ(child.unloads, 0);

    child.refuse = false;
    child.close();
    EXPECT_TRUE(opener.isEnabled());
    EXPECT_EQ(child.unloads, 1);

    // Reused single instance: a second opening links it again, once.
    vexlab::platform::show_child(&opener, &child);
    vexlab::platform::show_child(&opener, &child);
    EXPECT_FALSE(opener.isEnabled());
    child.close();
    EXPECT_TRUE(opener.isEnabled());
}

// A child stands over its opener on the screen (its transient) while it
// stays a window of its own: usable while the opener waits disabled.  A
// window shown with no opener stands over nothing.
TEST(WindowNavigation, AChildStandsOverTheOpenerThatWaitsForIt) {
    QWidget opener;
    opener.show();
    ProbeWindow child;
    vexlab::platform::show_child(&opener, &child);
    ASSERT_NE(child.windowHandle(), nullptr);
    EXPECT_EQ(child.windowHandle()->transientParent(), opener.windowHandle());
    EXPECT_EQ(child.kept_above(), &opener);
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_TRUE(child.isEnabled());
    child.close();

    vexlab::platform::show_child(nullptr, &child);
    EXPECT_EQ(child.windowHandle()->transientParent(), nullptr);
    child.close();
}

// Counts how often a window's enabled state changes.
class EnabledWatch : public QObject {
public:
    int changes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) ++changes;
        return false;
    }
};

TEST(WindowNavigation, AnOpenerWithTwoChildrenWaitsForTheLast) {
    QWidget opener;
    opener.show();
    ProbeWindow first, second;
    vexlab::platform::show_child(&opener, &first);
    vexlab::platform::show_child(&opener, &second);
    first.close();
    EXPECT_FALSE(opener.isEnabled());
    second.close();
    EXPECT_TRUE(opener.isEnabled());

    // A window that takes over from a closing one holds the opener first.
    vexlab::platform::show_child(&opener, &first);
    QObject::connect(&first, &vexlab::platform::FormWindow::unloaded, &second,
                     [&] { vexlab::platform::show_child(&opener, &second); });
    EnabledWatch watch;
    opener.installEventFilter(&watch);
    first.close();
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_EQ(watch.changes, 0);
    second.close();
    EXPECT_TRUE(opener.isEnabled());
}

// The start's test of the program folder writes a file of its own: a link
// or a pipe standing in the folder under the probe's name is neither
// followed nor opened, and the file a link names keeps what it holds.
TEST_F(MainWindowTest, TheFolderTestTouchesNothingThatStandsInTheFolder) {
    with_database();
    vexlab::test::TempDir elsewhere;
    const std::string kept = elsewhere.file("kept.txt");
    std::ofstream(kept) << "kept";
    std::filesystem::create_symlink(kept, folder.file(".vexlab-write-test"));
    ASSERT_EQ(::mkfifo(folder.file(".vexlab-write-test-pipe").c_str(), 0600), 0);
    Program program(options(), &dialogs);
    EXPECT_TRUE(program.Main());
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file(".vexlab-write-test")));
    std::size_t probes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().rfind(".vexlab-write-test-", 0) == 0) ++probes;
    EXPECT_EQ(probes, 1u) << "only the pipe stays; the probe is gone";
}

// A settings folder that cannot be written is reported as such, naming the
// settings file; no statement text reaches the user.
TEST_F(MainWindowTest, AnUnwritableSettingsFileIsReportedByName) {
    with_database();
    // The settings file's folder is a plain file: nothing can be written in it.
    std::ofstream(folder.file("config")) << "not a folder";
    Program program(options(), &dialogs);
    EXPECT_FALSE(program.Main());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const std::string& text = dialogs.shown()[0].text;
    EXPECT_NE(text.find("settings could not be written to " + folder.file("config/registry.txt")),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("database"), std::string::npos) << text;
    EXPECT_EQ(text.find("SELECT"), std::string::npos) << text;
}

// A settings file that may not be replaced (something else than a file, a
// read-only file) is left as it is: the program starts with its settings
// in memory and says why they cannot be kept.
TEST_F(MainWindowTest, SettingsThatCannotBeKeptHoldInMemoryAndTheStartSaysWhy) {
    struct Case {
        const char* name;
        const char* reason;
        std::function<bool(const std::filesystem::path& at)> make;
    } cases[] = {
        {"a named pipe", "a named pipe stands in the place of the file",
         vexlab::test::make_named_pipe},
        {"a read-only file", "the file is read-only",
         [](const std::filesystem::path& at) {
             std::ofstream(at) << "# kept as it is\n";
             std::filesystem::permissions(at, std::filesystem::perms(0444));
             return true;
         }},
        {"a link to a device", "a device stands in the place of the file",
         [](const std::filesystem::path& at) {
             std::filesystem::create_symlink("null", at);
             return vexlab::test::make_device(at.parent_path() / "null");
         }},
    };
    with_database();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path config = folder.path() / "config";
        std::filesystem::remove_all(config);
        std::filesystem::create_directory(config);
        const std::filesystem::path settings = config / "registry.txt";
        if (!c.make(settings)) {
            std::cout << "[ skipped  ] " << c.name << ": needs root to make a device\n";
            continue;
        }
        const std::string before = vexlab::test::tree_state(config);
        vexlab::platform::ScriptedDialogs seen;
        Program program(options(), &seen);
        ASSERT_TRUE(program.Main());
        EXPECT_TRUE(program.state().session.is_open());
        ASSERT_EQ(seen.shown().size(), 1u);
        const std::string& text = seen.shown()[0].text;
        EXPECT_NE(text.find("settings cannot be kept in " + settings.string()), std::string::npos)
            << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(vexlab::test::tree_state(config), before);
        program.main_window()->mnuExit_Click();
    }
}

}  // namespace
