#pragma once
// Facts about devices and their interfaces that several listings print: an
// interface as the router names it, whether a cell holds an address, a
// device's host name and model, and the interface rows of a device with
// their far ends as the routing view records them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/show/show_context.h"
#include "state/devices.h"

namespace vexlab::commands::show {

// The device's interface as the router names it (a card's WAN 1/Serial0 is
// Serial0/0, IsdnBri0 is BRI0), as commands::router_interface_name names it
// among the device's interfaces.
std::string router_interface_name(const ShowContext& context, const std::string& device,
                                  std::string_view stored);

// A value of four dotted whole numbers from 0 to 255.
bool is_address(std::string_view value);

// Whether a far-end cell names a device (not empty, not the unassigned
// marker).
bool names_device(std::string_view far_end);

// The device's "hostname" setting; the device's name when it has none.
std::string host_name_of(const ShowContext& context, const std::string& device);

// A setting of another device, as text; empty when it has none.
std::string setting_of(const ShowContext& context, const std::string& device,
                       const std::string& key);

// One interface row of the routing view (rout_dev with route_ip).
struct LinkRow {
    std::string int_name;
    std::string ip, mask;
    std::string far_device, far_interface;
};

// The device's rows in stored order.
std::vector<LinkRow> link_rows(const ShowContext& context, const std::string& device);

// The row of one interface of a device; nothing when it has none.
std::optional<LinkRow> link_row(const ShowContext& context, const std::string& device,
                                const std::string& interface);

// One int_det cell of an interface of the device, as text; empty when the
// interface has no row.
std::string interface_detail(const ShowContext& context, const std::string& device,
                             const std::string& interface, const std::string& column);

}  // namespace vexlab::commands::show
