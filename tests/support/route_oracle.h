#pragma once
// A routing oracle written from each protocol's own rules, over the raw rows
// of a network's working tables alone (devices, the three routing views,
// int_det, cables, the switches' port settings, the VLAN list, static
// routes, Frame Relay maps, access lists and NAT).  It shares no code with
// the program's reachability: a test holds the program against it.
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
// - What crosses a link: a routing update or hello is a packet like any
//   other, sent from the interface's address.  It enters the neighbour's
//   interface only where that interface's inbound access list permits the
//   sender's address (the sender's own outbound list never judges it).  A
//   Frame Relay interface with maps sends it, as every broadcast, as a copy
//   over each circuit whose map says `broadcast`, whatever address that map
//   names, and over none without; one without maps answers by inverse ARP
//   and sends to the far end.  RIP learns from every neighbour it hears;
//   EIGRP and OSPF meet a neighbour only when both hear each other, and
//   EIGRP, which answers every update by a packet to the sender's own
//   address, only where each can send the other one (a map, Frame Relay or
//   dialer, that names another address sends none).
// - RIP and EIGRP are distance vectors: each router takes, over the
//   neighbours it hears, the best of the way each neighbour itself uses with
//   the link added (RIP one hop, 16 unreachable; EIGRP the lower bandwidth
//   and the summed delay, weighed 256 * (10^7 / bandwidth + delay in tens of
//   microseconds)).  Split horizon: a router offers a network out of no
//   interface one of its own ways to it leaves by.
// - Each protocol offers only what it routes: the networks of the
//   interfaces it runs on, and the networks the router's table holds by that
//   protocol.  No router redistributes: a network routed by a static route,
//   a connected interface that runs another protocol, or a protocol of lower
//   distance is not offered on.  As what a router holds decides what its
//   neighbours hear, the tables are worked out again until nothing changes.
// - OSPF: cost 10^8 / bandwidth, at least 1; a loopback is announced as a
//   host route (its address, mask /32).  Shortest paths inside each area; a
//   way inside an area beats any way out of it.  A border router (one with
//   interfaces in the backbone and in another area) takes other areas'
//   networks from the backbone's summaries only; it summarises into the
//   backbone its routes inside its other areas, and into each other area
//   every route it takes (inside or between areas) save the area's own
//   networks, never into a totally stubby area, and only what its table
//   holds by OSPF (or its own networks).  A router outside the backbone takes
//   the summaries its areas' border routers send.  A stub or totally stubby
//   area's border routers send the default route at cost 1; equal defaults
//   from several are all kept.  Neighbours agree on area, on the stub flag
//   and, on a LAN, on the mask.  A router whose hellos reach another that
//   does not hear its own is held there in INIT.
// - OSPF on an Ethernet, from the hellos: each router's hello names the
//   ids of the routers whose hellos it takes in, and the designated router
//   and backup it elects among itself and the routers whose hellos name it
//   back: the highest router id, then the next (the id: the highest address
//   of a loopback not shut, else of an interface that carries traffic).
//   Two routers that name each other are FULL where each one's hello names
//   itself or the other as designated or backup; otherwise they stay at
//   2WAY.  On a switched LAN a router whose hello names itself designated
//   router and that is FULL with another announces the LAN's network, with
//   the routers FULL with it; the shortest paths cross the LAN only
//   through that network, between the routers it lists whose hellos name
//   it too: from each to every other, at the cost of its own interface, the
//   other's address the next hop.
// - OSPF's database of an area, on each router: flooded over its
//   adjacencies there (FULL on an Ethernet, met both ways elsewhere), every
//   router they join it to, with its links in the area (two for a serial
//   line or BRI that carries traffic, one for any other interface), and the
//   network each such designated router announces.
// - Static routes: never one whose next hop is the router's own address,
//   never one at distance 255; the next hop resolved through the rest of the
//   table by the longest match, recursively, until nothing changes, never
//   through a route that holds the next hop no more closely than the route
//   itself would; the typed distance decides.  Several routes to one
//   network at one distance are all kept, in the order configured.  A
//   route is installed only when what its next hop resolves through does
//   not depend on the route itself: a route depends on the routes its next
//   hop could be looked up by (every network holding it with a longer mask
//   than the router's connected network holding it): the router's own
//   static routes to them, and for a network some protocol announces, other
//   routers' static routes to it.  A next hop on a connected network
//   depends on no other router's route, nor does one whose network (the
//   longest announced that holds it) a protocol brings from a router
//   announcing it along routers each taking in the updates of the one
//   before, none with the network connected or holding a static route that
//   could take it (to the network at a distance no greater than the
//   protocol's, or to a longer one holding the next hop).  Otherwise it
//   depends on every other router's static route that could take the
//   network from that protocol on one of the roads to the router (one that
//   could be installed, at a distance no greater than the protocol's, on a
//   router without the network connected, that lies on a chain of routers
//   meeting for some protocol, crossing none twice, from a router
//   announcing the network to the router: every such chain is walked).
//   Routes of two routers or more that depend on each other in a ring are
//   none of them installed.
// - Between sources the lowest distance wins for each network and mask
//   (every mask a network of its own, so that a longer network inside a
//   connected subnet is kept beside it); a protocol's equal ways (up to
//   four) are all kept, ordered by next hop then interface.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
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

