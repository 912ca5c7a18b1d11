/*
 * Fills the skin panel and marks the equipped skin. The slots are built from the template only
 * while the list is empty; later calls of SetData just select again.
 */
#include "game/home/PanelBallSkin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiRect.h"
#include "game/content/BallSkins.h"
#include "game/home/PanelBallSkinList.h"

namespace game {

void PanelBallSkin::SetData() {
    if (panelBallLists.empty() && pListSlot) {
        engine::UiRect* parent = listTransform.Get();
        for (size_t i = 0; i < ballDatas.size(); ++i) {
            // The id is the position in the list, whatever it held before.
            ballDatas[i].id = static_cast<int>(i);
            engine::GameObject* go = engine::CreateFromTemplate(*pListSlot);
            auto* entry = go ? go->Get<PanelBallSkinList>() : nullptr;
            if (!entry) continue;
            go->SetName("BallSkinSlot" + std::to_string(i));  // one name per skin, for tests and the bot
            if (parent) go->transform()->SetParent(parent->transform(), false);
            if (auto* r = go->Get<engine::UiRect>()) {
                const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
                // Centres the row on the parent's top middle. With 3 columns, cells of 100 and
                // spacing of 10, the row is 320 wide and the columns sit at -110, 0 and 110; skin
                // 4 lands in column 1, row 1, at y = -110.
                const float rowWidth = columns * cellSize.x + (columns - 1) * spacing.x;
                r->Place({0.5f, 1}, {0.5f, 1},
                         {-rowWidth / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x),
                          -row * (cellSize.y + spacing.y)},
                         cellSize);
            }
            // The owner and the data are set before SetList runs.
            entry->owner = this;
            entry->ballSkinData = ballDatas[i];
            entry->SetList();
            panelBallLists.emplace_back(entry);
        }
    }
    const int equipped = BallSkins::Equipped();
    if (equipped >= 0 && equipped < static_cast<int>(panelBallLists.size()))
        if (PanelBallSkinList* e = panelBallLists[static_cast<size_t>(equipped)].Get()) e->Select();
}

// The first sprite with the name wins; empty entries are skipped, and an unknown name gives null.
std::shared_ptr<engine::Sprite> PanelBallSkin::GetBallSprite(const std::string& name) const {
    for (const auto& s : ballSprites)
        if (s && s->name() == name) return s;
    return nullptr;
}

}  // namespace game
