#include "support/file_steps.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>

namespace vexlab::test {

namespace {

namespace fs = std::filesystem;

// Where a call names what it changes, by the positions of its arguments.
struct CallForm {
    long number;
    const char* name;
    int path = -1;   // a path argument
    int dir = -1;    // the folder descriptor a relative path is taken in
    int fd = -1;     // a descriptor argument, for calls on an open file
    int flags = -1;  // open's flags: only an open for writing changes a file
    int to = -1;     // a rename's or a link's new name
    int to_dir = -1;
};

const CallForm kForms[] = {
#ifdef SYS_open
    {SYS_open, "open", 0, -1, -1, 1},
#endif
#ifdef SYS_creat
    {SYS_creat, "creat", 0},
#endif
    {SYS_openat, "openat", 1, 0, -1, 2},
    {SYS_write, "write", -1, -1, 0},
    {SYS_pwrite64, "pwrite64", -1, -1, 0},
    {SYS_writev, "writev", -1, -1, 0},
    {SYS_pwritev, "pwritev", -1, -1, 0},
    {SYS_ftruncate, "ftruncate", -1, -1, 0},
    {SYS_fallocate, "fallocate", -1, -1, 0},
    {SYS_fchmod, "fchmod", -1, -1, 0},
    {SYS_truncate, "truncate", 0},
    {SYS_fchmodat, "fchmodat", 1, 0},
#ifdef SYS_chmod
    {SYS_chmod, "chmod", 0},
#endif
#ifdef SYS_rename
    {SYS_rename, "rename", 0, -1, -1, -1, 1},
#endif
    {SYS_renameat, "renameat", 1, 0, -1, -1, 3, 2},
    {SYS_renameat2, "renameat2", 1, 0, -1, -1, 3, 2},
#ifdef SYS_unlink
    {SYS_unlink, "unlink", 0},
#endif
#ifdef SYS_rmdir
    {SYS_rmdir, "rmdir", 0},
#endif
    {SYS_unlinkat, "unlinkat", 1, 0},
#ifdef SYS_mkdir
    {SYS_mkdir, "mkdir", 0},
#endif
    {SYS_mkdirat, "mkdirat", 1, 0},
#ifdef SYS_link
    {SYS_link, "link", 0, -1, -1, -1, 1},
#endif
    {SYS_linkat, "linkat", 1, 0, -1, -1, 3, 2},
#ifdef SYS_symlink
    {SYS_symlink, "symlink", 1},
#endif
    {SYS_symlinkat, "symlinkat", 2, 1},
};

std::string proc(pid_t pid, const std::string& rest) {
    return "/proc/" + std::to_string(pid) + "/" + rest;
}

// A text of the child's memory, up to its NUL.
std::string child_text(pid_t pid, std::uint64_t address) {
    std::string text;
    const int mem = ::open(proc(pid, "mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return text;
    char buffer[256];
    for (bool done = false; !done && text.size() < 8192;) {
        const ssize_t got =
            ::pread(mem, buffer, sizeof buffer, static_cast<off_t>(address + text.size()));
        if (got <= 0) break;
        for (ssize_t i = 0; i < got && !done; ++i) {
            if (buffer[i] == '\0')
                done = true;
            else
                text += buffer[i];
        }
    }
    ::close(mem);
    return text;
}

std::string link_target(const std::string& link) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    return ec ? std::string() : target.string();
}

// A path the child named, made absolute as the child takes it.
std::string child_path(pid_t pid, const __ptrace_syscall_info& info, int path, int dir) {
    std::string named = child_text(pid, info.entry.args[path]);
    if (named.empty() || named.front() == '/') return named;
    const auto dir_fd = dir < 0 ? AT_FDCWD : static_cast<int>(info.entry.args[dir]);
    const std::string base = link_target(
        dir_fd == AT_FDCWD ? proc(pid, "cwd") : proc(pid, "fd/" + std::to_string(dir_fd)));
    return (fs::path(base) / named).string();
}

// The step the call is, or nothing when it changes no file: a read-only
// open, a write to a pipe or to the terminal.
std::optional<FileStep> file_step(pid_t pid, const __ptrace_syscall_info& info) {
    for (const CallForm& form : kForms) {
        if (static_cast<long>(info.entry.nr) != form.number) continue;
        FileStep step;
        step.call = form.name;
        if (form.fd >= 0) {
            const std::string fd =
                proc(pid, "fd/" + std::to_string(static_cast<int>(info.entry.args[form.fd])));
            struct stat status {};
            if (::stat(fd.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
            step.path = link_target(fd);
            return step;
        }
        if (form.flags >= 0) {
            const auto flags = static_cast<int>(info.entry.args[form.flags]);
            if ((flags & O_ACCMODE) == O_RDONLY && (flags & (O_CREAT | O_TRUNC)) == 0)
                return std::nullopt;
        }
        step.path = child_path(pid, info, form.path, form.dir);
        if (form.to >= 0) step.to = child_path(pid, info, form.to, form.to_dir);
        return step;
    }
    return std::nullopt;
}

// Makes the call the child is about to make no call, and the next stop,
// its end, answer the error.  Whether this machine lets it be done.
#if defined(__x86_64__)
bool skip_call(pid_t pid) {
    user_regs_struct regs{};
    if (::ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0) return false;
    regs.orig_rax = static_cast<unsigned long long>(-1);
    return ::ptrace(PTRACE_SETREGS, pid, nullptr, &regs) == 0;
}

void answer_error(pid_t pid, int error) {
    user_regs_struct regs{};
    if (::ptrace(PTRACE_GETREGS, pid, nullptr, &regs) != 0) return;
    regs.rax = static_cast<unsigned long long>(-error);
    ::ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
}
#else
bool skip_call(pid_t) {
    return false;
}

void answer_error(pid_t, int) {}
#endif

[[noreturn]] void child(int out, const std::function<std::string()>& body) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
    ::raise(SIGSTOP);
    std::string said;
    try {
        said = body();
    } catch (const std::exception& error) {
        said = std::string("threw: ") + error.what();
    }
    for (std::size_t done = 0; done < said.size();) {
        const ssize_t n = ::write(out, said.data() + done, said.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
}

void end(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

}  // namespace

TracedRun run_traced(const std::function<std::string()>& body,
                     const std::function<StepAnswer(const FileStep&)>& at) {
    TracedRun run;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return run;
    // The answer waits in the pipe until the child has ended.
    ::fcntl(ends[0], F_SETPIPE_SZ, 1 << 20);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ends[0]);
        child(ends[1], body);
    }
    ::close(ends[1]);
    int status = 0;
    // A child that could not be traced has ended already.
    const bool stopped = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status);
    if (!stopped ||
        ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        if (stopped) end(pid);
        ::close(ends[0]);
        return run;
    }
    run.traced = true;
    bool ended = false;
    int signal = 0;
    bool failing = false;  // the call that ends next is one made to fail
    while (::ptrace(PTRACE_SYSCALL, pid, nullptr, signal) == 0) {
        signal = 0;
        if (::waitpid(pid, &status, 0) != pid) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            run.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            ended = true;
            break;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) continue;
        if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
            if (failing) answer_error(pid, EIO);
            failing = false;
            continue;
        }
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
        auto step = file_step(pid, info);
        if (!step) continue;
        step->number = run.steps++;
        const StepAnswer answer = at(*step);
        if (answer == StepAnswer::Fail) {
            failing = skip_call(pid);
            run.traced = failing;
        }
        if (answer == StepAnswer::Kill || !run.traced) break;
    }
    if (!ended) end(pid);
    if (run.finished) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            run.said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    return run;
}

}  // namespace vexlab::test
