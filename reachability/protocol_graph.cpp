#include "reachability/protocol_graph.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <tuple>

#include "platform/text.h"
#include "reachability/access_lists.h"
#include "reachability/hop_rules.h"
#include "reachability/interface_kind.h"
#include "reachability/ipv4.h"
#include "reachability/router_id.h"

namespace vexlab::reachability::protocols {

namespace {

constexpr std::uint32_t kHostMask = 0xFFFFFFFF;

// A route view row's own row in the OSPF view: the device's row (among
// `of_device`, the device's rows there) of the same interface name.
const JoinedView::Row* ospf_row(const std::vector<const JoinedView::Row*>& of_device,
                                const JoinedView::Row& row) {
    for (const auto* own : of_device)
        if (text::iequals(own->iface->int_name, row.iface->int_name)) return own;
    return nullptr;
}

// An Ethernet: OSPF routers on it agree on the subnet mask before they
// become neighbours; on a point-to-point line the mask is not compared.
bool on_a_lan(const std::string& interface) {
    const InterfaceKind kind = interface_kind(interface);
    return kind == InterfaceKind::Ethernet || kind == InterfaceKind::FastEthernet;
}

// Whether the updates and hellos of one member reach another and get in: the
// link carries them there, and the receiving interface's inbound access list
// lets in the sender's address, as for every packet entering it.  The
// sender's outbound list never judges the router's own packets.
bool hears(const NetworkView& view, const Links& links, const Member& from, const Member& to) {
    return links.carries_updates(*from.row) &&
           acl_permits(view, *to.row->iface, Direction::Inbound, from.row->iface->ip);
}

// Whether a packet addressed to one member's address gets onto the link
// from another's interface.
bool unicasts(const Links& links, const Member& from, const Member& to) {
    return links.sends_to(*from.row, to.row->iface->ip);
}

}  // namespace

std::optional<NetworkKey> network_key(const std::string& address, const std::string& mask) {
    const auto a = parse_ipv4(address);
    const auto m = parse_ipv4(mask);
    if (!a || !m) return std::nullopt;
    return NetworkKey{*a & *m, *m};
}

bool is_backbone(const Area& area) {
    return area.set && area.number == "0";
}

bool is_stub_area(const Area& area) {
    return area.set && (area.type == "S" || area.type == "T") && !is_backbone(area);
}

void Ways::add(const Way& way, int place) {
    for (std::size_t i = 0; i < count_; ++i)
        if (ways_[i] == way) {
            if (place < places_[i]) {
                ways_[i] = way;
                places_[i] = place;
            }
            return;
        }
    std::size_t at = count_;
    while (at > 0 && way < ways_[at - 1]) --at;
    if (at >= kMaxEqualWays) return;
    const std::size_t last = std::min(count_, kMaxEqualWays - 1);
    for (std::size_t i = last; i > at; --i) {
        ways_[i] = ways_[i - 1];
        places_[i] = places_[i - 1];
    }
    ways_[at] = way;
    places_[at] = place;
    count_ = std::min(count_ + 1, kMaxEqualWays);
}

void Ways::add(const Ways& other) {
    for (std::size_t i = 0; i < other.count_; ++i) add(other.ways_[i], other.places_[i]);
}

ProtocolGraph::ProtocolGraph(const NetworkView& view, const Links& links, RouteSource source,
                             const char* letter, ProtocolView protocol_view,
                             const std::vector<int>& router_of_row, std::size_t router_count)
    : source_(source),
      links_(&links),
      rows_(view.route.rows().data()),
      row_count_(view.route.rows().size()),
      of_router_(router_count),
      nodes_of_(router_count),
      virtual_link_(router_count, false) {
    const auto enrolled = enrolled_rows(view, links, letter, protocol_view);
    std::vector<const DeviceRow*> ospf_devices(router_count, nullptr);
    members_.reserve(enrolled.size());
    member_of_.assign(row_count_, -1);
    std::map<std::string, int, std::less<>> area_ids;
    std::vector<std::pair<NetworkKey, int>> owned;
    for (const auto& [index, of_ospf] : enrolled) {
        const JoinedView::Row& row = view.route.rows()[index];
        Member member = make_member(view, row, of_ospf, router_of_row[index]);
        if (of_ospf) ospf_devices[static_cast<std::size_t>(member.router)] = of_ospf->device;
        const std::string_view area_name =
            member.area.set ? std::string_view(member.area.number) : std::string_view("\n");
        auto area = area_ids.find(area_name);
        if (area == area_ids.end())
            area =
                area_ids.emplace(std::string(area_name), static_cast<int>(area_ids.size())).first;
        member.area_id = area->second;
        const int at = static_cast<int>(members_.size());
        member.node = node_of(member.router, member.area_id);
        of_node_[static_cast<std::size_t>(member.node)].push_back(at);
        member_of_[index] = at;
        of_router_[static_cast<std::size_t>(member.router)].push_back(at);
        if (member.network) owned.emplace_back(*member.network, at);
        members_.push_back(std::move(member));
    }
    std::sort(owned.begin(), owned.end());
    for (const auto& [key, at] : owned) {
        if (networks_.empty() || networks_.back().key != key) networks_.push_back({key, {}});
        networks_.back().owners.push_back(at);
    }
    area_count_ = area_ids.size();
    areas_.assign(area_count_, nullptr);
    for (const Member& m : members_)
        if (!areas_[static_cast<std::size_t>(m.area_id)])
            areas_[static_cast<std::size_t>(m.area_id)] = &m.area;
    if (source == RouteSource::Ospf)
        for (const Member& m : members_)
            if (is_backbone(m.area)) backbone_ = m.area_id;
    for (const Area* area : areas_) {
        std::int64_t rank = 0;
        const bool numeric = area && area->set && !area->number.empty() &&
                             std::all_of(area->number.begin(), area->number.end(),
                                         [](char c) { return c >= '0' && c <= '9'; });
        if (numeric && area->number.size() < 18)
            rank = std::stoll(area->number);
        else
            rank = std::numeric_limits<std::int64_t>::max();
        area_ranks_.push_back(rank);
    }
    find_neighbours(view, links);
    find_virtual_links(view, ospf_devices);
    find_bandwidths();
    if (source == RouteSource::Ospf) {
        count_links(view, router_of_row);
        flood();
    }
}

// The rows (by their place in the route view) of the interfaces that take
// part, with each one's own row in the OSPF view under OSPF: they carry
// traffic, have an address, and their own row in the protocol's view names
// the protocol.  Where no row of that view names it, none takes part.
std::vector<std::pair<std::size_t, const JoinedView::Row*>> ProtocolGraph::enrolled_rows(
    const NetworkView& view, const Links& links, const char* letter,
    ProtocolView protocol_view) const {
    std::vector<std::pair<std::size_t, const JoinedView::Row*>> enrolled;
    const bool ospf = source_ == RouteSource::Ospf;
    const InterfaceTable& table = ospf ? view.ospf_ip : view.table(protocol_view);
    if (std::none_of(table.rows.begin(), table.rows.end(),
                     [&](const InterfaceRow& row) { return row.nw_protocol == letter; }))
        return enrolled;
    const auto& rows = view.route.rows();
    const DeviceRow* last_device = nullptr;
    const std::vector<const JoinedView::Row*>* device_rows = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (!links.carries_traffic(row)) continue;
        // The interface's own row in the protocol's view decides, never
        // another interface that shares its address.
        const JoinedView::Row* of_ospf = nullptr;
        const InterfaceRow* own = nullptr;
        if (ospf) {
            if (row.device != last_device) {
                last_device = row.device;
                device_rows = &view.ospf.of_device(row.dev_name());
            }
            of_ospf = ospf_row(*device_rows, row);
            own = of_ospf ? of_ospf->iface : nullptr;
        } else {
            own = table.by_interface(row.device->dev_no, row.iface->int_name);
        }
        if (own && own->nw_protocol == letter && parse_ipv4(row.iface->ip))
            enrolled.emplace_back(i, of_ospf);
    }
    return enrolled;
}

