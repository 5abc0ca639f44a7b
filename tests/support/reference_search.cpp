/*
 * Decides whether a probe (ping, telnet or traceroute) reaches a target address by walking the
 * network tables of a database session, and records every hop path it finds. Each public entry
 * point builds a State, calls prepare for the immediate answer and the source addresses, picks the
 * walk's routing protocol and runs find_path. find_path starts from the source device's interfaces
 * and hands the search to stack_walk, a depth-first walk over an explicit exit stack, and to
 * explore, which follows default gateways. Found paths go into State as one flat list of addresses
 * with end offsets. Traceroute re-walks from each hop of each path to find branches, then prints
 * the path with the smallest metric sum; all Search objects of one probe share its State,
 * including the line states read once on first need.
 */
#include "support/reference_search.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/text.h"
#include "reachability/interface_state.h"
#include "reachability/lan_tables.h"

namespace vexlab::test::reference {

namespace {

using db::Recordset;
using db::Value;
using text::iequals;

// Line ending used between the lines of the printed traceroute blocks.
constexpr const char* kCrLf = "\r\n";

// The state one probe shares with its walks: the record the written
// procedure keeps program-wide.
struct State {
    Probe probe;
    // The address the probe targets, set by prepare; every walk compares hops with it to decide
    // whether a path has arrived.
    std::string destination_ip;
    // Addresses of the source device's interfaces, filled by prepare; walks never take one of them
    // as a next hop or as a usable default gateway.
    std::vector<std::string> source_ips;
    // The walk protocol letter, empty until find_pc_gateway_protocol or the first start interface
    // of find_path sets it; the letter "o" switches the queries to the OSPF tables and turns on
    // the area rules.
    std::string walk_protocol;
    std::string walk_protocol_table;  // a table name, empty before one is found
    // Next hop address and mask of the start interface in find_path.
    std::string next_hop_ip, next_hop_mask;
    // The far end of the exit stack_walk is taking: address, device and mask of its next hop.
    std::string nat_next_hop_ip, nat_next_hop_device, nat_next_hop_mask;
    // Set by check_nat on each destination test: NAT on the device under test, NAT on the probe's
    // source device, and no outside_local value among the device's NAT entries.
    bool nat_on_device = false, nat_on_source_device = false, no_outside_static_nat = false;
    // "True" once record_path has run on this walk; find_path and stack_walk set it to "False"
    // before explore so they can tell whether the gateway walk reached the destination.
    std::string path_recorded = "False";
    // Every recorded path end to end in one list, always ending with an empty slot that
    // record_path overwrites with the next path. Example: after a first path A,B the list is
    // A,B,"" and path_end_offsets is 0,2.
    std::vector<std::string> recorded_paths{std::string()};
    // Path j runs from entry j-1 up to one before entry j, so the number of paths is the size
    // minus one.
    std::vector<std::size_t> path_end_offsets{0};
    // Set by run_traceroute while re-walking one hop of a recorded path: the hop, the hop before
    // it and the hop after it; walks exclude the first two as start interfaces, exits and
    // gateways.
    std::string reexpand_hop_ip, reexpand_previous_ip, reexpand_next_ip;
    // The hop's index in recorded_paths and the index where its path starts; record_path copies
    // the hops between them ahead of each new path.
    std::size_t reexpand_hop_index = 0, reexpand_path_start = 0;
    // The line state of every interface by the shared rule, read at the
    // first question: the probe changes nothing, and the rule has tests of
    // its own.
    std::optional<reachability::InterfaceStates> line_states;
};

// Reads the line states on the first call only and keeps them in State, so every walk and check of
// one probe sees the same values.
const reachability::InterfaceStates& line_states(db::DatabaseSession& session,
                                                 const state::NetworkTableSet& tables, State& st) {
    if (!st.line_states) st.line_states = reachability::InterfaceStates::read(session, tables);
    return *st.line_states;
}

// An area as three read values; "unset" until a statement gives one.
struct AreaValues {
    // set stays false until a row supplies values; two unset areas count as the same number, an
    // unset and a set one do not.
    bool set = false;
    Value number, type, backbone;
};
bool same_number(const AreaValues& a, const AreaValues& b) {
    if (!a.set || !b.set) return a.set == b.set;
    // Area numbers are compared as text.
    return a.number.to_text() == b.number.to_text();
}
bool ns(const AreaValues& a) {
    // True for a set area of type N or S; area_rule and explore treat these two types alike.
    return a.set && (a.type.to_text() == "N" || a.type.to_text() == "S");
}
bool bb(const AreaValues& a) {
    // True for a set area whose backbone value reads true.
    return a.set && a.backbone.to_bool();
}

bool member(const std::vector<std::string>& list, const std::string& x) {
    // Linear scan; the empty strings used as slots in paths and lists take part in the comparison
    // like any address.
    for (const auto& e : list)
        if (e == x) return true;
    return false;
}

// Holds the walk state of one find_path run: visited addresses, the current path, the stack of
// exits still to try, and flags that each test sets and the next step reads. The flags are fields,
// not return values, so call order matters: evaluate_row before usable_row, layer2 before
// layer2_ok is read, and destination_condition (through check_nat) before the NAT flags in State.
class Search {
public:
    Search(db::DatabaseSession& session, const state::NetworkTableSet& tables, State& state)
        : db_(session), t_(tables), st_(state) {}

    // ------------------------------------------------------ joins

    std::string rj() const {
        // Router devices joined to their interface rows; rj, oj and roj each end with a space so a
        // WHERE or ORDER BY can follow directly.
        return " FROM " + t_.rout_dev_table + " rd INNER JOIN " + t_.route_ip_table +
               " ri ON rd.dev_no = ri.ref ";
    }
    std::string oj() const {
        return " FROM " + t_.ospf_dev_table + " od INNER JOIN " + t_.ospf_ip_table +
               " oi ON od.dev_no = oi.ref ";
    }
    // Device names from the router table with interface rows from the OSPF table.
    std::string roj() const {
        return " FROM " + t_.rout_dev_table + " rd INNER JOIN " + t_.ospf_ip_table +
               " oi ON rd.dev_no = oi.ref ";
    }
    // Every query of the class goes through here with positional parameters.
    Recordset q(const std::string& sql, std::initializer_list<Value> params = {}) {
        return db_.open_recordset(sql, params);
    }

    // ------------------------------------------------------ predicates

    bool is_interface_up(const std::string& ip) {
        // Only the first row for the address by rowid counts. Its int_status must read true; then
        // the shared line state decides, and an interface the line states do not know counts as
        // up.
        Recordset r = q("SELECT ri.int_status, rd.dev_name, ri.int_name" + rj() +
                            "WHERE ri.ip = ? ORDER BY ri.rowid, rd.rowid",
                        {ip});
        if (r.eof() || !r.field(0).to_bool()) return false;
        const auto line = line_states(db_, t_, st_).of(r.text(1), r.text(2));
        return !line || line->protocol_up;
    }
    bool interface_runs_protocol(const std::string& letter, const std::string& ip) {
        // With no walk table yet, no interface counts as running the protocol.
        if (st_.walk_protocol_table.empty()) return false;
        Recordset r =
            q("SELECT nw_protocol FROM " + st_.walk_protocol_table + " WHERE ip = ? ORDER BY rowid",
              {ip});
        // Only the first row for the address is compared with the letter.
        return !r.eof() && r.text(0) == letter;
    }
    bool is_next_hop_on_subnet(const std::string& ip) {
        Recordset r = q("SELECT mask, next_hopip, next_hopmask FROM " + t_.route_ip_table +
                            " WHERE ip = ? ORDER BY rowid",
                        {ip});
        if (r.eof()) return false;
        const auto own = reachability::network_text(ip, r.text(0));
        const std::string nh = r.text(1), nm = r.text(2);
        if (nh.empty() || nh == "UA" || nm.empty() || nm == "UA") return false;
        const auto peer = reachability::network_text(nh, nm);
        return own && peer && *own == *peer;
    }
    // S2: found or not, and the letter.
    std::optional<std::string> s2(const std::string& ip) {
        // Like interface_runs_protocol but returns the letter itself; nullopt when there is no
        // walk table or no row.
        if (st_.walk_protocol_table.empty()) return std::nullopt;
        Recordset r =
            q("SELECT nw_protocol FROM " + st_.walk_protocol_table + " WHERE ip = ? ORDER BY rowid",
              {ip});
        if (r.eof()) return std::nullopt;
        return r.text(0);
    }

    // ------------------------------------------------------ access lists

