#include "support/route_oracle.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

namespace vexlab::test {

namespace {

using Key = std::pair<std::uint32_t, std::uint32_t>;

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
    if (ways.size() > 4) ways.resize(4);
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
    std::map<std::int64_t, std::string> by_number;
    for (auto rows =
             session.open_recordset("SELECT \"index\", Device_Name FROM device ORDER BY rowid");
         !rows.eof(); rows.move_next())
        kinds_[oracle_lower(rows.text(1))] = static_cast<int>(rows.field(0).to_int());
    for (auto rows = session.open_recordset("SELECT \"index\", dev_name FROM int_device");
         !rows.eof(); rows.move_next())
        by_number[rows.field(0).to_int()] = rows.text(1);
    {
        auto rows = session.open_recordset("SELECT * FROM routervariables ORDER BY rowid");
        for (; !rows.eof(); rows.move_next())
            for (int c = 1; c < rows.field_count(); ++c)
                if (!rows.field(c).is_null())
                    settings_[rows.text(0)].try_emplace(oracle_lower(rows.field_name(c)),
                                                        rows.text(c));
    }
    vlans_ = {1};
    for (auto rows = session.open_recordset("SELECT vlan_num FROM vlan_info"); !rows.eof();
         rows.move_next())
        vlans_.push_back(static_cast<int>(rows.field(0).to_int()));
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
    for (auto rows = session.open_recordset(
             "SELECT d.dev_name, i.int_name, i.nw_protocol FROM rout_dev AS d INNER JOIN eigrp_ip "
             "AS i ON d.dev_no = i.ref");
         !rows.eof(); rows.move_next())
        for (auto& i : interfaces_)
            if (oracle_lower(i.device) == oracle_lower(rows.text(0)) &&
                oracle_lower(i.name) == oracle_lower(rows.text(1)))
                i.eigrp = rows.text(2) == "e";
    for (auto rows = session.open_recordset(
             "SELECT d.dev_name, i.int_name, i.nw_protocol, i.int_area_num, i.int_area_type "
             "FROM rout_dev AS d INNER JOIN ospf_ip AS i ON d.dev_no = i.ref");
         !rows.eof(); rows.move_next())
        for (auto& i : interfaces_)
            if (oracle_lower(i.device) == oracle_lower(rows.text(0)) &&
                oracle_lower(i.name) == oracle_lower(rows.text(1))) {
                i.ospf = rows.text(2) == "o";
                i.area = rows.field(3).is_null() ? -1 : static_cast<int>(rows.field(3).to_int());
                i.area_type = rows.text(4);
            }
    for (auto rows = session.open_recordset(
             "SELECT d.dev_name, i.int_name, i.encap_short, i.bandwidth FROM int_device AS d "
             "INNER JOIN int_det AS i ON d.\"index\" = i.ref");
         !rows.eof(); rows.move_next())
        for (auto& i : interfaces_)
            if (oracle_lower(i.device) == oracle_lower(rows.text(0)) &&
                oracle_lower(i.name) == oracle_lower(rows.text(1))) {
                i.encapsulation = rows.text(2);
                i.bandwidth = rows.text(3);
            }
    // Static routes: the first in three keys, the rest one a line of the
    // further key; a distance may follow the next hop.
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
        for (const auto& line : lines) {
            std::istringstream words(line);
            std::string network, mask, hop;
            int distance = 1;
            words >> network >> mask >> hop;
            if (!(words >> distance)) distance = 1;
            if (!oracle_address(network) || !oracle_address(mask) || !oracle_address(hop)) continue;
            // A router keeps one route per network, mask and next hop: the
            // first of the same route held twice.
            auto& routes = statics_[device];
            const auto same = [&](const auto& r) {
                const std::uint32_t m = *oracle_address(mask);
                return *oracle_address(std::get<1>(r)) == m &&
                       (*oracle_address(std::get<0>(r)) & m) == (*oracle_address(network) & m) &&
                       *oracle_address(std::get<2>(r)) == *oracle_address(hop);
            };
            if (std::none_of(routes.begin(), routes.end(), same))
                routes.emplace_back(network, mask, hop, distance);
        }
    }
    for (auto rows = session.open_recordset(
             "SELECT accesslist_num, ip, wildcard_mask, deny, ref_devce FROM access_list ORDER "
             "BY rowid");
         !rows.eof(); rows.move_next())
        acls_.push_back({static_cast<int>(rows.field(0).to_int()),
                         by_number[rows.field(4).to_int()], rows.text(1), rows.text(2),
                         rows.field(3).to_bool()});
    for (auto rows = session.open_recordset(
             "SELECT inside_local, inside_global, ref FROM nat_inout ORDER BY rowid");
         !rows.eof(); rows.move_next())
        if (oracle_address(rows.text(0)) && oracle_address(rows.text(1)))
            nat_.push_back({by_number[rows.field(2).to_int()], rows.text(0), rows.text(1)});
    for (auto rows = session.open_recordset(
             "SELECT beg_in_global, end_in_global, accesslist_num, dev_ref FROM nat_pool ORDER "
             "BY rowid");
         !rows.eof(); rows.move_next()) {
        const auto first = oracle_address(rows.text(0)), last = oracle_address(rows.text(1));
        if (first && last)
            pools_.push_back({by_number[rows.field(3).to_int()], *first, *last,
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

void RouteOracle::work_out_segments() {
    // Union of (switch, VLAN) nodes.
    std::map<std::pair<std::string, int>, std::pair<std::string, int>> parent;
    std::function<std::pair<std::string, int>(std::pair<std::string, int>)> root =
        [&](std::pair<std::string, int> n) {
            auto at = parent.find(n);
            if (at == parent.end() || at->second == n) return n;
            return at->second = root(at->second);
        };
    const auto join = [&](std::pair<std::string, int> a, std::pair<std::string, int> b) {
        a = root(a);
        b = root(b);
        if (a != b) parent[std::max(a, b)] = std::min(a, b);
    };
    const auto exists = [&](int vlan) {
        return std::find(vlans_.begin(), vlans_.end(), vlan) != vlans_.end();
    };
    struct Mode {
        bool trunk = false;
        int vlan = 0;  // 0: none
    };
    const auto mode = [&](const OracleInterface& port) {
        Mode m;
        m.trunk = setting(port_key(port.name) + "_trunk_opmode", port.device) == "trunk";
        const std::string cell = setting(port_key(port.name) + "_vlan", port.device);
        if (cell.empty())
            m.vlan = 1;
        else if (cell.size() <= 4 && cell.find_first_not_of("0123456789") == std::string::npos)
            m.vlan = std::stoi(cell);
        if (!exists(m.vlan)) m.vlan = 0;
        return m;
    };
    struct Attached {
        std::pair<std::string, int> node;
        std::size_t order;
        OracleMember member;
    };
    std::vector<Attached> attached;
    std::set<std::string> switches_seen;
    for (std::size_t k = 0; k < interfaces_.size(); ++k) {
        const OracleInterface& port = interfaces_[k];
        if (port.device_kind != 2) continue;
        if (switches_seen.insert(oracle_lower(port.device)).second)
            attached.push_back({{oracle_lower(port.device), 1},
                                k,
                                {port.device, "", setting("FastEthernet1_ip_address", port.device),
                                 setting("FastEthernet1_dec_mask", port.device)}});
        if (!port.carries) continue;
        const OracleInterface* far = find(port.far_device, port.far_name);
        if (!far) continue;
        const Mode near_mode = mode(port);
        if (far->device_kind == 2) {
            if (!far->carries) continue;
            const Mode far_mode = mode(*far);
            if (near_mode.trunk && far_mode.trunk) {
                for (int vlan : vlans_)
                    join({oracle_lower(port.device), vlan}, {oracle_lower(far->device), vlan});
                continue;
            }
            const int a = near_mode.trunk ? 1 : near_mode.vlan;
            const int b = far_mode.trunk ? 1 : far_mode.vlan;
            if (a && a == b) join({oracle_lower(port.device), a}, {oracle_lower(far->device), b});
            continue;
        }
        if (far->device_kind == 1 && !is_ethernet(far->name)) continue;
        const int vlan = near_mode.trunk ? 1 : near_mode.vlan;
        if (!vlan) continue;
        const auto order = static_cast<std::size_t>(far - interfaces_.data());
        attached.push_back({{oracle_lower(port.device), vlan},
                            order,
                            {far->device, far->name, far->ip_text, far->mask_text}});
    }
    std::stable_sort(attached.begin(), attached.end(),
                     [](const Attached& a, const Attached& b) { return a.order < b.order; });
    std::map<std::pair<std::string, int>, std::size_t> index;
    for (const auto& a : attached) {
        const auto r = root(a.node);
        const auto [at, added] = index.try_emplace(r, segments_.size());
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

bool RouteOracle::within_own(const std::string& router, const Key& key) const {
    for (const auto& i : interfaces_)
        if (oracle_lower(i.device) == oracle_lower(router) && i.addressed() &&
            (key.first & *i.mask) == i.subnet() && (key.second & *i.mask) == *i.mask)
            return true;
    return false;
}

bool RouteOracle::runs(char protocol, const OracleInterface& i) const {
    if (i.device_kind != 1 || !i.carries || !i.addressed()) return false;
    if (protocol == 'R') return i.rip;
    if (protocol == 'D') return i.eigrp;
    return i.ospf && i.area >= 0;
}

std::vector<std::size_t> RouteOracle::neighbours(char protocol, std::size_t from) const {
    std::vector<std::size_t> list;
    const OracleInterface& own = interfaces_[from];
    if (!runs(protocol, own)) return list;
    std::vector<const OracleInterface*> reached;
    const int segment = segment_of(own.device, own.name);
    if (segment >= 0) {
        for (const auto& m : segments_[static_cast<std::size_t>(segment)].members)
            if (!m.interface.empty())
                if (const auto* i = find(m.device, m.interface)) reached.push_back(i);
    } else if (const auto* far = find(own.far_device, own.far_name)) {
        reached.push_back(far);
    }
    const auto stub = [](const OracleInterface& i) {
        return i.area_type == "S" || i.area_type == "T";
    };
    for (const auto* far : reached) {
        if (oracle_lower(far->device) == oracle_lower(own.device) || !runs(protocol, *far))
            continue;
        if (far->subnet() != own.subnet()) continue;
        if (protocol == 'O') {
            if (far->area != own.area || stub(*far) != stub(own)) continue;
            if (segment >= 0 && *far->mask != *own.mask) continue;
        }
        list.push_back(static_cast<std::size_t>(far - interfaces_.data()));
    }
    return list;
}

// Every network of every router running the protocol, weighed as each
// router's neighbours offer the way they use: a label-setting search, as
// extending a way never makes it cheaper.
std::map<Key, OracleRoute> RouteOracle::distance_vector(char protocol, const std::string& router) {
    if (!vectors_done_) {
        vectors_done_ = true;
        for (const char p : {'R', 'D'}) {
            std::map<Key, std::vector<std::size_t>> origins;
            for (std::size_t k = 0; k < interfaces_.size(); ++k)
                if (runs(p, interfaces_[k]))
                    origins[{interfaces_[k].subnet(), *interfaces_[k].mask}].push_back(k);
            for (const auto& [key, holders] : origins) {
                std::map<std::string, Vector> done;
                // A router with the network within one of its own subnets
                // never learns it, so it offers it to nobody: a distance
                // vector router offers only what is in its own table.
                std::set<std::string> blocked;
                for (const auto& i : interfaces_)
                    if (i.device_kind == 1 && within_own(i.device, key))
                        blocked.insert(oracle_lower(i.device));
                std::map<std::string, Vector> candidate;
                for (const std::size_t k : holders) {
                    const auto& i = interfaces_[k];
                    Vector v{p == 'R' ? 0 : composite(eigrp_bandwidth(i), eigrp_delay(i)),
                             eigrp_bandwidth(i),
                             eigrp_delay(i),
                             {}};
                    auto [at, added] = candidate.try_emplace(oracle_lower(i.device), v);
                    if (!added && v.metric < at->second.metric) at->second = v;
                }
                // A router holding the network offers its own interface's
                // figures, whatever it hears.
                std::set<std::string> holding;
                for (const auto& [name, v] : candidate) {
                    blocked.erase(name);
                    holding.insert(name);
                }
                while (!candidate.empty()) {
                    auto best = candidate.begin();
                    for (auto at = candidate.begin(); at != candidate.end(); ++at)
                        if (at->second.metric < best->second.metric) best = at;
                    const std::string settled = best->first;
                    const Vector chosen = best->second;
                    candidate.erase(best);
                    if (p == 'R' && chosen.metric >= 16) continue;
                    done[settled] = chosen;
                    // The routers that hear this one.
                    for (std::size_t x = 0; x < interfaces_.size(); ++x) {
                        const auto& own = interfaces_[x];
                        if (done.count(oracle_lower(own.device)) ||
                            blocked.count(oracle_lower(own.device)) ||
                            holding.count(oracle_lower(own.device)))
                            continue;
                        for (const std::size_t y : neighbours(p, x)) {
                            if (oracle_lower(interfaces_[y].device) != settled) continue;
                            Vector v;
                            v.bandwidth = std::min(chosen.bandwidth, eigrp_bandwidth(own));
                            v.delay = chosen.delay + eigrp_delay(own);
                            v.metric =
                                p == 'R' ? chosen.metric + 1 : composite(v.bandwidth, v.delay);
                            v.ways = {{*interfaces_[y].ip, own.name}};
                            auto [at, added] = candidate.try_emplace(oracle_lower(own.device), v);
                            if (added) continue;
                            if (v.metric < at->second.metric) {
                                at->second = v;
                            } else if (v.metric == at->second.metric) {
                                const bool first = v.ways[0] < at->second.ways[0];
                                auto ways = at->second.ways;
                                add_way(ways, v.ways[0]);
                                if (first) {
                                    v.ways = ways;
                                    at->second = v;
                                } else {
                                    at->second.ways = ways;
                                }
                            }
                        }
                    }
                }
                for (auto& [name, v] : done)
                    if (!v.ways.empty()) vectors_[p][key][name] = v;
            }
        }
    }
    std::map<Key, OracleRoute> routes;
    for (const auto& [key, by_router] : vectors_[protocol]) {
        const auto at = by_router.find(oracle_lower(router));
        if (at == by_router.end()) continue;
        routes[key] = {
            protocol, key.first,      key.second, at->second.metric, protocol == 'R' ? 120 : 90,
            false,    at->second.ways};
    }
    return routes;
}

void RouteOracle::work_out_ospf() {
    ospf_done_ = true;
    // Per area: the routers and the shortest ways between them.
    struct Reach {
        std::int64_t cost;
        std::vector<OracleWay> ways;
    };
    std::set<int> areas;
    std::set<std::string> routers;
    for (const auto& i : interfaces_)
        if (runs('O', i)) {
            areas.insert(i.area);
            routers.insert(oracle_lower(i.device));
        }
    // dist[area][from][to]
    std::map<int, std::map<std::string, std::map<std::string, Reach>>> dist;
    for (const int area : areas)
        for (const auto& from : routers) {
            std::map<std::string, Reach>& done = dist[area][from];
            std::map<std::string, Reach> candidate;
            bool member = false;
            for (const auto& i : interfaces_)
                member =
                    member || (runs('O', i) && i.area == area && oracle_lower(i.device) == from);
            if (!member) continue;
            candidate[from] = {0, {}};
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
                    for (const std::size_t y : neighbours('O', x)) {
                        const std::string next = oracle_lower(interfaces_[y].device);
                        if (done.count(next)) continue;
                        Reach r{reach.cost + ospf_cost(own),
                                settled == from
                                    ? std::vector<OracleWay>{{*interfaces_[y].ip, own.name}}
                                    : reach.ways};
                        auto [at, added] = candidate.try_emplace(next, r);
                        if (added) continue;
                        if (r.cost < at->second.cost)
                            at->second = r;
                        else if (r.cost == at->second.cost)
                            for (const auto& w : r.ways) add_way(at->second.ways, w);
                    }
                }
            }
        }
    // Each router's routes inside each area (its own networks at cost 0
    // ways none, marked by an empty way list).
    struct Best {
        std::int64_t cost;
        std::vector<OracleWay> ways;
        int area;
        bool own;
    };
    std::map<std::string, std::map<int, std::map<Key, Best>>> intra;
    for (const int area : areas)
        for (const auto& from : routers) {
            const auto at = dist[area].find(from);
            if (at == dist[area].end() || at->second.empty()) continue;
            auto& table = intra[from][area];
            for (const auto& i : interfaces_) {
                if (!runs('O', i) || i.area != area) continue;
                const auto reach = at->second.find(oracle_lower(i.device));
                if (reach == at->second.end()) continue;
                const Key key{i.subnet(), *i.mask};
                const bool own = oracle_lower(i.device) == from;
                Best b{reach->second.cost + ospf_cost(i), reach->second.ways, area, own};
                auto [entry, added] = table.try_emplace(key, b);
                if (added) continue;
                if (own && !entry->second.own) {
                    entry->second = b;
                } else if (!entry->second.own && b.cost < entry->second.cost) {
                    entry->second = b;
                } else if (!entry->second.own && b.cost == entry->second.cost) {
                    for (const auto& w : b.ways) add_way(entry->second.ways, w);
                }
            }
        }
    // A router is in an area while one of its interfaces there carries
    // traffic and runs OSPF; in the backbone and another area, it is a
    // border router and takes other areas' networks from the backbone only.
    const auto in_area = [&](const std::string& r, int area) {
        return intra.count(r) && intra[r].count(area);
    };
    const auto type_in = [&](const std::string& r, int area) {
        for (const auto& i : interfaces_)
            if (runs('O', i) && oracle_lower(i.device) == r && i.area == area) return i.area_type;
        return std::string("N");
    };
    std::set<std::string> borders;
    for (const auto& r : routers)
        if (in_area(r, 0) && intra[r].size() > 1) borders.insert(r);
    // Each router's best intra-area route per network (its own networks
    // included): the cheapest over its areas.
    std::map<std::string, std::map<Key, Best>> own_best;
    for (const auto& r : routers)
        for (const auto& [area, table] : intra[r])
            for (const auto& [key, b] : table) {
                auto [at, added] = own_best[r].try_emplace(key, b);
                if (added) continue;
                if (b.own && !at->second.own)
                    at->second = b;
                else if (!at->second.own && b.cost < at->second.cost)
                    at->second = b;
                else if (!at->second.own && b.cost == at->second.cost)
                    for (const auto& w : b.ways) add_way(at->second.ways, w);
            }
    // Border routers' summaries into the backbone: their routes of other
    // areas.  The backbone's routers (border routers too) take them.
    std::map<std::string, std::map<Key, Best>> full = own_best;
    for (const auto& r : routers) {
        if (!in_area(r, 0)) continue;
        for (const auto& x : borders) {
            if (x == r) continue;
            const auto reach = dist[0][r].find(x);
            if (reach == dist[0][r].end()) continue;
            for (const auto& [key, b] : own_best[x]) {
                if (b.area == 0 || own_best[r].count(key)) continue;
                // A border router summarises only what it keeps: never a
                // network within a subnet of its own that is not its own.
                if (!b.own && within_own(x, key)) continue;
                Best via{reach->second.cost + b.cost, reach->second.ways, 0, false};
                auto [at, added] = full[r].try_emplace(key, via);
                if (added) continue;
                if (via.cost < at->second.cost)
                    at->second = via;
                else if (via.cost == at->second.cost)
                    for (const auto& w : via.ways) add_way(at->second.ways, w);
            }
        }
    }
    // Summaries into other areas, taken by routers outside the backbone.
    for (const auto& r : routers) {
        auto& table = ospf_[r];
        for (const auto& [key, b] : full[r])
            if (!b.own)
                table[key] = {
                    'O', key.first, key.second, b.cost, 110, own_best[r].count(key) == 0, b.ways};
        if (in_area(r, 0)) continue;
        std::map<Key, Best> inter;
        std::optional<Best> fallback;
        for (const auto& [area, ignored] : intra[r]) {
            for (const auto& x : borders) {
                const auto reach = dist[area][r].find(x);
                if (reach == dist[area][r].end() || x == r) continue;
                const std::string type = type_in(x, area);
                if ((type == "S" || type == "T") &&
                    (type_in(r, area) == "S" || type_in(r, area) == "T")) {
                    Best d{reach->second.cost + 1, reach->second.ways, area, false};
                    if (!fallback || d.cost < fallback->cost)
                        fallback = d;
                    else if (d.cost == fallback->cost)
                        for (const auto& w : d.ways) add_way(fallback->ways, w);
                }
                if (type == "T") continue;
                for (const auto& [key, b] : full[x]) {
                    // Never an area's own networks back into it, and only
                    // what the border router keeps.
                    if (b.area == area || own_best[r].count(key)) continue;
                    if (!b.own && within_own(x, key)) continue;
                    Best via{reach->second.cost + b.cost, reach->second.ways, area, false};
                    auto [at, added] = inter.try_emplace(key, via);
                    if (added) continue;
                    if (via.cost < at->second.cost)
                        at->second = via;
                    else if (via.cost == at->second.cost)
                        for (const auto& w : via.ways) add_way(at->second.ways, w);
                }
            }
        }
        for (const auto& [key, b] : inter)
            table[key] = {'O', key.first, key.second, b.cost, 110, true, b.ways};
        if (fallback) table[{0, 0}] = {'O', 0, 0, fallback->cost, 110, true, fallback->ways};
    }
}

std::map<Key, OracleRoute> RouteOracle::ospf(const std::string& router) {
    if (!ospf_done_) work_out_ospf();
    const auto at = ospf_.find(oracle_lower(router));
    return at == ospf_.end() ? std::map<Key, OracleRoute>{} : at->second;
}

const OracleRoute* RouteOracle::lookup(const std::vector<OracleRoute>& table,
                                       std::uint32_t address) {
    const OracleRoute* best = nullptr;
    for (const auto& r : table)
        if ((address & r.mask) == r.network && (!best || r.mask > best->mask)) best = &r;
    return best;
}

const std::vector<OracleRoute>& RouteOracle::table(const std::string& router) {
    if (const auto at = tables_.find(oracle_lower(router)); at != tables_.end()) return at->second;
    std::map<Key, OracleRoute> table;
    for (const auto& i : interfaces_) {
        if (oracle_lower(i.device) != oracle_lower(router) || !i.carries || !i.addressed())
            continue;
        auto& route = table[{i.subnet(), *i.mask}];
        route.code = 'C';
        route.network = i.subnet();
        route.mask = *i.mask;
        add_way(route.ways, {0, i.name});
    }
    for (const auto& learned :
         {distance_vector('D', router), ospf(router), distance_vector('R', router)})
        for (const auto& [key, route] : learned) {
            if (within_own(router, key)) continue;
            auto [at, added] = table.try_emplace(key, route);
            if (!added && route.distance < at->second.distance) at->second = route;
        }
    // Static routes, each while its next hop resolves through the rest of
    // the table; a next hop behind another static route resolves once that
    // one is in.
    const auto base = table;
    for (int round = 0; round < 8; ++round) {
        std::map<Key, OracleRoute> next = base;
        std::vector<OracleRoute> current;
        for (const auto& [key, route] : table) current.push_back(route);
        for (const auto& [network, mask, hop, distance] : statics_[oracle_lower(router)]) {
            const std::uint32_t m = *oracle_address(mask);
            const Key key{*oracle_address(network) & m, m};
            std::vector<OracleRoute> others;
            for (const auto& r : current)
                if (!(r.code == 'S' && r.network == key.first && r.mask == key.second))
                    others.push_back(r);
            const std::uint32_t to = *oracle_address(hop);
            const OracleRoute* via = lookup(others, to);
            if (!via || via->ways.empty()) continue;
            // A next hop the route's own network would hold by the longest
            // match, once the route is in, resolves through the route itself:
            // a loop, never installed.
            if ((to & key.second) == key.first && via->mask <= key.second) continue;
            OracleRoute route{'S',
                              key.first,
                              key.second,
                              0,
                              distance,
                              false,
                              {{*oracle_address(hop), via->ways.front().interface}}};
            auto [at, added] = next.try_emplace(key, route);
            if (added) continue;
            if (distance < at->second.distance)
                at->second = route;
            else if (at->second.code == 'S' && distance == at->second.distance)
                add_way(at->second.ways, route.ways.front());
        }
        const bool same = [&] {
            if (next.size() != table.size()) return false;
            for (const auto& [key, r] : next) {
                const auto at = table.find(key);
                if (at == table.end() || at->second.code != r.code || at->second.ways != r.ways)
                    return false;
            }
            return true;
        }();
        table = next;
        if (same) break;
    }
    std::vector<OracleRoute> list;
    for (auto& [key, route] : table) list.push_back(route);
    return tables_[oracle_lower(router)] = list;
}

}  // namespace vexlab::test
