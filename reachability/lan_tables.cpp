/*
 * Keeps two tables about the LANs behind router interfaces. sw_riplist gets a row for each switch
 * or PC the search reaches from a router interface, with that interface's device, name and stored
 * address. eth_iplist gets each pair of a router Ethernet address and a LAN member's address in
 * the same subnet. The whole-network builders read the cabling once into Cabling, walk each router
 * interface's LAN with find_uplinks, pair the addresses with all_pairs and write the rows through
 * insert_rows. The address-change functions take a LAN's members from sw_riplist, so that table
 * must be built first, and they repair only the rows of the changed address through sync_rows.
 */
#include "reachability/lan_tables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/interface_kind.h"
#include "reachability/ipv4.h"
#include "state/device_settings.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

using text::iequals;
using text::lower;

// Values of the device table's "index" column; lan_hosts repeats the switch value as the literal 2
// in its SQL, so the two must change together.
constexpr int kRouterKind = 1;
constexpr int kSwitchKind = 2;

// Address texts that hold no address.
bool is_unassigned(std::string_view address) {
    // Case-insensitive: "ua" and "UA" both count as no address, and so does the empty text.
    return address.empty() || iequals(address, state::marker::kUnassigned) ||
           iequals(address, state::marker::kNotApplicable) || iequals(address, "Unassigned") ||
           iequals(address, state::marker::kNill);
}

// Takes an interface name rather than a kind, classifying it through interface_kind, so callers
// here can pass the int_name text straight from a row.
bool is_ethernet(std::string_view interface) {
    return reachability::is_ethernet(interface_kind(interface));
}

// master is the router interface's address, sub the LAN member's; the ordering lets std::set drop
// a pair already seen, matched by exact text in both fields.
struct Pair {
    std::string master, sub;
    bool operator<(const Pair& other) const {
        return std::tie(master, sub) < std::tie(other.master, other.sub);
    }
};

// The whole-network builders go on past a failing statement: a read that
// fails counts as one that found nothing, a row that cannot be written is
// left out.
template <class Work>
void skipping_failures(Work&& work) {
    // Only DbError is swallowed; any other exception still propagates, and whatever the work wrote
    // before the failure stays written.
    try {
        work();
    } catch (const db::DbError&) {
    }
}

enum class OnFailure { Throw, SkipRow };

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes any number of rows with one statement: the rows travel as one bound
// JSON array of arrays.  With SkipRow, when that statement fails the rows are
// written one by one and those that fail on their own are left out.
void insert_rows(db::DatabaseSession& session, const std::string& table,
                 const std::vector<std::string>& columns,
                 const std::vector<std::vector<db::Value>>& rows,
                 OnFailure on_failure = OnFailure::Throw) {
    // No rows means no statement at all, so an empty json_each is never sent.
    if (rows.empty()) return;
    std::string list, extracts, marks;
    // For columns {master_ip, sub_ip} this builds "master_ip, sub_ip", "json_extract(value,
    // '$[0]'), json_extract(value, '$[1]')" and "?, ?", the last used only by the row-by-row
    // fallback.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        list += (i ? ", " : "") + columns[i];
        extracts +=
            (i ? ", " : "") + std::string("json_extract(value, '$[") + std::to_string(i) + "]')";
        marks += i ? ", ?" : "?";
    }
    // Every non-null value travels as JSON text through to_text, so json_extract hands each column
    // a text value; a null value becomes JSON null and arrives as SQL NULL.
    std::string json = "[";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        json += r ? ",[" : "[";
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            json += (c ? "," : "") + (rows[r][c].is_null() ? std::string("null")
                                                           : json_string(rows[r][c].to_text()));
        json += "]";
    }
    json += "]";
    // json_each's key is the array index, so ORDER BY key inserts the rows in vector order, and
    // later reads that sort by rowid see that order.
    const std::string sql = "INSERT INTO " + db::quote_identifier(table) + " (" + list +
                            ") SELECT " + extracts + " FROM json_each(?) ORDER BY key";
    // With Throw a failing insert propagates and none of the rows is written.
    if (on_failure == OnFailure::Throw) {
        session.execute(sql, {json});
        return;
    }
    try {
        session.execute(sql, {json});
    } catch (const db::DbError&) {
        const std::string one =
            "INSERT INTO " + db::quote_identifier(table) + " (" + list + ") VALUES (" + marks + ")";
        // Each row is its own statement here, so one bad row loses only itself; every row is
        // expected to hold one value per column.
        for (const auto& row : rows) skipping_failures([&] { session.execute(one, row); });
    }
}

