#include "platform/db_session.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "platform/line_file.h"
#include "platform/text.h"

namespace vexlab::db {

using text::icontains;
using text::iequals;

namespace {

constexpr std::size_t kCacheLimit = 512;

}  // namespace

DbError::DbError(std::string statement, std::string message, DbFault fault, std::string file)
    : std::runtime_error(message + (statement.empty() ? "" : " [" + statement + "]")),
      statement_(std::move(statement)),
      message_(std::move(message)),
      fault_(fault),
      file_(std::move(file)) {}

std::string DbError::user_message() const {
    const std::string database = file_.empty() ? "the database" : "the database " + file_;
    switch (fault_) {
        case DbFault::Own:
            return message_;
        case DbFault::Damaged:
            return database + " is damaged";
        case DbFault::NotADatabase:
            return (file_.empty() ? "the file" : "the file " + file_) + " is not a database";
        case DbFault::DiskFull:
            return "the disk that holds " + database + " is full";
        case DbFault::ReadOnly:
            return database + " cannot be written";
        case DbFault::Busy:
            return database + " is in use by another program";
        case DbFault::Unreadable:
            return database + " could not be read or written";
        case DbFault::OutOfMemory:
            return "the program ran out of memory";
        case DbFault::NotAsExpected:
            return database + " does not hold the tables the program expects";
        case DbFault::Refused:
            break;
    }
    return database + " refused a change the program made";
}

namespace {

// What an engine result code means to the user.
DbFault fault_of(int code) {
    switch (code & 0xFF) {
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return DbFault::Damaged;
        case SQLITE_NOTADB:
            return DbFault::NotADatabase;
        case SQLITE_FULL:
            return DbFault::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return DbFault::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbFault::Busy;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_NOLFS:
            return DbFault::Unreadable;
        case SQLITE_NOMEM:
            return DbFault::OutOfMemory;
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
            return DbFault::Refused;
        default:
            return DbFault::NotAsExpected;
    }
}

}  // namespace

DatabaseInUse::DatabaseInUse(const std::string& path)
    : DbError({},
              "cannot open database file " + path +
                  ": another program holds it (the database is locked)",
              DbFault::Busy, path) {}

namespace {

// The last failure of `db` came from a lock another connection holds.
bool locked_by_another(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

}  // namespace

// ---------------------------------------------------------------- Recordset

void Recordset::move_next() {
    if (pos_ < static_cast<long>(rows_.size())) ++pos_;
}

void Recordset::move_previous() {
    if (pos_ >= 0) --pos_;
}

const std::string& Recordset::sql() const {
    static const std::string none;
    return columns_ ? columns_->sql : none;
}

const std::string& Recordset::field_name(int position) const {
    if (position < 0 || position >= field_count())
        throw DbError(sql(), "no field at position " + std::to_string(position));
    return columns_->names[static_cast<std::size_t>(position)];
}

std::optional<int> Recordset::field_index(std::string_view name) const {
    for (int i = 0; i < field_count(); ++i)
        if (iequals(columns_->names[static_cast<std::size_t>(i)], name)) return i;
    return std::nullopt;
}

const Value& Recordset::field(int position) const {
    if (eof() || bof()) throw DbError(sql(), "no current record");
    if (position < 0 || position >= field_count())
        throw DbError(sql(), "no field at position " + std::to_string(position));
    return rows_[static_cast<std::size_t>(pos_)][static_cast<std::size_t>(position)];
}

const Value& Recordset::field(std::string_view name) const {
    auto index = field_index(name);
    if (!index) throw DbError(sql(), "no field named " + std::string(name));
    return field(*index);
}

// ---------------------------------------------------------------- Session

DatabaseSession::DatabaseSession() {
    // The engine's count of its own memory takes a lock on every allocation;
    // nothing reads it.  Only possible before the engine's first use.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    contents_changed();
}

DatabaseSession::~DatabaseSession() {
    close();
}

namespace {

// The files this process's sessions hold open, by device and inode, with
// the session that holds each: a lock the process holds itself is not
// shown to it by the system.
using FileIdentity = std::pair<unsigned long, unsigned long>;
std::mutex held_files_mutex;
std::map<const DatabaseSession*, FileIdentity>& held_files() {
    static std::map<const DatabaseSession*, FileIdentity> files;
    return files;
}

std::optional<FileIdentity> file_identity(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileIdentity{static_cast<unsigned long>(status.st_dev),
                        static_cast<unsigned long>(status.st_ino)};
}

// Where the engine locks a database file (its file format's lock bytes,
// at one gigabyte): the pending byte, the reserved byte, then the range a
// reader locks for reading and a writer for writing.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// How long an opening tries again while another opening, which keeps the
// file for a moment only, is in its way.
constexpr std::chrono::milliseconds kOpeningWait{2000};

}  // namespace

}  // namespace vexlab::db

namespace vexlab::platform {

// Defined with the session, which knows the locks it takes: a session keeps
// the write lock of the reading range from its opening to its end, and an
// opening or a look of another program takes at most a read lock there,
// and only for a moment.  The look itself takes no lock and makes no file.
bool database_held_by_another(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || not_a_file(status.st_mode)) return false;
    if (const auto identity = db::file_identity(path)) {
        std::lock_guard<std::mutex> lock(db::held_files_mutex);
        for (const auto& [session, file] : db::held_files())
            if (file == *identity) return true;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = db::kSharedFirst;
    lock.l_len = db::kSharedSize;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_WRLCK;
    ::close(fd);
    return held;
}

}  // namespace vexlab::platform

namespace vexlab::db {

// One opening of the file: false when another program's lock was in the
// way (nothing is left open then); throws DbError for any other failure.
bool DatabaseSession::open_once(const std::string& path) {
    sqlite3* handle = nullptr;
    // One thread uses the session: the engine's own locks around every
    // call would only cost time.
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close(handle);
        throw DbError({}, "cannot open database file " + path + ": " + message, fault_of(rc), path);
    }
    db_ = handle;
    path_ = path;
    contents_changed();
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        throw DbError({}, "cannot open database file " + path +
                              ": the file is read-only (the program folder must be writable)");
    }
    try {
        // The program is the file's only user for as long as it runs:
        // the lock mode is set before the file is first read, and the
        // file is taken for writing at once, so that no other program
        // reads past it (a file already in write-ahead mode is then held
        // whole, not shared through an index file) and no two programs
        // both hold it for reading and then wait for each other to write.
        execute_script("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
        // Touch the schema so that a file that is not a database is
        // refused here and not at the first command.
        scalar("SELECT count(*) FROM " + quote_identifier("sqlite_master"));
        // Holding the lock spares every statement its lock calls.  Every
        // command commits; a write-ahead log keeps that from syncing the
        // whole file each time, and NORMAL keeps the file whole across
        // crashes.  The scratch tables a statement sorts in live in
        // memory, not in files.  The page cache (up to 32 MB, taken only as
        // pages are read) holds a large network's tables whole, so that
        // reading them again after a change does not go back to the file.
        execute_script(
            "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
            "PRAGMA temp_store = MEMORY; PRAGMA cache_size = -32768");
    } catch (const DbError& error) {
        const bool in_use = locked_by_another(db_);
        close();
        if (in_use) return false;
        throw DbError({}, "cannot open database file " + path + ": " + error.engine_message(),
                      error.fault(), path);
    }
    return true;
}

// The session keeps the file to itself until it is closed: DatabaseInUse
// when another session keeps it, one that opens it at the same moment and
// holds it first included.
void DatabaseSession::open(const std::string& path) {
    close();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        throw DbError({}, "cannot open database file " + path + ": the file does not exist");
    // The engine would take a device or a pipe at the end of the path's
    // links for the file and make its journal beside that.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        if (auto why = platform::not_a_file(status.st_mode))
            throw DbError({}, "cannot open database file " + path + ": " + *why);

    // Two programs that open the file at one moment meet each other's
    // locks; the one that holds the file first keeps it, and the other finds
    // it held.  One whose way another opening only crossed for a moment
    // tries again, after a wait of its own length so that the two do not
    // meet again.
    const auto give_up = std::chrono::steady_clock::now() + kOpeningWait;
    std::minstd_rand pause(
        static_cast<unsigned>(::getpid()) ^
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    while (!open_once(path)) {
        if (platform::database_held_by_another(path)) throw DatabaseInUse(path);
        if (std::chrono::steady_clock::now() > give_up)
            throw DbError({}, "cannot open database file " + path + ": another program keeps it",
                          DbFault::Busy, path);
        std::this_thread::sleep_for(std::chrono::microseconds(500 + pause() % 4000));
    }
    if (const auto identity = file_identity(path)) {
        std::lock_guard<std::mutex> lock(held_files_mutex);
        held_files()[this] = *identity;
    }
}

void DatabaseSession::create(const std::string& path) {
    close();
    sqlite3* handle = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close(handle);
        throw DbError({}, "cannot create database file " + path + ": " + message, fault_of(rc),
                      path);
    }
    db_ = handle;
    path_ = path;
    contents_changed();
}

void DatabaseSession::close() {
    {
        std::lock_guard<std::mutex> lock(held_files_mutex);
        held_files().erase(this);
    }
    clear_cache();
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    savepoint_depth_ = 0;
    contents_changed();
}

void DatabaseSession::contents_changed() {
    static std::atomic<std::uint64_t> last{0};
    contents_version_ = ++last;
}

// Whether a statement writes is the engine's to say; a rollback writes
// nothing by the engine's account (nor does any transaction statement), but
// puts back what was there before, and ATTACH and DETACH write nothing by it
// either, but change which tables the session's names reach.
void DatabaseSession::contents_may_change(sqlite3_stmt* stmt, std::string_view sql) {
    const auto start = sql.find_first_not_of(" \t\r\n");
    const auto begins = [&](std::string_view word) {
        return start != std::string_view::npos && icontains(sql.substr(start, word.size()), word);
    };
    if (!sqlite3_stmt_readonly(stmt) || begins("rollback") || begins("attach") || begins("detach"))
        contents_changed();
}

void DatabaseSession::clear_cache() {
    for (auto& entry : cache_) sqlite3_finalize(entry.second.stmt);
    cache_.clear();
}

void DatabaseSession::check_open(std::string_view sql) const {
    if (!db_) throw DbError(std::string(sql), "the database session is not open");
}

void DatabaseSession::fail(std::string_view sql) {
    if (!db_) throw DbError(std::string(sql), "no database");
    // A failure may have made the engine roll the whole transaction back.
    contents_changed();
    throw DbError(std::string(sql), sqlite3_errmsg(db_), fault_of(sqlite3_extended_errcode(db_)),
                  path_);
}

DatabaseSession::CachedStatement& DatabaseSession::prepare(std::string_view sql) {
    check_open(sql);
    if (auto it = cache_.find(sql); it != cache_.end()) return it->second;
    std::string key(sql);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &stmt, &tail) !=
        SQLITE_OK)
        fail(sql);
    if (!stmt) throw DbError(key, "empty statement");
    if (tail && *tail) {
        std::string_view rest(tail);
        if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
            sqlite3_finalize(stmt);
            throw DbError(key, "more than one statement in one call");
        }
    }
    if (cache_.size() >= kCacheLimit) clear_cache();
    CachedStatement& cached = cache_[std::move(key)];
    cached.stmt = stmt;
    return cached;
}

