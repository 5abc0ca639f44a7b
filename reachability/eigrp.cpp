// EIGRP: a distance vector by the composite metric 256 x (10^7 / lowest
// bandwidth + summed delay).  A router offers its neighbours the lowest
// bandwidth and the summed delay of the one way it uses (for its own
// networks, those of its interface there), where it routes the network by
// EIGRP (a silent router offers nothing on); the neighbour takes the lower
// bandwidth and adds the delay of its own interface towards it, and keeps
// the offer of least composite metric.  Since every link adds delay, a
// router's choice rests only on neighbours whose own metric is lower, and
// the routers settle in the order of their metrics: a router's ways are
// known once it is settled.  Split horizon: a router never offers a network
// out of an interface one of its ways to that network leaves by.
//
// Where every interface that hears a neighbour has one bandwidth, the
// lowest bandwidth of a way is set by its first link (the owner's offer
// against that bandwidth) and the rest only adds delay: every owner that
// offers the network alike makes the metric a sum, and one search out of
// a router finds its ways to every such network.  Where bandwidths differ
// no such search gives what the routers offer each other, and a router's
// table settles each network on its own, as far as the router, over the
// members laid out flat and in storage kept from one network to the next.

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <tuple>

#include "reachability/protocol_graph.h"

namespace vexlab::reachability::protocols {

namespace {

struct Offer {
    std::int64_t bandwidth = 0, delay = 0, metric = -1;  // metric -1: no route
};

// An owner's offer of its network: that of the first of its members there
// of least metric, one offer per owning router.
template <class Each>
void each_owner_offer(const ProtocolGraph& graph, const NetworkKey& key, Each each) {
    const auto* network = graph.network(key);
    if (!network) return;
    std::vector<std::pair<int, Offer>> offers;  // (router, offer)
    for (int index : network->owners) {
        const Member& own = graph.member(index);
        const Offer connected{own.eigrp.bandwidth, own.eigrp.delay,
                              eigrp_metric(own.eigrp.bandwidth, own.eigrp.delay)};
        auto kept = std::find_if(offers.begin(), offers.end(),
                                 [&](const auto& o) { return o.first == own.router; });
        if (kept == offers.end())
            offers.emplace_back(own.router, connected);
        else if (connected.metric < kept->second.metric)
            kept->second = connected;
    }
    for (const auto& [router, offer] : offers) each(router, offer);
}

// What a member adds to an offer it takes in: its bandwidth, 10^7 over it,
// and its delay.
struct Link {
    std::int64_t bandwidth = 0, term = 0, delay = 0;
    static Link of(const EigrpLink& link) {
        return {link.bandwidth, eigrp_bandwidth_term(link.bandwidth), link.delay};
    }
};

// An offer's lowest bandwidth and summed delay, with 10^7 over the
// bandwidth kept: that quotient only falls as the bandwidth rises, so the
// quotient of the lower of two bandwidths is the higher of theirs, and
// taking an offer over a link costs no division.
struct Held {
    std::int64_t bandwidth = 0, delay = 0, term = 0;
    static Held of(const Offer& offer) {
        return {offer.bandwidth, offer.delay, eigrp_bandwidth_term(offer.bandwidth)};
    }
    Held onward(const Link& by) const {
        return {std::min(bandwidth, by.bandwidth), delay + by.delay, std::max(term, by.term)};
    }
    std::int64_t metric() const { return eigrp_metric_of_term(bandwidth, term, delay); }
};

}  // namespace

// The graph as the searches cross it, laid out flat: per router the
// neighbours' members that offer to it, in the order ProtocolGraph::best_ways
// meets them, and per router the same edges turned round, each a member of
// another router that takes in one of its offers (EIGRP neighbours hear
// each other both ways).
struct EigrpLinks {
    struct OfferEdge {
        int far_router, first, departure;
        std::uint32_t address;
        int place;
        // Its place among the router's edges by next hop, interface and
        // place: the first of ways of one metric has the least.
        int rank = 0;
        Link own;  // the member of the router it arrives at
    };
    struct Listener {
        int own;     // the member of the offering router it hears
        int router;  // the router that hears
        Link link;   // the member it hears by
        int edge;    // the offer edge it turns round
    };
    std::vector<std::size_t> edges_from;
    std::vector<OfferEdge> edges;
    std::vector<std::size_t> listeners_from;  // per offering router
    std::vector<Listener> listeners;
    // Whether every member has a bandwidth and adds some delay: an offer
    // taken over a link then costs at least 256 x that link's delay more.
    bool adds_everywhere = true;
};

const EigrpLinks& ProtocolGraph::eigrp_links() const {
    if (eigrp_links_) return *eigrp_links_;
    auto links = std::make_shared<EigrpLinks>();
    links->edges_from.reserve(router_count() + 1);
    for (std::size_t r = 0; r < router_count(); ++r) {
        links->edges_from.push_back(links->edges.size());
        for (int departure : of_router(static_cast<int>(r))) {
            const Link own = Link::of(member(departure).eigrp);
            each_neighbour(departure, [&](int first) {
                const Member& far = member(first);
                links->edges.push_back(
                    {far.router, first, departure, far.address, far.place, 0, own});
            });
        }
        std::vector<std::size_t> ranked(links->edges.size() - links->edges_from.back());
        for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i] = links->edges_from.back() + i;
        auto first_of = [&](std::size_t e) {
            const EigrpLinks::OfferEdge& edge = links->edges[e];
            return std::tuple(edge.address, edge.departure, edge.place);
        };
        std::sort(ranked.begin(), ranked.end(),
                  [&](std::size_t a, std::size_t b) { return first_of(a) < first_of(b); });
        for (std::size_t i = 0; i < ranked.size(); ++i)
            links->edges[ranked[i]].rank = static_cast<int>(i);
    }
    links->edges_from.push_back(links->edges.size());
    // Each edge turned round: the offering router's member is heard by the
    // router the edge belongs to, over the member it leaves by.
    links->listeners_from.assign(router_count() + 1, 0);
    for (const EigrpLinks::OfferEdge& edge : links->edges)
        ++links->listeners_from[static_cast<std::size_t>(edge.far_router) + 1];
    for (std::size_t r = 0; r < router_count(); ++r)
        links->listeners_from[r + 1] += links->listeners_from[r];
    links->listeners.resize(links->edges.size());
    std::vector<std::size_t> filled(links->listeners_from.begin(), links->listeners_from.end() - 1);
    for (std::size_t r = 0; r < router_count(); ++r)
        for (std::size_t e = links->edges_from[r]; e < links->edges_from[r + 1]; ++e) {
            const EigrpLinks::OfferEdge& edge = links->edges[e];
            links->listeners[filled[static_cast<std::size_t>(edge.far_router)]++] = {
                edge.first, static_cast<int>(r), edge.own, static_cast<int>(e)};
        }
    for (const Member& m : members_)
        if (m.eigrp.bandwidth <= 0 || m.eigrp.delay <= 0) links->adds_everywhere = false;
    eigrp_links_ = std::move(links);
    return *eigrp_links_;
}

