#include "labs/example_labs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/shown_text.h"
#include "platform/text.h"

namespace vexlab::labs {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "[section]";
constexpr std::string_view kSectionName = "sectionname";
constexpr std::string_view kLabCount = "NumberOfLabs";
constexpr std::string_view kLabName = "labname";
constexpr std::string_view kLabPath = "labpath";

// A line cut at every "=": an entry line has exactly two parts.  Key and
// value are the first two parts without surrounding blanks (tabs stay).
struct Cut {
    bool entry = false;
    std::string key;
    std::string value;

    bool is(std::string_view k) const { return entry && key == k; }
    bool is(std::string_view k, std::string_view v) const { return is(k) && value == v; }
};

Cut cut(std::string_view line) {
    const std::size_t first = line.find('=');
    Cut c;
    c.key = text::trim(line.substr(0, first));
    if (first == std::string_view::npos) return c;
    const std::size_t second = line.find('=', first + 1);
    c.entry = second == std::string_view::npos;
    c.value = text::trim(line.substr(first + 1, second - first - 1));
    return c;
}

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// A header is its bracketed word with any blanks around it.
bool is_header(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    const std::size_t last = line.find_last_not_of(" \t");
    return line.substr(first, last - first + 1) == kHeader;
}

// The lines as the reader reads them: a UTF-8 byte-order mark that some
// editors put at the start of a file is no part of its first line, as for
// every reader of the program's line files.  The writers keep the lines as
// they are.
std::vector<std::string> read_as_text(const std::vector<std::string>& lines) {
    std::vector<std::string> out = lines;
    if (!out.empty()) out.front() = platform::without_byte_order_mark(out.front());
    return out;
}

std::optional<int> lab_count(std::string_view digits) {
    const auto value = platform::whole_number(digits, 0, kMostLabs);
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

std::string entry_line(std::string_view key, std::string_view value) {
    return std::string(key) + " = " + std::string(value);
}

// A change that was not written, and why; nothing was changed.
SaveResult not_saved(std::string why) {
    return {false, false, std::move(why), {}};
}

struct FileLines {
    std::string unreadable;  // why the file cannot be read; empty when it can
    std::string bytes;       // the file as it is
    std::vector<std::string> lines;
};

FileLines read_lines(const std::string& path) {
    FileLines result;
    try {
        result.bytes = platform::read_whole_file(path);
    } catch (const platform::FileReadError& error) {
        if (!error.missing()) result.unreadable = error.what();  // a missing list is an empty one
        return result;
    }
    for (const std::string_view line : platform::split_lines(result.bytes))
        result.lines.emplace_back(line);
    return result;
}

// The copy a rewrite keeps of the list: beside the file the list's path
// names in the end, so that a list kept elsewhere behind a link has its
// copy beside it.
std::string copy_beside(const std::string& path) {
    std::string list = path;
    try {
        list = platform::final_target(path);
    } catch (const platform::FileWriteError&) {
        // Links that go round in a circle: the list cannot be read either.
    }
    return (fs::path(list).parent_path() / kLabsCopyName).string();
}

// A change of the list is written together with the copy it keeps and
// the index of the labs' networks it moves, the list last (see
// rewrite_now).
std::vector<std::string> written_together(const std::string& list, const std::string& index) {
    return {copy_beside(list), index, list};
}

// A change of those files that a kill cut between its renames is undone
// before the list or the index is read, so that the two never name
// different labs.  Throws platform::FileWriteError when it cannot be undone.
void set_right_before_reading(const std::string& list, const std::string& index,
                              std::chrono::milliseconds wait) {
    platform::set_right_before_reading(written_together(list, index), wait);
}

using Lines = std::vector<std::string>;

// --- The list as the tree reads it -----------------------------------------

// A section block: from its header to the next header.  Line numbers are
// indexes into the file's lines.
struct Block {
    std::string name;
    std::size_t header = 0;
    std::size_t name_line = 0;
    std::optional<std::size_t> count_line;  // directly after the name line
    int count = 0;
    std::size_t end = 0;                  // the next header, or the end of the file
    std::vector<std::size_t> shown_labs;  // the "labname" lines the tree shows
    std::vector<std::size_t> all_labs;    // every "labname" entry of the block
};

// The line after a lab's name line when it is the lab's page.
std::optional<std::size_t> page_line(const Lines& lines, std::size_t lab_line) {
    if (lab_line + 1 < lines.size() && cut(lines[lab_line + 1]).is(kLabPath)) return lab_line + 1;
    return std::nullopt;
}

// The page line of a lab the reader took: it takes no lab without one.
std::size_t taken_page_line(std::size_t lab_line) {
    return lab_line + 1;
}

// Whether the reader can read the line: an empty or blank line, a header,
// or an entry.  Entries of other keys are carried along and passed over.
bool readable(std::string_view line) {
    return blank(line) || is_header(line) || cut(line).entry;
}

// Reads the lines as the tree does, and refuses what it could not show
// whole: a header whose next line is no "sectionname" entry (its labs would
// belong to no section, and the writers to the block before), a line after
// the name line that is no count line and not empty (it would be passed
// over unread: a lab there would show nowhere), a count line anywhere else
// or a name line not after its header (neither would count), a count that
// is no whole number from 0 to kMostLabs or that is more than the labs the
// section lists, a lab whose name line is not followed by its "labpath"
// line, and any line it cannot read (one that is no header, no entry and
// not blank: a header written otherwise, a name with a second "=", a stray
// word), which passed over would hide what it was meant to be.
class ListReader {
public:
    ListReader(const Lines& file_lines, const std::string& path)
        : lines_(read_as_text(file_lines)), path_(path) {}

    std::vector<Block> blocks() {
        // A list of no section is an empty file or lines of blanks; anything
        // else without a header is no list of labs (a file of NUL bytes,
        // another text), and reading it as an empty one would let the editor
        // write over it.
        if (std::none_of(lines_.begin(), lines_.end(), is_header) &&
            !std::all_of(lines_.begin(), lines_.end(), blank))
            throw LabsListError(path_, 0, "the file holds no \"[section]\" line");
        std::vector<Block> blocks;
        std::size_t i = 0;
        for (; i < lines_.size() && !is_header(lines_[i]); ++i) check_in_place(i, {});
        while (i < lines_.size()) blocks.push_back(block(i));
        return blocks;
    }

private:
    [[noreturn]] void refuse(std::size_t line, std::string why) const {
        throw LabsListError(path_, static_cast<int>(line) + 1, std::move(why));
    }

    std::string quoted_line(std::size_t line) const {
        return "the line " + text::quoted(lines_[line]);
    }

    void check_readable(std::size_t line) const {
        if (!readable(lines_[line]))
            refuse(line, quoted_line(line) +
                             " is no \"[section]\" line, no entry \"key = value\" and not empty");
    }

    // A line read where it stands: a section's name and its count count
    // only in their place, right after the header and the name.
    void check_in_place(std::size_t line, const std::string& section) const {
        check_readable(line);
        const Cut entry = cut(lines_[line]);
        if (!entry.is(kLabCount) && !entry.is(kSectionName)) return;
        refuse(line,
               quoted_line(line) + " stands " +
                   (section.empty() ? "before the first section"
                                    : "in the section " + text::quoted(section)) +
                   " where it does not count: " +
                   (entry.is(kLabCount) ? "the number of labs stands right after the section's name"
                                        : "a section's name stands right after its \"[section]\""));
    }

    // The block whose header is line `i`; `i` moves on to the next header.
    Block block(std::size_t& i) const {
        Block block;
        block.header = i++;
        if (i >= lines_.size() || is_header(lines_[i]) || cut(lines_[i]).key != kSectionName)
            refuse(block.header, "\"[section]\" is not followed by its \"sectionname\" line");
        // The name line need not hold exactly one "=": its second part is
        // the name.
        block.name_line = i;
        block.name = cut(lines_[i++]).value;
        if (i < lines_.size() && !is_header(lines_[i]) && !blank(lines_[i])) count_line(block, i++);
        for (; i < lines_.size() && !is_header(lines_[i]); ++i) {
            check_in_place(i, block.name);
            if (!cut(lines_[i]).is(kLabName)) continue;
            // A lab is its name and its page: without the page line the
            // browser would open nothing for it.
            if (!page_line(lines_, i))
                refuse(i, "the lab " + text::quoted(cut(lines_[i]).value) +
                              " has no \"labpath\" line after it");
            block.all_labs.push_back(i);
            if (static_cast<int>(block.shown_labs.size()) < block.count)
                block.shown_labs.push_back(i);
        }
        // The count says how many labs the tree shows: more than the
        // section lists would show labs that are not there.
        if (block.count_line && static_cast<std::size_t>(block.count) > block.all_labs.size())
            refuse(*block.count_line, "the section " + text::quoted(block.name) + " counts " +
                                          std::to_string(block.count) + " labs and lists " +
                                          std::to_string(block.all_labs.size()));
        block.end = i;
        return block;
    }

    // The line after the name line, when it is not empty: the count line.
    void count_line(Block& block, std::size_t line) const {
        check_readable(line);
        const Cut count = cut(lines_[line]);
        if (!count.is(kLabCount))
            refuse(line, quoted_line(line) + " follows the name of the section " +
                             text::quoted(block.name) +
                             ", where only its \"NumberOfLabs\" line may stand");
        const std::optional<int> n = lab_count(count.value);
        if (!n)
            refuse(line, "the number of labs " + text::quoted(count.value) +
                             " is not a count from 0 to " + std::to_string(kMostLabs));
        block.count_line = line;
        block.count = *n;
    }

    const Lines lines_;
    const std::string& path_;
};

std::vector<Block> blocks_of(const Lines& file_lines, const std::string& path) {
    return ListReader(file_lines, path).blocks();
}

// The list as the tree reads it: its bytes, its lines and its section
// blocks.
struct List {
    std::string bytes;
    Lines lines;
    std::vector<Block> blocks;
};

// Throws LabsListError.
List read_list(const std::string& path) {
    FileLines file = read_lines(path);
    if (!file.unreadable.empty()) throw LabsListError(path, 0, file.unreadable);
    List list;
    list.blocks = blocks_of(file.lines, path);
    list.bytes = std::move(file.bytes);
    list.lines = std::move(file.lines);
    return list;
}

// The list as a reader finds it, once a change a kill cut is undone.
// Throws LabsListError.
List settled_list(const std::string& path, const std::string& index,
                  std::chrono::milliseconds wait) {
    try {
        set_right_before_reading(path, index, wait);
    } catch (const platform::FileWriteError& error) {
        throw LabsListError(path, 0, error.what());
    }
    return read_list(path);
}

// The list for the lookups, which find nothing in a list the reader refuses.
std::optional<List> accepted_list(const std::string& path, const std::string& index,
                                  std::chrono::milliseconds wait) {
    try {
        return settled_list(path, index, wait);
    } catch (const LabsListError&) {
        return std::nullopt;
    }
}

// The block of the section at its place, if it still bears its name.
const Block* block_of(const List& list, const SectionRef& section) {
    if (section.index >= list.blocks.size()) return nullptr;
    const Block& block = list.blocks[section.index];
    return block.name == section.name ? &block : nullptr;
}

// The "labname" line of the lab at its place, if it still bears its name.
std::optional<std::size_t> lab_line(const List& list, const LabRef& lab) {
    const Block* block = block_of(list, lab.section);
    if (!block || lab.index >= block->shown_labs.size()) return std::nullopt;
    const std::size_t line = block->shown_labs[lab.index];
    if (cut(list.lines[line]).value != lab.name) return std::nullopt;
    return line;
}

// The last line of a block that is not empty.
std::size_t last_filled(const Lines& lines, const Block& block) {
    std::size_t last = block.name_line;
    for (std::size_t i = block.name_line; i < block.end; ++i)
        if (!lines[i].empty()) last = i;
    return last;
}

// --- The edits of the writers, on the lines of the file -------------------

Lines with_section_appended(Lines lines, std::string_view name) {
    if (!lines.empty()) lines.emplace_back();
    lines.emplace_back(kHeader);
    lines.push_back(entry_line(kSectionName, name));
    return lines;
}

// The new lab follows the labs the section shows, so that the raised count
// shows it and not a lab the count kept hidden.  At the end of the block the
// empty line that ended it is replaced by the one after the new lab.
Lines with_lab_added(const Lines& in, const Block& block, std::string_view lab_name,
                     std::string_view page) {
    std::size_t after = block.name_line;
    if (block.count_line) after = *block.count_line;
    if (!block.shown_labs.empty()) after = taken_page_line(block.shown_labs.back());
    const bool at_end = after >= last_filled(in, block);
    Lines out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(block.name_line) + 1);
    out.push_back(entry_line(kLabCount, std::to_string(block.count + 1)));
    std::size_t i = block.name_line + 1;
    // Every line but the count line the new one replaces is written back.
    auto copy_to = [&](std::size_t stop) {
        for (; i < stop; ++i)
            if (i != block.count_line) out.push_back(in[i]);
    };
    copy_to(after + 1);
    out.push_back(entry_line(kLabName, lab_name));
    out.push_back(entry_line(kLabPath, page));
    if (at_end) {
        out.emplace_back();
        if (i < block.end && in[i].empty()) ++i;
    }
    copy_to(block.end);
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(block.end), in.end());
    return out;
}