    static std::optional<std::uint32_t> bits(const std::string& dotted) {
        const auto parts = text::split(dotted, ".");
        if (parts.size() != 4) return std::nullopt;
        std::uint32_t v = 0;
        for (const auto& p : parts) {
            if (p.empty() || p.size() > 3 || !std::all_of(p.begin(), p.end(), ::isdigit))
                return std::nullopt;
            const int n = std::stoi(p);
            if (n > 255) return std::nullopt;
            v = v * 256 + static_cast<std::uint32_t>(n);
        }
        return v;
    }
    static bool match_wildcard(const std::string& source, const std::string& ip,
                               const std::string& wildcard) {
        const auto s = bits(source), e = bits(ip), w = bits(wildcard);
        // An unparsable address or wildcard matches nothing.
        if (!s || !e || !w) return false;
        for (int b = 31; b >= 0; --b) {
            const std::uint32_t m = 1u << b;
            if (!(*w & m) && ((*s & m) != (*e & m))) return false;
        }
        return true;
    }
    bool acl_permits(const std::string& ip, const std::string& direction) {
        // Any direction other than "inbound_check" reads the outbound list column.
        const std::string column = direction == "inbound_check" ? "in_acl_num" : "out_acl_num";
        Recordset r = q(
            "SELECT " + column + ", ref FROM " + t_.route_ip_table + " WHERE ip = ? ORDER BY rowid",
            {ip});
        // An address with no row, no list, an empty list or list -1 permits everything, and so
        // does a list number with no entries on that device.
        if (r.eof()) return true;
        const Value list = r.field(0);
        if (list.is_null() || list.to_text().empty() || list.to_int() == -1) return true;
        // Entries are tried in rowid order against the probe's packet source; the code reads
        // column 1 as the entry's address, column 2 as its wildcard and column 3 as its deny flag.
        Recordset entries =
            q("SELECT * FROM access_list WHERE accesslist_num = ? AND ref_devce = ? ORDER BY rowid",
              {Value(list.to_int()), r.field(1)});
        if (entries.eof()) return true;
        for (; !entries.eof(); entries.move_next()) {
            const std::string eip = entries.text(1);
            // The first matching entry decides: it permits when its deny flag is present and
            // false, and a null deny flag denies.
            if (eip == "any" || match_wildcard(st_.probe.packet_source_ip, eip, entries.text(2))) {
                const Value deny = entries.field(3);
                return !deny.is_null() && !deny.to_bool();
            }
        }
        // No entry matched, so the list denies.
        return false;
    }

    // ------------------------------------------------------ NAT

    static bool no_value(const Value& v) {
        // Null, empty and "UA" all count as no value in the NAT tables.
        return v.is_null() || v.to_text().empty() || v.to_text() == "UA";
    }
    static bool same_net(const std::string& a, const std::string& am, const std::string& b,
                         const std::string& bm) {
        const auto x = reachability::network_text(a, am), y = reachability::network_text(b, bm);
        // Both networks must be computable; they are compared ignoring case.
        return x && y && iequals(*x, *y);
    }
    std::string nj() const {
        return " FROM " + t_.nat_dev_table + " nd INNER JOIN " + t_.nat_inout_table +
               " ni ON nd.dev_no = ni.ref ";
    }
    bool get_nat_status(const std::string& device) {
        Recordset r =
            q("SELECT nat_status FROM " + t_.nat_dev_table + " WHERE dev_name = ? ORDER BY rowid",
              {device});
        if (r.eof()) return false;
        // A probe with console_kind 1, the router_start case of find_path, is treated as if its
        // source device ran no NAT, so translate_nat_source is never used for it.
        if (st_.probe.console_kind == 1) return false;
        return r.field(0).to_bool();
    }
    // Like get_nat_status without the console check; check_nat uses it for both the device and the
    // source device.
    bool status_of(const std::string& device) {
        Recordset r =
            q("SELECT nat_status FROM " + t_.nat_dev_table + " WHERE dev_name = ? ORDER BY rowid",
              {device});
        return !r.eof() && r.field(0).to_bool();
    }
    // Sets the three NAT flags in State as a side effect, which destination_condition reads right
    // after; no_outside_static_nat is true when none of the device's NAT entries has an
    // outside_local value.
    bool check_nat(const std::string& device) {
        st_.nat_on_device = status_of(device);
        st_.nat_on_source_device = status_of(st_.probe.source_device);
        bool outside = false;
        Recordset r = q(
            "SELECT ni.outside_local" + nj() + "WHERE nd.dev_name = ? ORDER BY ni.rowid, nd.rowid",
            {device});
        for (; !r.eof(); r.move_next())
            if (!no_value(r.field(0))) outside = true;
        st_.no_outside_static_nat = !outside;
        return st_.nat_on_device;
    }
    bool check_nat_outside(const std::string& hop, const std::string& mask,
                           const std::string& destination, const std::string& device) {
        // When the hop and the destination share a network under the hop's mask, an outside static
        // entry for the destination counts if its outside_local address is a sub address in
        // eth_iplist whose master address is an interface of the device.
        if (same_net(hop, mask, destination, mask)) {
            Recordset r = q("SELECT ni.outside_local" + nj() +
                                "WHERE nd.dev_name = ? AND ni.outside_global = ? "
                                "ORDER BY ni.rowid, nd.rowid",
                            {device, destination});
            for (; !r.eof(); r.move_next()) {
                if (no_value(r.field(0))) continue;
                Recordset m =
                    q("SELECT master_ip FROM eth_iplist WHERE sub_ip = ? AND sub_ip <> "
                      "'UA' ORDER BY rowid",
                      {r.text(0)});
                for (; !m.eof(); m.move_next()) {
                    Recordset x = q("SELECT *" + rj() + "WHERE rd.dev_name = ? AND ri.ip = ?",
                                    {device, m.text(0)});
                    if (!x.eof()) return true;
                }
            }
        }
        // Otherwise the destination must itself be an interface of the device, marked as a NAT
        // outside interface, with int_status true and a line protocol that is up or unknown.
        Recordset r =
            q("SELECT ri.nat_outside_int, ri.int_status, rd.dev_name, ri.int_name" + rj() +
                  "WHERE rd.dev_name = ? AND ri.ip = ? ORDER BY ri.rowid, rd.rowid",
              {device, destination});
        if (r.eof() || !r.field(0).to_bool() || !r.field(1).to_bool()) return false;
        const auto line = line_states(db_, t_, st_).of(r.text(2), r.text(3));
        return !line || line->protocol_up;
    }
    bool is_nat_inside_global() {
        // True when the destination is the inside global address of an entry on the source device
        // with NAT on; check_ping_reachable answers at once then.
        Recordset r = q("SELECT ni.inside_global" + nj() +
                            "WHERE nd.dev_name = ? AND nd.nat_status = 1 AND ni.inside_global = ?",
                        {st_.probe.source_device, st_.destination_ip});
        return !r.eof();
    }
    bool inside_test(const std::string& router, const std::string& host) {
        // The host is inside when any eth_iplist row for it has, in its first column, an interface
        // address of the router marked as a NAT inside interface.
        Recordset e = q("SELECT * FROM eth_iplist WHERE sub_ip = ? ORDER BY rowid", {host});
        for (; !e.eof(); e.move_next()) {
            Recordset r = q("SELECT ri.ip" + rj() +
                                "WHERE rd.dev_name = ? AND ri.ip = ? AND ri.nat_inside_int = 1",
                            {router, e.text(0)});
            if (!r.eof()) return true;
        }
        return false;
    }
    std::vector<std::string> translate_nat_source(const std::string& router) {
        // list always ends with an empty slot: list_ip fills the slot and opens a new one, so a
        // size above one means at least one address was found.
        std::vector<std::string> list{std::string()};
        auto list_ip = [&](const std::string& ip) {
            list.back() = ip;
            list.emplace_back();
        };
        // First pass, static translations: for each address of the console device, the router's
        // first NAT entry with that inside local address must give an inside global, and the host
        // must be inside the router.
        Recordset hosts =
            q("SELECT ri.ip" + rj() + "WHERE rd.dev_name = ? ORDER BY ri.rowid, rd.rowid",
              {st_.probe.console_device});
        for (; !hosts.eof(); hosts.move_next()) {
            const std::string h = hosts.text(0);
            if (h.empty() || h == "UA") continue;
            Recordset e = q("SELECT ni.inside_global, ni.in_gl_rprot" + nj() +
                                "WHERE nd.dev_name = ? AND ni.inside_local = ? "
                                "ORDER BY ni.rowid, nd.rowid",
                            {router, h});
            if (e.eof() || no_value(e.field(0))) continue;
            const std::string g = e.text(0), p = e.text(1);
            if (!inside_test(router, h)) continue;
            Recordset o = q("SELECT ri.ip, ri.mask, ri.nw_protocol" + rj() +
                                "WHERE rd.dev_name = ? AND ri.nat_outside_int = 1 "
                                "ORDER BY ri.rowid, rd.rowid",
                            {router});
            // An outside interface is taken when its network under its own mask holds the inside
            // global address, or when its protocol letter equals the entry's in_gl_rprot and is
            // not "d".
            for (; !o.eof(); o.move_next()) {
                const std::string ip = o.text(0), mask = o.text(1);
                if (ip == "UA" || ip.empty()) continue;
                if (same_net(ip, mask, g, mask))
                    list_ip(ip);
                else if (o.text(2) == p && p != "d")
                    list_ip(ip);
            }
        }
        // Static translations win; the pool pass runs only when none yielded an outside interface.
        if (list.size() > 1) return list;

        Recordset d =
            q("SELECT dev_no FROM " + t_.rout_dev_table + " WHERE dev_name = ? ORDER BY rowid",
              {router});
        if (d.eof()) return list;
        const Value number = d.field(0);
        // Second pass, pools: for each inside address of the console device, the first pool of the
        // router (found by dev_no) whose access list, column 4 of the pool row, has a permit entry
        // matching the host is chosen.
        Recordset hosts2 = q("SELECT ri.ip" + rj() +
                                 "WHERE rd.dev_name = ? AND ri.ip <> 'UA' "
                                 "ORDER BY ri.rowid, rd.rowid",
                             {st_.probe.console_device});
        for (; !hosts2.eof(); hosts2.move_next()) {
            const std::string h = hosts2.text(0);
            if (!inside_test(router, h)) continue;
            Recordset pools = q(
                "SELECT * FROM nat_pool WHERE dev_ref = ? AND beg_in_global <> 'UA' ORDER BY rowid",
                {number});
            bool chosen = false;
            std::string first, last, pmask, port;
            for (; !pools.eof() && !chosen; pools.move_next()) {
                if (pools.field(4).is_null()) continue;
                Recordset a =
                    q("SELECT ip, wildcard_mask FROM access_list WHERE ref_devce = ? AND deny = 0 "
                      "AND accesslist_num = ? ORDER BY rowid",
                      {number, pools.field(4)});
                for (; !a.eof(); a.move_next()) {
                    bool match = true;
                    if (a.text(0) != "any") {
                        const auto ip = text::split(a.text(0), ".");
                        const auto wc = text::split(a.text(1), ".");
                        const auto ho = text::split(h, ".");
                        for (std::size_t i = 0; i < 4; ++i) {
                            if (i >= wc.size() || wc[i].empty() ||
                                wc[i].find_first_not_of('0') != std::string::npos)
                                continue;
                            const std::string x = i < ip.size() ? ip[i] : "";
                            const std::string y = i < ho.size() ? ho[i] : "";
                            if (x != y) match = false;
                        }
                    }
                    if (match) {
                        chosen = true;
                        // The code reads pool columns 1 to 3 as first address, last address and
                        // mask, and column 5 as a protocol letter compared with the outside
                        // interfaces'.
                        first = pools.text(1);
                        last = pools.text(2);
                        pmask = pools.text(3);
                        port = pools.text(5);
                        break;
                    }
                }
            }
            if (!chosen) continue;
            Recordset o = q("SELECT ri.ip, ri.mask, ri.nw_protocol" + rj() +
                                "WHERE rd.dev_name = ? AND ri.ip <> 'UA' AND "
                                "ri.nat_outside_int = 1 ORDER BY ri.rowid, rd.rowid",
                            {router});
            for (; !o.eof(); o.move_next()) {
                const std::string ip = o.text(0);
                if (ip.empty()) continue;
                const auto n = reachability::network_text(ip, o.text(1));
                bool hit = false;
                const auto f = bits(first), l = bits(last), m = bits(pmask);
                if (n && f && l && m) {
                    const std::uint32_t end = *l < *f ? *f : *l;
                    for (std::uint64_t a = *f; a <= end && !hit; ++a) {
                        const auto x = static_cast<std::uint32_t>(a);
                        const std::string dotted =
                            std::to_string(x >> 24) + "." + std::to_string((x >> 16) & 255) + "." +
                            std::to_string((x >> 8) & 255) + "." + std::to_string(x & 255);
                        const auto an = reachability::network_text(dotted, pmask);
                        if (an && iequals(*an, *n)) hit = true;
                    }
                }
                // The protocol letter is a second way in, as in the static pass; here an address
                // already listed is not added twice.
                if ((hit || (port == o.text(2) && port != "d")) && !member(list, ip)) list_ip(ip);
            }
        }
        return list;
    }

