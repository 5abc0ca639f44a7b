#pragma once
// NAT as a router applies it to the packets it forwards between its inside
// and its outside interfaces.  Leaving by an outside interface after
// entering by an inside one, a packet's source is given its inside global
// address: a static inside entry's, or else the first address of the first
// pool whose access list permits the source; a source neither names goes
// out as it is.  Entering by an outside interface, a packet for a static
// inside global address goes on to the entry's inside local address, and so
// does one for an address a pool gave the packet it answers: dynamic
// translations let answers back in and start nothing from outside.  Static
// outside entries ("ip nat outside source static A B") show the outside
// host A to the inside as B: a packet from A entering by an outside
// interface comes from B, one for B leaving by an outside interface goes to
// A.  Only reads.

#include <optional>
#include <string>
#include <string_view>

namespace vexlab::reachability {

class NetworkView;

// NAT is on at the router.
bool nat_on(const NetworkView& view, std::string_view router);

// One translation of an inside address by a router.
struct Translation {
    std::string router;
    std::string local;   // the inside local address
    std::string global;  // the inside global address
};

// The inside global address a packet from `local` gets leaving `router` by
// an outside interface; nothing when no entry or pool translates it.
std::optional<Translation> inside_global_for(const NetworkView& view, std::string_view router,
                                             std::string_view local);

// The inside local address a static inside entry of the router gives to
// `global`; nothing when none does.
std::optional<std::string> static_inside_local(const NetworkView& view, std::string_view router,
                                               std::string_view global);

// Static outside entries: the address the inside knows an outside host by,
// for a packet from `outside_host` entering by an outside interface, and the
// outside host's own address, for a packet to `known_as` leaving by one.
std::optional<std::string> outside_known_as(const NetworkView& view, std::string_view router,
                                            std::string_view outside_host);
std::optional<std::string> outside_host_of(const NetworkView& view, std::string_view router,
                                           std::string_view known_as);

}  // namespace vexlab::reachability
