/*
 * Moves the player between the home screen, its panels and the settings sheet. SetData hides the
 * home group and prepares the name and counters; SetMyInfoMyPageCo then draws the texts and brings
 * the home in, while KeepCheckingAvatar polls for a picture. The timed SetHomeUI swaps the home
 * group with a panel's group, and the one with a single argument only resizes the home under the
 * settings sheet. isOpenSetting decides which way Click_Settings goes.
 */
#include "game/home/hub/CtrHome.h"

#include <exception>
#include <set>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/ui/LayerStack.h"
#include "engine/platform/GameServices.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/content/Palette.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/scenes/CoinGem.h"
#include "game/home/hub/MyInfo.h"
#include "game/home/skins/PanelBallSkin.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/home/shop/PanelShop.h"
#include "game/home/hub/PanelStart.h"
#include "game/home/shop/PopupBuy.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PanelBase.h"
#include "game/replay/ReplayWatch.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

void PlayEffect(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}

// Null when there is no play manager, common UI or bar, so callers test the result.
CoinGem* Bar() {
    PlayManager* pm = PlayManager::Instance();
    return pm && pm->commonUI ? pm->commonUI->_CoinGem.Get() : nullptr;
}

CtrHome* CurrentHome() {
    PlayManager* pm = PlayManager::Instance();
    return pm ? dynamic_cast<CtrHome*>(pm->currentBase()) : nullptr;
}

// The signed-in user's name; throws when there is no client to ask.
std::string ServiceName() {
    engine::GameServices* gs = engine::GameServices::Instance();
    if (!gs) throw std::runtime_error("no game-services client");
    return gs->DisplayName();
}

// The fade belongs to the group and the scale to its transform, so both are killed first;
// otherwise an unfinished opposite move would pull against this one. The done callback hangs on
// the scale tween alone, so it is not called twice.
void FadeAndScale(engine::CanvasGroup* g, float alpha, float scale, float t, engine::Ease fadeEase,
                  engine::Ease scaleEase, std::function<void()> done = {}) {
    engine::tween::Kill(g);
    engine::tween::Kill(g->transform());
    engine::tween::Fade(g, alpha, t).SetEase(fadeEase);
    auto& tw = engine::tween::Scale(g->transform(), scale, t).SetEase(scaleEase);
    if (done) tw.OnComplete(std::move(done));
}

}  // namespace

void CtrHome::OnStart() { SetData(); }

void CtrHome::SetData() {
    SetHomeUI(false, nullptr, 0);
    if (CoinGem* bar = Bar()) {
        bar->SetCoin();
        bar->SetGem();
    }
    // A stored name is kept. A failed request ends in "Guest", so the name is no longer empty
    // further down.
    if (GameData::NickName().empty()) {
        try {
            GameData::SetNickName(ServiceName());
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Nickname from the game services failed: ") + e.what());
            GameData::SetNickName("Guest");
        }
        if (CtrHome* home = CurrentHome()) home->StartRoutine(home->SetMyInfoMyPageCo());
    }
    StartRoutine(KeepCheckingAvatar());
    // Wakes the advert service now, so a resume offered a moment later can be paid for.
    ADManager::Instance();
    // The panels are reset before the return from a replay below, which may open one of them.
    if (PanelRanking* p = panelRanking.Get()) p->UIReset();
    if (PanelStart* p = panelStart.Get()) p->UIReset();
    if (PanelMyPage* p = panelMyPage.Get()) p->UIReset();
    if (PanelBallSkin* p = panelBallSkin.Get()) p->UIReset();
    if (PanelShop* p = panelShop.Get()) p->UIReset();
    if (PopupBuy* p = _PopupBuy.Get()) p->UIReset();
    if (engine::GameObject* haptic = settingObjHaptic.Get()) haptic->SetActive(false);
    if (!GameData::NickName().empty()) StartRoutine(SetMyInfoMyPageCo());
    const ReplayWatch::Screen back = watch ? watch->TakeReturn() : ReplayWatch::Screen::None;
    if (back == ReplayWatch::Screen::Profile) Click_MyPage();
    else if (back == ReplayWatch::Screen::Ranking) Click_Ranking();
}

