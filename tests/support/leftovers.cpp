/*
 * Plants in a folder the files that interrupted saves may leave, each paired with whether start-up
 * should remove it, and renders a folder tree as text to compare before and after a read.
 * plant_leftovers writes the listed files first, then the replacement notes, then makes one
 * folder, and returns all of them in that order. tree_state sorts its entries by relative path, so
 * two calls on an unchanged tree give the same text.
 */
#include "support/leftovers.h"

#include <fstream>
#include <map>
#include <sstream>

namespace vexlab::test {

namespace fs = std::filesystem;

namespace {

// No process has this number: it lies above the largest one the system gives.
constexpr const char* kNoProcess = "99999999";

// Truncates, so writing a path twice leaves only the second text.
void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

std::vector<Leftover> plant_leftovers(const fs::path& folder, const std::string& file_name) {
    // kNoProcess stands where earlier versions wrote a process number, so no living writer can be
    // found holding these names.
    const std::string earlier = ".vexlab-tmp-this-machine-" + std::string(kNoProcess);
    const std::string note = file_name + ".vexlab-commit-" + kNoProcess;
    const fs::path above = folder.parent_path();
    // Planted as a removable file and also named by note -cccccc as the replacement for the file
    // itself.
    const std::string own_temporary = file_name + ".vexlab-tmp-" + kNoProcess + "-q7Wm2x";
    std::vector<Leftover> planted = {
        // Dead writers' files: no lock is held on them.
        {folder / (file_name + ".vexlab-tmp-a1B2c3d4E5f6"), true},
        {folder / (file_name + ".vexlab-old-z9Y8x7w6V5u4"), true},
        {folder / (file_name + ".vexlab-lock"), true},
        // Earlier versions' temporary files, of this machine and another.
        {folder / (file_name + earlier + "-a1B2c3"), true},
        {folder / (file_name + ".vexlab-tmp-other-machine-" + kNoProcess + "-a1B2c3"), true},
        {folder / own_temporary, true},
        // Names of other forms.
        {folder / (file_name + earlier + "-a1B"), false},
        {folder / (file_name + ".vexlab-tmp-a1B2c3"), false},
        {folder / (file_name + ".vexlab-old-a1B2c3d4E5f"), false},
        {folder / (earlier + "-a1B2c3"), false},
        {folder / ".vexlab-tmp-a1B2c3d4E5f6", false},
        {folder / ".vexlab-lock", false},
        {folder / "payload", false},
        {above / "victim.txt", false},
    };
    // Each file holds its own path, so tree_state tells any two of them apart by content as well
    // as by name.
    for (const auto& leftover : planted) write(leftover.path, "left by " + leftover.path.string());
    // Notes of earlier versions go without being acted on.
    for (const auto& [name, text] : std::map<std::string, std::string>{
             {note + "-aaaaaa", "payload\t../victim.txt\n"},
             {note + "-bbbbbb", "payload\t" + (above / "victim.txt").string() + "\n"},
             {note + "-cccccc", own_temporary + "\t" + file_name + "\n"},
             {note + "-dddddd", "payload\t" + file_name + "\n"}}) {
        write(folder / name, text);
        // Notes are marked removed, but the files they name (payload, victim.txt, own_temporary)
        // keep their own marks, so a test sees whether a note was carried out.
        planted.push_back({folder / name, true});
    }
    // A folder under a name of ours is no file of ours.
    planted.push_back({folder / (file_name + ".vexlab-tmp-d4E5f6g7H8i9"), false});
    // Runs after the last push, so back() is this folder; it stays empty.
    fs::create_directory(planted.back().path);
    return planted;
}

std::string tree_state(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = entry.symlink_status();
        std::ostringstream state;
        // symlink_status records a link as a link instead of following it.
        state << static_cast<int>(status.type()) << " " << static_cast<int>(status.permissions());
        if (status.type() == fs::file_type::regular) {
            std::ifstream in(entry.path(), std::ios::binary);
            state << "\n" << in.rdbuf();
        }
        // The folder passed in is not itself listed; only what lies under it.
        entries[fs::relative(entry.path(), folder).string()] = state.str();
    }
    std::string text;
    for (const auto& [name, state] : entries) text += name + ": " + state + "\n";
    return text;
}

}  // namespace vexlab::test
