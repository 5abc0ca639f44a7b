/*
 * Reads one table set's network into a NetworkView. It loads device and interface rows, joins them
 * by device number, and adds device kinds, interface details, NAT devices, entries and pools,
 * access lists, VLANs, settings rows and frame relay maps. Name lookups go through PositionIndex
 * with a case-folded hash, and a comparison lambda confirms each candidate, so names match without
 * regard to letter case. load reads in a set order: the joins need their device and interface
 * vectors, and the interface states need the device kinds and encapsulations. Dialer maps and
 * static routes are worked out when first asked for and kept.
 */
#include "reachability/network_view.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/hop_rules.h"
#include "reachability/ipv4.h"
#include "state/dialer_maps.h"
#include "state/static_routes.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

// The settings rows a probe reads.  The telnet session records are not
// among them: a telnet reads and writes those itself, and the view is kept
// across them (network_model.h).
constexpr const char* kSettingsKeys[] = {
    "default_gateway",          "hostname",         "linevty_pass",
    "FastEthernet1_ip_address", "ip_route_network", "ip_route_mask",
    "ip_route_nexthop",         "ip_route_more",    "ip_route_distance",
    "FastEthernet1_dec_mask",   "dialer_map_more",
};

// The line protocol of a switch's management interface, as its listing
// shows it.
constexpr const char* kManagementProtocol = "FastEthernet1_prot";

// The switch ports whose VLAN and mode the segments read: every model keeps
// port k under the 2950's name.
constexpr int kSwitchPorts = 12;
// Suffixes joined to each port name; for example, port 3 gives the keys "FastEthernet0/3_vlan" and
// "FastEthernet0/3_trunk_opmode".
constexpr const char* kPortSettings[] = {"_vlan", "_trunk_opmode"};

// The keys are the eleven named ones, the management protocol, and two per port for twelve ports:
// 36 keys, each bound to one placeholder by read_settings.
std::vector<db::Value> settings_keys() {
    std::vector<db::Value> keys(std::begin(kSettingsKeys), std::end(kSettingsKeys));
    keys.emplace_back(kManagementProtocol);
    for (int port = 1; port <= kSwitchPorts; ++port)
        for (const char* setting : kPortSettings)
            keys.emplace_back("FastEthernet0/" + std::to_string(port) + setting);
    return keys;
}

