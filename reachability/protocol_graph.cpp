#include "reachability/protocol_graph.h"

#include <algorithm>
#include <queue>
#include <unordered_map>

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

namespace {

// An Ethernet: OSPF routers on it agree on the subnet mask before they
// become neighbours; on a point-to-point line the mask is not compared.
bool on_a_lan(const std::string& interface) {
    const InterfaceKind kind = interface_kind(interface);
    return kind == InterfaceKind::Ethernet || kind == InterfaceKind::FastEthernet;
}

}  // namespace

ProtocolGraph::ProtocolGraph(const NetworkView& view, const Links& links, RouteSource source,
                             const char* letter, ProtocolView protocol_view,
                             const FoldedMap<int>& routers, std::size_t router_count)
    : source_(source), of_router_(router_count), virtual_link_(router_count, false) {
    const bool ospf = source == RouteSource::Ospf;
    std::unordered_map<const JoinedView::Row*, int> member_of;
    std::map<std::string, int> area_ids;
    for (const auto& row : view.route.rows()) {
        const InterfaceRow& iface = *row.iface;
        const int router = routers.at(row.dev_name());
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
        member.router = router;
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
        member_of.emplace(&row, index);
        of_router_[static_cast<std::size_t>(member.router)].push_back(index);
        if (member.network) owners_[*member.network].push_back(index);
        members_.push_back(std::move(member));
    }
    area_count_ = area_ids.size();
    find_neighbours(view, links, member_of);
}

namespace {

// Whether the updates and hellos of one member reach another and get in: the
// link carries them there, and the receiving interface's inbound access list
// lets in the sender's address, as for every packet entering it.  The
// sender's outbound list never judges the router's own packets.
bool hears(const NetworkView& view, const Links& links, const Member& from, const Member& to) {
    return links.carries_updates(*from.row, to.address) &&
           acl_permits(view, *to.row->iface, Direction::Inbound, from.row->iface->ip);
}

}  // namespace

void ProtocolGraph::find_neighbours(
    const NetworkView& view, const Links& links,
    const std::unordered_map<const JoinedView::Row*, int>& member_of) {
    const bool ospf = source_ == RouteSource::Ospf;
    // The far end runs the protocol too and lies in the same subnet (each
    // address under its own mask).  OSPF routers also agree on the area, on
    // whether it is a stub area, and on a LAN on the mask.
    for (auto& member : members_) {
        const InterfaceRow& own = *member.row->iface;
        const auto own_network = network_text(own.ip, own.mask);
        for (const auto& end : links.reached_from(member.row->dev_name(), own.int_name)) {
            auto it = end.row ? member_of.find(end.row) : member_of.end();
            if (it == member_of.end()) continue;
            const Member& far = members_[static_cast<std::size_t>(it->second)];
            if (far.router == member.router || !own_network ||
                network_text(end.ip, end.mask) != own_network)
                continue;
            if (ospf && (!same_area_number(member.area, far.area) ||
                         is_stub_area(member.area) != is_stub_area(far.area) ||
                         (on_a_lan(own.int_name) && parse_ipv4(own.mask) != parse_ipv4(end.mask))))
                continue;
            const bool in = hears(view, links, far, member);
            const bool out = hears(view, links, member, far);
            // RIP takes in what reaches it; EIGRP and OSPF routers become
            // neighbours by hellos both ways.
            const bool one_way = source_ == RouteSource::Rip;
            if (in && (one_way || out)) member.neighbours.push_back(it->second);
            if (out && (one_way || in)) member.listeners.push_back(it->second);
        }
    }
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

std::vector<int> ProtocolGraph::stub_default_senders(int router, int area) const {
    std::vector<int> senders;
    std::vector<bool> seen(router_count(), false);
    std::vector<int> queue{router};
    seen[static_cast<std::size_t>(router)] = true;
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const int at = queue[next];
        bool in_stub = false;
        for (int own : of_router(at)) {
            const Member& m = member(own);
            if (m.area_id != area || !is_stub_area(m.area)) continue;
            in_stub = true;
            for (int far : m.neighbours) {
                const auto there = static_cast<std::size_t>(member(far).router);
                if (!seen[there]) queue.push_back(member(far).router);
                seen[there] = true;
            }
        }
        if (in_stub && touches_backbone(at)) senders.push_back(at);
    }
    std::sort(senders.begin(), senders.end());
    return senders;
}

std::optional<ProtocolGraph::StubDefault> ProtocolGraph::stub_default(int source) const {
    if (source_ != RouteSource::Ospf || touches_backbone(source)) return std::nullopt;
    // The cheapest way inside the stub area to a border router that touches
    // the backbone, searched over the members entered.
    struct Entry {
        std::int64_t metric;
        Way way;
        int arrival;
        bool operator>(const Entry& other) const {
            if (metric != other.metric) return metric > other.metric;
            return other.way < way;
        }
    };
    std::vector<std::optional<std::pair<std::int64_t, Way>>> best(members_.size());
    std::vector<bool> settled(members_.size(), false);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    const auto reach = [&](int arrival, std::int64_t metric, Way way) {
        if (member(arrival).router == source) return;
        auto& current = best[static_cast<std::size_t>(arrival)];
        if (current &&
            (current->first < metric || (current->first == metric && !(way < current->second))))
            return;
        current = std::pair{metric, way};
        queue.push({metric, way, arrival});
    };
    for (int departure : of_router(source)) {
        const Member& own = member(departure);
        if (!is_stub_area(own.area)) continue;
        for (int first : own.neighbours)
            reach(first, own.cost, {member(first).address, departure, first});
    }
    std::optional<StubDefault> found;
    while (!queue.empty()) {
        const Entry entry = queue.top();
        queue.pop();
        const auto state = static_cast<std::size_t>(entry.arrival);
        if (settled[state] || best[state]->first != entry.metric ||
            !(best[state]->second == entry.way))
            continue;
        settled[state] = true;
        const Member& entered = member(entry.arrival);
        if (is_stub_area(entered.area) && touches_backbone(entered.router)) {
            const StubDefault offered{entry.metric + 1, entry.way};
            if (!found || offered.metric < found->metric ||
                (offered.metric == found->metric && offered.way < found->way))
                found = offered;
        }
        for (int next : of_router(entered.router)) {
            const Member& m = member(next);
            if (next == entry.arrival || !same_area_number(entered.area, m.area)) continue;
            for (int far : m.neighbours) reach(far, entry.metric + m.cost, entry.way);
        }
    }
    return found;
}

}  // namespace vexlab::reachability::protocols
