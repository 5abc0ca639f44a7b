#include "support/bench_networks.h"

#include <random>

namespace vexlab::test {

namespace {

std::string name(int n) {
    return "N" + std::to_string(n);
}

// Every addressed interface runs OSPF in the backbone: no hop limit, so a
// probe crosses a network of any size.
TestInterface& in_ospf(TestInterface& iface) {
    iface.ospf = "o";
    iface.area = 0;
    iface.to_backbone = true;
    return iface;
}

void add_link(TestNetwork& net, int& subnet, const std::string& a, const std::string& b,
              int metric_a = 1) {
    const std::string base =
        "10." + std::to_string(subnet / 250) + "." + std::to_string(subnet % 250) + ".";
    ++subnet;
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
    in_ospf(net.iface(a, ia, base + "1", "255.255.255.0")).bandwidth = bandwidth;
    in_ospf(net.iface(b, ib, base + "2", "255.255.255.0")).bandwidth = bandwidth;
    net.link(a, ia, b, ib);
}

}  // namespace

BenchNetwork chain_network(int routers) {
    BenchNetwork bench;
    int subnet = 0;
    for (int i = 1; i <= routers; ++i) bench.network.router(name(i));
    for (int i = 1; i < routers; ++i) add_link(bench.network, subnet, name(i), name(i + 1));
    bench.first = name(1);
    bench.target = bench.network.interfaces.back().ip;
    return bench;
}

BenchNetwork grid_network(int routers) {
    BenchNetwork bench;
    const int rows = routers == 10    ? 2
                     : routers == 20  ? 4
                     : routers == 50  ? 5
                     : routers == 100 ? 10
                     : routers == 500 ? 20
                                      : 25;
    const int columns = routers / rows;
    int subnet = 0;
    auto at = [&](int r, int c) { return "N" + std::to_string(r) + "_" + std::to_string(c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) bench.network.router(at(r, c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (c + 1 < columns) add_link(bench.network, subnet, at(r, c), at(r, c + 1));
            if (r + 1 < rows) add_link(bench.network, subnet, at(r, c), at(r + 1, c));
        }
    bench.first = at(0, 0);
    bench.target = bench.network.find(at(rows - 1, columns - 1), "Serial0").ip;
    return bench;
}

BenchNetwork stages_network(int stages) {
    BenchNetwork bench;
    int subnet = 0;
    // Two routes of different cost per stage, the cheaper one as often first
    // as second, so the first path found is rarely the cheapest.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> metric(1, 9);
    for (int i = 0; i <= stages; ++i) bench.network.router(name(i));
    for (int i = 0; i < stages; ++i) {
        const int first = metric(random);
        int second = metric(random);
        if (second == first) second = first % 9 + 1;
        add_link(bench.network, subnet, name(i), name(i + 1), first);
        add_link(bench.network, subnet, name(i), name(i + 1), second);
    }
    bench.first = name(0);
    bench.target = bench.network.interfaces.back().ip;
    return bench;
}

BenchNetwork switched_network(int routers) {
    BenchNetwork bench;
    TestNetwork& net = bench.network;
    int subnet = 0;
    net.vlans = {10, 20};
    const int sites = routers / 10;
    auto router = [](int site, int n) {
        return "N" + std::to_string(site) + "_" + std::to_string(n);
    };
    for (int site = 0; site < sites; ++site) {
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
            const int s = n % 2;
            const std::string port = "FastEthernet0/" + std::to_string(next_port[s]);
            net.device(switches[s])
                .settings.emplace_back("FastEthernet0/" + std::to_string(next_port[s]) + "_vlan",
                                       std::to_string(vlan));
            ++next_port[s];
            net.iface(switches[s], port, "NA", "NA");
            const std::string lan = "172." + std::to_string(16 + site / 100) + "." +
                                    std::to_string((site % 100) * 2 + (vlan == 20 ? 1 : 0)) + ".";
            in_ospf(net.iface(device, interface, lan + std::to_string(n), "255.255.255.0"));
            net.link(device, interface, switches[s], port);
        };
        for (int n = 1; n <= 10; ++n) {
            net.router(router(site, n));
            attach(router(site, n), "Ethernet0", n, n <= 5 ? 10 : 20);
        }
        attach(router(site, 5), "Ethernet1", 11, 20);
        if (site > 0) add_link(net, subnet, router(site - 1, 1), router(site, 1));
    }
    bench.first = router(0, 1);
    bench.target = net.find(router(sites - 1, 10), "Ethernet0").ip;
    return bench;
}

}  // namespace vexlab::test