// The groups move one after the other, so a full switch lasts 2t: at t = 0.25 the old group goes
// out for 0.25 s and is switched off, then the new one comes in for 0.25 s. Without a home group
// nothing moves, not even the target.
void CtrHome::SetHomeUI(bool value, engine::CanvasGroup* targetGroup, float t) {
    engine::CanvasGroup* home = canvasGroupHome.Get();
    if (!home) return;
    // The callbacks run t seconds later, so they look the groups up again through refs.
    engine::Ref<engine::CanvasGroup> homeRef = home;
    engine::Ref<engine::CanvasGroup> target = targetGroup;
    if (!value) {
        FadeAndScale(home, 0.f, 1.15f, t, engine::Ease::OutSine, engine::Ease::OutSine, [homeRef, target, t] {
            if (engine::CanvasGroup* h = homeRef.Get()) h->gameObject()->SetActive(false);
            engine::CanvasGroup* g = target.Get();
            if (!g) return;
            g->gameObject()->SetActive(true);
            FadeAndScale(g, 1.f, 1.f, t, engine::Ease::OutCubic, engine::Ease::OutCubic);
            // Runs after the group is switched on. Panels without this component on the group's
            // own object skip the step.
            if (auto* ranking = g->gameObject()->Get<PanelRanking>()) ranking->ShowRanking();
        });
        return;
    }
    // Click_MyPage and Click_Ranking hide the bar; this brings it back on the way home.
    if (CoinGem* bar = Bar()) bar->Show();
    auto showHome = [homeRef, t] {
        engine::CanvasGroup* h = homeRef.Get();
        if (!h) return;
        h->gameObject()->SetActive(true);
        FadeAndScale(h, 1.f, 1.f, t, engine::Ease::OutCubic, engine::Ease::OutBack);
    };
    if (!targetGroup) {
        showHome();
        return;
    }
    FadeAndScale(targetGroup, 0.f, 0.95f, t, engine::Ease::OutCubic, engine::Ease::OutCubic, [target, showHome] {
        if (engine::CanvasGroup* g = target.Get()) g->gameObject()->SetActive(false);
        showHome();
    });
}

// Only the home group's scale changes here; it stays active, with its alpha untouched, under the
// sheet.
void CtrHome::SetHomeUI(bool value) {
    engine::CanvasGroup* home = canvasGroupHome.Get();
    if (home) engine::tween::Kill(home->transform());
    CoinGem* bar = Bar();
    if (value) {
        if (home) engine::tween::Scale(home->transform(), 1.f, 0.2f).SetEase(engine::Ease::InOutCubic);
        if (bar) bar->SetLargeSize();
    } else {
        if (home) engine::tween::Scale(home->transform(), 0.9f, 0.25f).SetEase(engine::Ease::OutCubic);
        if (bar) bar->SetSmallSize();
    }
}

void CtrHome::SetMyInfoMyPage() { StartRoutine(SetMyInfoMyPageCo()); }

engine::Routine CtrHome::SetMyInfoMyPageCo() {
    // Lets SetData finish first, including a page it opens after a replay, before panelBase is
    // checked below.
    co_await engine::NextFrame();
    if (MyInfo* info = _MyInfo.Get()) info->SetMyInfo();
    if (PanelMyPage* page = panelMyPage.Get()) page->SetMyPage();
    // Under an open panel the home screen stays hidden: the panel brings it back when it
    // closes (a name changed on the profile page must not show the home through it).
    PlayManager* pm = PlayManager::Instance();
    if (!pm || !pm->panelBase) SetHomeUI(true, nullptr, 0.25f);
}

// Tries every 0.2 s for 10 s, about 50 times, and stops at the first picture. Each failed try sets
// the default avatar and redraws the header, so the default remains when time runs out.
engine::Routine CtrHome::KeepCheckingAvatar() {
    float secondsOfTrying = 10;
    const float secondsPerAttempt = 0.2f;
    while (secondsOfTrying > 0) {
        engine::GameServices* gs = engine::GameServices::Instance();
        std::shared_ptr<engine::Sprite> picture = gs ? gs->Picture() : nullptr;
        if (picture) {
            // The whole picture, pivot at its centre, 100 pixels per unit.
            const engine::PixelRect r = picture->rect();
            GameData::Avatar = std::make_shared<engine::Sprite>(picture->texture(), engine::PixelRect{0, 0, r.w, r.h},
                                                                engine::Vec2{0.5f, 0.5f}, 100.f, "avatar");
            if (MyInfo* info = _MyInfo.Get()) info->SetMyInfo();
            co_return;
        }
        GameData::Avatar = defaultAvatar;
        if (MyInfo* info = _MyInfo.Get()) info->SetMyInfo();
        secondsOfTrying -= secondsPerAttempt;
        co_await engine::Seconds(secondsPerAttempt);
    }
}

