/*
 * Builds small simulated networks in memory and writes them into a database session's tables. The
 * builder methods append devices, interfaces, access lists and NAT rows to deques and vectors and
 * return references, so a test can adjust fields after creating them. link joins two interfaces by
 * name, so both must already exist. write fills every table in one transaction: setting keys
 * first, then each device's rows and column, each interface in the three routing views, Frame
 * Relay, and the lists and NAT. Devices are numbered by their 1-based position in the deque.
 */
#include "support/test_network.h"

#include <algorithm>
#include <stdexcept>

#include "networkfiles/network_loader.h"
#include "reachability/hop_rules.h"
#include "reachability/network_view.h"
#include "reachability/segments.h"
#include "state/static_routes.h"
#include "state/table_set.h"
#include "support/test_database.h"

namespace vexlab::test {

namespace {

// Common setting keys. write_setting_keys inserts each one as a routervariables row, and
// write_device sets each one to "nill" in every device's column before overwriting the keys it
// knows, so none of these keys is left unset for any device.
constexpr const char* kSettingsKeys[] = {
    "hostname",        "linevty_pass",     "telnetsession_id",         "telneted_host1",
    "telneted_host2",  "telneted_host3",   "default_gateway",          "enable_password",
    "secret_password", "lineconsole_pass", "FastEthernet1_ip_address", "FastEthernet1_dec_mask",
};
// A router's static routes.
constexpr std::string_view kRouteKeys[] = {state::kRouteNetworkKey, state::kRouteMaskKey,
                                           state::kRouteNextHopKey, state::kRouteDistanceKey,
                                           state::kMoreRoutesKey};

// The number of FastEthernet0/N ports that get vlan and trunk-mode keys. write_setting_keys adds
// the keys for ports 1 to 12, and write_device fills them only for kind-2 devices.
constexpr int kSwitchPorts = 12;

}  // namespace

// Appends a kind-1 device whose host name starts equal to its name. The reference stays valid
// while more devices are added, because push_back on a deque does not move the elements already in
// it.
TestNetwork::Device& TestNetwork::router(const std::string& name) {
    devices.push_back({name, 1, name});
    return devices.back();
}
// The same as router, but the device is of kind 2.
TestNetwork::Device& TestNetwork::switch_device(const std::string& name) {
    devices.push_back({name, 2, name});
    return devices.back();
}
// The same as router, but the device is of kind 3.
TestNetwork::Device& TestNetwork::pc(const std::string& name) {
    devices.push_back({name, 3, name});
    return devices.back();
}

// A linear search by name in which the first match wins. An unknown name throws logic_error, so a
// mistyped test fails at once.
TestNetwork::Device& TestNetwork::device(const std::string& name) {
    for (auto& d : devices)
        if (d.name == name) return d;
    throw std::logic_error("no device " + name);
}

// Appends an interface whose other fields keep their TestInterface defaults. The device name is
// not checked here; device_number later gives 0 for a device that was never added.
TestInterface& TestNetwork::iface(const std::string& device, const std::string& name,
                                  const std::string& ip, const std::string& mask) {
    TestInterface i;
    i.device = device;
    i.name = name;
    i.ip = ip;
    i.mask = mask;
    interfaces.push_back(i);
    return interfaces.back();
}

// Returns the first interface that matches both the device and the interface name, and throws
// logic_error otherwise. Because link calls this, cabling to an interface that does not exist yet
// also throws.
TestInterface& TestNetwork::find(const std::string& device, const std::string& name) {
    for (auto& i : interfaces)
        if (i.device == device && i.name == name) return i;
    throw std::logic_error("no interface " + device + " " + name);
}

TestInterface& TestNetwork::routed(const std::string& device, const std::string& name,
                                   const std::string& ip, const std::string& protocols, int area) {
    // The mask is always /24 here, whatever the address.
    TestInterface& i = iface(device, name, ip, "255.255.255.0");
    // Each letter sets one view to that letter: 'r' sets RIP, 'o' sets OSPF, and any other letter
    // sets EIGRP. For example, "re" gives rip "r" and eigrp "e", and ospf stays "d".
    for (const char letter : protocols) {
        const std::string code(1, letter);
        (letter == 'r' ? i.rip : letter == 'o' ? i.ospf : i.eigrp) = code;
    }
    i.area = area;
    return i;
}

// Adds a kind-3 device, gives it Ethernet0 on a /24, and cables it to router_interface on router.
// That router interface must already exist, or link throws.
TestNetwork::Device& TestNetwork::host(const std::string& name, const std::string& ip,
                                       const std::string& router, const std::string& gateway,
                                       const std::string& router_interface) {
    Device& pc_device = pc(name);
    pc_device.default_gateway = gateway;
    iface(name, "Ethernet0", ip, "255.255.255.0");
    link(router, router_interface, name, "Ethernet0");
    return pc_device;
}

// Both ends are looked up before either is written, so a missing end throws before any field
// changes.
void TestNetwork::link(const std::string& device_a, const std::string& iface_a,
                       const std::string& device_b, const std::string& iface_b) {
    TestInterface& a = find(device_a, iface_a);
    TestInterface& b = find(device_b, iface_b);
    a.far_device = device_b;
    a.far_interface = iface_b;
    b.far_device = device_a;
    b.far_interface = iface_a;
}

// Appends one permit or deny entry. write_lists_and_nat stores it against the number of its
// device.
void TestNetwork::acl(int number, const std::string& device, const std::string& ip,
                      const std::string& wildcard, bool deny) {
    acls.push_back({number, device, ip, wildcard, deny});
}

// Appends a NAT row whose addresses and protocol keep their defaults, for the caller to fill in.
TestNetwork::NatEntry& TestNetwork::nat_entry(const std::string& device) {
    nat_entries.push_back({});
    nat_entries.back().device = device;
    return nat_entries.back();
}

// Appends a pool with only the device and name set. pool_nat fills in the rest.
TestNetwork::NatPool& TestNetwork::nat_pool(const std::string& device, const std::string& name) {
    pools.push_back({});
    pools.back().device = device;
    pools.back().name = name;
    return pools.back();
}

namespace {

// Returns the 1-based position of the first device with this name, which is the same numbering
// write_device gives its rows, and 0 when no device matches. For devices R1, S1 and PC1, the name
// "S1" gives 2.
int device_number(const TestNetwork& net, const std::string& name) {
    for (std::size_t i = 0; i < net.devices.size(); ++i)
        if (net.devices[i].name == name) return static_cast<int>(i) + 1;
    return 0;
}

// The settings' keys: the common ones, each switch port's, the devices' own
// further ones, and the static routes'.
void write_setting_keys(const TestNetwork& net, db::DatabaseSession& session) {
    const auto& devices = net.devices;
    // The common keys come first, then the per-port switch keys.
    std::vector<std::string> keys(std::begin(kSettingsKeys), std::end(kSettingsKeys));
    // A switch's ports start as a new switch's do: access ports in VLAN 1.
    for (int port = 1; port <= kSwitchPorts; ++port)
        for (const char* setting : {"_vlan", "_trunk_opmode"})
            keys.push_back("FastEthernet0/" + std::to_string(port) + setting);
    // A device setting's key is added only if no earlier key matches it, so a key shared by
    // several devices, or one that repeats a common key, gives a single row.
    for (const auto& d : devices)
        for (const auto& [key, value] : d.settings)
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    // Every key becomes a routervariables row. write_device's UPDATEs match on Config_Variable, so
    // a value whose key was not inserted here changes nothing.
    for (const auto& key : keys)
        session.execute("INSERT INTO routervariables (Config_Variable) VALUES (?)", {key});
    // Each VLAN in the shared list gets a row named after its number: 10 gives "VLAN10".
    for (const int vlan : net.vlans)
        session.execute("INSERT INTO vlan_info (vlan_num, vlan_name) VALUES (?, ?)",
                        {vlan, "VLAN" + std::to_string(vlan)});
    // The static-route keys, whose values write_device sets from the device's first route and from
    // state::more_routes_value.
    for (const auto key : kRouteKeys)
        session.execute("INSERT INTO routervariables (Config_Variable) VALUES (?)",
                        {std::string(key)});
}

// A device's rows in every device table, and its column of settings.
void write_device(const TestNetwork& net, db::DatabaseSession& session, std::size_t i) {
    const TestNetwork::Device& d = net.devices[i];
    // The row number is the position plus one, the same value device_number returns, so the
    // interface, list and NAT rows can refer back to this device.
    const int number = static_cast<int>(i) + 1;
    // When no model is given, it follows from the kind: 2501 for kind 1, 2950 for kind 2, and PC
    // for any other kind.
    session.execute("INSERT INTO device (\"index\", Dev_cat, Device_Name) VALUES (?, ?, ?)",
                    {d.kind,
                     !d.model.empty() ? d.model
                     : d.kind == 1    ? "2501"
                     : d.kind == 2    ? "2950"
                                      : "PC",
                     d.name});
    session.execute("INSERT INTO int_device (\"index\", dev_name) VALUES (?, ?)", {number, d.name});
    // Every device gets a row in these three tables, whatever its kind.
    for (const char* table : {"rout_dev", "eigrp_dev", "frame_device"})
        session.execute(std::string("INSERT INTO ") + table + " (dev_no, dev_name) VALUES (?, ?)",
                        {number, d.name});
    // A transit area below 0 means there is no virtual link. The row then stores area 0 and "UA"
    // as the far router.
    const bool virtual_link = d.virtual_link.transit_area >= 0;
    session.execute(
        "INSERT INTO ospf_dev (dev_no, dev_name, virtual_link, transit_area, vlink_to_router) "
        "VALUES (?, ?, ?, ?, ?)",
        {number, d.name, virtual_link, virtual_link ? d.virtual_link.transit_area : 0,
         virtual_link ? d.virtual_link.to_router : std::string("UA")});
    session.execute("INSERT INTO nat_dev (dev_no, dev_name, nat_status) VALUES (?, ?, ?)",
                    {number, d.name, d.nat ? 1 : 0});
    // The device's own settings column is named after it, quoted so that the name is read as an
    // identifier.
    session.execute("ALTER TABLE routervariables ADD COLUMN " + db::quote_identifier(d.name) +
                    " TEXT");
    // Writes a value into this device's column, in the row for the given key. An UPDATE that
    // matches no row changes nothing, so the key must already have been inserted by
    // write_setting_keys.
    auto set = [&](const char* key, const std::string& value) {
        session.execute("UPDATE routervariables SET " + db::quote_identifier(d.name) +
                            " = ? WHERE Config_Variable = ?",
                        {value, key});
    };
    // Every common key starts as "nill", and the calls that follow overwrite the keys the device
    // carries. The management address and mask are real values only on kind 2 and are "NA" on
    // every other kind.
    for (const char* key : kSettingsKeys) set(key, "nill");
    set("hostname", d.host_name);
    set("linevty_pass", d.vty_password);
    set("default_gateway", d.default_gateway);
    set("FastEthernet1_ip_address", d.kind == 2 ? d.management_ip : "NA");
    set("FastEthernet1_dec_mask", d.kind == 2 ? d.management_mask : "NA");
    // A switch's ports are set to access in VLAN 1 before d.settings is applied, so a setting such
    // as FastEthernet0/2_vlan can replace that default.
    if (d.kind == 2)
        for (int port = 1; port <= kSwitchPorts; ++port) {
            const std::string key = "FastEthernet0/" + std::to_string(port);
            set((key + "_vlan").c_str(), "1");
            set((key + "_trunk_opmode").c_str(), "access");
        }
    // The device's own settings are applied last, so they win over every default above.
    for (const auto& [key, value] : d.settings) set(key.c_str(), value);
    std::vector<state::ConfiguredRoute> routes;
    for (const auto& r : d.routes) routes.push_back({r.network, r.mask, r.next_hop, r.distance});
    // Only the first route goes into the single-value keys; with no routes those keys read "nill"
    // and the distance is 1. The whole list goes to more_routes_value, whose text fills
    // ip_route_more.
    const auto* first = routes.empty() ? nullptr : &routes.front();
    set("ip_route_network", first ? first->network : "nill");
    set("ip_route_mask", first ? first->mask : "nill");
    set("ip_route_nexthop", first ? first->next_hop : "nill");
    set("ip_route_distance", state::distance_value(first ? first->distance : 1));
    set("ip_route_more", state::more_routes_value(routes));
}

// An interface's row in each routing view and its details.
void write_interface(const TestNetwork& net, db::DatabaseSession& session, int index,
                     const TestInterface& i) {
    const auto& interfaces = net.interfaces;
    // Finds the interface at the other end of the cable by device and name. For an interface that
    // was never linked, far stays null, and the next-hop address and mask become "UA".
    const TestInterface* far = nullptr;
    for (const auto& other : interfaces)
        if (other.device == i.far_device && other.name == i.far_interface) far = &other;
    const std::string next_ip = far ? far->ip : "UA";
    const std::string next_mask = far ? far->mask : "UA";
    // The owning device's row number, or 0 if that device was never added.
    const int ref = device_number(net, i.device);
    // The 17 values that all three routing views share, in column order. nw_protocol, the last
    // column, is appended separately for each view.
    const std::vector<db::Value> common = {
        index,
        ref,
        i.name,
        i.ip,
        i.mask,
        i.far_device,
        i.far_interface,
        next_ip,
        next_mask,
        i.metric,
        i.up ? 1 : 0,
        i.l2_frame ? 1 : 0,
        i.l2_isdn ? 1 : 0,
        i.in_acl,
        i.out_acl,
        i.nat_inside,
        i.nat_outside,
    };
    const char* columns =
        "\"index\", ref, int_name, ip, mask, next_hop_devname, next_hop_intname, next_hopip, "
        "next_hopmask, metric, int_status, l2_frame, l2_isdn, in_acl_num, out_acl_num, "
        "nat_inside_int, nat_outside_int, nw_protocol";
    // Builds one placeholder per value, so the column list and the value list must stay the same
    // length: 17 common values plus the protocol give 18 marks.
    auto insert = [&](const std::string& table, const std::string& protocol) {
        std::vector<db::Value> values = common;
        values.emplace_back(protocol);
        std::string marks = "?";
        for (std::size_t n = 1; n < values.size(); ++n) marks += ", ?";
        session.execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")",
                        values);
    };
    // Each view stores the interface with its own protocol letter, which is "d" where that
    // protocol is off.
    insert("route_ip", i.rip);
    insert("eigrp_ip", i.eigrp);
    // ospf_ip must be inserted last of the three views, because the UPDATE below finds its row
    // through last_insert_rowid().
    insert("ospf_ip", i.ospf);
    // Fills in the area fields of this interface and of the far one. When the interface is not
    // linked, the far fields become -1, "N" and false.
    session.execute(
        "UPDATE ospf_ip SET int_area_num = ?, int_area_type = ?, con_to_backbone = ?, "
        "nxt_int_area_num = ?, nxt_int_area_type = ?, nxt_con_to_backbone = ? "
        "WHERE rowid = last_insert_rowid()",
        {i.area, i.area_type, i.to_backbone, far ? far->area : -1,
         far ? far->area_type : std::string("N"), far ? far->to_backbone : false});
    // The interface's details row, under the same index as its rows in the three views.
    session.execute(
        "INSERT INTO int_det (\"index\", int_name, ip_address, mask_address, encap_short, "
        "bandwidth, dailer_dest_ip, ref) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {index, i.name, i.ip, i.mask, i.encapsulation, i.bandwidth, i.dialer_map, ref});
}

void write_frame_relay(const TestNetwork& net, db::DatabaseSession& session) {
    // Every serial interface of a router has its Frame Relay row; its maps
    // hang on it.
    const auto is_router = [&](const std::string& name) {
        for (const auto& d : net.devices)
            if (d.name == name) return d.kind == 1;
        return false;
    };
    // Frame Relay rows get their own numbering, starting at 1 in interface order, and each map
    // points to its interface's number through ref.
    int frame_index = 0;
    for (const auto& i : net.interfaces) {
        // Only interfaces on kind-1 devices whose names begin with "Serial" get a row; rfind at
        // position 0 tests for that prefix.
        if (!is_router(i.device) || i.name.rfind("Serial", 0) != 0) continue;
        ++frame_index;
        session.execute("INSERT INTO frame_ip (\"index\", int_name, ref) VALUES (?, ?, ?)",
                        {frame_index, i.name, device_number(net, i.device)});
        // Each map keeps its address, DLCI and broadcast flag; the subinterface columns are fixed
        // at "NA".
        for (const auto& m : i.maps)
            session.execute(
                "INSERT INTO frame_map (subint_num, subint_ip, subint_mask, protocol_name, "
                "dest_ipadd, dlci_num, broadcast, frame_type, ref) VALUES ('NA', 'NA', 'NA', "
                "'ip', ?, ?, ?, 'NA', ?)",
                {m.address, m.dlci, m.broadcast ? 1 : 0, frame_index});
    }
}

// Writes access lists, static NAT rows and pools, each pointing to its device by row number (0 for
// a name that is not among the devices).
void write_lists_and_nat(const TestNetwork& net, db::DatabaseSession& session) {
    for (const auto& a : net.acls)
        session.execute(
            "INSERT INTO access_list (accesslist_num, ip, wildcard_mask, deny, ref_devce) "
            "VALUES (?, ?, ?, ?, ?)",
            {a.number, a.ip, a.wildcard, a.deny, device_number(net, a.device)});
    for (const auto& n : net.nat_entries)
        session.execute(
            "INSERT INTO nat_inout (inside_local, inside_global, outside_local, outside_global, "
            "in_gl_rprot, ref) VALUES (?, ?, ?, ?, ?, ?)",
            {n.inside_local, n.inside_global, n.outside_local, n.outside_global, n.protocol,
             device_number(net, n.device)});
    for (const auto& p : net.pools)
        session.execute(
            "INSERT INTO nat_pool (pool_name, beg_in_global, end_in_global, subnet_mask, "
            "accesslist_num, glob_port, dev_ref) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {p.name, p.first, p.last, p.mask, p.acl, p.protocol, device_number(net, p.device)});
}

}  // namespace

TestNetwork::NatEntry& TestNetwork::static_nat(const std::string& device,
                                               const std::string& inside_local,
                                               const std::string& inside_global) {
    // Only the two inside addresses are set; the outside ones and the protocol keep their
    // defaults.
    NatEntry& entry = nat_entry(device);
    entry.inside_local = inside_local;
    entry.inside_global = inside_global;
    return entry;
}

TestNetwork::NatPool& TestNetwork::pool_nat(const std::string& device, const std::string& name,
                                            const std::string& first, const std::string& last,
                                            int acl, const std::string& inside) {
    // Adds the pool with a fixed /24 mask, and also adds the permit entry of list acl for the
    // inside network with wildcard 0.0.0.255. Each call adds one list entry, even when two pools
    // share a list number.
    NatPool& pool = nat_pool(device, name);
    pool.first = first;
    pool.last = last;
    pool.mask = "255.255.255.0";
    pool.acl = acl;
    // The this-> prefix is needed because the parameter acl hides the member function acl.
    this->acl(acl, device, inside, "0.0.0.255", false);
    return pool;
}

void TestNetwork::write(db::DatabaseSession& session) const {
    // Every table is filled inside one transaction, and commit is reached only if no step throws.
    db::DatabaseSession::Transaction transaction(session);
    // The setting keys must be written first, because write_device's UPDATEs only find rows that
    // already exist.
    write_setting_keys(*this, session);
    for (std::size_t i = 0; i < devices.size(); ++i) write_device(*this, session, i);
    // Interface indices start at 1 and follow the order of the interfaces deque.
    int index = 0;
    for (const auto& i : interfaces) write_interface(*this, session, ++index, i);
    write_frame_relay(*this, session);
    write_lists_and_nat(*this, session);
    transaction.commit();
}

void empty_working_network(db::DatabaseSession& session) {
    // The working set is handed to delcolumn before the rows of these five tables are deleted.
    networkfiles::delcolumn(session, state::NetworkTableSet::working_set());
    for (const char* table : {"routervariables", "device", "int_device", "int_det", "vlan_info"})
        session.execute(std::string("DELETE FROM ") + table);
}

void write_network(db::DatabaseSession& session, const std::string& path,
                   const TestNetwork& network) {
    // Creates the empty database at path, then reopens the session on it before writing the
    // network.
    empty_database(session, path);
    // Reopened as the program opens its database (exclusive, with a log).
    session.close();
    session.open(path);
    network.write(session);
}

LoadedNetwork::LoadedNetwork(const TestNetwork& network)
    : view([&] {
          write_network(session, dir.file("net.mdb"), network);
          return reachability::NetworkView::load(session, state::NetworkTableSet::working_set());
      }()) {}

std::vector<std::string> probe_targets(const TestNetwork& network) {
    std::vector<std::string> targets{"8.8.8.8"};
    for (const auto& i : network.interfaces)
        if (reachability::is_hop(i.ip) && i.ip != "NA") targets.push_back(i.ip);
    for (const auto& d : network.devices)
        if (d.kind == 2 && reachability::is_hop(d.management_ip))
            targets.push_back(d.management_ip);
    for (const auto& n : network.nat_entries)
        if (reachability::is_hop(n.inside_global)) targets.push_back(n.inside_global);
    return targets;
}

reachability::Segments segments_of(const TestNetwork& network) {
    // Writes the network into a database of its own and returns what Segments::find reports for
    // the loaded view.
    const LoadedNetwork loaded(network);
    return reachability::Segments::find(loaded.view);
}

}  // namespace vexlab::test
