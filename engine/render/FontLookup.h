#pragma once
// Finds a font file by family through fontconfig, as the desktop does. When the family is
// not installed, a known file is used instead, and failing that the nearest face fontconfig
// offers, so text always has some face to draw with; each fallback is logged.
#include <string>

namespace engine {

class FontLookup {
public:
    // The file of `family`'s regular or bold face: fontconfig's match when it is that
    // family, else `fallbackFile` when it exists, else fontconfig's nearest face; "" if none.
    static std::string Find(const std::string& family, bool bold, const std::string& fallbackFile);
};

}  // namespace engine