    // ------------------------------------------------------ hop tests

    // 2.1, on S4 or S4o; gives the S4o row's area values.
    struct L2 {
        // found is set only by the OSPF query; own and far are the interface's area and its next
        // hop's area.
        bool found = false;
        AreaValues own, far;
        bool vl = false;
    };
    // The real result is layer2_ok: true unless the interface is a Frame Relay serial whose
    // l2_frame is false or an IsdnBri whose l2_isdn is false. An address with no row, and a serial
    // with another encapsulation, pass.
    L2 layer2(const std::string& ip, bool use_ospf) {
        L2 out;
        layer2_ok = true;
        Recordset r = use_ospf
                          ? q("SELECT od.dev_name, oi.int_name, oi.l2_isdn, oi.l2_frame, "
                              "oi.int_area_num, oi.int_area_type, oi.con_to_backbone, "
                              "oi.nxt_int_area_num, oi.nxt_int_area_type, oi.nxt_con_to_backbone, "
                              "od.virtual_link" +
                                  oj() + "WHERE oi.ip = ? ORDER BY oi.rowid, od.rowid",
                              {ip})
                          : q("SELECT rd.dev_name, ri.int_name, ri.l2_isdn, ri.l2_frame" + rj() +
                                  "WHERE ri.ip = ? ORDER BY ri.rowid, rd.rowid",
                              {ip});
        if (r.eof()) return out;
        if (use_ospf) {
            out.found = true;
            out.own = {true, r.field(4), r.field(5), r.field(6)};
            out.far = {true, r.field(7), r.field(8), r.field(9)};
            out.vl = r.field(10).to_bool();
        }
        const std::string name = r.text(1);
        // A serial's encapsulation comes from int_det, so only Frame Relay serials read l2_frame.
        if (name.find("Serial") != std::string::npos) {
            Recordset e =
                q("SELECT int_det.encap_short FROM int_device INNER JOIN int_det ON "
                  "int_device.\"index\" = int_det.ref WHERE int_device.dev_name = ? AND "
                  "int_det.int_name = ? ORDER BY int_det.rowid, int_device.rowid",
                  {r.text(0), name});
            if (!e.eof() && e.text(0) == "framerelay") layer2_ok = r.field(3).to_bool();
        } else if (name.find("IsdnBri") != std::string::npos) {
            layer2_ok = r.field(2).to_bool();
        }
        return out;
    }
    // OSPF walks use the OSPF tables and the area rules; other letters skip both.
    bool o() const { return st_.walk_protocol == "o"; }
    // Stores in area_ok whether the walk may pass from the current area into the candidate. Equal
    // numbers pass; otherwise it passes when both are N or S and connected to the backbone, when
    // current is N or S and candidate is T with both connected, or when either is unconnected and
    // a virtual link is set. Example: area 1 type N into area 2 type S, both connected, passes;
    // unconnected area 1 into area 2 without a virtual link fails.
    void area_rule() {
        if (!o()) {
            area_ok = true;
            return;
        }
        if (same_number(candidate, current)) {
            area_ok = true;
            return;
        }
        area_ok = (ns(candidate) && ns(current) && bb(current) && bb(candidate)) ||
                  (ns(current) && candidate.set && candidate.type.to_text() == "T" && bb(current) &&
                   bb(candidate)) ||
                  ((!bb(current) || !bb(candidate)) && virtual_link);
    }
    // Stricter than area_rule: the hop across a link needs both ends in the same area.
    bool areas_match() const { return !o() || same_number(current, candidate); }
    // Tests whether address a on device d completes the path; nat_ok starts true and on a NAT
    // device becomes the outside check, false when a is empty or "UA". It arrives when a is the
    // destination with NAT on neither device, when the device runs NAT and the outside check
    // passes, or when a is the destination and the device has no outside static entry.
    bool destination_condition(const std::string& a, const std::string& d, const std::string& m) {
        nat_ok = true;
        if (check_nat(d)) {
            nat_ok = false;
            if (a != "UA" && !a.empty()) nat_ok = check_nat_outside(a, m, st_.destination_ip, d);
        }
        return (a == st_.destination_ip && !st_.nat_on_device && !st_.nat_on_source_device) ||
               (st_.nat_on_device && nat_ok) ||
               (st_.no_outside_static_nat && a == st_.destination_ip);
    }