namespace {

// The routers' offers of one network, settled from its owners out in the
// order of their metrics, only as far as the routers asked about need.
// Cleared, it serves the next network with the storage it has.
class EigrpSettling {
public:
    explicit EigrpSettling(const ProtocolGraph& graph)
        : graph_(graph),
          links_(graph.eigrp_links()),
          node_(graph.router_count()),
          departs_(graph.member_count(), 0) {}

    void start(const NetworkKey& key, const Silent& silent) {
        silent_ = &silent;
        each_owner_offer(graph_, key, [&](int router, const Offer& offer) {
            touch(router);
            Node& node = node_[static_cast<std::size_t>(router)];
            node.held = Held::of(offer);
            node.metric = offer.metric;
            node.flags |= kOwner;
            push(offer.metric, router);
        });
    }

    // Settles only what the answer of one router can rest on.  A router's
    // offer reaches it over a chain of links, each adding at least 256 x its
    // delay: with `toward` the least such sum from each router, a router
    // whose metric plus its `toward` exceeds the asked router's metric can
    // play no part in it.  Taken in the order of metric plus `toward` (then
    // metric), every router still settles after all the offers its ways
    // rest on, since an offer's metric plus its router's `toward` never
    // exceeds what it becomes a link further on (and an offer not yet
    // settled still costs more, a link further on, than the router settling
    // pays); the routers no chain joins to the asked one never wait at all.
    // `toward` is the router's alone, whatever the offer: a bound that fell
    // as an offer's bandwidth rose could settle a router on a dearer offer
    // of higher bandwidth before its cheaper one reached it.  Where some
    // member adds no delay, the plain order serves.
    // `from`: the search out of the router by the delays of the interfaces
    // it leaves by, which crosses, backwards, the members an offer arrives
    // by.
    void aim(const FromRouter& from) {
        if (!links_.adds_everywhere) return;
        toward_.assign(node_.size(), -1);
        for (std::size_t r = 0; r < node_.size(); ++r)
            for (const int node : graph_.nodes_of(static_cast<int>(r))) {
                const std::int64_t delay = from.cost[static_cast<std::size_t>(node)];
                std::int64_t& least = toward_[r];
                if (delay != kNone && (least < 0 || kEigrpDelayWeight * delay < least))
                    least = kEigrpDelayWeight * delay;
            }
    }

