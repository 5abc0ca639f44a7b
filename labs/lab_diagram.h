#pragma once
// The lab's network diagram and device chooser: the sublab's picture and
// the list of its devices, the current step's device marked with "*".
// Choosing the marked device hands the console that device and the prompt
// of its step; any other device is refused.

#include <string>
#include <vector>

namespace vexlab::platform {
class UserDialogs;
}

namespace vexlab::labs {

class LabPractice;

inline constexpr const char* kDevicesPlaceholder = "devices";
inline constexpr const char* kSelectDeviceTitle = "Select Device";
inline constexpr const char* kSelectDeviceMessage =
    "Please select appropriate device (denoted by *)";

class LabDeviceChooser {
public:
    explicit LabDeviceChooser(LabPractice& practice);
    // `dialogs`: those of the window that shows the chooser, which asks.
    LabDeviceChooser(LabPractice& practice, platform::UserDialogs& dialogs)
        : practice_(practice), dialogs_(dialogs) {}

    // The sublab's network picture in the program folder; empty when the
    // sublab has none.
    std::string picture_path() const;

    // The list as it drops down.
    std::vector<std::string> entries() const;

    // An entry was chosen: the console's device and host name take it as
    // it stands, mark included, until Select & Exit checks it.
    void choose(const std::string& entry);

    enum class Outcome { Close, StayOpen };
    // Select & Exit with the combo box showing `combo_text`.
    Outcome select_and_exit(const std::string& combo_text);

private:
    LabPractice& practice_;
    platform::UserDialogs& dialogs_;
};

}  // namespace vexlab::labs
