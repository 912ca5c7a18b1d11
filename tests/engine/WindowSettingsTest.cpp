// The window's remembered place: read back as written, broken files never stop the game,
// windowed runs reopen where they were left and save on the way out, F11 and Alt+Enter
// toggle full screen without reaching the game, and headless runs leave the file alone.
#include <gtest/gtest.h>

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Modules.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/DesktopWindow.h"
#include "engine/render/RenderModule.h"
#include "engine/render/WindowSettings.h"
#include "engine/store/Store.h"

using engine::WindowSettings;
namespace fs = std::filesystem;

namespace {

// A scratch folder used as $XDG_CONFIG_HOME and $XDG_STATE_HOME (both restored afterwards),
// so windowed runs keep their settings and log file in it.
class WindowTest : public ::testing::Test {
protected:
    // Starts from an empty folder, even if an earlier run with the same process id left one
    // behind.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("volley-window-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The old value is copied into a string because setenv may invalidate the pointer from
        // getenv. The flag tells a variable that was unset from one that was set but empty.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old, hadXdg_ = true;
        if (const char* old = std::getenv("XDG_STATE_HOME")) oldState_ = old, hadState_ = true;
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        ::setenv("XDG_STATE_HOME", dir_.c_str(), 1);
        engine::Log::SetCapture(true);
        engine::Log::ClearCaptured();
    }
    void TearDown() override {
        engine::Log::SetCapture(false);
        // A variable that did not exist before is removed again, not set to an empty string.
        if (hadXdg_) ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        if (hadState_) ::setenv("XDG_STATE_HOME", oldState_.c_str(), 1);
        else ::unsetenv("XDG_STATE_HOME");
        fs::remove_all(dir_);
    }
    // The place where the settings are looked for once XDG_CONFIG_HOME points at the scratch
    // folder.
    std::string File() const { return (dir_ / "volley" / "window.json").string(); }
    void Write(const std::string& text) {
        fs::create_directories(dir_ / "volley");
        std::ofstream(File(), std::ios::binary) << text;
    }
    // Gives the raw bytes, so a test can tell an untouched file from one rewritten with the same
    // meaning. A file that cannot be opened reads as an empty string.
    std::string Read() const {
        std::ifstream in(File(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts every captured line above or below Info in level, so errors count as well as
    // warnings. Clear the capture first to count for one step alone.
    static int Warnings() {
        int n = 0;
        for (auto& l : engine::Log::Captured()) n += l.level != engine::LogLevel::Info;
        return n;
    }

    fs::path dir_;
    std::string oldXdg_, oldState_;
    bool hadXdg_ = false, hadState_ = false;
};

// A windowed app (offscreen video driver) on the settings folder; --window if w > 0.
std::unique_ptr<engine::App> StartApp(const fs::path& data, bool headless, int w = 0, int h = 0) {
    // Returns null when Init fails, so callers assert on the result before using the render
    // module.
    engine::AppConfig cfg;
    cfg.headless = headless;
    cfg.dataDir = data.string();
    if (w > 0) {
        cfg.windowW = w;
        cfg.windowH = h;
        // Marks the size as asked for on the command line, which makes it win over the remembered
        // one.
        cfg.windowGiven = true;
    }
    auto app = std::make_unique<engine::App>(cfg);
    engine::InstallModules(*app);
    if (!app->Init("")) return nullptr;
    return app;
}

// Only queues the event; the app sees it in its next Frame. The modifier travels inside the event,
// so no separate Alt press is needed.
void Key(SDL_Scancode sc, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.scancode = sc;
    ev.key.keysym.mod = mod;
    ev.key.repeat = repeat;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&ev);
}

}  // namespace

TEST_F(WindowTest, SettingsReadBackAsWritten) {
    WindowSettings s;
    // The negative x checks that a place left of the main screen survives the round trip.
    s.w = 700, s.h = 1200, s.x = -40, s.y = 25, s.hasPosition = true, s.maximized = true;
    ASSERT_TRUE(s.Save(File()));
    EXPECT_EQ(WindowSettings::Load(File()), s);
    // The place is zeroed together with its flag, so the settings expected back carry no leftover
    // position.
    s.fullscreen = true, s.hasPosition = false, s.x = s.y = 0;
    ASSERT_TRUE(s.Save(File()));
    EXPECT_EQ(WindowSettings::Load(File()), s);
    // Written through a temporary file: nothing else is left in the folder.
    int files = 0;
    for (auto& e : fs::directory_iterator(dir_ / "volley")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Warnings(), 0);
}

// Size and place are judged apart: a width of 50 drops the size but keeps the place at 10, 20. A
// size needs both numbers, whole and in range, or neither is used. Flags of the wrong type fall
// back to false without a warning.
TEST_F(WindowTest, BrokenFilesGiveDefaultsForWhatIsBad) {
    struct Case {
        const char* what;
        std::string text;
        WindowSettings want;
        bool warned;
    };
    WindowSettings none;
    WindowSettings sizeOnly;
    sizeOnly.w = 640, sizeOnly.h = 900;
    WindowSettings placeOnly;
    placeOnly.x = 10, placeOnly.y = 20, placeOnly.hasPosition = true;
    // The junk row gives its length of 11 because it holds a zero byte, where a plain C string
    // would end.
    const Case cases[] = {
        {"empty file", "", none, true},
        {"cut off", R"({"width": 640, "hei)", none, true},
        {"not an object", "[640, 900]", none, true},
        {"binary junk", std::string("\xff\xfe\x00\x01garbage", 11), none, true},
        {"too small a size, good place", R"({"width": 50, "height": 900, "x": 10, "y": 20})", placeOnly, true},
        {"size as strings", R"({"width": "640", "height": "900"})", none, true},
        {"size as fractions", R"({"width": 640.5, "height": 900})", none, true},
        {"huge numbers", R"({"width": 1e300, "height": 900, "x": 99999999999, "y": 0})", none, true},
        {"half a size", R"({"width": 640})", none, true},
        {"good size, flags of the wrong type", R"({"width": 640, "height": 900, "fullscreen": "yes", "maximized": 1})",
         sizeOnly, false},
        {"unknown keys are ignored", R"({"width": 640, "height": 900, "colour": "red"})", sizeOnly, false},
    };
    for (auto& c : cases) {
        engine::Log::ClearCaptured();
        Write(c.text);
        EXPECT_EQ(WindowSettings::Load(File()), c.want) << c.what;
        EXPECT_EQ(Warnings() > 0, c.warned) << c.what;
    }
    // No file, or a folder where the file should be: defaults, and the game goes on.
    fs::remove(File());
    // A missing file is the normal first run, so it must not warn, unlike an empty one.
    engine::Log::ClearCaptured();
    EXPECT_EQ(WindowSettings::Load(File()), none);
    EXPECT_EQ(Warnings(), 0);
    // Makes a folder named window.json, which can be neither read as a file nor replaced by one.
    fs::create_directories(File());
    EXPECT_EQ(WindowSettings::Load(File()), none);
    EXPECT_FALSE(sizeOnly.Save(File()));
    EXPECT_GT(Warnings(), 0);
    // A settings folder that cannot be made (a file in its way).
    fs::remove_all(dir_ / "volley");
    std::ofstream(dir_ / "volley") << "x";
    EXPECT_FALSE(sizeOnly.Save(File()));
}

// A relative or empty XDG_CONFIG_HOME counts as unset, and then HOME decides. A relative or
// missing HOME gives way to the home folder in the account database. HOME and the two data
// variables are put back at the end of the test, since the fixture restores just the two it
// changes itself.
TEST_F(WindowTest, SettingsFileFollowsTheConfigFolder) {
    const char* home = std::getenv("HOME");
    const std::string oldHome = home ? home : "";
    // The expected path comes from the same system lookup, so the test holds for whichever account
    // runs it.
    const passwd* pw = ::getpwuid(::getuid());
    const std::string account = pw && pw->pw_dir ? pw->pw_dir : "";
    struct Case {
        const char* xdg;   // null: unset
        const char* home;  // null: unset
        std::string want;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/volley/window.json"},
        {"relative/cfg", "/home/p", "/home/p/.config/volley/window.json"},
        {nullptr, "/home/p", "/home/p/.config/volley/window.json"},
        {"", "/home/p", "/home/p/.config/volley/window.json"},
        // No usable HOME: the account's home folder, the same one the player store uses.
        {nullptr, nullptr, account + "/.config/volley/window.json"},
        {nullptr, "relative", account + "/.config/volley/window.json"},
    };
    for (auto& c : cases) {
        c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(WindowSettings::DefaultFile(), c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    // With HOME unset the store and the window settings agree on the one home folder.
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* volleyData = std::getenv("VOLLEY_DATA_DIR");
    // Copied before the variables are unset, as the pointers may not outlive that.
    const std::string oldData = data ? data : "", oldVolleyData = volleyData ? volleyData : "";
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("VOLLEY_DATA_DIR");
    EXPECT_EQ(engine::Store::ResolveDataDir(""), account + "/.local/share/volley");
    data ? ::setenv("XDG_DATA_HOME", oldData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    volleyData ? ::setenv("VOLLEY_DATA_DIR", oldVolleyData.c_str(), 1) : ::unsetenv("VOLLEY_DATA_DIR");
    home ? ::setenv("HOME", oldHome.c_str(), 1) : ::unsetenv("HOME");
}

// Several runs of the app share one settings file, so each block depends on what the block before
// saved.
TEST_F(WindowTest, WindowReopensAsLeftTogglesFullScreenAndSavesOnQuit) {
    // 600 × 650 leaves room for a frame on the 768 high display, so the size and place must come
    // back unchanged.
    Write(R"({"width": 600, "height": 650, "x": 30, "y": 40})");
    {
        auto app = StartApp(dir_ / "data", false);
        ASSERT_TRUE(app);
        auto* r = engine::RenderModule::Instance();
        ASSERT_TRUE(r && r->window());
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(r->window(), &w, &h);
        SDL_GetWindowPosition(r->window(), &x, &y);
        EXPECT_EQ(w, 600);
        EXPECT_EQ(h, 650);
        EXPECT_EQ(x, 30);
        EXPECT_EQ(y, 40);
        EXPECT_TRUE(SDL_GetWindowFlags(r->window()) & SDL_WINDOW_RESIZABLE);

        // Each key event gets its own Frame, so the effect of one is checked before the next
        // arrives. Keys are released in between, as a real keyboard would do.
        Key(SDL_SCANCODE_F11, true);
        app->Frame();
        EXPECT_TRUE(r->fullscreen());
        Key(SDL_SCANCODE_F11, false);
        app->Frame();
        Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
        app->Frame();
        EXPECT_FALSE(r->fullscreen());
        EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::Return)) << "Alt+Enter reached the game";
        Key(SDL_SCANCODE_RETURN, true, KMOD_LALT, true);  // held: repeats do nothing either
        app->Frame();
        EXPECT_FALSE(r->fullscreen());
        EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::Return));
        Key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
        app->Frame();
        Key(SDL_SCANCODE_RETURN, true);  // a plain Enter is the game's
        app->Frame();
        EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Return));
        EXPECT_FALSE(r->fullscreen());

        // The player reshapes the window to something wide, and closes it.
        SDL_SetWindowSize(r->window(), 1000, 500);
        SDL_SetWindowPosition(r->window(), 70, 80);
        // Lets the app take in the new size and place before the quit event is queued.
        app->Frame();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        app->Frame();
        EXPECT_TRUE(app->QuitRequested());
        app->Shutdown();
    }
    // By the time Shutdown has returned, the file must hold the reshaped window, not the 600 × 650
    // it started from.
    WindowSettings saved = WindowSettings::Load(File());
    EXPECT_EQ(saved.w, 1000);
    EXPECT_EQ(saved.h, 500);
    EXPECT_TRUE(saved.hasPosition);
    EXPECT_EQ(saved.x, 70);
    EXPECT_EQ(saved.y, 80);
    EXPECT_FALSE(saved.fullscreen);

    // Left in full screen: it comes back full screen, and keeps the plain window's size.
    {
        auto app = StartApp(dir_ / "data", false);
        ASSERT_TRUE(app);
        // The window is made full screen after opening at its plain size, so that plain size is
        // known and can be saved beside the flag.
        engine::RenderModule::Instance()->ToggleFullscreen();
        app->Frame();
        app->Shutdown();
    }
    saved = WindowSettings::Load(File());
    EXPECT_TRUE(saved.fullscreen);
    EXPECT_EQ(saved.w, 1000);
    {
        auto app = StartApp(dir_ / "data", false);
        ASSERT_TRUE(app);
        EXPECT_TRUE(engine::RenderModule::Instance()->fullscreen());
        app->Shutdown();
    }
    // --window wins: a plain window of that size.
    {
        // The file still says full screen and 1000 wide, and both are ignored. The height of 960
        // is also kept although the display is 768 high, so an explicit size is not fitted to the
        // screen.
        auto app = StartApp(dir_ / "data", false, 540, 960);
        ASSERT_TRUE(app);
        auto* r = engine::RenderModule::Instance();
        EXPECT_FALSE(r->fullscreen());
        int w = 0, h = 0;
        SDL_GetWindowSize(r->window(), &w, &h);
        EXPECT_EQ(w, 540);
        EXPECT_EQ(h, 960);
        app->Shutdown();
    }
}

