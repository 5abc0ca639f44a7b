#include "support/random_network.h"

#include <algorithm>
#include <vector>

namespace vexlab::test {

TestNetwork RandomNetwork::make() {
    TestNetwork net;
    const int routers = dense_ ? pick(4, 6) : pick(2, 6);
    const char* protocols[] = {"r", "o", "e"};
    const std::string protocol = protocols[pick(0, 2)];
    for (int r = 1; r <= routers; ++r) {
        auto& router = net.router("R" + std::to_string(r));
        router.nat = chance(10);
        // Drawn but not kept, so that the rest of each seed's network stays:
        // a virtual link takes both its routers' commands.
        static_cast<void>(chance(20));
        if (chance(15)) router.vty_password = "cisco";
    }
    // Serial links between random pairs, each on its own subnet.
    const int links = dense_ ? pick(routers + 2, routers * 2) : pick(routers - 1, routers + 3);
    std::vector<int> serials(static_cast<std::size_t>(routers) + 1, 0);
    for (int l = 0; l < links; ++l) {
        int a = l < routers - 1 ? l + 2 : pick(1, routers);
        int b = l < routers - 1 ? pick(1, l + 1) : pick(1, routers);
        if (a == b) continue;
        const std::string net_prefix = "10." + std::to_string(l + 1) + ".0.";
        const std::string name_a = "Serial" + std::to_string(serials[a]++);
        const std::string name_b = "Serial" + std::to_string(serials[b]++);
        const std::string mask = chance(10) ? "255.255.0.0" : "255.255.255.0";
        add_router_interface(net, a, name_a, net_prefix + "1", "255.255.255.0", protocol);
        add_router_interface(net, b, name_b,
                             chance(8) ? "10.99." + std::to_string(l) + ".2" : net_prefix + "2",
                             mask, protocol);
        net.link("R" + std::to_string(a), name_a, "R" + std::to_string(b), name_b);
        if (chance(15)) {
            for (auto* i : {&net.find("R" + std::to_string(a), name_a),
                            &net.find("R" + std::to_string(b), name_b)}) {
                i->encapsulation = "framerelay";
                i->l2_frame = chance(70);
            }
        }
    }
    // An ISDN link now and then.
    if (routers >= 2 && chance(30)) {
        add_router_interface(net, 1, "IsdnBri0", "192.168.50.1", "255.255.255.0", protocol);
        add_router_interface(net, 2, "IsdnBri0", "192.168.50.2", "255.255.255.0", protocol);
        net.find("R1", "IsdnBri0").l2_isdn = chance(60);
        net.find("R2", "IsdnBri0").l2_isdn = chance(60);
        net.link("R1", "IsdnBri0", "R2", "IsdnBri0");
    }
    // LANs: an Ethernet with a switch and a PC behind it.
    for (int r = 1; r <= routers; ++r) {
        if (!chance(50)) continue;
        const std::string router = "R" + std::to_string(r);
        const std::string lan = "172.16." + std::to_string(r) + ".";
        add_router_interface(net, r, "Ethernet0", lan + "1", "255.255.255.0", protocol);
        const std::string sw = "S" + std::to_string(r);
        const std::string pc = "P" + std::to_string(r);
        auto& s = net.switch_device(sw);
        s.management_ip = chance(80) ? lan + "2" : "UA";
        s.management_mask = "255.255.255.0";
        auto& p = net.pc(pc);
        p.default_gateway = lan + "1";
        net.iface(sw, "FastEthernet0/1", "NA", "NA");
        net.iface(sw, "FastEthernet0/2", "NA", "NA");
        net.iface(pc, "Ethernet0", lan + std::to_string(pick(3, 9)), "255.255.255.0");
        net.link(router, "Ethernet0", sw, "FastEthernet0/1");
        net.link(sw, "FastEthernet0/2", pc, "Ethernet0");
        if (net.device(router).nat && chance(70)) {
            net.find(router, "Ethernet0").nat_inside = 1;
            for (auto& i : net.interfaces)
                if (i.device == router && i.name.rfind("Serial", 0) == 0 && chance(60))
                    i.nat_outside = 1;
            const std::string host = net.find(pc, "Ethernet0").ip;
            if (chance(50)) {
                auto& e = net.nat_entry(router);
                e.inside_local = host;
                e.inside_global = "10.1.0." + std::to_string(pick(10, 20));
                e.protocol = chance(50) ? protocol : "d";
            } else {
                auto& pool = net.nat_pool(router, "pool" + std::to_string(r));
                pool.first =
                    "10." + std::to_string(pick(1, 3)) + ".0." + std::to_string(pick(200, 250));
                pool.last = "10." + std::to_string(pick(1, 4)) + ".1.10";
                pool.mask = "255.255.255.0";
                pool.acl = 7;
                pool.protocol = chance(30) ? protocol : "d";
                net.acl(7, router, chance(50) ? lan + "0" : host,
                        chance(50) ? "0.0.0.255" : "0.0.0.0", false);
            }
            if (chance(40)) {
                auto& e = net.nat_entry(router);
                e.outside_local = lan + "9";
                e.outside_global = "10.1.0.77";
            }
        }
    }
    // Access lists on some interfaces.
    for (auto& i : net.interfaces) {
        if (net.device(i.device).kind != 1) continue;
        if (chance(12)) i.in_acl = pick(1, 2);
        if (chance(12)) i.out_acl = pick(1, 2);
    }
    for (int r = 1; r <= routers; ++r)
        for (int list = 1; list <= 2; ++list) {
            if (!chance(60)) continue;
            const int entries = pick(1, 3);
            for (int e = 0; e < entries; ++e) {
                const int kind = pick(0, 2);
                if (kind == 0)
                    net.acl(list, "R" + std::to_string(r), "any", "any", chance(30));
                else
                    net.acl(list, "R" + std::to_string(r),
                            "10." + std::to_string(pick(1, 6)) + ".0." + std::to_string(pick(0, 2)),
                            kind == 1 ? "0.0.255.255" : "0.0.0.0", chance(50));
            }
        }
    // Default gateways between routers, sometimes in a ring.
    for (int r = 1; r <= routers; ++r) {
        if (!chance(25)) continue;
        std::vector<const vexlab::test::TestInterface*> far;
        for (const auto& i : net.interfaces)
            if (i.device == "R" + std::to_string(r) && i.far_device != "UA")
                for (const auto& o : net.interfaces)
                    if (o.device == i.far_device && o.name == i.far_interface) far.push_back(&o);
        if (far.empty()) continue;
        net.device("R" + std::to_string(r)).default_gateway =
            far[static_cast<std::size_t>(pick(0, static_cast<int>(far.size()) - 1))]->ip;
    }
    // Drawn last, so that the rest of a seed's network is what it was
    // before switched LANs joined routers.
    if (switched_lans_ && routers >= 2 && chance(60)) add_switched_lan(net, routers, protocol);
    mark_backbone_areas(net);
    return net;
}

void RandomNetwork::add_switched_lan(TestNetwork& net, int routers, const std::string& protocol) {
    if (chance(70)) net.vlans = {10};
    const bool two_switches = chance(60);
    const std::vector<std::string> switches =
        two_switches ? std::vector<std::string>{"L1", "L2"} : std::vector<std::string>{"L1"};
    std::vector<int> next_port(switches.size(), 1);
    std::size_t vlan_10_members = 0;
    for (std::size_t s = 0; s < switches.size(); ++s) {
        auto& device = net.switch_device(switches[s]);
        device.management_ip = chance(50) ? "172.20.0." + std::to_string(201 + s) : "UA";
        device.management_mask = "255.255.255.0";
    }
    const auto set = [&](const std::string& device, int port, const std::string& setting,
                         const std::string& value) {
        net.device(device).settings.emplace_back("FastEthernet0/" + std::to_string(port) + setting,
                                                 value);
    };
    // A port of a switch for a device's interface, in VLAN 1 or VLAN 10.
    const auto attach = [&](const std::string& device, const std::string& interface, int vlan) {
        std::size_t s = static_cast<std::size_t>(pick(0, static_cast<int>(switches.size()) - 1));
        // VLAN 10's members take the switches in turn, so that a trunk
        // between them has VLAN 10 to carry.
        if (vlan == 10) s = vlan_10_members++ % switches.size();
        const int port = next_port[s]++;
        net.iface(switches[s], "FastEthernet0/" + std::to_string(port), "NA", "NA");
        net.link(device, interface, switches[s], "FastEthernet0/" + std::to_string(port));
        if (vlan != 1) set(switches[s], port, "_vlan", std::to_string(vlan));
        if (chance(5)) set(switches[s], port, "_shutdown", "down");
    };
    bool trunk = false;
    if (two_switches) {
        net.iface("L1", "FastEthernet0/12", "NA", "NA");
        net.iface("L2", "FastEthernet0/12", "NA", "NA");
        net.link("L1", "FastEthernet0/12", "L2", "FastEthernet0/12");
        trunk = chance(50);
        for (const char* sw : {"L1", "L2"}) {
            if (trunk)
                set(sw, 12, "_trunk_opmode", "trunk");
            else if (chance(30))
                set(sw, 12, "_vlan", "10");
        }
        if (chance(15)) set("L1", 12, "_shutdown", "down");
    }
    std::vector<std::string> gateways;
    for (int r = 1; r <= routers; ++r) {
        if (!chance(60)) continue;
        // Behind a trunk, VLAN 10 often spans both switches.
        const int vlan = chance(trunk ? 50 : 30) ? 10 : 1;
        // A router in VLAN 10 is mostly on a subnet of its own; now and then
        // it keeps VLAN 1's, which the VLAN still keeps apart.
        const std::string lan = vlan == 10 && chance(70) ? "172.20.10." : "172.20.0.";
        add_router_interface(net, r, "Ethernet1", lan + std::to_string(r), "255.255.255.0",
                             protocol);
        attach("R" + std::to_string(r), "Ethernet1", vlan);
        if (lan == "172.20.0.") gateways.push_back(lan + std::to_string(r));
    }
    // A workstation in VLAN 10 on the second switch, behind the trunk.
    if (trunk) {
        auto& pc = net.pc("Q2");
        pc.default_gateway = "172.20.10.1";
        net.iface("Q2", "Ethernet0", "172.20.10.100", "255.255.255.0");
        const int port = next_port[1]++;
        net.iface("L2", "FastEthernet0/" + std::to_string(port), "NA", "NA");
        net.link("Q2", "Ethernet0", "L2", "FastEthernet0/" + std::to_string(port));
        set("L2", port, "_vlan", "10");
    }
    if (chance(60)) {
        auto& pc = net.pc("Q1");
        if (!gateways.empty())
            pc.default_gateway =
                gateways[static_cast<std::size_t>(pick(0, static_cast<int>(gateways.size()) - 1))];
        net.iface("Q1", "Ethernet0", "172.20.0.100", "255.255.255.0");
        attach("Q1", "Ethernet0", chance(20) ? 10 : 1);
    }
}

void mark_backbone_areas(TestNetwork& net) {
    std::vector<int> joined{0};
    for (const auto& i : net.interfaces) {
        if (i.ospf != "o" || i.area <= 0) continue;
        for (const auto& other : net.interfaces)
            if (other.device == i.device && other.ospf == "o" && other.area == 0)
                joined.push_back(i.area);
    }
    for (auto& i : net.interfaces)
        i.to_backbone =
            i.area >= 0 && std::find(joined.begin(), joined.end(), i.area) != joined.end();
}

void RandomNetwork::add_router_interface(TestNetwork& net, int router, const std::string& name,
                                         const std::string& ip, const std::string& mask,
                                         const std::string& protocol) {
    auto& i = net.iface("R" + std::to_string(router), name, chance(5) ? "UA" : ip, mask);
    i.up = dense_ ? chance(97) : chance(88);
    i.metric = dense_ ? pick(0, 3) : pick(0, 9);
    const std::string letter = chance(dense_ ? 97 : 90) ? protocol : "d";
    if (protocol == "r") i.rip = letter;
    if (protocol == "o") i.ospf = letter;
    if (protocol == "e") i.eigrp = letter;
    if (chance(5)) i.rip = "r";
    const int areas[] = {0, 1, 2};
    i.area = chance(60) ? 0 : areas[pick(1, 2)];
    const char* types[] = {"N", "S", "T"};
    i.area_type = types[pick(0, 2)];
    // The backbone is never a stub area; the draw above still happens so every seed keeps its
    // other values.
    if (i.area == 0) i.area_type = "N";
    i.to_backbone = chance(60);
}

}  // namespace vexlab::test
