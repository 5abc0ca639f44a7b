// What a router is told counts whatever order it is told in: every
// configuration command's effect follows from the configuration as it stands
// when the network model is built, never from what happened to be configured
// when the command was typed.  A property test, with no oracle: each seeded
// network is configured once in the order its configuration is written, and
// then in random orders of the same configuration, each on a fresh copy of
// the network:
//
// - the routers' configurations are permuted, and each is typed in one or
//   two visits to its router, interleaved with the other routers' visits;
// - a router's global lines, interface blocks and routing process blocks are
//   permuted, so global lines come before and after the interface blocks and
//   the protocol statements before and after the addresses they cover;
// - the lines of each interface and process block are permuted (an access
//   list's entries keep their order, which is part of the list);
// - a line is replaced at random by its "no" form followed by the line again
//   (a whole routing process and a whole access list too), and at times
//   typed, taken back and typed again.
//
// Then every listing of every router (routing table, OSPF process,
// neighbours, database and virtual links, interfaces, the running
// configuration, access lists, NAT, Frame Relay and ISDN) and every ping
// from every router and workstation to every address must be what the
// written order gave: any difference is a fault, reported with the order
// that gave it.  The seeds cover OSPF areas (stub, totally stubby, virtual
// links, a transit LAN), ISDN, Frame Relay with maps and subinterfaces,
// static routes, NAT and access lists.  The written order is also saved
// with Save Config and loaded with Load Config, and must list and answer the
// same.
//
// The suite types three random orders a seed; a longer run takes the number
// of orders and the seed of the random orders from the environment:
//
//   VEXLAB_ORDER_RUNS=50 VEXLAB_ORDER_SEED=7 build/bin/core_tests --gtest_filter='TypingOrder.*'

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/console_engine.h"
#include "example_network.h"
#include "networkfiles/network_loader.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"
#include "support/test_database.h"
#include "support/transcript.h"

namespace {

using vexlab::console::ConsoleEngine;
using vexlab::state::NetworkLoad;
namespace keys = vexlab::console::keys;

// A piece of a router's configuration typed in global configuration mode:
// one line; a block entered by its first line ("interface ...", "router
// ...") and left with exit, whose lines may come in any order; or lines
// that keep their order (an access list's entries).
struct Unit {
    enum class Kind { Line, Block, Ordered };
    Kind kind = Kind::Line;
    std::string head;  // a block's first line; a line's own text
    std::vector<std::string> lines;
};

Unit line(std::string text) {
    return {Unit::Kind::Line, std::move(text), {}};
}
Unit block(std::string head, std::vector<std::string> lines) {
    return {Unit::Kind::Block, std::move(head), std::move(lines)};
}
Unit ordered(std::vector<std::string> lines) {
    return {Unit::Kind::Ordered, {}, std::move(lines)};
}

struct RouterSetup {
    std::string device;
    std::vector<Unit> units;
};

struct Seed {
    std::string name;
    std::string network;  // in the example form (resources/examples/example_network.h)
    std::vector<RouterSetup> routers;
    std::vector<std::string> workstations;  // pinging from them too
    std::vector<std::string> targets;       // every address pinged
};

// ------------------------------------------------------------------ the seeds

// Area 0 R1 - R2, area 1 R2 - R3, area 2 R3 - R4: area 2 totally stubby
// behind the virtual link R2 - R3 (R3 its border router, R4 inside it);
// a static route on R1.
Seed ospf_areas() {
    return {"OSPF areas behind a virtual link",
            R"(device R1 2501 60 60
device R2 2501 260 60
device R3 2501 460 60
device R4 2501 660 60
link R1 Serial0 R2 Serial0
link R2 Serial1 R3 Serial0
link R3 Serial1 R4 Serial0
)",
            {{"R1",
              {block("interface serial 0", {"ip address 10.0.12.1 255.255.255.0", "no shutdown"}),
               block("interface loopback 0", {"ip address 1.1.1.1 255.255.255.255"}),
               block("router ospf 1",
                     {"network 10.0.12.0 0.0.0.255 area 0", "network 1.1.1.1 0.0.0.0 area 0"}),
               line("ip route 192.168.99.0 255.255.255.0 10.0.12.2")}},
             {"R2",
              {block("interface serial 0", {"ip address 10.0.12.2 255.255.255.0", "no shutdown"}),
               block("interface serial 1",
                     {"ip address 10.0.23.2 255.255.255.0", "clock rate 64000", "no shutdown"}),
               block("interface loopback 0", {"ip address 2.2.2.2 255.255.255.255"}),
               block("router ospf 1",
                     {"network 10.0.12.0 0.0.0.255 area 0", "network 2.2.2.2 0.0.0.0 area 0",
                      "network 10.0.23.0 0.0.0.255 area 1", "area 1 virtual-link 3.3.3.3"})}},
             {"R3",
              {block("interface serial 0", {"ip address 10.0.23.3 255.255.255.0", "no shutdown"}),
               block("interface serial 1", {"ip address 10.0.34.3 255.255.255.0", "no shutdown"}),
               block("interface loopback 0", {"ip address 3.3.3.3 255.255.255.255"}),
               block("router ospf 1",
                     {"network 10.0.23.0 0.0.0.255 area 1", "network 3.3.3.3 0.0.0.0 area 1",
                      "network 10.0.34.0 0.0.0.255 area 2", "area 1 virtual-link 2.2.2.2",
                      "area 2 stub no-summary"})}},
             {"R4",
              {block("interface serial 0", {"ip address 10.0.34.4 255.255.255.0", "no shutdown"}),
               block("interface loopback 0", {"ip address 4.4.4.4 255.255.255.255"}),
               block("router ospf 1", {"network 10.0.34.0 0.0.0.255 area 2",
                                       "network 4.4.4.4 0.0.0.0 area 2", "area 2 stub"})}}},
            {},
            {"10.0.12.1", "10.0.12.2", "10.0.23.2", "10.0.23.3", "10.0.34.3", "10.0.34.4",
             "1.1.1.1", "2.2.2.2", "3.3.3.3", "4.4.4.4"}};
}

