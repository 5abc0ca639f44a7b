/*
 * Builds example networks in memory: a Builder appends devices with their model's interfaces,
 * joins interfaces by name in both directions and sets their addresses. generated_network lays out
 * a router, a switch and a workstation in a column per router. generated_router_network puts
 * routers five to a switch. Both join consecutive routers by serial lines.
 */
#include "support/generated_network.h"

#include <stdexcept>
#include <string>

namespace vexlab::test {

namespace {

// Devices added to a network by name and model, joined and addressed by
// interface name.
struct Builder {
    examples::ExampleNetwork network;

    // Returns the new device's index, which later calls use to reach it; its interfaces come from
    // model_interfaces and start unjoined and unaddressed.
    std::size_t add(const std::string& name, const std::string& model, int x, int y) {
        network.devices.push_back({name, model, x, y, examples::model_interfaces(model), {}, {}});
        return network.devices.size() - 1;
    }
    // An interface name the device lacks throws logic_error naming both the interface and the
    // device.
    examples::ExampleInterface& interface(std::size_t d, const std::string& name) {
        for (auto& i : network.devices[d].interfaces)
            if (i.name == name) return i;
        throw std::logic_error("no interface " + name + " on " + network.devices[d].name);
    }
    // Both ends get their far device and far interface, so each cable reads the same from either
    // side.
    void link(std::size_t a, const std::string& ia, std::size_t b, const std::string& ib) {
        auto& end_a = interface(a, ia);
        end_a.far_device = network.devices[b].name, end_a.far_interface = ib;
        auto& end_b = interface(b, ib);
        end_b.far_device = network.devices[a].name, end_b.far_interface = ia;
    }
    void address(std::size_t d, const std::string& name, const std::string& ip,
                 const std::string& mask) {
        auto& i = interface(d, name);
        i.address = ip, i.mask = mask;
    }
    // Router r (from 1) joined to the router before it by a serial line of
    // its own /24.
    void chain(std::size_t previous, std::size_t router, int r) {
        link(previous, "Serial1", router, "Serial0");
        const std::string net =
            "172." + std::to_string(16 + r / 250) + "." + std::to_string(r % 250) + ".";
        address(previous, "Serial1", net + "1", "255.255.255.0");
        address(router, "Serial0", net + "2", "255.255.255.0");
    }
};

}  // namespace

examples::ExampleNetwork generated_network(int devices) {
    Builder b;
    b.network.description = {"A generated network of " + std::to_string(devices) + " devices."};
    // Rounded up so every device fits: 7 devices give 3 routers, made as R1 SW1 PC1 R2 SW2 PC2 R3,
    // where the count stops at 7.
    const int routers = (devices + 2) / 3;
    std::size_t previous = 0;
    int made = 0;
    for (int r = 1; r <= routers && made < devices; ++r) {
        const std::string n = std::to_string(r);
        const std::size_t router = b.add("R" + n, "2501", 60 * r, 40);
        ++made;
        // Router n's Ethernet0 holds 10.n.0.0/16, with the switch's management address at .2 and
        // the workstation at .10.
        b.address(router, "Ethernet0", "10." + n + ".0.1", "255.255.0.0");
        if (r > 1) b.chain(previous, router, r);
        previous = router;
        if (made < devices) {
            const std::size_t sw = b.add("SW" + n, "2950", 60 * r, 160);
            ++made;
            b.link(router, "Ethernet0", sw, "FastEthernet0/1");
            b.address(sw, "FastEthernet1", "10." + n + ".0.2", "255.255.0.0");
        }
        if (made < devices) {
            const std::size_t pc = b.add("PC" + n, "PC", 60 * r, 280);
            ++made;
            // When a switch was made, it is the device added just after the router, and the
            // workstation takes that switch's FastEthernet0/2. Otherwise the workstation is joined
            // to the router's Ethernet0.
            const bool switched = b.network.devices[router + 1].name == "SW" + n;
            b.link(switched ? router + 1 : router, switched ? "FastEthernet0/2" : "Ethernet0", pc,
                   "Ethernet0");
            b.address(pc, "Ethernet0", "10." + n + ".0.10", "255.255.0.0");
        }
    }
    return b.network;
}

examples::ExampleNetwork generated_router_network(int routers) {
    Builder b;
    b.network.description = {"A generated network of " + std::to_string(routers) + " routers."};
    std::size_t previous = 0, sw = 0;
    for (int r = 1; r <= routers; ++r) {
        const int group = (r - 1) / 5, slot = (r - 1) % 5;
        // A group's switch is added before its first router, and the group's other four routers
        // reuse its index in sw.
        if (slot == 0) sw = b.add("SW" + std::to_string(group + 1), "2950", 60 * group, 160);
        const std::size_t router = b.add("R" + std::to_string(r), "2501", 60 * r, 40);
        b.address(router, "Ethernet0",
                  "10." + std::to_string(group / 250) + "." + std::to_string(group % 250) + "." +
                      std::to_string(slot + 1),
                  "255.255.255.0");
        b.link(router, "Ethernet0", sw, "FastEthernet0/" + std::to_string(slot + 1));
        if (r > 1) b.chain(previous, router, r);
        previous = router;
    }
    return b.network;
}

}  // namespace vexlab::test