void DatabaseSession::expect_parameters(sqlite3_stmt* stmt, std::string_view sql,
                                        std::size_t count) {
    if (static_cast<int>(count) != sqlite3_bind_parameter_count(stmt))
        throw DbError(std::string(sql), "expected " +
                                            std::to_string(sqlite3_bind_parameter_count(stmt)) +
                                            " parameters, got " + std::to_string(count));
}

void DatabaseSession::bind(sqlite3_stmt* stmt, std::string_view sql, const Value* params,
                           std::size_t count) {
    expect_parameters(stmt, sql, count);
    for (std::size_t i = 0; i < count; ++i) bind_one(stmt, sql, static_cast<int>(i) + 1, params[i]);
}

void DatabaseSession::bind_one(sqlite3_stmt* stmt, std::string_view sql, int index,
                               const Value& v) {
    int rc = SQLITE_OK;
    switch (v.type()) {
        case ValueType::Null:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case ValueType::Text: {
            const std::string_view text = v.text_view();
            // The caller's values outlive the statement's run, and the
            // bindings are cleared when it ends: the engine reads the
            // text where it stands.
            rc = sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                                   SQLITE_STATIC);
            break;
        }
        case ValueType::YesNo:
            rc = sqlite3_bind_int(stmt, index, v.to_bool() ? 1 : 0);
            break;
        case ValueType::Number:
            rc = v.is_real() ? sqlite3_bind_double(stmt, index, v.to_double())
                             : sqlite3_bind_int64(stmt, index, v.to_int());
            break;
    }
    if (rc != SQLITE_OK) fail(sql);
}

