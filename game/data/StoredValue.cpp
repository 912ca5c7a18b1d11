/*
 * Puts type and range checks between the game's figures and the engine's key-value store. The Get
 * and Set overloads first have a value of another type moved aside, then read or write, and bring
 * figures outside the declared range to a bound with one warning per key. Add and Spend hand the
 * whole step to the store instead, so that it stays atomic. No value is kept here; the only state
 * is the record of warnings already given.
 */
#include "game/data/StoredValue.h"

#include <cmath>
#include <set>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "game/data/PlayerStore.h"

namespace game {
namespace {

using Type = engine::Store::Type;

// False (after moving the value aside) when key holds something other than `want`.
bool HoldsTypeOrNothing(const char* key, Type want) {
    engine::Store& s = PlayerStore();
    const auto type = s.TypeOf(key);
    // An empty type means the key is missing, which suits any type, so the caller goes on and gets
    // its default.
    if (!type || *type == want) return true;
    if (s.MoveAside(key).empty())
        StoredValue::WarnOnce(key, std::string("Stored \"") + key + "\" holds another type; reading its default");
    return false;
}

std::string Figure(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

bool StoredValue::WarnOnce(const std::string& key, const std::string& text) {
    static std::set<std::string> said;  // one entry per key at most
    static int generation = -1;
    // A new app run clears the set, so a process that starts several apps warns again in each.
    if (generation != engine::App::Generation()) {
        generation = engine::App::Generation();
        said.clear();
    }
    if (!said.insert(key).second) return false;
    engine::Log::Warning(text);
    return true;
}

int StoredValue::Get(const Int& k) {
    if (!HoldsTypeOrNothing(k.key, Type::Int)) return k.def;
    const auto raw = PlayerStore().RawInt(k.key);
    if (!raw) return k.def;
    // Checked before the narrowing cast below. A stored -5 with a minimum of 0 reads as 0, while
    // the store keeps -5 until the next write.
    if (*raw < k.min || *raw > k.max) {
        const int clamped = *raw < k.min ? k.min : k.max;
        WarnOnce(k.key, std::string("Stored \"") + k.key + "\" is " + std::to_string(*raw) + ", outside " +
                            std::to_string(k.min) + " to " + std::to_string(k.max) + "; reading " +
                            std::to_string(clamped));
        return clamped;
    }
    return static_cast<int>(*raw);
}

void StoredValue::Set(const Int& k, int value) {
    if (value < k.min || value > k.max) {
        // The suffix gives writes their own entry, so an earlier read warning for the same key
        // does not silence this one.
        WarnOnce(std::string(k.key) + " (write)", std::string("Writing ") + std::to_string(value) + " to \"" + k.key +
                                                      "\" saturates to its range");
        value = value < k.min ? k.min : k.max;
    }
    // Called for its effect: a value of another type is moved aside before the write. The result
    // is not needed, as the write follows either way.
    HoldsTypeOrNothing(k.key, Type::Int);
    PlayerStore().SetInt(k.key, value);
}

int StoredValue::Add(const Int& k, long long delta) {
    return PlayerStore().AddInt(k.key, delta, k.def, k.min, k.max);
}

bool StoredValue::Spend(const Int& k, int amount) { return PlayerStore().SpendInt(k.key, amount, k.def); }

float StoredValue::Get(const Float& k) {
    if (!HoldsTypeOrNothing(k.key, Type::Float)) return k.def;
    const float v = PlayerStore().GetFloat(k.key, k.def);
    // NaN compares false with both bounds, so the range test below would let it through.
    if (std::isnan(v)) {
        WarnOnce(k.key, std::string("Stored \"") + k.key + "\" is not a number; reading " + Figure(k.def));
        return k.def;
    }
    if (v < k.min || v > k.max) {
        const float clamped = v < k.min ? k.min : k.max;
        WarnOnce(k.key, std::string("Stored \"") + k.key + "\" is " + Figure(v) + ", outside " + Figure(k.min) +
                            " to " + Figure(k.max) + "; reading " + Figure(clamped));
        return clamped;
    }
    return v;
}

void StoredValue::Set(const Float& k, float value) {
    if (std::isnan(value) || value < k.min || value > k.max) {
        WarnOnce(std::string(k.key) + " (write)",
                 std::string("Writing ") + Figure(value) + " to \"" + k.key + "\" saturates to its range");
        value = std::isnan(value) ? k.def : (value < k.min ? k.min : k.max);
    }
    HoldsTypeOrNothing(k.key, Type::Float);
    PlayerStore().SetFloat(k.key, value);
}

bool StoredValue::Get(const Bool& k) {
    if (!HoldsTypeOrNothing(k.key, Type::Int)) return false;
    return PlayerStore().GetInt(k.key, 0) == 1;
}

void StoredValue::Set(const Bool& k, bool value) {
    HoldsTypeOrNothing(k.key, Type::Int);
    PlayerStore().SetInt(k.key, value ? 1 : 0);
}

std::string StoredValue::Get(const Text& k) {
    if (!HoldsTypeOrNothing(k.key, Type::String)) return k.def;
    return PlayerStore().GetString(k.key, k.def);
}

void StoredValue::Set(const Text& k, const std::string& value) {
    HoldsTypeOrNothing(k.key, Type::String);
    PlayerStore().SetString(k.key, value);
}

bool StoredValue::Transaction(const std::function<void()>& body) { return PlayerStore().Transaction(body); }

bool StoredValue::Decide(const std::function<void()>& body) { return PlayerStore().Decide(body); }

bool StoredValue::AllSaved() {
    engine::Store& s = PlayerStore();
    // An empty queue alone proves nothing: a closed or in-memory store puts nothing on disk
    // either.
    return s.IsOpen() && !s.InMemory() && s.Queued() == 0;
}

std::string StoredValue::SaveProblem() { return PlayerStore().SaveProblem(); }

}  // namespace game
