#pragma once
// A body run in a child process that is stopped before each call it makes
// that changes a file (makes, opens for writing, writes, renames, removes
// one, changes its rights or its length, makes a folder or a link), so that
// a test can kill it there, as a kill -9 would, or make that one call fail:
// a save cut or failed at each of its steps in turn.

#include <functional>
#include <string>

namespace vexlab::test {

// One call of the child that changes a file, about to run.
struct FileStep {
    int number = 0;    // from 0, in the order the child makes them
    std::string call;  // the system call: "openat", "write", "rename", "unlink" ...
    std::string path;  // the file it changes: a path it names, or the file a descriptor is open on
    std::string to;    // a rename's new name; empty for every other call
};

enum class StepAnswer {
    Go,    // the call runs
    Kill,  // the child is killed before it runs
    Fail,  // the call does not run and answers an input/output error (EIO)
};

struct TracedRun {
    // Whether the system let the child be traced (and, for Fail, whether
    // this machine's calls can be failed); when not, the test cannot run.
    bool traced = false;
    bool finished = false;  // the body ran to its end: not killed, not died
    int steps = 0;          // the steps it reached, the one it was killed at included
    std::string said;       // what the body answered, when it finished
};

// Runs `body` in a child process and asks `at` before each of its steps.
// The body answers a text for the test; an exception it lets out answers
// "threw: <what>".
TracedRun run_traced(const std::function<std::string()>& body,
                     const std::function<StepAnswer(const FileStep&)>& at);

}  // namespace vexlab::test
