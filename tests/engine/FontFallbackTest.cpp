// Text in any script and with a broken font: a character the font lacks is drawn by an
// installed face that has it, and a font file that cannot be used is replaced by another
// face, so text never turns into boxes or into nothing.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/TextCache.h"
#include "tests/engine/TextTestKit.h"

namespace fs = std::filesystem;
using engine::TextCache;

namespace {

using text_test::Painted;

// Log lines that mention `what`, while `fn` runs.
template <class Fn>
std::vector<std::string> Logged(const std::string& what, Fn fn) {
    engine::Log::SetCapture(true);
    engine::Log::ClearCaptured();
    fn();
    std::vector<std::string> out;
    for (auto& l : engine::Log::Captured())
        if (l.text.find(what) != std::string::npos) out.push_back(l.text);
    engine::Log::SetCapture(false);
    return out;
}

const std::string kNoFace = "\xF4\x8F\xBF\xBD";  // U+10FFFD, private use: no font has it

}  // namespace

TEST(FontFallback, NamesInOtherScriptsAreDrawnByAFaceThatHasEachCharacter) {
    TextCache cache;
    const std::string& font = TextCache::DefaultFont(false);
    const int px = 28;
    for (const std::string name : {"\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0", "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99",
                                   "Zo\xC3\xAB"}) {  // Жанна, 李小龙, Zoë
        const long long uncovered = cache.uncoveredCount();
        for (size_t i = 0; i < name.size();) {
            const char32_t c = engine::Utf8::Next(name, i);
            TTF_Font* face = cache.FaceFor(font, px, c);
            ASSERT_NE(face, nullptr);
            EXPECT_TRUE(TTF_GlyphIsProvided32(face, c)) << name << ": U+" << std::hex << static_cast<unsigned>(c);
        }
        EXPECT_GT(Painted(cache, font, px, name).Ink(), 40) << name;
        EXPECT_EQ(cache.uncoveredCount(), uncovered) << name << " has no character without a face";
    }

    // The Chinese name is not the font's missing-glyph boxes, and a character no face has
    // is counted (and drawn as that box).
    const long long before = cache.uncoveredCount();
    const text_test::Coverage boxes = Painted(cache, font, px, kNoFace + kNoFace + kNoFace);
    EXPECT_GT(cache.uncoveredCount(), before);
    const text_test::Coverage chinese = Painted(cache, font, px, "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x99");
    EXPECT_NE(chinese.a, boxes.a);
    EXPECT_GT(chinese.Ink(), boxes.Ink()) << "ideographs carry more strokes than three hollow boxes";

    // Mixed scripts in one string: runs side by side, as wide as their parts.
    int wl = 0, wc = 0, wm = 0, h = 0;
    ASSERT_TRUE(cache.Measure(font, px, "Li ", wl, h));
    ASSERT_TRUE(cache.Measure(font, px, "\xE6\x9D\x8E", wc, h));
    ASSERT_TRUE(cache.Measure(font, px, "Li \xE6\x9D\x8E", wm, h));
    EXPECT_EQ(wm, wl + wc);
}

TEST(FontFallback, ABrokenFontFileIsReplacedByAnInstalledFaceWithOneErrorLine) {
    const fs::path dir = fs::temp_directory_path() / ("volley-fonts-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path real = TextCache::DefaultFont(false);
    const auto size = fs::file_size(real);
    auto cut = [&](const char* name, std::uintmax_t keep) {
        fs::copy_file(real, dir / name, fs::copy_options::overwrite_existing);
        fs::resize_file(dir / name, keep);
        return (dir / name).string();
    };
    std::string garbage = (dir / "garbage.ttf").string();
    {
        std::ofstream out(garbage, std::ios::binary);
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xFF));
    }
    // Glyph outlines overwritten: the tables are all there, the shapes are not.
    const std::string scribbled = cut("scribbled.ttf", size);
    {
        std::fstream f(scribbled, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(60000);
        for (int i = 0; i < 500000; ++i) f.put(static_cast<char>(0xFF));
    }
    struct Case {
        std::string file;
        const char* what;
        bool usable = false;  // still draws: kept, nothing reported
    };
    const Case cases[] = {
        {"/nonexistent/font.ttf", "missing"},
        {garbage, "garbage"},
        {cut("empty.ttf", 0), "empty"},
        {cut("head.ttf", 2048), "cut after its header"},
        {cut("half.ttf", size / 2), "cut in half"},
        {scribbled, "outlines overwritten"},
        {cut("most.ttf", size - 4096), "cut in its last table, still whole enough", true},
    };
    for (const Case& c : cases) {
        TextCache cache;
        text_test::Coverage a, b;
        auto lines = Logged(c.file, [&] {
            a = Painted(cache, c.file, 20, "Volley");
            b = Painted(cache, c.file, 24, "Score 1,234");
        });
        EXPECT_GT(a.Ink(), 20) << c.what << ": the text is drawn";
        EXPECT_GT(b.Ink(), 20) << c.what;
        if (c.usable) {
            EXPECT_TRUE(lines.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.what << ": reported once";
        EXPECT_NE(lines[0].find("instead"), std::string::npos) << lines[0];
    }
    fs::remove_all(dir);
}

TEST(FontFallback, TextStillDrawsAfterTheFontLibrariesWereShutDown) {
    TextCache& shared = TextCache::Shared();
    const int ink = Painted(shared, TextCache::DefaultFont(true), 20, "\xE6\x9D\x8E A").Ink();
    EXPECT_GT(ink, 20);
    shared.Shutdown();
    EXPECT_FALSE(TTF_WasInit());
    EXPECT_EQ(shared.atlas().glyphCount(), 0u);
    EXPECT_EQ(Painted(shared, TextCache::DefaultFont(true), 20, "\xE6\x9D\x8E A").Ink(), ink);
    shared.Shutdown();
}
