#pragma once
// The profile page's icon carousel. Outside change mode only the chosen icon shows,
// centred; in change mode every icon shows on a horizontal strip that a drag of more
// than 50 screen units pages one icon at a time, and the buttons below offer to choose
// the centred icon or to buy it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDrag.h"
#include "engine/ui/IKeyStep.h"
#include "engine/ui/IPointerClick.h"
#include "engine/ui/IPointerDown.h"
#include "engine/ui/IPointerUp.h"

namespace engine {
class Text;
class Transform;
class UiRect;
}  // namespace engine

namespace game {

class PanelMyPage;
class PanelMyPageScrollContent;
class PopupBuy;
class PriceTag;

class PanelMyPageScroll : public engine::Component,
                          public engine::IPointerDown,
                          public engine::IDrag,
                          public engine::IPointerUp,
                          public engine::IPointerClick,
                          public engine::IKeyStep {
public:
    static constexpr float kPageThreshold = 50;  // screen units of drag that page

    bool isAnim = false;
    bool isDragging = false;
    engine::Vec2 firstPos{};
    engine::Ref<engine::UiRect> contentTransform;
    float contentSizeWidth = 220;
    engine::Ref<engine::Transform> centerTransform;
    int selectNum = 0;
    std::vector<engine::Ref<PanelMyPageScrollContent>> contents;
    engine::Ref<PanelMyPageScrollContent> selectIcon;
    bool isOn = false;
    engine::Ref<engine::GameObject> btnSelect;
    engine::Ref<engine::GameObject> btnSelected;
    engine::Ref<engine::GameObject> btnBuyCoin;
    engine::Ref<engine::GameObject> btnBuyGem;
    engine::Ref<engine::GameObject> btnBuyAds;
    engine::Ref<engine::Text> textCostGem;
    engine::Ref<engine::Text> textCostCoin;
    engine::Ref<PriceTag> priceCoin;  // the two prices, warning when short
    engine::Ref<PriceTag> priceGem;
    engine::Ref<engine::Text> textAds;
    engine::Ref<engine::Text> textIconName;  // the centred icon's name, in change mode
    // Taken at set-up: the page that owns the carousel and the home buy popup.
    engine::Ref<PanelMyPage> page;
    engine::Ref<PopupBuy> popupBuy;

    void SetData();
    void OnScroll();
    void OffScroll();
    static void UnlockIconByNum(int id);
    void SetMoveX();
    void SetButtons();
    void Click_Select();
    void Click_Buy();

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    bool Steppable() const override;
    bool Step(int dx, int dy) override;
    engine::UiRect* RingTarget() const override;

    // The centred icon (null if the table is empty).
    PanelMyPageScrollContent* Centre() const;

private:
    void Page(int step);
};

}  // namespace game
