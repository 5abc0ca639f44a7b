/*
 * Reads and changes the lab content tables: sublabs, their steps in instructions (tied by ref),
 * and each step's expected commands in comrestble (tied by ref1). Every change runs through
 * write(), which puts one transaction around the work and turns a refusal or a database error into
 * a failed Change with a message. Rows are keyed by an explicit "index". New rows take the highest
 * index plus one, and inserting after a row first moves every later row up by one. Index and ref1
 * must move together so that commands keep belonging to their step.
 */
#include "labcontent/lab_content_store.h"

#include "platform/db_session.h"

namespace vexlab::labcontent {

namespace {

// The lab tables, quoted once for the statements below.
const std::string kLabs = db::quote_identifier("labs");
const std::string kSublab = db::quote_identifier("sublab");
const std::string kInstructions = db::quote_identifier("instructions");
const std::string kComrestble = db::quote_identifier("comrestble");

// An empty text is stored as labs::kNoText instead of as an empty string. Responses and the
// optional sublab texts go through this.
db::Value or_nill(const std::string& text) {
    return text.empty() ? db::Value(labs::kNoText) : db::Value(text);
}

// Writes an expected command of step `instruction` at `index`.
void insert_command(db::DatabaseSession& session, int index, const CommandTexts& t,
                    int instruction) {
    session.execute("INSERT INTO " + kComrestble +
                        " (\"index\", command, response, comprompt, resprompt, ref1) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                    {index, t.command, or_nill(t.response), t.comprompt, t.resprompt, instruction});
}

// A change that cannot be made; nothing has been written.
struct Refused {
    std::string why;
};

}  // namespace

// Commits only when work returns normally. A Refused or DbError leaves the transaction uncommitted
// and returns a failed Change carrying the reason in place of the one work filled in.
template <typename Work>
Change LabContentStore::write(Work work) {
    Change change;
    try {
        db::DatabaseSession::Transaction transaction(session_);
        work(change);
        transaction.commit();
    } catch (const Refused& refused) {
        return {false, 0, 0, refused.why};
    } catch (const db::DbError& error) {
        return {false, 0, 0, error.user_message()};
    }
    return change;
}

// Example: with MAX("index") at 41 the next index is 42, and an empty table gives 1. The sum is
// taken in long long, and anything above kMaxIndex is refused before anything is written.
int LabContentStore::next_index(const char* table) {
    const db::Value highest =
        session_.scalar("SELECT MAX(\"index\") FROM " + db::quote_identifier(table));
    const long long next = highest.is_null() ? 1 : highest.to_int() + 1;
    if (next > kMaxIndex)
        throw Refused{std::string("no index above ") + std::to_string(kMaxIndex) + " is left in " +
                      table};
    return static_cast<int>(next);
}

// Makes room after `index`: every later row moves one up, the highest first,
// so no two rows ever share an index.  A step's expected commands are moved
// to its new index before the step itself.
void LabContentStore::move_up_after(const char* table, int index, bool with_commands) {
    const std::string quoted_table = db::quote_identifier(table);
    // Descending order is what lets the loop move 5 to 6 only after 6 has already gone to 7.
    // Because of it, the first row read is the highest, so checking that row alone covers the
    // limit.
    db::Recordset later = session_.open_recordset(
        "SELECT \"index\" FROM " + quoted_table + " WHERE \"index\" > ? ORDER BY \"index\" DESC",
        {index});
    if (!later.eof() && later.field(0).to_int() >= kMaxIndex)
        throw Refused{std::string("no index above ") + std::to_string(kMaxIndex) + " is left in " +
                      table};
    for (; !later.eof(); later.move_next()) {
        const int old_index = static_cast<int>(later.field(0).to_int());
        // Example: after index 3, with steps 4 and 5, step 5 and its commands go to 6, then step 4
        // and its commands go to 5. Index 4 is then free. Commands move first, while ref1 still
        // names the old index.
        if (with_commands)
            session_.execute("UPDATE " + kComrestble + " SET ref1 = ? WHERE ref1 = ?",
                             {old_index + 1, old_index});
        session_.execute("UPDATE " + quoted_table + " SET \"index\" = ? WHERE \"index\" = ?",
                         {old_index + 1, old_index});
    }
}

// ---------------------------------------------------------------- reads

std::vector<LabRow> LabContentStore::labs() {
    std::vector<LabRow> rows;
    db::Recordset set =
        session_.open_recordset("SELECT \"index\", labname FROM " + kLabs + " ORDER BY \"index\"");
    // Steps through the rows in index order.
    for (; !set.eof(); set.move_next())
        rows.push_back({static_cast<int>(set.field(0).to_int()), set.text(1)});
    return rows;
}

std::vector<labs::SublabRow> LabContentStore::sublabs() {
    std::vector<labs::SublabRow> rows;
    db::Recordset set = session_.open_recordset(
        "SELECT \"index\", sublabnane, networkpath, description, flashcard, flashcardtitle, "
        "ref FROM " +
        kSublab + " ORDER BY \"index\"");
    // The column positions in the SELECT must stay in step with the braces below: 1 is sublabnane,
    // 2 networkpath, 3 description, 4 flashcard, 5 flashcardtitle, and 6 ref.
    for (; !set.eof(); set.move_next())
        rows.push_back({static_cast<int>(set.field(0).to_int()), set.text(1), set.text(2),
                        set.text(3), set.text(4), set.text(5),
                        static_cast<int>(set.field(6).to_int())});
    return rows;
}

std::optional<labs::SublabRow> LabContentStore::sublab_named(const std::string& name) {
    return labs::find_sublab(session_, name);
}

std::vector<labs::InstructionRow> LabContentStore::instructions_of(int sublab) {
    return labs::sublab_instructions(session_, sublab);
}

std::optional<labs::InstructionRow> LabContentStore::instruction(int index) {
    db::Recordset set = session_.open_recordset(
        "SELECT \"index\", instruction, ref, device FROM " + kInstructions + " WHERE \"index\" = ?",
        {index});
    // Nothing is returned when no step has this index.
    if (set.eof()) return std::nullopt;
    return labs::InstructionRow{index, set.text(1), static_cast<int>(set.field(2).to_int()),
                                set.text(3)};
}

std::vector<labs::ExpectedCommand> LabContentStore::commands_of(int instruction) {
    return labs::instruction_commands(session_, instruction);
}

std::vector<labs::ExpectedCommand> LabContentStore::commands_of_sublab(int sublab) {
    return labs::sublab_commands(session_, sublab);
}

std::optional<labs::ExpectedCommand> LabContentStore::command(int index) {
    db::Recordset set =
        session_.open_recordset("SELECT command, response, comprompt, resprompt, ref1 FROM " +
                                    kComrestble + " WHERE \"index\" = ?",
                                {index});
    // Nothing is returned when no expected command has this index.
    if (set.eof()) return std::nullopt;
    labs::ExpectedCommand c;
    c.index = index;
    c.command = set.text(0);
    c.response = set.text(1);
    c.comprompt = set.text(2);
    c.resprompt = set.text(3);
    // ref1 is the index of the step this command belongs to.
    c.instruction = static_cast<int>(set.field(4).to_int());
    return c;
}

// ---------------------------------------------------------------- sublabs

Change LabContentStore::add_sublab(const NewSublab& s) {
    return write([&](Change& change) {
        change.index = next_index("sublab");
        // The lab the sublab belongs to goes into ref. The optional texts are stored as
        // labs::kNoText when left empty.
        session_.execute("INSERT INTO " + kSublab +
                             " (\"index\", sublabnane, ref, description, networkpath, "
                             "flashcardtitle, flashcard) VALUES (?, ?, ?, ?, ?, ?, ?)",
                         {change.index, s.name, s.lab, or_nill(s.description),
                          or_nill(s.networkpath), or_nill(s.flashcardtitle), or_nill(s.flashcard)});
        change.rows = 1;
    });
}

Change LabContentStore::delete_sublab(int index) {
    return write([&](Change& change) {
        // The order matters: the subquery finds the commands through the instructions' ref.
        // Deleting the steps first would leave their commands behind with nothing to reach them
        // by.
        session_.execute("DELETE FROM " + kComrestble + " WHERE ref1 IN (SELECT \"index\" FROM " +
                             kInstructions + " WHERE ref = ?)",
                         {index});
        session_.execute("DELETE FROM " + kInstructions + " WHERE ref = ?", {index});
        session_.execute("DELETE FROM " + kSublab + " WHERE \"index\" = ?", {index});
        // rows is read from session_.changes() only after all three statements have run.
        change.rows = session_.changes();
    });
}

// ---------------------------------------------------------------- steps

Change LabContentStore::add_instruction(const std::string& text, const std::string& device,
                                        int sublab) {
    return write([&](Change& change) {
        change.index = next_index("instructions");
        session_.execute("INSERT INTO " + kInstructions +
                             " (\"index\", instruction, device, ref) VALUES (?, ?, ?, ?)",
                         {change.index, text, device, sublab});
        change.rows = 1;
    });
}

Change LabContentStore::insert_instruction_after(int index, const std::string& text,
                                                 const std::string& device, int sublab) {
    return write([&](Change& change) {
        // Example: inserting after step 7 gives the new step index 8, and the old step 8 becomes 9
        // together with its expected commands.
        if (index + 1 > kMaxIndex) throw Refused{"no index above 32767 is left in instructions"};
        move_up_after("instructions", index, true);
        change.index = index + 1;
        session_.execute("INSERT INTO " + kInstructions +
                             " (\"index\", instruction, device, ref) VALUES (?, ?, ?, ?)",
                         {change.index, text, device, sublab});
        change.rows = 1;
    });
}

Change LabContentStore::modify_instruction(int index, const std::string& text) {
    return write([&](Change& change) {
        session_.execute("UPDATE " + kInstructions + " SET instruction = ? WHERE \"index\" = ?",
                         {text, index});
        // rows is 0 when no step has this index. That is not a refusal.
        change.rows = session_.changes();
    });
}

Change LabContentStore::delete_instruction(int index) {
    return write([&](Change& change) {
        // The step's expected commands go first, so that none is left pointing at a deleted step.
        session_.execute("DELETE FROM " + kComrestble + " WHERE ref1 = ?", {index});
        session_.execute("DELETE FROM " + kInstructions + " WHERE \"index\" = ?", {index});
        change.rows = session_.changes();
    });
}

// ---------------------------------------------------------------- expected commands

Change LabContentStore::add_command(const CommandTexts& t, int instruction) {
    return write([&](Change& change) {
        change.index = next_index("comrestble");
        insert_command(session_, change.index, t, instruction);
        change.rows = 1;
    });
}

Change LabContentStore::insert_command_after(int index, const CommandTexts& t, int instruction) {
    return write([&](Change& change) {
        if (index + 1 > kMaxIndex) throw Refused{"no index above 32767 is left in comrestble"};
        // Expected commands have no rows under them, so none need to follow them when they move.
        move_up_after("comrestble", index, false);
        change.index = index + 1;
        insert_command(session_, change.index, t, instruction);
        change.rows = 1;
    });
}

Change LabContentStore::modify_command(int index, const CommandTexts& t) {
    return write([&](Change& change) {
        // ref1 is left alone, so the command stays with its step. An empty response is stored as
        // labs::kNoText.
        session_.execute("UPDATE " + kComrestble +
                             " SET command = ?, response = ?, comprompt = ?, resprompt = ? "
                             "WHERE \"index\" = ?",
                         {t.command, or_nill(t.response), t.comprompt, t.resprompt, index});
        change.rows = session_.changes();
    });
}

Change LabContentStore::delete_command(int index) {
    return write([&](Change& change) {
        session_.execute("DELETE FROM " + kComrestble + " WHERE \"index\" = ?", {index});
        change.rows = session_.changes();
    });
}

}  // namespace vexlab::labcontent
