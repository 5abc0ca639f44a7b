/*
 * Helpers the OSPF listings share. Router ids are ordered as numeric IPv4 values, a role is turned
 * into its printed name, and an interface's network type is derived from the encapsulation and
 * bandwidth in its interface row.
 */
#include "commands/show/ospf_adjacency.h"

#include "commands/show/show_tables.h"
#include "reachability/ipv4.h"

namespace vexlab::commands::show {

bool id_below(const std::string& a, const std::string& b) {
    return reachability::parse_ipv4(a).value_or(0) < reachability::parse_ipv4(b).value_or(0);
}

const char* ospf_role_name(reachability::OspfRole role) {
    switch (role) {
        case reachability::OspfRole::Designated:
            return "DR";
        case reachability::OspfRole::Backup:
            return "BDR";
        case reachability::OspfRole::Other:
            break;
    }
    return "DROTHER";
}

reachability::OspfLinkKind ospf_link_kind_of(const ShowContext& context,
                                             const std::string& interface) {
    const db::Recordset details = interface_row(context.session, context.device, interface);
    const auto detail = [&](const char* column) {
        // With no interface row, both details are empty strings.
        return details.eof() ? std::string() : details.text(column);
    };
    return reachability::ospf_link_kind(interface, detail("encap_short"), detail("bandwidth"));
}

}  // namespace vexlab::commands::show
