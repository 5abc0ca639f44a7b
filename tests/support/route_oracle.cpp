#include "support/route_oracle.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

namespace vexlab::test {

namespace {

using Key = RouteOracle::Key;

constexpr std::size_t kMostWays = 4;
constexpr std::int64_t kRipUnreachable = 16;
// A static route at this distance is never installed.
constexpr int kNeverInstalled = 255;
// What the routers offer one another settles in a few rounds; a network
// that keeps changing past this many is reported unsettled.
constexpr int kMostRounds = 16;
constexpr std::uint32_t kHostMask = 0xFFFFFFFFu;

int distance_of(char code) {
    switch (code) {
        case 'C':
            return 0;
        case 'D':
            return 90;
        case 'O':
            return 110;
        case 'R':
            return 120;
        default:
            return 1;
    }
}

bool starts(const std::string& name, const char* prefix) {
    return oracle_lower(name).rfind(prefix, 0) == 0;
}
bool is_loopback(const std::string& name) {
    return starts(name, "loopback");
}
bool is_bri(const std::string& name) {
    return starts(name, "isdnbri") || oracle_lower(name) == "bri";
}
bool is_ethernet(const std::string& name) {
    return starts(name, "ethernet") || starts(name, "fastethernet");
}
// The kind's own bandwidth (kbit/s) and delay (tens of microseconds).
std::pair<std::int64_t, std::int64_t> kind_figures(const std::string& name) {
    if (is_loopback(name)) return {8000000, 500};
    if (starts(name, "fastethernet")) return {100000, 10};
    if (starts(name, "ethernet")) return {10000, 100};
    if (is_bri(name)) return {64, 2000};
    return {1544, 2000};
}
std::int64_t configured(const std::string& bandwidth) {
    if (bandwidth.empty() || bandwidth.size() >= 9) return 0;
    for (char c : bandwidth)
        if (c < '0' || c > '9') return 0;
    return std::stoll(bandwidth);
}
std::int64_t composite(std::int64_t bandwidth, std::int64_t delay) {
    return bandwidth > 0 ? 256 * (10000000 / bandwidth + delay) : 0;
}
// The switch port number a port name ends with ("FastEthernet0/7": 7).
std::string port_key(const std::string& port) {
    const auto slash = port.rfind('/');
    return "FastEthernet0/" + (slash == std::string::npos ? port : port.substr(slash + 1));
}
void add_way(std::vector<OracleWay>& ways, const OracleWay& way) {
    if (std::find(ways.begin(), ways.end(), way) == ways.end()) ways.push_back(way);
    std::sort(ways.begin(), ways.end());
    if (ways.size() > kMostWays) ways.resize(kMostWays);
}

}  // namespace

std::string oracle_lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::uint32_t> oracle_address(const std::string& text) {
    std::uint32_t value = 0;
    int parts = 0;
    std::size_t at = 0;
    while (parts < 4) {
        std::size_t end = at;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end == at || end - at > 3) return std::nullopt;
        const int part = std::stoi(text.substr(at, end - at));
        if (part > 255) return std::nullopt;
        value = value << 8 | static_cast<std::uint32_t>(part);
        ++parts;
        if (parts < 4) {
            if (end >= text.size() || text[end] != '.') return std::nullopt;
            at = end + 1;
        } else if (end != text.size()) {
            return std::nullopt;
        }
    }
    return value;
}

std::string oracle_text(std::uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." +
           std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255);
}

RouteOracle::RouteOracle(db::DatabaseSession& session) {
    read(session);
    work_out_states();
    work_out_segments();
}

void RouteOracle::read(db::DatabaseSession& session) {
    read_devices(session);
    read_interfaces(session);
    read_protocols(session);
    read_frame_relay_maps(session);
    read_static_routes();
    read_lists_and_nat(session);
}

void RouteOracle::read_devices(db::DatabaseSession& session) {
    for (auto rows =
             session.open_recordset("SELECT \"index\", Device_Name FROM device ORDER BY rowid");
         !rows.eof(); rows.move_next())
        kinds_[oracle_lower(rows.text(1))] = static_cast<int>(rows.field(0).to_int());
    for (auto rows = session.open_recordset("SELECT dev_no, dev_name FROM rout_dev"); !rows.eof();
         rows.move_next())
        device_numbers_[rows.field(0).to_int()] = rows.text(1);
    for (auto rows = session.open_recordset(
             "SELECT dev_name, virtual_link, transit_area, vlink_to_router FROM ospf_dev");
         !rows.eof(); rows.move_next())
        if (rows.field(1).to_bool())
            virtual_links_given_[oracle_lower(rows.text(0))] = {
                static_cast<int>(rows.field(2).to_int()), rows.text(3)};
    for (auto rows = session.open_recordset("SELECT dev_name, nat_status FROM nat_dev");
         !rows.eof(); rows.move_next())
        if (rows.field(1).to_int() != 0) nat_on_.insert(oracle_lower(rows.text(0)));
    auto settings = session.open_recordset("SELECT * FROM routervariables ORDER BY rowid");
    for (; !settings.eof(); settings.move_next())
        for (int c = 1; c < settings.field_count(); ++c)
            if (!settings.field(c).is_null())
                settings_[settings.text(0)].try_emplace(oracle_lower(settings.field_name(c)),
                                                        settings.text(c));
    vlans_ = {1};
    for (auto rows = session.open_recordset("SELECT vlan_num FROM vlan_info"); !rows.eof();
         rows.move_next())
        vlans_.push_back(static_cast<int>(rows.field(0).to_int()));
}

void RouteOracle::read_interfaces(db::DatabaseSession& session) {
    for (auto rows = session.open_recordset(
             "SELECT d.dev_name, i.int_name, i.ip, i.mask, i.next_hop_devname, "
             "i.next_hop_intname, i.int_status, i.l2_frame, i.l2_isdn, i.in_acl_num, "
             "i.out_acl_num, i.nat_inside_int, i.nat_outside_int, i.nw_protocol "
             "FROM rout_dev AS d INNER JOIN route_ip AS i ON d.dev_no = i.ref ORDER BY i.rowid");
         !rows.eof(); rows.move_next()) {
        OracleInterface i;
        i.device = rows.text(0);
        i.name = rows.text(1);
        i.ip_text = rows.text(2);
        i.mask_text = rows.text(3);
        i.ip = oracle_address(i.ip_text);
        i.mask = oracle_address(i.mask_text);
        i.far_device = rows.text(4);
        i.far_name = rows.text(5);
        i.admin_up = rows.field(6).to_int() != 0;
        i.l2_frame = rows.field(7).to_bool();
        i.l2_isdn = rows.field(8).to_bool();
        i.in_acl = rows.field(9).is_null() ? -1 : static_cast<int>(rows.field(9).to_int());
        i.out_acl = rows.field(10).is_null() ? -1 : static_cast<int>(rows.field(10).to_int());
        i.nat_inside = rows.field(11).to_int() != 0;
        i.nat_outside = rows.field(12).to_int() != 0;
        i.rip = rows.text(13) == "r";
        i.device_kind = kind(i.device);
        interfaces_.push_back(i);
    }
}

