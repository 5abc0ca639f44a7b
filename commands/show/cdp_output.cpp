#include "commands/show/cdp_output.h"

#include <optional>
#include <vector>

#include "commands/show/device_facts.h"
#include "commands/show/line_state.h"
#include "commands/show/show_tables.h"
#include "platform/text.h"
#include "reachability/ipv4.h"
#include "state/devices.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

// The catalogue writes "disable" for "no cdp run" and "disabled" for "no cdp
// enable" on an interface.
bool turned_off(const std::string& value) {
    return text::iequals(value, "disable") || text::iequals(value, "disabled");
}

// The interface as the CDP table abbreviates it: "Serial0/1" is "Ser 0/1".
std::string short_interface(const std::string& name) {
    std::size_t digits = 0;
    while (digits < name.size() && !(name[digits] >= '0' && name[digits] <= '9')) ++digits;
    const std::string word = name.substr(0, digits), number = name.substr(digits);
    if (text::iequals(word, "FastEthernet")) return "Fas " + number;
    if (text::iequals(word, "Ethernet")) return "Eth " + number;
    if (text::iequals(word, "Serial")) return "Ser " + number;
    if (text::iequals(word, "BRI")) return "BRI " + number;
    return name;
}

// Capabilities and platform by model.
struct CdpIdentity {
    const char* capability;
    std::string platform;
};
CdpIdentity identity(const state::DeviceRecord& record) {
    if (record.kind == state::DeviceKind::Switch) {
        if (record.model == "1912") return {"S", "1900"};
        return {"S I", "WS-C" + record.model};
    }
    if (record.model == "2501" || record.model == "2503") return {"R", "2500"};
    return {"R", record.model};
}

// A setting of a device as text; empty when it has none.
std::string setting(const SettingsColumn& settings, const std::string& key) {
    const std::string value = settings.text(key);
    return value == state::marker::kNill ? std::string() : value;
}

// Whether an interface's line protocol is up.
bool protocol_up(const reachability::InterfaceStates& states, const std::string& device,
                 const std::string& interface) {
    const auto line = states.of(device, interface);
    return line && line->protocol_up;
}

// The address a neighbour advertises: the address of its interface on the
// link, or a switch's management address (its ports have none).
std::string advertised_address(const SettingsColumn& settings, const state::DeviceRecord& device,
                               const LinkRow& row) {
    const std::string address = device.kind == state::DeviceKind::Switch
                                    ? setting(settings, "FastEthernet1_ip_address")
                                    : row.ip;
    return reachability::parse_ipv4(address) ? address : std::string();
}

// A neighbour as CDP hears it over one link of this device; the interfaces
// as the routers name them.
struct Neighbour {
    std::string host, local_interface, far_interface, holdtime, address;
    CdpIdentity who;
};

// The routers and switches cabled to this device whose link is up at both
// ends and where both devices and both interfaces run CDP, in the order of
// this device's rows; nothing when this device has CDP turned off.
std::optional<std::vector<Neighbour>> neighbours(const ShowContext& context) {
    const SettingsColumn own_settings(context.session, context.tables, context.device);
    if (turned_off(setting(own_settings, "cdp_run"))) return std::nullopt;
    std::vector<Neighbour> heard;
    const auto own = state::find_device(context.session, context.device);
    if (!own) return heard;
    const reachability::InterfaceStates states = network_states(context);
    for (const auto& link : link_rows(context, context.device)) {
        if (!names_device(link.far_device) || !protocol_up(states, context.device, link.int_name))
            continue;
        const auto far = state::find_device(context.session, link.far_device);
        if (!far || far->kind == state::DeviceKind::Pc) continue;
        const auto far_link = link_row(context, link.far_device, link.far_interface);
        if (!far_link) continue;
        const SettingsColumn far_settings(context.session, context.tables, link.far_device);
        if (!protocol_up(states, link.far_device, link.far_interface) ||
            turned_off(interface_detail(context, context.device, link.int_name, "cdp_enable")) ||
            turned_off(
                interface_detail(context, link.far_device, link.far_interface, "cdp_enable")) ||
            turned_off(setting(far_settings, "cdp_run")))
            continue;
        Neighbour each{setting(far_settings, "hostname"),
                       router_interface_name(context, context.device, link.int_name),
                       router_interface_name(context, link.far_device, link.far_interface),
                       setting(far_settings, "cdp_holdtime"),
                       advertised_address(far_settings, *far, *far_link),
                       identity(*far)};
        if (each.host.empty()) each.host = link.far_device;
        if (each.holdtime.empty()) each.holdtime = "180";
        heard.push_back(std::move(each));
    }
    return heard;
}

std::string not_enabled() {
    return std::string("% CDP is not enabled") + kCrLf;
}

// The capability letters as the detail listing spells them.
std::string capability_words(std::string_view letters) {
    std::string words;
    for (const auto& letter : text::split(std::string(letters), " ")) {
        if (letter == "R") words += "Router ";
        if (letter == "S") words += "Switch ";
        if (letter == "I") words += "IGMP ";
    }
    return words;
}

}  // namespace

std::string build_cdp_neighbors_output(const ShowContext& context) {
    const auto heard = neighbours(context);
    if (!heard) return not_enabled();
    std::string text =
        "Capability Codes: R - Router, T - Trans Bridge, B - Source Route Bridge\r\n"
        "                  S - Switch, H - Host, I - IGMP, r - Repeater\r\n"
        " \r\n"
        "Device ID        Local Intrfce     Holdtme    Capability  Platform  Port ID\r\n";
    for (const auto& each : *heard)
        text += padded(each.host, 17) + padded(short_interface(each.local_interface), 18) +
                padded(each.holdtime, 11) + padded(each.who.capability, 12) +
                padded(each.who.platform, 10) + short_interface(each.far_interface) + kCrLf;
    return text;
}

std::string build_cdp_neighbors_detail_output(const ShowContext& context) {
    const auto heard = neighbours(context);
    if (!heard) return not_enabled();
    std::string text;
    for (const auto& each : *heard) {
        text += std::string("-------------------------") + kCrLf;
        text += "Device ID: " + each.host + kCrLf;
        text += std::string("Entry address(es): ") + kCrLf;
        if (!each.address.empty()) text += "  IP address: " + each.address + kCrLf;
        text += "Platform: cisco " + each.who.platform +
                ",  Capabilities: " + capability_words(each.who.capability) + kCrLf;
        text += "Interface: " + each.local_interface +
                ",  Port ID (outgoing port): " + each.far_interface + kCrLf;
        text += "Holdtime : " + each.holdtime + " sec" + kCrLf;
        text += kCrLf;
    }
    return text;
}

}  // namespace vexlab::commands::show
