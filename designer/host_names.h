#pragma once
// Host names of designed devices: the name proposed for a new device and
// the test a chosen name must pass.  A host name becomes a column of the
// settings tables and a line of the network files, so it must differ from
// every other name also in letter case and must not break either: it may
// not hold a line break, read as one of the files' marker lines, take the
// name of a column the exported settings already have, nor be a name the
// network file reader refuses for a device.  Where a name is typed it keeps
// the host-name rule the console's hostname command keeps too
// (state/host_name_rule.h): letters, digits and hyphens, so that a
// designed name can be typed again at the console and no invisible
// character rides along in the prompt and the files.  Files of earlier
// versions that hold other names are still read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/designer_catalogue.h"
#include "state/host_name_rule.h"

namespace vexlab::designer {

// "R" + n for routers, "SW" + n for switches, "PC" + n for workstations.
std::string proposed_name(DeviceGroup group, int number);

enum class HostNameVerdict {
    Accepted,
    Empty,        // no name (an empty text or a cancelled prompt)
    TooLong,      // longer than the console's hostname command takes
    Taken,        // used by another device
    Unusable,     // no other device has it, but no device can be named so
    Unprintable,  // holds a character other than a letter, a digit or a hyphen
};

// The longest host name a designed device may have, in characters: the
// console's hostname command takes no longer one.
inline constexpr std::size_t kLongestHostName = state::kLongestHostName;

HostNameVerdict check_host_name(std::string_view name, const std::vector<std::string>& taken);

// The refusal of a name longer than kLongestHostName, with its length.
std::string too_long_host_name(std::string_view name);

// The refusal of a typed name that holds a character other than a letter,
// a digit or a hyphen (or a byte that is no UTF-8 text), naming the first
// one by its code and where it stands.
std::string unprintable_host_name(std::string_view name);

// Why no device can be named `name`, as a refusal that names it and gives
// the reason ("a device cannot be named "default": ..."); nothing when a
// device can be.
std::optional<std::string> unusable_host_name(std::string_view name);

}  // namespace vexlab::designer
