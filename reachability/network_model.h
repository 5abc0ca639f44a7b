#pragma once
// The network model kept between commands: the tables the reachability
// commands and the routing listings read (network_view.h), with the
// forwarding and the routing tables worked out over them (forwarding.h,
// routes.h), each router's routes kept as they are first asked for.  Ping,
// traceroute, telnet and the listings all take it from here, so that a
// command on an unchanged network finds the routes an earlier one worked
// out.
//
// The model is kept only while the database holds what it was read from
// (db::DatabaseSession::contents_version): every statement that may write,
// a rollback, ATTACH and DETACH, and a file opened or closed throw it away,
// whoever makes them (a configuration command, a load, the default reset,
// the designer), and the next command that asks reads the network afresh.  A model of one
// table set never answers for another.  The session records a telnet
// writes are no part of the model and keep it (keep_model_over_records).

#include <cstdint>
#include <memory>

#include "reachability/forwarding.h"
#include "reachability/network_view.h"
#include "reachability/routes.h"

namespace vexlab::db {
class DatabaseSession;
}
namespace vexlab::state {
struct NetworkTableSet;
}

namespace vexlab::reachability {

class NetworkModel {
public:
    explicit NetworkModel(NetworkView view);
    // The forwarding and the tables point into the view.
    NetworkModel(const NetworkModel&) = delete;
    NetworkModel& operator=(const NetworkModel&) = delete;

    const NetworkView& view() const { return view_; }
    const Forwarding& forwarding() const { return forwarding_; }
    // The routing tables the forwarding follows, worked out as they are
    // asked for and kept with the model.
    RoutingTables& tables() const { return forwarding_.tables(); }

private:
    NetworkView view_;
    Forwarding forwarding_;
};

// The model of the table set in force: the one kept when the database
// still holds what it was read from, otherwise the network read afresh and
// kept in its place.
std::shared_ptr<const NetworkModel> network_model(db::DatabaseSession& session,
                                                  const state::NetworkTableSet& tables);

// A command that probed the network and then wrote only its session
// records (which no model reads) keeps the model it probed: when the model
// kept was current at `before` (the contents_version taken before the
// records were written), it stays current.
void keep_model_over_records(const db::DatabaseSession& session, std::uint64_t before);

}  // namespace vexlab::reachability
