// What a learner waits on after typing ping or traceroute on a large lab
// network: the Enter that runs the line in the console window (offscreen):
// reading the network, the routing tables and the forwarding, the answer on
// the screen; on generated networks of 10, 20, 50 and 100 routers (or
// stages), the grid and the switched sites also of 500 and 1,000 routers (a
// chain that long would pass the probes' hop limit).
//
//   chain:  N1 - N2 - ... - Nn, ping from N1 to the far end of Nn
//   grid:   routers in rows and columns, each linked to its right and lower
//           neighbour, ping from one corner to the opposite one
//   stages: N0 = N1 = ... = Nn, two parallel links per stage with different
//           metrics (2^n loop-free paths), traceroute to the far end
//   switched: sites of ten routers on switched LANs (two VLANs over a trunk
//           per site), serial links between sites, ping from the first
//           router to the far end

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QTest>
#include <map>
#include <memory>
#include <string>

#include "bench/window_bench_main.h"
#include "console/console_engine.h"
#include "console/ui/frmRoutSim.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"
#include "support/bench_networks.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace {

using vexlab::test::TestNetwork;

// A console window attached to the first router of a network written into
// the working tables of the shipped database.
struct Console {
    vexlab::test::TempDir folder;
    vexlab::state::AppState app;
    vexlab::platform::ScriptedDialogs dialogs;
    std::unique_ptr<vexlab::console::frmRoutSim> window;
    std::string target;

    Console(const TestNetwork& net, const std::string& start, std::string to) : target(to) {
        vexlab::test::fresh_database(folder.file("commandsbackup.mdb"));
        app.program_folder = folder.path().string();
        app.session.open(folder.file("commandsbackup.mdb"));
        app.open_mode.start_as_router = true;
        window = std::make_unique<vexlab::console::frmRoutSim>(app, dialogs);
        window->Form_Load();
        window->show();
        QTest::keyClick(window->Text1, Qt::Key_Return);
        net.write(app.session);
        app.table_set = vexlab::state::NetworkTableSet::working_set();
        window->engine().switch_device(start, start);
        QTest::keyClick(window->Text1, Qt::Key_Return);  // a prompt of the new device
    }
    vexlab::console::ConsoleEngine& engine() { return window->engine(); }
};

Console& cached(std::map<int, std::unique_ptr<Console>>& cache, int n,
                vexlab::test::BenchNetwork (*make)(int)) {
    auto& slot = cache[n];
    if (!slot) {
        const auto bench = make(n);
        slot = std::make_unique<Console>(bench.network, bench.first, bench.target);
        vexlab::test::release_before_application_ends([&slot] { slot.reset(); });
    }
    return *slot;
}

Console& chain(int n) {
    static std::map<int, std::unique_ptr<Console>> cache;
    return cached(cache, n, vexlab::test::chain_network);
}

Console& grid(int n) {
    static std::map<int, std::unique_ptr<Console>> cache;
    return cached(cache, n, vexlab::test::grid_network);
}

Console& stages(int n) {
    static std::map<int, std::unique_ptr<Console>> cache;
    return cached(cache, n, vexlab::test::stages_network);
}

Console& switched(int n) {
    static std::map<int, std::unique_ptr<Console>> cache;
    return cached(cache, n, vexlab::test::switched_network);
}

// One Enter on the typed line; the answer must be a success.
void run(benchmark::State& state, Console& console, const std::string& command) {
    auto& engine = console.engine();
    for (auto _ : state) {
        state.PauseTiming();
        // Each Enter starts on a short transcript: what is measured is the
        // line, not a transcript grown by the measurement itself.
        engine.text_control().replace_all(console.app.console.device.host_name + ">");
        QTest::keyClicks(console.window->Text1,
                         QString::fromStdString(command + " " + console.target));
        const std::size_t before = engine.text().size();
        state.ResumeTiming();
        QTest::keyClick(console.window->Text1, Qt::Key_Return);
        state.PauseTiming();
        if (engine.text().find("!!!!!", before) == std::string::npos) {
            state.SkipWithError(("not reached: " + engine.text().substr(before)).c_str());
            break;
        }
        state.ResumeTiming();
    }
}

// The sizes of the networks that grow to a thousand routers.
void up_to_a_thousand(benchmark::internal::Benchmark* b) {
    for (int size : {10, 20, 50, 100, 500, 1000}) b->Arg(size);
    b->Unit(benchmark::kMillisecond);
}

void BM_PingChain(benchmark::State& state) {
    run(state, chain(static_cast<int>(state.range(0))), "ping");
}
BENCHMARK(BM_PingChain)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PingGrid(benchmark::State& state) {
    run(state, grid(static_cast<int>(state.range(0))), "ping");
}
BENCHMARK(BM_PingGrid)->Apply(up_to_a_thousand);

void BM_TracerouteStages(benchmark::State& state) {
    run(state, stages(static_cast<int>(state.range(0))), "traceroute");
}
BENCHMARK(BM_TracerouteStages)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PingSwitched(benchmark::State& state) {
    run(state, switched(static_cast<int>(state.range(0))), "ping");
}
BENCHMARK(BM_PingSwitched)->Apply(up_to_a_thousand);

}  // namespace
