#pragma once
// Host names of designed devices: the name proposed for a new device and
// the test a chosen name must pass.  A host name becomes a column of the
// settings tables and a line of the network files, so it must differ from
// every other name also in letter case and must not break either: it may
// not hold a line break, read as one of the files' marker lines, take the
// name of a column the exported settings already have, nor be a name the
// network file reader refuses for a device.  Where a name is typed it may
// hold no control character either (a tab, SOH and the like): the console
// and the files would carry it unseen.  Files of earlier versions that hold
// such a name are still read.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/designer_catalogue.h"
#include "interpreter/argument_syntax.h"

namespace vexlab::designer {

// "R" + n for routers, "SW" + n for switches, "PC" + n for workstations.
std::string proposed_name(DeviceGroup group, int number);

enum class HostNameVerdict {
    Accepted,
    Empty,        // no name (an empty text or a cancelled prompt)
    TooLong,      // longer than the console's hostname command takes
    Taken,        // used by another device
    Unusable,     // no other device has it, but no device can be named so
    Unprintable,  // holds a control character (a tab, SOH, ...)
};

// The longest host name a designed device may have, in characters: the
// console's hostname command takes no longer one.
inline constexpr std::size_t kLongestHostName = interpreter::kLongestWordArgument;

HostNameVerdict check_host_name(std::string_view name, const std::vector<std::string>& taken);

// The refusal of a name longer than kLongestHostName, with its length.
std::string too_long_host_name(std::string_view name);

// The refusal of a typed name that holds a control character, naming the
// first one and where it stands.
std::string unprintable_host_name(std::string_view name);

// Why no device can be named `name`, as a refusal that names it and gives
// the reason ("a device cannot be named "default": ..."); nothing when a
// device can be.
std::optional<std::string> unusable_host_name(std::string_view name);

}  // namespace vexlab::designer
