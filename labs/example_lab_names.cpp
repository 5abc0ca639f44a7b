/*
 * Checks a typed section or lab name: a character that does not show is reported first, and only
 * then a length over the limit, with its count.
 */
#include "labs/example_lab_names.h"

#include "platform/shown_text.h"

namespace vexlab::labs {

std::optional<std::string> refused_example_lab_name(std::string_view typed) {
    if (const auto unshown = text::first_unshown(typed)) return "it " + text::holds(*unshown);
    const std::size_t length = text::shown_length(typed);
    if (length <= kLongestExampleLabName) return std::nullopt;
    return "it has " + std::to_string(length) + " characters; a name has at most " +
           std::to_string(kLongestExampleLabName);
}

}  // namespace vexlab::labs
