/*
 * Builds the benchmark networks as TestNetwork descriptions, one public function per shape, each
 * filling a BenchNetwork with its routers, links, first router and target address. add_link is the
 * shared step: it takes the next 10.x.y.0/24 from a counter local to each builder, names each end
 * Serial<n> after the interfaces its device already has, and lets an Enrol function put both ends
 * in OSPF, EIGRP or RIP. Interface names and subnets therefore follow the order of calls, and that
 * order decides which link a target's Serial0 is. grid_of supplies the grid that the plain, EIGRP,
 * static-route and NAT variants start from.
 */
#include "support/bench_networks.h"

#include <functional>
#include <random>
#include <tuple>
#include <vector>

namespace vexlab::test {

namespace {

std::string name(int n) {
    return "N" + std::to_string(n);
}

// Every addressed interface runs OSPF in the backbone: no hop limit, so a
// probe crosses a network of any size.
TestInterface& in_ospf(TestInterface& iface) {
    // Every interface it enrols gets area 0 and to_backbone; areas_network and many_areas_network
    // overwrite area afterwards for their non-backbone links.
    iface.ospf = "o";
    iface.area = 0;
    iface.to_backbone = true;
    return iface;
}

TestInterface& in_eigrp(TestInterface& iface) {
    iface.eigrp = "e";
    return iface;
}

TestInterface& in_rip(TestInterface& iface) {
    iface.rip = "r";
    return iface;
}

// What a link's two ends run.
using Enrol = std::function<TestInterface&(TestInterface&)>;

// A serial link between two routers on the next /24 of 10.0.0.0/8.
void add_link(TestNetwork& net, int& subnet, const std::string& a, const std::string& b,
              int metric_a = 1, const Enrol& enrol = in_ospf) {
    // Subnet numbers wrap at 250 into the second octet: subnet 0 gives 10.0.0., 249 gives
    // 10.0.249. and 251 gives 10.1.1.; the caller's counter is advanced so its next link gets the
    // next /24.
    const std::string base =
        "10." + std::to_string(subnet / 250) + "." + std::to_string(subnet % 250) + ".";
    ++subnet;
    // Counts every interface the device has so far, of any kind, so a new end is Serial<count>; in
    // switched_network a site's first router already has Ethernet0, so its link to the next site
    // becomes Serial1.
    auto count = [&](const std::string& device) {
        int n = 0;
        for (const auto& i : net.interfaces)
            if (i.device == device) ++n;
        return n;
    };
    const std::string ia = "Serial" + std::to_string(count(a));
    const std::string ib = "Serial" + std::to_string(count(b));
    // A link's metric is its OSPF cost, set by the bandwidth at both ends.
    const std::string bandwidth = std::to_string(100000 / metric_a);
    // Integer division: metric 1 gives bandwidth 100000 and metric 3 gives 33333, the same at both
    // ends; the a end takes host .1 and the b end .2.
    enrol(net.iface(a, ia, base + "1", "255.255.255.0")).bandwidth = bandwidth;
    enrol(net.iface(b, ib, base + "2", "255.255.255.0")).bandwidth = bandwidth;
    net.link(a, ia, b, ib);
}

// The rows of the benchmark grid of a number of routers.
int grid_rows(int routers) {
    // The listed sizes divide evenly into columns, e.g. 1000 routers give 25 rows of 40; any other
    // size falls to 25 rows, so 30 routers give a 25 x 1 grid of 25 routers.
    return routers == 10    ? 2
           : routers == 20  ? 4
           : routers == 50  ? 5
           : routers == 100 ? 10
           : routers == 500 ? 20
                            : 25;
}

std::string grid_router(int r, int c) {
    return "N" + std::to_string(r) + "_" + std::to_string(c);
}

// The grid of grid_network, its links running what `enrol` enrols them in.
BenchNetwork grid_of(int routers, const Enrol& enrol) {
    BenchNetwork bench;
    const int rows = grid_rows(routers);
    const int columns = routers / rows;
    int subnet = 0;
    // Routers are made row by row before any link; nat_grid_network reads them back from
    // net.devices in this order.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) bench.network.router(grid_router(r, c));
    // Each cell links right, then down, each link on a fresh subnet, so one router's links get
    // Serial names in the order these calls reach it.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < columns)
                add_link(bench.network, subnet, grid_router(r, c), grid_router(r, c + 1), 1, enrol);
            if (r + 1 < rows)
                add_link(bench.network, subnet, grid_router(r, c), grid_router(r + 1, c), 1, enrol);
        }
    bench.first = grid_router(0, 0);
    // The far corner's first link is the one from the router above, made in the row before, so its
    // Serial0 is the .2 end of that link; in a 2 x 5 grid N1_4's Serial0 faces N0_4.
    bench.target = bench.network.find(grid_router(rows - 1, columns - 1), "Serial0").ip;
    return bench;
}

}  // namespace

