/*
 * Reads and writes the two volumes through one StoredValue descriptor each, so getter and setter
 * agree on key, default and range, and finds a language's letter code by its position in a table.
 */
#include "game/data/Data.h"

#include <array>

#include "engine/device/Device.h"
#include "game/data/StoredValue.h"

namespace game {

namespace {
constexpr StoredValue::Float kVolumeEffect{"VolumeEffect", 1.f, 0.f, 1.f};
constexpr StoredValue::Float kVolumeMusic{"VolumeMusic", 1.f, 0.f, 1.f};
}  // namespace

float Data::VolumeEffect() { return StoredValue::Get(kVolumeEffect); }
void Data::SetVolumeEffect(float value) { StoredValue::Set(kVolumeEffect, value); }
float Data::VolumeMusic() { return StoredValue::Get(kVolumeMusic); }
void Data::SetVolumeMusic(float value) { StoredValue::Set(kVolumeMusic, value); }

std::string Data::GetSystemLanguageLetter() { return GetSystemLanguageLetter(engine::Device::SystemLanguage()); }

std::string Data::GetSystemLanguageLetter(engine::SystemLanguage language) {
    // In the order of the engine's language list. The two Chinese scripts and anything
    // beyond the list fall back to "US", upper case unlike English's "us".
    static constexpr std::array<const char*, 43> kLetters = {
        "af", "ar", "eu", "by", "bg", "ca", "zh", "cs", "da", "nl", "us",
        "et", "fo", "fi", "fr", "de", "el", "iw", "hu", "is", "in", "it",
        "jp", "kr", "lv", "lt", "no", "pl", "pt", "ro", "ru", "sh", "sk",
        "sl", "es", "sv", "th", "tr", "uk", "vi", "US", "US", "un",
    };
    // The table is indexed by the enum's value, so a language added to the engine must stop the
    // build until it has a code here.
    static_assert(static_cast<int>(kLetters.size()) == engine::kSystemLanguageCount, "one letter code per language");
    const int index = static_cast<int>(language);
    // Checked on both sides, since a cast can give the enum a value outside the list: 10 gives
    // "us", while -1 or 43 gives "US".
    if (index < 0 || index >= static_cast<int>(kLetters.size())) return "US";
    return kLetters[static_cast<size_t>(index)];
}

}  // namespace game
