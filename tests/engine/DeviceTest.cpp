// Device: the language enumeration and its mapping from locales, links that may be
// opened, frame rate, touch mode, screen and safe area, quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;
using L = engine::SystemLanguage;

namespace {

// Sets environment variables for one scope and puts the old values back.
class EnvScope {
public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value. A test that sets LANG once per row
        // therefore still gets back what was there before the scope, not the previous row's value.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied because the pointer from getenv may not survive the setenv below.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // Runs on an early return from a failed assertion too, so changed variables do not leak into
    // later tests.
    ~EnvScope() {
        for (auto& [k, v] : saved_) {
            if (v) setenv(k.c_str(), v->c_str(), 1);
            else unsetenv(k.c_str());
        }
    }

private:
    // An empty optional means the variable was not set at all, which is restored with unsetenv; a
    // variable set to an empty string is kept apart from that.
    std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace

TEST(Device, TheLanguageEnumerationKeepsItsTableOrder) {
    // Stored and looked up by number: a reordering would silently change every player's code.
    struct Case { L lang; int value; const char* name; };
    // Rows are spread over the range, so inserting or removing a language in the middle shifts at
    // least one later number and fails.
    const Case cases[] = {
        {L::Afrikaans, 0, "Afrikaans"},   {L::Chinese, 6, "Chinese"},      {L::English, 10, "English"},
        {L::Hebrew, 17, "Hebrew"},        {L::Japanese, 22, "Japanese"},   {L::Norwegian, 26, "Norwegian"},
        {L::SerboCroatian, 31, "SerboCroatian"}, {L::Vietnamese, 39, "Vietnamese"},
        {L::ChineseSimplified, 40, "ChineseSimplified"}, {L::ChineseTraditional, 41, "ChineseTraditional"},
        {L::Unknown, 42, "Unknown"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.lang), c.value) << c.name;
        EXPECT_STREQ(SystemLanguageName(c.lang), c.name);
    }
    EXPECT_EQ(kSystemLanguageCount, 43);
    // 43 is one past Unknown at 42: a number outside the table must give a name rather than read
    // beyond it.
    EXPECT_STREQ(SystemLanguageName(static_cast<L>(43)), "Unknown");
}

TEST(Device, LocalesMapToTheLanguageEnumeration) {
    struct Case { const char* locale; L expected; };
    // Case and the choice of - or _ do not matter, and an encoding or @ suffix is ignored. Old and
    // new codes such as iw and he meet in one language. For Chinese the script decides first, then
    // the region, and bare zh stays plain Chinese. A tag without a known language part, such as
    // _US, gives Unknown.
    const Case cases[] = {
        {"af", L::Afrikaans},          {"en_US.UTF-8", L::English},      {"EN-gb", L::English},
        {"pt-BR", L::Portuguese},      {"de_DE@euro", L::German},        {"fr_CA", L::French},
        {"zh", L::Chinese},            {"zh_CN", L::ChineseSimplified},  {"zh-SG", L::ChineseSimplified},
        {"zh-TW", L::ChineseTraditional}, {"zh-Hant-HK", L::ChineseTraditional},
        {"zh-Hans-HK", L::ChineseSimplified},  // the script wins over the region
        {"he_IL", L::Hebrew},          {"iw", L::Hebrew},                {"nb_NO", L::Norwegian},
        {"nn", L::Norwegian},          {"sr-Latn-RS", L::SerboCroatian}, {"hr", L::SerboCroatian},
        {"id", L::Indonesian},         {"in", L::Indonesian},            {"ja_JP", L::Japanese},
        {"ko", L::Korean},             {"uk_UA", L::Ukrainian},          {"vi", L::Vietnamese},
        {"be", L::Belarusian},         {"eu", L::Basque},                {"fo", L::Faroese},
        {"eo", L::Unknown},            {"C", L::Unknown},                {"POSIX", L::Unknown},
        {"", L::Unknown},              {"xx-YY", L::Unknown},            {"_US", L::Unknown},
    };
    for (auto& c : cases)
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.expected)
            << "'" << c.locale << "' gave " << SystemLanguageName(Device::LanguageFromLocale(c.locale));
}

