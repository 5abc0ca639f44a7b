/*
 * Works out, for routers joined by pairs that meet, which blocks (biconnected parts) each router
 * belongs to, and then a forest whose nodes are the blocks followed by the routers that join two
 * blocks or more. The constructor tidies the pairs into adjacency lists, find_blocks fills
 * blocks_of_ and block_count_, and make_tree, which reads both, then sets parent_, depth_ and
 * root_, so the two must run in that order. blocks_between climbs that forest from each end to the
 * router and returns sorted block numbers, which on_chain searches with a binary search.
 */
#include "reachability/router_chains.h"

#include <algorithm>

namespace vexlab::reachability {

RouterChains::RouterChains(std::size_t routers, std::vector<std::pair<int, int>> meetings) {
    // Putting the smaller router first makes (2,1) and (1,2) one pair, so the sort and unique keep
    // each meeting once and every adjacency list holds a neighbour once.
    for (auto& [a, b] : meetings)
        if (a > b) std::swap(a, b);
    std::sort(meetings.begin(), meetings.end());
    meetings.erase(std::unique(meetings.begin(), meetings.end()), meetings.end());
    std::vector<std::vector<int>> meets(routers);
    for (const auto& [a, b] : meetings) {
        // A router meeting itself lies on no chain to another, so such pairs add nothing.
        if (a == b) continue;
        meets[static_cast<std::size_t>(a)].push_back(b);
        meets[static_cast<std::size_t>(b)].push_back(a);
    }
    blocks_of_.resize(routers);
    find_blocks(meets);
    make_tree();
}

// Depth first, without recursion (a chain of a thousand routers is a
// thousand deep): the meetings gone down wait on a stack, and a router whose
// subtree reaches no higher than itself closes a block of the meetings
// above it on the stack.
void RouterChains::find_blocks(const std::vector<std::vector<int>>& meets) {
    const std::size_t routers = meets.size();
    // found is each router's order of discovery; low is the earliest discovery its subtree reaches
    // by one meeting back up.
    std::vector<int> found(routers, -1), low(routers, 0);
    // A router comes off the stack in several pairs of one block, and last_block keeps it from
    // being listed in that block twice.
    std::vector<int> last_block(routers, -1);
    struct Frame {
        int router, parent;
        std::size_t next = 0;
    };
    std::vector<Frame> frames;
    std::vector<std::pair<int, int>> stack;
    int clock = 0;
    const auto close_block = [&](int above, int below) {
        const int block = static_cast<int>(block_count_++);
        const auto add = [&](int router) {
            auto& last = last_block[static_cast<std::size_t>(router)];
            if (last == block) return;
            last = block;
            blocks_of_[static_cast<std::size_t>(router)].push_back(block);
        };
        while (true) {
            const auto [a, b] = stack.back();
            stack.pop_back();
            add(a);
            add(b);
            if (a == above && b == below) break;
        }
    };
    for (std::size_t start = 0; start < routers; ++start) {
        if (found[start] >= 0) continue;
        found[start] = low[start] = clock++;
        frames.push_back({static_cast<int>(start), -1});
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const auto at = static_cast<std::size_t>(frame.router);
            if (frame.next < meets[at].size()) {
                const int next = meets[at][frame.next++];
                const auto there = static_cast<std::size_t>(next);
                // Pairs are unique, so this skips only the one meeting the router was reached by,
                // which must not count as a way back up.
                if (next == frame.parent) continue;
                if (found[there] < 0) {
                    stack.emplace_back(frame.router, next);
                    found[there] = low[there] = clock++;
                    frames.push_back({next, frame.router});
                } else if (found[there] < found[at]) {
                    stack.emplace_back(frame.router, next);
                    low[at] = std::min(low[at], found[there]);
                }
                continue;
            }
            const int router = frame.router;
            frames.pop_back();
            // The root has nothing above it; its blocks are closed by its children, since a
            // child's low is never below the root's discovery.
            if (frames.empty()) break;
            const int above = frames.back().router;
            auto& above_low = low[static_cast<std::size_t>(above)];
            above_low = std::min(above_low, low[at]);
            // Chain 0-1-2 from 0: leaving 2, low[2]=2 is at least found[1]=1, so block 0 takes
            // pair (1,2); leaving 1, block 1 takes (0,1). Router 1 lies in both blocks and joins
            // them.
            if (low[at] >= found[static_cast<std::size_t>(above)]) close_block(above, router);
        }
    }
    for (auto& blocks : blocks_of_) std::sort(blocks.begin(), blocks.end());
}

