/*
 * Runs the ping, traceroute and telnet commands and keeps the telnet session records. Each probe
 * builds the network model from the database, resolves the typed target against its view and asks
 * the model's forwarding where the probe ends; the reply text comes from probe_output. Telnet
 * writes two kinds of records in the router variables table: the reached device's telnetsession_id
 * cell and the origin's telneted_host1 to telneted_host3 slots. After each write
 * keep_model_over_records is given the contents version taken before it. open_sessions,
 * held_sessions and close_session read and clear those records, and enter_device and
 * switch_console move the console's state onto the reached device.
 */
#include "commands/show/probe_commands.h"

#include <algorithm>

#include "commands/show/probe_output.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/forwarding.h"
#include "reachability/network_model.h"
#include "reachability/network_view.h"
#include "state/console_session.h"
#include "state/device_settings.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

constexpr const char* kCrLf = "\r\n";

using reachability::Forwarding;
using reachability::NetworkView;
using reachability::ProbeTarget;

// The session number and the origin's record of the hosts it reached,
// both read from the database: the network model (network_model.h) does
// not hold them.
void record_session(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                    const NetworkView& view, const std::string& device, const std::string& origin,
                    int& count) {
    const std::string table = db::quote_identifier(tables.routervariables_table);
    // Each device owns one column of the settings table; a device without one gets no session
    // number.
    if (const auto column = view.settings_column(device)) {
        const db::Value id = session.scalar(
            "SELECT " + db::quote_identifier(view.settings_columns[*column]) + " FROM " + table +
            " WHERE Config_Variable = 'telnetsession_id' ORDER BY rowid LIMIT 1");
        // Only a cell still holding the kNill marker gets a number, so a device that already holds
        // one keeps it. With count 2 the device gets 3 and the caller's counter becomes 3.
        if (!id.is_null() && id.to_text() == state::marker::kNill) {
            ++count;
            session.execute("UPDATE " + table + " SET " +
                                db::quote_identifier(view.settings_columns[*column]) +
                                " = ? WHERE Config_Variable = 'telnetsession_id'",
                            {std::to_string(count)});
        }
    }
    // An origin without a column of its own records nothing.
    const auto column = view.settings_column(origin);
    if (!column) return;
    const std::size_t at = *column;
    db::Recordset rows = session.open_recordset(
        "SELECT Config_Variable, " + db::quote_identifier(view.settings_columns[at]) + " FROM " +
        table +
        " WHERE Config_Variable IN ('telneted_host1', 'telneted_host2', 'telneted_host3') "
        "ORDER BY rowid");
    std::string free_key;
    for (; !rows.eof(); rows.move_next()) {
        // A device already in one of the origin's slots is not written again, so it appears at
        // most once.
        if (rows.text(1) == device) return;
        // The first slot in row order that holds the kNill marker is taken; if all three hold
        // other hosts, nothing is recorded.
        if (free_key.empty() && rows.text(1) == state::marker::kNill) free_key = rows.text(0);
    }
    if (free_key.empty()) return;
    session.execute("UPDATE " + table + " SET " + db::quote_identifier(view.settings_columns[at]) +
                        " = ? WHERE Config_Variable = ?",
                    {device, free_key});
}

}  // namespace

std::vector<OpenSession> open_sessions(db::DatabaseSession& session,
                                       const state::NetworkTableSet& tables) {
    // The row is the same whichever device's settings are asked for it.
    const auto cells = state::DeviceSettings(session, tables, "").row("telnetsession_id");
    std::vector<OpenSession> sessions;
    // The first cell is the key itself.
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const std::string& value = cells[i].value;
        // Only cells of one to six decimal digits count as session numbers, which also keeps
        // std::stoi within range; any other cell is skipped.
        if (value.empty() || value.size() > 6 ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // The column a number sits in names the device the session leads to.
        sessions.push_back({std::stoi(value), cells[i].column});
    }
    // The stable sort keeps column order among equal numbers.
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    return sessions;
}

std::vector<OpenSession> held_sessions(db::DatabaseSession& session,
                                       const state::NetworkTableSet& tables,
                                       const std::string& device) {
    const state::DeviceSettings settings(session, tables, device);
    std::vector<std::string> reached;
    for (const char* key : {"telneted_host1", "telneted_host2", "telneted_host3"}) {
        const auto host = settings.read(key);
        // Slots that are missing or hold the kNill marker name no host.
        if (host && *host != state::marker::kNill) reached.push_back(*host);
    }
    std::vector<OpenSession> held = open_sessions(session, tables);
    // A session is kept only when its device matches one of the reached hosts, ignoring case.
    std::erase_if(held, [&](const OpenSession& open) {
        return std::none_of(reached.begin(), reached.end(),
                            [&](const auto& host) { return text::iequals(host, open.device); });
    });
    return held;
}