    // ------------------------------------------------------ recording

    void record_path() {
        // Appends current_path as a new recorded path; during a traceroute re-walk the hops of the
        // re-walked path before its hop index go in front, less any equal to the destination.
        // Outside re-walks k is zero, so the prefix is empty.
        auto& rp = st_.recorded_paths;
        const std::size_t k = st_.reexpand_hop_index - st_.reexpand_path_start;
        // Room for k prefix hops; when some were dropped as the destination, the trailing slots
        // stay empty.
        std::vector<std::string> candidate(current_path.size() + k);
        std::vector<std::string> prefix;
        for (std::size_t i = st_.reexpand_path_start; i < st_.reexpand_hop_index; ++i)
            if (rp[i] != st_.destination_ip) prefix.push_back(rp[i]);
        std::size_t at = 0;
        for (const auto& e : prefix) candidate[at++] = e;
        for (const auto& e : current_path) candidate[at++] = e;
        bool duplicate = false;
        // A candidate already present as a run anywhere in the list is not added again; one-entry
        // candidates skip this test.
        if (candidate.size() > 1)
            for (std::size_t i = 0; i < rp.size() && !duplicate; ++i) {
                if (rp[i] != candidate[0]) continue;
                bool same = true;
                for (std::size_t c = 1; c < candidate.size(); ++c) {
                    if (i + c >= rp.size() || rp[i + c] != candidate[c]) {
                        same = false;
                        break;
                    }
                }
                duplicate = same;
            }
        bool loops = false;
        // A prefix hop that the new part revisits would form a loop, so such a path is dropped.
        for (const auto& e : prefix)
            if (member(current_path, e)) loops = true;
        if (loops || duplicate) return;
        // w is the empty slot at the end; the resize leaves room for the candidate plus a new
        // empty slot, whose index becomes the path's end offset. Example: A,B,"" with offsets 0,2
        // and candidate C,D gives A,B,C,D,"" with offsets 0,2,4.
        const std::size_t w = rp.size() - 1;
        rp.resize(w + (current_path.size() - 1) + k + 1 + 1);
        for (std::size_t i = 0; i < candidate.size(); ++i) rp[w + i] = candidate[i];
        st_.path_end_offsets.push_back(rp.size() - 1);
    }

    // ------------------------------------------------------ next device

    void cut(std::vector<std::string>& path, const std::string& x) {
        // Cuts at the first copy of x, dropping it and all after; cutting at the first entry
        // leaves one empty slot for the next push to fill, and an absent x leaves the path as it
        // is.
        for (std::size_t i = 0; i < path.size(); ++i)
            if (path[i] == x) {
                if (i == 0)
                    path.assign(1, "");
                else
                    path.resize(i);
                return;
            }
    }

    // Follows default gateways from a device with no usable exit. Each round looks at
    // next_device's interfaces as reached through arrival_ip: an interface that is the destination
    // ends the walk, usable exits go onto exit_stack for stack_walk, and failing both the device's
    // default gateway becomes the next arrival. All three reference arguments are rewritten on the
    // way, so the caller's gateway and device fields change.
    void explore(bool backtrack, std::string& arrival_ip, std::string& next_device,
                 std::string& from_device) {
        std::string came_from = from_device;
        // Every gateway taken in this call, so a gateway cycle stops instead of looping.
        std::set<std::string> followed{arrival_ip};
        AreaValues arrival_area;
        std::string arrival_protocol;
        bool runs = false, up = false, aok = false, gw_up = false;
        while (true) {
            // Arriving at the destination address itself, for instance through a gateway, records
            // the path at once.
            if (arrival_ip == st_.destination_ip) {
                st_.path_recorded = "True";
                record_path();
                return;
            }
            if (o()) {
                Recordset r =
                    q("SELECT rd.dev_name, oi.ip, oi.int_area_num, oi.int_area_type, "
                      "oi.con_to_backbone" +
                          roj() + "WHERE oi.ip = ? ORDER BY oi.rowid, rd.rowid",
                      {arrival_ip});
                if (!r.eof()) arrival_area = {true, r.field(2), r.field(3), r.field(4)};
            }
            Recordset list =
                o() ? q("SELECT rd.dev_name, oi.ip, oi.next_hopip, oi.next_hop_devname, "
                        "oi.next_hop_intname, oi.int_status, oi.nxt_int_area_num, "
                        "oi.nxt_int_area_type, oi.nxt_con_to_backbone, rd.dev_no" +
                            roj() + "WHERE rd.dev_name = ? ORDER BY oi.rowid, rd.rowid",
                        {next_device})
                    : q("SELECT rd.dev_name, ri.ip, ri.next_hopip, ri.next_hop_devname, "
                        "ri.next_hop_intname, ri.int_status" +
                            rj() + "WHERE rd.dev_name = ? ORDER BY ri.rowid, rd.rowid",
                        {next_device});
            arrival_protocol.clear();
            // The arrival interface's letter is read only for "r", "o" and "e"; otherwise it stays
            // empty and no interface counts as running the protocol.
            if (st_.walk_protocol == "r" || o() || st_.walk_protocol == "e")
                if (auto p = s2(arrival_ip)) arrival_protocol = *p;
            auto evaluate = [&] {
                const std::string ip = list.text(1);
                up = is_interface_up(ip);
                // runs is set only when the arrival protocol matches the walk; both loops below
                // reset it before each row.
                if (arrival_protocol == st_.walk_protocol && !st_.walk_protocol.empty())
                    runs = interface_runs_protocol(arrival_protocol, ip);
                aok = true;
                if (o()) {
                    AreaValues row{true, list.field(6), list.field(7), list.field(8)};
                    // Leaving through an interface whose next hop lies in another area needs the
                    // same rule as area_rule, with the device's virtual_link flag looked up by
                    // dev_no.
                    if (!same_number(row, arrival_area)) {
                        Recordset v = q("SELECT virtual_link FROM " + t_.ospf_dev_table +
                                            " WHERE dev_no = ? ORDER BY rowid",
                                        {list.field(9)});
                        const bool vl = !v.eof() && v.field(0).to_bool();
                        aok = (ns(arrival_area) && bb(row) && bb(arrival_area) &&
                               (ns(row) || row.type.to_text() == "T")) ||
                              ((!bb(row) || !bb(arrival_area)) && vl);
                    }
                }
            };
            for (list.move_first(); !list.eof(); list.move_next()) {
                const std::string ip = list.text(1);
                if (ip.empty() || ip == "UA") continue;
                runs = false;
                evaluate();
                // First pass: an interface that is the destination, runs the protocol, is up and
                // passes the area test ends the search.
                if (ip == st_.destination_ip && runs && up && aok) {
                    st_.path_recorded = "True";
                    record_path();
                    return;
                }
            }
            long usable_count = 0;
            std::vector<std::string> usable;
            for (list.move_first(); !list.eof(); list.move_next()) {
                const std::string ip = list.text(1);
                runs = false;
                up = false;
                if (!ip.empty() && ip != "UA") evaluate();
                // Second pass: collect the exits, leaving out "UA", empty, "Unassigned" and the
                // two re-walk hops.
                if (ip != "UA" && !ip.empty() && !iequals(ip, "Unassigned") &&
                    ip != st_.reexpand_hop_ip && ip != st_.reexpand_previous_ip && runs && up &&
                    aok) {
                    ++usable_count;
                    usable.push_back(ip);
                }
            }
            bool gw_usable = false;
            std::string gw;
            // One row per variable and one column per device: the column named after the device
            // holds its gateway.
            Recordset s9 = q("SELECT * FROM " + t_.routervariables_table +
                             " WHERE Config_Variable = 'default_gateway' ORDER BY rowid");
            int column = -1;
            if (!s9.eof())
                for (int i = 0; i < s9.field_count(); ++i)
                    if (s9.field_name(i) == next_device) {
                        column = i;
                        break;
                    }
            if (column >= 0) {
                gw = s9.text(column);
                // A gateway already visited or on the source device would lead back, so it is not
                // followed.
                const bool known = member(visited, gw) || member(source_device_ips, gw) ||
                                   member(st_.source_ips, gw);
                if (!iequals(gw, "Unassigned")) gw_up = is_interface_up(gw);
                // from_device and next_device move on to the gateway's owner even when the gateway
                // then proves unusable.
                from_device = next_device;
                Recordset owner = q("SELECT rd.dev_name, ri.ip" + rj() +
                                        "WHERE ri.ip = ? ORDER BY ri.rowid, rd.rowid",
                                    {gw});
                if (!owner.eof()) next_device = owner.text(0);
                bool on_subnet = false;
                Recordset hops = q("SELECT rd.dev_name, ri.ip, ri.next_hopip" + rj() +
                                       "WHERE rd.dev_name = ? ORDER BY ri.rowid, rd.rowid",
                                   {from_device});
                for (; !hops.eof(); hops.move_next())
                    if (hops.text(2) == gw && hops.text(2) != "UA" && !iequals(gw, "Unassigned")) {
                        on_subnet = is_next_hop_on_subnet(gw);
                        break;
                    }
                // The gateway must not lead straight back to the device just left and must be on
                // the subnet of a next hop of the device being left.
                gw_usable = !iequals(gw, "Unassigned") && !known && next_device != came_from &&
                            gw_up && gw != st_.reexpand_hop_ip && gw != st_.reexpand_previous_ip &&
                            on_subnet && !followed.count(gw);
            }
            // Exits win over the gateway: a first call replaces the stack, a backtracking call
            // adds to it; only unvisited exits are pushed and the top is the last one.
            if (usable_count > 0) {
                if (!backtrack) exit_stack.clear();
                for (const auto& u : usable)
                    if (!member(visited, u)) exit_stack.push_back(u);
                exit_top = static_cast<long>(exit_stack.size()) - 1;
                return;
            }
            if (gw_usable) {
                came_from = from_device;
                arrival_ip = gw;
                followed.insert(gw);
                continue;
            }
            // Nothing left: a first call empties path and stack; a backtracking call pops the exit
            // that led here and cuts the path there.
            if (!backtrack) {
                exit_top = -1;
                current_path.assign(1, "");
            } else {
                const std::string popped = exit_stack[static_cast<std::size_t>(exit_top)];
                exit_top -= 1;
                cut(current_path, popped);
            }
            return;
        }
    }

