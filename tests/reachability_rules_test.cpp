// The reachability rules on small networks written for each test: addresses
// as numbers, access lists, NAT, the forwarding of a probe from hop to hop,
// and what ping, traceroute and telnet print.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "commands/show/probe_commands.h"
#include "commands/show/probe_output.h"
#include "platform/db_session.h"
#include "reachability/access_lists.h"
#include "reachability/forwarding.h"
#include "reachability/interface_state.h"
#include "reachability/ipv4.h"
#include "reachability/link_metrics.h"
#include "reachability/nat.h"
#include "reachability/network_view.h"
#include "reachability/probes.h"
#include "reachability/routes.h"
#include "state/console_session.h"
#include "state/table_set.h"
#include "support/test_database.h"
#include "support/test_network.h"

namespace {

namespace r = vexlab::reachability;
namespace sh = vexlab::commands::show;
using vexlab::test::TestNetwork;
using Path = std::vector<std::string>;

// ---------------------------------------------------------------- interface states

// One small network holds every kind of cable end the rule tells apart; each
// case names an interface and the state it shows.
TEST(InterfaceStates, TheCableAndBothEndsShutdownsMakeTheState) {
    const r::InterfaceStates states(
        {
            {"R1", "Serial0", "R2", "Serial0", true},
            {"R1", "Serial1", "UA", "UA", true},
            {"R1", "Ethernet0", "UA", "UA", true},
            {"R1", "loopback0", "UA", "UA", true},
            {"R1", "Serial2", "GONE", "Serial0", true},  // a far end the network lacks
            {"R2", "Serial0", "R1", "Serial0", false},
            {"R2", "Ethernet0", "SW", "Ethernet0/1", true},
            {"R2", "Serial1", "UA", "UA", false},
            {"SW", "Ethernet0/1", "R2", "Ethernet0", true},
            {"SW", "Ethernet0/2", "UA", "UA", true},
            {"SW", "Ethernet0/3", "PC", "Ethernet0", false},
            {"PC", "Ethernet0", "SW", "Ethernet0/3", true},
            // R3's Serial0 carries two circuits.
            {"R3", "Serial0", "UA", "UA", true},
            {"R3", "Serial0.1", "R4", "Serial0.1", true},
            {"R3", "Serial0.2", "R4", "Serial0.2", true},
            {"R3", "Serial0.3", "UA", "UA", false},
            {"R4", "Serial0", "UA", "UA", true},
            {"R4", "Serial0.1", "R3", "Serial0.1", true},
            {"R4", "Serial0.2", "R3", "Serial0.2", false},
            {"R5", "Serial0", "UA", "UA", true},
            {"R5", "Serial0.1", "UA", "UA", true},  // a circuit that leads nowhere
            // R6's Serial0 is shut while it carries a circuit to R7: one
            // shutdown that both ends read.
            {"R6", "Serial0", "UA", "UA", false},
            {"R6", "Serial0.1", "R7", "Serial0.1", true},
            {"R7", "Serial0", "UA", "UA", true},
            {"R7", "Serial0.1", "R6", "Serial0.1", true},
            {"SW", "Ethernet0/4", "R6", "Ethernet0", true},
            {"R6", "Ethernet0", "SW", "Ethernet0/4", false},
        },
        {"SW"});
    struct Case {
        const char* device;
        const char* interface;
        bool shut, line, protocol;
    } cases[] = {
        {"R1", "Serial0", false, true, false},    // the far end is shut
        {"R1", "Serial1", false, false, false},   // a serial line without a cable
        {"R1", "Ethernet0", false, true, false},  // an Ethernet without a cable
        {"R1", "loopback0", false, true, true},   // needs no cable
        {"R1", "Serial2", false, false, false},
        {"r1", "SERIAL0", false, true, false},  // names in any letter case
        {"R2", "Serial0", true, false, false},
        {"R2", "Ethernet0", false, true, true},
        {"R2", "Serial1", true, false, false},
        {"SW", "Ethernet0/1", false, true, true},
        {"SW", "FastEthernet0/1", false, true, true},  // the port under its settings name
        {"SW", "Ethernet0/2", false, false, false},    // nothing plugged in
        {"SW", "Ethernet0/3", true, false, false},
        {"SW", "Ethernet0/4", false, false, false},  // its far end is shut
        {"PC", "Ethernet0", false, true, false},     // its switch port is shut
        {"R3", "Serial0", false, true, true},
        {"R3", "Serial0.1", false, true, true},
        {"R3", "Serial0.2", false, true, false},  // the far subinterface is shut
        {"R3", "Serial0.3", true, false, false},
        {"R4", "Serial0.2", true, false, false},
        {"R5", "Serial0", false, false, false},  // neither cable nor circuit
        {"R5", "Serial0.1", false, false, false},
        {"R6", "Serial0", true, false, false},
        {"R6", "Serial0.1", false, false, false},  // its main interface is shut
        {"R7", "Serial0", false, true, true},
        {"R7", "Serial0.1", false, true, false},  // the far end's main interface is shut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.interface);
        const auto state = states.of(c.device, c.interface);
        ASSERT_TRUE(state.has_value());
        EXPECT_EQ(state->shut, c.shut);
        EXPECT_EQ(state->line_up, c.line);
        EXPECT_EQ(state->protocol_up, c.protocol);
    }
    EXPECT_FALSE(states.of("R1", "Serial9").has_value());
    EXPECT_EQ(states.of("R1", "Serial0")->line_word(), "up");
    EXPECT_EQ(states.of("R1", "Serial0")->protocol_word(), "down");
}

// Whether an interface carries traffic, over every interface kind, its
// encapsulation and link layer, and the state of its cable.  Names come in
// every spelling the tables hold, in any letter case.
TEST(InterfaceStates, TheUsableRuleOverEveryKindEncapsulationAndCable) {
    struct Variant {
        const char* device;  // a switch's name begins "SW"
        const char* interface;
        bool frame_relay, l2_frame, l2_isdn;
        // The state for: shut itself; no cable; the far end shut; the far
        // end not shut.  "up/down" is the line and the line protocol.
        const char* shut;
        const char* uncabled;
        const char* far_shut;
        const char* far_up;
    } variants[] = {
        {"RA", "Serial0", false, false, false, "down/down", "down/down", "up/down", "up/up"},
        {"RB", "WAN Slot 0/SERIAL1", false, false, false,  //
         "down/down", "down/down", "up/down", "up/up"},
        // Frame Relay waits for its link; another encapsulation does not.
        {"RC", "serial0", true, true, false, "down/down", "down/down", "up/down", "up/up"},
        {"RD", "Serial0/1", true, false, false, "down/down", "down/down", "up/down", "up/down"},
        {"RE", "Serial0", false, false, true, "down/down", "down/down", "up/down", "up/up"},
        // A BRI waits for ISDN layer 2 whatever its encapsulation.
        {"RF", "IsdnBri0", false, false, true, "down/down", "down/down", "up/down", "up/up"},
        {"RG", "WAN 1/isdnbri0", false, true, false,  //
         "down/down", "down/down", "up/down", "up/down"},
        {"RH", "Ethernet0", true, false, false, "down/down", "up/down", "up/down", "up/up"},
        {"RI", "FASTETHERNET0/0", false, false, false,  //
         "down/down", "up/down", "up/down", "up/up"},
        // A loopback needs no cable.
        {"RJ", "Loopback0", false, false, false, "down/down", "up/up", "up/up", "up/up"},
        {"PC", "Ethernet0", false, false, false, "down/down", "up/down", "up/down", "up/up"},
        // A switch port is up only while its cable leads to an interface
        // that is not shut.
        {"SW1", "FastEthernet0/1", false, false, false,  //
         "down/down", "down/down", "down/down", "up/up"},
        {"SW2", "Ethernet0/4", false, false, false,  //
         "down/down", "down/down", "down/down", "up/up"},
    };
    enum Cable { Shut, Uncabled, FarShut, FarUp };
    std::vector<r::InterfaceEnd> ends;
    for (const auto& v : variants)
        for (int cable = Shut; cable <= FarUp; ++cable) {
            const std::string device = v.device + std::to_string(cable);
            const bool cabled = cable == FarShut || cable == FarUp;
            r::InterfaceEnd end{device, v.interface, cabled ? "FAR" + device : "UA",
                                cabled ? "Serial0" : "UA", cable != Shut};
            end.frame_relay = v.frame_relay;
            end.l2_frame = v.l2_frame;
            end.l2_isdn = v.l2_isdn;
            ends.push_back(end);
            if (cabled)
                ends.push_back({"FAR" + device, "Serial0", device, v.interface, cable == FarUp});
        }
    const r::InterfaceStates states(
        ends, {"SW10", "SW11", "SW12", "SW13", "SW20", "SW21", "SW22", "SW23"});
    for (const auto& v : variants)
        for (int cable = Shut; cable <= FarUp; ++cable) {
            const std::string device = v.device + std::to_string(cable);
            SCOPED_TRACE(device + " " + v.interface);
            const auto state = states.of(device, v.interface);
            ASSERT_TRUE(state.has_value());
            const char* expected[] = {v.shut, v.uncabled, v.far_shut, v.far_up};
            EXPECT_EQ(std::string(state->line_word()) + "/" + std::string(state->protocol_word()),
                      expected[cable]);
            EXPECT_EQ(state->shut, cable == Shut);
            EXPECT_EQ(states.carries_traffic(device, v.interface), state->protocol_up);
        }
    EXPECT_FALSE(states.carries_traffic("RA1", "Serial9"));
}

TEST(InterfaceKinds, OneRuleOfNameAndLetterCase) {
    struct Case {
        const char* name;
        r::InterfaceKind kind;
    } cases[] = {
        {"Serial0", r::InterfaceKind::Serial},
        {"SERIAL0/1", r::InterfaceKind::Serial},
        {"WAN Slot 0/Serial1", r::InterfaceKind::Serial},
        {"WAN 2/serial0.3", r::InterfaceKind::Serial},
        {"IsdnBri0", r::InterfaceKind::Bri},
        {"WAN 1/ISDNBRI0", r::InterfaceKind::Bri},
        {"Ethernet0/1", r::InterfaceKind::Ethernet},
        {"fastethernet0/0", r::InterfaceKind::FastEthernet},
        {"loopback0", r::InterfaceKind::Loopback},
        {"Dialer1", r::InterfaceKind::Dialer},
        {"Vlan1", r::InterfaceKind::Other},
        {"", r::InterfaceKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(r::interface_kind(c.name), c.kind) << c.name;
    // A BRI is a point-to-point link wherever a serial line is.
    EXPECT_TRUE(r::is_point_to_point(r::InterfaceKind::Bri));
    EXPECT_TRUE(r::is_point_to_point(r::InterfaceKind::Serial));
    EXPECT_FALSE(r::is_point_to_point(r::InterfaceKind::Ethernet));
    // Its OSPF network type and cost follow from the same recognition.
    EXPECT_EQ(std::string(r::ospf_link_kind("WAN 1/ISDNBRI0", "", "").network_type),
              "POINT_TO_POINT");
    EXPECT_EQ(r::ospf_link_kind("WAN 1/ISDNBRI0", "", "").cost, 1562);
    EXPECT_EQ(r::ospf_link_kind("FASTETHERNET0/0", "", "").cost, 1);
    // A loopback's cost is 10^8 over its bandwidth too: 1 at its own
    // 8,000,000 kbit/s, 1562 with bandwidth 64 configured.
    EXPECT_EQ(r::ospf_link_kind("loopback0", "", "").cost, 1);
    EXPECT_EQ(std::string(r::ospf_link_kind("loopback0", "", "64").network_type), "LOOPBACK");
    EXPECT_EQ(r::ospf_link_kind("loopback0", "", "64").cost, 1562);
}

// ---------------------------------------------------------------- numbers

TEST(Ipv4, FourDecimalPartsUpTo255) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"10.1.2.3", 0x0A010203u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"010.0.0.1", 0x0A000001u},
        {"0.0.0.0", 0u},
        {"256.1.1.1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2.3", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"", std::nullopt},
        {"UA", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        // Digits only, as many as written, each part 0 to 255: one rule for
        // the console, the designer, the files and the reachability core.
        {"1.2.3.0004", 0x01020304u},
        {"0000000010.0.0.1", 0x0A000001u},
        {"1.2.3.0256", std::nullopt},
        {"1.2.3.4294967297", std::nullopt},
        {"+1.2.3.4", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(r::parse_ipv4(c.text), c.value) << c.text;
}

TEST(Ipv4, PoolRangesMeetNetworksWithoutWalkingThem) {
    auto ip = [](const char* text) { return *r::parse_ipv4(text); };
    // The range reaches the next network at its end.
    EXPECT_TRUE(r::range_meets_network(ip("200.1.1.250"), ip("200.1.2.5"), ip("255.255.255.0"),
                                       ip("200.1.2.0")));
    EXPECT_FALSE(r::range_meets_network(ip("200.1.1.250"), ip("200.1.2.5"), ip("255.255.255.0"),
                                        ip("200.1.3.0")));
    // A first address beyond the last stands alone.
    EXPECT_TRUE(r::range_meets_network(ip("10.0.2.9"), ip("10.0.1.0"), ip("255.255.255.0"),
                                       ip("10.0.2.0")));
    EXPECT_FALSE(r::range_meets_network(ip("10.0.2.9"), ip("10.0.1.0"), ip("255.255.255.0"),
                                        ip("10.0.1.0")));
    // The whole address space is answered at once.
    EXPECT_TRUE(r::range_meets_network(0u, 0xFFFFFFFFu, ip("255.255.0.0"), ip("172.16.0.0")));
    // A network with bits outside its mask is no network of the range.
    EXPECT_FALSE(r::range_meets_network(0u, 0xFFFFFFFFu, ip("255.255.0.0"), ip("172.16.0.1")));

    // Against the address-by-address reading, masks with holes included.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> any;
    for (int n = 0; n < 3000; ++n) {
        const std::uint32_t first = any(random) & 0xFFFu;
        const std::uint32_t last = first + (any(random) % 300) - 20;
        const std::uint32_t mask = n % 3 == 0 ? (any(random) & 0xFFFu) : (0xFFFFFFFFu << (n % 12));
        const std::uint32_t network = (any(random) & 0xFFFu) & mask;
        bool walked = false;
        for (std::uint64_t a = first; a <= std::max(first, last) && !walked; ++a)
            walked = (static_cast<std::uint32_t>(a) & mask) == network;
        EXPECT_EQ(r::range_meets_network(first, last, mask, network), walked)
            << first << " " << last << " " << mask << " " << network;
    }
}

// ---------------------------------------------------------------- networks

// A network of its own in a temporary database, read as a probe reads it.
class NetworkTest : public ::testing::Test {
protected:
    // Writes the network as it stands into a database of its own.
    void write() {
        vexlab::test::write_network(session, dir.file("net" + std::to_string(++written_) + ".mdb"),
                                    net);
        view.emplace(r::NetworkView::load(session, tables));
    }
    void start_again() { net = TestNetwork(); }
    // The addresses a probe from the device goes by, when it is answered.
    std::optional<Path> ping(const std::string& device, const std::string& target) {
        const r::Forwarding forwarding(*view);
        const r::Forwarded forwarded = forwarding.probe(device, target);
        if (!forwarded.reached) return std::nullopt;
        return forwarded.hops;
    }
    // Whether the list applied to the interface row holding the address
    // lets a packet from the source through.
    bool permits(const std::string& ip, r::Direction direction, const std::string& source) {
        const r::InterfaceRow* row = view->route_ip.by_ip(ip);
        if (!row) {
            ADD_FAILURE() << "no interface holds " << ip;
            return false;
        }
        return r::acl_permits(*view, *row, direction, source);
    }
    std::string command(const std::string& typed, const std::string& device = "R1", int kind = 1) {
        const r::ConsoleAt console{device, *vexlab::state::device_kind(kind)};
        if (typed.rfind("ping", 0) == 0) return sh::ping_command(session, tables, console, typed);
        return sh::traceroute_command(session, tables, console, typed);
    }

    // Routers in a row, R1 to Rn, joined by serial links 10.k.0.1 - 10.k.0.2,
    // all running one protocol.
    void chain(int routers, const std::string& protocol = "r") {
        for (int i = 1; i <= routers; ++i) net.router("R" + std::to_string(i));
        for (int k = 1; k < routers; ++k) {
            const std::string left = "R" + std::to_string(k), right = "R" + std::to_string(k + 1);
            const std::string subnet = "10." + std::to_string(k) + ".0.";
            net.routed(left, "Serial0", subnet + "1", protocol);
            net.routed(right, "Serial1", subnet + "2", protocol);
            net.link(left, "Serial0", right, "Serial1");
        }
    }

    vexlab::test::TempDir dir;
    vexlab::db::DatabaseSession session;
    TestNetwork net;
    const vexlab::state::NetworkTableSet tables = vexlab::state::NetworkTableSet::working_set();
    std::optional<r::NetworkView> view;
    int written_ = 0;
};

// ---------------------------------------------------------------- the view's lookups

// Every lookup of the view finds names in any letter case; where rows share
// a key the first in stored order answers; a key no row holds finds nothing.
TEST_F(NetworkTest, TheViewsLookupsIgnoreLetterCaseAndTheFirstRowAnswers) {
    net.router("R1");
    net.router("Edge");
    auto& serial = net.iface("R1", "Serial0", "10.0.0.1", "255.255.255.0");
    serial.encapsulation = "framerelay";
    serial.maps = {{"10.0.0.2", 102, true}, {"10.0.0.3", 103, false}};
    net.iface("R1", "Ethernet0", "10.9.9.1", "255.255.255.0").bandwidth = "10000";
    // Edge holds R1's Ethernet address too, in a later row.
    net.iface("Edge", "Ethernet0", "10.9.9.1", "255.255.255.0").bandwidth = "100000";
    net.iface("Edge", "Serial0", "10.0.0.2", "255.255.255.0");
    write();
    const r::NetworkView& v = *view;

    const r::JoinedView::Row* shared = v.route.by_ip("10.9.9.1");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->dev_name(), "R1");
    EXPECT_EQ(v.route_ip.by_ip("10.9.9.1"), shared->iface);
    EXPECT_EQ(v.route.by_ip("10.1.1.1"), nullptr);
    EXPECT_EQ(v.route_ip.by_ip("10.1.1.1"), nullptr);

    const auto names = [&](const std::string& device) {
        std::vector<std::string> found;
        for (const auto* row : v.route.of_device(device)) found.push_back(row->iface->int_name);
        return found;
    };
    EXPECT_EQ(names("r1"), (std::vector<std::string>{"Serial0", "Ethernet0"}));
    EXPECT_EQ(names("EDGE"), (std::vector<std::string>{"Ethernet0", "Serial0"}));
    EXPECT_TRUE(names("Nobody").empty());

    // A device's interface by its number, read as a number or as its text.
    const vexlab::db::Value edge = v.route.of_device("Edge").front()->device->dev_no;
    for (const auto& number : {edge, vexlab::db::Value(edge.to_text())}) {
        const r::InterfaceRow* row = v.route_ip.by_interface(number, "ETHERNET0");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->ref.to_text(), edge.to_text());
        EXPECT_EQ(row->ip, "10.9.9.1");
        EXPECT_EQ(v.route_ip.by_interface(number, "Serial9"), nullptr);
    }
    EXPECT_EQ(v.route_ip.by_interface(vexlab::db::Value(), "Serial0"), nullptr);

    EXPECT_EQ(v.encapsulation("r1", "SERIAL0"), "framerelay");
    EXPECT_EQ(v.encapsulation("R1", "Serial9"), std::nullopt);
    EXPECT_EQ(v.bandwidth("R1", "ethernet0"), "10000");
    EXPECT_EQ(v.bandwidth("edge", "Ethernet0"), "100000");
    EXPECT_EQ(v.bandwidth("Nobody", "Ethernet0"), "");

    const auto& maps = v.frame_maps("r1", "serial0");
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].address, *r::parse_ipv4("10.0.0.2"));
    EXPECT_TRUE(maps[0].broadcast);
    EXPECT_EQ(maps[1].address, *r::parse_ipv4("10.0.0.3"));
    EXPECT_FALSE(maps[1].broadcast);
    EXPECT_TRUE(v.frame_maps("Edge", "Serial0").empty());

    EXPECT_EQ(v.device_kind("EDGE"), v.device_kind("Edge"));
    EXPECT_TRUE(v.device_kind("edge").has_value());
    EXPECT_EQ(v.device_kind("Nobody"), std::nullopt);
    EXPECT_TRUE(v.states.of("r1", "ETHERNET0").has_value());
    EXPECT_FALSE(v.states.of("R1", "Serial9").has_value());
}