// The block goes with the empty line after it; the empty line before it
// stays with the block before.  The last section goes with the lines before
// it: a list of no section holds nothing, as the reader takes it.
Lines with_section_removed(const Lines& in, const std::vector<Block>& blocks, const Block& block) {
    if (blocks.size() == 1) return {};
    std::size_t stop = last_filled(in, block) + 1;
    if (stop < block.end && in[stop].empty()) ++stop;
    Lines out(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(block.header));
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(stop), in.end());
    return out;
}

// A section left with no lab shown loses its count line; when a line that
// is not empty would then follow its name (a lab the count kept hidden), an
// empty line takes the count line's place, where the reader takes no line
// but the count.
Lines with_lab_removed(const Lines& in, const Block& block, std::size_t lab) {
    Lines out = in;
    const std::size_t last = taken_page_line(lab);
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(lab),
              out.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    // A shown lab has its count line, which stands right after the name.
    if (!block.count_line) return out;
    const std::size_t count = *block.count_line;
    if (block.count - 1 > 0)
        out[count] = entry_line(kLabCount, std::to_string(block.count - 1));
    else if (count + 1 < out.size() && !blank(out[count + 1]) && !is_header(out[count + 1]))
        out[count].clear();
    else
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(count));
    return out;
}

Lines with_lab_replaced(Lines lines, std::size_t lab, std::string_view new_lab_name,
                        std::string_view page) {
    lines[lab] = entry_line(kLabName, new_lab_name);
    lines[taken_page_line(lab)] = entry_line(kLabPath, page);
    return lines;
}

