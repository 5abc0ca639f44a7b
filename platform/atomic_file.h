#pragma once
// Writing a file so that a failure never leaves half of it behind: the bytes
// go to a temporary file beside the target, which is flushed to the disk and
// only then renamed over the target.  Until the rename the old file stays
// exactly as it was, whether the writer fails, throws or the program is
// killed.  The new file keeps the permissions of the file it replaces.
//
// A path that is a symbolic link is written through: the target is the file
// the link names in the end, and the temporary file lies beside that file,
// so the link stays a link and the file it names is the one replaced.
//
// What stands at the end of the links must be a plain file the user may
// write, or nothing (the save makes the file): a save never replaces a
// named pipe, a device, a socket or a folder, nor a read-only file, and
// says why before it writes anything (FileRefusedError).
//
// A writer holds a lock (flock) on each of its temporary files for as long
// as it writes them, and the system drops the lock when the writer ends,
// however it ends.  A killed writer leaves its files behind
// ("lab.exp.vexlab-tmp-<twelve characters>"); tidy_interrupted_writes()
// removes the ones whose lock it can take: no living writer holds those,
// on this machine or on another that shares the folder.  A save removes
// those of its own file before it writes, in whatever folder the file is.
// The lock of such a file is taken on a descriptor open for writing where
// the file's rights allow it, as some shared folders' file systems (NFS)
// lock only through those, and on one open for reading where they do not.

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexlab::platform {

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Another writer (another instance of the program, as a rule) holds the
// lock of the file and did not let go of it within the wait; nothing was
// written.
class FileBusyError : public FileWriteError {
public:
    using FileWriteError::FileWriteError;
};

// What stands at the path may not be replaced: no plain file, a file with
// other names, a read-only file.  Nothing was written.
class FileRefusedError : public FileWriteError {
public:
    using FileWriteError::FileWriteError;
};

// How long a change waits for another instance that holds the lock of the
// same files before it says they are busy.
inline constexpr std::chrono::milliseconds kLockWait{2000};

struct FileContent {
    std::string path;
    std::string bytes;
};

// The file a path names once its symbolic links are followed to the end;
// the path itself when it is no link.  A link to nothing gives the path the
// link names: writing there makes the file.  Throws FileWriteError when the
// links go round in a circle or cannot be read.
std::string final_target(const std::string& path);

// A lock beside a file ("<file>.vexlab-lock") for a change that must not
// meet another one of the same file: the write of a network file with its
// picture, the read, edit and write of the labs list.  The lock is taken on
// the file a link names.  Waits up to `wait` for another holder to let go,
// then throws FileBusyError.  The lock file is made writable for every user,
// whatever the mask of the process, so that the writers of all the users
// who share a folder can take it; one that another user made otherwise and
// that cannot be taken is refused as that user's.  The lock file is removed
// when the lock is let go.
class FileLock {
public:
    explicit FileLock(const std::string& path, std::chrono::milliseconds wait = kLockWait);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::string& lock_path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
};

// Where the files written together may lie (see write_files_together).
enum class Together {
    OneFolder,      // in the folder of the file the last path names in the end
    BesideLinkToo,  // there, or beside the last path, a link into another folder
};

class AtomicFile {
public:
    // Creates the temporary file beside the file the path names in the end;
    // throws FileWriteError when it cannot, having left nothing behind.
    // Throws FileRefusedError, before it makes anything, when what stands
    // there is no plain file, when the file is read-only (it has no write
    // right at all, or this user may not write it), and when it has other
    // names (hard links): a new file renamed into place would leave those
    // names on the old content, and writing the file in place is not safe
    // against a failure halfway.
    explicit AtomicFile(std::string path);
    // Without commit() the temporary file is removed and the target untouched.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::string_view bytes);
    // Flushes the temporary file to the disk and renames it over the target.
    void commit();

    // The file replaced: the path's final target.
    const std::string& target() const { return target_; }
    const std::string& temporary_path() const { return temp_; }

private:
    friend void write_files_together(const std::vector<FileContent>& files, const FileLock& held,
                                     Together where);
    AtomicFile() = default;
    void create();
    // Makes the temporary file beside the target, with the rights of the
    // file it replaces, if any.
    void make_temporary(std::optional<unsigned> rights);
    static std::unique_ptr<AtomicFile> copy_of(const std::string& target,
                                               const std::string& suffix);
    static std::unique_ptr<AtomicFile> beside_link(const std::string& link,
                                                   const std::string& suffix,
                                                   std::string_view bytes);
    // Writes what the descriptor reads to its end into the temporary file.
    void copy_from(int source);
    // Flushes the temporary file without renaming it.
    void finish();
    // The rename of a finished file.
    void rename_into_place();
    void release();
    [[noreturn]] void fail(const std::string& what);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
};

// The whole file in one go.  First sets right what killed writers of the
// same file left beside it (see tidy_interrupted_writes).
void write_file_atomically(const std::string& target, std::string_view bytes);

// Replaces files that belong together (a picture and the network file that
// shows it), renamed into place in the order given: the last one is the
// file that counts, so it comes last.  Each path is written through its
// links; the files they name must lie in one folder, the last one's
// (Together::OneFolder), or, with Together::BesideLinkToo, in that folder
// or in the folder of the last path itself when that path is a link into
// another folder (a list kept elsewhere behind a link, and an index beside
// the link).  The change holds the lock of the last file (FileLock,
// waiting up to `wait`) and first sets right what a killed writer of the
// same files left.
//
// Before the renames a copy of each old file but the last is kept beside it
// ("lab.jpg.vexlab-old-<S>", S being the twelve characters of the last
// file's temporary "lab.exp.vexlab-tmp-<S>").  A kill before the last
// rename leaves that temporary beside the copies: the next start, or the
// next change of the same files, puts the copies back, so the files are the
// old ones whole; after the last rename every file is new.  Where files lie
// beside the last path's link, the last file's new bytes are kept there
// too, under the name of its temporary file beside the link
// ("labs-sim.txt.vexlab-tmp-<S>"), and the copies there are put back only
// when the file the link names does not hold those bytes: the last rename,
// made in the other folder, was not made.  The copy is made without
// reading the old file whole, whatever its size.  Throws FileWriteError
// with every target as it was when a file cannot be written or renamed: a
// file already renamed is put back from its copy.
void write_files_together(const std::vector<FileContent>& files,
                          std::chrono::milliseconds wait = kLockWait,
                          Together where = Together::OneFolder);
// The same for a change that holds the lock of the last file itself
// (`held`, a FileLock of that file) across its read, its edit and this
// write, so that no other writer of the files comes between them.
void write_files_together(const std::vector<FileContent>& files, const FileLock& held,
                          Together where = Together::OneFolder);

// Before files written together are read (a network file with its
// picture): a change of them that a killed writer cut between its renames
// is undone as the start would undo it, and one cut after its last rename
// is completed, so that the reader never meets a new file beside an old
// one.  Only a cut change is acted on, holding the files' lock (waiting up
// to `wait`, as a writer does); without one the folder is not touched.
// Files that lie neither in the last one's folder nor beside the last
// path's link are no part of a change with it, and are passed over.
// Throws FileWriteError when the change cannot be undone, FileBusyError
// when another writer of the files keeps its lock.
void set_right_before_reading(const std::vector<std::string>& paths,
                              std::chrono::milliseconds wait = kLockWait);
// The same for a change that holds the lock of the last file (`held`) and
// reads the files before it writes them together.
void set_right_before_reading(const std::vector<std::string>& paths, const FileLock& held);

// Sets right what writers of this program that were killed left in the
// folder: a change of files together that was cut between its renames is
// undone (its copies are put back), and every file of the writers' forms
// whose lock can be taken (temporary files, copies, lock files, and the
// temporary files and notes of earlier versions, which nothing ever acts on)
// is removed.  Every other file is left alone.  Meant for the program's
// start, before it writes anything.  A folder that cannot be read is left
// alone; this never throws.
void tidy_interrupted_writes(const std::string& folder);

}  // namespace vexlab::platform
