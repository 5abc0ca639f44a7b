#pragma once
// What may stand where a file is looked for and is no plain file (a named
// pipe, a socket, a device), made only inside a test's own folder, and a
// plain user for tests of what the rights of a file allow: the tests run
// as root, whom the rights never stop.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vexlab::test {

// Each makes the thing at the path and answers whether it could.
bool make_named_pipe(const std::filesystem::path& path);
bool make_socket(const std::filesystem::path& path);
// A character device that reads as the null device, or the zero device
// when `zeros`; only root can make one.
bool make_device(const std::filesystem::path& path, bool zeros = false);

// The user that run_as_plain_user() becomes: no root, in no group of root.
inline constexpr uid_t kPlainUser = 65534;

// Why run_as_plain_user() cannot run here (the test does not run as root),
// or an empty text.
std::string why_no_plain_user();

// Runs `body` in a child process and answers what it answered:
// "threw: <what>" for an exception it let out, and a text that says so
// when the child died or ran longer than a minute (it is killed then).
std::string run_in_child(const std::function<std::string()>& body);

// The same as kPlainUser.  The files of `owned` (each, and a folder with
// everything in it) are given to the user first.
std::string run_as_plain_user(const std::function<std::string()>& body,
                              const std::vector<std::filesystem::path>& owned = {});

// A writer's answer for the tests: the error's text, or "saved".
std::string outcome(const std::function<void()>& save);

}  // namespace vexlab::test