// R1 in the stub area 12 behind R2; R2, R3 and R4 on a switched LAN in the
// transit area 234, with an election; R3 and R4 joined to R5 in the
// backbone; the virtual link R2 - R4 joins area 12 to the backbone.
Seed transit_lan() {
    return {
        "a stub area behind a virtual link across a LAN",
        R"(device R1 2501 60 60
device R2 2501 260 60
device SW1 2950 460 60
device R3 2501 360 240
device R4 2501 560 240
device R5 2501 460 420
link R1 Serial0 R2 Serial0
link R2 Ethernet0 SW1 FastEthernet0/2
link R3 Ethernet0 SW1 FastEthernet0/3
link R4 Ethernet0 SW1 FastEthernet0/4
link R3 Serial0 R5 Serial0
link R4 Serial0 R5 Serial1
)",
        {{"R1",
          {block("interface serial 0", {"ip address 12.12.12.1 255.255.255.0", "no shutdown"}),
           block("router ospf 1", {"network 12.12.12.0 0.0.0.255 area 12", "area 12 stub"})}},
         {"R2",
          {block("interface serial 0", {"ip address 12.12.12.2 255.255.255.0", "no shutdown"}),
           block("interface ethernet 0", {"ip address 10.0.234.2 255.255.255.0", "no shutdown"}),
           block("interface loopback 0", {"ip address 2.2.2.2 255.255.255.255"}),
           block("router ospf 1",
                 {"network 12.12.12.0 0.0.0.255 area 12", "network 10.0.234.0 0.0.0.255 area 234",
                  "network 2.2.2.2 0.0.0.0 area 234", "area 12 stub",
                  "area 234 virtual-link 4.4.4.4"})}},
         {"R3",
          {block("interface ethernet 0", {"ip address 10.0.234.3 255.255.255.0", "no shutdown"}),
           block("interface serial 0", {"ip address 10.0.35.3 255.255.255.0", "no shutdown"}),
           block("interface loopback 0", {"ip address 3.3.3.3 255.255.255.255"}),
           block("router ospf 1",
                 {"network 10.0.234.0 0.0.0.255 area 234", "network 10.0.35.0 0.0.0.255 area 0",
                  "network 3.3.3.3 0.0.0.0 area 0"})}},
         {"R4",
          {block("interface ethernet 0", {"ip address 10.0.234.4 255.255.255.0", "no shutdown"}),
           block("interface serial 0", {"ip address 10.0.45.4 255.255.255.0", "no shutdown"}),
           block("interface loopback 0", {"ip address 4.4.4.4 255.255.255.255"}),
           block("router ospf 1",
                 {"network 10.0.234.0 0.0.0.255 area 234", "network 10.0.45.0 0.0.0.255 area 0",
                  "network 4.4.4.4 0.0.0.0 area 0", "area 234 virtual-link 2.2.2.2"})}},
         {"R5",
          {block("interface serial 0", {"ip address 10.0.35.5 255.255.255.0", "no shutdown"}),
           block("interface serial 1", {"ip address 10.0.45.5 255.255.255.0", "no shutdown"}),
           block("router ospf 1", {"network 10.0.0.0 0.255.255.255 area 0"})}}},
        {},
        {"12.12.12.1", "12.12.12.2", "10.0.234.2", "10.0.234.3", "10.0.234.4", "10.0.35.3",
         "10.0.35.5", "10.0.45.4", "10.0.45.5", "2.2.2.2", "3.3.3.3", "4.4.4.4"}};
}

