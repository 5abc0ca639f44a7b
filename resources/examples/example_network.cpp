/*
 * Reads an example network's line-by-line description into an ExampleNetwork and writes it out as
 * exported network-file text. parse_example skips blank and '#' lines and hands each other line to
 * read_example_line, which dispatches on the first word to fill devices, their interfaces, cables,
 * subinterfaces and settings, throwing ExampleError tagged "source:line" on any bad line.
 * export_text either copies the built-in network's shipped tables, or clears the scratch session's
 * six routing tables, writes one device block per device from config_template, refills those
 * tables and lets the writer dump them, then the description and subinterface list.
 */
#include "example_network.h"

#include <limits>
#include <sstream>

#include "commands/config/interface_names.h"
#include "console/console_engine.h"
#include "networkfiles/network_file_writer.h"
#include "platform/db_session.h"
#include "platform/db_value.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "state/database_builder.h"
#include "state/table_set.h"

namespace vexlab::examples {

namespace {

using db::Value;

// Each name becomes an interface with no address or mask, not a management interface, and with no
// cable.
std::vector<ExampleInterface> named(std::initializer_list<std::string> names) {
    std::vector<ExampleInterface> list;
    for (const auto& name : names) list.push_back({name, "", "", false, "", ""});
    return list;
}

// Switch ports take no address.
void add_ports(std::vector<ExampleInterface>& list, const std::string& prefix, int first,
               int last) {
    // "NA" as the address marks a port that takes none: has_address rejects it,
    // write_device_blocks leaves its address keys at their defaults and the routing rows carry
    // "NA"; the range is inclusive, so 1..12 yields twelve ports.
    for (int n = first; n <= last; ++n)
        list.push_back({prefix + std::to_string(n), "NA", "NA", false, "", ""});
}

// The match is exact, letter case included, so a later line must spell the name as its device line
// did.
ExampleDevice& device_named(ExampleNetwork& network, const std::string& name,
                            const std::string& where) {
    for (auto& device : network.devices)
        if (device.name == name) return device;
    throw ExampleError(where + ": no device " + name);
}

// A line may name an interface either as the device lists it or as router_interface_name renders
// that name given the device's whole list; the exact name is tried first.
ExampleInterface& interface_named(ExampleDevice& device, const std::string& name,
                                  const std::string& where) {
    for (auto& interface : device.interfaces)
        if (interface.name == name) return interface;
    std::vector<std::string> names;
    for (const auto& interface : device.interfaces) names.push_back(interface.name);
    for (auto& interface : device.interfaces)
        if (commands::router_interface_name(interface.name, names) == name) return interface;
    throw ExampleError(where + ": " + device.name + " has no interface " + name);
}

}  // namespace

// Any word for which platform::whole_number finds no value in 0..INT_MAX throws with the line's
// location.
int whole_number(const std::string& word, const std::string& where) {
    const auto number = platform::whole_number(word, 0, std::numeric_limits<int>::max());
    if (!number) throw ExampleError(where + ": not a number: " + word);
    return static_cast<int>(*number);
}

// An empty address means unassigned and "NA" means a switch port; neither counts as an address.
bool has_address(const ExampleInterface& interface) {
    return !interface.address.empty() && interface.address != "NA";
}

// An unknown model yields an empty list, which the device verb takes as the sign of an unknown
// model; each switch model ends with its management interface (FastEthernet1 on a 2950, Ethernet0
// on a 1912).
std::vector<ExampleInterface> model_interfaces(std::string_view model) {
    std::vector<ExampleInterface> list;
    if (model == "2501" || model == "2503") {
        list = named({"Ethernet0", "Serial0", "Serial1"});
        if (model == "2503") list.push_back({"IsdnBri0", "", "", false, "", ""});
    } else if (model == "2610") {
        list = named({"Ethernet0/0"});
    } else if (model == "2620") {
        list = named({"FastEthernet0/0"});
    } else if (model == "2950") {
        add_ports(list, "FastEthernet0/", 1, 12);
        list.push_back({"FastEthernet1", "", "", true, "", ""});
    } else if (model == "1912") {
        add_ports(list, "Ethernet0/", 1, 12);
        add_ports(list, "FastEthernet0/", 26, 27);
        list.push_back({"Ethernet0", "", "", true, "", ""});
    } else if (model == "PC") {
        list = named({"Ethernet0"});
    }
    return list;
}

namespace {

// One line of an example network's description: a verb and its words.
void read_example_line(ExampleNetwork& network, const std::string& trimmed,
                       const std::string& where) {
    // Words split on whitespace; args holds every word after the verb, and need demands exactly
    // that many.
    std::istringstream words(trimmed);
    std::string verb;
    words >> verb;
    std::vector<std::string> args;
    for (std::string word; words >> word;) args.push_back(word);
    auto need = [&](std::size_t count) {
        if (args.size() != count)
            throw ExampleError(where + ": " + verb + " takes " + std::to_string(count) + " words");
    };
    if (verb == "builtin") {
        need(0);
        network.built_in = true;
    } else if (verb == "description") {
        // The description keeps the whole rest of the line, inner spacing included, rather than
        // the split words.
        network.description.push_back(text::trim(trimmed.substr(verb.size())));
    } else if (verb == "device") {
        // The third and fourth words must be whole numbers; names clash ignoring case, and the
        // device starts with its model's standard interfaces.
        need(4);
        if (model_interfaces(args[1]).empty())
            throw ExampleError(where + ": unknown model " + args[1]);
        for (const auto& other : network.devices)
            if (text::iequals(other.name, args[0]))
                throw ExampleError(where + ": " + args[0] + " is named twice");
        network.devices.push_back({args[0],
                                   args[1],
                                   whole_number(args[2], where),
                                   whole_number(args[3], where),
                                   model_interfaces(args[1]),
                                   {},
                                   {}});
    } else if (verb == "interface") {
        need(2);
        device_named(network, args[0], where)
            .interfaces.push_back({args[1], "", "", false, "", ""});
    } else if (verb == "card") {
        // The second word must be a number and is only checked; e.g. "card R1 1 0" adds "WAN Slot
        // 1/0".
        need(3);
        whole_number(args[1], where);
        device_named(network, args[0], where)
            .interfaces.push_back({"WAN Slot " + args[1] + "/" + args[2], "", "", false, "", ""});
    } else if (verb == "address") {
        need(4);
        // A later address line for the same interface overwrites the earlier address and mask.
        auto& interface = interface_named(device_named(network, args[0], where), args[1], where);
        interface.address = args[2];
        interface.mask = args[3];
    } else if (verb == "link") {
        need(4);
        auto& a = interface_named(device_named(network, args[0], where), args[1], where);
        auto& b = interface_named(device_named(network, args[2], where), args[3], where);
        // Management interfaces are left out of the routing rows, so a cable on one could not be
        // written.
        if (a.management || b.management)
            throw ExampleError(where + ": a switch's own interface takes no cable");
        // Each end records the other's declared name, b.name rather than the word typed, so an
        // alternate spelling resolved by interface_named never reaches the export.
        a.far_device = args[2];
        a.far_interface = b.name;
        b.far_device = args[0];
        b.far_interface = a.name;
    } else if (verb == "subinterface") {
        // Words are device, interface, number, far device, far interface, far number; both
        // interfaces must exist, and each device records the pair from its own side with the
        // interface names as typed.
        need(6);
        auto& a = device_named(network, args[0], where);
        auto& b = device_named(network, args[3], where);
        interface_named(a, args[1], where);
        interface_named(b, args[4], where);
        const int n = whole_number(args[2], where), m = whole_number(args[5], where);
        a.subinterfaces.push_back({args[1], n, args[3], args[4], m});
        b.subinterfaces.push_back({args[4], m, args[0], args[1], n});
    } else if (verb == "setting") {
        // The value is everything after the first " = " of the trimmed line, so it may hold
        // spaces: "setting S1 key = a b" stores key "key" with value "a b"; at least three words
        // must follow the verb.
        const auto eq = trimmed.find(" = ");
        if (args.size() < 3 || eq == std::string::npos)
            throw ExampleError(where + ": setting <device> <key> = <value>");
        device_named(network, args[0], where)
            .settings.emplace_back(args[1], trimmed.substr(eq + 3));
    } else {
        throw ExampleError(where + ": unknown line " + verb);
    }
}

}  // namespace

// Every line counts towards the number, blank and comment lines too, so "where" names the file's
// own line.
ExampleNetwork parse_example(std::string_view text, std::string_view source) {
    ExampleNetwork network;
    int number = 0;
    for (const std::string_view line : platform::split_lines(text)) {
        ++number;
        const std::string where = std::string(source) + ":" + std::to_string(number);
        const std::string trimmed = text::trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        read_example_line(network, trimmed, where);
    }
    // A built-in file may hold only the builtin line and comments; any other file needs at least
    // one device.
    if (network.built_in) {
        if (!network.devices.empty() || !network.description.empty())
            throw ExampleError(std::string(source) +
                               ": the built-in network takes no devices or description");
        return network;
    }
    if (network.devices.empty()) throw ExampleError(std::string(source) + ": no device");
    return network;
}

// Each part around the first slash is cut to its first and last character, with a last character
// outside 1..9 replaced by the interface's own last character: "FastEthernet0/12" gives "F0" and
// "12", so "F0/12"; "Serial0" gives "S0"; "Ethernet0/1" gives "E0/1".
std::string short_label(std::string_view interface) {
    auto shorten = [interface](std::string_view part) -> std::string {
        if (part.size() <= 1) return std::string(part);
        char last = part.back();
        if (last < '1' || last > '9') last = interface.back();
        return std::string(1, part.front()) + last;
    };
    const std::size_t slash = interface.find('/');
    if (slash == std::string_view::npos) return shorten(interface);
    const std::string_view before = interface.substr(0, slash);
    std::string label;
    if (!before.empty()) label = std::string(1, before.front()) + before.back();
    return label + "/" + shorten(interface.substr(slash + 1));
}

namespace {

// The built-in network as an exported network file: the devices in their
// numbered order with their shipped settings, the shipped routing views and
// the console's description of the network.
std::string built_in_export_text(db::DatabaseSession& session) {
    // The shipped copies, not the default tables themselves: those are the
    // ones the console's commands change.
    const state::NetworkTableSet set = state::NetworkTableSet::default_set();
    networkfiles::NetworkFileWriter writer;
    // The exported mark is the file's first line.
    writer.line(networkfiles::kExportedMark);

    // The devices in their numbered order, so the first is the one the
    // console starts on, each with its pristine settings.
    db::Recordset devices =
        session.open_recordset("SELECT Dev_cat, Device_Name FROM " +
                               db::quote_identifier("device_def") + " ORDER BY rowid");
    db::Recordset settings = session.open_recordset(
        "SELECT * FROM " + db::quote_identifier(set.routervariables_table) + " ORDER BY rowid");
    // Settings are rewound for each device; each row writes its key from column 0 and the value
    // from the device's pristine column, and a device without that column throws.
    for (; !devices.eof(); devices.move_next()) {
        const std::string name = devices.text(1);
        const auto column = settings.field_index(state::pristine_column(name));
        if (!column) throw ExampleError("the built-in network has no settings for " + name);
        writer.line("<" + devices.text(0) + ">");
        writer.line("[" + name + "]");
        for (settings.move_first(); !settings.eof(); settings.move_next())
            writer.line(settings.text(0) + ":" + settings.text(*column));
    }

    // The seed tables are read, not the live ones, so each view matches the shipped state.
    writer.routing_view(session, networkfiles::RoutingView::Routing,
                        state::seed_table(set.rout_dev_table),
                        state::seed_table(set.route_ip_table));
    writer.routing_view(session, networkfiles::RoutingView::Ospf,
                        state::seed_table(set.ospf_dev_table),
                        state::seed_table(set.ospf_ip_table));
    writer.routing_view(session, networkfiles::RoutingView::Eigrp,
                        state::seed_table(set.eigrp_dev_table),
                        state::seed_table(set.eigrp_ip_table));
    writer.description(console::default_network_description());
    // The built-in export lists no subinterfaces: only the header and end marker are written.
    writer.line(networkfiles::kSubinterfaceHeader);
    writer.line(networkfiles::kSubinterfacesEnd);
    return writer.take();
}

// Device blocks: every template key with its default, the host name, and the
// address keys of every interface that can take an address.
void write_device_blocks(db::DatabaseSession& scratch, const ExampleNetwork& network,
                         networkfiles::NetworkFileWriter& writer) {
    // The template keys are read once and rewound for each device.
    db::Recordset keys =
        scratch.open_recordset("SELECT Config_Variable, default_value FROM " +
                               db::quote_identifier("config_template") + " ORDER BY rowid");
    for (const auto& device : network.devices) {
        writer.line("<" + device.model + ">");
        writer.line("[" + device.name + "]");
        for (keys.move_first(); !keys.eof(); keys.move_next()) {
            const std::string key = keys.text(0);
            std::string value = keys.text(1);
            // Later matches win: the template default, then the host name, then interface address
            // keys, then any setting line, which can override even the host name or an address.
            if (text::iequals(key, "hostname")) value = device.name;
            for (const auto& interface : device.interfaces) {
                // An interface with no address writes "Unassigned" into both keys; "NA" ports are
                // skipped entirely.
                if (interface.address == "NA") continue;
                const bool unassigned = interface.address.empty();
                if (text::iequals(key, interface.name + "_ip_address"))
                    value = unassigned ? "Unassigned" : interface.address;
                if (text::iequals(key, interface.name + "_dec_mask"))
                    value = unassigned ? "Unassigned" : interface.mask;
            }
            for (const auto& [setting, setting_value] : device.settings)
                if (text::iequals(key, setting)) value = setting_value;
            writer.line(key + ":" + value);
        }
    }
}

// The routing views as scratch rows: every interface but a switch's own, then
// one row per subinterface facing its far end.
void fill_routing_views(db::DatabaseSession& scratch, const ExampleNetwork& network) {
    // dev_no is each device's 1-based place in the list, the same number used as ref in its
    // interface rows; index runs 1-based across all devices' interfaces.
    int number = 0, index = 0;
    for (const auto& device : network.devices) {
        ++number;
        for (const char* table : {"rout_dev", "ospf_dev", "eigrp_dev"})
            scratch.execute(
                "INSERT INTO " + db::quote_identifier(table) + " (dev_no, dev_name) VALUES (?, ?)",
                {Value(number), Value(device.name)});
    }
    // The same values go into all three address tables, so the three views start identical.
    auto add_row = [&](const std::vector<std::string>& columns, const std::vector<Value>& values) {
        std::string list, marks;
        for (const auto& column : columns) {
            list += (list.empty() ? "" : ", ") + db::quote_identifier(column);
            marks += marks.empty() ? "?" : ", ?";
        }
        for (const char* table : {"route_ip", "ospf_ip", "eigrp_ip"})
            scratch.execute("INSERT INTO " + db::quote_identifier(table) + " (" + list +
                                ") VALUES (" + marks + ")",
                            values);
    };
    number = 0;
    for (const auto& device : network.devices) {
        ++number;
        for (const auto& interface : device.interfaces) {
            if (interface.management) continue;
            const bool cabled = !interface.far_device.empty();
            // An empty address, mask or far end is written as "UA".
            add_row(
                {"int_name", "ip", "mask", "next_hop_devname", "next_hop_intname", "ref", "index"},
                {Value(interface.name), Value(interface.address.empty() ? "UA" : interface.address),
                 Value(interface.mask.empty() ? "UA" : interface.mask),
                 Value(cabled ? interface.far_device : "UA"),
                 Value(cabled ? interface.far_interface : "UA"), Value(number), Value(++index)});
        }
    }
    // Subinterface rows carry no address, mask or index: Serial0 subinterface 5 facing R2's
    // Serial0 subinterface 7 becomes "Serial0.5" with next hop R2 "Serial0.7".
    number = 0;
    for (const auto& device : network.devices) {
        ++number;
        for (const auto& sub : device.subinterfaces)
            add_row(
                {"int_name", "next_hop_devname", "next_hop_intname", "ref"},
                {Value(sub.interface + "." + std::to_string(sub.number)), Value(sub.far_device),
                 Value(sub.far_interface + "." + std::to_string(sub.far_number)), Value(number)});
    }
}

}  // namespace

std::string export_text(db::DatabaseSession& scratch, const ExampleNetwork& network) {
    // The built-in export reads the shipped tables from the session and ignores everything else in
    // the network.
    if (network.built_in) return built_in_export_text(scratch);
    db::DatabaseSession::Transaction transaction(scratch);
    // Clearing first leaves the tables holding only this network's rows, whatever an earlier
    // export wrote.
    for (const char* table :
         {"rout_dev", "route_ip", "ospf_dev", "ospf_ip", "eigrp_dev", "eigrp_ip"})
        scratch.execute("DELETE FROM " + db::quote_identifier(table));

    networkfiles::NetworkFileWriter writer;
    writer.line(networkfiles::kExportedMark);
    write_device_blocks(scratch, network, writer);
    fill_routing_views(scratch, network);

    // The writer reads back the rows fill_routing_views has just inserted.
    writer.routing_view(scratch, networkfiles::RoutingView::Routing, "rout_dev", "route_ip");
    writer.routing_view(scratch, networkfiles::RoutingView::Ospf, "ospf_dev", "ospf_ip");
    writer.routing_view(scratch, networkfiles::RoutingView::Eigrp, "eigrp_dev", "eigrp_ip");

    std::string description;
    // Description lines are joined with CRLF; with no description a single space is written.
    for (const auto& line : network.description)
        description += (description.empty() ? "" : "\r\n") + line;
    writer.description(network.description.empty() ? " " : description);

    writer.line(networkfiles::kSubinterfaceHeader);
    // The subinterface verb records a pair on both devices, so each pair is listed twice, once
    // under each end's device.
    for (const auto& device : network.devices)
        for (const auto& sub : device.subinterfaces)
            writer.subinterface(device.name, sub.interface, Value(sub.number));
    writer.line(networkfiles::kSubinterfacesEnd);
    return writer.take();
}

}  // namespace vexlab::examples
