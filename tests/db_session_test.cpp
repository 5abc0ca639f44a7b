// The database layer: value types and their text, result-set movement, field
// lookup, identifier quoting and bound parameters.

#include "platform/db_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/special_files.h"
#include "support/test_database.h"

using vexlab::db::DatabaseSession;
using vexlab::db::DbError;
using vexlab::db::Value;
using vexlab::db::ValueType;

namespace {

// Fixture giving each test a new database file in its own temporary folder. The table's columns
// cover the awkward cases the tests rely on: "index" is a keyword and must be quoted, name and
// "2950" compare without regard to case, ok has the declared type YESNO, and "2950" is a name made
// only of digits.
class DbSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.create(dir.file("t.db"));
        session.execute(
            "CREATE TABLE t (\"index\" INTEGER, name TEXT COLLATE NOCASE, ok YESNO, "
            "amount NUMERIC, \"2950\" LONGTEXT COLLATE NOCASE)");
    }
    // Declared before session, so by member order dir is built first and destroyed last; SetUp's
    // dir.file call needs it to exist already.
    vexlab::test::TempDir dir;
    DatabaseSession session;
};

// Each Value paired with the text to_text must give: null gives an empty string, 12.0 reads "12"
// with no fraction, booleans read "True"/"False", and 2^32 as int64 must print in full rather than
// wrap at 32 bits.
TEST(DbValue, TextOfEachType) {
    struct Case {
        Value value;
        std::string text;
    } cases[] = {
        {Value(), ""},
        {Value("abc"), "abc"},
        {Value(12), "12"},
        {Value(-3), "-3"},
        {Value(12.0), "12"},
        {Value(2.5), "2.5"},
        {Value(true), "True"},
        {Value(false), "False"},
        {Value(std::int64_t{4294967296}), "4294967296"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.to_text(), c.text);
    EXPECT_TRUE(Value().is_null());
    EXPECT_EQ(Value(12.0).type(), ValueType::Number);
}

// to_int skips leading spaces and reads the leading digits ("  42abc" gives 42) and gives 0 when
// there are none. to_bool takes "True" and "-1" as true, and "False" and null as false.
TEST(DbValue, NumericAndYesNoReadings) {
    EXPECT_EQ(Value("  42abc").to_int(), 42);
    EXPECT_EQ(Value("-7").to_int(), -7);
    EXPECT_EQ(Value("x").to_int(), 0);
    EXPECT_EQ(Value(true).to_int(), 1);
    EXPECT_TRUE(Value("True").to_bool());
    EXPECT_TRUE(Value("-1").to_bool());
    EXPECT_FALSE(Value("False").to_bool());
    EXPECT_FALSE(Value().to_bool());
    EXPECT_DOUBLE_EQ(Value("0.5").to_double(), 0.5);
}

TEST_F(DbSessionTest, ValuesComeBackWithTheirLogicalType) {
    // Parameters are bound from the braced list in order; Value() binds a SQL null into "2950".
    session.execute("INSERT INTO t VALUES (?, ?, ?, ?, ?)", {12, "R1", true, 12.0, Value()});
    session.execute("INSERT INTO t VALUES (?, ?, ?, ?, ?)", {3, "x", false, 2.5, "v"});
    auto set = session.open_recordset("SELECT * FROM t ORDER BY rowid");
    ASSERT_FALSE(set.eof());
    EXPECT_EQ(set.text(0), "12");
    EXPECT_EQ(set.field(2).type(), ValueType::YesNo);
    EXPECT_EQ(set.text(2), "True");
    EXPECT_EQ(set.text(3), "12");  // a whole number never reads "12.0"
    EXPECT_TRUE(set.field(4).is_null());
    EXPECT_EQ(set.text(4), "");
    set.move_next();
    // "OK" finds column ok, because lookup by name ignores case.
    EXPECT_EQ(set.text("OK"), "False");
    EXPECT_EQ(set.text("amount"), "2.5");
}

// Checks that for_each_row's RowReader agrees with a recordset over the same query, cell by cell.
// The recordset is stepped in lockstep by calling move_next inside the callback.
TEST_F(DbSessionTest, RowsReadOneByOneReadAsTheResultSetReadsThem) {
    session.execute("INSERT INTO t VALUES (?, ?, ?, ?, ?)", {12, "R1", true, 12.0, Value()});
    session.execute("INSERT INTO t VALUES (?, ?, ?, ?, ?)", {3, "x", false, 2.5, "v"});
    const std::string sql = "SELECT * FROM t ORDER BY rowid";
    auto set = session.open_recordset(sql);
    int rows = 0;
    session.for_each_row(sql, [&](const vexlab::db::RowReader& row) {
        ASSERT_FALSE(set.eof());
        ASSERT_EQ(row.field_count(), set.field_count());
        for (int c = 0; c < row.field_count(); ++c) {
            EXPECT_EQ(row.text(c), set.text(c)) << rows << " " << c;
            EXPECT_EQ(row.field(c).type(), set.field(c).type()) << rows << " " << c;
            // A cell read without a Value says what the field holds: a Yes/No
            // column's number and a fraction are left to field().
            using Kind = vexlab::db::RowReader::Cell::Kind;
            const auto cell = row.cell(c);
            const Value& field = set.field(c);
            // Expected kind for a raw cell. Row one traced: index 12 is Whole, name "R1" is Text,
            // ok true is Other because the column is Yes/No, the null "2950" is Null, and amount
            // depends on whether the field reports is_real.
            const Kind kind = field.is_null()                    ? Kind::Null
                              : field.type() == ValueType::Text  ? Kind::Text
                              : field.type() == ValueType::YesNo ? Kind::Other
                              : field.is_real()                  ? Kind::Other
                                                                 : Kind::Whole;
            EXPECT_EQ(cell.kind, kind) << rows << " " << c;
            if (kind == Kind::Whole) {
                EXPECT_EQ(cell.whole, field.to_int()) << rows << " " << c;
            }
            if (kind == Kind::Text) {
                EXPECT_EQ(cell.text, field.text_view()) << rows << " " << c;
            }
        }
        // The reader refuses positions past the last field and below zero, as the recordset does.
        EXPECT_THROW(row.field(row.field_count()), DbError);
        EXPECT_THROW(row.cell(-1), DbError);
        set.move_next();
        ++rows;
    });
    EXPECT_EQ(rows, 2);
    // The statement is ready for the next read.
    rows = 0;
    // The same SQL runs a second time and still yields both rows.
    session.for_each_row(sql, [&](const vexlab::db::RowReader&) { ++rows; });
    EXPECT_EQ(rows, 2);
    // A query naming an absent column throws from for_each_row before any callback runs.
    EXPECT_THROW(session.for_each_row("SELECT nothing FROM t", [](const auto&) {}), DbError);
}

TEST_F(DbSessionTest, MovesAndEndTests) {
    // On an empty result both eof and bof hold, and reading any field throws.
    auto empty = session.open_recordset("SELECT * FROM t");
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_THROW(empty.field(0), DbError);

    for (int i = 1; i <= 3; ++i) session.execute("INSERT INTO t (\"index\") VALUES (?)", {i});
    auto set = session.open_recordset("SELECT \"index\" FROM t ORDER BY \"index\"");
    EXPECT_FALSE(set.eof());
    EXPECT_FALSE(set.bof());
    // record_count is known up front, before any move to the end.
    EXPECT_EQ(set.record_count(), 3u);
    set.move_last();
    EXPECT_EQ(set.text(0), "3");
    // Moving past the last row gives eof, and move_previous from there lands back on the last row,
    // "3".
    set.move_next();
    EXPECT_TRUE(set.eof());
    set.move_previous();
    EXPECT_EQ(set.text(0), "3");
    set.move_first();
    // Stepping back from the first row gives bof; the next move_next returns to row "1".
    set.move_previous();
    EXPECT_TRUE(set.bof());
    set.move_next();
    EXPECT_EQ(set.text(0), "1");
}

TEST_F(DbSessionTest, FieldsByPositionAndByNameIgnoringCase) {
    session.execute("INSERT INTO t (\"index\", name) VALUES (1, 'R1')");
    auto set = session.open_recordset("SELECT * FROM t");
    EXPECT_EQ(set.field_count(), 5);
    EXPECT_EQ(set.field_name(4), "2950");
    EXPECT_EQ(set.text("NAME"), "R1");
    EXPECT_EQ(set.text("Index"), "1");
    // field_index returns something that converts to false when no column matches, while field by
    // the same name throws.
    EXPECT_EQ(*set.field_index("2950"), 4);
    EXPECT_FALSE(set.field_index("missing"));
    EXPECT_THROW(set.field("missing"), DbError);
    // Five columns means position 5 is one past the end.
    EXPECT_THROW(set.field(5), DbError);
}

TEST_F(DbSessionTest, TextComparesWithoutRegardToCase) {
    session.execute("INSERT INTO t (name) VALUES ('HostName')");
    // Matches only because of the NOCASE collation the fixture declares on name.
    EXPECT_EQ(session.scalar("SELECT count(*) FROM t WHERE name = ?", {"hostname"}).to_int(), 1);
}

TEST_F(DbSessionTest, ParametersKeepQuotesAndWildcardsAsText) {
    // Quotes, a semicolon and a comment marker; bound as a parameter, it is stored and found back
    // byte for byte.
    const std::string awkward = "it's a \"test\"; DROP TABLE t; --";
    session.execute("INSERT INTO t (name) VALUES (?)", {awkward});
    session.execute("INSERT INTO t (name) VALUES (?)", {"a%b_c"});
    session.execute("INSERT INTO t (name) VALUES (?)", {"axbyc"});
    EXPECT_EQ(session.scalar("SELECT name FROM t WHERE name = ?", {awkward}).to_text(), awkward);
    // A typed % or _ matches itself in a prefix test, not anything.
    auto like = session.open_recordset("SELECT name FROM t WHERE name LIKE ? ESCAPE '\\'",
                                       {vexlab::db::like_prefix("a%b_")});
    ASSERT_EQ(like.record_count(), 1u);
    EXPECT_EQ(like.text(0), "a%b_c");
    // Prefix "A" counts "a%b_c" and "axbyc" but not the value starting "it's", so 2. This also
    // shows that LIKE here ignores case.
    EXPECT_EQ(session
                  .scalar("SELECT count(*) FROM t WHERE name LIKE ? ESCAPE '\\'",
                          {vexlab::db::like_prefix("A")})
                  .to_int(),
              2);
}

TEST_F(DbSessionTest, QuotedIdentifiersReachAwkwardNames) {
    // A number, two keywords, a space and an embedded double quote: each can be added as a column
    // only through quote_identifier.
    const std::vector<std::string> awkward = {"1912", "default", "a b", "we\"ird", "select"};
    for (const auto& name : awkward)
        session.execute("ALTER TABLE t ADD COLUMN " + vexlab::db::quote_identifier(name) + " TEXT");
    session.execute("INSERT INTO t (" + vexlab::db::quote_identifier("we\"ird") + ", " +
                        vexlab::db::quote_identifier("2950") + ") VALUES (?, ?)",
                    {"odd", "switch"});
    auto names = session.column_names("t");
    // column_names lists columns in table order, so the last five are the ones just added, in the
    // order they were added.
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()), awkward);
    auto set = session.open_recordset("SELECT * FROM t");
    EXPECT_EQ(set.text("we\"ird"), "odd");
    EXPECT_EQ(set.text("2950"), "switch");
}

