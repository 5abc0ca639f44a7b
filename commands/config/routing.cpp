#include "commands/config/routing.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "commands/config/address_rules.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/ipv4.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands {

namespace {

using db::quote_identifier;

constexpr const char* kBackboneNotStub = "Backbone area(Area 0) cannot be set as stub type";
constexpr const char* kStubNotTransit = "Stub areas cannot act as transit areas";

std::string q(const std::string& table) {
    return quote_identifier(table);
}

// "Mark area X": the area reaches the backbone, seen from its own
// interfaces and from the interfaces that face them.
void mark_area(const DeviceScope& scope, std::int64_t area) {
    const std::string ospf = q(scope.tables.ospf_ip_table);
    scope.session.execute("UPDATE " + ospf + " SET con_to_backbone = 1 WHERE int_area_num = ?",
                          {area});
    scope.session.execute(
        "UPDATE " + ospf + " SET nxt_con_to_backbone = 1 WHERE nxt_int_area_num = ?", {area});
}

// The distinct areas of a router's OSPF interfaces, in row order.
std::vector<std::int64_t> areas_of(const DeviceScope& scope, std::int64_t device) {
    db::Recordset rows = scope.session.open_recordset(
        "SELECT int_area_num FROM " + q(scope.tables.ospf_ip_table) +
            " WHERE ref = ? AND int_area_num IS NOT NULL ORDER BY rowid",
        {device});
    std::vector<std::int64_t> areas;
    for (; !rows.eof(); rows.move_next()) {
        const std::int64_t area = rows.field(0).to_int();
        if (std::find(areas.begin(), areas.end(), area) == areas.end()) areas.push_back(area);
    }
    return areas;
}

bool has_area(const std::vector<std::int64_t>& areas, std::int64_t area) {
    return std::find(areas.begin(), areas.end(), area) != areas.end();
}

// OSPF on one interface address that the network line covers.
void enrol_ospf_interface(const DeviceScope& scope, std::int64_t device, const std::string& address,
                          std::int64_t area, const std::string& statement) {
    const auto& t = scope.tables;
    const std::string ospf = q(t.ospf_ip_table);
    scope.session.execute("UPDATE " + ospf +
                              " SET nw_protocol = 'o', int_area_num = ?, nwnum = ? WHERE ip = ? "
                              "AND ref = ?",
                          {area, statement, address, device});

    // The router at the other end learns which area the link is in.
    db::Recordset own =
        scope.session.open_recordset("SELECT next_hop_devname, next_hop_intname FROM " + ospf +
                                         " WHERE ip = ? AND ref = ? ORDER BY rowid LIMIT 1",
                                     {address, device});
    if (!own.eof()) {
        const std::string peer = own.text(0), peer_interface = own.text(1);
        if (!peer.empty() && peer != state::marker::kUnassigned && !peer_interface.empty() &&
            peer_interface != state::marker::kUnassigned)
            if (auto peer_number = device_number(scope.session, t.rout_dev_table, peer))
                scope.session.execute(
                    "UPDATE " + ospf + " SET nxt_int_area_num = ? WHERE int_name = ? AND ref = ?",
                    {area, peer_interface, *peer_number});
    }

    if (area != 0) {
        if (has_area(areas_of(scope, device), 0)) mark_area(scope, area);
        const bool connected =
            !scope.session
                 .scalar("SELECT 1 FROM " + ospf +
                             " WHERE int_area_num = ? AND con_to_backbone <> 0 LIMIT 1",
                         {area})
                 .is_null();
        if (connected) mark_area(scope, area);
    } else {
        for (std::int64_t each : areas_of(scope, device))
            if (each != -1) mark_area(scope, each);
    }
}

bool network_matches(RoutingProtocol protocol, const std::string& address, const std::string& mask,
                     const std::string& network, const std::string& wildcard) {
    if (protocol == RoutingProtocol::Ospf) return wildcard_rule_matches(address, network, wildcard);
    return network_rule_matches(address, mask, network);
}

// The statement as the router keeps it: RIP and EIGRP keep the classful
// network, OSPF the network and wildcard as typed (the area goes with the
// interface).
std::string kept_statement(RoutingProtocol protocol, const std::string& network,
                           const std::string& wildcard) {
    if (protocol == RoutingProtocol::Ospf) return network + " " + wildcard;
    return classful_network(network).value_or(network);
}

// The routing view a process enrols its interfaces in.
std::string view_of(const state::NetworkTableSet& tables, RoutingProtocol protocol) {
    return protocol == RoutingProtocol::Rip     ? tables.route_ip_table
           : protocol == RoutingProtocol::Eigrp ? tables.eigrp_ip_table
           : protocol == RoutingProtocol::Ospf  ? tables.ospf_ip_table
                                                : std::string();
}

constexpr RoutingProtocol kProcesses[] = {RoutingProtocol::Rip, RoutingProtocol::Eigrp,
                                          RoutingProtocol::Ospf};

const std::string kStatements = quote_identifier("network_statement");

void insert_statement(db::DatabaseSession& session, std::int64_t router,
                      const NetworkStatement& statement) {
    session.execute("INSERT INTO " + kStatements +
                        " (dev_ref, protocol, network, wildcard, area) VALUES (?, ?, ?, ?, ?)",
                    {router, protocol_letter(statement.protocol), statement.network,
                     statement.wildcard, statement.area});
}

// The statement after the router's others, unless it keeps it already.
void keep_statement(db::DatabaseSession& session, std::int64_t router,
                    const NetworkStatement& statement) {
    for (const auto& kept : network_statements(session, router, statement.protocol))
        if (kept == statement) return;
    insert_statement(session, router, statement);
}

// The wildcard bits of a mask: 255.255.255.0 gives 0.0.0.255.
std::optional<std::string> wildcard_of(const std::string& mask) {
    const auto parts = address_parts(mask);
    if (!parts) return std::nullopt;
    std::string text;
    for (const std::uint32_t part : *parts)
        text += (text.empty() ? "" : ".") + std::to_string(255 - part);
    return text;
}

// The statement an enrolled interface row implies, for a network whose file
// kept none.
std::optional<NetworkStatement> implied_statement(RoutingProtocol protocol, const std::string& ip,
                                                  const std::string& mask, const std::string& nwnum,
                                                  const std::string& area) {
    NetworkStatement statement{protocol, {}, {}, {}};
    if (protocol != RoutingProtocol::Ospf) {
        if (address_parts(nwnum)) {
            statement.network = nwnum;
        } else if (auto subnet = reachability::network_text(ip, mask)) {
            statement.network = *subnet;
        } else {
            return std::nullopt;
        }
        return statement;
    }
    // -1 is the row's "no area".
    if (whole_number(area).value_or(-1) < 0) return std::nullopt;
    statement.area = area;
    const auto words = text::split(nwnum, " ");
    if (words.size() == 2 && address_parts(words[0]) && address_parts(words[1])) {
        statement.network = words[0];
        statement.wildcard = words[1];
        return statement;
    }
    const auto subnet = reachability::network_text(ip, mask);
    const auto wildcard = wildcard_of(mask);
    if (!subnet || !wildcard) return std::nullopt;
    statement.network = *subnet;
    statement.wildcard = *wildcard;
    return statement;
}

bool translation_matches(RoutingProtocol protocol, const std::string& address,
                         const std::string& network, const std::string& wildcard) {
    if (protocol == RoutingProtocol::Ospf) return wildcard_rule_matches(address, network, wildcard);
    return classful_rule_matches(address, network);
}

void tag_translations(const DeviceScope& scope, RoutingProtocol protocol,
                      const std::string& network, const std::string& wildcard) {
    const auto nat_number = device_number(scope.session, scope.tables.nat_dev_table, scope.device);
    if (!nat_number) return;
    const std::string letter = protocol_letter(protocol);
    const std::string nat_inout = q(scope.tables.nat_inout_table);
    for (const auto& [address_column, protocol_column] :
         {std::pair{"inside_global", "in_gl_rprot"}, std::pair{"outside_global", "out_gl_rprot"}}) {
        db::Recordset rows =
            scope.session.open_recordset(std::string("SELECT DISTINCT ") + address_column +
                                             " FROM " + nat_inout + " WHERE ref = ?",
                                         {*nat_number});
        std::vector<std::string> matching;
        for (; !rows.eof(); rows.move_next())
            if (translation_matches(protocol, rows.text(0), network, wildcard))
                matching.push_back(rows.text(0));
        for (const auto& address : matching)
            scope.session.execute("UPDATE " + nat_inout + " SET " + protocol_column +
                                      " = ? WHERE " + address_column + " = ? AND ref = ?",
                                  {letter, address, *nat_number});
    }
}

void tag_pools(const DeviceScope& scope, std::int64_t device, RoutingProtocol protocol,
               const std::string& network, const std::string& wildcard) {
    db::Recordset rows = scope.session.open_recordset("SELECT beg_in_global, subnet_mask FROM " +
                                                          db::quote_identifier("nat_pool") +
                                                          " WHERE dev_ref = ? ORDER BY rowid",
                                                      {device});
    std::set<std::string> matching;
    for (; !rows.eof(); rows.move_next()) {
        const std::string first = rows.text(0);
        const bool matches = protocol == RoutingProtocol::Ospf
                                 ? wildcard_rule_matches(first, network, wildcard)
                                 : subnet_rule_matches(first, rows.text(1), network);
        if (matches) matching.insert(first);
    }
    for (const auto& first : matching)
        scope.session.execute("UPDATE " + db::quote_identifier("nat_pool") +
                                  " SET glob_port = ? WHERE beg_in_global = ? AND dev_ref = ?",
                              {protocol_letter(protocol), first, device});
}

}  // namespace

