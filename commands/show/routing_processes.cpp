#include "commands/show/routing_processes.h"

#include <map>

#include "commands/show/device_facts.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "reachability/lan_tables.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

namespace {

// The interfaces a router interface shares its link with: the one its cable
// reaches, and on a LAN the other routers' interfaces that the same switches
// hang off (the uplink rows ping starts from).
std::vector<std::pair<std::string, std::string>> link_partners(const ShowContext& context,
                                                               const ProcessInterface& own) {
    std::vector<std::pair<std::string, std::string>> partners;
    if (names_device(own.far_device)) partners.emplace_back(own.far_device, own.far_interface);
    const std::string uplinks = db::quote_identifier("sw_riplist");
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT mast_dev, mast_int FROM " + uplinks +
                 " WHERE sub_dev IN (SELECT sub_dev FROM " + uplinks +
                 " WHERE mast_dev = ? AND mast_int = ?) GROUP BY mast_dev, mast_int "
                 "ORDER BY MIN(rowid)",
             {context.device, own.int_name});
         !rows.eof(); rows.move_next()) {
        const std::pair<std::string, std::string> partner{rows.text(0), rows.text(1)};
        const bool self = text::iequals(partner.first, context.device) &&
                          text::iequals(partner.second, own.int_name);
        bool known = false;
        for (const auto& each : partners)
            known = known || (text::iequals(each.first, partner.first) &&
                              text::iequals(each.second, partner.second));
        if (!self && !known) partners.push_back(partner);
    }
    return partners;
}

}  // namespace

std::vector<ProcessInterface> process_interfaces(const ShowContext& context,
                                                 const reachability::InterfaceStates& states,
                                                 const std::string& view, const char* letter,
                                                 bool with_area) {
    std::vector<ProcessInterface> list;
    const std::string area = with_area ? "i.int_area_num" : "NULL";
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT i.int_name, i.ip, i.mask, i.next_hop_devname, i.next_hop_intname, "
             "i.int_status, " +
                 area + ", i.nwnum FROM " + db::quote_identifier(context.tables.rout_dev_table) +
                 " AS d INNER JOIN " + db::quote_identifier(view) +
                 " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.nw_protocol = ? "
                 "ORDER BY i.rowid",
             {context.device, std::string(letter)});
         !rows.eof(); rows.move_next()) {
        const auto state = states.of(context.device, rows.text(0));
        const bool up = state ? state->protocol_up : rows.field(5).to_int() == 1;
        list.push_back({rows.text(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4),
                        rows.text(6), up, rows.text(7)});
    }
    return list;
}

std::vector<Peer> process_peers(const ShowContext& context,
                                const reachability::InterfaceStates& states,
                                const std::string& view, const char* letter,
                                const ProcessInterface& own) {
    std::vector<Peer> peers;
    if (!own.up) return peers;
    const bool ospf = std::string(letter) == "o";
    for (const auto& [device, interface] : link_partners(context, own)) {
        db::Recordset far = context.session.open_recordset(
            "SELECT i.ip, i.mask" + std::string(ospf ? ", i.int_area_num" : ", NULL") + " FROM " +
                db::quote_identifier(context.tables.rout_dev_table) + " AS d INNER JOIN " +
                db::quote_identifier(view) +
                " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.int_name = ? AND "
                "i.nw_protocol = ? AND i.int_status = 1 ORDER BY i.rowid LIMIT 1",
            {device, interface, std::string(letter)});
        if (far.eof() || !is_address(far.text(0))) continue;
        const auto far_state = states.of(device, interface);
        if (far_state && !far_state->protocol_up) continue;
        if (ospf && far.text(2) != own.area) continue;
        if (!reachability::same_lan(own.ip, own.mask, far.text(0), far.text(1))) continue;
        peers.push_back({device, far.text(0)});
    }
    return peers;
}

std::string ospf_router_id(const ShowContext& context, const std::string& device) {
    db::Recordset rows = context.session.open_recordset(
        "SELECT device_id FROM " + db::quote_identifier(context.tables.ospf_dev_table) +
            " WHERE dev_name = ? ORDER BY rowid LIMIT 1",
        {device});
    return !rows.eof() && is_address(rows.text(0)) ? rows.text(0) : std::string();
}

std::function<std::string(const std::string&)> router_ids(const ShowContext& context) {
    return [&context, ids = std::map<std::string, std::string>()](
               const std::string& device) mutable -> std::string {
        auto [at, added] = ids.try_emplace(device);
        if (added) at->second = ospf_router_id(context, device);
        return at->second;
    };
}

void line(std::string& text, const std::string& content) {
    text += content;
    text += kCrLf;
}

}  // namespace vexlab::commands::show
