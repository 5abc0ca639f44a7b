#include "app/main_model.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "interpreter/catalogue.h"
#include "labs/lab_tables.h"
#include "networkfiles/default_tables.h"
#include "platform/atomic_file.h"
#include "platform/db_session.h"
#include "state/schema_registry.h"
#include "state/shipped_tables.h"

namespace vexlab::app {

MainWindowModel::MainWindowModel(state::AppState& state, platform::RegistryStore& registry)
    : state_(state), registry_(registry) {}

namespace {

std::string already_running(const std::string& program_folder) {
    return "Vexlab is already running from this folder:\n" + program_folder +
           "\n\nUse the window that is open, or close it before you start the program again.";
}

// What keeps an opened database from serving the program, or nothing.  The
// pages are checked first: the other checks read them.  The engine's report
// of a damaged page names pages and cells, which tell the user nothing: it
// goes to the standard error.
std::optional<std::string> database_fault(db::DatabaseSession& session) {
    if (auto damage = session.damage()) {
        std::cerr << "vexlab: integrity check of " << session.path() << ": " << *damage << "\n";
        return "its pages do not hold together (a part of the file was changed or lost on the "
               "disk)";
    }
    const state::SchemaRegistry& schema = state::SchemaRegistry::instance();
    if (auto fault = schema.mismatch(session)) return fault;
    if (auto fault = schema.emptied(session)) return fault;
    if (auto fault = interpreter::catalogue_fault(session)) return fault;
    // Pages that are whole can still hold a changed value: the tables the
    // program never changes must be as it shipped them, and the tables it
    // changes must still make a whole default network and whole labs.
    if (auto fault = state::shipped_table_fault(session)) return fault;
    if (auto fault = networkfiles::default_network_fault(session)) return fault;
    return labs::lab_tables_fault(session);
}

}  // namespace

std::optional<std::string> running_elsewhere(const std::string& program_folder) {
    const std::string database =
        (std::filesystem::path(program_folder) / platform::kDatabaseFileName).string();
    if (!platform::database_held_by_another(database)) return std::nullopt;
    return already_running(program_folder);
}

std::optional<std::string> MainWindowModel::form_load() {
    // Writers killed in an earlier run leave temporary files in the folders
    // the program writes: its own, the user folder and the settings folder.
    for (const std::string& folder :
         {state_.program_folder, state_.program_file("user"),
          std::filesystem::path(registry_.file()).parent_path().string()})
        platform::tidy_interrupted_writes(folder);
    std::optional<std::string> notice;
    try {
        if (auto why = platform::register_data_source(registry_, state_.program_folder))
            notice = "The program's settings cannot be kept in " + registry_.file() + ".\n\n" +
                     *why + ".\n\nThey hold until the program ends and are lost then.";
    } catch (const std::exception& error) {
        throw StartError("The program's settings could not be written to " + registry_.file() +
                         ".\n\n" + error.what());
    }
    const std::string database = state_.program_file(platform::kDatabaseFileName);
    try {
        workspace_ = std::make_unique<platform::Workspace>(kWorkspaceName, kWorkspaceUser, "");
        workspace_->open_connection(state_.session, kConnectionName,
                                    platform::program_connect_string(), registry_);
    } catch (const db::DatabaseInUse&) {
        // The database is held for as long as the program runs: the copy
        // that holds it is this program, started before from this folder.
        throw StartError(already_running(state_.program_folder));
    } catch (const db::DbError& error) {
        std::cerr << "vexlab: " << error.what() << "\n";
        throw StartError("The database could not be opened.\n\n" + error.user_message());
    }
    // A damaged file would answer thousands of lines with failures: it is
    // refused here, once.  A file too damaged for the checks to read it, or
    // for the menus' first read, is refused the same way.
    std::optional<std::string> fault;
    try {
        fault = database_fault(state_.session);
        if (!fault) lab_menus_ = load_labs(state_.session);
    } catch (const db::DbError& error) {
        std::cerr << "vexlab: " << error.what() << "\n";
        fault = error.fault() == db::DbFault::Damaged ? "its pages cannot be read"
                                                      : error.user_message();
    }
    if (fault) {
        state_.session.close();
        throw StartError("The database " + database + " is damaged: " + *fault + ".");
    }
    state_.open_mode.start_as_switch = false;
    state_.open_mode.start_as_router = false;
    loaded_ = true;
    return notice;
}

void MainWindowModel::form_unload() {
    state_.session.close();
    if (workspace_) workspace_->close();
    loaded_ = false;
}

void MainWindowModel::reload_lab_menus() {
    lab_menus_ = load_labs(state_.session);
}

void MainWindowModel::lab_item_chosen(int group, int index) {
    if (group < 1 || group > static_cast<int>(lab_menus_.groups.size())) return;
    const auto& items = lab_menus_.groups[static_cast<std::size_t>(group - 1)].items;
    if (auto it = items.find(index); it != items.end()) state_.selected_sublab = it->second;
}

void MainWindowModel::help_chosen() {
    state_.help_file = state_.program_file(kHelpIndex);
}

}  // namespace vexlab::app