struct Address {
    std::string ip, mask;
};

// The switches' management addresses, by device name in lower case.
std::unordered_map<std::string, Address> management_addresses(
    db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    // The variables table has one column per device, and each wanted variable is a row whose cell
    // for a device holds that device's value.
    std::unordered_map<std::string, Address> found;
    const auto devices = state::device_columns(session, tables);
    if (devices.empty()) return found;
    std::string select = "SELECT Config_Variable";
    for (const auto& device : devices) select += ", " + db::quote_identifier(device);
    db::Recordset rows = session.open_recordset(
        select + " FROM " + db::quote_identifier(tables.routervariables_table) +
        " WHERE Config_Variable IN ('FastEthernet1_ip_address', "
        "'FastEthernet1_dec_mask') ORDER BY rowid");
    std::map<std::string, std::string> address, mask;
    for (; !rows.eof(); rows.move_next()) {
        // The WHERE keeps only the two variables, so any row that is not the address row is taken
        // as the mask row.
        const bool is_address = iequals(rows.text(0), "FastEthernet1_ip_address");
        auto& cells = is_address ? address : mask;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const std::string device = lower(devices[i]);
            // Rows come in rowid order and only the first cell per lower-cased name is kept, so an
            // earlier row or column wins over a later duplicate.
            if (!cells.count(device)) cells[device] = rows.text(static_cast<int>(i) + 1);
        }
    }
    for (const auto& [device, ip] : address) {
        auto m = mask.find(device);
        // A device enters the result only when both its address and its mask were found.
        if (m != mask.end()) found[device] = {ip, m->second};
    }
    return found;
}

// The cabling of the network on show, read once: every interface row of every
// device, the kind of every device, and the switches' management addresses.
class Cabling {
public:
    struct Interface {
        std::string device, name, ip, mask, far_device;
        db::Value ip_value;  // as stored, for the uplink rows
    };

    // Each interface row is joined to its device row by dev_no = ref, and the rows are read in
    // rowid order, which later decides the order of the uplinks.
    Cabling(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
        db::Recordset rows = session.open_recordset(
            "SELECT d.dev_name, r.int_name, r.ip, r.mask, r.next_hop_devname FROM " +
            db::quote_identifier(tables.rout_dev_table) + " AS d INNER JOIN " +
            db::quote_identifier(tables.route_ip_table) +
            " AS r ON d.dev_no = r.ref ORDER BY r.rowid");
        interfaces_.reserve(rows.record_count());
        for (; !rows.eof(); rows.move_next()) {
            interfaces_.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3),
                                   rows.text(4), rows.field(2)});
            // The index keeps positions, not pointers; interfaces_ is never changed after
            // construction, so the pointers interfaces_of hands out stay valid while the Cabling
            // lives.
            by_device_[lower(interfaces_.back().device)].push_back(interfaces_.size() - 1);
        }

        db::Recordset kinds =
            session.open_recordset("SELECT Device_Name, \"index\" FROM " +
                                   db::quote_identifier("device") + " ORDER BY rowid DESC");
        // Read backwards so the first row of a name is the one that stays.
        for (; !kinds.eof(); kinds.move_next())
            kinds_[lower(kinds.text(0))] = static_cast<int>(kinds.field(1).to_int());

        management_ = management_addresses(session, tables);
    }

    const std::vector<Interface>& interfaces() const { return interfaces_; }

    // An unknown device gives an empty list.
    std::vector<const Interface*> interfaces_of(std::string_view device) const {
        std::vector<const Interface*> list;
        auto found = by_device_.find(lower(device));
        if (found != by_device_.end())
            for (std::size_t i : found->second) list.push_back(&interfaces_[i]);
        return list;
    }

    // Nothing for a name absent from the device table; comparing that result with kSwitchKind or
    // kRouterKind is then simply false.
    std::optional<int> kind(std::string_view name) const {
        auto found = kinds_.find(lower(name));
        if (found == kinds_.end()) return std::nullopt;
        return found->second;
    }

    // The addresses a switch or host is known by on its LAN: a switch's
    // management address, every interface address of any other device.
    std::vector<Address> addresses_of(std::string_view device) const {
        std::vector<Address> addresses;
        // A switch is known only by its management address; a switch with no such address
        // contributes none, and its port addresses are never used.
        if (kind(device) == kSwitchKind) {
            auto found = management_.find(lower(device));
            if (found != management_.end()) addresses.push_back(found->second);
            return addresses;
        }
        for (const auto* row : interfaces_of(device)) addresses.push_back({row->ip, row->mask});
        return addresses;
    }

