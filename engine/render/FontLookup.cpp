/*
 * Turns a family or a character into the path of a font file by asking fontconfig. Wanted builds
 * the request; BestMatch takes the single nearest answer for Find, while FirstWith walks the whole
 * sorted list for ForCharacter and Replacement. A path is checked to be a regular file before it
 * is returned, and failure comes back as an empty string.
 */
#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool IsFile(const std::string& f) {
    std::error_code ec;
    // The error_code overload gives false for a path that cannot be examined, where the other one
    // would throw.
    return !f.empty() && std::filesystem::is_regular_file(f, ec);
}

struct Match {
    std::string file, family;
};

// What we ask fontconfig for: a family at a weight, upright, with the configuration's
// substitutions applied. Null when fontconfig does not start.
FcPattern* Wanted(const std::string& family, bool bold, FcCharSet* chars) {
    if (!FcInit()) return nullptr;
    FcPattern* want = FcPatternCreate();
    if (!want) return nullptr;
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
    if (chars) FcPatternAddCharSet(want, FC_CHARSET, chars);
    // Both substitutions must run before matching or sorting: they add the configured aliases and
    // fill in values left unset.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    return want;
}

// fontconfig's best face for the family and weight (it always offers something when any
// font is installed).
Match BestMatch(const std::string& family, bool bold) {
    Match m;
    FcPattern* want = Wanted(family, bold, nullptr);
    if (!want) return m;
    FcResult result = FcResultNoMatch;
    if (FcPattern* got = FcFontMatch(nullptr, want, &result)) {
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        // The strings belong to the pattern, so they are copied before it is destroyed.
        if (FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch && file)
            m.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(got, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            m.family = reinterpret_cast<const char*>(fam);
        FcPatternDestroy(got);
    }
    FcPatternDestroy(want);
    return m;
}

// The first face, in fontconfig's order of preference for a sans face, that has the
// character and is a file other than those to avoid.
std::string FirstWith(char32_t c, bool bold, const std::vector<std::string>& avoid) {
    FcCharSet* chars = FcCharSetCreate();
    if (!chars) return "";
    FcCharSetAddChar(chars, c);
    std::string found;
    if (FcPattern* want = Wanted("sans-serif", bold, chars)) {
        FcResult result = FcResultNoMatch;
        if (FcFontSet* set = FcFontSort(nullptr, want, FcFalse, nullptr, &result)) {
            for (int i = 0; i < set->nfont && found.empty(); ++i) {
                FcCharSet* has = nullptr;
                FcChar8* file = nullptr;
                // The character set in the request only sways the order, so each face is checked
                // for the character itself.
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, c))
                    continue;
                if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
                std::string f = reinterpret_cast<const char*>(file);
                if (std::find(avoid.begin(), avoid.end(), f) == avoid.end() && IsFile(f)) found = f;
            }
            FcFontSetDestroy(set);
        }
        FcPatternDestroy(want);
    }
    FcCharSetDestroy(chars);
    return found;
}

}  // namespace

std::string FontLookup::ForCharacter(char32_t c, bool bold) { return FirstWith(c, bold, {}); }

std::string FontLookup::Replacement(const std::vector<std::string>& avoid, bool bold) {
    // Having the letter A is what counts as having Latin letters.
    return FirstWith('A', bold, avoid);
}

void FontLookup::Release() { FcFini(); }

std::string FontLookup::Find(const std::string& family, bool bold, const std::string& fallbackFile) {
    const std::string face = family + (bold ? " Bold" : "");
    Match m = BestMatch(family, bold);
    // fontconfig offers a near face even when the family is missing, so the names are compared. If
    // "Foo" is asked for and "Bar" comes back, fallbackFile is tried next, and Bar's file only
    // after that.
    if (IsFile(m.file) && m.family == family) return m.file;
    if (IsFile(fallbackFile)) {
        Log::Info("Text: fontconfig has no " + face + "; using " + fallbackFile);
        return fallbackFile;
    }
    if (IsFile(m.file)) {
        Log::Warning("Text: " + face + " is not installed; drawing text in " + m.family + " (" + m.file + ")");
        return m.file;
    }
    Log::Error("Text: no font found for " + face + "; text will not be drawn");
    return "";
}

}  // namespace engine
