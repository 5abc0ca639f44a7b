#include "reachability/nat.h"

#include "platform/text.h"
#include "reachability/access_lists.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "reachability/network_view.h"

namespace vexlab::reachability {

namespace {

using text::iequals;

// An address cell of a NAT entry: set, and not the unassigned marker.
std::optional<std::string> address_of(const db::Value& cell) {
    if (is_no_value(cell)) return std::nullopt;
    std::string text = cell.to_text();
    if (!is_hop(text)) return std::nullopt;
    return text;
}

// The address the first entry whose `from` cell holds `address` gives in
// its `to` cell.
template <class From, class To>
std::optional<std::string> entry_maps(const NetworkView& view, std::string_view router,
                                      std::string_view address, From from, To to) {
    for (const auto& [owner, entry] : view.nat_entries(router)) {
        const auto key = address_of((*entry).*from);
        if (!key || !iequals(*key, address)) continue;
        if (auto value = address_of((*entry).*to)) return value;
    }
    return std::nullopt;
}

const DeviceRow* router_row(const NetworkView& view, std::string_view router) {
    for (const auto& device : view.rout_dev)
        if (iequals(device.dev_name, router)) return &device;
    return nullptr;
}

// The first pool of the router whose access list permits the address, with
// its first address to give.
std::optional<std::string> pool_address_for(const NetworkView& view, std::string_view router,
                                            std::string_view local) {
    const DeviceRow* row = router_row(view, router);
    if (!row) return std::nullopt;
    for (const auto& pool : view.nat_pool) {
        if (pool.dev_ref.is_null() || row->dev_no.is_null() ||
            pool.dev_ref.to_text() != row->dev_no.to_text())
            continue;
        if (!parse_ipv4(pool.beg_in_global) || is_no_value(pool.accesslist_num)) continue;
        if (list_permits(view, row->dev_no, pool.accesslist_num.to_int(), local).value_or(false))
            return pool.beg_in_global;
    }
    return std::nullopt;
}

}  // namespace

bool nat_on(const NetworkView& view, std::string_view router) {
    const NatDevice* nat = view.nat_device(router);
    return nat && nat->nat_status.to_bool();
}

std::optional<Translation> inside_global_for(const NetworkView& view, std::string_view router,
                                             std::string_view local) {
    if (auto global =
            entry_maps(view, router, local, &NatEntry::inside_local, &NatEntry::inside_global))
        return Translation{std::string(router), std::string(local), *global};
    if (auto global = pool_address_for(view, router, local))
        return Translation{std::string(router), std::string(local), *global};
    return std::nullopt;
}

std::optional<std::string> static_inside_local(const NetworkView& view, std::string_view router,
                                               std::string_view global) {
    return entry_maps(view, router, global, &NatEntry::inside_global, &NatEntry::inside_local);
}

std::optional<std::string> outside_known_as(const NetworkView& view, std::string_view router,
                                            std::string_view outside_host) {
    return entry_maps(view, router, outside_host, &NatEntry::outside_local,
                      &NatEntry::outside_global);
}

std::optional<std::string> outside_host_of(const NetworkView& view, std::string_view router,
                                           std::string_view known_as) {
    return entry_maps(view, router, known_as, &NatEntry::outside_global, &NatEntry::outside_local);
}

}  // namespace vexlab::reachability
