/*
 * Keeps two on-screen counters in step with the wallet. While enabled it listens for changes:
 * plain ones go straight to ShowAtOnce, while those revealed by a burst only raise the counter's
 * burst count. Each landing then goes through Landed, which lowers that count and starts CountCo
 * towards the new figure. Every burst announced therefore needs one landing call, or later plain
 * changes to that currency stay unshown until the bar is enabled again.
 */
#include "game/scenes/CoinGem.h"

#include <algorithm>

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

void CoinGem::OnEnable() {
    // The wallet keeps this callback, so it holds a checked reference rather than the bare
    // pointer.
    engine::Ref<CoinGem> self = this;
    subscription_ = Wallet::Subscribe([self](const CurrencyChange& change) {
        if (CoinGem* bar = self.Get()) bar->Hear(change);
    });
    // Changes made while the bar was hidden were not heard: start from what is stored.
    for (Currency c : {Currency::Coin, Currency::Gem}) {
        counters_[Index(c)].bursts = 0;
        ShowAtOnce(c, Wallet::Balance(c));
    }
}

void CoinGem::OnDisable() {
    Wallet::Unsubscribe(subscription_);
    subscription_ = 0;
}

engine::Text* CoinGem::TextOf(Currency c) const { return (c == Currency::Coin ? textCoin : textGem).Get(); }

void CoinGem::SetCoin() { ShowAtOnce(Currency::Coin, Wallet::Balance(Currency::Coin)); }
void CoinGem::SetGem() { ShowAtOnce(Currency::Gem, Wallet::Balance(Currency::Gem)); }
void CoinGem::SetCoin(int value) { Landed(Currency::Coin, value); }
void CoinGem::SetGem(int value) { Landed(Currency::Gem, value); }

void CoinGem::Hear(const CurrencyChange& change) {
    Counter& k = counters_[Index(change.currency)];
    if (change.reveal == Reveal::ByBurst) {
        // The old figure stays until the icons land; a count already under way goes on.
        if (++k.bursts == 1 && !k.counting) ShowAtOnce(change.currency, change.before);
        return;
    }
    if (k.bursts > 0) return;  // the last landing ends on the stored total, this change included
    ShowAtOnce(change.currency, change.after);
}

void CoinGem::ShowAtOnce(Currency c, int figure) {
    Counter& k = counters_[Index(c)];
    // A count still running would overwrite the figure on its next frame. Once stopped it never
    // reaches its own last lines, so the counting flag is cleared here.
    StopRoutine(k.count);
    k.counting = false;
    k.shown = figure;
    if (engine::Text* t = TextOf(c)) t->SetText(Utility::ChangeThousandsSeparator(figure));
}

void CoinGem::Landed(Currency c, int value) {
    Counter& k = counters_[Index(c)];
    if (k.bursts > 0) --k.bursts;
    const long long next = static_cast<long long>(k.shown) + value;
    // With 100 shown, a balance of 200 and two bursts of 50, the first landing aims at 150 and the
    // second at 200. The cap keeps an early landing from passing the stored total, and the wider
    // sum cannot overflow.
    const int to = k.bursts == 0 ? Wallet::Balance(c) : static_cast<int>(std::min<long long>(next, Wallet::Balance(c)));
    const int from = k.shown;
    StopRoutine(k.count);
    k.counting = true;
    k.count = StartRoutine(CountCo(c, from, to));
}

engine::Routine CoinGem::CountCo(Currency c, int from, int to) {
    constexpr float kDuration = 0.5f;
    Counter& k = counters_[Index(c)];
    for (float t = 0; t < kDuration; t += engine::Time::delta()) {
        // From 100 to 150, the figure at 0.25 s is 125. The loop ends before the full value is
        // reached, so the target is set after it.
        k.shown = from + static_cast<int>(static_cast<double>(to - from) * t / kDuration);
        if (engine::Text* text = TextOf(c)) text->SetText(Utility::ChangeThousandsSeparator(k.shown));
        co_await engine::NextFrame();
    }
    k.shown = to;
    k.counting = false;
    if (engine::Text* text = TextOf(c)) text->SetText(Utility::ChangeThousandsSeparator(to));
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
        // Kills the running fade first, or it would go on changing alpha after this reset.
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
