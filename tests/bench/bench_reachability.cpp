// What a learner waits on after typing ping, traceroute or a routing
// listing on a large lab network: the Enter that runs the line in the
// console window (offscreen): reading the network, the routing tables and
// the forwarding, the answer on the screen.
//
// The network model is kept between commands until the network changes, so
// a line repeated on an unchanged network is answered from the kept tables.
// Every benchmark below without "Kept" in its name measures the first
// command after a change, the figure a learner meets after each
// configuration line and the headline: before each run, outside the timing,
// a write to the network's settings leaves every table as it was but counts
// as a change.  The "Kept" benchmarks measure the same line again on the
// unchanged network.
//
// On generated networks of 10, 20, 50 and 100 routers (or stages), the grid
// and the switched sites also of 500 and 1,000 routers (a chain that long
// would pass the probes' hop limit):
//
//   chain:  N1 - N2 - ... - Nn, ping and traceroute from N1 to the far end
//           of Nn
//   grid:   routers in rows and columns, each linked to its right and lower
//           neighbour, ping and traceroute from one corner to the opposite
//           one
//   stages: N0 = N1 = ... = Nn, two parallel links per stage with different
//           metrics (2^n loop-free paths), traceroute to the far end
//   switched: sites of ten routers on switched LANs (two VLANs over a trunk
//           per site), serial links between sites, ping from the first
//           router to the far end
//
// and on the shapes learners and teachers build (support/bench_networks.h),
// of 50, 100, 500 and 1,000 routers, each named with its shape and the
// router count as its last argument (BM_PingCampus/1000): ping and
// traceroute over the shape's far pair (the campus: the first router to the
// last router's own VLAN, one routed hop across every switch; the areas:
// the far corner of area 1 to the far corner of the last area; the EIGRP and
// static grids: corner to opposite corner, the static grid's target the
// loopback; the RIP tree: the first router of the deepest level to the last
// router), and "show ip route" and, where OSPF runs, "show ip ospf database"
// on the first router of the pair:
//
//   Campus: 2950s in a chain of trunks, five routers per switch on one core
//           VLAN, a VLAN of its own per router, OSPF area 0
//   Areas:  multi-area OSPF, areas of ten routers
//   Eigrp:  the grid running EIGRP
//   Static: the OSPF grid with a loopback, three static routes and a
//           default per router
//   Rip:    a RIP tree of at most 12 hops between two routers
//   EigrpMixed: the EIGRP grid, serial links of 64k, 128k or T1 by column,
//           Ethernet between rows
//   ManyAreas: OSPF areas of three routers around a backbone (333 areas at
//           1,000 routers)
//   Nat:    the OSPF grid with 20 static NAT entries per router and a list
//           of ten entries applied in and out on every interface
//
// A rebuild costs what the process did before it: memory handed back when
// one model is thrown away may have to be faulted in again for the next.
// BM_Ping<shape>AfterOthers/<routers> (Static and Nat) first builds the
// models of every other shape of the same size in the process, then
// measures the ping after a change as BM_Ping<shape> does.  The plain one
// is the figure of a fresh process when it runs before any other shape is
// built: alone, or first in the same run
// (--benchmark_filter='^BM_PingNat(AfterOthers)?/1000$').  On a shared
// machine the whole of a process can run as much as twice as slow as another
// one started a minute later, for every shape alike, so the two figures
// compare best from one run: a figure from each of two processes may
// differ by that much with nothing behind it but the machine.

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
        // The start leaves the default network in the working tables: the
        // benchmark's network takes their place, as a load would.
        vexlab::test::empty_working_network(app.session);
        net.write(app.session);
        app.table_set = vexlab::state::NetworkTableSet::working_set();
        window->engine().switch_device(start, start);
        QTest::keyClick(window->Text1, Qt::Key_Return);  // a prompt of the new device
        QTest::keyClicks(window->Text1, "enable");
        QTest::keyClick(window->Text1, Qt::Key_Return);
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

