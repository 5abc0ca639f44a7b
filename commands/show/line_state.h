#pragma once
// The interface states the listings print, all from the one rule of
// reachability/interface_state.h, and the interfaces a router lists with a
// state: its interface rows, each followed by its subinterfaces.

#include <optional>
#include <string>
#include <vector>

#include "commands/show/show_context.h"
#include "reachability/interface_state.h"

namespace vexlab::commands::show {

struct StateWords {
    std::string line;      // "up" or "down"
    std::string protocol;  // "up" or "down"
};

// The state words of a device's interface; `stored` (the words the interface
// row keeps) for an interface the routing view does not know.
StateWords state_words(const reachability::InterfaceStates& states, const std::string& device,
                       const std::string& interface, const StateWords& stored);

// The value of a template field that names an interface's state: "line" and
// "prot" of `interface`; "<port>_line" and "<port>_prot" of a switch port
// ("FastEthernet0/3_line"), or "_line" and "_prot" of `interface` when it is
// the port ("FastEthernet0/3").  Nothing for any other field, or for an
// interface the routing view does not know.
std::optional<std::string> state_field(const reachability::InterfaceStates& states,
                                       const std::string& device, const std::string& interface,
                                       const std::string& name);

// An interface as the router's listings show it.
struct ListedInterface {
    std::string name;  // as stored
    std::string ip, mask;
    StateWords state;
    bool subinterface = false;
};

// The router's interface rows in table order, each followed by its
// subinterfaces (the routing view's rows named after it with a ".n") in the
// view's order.
std::vector<ListedInterface> listed_interfaces(const ShowContext& context,
                                               const reachability::InterfaceStates& states);

// The states of the network the listing's device is in.
reachability::InterfaceStates network_states(const ShowContext& context);

}  // namespace vexlab::commands::show