// The session keeps prepared statements between calls; what they report
// must follow the tables as they change, a rolled-back change included.
TEST_F(DbSessionTest, ColumnsFollowTheTableAsItChanges) {
    const std::vector<std::string> first = {"index", "name", "ok", "amount", "2950"};
    // The table name is matched without regard to case, since "T" finds t.
    EXPECT_EQ(session.column_names("T"), first);
    EXPECT_EQ(session.open_recordset("SELECT * FROM t").field_count(), 5);

    session.execute("ALTER TABLE t ADD COLUMN extra YESNO");
    session.execute("INSERT INTO t (\"index\", extra) VALUES (1, 1)");
    auto names = session.column_names("t");
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names.back(), "extra");
    auto set = session.open_recordset("SELECT * FROM t");
    ASSERT_EQ(set.field_count(), 6);
    EXPECT_EQ(set.field_name(5), "extra");
    EXPECT_EQ(set.field("extra").type(), ValueType::YesNo);

    {
        // Left without commit, the transaction is undone when it goes out of scope, taking the
        // added column gone with it.
        DatabaseSession::Transaction undone(session);
        session.execute("ALTER TABLE t ADD COLUMN gone TEXT");
        EXPECT_EQ(session.column_names("t").back(), "gone");
    }
    EXPECT_EQ(session.column_names("t").back(), "extra");
    session.execute("ALTER TABLE t ADD COLUMN later INTEGER");
    EXPECT_EQ(session.column_names("t").back(), "later");
    // The one row has no value for later, so the field is null, whatever type the column declares.
    EXPECT_EQ(session.open_recordset("SELECT * FROM t").field("later").type(), ValueType::Null);

    session.execute("DROP TABLE t");
    // A dropped table and one that never existed both give an empty list rather than an error.
    EXPECT_TRUE(session.column_names("t").empty());
    EXPECT_TRUE(session.column_names("never").empty());
    session.execute("CREATE TABLE t (flag INTEGER, label TEXT)");
    session.execute("INSERT INTO t VALUES (1, 'a')");
    EXPECT_EQ(session.column_names("t"), (std::vector<std::string>{"flag", "label"}));
    // A recordset reopened with the same SQL must report the new two-column table, not the old
    // one.
    set = session.open_recordset("SELECT * FROM t");
    EXPECT_EQ(set.field_count(), 2);
    EXPECT_EQ(set.field("flag").type(), ValueType::Number);
}

