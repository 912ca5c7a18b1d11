/*
 * Looks the home controller up afresh on each redraw call, through PlayManager's current scene and
 * a dynamic_cast, so no pointer is kept across scene changes. The nickname flag goes straight to
 * GameData and needs no scene.
 */
#include "game/home/hub/HomeLinks.h"

#include "game/data/GameData.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/hub/MyInfo.h"
#include "game/scenes/PlayManager.h"

namespace game {

namespace {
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

bool HomeLinks::NickNameChosen() { return GameData::NickNameChosen(); }

void HomeLinks::MarkNickNameChosen() { GameData::SetNickNameChosen(true); }

}  // namespace game
