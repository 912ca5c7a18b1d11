#pragma once
// The coin and gem counters. They live in the common UI layer, so every scene shows the
// same bar. They hear the wallet's changes: a price or a plain change shows at once; a
// reward whose icons are flying keeps the old figure until the icons land, then counts up
// to the new one, so a counter moves once, from the old figure to the new.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/data/Wallet.h"

namespace engine {
class Text;
class CanvasGroup;
}  // namespace engine

namespace game {

class CoinGem : public engine::Component {
public:
    engine::Ref<engine::Text> textCoin;
    engine::Ref<engine::Text> textGem;

    void Show();
    void Hide();
    // The stored totals, at once.
    void SetCoin();
    void SetGem();
    // A reward burst of `value` has landed: counts up from the figure shown. The last burst
    // under way ends on the stored total.
    void SetCoin(int value);
    void SetGem(int value);
    // Dimmed and shrunk while the settings panel is over the home screen, and back.
    void SetSmallSize();
    void SetLargeSize();
    // Full size and alpha at once: what a new scene starts from, whatever dimmed it before.
    void ResetSize();

    // The figure a counter shows right now.
    int Shown(Currency c) const { return counters_[Index(c)].shown; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Counter {
        int shown = 0;
        int bursts = 0;  // grants whose icons are still flying to this counter
        bool counting = false;
        engine::RoutineHandle count;
    };
    static int Index(Currency c) { return c == Currency::Coin ? 0 : 1; }
    engine::Text* TextOf(Currency c) const;
    engine::CanvasGroup* Group() const;
    void Hear(const CurrencyChange& change);
    void ShowAtOnce(Currency c, int figure);
    void Landed(Currency c, int value);
    engine::Routine CountCo(Currency c, int from, int to);

    Counter counters_[2];
    int subscription_ = 0;
};

}  // namespace game