// The VLANs that exist: VLAN 1 and the list's numbers from 1 to 4094.
std::vector<int> read_vlans(db::DatabaseSession& session) {
    // The set starts holding 1, so VLAN 1 is present even when no row names it, and a number
    // listed twice is kept once.
    std::set<int> numbers{1};
    for (db::Recordset set = session.open_recordset(
             "SELECT vlan_num FROM " + db::quote_identifier("vlan_info") + " ORDER BY rowid");
         !set.eof(); set.move_next()) {
        const db::Value number = set.field(0);
        const std::string text = text::trim(number.is_null() ? std::string() : number.to_text());
        // Only one to four decimal digits after trimming pass, so std::stoi neither throws nor
        // overflows. " 20 " reads as 20, while "-5", "10a" and "12345" are skipped; "0" passes
        // this test but the range check drops it.
        if (text.empty() || text.size() > 4 ||
            text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const int vlan = std::stoi(text);
        if (vlan >= 1 && vlan <= 4094) numbers.insert(vlan);
    }
    // Returned in ascending order, as the set holds them.
    return {numbers.begin(), numbers.end()};
}

// A Null cell reads as empty text, so same_number takes a Null and an empty text as the same
// number.
std::string number_key(const db::Value& value) {
    return value.is_null() ? std::string() : value.to_text();
}

// Whether two device numbers read the same text, without regard to letter
// case when `folded`.
bool same_number(const db::Value& a, const db::Value& b, bool folded) {
    // Two integer Numbers compare by value; any other pair, such as an integer against a text or a
    // real, compares by number_key text.
    if (a.type() == db::ValueType::Number && b.type() == db::ValueType::Number && !a.is_real() &&
        !b.is_real())
        return a.to_int() == b.to_int();
    const std::string x = number_key(a), y = number_key(b);
    return folded ? text::iequals(x, y) : x == y;
}

// Folding case makes names that are equal under iequals share a hash, which every index lookup
// below depends on.
std::size_t name_hash(std::string_view name) {
    return text::FoldedHasher().add(name).value();
}

// Adds a device number's text to a hash, as number_key gives it.
text::FoldedHasher& add_number(text::FoldedHasher& hasher, const db::Value& number) {
    // Reals and non-Numbers hash through their text; integers are written with std::to_chars into
    // a stack buffer, so a value hashes as its number_key text would without a string being built.
    if (number.type() != db::ValueType::Number || number.is_real())
        return hasher.add(number_key(number));
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number.to_int()).ptr;
    return hasher.add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

std::size_t number_hash(const db::Value& number) {
    text::FoldedHasher hasher;
    return add_number(hasher, number).value();
}

// The hash of a device's interface, named by the device's name (or by its
// number, as the interface tables name it).
std::size_t interface_hash(std::string_view device, std::string_view interface) {
    // The '\n' between the parts keeps, for example, device "ab" with interface "c" apart from
    // device "a" with interface "bc".
    return text::FoldedHasher().add(device).add('\n').add(interface).value();
}
// Hashes an interface named by a device number, the way interface tables refer to their device.
std::size_t numbered_interface_hash(const db::Value& number, std::string_view interface) {
    text::FoldedHasher hasher;
    return add_number(hasher, number).add('\n').add(interface).value();
}

// The position of a device's interface among rows that name it by
// `device` and `interface`, or npos.
template <class Rows>
std::size_t find_interface(const PositionIndex& index, const Rows& rows, std::string_view device,
                           std::string_view interface) {
    // The hash narrows the candidates; the lambda then confirms that both the device and the
    // interface match, ignoring case.
    return index.find(interface_hash(device, interface), [&](std::size_t at) {
        return text::iequals(rows[at].device, device) &&
               text::iequals(rows[at].interface, interface);
    });
}

// Rows holding a device number, found by it: the first of each number in
// the index, each row's next of the same number in `next`.
struct NumberChains {
    // Holds the head row of each distinct number; `next` links each row to the next added row of
    // the same number, with npos ending the chain.
    PositionIndex first;
    std::vector<std::size_t> next;

    template <class NumberOf>
    void add(std::size_t position, const db::Value& number, NumberOf&& number_of) {
        // Both vectors grow to cover the position, and new slots read as npos, so a row never
        // reached by a later add ends its chain.
        if (next.size() <= position) next.resize(position + 1, PositionIndex::npos);
        if (tail.size() <= position) tail.resize(position + 1, PositionIndex::npos);
        const std::size_t hash = number_hash(number);
        const auto same = [&](std::size_t at) { return same_number(number_of(at), number, false); };
        // Numbers compare exactly here (folded false), so texts that differ only in case start
        // separate chains.
        const std::size_t head = first.find(hash, same);
        if (head == PositionIndex::npos) {
            first.add(hash, position, same);
            tail[position] = position;
            return;
        }
        // The row is appended after the current tail in constant time. For example, rows 0, 2 and
        // 5 holding 7 give first 7→0, next[0]=2, next[2]=5 and tail[0]=5.
        next[tail[head]] = position;
        tail[head] = position;
    }
    // Returns only the head row; callers walk `next` from it to reach every row of the number, in
    // the order they were added.
    template <class NumberOf>
    std::size_t find(const db::Value& number, NumberOf&& number_of) const {
        return first.find(number_hash(number), [&](std::size_t at) {
            return same_number(number_of(at), number, false);
        });
    }

private:
    // Kept only at head positions, where it is read and updated.
    std::vector<std::size_t> tail;  // of each first row, the last row of its number
};

// An interface table in stored order: every column the reachability
// commands read, or (`whole` false) only the device number, the interface
// name and address, the protocol letter and, with `with_areas`, the area.
InterfaceTable read_interfaces(db::DatabaseSession& session, const std::string& table,
                               bool with_areas, bool whole) {
    // `whole` selects all seventeen columns or just the first four; the area columns, when asked
    // for, follow whichever set was chosen.
    InterfaceTable result;
    std::string columns =
        whole ? "ref, int_name, ip, nw_protocol, mask, next_hop_devname, next_hop_intname, "
                "next_hopip, next_hopmask, metric, int_status, l2_frame, l2_isdn, in_acl_num, "
                "out_acl_num, nat_inside_int, nat_outside_int"
              : "ref, int_name, ip, nw_protocol";
    // The position of the first area column: 17 after the whole set, 4 after the short one.
    const int areas = whole ? 17 : 4;
    if (with_areas) columns += ", int_area_num, int_area_type, con_to_backbone";
    // Reserved from a row count taken beforehand, so the vector rarely grows while rows are added.
    result.rows.reserve(static_cast<std::size_t>(
        session.scalar("SELECT count(*) FROM " + db::quote_identifier(table)).to_int()));
    session.for_each_row(
        "SELECT " + columns + " FROM " + db::quote_identifier(table) + " ORDER BY rowid",
        [&](const db::RowReader& set) {
            InterfaceRow& row = result.rows.emplace_back();
            // Kept as a db::Value, Number or text, so it can be matched later through same_number.
            row.ref = set.field(0);
            set.text_into(1, row.int_name);
            set.text_into(2, row.ip);
            set.text_into(3, row.nw_protocol);
            if (whole) {
                set.text_into(4, row.mask);
                set.text_into(5, row.next_hop_devname);
                set.text_into(6, row.next_hop_intname);
                set.text_into(7, row.next_hopip);
                set.text_into(8, row.next_hopmask);
                row.metric = set.field(9).to_int();
                row.int_status = set.field(10).to_bool();
                row.l2_frame = set.field(11).to_bool();
                row.l2_isdn = set.field(12).to_bool();
                row.in_acl_num = set.field(13);
                row.out_acl_num = set.field(14);
                row.nat_inside_int = set.field(15).to_int();
                row.nat_outside_int = set.field(16).to_int();
            }
            if (with_areas) {
                row.area.set = true;
                // `numbered` records whether the area number cell held a value; for a Null cell it
                // is false and the number stays empty.
                row.area.numbered = set.text_into(areas, row.area.number);
                set.text_into(areas + 1, row.area.type);
                row.area.to_backbone = set.field(areas + 2).to_bool();
            }
        });
    // The indexes hold row positions, so they are built only once every row has been read.
    result.index();
    return result;
}

std::vector<DeviceRow> read_devices(db::DatabaseSession& session, const std::string& table,
                                    bool with_virtual_link) {
    // Rows are kept in rowid order; a device's position here is what the joins and router_of_
    // refer to.
    std::vector<DeviceRow> devices;
    session.for_each_row(
        "SELECT dev_no, dev_name" +
            std::string(with_virtual_link ? ", virtual_link, transit_area, vlink_to_router" : "") +
            " FROM " + db::quote_identifier(table) + " ORDER BY rowid",
        [&](const db::RowReader& set) {
            DeviceRow& device = devices.emplace_back();
            device.dev_no = set.field(0);
            set.text_into(1, device.dev_name);
            // The virtual link fields stay at their defaults unless the table has those columns
            // and the row's flag is true.
            if (!with_virtual_link || !set.field(2).to_bool()) return;
            device.virtual_link.configured = true;
            device.virtual_link.transit_area = set.field(3).to_int();
            set.text_into(4, device.virtual_link.to_router);
        });
    return devices;
}

// The states of the routing view's interfaces, from the rows and the
// switches the view has read: only the switches' port settings are read
// here.
InterfaceStates read_states(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                            const NetworkView& view, std::vector<std::string> switches) {
    // One end per joined routing row, in the same order as view.route.rows().
    std::vector<InterfaceEnd> ends;
    ends.reserve(view.route.rows().size());
    for (const auto& row : view.route.rows()) {
        InterfaceEnd& end = ends.emplace_back(
            InterfaceEnd{row.dev_name(), row.iface->int_name, row.iface->next_hop_devname,
                         row.iface->next_hop_intname, row.iface->int_status});
        // Frame relay only when a details row exists and its encapsulation is exactly
        // "framerelay"; a missing row compares unequal.
        end.frame_relay = view.encapsulation(row.dev_name(), row.iface->int_name) == "framerelay";
        end.l2_frame = row.iface->l2_frame;
        end.l2_isdn = row.iface->l2_isdn;
    }
    // Only the switches' port settings are read from the database from here on; everything else
    // comes from the ends built above.
    return InterfaceStates::read(session, tables, std::move(ends), std::move(switches));
}

}  // namespace