// ---------------------------------------------------------------- access lists

TEST(AccessLists, WildcardsCompareOnlyTheBitsTheyFix) {
    struct Case {
        const char *source, *ip, *wildcard;
        bool match;
    } cases[] = {
        {"10.1.1.5", "10.1.1.0", "0.0.0.255", true},
        {"10.1.2.5", "10.1.1.0", "0.0.0.255", false},
        {"10.1.1.5", "10.1.1.5", "0.0.0.0", true},
        {"10.1.1.6", "10.1.1.5", "0.0.0.0", false},
        {"1.2.3.4", "9.9.9.9", "255.255.255.255", true},
        {"10.7.20.9", "10.0.20.0", "0.255.0.255", true},  // holes in the wildcard
        {"10.7.21.9", "10.0.20.0", "0.255.0.255", false},
        {"10.1.1.4", "10.1.1.5", "0.0.0.1", true},  // differs only where the wildcard is 1
        {"", "10.1.1.5", "0.0.0.0", false},
        {"10.1.1.5", "10.1.1.5", "any", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r::match_wildcard(c.source, c.ip, c.wildcard), c.match)
            << c.source << " " << c.ip << " " << c.wildcard;
}

TEST_F(NetworkTest, TheFirstMatchingEntryOfTheOwningRoutersListDecides) {
    net.router("R1");
    net.router("R2");
    net.iface("R1", "Serial0", "10.0.0.1", "255.255.255.0").in_acl = 5;
    net.iface("R1", "Serial1", "10.0.1.1", "255.255.255.0").out_acl = 6;
    net.iface("R1", "Serial2", "10.0.2.1", "255.255.255.0").in_acl = 7;
    net.iface("R1", "Serial3", "10.0.3.1", "255.255.255.0");
    net.acl(5, "R1", "10.1.1.0", "0.0.0.255", true);
    net.acl(5, "R1", "any", "any", false);
    net.acl(6, "R1", "any", "any", false);
    net.acl(6, "R1", "10.1.1.0", "0.0.0.255", true);
    // List 7 exists only on another router: R1's list 7 has no entries.
    net.acl(7, "R2", "10.9.9.9", "0.0.0.0", true);
    // R2's list 5 plays no part in R1's.
    net.acl(5, "R2", "10.1.2.0", "0.0.0.255", true);
    write();
    using r::Direction;
    EXPECT_FALSE(permits("10.0.0.1", Direction::Inbound, "10.1.1.5"));
    EXPECT_TRUE(permits("10.0.0.1", Direction::Inbound, "10.1.2.5"));
    EXPECT_TRUE(permits("10.0.0.1", Direction::Outbound, "10.1.1.5"));
    EXPECT_TRUE(permits("10.0.1.1", Direction::Outbound, "10.1.1.5"));
    EXPECT_TRUE(permits("10.0.2.1", Direction::Inbound, "10.9.9.9"));
    EXPECT_TRUE(permits("10.0.3.1", Direction::Inbound, "10.1.1.5"));
}

TEST_F(NetworkTest, AListWhoseEntriesAllMissDenies) {
    net.router("R1");
    net.iface("R1", "Serial0", "10.0.0.1", "255.255.255.0").in_acl = 3;
    net.acl(3, "R1", "192.168.1.0", "0.0.0.255", false);
    write();
    EXPECT_FALSE(permits("10.0.0.1", r::Direction::Inbound, "10.1.1.1"));
    EXPECT_TRUE(permits("10.0.0.1", r::Direction::Inbound, "192.168.1.77"));
}

// ---------------------------------------------------------------- hop by hop

// Two interfaces holding one address keep their own lists: each is judged
// by its own row, never by the first row holding the address.
TEST_F(NetworkTest, AnInterfaceIsJudgedByItsOwnList) {
    chain(3);
    auto& first = net.iface("R1", "Ethernet0", "192.168.1.1", "255.255.255.0");
    first.in_acl = 5;
    auto& second = net.iface("R3", "Ethernet0", "192.168.1.1", "255.255.255.0");
    second.in_acl = 6;
    net.acl(5, "R1", "192.168.1.10", "0.0.0.0", false);
    net.acl(6, "R3", "192.168.1.20", "0.0.0.0", false);
    write();
    const auto row = [&](const std::string& device) {
        for (const auto* r : view->route.of_device(device))
            if (r->iface->int_name == "Ethernet0") return r->iface;
        return static_cast<const r::InterfaceRow*>(nullptr);
    };
    ASSERT_TRUE(row("R1") && row("R3"));
    EXPECT_TRUE(r::acl_permits(*view, *row("R1"), r::Direction::Inbound, "192.168.1.10"));
    EXPECT_FALSE(r::acl_permits(*view, *row("R1"), r::Direction::Inbound, "192.168.1.20"));
    EXPECT_TRUE(r::acl_permits(*view, *row("R3"), r::Direction::Inbound, "192.168.1.20"));
    EXPECT_FALSE(r::acl_permits(*view, *row("R3"), r::Direction::Inbound, "192.168.1.10"));
    EXPECT_TRUE(r::acl_permits(*view, *row("R3"), r::Direction::Outbound, "192.168.1.10"));
}

TEST_F(NetworkTest, AProbeCrossesAChainHopByHop) {
    chain(4);
    write();
    // The far end of the source's own link: the start and the destination.
    EXPECT_EQ(ping("R1", "10.1.0.2"), (Path{"10.1.0.1", "10.1.0.2"}));
    // Another interface of a device reached is found without being entered.
    EXPECT_EQ(ping("R1", "10.2.0.1"), (Path{"10.1.0.1", "10.1.0.2"}));
    EXPECT_EQ(ping("R1", "10.3.0.2"),
              (Path{"10.1.0.1", "10.1.0.2", "10.2.0.1", "10.2.0.2", "10.3.0.1", "10.3.0.2"}));
    EXPECT_EQ(ping("R4", "10.1.0.1"),
              (Path{"10.3.0.2", "10.3.0.1", "10.2.0.2", "10.2.0.1", "10.1.0.2", "10.1.0.1"}));
    EXPECT_EQ(ping("R1", "10.9.0.1"), std::nullopt);
}

// One forwarding serves every probe of a command, from one device after
// another: the tables worked out for one probe lead the next one the same
// way, and each probe leaves from its own device's addresses.
TEST_F(NetworkTest, OneForwardingServesProbesFromEveryDevice) {
    chain(3);
    write();
    const r::Forwarding forwarding(*view);
    EXPECT_EQ(forwarding.probe("R1", "10.2.0.2").hops,
              (Path{"10.1.0.1", "10.1.0.2", "10.2.0.1", "10.2.0.2"}));
    EXPECT_EQ(forwarding.probe("R3", "10.1.0.1").hops,
              (Path{"10.2.0.2", "10.2.0.1", "10.1.0.2", "10.1.0.1"}));
    EXPECT_EQ(forwarding.probe("R2", "10.1.0.1").hops, (Path{"10.1.0.2", "10.1.0.1"}));
    EXPECT_TRUE(forwarding.probe("R1", "10.2.0.2").reached);
}

TEST_F(NetworkTest, EveryHopNeedsItsInterfaceUpAndOnItsLinksSubnet) {
    chain(3);
    net.find("R2", "Serial0").up = false;
    write();
    EXPECT_EQ(ping("R1", "10.2.0.2"), std::nullopt);
    EXPECT_EQ(ping("R3", "10.1.0.1"), std::nullopt);
    EXPECT_TRUE(ping("R1", "10.1.0.2"));

    start_again();
    chain(3);
    net.find("R3", "Serial1").ip = "10.7.0.2";  // not on R2's subnet
    write();
    EXPECT_EQ(ping("R1", "10.7.0.2"), std::nullopt);

    // Up means the line protocol up too: R2's Serial0, whose far end is
    // shut, and its Ethernet with nothing cabled neither answer nor lead on,
    // until a host is cabled to the Ethernet.
    start_again();
    chain(3);
    net.find("R3", "Serial1").up = false;
    net.routed("R2", "Ethernet0", "10.9.0.1", "r");
    write();
    EXPECT_EQ(ping("R1", "10.2.0.1"), std::nullopt);
    EXPECT_EQ(ping("R1", "10.9.0.1"), std::nullopt);
    EXPECT_TRUE(ping("R1", "10.1.0.2"));
    net.host("P2", "10.9.0.9", "R2");
    write();
    EXPECT_EQ(ping("R1", "10.9.0.1"), (Path{"10.1.0.1", "10.1.0.2"}));
}

// Whether an interface carries traffic is its own line protocol's answer,
// not that of another interface that happens to hold the same address: R0,
// read first, holds R2's address on a serial line with no cable.
TEST_F(NetworkTest, AnInterfaceCarriesTrafficByItsOwnStateNotByItsAddress) {
    net.router("R0");
    net.iface("R0", "Serial0", "10.1.0.2", "255.255.255.0");
    chain(2);
    write();
    // R0's line, the address's first row, is down.
    ASSERT_FALSE(view->carries_traffic(*view->route.by_ip("10.1.0.2")));
    EXPECT_EQ(ping("R1", "10.1.0.2"), (Path{"10.1.0.1", "10.1.0.2"}));
    EXPECT_TRUE(ping("R2", "10.1.0.1"));
    EXPECT_EQ(ping("R0", "10.1.0.1"), std::nullopt);
}

TEST_F(NetworkTest, EveryRouterOnTheWayMustRunTheProtocolThatCarriesTheRoute) {
    chain(3);
    net.find("R2", "Serial1").rip = "d";  // R2's arrival interface runs no RIP
    write();
    EXPECT_EQ(ping("R1", "10.2.0.2"), std::nullopt);
    EXPECT_TRUE(ping("R1", "10.1.0.2"));  // the link's far end needs no protocol
}

TEST_F(NetworkTest, EachRouterSendsTheProbeWhereItsTableSays) {
    // R1 - R2, and from R2 two ways to R4: over R3a or R3b, as many hops
    // each.  R2's table takes one; the probe goes that way, and the other
    // once the first is shut.
    for (const char* name : {"R1", "R2", "R3a", "R3b", "R4"}) net.router(name);
    auto link = [&](const char* a, const char* ia, const char* ip_a, const char* b, const char* ib,
                    const char* ip_b) {
        net.routed(a, ia, ip_a, "r");
        net.routed(b, ib, ip_b, "r");
        net.link(a, ia, b, ib);
    };
    link("R1", "Serial0", "10.1.0.1", "R2", "Serial0", "10.1.0.2");
    link("R2", "Serial1", "10.2.0.1", "R3a", "Serial0", "10.2.0.2");
    link("R2", "Serial2", "10.3.0.1", "R3b", "Serial0", "10.3.0.2");
    link("R3a", "Serial1", "10.4.0.1", "R4", "Serial0", "10.4.0.2");
    link("R3b", "Serial1", "10.5.0.1", "R4", "Serial1", "10.5.0.2");
    net.routed("R4", "Loopback0", "10.6.0.1", "r");
    write();
    const r::Forwarding forwarding(*view);
    const r::Route* route = r::route_for(forwarding.table("R2"), "10.6.0.1");
    ASSERT_TRUE(route);
    const bool over_r3a = route->next_hop_text == "10.2.0.2";
    const Path via_r3a{"10.1.0.1", "10.1.0.2", "10.2.0.1", "10.2.0.2", "10.4.0.1", "10.4.0.2"};
    const Path via_r3b{"10.1.0.1", "10.1.0.2", "10.3.0.1", "10.3.0.2", "10.5.0.1", "10.5.0.2"};
    EXPECT_EQ(ping("R1", "10.6.0.1"), over_r3a ? via_r3a : via_r3b);
    net.find(over_r3a ? "R3a" : "R3b", "Serial0").up = false;
    write();
    EXPECT_EQ(ping("R1", "10.6.0.1"), over_r3a ? via_r3b : via_r3a);
}

TEST_F(NetworkTest, AFrameRelayLinkNeedsItsLayerTwoUpToCarryTraffic) {
    chain(3);
    for (auto* i : {&net.find("R2", "Serial0"), &net.find("R3", "Serial1")}) {
        i->encapsulation = "framerelay";
        i->l2_frame = false;
    }
    write();
    EXPECT_EQ(ping("R1", "10.2.0.2"), std::nullopt);
    // Its line protocol is down: nothing leaves by it, and its own address
    // answers no ping either.
    EXPECT_EQ(ping("R1", "10.2.0.1"), std::nullopt);
    net.find("R2", "Serial0").l2_frame = true;
    net.find("R3", "Serial1").l2_frame = true;
    write();
    EXPECT_TRUE(ping("R1", "10.2.0.2"));
    // A serial interface without Frame Relay has no layer 2 of its own to test.
    net.find("R2", "Serial0").encapsulation = "hdlc";
    net.find("R2", "Serial0").l2_frame = false;
    write();
    EXPECT_TRUE(ping("R1", "10.2.0.2"));
}

TEST_F(NetworkTest, AnIsdnLinkNeedsItsLayerTwoUp) {
    net.router("R1");
    net.router("R2");
    net.routed("R1", "IsdnBri0", "192.168.5.1", "r").l2_isdn = false;
    net.routed("R2", "IsdnBri0", "192.168.5.2", "r").l2_isdn = true;
    net.link("R1", "IsdnBri0", "R2", "IsdnBri0");
    write();
    EXPECT_EQ(ping("R1", "192.168.5.2"), std::nullopt);
    net.find("R1", "IsdnBri0").l2_isdn = true;
    write();
    EXPECT_EQ(ping("R1", "192.168.5.2"), (Path{"192.168.5.1", "192.168.5.2"}));
}

TEST_F(NetworkTest, AccessListsBlockInboundAndOutbound) {
    chain(3);
    net.find("R2", "Serial0").out_acl = 1;  // leaving R2 towards R3
    net.acl(1, "R2", "10.1.0.1", "0.0.0.0", true);
    net.acl(1, "R2", "any", "any", false);
    write();
    // The packet from R1 leaves by 10.1.0.1 and is refused on its way out of R2.
    EXPECT_EQ(ping("R1", "10.2.0.2"), std::nullopt);
    // The list does not stop what R2 itself sends.
    EXPECT_TRUE(ping("R2", "10.2.0.2"));
    // An inbound list on the arrival interface stops every packet entering,
    // also one for the arrival address itself.
    start_again();
    chain(3);
    net.find("R2", "Serial1").in_acl = 2;
    net.acl(2, "R2", "10.9.9.9", "0.0.0.0", false);
    write();
    EXPECT_EQ(ping("R1", "10.2.0.2"), std::nullopt);
    EXPECT_EQ(ping("R1", "10.1.0.2"), std::nullopt);
    EXPECT_EQ(ping("R1", "10.2.0.1"), std::nullopt);
    // And the answer to R2's own probe: R1's answer comes back into Serial1.
    EXPECT_EQ(ping("R2", "10.1.0.1"), std::nullopt);
    EXPECT_TRUE(ping("R3", "10.2.0.1"));  // R3's packets enter R2's Serial0, without a list
}

TEST_F(NetworkTest, OspfCrossesAreasOnlyThroughTheBackboneOrAVirtualLink) {
    // R1 - R2 in area 0, R2 - R3 in area 1: R2 judges its exit into area 1
    // against the area it was entered in.
    struct Case {
        const char* entry_type;
        bool entry_backbone;
        const char* exit_type;
        bool exit_backbone;
        int exit_area;
        bool virtual_link;
        bool reached;
    } cases[] = {
        // Into a totally stubby area, and the answer comes back out of it
        // by the default route the border router sends into the area.
        {"N", true, "N", true, 1, false, true},
        {"S", true, "T", true, 1, false, true},
        {"N", true, "S", false, 1, false, false},
        {"N", true, "N", false, 1, false, false},
        // A virtual link between R2 and R3 through area 1 joins it where its
        // backbone link is missing.
        {"N", true, "N", false, 1, true, true},
        {"T", true, "N", true, 1, false, false},
        {"N", false, "N", false, 1, false, false},
        {"T", false, "T", false, 0, false, true},  // one area: nothing to cross
    };
    int n = 0;
    for (const auto& c : cases) {
        start_again();
        chain(3, "o");
        if (c.virtual_link) {
            net.device("R2").virtual_link = {c.exit_area, "10.2.0.2"};
            net.device("R3").virtual_link = {c.exit_area, "10.2.0.1"};
        }
        auto& r1 = net.find("R1", "Serial0");
        r1.area = 0;
        r1.area_type = c.entry_type;
        r1.to_backbone = c.entry_backbone;
        auto& entry = net.find("R2", "Serial1");
        entry.area = 0;
        entry.area_type = c.entry_type;
        entry.to_backbone = c.entry_backbone;
        for (auto* i : {&net.find("R2", "Serial0"), &net.find("R3", "Serial1")}) {
            i->area = c.exit_area;
            i->area_type = c.exit_type;
            i->to_backbone = c.exit_backbone;
        }
        write();
        EXPECT_EQ(ping("R1", "10.2.0.2").has_value(), c.reached) << "case " << n;
        ++n;
    }
}

TEST_F(NetworkTest, ARouterGoesByItsTableNeverByADefaultGateway) {
    chain(3);
    // R2 runs no protocol towards R3: its default gateway, R3, tells
    // nobody of R3's networks, and R3 learns no way back.
    net.find("R2", "Serial0").rip = "d";
    net.device("R2").default_gateway = "10.2.0.2";
    write();
    EXPECT_EQ(ping("R1", "10.2.0.2"), std::nullopt);
    EXPECT_EQ(ping("R2", "10.2.0.2"), (Path{"10.2.0.1", "10.2.0.2"}));  // its own link
}

TEST_F(NetworkTest, ARingOfDefaultGatewaysIsADeadEnd) {
    // R1 enters R2; R2, R3 and R4 point their default gateways round a ring
    // and none has an exit a probe may take.
    for (const char* name : {"R1", "R2", "R3", "R4"}) net.router(name);
    auto link = [&](const char* a, const char* ia, const char* ip_a, const char* b, const char* ib,
                    const char* ip_b) {
        net.iface(a, ia, ip_a, "255.255.255.0").rip = "r";
        net.iface(b, ib, ip_b, "255.255.255.0");
        net.link(a, ia, b, ib);
    };
    link("R1", "Serial0", "10.1.0.1", "R2", "Serial0", "10.1.0.2");
    link("R2", "Serial1", "10.2.0.1", "R3", "Serial0", "10.2.0.2");
    link("R3", "Serial1", "10.3.0.1", "R4", "Serial0", "10.3.0.2");
    link("R4", "Serial1", "10.4.0.1", "R2", "Serial2", "10.4.0.2");
    net.device("R2").default_gateway = "10.2.0.2";
    net.device("R3").default_gateway = "10.3.0.2";
    net.device("R4").default_gateway = "10.4.0.2";
    write();
    EXPECT_EQ(ping("R1", "172.16.0.1"), std::nullopt);
}

// ---------------------------------------------------------------- NAT

// A source leaving by an outside interface: a static inside entry
// translates it first; otherwise the first pool whose list permits it, by the
// list's first matching entry (deny entries included), gives its first
// address.  A pool whose list has no entries on its router chooses nobody.
TEST_F(NetworkTest, NatTranslatesByStaticEntryOrByThePoolItsListPermits) {
    net.router("R1").nat = true;
    net.router("R2").nat = true;
    net.static_nat("R1", "10.0.0.5", "200.1.1.5");
    auto& empty = net.nat_pool("R1", "empty");  // list 3 has no entry on R1
    empty.first = "200.1.3.1";
    empty.last = "200.1.3.9";
    empty.mask = "255.255.255.0";
    empty.acl = 3;
    net.acl(3, "R2", "any", "any", false);
    auto& pool = net.nat_pool("R1", "pool");
    pool.first = "200.1.1.250";
    pool.last = "200.1.2.5";
    pool.mask = "255.255.255.0";
    pool.acl = 1;
    net.acl(1, "R1", "10.0.0.6", "0.0.0.0", true);
    net.acl(1, "R1", "10.0.0.0", "0.0.0.255", false);
    auto& outside = net.nat_entry("R1");
    outside.outside_local = "150.1.1.9";  // the outside host, as typed first
    outside.outside_global = "10.0.9.9";  // the address the inside knows it by
    write();
    struct Case {
        const char* local;
        const char* global;  // empty: goes out as it is
    } cases[] = {
        {"10.0.0.5", "200.1.1.5"},    // the static entry, though the pool permits it too
        {"10.0.0.7", "200.1.1.250"},  // the pool's first address
        {"10.0.0.6", ""},             // denied by the list's first entry
        {"10.0.1.7", ""},             // missed by every entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local);
        const auto got = r::inside_global_for(*view, "R1", c.local);
        ASSERT_EQ(got.has_value(), *c.global != 0);
        if (!got) continue;
        EXPECT_EQ(got->global, c.global);
        EXPECT_EQ(got->local, c.local);
    }
    EXPECT_FALSE(r::inside_global_for(*view, "R2", "10.0.0.5"));
    EXPECT_EQ(r::static_inside_local(*view, "R1", "200.1.1.5"), "10.0.0.5");
    EXPECT_FALSE(r::static_inside_local(*view, "R1", "200.1.1.250"));  // a pool's: answers only
    EXPECT_FALSE(r::static_inside_local(*view, "R2", "200.1.1.5"));
    EXPECT_EQ(r::outside_known_as(*view, "R1", "150.1.1.9"), "10.0.9.9");
    EXPECT_EQ(r::outside_host_of(*view, "R1", "10.0.9.9"), "150.1.1.9");
    EXPECT_FALSE(r::outside_known_as(*view, "R1", "10.0.9.9"));
    EXPECT_TRUE(r::nat_on(*view, "R1"));
    net.device("R1").nat = false;
    write();
    EXPECT_FALSE(r::nat_on(*view, "R1"));
}

// An entry's cells match an address as their texts would: a cell written
// otherwise than as four plain decimal parts matches only that text (letter
// case aside), never the address it might be read as, and gives its text
// as it is.
TEST_F(NetworkTest, NatEntriesMatchAddressesAsTheirTextsDo) {
    net.router("R1").nat = true;
    net.static_nat("R1", "010.0.0.5", "200.1.1.05");
    net.static_nat("R1", "10.0.0.5", "200.1.1.6");
    auto& outside = net.nat_entry("R1");
    outside.outside_local = "Far";
    outside.outside_global = "10.0.9.9";
    write();
    EXPECT_EQ(r::inside_global_for(*view, "R1", "010.0.0.5")->global, "200.1.1.05");
    EXPECT_EQ(r::inside_global_for(*view, "R1", "10.0.0.5")->global, "200.1.1.6");
    EXPECT_EQ(r::static_inside_local(*view, "R1", "200.1.1.05"), "010.0.0.5");
    EXPECT_FALSE(r::static_inside_local(*view, "R1", "200.1.1.5"));
    EXPECT_EQ(r::outside_known_as(*view, "R1", "FAR"), "10.0.9.9");
    EXPECT_EQ(r::outside_host_of(*view, "R1", "10.0.9.9"), "Far");
}

// So does an address asked about: one written with leading zeros matches
// only a cell of that text, never the plain address it might be read as,
// whichever cell it is looked up in.
TEST_F(NetworkTest, NatMatchesAnAddressAskedWithLeadingZerosByItsText) {
    net.router("R1").nat = true;
    net.static_nat("R1", "10.0.0.1", "200.1.1.1");
    auto& outside = net.nat_entry("R1");
    outside.outside_local = "150.1.1.9";
    outside.outside_global = "10.0.9.9";
    write();
    EXPECT_EQ(r::inside_global_for(*view, "R1", "10.0.0.1")->global, "200.1.1.1");
    for (const char* asked : {"010.0.0.1", "10.000.0.1", "0010.0.0.01"})
        EXPECT_FALSE(r::inside_global_for(*view, "R1", asked)) << asked;
    EXPECT_FALSE(r::static_inside_local(*view, "R1", "200.1.1.001"));
    EXPECT_FALSE(r::outside_known_as(*view, "R1", "150.1.1.09"));
    EXPECT_FALSE(r::outside_host_of(*view, "R1", "010.0.9.9"));
}

// ---------------------------------------------------------------- commands

std::string reply(const std::string& target) {
    return "\r\nType escape sequence to abort.\r\nSending 5,100-byte ICMP Echos to  " + target +
           " ,\r\nTimeout is 2 seconds:\r\n !!!!! \r\nSuccess rate is 100 percent (5/5), "
           "round-trip min/avg/max = 6/6/6 ms";
}

TEST(PingReply, TheFixedBlock) {
    EXPECT_EQ(sh::ping_reply_text("10.1.1.1"),
              "\r\nType escape sequence to abort.\r\nSending 5,100-byte ICMP Echos to  10.1.1.1 "
              ",\r\nTimeout is 2 seconds:\r\n !!!!! \r\nSuccess rate is 100 percent (5/5), "
              "round-trip min/avg/max = 6/6/6 ms");
}

TEST_F(NetworkTest, PingNamesTheAddressThatAnsweredOrTheTypedTarget) {
    chain(3);
    net.device("R3").host_name = "Far";
    write();
    EXPECT_EQ(command("ping 10.2.0.2"), reply("10.2.0.2"));
    EXPECT_EQ(command("ping 10.1.0.1"), reply("10.1.0.1"));  // an interface of its own
    // A host name: the device's addresses in row order, the first that answers.
    EXPECT_EQ(command("ping Far"), reply("10.2.0.2"));
    const std::string unreachable = "\r\n% Destination unreachable; gateway or host down";
    EXPECT_EQ(command("ping far"), "Trying far" + unreachable);
    EXPECT_EQ(command("ping 10.8.0.1"), "Trying 10.8.0.1" + unreachable);
    // Not an address: refused without a probe.
    EXPECT_EQ(command("ping 10.2.0"), "Trying 10.2.0" + unreachable);
    EXPECT_EQ(command("ping 10.2.0.256"), "Trying 10.2.0.256" + unreachable);
    EXPECT_EQ(command("traceroute 10.8.0.1"), "\r\nTrying 10.8.0.1" + unreachable);
}

TEST_F(NetworkTest, TracerouteShowsEveryAddressThePathGoesBy) {
    chain(4);
    net.routed("R4", "Loopback0", "10.6.0.1", "r");
    write();
    auto blocks = [](const Path& addresses) {
        std::string text;
        for (const auto& a : addresses) text += reply(a) + "\r\n";
        return text;
    };
    EXPECT_EQ(command("traceroute 10.3.0.2"),
              blocks({"10.1.0.1", "10.1.0.2", "10.2.0.1", "10.2.0.2", "10.3.0.1", "10.3.0.2"}));
    // The path ends at R4's entry; the traced address is another of R4's.
    EXPECT_EQ(command("traceroute 10.6.0.1"),
              blocks({"10.1.0.1", "10.1.0.2", "10.2.0.1", "10.2.0.2", "10.3.0.1", "10.3.0.2",
                      "10.6.0.1"}));
    // R1 itself answers.
    EXPECT_EQ(command("traceroute 10.1.0.1"), blocks({"10.1.0.1"}));
}

// A trace that stops short lists the hops that answered it, in the form of
// a successful trace, then the failure text.
TEST_F(NetworkTest, AFailedTraceListsTheHopsThatAnswered) {
    chain(4);
    net.find("R3", "Serial0").out_acl = 1;  // R3 forwards nothing towards R4
    net.acl(1, "R3", "10.9.9.9", "0.0.0.0", false);
    write();
    const std::string failure =
        "\r\nTrying 10.3.0.2\r\n% Destination unreachable; gateway or host down";
    EXPECT_EQ(command("traceroute 10.3.0.2"), reply("10.1.0.1") + "\r\n" + reply("10.1.0.2") +
                                                  "\r\n" + reply("10.2.0.1") + "\r\n" +
                                                  reply("10.2.0.2") + "\r\n" + failure);
    // Lost at once: the failure text alone.
    EXPECT_EQ(command("traceroute 10.8.0.1"),
              "\r\nTrying 10.8.0.1\r\n% Destination unreachable; gateway or host down");
}

// Each hop answers by its own way back: R2 takes in from R3 nothing from
// 10.3.0.0/24, so the answers of R3's and R4's addresses on the link
// between them stop at R2, while R3's answer from the link to R2 and the
// loopback's answer get back along the same routers.
TEST_F(NetworkTest, EachHopOfATraceAnswersFromItsOwnAddress) {
    chain(4);
    net.routed("R4", "Loopback0", "10.6.0.1", "r");
    net.find("R2", "Serial0").in_acl = 2;
    net.acl(2, "R2", "10.3.0.0", "0.0.0.255", true);
    net.acl(2, "R2", "any", "", false);
    write();
    EXPECT_EQ(command("traceroute 10.6.0.1"),
              reply("10.1.0.1") + "\r\n" + reply("10.1.0.2") + "\r\n" + reply("10.2.0.1") + "\r\n" +
                  reply("10.2.0.2") + "\r\n" + reply("10.6.0.1") + "\r\n");
}

// R1 - R2 - R3 in a row by static routes, and R1 - R3 directly.  R1's trace
// to R3's loopback goes by R2, but R1 sends to the link between R2 and R3 by R3,
// from its own address on that direct link: R2's address there answers only
// once R2 has a way back to that address, as R1's ping of it does.
TEST_F(NetworkTest, AHopAnswersThePingThatLeavesByItsOwnWay) {
    for (const char* name : {"R1", "R2", "R3"}) net.router(name);
    net.iface("R1", "Serial0", "10.12.0.1", "255.255.255.0");
    net.iface("R2", "Serial1", "10.12.0.2", "255.255.255.0");
    net.iface("R2", "Serial0", "10.23.0.2", "255.255.255.0");
    net.iface("R3", "Serial1", "10.23.0.3", "255.255.255.0");
    net.iface("R1", "Serial1", "10.13.0.1", "255.255.255.0");
    net.iface("R3", "Serial0", "10.13.0.3", "255.255.255.0");
    net.iface("R3", "Loopback0", "172.16.3.1", "255.255.255.0");
    net.link("R1", "Serial0", "R2", "Serial1");
    net.link("R2", "Serial0", "R3", "Serial1");
    net.link("R1", "Serial1", "R3", "Serial0");
    net.device("R1").routes = {{"172.16.3.0", "255.255.255.0", "10.12.0.2"},
                               {"10.23.0.0", "255.255.255.0", "10.13.0.3"}};
    net.device("R2").routes = {{"172.16.3.0", "255.255.255.0", "10.23.0.3"}};
    net.device("R3").routes = {{"10.12.0.0", "255.255.255.0", "10.23.0.2"}};
    write();
    EXPECT_EQ(command("traceroute 172.16.3.1"), reply("10.12.0.1") + "\r\n" + reply("10.12.0.2") +
                                                    "\r\n" + reply("10.23.0.3") + "\r\n" +
                                                    reply("172.16.3.1") + "\r\n");
    net.device("R2").routes.push_back({"10.13.0.0", "255.255.255.0", "10.23.0.3"});
    write();
    EXPECT_EQ(command("traceroute 172.16.3.1"),
              reply("10.12.0.1") + "\r\n" + reply("10.12.0.2") + "\r\n" + reply("10.23.0.2") +
                  "\r\n" + reply("10.23.0.3") + "\r\n" + reply("172.16.3.1") + "\r\n");
}

// A LAN on R1: R1's Ethernet0 - switch S1 - PC P1, and R1 - R2 over serial.
class LanTest : public NetworkTest {
protected:
    void lan(const std::string& pc_ip = "192.168.1.5") {
        net.router("R1");
        net.router("R2");
        auto& s = net.switch_device("S1");
        s.management_ip = "192.168.1.2";
        s.management_mask = "255.255.255.0";
        net.pc("P1").default_gateway = "192.168.1.1";
        net.routed("R1", "Ethernet0", "192.168.1.1", "r");
        net.routed("R1", "Serial0", "10.1.0.1", "r");
        net.routed("R2", "Serial0", "10.1.0.2", "r");
        net.iface("S1", "FastEthernet0/1", "NA", "NA");
        net.iface("S1", "FastEthernet0/2", "NA", "NA");
        net.iface("P1", "Ethernet0", pc_ip, "255.255.255.0");
        net.link("R1", "Ethernet0", "S1", "FastEthernet0/1");
        net.link("S1", "FastEthernet0/2", "P1", "Ethernet0");
        net.link("R1", "Serial0", "R2", "Serial0");
    }
};

TEST_F(LanTest, APcProbesFromItsRouterEnteringAtTheInterfaceFacingIt) {
    lan();
    write();
    EXPECT_EQ(command("ping 10.1.0.2", "P1", 3), reply("10.1.0.2"));
    EXPECT_EQ(command("ping 192.168.1.1", "P1", 3), reply("192.168.1.1"));
    // The PC's packet enters R1 at Ethernet0, whose inbound list is R1's.
    EXPECT_EQ(command("traceroute 10.1.0.2", "P1", 3),
              reply("192.168.1.1") + "\r\n\r\n" + reply("192.168.1.1") + "\r\n" +
                  reply("192.168.1.1") + "\r\n" + reply("10.1.0.1") + "\r\n" + reply("10.1.0.2") +
                  "\r\n\r\n");
    // A host on the LAN is probed through its router's address.
    EXPECT_EQ(command("ping 192.168.1.5", "R2", 1), reply("192.168.1.5"));
}

// A PC reaches its own subnet on its own LAN, and anything beyond only
// through its default gateway, which must be a router on that LAN; the
// answer comes back the same way, so the target's side needs its gateway
// too.
TEST_F(LanTest, APcGoesBeyondItsSubnetOnlyThroughAGatewayOnItsLan) {
    struct Case {
        const char* gateway;
        bool beyond;
    } cases[] = {
        {"192.168.1.1", true},
        {"Unassigned", false},
        {"10.1.0.1", false},     // R1's, but not on P1's LAN
        {"192.168.1.2", false},  // on the LAN, but a switch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gateway);
        start_again();
        lan();
        net.device("P1").default_gateway = c.gateway;
        write();
        EXPECT_EQ(ping("P1", "10.1.0.2").has_value(), c.beyond);
        EXPECT_TRUE(ping("P1", "192.168.1.2"));  // the switch, on its own subnet
        EXPECT_EQ(ping("R2", "192.168.1.5").has_value(), c.beyond);  // the answer's way back
    }
}

TEST_F(LanTest, TheLanEntryAppliesTheFacingInterfacesInboundList) {
    lan();
    net.find("R1", "Ethernet0").in_acl = 4;
    net.acl(4, "R1", "192.168.1.9", "0.0.0.0", false);
    write();
    const std::string unreachable = "\r\n% Destination unreachable; gateway or host down";
    EXPECT_EQ(command("ping 10.1.0.2", "P1", 3), "Trying 10.1.0.2" + unreachable);
    EXPECT_EQ(command("traceroute 10.1.0.2", "P1", 3), "\r\nTrying 10.1.0.2" + unreachable);
    const r::ConsoleAt at_pc{"P1", vexlab::state::DeviceKind::Pc};
    EXPECT_FALSE(sh::telnet_command(session, tables, at_pc, "telnet 10.1.0.2", 0).session);
    EXPECT_EQ(command("ping 10.1.0.2", "R1", 1), reply("10.1.0.2"));

    // The PC's own address is what the list judges, for every probe.
    net.acl(4, "R1", "192.168.1.5", "0.0.0.0", false);
    write();
    EXPECT_EQ(command("ping 10.1.0.2", "P1", 3), reply("10.1.0.2"));
    EXPECT_NE(command("traceroute 10.1.0.2", "P1", 3).find(reply("10.1.0.2")), std::string::npos);
    EXPECT_TRUE(sh::telnet_command(session, tables, at_pc, "telnet 10.1.0.2", 0).session);
}

// A workstation's trace that stops short begins, as a successful one does,
// with the router address it entered by.
TEST_F(LanTest, AWorkstationsFailedTraceBeginsWhereItEntered) {
    lan();
    net.find("R2", "Serial0").in_acl = 3;
    net.acl(3, "R2", "192.168.1.9", "0.0.0.0", false);
    write();
    EXPECT_EQ(command("traceroute 10.1.0.2", "P1", 3),
              reply("192.168.1.1") + "\r\n\r\n" + reply("192.168.1.1") + "\r\n" +
                  reply("192.168.1.1") + "\r\n" + reply("10.1.0.1") + "\r\n" +
                  "\r\nTrying 10.1.0.2\r\n% Destination unreachable; gateway or host down");
}

TEST_F(LanTest, ASwitchOrPcWithoutAnAddressOfItsOwnReachesNothing) {
    lan("UA");
    net.device("S1").management_ip = "UA";
    write();
    const std::string unreachable = "\r\n% Destination unreachable; gateway or host down";
    EXPECT_EQ(command("ping 10.1.0.2", "P1", 3), "Trying 10.1.0.2" + unreachable);
    EXPECT_EQ(command("ping 192.168.1.1", "S1", 2), "Trying 192.168.1.1" + unreachable);
    EXPECT_EQ(command("traceroute 10.1.0.2", "S1", 2), "\r\nTrying 10.1.0.2" + unreachable);
}

// A switch's management interface takes part only while it is up: shut,
// it is no end of its LAN, it answers nobody and sends nothing, its own
// address included.
TEST_F(LanTest, ASwitchsShutManagementInterfaceNeitherAnswersNorSends) {
    for (const char* state : {"up", "down"}) {
        SCOPED_TRACE(state);
        start_again();
        lan();
        net.device("S1").settings = {{"FastEthernet1_prot", state}};
        write();
        const bool up = std::string(state) == "up";
        const r::Forwarding forwarding(*view);
        bool listed = false;
        for (const auto& end : forwarding.reached_from("R1", "Ethernet0"))
            listed = listed || end.device == "S1";
        EXPECT_EQ(listed, up);
        EXPECT_EQ(ping("R1", "192.168.1.2").has_value(), up);
        EXPECT_EQ(ping("P1", "192.168.1.2").has_value(), up);
        EXPECT_EQ(ping("S1", "192.168.1.1").has_value(), up);
        EXPECT_EQ(ping("S1", "192.168.1.2").has_value(), up);
        EXPECT_TRUE(ping("P1", "192.168.1.1"));  // the LAN itself carries on
    }
}

// R1 translates P1 to an address of its serial network, by a static entry
// or by a pool: the probe leaves R1 by the serial with that address, goes on
// to R2 and beyond, to R2's LAN (a host on it keeps its line protocol up),
// and the answer comes back in through R1's translation.
TEST_F(LanTest, ATranslatedProbeLeavesItsRouterByTheOutsideInterface) {
    const std::string unreachable = "\r\n% Destination unreachable; gateway or host down";
    for (const bool by_pool : {false, true}) {
        SCOPED_TRACE(by_pool ? "pool" : "static entry");
        start_again();
        lan();
        net.routed("R2", "Ethernet0", "192.168.2.1", "r");
        net.host("P2", "192.168.2.9", "R2", "192.168.2.1");
        net.device("R1").nat = true;
        net.find("R1", "Ethernet0").nat_inside = 1;
        net.find("R1", "Serial0").nat_outside = 1;
        const std::string global = by_pool ? "10.1.0.10" : "10.1.0.5";
        if (by_pool) {
            net.pool_nat("R1", "out", "10.1.0.10", "10.1.0.20", 1, "192.168.1.0");
        } else {
            net.static_nat("R1", "192.168.1.5", "10.1.0.5");
        }
        write();
        EXPECT_EQ(command("ping 10.1.0.2", "P1", 3), reply("10.1.0.2"));
        EXPECT_EQ(command("ping 192.168.2.1", "P1", 3), reply("192.168.2.1"));
        EXPECT_EQ(command("traceroute 192.168.2.1", "P1", 3),
                  reply("192.168.1.1") + "\r\n\r\n" + reply("10.1.0.1") + "\r\n" +
                      reply("10.1.0.2") + "\r\n" + reply("192.168.2.1") + "\r\n\r\n");
        const r::ConsoleAt at_pc{"P1", vexlab::state::DeviceKind::Pc};
        EXPECT_TRUE(sh::telnet_command(session, tables, at_pc, "telnet 10.1.0.2", 0).session);
        // R1's own addresses answer at once, the inside one included.
        EXPECT_EQ(command("ping 10.1.0.1", "P1", 3), reply("10.1.0.1"));
        EXPECT_EQ(command("ping 192.168.1.1", "P1", 3), reply("192.168.1.1"));
        // From outside, a static translation lets R2 reach P1 by its global
        // address; a pool's lets nothing in that P1 did not start.
        EXPECT_EQ(ping("R2", global).has_value(), !by_pool);
        const r::ConsoleAt at_r2{"R2", vexlab::state::DeviceKind::Router};
        const auto telnet = sh::telnet_command(session, tables, at_r2, "telnet " + global, 0);
        EXPECT_EQ(telnet.session.has_value(), !by_pool);
        if (telnet.session) {
            EXPECT_EQ(telnet.session->device, "P1");
        }
        // R1's own probes are not translated: the global address is nobody's
        // on R1's serial link.
        EXPECT_EQ(ping("R1", global), std::nullopt);

        // Beyond R1 the lists judge the translated address.
        net.find("R2", "Ethernet0").out_acl = 7;
        net.acl(7, "R2", "192.168.1.5", "0.0.0.0", false);
        write();
        EXPECT_EQ(command("ping 192.168.2.9", "P1", 3), "Trying 192.168.2.9" + unreachable);
        net.acl(7, "R2", global, "0.0.0.0", false);
        write();
        EXPECT_EQ(command("ping 192.168.2.9", "P1", 3), reply("192.168.2.9"));

        // Without an outside interface nothing is translated: the PC's own
        // address goes out, and R2 answers it by the route RIP gives it.
        net.find("R1", "Serial0").nat_outside = 0;
        write();
        EXPECT_EQ(command("ping 10.1.0.2", "P1", 3), reply("10.1.0.2"));
        EXPECT_EQ(command("ping 192.168.2.9", "P1", 3), reply("192.168.2.9"));
    }
}

// Two translating routers on one outside LAN, each hiding an inside host
// 192.168.1.10 behind a pool of its own: an answer for a pool's address goes
// to the router whose translation gave it, never to the other, here R1,
// whose inbound list lets nothing from R2 in (and so cuts P1 off).
TEST_F(NetworkTest, AnAnswerGoesToTheRouterWhoseTranslationItAnswers) {
    auto& s = net.switch_device("S1");
    s.management_ip = "200.1.1.9";
    s.management_mask = "255.255.255.0";
    net.router("R2");
    net.routed("R2", "Ethernet0", "200.1.1.2", "r");
    net.iface("S1", "FastEthernet0/2", "NA", "NA");
    net.link("R2", "Ethernet0", "S1", "FastEthernet0/2");
    for (const char* name : {"R1", "R3"}) {
        const std::string router = name;
        const std::string host = "P" + router.substr(1);
        const std::string port = "FastEthernet0/" + router.substr(1);
        net.router(router).nat = true;
        net.iface(router, "Ethernet0", "192.168.1.1", "255.255.255.0").nat_inside = 1;
        net.iface(router, "Ethernet1", "200.1.1." + router.substr(1), "255.255.255.0").nat_outside =
            1;
        net.iface("S1", port, "NA", "NA");
        net.link(router, "Ethernet1", "S1", port);
        net.host(host, "192.168.1.10", router, "192.168.1.1");
        const std::string address = "200.1.1." + router.substr(1) + "0";
        net.pool_nat(router, "out", address, address, 1, "192.168.1.0");
    }
    net.find("R1", "Ethernet1").in_acl = 5;
    net.acl(5, "R1", "200.1.1.3", "0.0.0.0", false);
    write();
    // Translated, the probe is traced from R3's outside address.
    EXPECT_EQ(ping("P3", "200.1.1.2"), (Path{"200.1.1.3", "200.1.1.2"}));
    EXPECT_FALSE(ping("P1", "200.1.1.2"));
}

// An answer for R3's pool address crosses R1, another translating router
// that hides an inside host of the same address, entering by R1's outside
// interface: R1 leaves it as it is (the translation is R3's), and R3 lets it
// in to P3.
TEST_F(NetworkTest, AnAnswerCrossingAnotherTranslatingRouterKeepsItsAddress) {
    chain(2, "d");
    net.router("R3");
    net.iface("R1", "Serial1", "10.2.0.1", "255.255.255.0");
    net.iface("R3", "Serial0", "10.2.0.2", "255.255.255.0").nat_outside = 1;
    net.link("R1", "Serial1", "R3", "Serial0");
    net.find("R1", "Serial0").nat_outside = 1;
    for (const char* name : {"R1", "R3"}) {
        const std::string router = name;
        const std::string host = "P" + router.substr(1);
        net.device(router).nat = true;
        net.iface(router, "Ethernet0", "192.168.1.1", "255.255.255.0").nat_inside = 1;
        net.host(host, "192.168.1.10", router, "192.168.1.1");
    }
    net.static_nat("R1", "192.168.1.10", "10.1.0.10");
    net.pool_nat("R3", "out", "10.2.0.30", "10.2.0.30", 1, "192.168.1.0");
    net.device("R2").routes = {{"10.2.0.0", "255.255.255.0", "10.1.0.1"}};
    net.device("R3").routes = {{"0.0.0.0", "0.0.0.0", "10.2.0.1"}};
    write();
    EXPECT_EQ(ping("P3", "10.1.0.2"), (Path{"10.2.0.2", "10.2.0.1", "10.1.0.1", "10.1.0.2"}));
    EXPECT_TRUE(ping("P1", "10.1.0.2"));
}

// A host behind a translating router answers nobody outside: its answer is
// translated on its way out and no longer answers the probe.  The router's
// own inside address still answers, and so does the host once NAT is off.
TEST_F(LanTest, AHostBehindATranslatingRouterDoesNotAnswerFromOutside) {
    for (const bool nat : {true, false}) {
        SCOPED_TRACE(nat ? "NAT on" : "NAT off");
        start_again();
        lan();
        net.device("R1").nat = nat;
        net.find("R1", "Ethernet0").nat_inside = 1;
        net.find("R1", "Serial0").nat_outside = 1;
        net.static_nat("R1", "192.168.1.5", "10.1.0.5");
        write();
        EXPECT_EQ(ping("R2", "192.168.1.5").has_value(), !nat);
        EXPECT_TRUE(ping("R2", "192.168.1.1"));
    }
}

// ---------------------------------------------------------------- telnet

TEST_F(LanTest, TelnetLandsOnTheDeviceItResolvedAndRecordsTheSession) {
    lan();
    net.device("R2").vty_password = "cisco";
    net.device("R2").host_name = "Branch";
    net.device("R1").vty_password = "Branch";  // a password equal to a host name
    write();
    const r::ConsoleAt at_r1{"R1", vexlab::state::DeviceKind::Router};
    sh::TelnetOutcome first = sh::telnet_command(session, tables, at_r1, "telnet 10.1.0.2", 0);
    ASSERT_TRUE(first.session);
    EXPECT_EQ(first.session->device, "R2");
    EXPECT_EQ(first.session->host_name, "Branch");
    EXPECT_EQ(first.session->vty_password, "cisco");
    EXPECT_EQ(first.telnetsession_count, 1);
    // By host name; the device already has its session number.
    sh::TelnetOutcome again = sh::telnet_command(session, tables, at_r1, "telnet Branch", 1);
    ASSERT_TRUE(again.session);
    EXPECT_EQ(again.session->device, "R2");
    EXPECT_EQ(again.telnetsession_count, 1);
    // To the router's own address: it lands on itself.
    sh::TelnetOutcome self = sh::telnet_command(session, tables, at_r1, "telnet 10.1.0.1", 1);
    ASSERT_TRUE(self.session);
    EXPECT_EQ(self.session->device, "R1");
    EXPECT_EQ(self.session->vty_password, "Branch");
    EXPECT_EQ(self.telnetsession_count, 2);

    auto cell = [&](const char* key, const char* device) {
        return session
            .scalar("SELECT " + vexlab::db::quote_identifier(device) +
                        " FROM routervariables WHERE Config_Variable = ?",
                    {key})
            .to_text();
    };
    EXPECT_EQ(cell("telnetsession_id", "R2"), "1");
    EXPECT_EQ(cell("telnetsession_id", "R1"), "2");
    EXPECT_EQ(cell("telneted_host1", "R1"), "R2");  // recorded once
    EXPECT_EQ(cell("telneted_host2", "R1"), "R1");
    EXPECT_EQ(cell("telneted_host3", "R1"), "nill");

    for (const char* typed : {"telnet 10.9.9.9", "telnet nobody", "telnet 10.1.0"}) {
        sh::TelnetOutcome failed = sh::telnet_command(session, tables, at_r1, typed, 2);
        EXPECT_FALSE(failed.session) << typed;
        EXPECT_EQ(failed.response, sh::kTelnetFailure) << typed;
        EXPECT_EQ(failed.telnetsession_count, 2) << typed;
    }
}

TEST_F(LanTest, AtMostThreeHostsAreRecordedForTheDeviceLeft) {
    lan();
    net.router("R3");
    net.router("R4");
    net.router("R5");
    for (int k = 3; k <= 5; ++k) {
        const std::string name = "R" + std::to_string(k);
        const std::string subnet = "10." + std::to_string(k) + ".0.";
        net.routed("R1", "Serial" + std::to_string(k), subnet + "1", "r");
        net.routed(name, "Serial0", subnet + "2", "r");
        net.link("R1", "Serial" + std::to_string(k), name, "Serial0");
    }
    write();
    int count = 0;
    for (const char* target : {"10.1.0.2", "10.3.0.2", "10.4.0.2", "10.5.0.2"}) {
        auto outcome =
            sh::telnet_command(session, tables, {"R1", vexlab::state::DeviceKind::Router},
                               std::string("telnet ") + target, count);
        ASSERT_TRUE(outcome.session) << target;
        count = outcome.telnetsession_count;
    }
    EXPECT_EQ(count, 4);
    vexlab::db::Recordset rows = session.open_recordset(
        "SELECT R1 FROM routervariables WHERE Config_Variable LIKE 'telneted_host%' ORDER BY "
        "rowid");
    std::vector<std::string> hosts;
    for (; !rows.eof(); rows.move_next()) hosts.push_back(rows.text(0));
    EXPECT_EQ(hosts, (Path{"R2", "R3", "R4"}));
}

TEST(TelnetSwitch, TheConsoleMovesAndAsksTheVtyPassword) {
    vexlab::state::ConsoleSession console;
    using vexlab::state::CommandMode;
    using vexlab::state::DeviceKind;
    console.device = {"R1", "Lab", DeviceKind::Router, "2501", "", ""};
    console.mode.mode_suffix = CommandMode::User;
    sh::switch_console(console, {"R2", "Branch", DeviceKind::Router, "cisco"}, CommandMode::User);
    EXPECT_EQ(console.device.current_device, "R2");
    EXPECT_EQ(console.device.host_name, "Branch");
    EXPECT_EQ(console.device.home_device, "R1");
    EXPECT_EQ(console.device.home_host_name, "Lab");
    EXPECT_EQ(console.mode.mode_suffix, CommandMode::User);
    EXPECT_EQ(console.mode.prompt_text, "password:");
    EXPECT_TRUE(console.password.login_password_entry);
    EXPECT_TRUE(console.password.vty_password_requested);
    EXPECT_EQ(console.password.login_password, "cisco");
    EXPECT_EQ(console.password.expected_password_length, 5);

    sh::switch_console(console, {"P1", "P1", DeviceKind::Pc, "nill"}, CommandMode::Privileged);
    EXPECT_EQ(console.device.home_device, "R2");
    EXPECT_EQ(console.device.device_kind, DeviceKind::Pc);
    EXPECT_EQ(console.mode.mode_suffix, CommandMode::Pc);
    // Each session keeps where it was opened from, to close back to.
    ASSERT_EQ(console.session_origins.size(), 2u);
    EXPECT_EQ(console.session_origins[0].device, "R1");
    EXPECT_EQ(console.session_origins[0].host_name, "Lab");
    EXPECT_EQ(console.session_origins[0].mode, CommandMode::User);
    EXPECT_EQ(console.session_origins[1].device, "R2");
    EXPECT_EQ(console.session_origins[1].mode, CommandMode::Privileged);
}

// ---------------------------------------------------------------- host names

// The default network's device tables, R2 named "Branch" in its working
// column and "Old" in its pristine copy.
class RenamedR2 : public ::testing::Test {
protected:
    void SetUp() override {
        vexlab::test::fresh_database(dir.file("db.mdb"));
        session.open(dir.file("db.mdb"));
        vexlab::test::seed_device_tables(session);
        session.execute(
            "UPDATE routervariables_def SET R2 = 'Branch', R2_pristine = 'Old' "
            "WHERE Config_Variable = 'hostname'");
    }
    vexlab::test::TempDir dir;
    vexlab::db::DatabaseSession session;
    const vexlab::state::NetworkTableSet tables = vexlab::state::NetworkTableSet::default_set();
};

TEST_F(RenamedR2, OnlyTheWorkingColumnsOfTheDefaultNetworkCountAsHostNames) {
    session.execute(
        "UPDATE routervariables_def SET R3 = 'Branch' "
        "WHERE Config_Variable = 'hostname'");
    const auto view = r::NetworkView::load(session, tables);
    EXPECT_EQ(r::get_device_by_hostname(view, "Branch"), "R2");  // the first column
    EXPECT_EQ(r::get_device_by_hostname(view, "branch"), "");
    EXPECT_EQ(r::get_device_by_hostname(view, "Old"), "");
    EXPECT_EQ(r::get_device_by_hostname(view, "R1"), "R1");
    EXPECT_EQ(r::get_device_by_hostname(view, "Nobody"), "");
}

// A device's settings are read from its working column only: a name that
// matches a pristine copy's column finds nothing, in any letter case.
TEST_F(RenamedR2, APristineCopyIsNoDevicesSettingsColumn) {
    const auto view = r::NetworkView::load(session, tables);
    struct Case {
        const char* device;
        std::optional<std::string> hostname;
    };
    for (const Case& c : {Case{"R2", "Branch"}, Case{"r2", "Branch"}, Case{"R2_pristine", {}},
                          Case{"r2_PRISTINE", {}}, Case{"Nobody", {}}}) {
        EXPECT_EQ(view.setting("hostname", c.device), c.hostname) << c.device;
        const auto column = view.settings_column(c.device);
        ASSERT_EQ(column.has_value(), c.hostname.has_value()) << c.device;
        if (column) {
            EXPECT_EQ(view.settings_columns[*column], "R2") << c.device;
        }
    }
}

}  // namespace