// --- The index of the labs' networks ---------------------------------------
//
// "load_labs.txt" names each lab's network by the lab's name: an entry is a
// "labname" line, and the "labpath" line right after it names the network
// file; an entry without one has no network.  A lookup takes the first entry
// of a name.  The editor keeps it in step with the list: a lab renamed takes
// its network to its new name, and a name no lab bears any more leaves no
// entry behind.  No change takes the entry of a name a lab still bears, nor
// of a name no lab bore before it: such an entry is the network of a lab
// the list shows under another name (the list and the index went apart,
// one renamed and the other not), and a lab renamed onto that name takes
// it.

struct IndexEntry {
    std::string name;
    std::size_t line = 0;                // its "labname" line
    std::optional<std::size_t> network;  // its "labpath" line
};

// The blanks of the index: blanks and tabs around "=" and at the ends of a
// line are read alike, whatever a hand typed.
constexpr std::string_view kIndexBlanks = " \t";

// A lab's name as the index names it: without blanks or tabs around it.
// The list keeps a tab around a name as part of it; the index does not, so
// that "labname<TAB>=<TAB>RIP" is RIP's entry.
std::string index_key(std::string_view name) {
    return text::trim(name, kIndexBlanks);
}

// A line of the index cut as the lookup cuts it: at every "=", its first
// two parts without the blanks and tabs around them; further parts are no
// part of the value.
Cut index_cut(std::string_view line) {
    const std::size_t first = line.find('=');
    Cut c;
    c.key = index_key(line.substr(0, first));
    if (first == std::string_view::npos) return c;
    c.entry = true;
    c.value = index_key(line.substr(first + 1, line.find('=', first + 1) - first - 1));
    return c;
}