TEST_F(DbSessionTest, ErrorsCarryStatementAndEngineMessage) {
    try {
        session.execute("INSERT INTO nowhere VALUES (1)");
        // Reaching this line means execute did not throw.
        FAIL() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.statement(), "INSERT INTO nowhere VALUES (1)");
        EXPECT_NE(error.engine_message().find("no such table"), std::string::npos);
    }
    // Two values for one placeholder is refused with a DbError.
    EXPECT_THROW(session.execute("SELECT ?", {1, 2}), DbError);
}

// What a window or the console shows of an engine failure is the program's
// own words naming the file; the engine's message stays for the log.
TEST_F(DbSessionTest, EngineFailuresAreToldInTheProgramsWords) {
    const std::string file = dir.file("t.db");
    // The UNIQUE column gets an index, which the damage step further down corrupts.
    session.execute("CREATE TABLE k (a TEXT UNIQUE)");
    session.execute("INSERT INTO k VALUES ('x')");
    // Each case holds the SQL, the exact sentence shown to the user, and a piece of the engine's
    // message that must still be kept.
    const struct {
        const char* sql;
        std::string said;
        const char* engine;
    } cases[] = {
        {"INSERT INTO nowhere VALUES (1)",
         "the database " + file + " does not hold the tables the program expects", "no such table"},
        {"SELECT absent FROM t",
         "the database " + file + " does not hold the tables the program expects",
         "no such column"},
        {"INSERT INTO k VALUES ('x')",
         "the database " + file + " refused a change the program made", "UNIQUE constraint failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            session.execute(c.sql);
            ADD_FAILURE() << "no error";
        } catch (const DbError& error) {
            EXPECT_EQ(error.user_message(), c.said);
            // failure_text_for_user must agree with the error's own user_message.
            EXPECT_EQ(vexlab::db::failure_text_for_user(error), c.said);
            EXPECT_NE(error.engine_message().find(c.engine), std::string::npos);
        }
    }
    // The index's page overwritten: a read through it meets a damaged file.
    const auto page = session
                          .scalar(
                              "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND "
                              "tbl_name = 'k'")
                          .to_int();
    const auto page_size = session.scalar("PRAGMA page_size").to_int();
    // Closed before the bytes are changed, so the session holds nothing of the file while it is
    // edited.
    session.close();
    {
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp((page - 1) * page_size);
        // Only the first byte of the index's root page is overwritten, with zero.
        bytes.put('\0');
    }
    session.open(file);
    try {
        // The equality on a makes the read go through the damaged index.
        session.scalar("SELECT a FROM k WHERE a = 'x'");
        ADD_FAILURE() << "no error";
    } catch (const DbError& error) {
        EXPECT_EQ(error.user_message(), "the database " + file + " is damaged");
    }
}

