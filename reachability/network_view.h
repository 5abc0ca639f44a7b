#pragma once
// The network as the reachability commands see it: every table the links,
// the segments, the routing tables and the forwarding read, taken from the
// database once and indexed for the lookups they make.  None of them
// writes, so one reading serves every probe of every command until the
// network changes (network_model.h).
//
// Lookups follow the database's rules: an address or a name is found without
// regard to letter case, and where several rows match, the first in stored
// order answers.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db_value.h"
#include "reachability/interface_state.h"
#include "reachability/position_index.h"

namespace vexlab::db {
class DatabaseSession;
}
namespace vexlab::state {
struct NetworkTableSet;
}

namespace vexlab::reachability {

// Hashing and comparison of keys without regard to letter case, so that a
// lookup needs no folded copy of its key.
struct FoldedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const;
};
struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
template <class Value>
using FoldedMap = std::unordered_map<std::string, Value, FoldedHash, FoldedEqual>;

// The three interface views of a network, one per routing protocol.
enum class ProtocolView { None, Route, Ospf, Eigrp };

// An OSPF area as an interface row records it.  An area never read stays
// unset; two unset areas count as equal, an unset and a read one do not.
struct Area {
    bool set = false;
    std::string number;
    std::string type;
    bool to_backbone = false;
    bool numbered = false;  // the row's area number cell holds a value
};

struct InterfaceRow {
    db::Value ref;
    std::string int_name;
    std::string ip;
    std::string mask;
    std::string next_hop_devname;
    std::string next_hop_intname;
    std::string next_hopip;
    std::string next_hopmask;
    std::int64_t metric = 0;  // an empty metric counts as 0
    bool int_status = false;
    std::string nw_protocol;
    bool l2_frame = false;
    bool l2_isdn = false;
    db::Value in_acl_num;
    db::Value out_acl_num;
    std::int64_t nat_inside_int = 0;  // 1 on a NAT inside interface
    std::int64_t nat_outside_int = 0;
    // OSPF view only: the interface's own area.
    Area area;
};

// A virtual link as the router was given it (`area N virtual-link A.B.C.D`):
// the transit area and the router id of the far end.  Whether it comes up
// is decided with the routes (protocol_graph.h), never when it is typed.
struct VirtualLinkRow {
    bool configured = false;
    std::int64_t transit_area = 0;
    std::string to_router;
};

struct DeviceRow {
    db::Value dev_no;
    std::string dev_name;
    VirtualLinkRow virtual_link;  // OSPF device rows only
};

// One interface table with its rows in stored order.
class InterfaceTable {
public:
    std::vector<InterfaceRow> rows;
    // The first row holding an address.
    const InterfaceRow* by_ip(std::string_view ip) const;
    // The first row of a device (by its number) and interface name: an
    // interface's own row, whatever address another row shares with it.
    const InterfaceRow* by_interface(const db::Value& ref, std::string_view int_name) const;
    void index();

private:
    PositionIndex by_ip_;
    PositionIndex by_interface_;  // rows with a device number
};

// An interface table joined to a device table on dev_no = ref: each interface
// row with each device row of its number, in the interface rows' order.
class JoinedView {
public:
    struct Row {
        const DeviceRow* device;
        const InterfaceRow* iface;
        const std::string& dev_name() const { return device->dev_name; }
    };
    JoinedView() = default;
    JoinedView(const std::vector<DeviceRow>& devices, const InterfaceTable& interfaces);
    // Rows point into the tables and into each other: moved, never copied.
    JoinedView(const JoinedView&) = delete;
    JoinedView& operator=(const JoinedView&) = delete;
    JoinedView(JoinedView&&) = default;
    JoinedView& operator=(JoinedView&&) = default;

    const std::vector<Row>& rows() const { return rows_; }
    // The first joined row holding an address, or nothing.
    const Row* by_ip(std::string_view ip) const;
    // Every joined row of a device, in order.
    const std::vector<const Row*>& of_device(std::string_view device) const;
    // The first of a device's rows with an interface name (the row that
    // stands for every row of that interface), or nothing; `of_device` the
    // device's rows as of_device gives them.
    const Row* first_row(std::string_view device, std::string_view interface) const;
    static const Row* first_named(const std::vector<const Row*>& of_device,
                                  std::string_view interface);

private:
    std::vector<Row> rows_;
    PositionIndex by_ip_;
    std::vector<std::vector<const Row*>> devices_;  // the rows of each device
    PositionIndex by_device_;                       // into devices_
};

// A NAT row of a router: its name and whether NAT is on.
struct NatDevice {
    std::string dev_name;
    bool on = false;
};

