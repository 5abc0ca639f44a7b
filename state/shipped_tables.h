#pragma once
// The tables the program ships and never changes: the command catalogue,
// the argument placeholders, the settings template, the designer's device
// catalogue, the seeds of the shared device tables (each marked "shipped"
// in the schema), the shipped copies of the default network's tables, and
// of the default network's settings the columns no command writes: the key
// column and each device's pristine column.  Their pages can be whole while
// their content is not (one flipped bit in a settings key passes SQLite's
// own checks and makes every network file refused), so the build records a
// digest of each, of its definition and its rows, in "shipped_digest", and
// the start compares them.

#include <optional>
#include <string>
#include <vector>

namespace vexlab::db {
class DatabaseSession;
}

namespace vexlab::state {

// Every shipped table, in schema order, then the shipped copies, then the
// default network's settings.
std::vector<std::string> shipped_tables();

// The columns of a shipped table its digest covers, in table order: all of
// them, but of the default network's settings only the key column and the
// pristine copies, each found by its name wherever it stands.
std::vector<std::string> digested_columns(db::DatabaseSession& session, const std::string& table);

// SHA-256 of the table's definition (its CREATE statements as the database
// holds them) and of every value of its digested columns in row order, each
// with its type.
std::string table_digest(db::DatabaseSession& session, const std::string& table);

// The build's step: records the digest of every shipped table, all of
// them or, when a statement fails, none.
void record_shipped_digests(db::DatabaseSession& session);

// The first shipped table whose digest is not the recorded one, or that has
// none recorded: "the table X is not as the program shipped it".  Nothing
// when every one is.
std::optional<std::string> shipped_table_fault(db::DatabaseSession& session);

}  // namespace vexlab::state
