#pragma once
// The routing processes of a router: the "network" command that enrols the
// router's interfaces, static translations and NAT pools into RIP, EIGRP or
// OSPF (with OSPF's areas and their link to the backbone), the removal of a
// process, stub areas and virtual links.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/config/network_rows.h"
#include "state/console_session.h"

namespace vexlab::state {
class DeviceSettings;
}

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
// and enrols its interfaces anew; under OSPF the areas' types follow from
// the router's area settings and whether each area reaches the backbone is
// worked out for the whole network from the areas as they stand.  Its NAT
// addresses (static translations' global addresses, pools' first
// addresses) take the letter of the process whose statements cover them,
// the one of lowest administrative distance where several do (EIGRP,
// OSPF, RIP), whichever was typed first.
state::CommandOutcome config_network(const DeviceScope& scope, RoutingProtocol protocol,
                                     const state::CommandLine& line);

// "no router rip|ospf|eigrp": every line typed under the process goes:
// its statements, and under OSPF the areas' settings and the virtual link.
// The router's interfaces leave the process's view (and under OSPF their
// areas), and its NAT translations and pools keep only the letters the
// remaining processes give them.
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

// The stub settings a router keeps for the areas of its OSPF process, as
// typed ("area N stub", "area N stub no-summary"), whatever interfaces the
// area holds when they are typed: the settings key ospf_area_stub, one line
// a setting ("N stub" or "N stub no-summary"), by area number.  Whenever the
// router's interfaces are enrolled anew, or a setting changes, each OSPF
// interface row takes its area's type from them (int_area_type "S" stub,
// "T" totally stubby, "N" for an area the router keeps no setting for), and
// the rows that face the router the type of the area at their far end
// (nxt_int_area_type); so the same configuration gives the same areas in
// whatever order it was typed.  "no router ospf" takes the settings away.
inline constexpr std::string_view kAreaStubKey = "ospf_area_stub";

// The settings, by area number: 'S' stub, 'T' totally stubby.
std::map<int, char> area_stub_settings(const state::DeviceSettings& settings);
// The value of the key for the settings ("nill" for none).
std::string area_stub_value(const std::map<int, char>& stubs);

// Gives every router of the network that keeps no area settings those its
// interface rows imply (the type of the last row of each area, as show ip
// ospf reads it), for a network whose file kept none: an exported network,
// a file of an earlier version, the built-in network.  The rows stay as
// they are.
void derive_area_settings(db::DatabaseSession& session, const state::NetworkTableSet& tables);

// "area N stub" ("S") and "area N stub no-summary" ("T"): the router keeps
// the setting, and its interfaces in the area take it.  Refused with a
// message for the backbone, and for the transit area of the router's
// virtual link ("Transit area(Area N) cannot be set as stub type").
state::CommandOutcome config_stub_area(const DeviceScope& scope, const std::string& area,
                                       char type);

// "no area N stub" takes the area's setting away (a normal area again);
// "no area N stub no-summary" (`no_summary_only`) makes a totally stubby
// area a stub area.  An area without a setting changes nothing.
state::CommandOutcome remove_stub_area(const DeviceScope& scope, const std::string& area,
                                       bool no_summary_only);

// "area N virtual-link A.B.C.D": the router keeps the link as typed, its
// transit area and the router id of the other end, in its own OSPF device
// row; the link comes up when the other router names this one
// (reachability/protocol_graph.h decides it, whatever the order of typing).
// The router's own stub setting of the transit area refuses it ("Stub
// areas cannot act as transit areas").  A router keeps one virtual link:
// the same line again changes nothing, and another is refused with a
// message that names the one kept.
state::CommandOutcome config_virtual_link(const DeviceScope& scope, const std::string& area,
                                          const std::string& router_id);

// "no area N virtual-link A.B.C.D": the router's virtual link goes when the
// line names it; otherwise "%No matching virtual link to delete".
state::CommandOutcome remove_virtual_link(const DeviceScope& scope, const std::string& area,
                                          const std::string& router_id);

// The router keeps no virtual link any more.
void clear_virtual_link(const DeviceScope& scope);

// The area line as typed: its stub or virtual-link form, or nothing.
state::CommandOutcome config_area(const DeviceScope& scope, const state::CommandLine& line);
// The same after "no".
state::CommandOutcome config_no_area(const DeviceScope& scope, const state::CommandLine& line);

// The protocol letters of the router's NAT addresses worked out anew from
// its network statements (see config_network): after a static translation
// or a pool is added.
void retag_nat(const DeviceScope& scope);

}  // namespace vexlab::commands