TEST_F(DbSessionTest, TransactionRollsBackUnlessCommitted) {
    {
        // Never committed, so the insert is undone at the end of the block.
        DatabaseSession::Transaction transaction(session);
        session.execute("INSERT INTO t (\"index\") VALUES (1)");
    }
    EXPECT_EQ(session.scalar("SELECT count(*) FROM t").to_int(), 0);
    {
        DatabaseSession::Transaction outer(session);
        session.execute("INSERT INTO t (\"index\") VALUES (1)");
        {
            // The inner transaction is left uncommitted while the outer one commits. A count of 1
            // afterwards shows the inner insert undone and the outer one kept.
            DatabaseSession::Transaction inner(session);
            session.execute("INSERT INTO t (\"index\") VALUES (2)");
        }
        outer.commit();
    }
    EXPECT_EQ(session.scalar("SELECT count(*) FROM t").to_int(), 1);
}

// Work kept over the database's contents is kept under its version: every
// statement that may write moves it, whatever it writes, as do a rollback,
// ATTACH and DETACH (which write nothing by the engine's account), a script
// and a file opened or closed; reading and a transaction begun and committed leave it.
// A version moves to one never seen before, from any session.
TEST_F(DbSessionTest, TheContentsVersionMovesWithEveryChangeAndOnlyThen) {
    // A second session on its own file, to show versions are never shared between sessions.
    DatabaseSession other;
    other.create(dir.file("other.db"));
    // Holds every version observed so far; each step that changes contents must produce a version
    // not already in it.
    std::vector<std::uint64_t> seen = {session.contents_version(), other.contents_version()};
    const struct {
        const char* what;
        std::function<void()> step;
        bool changes;
    } steps[] = {
        {"a query", [&] { session.open_recordset("SELECT * FROM t"); }, false},
        {"a scalar", [&] { session.scalar("SELECT count(*) FROM t"); }, false},
        {"rows read one by one",
         [&] { session.for_each_row("SELECT * FROM t", [](const auto&) {}); }, false},
        {"a transaction of reads committed",
         [&] {
             DatabaseSession::Transaction transaction(session);
             session.scalar("SELECT count(*) FROM t");
             transaction.commit();
         },
         false},
        {"an insert", [&] { session.execute("INSERT INTO t (\"index\") VALUES (1)"); }, true},
        {"an update", [&] { session.execute("UPDATE t SET name = 'a'"); }, true},
        {"a delete", [&] { session.execute("DELETE FROM t"); }, true},
        {"a new table", [&] { session.execute("CREATE TABLE u (a TEXT)"); }, true},
        {"a new column", [&] { session.execute("ALTER TABLE u ADD COLUMN b TEXT"); }, true},
        {"a table dropped", [&] { session.execute("DROP TABLE u"); }, true},
        {"a script", [&] { session.execute_script("PRAGMA user_version = 3"); }, true},
        // Neither writes by the engine's account, but the names the session
        // reads may reach other tables after them.
        {"a file attached",
         [&] { session.execute("ATTACH DATABASE '" + dir.file("other.db") + "' AS side"); }, true},
        {"a file detached", [&] { session.execute("DETACH DATABASE side"); }, true},
        {"another session's insert",
         [&] {
             other.execute("CREATE TABLE v (a TEXT)");
             other.execute("INSERT INTO v VALUES ('x')");
         },
         false},
        {"a file closed and opened again",
         [&] {
             session.close();
             session.open(dir.file("t.db"));
         },
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t before = session.contents_version();
        step.step();
        const std::uint64_t after = session.contents_version();
        if (!step.changes) {
            EXPECT_EQ(after, before);
            continue;
        }
        // A changing step must move to a version never seen before, not merely a different one.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), after), seen.end());
        seen.push_back(after);
    }
    // The other session's version, after its own writes, must not clash with any version of this
    // session.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), other.contents_version()), seen.end());
}

// A rollback puts back contents read inside the transaction under another
// version: what was worked out from them is not taken for current.
TEST_F(DbSessionTest, ARollbackLeavesNoVersionOfWhatItUndid) {
    // Runs once with ROLLBACK typed as SQL and once with a Transaction left uncommitted; both must
    // behave alike.
    for (const bool by_statement : {false, true}) {
        SCOPED_TRACE(by_statement ? "ROLLBACK typed" : "a transaction left uncommitted");
        std::uint64_t inside = 0;
        if (by_statement) {
            session.execute("BEGIN");
            session.execute("INSERT INTO t (\"index\") VALUES (1)");
            // The version while the uncommitted insert is visible; after the rollback it must not
            // come back.
            inside = session.contents_version();
            session.execute("ROLLBACK");
        } else {
            DatabaseSession::Transaction transaction(session);
            session.execute("INSERT INTO t (\"index\") VALUES (1)");
            inside = session.contents_version();
        }
        // The insert is gone in both ways of rolling back.
        EXPECT_EQ(session.scalar("SELECT count(*) FROM t").to_int(), 0);
        EXPECT_NE(session.contents_version(), inside);
    }
}

TEST(DbOpen, MissingCorruptAndReadOnlyFilesAreRefusedWithTheirName) {
    vexlab::test::TempDir dir;
    DatabaseSession session;
    const std::string missing = dir.file("missing.mdb");
    try {
        // Opening a path that does not exist must throw, and the message must name the path.
        session.open(missing);
        FAIL();
    } catch (const DbError& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(missing));  // opening never creates

    const std::string corrupt = dir.file("corrupt.mdb");
    {
        // The text is written in place of a database file, so the engine cannot read it as one.
        std::FILE* f = std::fopen(corrupt.c_str(), "wb");
        std::fputs(
            "this is not a database file, just some text long enough to matter........"
            "................................................................",
            f);
        std::fclose(f);
    }
    try {
        session.open(corrupt);
        FAIL();
    } catch (const DbError& error) {
        EXPECT_NE(std::string(error.what()).find("not a database"), std::string::npos);
    }
    // A failed open leaves the session closed, not half open.
    EXPECT_FALSE(session.is_open());
}

// A database path whose link ends at a device (as a link to the machine's
// null or zero device would) is refused before the engine opens it: the
// engine would take the device for the file and make its journal beside
// it.  The devices are made in the test's own folder.
TEST(DbOpen, APathLinkedToADeviceIsRefusedAndGetsNoJournal) {
    // Making a device node needs root, so the test is skipped for other users.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a device in the test's folder";
    for (const bool zeros : {false, true}) {
        SCOPED_TRACE(zeros ? "a zero device" : "a null device");
        vexlab::test::TempDir dir;
        ASSERT_TRUE(vexlab::test::make_device(dir.path() / "device", zeros));
        const std::string path = dir.file("commandsbackup.mdb");
        // The link target is relative, so it resolves to the device made in the same folder.
        std::filesystem::create_symlink("device", path);
        DatabaseSession session;
        try {
            session.open(path);
            ADD_FAILURE() << "opened";
        } catch (const DbError& error) {
            EXPECT_NE(std::string(error.what()).find("a device stands in the place of the file"),
                      std::string::npos)
                << error.what();
        }
        // The refusal must leave the session closed.
        EXPECT_FALSE(session.is_open());
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        // Only the link and the device may remain; any journal or log file beside the link would
        // add a third name.
        EXPECT_EQ(names, (std::vector<std::string>{"commandsbackup.mdb", "device"}));
    }
}

// The test programs skip the disk's flushes (support/unflushed_databases.cpp);
// what the program asks of the engine is unchanged: every commit goes to a
// write-ahead log that keeps the file whole across a crash.
TEST(DbOpen, AnOpenedDatabaseKeepsItsDurability) {
    vexlab::test::TempDir dir;
    // The file is made by the test helper, so open must apply the journal settings itself, not
    // inherit them from create.
    vexlab::test::fresh_database(dir.file("d.mdb"));
    DatabaseSession session;
    session.open(dir.file("d.mdb"));
    // Write-ahead logging is what keeps each commit whole across a crash.
    EXPECT_EQ(session.scalar("PRAGMA journal_mode").to_text(), "wal");
    EXPECT_EQ(session.scalar("PRAGMA synchronous").to_int(), 1);  // NORMAL
}

}  // namespace
