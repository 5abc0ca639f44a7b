/*
 * Turns a typed show command into its listing. show_key builds a lookup key from the canonical
 * words, with the device's kind word in second place. build_show_output rewrites some keys (switch
 * ports, serial interfaces, Frame Relay PVCs), then does one of three things: runs a builder from
 * show_listings, expands the template once per interface, or expands the template block for the
 * key. For block expansion it supplies the interface, the typed port, the PVC and facts computed
 * on demand. Builders marked Direct append their text unchanged, and every other result goes
 * through read_back. The interface states are read at most once per listing and passed from the
 * serial step to the fact lookup.
 */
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
#include "commands/show/ip_protocols_output.h"
#include "commands/show/ip_route_output.h"
#include "commands/show/isdn_output.h"
#include "commands/show/line_state.h"
#include "commands/show/ospf_database_output.h"
#include "commands/show/ospf_interface_output.h"
#include "commands/show/ospf_neighbor_output.h"
#include "commands/show/ospf_process_output.h"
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
    // A device with no startup-config cell falls through to the template like a saved one. Only a
    // cell that is present and holds empty text or the nill marker gives the not-present message.
    if (!cell) return std::nullopt;
    const std::string saved = cell->to_text();
    if (!saved.empty() && saved != state::marker::kNill) return std::nullopt;
    return std::string(kStartupConfigNotPresent) + kCrLf;
}

// The facts of the interface a block lists (`port`, a switch port when the
// line typed one): its state and a serial line's signals from the network's
// states (read at the first such field), the model's serial hardware and a
// switch port's bandwidth.
std::optional<std::string> interface_fact(const ShowContext& context, const std::string& port,
                                          bool typed_port, const std::string& name,
                                          std::optional<reachability::InterfaceStates>& states) {
    const std::string lower = text::lower(name);
    // Names ending in "line" or "prot", and serial_signals, need the states. They are read at the
    // first such field and kept in the caller's optional for every later field.
    if (lower.ends_with("line") || lower.ends_with("prot") || lower == "serial_signals") {
        if (!states) states = network_states(context);
        if (lower != "serial_signals") return state_field(*states, context.device, port, name);
        const auto line = states->of(context.device, port);
        // The signals follow line_up; a port the states do not know counts as line down.
        return serial_signals(line && line->line_up);
    }
    if (lower == "serial_hardware") return serial_hardware(context);
    // Bandwidth is answered here only for a typed switch port; otherwise the name is left
    // unanswered by this lookup.
    if (lower == "bw" && typed_port) return port_bandwidth(context, port);
    return std::nullopt;
}

// The facts a template block may name besides the settings and the
// interface's columns.  Each set is worked out when a field first names one
// of its facts, so a listing that names none costs no query; `states` are
// the network's states when the listing has read them already.
using Facts = std::vector<std::pair<std::string, std::string>>;
std::function<std::optional<std::string>(const std::string&)> block_facts(
    const ShowContext& context, const std::string& interface, const std::string& typed_port,
    std::optional<reachability::InterfaceStates> states) {
    struct Cache {
        std::optional<Facts> counts, vtp;
        std::optional<reachability::InterfaceStates> states;
    };
    // The cache is shared because the returned std::function may be copied and every copy must see
    // the sets already computed. The context is captured by reference, so the function must not
    // outlive it.
    const auto cache = std::make_shared<Cache>();
    cache->states = std::move(states);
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
        // "port" answers with the text as typed, not the stored name.
        if (lower == "port" && !typed_port.empty()) return typed_port;
        if (auto fact = interface_fact(context, port, !typed_port.empty(), name, cache->states))
            return fact;
        // Every name ending in "_interfaces" comes from one interface_count_facts call; a name
        // missing from that set stays unanswered.
        if (lower.ends_with("_interfaces")) {
            if (!cache->counts) cache->counts = interface_count_facts(context);
            return find(*cache->counts, name);
        }
        // Both VTP names share a single vtp_facts read.
        if (lower == "vlan_count" || lower == "revision_number") {
            if (!cache->vtp) cache->vtp = vtp_facts(context);
            return find(*cache->vtp, name);
        }
        return std::nullopt;
    };
}

// A builder that always answers.
template <std::string (*Build)(const ShowContext&)>
std::optional<std::string> always(const ShowContext& context) {
    // Adapts a builder that returns a plain string to the table's optional signature. An empty
    // optional is left to builders that may decline, such as unsaved_startup_config.
    return Build(context);
}

}  // namespace

