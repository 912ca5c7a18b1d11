/*
 * Runs the icon carousel: a strip of icons spaced contentSizeWidth apart, moved so that icon
 * selectNum is in the centre. SetData lays it out, and OnScroll and OffScroll enter and leave
 * change mode. Drags, taps and Step all end in Page, which slides the strip by one icon. While it
 * slides isDragging turns further paging away, and isAnim keeps the start point of the press until
 * release. SetButtons must follow each change of selectNum, since the buttons belong to the
 * centred icon.
 */
#include "game/home/profile/PanelMyPageScroll.h"

#include <cmath>

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/content/ProfileIcons.h"
#include "game/data/GameData.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/home/profile/PanelMyPageScrollContent.h"
#include "game/home/shop/PriceTag.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
void PlaySound(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}
}  // namespace

// Null when selectNum is out of range, as with an empty list, or when that icon's object is gone,
// so callers test it.
PanelMyPageScrollContent* PanelMyPageScroll::Centre() const {
    if (selectNum < 0 || selectNum >= static_cast<int>(contents.size())) return nullptr;
    return contents[static_cast<size_t>(selectNum)].Get();
}

void PanelMyPageScroll::UnlockIconByNum(int id) { GameData::SetIconUnlock(id); }

void PanelMyPageScroll::SetData() {
    // Icon 0 is unlocked on each set-up, so the fallback below is always an owned icon.
    UnlockIconByNum(0);
    selectNum = GameData::Select_Icon();
    // A stored choice that names no icon, or one not owned, falls back to the free one.
    if (selectNum < 0 || selectNum >= static_cast<int>(contents.size()) || !GameData::IconUnlock(selectNum))
        selectNum = 0;
    for (size_t i = 0; i < contents.size(); ++i) {
        PanelMyPageScrollContent* c = contents[i].Get();
        if (!c) continue;
        c->InIt(this, static_cast<int>(i));
        if (auto* r = c->gameObject()->Get<engine::UiRect>())
            r->SetAnchoredPositionX(contentSizeWidth * static_cast<float>(i));
        c->Deactive(0);
        c->OffSelectFrame();
        // Outside change mode only the chosen icon is on show.
        c->gameObject()->SetActive(static_cast<int>(i) == selectNum);
    }
    SetMoveX();
    if (PanelMyPageScrollContent* c = Centre()) {
        c->Active(0);
        SetButtons();
        c->Select();
    }
}

void PanelMyPageScroll::SetMoveX() {
    if (engine::UiRect* strip = contentTransform.Get()) {
        engine::tween::Kill(strip->transform());
        // The strip moves left by as much as the icon lies to the right. With a width of 200, icon
        // 3 sits at 600 and the strip at -600, which brings the icon to 0.
        strip->SetAnchoredPositionX(-contentSizeWidth * static_cast<float>(selectNum));
    }
}

void PanelMyPageScroll::OnScroll() {
    isOn = true;
    if (engine::Transform* c = centerTransform.Get()) {
        engine::tween::Kill(c);
        engine::tween::Scale(c, 1.f, 0.15f).SetEase(engine::Ease::OutSine);
    }
    // Info mode left only the chosen icon active; the neighbours must be back before the strip can
    // page to them.
    for (auto& c : contents)
        if (c) c->gameObject()->SetActive(true);
    if (PanelMyPageScrollContent* chosen = selectIcon.Get()) chosen->OnSelectFrame();
    SetButtons();
}

// Drops the browsing position and goes back to the stored choice: after paging from icon 2 to icon
// 5 without selecting, the page shows icon 2 again.
void PanelMyPageScroll::OffScroll() {
    isOn = false;
    selectNum = GameData::Select_Icon();
    if (selectNum < 0 || selectNum >= static_cast<int>(contents.size())) selectNum = 0;
    if (engine::Transform* c = centerTransform.Get()) {
        engine::tween::Kill(c);
        engine::tween::Scale(c, 0.85f, 0.15f).SetEase(engine::Ease::OutSine);
    }
    for (size_t i = 0; i < contents.size(); ++i) {
        PanelMyPageScrollContent* c = contents[i].Get();
        if (!c) continue;
        if (static_cast<int>(i) != selectNum) c->gameObject()->SetActive(false);
        c->Deactive(0.25f);
    }
    if (PanelMyPageScrollContent* chosen = selectIcon.Get()) chosen->OffSelectFrame();
    // Puts the page back in info mode as well, so a caller needs only OffScroll.
    if (PanelMyPage* p = page.Get()) p->SetInfoGroup(true);
    if (PanelMyPageScrollContent* c = Centre()) c->Active(0.25f);
    SetMoveX();
}

void PanelMyPageScroll::OnPointerDown(const engine::PointerEvent& e) {
    if (!isOn) return;
    // After a page the start point stays put until release, so another press in between cannot
    // shift it.
    if (!isAnim) firstPos = e.position;
}

void PanelMyPageScroll::OnDrag(const engine::PointerEvent& e) {
    if (!isOn || isDragging) return;
    const float x0 = firstPos.x, x = e.position.x;
    const int last = static_cast<int>(contents.size()) - 1;
    // With a threshold of 50, a press at 400 pages forward once the pointer is left of 350 and
    // back once it is right of 450. The tests on selectNum stop paging at both ends, since Page
    // itself checks no range.
    if (x0 - kPageThreshold > x && selectNum < last) Page(+1);
    else if (x0 + kPageThreshold < x && selectNum >= 1) Page(-1);
}

