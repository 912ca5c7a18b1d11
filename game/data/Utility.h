#pragma once
// Number and colour formatting, and the list shuffle, used across the game.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace game {

class Utility {
public:
    // Digits grouped by three with commas, no decimals, a leading minus when negative:
    // 1234567 -> "1,234,567". Every counter text in the game goes through this.
    static std::string ChangeThousandsSeparator(int myScore);

    // "rrggbb" or "rrggbbaa", upper or lower case, with any "0x" and "#" removed first;
    // alpha is opaque unless exactly eight digits remain. Text that is not such a colour
    // gives opaque black and a warning instead of a half-read colour.
    static engine::Color HexToColor(const std::string& hex);

    // Returns the elements in a random order and leaves inputList empty. Draws from the
    // engine's seeded stream, so a seeded run shuffles the same way every time.
    template <class E>
    static std::vector<E> ShuffleList(std::vector<E>& inputList) {
        std::vector<E> randomList;
        randomList.reserve(inputList.size());
        while (!inputList.empty()) {
            const int index = engine::Random::Range(0, static_cast<int>(inputList.size()));
            randomList.push_back(std::move(inputList[static_cast<size_t>(index)]));
            inputList.erase(inputList.begin() + index);
        }
        return randomList;
    }
};

}  // namespace game
