#include "support/random_network.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "reachability/ipv4.h"

namespace vexlab::test {

TestNetwork RandomNetwork::make() {
    TestNetwork net;
    const int routers = dense_ ? pick(4, 6) : pick(2, 6);
    const char* protocols[] = {"r", "o", "e"};
    const std::string protocol = protocols[pick(0, 2)];
    // The routers that hold static routes.
    std::vector<bool> routing(static_cast<std::size_t>(routers) + 1, false);
    for (int r = 1; r <= routers; ++r) {
        auto& router = net.router("R" + std::to_string(r));
        router.nat = chance(10);
        routing[static_cast<std::size_t>(r)] = chance(20);
        if (chance(15)) router.vty_password = "cisco";
    }
    const int links = add_serial_links(net, routers, protocol);
    add_isdn_link(net, routers, protocol);
    add_lans(net, routers, protocol);
    add_access_lists(net, routers);
    add_default_gateways(net, routers);
    // Drawn last, so that a seed's network is the same with or without
    // switched LANs up to here.
    if (switched_lans_ && routers >= 2 && chance(60)) add_switched_lan(net, routers, protocol);
    add_second_protocols(net, protocol);
    add_loopbacks(net, routers, links, protocol);
    add_static_routes(net, routers, routing);
    add_neighbour_lists(net);
    add_hidden_hosts(net, routers);
    shut_management(net);
    mark_backbone_areas(net);
    add_virtual_links(net, virtual_links_, true);
    return net;
}

// Serial links between random pairs, each on its own subnet; the number of
// links drawn.
int RandomNetwork::add_serial_links(TestNetwork& net, int routers, const std::string& protocol) {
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
            add_frame_relay_maps(net.find("R" + std::to_string(a), name_a),
                                 net.find("R" + std::to_string(b), name_b), extra_);
        }
    }
    return links;
}

// An ISDN link now and then, each end with a dialer map of the far end's
// address, of another address, or none (drawn from a stream of their own).
void RandomNetwork::add_isdn_link(TestNetwork& net, int routers, const std::string& protocol) {
    if (routers >= 2 && chance(30)) {
        add_router_interface(net, 1, "IsdnBri0", "192.168.50.1", "255.255.255.0", protocol);
        add_router_interface(net, 2, "IsdnBri0", "192.168.50.2", "255.255.255.0", protocol);
        net.find("R1", "IsdnBri0").l2_isdn = chance(60);
        net.find("R2", "IsdnBri0").l2_isdn = chance(60);
        net.link("R1", "IsdnBri0", "R2", "IsdnBri0");
        for (const auto& [own, far] : {std::pair{"R1", "192.168.50.2"}, {"R2", "192.168.50.1"}}) {
            const int kind = std::uniform_int_distribution<int>(1, 3)(dialers_);
            if (kind > 1) net.find(own, "IsdnBri0").dialer_map = kind == 2 ? far : "192.168.50.9";
        }
    }
}

// LANs: an Ethernet with a switch and a PC behind it.
void RandomNetwork::add_lans(TestNetwork& net, int routers, const std::string& protocol) {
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
        if (net.device(router).nat && chance(70)) add_lan_nat(net, r, protocol);
    }
}

