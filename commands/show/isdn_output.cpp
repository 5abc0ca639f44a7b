/*
 * Builds the "show isdn status" text for the context's device. It first reads the global switch
 * type from the device's settings, then walks the device's interface rows whose name contains
 * "IsdnBri", in row order. For each row it takes layer 1 from the routing view's line state and
 * uses the interface's own switch type, or the global one when that is unset. interface_block then
 * writes one fixed block per interface, where layer 2 counts as established only when layer 1 is
 * up and the row's l2_isdn flag is true.
 */
#include "commands/show/isdn_output.h"

#include <string_view>

#include "commands/show/device_facts.h"
#include "commands/show/line_state.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

// The stored name of an ISDN interface holds this word ("IsdnBri0",
// "WAN Slot 0/IsdnBri0").
constexpr std::string_view kBriTableName = "IsdnBri";

// Every output line passes through here, so each one ends with CR LF.
void line(std::string& out, const std::string& text) {
    out += text;
    out += kCrLf;
}

constexpr const char* kSwitchTypeKey = "isdn_switch_type";

// A switch type that is set: neither empty, "nill" nor "Not Set".
bool switch_type_set(const std::string& type) {
    // An empty value and both marker words count as unset, so an interface holding any of them
    // falls back to the global type.
    return !type.empty() && type != state::marker::kNill && type != state::marker::kNotSet;
}

// The switch type line is left out when the type is unset. The layer 2 flag selects one of two
// fixed sets of layer 2 and SPID lines, and the layer 3 lines are always the same.
void interface_block(std::string& out, const std::string& name, const std::string& switch_type,
                     bool layer1, bool layer2) {
    line(out, "ISDN " + name + " interface");
    if (switch_type_set(switch_type))
        line(out, "        dsl 0, interface ISDN Switchtype = " + switch_type);
    line(out, "    Layer 1 Status:");
    line(out, layer1 ? "        ACTIVE" : "        DEACTIVATED");
    line(out, "    Layer 2 Status:");
    if (layer2) {
        line(out, "        TEI = 64, Ces = 1, SAPI = 0, State = MULTIPLE_FRAME_ESTABLISHED");
        line(out, "    Spid Status:");
        line(out, "        TEI 64, ces = 1, state = 5(init)");
    } else {
        line(out, "        Layer 2 NOT Activated");
        line(out, "    Spid Status:");
        line(out, "        TEI Not Assigned, ces = 1, state = 1(terminal down)");
        line(out, "        TEI Not Assigned, ces = 2, state = 1(terminal down)");
    }
    line(out, "    Layer 3 Status:");
    line(out, "        0 Active Layer 3 Call(s)");
    line(out, "    Activated dsl 0 CCBs = 0");
    line(out, "    Total Allocated ISDN CCBs = 0");
}

}  // namespace

std::string build_isdn_status_output(const ShowContext& context) {
    std::string out;
    const SettingsColumn settings(context.session, context.tables, context.device);
    std::string global;
    // A missing or null cell leaves global empty. A "nill" cell is kept in global but prints no
    // line, and later fails switch_type_set, so interfaces that fall back to it print no type line
    // either.
    if (auto cell = settings.cell(kSwitchTypeKey); cell && !cell->is_null()) {
        global = cell->to_text();
        if (global != state::marker::kNill) line(out, "Global ISDN Switchtype = " + global);
    }
    const auto& t = context.tables;
    const reachability::InterfaceStates states = network_states(context);
    // The pattern has a wildcard on each side, so the word may appear anywhere in the name, as in
    // "WAN Slot 0/IsdnBri0".
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT i.int_name, i.l2_isdn FROM " + db::quote_identifier(t.route_ip_table) +
                 " AS i INNER JOIN " + db::quote_identifier(t.rout_dev_table) +
                 " AS d ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.int_name LIKE ? "
                 "ORDER BY i.rowid",
             {context.device, "%" + std::string(kBriTableName) + "%"});
         !rows.eof(); rows.move_next()) {
        // Layer 1 is the line the cable gives, as every listing shows it.
        const auto state = states.of(context.device, rows.text(0));
        // An interface the routing view does not know counts as deactivated.
        const bool layer1 = state && state->line_up;
        // The interface's own switch type holds there; without one it takes
        // the global one.
        std::string switch_type =
            interface_detail(context, context.device, rows.text(0), kSwitchTypeKey);
        if (!switch_type_set(switch_type)) switch_type = global;
        // Layer 2 is passed as established only on top of layer 1, so an l2_isdn flag on a down
        // line still shows "Layer 2 NOT Activated".
        interface_block(out, router_interface_name(context, context.device, rows.text(0)),
                        switch_type, layer1, layer1 && rows.field(1).to_bool());
    }
    return out;
}

}  // namespace vexlab::commands::show
