#pragma once
// The entry point of the benchmarks that drive real windows
// (window_bench_main.cpp) and what it does for them.

#include <functional>

namespace vexlab::test {

// Runs `release` after the benchmarks, while the application object still
// lives, the last given first.  A window a benchmark keeps between its
// cases must be destroyed before the application object is; a
// function-local static holding it would outlive main.
void release_before_application_ends(std::function<void()> release);

}  // namespace vexlab::test
