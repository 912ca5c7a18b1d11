#pragma once
// One reward spawner (coins or gems): a burst of icons that pop out around `first` and
// fly to `last`, the counter of the coin and gem bar, followed by the counter's refresh.
// Lives on the common UI layer; `first` and `last` are positions in this object's own
// rectangle (canvas units from its centre). Icons come from the pool of `pItem`.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/scenes/ItemGetType.h"

namespace engine {
struct Template;
}

namespace game {

class GetItemObject : public engine::Component {
public:
    engine::Vec2 first{0, 0};
    engine::Vec2 last{0, 0};
    int count = 0;  // icons of the latest grant
    const engine::Template* pItem = nullptr;
    ItemGetType itemGetType = ItemGetType::Coin;

    // Plays the burst for an amount that is already stored. `f` is not used; with
    // `ignore` the burst has exactly `value` icons.
    void GetItem(int value, engine::Vec2 f, bool ignore);

    // Icons for a grant of `value`: the amount itself for 1 (or with `ignore`), else a
    // step of the table 3, 5, 7, 9, 11, 13, 20.
    static int IconCount(int value, bool ignore);

protected:
    void OnStart() override;

private:
    engine::Routine ItemCo();
    engine::Vec2 TargetPosition() const;
    void RefreshCounter(int value);
};

}  // namespace game
