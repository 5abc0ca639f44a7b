#include "reachability/links.h"

#include "reachability/hop_rules.h"

namespace vexlab::reachability {

namespace {

std::string key_of(std::string_view device, std::string_view interface) {
    std::string key(device);
    key += '\n';
    key += interface;
    return key;
}

const std::vector<LinkEnd>& no_ends() {
    static const std::vector<LinkEnd> none;
    return none;
}

}  // namespace

Links Links::find(const NetworkView& view, const Segments& segments) {
    Links links;
    links.view_ = &view;
    const auto& rows = view.route.rows();
    FoldedMap<const JoinedView::Row*> by_name;
    for (const auto& row : rows) by_name.emplace(key_of(row.dev_name(), row.iface->int_name), &row);
    const auto carries = [&](const JoinedView::Row& row) { return links.carries_traffic(row); };

    // Segments first: an interface on a switched segment reaches its other
    // members.
    for (const auto& segment : segments.all()) {
        std::vector<LinkEnd> ends;
        for (const auto& member : segment.members) {
            LinkEnd end{member.device, member.interface, member.ip, member.mask, nullptr};
            if (!member.interface.empty()) {
                auto it = by_name.find(key_of(member.device, member.interface));
                if (it == by_name.end() || !carries(*it->second)) continue;
                end.row = it->second;
                end.ip = it->second->iface->ip;
                end.mask = it->second->iface->mask;
            } else if (!is_hop(member.ip) || !view.management_up(member.device)) {
                continue;
            }
            ends.push_back(std::move(end));
        }
        for (const auto& from : ends) {
            auto& reached = links.reached_[key_of(from.device, from.interface)];
            for (const auto& to : ends)
                if (&to != &from) reached.push_back(to);
        }
    }

    // Cables and circuits: the far end the interface's row records.
    for (const auto& row : rows) {
        if (!carries(row)) continue;
        const std::string key = key_of(row.dev_name(), row.iface->int_name);
        if (links.reached_.count(key)) continue;
        auto far = by_name.find(key_of(row.iface->next_hop_devname, row.iface->next_hop_intname));
        if (far == by_name.end() || !carries(*far->second)) continue;
        const auto& iface = *far->second->iface;
        links.reached_[key].push_back(
            {far->second->dev_name(), iface.int_name, iface.ip, iface.mask, far->second});
    }
    return links;
}

bool Links::carries_traffic(const JoinedView::Row& row) const {
    return view_ && is_hop(row.iface->ip) && view_->carries_traffic(row);
}

const std::vector<LinkEnd>& Links::reached_from(std::string_view device,
                                                std::string_view interface) const {
    auto it = reached_.find(key_of(device, interface));
    return it == reached_.end() ? no_ends() : it->second;
}

}  // namespace vexlab::reachability