BenchNetwork chain_network(int routers) {
    BenchNetwork bench;
    int subnet = 0;
    for (int i = 1; i <= routers; ++i) bench.network.router(name(i));
    for (int i = 1; i < routers; ++i) add_link(bench.network, subnet, name(i), name(i + 1));
    bench.first = name(1);
    // Router i is the .1 end of its link to i+1, so the last interface added is Nn's .2 end of the
    // final link.
    bench.target = bench.network.interfaces.back().ip;
    return bench;
}

BenchNetwork grid_network(int routers) {
    return grid_of(routers, in_ospf);
}

BenchNetwork stages_network(int stages) {
    BenchNetwork bench;
    int subnet = 0;
    // Two routes of different cost per stage, the cheaper one as often first
    // as second, so the first path found is rarely the cheapest.
    std::mt19937 random(42);
    // The fixed seed gives the same costs on every run, each drawn from 1 to 9.
    std::uniform_int_distribution<int> metric(1, 9);
    for (int i = 0; i <= stages; ++i) bench.network.router(name(i));
    for (int i = 0; i < stages; ++i) {
        const int first = metric(random);
        int second = metric(random);
        // Forces the two costs apart: a tie moves second to the next value, wrapping 9 to 1, so
        // first 4 gives second 5 and first 9 gives second 1.
        if (second == first) second = first % 9 + 1;
        // Both links join the same pair, so the interface count gives them successive names: N0
        // uses Serial0 and Serial1, N1 Serial0 to Serial3 after stage 1.
        add_link(bench.network, subnet, name(i), name(i + 1), first);
        add_link(bench.network, subnet, name(i), name(i + 1), second);
    }
    bench.first = name(0);
    // The target is N<stages>'s end of the second, differently costed link of the last stage.
    bench.target = bench.network.interfaces.back().ip;
    return bench;
}

