/*
 * Works out once per view which ends each route view row's interface reaches, and answers lookups
 * by names or by row. Each switched segment gets one list shared by its member ends. Each unplaced
 * interface that carries traffic then gets a one-end list holding its cable's far end. A place is
 * stored on an interface's first row and copied to its other rows, while a management interface is
 * placed by device name. Per-row Frame Relay maps and ISDN dialed hops decide sends_to and
 * carries_updates.
 */
#include "reachability/links.h"

#include <algorithm>
#include <functional>

#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/interface_kind.h"
#include "reachability/ipv4.h"

namespace vexlab::reachability {

namespace {

// The static maps that decide what a router's interface reaches: those of a
// Frame Relay interface; none elsewhere.
const std::vector<FrameMap>& maps_of(const NetworkView& view, const JoinedView::Row& row) {
    static const std::vector<FrameMap> none;
    if (view.encapsulation(row.dev_name(), row.iface->int_name) != "framerelay") return none;
    return view.frame_maps(row.dev_name(), row.iface->int_name);
}

// The next hops an ISDN interface's dialer maps name: the addresses it
// calls, and so the ones it sends to; nothing for an interface that dials
// no map (or is no ISDN interface).
const std::vector<std::uint32_t>* dialed(const NetworkView& view, std::string_view device,
                                         std::string_view interface) {
    if (interface_kind(interface) != InterfaceKind::Bri) return nullptr;
    const auto& maps = view.dialer_maps(device, interface);
    // An empty map list counts as no dialing, so such a BRI reaches its cable's far end
    // unrestricted.
    return maps.empty() ? nullptr : &maps;
}

}  // namespace

Links Links::find(const NetworkView& view, const Segments& segments) {
    Links links;
    links.view_ = &view;
    const auto& rows = view.route.rows();
    // -1 marks a row with no place yet; find_segments and the cable loop fill slots, and place
    // never overwrites a filled one.
    links.at_row_.assign(rows.size(), -1);
    links.maps_.assign(rows.size(), nullptr);
    links.dialed_.assign(rows.size(), nullptr);
    // Each row's first row of its interface, which holds the interface's
    // place.
    std::vector<std::ptrdiff_t> first(rows.size());
    const DeviceRow* device = nullptr;
    const std::vector<const JoinedView::Row*>* of_device = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // A device's rows mostly follow one another: its rows are looked up
        // once for them all.
        if (row.device != device) {
            device = row.device;
            of_device = &view.route.of_device(row.dev_name());
        }
        // The row is itself among its device's rows, so the first row of its name is always found;
        // that row's index keys the interface's place.
        first[i] = links.index_of(*JoinedView::first_named(*of_device, row.iface->int_name));
    }
    // Segments are placed first, so an interface on a segment keeps its segment place and gets no
    // cable list below.
    find_segments(links, segments);
    // Cables and circuits: the far end the interface's row records.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (!view.carries_traffic(row)) continue;
        const auto& maps = maps_of(view, row);
        // Maps and dialed hops are stored per row before the skip below, so every row of a placed
        // interface has them, and the sends_to call below already sees this row's.
        if (!maps.empty()) links.maps_[i] = &maps;
        // Only a BRI whose ISDN layer is up dials.
        if (maps.empty() && row.iface->l2_isdn)
            links.dialed_[i] = dialed(view, row.dev_name(), row.iface->int_name);
        // Skips an interface already on a segment, or one already cabled through an earlier row.
        if (links.at_row_[static_cast<std::size_t>(first[i])] >= 0) continue;
        const auto* far = links.first_row(row.iface->next_hop_devname, row.iface->next_hop_intname);
        if (!far || !links.carries_traffic(*far)) continue;
        const auto& iface = *far->iface;
        LinkEnd end{far->dev_name(), iface.int_name, iface.ip, iface.mask, far};
        // Only with maps or dialed hops can a far end be unaddressed; it stays listed with
        // addressed false.
        if (!maps.empty() || links.dialed_[i]) end.addressed = links.sends_to(row, iface.ip);
        // This list holds only the far end, so there is no own end to skip.
        links.place(&rows[static_cast<std::size_t>(first[i])], row.dev_name(),
                    At{links.lists_.size(), nullptr, 0});
        links.lists_.push_back({std::move(end)});
    }
    // Every row of an interface shares the place of its first row.
    for (std::size_t i = 0; i < rows.size(); ++i)
        links.at_row_[i] = links.at_row_[static_cast<std::size_t>(first[i])];
    return links;
}

