#pragma once
// The program's one database session: a small workspace/connection layer over
// SQLite shaped after the object model the rest of the program was designed
// around (execute a statement, open a result set, walk it with end-of-set
// tests and move operations, read fields by position or by name).
//
// Values always travel as bound parameters; the only text spliced into SQL is
// identifiers, and those go through quote_identifier().

#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vexlab::db {

// What a failed statement means to the user, by the engine's result code.
enum class DbFault {
    Own,            // no engine failure: the message is the program's own
    Damaged,        // the file's pages or indexes do not hold together
    NotADatabase,   // the file is no database
    DiskFull,       // no room left on the disk
    ReadOnly,       // the file or its folder may not be written
    Busy,           // another program holds the file
    Unreadable,     // the system could not read or write the file
    OutOfMemory,    // the engine ran out of memory
    NotAsExpected,  // a table or column the statement names is not there
    Refused,        // the tables' rules refused the change
};

// A failed statement: carries the statement text, the engine's message for
// the log, and what the failure means to the user with the database's file.
class DbError : public std::runtime_error {
public:
    DbError(std::string statement, std::string message, DbFault fault = DbFault::Own,
            std::string file = {});
    const std::string& statement() const { return statement_; }
    const std::string& engine_message() const { return message_; }
    DbFault fault() const { return fault_; }
    const std::string& file() const { return file_; }
    // The program's own words for the failure ("the database <file> is
    // damaged"), never the engine's: those go to the log.  An Own failure's
    // message is its own words.
    std::string user_message() const;

private:
    std::string statement_;
    std::string message_;
    DbFault fault_;
    std::string file_;
};

// The database file is held by another connection that keeps it to itself:
// in practice another copy of the program running from the same folder.
class DatabaseInUse : public DbError {
public:
    explicit DatabaseInUse(const std::string& path);
};

// The rows of one SELECT, read completely when the set is opened, so the
// move operations are cheap and the set stays valid while statements run.
class Recordset {
public:
    Recordset() = default;

    bool eof() const { return rows_.empty() || pos_ >= static_cast<long>(rows_.size()); }
    bool bof() const { return rows_.empty() || pos_ < 0; }
    void move_next();
    void move_previous();
    void move_first() { pos_ = 0; }
    void move_last() { pos_ = static_cast<long>(rows_.size()) - 1; }
    std::size_t record_count() const { return rows_.size(); }

    int field_count() const { return columns_ ? static_cast<int>(columns_->names.size()) : 0; }
    const std::string& field_name(int position) const;
    // Position of a column, found without regard to letter case.
    std::optional<int> field_index(std::string_view name) const;

    // Field of the current row; throws DbError at BOF/EOF or for an unknown
    // position or name.
    const Value& field(int position) const;
    const Value& field(std::string_view name) const;
    const Value& field(const char* name) const { return field(std::string_view(name)); }
    std::string text(int position) const { return field(position).to_text(); }
    std::string text(std::string_view name) const { return field(name).to_text(); }

    // What every result of one prepared statement shares: its text (for
    // error messages), its column names and which columns are yes/no.
    struct Columns {
        std::string sql;
        std::vector<std::string> names;
        std::vector<bool> yes_no;
    };

private:
    friend class DatabaseSession;
    const std::string& sql() const;
    std::shared_ptr<const Columns> columns_;
    std::vector<std::vector<Value>> rows_;
    long pos_ = 0;
};

// The current row of a statement the engine steps through: valid only while
// the visit that receives it runs.
class RowReader {
public:
    int field_count() const { return static_cast<int>(columns_.names.size()); }
    // The field as a result set holds it; throws DbError for an unknown
    // position.
    Value field(int position) const;
    // The field as text, as the result set's text() gives it.
    std::string text(int position) const;
    // Whether the field is Null.
    bool is_null(int position) const;
    // The same written over `out`, whose storage serves again: for reads
    // that fill many rows.  False when the field is Null.
    bool text_into(int position, std::string& out) const;
    // The text of a field that holds text, where the engine keeps it (valid
    // until the visit returns); nothing for a field of any other kind.
    std::optional<std::string_view> text_view(int position) const;

    // A field as the engine keeps it, read once, without a Value made of
    // it: Null, a whole number (not of a Yes/No column), text (valid until
    // the visit returns), or anything else, which field() reads.
    struct Cell {
        enum class Kind { Null, Whole, Text, Other };
        Kind kind = Kind::Null;
        std::int64_t whole = 0;
        std::string_view text;
    };
    Cell cell(int position) const;

private:
    friend class DatabaseSession;
    RowReader(sqlite3_stmt* stmt, const Recordset::Columns& columns)
        : stmt_(stmt), columns_(columns) {}
    sqlite3_stmt* stmt_;
    const Recordset::Columns& columns_;
};

class DatabaseSession {
public:
    DatabaseSession();
    ~DatabaseSession();
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    // Opens an existing database file for reading and writing.  Throws
    // DbError naming the file when it is missing, unreadable or not a database.
    void open(const std::string& path);
    // Creates a new, empty database file (the file must not exist).
    void create(const std::string& path);
    void close();
    bool is_open() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    void execute(std::string_view sql, std::initializer_list<Value> params = {});
    void execute(std::string_view sql, const std::vector<Value>& params);
    // A statement whose parameters are the values of several rows one after
    // the other, in order: one that inserts those rows at once.  Each value
    // is read where the caller holds it, so a row may be made of values
    // held in several places.
    void execute_rows(std::string_view sql, const std::vector<const Value*>& values);
    // A statement whose parameters are all text or Null (nothing), the text
    // read where the caller holds it: for wide rows of text.
    using TextParam = std::optional<std::string_view>;
    void execute_texts(std::string_view sql, const std::vector<TextParam>& params);
    // Several statements without parameters (schema scripts).
    void execute_script(std::string_view sql);

