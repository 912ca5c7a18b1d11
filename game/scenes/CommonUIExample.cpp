// Shows: the common UI layer over a plain scene — a toast, the coin and gem bar counting
// up, the loading indicator, and the exit popup. Scene "examples/CommonUI".
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "game/content/UiKit.h"
#include "game/data/GameData.h"
#include "game/data/Wallet.h"
#include "game/scenes/CoinGem.h"
#include "game/scenes/BackgroundGradient.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"

namespace game {

namespace {

class CommonUIShowcase : public engine::Component {
protected:
    void OnStart() override { StartRoutine(ShowCo()); }

private:
    engine::Routine ShowCo() {
        PlayManager* pm = PlayManager::Instance();
        if (!pm || !pm->commonUI) co_return;
        CommonUI* ui = pm->commonUI.Get();
        GameData::SetCoin(12500);
        GameData::SetGem(340);
        if (ui->_CoinGem) {
            ui->_CoinGem->SetCoin();
            ui->_CoinGem->SetGem();
        }
        ui->Loading(true);
        co_await engine::Seconds(0.5);
        ui->SetToast("Not enough coin.", 1.5f);
        // A reward as the icons would bring it: the counter counts up once they land.
        Wallet::Grant(Currency::Coin, 250, Reveal::ByBurst);
        if (ui->_CoinGem) ui->_CoinGem->SetCoin(250);
        co_await engine::Seconds(0.7);
        ui->Loading(false);
        co_await engine::Seconds(1.8);  // the toast has gone, the bar shows clear
        if (const engine::Template* t = engine::Assets::Template("Popup/Popup_Exit"))
            engine::CreateFromTemplate(*t);
    }
};

}  // namespace

void RegisterCommonUIExample() {
    engine::Scenes::Register("examples/CommonUI", [] {
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        auto* cam = camGo->Add<engine::Camera>();
        cam->background = Palette::BackgroundTop;
        cam->backgroundBottom = Palette::BackgroundBottom;

        // A stand-in home screen behind the layer, so the popup's dim has something to dim.
        engine::Canvas* canvas = UiKit::Canvas("Canvas");
        engine::UiRect* root = canvas->rootRect();
        engine::Text* title = UiKit::Label(root, "VOLLEY", UiKit::kTitle, Palette::Accent, true);
        title->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {600, 80});
        auto* play = UiKit::Button(root, "PLAY", ButtonStyle::Primary, {360, 104}, "ButtonPlay");
        play->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {360, 104});
        auto* shop = UiKit::Button(root, "Shop", ButtonStyle::Secondary, {360, 96}, "ButtonShop");
        shop->rect()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -90}, {360, 96});
        auto* pause = UiKit::IconButton(root, UiKit::kSpritePause, {88, 88}, "ButtonPause");
        pause->rect()->Place({0, 1}, {0, 1}, {UiKit::kMargin, -UiKit::kMargin}, {88, 88});

        engine::GameObject::Create("Showcase")->Add<CommonUIShowcase>();
    });
}

}  // namespace game
