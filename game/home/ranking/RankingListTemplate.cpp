// The ranking row: medal or rank, flag, name, score, turn, on a rounded strip as wide as
// the list and kRowHeight apart.
#include "game/home/ranking/RankingListTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiRect.h"
#include "game/content/MedalArt.h"
#include "game/content/UiKit.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/home/ranking/RankingList.h"

namespace game {

namespace {

using engine::Vec2;

// Anchor and pivot are both at the left middle, so `left` is the distance from the row's left edge
// to the column's. The text starts empty and is written by SetList.
engine::Text* Column(engine::UiRect* row, const std::string& name, float left, float width, float size, bool bold,
                     engine::Color colour, engine::Text::Align align) {
    engine::Text* t = UiKit::Label(row, "", size, colour, bold, align, name);
    t->rect()->Place({0, 0.5f}, {0, 0.5f}, {left, 0}, {width, RankingListLayout::kHeight});
    t->raycastTarget = false;
    return t;
}

// Builds one row without a parent; whoever creates it attaches and positions it. Every part that
// SetList changes is stored in the RankingList component here.
engine::GameObject* BuildRow() {
    using L = RankingListLayout;
    engine::UiRect* row = engine::UiRect::Create("RankingList");
    // Anchored across the parent's top with a top pivot, the row follows the list's width, and its
    // y position alone decides where it stands in the list.
    row->SetAnchors({0, 1}, {1, 1});
    row->pivot = {0.5f, 1};
    row->sizeDelta = {0, L::kHeight};
    auto* bg = row->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(bg, Palette::PanelLight, 18, false);

    auto* list = row->gameObject()->Add<RankingList>();
    list->textRank = Column(row, "TextRank", L::kRankLeft, L::kRankWidth, UiKit::kHud + 4, true,
                            Palette::TextPrimary, engine::Text::Align::MiddleCenter);
    // All three medals sit on the same spot, centred over the rank column, and start hidden;
    // SetList shows at most one of them and hides the rank text for it. Index i holds the medal
    // for rank i + 1.
    for (int i = 0; i < 3; ++i) {
        engine::UiRect* m = engine::UiRect::Create("Medal" + std::to_string(i + 1), row);
        m->Place({0, 0.5f}, {0.5f, 0.5f}, {L::kRankLeft + L::kRankWidth / 2, 0}, {84, 84});
        auto* img = m->gameObject()->Add<engine::Image>();
        img->sprite = MedalArt::Medal(i + 1);
        img->preserveAspect = true;
        img->raycastTarget = false;
        m->gameObject()->SetActive(false);
        list->medal[i] = img;
    }
    engine::UiRect* flag = engine::UiRect::Create("ImageFlag", row);
    // The flag gets no sprite here, because SetList chooses it for each record. A sprite of
    // another shape keeps its proportions inside the 72 by 48 box.
    flag->Place({0, 0.5f}, {0, 0.5f}, {L::kFlagLeft, 0}, {72, 48});
    auto* flagImg = flag->gameObject()->Add<engine::Image>();
    flagImg->preserveAspect = true;
    flagImg->raycastTarget = false;
    list->imageFlag = flagImg;
    list->textName = Column(row, "TextName", L::kNameLeft, L::kNameWidth, UiKit::kBody, false, Palette::TextPrimary,
                            engine::Text::Align::MiddleLeft);
    list->textName->SetFit(UiKit::kSmall);  // a long name shrinks, then ends in "…", inside its column

    // Score and turn keep to the right edge whatever the list's width.
    engine::Text* score = UiKit::Label(row, "", UiKit::kHud, Palette::Accent, true, engine::Text::Align::MiddleRight,
                                       "TextScore");
    // The score's right edge stands kTurnWidth + 36 from the row's right side. The turn column
    // below begins at kTurnWidth + 20, which leaves a gap of 16 between them.
    score->rect()->Place({1, 0.5f}, {1, 0.5f}, {-L::kTurnWidth - 36, 0}, {L::kScoreWidth, L::kHeight});
    score->raycastTarget = false;
    list->textScore = score;
    engine::Text* turn = UiKit::Label(row, "", UiKit::kBody, Palette::TextSecondary, false,
                                      engine::Text::Align::MiddleRight, "TextTurn");
    turn->rect()->Place({1, 0.5f}, {1, 0.5f}, {-20, 0}, {L::kTurnWidth, L::kHeight});
    turn->raycastTarget = false;
    list->textTurn = turn;
    return row->gameObject();
}

}  // namespace

const engine::Template& RankingListTemplate() {
    // Made once, on the first call, and kept until the program ends, so callers may hold on to its
    // address, as the ranking panel does.
    static const engine::Template t{"RankingList", BuildRow};
    return t;
}

}  // namespace game
