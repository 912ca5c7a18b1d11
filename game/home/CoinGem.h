#pragma once
// The coin and gem counters. They live in the common UI layer, so every scene shows the
// same bar; the texts show the stored totals and count up after a gain.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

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
    // Counts up to the stored total from `value` below it; store the new total first.
    void SetCoin(int value);
    void SetGem(int value);
    // Dimmed and shrunk while the settings panel is over the home screen, and back.
    void SetSmallSize();
    void SetLargeSize();
    // Full size and alpha at once: what a new scene starts from, whatever dimmed it before.
    void ResetSize();

    engine::Routine SetCoinCo(int coinValue);
    engine::Routine SetGemCo(int gemValue);

private:
    engine::CanvasGroup* Group() const;
    engine::Routine CountCo(engine::Ref<engine::Text> text, bool coin, int gain);
};

}  // namespace game
