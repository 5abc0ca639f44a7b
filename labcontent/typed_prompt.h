#pragma once
// The prompts of an expected command as the administrator types them.  The
// lab tables keep a prompt's mode part (">", "#", "(config)#"), which the
// run puts after the device's name; the administrator may type the prompt
// as the learner sees it ("R1>", "R1#", "R1(config)#") or the mode part
// alone, and the same thing is kept either way.  "Null" stands for the
// empty prompt of a switch's menu, as the tables keep it.

#include <optional>
#include <string>
#include <string_view>

namespace vexlab::labcontent {

// The prompt as the lab tables keep it; nothing when the text is no prompt
// of a device: no mode part at its end, or a host name before it that no
// device may bear.  Blanks around the text do not count.
std::optional<std::string> stored_prompt(std::string_view typed);

// What is said of a typed prompt that stored_prompt() cannot read: the
// box's caption, the text and what the box expects.
std::string unreadable_prompt(std::string_view caption, std::string_view typed);

}  // namespace vexlab::labcontent
