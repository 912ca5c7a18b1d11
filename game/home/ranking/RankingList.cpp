/*
 * Fills one ranking row and turns a tap on it into a replay request to its panel. Rows are reused
 * between fills, so SetList sets every visible part anew.
 */
#include "game/home/ranking/RankingList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/FlagArt.h"
#include "game/data/Utility.h"
#include "game/home/ranking/PanelRanking.h"

namespace game {

void RankingList::OnPointerClick(const engine::PointerEvent& e) {
    // The distance is compared squared, which avoids a root: a move of (15, 20) gives 625, above
    // 24 * 24 = 576, and counts as a drag.
    const engine::Vec2 moved = e.position - e.pressPosition;
    if (run <= 0 || moved.x * moved.x + moved.y * moved.y > kTapSlop * kTapSlop) return;
    if (PanelRanking* p = panel.Get()) p->WatchRun(run);
}

void RankingList::SetList(int rank, std::shared_ptr<engine::Sprite> flag, const std::string& name, int score,
                          int turn) {
    for (auto& m : medal)
        if (engine::Image* img = m.Get()) img->gameObject()->SetActive(false);

    engine::Text* rankText = textRank.Get();
    // A medal needs a real score as well as rank 1 to 3; without a medal image the rank is written
    // as a number.
    if (score > 0 && rank >= 1 && rank <= 3 && medal[rank - 1]) {
        if (rankText) rankText->gameObject()->SetActive(false);
        medal[rank - 1]->gameObject()->SetActive(true);
    } else if (rankText) {
        rankText->gameObject()->SetActive(true);
        rankText->SetText(rank == 0 || score == 0 ? "-" : std::to_string(rank));
    }

    if (!flag)
        if (PanelRanking* p = panel.Get()) flag = p->GetLangFlag(FlagArt::kDefault);
    if (engine::Image* img = imageFlag.Get()) img->sprite = flag;

    if (engine::Text* t = textName.Get()) t->SetText(name);
    const bool scored = score != 0;
    if (engine::Text* t = textScore.Get()) t->SetText(scored ? Utility::ChangeThousandsSeparator(score) : "-");
    if (engine::Text* t = textTurn.Get()) t->SetText(scored ? std::to_string(turn) : "-");

    // Fill may have hidden this row when an earlier list was shorter.
    gameObject()->SetActive(true);
}

}  // namespace game
