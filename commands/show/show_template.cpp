#include "commands/show/show_template.h"

#include <algorithm>

#include "commands/config/switching.h"
#include "commands/show/device_facts.h"
#include "commands/show/line_state.h"
#include "commands/show/show_tables.h"
#include "commands/show/wan_output.h"
#include "platform/db_session.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "reachability/interface_kind.h"
#include "state/devices.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

using Kind = FieldValue::Kind;

FieldValue value_of(const db::Value& cell) {
    if (cell.is_null()) return {Kind::Null, {}};
    return {Kind::Value, cell.to_text()};
}

// A setting both global and of an ISDN interface.
constexpr const char* kIsdnSwitchTypeField = "isdn_switch_type";

// The fields that name an interface print it as the router names it.
bool names_interface(const std::string& field) {
    return text::iequals(field, "int_name") || text::iequals(field, "int_num");
}

// Expands the block whose key line was just read: every line up to and
// including the empty line that ends it (or the end of the file).
void expand_block(const std::vector<std::string>& lines, std::size_t& next,
                  const FieldResolver& resolve, std::string& written) {
    std::string current = "key";
    while (!current.empty() && next < lines.size()) {
        current = lines[next++];
        if (auto line = expand_line(current, resolve)) written += *line + kCrLf;
    }
}

// Every block of `key`, each expanded with `resolve`: any line equal to the
// key starts one.
void expand_blocks_of(const std::vector<std::string>& lines, const std::string& key,
                      const FieldResolver& resolve, std::string& written) {
    std::size_t next = 0;
    while (next < lines.size())
        if (lines[next++] == key) expand_block(lines, next, resolve, written);
}

// The settings field of both engines: nothing when the key has no row.
std::optional<FieldValue> settings_field(const SettingsColumn& settings, const std::string& name) {
    if (!settings.has_key(name)) return std::nullopt;
    auto cell = settings.cell(name);
    if (!cell) return FieldValue{Kind::Dropped, {}};
    return value_of(*cell);
}

// The listing of all interfaces names each one's hardware as the
// interface's own listing does ("show Router interfaces serial" for a
// serial line); an interface of a kind without a listing of its own is
// just a router interface.
constexpr const char* kAllInterfacesKey = "show Router interfaces";
constexpr const char* kHardwareField = "hardware";
constexpr std::string_view kHardwareWords = "Hardware is ";
constexpr const char* kAnyHardware = "a router interface";

std::optional<std::string> own_listing_word(std::string_view interface) {
    switch (reachability::interface_kind(interface)) {
        case reachability::InterfaceKind::Serial:
            return "serial";
        case reachability::InterfaceKind::Bri:
            return "IsdnBri";
        case reachability::InterfaceKind::Ethernet:
            return "ethernet";
        case reachability::InterfaceKind::FastEthernet:
            return "fastethernet";
        case reachability::InterfaceKind::Loopback:
            return "loopback";
        default:
            return std::nullopt;
    }
}

// What the hardware line of the interface's own listing says after
// "Hardware is ", its fields filled by `resolve`.
std::string own_hardware(const std::vector<std::string>& lines, const ShowContext& context,
                         const std::string& interface, const FieldResolver& resolve) {
    const auto word = own_listing_word(interface);
    if (!word) return kAnyHardware;
    const std::string key = model_block_key(lines, std::string(kAllInterfacesKey) + " " + *word,
                                            context.session, context.device);
    const auto block = std::find(lines.begin(), lines.end(), key);
    if (block == lines.end()) return kAnyHardware;
    for (auto line = std::next(block); line != lines.end() && !line->empty(); ++line) {
        const auto at = line->find(kHardwareWords);
        if (at == std::string::npos) continue;
        const FieldResolver with_facts = [&](const std::string& name,
                                             const std::string& piece) -> FieldValue {
            if (text::iequals(name, "serial_hardware"))
                return {Kind::Value, serial_hardware(context)};
            return resolve(name, piece);
        };
        const auto expanded = expand_line(line->substr(at + kHardwareWords.size()), with_facts);
        return expanded ? *expanded : std::string();
    }
    return kAnyHardware;
}

}  // namespace

