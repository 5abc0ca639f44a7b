/*
 * Builds the line and protocol state of every interface from the database. The first read joins
 * each router device to its interfaces, flags Frame Relay encapsulation, and lists the switches.
 * The second read marks switch ports down wherever the switch's settings say they are shut. The
 * constructor then indexes every end by its case-folded device and interface name, also by the
 * stored alias for switch ports. It resolves each cable's far end and each subinterface's main
 * interface, so that of() can work out the state through line_state.
 */
#include "reachability/interface_state.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/db_session.h"
#include "platform/text.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

// Every switch model keeps its port k under the 2950's name.
constexpr std::string_view kStoredPortWord = "FastEthernet";
constexpr std::string_view kShutdownSuffix = "_shutdown";

// Lower-cases both names and joins them with a newline, so "Sw1", "Fa0/1" and "sw1", "fa0/1" give
// the same key.
std::string name_key(std::string_view device, std::string_view interface) {
    return text::lower(device) + '\n' + text::lower(interface);
}

// Rows with a null kind number are skipped; the rest are kept only when their number is the switch
// kind's.
std::vector<std::string> read_switches(db::DatabaseSession& session) {
    std::vector<std::string> switches;
    db::Recordset rows = session.open_recordset("SELECT \"index\", Device_Name FROM " +
                                                db::quote_identifier("device") + " ORDER BY rowid");
    for (; !rows.eof(); rows.move_next())
        if (!rows.field(0).is_null() &&
            rows.field(0).to_int() == state::kind_number(state::DeviceKind::Switch))
            switches.push_back(rows.text(1));
    return switches;
}

// The shut ports of the switches: "device\nFastEthernet0/k" in lower case.
std::unordered_set<std::string> read_shut_ports(db::DatabaseSession& session,
                                                const state::NetworkTableSet& tables,
                                                const std::vector<std::string>& switches) {
    // With no switches there is no column to read, so the query is skipped.
    std::unordered_set<std::string> shut;
    if (switches.empty()) return shut;
    db::Recordset rows = session.open_recordset(
        "SELECT * FROM " + db::quote_identifier(tables.routervariables_table) +
            " WHERE Config_Variable LIKE ? ESCAPE '\\' ORDER BY rowid",
        {db::like_prefix(std::string(kStoredPortWord) + "0/")});
    // A switch's working column is named after it (the default network's
    // pristine copies are not).
    std::unordered_map<std::string, int> first_column;  // lower-case name, field position
    // Walking from the last field down to field 1 leaves the lowest position for each lower-cased
    // name, so the first of two same-named columns is the one read. Field 0 is the variable name
    // itself.
    for (int i = rows.field_count() - 1; i >= 1; --i)
        first_column[text::lower(rows.field_name(i))] = i;
    std::vector<std::pair<std::string, int>> positions;  // switch, field position
    for (const auto& device : switches)
        if (auto it = first_column.find(text::lower(device)); it != first_column.end())
            positions.emplace_back(device, it->second);
    for (; !rows.eof(); rows.move_next()) {
        const std::string key = rows.text(0);
        // Only variables ending in "_shutdown", in any letter case, are read.
        // "FastEthernet0/3_shutdown" with "down" in switch sw1's column adds
        // "sw1\nfastethernet0/3".
        if (key.size() <= kShutdownSuffix.size() ||
            !text::iequals(key.substr(key.size() - kShutdownSuffix.size()), kShutdownSuffix))
            continue;
        const std::string port = key.substr(0, key.size() - kShutdownSuffix.size());
        for (const auto& [device, position] : positions)
            if (text::iequals(rows.text(position), "down")) shut.insert(name_key(device, port));
    }
    return shut;
}

// The interfaces whose encapsulation is Frame Relay: "device\ninterface" in
// lower case.
std::unordered_set<std::string> read_frame_relay_interfaces(db::DatabaseSession& session) {
    std::unordered_set<std::string> interfaces;
    db::Recordset rows = session.open_recordset(
        "SELECT d.dev_name, i.int_name FROM " + db::quote_identifier("int_device") +
        " AS d INNER JOIN " + db::quote_identifier("int_det") +
        " AS i ON d.\"index\" = i.ref WHERE i.encap_short = 'framerelay' ORDER BY i.rowid");
    for (; !rows.eof(); rows.move_next()) interfaces.insert(name_key(rows.text(0), rows.text(1)));
    return interfaces;
}

}  // namespace

