#pragma once
// Small simulated networks for the reachability tests, written into the
// working table set of an empty database: devices, interfaces with their
// addresses and settings in all three routing views, cables, routing
// protocols, OSPF areas, access lists, NAT, default gateways, Frame Relay
// maps, and the LAN tables derived from the cabling.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/db_session.h"
#include "reachability/network_view.h"
#include "state/table_set.h"
#include "support/test_database.h"

namespace vexlab::reachability {
class Segments;
}

namespace vexlab::test {

struct TestInterface {
    std::string device;
    std::string name;  // "Serial0", "Ethernet0", "FastEthernet0/1" ...
    std::string ip = "UA";
    std::string mask = "UA";
    bool up = true;
    std::int64_t metric = 0;
    // The protocol letter each view carries ("d" for none).
    std::string rip = "d", ospf = "d", eigrp = "d";
    // OSPF area of the interface itself.
    int area = -1;
    std::string area_type = "N";
    bool to_backbone = false;
    int in_acl = -1, out_acl = -1;
    int nat_inside = 0, nat_outside = 0;
    std::string encapsulation = "Not Set";  // "framerelay" for Frame Relay
    std::string bandwidth = "Not Set";      // kbit/s, as the bandwidth command sets it
    bool l2_frame = false, l2_isdn = false;
    // The Frame Relay maps of a main interface ("frame-relay map ip A DLCI
    // [broadcast]"), in the order typed.
    struct FrameMap {
        std::string address;
        int dlci = 100;
        bool broadcast = false;
    };
    std::vector<FrameMap> maps = {};
    // The next hop of an ISDN interface's dialer map ("dialer map ip A ...").
    std::string dialer_map = "Not Set";
    // The cable: filled by TestNetwork::link.
    std::string far_device = "UA", far_interface = "UA";
};

class TestNetwork {
public:
    struct Device {
        std::string name;
        int kind = 1;
        std::string host_name;
        std::string default_gateway = "Unassigned";
        std::string vty_password = "nill";
        std::string management_ip = "UA", management_mask = "UA";  // switches
        bool nat = false;
        // The virtual link the router was given (`area N virtual-link
        // A.B.C.D`): its transit area and the far router's id; none while
        // the area is -1.
        struct VirtualLink {
            int transit_area = -1;
            std::string to_router = {};
        };
        VirtualLink virtual_link = {};
        std::string model = {};  // the device table's model; empty for 2501, 2950 or PC by kind
        // Further settings of the device: key and value ("FastEthernet0/2_vlan", "10").
        std::vector<std::pair<std::string, std::string>> settings = {};
        // The static routes a router holds, in the order configured.
        struct Route {
            std::string network, mask, next_hop;
            int distance = 1;
        };
        std::vector<Route> routes{};
    };
    struct AclEntry {
        int number;
        std::string device;  // the owning router
        std::string ip, wildcard;
        bool deny;
    };
    struct NatEntry {
        std::string device;
        std::string inside_local = "UA", inside_global = "UA", outside_local = "UA",
                    outside_global = "UA";
        std::string protocol = "d";
    };
    struct NatPool {
        std::string device, name, first, last, mask;
        int acl = 0;
        std::string protocol = "d";
    };

    Device& router(const std::string& name);
    Device& switch_device(const std::string& name);
    Device& pc(const std::string& name);
    TestInterface& iface(const std::string& device, const std::string& name,
                         const std::string& ip = "UA", const std::string& mask = "UA");
    // An interface on a /24 that runs the protocols named by their letters
    // ("r", "o", "e", or several: "re"), in OSPF area `area`.
    TestInterface& routed(const std::string& device, const std::string& name, const std::string& ip,
                          const std::string& protocols, int area = -1);
    // A workstation with Ethernet0 at `ip` on a /24, cabled to a router's
    // interface; its default gateway stays unassigned unless given.
    Device& host(const std::string& name, const std::string& ip, const std::string& router,
                 const std::string& gateway = "Unassigned",
                 const std::string& router_interface = "Ethernet0");
    TestInterface& find(const std::string& device, const std::string& name);
    Device& device(const std::string& name);
    // Cables two interfaces: each one's next hop becomes the other.
    void link(const std::string& device_a, const std::string& iface_a, const std::string& device_b,
              const std::string& iface_b);
    void acl(int number, const std::string& device, const std::string& ip,
             const std::string& wildcard, bool deny);
    NatEntry& nat_entry(const std::string& device);
    NatPool& nat_pool(const std::string& device, const std::string& name);
    // A static translation of one inside address.
    NatEntry& static_nat(const std::string& device, const std::string& inside_local,
                         const std::string& inside_global);
    // A pool of `first` to `last` on a /24 for the hosts of the /24 network
    // `inside`, which access list `acl` of the device permits.
    NatPool& pool_nat(const std::string& device, const std::string& name, const std::string& first,
                      const std::string& last, int acl, const std::string& inside);

    // Writes the network into an empty database (every table of the schema,
    // no rows).
    void write(db::DatabaseSession& session) const;

    std::deque<Device> devices;
    std::deque<TestInterface> interfaces;
    std::vector<AclEntry> acls;
    std::vector<NatEntry> nat_entries;
    std::vector<NatPool> pools;
    std::vector<int> vlans;  // the VLAN list every switch shares, besides VLAN 1
};

// Empties the working set of a started program's database (the device and
// interface tables, the settings with their keys, the VLANs, the lists and
// NAT), ready for TestNetwork::write.
void empty_working_network(db::DatabaseSession& session);

// An empty database in `path` with the network written into its working set.
void write_network(db::DatabaseSession& session, const std::string& path,
                   const TestNetwork& network);

// A network written into a database of its own in a temporary folder, with
// the program's view of its working set.
struct LoadedNetwork {
    explicit LoadedNetwork(const TestNetwork& network);
    TempDir dir;
    db::DatabaseSession session;
    reachability::NetworkView view;
};

// What a probe of the network may be sent to: an address no device holds
// (8.8.8.8), every interface address, every switch's management address and
// every static inside global address.
std::vector<std::string> probe_targets(const TestNetwork& network);

// The segments the program finds in the network, written into a database of
// its own.
reachability::Segments segments_of(const TestNetwork& network);

}  // namespace vexlab::test
