#include "commands/show/cdp_output.h"

#include "commands/config/switching.h"
#include "commands/show/device_facts.h"
#include "commands/show/show_tables.h"
#include "platform/text.h"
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
std::string short_interface(const std::string& stored) {
    const std::string name = router_interface_name(stored);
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

// The settings key of a switch port: every model keeps its access port k
// under the 2950's name ("FastEthernet0/k"), whatever the model calls it.
std::string stored_port(const state::DeviceRecord& device, const std::string& port) {
    const std::string shown = std::string(switch_port_names(device.model).keyword) + "0/";
    if (port.size() <= shown.size() || !text::iequals(port.substr(0, shown.size()), shown))
        return port;
    return std::string(kStoredPortWord) + "0/" + port.substr(shown.size());
}

// A setting of a device as text; empty when it has none.
std::string setting(const SettingsColumn& settings, const std::string& key) {
    const std::string value = settings.text(key);
    return value == state::marker::kNill ? std::string() : value;
}

// Whether an interface's link is up at this end: a switch keeps its ports'
// state in its settings ("FastEthernet0/1_prot"), every other device in its
// routing view's row.
bool port_up(const SettingsColumn& settings, const state::DeviceRecord& device,
             const LinkRow& row) {
    if (device.kind == state::DeviceKind::Switch) {
        const std::string protocol = setting(settings, stored_port(device, row.int_name) + "_prot");
        if (!protocol.empty()) return text::iequals(protocol, "up");
    }
    return row.up;
}

}  // namespace

std::string build_cdp_neighbors_output(const ShowContext& context) {
    const SettingsColumn own_settings(context.session, context.tables, context.device);
    if (turned_off(setting(own_settings, "cdp_run")))
        return std::string("% CDP is not enabled") + kCrLf;
    std::string text =
        "Capability Codes: R - Router, T - Trans Bridge, B - Source Route Bridge\r\n"
        "                  S - Switch, H - Host, I - IGMP, r - Repeater\r\n"
        " \r\n"
        "Device ID        Local Intrfce     Holdtme    Capability  Platform  Port ID\r\n";
    const auto own = state::find_device(context.session, context.device);
    if (!own) return text;
    for (const auto& link : link_rows(context, context.device)) {
        if (!names_device(link.far_device) || !port_up(own_settings, *own, link)) continue;
        const auto far = state::find_device(context.session, link.far_device);
        if (!far || far->kind == state::DeviceKind::Pc) continue;
        const auto far_link = link_row(context, link.far_device, link.far_interface);
        if (!far_link) continue;
        const SettingsColumn far_settings(context.session, context.tables, link.far_device);
        if (!port_up(far_settings, *far, *far_link) ||
            turned_off(interface_detail(context, context.device, link.int_name, "cdp_enable")) ||
            turned_off(
                interface_detail(context, link.far_device, link.far_interface, "cdp_enable")) ||
            turned_off(setting(far_settings, "cdp_run")))
            continue;
        const CdpIdentity who = identity(*far);
        std::string holdtime = setting(far_settings, "cdp_holdtime");
        if (holdtime.empty()) holdtime = "180";
        std::string host = setting(far_settings, "hostname");
        if (host.empty()) host = link.far_device;
        text += padded(host, 17) + padded(short_interface(link.int_name), 18) +
                padded(holdtime, 11) + padded(who.capability, 12) + padded(who.platform, 10) +
                short_interface(link.far_interface) + kCrLf;
    }
    return text;
}

}  // namespace vexlab::commands::show