// Hash and equality for containers keyed by name: both fold case, so keys that iequals calls equal
// land in the same bucket.
std::size_t FoldedHash::operator()(std::string_view key) const {
    return name_hash(key);
}

bool FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return text::iequals(a, b);
}

// PositionIndex::add refuses a key that its comparison already finds, so the first row read with
// an address answers; read_device_details relies on the same refusal.
const InterfaceRow* InterfaceTable::by_ip(std::string_view ip) const {
    const std::size_t at = by_ip_.find(
        name_hash(ip), [&](std::size_t row) { return text::iequals(rows[row].ip, ip); });
    return at == PositionIndex::npos ? nullptr : &rows[at];
}

// The device number compares by text ignoring case (folded true), unlike the exact comparison the
// joins use.
const InterfaceRow* InterfaceTable::by_interface(const db::Value& ref,
                                                 std::string_view int_name) const {
    const std::size_t at =
        by_interface_.find(numbered_interface_hash(ref, int_name), [&](std::size_t row) {
            return same_number(rows[row].ref, ref, true) &&
                   text::iequals(rows[row].int_name, int_name);
        });
    return at == PositionIndex::npos ? nullptr : &rows[at];
}

void InterfaceTable::index() {
    by_ip_.reset(rows.size());
    by_interface_.reset(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const InterfaceRow& row = rows[i];
        by_ip_.add(name_hash(row.ip), i,
                   [&](std::size_t at) { return text::iequals(rows[at].ip, row.ip); });
        // Rows without a device number are left out of this index, so by_interface never finds
        // them, although by_ip still does.
        if (row.ref.is_null()) continue;
        by_interface_.add(numbered_interface_hash(row.ref, row.int_name), i, [&](std::size_t at) {
            return same_number(rows[at].ref, row.ref, true) &&
                   text::iequals(rows[at].int_name, row.int_name);
        });
    }
}

// Joins each interface row to every device row whose number matches it, in interface order and
// then device order. For example, device numbers [3, 5, 3] and an interface with ref 3 give two
// rows, for devices 0 and 2.
JoinedView::JoinedView(const std::vector<DeviceRow>& devices, const InterfaceTable& interfaces) {
    NumberChains by_number;
    by_number.first.reset(devices.size());
    const auto number_of = [&](std::size_t at) -> const db::Value& { return devices[at].dev_no; };
    // Device rows without a number never join.
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (!devices[i].dev_no.is_null()) by_number.add(i, devices[i].dev_no, number_of);
    // The reserve covers one device per interface; a shared number can make rows_ grow past it.
    // Pointers to rows are taken only after this loop, so that growth is harmless.
    rows_.reserve(interfaces.rows.size());
    for (const auto& iface : interfaces.rows) {
        if (iface.ref.is_null()) continue;
        for (std::size_t at = by_number.find(iface.ref, number_of); at != PositionIndex::npos;
             at = by_number.next[at])
            rows_.push_back({&devices[at], &iface});
    }
    // by_device_ counts one group per device row at most; groups are formed by name, so several
    // rows can share one.
    by_ip_.reset(rows_.size());
    by_device_.reset(devices.size());
    // The group of each device row's name, found once for the device row.
    std::vector<std::size_t> group_of(devices.size(), PositionIndex::npos);
    // group_of caches, per device row, the group of that row's name, so the name lookup runs once
    // per device row rather than once per interface.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const std::string& ip = rows_[i].iface->ip;
        by_ip_.add(name_hash(ip), i,
                   [&](std::size_t at) { return text::iequals(rows_[at].iface->ip, ip); });
        // The device row's position comes from pointer arithmetic into `devices`, which the joined
        // rows point into.
        std::size_t& group = group_of[static_cast<std::size_t>(rows_[i].device - devices.data())];
        if (group == PositionIndex::npos) {
            const std::string& device = rows_[i].dev_name();
            const auto same = [&](std::size_t at) {
                // Groups are keyed by name ignoring case, so device rows with different numbers
                // but the same name share one group.
                return text::iequals(devices_[at].front()->dev_name(), device);
            };
            const std::size_t hash = name_hash(device);
            group = by_device_.find(hash, same);
            if (group == PositionIndex::npos) {
                group = devices_.size();
                devices_.emplace_back();
                // find has just shown that the name is absent, so the comparison always answers
                // false and the add never refuses.
                by_device_.add(hash, group, [](std::size_t) { return false; });
            }
        }
        // Each group lists its rows in rows_ order, which is the order that first_named scans.
        devices_[group].push_back(&rows_[i]);
    }
}

