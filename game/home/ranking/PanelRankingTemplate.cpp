// The ranking panel: title bar (with the button to the game-services leaderboard), a card
// with the column heads and the scrolling list (or the loading indicator, or the
// unavailable line), and the player's own row below it.
#include "game/home/ranking/PanelRanking.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiRect.h"
#include "game/content/FlagArt.h"
#include "game/content/UiKit.h"
#include "game/home/hub/PanelFrame.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/home/ranking/RankingList.h"
#include "game/home/ranking/RankingListTemplate.h"
#include "game/content/ButtonBase.h"
#include "game/scenes/PlayManager.h"

namespace game {

namespace {

using engine::Vec2;
constexpr float kMyCardHeight = 148;
constexpr float kHeadHeight = 52;
constexpr float kLeaderboardButtonWidth = 300;

// Returns the image rather than the rect; the new card has no position yet, so the caller must
// place it.
engine::Image* Card(engine::UiRect* parent, const std::string& name) {
    engine::UiRect* r = engine::UiRect::Create(name, parent);
    auto* img = r->gameObject()->Add<engine::Image>();
    engine::UiArt::MakeRounded(img, Palette::Panel, UiKit::kRadius, true);
    return img;
}

// The head is a strip across the card's top edge, 12 units in from the left, right and top: its
// offsets run from -64 to -12, which is kHeadHeight (52) high.
void Head(engine::UiRect* card) {
    using L = RankingListLayout;
    engine::UiRect* head = engine::UiRect::Create("Head", card);
    head->SetAnchors({0, 1}, {1, 1});
    head->pivot = {0.5f, 1};
    head->SetOffsets({12, -12 - kHeadHeight}, {-12, -12});
    // Each label is placed by its own centre, so x is the middle of the column: its left edge plus
    // half its width, or the negative of that when anchored to the right edge.
    auto label = [&](const std::string& text, Vec2 anchor, float x, float w, engine::Text::Align align) {
        engine::Text* t = UiKit::Label(head, text, UiKit::kSmall, Palette::TextSecondary, true, align, "Head " + text);
        t->rect()->Place(anchor, {0.5f, 0.5f}, {x, 0}, {w, kHeadHeight});
        t->raycastTarget = false;
    };
    label("RANK", {0, 0.5f}, L::kRankLeft + L::kRankWidth / 2, L::kRankWidth, engine::Text::Align::MiddleCenter);
    // The centre lies 150 in from kFlagLeft, half of the width of 300, so the text starts exactly
    // at the flag's left edge.
    label("PLAYER", {0, 0.5f}, L::kFlagLeft + 150, 300, engine::Text::Align::MiddleLeft);  // over flag and name
    // The right edge comes out at kTurnWidth + 36 from the head's right side, the same as the
    // score text of a row, so heading and numbers line up.
    label("SCORE", {1, 0.5f}, -L::kTurnWidth - 36 - L::kScoreWidth / 2, L::kScoreWidth,
          engine::Text::Align::MiddleRight);
    label("TURN", {1, 0.5f}, -20 - L::kTurnWidth / 2, L::kTurnWidth + 20, engine::Text::Align::MiddleRight);
}

}  // namespace

// Builds the frame first, then the list card with its overlays, then the player's card, and hands
// each part to the panel as it is made. The panel's methods rely on these references.
PanelRanking* BuildPanelRanking(engine::UiRect* parent) {
    PanelFrame frame = PanelFrame::Build(parent, "PanelRanking", "Ranking");
    auto* panel = frame.root->gameObject()->Add<PanelRanking>();
    panel->canvasGroup = frame.group;
    // The panel keeps a plain pointer; the template is a function-local static, so it outlives the
    // panel's use of it.
    panel->pRankingList = &RankingListTemplate();
    panel->flagSprites = FlagArt::All();
    // The listener holds a Ref and checks it at the click instead of relying on a raw pointer.
    frame.close->onClick.AddListener([p = engine::Ref<PanelRanking>(panel)] {
        if (PanelRanking* r = p.Get()) r->Close();
    });
    // The game-services leaderboard opens over the panel as a layer of its own, so the back
    // key closes it and leaves the panel. Top right: the coin bar is hidden here.
    ButtonBase* board = UiKit::Button(frame.root, "Leaderboard", ButtonStyle::Secondary,
                                      {kLeaderboardButtonWidth, UiKit::kButtonHeight}, "ButtonLeaderboard");
    board->rect()->Place({1, 1}, {1, 1}, {-UiKit::kMargin, -UiKit::kMargin},
                         {kLeaderboardButtonWidth, UiKit::kButtonHeight});
    board->onClick.AddListener([] {
        if (PlayManager* pm = PlayManager::Instance()) pm->ShowLeaderboardUI();
    });

    // The list card, above the player's own card.
    engine::Image* listCard = Card(frame.content, "ListCard");
    // The bottom inset keeps the player's card (148) and one margin free, so the two cards do not
    // overlap.
    listCard->rect()->Stretch({0, kMyCardHeight + UiKit::kMargin}, {0, 0});
    Head(listCard->rect());
    engine::UiRect* view = engine::UiRect::Create("Viewport", listCard->rect());
    // The top inset of 68 clears the head, which ends 64 below the card's top, and leaves a gap of
    // 4.
    view->Stretch({12, 12}, {12, 12 + kHeadHeight + 4});
    view->gameObject()->Add<engine::RectMask>();
    // Catches presses between rows, so the whole card scrolls.
    auto* catcher = view->gameObject()->Add<engine::Image>();
    // Fully transparent, yet still a raycast target, so it takes presses without being seen.
    catcher->color = {0, 0, 0, 0};
    catcher->raycastTarget = true;
    auto* scroll = view->gameObject()->Add<engine::ScrollRect>();
    engine::UiRect* content = engine::UiRect::Create("Content", view);
    // Anchored across the top with a top pivot, the content takes the viewport's width and grows
    // downwards. Its height stays 0 until Fill sets it from the number of rows.
    content->SetAnchors({0, 1}, {1, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    scroll->content = content;
    panel->content = content;
    panel->scroll = scroll;

    // The loading indicator and the unavailable line stand in the list's place.
    engine::UiRect* loadingRoot = engine::UiRect::Create("Loading", listCard->rect());
    loadingRoot->Stretch();
    auto* group = loadingRoot->gameObject()->Add<engine::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    engine::Image* spinner = UiKit::Icon(loadingRoot, UiKit::kSpriteSpinner, {120, 120}, "Spinner");
    spinner->raycastTarget = false;
    loadingRoot->gameObject()->SetActive(false);
    // The group and the spinner's transform are handed over separately, because Loading passes
    // both to LoadingAnim::Apply.
    panel->canvasGroupLoading = group;
    panel->loading = spinner->transform();

    engine::Text* unavailable = UiKit::Label(listCard->rect(), PanelRanking::kUnavailable, UiKit::kBody,
                                             Palette::TextSecondary, true, engine::Text::Align::MiddleCenter,
                                             "TextUnavailable");
    unavailable->raycastTarget = false;
    unavailable->gameObject()->SetActive(false);
    panel->textUnavailable = unavailable;

    // The player's own row.
    engine::Image* myCard = Card(frame.content, "MyCard");
    // Pinned to the bottom edge at full width, with a fixed height of 148.
    myCard->rect()->SetAnchors({0, 0}, {1, 0});
    myCard->rect()->pivot = {0.5f, 0};
    myCard->rect()->SetOffsets({0, 0}, {0, kMyCardHeight});
    // The player's row comes from the same template as the list rows but is never added to
    // rankingLists, so the loops in Fill neither overwrite nor hide it.
    engine::GameObject* mine = engine::CreateFromTemplate(RankingListTemplate());
    mine->SetName("MyRankingList");
    mine->transform()->SetParent(myCard->transform(), false);
    auto* mineRect = mine->Get<engine::UiRect>();
    // The template anchors a row to its parent's top; here it is moved to the card's middle, with
    // half its height above and half below the centre line.
    mineRect->SetAnchors({0, 0.5f}, {1, 0.5f});
    mineRect->pivot = {0.5f, 0.5f};
    mineRect->SetOffsets({18, -RankingListLayout::kHeight / 2}, {-18, RankingListLayout::kHeight / 2});
    RankingList* myRow = mine->Get<RankingList>();
    // Needed for the default flag. The row's run stays 0, so a tap on it fetches nothing.
    myRow->panel = panel;
    if (engine::Text* name = myRow->textName.Get()) name->color = Palette::Accent;
    // Hidden until the first SetList, which fills the row and switches it on.
    mine->SetActive(false);
    panel->myRankingList = myRow;
    frame.root->gameObject()->SetActive(false);
    return panel;
}

}  // namespace game
