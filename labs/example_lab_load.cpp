/*
 * Finds a lab's network through the index of lab networks and loads it with the network loader,
 * and rewrites the network paragraphs of a lab's page when the index names no network. Failures of
 * the index or of the network file come back in the outcome as a result and a message rather than
 * as exceptions, so a caller only reads the outcome.
 */
#include "labs/example_lab_load.h"

#include "labs/example_labs.h"
#include "networkfiles/network_loader.h"
#include "platform/text.h"
#include "state/app_state.h"

namespace vexlab::labs {

namespace {

constexpr std::string_view kNetworkParagraph = "<p class=\"network\">";
constexpr std::string_view kParagraphEnd = "</p>";
constexpr std::string_view kNoNetwork =
    "<p class=\"network\"><b>Network:</b> none. This lab has no network to load.</p>";

}  // namespace

std::string lab_not_listed(std::string_view lab_name) {
    return std::string(kLabNotListed) + ": the lab " + text::quoted(lab_name) + " has no network.";
}

std::string page_without_network(std::string_view page) {
    std::string shown;
    std::size_t from = 0;
    // Each network paragraph, from its opening tag to the first "</p>" after it, is replaced; an
    // opening tag with no "</p>" after it ends the loop, so it and the rest of the page are kept
    // as they are. For example, a page "a", paragraph, "b" becomes "a", kNoNetwork, "b".
    for (std::size_t at = page.find(kNetworkParagraph); at != std::string_view::npos;
         at = page.find(kNetworkParagraph, from)) {
        const std::size_t end = page.find(kParagraphEnd, at);
        if (end == std::string_view::npos) break;
        shown.append(page.substr(from, at - from)).append(kNoNetwork);
        from = end + kParagraphEnd.size();
    }
    return shown.append(page.substr(from));
}

bool page_offers_network(const std::string& program_folder, std::string_view lab_name) {
    try {
        // An empty stored path means the index lists no network for the lab.
        return !find_lab_network(program_folder, lab_name).empty();
    } catch (const LabIndexError&) {
        return true;
    }
}

int lab_load_steps() {
    return networkfiles::load_steps(state::NetworkLoad::LabNetwork);
}

LabLoadOutcome load_example_lab(state::AppState& app, std::string_view lab_name,
                                const std::function<void(int)>& progress,
                                const std::function<void()>& before_change) {
    LabLoadOutcome outcome;
    std::string stored;
    try {
        stored = find_lab_network(app.program_folder, lab_name);
    } catch (const LabIndexError& error) {
        outcome.result = LabLoadResult::Refused;
        outcome.message = error.message();
        return outcome;
    }
    if (stored.empty()) {
        outcome.result = LabLoadResult::NotListed;
        outcome.message = lab_not_listed(lab_name);
        return outcome;
    }
    // The stored path is relative to the program folder: program_path turns its backslashes into
    // slashes and joins it to the folder.
    outcome.network_file = program_path(app.program_folder, stored);
    try {
        // The load records the file and its kind, so the console's reload
        // loads this lab again.
        networkfiles::load_network(app, outcome.network_file, state::NetworkLoad::LabNetwork,
                                   progress, before_change);
    } catch (const networkfiles::LoadError& error) {
        outcome.result = LabLoadResult::Refused;
        outcome.message = error.message();
    }
    return outcome;
}

}  // namespace vexlab::labs