// Cases are tried in order. A shut interface has line and protocol down. A loopback or dialer is
// always up. Uncabled, only a router's non-point-to-point interface keeps its line up, and its
// protocol stays down. A cabled switch port follows its far end's administration for both. A
// cabled router interface has its line up, and its protocol up only when the far end is enabled
// and its own link layer is up.
InterfaceState line_state(const LineFacts& facts) {
    if (!facts.admin_up) return {true, false, false};
    if (is_virtual(facts.kind)) return {false, true, true};
    if (!facts.cabled) return {false, !facts.on_switch && !is_point_to_point(facts.kind), false};
    if (facts.on_switch) return {false, facts.far_admin_up, facts.far_admin_up};
    return {false, true, facts.far_admin_up && facts.link_layer_up};
}

// Only a BRI and a Frame Relay serial line depend on a layer-2 flag; every other kind counts as
// up.
bool link_layer_up(InterfaceKind kind, bool frame_relay, bool l2_frame, bool l2_isdn) {
    if (kind == InterfaceKind::Bri) return l2_isdn;
    if (kind == InterfaceKind::Serial && frame_relay) return l2_frame;
    return true;
}

// The first loop must index every name before the second resolves far ends and main interfaces
// through find(). by_name_.add keeps the first end with a given folded name, so a later duplicate
// is never pushed to names_.
InterfaceStates::InterfaceStates(std::vector<InterfaceEnd> ends, std::vector<std::string> switches)
    : ends_(std::move(ends)), links_(ends_.size()), switches_(std::move(switches)) {
    switch_of_.reset(switches_.size());
    for (std::size_t i = 0; i < switches_.size(); ++i)
        switch_of_.add(text::FoldedHasher().add(switches_[i]).value(), i, [&](std::size_t held) {
            return text::iequals(switches_[held], switches_[i]);
        });
    names_.reserve(ends_.size());
    by_name_.reset(ends_.size());
    const auto add_name = [&](const Name& name) {
        const std::string_view device = ends_[name.end].device, interface = interface_of(name);
        const auto same = [&](std::size_t held) {
            return text::iequals(ends_[names_[held].end].device, device) &&
                   text::iequals(interface_of(names_[held]), interface);
        };
        if (by_name_.add(text::FoldedHasher().add(device).add('\n').add(interface).value(),
                         names_.size(), same))
            names_.push_back(name);
    };
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        const InterfaceEnd& end = ends_[i];
        add_name({i, kNone});
        links_[i].on_switch = is_switch(end.device);
        links_[i].kind = interface_kind(end.interface);
        // A switch port is found by the name its settings keep it under too.
        if (links_[i].on_switch) {
            aliases_.push_back(switch_port_key(end.interface));
            add_name({i, aliases_.size() - 1});
        }
    }
    // A subinterface's main is the same device's interface named by the text before the first dot,
    // "Serial0" for "Serial0.2". A cabled subinterface makes its main count as cabled in
    // physical().
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        const InterfaceEnd& end = ends_[i];
        if (names_far_end(end.far_device) && names_far_end(end.far_interface))
            links_[i].far = find(end.far_device, end.far_interface);
        const auto dot = end.interface.find('.');
        if (dot == std::string::npos) continue;
        const std::size_t main = find(end.device, std::string_view(end.interface).substr(0, dot));
        links_[i].main = main;
        if (main == kNone) continue;
        links_[main].carries_subinterfaces = true;
        if (links_[i].far != kNone) links_[main].subinterface_cabled = true;
    }
}

// Each row becomes one end, in interface row order, and is enabled when int_status is non-zero.
// The second read then replaces admin_up for switch ports.
InterfaceStates InterfaceStates::read(db::DatabaseSession& session,
                                      const state::NetworkTableSet& tables) {
    std::vector<InterfaceEnd> ends;
    db::Recordset rows = session.open_recordset(
        "SELECT d.dev_name, i.int_name, i.next_hop_devname, i.next_hop_intname, i.int_status, "
        "i.l2_frame, i.l2_isdn FROM " +
        db::quote_identifier(tables.rout_dev_table) + " AS d INNER JOIN " +
        db::quote_identifier(tables.route_ip_table) +
        " AS i ON d.dev_no = i.ref ORDER BY i.rowid, d.rowid");
    const std::unordered_set<std::string> frame_relay = read_frame_relay_interfaces(session);
    for (; !rows.eof(); rows.move_next()) {
        InterfaceEnd end{rows.text(0), rows.text(1), rows.text(2), rows.text(3),
                         rows.field(4).to_int() != 0};
        end.frame_relay = frame_relay.count(name_key(end.device, end.interface)) != 0;
        end.l2_frame = rows.field(5).to_bool();
        end.l2_isdn = rows.field(6).to_bool();
        ends.push_back(std::move(end));
    }
    return read(session, tables, std::move(ends), read_switches(session));
}

