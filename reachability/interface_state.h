#pragma once
// The state of an interface as a router or a switch shows it ("Serial0 is up,
// line protocol is down"), worked out from the cabling of the routing view and
// from whether each end of the cable is shut.  Every listing that prints an
// interface's state and the probes that ask whether an interface answers use
// this one rule, so they never disagree.
//
// The rule, for an interface that is not shut:
// - a loopback needs no cable: up, line protocol up;
// - an interface with no cable: a router's serial or BRI line is down, line
//   protocol down; a router's (or workstation's) Ethernet is up, line protocol
//   down; a switch port is down, line protocol down;
// - a cabled interface whose far end is shut: up, line protocol down;
// - a cabled interface whose far end is not shut: up, line protocol up.
// A shut interface is administratively down: down, line protocol down.
//
// A subinterface ("Serial0.1") is shut by its own shutdown; otherwise its line
// is its main interface's line, and its line protocol is up when that line is
// up and the far end of its circuit is there and not shut.  A main interface
// that carries subinterfaces is cabled when it or one of them has a far end;
// the interface commands cannot reach it while it carries them, so its own
// shutdown does not count.
//
// Where the admin state lives: a router's and a workstation's in the
// int_status of its routing-view row (1: not shut), kept by the shutdown
// commands together with int_det.shutdown; a switch port's in the switch's
// setting "FastEthernet0/k_shutdown" ("down": shut), whatever the model calls
// the port.  The cabling is the routing view's far end (next_hop_devname,
// next_hop_intname); a far end that names no interface of the view is no
// cable.
//
// Use: InterfaceStates::read once for a command, then of(device, interface)
// for each interface it asks about.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
};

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

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // What the rule needs of one end besides its own row, found once when
    // the states are read so that a question asks no name lookups but its
    // own.
    struct Links {
        bool on_switch = false;
        std::size_t far = kNone;   // the far end of its cable, when the view has it
        std::size_t main = kNone;  // a subinterface's main interface
        bool carries_subinterfaces = false;
        bool subinterface_cabled = false;  // one of its subinterfaces has a far end
    };

    std::size_t find(std::string_view device, std::string_view interface) const;
    bool is_switch(std::string_view device) const;
    InterfaceState physical(std::size_t end) const;
    InterfaceState subinterface(std::size_t end) const;

    std::vector<InterfaceEnd> ends_;
    std::vector<Links> links_;                              // one per end
    std::unordered_map<std::string, std::size_t> by_name_;  // "device\ninterface", lower case
    std::vector<std::string> switches_;                     // lower case
};

}  // namespace vexlab::reachability