    // ------------------------------------------------------ the walk

    void gateway_of(const std::string& d) {
        // Same gateway lookup as in explore, but the results go to the gateway fields for
        // find_path and stack_walk; gateway_up and gateway_device keep earlier values when the
        // gateway is "Unassigned" or has no owner row.
        Recordset s9 = q("SELECT * FROM " + t_.routervariables_table +
                         " WHERE Config_Variable = 'default_gateway' ORDER BY rowid");
        int column = -1;
        if (!s9.eof())
            for (int i = 0; i < s9.field_count(); ++i)
                if (s9.field_name(i) == d) {
                    column = i;
                    break;
                }
        if (column < 0) {
            gateway_usable = false;
            return;
        }
        gateway_ip = s9.text(column);
        gateway_usable = false;
        const bool known = member(visited, gateway_ip) || member(source_device_ips, gateway_ip) ||
                           member(st_.source_ips, gateway_ip);
        if (!iequals(gateway_ip, "Unassigned")) gateway_up = is_interface_up(gateway_ip);
        Recordset s10 =
            q("SELECT rd.dev_name, ri.ip" + rj() + "WHERE ri.ip = ? ORDER BY ri.rowid, rd.rowid",
              {gateway_ip});
        if (!s10.eof()) gateway_device = s10.text(0);
        gateway_on_subnet = false;
        Recordset s11 = q("SELECT rd.dev_name, ri.ip, ri.next_hopip" + rj() +
                              "WHERE rd.dev_name = ? ORDER BY ri.rowid, rd.rowid",
                          {d});
        for (; !s11.eof(); s11.move_next())
            if (s11.text(2) == gateway_ip && gateway_ip != "UA" &&
                !iequals(gateway_ip, "Unassigned")) {
                gateway_on_subnet = is_next_hop_on_subnet(gateway_ip);
                break;
            }
        // Unlike explore, a gateway owned by the start device is refused.
        gateway_usable = !iequals(gateway_ip, "Unassigned") && !known &&
                         gateway_device != start_device && gateway_up && gateway_on_subnet;
    }

    // The device's interfaces in rowid order, less the arrival address when given. The OSPF form
    // has the interface's own area in columns 6 to 8 and the virtual link flag in 10, which
    // evaluate_row reads by position; mask is read by name, so both forms serve.
    Recordset s8(const std::string& device, const std::string* arrival) {
        if (o()) {
            const std::string sql =
                "SELECT od.dev_name, oi.ip, oi.next_hopip, oi.next_hop_devname, "
                "oi.next_hop_intname, oi.int_status, oi.int_area_num, oi.int_area_type, "
                "oi.con_to_backbone, oi.mask, od.virtual_link" +
                oj() + "WHERE od.dev_name = ? " + (arrival ? "AND oi.ip <> ? " : "") +
                "ORDER BY oi.rowid, od.rowid";
            return arrival ? q(sql, {device, *arrival}) : q(sql, {device});
        }
        const std::string sql =
            "SELECT rd.dev_name, ri.ip, ri.next_hopip, ri.next_hop_devname, ri.next_hop_intname, "
            "ri.int_status, ri.mask" +
            rj() + "WHERE rd.dev_name = ? " + (arrival ? "AND ri.ip <> ? " : "") +
            "ORDER BY ri.rowid, rd.rowid";
        return arrival ? q(sql, {device, *arrival}) : q(sql, {device});
    }
    // Per row of S8: 2.4's prelude.
    void evaluate_row(const Recordset& r) {
        // Reset first, so a "UA" or empty address leaves the row neither running nor up.
        runs_protocol = false;
        interface_up = false;
        const std::string ip = r.text("ip");
        if (!ip.empty() && ip != "UA") {
            if (arrival_protocol == st_.walk_protocol && !arrival_protocol.empty())
                runs_protocol = interface_runs_protocol(arrival_protocol, ip);
            interface_up = is_interface_up(ip);
        }
        if (o()) {
            // The row's own area becomes the candidate and is tested against current, which the
            // caller set to the area of the side the walk arrived on.
            candidate = {true, r.field(6), r.field(7), r.field(8)};
            virtual_link = r.field(10).to_bool();
        }
        area_rule();
    }
    // Call after evaluate_row on the same row: an exit must differ from the arrival address and
    // the re-walk hops, be a real address, and have every flag that evaluate_row and the ACL check
    // left set.
    bool usable_row(const Recordset& r, const std::string& arrival) {
        const std::string ip = r.text("ip");
        return ip != arrival && ip != "UA" && !ip.empty() && ip != st_.reexpand_hop_ip &&
               ip != st_.reexpand_previous_ip && !iequals(ip, "Unassigned") && runs_protocol &&
               interface_up && area_ok && inbound_ok;
    }