// A member's own facts, read from its row: its address, network and mask,
// under OSPF its area and cost, under EIGRP its bandwidth and delay.
Member ProtocolGraph::make_member(const NetworkView& view, const JoinedView::Row& row,
                                  const JoinedView::Row* of_ospf, int router) const {
    const InterfaceRow& iface = *row.iface;
    const bool ospf = source_ == RouteSource::Ospf;
    Member member;
    member.row = &row;
    member.router = router;
    member.address = parse_ipv4(iface.ip).value_or(0);
    member.mask = parse_ipv4(iface.mask);
    if (member.mask) member.subnet = member.address & *member.mask;
    const InterfaceKind kind = interface_kind(iface.int_name);
    // OSPF gives a loopback as the host route of its address.
    if (ospf && kind == InterfaceKind::Loopback)
        member.network = NetworkKey{member.address, kHostMask};
    else if (member.mask)
        member.network = NetworkKey{*member.subnet, *member.mask};
    if (of_ospf) member.area = of_ospf->iface->area;
    if (ospf) {
        // The encapsulation tells only the other kinds of line apart.
        const bool by_encapsulation = kind != InterfaceKind::Loopback &&
                                      kind != InterfaceKind::FastEthernet &&
                                      kind != InterfaceKind::Ethernet && kind != InterfaceKind::Bri;
        member.cost =
            ospf_link_kind(iface.int_name,
                           by_encapsulation
                               ? view.encapsulation(row.dev_name(), iface.int_name).value_or("")
                               : std::string(),
                           view.bandwidth(row.dev_name(), iface.int_name))
                .cost;
    } else if (source_ == RouteSource::Eigrp) {
        member.eigrp = eigrp_link(iface.int_name, view.bandwidth(row.dev_name(), iface.int_name));
    }
    return member;
}