BenchNetwork switched_network(int routers) {
    BenchNetwork bench;
    TestNetwork& net = bench.network;
    int subnet = 0;
    // Only VLANs 10 and 20 are listed; every site reuses both, kept apart by its own subnets.
    net.vlans = {10, 20};
    // Ten routers per site; any remainder of routers / 10 is dropped.
    const int sites = routers / 10;
    auto router = [](int site, int n) {
        return "N" + std::to_string(site) + "_" + std::to_string(n);
    };
    for (int site = 0; site < sites; ++site) {
        // Each site has its own switches A<site> and B<site>, each with its own port counter
        // starting at 1, and port 12 as the trunk between them.
        const std::string switches[] = {"A" + std::to_string(site), "B" + std::to_string(site)};
        int next_port[] = {1, 1};
        for (const auto& sw : switches) {
            net.switch_device(sw);
            net.iface(sw, "FastEthernet0/12", "NA", "NA");
            net.device(sw).settings.emplace_back("FastEthernet0/12_trunk_opmode", "trunk");
        }
        net.link(switches[0], "FastEthernet0/12", switches[1], "FastEthernet0/12");
        // An Ethernet of a router on the next port of one of the site's
        // switches, in a VLAN, addressed in that VLAN's subnet.
        auto attach = [&](const std::string& device, const std::string& interface, int n,
                          int vlan) {
            // Even n go to A and odd n to B: A takes routers 2, 4, 6, 8, 10 on ports 1 to 5, B
            // routers 1, 3, 5, 7, 9 and the extra n = 11 on ports 1 to 6, below the trunk port 12.
            const int s = n % 2;
            const std::string port = "FastEthernet0/" + std::to_string(next_port[s]);
            net.device(switches[s])
                .settings.emplace_back("FastEthernet0/" + std::to_string(next_port[s]) + "_vlan",
                                       std::to_string(vlan));
            ++next_port[s];
            net.iface(switches[s], port, "NA", "NA");
            // Each site has one /24 per VLAN: site 3 uses 172.16.6. for VLAN 10 and 172.16.7. for
            // VLAN 20, and from site 100 the second octet becomes 17; the host part is n.
            const std::string lan = "172." + std::to_string(16 + site / 100) + "." +
                                    std::to_string((site % 100) * 2 + (vlan == 20 ? 1 : 0)) + ".";
            in_ospf(net.iface(device, interface, lan + std::to_string(n), "255.255.255.0"));
            net.link(device, interface, switches[s], port);
        };
        for (int n = 1; n <= 10; ++n) {
            net.router(router(site, n));
            attach(router(site, n), "Ethernet0", n, n <= 5 ? 10 : 20);
        }
        // Router 5's second Ethernet is in VLAN 20 with host .11, so it is the one router on both
        // LANs of its site.
        attach(router(site, 5), "Ethernet1", 11, 20);
        // Sites are chained through their first routers on serial links in OSPF area 0.
        if (site > 0) add_link(net, subnet, router(site - 1, 1), router(site, 1));
    }
    bench.first = router(0, 1);
    bench.target = net.find(router(sites - 1, 10), "Ethernet0").ip;
    return bench;
}

namespace {

// The switch port of a router's Ethernet: an access port in a VLAN.
void attach_to_switch(TestNetwork& net, const std::string& sw, int port, int vlan,
                      const std::string& router, const std::string& interface) {
    const std::string name = "FastEthernet0/" + std::to_string(port);
    net.iface(sw, name, "NA", "NA");
    net.device(sw).settings.emplace_back(name + "_vlan", std::to_string(vlan));
    net.link(router, interface, sw, name);
}

// The address of `to`'s end of its serial link with `from`.
std::string address_towards(const TestNetwork& net, const std::string& from,
                            const std::string& to) {
    // Returns the first interface on `to` whose far end is `from`, or an empty string when the two
    // share no link.
    for (const auto& i : net.interfaces)
        if (i.device == to && i.far_device == from) return i.ip;
    return {};
}

}  // namespace

BenchNetwork campus_network(int routers) {
    constexpr int kCoreVlan = 2;
    constexpr int kPerSwitch = 5;
    BenchNetwork bench;
    TestNetwork& net = bench.network;
    net.vlans.push_back(kCoreVlan);
    // Five routers share each switch, and the switches S0, S1 ... form one chain of trunks.
    const int switches = routers / kPerSwitch;
    auto switch_name = [](int s) { return "S" + std::to_string(s); };
    for (int s = 0; s < switches; ++s) {
        net.switch_device(switch_name(s));
        // Port 11 faces the switch before, port 12 the one after.
        for (const int port : {11, 12}) {
            // The first switch has no port 11 and the last no port 12, so only ports that carry a
            // trunk are made.
            if ((port == 11 && s == 0) || (port == 12 && s + 1 == switches)) continue;
            const std::string name = "FastEthernet0/" + std::to_string(port);
            net.iface(switch_name(s), name, "NA", "NA");
            net.device(switch_name(s)).settings.emplace_back(name + "_trunk_opmode", "trunk");
        }
        if (s > 0)
            net.link(switch_name(s - 1), "FastEthernet0/12", switch_name(s), "FastEthernet0/11");
    }
    for (int i = 1; i <= routers; ++i) {
        const std::string router = "C" + std::to_string(i);
        // Routers 1 to 5 sit on S0, 6 to 10 on S1, and so on; slot is the router's place, 0 to 4,
        // on its switch.
        const std::string sw = switch_name((i - 1) / kPerSwitch);
        const int slot = (i - 1) % kPerSwitch;
        const int own_vlan = 100 + i;
        net.vlans.push_back(own_vlan);
        net.router(router);
        // The core subnet 10.0.0.0/21 holds every router.
        in_ospf(net.iface(router, "Ethernet0",
                          "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1),
                          "255.255.248.0"));
        in_ospf(
            net.iface(router, "Ethernet1",
                      "172." + std::to_string(16 + i / 250) + "." + std::to_string(i % 250) + ".1",
                      "255.255.255.0"));
        // Ports 1 to 5 of a switch carry the core VLAN and ports 6 to 10 the routers' own VLANs,
        // so slot 2 uses ports 3 and 8.
        attach_to_switch(net, sw, slot + 1, kCoreVlan, router, "Ethernet0");
        attach_to_switch(net, sw, slot + 1 + kPerSwitch, own_vlan, router, "Ethernet1");
    }
    bench.first = "C1";
    bench.target = net.find("C" + std::to_string(routers), "Ethernet1").ip;
    return bench;
}

