/*
 * Drives a network designer: it answers menu, palette, mouse and drag events, keeps the placed
 * devices and the connection lines in memory, and keeps device, interface and sub-interface rows
 * in the tables reached through tables_. Placing a device asks for its host name, writes its rows
 * in one transaction and then opens the address dialog. A connection starts when a connector is
 * dropped on a device; pending_ and interaction_ carry it while its line follows the mouse, and it
 * is written once the second device's interface is chosen. Line numbers in the tables are 1-based
 * positions in lines_, so each caller that erases a line also lowers the higher numbers in the
 * tables. Labels, moves, repaints, map files and exports all read positions back from the tables.
 */
#include "designer/designer_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "designer/host_names.h"
#include "designer/network_export.h"
#include "designer/network_map_file.h"
#include "networkfiles/exported_network_writer.h"
#include "networkfiles/network_file.h"
#include "networkfiles/network_file_writer.h"
#include "platform/db_session.h"
#include "platform/text.h"
#include "platform/user_dialogs.h"
#include "state/vocabulary.h"

namespace vexlab::designer {

namespace {

// Shown both when a connector is dropped on a device and when the second end of a connection is
// clicked.
constexpr const char* kNoFreeInterfaces = "There are no free interfaces for this device";
// Begins with a line break so it can follow the reason a name was refused.
constexpr const char* kChooseAnother = "\nPlease choose another name.";
constexpr const char* kNameTaken = "This hosname is already used,Please choose another name";
// Display text and pattern joined by a bar; save and open both use it, so maps are saved and
// looked for under the same extension.
constexpr const char* kMapFilter = "netmap(*.dgm)|*.dgm";

// A card entry of the slot dialog: "WAN 1/2 Serial" makes two serial
// interfaces in slot "WAN 1".  Anything else makes nothing.
struct CardChoice {
    std::string slot;
    std::string type;
    int count = 0;
};

// Worked example: "WAN 1/2 Serial" splits on "/" into "WAN 1" and "2 Serial", and the second part
// splits on a space into "2" and "Serial", which gives slot "WAN 1", type "Serial" and count 2.
// Anything after a second "/" is ignored.
std::optional<CardChoice> parse_card_choice(const std::string& entry) {
    const auto parts = text::split(entry, "/");
    // An entry without a "/" names no card, so an empty or placeholder choice makes nothing.
    if (parts.size() < 2) return std::nullopt;
    const auto card = text::split(parts[1], " ");
    if (card.size() < 2 || card[0].empty() || card[1].empty()) return std::nullopt;
    // A card brings a handful of interfaces; a typed count beyond that is
    // not a card.
    if (card[0].size() > 2 || card[0].find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // The count has already been checked as one or two digits, so std::stoi cannot throw or
    // overflow here.
    return CardChoice{parts[0], card[1], std::stoi(card[0])};
}

// A free name no device can bear: the box says so and why.
std::string unusable_name_message(std::string_view name) {
    // The reason comes from unusable_host_name; its first letter is raised so that the reason
    // opens a sentence in the message box.
    std::string why = unusable_host_name(name).value_or("");
    if (!why.empty()) why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
    return why + "." + kChooseAnother;
}

}  // namespace

// tables_ is built on the same session_ that the transactions below are opened on, and writes made
// through tables_ are grouped by those transactions.
DesignerModel::DesignerModel(db::DatabaseSession& session, platform::UserDialogs& dialogs,
                             DialogHost& host, std::string program_folder)
    : session_(session),
      tables_(session),
      dialogs_(dialogs),
      host_(host),
      program_folder_(std::move(program_folder)) {}

// ------------------------------------------------------------------ window

void DesignerModel::form_load() {
    // Puts the designer back to an empty design. The tables are cleared with the same pgmexit call
    // that a chosen close uses, so rows from a previous design are not kept.
    network_designed_ = false;
    description_entered_ = false;
    tables_.pgmexit();
    devices_.clear();
    // The counters number the proposed host names, so a fresh design proposes names from 1 again.
    router_counter_ = switch_counter_ = pc_counter_ = 0;
    lines_.clear();
    canvas_.clear();
    description_ = kDescriptionPlaceholder;
    // The revision is raised each time description_ is replaced, so anything comparing revisions
    // can see that the text changed even when it was only reset.
    ++description_revision_;
    palette_selection_.reset();
    // A connection left half-made, a device picked up or a pen armed when
    // the designer last closed would otherwise reach into the new design.
    interaction_ = Interaction::Idle;
    pending_.reset();
    pen_mode_ = false;
    pointer_ = Pointer::Default;
}

// Returns whether the window may close. An undesigned network closes without asking. Yes saves
// first, and a failed or cancelled save keeps the window open. No discards the design. Any other
// answer keeps the window open.
bool DesignerModel::query_unload() {
    if (!network_designed_) return true;
    switch (dialogs_.question("Save the Network?", "Do you want to save the netwotk", true,
                              platform::Icon::Question)) {
        case platform::Answer::Yes:
            // Without a saved file the design stays, so nothing is lost.  A
            // design whose devices are all gone has nothing to save.
            if (!tables_.has_devices())
                dialogs_.message(kProgramTitle, "No Network has been designed to save",
                                 platform::Icon::Critical);
            else if (!save_network_map())
                return false;
            // The tables are cleared only on the paths that let the window close.
            tables_.pgmexit();
            return true;
        case platform::Answer::No:
            tables_.pgmexit();
            return true;
        default:
            return false;
    }
}

// ------------------------------------------------------------------- menus

void DesignerModel::mnufilesave_Click() {
    // Both checks are needed: network_designed_ can stay true after the devices were removed one
    // by one in some other way, and the tables may hold no devices.
    if (!network_designed_ || !tables_.has_devices()) {
        dialogs_.message(kProgramTitle, "No Network has been designed to save",
                         platform::Icon::Critical);
        return;
    }
    save_network_map();
}

// Returns false when the save dialog is cancelled, when the name is empty, or when building or
// writing the map fails. In each of those cases nothing is reported as saved, and query_unload
// keeps the window open.
bool DesignerModel::save_network_map() {
    const auto name =
        dialogs_.save_file_name("Save Network As", program_folder_ + "/user", kMapFilter);
    if (!name || name->empty()) return false;
    try {
        // The map is built before the file is written, so a failure while reading the tables is
        // reported the same way as a failure while writing.
        NetworkMap map = network_map();
        write_network_map_file(*name, map);
    } catch (const std::exception& error) {
        dialogs_.message(kProgramTitle,
                         "The network could not be saved to " + *name + ".\n\n" +
                             db::failure_text_for_user(error),
                         platform::Icon::Critical);
        return false;
    }
    return true;
}

void DesignerModel::mnufileopen_Click() {
    const auto name =
        dialogs_.open_file_name("Open Network File", program_folder_ + "/user", kMapFilter);
    if (!name || name->empty()) return;
    open_network_map_file(*name);
}

bool DesignerModel::open_network_map_file(const std::string& path) {
    try {
        // template_models gives the reader the catalogue's model names, so the file is checked
        // against the models this database knows.
        open_network_map(read_network_map_file(path, tables_.template_models()));
    } catch (const MapFileError& error) {
        // The file is read and checked whole before the design is replaced,
        // so a refused file leaves the current design as it is.
        dialogs_.message(kProgramTitle, error.message(), platform::Icon::Critical);
        return false;
    } catch (const std::exception& error) {
        dialogs_.message(kProgramTitle,
                         MapFileError(path, 0, db::failure_text_for_user(error)).message(),
                         platform::Icon::Critical);
        return false;
    }
    return true;
}

void DesignerModel::mnuExpCon_Click() {
    if (!network_designed_ || !tables_.has_devices()) {
        dialogs_.message(kProgramTitle, "No Network has been designed to export",
                         platform::Icon::Critical);
        return;
    }
    const auto name =
        dialogs_.save_file_name("Export As", program_folder_ + "/user", "export(*.exp)|*.exp");
    if (!name || name->empty()) return;
    export_network(*name);
}

// Builds the export text from the database, checks it, renders the picture and writes both. It
// returns false and shows a message on any failure, and the file is written only when all earlier
// steps succeed.
bool DesignerModel::export_network(const std::string& path) {
    try {
        const std::string text =
            exported_network_text(session_, description_entered_ ? description_ : " ");
        // The text is read back as the console will read it, so a network the
        // file cannot carry is refused rather than written.
        networkfiles::check_file_reads_back(text, networkfiles::NetworkFileKind::Exported,
                                            networkfiles::working_shapes(session_));
        const std::string picture =
            render_picture ? render_picture(export_picture(), lines_) : std::string();
        networkfiles::write_exported_network(path, text, picture);
    } catch (const networkfiles::NetworkFileError& error) {
        // A NetworkFileError points to the line of the text that would not read back, so the
        // message gives that line number and its reason.
        dialogs_.message(kProgramTitle,
                         "The network could not be exported to " + path + ".\n\nLine " +
                             std::to_string(error.line()) + ": " + error.reason(),
                         platform::Icon::Critical);
        return false;
    } catch (const std::exception& error) {
        dialogs_.message(kProgramTitle,
                         "The network could not be exported to " + path + ".\n\n" +
                             db::failure_text_for_user(error),
                         platform::Icon::Critical);
        return false;
    }
    return true;
}

void DesignerModel::mndDrLine_Click() {
    // Arms freehand drawing: picNetwork_MouseMove draws while the left button is held, and
    // picNetwork_MouseUp disarms it, so each menu choice gives one stroke.
    pen_mode_ = true;
}

void DesignerModel::mnucondev_Click() {
    // Opens the address dialog for the device last selected by a mouse press or a placement.
    IpAssignDialog dialog(*this, selected_host_name_, selected_model_);
    run(dialog);
}

void DesignerModel::mnudevprop_Click() {
    // Where icons overlap, a properties dialog opens for each device under the last press point,
    // one after another.
    for (int row : devices_under(press_.x, press_.y)) {
        selected_model_ = devices_[row].model;
        selected_host_name_ = devices_[row].host;
        showdevprop();
    }
}

void DesignerModel::mnuremcon_Click() {
    RemoveConnectionDialog dialog(*this, selected_host_name_);
    run(dialog);
    // The dialog may remove connections through this model, so the canvas is redrawn from the
    // tables afterwards.
    repaint_from_tables();
}

void DesignerModel::mnuremdev_Click() {
    const auto answer =
        dialogs_.question("Confirm Remove Device", "Are you sure you want to remove the Device",
                          false, platform::Icon::Question);
    if (answer == platform::Answer::Yes) remove_device(selected_host_name_);
    // The canvas is redrawn whatever the answer, which also clears any label erased earlier.
    repaint_from_tables();
}

// Removes a device, every connection it takes part in and its rows, all in one transaction. If
// anything throws, the transaction is not committed and lines_ is restored from the copy, so the
// drawing and the tables stay in step. The device leaves devices_ only after the commit.
void DesignerModel::remove_device(const std::string& host) {
    const auto saved_lines = lines_;
    try {
        db::DatabaseSession::Transaction transaction(session_);
        // Plain connections first, one line at a time; the line numbers
        // change as lines go, so the device's rows are read again each time.
        const auto plain = tables_.plain_connections(host).size();
        for (std::size_t pass = 0; pass < plain; ++pass) {
            const auto rows = tables_.plain_connections(host);
            if (rows.empty()) break;
            const InterfaceRow& row = rows.front();
            // The labels are erased while the line's rows still exist, since move_drawint reads
            // their positions from the tables.
            move_drawint(row.lineno, host);
            remove_line(row.lineno);
            // The far interface is freed before this device's row on the line is deleted, so the
            // far device can be connected again.
            tables_.clear_connection(row.todevice, row.tointerface);
            tables_.delete_interface_on_line(host, row.lineno);
            tables_.lower_line_numbers(row.lineno);
        }
        // Then the Frame Relay pairs; a line goes with the last pair on it.
        const auto pairs = tables_.subinterface_ends(host).size();
        for (std::size_t pass = 0; pass < pairs; ++pass) {
            const auto ends = tables_.subinterface_ends(host);
            const DesignerTables::SubinterfaceEnd* end = nullptr;
            // Only a sub-interface end that lies on a line (a line number above zero) takes part
            // in a pass; when none is left, the loop ends early.
            for (const auto& candidate : ends)
                if (candidate.lineno > 0) {
                    end = &candidate;
                    break;
                }
            if (!end) break;
            const int line = end->lineno;
            // Both interface indexes are found before anything is deleted, so a missing far end
            // throws with the tables still untouched.
            const auto own = tables_.interface_index(host, end->interface);
            const auto far = tables_.interface_index(end->todevice, end->tointerface);
            if (!own || !far)
                throw std::runtime_error("The far end of " + host + " " + end->interface +
                                         " is missing.");
            // When at most two rows are on the line, this pair is the only one there, so the line
            // goes with it; otherwise other pairs still use the line and it stays.
            const bool last_pair_on_line = tables_.count_on_line(line) <= 2;
            if (last_pair_on_line) {
                move_drawint(line, host);
                remove_line(line);
            }
            tables_.delete_subinterface(*far, end->to_sub_int_num);
            // The far interface counts as connected only while it still has sub-interfaces. This
            // device's own interface is not updated, because all of its interfaces are deleted
            // below.
            if (!tables_.has_subinterfaces(end->todevice, end->tointerface))
                tables_.set_connected(end->todevice, end->tointerface, false);
            tables_.delete_subinterface(*own, end->sun_int_num);
            if (last_pair_on_line) tables_.lower_line_numbers(line);
        }
        tables_.delete_interfaces(host);
        tables_.delete_device(host);
        transaction.commit();
    } catch (...) {
        lines_ = saved_lines;
        throw;
    }
    // Looked up by name, since rows in devices_ may have shifted while dialogs ran.
    if (auto row = row_of(host)) devices_.erase(devices_.begin() + *row);
    dialogs_.message("Device Removal Success",
                     "The device and all its connections have been removed successfully",
                     platform::Icon::None);
    // With no device left, the counters restart so that the next names proposed begin again at 1,
    // and there is nothing left to save.
    if (!tables_.has_devices()) {
        router_counter_ = switch_counter_ = pc_counter_ = 0;
        network_designed_ = false;
    }
}

// --------------------------------------------------------- description box

void DesignerModel::Text1_Click() {
    // Only the first click clears the placeholder; later clicks keep whatever the user typed.
    if (description_entered_) return;
    description_entered_ = true;
    description_.clear();
    ++description_revision_;
}

// ------------------------------------------------------------------ palette

bool DesignerModel::treDevices_MouseDown(const std::optional<std::string>& item, bool is_group,
                                         MouseButton button) {
    // The selection is kept even for a group or a right click, because connector_selected reads it
    // during a later drop.
    palette_selection_ = item;
    // True tells the caller to start a drag: only a left press on an item that is not a group
    // heading does so.
    return button == MouseButton::Left && item && !is_group;
}

// Places the selected palette device from the keyboard without a drop. Connectors and items that
// name no device group are ignored, because they need a device or a point to land on.
void DesignerModel::treDevices_KeyPlace(const std::string& item) {
    if (!model_group(item) || connector_kind(item)) return;
    palette_selection_ = item;
    // Any connection being drawn is given up first, just as a drop would give it up.
    reset_interaction();
    pointer_ = Pointer::Default;
    const Point at = next_free_spot();
    // The area is grown to hold the spot, so that fit_device_in does not push a spot found below
    // the visible part back up onto another device.
    new_device(item, at.x, at.y, area_holding(at));
}

namespace {

// A spot keeps an icon and its name clear of the devices around it.
constexpr double kSpotStep = 2 * kOverlapSize;
// The first spot sits this far from the canvas edges.
constexpr double kSpotMargin = 20;

// The first grid line at or after `at`: the spots stand on one grid over the
// whole canvas, from (kSpotMargin, kSpotMargin) on, wherever the part shown
// begins, so a spot found after the area scrolled lines up with the spots
// found before it.
double grid_line_from(double at) {
    // Worked example: with a step S, at = 20 gives 20, and at = 20 + 1.5·S gives ceil(1.5) = 2, so
    // 20 + 2·S. Any value below the margin gives the margin itself, because of the max with 0.
    return kSpotMargin + std::max(0.0, std::ceil((at - kSpotMargin) / kSpotStep)) * kSpotStep;
}

}  // namespace

Point DesignerModel::next_free_spot() const {
    // Before the window has reported its drawing area, the search starts at the origin and uses a
    // width of eight steps.
    const bool known = drawing_area_.width > 0 && drawing_area_.height > 0;
    const double left = known ? drawing_area_.left : 0;
    const double top = known ? drawing_area_.top : 0;
    const double width = known ? drawing_area_.width : 8 * kSpotStep;
    const auto free = [this](Point at) {
        return std::none_of(devices_.begin(), devices_.end(), [&](const CanvasDevice& device) {
            // A spot is free when no device lies within one step of it on both axes.
            return std::abs(device.x - at.x) < kSpotStep && std::abs(device.y - at.y) < kSpotStep;
        });
    };
    // The columns whose icons show whole across the part shown (the first
    // of them at least), row by row from the first row shown down: the rows
    // of the part shown, then the rows below it, into which the area grows.
    // Each spot is where a drop there would put the device, so the drop
    // keeps it where it was found free; the devices are finitely many, so a
    // row further down is free.
    std::vector<double> columns;
    // The `columns.empty()` test keeps at least one column even when the area is narrower than an
    // icon.
    for (double x = grid_line_from(left); x + kIconSize <= left + width || columns.empty();
         x += kSpotStep)
        columns.push_back(x);
    for (double y = grid_line_from(top);; y += kSpotStep)
        for (const double x : columns) {
            // The spot is fitted exactly as a drop there would fit it, with an empty host name,
            // and the fitted point is what gets tested and returned.
            const Point at = fit_device_in(x, y, std::string(), area_holding({x, y}));
            if (free(at)) return at;
        }
}

// Returns the drawing area stretched down to one step below the spot, so a device placed there
// fits without being clamped upward. Worked example: an area with top 0 and height 300, and a spot
// at y 320, gives a height of 320 + kSpotStep. An unknown (zero-sized) area is returned unchanged.
DrawingArea DesignerModel::area_holding(Point spot) const {
    DrawingArea area = drawing_area_;
    const double bottom = spot.y + kSpotStep;
    if (area.width > 0 && area.height > 0 && area.top + area.height < bottom)
        area.height = bottom - area.top;
    return area;
}

bool DesignerModel::connector_selected() const {
    return palette_selection_ && connector_kind(*palette_selection_);
}

// ---------------------------------------------------------------- the drop

void DesignerModel::picNetwork_DragDrop(const DropSource& source, double x, double y) {
    // Both are read before reset_interaction, which sets interaction_ to Idle and would otherwise
    // hide that a move was under way.
    const bool was_moving = interaction_ == Interaction::MovingDevice;
    const int moving_row = selected_device_row_;
    // Every drop ends what the mouse was doing: a refused move does not
    // linger, and a half-made connection is given up.
    reset_interaction();
    pointer_ = Pointer::Default;

    // A device, new or moved, lands where it shows whole; a connector
    // stays at the point that names its device.
    const bool valid_row =
        source.device_row >= 0 && source.device_row < static_cast<int>(devices_.size());
    if (source.kind == DropSource::Kind::Device && valid_row) {
        // The moved device's own host name is used, so its name text also fits inside the area.
        const Point at = fit_device(x, y, devices_[source.device_row].host);
        x = at.x;
        y = at.y;
    } else if (source.kind == DropSource::Kind::Palette && model_group(source.palette_item) &&
               !connector_kind(source.palette_item)) {
        const Point at = fit_device(x, y, std::string());
        x = at.x;
        y = at.y;
    }

    // No device may come too close to another unless a connector is
    // selected in the palette (a connector is dropped onto a device).
    if (!connector_selected()) {
        for (const auto& device : devices_)
            if (inside_square(device.x, device.y, kOverlapSize, x, y)) return;
    }
    if (source.kind == DropSource::Kind::Device) {
        // A device drop moves something only when this drag began as a move of the same row; any
        // other device drop ends here with nothing changed.
        if (was_moving && source.device_row == moving_row && valid_row)
            move_device(moving_row, x, y);
        return;
    }
    if (auto kind = connector_kind(source.palette_item))
        connector_drop(*kind, x, y);
    else if (model_group(source.palette_item))
        new_device(source.palette_item, x, y, drawing_area_);
}

Point DesignerModel::fit_device(double x, double y, const std::string& host) const {
    return fit_device_in(x, y, host, drawing_area_);
}

// Clamps the box made by the icon and the host name beneath it so it stays inside the area. Worked
// example: left 0, width 500, box width 40 and x 480 give high = floor(460), so x becomes 460.
// When the box is wider than the room, high falls below low and the low edge wins, so the left or
// top side stays visible. An area of zero size leaves the point as it is.
Point DesignerModel::fit_device_in(double x, double y, const std::string& host,
                                   const DrawingArea& area) const {
    if (area.width <= 0 || area.height <= 0) return {x, y};
    // Without a text_size callback the name takes no room, so only the icon is fitted.
    const Point name = text_size ? text_size(host) : Point{};
    const double width = std::max(kIconSize, name.x);
    const double height = kIconSize + name.y;
    // Placed positions are whole canvas units.
    const auto fit = [](double at, double low, double room, double size) {
        const double high = std::floor(low + room - size);
        if (at > high) at = high;
        if (at < low) at = std::ceil(low);
        return at;
    };
    return {fit(x, area.left, area.width, width), fit(y, area.top, area.height, height)};
}

void DesignerModel::reset_interaction() {
    if (interaction_ == Interaction::Connecting) abandon_connection();
    interaction_ = Interaction::Idle;
}

void DesignerModel::abandon_connection() {
    // The last line is the provisional line that connector_drop pushed for the connection being
    // drawn.
    if (!lines_.empty()) lines_.pop_back();
    pending_.reset();
    interaction_ = Interaction::Idle;
}

// Returns the first matching row, so where squares overlap the device placed earliest wins.
std::optional<int> DesignerModel::device_at(double x, double y, double size) const {
    for (std::size_t row = 0; row < devices_.size(); ++row)
        if (inside_square(devices_[row].x, devices_[row].y, size, x, y))
            return static_cast<int>(row);
    return std::nullopt;
}

std::vector<int> DesignerModel::devices_under(double x, double y) const {
    std::vector<int> rows;
    for (std::size_t row = 0; row < devices_.size(); ++row)
        if (inside_square(devices_[row].x, devices_[row].y, kIconSize, x, y))
            rows.push_back(static_cast<int>(row));
    return rows;
}

std::optional<int> DesignerModel::row_of(const std::string& host) const {
    for (std::size_t row = 0; row < devices_.size(); ++row)
        if (!host.empty() && devices_[row].host == host) return static_cast<int>(row);
    return std::nullopt;
}

int& DesignerModel::counter(DeviceGroup group) {
    switch (group) {
        case DeviceGroup::Router:
            return router_counter_;
        case DeviceGroup::Switch:
            return switch_counter_;
        case DeviceGroup::Workstation:
            return pc_counter_;
    }
    // Reached only for a value outside the three groups; such a group shares the router counter.
    return router_counter_;
}

void DesignerModel::clear_address_with_notice(const LinkEnd& end) {
    const std::string address = tables_.address_of(end.host, end.interface);
    // An interface holding no address, or only the unassigned marker, is cleared silently without
    // showing the notice.
    if (address.empty() || address == state::marker::kUnassigned) return;
    dialogs_.message(kProgramTitle, "I.P Address Configured on this Interface will be removed",
                     platform::Icon::Information);
    tables_.clear_address(end.host, end.interface);
}

void DesignerModel::connector_drop(ConnectorKind kind, double x, double y) {
    const auto row = device_at(x, y, kIconSize);
    if (!row) return;
    // The device is held as a copy, so it stays valid even if devices_ changes while the dialog
    // runs.
    const CanvasDevice device = devices_[*row];
    const auto offered = tables_.free_interfaces(device.host, kind);
    if (offered.empty()) {
        dialogs_.message(kProgramTitle, kNoFreeInterfaces, platform::Icon::Critical);
        return;
    }
    // The dialog offers internal interface names alongside their displayed names, in the same
    // order. The callback runs once an interface is chosen, which is before the dialog returns.
    InterfaceDialog dialog(dialogs_, offered, shown_names(device.host, offered),
                           [&](const std::string& chosen) {
                               // A Frame Relay interface takes its addresses on its sub-interfaces.
                               if (kind == ConnectorKind::FrameRelay)
                                   clear_address_with_notice({device.host, chosen});
                           });
    run(dialog);
    if (!dialog.choice()) return;
    // The new line starts at the drop point and its far end is then moved by picNetwork_MouseMove
    // until second_end fixes it.
    lines_.push_back({x, y, device.x + 35, device.y + 20, connector_colour(kind)});
    pending_ = PendingConnection{kind, {device.host, *dialog.choice()}};
    interaction_ = Interaction::Connecting;
}

void DesignerModel::new_device(const std::string& model, double x, double y,
                               const DrawingArea& area) {
    // Callers pass only models for which model_group has a value, so the dereference holds.
    const DeviceGroup group = *model_group(model);
    int& number = counter(group);
    // The counter is raised before the name is proposed, so the proposal carries the next number;
    // an empty name gives that number back.
    ++number;
    // A refused name comes back in the box as it was typed, for the user to
    // change; Cancel (or an empty name) places nothing.
    std::string name = proposed_name(group, number);
    for (;;) {
        const auto typed = dialogs_.input("Host Name", "Enter The Hostname:", name);
        name = typed.value_or("");
        // The name is checked against every host name in the tables, and each refusal shows its
        // own message before the box opens again with the refused text.
        const auto verdict = check_host_name(name, tables_.host_names());
        if (verdict == HostNameVerdict::Accepted) break;
        if (verdict == HostNameVerdict::Empty) {
            --number;
            return;
        }
        if (verdict == HostNameVerdict::Taken)
            dialogs_.message(kProgramTitle, kNameTaken, platform::Icon::Critical);
        if (verdict == HostNameVerdict::TooLong)
            dialogs_.message(kProgramTitle, too_long_host_name(name) + kChooseAnother,
                             platform::Icon::Critical);
        if (verdict == HostNameVerdict::Unusable)
            dialogs_.message(kProgramTitle, unusable_name_message(name), platform::Icon::Critical);
        if (verdict == HostNameVerdict::Unprintable)
            dialogs_.message(kProgramTitle, unprintable_host_name(name) + kChooseAnother,
                             platform::Icon::Critical);
    }
    const auto found = tables_.find_model(model);
    // This check comes after the name dialog, so a catalogue without the model is reported only
    // once a name has been accepted.
    if (!found) throw std::runtime_error("The device catalogue has no model " + model + ".");
    // A name wider than the icon may need the device further in.
    const Point at = fit_device_in(x, y, name, area);
    x = at.x;
    y = at.y;
    selected_host_name_ = name;
    selected_model_ = model;
    {
        // The device row and all of its interfaces are written together; a throw before commit
        // leaves neither of them behind, and devices_ is not touched.
        db::DatabaseSession::Transaction transaction(session_);
        tables_.insert_device(name, x, y, found->index);
        if (is_switch_model(model))
            tables_.portsadd_ip(name, model);
        else
            create_router_interfaces(name, *found);
        transaction.commit();
    }
    // Only a device placed makes a design to save: a placement given up in
    // its name box leaves the drawing as it was.
    network_designed_ = true;
    // devices_ and the canvas change only after the commit, so the in-memory drawing never shows a
    // device that the tables lack.
    devices_.push_back({x, y, model, name});
    canvas_.icon(group, x, y);
    canvas_.print(x, y + kIconSize, name);

    // The address dialog follows every placement, for the device just named.
    IpAssignDialog dialog(*this, name, model);
    run(dialog);
}

// Creates the interfaces of a router model: always those of its default slot, and for a
// configurable model, those of the cards the user picks in up to three optional slots. Worked
// example: the choice "WAN 1/2 Serial" calls create_interfaces(host, "Serial", 2, "WAN 1/").
void DesignerModel::create_router_interfaces(const std::string& host, const ModelRow& model) {
    // The choices of an earlier drop never count for this one.
    std::array<std::string, 3> choices{};
    if (model.configure) {
        std::array<SlotDialog::Position, 3> positions{};
        const auto slots = tables_.optional_slots(model.model);
        // Slots beyond the dialog's three positions are not offered.
        for (std::size_t i = 0; i < slots.size() && i < positions.size(); ++i) {
            auto& position = positions[i];
            position.visible = true;
            position.caption = slots[i].slot_number;
            position.unsupported = slots[i].slot_number == "Slot 1";
            for (const auto& card : slots[i].cards)
                position.cards.push_back(std::to_string(card.interface_num) + " " +
                                         card.interface_type);
        }
        SlotDialog dialog(positions);
        run(dialog);
        choices = dialog.choices();
    }
    for (const auto& card : tables_.default_slot(model.model))
        tables_.create_interfaces(host, card.interface_type, card.interface_num, "");
    for (const auto& entry : choices)
        if (auto card = parse_card_choice(entry))
            tables_.create_interfaces(host, card->type, card->count, card->slot + "/");
}

// -------------------------------------------------------------- moving

void DesignerModel::move_device(int row, double x, double y) {
    const CanvasDevice old = devices_[row];
    // Labels on this end are placed relative to the rounded drop point rather than the raw one.
    const Point reference{round_even(x), round_even(y)};
    // The loop counts from 1 because the tables number lines from 1; line j lives at lines_[j -
    // 1].
    for (std::size_t j = 1; j <= lines_.size(); ++j) {
        ConnectionLine& line = lines_[j - 1];
        // The end on the icon keeps its place on the icon.
        if (inside_square(old.x, old.y, kIconSize, line.x1, line.y1)) {
            line.x1 = x + (line.x1 - old.x);
            line.y1 = y + (line.y1 - old.y);
        } else if (inside_square(old.x, old.y, kIconSize, line.x2, line.y2)) {
            line.x2 = x + (line.x2 - old.x);
            line.y2 = y + (line.y2 - old.y);
        } else {
            continue;
        }
        const int number = static_cast<int>(j);
        // The old labels are erased using old.host before the new ones are placed.
        move_drawint(number, old.host);
        relabel_line_end(number, row, old.host, reference);
    }
    // devices_ still holds the old position while the lines are relabelled, so the labels are
    // cleared of the device where it stood; the new position is set only afterwards.
    devices_[row].x = x;
    devices_[row].y = y;
    tables_.update_position(old.host, x, y);
    repaint_from_tables();
}

// Places the labels of both ends of `line` anew: this end from the moved
// icon's corner, the far end from its own device's corner.
void DesignerModel::relabel_line_end(int line, int row, const std::string& host, Point reference) {
    // A line whose rows for this host are not in the tables, or whose far device is no longer on
    // the canvas, is left without new labels.
    const auto end = tables_.line_end(line, host);
    if (!end) return;
    const auto far_row = row_of(end->far_host);
    if (!far_row) return;
    drawlbl_move(line, *far_row, {host, end->interface}, {end->far_host, end->far_interface},
                 reference, end->subinterface);
    const auto far_end = tables_.line_end(line, end->far_host);
    if (!far_end) return;
    const CanvasDevice& far_device = devices_[*far_row];
    // The far end's label is placed relative to the rounded corner of its own device, with this
    // end's row as its far device.
    drawlbl_move(line, row, {end->far_host, far_end->interface},
                 {far_end->far_host, far_end->far_interface},
                 {round_even(far_device.x), round_even(far_device.y)}, far_end->subinterface);
}

// Places the label of one end of a line: the line, the reference point and the far device give a
// first position, clear_label_place moves it off anything it would cover, and the result is stored
// in the sub-interface or the plain table according to `subinterface` and then printed. A line
// number outside lines_ places nothing.
void DesignerModel::drawlbl_move(int line, int far_row, const LinkEnd& end, const LinkEnd& far,
                                 Point reference, bool subinterface) {
    if (line < 1 || line > static_cast<int>(lines_.size())) return;
    const CanvasDevice& far_device = devices_[far_row];
    const std::string text = label_text(end.host, end.interface);
    std::optional<Point> own;
    // The label's previous place is passed on, so the label does not have to avoid where it stood
    // itself.
    if (const auto stored = tables_.line_end(line, end.host)) own = stored->label;
    const Point at = clear_label_place(
        label_position(lines_[line - 1], reference, {far_device.x, far_device.y}), text, own);
    if (subinterface)
        tables_.store_subinterface_label(end, far, at);
    else
        tables_.store_plain_label(end.host, line, at);
    canvas_.print(at.x, at.y, text);
}

std::vector<std::string> DesignerModel::shown_names(const std::string& host,
                                                    const std::vector<std::string>& interfaces) {
    std::vector<std::string> shown;
    // One displayed name per interface, in the same order, so a choice in the dialog's list maps
    // back to its internal interface name.
    for (const auto& interface : interfaces) shown.push_back(tables_.router_name(host, interface));
    return shown;
}

std::string DesignerModel::label_text(const std::string& host, const std::string& interface) {
    return short_interface_label(tables_.router_name(host, interface));
}

Point DesignerModel::printed_size(const std::string& text) const {
    // Without the window's font, a width like the canvas font's.
    if (!text_size) return {7.0 * static_cast<double>(text.size()), 13};
    return text_size(text);
}

// Where the line puts a label it may lie over an icon, a host name or the
// label of another line; it goes to the nearest place clear of them all.
// `own` is where this label lay before, which it may take again.
Point DesignerModel::clear_label_place(Point at, const std::string& text,
                                       std::optional<Point> own) {
    // Each box to avoid is widened by kLabelGap on every side, so the label keeps that gap from
    // icons, names and other labels.
    std::vector<Box> taken;
    const auto keep_clear_of = [&](double x, double y, Point size) {
        taken.push_back(
            {x - kLabelGap, y - kLabelGap, size.x + 2 * kLabelGap, size.y + 2 * kLabelGap});
    };
    for (const CanvasDevice& device : devices_) {
        keep_clear_of(device.x, device.y, {kIconSize, kIconSize});
        // The host name is printed just under the icon, which is where it is kept clear.
        keep_clear_of(device.x, device.y + kIconSize, printed_size(device.host));
    }
    auto labels = tables_.interface_labels();
    const auto more = tables_.subinterface_labels();
    labels.insert(labels.end(), more.begin(), more.end());
    for (const StoredLabel& label : labels) {
        // Only the first stored label found at the own position is skipped; another label at that
        // same point is still avoided.
        if (own && label.at == *own) {
            own.reset();
            continue;
        }
        // A label not placed yet lies nowhere.
        if (label.at == Point{}) continue;
        keep_clear_of(label.at.x, label.at.y,
                      printed_size(label_text(label.host, label.interface)));
    }
    return free_place(at, printed_size(text), taken);
}

// Erases the labels of both ends of a line from the canvas, using the positions stored in the
// tables. If this host's end is not found, neither label is erased; if the far end is not found,
// only this end's label is erased.
void DesignerModel::move_drawint(int line, const std::string& host) {
    const auto end = tables_.line_end(line, host);
    if (!end) return;
    // The erased text is built by label_text, the same function used to print it, so the erased
    // text matches the printed text.
    canvas_.erase_text(end->label.x, end->label.y, label_text(host, end->interface));
    const auto far = tables_.line_end(line, end->far_host);
    if (!far) return;
    canvas_.erase_text(far->label.x, far->label.y, label_text(end->far_host, far->interface));
}

// Only devices, host names and labels are painted; the connection lines live in lines_ and are not
// drawn by this method.
void DesignerModel::repaint_from_tables() {
    canvas_.clear();
    paint_tables(canvas_);
}

void DesignerModel::show_drawing_now() {
    repaint_from_tables();
    // The callback is optional and runs after the redraw so that the window shows the new picture.
    if (drawing_changed) drawing_changed();
}

void DesignerModel::paint_tables(CanvasImage& image) {
    for (const auto& device : tables_.placed_devices()) {
        const auto group = model_group(device.model);
        // A stored device whose model belongs to no group is skipped, and so is its name.
        if (!group) continue;
        image.icon(*group, device.x, device.y);
        image.print(device.x, device.y + kIconSize, device.host);
    }
    for (const auto& label : tables_.interface_labels())
        image.print(label.at.x, label.at.y, label_text(label.host, label.interface));
    for (const auto& label : tables_.subinterface_labels())
        image.print(label.at.x, label.at.y, label_text(label.host, label.interface));
}

// Painting into a fresh image leaves the window's canvas untouched during an export.
CanvasImage DesignerModel::export_picture() {
    CanvasImage image;
    paint_tables(image);
    return image;
}

// ------------------------------------------------------------------ mouse

void DesignerModel::picNetwork_MouseDown(MouseButton button, double x, double y) {
    // Both the pen and the last press point are kept in rounded units; menus and double-clicks
    // look devices up at press_.
    pen_ = {round_even(x), round_even(y)};
    press_ = pen_;
    // A press or move left over from an earlier gesture without a drop is cleared, so every press
    // starts from Idle or Connecting.
    if (interaction_ == Interaction::DevicePressed || interaction_ == Interaction::MovingDevice)
        interaction_ = Interaction::Idle;
    const bool connecting = interaction_ == Interaction::Connecting;
    // A left press while idle picks up the device under the point, if there is one; while
    // connecting, it is taken as the click on the second device.
    if (button == MouseButton::Left && !connecting) {
        const auto row = device_at(x, y, kIconSize);
        if (!row) return;
        const CanvasDevice& device = devices_[*row];
        selected_host_name_ = device.host;
        if (auto group = model_group(device.model)) {
            pointer_ = Pointer::DeviceIcon;
            pointer_icon_ = *group;
        }
        selected_device_row_ = *row;
        interaction_ = Interaction::DevicePressed;
    } else if (button == MouseButton::Left) {
        second_end(x, y);
    } else if (button == MouseButton::Right && !connecting) {
        // Where icons overlap, the menu opens once for each device under the
        // point.  A menu choice may remove a device, so the devices are found
        // again by name.
        std::vector<std::string> hosts;
        // Host names are collected first, because a menu choice may remove a device and shift the
        // rows.
        for (int row : devices_under(press_.x, press_.y)) hosts.push_back(devices_[row].host);
        for (const auto& host : hosts) {
            const auto row = row_of(host);
            if (!row) continue;
            selected_device_row_ = *row;
            selected_model_ = devices_[*row].model;
            selected_host_name_ = host;
            host_.popup_menu();
        }
    }
}

// Returns the row to drag when the first move after a left press on a device turns the press into
// a move; in every other case it returns nothing.
std::optional<int> DesignerModel::picNetwork_MouseMove(MouseButton button, double x, double y) {
    pointer_ = Pointer::Default;
    if (button == MouseButton::Left && interaction_ == Interaction::DevicePressed) {
        interaction_ = Interaction::MovingDevice;
        if (auto group = model_group(devices_[selected_device_row_].model)) {
            pointer_ = Pointer::DeviceIcon;
            pointer_icon_ = *group;
        }
        return selected_device_row_;
    }
    if (button == MouseButton::Left && pen_mode_) {
        // The pen draws from the last pen point to an offset of the mouse position, and the next
        // segment starts where this one ended.
        canvas_.pen_line(pen_.x, pen_.y, x - 15, y + 15);
        pen_ = {round_even(x - 15), round_even(y + 15)};
        return std::nullopt;
    }
    // While a connection is being drawn, the provisional line's far end follows the mouse, and the
    // pointer shows a cross over any device.
    if (interaction_ == Interaction::Connecting && !lines_.empty()) {
        if (device_at(x, y, kIconSize)) pointer_ = Pointer::Cross;
        lines_.back().x2 = x;
        lines_.back().y2 = y;
    }
    return std::nullopt;
}

void DesignerModel::picNetwork_MouseUp() {
    pointer_ = Pointer::Default;
    pen_mode_ = false;
    // A press released without a move returns to Idle; a move in progress is ended by the drop or
    // by drag_abandoned.
    if (interaction_ == Interaction::DevicePressed) interaction_ = Interaction::Idle;
}

void DesignerModel::drag_abandoned() {
    if (interaction_ == Interaction::MovingDevice) interaction_ = Interaction::Idle;
    pointer_ = Pointer::Default;
}

void DesignerModel::picNetwork_DblClick() {
    // A double-click while a connection is being drawn is ignored, so no dialog opens halfway
    // through a connection.
    if (interaction_ == Interaction::Connecting) return;
    for (int row : devices_under(press_.x, press_.y)) {
        selected_model_ = devices_[row].model;
        selected_host_name_ = devices_[row].host;
        showdevprop();
    }
}

void DesignerModel::showdevprop() {
    // Switch models get the switch dialog; every other model gets the router dialog.
    if (is_switch_model(selected_model_)) {
        SwitchPropertiesDialog dialog(*this, selected_host_name_, selected_model_);
        run(dialog);
    } else {
        RouterPropertiesDialog dialog(*this, selected_host_name_, selected_model_);
        run(dialog);
    }
}

// ------------------------------------------------------------ second end

void DesignerModel::second_end(double x, double y) {
    const PendingConnection pending = *pending_;
    // The provisional line is the last in lines_, so its 1-based number equals the vector's size.
    const int line = static_cast<int>(lines_.size());
    std::optional<int> found;
    for (std::size_t row = 0; row < devices_.size(); ++row)
        if (devices_[row].host != pending.first.host &&
            inside_square(devices_[row].x, devices_[row].y, kIconSize, x, y)) {
            found = static_cast<int>(row);
            break;
        }
    bool completed = false;
    bool own_line = true;
    LinkEnd second;
    if (found) {
        second.host = devices_[*found].host;
        const auto offered = tables_.free_interfaces(second.host, pending.kind);
        if (offered.empty()) {
            dialogs_.message(kProgramTitle, kNoFreeInterfaces, platform::Icon::Critical);
        } else {
            InterfaceDialog dialog(
                dialogs_, offered, shown_names(second.host, offered),
                [&](const std::string& chosen) {
                    second.interface = chosen;
                    // The rows are written in the callback, when the interface is chosen, and in
                    // one transaction covering both ends.
                    db::DatabaseSession::Transaction transaction(session_);
                    if (pending.kind == ConnectorKind::FrameRelay) {
                        clear_address_with_notice(second);
                        // A Frame Relay pair may join a line that its interfaces already share;
                        // the write reports whether this pair needs a line of its own.
                        own_line =
                            tables_.write_frame_relay_connection(second, pending.first, line);
                    } else {
                        tables_.write_plain_connection(second, pending.first, line);
                    }
                    transaction.commit();
                });
            run(dialog);
            // Cancel keeps the line following the mouse.
            if (!dialog.choice()) return;
            completed = true;
        }
    }
    pointer_ = Pointer::Default;
    if (completed) {
        pending_.reset();
        interaction_ = Interaction::Idle;
        // Labels on the second end are placed relative to the rounded click point, unless the line
        // is moved beside others, in which case its moved end is used.
        Point press{round_even(x), round_even(y)};
        if (own_line) {
            lines_.back().x2 = x;
            lines_.back().y2 = y;
            if (const auto first_row = row_of(pending.first.host))
                if (set_beside_pair_lines(*first_row, *found))
                    press = {lines_.back().x2, lines_.back().y2};
        } else {
            // The pair joins the line its interfaces already share.
            lines_.pop_back();
        }
        label_new_connection(pending, second, *found, own_line, press);
        return;
    }
    const auto answer = dialogs_.ok_cancel(
        "Improper Selection",
        "Please selcet the appropritae place to make the Connection.\r\nClick on Cancel to "
        "cancel this connection",
        platform::Icon::None);
    // OK keeps the line following the mouse, so the user can click another device.
    if (answer == platform::Answer::Cancel) abandon_connection();
}

// A line between two devices that another line joins already would be
// drawn over it: it runs beside the others instead, its ends moved across
// the line on their icons.  Answers whether the new line moved.
bool DesignerModel::set_beside_pair_lines(int first_row, int second_row) {
    const CanvasDevice& first = devices_[static_cast<std::size_t>(first_row)];
    const CanvasDevice& second = devices_[static_cast<std::size_t>(second_row)];
    const auto on = [](const CanvasDevice& device, double x, double y) {
        return inside_square(device.x, device.y, kIconSize, x, y);
    };
    // The other lines of the pair, each from the first device to the second.
    std::vector<std::pair<Point, Point>> pair_lines;
    // The last line is the new one, so it is left out of the pair's lines.
    for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
        const ConnectionLine& line = lines_[i];
        if (on(first, line.x1, line.y1) && on(second, line.x2, line.y2))
            pair_lines.push_back({{line.x1, line.y1}, {line.x2, line.y2}});
        else if (on(second, line.x1, line.y1) && on(first, line.x2, line.y2))
            pair_lines.push_back({{line.x2, line.y2}, {line.x1, line.y1}});
    }
    if (pair_lines.empty()) return false;
    const auto [from, to] = pair_lines.front();
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (length == 0) return false;
    // Unit vector at right angles to the first pair line. Worked example: from (0,0) to (100,0)
    // gives across = (0, 1), so offsets move the ends up or down.
    const Point across{-(to.y - from.y) / length, (to.x - from.x) / length};
    // An end stays strictly inside its icon, on whole units.
    const auto keep_on = [](const CanvasDevice& device, Point p) {
        // Clamped one unit inside the icon's edges, so that on(), the icon-square test used here
        // and by move_device, still finds the end on its icon.
        return Point{std::clamp(round_even(p.x), device.x + 1, device.x + kIconSize - 1),
                     std::clamp(round_even(p.y), device.y + 1, device.y + kIconSize - 1)};
    };
    const auto apart = [&](Point a, Point b) {
        for (const auto& [c, d] : pair_lines)
            if (std::hypot(a.x - c.x, a.y - c.y) < kLineSpacing / 2 &&
                std::hypot(b.x - d.x, b.y - d.y) < kLineSpacing / 2)
                return false;
        return true;
    };
    const ConnectionLine& drawn = lines_.back();
    // A new line already clear of the others, once its ends are kept on the icons, is not moved.
    if (apart(keep_on(first, {drawn.x1, drawn.y1}), keep_on(second, {drawn.x2, drawn.y2})))
        return false;
    // Offsets are tried in the order +1, -1, +2, -2, +3, -3 spacings, and the first one clear of
    // all pair lines is taken; if none is clear, the line stays where it was drawn.
    for (int step = 1; step <= 3; ++step)
        for (const int side : {1, -1}) {
            const double by = side * step * kLineSpacing;
            const Point a = keep_on(first, {from.x + across.x * by, from.y + across.y * by});
            const Point b = keep_on(second, {to.x + across.x * by, to.y + across.y * by});
            if (!apart(a, b)) continue;
            ConnectionLine& line = lines_.back();
            line.x1 = a.x;
            line.y1 = a.y;
            line.x2 = b.x;
            line.y2 = b.y;
            return true;
        }
    return false;
}

// Labels the ends of a newly written connection. A pair that joined an existing line copies its
// labels from the pair already there, in both directions, and prints nothing new.
void DesignerModel::label_new_connection(const PendingConnection& pending, const LinkEnd& second,
                                         int second_row, bool own_line, Point press) {
    const LinkEnd& first = pending.first;
    if (!own_line) {
        tables_.copy_pair_label(second, first);
        tables_.copy_pair_label(first, second);
        return;
    }
    const auto first_row = row_of(first.host);
    if (!first_row) return;
    // The new line is the last one, so its number is the vector's size.
    const int line = static_cast<int>(lines_.size());
    const bool subinterface = pending.kind == ConnectorKind::FrameRelay;
    // The second end's label is placed using the click point, with the first device as its far
    // device; the first end's label is then placed using the first device's rounded corner.
    drawlbl_move(line, *first_row, second, first, press, subinterface);
    const CanvasDevice& device = devices_[*first_row];
    drawlbl_move(line, second_row, first, second, {round_even(device.x), round_even(device.y)},
                 subinterface);
}

// ---------------------------------------------------------------- removal

void DesignerModel::remove_line(int line) {
    if (line < 1 || line > static_cast<int>(lines_.size()))
        throw std::runtime_error("Connection line " + std::to_string(line) + " does not exist.");
    lines_.erase(lines_.begin() + (line - 1));
}

// Removes a plain connection and its line in one transaction, freeing the interfaces at both ends.
// On a throw, lines_ is restored, so it keeps matching the uncommitted tables.
void DesignerModel::remove_plain_connection(const std::string& host, const InterfaceRow& row) {
    const auto saved_lines = lines_;
    // The labels are erased while the rows that locate them still exist.
    move_drawint(row.lineno, host);
    try {
        db::DatabaseSession::Transaction transaction(session_);
        remove_line(row.lineno);
        tables_.clear_connection(host, row.interfacetype);
        tables_.clear_connection(row.todevice, row.tointerface);
        // Lowering runs after the line has left lines_, so line numbers above the removed one move
        // down to match their new positions.
        tables_.lower_line_numbers(row.lineno);
        transaction.commit();
    } catch (...) {
        lines_ = saved_lines;
        throw;
    }
}

void DesignerModel::remove_subinterface_connection(const std::string& host,
                                                   const std::string& interface, int number) {
    // Every row the removal needs is found before anything goes.
    const auto local = tables_.interface_index(host, interface);
    if (!local) throw std::runtime_error("The interface " + interface + " is missing.");
    const auto peer = tables_.subinterface_peer(*local, number);
    if (!peer)
        throw std::runtime_error("The sub-interface " + interface + "." + std::to_string(number) +
                                 " is missing.");
    const auto far = tables_.interface_index(peer->todevice, peer->tointerface);
    if (!far)
        throw std::runtime_error("The far end " + peer->todevice + " " + peer->tointerface +
                                 " is missing.");
    // When count_towards gives fewer than two, this pair is the last between the two interfaces,
    // and the line is removed along with it.
    const bool last_pair_on_line =
        tables_.count_towards({host, interface}, {peer->todevice, peer->tointerface}) < 2;
    const auto saved_lines = lines_;
    try {
        db::DatabaseSession::Transaction transaction(session_);
        if (last_pair_on_line) {
            move_drawint(peer->lineno, host);
            remove_line(peer->lineno);
        }
        tables_.delete_subinterface(*local, number);
        tables_.delete_subinterface(*far, peer->to_sub_int_num);
        if (last_pair_on_line) tables_.lower_line_numbers(peer->lineno);
        // Each interface is marked unconnected only once it has no sub-interfaces left.
        if (!tables_.has_subinterfaces(host, interface))
            tables_.set_connected(host, interface, false);
        if (!tables_.has_subinterfaces(peer->todevice, peer->tointerface))
            tables_.set_connected(peer->todevice, peer->tointerface, false);
        transaction.commit();
    } catch (...) {
        lines_ = saved_lines;
        throw;
    }
}

// ------------------------------------------------------- network map file

NetworkMap DesignerModel::network_map() {
    NetworkMap map;
    for (const auto& device : tables_.placed_devices())
        map.devices.push_back(
            {device.model, device.host, device.x, device.y, tables_.interfaces(device.host)});
    map.subinterfaces = tables_.subinterface_rows();
    map.counters = {router_counter_, switch_counter_, pc_counter_};
    map.description = description_;
    map.lines = lines_;
    // A connection still being drawn is no part of the design yet: its line
    // joins nothing.
    if (interaction_ == Interaction::Connecting && !map.lines.empty()) map.lines.pop_back();
    return map;
}

// Replaces the whole design with the map. The tables are cleared and refilled in one transaction,
// and only after that commit is the in-memory state rebuilt, so a failed load leaves devices_ and
// lines_ as they were.
void DesignerModel::open_network_map(const NetworkMap& map) {
    {
        db::DatabaseSession::Transaction transaction(session_);
        tables_.pgmexit();
        // A model the catalogue does not know takes the model of the
        // device before it.
        int model_index = 0;
        for (const auto& device : map.devices) {
            if (auto index = tables_.template_index(device.model)) model_index = *index;
            tables_.insert_device(device.host, device.x, device.y, model_index);
            for (const auto& row : device.interfaces) tables_.insert_interface(row);
        }
        for (const auto& row : map.subinterfaces) tables_.insert_subinterface_row(row);
        transaction.commit();
    }
    network_designed_ = true;
    description_entered_ = true;
    reset_interaction();
    pointer_ = Pointer::Default;
    lines_ = map.lines;
    devices_.clear();
    // devices_ is rebuilt from the stored rows rather than from the map, so the canvas shows
    // exactly what the tables hold.
    for (const auto& device : tables_.placed_devices())
        devices_.push_back({device.x, device.y, device.model, device.host});
    router_counter_ = map.counters[0];
    switch_counter_ = map.counters[1];
    pc_counter_ = map.counters[2];
    description_ = map.description;
    // An empty description becomes the prompt, and a description equal to the prompt counts as not
    // entered, so the first click in the box clears it.
    if (description_.empty()) description_ = kDescriptionPrompt;
    if (description_ == kDescriptionPrompt) description_entered_ = false;
    ++description_revision_;
    repaint_from_tables();
}

}  // namespace vexlab::designer