TEST_F(WindowTest, RememberedWindowTooLargeForTheScreenIsFittedInto) {
    // The offscreen driver's one display is 1024 × 768.
    Write(R"({"width": 540, "height": 960, "x": 900, "y": -76})");
    auto app = StartApp(dir_ / "data", false);
    ASSERT_TRUE(app);
    SDL_Window* win = engine::RenderModule::Instance()->window();
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(win, &w, &h);
    SDL_GetWindowPosition(win, &x, &y);
    const auto f = engine::DesktopWindow::kTypicalFrame;
    // As tall as fits with a frame, the same shape, wholly on the screen (the frame's corner
    // at the window's position, as a window manager places a new window).
    EXPECT_NEAR(h, 768 - f.top - f.bottom, 1);
    // The width follows the fitted height by the old shape. If the frame took 25 of the height,
    // 743 would be left, and 540 * 743 / 960 is about 418.
    EXPECT_NEAR(w, 540 * h / 960, 1);
    // The remembered x of 900 would reach past the right edge, so the frame is moved left until it
    // ends at 1024. The y of -76 is lifted to 0 in the same way.
    EXPECT_EQ(x + w + f.left + f.right, 1024);
    EXPECT_EQ(y, 0);
    app->Shutdown();
}

// Fit is tested on plain numbers, without a window or display. The size passed in is the window's
// inside, while the remembered corner and the result are those of the frame around it.
TEST(DesktopWindow, FitsTheWindowWithItsFrameIntoTheUsableArea) {
    using Box = engine::DesktopWindow::Box;
    using Frame = engine::DesktopWindow::Frame;
    const std::vector<Box> laptop{{0, 0, 1366, 768}};
    const std::vector<Box> panelled{{0, 30, 1920, 1050}};               // a top panel of 30
    const std::vector<Box> two{{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};  // a second screen, lower
    // This frame adds 2 to the width and 25 to the height, so 540 × 600 inside becomes 542 × 625
    // outside.
    const Frame none{}, openbox{20, 1, 5, 1};
    struct Case {
        const char* what;
        int w, h;
        std::optional<Box> at;  // the frame's remembered corner
        std::vector<Box> usable;
        Frame frame;
        Box want;  // the frame's box
    };
    // Centring halves the free space: (1366 - 540) / 2 is 413 and (768 - 700) / 2 is 34. A frame
    // past the edges is pushed back: 1366 - 542 is 824 and 768 - 725 is 43. The straddling window
    // has 120 of its width on the first screen and 420 on the second, so it moves to x 1920. The
    // second screen ends at 200 + 1024 = 1224, so a frame 985 high starts at 239.
    const Case cases[] = {
        {"fits: unchanged", 540, 600, Box{100, 50}, laptop, openbox, {100, 50, 542, 625}},
        {"no place: centred", 540, 700, {}, laptop, none, {413, 34, 540, 700}},
        {"too tall: as tall as fits, same shape, centred", 540, 960, {}, laptop, openbox,
         {473, 0, 419, 768}},
        {"title bar above the screen", 540, 700, Box{200, -76}, laptop, none, {200, 0, 540, 700}},
        {"past the right and bottom edges", 540, 700, Box{1200, 600}, laptop, openbox, {824, 43, 542, 725}},
        {"below a panel", 540, 700, Box{10, 0}, panelled, none, {10, 30, 540, 700}},
        {"on the second screen: stays there, lifted to fit", 540, 960, Box{2000, 300}, two, openbox, {2000, 239, 542, 985}},
        {"straddling: goes to the screen it is most on", 540, 700, Box{1800, 300}, two, none,
         {1920, 300, 540, 700}},
        {"on a screen that is gone: centred on the first", 540, 700, Box{5000, 5000}, laptop, none,
         {413, 34, 540, 700}},
        {"wide and too wide", 3000, 1000, Box{0, 0}, laptop, none, {0, 0, 1366, 455}},
        {"no displays known: as asked", 540, 960, Box{-5, -76}, {}, openbox, {-5, -76, 542, 985}},
    };
    for (const auto& c : cases) {
        // A null pointer stands for no remembered place. Otherwise it points into the table row,
        // which outlives the call.
        const Box* at = c.at ? &*c.at : nullptr;
        EXPECT_EQ(engine::DesktopWindow::Fit(c.w, c.h, at, c.usable, c.frame), c.want) << c.what;
    }
}

// The file asks for a size and mode that differ from the headless ones, so reading it would show
// in the checks below.
TEST_F(WindowTest, HeadlessRunsNeitherReadNorWriteTheSettings) {
    const std::string text = R"({"width": 600, "height": 820, "fullscreen": true})";
    Write(text);
    {
        auto app = StartApp(dir_ / "data", true);
        ASSERT_TRUE(app);
        auto* r = engine::RenderModule::Instance();
        EXPECT_EQ(r->width(), 540);
        EXPECT_EQ(r->height(), 960);
        // In a windowed run this change would be saved at shutdown; here the file must stay the
        // same to the byte.
        r->ToggleFullscreen();
        app->Frame();
        app->Shutdown();
    }
    EXPECT_EQ(Read(), text);
    // The second run starts without a file, to show that a headless run does not create one
    // either.
    fs::remove(File());
    {
        auto app = StartApp(dir_ / "data", true);
        ASSERT_TRUE(app);
        app->Frame();
        app->Shutdown();
    }
    EXPECT_FALSE(fs::exists(File()));
}

// A toggle needs a fresh key press: F11, or either Enter key with the left or right Alt held. Ctrl
// does not count as Alt. Repeats are turned down because a held key would otherwise flip the mode
// again and again, and releases because one press would then toggle twice.
TEST(InputModule, FullScreenKeys) {
    struct Case {
        SDL_EventType type;
        SDL_Scancode key;
        Uint16 mod;
        bool repeat, toggles;
    };
    const Case cases[] = {
        {SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, false, true},
        {SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, false, true},
        {SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_RALT, false, true},
        {SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE, false, false},
        {SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LCTRL, false, false},
        {SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, true, false},
        {SDL_KEYUP, SDL_SCANCODE_F11, KMOD_NONE, false, false},
        {SDL_KEYDOWN, SDL_SCANCODE_F10, KMOD_NONE, false, false},
    };
    for (auto& c : cases) {
        // Zeroed first, so the fields not set here hold no stray values.
        SDL_Event ev{};
        ev.type = c.type;
        ev.key.keysym.scancode = c.key;
        ev.key.keysym.mod = c.mod;
        ev.key.repeat = c.repeat;
        EXPECT_EQ(engine::InputModule::IsFullscreenToggle(ev), c.toggles) << SDL_GetScancodeName(c.key) << " " << c.mod;
    }
}