bool index_comment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(kIndexBlanks);
    return first != std::string_view::npos && line[first] == '#';
}

// The entries of the index in file order.  Blank lines, comments ("# ...")
// and entries of other keys are passed over; a line of none of these forms,
// and a "labpath" line that follows no "labname" line (its network would be
// no lab's, or the lab before it would take the next lab's name for its
// network), are refused with their line.
std::vector<IndexEntry> index_entries(const Lines& file_lines, const std::string& path) {
    const Lines lines = read_as_text(file_lines);
    std::vector<IndexEntry> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (blank(lines[i]) || index_comment(lines[i])) continue;
        const Cut line = index_cut(lines[i]);
        const auto refuse = [&](const std::string& why) {
            throw LabIndexError(path, static_cast<int>(i) + 1,
                                "the line " + text::quoted(lines[i]) + " " + why);
        };
        if (!line.entry) refuse("is no entry \"key = value\", no comment \"# ...\" and not empty");
        if (line.key == kLabPath)
            refuse(
                "names a network of no lab: a \"labpath\" line stands right after its lab's "
                "\"labname\" line");
        if (line.key != kLabName) continue;
        IndexEntry& entry = entries.emplace_back(IndexEntry{line.value, i, std::nullopt});
        if (i + 1 < lines.size() && index_cut(lines[i + 1]).is(kLabPath)) entry.network = ++i;
    }
    return entries;
}

// The first entry of the lab's name, if any.
const IndexEntry* first_entry(const std::vector<IndexEntry>& entries, std::string_view name) {
    const std::string key = index_key(name);
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const IndexEntry& entry) { return entry.name == key; });
    return found == entries.end() ? nullptr : &*found;
}

// The names of the labs the tree shows, in the list's order, as the index
// names them.
std::vector<std::string> shown_lab_names(const Lines& lines, const std::vector<Block>& blocks) {
    std::vector<std::string> names;
    for (const Block& block : blocks)
        for (std::size_t lab : block.shown_labs) names.push_back(index_key(cut(lines[lab]).value));
    return names;
}

// The place of the lab among all the labs the tree shows.
std::size_t shown_place(const std::vector<Block>& blocks, const LabRef& lab) {
    std::size_t place = lab.index;
    for (std::size_t s = 0; s < lab.section.index && s < blocks.size(); ++s)
        place += blocks[s].shown_labs.size();
    return place;
}

