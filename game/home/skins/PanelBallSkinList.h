#pragma once
// One entry of the ball-skin grid: the skin's picture and name, and one of its price
// (coin or gem), its advert progress, the equip prompt (owned) or the equipped mark.
// Stored per skin: "ball {0}" = 1 once owned, "ball ads {0}" = adverts still needed.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/content/BallSkinData.h"

namespace engine {
class Text;
class Image;
class Button;
}  // namespace engine

namespace game {

class PanelBallSkin;
class PriceTag;

class PanelBallSkinList : public engine::Component {
public:
    std::array<engine::Ref<engine::GameObject>, 2> costIcon;  // [0] coin, [1] gem
    engine::Ref<engine::Text> textCost;
    engine::Ref<PriceTag> priceTag;  // textCost's amount, warning when short
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textAdsFree;
    bool isSelect = false;
    engine::Ref<engine::GameObject> selected;  // the equipped mark
    engine::Ref<engine::GameObject> select;    // the equip prompt on an owned skin
    engine::Ref<engine::GameObject> objCost;
    engine::Ref<engine::GameObject> objAds;
    engine::Ref<engine::Image> imageBall;
    engine::Ref<engine::Image> sliderAds;  // filled by the adverts still needed, of 3
    BallSkinData ballSkinData;
    int adsvalue = 3;

    engine::Ref<engine::Button> button;  // the whole entry
    engine::Ref<PanelBallSkin> owner;    // the panel that made the entry

    void SetList();
    void Select();
    void UnSelect();
    void Click_List();
    void Buy();
    void BuySuccess();
    void BallUnlockByID();

    static constexpr int kAdsToUnlock = 3;

private:
    bool listening_ = false;
    bool askingAdvert_ = false;  // an advert view was asked for and has not answered
};

}  // namespace game
