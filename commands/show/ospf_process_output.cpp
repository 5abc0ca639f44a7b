/*
 * Builds the "show ip ospf" text for the console's router. The areas are read from the routing
 * device table joined with the OSPF interface rows, in the order each first appears, and every
 * area gets a summary of its interface count and type. The router id comes from the network model.
 * A header with the count of normal and stub areas is followed by one fixed-form block per area.
 */
#include "commands/show/ospf_process_output.h"

#include <vector>

#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "reachability/network_model.h"
#include "reachability/router_id.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

namespace {

// One area of "show ip ospf": its interfaces, counted with or without
// OSPF and up or down, and its type as its last row carries it.
struct AreaSummary {
    std::string number, type;
    int interfaces = 0;
};
AreaSummary summarise_area(const ShowContext& context, const std::string& join,
                           const db::Value& area) {
    // The type starts empty and stays so when the area has no rows.
    AreaSummary summary{area.to_text(), {}, 0};
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT dev_name, int_area_num, int_area_type" + join +
                 "WHERE dev_name = ? AND int_area_num = ? ORDER BY i.rowid",
             {context.device, area});
         !rows.eof(); rows.move_next()) {
        // Every joined row of the area counts, whatever its status or protocol, and each row's
        // type overwrites the last, so the final row decides.
        ++summary.interfaces;
        summary.type = rows.text(2);
    }
    // Only the codes N, S and T are spelled out; any other stored code is printed as it stands.
    if (summary.type == "N")
        summary.type = "Normal";
    else if (summary.type == "S")
        summary.type = "Stub";
    else if (summary.type == "T")
        summary.type = "Totally Stub";
    return summary;
}

}  // namespace

std::string build_ospf_process_output(const ShowContext& context) {
    const auto& t = context.tables;
    // The area counts go by the device list of the routing tables.
    const std::string join = " FROM " + db::quote_identifier(t.rout_dev_table) +
                             " AS d INNER JOIN " + db::quote_identifier(t.ospf_ip_table) +
                             " AS i ON d.dev_no = i.ref ";
    std::vector<db::Value> areas;
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT int_area_num" + join +
                 "WHERE dev_name = ? GROUP BY int_area_num ORDER BY MIN(i.rowid)",
             {context.device});
         !rows.eof(); rows.move_next())
        if (rows.field(0).to_text() != "-1") areas.push_back(rows.field(0));
    // No area leaves the whole output empty, header included.
    if (areas.empty()) return {};
    const std::string id = reachability::router_id(
        reachability::network_model(context.session, context.tables)->view(), context.device);

    std::vector<AreaSummary> summaries;
    int normal = 0, stub = 0;
    for (const auto& area : areas) {
        summaries.push_back(summarise_area(context, join, area));
        const std::string& type = summaries.back().type;
        // An area of any other type is counted as neither, so normal plus stub can fall short of
        // the area count: types Normal, Totally Stub and X give "3.   1 normal 1 stub".
        if (type == "Normal") ++normal;
        // A totally stubby area is a stub area that also keeps out summaries.
        if (type == "Stub" || type == "Totally Stub") ++stub;
    }

    std::vector<std::string> lines = {
        "Routing Process \"OSPF 1\" with ID " + id,
        "Supports only single TOS(TOS0) routes ",
        "....",
        "Number of areas in this router is " + std::to_string(areas.size()) + ".   " +
            std::to_string(normal) + " normal " + std::to_string(stub) + " stub 0 nssa",
    };
    const std::string indent = blanks(8);
    for (const auto& summary : summaries) {
        lines.push_back("    Area " + summary.number);
        lines.push_back(indent + "Number of interfaces in this area is " +
                        std::to_string(summary.interfaces));
        lines.push_back(indent + "It is a " + summary.type + " area");
        lines.push_back(indent + "Area has no authentication");
        lines.push_back(indent + "......");
    }
    std::string text;
    // The lines are joined by CRLF with none before the first; one more is added after the last.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? kCrLf : "") + lines[i];
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
