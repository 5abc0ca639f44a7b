/*
 * Reads a router's routing processes for the routing listings. RoutingNetwork wraps the shared
 * network model and remembers each device's OSPF router id once it has been worked out.
 * process_interfaces queries a protocol's view, joined to the router table, for the interfaces
 * marked with that protocol's letter and attaches each interface's line-protocol state.
 * process_peers turns one such interface, when it is up, into the neighbours the routing tables
 * hold for it. A listing builds one RoutingNetwork and passes it to both functions, so the states
 * and the id cache are shared across the listing.
 */
#include "commands/show/routing_processes.h"

#include "commands/show/device_facts.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/router_id.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

RoutingNetwork::RoutingNetwork(const ShowContext& context)
    : model_(reachability::network_model(context.session, context.tables)) {}

const std::string& RoutingNetwork::router_id(const std::string& device) const {
    // try_emplace adds an empty entry only the first time a name is asked for in any letter case,
    // so "R1" and "r1" share one id computed once; an empty id is cached too and is not
    // recomputed, and the returned reference stays valid because std::map never moves its nodes.
    auto [at, added] = ids_.try_emplace(text::lower(device));
    if (added) at->second = reachability::router_id(model_->view(), device);
    return at->second;
}

std::vector<ProcessInterface> process_interfaces(const ShowContext& context,
                                                 const RoutingNetwork& network,
                                                 const std::string& view, const char* letter,
                                                 bool with_area) {
    std::vector<ProcessInterface> list;
    // Without an area the query still selects a fourth column, so the same row reading with
    // rows.text(3) serves both calls.
    const std::string area = with_area ? "i.int_area_num" : "NULL";
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT i.int_name, i.ip, i.mask, " + area + " FROM " +
                 db::quote_identifier(context.tables.rout_dev_table) + " AS d INNER JOIN " +
                 db::quote_identifier(view) +
                 " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.nw_protocol = ? "
                 "ORDER BY i.rowid",
             {context.device, std::string(letter)});
         !rows.eof(); rows.move_next()) {
        // An interface the states do not know counts as down.
        const auto state = network.states().of(context.device, rows.text(0));
        list.push_back(
            {rows.text(0), rows.text(1), rows.text(2), rows.text(3), state && state->protocol_up});
    }
    return list;
}

std::vector<Peer> process_peers(const ShowContext& context, const RoutingNetwork& network,
                                const char* letter, const ProcessInterface& own) {
    std::vector<Peer> peers;
    if (!own.up) return peers;
    const std::string_view protocol(letter);
    // Any letter other than "o" or "e" is read as RIP.
    const auto source = protocol == "o"   ? reachability::RouteSource::Ospf
                        : protocol == "e" ? reachability::RouteSource::Eigrp
                                          : reachability::RouteSource::Rip;
    for (auto& neighbour : network.tables().neighbours(source, context.device, own.int_name))
        peers.push_back({std::move(neighbour.device), std::move(neighbour.ip)});
    return peers;
}

void line(std::string& text, const std::string& content) {
    text += content;
    text += kCrLf;
}

}  // namespace vexlab::commands::show