private:
    std::vector<Interface> interfaces_;
    std::unordered_map<std::string, std::vector<std::size_t>> by_device_;
    std::unordered_map<std::string, int> kinds_;
    std::unordered_map<std::string, Address> management_;
};

// One sw_riplist row: a switch or PC on the LAN of a router interface.
struct Uplink {
    std::string member;
    const Cabling::Interface* port;
};

// The uplinks in the order the search finds them: for each router interface
// whose cable leads to a switch or PC, that device, then its own neighbours
// once per cable, then what lies further, each once, the device found last
// being searched next.  A name the device table does not know ends the LAN,
// as a router does.
std::vector<Uplink> find_uplinks(const Cabling& cabling) {
    // The Uplink rows point into cabling's interfaces, so cabling must outlive the result.
    std::vector<Uplink> uplinks;
    // A router or any name the device table lacks, such as an empty far end, stops the search
    // there.
    auto ends_lan = [&](const std::string& name) {
        auto kind = cabling.kind(name);
        return !kind || *kind == kRouterKind;
    };
    auto far_ends = [&](const std::string& device) {
        std::vector<std::string> names;
        for (const auto* row : cabling.interfaces_of(device)) names.push_back(row->far_device);
        return names;
    };
    // Keyed per router interface, so a device can be recorded under several router interfaces,
    // while under one interface the later search adds it only once.
    std::map<std::string, std::set<std::string>> recorded;  // router|interface -> devices
    for (const auto& port : cabling.interfaces()) {
        // Only router interfaces whose cable leads to a known switch or PC start a search.
        if (cabling.kind(port.device) != kRouterKind || ends_lan(port.far_device)) continue;
        auto& found = recorded[lower(port.device) + "|" + lower(port.name)];
        auto record = [&](const std::string& device) {
            found.insert(lower(device));
            uplinks.push_back({device, &port});
        };
        record(port.far_device);
        std::vector<std::string> pending;
        // The first device's neighbours are recorded without the seen check, so two cables to the
        // same switch give two rows for it.
        for (const auto& far : far_ends(port.far_device))
            if (!ends_lan(far)) {
                record(far);
                pending.push_back(far);
            }
        // next points at the device to scan; finding a new device appends it and jumps next to it,
        // and a scan that adds nothing steps next back one. Example: S1's neighbours S2 and S3
        // give pending [S2, S3] and next 1; S3 adds S4, next 2; S4 adds nothing, next 1; S3 and
        // then S2 add nothing, next -1, and the loop ends.
        long next = static_cast<long>(pending.size()) - 1;
        while (next >= 0) {
            const std::string device = pending[static_cast<std::size_t>(next)];
            bool added = false;
            for (const auto& far : far_ends(device))
                if (!ends_lan(far) && !found.count(lower(far))) {
                    added = true;
                    record(far);
                    pending.push_back(far);
                    next = static_cast<long>(pending.size()) - 1;
                }
            // Each device is added only once through the seen check and next drops when nothing is
            // added, so the loop ends.
            if (!added) --next;
        }
    }
    return uplinks;
}

// The column order is sub_dev, mast_ip, mast_int, mast_dev, matching the column lists the builders
// pass. mast_ip is the value as stored, so a null stays null.
std::vector<std::vector<db::Value>> uplink_rows(const std::vector<Uplink>& uplinks) {
    std::vector<std::vector<db::Value>> rows;
    rows.reserve(uplinks.size());
    for (const auto& uplink : uplinks)
        rows.push_back(
            {uplink.member, uplink.port->ip_value, uplink.port->name, uplink.port->device});
    return rows;
}