RoutingProtocol routing_protocol_of(std::string_view letter) {
    if (letter == "r") return RoutingProtocol::Rip;
    if (letter == "e") return RoutingProtocol::Eigrp;
    if (letter == "o") return RoutingProtocol::Ospf;
    return RoutingProtocol::None;
}

std::string protocol_letter(RoutingProtocol protocol) {
    switch (protocol) {
        case RoutingProtocol::Rip:
            return "r";
        case RoutingProtocol::Eigrp:
            return "e";
        case RoutingProtocol::Ospf:
            return "o";
        case RoutingProtocol::None:
            break;
    }
    return {};
}

std::vector<NetworkStatement> network_statements(db::DatabaseSession& session, std::int64_t router,
                                                 RoutingProtocol protocol) {
    std::vector<NetworkStatement> list;
    for (db::Recordset rows =
             session.open_recordset("SELECT network, wildcard, area FROM " + kStatements +
                                        " WHERE dev_ref = ? AND protocol = ? ORDER BY rowid",
                                    {router, protocol_letter(protocol)});
         !rows.eof(); rows.move_next())
        list.push_back({protocol, rows.text(0), rows.text(1), rows.text(2)});
    return list;
}

namespace {

// The router's interface addresses, in row order.
struct Address {
    std::string ip, mask;
};
std::vector<Address> interface_addresses(const DeviceScope& scope, std::int64_t device) {
    std::vector<Address> addresses;
    for (db::Recordset rows =
             scope.session.open_recordset("SELECT ip, mask FROM " + q(scope.tables.route_ip_table) +
                                              " WHERE ref = ? ORDER BY rowid",
                                          {device});
         !rows.eof(); rows.move_next())
        addresses.push_back({rows.text(0), rows.text(1)});
    return addresses;
}

// Enrols the router's interfaces in one process anew: each by the first of
// the process's statements that covers its address, none where none does.
void enrol_process(const DeviceScope& scope, std::int64_t device,
                   const std::vector<Address>& addresses, RoutingProtocol protocol) {
    const std::string view = q(view_of(scope.tables, protocol));
    const std::string letter = protocol_letter(protocol);
    std::vector<std::string> enrolled;
    if (protocol == RoutingProtocol::Ospf)
        for (db::Recordset rows = scope.session.open_recordset(
                 "SELECT int_name FROM " + view + " WHERE ref = ? AND nw_protocol = 'o'", {device});
             !rows.eof(); rows.move_next())
            enrolled.push_back(rows.text(0));
    scope.session.execute(
        "UPDATE " + view + " SET nw_protocol = 'd', nwnum = ? WHERE ref = ? AND nw_protocol = ?",
        {std::string(state::marker::kUnassigned), device, letter});
    const auto statements = network_statements(scope.session, device, protocol);
    for (const auto& address : addresses) {
        const auto covering =
            std::find_if(statements.begin(), statements.end(), [&](const auto& statement) {
                return network_matches(protocol, address.ip, address.mask, statement.network,
                                       statement.wildcard);
            });
        if (covering == statements.end()) continue;
        const std::string kept = kept_statement(protocol, covering->network, covering->wildcard);
        if (protocol == RoutingProtocol::Ospf)
            enrol_ospf_interface(scope, device, address.ip,
                                 whole_number(covering->area).value_or(0), kept);
        else
            scope.session.execute(
                "UPDATE " + view + " SET nw_protocol = ?, nwnum = ? WHERE ip = ? AND ref = ?",
                {letter, kept, address.ip, device});
    }
    // An interface no statement covers any more leaves its area.
    for (const auto& name : enrolled)
        scope.session.execute("UPDATE " + view +
                                  " SET int_area_num = -1 WHERE int_name = ? AND ref = ? AND "
                                  "nw_protocol <> 'o'",
                              {name, device});
}

// The first kept OSPF statement whose range holds every address the given
// network and wildcard cover, by the wildcard rule: each part the kept
// wildcard fixes is fixed in the new one too, to the same value.
std::optional<NetworkStatement> covering_statement(const std::vector<NetworkStatement>& statements,
                                                   const std::string& network,
                                                   const std::string& wildcard) {
    const auto w = address_parts(wildcard);
    if (!w) return std::nullopt;
    for (const auto& kept : statements) {
        if (!wildcard_rule_matches(network, kept.network, kept.wildcard)) continue;
        // The rule has read the kept wildcard.
        const auto kept_w = address_parts(kept.wildcard);
        bool within = true;
        for (std::size_t i = 0; i < 4; ++i)
            if ((*kept_w)[i] == 0 && (*w)[i] != 0) within = false;
        if (within) return kept;
    }
    return std::nullopt;
}

}  // namespace

