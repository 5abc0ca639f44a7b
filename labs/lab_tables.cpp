/*
 * Reads the lab tables through the database session: a sublab by its exact name, the steps of a
 * sublab, and the expected commands of a sublab or of one step. It also checks that the four lab
 * tables hold unique, non-null indexes and no rows pointing at missing parents. Columns are read
 * by position, so each SELECT list and the positions read from it must stay in the same order.
 * Table names are quoted once through db::quote_identifier, and values are bound as parameters.
 */
#include "labs/lab_tables.h"

#include "platform/db_session.h"

namespace vexlab::labs {

namespace {

// The field's integer value, narrowed to int.
int number(const db::Recordset& rows, int position) {
    return static_cast<int>(rows.field(position).to_int());
}

// The lab tables, quoted once for the statements below.
const std::string kSublab = db::quote_identifier("sublab");
const std::string kInstructions = db::quote_identifier("instructions");
const std::string kComrestble = db::quote_identifier("comrestble");

// Columns of the expected commands (c) in the order the command reads below
// select them.
constexpr const char* kCommandColumns =
    "c.\"index\", c.command, c.response, c.comprompt, c.resprompt, c.ref1";

// Expects the columns in kCommandColumns order. A command counts as complete only when command
// (1), comprompt (3) and ref1 (5) are all non-null; response and resprompt may be null.
ExpectedCommand command_row(const db::Recordset& rows) {
    ExpectedCommand c;
    c.index = number(rows, 0);
    c.command = rows.text(1);
    c.response = rows.text(2);
    c.comprompt = rows.text(3);
    c.resprompt = rows.text(4);
    c.instruction = number(rows, 5);
    c.complete = !rows.field(1).is_null() && !rows.field(3).is_null() && !rows.field(5).is_null();
    return c;
}

}  // namespace

std::optional<SublabRow> find_sublab(db::DatabaseSession& session, const std::string& name) {
    // The column compares without regard to case; the run wants the exact name.
    db::Recordset rows = session.open_recordset(
        "SELECT \"index\", sublabnane, networkpath, description, flashcard, flashcardtitle, "
        "ref FROM " +
            kSublab + " WHERE sublabnane = ? ORDER BY \"index\"",
        {name});
    // The query can also return names differing only in case, such as "lab a" for "Lab A". The
    // first exact match is returned, which is the one with the lowest index.
    for (; !rows.eof(); rows.move_next()) {
        if (rows.text(1) != name) continue;
        SublabRow row;
        row.index = number(rows, 0);
        row.name = rows.text(1);
        row.networkpath = rows.text(2);
        row.description = rows.text(3);
        row.flashcard = rows.text(4);
        row.flashcardtitle = rows.text(5);
        row.lab = number(rows, 6);
        return row;
    }
    return std::nullopt;
}

std::vector<InstructionRow> sublab_instructions(db::DatabaseSession& session, int sublab) {
    std::vector<InstructionRow> result;
    db::Recordset rows =
        session.open_recordset("SELECT \"index\", instruction, ref, device FROM " + kInstructions +
                                   " WHERE ref = ? ORDER BY \"index\"",
                               {sublab});
    for (; !rows.eof(); rows.move_next())
        result.push_back({number(rows, 0), rows.text(1), number(rows, 2), rows.text(3)});
    return result;
}

std::vector<ExpectedCommand> sublab_commands(db::DatabaseSession& session, int sublab) {
    std::vector<ExpectedCommand> result;
    // The inner join keeps only commands whose ref1 names a step of this sublab, so steps without
    // commands add no rows. Results come ordered by step index, then command index.
    db::Recordset rows = session.open_recordset(
        std::string("SELECT ") + kCommandColumns + ", i.device FROM " + kInstructions +
            " AS i INNER JOIN " + kComrestble +
            " AS c ON i.\"index\" = c.ref1 WHERE i.ref = ? ORDER BY i.\"index\", c.\"index\"",
        {sublab});
    for (; !rows.eof(); rows.move_next()) {
        ExpectedCommand c = command_row(rows);
        c.device = rows.text(6);
        // The device at position 6 comes from the step, and a command without one does not count
        // as complete.
        c.complete = c.complete && !rows.field(6).is_null();
        result.push_back(std::move(c));
    }
    return result;
}

std::vector<ExpectedCommand> instruction_commands(db::DatabaseSession& session, int instruction) {
    std::vector<ExpectedCommand> result;
    db::Recordset rows =
        session.open_recordset(std::string("SELECT ") + kCommandColumns + " FROM " + kComrestble +
                                   " AS c WHERE c.ref1 = ? ORDER BY c.\"index\"",
                               {instruction});
    // There is no step column here, so the device of these commands is left at its default.
    for (; !rows.eof(); rows.move_next()) result.push_back(command_row(rows));
    return result;
}

// A stored prompt equal to kEmptyPrompt shows as nothing; any other text shows as it is stored.
std::string shown_prompt(const std::string& stored) {
    return stored == kEmptyPrompt ? std::string() : stored;
}

std::optional<std::string> lab_tables_fault(db::DatabaseSession& session) {
    struct Link {
        const char* table;
        const char* column;  // the column that names a row of `parent`
        const char* parent;
        const char* row;    // what a row of the table is, for the message
        const char* names;  // what a row of the parent is
    };
    // Parents come before their children. labs has no parent, so it is only checked for repeated
    // or missing indexes.
    static constexpr Link kLinks[] = {
        {"labs", nullptr, nullptr, "lab", nullptr},
        {"sublab", "ref", "labs", "sublab", "lab"},
        {"instructions", "ref", "sublab", "step", "sublab"},
        {"comrestble", "ref1", "instructions", "expected command", "step"},
    };
    for (const Link& link : kLinks) {
        const std::string table = db::quote_identifier(link.table);
        // Gives one repeated index, or null when every index is unique. For example, two sublab
        // rows with index 4 give "the table sublab holds the sublab index 4 twice".
        const db::Value twice = session.scalar("SELECT \"index\" FROM " + table +
                                               " GROUP BY \"index\" HAVING count(*) > 1 LIMIT 1");
        if (!twice.is_null())
            return "the table " + std::string(link.table) + " holds the " + link.row + " index " +
                   twice.to_text() + " twice";
        // A row with a null index would pass the GROUP BY check above, so it is counted
        // separately.
        if (session.scalar("SELECT count(*) FROM " + table + " WHERE \"index\" IS NULL").to_int() >
            0)
            return "the table " + std::string(link.table) + " holds a " + link.row +
                   " without an index";
        if (!link.parent) continue;
        // A row whose link column is null also counts as an orphan, because p."index" = NULL never
        // matches; its parent is then reported as "(none)". Ordering by rowid reports the earliest
        // stored orphan.
        db::Recordset orphan = session.open_recordset(
            "SELECT \"index\", " + db::quote_identifier(link.column) + " FROM " + table +
            " AS t WHERE NOT EXISTS (SELECT 1 FROM " + db::quote_identifier(link.parent) +
            " AS p WHERE p.\"index\" = t." + db::quote_identifier(link.column) +
            ") ORDER BY rowid LIMIT 1");
        if (!orphan.eof())
            return "the table " + std::string(link.table) + " holds the " + link.row + " " +
                   orphan.text(0) + " of the " + link.names + " " +
                   (orphan.field(1).is_null() ? std::string("(none)") : orphan.text(1)) +
                   ", which the table " + link.parent + " does not hold";
    }
    // Every table has passed all of its checks.
    return std::nullopt;
}

}  // namespace vexlab::labs
