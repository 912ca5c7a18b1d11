/*
 * Lists the tree nodes a score touches by stepping along lowest set bits: downwards to read a
 * count, upwards to record a run.
 */
#include "server/RankTree.h"

namespace server {

namespace {
int64_t LowBit(int64_t i) { return i & -i; }
}  // namespace

int64_t RankTree::IndexOf(int64_t score) {
    if (score < 0) score = 0;
    if (score > kSize - 1) score = kSize - 1;
    return kSize - score;  // 1 … kSize
}

std::vector<int64_t> RankTree::NodesAbove(int64_t score) {
    std::vector<int64_t> nodes;
    // For index 14 this starts at 13 and visits 13, 12 and 8, which together cover indexes 1 to
    // 13. The best index, 1, gives no nodes.
    for (int64_t i = IndexOf(score) - 1; i > 0; i -= LowBit(i)) nodes.push_back(i);
    return nodes;
}

std::vector<int64_t> RankTree::NodesOf(int64_t score) {
    std::vector<int64_t> nodes;
    for (int64_t i = IndexOf(score); i <= kSize; i += LowBit(i)) nodes.push_back(i);
    return nodes;
}

void RankTree::Add(std::map<int64_t, int64_t>& changes, int64_t score, int64_t by) {
    for (int64_t node : NodesOf(score)) {
        int64_t& n = changes[node];
        n += by;
        // Nodes shared by the old and new score cancel out, so Move leaves them unwritten and
        // unlocked.
        if (n == 0) changes.erase(node);
    }
}

std::map<int64_t, int64_t> RankTree::Move(const int64_t* from, int64_t to) {
    std::map<int64_t, int64_t> changes;
    if (from) Add(changes, *from, -1);
    Add(changes, to, +1);
    return changes;
}

}  // namespace server
