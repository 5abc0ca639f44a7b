#pragma once
// The rules by which the configuration commands compare dotted addresses as
// text: which interfaces a "network" line enrols, and which addresses an
// interface may not take.  (The OSPF router id has one rule, the listings',
// in reachability/router_id.h.)

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexlab::commands {

// The four parts of a dotted address or mask, first part first, as the
// program's one reader takes them (platform/dotted_address.h).
std::optional<std::array<std::uint32_t, 4>> address_parts(std::string_view text);

// The interface's subnet is the typed network, as text (the subnet as
// reachability::network_text writes it).
bool subnet_rule_matches(std::string_view address, std::string_view mask, std::string_view network);

// OSPF: every part whose wildcard part is 0 must equal the network's part as
// written; a part with any other wildcard value is free.
bool wildcard_rule_matches(std::string_view address, std::string_view network,
                           std::string_view wildcard);

// The classful network of an address, built from its parts as written:
// a.0.0.0 below 127, a.b.0.0 from 128 to 191, a.b.c.0 from 192 to 223.
// Nothing for 0, 127, 224 and above, or another shape.
std::optional<std::string> classful_network(std::string_view address);

// RIP and EIGRP on a NAT translation address: its classful network is the
// typed network.
bool classful_rule_matches(std::string_view address, std::string_view network);

// RIP and EIGRP on an interface: the interface lies in the classful network
// of the typed network (10.1.1.0 stands for 10.0.0.0, as a router keeps it),
// or its subnet is the typed network itself.
bool network_rule_matches(std::string_view address, std::string_view mask,
                          std::string_view network);

// An address of the loopback network 127.0.0.0/8, which a router never
// gives an interface of its own: the first part is 127.
bool is_loopback_network_address(std::string_view address);

// The line a router refuses such an interface address with, naming the
// address as typed.
std::string not_a_host_address(std::string_view address);

}  // namespace vexlab::commands
