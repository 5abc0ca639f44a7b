#include "reachability/segments.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/text.h"
#include "reachability/interface_kind.h"
#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

constexpr int kManagementVlan = 1;
constexpr int kNativeVlan = 1;

// The settings key of a switch port: every model keeps port k under the
// 2950's name ("Ethernet0/2" of a 1912 is kept as "FastEthernet0/2").
std::string port_key(std::string_view port, std::string_view setting) {
    return switch_port_key(port) + std::string(setting);
}

// How a switch port carries frames: a trunk carries every VLAN that exists,
// an access port its one VLAN (none when its setting names no VLAN, or a
// VLAN that does not exist: a port whose VLAN is deleted is inactive until
// the VLAN is created again or the port is moved).
struct PortMode {
    bool trunk = false;
    std::optional<int> vlan;
};

PortMode port_mode(const NetworkView& view, std::string_view device, std::string_view port) {
    PortMode mode;
    mode.trunk = view.setting(port_key(port, "_trunk_opmode"), device).value_or("") == "trunk";
    const auto cell = view.setting(port_key(port, "_vlan"), device);
    // A switch whose settings keep no VLAN for the port has it in the
    // default VLAN, as a new switch does.
    if (!cell) {
        mode.vlan = kNativeVlan;
        return mode;
    }
    const std::string number = text::trim(*cell);
    if (number.empty() || number.size() > 4 ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return mode;
    const int vlan = std::stoi(number);
    if (std::binary_search(view.vlans.begin(), view.vlans.end(), vlan)) mode.vlan = vlan;
    return mode;
}

// Disjoint sets of integers.
class DisjointSets {
public:
    int add() {
        parent_.push_back(static_cast<int>(parent_.size()));
        return parent_.back();
    }
    int root(int node) {
        while (parent_[static_cast<std::size_t>(node)] != node) {
            auto& parent = parent_[static_cast<std::size_t>(node)];
            parent = parent_[static_cast<std::size_t>(parent)];
            node = parent;
        }
        return node;
    }
    void join(int a, int b) {
        a = root(a);
        b = root(b);
        if (a != b) parent_[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int> parent_;
};

// Disjoint sets of the (switch, VLAN) nodes.  A link between two trunks
// joins the two switches in every VLAN at once: such links join switches
// (`trunks`), and a node stands for its VLAN on every switch its trunks
// reach, so that a trunk costs the same whatever the number of VLANs.
class Joins {
public:
    int node(std::size_t device, int vlan) {
        const auto [at, added] = nodes_.try_emplace(key(device, vlan), 0);
        if (added) {
            at->second = nodes_of_.add();
            pending_.push_back({device, vlan});
        }
        return at->second;
    }
    void join(int a, int b) { nodes_of_.join(a, b); }
    void join_trunks(std::size_t a, std::size_t b) {
        grow(std::max(a, b));
        trunks_.join(static_cast<int>(a), static_cast<int>(b));
    }
    // The nodes of one VLAN on switches joined by trunks, joined.
    void close() {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            const auto [device, vlan] = pending_[i];
            grow(device);
            const auto across = static_cast<std::size_t>(trunks_.root(static_cast<int>(device)));
            if (across != device) join(node(device, vlan), node(across, vlan));
        }
    }
    int root(int node) { return nodes_of_.root(node); }

private:
    static std::uint64_t key(std::size_t device, int vlan) {
        return (static_cast<std::uint64_t>(device) << 32) | static_cast<std::uint32_t>(vlan);
    }
    void grow(std::size_t device) {
        while (switches_ <= device) {
            trunks_.add();
            ++switches_;
        }
    }

    std::unordered_map<std::uint64_t, int> nodes_;
    std::vector<std::pair<std::size_t, int>> pending_;  // each node's switch and VLAN
    DisjointSets nodes_of_;
    DisjointSets trunks_;
    std::size_t switches_ = 0;
};

// The switches, numbered in the order the route view first names them.
class SwitchNumbers {
public:
    explicit SwitchNumbers(const NetworkView& view) : view_(view) {}
    // The number of a row's device: the rows of one device mostly follow
    // one another, and share the answer.
    std::optional<std::size_t> of_row(const JoinedView::Row& row) {
        if (row.device != last_) {
            last_ = row.device;
            last_number_ = of(row.dev_name());
        }
        return last_number_;
    }
    std::optional<std::size_t> of(std::string_view device) {
        if (view_.device_kind(device) != state::kind_number(state::DeviceKind::Switch))
            return std::nullopt;
        const auto [at, added] = number_.try_emplace(text::lower(device), count_);
        if (added) ++count_;
        return at->second;
    }

private:
    const NetworkView& view_;
    std::map<std::string, std::size_t> number_;  // lower-case name
    std::size_t count_ = 0;
    const DeviceRow* last_ = nullptr;
    std::optional<std::size_t> last_number_;
};

struct Attached {
    int node;
    int vlan;
    std::size_t order;  // where the member stands among the route view's rows
    SegmentMember member;
};

// A link between two switches, looked at from both ends: joined once from
// each, which is the same join.
void join_switches(Joins& joins, std::size_t own, const PortMode& mode, std::size_t far,
                   const PortMode& far_mode) {
    if (mode.trunk && far_mode.trunk) {
        joins.join_trunks(own, far);
        return;
    }
    // An access port sends its VLAN untagged, which a trunk takes as its
    // native VLAN.
    const std::optional<int> near_vlan = mode.trunk ? kNativeVlan : mode.vlan;
    const std::optional<int> far_vlan = far_mode.trunk ? kNativeVlan : far_mode.vlan;
    if (near_vlan && far_vlan && *near_vlan == *far_vlan)
        joins.join(joins.node(own, *near_vlan), joins.node(far, *far_vlan));
}

// The route view's row of a device's interface, and where it stands.
std::pair<const JoinedView::Row*, std::size_t> route_row(const NetworkView& view,
                                                         std::string_view device,
                                                         std::string_view interface) {
    const JoinedView::Row* row = view.route.first_row(device, interface);
    if (!row) return {nullptr, 0};
    return {row, static_cast<std::size_t>(row - view.route.rows().data())};
}

// Every switch's management interface, in its management VLAN, placed
// where the switch's own rows begin.
void attach_management(const NetworkView& view, SwitchNumbers& switches, Joins& joins,
                       std::vector<Attached>& attached) {
    const auto& rows = view.route.rows();
    std::vector<bool> managed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& device = rows[i].dev_name();
        const auto own = switches.of_row(rows[i]);
        if (!own) continue;
        if (*own >= managed.size()) managed.resize(*own + 1, false);
        if (managed[*own]) continue;
        managed[*own] = true;
        attached.push_back({joins.node(*own, kManagementVlan),
                            kManagementVlan,
                            i,
                            {device, std::string(),
                             view.setting("FastEthernet1_ip_address", device)
                                 .value_or(std::string(state::marker::kUnassigned)),
                             view.setting("FastEthernet1_dec_mask", device)
                                 .value_or(std::string(state::marker::kUnassigned))}});
    }
}

}  // namespace