    bool learns(int router) {
        const Node& node = node_[static_cast<std::size_t>(router)];
        while (!(node.flags & kSettled) && !queue_.empty()) step();
        return !(node.flags & kOwner) && node.metric >= 0;
    }

    // The ways of least metric over what the neighbours offer, each over
    // the interfaces none of its ways leaves by.
    std::optional<Learned> ways(int router) {
        const std::int64_t best = best_ways(router);
        if (best < 0) return std::nullopt;
        return Learned{best, false, ways_of_ties().list()};
    }

    void clear() {
        for (int router : touched_) node_[static_cast<std::size_t>(router)] = Node();
        touched_.clear();
        for (int member : departing_) departs_[static_cast<std::size_t>(member)] = 0;
        departing_.clear();
        queue_.clear();
    }

private:
    static constexpr std::uint8_t kOwner = 1, kSettled = 2, kTouched = 4;

    void touch(int router) {
        std::uint8_t& flags = node_[static_cast<std::size_t>(router)].flags;
        if (!(flags & kTouched)) {
            flags |= kTouched;
            touched_.push_back(router);
        }
    }

    void depart(int member) {
        char& departs = departs_[static_cast<std::size_t>(member)];
        if (!departs) {
            departs = 1;
            departing_.push_back(member);
        }
    }

    // Whether a router offers its neighbours its way: where it has the
    // network or routes it by EIGRP.
    bool offers(std::size_t router) const {
        const Node& node = node_[router];
        return node.metric >= 0 &&
               ((node.flags & kOwner) || !is_silent(*silent_, static_cast<int>(router)));
    }

    // The least metric over the neighbours' offers, the edges of that metric
    // left in ties_; -1 where nothing is offered.
    std::int64_t best_ways(int router) {
        std::int64_t best = -1;
        ties_.clear();
        const auto at = static_cast<std::size_t>(router);
        for (std::size_t e = links_.edges_from[at]; e < links_.edges_from[at + 1]; ++e) {
            const EigrpLinks::OfferEdge& edge = links_.edges[e];
            const auto far = static_cast<std::size_t>(edge.far_router);
            if (!offers(far) || departs_[static_cast<std::size_t>(edge.first)]) continue;
            const std::int64_t metric = node_[far].held.onward(edge.own).metric();
            if (best >= 0 && metric > best) continue;
            if (best < 0 || metric < best) {
                best = metric;
                ties_.clear();
            }
            ties_.push_back(static_cast<int>(e));
        }
        return best;
    }
    // The ways of the edges in ties_, as ProtocolGraph::best_ways keeps them.
    Ways ways_of_ties() const {
        Ways ways;
        for (const int e : ties_) {
            const EigrpLinks::OfferEdge& edge = links_.edges[static_cast<std::size_t>(e)];
            ways.add({edge.address, edge.departure, edge.first}, edge.place);
        }
        return ways;
    }