// RA BRI0 - RB BRI0 with PPP, dialer maps (RA's to RB and to a third
// site), the switch type and the dialer list, static routes each way and
// an inbound list on RB.
Seed isdn() {
    return {
        "ISDN with dialer maps",
        R"(device RA 2503 60 60
device RB 2503 260 60
device PCA PC 60 240
device PCB PC 260 240
link RA BRI0 RB BRI0
link RA Ethernet0 PCA Ethernet0
link RB Ethernet0 PCB Ethernet0
address PCA Ethernet0 192.168.1.10 255.255.255.0
address PCB Ethernet0 192.168.2.10 255.255.255.0
setting PCA default_gateway = 192.168.1.1
setting PCB default_gateway = 192.168.2.1
)",
        {{"RA",
          {line("isdn switch-type basic-5ess"), line("dialer-list 1 protocol ip permit"),
           block("interface ethernet 0", {"ip address 192.168.1.1 255.255.255.0", "no shutdown"}),
           block("interface bri 0",
                 {"ip address 10.4.4.1 255.255.255.0", "encapsulation ppp",
                  "dialer map ip 10.4.4.2 name RB 5551234",
                  "dialer map ip 10.4.4.9 name RC 5559999", "dialer-group 1", "no shutdown"}),
           line("ip route 192.168.2.0 255.255.255.0 10.4.4.2")}},
         {"RB",
          {line("isdn switch-type basic-5ess"), line("dialer-list 1 protocol ip permit"),
           block("interface ethernet 0", {"ip address 192.168.2.1 255.255.255.0", "no shutdown"}),
           block("interface bri 0", {"ip address 10.4.4.2 255.255.255.0", "encapsulation ppp",
                                     "dialer map ip 10.4.4.1 name RA 5551234", "dialer-group 1",
                                     "ip access-group 10 in", "no shutdown"}),
           ordered({"access-list 10 deny 192.168.1.99", "access-list 10 permit any"}),
           line("ip route 192.168.1.0 255.255.255.0 10.4.4.1")}}},
        {"PCA", "PCB"},
        {"192.168.1.1", "192.168.1.10", "10.4.4.1", "10.4.4.2", "192.168.2.1", "192.168.2.10"}};
}

