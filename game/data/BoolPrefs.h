#pragma once
// Booleans in the player store, kept as the integers 1 and 0.
#include <string>

namespace game {

class BoolPrefs {
public:
    static void SetBool(const std::string& key, bool state);
    // True only for a stored 1: any other integer, or a missing key, reads as false.
    static bool GetBool(const std::string& key);
};

}  // namespace game