std::vector<std::string> read_template_file(const std::string& path) {
    try {
        return text_lines(platform::read_whole_file(path));
    } catch (const platform::FileReadError&) {
        return {};
    }
}

std::string get_uptime_minutes(std::time_t opened_at, std::time_t now) {
    const long long minutes =
        static_cast<long long>(now) / 60 - static_cast<long long>(opened_at) / 60;
    // A clock set back behind the opening shows no negative uptime.
    return std::to_string(minutes < 0 ? 0 : minutes);
}

std::string model_block_key(const std::vector<std::string>& lines, const std::string& key,
                            db::DatabaseSession& session, const std::string& device) {
    const std::string prefix = key + " ";
    const auto model_line = [&](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    if (std::none_of(lines.begin(), lines.end(), model_line)) return key;
    const auto record = state::find_device(session, device);
    if (!record) return key;
    const std::string own = prefix + record->model;
    return std::find(lines.begin(), lines.end(), own) != lines.end() ? own : key;
}

std::optional<std::string> expand_line(const std::string& line, const FieldResolver& resolve) {
    const std::vector<std::string> pieces = text::split(line, "$");
    std::string result = pieces[0];
    bool any_unset = false;  // a field holds the not-set marker
    bool any_shown = false;  // a field shows something of the device

    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const std::size_t blank = piece.find(' ');
        const std::string name = blank == std::string::npos ? piece : piece.substr(0, blank);
        const std::string trailing = blank == std::string::npos ? "" : piece.substr(blank);
        // Only the blanks in front go: a blank after the text is part of
        // what is looked for.
        const std::size_t text_start = trailing.find_first_not_of(' ');
        const std::string anchor =
            text_start == std::string::npos ? std::string() : trailing.substr(text_start);
        // Where the trailing text stands in the template line (counted from
        // 1): a shorter value is padded up to there.
        const std::size_t place = anchor.empty() ? 1 : line.find(anchor) + 1;

        FieldValue field = resolve(name, piece);
        if (field.kind == Kind::Value && field.text == state::marker::kNill) {
            any_unset = true;
            field.kind = Kind::Null;
        } else if (field.kind != Kind::Dropped) {
            any_shown = true;
        }
        switch (field.kind) {
            case Kind::Verbatim:
                result += field.text;
                break;
            case Kind::Dropped:
                break;
            case Kind::Null:
                result += trailing;
                break;
            case Kind::Value: {
                const std::size_t length = result.size() + field.text.size();
                result += field.text;
                if (place >= length) result += std::string(place - length, ' ');
                result += trailing;
                break;
            }
        }
    }
    if (any_unset && !any_shown) return std::nullopt;
    return result;
}

std::string expand_template_blocks(const std::vector<std::string>& lines, const std::string& key,
                                   const ShowContext& context, const BlockInputs& inputs) {
    const SettingsColumn settings(context.session, context.tables, context.device);
    std::optional<db::Recordset> interface;  // read at the first field that needs it
    std::string previous;                    // the PVC block's last value

    const FieldResolver resolve = [&](const std::string& name,
                                      const std::string& piece) -> FieldValue {
        if (piece == "uptime")
            return {Kind::Verbatim, get_uptime_minutes(context.opened_at, context.now)};
        if (key == kPvcBlockKey) {
            if (name == "int_num")
                previous = router_interface_name(context, context.device, inputs.pvc_interface);
            else if (name == "dlci_num")
                previous = inputs.pvc_dlci;
            return {Kind::Value, previous};
        }
        if (inputs.fact)
            if (auto value = inputs.fact(name)) return {Kind::Value, *value};
        const std::string lookup =
            inputs.typed_port.empty() ? name : kStoredPortWord + inputs.typed_port + name;
        if (text::iequals(lookup, kIsdnSwitchTypeField)) {
            // A switch type set on the interface holds there over the global one.
            if (!interface)
                interface = interface_row(context.session, context.device, inputs.interface);
            const auto column = interface->eof() ? std::nullopt : interface->field_index(lookup);
            const std::string own = column ? interface->text(*column) : std::string();
            if (!own.empty() && own != state::marker::kNotSet && own != state::marker::kNill)
                return {Kind::Value, own};
        }
        if (auto field = settings_field(settings, lookup)) return *field;
        if (inputs.serial_sections_shown) return {Kind::Dropped, {}};
        if (!interface)
            interface = interface_row(context.session, context.device, inputs.interface);
        if (interface->eof()) return {Kind::Dropped, {}};
        auto column = interface->field_index(lookup);
        if (!column) return {Kind::Dropped, {}};
        const std::string value = interface->text(*column);
        if (names_interface(lookup))
            return {Kind::Value, router_interface_name(context, context.device, value)};
        return {Kind::Value,
                value.empty() || value == " " ? std::string(state::marker::kUnassigned) : value};
    };

    std::string written;
    std::size_t next = 0;
    while (next < lines.size()) {
        std::string current = lines[next++];
        if (current == key) {
            expand_block(lines, next, resolve, written);
            continue;
        }
        // Pass over the rest of a block that is not ours.
        while (!current.empty() && next < lines.size()) current = lines[next++];
    }
    return written;
}

