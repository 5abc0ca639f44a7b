#include "reachability/hop_rules.h"

#include "state/vocabulary.h"

namespace vexlab::reachability {

namespace {

bool normal_or_stub(const Area& area) {
    return area.set && (area.type == "N" || area.type == "S");
}
bool backbone(const Area& area) {
    return area.set && area.to_backbone;
}

}  // namespace

bool is_address(const std::string& ip) {
    return !ip.empty() && ip != state::marker::kUnassigned;
}

bool is_hop(const std::string& ip) {
    return is_address(ip) && ip != state::marker::kNotApplicable;
}

bool same_area_number(const Area& a, const Area& b) {
    return a.set == b.set && (!a.set || a.number == b.number);
}

bool ospf_area_rule(const Area& current, const Area& candidate, bool virtual_link) {
    if (same_area_number(current, candidate)) return true;
    // Through the backbone only into a normal or stub area.
    const bool both_backbone = backbone(current) && backbone(candidate);
    if (normal_or_stub(candidate) && normal_or_stub(current) && both_backbone) return true;
    if (normal_or_stub(current) && candidate.set && candidate.type == "T" && both_backbone)
        return true;
    // Over a virtual link, where a backbone link is missing, into any area
    // but a totally stubby one: that takes nothing from another area, over a
    // virtual link neither (its border routers send it the default route
    // alone).  This is the one place the exclusion takes effect; the rules
    // above never name a totally stubby `current` area.
    const bool totally_stubby = current.set && current.type == "T";
    return !totally_stubby && (!backbone(current) || !backbone(candidate)) && virtual_link;
}

}  // namespace vexlab::reachability
