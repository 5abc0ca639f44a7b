#include "commands/show/ospf_interface_output.h"

#include <bit>
#include <vector>

#include "commands/show/device_facts.h"
#include "commands/show/line_state.h"
#include "commands/show/ospf_adjacency.h"
#include "commands/show/routing_processes.h"
#include "commands/show/show_tables.h"
#include "platform/dotted_address.h"
#include "reachability/link_metrics.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

namespace {

// The number of one bits of a mask, wherever they stand.
int prefix_length(const std::string& mask) {
    return std::popcount(platform::parse_ipv4(mask).value_or(0));
}

}  // namespace

std::string build_ospf_interface_output(const ShowContext& context) {
    const std::string& view = context.tables.ospf_ip_table;
    const RoutingNetwork network(context);
    const reachability::InterfaceStates& states = network.states();
    const std::string& own_id = network.router_id(context.device);
    std::string text;
    for (const auto& each : process_interfaces(context, network, view, "o", true)) {
        const std::string name = router_interface_name(context, context.device, each.int_name);
        const StateWords shown =
            state_words(states, context.device, each.int_name, {"down", "down"});
        const reachability::OspfLinkKind kind = ospf_link_kind_of(context, each.int_name);
        line(text, name + " is " + shown.line + ", line protocol is " + shown.protocol);
        if (is_address(each.ip) && is_address(each.mask))
            line(text, "  Internet Address " + each.ip + "/" +
                           std::to_string(prefix_length(each.mask)) + ", Area " + each.area);
        else
            line(text, "  Area " + each.area);
        line(text, "  Process ID 1" + (own_id.empty() ? "" : ", Router ID " + own_id) +
                       ", Network Type " + kind.network_type +
                       ", Cost: " + std::to_string(kind.cost));
        if (std::string(kind.network_type) == "LOOPBACK") {
            line(text, "  Loopback interface is treated as a stub Host");
            continue;
        }

        const std::vector<OspfRouter> neighbours = ospf_neighbours(context, network, each);
        const bool broadcast = std::string(kind.network_type) == "BROADCAST";
        if (shown.protocol != "up") {
            line(text, "  Transmit Delay is 1 sec, State DOWN");
            line(text, "  Timer intervals configured, Hello 10, Dead 40, Wait 40, Retransmit 5");
            continue;
        }
        const OspfRouter self{own_id, each.ip, {}, true};
        std::vector<const OspfRouter*> elected;
        if (broadcast) elected = ospf_election(self, neighbours);
        const auto role = [&](const OspfRouter& router) { return ospf_role(elected, router); };
        if (!broadcast) {
            line(text, std::string("  Transmit Delay is 1 sec, State ") + kind.network_type);
        } else if (neighbours.empty()) {
            line(text, "  Transmit Delay is 1 sec, State DR, Priority 1");
            if (!own_id.empty())
                line(text, "  Designated Router (ID) " + own_id + ", Interface address " + each.ip);
            line(text, "  No backup designated router on this network");
        } else if (!elected.empty()) {
            line(text, "  Transmit Delay is 1 sec, State " + role(self) + ", Priority 1");
            line(text, "  Designated Router (ID) " + elected[0]->id + ", Interface address " +
                           elected[0]->ip);
            line(text, "  Backup Designated router (ID) " + elected[1]->id +
                           ", Interface address " + elected[1]->ip);
        } else {
            line(text, "  Transmit Delay is 1 sec, Priority 1");
        }
        line(text, "  Timer intervals configured, Hello 10, Dead 40, Wait 40, Retransmit 5");
        line(text, "    Hello due in 00:00:05");
        // A router that is neither designated nor backup is adjacent to those
        // two only.
        std::vector<const OspfRouter*> adjacent;
        for (const auto& neighbour : neighbours)
            if (elected.empty() || role(self) != "DROTHER" || role(neighbour) != "DROTHER")
                adjacent.push_back(&neighbour);
        line(text, "  Neighbor Count is " + std::to_string(neighbours.size()) +
                       ", Adjacent neighbor count is " + std::to_string(adjacent.size()));
        for (const OspfRouter* neighbour : adjacent) {
            if (neighbour->id.empty()) continue;
            const std::string title = !broadcast || elected.empty() ? ""
                                      : role(*neighbour) == "DR"    ? "  (Designated Router)"
                                      : role(*neighbour) == "BDR"   ? "  (Backup Designated Router)"
                                                                    : "";
            line(text, "    Adjacent with neighbor " + neighbour->id + title);
        }
        line(text, "  Suppress hello for 0 neighbor(s)");
    }
    return text;
}

}  // namespace vexlab::commands::show
