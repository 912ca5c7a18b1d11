#pragma once
// The home scene's controller ("2_Home"): the hub between runs. Owns the home screen's
// main group and the panels, switches between the home screen and one panel at a time,
// slides the settings panel in and out, opens the three links and, on the back key with
// nothing open, the exit popup. At start it fills in a missing nickname, waits for the
// game-services picture and brings the home screen in.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"
#include "engine/routine/Routine.h"
#include "game/scenes/CtrBase.h"

namespace engine {
class GameObject;
class UiRect;
class Image;
class Text;
class CanvasGroup;
class Sprite;
}  // namespace engine

namespace game {

class MyInfo;
class PanelStart;
class PanelMyPage;
class PanelRanking;
class PanelBallSkin;
class PanelShop;
class PopupBuy;
class ReplayWatch;

class CtrHome : public CtrBase {
public:
    engine::Ref<engine::GameObject> settingObjHaptic;
    engine::Ref<engine::UiRect> panelSetting;
    engine::Ref<engine::Image> settingDim;
    bool isOpenSetting = false;
    engine::Ref<engine::CanvasGroup> canvasGroupHome;
    engine::Ref<MyInfo> _MyInfo;
    float posOpenY = -180;
    float posCloseY = -930;
    engine::Ref<engine::GameObject> lockScreen;
    engine::Ref<PanelStart> panelStart;
    engine::Ref<PanelMyPage> panelMyPage;
    engine::Ref<PanelRanking> panelRanking;
    engine::Ref<PanelBallSkin> panelBallSkin;
    engine::Ref<PanelShop> panelShop;
    engine::Ref<PopupBuy> _PopupBuy;
    std::shared_ptr<engine::Sprite> defaultAvatar;
    // The player's name at the top of the settings sheet.
    engine::Ref<engine::Text> textSettingName;
    // The sheet with its dimmer and blocker: the layer the open sheet puts on top.
    engine::Ref<engine::GameObject> settingRoot;
    // Back from a watched replay, the page it was watched from opens again.
    engine::Ref<ReplayWatch> watch;

    // The start sequence; runs once, when the controller starts.
    void SetData();
    // Leaves the home group for `targetGroup` (value false) or comes back from it (true);
    // no target: only the home group moves.
    void SetHomeUI(bool value, engine::CanvasGroup* targetGroup, float t) override;
    // Shrinks (false) or restores (true) the home group under the settings panel.
    void SetHomeUI(bool value);
    void SetMyInfoMyPage() override;
    engine::Routine SetMyInfoMyPageCo();
    engine::Routine KeepCheckingAvatar();

    void ClickPlay();
    void Click_Ball();
    void Click_MyPage();
    void Click_Ranking();
    void Click_Shop();
    void Click_Settings();
    void Click_Review();
    void Click_OtherGames();
    void Click_Facebook();

    // Opens an external link; an empty one opens nothing and is logged once per link.
    static void OpenLink(const std::string& which, const std::string& url);
    // "Quit the game?" over whatever is on top.
    static void OpenExitPopup();

protected:
    // Replaces the base start step (the system settings were applied by the title).
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::LayerHandle settingsLayer_;
};

}  // namespace game
