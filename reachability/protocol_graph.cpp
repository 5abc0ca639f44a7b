#include "reachability/protocol_graph.h"

#include <queue>
#include <unordered_map>

#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/interface_kind.h"
#include "reachability/ipv4.h"

namespace vexlab::reachability::protocols {

namespace {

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

bool is_stub_type(const Area& area) {
    return area.set && (area.type == "S" || area.type == "T");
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
    : source_(source),
      of_router_(router_count),
      own_subnets_(router_count),
      virtual_link_(router_count, false) {
    const bool ospf = source == RouteSource::Ospf;
    std::unordered_map<const JoinedView::Row*, int> member_of;
    std::map<std::string, int> area_ids;
    for (const auto& row : view.route.rows()) {
        const InterfaceRow& iface = *row.iface;
        const int router = routers.at(row.dev_name());
        if (const auto key = network_key(iface.ip, iface.mask))
            own_subnets_[static_cast<std::size_t>(router)].push_back(*key);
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
        member.network = network_key(iface.ip, iface.mask);
        member.network_text = network_text(iface.ip, iface.mask).value_or("");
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
    // Neighbours: the far end runs the protocol too and lies in the same
    // subnet (each address under its own mask).  OSPF routers also agree on
    // the area, on whether it is a stub area, and on a LAN on the mask.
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
                         is_stub_type(member.area) != is_stub_type(far.area) ||
                         (on_a_lan(own.int_name) && parse_ipv4(own.mask) != parse_ipv4(end.mask))))
                continue;
            member.neighbours.push_back(it->second);
        }
    }
}

bool ProtocolGraph::own_subnet(int router, const NetworkKey& key) const {
    for (const auto& subnet : own_subnets_[static_cast<std::size_t>(router)])
        if (within(key, subnet)) return true;
    return false;
}

std::unique_ptr<Solution> ProtocolGraph::solve(const NetworkKey& key) const {
    switch (source_) {
        case RouteSource::Rip:
            return solve_rip(*this, key);
        case RouteSource::Eigrp:
            return solve_eigrp(*this, key);
        default:
            return solve_ospf(*this, key);
    }
}

bool ProtocolGraph::touches_backbone(int router) const {
    for (int index : of_router(router))
        if (is_backbone(member(index).area)) return true;
    return false;
}

namespace {

// An area other than the backbone that is a stub or totally stubby one.
bool stub(const Area& area) {
    return is_stub_type(area) && !is_backbone(area);
}

}  // namespace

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
        if (!stub(own.area)) continue;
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
        if (stub(entered.area) && touches_backbone(entered.router)) {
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