// The first joined row with the address, ignoring case, answers.
const JoinedView::Row* JoinedView::by_ip(std::string_view ip) const {
    const std::size_t at = by_ip_.find(
        name_hash(ip), [&](std::size_t row) { return text::iequals(rows_[row].iface->ip, ip); });
    return at == PositionIndex::npos ? nullptr : &rows_[at];
}

// For an unknown name, returns a static empty vector, so callers always get a reference.
const std::vector<const JoinedView::Row*>& JoinedView::of_device(std::string_view device) const {
    static const std::vector<const Row*> none;
    const std::size_t at = by_device_.find(name_hash(device), [&](std::size_t group) {
        return text::iequals(devices_[group].front()->dev_name(), device);
    });
    return at == PositionIndex::npos ? none : devices_[at];
}

const JoinedView::Row* JoinedView::first_row(std::string_view device,
                                             std::string_view interface) const {
    return first_named(of_device(device), interface);
}

// A linear scan of the device's rows; the first interface of that name in join order answers.
const JoinedView::Row* JoinedView::first_named(const std::vector<const Row*>& of_device,
                                               std::string_view interface) {
    for (const Row* row : of_device)
        if (text::iequals(row->iface->int_name, interface)) return row;
    return nullptr;
}

// The joins and the later tables hold pointers into the vectors read here, so nothing may change
// those vectors after the joins are made.
NetworkView NetworkView::load(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    NetworkView view;
    // is_working_set, true only for the table named exactly "routervariables", decides which
    // settings columns are device columns (device_positions).
    view.is_working_set = tables.routervariables_table == "routervariables";
    // Only the OSPF device table carries virtual link columns.
    view.rout_dev = read_devices(session, tables.rout_dev_table, false);
    view.ospf_dev = read_devices(session, tables.ospf_dev_table, true);
    // The routing interfaces are read whole; the OSPF interfaces with areas; the EIGRP interfaces
    // with only the four short columns.
    view.route_ip = read_interfaces(session, tables.route_ip_table, false, true);
    view.ospf_ip = read_interfaces(session, tables.ospf_ip_table, true, false);
    view.eigrp_ip = read_interfaces(session, tables.eigrp_ip_table, false, false);
    // These joins point into rout_dev, route_ip, ospf_dev and ospf_ip, so they are made only after
    // those four are read.
    view.route = JoinedView(view.rout_dev, view.route_ip);
    view.ospf = JoinedView(view.ospf_dev, view.ospf_ip);
    // Must run before the switches are collected below, since device kinds are read here, and
    // before read_states, which needs the encapsulations.
    view.read_device_details(session);
    std::vector<std::string> switches;
    // Switches are the devices whose kind number is the Switch kind's; only their port settings
    // get read.
    for (const Kind& kind : view.kinds_)
        if (kind.kind == state::kind_number(state::DeviceKind::Switch))
            switches.push_back(kind.device);
    view.states = read_states(session, tables, view, std::move(switches));
    view.route_up_.reserve(view.route.rows().size());
    // Parallel to the route rows: a row carries traffic when its address passes is_hop and the
    // interface states say it carries traffic.
    for (const auto& row : view.route.rows())
        view.route_up_.push_back(is_hop(row.iface->ip) &&
                                 view.states.carries_traffic(row.dev_name(), row.iface->int_name));
    // Indexes routers by name; the first routing device row of a name answers router().
    view.router_of_.reset(view.rout_dev.size());
    for (std::size_t i = 0; i < view.rout_dev.size(); ++i) {
        const std::string& name = view.rout_dev[i].dev_name;
        view.router_of_.add(name_hash(name), i, [&](std::size_t held) {
            return text::iequals(view.rout_dev[held].dev_name, name);
        });
    }
    // NAT devices and entries, then pools, lists, VLANs, settings and frame maps. None of these
    // depends on another, except that dialer maps and static routes read the settings when first
    // asked for.
    view.read_nat(session, tables);
    view.read_nat_pools(session);
    view.read_access_lists(session);
    view.vlans = read_vlans(session);
    view.read_settings(session, tables.routervariables_table);
    view.read_frame_maps(session, tables);
    return view;
}

void NetworkView::read_frame_maps(db::DatabaseSession& session,
                                  const state::NetworkTableSet& tables) {
    // Only maps on main interfaces (subint_num 'NA') are read, in the map table's rowid order.
    session.for_each_row(
        "SELECT d.dev_name, i.int_name, m.dest_ipadd, m.broadcast FROM (" +
            db::quote_identifier(tables.frame_device_table) + " AS d INNER JOIN " +
            db::quote_identifier(tables.frame_ip_table) + " AS i ON d.dev_no = i.ref) INNER JOIN " +
            db::quote_identifier(tables.frame_map_table) +
            " AS m ON i.\"index\" = m.ref WHERE m.subint_num = 'NA' ORDER BY m.rowid",
        [&](const db::RowReader& set) {
            // A map whose destination is not an IPv4 address is skipped.
            const auto address = parse_ipv4(set.text(2));
            if (!address) return;
            std::string device = set.text(0), interface = set.text(1);
            // Maps are grouped by device and interface ignoring case; a group is created at its
            // first map.
            std::size_t at = find_interface(frame_maps_of_, frame_maps_, device, interface);
            if (at == PositionIndex::npos) {
                at = frame_maps_.size();
                frame_maps_of_.add(interface_hash(device, interface), at,
                                   [](std::size_t) { return false; });
                frame_maps_.push_back({std::move(device), std::move(interface), {}});
            }
            // The broadcast flag is kept with each address.
            frame_maps_[at].maps.push_back({*address, set.field(3).to_bool()});
        });
}