// The node of a router in an area, added where it has none yet.
int ProtocolGraph::node_of(int router, int area_id) {
    if (const int node = node_in(router, area_id); node >= 0) return node;
    add_node(router, area_id);
    return static_cast<int>(of_node_.size()) - 1;
}

void ProtocolGraph::add_node(int router, int area_id) {
    const int node = static_cast<int>(of_node_.size());
    of_node_.emplace_back();
    node_area_.push_back(area_id);
    node_router_.push_back(router);
    nodes_of_[static_cast<std::size_t>(router)].push_back(node);
}

const std::vector<int>& ProtocolGraph::virtual_links_from(int node) const {
    static const std::vector<int> none;
    return links_from_.empty() ? none : links_from_[static_cast<std::size_t>(node)];
}

const std::vector<int>& ProtocolGraph::virtual_links_to(int node) const {
    static const std::vector<int> none;
    return links_to_.empty() ? none : links_to_[static_cast<std::size_t>(node)];
}

int ProtocolGraph::member_at(const JoinedView::Row* row) const {
    const std::less<const JoinedView::Row*> before;
    if (!row || before(row, rows_) || !before(row, rows_ + row_count_)) return -1;
    return member_of_[static_cast<std::size_t>(row - rows_)];
}

int ProtocolGraph::network_index(const NetworkKey& key) const {
    auto it = std::lower_bound(networks_.begin(), networks_.end(), key,
                               [](const Network& n, const NetworkKey& k) { return n.key < k; });
    if (it == networks_.end() || it->key != key) return -1;
    return static_cast<int>(it - networks_.begin());
}

// The virtual links that come up, worked out once the routers have met:
// each joins its two ends in the backbone by a link of its own.
void ProtocolGraph::find_virtual_links(const NetworkView& view,
                                       const std::vector<const DeviceRow*>& ospf_devices) {
    if (backbone_ < 0) return;
    // The routers given a virtual link, by router id (the first of an id).
    std::unordered_map<std::uint32_t, int> configured;
    for (std::size_t r = 0; r < ospf_devices.size(); ++r)
        if (ospf_devices[r] && ospf_devices[r]->virtual_link.configured)
            configured.try_emplace(router_id_of(view, static_cast<int>(r)), static_cast<int>(r));
    // Whether a router has an interface in the area and none of them takes
    // it as a stub area.
    const auto transit_through = [&](int router, std::int64_t area) {
        const std::string number = std::to_string(area);
        bool in = false;
        for (int index : of_router(router)) {
            const Area& own = member(index).area;
            if (!own.set || own.number != number) continue;
            if (is_stub_area(own)) return false;
            in = true;
        }
        return in;
    };
    // One end lies in the backbone (before any virtual link counts).
    const auto in_backbone = [&](int r) { return node_in(r, backbone_) >= 0; };
    std::vector<std::pair<int, int>> up;  // router, far router
    for (const auto& [id, router] : configured) {
        const VirtualLinkRow& own = ospf_devices[static_cast<std::size_t>(router)]->virtual_link;
        const auto far_id = parse_ipv4(own.to_router);
        const auto far = far_id ? configured.find(*far_id) : configured.end();
        if (far == configured.end() || far->second == router) continue;
        const VirtualLinkRow& theirs =
            ospf_devices[static_cast<std::size_t>(far->second)]->virtual_link;
        if (theirs.transit_area != own.transit_area || parse_ipv4(theirs.to_router) != id ||
            own.transit_area == 0 || !transit_through(router, own.transit_area) ||
            !transit_through(far->second, own.transit_area))
            continue;
        if (in_backbone(router) || in_backbone(far->second)) up.emplace_back(router, far->second);
    }
    if (up.empty()) return;
    std::sort(up.begin(), up.end());
    // Each end reaches the other inside the transit area, at the cost and
    // by the first hops of the cheapest way there.
    struct Found {
        int router, far, transit;
        std::int64_t cost;
        Ways ways;
    };
    std::vector<Found> found;
    for (const auto& [router, far] : up) {
        int transit = -1;
        const std::string number = std::to_string(
            ospf_devices[static_cast<std::size_t>(router)]->virtual_link.transit_area);
        for (int index : of_router(router))
            if (member(index).area.set && member(index).area.number == number)
                transit = member(index).area_id;
        const FromRouter from = search_from(*this, router, Weight::Cost);
        const int there = node_in(far, transit);
        if (transit < 0 || there < 0 || from.cost[static_cast<std::size_t>(there)] == kNone)
            continue;
        found.push_back({router, far, transit, from.cost[static_cast<std::size_t>(there)],
                         from.ways[static_cast<std::size_t>(there)]});
    }
    // Up only where each end reaches the other.
    const auto reaches = [&](int router, int far) {
        return std::any_of(found.begin(), found.end(),
                           [&](const Found& f) { return f.router == router && f.far == far; });
    };
    for (const Found& f : found) {
        if (!reaches(f.far, f.router)) continue;
        virtual_link_[static_cast<std::size_t>(f.router)] = true;
        if (!in_backbone(f.router)) add_node(f.router, backbone_);
    }
    links_from_.assign(node_count(), {});
    links_to_.assign(node_count(), {});
    for (const Found& f : found) {
        if (!reaches(f.far, f.router)) continue;
        const int from = node_in(f.router, backbone_), to = node_in(f.far, backbone_);
        const int at = static_cast<int>(virtual_links_.size());
        virtual_links_.push_back({from, to, f.transit, f.cost, f.ways});
        links_from_[static_cast<std::size_t>(from)].push_back(at);
        links_to_[static_cast<std::size_t>(to)].push_back(at);
    }
}

