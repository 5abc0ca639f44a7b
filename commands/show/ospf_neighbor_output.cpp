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
        if (!each.up) continue;
        // Every router whose hellos the interface takes in: those met both
        // ways elect the designated router; one whose hellos do not list
        // this router stays in INIT, in no role.
        const auto hellos = network.tables().ospf_hellos(context.device, each.int_name);
        if (hellos.empty()) continue;
        std::vector<OspfRouter> neighbours;
        for (const auto& hello : hellos)
            if (hello.two_way)
                neighbours.push_back({network.router_id(hello.device), hello.ip, hello.device});
        const OspfRouter self{own_id, each.ip, {}, true};
        const bool broadcast =
            std::string(ospf_link_kind_of(context, each.int_name).network_type) == "BROADCAST";
        std::vector<const OspfRouter*> elected;
        if (broadcast) elected = ospf_election(self, neighbours);
        const std::string interface = router_interface_name(context, context.device, each.int_name);
        const auto row = [&](const std::string& id, const std::string& state,
                             const std::string& ip) {
            text += kCrLf + id + blanks(7) + "1" + blanks(4) + padded(state, 12) + "00:00:36" +
                    blanks(10) + ip + blanks(4) + interface;
        };
        std::size_t next = 0;
        for (const auto& hello : hellos) {
            if (hello.two_way) {
                const OspfRouter& neighbour = neighbours[next++];
                row(neighbour.id, neighbour_state(elected, self, neighbour), neighbour.ip);
            } else {
                row(network.router_id(hello.device), broadcast ? "INIT/DROTHER" : "INIT", hello.ip);
            }
        }
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
