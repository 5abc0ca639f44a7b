/*
 * Builds a router's interface listings, its interface counts and its static NAT table from the
 * device's rows. Both listings walk listed_interfaces with states from network_states, and name
 * each interface as the router does. interface_count_facts classifies each interface row and
 * reports a count per kind, or the nill marker for a kind with none. The NAT listing joins
 * translation rows to the device row and prints them in stored order.
 */
#include "commands/show/interface_output.h"

#include "commands/show/device_facts.h"
#include "commands/show/line_state.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/interface_kind.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

// Status and Protocol come from the computed line and protocol states, while the OK? and Method
// columns are fixed text on every row.
std::string build_ip_interface_brief_output(const ShowContext& context) {
    std::string written = "Interface" + blanks(19) + "IP-Address" + blanks(5) + "OK?" + blanks(3) +
                          "Method" + blanks(5) + "Status" + blanks(4) + "Protocol" + kCrLf;
    for (const auto& each : listed_interfaces(context, network_states(context)))
        written += router_interface_name(context, context.device, each.name) + blanks(4) + each.ip +
                   blanks(6) + "YES  Manual   " + each.state.line + blanks(3) +
                   each.state.protocol + kCrLf;
    return written;
}

// Each interface gives four separate lines: its name with "is", its line state, "line protocol
// is", then its protocol state.
std::string build_protocols_output(const ShowContext& context) {
    std::string written =
        std::string("Global values:") + kCrLf + "Internet Protocol routing is enabled" + kCrLf;
    for (const auto& each : listed_interfaces(context, network_states(context))) {
        written += router_interface_name(context, context.device, each.name) + " is" + kCrLf;
        written += each.state.line + kCrLf;
        written += std::string("line protocol is ") + kCrLf;
        written += each.state.protocol + kCrLf;
    }
    return written;
}

// Only the exact text "disable" switches the loopback off; a missing cell, or any other value,
// leaves it on.
bool loopback_disabled(const ShowContext& context) {
    const SettingsColumn settings(context.session, context.tables, context.device);
    const auto cell = settings.cell("loopback_int");
    return cell && cell->to_text() == "disable";
}

std::vector<std::pair<std::string, std::string>> interface_count_facts(const ShowContext& context) {
    using reachability::InterfaceKind;
    struct Count {
        const char* fact;
        InterfaceKind kind;
        int count;
    };
    // Each count starts at zero, and a row adds to at most one entry, since the four kinds differ.
    // A kind outside these four adds nothing.
    Count counts[] = {{"ethernet_interfaces", InterfaceKind::Ethernet, 0},
                      {"fastethernet_interfaces", InterfaceKind::FastEthernet, 0},
                      {"serial_interfaces", InterfaceKind::Serial, 0},
                      {"bri_interfaces", InterfaceKind::Bri, 0}};
    for (db::Recordset rows = interface_rows(context.session, context.device); !rows.eof();
         rows.move_next()) {
        const InterfaceKind kind = reachability::interface_kind(rows.text(3));
        for (auto& each : counts)
            if (each.kind == kind) ++each.count;
    }
    std::vector<std::pair<std::string, std::string>> facts;
    // For example, two serial rows and no BRI row give serial_interfaces "2" and give
    // bri_interfaces the nill marker.
    for (const auto& each : counts)
        facts.emplace_back(each.fact, each.count > 0 ? std::to_string(each.count)
                                                     : std::string(state::marker::kNill));
    return facts;
}

std::string build_nat_translations_output(const ShowContext& context) {
    const auto& t = context.tables;
    std::string text =
        "Pro    Inside global     Inside local      Outside local      Outside global";
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT n.inside_global, n.inside_local, n.outside_local, n.outside_global FROM " +
                 db::quote_identifier(t.nat_inout_table) + " AS n INNER JOIN " +
                 db::quote_identifier(t.nat_dev_table) +
                 " AS d ON d.dev_no = n.ref WHERE d.dev_name = ? ORDER BY n.rowid",
             {context.device});
         !rows.eof(); rows.move_next()) {
        // A present address is printed as stored, with no padding, so only the dashed placeholder
        // keeps a width.
        std::string value[4];
        for (int i = 0; i < 4; ++i) {
            value[i] = rows.text(i);
            // No address, marked or not, shows as the dashes of an empty column.
            if (value[i] == state::marker::kUnassigned || value[i].empty())
                value[i] = "---" + blanks(15);
        }
        // CR LF goes before each row rather than after it, so the heading needs none of its own.
        // The final return then ends the last line, or the heading alone when there are no rows.
        // The Pro column is always dashes.
        text += kCrLf + ("---" + blanks(6) + value[0] + blanks(4) + value[1] + blanks(6) +
                         value[2] + blanks(7) + value[3]);
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