// Reads each device's kind, and each interface's encapsulation, bandwidth and dialer destination.
void NetworkView::read_device_details(db::DatabaseSession& session) {
    // The routing view's tables tell about how many devices and interfaces
    // there are.
    kinds_.reserve(rout_dev.size());
    // The "index" column of the device table is read as the kind number.
    kind_of_.reset(rout_dev.size());
    session.for_each_row(
        "SELECT \"index\", Device_Name FROM " + db::quote_identifier("device") + " ORDER BY rowid",
        [&](const db::RowReader& set) {
            const db::Value kind = set.field(0);
            // Rows without a kind are skipped.
            if (kind.is_null()) return;
            const std::size_t at = kinds_.size();
            Kind& added = kinds_.emplace_back(Kind{set.text(1), static_cast<int>(kind.to_int())});
            // When a name is already held, ignoring case, add refuses the row and it is popped, so
            // the first row of a name gives the kind.
            if (!kind_of_.add(name_hash(added.device), at, [&](std::size_t held) {
                    return text::iequals(kinds_[held].device, added.device);
                }))
                kinds_.pop_back();
        });
    // int_det's rows joined to int_device's by number, in the order of
    // int_det's rows and then int_device's: the first row of a device's
    // interface answers.
    struct Named {
        db::Value number;
        std::string name;
    };
    // int_device's rows by number, chained so that one int_det row can reach every device of its
    // number.
    std::vector<Named> names;
    names.reserve(rout_dev.size());
    NumberChains by_number;
    by_number.first.reset(rout_dev.size());
    const auto number_of = [&](std::size_t at) -> const db::Value& { return names[at].number; };
    session.for_each_row(
        "SELECT \"index\", dev_name FROM " + db::quote_identifier("int_device") + " ORDER BY rowid",
        [&](const db::RowReader& set) {
            // Rows without a number are never chained.
            if (set.is_null(0)) return;
            names.push_back({set.field(0), set.text(1)});
            by_number.add(names.size() - 1, names.back().number, number_of);
        });
    details_.reserve(route_ip.rows.size());
    details_of_.reset(route_ip.rows.size());
    // Buffers reused across rows, to spare a string per cell.
    std::string interface, dialer_map;
    session.for_each_row(
        "SELECT ref, int_name, encap_short, bandwidth, dailer_dest_ip FROM " +
            db::quote_identifier("int_det") + " ORDER BY rowid",
        [&](const db::RowReader& set) {
            // Detail rows without a device number belong to no device.
            if (set.is_null(0)) return;
            set.text_into(1, interface);
            set.text_into(4, dialer_map);
            for (std::size_t at = by_number.find(set.field(0), number_of);
                 at != PositionIndex::npos; at = by_number.next[at]) {
                const std::string& device = names[at].name;
                const auto same = [&](std::size_t held) {
                    return text::iequals(details_[held].device, device) &&
                           text::iequals(details_[held].interface, interface);
                };
                // One detail per device and interface, ignoring case: a later row for the same
                // pair is refused and not pushed. The dialer destination is kept only when it
                // parses as an address.
                if (details_of_.add(interface_hash(device, interface), details_.size(), same))
                    details_.push_back(
                        {device, interface, set.text(2), set.text(3), parse_ipv4(dialer_map)});
            }
        });
}

