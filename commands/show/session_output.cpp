#include "commands/show/session_output.h"

#include <algorithm>
#include <vector>

#include "commands/show/device_facts.h"
#include "commands/show/probe_commands.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "state/device_settings.h"
#include "state/devices.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

// The device's address when it has exactly one: its interface addresses
// and a switch's management address.
std::string single_address(const ShowContext& context, const std::string& device) {
    std::vector<std::string> addresses;
    auto add = [&](const std::string& address) {
        if (is_address(address) &&
            std::find(addresses.begin(), addresses.end(), address) == addresses.end())
            addresses.push_back(address);
    };
    for (const auto& link : link_rows(context, device)) add(link.ip);
    add(setting_of(context, device, "FastEthernet1_ip_address"));
    return addresses.size() == 1 ? addresses.front() : std::string();
}

// The absolute number of the first virtual terminal line: after the console
// and the auxiliary line on a 2500, after the console and the 64 lines kept
// for the slots and the auxiliary line on a 2600, after the console on a
// switch.
std::string first_vty_line(const std::string& device_model, state::DeviceKind kind) {
    if (kind == state::DeviceKind::Switch) return "1";
    if (device_model.rfind("26", 0) == 0) return "66";
    return "2";
}

}  // namespace

std::string build_sessions_output(const ShowContext& context) {
    std::string text = "Conn Host                Address             Byte  Idle Conn Name\r\n";
    for (const auto& session : held_sessions(context.session, context.tables, context.device)) {
        const std::string host = host_name_of(context, session.device);
        text += right_aligned(std::to_string(session.number), 4) + " " + padded(host, 20) +
                padded(single_address(context, session.device), 20) + right_aligned("0", 4) +
                right_aligned("0", 6) + " " + host + kCrLf;
    }
    return text;
}

std::string build_users_output(const ShowContext& context) {
    std::string text = "    Line       User       Host(s)              Idle       Location\r\n";
    // The line in use names the hosts of the sessions the device holds, the
    // ones its show sessions lists.
    std::string hosts;
    for (const auto& session : held_sessions(context.session, context.tables, context.device))
        hosts += (hosts.empty() ? "" : ", ") + host_name_of(context, session.device);
    if (hosts.empty()) hosts = "idle";
    const auto sessions = open_sessions(context.session, context.tables);
    const bool reached_by_telnet =
        !context.home_device.empty() && !text::iequals(context.home_device, context.device) &&
        std::any_of(sessions.begin(), sessions.end(),
                    [&](const auto& s) { return text::iequals(s.device, context.device); });
    std::string line = "*  0 " + padded("con 0", 21);
    if (reached_by_telnet) {
        const auto record = state::find_device(context.session, context.device);
        const std::string number = record ? first_vty_line(record->model, record->kind) : "2";
        line = "*" + right_aligned(number, 3) + " " + padded("vty 0", 21);
    }
    return text + line + padded(hosts, 21) + "00:00:00" + kCrLf;
}

}  // namespace vexlab::commands::show