// R1 Serial0 - R2 Serial0 a Frame Relay line with maps; R1 Serial1 - R3
// Serial0 a cable carrying two point-to-point circuits; EIGRP throughout.
Seed frame_relay() {
    return {
        "Frame Relay maps and subinterfaces",
        R"(device R1 2501 60 60
device R2 2501 260 60
device R3 2501 60 240
device PC1 PC 260 240
link R1 Serial0 R2 Serial0
link R1 Serial1 R3 Serial0
link R1 Ethernet0 PC1 Ethernet0
subinterface R1 Serial1 1 R3 Serial0 1
subinterface R1 Serial1 2 R3 Serial0 2
address PC1 Ethernet0 192.168.1.10 255.255.255.0
setting PC1 default_gateway = 192.168.1.1
)",
        {{"R1",
          {block("interface ethernet 0", {"ip address 192.168.1.1 255.255.255.0", "no shutdown"}),
           block("interface serial 0",
                 {"encapsulation frame-relay", "ip address 10.1.2.1 255.255.255.0",
                  "frame-relay map ip 10.1.2.2 102 broadcast", "frame-relay map ip 10.1.2.9 109",
                  "no shutdown"}),
           block("interface serial 1.1 point-to-point",
                 {"encapsulation frame-relay", "ip address 10.1.3.1 255.255.255.0",
                  "frame-relay interface-dlci 103", "no shutdown"}),
           block("interface serial 1.2 point-to-point",
                 {"encapsulation frame-relay", "ip address 10.1.4.1 255.255.255.0",
                  "frame-relay interface-dlci 104", "no shutdown"}),
           block("router eigrp 0", {"network 10.0.0.0", "network 192.168.1.0"})}},
         {"R2",
          {block("interface serial 0",
                 {"encapsulation frame-relay", "ip address 10.1.2.2 255.255.255.0",
                  "frame-relay map ip 10.1.2.1 201 broadcast", "no shutdown"}),
           block("interface loopback 0", {"ip address 2.2.2.2 255.255.255.255"}),
           block("router eigrp 0", {"network 10.0.0.0", "network 2.0.0.0"})}},
         {"R3",
          {block("interface serial 0.1 point-to-point",
                 {"encapsulation frame-relay", "ip address 10.1.3.3 255.255.255.0",
                  "frame-relay interface-dlci 301", "no shutdown"}),
           block("interface serial 0.2 point-to-point",
                 {"encapsulation frame-relay", "ip address 10.1.4.3 255.255.255.0",
                  "frame-relay interface-dlci 302", "no shutdown"}),
           block("router eigrp 0", {"network 10.0.0.0"})}}},
        {"PC1"},
        {"192.168.1.1", "192.168.1.10", "10.1.2.1", "10.1.2.2", "2.2.2.2", "10.1.3.1", "10.1.3.3",
         "10.1.4.1", "10.1.4.3"}};
}

// Two sites with the same private plan behind their NAT routers (a static
// translation on R1, a pool on R3), RIP on the public side, static routes
// (two next hops to one network, a floating one) and an inbound list on
// R2.  The two routers' one private address comes with the network: the
// console gives an address to one interface of the network only.
Seed nat_and_lists() {
    return {
        "static routes, NAT and access lists",
        R"(device R1 2501 60 60
device R2 2501 260 60
device R3 2501 460 60
device PC1 PC 60 240
device PC3 PC 460 240
link R1 Serial0 R2 Serial0
link R2 Serial1 R3 Serial0
link R1 Ethernet0 PC1 Ethernet0
link R3 Ethernet0 PC3 Ethernet0
address R1 Ethernet0 192.168.1.1 255.255.255.0
address R3 Ethernet0 192.168.1.1 255.255.255.0
address PC1 Ethernet0 192.168.1.10 255.255.255.0
address PC3 Ethernet0 192.168.1.10 255.255.255.0
setting PC1 default_gateway = 192.168.1.1
setting PC3 default_gateway = 192.168.1.1
)",
        {{"R1",
          {block("interface ethernet 0", {"ip nat inside", "no shutdown"}),
           block("interface serial 0",
                 {"ip address 200.1.1.1 255.255.255.0", "ip nat outside", "no shutdown"}),
           line("ip nat inside source static 192.168.1.10 200.1.1.10"),
           line("ip route 0.0.0.0 0.0.0.0 200.1.1.2"), block("router rip", {"network 200.1.1.0"})}},
         {"R2",
          {block("interface serial 0",
                 {"ip address 200.1.1.2 255.255.255.0", "ip access-group 5 in", "no shutdown"}),
           block("interface serial 1", {"ip address 200.1.2.2 255.255.255.0", "no shutdown"}),
           ordered({"access-list 5 deny 192.168.1.99", "access-list 5 permit any"}),
           line("ip route 192.168.50.0 255.255.255.0 200.1.2.1"),
           line("ip route 192.168.50.0 255.255.255.0 200.1.1.1"),
           line("ip route 10.9.0.0 255.255.0.0 200.1.2.1 250"),
           block("router rip", {"network 200.1.1.0", "network 200.1.2.0"})}},
         {"R3",
          {block("interface ethernet 0", {"ip nat inside", "no shutdown"}),
           block("interface serial 0",
                 {"ip address 200.1.2.1 255.255.255.0", "ip nat outside", "no shutdown"}),
           ordered({"access-list 1 permit 192.168.1.0 0.0.0.255"}),
           line("ip nat pool P 200.1.2.10 200.1.2.20 netmask 255.255.255.0"),
           line("ip nat inside source list 1 pool P"),
           line("ip route 0.0.0.0 0.0.0.0 200.1.2.2")}}},
        {"PC1", "PC3"},
        {"200.1.1.1", "200.1.1.2", "200.1.2.1", "200.1.2.2", "200.1.1.10", "192.168.1.1",
         "192.168.1.10", "192.168.50.1"}};
}