// NAT on a translating router's LAN: the LAN inside, some serial lines
// outside, the workstation by a static entry or a pool, now and then a
// static outside entry.
void RandomNetwork::add_lan_nat(TestNetwork& net, int r, const std::string& protocol) {
    const std::string router = "R" + std::to_string(r);
    const std::string lan = "172.16." + std::to_string(r) + ".";
    const std::string pc = "P" + std::to_string(r);
    net.find(router, "Ethernet0").nat_inside = 1;
    for (auto& i : net.interfaces)
        if (i.device == router && i.name.rfind("Serial", 0) == 0 && chance(60)) i.nat_outside = 1;
    const std::string host = net.find(pc, "Ethernet0").ip;
    if (chance(50)) {
        auto& e = net.nat_entry(router);
        e.inside_local = host;
        e.inside_global = "10.1.0." + std::to_string(pick(10, 20));
        e.protocol = chance(50) ? protocol : "d";
    } else {
        auto& pool = net.nat_pool(router, "pool" + std::to_string(r));
        pool.first = "10." + std::to_string(pick(1, 3)) + ".0." + std::to_string(pick(200, 250));
        pool.last = "10." + std::to_string(pick(1, 4)) + ".1.10";
        pool.mask = "255.255.255.0";
        pool.acl = 7;
        pool.protocol = chance(30) ? protocol : "d";
        net.acl(7, router, chance(50) ? lan + "0" : host, chance(50) ? "0.0.0.255" : "0.0.0.0",
                false);
    }
    if (chance(40)) {
        auto& e = net.nat_entry(router);
        e.outside_local = lan + "9";
        e.outside_global = "10.1.0.77";
    }
}

// Access lists on some interfaces.
void RandomNetwork::add_access_lists(TestNetwork& net, int routers) {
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
}