// Each further view's row of an interface: EIGRP, OSPF with its area, and
// the interface's encapsulation and bandwidth.
void RouteOracle::read_protocols(db::DatabaseSession& session) {
    const auto each = [&](const std::string& device, const std::string& name, const auto& apply) {
        for (auto& i : interfaces_)
            if (oracle_lower(i.device) == oracle_lower(device) &&
                oracle_lower(i.name) == oracle_lower(name))
                apply(i);
    };
    for (auto rows = session.open_recordset(
             "SELECT d.dev_name, i.int_name, i.nw_protocol FROM rout_dev AS d INNER JOIN eigrp_ip "
             "AS i ON d.dev_no = i.ref");
         !rows.eof(); rows.move_next())
        each(rows.text(0), rows.text(1),
             [&](OracleInterface& i) { i.eigrp = rows.text(2) == "e"; });
    for (auto rows = session.open_recordset(
             "SELECT d.dev_name, i.int_name, i.nw_protocol, i.int_area_num, i.int_area_type "
             "FROM rout_dev AS d INNER JOIN ospf_ip AS i ON d.dev_no = i.ref");
         !rows.eof(); rows.move_next())
        each(rows.text(0), rows.text(1), [&](OracleInterface& i) {
            i.ospf = rows.text(2) == "o";
            i.area = rows.field(3).is_null() ? -1 : static_cast<int>(rows.field(3).to_int());
            i.area_type = rows.text(4);
        });
    for (auto rows = session.open_recordset(
             "SELECT d.dev_name, i.int_name, i.encap_short, i.bandwidth, i.dailer_dest_ip FROM "
             "int_device AS d INNER JOIN int_det AS i ON d.\"index\" = i.ref");
         !rows.eof(); rows.move_next())
        each(rows.text(0), rows.text(1), [&](OracleInterface& i) {
            i.encapsulation = rows.text(2);
            i.bandwidth = rows.text(3);
            if (is_bri(i.name)) i.dialer_map = oracle_address(rows.text(4));
        });
}

// The maps of main interfaces (a row whose subinterface number is "NA");
// a subinterface's row names its DLCI, which answers by inverse ARP.
void RouteOracle::read_frame_relay_maps(db::DatabaseSession& session) {
    std::map<std::int64_t, std::pair<std::string, std::string>> frame_rows;
    for (auto rows = session.open_recordset(
             "SELECT i.\"index\", d.dev_name, i.int_name FROM frame_device AS d INNER JOIN "
             "frame_ip AS i ON d.dev_no = i.ref");
         !rows.eof(); rows.move_next())
        if (!rows.field(0).is_null())
            frame_rows.try_emplace(rows.field(0).to_int(), rows.text(1), rows.text(2));
    for (auto rows = session.open_recordset(
             "SELECT ref, subint_num, dest_ipadd, broadcast FROM frame_map ORDER BY rowid");
         !rows.eof(); rows.move_next()) {
        const auto row = frame_rows.find(rows.field(0).to_int());
        const auto address = oracle_address(rows.text(2));
        if (row == frame_rows.end() || oracle_lower(rows.text(1)) != "na" || !address) continue;
        for (auto& i : interfaces_)
            if (oracle_lower(i.device) == oracle_lower(row->second.first) &&
                oracle_lower(i.name) == oracle_lower(row->second.second))
                i.maps.push_back({*address, rows.field(3).to_int() != 0});
    }
}

// Static routes: the first in three keys, the rest one a line of the
// further key; a distance may follow the next hop.  A router keeps one
// route per network, mask and next hop: the first of the same route held
// twice.
void RouteOracle::read_static_routes() {
    for (const auto& [device, kind_number] : kinds_) {
        if (kind_number != 1) continue;
        std::vector<std::string> lines;
        std::string first = setting("ip_route_network", device) + " " +
                            setting("ip_route_mask", device) + " " +
                            setting("ip_route_nexthop", device);
        // The first route's distance has a key of its own: a number, or
        // "nill" (or nothing) for the distance of 1.
        const std::string first_distance = setting("ip_route_distance", device);
        if (!first_distance.empty() &&
            std::all_of(first_distance.begin(), first_distance.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; }))
            first += " " + first_distance;
        lines.push_back(first);
        std::string more = setting("ip_route_more", device);
        for (char& c : more)
            if (c == '\r') c = '\n';
        std::istringstream split(more);
        for (std::string line; std::getline(split, line);)
            if (!line.empty()) lines.push_back(line);
        auto& routes = statics_[device];
        for (const auto& line : lines) {
            std::istringstream words(line);
            std::string network, mask, hop;
            int distance = 1;
            words >> network >> mask >> hop;
            if (!(words >> distance)) distance = 1;
            const auto n = oracle_address(network), m = oracle_address(mask),
                       h = oracle_address(hop);
            if (!n || !m || !h) continue;
            const Static route{*n & *m, *m, *h, distance};
            if (std::none_of(routes.begin(), routes.end(), [&](const Static& r) {
                    return r.network == route.network && r.mask == route.mask &&
                           r.next_hop == route.next_hop;
                }))
                routes.push_back(route);
        }
        // A router keeps its routes by network, mask and next hop, whatever
        // order they were configured in.
        std::stable_sort(routes.begin(), routes.end(), [](const Static& a, const Static& b) {
            return std::tuple{a.network, a.mask, a.next_hop} <
                   std::tuple{b.network, b.mask, b.next_hop};
        });
    }
}

void RouteOracle::read_lists_and_nat(db::DatabaseSession& session) {
    const auto router_named = [&](const db::Value& number) {
        const auto at = device_numbers_.find(number.to_int());
        return at == device_numbers_.end() ? std::string() : at->second;
    };
    for (auto rows = session.open_recordset(
             "SELECT accesslist_num, ip, wildcard_mask, deny, ref_devce FROM access_list ORDER "
             "BY rowid");
         !rows.eof(); rows.move_next())
        acls_.push_back({static_cast<int>(rows.field(0).to_int()), router_named(rows.field(4)),
                         rows.text(1), rows.text(2), rows.field(3).to_bool()});
    std::map<std::int64_t, std::string> nat_devices;
    for (auto rows = session.open_recordset("SELECT dev_no, dev_name FROM nat_dev"); !rows.eof();
         rows.move_next())
        nat_devices[rows.field(0).to_int()] = rows.text(1);
    const auto nat_device = [&](const db::Value& number) {
        const auto at = nat_devices.find(number.to_int());
        return at == nat_devices.end() ? std::string() : at->second;
    };
    for (auto rows = session.open_recordset(
             "SELECT inside_local, inside_global, outside_local, outside_global, ref FROM "
             "nat_inout ORDER BY rowid");
         !rows.eof(); rows.move_next()) {
        OracleNat entry{nat_device(rows.field(4)), "", "", "", ""};
        if (oracle_address(rows.text(0)) && oracle_address(rows.text(1))) {
            entry.inside_local = rows.text(0);
            entry.inside_global = rows.text(1);
        }
        if (oracle_address(rows.text(2)) && oracle_address(rows.text(3))) {
            entry.outside_host = rows.text(2);
            entry.outside_known_as = rows.text(3);
        }
        nat_.push_back(entry);
    }
    for (auto rows = session.open_recordset(
             "SELECT beg_in_global, end_in_global, accesslist_num, dev_ref FROM nat_pool ORDER "
             "BY rowid");
         !rows.eof(); rows.move_next()) {
        const auto first = oracle_address(rows.text(0)), last = oracle_address(rows.text(1));
        if (first && last)
            pools_.push_back({nat_device(rows.field(3)), *first, *last,
                              static_cast<int>(rows.field(2).to_int())});
    }
}
int RouteOracle::kind(const std::string& device) const {
    const auto at = kinds_.find(oracle_lower(device));
    return at == kinds_.end() ? 0 : at->second;
}

std::string RouteOracle::setting(const std::string& key, const std::string& device) const {
    const auto row = settings_.find(key);
    if (row == settings_.end()) return {};
    const auto cell = row->second.find(oracle_lower(device));
    return cell == row->second.end() ? std::string() : cell->second;
}

const OracleInterface* RouteOracle::find(const std::string& device, const std::string& name) const {
    for (const auto& i : interfaces_)
        if (oracle_lower(i.device) == oracle_lower(device) &&
            oracle_lower(i.name) == oracle_lower(name))
            return &i;
    return nullptr;
}

void RouteOracle::work_out_states() {
    const auto admin = [&](const OracleInterface& i) {
        if (i.device_kind == 2) return setting(port_key(i.name) + "_shutdown", i.device) != "down";
        return i.admin_up;
    };
    for (auto& i : interfaces_) {
        const OracleInterface* far = find(i.far_device, i.far_name);
        if (!admin(i)) continue;
        if (i.device_kind != 2 && is_loopback(i.name)) {
            i.carries = true;
            continue;
        }
        if (!far || !admin(*far)) continue;
        if (i.device_kind != 2 && is_bri(i.name) && !i.l2_isdn) continue;
        if (i.device_kind != 2 && starts(i.name, "serial") &&
            oracle_lower(i.encapsulation) == "framerelay" && !i.l2_frame)
            continue;
        i.carries = true;
    }
}

