/*
 * Runs the ping, traceroute and telnet commands against a network model built from the database
 * session. Each command resolves the typed word to candidate addresses, probes them in order from
 * the console's device through Forwarding, and formats the first success or a failure text. Telnet
 * also writes a session number and a telnetted-host slot into the router variables table. It
 * captures the contents version before those writes so keep_model_over_records gets the version
 * from before them. switch_console then applies a returned TelnetSession to the console state.
 */
#include "reachability/reachability_commands.h"

#include <map>

#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/forwarding.h"
#include "reachability/ipv4.h"
#include "reachability/network_model.h"
#include "reachability/network_view.h"
#include "reachability/probes.h"
#include "state/console_session.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

// Joins the "Trying" line to the failure line, and separates traceroute's partial path from its
// failure text.
constexpr const char* kCrLf = "\r\n";

// The typed target and the addresses it stands for.
struct Target {
    std::string typed;
    std::vector<std::string> addresses;  // empty: nothing to probe
};

std::string typed_target(const std::string& command_line) {
    const auto words = text::split(command_line, " ");
    return words.size() > 1 ? words[1] : std::string();
}

// An address must be four numbers 0 to 255; a word without "." names a host,
// whose switch management address or interface addresses are probed.
Target resolve_target(const NetworkView& view, const std::string& command_line) {
    Target target{typed_target(command_line), {}};
    // Any "." makes the word an address: a malformed one such as "10.0.0" yields no addresses
    // rather than a host-name lookup.
    if (target.typed.find('.') != std::string::npos) {
        if (parse_ipv4(target.typed)) target.addresses.push_back(target.typed);
        return target;
    }
    const std::string device = get_device_by_hostname(view, target.typed);
    if (device.empty()) return target;
    // A switch is probed only at its FastEthernet1 address; an empty or kUnassigned value leaves
    // the list empty, so the command reports unreachable.
    if (view.device_kind(device) == state::kind_number(state::DeviceKind::Switch)) {
        const auto address = view.setting("FastEthernet1_ip_address", device);
        if (address && !address->empty() && *address != state::marker::kUnassigned)
            target.addresses.push_back(*address);
        return target;
    }
    // Any other device contributes every assigned interface address in of_device order, which is
    // the order the commands probe them.
    for (const auto* row : view.route.of_device(device))
        if (!row->iface->ip.empty() && row->iface->ip != state::marker::kUnassigned)
            target.addresses.push_back(row->iface->ip);
    return target;
}

std::string unreachable_text(const std::string& typed) {
    return "Trying " + typed + kCrLf + "% Destination unreachable; gateway or host down";
}

// ------------------------------------------------------------ telnet

// The device a telnet target names: the device that answered the typed
// address (the inside host of a static translation answers for its inside
// global address), or the device whose host name was typed.
std::string telnet_device(const NetworkView& view, const std::string& typed,
                          const std::string& answered) {
    // Four dot-separated parts means an address was typed, so the device that answered is used
    // even when it differs from the one owning the address.
    if (text::split(typed, ".").size() == 4) return answered;
    return get_device_by_hostname(view, typed);
}

// The session number and the origin's record of the hosts it reached,
// both read from the database: the network model (network_model.h) does
// not hold them.
void record_session(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                    const NetworkView& view, const std::string& device, const std::string& origin,
                    int& count) {
    const std::string table = db::quote_identifier(tables.routervariables_table);
    // The session number is written only while the stored value equals kNill, so a device keeps
    // its first number. The count is bumped through the reference so the caller's outcome carries
    // it.
    if (const auto column = view.settings_column(device)) {
        const db::Value id = session.scalar(
            "SELECT " + db::quote_identifier(view.settings_columns[*column]) + " FROM " + table +
            " WHERE Config_Variable = 'telnetsession_id' ORDER BY rowid LIMIT 1");
        if (!id.is_null() && id.to_text() == state::marker::kNill) {
            ++count;
            session.execute("UPDATE " + table + " SET " +
                                db::quote_identifier(view.settings_columns[*column]) +
                                " = ? WHERE Config_Variable = 'telnetsession_id'",
                            {std::to_string(count)});
        }
    }
    const auto column = view.settings_column(origin);
    if (!column) return;
    const std::size_t at = *column;
    // Reads the origin's three telneted_host slots in rowid order, so the lowest free slot is
    // filled first.
    db::Recordset rows = session.open_recordset(
        "SELECT Config_Variable, " + db::quote_identifier(view.settings_columns[at]) + " FROM " +
        table +
        " WHERE Config_Variable IN ('telneted_host1', 'telneted_host2', 'telneted_host3') "
        "ORDER BY rowid");
    std::string free_key;
    for (; !rows.eof(); rows.move_next()) {
        // A device already recorded is not written again, so the slots hold no duplicates.
        if (rows.text(1) == device) return;
        if (free_key.empty() && rows.text(1) == state::marker::kNill) free_key = rows.text(0);
    }
    // When all three slots are taken, the new host is not recorded.
    if (free_key.empty()) return;
    session.execute("UPDATE " + table + " SET " + db::quote_identifier(view.settings_columns[at]) +
                        " = ? WHERE Config_Variable = ?",
                    {device, free_key});
}

}  // namespace

