#pragma once
// The reward burst player of the common UI layer (`_GetItem`): stores a coin or gem grant
// at once (through the wallet) and lets the matching spawner fly icons to the bar, whose
// counter follows.
//
//   PlayManager::Instance()->commonUI->_GetItem->GetCoin(25, {});
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/scenes/ItemGetType.h"

namespace engine {
class Transform;
}

namespace game {

class GetItemObject;

class GetItem : public engine::Component {
public:
    engine::Ref<GetItemObject> _itemCoin;
    engine::Ref<GetItemObject> _itemGem;
    engine::Ref<engine::Transform> posCoin;  // the coin counter's icon
    engine::Ref<engine::Transform> posGem;   // the gem counter's icon

    // Adds `value` to the stored total (saturating) and starts the burst; `firstPos` is
    // not used: the icons start at the spawner's own `first`.
    void GetCoin(int value, engine::Vec2 firstPos);
    void GetGem(int value, engine::Vec2 firstPos);
    // Only the icons and the counter's count-up, for an amount the wallet has stored already
    // (coins bought with gems).
    void Burst(ItemGetType type, int value);
};

}  // namespace game