namespace {

struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// A column's cell of the current row, read through the engine's value of
// it: one call finds the cell, the value calls that follow read it as the
// column calls would.  The session's connection serves one thread, so the
// value needs no lock of its own.
Value read_column(sqlite3_stmt* stmt, int column, bool yes_no) {
    sqlite3_value* cell = sqlite3_column_value(stmt, column);
    switch (sqlite3_value_type(cell)) {
        case SQLITE_NULL:
            return Value();
        case SQLITE_INTEGER: {
            auto number = static_cast<std::int64_t>(sqlite3_value_int64(cell));
            if (yes_no) return Value(number != 0);
            return Value(number);
        }
        case SQLITE_FLOAT: {
            double number = sqlite3_value_double(cell);
            if (yes_no) return Value(number != 0.0);
            return Value(number);
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
            int size = sqlite3_value_bytes(cell);
            return Value(std::string(text ? text : "", static_cast<std::size_t>(size)));
        }
    }
}

}  // namespace

const std::shared_ptr<const Recordset::Columns>& DatabaseSession::columns_of(
    CachedStatement& cached, std::string_view sql) {
    // The engine prepares a statement again when the schema changed under it,
    // and its columns may have changed with it.
    const int prepared_as = sqlite3_stmt_status(cached.stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (cached.columns && cached.prepared_as == prepared_as) return cached.columns;
    auto columns = std::make_shared<Recordset::Columns>();
    columns->sql = std::string(sql);
    const int count = sqlite3_column_count(cached.stmt);
    columns->names.reserve(static_cast<std::size_t>(count));
    columns->yes_no.reserve(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c) {
        const char* name = sqlite3_column_name(cached.stmt, c);
        columns->names.emplace_back(name ? name : "");
        const char* decl = sqlite3_column_decltype(cached.stmt, c);
        columns->yes_no.push_back(decl && icontains(decl, "YESNO"));
    }
    cached.columns = std::move(columns);
    cached.prepared_as = prepared_as;
    return cached.columns;
}

void DatabaseSession::run(std::string_view sql, const Value* params, std::size_t count) {
    sqlite3_stmt* stmt = prepare(sql).stmt;
    StatementReset reset{stmt};
    bind(stmt, sql, params, count);
    step_through(stmt, sql);
}

void DatabaseSession::step_through(sqlite3_stmt* stmt, std::string_view sql) {
    contents_may_change(stmt, sql);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) fail(sql);
}

