#include "labs/example_labs.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/line_file.h"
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

// A change that was not written, and why.
SaveResult not_saved(std::string why) {
    return {false, false, std::move(why)};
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

SaveResult write_bytes(const std::string& path, std::string_view bytes) {
    try {
        platform::write_file_atomically(path, bytes);
    } catch (const platform::FileWriteError& error) {
        return not_saved(error.what());
    }
    return {};
}

SaveResult write_lines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return write_bytes(path, text);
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

// The list for the lookups, which find nothing in a list the reader refuses.
std::optional<List> accepted_list(const std::string& path) {
    try {
        return read_list(path);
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
// "labname" line and the line after it, which holds the network file; a
// lookup takes the first entry of a name.  The editor keeps it in step with
// the list: a lab renamed takes its network to its new name, and a name no
// lab bears any more leaves no entry behind.

// Whether the index line names a lab.
bool index_name_line(std::string_view line) {
    return line.find('=') != std::string_view::npos && cut(line).key == kLabName;
}

// The line after a name line, when it is the entry's network line.
bool index_network_line(const Lines& index, std::size_t name_line) {
    return name_line + 1 < index.size() && index[name_line + 1].find('=') != std::string::npos;
}

// The names of the labs the tree shows, in the list's order.
std::vector<std::string> shown_lab_names(const Lines& lines, const std::vector<Block>& blocks) {
    std::vector<std::string> names;
    for (const Block& block : blocks)
        for (std::size_t lab : block.shown_labs) names.push_back(cut(lines[lab]).value);
    return names;
}

// The place of the lab among all the labs the tree shows.
std::size_t shown_place(const std::vector<Block>& blocks, const LabRef& lab) {
    std::size_t place = lab.index;
    for (std::size_t s = 0; s < lab.section.index && s < blocks.size(); ++s)
        place += blocks[s].shown_labs.size();
    return place;
}

// The index without the entries of the names in `gone`, a renamed lab's
// entry given its new name in place of its old one (`renamed`: the entry's
// name line), and `added` entries at its end.
Lines index_rewritten(const Lines& index, const std::vector<std::string>& gone,
                      std::optional<std::pair<std::size_t, std::string>> renamed,
                      const Lines& added) {
    Lines out;
    for (std::size_t i = 0; i < index.size();) {
        if (!index_name_line(index[i])) {
            out.push_back(index[i++]);
            continue;
        }
        const std::size_t span = index_network_line(index, i) ? 2 : 1;
        if (renamed && renamed->first == i) {
            out.push_back(entry_line(kLabName, renamed->second));
        } else if (std::find(gone.begin(), gone.end(), cut(index[i]).value) != gone.end()) {
            i += span;
            continue;
        } else {
            out.push_back(index[i]);
        }
        if (span == 2) out.push_back(index[i + 1]);
        i += span;
    }
    out.insert(out.end(), added.begin(), added.end());
    return out;
}

// The index once the lab at `place` among the labs shown was renamed from
// `old_name`.  A name's network is that of the first lab of the name, as
// its page is: when the renamed lab is the first of its new name, its
// network (the first entry of the old name), or none, takes the place of
// what the new name had.  The old name's entries go when no lab bears that
// name any more.
Lines index_after_rename(const Lines& index, const std::string& old_name,
                         const std::vector<std::string>& names_after, std::size_t place) {
    if (place >= names_after.size()) return index;
    const std::string& new_name = names_after[place];
    if (old_name == new_name) return index;
    std::optional<std::size_t> own;
    for (std::size_t i = 0; i < index.size() && !own; ++i)
        if (index_name_line(index[i]) && cut(index[i]).value == old_name &&
            index_network_line(index, i))
            own = i;
    const auto bears = [&](const std::string& name) {
        return std::find(names_after.begin(), names_after.end(), name) != names_after.end();
    };
    const bool old_kept = bears(old_name);
    const bool first_of_new =
        std::find(names_after.begin(), names_after.end(), new_name) - names_after.begin() ==
        static_cast<std::ptrdiff_t>(place);
    std::vector<std::string> gone;
    if (!old_kept) gone.push_back(old_name);
    if (first_of_new) gone.push_back(new_name);
    if (!own || !first_of_new) return index_rewritten(index, gone, std::nullopt, {});
    if (!old_kept) return index_rewritten(index, gone, std::pair{*own, new_name}, {});
    // Another lab keeps the old name and its entry: the renamed lab's
    // network is listed again under the new name.
    return index_rewritten(index, gone, std::nullopt,
                           {entry_line(kLabName, new_name), index[*own + 1]});
}

// The index once labs were removed: the names no lab of the list bears any
// more lose their entries.
Lines index_after_removal(const Lines& index, const std::vector<std::string>& names_before,
                          const std::vector<std::string>& names_after) {
    std::vector<std::string> gone;
    for (const std::string& name : names_before)
        if (std::find(names_after.begin(), names_after.end(), name) == names_after.end())
            gone.push_back(name);
    return index_rewritten(index, gone, std::nullopt, {});
}

}  // namespace

std::string shown_name(std::string_view typed) {
    return cut(entry_line(kSectionName, typed)).value;
}

std::optional<std::string> unreadable_entry(std::string_view typed) {
    const std::string line = entry_line(kLabName, typed);
    // Read back as one line and the same line: a CR at the end of a name
    // would be taken for a line end and lost.
    if (const auto lines = platform::split_lines(line); lines.size() != 1 || lines[0] != line)
        return "it holds a line break";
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
    const List list = read_list(path_);
    std::vector<LabSection> tree;
    for (const Block& block : list.blocks) {
        LabSection& section = tree.emplace_back(LabSection{block.name, {}});
        for (std::size_t lab : block.shown_labs) section.labs.push_back(cut(list.lines[lab]).value);
    }
    return tree;
}

std::string ExampleLabsFile::find_lab_page(std::string_view lab_name) const {
    const auto list = accepted_list(path_);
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
    const auto list = accepted_list(path_);
    return list && std::any_of(list->blocks.begin(), list->blocks.end(),
                               [&](const Block& block) { return block.name == name; });
}

bool ExampleLabsFile::holds(const SectionRef& section) const {
    const auto list = accepted_list(path_);
    return list && block_of(*list, section);
}

bool ExampleLabsFile::holds(const LabRef& lab) const {
    const auto list = accepted_list(path_);
    return list && lab_line(*list, lab);
}

bool ExampleLabsFile::lab_exists_in_section(const SectionRef& section,
                                            std::string_view lab_name) const {
    const auto list = accepted_list(path_);
    const Block* block = list ? block_of(*list, section) : nullptr;
    // Labs the count keeps hidden count too: a raised count shows them.
    return block &&
           std::any_of(block->all_labs.begin(), block->all_labs.end(),
                       [&](std::size_t lab) { return cut(list->lines[lab]).value == lab_name; });
}

std::optional<std::string> ExampleLabsFile::lab_page(const LabRef& lab) const {
    const auto list = accepted_list(path_);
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
    return {false, true, what + " is no longer in the list"};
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
// the index and the list before and after the change.
struct IndexFollow {
    std::string path;
    std::function<Lines(const Lines& index, const List& before, const List& after)> change;
};

// The lines written with the line ends the file has (CR LF for a new one).
std::string joined(const Lines& lines, std::string_view like) {
    const bool crlf = like.empty() || like.find("\r\n") != std::string_view::npos;
    std::string text;
    for (const std::string& line : lines) text.append(line).append(crlf ? "\r\n" : "\n");
    return text;
}

// rewrite() once the list's lock is held.  The copy is the list byte for
// byte, beside the file the list's path names in the end.  The index that
// follows the change is written before the list; when the list cannot be
// written the index is put back, so the two never disagree.
SaveResult rewrite_now(const std::string& path, const Edit& edit,
                       const std::optional<IndexFollow>& follow) {
    List current;
    try {
        current = read_list(path);
    } catch (const LabsListError& error) {
        return not_saved(error.what());
    }
    Lines changed;
    if (SaveResult edited = edit(current, changed); !edited) return edited;
    std::optional<std::pair<std::string, std::string>> index;  // the old bytes, the new
    if (follow) {
        const FileLines old_index = read_lines(follow->path);
        if (!old_index.unreadable.empty())
            return not_saved("the networks of the labs (" + std::string(kLabNetworkIndexName) +
                             ") could not be read: " + old_index.unreadable);
        List after;
        after.lines = changed;
        try {
            after.blocks = blocks_of(changed, path);
        } catch (const LabsListError& error) {
            return not_saved(error.what());
        }
        const Lines as_read = read_as_text(old_index.lines);
        const Lines new_index = follow->change(as_read, current, after);
        if (new_index != as_read)
            index.emplace(old_index.bytes, joined(new_index, old_index.bytes));
    }
    if (SaveResult kept = write_bytes(copy_beside(path), current.bytes); !kept) return kept;
    if (index)
        if (SaveResult listed = write_bytes(follow->path, index->second); !listed) return listed;
    SaveResult written = write_lines(path, changed);
    if (!written && index) write_bytes(follow->path, index->first);
    return written;
}

// Runs a change of the list holding its lock, so that a change another
// instance of the program makes at the same time is not lost: the second
// waits briefly for the first, then says the file is busy and writes
// nothing.
SaveResult locked(const std::string& path, std::chrono::milliseconds wait,
                  const std::function<SaveResult()>& change) {
    try {
        const platform::FileLock lock(path, wait);
        return change();
    } catch (const platform::FileWriteError& error) {
        return not_saved(error.what());
    }
}

// Reads and checks the file, makes the edit, keeps the file as it was in
// the copy and writes the edited text.  A list the reader refuses and an
// edit that is refused leave both files alone.
SaveResult rewrite(const std::string& path, std::chrono::milliseconds wait, const Edit& edit,
                   const std::optional<IndexFollow>& follow = std::nullopt) {
    return locked(path, wait, [&] { return rewrite_now(path, edit, follow); });
}

// The index follows a removal: the names no lab bears any more go.
IndexFollow removal_follow(const std::string& index_path) {
    return {index_path, [](const Lines& index, const List& before, const List& after) {
                return index_after_removal(index, shown_lab_names(before.lines, before.blocks),
                                           shown_lab_names(after.lines, after.blocks));
            }};
}

}  // namespace

SaveResult ExampleLabsFile::append_section(std::string_view name) {
    if (auto refused = unwritable(name)) return *refused;
    // An appended section changes nothing that was there, so no copy is kept.
    return locked(path_, lock_wait_, [&] {
        List current;
        try {
            current = read_list(path_);
        } catch (const LabsListError& error) {
            return not_saved(error.what());
        }
        return write_lines(path_, with_section_appended(std::move(current.lines), name));
    });
}

SaveResult ExampleLabsFile::add_lab(const SectionRef& section, std::string_view lab_name,
                                    std::string_view page) {
    for (const std::string_view entry : {lab_name, page})
        if (auto refused = unwritable(entry)) return *refused;
    return rewrite(path_, lock_wait_, [&](const List& list, Lines& changed) -> SaveResult {
        const Block* block = block_of(list, section);
        if (!block) return gone(section_text(section));
        if (block->count >= kMostLabs)
            return not_saved(section_text(section) + " counts " + std::to_string(block->count) +
                             " labs, the most the list can count");
        changed = with_lab_added(list.lines, *block, lab_name, page);
        return {};
    });
}

SaveResult ExampleLabsFile::remove_section(const SectionRef& section) {
    return rewrite(
        path_, lock_wait_,
        [&](const List& list, Lines& changed) -> SaveResult {
            const Block* block = block_of(list, section);
            if (!block) return gone(section_text(section));
            changed = with_section_removed(list.lines, list.blocks, *block);
            return {};
        },
        removal_follow(index_path_));
}

SaveResult ExampleLabsFile::remove_lab(const LabRef& lab) {
    return rewrite(
        path_, lock_wait_,
        [&](const List& list, Lines& changed) -> SaveResult {
            const auto line = lab_line(list, lab);
            if (!line) return gone(lab_text(lab));
            changed = with_lab_removed(list.lines, *block_of(list, lab.section), *line);
            return {};
        },
        removal_follow(index_path_));
}

SaveResult ExampleLabsFile::rename_section(const SectionRef& section, std::string_view new_name) {
    if (auto refused = unwritable(new_name)) return *refused;
    return rewrite(path_, lock_wait_, [&](const List& list, Lines& changed) -> SaveResult {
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
    const IndexFollow follow{
        index_path_, [&](const Lines& index, const List& before, const List& after) {
            return index_after_rename(index, lab.name, shown_lab_names(after.lines, after.blocks),
                                      shown_place(before.blocks, lab));
        }};
    return rewrite(
        path_, lock_wait_,
        [&](const List& list, Lines& changed) -> SaveResult {
            const auto line = lab_line(list, lab);
            if (!line) return gone(lab_text(lab));
            changed = with_lab_replaced(list.lines, *line, new_lab_name, page);
            return {};
        },
        follow);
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
    const Lines lines = read_as_text(read_lines(program_folder + "/" + kLabNetworkIndexName).lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An index line with a "=" or more: its first two parts count.
        if (lines[i].find('=') == std::string::npos) continue;  // not an entry of the index
        const Cut entry = cut(lines[i]);
        if (entry.key != kLabName || entry.value != lab_name) continue;
        if (i + 1 >= lines.size() || lines[i + 1].find('=') == std::string::npos) return {};
        return cut(lines[i + 1]).value;
    }
    return {};
}

}  // namespace vexlab::labs
