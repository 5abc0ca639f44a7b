// Loading and saving a whole network as the user waits for it: the console
// window's Load Config, Open Exported File and Save Config buttons,
// offscreen, with the dialogs answered by a script.  The network is the
// generated one of support/generated_network.h with 50, 100, 500 and 1,000
// routers, five to a switch, named by the router count
// (BM_LoadConfig/1000).

#include <benchmark/benchmark.h>

#include <QPushButton>

#include "app/ui/frmMain.h"
#include "app/ui/program.h"
#include "console/ui/frmRoutSim.h"
#include "example_network.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"
#include "support/generated_network.h"
#include "support/network_state.h"
#include "support/test_database.h"

namespace {

// The network simulator's console with a generated network saved both as an
// exported file and as a configuration file.
struct LargeNetwork {
    vexlab::test::TempDir folder;
    vexlab::platform::ScriptedDialogs dialogs;
    std::unique_ptr<vexlab::app::Program> program;
    vexlab::console::frmRoutSim* console = nullptr;
    std::string exported;
    std::string configuration;

    explicit LargeNetwork(int routers) {
        vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
        program = std::make_unique<vexlab::app::Program>(
            vexlab::app::ProgramOptions{folder.path().string(), folder.file("registry.txt")},
            &dialogs);
        program->Main();
        program->main_window()->mnuNetSim->trigger();
        console = program->main_window()->routsim();
        exported = folder.file("large.exp");
        const auto text = vexlab::examples::export_text(
            program->state().session, vexlab::test::generated_router_network(routers));
        FILE* file = std::fopen(exported.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        click(console->cmdOpenExp, exported);
        configuration = folder.file("large.con");
        click(console->Command2, configuration);
    }
    ~LargeNetwork() { program->main_window()->close(); }

    void click(QPushButton* button, const std::string& file) {
        dialogs.next_text(file);
        button->click();
    }
    bool refused() {
        for (const auto& shown : dialogs.shown())
            if (shown.kind == "message") return true;
        return false;
    }
};

void router_counts(benchmark::internal::Benchmark* b) {
    for (int routers : {50, 100, 500, 1000}) b->Arg(routers);
    b->Unit(benchmark::kMillisecond);
}

void BM_LoadConfig(benchmark::State& state) {
    LargeNetwork large(static_cast<int>(state.range(0)));
    for (auto _ : state) large.click(large.console->Command5, large.configuration);
    if (large.refused()) state.SkipWithError("the load was refused");
}
BENCHMARK(BM_LoadConfig)->Apply(router_counts);

void BM_OpenExportedFile(benchmark::State& state) {
    LargeNetwork large(static_cast<int>(state.range(0)));
    for (auto _ : state) large.click(large.console->cmdOpenExp, large.exported);
    if (large.refused()) state.SkipWithError("the load was refused");
}
BENCHMARK(BM_OpenExportedFile)->Apply(router_counts);

void BM_SaveConfig(benchmark::State& state) {
    LargeNetwork large(static_cast<int>(state.range(0)));
    const std::string path = large.folder.file("again.con");
    for (auto _ : state) large.click(large.console->Command2, path);
    if (large.refused()) state.SkipWithError("the save failed");
}
BENCHMARK(BM_SaveConfig)->Apply(router_counts);

}  // namespace