Segments Segments::find(const NetworkView& view) {
    const auto& rows = view.route.rows();
    const int router_kind = state::kind_number(state::DeviceKind::Router);
    SwitchNumbers switches(view);
    std::vector<Attached> attached;
    Joins joins;
    std::set<std::string> members;  // "device\ninterface", lower case

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& device = rows[i].dev_name();
        const InterfaceRow& port = *rows[i].iface;
        const auto own = switches.of_row(rows[i]);
        if (!own) continue;
        const auto state = view.states.of(device, port.int_name);
        if (!state || !state->protocol_up) continue;
        if (!names_far_end(port.next_hop_devname) || !names_far_end(port.next_hop_intname))
            continue;
        const PortMode mode = port_mode(view, device, port.int_name);
        const std::string& far_device = port.next_hop_devname;
        const std::string& far_interface = port.next_hop_intname;
        if (const auto far = switches.of(far_device)) {
            const auto far_state = view.states.of(far_device, far_interface);
            if (far_state && far_state->protocol_up)
                join_switches(joins, *own, mode, *far, port_mode(view, far_device, far_interface));
            continue;
        }
        // A router's or workstation's interface on the port: in the port's
        // VLAN, or in the native VLAN behind a trunk.
        const auto far_kind = view.device_kind(far_device);
        if (!far_kind) continue;
        if (*far_kind == router_kind && !is_ethernet(interface_kind(far_interface))) continue;
        const std::optional<int> vlan = mode.trunk ? std::optional<int>(kNativeVlan) : mode.vlan;
        if (!vlan) continue;
        const auto [member, order] = route_row(view, far_device, far_interface);
        if (!member ||
            !members.insert(text::lower(member->dev_name() + '\n' + member->iface->int_name))
                 .second)
            continue;
        attached.push_back({joins.node(*own, *vlan),
                            *vlan,
                            order,
                            {member->dev_name(), member->iface->int_name, member->iface->ip,
                             member->iface->mask}});
    }
    attach_management(view, switches, joins, attached);
    joins.close();

    std::stable_sort(attached.begin(), attached.end(),
                     [](const Attached& a, const Attached& b) { return a.order < b.order; });
    Segments result;
    std::map<int, std::size_t> segment_of_root;
    for (auto& each : attached) {
        const int root = joins.root(each.node);
        const auto [at, added] = segment_of_root.try_emplace(root, result.segments_.size());
        // Only nodes of one VLAN are ever joined, so the first member's VLAN
        // is the segment's.
        if (added) result.segments_.push_back({each.vlan, {}});
        result.segments_[at->second].members.push_back(std::move(each.member));
    }
    return result;
}

int Segments::of_interface(std::string_view device, std::string_view interface) const {
    for (std::size_t i = 0; i < segments_.size(); ++i)
        for (const auto& member : segments_[i].members)
            if (text::iequals(member.device, device) && !member.interface.empty() &&
                text::iequals(member.interface, interface))
                return static_cast<int>(i);
    return kNone;
}

int Segments::of_switch(std::string_view device) const {
    for (std::size_t i = 0; i < segments_.size(); ++i)
        for (const auto& member : segments_[i].members)
            if (text::iequals(member.device, device) && member.interface.empty())
                return static_cast<int>(i);
    return kNone;
}

}  // namespace vexlab::reachability
