#pragma once
// A forwarding oracle over the route oracle's tables and segments (its own
// reading of the rows, support/route_oracle.h, with split horizon and Frame
// Relay broadcast copies in what the routers learn), sharing nothing with
// the program's forwarding.  Each router decides on a packet as a router's
// pipeline does, in this order: the inbound list of the interface it
// entered by, NAT from outside to inside, delivery when the destination is
// its own; else the route of longest mask (the first of equal ways) gives
// the interface it leaves by and the address on that link it goes to (the
// destination itself on a connected network, the next hop otherwise, a
// static route's next hop looked up again until a connected or learned route
// reaches it), then NAT from inside to outside, then the outbound list of
// that interface.  A frame reaches an address on the link when an
// interface there carries it, and only by a Frame Relay map that names it
// where the interface leaving has maps.  A workstation or switch reaches
// its own subnet on its own link and everything else through its default
// gateway; a switch's management interface answers and sends only while it
// is up.
//
// Access lists match the source address: an interface's inbound list every
// packet entering by it, whatever its destination (the router's own
// addresses, answers to its own probes); its outbound list only what the
// router forwards, not what it sends itself.  NAT, on a router whose NAT is
// on: a packet from an inside interface leaving by an outside one takes its
// inside global address (a static entry's, a translation the router made
// already, or the first address of the first pool whose list permits the
// source, which the router then keeps as its own translation); a packet
// entering by an outside interface for a static entry's global address, or
// for one of the router's own translations, goes on to the inside local
// address.  Each router knows only the translations it made.  A router's
// outside interface takes the packets for the global addresses it
// translates on a network it is connected to.  Static outside entries show
// an outside host to the inside by another address, both ways.
//
// A probe is answered when it reaches the target and the answer, sent from
// the address the probe reached back to the source it arrived from, reaches
// the console still from the address probed: an answer whose source a
// translation changed on its way answers nothing.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/route_oracle.h"

namespace vexlab::test {

class ForwardingOracle {
public:
    explicit ForwardingOracle(RouteOracle& routes) : routes_(routes) {}

    struct Answer {
        bool reached = false;
        // The target answered without any router handing the probe to
        // another router.
        bool local = false;
        // For each router that sends the probe on: the address it leaves by
        // and the address it reaches, as far as the probe goes.  A
        // workstation's or switch's probe through its gateway begins with
        // the gateway twice, unless the gateway translates it: a translated
        // probe is traced from where it leaves translated.
        std::vector<std::string> hops;
    };
    Answer probe(const std::string& console, const std::string& target);

private:
    struct End {
        std::string device, interface;  // interface empty: a switch's management interface
        std::uint32_t ip = 0, mask = 0;
    };
    struct Packet {
        std::uint32_t source = 0, destination = 0;  // source 0: a router's own, not yet sent
    };
    // What one router does with a packet.
    struct Decision {
        enum class Kind { Take, Drop, Send } kind = Kind::Drop;
        Packet packet;
        End exit, next;
        bool connected = false, translated = false;
    };
    // Where a packet went: the device that took it, with the addresses it
    // arrived with.
    struct Trip {
        std::optional<std::string> taken_by;
        Packet packet;
        std::vector<std::string> hops;
        int between_routers = 0;
    };
    // The interface a packet leaves by and the address on its link it goes to.
    struct Step {
        std::string interface;
        std::uint32_t address = 0;
        bool connected = false;
    };

    std::vector<End> ends_of(const std::string& device) const;
    std::vector<End> on_link(const End& from) const;
    bool owns(const std::string& device, std::uint32_t address) const;
    bool translates(const std::string& router, std::uint32_t global) const;
    std::optional<End> frame_to(const End& exit, const Step& step) const;
    static std::optional<Step> step_for(const std::vector<OracleRoute>& table,
                                        const OracleRoute& route, std::uint32_t destination);
    void translate_inbound(const std::string& router, Packet& packet) const;
    bool translate_outbound(const std::string& router, Packet& packet);
    Decision decide(const std::string& router, const End* arrival, Packet packet);
    std::optional<End> first_router(const std::string& origin, Packet& packet, Trip& trip) const;
    Trip travel(const std::string& origin, Packet packet);

    RouteOracle& routes_;
    // The translations each router made during one probe: inside local,
    // inside global.
    std::map<std::string, std::vector<std::pair<std::uint32_t, std::uint32_t>>> made_;
};

}  // namespace vexlab::test
