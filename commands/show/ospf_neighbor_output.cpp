/*
 * Builds the "show ip ospf neighbor" table for the console's router: a header row, then one row
 * per neighbour recorded for each OSPF interface that is up and has a record in the network
 * tables. Each row carries the neighbour's router id, a fixed priority of 1, the state from
 * neighbour_state, a fixed dead time, the neighbour's address and this router's interface name.
 * The text always ends with a line break.
 */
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

// A neighbour's state as the router lists it: where the network elects a
// designated router, with the neighbour's role in this router's election.
std::string neighbour_state(const reachability::OspfInterface& own,
                            const reachability::OspfNeighbour& neighbour) {
    using reachability::OspfState;
    // A neighbour in Init shows INIT, with DROTHER where the network elects.
    if (neighbour.state == OspfState::Init) return own.elects ? "INIT/DROTHER" : "INIT";
    // On a network without an election every neighbour past Init shows FULL, two-way ones too.
    if (!own.elects) return "FULL";
    // On an electing network a Backup neighbour in Full shows "FULL/" and the role name; one in
    // two-way shows "2WAY/" and the role name.
    return std::string(neighbour.state == OspfState::Full ? "FULL/" : "2WAY/") +
           ospf_role_name(neighbour.role);
}

}  // namespace

std::string build_ospf_neighbor_output(const ShowContext& context) {
    std::string text = "Neighbor ID" + blanks(7) + "pri" + blanks(3) + "State" + blanks(8) +
                       "Dead Time" + blanks(6) + "Address" + blanks(9) + "Interface" + blanks(3);
    const RoutingNetwork network(context);
    for (const auto& each :
         process_interfaces(context, network, context.tables.ospf_ip_table, "o", true)) {
        // Interfaces that are down and interfaces with no recorded OSPF state add no rows.
        if (!each.up) continue;
        const auto own = network.tables().ospf_interface(context.device, each.int_name);
        if (!own) continue;
        const std::string interface = router_interface_name(context, context.device, each.int_name);
        for (const auto& neighbour : own->neighbours)
            text += kCrLf + network.router_id(neighbour.router.device) + blanks(7) + "1" +
                    blanks(4) + padded(neighbour_state(*own, neighbour), 12) + "00:00:36" +
                    blanks(10) + neighbour.router.ip + blanks(4) + interface;
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