std::vector<Seed> seeds() {
    return {ospf_areas(), transit_lan(), isdn(), frame_relay(), nat_and_lists()};
}

// The listings compared on every router.
const char* const kListings[] = {
    "show ip route",          "show ip protocols",
    "show ip ospf",           "show ip ospf neighbor",
    "show ip ospf database",  "show ip ospf virtual-links",
    "show ip ospf interface", "show ip interface brief",
    "show interfaces",        "show running-config",
    "show access-lists",      "show ip nat translations",
    "show frame-relay map",   "show frame-relay pvc",
    "show isdn status",       "show dialer",
    "show cdp neighbors",
};

// ------------------------------------------------------------------ orders

// The line that takes a line back, where the console has one.
std::optional<std::string> undo(const std::string& typed) {
    const auto starts = [&](const char* words) { return typed.rfind(words, 0) == 0; };
    if (typed == "no shutdown") return "shutdown";
    if (starts("ip address ")) return "no ip address";
    if (starts("clock rate ")) return "no clock rate";
    if (starts("ip route ") || starts("frame-relay map ") || starts("dialer map ") ||
        starts("ip access-group ") ||
        (starts("area ") && typed.find(" virtual-link ") != std::string::npos))
        return "no " + typed;
    if (starts("area ") && typed.find(" stub") != std::string::npos)
        return "no " + typed.substr(0, typed.find(" stub")) + " stub";
    return std::nullopt;
}

// A visit to a router: the lines typed in global configuration mode, blocks
// entered and left with exit.
struct Visit {
    std::string device;
    std::vector<std::string> lines;
};

class Orders {
public:
    explicit Orders(unsigned seed) : random_(seed) {}

    // The configuration as written: each router once, in order.
    static std::vector<Visit> written(const Seed& seed) {
        std::vector<Visit> visits;
        for (const auto& router : seed.routers) {
            Visit visit{router.device, {}};
            for (const auto& unit : router.units) type(visit.lines, unit, unit.lines);
            visits.push_back(std::move(visit));
        }
        return visits;
    }

