#include "reachability/protocol_graph.h"

#include <algorithm>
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
    find_virtual_links(view, ospf_devices);
    find_neighbours(view, links);
    find_bandwidths();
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
    const int node = static_cast<int>(of_node_.size());
    of_node_.emplace_back();
    node_area_.push_back(area_id);
    nodes_of_[static_cast<std::size_t>(router)].push_back(node);
    return node;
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

void ProtocolGraph::find_virtual_links(const NetworkView& view,
                                       const std::vector<const DeviceRow*>& ospf_devices) {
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
        // One end lies in the backbone (before any virtual link counts).
        const auto in_backbone = [&](int r) {
            const auto& members = of_router(r);
            return std::any_of(members.begin(), members.end(),
                               [&](int index) { return is_backbone(member(index).area); });
        };
        if (in_backbone(router) || in_backbone(far->second))
            virtual_link_[static_cast<std::size_t>(router)] = true;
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
    std::vector<std::vector<int>> on_segment(links.segment_count());
    for (std::size_t i = 0; i < members_.size(); ++i) {
        Member& m = members_[i];
        const Links::Place place = links.place_of(*m.row);
        m.place = place.position;
        if (place.segment >= 0) {
            on_segment[static_cast<std::size_t>(place.segment)].push_back(static_cast<int>(i));
            continue;
        }
        for (const auto& end : links.reached_from(*m.row))
            if (const int far = member_at(end.row); far >= 0)
                meet(view, links, static_cast<int>(i), far);
    }
    for (const auto& members : on_segment) meet_on_segment(view, links, members);
    // An OSPF Ethernet off a switched segment elects among the routers its
    // cable reaches too.
    if (source_ != RouteSource::Ospf) return;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        const Member& m = members_[i];
        if (m.hello_group < 0 && on_a_lan(m.row->iface->int_name))
            elect(view, static_cast<int>(i), m.neighbours);
    }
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

// OSPF on one switched segment.  Routers meet where they agree on subnet,
// area, stub flag and mask (a hello group), and hear each other's hellos
// both ways: the open members (whose hellos reach everyone there and who
// let everyone's in) all meet, every other pair is tried one by one.  Each
// router elects its designated router and backup among itself and the
// routers it meets (elect).  Two routers that meet are FULL, and exchange
// their databases, where each takes itself or the other for designated
// router or backup; two that are neither stay at 2WAY, and so does a router
// that seeks an adjacency the other does not seek.
// A router that elects itself and is FULL with another announces the
// segment as a transit network, to which it and every router FULL with it
// that elects it too are attached.  Across that network each attached
// router reaches every other directly.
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
        // Every open member meets every other: the best three of them are
        // all an open member's election needs of them.
        std::vector<int> best_open;
        for (int index : list) {
            if (!member(index).open) continue;
            auto at = best_open.begin();
            while (at != best_open.end() && above(view, *at, index)) ++at;
            best_open.insert(at, index);
            if (best_open.size() > 3) best_open.pop_back();
        }
        std::vector<int> met;
        for (int index : list) {
            const Member& m = member(index);
            met.assign(m.peers.begin(), m.peers.end());
            if (m.open) met.insert(met.end(), best_open.begin(), best_open.end());
            elect(view, index, met);
        }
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

// The election on a broadcast network: the highest router id, then the
// member that comes first.
bool ProtocolGraph::above(const NetworkView& view, int a, int b) {
    const std::uint32_t ia = router_id_of(view, member(a).router);
    const std::uint32_t ib = router_id_of(view, member(b).router);
    return ia != ib ? ia > ib : member(a).place < member(b).place;
}

// Every router has priority 1, so the router ids decide: the highest among
// the member itself and the routers it meets both ways is its designated
// router, the next its backup.  Only what it hears both ways counts: a
// router whose hellos it takes in without being listed in them (INIT)
// stands for nothing.
void ProtocolGraph::elect(const NetworkView& view, int index, const std::vector<int>& met) {
    int first = index, second = -1;
    for (int other : met) {
        if (other == first || other == second ||
            (other != index && member(other).router == member(index).router))
            continue;
        if (above(view, other, first)) {
            second = first;
            first = other;
        } else if (second < 0 || above(view, other, second)) {
            second = other;
        }
    }
    Member& m = members_[static_cast<std::size_t>(index)];
    m.dr = first;
    m.bdr = second;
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

ProtocolGraph::AreaDatabase ProtocolGraph::area_database(int router, int area) const {
    AreaDatabase database;
    const int start = node_in(router, area);
    if (start < 0) return database;
    // Flooded over the adjacencies: the neighbours met both ways off a
    // switched segment, and the routers FULL with each other on one.
    std::vector<bool> seen(node_count(), false);
    std::vector<int> queue{start};
    seen[static_cast<std::size_t>(start)] = true;
    const auto visit = [&](int far) {
        const auto node = static_cast<std::size_t>(member(far).node);
        if (!seen[node]) queue.push_back(member(far).node);
        seen[node] = true;
    };
    for (std::size_t next = 0; next < queue.size(); ++next)
        for (int own : of_node(queue[next])) {
            const Member& m = member(own);
            for (int far : m.neighbours) visit(far);
            for (int far : m.full) visit(far);
            if (m.dr == own && !m.full.empty())
                database.networks.push_back({own, m.full.size() + 1});
        }
    for (int node : queue) database.routers.push_back(router_of_node(node));
    std::sort(database.routers.begin(), database.routers.end());
    std::sort(
        database.networks.begin(), database.networks.end(),
        [](const NetLinkState& a, const NetLinkState& b) { return a.designated < b.designated; });
    return database;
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
    if (virtual_link(router)) return true;
    for (int index : of_router(router))
        if (is_backbone(member(index).area)) return true;
    return false;
}

bool ProtocolGraph::area_border(int router) const {
    bool in_backbone = false, elsewhere = false;
    for (int own : of_router(router)) {
        const bool backbone = is_backbone(member(own).area);
        in_backbone = in_backbone || backbone;
        elsewhere = elsewhere || !backbone;
    }
    return in_backbone && elsewhere;
}

bool ProtocolGraph::may_announce(int router) const {
    return source_ == RouteSource::Ospf && nodes_of(router).size() > 1 && joins_backbone(router);
}

std::vector<int> ProtocolGraph::stub_default_senders(int router, int area) const {
    std::vector<int> senders;
    std::vector<bool> seen(router_count(), false);
    std::vector<bool> lan_seen(lans_.size(), false);
    std::vector<int> queue{router};
    seen[static_cast<std::size_t>(router)] = true;
    const auto visit = [&](int far) {
        const auto there = static_cast<std::size_t>(member(far).router);
        if (!seen[there]) queue.push_back(member(far).router);
        seen[there] = true;
    };
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int at = queue[next];
        bool in_stub = false;
        for (int own : of_router(at)) {
            const Member& m = member(own);
            if (m.area_id != area || !is_stub_area(m.area)) continue;
            in_stub = true;
            each_onward(own, m.neighbours, lan_seen, visit);
        }
        if (in_stub && joins_backbone(at)) senders.push_back(at);
    }
    std::sort(senders.begin(), senders.end());
    return senders;
}

}  // namespace vexlab::reachability::protocols
