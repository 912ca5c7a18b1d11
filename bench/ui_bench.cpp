// UI frame cost: a screen of 100 rows × 6 elements (row panel, icon, name, score, a button
// and its label), laid out, turned into draw commands and drawn with SDL each frame.
// Two layouts: every row on screen at once (rows 12.8 units tall), and the usual long
// list in a masked viewport that scrolls every frame. "UI total" is the UI's own work
// (layout, draw commands, SDL calls); the software renderer used headless then fills the
// pixels when the batch is flushed, reported apart since a GPU renderer does that part.
//
//   bench_ui_bench [frames]      (default 600 measured frames per case, after 60 warm-up)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/RenderModule.h"
#include "engine/render/TextCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRenderer.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRows = 100;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double median = 0, p95 = 0, max = 0;
};
Stats Of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 95 / 100], v.back()};
}

UiRect* BuildRows(UiRect* parent, float rowH) {
    UiRect* list = UiRect::Create("List", parent);
    list->SetAnchors({0, 1}, {1, 1});
    list->pivot = {0.5f, 1};
    list->sizeDelta = {0, rowH * kRows};
    for (int i = 0; i < kRows; ++i) {
        UiRect* row = UiRect::Create("Row" + std::to_string(i), list);
        row->SetAnchors({0, 1}, {1, 1});
        row->pivot = {0.5f, 1};
        row->SetOffsets({24, -(i + 1) * rowH + 1}, {-24, -i * rowH});
        Image* bg = row->gameObject()->Add<Image>();
        UiArt::MakeRounded(bg, i % 2 ? UiStyle::panel : UiStyle::backgroundLight, 6, false);
        float h = rowH - 2;
        UiFactory::Picture(row, "Icon", UiArt::Icon(IconKind::Star, 24), {h, h}, UiStyle::accent)
            ->rect()
            ->Place({0, 0.5f}, {0, 0.5f}, {8, 0}, {h, h});
        UiFactory::Label(row, "Name", "Player " + std::to_string(i + 1), h * 0.7f, UiStyle::text, false,
                         Text::Align::MiddleLeft, {260, h})
            ->rect()
            ->Place({0, 0.5f}, {0, 0.5f}, {16 + h, 0}, {260, h});
        UiFactory::Label(row, "Score", std::to_string((kRows - i) * 1234), h * 0.7f, UiStyle::accent, true,
                         Text::Align::MiddleRight, {160, h})
            ->rect()
            ->Place({1, 0.5f}, {1, 0.5f}, {-150, 0}, {160, h});
        Button* b = UiFactory::MakeButton(row, "Button", "Go", {120, h}, true);
        b->rect()->Place({1, 0.5f}, {1, 0.5f}, {-8, 0}, {120, h});
        b->GetInChildren<Text>()->SetFontSize(h * 0.6f);
    }
    return list;
}

void Measure(const char* what, testing::Harness& h, UiRect* list, int frames, bool scroll) {
    SDL_Renderer* r = RenderModule::Instance()->renderer();
    UiDrawList dl;
    std::vector<double> layout, build, draw, raster;
    long long before = TextCache::Shared().renderedCount();
    for (int f = -60; f < frames; ++f) {
        if (scroll) list->SetAnchoredPositionY(static_cast<float>((f + 60) % 600) * 8);
        h.Frames(1);  // the game's frame without drawing
        auto t0 = Clock::now();
        for (Canvas* c : Canvas::DrawOrder()) c->Layout();
        auto t1 = Clock::now();
        UiModule::BuildDrawList(dl);
        auto t2 = Clock::now();
        UiRenderer::Execute(r, dl);
        auto t3 = Clock::now();
        SDL_RenderFlush(r);  // SDL queues draws; this is where the software renderer fills pixels
        auto t4 = Clock::now();
        if (f < 0) continue;
        layout.push_back(Ms(t1 - t0));
        build.push_back(Ms(t2 - t1));
        draw.push_back(Ms(t3 - t2));
        raster.push_back(Ms(t4 - t3));
        if (f == 0) before = TextCache::Shared().renderedCount();
    }
    Stats l = Of(layout), b = Of(build), d = Of(draw), px = Of(raster);
    std::vector<double> total(layout.size());
    for (size_t i = 0; i < total.size(); ++i) total[i] = layout[i] + build[i] + draw[i];
    Stats t = Of(total);
    std::printf("%-28s %5zu cmds | layout %.3f | layout+commands %.3f | SDL calls %.3f | UI total %.3f ms median "
                "(p95 %.3f) | software pixel fill %.3f ms\n",
                what, dl.commands().size(), l.median, b.median, d.median, t.median, t.p95, px.median);
    std::printf("%-34s texts drawn by the font library while measuring: %lld\n", "",
                TextCache::Shared().renderedCount() - before);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    for (auto [w, hgt] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        std::printf("window %dx%d, %d rows x 6 elements\n", w, hgt, kRows);
        {
            testing::Harness h({.windowW = w, .windowH = hgt});
            UiArt::Clear();
            Canvas* c = Canvas::Create("Canvas");
            BuildRows(c->rootRect(), 12.8f);
            Measure("  all rows on screen", h, h.Find("List")->Get<UiRect>(), frames, false);
        }
        {
            testing::Harness h({.windowW = w, .windowH = hgt});
            UiArt::Clear();
            Canvas* c = Canvas::Create("Canvas");
            UiRect* view = UiRect::Create("View", c->rootRect());
            view->Stretch({0, 160}, {0, 160});
            view->gameObject()->Add<RectMask>();
            UiRect* list = BuildRows(view, 72);
            Measure("  scrolling list in a mask", h, list, frames, true);
        }
    }
    return 0;
}
