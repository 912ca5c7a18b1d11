#pragma once
// Finds font files through fontconfig, as the desktop does: a family's face (when the
// family is not installed, a known file is used instead, and failing that the nearest face
// fontconfig offers, so text always has some face to draw with; each fallback is logged),
// a face for a character the text's own font lacks, and a stand-in for a font file that
// turned out to be damaged.
#include <string>
#include <vector>

namespace engine {

class FontLookup {
public:
    // The file of `family`'s regular or bold face: fontconfig's match when it is that
    // family, else `fallbackFile` when it exists, else fontconfig's nearest face; "" if none.
    static std::string Find(const std::string& family, bool bold, const std::string& fallbackFile);
    // The installed sans face nearest to regular or bold that has the character; "" if none has it.
    static std::string ForCharacter(char32_t c, bool bold);
    // The nearest installed sans face with Latin letters that is none of `avoid`; "" if none.
    static std::string Replacement(const std::vector<std::string>& avoid, bool bold);
    // Frees fontconfig's configuration and caches (at exit, once no font is open); a later
    // lookup starts it again.
    static void Release();
};

}  // namespace engine