    // The same configuration in a random order.
    std::vector<Visit> random(const Seed& seed) {
        std::vector<std::vector<Visit>> per_router;
        for (const auto& router : seed.routers) {
            std::vector<Unit> units = router.units;
            shuffle(units);
            std::vector<std::string> lines;
            for (const auto& unit : units) {
                std::vector<std::string> body;
                if (unit.kind == Unit::Kind::Block) {
                    body = unit.lines;
                    shuffle_block(unit.head, body);
                    // A subinterface's "no ip address" removes the
                    // subinterface itself: its address is typed once.
                    body = with_undos(body, unit.head.find('.') == std::string::npos);
                } else if (unit.kind == Unit::Kind::Ordered) {
                    body = unit.lines;
                }
                const bool again = chance(30);
                if (unit.kind == Unit::Kind::Line) {
                    for (const auto& each : with_undos({unit.head})) lines.push_back(each);
                    continue;
                }
                // A whole process or access list taken back and typed
                // again, or typed, taken back and typed again.
                const std::string removal = unit.kind == Unit::Kind::Ordered
                                                ? "no " + first_words(unit.lines.front(), 2)
                                                : "no " + unit.head;
                const bool removable =
                    unit.kind == Unit::Kind::Ordered || unit.head.rfind("router ", 0) == 0;
                if (removable && again) {
                    if (chance(50)) type(lines, unit, body);
                    lines.push_back(removal);
                }
                type(lines, unit, body);
            }
            // One or two visits.
            std::vector<Visit> visits;
            const std::size_t split =
                chance(50) && lines.size() > 2 ? 1 + pick(lines.size() - 1) : lines.size();
            visits.push_back({router.device, {}});
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i == split) visits.push_back({router.device, {}});
                visits.back().lines.push_back(lines[i]);
            }
            // A block must not be cut: move the cut to the end of the block.
            if (visits.size() == 2) mend_cut(visits);
            per_router.push_back(std::move(visits));
        }
        shuffle(per_router);
        // Interleave the visits, each router's in its order.
        std::vector<Visit> all;
        std::vector<std::size_t> next(per_router.size(), 0);
        for (;;) {
            std::vector<std::size_t> open;
            for (std::size_t r = 0; r < per_router.size(); ++r)
                if (next[r] < per_router[r].size()) open.push_back(r);
            if (open.empty()) break;
            const std::size_t r = open[pick(open.size())];
            all.push_back(per_router[r][next[r]++]);
        }
        return all;
    }

private:
    static std::string first_words(const std::string& text, int count) {
        std::size_t at = 0;
        for (int i = 0; i < count && at != std::string::npos; ++i)
            at = text.find(' ', at == 0 ? 0 : at + 1);
        return at == std::string::npos ? text : text.substr(0, at);
    }

    static void type(std::vector<std::string>& lines, const Unit& unit,
                     const std::vector<std::string>& body) {
        if (unit.kind == Unit::Kind::Line) {
            lines.push_back(unit.head);
            return;
        }
        if (unit.kind == Unit::Kind::Block) lines.push_back(unit.head);
        lines.insert(lines.end(), body.begin(), body.end());
        if (unit.kind == Unit::Kind::Block) lines.push_back("exit");
    }

    std::vector<std::string> with_undos(const std::vector<std::string>& lines,
                                        bool addresses = true) {
        std::vector<std::string> out;
        for (const auto& each : lines) {
            auto taken_back = undo(each);
            if (!addresses && each.rfind("ip address ", 0) == 0) taken_back.reset();
            if (taken_back && chance(30)) {
                if (chance(50)) out.push_back(each);
                out.push_back(*taken_back);
            }
            out.push_back(each);
        }
        return out;
    }

    // Global configuration mode is where a visit starts and ends: a cut
    // inside a block moves to the block's end.
    static void mend_cut(std::vector<Visit>& visits) {
        auto& first = visits[0].lines;
        auto& second = visits[1].lines;
        int depth = 0;
        for (const auto& each : first) {
            if (each.rfind("interface ", 0) == 0 || each.rfind("router ", 0) == 0) depth = 1;
            if (each == "exit") depth = 0;
        }
        while (depth && !second.empty()) {
            const std::string moved = second.front();
            second.erase(second.begin());
            first.push_back(moved);
            if (moved == "exit") depth = 0;
        }
        if (second.empty()) visits.pop_back();
    }

    // The lines of a block in any order, but for OSPF's network statements,
    // which a router matches in the order typed (the first that covers an
    // address decides its area), and which so keep their order among the
    // other lines.
    void shuffle_block(const std::string& head, std::vector<std::string>& lines) {
        if (head.rfind("router ospf", 0) != 0) {
            shuffle(lines);
            return;
        }
        std::vector<std::string> statements, others;
        for (const auto& each : lines)
            (each.rfind("network ", 0) == 0 ? statements : others).push_back(each);
        lines = statements;
        for (const auto& each : others)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size() + 1)), each);
    }

    template <class T>
    void shuffle(std::vector<T>& items) {
        std::shuffle(items.begin(), items.end(), random_);
    }
    bool chance(int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random_) < percent;
    }
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    std::mt19937 random_;
};