void add_pair(std::vector<Pair>& pairs, std::set<Pair>& seen, const std::string& router_ip,
              const std::string& router_mask, const Address& host) {
    if (is_unassigned(router_ip) || is_unassigned(host.ip)) return;
    if (!same_lan(router_ip, router_mask, host.ip, host.mask)) return;
    Pair pair{router_ip, host.ip};
    if (seen.insert(pair).second) pairs.push_back(std::move(pair));
}

// Every pair of a router Ethernet address and an address on its LAN, router
// interface by router interface.
std::vector<Pair> all_pairs(const Cabling& cabling, const std::vector<Uplink>& uplinks) {
    // Only Ethernet router interfaces pair. A member recorded twice yields the same pairs again,
    // and seen drops the repeats.
    std::vector<Pair> pairs;
    std::set<Pair> seen;
    for (const auto& uplink : uplinks)
        if (is_ethernet(uplink.port->name))
            for (const auto& host : cabling.addresses_of(uplink.member))
                add_pair(pairs, seen, uplink.port->ip, uplink.port->mask, host);
    return pairs;
}

// Writes the pairs the table does not hold yet.
void insert_missing(db::DatabaseSession& session, const std::vector<Pair>& pairs) {
    // Reads the whole table once and compares exact texts, so a pair differing only in letter case
    // or leading zeros counts as missing.
    std::set<Pair> present;
    db::Recordset rows = session.open_recordset("SELECT master_ip, sub_ip FROM " +
                                                db::quote_identifier("eth_iplist"));
    for (; !rows.eof(); rows.move_next()) present.insert({rows.text(0), rows.text(1)});
    std::vector<std::vector<db::Value>> missing;
    for (const auto& pair : pairs)
        if (!present.count(pair)) missing.push_back({pair.master, pair.sub});
    insert_rows(session, "eth_iplist", {"master_ip", "sub_ip"}, missing, OnFailure::SkipRow);
}

// Brings the rows of one address (`column` master_ip or sub_ip) to exactly
// `wanted`: the rows of the previous address go, those no longer wanted go,
// the missing ones come.  A fixed number of statements.
void sync_rows(db::DatabaseSession& session, const std::string& column, const std::string& other,
               const std::string& previous, const std::string& address,
               const std::vector<std::string>& wanted) {
    // Removes every row whose column holds the previous address, whichever interface wrote it,
    // before the new address's rows are reconciled.
    if (!is_unassigned(previous) && previous != address)
        session.execute(
            "DELETE FROM " + db::quote_identifier("eth_iplist") + " WHERE " + column + " = ?",
            {previous});
    // With no new address only that removal happens.
    if (is_unassigned(address)) return;
    std::set<std::string> present;
    std::vector<std::string> unwanted;
    const std::set<std::string> keep(wanted.begin(), wanted.end());
    // Example for column master_ip, address A, wanted {H1, H2} and present {H2, H3}: H3 is deleted
    // in one statement, H1 is inserted in one statement, and H2 is left alone.
    db::Recordset rows =
        session.open_recordset("SELECT " + other + " FROM " + db::quote_identifier("eth_iplist") +
                                   " WHERE " + column + " = ?",
                               {address});
    for (; !rows.eof(); rows.move_next()) {
        std::string value = rows.text(0);
        if (!keep.count(value)) unwanted.push_back(value);
        present.insert(std::move(value));
    }
    if (!unwanted.empty()) {
        std::string json = "[";
        for (std::size_t i = 0; i < unwanted.size(); ++i)
            json += (i ? "," : "") + json_string(unwanted[i]);
        session.execute("DELETE FROM " + db::quote_identifier("eth_iplist") + " WHERE " + column +
                            " = ? AND " + other + " IN (SELECT value FROM json_each(?))",
                        {address, json + "]"});
    }
    std::vector<std::vector<db::Value>> missing;
    std::set<std::string> added;
    // added drops a value wanted twice, so a duplicate in wanted is not inserted twice.
    for (const auto& value : wanted)
        if (!present.count(value) && added.insert(value).second)
            missing.push_back(column == "master_ip" ? std::vector<db::Value>{address, value}
                                                    : std::vector<db::Value>{value, address});
    // Throw mode, so a failed insert reaches the caller, unlike the whole-network builders.
    insert_rows(session, "eth_iplist", {"master_ip", "sub_ip"}, missing);
}

// The address changes take a LAN's members from sw_riplist, which records
// them for every router interface, so no change reads more of the network
// than the LAN concerned.

