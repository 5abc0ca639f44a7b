#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "platform/descriptor.h"
#include "platform/line_file.h"

namespace vexlab::platform {

namespace fs = std::filesystem;

namespace {

// "<target name>" + marker + twelve letters or digits.
constexpr std::string_view kTemporaryMarker = ".vexlab-tmp-";
constexpr std::string_view kCopyMarker = ".vexlab-old-";
constexpr std::string_view kLockSuffix = ".vexlab-lock";
// Earlier versions noted a replacement they had decided in a file of this
// form; nothing reads them any more.
constexpr std::string_view kNoteMarker = ".vexlab-commit-";
constexpr std::size_t kSuffixLength = 12;
constexpr auto kLockRetry = std::chrono::milliseconds(20);
// Rights of a lock file: any user's writer of the folder opens it for writing.
constexpr mode_t kLockRights = 0666;

std::string reason(int error) {
    return std::strerror(error);
}

std::string folder_of(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    return folder.string();
}

std::string name_of(const std::string& path) {
    return fs::path(path).filename().string();
}

std::string in_folder(const std::string& folder, std::string_view name) {
    return (fs::path(folder) / name).string();
}

// Makes renames and removals in the folder durable: the error number of a
// failure, 0 when done.
int flush_folder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    const int error = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    return error;
}

// A save whose new file is in place but whose folder did not reach the disk:
// the file reads new now, and a stop of the machine may still lose it.
std::string written_but_not_flushed(const std::string& target, int error) {
    return target + " is written, but its folder could not be flushed to the disk (" +
           reason(error) + "): the new file may be lost if the machine stops now";
}

bool is_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_name_character(char c) {
    return is_letter_or_digit(c) || c == '.' || c == '_' || c == '-';
}

bool all_of(std::string_view text, bool (*test)(char)) {
    for (char c : text)
        if (!test(c)) return false;
    return true;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Twelve letters or digits from the system's random source: the names of
// two writers, in two processes or two threads, never meet.
std::string random_suffix() {
    static constexpr std::string_view kCharacters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i)
        suffix += kCharacters[source() % kCharacters.size()];
    return suffix;
}

// The open file is still the one the path names: a lock taken on a file
// that was removed, or replaced, in the meantime holds nothing.
bool still_named(int fd, const std::string& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Opens a writer's file to take its lock, never through a link: open for
// writing where the file's rights allow it, as a lock on some shared
// folders' file systems (NFS) takes a descriptor open for writing; open for
// reading where they do not (a file of another user), which serves on
// other file systems.  -1 with errno when neither opens.
int open_for_lock(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0 || (errno != EACCES && errno != EPERM)) return fd;
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
}

// Makes the lock file, or opens the one that is there; -1 with errno when
// it can do neither.  A new one is given its rights whatever the mask of
// the process, and `made` tells that it was made here.
int open_lock_file(const std::string& path, bool* made_here = nullptr) {
    if (made_here) *made_here = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int made =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kLockRights);
        if (made >= 0) {
            // Without the rights the lock works all the same, for this user.
            (void)::fchmod(made, kLockRights);
            if (made_here) *made_here = true;
            return made;
        }
        if (errno != EEXIST) return -1;
        const int opened = open_for_lock(path);
        // One that went between the two attempts is made again.
        if (opened >= 0 || errno != ENOENT) return opened;
    }
    return -1;
}

// Takes the lock of the open file without waiting: 0 when taken and the
// file is still the one the path names, else the error number (EWOULDBLOCK
// when another holds it, ENOENT when the file went).
int lock_now(int fd, const std::string& path) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno;
    return still_named(fd, path) ? 0 : ENOENT;
}

// Opens the file and takes its lock without waiting: the descriptor, or -1
// when another holds the lock, the file is gone or cannot be opened.
int take_lock_now(const std::string& path, bool make = false) {
    Descriptor fd(make ? open_lock_file(path) : open_for_lock(path));
    if (fd.get() < 0 || lock_now(fd.get(), path) != 0) return -1;
    return fd.release();
}