    // Of ways all kept (at most kMaxEqualWays), the edge of the first: the
    // least by next hop, interface and place, as Ways orders them.  The
    // members they leave by are marked as ways.
    std::size_t first_kept_way(const int* ties, std::size_t count) {
        auto used = static_cast<std::size_t>(ties[0]);
        depart(links_.edges[used].departure);
        for (std::size_t k = 1; k < count; ++k) {
            const auto e = static_cast<std::size_t>(ties[k]);
            depart(links_.edges[e].departure);
            if (links_.edges[e].rank < links_.edges[used].rank) used = e;
        }
        return used;
    }
    // The same from a scan of the router's offers, where more ways tie than
    // are kept: only the kept ones are marked.
    std::size_t first_way(int router) {
        best_ways(router);
        if (ties_.size() <= kMaxEqualWays) return first_kept_way(ties_.data(), ties_.size());
        const Ways ways = ways_of_ties();
        for (std::size_t i = 0; i < ways.size(); ++i) depart(ways[i].departure);
        return static_cast<std::size_t>(*std::find_if(ties_.begin(), ties_.end(), [&](int e) {
            const EigrpLinks::OfferEdge& edge = links_.edges[static_cast<std::size_t>(e)];
            return edge.first == ways[0].first && edge.departure == ways[0].departure;
        }));
    }

    void step() {
        const int router = pop();
        const auto at = static_cast<std::size_t>(router);
        Node& node = node_[at];
        node.flags |= kSettled;
        if (!(node.flags & kOwner)) {
            // The router's own way: the first of its ways of least metric
            // (most often the only one).  The offers of its metric were
            // noted as they came, from routers settled before it; a router
            // that does not settle first offers more.
            const std::size_t used = node.tie_count <= kMaxEqualWays
                                         ? first_kept_way(node.ties.data(), node.tie_count)
                                         : first_way(router);
            const EigrpLinks::OfferEdge& edge = links_.edges[used];
            node.held = node_[static_cast<std::size_t>(edge.far_router)].held.onward(edge.own);
            node.metric = node.held.metric();
        }
        if (!offers(at)) return;
        const Held offer = node.held;
        for (std::size_t l = links_.listeners_from[at]; l < links_.listeners_from[at + 1]; ++l) {
            const EigrpLinks::Listener& next = links_.listeners[l];
            if (departs_[static_cast<std::size_t>(next.own)]) continue;
            Node& there = node_[static_cast<std::size_t>(next.router)];
            if (there.flags & (kSettled | kOwner)) continue;
            const Held candidate = offer.onward(next.link);
            const std::int64_t candidate_metric = candidate.metric();
            if (there.metric >= 0 && there.metric < candidate_metric) continue;
            if (there.metric == candidate_metric) {
                if (there.tie_count < kMaxEqualWays) there.ties[there.tie_count] = next.edge;
                if (there.tie_count <= kMaxEqualWays) ++there.tie_count;
                continue;
            }
            touch(next.router);
            there.held = candidate;
            there.metric = candidate_metric;
            there.ties[0] = next.edge;
            there.tie_count = 1;
            push(candidate_metric, next.router);
        }
    }

