#pragma once
// A forwarding oracle over the route oracle's tables and segments (its own
// reading of the rows, support/route_oracle.h), sharing nothing with the
// program's forwarding.  A probe goes hop by hop: each router sends it by
// the route of longest mask (the first of equal ways), to the address itself
// on a connected network, to the next hop otherwise, which the exit
// interface must reach directly.  A workstation or switch reaches its own
// subnet on its segment and everything else through its default gateway; a
// router it reaches either way takes the packet in by that interface's
// inbound list.
//
// Access lists match the source address: an interface's inbound list every
// packet entering by it, whatever its destination (the router's own
// addresses, answers to its own probes); its outbound list only what the
// router forwards, not what it sends itself.  NAT: a packet from an inside
// interface leaving by an outside one takes its inside global address (a
// static entry's, or the first of a pool whose list permits the source);
// a packet entering by an outside interface for a static entry's global
// address goes on to the inside local one; a pool's translation lets only
// the answers to what it translated back in.  A router answers for the
// global addresses it translates on a network it is connected to.
//
// A probe is answered when it reaches the target and the answer, sent from
// the target's address back to the source it arrived from, reaches that
// still from the address probed: an answer whose source a translation
// changed on its way answers nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "support/route_oracle.h"

namespace vexlab::test {

class ForwardingOracle {
public:
    explicit ForwardingOracle(RouteOracle& routes) : routes_(routes) {}

    struct Answer {
        bool reached = false;
        // For each router crossed: the address it leaves by, the address it
        // reaches; a workstation's or switch's probe begins with its
        // gateway twice.
        std::vector<std::string> hops;
        // The way took the first of equal routes, or crossed a translation:
        // the addresses shown may rightly differ.
        bool chose = false;
    };
    Answer probe(const std::string& console, const std::string& target);

private:
    struct End {
        std::string device, interface;
        std::uint32_t ip = 0, mask = 0;
    };
    struct Packet {
        std::uint32_t source = 0, destination = 0;
    };
    struct Translation {
        std::string router;
        std::uint32_t global = 0, local = 0;
    };
    struct Arrival {
        std::string device;
        Packet packet;
    };

    std::vector<End> ends_of(const std::string& device) const;
    std::vector<End> reached(const End& from) const;
    bool owns(const std::string& device, std::uint32_t address) const;
    bool answers_for(const std::string& router, std::uint32_t address) const;
    bool permits(const std::string& router, int list, std::uint32_t source) const;
    std::optional<std::uint32_t> static_local(const std::string& router,
                                              std::uint32_t global) const;
    std::optional<Arrival> send(const std::string& origin, Packet packet, bool fixed_source,
                                std::vector<std::string>* hops, bool& chose);
    std::optional<Arrival> route(std::string at, std::optional<End> in, Packet packet,
                                 std::vector<std::string>* hops, bool& chose);

    RouteOracle& routes_;
    std::vector<Translation> translations_;
};

}  // namespace vexlab::test