std::string described(const std::vector<Visit>& visits) {
    std::string text;
    for (const auto& visit : visits) {
        text += "\n  " + visit.device + ":";
        for (const auto& each : visit.lines) text += " " + each + " |";
    }
    return text;
}

// ------------------------------------------------------------------ the console

// A fresh program on the seed's network, typed in one order, and what it
// then lists and answers.
class Session {
public:
    explicit Session(const Seed& seed) {
        vexlab::test::open_fresh_program(app_, folder_, vexlab::test::transcript_start());
        engine_.form_load(ConsoleEngine::Clock::from_time_t(vexlab::test::transcript_start()));
        const std::string path = folder_.file("network.exp");
        std::ofstream(path, std::ios::binary) << vexlab::examples::export_text(
            app_.session, vexlab::examples::parse_example(seed.network, seed.name));
        load(path, NetworkLoad::ExportedFile);
    }

    void load(const std::string& path, NetworkLoad how) {
        if (!engine_.load_network_file(path, how)) ADD_FAILURE() << "could not load " << path;
        engine_.press(keys::enter);
    }

    std::string save() {
        const std::string path = folder_.file("saved.con");
        vexlab::networkfiles::save_config(app_, path);
        return path;
    }

    void type(const std::vector<Visit>& visits) {
        for (const auto& visit : visits) {
            on(visit.device);
            answer("configure terminal");
            for (const auto& each : visit.lines) answer(each);
            answer("end");
        }
    }

    // Every listing of every router and every ping, by name.
    std::map<std::string, std::string> observe(const Seed& seed) {
        std::map<std::string, std::string> seen;
        for (const auto& router : seed.routers) {
            on(router.device);
            for (const char* listing : kListings)
                seen[router.device + "> " + listing] = answer(listing);
        }
        std::vector<std::string> sources;
        for (const auto& router : seed.routers) sources.push_back(router.device);
        sources.insert(sources.end(), seed.workstations.begin(), seed.workstations.end());
        for (const auto& source : sources) {
            on(source);
            for (const auto& target : seed.targets) {
                const std::string reply = answer("ping " + target);
                seen[source + "> ping " + target] =
                    reply.find("!!!!!") != std::string::npos ? "answers" : reply;
            }
        }
        return seen;
    }

private:
    void on(const std::string& device) {
        engine_.switch_device(device, device);
        answer("enable");
    }

    // What the console shows after the typed line, every page of it.
    std::string answer(const std::string& typed) {
        engine_.type(typed);
        engine_.press(keys::enter);
        for (int page = 0; page < 1000; ++page) {
            const std::string& text = engine_.text();
            if (text.find(vexlab::state::kMoreMarker, text.size() > 40 ? text.size() - 40 : 0) ==
                std::string::npos)
                break;
            engine_.press(keys::character(' '));
        }
        const std::string& text = engine_.text();
        const std::size_t at = text.rfind(typed + "\r\n");
        return at == std::string::npos ? text : text.substr(at + typed.size());
    }

    vexlab::test::TempDir folder_;
    vexlab::state::AppState app_;
    vexlab::platform::ScriptedDialogs dialogs_;
    ConsoleEngine engine_{app_, dialogs_};
};

int environment_number(const char* name, int fallback) {
    const char* value = std::getenv(name);
    if (!value || !*value) return fallback;
    return std::atoi(value);
}

