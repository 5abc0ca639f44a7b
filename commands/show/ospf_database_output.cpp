#include "commands/show/ospf_database_output.h"

#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "state/table_set.h"

namespace vexlab::commands::show {

namespace {

// The OSPF device rows (d) joined with their interface rows (i).
std::string ospf_join(const state::NetworkTableSet& t) {
    return " FROM " + db::quote_identifier(t.ospf_dev_table) + " AS d INNER JOIN " +
           db::quote_identifier(t.ospf_ip_table) + " AS i ON d.dev_no = i.ref ";
}

constexpr const char* kInTableOrder = " ORDER BY i.rowid";

constexpr const char* kOwnRowTail = "         128          0x80000007    0XCEFF";

std::string router_id_of(const ShowContext& context) {
    db::Recordset rows = context.session.open_recordset(
        "SELECT device_id" + ospf_join(context.tables) +
            "WHERE dev_name = ? AND nw_protocol = 'o'" + kInTableOrder,
        {context.device});
    return rows.eof() ? std::string("0.0.0.0") : rows.text(0);
}

void section_head(std::string& text, const std::string& title, const std::string& area) {
    text += kCrLf + std::string(" ");
    text += kCrLf + (" " + blanks(24) + title + " (Area " + area + ")");
    text += kCrLf + std::string(" ");
    text += kCrLf + (" Link ID" + blanks(15) + "ADV Router" + blanks(8) + "Age" + blanks(9) +
                     "Seq#" + blanks(14) + "Checksum" + blanks(6) + "Link Count");
}

std::string link_state_row(const std::string& id, const std::string& links) {
    return kCrLf + id + blanks(7) + id + kOwnRowTail + blanks(9) + links;
}

// The links a neighbour announces in an area: two for each point-to-point
// (serial) interface up in it, one for every other.
int neighbour_links(const ShowContext& context, const std::string& neighbour,
                    const db::Value& area) {
    int links = 0;
    for (db::Recordset rows = context.session.open_recordset(
             "SELECT int_name" + ospf_join(context.tables) +
                 "WHERE dev_name = ? AND int_area_num = ? AND int_status = 1 AND "
                 "nw_protocol = 'o'" +
                 kInTableOrder,
             {neighbour, area});
         !rows.eof(); rows.move_next())
        links += text::icontains(rows.text(0), "serial") ? 2 : 1;
    return links;
}

// The neighbour rows of one section: every link of the area whose far end
// is no Ethernet interface and answers as an OSPF interface up in the area.
void neighbour_rows(const ShowContext& context, db::Recordset& links, const db::Value& area,
                    bool far_end_on_ethernet, std::string& text) {
    const std::string ethernet_only = far_end_on_ethernet ? " AND int_name LIKE 'Ethernet%'" : "";
    for (links.move_first(); !links.eof(); links.move_next()) {
        if (links.text(1).find("Ethernet") != std::string::npos) continue;
        db::Recordset far = context.session.open_recordset(
            "SELECT device_id" + ospf_join(context.tables) +
                "WHERE dev_name = ? AND int_name = ? AND int_area_num = ? AND int_status = 1 AND "
                "nw_protocol = 'o'" +
                ethernet_only + kInTableOrder,
            {links.text(0), links.text(1), area});
        if (far.eof()) continue;
        text += link_state_row(far.text(0),
                               std::to_string(neighbour_links(context, links.text(0), area)));
    }
}

}  // namespace

std::string build_ospf_database_output(const ShowContext& context) {
    const auto& t = context.tables;
    const std::string join = ospf_join(t);
    const std::string id = router_id_of(context);
    if (id == "0.0.0.0") return kCrLf;

    std::string text = blanks(8) + "OSPF Router with ID (" + id + ") (process ID 1)";
    db::Recordset areas = context.session.open_recordset(
        "SELECT int_area_num" + join +
            "WHERE dev_name = ? AND nw_protocol = 'o' GROUP BY int_area_num ORDER BY MIN(i.rowid)",
        {context.device});
    for (; !areas.eof(); areas.move_next()) {
        const db::Value area = areas.field(0);
        const std::string up_in_area =
            "WHERE dev_name = ? AND nw_protocol = 'o' AND int_area_num = ? AND int_status = 1";

        db::Recordset links = context.session.open_recordset(
            "SELECT next_hop_devname, next_hop_intname" + join + up_in_area + kInTableOrder,
            {context.device, area});
        if (!links.eof()) {
            section_head(text, "Router Link States", area.to_text());
            text += link_state_row(id, "5");
            neighbour_rows(context, links, area, false, text);
        }

        db::Recordset ethernet = context.session.open_recordset(
            "SELECT next_hop_devname, next_hop_intname" + join + up_in_area +
                " AND int_name LIKE 'Ethernet%'" + kInTableOrder,
            {context.device, area});
        if (!ethernet.eof()) {
            section_head(text, "Net Link States", area.to_text());
            text += link_state_row(id, "5");
            neighbour_rows(context, ethernet, area, true, text);
        }
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
