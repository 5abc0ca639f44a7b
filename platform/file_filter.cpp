/*
 * Turns the windows' "description|pattern" filters into the form Qt's file dialogs take, and
 * completes the names typed into those dialogs. Each function splits the filter at "|" and reads a
 * file kind's description at an even place and its patterns at the odd place after it.
 * with_existing_extension builds on with_default_extension and only then asks the file system.
 */
#include "platform/file_filter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace vexlab::platform {

namespace {

// "*.gif;*.jpg" as Qt lists patterns: "*.gif *.jpg".
std::string spaced(std::string_view patterns) {
    std::string out(text::trim(patterns));
    // Blanks and ";" both separate patterns here, so a list compares equal however it was
    // separated.
    std::replace(out.begin(), out.end(), ';', ' ');
    return out;
}

bool ends_with_patterns(std::string_view description, const std::string& patterns) {
    const std::string shown = text::trim(description);
    if (shown.empty() || shown.back() != ')') return false;
    // The last "(" is taken, so in "netmap(*.dgm)" only "*.dgm" is compared with the pair's
    // patterns.
    const auto open = shown.rfind('(');
    if (open == std::string::npos) return false;
    return spaced(std::string_view(shown).substr(open + 1, shown.size() - open - 2)) == patterns;
}

}  // namespace

std::string qt_name_filters(std::string_view filter) {
    const auto parts = text::split(filter, "|");
    std::string out;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string entry = parts[i];
        if (i + 1 < parts.size()) {
            const std::string patterns = spaced(parts[i + 1]);
            // "All|*" becomes "All (*)", while "netmap(*.dgm)|*.dgm" stays as written.
            if (!ends_with_patterns(entry, patterns)) entry += " (" + patterns + ")";
        }
        // Only a lone trailing description can be empty here, since one with a pattern has just
        // gained " (...)".
        if (entry.empty()) continue;
        if (!out.empty()) out += ";;";
        out += entry;
    }
    return out;
}

std::string default_extension(std::string_view filter, std::size_t index) {
    const auto parts = text::split(filter, "|");
    // Index 1 reads parts[3], the patterns of the second pair.
    const std::size_t at = 2 * index + 1;
    if (at >= parts.size()) return {};
    const std::string first = text::trim(text::split(parts[at], ";").front());
    if (first.rfind("*.", 0) != 0) return {};
    const std::string extension = first.substr(2);
    // "*.*" leaves "*" and is refused, while "*.tar.gz" gives "tar.gz".
    if (extension.empty() || extension.find_first_of("*?") != std::string::npos) return {};
    return extension;
}

std::string with_default_extension(std::string_view name, std::string_view filter,
                                   std::size_t index) {
    std::string answered(name);
    const auto slash = answered.find_last_of('/');
    const std::string_view file_name =
        std::string_view(answered).substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string extension = default_extension(filter, index);
    // A "." anywhere in the last part counts as an extension; a name ending in "/" has an empty
    // last part and stays as typed.
    if (!file_name.empty() && file_name.find('.') == std::string_view::npos && !extension.empty())
        answered += "." + extension;
    return answered;
}

std::string with_existing_extension(std::string_view name, std::string_view filter,
                                    std::size_t index) {
    const std::string extended = with_default_extension(name, filter, index);
    if (extended == name) return extended;
    std::error_code error;
    const auto path = [](const std::string& text) {
        // The bytes are taken as UTF-8 whatever the locale; the error code turns a failed check
        // into false instead of an exception.
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    };
    // Anything already at the typed name, a folder included, wins over the extended one.
    if (std::filesystem::exists(path(std::string(name)), error)) return std::string(name);
    if (!std::filesystem::is_regular_file(path(extended), error)) return std::string(name);
    return extended;
}

}  // namespace vexlab::platform
