/*
 * Registers each configuration handler with the handler registry under its command name, mostly as
 * small adapters that turn the console's state into the arguments the command functions take.
 * scope_of names the console's current device, and serial_of names the interface and subinterface
 * being configured. Two wrappers change the flow around an action: on_serial_interface refuses the
 * line before the action when the current interface is not serial, and settling_link_layer
 * recomputes the interface's link layer after any action that was not refused.
 * update_link_state_on_leave runs the same recomputation, inside one database transaction, when an
 * interface mode is left.
 */
#include "commands/config/config_handlers.h"

#include "commands/config/config_executors.h"
#include "commands/config/dialer_maps.h"
#include "commands/config/frame_relay.h"
#include "commands/config/interface_addressing.h"
#include "commands/config/interface_names.h"
#include "commands/config/nat_and_lists.h"
#include "commands/config/routing.h"
#include "commands/config/static_routes.h"
#include "commands/config/subinterfaces.h"
#include "commands/config/switching.h"
#include "platform/db_session.h"
#include "state/app_state.h"

namespace vexlab::commands {

namespace {

using state::CommandContext;
using state::CommandMode;
using state::CommandOutcome;

// Every handler built from this acts on whichever device is current when the line runs, not on the
// device that was current at registration.
DeviceScope scope_of(const CommandContext& ctx) {
    return {ctx.session, ctx.tables, ctx.console.device.current_device};
}

SerialContext serial_of(const CommandContext& ctx) {
    const auto& mode = ctx.console.mode;
    // The subinterface flag is true only in subinterface mode; the subinterface number is passed
    // on as the mode holds it in either mode.
    return {mode.current_interface, mode.mode_suffix == CommandMode::ConfigSubif,
            mode.subinterface_number};
}

// Frame Relay commands belong to serial interfaces; on any other interface,
// or outside one, the line is not a command.
template <class Action>
state::CommandHandler on_serial_interface(Action action) {
    // The action is captured by value, so the returned handler stays usable after this call
    // returns.
    return [action](CommandContext& ctx) {
        // The check comes before the action, so a line refused here writes nothing.
        if (!is_serial_interface(ctx.console.mode.current_interface))
            return CommandOutcome::refuse();
        return action(ctx);
    };
}

// "no ip address" on a workstation: its one interface loses its address.
CommandOutcome clear_workstation_ip(CommandContext& ctx) {
    const std::string& device = ctx.console.device.current_device;
    // When no interface matches ethernet 0, the name "ethernet0" is passed on, and clear_int_ip
    // decides whether the line is refused.
    const std::string interface =
        find_interface(ctx.session, ctx.tables, device, "ethernet", "0").value_or("ethernet0");
    if (!clear_int_ip(scope_of(ctx), interface)) return CommandOutcome::refuse();
    return CommandOutcome::done();
}

// "no router rip|ospf|eigrp": the process named on the line, whatever
// process is being configured.
CommandOutcome remove_routing_process(CommandContext& ctx) {
    const std::string& process = ctx.line.word(2);
    // Any other word gives RoutingProtocol::None, and remove_routing_protocol decides what to do
    // with it.
    const RoutingProtocol protocol = process == "rip"     ? RoutingProtocol::Rip
                                     : process == "ospf"  ? RoutingProtocol::Ospf
                                     : process == "eigrp" ? RoutingProtocol::Eigrp
                                                          : RoutingProtocol::None;
    CommandOutcome outcome = remove_routing_protocol(scope_of(ctx), protocol);
    // The process being configured is forgotten only after the removal succeeds; a refused "no
    // router" leaves the mode as it was.
    if (!outcome.refused) ctx.console.mode.routing_protocol.clear();
    return outcome;
}

CommandOutcome remove_subinterface(CommandContext& ctx) {
    const auto& mode = ctx.console.mode;
    CommandOutcome outcome =
        remove_subint_ip(scope_of(ctx), mode.current_interface, mode.subinterface_number);
    // The mode stays, but there is no subinterface to configure any more.
    if (!outcome.refused) ctx.console.mode.subinterface_number.clear();
    return outcome;
}

// The link layer of the interface being configured follows from its
// settings as they stand after every line taken on it, whether or not its
// mode is left with exit: the line's own settings and the router's are all
// read anew.
void settle_link_layer(const CommandContext& ctx) {
    const CommandMode mode = ctx.line.typed_mode;
    // The decision rests on the mode the line was typed in, so lines from any other mode never
    // trigger a recomputation.
    if (mode != CommandMode::ConfigIf && mode != CommandMode::ConfigSubif) return;
    leave_interface_mode(scope_of(ctx), ctx.console.device.device_kind, mode, serial_of(ctx));
}

template <class Action>
state::CommandHandler settling_link_layer(Action action) {
    return [action](CommandContext& ctx) {
        CommandOutcome outcome = action(ctx);
        // A refused line does not settle, so the link layer stays as it was after the last
        // accepted line.
        if (!outcome.refused) settle_link_layer(ctx);
        return outcome;
    };
}

// A router's ISDN switch type and dialer list count for its BRI interfaces
// whenever they are typed, before or after the interfaces are configured.
CommandOutcome set_config_variables_settled(CommandContext& ctx) {
    CommandOutcome outcome = set_config_variables(ctx);
    // Only a router's global configuration lines can carry these keys; every other outcome is
    // returned unchanged.
    if (outcome.refused || ctx.console.device.device_kind != state::DeviceKind::Router ||
        ctx.line.typed_mode != CommandMode::Config)
        return outcome;
    for (const auto& key : ctx.line.parameters)
        if (key == "isdn_switch_type" || key == "dlist_type" || key == "dlist_num") {
            update_isdn_l2_states(scope_of(ctx));
            // The update runs only once, even when a line writes several of the three keys.
            break;
        }
    return outcome;
}

}  // namespace

void register_config_handlers(state::HandlerRegistry& registry) {
    // The generic setting write is registered with the ISDN follow-up, not as the bare
    // set_config_variables.
    registry.add(state::kSetConfigVariables, set_config_variables_settled);
    registry.add(state::kConfigInterface, settling_link_layer(config_interface));
    // A dialer map changes the interface's link layer, so adding one and removing one both settle
    // it afterwards.
    registry.add("config_dialer_map", settling_link_layer([](CommandContext& ctx) {
                     return config_dialer_map(scope_of(ctx), ctx.console.mode.current_interface,
                                              ctx.line);
                 }));
    registry.add("remove_dialer_map", settling_link_layer([](CommandContext& ctx) {
                     return remove_dialer_map(scope_of(ctx), ctx.console.mode.current_interface,
                                              ctx.line);
                 }));
    registry.add("clear_int_ip", clear_workstation_ip);

    registry.add("remove_routing_protocol", remove_routing_process);
    registry.add("config_network", [](CommandContext& ctx) {
        // The protocol is read from the console when the line runs; whatever process mode was
        // entered last decides where the network goes.
        return config_network(scope_of(ctx), routing_protocol_of(ctx.console.mode.routing_protocol),
                              ctx.line);
    });
    registry.add("add_static_route",
                 [](CommandContext& ctx) { return add_static_route(scope_of(ctx), ctx.line); });
    registry.add("remove_static_route",
                 [](CommandContext& ctx) { return remove_static_route(scope_of(ctx), ctx.line); });
    // One lambda serves both names: config_area tells the two commands apart by the words of the
    // line.
    const auto area = [](CommandContext& ctx) { return config_area(scope_of(ctx), ctx.line); };
    registry.add("config_virtual_link", area);
    registry.add("config_stub_area", area);
    const auto no_area = [](CommandContext& ctx) {
        return config_no_area(scope_of(ctx), ctx.line);
    };
    registry.add("remove_virtual_link", no_area);
    registry.add("remove_stub_area", no_area);

    registry.add("config_vlan",
                 [](CommandContext& ctx) { return config_vlan(scope_of(ctx), ctx.line); });
    registry.add("set_vtp_mode",
                 [](CommandContext& ctx) { return set_vtp_mode(scope_of(ctx), ctx.line.word(1)); });
    registry.add("add_static_mac",
                 [](CommandContext& ctx) { return add_static_mac(scope_of(ctx), ctx.line); });
    registry.add("add_secure_mac", [](CommandContext& ctx) {
        return add_secure_mac(scope_of(ctx), ctx.console.mode.switch_port, ctx.line);
    });

    // on_serial_interface is the inner wrapper, so a non-serial interface is refused first and,
    // being refused, is never settled.
    registry.add("config_frame_relay_map",
                 settling_link_layer(on_serial_interface([](CommandContext& ctx) {
                     return config_frame_relay_map(scope_of(ctx), serial_of(ctx), ctx.line);
                 })));
    registry.add("remove_frame_relay_map",
                 settling_link_layer(on_serial_interface([](CommandContext& ctx) {
                     return remove_frame_relay_map(scope_of(ctx), serial_of(ctx), ctx.line);
                 })));
    registry.add("set_interface_dlci",
                 settling_link_layer(on_serial_interface([](CommandContext& ctx) {
                     return set_interface_dlci(scope_of(ctx), serial_of(ctx), ctx.line.argument(0));
                 })));
    // The first two argument values of the line are passed on as typed, together with the
    // subinterface the mode names.
    registry.add("set_subint_ip", settling_link_layer([](CommandContext& ctx) {
                     const auto& mode = ctx.console.mode;
                     return set_subint_ip(scope_of(ctx), mode.current_interface,
                                          mode.subinterface_number, ctx.line.argument(0),
                                          ctx.line.argument(1));
                 }));
    // Removal is not wrapped in settling_link_layer; it goes through remove_subinterface, which
    // also drops the mode's subinterface number.
    registry.add("remove_subint_ip", remove_subinterface);

    registry.add("config_access_list",
                 [](CommandContext& ctx) { return config_access_list(scope_of(ctx), ctx.line); });
    registry.add("delete_access_list",
                 [](CommandContext& ctx) { return delete_access_list(scope_of(ctx), ctx.line); });
    registry.add("apply_access_group", [](CommandContext& ctx) {
        return apply_access_group(scope_of(ctx), ctx.console.mode.current_interface, ctx.line);
    });
    registry.add("remove_access_group", [](CommandContext& ctx) {
        return remove_access_group(scope_of(ctx), ctx.console.mode.current_interface, ctx.line);
    });
    registry.add("config_ip_nat", [](CommandContext& ctx) {
        // The flag is true only for a line typed in global configuration mode, so config_ip_nat
        // can tell it from a line typed on an interface.
        return config_ip_nat(scope_of(ctx), ctx.line.typed_mode == CommandMode::Config,
                             ctx.console.mode.current_interface, ctx.line);
    });
    registry.add("config_nat_pool",
                 [](CommandContext& ctx) { return config_nat_pool(scope_of(ctx), ctx.line); });
}

void update_link_state_on_leave(state::AppState& app) {
    const auto& console = app.console;
    db::DatabaseSession::Transaction transaction(app.session);
    // This uses the mode the console is leaving, not the typed mode of a line, since leaving an
    // interface mode is not tied to any one line.
    leave_interface_mode(
        {app.session, app.table_set, console.device.current_device}, console.device.device_kind,
        console.mode.mode_suffix,
        {console.mode.current_interface, console.mode.mode_suffix == CommandMode::ConfigSubif,
         console.mode.subinterface_number});
    // The recomputation's writes are committed only after leave_interface_mode returns.
    transaction.commit();
}

}  // namespace vexlab::commands