// Whether `far` is a neighbour of member `index` for the protocol, and which
// ways their updates pass; the member's own lists take what it hears and
// who hears it.  The far end runs the protocol too and lies in the same
// subnet (each address under its own mask).  OSPF routers also agree on the
// area, on whether it is a stub area, and on a LAN on the mask.
void ProtocolGraph::meet(const NetworkView& view, const Links& links, int index, int far_index) {
    Member& own = members_[static_cast<std::size_t>(index)];
    const Member& far = members_[static_cast<std::size_t>(far_index)];
    if (far.router == own.router) return;
    if (!own.subnet || far.subnet != own.subnet) return;
    if (source_ == RouteSource::Ospf &&
        (!same_area_number(own.area, far.area) ||
         is_stub_area(own.area) != is_stub_area(far.area) ||
         (on_a_lan(own.row->iface->int_name) && own.mask != far.mask)))
        return;
    // EIGRP acknowledges every update, and sends a new neighbour its first
    // ones, by a packet to the neighbour's own address: where either cannot
    // send the other one (a Frame Relay map or a dialer map names another
    // address), the two never finish their exchange and learn nothing of
    // each other.
    if (source_ == RouteSource::Eigrp && !(unicasts(links, own, far) && unicasts(links, far, own)))
        return;
    const bool in = hears(view, links, far, own);
    const bool out = hears(view, links, own, far);
    // RIP takes in what reaches it; EIGRP and OSPF routers become
    // neighbours by hellos both ways.
    const bool one_way = source_ == RouteSource::Rip;
    if (in && (one_way || out)) own.neighbours.push_back(far_index);
    if (out && (one_way || in)) own.listeners.push_back(far_index);
    // An OSPF router that hears a neighbour whose hellos do not list it
    // holds that neighbour in INIT.
    if (source_ == RouteSource::Ospf && in && !out) own.init.push_back(far_index);
}

void ProtocolGraph::find_neighbours(const NetworkView& view, const Links& links) {
    std::vector<std::vector<int>> on_segment(links.segment_count()), on_cable;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        Member& m = members_[i];
        const Links::Place place = links.place_of(*m.row);
        m.place = place.position;
        if (place.segment >= 0) {
            on_segment[static_cast<std::size_t>(place.segment)].push_back(static_cast<int>(i));
            continue;
        }
        // An OSPF Ethernet is a broadcast network with or without a switch:
        // the routers its cable joins elect as on a switched segment.
        if (source_ == RouteSource::Ospf && on_a_lan(m.row->iface->int_name)) {
            std::vector<int> cable{static_cast<int>(i)};
            for (const auto& end : links.reached_from(*m.row))
                if (const int far = member_at(end.row); far >= 0) cable.push_back(far);
            // Each cable once, from the end that comes first.
            if (std::all_of(cable.begin() + 1, cable.end(),
                            [&](int far) { return far > static_cast<int>(i); }))
                on_cable.push_back(std::move(cable));
            continue;
        }
        for (const auto& end : links.reached_from(*m.row))
            if (const int far = member_at(end.row); far >= 0)
                meet(view, links, static_cast<int>(i), far);
    }
    for (const auto& members : on_segment) meet_on_segment(view, links, members);
    for (const auto& members : on_cable) meet_ospf_segment(view, links, members);
}

