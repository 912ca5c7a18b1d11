#pragma once
// How many players stand above a score, without counting them one by one: a Fenwick tree
// (binary indexed tree) over scores, kept in the table rank_tree(node, n) beside `best`.
// Node j holds how many best runs have their index in (j - lowbit(j), j]; a count is the
// sum of about 40 nodes, a change adds to about as many. The store does the sums and the
// writes; this class only says which nodes.
//
// Index = kSize - score, so a better score has a smaller index and "strictly better"
// is a prefix. Scores outside [0, kSize) are clamped (they rank as the nearest end).
#include <cstdint>
#include <map>
#include <vector>

namespace server {

class RankTree {
public:
    static constexpr int64_t kSize = int64_t{1} << 40;
    // Holds the number of best runs: its index covers every other node.
    static constexpr int64_t kRootNode = kSize;
    // No list below is longer (the longest: NodesOf(kSize - 1), 1, 2, 4 … kSize).
    static constexpr int kMaxNodes = 41;

    // The nodes whose sum is how many best runs score strictly more than `score`.
    static std::vector<int64_t> NodesAbove(int64_t score);
    // The nodes one best run at `score` counts in.
    static std::vector<int64_t> NodesOf(int64_t score);
    // The node changes for a player's best moving from `from` (none: a first best) to `to`,
    // in ascending node order so concurrent writers take row locks in one order.
    static std::map<int64_t, int64_t> Move(const int64_t* from, int64_t to);
    // Adds NodesOf(score) into `changes` (a rebuild from the best table).
    static void Add(std::map<int64_t, int64_t>& changes, int64_t score, int64_t by);

private:
    static int64_t IndexOf(int64_t score);
};

}  // namespace server
