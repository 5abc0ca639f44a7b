#pragma once
// Whether an interface carries traffic, and the state a router or a switch
// shows for it ("Serial0 is up, line protocol is down"), worked out from the
// cabling of the routing view, from whether each end of the cable is shut
// and from the interface's link layer.  Every listing that prints an
// interface's state, the connected routes and the probes that ask whether
// an interface answers use this one rule, so they never disagree: an
// interface carries traffic exactly while its line protocol is up.
//
// The rule, for an interface that is not shut:
// - a loopback (or dialer) needs no cable: up, line protocol up;
// - an interface with no cable: a router's serial or BRI line is down, line
//   protocol down; a router's (or workstation's) Ethernet is up, line
//   protocol down; a switch port is down, line protocol down;
// - a switch port is up, line protocol up, only while its cable leads to an
//   interface that is not shut; otherwise down, line protocol down;
// - a router's or workstation's cabled interface whose far end is shut: up,
//   line protocol down;
// - a cabled interface whose far end is not shut: up, and its line protocol
//   is up when its link layer is: a serial line with Frame Relay
//   encapsulation waits for its Frame Relay link, a BRI for ISDN layer 2
//   (the flags the configuration commands work out from the settings as
//   they stand, commands/config/frame_relay.h); every other
//   interface waits for nothing.
// A shut interface is administratively down: down, line protocol down.
//
// A subinterface ("Serial0.1") is shut by its own shutdown; otherwise its line
// is its main interface's line, and its line protocol is up when that line
// protocol is up and the far end of its circuit is there and not shut.  A
// main interface that carries subinterfaces is cabled when it or one of
// them has a far end; its link layer is its circuits', so it waits for none
// of its own.  Its shutdown is the one every end reads: shut, it takes its
// subinterfaces down with it, and the far ends of its circuits see them
// shut.
//
// Where the admin state lives: a router's and a workstation's in the
// int_status of its routing-view row (1: not shut), kept by the shutdown
// commands together with int_det.shutdown; a switch port's in the switch's
// setting "FastEthernet0/k_shutdown" ("down": shut), whatever the model calls
// the port.  The cabling is the routing view's far end (next_hop_devname,
// next_hop_intname); a far end that names no interface of the view is no
// cable.  The link layer: the routing view's l2_frame and l2_isdn, and the
// encapsulation of the interface's int_det row.
//
// A switch's management interface (interface vlan 1) has no routing-view
// row: it is up while the switch's settings say so (NetworkView::
// management_up), and answers and sends only then.
//
// Use: InterfaceStates::read once for a command, then of(device, interface)
// for each interface it asks about.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reachability/interface_kind.h"
#include "reachability/position_index.h"

namespace vexlab::db {
class DatabaseSession;
}
namespace vexlab::state {
struct NetworkTableSet;
}

namespace vexlab::reachability {

struct InterfaceState {
    bool shut = false;         // administratively down
    bool line_up = false;      // "Serial0 is up"
    bool protocol_up = false;  // "line protocol is up"

    // The words the listings print: "up" or "down".
    std::string_view line_word() const { return line_up ? "up" : "down"; }
    std::string_view protocol_word() const { return protocol_up ? "up" : "down"; }
};

// One interface as the routing view records it, with what the rule needs.
struct InterfaceEnd {
    std::string device;
    std::string interface;
    std::string far_device;  // empty (or the unassigned marker) when not cabled
    std::string far_interface;
    bool admin_up = false;
    bool frame_relay = false;  // its encapsulation is Frame Relay
    bool l2_frame = false;     // its Frame Relay link is up
    bool l2_isdn = false;      // its ISDN layer 2 is up
};

// What the rule decides a physical interface's state from.
struct LineFacts {
    InterfaceKind kind = InterfaceKind::Other;
    bool on_switch = false;
    bool admin_up = false;
    bool cabled = false;        // its cable has a far end in the network
    bool far_admin_up = false;  // that far end is not shut
    bool link_layer_up = true;  // its link layer is up, or it waits for none
};

// The rule for one physical interface.
InterfaceState line_state(const LineFacts& facts);

// Whether the link layer of an interface of the kind is up: a Frame Relay
// serial line's Frame Relay link, a BRI's ISDN layer 2; true for every
// interface that waits for none.
bool link_layer_up(InterfaceKind kind, bool frame_relay, bool l2_frame, bool l2_isdn);

// Every interface of a network, read once, answering for any of them.
class InterfaceStates {
public:
    InterfaceStates() = default;
    // `switches` are the devices whose ports follow the switch rule.
    InterfaceStates(std::vector<InterfaceEnd> ends, std::vector<std::string> switches);

    // Reads the routing view of the table set in force, the device kinds and
    // the switches' port settings.
    static InterfaceStates read(db::DatabaseSession& session, const state::NetworkTableSet& tables);
    // The same from the routing view's interfaces and the switches a caller
    // has read already: only the switches' port settings are read, which
    // give the admin state of the ends on a switch.
    static InterfaceStates read(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                                std::vector<InterfaceEnd> ends, std::vector<std::string> switches);

    // The state of a device's interface (names in any letter case; a switch
    // port also by the name its settings keep it under, "FastEthernet0/k");
    // nothing when the routing view has no such interface.
    std::optional<InterfaceState> of(std::string_view device, std::string_view interface) const;

    // Whether the interface carries traffic: its line protocol is up.
    // False for an interface the routing view does not know.
    bool carries_traffic(std::string_view device, std::string_view interface) const;

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // What the rule needs of one end besides its own row, found once when
    // the states are read so that a question asks no name lookups but its
    // own.
    struct Links {
        bool on_switch = false;
        InterfaceKind kind = InterfaceKind::Other;
        std::size_t far = kNone;   // the far end of its cable, when the view has it
        std::size_t main = kNone;  // a subinterface's main interface
        bool carries_subinterfaces = false;
        bool subinterface_cabled = false;  // one of its subinterfaces has a far end
    };

    std::size_t find(std::string_view device, std::string_view interface) const;
    bool is_switch(std::string_view device) const;
    bool effective_admin_up(std::size_t end) const;
    bool own_link_layer_up(std::size_t end) const;
    InterfaceState physical(std::size_t end) const;
    InterfaceState subinterface(std::size_t end) const;

    // A name an end is found by: its own, or a switch port's name in its
    // switch's settings (an entry of aliases_).
    struct Name {
        std::size_t end = 0;
        std::size_t alias = kNone;
    };
    std::string_view interface_of(const Name& name) const;

    std::vector<InterfaceEnd> ends_;
    std::vector<Links> links_;  // one per end
    std::vector<Name> names_;
    std::vector<std::string> aliases_;
    PositionIndex by_name_;  // into names_, by device and interface
    std::vector<std::string> switches_;
    PositionIndex switch_of_;  // into switches_
};

}  // namespace vexlab::reachability
