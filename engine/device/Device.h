#pragma once
// The device the game runs on: frame rate, touch mode, screen sleep, screen size and
// safe area, system language, opening links, quitting. All static, main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/device/SystemLanguage.h"

struct SDL_Window;

namespace engine {

class ModuleHost;

class Device {
public:
    enum class SleepTimeout { Never, System };
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Rect&) const = default;
    };

    // Frame cap of the windowed loop; 0 or less means uncapped. Kept in 0..1000.
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();

    static void SetMultiTouch(bool on);
    static bool MultiTouch();

    // Whether typing brings up a keyboard on the screen (a phone); false on a desktop.
    static bool ScreenKeyboard();

    // Never: the screen saver stays off while the game runs.
    static void SetSleepTimeout(SleepTimeout t);
    static SleepTimeout GetSleepTimeout();

    // Drawable size of the game's window in pixels; the configured size when there is
    // no window (headless).
    static int ScreenWidth();
    static int ScreenHeight();
    // The part of the screen free of notches and rounded corners, in pixels (top-left
    // origin). The whole screen on a desktop.
    static Rect SafeArea();
    static void SetSafeAreaOverride(std::optional<Rect> r);

    // The first of the user's preferred languages that the enumeration knows; Unknown
    // when there is none.
    // (The type is spelled engine::SystemLanguage in this class: the function takes the name.)
    static engine::SystemLanguage SystemLanguage();
    static void SetSystemLanguageOverride(std::optional<engine::SystemLanguage> l);
    // "pt_BR", "zh-Hant-TW", "en" -> the enumeration; Unknown when not listed.
    static engine::SystemLanguage LanguageFromLocale(const std::string& locale);
    // Language and region codes as the platform gives them ("zh", "TW"); region may be empty.
    static engine::SystemLanguage LanguageFromCodes(const std::string& language, const std::string& region);

    // Opens an http:// or https:// link in the browser. Anything else (file:, javascript:,
    // intents, malformed text) is refused with a warning. Headless runs log instead of
    // opening. True when the link was accepted.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);

    static void Quit();

    // The window whose size is the screen: the one set here, else the renderer's, else the
    // one input last had events from.
    static void SetWindow(SDL_Window* w);
    static void NoteWindow(std::uint32_t windowId);

    // The app that quits and caps its frames when the game asks (the device module, at the
    // start of a run; null at its end).
    static void Attach(ModuleHost* host);
    // Clears the overrides and the remembered window (the device module, at the end of a run).
    static void ResetForNextRun();
};

}  // namespace engine
