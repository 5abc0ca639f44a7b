#include "commands/show/routing_processes.h"

#include "commands/show/device_facts.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/lan_tables.h"
#include "reachability/router_id.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

// The interfaces a router interface shares its link with: the one its cable
// reaches when that is no switch, and on a switched LAN the other routers'
// interfaces of its segment.
std::vector<std::pair<std::string, std::string>> link_partners(const ShowContext& context,
                                                               const RoutingNetwork& network,
                                                               const ProcessInterface& own) {
    std::vector<std::pair<std::string, std::string>> partners;
    const int switch_kind = state::kind_number(state::DeviceKind::Switch);
    if (names_device(own.far_device) && network.view().device_kind(own.far_device) != switch_kind)
        partners.emplace_back(own.far_device, own.far_interface);
    const int segment = network.segments().of_interface(context.device, own.int_name);
    if (segment == reachability::Segments::kNone) return partners;
    for (const auto& member : network.segments().all()[static_cast<std::size_t>(segment)].members) {
        if (member.interface.empty()) continue;
        const bool self = text::iequals(member.device, context.device) &&
                          text::iequals(member.interface, own.int_name);
        if (!self) partners.emplace_back(member.device, member.interface);
    }
    return partners;
}

}  // namespace

RoutingNetwork::RoutingNetwork(const ShowContext& context)
    : view_(reachability::NetworkView::load(context.session, context.tables)),
      segments_(reachability::Segments::find(view_)) {}

const std::string& RoutingNetwork::router_id(const std::string& device) const {
    auto [at, added] = ids_.try_emplace(text::lower(device));
    if (added) at->second = reachability::router_id(view_, device);
    return at->second;
}

std::vector<ProcessInterface> process_interfaces(const ShowContext& context,
                                                 const RoutingNetwork& network,
                                                 const std::string& view, const char* letter,
                                                 bool with_area) {
    std::vector<ProcessInterface> list;
    const std::string area = with_area ? "i.int_area_num" : "NULL";
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT i.int_name, i.ip, i.mask, i.next_hop_devname, i.next_hop_intname, " + area +
                 " FROM " + db::quote_identifier(context.tables.rout_dev_table) +
                 " AS d INNER JOIN " + db::quote_identifier(view) +
                 " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.nw_protocol = ? "
                 "ORDER BY i.rowid",
             {context.device, std::string(letter)});
         !rows.eof(); rows.move_next()) {
        const auto state = network.states().of(context.device, rows.text(0));
        list.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4),
                        rows.text(5), state && state->protocol_up});
    }
    return list;
}

std::vector<Peer> process_peers(const ShowContext& context, const RoutingNetwork& network,
                                const std::string& view, const char* letter,
                                const ProcessInterface& own) {
    std::vector<Peer> peers;
    if (!own.up) return peers;
    const bool ospf = std::string(letter) == "o";
    for (const auto& [device, interface] : link_partners(context, network, own)) {
        db::Recordset far = context.session.open_recordset(
            "SELECT i.ip, i.mask" + std::string(ospf ? ", i.int_area_num" : ", NULL") + " FROM " +
                db::quote_identifier(context.tables.rout_dev_table) + " AS d INNER JOIN " +
                db::quote_identifier(view) +
                " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.int_name = ? AND "
                "i.nw_protocol = ? ORDER BY i.rowid LIMIT 1",
            {device, interface, std::string(letter)});
        if (far.eof() || !is_address(far.text(0))) continue;
        const auto far_state = network.states().of(device, interface);
        if (!far_state || !far_state->protocol_up) continue;
        if (ospf && far.text(2) != own.area) continue;
        if (!reachability::same_lan(own.ip, own.mask, far.text(0), far.text(1))) continue;
        peers.push_back({device, far.text(0)});
    }
    return peers;
}

void line(std::string& text, const std::string& content) {
    text += content;
    text += kCrLf;
}

}  // namespace vexlab::commands::show