// A lock file let go: removed while still held, so that a writer waiting
// on it finds it gone and makes a new one.
void let_go(const std::string& path, int fd) {
    ::unlink(path.c_str());
    ::close(fd);
}

// --- What writers leave ----------------------------------------------------

enum class LeftKind { Temporary, Copy, Lock, Earlier };

struct Left {
    std::string path;
    LeftKind kind = LeftKind::Earlier;
    std::string target;  // the name of the file it was for
    std::string suffix;  // of a temporary file and a copy
    int fd = -1;         // its lock, once taken
    bool keep = false;
};

// "<machine>-<process>-<six characters>" or "<process>-<six characters>":
// the end of a temporary file's name of earlier versions, and with no
// machine, of their notes.
bool is_earlier_suffix(std::string_view rest, bool with_machine) {
    const std::size_t dash = rest.rfind('-');
    if (dash == std::string_view::npos || rest.size() - dash - 1 != 6 ||
        !all_of(rest.substr(dash + 1), is_letter_or_digit))
        return false;
    const std::string_view head = rest.substr(0, dash);
    const std::size_t machine_end = with_machine ? head.rfind('-') : std::string_view::npos;
    const std::string_view process =
        machine_end == std::string_view::npos ? head : head.substr(machine_end + 1);
    if (process.empty() || process.size() > 9 || !all_of(process, is_digit)) return false;
    if (machine_end == std::string_view::npos) return true;
    return machine_end > 0 && all_of(head.substr(0, machine_end), is_name_character);
}

// The file of the folder as a writer of ours leaves it, or nothing: every
// form begins with the name of the file it was for.
std::optional<Left> left_by_writer(const std::string& folder, const std::string& name) {
    Left left;
    left.path = in_folder(folder, name);
    if (name.size() > kLockSuffix.size() && name.ends_with(kLockSuffix)) {
        left.kind = LeftKind::Lock;
        left.target = name.substr(0, name.size() - kLockSuffix.size());
        return left;
    }
    for (const auto& [marker, kind] : {std::pair{kTemporaryMarker, LeftKind::Temporary},
                                       std::pair{kCopyMarker, LeftKind::Copy}}) {
        const std::size_t at = name.rfind(marker);
        if (at == std::string::npos || at == 0) continue;
        const std::string_view rest = std::string_view(name).substr(at + marker.size());
        left.target = name.substr(0, at);
        if (rest.size() == kSuffixLength && all_of(rest, is_letter_or_digit)) {
            left.kind = kind;
            left.suffix = std::string(rest);
            return left;
        }
        if (kind == LeftKind::Temporary && is_earlier_suffix(rest, true)) return left;
    }
    const std::size_t note = name.rfind(kNoteMarker);
    if (note != std::string::npos && note > 0 &&
        is_earlier_suffix(std::string_view(name).substr(note + kNoteMarker.size()), false)) {
        left.target = name.substr(0, note);
        return left;
    }
    return std::nullopt;
}

// The lock of the files that a cut change of files together was for, held
// while its copies are put back; nothing when a living writer holds it.
struct PairLock {
    std::string path;
    int fd = -1;
    bool ours = false;  // taken here, let go here
    ~PairLock() {
        if (ours) let_go(path, fd);
    }
};

// What the folder's writers' files are acted on: all of them (a start, a
// save), or only a change of files together cut between its renames (an
// open of those files, which leaves the rest to the next save or start).
enum class Scope { Everything, CutChanges };

bool in_change(const Left& left) {
    return (left.kind == LeftKind::Temporary || left.kind == LeftKind::Copy) &&
           !left.suffix.empty();
}

// A temporary file and a copy of one change of files together: each
// names the other by its twelve characters.
bool has_partner(const std::vector<Left>& all, const Left& left) {
    if (!in_change(left)) return false;
    return std::any_of(all.begin(), all.end(), [&](const Left& other) {
        return in_change(other) && other.kind != left.kind && other.suffix == left.suffix;
    });
}

