#pragma once
// Standard access lists on router interfaces: whether the list applied to an
// interface in one direction lets a packet from a source address through.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vexlab::db {
class Value;
}

namespace vexlab::reachability {

class NetworkView;
struct InterfaceRow;

enum class Direction { Inbound, Outbound };

// True when the packet passes the list the interface row applies in that
// direction: no list is applied, the applied list has no entries on the
// router that owns the interface, or its first entry that matches the
// source permits.  A list whose entries all miss denies.
bool acl_permits(const NetworkView& view, const InterfaceRow& interface, Direction direction,
                 std::string_view packet_source_ip);

// True when no list judges what passes the interface in that direction, so
// that acl_permits lets every source through: none is applied, or the
// applied list has no entries on the router that owns the interface.
bool admits_every_source(const NetworkView& view, const InterfaceRow& interface,
                         Direction direction);

// List `number` of the router numbered `router` judged on a source: true or
// false by its first entry that matches, false when every entry misses;
// nothing when the router has no entry of that list.
std::optional<bool> list_permits(const NetworkView& view, const db::Value& router,
                                 std::int64_t number, std::string_view source);

// The source matches an entry when it agrees with the entry's address in
// every bit the wildcard leaves 0.  Texts that are not dotted addresses
// match nothing.
bool match_wildcard(std::string_view source, std::string_view entry_ip, std::string_view wildcard);

}  // namespace vexlab::reachability