// A change of the index's lines: lines dropped, lines put before a line
// (or at the end), every other line as it is.
class IndexEdit {
public:
    explicit IndexEdit(const Lines& index) : index_(index), dropped_(index.size(), false) {}

    // Drops every entry of the names, with its network line.
    void drop_entries_of(const std::vector<IndexEntry>& entries,
                         const std::vector<std::string>& names) {
        for (const IndexEntry& entry : entries)
            if (std::find(names.begin(), names.end(), entry.name) != names.end()) drop(entry);
    }
    void drop(const IndexEntry& entry) {
        dropped_[entry.line] = true;
        if (entry.network) dropped_[*entry.network] = true;
    }
    // Puts the lines before the line `at`, or at the end.
    void put(std::optional<std::size_t> at, Lines lines) {
        Lines& to = at ? before_[*at] : at_end_;
        to.insert(to.end(), lines.begin(), lines.end());
    }

    Lines lines() const {
        Lines out;
        for (std::size_t i = 0; i < index_.size(); ++i) {
            if (const auto put = before_.find(i); put != before_.end())
                out.insert(out.end(), put->second.begin(), put->second.end());
            if (!dropped_[i]) out.push_back(index_[i]);
        }
        out.insert(out.end(), at_end_.begin(), at_end_.end());
        return out;
    }

private:
    const Lines& index_;
    std::vector<bool> dropped_;
    std::map<std::size_t, Lines> before_;
    Lines at_end_;
};

std::size_t bearers(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

// The index once the lab at `place` among the labs shown was renamed from
// `old_name`.  The old name's entries go when no lab bears that name any
// more; the new name's entries stay, whatever they are.  When another lab
// bears the new name, the renamed lab shares what the name has.  Otherwise
// it takes its own network along, listed before any entry the new name
// has, so that the first entry of the name is its own; a lab of no network
// of its own takes what the new name has, if anything: a network no lab
// bore under that name is the network of a lab renamed without its index.
Lines index_after_rename(const Lines& index, const std::vector<IndexEntry>& entries,
                         std::string_view renamed_from, const std::vector<std::string>& names_after,
                         std::size_t place) {
    if (place >= names_after.size()) return index;
    const std::string old_name = index_key(renamed_from);
    const std::string& new_name = names_after[place];
    if (old_name == new_name) return index;
    const bool old_kept = bearers(names_after, old_name) > 0;
    IndexEdit edit(index);
    const IndexEntry* own = first_entry(entries, old_name);
    if (!old_kept) edit.drop_entries_of(entries, {old_name});
    if (bearers(names_after, new_name) > 1 || !own || !own->network) return edit.lines();
    const IndexEntry* taken = first_entry(entries, new_name);
    // Put where the own entry stood, unless the new name's entry stands
    // before it.
    std::optional<std::size_t> at;
    if (taken) at = taken->line;
    if (!old_kept && (!taken || own->line < taken->line)) at = own->line;
    edit.put(at, {entry_line(kLabName, new_name), index[*own->network]});
    return edit.lines();
}

// The index once labs were removed: the names no lab of the list bears any
// more lose their entries.
Lines index_after_removal(const Lines& index, const std::vector<IndexEntry>& entries,
                          const std::vector<std::string>& names_before,
                          const std::vector<std::string>& names_after) {
    std::vector<std::string> gone;
    for (const std::string& name : names_before)
        if (bearers(names_after, name) == 0) gone.push_back(name);
    IndexEdit edit(index);
    edit.drop_entries_of(entries, gone);
    return edit.lines();
}

}  // namespace

std::string shown_name(std::string_view typed) {
    return cut(entry_line(kSectionName, typed)).value;
}

std::optional<std::string> unreadable_entry(std::string_view typed) {
    const std::string line = entry_line(kLabName, typed);
    // Read back as one line and the same line: a CR at the end of a name
    // would be taken for a line end and lost.
    if (const auto lines = platform::split_lines(line); lines.size() != 1 || lines[0] != line) {
        // The line break named as every box names a character.
        for (const text::ShownCharacter& c : text::shown_characters(typed))
            if (c.text.find_first_of("\r\n") != std::string_view::npos)
                return "it " + text::holds(c);
        return "it holds a line break";
    }
    if (!cut(line).entry) return "it holds \"=\"";
    return std::nullopt;
}

ExampleLabsFile::ExampleLabsFile(std::string program_folder, std::chrono::milliseconds lock_wait)
    : path_(program_folder + "/" + kLabsFileName),
      index_path_(program_folder + "/" + kLabNetworkIndexName),
      lock_wait_(lock_wait) {}

std::string ExampleLabsFile::copy_path() const {
    return copy_beside(path_);
}

// ------------------------------------------------------------------ readers

