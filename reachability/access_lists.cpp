/*
 * Standard access lists judged on a packet's source: applied_list reads the list number an
 * interface row applies in one direction, list_permits walks that list's entries on the owning
 * router in order and answers with the first match, and acl_permits lets a packet through where no
 * list is applied or the list has no entries.
 */
#include "reachability/access_lists.h"

#include "reachability/ipv4.h"
#include "reachability/network_view.h"

namespace vexlab::reachability {

bool match_wildcard(std::string_view source, std::string_view entry_ip, std::string_view wildcard) {
    const auto s = parse_ipv4(source);
    const auto e = parse_ipv4(entry_ip);
    const auto w = parse_ipv4(wildcard);
    if (!s || !e || !w) return false;
    return ((*s ^ *e) & ~*w) == 0;
}

std::optional<bool> list_permits(const NetworkView& view, const db::Value& router,
                                 std::int64_t number, std::string_view source) {
    // Only the entries of the router that owns the list make it.
    const auto entries = view.access_list_entries(router, number);
    // Nothing, not false, so callers can tell a list without entries from one that denies.
    if (entries.empty()) return std::nullopt;
    const auto address = parse_ipv4(source);
    for (const AccessListEntry& entry : entries)
        if (entry.any ||
            (entry.dotted && address && ((*address ^ entry.ip) & ~entry.wildcard) == 0))
            return entry.permits;
    return false;
}

namespace {

// The number of the list the interface row applies in that direction;
// nothing where none is applied.
std::optional<std::int64_t> applied_list(const InterfaceRow& interface, Direction direction) {
    const db::Value& applied =
        direction == Direction::Inbound ? interface.in_acl_num : interface.out_acl_num;
    // A null value, empty text or -1 all count as no list applied.
    if (applied.is_null() || applied.to_text().empty()) return std::nullopt;
    const std::int64_t number = applied.to_int();
    if (number == -1) return std::nullopt;
    return number;
}

}  // namespace

bool admits_every_source(const NetworkView& view, const InterfaceRow& interface,
                         Direction direction) {
    const auto number = applied_list(interface, direction);
    return !number || view.access_list_entries(interface.ref, *number).empty();
}

bool acl_permits(const NetworkView& view, const InterfaceRow& interface, Direction direction,
                 std::string_view packet_source_ip) {
    const auto number = applied_list(interface, direction);
    if (!number) return true;
    // value_or(true) keeps this in step with admits_every_source for a list without entries.
    return list_permits(view, interface.ref, *number, packet_source_ip).value_or(true);
}

}  // namespace vexlab::reachability