// Outside the timing: a write that leaves every table as it was, but counts
// as a change of the network, as a configuration line does.
void change_network(Console& console) {
    console.app.session.execute(
        "UPDATE routervariables SET Config_Variable = Config_Variable WHERE rowid = "
        "(SELECT min(rowid) FROM routervariables)");
}

// Which command a run measures: the first after a change of the network,
// or the same line again on the unchanged network.
enum class After { Change, SameLine };

// What a run types and what its answer must show.
struct Line {
    std::string typed;
    std::string expected;  // a text the answer must hold
    bool probe = true;     // a probe fails with "unreachable"
};

Line ping_line(const Console& console) {
    return {"ping " + console.target, "!!!!!"};
}
Line traceroute_line(const Console& console) {
    // The last block of a trace that arrived answers from the target.
    return {"traceroute " + console.target, "Echos to  " + console.target + " ,"};
}
Line route_listing(const Console&) {
    return {"show ip route", "Gateway of last", false};
}
Line database_listing(const Console&) {
    return {"show ip ospf database", "Router Link States", false};
}

// One Enter on the typed line, the first page of the answer on the screen;
// the answer must hold what the line expects.
void run(benchmark::State& state, Console& console, const Line& line, After after = After::Change) {
    auto& engine = console.engine();
    for (auto _ : state) {
        state.PauseTiming();
        // Each Enter starts on a short transcript: what is measured is the
        // line, not a transcript grown by the measurement itself.
        engine.text_control().replace_all(console.app.console.mode.prompt_text);
        QTest::keyClicks(console.window->Text1, QString::fromStdString(line.typed));
        if (after == After::Change) change_network(console);
        const std::size_t before = engine.text().size();
        state.ResumeTiming();
        QTest::keyClick(console.window->Text1, Qt::Key_Return);
        state.PauseTiming();
        const std::string answer = engine.text().substr(before);
        if (answer.find(line.expected) == std::string::npos ||
            (line.probe && answer.find("unreachable") != std::string::npos)) {
            state.SkipWithError(("unexpected answer: " + answer.substr(0, 2000)).c_str());
            break;
        }
        // Leave the pager; a short answer has none.
        if (console.app.console.output.paging_active)
            QTest::keyClick(console.window->Text1, Qt::Key_Q);
        state.ResumeTiming();
    }
}

// The line typed with the console's target after it, the first after a
// change of the network.
void run(benchmark::State& state, Console& console, const std::string& command) {
    run(state, console, {command + " " + console.target, "!!!!!"});
}

// The sizes of the networks that grow to a thousand routers.
void up_to_a_thousand(benchmark::internal::Benchmark* b) {
    for (int size : {10, 20, 50, 100, 500, 1000}) b->Arg(size);
    b->Unit(benchmark::kMillisecond);
}

// The sizes of the shapes learners and teachers build.
void fifty_to_a_thousand(benchmark::internal::Benchmark* b) {
    for (int size : {50, 100, 500, 1000}) b->Arg(size);
    b->Unit(benchmark::kMillisecond);
}

void BM_PingChain(benchmark::State& state) {
    run(state, chain(static_cast<int>(state.range(0))), "ping");
}
BENCHMARK(BM_PingChain)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_TracerouteChain(benchmark::State& state) {
    Console& console = chain(static_cast<int>(state.range(0)));
    run(state, console, traceroute_line(console));
}
BENCHMARK(BM_TracerouteChain)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PingGrid(benchmark::State& state) {
    run(state, grid(static_cast<int>(state.range(0))), "ping");
}
BENCHMARK(BM_PingGrid)->Apply(up_to_a_thousand);

void BM_TracerouteGrid(benchmark::State& state) {
    Console& console = grid(static_cast<int>(state.range(0)));
    run(state, console, traceroute_line(console));
}
BENCHMARK(BM_TracerouteGrid)->Apply(up_to_a_thousand);