// The members on one switched segment meet by the subnet (and under OSPF
// the area) they share.  Those whose updates reach everyone there and who
// let everyone's in form LANs, by their mask where OSPF compares it; every
// other member meets each of the others one by one.
void ProtocolGraph::meet_on_segment(const NetworkView& view, const Links& links,
                                    const std::vector<int>& on_segment) {
    const bool ospf = source_ == RouteSource::Ospf;
    if (ospf) {
        meet_ospf_segment(view, links, on_segment);
        return;
    }
    // (subnet, area, stub) -> the members, in the order of the segment's ends.
    std::map<std::tuple<std::uint32_t, int, bool>, std::vector<int>> classes;
    for (int index : on_segment) {
        const Member& m = member(index);
        if (!m.subnet) continue;
        classes[{*m.subnet, ospf ? m.area_id : 0, ospf && is_stub_area(m.area)}].push_back(index);
    }
    for (auto& [key, list] : classes) {
        std::sort(list.begin(), list.end(),
                  [&](int a, int b) { return member(a).place < member(b).place; });
        std::map<std::uint32_t, std::vector<int>> open;  // by mask where OSPF compares it
        std::vector<int> closed;
        for (int index : list) {
            const Member& m = member(index);
            const bool is_open = links.carries_updates(*m.row) &&
                                 admits_every_source(view, *m.row->iface, Direction::Inbound) &&
                                 (!ospf || on_a_lan(m.row->iface->int_name));
            if (!is_open) {
                closed.push_back(index);
                continue;
            }
            open[ospf ? m.mask.value_or(0) : 0].push_back(index);
        }
        for (auto& [mask, members] : open) {
            if (members.size() < 2) continue;
            for (int index : members)
                members_[static_cast<std::size_t>(index)].lan = static_cast<int>(lans_.size());
            lans_.push_back(members);
        }
        if (!closed.empty() && list.size() > 1) one_by_one_ = true;
        for (int c : closed)
            for (int other : list) {
                if (other == c) continue;
                meet(view, links, c, other);
                if (std::find(closed.begin(), closed.end(), other) == closed.end())
                    meet(view, links, other, c);
            }
    }
}

std::uint32_t ProtocolGraph::router_id_of(const NetworkView& view, int router) {
    if (router_ids_.empty()) router_ids_.resize(of_router_.size());
    auto& id = router_ids_[static_cast<std::size_t>(router)];
    if (!id) {
        const int any = of_router(router).front();
        id = parse_ipv4(router_id(view, member(any).row->dev_name())).value_or(0);
    }
    return *id;
}

// OSPF on one Ethernet: a switched segment, or the two ends of a cable.
// Routers meet where they agree on subnet, area, stub flag and mask (a hello
// group), and hear each other's hellos both ways: the open members (whose
// hellos reach everyone there and who let everyone's in) all meet, every
// other pair is tried one by one.  Each router elects its designated router
// and backup from the hellos of the routers it meets (elect).  Two routers that meet are FULL, and
// exchange their databases, where each takes itself or the other for designated router or backup;
// two that are neither stay at 2WAY, and so does a router that seeks an adjacency the other does
// not seek. A router that elects itself and is FULL with another announces the segment as a transit
// network, to which it and every router FULL with it that elects it too are attached.  Across that
// network each attached router reaches every other directly.
void ProtocolGraph::meet_ospf_segment(const NetworkView& view, const Links& links,
                                      const std::vector<int>& on_segment) {
    std::map<std::tuple<std::uint32_t, int, bool, std::uint32_t>, std::vector<int>> groups;
    for (int index : on_segment) {
        const Member& m = member(index);
        if (!m.subnet) continue;
        groups[{*m.subnet, m.area_id, is_stub_area(m.area), m.mask.value_or(0)}].push_back(index);
    }
    for (auto& [key, list] : groups) {
        std::sort(list.begin(), list.end(),
                  [&](int a, int b) { return member(a).place < member(b).place; });
        const int group = hello_group_count_++;
        std::vector<int> closed;
        for (int index : list) {
            Member& m = members_[static_cast<std::size_t>(index)];
            m.hello_group = group;
            m.open = links.carries_updates(*m.row) &&
                     admits_every_source(view, *m.row->iface, Direction::Inbound);
            if (!m.open) closed.push_back(index);
        }
        for (int c : closed)
            for (int other : list) {
                if (other == c) continue;
                meet(view, links, c, other);
                if (!member(other).open) continue;
                meet(view, links, other, c);
            }
        // Where one of a pair is not open, who meets whom both ways.
        for (int index : list) {
            Member& m = members_[static_cast<std::size_t>(index)];
            m.peers = std::move(m.neighbours);
            m.neighbours.clear();
            m.listeners.clear();
        }
        elect(view, list);
        const auto wants = [&](int a, int b) {
            const Member& m = member(a);
            return m.dr == a || m.bdr == a || m.dr == b || m.bdr == b;
        };
        for (int index : list) {
            Member& m = members_[static_cast<std::size_t>(index)];
            // A router that is neither designated nor backup seeks only
            // those two; the two seek every router they meet.
            if (m.dr == index || m.bdr == index) {
                for (int other : list)
                    if (other != index && two_way(index, other) && wants(other, index))
                        m.full.push_back(other);
            } else {
                for (int other : list)
                    if ((other == m.dr || other == m.bdr) && wants(other, index))
                        m.full.push_back(other);
            }
        }
        for (int dr : list) {
            const Member& d = member(dr);
            if (d.dr != dr) continue;
            std::vector<int> attached{dr};
            for (int other : d.full)
                if (member(other).dr == dr) attached.push_back(other);
            if (attached.size() < 2) continue;
            std::sort(attached.begin(), attached.end(),
                      [&](int a, int b) { return member(a).place < member(b).place; });
            for (int index : attached)
                members_[static_cast<std::size_t>(index)].lan = static_cast<int>(lans_.size());
            lans_.push_back(std::move(attached));
        }
    }
}

