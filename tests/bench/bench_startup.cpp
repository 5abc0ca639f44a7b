// Start-up cost: opening the database session through the registered data
// source, the checks of the database file, and the whole road from the
// program's entry to a shown main window.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/main_model.h"
#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "labs/lab_tables.h"
#include "networkfiles/default_tables.h"
#include "platform/data_source.h"
#include "platform/db_session.h"
#include "platform/user_dialogs.h"
#include "support/test_database.h"

namespace {

struct Folder {
    Folder() { vexlab::test::fresh_database(dir.file("commandsbackup.mdb")); }
    vexlab::test::TempDir dir;
};

Folder& folder() {
    static Folder f;
    return f;
}

void BM_OpenSession(benchmark::State& state) {
    auto& f = folder();
    vexlab::platform::RegistryStore store(f.dir.file("registry.txt"));
    vexlab::platform::register_data_source(store, f.dir.path().string());
    for (auto _ : state) {
        vexlab::db::DatabaseSession session;
        vexlab::platform::Workspace workspace("CommandsODBCWorkspace", "tovek", "");
        workspace.open_connection(session, "Connection1",
                                  vexlab::platform::program_connect_string(), store);
        benchmark::DoNotOptimize(session.is_open());
    }
}
BENCHMARK(BM_OpenSession)->Unit(benchmark::kMillisecond);

// The start's check of the database file: the engine's integrity check of
// its pages and of every index against its table, on a session opened
// afresh as the start opens it (the file itself lies in the system's cache).
void BM_DatabaseCheckAtStart(benchmark::State& state) {
    auto& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        vexlab::db::DatabaseSession session;
        session.open(f.dir.file("commandsbackup.mdb"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(session.damage());
    }
}
BENCHMARK(BM_DatabaseCheckAtStart)->Unit(benchmark::kMillisecond);

// The start's check of what the tables the program changes hold: the
// default network the console's reset makes, read as a configuration file,
// and the lab tables' references; and the look for a running copy.
void BM_WholeNetworkAndLabsCheckAtStart(benchmark::State& state) {
    auto& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        vexlab::db::DatabaseSession session;
        session.open(f.dir.file("commandsbackup.mdb"));
        state.ResumeTiming();
        benchmark::DoNotOptimize(vexlab::networkfiles::default_network_fault(session));
        benchmark::DoNotOptimize(vexlab::labs::lab_tables_fault(session));
    }
}
BENCHMARK(BM_WholeNetworkAndLabsCheckAtStart)->Unit(benchmark::kMillisecond);

void BM_LookForARunningCopy(benchmark::State& state) {
    auto& f = folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            vexlab::platform::database_held_by_another(f.dir.file("commandsbackup.mdb")));
}
BENCHMARK(BM_LookForARunningCopy)->Unit(benchmark::kMillisecond);

void BM_StartToShownMainWindow(benchmark::State& state) {
    auto& f = folder();
    for (auto _ : state) {
        vexlab::platform::ScriptedDialogs dialogs;
        vexlab::app::Program program({f.dir.path().string(), f.dir.file("registry.txt")}, &dialogs);
        if (!program.Main()) state.SkipWithError("start failed");
        QApplication::processEvents();
        benchmark::DoNotOptimize(program.main_window()->isVisible());
        state.PauseTiming();
        program.main_window()->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToShownMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