// Default gateways between routers, sometimes in a ring.
void RandomNetwork::add_default_gateways(TestNetwork& net, int routers) {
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

void add_frame_relay_maps(TestInterface& a, TestInterface& b, std::mt19937& random) {
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (const auto& [own, far] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        const int kind = pick(1, 10);
        if (kind <= 2) continue;
        const std::string address = kind <= 8 ? far->ip : "10.98.0." + std::to_string(pick(1, 9));
        own->maps.push_back({address, 100 + pick(0, 99), pick(1, 100) <= 55});
        if (pick(1, 100) <= 20)
            own->maps.push_back({"10.98.1.1", 200 + pick(0, 50), pick(1, 2) == 1});
    }
}

namespace {

// A router's OSPF id as the generator can tell it: the highest address of a
// loopback that is up, else of an interface that is up and cabled.
std::string router_id_of(const TestNetwork& net, const std::string& router) {
    for (const bool loopbacks : {true, false}) {
        std::string best;
        std::uint32_t highest = 0;
        for (const auto& i : net.interfaces) {
            const auto address = reachability::parse_ipv4(i.ip);
            const bool loopback = i.name.rfind("Loopback", 0) == 0;
            if (i.device != router || !address || !i.up || loopback != loopbacks ||
                *address <= highest)
                continue;
            if (!loopback) {
                if (i.far_device == "UA") continue;
                const auto far = std::find_if(
                    net.interfaces.begin(), net.interfaces.end(), [&](const TestInterface& other) {
                        return other.device == i.far_device && other.name == i.far_interface;
                    });
                if (far == net.interfaces.end() || !far->up) continue;
            }
            highest = *address;
            best = i.ip;
        }
        if (!best.empty()) return best;
    }
    return "0.0.0.0";
}

}  // namespace

void add_virtual_links(TestNetwork& net, std::mt19937& random, bool make_pairs) {
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    if (pick(1, 100) > 60) return;
    // The OSPF areas of each router.
    std::map<std::string, std::set<int>> areas;
    for (const auto& i : net.interfaces)
        if (i.ospf == "o" && i.area >= 0 && net.device(i.device).kind == 1)
            areas[i.device].insert(i.area);
    // Two routers sharing an area other than the backbone: mostly one of
    // them in the backbone, now and then neither.
    struct Pair {
        std::string a, b;
        int transit;
        bool backbone;
    };
    // Whether a router takes the area as a normal one on every interface.
    const auto normal_in = [&](const std::string& router, int area) {
        return std::all_of(net.interfaces.begin(), net.interfaces.end(),
                           [&](const TestInterface& i) {
                               return i.device != router || i.area != area || i.area_type == "N";
                           });
    };
    // Whether a cable joins the two routers by interfaces of the area.
    const auto cabled_in = [&](const std::string& a, const std::string& b, int area) {
        return std::any_of(
            net.interfaces.begin(), net.interfaces.end(), [&](const TestInterface& i) {
                return i.device == a && i.area == area && i.ospf == "o" && i.far_device == b &&
                       i.up && net.find(b, i.far_interface).area == area;
            });
    };
    std::vector<Pair> pairs, normal;
    for (const auto& [a, in_a] : areas)
        for (const auto& [b, in_b] : areas) {
            if (a >= b) continue;
            for (const int area : in_a)
                if (area > 0 && in_b.count(area)) {
                    pairs.push_back({a, b, area, in_a.count(0) || in_b.count(0)});
                    if (normal_in(a, area) && normal_in(b, area) && pairs.back().backbone &&
                        cabled_in(a, b, area))
                        normal.push_back(pairs.back());
                }
        }
    // Where the network holds no pair whose link can come up, now and then
    // one is made of two OSPF routers a cable joins: their ends of it in
    // area 1 or 2, a normal area, and another interface of the first in
    // the backbone.
    if (make_pairs && normal.empty() && pick(1, 100) <= 85) {
        // The first router of each cable has another OSPF interface.
        const auto has_another = [&](const TestInterface& end) {
            return std::any_of(net.interfaces.begin(), net.interfaces.end(),
                               [&](const TestInterface& i) {
                                   return i.device == end.device && &i != &end && i.ospf == "o";
                               });
        };
        std::vector<std::pair<TestInterface*, TestInterface*>> cables;
        for (auto& i : net.interfaces) {
            if (i.ospf != "o" || net.device(i.device).kind != 1 || i.far_device == "UA" ||
                net.device(i.far_device).kind != 1 || !has_another(i))
                continue;
            TestInterface& far = net.find(i.far_device, i.far_interface);
            if (far.ospf == "o") cables.emplace_back(&i, &far);
        }
        if (!cables.empty()) {
            const auto [near, far] =
                cables[static_cast<std::size_t>(pick(0, static_cast<int>(cables.size()) - 1))];
            const int transit = pick(1, 2);
            for (TestInterface* end : {near, far}) {
                end->area = transit;
                end->area_type = "N";
            }
            for (auto& i : net.interfaces)
                if (i.device == near->device && &i != near && i.ospf == "o") {
                    i.area = 0;
                    i.area_type = "N";
                    break;
                }
            mark_backbone_areas(net);
            pairs = {{near->device, far->device, transit, true}};
        }
    } else if (!normal.empty() && pick(1, 100) <= 90) {
        // Mostly a pair whose link can come up: both take the area as a
        // normal one, one lies in the backbone and a cable joins them in
        // the area.
        pairs = normal;
    }
    if (pairs.empty()) return;
    const Pair& chosen =
        pairs[static_cast<std::size_t>(pick(0, static_cast<int>(pairs.size()) - 1))];
    auto& a = net.device(chosen.a);
    auto& b = net.device(chosen.b);
    a.virtual_link = {chosen.transit, router_id_of(net, chosen.b)};
    b.virtual_link = {chosen.transit, router_id_of(net, chosen.a)};
    const int fault = pick(1, 100);
    if (fault <= 12)
        b.virtual_link = {};  // only one end names the other
    else if (fault <= 22)
        b.virtual_link.transit_area = chosen.transit == 1 ? 2 : 1;  // transit areas differ
    else if (fault <= 30)
        b.virtual_link.to_router = "10.99.99.99";  // not the other's router id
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
    // The backbone is never a stub area, whatever the draw.
    if (i.area == 0) i.area_type = "N";
    i.to_backbone = chance(60);
}

}  // namespace vexlab::test

