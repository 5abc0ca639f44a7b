#include "commands/show/ip_protocols_output.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "commands/config/address_rules.h"
#include "commands/config/network_rows.h"
#include "commands/config/routing.h"
#include "commands/show/device_facts.h"
#include "commands/show/line_state.h"
#include "commands/show/routing_processes.h"
#include "commands/show/show_tables.h"
#include "reachability/ipv4.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

namespace {

void add_unique(std::vector<std::string>& list, const std::string& item) {
    for (const auto& each : list)
        if (each == item) return;
    list.push_back(item);
}

void sources(std::string& text, const std::vector<std::string>& gateways, const char* distance) {
    text += "  Routing Information Sources:";
    text += kCrLf;
    text += "    Gateway         Distance      Last Update";
    text += kCrLf;
    for (const auto& gateway : gateways)
        text += "    " + padded(gateway, 15) + " " + right_aligned(distance, 8) + "      00:00:08" +
                kCrLf;
}

void networks(std::string& text, const std::vector<std::string>& list) {
    text += "  Routing for Networks:";
    text += kCrLf;
    for (const auto& network : list) text += "    " + network + kCrLf;
}

// What a routing process's block lists: the interfaces in the process, the
// networks of the statements the router keeps for it (as `network_of`
// writes one), each once, and the routers heard from on its interfaces (as
// `gateway_of` names one), each once.  OSPF's statements come in the order
// typed, the order in which they are matched against the interfaces; RIP's
// and EIGRP's, which are classful networks that never overlap, by network
// number, whatever order they were typed in.  A process with neither
// statements nor interfaces has no block.
struct ProcessSummary {
    std::vector<ProcessInterface> enrolled;
    std::vector<std::string> networks, gateways;
    bool empty() const { return enrolled.empty() && networks.empty(); }
};
ProcessSummary summarise(
    const ShowContext& context, const RoutingNetwork& network, commands::RoutingProtocol protocol,
    const std::string& view,
    const std::function<std::string(const commands::NetworkStatement&)>& network_of,
    const std::function<std::string(const Peer&)>& gateway_of) {
    ProcessSummary summary;
    const std::string letter = commands::protocol_letter(protocol);
    summary.enrolled = process_interfaces(context, network, view, letter.c_str(),
                                          protocol == commands::RoutingProtocol::Ospf);
    if (const auto router =
            commands::device_number(context.session, context.tables.rout_dev_table, context.device))
        for (const auto& statement :
             commands::network_statements(context.session, *router, protocol))
            add_unique(summary.networks, network_of(statement));
    if (protocol != commands::RoutingProtocol::Ospf)
        std::stable_sort(summary.networks.begin(), summary.networks.end(),
                         [](const std::string& a, const std::string& b) {
                             return reachability::parse_ipv4(a).value_or(0) <
                                    reachability::parse_ipv4(b).value_or(0);
                         });
    for (const auto& each : summary.enrolled)
        for (const auto& peer : process_peers(context, network, letter.c_str(), each))
            add_unique(summary.gateways, gateway_of(peer));
    return summary;
}

// RIP and EIGRP list a statement by the classful network the router turns
// it into, and name their sources by address.
std::string classful_of(const commands::NetworkStatement& statement) {
    return commands::classful_network(statement.network).value_or(statement.network);
}
std::string peer_address(const Peer& peer) {
    return peer.ip;
}

std::string rip_block(const ShowContext& context, const RoutingNetwork& network) {
    const auto rip = summarise(context, network, commands::RoutingProtocol::Rip,
                               context.tables.route_ip_table, classful_of, peer_address);
    if (rip.empty()) return {};
    std::string text;
    line(text, "Routing Protocol is \"rip\"");
    line(text, "  Sending updates every 30 seconds, next due in 12 seconds");
    line(text, "  Invalid after 180 seconds, hold down 180, flushed after 240");
    line(text, "  Outgoing update filter list for all interfaces is not set");
    line(text, "  Incoming update filter list for all interfaces is not set");
    line(text, "  Redistributing: rip");
    line(text, "  Default version control: send version 1, receive any version");
    line(text, "    Interface        Send  Recv   Key-chain");
    for (const auto& each : rip.enrolled)
        if (each.up)
            line(text,
                 "    " +
                     padded(router_interface_name(context, context.device, each.int_name), 17) +
                     "1     1 2");
    networks(text, rip.networks);
    sources(text, rip.gateways, "120");
    line(text, "  Distance: (default is 120)");
    return text;
}

std::string eigrp_block(const ShowContext& context, const RoutingNetwork& network) {
    const auto eigrp = summarise(context, network, commands::RoutingProtocol::Eigrp,
                                 context.tables.eigrp_ip_table, classful_of, peer_address);
    if (eigrp.empty()) return {};
    // The catalogue takes autonomous system 0 only.
    std::string text;
    line(text, "Routing Protocol is \"eigrp 0\"");
    line(text, "  Outgoing update filter list for all interfaces is not set");
    line(text, "  Incoming update filter list for all interfaces is not set");
    line(text, "  Default networks flagged in outgoing updates");
    line(text, "  Default networks accepted from incoming updates");
    line(text, "  EIGRP metric weight K1=1, K2=0, K3=1, K4=0, K5=0");
    line(text, "  EIGRP maximum hopcount 100");
    line(text, "  EIGRP maximum metric variance 1");
    line(text, "  Redistributing: eigrp 0");
    line(text, "  Automatic network summarization is in effect");
    networks(text, eigrp.networks);
    sources(text, eigrp.gateways, "90");
    line(text, "  Distance: internal 90 external 170");
    return text;
}

std::string ospf_block(const ShowContext& context, const RoutingNetwork& network) {
    // OSPF names its networks as they were typed, with their area, and its
    // sources by router id where the far router has one.
    const auto network_of = [](const commands::NetworkStatement& statement) {
        return statement.network + " " + statement.wildcard + " area " + statement.area;
    };
    const auto gateway_of = [&](const Peer& peer) {
        const std::string& id = network.router_id(peer.device);
        return id.empty() ? peer.ip : id;
    };
    const auto ospf = summarise(context, network, commands::RoutingProtocol::Ospf,
                                context.tables.ospf_ip_table, network_of, gateway_of);
    if (ospf.empty()) return {};
    // The catalogue takes process 1 only.
    std::string text;
    line(text, "Routing Protocol is \"ospf 1\"");
    line(text, "  Sending updates every 0 seconds");
    line(text, "  Invalid after 0 seconds, hold down 0, flushed after 0");
    line(text, "  Outgoing update filter list for all interfaces is not set");
    line(text, "  Incoming update filter list for all interfaces is not set");
    if (const std::string& id = network.router_id(context.device); !id.empty())
        line(text, "  Router ID " + id);
    line(text, "  Redistributing: ospf 1");
    networks(text, ospf.networks);
    sources(text, ospf.gateways, "110");
    line(text, "  Distance: (default is 110)");
    return text;
}

}  // namespace

std::string build_ip_protocols_output(const ShowContext& context) {
    const RoutingNetwork network(context);
    return rip_block(context, network) + eigrp_block(context, network) +
           ospf_block(context, network);
}

}  // namespace vexlab::commands::show
