#include "commands/config/routing.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "commands/config/address_rules.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/ipv4.h"
#include "state/device_settings.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands {

namespace {

using db::quote_identifier;

constexpr const char* kBackboneNotStub = "Backbone area(Area 0) cannot be set as stub type";
constexpr const char* kStubNotTransit = "Stub areas cannot act as transit areas";
constexpr const char* kNoMatchingVirtualLink = "%No matching virtual link to delete";

std::string q(const std::string& table) {
    return quote_identifier(table);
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

    // The router at the other end learns which area the link is in, and
    // whether the area reaches the backbone is worked out for the whole
    // network, once the router's interfaces are enrolled (face_areas,
    // settle_backbone).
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

bool pool_matches(RoutingProtocol protocol, const std::string& first, const std::string& mask,
                  const std::string& network, const std::string& wildcard) {
    if (protocol == RoutingProtocol::Ospf) return wildcard_rule_matches(first, network, wildcard);
    return subnet_rule_matches(first, mask, network);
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

// The area types a router's settings give its OSPF interfaces: each row of
// an area the router keeps a stub setting for takes its letter, every other
// row "N"; the rows of other routers that face the router take the letter
// of the area at their far end.
void apply_area_types(const DeviceScope& scope, std::int64_t device) {
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    const std::map<int, char> stubs = area_stub_settings(settings);
    const auto case_of = [&](const char* column, std::vector<db::Value>& params) {
        if (stubs.empty()) return std::string("'N'");
        std::string expression = "CASE " + std::string(column);
        for (const auto& [area, type] : stubs) {
            expression += " WHEN ? THEN ?";
            params.emplace_back(static_cast<std::int64_t>(area));
            params.emplace_back(std::string(1, type));
        }
        return expression + " ELSE 'N' END";
    };
    const std::string ospf = q(scope.tables.ospf_ip_table);
    std::vector<db::Value> own;
    const std::string own_case = case_of("int_area_num", own);
    own.emplace_back(device);
    scope.session.execute("UPDATE " + ospf + " SET int_area_type = " + own_case + " WHERE ref = ?",
                          own);
    std::vector<db::Value> facing;
    const std::string facing_case = case_of("nxt_int_area_num", facing);
    facing.emplace_back(scope.device);
    scope.session.execute("UPDATE " + ospf + " SET nxt_int_area_type = " + facing_case +
                              " WHERE next_hop_devname = ?",
                          facing);
}

// The router at the other end of each of the router's links learns which
// area the link is in (-1 where the router's interface is in none), whether
// or not it runs OSPF itself.
void face_areas(const DeviceScope& scope, std::int64_t device) {
    const auto& t = scope.tables;
    const std::string ospf = q(t.ospf_ip_table);
    struct Facing {
        std::string peer, peer_interface;
        std::int64_t area;
    };
    std::vector<Facing> links;
    for (db::Recordset rows = scope.session.open_recordset(
             "SELECT next_hop_devname, next_hop_intname, int_area_num FROM " + ospf +
                 " WHERE ref = ? ORDER BY rowid",
             {device});
         !rows.eof(); rows.move_next()) {
        const std::string peer = rows.text(0), peer_interface = rows.text(1);
        if (peer.empty() || peer == state::marker::kUnassigned || peer_interface.empty() ||
            peer_interface == state::marker::kUnassigned)
            continue;
        links.push_back({peer, peer_interface,
                         rows.field(2).is_null() ? std::int64_t{-1} : rows.field(2).to_int()});
    }
    for (const auto& link : links)
        if (auto peer_number = device_number(scope.session, t.rout_dev_table, link.peer))
            scope.session.execute(
                "UPDATE " + ospf + " SET nxt_int_area_num = ? WHERE int_name = ? AND ref = ?",
                {link.area, link.peer_interface, *peer_number});
}

// Whether each OSPF interface's area reaches the backbone, worked out for
// the whole network from the areas the interfaces are in now: the backbone
// itself, and every area in which some router also has an interface in the
// backbone.  The interfaces that face them learn the same of the area at
// their far end.
void settle_backbone(const DeviceScope& scope) {
    const std::string ospf = q(scope.tables.ospf_ip_table);
    const std::string joined = "(SELECT a.int_area_num FROM " + ospf + " AS a WHERE a.ref IN " +
                               "(SELECT b.ref FROM " + ospf + " AS b WHERE b.int_area_num = 0))";
    for (const auto& [area, flag] : {std::pair{"int_area_num", "con_to_backbone"},
                                     std::pair{"nxt_int_area_num", "nxt_con_to_backbone"}})
        scope.session.execute("UPDATE " + ospf + " SET " + flag + " = CASE WHEN " + area +
                              " = 0 THEN 1 WHEN " + area + " <> -1 AND " + area + " IN " + joined +
                              " THEN 1 ELSE 0 END");
}

// The protocol letter of each of the router's NAT addresses (the global
// addresses of its static translations, the first address of its pools):
// that of the process whose statements cover the address, among those the
// router runs the one of lowest administrative distance (EIGRP, OSPF,
// RIP); "d" where none does.  Worked out from the statements and the NAT
// entries as they stand, whichever was typed first.
void retag_nat_of(const DeviceScope& scope, std::int64_t device) {
    std::vector<NetworkStatement> statements;
    for (const RoutingProtocol protocol :
         {RoutingProtocol::Eigrp, RoutingProtocol::Ospf, RoutingProtocol::Rip})
        for (auto& statement : network_statements(scope.session, device, protocol))
            statements.push_back(std::move(statement));
    const auto letter_of = [&](auto&& covers) {
        for (const auto& statement : statements)
            if (covers(statement)) return protocol_letter(statement.protocol);
        return std::string("d");  // no process
    };
    if (const auto nat_number =
            device_number(scope.session, scope.tables.nat_dev_table, scope.device)) {
        const std::string nat_inout = q(scope.tables.nat_inout_table);
        struct Entry {
            std::int64_t row;
            std::string inside, outside;
        };
        std::vector<Entry> entries;
        for (db::Recordset rows =
                 scope.session.open_recordset("SELECT rowid, inside_global, outside_global FROM " +
                                                  nat_inout + " WHERE ref = ? ORDER BY rowid",
                                              {*nat_number});
             !rows.eof(); rows.move_next())
            entries.push_back({rows.field(0).to_int(), rows.text(1), rows.text(2)});
        for (const auto& entry : entries) {
            const auto covering = [](const std::string& address) {
                return [&address](const NetworkStatement& statement) {
                    return translation_matches(statement.protocol, address, statement.network,
                                               statement.wildcard);
                };
            };
            scope.session.execute(
                "UPDATE " + nat_inout + " SET in_gl_rprot = ?, out_gl_rprot = ? WHERE rowid = ?",
                {letter_of(covering(entry.inside)), letter_of(covering(entry.outside)), entry.row});
        }
    }
    const std::string pools = q("nat_pool");
    struct Pool {
        std::int64_t row;
        std::string first, mask;
    };
    std::vector<Pool> found;
    for (db::Recordset rows =
             scope.session.open_recordset("SELECT rowid, beg_in_global, subnet_mask FROM " + pools +
                                              " WHERE dev_ref = ? ORDER BY rowid",
                                          {device});
         !rows.eof(); rows.move_next())
        found.push_back({rows.field(0).to_int(), rows.text(1), rows.text(2)});
    for (const auto& pool : found)
        scope.session.execute("UPDATE " + pools + " SET glob_port = ? WHERE rowid = ?",
                              {letter_of([&](const NetworkStatement& statement) {
                                   return pool_matches(statement.protocol, pool.first, pool.mask,
                                                       statement.network, statement.wildcard);
                               }),
                               pool.row});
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
    // A router that ran no OSPF and runs none changes no area.
    if (protocol != RoutingProtocol::Ospf || (enrolled.empty() && statements.empty())) return;
    // The areas' types and their link to the backbone follow from the
    // settings and the areas as they stand now.
    face_areas(scope, device);
    apply_area_types(scope, device);
    settle_backbone(scope);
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
    retag_nat_of(scope, *device);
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
    if (protocol == RoutingProtocol::Ospf) {
        // Every line typed under the process goes with it: its areas'
        // settings and its virtual link too.
        const state::DeviceSettings settings(scope.session, t, scope.device);
        settings.write(kAreaStubKey, settings.template_default(kAreaStubKey));
        clear_virtual_link(scope);
        face_areas(scope, *device);
        apply_area_types(scope, *device);
        settle_backbone(scope);
    }
    retag_nat_of(scope, *device);
    return state::CommandOutcome::done();
}

std::map<int, char> area_stub_settings(const state::DeviceSettings& settings) {
    std::map<int, char> stubs;
    const auto value = settings.read(kAreaStubKey);
    if (!value) return stubs;
    for (const auto& line : text::split(*value, "\n")) {
        std::vector<std::string> words;
        for (std::string& word : text::split(text::trim(line, " \r\t"), " "))
            if (!word.empty()) words.push_back(std::move(word));
        const auto area = words.size() >= 2 ? area_number(words[0]) : std::nullopt;
        if (!area || words[1] != "stub" || words.size() > 3) continue;
        if (words.size() == 3 && words[2] != "no-summary") continue;
        stubs[*area] = words.size() == 3 ? 'T' : 'S';
    }
    return stubs;
}

std::string area_stub_value(const std::map<int, char>& stubs) {
    if (stubs.empty()) return std::string(state::marker::kNill);
    std::string value;
    for (const auto& [area, type] : stubs) {
        if (!value.empty()) value += "\r\n";
        value += std::to_string(area) + (type == 'T' ? " stub no-summary" : " stub");
    }
    return value;
}

void derive_area_settings(db::DatabaseSession& session, const state::NetworkTableSet& tables) {
    // The stub rows of each router, in stored order: the last row of an area
    // gives its type, as show ip ospf reads it.
    std::map<std::string, std::map<int, char>> of_router;
    session.for_each_row(
        "SELECT d.dev_name, i.int_area_num, i.int_area_type FROM " + q(tables.rout_dev_table) +
            " AS d INNER JOIN " + q(tables.ospf_ip_table) +
            " AS i ON d.dev_no = i.ref WHERE i.int_area_num <> -1 ORDER BY i.rowid",
        {}, [&](const db::RowReader& row) {
            const auto area = area_number(row.text(1));
            if (!area || *area == 0) return;
            const std::string type = row.text(2);
            auto& stubs = of_router[row.text(0)];
            if (type == "S" || type == "T")
                stubs[*area] = type[0];
            else
                stubs.erase(*area);
        });
    for (const auto& [router, stubs] : of_router) {
        if (stubs.empty()) continue;
        const state::DeviceSettings settings(session, tables, router);
        // A router that keeps settings of its own keeps them.
        const auto kept = settings.read(kAreaStubKey);
        if (kept && *kept != state::marker::kNill) continue;
        settings.write(kAreaStubKey, area_stub_value(stubs));
    }
}

namespace {

// The virtual link the router keeps (its OSPF device row), or nothing.
struct KeptVirtualLink {
    std::int64_t transit_area = 0;
    std::string to_router;
};
std::optional<KeptVirtualLink> kept_virtual_link(const DeviceScope& scope) {
    db::Recordset row = scope.session.open_recordset(
        "SELECT virtual_link, transit_area, vlink_to_router FROM " +
            q(scope.tables.ospf_dev_table) + " WHERE dev_name = ? ORDER BY rowid LIMIT 1",
        {scope.device});
    if (row.eof() || !row.field(0).to_bool()) return std::nullopt;
    return KeptVirtualLink{row.field(1).to_int(), row.text(2)};
}

state::CommandOutcome keep_area_settings(const DeviceScope& scope,
                                         const std::map<int, char>& stubs) {
    const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device);
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    if (!device || !settings.write(kAreaStubKey, area_stub_value(stubs)))
        return state::CommandOutcome::refuse();
    apply_area_types(scope, *device);
    return state::CommandOutcome::say("");
}

}  // namespace

void clear_virtual_link(const DeviceScope& scope) {
    scope.session.execute("UPDATE " + q(scope.tables.ospf_dev_table) +
                              " SET virtual_link = 0, transit_area = 0, vlink_to_router = ? "
                              "WHERE dev_name = ?",
                          {std::string(state::marker::kUnassigned), scope.device});
}

state::CommandOutcome config_stub_area(const DeviceScope& scope, const std::string& area,
                                       char type) {
    const auto number = area_number(area);
    if (!number) return state::CommandOutcome::refuse();
    if (*number == 0) return state::CommandOutcome::say(kBackboneNotStub);
    // The transit area of the router's virtual link, in whichever order the
    // two lines come.
    if (const auto link = kept_virtual_link(scope); link && link->transit_area == *number)
        return state::CommandOutcome::say("Transit area(Area " + std::to_string(*number) +
                                          ") cannot be set as stub type");
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    std::map<int, char> stubs = area_stub_settings(settings);
    stubs[*number] = type;
    return keep_area_settings(scope, stubs);
}

state::CommandOutcome remove_stub_area(const DeviceScope& scope, const std::string& area,
                                       bool no_summary_only) {
    const auto number = area_number(area);
    if (!number) return state::CommandOutcome::refuse();
    const state::DeviceSettings settings(scope.session, scope.tables, scope.device);
    std::map<int, char> stubs = area_stub_settings(settings);
    const auto kept = stubs.find(*number);
    if (kept == stubs.end()) return state::CommandOutcome::done();
    // "no area N stub no-summary" lets the summaries in again; the area
    // stays a stub area.
    if (no_summary_only)
        kept->second = 'S';
    else
        stubs.erase(kept);
    return keep_area_settings(scope, stubs);
}

state::CommandOutcome config_virtual_link(const DeviceScope& scope, const std::string& area,
                                          const std::string& router_id) {
    const auto& t = scope.tables;
    const auto number = area_number(area);
    if (!number) return state::CommandOutcome::refuse();
    // The router's own setting of the area decides, in whichever order the
    // two lines come.
    const state::DeviceSettings settings(scope.session, t, scope.device);
    if (area_stub_settings(settings).count(*number))
        return state::CommandOutcome::say(kStubNotTransit);
    // A router keeps one virtual link: the same line again changes nothing,
    // another is refused, naming the one kept.
    if (const auto link = kept_virtual_link(scope)) {
        if (link->transit_area == *number && link->to_router == router_id)
            return state::CommandOutcome::say("");
        return state::CommandOutcome::say("% OSPF: This router keeps one virtual link, area " +
                                          std::to_string(link->transit_area) + " virtual-link " +
                                          link->to_router +
                                          ": remove it before another is configured");
    }
    // Kept as typed, whatever the other router or this one runs yet.
    scope.session.execute("UPDATE " + q(t.ospf_dev_table) +
                              " SET virtual_link = 1, transit_area = ?, vlink_to_router = ? "
                              "WHERE dev_name = ?",
                          {*number, router_id, scope.device});
    return state::CommandOutcome::say("");
}

state::CommandOutcome remove_virtual_link(const DeviceScope& scope, const std::string& area,
                                          const std::string& router_id) {
    const auto number = area_number(area);
    if (!number) return state::CommandOutcome::refuse();
    const auto link = kept_virtual_link(scope);
    if (!link || link->transit_area != *number || link->to_router != router_id)
        return state::CommandOutcome::say(kNoMatchingVirtualLink);
    clear_virtual_link(scope);
    return state::CommandOutcome::done();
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

state::CommandOutcome config_no_area(const DeviceScope& scope, const state::CommandLine& line) {
    const std::string& area = line.typed(2);
    if (line.word(3) == "virtual-link") return remove_virtual_link(scope, area, line.typed(4));
    if (line.word(3) == "stub") {
        if (line.typed_words.size() == 4) return remove_stub_area(scope, area, false);
        if (line.word(4) == "no-summary") return remove_stub_area(scope, area, true);
    }
    return state::CommandOutcome::done();
}

void retag_nat(const DeviceScope& scope) {
    if (const auto device = device_number(scope.session, scope.tables.rout_dev_table, scope.device))
        retag_nat_of(scope, *device);
}

}  // namespace vexlab::commands
