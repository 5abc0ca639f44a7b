// The entry point of the benchmarks that drive real windows: an application
// object, offscreen unless a platform is chosen, with the program's identity
// (where its settings live), kept running while windows open and close.

#include "bench/window_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <vector>

#include "app/ui/program.h"

namespace vexlab::test {

namespace {

std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

}  // namespace

void release_before_application_ends(std::function<void()> release) {
    releases().push_back(std::move(release));
}

}  // namespace vexlab::test

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    vexlab::app::set_application_identity();
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& releases = vexlab::test::releases();
    while (!releases.empty()) {
        const auto release = std::move(releases.back());
        releases.pop_back();
        release();
    }
    return 0;
}
