#pragma once
// What interrupted saves may leave in a folder handed round, of every kind,
// and the state of a folder tree to compare before and after a read.

#include <filesystem>
#include <string>
#include <vector>

namespace vexlab::test {

struct Leftover {
    std::filesystem::path path;
    // Whether the program's start removes it: a file of a form the program's
    // writers leave (or left in earlier versions) that no living writer
    // holds a lock on.  Nothing else is ever removed.
    bool removed_at_start = false;
};

// Puts beside the file of the given name: a dead writer's temporary file,
// copy and lock file, temporary files of earlier versions (of this machine
// and of others, with process numbers no process has), names of other
// forms, notes of replacements (as earlier versions wrote them) that name
// files of the folder, of the folder above ("..") and absolute paths, and a
// file in the folder above that those notes name.  The copy is of no cut
// change: no temporary file has its twelve characters.  Answers what it put
// there.
std::vector<Leftover> plant_leftovers(const std::filesystem::path& folder,
                                      const std::string& file_name);

// Every file and folder under the folder, with each file's bytes and rights.
std::string tree_state(const std::filesystem::path& folder);

}  // namespace vexlab::test
