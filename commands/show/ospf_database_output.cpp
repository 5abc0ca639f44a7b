#include "commands/show/ospf_database_output.h"

#include <algorithm>
#include <vector>

#include "commands/show/line_state.h"
#include "commands/show/ospf_adjacency.h"
#include "commands/show/routing_processes.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/interface_kind.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

namespace {

constexpr const char* kRowTail = "         128          0x80000007    0XCEFF";

// The router id the database is headed by: the first OSPF interface row's.
std::string router_id_of(const ShowContext& context) {
    db::Recordset rows = context.session.open_recordset(
        "SELECT device_id FROM " + db::quote_identifier(context.tables.ospf_dev_table) +
            " AS d INNER JOIN " + db::quote_identifier(context.tables.ospf_ip_table) +
            " AS i ON d.dev_no = i.ref WHERE dev_name = ? AND nw_protocol = 'o' ORDER BY i.rowid",
        {context.device});
    return rows.eof() ? std::string("0.0.0.0") : rows.text(0);
}

void section_head(std::string& text, const std::string& title, const std::string& area) {
    text += kCrLf + std::string(" ");
    text += kCrLf + (" " + blanks(24) + title + " (Area " + area + ")");
    text += kCrLf + std::string(" ");
    text += kCrLf + (" Link ID" + blanks(15) + "ADV Router" + blanks(8) + "Age" + blanks(9) +
                     "Seq#" + blanks(14) + "Checksum" + blanks(6) + "Link Count");
}

std::string link_state_row(const std::string& id, const std::string& links) {
    return kCrLf + id + blanks(7) + id + kRowTail + blanks(9) + links;
}

// The links a router announces in an area: two for each point-to-point
// (serial or BRI) interface whose line protocol is up in it, one for every
// other.
int announced_links(const ShowContext& context, const reachability::InterfaceStates& states,
                    const std::string& router, const std::string& area) {
    int links = 0;
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT int_name FROM " + db::quote_identifier(context.tables.ospf_dev_table) +
                 " AS d INNER JOIN " + db::quote_identifier(context.tables.ospf_ip_table) +
                 " AS i ON d.dev_no = i.ref WHERE dev_name = ? AND int_area_num = ? AND "
                 "int_status = 1 AND nw_protocol = 'o' ORDER BY i.rowid",
             {router, area});
         !rows.eof(); rows.move_next()) {
        const auto state = states.of(router, rows.text(0));
        if (state && !state->protocol_up) continue;
        links +=
            reachability::is_point_to_point(reachability::interface_kind(rows.text(0))) ? 2 : 1;
    }
    return links;
}

// One section: its head, the router's own row, and a row for each neighbour
// met on its interfaces, once each.
void section(const ShowContext& context, const reachability::InterfaceStates& states,
             std::string& text, const std::string& title, const std::string& id,
             const std::string& area, const std::vector<OspfRouter>& neighbours) {
    section_head(text, title, area);
    // The router counts its own links as its neighbours count theirs, so
    // every router's database gives one router the same count.
    text +=
        link_state_row(id, std::to_string(announced_links(context, states, context.device, area)));
    std::vector<std::string> listed;
    for (const auto& neighbour : neighbours) {
        bool known = false;
        for (const auto& device : listed) known = known || text::iequals(device, neighbour.device);
        if (known) continue;
        listed.push_back(neighbour.device);
        text += link_state_row(shown_id(neighbour), std::to_string(announced_links(
                                                        context, states, neighbour.device, area)));
    }
}

}  // namespace

std::string build_ospf_database_output(const ShowContext& context) {
    const std::string id = router_id_of(context);
    if (id == "0.0.0.0") return kCrLf;
    std::string text = blanks(8) + "OSPF Router with ID (" + id + ") (process ID 1)";

    const reachability::InterfaceStates states = network_states(context);
    const auto interfaces =
        process_interfaces(context, states, context.tables.ospf_ip_table, "o", true);
    std::vector<std::string> areas;
    for (const auto& each : interfaces)
        if (std::find(areas.begin(), areas.end(), each.area) == areas.end())
            areas.push_back(each.area);
    auto router_id = router_ids(context);
    for (const auto& area : areas) {
        // The routers met on the area's links, and those met on its LANs.
        bool up = false, lan = false;
        std::vector<OspfRouter> all, on_lans;
        for (const auto& each : interfaces) {
            if (each.area != area || !each.up) continue;
            up = true;
            const auto neighbours = ospf_neighbours(context, states, each, router_id);
            all.insert(all.end(), neighbours.begin(), neighbours.end());
            if (std::string(ospf_link_kind_of(context, each.int_name).network_type) != "BROADCAST")
                continue;
            lan = true;
            on_lans.insert(on_lans.end(), neighbours.begin(), neighbours.end());
        }
        if (up) section(context, states, text, "Router Link States", id, area, all);
        if (lan) section(context, states, text, "Net Link States", id, area, on_lans);
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
