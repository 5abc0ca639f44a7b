/*
 * Builds the "show ip ospf interface" text for the console's router from a RoutingNetwork built
 * over the context. Each interface that process_interfaces lists under the OSPF table with letter
 * "o" gets a status line, its address or area, and a process line whose network type and cost come
 * from ospf_link_kind_of. A loopback stops there, and an interface whose line protocol is not up
 * gets a fixed DOWN block. Otherwise the election and neighbour lines come from the network
 * tables' record for the interface, or from a default in which the router stands alone as
 * designated router. Router ids are read through network.router_id.
 */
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
        // The address and prefix are printed only when both the address and the mask are dotted
        // addresses; otherwise the area stands alone.
        if (is_address(each.ip) && is_address(each.mask))
            line(text, "  Internet Address " + each.ip + "/" +
                           std::to_string(prefix_length(each.mask)) + ", Area " + each.area);
        else
            line(text, "  Area " + each.area);
        // The Router ID part is left out while the router has no id, so the line still reads as
        // one sentence.
        line(text, "  Process ID 1" + (own_id.empty() ? "" : ", Router ID " + own_id) +
                       ", Network Type " + kind.network_type +
                       ", Cost: " + std::to_string(kind.cost));
        // A loopback gets no state, timer or neighbour lines at all.
        if (std::string(kind.network_type) == "LOOPBACK") {
            line(text, "  Loopback interface is treated as a stub Host");
            continue;
        }

        // With the line protocol not up, only the DOWN state and the timers are printed; no
        // election or neighbour lines follow.
        if (shown.protocol != "up") {
            line(text, "  Transmit Delay is 1 sec, State DOWN");
            line(text, "  Timer intervals configured, Hello 10, Dead 40, Wait 40, Retransmit 5");
            continue;
        }
        // The election and the adjacencies the routes are worked out from;
        // an interface that takes no part (it has no address) is alone.
        reachability::OspfInterface own;
        // The default before any record is read: the router elects only on a BROADCAST network,
        // holds the designated role itself with its own address, and has no backup and no
        // neighbours.
        own.elects = std::string(kind.network_type) == "BROADCAST";
        own.role = reachability::OspfRole::Designated;
        own.designated = {context.device, each.ip};
        // A recorded interface replaces the whole default, including whether the network elects.
        if (auto found = network.tables().ospf_interface(context.device, each.int_name))
            own = std::move(*found);
        // Without an election the state shown is the network type itself, such as POINT_TO_POINT.
        if (!own.elects) {
            line(text, std::string("  Transmit Delay is 1 sec, State ") + kind.network_type);
        } else {
            line(text, std::string("  Transmit Delay is 1 sec, State ") + ospf_role_name(own.role) +
                           ", Priority 1");
            // The designated router line is left out when the designated device has no router id.
            const std::string& designated = network.router_id(own.designated.device);
            if (!designated.empty())
                line(text, "  Designated Router (ID) " + designated + ", Interface address " +
                               own.designated.ip);
            // An empty backup device means no backup was elected.
            if (own.backup.device.empty())
                line(text, "  No backup designated router on this network");
            else
                line(text, "  Backup Designated router (ID) " +
                               network.router_id(own.backup.device) + ", Interface address " +
                               own.backup.ip);
        }
        line(text, "  Timer intervals configured, Hello 10, Dead 40, Wait 40, Retransmit 5");
        line(text, "    Hello due in 00:00:05");
        // The neighbour count takes every neighbour past Init and the adjacent count only Full
        // ones: neighbours in Full, two-way and Init give 2 and 1.
        std::size_t met = 0, adjacent = 0;
        for (const auto& neighbour : own.neighbours) {
            met += neighbour.state != reachability::OspfState::Init ? 1 : 0;
            adjacent += neighbour.state == reachability::OspfState::Full ? 1 : 0;
        }
        line(text, "  Neighbor Count is " + std::to_string(met) + ", Adjacent neighbor count is " +
                       std::to_string(adjacent));
        for (const auto& neighbour : own.neighbours) {
            const std::string& id = network.router_id(neighbour.router.device);
            // Only Full neighbours with a known router id get an adjacency line, so the lines can
            // be fewer than the adjacent count.
            if (neighbour.state != reachability::OspfState::Full || id.empty()) continue;
            // The role title is added only where the network elects.
            const std::string title =
                !own.elects                                            ? ""
                : neighbour.role == reachability::OspfRole::Designated ? "  (Designated Router)"
                : neighbour.role == reachability::OspfRole::Backup ? "  (Backup Designated Router)"
                                                                   : "";
            line(text, "    Adjacent with neighbor " + id + title);
        }
        line(text, "  Suppress hello for 0 neighbor(s)");
    }
    return text;
}

}  // namespace vexlab::commands::show
