#include "commands/show/switch_output.h"

#include <iterator>
#include <optional>
#include <set>

#include "commands/config/switching.h"
#include "commands/show/line_state.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "platform/line_file.h"
#include "platform/text.h"

namespace vexlab::commands::show {

namespace {

std::string port_key(int port, const char* setting) {
    return kStoredPortWord + ("0/" + std::to_string(port)) + setting;
}

// What the port column puts before a port's number: "fa0/", or "e0/" on a
// 1912.
std::string brief_port_prefix(const ShowContext& context) {
    const DeviceScope scope{context.session, context.tables, context.device};
    return switch_port_names(switch_model(scope)).brief;
}

// A cell holding a whole number (blanks around it allowed), of at most nine
// digits.
std::optional<long long> whole_number(const std::string& cell) {
    return platform::whole_number(cell, -999'999'999, 999'999'999);
}

// The ports of a VLAN, as "fa0/2,fa0/5".
std::string port_list(const std::string& prefix, const SettingsColumn& settings, long long vlan) {
    std::string list;
    for (int port = 1; port <= kSwitchPorts; ++port) {
        if (whole_number(settings.text(port_key(port, "_vlan"))) != vlan) continue;
        if (!list.empty()) list += ",";
        list += prefix + std::to_string(port);
    }
    return list;
}

// The VLANs that exist, as a trunk lists them: VLAN 1 and every VLAN of the
// list a trunk allows (1 to 4094), in order, runs of numbers joined by a
// dash ("1-3,20").
std::string existing_vlans(const ShowContext& context) {
    std::set<long long> numbers{1};
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT vlan_num FROM " + db::quote_identifier("vlan_info") + " ORDER BY rowid");
         !rows.eof(); rows.move_next())
        if (const auto vlan = whole_number(rows.text(0)); vlan && *vlan >= 1 && *vlan <= 4094)
            numbers.insert(*vlan);
    std::string list;
    for (auto first = numbers.begin(); first != numbers.end();) {
        auto last = first;
        while (std::next(last) != numbers.end() && *std::next(last) == *last + 1) ++last;
        if (!list.empty()) list += ",";
        list += std::to_string(*first);
        if (last != first) list += "-" + std::to_string(*last);
        first = std::next(last);
    }
    return list;
}

}  // namespace

std::string build_vlan_output(const ShowContext& context) {
    const SettingsColumn settings(context.session, context.tables, context.device);
    const std::string prefix = brief_port_prefix(context);
    std::string text = "VLAN" + blanks(3) + "NAME" + blanks(27) + "Status" + blanks(25) + "Ports";
    text += kCrLf + std::string(68, '-');
    text += kCrLf + ("1" + blanks(7) + "default" + blanks(30) + "active" + blanks(24) +
                     port_list(prefix, settings, 1));
    text += kCrLf;
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT * FROM " + db::quote_identifier("vlan_info") + " ORDER BY rowid");
         !rows.eof(); rows.move_next()) {
        const auto vlan = whole_number(rows.text(0));
        text += kCrLf + (rows.text(0) + blanks(7) + rows.text(1) + blanks(24) + "active" +
                         blanks(25) + (vlan ? port_list(prefix, settings, *vlan) : std::string()));
    }
    text += kCrLf;
    return text;
}

std::vector<std::pair<std::string, std::string>> vtp_facts(const ShowContext& context) {
    const long long others = context.session
                                 .scalar("SELECT count(DISTINCT vlan_num) FROM " +
                                         db::quote_identifier("vlan_info") + " WHERE vlan_num <> 1")
                                 .to_int();
    const SettingsColumn settings(context.session, context.tables, context.device);
    auto revision = whole_number(settings.text(kVtpRevisionKey));
    // A switch in transparent mode shows revision 0, whatever a file kept.
    if (text::iequals(settings.text("vtp_mode"), kVtpTransparent)) revision = 0;
    return {{"vlan_count", std::to_string(1 + others)},
            {"revision_number", std::to_string(revision && *revision > 0 ? *revision : 0)}};
}

std::string port_bandwidth(const ShowContext& context, const std::string& port) {
    const SettingsColumn settings(context.session, context.tables, context.device);
    return whole_number(settings.text(port + "_speed")) == 10 ? "10000" : "100000";
}

std::string build_trunk_output(const ShowContext& context) {
    const SettingsColumn settings(context.session, context.tables, context.device);
    const reachability::InterfaceStates states = network_states(context);
    const std::string prefix = brief_port_prefix(context);
    std::string text = "Port   Mode   Enacpsulation   Status    Native vlan";
    std::string allowed = "Port   vlans allowed on trunk";
    std::string active = "Port   vlans allowed and active in management domain ";
    std::string forwarding = "Port   vlans in spanning tree forwarding state and not pruned";
    const std::string vlans = existing_vlans(context);
    for (int port = 1; port <= kSwitchPorts; ++port) {
        if (settings.text(port_key(port, "_trunk_opmode")) != "trunk") continue;
        const auto state = states.of(context.device, port_key(port, ""));
        if (!state || !state->protocol_up) continue;
        const std::string name = prefix + std::to_string(port);
        text += kCrLf +
                (name + "  on" + blanks(10) + "802.1q" + blanks(11) + "trunking" + blanks(6) + "1");
        allowed += kCrLf + (name + "  1-4094");
        active += kCrLf + (name + "  " + vlans);
        forwarding += kCrLf + (name + "  " + vlans);
    }
    const std::string gap = std::string(kCrLf) + kCrLf;
    return text + gap + allowed + gap + active + gap + forwarding + kCrLf;
}

}  // namespace vexlab::commands::show