BenchNetwork areas_network(int routers) {
    BenchNetwork bench;
    TestNetwork& net = bench.network;
    // Area 0 is the backbone grid and first lies in area 1, so at least two areas, 20 routers, are
    // needed.
    const int areas = routers / 10;
    auto at = [](int area, int r, int c) {
        return "A" + std::to_string(area) + "_" + std::to_string(r) + "_" + std::to_string(c);
    };
    int subnet = 0;
    for (int area = 0; area < areas; ++area) {
        // Every area meets the backbone through its border router.
        const Enrol in_area = [area](TestInterface& iface) -> TestInterface& {
            in_ospf(iface).area = area;
            return iface;
        };
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) net.router(at(area, r, c));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) {
                if (c + 1 < 5)
                    add_link(net, subnet, at(area, r, c), at(area, r, c + 1), 1, in_area);
                if (r + 1 < 2)
                    add_link(net, subnet, at(area, r, c), at(area, r + 1, c), 1, in_area);
            }
        if (area > 0) {
            // Border links are dealt over area 0's ten routers in turn: area 1 joins A0_0_0, area
            // 5 A0_0_4, area 6 A0_1_0 and area 11 A0_0_0 again; they use in_ospf, so they are in
            // area 0.
            const int backbone = (area - 1) % 10;
            add_link(net, subnet, at(0, backbone / 5, backbone % 5), at(area, 0, 0));
        }
    }
    bench.first = at(1, 1, 4);
    bench.target = net.find(at(areas - 1, 1, 4), "Serial0").ip;
    return bench;
}

BenchNetwork eigrp_grid_network(int routers) {
    return grid_of(routers, in_eigrp);
}