bool statement_covers(const NetworkStatement& statement, const std::string& address,
                      const std::string& mask) {
    return network_matches(statement.protocol, address, mask, statement.network,
                           statement.wildcard);
}

std::optional<std::string> ignored_ospf_statement(const std::vector<NetworkStatement>& kept,
                                                  const NetworkStatement& typed) {
    const auto previous = covering_statement(kept, typed.network, typed.wildcard);
    if (!previous || whole_number(previous->area) == whole_number(typed.area)) return std::nullopt;
    return "% OSPF: \"network " + typed.network + " " + typed.wildcard + " area " + typed.area +
           "\" is ignored. It is a subset of a previous entry.";
}

state::CommandOutcome config_network(const DeviceScope& scope, RoutingProtocol protocol,
                                     const state::CommandLine& line) {
    if (protocol == RoutingProtocol::None) return state::CommandOutcome::done();
    const bool ospf = protocol == RoutingProtocol::Ospf;
    if (ospf ? line.typed_words.size() <= 2 : line.typed_words.size() > 2)
        return state::CommandOutcome::refuse();
    const std::string& network = line.typed(1);
    const std::string wildcard = ospf ? line.typed(2) : std::string();
    const std::string area = ospf ? line.typed(4) : std::string();
    const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!device || (ospf && !area_number(area))) return state::CommandOutcome::refuse();

    if (ospf)
        if (auto ignored = ignored_ospf_statement(
                network_statements(scope.session, *device, RoutingProtocol::Ospf),
                {protocol, network, wildcard, area}))
            return state::CommandOutcome::say(*ignored);
    keep_statement(scope.session, *device, {protocol, network, wildcard, area});
    // Only this process's statements changed.
    enrol_process(scope, *device, interface_addresses(scope, *device), protocol);
    tag_translations(scope, protocol, network, wildcard);
    tag_pools(scope, *device, protocol, network, wildcard);
    return state::CommandOutcome::done();
}

