#pragma once
// The rocket power-up's button (template "Play/ButtonRocket", on the HUD canvas). The
// template also holds the target-area overlay (RocketArea, child "RocketArea") and the
// close button of the target choice ("ButtonClose"); the clickable rocket button is the
// child "ButtonRocket". One charge step per turn; full after reloadMaxCount turns.
//
// The component's own object is a full-screen container that never takes input: only
// its children do.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Transform;
class ParticleBurst;
}  // namespace engine

namespace game {

class ButtonRocket : public engine::Component {
public:
    bool isRocketReady = false;
    engine::Ref<engine::GameObject> rocketArea;  // the RocketArea overlay
    float reloadCount = 0;
    float reloadMaxCount = 25;
    engine::Ref<engine::Image> rocketFiilAmount;  // radial gauge; its first child is the "ready" mark
    // World launch references, one per target area (made in OnStart when none are set).
    std::vector<engine::Ref<engine::Transform>> rokectShotPos;
    engine::Ref<engine::ParticleBurst> fxRocketOn;
    engine::Ref<engine::Image> imageRocket;
    engine::Ref<engine::GameObject> buttonClose;
    // The clickable rocket button (hidden while choosing a target).
    engine::Ref<engine::GameObject> buttonRocket;

    // Called by CtrUI::NextTurnReady after reloadCount += 1, and on a resumed run.
    void SetFillAmount();
    void Reload();
    // Ready and the field free: the target choice opens. Still charging: the button
    // shakes and a toast says how many turns are left.
    void Click_Rocket();
    void Click_Rocket_Area(int num);
    void Cancel();

    // True while the lanes are shown and one is being chosen.
    bool IsChoosing() const;

    // The toast of a tap while charging: "Rocket: 12 more turns to charge." (a step a turn)
    std::string ChargeHint() const;

    // World x of the centre of target area `num` (what rokectShotPos is placed from).
    float AreaWorldX(int num) const;

protected:
    void OnStart() override;
    // The world pieces it made (launch references, the ready burst) go with it.
    void OnDestroy() override;

private:
    void ShowPlayControls(bool on);  // the launcher and the HUD's ball count
    void PlaceReadyEffect();
    void ShowChargeHint();
    std::vector<engine::Ref<engine::GameObject>> madeShotPos_;
};

}  // namespace game