// An address cell of a NAT entry as the translations compare it: no address
// (Null, empty or a marker), an address written as the program writes one
// (four decimal parts without leading zeros), held as its number, or any
// other text, held among the view's NAT texts (NetworkView::nat_text).  A
// cell matches an address where its text would, letter case aside.
struct NatAddress {
    enum class Kind : std::uint8_t { None, Dotted, Other };
    Kind kind = Kind::None;
    std::uint32_t value = 0;  // the address, or the position of the text
};

// One row of the NAT table: a static inside or outside translation.
struct NatEntry {
    NatAddress inside_local, inside_global, outside_local, outside_global;
};

// A NAT pool that can give an address: its first address is a dotted
// address and it names an access list.
struct NatPool {
    std::string first_address;
    std::int64_t access_list = 0;
};

// An entry of a standard access list, read as numbers: the source it
// matches and whether it permits.
struct AccessListEntry {
    bool any = false;      // the entry's address is "any": every source matches
    bool dotted = false;   // address and wildcard are dotted addresses
    bool permits = false;  // the deny cell holds a value that reads false
    std::uint32_t ip = 0, wildcard = 0;
};

// A static route a router holds, as `ip route <network> <mask> <next hop>`
// gave it.
struct StaticRoute {
    std::string network;
    std::string mask;
    std::string next_hop;
    int distance = 1;  // the administrative distance typed after the next hop
};

// A static Frame Relay map of a router's main interface: the peer address it
// names (read as a number; maps whose address is no dotted address are left
// out) and whether it carries broadcasts.
struct FrameMap {
    std::uint32_t address = 0;
    bool broadcast = false;
};

// One row of the device settings store: the value of every column, the key
// column first.
struct SettingsRow {
    std::vector<std::string> values;
    std::vector<bool> null;
};

class NetworkView {
public:
    NetworkView() = default;
    NetworkView(const NetworkView&) = delete;
    NetworkView& operator=(const NetworkView&) = delete;
    NetworkView(NetworkView&&) = default;
    NetworkView& operator=(NetworkView&&) = default;

    // Reads every table the reachability commands need for the table set in
    // force.
    static NetworkView load(db::DatabaseSession& session, const state::NetworkTableSet& tables);

    bool is_working_set = false;  // the settings table is "routervariables"

    std::vector<DeviceRow> rout_dev;
    std::vector<DeviceRow> ospf_dev;
    // The routing view's rows whole; of the OSPF and EIGRP views only what
    // the routing tables read of them: the device number, the interface
    // name and address, the protocol letter and under OSPF the area.
    InterfaceTable route_ip, ospf_ip, eigrp_ip;
    JoinedView route;  // rout_dev with route_ip
    JoinedView ospf;   // ospf_dev with ospf_ip

    // The line and line protocol state of every interface.
    InterfaceStates states;
    // The VLANs that exist, in ascending order: VLAN 1 and every VLAN of the
    // network's one VLAN list from 1 to 4094.  Every switch shares the list.
    std::vector<int> vlans;

    // A row of `route` carries traffic: it has an address a packet can be
    // sent to, and its line protocol is up by the one rule of
    // interface_state.h (its link layer included).  Worked out once for
    // every row when the network is read, since forwarding asks at every
    // hop.
    bool carries_traffic(const JoinedView::Row& row) const;

    // A switch's management interface (interface vlan 1) carries traffic
    // while its line protocol is up, as "show interfaces vlan 1" lists it
    // from the switch's settings: "shutdown" there takes it down
    // ("FastEthernet1_prot" is "down"), "no shutdown" brings it up.
    bool management_up(std::string_view device) const;

    // The settings store: its column names in table order and the rows of
    // the keys the probes read.
    std::vector<std::string> settings_columns;

    // The positions of the device columns that name searches look at: every
    // column of a loaded network, the working columns (even positions) of
    // the default network, never the key column or a pristine copy.
    std::vector<std::size_t> device_positions() const;