// Reads the NAT devices and their entries, and files each entry under every NAT device whose
// number matches its ref.
void NetworkView::read_nat(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    const std::string& devices = tables.nat_dev_table;
    const std::string& entries = tables.nat_inout_table;
    std::vector<db::Value> numbers;
    const auto device_count = static_cast<std::size_t>(
        session.scalar("SELECT count(*) FROM " + db::quote_identifier(devices)).to_int());
    nat_devices_.reserve(device_count);
    numbers.reserve(device_count);
    // numbers[i] holds the device number of nat_devices_[i].
    session.for_each_row("SELECT dev_no, dev_name, nat_status FROM " +
                             db::quote_identifier(devices) + " ORDER BY rowid",
                         [&](const db::RowReader& set) {
                             numbers.push_back(set.field(0));
                             nat_devices_.push_back({set.text(1), set.field(2).to_bool()});
                         });
    nat_by_name_.reserve(nat_devices_.size());
    // Pointers are taken after every device is read, so the vector no longer moves. emplace leaves
    // a name that is already present in place, so the first device of a name answers nat_device.
    for (const auto& device : nat_devices_) nat_by_name_.emplace(device.dev_name, &device);
    NumberChains owners;
    owners.first.reset(numbers.size());
    const auto number_of = [&](std::size_t at) -> const db::Value& { return numbers[at]; };
    // Devices without a number own no entries.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!numbers[i].is_null()) owners.add(i, numbers[i], number_of);

    nat_rows_.reserve(static_cast<std::size_t>(
        session.scalar("SELECT count(*) FROM " + db::quote_identifier(entries)).to_int()));
    std::string cell;
    // Turns a cell into a NatAddress. Text that parses and is written back identically by dotted
    // is held as a number; any other address text goes into nat_texts_ and is held by its index.
    // This is the same test Compared applies to the address it matches against.
    const auto address = [&](const db::RowReader& set, int position) {
        NatAddress read;
        // As a cell the translations would compare: Null, empty and the
        // markers hold no address.
        if (!set.text_into(position, cell) || !is_hop(cell)) return read;
        if (const auto number = parse_ipv4(cell); number && dotted(*number) == cell) {
            read.kind = NatAddress::Kind::Dotted;
            read.value = *number;
            return read;
        }
        read.kind = NatAddress::Kind::Other;
        read.value = static_cast<std::uint32_t>(nat_texts_.size());
        nat_texts_.push_back(cell);
        return read;
    };
    // Parallel to nat_rows_: the head of the owning devices' chain, or npos for an entry without a
    // ref or without a device of its number.
    std::vector<std::size_t> owner_of;  // each entry's first NAT row, or npos
    owner_of.reserve(nat_rows_.capacity());
    session.for_each_row(
        "SELECT inside_local, inside_global, outside_local, outside_global, ref FROM " +
            db::quote_identifier(entries) + " ORDER BY rowid",
        [&](const db::RowReader& set) {
            nat_rows_.push_back(
                {address(set, 0), address(set, 1), address(set, 2), address(set, 3)});
            owner_of.push_back(set.is_null(4) ? PositionIndex::npos
                                              : owners.find(set.field(4), number_of));
        });
    // A device's entries are counted first, so that each list is allocated
    // once at its size.
    std::vector<std::size_t> per_device(nat_devices_.size(), 0);
    // Entries are counted per device first, so that each device's list is reserved once at its
    // full size.
    for (const std::size_t first : owner_of)
        for (std::size_t at = first; at != PositionIndex::npos; at = owners.next[at])
            ++per_device[at];
    for (std::size_t i = 0; i < nat_devices_.size(); ++i)
        if (per_device[i]) nat_entries_[nat_devices_[i].dev_name].reserve(per_device[i]);
    // Each entry goes to every device on its chain, keyed by that device's name; within a device,
    // entries keep rowid order, which entry_maps relies on when the first match wins.
    for (std::size_t e = 0; e < nat_rows_.size(); ++e)
        for (std::size_t at = owner_of[e]; at != PositionIndex::npos; at = owners.next[at])
            nat_entries_[nat_devices_[at].dev_name].push_back(&nat_rows_[e]);
}

// Pools are grouped by the text of dev_ref into one vector: counted, given start offsets, then
// placed.
void NetworkView::read_nat_pools(db::DatabaseSession& session) {
    // A pool gives an address only with a dotted first address and a list;
    // the others are left out.
    std::vector<std::pair<std::string, NatPool>> read;
    std::string first;
    session.for_each_row("SELECT beg_in_global, accesslist_num, dev_ref FROM " +
                             db::quote_identifier("nat_pool") + " ORDER BY rowid",
                         [&](const db::RowReader& set) {
                             set.text_into(0, first);
                             const db::Value list = set.field(1);
                             // A pool is left out when it has no router, when its first address
                             // does not parse, or when is_no_value takes its list cell for no
                             // value.
                             if (set.is_null(2) || !parse_ipv4(first) || is_no_value(list)) return;
                             read.push_back({set.text(2), {first, list.to_int()}});
                         });
    // Counts each router's pools; in the loop below the count becomes a start offset, and the
    // count is reset to serve as a fill cursor.
    for (const auto& [router, pool] : read) ++pools_of_[router].second;
    std::size_t begin = 0;
    // Offsets follow pools_of_'s iteration order. For example, router A with two pools and B with
    // one give A 0 and B 2, when A comes first.
    for (auto& [router, group] : pools_of_) {
        group.first = begin;
        begin += group.second;
        group.second = 0;
    }
    nat_pools_.resize(read.size());
    // Within a router, pools keep rowid order, so pool_address_for takes the first pool read that
    // permits.
    for (auto& [router, pool] : read) {
        auto& group = pools_of_[router];
        nat_pools_[group.first + group.second++] = std::move(pool);
    }
}

// Mixes the router's hash and the list number's hash; keys that are equal give equal hashes.
std::size_t NetworkView::ListKeyHash::operator()(const ListKey& key) const {
    return std::hash<std::string>()(key.router) * 31 + std::hash<std::int64_t>()(key.number);
}

