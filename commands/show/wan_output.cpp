/*
 * Writes the serial controller, hardware and dialer listings of a router's WAN interfaces, drawing
 * cable facts from the link rows and settings from the interface detail cells. serial_controller
 * picks the controller family from the device's model, and both build_serial_controller_output and
 * serial_hardware follow it. is_dce_end decides which end of a serial cable is DCE by where the
 * routing view first lists each end's interface. Every listing line goes out through line, so each
 * listing ends with CR LF.
 */
#include "commands/show/wan_output.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "commands/config/dialer_maps.h"
#include "commands/config/interface_names.h"
#include "commands/show/device_facts.h"
#include "commands/show/show_tables.h"
#include "platform/db_session.h"
#include "state/devices.h"
#include "state/table_set.h"
#include "state/vocabulary.h"

namespace vexlab::commands::show {

namespace {

void line(std::string& text, const std::string& content) {
    text += content;
    text += kCrLf;
}

// A configured value of an int_det cell: not empty and not the "not set"
// marker.
bool configured(const std::string& value) {
    // Three markers count as unset besides the empty cell; a clock rate or dial string holding any
    // of them is treated as absent.
    return !value.empty() && value != state::marker::kNotSet && value != state::marker::kNill &&
           value != state::marker::kUnassigned;
}

// Where the routing view lists an interface: the place of its first row.
std::optional<std::int64_t> listing_place(const ShowContext& context, const std::string& device,
                                          const std::string& interface) {
    // The interface's route_ip rows join to its device through dev_no = ref; the smallest rowid is
    // the earliest row, so a lower place means an earlier listing.
    db::Recordset rows = context.session.open_recordset(
        "SELECT i.rowid FROM " + db::quote_identifier(context.tables.rout_dev_table) +
            " AS d INNER JOIN " + db::quote_identifier(context.tables.route_ip_table) +
            " AS i ON d.dev_no = i.ref WHERE d.dev_name = ? AND i.int_name = ? "
            "ORDER BY i.rowid LIMIT 1",
        {device, interface});
    // No row for the pair gives no place: for its own end is_dce_end then answers not DCE, and for
    // the far end it lets this end be DCE.
    if (rows.eof()) return std::nullopt;
    return rows.field(0).to_int();
}

// The number of a fixed serial port: "Serial1" is unit 1.
std::string unit_of(const std::string& name) {
    // Only trailing digits count: "Serial1" gives "1", "Serial0/1" gives "1", and a name ending in
    // no digit gives "0".
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    const std::string unit = name.substr(digits);
    return unit.empty() ? "0" : unit;
}

void hd_unit_controller(std::string& text, const std::string& unit, const std::string& cable) {
    // Only the unit and the cable line vary; the addresses and counters are the same in every
    // listing.
    line(text, "HD unit " + unit + ", idb = 0x11B4DC, driver structure at 0x121868");
    line(text, "buffer size 1524  HD unit " + unit + ", " + cable);
    line(text, "cpb = 0x62, eda = 0x403C, cda = 0x4050");
    line(text, "RX ring with 16 entries at 0x624000");
    line(text, "00 bd_ptr=0x4000 pak=0x124BF0 ds=0x62C308 status=80 pak_size=0");
    line(text, "01 bd_ptr=0x4014 pak=0x124A2C ds=0x62BC50 status=80 pak_size=0");
    line(text, "cpb = 0x62, eda = 0x4800, cda = 0x4800");
    line(text, "TX ring with 2 entries at 0x624800");
    line(text, "00 bd_ptr=0x4800 pak=0x000000 ds=0x000000 status=80 pak_size=0");
    line(text, "01 bd_ptr=0x4814 pak=0x000000 ds=0x000000 status=80 pak_size=0");
    line(text, "0 missed datagrams, 0 overruns");
    line(text, "0 bad datagram encapsulations, 0 memory errors");
    line(text, "0 transmitter underruns");
    line(text, "0 residual bit errors");
}

void quicc_controller(std::string& text, const std::string& name, const std::string& cable) {
    line(text, "Interface " + name);
    line(text, "Hardware is PowerQUICC MPC860");
    line(text, cable);
    line(text, "idb at 0x80C6A0F4, driver data structure at 0x80C71B58");
    line(text, "SCC Registers:");
    line(text, "General [GSMR]=0x2:0x00000030, Protocol-specific [PSMR]=0x8");
    line(text, "Events [SCCE]=0x0000, Mask [SCCM]=0x001F, Status [SCCS]=0x06");
    line(text, "Transmit on Demand [TODR]=0x0, Data Sync [DSR]=0x7E7E");
    line(text, "Interrupt Registers:");
    line(text, "Config [CICR]=0x00367F80, Pending [CIPR]=0x00008000");
    line(text, "Mask   [CIMR]=0x40204000, In-srv  [CISR]=0x00000000");
    line(text, "Command register [CR]=0x600");
    line(text, "0 missed datagrams, 0 overruns");
    line(text, "0 bad datagram encapsulations, 0 memory errors");
    line(text, "0 transmitter underruns");
}

void b_channel(std::string& text, const std::string& name, int channel) {
    // Each B channel block opens with a line holding one blank.
    line(text, " ");
    line(text, name + ":" + std::to_string(channel) + " - dialer type = ISDN");
    line(text, "Idle timer (120 secs), Fast idle timer (20 secs)");
    line(text, "Wait for carrier (30 secs), Re-enable (15 secs)");
    line(text, "Dialer state is idle");
}

}  // namespace

SerialController serial_controller(const ShowContext& context) {
    const auto record = state::find_device(context.session, context.device);
    // A device absent from the device table, or of any other model, gets the HD64570 listing.
    const bool quicc = record && (record->model == "2610" || record->model == "2620");
    return quicc ? SerialController::PowerQuicc : SerialController::Hd64570;
}

bool is_dce_end(const ShowContext& context, const std::string& device,
                const std::string& interface) {
    // An uncabled link, or one whose far device is not named, is never the DCE end.
    const auto link = link_row(context, device, interface);
    if (!link || !names_device(link->far_device)) return false;
    const auto own_place = listing_place(context, device, interface);
    const auto far_place = listing_place(context, link->far_device, link->far_interface);
    // The end listed first is DCE: own place 4 and far place 9 make this end DCE, and the far end,
    // checked from its side, DTE. A far end with no place leaves this end DCE as long as its own
    // place exists.
    return own_place && (!far_place || *own_place < *far_place);
}

std::string build_serial_controller_output(const ShowContext& context) {
    const std::string& stored = context.current_interface;
    const auto link = link_row(context, context.device, stored);
    // An interface without a link row has no controller listing, only an empty text.
    if (!link) return {};
    const std::string clock_rate = interface_detail(context, context.device, stored, "clock_rate");
    const bool cabled = names_device(link->far_device);
    const bool dce = is_dce_end(context, context.device, stored);
    // An unset clock rate becomes empty, which the cable lines below read as no clock.
    const std::string clocking = configured(clock_rate) ? clock_rate : std::string();
    // The DTE end's clocks are the DCE end's: detected only when the far
    // end, the DCE end, has a clock rate.
    const bool clocked_by_far_end =
        cabled && !dce &&
        configured(interface_detail(context, link->far_device, link->far_interface, "clock_rate"));
    const std::string name = router_interface_name(context, context.device, stored);
    std::string text;
    if (serial_controller(context) == SerialController::PowerQuicc) {
        std::string cable = "No serial cable attached";
        // PowerQUICC: a DTE end reports clocks detected only when the DCE end has a rate, and a
        // DCE end shows its own rate, as in "DCE V.35, clock rate 64000".
        if (cabled && !dce)
            cable = clocked_by_far_end ? "DTE V.35 TX and RX clocks detected."
                                       : "DTE V.35 clocks stopped.";
        else if (cabled)
            cable = clocking.empty() ? "DCE V.35, no clock" : "DCE V.35, clock rate " + clocking;
        quicc_controller(text, name, cable);
    } else {
        // The HD64570 line says nothing of clocks at a DTE end; only a DCE end shows its own rate
        // or "no clock".
        const std::string cable = !cabled            ? "No cable"
                                  : !dce             ? "V.35 DTE cable"
                                  : clocking.empty() ? "V.35 DCE cable, no clock"
                                                     : "V.35 DCE cable, clockrate " + clocking;
        // The unit comes from the shown name, so "Serial1" reads "HD unit 1".
        hd_unit_controller(text, unit_of(name), cable);
    }
    return text;
}

std::string serial_hardware(const ShowContext& context) {
    return serial_controller(context) == SerialController::PowerQuicc ? "PowerQUICC Serial"
                                                                      : "HD64570";
}

std::string serial_signals(bool line_up) {
    // All five modem signals follow the one line state: a line that is up gives "DCD=up  DSR=up"
    // and so on.
    const std::string word = line_up ? "up" : "down";
    return "DCD=" + word + "  DSR=" + word + "  DTR=" + word + "  RTS=" + word + "  CTS=" + word;
}

std::string build_dialer_output(const ShowContext& context) {
    std::string text;
    for (const auto& link : link_rows(context, context.device)) {
        // Only ISDN interfaces among the device's link rows get a dialer section; the text is
        // empty when there are none.
        if (!is_isdn_interface(link.int_name)) continue;
        const std::string name = router_interface_name(context, context.device, link.int_name);
        const std::string dial_string =
            interface_detail(context, context.device, link.int_name, "d_string");
        line(text, " ");
        line(text, name + " - dialer type = ISDN");
        line(text, " ");
        line(text, "Dial String      Successes   Failures    Last DNIS   Last status");
        // One line a number the interface dials: its dialer string (the
        // number of its first map), then those of its further maps.
        std::vector<std::string> dialed;
        // The dialer string comes first; a map number already listed, or unset, is skipped, so
        // d_string "100" with maps "100" and "200" gives two rows.
        if (configured(dial_string)) dialed.push_back(dial_string);
        for (const auto& map : commands::interface_dialer_maps(
                 {context.session, context.tables, context.device}, link.int_name))
            if (configured(map.dial_string) &&
                std::find(dialed.begin(), dialed.end(), map.dial_string) == dialed.end())
                dialed.push_back(map.dial_string);
        for (const auto& number : dialed)
            line(text, padded(number, 17) + "        0          0    never       -");
        line(text, "0 incoming call(s) have been screened.");
        line(text, "0 incoming call(s) rejected for callback.");
        // Every ISDN interface lists two B channels, numbered 1 and 2 after its name.
        b_channel(text, name, 1);
        b_channel(text, name, 2);
    }
    return text;
}

}  // namespace vexlab::commands::show
