#include "commands/show/show_output.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "commands/config/switching.h"
#include "commands/show/access_list_output.h"
#include "commands/show/cdp_output.h"
#include "commands/show/frame_relay_output.h"
#include "commands/show/interface_output.h"
#include "commands/show/isdn_output.h"
#include "commands/show/line_state.h"
#include "commands/show/routing_output.h"
#include "commands/show/running_config.h"
#include "commands/show/session_output.h"
#include "commands/show/show_tables.h"
#include "commands/show/show_template.h"
#include "commands/show/startup_config.h"
#include "commands/show/switch_output.h"
#include "commands/show/wan_output.h"
#include "platform/text.h"
#include "state/devices.h"

namespace vexlab::commands::show {

namespace {

// The keys whose block is expanded once per interface of the device.  A
// plain "show interfaces" lists them all too: read for one interface it
// would show whichever interface an earlier command left behind.
bool per_interface_key(const std::string& key) {
    return key == "show Router interfaces" || key == "show Router cdp interface" ||
           key == "show Router ip interface" || key == kLmiKey || key == kVirtualLinksKey;
}

// A device that has saved nothing has no startup configuration to list; a
// saved (or erased) one is listed by the template.
std::optional<std::string> unsaved_startup_config(const ShowContext& context) {
    const SettingsColumn settings(context.session, context.tables, context.device);
    const auto cell = settings.cell(kStartupConfigKey);
    if (!cell) return std::nullopt;
    const std::string saved = cell->to_text();
    if (!saved.empty() && saved != state::marker::kNill) return std::nullopt;
    return std::string(kStartupConfigNotPresent) + kCrLf;
}

// The builders that need no template: the lines they write, or nothing for
// a key they do not answer.
std::optional<std::string> listing(const std::string& key, const ShowContext& context) {
    if (key == "show Router frame-relay map") return build_frame_relay_map_output(context);
    if (key == "show Router running-config") return build_running_config_output(context);
    if (key == "show Router protocols") return build_protocols_output(context);
    if (key == "show Router ip interface brief") return build_ip_interface_brief_output(context);
    if (key == "show Router ip ospf") return build_ospf_process_output(context);
    if (key == "show Router ip ospf neighbor") return build_ospf_neighbor_output(context);
    if (key == "show Router ip ospf database") return build_ospf_database_output(context);
    if (key == "show Router ip route") return build_ip_route_output(context);
    if (key == "show Router ip nat translations") return build_nat_translations_output(context);
    if (key == "show Router access-lists") return build_access_lists_output(context);
    if (key == "show Router isdn status") return build_isdn_status_output(context);
    if (key == "show Router startup-config" || key == "show Switch startup-config")
        return unsaved_startup_config(context);
    if (key == "show Router ip protocols") return build_ip_protocols_output(context);
    if (key == "show Router ip ospf interface") return build_ospf_interface_output(context);
    if (key == "show Router cdp neighbors" || key == "show Switch cdp neighbors")
        return build_cdp_neighbors_output(context);
    if (key == "show Router cdp neighbors detail" || key == "show Switch cdp neighbors detail")
        return build_cdp_neighbors_detail_output(context);
    if (key == "show Router sessions" || key == "show Switch sessions")
        return build_sessions_output(context);
    if (key == "show Router users" || key == "show Switch users")
        return build_users_output(context);
    if (key == "show Router controllers serial") return build_serial_controller_output(context);
    if (key == "show Router dialer") return build_dialer_output(context);
    return std::nullopt;
}

// The facts of the interface a block lists (`port`, a switch port when the
// line typed one): its state and a serial line's signals from the network's
// states (read at the first such field), the model's serial hardware and a
// switch port's bandwidth.
std::optional<std::string> interface_fact(const ShowContext& context, const std::string& port,
                                          bool typed_port, const std::string& name,
                                          std::optional<reachability::InterfaceStates>& states) {
    const std::string lower = text::lower(name);
    if (lower.ends_with("line") || lower.ends_with("prot") || lower == "serial_signals") {
        if (!states) states = network_states(context);
        if (lower != "serial_signals") return state_field(*states, context.device, port, name);
        const auto line = states->of(context.device, port);
        return serial_signals(line && line->line_up);
    }
    if (lower == "serial_hardware") return serial_hardware(context);
    if (lower == "bw" && typed_port) return port_bandwidth(context, port);
    return std::nullopt;
}

// The facts a template block may name besides the settings and the
// interface's columns.  Each set is worked out when a field first names one
// of its facts, so a listing that names none costs no query.
using Facts = std::vector<std::pair<std::string, std::string>>;
std::function<std::optional<std::string>(const std::string&)> block_facts(
    const ShowContext& context, const std::string& interface, const std::string& typed_port) {
    struct Cache {
        std::optional<Facts> counts, vtp;
        std::optional<reachability::InterfaceStates> states;
    };
    const auto cache = std::make_shared<Cache>();
    const auto find = [](const Facts& facts,
                         const std::string& name) -> std::optional<std::string> {
        for (const auto& [fact, value] : facts)
            if (text::iequals(fact, name)) return value;
        return std::nullopt;
    };
    // The typed port's fields are the port's own.
    const std::string port =
        typed_port.empty() ? interface : std::string(kStoredPortWord) + typed_port;
    return [&context, port, typed_port, cache,
            find](const std::string& name) -> std::optional<std::string> {
        const std::string lower = text::lower(name);
        if (lower == "port" && !typed_port.empty()) return typed_port;
        if (auto fact = interface_fact(context, port, !typed_port.empty(), name, cache->states))
            return fact;
        if (lower.ends_with("_interfaces")) {
            if (!cache->counts) cache->counts = interface_count_facts(context);
            return find(*cache->counts, name);
        }
        if (lower == "vlan_count" || lower == "revision_number") {
            if (!cache->vtp) cache->vtp = vtp_facts(context);
            return find(*cache->vtp, name);
        }
        return std::nullopt;
    };
}

}  // namespace

std::string device_word(state::DeviceKind kind, const std::string& device_model) {
    if (kind == state::DeviceKind::Router) return "Router";
    if (kind == state::DeviceKind::Switch) return "Switch";
    return device_model;
}

std::string show_key(const std::vector<std::string>& command_words, state::DeviceKind kind,
                     const std::string& device_model) {
    const std::string w1 = command_words.size() > 1 ? command_words[1] : std::string();
    std::string key = w1 == "history" || w1 == "clock" ? std::string("show")
                                                       : "show " + device_word(kind, device_model);
    for (std::size_t i = 1; i < command_words.size(); ++i)
        if (!command_words[i].empty()) key += " " + command_words[i];
    return key;
}

std::string build_history_output(const std::vector<std::string>& history) {
    std::string text;
    for (std::size_t i = 1; i < history.size(); ++i)
        if (!history[i].empty()) text += history[i] + kCrLf;
    return text;
}

std::string build_clock_output(std::time_t now) {
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm parts{};
    localtime_r(&now, &parts);
    return std::to_string(parts.tm_hour) + ":" + std::to_string(parts.tm_min) + ":" +
           std::to_string(parts.tm_sec) + " " + kMonths[static_cast<std::size_t>(parts.tm_mon)] +
           " " + std::to_string(parts.tm_mday) + " " + std::to_string(parts.tm_year + 1900) + kCrLf;
}

ShowOutput build_show_output(std::string key, const ShowContext& context) {
    ShowOutput out;
    BlockInputs inputs;

    // The switchport listing of a port is one block for every port; the
    // port goes in front of each field name.  A 1912's Ethernet0/n is kept
    // as the port of the same number, so its listings read the same fields.
    const bool switch_port = context.word(2) == "FastEthernet" || context.word(2) == "Ethernet";
    if (context.word(1) == "interfaces" && switch_port && context.word(4) == "switchport") {
        key = kSwitchportKey;
        inputs.typed_port = context.typed_word(3);
    } else if (key == "show Switch interfaces FastEthernet" ||
               key == "show Switch interfaces Ethernet") {
        key = kSwitchPortKey;
        inputs.typed_port = context.typed_word(3);
    }
    out.current_interface = context.current_interface;
    if (out.current_interface == "loopback")
        out.current_interface += std::to_string(context.loopback_number);
    inputs.interface = out.current_interface;

    const std::vector<std::string> key_words = text::split(key, " ");
    if (key_words.size() == 4 && key_words[2] == "interfaces" && key_words[3] == "serial") {
        SerialSections sections = build_serial_sections(context, inputs.interface);
        if (sections.use_frame_relay_block) key += " framerelay";
        if (!sections.text.empty()) {
            out.text = std::move(sections.text);
            inputs.serial_sections_shown = true;
        }
    }

    std::vector<Circuit> circuits;
    if (key == "show Router frame-relay pvc") {
        circuits = frame_relay_pvc_lookup(context);
        if (circuits.empty()) {
            out.text = std::string(kNoPvcMessage) + kCrLf;
            return out;
        }
        key = kPvcBlockKey;
    }

    std::string written;
    if (key == "show history") {
        out.text += build_history_output(context.history);
    } else if (key == "show clock") {
        out.text += build_clock_output(context.now);
    } else if (key == "show Switch interfaces trunk") {
        out.text += build_trunk_output(context);
    } else if (key == "show Switch vlan") {
        out.text += build_vlan_output(context);
    } else if (auto lines = listing(key, context)) {
        written = std::move(*lines);
    } else if (per_interface_key(key)) {
        written =
            expand_template_per_interface(read_template_file(context.template_path), key, context);
    } else if (key == "show Router interfaces loopback" && loopback_disabled(context)) {
        out.text = std::string(kLoopbackDisabledMessage) + kCrLf;
        return out;
    } else {
        const auto lines = read_template_file(context.template_path);
        key = model_block_key(lines, key, context.session, context.device);
        inputs.fact = block_facts(context, inputs.interface, inputs.typed_port);
        if (circuits.empty()) circuits.push_back({});
        for (const auto& circuit : circuits) {
            inputs.pvc_interface = circuit.interface;
            inputs.pvc_dlci = circuit.dlci;
            written += expand_template_blocks(lines, key, context, inputs);
        }
    }
    read_back(out.text, written);
    return out;
}

}  // namespace vexlab::commands::show