// Gathers the access list entries and places each list's entries side by side, in rowid order, by
// a counting sort.
void NetworkView::read_access_lists(db::DatabaseSession& session) {
    const std::string table = db::quote_identifier("access_list");
    std::vector<std::pair<std::size_t, AccessListEntry>> read;  // each entry with its list
    read.reserve(
        static_cast<std::size_t>(session.scalar("SELECT count(*) FROM " + table).to_int()));
    std::string ip, wildcard;
    session.for_each_row("SELECT accesslist_num, ip, wildcard_mask, deny, ref_devce FROM " + table +
                             " ORDER BY rowid",
                         [&](const db::RowReader& set) {
                             // An entry without a list or a router is no list's.
                             if (set.is_null(0) || set.is_null(4)) return;
                             set.text_into(1, ip);
                             set.text_into(2, wildcard);
                             AccessListEntry entry;
                             // Only the exact lowercase text "any" marks an entry that matches any
                             // address.
                             entry.any = ip == "any";
                             const auto address = parse_ipv4(ip);
                             const auto bits = parse_ipv4(wildcard);
                             // An entry is dotted only when both the address and the wildcard
                             // parse.
                             entry.dotted = address && bits;
                             if (entry.dotted) entry.ip = *address, entry.wildcard = *bits;
                             const db::Value deny = set.field(3);
                             // A Null deny cell counts as not permitting: only a present, false
                             // deny permits.
                             entry.permits = !deny.is_null() && !deny.to_bool();
                             // The list's id is the number of lists held before this one, taken
                             // before insertion, so lists are numbered 0, 1, … in order of their
                             // first entry; the second value counts its entries.
                             auto [list, added] = lists_.try_emplace(
                                 ListKey{set.text(4), set.field(0).to_int()}, lists_.size(), 0);
                             ++list->second.second;
                             read.emplace_back(list->second.first, entry);
                         });
    // Each list's entries side by side, in the order its first entry came.
    std::vector<std::size_t> begin(lists_.size() + 1, 0);
    // begin[id+1] takes each list's count, and the running sum then turns these into starts. For
    // example, counts 3 and 2 give [0, 3, 5].
    for (const auto& [key, list] : lists_) begin[list.first + 1] = list.second;
    for (std::size_t i = 1; i < begin.size(); ++i) begin[i] += begin[i - 1];
    // From here, a list's first value is its start offset rather than its id; the entries in
    // `read` still carry ids, which index `next`.
    for (auto& [key, list] : lists_) list.first = begin[list.first];
    std::vector<std::size_t> next(begin.begin(), begin.end() - 1);
    list_entries_.resize(read.size());
    // Each list's entries land in rowid order, from its start onward.
    for (const auto& [list, entry] : read) list_entries_[next[list]++] = entry;
}

// Reads the settings rows of the probe's keys, each row holding one value per column.
void NetworkView::read_settings(db::DatabaseSession& session, const std::string& table) {
    std::vector<db::Value> params = settings_keys();
    std::string keys = "?";
    for (std::size_t i = 1; i < params.size(); ++i) keys += ", ?";
    // One placeholder per key, bound in order to `params`; the column names that come back decide
    // which columns belong to devices.
    settings_columns = session.for_each_row(
        "SELECT * FROM " + db::quote_identifier(table) + " WHERE Config_Variable IN (" + keys +
            ") ORDER BY rowid",
        params, [&](const db::RowReader& set) {
            // Null cells are marked in `null` and read as empty text in `values`.
            const auto count = static_cast<std::size_t>(set.field_count());
            SettingsRow row;
            row.values.resize(count);
            row.null.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                row.null[i] = !set.text_into(static_cast<int>(i), row.values[i]);
            // Rows are keyed by their first cell; emplace keeps the first row of a key.
            std::string key = row.values.empty() ? std::string() : row.values[0];
            settings_.emplace(std::move(key), std::move(row));
        });
    // The first device column of each name, found once rather than by a
    // scan at every lookup.
    const std::vector<std::size_t> positions = device_positions();
    device_column_of_.reset(positions.size());
    // The first column of a device name, ignoring case, answers settings_column.
    for (std::size_t i : positions)
        device_column_of_.add(name_hash(settings_columns[i]), i, [&](std::size_t held) {
            return text::iequals(settings_columns[held], settings_columns[i]);
        });
}

// In the working set, every column after the first is a device column; otherwise every second
// column from the third is. For example, seven columns give 1 to 6, or 2, 4 and 6.
std::vector<std::size_t> NetworkView::device_positions() const {
    std::vector<std::size_t> positions;
    const std::size_t step = is_working_set ? 1 : 2;
    for (std::size_t i = step; i < settings_columns.size(); i += step) positions.push_back(i);
    return positions;
}

// `row` must be one of route.rows(): its position there indexes route_up_, and a position out of
// range reads as not carrying traffic.
bool NetworkView::carries_traffic(const JoinedView::Row& row) const {
    const auto index = static_cast<std::size_t>(&row - route.rows().data());
    return index < route_up_.size() && route_up_[index];
}

// ProtocolView values other than Ospf and Eigrp all read the routing interfaces.
const InterfaceTable& NetworkView::table(ProtocolView view) const {
    switch (view) {
        case ProtocolView::Ospf:
            return ospf_ip;
        case ProtocolView::Eigrp:
            return eigrp_ip;
        default:
            return route_ip;
    }
}

std::optional<int> NetworkView::device_kind(std::string_view device) const {
    const std::size_t at = kind_of_.find(name_hash(device), [&](std::size_t held) {
        return text::iequals(kinds_[held].device, device);
    });
    if (at == PositionIndex::npos) return std::nullopt;
    return kinds_[at].kind;
}

// Nothing when the interface has no details row; bandwidth gives empty text in that case.
std::optional<std::string> NetworkView::encapsulation(std::string_view device,
                                                      std::string_view interface) const {
    const std::size_t at = find_interface(details_of_, details_, device, interface);
    if (at == PositionIndex::npos) return std::nullopt;
    return details_[at].encapsulation;
}

std::string NetworkView::bandwidth(std::string_view device, std::string_view interface) const {
    const std::size_t at = find_interface(details_of_, details_, device, interface);
    return at == PositionIndex::npos ? std::string() : details_[at].bandwidth;
}

