#pragma once
// The routing processes of a router: the "network" command that enrols the
// router's interfaces, static translations and NAT pools into RIP, EIGRP or
// OSPF (with OSPF's areas and their link to the backbone), the removal of a
// process, stub areas and virtual links.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/config/network_rows.h"
#include "state/console_session.h"

namespace vexlab::commands {

// The routing process being configured: "r" RIP, "e" EIGRP, "o" OSPF.
enum class RoutingProtocol { None, Rip, Eigrp, Ospf };

RoutingProtocol routing_protocol_of(std::string_view letter);
// "r", "e", "o"; empty for none.
std::string protocol_letter(RoutingProtocol protocol);

// A network statement of a routing process, as typed: the network, and for
// OSPF the wildcard and the area (empty for RIP and EIGRP).
struct NetworkStatement {
    RoutingProtocol protocol = RoutingProtocol::None;
    std::string network, wildcard, area;

    bool operator==(const NetworkStatement&) const = default;
};

// The statements a router keeps for one process, in the order typed.
std::vector<NetworkStatement> network_statements(db::DatabaseSession& session, std::int64_t router,
                                                 RoutingProtocol protocol);

// Whether the statement enrols an interface of that address and mask: RIP
// and EIGRP by the address's classful network, OSPF by the wildcard rule.
bool statement_covers(const NetworkStatement& statement, const std::string& address,
                      const std::string& mask);

// What the router answers an OSPF statement when it keeps `kept` for its
// OSPF process: "% OSPF: "network A W area N" is ignored. It is a subset of
// a previous entry." when the first kept statement whose range holds every
// address the new one covers lies in another area; nothing when it takes
// the statement.
std::optional<std::string> ignored_ospf_statement(const std::vector<NetworkStatement>& kept,
                                                  const NetworkStatement& typed);

// "network A" (RIP, EIGRP) or "network A W area N" (OSPF).  The word count
// must fit the process: refused otherwise.  Without a process nothing
// happens.  An OSPF statement whose addresses a kept statement of another
// area covers already is ignored with "% OSPF: "network A W area N" is
// ignored. It is a subset of a previous entry.".  The router keeps the
// statement with the process (a statement it keeps already is kept once)
// and enrols its interfaces anew.
state::CommandOutcome config_network(const DeviceScope& scope, RoutingProtocol protocol,
                                     const state::CommandLine& line);

// "no router rip|ospf|eigrp": the process's statements go, the router's
// interfaces leave the process's view (and under OSPF their areas), and its
// NAT translations and pools lose their protocol letters.
state::CommandOutcome remove_routing_protocol(const DeviceScope& scope, RoutingProtocol protocol);

// Matches the statements the router kept against its interfaces as they are
// now and writes the result into the routing views' enrolment columns
// (nw_protocol, nwnum, and for OSPF the area columns), which the routing tables
// (reachability/routes.h) and "show ip route" read.  Each interface is enrolled by the first of a
// process's statements that covers its address; an OSPF interface no
// statement covers any more leaves its area.  Runs whenever either
// side changes: a statement typed or removed, an address set or cleared.
void enrol_networks(const DeviceScope& scope);

// Gives every router of the network that keeps no statements the ones its
// enrolment columns imply, for a network whose file kept none (an exported
// network, a file of an earlier version, the built-in network): RIP and
// EIGRP the subnet of each enrolled interface, OSPF the statement the
// interface row names (its subnet and mask's wildcard where it names none)
// with the interface's area, each kept as the router keeps the line typed
// (an OSPF statement it would ignore as a subset of another area's is not
// kept).  The columns themselves stay as they are.
void derive_network_statements(db::DatabaseSession& session, const state::NetworkTableSet& tables);

// "area N stub" ("S") and "area N stub no-summary" ("T").
state::CommandOutcome config_stub_area(const DeviceScope& scope, const std::string& area,
                                       char type);

// "area N virtual-link A.B.C.D": the router keeps the link as typed, its
// transit area and the router id of the other end, in its own OSPF device
// row; the link comes up when the other router names this one
// (reachability/protocol_graph.h decides it, whatever the order of typing).
// A transit area some router takes as a stub area refuses it.
state::CommandOutcome config_virtual_link(const DeviceScope& scope, const std::string& area,
                                          const std::string& router_id);

// The area line as typed: its stub or virtual-link form, or nothing.
state::CommandOutcome config_area(const DeviceScope& scope, const state::CommandLine& line);

}  // namespace vexlab::commands