Recordset DatabaseSession::query(std::string_view sql, const Value* params, std::size_t count) {
    CachedStatement& cached = prepare(sql);
    sqlite3_stmt* stmt = cached.stmt;
    StatementReset reset{stmt};
    bind(stmt, sql, params, count);
    contents_may_change(stmt, sql);
    Recordset set;
    // The first step is where the engine prepares the statement again if it
    // must, so the columns are read after it.
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(sql);
    set.columns_ = columns_of(cached, sql);
    const auto& yes_no = set.columns_->yes_no;
    const int columns = static_cast<int>(yes_no.size());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) {
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(read_column(stmt, c, yes_no[static_cast<std::size_t>(c)]));
        set.rows_.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) fail(sql);
    return set;
}

Value RowReader::field(int position) const {
    if (position < 0 || position >= field_count())
        throw DbError(columns_.sql, "no field at position " + std::to_string(position));
    return read_column(stmt_, position, columns_.yes_no[static_cast<std::size_t>(position)]);
}

std::string RowReader::text(int position) const {
    std::string text;
    text_into(position, text);
    return text;
}

bool RowReader::is_null(int position) const {
    if (position < 0 || position >= field_count())
        throw DbError(columns_.sql, "no field at position " + std::to_string(position));
    return sqlite3_column_type(stmt_, position) == SQLITE_NULL;
}

std::optional<std::string_view> RowReader::text_view(int position) const {
    if (position < 0 || position >= field_count())
        throw DbError(columns_.sql, "no field at position " + std::to_string(position));
    sqlite3_value* cell = sqlite3_column_value(stmt_, position);
    if (sqlite3_value_type(cell) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
    if (!text) return std::string_view();
    return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(cell)));
}

