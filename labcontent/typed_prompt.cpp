/*
 * Turns the prompt an administrator types into the form the lab tables keep it in. stored_prompt
 * accepts the empty-prompt word, or any text that ends in a mode's prompt suffix after a valid
 * host name or after nothing. unreadable_prompt words the message shown when no such reading
 * exists.
 */
#include "labcontent/typed_prompt.h"

#include "labs/lab_tables.h"
#include "platform/text.h"
#include "state/host_name_rule.h"
#include "state/vocabulary.h"

namespace vexlab::labcontent {

std::optional<std::string> stored_prompt(std::string_view typed) {
    const std::string prompt = text::trim(typed, " \t");
    // Matched regardless of case, but always returned in the tables' own spelling.
    if (text::iequals(prompt, labs::kEmptyPrompt)) return std::string(labs::kEmptyPrompt);
    // The longest mode part that ends the text: "R1(config)#" ends in "#"
    // too, but "R1(config)" is no host name.
    std::optional<std::string> found;
    for (const state::CommandMode mode : state::kCommandModes) {
        const std::string_view suffix = state::prompt_suffix(mode);
        if (!prompt.ends_with(suffix)) continue;
        const std::string_view host =
            std::string_view(prompt).substr(0, prompt.size() - suffix.size());
        // An empty host is allowed, so that the mode part typed alone is accepted.
        if (!host.empty() && !state::is_host_name(host)) continue;
        if (!found || suffix.size() > found->size()) found = std::string(suffix);
    }
    // Empty when no mode's suffix fits.
    return found;
}

std::string unreadable_prompt(std::string_view caption, std::string_view typed) {
    return "The " + std::string(caption) + " " + text::quoted(typed) +
           " is no prompt: type it as the learner sees it (R1>, R1#, R1(config)#) or its mode "
           "alone (>, #, (config)#).";
}

}  // namespace vexlab::labcontent