namespace {

// A traceroute follows its probe through at most this many routers.
constexpr std::size_t kTraceHopLimit = 30;

// The hops of a trace that answered: each address a ping from the console
// reaches, since a hop's answer comes back to the console as a ping's does.
// A trace that got lost shows the routers it went through up to the hop
// limit.
std::vector<std::string> answering_hops(const Forwarding& forwarding, const ConsoleAt& console,
                                        const Forwarded& forwarded) {
    std::vector<std::string> hops = forwarded.hops;
    // A lost probe's path is cut to twice kTraceHopLimit entries, 60, before any hop is probed.
    if (!forwarded.reached && hops.size() > 2 * kTraceHopLimit) hops.resize(2 * kTraceHopLimit);
    // Caches each distinct hop's probe result, so a looping path probes each address once while
    // repeated entries still appear in order.
    std::map<std::string, bool> answers;
    std::vector<std::string> answered;
    for (const auto& hop : hops) {
        auto it = answers.find(hop);
        if (it == answers.end())
            it = answers.emplace(hop, forwarding.probe(console.device, hop).reached).first;
        if (it->second) answered.push_back(hop);
    }
    return answered;
}

}  // namespace

std::string ping_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                         const ConsoleAt& console, const std::string& command_line) {
    // The model is built from the database on every command, so it reflects the latest stored
    // configuration.
    const auto model = network_model(session, tables);
    const Target target = resolve_target(model->view(), command_line);
    const Forwarding& forwarding = model->forwarding();
    // The first address that answers decides the reply; a host name with several interfaces
    // succeeds if any one is reached.
    for (const auto& address : target.addresses)
        if (forwarding.probe(console.device, address).reached) return ping_reply_text(address);
    return unreachable_text(target.typed);
}

std::string traceroute_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                               const ConsoleAt& console, const std::string& command_line) {
    const auto model = network_model(session, tables);
    const Target target = resolve_target(model->view(), command_line);
    const Forwarding& forwarding = model->forwarding();
    const bool router_console = console.kind == state::DeviceKind::Router;
    // Keeps the first failed trace so its partial path can be printed after all addresses fail.
    std::optional<Forwarded> first;
    for (const auto& address : target.addresses) {
        Forwarded forwarded = forwarding.probe(console.device, address);
        // Hops are filtered before the success check, so even a reached trace prints only the hops
        // that answer the console.
        forwarded.hops = answering_hops(forwarding, console, forwarded);
        if (forwarded.reached) return traceroute_text(forwarded, address, router_console);
        if (!first) first = std::move(forwarded);
    }
    // The way the first address went, as far as it answered.
    const std::string failure = kCrLf + unreachable_text(target.typed);
    // With no addresses, or no hop that answered, only the CRLF-led failure text is returned.
    if (!first || first->hops.empty()) return failure;
    return traceroute_hops_text(*first, router_console) + failure;
}

TelnetOutcome telnet_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                             const ConsoleAt& console, const std::string& command_line,
                             int telnetsession_count) {
    TelnetOutcome outcome;
    // The counter is copied and the failure text preset, so every early return reports failure
    // with the counter unchanged.
    outcome.telnetsession_count = telnetsession_count;
    outcome.response = kTelnetFailure;
    std::string device;
    {
        const auto model = network_model(session, tables);
        const NetworkView& view = model->view();
        const Target target = resolve_target(view, command_line);
        const Forwarding& forwarding = model->forwarding();
        std::string answered;
        for (const auto& address : target.addresses) {
            const Forwarded forwarded = forwarding.probe(console.device, address);
            if (forwarded.reached) {
                answered = forwarded.device;
                break;
            }
        }
        // No address reached any device, so the session is refused.
        if (answered.empty()) return outcome;
        device = telnet_device(view, target.typed, answered);
        if (device.empty()) return outcome;

        TelnetSession landed;
        landed.device = device;
        const auto host = view.setting("hostname", device);
        // Falls back to the typed word when the device has no stored hostname.
        landed.host_name = host && !host->empty() ? *host : target.typed;
        const auto password = view.setting("linevty_pass", device);
        landed.vty_password =
            password && !password->empty() ? *password : std::string(state::marker::kNill);
        // Starts from the console's kind and is replaced only when the device's kind number maps
        // to a known DeviceKind.
        landed.device_kind = console.kind;
        if (const auto number = view.device_kind(device))
            if (const auto kind = state::device_kind(*number)) landed.device_kind = *kind;
        // Read before record_session writes, so keep_model_over_records receives the version from
        // before those writes.
        const std::uint64_t before_records = session.contents_version();
        record_session(session, tables, view, device, console.device, outcome.telnetsession_count);
        keep_model_over_records(session, before_records);
        outcome.session = landed;
        // The failure text is cleared only here, once a session has been recorded.
        outcome.response.clear();
    }
    return outcome;
}

void switch_console(state::ConsoleSession& console, const TelnetSession& session) {
    auto& device = console.device;
    // The current device and host name are saved as home before being overwritten; reversing these
    // steps would lose the device returned to.
    device.home_host_name = device.host_name;
    device.home_device = device.current_device;
    device.current_device = session.device;
    device.host_name = session.host_name;
    device.device_kind = session.device_kind;
    if (session.device_kind == state::DeviceKind::Pc)
        console.mode.mode_suffix = state::CommandMode::Pc;
    // A vty password equal to kNill means none is asked, so the console keeps its prompt.
    if (session.vty_password == state::marker::kNill) return;
    auto& password = console.password;
    password.login_password = session.vty_password;
    password.expected_password_length = static_cast<int>(session.vty_password.size());
    // Sizes the typed-character buffer one past the password length: a password of "abc" expects 3
    // characters and gets 4 slots.
    password.typed_password_chars.assign(session.vty_password.size() + 1, std::string());
    password.typed_password_length = 0;
    password.login_password_entry = true;
    password.vty_password_requested = true;
    // Sets the prompt to "password:", and the entry flags above put the console into password
    // entry before the device's prompt.
    console.mode.prompt_text = "password:";
}

}  // namespace vexlab::reachability
