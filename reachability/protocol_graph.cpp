#include "reachability/protocol_graph.h"

#include <algorithm>
#include <queue>
#include <tuple>

#include "platform/text.h"
#include "reachability/access_lists.h"
#include "reachability/hop_rules.h"
#include "reachability/interface_kind.h"
#include "reachability/ipv4.h"

namespace vexlab::reachability::protocols {

namespace {

constexpr const char* kHostMask = "255.255.255.255";

// A route view row's own row in the OSPF view: the device's row of the same
// interface name.
const JoinedView::Row* ospf_row(const NetworkView& view, const JoinedView::Row& row) {
    for (const auto* own : view.ospf.of_device(row.dev_name()))
        if (text::iequals(own->iface->int_name, row.iface->int_name)) return own;
    return nullptr;
}

// An Ethernet: OSPF routers on it agree on the subnet mask before they
// become neighbours; on a point-to-point line the mask is not compared.
bool on_a_lan(const std::string& interface) {
    const InterfaceKind kind = interface_kind(interface);
    return kind == InterfaceKind::Ethernet || kind == InterfaceKind::FastEthernet;
}

// The subnet of an interface under its own mask; nothing unless both are
// addresses.
std::optional<std::uint32_t> subnet_of(const InterfaceRow& iface) {
    const auto address = parse_ipv4(iface.ip);
    const auto mask = parse_ipv4(iface.mask);
    if (!address || !mask) return std::nullopt;
    return *address & *mask;
}

// Whether the updates and hellos of one member reach another and get in: the
// link carries them there, and the receiving interface's inbound access list
// lets in the sender's address, as for every packet entering it.  The
// sender's outbound list never judges the router's own packets.
bool hears(const NetworkView& view, const Links& links, const Member& from, const Member& to) {
    return links.carries_updates(*from.row, to.address) &&
           acl_permits(view, *to.row->iface, Direction::Inbound, from.row->iface->ip);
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
                             const FoldedMap<int>& routers, std::size_t router_count)
    : source_(source),
      links_(&links),
      of_router_(router_count),
      nodes_of_(router_count),
      virtual_link_(router_count, false) {
    const bool ospf = source == RouteSource::Ospf;
    std::map<std::string, int> area_ids;
    std::map<std::pair<int, int>, int> nodes;  // (router, area) -> node
    std::map<NetworkKey, std::vector<int>> owners;
    for (const auto& row : view.route.rows()) {
        const InterfaceRow& iface = *row.iface;
        if (!links.carries_traffic(row)) continue;
        // The interface's own row in the protocol's view decides, never
        // another interface that shares its address.
        const JoinedView::Row* of_ospf = ospf ? ospf_row(view, row) : nullptr;
        const InterfaceRow* enrolled =
            ospf ? (of_ospf ? of_ospf->iface : nullptr)
                 : view.table(protocol_view).by_interface(row.device->dev_no, iface.int_name);
        const auto address = parse_ipv4(iface.ip);
        if (!enrolled || enrolled->nw_protocol != letter || !address) continue;
        Member member;
        member.row = &row;
        member.router = routers.at(row.dev_name());
        member.address = *address;
        // OSPF gives a loopback as the host route of its address.
        const bool host = ospf && interface_kind(iface.int_name) == InterfaceKind::Loopback;
        member.network = network_key(iface.ip, host ? std::string(kHostMask) : iface.mask);
        if (of_ospf) {
            member.area = of_ospf->iface->area;
            if (of_ospf->device->virtual_link) virtual_link_[member.router] = true;
        }
        const std::string area_name = member.area.set ? member.area.number : std::string("\n");
        member.area_id =
            area_ids.try_emplace(area_name, static_cast<int>(area_ids.size())).first->second;
        const std::string bandwidth = view.bandwidth(row.dev_name(), iface.int_name);
        member.cost =
            ospf_link_kind(iface.int_name,
                           view.encapsulation(row.dev_name(), iface.int_name).value_or(""),
                           bandwidth)
                .cost;
        member.eigrp = eigrp_link(iface.int_name, bandwidth);
        const int index = static_cast<int>(members_.size());
        const auto [node, added] =
            nodes.try_emplace({member.router, member.area_id}, static_cast<int>(of_node_.size()));
        if (added) {
            of_node_.emplace_back();
            nodes_of_[static_cast<std::size_t>(member.router)].push_back(node->second);
        }
        member.node = node->second;
        of_node_[static_cast<std::size_t>(member.node)].push_back(index);
        member_of_.emplace(&row, index);
        of_router_[static_cast<std::size_t>(member.router)].push_back(index);
        if (member.network) owners[*member.network].push_back(index);
        members_.push_back(std::move(member));
    }
    for (auto& [key, list] : owners) networks_.push_back({key, std::move(list)});
    area_count_ = area_ids.size();
    find_neighbours(view, links);
    find_uniform_bandwidth();
}

int ProtocolGraph::network_index(const NetworkKey& key) const {
    auto it = std::lower_bound(networks_.begin(), networks_.end(), key,
                               [](const Network& n, const NetworkKey& k) { return n.key < k; });
    if (it == networks_.end() || it->key != key) return -1;
    return static_cast<int>(it - networks_.begin());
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
    const InterfaceRow& mine = *own.row->iface;
    const InterfaceRow& theirs = *far.row->iface;
    const auto subnet = subnet_of(mine);
    if (!subnet || subnet_of(theirs) != subnet) return;
    if (source_ == RouteSource::Ospf &&
        (!same_area_number(own.area, far.area) ||
         is_stub_area(own.area) != is_stub_area(far.area) ||
         (on_a_lan(mine.int_name) && parse_ipv4(mine.mask) != parse_ipv4(theirs.mask))))
        return;
    const bool in = hears(view, links, far, own);
    const bool out = hears(view, links, own, far);
    // RIP takes in what reaches it; EIGRP and OSPF routers become
    // neighbours by hellos both ways.
    const bool one_way = source_ == RouteSource::Rip;
    if (in && (one_way || out)) own.neighbours.push_back(far_index);
    if (out && (one_way || in)) own.listeners.push_back(far_index);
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
        for (const auto& end : links.reached_from(m.row->dev_name(), m.row->iface->int_name)) {
            auto it = end.row ? member_of_.find(end.row) : member_of_.end();
            if (it != member_of_.end()) meet(view, links, static_cast<int>(i), it->second);
        }
    }
    for (const auto& members : on_segment) meet_on_segment(view, links, members);
}

// The members on one switched segment meet by the subnet (and under OSPF
// the area) they share.  Those whose updates reach everyone there and who
// let everyone's in form LANs, by their mask where OSPF compares it; every
// other member meets each of the others one by one.
void ProtocolGraph::meet_on_segment(const NetworkView& view, const Links& links,
                                    const std::vector<int>& on_segment) {
    const bool ospf = source_ == RouteSource::Ospf;
    // (subnet, area, stub) -> the members, in the order of the segment's ends.
    std::map<std::tuple<std::uint32_t, int, bool>, std::vector<int>> classes;
    for (int index : on_segment) {
        const Member& m = member(index);
        const auto subnet = subnet_of(*m.row->iface);
        if (!subnet) continue;
        classes[{*subnet, ospf ? m.area_id : 0, ospf && is_stub_area(m.area)}].push_back(index);
    }
    for (auto& [key, list] : classes) {
        std::sort(list.begin(), list.end(),
                  [&](int a, int b) { return member(a).place < member(b).place; });
        std::map<std::uint32_t, std::vector<int>> open;  // by mask where OSPF compares it
        std::vector<int> closed;
        for (int index : list) {
            const Member& m = member(index);
            const bool is_open = links.carries_all_updates(*m.row) &&
                                 admits_every_source(view, *m.row->iface, Direction::Inbound) &&
                                 (!ospf || on_a_lan(m.row->iface->int_name));
            if (!is_open) {
                closed.push_back(index);
                continue;
            }
            open[ospf ? parse_ipv4(m.row->iface->mask).value_or(0) : 0].push_back(index);
        }
        for (auto& [mask, members] : open) {
            if (members.size() < 2) continue;
            for (int index : members)
                members_[static_cast<std::size_t>(index)].lan = static_cast<int>(lans_.size());
            lans_.push_back(members);
        }
        for (int c : closed)
            for (int other : list) {
                if (other == c) continue;
                meet(view, links, c, other);
                if (std::find(closed.begin(), closed.end(), other) == closed.end())
                    meet(view, links, other, c);
            }
    }
}

std::vector<int> ProtocolGraph::neighbours_in_order(int index) const {
    std::vector<int> heard;
    each_neighbour(index, [&](int far) { heard.push_back(far); });
    std::sort(heard.begin(), heard.end());
    std::vector<int> list;
    const JoinedView::Row& row = *member(index).row;
    for (const auto& end : links_->reached_from(row.dev_name(), row.iface->int_name)) {
        auto it = end.row ? member_of_.find(end.row) : member_of_.end();
        if (it != member_of_.end() && std::binary_search(heard.begin(), heard.end(), it->second))
            list.push_back(it->second);
    }
    return list;
}

void ProtocolGraph::find_uniform_bandwidth() {
    bool differs = false;
    for (std::size_t i = 0; i < members_.size() && !differs; ++i) {
        bool hears_one = false;
        each_neighbour(static_cast<int>(i), [&](int) { hears_one = true; });
        if (!hears_one) continue;
        if (uniform_bandwidth_ && *uniform_bandwidth_ != members_[i].eigrp.bandwidth)
            differs = true;
        uniform_bandwidth_ = members_[i].eigrp.bandwidth;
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

bool ProtocolGraph::touches_backbone(int router) const {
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
    return source_ == RouteSource::Ospf && nodes_of(router).size() > 1 &&
           (touches_backbone(router) || virtual_link(router));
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
            for (int far : m.neighbours) visit(far);
            if (m.lan < 0 || lan_seen[static_cast<std::size_t>(m.lan)]) continue;
            lan_seen[static_cast<std::size_t>(m.lan)] = true;
            for (int far : lan(m.lan)) visit(far);
        }
        if (in_stub && touches_backbone(at)) senders.push_back(at);
    }
    std::sort(senders.begin(), senders.end());
    return senders;
}

}  // namespace vexlab::reachability::protocols
