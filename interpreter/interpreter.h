#pragma once
// The command interpreter: matches a typed line against the command catalogue
// for the console's device kind and mode, then carries it out (the row's
// generic write, the mode after, the row's handler).  Matching changes
// nothing; the result comes back as a value.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/argument_syntax.h"
#include "interpreter/catalogue.h"
#include "interpreter/interpreter_state.h"

namespace vexlab::state {
struct AppState;
}

namespace vexlab::interpreter {

// One typed word looked up at its position, for the console's device kind and
// mode.  The matcher and the context help both walk a line with it.
class WordLookup {
public:
    explicit WordLookup(state::AppState& app, RowOrder order = RowOrder::Stored);

    // The keyword rows at `level` that begin with `word`: first words at
    // level 0, else the children of `parent`.  Placeholder and end marker
    // rows take part as the catalogue's own words.
    std::vector<CatalogueRow> keywords(int level, int parent, const std::string& word) const;
    // The first words that are exactly `word`.
    std::vector<CatalogueRow> exact_first_words(const std::string& word) const;
    // The first placeholder under `parent` whose check accepts `word`.
    std::optional<CatalogueRow> placeholder(int level, int parent, const std::string& word,
                                            ArgumentCheck& check) const;
    // The end marker row under `parent`, when it has one.
    std::optional<CatalogueRow> end_marker(int level, int parent) const;
    // A word that runs an interface type into its number ("e0", "s0/0",
    // "fa0/1", "vlan1"), typed where an interface type comes (after
    // `previous`: "interface", "interfaces" or "controllers"), read as the
    // two words: the one interface type it abbreviates, in full, and the
    // number.  Nothing for a word the catalogue takes as it stands.
    std::optional<std::pair<std::string, std::string>> interface_type_and_number(
        int level, int parent, const std::string& previous, const std::string& word) const;

private:
    state::AppState& app_;
    Catalogue catalogue_;
    RowOrder order_;
};

// Matches a line (normalised and trimmed) without acting on it.
InterpreterState match_line(state::AppState& app, const std::string& command_line);

// Matches the line and carries it out.  The verdict is the line's final one:
// a refusing handler makes it "Command Not Found".  A line changes the
// network all or nothing: a refused line, or one whose statement fails, leaves
// every table and the console's mode and interface context as they were (a
// failing statement reaches the caller as db::DbError).
//
// A configuration sub-mode ((config-if)#, (config-router)# ...) takes the
// lines of (config)# as a router does: a line the sub-mode does not know but
// (config)# does leaves the sub-mode as "exit" would and runs in (config)#,
// which may open another sub-mode ("interface serial1" typed in interface
// mode).  A line neither knows is the sub-mode's refusal, and the mode stays.
InterpreterState interpret_command(state::AppState& app, const std::string& command_line);

// Leaves a configuration sub-mode for (config)# as "exit" does: the link
// state of an interface or subinterface left is brought up to date, and
// nothing of the mode left prefixes the next line's keys.
void leave_for_global_config(state::AppState& app);

}  // namespace vexlab::interpreter
