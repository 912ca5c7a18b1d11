/*
 * Builds tweens over live UI components: a helper pairs a getter and a setter for one property,
 * gives the tween core an end value and a duration, and sets the component as the target. The
 * returned Tween is open to further chaining. The lambdas hold raw component pointers, so the
 * target link is what ties a tween's life to its component.
 */
#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine::tween {

namespace {
// Writes the alpha channel alone, so red, green and blue may change by other means while the fade
// runs.
Tween& FadeGraphic(Graphic* g, float alpha, float duration) {
    return ToFloat([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration).Target(g);
}
}  // namespace

Tween& Fade(Image* image, float alpha, float duration) { return FadeGraphic(image, alpha, duration); }
Tween& Fade(Text* text, float alpha, float duration) { return FadeGraphic(text, alpha, duration); }

Tween& Fade(CanvasGroup* group, float alpha, float duration) {
    return ToFloat([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration)
        .Target(group);
}

Tween& Tint(Graphic* g, engine::Color end, float duration) {
    return To<engine::Color>([g] { return g->color; }, [g](engine::Color c) { g->color = c; }, end, duration).Target(g);
}

Tween& Fill(Image* image, float amount, float duration) {
    return ToFloat([image] { return image->fillAmount(); }, [image](float f) { image->SetFillAmount(f); }, amount,
                   duration)
        .Target(image);
}

Tween& AnchorPos(UiRect* rect, Vec2 pos, float duration) {
    return To<Vec2>([rect] { return rect->anchoredPosition(); }, [rect](Vec2 p) { rect->SetAnchoredPosition(p); },
                    pos, duration)
        .Target(rect);
}

// Sets x and leaves y alone, so it can run beside AnchorPosY on the same rect.
Tween& AnchorPosX(UiRect* rect, float x, float duration) {
    return ToFloat([rect] { return rect->anchoredPosition().x; }, [rect](float v) { rect->SetAnchoredPositionX(v); },
                   x, duration)
        .Target(rect);
}

Tween& AnchorPosY(UiRect* rect, float y, float duration) {
    return ToFloat([rect] { return rect->anchoredPosition().y; }, [rect](float v) { rect->SetAnchoredPositionY(v); },
                   y, duration)
        .Target(rect);
}

// The tween drives k from 0 to 1 and the setter turns k into a fading sine. With amplitude 10, k =
// 1/16 is a quarter swing, so the offset is 10 * 15/16 = 9.375. The rest position is read once, at
// the call.
Tween& ShakeX(UiRect* rect, float amplitude, float duration) {
    constexpr float kSwings = 4;  // whole swings over the duration
    const float base = rect->anchoredPosition().x;
    auto set = [rect, base, amplitude](float k) {
        const float swing = std::sin(k * kSwings * 2 * 3.14159265f);
        rect->SetAnchoredPositionX(k >= 1 ? base : base + amplitude * (1 - k) * swing);
    };
    // Linear time keeps the four swings evenly spaced; another ease would bunch them.
    return ToFloat([] { return 0.f; }, set, 1.f, duration).SetEase(Ease::Linear).Target(rect);
}

Tween& SizeDelta(UiRect* rect, Vec2 size, float duration) {
    return To<Vec2>([rect] { return rect->sizeDelta; }, [rect](Vec2 s) { rect->sizeDelta = s; }, size, duration)
        .Target(rect);
}

Tween& SliderValue(Slider* slider, float value, float duration) {
    return ToFloat([slider] { return slider->value(); }, [slider](float v) { slider->SetValue(v); }, value, duration)
        .Target(slider);
}

}  // namespace engine::tween