BenchNetwork static_grid_network(int routers) {
    BenchNetwork bench = grid_of(routers, in_ospf);
    TestNetwork& net = bench.network;
    const int rows = grid_rows(routers);
    const int columns = routers / rows;
    auto loopback = [&](int r, int c) {
        const int i = r * columns + c;
        return "20." + std::to_string(i / 250) + "." + std::to_string(i % 250) + ".";
    };
    // Loopbacks are added after all serial links, so no Serial name changes.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            in_ospf(
                net.iface(grid_router(r, c), "Loopback0", loopback(r, c) + "1", "255.255.255.0"));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::string self = grid_router(r, c);
            // The neighbours right, below, left and above, those there are.
            std::vector<std::pair<int, int>> near;
            // near holds the neighbours in the order right, below, left, above; in a grid of at
            // least two rows and two columns every router has at least two, which near[0] and
            // near[1] need.
            for (const auto& [dr, dc] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}})
                if (r + dr >= 0 && r + dr < rows && c + dc >= 0 && c + dc < columns)
                    near.emplace_back(r + dr, c + dc);
            auto& routes = net.device(self).routes;
            auto via = [&](const std::pair<int, int>& n) {
                return address_towards(net, self, grid_router(n.first, n.second));
            };
            // The first two routes reach the loopback networks of near[0] and near[1] through
            // those neighbours' serial addresses facing this router: right and below for an inner
            // router, left and above for the far corner.
            for (int k = 0; k < 2; ++k)
                routes.push_back(
                    {loopback(near[k].first, near[k].second) + "0", "255.255.255.0", via(near[k])});
            // With a router diagonally beyond, its loopback is reached via the right neighbour's
            // loopback address, which resolves only through the first route; without one,
            // near[1]'s loopback is routed again via near[0] at distance 200.
            if (r + 1 < rows && c + 1 < columns)
                routes.push_back(
                    {loopback(r + 1, c + 1) + "0", "255.255.255.0", loopback(r, c + 1) + "1"});
            else
                routes.push_back({loopback(near[1].first, near[1].second) + "0", "255.255.255.0",
                                  via(near[0]), 200});
            // The default route points up, else left; only N0_0 has neither, and it points to its
            // right neighbour.
            const auto& home = r > 0 ? std::pair{r - 1, c} : c > 0 ? std::pair{r, c - 1} : near[0];
            routes.push_back({"0.0.0.0", "0.0.0.0", via(home)});
        }
    bench.target = loopback(rows - 1, columns - 1) + "1";
    return bench;
}

BenchNetwork rip_tree_network(int routers) {
    BenchNetwork bench;
    TestNetwork& net = bench.network;
    auto node = [](int k) { return "T" + std::to_string(k); };
    int subnet = 0;
    for (int k = 0; k < routers; ++k) {
        net.router(node(k));
        if (k > 0) add_link(net, subnet, node((k - 1) / 3), node(k), 1, in_rip);
    }
    // The levels begin at 0, 1, 4, 13, 40 ...: the first of the deepest.
    int deepest = 0;
    // Level starts grow by a width that triples: for 50 routers the loop records 0, 1, 4, 13 and
    // 40, then stops at 121, so first is T40.
    for (int start = 0, width = 1; start < routers; start += width, width *= 3) deepest = start;
    bench.first = node(deepest);
    // Each link is made when its child is added, so every non-root node's Serial0 faces its
    // parent; the last node has no children.
    bench.target = net.find(node(routers - 1), "Serial0").ip;
    return bench;
}

