#pragma once
// Reading UTF-8 one character at a time. A malformed or cut sequence reads as U+FFFD and
// moves on by one byte, so any bytes can be walked to their end.
#include <cstddef>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The character at s[i]; i moves past it. i must be less than s.size().
    static char32_t Next(std::string_view s, size_t& i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            return b;
        }
        const int extra = b >= 0xC2 && b < 0xE0 ? 1 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xF0 && b < 0xF5 ? 3 : 0;
        if (extra == 0 || s.size() - i <= static_cast<size_t>(extra)) {
            ++i;
            return kReplacement;
        }
        char32_t c = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((t & 0xC0) != 0x80) {
                ++i;
                return kReplacement;
            }
            c = (c << 6) | (t & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            ++i;
            return kReplacement;
        }
        i += static_cast<size_t>(extra) + 1;
        return c;
    }
};

}  // namespace engine