// Segments first: an interface on a switched segment reaches its other
// members.
void Links::find_segments(Links& links, const Segments& segments) {
    const NetworkView& view = *links.view_;
    for (const auto& segment : segments.all()) {
        // Every segment gets a list even when no member qualifies, so list s stays segment s.
        std::vector<LinkEnd>& ends = links.lists_.emplace_back();
        for (const auto& member : segment.members) {
            LinkEnd end{member.device, member.interface, member.ip, member.mask, nullptr};
            if (!member.interface.empty()) {
                const auto* row = links.first_row(member.device, member.interface);
                if (!row || !links.carries_traffic(*row)) continue;
                end.row = row;
                // A cabled member's address and mask come from its route row, not from the segment
                // record.
                end.ip = row->iface->ip;
                end.mask = row->iface->mask;
            } else if (!is_hop(member.ip) || !view.management_up(member.device)) {
                continue;
            }
            ends.push_back(std::move(end));
        }
    }
    links.segment_count_ = links.lists_.size();
    // Places are assigned only after every list is filled, so the own pointers are taken once no
    // push_back can move a list's ends. Position i is the end's index in its segment list.
    for (std::size_t s = 0; s < links.segment_count_; ++s) {
        const auto& ends = links.lists_[s];
        for (std::size_t i = 0; i < ends.size(); ++i)
            links.place(
                ends[i].row ? ends[i].row : links.first_row(ends[i].device, ends[i].interface),
                ends[i].device, At{s, &ends[i], static_cast<int>(i)});
    }
}

std::ptrdiff_t Links::index_of(const JoinedView::Row& row) const {
    if (!view_) return -1;
    const auto& rows = view_->route.rows();
    // std::less gives a total order even for pointers outside rows, so a row of another view
    // yields -1, while &rows[3] yields 3.
    const std::less<const JoinedView::Row*> before;
    if (rows.empty() || before(&row, rows.data()) || !before(&row, rows.data() + rows.size()))
        return -1;
    return &row - rows.data();
}

const JoinedView::Row* Links::first_row(std::string_view device, std::string_view interface) const {
    return view_ ? view_->route.first_row(device, interface) : nullptr;
}

const Links::At* Links::at(std::string_view device, std::string_view interface) const {
    if (!view_) return nullptr;
    if (const auto* row = first_row(device, interface)) {
        const int slot = at_row_[static_cast<std::size_t>(index_of(*row))];
        return slot < 0 ? nullptr : &places_[static_cast<std::size_t>(slot)];
    }
    // A named interface without a row is on no link; only the empty name falls through to the
    // management map.
    if (!interface.empty()) return nullptr;
    auto it = management_.find(device);
    return it == management_.end() ? nullptr : &it->second;
}

void Links::place(const JoinedView::Row* first, std::string_view device, const At& at) {
    if (!first) {
        management_.try_emplace(std::string(device), at);
        return;
    }
    int& slot = at_row_[static_cast<std::size_t>(index_of(*first))];
    if (slot >= 0) return;
    slot = static_cast<int>(places_.size());
    places_.push_back(at);
}

const Links::At* Links::at(const JoinedView::Row& row) const {
    const std::ptrdiff_t index = index_of(row);
    if (index < 0) return at(row.dev_name(), row.iface->int_name);
    const int slot = at_row_[static_cast<std::size_t>(index)];
    return slot < 0 ? nullptr : &places_[static_cast<std::size_t>(slot)];
}

Links::Place Links::place_of(const JoinedView::Row& row) const {
    const At* found = at(row);
    // Cable lists lie past the segments, so a cabled interface reports segment -1.
    if (!found || found->list >= segment_count_) return {};
    return {static_cast<int>(found->list), found->position};
}

bool Links::carries_updates(const JoinedView::Row& from) const {
    const std::ptrdiff_t index = index_of(from);
    const auto* maps = index < 0 ? nullptr : maps_[static_cast<std::size_t>(index)];
    if (!maps) return true;
    // With maps, updates cross only if some map says broadcast, whatever address that map names.
    return std::any_of(maps->begin(), maps->end(), [](const FrameMap& m) { return m.broadcast; });
}

bool Links::sends_to(std::string_view device, std::string_view interface,
                     std::string_view address) const {
    const auto* row = first_row(device, interface);
    return !row || sends_to(*row, address);
}

bool Links::sends_to(const JoinedView::Row& from, std::string_view address) const {
    const std::ptrdiff_t index = index_of(from);
    if (index < 0) return true;
    const auto at = static_cast<std::size_t>(index);
    const auto* maps = maps_[at];
    if (!maps && !dialed_[at]) return true;
    const auto wanted = parse_ipv4(address);
    if (!wanted) return false;
    // find sets dialed hops only where there are no maps, so at most one of the two lists applies.
    if (dialed_[at])
        return std::find(dialed_[at]->begin(), dialed_[at]->end(), *wanted) != dialed_[at]->end();
    return std::any_of(maps->begin(), maps->end(),
                       [&](const FrameMap& m) { return m.address == *wanted; });
}

bool Links::carries_traffic(const JoinedView::Row& row) const {
    return view_ && view_->carries_traffic(row);
}

LinkEnds Links::reached_from(std::string_view device, std::string_view interface) const {
    const At* found = at(device, interface);
    if (!found) return {};
    // The iterator skips own, so a segment member does not reach itself.
    return {lists_[found->list], found->own};
}

LinkEnds Links::reached_from(const JoinedView::Row& row) const {
    const At* found = at(row);
    if (!found) return {};
    return {lists_[found->list], found->own};
}

}  // namespace vexlab::reachability