const std::vector<ShowListing>& show_listings() {
    // Built once, on the first call. Each key must equal what show_key and build_show_output
    // produce, for example "show Router ip route" for "show ip route" typed on a router.
    static const std::vector<ShowListing> listings = {
        {"show history", ShowListing::Writing::Direct,
         [](const ShowContext& c) -> std::optional<std::string> {
             return build_history_output(c.history);
         }},
        {"show clock", ShowListing::Writing::Direct,
         [](const ShowContext& c) -> std::optional<std::string> {
             return build_clock_output(c.now);
         }},
        {"show Switch interfaces trunk", ShowListing::Writing::Direct, always<build_trunk_output>},
        {"show Switch vlan", ShowListing::Writing::Direct, always<build_vlan_output>},
        {"show Router frame-relay map", ShowListing::Writing::ReadBack,
         always<build_frame_relay_map_output>},
        {"show Router running-config", ShowListing::Writing::ReadBack,
         always<build_running_config_output>},
        {"show Router protocols", ShowListing::Writing::ReadBack, always<build_protocols_output>},
        {"show Router ip interface brief", ShowListing::Writing::ReadBack,
         always<build_ip_interface_brief_output>},
        {"show Router ip ospf", ShowListing::Writing::ReadBack, always<build_ospf_process_output>},
        {"show Router ip ospf neighbor", ShowListing::Writing::ReadBack,
         always<build_ospf_neighbor_output>},
        {"show Router ip ospf database", ShowListing::Writing::ReadBack,
         always<build_ospf_database_output>},
        {"show Router ip ospf interface", ShowListing::Writing::ReadBack,
         always<build_ospf_interface_output>},
        {"show Router ip route", ShowListing::Writing::ReadBack, always<build_ip_route_output>},
        {"show Router ip protocols", ShowListing::Writing::ReadBack,
         always<build_ip_protocols_output>},
        {"show Router ip nat translations", ShowListing::Writing::ReadBack,
         always<build_nat_translations_output>},
        {"show Router access-lists", ShowListing::Writing::ReadBack,
         always<build_access_lists_output>},
        {"show Router isdn status", ShowListing::Writing::ReadBack,
         always<build_isdn_status_output>},
        // A saved (or erased) startup configuration is listed by the template.
        {"show Router startup-config", ShowListing::Writing::ReadBack, unsaved_startup_config},
        {"show Switch startup-config", ShowListing::Writing::ReadBack, unsaved_startup_config},
        {"show Router cdp neighbors", ShowListing::Writing::ReadBack,
         always<build_cdp_neighbors_output>},
        {"show Switch cdp neighbors", ShowListing::Writing::ReadBack,
         always<build_cdp_neighbors_output>},
        {"show Router cdp neighbors detail", ShowListing::Writing::ReadBack,
         always<build_cdp_neighbors_detail_output>},
        {"show Switch cdp neighbors detail", ShowListing::Writing::ReadBack,
         always<build_cdp_neighbors_detail_output>},
        {"show Router sessions", ShowListing::Writing::ReadBack, always<build_sessions_output>},
        {"show Switch sessions", ShowListing::Writing::ReadBack, always<build_sessions_output>},
        {"show Router users", ShowListing::Writing::ReadBack, always<build_users_output>},
        {"show Switch users", ShowListing::Writing::ReadBack, always<build_users_output>},
        {"show Router controllers serial", ShowListing::Writing::ReadBack,
         always<build_serial_controller_output>},
        {"show Router dialer", ShowListing::Writing::ReadBack, always<build_dialer_output>},
    };
    return listings;
}

std::string device_word(state::DeviceKind kind, const std::string& device_model) {
    if (kind == state::DeviceKind::Router) return "Router";
    if (kind == state::DeviceKind::Switch) return "Switch";
    // For any kind other than router or switch, the model itself is the word.
    return device_model;
}

std::string show_key(const std::vector<std::string>& command_words, state::DeviceKind kind,
                     const std::string& device_model) {
    const std::string w1 = command_words.size() > 1 ? command_words[1] : std::string();
    // History and clock keys carry no device word. Empty words at argument positions are skipped,
    // so the words show, interfaces, serial, "" on a router give "show Router interfaces serial".
    std::string key = w1 == "history" || w1 == "clock" ? std::string("show")
                                                       : "show " + device_word(kind, device_model);
    for (std::size_t i = 1; i < command_words.size(); ++i)
        if (!command_words[i].empty()) key += " " + command_words[i];
    return key;
}

