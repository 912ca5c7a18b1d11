// Screenshots: --screenshot requests and App::Screenshot write a PNG of the frame.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "RenderTestKit.h"

using namespace render_test;

namespace {

// Loads a PNG and returns its pixel at (x, y); w/h get the size.
struct Png {
    SDL_Surface* s = nullptr;
    // Converting to RGBA32 lets At read r, g, b, a bytes whatever format the file was decoded to.
    // If loading fails s stays null, so a test has to assert on it before calling At.
    explicit Png(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Png() { if (s) SDL_FreeSurface(s); }
    // Rows are stepped by pitch, which may be larger than four bytes times the width. The
    // coordinates are not checked, so they must lie inside the image.
    Rgba At(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// The process id in the folder name keeps test runs going on at the same time from touching each
// other's files.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("volley-render-" + std::to_string(::getpid())) / name).string();
}

TEST(RenderScreenshot, ScreenshotRequestWritesTheFrameAtItsTime) {
    Scene2D s;
    const Color coral = Color::RGB(0xff5d73);
    s.Square("Marker", {-1, 2}, 1.f, coral);
    std::string path = TempPath("at-half-second.png");
    // A file left behind by an earlier run would fail the check that nothing exists before the due
    // time.
    std::filesystem::remove(path);
    s.harness().app().config().screenshots.push_back({0.5, path, false});
    // The two steps bracket the requested 0.5 s: 0.4 s is before it and 0.6 s after it.
    s.harness().Seconds(0.4);
    EXPECT_FALSE(std::filesystem::exists(path)) << "not before its time";
    s.harness().Seconds(0.2);
    ASSERT_TRUE(std::filesystem::exists(path));

    Png png(path);
    ASSERT_NE(png.s, nullptr) << IMG_GetError();
    EXPECT_EQ(png.s->w, 540);
    EXPECT_EQ(png.s->h, 960);
    // The view is 10 units high over 960 px, so 96 px per unit. World {-1, 2} lands at x = 270 -
    // 96 = 174 and y = 480 - 192 = 288.
    Vec2 marker = s.cam->WorldToScreen(Vec3{-1, 2});
    EXPECT_LE(Diff(png.At(static_cast<int>(marker.x), static_cast<int>(marker.y)), ToRgba(coral)), 1);
    EXPECT_EQ(png.At(static_cast<int>(marker.x), static_cast<int>(marker.y)).a, 255);
    EXPECT_LE(Diff(png.At(10, 950), ToRgba(kBackground)), 1);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

TEST(RenderScreenshot, AppScreenshotAtFullHdIntoANewFolder) {
    Scene2D s(1080, 1920);
    s.cam->background = Color::RGB(0x241c3a);
    s.Square("Tile", {0, 0}, 2.f, Color{1, 1, 1, 1});
    std::string path = TempPath("nested/dir/full.png");
    // With the folder gone, the screenshot can succeed only if it creates the missing directories
    // itself.
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(s.harness().app().Screenshot(path));
    Png png(path);
    ASSERT_NE(png.s, nullptr);
    EXPECT_EQ(png.s->w, 1080);
    EXPECT_EQ(png.s->h, 1920);
    // The image centre lies inside the white tile, which is 2 units or 384 px wide at this size.
    EXPECT_LE(Diff(png.At(540, 960), Rgba{255, 255, 255, 255}), 0);
    EXPECT_LE(Diff(png.At(5, 5), ToRgba(Color::RGB(0x241c3a))), 1);
    std::filesystem::remove_all(std::filesystem::path(TempPath("")).parent_path());
}

TEST(RenderScreenshot, UnwritablePathFailsWithALogLine) {
    Scene2D s;
    // On Linux /proc accepts no new files, even from root, so the write fails whoever runs the
    // test.
    EXPECT_FALSE(RenderModule::Instance()->Screenshot("/proc/volley-cannot-write-here.png"));
    EXPECT_TRUE(s.harness().Logged("cannot write"));
}

}  // namespace
