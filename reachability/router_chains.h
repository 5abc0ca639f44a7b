#pragma once
// The loop-free chains of routers that meet for some routing protocol,
// whichever way their updates pass: the roads a router's way to a network
// may take.  A way never crosses a router twice, so a router on no such
// chain from the routers that hold a network to a router is on none of that
// router's ways to it, whatever the others offer or keep to themselves.
//
// The chains are told by the graph's blocks (its biconnected components): a
// router lies on a loop-free chain between two others exactly when it
// belongs to a block on the path between them in the tree the blocks make
// with the routers that join them, since a block of three routers or more
// holds, between any two of its routers, a chain through each of the
// others.  The blocks are found once, in time linear in the meetings; a
// question then climbs the tree.

#include <cstddef>
#include <utility>
#include <vector>

namespace vexlab::reachability {

class RouterChains {
public:
    // The routers numbered 0 to routers - 1 and the pairs that meet (each
    // pair once or more, either way round).
    RouterChains(std::size_t routers, std::vector<std::pair<int, int>> meetings);

    // The blocks of every loop-free chain from one of `ends` to `router`,
    // sorted; none where no chain joins them.
    std::vector<int> blocks_between(int router, const std::vector<int>& ends) const;
    // Whether a router lies on one of those chains: it belongs to one of the
    // blocks.
    bool on_chain(int through, const std::vector<int>& blocks) const;

private:
    void find_blocks(const std::vector<std::vector<int>>& meets);
    void make_tree();
    // The router's place in the tree: the node of a router that joins
    // blocks, the block of one in a single block; -1 for one that meets
    // nobody.
    int node_of(int router) const;

    std::vector<std::vector<int>> blocks_of_;  // per router, sorted
    std::size_t block_count_ = 0;
    // The tree's nodes: the blocks, then the routers that join blocks.
    std::vector<int> joining_node_;  // per router: its node, or -1
    std::vector<int> parent_, depth_, root_;
};

}  // namespace vexlab::reachability