    Recordset open_recordset(std::string_view sql, std::initializer_list<Value> params = {});
    Recordset open_recordset(std::string_view sql, const std::vector<Value>& params);
    // Runs a SELECT and hands each row to `visit` as the engine reaches it,
    // keeping none: for large reads that turn every row into a structure of
    // their own.  The visit must not run the same statement again.
    void for_each_row(std::string_view sql, const std::function<void(const RowReader&)>& visit);
    // The same with bound parameters.  Returns the statement's column names,
    // which it gives whether or not a row comes.
    std::vector<std::string> for_each_row(std::string_view sql, const std::vector<Value>& params,
                                          const std::function<void(const RowReader&)>& visit);

    // First column of the first row, or Null when the query returns no row.
    Value scalar(std::string_view sql, std::initializer_list<Value> params = {});

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // Rows changed by every INSERT, UPDATE and DELETE since the file was opened.
    long long total_changes() const;

    // What the file holds, as a number that changes whenever it may change:
    // at every statement that may write (whatever it writes, a change of the
    // schema included), every script, every rollback, every ATTACH and
    // DETACH (which write nothing, but change which tables a name reaches),
    // and when the session opens, creates or closes a file.  A transaction begun or committed
    // leaves it.  No number is given twice while the program runs, whichever
    // session takes it, so that work kept under a number was done on these
    // very contents.
    std::uint64_t contents_version() const { return contents_version_; }

    // All-or-nothing work.  Nested transactions become savepoints.
    class Transaction {
    public:
        explicit Transaction(DatabaseSession& session);
        ~Transaction();
        void commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        DatabaseSession& session_;
        std::string name_;
        bool done_ = false;
    };

    std::vector<std::string> column_names(std::string_view table);
    bool table_exists(std::string_view table);

    // The engine's integrity check of the file: its pages, and every
    // index entry against its table's row.  Nothing when it passes, else the
    // first fault it found.  Throws DbError when the file is too damaged to
    // be checked at all.
    std::optional<std::string> damage();

private:
    bool open_once(const std::string& path);

    // A prepared statement kept for the next call with the same text, and
    // the description of its columns as of its last preparation by the engine.
    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        int prepared_as = -1;  // the engine's re-prepare count when `columns` was read
        std::shared_ptr<const Recordset::Columns> columns;
    };

    CachedStatement& prepare(std::string_view sql);
    const std::shared_ptr<const Recordset::Columns>& columns_of(CachedStatement& cached,
                                                                std::string_view sql);
    void bind(sqlite3_stmt* stmt, std::string_view sql, const Value* params, std::size_t count);
    // Binds the value to the parameter at `index` (from 1).
    void bind_one(sqlite3_stmt* stmt, std::string_view sql, int index, const Value& value);
    // Throws unless the statement takes `count` parameters.
    void expect_parameters(sqlite3_stmt* stmt, std::string_view sql, std::size_t count);
    // Runs a bound statement to its end, its rows unread.
    void step_through(sqlite3_stmt* stmt, std::string_view sql);
    void run(std::string_view sql, const Value* params, std::size_t count);
    Recordset query(std::string_view sql, const Value* params, std::size_t count);
    // Steps through a SELECT, binding the parameters when `bound`.
    std::shared_ptr<const Recordset::Columns> visit_rows(
        std::string_view sql, bool bound, const Value* params, std::size_t count,
        const std::function<void(const RowReader&)>& visit);
    [[noreturn]] void fail(std::string_view sql);
    void clear_cache();
    void check_open(std::string_view sql) const;
    // Runs a script without taking it for a change of the contents.
    void run_script(std::string_view sql);
    // A statement about to run may change the contents.
    void contents_may_change(sqlite3_stmt* stmt, std::string_view sql);
    void contents_changed();

    sqlite3* db_ = nullptr;
    std::string path_;
    // Looked up by the statement's text as the caller has it, without a copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, CachedStatement, TextHash, std::equal_to<>> cache_;
    int savepoint_depth_ = 0;
    std::uint64_t contents_version_ = 0;
};

// What a failure says to the user: a database failure in the program's own
// words (DbError::user_message), the engine's message and the statement
// behind it going to the log (stderr) instead; any other failure's own text.
std::string failure_text_for_user(const std::exception& error);

// Quotes an identifier (table or column name) for SQL text: "2950", "index".
std::string quote_identifier(std::string_view name);
// A condition "<column> begins with the bound text", without regard to letter
// case and taking every character of the text literally.  The text is bound
// twice.  Unlike LIKE with a bound pattern, it does not make the engine plan
// the statement again for every new text.
std::string begins_with(std::string_view column);
// The pattern for "begins with <word>" under LIKE ... ESCAPE '\': a typed "%"
// or "_" matches itself.
std::string like_prefix(std::string_view word);

}  // namespace vexlab::db

namespace vexlab::platform {

// Whether another session keeps the database file to itself (as the
// session of a running program does, in this program or another), found
// by a look that takes no lock and makes and changes no file.  False when
// no file is there, or when it cannot be read for any other reason: the
// opening says what that is.
bool database_held_by_another(const std::string& path);

}  // namespace vexlab::platform
