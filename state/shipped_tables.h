#pragma once
// The tables the program ships and never changes: the command catalogue,
// the argument placeholders, the settings template, the designer's device
// catalogue (each marked "shipped" in the schema) and the shipped copies of
// the default network's tables.  Their pages can be whole while their
// content is not (one flipped bit in a settings key passes SQLite's own
// checks and makes every network file refused), so the build records a
// digest of each, of its definition and its rows, in "shipped_digest", and
// the start compares them.

#include <optional>
#include <string>
#include <vector>

namespace vexlab::db {
class DatabaseSession;
}

namespace vexlab::state {

// Every shipped table, in schema order, the shipped copies last.
std::vector<std::string> shipped_tables();

// SHA-256 of the table's definition (its CREATE statements as the database
// holds them) and of every value of its rows in their order, each with its
// type.
std::string table_digest(db::DatabaseSession& session, const std::string& table);

// The build's step: records the digest of every shipped table.
void record_shipped_digests(db::DatabaseSession& session);

// The first shipped table whose digest is not the recorded one, or that has
// none recorded: "the table X is not as the program shipped it".  Nothing
// when every one is.
std::optional<std::string> shipped_table_fault(db::DatabaseSession& session);

}  // namespace vexlab::state
