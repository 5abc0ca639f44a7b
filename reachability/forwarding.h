#pragma once
// Where a probe goes: hop by hop from the device it is typed on, each router
// sending it where its own routing table says.  At a router an address of
// its own answers; otherwise the route for the address decides: a connected
// route delivers to the address on that interface's link or segment, a
// learned route hands the probe to its next hop, a static route to the
// gateway its next hop resolves to (routes.h), which must be reached
// directly from the route's interface: on a Frame Relay interface with
// maps, an address one of its maps names.  A workstation or a switch
// reaches its own subnet on its own segment and goes beyond it only through
// its default gateway, a router on that segment.  The access lists of every
// interface crossed apply, in and out, to the packet's source address.
//
// A probe succeeds only when the target can answer: the answer must find
// its way back to the probe's source address by the same rules, and come
// from the address the probe was sent to.  Every packet meets the inbound
// list of each interface it enters, whatever its destination (the answer to
// the router's own probe too); an outbound list judges only what a router
// forwards, never what it sends itself.  NAT (nat.h) translates a packet
// wherever it crosses from an inside to an outside interface of a
// translating router and back, for every probe alike; an answer translated
// on its way out comes from another address and does not answer the probe.
//
// A traceroute is one probe's walk: each address it shows answers the
// console as a ping of that address would.  Such a ping goes the trace's way
// for as long as the routers send it that way, so only what its own target
// decides is worked out there.  The answers' ways back all lead to the
// console: where one reaches a router as an earlier one did, it goes on as
// that one went, up to the next router whose access list or NAT reads the
// source, or to where that one ended.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reachability/links.h"
#include "reachability/network_view.h"
#include "reachability/routes.h"

namespace vexlab::reachability {

// What one probe found.
struct Forwarded {
    bool reached = false;
    // Answered at once: by the console's own device, by the router a
    // workstation or switch hands its packets to, or by a workstation or
    // switch on the console's own segment (or a host on a router's own
    // connected network), so that a traceroute shows the target alone.
    bool local = false;
    // The target is held by a workstation or a switch, not a router.
    bool host_target = false;
    // The addresses a traceroute shows, in turn: for each router crossed the
    // interface the probe leaves by, then the address it arrives at, as far
    // as the probe went (also when it got lost on the way).  A probe from a
    // workstation or switch that its router does not translate begins with
    // that router's address twice (where it entered).
    std::vector<std::string> hops;
    // A workstation's or switch's probe: the router address it entered by.
    std::string entered_at;
    // The device that answered (through a translation, the inside host).
    std::string device;
};

// What a traceroute finds: the probe, and for each address its hops show,
// whether it answers the console.
struct Traced {
    Forwarded forwarded;
    std::vector<bool> answered;  // one for each of forwarded.hops
};

// The forwarding over one reading of the network: the segments, links and
// routing tables, worked out once (by RoutingTables) and kept for every
// probe while the reading is kept (network_model.h).
class Forwarding {
public:
    explicit Forwarding(const NetworkView& view);
    Forwarding(const Forwarding&) = delete;
    Forwarding& operator=(const Forwarding&) = delete;

    // A probe typed on `console` (a router, a workstation or a switch) for
    // `target`.
    Forwarded probe(const std::string& console, const std::string& target) const;

    // A traceroute typed on `console` for `target`: its probe, and for each
    // address the probe's hops show whether a ping of it from the console is
    // answered.  A probe that got lost shows at most `lost_hops` addresses.
    Traced trace(const std::string& console, const std::string& target,
                 std::size_t lost_hops) const;

    // The router's routing table, worked out the first time it is asked for.
    const std::vector<Route>& table(const std::string& router) const;
    // The routing tables the forwarding follows.
    RoutingTables& tables() const { return tables_; }

    // The ends a packet sent out of a device's interface reaches directly
    // (`interface` empty: a switch's management interface).
    LinkEnds reached_from(const std::string& device, const std::string& interface) const;

private:
    struct Packet;
    struct Place;
    struct Step;
    struct Walk;
    struct Turn;
    struct WaysBack;
    enum class Kind { Router, Host, None };

    Kind kind_of(const std::string& device) const;
    bool holds_host(const std::string& address) const;
    std::vector<LinkEnd> host_interfaces(const std::string& device) const;
    std::string gateway_of(const std::string& device) const;
    bool owns(const std::string& device, const std::string& address) const;
    Forwarded probe(const std::string& console, const std::string& target, Walk& out) const;
    std::optional<Place> answered(const std::string& console, const std::string& target, Walk& out,
                                  Walk& back) const;
    std::optional<Place> carry(const Packet& packet, const std::string& origin, Walk& walk) const;
    std::optional<Place> from_router(const Packet& packet, const std::string& router,
                                     const LinkEnd* arrival, Walk& walk, int ttl) const;
    std::optional<Place> back_from(const Packet& packet, const std::string& router,
                                   const LinkEnd* arrival, Walk& walk, int ttl) const;
    Turn turn_at(Packet& p, const std::string& at, const LinkEnd* in, bool first, Walk& walk) const;
    std::optional<Turn> turn_as_traced(const Step& step, Packet& p, bool first, Walk& walk) const;
    const LinkEnd* delivered_to(const Packet& packet, const std::string& router,
                                const std::string& interface, const std::string& wanted,
                                bool connected) const;
    void translate_in(Packet& packet, const std::string& router) const;
    bool translate_out(Packet& packet, const std::string& router) const;

    const Links& links() const { return tables_.links(); }

    const NetworkView& view_;
    mutable RoutingTables tables_;
};

}  // namespace vexlab::reachability
