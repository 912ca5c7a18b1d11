#pragma once
// One stored figure of the player's record, read and written with checks. A key is
// declared once with its default and range, and its accessors call Get / Set / Add:
//
//   constexpr StoredValue::Int kCoin{"Coin", 0, 0, INT_MAX};
//   int GameData::Coin() { return StoredValue::Get(kCoin); }
//   void GameData::SetCoin(int v) { StoredValue::Set(kCoin, v); }
//   int GameData::AddCoin(int d) { return StoredValue::Add(kCoin, d); }
//
// Reads: a missing key gives the default; a value out of range (or not finite) gives its
// nearest bound (the default for NaN), with one warning per key; a value of another type is
// moved aside under "<key>.aside-<type>", untouched, and the read gives the default.
// Writes saturate into the range; Add changes the stored total in one atomic step, so other
// instances on the same data folder lose nothing. See docs/store.md.
#include <cfloat>
#include <climits>
#include <functional>
#include <string>

namespace game {

class StoredValue {
public:
    struct Int {
        const char* key;
        int def = 0;
        int min = INT_MIN;
        int max = INT_MAX;
    };
    struct Float {
        const char* key;
        float def = 0;
        float min = -FLT_MAX;
        float max = FLT_MAX;
    };
    // Stored as the int 1 (true) or 0; any other int reads as false.
    struct Bool {
        const char* key;
    };
    struct Text {
        const char* key;
        const char* def = "";
    };

    static int Get(const Int& k);
    static void Set(const Int& k, int value);
    // Adds delta to the stored value (saturating) in one atomic step; returns the new value.
    static int Add(const Int& k, long long delta);
    // Takes amount only if the stored value holds that much, in one atomic step.
    static bool Spend(const Int& k, int amount);

    static float Get(const Float& k);
    static void Set(const Float& k, float value);

    static bool Get(const Bool& k);
    static void Set(const Bool& k, bool value);

    static std::string Get(const Text& k);
    static void Set(const Text& k, const std::string& value);

    // Runs body so that all its reads and writes of stored values happen as one transaction.
    // Returns true when the changes are on disk (otherwise they wait in the store's queue).
    static bool Transaction(const std::function<void()>& body);
    // Runs body under the store's write lock, its writes kept all together or not at all;
    // false when the store refused (locked, read-only, full) or could not keep them.
    static bool Decide(const std::function<void()>& body);
    // True when every write so far is on disk (nothing waits in the store's queue).
    static bool AllSaved();
    // Why saving does not work right now, in the player's words; empty while it works.
    static std::string SaveProblem();

    // Logs a warning about key once per app run; false when it was said already.
    static bool WarnOnce(const std::string& key, const std::string& text);
};

}  // namespace game