void close_session(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                   const std::string& device) {
    // The version is taken before the write so the model is kept only over this change, and only
    // when the write returns true.
    const std::uint64_t before = session.contents_version();
    if (state::DeviceSettings(session, tables, device)
            .write("telnetsession_id", std::string(state::marker::kNill)))
        reachability::keep_model_over_records(session, before);
}

std::string ping_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                         const ConsoleAt& console, const std::string& command_line) {
    const auto model = reachability::network_model(session, tables);
    const NetworkView& view = model->view();
    const ProbeTarget target = reachability::resolve_target(view, command_line);
    const Forwarding& forwarding = model->forwarding();
    // The address that answered, if any, gets the success block; otherwise the failure text names
    // the target as it was typed.
    if (const auto address = reachability::answering_address(forwarding, console, target))
        return ping_reply_text(*address);
    return unreachable_text(target.typed);
}

std::string traceroute_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                               const ConsoleAt& console, const std::string& command_line) {
    const auto model = reachability::network_model(session, tables);
    const NetworkView& view = model->view();
    const ProbeTarget target = reachability::resolve_target(view, command_line);
    const Forwarding& forwarding = model->forwarding();
    // From a switch or PC the output starts with the router address the probe entered by.
    const bool router_console = console.kind == state::DeviceKind::Router;
    const auto trace = reachability::trace(forwarding, console, target);
    // Only a trace that reached its target prints the full hop list with the target.
    if (trace && trace->forwarded.reached)
        return traceroute_text(trace->forwarded, trace->address, router_console);
    // The way the first address went, as far as it answered.
    const std::string failure = kCrLf + unreachable_text(target.typed);
    // Without a trace or without a single hop, only the failure text is printed, led by a line
    // break.
    if (!trace || trace->forwarded.hops.empty()) return failure;
    return traceroute_hops_text(trace->forwarded, router_console) + failure;
}

TelnetOutcome telnet_command(db::DatabaseSession& session, const state::NetworkTableSet& tables,
                             const ConsoleAt& console, const std::string& command_line,
                             int telnetsession_count) {
    // The outcome starts as a failure with the counter unchanged, so each early return needs no
    // further setup.
    TelnetOutcome outcome;
    outcome.telnetsession_count = telnetsession_count;
    outcome.response = kTelnetFailure;
    const auto model = reachability::network_model(session, tables);
    const NetworkView& view = model->view();
    const ProbeTarget target = reachability::resolve_target(view, command_line);
    const Forwarding& forwarding = model->forwarding();
    auto landed = reachability::telnet_target(view, forwarding, console, target);
    // A target telnet cannot land on leaves the records untouched.
    if (!landed) return outcome;
    const std::uint64_t before_records = session.contents_version();
    record_session(session, tables, view, landed->device, console.device,
                   outcome.telnetsession_count);
    reachability::keep_model_over_records(session, before_records);
    outcome.session = std::move(landed);
    // An empty response marks success.
    outcome.response.clear();
    return outcome;
}

void enter_device(state::ConsoleSession& console, const std::string& device,
                  const std::string& host_name, state::CommandMode typed_mode) {
    auto& at = console.device;
    // The origin is pushed before any field is overwritten, so it holds the device being left and
    // the mode the command was typed in.
    console.session_origins.push_back({at.current_device, at.host_name, typed_mode});
    auto& recent = console.recent_sessions;
    // Any earlier entry for the device is removed, ignoring case, before it is appended, so it
    // appears once and last.
    std::erase_if(recent, [&](const std::string& used) { return text::iequals(used, device); });
    recent.push_back(device);
    // The home fields are copied from the current ones before those change; reversing these steps
    // would make home equal to the new device.
    at.home_host_name = at.host_name;
    at.home_device = at.current_device;
    at.current_device = device;
    at.host_name = host_name;
}

void switch_console(state::ConsoleSession& console, const TelnetSession& session,
                    state::CommandMode typed_mode) {
    enter_device(console, session.device, session.host_name, typed_mode);
    console.device.device_kind = session.device_kind;
    // A PC console switches its mode suffix to Pc.
    if (session.device_kind == state::DeviceKind::Pc)
        console.mode.mode_suffix = state::CommandMode::Pc;
    // A vty password equal to the kNill marker means none is set, and the prompt appears at once.
    if (session.vty_password == state::marker::kNill) return;
    auto& password = console.password;
    password.login_password = session.vty_password;
    password.expected_password_length = static_cast<int>(session.vty_password.size());
    // One empty slot per password character plus one more, with nothing typed yet.
    password.typed_password_chars.assign(session.vty_password.size() + 1, std::string());
    password.typed_password_length = 0;
    password.login_password_entry = true;
    password.vty_password_requested = true;
    console.mode.prompt_text = "password:";
}

}  // namespace vexlab::commands::show