std::string expand_template_per_interface(const std::vector<std::string>& lines,
                                          const std::string& key, const ShowContext& context) {
    const SettingsColumn settings(context.session, context.tables, context.device);
    const reachability::InterfaceStates states = network_states(context);
    // Every interface and its subinterfaces, in the order of the rows below.
    const std::vector<ListedInterface> listed = listed_interfaces(context, states);
    // A subinterface is listed after its interface, except where a block is
    // the physical line's (LMI) or the router's (virtual links).
    const bool with_subinterfaces = key != kLmiKey && key != kVirtualLinksKey;
    db::Recordset rows = interface_rows(context.session, context.device);
    std::string written;
    std::size_t at = 0;  // the row's place in `listed`
    for (; !rows.eof(); rows.move_next()) {
        const std::string interface = rows.text(3);
        const std::string encapsulation = rows.text(11);
        std::optional<db::Recordset> ospf;

        FieldResolver resolve;
        resolve = [&](const std::string& name, const std::string&) -> FieldValue {
            if (key == kAllInterfacesKey && text::iequals(name, kHardwareField))
                return {Kind::Value, own_hardware(lines, context, interface, resolve)};
            if (auto field = settings_field(settings, name)) return *field;
            if (auto state = state_field(states, context.device, interface, name))
                return {Kind::Value, *state};
            if (auto column = rows.field_index(name)) {
                if (names_interface(name))
                    return {Kind::Value, router_interface_name(context, context.device, interface)};
                return value_of(rows.field(*column));
            }
            if (!ospf)
                ospf = context.session.open_recordset(
                    "SELECT * FROM " + db::quote_identifier(context.tables.ospf_dev_table) +
                        " AS d INNER JOIN " + db::quote_identifier(context.tables.ospf_ip_table) +
                        " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.int_name = ? "
                        "ORDER BY i.rowid LIMIT 1",
                    {context.device, interface});
            auto column = ospf->field_index(name);
            if (!column || ospf->eof()) return {Kind::Dropped, {}};
            return value_of(ospf->field(*column));
        };

        if (!(key == kLmiKey && encapsulation != "framerelay"))
            expand_blocks_of(lines, key, resolve, written);
        if (key == kVirtualLinksKey) break;

        // A subinterface has its own name, address and state and no
        // description; the rest it takes from its interface.
        for (++at; at < listed.size() && listed[at].subinterface; ++at) {
            if (!with_subinterfaces) continue;
            const ListedInterface& sub = listed[at];
            const FieldResolver resolve_subinterface = [&](const std::string& name,
                                                           const std::string& piece) -> FieldValue {
                if (auto field = settings_field(settings, name)) return *field;
                const std::string lower = text::lower(name);
                if (lower == "int_name")
                    return {Kind::Value, router_interface_name(context, context.device, sub.name)};
                if (lower == "line") return {Kind::Value, sub.state.line};
                if (lower == "prot") return {Kind::Value, sub.state.protocol};
                if (lower == "ip_address") return {Kind::Value, sub.ip};
                if (lower == "mask_address") return {Kind::Value, sub.mask};
                if (lower == "description")
                    return {Kind::Value, std::string(state::marker::kNotSet)};
                return resolve(name, piece);
            };
            expand_blocks_of(lines, key, resolve_subinterface, written);
        }
    }
    return written;
}

}  // namespace vexlab::commands::show