// The writers' files of the folder that are in scope, not yet locked.
// `only` names the files whose leftovers are meant (a writer's own files),
// empty for every one; the other files of a change they were part of come
// with them, so that a change is never judged by half of its files.
std::vector<Left> leftovers(const std::string& folder, const std::vector<std::string>& only,
                            Scope scope) {
    std::vector<Left> all;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->symlink_status(kind).type() != fs::file_type::regular) continue;
        if (auto left = left_by_writer(folder, it->path().filename().string()))
            all.push_back(std::move(*left));
    }
    auto named = [&](const Left& left) {
        return only.empty() || std::find(only.begin(), only.end(), left.target) != only.end();
    };
    std::vector<Left> named_changes;
    for (const Left& left : all)
        if (named(left)) named_changes.push_back(left);
    std::vector<Left> meant;
    for (const Left& left : all) {
        if (!named(left) && !has_partner(named_changes, left)) continue;
        if (scope == Scope::CutChanges && !has_partner(all, left)) continue;
        meant.push_back(left);
    }
    return meant;
}

// The leftovers whose lock could be taken: no living writer holds those.
std::vector<Left> dead(std::vector<Left> candidates) {
    std::vector<Left> found;
    for (Left& left : candidates) {
        left.fd = take_lock_now(left.path);
        if (left.fd >= 0) found.push_back(std::move(left));
    }
    return found;
}

