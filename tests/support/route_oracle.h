#pragma once
// A routing oracle written from each protocol's own rules, over the raw rows
// of a network's working tables alone (devices, the three routing views,
// int_det, cables, the switches' port settings, the VLAN list, static
// routes, access lists and NAT).  It shares no code with the program's
// reachability: a test holds the program against it.
//
// - An interface carries traffic when it is not shut and either is a
//   loopback, or is cabled to an interface that is not shut and its link
//   layer is up (a Frame Relay serial line its Frame Relay link, a BRI its
//   ISDN layer 2).
// - Segments: a router's Ethernet or a workstation's interface on a switch
//   port that carries traffic is in the port's VLAN (VLAN 1 behind a trunk);
//   two switches' ports that carry traffic join every existing VLAN when
//   both are trunks, their one VLAN when both are access ports of it, VLAN
//   1 when an access port in VLAN 1 faces a trunk.  A port whose VLAN does
//   not exist (neither 1 nor on the VLAN list) carries nothing.  Each
//   switch's management interface is in VLAN 1.
// - RIP and EIGRP are distance vectors: each router takes, over its
//   neighbours, the best of the way the neighbour itself uses with the link
//   added (RIP one hop, 16 unreachable; EIGRP the lower bandwidth and the
//   summed delay, weighed 256 * (10^7 / bandwidth + delay in tens of
//   microseconds)).
// - OSPF: cost 10^8 / bandwidth, at least 1; shortest paths inside each
//   area; a way inside an area beats any way out of it; networks of other
//   areas come in through border routers (routers with an interface in the
//   backbone and one in another area) as inter-area routes, never into the
//   area they belong to and never into a totally stubby area; a router
//   with no backbone interface in a stub or totally stubby area learns the
//   default route from the area's border routers at the cost inside the
//   area plus 1.  Neighbours agree on area, on the stub flag and, on a LAN,
//   on the mask.
// - Static routes: the next hop resolved through the rest of the table,
//   recursively; the typed distance decides.
// - Between sources the lowest distance wins; equal ways (up to four) are
//   all kept, ordered by next hop then interface.  No router learns a
//   network within the subnet of one of its own addressed interfaces.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db_session.h"

namespace vexlab::test {

struct OracleWay {
    std::uint32_t next_hop = 0;  // 0: a connected network
    std::string interface;
    bool operator==(const OracleWay&) const = default;
    bool operator<(const OracleWay& o) const {
        return next_hop != o.next_hop ? next_hop < o.next_hop : interface < o.interface;
    }
};

struct OracleRoute {
    char code = 'C';  // C, S, D (EIGRP), O, R
    std::uint32_t network = 0, mask = 0;
    std::int64_t metric = 0;
    int distance = 0;
    bool inter_area = false;
    std::vector<OracleWay> ways;  // up to four
};

struct OracleInterface {
    std::string device, name, far_device, far_name;
    int device_kind = 0;  // 1 router, 2 switch, 3 workstation
    std::string ip_text, mask_text;
    std::optional<std::uint32_t> ip, mask;
    bool admin_up = false, carries = false;
    bool rip = false, eigrp = false, ospf = false;
    int area = -1;
    std::string area_type = "N";
    std::string encapsulation, bandwidth;
    bool l2_frame = false, l2_isdn = false;
    int in_acl = -1, out_acl = -1;
    bool nat_inside = false, nat_outside = false;
    bool addressed() const { return ip && mask; }
    std::uint32_t subnet() const { return *ip & *mask; }
};

struct OracleMember {
    std::string device, interface;  // interface empty: a switch's management interface
    std::string ip, mask;
};
struct OracleSegment {
    int vlan = 1;
    std::vector<OracleMember> members;
};

struct OracleAcl {
    int number = 0;
    std::string device, ip, wildcard;
    bool deny = false;
};
struct OracleNat {
    std::string device, inside_local, inside_global;
};
struct OraclePool {
    std::string device;
    std::uint32_t first = 0, last = 0;
    int acl = 0;
};

std::optional<std::uint32_t> oracle_address(const std::string& text);
std::string oracle_text(std::uint32_t address);
// Device and interface names, and the rows' words, compare without case.
std::string oracle_lower(std::string text);

class RouteOracle {
public:
    // Reads the working tables of the session's database.
    explicit RouteOracle(db::DatabaseSession& session);

    const std::vector<OracleInterface>& interfaces() const { return interfaces_; }
    const OracleInterface* find(const std::string& device, const std::string& name) const;
    int kind(const std::string& device) const;
    std::string setting(const std::string& key, const std::string& device) const;
    const std::vector<OracleSegment>& segments() const { return segments_; }
    // The segment of a device's interface (empty name: a switch's management
    // interface); -1 for none.
    int segment_of(const std::string& device, const std::string& name) const;
    const std::vector<OracleAcl>& acls() const { return acls_; }
    const std::vector<OracleNat>& nat() const { return nat_; }
    const std::vector<OraclePool>& pools() const { return pools_; }

    // The router's whole table, in the order of network, then mask.
    const std::vector<OracleRoute>& table(const std::string& router);
    // The route of longest mask holding the address; nothing when none does.
    static const OracleRoute* lookup(const std::vector<OracleRoute>& table, std::uint32_t address);

    // The OSPF cost and the EIGRP bandwidth and delay of an interface.
    static std::int64_t ospf_cost(const OracleInterface& i);
    static std::int64_t eigrp_bandwidth(const OracleInterface& i);
    static std::int64_t eigrp_delay(const OracleInterface& i);

    // A protocol's neighbours of an interface (protocol 'R', 'D' or 'O'):
    // indexes into interfaces().
    std::vector<std::size_t> neighbours(char protocol, std::size_t from) const;
    // Whether the network lies within the subnet of one of the router's own
    // addressed interfaces, whatever their state.
    bool within_own(const std::string& router,
                    const std::pair<std::uint32_t, std::uint32_t>& network) const;

private:
    void read(db::DatabaseSession& session);
    void work_out_states();
    void work_out_segments();
    std::map<std::pair<std::uint32_t, std::uint32_t>, OracleRoute> distance_vector(
        char protocol, const std::string& router);
    std::map<std::pair<std::uint32_t, std::uint32_t>, OracleRoute> ospf(const std::string& router);
    void work_out_ospf();
    bool runs(char protocol, const OracleInterface& i) const;

    std::map<std::string, int> kinds_;
    std::map<std::string, std::map<std::string, std::string>> settings_;  // key, device, value
    std::vector<int> vlans_;
    std::vector<OracleInterface> interfaces_;
    std::vector<OracleSegment> segments_;
    std::map<std::string, std::vector<std::tuple<std::string, std::string, std::string, int>>>
        statics_;
    std::vector<OracleAcl> acls_;
    std::vector<OracleNat> nat_;
    std::vector<OraclePool> pools_;
    std::map<std::string, std::vector<OracleRoute>> tables_;
    // Distance-vector results per protocol and network: each router's way.
    struct Vector {
        std::int64_t metric = 0, bandwidth = 0, delay = 0;
        std::vector<OracleWay> ways;
    };
    std::map<char, std::map<std::pair<std::uint32_t, std::uint32_t>, std::map<std::string, Vector>>>
        vectors_;
    bool vectors_done_ = false;
    std::map<std::string, std::map<std::pair<std::uint32_t, std::uint32_t>, OracleRoute>> ospf_;
    bool ospf_done_ = false;
};

}  // namespace vexlab::test
