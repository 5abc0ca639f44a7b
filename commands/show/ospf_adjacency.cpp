#include "commands/show/ospf_adjacency.h"

#include <algorithm>

#include "commands/show/show_tables.h"
#include "reachability/ipv4.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

bool id_below(const std::string& a, const std::string& b) {
    return reachability::parse_ipv4(a).value_or(0) < reachability::parse_ipv4(b).value_or(0);
}

std::vector<OspfRouter> ospf_neighbours(const ShowContext& context, const RoutingNetwork& network,
                                        const ProcessInterface& own) {
    std::vector<OspfRouter> neighbours;
    for (const auto& peer : process_peers(context, network, "o", own))
        neighbours.push_back({network.router_id(peer.device), peer.ip, peer.device});
    return neighbours;
}

std::vector<const OspfRouter*> ospf_election(const OspfRouter& self,
                                             const std::vector<OspfRouter>& neighbours) {
    std::vector<const OspfRouter*> elected;
    bool ids_known = !self.id.empty();
    for (const auto& neighbour : neighbours) ids_known = ids_known && !neighbour.id.empty();
    if (!ids_known) return elected;
    elected.push_back(&self);
    for (const auto& neighbour : neighbours) elected.push_back(&neighbour);
    std::stable_sort(elected.begin(), elected.end(), [](const OspfRouter* a, const OspfRouter* b) {
        return id_below(b->id, a->id);
    });
    if (elected.size() > 2) elected.resize(2);
    return elected;
}

std::string ospf_role(const std::vector<const OspfRouter*>& elected, const OspfRouter& router) {
    if (!elected.empty() && elected[0] == &router) return "DR";
    if (elected.size() > 1 && elected[1] == &router) return "BDR";
    return "DROTHER";
}

reachability::OspfLinkKind ospf_link_kind_of(const ShowContext& context,
                                             const std::string& interface) {
    const db::Recordset details = interface_row(context.session, context.device, interface);
    const auto detail = [&](const char* column) {
        return details.eof() ? std::string() : details.text(column);
    };
    return reachability::ospf_link_kind(interface, detail("encap_short"), detail("bandwidth"));
}

}  // namespace vexlab::commands::show