namespace vexlab::test {

namespace {

bool is_router_interface(TestNetwork& net, const TestInterface& i) {
    return net.device(i.device).kind == 1;
}
void run(TestInterface& i, const std::string& protocol) {
    (protocol == "r" ? i.rip : protocol == "o" ? i.ospf : i.eigrp) = protocol;
}

}  // namespace

// Now and then an interface runs a second protocol beside the network's
// own, so that a router learns one network by two protocols.
void RandomNetwork::add_second_protocols(TestNetwork& net, const std::string& protocol) {
    const char* letters[] = {"r", "o", "e"};
    for (auto& i : net.interfaces) {
        if (!is_router_interface(net, i) || !extra_chance(15)) continue;
        const int own = protocol == "r" ? 0 : protocol == "o" ? 1 : 2;
        run(i, letters[(own + extra_pick(1, 2)) % 3]);
        if (i.area < 0) i.area = 0;
    }
}

// Loopbacks, some on a network inside the subnet of a link (which a router
// whose end of the link has a wider mask learns beside its own), some
// running no protocol.
void RandomNetwork::add_loopbacks(TestNetwork& net, int routers, int links,
                                  const std::string& protocol) {
    for (int r = 1; r <= routers; ++r) {
        if (!extra_chance(30)) continue;
        const std::string ip = extra_chance(40) ? "10." + std::to_string(extra_pick(1, links)) +
                                                      "." + std::to_string(100 + r) + ".1"
                                                : "192.168." + std::to_string(100 + r) + ".1";
        auto& i = net.iface("R" + std::to_string(r), "Loopback0", ip, "255.255.255.0");
        if (extra_chance(90)) run(i, protocol);
        i.area = extra_pick(0, 2);
    }
    // One link's far end on a wider subnet, now and then.
    std::vector<TestInterface*> narrow;
    for (auto& i : net.interfaces)
        if (is_router_interface(net, i) && i.name.rfind("Serial", 0) == 0 &&
            i.mask == "255.255.255.0")
            narrow.push_back(&i);
    if (!narrow.empty() && extra_chance(35))
        narrow[static_cast<std::size_t>(extra_pick(0, static_cast<int>(narrow.size()) - 1))]->mask =
            "255.255.0.0";
}

// Static routes: to a network of the network or the default route; by a
// neighbour's address, an address beyond the neighbour, an address nothing
// holds, an address inside a wider subnet of the router's own, or the
// router's own address; at distance 1, 200 (floating) or 255 (never used).
void RandomNetwork::add_static_routes(TestNetwork& net, int routers,
                                      const std::vector<bool>& routing) {
    std::vector<std::string> networks;
    for (const auto& i : net.interfaces)
        if (i.ip.find('.') != std::string::npos && i.ip != "NA") networks.push_back(i.ip);
    for (int r = 1; r <= routers && !networks.empty(); ++r) {
        if (!routing[static_cast<std::size_t>(r)] && !extra_chance(25)) continue;
        const std::string router = "R" + std::to_string(r);
        std::vector<std::string> near{"10.77.0.1"}, beyond, own, inside;
        for (const auto& i : net.interfaces) {
            if (i.device != router || i.ip == "UA") continue;
            own.push_back(i.ip);
            if (i.mask == "255.255.0.0")
                inside.push_back(i.ip.substr(0, i.ip.find('.', 3)) + ".9.1");
            if (i.far_device == "UA" || net.device(i.far_device).kind != 1) continue;
            near.push_back(net.find(i.far_device, i.far_interface).ip);
            for (const auto& o : net.interfaces)
                if (o.device == i.far_device && o.name != i.far_interface && o.ip != "UA")
                    beyond.push_back(o.ip);
        }
        const auto one_of = [&](const std::vector<std::string>& list) {
            return list[static_cast<std::size_t>(extra_pick(0, static_cast<int>(list.size()) - 1))];
        };
        const int count = extra_pick(1, 3);
        for (int k = 0; k < count; ++k) {
            const int way = extra_pick(1, 100);
            const auto& hops = way <= 55 ? near : way <= 75 ? beyond : way <= 88 ? inside : own;
            const std::string next_hop = one_of(hops.empty() ? near : hops);
            const int draw = extra_pick(1, 100);
            const int distance = draw <= 75 ? 1 : draw <= 90 ? 200 : 255;
            if (extra_chance(15))
                net.device(router).routes.push_back({"0.0.0.0", "0.0.0.0", next_hop, distance});
            else
                net.device(router).routes.push_back(
                    {one_of(networks), "255.255.255.0", next_hop, distance});
        }
    }
}

// Now and then a router's interface facing another router takes in nothing
// from it: a list that denies the neighbour's address, or one that permits
// only the workstations' LANs.
void RandomNetwork::add_neighbour_lists(TestNetwork& net) {
    std::vector<std::pair<std::string, std::string>> denied;  // router, neighbour's address
    std::vector<std::string> lan_only;
    for (auto& i : net.interfaces) {
        if (!is_router_interface(net, i) || i.in_acl != -1 || i.far_device == "UA" ||
            net.device(i.far_device).kind != 1 || !extra_chance(14))
            continue;
        if (extra_chance(65)) {
            i.in_acl = 3;
            denied.emplace_back(i.device, net.find(i.far_device, i.far_interface).ip);
        } else {
            i.in_acl = 4;
            if (std::find(lan_only.begin(), lan_only.end(), i.device) == lan_only.end())
                lan_only.push_back(i.device);
        }
    }
    std::vector<std::string> closed;
    for (const auto& [router, address] : denied) net.acl(3, router, address, "0.0.0.0", true);
    for (const auto& [router, address] : denied)
        if (std::find(closed.begin(), closed.end(), router) == closed.end()) {
            closed.push_back(router);
            net.acl(3, router, "any", "any", false);
        }
    for (const auto& router : lan_only) net.acl(4, router, "172.16.0.0", "0.0.255.255", false);
}

// Two routers, now and then, each hide an inside host of one address,
// 192.168.1.10, behind NAT: a static entry or a pool gives it an address on
// the router's first link.
void RandomNetwork::add_hidden_hosts(TestNetwork& net, int routers) {
    if (routers < 2 || !extra_chance(40)) return;
    const int first = extra_pick(1, routers);
    const int second = first % routers + 1;
    for (const int r : {first, second}) {
        const std::string router = "R" + std::to_string(r);
        const TestInterface* outside = nullptr;
        for (auto& i : net.interfaces)
            if (i.device == router && i.name.rfind("Serial", 0) == 0 &&
                i.ip.find('.') != std::string::npos) {
                i.nat_outside = 1;
                if (!outside) outside = &i;
            }
        if (!outside) continue;
        net.device(router).nat = true;
        const std::string host = "H" + std::to_string(r);
        net.iface(router, "Ethernet2", "192.168.1.1", "255.255.255.0").nat_inside = 1;
        net.pc(host).default_gateway = "192.168.1.1";
        net.iface(host, "Ethernet0", "192.168.1.10", "255.255.255.0");
        net.link(router, "Ethernet2", host, "Ethernet0");
        const std::string link = outside->ip.substr(0, outside->ip.rfind('.') + 1);
        if (extra_chance(60)) {
            auto& entry = net.nat_entry(router);
            entry.inside_local = "192.168.1.10";
            entry.inside_global = link + std::to_string(50 + r);
        } else {
            auto& pool = net.nat_pool(router, "hidden" + std::to_string(r));
            pool.first = link + std::to_string(60 + r);
            pool.last = link + std::to_string(70 + r);
            pool.mask = "255.255.255.0";
            pool.acl = 8;
            net.acl(8, router, "192.168.1.0", "0.0.0.255", false);
        }
    }
}

// A switch's management interface, now and then shut.
void RandomNetwork::shut_management(TestNetwork& net) {
    for (auto& d : net.devices) {
        if (d.kind != 2 || d.management_ip == "UA" || !extra_chance(25)) continue;
        for (const char* key :
             {"FastEthernet1_shutdown", "FastEthernet1_line", "FastEthernet1_prot"})
            d.settings.emplace_back(key, "down");
    }
}

}  // namespace vexlab::test
