#pragma once
// The shop: two free rewards, each for one finished rewarded advert (1 gem, 3 coins), and
// three coin offers paid with gems, confirmed in the buy popup. The free buttons are at
// half alpha and let touches through while no advert is ready, re-checked every frame.
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "game/scenes/PanelBase.h"

namespace engine {
class UiRect;
class Text;
class Transform;
class CanvasGroup;
}  // namespace engine

namespace game {

class PriceTag;

class PanelShop : public PanelBase {
public:
    const int freeGemValue = 1;
    const int freeCoinValue = 3;
    const std::array<int, 3> buyCoinValue{25, 50, 100};
    const std::array<int, 3> buyCoinCost{10, 15, 30};

    std::array<engine::Ref<engine::CanvasGroup>, 2> freeList;  // [0] free gem, [1] free coins
    std::vector<engine::Ref<engine::Text>> textCoinValue;      // one per coin offer
    std::vector<engine::Ref<engine::Text>> textCoinCost;
    std::vector<engine::Ref<PriceTag>> coinCostTags;  // the gem prices, warning when short
    std::vector<engine::Ref<engine::Transform>> listTransformCoin;
    bool isAdReady = false;  // the readiness last applied to the free buttons

    void Open() override;
    // type 0: free gem, 1: free coins.
    void Click_Free(int type);
    void SetFreeButton();
    void Click_BuyCoin(int index);
    void BuySuccess(int id);

protected:
    void OnUpdate() override;

private:
    bool askingAdvert_ = false;  // a free reward's advert was asked for and has not answered
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelShop* BuildPanelShop(engine::UiRect* parent);

}  // namespace game
