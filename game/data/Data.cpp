#include "game/data/Data.h"

#include <array>

#include "engine/device/Device.h"
#include "game/data/PlayerStore.h"

namespace game {

float Data::VolumeEffect() { return PlayerStore().GetFloat("VolumeEffect", 1.0f); }
void Data::SetVolumeEffect(float value) { PlayerStore().SetFloat("VolumeEffect", value); }
float Data::VolumeMusic() { return PlayerStore().GetFloat("VolumeMusic", 1.0f); }
void Data::SetVolumeMusic(float value) { PlayerStore().SetFloat("VolumeMusic", value); }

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
    static_assert(static_cast<int>(kLetters.size()) == engine::kSystemLanguageCount, "one letter code per language");
    const int index = static_cast<int>(language);
    if (index < 0 || index >= static_cast<int>(kLetters.size())) return "US";
    return kLetters[static_cast<size_t>(index)];
}

}  // namespace game