std::vector<LabSection> ExampleLabsFile::read_lab_tree() const {
    const List list = settled_list(path_, index_path_, lock_wait_);
    std::vector<LabSection> tree;
    for (const Block& block : list.blocks) {
        LabSection& section = tree.emplace_back(LabSection{block.name, {}});
        for (std::size_t lab : block.shown_labs) section.labs.push_back(cut(list.lines[lab]).value);
    }
    return tree;
}

std::string ExampleLabsFile::find_lab_page(std::string_view lab_name) const {
    const auto list = accepted_list(path_, index_path_, lock_wait_);
    if (!list) return {};
    const Lines& lines = list->lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!cut(lines[i]).is(kLabName, lab_name)) continue;
        if (++i >= lines.size()) break;
        if (const Cut next = cut(lines[i]); next.is(kLabPath)) return next.value;
    }
    return {};
}

// By the names the tree shows: a name line that holds a second "=" shows its
// section too, and a stray name line inside a block shows none.
bool ExampleLabsFile::section_exists(std::string_view name) const {
    const auto list = accepted_list(path_, index_path_, lock_wait_);
    return list && std::any_of(list->blocks.begin(), list->blocks.end(),
                               [&](const Block& block) { return block.name == name; });
}

bool ExampleLabsFile::holds(const SectionRef& section) const {
    const auto list = accepted_list(path_, index_path_, lock_wait_);
    return list && block_of(*list, section);
}

bool ExampleLabsFile::holds(const LabRef& lab) const {
    const auto list = accepted_list(path_, index_path_, lock_wait_);
    return list && lab_line(*list, lab);
}

bool ExampleLabsFile::lab_exists_in_section(const SectionRef& section,
                                            std::string_view lab_name) const {
    const auto list = accepted_list(path_, index_path_, lock_wait_);
    const Block* block = list ? block_of(*list, section) : nullptr;
    // Labs the count keeps hidden count too: a raised count shows them.
    return block &&
           std::any_of(block->all_labs.begin(), block->all_labs.end(),
                       [&](std::size_t lab) { return cut(list->lines[lab]).value == lab_name; });
}

std::optional<std::string> ExampleLabsFile::lab_page(const LabRef& lab) const {
    const auto list = accepted_list(path_, index_path_, lock_wait_);
    const auto line = list ? lab_line(*list, lab) : std::nullopt;
    if (!line) return std::nullopt;
    return cut(list->lines[taken_page_line(*line)]).value;
}

// ------------------------------------------------------------------ writers

namespace {

std::string section_text(const SectionRef& section) {
    return "the section " + text::quoted(section.name);
}

std::string lab_text(const LabRef& lab) {
    return "the lab " + text::quoted(lab.name) + " of " + section_text(lab.section);
}

// The section or lab has left the list since it was shown.
SaveResult gone(const std::string& what) {
    return {false, true, what + " is no longer in the list", {}};
}

// A name or page the reader would not read back as written.
std::optional<SaveResult> unwritable(std::string_view typed) {
    if (const auto why = unreadable_entry(typed))
        return not_saved(text::quoted(typed) + " cannot be written: " + *why);
    return std::nullopt;
}

// Makes the changed lines of the list, or says why it does not.
using Edit = std::function<SaveResult(const List& list, Lines& changed)>;

// The index of the labs' networks as a change of the list leaves it, from
// the index, its entries and the list before and after the change.
using IndexFollow = std::function<Lines(const Lines& index, const std::vector<IndexEntry>& entries,
                                        const List& before, const List& after)>;

// How a change is written: the list's own path and the index's, whether
// the list as it was is kept in the copy, and how the index follows (none:
// the change moves no network).
struct Change {
    const std::string& path;
    const std::string& index_path;
    bool keep_copy = true;
    IndexFollow follow;
};

// The lines written with the line ends the file has (CR LF for a new one).
std::string joined(const Lines& lines, std::string_view like) {
    const bool crlf = like.empty() || like.find("\r\n") != std::string_view::npos;
    std::string text;
    for (const std::string& line : lines) text.append(line).append(crlf ? "\r\n" : "\n");
    return text;
}

// The index as the change leaves it: its new bytes, or nothing when the
// change leaves it as it is.
struct IndexChange {
    SaveResult status;  // not saved when the index cannot be read or is refused
    std::optional<platform::FileContent> file;
    std::string old_bytes;
};

IndexChange index_change(const Change& change, const List& before, const Lines& changed) {
    IndexChange result;
    if (!change.follow) return result;
    const FileLines old_index = read_lines(change.index_path);
    if (!old_index.unreadable.empty()) {
        result.status = not_saved(LabIndexError(change.index_path, 0, old_index.unreadable).what());
        return result;
    }
    List after;
    after.lines = changed;
    try {
        after.blocks = blocks_of(changed, change.path);
        const Lines new_index = change.follow(
            old_index.lines, index_entries(old_index.lines, change.index_path), before, after);
        if (new_index != old_index.lines)
            result.file = {change.index_path, joined(new_index, old_index.bytes)};
    } catch (const platform::FileRefusal& error) {
        result.status = not_saved(error.what());
    }
    result.old_bytes = old_index.bytes;
    return result;
}

// A file as it is on the disk: its bytes, or nothing when there is none.
std::optional<std::string> on_disk(const std::string& path) {
    try {
        return platform::read_whole_file(path);
    } catch (const platform::FileReadError&) {
        return std::nullopt;
    }
}

// The copy of the list as it was before a change: put back, or removed
// when there was none.
struct CopyBefore {
    std::string path;
    std::optional<std::string> bytes;
};

// What a write that failed left on the disk, read back: empty when every
// file is as it was.  The last line of the message, so it says what each
// file holds now.
std::string left_on_disk(const std::string& path, const std::string& old_list,
                         const std::optional<CopyBefore>& copy, const IndexChange& index) {
    // A list or an index that was not there read as empty ones.
    const bool list_kept = on_disk(path).value_or("") == old_list;
    const bool index_kept =
        !index.file || on_disk(index.file->path).value_or("") == index.old_bytes;
    if (!list_kept) {
        if (!index.file) return "The list of labs was saved.";
        return "The list of labs and the networks of the labs in " + index.file->path +
               " were saved.";
    }
    std::vector<std::string> saved;
    if (!index_kept)
        saved.push_back("the networks of the labs in " + index.file->path +
                        " were saved and could not be put back as they were");
    if (copy && on_disk(copy->path) != copy->bytes)
        saved.push_back("the copy of the list of labs in " + copy->path + " was saved and " +
                        (copy->bytes ? "could not be put back as it was" : "could not be removed"));
    if (saved.empty()) return {};
    std::string left;
    for (const std::string& file : saved) left += file + "; ";
    left.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(left.front())));
    return left + "the list of labs is as it was.";
}

