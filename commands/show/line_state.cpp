/*
 * Turns interface states from the routing view into the "up" and "down" words the listings print,
 * and falls back to the words an interface row stores when the view does not know the interface.
 * It also resolves template field names that ask for a state, and builds a router's interface
 * list, in which each interface row is followed by the subinterfaces the view's link rows name
 * after it.
 */
#include "commands/show/line_state.h"

#include "commands/show/device_facts.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "platform/text.h"

namespace vexlab::commands::show {

namespace {

constexpr std::string_view kLineSuffix = "_line";
constexpr std::string_view kProtocolSuffix = "_prot";

// The suffix is compared without regard to case, and a name shorter than the suffix never matches.
bool ends_with(const std::string& name, std::string_view suffix) {
    return name.size() >= suffix.size() &&
           text::iequals(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

}  // namespace

StateWords state_words(const reachability::InterfaceStates& states, const std::string& device,
                       const std::string& interface, const StateWords& stored) {
    const auto state = states.of(device, interface);
    if (!state) return stored;
    return {std::string(state->line_word()), std::string(state->protocol_word())};
}

std::optional<std::string> state_field(const reachability::InterfaceStates& states,
                                       const std::string& device, const std::string& interface,
                                       const std::string& name) {
    // A bare "line" or "prot", in any case, asks about the interface itself.
    bool line = text::iequals(name, "line");
    std::string port = interface;
    if (!line && !text::iequals(name, "prot")) {
        line = ends_with(name, kLineSuffix);
        if (!line && !ends_with(name, kProtocolSuffix)) return std::nullopt;
        const std::size_t suffix = line ? kLineSuffix.size() : kProtocolSuffix.size();
        // "FastEthernet0/3_line" gives port "FastEthernet0/3". A name that is only "_line" or
        // "_prot" keeps port as the interface.
        if (name.size() > suffix) port = name.substr(0, name.size() - suffix);
    }
    const auto state = states.of(device, port);
    if (!state) return std::nullopt;
    return std::string(line ? state->line_word() : state->protocol_word());
}

std::vector<ListedInterface> listed_interfaces(const ShowContext& context,
                                               const reachability::InterfaceStates& states) {
    const std::vector<LinkRow> links = link_rows(context, context.device);
    std::vector<ListedInterface> listed;
    for (db::Recordset rows = interface_rows(context.session, context.device); !rows.eof();
         rows.move_next()) {
        // Columns 3, 4 and 5 hold the name, address and mask, and columns 7 and 8 hold the stored
        // line and protocol words.
        const std::string name = rows.text(3);
        listed.push_back({name, rows.text(4), rows.text(5),
                          state_words(states, context.device, name, {rows.text(7), rows.text(8)}),
                          false});
        // The trailing dot matches "Serial0.1" under "Serial0" but not "Serial0/1". The length
        // check excludes a name of just "Serial0.", and a subinterface unknown to the view is
        // shown down/down.
        const std::string prefix = name + ".";
        for (const auto& link : links)
            if (link.int_name.size() > prefix.size() &&
                text::iequals(std::string_view(link.int_name).substr(0, prefix.size()), prefix))
                listed.push_back(
                    {link.int_name, link.ip, link.mask,
                     state_words(states, context.device, link.int_name, {"down", "down"}), true});
    }
    return listed;
}

reachability::InterfaceStates network_states(const ShowContext& context) {
    return reachability::InterfaceStates::read(context.session, context.tables);
}

}  // namespace vexlab::commands::show