    // The routers waiting to settle, least first by the order (the metric,
    // plus `toward` where aimed), the metric, the router: a binary heap in
    // which each router waits once, moved up as its offer improves.
    struct Waiting {
        std::int64_t order, metric;
        int router;
        bool before(const Waiting& other) const {
            if (order != other.order) return order < other.order;
            if (metric != other.metric) return metric < other.metric;
            return router < other.router;
        }
    };
    void push(std::int64_t metric, int router) {
        std::int64_t order = metric;
        if (!toward_.empty()) {
            const std::int64_t toward = toward_[static_cast<std::size_t>(router)];
            if (toward < 0) return;  // no chain of offers joins it to the router aimed at
            order += toward;
        }
        int& at = node_[static_cast<std::size_t>(router)].waiting_at;
        if (at < 0) {
            at = static_cast<int>(queue_.size());
            queue_.push_back({});
        }
        rise(static_cast<std::size_t>(at), {order, metric, router});
    }
    int pop() {
        const int router = queue_.front().router;
        node_[static_cast<std::size_t>(router)].waiting_at = -1;
        const Waiting last = queue_.back();
        queue_.pop_back();
        if (!queue_.empty()) sink(0, last);
        return router;
    }
    void put(std::size_t at, const Waiting& waiting) {
        queue_[at] = waiting;
        node_[static_cast<std::size_t>(waiting.router)].waiting_at = static_cast<int>(at);
    }
    void rise(std::size_t at, const Waiting& waiting) {
        while (at > 0) {
            const std::size_t parent = (at - 1) / 2;
            if (!waiting.before(queue_[parent])) break;
            put(at, queue_[parent]);
            at = parent;
        }
        put(at, waiting);
    }
    // The hole at `at` goes down the lesser children to the bottom, where
    // the last waiting router most often belongs, and it rises from there:
    // one comparison a level on the way down instead of two.
    void sink(std::size_t at, const Waiting& waiting) {
        const std::size_t size = queue_.size();
        for (std::size_t child = 2 * at + 1; child < size; child = 2 * at + 1) {
            if (child + 1 < size && queue_[child + 1].before(queue_[child])) ++child;
            put(at, queue_[child]);
            at = child;
        }
        rise(at, waiting);
    }

    const ProtocolGraph& graph_;
    const EigrpLinks& links_;
    const Silent* silent_ = nullptr;
    // Per router its offer and flags, side by side; per member whether one
    // of its router's ways leaves by it.
    struct Node {
        std::int64_t metric = -1;  // -1 while it has no offer
        Held held;
        std::uint8_t flags = 0;
        // The offers of its metric so far, by their edges; a count past
        // kMaxEqualWays says there were more than it holds.
        std::uint8_t tie_count = 0;
        int waiting_at = -1;  // its place in queue_, -1 while not waiting
        std::array<int, kMaxEqualWays> ties{};
    };
    std::vector<Node> node_;
    std::vector<char> departs_;
    std::vector<int> touched_, departing_;  // what clear() puts back
    std::vector<int> ties_;                 // edges
    std::vector<Waiting> queue_;
    std::vector<std::int64_t> toward_;  // per router where aimed; empty otherwise
};

// One network's ways for every router, settled as far as asked.
class EigrpSearch : public Solution {
public:
    EigrpSearch(const ProtocolGraph& graph, const NetworkKey& key, Silent silent)
        : silent_(std::move(silent)), settling_(graph) {
        settling_.start(key, silent_);
    }
    std::optional<Learned> at(int router) override {
        if (!settling_.learns(router)) return std::nullopt;
        return settling_.ways(router);
    }
    bool learns(int router) override { return settling_.learns(router); }

private:
    Silent silent_;
    EigrpSettling settling_;
};

// One router's ways to every network whose metric is a sum, from one search
// out of it by the delays of the interfaces it leaves by: every network
// where every member that hears a neighbour has one bandwidth, and where
// they differ, the networks no owner offers above the lowest of them, since
// no link lowers what such an offer carries.
class EigrpFromRouter : public RouterSolution {
public:
    enum class Sums { Everywhere, AtTheLowestBandwidth };
    EigrpFromRouter(const ProtocolGraph& graph, std::vector<bool> quiet, std::int64_t bandwidth,
                    Sums sums, FromRouter from)
        : graph_(graph),
          quiet_(std::move(quiet)),
          bandwidth_(bandwidth),
          sums_(sums),
          from_(std::move(from)) {}

    bool answers(const NetworkKey& key) const override {
        const int index = graph_.network_index(key);
        return index >= 0 && quiet_[static_cast<std::size_t>(index)] && start(key).has_value();
    }