// rewrite() once the list's lock is held.  The list, the copy of the list
// as it was (beside the file the list's path names in the end) and the
// index that follows the change are written together: a failure puts back
// what was written, and a kill before the list's own rename leaves what the
// next start, or the next read or change, puts back.  Either every file is
// new or every file is as it was.  A list kept in another folder behind a
// link is written with its copy there, and the index beside the link: the
// new list is kept beside the link too until the change is done, so that
// what a kill leaves is completed or put back by what the list holds.
SaveResult rewrite_now(const Change& change, const platform::FileLock& lock, const Edit& edit) {
    List current;
    try {
        platform::set_right_before_reading(written_together(change.path, change.index_path), lock);
        current = read_list(change.path);
    } catch (const platform::FileWriteError& error) {
        return not_saved(error.what());
    } catch (const LabsListError& error) {
        return not_saved(error.what());
    }
    Lines changed;
    if (SaveResult edited = edit(current, changed); !edited) return edited;
    const IndexChange index = index_change(change, current, changed);
    if (!index.status) return index.status;
    std::vector<platform::FileContent> files;
    std::optional<CopyBefore> copy;
    if (change.keep_copy) {
        copy = CopyBefore{copy_beside(change.path), {}};
        copy->bytes = on_disk(copy->path);
        files.push_back({copy->path, current.bytes});
    }
    if (index.file) files.push_back(*index.file);
    files.push_back({change.path, joined(changed, {})});
    try {
        platform::write_files_together(files, lock, platform::Together::BesideLinkToo);
    } catch (const platform::FileWriteError& error) {
        SaveResult failed = not_saved(error.what());
        failed.left = left_on_disk(change.path, current.bytes, copy, index);
        return failed;
    }
    return {};
}

// Reads and checks the file, makes the edit and writes the edited text,
// holding the list's lock, so that a change another instance of the
// program makes at the same time is not lost: the second waits briefly for
// the first, then says the file is busy and writes nothing.  A list the
// reader refuses and an edit that is refused leave every file alone.
SaveResult rewrite(const Change& change, std::chrono::milliseconds wait, const Edit& edit) {
    try {
        const platform::FileLock lock(change.path, wait);
        return rewrite_now(change, lock, edit);
    } catch (const platform::FileWriteError& error) {
        return not_saved(error.what());
    }
}

// The index follows a removal: the names no lab bears any more go.
Lines after_removal(const Lines& index, const std::vector<IndexEntry>& entries, const List& before,
                    const List& after) {
    return index_after_removal(index, entries, shown_lab_names(before.lines, before.blocks),
                               shown_lab_names(after.lines, after.blocks));
}

}  // namespace

std::string ExampleLabsFile::not_saved_message(const SaveResult& result) const {
    return std::string(kLabsNotSaved) + "\n" + path_ + "\n" + result.error + "\n" +
           (result.left.empty() ? "Nothing was changed." : result.left);
}