namespace {

using Node = std::pair<std::string, int>;  // a switch and a VLAN

// The (switch, VLAN) nodes that carry one segment, joined.
class Joins {
public:
    Node root(const Node& n) {
        const auto at = parent_.find(n);
        if (at == parent_.end() || at->second == n) return n;
        return at->second = root(at->second);
    }
    void join(Node a, Node b) {
        a = root(a);
        b = root(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::map<Node, Node> parent_;
};

struct Attached {
    Node node;
    std::size_t order;
    OracleMember member;
};

}  // namespace

RouteOracle::PortMode RouteOracle::port_mode(const OracleInterface& port) const {
    PortMode m;
    m.trunk = setting(port_key(port.name) + "_trunk_opmode", port.device) == "trunk";
    const std::string cell = setting(port_key(port.name) + "_vlan", port.device);
    if (cell.empty())
        m.vlan = 1;
    else if (cell.size() <= 4 && cell.find_first_not_of("0123456789") == std::string::npos)
        m.vlan = std::stoi(cell);
    if (std::find(vlans_.begin(), vlans_.end(), m.vlan) == vlans_.end()) m.vlan = 0;
    return m;
}

void RouteOracle::work_out_segments() {
    Joins joins;
    std::vector<Attached> attached;
    std::set<std::string> switches_seen;
    for (std::size_t k = 0; k < interfaces_.size(); ++k) {
        const OracleInterface& port = interfaces_[k];
        if (port.device_kind != 2) continue;
        const std::string sw = oracle_lower(port.device);
        if (switches_seen.insert(sw).second)
            attached.push_back({{sw, 1},
                                k,
                                {port.device, "", setting("FastEthernet1_ip_address", port.device),
                                 setting("FastEthernet1_dec_mask", port.device)}});
        const OracleInterface* far = find(port.far_device, port.far_name);
        if (!port.carries || !far) continue;
        const PortMode near_mode = port_mode(port);
        if (far->device_kind == 2) {
            if (!far->carries) continue;
            const PortMode far_mode = port_mode(*far);
            const std::string other = oracle_lower(far->device);
            if (near_mode.trunk && far_mode.trunk) {
                for (int vlan : vlans_) joins.join({sw, vlan}, {other, vlan});
                continue;
            }
            const int a = near_mode.trunk ? 1 : near_mode.vlan;
            const int b = far_mode.trunk ? 1 : far_mode.vlan;
            if (a && a == b) joins.join({sw, a}, {other, b});
            continue;
        }
        if (far->device_kind == 1 && !is_ethernet(far->name)) continue;
        const int vlan = near_mode.trunk ? 1 : near_mode.vlan;
        if (!vlan) continue;
        attached.push_back({{sw, vlan},
                            static_cast<std::size_t>(far - interfaces_.data()),
                            {far->device, far->name, far->ip_text, far->mask_text}});
    }
    std::stable_sort(attached.begin(), attached.end(),
                     [](const Attached& a, const Attached& b) { return a.order < b.order; });
    std::map<Node, std::size_t> index;
    for (const auto& a : attached) {
        const auto [at, added] = index.try_emplace(joins.root(a.node), segments_.size());
        if (added) segments_.push_back({a.node.second, {}});
        segments_[at->second].members.push_back(a.member);
    }
}

int RouteOracle::segment_of(const std::string& device, const std::string& name) const {
    for (std::size_t s = 0; s < segments_.size(); ++s)
        for (const auto& m : segments_[s].members)
            if (oracle_lower(m.device) == oracle_lower(device) &&
                oracle_lower(m.interface) == oracle_lower(name))
                return static_cast<int>(s);
    return -1;
}

std::int64_t RouteOracle::ospf_cost(const OracleInterface& i) {
    std::int64_t bandwidth = configured(i.bandwidth);
    if (bandwidth <= 0) bandwidth = kind_figures(i.name).first;
    return std::max<std::int64_t>(1, 100000 / bandwidth);
}
std::int64_t RouteOracle::eigrp_bandwidth(const OracleInterface& i) {
    const std::int64_t bandwidth = configured(i.bandwidth);
    return bandwidth > 0 ? bandwidth : kind_figures(i.name).first;
}
std::int64_t RouteOracle::eigrp_delay(const OracleInterface& i) {
    return kind_figures(i.name).second;
}

RouteOracle::Key RouteOracle::ospf_network(const OracleInterface& i) {
    if (is_loopback(i.name)) return {*i.ip, kHostMask};
    return {i.subnet(), *i.mask};
}

bool RouteOracle::nat_on(const std::string& router) const {
    return nat_on_.count(oracle_lower(router)) != 0;
}

bool RouteOracle::management_up(const std::string& device) const {
    return setting("FastEthernet1_shutdown", device) != "down";
}

bool RouteOracle::permits(const std::string& router, int list, std::uint32_t source) const {
    if (list <= 0) return true;
    bool any = false;
    for (const auto& a : acls_) {
        if (a.number != list || oracle_lower(a.device) != oracle_lower(router)) continue;
        any = true;
        if (oracle_lower(a.ip) == "any") return !a.deny;
        const auto ip = oracle_address(a.ip), wildcard = oracle_address(a.wildcard);
        if (!ip || !wildcard) continue;
        if ((*ip & ~*wildcard) == (source & ~*wildcard)) return !a.deny;
    }
    // A list with no entries permits everything; a list's end denies.
    return !any;
}

bool RouteOracle::sends_to(const OracleInterface& from, std::uint32_t address, bool update) {
    if (from.dialer_map && !update) return *from.dialer_map == address;
    if (oracle_lower(from.encapsulation) != "framerelay" || from.maps.empty()) return true;
    // A broadcast goes out as a copy on every circuit whose map says so,
    // whatever address the map names; a packet to one address only by a map
    // that names it.
    return std::any_of(from.maps.begin(), from.maps.end(), [&](const OracleMap& m) {
        return update ? m.broadcast : m.address == address;
    });
}

bool RouteOracle::runs(char protocol, const OracleInterface& i) const {
    if (i.device_kind != 1 || !i.carries || !i.addressed()) return false;
    if (protocol == 'R') return i.rip;
    if (protocol == 'D') return i.eigrp;
    return i.ospf && i.area >= 0;
}

std::set<std::string> RouteOracle::routers() const {
    std::set<std::string> names;
    for (const auto& [name, kind_number] : kinds_)
        if (kind_number == 1) names.insert(name);
    return names;
}

// The sender's update leaves its interface and enters the receiver's: both
// run the protocol on one link and one subnet (for OSPF one area, one stub
// flag and, on a LAN, one mask), the sender's maps carry it to the
// receiver, and the receiver's inbound list lets the sender's address in.
bool RouteOracle::hears(std::size_t receiver, std::size_t sender, char protocol) const {
    const OracleInterface& to = interfaces_[receiver];
    const OracleInterface& from = interfaces_[sender];
    if (oracle_lower(to.device) == oracle_lower(from.device)) return false;
    if (!runs(protocol, to) || !runs(protocol, from) || to.subnet() != from.subnet()) return false;
    const int segment = segment_of(to.device, to.name);
    if (segment >= 0) {
        if (segment_of(from.device, from.name) != segment) return false;
    } else if (find(to.far_device, to.far_name) != &from) {
        return false;
    }
    if (protocol == 'O') {
        const auto stub = [](const OracleInterface& i) {
            return i.area_type == "S" || i.area_type == "T";
        };
        if (to.area != from.area || stub(to) != stub(from)) return false;
        if (segment >= 0 && *to.mask != *from.mask) return false;
    }
    return sends_to(from, *to.ip, true) && permits(to.device, to.in_acl, *from.ip);
}

const std::vector<std::size_t>& RouteOracle::neighbours(char protocol, std::size_t from) {
    auto& known = neighbours_[protocol];
    if (const auto at = known.find(from); at != known.end()) return at->second;
    std::vector<std::size_t> list;
    // EIGRP answers each update by a packet to the sender's address.
    const auto answers = [&](std::size_t a, std::size_t b) {
        return protocol != 'D' || sends_to(interfaces_[a], *interfaces_[b].ip, false);
    };
    for (std::size_t other = 0; other < interfaces_.size(); ++other)
        if (hears(from, other, protocol) &&
            (protocol == 'R' ||
             (hears(other, from, protocol) && answers(from, other) && answers(other, from))))
            list.push_back(other);
    return known[from] = list;
}

std::string RouteOracle::router_id(const std::string& router) const {
    for (const bool loopbacks : {true, false}) {
        std::uint32_t best = 0;
        for (const auto& i : interfaces_) {
            if (oracle_lower(i.device) != oracle_lower(router) || i.device_kind != 1 || !i.ip ||
                *i.ip == 0 || is_loopback(i.name) != loopbacks)
                continue;
            if ((loopbacks ? i.admin_up : i.carries) && *i.ip > best) best = *i.ip;
        }
        if (best) return oracle_text(best);
    }
    return {};
}

// OSPF on a broadcast network, from the hellos the routers send: each
// router's hello out of an Ethernet names the ids of the routers whose
// hellos it takes in there, and the designated router and backup it
// declares.  Every router starts at once, declaring neither; then, hello by
// hello, each router elects from the hellos of the routers that name it
// back (priority 1 everywhere, so the highest id wins):
// - the backup is the best of the routers, itself included, that do not
//   declare themselves designated router, those declaring themselves backup
//   first;
// - the designated router is the best of those declaring themselves
//   designated router, or, where none does, the backup;
// - where that makes the router itself designated router or backup, or no
//   longer one, it elects once more, declaring what it just found.
// Each round every router reads the hellos of the round before, until no
// hello changes.  A router seeks an adjacency with a router it meets both
// ways where its hello names itself or the other as designated or backup,
// and the two exchange their databases (FULL) where the other's hello does
// the same.
void RouteOracle::work_out_hellos() {
    if (hellos_done_) return;
    hellos_done_ = true;
    const auto id_of = [&](std::size_t x) { return router_id(interfaces_[x].device); };
    for (std::size_t x = 0; x < interfaces_.size(); ++x) {
        if (!runs('O', interfaces_[x]) || !is_ethernet(interfaces_[x].name)) continue;
        Hello& hello = hellos_[x];
        for (std::size_t y = 0; y < interfaces_.size(); ++y)
            if (hears(x, y, 'O')) hello.heard.insert(id_of(y));
    }
    // Who names whom back, read from the hellos received.
    const auto names_back = [&](std::size_t x, std::size_t y) {
        const auto at = hellos_.find(y);
        return at != hellos_.end() && hears(x, y, 'O') && at->second.heard.count(id_of(x)) != 0;
    };
    const auto better = [&](std::size_t a, std::size_t b) {
        const auto ia = oracle_address(id_of(a)).value_or(0),
                   ib = oracle_address(id_of(b)).value_or(0);
        return ia != ib ? ia > ib : *interfaces_[a].ip < *interfaces_[b].ip;
    };
    // What each hello declares: the designated router and the backup.
    struct Declared {
        std::optional<std::size_t> dr, bdr;
        bool operator==(const Declared&) const = default;
    };
    std::map<std::size_t, Declared> declared;
    for (const auto& [x, hello] : hellos_) declared[x] = {};
    const auto elect = [&](std::size_t x, const Declared& own) {
        std::vector<std::size_t> met{x};
        for (const auto& [y, other] : hellos_)
            if (y != x && names_back(x, y) && names_back(y, x)) met.push_back(y);
        const auto says = [&](std::size_t r) { return r == x ? own : declared.at(r); };
        std::optional<std::size_t> bdr, bdr_declared, dr;
        for (const std::size_t r : met) {
            const Declared d = says(r);
            if (d.dr == r) {
                if (!dr || better(r, *dr)) dr = r;
                continue;
            }
            if (!bdr || better(r, *bdr)) bdr = r;
            if (d.bdr == r && (!bdr_declared || better(r, *bdr_declared))) bdr_declared = r;
        }
        if (bdr_declared) bdr = bdr_declared;
        if (!dr) dr = bdr;
        return Declared{dr, bdr};
    };
    for (int round = 0; round < 100; ++round) {
        std::map<std::size_t, Declared> next;
        for (const auto& [x, before] : declared) {
            Declared found = elect(x, before);
            if ((found.dr == x) != (before.dr == x) || (found.bdr == x) != (before.bdr == x))
                found = elect(x, found);
            next[x] = found;
        }
        const bool same = next == declared;
        declared = std::move(next);
        if (same) {
            elections_settled_ = true;
            break;
        }
    }
    for (auto& [x, hello] : hellos_) {
        hello.dr = *declared.at(x).dr;
        hello.bdr = declared.at(x).bdr;
    }
    const auto seeks = [&](std::size_t x, std::size_t y) {
        const Hello& hello = hellos_.at(x);
        return hello.dr == x || hello.bdr == x || hello.dr == y || hello.bdr == y;
    };
    for (auto& [x, hello] : hellos_)
        for (const auto& [y, other] : hellos_)
            if (names_back(x, y) && seeks(x, y) && seeks(y, x)) hello.full.push_back(y);
}

// The routers attached to the transit network of the designated router
// `dr` announces on an Ethernet, switched or not: those FULL with it that
// elect it too, and itself; empty where there is no such network.
std::vector<std::size_t> RouteOracle::attached_to(std::size_t dr) {
    work_out_hellos();
    const auto at = hellos_.find(dr);
    if (at == hellos_.end() || at->second.dr != dr) return {};
    std::vector<std::size_t> attached{dr};
    for (const std::size_t y : at->second.full)
        if (hellos_.at(y).dr == dr) attached.push_back(y);
    if (attached.size() < 2) return {};
    return attached;
}

std::vector<std::size_t> RouteOracle::ospf_links(std::size_t from) {
    work_out_hellos();
    if (!hellos_.count(from)) return neighbours('O', from);
    // Through the transit network of the designated router it elects,
    // which announces it attached.
    const auto at = hellos_.find(from);
    if (at == hellos_.end()) return {};
    const auto attached = attached_to(at->second.dr);
    if (std::find(attached.begin(), attached.end(), from) == attached.end()) return {};
    std::vector<std::size_t> others;
    for (const std::size_t y : attached)
        if (y != from) others.push_back(y);
    return others;
}

std::vector<std::pair<std::string, std::string>> RouteOracle::hello_states(std::size_t from) {
    work_out_hellos();
    const auto own = hellos_.find(from);
    const auto role = [&](std::size_t y) -> std::string {
        return y == own->second.dr ? "DR" : own->second.bdr == y ? "BDR" : "DROTHER";
    };
    std::vector<std::pair<std::string, std::string>> states;
    for (std::size_t y = 0; y < interfaces_.size(); ++y) {
        if (!hears(from, y, 'O')) continue;
        std::string state;
        if (!hears(y, from, 'O'))
            state = own != hellos_.end() ? "INIT/DROTHER" : "INIT";
        else if (own == hellos_.end())
            state = "FULL";
        else
            state = (std::find(own->second.full.begin(), own->second.full.end(), y) !=
                             own->second.full.end()
                         ? "FULL/"
                         : "2WAY/") +
                    role(y);
        states.emplace_back(interfaces_[y].ip_text, state);
    }
    std::sort(states.begin(), states.end());
    return states;
}

std::string RouteOracle::election(std::size_t from) {
    work_out_hellos();
    const auto own = hellos_.find(from);
    if (own == hellos_.end()) return {};
    const Hello& hello = own->second;
    std::size_t met = 0;
    for (std::size_t y = 0; y < interfaces_.size(); ++y)
        met += hears(from, y, 'O') && hears(y, from, 'O') ? 1 : 0;
    const std::string role = hello.dr == from ? "DR" : hello.bdr == from ? "BDR" : "DROTHER";
    return role + " DR " + router_id(interfaces_[hello.dr].device) + " BDR " +
           (hello.bdr ? router_id(interfaces_[*hello.bdr].device) : std::string("none")) + " " +
           std::to_string(met) + "/" + std::to_string(hello.full.size());
}

// The link states of an area, flooded router by router: each router of the
// area originates its own (its Router Link State; on an Ethernet where it is
// designated router and FULL with another, the Net Link State; as a border
// router, the Summary Net Link States it sends into the area), and over
// every adjacency there (FULL on an Ethernet, met both ways elsewhere, a
// virtual link in the backbone) each router takes in whatever link states
// the other holds, until no router takes in more.
std::vector<std::string> RouteOracle::database(const std::string& router, int area) {
    work_out_hellos();
    if (!tables_done_) work_out_tables();
    std::map<std::string, std::set<std::string>> adjacent;  // per router: its adjacencies
    std::set<std::string> in_area{oracle_lower(router)};
    for (std::size_t x = 0; x < interfaces_.size(); ++x) {
        const auto& own = interfaces_[x];
        if (!runs('O', own) || own.area != area) continue;
        in_area.insert(oracle_lower(own.device));
        const auto hello = hellos_.find(x);
        for (const std::size_t y : hello != hellos_.end() ? hello->second.full : neighbours('O', x))
            adjacent[oracle_lower(own.device)].insert(oracle_lower(interfaces_[y].device));
    }
    if (area == 0)
        for (const auto& link : virtual_links_) {
            in_area.insert(link.from);
            adjacent[link.from].insert(link.to);
        }
    std::map<std::string, std::set<std::string>> held;  // per router: the originators it holds
    for (const auto& r : in_area) held[r] = {r};
    for (bool more = true; more;) {
        more = false;
        for (const auto& [r, others] : adjacent)
            for (const auto& other : others)
                for (const auto& origin : std::set<std::string>(held[other]))
                    more = held[r].insert(origin).second || more;
    }
    // Each router's links in the area: two for a serial line or a BRI whose
    // line protocol is up, one for any other interface; one for each of its
    // virtual links in the backbone.
    const auto links = [&](const std::string& r) {
        int count = 0;
        for (const auto& i : interfaces_)
            if (oracle_lower(i.device) == r && i.ospf && i.area == area && i.carries)
                count += starts(i.name, "serial") || is_bri(i.name) ? 2 : 1;
        if (area == 0)
            for (const auto& link : virtual_links_) count += link.from == r ? 1 : 0;
        return count;
    };
    std::vector<std::string> rows;
    for (const auto& origin : held[oracle_lower(router)]) {
        const std::string id = router_id(origin);
        if (id.empty()) continue;
        rows.push_back("R " + id + " " + std::to_string(links(origin)));
        for (const auto& [x, hello] : hellos_) {
            const auto& own = interfaces_[x];
            if (oracle_lower(own.device) == origin && own.area == area && hello.dr == x &&
                !hello.full.empty())
                rows.push_back("N " + own.ip_text + " " + id + " " +
                               std::to_string(hello.full.size() + 1));
        }
        if (const auto sent = sent_.find(origin); sent != sent_.end())
            if (const auto into = sent->second.find(area); into != sent->second.end())
                for (const auto& [key, cost] : into->second)
                    rows.push_back("S " + oracle_text(key.first) + " " + id);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int RouteOracle::summaries_out_of_reach(const std::string& router, int area) {
    if (!tables_done_) work_out_tables();
    const auto in_area = spf_.find(area);
    if (in_area == spf_.end()) return 0;
    const auto from = in_area->second.find(oracle_lower(router));
    int count = 0;
    for (const auto& row : database(router, area)) {
        if (row[0] != 'S') continue;
        const std::string id = row.substr(row.rfind(' ') + 1);
        bool reached = false;
        if (from != in_area->second.end())
            for (const auto& [other, reach] : from->second)
                reached = reached || router_id(other) == id;
        count += reached ? 0 : 1;
    }
    return count;
}

int RouteOracle::virtual_links_up() {
    if (!tables_done_) work_out_tables();
    return static_cast<int>(virtual_links_.size()) / 2;
}

bool RouteOracle::virtual_link_at(const std::string& router) {
    if (!tables_done_) work_out_tables();
    return std::any_of(virtual_links_.begin(), virtual_links_.end(),
                       [&](const VirtualLink& link) { return link.from == oracle_lower(router); });
}

int RouteOracle::virtual_links_down() {
    if (!tables_done_) work_out_tables();
    int down = 0;
    for (const auto& [router, given] : virtual_links_given_)
        down += std::none_of(virtual_links_.begin(), virtual_links_.end(),
                             [&](const VirtualLink& link) { return link.from == router; })
                    ? 1
                    : 0;
    return down;
}

bool RouteOracle::elections_settled() {
    work_out_hellos();
    return elections_settled_ || hellos_.empty();
}

// Every network of every router running the protocol, weighed as each
// router's neighbours offer the way they use: a label-setting search, as
// extending a way never makes it cheaper.  A router that holds the network
// by another source learns the protocol's way but offers it to nobody.
RouteOracle::ByRouter RouteOracle::distance_vector(char protocol, const Silent& silent) {
    struct Label {
        std::int64_t metric = 0, bandwidth = 0, delay = 0;
        std::vector<OracleWay> ways;
    };
    std::map<Key, std::vector<std::size_t>> origins;
    for (std::size_t k = 0; k < interfaces_.size(); ++k)
        if (runs(protocol, interfaces_[k]))
            origins[{interfaces_[k].subnet(), *interfaces_[k].mask}].push_back(k);
    const std::set<std::string> none;
    ByRouter result;
    for (const auto& [key, holders] : origins) {
        const std::set<std::string>* quiet = &none;
        if (const auto of = silent.find(protocol); of != silent.end())
            if (const auto at = of->second.find(key); at != of->second.end()) quiet = &at->second;
        std::map<std::string, Label> done, candidate;
        std::set<std::string> holding;
        // A router holding the network offers its own interface's figures,
        // whatever it hears.
        for (const std::size_t k : holders) {
            const auto& i = interfaces_[k];
            const Label own{protocol == 'R' ? 0 : composite(eigrp_bandwidth(i), eigrp_delay(i)),
                            eigrp_bandwidth(i),
                            eigrp_delay(i),
                            {}};
            holding.insert(oracle_lower(i.device));
            auto [at, added] = candidate.try_emplace(oracle_lower(i.device), own);
            if (!added && own.metric < at->second.metric) at->second = own;
        }
        while (!candidate.empty()) {
            auto best = candidate.begin();
            for (auto at = candidate.begin(); at != candidate.end(); ++at)
                if (at->second.metric < best->second.metric) best = at;
            const std::string settled = best->first;
            const Label chosen = best->second;
            candidate.erase(best);
            if (protocol == 'R' && chosen.metric >= kRipUnreachable) continue;
            done[settled] = chosen;
            if (!holding.count(settled) && quiet->count(settled)) continue;
            // The routers that hear this one, save over an interface one of
            // its own ways leaves by (split horizon).
            const auto way_leaves_by = [&](const std::string& interface) {
                return std::any_of(chosen.ways.begin(), chosen.ways.end(), [&](const OracleWay& w) {
                    return oracle_lower(w.interface) == oracle_lower(interface);
                });
            };
            for (std::size_t x = 0; x < interfaces_.size(); ++x) {
                const auto& own = interfaces_[x];
                const std::string name = oracle_lower(own.device);
                if (done.count(name) || holding.count(name)) continue;
                for (const std::size_t y : neighbours(protocol, x)) {
                    if (oracle_lower(interfaces_[y].device) != settled) continue;
                    if (way_leaves_by(interfaces_[y].name)) continue;
                    Label v;
                    v.bandwidth = std::min(chosen.bandwidth, eigrp_bandwidth(own));
                    v.delay = chosen.delay + eigrp_delay(own);
                    v.metric =
                        protocol == 'R' ? chosen.metric + 1 : composite(v.bandwidth, v.delay);
                    v.ways = {{*interfaces_[y].ip, own.name}};
                    auto [at, added] = candidate.try_emplace(name, v);
                    if (added) continue;
                    if (v.metric < at->second.metric) {
                        at->second = v;
                    } else if (v.metric == at->second.metric) {
                        // Equal ways all kept; the figures offered on are
                        // those of the first.
                        auto ways = at->second.ways;
                        add_way(ways, v.ways[0]);
                        if (v.ways[0] < at->second.ways[0]) at->second = v;
                        at->second.ways = ways;
                    }
                }
            }
        }
        for (const auto& [name, label] : done)
            if (!label.ways.empty())
                result[name][key] = {
                    protocol, key.first, key.second, label.metric, distance_of(protocol),
                    false,    label.ways};
    }
    return result;
}

// Dijkstra inside each area from every router in it, keeping up to four
// first hops of equal cost: the areas other than the backbone first, then
// the virtual links they carry, then the backbone with its virtual links.
void RouteOracle::work_out_areas() {
    std::map<int, std::set<std::string>> members;
    for (const auto& i : interfaces_)
        if (runs('O', i)) members[i.area].insert(oracle_lower(i.device));
    const auto search = [&](int area, const std::string& from) {
        std::map<std::string, Reach>& done = spf_[area][from];
        std::map<std::string, Reach> candidate{{from, {0, {}}}};
        const auto offer = [&](const std::string& next, const Reach& r) {
            if (done.count(next)) return;
            auto [at, added] = candidate.try_emplace(next, r);
            if (added) return;
            if (r.cost < at->second.cost)
                at->second = r;
            else if (r.cost == at->second.cost)
                for (const auto& w : r.ways) add_way(at->second.ways, w);
        };
        while (!candidate.empty()) {
            auto best = candidate.begin();
            for (auto at = candidate.begin(); at != candidate.end(); ++at)
                if (at->second.cost < best->second.cost) best = at;
            const std::string settled = best->first;
            const Reach reach = best->second;
            candidate.erase(best);
            done[settled] = reach;
            for (std::size_t x = 0; x < interfaces_.size(); ++x) {
                const auto& own = interfaces_[x];
                if (oracle_lower(own.device) != settled || own.area != area) continue;
                for (const std::size_t y : ospf_links(x))
                    offer(oracle_lower(interfaces_[y].device),
                          {reach.cost + ospf_cost(own),
                           settled == from ? std::vector<OracleWay>{{*interfaces_[y].ip, own.name}}
                                           : reach.ways});
            }
            if (area != 0) continue;
            // A virtual link: as far as the way through the transit area
            // between its ends, by that way's first hops.
            for (const auto& link : virtual_links_)
                if (link.from == settled)
                    offer(link.to,
                          {reach.cost + link.cost, settled == from ? link.ways : reach.ways});
        }
    };
    for (const auto& [area, names] : members)
        if (area != 0)
            for (const auto& from : names) search(area, from);
    find_virtual_links(members);
    for (const auto& link : virtual_links_) members[0].insert(link.from);
    if (const auto backbone = members.find(0); backbone != members.end())
        for (const auto& from : backbone->second) search(0, from);
}

// A virtual link is up where two routers were each given one naming the
// other's router id through one transit area, a normal area other than the
// backbone that both run OSPF in (neither taking it as a stub area), one of
// them has an interface in the backbone, and each reaches the other inside
// the transit area.
void RouteOracle::find_virtual_links(const std::map<int, std::set<std::string>>& members) {
    const auto in_area = [&](const std::string& router, int area) {
        const auto at = members.find(area);
        return at != members.end() && at->second.count(router) != 0;
    };
    const auto stub_in = [&](const std::string& router, int area) {
        return std::any_of(interfaces_.begin(), interfaces_.end(), [&](const OracleInterface& i) {
            return runs('O', i) && oracle_lower(i.device) == router && i.area == area &&
                   (i.area_type == "S" || i.area_type == "T");
        });
    };
    for (const auto& [router, given] : virtual_links_given_) {
        const std::string id = router_id(router);
        for (const auto& [far, theirs] : virtual_links_given_) {
            if (far == router || router_id(far) != given.to || theirs.to != id ||
                theirs.transit != given.transit || given.transit == 0)
                continue;
            const int transit = given.transit;
            if (!in_area(router, transit) || !in_area(far, transit) || stub_in(router, transit) ||
                stub_in(far, transit) || !(in_area(router, 0) || in_area(far, 0)))
                continue;
            const auto& from = spf_[transit][router];
            const auto to = from.find(far);
            if (to == from.end() || !spf_[transit][far].count(router)) continue;
            virtual_links_.push_back({router, far, transit, to->second.cost, to->second.ways});
        }
    }
}

namespace {

// Keeps the cheaper of two OSPF routes to one network, both ways of equal
// cost; a router's own network beats any way to it.
template <class Route>
void keep_better(std::map<Key, Route>& routes, const Key& key, const Route& offered) {
    auto [at, added] = routes.try_emplace(key, offered);
    if (added) return;
    Route& kept = at->second;
    if (kept.own != offered.own) {
        if (offered.own) kept = offered;
    } else if (offered.cost < kept.cost) {
        kept = offered;
    } else if (offered.cost == kept.cost) {
        for (const auto& w : offered.ways) add_way(kept.ways, w);
    }
}

}  // namespace

// Each router's best route inside its areas to every network announced
// there: the way to the announcing router plus its interface's cost.
RouteOracle::OspfByRouter RouteOracle::intra_area_routes() const {
    OspfByRouter routes;
    for (const auto& [area, from_router] : spf_)
        for (const auto& [from, reached] : from_router)
            for (const auto& i : interfaces_) {
                if (!runs('O', i) || i.area != area) continue;
                const auto reach = reached.find(oracle_lower(i.device));
                if (reach == reached.end()) continue;
                const bool own = reach->first == from;
                keep_better(
                    routes[from], ospf_network(i),
                    Ospf{reach->second.cost + ospf_cost(i), reach->second.ways, area, own, false});
            }
    return routes;
}

std::map<std::string, std::set<int>> RouteOracle::areas_of_routers() const {
    std::map<std::string, std::set<int>> areas;
    for (const auto& [area, from_router] : spf_)
        for (const auto& [from, reached] : from_router) areas[from].insert(area);
    return areas;
}

// The type a router gives an area: that of its first interface there.
std::string RouteOracle::type_in(const std::string& router, int area) const {
    for (const auto& i : interfaces_)
        if (runs('O', i) && oracle_lower(i.device) == router && i.area == area) return i.area_type;
    return "N";
}

// A border router offers its own networks and what its table holds by OSPF.
bool RouteOracle::offers(const std::string& border, const Key& key, const Ospf& route,
                         const Silent& silent) {
    if (route.own) return true;
    const auto of = silent.find('O');
    if (of == silent.end()) return true;
    const auto at = of->second.find(key);
    return at == of->second.end() || !at->second.count(border);
}

// What each border router summarises: into the backbone its routes inside
// its other areas; into each other area every route it takes save the
// area's own, nothing but the default route into a totally stubby area.
RouteOracle::Summaries RouteOracle::summaries(const OspfByRouter& chosen,
                                              const std::map<std::string, std::set<int>>& areas,
                                              const Silent& silent, bool into_backbone) const {
    Summaries sent;
    for (const auto& [b, in] : areas) {
        if (!in.count(0) || in.size() < 2) continue;
        const auto routes = chosen.find(b);
        if (routes == chosen.end()) continue;
        for (const int area : in) {
            if ((area == 0) != into_backbone) continue;
            const std::string type = type_in(b, area);
            if (!into_backbone && (type == "S" || type == "T")) sent[b][area][{0, 0}] = 1;
            if (type == "T") continue;
            // Never into an area its route's ways leave by.
            const auto leaves_into = [&](const Ospf& route) {
                return std::any_of(route.ways.begin(), route.ways.end(), [&](const OracleWay& w) {
                    const OracleInterface* out = find(b, w.interface);
                    return out && out->area == area;
                });
            };
            for (const auto& [key, route] : routes->second)
                if ((route.inter || route.area != area) && !leaves_into(route) &&
                    offers(b, key, route, silent))
                    sent[b][area][key] = route.cost;
        }
    }
    return sent;
}

// The routes a router takes from the summaries its area's border routers
// send, for the networks it has no way to inside its areas.
std::map<RouteOracle::Key, RouteOracle::Ospf> RouteOracle::summaries_taken(
    const std::string& router, int area, const std::map<Key, Ospf>& own,
    const Summaries& sent) const {
    std::map<Key, Ospf> inter;
    const auto& from_router = spf_.at(area).at(router);
    for (const auto& [b, by_area] : sent) {
        const auto reach = from_router.find(b);
        if (b == router || reach == from_router.end() || !by_area.count(area)) continue;
        for (const auto& [key, cost] : by_area.at(area))
            if (!own.count(key))
                keep_better(inter, key,
                            Ospf{reach->second.cost + cost, reach->second.ways, 0, false, true});
    }
    return inter;
}

// The routes OSPF gives each router: inside its areas first; then, for a
// router in the backbone, the backbone's summaries; then, for a router
// outside it, the summaries of its areas' border routers.
RouteOracle::ByRouter RouteOracle::ospf_routes(const Silent& silent) const {
    OspfByRouter chosen = intra_area_routes();
    const auto areas = areas_of_routers();
    const Summaries into_backbone = summaries(chosen, areas, silent, true);
    for (const auto& [r, in] : areas)
        if (in.count(0))
            for (const auto& [key, route] : summaries_taken(r, 0, chosen[r], into_backbone))
                chosen[r][key] = route;
    const Summaries into_areas = summaries(chosen, areas, silent, false);
    sent_ = into_backbone;
    for (const auto& [b, by_area] : into_areas)
        for (const auto& [area, keys] : by_area) sent_[b][area] = keys;
    std::map<std::string, std::map<Key, Ospf>> between;
    for (const auto& [r, in] : areas) {
        if (in.count(0)) continue;
        for (const int area : in) {
            // The default route only into a router that takes the area as a
            // stub.
            const std::string type = type_in(r, area);
            for (const auto& [key, route] : summaries_taken(r, area, chosen[r], into_areas))
                if (key != Key{0, 0} || type == "S" || type == "T")
                    keep_better(between[r], key, route);
        }
    }
    for (auto& [r, inter] : between)
        for (const auto& [key, route] : inter) chosen[r][key] = route;
    ByRouter result;
    for (const auto& [r, routes] : chosen)
        for (const auto& [key, route] : routes)
            if (!route.own)
                result[r][key] = {'O',         key.first, key.second, route.cost, distance_of('O'),
                                  route.inter, route.ways};
    return result;
}

const OracleRoute* RouteOracle::lookup(const std::vector<OracleRoute>& table,
                                       std::uint32_t address) {
    const OracleRoute* best = nullptr;
    for (const auto& r : table)
        if ((address & r.mask) == r.network && (!best || r.mask > best->mask)) best = &r;
    return best;
}

// A router's connected networks, the learned routes of lowest distance,
// then its static routes.
RouteOracle::Routes RouteOracle::assemble(const std::string& router,
                                          const std::vector<const ByRouter*>& learned) const {
    Routes table;
    for (const auto& i : interfaces_) {
        if (oracle_lower(i.device) != router || !i.carries || !i.addressed()) continue;
        auto& route = table[{i.subnet(), *i.mask}];
        route.code = 'C';
        route.network = i.subnet();
        route.mask = *i.mask;
        add_way(route.ways, {0, i.name});
    }
    for (const ByRouter* by : learned) {
        const auto at = by->find(router);
        if (at == by->end()) continue;
        for (const auto& [key, route] : at->second) {
            auto [kept, added] = table.try_emplace(key, route);
            if (!added && route.distance < kept->second.distance) kept->second = route;
        }
    }
    add_static_routes(router, table);
    return table;
}

// Static routes, each while its next hop resolves through the table as it
// stands with the static routes installed so far, until the installed ones
// no longer change: a route that cannot resolve takes no other with it.
// Routes to one network by several next hops are all kept, in the order
// configured.
void RouteOracle::add_static_routes(const std::string& router, Routes& table) const {
    const auto configured_routes = statics_.find(router);
    if (configured_routes == statics_.end()) return;
    const auto circular = [&](const Static& s) {
        return circular_.count(
                   {router, static_cast<std::size_t>(&s - configured_routes->second.data())}) != 0;
    };
    const auto own_address = [&](std::uint32_t address) {
        return std::any_of(interfaces_.begin(), interfaces_.end(), [&](const OracleInterface& i) {
            return oracle_lower(i.device) == router && i.ip == address;
        });
    };
    const auto with = [&](const Routes& statics) {
        Routes merged = table;
        for (const auto& [key, route] : statics) {
            auto [kept, added] = merged.try_emplace(key, route);
            if (!added && route.distance < kept->second.distance) kept->second = route;
        }
        return merged;
    };
    Routes installed;
    for (int round = 0; round < kMostRounds; ++round) {
        std::vector<OracleRoute> current;
        for (const auto& [key, route] : with(installed)) current.push_back(route);
        Routes next;
        for (const Static& s : configured_routes->second) {
            if (s.distance >= kNeverInstalled || own_address(s.next_hop) || circular(s)) continue;
            const OracleRoute* via = lookup(current, s.next_hop);
            if (!via || via->ways.empty()) continue;
            // A next hop the route's own network would hold by the longest
            // match resolves through the route itself: a loop.
            if ((s.next_hop & s.mask) == s.network && via->mask <= s.mask) continue;
            const OracleRoute route{'S',
                                    s.network,
                                    s.mask,
                                    0,
                                    s.distance,
                                    false,
                                    {{s.next_hop, via->ways.front().interface}}};
            auto [kept, added] = next.try_emplace({s.network, s.mask}, route);
            if (added) continue;
            if (s.distance < kept->second.distance)
                kept->second = route;
            else if (s.distance == kept->second.distance &&
                     std::find(kept->second.ways.begin(), kept->second.ways.end(),
                               route.ways.front()) == kept->second.ways.end())
                kept->second.ways.push_back(route.ways.front());
        }
        const bool same = next.size() == installed.size() &&
                          std::equal(next.begin(), next.end(), installed.begin(),
                                     [](const auto& a, const auto& b) {
                                         return a.first == b.first &&
                                                a.second.ways == b.second.ways &&
                                                a.second.distance == b.second.distance;
                                     });
        installed = next;
        if (same) break;
    }
    table = with(installed);
}

// The routers that hold a network by another source than a protocol: they
// offer it on by none.
RouteOracle::Silent RouteOracle::silent_routers(const std::map<std::string, Routes>& tables) const {
    Silent silent;
    for (const auto& [router, routes] : tables)
        for (const auto& [key, route] : routes)
            for (const char protocol : {'R', 'D', 'O'})
                if (route.code != protocol) silent[protocol][key].insert(router);
    return silent;
}

// Which static route depends on which, and the routes in a ring of that
// relation through two routers or more.
void RouteOracle::find_circular_statics() {
    // The networks a protocol announces, with the greatest distance of one
    // that does; and each router's connected networks.
    std::map<Key, int> announced;
    std::map<Key, std::set<std::string>> holders;  // the routers that announce each
    std::map<std::string, std::set<Key>> connected;
    for (const auto& i : interfaces_) {
        if (i.device_kind == 1 && i.carries && i.addressed())
            connected[oracle_lower(i.device)].insert({i.subnet(), *i.mask});
        for (const char protocol : {'R', 'D', 'O'})
            if (runs(protocol, i)) {
                const Key key = protocol == 'O' ? ospf_network(i) : Key{i.subnet(), *i.mask};
                int& most = announced.try_emplace(key, 0).first->second;
                most = std::max(most, distance_of(protocol));
                holders[key].insert(oracle_lower(i.device));
            }
    }
    // The routers that meet for some protocol, whichever way the updates
    // pass; and, per router and network, the routers on the roads its way to
    // the network could take: every chain of them that crosses no router
    // twice from a router announcing the network to the router.
    std::map<std::string, std::set<std::string>> meets;
    for (std::size_t x = 0; x < interfaces_.size(); ++x) {
        std::vector<std::size_t> far = ospf_links(x);
        for (const char protocol : {'R', 'D'})
            for (const std::size_t y : neighbours(protocol, x)) far.push_back(y);
        const std::string own = oracle_lower(interfaces_[x].device);
        for (const std::size_t y : far) {
            const std::string other = oracle_lower(interfaces_[y].device);
            if (other == own) continue;
            meets[own].insert(other);
            meets[other].insert(own);
        }
    }
    std::map<std::pair<std::string, Key>, std::set<std::string>> roads;
    const auto on_road = [&](const std::string& router, const Key& key, const std::string& other) {
        auto [at, added] = roads.try_emplace({router, key});
        if (added) {
            std::vector<std::string> chain{router};
            const std::set<std::string>& ends = holders[key];
            std::function<void()> walk = [&] {
                if (ends.count(chain.back())) at->second.insert(chain.begin(), chain.end());
                for (const auto& next : meets[chain.back()]) {
                    if (std::find(chain.begin(), chain.end(), next) != chain.end()) continue;
                    chain.push_back(next);
                    walk();
                    chain.pop_back();
                }
            };
            walk();
        }
        return at->second.count(other) != 0;
    };
    struct Node {
        std::string router;
        std::size_t place;
        const Static* route;
    };
    std::vector<Node> nodes;
    for (const auto& [router, routes] : statics_)
        for (std::size_t k = 0; k < routes.size(); ++k) {
            const Static& s = routes[k];
            const bool own =
                std::any_of(interfaces_.begin(), interfaces_.end(), [&](const OracleInterface& i) {
                    return oracle_lower(i.device) == router && i.ip == s.next_hop;
                });
            if (s.distance < kNeverInstalled && !own) nodes.push_back({router, k, &s});
        }
    // Whether a protocol brings the network to the router from a router
    // announcing it, along routers each taking in the updates of the one
    // before, none of which (but the first) has the network connected or
    // holds an installable static route that could take the network from
    // the protocol (at a distance no greater than its own) or one to a
    // longer network holding the next hop: no other router's route can take
    // that way away.
    const auto way_clear_of_statics = [&](const std::string& router, const Key& key,
                                          std::uint32_t hop) {
        for (const char protocol : {'R', 'D', 'O'}) {
            std::set<std::string> blocked, ends;
            for (const Node& other : nodes) {
                const Static& s = *other.route;
                if ((hop & s.mask) == s.network &&
                    (s.mask > key.second ||
                     (s.mask == key.second && s.distance <= distance_of(protocol))))
                    blocked.insert(other.router);
            }
            for (const auto& [name, networks] : connected)
                if (networks.count(key)) blocked.insert(name);
            for (const auto& i : interfaces_)
                if (runs(protocol, i) &&
                    (protocol == 'O' ? ospf_network(i) : Key{i.subnet(), *i.mask}) == key)
                    ends.insert(oracle_lower(i.device));
            std::set<std::string> reached{router};
            std::vector<std::string> open{router};
            while (!open.empty()) {
                const std::string at = open.back();
                open.pop_back();
                for (std::size_t x = 0; x < interfaces_.size(); ++x) {
                    if (oracle_lower(interfaces_[x].device) != at) continue;
                    const std::vector<std::size_t> heard =
                        protocol == 'O' ? ospf_links(x) : neighbours(protocol, x);
                    for (const std::size_t y : heard) {
                        const std::string next = oracle_lower(interfaces_[y].device);
                        if (ends.count(next)) return true;
                        if (!blocked.count(next) && reached.insert(next).second)
                            open.push_back(next);
                    }
                }
            }
        }
        return false;
    };
    std::vector<std::vector<std::size_t>> depends(nodes.size());
    for (std::size_t a = 0; a < nodes.size(); ++a) {
        const Node& from = nodes[a];
        const std::uint32_t hop = from.route->next_hop;
        // The longest connected network of the router holding the next hop
        // answers every lookup that reaches it.
        std::int64_t floor = -1;
        for (const Key& key : connected[from.router])
            if ((hop & key.second) == key.first) floor = std::max<std::int64_t>(floor, key.second);
        const auto looked_up = [&](const Static& s) {
            return (hop & s.mask) == s.network && static_cast<std::int64_t>(s.mask) > floor;
        };
        // A next hop on a connected network rests on no other router's
        // route; nor does one whose network (the longest a protocol
        // announces that holds it) a protocol brings by a way clear of
        // static routes.  Only otherwise do the other routers' routes on
        // its roads count.
        std::optional<Key> carried;
        for (const auto& [key, distance] : announced)
            if ((hop & key.second) == key.first && (!carried || key.second > carried->second))
                carried = key;
        const bool others_count =
            floor < 0 && !(carried && way_clear_of_statics(from.router, *carried, hop));
        for (std::size_t b = 0; b < nodes.size(); ++b) {
            const Node& to = nodes[b];
            if (!looked_up(*to.route)) continue;
            if (to.router == from.router) {
                depends[a].push_back(b);
                continue;
            }
            if (!others_count) continue;
            const auto carried = announced.find({to.route->network, to.route->mask});
            if (carried != announced.end() && to.route->distance <= carried->second &&
                !connected[to.router].count(carried->first) &&
                on_road(from.router, carried->first, to.router))
                depends[a].push_back(b);
        }
    }
    // What each route depends on, directly or not.
    std::vector<std::vector<bool>> reaches(nodes.size(), std::vector<bool>(nodes.size(), false));
    for (std::size_t a = 0; a < nodes.size(); ++a) {
        std::vector<std::size_t> open{a};
        while (!open.empty()) {
            const std::size_t at = open.back();
            open.pop_back();
            for (const std::size_t next : depends[at])
                if (!reaches[a][next]) {
                    reaches[a][next] = true;
                    open.push_back(next);
                }
        }
    }
    for (std::size_t a = 0; a < nodes.size(); ++a)
        for (std::size_t b = 0; b < nodes.size(); ++b)
            if (nodes[a].router != nodes[b].router && reaches[a][b] && reaches[b][a])
                circular_.insert({nodes[a].router, nodes[a].place});
}

std::size_t RouteOracle::circular_statics() {
    if (!tables_done_) work_out_tables();
    return circular_.size();
}

void RouteOracle::work_out_tables() {
    tables_done_ = true;
    find_circular_statics();
    work_out_areas();
    Silent silent;
    std::map<std::string, Routes> tables;
    for (int round = 0; round < kMostRounds && !settled_; ++round) {
        const ByRouter eigrp = distance_vector('D', silent);
        const ByRouter ospf = ospf_routes(silent);
        const ByRouter rip = distance_vector('R', silent);
        tables.clear();
        for (const auto& router : routers())
            tables[router] = assemble(router, {&eigrp, &ospf, &rip});
        Silent next = silent_routers(tables);
        settled_ = next == silent;
        silent = std::move(next);
    }
    for (const auto& [router, routes] : tables) {
        auto& list = tables_[router];
        for (const auto& [key, route] : routes) list.push_back(route);
    }
}

bool RouteOracle::settled() {
    if (!tables_done_) work_out_tables();
    return settled_;
}

const std::vector<OracleRoute>& RouteOracle::table(const std::string& router) {
    if (!tables_done_) work_out_tables();
    static const std::vector<OracleRoute> none;
    const auto at = tables_.find(oracle_lower(router));
    return at == tables_.end() ? none : at->second;
}

}  // namespace vexlab::test
