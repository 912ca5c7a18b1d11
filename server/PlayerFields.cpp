/*
 * Turns a client's JSON body into a PlayerPatch by checking one field after another and stopping
 * at the first that fails. A refusal may leave earlier fields already in the patch, so callers use
 * it only after an empty result.
 */
#include "server/PlayerFields.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

std::string CheckNickname(const std::string& n) {
    if (n.empty() || n.size() > PlayerFields::kMaxNickname) return "nickname must be 1 to 32 bytes";
    // Bytes are compared as unsigned: a UTF-8 byte such as 0xEA would be negative in a signed char
    // and fail the 0x20 test.
    for (unsigned char c : n)
        if (c < 0x20 || c == 0x7f) return "nickname has a control character";
    return "";
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// One pass that builds nothing: {"a":[1]} gives 2, while brackets inside a string, even after an
// escaped quote, count for nothing.
int PlayerFields::Depth(const std::string& json) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

std::string PlayerFields::Parse(const std::string& body, PlayerPatch& patch) {
    if (body.find_first_not_of(" \t\r\n") == std::string::npos) return "";
    if (Depth(body) > kMaxDepth) return "JSON nested too deeply";
    // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) return "body is not JSON";
    if (!j.is_object()) return "body must be a JSON object";
    if (j.contains("nickname")) {
        if (!j["nickname"].is_string()) return "nickname must be a string";
        std::string n = j["nickname"].get<std::string>();
        if (std::string why = CheckNickname(n); !why.empty()) return why;
        patch.nickname = n;
    }
    if (j.contains("country")) {
        if (!j["country"].is_string()) return "country must be a string";
        std::string c = j["country"].get<std::string>();
        if (!c.empty() && (c.size() != 2 || !IsLetter(c[0]) || !IsLetter(c[1])))
            return "country must be two letters";
        for (char& ch : c) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        patch.country = c;
    }
    if (j.contains("icon")) {
        const auto& icon = j["icon"];
        if (!icon.is_number_integer()) return "icon must be an integer";
        // Checked as long long before narrowing, so 4294967299 is refused rather than cut down to
        // 3.
        long long v = icon.get<long long>();
        if (v < 0 || v > 999) return "icon must be 0 to 999";
        patch.icon = static_cast<int>(v);
    }
    return "";
}

}  // namespace server
