#pragma once
// "Load the Lab": the network of a lab of the example labs, found through
// "load_labs.txt", put into the working tables with the network loader, so
// the console attaches to the network's first device as Open Exported File
// makes it do for a file the user picks.

#include <functional>
#include <string>
#include <string_view>

namespace vexlab::state {
struct AppState;
}

namespace vexlab::labs {

enum class LabLoadResult {
    Loaded,
    NotListed,  // the lab has no network in the index
    Refused,    // the index or the network file could not be read; nothing changed
};

struct LabLoadOutcome {
    LabLoadResult result = LabLoadResult::Loaded;
    std::string network_file;  // the full path, once known
    std::string message;       // why not, when not loaded
};

inline constexpr const char* kLabNotListed = "Not able to find the Lab Path";
inline constexpr const char* kLabLoaded = "Lab has been Successfully loaded into the Simulator";

// What Load the Lab says of a lab the index lists no network for: that its
// path is not found, and that the lab has no network.
std::string lab_not_listed(std::string_view lab_name);

// A lab's page as the browser shows it for a lab that has no network: each
// paragraph that names the lab's network (<p class="network">, up to its
// "</p>") says instead that the lab has none, so the page offers no
// network to load.  Everything else of the page stays as it is.
std::string page_without_network(std::string_view page);

// Whether a lab's page may offer its network: unless the index of networks
// reads and names none for the lab.  An index the reader refuses leaves the
// page as written; Load the Lab then says why it loads nothing.
bool page_offers_network(const std::string& program_folder, std::string_view lab_name);

// The number of steps `progress` counts up to.
int lab_load_steps();

// Looks the lab up and loads its network.  `progress` hears the finished
// steps from the moment the file is known; `before_change` runs once the
// file has been read and holds together, just before the network changes
// (the console that shows the lab opens there).  A lab that is not listed,
// or a file that is refused, leaves the network on screen as it was, and
// `before_change` does not run.
LabLoadOutcome load_example_lab(state::AppState& app, std::string_view lab_name,
                                const std::function<void(int steps_done)>& progress = {},
                                const std::function<void()>& before_change = {});

}  // namespace vexlab::labs
