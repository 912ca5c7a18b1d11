#pragma once
// The play scene's pooled templates. When it is created it makes one pool per template
// with its preload count, so nothing on the field is created during play.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
struct Template;
}

namespace game {

class CtrPool : public engine::Component {
public:
    static CtrPool* instance();

    const engine::Template* pBlockGroups = nullptr;
    const engine::Template* pComboEffect = nullptr;
    const engine::Template* pBlockDefault = nullptr;
    const engine::Template* pBlockAddBall = nullptr;
    const engine::Template* pFxBlockHit = nullptr;  // pooled, though nothing spawns it
    const engine::Template* pFxBlockBoom = nullptr;
    const engine::Template* pFxBallGet = nullptr;
    const engine::Template* pRoket = nullptr;

protected:
    void OnCreate() override;

private:
    static inline engine::Ref<CtrPool> _instance;
};

}  // namespace game