    const InterfaceTable& table(ProtocolView view) const;
    // The device's kind from the device table; nothing without a row.
    std::optional<int> device_kind(std::string_view device) const;
    // The encapsulation of a device's interface (int_device with int_det).
    std::optional<std::string> encapsulation(std::string_view device,
                                             std::string_view interface) const;
    // The bandwidth cell of a device's interface; empty when it has no row.
    std::string bandwidth(std::string_view device, std::string_view interface) const;
    // The next hops the dialer maps of a device's interface name ("dialer
    // map ip A ..."), as numbers, in the order kept (by next hop): the map its
    // interface row holds (a cell that holds no dotted address, "Not Set",
    // is none), then its further maps (state/dialer_maps.h); empty without
    // a map.  Read from the settings the first time they are asked for,
    // then kept with the view.
    const std::vector<std::uint32_t>& dialer_maps(std::string_view device,
                                                  std::string_view interface) const;
    // The first row of a settings key, or nothing.
    const SettingsRow* settings(std::string_view key) const;
    // The position in settings_columns of the first of device_positions()
    // named after the device, in any letter case (never the key column nor a
    // pristine copy); nothing without one.
    std::optional<std::size_t> settings_column(std::string_view device) const;
    // A device's cell of a settings key read when the network was read (in
    // the device's column, as settings_column finds it); nothing
    // without the key's row or the device's column.  Besides the probes'
    // keys the view reads the switches' management mask and the VLAN and
    // mode of each switch port ("FastEthernet0/k_vlan",
    // "FastEthernet0/k_trunk_opmode", whatever the model calls the port).
    std::optional<std::string> setting(std::string_view key, std::string_view device) const;
    // The static routes a router holds, in the one order a router keeps
    // them whatever order they were configured in (state::sort_routes: by
    // network, mask and next hop); only routes whose three parts are
    // addresses.  Read from the settings
    // the first time they are asked for, then kept with the view.
    const std::vector<StaticRoute>& static_routes(std::string_view router) const;
    // The static Frame Relay maps of a device's main interface, in stored
    // order; none for an interface without maps (a subinterface's own row is
    // no map of its main interface).
    const std::vector<FrameMap>& frame_maps(std::string_view device,
                                            std::string_view interface) const;
    // The router row of a device in the routing view's device table (the
    // first of its name), or nothing.
    const DeviceRow* router(std::string_view device) const;
    // The first NAT row of a device, or nothing.
    const NatDevice* nat_device(std::string_view device) const;
    // A device's NAT entries (those of every NAT row of its name), in
    // stored order.
    const std::vector<const NatEntry*>& nat_entries(std::string_view device) const;
    // The text of a NAT address cell that holds neither nothing nor a
    // dotted address.
    std::string_view nat_text(const NatAddress& address) const;
    // The pools of the router numbered `router` (those whose device number
    // reads as its number) that can give an address, in stored order.
    std::span<const NatPool> nat_pools(const db::Value& router) const;
    // The entries of access list `number` of the router numbered `router`
    // (those whose ref_devce reads as its number), in stored order; none
    // for a router without a number.
    std::span<const AccessListEntry> access_list_entries(const db::Value& router,
                                                         std::int64_t number) const;

private:
    // The parts of load that fill the private lookups.
    void read_device_details(db::DatabaseSession& session);
    void read_nat(db::DatabaseSession& session, const state::NetworkTableSet& tables);
    void read_nat_pools(db::DatabaseSession& session);
    void read_access_lists(db::DatabaseSession& session);
    void read_settings(db::DatabaseSession& session, const std::string& table);
    void read_frame_maps(db::DatabaseSession& session, const state::NetworkTableSet& tables);

    std::vector<bool> route_up_;  // carries_traffic of each row of `route`, in order
    struct Kind {
        std::string device;
        int kind = 0;
    };
    std::vector<Kind> kinds_;
    PositionIndex kind_of_;  // into kinds_
    struct Details {
        std::string device, interface;
        std::string encapsulation, bandwidth;
        std::optional<std::uint32_t> dialer_map;
    };
    std::vector<Details> details_;
    PositionIndex details_of_;  // into details_, by device and interface
    FoldedMap<SettingsRow> settings_;
    PositionIndex device_column_of_;  // the first of device_positions() of a name
    struct FrameMapsOf {
        std::string device, interface;
        std::vector<FrameMap> maps;
    };
    std::vector<FrameMapsOf> frame_maps_;
    PositionIndex frame_maps_of_;  // into frame_maps_, by device and interface
    PositionIndex router_of_;      // into rout_dev, the first row of each name
    std::vector<NatDevice> nat_devices_;
    FoldedMap<const NatDevice*> nat_by_name_;
    std::vector<NatEntry> nat_rows_;
    std::vector<std::string> nat_texts_;  // the cells of nat_rows_ that are NatAddress::Other
    FoldedMap<std::vector<const NatEntry*>> nat_entries_;
    std::vector<NatPool> nat_pools_;  // grouped by router, each group in stored order
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> pools_of_;
    mutable FoldedMap<std::vector<StaticRoute>> static_routes_;
    mutable FoldedMap<std::vector<std::uint32_t>> dialer_maps_;  // by device and interface
    // The entries of every access list, grouped by list (the owning
    // router's number as text and the list's number), each list in stored
    // order; where each list begins and how many entries it holds.
    std::vector<AccessListEntry> list_entries_;
    struct ListKey {
        std::string router;
        std::int64_t number;
        bool operator==(const ListKey&) const = default;
    };
    struct ListKeyHash {
        std::size_t operator()(const ListKey& key) const;
    };
    std::unordered_map<ListKey, std::pair<std::size_t, std::size_t>, ListKeyHash> lists_;
};

// Text of a value that the database would compare: Null reads as empty.
inline bool is_no_value(const db::Value& value) {
    if (value.is_null()) return true;
    const std::string text = value.to_text();
    return text.empty() || text == "UA";
}

}  // namespace vexlab::reachability
