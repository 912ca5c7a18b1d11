/*
 * Keeps the two counter texts in step with the totals in GameData, and fades and scales the bar.
 * The setters without a value write the stored total at once; those with a gain start a routine,
 * and both currencies share CountCo for it. The size methods first stop the tweens on the canvas
 * group and the transform, so the latest call decides the look.
 */
#include "game/home/CoinGem.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/GameData.h"
#include "game/data/Utility.h"

namespace game {

engine::CanvasGroup* CoinGem::Group() const { return Get<engine::CanvasGroup>(); }

void CoinGem::Show() { gameObject()->SetActive(true); }
void CoinGem::Hide() { gameObject()->SetActive(false); }

void CoinGem::SetCoin() {
    if (engine::Text* t = textCoin.Get()) t->SetText(Utility::ChangeThousandsSeparator(GameData::Coin()));
}

void CoinGem::SetGem() {
    if (engine::Text* t = textGem.Get()) t->SetText(Utility::ChangeThousandsSeparator(GameData::Gem()));
}

void CoinGem::SetCoin(int value) { StartRoutine(SetCoinCo(value)); }
void CoinGem::SetGem(int value) { StartRoutine(SetGemCo(value)); }

engine::Routine CoinGem::SetCoinCo(int coinValue) { return CountCo(textCoin, true, coinValue); }
engine::Routine CoinGem::SetGemCo(int gemValue) { return CountCo(textGem, false, gemValue); }

// With 1200 stored and a gain of 200, the text runs from 1000 to 1200 in half a second. The text
// ref is taken by value because a reference could dangle once the coroutine has suspended.
engine::Routine CoinGem::CountCo(engine::Ref<engine::Text> text, bool coin, int gain) {
    auto stored = [coin] { return coin ? GameData::Coin() : GameData::Gem(); };
    const int total = stored();
    // The tween writes into shared state so it never outlives what it writes to.
    auto shown = std::make_shared<int>(total - gain);
    engine::tween::Count(total - gain, total, 0.5f, [shown](int v) { *shown = v; })
        .SetEase(engine::Ease::Linear)
        .Target(this);
    float countdown = 0.5f;
    // Copies the tween's value to the text each frame. The last copy may fall short of the total,
    // which is why the total is written once more afterwards.
    while (countdown > 0) {
        countdown -= engine::Time::delta();
        if (engine::Text* t = text.Get()) t->SetText(Utility::ChangeThousandsSeparator(*shown));
        co_await engine::NextFrame();
    }
    // The total as stored now: a later gain may have landed meanwhile.
    if (engine::Text* t = text.Get()) t->SetText(Utility::ChangeThousandsSeparator(stored()));
}

void CoinGem::SetSmallSize() {
    if (engine::CanvasGroup* g = Group()) {
        engine::tween::Kill(g);
        engine::tween::Fade(g, 0.5f, 0.25f).SetEase(engine::Ease::OutCubic);
    }
    engine::tween::Kill(transform());
    engine::tween::Scale(transform(), 0.9f, 0.25f).SetEase(engine::Ease::OutCubic);
}

void CoinGem::ResetSize() {
    if (engine::CanvasGroup* g = Group()) {
        // Without the kill, a fade begun by SetSmallSize would go on and overwrite the alpha set
        // here.
        engine::tween::Kill(g);
        g->alpha = 1;
    }
    engine::tween::Kill(transform());
    transform()->SetLocalScale(1.f);
}

void CoinGem::SetLargeSize() {
    if (engine::CanvasGroup* g = Group()) {
        engine::tween::Kill(g);
        engine::tween::Fade(g, 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
    }
    engine::tween::Kill(transform());
    engine::tween::Scale(transform(), 1.f, 0.2f).SetEase(engine::Ease::InOutCubic);
}

}  // namespace game
