#include "reachability/network_model.h"

#include <utility>

#include "platform/db_session.h"
#include "state/table_set.h"

namespace vexlab::reachability {

namespace {

// The one model kept, with what it was read from.  A contents version is
// never given twice, whichever session gives it, so one place serves every
// session of the program.
struct Kept {
    std::uint64_t version = 0;
    state::NetworkTableSet tables;
    std::shared_ptr<const NetworkModel> model;
};

Kept& kept() {
    static Kept model;
    return model;
}

}  // namespace

NetworkModel::NetworkModel(NetworkView view) : view_(std::move(view)), forwarding_(view_) {}

std::shared_ptr<const NetworkModel> network_model(db::DatabaseSession& session,
                                                  const state::NetworkTableSet& tables) {
    Kept& current = kept();
    if (current.model && current.version == session.contents_version() && current.tables == tables)
        return current.model;
    // The model thrown away goes before the new one is read, so that two
    // are never held at once (unless a command still holds the old one).
    current.model.reset();
    // Kept under the version of the contents it began to read: were the
    // reading to write, the model would never be taken for current.
    const std::uint64_t version = session.contents_version();
    auto model = std::make_shared<NetworkModel>(NetworkView::load(session, tables));
    current = {version, tables, model};
    return model;
}

void keep_model_over_records(const db::DatabaseSession& session, std::uint64_t before) {
    Kept& current = kept();
    if (current.model && current.version == before) current.version = session.contents_version();
}

}  // namespace vexlab::reachability
