/*
 * Turns the interface names the network tables store into the names a router gives them, and finds
 * which stored name a typed keyword and number mean. card_port splits a card port's stored name
 * into its caption, type, number and subinterface, and caption_number reads the slot number after
 * a caption word. router_interface_name builds the router's slot/port name from these pieces. For
 * a card in one of the designer's slots, ports_before counts the same-type ports in the earlier
 * slots so the port numbers run on across cards. find_interface reads the device's stored names
 * once through stored_interface_names and compares them without regard to case: first each name as
 * stored, then each name as the router names it.
 */
#include "commands/config/interface_names.h"

#include <cctype>
#include <cstdint>
#include <vector>

#include "platform/db_session.h"
#include "platform/line_file.h"
#include "platform/text.h"
#include "reachability/interface_kind.h"
#include "state/table_set.h"

namespace vexlab::commands {

namespace {

// The captions of the slots a card's port is stored under: an older file's
// "WAN Slot 0", the designer's "WAN 1" and "WAN 2".
constexpr std::string_view kSlotWord = "WAN Slot ";
// "WAN " is also the start of "WAN Slot ", so callers test kSlotWord first. With this word, "WAN
// Slot 1" still gives no number, because "Slot 1" is not digits alone.
constexpr std::string_view kWicSlotWord = "WAN ";
constexpr std::string_view kIsdnWord = "IsdnBri";

bool is_letter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// A number written in digits alone, as names carry them.
std::optional<std::int64_t> digits_number(std::string_view text) {
    // Six digits at most keeps the value inside the 0..999999 range that whole_number is given, so
    // "1234567" gives nothing rather than failing there.
    if (text.empty() || text.size() > 6) return std::nullopt;
    // Signs, spaces and dots are refused here, so "-1", " 2" and "1.0" give nothing.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return platform::whole_number(text, 0, 999'999);
}

// A card's port as the tables store it: "WAN 2/Serial1.3" is the caption
// "WAN 2", the type "Serial", the number 1 and the subinterface ".3".
struct CardPort {
    std::string caption;
    std::string type;
    std::int64_t number = 0;
    std::string subinterface;
};

// Only the first "/" splits the name. "WAN 1/Serial0/1" leaves "Serial0/1" as the port's own part,
// and its digits check fails later.
std::optional<CardPort> card_port(std::string_view stored) {
    const auto slash = stored.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    CardPort port;
    port.caption = std::string(stored.substr(0, slash));
    // "FastEthernet0/0" is a fixed port: no card caption before its "/".
    if (port.caption.find(' ') == std::string::npos) return std::nullopt;
    std::string_view own = stored.substr(slash + 1);
    // The subinterface keeps its leading dot, so callers can append it unchanged: ".3" in
    // "Serial0/1.3".
    if (const auto dot = own.find('.'); dot != std::string_view::npos) {
        port.subinterface = std::string(own.substr(dot));
        own = own.substr(0, dot);
    }
    std::size_t letters = 0;
    while (letters < own.size() && is_letter(own[letters])) ++letters;
    const auto number = digits_number(own.substr(letters));
    // The name needs at least one letter and then digits alone, so "WAN 1/0" and "WAN 1/Serial"
    // are not card ports.
    if (letters == 0 || !number) return std::nullopt;
    port.type = std::string(own.substr(0, letters));
    port.number = *number;
    return port;
}

// The number after a caption's word: "WAN 2" with "WAN " is 2.
std::optional<std::int64_t> caption_number(std::string_view caption, std::string_view word) {
    // The caption must be longer than the word and start with it in any case. "wan 2" gives 2, and
    // "WAN " alone gives nothing.
    if (caption.size() <= word.size() || !text::iequals(caption.substr(0, word.size()), word))
        return std::nullopt;
    return digits_number(caption.substr(word.size()));
}

// How many ports of the type the cards in the WAN slots before `slot` bring.
std::int64_t ports_before(const std::vector<std::string>& device_interfaces, std::int64_t slot,
                          std::string_view type) {
    // Only main ports count, so a port with subinterfaces is counted once. Only captions in the
    // designer's "WAN n" form count; older "WAN Slot" captions never add to the count.
    std::int64_t count = 0;
    for (const auto& name : device_interfaces) {
        const auto other = card_port(name);
        if (!other || !other->subinterface.empty() || !text::iequals(other->type, type)) continue;
        const auto other_slot = caption_number(other->caption, kWicSlotWord);
        // With WAN 1/Serial0, WAN 1/Serial1 and WAN 2/Serial0, slot 2 counts 2, so WAN 2/Serial0
        // becomes Serial0/2.
        if (other_slot && *other_slot < slot) ++count;
    }
    return count;
}

// Only the IsdnBri type, in any case, becomes "BRI". Every other type keeps its stored spelling.
std::string router_type_word(std::string_view type) {
    if (text::iequals(type, kIsdnWord)) return "BRI";
    return std::string(type);
}

}  // namespace

std::string interface_kind(std::string_view name) {
    return reachability::interface_kind_word(name);
}

bool is_serial_interface(std::string_view name) {
    return reachability::interface_kind(name) == reachability::InterfaceKind::Serial;
}

bool is_ethernet_interface(std::string_view name) {
    return reachability::is_ethernet(reachability::interface_kind(name));
}

bool is_isdn_interface(std::string_view name) {
    return reachability::interface_kind(name) == reachability::InterfaceKind::Bri;
}

// "BRI" in any case maps to "IsdnBri", so a typed "bri" "0" is compared with "IsdnBri0".
std::string interface_keyword(std::string_view keyword) {
    if (text::iequals(keyword, "bri")) return "IsdnBri";
    return std::string(keyword);
}

std::string subinterface_name(std::string_view main_interface, std::string_view number) {
    return std::string(main_interface) + "." + std::string(number);
}

std::string router_interface_name(std::string_view stored,
                                  const std::vector<std::string>& device_interfaces) {
    // A name that is not a card port skips to the fixed-port ISDN check below.
    if (const auto port = card_port(stored)) {
        // An older file's caption carries its own slot: "WAN Slot 1/Serial0" becomes "Serial1/0",
        // with no counting.
        if (const auto slot = caption_number(port->caption, kSlotWord))
            return router_type_word(port->type) + std::to_string(*slot) + "/" +
                   std::to_string(port->number) + port->subinterface;
        // A designer slot always maps to router slot 0, and its port number is offset by the
        // earlier cards' ports of the same type.
        if (const auto slot = caption_number(port->caption, kWicSlotWord))
            return router_type_word(port->type) + "0/" +
                   std::to_string(ports_before(device_interfaces, *slot, port->type) +
                                  port->number) +
                   port->subinterface;
        // A caption with a space but neither word is returned exactly as stored.
        return std::string(stored);
    }
    // A fixed ISDN port such as "IsdnBri0" becomes "BRI0". The rest of the name is kept as it is.
    if (stored.size() >= kIsdnWord.size() &&
        text::iequals(stored.substr(0, kIsdnWord.size()), kIsdnWord))
        return "BRI" + std::string(stored.substr(kIsdnWord.size()));
    return std::string(stored);
}

bool numbered_across_cards(std::string_view stored) {
    const auto port = card_port(stored);
    return port && caption_number(port->caption, kWicSlotWord).has_value();
}

std::vector<std::string> stored_interface_names(db::DatabaseSession& session,
                                                const state::NetworkTableSet& tables,
                                                const std::string& device) {
    std::vector<std::string> names;
    db::Recordset set =
        session.open_recordset("SELECT i.int_name FROM " + db::quote_identifier("int_device") +
                                   " AS d INNER JOIN " + db::quote_identifier("int_det") +
                                   " AS i ON d.\"index\" = i.ref "
                                   "WHERE d.dev_name = ? ORDER BY i.rowid",
                               {device});
    // The routing view is read only when the device has no int_det rows. Both queries keep rowid
    // order, the order in which ports_before and find_interface see the names.
    if (set.eof())
        set = session.open_recordset(
            "SELECT r.int_name FROM " + db::quote_identifier(tables.rout_dev_table) +
                " AS d INNER JOIN " + db::quote_identifier(tables.route_ip_table) +
                " AS r ON d.dev_no = r.ref WHERE d.dev_name = ? "
                "ORDER BY r.rowid",
            {device});
    for (; !set.eof(); set.move_next()) names.push_back(set.text(0));
    return names;
}

std::optional<std::string> find_interface(db::DatabaseSession& session,
                                          const state::NetworkTableSet& tables,
                                          const std::string& device, std::string_view keyword,
                                          std::string_view number) {
    const std::vector<std::string> names = stored_interface_names(session, tables, device);
    const std::string plain = interface_keyword(keyword) + std::string(number);
    // The first stored name that matches in table order wins, so an exact spelling is preferred
    // over a router-style match.
    for (const auto& name : names)
        if (text::iequals(name, plain)) return name;

    // "bri" "0/0" is the router's BRI0/0.
    const std::string typed = router_interface_name(plain, names);
    for (const auto& name : names)
        if (text::iequals(router_interface_name(name, names), typed)) return name;
    return std::nullopt;
}

}  // namespace vexlab::commands
