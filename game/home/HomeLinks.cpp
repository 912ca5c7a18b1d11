/*
 * Gives other code a few calls into the home screen without including its headers. When those
 * headers are present the calls go through Home(); otherwise the stubs at the end do nothing and
 * answer false or null.
 */
#include "game/home/HomeLinks.h"

#include "game/scenes/PlayManager.h"

#if __has_include("game/home/CtrHome.h")
#include "game/data/GameData.h"
#include "game/home/CtrHome.h"
#include "game/home/MyInfo.h"
#include "game/home/PopupBuy.h"
#define GAME_HOME_LINKS 1
#endif

namespace game {

#ifdef GAME_HOME_LINKS
namespace {
// Null when another kind of scene is current, so the calls below do nothing outside the home.
CtrHome* Home() {
    PlayManager* pm = PlayManager::Instance();
    return pm ? dynamic_cast<CtrHome*>(pm->currentBase()) : nullptr;
}
}  // namespace

void HomeLinks::RedrawHeader() {
    if (CtrHome* h = Home())
        if (MyInfo* info = h->_MyInfo.Get()) info->SetMyInfo();
}
void HomeLinks::RefreshHeaderAndPage() {
    if (CtrHome* h = Home()) h->SetMyInfoMyPage();
}
PopupBuy* HomeLinks::BuyPopup() {
    CtrHome* h = Home();
    return h ? h->_PopupBuy.Get() : nullptr;
}
void HomeLinks::MarkNickNameChosen() { GameData::SetNickNameChosen(true); }
bool HomeLinks::NickNameChosen() { return GameData::NickNameChosen(); }
#else
bool HomeLinks::NickNameChosen() { return false; }
void HomeLinks::RedrawHeader() {}
void HomeLinks::RefreshHeaderAndPage() {}
PopupBuy* HomeLinks::BuyPopup() { return nullptr; }
void HomeLinks::MarkNickNameChosen() {}
#endif

}  // namespace game
