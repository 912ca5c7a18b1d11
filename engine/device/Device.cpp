/*
 * Answers questions about the machine and its screen, and passes a few requests on to SDL or to
 * the attached host. State lives in file-level variables: Attach gives the host, SetWindow and
 * NoteWindow give window ids, and the overrides replace what would otherwise be asked of the
 * system. Screen size and safe area come from one lookup that tries the renderer, then a window,
 * then the configured size. Language lookups all end in one code table, and links must pass a
 * check before they are opened.
 */
#include "engine/device/Device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/core/ModuleHost.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"

namespace engine {
namespace {
// Borrowed, not owned. While it is null, the frame rate comes from g_fps, links are only logged
// and Quit does nothing.
ModuleHost* g_host = nullptr;
int g_fps = 60;  // used while no app runs
Device::SleepTimeout g_sleep = Device::SleepTimeout::System;
std::optional<Device::Rect> g_safeOverride;
std::optional<SystemLanguage> g_languageOverride;
// Ids are kept instead of pointers, so a window destroyed in the meantime is simply not found and
// the search moves on. 0 means none.
Uint32 g_windowSet = 0, g_windowSeen = 0;

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Finds the window to measure, in falling priority: the one set explicitly, the render module's,
// the last one noted, then whichever has keyboard focus. The result may be null.
SDL_Window* ScreenWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    if (g_windowSet)
        if (SDL_Window* w = SDL_GetWindowFromID(g_windowSet)) return w;
    if (RenderModule* rm = RenderModule::Instance())
        if (rm->window()) return rm->window();
    if (g_windowSeen)
        if (SDL_Window* w = SDL_GetWindowFromID(g_windowSeen)) return w;
    return SDL_GetKeyboardFocus();
}

// Each source counts only if both sides are above zero; otherwise the next is tried. Without a
// renderer, window or host, both come out as 0.
void ScreenSize(int& w, int& h) {
    w = h = 0;
    // The screen the game sees is the drawn area, inside any letterbox bars.
    if (RenderModule* rm = RenderModule::Instance(); rm && rm->renderer()) {
        rm->RefreshSize();
        w = rm->width();
        h = rm->height();
        if (w > 0 && h > 0) return;
    }
    if (SDL_Window* win = ScreenWindow()) SDL_GetWindowSizeInPixels(win, &w, &h);
    if (w > 0 && h > 0) return;
    if (g_host) {
        w = g_host->config().windowW;
        h = g_host->config().windowH;
    }
}

// A refused link goes into the log; keep the log line a single, readable line.
std::string ForLog(const std::string& s) {
    std::string out;
    for (unsigned char c : s.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    return s.size() > 200 ? out + "..." : out;
}

// Codes are in lower case, because the lookup lowers its input before comparing. Chinese is
// absent: it needs the region too and is settled before the table is read.
struct Code {
    const char* code;
    SystemLanguage lang;
};
// Two-letter codes, with the old ones some systems still report (iw, in, sh).
constexpr Code kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"mo", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},  {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};
}  // namespace

void Device::SetTargetFrameRate(int fps) {
    // Out-of-range requests are pulled in, so -5 becomes 0 and 5000 becomes 1000. The value is
    // stored even with a host attached, and is what TargetFrameRate reports once there is none.
    fps = std::clamp(fps, 0, 1000);
    g_fps = fps;
    if (g_host) g_host->SetTargetFrameRate(fps);
}

int Device::TargetFrameRate() {
    if (g_host) return g_host->TargetFrameRate();
    return g_fps;
}

void Device::SetMultiTouch(bool on) { Input::SetMultiTouch(on); }
bool Device::MultiTouch() { return Input::MultiTouch(); }

bool Device::ScreenKeyboard() { return SDL_HasScreenKeyboardSupport() == SDL_TRUE; }

void Device::SetSleepTimeout(SleepTimeout t) {
    g_sleep = t;
    // Both are no-ops until the video system runs; it starts with the saver off.
    if (t == SleepTimeout::Never) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}
Device::SleepTimeout Device::GetSleepTimeout() { return g_sleep; }

int Device::ScreenWidth() {
    int w, h;
    ScreenSize(w, h);
    return w;
}

int Device::ScreenHeight() {
    int w, h;
    ScreenSize(w, h);
    return h;
}

Device::Rect Device::SafeArea() {
    // The override is returned as given, without being fitted to the screen. Without one, the
    // whole screen counts as safe.
    if (g_safeOverride) return *g_safeOverride;
    int w, h;
    ScreenSize(w, h);
    return {0, 0, w, h};
}