    std::optional<Learned> at(const NetworkKey& key) const override {
        const auto* network = graph_.network(key);
        const std::optional<Offer> first = start(key);
        if (!network || !first) return std::nullopt;
        // One node per router: an owner's members all stand at its node.
        const Cheapest best = cheapest_owner(graph_, from_, network->owners, false);
        if (best.cost == kNone || best.cost == 0) return std::nullopt;
        return Learned{eigrp_metric(first->bandwidth, first->delay + best.cost), false,
                       best.ways.list()};
    }

private:
    // What every owner's offer becomes over the first link, where all are
    // alike; nothing where they differ, or where one's bandwidth is above
    // the lowest that it alone is summed at.
    std::optional<Offer> start(const NetworkKey& key) const {
        std::optional<Offer> first;
        bool alike = true;
        each_owner_offer(graph_, key, [&](int, const Offer& offer) {
            if (sums_ == Sums::AtTheLowestBandwidth &&
                (offer.bandwidth <= 0 || offer.bandwidth > bandwidth_))
                alike = false;
            const Offer over{std::min(offer.bandwidth, bandwidth_), offer.delay, 0};
            if (first && (first->bandwidth != over.bandwidth || first->delay != over.delay))
                alike = false;
            first = over;
        });
        if (!alike) return std::nullopt;
        return first;
    }

    const ProtocolGraph& graph_;
    std::vector<bool> quiet_;
    std::int64_t bandwidth_;
    Sums sums_;
    FromRouter from_;
};

// One router's ways to every network where the bandwidths differ: each
// network is settled on its own, since a router offers only the way it uses
// and that way need not be the cheapest path overall, but one storage
// serves them all, cleared after each.  A network offered at no more than
// the lowest bandwidth is a sum, answered from the search out of the router
// that aims the settling.
class EigrpTableFromRouter : public RouterSolution {
public:
    EigrpTableFromRouter(const ProtocolGraph& graph, int router, std::vector<bool> quiet)
        : graph_(graph), router_(router), settling_(graph) {
        const auto lowest = graph.lowest_bandwidth();
        const bool sums = lowest && *lowest > 0 && !graph.meets_one_by_one();
        FromRouter from = search_from(graph, router, Weight::Delay, sums);
        settling_.aim(from);
        if (sums)
            sums_.emplace(graph, quiet, *lowest, EigrpFromRouter::Sums::AtTheLowestBandwidth,
                          std::move(from));
        quiet_ = std::move(quiet);
    }

    bool answers(const NetworkKey& key) const override {
        const int index = graph_.network_index(key);
        return index >= 0 && quiet_[static_cast<std::size_t>(index)];
    }

    std::optional<Learned> at(const NetworkKey& key) const override {
        if (sums_ && sums_->answers(key)) return sums_->at(key);
        // No router of a quiet network is silent.
        settling_.start(key, kNoneSilent);
        std::optional<Learned> learned;
        if (settling_.learns(router_)) learned = settling_.ways(router_);
        settling_.clear();
        return learned;
    }

private:
    static inline const Silent kNoneSilent{};
    const ProtocolGraph& graph_;
    int router_;
    std::vector<bool> quiet_;
    std::optional<EigrpFromRouter> sums_;
    mutable EigrpSettling settling_;
};

}  // namespace

std::unique_ptr<Solution> solve_eigrp(const ProtocolGraph& graph, const NetworkKey& key,
                                      const Silent& silent) {
    return std::make_unique<EigrpSearch>(graph, key, silent);
}

std::unique_ptr<RouterSolution> solve_eigrp_from(const ProtocolGraph& graph, int router,
                                                 std::vector<bool> quiet) {
    if (graph.source() != RouteSource::Eigrp) return nullptr;
    const auto bandwidth = graph.uniform_bandwidth();
    if (!bandwidth || graph.meets_one_by_one())
        return std::make_unique<EigrpTableFromRouter>(graph, router, std::move(quiet));
    return std::make_unique<EigrpFromRouter>(graph, std::move(quiet), *bandwidth,
                                             EigrpFromRouter::Sums::Everywhere,
                                             search_from(graph, router, Weight::Delay));
}

}  // namespace vexlab::reachability::protocols