RowReader::Cell RowReader::cell(int position) const {
    if (position < 0 || position >= field_count())
        throw DbError(columns_.sql, "no field at position " + std::to_string(position));
    sqlite3_value* value = sqlite3_column_value(stmt_, position);
    Cell cell;
    switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            if (columns_.yes_no[static_cast<std::size_t>(position)]) {
                cell.kind = Cell::Kind::Other;
                break;
            }
            cell.kind = Cell::Kind::Whole;
            cell.whole = static_cast<std::int64_t>(sqlite3_value_int64(value));
            break;
        case SQLITE_TEXT: {
            cell.kind = Cell::Kind::Text;
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            if (text)
                cell.text =
                    std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
            break;
        }
        default:
            cell.kind = Cell::Kind::Other;
            break;
    }
    return cell;
}

bool RowReader::text_into(int position, std::string& out) const {
    if (position < 0 || position >= field_count())
        throw DbError(columns_.sql, "no field at position " + std::to_string(position));
    sqlite3_value* cell = sqlite3_column_value(stmt_, position);
    switch (sqlite3_value_type(cell)) {
        case SQLITE_NULL:
            out.clear();
            return false;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(cell));
            const int size = sqlite3_value_bytes(cell);
            if (text)
                out.assign(text, static_cast<std::size_t>(size));
            else
                out.clear();
            return true;
        }
        default:
            out = field(position).to_text();
            return true;
    }
}

std::shared_ptr<const Recordset::Columns> DatabaseSession::visit_rows(
    std::string_view sql, bool bound, const Value* params, std::size_t count,
    const std::function<void(const RowReader&)>& visit) {
    CachedStatement& cached = prepare(sql);
    sqlite3_stmt* stmt = cached.stmt;
    StatementReset reset{stmt};
    if (bound) bind(stmt, sql, params, count);
    contents_may_change(stmt, sql);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(sql);
    // Held here: a statement the visit prepares may replace the cache's copy.
    std::shared_ptr<const Recordset::Columns> columns = columns_of(cached, sql);
    const RowReader row(stmt, *columns);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) visit(row);
    if (rc != SQLITE_DONE) fail(sql);
    return columns;
}

void DatabaseSession::for_each_row(std::string_view sql,
                                   const std::function<void(const RowReader&)>& visit) {
    visit_rows(sql, false, nullptr, 0, visit);
}

std::vector<std::string> DatabaseSession::for_each_row(
    std::string_view sql, const std::vector<Value>& params,
    const std::function<void(const RowReader&)>& visit) {
    return visit_rows(sql, true, params.data(), params.size(), visit)->names;
}

void DatabaseSession::execute(std::string_view sql, std::initializer_list<Value> params) {
    run(sql, params.begin(), params.size());
}

void DatabaseSession::execute(std::string_view sql, const std::vector<Value>& params) {
    run(sql, params.data(), params.size());
}

void DatabaseSession::execute_rows(std::string_view sql, const std::vector<const Value*>& values) {
    sqlite3_stmt* stmt = prepare(sql).stmt;
    StatementReset reset{stmt};
    expect_parameters(stmt, sql, values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        bind_one(stmt, sql, static_cast<int>(i) + 1, *values[i]);
    step_through(stmt, sql);
}

void DatabaseSession::execute_texts(std::string_view sql, const std::vector<TextParam>& params) {
    sqlite3_stmt* stmt = prepare(sql).stmt;
    StatementReset reset{stmt};
    expect_parameters(stmt, sql, params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const int rc = params[i]
                           ? sqlite3_bind_text(stmt, index, params[i]->data(),
                                               static_cast<int>(params[i]->size()), SQLITE_STATIC)
                           : sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) fail(sql);
    }
    step_through(stmt, sql);
}

void DatabaseSession::execute_script(std::string_view sql) {
    contents_changed();
    run_script(sql);
}

void DatabaseSession::run_script(std::string_view sql) {
    check_open(sql);
    std::string text(sql);
    char* error = nullptr;
    if (const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error); rc != SQLITE_OK) {
        std::string message = error ? error : "error";
        sqlite3_free(error);
        contents_changed();
        throw DbError(text, message, fault_of(rc), path_);
    }
}