// The tree of blocks and joining routers, each of its parts hung from a
// root, with every node's parent and depth.
void RouterChains::make_tree() {
    const std::size_t routers = blocks_of_.size();
    joining_node_.assign(routers, -1);
    std::vector<std::vector<int>> around(block_count_);
    for (std::size_t r = 0; r < routers; ++r) {
        // A router in fewer than two blocks gets no node of its own; a joining router's node is
        // numbered after all the blocks.
        if (blocks_of_[r].size() < 2) continue;
        joining_node_[r] = static_cast<int>(around.size());
        around.emplace_back(blocks_of_[r]);
        for (const int block : blocks_of_[r])
            around[static_cast<std::size_t>(block)].push_back(joining_node_[r]);
    }
    parent_.assign(around.size(), -1);
    depth_.assign(around.size(), -1);
    root_.assign(around.size(), -1);
    std::vector<int> open;
    // Each connected part gets its own root, so blocks_between can pass over an end whose root
    // differs from the router's.
    for (std::size_t start = 0; start < around.size(); ++start) {
        if (depth_[start] >= 0) continue;
        depth_[start] = 0;
        root_[start] = static_cast<int>(start);
        open.assign(1, static_cast<int>(start));
        while (!open.empty()) {
            const auto node = static_cast<std::size_t>(open.back());
            open.pop_back();
            // The blocks and joining routers form a forest, so each node is reached by one path
            // only and its depth does not depend on the order of the walk.
            for (const int next : around[node]) {
                const auto there = static_cast<std::size_t>(next);
                if (depth_[there] >= 0) continue;
                depth_[there] = depth_[node] + 1;
                parent_[there] = static_cast<int>(node);
                root_[there] = root_[node];
                open.push_back(next);
            }
        }
    }
}

int RouterChains::node_of(int router) const {
    const auto at = static_cast<std::size_t>(router);
    if (joining_node_[at] >= 0) return joining_node_[at];
    return blocks_of_[at].empty() ? -1 : blocks_of_[at].front();
}

std::vector<int> RouterChains::blocks_between(int router, const std::vector<int>& ends) const {
    std::vector<int> blocks;
    const int to = node_of(router);
    if (to < 0) return blocks;
    const auto keep = [&](int node) {
        if (static_cast<std::size_t>(node) < block_count_) blocks.push_back(node);
    };
    for (const int end : ends) {
        // An end that is the router itself has no chain to climb.
        int from = end == router ? -1 : node_of(end);
        if (from < 0 ||
            root_[static_cast<std::size_t>(from)] != root_[static_cast<std::size_t>(to)])
            continue;
        int other = to;
        // Moves the deeper side up until both meet; keep drops joining-router nodes. With block 0
        // (depth 0), router node 2 and block 1 (depth 2), climbing from 1 and 0 keeps 1, passes 2,
        // and meets at 0.
        while (from != other) {
            int& deeper =
                depth_[static_cast<std::size_t>(from)] >= depth_[static_cast<std::size_t>(other)]
                    ? from
                    : other;
            keep(deeper);
            deeper = parent_[static_cast<std::size_t>(deeper)];
        }
        // The meeting node lies on the path too and is kept when it is a block.
        keep(from);
    }
    // Several ends may share blocks; the list is sorted and deduplicated because on_chain searches
    // it by halves.
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
    return blocks;
}

bool RouterChains::on_chain(int through, const std::vector<int>& blocks) const {
    const auto& own = blocks_of_[static_cast<std::size_t>(through)];
    return std::any_of(own.begin(), own.end(), [&](int block) {
        return std::binary_search(blocks.begin(), blocks.end(), block);
    });
}

}  // namespace vexlab::reachability