// The cache key joins device and interface with '\x1f'. The key is case-sensitive, while the
// lookups ignore case, so spellings that differ only in case are cached apart but give the same
// list.
const std::vector<std::uint32_t>& NetworkView::dialer_maps(std::string_view device,
                                                           std::string_view interface) const {
    std::string key = std::string(device) + '\x1f' + std::string(interface);
    if (auto kept = dialer_maps_.find(key); kept != dialer_maps_.end()) return kept->second;
    // The entry is created before it is filled, so an interface without details caches an empty
    // list.
    std::vector<std::uint32_t>& maps = dialer_maps_[std::move(key)];
    const std::size_t at = find_interface(details_of_, details_, device, interface);
    if (at == PositionIndex::npos) return maps;
    if (details_[at].dialer_map) maps.push_back(*details_[at].dialer_map);
    // Further maps come from the device's dialer_map_more setting; only those for this interface
    // are taken, ignoring case, and only addresses that parse and are not yet listed are added.
    const auto further = setting(state::kMoreDialerMapsKey, device);
    if (!further) return maps;
    for (const auto& map : state::further_dialer_maps(*further))
        if (text::iequals(map.interface, interface))
            if (const auto address = parse_ipv4(map.next_hop);
                address && std::find(maps.begin(), maps.end(), *address) == maps.end())
                maps.push_back(*address);
    return maps;
}

// Cached per router. A router without a settings column gets an empty list, and a missing key row
// or a short row reads as empty text.
const std::vector<StaticRoute>& NetworkView::static_routes(std::string_view router) const {
    if (auto kept = static_routes_.find(router); kept != static_routes_.end()) return kept->second;
    std::vector<StaticRoute>& routes = static_routes_[std::string(router)];
    const auto position = settings_column(router);
    if (!position) return routes;
    const auto value = [&](std::string_view key) -> std::string_view {
        const SettingsRow* row = settings(key);
        return row && *position < row->values.size() ? std::string_view(row->values[*position])
                                                     : std::string_view();
    };
    // In the one order a router keeps them, whatever order they were
    // configured in: of the routes to one network, the first by next hop
    // is the one a probe follows.
    auto configured = state::configured_routes(
        value(state::kRouteNetworkKey), value(state::kRouteMaskKey), value(state::kRouteNextHopKey),
        value(state::kMoreRoutesKey), value(state::kRouteDistanceKey));
    // Sorted into the one order a router keeps its routes, whatever order they were configured in.
    state::sort_routes(configured);
    for (auto& route : configured)
        routes.push_back({std::move(route.network), std::move(route.mask),
                          std::move(route.next_hop), route.distance});
    return routes;
}

const SettingsRow* NetworkView::settings(std::string_view key) const {
    auto it = settings_.find(key);
    return it == settings_.end() ? nullptr : &it->second;
}

// Returns the column's position in settings_columns, which indexes each row's values.
std::optional<std::size_t> NetworkView::settings_column(std::string_view device) const {
    const std::size_t at = device_column_of_.find(name_hash(device), [&](std::size_t held) {
        return text::iequals(settings_columns[held], device);
    });
    if (at == PositionIndex::npos) return std::nullopt;
    return at;
}

std::optional<std::string> NetworkView::setting(std::string_view key,
                                                std::string_view device) const {
    const SettingsRow* row = settings(key);
    const auto column = settings_column(device);
    // Nothing when the key has no row, the device has no column, or the row is too short to reach
    // that column.
    if (!row || !column || *column >= row->values.size()) return std::nullopt;
    return row->values[*column];
}

bool NetworkView::management_up(std::string_view device) const {
    // Up unless the setting reads exactly "down"; a missing setting counts as up.
    return setting(kManagementProtocol, device) != "down";
}

const std::vector<FrameMap>& NetworkView::frame_maps(std::string_view device,
                                                     std::string_view interface) const {
    static const std::vector<FrameMap> none;
    const std::size_t at = find_interface(frame_maps_of_, frame_maps_, device, interface);
    return at == PositionIndex::npos ? none : frame_maps_[at].maps;
}

// The first routing device row with the name answers.
const DeviceRow* NetworkView::router(std::string_view device) const {
    const std::size_t at = router_of_.find(name_hash(device), [&](std::size_t held) {
        return text::iequals(rout_dev[held].dev_name, device);
    });
    return at == PositionIndex::npos ? nullptr : &rout_dev[at];
}

const NatDevice* NetworkView::nat_device(std::string_view device) const {
    auto it = nat_by_name_.find(device);
    return it == nat_by_name_.end() ? nullptr : it->second;
}

const std::vector<const NatEntry*>& NetworkView::nat_entries(std::string_view device) const {
    static const std::vector<const NatEntry*> none;
    auto it = nat_entries_.find(device);
    return it == nat_entries_.end() ? none : it->second;
}

std::string_view NetworkView::nat_text(const NatAddress& address) const {
    // An address held as a number, or an index past the texts held, gives empty text.
    if (address.kind != NatAddress::Kind::Other || address.value >= nat_texts_.size()) return {};
    return nat_texts_[address.value];
}

// Pools are keyed by the text of the router's dev_no, matched exactly against the dev_ref text the
// pools were read with.
std::span<const NatPool> NetworkView::nat_pools(const db::Value& router) const {
    if (router.is_null()) return {};
    auto it = pools_of_.find(router.to_text());
    if (it == pools_of_.end()) return {};
    return std::span<const NatPool>(nat_pools_).subspan(it->second.first, it->second.second);
}

// Lists are found by the text of the router's number and the list number, as read_access_lists
// keyed them; a Null router or an unknown list gives an empty span.
std::span<const AccessListEntry> NetworkView::access_list_entries(const db::Value& router,
                                                                  std::int64_t number) const {
    if (router.is_null()) return {};
    auto it = lists_.find(ListKey{router.to_text(), number});
    if (it == lists_.end()) return {};
    return std::span<const AccessListEntry>(list_entries_)
        .subspan(it->second.first, it->second.second);
}

}  // namespace vexlab::reachability