void PanelMyPageScroll::OnPointerClick(const engine::PointerEvent& e) {
    // A press that moved as far as a page takes is a drag, not a tap.
    const engine::Vec2 moved = e.position - e.pressPosition;
    if (!isOn || isDragging || std::abs(moved.x) > kPageThreshold || std::abs(moved.y) > kPageThreshold) return;
    // The icon under the tap, from its place on the strip; only a neighbour pages.
    const auto* area = gameObject()->Get<engine::UiRect>();
    const engine::UiRect* strip = contentTransform.Get();
    if (!area || !strip || contentSizeWidth <= 0) return;
    // Subtracting the strip's offset turns the tap into a place on the strip. With a width of 200
    // and icon 2 centred, the strip is at -400; a tap at local x 190 gives 590, and 590 / 200
    // rounds to icon 3, one step on.
    const float x = area->ScreenToLocal(e.position).x - strip->anchoredPosition().x;
    const int tapped = static_cast<int>(std::lround(x / contentSizeWidth));
    const int step = tapped - selectNum;
    if (step == 1 || step == -1) Step(step, 0);
}

bool PanelMyPageScroll::Steppable() const { return isOn && contents.size() > 1; }

engine::UiRect* PanelMyPageScroll::RingTarget() const {
    engine::Transform* c = centerTransform.Get();
    return c ? c->gameObject()->Get<engine::UiRect>() : nullptr;
}

// False tells the caller that the press was not used: outside change mode, for no sideways
// movement, or past either end.
bool PanelMyPageScroll::Step(int dx, int) {
    const int to = selectNum + dx;
    if (!isOn || dx == 0 || to < 0 || to >= static_cast<int>(contents.size())) return false;
    if (!isDragging) Page(dx);
    return true;  // a press during a page is taken, not passed on
}

void PanelMyPageScroll::OnPointerUp(const engine::PointerEvent&) {
    if (!isOn) return;
    isAnim = false;
}

// The caller must have checked that the target exists and that no slide is running. The tween is
// relative, so one started during another would leave the strip between two icons.
void PanelMyPageScroll::Page(int step) {
    isAnim = true;
    isDragging = true;
    PlaySound(SoundList::sound_common_sfx_swipe);
    if (engine::UiRect* strip = contentTransform.Get()) {
        engine::Ref<PanelMyPageScroll> self = this;
        engine::tween::AnchorPosX(strip, -contentSizeWidth * static_cast<float>(step), 0.25f)
            .Relative()
            .SetEase(engine::Ease::OutFlash)
            .OnComplete([self] {
                if (PanelMyPageScroll* s = self.Get()) s->isDragging = false;
            });
    } else {
        // With no strip there is no tween to clear the flag, and paging would stay blocked.
        isDragging = false;
    }
    // Centre follows selectNum, so the old icon has to be dimmed before the number changes and the
    // new one lit after it.
    if (PanelMyPageScrollContent* old = Centre()) old->Deactive(0.25f);
    selectNum += step;
    if (PanelMyPageScrollContent* now = Centre()) now->Active(0.25f);
    SetButtons();
}

void PanelMyPageScroll::SetButtons() {
    PanelMyPageScrollContent* c = Centre();
    if (!c) return;
    if (engine::Text* t = textIconName.Get())
        t->SetText(selectNum < ProfileIcons::Count() ? ProfileIcons::All()[static_cast<size_t>(selectNum)].name : "");
    // An owned icon shows either the selected mark or the select button, and no price. One not
    // owned shows the button for its cost type.
    if (GameData::IconUnlock(selectNum)) {
        Show(btnBuyCoin, false);
        Show(btnBuyGem, false);
        Show(btnBuyAds, false);
        const bool chosen = selectNum == GameData::Select_Icon();
        Show(btnSelected, chosen);
        Show(btnSelect, !chosen);
        return;
    }
    Show(btnSelected, false);
    Show(btnSelect, false);
    switch (c->costType) {
        case CostType::Coin:
            Show(btnBuyCoin, true);
            Show(btnBuyGem, false);
            Show(btnBuyAds, false);
            if (PriceTag* tag = priceCoin.Get()) tag->Show({Currency::Coin, c->cost});
            break;
        case CostType::Gem:
            Show(btnBuyCoin, false);
            Show(btnBuyGem, true);
            Show(btnBuyAds, false);
            if (PriceTag* tag = priceGem.Get()) tag->Show({Currency::Gem, c->cost});
            break;
        case CostType::Ads:
            Show(btnBuyCoin, false);
            Show(btnBuyGem, false);
            Show(btnBuyAds, true);
            if (engine::Text* t = textAds.Get()) t->SetText("");
            break;
        case CostType::Default:
            break;
    }
}

void PanelMyPageScroll::Click_Select() {
    PlaySound(SoundList::sound_skin_btn_equip);
    if (PanelMyPageScrollContent* c = Centre()) {
        // Only an owned icon can be chosen; the button shows for nothing else.
        if (!GameData::IconUnlock(c->id)) return;
        c->Select();
        engine::Trace::Event("icon", {{"id", c->id}});
    }
}

void PanelMyPageScroll::Click_Buy() {
    // The icon holds its own price and does the buying; with no centred icon the press does
    // nothing.
    if (PanelMyPageScrollContent* c = Centre()) c->BuyItem();
}

}  // namespace game