// A Frame Relay map of a main interface.
struct OracleMap {
    std::uint32_t address = 0;
    bool broadcast = false;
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
    std::vector<OracleMap> maps;
    // An ISDN interface's dialer map: the one next hop it calls.
    std::optional<std::uint32_t> dialer_map;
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
// A static NAT row: an inside entry (local and global) or an outside one
// (the outside host, and the address the inside knows it by).
struct OracleNat {
    std::string device, inside_local, inside_global, outside_host, outside_known_as;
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
    using Key = std::pair<std::uint32_t, std::uint32_t>;  // network, mask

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
    // NAT is on at the router (its row's status).
    bool nat_on(const std::string& router) const;
    // A switch's management interface is up (not shut).
    bool management_up(const std::string& device) const;

    // Whether the router's list lets a packet from the source through: no
    // list, a list with no entries, or the first entry that matches permits.
    bool permits(const std::string& router, int list, std::uint32_t source) const;
    // Whether a packet sent out of the interface may go to the address on
    // its link: an interface without Frame Relay maps sends anywhere on it,
    // one with maps only to an address a map names; a routing update or
    // hello goes over any map with `broadcast`.  An ISDN interface with a
    // dialer map calls only for the address it names (its updates go as
    // before).
    static bool sends_to(const OracleInterface& from, std::uint32_t address, bool update);

    // The router's whole table, in the order of network, then mask.
    const std::vector<OracleRoute>& table(const std::string& router);
    // The route of longest mask holding the address; nothing when none does.
    static const OracleRoute* lookup(const std::vector<OracleRoute>& table, std::uint32_t address);
    // Whether working the tables out again and again came to rest.
    bool settled();
    // How many static routes are never installed because they depend on
    // themselves through other routers' routes.
    std::size_t circular_statics();

    // The OSPF cost and the EIGRP bandwidth and delay of an interface.
    static std::int64_t ospf_cost(const OracleInterface& i);
    static std::int64_t eigrp_bandwidth(const OracleInterface& i);
    static std::int64_t eigrp_delay(const OracleInterface& i);
    // The network an interface announces by OSPF: a loopback its host
    // route, any other its subnet.
    static Key ospf_network(const OracleInterface& i);

    // The interfaces a router's interface takes a protocol's updates from
    // (protocol 'R', 'D' or 'O'; for EIGRP and OSPF, the neighbours it meets
    // both ways): indexes into interfaces().
    const std::vector<std::size_t>& neighbours(char protocol, std::size_t from);

    // The interfaces an OSPF interface's shortest paths go on to: its
    // transit network's other members on a LAN, its neighbours elsewhere.
    std::vector<std::size_t> ospf_links(std::size_t from);
    // OSPF: a router's id as its listings give it; empty for none.
    std::string router_id(const std::string& router) const;
    // OSPF: what a router's interface holds of each router whose hellos it
    // takes in: its address and its state as show ip ospf neighbor lists
    // it ("FULL", "INIT", and on an Ethernet "FULL/DR", "2WAY/DROTHER",
    // "INIT/DROTHER" and the like).
    std::vector<std::pair<std::string, std::string>> hello_states(std::size_t from);
    // OSPF: the election of an Ethernet that runs it, as show ip ospf
    // interface gives it: "<own role> DR <id> BDR <id or none> <routers met
    // both ways>/<FULL>"; empty for any other interface.
    std::string election(std::size_t from);
    // OSPF: the rows of a router's database of one of its areas: "R <id>
    // <links>" for every router, "N <designated router's address> <its id>
    // <routers attached>" for every network, sorted.
    std::vector<std::string> database(const std::string& router, int area);
    // OSPF: the Summary Net Link States of a router's database of an area
    // whose border router it has no way to inside the area.
    int summaries_out_of_reach(const std::string& router, int area);
    // OSPF: the virtual links that are up, and the routers given one that
    // stays down.
    int virtual_links_up();
    // Whether a virtual link is up at the router.
    bool virtual_link_at(const std::string& router);
    int virtual_links_down();
    // OSPF: whether every Ethernet's elections came to rest.
    bool elections_settled();

private:
    // What a router holds of each network by a protocol, and which routers
    // hold a network by another source than the protocol (and offer it on
    // by none).
    using Routes = std::map<Key, OracleRoute>;
    using ByRouter = std::map<std::string, Routes>;
    using Silent = std::map<char, std::map<Key, std::set<std::string>>>;
    struct Static {
        std::uint32_t network = 0, mask = 0, next_hop = 0;
        int distance = 1;
    };
    struct Reach {
        std::int64_t cost = 0;
        std::vector<OracleWay> ways;
    };
    // An OSPF route of a router: its cost, its ways, the area it lies in
    // (the backbone for a route through the backbone's summaries) and
    // whether it is the router's own network or between areas.
    struct Ospf {
        std::int64_t cost = 0;
        std::vector<OracleWay> ways;
        int area = 0;
        bool own = false, inter = false;
    };
    using OspfByRouter = std::map<std::string, std::map<Key, Ospf>>;