BenchNetwork eigrp_mixed_network(int routers) {
    BenchNetwork bench;
    TestNetwork& net = bench.network;
    const int rows = grid_rows(routers);
    const int columns = routers / rows;
    // A horizontal link's bandwidth follows its left router's column: columns 0, 3, 6 get 64,
    // columns 1, 4, 7 get 128, columns 2, 5, 8 get 1544.
    const char* const bandwidths[] = {"64", "128", "1544"};
    int subnet = 0;
    // Hands out /24s the way add_link does, because this builder names its interfaces itself
    // rather than through add_link.
    auto next_subnet = [&] {
        const std::string base =
            "10." + std::to_string(subnet / 250) + "." + std::to_string(subnet % 250) + ".";
        ++subnet;
        return base;
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) net.router(grid_router(r, c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::string self = grid_router(r, c);
            if (c + 1 < columns) {
                // Serial0 faces left, Serial1 right (the first column's
                // Serial0 faces right).
                const std::string right = grid_router(r, c + 1);
                const std::string mine = c == 0 ? "Serial0" : "Serial1";
                const std::string base = next_subnet();
                // std::string("Serial0") makes both tuples the same type, so the braced list can
                // be deduced; each end joins EIGRP with the column's bandwidth.
                for (const auto& [device, name, host] :
                     {std::tuple{self, mine, "1"}, std::tuple{right, std::string("Serial0"), "2"}})
                    in_eigrp(net.iface(device, name, base + host, "255.255.255.0")).bandwidth =
                        bandwidths[c % 3];
                net.link(self, mine, right, "Serial0");
            }
            if (r + 1 < rows) {
                const std::string below = grid_router(r + 1, c);
                const std::string base = next_subnet();
                // Vertical links use Ethernet0 downward and Ethernet1 upward, with no bandwidth
                // set.
                in_eigrp(net.iface(self, "Ethernet0", base + "1", "255.255.255.0"));
                in_eigrp(net.iface(below, "Ethernet1", base + "2", "255.255.255.0"));
                net.link(self, "Ethernet0", below, "Ethernet1");
            }
        }
    bench.first = grid_router(0, 0);
    // The far corner's Serial0 is its link from its left neighbour.
    bench.target = net.find(grid_router(rows - 1, columns - 1), "Serial0").ip;
    return bench;
}

BenchNetwork many_areas_network(int routers) {
    BenchNetwork bench;
    TestNetwork& net = bench.network;
    // Each area takes three routers and the rest are cores: 1000 gives 333 areas and 1 core, 500
    // gives 166 and 2, 50 gives 16 and 2, so there are one to three cores.
    const int areas = (routers - 1) / 3;
    const int cores = routers - 3 * areas;
    auto member = [](int area, int k) {
        return "M" + std::to_string(area) + "_" + std::to_string(k);
    };
    // The backbone's routers: the core routers, then each area's border
    // router; each below the one a third of its place up.
    std::vector<std::string> backbone;
    for (int k = 0; k < cores; ++k) {
        backbone.push_back("B" + std::to_string(k));
        net.router(backbone.back());
    }
    int subnet = 0;
    for (int area = 1; area <= areas; ++area) {
        for (int k = 0; k < 3; ++k) net.router(member(area, k));
        backbone.push_back(member(area, 0));
        const Enrol in_area = [area](TestInterface& iface) -> TestInterface& {
            in_ospf(iface).area = area;
            return iface;
        };
        // Links 0 to 1, 1 to 2 and 2 to 0 make the ring, so M<a>_2's Serial0 is its .2 end of the
        // link with M<a>_1, the target in the last area.
        for (int k = 0; k < 3; ++k)
            add_link(net, subnet, member(area, k), member(area, (k + 1) % 3), 1, in_area);
    }
    // backbone[k] joins backbone[(k-1)/3] in area 0: entries 1 to 3 hang below entry 0 and 4 to 6
    // below entry 1, with the cores first and the border routers after them.
    for (std::size_t k = 1; k < backbone.size(); ++k)
        add_link(net, subnet, backbone[(k - 1) / 3], backbone[k]);
    bench.first = member(1, 2);
    bench.target = net.find(member(areas, 2), "Serial0").ip;
    return bench;
}

BenchNetwork nat_grid_network(int routers) {
    constexpr int kEntries = 20;
    constexpr int kList = 10;
    BenchNetwork bench = grid_of(routers, in_ospf);
    TestNetwork& net = bench.network;
    for (int i = 0; i < routers; ++i) {
        // Index i is the router's row-major place, from grid_of's order of creation.
        const std::string router = net.devices[static_cast<std::size_t>(i)].name;
        net.device(router).nat = true;
        const std::string part = std::to_string(i / 250) + "." + std::to_string(i % 250) + ".";
        for (int k = 1; k <= kEntries; ++k)
            net.static_nat(router, "192.168." + std::to_string(i % 250) + "." + std::to_string(k),
                           "100." + part + std::to_string(k));
        // Nine entries deny networks no probe comes from; the last permits
        // every source.
        for (int k = 0; k + 1 < kList; ++k)
            net.acl(kList, router, "203.0." + std::to_string(k) + ".0", "0.0.0.255", true);
        net.acl(kList, router, "0.0.0.0", "255.255.255.255", false);
    }
    // In this grid every interface is a serial link end; each gets list 10 in both directions,
    // Serial0 is NAT inside and the others are outside.
    for (auto& iface : net.interfaces) {
        iface.in_acl = iface.out_acl = kList;
        (iface.name == "Serial0" ? iface.nat_inside : iface.nat_outside) = 1;
    }
    return bench;
}

}  // namespace vexlab::test
