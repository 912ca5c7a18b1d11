/*
 * Turns ranking JSON into records, one member at a time. ParseList checks the document's shape and
 * calls a small reader for each member; a reader that finds nothing usable leaves the record's
 * default in place, so one bad member does not cost the whole record. The finished list reaches
 * the caller only when the whole document has been gone through.
 */
#include "game/home/ranking/RankingData.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

// Every branch checks the range before narrowing: 3000000000 is a valid JSON integer but does not
// fit an int, so the field keeps its value.
void ReadInt(const json& o, const char* key, int& field) {
    auto it = o.find(key);
    if (it == o.end()) return;
    if (it->is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so those are compared as unsigned;
        // the signed branch below handles negative numbers.
        if (it->is_number_unsigned()) {
            const auto v = it->get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) field = static_cast<int>(v);
            return;
        }
        const auto v = it->get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) field = static_cast<int>(v);
    } else if (it->is_number_float()) {
        // A whole number written as 5000.0 is still that number.
        const double d = it->get<double>();
        // The range is tested before the cast, since converting a double that does not fit an int
        // is undefined. 5000.5 fails the floor test and is ignored.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            field = static_cast<int>(d);
    }
}

// A positive whole number of up to 63 bits; anything else leaves the field as it was.
void ReadId(const json& o, const char* key, long long& field) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > 0 && v <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
            field = static_cast<long long>(v);
        return;
    }
    if (const auto v = it->get<std::int64_t>(); v > 0) field = v;
}

// At most `maxChars` characters (UTF-8), cut at a character's start.
void ReadString(const json& o, const char* key, std::string& field, std::size_t maxChars) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) return;
    const std::string& s = it->get_ref<const std::string&>();
    std::size_t chars = 0, end = 0;
    for (; end < s.size(); ++end) {
        // In UTF-8 a byte of the form 10xxxxxx continues a character; any other byte starts one.
        const bool starts = (static_cast<unsigned char>(s[end]) & 0xC0) != 0x80;
        // Stops at the first byte of the character that is too many. With a limit of 2, "aéb" (4
        // bytes) stops at index 3 and keeps the 3 bytes of "aé".
        if (starts && ++chars > maxChars) break;
    }
    field.assign(s, 0, end);
}

}  // namespace

bool RankingData::ParseList(const std::string& text, std::vector<RankingData>& out, std::string& error) {
    try {
        // With exceptions turned off, bad text gives a discarded value, which is tested next.
        const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) {
            error = "not JSON";
            return false;
        }
        if (!doc.is_array()) {
            error = "not a JSON array";
            return false;
        }
        // Records collect in a local list, so an exception halfway through leaves `out` as it was.
        std::vector<RankingData> list;
        list.reserve(doc.size());
        for (const json& item : doc) {
            if (!item.is_object()) continue;
            RankingData r;
            ReadInt(item, "rank", r.rank);
            ReadString(item, "countryName", r.countryName, kMaxCountryChars);
            ReadString(item, "userName", r.userName, kMaxNameChars);
            ReadInt(item, "score", r.score);
            ReadInt(item, "turn", r.turn);
            ReadId(item, "run", r.run);
            list.push_back(std::move(r));
        }
        out = std::move(list);
        return true;
    } catch (const std::exception& e) {
        // Nothing above should throw (deep nesting, memory); the caller still gets an answer.
        error = e.what();
        return false;
    }
}

}  // namespace game
