#pragma once
// One record of the ranking file, and the reader that turns the file's JSON array into
// records by member name. The file comes from outside the program (a data folder or a
// web address), so the reader trusts nothing in it and never throws.
#include <cstddef>
#include <string>
#include <vector>

namespace game {

struct RankingData {
    // Longest fields kept when reading (in characters); the rest of a longer one is dropped.
    static constexpr std::size_t kMaxNameChars = 32;
    static constexpr std::size_t kMaxCountryChars = 8;

    int rank = 0;
    std::string countryName;  // a country code, matched in lower case
    std::string userName;
    int score = 0;            // 0: no score, the row shows dashes
    int turn = 0;
    long long run = 0;        // the score service's run id ("run"); 0: no replay to watch

    // Reads `text` as a JSON array of records into `out`. A member of the wrong type, or
    // a number outside 32 bits, keeps its default; strings are cut to the longest kept;
    // unknown members are ignored; elements
    // that are not objects are skipped. False (out untouched, `error` set) when the text
    // is not JSON or not an array.
    static bool ParseList(const std::string& text, std::vector<RankingData>& out, std::string& error);
};

}  // namespace game
