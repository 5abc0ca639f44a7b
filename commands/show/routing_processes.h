#pragma once
// The routing processes of a router as its listings see them: the
// interfaces a protocol's view enrols, the routers heard on each (the far
// end of the cable, or the other routers of its segment of a switched LAN),
// and OSPF router ids.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/show/show_context.h"
#include "reachability/interface_state.h"
#include "reachability/network_model.h"
#include "reachability/network_view.h"
#include "reachability/routes.h"

namespace vexlab::commands::show {

// The network as a routing listing reads it: the interfaces' states, the
// segments of the switched LANs, the links the routing protocols meet their
// neighbours over (reachability/links.h) and the routers' ids, from the
// network model the probes share (reachability/network_model.h).
class RoutingNetwork {
public:
    explicit RoutingNetwork(const ShowContext& context);
    RoutingNetwork(const RoutingNetwork&) = delete;
    RoutingNetwork& operator=(const RoutingNetwork&) = delete;

    const reachability::InterfaceStates& states() const { return model_->view().states; }
    // The tables the model was read from.
    const reachability::NetworkView& view() const { return model_->view(); }
    // The routing protocols' neighbours, as the routing tables meet them.
    const reachability::RoutingTables& tables() const { return model_->tables(); }
    // The OSPF link-state database a router holds of one of its areas.
    reachability::RoutingTables::OspfDatabase ospf_database(const std::string& router,
                                                            const std::string& area) const {
        return model_->tables().ospf_database(router, area);
    }
    // The OSPF router id of a device (reachability/router_id.h); empty when
    // it has none.
    const std::string& router_id(const std::string& device) const;

private:
    std::shared_ptr<const reachability::NetworkModel> model_;
    mutable std::map<std::string, std::string> ids_;  // by lower-case device name
};

// One interface of the router in a routing process.
struct ProcessInterface {
    std::string int_name, ip, mask, area;
    bool up = false;  // its line protocol is up (interface_state.h)
};

// The router's interfaces that a protocol's view marks with its letter, in
// stored order; `with_area` reads the OSPF area.
std::vector<ProcessInterface> process_interfaces(const ShowContext& context,
                                                 const RoutingNetwork& network,
                                                 const std::string& view, const char* letter,
                                                 bool with_area);

// The routers `own` meets for the protocol of `letter`, taken from the
// routing tables' own neighbours (RoutingTables::neighbours): the far ends
// of its link that run the protocol in its subnet (and area, for OSPF), in
// the order of the link's ends; none while `own`'s line protocol is down.
struct Peer {
    std::string device, ip;
};
std::vector<Peer> process_peers(const ShowContext& context, const RoutingNetwork& network,
                                const char* letter, const ProcessInterface& own);

// Appends a line and its line break.
void line(std::string& text, const std::string& content);

}  // namespace vexlab::commands::show
