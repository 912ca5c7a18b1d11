#pragma once
// One row of the ranking: a medal or the rank, a flag, the name, the score and the turn.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
class Sprite;
}  // namespace engine

namespace game {

class PanelRanking;

class RankingList : public engine::Component {
public:
    engine::Ref<engine::Image> medal[3];  // ranks 1, 2, 3
    engine::Ref<engine::Text> textRank;
    engine::Ref<engine::Image> imageFlag;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textScore;
    engine::Ref<engine::Text> textTurn;
    // The panel that made the row; it holds the default flag.
    engine::Ref<PanelRanking> panel;

    // Fills and shows the row. Without a flag the panel's "flag_default" is shown.
    void SetList(int rank, std::shared_ptr<engine::Sprite> flag, const std::string& name, int score, int turn);
};

}  // namespace game
