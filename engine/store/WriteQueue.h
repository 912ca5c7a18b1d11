#pragma once
// The store's queue of writes that have not landed yet: one entry per key (a later Set or
// Delete replaces an earlier one; Adds on one key add up), plus "clear everything". Reads
// apply it over what the file holds, so the game sees its own writes at once.
#include <map>
#include <string>

namespace engine {

// Stored value types (the kv.type column).
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

class WriteQueue {
public:
    // One queued change of a key: the last Set or Delete, or the sum of the Adds since.
    struct Pending {
        enum class Op { Set, Delete, Add } op = Op::Set;
        ValueType type = ValueType::Int;
        long long ival = 0;  // Set: the int or the float's bits; Add: the delta
        std::string sval;
        int addDef = 0, addMin = 0, addMax = 0;
    };
    // A row as read, queue applied.
    struct Row {
        bool found = false;
        ValueType type = ValueType::Int;
        long long ival = 0;
        std::string sval;
    };

    // Applies one change to a row as read.
    static void ApplyTo(Row& row, const Pending& p);
    static long long Clamp(long long v, long long lo, long long hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static bool FitsInt(long long v);

    void Add(const std::string& key, Pending p);  // merged with what the key has queued
    const Pending* Find(const std::string& key) const;
    void ClearAll();  // everything stored goes, and every queued change with it
    bool ClearsAll() const { return clearAll_; }
    const std::map<std::string, Pending>& Entries() const { return entries_; }
    std::size_t Size() const { return entries_.size() + (clearAll_ ? 1 : 0); }
    void Clear();  // all of it landed

private:
    std::map<std::string, Pending> entries_;
    bool clearAll_ = false;
};

}  // namespace engine
