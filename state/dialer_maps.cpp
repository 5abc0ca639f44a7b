/*
 * Converts the dialer_map_more setting between its text value and DialerMap lists; parsing splits
 * on LF and trims CR, so the CR LF joins that the writer makes read back as the same maps.
 */
#include "state/dialer_maps.h"

#include "platform/dotted_address.h"
#include "platform/text.h"
#include "state/vocabulary.h"

namespace vexlab::state {

std::vector<DialerMap> further_dialer_maps(std::string_view value) {
    std::vector<DialerMap> maps;
    for (const std::string& line : text::split(value, "\n")) {
        const std::vector<std::string> fields = text::split(text::trim(line, "\r"), "|");
        // A line is skipped unless it has exactly four bar-separated fields and its second field
        // parses as an IPv4 address.
        if (fields.size() != 4 || !platform::parse_ipv4(fields[1])) continue;
        maps.push_back({fields[0], fields[1], fields[2], fields[3]});
    }
    return maps;
}

std::string further_dialer_maps_value(const std::vector<DialerMap>& maps) {
    if (maps.empty()) return std::string(marker::kNill);
    std::string value;
    for (const auto& map : maps) {
        if (!value.empty()) value += "\r\n";
        value += map.interface + "|" + map.next_hop + "|" + map.name + "|" + map.dial_string;
    }
    return value;
}

}  // namespace vexlab::state
