/*
 * Makes special files (a named pipe, a socket, a character device) at given paths and runs test
 * bodies in a forked child, which may first drop root for kPlainUser. in_child joins the two
 * halves: the child runs the body and writes its answer into a pipe, and the parent reads until
 * the pipe closes or a minute passes, then reaps the child. Files that a plain-user body must
 * touch are handed to that user with give before the fork.
 */
#include "support/special_files.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <exception>

namespace vexlab::test {

namespace fs = std::filesystem;

bool make_named_pipe(const fs::path& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

bool make_socket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // sun_path must hold the name and its ending NUL, so a name as long as the array is refused.
    if (name.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

bool make_device(const fs::path& path, bool zeros) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, zeros ? 5 : 3)) == 0;
}

std::string why_no_plain_user() {
    // An empty text means the plain user can be used here.
    return ::geteuid() == 0 ? std::string()
                            : "needs root to switch to a plain user in a child process";
}

namespace {

void give(const fs::path& path) {
    (void)::lchown(path.c_str(), kPlainUser, kPlainUser);
    std::error_code ec;
    // symlink_status keeps a symlink to a folder from being walked, and errors during the walk end
    // it quietly through ec.
    if (fs::is_directory(fs::symlink_status(path, ec)))
        for (const auto& entry : fs::recursive_directory_iterator(path, ec))
            (void)::lchown(entry.path().c_str(), kPlainUser, kPlainUser);
}

[[noreturn]] void child(int out, const std::function<std::string()>& body, bool plain_user) {
    std::string said;
    // The supplementary groups and the group are dropped before the user, because once the uid is
    // no longer root the other two calls would be refused.
    if (plain_user &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kPlainUser) != 0 || ::setuid(kPlainUser) != 0)) {
        said = "the child could not become the plain user";
    } else {
        try {
            said = body();
        } catch (const std::exception& error) {
            said = std::string("threw: ") + error.what();
        } catch (...) {
            said = "threw something that is no exception";
        }
    }
    // Writes in a loop because write may take only part of the text; a failed write just stops the
    // loop.
    for (std::size_t done = 0; done < said.size();) {
        const ssize_t n = ::write(out, said.data() + done, said.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::_exit(0);
}

// Everything the child writes until it closes its end, or until the time
// is up; whether it closed its end.
bool read_all(int in, std::string& said) {
    // The wait given to poll is recomputed from one fixed deadline, so a poll that returns early
    // or fails loops back and the whole read still ends after a minute.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{in, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        // Zero bytes means every write end is closed, that is, the child has exited; a read error
        // other than EINTR is treated the same way.
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return true;
        }
        said.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string in_child(const std::function<std::string()>& body, bool plain_user) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return "no pipe to the child: " + std::string(std::strerror(errno));
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        return "no child: " + std::string(std::strerror(errno));
    }
    if (pid == 0) {
        ::close(pipe_ends[0]);
        child(pipe_ends[1], body, plain_user);
    }
    ::close(pipe_ends[1]);
    std::string said;
    // The parent closed its own write end first, or this read would never see end of file.
    const bool ended = read_all(pipe_ends[0], said);
    ::close(pipe_ends[0]);
    // Killing before waitpid keeps the wait from blocking on a child that is still running.
    if (!ended) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!ended) return "the child ran longer than a minute and was killed";
    // The child exits with 0 on every path it controls, so any other end, such as a signal, is
    // reported together with whatever the child had written.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child died (" + said + ")";
    return said;
}

}  // namespace

std::string run_in_child(const std::function<std::string()>& body) {
    return in_child(body, false);
}

std::string run_as_plain_user(const std::function<std::string()>& body,
                              const std::vector<fs::path>& owned) {
    // Ownership is changed here in the parent, while it is still root, before the child gives up
    // root.
    for (const auto& path : owned) give(path);
    return in_child(body, true);
}

std::string outcome(const std::function<void()>& save) {
    try {
        save();
        return "saved";
    } catch (const std::exception& error) {
        // Only std::exception is caught; anything else that is thrown passes on to the test.
        return error.what();
    }
}

}  // namespace vexlab::test
