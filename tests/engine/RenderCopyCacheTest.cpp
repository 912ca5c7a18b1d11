// Kept copies (CopyCache) in the software drawing path: a sprite drawn scaled, or a
// turned mesh, the same way frame after frame composites a copy made in its third frame.
// What lands on screen must be what direct drawing gives; a texture whose pixels change
// must never show its old copy; the cache stays bounded whatever sizes are asked for.
#include <gtest/gtest.h>

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/CopyCache.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/Texture.h"

namespace {

using engine::SoftwareTarget;
using engine::Texture;

// A texture with soft edges, varied colours and alpha: filtering and blending both show.
std::shared_ptr<Texture> Pattern(int size, Uint8 shift = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Uint8* p = px + y * s->pitch + x * 4;
            const float dx = x - size / 2.f, dy = y - size / 2.f;
            const float d = std::sqrt(dx * dx + dy * dy) / (size / 2.f);
            p[0] = static_cast<Uint8>(x * 255 / size + shift);
            p[1] = static_cast<Uint8>(y * 255 / size);
            p[2] = static_cast<Uint8>((x ^ y) * 4 + shift);
            p[3] = static_cast<Uint8>(std::clamp((1.f - d) * 400.f, 0.f, 255.f));
        }
    return Texture::FromSurface(s);
}

struct Screen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftwareTarget soft;
    Screen() { soft.Bind(renderer, surface); }
    ~Screen() {
        soft.Unbind();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void NextFrame() { soft.Bind(renderer, surface); }
    void Clear() { soft.Fill({0, 0, 160, 120}, {40, 90, 70, 255}, true); }
    std::vector<std::uint32_t> Pixels() const {
        const auto* p = static_cast<const std::uint32_t*>(surface->pixels);
        return {p, p + surface->w * surface->h};
    }
};

int WorstChannel(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int s = 0; s < 32; s += 8)
            worst = std::max(worst, std::abs(int(a[i] >> s & 0xff) - int(b[i] >> s & 0xff)));
    return worst;
}

struct Tint {
    const char* name;
    SDL_Color colour;
};
const Tint kTints[] = {{"plain", {255, 255, 255, 255}}, {"faded", {255, 255, 255, 140}}, {"coloured", {250, 180, 60, 200}}};

}  // namespace

TEST(RenderCopyCache, KeptCopiesDrawWhatDirectDrawingDraws) {
    // A scaled upright copy (off the pixel grid, mirrored, cut by the screen's edge) and
    // a turned copy, each drawn three frames running: the first two are sampled directly,
    // the third makes the copy and composites it.
    struct Draw {
        const char* name;
        SDL_FRect dst;
        double angle;
        bool flipX;
    };
    const Draw draws[] = {{"scaled", {20.4f, 10.7f, 53, 41}, 0, false},
                          {"scaled, mirrored, cut", {130.2f, -9.5f, 47, 47}, 0, true},
                          {"turned", {50.3f, 40.6f, 64, 48}, 17.5, false}};
    for (const Draw& d : draws)
        for (const Tint& t : kTints) {
            SCOPED_TRACE(std::string(d.name) + ", " + t.name);
            Screen screen;
            auto tex = Pattern(32);
            std::vector<std::uint32_t> frames[3];
            for (auto& f : frames) {
                screen.NextFrame();
                screen.Clear();
                const SDL_Rect src{0, 0, 32, 32};
                if (d.angle == 0)
                    screen.soft.Copy(*tex, src, d.dst, t.colour, d.flipX);
                else
                    screen.soft.CopyTurned(*tex, src, d.dst, t.colour, d.angle, {d.dst.w / 2, d.dst.h / 2});
                f = screen.Pixels();
            }
            EXPECT_EQ(WorstChannel(frames[0], frames[1]), 0) << "both drawn directly";
            EXPECT_LE(WorstChannel(frames[0], frames[2]), 2) << "the kept copy against direct drawing";
            EXPECT_NE(WorstChannel(frames[0], std::vector<std::uint32_t>(frames[0].size(), frames[0][0])), 0)
                << "something was drawn";
        }
}