// The addresses of the switches and hosts on a router interface's LAN.
std::vector<Address> lan_hosts(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                               const std::string& device, const std::string& interface) {
    // The members are the sw_riplist rows of this router interface; those whose device table index
    // is the switch value are the switches.
    std::vector<Address> hosts;
    std::set<std::string> switches;
    db::Recordset members = session.open_recordset(
        "SELECT DISTINCT s.sub_dev FROM " + db::quote_identifier("sw_riplist") +
            " AS s WHERE s.mast_dev = ? AND s.mast_int = ? "
            "AND s.sub_dev IN (SELECT Device_Name FROM " +
            db::quote_identifier("device") + " WHERE \"index\" = 2)",
        {device, interface});
    for (; !members.eof(); members.move_next()) switches.insert(lower(members.text(0)));
    if (!switches.empty()) {
        // The variables table is read only when the LAN holds a switch.
        const auto management = management_addresses(session, tables);
        for (const auto& name : switches) {
            auto found = management.find(name);
            if (found != management.end()) hosts.push_back(found->second);
        }
    }
    // Rows without an address pair with nothing, and a switch is known by
    // its management address, not by its ports.
    db::Recordset addresses = session.open_recordset(
        "SELECT d.dev_name, r.ip, r.mask FROM " + db::quote_identifier("sw_riplist") +
            " AS s INNER JOIN " + db::quote_identifier(tables.rout_dev_table) +
            " AS d ON d.dev_name = s.sub_dev INNER JOIN " +
            db::quote_identifier(tables.route_ip_table) +
            " AS r ON r.ref = d.dev_no WHERE s.mast_dev = ? AND s.mast_int = ? AND r.ip NOT IN "
            "('UA', 'NA')",
        {device, interface});
    // The exclusion compares lower-cased names because the switch set was lower-cased.
    for (; !addresses.eof(); addresses.move_next())
        if (!switches.count(lower(addresses.text(0))))
            hosts.push_back({addresses.text(1), addresses.text(2)});
    return hosts;
}

// The router Ethernet interfaces whose LAN a switch or host is on, with their
// present addresses.
std::vector<Address> lan_routers(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                                 const std::string& member) {
    // Rows come in sw_riplist rowid order, and a router interface met more than once is listed
    // more than once; sync_rows later drops the repeats.
    std::vector<Address> routers;
    db::Recordset rows = session.open_recordset(
        "SELECT r.ip, r.mask, r.int_name FROM " + db::quote_identifier("sw_riplist") +
            " AS s INNER JOIN " + db::quote_identifier(tables.rout_dev_table) +
            " AS d ON d.dev_name = s.mast_dev INNER JOIN " +
            db::quote_identifier(tables.route_ip_table) +
            " AS r ON r.ref = d.dev_no AND r.int_name = s.mast_int WHERE s.sub_dev = ? ORDER BY "
            "s.rowid",
        {member});
    for (; !rows.eof(); rows.move_next())
        if (is_ethernet(rows.text(2))) routers.push_back({rows.text(0), rows.text(1)});
    return routers;
}

}  // namespace

void rebuild_lan_tables(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    // The two deletes run outside skipping_failures, so their failure reaches the caller; if the
    // later reads fail, both tables stay empty.
    session.execute("DELETE FROM " + db::quote_identifier("eth_iplist"));
    session.execute("DELETE FROM " + db::quote_identifier("sw_riplist"));
    skipping_failures([&] {
        const Cabling cabling(session, tables);
        const auto uplinks = find_uplinks(cabling);
        std::vector<std::vector<db::Value>> rows;
        for (const auto& pair : all_pairs(cabling, uplinks))
            rows.push_back({pair.master, pair.sub});
        // eth_iplist is written before sw_riplist; a failed statement at this point skips rows and
        // does not stop the sw_riplist write.
        insert_rows(session, "eth_iplist", {"master_ip", "sub_ip"}, rows, OnFailure::SkipRow);
        insert_rows(session, "sw_riplist", {"sub_dev", "mast_ip", "mast_int", "mast_dev"},
                    uplink_rows(uplinks), OnFailure::SkipRow);
    });
}

