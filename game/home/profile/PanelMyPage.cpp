/*
 * Fills the profile page from the stored record and switches it between info mode and change mode.
 * SetInfoGroup does the page's half of the switch and PanelMyPageScroll the carousel's:
 * Click_ChangeIcon starts both, and on the way back Close calls OffScroll, which calls
 * SetInfoGroup itself. The carousel's isOn flag tells Close which mode the page is in. OfferWatch
 * keeps the two replay paths that Click_Watch later plays.
 */
#include "game/home/profile/PanelMyPage.h"

#include <exception>

#include "engine/app/App.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/GameData.h"
#include "game/data/Utility.h"
#include "game/scenes/CoinGem.h"
#include "game/home/hub/HomeLinks.h"
#include "game/home/profile/NickNameRules.h"
#include "game/home/profile/PanelMyPageScroll.h"
#include "game/home/profile/PanelNickName.h"
#include "game/home/profile/PopupInputName.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/ReplayWatch.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
// Null while there is no play manager, common UI or bar; callers then leave the bar out.
CoinGem* Bar() {
    PlayManager* pm = PlayManager::Instance();
    CommonUI* ui = pm ? pm->commonUI.Get() : nullptr;
    return ui ? ui->_CoinGem.Get() : nullptr;
}
void PlaySound(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}
void Set(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->SetText(s);
}
}  // namespace

void PanelMyPage::SetMyPage() {
    // A failure part-way leaves the texts not yet reached as they were.
    try {
        Set(textName, GameData::NickName());
        Set(textBestScore, Utility::ChangeThousandsSeparator(GameData::BestScore()));
        Set(textTurn, "TURN " + std::to_string(GameData::BestTurn()));
        Set(textCountPlay, Utility::ChangeThousandsSeparator(GameData::CountPlay()));
        Set(textCountBreakBricks, Utility::ChangeThousandsSeparator(GameData::CountBreakBricks()));
        Set(textCountAllClear, Utility::ChangeThousandsSeparator(GameData::CountAllClear()));
        Set(textCountLuckyBonus, Utility::ChangeThousandsSeparator(GameData::CountLuckyBonus()));
        Set(textCountHighestCombo, Utility::ChangeThousandsSeparator(GameData::CountHighestCombo()));
        if (engine::Slider* s = sliderExpBar.Get()) {
            // The slider takes a fraction: 30 of 120 gives 0.25. A maximum of zero gives an empty
            // bar instead of a division by zero.
            const float max = GameData::PlayerMaxExp();
            s->SetValue(max > 0 ? GameData::PlayerExp() / max : 0.f);
        }
        Set(textLevel, std::to_string(GameData::PlayerLevel()));
        OfferWatch();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Profile page: ") + e.what());
    }
}

// The paths are looked up afresh on each call and kept for the press. Without an App both are
// empty.
void PanelMyPage::OfferWatch() {
    engine::App* app = engine::App::Instance();
    lastReplay_ = app ? ReplayFiles::Latest(app->dataDir()) : std::string();
    bestReplay_ = app ? ReplayFiles::Best(app->dataDir()) : std::string();
    ReplayWatch::Offer(buttonWatchLast.Get(), watch.Get(), lastReplay_);
    ReplayWatch::Offer(buttonWatchBest.Get(), watch.Get(), bestReplay_);
}

// A file that went bad since the page was filled brings a toast, and its button goes grey.
void PanelMyPage::Click_Watch(bool best) {
    ReplayWatch* w = watch.Get();
    if (w && !w->WatchOrToast(best ? bestReplay_ : lastReplay_, ReplayWatch::Screen::Profile)) OfferWatch();
}

void PanelMyPage::UIReset() {
    PanelBase::UIReset();
    if (PanelMyPageScroll* s = panelMyPageScroll.Get()) s->SetData();
    // Info mode, without the animations.
    if (engine::CanvasGroup* g = myInfoGroup.Get()) g->alpha = 1;
    // Scaled to nothing, the icon buttons are out of sight until SetInfoGroup(false) grows them.
    if (engine::Transform* b = iconButtons.Get()) b->SetLocalScale(0.f);
}

// True is info mode, false is change mode. Tweens still running are stopped first, so a quick
// change of mode cannot leave an old fade or scale working against the new one.
void PanelMyPage::SetInfoGroup(bool value) {
    engine::CanvasGroup* info = myInfoGroup.Get();
    engine::Transform* buttons = iconButtons.Get();
    if (info) engine::tween::Kill(info);
    if (buttons) engine::tween::Kill(buttons);
    if (value) {
        if (CoinGem* bar = Bar()) bar->Hide();
        // The buttons go at once while the info fades in, so the two do not overlap on the way
        // back.
        if (buttons) buttons->SetLocalScale(0.f);
        if (info) {
            info->blocksRaycasts = true;
            engine::tween::Fade(info, 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
        }
        return;
    }
    // The coin and gem bar shows in change mode, where icons can be bought.
    if (CoinGem* bar = Bar()) bar->Show();
    if (info) {
        // Faded out, it must not catch the presses meant for the icon buttons.
        info->blocksRaycasts = false;
        engine::tween::Fade(info, 0.f, 0.2f).SetEase(engine::Ease::OutCubic);
    }
    if (buttons) engine::tween::Scale(buttons, 1.f, 0.2f).SetEase(engine::Ease::OutBack);
}

void PanelMyPage::Click_ChangeIcon() {
    PlaySound(SoundList::sound_common_btn_in);
    SetInfoGroup(false);
    // The buttons are already growing when the carousel opens; OnScroll then picks which of them
    // suit the centred icon.
    if (PanelMyPageScroll* s = panelMyPageScroll.Get()) s->OnScroll();
}

void PanelMyPage::Click_Name() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->isPopupOn) return;  // one popup at a time
    PlaySound(SoundList::sound_common_btn_in);
    // Never chosen: the first-choice sheet, after which the page shows the new name.
    // Chosen before: the popup that changes it (and refreshes the page itself).
    if (!HomeLinks::NickNameChosen()) {
        if (PanelNickName* sheet = PanelNickName::Create()) {
            // The sheet may outlive the page, so the callback holds a ref and does nothing once
            // the page is gone.
            sheet->onClosed = [self = engine::Ref<PanelMyPage>(this)] {
                if (PanelMyPage* p = self.Get()) p->SetMyPage();
            };
        }
        return;
    }
    PopupInputName::Create();
}

// In change mode this press only leads back to info mode; isOn is then false, so the next one
// closes the page.
void PanelMyPage::Close() {
    PanelMyPageScroll* s = panelMyPageScroll.Get();
    if (s && s->isOn) {
        s->OffScroll();
        PlaySound(SoundList::sound_common_btn_close);
        return;
    }
    // A second close while the page is already shut must not redraw the header or run the base
    // close again.
    if (!isOpen) return;
    HomeLinks::RedrawHeader();
    PanelBase::Close();
}

}  // namespace game
