#include "reachability/nat.h"

#include "platform/text.h"
#include "reachability/access_lists.h"
#include "reachability/ipv4.h"
#include "reachability/network_view.h"

namespace vexlab::reachability {

namespace {

using text::iequals;

// An address a cell is compared with: its text, and its number where the
// text is a dotted address as the program writes one (so that a cell held
// as a number matches it exactly when its text would).
struct Compared {
    std::string_view text;
    std::optional<std::uint32_t> number;

    explicit Compared(std::string_view address) : text(address) {
        if (const auto parsed = parse_ipv4(address); parsed && dotted(*parsed) == address)
            number = parsed;
    }
    bool matches(const NetworkView& view, const NatAddress& cell) const {
        switch (cell.kind) {
            case NatAddress::Kind::Dotted:
                return number && *number == cell.value;
            case NatAddress::Kind::Other:
                return iequals(view.nat_text(cell), text);
            default:
                return false;
        }
    }
};

std::optional<std::string> text_of(const NetworkView& view, const NatAddress& cell) {
    switch (cell.kind) {
        case NatAddress::Kind::Dotted:
            return dotted(cell.value);
        case NatAddress::Kind::Other:
            return std::string(view.nat_text(cell));
        default:
            return std::nullopt;
    }
}

// The address the first entry whose `from` cell holds `address` gives in
// its `to` cell.
std::optional<std::string> entry_maps(const NetworkView& view, std::string_view router,
                                      std::string_view address, NatAddress NatEntry::*from,
                                      NatAddress NatEntry::*to) {
    const auto& entries = view.nat_entries(router);
    if (entries.empty()) return std::nullopt;
    const Compared compared(address);
    for (const NatEntry* entry : entries) {
        if (!compared.matches(view, entry->*from)) continue;
        if (auto value = text_of(view, entry->*to)) return value;
    }
    return std::nullopt;
}

// The first pool of the router whose access list permits the address, with
// its first address to give.
std::optional<std::string> pool_address_for(const NetworkView& view, std::string_view router,
                                            std::string_view local) {
    const DeviceRow* row = view.router(router);
    if (!row) return std::nullopt;
    for (const NatPool& pool : view.nat_pools(row->dev_no))
        if (list_permits(view, row->dev_no, pool.access_list, local).value_or(false))
            return pool.first_address;
    return std::nullopt;
}

}  // namespace

bool nat_on(const NetworkView& view, std::string_view router) {
    const NatDevice* nat = view.nat_device(router);
    return nat && nat->on;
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