// Toggles the sheet. The flag, the home's size and the settings layer change together in both
// branches, even when the panel or the dim is missing, and must stay in step.
void CtrHome::Click_Settings() {
    engine::UiRect* panel = panelSetting.Get();
    engine::Image* dim = settingDim.Get();
    if (isOpenSetting) {
        isOpenSetting = false;
        if (panel) {
            // Stops a slide still running, so a quick second tap turns the sheet round instead of
            // leaving two tweens on one position.
            engine::tween::Kill(panel);
            engine::tween::AnchorPosY(panel, posCloseY, 0.2f).SetEase(engine::Ease::OutCubic);
        }
        PlayEffect(SoundList::sound_common_btn_close);
        if (dim) {
            // The dim stays active until its fade ends; switching it off now would cut the fade
            // short.
            engine::Ref<engine::Image> dimRef = dim;
            engine::tween::Kill(dim);
            engine::tween::Fade(dim, 0.f, 0.2f).OnComplete([dimRef] {
                if (engine::Image* d = dimRef.Get()) d->gameObject()->SetActive(false);
            });
        }
        SetHomeUI(true);
        settingsLayer_.Close();
    } else {
        // The sheet shows who is playing; the name may have changed since the scene was built.
        if (engine::Text* name = textSettingName.Get()) name->SetText(GameData::NickName());
        if (dim) {
            dim->gameObject()->SetActive(true);
            // A close just before may still be fading the dim out, and that fade ends by switching
            // the object off.
            engine::tween::Kill(dim);
            engine::tween::Fade(dim, Palette::Dim.a, 0.2f);
        }
        isOpenSetting = true;
        if (panel) {
            engine::tween::Kill(panel);
            engine::tween::AnchorPosY(panel, posOpenY, 0.2f).SetEase(engine::Ease::InOutCubic);
        }
        PlayEffect(SoundList::sound_common_btn_in);
        SetHomeUI(false);
        // The back key over the open sheet still asks to quit, as on the home screen.
        settingsLayer_.Open("Settings", settingRoot.Get(), [] { OpenExitPopup(); });
    }
    // Reads the flag after either branch has flipped it: on while the sheet is open, off as soon
    // as closing begins.
    if (engine::GameObject* lock = lockScreen.Get()) lock->SetActive(isOpenSetting);
}

void CtrHome::ClickPlay() {
    if (PanelStart* p = panelStart.Get()) p->SetPanelStart();
}

void CtrHome::Click_Ball() {
    PanelBallSkin* p = panelBallSkin.Get();
    if (!p) return;
    // The list is filled and the equipped skin selected before the panel opens.
    p->SetData();
    p->Open();
}

void CtrHome::Click_MyPage() {
    if (CoinGem* bar = Bar()) bar->Hide();
    if (PanelMyPage* p = panelMyPage.Get()) p->Open();
}

void CtrHome::Click_Ranking() {
    if (CoinGem* bar = Bar()) bar->Hide();
    if (PanelRanking* p = panelRanking.Get()) p->Open();
}

void CtrHome::Click_Shop() {
    if (PanelShop* p = panelShop.Get()) p->Open();
}

// The name in which is also the key that limits the log, so each link needs its own: two links
// sharing a name would log once between them.
void CtrHome::OpenLink(const std::string& which, const std::string& url) {
    if (url.empty()) {
        static std::set<std::string> logged;  // one line per link and run, whatever the taps
        if (logged.insert(which).second) engine::Log::Warning("The " + which + " link is not set; nothing to open");
        return;
    }
    engine::Device::OpenURL(url);  // refuses anything but http and https
}

void CtrHome::Click_Review() {
    OpenLink("url_app", Data::url_app);
    PlayEffect(SoundList::sound_common_btn_in);
}

void CtrHome::Click_OtherGames() {
    OpenLink("url_othergame", Data::url_othergame);
    PlayEffect(SoundList::sound_common_btn_in);
}

void CtrHome::Click_Facebook() {
    OpenLink("url_facebook", Data::url_facebook);
    PlayEffect(SoundList::sound_common_btn_in);
}

void CtrHome::OnUpdate() {
    // The key reaches the home screen only when nothing is open over it.
    if (engine::LayerStack::Instance().BackForScene()) OpenExitPopup();
}

// Static, so the settings layer's callback needs no pointer to this controller. Without the
// template nothing opens.
void CtrHome::OpenExitPopup() {
    if (const engine::Template* t = engine::Assets::Template("Popup/Popup_Exit")) engine::CreateFromTemplate(*t);
}

}  // namespace game
