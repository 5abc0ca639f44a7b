#pragma once
// The one reader of a dotted address ("10.1.2.3"), shared by the console's
// argument check, the designer's dialogs, the stored routes, the
// configuration rules and the reachability core, so that an address one of
// them accepts is an address to all of them.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vexlab::platform {

// Exactly four parts separated by ".", each a run of decimal digits whose
// value is 0 to 255; leading zeros count for nothing ("010" and "0010" are
// 10).  The address as a number, first part in the high byte; nothing for any
// other text (a sign, a blank, an empty part, three or five parts).
std::optional<std::uint32_t> parse_ipv4(std::string_view text);

// The four parts of an address number, first part first.
std::array<std::uint32_t, 4> dotted_parts(std::uint32_t address);

}  // namespace vexlab::platform
