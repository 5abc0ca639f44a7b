#include "reachability/segments.h"

#include "platform/text.h"

namespace vexlab::reachability {

Segments Segments::find(const NetworkView&) {
    return {};
}

int Segments::of_interface(std::string_view device, std::string_view interface) const {
    for (std::size_t i = 0; i < segments_.size(); ++i)
        for (const auto& member : segments_[i].members)
            if (text::iequals(member.device, device) && !member.interface.empty() &&
                text::iequals(member.interface, interface))
                return static_cast<int>(i);
    return kNone;
}

int Segments::of_switch(std::string_view device) const {
    for (std::size_t i = 0; i < segments_.size(); ++i)
        for (const auto& member : segments_[i].members)
            if (text::iequals(member.device, device) && member.interface.empty())
                return static_cast<int>(i);
    return kNone;
}

}  // namespace vexlab::reachability