void Device::SetSafeAreaOverride(std::optional<Rect> r) { g_safeOverride = r; }

// Case does not matter, and region may also be a script: "ZH" with "Hant" gives
// ChineseTraditional. Outside Chinese the region is ignored, so "mo" means Romanian as a language
// but selects traditional script as a region of "zh".
engine::SystemLanguage Device::LanguageFromCodes(const std::string& language, const std::string& region) {
    std::string l = Lower(language), r = Lower(region);
    if (l == "zh") {
        if (r == "cn" || r == "sg" || r == "hans") return engine::SystemLanguage::ChineseSimplified;
        if (r == "tw" || r == "hk" || r == "mo" || r == "hant") return engine::SystemLanguage::ChineseTraditional;
        return engine::SystemLanguage::Chinese;
    }
    for (const auto& c : kCodes)
        if (l == c.code) return c.lang;
    return engine::SystemLanguage::Unknown;
}

engine::SystemLanguage Device::LanguageFromLocale(const std::string& locale) {
    // "ll[_-]Ssss[_-]RR.encoding@modifier"
    std::string s = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets the last piece through, even an empty one. "zh_Hant_HK.UTF-8" is first cut to
    // "zh_Hant_HK" (10 characters), then start goes 0, 3, 8 and 11, giving "zh", "Hant" and "HK".
    while (start <= s.size()) {
        size_t end = s.find_first_of("-_", start);
        if (end == std::string::npos) end = s.size();
        parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || parts[0].empty()) return engine::SystemLanguage::Unknown;
    std::string region;
    for (size_t i = 1; i < parts.size(); ++i) {
        // A script (Hans, Hant) says more about written Chinese than a region does.
        if (parts[i].size() == 4) { region = parts[i]; break; }
        // The first region found is kept, but the loop goes on because a script may still follow
        // and replace it. Three characters allow for numeric regions, as in "es-419".
        if (region.empty() && (parts[i].size() == 2 || parts[i].size() == 3)) region = parts[i];
    }
    return LanguageFromCodes(parts[0], region);
}

engine::SystemLanguage Device::SystemLanguage() {
    if (g_languageOverride) return *g_languageOverride;
    auto result = engine::SystemLanguage::Unknown;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // SDL lists locales in order of preference and ends with an entry whose language is null.
        // The first language the table knows wins; country may be null.
        for (SDL_Locale* l = list; l->language; ++l) {
            result = LanguageFromCodes(l->language, l->country ? l->country : "");
            if (result != engine::SystemLanguage::Unknown) break;
        }
        SDL_free(list);
    }
    return result;
}

void Device::SetSystemLanguageOverride(std::optional<engine::SystemLanguage> l) { g_languageOverride = l; }

bool Device::IsOpenableURL(const std::string& url) {
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string head = Lower(url.substr(0, 8));
    size_t rest;
    if (head.rfind("https://", 0) == 0) rest = 8;
    else if (head.rfind("http://", 0) == 0) rest = 7;
    else return false;
    // A host must follow: "https:///etc/passwd" and "http://?x" are not links.
    return rest < url.size() && url.find_first_of("/?#\\@", rest) != rest;
}

// False means the link was refused or SDL reported an error. Without a host, or with a headless
// one, a valid link is only logged and still counts as a success.
bool Device::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("Device: refused to open '" + ForLog(url) + "' (only http and https links are opened)");
        return false;
    }
    if (!g_host || g_host->headless()) {
        Log::Info("Device: open link " + url + " (headless: not opened)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Device: could not open " + url + " (" + SDL_GetError() + ")");
        return false;
    }
    Log::Info("Device: opened " + url);
    return true;
}

void Device::Quit() {
    if (g_host) g_host->Quit(0);
}

void Device::Attach(ModuleHost* host) { g_host = host; }

// Null clears the choice, so ScreenWindow falls back to the render module's window.
void Device::SetWindow(SDL_Window* w) { g_windowSet = w ? SDL_GetWindowID(w) : 0; }
void Device::NoteWindow(std::uint32_t windowId) { g_windowSeen = windowId; }

// Clears only the overrides and window ids. The host, frame rate and sleep setting stay as they
// are.
void Device::ResetForNextRun() {
    g_safeOverride.reset();
    g_languageOverride.reset();
    g_windowSet = g_windowSeen = 0;
}

}  // namespace engine
