#pragma once
// The ball-skin panel: every skin in a grid, to equip when owned, to buy with coins or
// gems (through the buy popup), or to unlock with three rewarded adverts. The equipped
// skin's number is GameData::SelectBallNum, which the launcher reads.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/content/BallSkinData.h"
#include "game/scenes/PanelBase.h"

namespace engine {
class UiRect;
class Sprite;
struct Template;
}  // namespace engine

namespace game {

class PanelBallSkinList;

class PanelBallSkin : public PanelBase {
public:
    std::vector<BallSkinData> ballDatas;  // in skin-number order
    const engine::Template* pListSlot = nullptr;
    engine::Ref<engine::UiRect> listTransform;
    engine::Ref<PanelBallSkinList> selectSkinList;
    std::vector<engine::Ref<PanelBallSkinList>> panelBallLists;
    std::vector<std::shared_ptr<engine::Sprite>> ballSprites;

    // The grid the entries are placed in, from the top of listTransform.
    int columns = 4;
    engine::Vec2 cellSize{160, 180};
    engine::Vec2 spacing{10.6f, 8};

    // Fills the list on the first call (one entry per skin) and marks the equipped skin.
    void SetData() override;
    // The first sprite of ballSprites with that name, or null.
    std::shared_ptr<engine::Sprite> GetBallSprite(const std::string& name) const;
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelBallSkin* BuildPanelBallSkin(engine::UiRect* parent);

}  // namespace game
