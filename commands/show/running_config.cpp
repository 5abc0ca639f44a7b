/*
 * Writes a router's running configuration and the Frame Relay sections of a serial interface.
 * build_running_config_output puts fixed lines around one section per interface row and the
 * router's static routes, with each label and its value on separate lines; static_route_lines
 * gives the lines of one route. build_serial_sections reads one interface's subinterface maps.
 * With none, it reports only whether the interface row names Frame Relay encapsulation. Otherwise
 * it writes the main interface section and one section per map row, taking each shut state from
 * the given InterfaceStates and falling back to the map row when the states lack it.
 */
#include "commands/show/running_config.h"

#include "commands/config/interface_names.h"
#include "commands/show/device_facts.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "state/device_settings.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

void line(std::string& out, const std::string& text) {
    out += text;
    out += kCrLf;
}

}  // namespace

std::string build_running_config_output(const ShowContext& context) {
    std::string out;
    for (const char* text :
         {"Building configuration...", "Current configuration:", "!", " Version 12.0",
          "service timestamps debug uptime", "service timestamps log uptime",
          "no service password-encryption", "!", "hostname"})
        line(out, text);
    line(out, context.host_name);
    for (const char* text : {"!", "ip subnet - zero", "!", "!"}) line(out, text);

    // Columns of interface_rows as read here: 3 the interface name, 4 the address, 5 the mask, 9
    // the description.
    for (db::Recordset rows = interface_rows(context.session, context.device); !rows.eof();
         rows.move_next()) {
        line(out, "interface " + router_interface_name(context, context.device, rows.text(3)));
        line(out, "ip address");
        line(out, rows.text(4));
        line(out, "mask address");
        line(out, rows.text(5));
        line(out, "description");
        line(out, rows.text(9));
        for (const char* text : {"no ip directed-broadcast", "no fair - queue", "!", "!"})
            line(out, text);
    }
    line(out, "ip classless");
    const state::DeviceSettings settings(context.session, context.tables, context.device);
    for (const auto& route : state::read_static_routes(settings))
        line(out, static_route_lines(route));
    for (const char* text : {"no ip http server", "no scheduler allocate", "End"}) line(out, text);
    return out;
}

std::string static_route_lines(const state::ConfiguredRoute& route) {
    std::string lines = std::string("ip route") + kCrLf + route.network + kCrLf + route.mask +
                        kCrLf + route.next_hop;
    // The default distance is left out; a route with distance 200 gets a fifth line "200".
    if (route.distance != state::kStaticDistance) lines += kCrLf + std::to_string(route.distance);
    return lines;
}

SerialSections build_serial_sections(const ShowContext& context, const std::string& interface,
                                     const reachability::InterfaceStates& states) {
    const auto& t = context.tables;
    db::Recordset rows = context.session.open_recordset(
        "SELECT m.subint_num, m.subint_ip, m.subint_mask, m.dlci_num, m.shutdown, "
        "m.description FROM (" +
            db::quote_identifier(t.frame_device_table) + " AS d INNER JOIN " +
            db::quote_identifier(t.frame_ip_table) + " AS i ON d.dev_no = i.ref) INNER JOIN " +
            db::quote_identifier(t.frame_map_table) +
            " AS m ON i.\"index\" = m.ref WHERE d.dev_name = ? AND i.int_name = ? "
            "ORDER BY m.rowid",
        {context.device, interface});

    SerialSections sections;
    // With no map rows there are no sections. Column 11 of the interface row decides whether the
    // template's Frame Relay block is used instead, and an interface with no row gets neither.
    if (rows.eof()) {
        db::Recordset row = interface_row(context.session, context.device, interface);
        sections.use_frame_relay_block = !row.eof() && row.text(11) == "framerelay";
        return sections;
    }

    std::string& out = sections.text;
    const std::string name = router_interface_name(context, context.device, interface);
    const auto main_state = states.of(context.device, interface);
    out = "interface " + name + kCrLf + "no ip address" + kCrLf + "encapsulation frame-relay" +
          kCrLf + (main_state && main_state->shut ? "shutdown" : "no shut") + kCrLf + "!";
    for (; !rows.eof(); rows.move_next()) {
        // The stored unset marker is shown as "Unassigned", and a DLCI stored as "0" is shown the
        // same way.
        const auto or_unassigned = [](const std::string& value, std::string_view unset) {
            return value == unset ? std::string("Unassigned") : value;
        };
        const std::string description = or_unassigned(rows.text(5), state::marker::kUnassigned);
        const std::string address = or_unassigned(rows.text(1), state::marker::kUnassigned);
        const std::string mask = or_unassigned(rows.text(2), state::marker::kUnassigned);
        const std::string dlci = or_unassigned(rows.text(3), "0");
        out += kCrLf + ("interface " + name + "." + rows.text(0) + " Point-to-Point");
        out += kCrLf + ("description " + description);
        out += kCrLf + ("ip address " + address + " " + mask);
        out += kCrLf + (" frame-relay interface-dlci " + dlci);
        const auto state =
            states.of(context.device, commands::subinterface_name(interface, rows.text(0)));
        // A subinterface is looked up under its subinterface name. When the states do not know it,
        // the map row's shutdown column decides, and 0 there means shut.
        const bool shut = state ? state->shut : rows.field(4).to_int() == 0;
        out += kCrLf + std::string(shut ? "shutdown" : "no shut");
        out += std::string(kCrLf) + "!";
    }
    // The final break ends the last "!" line before the template text that follows.
    out += kCrLf;
    return sections;
}

}  // namespace vexlab::commands::show