std::string build_history_output(const std::vector<std::string>& history) {
    std::string text;
    // Entries start at index 1, and empty entries are skipped.
    for (std::size_t i = 1; i < history.size(); ++i)
        if (!history[i].empty()) text += history[i] + kCrLf;
    return text;
}

std::string build_clock_output(std::time_t now) {
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm parts{};
    // localtime_r is the POSIX call and uses the local time zone.
    localtime_r(&now, &parts);
    // The fields are not zero-padded, so a time of 09:05:07 prints as "9:5:7".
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
    // A switchport listing is recognised by the words themselves, whatever key show_key built;
    // typed_word(3) keeps the port number as typed for the block's field names.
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

    // The network's states, read once for the listing where a part of it
    // before the template needs them.
    std::optional<reachability::InterfaceStates> states;
    const std::vector<std::string> key_words = text::split(key, " ");
    // Only a four-word key of the form show, kind, interfaces, serial reads the Frame Relay
    // sections.
    if (key_words.size() == 4 && key_words[2] == "interfaces" && key_words[3] == "serial") {
        states = network_states(context);
        SerialSections sections = build_serial_sections(context, inputs.interface, *states);
        // With no map rows but Frame Relay encapsulation, the template block for the key with "
        // framerelay" appended is used instead.
        if (sections.use_frame_relay_block) key += " framerelay";
        if (!sections.text.empty()) {
            out.text = std::move(sections.text);
            // The sections go straight into out.text ahead of the listing, and the flag tells the
            // template expansion they are already shown.
            inputs.serial_sections_shown = true;
        }
    }

    std::vector<Circuit> circuits;
    if (key == "show Router frame-relay pvc") {
        circuits = frame_relay_pvc_lookup(context);
        // A device with no PVCs gets only the message; no template block is read.
        if (circuits.empty()) {
            out.text = std::string(kNoPvcMessage) + kCrLf;
            return out;
        }
        key = kPvcBlockKey;
    }

    std::string written;
    const ShowListing* listing = nullptr;
    // The loop does not stop at a match, so a key listed twice takes its last entry.
    for (const auto& each : show_listings())
        if (each.key == key) listing = &each;
    std::optional<std::string> lines = listing ? listing->build(context) : std::nullopt;
    // Direct output is appended as built; a builder's other output goes through read_back below
    // like template text.
    if (lines && listing->writing == ShowListing::Writing::Direct) {
        out.text += *lines;
    } else if (lines) {
        written = std::move(*lines);
    } else if (per_interface_key(key)) {
        written =
            expand_template_per_interface(read_template_file(context.template_path), key, context);
    } else if (key == "show Router interfaces loopback" && loopback_disabled(context)) {
        out.text = std::string(kLoopbackDisabledMessage) + kCrLf;
        return out;
    } else {
        const auto lines = read_template_file(context.template_path);
        const std::string listing_key = key;
        // model_block_key may swap the key for a model-specific block. listing_key keeps the
        // original so the MAC-table and switch running-config checks below still match.
        key = model_block_key(lines, key, context.session, context.device);
        // The states read for a serial listing move into the fact lookup, so they are not read
        // again.
        inputs.fact = block_facts(context, inputs.interface, inputs.typed_port, std::move(states));
        // Without circuits, one empty circuit expands the block once with empty PVC inputs; with
        // PVCs, the block is expanded once per circuit with its interface and DLCI.
        if (circuits.empty()) circuits.push_back({});
        for (const auto& circuit : circuits) {
            inputs.pvc_interface = circuit.interface;
            inputs.pvc_dlci = circuit.dlci;
            written += expand_template_blocks(lines, key, context, inputs);
        }
        // What a switch keeps in its address tables is listed beside the
        // settings the template reads.
        if (listing_key == kMacTableKey)
            written += mac_table_rows(context);
        else if (listing_key == kSwitchRunningConfigKey)
            written = with_switch_addresses(context, written);
    }
    // The collected listing text is handed to read_back together with out.text, which may already
    // hold the serial sections.
    read_back(out.text, written);
    return out;
}

}  // namespace vexlab::commands::show
