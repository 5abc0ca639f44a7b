#pragma once
// The dialer maps of a router's ISDN interfaces, kept as a list, as a Frame
// Relay interface keeps its maps.  An interface's first map lies in its
// interface row (int_det: dailer_dest_ip, dialer_map_name and d_string, the
// number it dials), where an interface has always kept its one map, so that
// a network saved with one map loads as it was; every further map of every
// interface of the router is one line of the router's setting
// dialer_map_more, "<interface>|<next hop>|<name>|<dial string>" (the name
// empty for a map without one).  The commands keep an interface's maps by
// next hop, the first in the row.

#include <string>
#include <string_view>
#include <vector>

namespace vexlab::state {

inline constexpr std::string_view kMoreDialerMapsKey = "dialer_map_more";

struct DialerMap {
    std::string interface;
    std::string next_hop;     // dotted address
    std::string name;         // empty: the map names no host
    std::string dial_string;  // the number dialed
    bool operator==(const DialerMap&) const = default;
};

// The further maps a value of the setting holds, in order; lines that are
// not four fields, or whose next hop is no dotted address, give none.
std::vector<DialerMap> further_dialer_maps(std::string_view value);

// The value of the setting for those maps: one line each, joined by CR LF;
// "nill" when there are none.
std::string further_dialer_maps_value(const std::vector<DialerMap>& maps);

}  // namespace vexlab::state