// Of two members, the one an election prefers: every router has priority
// 1, so the higher router id, then the member that comes first.
bool ProtocolGraph::above(const NetworkView& view, int a, int b) {
    const std::uint32_t ia = router_id_of(view, member(a).router);
    const std::uint32_t ib = router_id_of(view, member(b).router);
    return ia != ib ? ia > ib : member(a).place < member(b).place;
}

// The elections of one hello group, as routers hold them: each router
// elects from the hellos of the routers it meets both ways, which declare
// the designated router and backup each of them elects, and its own
// declaration.  The backup is the best of them (itself included) that do
// not declare themselves designated router, those that declare themselves
// backup first; the designated router the best of those declaring
// themselves designated router, the backup where none does.  Where that
// makes the router designated router or backup, or no longer one, it
// elects again declaring what it just found.  The routers start together,
// declaring nothing, and each round reads the declarations of the round
// before, until they no longer change.  A router hears only what it meets
// both ways: one it holds in INIT stands for nothing.
void ProtocolGraph::elect(const NetworkView& view, const std::vector<int>& list) {
    struct Declared {
        int dr = -1, bdr = -1;
        bool operator==(const Declared&) const = default;
    };
    // A router alone elects itself.
    if (list.size() == 1) {
        Member& m = members_[static_cast<std::size_t>(list.front())];
        m.dr = list.front();
        m.bdr = -1;
        return;
    }
    // The declarations by the members' places in the list.
    if (place_in_group_.empty()) place_in_group_.assign(members_.size(), -1);
    for (std::size_t k = 0; k < list.size(); ++k)
        place_in_group_[static_cast<std::size_t>(list[k])] = static_cast<int>(k);
    std::vector<Declared> said_by(list.size()), next(list.size());
    const auto said = [&](int index) -> const Declared& {
        return said_by[static_cast<std::size_t>(place_in_group_[static_cast<std::size_t>(index)])];
    };
    // The open members all meet each other: of them an election needs only
    // the best few of each kind, found once a round.
    constexpr std::size_t kKept = 4;
    struct Best {
        std::vector<int> dr, bdr, other;  // declaring DR, declaring backup, not declaring DR
    };
    const auto keep = [&](std::vector<int>& best, int index) {
        auto at = best.begin();
        while (at != best.end() && above(view, *at, index)) ++at;
        if (at - best.begin() >= static_cast<std::ptrdiff_t>(kKept)) return;
        best.insert(at, index);
        if (best.size() > kKept) best.pop_back();
    };
    std::vector<int> open;
    for (int index : list)
        if (member(index).open) open.push_back(index);
    const auto calculate = [&](int index, const Declared& own, const Best& best) {
        const Member& m = member(index);
        int dr = -1, bdr = -1, bdr_declared = -1;
        const auto consider = [&](int other, const Declared& d) {
            if (other != index && member(other).router == m.router) return;
            if (d.dr == other) {
                if (dr < 0 || above(view, other, dr)) dr = other;
                return;
            }
            if (bdr < 0 || above(view, other, bdr)) bdr = other;
            if (d.bdr == other && (bdr_declared < 0 || above(view, other, bdr_declared)))
                bdr_declared = other;
        };
        consider(index, own);
        for (int other : m.peers) consider(other, said(other));
        if (m.open) {
            // The best open member of a kind other than this one and its
            // router's; past those kept, every open member is read.
            const auto first_of = [&](const std::vector<int>& kept, auto of_kind) {
                for (int other : kept)
                    if (other != index && member(other).router != m.router) return other;
                if (kept.size() < kKept) return -1;
                int found = -1;
                for (int other : open)
                    if (other != index && member(other).router != m.router &&
                        of_kind(said(other), other) && (found < 0 || above(view, other, found)))
                        found = other;
                return found;
            };
            for (int other :
                 {first_of(best.dr, [](const Declared&d, int o) { return d.dr == o; }),
                  first_of(best.bdr,
                           [](const Declared&d, int o) { return d.dr != o && d.bdr == o; }),
                  first_of(best.other, [](const Declared&d, int o) { return d.dr != o; })})
                if (other >= 0) consider(other, said(other));
        }
        if (bdr_declared >= 0) bdr = bdr_declared;
        if (dr < 0) dr = bdr;
        return Declared{dr, bdr};
    };
    // Synchronous rounds settle within a few; the bound only guards
    // against declarations that keep changing.
    const std::size_t rounds = 2 * list.size() + 8;
    for (std::size_t round = 0; round < rounds; ++round) {
        Best best;
        for (int index : open) {
            const Declared& d = said(index);
            if (d.dr == index)
                keep(best.dr, index);
            else
                keep(best.other, index);
            if (d.dr != index && d.bdr == index) keep(best.bdr, index);
        }
        bool changed = false;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int index = list[k];
            const Declared& before = said_by[k];
            Declared found = calculate(index, before, best);
            if ((found.dr == index) != (before.dr == index) ||
                (found.bdr == index) != (before.bdr == index))
                found = calculate(index, found, best);
            changed = changed || !(found == before);
            next[k] = found;
        }
        said_by.swap(next);
        if (!changed) break;
    }
    for (std::size_t k = 0; k < list.size(); ++k) {
        Member& m = members_[static_cast<std::size_t>(list[k])];
        m.dr = said_by[k].dr;
        m.bdr = said_by[k].bdr;
    }
}