InterfaceStates InterfaceStates::read(db::DatabaseSession& session,
                                      const state::NetworkTableSet& tables,
                                      std::vector<InterfaceEnd> ends,
                                      std::vector<std::string> switches) {
    const std::unordered_set<std::string> shut_ports = read_shut_ports(session, tables, switches);
    std::unordered_set<std::string> switch_names;
    for (const auto& device : switches) switch_names.insert(text::lower(device));
    // A switch port is enabled unless its stored key is among the shut ports, whatever int_status
    // said.
    for (auto& end : ends)
        if (switch_names.count(text::lower(end.device)))
            end.admin_up =
                shut_ports.count(name_key(end.device, switch_port_key(end.interface))) == 0;
    return InterfaceStates(std::move(ends), std::move(switches));
}

std::string_view InterfaceStates::interface_of(const Name& name) const {
    return name.alias == kNone ? std::string_view(ends_[name.end].interface)
                               : std::string_view(aliases_[name.alias]);
}

std::size_t InterfaceStates::find(std::string_view device, std::string_view interface) const {
    const std::size_t at = by_name_.find(
        text::FoldedHasher().add(device).add('\n').add(interface).value(), [&](std::size_t held) {
            return text::iequals(ends_[names_[held].end].device, device) &&
                   text::iequals(interface_of(names_[held]), interface);
        });
    return at == PositionIndex::npos ? kNone : names_[at].end;
}

bool InterfaceStates::is_switch(std::string_view device) const {
    return switch_of_.find(text::FoldedHasher().add(device).value(), [&](std::size_t held) {
        return text::iequals(switches_[held], device);
    }) != PositionIndex::npos;
}

// A subinterface counts as enabled only while its main interface is enabled too.
bool InterfaceStates::effective_admin_up(std::size_t i) const {
    const std::size_t main = links_[i].main;
    return ends_[i].admin_up && (main == kNone || ends_[main].admin_up);
}

// The layer-2 flags are read only for an interface that is neither a subinterface nor a carrier of
// subinterfaces.
bool InterfaceStates::own_link_layer_up(std::size_t i) const {
    const InterfaceEnd& end = ends_[i];
    const Links& links = links_[i];
    // A circuit's link is the subinterface's, which its circuit stands for.
    if (links.main != kNone || links.carries_subinterfaces) return true;
    return reachability::link_layer_up(links.kind, end.frame_relay, end.l2_frame, end.l2_isdn);
}

InterfaceState InterfaceStates::physical(std::size_t i) const {
    const Links& links = links_[i];
    LineFacts facts;
    facts.kind = links.kind;
    facts.on_switch = links.on_switch;
    facts.admin_up = ends_[i].admin_up;
    facts.cabled = links.far != kNone || links.subinterface_cabled;
    // With no far end, which includes a main interface cabled only through a subinterface, the far
    // side counts as enabled.
    facts.far_admin_up = links.far == kNone || effective_admin_up(links.far);
    facts.link_layer_up = own_link_layer_up(i);
    return line_state(facts);
}

// The line follows the carrying main interface. The protocol also needs a cabled far end that is
// enabled itself and whose main, if any, is enabled.
InterfaceState InterfaceStates::subinterface(std::size_t i) const {
    const Links& links = links_[i];
    if (!ends_[i].admin_up) return {true, false, false};
    const InterfaceState carrier = links.main != kNone ? physical(links.main) : InterfaceState{};
    const bool far_up = links.far != kNone && effective_admin_up(links.far);
    return {false, carrier.line_up, carrier.protocol_up && far_up};
}

// A dot in the stored name chooses subinterface rules. A switch port can also be found by its
// "FastEthernet" alias, and an unknown name gives no state.
std::optional<InterfaceState> InterfaceStates::of(std::string_view device,
                                                  std::string_view interface) const {
    const std::size_t end = find(device, interface);
    if (end == kNone) return std::nullopt;
    if (ends_[end].interface.find('.') != std::string::npos) return subinterface(end);
    return physical(end);
}

// An unknown interface carries nothing; a known one carries traffic only while its protocol is up.
bool InterfaceStates::carries_traffic(std::string_view device, std::string_view interface) const {
    const auto state = of(device, interface);
    return state && state->protocol_up;
}

}  // namespace vexlab::reachability
