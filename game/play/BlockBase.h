#pragma once
// What the rows hold: the numbered brick (Block) and the extra-ball pickup (BlockBall).
// The base carries the number, the row link, the damage rule and the destruction.
// Pooled: an item resets itself whenever it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
class WorldText;
struct Collision;
}  // namespace engine

namespace game {

class BlockGroup;

class BlockBase : public engine::Component {
public:
    engine::Ref<BlockGroup> blockGroup;
    engine::Ref<engine::SpriteRenderer> mySprite;
    engine::Ref<engine::WorldText> textHealht;  // the brick's number; none on the pickup
    bool isBall = false;
    int blockHealth = 0;
    bool isDestory = false;

    virtual void SetData(int health);
    virtual void InDamage(const engine::Collision& collision);
    virtual void Destory();
    virtual void Reset() {}
    virtual void HitFx() {}

protected:
    void ShowHealth();
    void RemoveFromRow();
    // The colour of the break effect: the brick's colour when it went.
    engine::Color fxColor_{1, 1, 1, 1};
};

}  // namespace game
