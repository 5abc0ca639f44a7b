#pragma once
// The built-in default network put back as shipped: every table of the
// default set from its shipped copy, the settings' working columns from
// their pristine columns, the shared device tables from their seeds, then the
// network statements worked out from the routing views.

#include <optional>
#include <stdexcept>
#include <string>

namespace vexlab::db {
class DatabaseSession;
}
namespace vexlab::state {
struct AppState;
}

namespace vexlab::networkfiles {

// A shipped copy the reset needs is not in the database.
class MissingSeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs on the table set in force, which the caller has checked is the
// default one.  Throws MissingSeedError when a shipped copy is missing, and
// db::DbError when a statement fails, having changed no table: the tables
// are rewritten in one transaction.
void reset_default_tables(state::AppState& app);

// Whether the tables the reset puts the default network back from make a
// whole network: the shipped copies of the default set, the settings'
// pristine columns and the seeds of the shared device tables, read as the
// configuration file they would save as, with the checks the reader makes
// of a file (every device named has its block, every connection its far
// end, every record's device and router interface is the network's, no
// device is named twice) and the read-back Save Config makes of what it
// writes; and besides, the joins the program follows: the settings' keys
// are config_template's, row for row; every device of the settings has its
// pristine column beside its working one and its row in device_def, of a
// model the program knows and of that model's kind; and every router of
// device_def has one row in int_device_def, numbered as the routing view
// numbers it, with its interfaces in int_det_def, whose ref names that
// number.  The pages can be whole while a value is not (one flipped bit
// turns "R1" into "P1"), and the reset copies whatever they hold.  Nothing
// when they do; else what is wrong, naming the table and, where the fault
// lies in one, its row ("the default network's table int_device_def (row
// 1) numbers ...").  Throws db::DbError when a table cannot be read.
std::optional<std::string> default_network_fault(db::DatabaseSession& session);

}  // namespace vexlab::networkfiles