    // One walk from the source device: gather start interfaces, then for each cross to its next
    // hop, test the arrival device, stack its usable exits and hand them to stack_walk. The first
    // recorded path ends the call.
    void find_path() {
        current_path.assign(1, "");
        visited.assign(1, "");
        visited_top = 0;
        const bool router_start = st_.probe.console_kind == 1;
        Recordset s1 =
            q("SELECT rd.dev_name, ri.ip, ri.next_hopip, ri.next_hop_devname, "
              "ri.next_hop_intname, ri.int_status, ri.int_name" +
              rj() + "ORDER BY ri.rowid, rd.rowid");
        // In a re-walk the interface before the hop fixes the arrival protocol that start
        // interfaces must run.
        if (!st_.reexpand_previous_ip.empty()) {
            arrival_protocol.clear();
            if (st_.walk_protocol == "o" || st_.walk_protocol == "r" || st_.walk_protocol == "e")
                if (auto p = s2(st_.reexpand_previous_ip)) arrival_protocol = *p;
        }
        for (; !s1.eof(); s1.move_next())
            if (s1.text(0) == st_.probe.source_device && !s1.text(1).empty() && s1.text(1) != "UA")
                source_device_ips.push_back(s1.text(1));
        std::vector<std::string> start_ips;
        // A probe its router translates leaves by the outside interfaces
        // the translation names, as a probe typed on that router would.
        bool translated = false;
        // A translating source device leaves only by the outside interfaces translate_nat_source
        // names.
        if (get_nat_status(st_.probe.source_device)) {
            translated = true;
            for (const auto& e : translate_nat_source(st_.probe.source_device))
                if (!e.empty() && e != st_.reexpand_hop_ip && e != st_.reexpand_previous_ip)
                    start_ips.push_back(e);
        } else {
            for (s1.move_first(); !s1.eof(); s1.move_next()) {
                const std::string ip = s1.text(1);
                if (s1.text(0) != st_.probe.source_device || ip == "UA" || ip.empty() ||
                    ip == st_.reexpand_hop_ip || ip == st_.reexpand_previous_ip ||
                    !s1.field(5).to_bool())
                    continue;
                // During a re-walk a start interface must run the protocol of the hop before it.
                if (!st_.reexpand_previous_ip.empty() &&
                    !(arrival_protocol == st_.walk_protocol && !arrival_protocol.empty() &&
                      interface_runs_protocol(arrival_protocol, ip)))
                    continue;
                // When the probe answers on its own source device, interfaces already on a
                // recorded path are not started from again.
                if (st_.probe.answering_device == st_.probe.source_device &&
                    member(st_.recorded_paths, ip))
                    continue;
                // From a console that is not a router, outside a re-walk, only a router interface
                // that sw_riplist links to the console device may start.
                if (!router_start && st_.reexpand_hop_ip.empty()) {
                    Recordset f =
                        q("SELECT * FROM sw_riplist WHERE sub_dev = ? AND mast_dev = ? "
                          "AND mast_int = ?",
                          {st_.probe.console_device, st_.probe.source_device, s1.text(6)});
                    if (f.eof()) continue;
                }
                start_ips.push_back(ip);
            }
        }

        for (const auto& s : start_ips) {
            // From a router the start interface becomes the packet's source address, which later
            // ACL checks match against.
            if (router_start) {
                st_.probe.packet_source_ip = s;
                inbound_ok = true;
            } else {
                inbound_ok = acl_permits(s, "inbound_check");
            }
            // The first start interface whose protocol in the route, OSPF or EIGRP table is not
            // "d" fixes the walk protocol and its table for the rest of the probe.
            if (st_.walk_protocol.empty()) {
                const std::string tables[] = {t_.route_ip_table, t_.ospf_ip_table,
                                              t_.eigrp_ip_table};
                for (const auto& table : tables) {
                    Recordset r =
                        q("SELECT nw_protocol FROM " + table + " WHERE ip = ? ORDER BY rowid", {s});
                    if (!r.eof() && r.text(0) != "d") {
                        st_.walk_protocol = r.text(0);
                        st_.walk_protocol_table = table;
                        break;
                    }
                }
            }
            // Keeps visited at least one slot past visited_top, so the store below stays in range.
            if (static_cast<long>(visited.size()) < visited_top + 1)
                visited.resize(static_cast<std::size_t>(visited_top) + 1);
            current_path.assign(1, "");
            // Area values are taken only when the start interface has an OSPF row; otherwise
            // current and candidate keep earlier values.
            const L2 l2 = layer2(s, o());
            if (l2.found) {
                current = l2.own;
                candidate = l2.far;
                virtual_link = l2.vl;
            }
            if (member(visited, s) || !layer2_ok || !inbound_ok) continue;
            visited[static_cast<std::size_t>(visited_top)] = s;
            current_path[0] = s;
            // From a router or a translating device the first hop is the start interface's next
            // hop; otherwise the start interface is itself the first arrival, on its own device.
            const bool router_hop = router_start || translated;
            if (router_hop) {
                Recordset r =
                    q("SELECT rd.dev_name, ri.ip, ri.next_hopip, ri.next_hop_devname, "
                      "ri.next_hop_intname, ri.int_status, ri.next_hopmask" +
                          rj() + "WHERE ri.ip = ? ORDER BY ri.rowid, rd.rowid",
                      {s});
                if (!r.eof()) {
                    start_device = r.text(0);
                    arrival_device = r.text(3);
                    st_.next_hop_ip = r.text(2);
                    st_.next_hop_mask = r.text(6);
                }
                // The next hop's inbound list must admit the packet.
                inbound_ok = acl_permits(st_.next_hop_ip, "inbound_check");
            } else {
                Recordset r = q("SELECT rd.dev_name, ri.mask" + rj() +
                                    "WHERE ri.ip = ? ORDER BY ri.rowid, rd.rowid",
                                {s});
                if (!r.eof()) {
                    start_device = r.text(0);
                    arrival_device = r.text(0);
                    st_.next_hop_mask = r.text(1);
                }
                st_.next_hop_ip = s;
            }
            const std::string nh = st_.next_hop_ip;
            if (!nh.empty() && nh != "UA" && nh != "NA") {
                arrival_protocol.clear();
                if (st_.walk_protocol == "o" || st_.walk_protocol == "r" ||
                    st_.walk_protocol == "e")
                    if (auto p = s2(nh)) arrival_protocol = *p;
                interface_up = is_interface_up(nh);
                on_subnet = true;
                // Only a router hop needs the next hop on the start interface's subnet.
                if (router_hop) on_subnet = is_next_hop_on_subnet(nh);
            }
            // A "UA", "NA" or empty next hop, a re-walk hop, a down interface, a next hop on the
            // source device, a failed layer 2 or an area change ends this start.
            if (nh.empty() || nh == "UA" || nh == "NA" || nh == st_.reexpand_hop_ip ||
                nh == st_.reexpand_previous_ip || !interface_up || !on_subnet ||
                (router_hop && (member(source_device_ips, nh) || member(st_.source_ips, nh))) ||
                !layer2_ok || !areas_match())
                continue;
            visited_top += 1;
            visited.push_back(nh);
            current_path.push_back(nh);
            if (destination_condition(nh, arrival_device, st_.next_hop_mask)) {
                st_.path_recorded = "True";
                record_path();
                return;
            }
            // Once across the link, the far end's area is the current one.
            current = candidate;
            Recordset rows = s8(arrival_device, &nh);
            // Any other interface of the arrival device that passes the destination test and all
            // row flags ends the search.
            for (; !rows.eof(); rows.move_next()) {
                evaluate_row(rows);
                if (destination_condition(rows.text("ip"), rows.text("dev_name"),
                                          rows.text("mask")) &&
                    runs_protocol && interface_up && area_ok && inbound_ok) {
                    st_.path_recorded = "True";
                    record_path();
                    return;
                }
            }
            // Rows are evaluated once to count the exits and again to fill the stack sized from
            // that count.
            long usable_count = 0;
            for (rows.move_first(); !rows.eof(); rows.move_next()) {
                evaluate_row(rows);
                if (usable_row(rows, nh)) ++usable_count;
            }
            gateway_of(arrival_device);
            if (usable_count > 0) {
                exit_stack.assign(static_cast<std::size_t>(usable_count), "");
                std::size_t n = 0;
                for (rows.move_first(); !rows.eof(); rows.move_next()) {
                    evaluate_row(rows);
                    if (usable_row(rows, nh)) exit_stack[n++] = rows.text("ip");
                }
                exit_top = static_cast<long>(n) - 1;
            }
            // No exits but a usable gateway: explore follows it; a path it records ends the
            // search, otherwise the stack it leaves goes to stack_walk.
            if (usable_count == 0 && gateway_usable) {
                st_.path_recorded = "False";
                explore(false, gateway_ip, gateway_device, arrival_device);
                if (st_.path_recorded == "True") return;
            }
            // Neither exits nor gateway: the stack is empty, so stack_walk returns at once.
            if (usable_count == 0 && !gateway_usable) {
                exit_top = -1;
                current_path.assign(1, "");
            }
            // true means a path was recorded; otherwise the next start interface begins with a
            // fresh stack.
            if (stack_walk()) return;
            exit_stack.assign(1, "");
            visited_top += 1;
        }
    }

