/*
 * Builds the whole leaderboard panel anew on each ShowLeaderboard and destroys it in Close. The
 * canvas is kept across scenes and paired with a layer rooted at it, so presses elsewhere are
 * refused while it is on top. The back key and the close button both end in Close. Positions
 * inside the panel are offsets from its centre, with y up.
 */
#include "engine/ui/LeaderboardOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace engine {

LeaderboardOverlay::~LeaderboardOverlay() { Close(); }

std::string LeaderboardOverlay::Grouped(long long n) {
    // The sign is set aside so it is not counted as a digit; otherwise -123456 would become
    // "-,123,456".
    bool neg = n < 0;
    std::string d = std::to_string(neg ? -n : n);
    std::string out;
    for (size_t i = 0; i < d.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left.
        if (i > 0 && (d.size() - i) % 3 == 0) out += ',';
        out += d[i];
    }
    return neg ? "-" + out : out;
}

void LeaderboardOverlay::ShowLeaderboard(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& top) {
    // Needed for a second call while open: LayerHandle::Open ignores a handle that is already
    // open, and the old panel would stay.
    Close();
    Canvas* canvas = Canvas::Create("LeaderboardOverlay", kSortingOrder);
    canvas->ignoresDispatcher = true;
    KeepAcrossScenes(canvas->gameObject());
    root_ = canvas->gameObject();
    layer_.Open("Leaderboard", root_.Get(), [this] { Close(); });
    UiRect* root = canvas->rootRect();
    UiFactory::Dim(root);

    const float rowH = 72, width = 640;
    int rows = std::min<int>(kRows, static_cast<int>(top.size()));
    // An empty list still gets one row's height, for the "No scores yet" label.
    float listH = std::max(1, rows) * rowH;
    float header = leaderboardId.empty() ? 124 : 156;
    // Header, list, a gap of 40, the button's 96 and a bottom margin of 48. Ten rows with a board
    // id give 156 + 720 + 184 = 1060; no rows and no id give 380.
    float height = header + listH + 40 + 96 + 48;
    Image* panel = UiFactory::Panel(root, "Panel", {width, height});
    UiRect* p = panel->rect();
    float y = height * 0.5f - 70;
    UiFactory::Label(p, "Title", "Leaderboard", UiStyle::title, UiStyle::text, true, Text::Align::MiddleCenter,
                     {width - 48, 72})
        ->rect()
        ->SetAnchoredPosition({0, y});
    if (!leaderboardId.empty())
        UiFactory::Label(p, "Board", leaderboardId, UiStyle::small, UiStyle::textSecondary, false,
                         Text::Align::MiddleCenter, {width - 48, 30})
            ->rect()
            ->SetAnchoredPosition({0, y - 46});
    // Centre of the first row, half a row below the header; later rows step down by rowH.
    y = height * 0.5f - header - rowH * 0.5f;
    if (rows == 0) {
        UiFactory::Label(p, "Empty", "No scores yet", UiStyle::body, UiStyle::textSecondary, false,
                         Text::Align::MiddleCenter, {width - 48, rowH})
            ->rect()
            ->SetAnchoredPosition({0, y});
    }
    for (int i = 0; i < rows; ++i) {
        const LeaderboardEntry& e = top[static_cast<size_t>(i)];
        UiRect* row = UiFactory::Rect(p, "Row" + std::to_string(i + 1), {width - 48, rowH - 8}, {0, y - i * rowH});
        if (i % 2 == 0) {
            Image* shade = row->gameObject()->Add<Image>();
            shade->color = UiStyle::backgroundLight;
            shade->raycastTarget = false;
        }
        // Goes by rank, not row index, so entries tied at rank 1 are all accented.
        Color c = e.rank == 1 ? UiStyle::accent : UiStyle::text;
        // The row is 592 wide, so its left edge is at -296. The rank box is centred at -252, the
        // name box starts at -200, and the score box ends 24 short of the right edge.
        UiFactory::Label(row, "Rank", std::to_string(e.rank), UiStyle::hud, c, true, Text::Align::MiddleCenter, {72, rowH})
            ->rect()
            ->SetAnchoredPosition({-(width - 48) * 0.5f + 44, 0});
        Text* name = UiFactory::Label(row, "Name", e.name, UiStyle::body, c, false, Text::Align::MiddleLeft,
                                      {300, rowH});
        name->SetWrap(false);
        name->rect()->SetAnchoredPosition({-(width - 48) * 0.5f + 96 + 150, 0});
        UiFactory::Label(row, "Score", Grouped(e.score), UiStyle::hud, c, true, Text::Align::MiddleRight, {180, rowH})
            ->rect()
            ->SetAnchoredPosition({(width - 48) * 0.5f - 24 - 90, 0});
    }
    Button* close = UiFactory::MakeButton(p, "Button_Close", "Close", {320, 96}, true);
    // The bottom margin plus half the button's height.
    close->rect()->SetAnchoredPosition({0, -height * 0.5f + 48 + 48});
    close->onClick.AddListener([this] { Close(); });
}

// Does nothing when no panel is open. Popping the layer here avoids waiting for BeginFrame to
// notice the destroyed root.
void LeaderboardOverlay::Close() {
    if (GameObject* g = root_.Get()) Destroy(g);
    root_ = nullptr;
    layer_.Close();
}

}  // namespace engine
