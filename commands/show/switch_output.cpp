#include "commands/show/switch_output.h"

#include <algorithm>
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

// The switch's model's names of its ports.
SwitchPortNames port_names(const ShowContext& context) {
    const DeviceScope scope{context.session, context.tables, context.device};
    return switch_port_names(switch_model(scope));
}

// What the port column puts before a port's number: "fa0/", or "e0/" on a
// 1912.
std::string brief_port_prefix(const ShowContext& context) {
    return port_names(context).brief;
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

// The port column's name of a port kept as typed ("0/3"): "fa0/3", or
// "e0/3" on a 1912.
std::string brief_port_name(const SwitchPortNames& names, const std::string& port) {
    std::string stem = names.brief;
    if (stem.ends_with("0/")) stem.resize(stem.size() - 2);
    return stem + port;
}

struct StaticEntry {
    std::string vlan, address, port;
};

// The switch's static entries of the MAC table in the order they were added.
std::vector<StaticEntry> static_entries(const ShowContext& context) {
    std::vector<StaticEntry> entries;
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT vla_num, mac_addr, ports FROM " + db::quote_identifier("mac_addr") +
                 " WHERE type = 'static' AND (device = ? OR coalesce(device, '') = '')"
                 " ORDER BY rowid",
             {context.device});
         !rows.eof(); rows.move_next())
        entries.push_back({rows.text(0), rows.text(1), rows.text(2)});
    return entries;
}

struct SecureAddress {
    std::string port, address;
};

// The secure addresses of the switch's ports in the order they were added.
std::vector<SecureAddress> secure_addresses(const ShowContext& context) {
    std::vector<SecureAddress> addresses;
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT port, mac_addr FROM " + db::quote_identifier("port_security") +
                 " WHERE device = ? OR coalesce(device, '') = '' ORDER BY rowid",
             {context.device});
         !rows.eof(); rows.move_next())
        addresses.push_back({rows.text(0), rows.text(1)});
    return addresses;
}

// A row of the MAC table listing, in the columns of its fixed rows
// (" All    000d.bd0c.7d40    STATIC      CPU").
std::string mac_table_row(const std::string& vlan, const std::string& address,
                          const std::string& port) {
    return right_aligned(vlan, 4) + blanks(4) + padded(address, 18) + padded("STATIC", 12) + port;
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

std::string mac_table_rows(const ShowContext& context) {
    const SwitchPortNames names = port_names(context);
    std::string rows;
    for (const auto& entry : static_entries(context))
        rows +=
            mac_table_row(entry.vlan, entry.address, brief_port_name(names, entry.port)) + kCrLf;
    const SettingsColumn settings(context.session, context.tables, context.device);
    for (const auto& secure : secure_addresses(context)) {
        // A secure address is in the VLAN of its port; a switch that keeps no
        // VLAN for the port has it in the default VLAN.
        std::string vlan = text::trim(settings.text(kStoredPortWord + secure.port + "_vlan"));
        if (vlan.empty()) vlan = "1";
        rows += mac_table_row(vlan, secure.address, brief_port_name(names, secure.port)) + kCrLf;
    }
    return rows;
}

std::string with_switch_addresses(const ShowContext& context, const std::string& written) {
    const std::vector<StaticEntry> entries = static_entries(context);
    const std::vector<SecureAddress> secure = secure_addresses(context);
    if (entries.empty() && secure.empty()) return written;
    const std::string keyword = port_names(context).keyword;
    std::vector<std::string> lines = text_lines(written);
    const auto is_section_of = [&](const std::string& line, const std::string& port) {
        return text::iequals(text::trim(line), "interface " + keyword + port);
    };

    // Each port's sticky addresses close its section, ahead of its "!".
    for (const auto& address : secure) {
        auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return is_section_of(line, address.port);
        });
        if (at == lines.end()) continue;
        at = std::find_if(at, lines.end(), [](const std::string& line) { return line == "!"; });
        lines.insert(at, " switchport port-security mac-address sticky " + address.address);
    }

    // The static entries are global settings: they stand before the first
    // port's section (before "end" when the configuration lists no port).
    std::vector<std::string> global;
    for (const auto& entry : entries)
        global.push_back("mac-address-table static " + entry.address + " vlan " + entry.vlan +
                         " interface " + keyword + entry.port);
    if (!global.empty()) {
        global.emplace_back("!");
        auto place = std::find_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.starts_with("interface " + keyword);
        });
        if (place == lines.end()) place = std::find(lines.begin(), lines.end(), "end");
        lines.insert(place, global.begin(), global.end());
    }

    std::string text;
    for (const auto& line : lines) text += line + kCrLf;
    return text;
}

}  // namespace vexlab::commands::show