// Adds only missing pairs: sw_riplist is left as it is, and no pair is removed even if its
// addresses no longer share a LAN.
void add_lan_members(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    skipping_failures([&] {
        const Cabling cabling(session, tables);
        insert_missing(session, all_pairs(cabling, find_uplinks(cabling)));
    });
}

// Appends rows and clears nothing first.
void build_sw_riplist(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    skipping_failures([&] {
        const Cabling cabling(session, tables);
        insert_rows(session, "sw_riplist", {"sub_dev", "mast_ip", "mast_int", "mast_dev"},
                    uplink_rows(find_uplinks(cabling)), OnFailure::SkipRow);
    });
}

void router_address_changed(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                            const std::string& device, const std::string& interface,
                            const std::string& previous_address, const std::string& previous_mask) {
    // The interface's address is read back from its row, so it is the one already stored;
    // previous_address and previous_mask describe the state before the change. The first row in
    // rowid order wins.
    db::Recordset port = session.open_recordset(
        "SELECT r.ip, r.mask FROM " + db::quote_identifier(tables.rout_dev_table) +
            " AS d INNER JOIN " + db::quote_identifier(tables.route_ip_table) +
            " AS r ON d.dev_no = r.ref WHERE d.dev_name = ? AND r.int_name = ? ORDER BY r.rowid "
            "LIMIT 1",
        {device, interface});
    // An interface the view does not hold changes nothing.
    if (port.eof()) return;
    const std::string address = port.text(0), mask = port.text(1);
    // The port's sw_riplist rows keep their members and take the new address whatever happens
    // next.
    session.execute("UPDATE " + db::quote_identifier("sw_riplist") +
                        " SET mast_ip = ? WHERE mast_dev = ? AND mast_int = ?",
                    {address, device, interface});
    const auto subnet = network_text(address, mask);
    if (is_ethernet(interface) && !is_unassigned(previous_address) && subnet &&
        subnet == network_text(previous_address, previous_mask)) {
        if (previous_address != address)
            session.execute("UPDATE " + db::quote_identifier("eth_iplist") +
                                " SET master_ip = ? WHERE master_ip = ?",
                            {address, previous_address});
        return;
    }
    // Otherwise the hosts are recomputed; a non-Ethernet interface or a missing address leaves the
    // list empty, so sync_rows removes this address's pairs and adds none.
    std::vector<std::string> hosts;
    if (is_ethernet(interface) && !is_unassigned(address))
        for (const auto& host : lan_hosts(session, tables, device, interface))
            if (!is_unassigned(host.ip) && same_lan(address, mask, host.ip, host.mask))
                hosts.push_back(host.ip);
    sync_rows(session, "master_ip", "sub_ip", previous_address, address, hosts);
}

void router_address_removed(db::DatabaseSession& session, const std::string& device,
                            const std::string& interface, const std::string& previous_address) {
    // Membership rows stay and only mast_ip takes the unassigned marker, so a later address on
    // this interface can still find its LAN through sw_riplist.
    if (!is_unassigned(previous_address))
        session.execute(
            "DELETE FROM " + db::quote_identifier("eth_iplist") + " WHERE master_ip = ?",
            {previous_address});
    session.execute("UPDATE " + db::quote_identifier("sw_riplist") +
                        " SET mast_ip = ? WHERE mast_dev = ? AND mast_int = ?",
                    {state::marker::kUnassigned, device, interface});
}

void host_address_changed(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                          const std::string& device, const std::string& previous_address,
                          const std::string& address, const std::string& mask) {
    // The routers come from the sw_riplist rows naming this device, kept only where the router's
    // address and the new address share a subnet under their own masks.
    std::vector<std::string> routers;
    if (!is_unassigned(address))
        for (const auto& router : lan_routers(session, tables, device))
            if (!is_unassigned(router.ip) && same_lan(router.ip, router.mask, address, mask))
                routers.push_back(router.ip);
    sync_rows(session, "sub_ip", "master_ip", previous_address, address, routers);
}

void host_address_removed(db::DatabaseSession& session, const std::string& previous_address) {
    // Removes every pair in which the previous address was the LAN member; sw_riplist is
    // untouched.
    if (!is_unassigned(previous_address))
        session.execute("DELETE FROM " + db::quote_identifier("eth_iplist") + " WHERE sub_ip = ?",
                        {previous_address});
}

}  // namespace vexlab::reachability
