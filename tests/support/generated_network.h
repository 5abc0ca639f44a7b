#pragma once
// Large networks for measurements: routers in a chain of serial lines,
// each with a switch on its Ethernet port and a workstation on the switch;
// or routers alone in such a chain, five at a time on a switch.

#include "example_network.h"

namespace vexlab::test {

// `devices` devices in all (a third each of routers, switches, workstations).
examples::ExampleNetwork generated_network(int devices);

// `routers` routers in a chain of serial lines, the Ethernet ports of each
// five on one switch in a subnet of their own (a fifth as many switches as
// routers: 1,200 devices for 1,000 routers, within the 1,999 a network may
// hold).
examples::ExampleNetwork generated_router_network(int routers);

}  // namespace vexlab::test
