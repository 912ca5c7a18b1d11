/*
 * Maps a language value to its fixed English name through a table indexed by the enum's number.
 */
#include "engine/device/SystemLanguage.h"

namespace engine {

const char* SystemLanguageName(SystemLanguage l) {
    // Same order as the enum: a swapped pair would give wrong names without a compile error.
    static const char* const names[kSystemLanguageCount] = {
        "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
        "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
        "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
        "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
        "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
        "ChineseSimplified", "ChineseTraditional", "Unknown",
    };
    // A value cast from a stray number, such as -1 or 43, must not index the table.
    int i = static_cast<int>(l);
    return i >= 0 && i < kSystemLanguageCount ? names[i] : "Unknown";
}

}  // namespace engine
