#pragma once
// Dotted addresses as numbers: the access lists compare bits, the NAT pools
// compare ranges, and routing, NAT and the routing table group networks by
// their class.

#include <cstdint>

#include "platform/dotted_address.h"

namespace vexlab::reachability {

// The program's one reader of a dotted address, named here for the code that
// reads addresses as numbers.
using platform::parse_ipv4;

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