void BM_TracerouteStages(benchmark::State& state) {
    run(state, stages(static_cast<int>(state.range(0))), "traceroute");
}
BENCHMARK(BM_TracerouteStages)->Arg(10)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PingSwitched(benchmark::State& state) {
    run(state, switched(static_cast<int>(state.range(0))), "ping");
}
BENCHMARK(BM_PingSwitched)->Apply(up_to_a_thousand);

// ------------------------------------------------ the shapes of 50 to 1,000

Console& shaped(vexlab::test::BenchNetwork (*make)(int), int n) {
    static std::map<vexlab::test::BenchNetwork (*)(int), std::map<int, std::unique_ptr<Console>>>
        caches;
    return cached(caches[make], n, make);
}

struct Shape {
    const char* name;
    vexlab::test::BenchNetwork (*make)(int);
    bool ospf;
};
constexpr Shape kShapes[] = {
    {"Campus", vexlab::test::campus_network, true},
    {"Areas", vexlab::test::areas_network, true},
    {"Eigrp", vexlab::test::eigrp_grid_network, false},
    {"Static", vexlab::test::static_grid_network, true},
    {"Rip", vexlab::test::rip_tree_network, false},
    {"EigrpMixed", vexlab::test::eigrp_mixed_network, false},
    {"ManyAreas", vexlab::test::many_areas_network, true},
    {"Nat", vexlab::test::nat_grid_network, true},
};

struct Command {
    const char* name;
    Line (*line)(const Console&);
    bool ospf_only;
};
constexpr Command kCommands[] = {
    {"Ping", ping_line, false},
    {"Traceroute", traceroute_line, false},
    {"ShowIpRoute", route_listing, false},
    {"ShowIpOspfDatabase", database_listing, true},
};

// BM_<command><shape>/<routers> and BM_<command><shape>Kept/<routers>.
const bool shapes_registered = [] {
    for (const Shape& shape : kShapes)
        for (const Command& command : kCommands) {
            if (command.ospf_only && !shape.ospf) continue;
            for (const After after : {After::Change, After::SameLine}) {
                const std::string name = std::string("BM_") + command.name + shape.name +
                                         (after == After::SameLine ? "Kept" : "");
                benchmark::RegisterBenchmark(name.c_str(), [shape, command,
                                                            after](benchmark::State& state) {
                    Console& console = shaped(shape.make, static_cast<int>(state.range(0)));
                    run(state, console, command.line(console), after);
                })->Apply(fifty_to_a_thousand);
            }
        }
    return true;
}();

// BM_Ping<shape>AfterOthers/<routers>: the ping after a change, in a process
// that has built the model of every other shape of that size first.
const bool rebuilds_registered = [] {
    for (const char* measured : {"Static", "Nat"}) {
        const std::string name = std::string("BM_Ping") + measured + "AfterOthers";
        benchmark::RegisterBenchmark(name.c_str(), [measured](benchmark::State& state) {
            const int routers = static_cast<int>(state.range(0));
            const Shape* own = nullptr;
            for (const Shape& shape : kShapes) {
                if (std::string(shape.name) == measured) {
                    own = &shape;
                    continue;
                }
                Console& other = shaped(shape.make, routers);
                change_network(other);
                other.engine().text_control().replace_all(other.app.console.mode.prompt_text);
                QTest::keyClicks(other.window->Text1,
                                 QString::fromStdString(ping_line(other).typed));
                QTest::keyClick(other.window->Text1, Qt::Key_Return);
                if (other.app.console.output.paging_active)
                    QTest::keyClick(other.window->Text1, Qt::Key_Q);
            }
            Console& console = shaped(own->make, routers);
            run(state, console, ping_line(console));
        })->Apply(fifty_to_a_thousand);
    }
    return true;
}();

}  // namespace
