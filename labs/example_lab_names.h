#pragma once
// The names of the example labs' sections and labs as the editor takes them:
// one line of characters that show, at most kLongestExampleLabName of them,
// counted and named by the rule of every box (platform/shown_text.h), as the
// sublab name box takes a sublab's name.  A name so kept fits the trees of
// the example-labs windows, which widen with the longest name.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vexlab::labs {

// The most characters a typed section or lab name may show, as a sublab's
// name may.
inline constexpr std::size_t kLongestExampleLabName = 50;

// Why a typed section or lab name cannot be one ("it holds U+0009 as
// character 3", "it has 51 characters; a name has at most 50"); nothing
// when it can.
std::optional<std::string> refused_example_lab_name(std::string_view typed);

}  // namespace vexlab::labs