SaveResult ExampleLabsFile::append_section(std::string_view name) {
    if (auto refused = unwritable(name)) return *refused;
    // An appended section changes nothing that was there, so no copy is kept.
    return rewrite({path_, index_path_, false, {}}, lock_wait_,
                   [&](const List& list, Lines& changed) -> SaveResult {
                       changed = with_section_appended(list.lines, name);
                       return {};
                   });
}

SaveResult ExampleLabsFile::add_lab(const SectionRef& section, std::string_view lab_name,
                                    std::string_view page) {
    for (const std::string_view entry : {lab_name, page})
        if (auto refused = unwritable(entry)) return *refused;
    return rewrite({path_, index_path_, true, {}}, lock_wait_,
                   [&](const List& list, Lines& changed) -> SaveResult {
                       const Block* block = block_of(list, section);
                       if (!block) return gone(section_text(section));
                       if (block->count >= kMostLabs)
                           return not_saved(section_text(section) + " counts " +
                                            std::to_string(block->count) +
                                            " labs, the most the list can count");
                       changed = with_lab_added(list.lines, *block, lab_name, page);
                       return {};
                   });
}

SaveResult ExampleLabsFile::remove_section(const SectionRef& section) {
    return rewrite({path_, index_path_, true, after_removal}, lock_wait_,
                   [&](const List& list, Lines& changed) -> SaveResult {
                       const Block* block = block_of(list, section);
                       if (!block) return gone(section_text(section));
                       changed = with_section_removed(list.lines, list.blocks, *block);
                       return {};
                   });
}

SaveResult ExampleLabsFile::remove_lab(const LabRef& lab) {
    return rewrite({path_, index_path_, true, after_removal}, lock_wait_,
                   [&](const List& list, Lines& changed) -> SaveResult {
                       const auto line = lab_line(list, lab);
                       if (!line) return gone(lab_text(lab));
                       changed = with_lab_removed(list.lines, *block_of(list, lab.section), *line);
                       return {};
                   });
}

SaveResult ExampleLabsFile::rename_section(const SectionRef& section, std::string_view new_name) {
    if (auto refused = unwritable(new_name)) return *refused;
    return rewrite({path_, index_path_, true, {}}, lock_wait_,
                   [&](const List& list, Lines& changed) -> SaveResult {
                       const Block* block = block_of(list, section);
                       if (!block) return gone(section_text(section));
                       changed = list.lines;
                       changed[block->name_line] = entry_line(kSectionName, new_name);
                       return {};
                   });
}

SaveResult ExampleLabsFile::replace_lab(const LabRef& lab, std::string_view new_lab_name,
                                        std::string_view page) {
    for (const std::string_view entry : {new_lab_name, page})
        if (auto refused = unwritable(entry)) return *refused;
    // The lab keeps its place, so its place among the labs shown finds it
    // in the list after the change.
    const IndexFollow follow = [&](const Lines& index, const std::vector<IndexEntry>& entries,
                                   const List& before, const List& after) {
        return index_after_rename(index, entries, lab.name,
                                  shown_lab_names(after.lines, after.blocks),
                                  shown_place(before.blocks, lab));
    };
    return rewrite({path_, index_path_, true, follow}, lock_wait_,
                   [&](const List& list, Lines& changed) -> SaveResult {
                       const auto line = lab_line(list, lab);
                       if (!line) return gone(lab_text(lab));
                       changed = with_lab_replaced(list.lines, *line, new_lab_name, page);
                       return {};
                   });
}

// ------------------------------------------------------------------ paths

std::string program_path(const std::string& program_folder, std::string_view stored) {
    std::string relative(stored);
    for (char& c : relative)
        if (c == '\\') c = '/';
    if (relative.empty() || relative.front() != '/') relative.insert(relative.begin(), '/');
    return program_folder + relative;
}

std::optional<std::string> stored_page_path(const std::string& program_folder,
                                            const std::string& chosen) {
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(program_folder, ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::weakly_canonical(chosen, ec);
    if (ec) return std::nullopt;
    const fs::path relative = file.lexically_relative(folder);
    if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
    return "/" + relative.generic_string();
}

std::string find_lab_network(const std::string& program_folder, std::string_view lab_name) {
    const std::string list = program_folder + "/" + kLabsFileName;
    const std::string path = program_folder + "/" + kLabNetworkIndexName;
    try {
        set_right_before_reading(list, path, platform::kLockWait);
    } catch (const platform::FileWriteError& error) {
        throw LabIndexError(path, 0, error.what());
    }
    const FileLines index = read_lines(path);
    if (!index.unreadable.empty()) throw LabIndexError(path, 0, index.unreadable);
    const std::vector<IndexEntry> entries = index_entries(index.lines, path);
    const IndexEntry* entry = first_entry(entries, lab_name);
    if (!entry || !entry->network) return {};
    return index_cut(read_as_text(index.lines)[*entry->network]).value;
}

}  // namespace vexlab::labs
