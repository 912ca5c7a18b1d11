/*
 * Turns scores into comma-grouped text and hex strings into engine colours. The parser strips the
 * prefixes, reads two digits per channel, and lets -1 from any channel turn the whole result
 * black.
 */
#include "game/data/Utility.h"

#include <cstdint>

#include "engine/core/Log.h"

namespace game {
namespace {

void RemoveAll(std::string& s, const std::string& what) {
    // The search resumes at the same place because erasing moves the rest of the text there. An
    // empty `what` would loop for ever.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte at text[at], text[at + 1]; -1 when those are not two hex digits.
int HexByte(const std::string& text, size_t at) {
    if (at + 1 >= text.size()) return -1;
    const int hi = HexDigit(text[at]);
    const int lo = HexDigit(text[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

std::string Utility::ChangeThousandsSeparator(int myScore) {
    // Widened first: the magnitude of the smallest int does not fit an int.
    const std::int64_t value = myScore;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the count of digits left is a multiple of three: for 1234567 at i
        // = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

engine::Color Utility::HexToColor(const std::string& hex) {
    std::string text = hex;
    RemoveAll(text, "0x");
    RemoveAll(text, "#");
    const int r = HexByte(text, 0);
    const int g = HexByte(text, 2);
    const int b = HexByte(text, 4);
    const int a = text.size() == 8 ? HexByte(text, 6) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) {
        engine::Log::Warning("HexToColor: '" + hex + "' is not a colour; using black");
        return engine::Color(0, 0, 0, 1);
    }
    return engine::Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

}  // namespace game
