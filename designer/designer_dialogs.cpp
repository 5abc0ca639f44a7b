/*
 * Holds the logic of the designer's modal dialogs without their widgets. Each constructor reads a
 * device's interface rows from the model's tables into parallel display lists, where one index
 * names the same interface in every list. Click handlers check the selection, ask the model to
 * change its tables, then update or erase the matching entries in place. unload only marks the
 * dialog closed, and its host returns when it sees that. The connection-removal and
 * router-properties dialogs open the sub-interface dialog nested through the model's run.
 */
#include "designer/designer_dialogs.h"

#include "designer/designer_catalogue.h"
#include "designer/designer_model.h"
#include "platform/dotted_address.h"
#include "platform/user_dialogs.h"
#include "state/vocabulary.h"

namespace vexlab::designer {

namespace {

// An empty field and the unassigned marker count the same, so both show as one word in the lists.
bool unassigned(const std::string& value) {
    return value.empty() || value == state::marker::kUnassigned;
}

}  // namespace

// ------------------------------------------------------------ interfaces

InterfaceDialog::InterfaceDialog(platform::UserDialogs& dialogs,
                                 std::vector<std::string> interfaces,
                                 std::vector<std::string> shown,
                                 std::function<void(const std::string&)> on_select)
    : dialogs_(dialogs),
      interfaces_(std::move(interfaces)),
      shown_(std::move(shown)),
      on_select_(std::move(on_select)) {}

void InterfaceDialog::cmdSelect_Click(const std::string& selected) {
    // With nothing selected, the dialog shows a message and stays open, and no choice is recorded.
    if (selected.empty()) {
        dialogs_.message(kProgramTitle, "Please Select the interface", platform::Icon::None);
        return;
    }
    std::string chosen = selected;
    // The stored name is found by position, with the bounds guarding lists of unequal length. Text
    // not found in the shown list is taken as the stored name itself.
    for (std::size_t i = 0; i < shown_.size() && i < interfaces_.size(); ++i)
        if (shown_[i] == selected) {
            chosen = interfaces_[i];
            break;
        }
    // The select handler runs before the choice is recorded and the dialog is marked closed.
    if (on_select_) on_select_(chosen);
    choice_ = chosen;
    unload();
}

void InterfaceDialog::cmdClose_Click() {
    // Close clears any earlier choice, so the caller sees a cancelled dialog.
    choice_.reset();
    unload();
}

// ------------------------------------------------------------------ slots

bool SlotDialog::shows_notice() const {
    for (const auto& position : positions_)
        if (position.visible && position.unsupported) return true;
    return false;
}

void SlotDialog::Close_Click(const std::array<std::string, 3>& combo_texts) {
    // Every position gets an entry. An unsupported one gets an empty string; any other gets
    // caption, "/" and its combo text, so caption "Slot 0" with "2 Serial" gives "Slot 0/2
    // Serial".
    for (std::size_t i = 0; i < positions_.size(); ++i)
        choices_[i] = positions_[i].unsupported ? std::string()
                                                : positions_[i].caption + "/" + combo_texts[i];
    unload();
}

// ------------------------------------------------------------ IP address

IpAssignDialog::IpAssignDialog(DesignerModel& model, std::string host, std::string device_model)
    : model_(model), host_(std::move(host)), device_model_(std::move(device_model)) {
    is_switch_ = is_switch_model(device_model_);
    const auto rows = model_.tables().interfaces(host_);
    // The first row starts as the current interface, matching selected_row_ 0. A device with no
    // rows leaves the interface and label empty.
    if (!rows.empty()) {
        interface_ = rows.front().interfacetype;
        label4_ = model_.tables().router_name(host_, interface_);
    }
    // A switch takes its address on the management interface chosen by model, so its lists stay
    // empty and disabled and the label names the host.
    if (is_switch_) {
        lists_enabled_ = false;
        label4_ = host_ + " IP Configuration";
    } else {
        load_interfaces();
    }
}

void IpAssignDialog::load_interfaces() {
    // The four lists grow together, one entry per row, so a List1 row indexes all of them.
    for (const auto& row : model_.tables().interfaces(host_)) {
        interfaces_.push_back(row.interfacetype);
        list1_.push_back(model_.tables().router_name(host_, row.interfacetype));
        list2_.push_back(unassigned(row.ipadd) ? "Unassigned" : row.ipadd);
        list3_.push_back(unassigned(row.maskadd) ? "Unassigned" : row.maskadd);
    }
}

void IpAssignDialog::List1_Click(int row) {
    // A row out of range is ignored and the previous selection stays.
    if (row < 0 || row >= static_cast<int>(list1_.size())) return;
    label4_ = list1_[row];
    interface_ = interfaces_[row];
    selected_row_ = row;
}

IpAssignDialog::Boxes IpAssignDialog::cmdIpAssign_Click(const std::string& address,
                                                        const std::string& mask) {
    auto& dialogs = model_.dialogs();
    auto& tables = model_.tables();
    // The checks run in order: empty fields, sub-interfaces present, address format, address
    // taken. Each failure returns before anything is written. Keep leaves the texts for
    // correcting; a taken address clears the boxes and puts the focus back on the address.
    if (address.empty() || mask.empty()) {
        dialogs.message(kProgramTitle, "Please fill in the IP and MASK address fields",
                        platform::Icon::None);
        return Boxes::Keep;
    }
    const std::string interface =
        is_switch_ ? std::string(management_interface(device_model_)) : interface_;
    if (!is_switch_ && tables.has_subinterfaces(host_, interface)) {
        dialogs.message(kProgramTitle, "Please remove the subinterfaces to assign I.P address",
                        platform::Icon::None);
        return Boxes::Keep;
    }
    if (!platform::parse_ipv4(address) || !platform::parse_ipv4(mask)) {
        dialogs.message(kProgramTitle, "wrong IP address format", platform::Icon::None);
        return Boxes::Keep;
    }
    // The host and interface are passed so the interface's own current address is not counted
    // against it.
    if (tables.address_taken(address, host_, interface)) {
        dialogs.message(kProgramTitle, "this IP address is already assigned", platform::Icon::None);
        return Boxes::ClearAndFocusAddress;
    }
    tables.assign_address(host_, interface, address, mask);
    // Only a router's lists are updated, and in place at the selected row rather than reloaded.
    if (!is_switch_ && selected_row_ >= 0 && selected_row_ < static_cast<int>(list2_.size())) {
        list2_[selected_row_] = address;
        list3_[selected_row_] = mask;
    }
    return Boxes::Clear;
}

void IpAssignDialog::cmdClose_Click() {
    // Close, and a frame close through frame_close, clears the model's selected model before
    // marking the dialog closed.
    model_.set_selected_model("");
    unload();
}

// --------------------------------------------------------- sub-interfaces

SubinterfaceDialog::SubinterfaceDialog(DesignerModel& model, std::string host,
                                       std::string interface, bool remove_mode)
    : model_(model),
      host_(std::move(host)),
      interface_(std::move(interface)),
      remove_mode_(remove_mode) {
    label4_ = remove_mode_ ? "Please select the Subinterface to remove"
                           : "Sub Interface Configuration Details";
    auto& tables = model_.tables();
    const std::string shown = tables.router_name(host_, interface_);
    // Each link gives one row per list. For example, interface shown as "Serial0" with
    // sub-interface number 1 gives "Serial0.1", with the far device's interface name, ".", and its
    // sub-interface text beside it. The number is kept apart for removal.
    for (const auto& link : tables.subinterfaces(host_, interface_)) {
        list1_.push_back(shown + "." + std::to_string(link.sun_int_num));
        list2_.push_back(link.todevice);
        list3_.push_back(tables.router_name(link.todevice, link.tointerface) + "." +
                         link.to_sub_int_num);
        numbers_.push_back(link.sun_int_num);
    }
}

void SubinterfaceDialog::Command2_Click(std::optional<int> selected) {
    // A missing or out-of-range row only shows a message; nothing is removed.
    if (!selected || *selected < 0 || *selected >= static_cast<int>(list1_.size())) {
        model_.dialogs().message(kProgramTitle, "Please Select SubInterface to remove",
                                 platform::Icon::None);
        return;
    }
    const auto row = static_cast<std::size_t>(*selected);
    model_.remove_subinterface_connection(host_, interface_, numbers_[row]);
    // The drawing is refreshed before the success message, so the line has already gone when the
    // message appears.
    model_.show_drawing_now();
    model_.dialogs().message("Connection Removal Success",
                             "The Connection has been removed successfully", platform::Icon::None);
    // The row leaves all four lists at once, keeping them parallel for later selections.
    list1_.erase(list1_.begin() + *selected);
    list2_.erase(list2_.begin() + *selected);
    list3_.erase(list3_.begin() + *selected);
    numbers_.erase(numbers_.begin() + *selected);
}

void SubinterfaceDialog::Command1_Click() {
    if (remove_mode_) {
        // Only remove mode looks the interface up again on close; a missing row counts as not
        // connected. In view mode the flag stays true.
        const auto row = model_.tables().interface_row(host_, interface_);
        still_connected_ = row && row->connected;
    }
    unload();
}

// -------------------------------------------------------- remove connection

RemoveConnectionDialog::RemoveConnectionDialog(DesignerModel& model, std::string host)
    : model_(model),
      host_(std::move(host)),
      interfaces_(model_.tables().connected_interfaces(host_)) {
    // The shown names are built in the order of the stored names, one item each.
    for (const auto& interface : interfaces_)
        items_.push_back(model_.tables().router_name(host_, interface));
}

void RemoveConnectionDialog::choose(int row) {
    // Choosing only records the row and opens nothing.
    if (row < 0 || row >= static_cast<int>(items_.size()))
        selected_.reset();
    else
        selected_ = row;
}

void RemoveConnectionDialog::lstRemInt_Click(int row) {
    if (row < 0 || row >= static_cast<int>(items_.size())) return;
    selected_ = row;
    // Any clicked row is tried. A plain interface has no sub-interfaces, so nothing opens and the
    // row stays chosen.
    open_subinterfaces(interfaces_[row]);
}

void RemoveConnectionDialog::open_subinterfaces(const std::string& interface) {
    SubinterfaceDialog dialog(model_, host_, interface, true);
    // With no sub-interface connections there is nothing to show, and the selection is left alone.
    if (dialog.empty()) return;
    model_.run(dialog);
    // An interface left without a connection leaves the list.
    if (!dialog.still_connected() && selected_) {
        items_.erase(items_.begin() + *selected_);
        interfaces_.erase(interfaces_.begin() + *selected_);
    }
    // After the nested dialog runs, the selection is always cleared, so Remove stays disabled
    // until a row is chosen again.
    selected_.reset();
}

void RemoveConnectionDialog::cmdRemove_Click() {
    auto& dialogs = model_.dialogs();
    // The confirmation comes before the selection check, so the question is asked even when
    // nothing is chosen.
    const auto answer = dialogs.question("Confirm Remove Connection",
                                         "Are you sure you want to remove the connection", false,
                                         platform::Icon::Question);
    if (answer != platform::Answer::Yes) return;
    if (!selected_) {
        dialogs.message(kProgramTitle, "please select the interface to be removed",
                        platform::Icon::None);
        return;
    }
    const std::string interface = interfaces_[*selected_];
    const auto row = model_.tables().interface_row(host_, interface);
    // An interface whose row has gone from the tables is left as it is.
    if (!row) return;
    // A Frame Relay interface has no line of its own: its connections are
    // removed one sub-interface at a time.
    if (row->lineno == 0) {
        open_subinterfaces(interface);
        return;
    }
    // A plain connection is removed whole, then its row leaves both lists and the selection is
    // cleared.
    model_.remove_plain_connection(host_, *row);
    items_.erase(items_.begin() + *selected_);
    interfaces_.erase(interfaces_.begin() + *selected_);
    selected_.reset();
    // The line leaves the drawing at once, not when the dialog closes.
    model_.show_drawing_now();
    dialogs.message("Connection Removal Success", "The Connection has been removed successfully",
                    platform::Icon::None);
}

// ------------------------------------------------------------- properties

namespace {

// The interfaces a Frame Relay interface's connections give the router, as
// the console names them, each with its far end: " Serial0.1 to
// R2,Serial0.1; Serial0.2 to R3,Serial1.1".
std::string subinterface_connections(DesignerTables& tables, const std::string& host,
                                     const std::string& interface) {
    const std::string shown = tables.router_name(host, interface);
    std::string text;
    // The text starts with a space and joins connections with "; ", as in the example above.
    for (const auto& link : tables.subinterfaces(host, interface))
        text += (text.empty() ? " " : "; ") + shown + "." + std::to_string(link.sun_int_num) +
                " to " + link.todevice + "," + tables.router_name(link.todevice, link.tointerface) +
                "." + link.to_sub_int_num;
    return text;
}

}  // namespace

RouterPropertiesDialog::RouterPropertiesDialog(DesignerModel& model, std::string host,
                                               std::string device_model)
    : model_(model), host_(std::move(host)) {
    auto& tables = model_.tables();
    for (const auto& row : tables.interfaces(host_)) {
        stored_.push_back(row.interfacetype);
        interfaces_.push_back(tables.router_name(host_, row.interfacetype));
        addresses_.push_back(unassigned(row.ipadd) ? "unassigned" : row.ipadd);
        // A mask also shows as unassigned when the address holds the unassigned marker, whatever
        // the mask field says.
        masks_.push_back(unassigned(row.maskadd) || row.ipadd == state::marker::kUnassigned
                             ? "unassigned"
                             : row.maskadd);
        // A connected interface with no far device is one carrying sub-interface connections,
        // listed in full after the hint.
        if (!row.connected)
            connections_.push_back("not connected");
        else if (row.todevice.empty())
            connections_.push_back("Please Click on the interface to view Subinterface details," +
                                   subinterface_connections(tables, host_, row.interfacetype));
        else
            connections_.push_back(row.todevice + "," +
                                   tables.router_name(row.todevice, row.tointerface));
    }
    // Host "R1" with model "M" gives "R1(M) Interface Configuration Details ", with the trailing
    // space kept.
    title_ = host_ + "(" + device_model + ")" + " Interface Configuration Details ";
}

void RouterPropertiesDialog::lstInterfaces_Click(int row) {
    if (row < 0 || row >= static_cast<int>(interfaces_.size())) return;
    // The clicked interface's sub-interfaces open in view mode, using its stored name. Nothing
    // opens when it has none.
    SubinterfaceDialog dialog(model_, host_, stored_[row], false);
    if (dialog.empty()) return;
    model_.run(dialog);
}

SwitchPropertiesDialog::SwitchPropertiesDialog(DesignerModel& model, std::string host,
                                               std::string device_model)
    : model_(model) {
    // These defaults stand when the switch has no management row.
    address_ = mask_ = "unassigned";
    bool management_found = false;
    for (const auto& row : model_.tables().interfaces(host)) {
        // The management interface is recognised by either name whatever the model. Only the first
        // such row sets the address and mask, and no management row is listed as a port.
        const bool management =
            row.interfacetype == "FastEthernet1" || row.interfacetype == "Ethernet0";
        if (management) {
            if (!management_found) {
                address_ = row.ipadd.empty() ? "unassigned" : row.ipadd;
                mask_ = row.maskadd.empty() ? "unassigned" : row.maskadd;
            }
            management_found = true;
            continue;
        }
        ports_.push_back(row.interfacetype);
        // The three port lists grow together; a port that is not connected gets an empty host
        // entry.
        if (!row.connected) {
            status_.push_back("Not Connected");
            hosts_.push_back("");
        } else {
            status_.push_back("Connected");
            hosts_.push_back(row.todevice + "," +
                             model_.tables().router_name(row.todevice, row.tointerface));
        }
    }
    title_ = host + "(" + device_model + ")" + " Properties ";
}

void SwitchPropertiesDialog::cmdClose_Click() {
    // Like the address dialog, close clears the model's selected model before marking the dialog
    // closed.
    model_.set_selected_model("");
    unload();
}

}  // namespace vexlab::designer
