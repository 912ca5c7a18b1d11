/*
 * Folds queued changes so that each key holds one entry, and replays an entry onto a row. Add
 * merges a new change into the queued one and calls ApplyTo when the result can be worked out
 * without the file. An Add on a key with nothing queued stays a delta until ApplyTo meets the
 * stored row.
 */
#include "engine/store/WriteQueue.h"

#include <climits>

namespace engine {

bool WriteQueue::FitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

void WriteQueue::ApplyTo(Row& row, const Pending& p) {
    switch (p.op) {
        case Pending::Op::Set:
            row.found = true;
            row.type = p.type;
            row.ival = p.ival;
            row.sval = p.sval;
            break;
        case Pending::Op::Delete: row = Row{}; break;
        case Pending::Op::Add: {
            // A stored value outside the range counts as its nearest bound (negative coins as 0).
            const long long stored =
                row.found && row.type == ValueType::Int && FitsInt(row.ival) ? row.ival : p.addDef;
            // With bounds 0 to 999, a stored 50 and a delta of -80 give 0.
            const long long base = Clamp(stored, p.addMin, p.addMax);
            row.found = true;
            row.type = ValueType::Int;
            row.ival = Clamp(base + p.ival, p.addMin, p.addMax);
            row.sval.clear();
            break;
        }
    }
}

void WriteQueue::Add(const std::string& key, Pending p) {
    auto it = entries_.find(key);
    if (p.op == Pending::Op::Add && it != entries_.end()) {
        Pending& q = it->second;
        if (q.op == Pending::Op::Add) {
            // The bound of 2^40 keeps repeated deltas far from overflowing; the latest default and
            // limits replace the earlier ones.
            q.ival = Clamp(q.ival + p.ival, -(1LL << 40), 1LL << 40);
            q.addDef = p.addDef;
            q.addMin = p.addMin;
            q.addMax = p.addMax;
        } else {
            // On top of a queued Set or Delete the sum is known: it becomes a Set.
            Row row;
            ApplyTo(row, q);
            ApplyTo(row, p);
            q = Pending{Pending::Op::Set, ValueType::Int, row.ival, "", 0, 0, 0};
        }
        return;
    }
    entries_[key] = std::move(p);
}

const WriteQueue::Pending* WriteQueue::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void WriteQueue::ClearAll() {
    // Changes queued after this apply on top of the clearing.
    entries_.clear();
    clearAll_ = true;
}

void WriteQueue::Clear() {
    entries_.clear();
    clearAll_ = false;
}

}  // namespace engine