Recordset DatabaseSession::open_recordset(std::string_view sql,
                                          std::initializer_list<Value> params) {
    return query(sql, params.begin(), params.size());
}

Recordset DatabaseSession::open_recordset(std::string_view sql, const std::vector<Value>& params) {
    return query(sql, params.data(), params.size());
}

Value DatabaseSession::scalar(std::string_view sql, std::initializer_list<Value> params) {
    Recordset set = query(sql, params.begin(), params.size());
    if (set.eof() || set.field_count() == 0) return Value();
    return set.field(0);
}

int DatabaseSession::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

long long DatabaseSession::total_changes() const {
    return db_ ? sqlite3_total_changes64(db_) : 0;
}

std::vector<std::string> DatabaseSession::column_names(std::string_view table) {
    // Commands ask for the columns of the same few tables on every line: a
    // kept statement over the table names them.  Stepping it makes the engine
    // prepare it again when the table changed since, so the names are always
    // the table's current ones.  A table that does not exist has no columns.
    if (db_) {
        try {
            const std::string sql = "SELECT * FROM " + quote_identifier(table) + " LIMIT 0";
            CachedStatement& cached = prepare(sql);
            StatementReset reset{cached.stmt};
            if (sqlite3_step(cached.stmt) == SQLITE_DONE) return columns_of(cached, sql)->names;
        } catch (const DbError&) {
        }
    }
    Recordset set =
        open_recordset("SELECT name FROM pragma_table_info(?) ORDER BY cid", {std::string(table)});
    std::vector<std::string> names;
    for (; !set.eof(); set.move_next()) names.push_back(set.text(0));
    return names;
}

bool DatabaseSession::table_exists(std::string_view table) {
    return scalar("SELECT count(*) FROM " + quote_identifier("sqlite_master") +
                      " WHERE type = 'table' AND name = ? COLLATE NOCASE",
                  {std::string(table)})
               .to_int() > 0;
}

std::optional<std::string> DatabaseSession::damage() {
    // The quick check passes an index whose entries no longer match their
    // rows (a bit flipped in a key): reads through the index then miss rows
    // or fail.  The whole check compares them, at a few milliseconds for the
    // program's database.
    const std::string report = scalar("PRAGMA integrity_check(1)").to_text();
    if (report == "ok") return std::nullopt;
    // The report opens with a heading line naming the schema ("*** in
    // database main ***"); the fault is what follows it.
    std::string fault;
    for (const std::string& line : text::split(report, "\n"))
        if (!line.empty() && line.rfind("***", 0) != 0) fault += (fault.empty() ? "" : " ") + line;
    return fault.empty() ? report : fault;
}

// ---------------------------------------------------------------- Transaction

DatabaseSession::Transaction::Transaction(DatabaseSession& session) : session_(session) {
    name_ = "vexlab_sp" + std::to_string(session_.savepoint_depth_);
    session_.run_script("SAVEPOINT " + name_);
    ++session_.savepoint_depth_;
}

DatabaseSession::Transaction::~Transaction() {
    if (done_ || !session_.is_open()) return;
    try {
        session_.execute_script("ROLLBACK TO " + name_ + "; RELEASE " + name_);
    } catch (const DbError&) {
        // Nothing more can be done from a destructor; the engine has already
        // rolled back when the rollback itself fails.
    }
    --session_.savepoint_depth_;
}

void DatabaseSession::Transaction::commit() {
    if (done_) return;
    session_.run_script("RELEASE " + name_);
    done_ = true;
    --session_.savepoint_depth_;
}

// ---------------------------------------------------------------- helpers

std::string failure_text_for_user(const std::exception& error) {
    const auto* db_error = dynamic_cast<const DbError*>(&error);
    if (!db_error) return error.what();
    std::cerr << "vexlab: " << db_error->what() << "\n";
    return db_error->user_message();
}

std::string quote_identifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string begins_with(std::string_view column) {
    const std::string quoted = quote_identifier(column);
    return "substr(" + quoted + ", 1, length(?)) = ? COLLATE NOCASE";
}

std::string like_prefix(std::string_view word) {
    std::string pattern;
    pattern.reserve(word.size() + 2);
    for (char c : word) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

}  // namespace vexlab::db
