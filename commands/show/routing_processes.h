#pragma once
// The routing processes of a router as its listings see them: the
// interfaces a protocol's view enrols, the routers heard on each (the far
// end of the cable, or the other routers of a switched LAN), and OSPF router
// ids.

#include <functional>
#include <string>
#include <vector>

#include "commands/show/show_context.h"
#include "reachability/interface_state.h"

namespace vexlab::commands::show {

// One interface of the router in a routing process.
struct ProcessInterface {
    std::string int_name, ip, mask, far_device, far_interface, area;
    bool up = false;  // its line protocol is up (interface_state.h)
    // The network statement that enrolled the interface, as the router
    // keeps it; the unassigned marker where none was recorded.
    std::string statement;
};

// The router's interfaces that a protocol's view marks with its letter, in
// stored order; `with_area` reads the OSPF area.
std::vector<ProcessInterface> process_interfaces(const ShowContext& context,
                                                 const reachability::InterfaceStates& states,
                                                 const std::string& view, const char* letter,
                                                 bool with_area);

// The far ends that run the same protocol as `own` (in the same area for
// OSPF) on an interface whose line protocol is up in the same subnet, while
// `own` is up: their
// device and address, the far end of the cable first, then the other
// routers of the same switched LAN.
struct Peer {
    std::string device, ip;
};
std::vector<Peer> process_peers(const ShowContext& context,
                                const reachability::InterfaceStates& states,
                                const std::string& view, const char* letter,
                                const ProcessInterface& own);

// The OSPF router id a device carries; empty when it has none yet.
std::string ospf_router_id(const ShowContext& context, const std::string& device);

// A reader of router ids that reads each device's id once per listing: the
// same far router answers on several interfaces.
std::function<std::string(const std::string&)> router_ids(const ShowContext& context);

// Appends a line and its line break.
void line(std::string& text, const std::string& content);

}  // namespace vexlab::commands::show
