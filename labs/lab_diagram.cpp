/*
 * Serves the device chooser from the practice run it is given. It builds the sublab's picture
 * path, lists the run's devices with the current step's device starred, and copies a chosen entry
 * into the run and the console's host name. On Select & Exit it strips the star and accepts only
 * the current step's device, handing over through take_chosen_device. select_and_exit checks the
 * host name that choose last set, so choose must run before it.
 */
#include "labs/lab_diagram.h"

#include <algorithm>

#include "labs/lab_run.h"
#include "labs/lab_tables.h"
#include "platform/user_dialogs.h"
#include "state/app_state.h"

namespace vexlab::labs {

LabDeviceChooser::LabDeviceChooser(LabPractice& practice)
    : LabDeviceChooser(practice, practice.dialogs()) {}

std::string LabDeviceChooser::picture_path() const {
    state::AppState& app = practice_.app();
    const auto sublab = find_sublab(app.session, app.selected_sublab);
    // No picture when the sublab is not found, or its stored path is empty or kNoText.
    if (!sublab || sublab->networkpath.empty() || sublab->networkpath == kNoText) return {};
    // Stored paths are relative to the program folder and may use either
    // separator.
    std::string relative = sublab->networkpath;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return app.program_file(relative);
}

std::vector<std::string> LabDeviceChooser::entries() const {
    const LabRun& run = practice_.run();
    std::vector<std::string> list;
    for (const std::string& device : run.lab_devices) {
        if (device.empty()) continue;
        // For lab_devices {"R1", "S2"} with instruction_device "S2" the list is {"R1", "*S2"};
        // empty device names are left out.
        list.push_back(device == run.instruction_device ? "*" + device : device);
    }
    return list;
}

void LabDeviceChooser::choose(const std::string& entry) {
    if (entry.empty()) return;
    practice_.run().selected_lab_device = entry;
    practice_.app().console.device.host_name = entry;
}

LabDeviceChooser::Outcome LabDeviceChooser::select_and_exit(const std::string& combo_text) {
    if (combo_text.empty() || combo_text == kDevicesPlaceholder) return Outcome::Close;
    std::string& host = practice_.app().console.device.host_name;
    LabRun& run = practice_.run();
    // The star comes from entries(), which puts it first, so dropping the first character leaves
    // the bare device: "*S2" becomes "S2".
    if (host.find('*') != std::string::npos) {
        host.erase(0, 1);
        run.selected_lab_device = host;
    }
    // Any unmarked device is refused and the chooser stays open; the run's selected device keeps
    // the refused entry.
    if (host != run.instruction_device) {
        dialogs_.message(kSelectDeviceTitle, kSelectDeviceMessage, platform::Icon::None);
        return Outcome::StayOpen;
    }
    practice_.take_chosen_device();
    return Outcome::Close;
}

}  // namespace vexlab::labs