// Two members of one hello group meet both ways.
bool ProtocolGraph::two_way(int a, int b) const {
    const Member& ma = member(a);
    const Member& mb = member(b);
    if (ma.router == mb.router || ma.hello_group < 0 || ma.hello_group != mb.hello_group)
        return false;
    if (ma.open && mb.open) return true;
    return std::find(ma.peers.begin(), ma.peers.end(), b) != ma.peers.end();
}

std::vector<ProtocolGraph::Hello> ProtocolGraph::hellos_in_order(int index) const {
    std::vector<Hello> list;
    const Member& m = member(index);
    const auto has = [](const std::vector<int>& v, int x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    for (const auto& end : links_->reached_from(*m.row)) {
        const int far = member_at(end.row);
        if (far < 0) continue;
        if (m.hello_group >= 0 ? two_way(index, far) : has(m.neighbours, far))
            list.push_back({far, true, m.hello_group < 0 || has(m.full, far)});
        else if (has(m.init, far))
            list.push_back({far, false, false});
    }
    return list;
}

// The links each router's Router Link State lists in each of its areas,
// counted over its rows of the OSPF view: every interface running OSPF in
// the area whose line protocol is up, two for a point-to-point line; and in
// the backbone one for each virtual link up.
void ProtocolGraph::count_links(const NetworkView& view, const std::vector<int>& router_of_row) {
    link_counts_.assign(router_count(), {});
    const auto& rows = view.route.rows();
    const DeviceRow* last_device = nullptr;
    const std::vector<const JoinedView::Row*>* device_rows = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row.device != last_device) {
            last_device = row.device;
            device_rows = &view.ospf.of_device(row.dev_name());
        }
        const JoinedView::Row* own = ospf_row(*device_rows, row);
        if (!own) continue;
        const InterfaceRow& iface = *own->iface;
        if (iface.nw_protocol != "o" || !iface.area.numbered || !iface.area.set ||
            !view.states.carries_traffic(row.dev_name(), iface.int_name))
            continue;
        add_links(router_of_row[i], iface.area.number,
                  is_point_to_point(interface_kind(iface.int_name)) ? 2 : 1);
    }
    for (const VirtualLink& link : virtual_links_)
        add_links(router_of_node(link.from), node_area(link.from).number, 1);
}

void ProtocolGraph::add_links(int router, const std::string& area, int links) {
    auto& counts = link_counts_[static_cast<std::size_t>(router)];
    for (auto& [number, count] : counts)
        if (number == area) {
            count += links;
            return;
        }
    counts.emplace_back(area, links);
}