void enrol_networks(const DeviceScope& scope) {
    const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!device) return;
    const std::vector<Address> addresses = interface_addresses(scope, *device);
    for (const RoutingProtocol protocol : kProcesses)
        enrol_process(scope, *device, addresses, protocol);
}

void derive_network_statements(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    std::set<std::int64_t> keeping;
    for (db::Recordset rows = session.open_recordset("SELECT DISTINCT dev_ref FROM " + kStatements);
         !rows.eof(); rows.move_next())
        keeping.insert(rows.field(0).to_int());
    std::vector<std::int64_t> routers;
    for (db::Recordset rows = session.open_recordset("SELECT dev_no FROM " +
                                                     q(tables.rout_dev_table) + " ORDER BY rowid");
         !rows.eof(); rows.move_next())
        if (!keeping.count(rows.field(0).to_int())) routers.push_back(rows.field(0).to_int());

    // Each process's enrolled interfaces, read in one pass over its view:
    // by router, in the view's order.  A router's number matches a whole
    // number only, as the view's numbers compare.
    struct Enrolled {
        std::string ip, mask, nwnum, area;
    };
    std::map<RoutingProtocol, std::map<std::int64_t, std::vector<Enrolled>>> enrolled;
    for (const RoutingProtocol protocol : kProcesses) {
        const bool ospf = protocol == RoutingProtocol::Ospf;
        auto& of_router = enrolled[protocol];
        session.for_each_row(
            "SELECT ref, ip, mask, nwnum, " + std::string(ospf ? "int_area_num" : "NULL") +
                " FROM " + q(view_of(tables, protocol)) + " WHERE nw_protocol = ? ORDER BY rowid",
            {db::Value(protocol_letter(protocol))}, [&](const db::RowReader& row) {
                const db::Value ref = row.field(0);
                if (ref.type() != db::ValueType::Number || ref.is_real()) return;
                of_router[ref.to_int()].push_back(
                    {row.text(1), row.text(2), row.text(3), row.text(4)});
            });
    }

    for (const std::int64_t router : routers)
        for (const RoutingProtocol protocol : kProcesses) {
            const bool ospf = protocol == RoutingProtocol::Ospf;
            const auto& of_router = enrolled[protocol];
            const auto rows = of_router.find(router);
            if (rows == of_router.end()) continue;
            // The router keeps no statement yet: those it keeps are the ones
            // this walk adds.
            std::vector<NetworkStatement> kept;
            for (const Enrolled& row : rows->second) {
                const auto statement =
                    implied_statement(protocol, row.ip, row.mask, row.nwnum, row.area);
                // Only what the router would keep, typed in this order.
                if (!statement || std::find(kept.begin(), kept.end(), *statement) != kept.end() ||
                    (ospf && ignored_ospf_statement(kept, *statement)))
                    continue;
                insert_statement(session, router, *statement);
                kept.push_back(*statement);
            }
        }
}

