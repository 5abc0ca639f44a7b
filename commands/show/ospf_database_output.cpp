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
#include "reachability/ipv4.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

namespace {

constexpr const char* kRowTail = "         128          0x80000007    0XCEFF";

// Whether the router has an interface in OSPF at all: without one there is
// no database to show.
bool runs_ospf(const ShowContext& context) {
    return !context.session
                .open_recordset(
                    "SELECT 1 FROM " + db::quote_identifier(context.tables.ospf_dev_table) +
                        " AS d INNER JOIN " + db::quote_identifier(context.tables.ospf_ip_table) +
                        " AS i ON d.dev_no = i.ref WHERE dev_name = ? AND "
                        "nw_protocol = 'o' LIMIT 1",
                    {context.device})
                .eof();
}

// A section's head; a summary section has no link counts.
void section_head(std::string& text, const std::string& title, const std::string& area,
                  bool link_count = true) {
    text += kCrLf + std::string(" ");
    text += kCrLf + (" " + blanks(24) + title + " (Area " + area + ")");
    text += kCrLf + std::string(" ");
    text +=
        kCrLf + (" Link ID" + blanks(15) + "ADV Router" + blanks(8) + "Age" + blanks(9) + "Seq#" +
                 blanks(14) + "Checksum" + (link_count ? blanks(6) + "Link Count" : std::string()));
}

std::string link_state_row(const std::string& link_id, const std::string& advertiser,
                           const std::string& links) {
    return kCrLf + link_id + blanks(7) + advertiser + kRowTail + blanks(9) + links;
}

// The links a router announces in an area: two for each point-to-point
// (serial or BRI) interface whose line protocol is up in it, one for every
// other; counted over the router's rows of the OSPF view the network model
// keeps.
int announced_links(const RoutingNetwork& network, const std::string& router,
                    const std::string& area) {
    int links = 0;
    for (const auto* row : network.view().ospf.of_device(router)) {
        const reachability::InterfaceRow& iface = *row->iface;
        if (row->dev_name() != router || iface.nw_protocol != "o" || !iface.area.numbered ||
            iface.area.number != area)
            continue;
        const auto state = network.states().of(router, iface.int_name);
        if (!state || !state->protocol_up) continue;
        links +=
            reachability::is_point_to_point(reachability::interface_kind(iface.int_name)) ? 2 : 1;
    }
    return links;
}

// The Router Link States: a row for every router of the area the
// router's database holds, itself included, by router id, so that every
// router of the area lists the same rows in the same order.
void router_section(const RoutingNetwork& network, std::string& text, const std::string& device,
                    const std::string& id, const std::string& area,
                    const reachability::RoutingTables::OspfDatabase& database) {
    section_head(text, "Router Link States", area);
    // Each router's links are counted alike in every router's database.
    std::vector<std::pair<std::string, const std::string*>> rows{{id, &device}};  // id, device
    for (const auto& router : database.routers) {
        if (text::iequals(router, device)) continue;
        const std::string& other = network.router_id(router);
        if (!other.empty()) rows.emplace_back(other, &router);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return id_below(a.first, b.first); });
    for (const auto& [other, router] : rows)
        text +=
            link_state_row(other, other, std::to_string(announced_links(network, *router, area)));
}

// The Net Link States: each transit network of the area, as its designated
// router announces it: named by that router's address on it, with the
// count of the routers attached.
void network_section(const RoutingNetwork& network, std::string& text, const std::string& area,
                     const reachability::RoutingTables::OspfDatabase& database) {
    struct Row {
        std::string link_id, advertiser;
        std::size_t attached = 0;
    };
    std::vector<Row> rows;
    for (const auto& net : database.networks) {
        const std::string& advertiser = network.router_id(net.designated);
        if (!advertiser.empty()) rows.push_back({net.address, advertiser, net.attached});
    }
    if (rows.empty()) return;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return id_below(a.link_id, b.link_id); });
    section_head(text, "Net Link States", area);
    for (const auto& row : rows)
        text += link_state_row(row.link_id, row.advertiser, std::to_string(row.attached));
}

// The Summary Net Link States: each network of another area a border
// router announces into this one, named by its network number, advertised
// by the border router.
void summary_section(const RoutingNetwork& network, std::string& text, const std::string& router,
                     const std::string& area) {
    struct Row {
        std::string link_id, advertiser;
    };
    std::vector<Row> rows;
    for (const auto& summary : network.ospf_summaries(router, area))
        rows.push_back(
            {reachability::dotted(summary.network), network.router_id(summary.advertiser)});
    if (rows.empty()) return;
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const auto key = [](const Row& row) {
            return std::pair{reachability::parse_ipv4(row.link_id).value_or(0),
                             reachability::parse_ipv4(row.advertiser).value_or(0)};
        };
        return key(a) < key(b);
    });
    section_head(text, "Summary Net Link States", area, false);
    for (const auto& row : rows)
        text += kCrLf + row.link_id + blanks(7) + row.advertiser + kRowTail;
}

}  // namespace

std::string build_ospf_database_output(const ShowContext& context) {
    if (!runs_ospf(context)) return kCrLf;
    const RoutingNetwork network(context);
    const std::string& id = network.router_id(context.device);
    // A router with no address to take its id from runs no OSPF process.
    if (id.empty()) return kCrLf;
    std::string text = blanks(8) + "OSPF Router with ID (" + id + ") (process ID 1)";

    const auto interfaces =
        process_interfaces(context, network, context.tables.ospf_ip_table, "o", true);
    std::vector<std::string> areas;
    for (const auto& each : interfaces)
        if (std::find(areas.begin(), areas.end(), each.area) == areas.end())
            areas.push_back(each.area);
    for (const auto& area : areas) {
        const bool up = std::any_of(interfaces.begin(), interfaces.end(),
                                    [&](const auto& each) { return each.area == area && each.up; });
        if (!up) continue;
        const auto database = network.tables().ospf_database(context.device, area);
        router_section(network, text, context.device, id, area, database);
        network_section(network, text, area, database);
        summary_section(network, text, context.device, area);
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