TEST(RenderCopyCache, ChangedPixelsAreNeverDrawnFromAnOldCopy) {
    Screen screen;
    auto tex = Pattern(32);
    const SDL_Rect src{0, 0, 32, 32};
    const SDL_FRect dst{30, 20, 70, 70};
    for (int i = 0; i < 3; ++i) {
        screen.NextFrame();
        screen.soft.Copy(*tex, src, dst, {255, 255, 255, 255});  // kept by now
    }
    // New pixels in the same texture, marked as changed.
    auto fresh = Pattern(32, 90);
    SDL_SetSurfaceBlendMode(fresh->surface(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(fresh->surface(), nullptr, tex->surface(), nullptr);
    tex->MarkDirty();
    screen.Clear();
    screen.soft.Copy(*tex, src, dst, {255, 255, 255, 255});
    const auto changed = screen.Pixels();
    screen.Clear();
    screen.soft.Copy(*fresh, src, dst, {255, 255, 255, 255});
    EXPECT_EQ(WorstChannel(changed, screen.Pixels()), 0);
}

TEST(RenderCopyCache, StaysBoundedWhateverIsAsked) {
    engine::CopyStore store;
    engine::CopyCache cache;
    int kept = 0;
    long long frame = 0;
    for (int size = 1; size < 400; ++size)
        for (int ask = 0; ask < engine::CopyCache::kFramesBeforeKept; ++ask) {
            bool wanted = false;
            const engine::CopyCache::Key key{0, 0, 8, 8, size, size, false, false};
            if (cache.Find(key, ++frame, wanted) || !wanted) continue;
            if (auto* c = cache.Make(store, key, frame, size, size, 0, 0, PIXMAN_a8r8g8b8)) {
                engine::CopyCache::Finish(*c);
                ++kept;
            }
        }
    EXPECT_GT(kept, 100) << "each size asked for in enough frames is kept while it fits";
    EXPECT_LE(cache.size(), engine::CopyCache::kEntries);
    EXPECT_LE(cache.pixels(), engine::CopyCache::kPixelBudget);

    // More keys drawn every frame than fit (the glyphs of a page): nothing is made again
    // frame after frame, the copies do not trade places.
    engine::CopyCache page;
    int made = 0;
    for (long long f = 1; f <= 10; ++f)
        for (int glyph = 0; glyph < 2 * engine::CopyCache::kEntries; ++glyph) {
            bool wanted = false;
            const engine::CopyCache::Key key{glyph * 8, 0, 8, 8, 7, 7, false, false};
            if (page.Find(key, f, wanted) || !wanted) continue;
            if (page.Make(store, key, f, 7, 7, 0, 0, PIXMAN_a8r8g8b8)) ++made;
        }
    EXPECT_LE(made, engine::CopyCache::kEntries);
    EXPECT_LE(page.size(), engine::CopyCache::kEntries);
}

TEST(RenderCopyCache, AnAreaMarkedChangedRedrawsThereAndKeepsTheRest) {
    // Two parts of a texture kept as scaled copies (a glyph page's cells, a clear column
    // between them); new pixels land in the right one only.
    Screen screen;
    auto tex = Pattern(32);
    const SDL_Rect left{0, 0, 14, 32}, right{16, 0, 16, 32};
    const SDL_FRect dstLeft{10, 10, 37, 70}, dstRight{80, 10, 37, 70};
    for (int i = 0; i < 3; ++i) {
        screen.NextFrame();
        screen.soft.Copy(*tex, left, dstLeft, {255, 255, 255, 255});
        screen.soft.Copy(*tex, right, dstRight, {255, 255, 255, 255});
    }
    ASSERT_EQ(tex->copies().size(), 2);
    screen.Clear();
    screen.soft.Copy(*tex, left, dstLeft, {255, 255, 255, 255});
    const auto before = screen.Pixels();

    auto fresh = Pattern(32, 90);
    SDL_SetSurfaceBlendMode(fresh->surface(), SDL_BLENDMODE_NONE);
    SDL_Rect half = right;
    SDL_BlitSurface(fresh->surface(), &half, tex->surface(), &half);
    tex->MarkDirty(right.x, right.y, right.w, right.h);
    EXPECT_EQ(tex->copies().size(), 1) << "the copy of the left half stays";

    screen.NextFrame();
    screen.Clear();
    screen.soft.Copy(*tex, left, dstLeft, {255, 255, 255, 255});
    EXPECT_EQ(WorstChannel(before, screen.Pixels()), 0) << "the left part as it was";
    screen.Clear();
    screen.soft.Copy(*tex, right, dstRight, {255, 255, 255, 255});
    const auto changed = screen.Pixels();
    auto whole = Texture::FromSurface(SDL_DuplicateSurface(tex->surface()));  // made from scratch
    screen.Clear();
    screen.soft.Copy(*whole, right, dstRight, {255, 255, 255, 255});
    EXPECT_EQ(WorstChannel(changed, screen.Pixels()), 0) << "the right part as the new pixels draw";
    EXPECT_NE(WorstChannel(changed, before), 0);
}

TEST(RenderCopyCache, CopiesReuseTheStorageOfThoseThatWent) {
    engine::CopyStore store;
    engine::CopyCache cache;
    long long frame = 0;
    auto keep = [&](int key, int size) -> engine::CopyCache::Copy* {
        const engine::CopyCache::Key k{key, 0, 8, 8, size, size, false, false};
        for (int ask = 0; ask < engine::CopyCache::kFramesBeforeKept; ++ask) {
            bool wanted = false;
            cache.Find(k, ++frame, wanted);
            if (wanted) return cache.Make(store, k, frame, size, size, 0, 0, PIXMAN_a8r8g8b8);
        }
        return nullptr;
    };
    std::vector<const std::uint32_t*> storage;
    for (int key = 0; key < engine::CopyCache::kEntries; ++key) {
        auto* c = keep(key, 40);
        ASSERT_NE(c, nullptr);
        storage.push_back(c->pixels);
    }
    const long held = cache.pixels();
    // A full cache of copies not drawn lately: new keys of nearby sizes take their storage.
    for (int key = 100; key < 100 + engine::CopyCache::kEntries; ++key) {
        auto* c = keep(key, 36 + key % 5);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(std::find(storage.begin(), storage.end(), c->pixels), storage.end());
        for (int y = 0; y < c->h; ++y)
            ASSERT_TRUE(std::all_of(c->pixels + y * c->stride, c->pixels + y * c->stride + c->w,
                                    [](std::uint32_t p) { return p == 0; }))
                << "handed out clear";
    }
    EXPECT_EQ(cache.pixels(), held);
    // New pixels in the texture drop the copies, not their storage.
    cache.Clear();
    EXPECT_EQ(cache.size(), 0);
    auto* again = keep(7, 40);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(std::find(storage.begin(), storage.end(), again->pixels), storage.end());
    EXPECT_EQ(cache.pixels(), held);
}

TEST(RenderCopyCache, StorageTakenFromAnotherTextureShowsNothingOfIt) {
    // A's copy is not drawn for a while; B's first copy (a turned mesh, which leaves the
    // corners of its box unpainted) takes its storage. B must look as drawn directly, and
    // A, drawn again, as it did before.
    Screen screen;
    auto a = Pattern(32), b = Pattern(32, 90);
    const SDL_Rect src{0, 0, 32, 32};
    const SDL_FRect dstA{20.4f, 10.7f, 60, 60}, dstB{50.3f, 40.6f, 40, 30};
    auto drawA = [&] { screen.soft.Copy(*a, src, dstA, {255, 255, 255, 255}); };
    auto drawB = [&] { screen.soft.CopyTurned(*b, src, dstB, {255, 255, 255, 200}, 17.5, {20, 15}); };
    std::vector<std::uint32_t> lookA, lookB[3];
    for (int f = 0; f < 3; ++f) {
        screen.NextFrame();
        screen.Clear();
        drawA();
        lookA = screen.Pixels();
    }
    ASSERT_EQ(a->copies().size(), 1);
    for (int f = 0; f <= engine::CopyCache::kStaleFrames; ++f) screen.NextFrame();
    for (auto& look : lookB) {
        screen.NextFrame();
        screen.Clear();
        drawB();
        look = screen.Pixels();
    }
    ASSERT_EQ(b->copies().size(), 1);
    EXPECT_EQ(a->copies().size(), 0) << "B's copy took the storage A's copy held";
    EXPECT_LE(WorstChannel(lookB[0], lookB[2]), 2) << "B kept against B drawn directly";
    screen.NextFrame();
    screen.Clear();
    drawA();
    EXPECT_LE(WorstChannel(lookA, screen.Pixels()), 2) << "A drawn again";
}

TEST(RenderCopyCache, TheSharedStorageHasACeiling) {
    engine::CopyStore store;
    std::vector<engine::CopyStore::Block> lent(1);
    while (store.Take(lent.back(), 1024, 1024, PIXMAN_a8r8g8b8, 1)) lent.emplace_back();
    lent.pop_back();
    EXPECT_EQ(static_cast<long>(lent.size()), engine::CopyStore::kCeiling / (1024 * 1024));
    EXPECT_LE(store.pixels(), engine::CopyStore::kCeiling);
    // Given back, they wait idle and are lent again before anything new is made.
    for (auto& b : lent) store.Give(b);
    engine::CopyStore::Block again;
    ASSERT_TRUE(store.Take(again, 600, 700, PIXMAN_a8r8g8b8, 1));
    EXPECT_EQ(again.capW, 1024);
    EXPECT_LE(store.pixels(), engine::CopyStore::kCeiling);
    // A small block still fits: idle ones are freed to make room under the ceiling.
    engine::CopyStore::Block other;
    ASSERT_TRUE(store.Take(other, 20, 20, PIXMAN_a8b8g8r8, 1));
    EXPECT_LE(store.pixels(), engine::CopyStore::kCeiling);
    // No more than kIdleBlocks wait idle; the rest are freed.
    std::vector<engine::CopyStore::Block> small(engine::CopyStore::kIdleBlocks + 8);
    for (auto& b : small) ASSERT_TRUE(store.Take(b, 16, 16, PIXMAN_a8r8g8b8, 1));
    for (auto& b : small) store.Give(b);
    EXPECT_EQ(store.idle(), engine::CopyStore::kIdleBlocks);
    store.Give(again);
    store.Give(other);
    EXPECT_EQ(store.idle(), engine::CopyStore::kIdleBlocks);
}