// Whether the two folders are one, however their paths are written.
bool same_folder(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Whether the two files hold the same bytes; nothing when either cannot be
// read.
std::optional<bool> same_bytes(const std::string& a, const std::string& b) {
    const Descriptor first(::open(a.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const Descriptor second(::open(b.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (first.get() < 0 || second.get() < 0) return std::nullopt;
    std::vector<char> one(std::size_t{1} << 16), other(one.size());
    auto fill = [](int fd, std::vector<char>& buffer) -> ssize_t {
        std::size_t got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return static_cast<ssize_t>(got);
    };
    for (;;) {
        const ssize_t a_got = fill(first.get(), one);
        const ssize_t b_got = fill(second.get(), other);
        if (a_got < 0 || b_got < 0) return std::nullopt;
        if (a_got != b_got || !std::equal(one.begin(), one.begin() + a_got, other.begin()))
            return false;
        if (a_got == 0) return true;
    }
}

// A change whose last file lies behind a link in another folder (see
// write_files_together) leaves its temporary file here, beside the link,
// holding the last file's new bytes: the change went through its last
// rename when the file the link names holds those bytes, and was cut
// before it when that file holds others.  Nothing for a temporary file of
// a change in this folder alone, and when that file cannot be read.
enum class BehindLink { No, Done, Cut, Unknown };

BehindLink change_behind_link(const std::string& folder, const Left& last) {
    const std::string link = in_folder(folder, last.target);
    struct stat status {};
    if (::lstat(link.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return BehindLink::No;
    std::string file;
    try {
        file = final_target(link);
    } catch (const FileWriteError&) {
        return BehindLink::Unknown;
    }
    if (same_folder(folder_of(file), folder)) return BehindLink::No;
    const std::optional<bool> same = same_bytes(file, last.path);
    if (!same) return BehindLink::Unknown;
    return *same ? BehindLink::Done : BehindLink::Cut;
}

// The lock of a file, beside the file its path names in the end.
std::string lock_of(const std::string& folder, const std::string& name) {
    std::string file = in_folder(folder, name);
    try {
        file = final_target(file);
    } catch (const FileWriteError&) {
        // Links that go round in a circle: no writer takes a lock there.
    }
    return file + std::string(kLockSuffix);
}

// Puts back the copies of each dead writer's change that was cut before
// its last rename (its last temporary file lies beside copies of the same
// change): the files before the last may be new already, and putting the
// copies back leaves the old files whole.  A change whose last file lies
// behind a link is put back only when it was cut, and left for a later
// try when the file the link names cannot be read.  Whether a file was put
// back.
bool put_back_cut_changes(const std::string& folder, std::vector<Left>& found,
                          const std::string& held) {
    auto dead_lock_of = [&](const std::string& target) {
        return std::any_of(found.begin(), found.end(), [&](const Left& left) {
            return left.kind == LeftKind::Lock && left.target == target;
        });
    };
    bool changed = false;
    for (Left& copy : found) {
        if (copy.kind != LeftKind::Copy) continue;
        const auto last = std::find_if(found.begin(), found.end(), [&](const Left& left) {
            return left.kind == LeftKind::Temporary && left.suffix == copy.suffix;
        });
        if (last == found.end()) continue;  // the change was done: the copy is of no use
        PairLock lock;
        lock.path = lock_of(folder, last->target);
        if (last->target != held && !dead_lock_of(last->target)) {
            lock.fd = take_lock_now(lock.path, true);
            lock.ours = lock.fd >= 0;
            // A living writer of these files is at work: it sets them right
            // itself before it writes.
            if (!lock.ours) {
                copy.keep = last->keep = true;
                continue;
            }
        }
        const BehindLink behind = change_behind_link(folder, *last);
        if (behind == BehindLink::Done) continue;  // the copy is of no use
        if (behind == BehindLink::Unknown) {
            copy.keep = last->keep = true;
            continue;
        }
        const std::string target = in_folder(folder, copy.target);
        struct stat now {};
        const bool placeable =
            ::lstat(target.c_str(), &now) == 0 ? S_ISREG(now.st_mode) : errno == ENOENT;
        if (placeable && std::rename(copy.path.c_str(), target.c_str()) == 0) {
            copy.keep = true;  // it is the file now
            changed = true;
        } else {
            // Something else than the file stands there, or it cannot be
            // put back: the copy and the temporary file stay for a later try.
            copy.keep = last->keep = true;
        }
    }
    return changed;
}

// Sets right what dead writers left in the folder.  `only` names the files
// whose leftovers are looked at (a writer's own files), empty for every
// one; `held` is the name of a file whose lock the caller holds (a writer
// about to replace it), empty for none.
void set_right(const std::string& folder, const std::vector<std::string>& only,
               const std::string& held, Scope scope = Scope::Everything) {
    std::vector<Left> found = dead(leftovers(folder, only, scope));
    if (put_back_cut_changes(folder, found, held) && flush_folder(folder) != 0) {
        // The files put back may not be on the disk: nothing that proves
        // the cut goes before they are.
        for (Left& left : found) left.keep = true;
    }
    bool removed = false;
    for (Left& left : found) {
        if (!left.keep && ::unlink(left.path.c_str()) == 0) removed = true;
        ::close(left.fd);
    }
    if (removed) flush_folder(folder);
}

// --- What a save may replace ----------------------------------------------

// Why the file that stands at the target may not be replaced, or nothing.
std::optional<std::string> why_kept(const std::string& target, const struct stat& old) {
    if (auto why = not_a_file(old.st_mode)) return why;
    if (old.st_nlink > 1)
        return "the file has " + std::to_string(old.st_nlink - 1) +
               " other name(s) (hard links), which a new file put in its place would leave on "
               "the old content";
    // A file with no write right at all is read-only for everyone, the
    // system's administrator too, whom the rights themselves never stop.
    if ((old.st_mode & 0222) == 0) return std::string("the file is read-only");
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EPERM))
        return std::string("the file is read-only for this user");
    return std::nullopt;
}

// Throws FileRefusedError when what stands at the target (the end of its
// links) may not be replaced; answers whether a file stands there.
bool check_replaceable(const std::string& target, struct stat& old) {
    if (::lstat(target.c_str(), &old) != 0) return false;
    if (auto why = why_kept(target, old))
        throw FileRefusedError("cannot write " + target + ": " + *why + ".  Nothing was written");
    return true;
}

// A path that is itself a symbolic link.
bool is_link(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A folder of files written together, with the names of the change's
// files that lie there, the last one's last.
struct ChangeFolder {
    std::string folder;
    std::vector<std::string> names;
};

// Where files written together lie: the folder of the file the last path
// names in the end, and, when the last path is a link into another folder,
// the link's own folder, where the change keeps its last file's new bytes
// beside the link under the name of its temporary file (see
// write_files_together).  `at` gives each file's folder, kApart for a file
// in neither.
struct Placement {
    static constexpr std::size_t kApart = static_cast<std::size_t>(-1);
    std::vector<std::string> targets;  // each path's final target
    std::vector<std::size_t> at;
    std::vector<ChangeFolder> folders;  // the last file's, then the link's
};

// Throws FileWriteError when links cannot be followed.
Placement placement(const std::vector<std::string>& paths) {
    Placement place;
    for (const auto& path : paths) place.targets.push_back(final_target(path));
    const std::string& last = place.targets.back();
    place.folders.push_back({folder_of(last), {}});
    const std::string link_folder = folder_of(paths.back());
    if (is_link(paths.back()) && !same_folder(link_folder, place.folders[0].folder))
        place.folders.push_back({link_folder, {}});
    for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
        std::size_t at = Placement::kApart;
        for (std::size_t f = 0; f < place.folders.size() && at == Placement::kApart; ++f)
            if (same_folder(folder_of(place.targets[i]), place.folders[f].folder)) at = f;
        place.at.push_back(at);
        if (at != Placement::kApart) place.folders[at].names.push_back(name_of(place.targets[i]));
    }
    place.at.push_back(0);
    place.folders[0].names.push_back(name_of(last));
    if (place.folders.size() > 1) place.folders[1].names.push_back(name_of(paths.back()));
    return place;
}

// The error of a lock that the file system does not take at all (a shared
// folder without its lock service), whatever the file.
bool locks_unsupported(int error) {
    return error == ENOLCK || error == EOPNOTSUPP;
}

std::string no_locks_in(const std::string& target) {
    return "cannot write " + target + ": the file system of its folder " + folder_of(target) +
           " does not support locks, which the program takes on the files it writes so that "
           "two writers never change one file at once.  Nothing was written";
}

// Why the lock file could not be opened or locked (`locking`), for a user:
// another user's lock file is named as such, not by the system's error.
// A lock file that cannot be opened for writing is opened for reading,
// which some file systems do not lock through (EBADF).
std::string cannot_lock(const std::string& target, const std::string& lock, int error,
                        bool locking) {
    if (locking && locks_unsupported(error)) return no_locks_in(target);
    const bool others =
        locking ? error == EBADF
                : (error == EACCES || error == EPERM) && ::access(lock.c_str(), F_OK) == 0;
    if (others)
        return "cannot write " + target + ": its lock " + lock +
               " belongs to another user and cannot be taken by this one.  Nothing was written";
    return "cannot write " + target + ": cannot " + (locking ? "lock " : "make its lock ") + lock +
           ": " + reason(error);
}

// The file a link led to, in its folder's own path once that folder's
// links and "..", which the link's text may hold, are resolved: the path a
// message shows is the one the user finds the file at.  As it is when the
// folder cannot be resolved.
std::string in_resolved_folder(const std::string& file) {
    std::error_code ec;
    const fs::path folder = fs::canonical(fs::path(file).parent_path(), ec);
    if (ec || folder.empty()) return file;
    return (folder / fs::path(file).filename()).string();
}

}  // namespace

std::string final_target(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return hop == 0 ? current : in_resolved_folder(current);
        std::error_code ec;
        fs::path next = fs::read_symlink(current, ec);
        if (ec) throw FileWriteError("cannot follow the link " + current + ": " + ec.message());
        if (next.is_relative()) next = fs::path(current).parent_path() / next;
        current = next.string();
    }
    throw FileWriteError("cannot write " + path + ": its symbolic links go round in a circle");
}

// --- FileLock --------------------------------------------------------------

FileLock::FileLock(const std::string& path, std::chrono::milliseconds wait) {
    const std::string target = final_target(path);
    path_ = target + std::string(kLockSuffix);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        bool made = false;
        Descriptor fd(open_lock_file(path_, &made));
        if (fd.get() < 0) throw FileWriteError(cannot_lock(target, path_, errno, false));
        // ENOENT: its holder let go of it and removed it; the next one is made.
        const int error = lock_now(fd.get(), path_);
        if (error == 0) {
            fd_ = fd.release();
            return;
        }
        if (error != ENOENT && error != EWOULDBLOCK && error != EINTR) {
            // A lock file made here that cannot be locked could be locked
            // by nobody, and so never be removed by a later writer or start.
            if (made && still_named(fd.get(), path_)) ::unlink(path_.c_str());
            throw FileWriteError(cannot_lock(target, path_, error, true));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw FileBusyError("cannot write " + target +
                                ": the file is busy: another instance of the program is "
                                "changing it.  Nothing was written; try again");
        std::this_thread::sleep_for(kLockRetry);
    }
}

FileLock::~FileLock() {
    let_go(path_, fd_);
}

// --- AtomicFile ------------------------------------------------------------

AtomicFile::AtomicFile(std::string path) : target_(final_target(path)) {
    create();
}

void AtomicFile::create() {
    struct stat old {};
    const bool replacing = check_replaceable(target_, old);
    make_temporary(replacing ? std::optional<unsigned>(old.st_mode & 07777) : std::nullopt);
}

void AtomicFile::make_temporary(std::optional<unsigned> rights) {
    // The temporary file lies in the target's own folder, so the rename never
    // crosses a file system and either happens whole or not at all.
    const std::string folder = folder_of(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp =
            in_folder(folder, name_of(target_) + std::string(kTemporaryMarker) + random_suffix());
        // The mask of the process applies to a new file's rights as to any
        // file the program makes.
        Descriptor fd(
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd.get() < 0) {
            const int error = errno;
            if (error == EEXIST) continue;
            throw FileWriteError("cannot create a file beside " + target_ + ": " + reason(error));
        }
        // Locked from here to the end of the write.  The clean-up of a
        // starting instance may have taken the lock first, taking the new
        // file for a dead writer's: then it removes it, and another is made.
        // A lock the file system refuses would refuse every name: the file
        // goes, and the save says why.
        if (const int error = lock_now(fd.get(), temp); error == EWOULDBLOCK || error == ENOENT) {
            continue;
        } else if (error != 0) {
            ::unlink(temp.c_str());
            if (locks_unsupported(error)) throw FileWriteError(no_locks_in(target_));
            throw FileWriteError("cannot write " + target_ + ": cannot lock the new file " + temp +
                                 ": " + reason(error));
        }
        // The new file keeps the rights of the one it replaces.
        if (rights && ::fchmod(fd.get(), static_cast<mode_t>(*rights)) != 0) {
            const int error = errno;
            ::unlink(temp.c_str());
            throw FileWriteError("cannot write " + target_ + ": set its rights: " + reason(error));
        }
        temp_ = temp;
        fd_ = fd.release();
        return;
    }
    throw FileWriteError("cannot create a file beside " + target_ + ": no free name");
}

AtomicFile::~AtomicFile() {
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
    release();
}

void AtomicFile::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void AtomicFile::fail(const std::string& what) {
    const std::string why = reason(errno);
    throw FileWriteError("cannot write " + target_ + ": " + what + ": " + why);
}

void AtomicFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            fail("write");
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
}

void AtomicFile::finish() {
    if (::fsync(fd_) != 0) fail("flush");
}

void AtomicFile::rename_into_place() {
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) fail("rename");
    committed_ = true;
}

void AtomicFile::commit() {
    finish();
    rename_into_place();
    if (const int error = flush_folder(folder_of(target_)); error != 0)
        throw FileWriteError(written_but_not_flushed(target_, error));
    release();
}

void write_file_atomically(const std::string& target, std::string_view bytes) {
    const std::string file = final_target(target);
    struct stat old {};
    check_replaceable(file, old);
    // What a killed writer of this same file left beside it, in whatever
    // folder; other files' leftovers are the start's to judge.
    set_right(folder_of(file), {name_of(file)}, {});
    AtomicFile atomic(file);
    atomic.write(bytes);
    atomic.commit();
}

void AtomicFile::copy_from(int source) {
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t got = ::read(source, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("read the old file to keep a copy");
        }
        if (got == 0) return;
        write(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
}

// A copy of the file at the target, flushed and beside it under the name
// that ties it to the change (see write_files_together), to put back when
// the change cannot be completed.  Nothing when there is no file there.
// The copy gets that name only once it is whole.
std::unique_ptr<AtomicFile> AtomicFile::copy_of(const std::string& target,
                                                const std::string& suffix) {
    const Descriptor old(
        ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (old.get() < 0) {
        const int error = errno;
        if (error == ENOENT) return nullptr;
        throw FileWriteError("cannot write " + target +
                             ": cannot read the old file to keep a copy: " + reason(error));
    }
    struct stat status {};
    if (::fstat(old.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw FileWriteError("cannot write " + target + ": something else than a file is there");
    auto copy = std::make_unique<AtomicFile>(target);
    copy->copy_from(old.get());
    copy->finish();
    const std::string name =
        in_folder(folder_of(target), name_of(target) + std::string(kCopyMarker) + suffix);
    if (std::rename(copy->temp_.c_str(), name.c_str()) != 0) copy->fail("keep a copy");
    copy->temp_ = name;
    return copy;
}

// The last file's new bytes beside the last path, which is a link into
// another folder, under the name of the last file's temporary file there
// ("<link's name>.vexlab-tmp-<S>"), flushed: beside the link, the copies of
// the files of the change that lie in the link's folder name it by its
// twelve characters.  Locked, and removed when it goes, as a temporary
// file is.
std::unique_ptr<AtomicFile> AtomicFile::beside_link(const std::string& link,
                                                    const std::string& suffix,
                                                    std::string_view bytes) {
    std::unique_ptr<AtomicFile> file(new AtomicFile());
    file->target_ = link;
    file->make_temporary(std::nullopt);
    file->write(bytes);
    file->finish();
    const std::string name =
        in_folder(folder_of(link), name_of(link) + std::string(kTemporaryMarker) + suffix);
    if (std::rename(file->temp_.c_str(), name.c_str()) != 0) file->fail("keep its new bytes");
    file->temp_ = name;
    return file;
}

namespace {

// Makes the renames and removals in each folder durable: the error number
// of the first failure, 0 when done.
int flush_folders(const std::vector<ChangeFolder>& folders) {
    int first = 0;
    for (const ChangeFolder& folder : folders)
        if (const int error = flush_folder(folder.folder); error != 0 && first == 0) first = error;
    return first;
}

// Where the files written together lie, each refused before anything is
// written when it may not be replaced, or when it lies apart: in another
// folder than the last file's, or than the last path's link's (`where`).
Placement replaceable_placement(const std::vector<FileContent>& files, Together where) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.path);
    Placement place = placement(paths);
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (place.at[i] == Placement::kApart || (where == Together::OneFolder && place.at[i] != 0))
            throw FileWriteError("cannot write " + paths[i] + " together with " + paths.back() +
                                 ": the files lie in different folders");
    for (const std::string& target : place.targets) {
        struct stat old {};
        check_replaceable(target, old);
    }
    return place;
}

// The folders of files read together where a change of them may have left
// files; none when links cannot be followed (the read that comes next says
// why).  Files that lie apart are no part of a change with the last one.
std::vector<ChangeFolder> change_folders(const std::vector<std::string>& paths) {
    if (paths.empty()) return {};
    try {
        return placement(paths).folders;
    } catch (const FileWriteError&) {
        return {};
    }
}

}  // namespace

void write_files_together(const std::vector<FileContent>& files, std::chrono::milliseconds wait,
                          Together where) {
    if (files.empty()) return;
    const FileLock lock(replaceable_placement(files, where).targets.back(), wait);
    write_files_together(files, lock, where);
}

void write_files_together(const std::vector<FileContent>& files, const FileLock&, Together where) {
    if (files.empty()) return;
    const Placement place = replaceable_placement(files, where);
    const std::vector<std::string>& targets = place.targets;
    // Files beside the last path's link: the change keeps its last file's
    // new bytes there.
    std::vector<ChangeFolder> folders = {place.folders[0]};
    if (std::count(place.at.begin(), place.at.end(), 1) > 0) folders.push_back(place.folders[1]);
    // What a killed writer of these same files left; other files' leftovers
    // are the start's to judge.
    for (const ChangeFolder& folder : folders)
        set_right(folder.folder, folder.names, folder.names.back());

    // The last file's temporary first: its name ties the copies to it.
    std::vector<std::unique_ptr<AtomicFile>> written(files.size());
    written.back() = std::make_unique<AtomicFile>(targets.back());
    const std::string& last = written.back()->temporary_path();
    const std::string suffix = last.substr(last.size() - kSuffixLength);
    std::unique_ptr<AtomicFile> beside_link;
    if (folders.size() > 1)
        beside_link = AtomicFile::beside_link(files.back().path, suffix, files.back().bytes);
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
        written[i] = std::make_unique<AtomicFile>(targets[i]);
    for (std::size_t i = 0; i < files.size(); ++i) {
        written[i]->write(files[i].bytes);
        written[i]->finish();
    }
    // The last file is renamed last and needs no copy: when its rename
    // fails, no file after it has to be undone.
    std::vector<std::unique_ptr<AtomicFile>> kept;
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
        kept.push_back(AtomicFile::copy_of(targets[i], suffix));
    if (const int error = flush_folders(folders); error != 0)
        throw FileWriteError("cannot write " + targets.back() +
                             ": flush of its folder: " + reason(error));

    std::size_t placed = 0;
    try {
        for (; placed < written.size(); ++placed) {
            // The files before the last are on the disk before it counts.
            if (placed + 1 == written.size() && placed > 0)
                if (const int error = flush_folders(folders); error != 0)
                    throw FileWriteError("cannot write " + targets.back() +
                                         ": flush of its folder: " + reason(error));
            written[placed]->rename_into_place();
        }
    } catch (const FileWriteError& error) {
        std::string unrestored;
        for (std::size_t i = 0; i < placed; ++i) {
            try {
                if (kept[i]) {
                    kept[i]->rename_into_place();
                } else if (::unlink(targets[i].c_str()) != 0 && errno != ENOENT) {
                    const int why = errno;
                    throw FileWriteError("cannot remove " + targets[i] + ": " + reason(why));
                }
            } catch (const FileWriteError& undo) {
                unrestored += std::string("; the old file could not be put back: ") + undo.what();
            }
        }
        flush_folders(folders);
        if (unrestored.empty()) throw;
        throw FileWriteError(error.what() + unrestored);
    }
    if (const int error = flush_folder(place.folders[0].folder); error != 0)
        throw FileWriteError(written_but_not_flushed(targets.back(), error));
}

void set_right_before_reading(const std::vector<std::string>& paths,
                              std::chrono::milliseconds wait) {
    // Looked at first without a lock, so that a folder with no cut change
    // is not touched at all, not even by a lock file.
    std::vector<ChangeFolder> cut;
    for (ChangeFolder& folder : change_folders(paths))
        if (!leftovers(folder.folder, folder.names, Scope::CutChanges).empty())
            cut.push_back(std::move(folder));
    if (cut.empty()) return;
    const FileLock lock(paths.back(), wait);
    for (const ChangeFolder& folder : cut)
        set_right(folder.folder, folder.names, folder.names.back(), Scope::CutChanges);
}

void set_right_before_reading(const std::vector<std::string>& paths, const FileLock&) {
    for (const ChangeFolder& folder : change_folders(paths))
        set_right(folder.folder, folder.names, folder.names.back(), Scope::CutChanges);
}

void tidy_interrupted_writes(const std::string& folder) {
    try {
        set_right(folder, {}, {});
    } catch (...) {
        // A folder that cannot be tidied is left as it is.
    }
}

}  // namespace vexlab::platform