state::CommandOutcome remove_routing_protocol(const DeviceScope& scope, RoutingProtocol protocol) {
    const auto& t = scope.tables;
    const auto device = device_number(scope.session, t.rout_dev_table, scope.device);
    if (!device) return state::CommandOutcome::refuse();
    scope.session.execute("DELETE FROM " + kStatements + " WHERE dev_ref = ? AND protocol = ?",
                          {*device, protocol_letter(protocol)});
    const std::string view = view_of(t, protocol);
    // Without its OSPF process the router is in no area.
    if (!view.empty())
        scope.session.execute("UPDATE " + q(view) + " SET nw_protocol = 'd', nwnum = ?" +
                                  (protocol == RoutingProtocol::Ospf ? ", int_area_num = -1" : "") +
                                  " WHERE ref = ?",
                              {std::string(state::marker::kUnassigned), *device});
    scope.session.execute("UPDATE " + q(t.nat_inout_table) +
                              " SET in_gl_rprot = 'd', out_gl_rprot = 'd' WHERE ref = ?",
                          {*device});
    scope.session.execute(
        "UPDATE " + db::quote_identifier("nat_pool") + " SET glob_port = 'd' WHERE dev_ref = ?",
        {*device});
    return state::CommandOutcome::done();
}

state::CommandOutcome config_stub_area(const DeviceScope& scope, const std::string& area,
                                       char type) {
    const auto number = whole_number(area);
    if (!number) return state::CommandOutcome::refuse();
    if (*number == 0) return state::CommandOutcome::say(kBackboneNotStub);
    const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    if (!device) return state::CommandOutcome::refuse();
    const std::string letter(1, type);
    const std::string ospf = q(scope.tables.ospf_ip_table);
    scope.session.execute(
        "UPDATE " + ospf + " SET int_area_type = ? WHERE int_area_num = ? AND ref = ?",
        {letter, *number, *device});
    scope.session.execute("UPDATE " + ospf +
                              " SET nxt_int_area_type = ? WHERE nxt_int_area_num = ? AND "
                              "next_hop_devname = ?",
                          {letter, *number, scope.device});
    return state::CommandOutcome::say("");
}

state::CommandOutcome config_virtual_link(const DeviceScope& scope, const std::string& area,
                                          const std::string& router_id) {
    const auto& t = scope.tables;
    const auto number = whole_number(area);
    if (!number) return state::CommandOutcome::refuse();
    const bool stub_transit =
        !scope.session
             .scalar("SELECT 1 FROM " + q(t.ospf_ip_table) +
                         " WHERE int_area_num = ? AND int_area_type IN ('T', 'S') LIMIT 1",
                     {*number})
             .is_null();
    if (stub_transit) return state::CommandOutcome::say(kStubNotTransit);
    // Kept as typed, whatever the other router or this one runs yet.
    scope.session.execute("UPDATE " + q(t.ospf_dev_table) +
                              " SET virtual_link = 1, transit_area = ?, vlink_to_router = ? "
                              "WHERE dev_name = ?",
                          {*number, router_id, scope.device});
    return state::CommandOutcome::say("");
}

state::CommandOutcome config_area(const DeviceScope& scope, const state::CommandLine& line) {
    const std::string& area = line.typed(1);
    if (line.word(2) == "virtual-link") return config_virtual_link(scope, area, line.typed(3));
    if (line.word(2) == "stub") {
        if (line.typed_words.size() == 3) return config_stub_area(scope, area, 'S');
        if (line.word(3) == "no-summary") return config_stub_area(scope, area, 'T');
    }
    return state::CommandOutcome::done();
}

}  // namespace vexlab::commands
