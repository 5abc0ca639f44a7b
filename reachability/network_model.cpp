#include "reachability/network_model.h"

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// A model thrown away leaves its memory with the process, for the next
// model to be read into: handed back to the system, it would have to be
// faulted in again page by page at every rebuild, and how much the
// allocator hands back depends on what the process allocated before (its
// thresholds move with the largest blocks freed so far), so that one
// rebuild would cost twice another's.  Blocks up to 32 MB come from the
// heap, and the heap keeps up to 256 MB free at its top.
void keep_freed_memory() {
#if defined(__GLIBC__)
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        return true;
    }();
    (void)kept;
#endif
}

}  // namespace

NetworkModel::NetworkModel(NetworkView view) : view_(std::move(view)), forwarding_(view_) {}

std::shared_ptr<const NetworkModel> network_model(db::DatabaseSession& session,
                                                  const state::NetworkTableSet& tables) {
    Kept& current = kept();
    if (current.model && current.version == session.contents_version() && current.tables == tables)
        return current.model;
    keep_freed_memory();
    // The model thrown away goes before the new one is read, so that two
    // are never held at once (unless a command still holds the old one),
    // and the new one is read into the memory the old one held.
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
