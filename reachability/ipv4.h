#pragma once
// Dotted addresses as numbers: the access lists compare bits, the NAT pools
// compare ranges, and routing, NAT and the routing table group networks by
// their class; and the network of an address as text, by which the routing
// tables name their networks and tell which addresses share a subnet.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dotted_address.h"

namespace vexlab::reachability {

// The program's one reader of a dotted address, named here for the code that
// reads addresses as numbers.
using platform::parse_ipv4;

// The network of an address under a mask: each dotted part ANDed with the
// mask's part, written in decimal ("010" counts as 10).  Nothing when either
// is no dotted address (platform/dotted_address.h).
std::optional<std::string> network_text(std::string_view address, std::string_view mask);

// An address number written as four decimal parts ("10.1.2.0").
std::string dotted(std::uint32_t address);

// Two addresses share a LAN when each one's network under its own mask is the
// same text.
bool same_lan(std::string_view address_a, std::string_view mask_a, std::string_view address_b,
              std::string_view mask_b);

// The number of leading one bits of a mask (24 for 255.255.255.0); bits
// after the first zero do not count.
int mask_length(std::uint32_t mask);

// Whether some address from `first` to `last` (numeric order, both included)
// lies in `network` under `mask`, that is (address AND mask) = network.  A
// range whose first address lies beyond its last is the first address alone.
// Decided from the bits, never by walking the range.
bool range_meets_network(std::uint32_t first, std::uint32_t last, std::uint32_t mask,
                         std::uint32_t network);

// How many leading parts of an address make its classful network, decided by
// its first part: 1 for class A (1 to 126), 2 for class B (128 to 191), 3 for
// class C (192 to 223); 0 where there is no classful network (0, the loopback
// range 127, and 224 and above).
int classful_parts(std::uint32_t first_part);

}  // namespace vexlab::reachability
