#pragma once
// One icon of the profile page's carousel: grows when centred, shrinks when not, shows
// its highlight frame when it is the chosen one in change mode, and is bought through
// the home buy popup.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/content/CostType.h"

namespace game {

class PanelMyPageScroll;

class PanelMyPageScrollContent : public engine::Component {
public:
    engine::Ref<engine::GameObject> selectFrame;  // the icon's first child
    engine::Ref<PanelMyPageScroll> panelMyPageScroll;
    int id = 0;
    CostType costType = CostType::Default;
    int cost = 0;

    void InIt(PanelMyPageScroll* scroll, int index);
    void Active(float time);
    void Deactive(float time);
    void Select();
    void Deselect() { OffSelectFrame(); }
    void OnSelectFrame();
    void OffSelectFrame();
    void BuyItem();
    void BuySuccess();
};

}  // namespace game
