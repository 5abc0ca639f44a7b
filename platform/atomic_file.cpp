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

// Puts back the copies of each dead writer's change that was cut before
// its last rename (its last temporary file lies beside copies of the same
// change): the files before the last may be new already, and putting the
// copies back leaves the old files whole.  Whether a file was put back.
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
        lock.path = in_folder(folder, last->target + std::string(kLockSuffix));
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

// Whether the two folders are one, however their paths are written.
bool same_folder(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The final targets of files written together, which must lie in one folder.
std::vector<std::string> targets_together(const std::vector<std::string>& paths) {
    std::vector<std::string> targets;
    for (const auto& path : paths) targets.push_back(final_target(path));
    const std::string folder = folder_of(targets.front());
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (!same_folder(folder_of(targets[i]), folder))
            throw FileWriteError("cannot write " + paths[i] + " together with " + paths.front() +
                                 ": the files lie in different folders");
    return targets;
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

}  // namespace

std::string final_target(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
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
    // The temporary file lies in the target's own folder, so the rename never
    // crosses a file system and either happens whole or not at all.
    struct stat old {};
    const bool replacing = check_replaceable(target_, old);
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
        if (replacing && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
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

namespace {

// The final targets of files written together, each refused before
// anything is written when it may not be replaced.
std::vector<std::string> replaceable_targets(const std::vector<FileContent>& files) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.path);
    std::vector<std::string> targets = targets_together(paths);
    for (const std::string& target : targets) {
        struct stat old {};
        check_replaceable(target, old);
    }
    return targets;
}

// The names of the files, among those given, that lie in the folder of the
// last one once their links are followed: only those can belong to one
// change with it.  None when links cannot be followed (the read or the
// write that comes next says why).
std::vector<std::string> names_beside_last(const std::vector<std::string>& paths,
                                           std::string& folder) {
    std::vector<std::string> names;
    if (paths.empty()) return names;
    try {
        const std::string last = final_target(paths.back());
        folder = folder_of(last);
        for (const std::string& path : paths) {
            const std::string target = final_target(path);
            if (same_folder(folder_of(target), folder)) names.push_back(name_of(target));
        }
    } catch (const FileWriteError&) {
        return {};
    }
    return names;
}

}  // namespace

void write_files_together(const std::vector<FileContent>& files, std::chrono::milliseconds wait) {
    if (files.empty()) return;
    const FileLock lock(replaceable_targets(files).back(), wait);
    write_files_together(files, lock);
}

void write_files_together(const std::vector<FileContent>& files, const FileLock&) {
    if (files.empty()) return;
    const std::vector<std::string> targets = replaceable_targets(files);
    const std::string folder = folder_of(targets.back());
    // What a killed writer of these same files left; other files' leftovers
    // are the start's to judge.
    std::vector<std::string> names;
    for (const std::string& target : targets) names.push_back(name_of(target));
    set_right(folder, names, names.back());

    // The last file's temporary first: its name ties the copies to it.
    std::vector<std::unique_ptr<AtomicFile>> written(files.size());
    written.back() = std::make_unique<AtomicFile>(targets.back());
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
        written[i] = std::make_unique<AtomicFile>(targets[i]);
    for (std::size_t i = 0; i < files.size(); ++i) {
        written[i]->write(files[i].bytes);
        written[i]->finish();
    }
    const std::string& last = written.back()->temporary_path();
    const std::string suffix = last.substr(last.size() - kSuffixLength);
    // The last file is renamed last and needs no copy: when its rename
    // fails, no file after it has to be undone.
    std::vector<std::unique_ptr<AtomicFile>> kept;
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
        kept.push_back(AtomicFile::copy_of(targets[i], suffix));
    if (const int error = flush_folder(folder); error != 0)
        throw FileWriteError("cannot write " + targets.back() +
                             ": flush of its folder: " + reason(error));

    std::size_t placed = 0;
    try {
        for (; placed < written.size(); ++placed) {
            // The files before the last are on the disk before it counts.
            if (placed + 1 == written.size() && placed > 0)
                if (const int error = flush_folder(folder); error != 0)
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
        flush_folder(folder);
        if (unrestored.empty()) throw;
        throw FileWriteError(error.what() + unrestored);
    }
    if (const int error = flush_folder(folder); error != 0)
        throw FileWriteError(written_but_not_flushed(targets.back(), error));
}

void set_right_before_reading(const std::vector<std::string>& paths,
                              std::chrono::milliseconds wait) {
    std::string folder;
    const std::vector<std::string> names = names_beside_last(paths, folder);
    if (names.empty()) return;
    // Looked at first without a lock, so that a folder with no cut change
    // is not touched at all, not even by a lock file.
    if (leftovers(folder, names, Scope::CutChanges).empty()) return;
    const FileLock lock(in_folder(folder, names.back()), wait);
    set_right(folder, names, names.back(), Scope::CutChanges);
}

void set_right_before_reading(const std::vector<std::string>& paths, const FileLock&) {
    std::string folder;
    const std::vector<std::string> names = names_beside_last(paths, folder);
    if (names.empty()) return;
    set_right(folder, names, names.back(), Scope::CutChanges);
}

void tidy_interrupted_writes(const std::string& folder) {
    try {
        set_right(folder, {}, {});
    } catch (...) {
        // A folder that cannot be tidied is left as it is.
    }
}

}  // namespace vexlab::platform