// The first difference between two observations, or nothing.
std::optional<std::string> difference(const std::map<std::string, std::string>& expected,
                                      const std::map<std::string, std::string>& seen) {
    for (const auto& [what, text] : expected) {
        const auto other = seen.find(what);
        if (other == seen.end()) return what + ": not asked";
        if (other->second != text)
            return what + ":\n--- in the written order\n" + text + "\n--- in this order\n" +
                   other->second;
    }
    return std::nullopt;
}

std::map<std::string, std::map<std::string, std::string>>& written_observations() {
    static std::map<std::string, std::map<std::string, std::string>> kept;
    return kept;
}

const std::map<std::string, std::string>& written_observation(const Seed& seed) {
    auto& kept = written_observations();
    if (auto found = kept.find(seed.name); found != kept.end()) return found->second;
    Session session(seed);
    session.type(Orders::written(seed));
    return kept[seed.name] = session.observe(seed);
}

}  // namespace

// The written order itself gives the network each seed is about: the
// probes the seeds are made for answer, so a seed that broke would not
// pass unseen.
TEST(TypingOrder, EachSeedAnswersInItsWrittenOrder) {
    const std::map<std::string, std::vector<std::string>> answering = {
        {"OSPF areas behind a virtual link", {"R4> ping 1.1.1.1", "R1> ping 4.4.4.4"}},
        {"a stub area behind a virtual link across a LAN",
         {"R1> ping 10.0.35.5", "R5> ping 12.12.12.1"}},
        {"ISDN with dialer maps", {"PCA> ping 192.168.2.10", "RA> ping 10.4.4.2"}},
        {"Frame Relay maps and subinterfaces",
         {"PC1> ping 2.2.2.2", "R2> ping 10.1.4.3", "R3> ping 10.1.2.2"}},
        {"static routes, NAT and access lists",
         {"PC1> ping 200.1.2.1", "PC3> ping 200.1.1.1", "R2> ping 200.1.1.10"}},
    };
    for (const Seed& seed : seeds()) {
        SCOPED_TRACE(seed.name);
        const auto& seen = written_observation(seed);
        for (const auto& probe : answering.at(seed.name)) EXPECT_EQ(seen.at(probe), "answers");
        // Totally stubby area 2: R4 takes the default route and no summary.
        if (seed.name == "OSPF areas behind a virtual link") {
            EXPECT_NE(seen.at("R4> show ip route").find("O*IA"), std::string::npos);
            EXPECT_EQ(seen.at("R4> show ip route").find("O IA"), std::string::npos);
        }
    }
}

// The same configuration typed in random orders lists and answers as the
// written order does.
TEST(TypingOrder, EveryOrderListsAndAnswersAsTheWrittenOne) {
    const int runs = environment_number("VEXLAB_ORDER_RUNS", 3);
    const unsigned seed_of_orders =
        static_cast<unsigned>(environment_number("VEXLAB_ORDER_SEED", 20261214));
    Orders orders(seed_of_orders);
    int compared = 0;
    for (const Seed& seed : seeds()) {
        const auto& expected = written_observation(seed);
        for (int run = 0; run < runs; ++run) {
            const std::vector<Visit> order = orders.random(seed);
            Session session(seed);
            session.type(order);
            const auto found = difference(expected, session.observe(seed));
            ++compared;
            ASSERT_FALSE(found) << seed.name << ", order " << run + 1
                                << " (VEXLAB_ORDER_SEED=" << seed_of_orders << "): " << *found
                                << "\nthe order typed:" << described(order);
        }
    }
    std::printf("[ figures  ] typing orders compared: %d (%d a seed)\n", compared, runs);
}

// Save Config and Load Config keep what the network lists and answers.
TEST(TypingOrder, SaveConfigAndLoadConfigListAndAnswerTheSame) {
    for (const Seed& seed : seeds()) {
        SCOPED_TRACE(seed.name);
        Session session(seed);
        session.type(Orders::written(seed));
        const std::string saved = session.save();
        session.load(saved, NetworkLoad::ConfigurationFile);
        const auto found = difference(written_observation(seed), session.observe(seed));
        EXPECT_FALSE(found) << *found;
    }
}
