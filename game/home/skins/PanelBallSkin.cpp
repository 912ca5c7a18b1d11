/*
 * Lays the ball skins out as a grid of template entries and selects the equipped one. SetData
 * builds the grid only while the entry list is empty, so later calls just select again.
 */
#include "game/home/skins/PanelBallSkin.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiRect.h"
#include "game/content/BallSkins.h"
#include "game/home/skins/PanelBallSkinList.h"

namespace game {

void PanelBallSkin::SetData() {
    if (panelBallLists.empty() && pListSlot) {
        engine::UiRect* parent = listTransform.Get();
        // Every skin on one screen: a window shorter than the grid shrinks the cells alike.
        const int rows = (static_cast<int>(ballDatas.size()) + columns - 1) / columns;
        // Unscaled size: n cells and the n - 1 gaps between them. The row count is rounded up, so
        // 10 skins in 4 columns take 3 rows.
        const float gridW = columns * cellSize.x + (columns - 1) * spacing.x;
        const float gridH = rows * cellSize.y + (rows - 1) * spacing.y;
        float scale = 1;
        if (parent && rows > 0) {
            const engine::Vec2 room = parent->size();
            // The tighter direction wins, and the 1 keeps a roomy window from enlarging the cells.
            // A room of 600 for a grid of 800 gives 0.75.
            scale = std::min({1.f, room.x / gridW, room.y / gridH});
        }
        for (size_t i = 0; i < ballDatas.size(); ++i) {
            ballDatas[i].id = static_cast<int>(i);
            engine::GameObject* go = engine::CreateFromTemplate(*pListSlot);
            auto* entry = go ? go->Get<PanelBallSkinList>() : nullptr;
            if (!entry) continue;
            go->SetName("BallSkinSlot" + std::to_string(i));  // one name per skin, for tests and the bot
            if (parent) go->transform()->SetParent(parent->transform(), false);
            if (auto* r = go->Get<engine::UiRect>()) {
                const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
                const engine::Vec2 step = (cellSize + spacing) * scale;
                // Offsets run from the parent's top centre. With 4 columns of 100 and gaps of 20
                // at scale 1, gridW is 460 and the columns sit at -180, -60, 60 and 180. The cell
                // size goes in unscaled because the transform is scaled below.
                r->Place({0.5f, 1}, {0.5f, 1},
                         {(-gridW / 2 + cellSize.x / 2) * scale + col * step.x, -row * step.y}, cellSize);
                go->transform()->SetLocalScale(scale);
            }
            entry->owner = this;
            entry->ballSkinData = ballDatas[i];
            entry->SetList();
            panelBallLists.emplace_back(entry);
        }
    }
    const int equipped = BallSkins::Equipped();
    // An equipped number outside the list selects nothing.
    if (equipped >= 0 && equipped < static_cast<int>(panelBallLists.size()))
        if (PanelBallSkinList* e = panelBallLists[static_cast<size_t>(equipped)].Get()) e->Select();
}

std::shared_ptr<engine::Sprite> PanelBallSkin::GetBallSprite(const std::string& name) const {
    for (const auto& s : ballSprites)
        if (s && s->name() == name) return s;
    return nullptr;
}

}  // namespace game
