#pragma once
// The device's language, as the platform reports it. Games look the values up in tables
// by number, so the order is fixed: never reorder, never insert.
namespace engine {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

constexpr int kSystemLanguageCount = static_cast<int>(SystemLanguage::Unknown) + 1;

// English name of the language ("SerboCroatian"); "Unknown" for out-of-range values.
const char* SystemLanguageName(SystemLanguage l);

}  // namespace engine