int ProtocolGraph::links_of(int router, const std::string& area) const {
    if (link_counts_.empty()) return 0;
    for (const auto& [number, count] : link_counts_[static_cast<std::size_t>(router)])
        if (number == area) return count;
    return 0;
}

// The flooding domains: the nodes of an area the FULL adjacencies join,
// each holding every link state any of them originates there.
void ProtocolGraph::flood() {
    std::vector<int> parent(node_count());
    for (std::size_t n = 0; n < parent.size(); ++n) parent[n] = static_cast<int>(n);
    const std::function<int(int)> root = [&](int n) {
        while (parent[static_cast<std::size_t>(n)] != n)
            n = parent[static_cast<std::size_t>(n)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(n)])];
        return n;
    };
    const auto join = [&](int a, int b) { parent[static_cast<std::size_t>(root(a))] = root(b); };
    for (const Member& m : members_) {
        for (int far : m.neighbours) join(m.node, member(far).node);
        for (int far : m.full) join(m.node, member(far).node);
    }
    for (const VirtualLink& link : virtual_links_) join(link.from, link.to);
    node_database_.assign(node_count(), -1);
    std::vector<int> of_root(node_count(), -1);
    // In router order: the nodes of each router follow its number.
    std::vector<int> order(node_count());
    for (std::size_t n = 0; n < order.size(); ++n) order[n] = static_cast<int>(n);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return router_of_node(a) < router_of_node(b); });
    for (int node : order) {
        int& index = of_root[static_cast<std::size_t>(root(node))];
        if (index < 0) {
            index = static_cast<int>(databases_.size());
            databases_.push_back({area_of_node(node), {}, {}});
        }
        node_database_[static_cast<std::size_t>(node)] = index;
        databases_[static_cast<std::size_t>(index)].nodes.push_back(node);
    }
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& m = members_[i];
        if (m.dr == static_cast<int>(i) && !m.full.empty())
            databases_[static_cast<std::size_t>(node_database_[static_cast<std::size_t>(m.node)])]
                .networks.push_back({static_cast<int>(i), m.full.size() + 1});
    }
}

std::vector<int> ProtocolGraph::neighbours_in_order(int index) const {
    std::vector<int> heard;
    each_neighbour(index, [&](int far) { heard.push_back(far); });
    std::sort(heard.begin(), heard.end());
    std::vector<int> list;
    for (const auto& end : links_->reached_from(*member(index).row)) {
        const int far = member_at(end.row);
        if (far >= 0 && std::binary_search(heard.begin(), heard.end(), far)) list.push_back(far);
    }
    return list;
}

void ProtocolGraph::find_bandwidths() {
    if (source_ != RouteSource::Eigrp) return;
    bool differs = false;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& m = members_[i];
        // Whether it hears a neighbour: one of its LAN of another router,
        // or one of its own list.
        bool hears_one = !m.neighbours.empty();
        if (!hears_one && m.lan >= 0) {
            const auto& lan = lans_[static_cast<std::size_t>(m.lan)];
            hears_one = std::any_of(lan.begin(), lan.end(),
                                    [&](int far) { return member(far).router != m.router; });
        }
        if (!hears_one) continue;
        const std::int64_t bandwidth = m.eigrp.bandwidth;
        if (uniform_bandwidth_ && *uniform_bandwidth_ != bandwidth) differs = true;
        uniform_bandwidth_ = bandwidth;
        if (!lowest_bandwidth_ || bandwidth < *lowest_bandwidth_) lowest_bandwidth_ = bandwidth;
    }
    if (differs) uniform_bandwidth_.reset();
}

std::unique_ptr<Solution> ProtocolGraph::solve(const NetworkKey& key, const Silent& silent) const {
    switch (source_) {
        case RouteSource::Rip:
            return solve_rip(*this, key, silent);
        case RouteSource::Eigrp:
            return solve_eigrp(*this, key, silent);
        default:
            return solve_ospf(*this, key, silent);
    }
}

bool ProtocolGraph::joins_backbone(int router) const {
    return backbone_ >= 0 && node_in(router, backbone_) >= 0;
}

bool ProtocolGraph::area_border(int router) const {
    bool in_backbone = false, elsewhere = false;
    for (int node : nodes_of(router)) {
        const bool backbone = area_of_node(node) == backbone_;
        in_backbone = in_backbone || backbone;
        elsewhere = elsewhere || !backbone;
    }
    return in_backbone && elsewhere;
}

bool ProtocolGraph::may_announce(int router) const {
    return source_ == RouteSource::Ospf && nodes_of(router).size() > 1 && joins_backbone(router);
}

}  // namespace vexlab::reachability::protocols