    void read(db::DatabaseSession& session);
    void read_devices(db::DatabaseSession& session);
    void read_interfaces(db::DatabaseSession& session);
    void read_protocols(db::DatabaseSession& session);
    void read_frame_relay_maps(db::DatabaseSession& session);
    void read_static_routes();
    void read_lists_and_nat(db::DatabaseSession& session);
    void work_out_states();
    // A switch port: a trunk, or an access port of an existing VLAN (0: of
    // none).
    struct PortMode {
        bool trunk = false;
        int vlan = 0;
    };
    PortMode port_mode(const OracleInterface& port) const;
    void work_out_segments();

    bool runs(char protocol, const OracleInterface& i) const;
    bool hears(std::size_t receiver, std::size_t sender, char protocol) const;
    std::set<std::string> routers() const;

    // The whole network's tables, worked out until what each router offers
    // no longer changes.
    void work_out_tables();
    ByRouter distance_vector(char protocol, const Silent& silent);
    // OSPF, in its steps: the shortest ways inside each area, each router's
    // routes inside its areas, then the border routers' summaries.
    // What each border router summarises into each area, at what cost.
    using Summaries = std::map<std::string, std::map<int, std::map<Key, std::int64_t>>>;
    void work_out_areas();
    void find_virtual_links(const std::map<int, std::set<std::string>>& members);
    OspfByRouter intra_area_routes() const;
    std::map<std::string, std::set<int>> areas_of_routers() const;
    std::string type_in(const std::string& router, int area) const;
    static bool offers(const std::string& border, const Key& key, const Ospf& route,
                       const Silent& silent);
    Summaries summaries(const OspfByRouter& chosen,
                        const std::map<std::string, std::set<int>>& areas, const Silent& silent,
                        bool into_backbone) const;
    std::map<Key, Ospf> summaries_taken(const std::string& router, int area,
                                        const std::map<Key, Ospf>& own,
                                        const Summaries& sent) const;
    ByRouter ospf_routes(const Silent& silent) const;
    Routes assemble(const std::string& router, const std::vector<const ByRouter*>& learned) const;
    void add_static_routes(const std::string& router, Routes& table) const;
    // The static routes (router, place among its routes) that depend on
    // themselves through another router's.
    void find_circular_statics();
    Silent silent_routers(const std::map<std::string, Routes>& tables) const;

    std::map<std::string, int> kinds_;
    std::map<std::int64_t, std::string> device_numbers_;
    std::map<std::string, std::map<std::string, std::string>> settings_;  // key, device, value
    std::set<std::string> nat_on_;
    std::vector<int> vlans_;
    std::vector<OracleInterface> interfaces_;
    std::vector<OracleSegment> segments_;
    std::map<std::string, std::vector<Static>> statics_;
    std::set<std::pair<std::string, std::size_t>> circular_;
    std::vector<OracleAcl> acls_;
    std::vector<OracleNat> nat_;
    std::vector<OraclePool> pools_;
    std::map<char, std::map<std::size_t, std::vector<std::size_t>>> neighbours_;
    // OSPF on Ethernets, per interface that runs it: the ids its hellos name,
    // the designated router and backup they announce, and the interfaces it
    // is FULL with.
    struct Hello {
        std::set<std::string> heard;
        std::size_t dr = 0;
        std::optional<std::size_t> bdr;
        std::vector<std::size_t> full;
    };
    void work_out_hellos();
    std::vector<std::size_t> attached_to(std::size_t dr);
    std::map<std::size_t, Hello> hellos_;
    bool hellos_done_ = false, elections_settled_ = false;
    // OSPF: the virtual links each router was given (transit area, the far
    // router's id), and those that are up, each way: the cost and first hops
    // of the way through the transit area.
    struct GivenLink {
        int transit = 0;
        std::string to;
    };
    std::map<std::string, GivenLink> virtual_links_given_;
    struct VirtualLink {
        std::string from, to;
        int transit = 0;
        std::int64_t cost = 0;
        std::vector<OracleWay> ways;
    };
    std::vector<VirtualLink> virtual_links_;
    // OSPF: the summaries each border router sends into each of its areas.
    mutable Summaries sent_;
    // OSPF: per area, the shortest ways from each router to each other.
    std::map<int, std::map<std::string, std::map<std::string, Reach>>> spf_;
    std::map<std::string, std::vector<OracleRoute>> tables_;
    bool tables_done_ = false, settled_ = false;
};

}  // namespace vexlab::test
