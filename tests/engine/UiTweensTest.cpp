// UI tween helpers: each moves its value to the end over its time and is killed by
// killing its component, which leaves the value where it was.
#include <gtest/gtest.h>

#include <functional>

#include "UiTestKit.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTweens.h"

using namespace engine;
using engine::testing::Harness;

// Runs the tween helpers for images, texts, groups, rects and sliders through one table on a
// single stage, with the harness supplying the time. A row starts a tween, stops it halfway by
// killing its target, then starts it again and lets it finish. Rows share components and run in
// order, so each begins from what the row before left behind. The last part destroys a component
// while its tween is running.
TEST(UiTweens, EachHelperAnimatesItsValueAndDiesWithItsComponent) {
    Harness h;
    auto stage = uitest::MakeStage();
    Image* img = uitest::Box(stage.root, "Img", {100, 100});
    Text* txt = UiFactory::Label(stage.root, "Txt", "x", 28);
    CanvasGroup* grp = img->gameObject()->Add<CanvasGroup>();
    Slider* sld = UiFactory::MakeSlider(stage.root, "Sld", {300, 48});
    UiRect* rect = img->rect();

    struct Case {
        const char* what;
        const Object* target;
        std::function<Tween&()> start;
        std::function<float()> read;
        float end;
    } cases[] = {
        {"image fade", img, [&]() -> Tween& { return tween::Fade(img, 0.f, 1); }, [&] { return img->color.a; }, 0},
        {"text fade", txt, [&]() -> Tween& { return tween::Fade(txt, 0.25f, 1); }, [&] { return txt->color.a; }, 0.25f},
        {"group fade", grp, [&]() -> Tween& { return tween::Fade(grp, 0.5f, 1); }, [&] { return grp->alpha; }, 0.5f},
        {"fill", img, [&]() -> Tween& { return tween::Fill(img, 0.f, 1); }, [&] { return img->fillAmount(); }, 0},
        {"anchored y", rect, [&]() -> Tween& { return tween::AnchorPosY(rect, 200, 1); },
         [&] { return rect->anchoredPosition().y; }, 200},
        {"anchored x", rect, [&]() -> Tween& { return tween::AnchorPos(rect, {-100, 200}, 1); },
         [&] { return rect->anchoredPosition().x; }, -100},
        {"slider", sld, [&]() -> Tween& { return tween::SliderValue(sld, 1, 1); }, [&] { return sld->value(); }, 1},
    };
    // The start value is read, not assumed. The image fade goes from 1 to 0, so halfway it must be
    // 0.5, give or take 0.051.
    for (const Case& c : cases) {
        float from = c.read();
        // Linear easing is what makes the value at half the time the plain average of both ends.
        c.start().SetEase(Ease::Linear);
        h.Seconds(0.5);
        float mid = c.read();
        EXPECT_NEAR(mid, (from + c.end) / 2, std::fabs(c.end - from) * 0.05f + 1e-3) << c.what;
        // The count of exactly 1 also shows that finished tweens of earlier rows on the same
        // component are gone.
        EXPECT_EQ(tween::Kill(c.target), 1) << c.what;
        h.Seconds(0.6);
        EXPECT_FLOAT_EQ(c.read(), mid) << c.what << ": killed, it stays";
        c.start();
        h.Seconds(1.1);
        EXPECT_NEAR(c.read(), c.end, 1e-4) << c.what;
    }
    // A tween of a destroyed component is dropped, not run on freed memory.
    tween::Fade(txt, 1, 1);
    // The fade has a full second to run, so after 0.2 s an empty manager means it was dropped, not
    // finished.
    Destroy(txt->gameObject());
    h.Seconds(0.2);
    EXPECT_EQ(TweenManager::Instance().ActiveCount(), 0);
}
