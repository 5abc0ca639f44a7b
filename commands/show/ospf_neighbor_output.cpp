#include "commands/show/ospf_neighbor_output.h"

#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

// The OSPF device rows (d) joined with their interface rows (i).
std::string ospf_join(const state::NetworkTableSet& t) {
    return " FROM " + db::quote_identifier(t.ospf_dev_table) + " AS d INNER JOIN " +
           db::quote_identifier(t.ospf_ip_table) + " AS i ON d.dev_no = i.ref ";
}

constexpr const char* kInTableOrder = " ORDER BY i.rowid";

}  // namespace

std::string build_ospf_neighbor_output(const ShowContext& context) {
    const auto& t = context.tables;
    const std::string join = ospf_join(t);
    std::string text = "Neighbor ID" + blanks(7) + "pri" + blanks(3) + "State" + blanks(8) +
                       "Dead Time" + blanks(6) + "Address" + blanks(9) + "Interface" + blanks(3);
    const auto no_address = [](const std::string& value) {
        return value == state::marker::kUnassigned || value.empty();
    };
    for (db::Recordset links = context.session.open_recordset(
             "SELECT next_hop_devname, next_hop_intname, next_hopip" + join +
                 "WHERE dev_name = ? AND nw_protocol = 'o' AND int_status = 1" + kInTableOrder,
             {context.device});
         !links.eof(); links.move_next()) {
        if (no_address(links.text(2))) continue;
        db::Recordset far = context.session.open_recordset(
            "SELECT device_id, ip, next_hop_intname" + join +
                "WHERE dev_name = ? AND int_name = ? AND nw_protocol = 'o' AND int_status = 1" +
                kInTableOrder,
            {links.text(0), links.text(1)});
        if (far.eof() || no_address(far.text(1))) continue;
        text += kCrLf + far.text(0) + blanks(7) + "1" + blanks(4) + "FULL" + blanks(8) +
                "00:00:36" + blanks(10) + far.text(1) + blanks(4) + far.text(2);
    }
    return text + kCrLf;
}

}  // namespace vexlab::commands::show
