#pragma once
// One row of the ranking: a medal or the rank, a flag, the name, the score and the turn.
// A row of the score service's list knows its run; a tap on it (not a drag of the list)
// asks the panel to fetch and show that run's replay.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerClick.h"

namespace engine {
class Image;
class Text;
class Sprite;
}  // namespace engine

namespace game {

class PanelRanking;

class RankingList : public engine::Component, public engine::IPointerClick {
public:
    // Farther than this from the press (window pixels), a release ends a drag, not a tap.
    static constexpr float kTapSlop = 24;

    engine::Ref<engine::Image> medal[3];  // ranks 1, 2, 3
    engine::Ref<engine::Text> textRank;
    engine::Ref<engine::Image> imageFlag;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::Text> textTurn;
    // The panel that made the row; it holds the default flag.
    engine::Ref<PanelRanking> panel;
    long long run = 0;  // the run whose replay a tap shows; 0: none

    void OnPointerClick(const engine::PointerEvent& e) override;

    // Fills and shows the row. Without a flag the panel's "flag_default" is shown.
    void SetList(int rank, std::shared_ptr<engine::Sprite> flag, const std::string& name, int score, int turn);
};

}  // namespace game
