// "show running-config" and "show ip route" on a router in the middle of a
// generated network of 100 routers (with a switch and a workstation each),
// every addressed interface up and in OSPF: the Enter that runs the line in
// the console window (offscreen), to its first page on the screen, and the
// builders alone.  And the routing table's builder at the end of the
// benchmark chain and in the corner of the benchmark grid of 50, 100, 500
// and 1,000 routers running OSPF (support/bench_networks.h), where every
// network of the whole network is listed.
//
// The routing tables are kept between commands until the network changes
// (reachability/network_model.h): each run of "show ip route" follows a
// change of the network made outside the timing, so that it measures the
// tables worked out, not the kept ones.

#include <benchmark/benchmark.h>

#include <QPlainTextEdit>
#include <QTest>

#include "commands/show/show_output.h"
#include "console/ui/frmRoutSim.h"
#include "example_network.h"
#include "networkfiles/network_loader.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"
#include "support/bench_networks.h"
#include "support/generated_network.h"
#include "support/network_state.h"
#include "support/test_database.h"

namespace {

using namespace vexlab;

constexpr const char* kRouter = "R50";

// The network file of 300 devices, written once.
const std::string& exported_file() {
    static test::DefaultNetwork scratch;
    static const std::string path = scratch.write_file(
        "large.exp", examples::export_text(scratch.app.session, test::generated_network(300)));
    return path;
}

// Opens the network as Open Exported File does and runs OSPF area 0 on
// every interface that has an address (both ends of each link know it); the
// console ends up on the router in the middle.
void open_large_network(state::AppState& app) {
    networkfiles::load_network(app, exported_file(), state::NetworkLoad::ExportedFile);
    app.session.execute(
        "UPDATE ospf_ip SET nw_protocol = 'o', int_status = 1, int_area_num = 0, "
        "nxt_int_area_num = 0 WHERE ip <> 'UA'");
    app.session.execute("UPDATE route_ip SET int_status = 1 WHERE ip <> 'UA'");
}

// Outside the timing: a write that leaves every table as it was, but counts
// as a change of the network, as a configuration line does.
void change_network(db::DatabaseSession& session) {
    session.execute(
        "UPDATE routervariables SET Config_Variable = Config_Variable WHERE rowid = "
        "(SELECT min(rowid) FROM routervariables)");
}

void BM_ShowInConsoleWindow(benchmark::State& state, const char* line) {
    test::DefaultNetwork net;
    state::AppState& app = net.app;
    platform::ScriptedDialogs dialogs;
    console::frmRoutSim window(app, dialogs);
    window.Form_Load();
    open_large_network(app);
    window.engine().switch_device(kRouter, kRouter);
    window.show();
    QTest::keyClicks(window.Text1, "enable");
    QTest::keyClick(window.Text1, Qt::Key_Return);

    std::size_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run starts on a short transcript, as after a few commands.
        window.engine().text_control().replace_all("R50#");
        QTest::keyClicks(window.Text1, line);
        change_network(app.session);
        const std::size_t before = window.engine().text().size();
        state.ResumeTiming();
        QTest::keyClick(window.Text1, Qt::Key_Return);
        state.PauseTiming();
        shown = window.engine().text().size() - before;
        // Leave the pager; a short listing has none.
        if (app.console.output.paging_active) QTest::keyClick(window.Text1, Qt::Key_Q);
        state.ResumeTiming();
    }
    state.counters["chars_shown"] = static_cast<double>(shown);
    window.close();
}
BENCHMARK_CAPTURE(BM_ShowInConsoleWindow, running_config, "show running-config")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShowInConsoleWindow, ip_route, "show ip route")->Unit(benchmark::kMicrosecond);

void BM_BuildShowOutput(benchmark::State& state, const char* key) {
    test::DefaultNetwork net;
    state::AppState& app = net.app;
    open_large_network(app);
    const state::NetworkTableSet tables = state::NetworkTableSet::working_set();
    commands::show::ShowContext context(app.session, tables);
    context.device = kRouter;
    context.host_name = kRouter;
    std::size_t size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        change_network(app.session);
        state.ResumeTiming();
        auto out = commands::show::build_show_output(key, context);
        size = out.text.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK_CAPTURE(BM_BuildShowOutput, running_config, "show Router running-config")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildShowOutput, ip_route, "show Router ip route")
    ->Unit(benchmark::kMicrosecond);

void BM_RouteTable(benchmark::State& state, test::BenchNetwork (*make)(int)) {
    const test::BenchNetwork bench = make(static_cast<int>(state.range(0)));
    test::TempDir folder;
    test::fresh_database(folder.file("commandsbackup.mdb"));
    db::DatabaseSession session;
    session.open(folder.file("commandsbackup.mdb"));
    bench.network.write(session);
    const state::NetworkTableSet tables = state::NetworkTableSet::working_set();
    commands::show::ShowContext context(session, tables);
    context.device = bench.first;
    context.host_name = bench.first;
    std::size_t size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        change_network(session);
        state.ResumeTiming();
        auto out = commands::show::build_show_output("show Router ip route", context);
        size = out.text.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["chars"] = static_cast<double>(size);
}
BENCHMARK_CAPTURE(BM_RouteTable, chain, test::chain_network)
    ->Arg(50)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RouteTable, grid, test::grid_network)
    ->Arg(50)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
// Sites of routers on switched LANs (two VLANs over a trunk), learning across
// them.
BENCHMARK_CAPTURE(BM_RouteTable, switched, test::switched_network)
    ->Arg(50)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
