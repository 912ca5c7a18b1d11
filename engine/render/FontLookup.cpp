#include "engine/render/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Match {
    std::string file, family;
};

// fontconfig's best face for the family and weight (it always offers something when any
// font is installed).
Match BestMatch(const std::string& family, bool bold) {
    Match m;
    if (!FcInit()) return m;
    FcPattern* want = FcPatternCreate();
    if (!want) return m;
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    if (FcPattern* got = FcFontMatch(nullptr, want, &result)) {
        FcChar8* file = nullptr;
        FcChar8* fam = nullptr;
        if (FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch && file)
            m.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(got, FC_FAMILY, 0, &fam) == FcResultMatch && fam)
            m.family = reinterpret_cast<const char*>(fam);
        FcPatternDestroy(got);
    }
    FcPatternDestroy(want);
    return m;
}

bool IsFile(const std::string& f) {
    std::error_code ec;
    return !f.empty() && std::filesystem::is_regular_file(f, ec);
}

}  // namespace

std::string FontLookup::Find(const std::string& family, bool bold, const std::string& fallbackFile) {
    const std::string face = family + (bold ? " Bold" : "");
    Match m = BestMatch(family, bold);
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
