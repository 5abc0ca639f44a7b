#include "reachability/links.h"

#include <algorithm>

#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"

namespace vexlab::reachability {

namespace {

std::string key_of(std::string_view device, std::string_view interface) {
    std::string key(device);
    key += '\n';
    key += interface;
    return key;
}

// The static maps that decide what a router's interface reaches: those of a
// Frame Relay interface; none elsewhere.
const std::vector<FrameMap>& maps_of(const NetworkView& view, const JoinedView::Row& row) {
    static const std::vector<FrameMap> none;
    if (view.encapsulation(row.dev_name(), row.iface->int_name) != "framerelay") return none;
    return view.frame_maps(row.dev_name(), row.iface->int_name);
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
        std::vector<LinkEnd>& ends = links.lists_.emplace_back();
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
    }
    links.segment_count_ = links.lists_.size();
    for (std::size_t s = 0; s < links.segment_count_; ++s) {
        const auto& ends = links.lists_[s];
        for (std::size_t i = 0; i < ends.size(); ++i)
            links.at_.try_emplace(key_of(ends[i].device, ends[i].interface),
                                  At{s, &ends[i], static_cast<int>(i)});
    }

    // Cables and circuits: the far end the interface's row records.
    for (const auto& row : rows) {
        if (!carries(row)) continue;
        const auto& maps = maps_of(view, row);
        if (!maps.empty()) links.maps_.emplace(&row, &maps);
        std::string key = key_of(row.dev_name(), row.iface->int_name);
        if (links.at_.count(key)) continue;
        auto far = by_name.find(key_of(row.iface->next_hop_devname, row.iface->next_hop_intname));
        if (far == by_name.end() || !carries(*far->second)) continue;
        const auto& iface = *far->second->iface;
        LinkEnd end{far->second->dev_name(), iface.int_name, iface.ip, iface.mask, far->second};
        if (!maps.empty()) {
            const auto address = parse_ipv4(iface.ip);
            end.addressed = address && std::any_of(maps.begin(), maps.end(), [&](const auto& m) {
                                return m.address == *address;
                            });
        }
        links.at_.emplace(std::move(key), At{links.lists_.size(), nullptr, 0});
        links.lists_.push_back({std::move(end)});
    }
    return links;
}

Links::Place Links::place_of(const JoinedView::Row& row) const {
    auto it = at_.find(key_of(row.dev_name(), row.iface->int_name));
    if (it == at_.end() || it->second.list >= segment_count_) return {};
    return {static_cast<int>(it->second.list), it->second.position};
}

bool Links::carries_all_updates(const JoinedView::Row& from) const {
    return maps_.find(&from) == maps_.end();
}

bool Links::carries_updates(const JoinedView::Row& from, std::uint32_t to) const {
    auto it = maps_.find(&from);
    if (it == maps_.end()) return true;
    const auto& maps = *it->second;
    return std::any_of(maps.begin(), maps.end(),
                       [&](const FrameMap& m) { return m.address == to && m.broadcast; });
}

bool Links::sends_to(std::string_view device, std::string_view interface,
                     std::string_view address) const {
    if (!view_ || view_->encapsulation(device, interface) != "framerelay") return true;
    const auto& maps = view_->frame_maps(device, interface);
    if (maps.empty()) return true;
    const auto wanted = parse_ipv4(address);
    return wanted && std::any_of(maps.begin(), maps.end(),
                                 [&](const FrameMap& m) { return m.address == *wanted; });
}

bool Links::carries_traffic(const JoinedView::Row& row) const {
    return view_ && is_hop(row.iface->ip) && view_->carries_traffic(row);
}

LinkEnds Links::reached_from(std::string_view device, std::string_view interface) const {
    auto it = at_.find(key_of(device, interface));
    if (it == at_.end()) return {};
    return {lists_[it->second.list], it->second.own};
}

}  // namespace vexlab::reachability
