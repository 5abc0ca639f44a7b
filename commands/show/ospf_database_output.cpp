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

// The Router Link States: a row for every router of the area the
// router's database holds, itself included, by router id (its own row
// first where ids tie), so that every router of the area lists the same
// rows in the same order.
void router_section(const RoutingNetwork& network, std::string& text, const std::string& device,
                    const std::string& id, const std::string& area,
                    const reachability::RoutingTables::OspfDatabase& database) {
    section_head(text, "Router Link States", area);
    struct Row {
        std::string id;
        int links = 0;
    };
    std::vector<Row> rows;
    for (const auto& router : database.routers) {
        const bool own = text::iequals(router.router, device);
        const std::string& other = own ? id : network.router_id(router.router);
        if (other.empty()) continue;
        if (own)
            rows.insert(rows.begin(), {other, router.links});
        else
            rows.push_back({other, router.links});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return id_below(a.id, b.id); });
    for (const auto& row : rows) text += link_state_row(row.id, row.id, std::to_string(row.links));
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
void summary_section(const RoutingNetwork& network, std::string& text, const std::string& area,
                     const reachability::RoutingTables::OspfDatabase& database) {
    struct Row {
        std::string link_id, advertiser;
    };
    std::vector<Row> rows;
    for (const auto& summary : database.summaries)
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
    // A virtual link joins the router to the backbone, whose database it
    // holds too: listed first, as the backbone is.
    const bool joined = network.tables().ospf_backbone_by_virtual_link(context.device);
    if (joined && std::find(areas.begin(), areas.end(), "0") == areas.end())
        areas.insert(areas.begin(), "0");
    for (const auto& area : areas) {
        const bool up = (joined && area == "0") ||
                        std::any_of(interfaces.begin(), interfaces.end(),
                                    [&](const auto& each) { return each.area == area && each.up; });
        if (!up) continue;
        const auto database = network.ospf_database(context.device, area);
        router_section(network, text, context.device, id, area, database);
        network_section(network, text, area, database);
        summary_section(network, text, area, database);
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
