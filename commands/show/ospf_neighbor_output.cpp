#include "commands/show/ospf_neighbor_output.h"

#include <vector>

#include "commands/show/device_facts.h"
#include "commands/show/line_state.h"
#include "commands/show/ospf_adjacency.h"
#include "commands/show/routing_processes.h"
#include "commands/show/show_tables.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

namespace {

// A neighbour's state: full, with its role where the network elects a
// designated router; two routers that are neither designated nor backup stay
// at two-way.
std::string neighbour_state(const std::vector<const OspfRouter*>& elected, const OspfRouter& self,
                            const OspfRouter& neighbour) {
    if (elected.empty()) return "FULL";
    const std::string role = ospf_role(elected, neighbour);
    const bool two_way = ospf_role(elected, self) == "DROTHER" && role == "DROTHER";
    return (two_way ? "2WAY/" : "FULL/") + role;
}

}  // namespace

std::string build_ospf_neighbor_output(const ShowContext& context) {
    std::string text = "Neighbor ID" + blanks(7) + "pri" + blanks(3) + "State" + blanks(8) +
                       "Dead Time" + blanks(6) + "Address" + blanks(9) + "Interface" + blanks(3);
    const RoutingNetwork network(context);
    const std::string& own_id = network.router_id(context.device);
    for (const auto& each :
         process_interfaces(context, network, context.tables.ospf_ip_table, "o", true)) {
        const std::vector<OspfRouter> neighbours = ospf_neighbours(context, network, each);
        if (neighbours.empty()) continue;
        const OspfRouter self{own_id, each.ip, {}, true};
        std::vector<const OspfRouter*> elected;
        if (std::string(ospf_link_kind_of(context, each.int_name).network_type) == "BROADCAST")
            elected = ospf_election(self, neighbours);
        for (const auto& neighbour : neighbours) {
            text += kCrLf + neighbour.id + blanks(7) + "1" + blanks(4) +
                    padded(neighbour_state(elected, self, neighbour), 12) + "00:00:36" +
                    blanks(10) + neighbour.ip + blanks(4) +
                    router_interface_name(context, context.device, each.int_name);
        }
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