    // Depth-first walk over exit_stack, whose top is exit_top: take the top exit, cross to its
    // next hop, then arrive, push that device's unvisited exits, follow its gateway, or drop the
    // exit and cut the path back. Returns true when a path is recorded, false when the stack runs
    // out.
    bool stack_walk() {
        while (true) {
            // Exits visited since they were pushed are popped and the path cut back to them; this
            // is also how an exit is removed once the exits pushed above it are done.
            while (exit_top >= 0 &&
                   member(visited, exit_stack[static_cast<std::size_t>(exit_top)])) {
                cut(current_path, exit_stack[static_cast<std::size_t>(exit_top)]);
                exit_top -= 1;
            }
            if (exit_top < 0) return false;
            const std::string p = exit_stack[static_cast<std::size_t>(exit_top)];
            // The ACL and layer 2 results for the exit are taken before it is marked visited.
            outbound_ok = acl_permits(p, "outbound_check");
            layer2(p, o());
            visited_top += 1;
            visited.resize(static_cast<std::size_t>(visited_top) + 1);
            visited[static_cast<std::size_t>(visited_top)] = p;
            // An empty trailing slot, left by cut or a reset, is filled instead of pushed after.
            if (!current_path.empty() && current_path.back().empty())
                current_path.back() = p;
            else
                current_path.push_back(p);
            // A failed layer 2 leaves the exit visited, so the next round pops it and cuts the
            // path.
            if (!layer2_ok) continue;
            if (o()) {
                Recordset r =
                    q("SELECT od.dev_name, oi.ip, oi.next_hopip, oi.next_hop_devname, "
                      "oi.next_hop_intname, oi.int_status, oi.int_area_num, oi.int_area_type, "
                      "oi.con_to_backbone, oi.nxt_int_area_num, oi.nxt_int_area_type, "
                      "oi.nxt_con_to_backbone, oi.next_hopmask, od.virtual_link" +
                          oj() + "WHERE oi.ip = ? ORDER BY oi.rowid, od.rowid",
                      {p});
                if (!r.eof()) {
                    st_.nat_next_hop_device = r.text(3);
                    st_.nat_next_hop_ip = r.text(2);
                    st_.nat_next_hop_mask = r.text("next_hopmask");
                    // The exit's own area becomes current and its next hop's area the candidate,
                    // so areas_match below needs both ends of the link in one area.
                    current = {true, r.field(6), r.field(7), r.field(8)};
                    candidate = {true, r.field(9), r.field(10), r.field(11)};
                    virtual_link = r.field(13).to_bool();
                }
            } else {
                Recordset r =
                    q("SELECT rd.dev_name, ri.ip, ri.next_hopip, ri.next_hop_devname, "
                      "ri.next_hop_intname, ri.int_status, ri.next_hopmask" +
                          rj() + "WHERE ri.ip = ? ORDER BY ri.rowid, rd.rowid",
                      {p});
                if (!r.eof()) {
                    st_.nat_next_hop_device = r.text(3);
                    st_.nat_next_hop_ip = r.text(2);
                    st_.nat_next_hop_mask = r.text("next_hopmask");
                }
            }
            const std::string nx = st_.nat_next_hop_ip;
            interface_up = false;
            if (nx != "UA" && !nx.empty()) interface_up = is_interface_up(nx);
            if (!nx.empty() && nx != "UA" && nx != "NA") {
                arrival_protocol.clear();
                if (st_.walk_protocol == "o" || st_.walk_protocol == "r" ||
                    st_.walk_protocol == "e")
                    if (auto pr = s2(nx)) arrival_protocol = *pr;
                on_subnet = is_next_hop_on_subnet(p);
            }
            // The exit is taken only when its next hop is a real address outside the source device
            // and the re-walk hops, is up, shares the exit's subnet, passes the outbound list and
            // the areas match.
            const bool taken = !nx.empty() && nx != "UA" && nx != "NA" &&
                               nx != st_.reexpand_hop_ip && nx != st_.reexpand_previous_ip &&
                               !member(source_device_ips, nx) && !member(st_.source_ips, nx) &&
                               interface_up && on_subnet && outbound_ok && areas_match();
            if (!taken) {
                // With a "UA", "NA" or empty next hop the exit stays and, being visited, is popped
                // next round; otherwise it is popped here and removed from the path.
                if (nx.empty() || nx == "UA" || nx == "NA") continue;
                exit_top -= 1;
                if (!current_path.empty()) current_path.pop_back();
                continue;
            }
            visited_top += 1;
            visited.resize(static_cast<std::size_t>(visited_top) + 1);
            visited[static_cast<std::size_t>(visited_top)] = nx;
            if (!current_path.empty() && current_path.back().empty())
                current_path.back() = nx;
            else
                current_path.push_back(nx);
            // From here layer2_ok speaks of the arrival interface and inbound_ok of its inbound
            // list.
            layer2(nx, false);
            current = candidate;
            if (nx != "UA" && !nx.empty()) inbound_ok = acl_permits(nx, "inbound_check");
            const std::string dev = st_.nat_next_hop_device;
            Recordset rows = s8(dev, nullptr);
            for (; !rows.eof(); rows.move_next()) {
                evaluate_row(rows);
                const std::string ip = rows.text("ip");
                // The arrival interface is held to the current area by number; every other
                // interface uses area_rule. Arriving at the destination address waives the inbound
                // list.
                const bool arrival_row = ip == nx;
                AreaValues row_area;
                if (o()) row_area = {true, rows.field(6), rows.field(7), rows.field(8)};
                const bool area_fit =
                    arrival_row ? (!o() || same_number(row_area, current)) : area_ok;
                if (destination_condition(ip, rows.text("dev_name"), rows.text("mask")) &&
                    runs_protocol && interface_up && layer2_ok && area_fit &&
                    (inbound_ok || nx == st_.destination_ip)) {
                    st_.path_recorded = "True";
                    record_path();
                    return true;
                }
            }
            long usable_count = 0;
            for (rows.move_first(); !rows.eof(); rows.move_next()) {
                evaluate_row(rows);
                // Only unvisited exits count, so a device reached twice does not loop.
                if (usable_row(rows, nx) && !member(visited, rows.text("ip"))) ++usable_count;
            }
            gateway_of(dev);
            if (usable_count > 0) {
                for (rows.move_first(); !rows.eof(); rows.move_next()) {
                    evaluate_row(rows);
                    if (usable_row(rows, nx) && !member(visited, rows.text("ip")))
                        exit_stack.push_back(rows.text("ip"));
                }
                // New exits sit above the one just taken, which stays below them until they are
                // exhausted.
                exit_top = static_cast<long>(exit_stack.size()) - 1;
                continue;
            }
            layer2(nx, false);
            // evaluate_row overwrote interface_up with the last row's value, so the arrival
            // interface is checked again before its destination test.
            if (nx != "UA" && !nx.empty()) interface_up = is_interface_up(nx);
            // With no exits the arrival interface itself may still be the destination.
            if (destination_condition(nx, dev, st_.nat_next_hop_mask) && interface_up &&
                layer2_ok) {
                st_.path_recorded = "True";
                record_path();
                return true;
            }
            // A backtracking gateway walk adds to the stack rather than replacing it; if no path
            // is recorded the loop goes on with what remains.
            if (gateway_usable) {
                st_.path_recorded = "False";
                explore(true, gateway_ip, gateway_device, arrival_device);
                if (st_.path_recorded == "True") return true;
                continue;
            }
            // Dead end: drop the exit and cut the path at it.
            exit_top -= 1;
            cut(current_path, p);
        }
    }

private:
    db::DatabaseSession& db_;
    const state::NetworkTableSet& t_;
    State& st_;

public:
    // visited_top indexes the last visited slot and exit_top the top of exit_stack, -1 when it is
    // empty.
    std::vector<std::string> source_device_ips, visited, current_path, exit_stack;
    long visited_top = 0, exit_top = 0;
    std::string arrival_device, start_device, arrival_protocol;
    bool inbound_ok = false, outbound_ok = false, interface_up = false, on_subnet = false,
         runs_protocol = false, layer2_ok = false, area_ok = false, nat_ok = false;
    // The areas on the two sides of the step being tested: the side the walk stands in and the
    // side it would enter.
    AreaValues current, candidate;
    bool virtual_link = false;
    std::string gateway_ip, gateway_device;
    bool gateway_up = false, gateway_on_subnet = false, gateway_usable = false;
};

void find_path(db::DatabaseSession& session, const state::NetworkTableSet& tables, State& st) {
    // Each walk gets a new Search, so its stack and visited list start empty while State carries
    // over between walks.
    Search(session, tables, st).find_path();
}

// For a console whose device row has index 3 (pc), its Ethernet0 next hop is the gateway, and the
// first of the route, OSPF and EIGRP tables giving that gateway a protocol other than "d" sets the
// walk protocol. For any other console the protocol stays empty for find_path to fix from its
// first start interface.
void find_pc_gateway_protocol(db::DatabaseSession& session, const state::NetworkTableSet& t,
                              State& st) {
    Recordset k =
        session.open_recordset("SELECT \"index\" FROM device WHERE Device_Name = ? ORDER BY rowid",
                               {st.probe.console_device});
    const bool pc = !k.eof() && k.field(0).to_int() == 3;
    st.walk_protocol.clear();
    st.walk_protocol_table.clear();
    if (!pc) return;
    st.next_hop_ip.clear();
    Recordset g = session.open_recordset(
        "SELECT rd.dev_name, ri.int_name, ri.next_hopip FROM " + t.rout_dev_table +
            " rd INNER JOIN " + t.route_ip_table +
            " ri ON rd.dev_no = ri.ref WHERE rd.dev_name = ? AND ri.int_name = 'Ethernet0' "
            "ORDER BY ri.rowid, rd.rowid",
        {st.probe.console_device});
    if (!g.eof()) st.next_hop_ip = g.text(2);
    // No next hop on Ethernet0 leaves the protocol empty.
    if (st.next_hop_ip.empty()) return;
    for (const auto& table : {t.route_ip_table, t.ospf_ip_table, t.eigrp_ip_table}) {
        if (!st.walk_protocol.empty()) break;
        Recordset r = session.open_recordset(
            "SELECT nw_protocol FROM " + table + " WHERE ip = ? ORDER BY rowid", {st.next_hop_ip});
        if (!r.eof() && r.text(0) != "d") {
            st.walk_protocol = r.text(0);
            st.walk_protocol_table = table;
        }
    }
}

// Steps shared by the three probes up to the walk; true on the immediate
// answer of the answering device.
bool prepare(db::DatabaseSession& session, const state::NetworkTableSet& t, State& st,
             const std::string& target) {
    // Re-walk indexes reset, so record_path takes no prefix on the first walk.
    st.destination_ip = target;
    st.reexpand_hop_index = 0;
    st.reexpand_path_start = 0;
    Recordset s1 = session.open_recordset("SELECT rd.dev_name, ri.ip, ri.int_name FROM " +
                                          t.rout_dev_table + " rd INNER JOIN " + t.route_ip_table +
                                          " ri ON rd.dev_no = ri.ref ORDER BY ri.rowid, rd.rowid");
    // The answering device's own address answers when its line protocol is up.
    for (; !s1.eof(); s1.move_next())
        if (s1.text(1) == st.destination_ip && s1.text(0) == st.probe.answering_device &&
            s1.text(1) != "UA") {
            // Unlike is_interface_up, an interface the line states do not know does not answer
            // here.
            const auto line = line_states(session, t, st).of(s1.text(0), s1.text(2));
            if (line && line->protocol_up) return true;
        }
    // Source addresses are gathered only when there is no immediate answer.
    st.source_ips.clear();
    for (s1.move_first(); !s1.eof(); s1.move_next())
        if (s1.text(0) == st.probe.source_device && s1.text(1) != "UA" && !s1.text(1).empty())
            st.source_ips.push_back(s1.text(1));
    return false;
}

Outcome finish(State& st) {
    // Reachable when at least one path was recorded past the initial empty slot; paths and offsets
    // are returned as they stand.
    return {st.recorded_paths.size() > 1, st.recorded_paths, st.path_end_offsets};
}

std::string block(const std::string& a) {
    // One canned successful ping output for address a, used as one traceroute line.
    return std::string(kCrLf) + "Type escape sequence to abort." + kCrLf +
           "Sending 5,100-byte ICMP Echos to " + " " + a + " ," + kCrLf +
           "Timeout is 2 seconds:" + kCrLf + " !!!!! " + kCrLf +
           "Success rate is 100 percent (5/5), round-trip min/avg/max = 6/6/6 ms";
}

}  // namespace

Outcome check_ping_reachable(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                             const Probe& probe, const std::string& target) {
    State st;
    st.probe = probe;
    // An answer from the target device itself reaches without any paths.
    if (prepare(session, tables, st, target)) return {true, {}, {}};
    {
        // Search serves here only for its NAT query and goes out of scope before the walk.
        Search nat(session, tables, st);
        if (nat.is_nat_inside_global()) return {true, {}, {}};
    }
    // The protocol comes first: find_path fixes walk_protocol itself only while it is still empty.
    find_pc_gateway_protocol(session, tables, st);
    find_path(session, tables, st);
    return finish(st);
}

Outcome check_telnet_reachable(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                               const Probe& probe, const std::string& target) {
    // Same steps as check_ping_reachable without the inside global shortcut.
    State st;
    st.probe = probe;
    if (prepare(session, tables, st, target)) return {true, {}, {}};
    find_pc_gateway_protocol(session, tables, st);
    find_path(session, tables, st);
    return finish(st);
}

std::optional<std::string> run_traceroute(db::DatabaseSession& session,
                                          const state::NetworkTableSet& tables, const Probe& probe,
                                          const std::string& traced, const std::string& shown,
                                          std::size_t path_limit, bool& gave_up) {
    gave_up = false;
    State st;
    st.probe = probe;
    // An immediate answer prints the shown address alone.
    if (prepare(session, tables, st, traced)) return block(shown) + kCrLf;
    find_pc_gateway_protocol(session, tables, st);
    find_path(session, tables, st);
    // The bound is read each round, so paths recorded by the re-walks below are re-walked in turn,
    // until their count passes path_limit.
    for (std::size_t j = 1; j <= st.path_end_offsets.size() - 1; ++j) {
        // Too many paths: give up and return nothing.
        if (st.path_end_offsets.size() - 1 > path_limit) {
            gave_up = true;
            return std::nullopt;
        }
        const long long s = static_cast<long long>(st.path_end_offsets[j - 1]);
        const long long e = static_cast<long long>(st.path_end_offsets[j]);
        // Hops come in pairs of exit and next hop, so k steps over the exits from the last pair
        // back to the first. Example: a path A,B,C,D from offset 0 to 4 re-walks C, then A.
        for (long long k = e - 2; k >= s; k -= 2) {
            st.reexpand_previous_ip.clear();
            st.reexpand_path_start = static_cast<std::size_t>(s);
            const auto at = static_cast<std::size_t>(k);
            // A hop that is the destination, an empty slot, or one equal to its next hop is not
            // re-walked, nor is any hop after the destination in its path.
            if (st.recorded_paths[at] == st.destination_ip || st.recorded_paths[at].empty() ||
                st.recorded_paths[at + 1] == st.recorded_paths[at])
                continue;
            bool through = false;
            for (long long i = s; i < k; ++i)
                if (st.recorded_paths[static_cast<std::size_t>(i)] == st.destination_ip)
                    through = true;
            if (through) continue;
            st.reexpand_hop_ip = st.recorded_paths[at];
            st.reexpand_hop_index = at;
            st.reexpand_next_ip = st.recorded_paths[at + 1];
            // The hop before, when this path has one and it is not the destination, is excluded
            // from the re-walk too.
            if (k > s && k > 0 && st.recorded_paths[at - 1] != st.destination_ip)
                st.reexpand_previous_ip = st.recorded_paths[at - 1];
            Recordset r =
                session.open_recordset("SELECT next_hop_devname FROM " + tables.route_ip_table +
                                           " WHERE ip = ? ORDER BY rowid",
                                       {st.reexpand_next_ip});
            // The re-walk starts from the device that the next hop's row names as its next hop
            // device; find_path then starts from that device's interfaces other than the hop and
            // the hop before, and record_path prepends the hops ahead of the hop.
            if (!r.eof()) st.probe.source_device = r.text(0);
            find_path(session, tables, st);
        }
    }
    // Cleared so no later walk excludes them.
    st.reexpand_next_ip.clear();
    st.reexpand_previous_ip.clear();
    st.reexpand_hop_ip.clear();

    // pick_best_path
    if (st.recorded_paths.size() - 1 == 0) return std::nullopt;
    // Nothing recorded means no output.
    std::size_t best_start = 0, best_end = 0;
    std::int64_t minimum = 0;
    for (std::size_t j = 0; j + 1 < st.path_end_offsets.size(); ++j) {
        // Sums the metrics of the exits, every second entry from the path's start, in the walk
        // protocol's table; the first path with a strictly lower sum wins, so ties keep the
        // earlier path. Example: sums 20, 15 and 15 choose the second path.
        const std::size_t s = st.path_end_offsets[j], e = st.path_end_offsets[j + 1] - 1;
        std::int64_t sum = 0;
        for (std::size_t i = s; i <= e; i += 2) {
            if (st.walk_protocol_table.empty()) continue;
            Recordset m = session.open_recordset(
                "SELECT metric FROM " + st.walk_protocol_table + " WHERE ip = ? ORDER BY rowid",
                {st.recorded_paths[i]});
            if (!m.eof()) sum += m.field(0).to_int();
        }
        if (j == 0 || sum < minimum) {
            minimum = sum;
            best_start = s;
            best_end = e;
        }
    }
    std::string out;
    std::string last;
    // One block per hop of the chosen path, skipping empty slots.
    for (std::size_t i = best_start; i <= best_end; ++i) {
        if (st.recorded_paths[i].empty()) continue;
        out += block(st.recorded_paths[i]) + kCrLf;
        last = st.recorded_paths[i];
    }
    // The traced address closes the output unless it is already the last hop, and the shown
    // address follows when it differs from the traced one.
    if (traced != last) out += block(traced) + kCrLf;
    if (shown != traced) out += block(shown);
    return out;
}

}  // namespace vexlab::test::reference