TEST(Device, SystemLanguageIsTheFirstPreferredLocaleItKnows) {
    EnvScope env;
    // Cleared so that the machine's own locale settings cannot take the place of the LANG value
    // each row sets.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    struct Case { const char* lang; const char* language; L expected; };
    const Case cases[] = {
        {"fr_FR.UTF-8", nullptr, L::French},
        {"zh_TW.UTF-8", nullptr, L::ChineseTraditional},
        {"eo.UTF-8", "xx:de_DE:fr", L::German},  // unknown ones are passed over
        {"C", nullptr, L::Unknown},
    };
    for (auto& c : cases) {
        env.Set("LANG", c.lang);
        env.Set("LANGUAGE", c.language);
        EXPECT_EQ(Device::SystemLanguage(), c.expected) << "LANG=" << c.lang;
    }
    Device::SetSystemLanguageOverride(L::Thai);
    EXPECT_EQ(Device::SystemLanguage(), L::Thai);
    Device::SetSystemLanguageOverride(std::nullopt);
    // With the override removed the environment decides again, and it still holds the last row,
    // LANG=C with no LANGUAGE.
    EXPECT_EQ(Device::SystemLanguage(), L::Unknown);
}

TEST(Device, OverridesHoldForOneRunOnly) {
    Device::SetSystemLanguageOverride(L::Korean);  // before the run: its scenes may read it at once
    {
        // Starting a run keeps an override set beforehand; it is the end of the run that drops it,
        // along with the safe area set inside.
        Harness h;
        EXPECT_EQ(Device::SystemLanguage(), L::Korean);
        Device::SetSafeAreaOverride(Device::Rect{0, 50, 540, 900});
    }
    Harness h;
    // The real answer depends on the machine's locale, so the check is only that the override is
    // gone.
    EXPECT_NE(Device::SystemLanguage(), L::Korean);
    EXPECT_EQ(Device::SafeArea(), (Device::Rect{0, 0, 540, 960}));
}

TEST(Device, OnlyWebLinksAreOpened) {
    Harness h;
    struct Case { const char* url; bool opens; };
    const Case cases[] = {
        {"https://example.org/games?id=1", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(document.cookie)", false},
        {"JavaScript://%0aalert(1)", false},
        {"https:///etc/passwd", false},
        {"https://", false},
        {"http:/example.org", false},
        {"ftp://example.org/file", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"market://details?id=x", false},
        {" https://example.org", false},
        {"https://example.org/\nrm -rf", false},
        {"", false},
    };
    for (auto& c : cases) {
        // Without this, a message left by an earlier row would satisfy or spoil the log checks of
        // the next.
        Log::ClearCaptured();
        EXPECT_EQ(Device::OpenURL(c.url), c.opens) << "'" << c.url << "'";
        // The return value and the log must agree: a refused link logs the refusal and an accepted
        // one logs only that the headless run did not open it.
        EXPECT_EQ(h.Logged("refused to open"), !c.opens) << "'" << c.url << "'";
        EXPECT_EQ(h.Logged("headless: not opened"), c.opens) << "'" << c.url << "'";
    }
    // The refusal stays one line in the log, whatever the link held.
    Device::OpenURL("javascript:a\nb");
    // The newline comes out as a question mark, so text from a link cannot start a log line of its
    // own.
    EXPECT_TRUE(h.Logged("'javascript:a?b'"));
}

TEST(Device, FrameRateTouchModeAndQuitReachTheApp) {
    Harness h;
    struct Case { int asked, got; };
    // Requests are held to the range 0 to 1000: -5 becomes 0 and 100000 becomes 1000, while 0
    // itself is accepted.
    for (Case c : {Case{30, 30}, Case{60, 60}, Case{0, 0}, Case{-5, 0}, Case{100000, 1000}}) {
        Device::SetTargetFrameRate(c.asked);
        EXPECT_EQ(h.app().targetFrameRate, c.got) << c.asked;
        EXPECT_EQ(Device::TargetFrameRate(), c.got);
    }
    Device::SetMultiTouch(false);
    EXPECT_FALSE(Input::MultiTouch());
    EXPECT_FALSE(h.app().QuitRequested());
    // Quit only raises a request on the app, so the test carries on and can read it.
    Device::Quit();
    EXPECT_TRUE(h.app().QuitRequested());
}

TEST(Device, ScreenAndSafeAreaAreTheWindowUnlessOverridden) {
    Harness h({.windowW = 720, .windowH = 1280});
    h.Frames(1);
    EXPECT_EQ(Device::ScreenWidth(), 720);
    EXPECT_EQ(Device::ScreenHeight(), 1280);
    EXPECT_EQ(Device::SafeArea(), (Device::Rect{0, 0, 720, 1280}));
    // The override replaces the whole rectangle rather than just the top inset: 88 + 1150 = 1238,
    // which also leaves 42 of the 1280 rows free at the bottom.
    Device::SetSafeAreaOverride(Device::Rect{0, 88, 720, 1150});  // a notch at the top
    EXPECT_EQ(Device::SafeArea(), (Device::Rect{0, 88, 720, 1150}));
    Device::SetSafeAreaOverride(std::nullopt);
    // The height returning from 1150 to 1280 shows that the window is used again.
    EXPECT_EQ(Device::SafeArea().h, 1280);
}
