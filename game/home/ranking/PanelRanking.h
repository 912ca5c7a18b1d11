#pragma once
// The ranking panel: a list read from "SampleRankingData.json" in the game's data folder
// (or fetched, when the folder is a web address), and the player's own row below it.
// With a score service set (servicesAddress), the list is the server's top 100 and the
// player's row shows the rank the server gives (999 while it is not known).
// The list is read again each time the panel is shown, behind a loading indicator. When
// no read has ever succeeded and this one fails, the indicator stops and a short line
// says the ranking is unavailable; after one success, its records stay on show.
// Tapping a row of the server's list fetches that run's replay into the data folder and
// watches it; the panel opens again when the replay is over.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/routine/Routine.h"
#include "game/home/ranking/RankingData.h"
#include "game/scenes/PanelBase.h"

namespace engine {
class CanvasGroup;
class Transform;
class UiRect;
class Sprite;
class Text;
class ScrollRect;
}  // namespace engine

namespace game {

class RankingList;
class ReplayWatch;

class PanelRanking : public PanelBase {
public:
    static constexpr int kRowCount = 100;
    static constexpr float kRowHeight = 132;  // canvas units from one row to the next
    static inline const std::string kFileName = "SampleRankingData.json";
    static inline const std::string kUnavailable = "Ranking unavailable";

    engine::Ref<RankingList> myRankingList;
    engine::Ref<engine::UiRect> content;
    const engine::Template* pRankingList = nullptr;
    std::vector<engine::Ref<RankingList>> rankingLists;
    std::vector<RankingData> rankingDatas;
    engine::Ref<engine::CanvasGroup> canvasGroupLoading;
    engine::Ref<engine::Transform> loading;
    std::vector<std::shared_ptr<engine::Sprite>> flagSprites;
    bool isRankingDataLoad = false;
    std::string streamingPath;
    // Shown in place of the list when nothing could be read.
    engine::Ref<engine::Text> textUnavailable;
    engine::Ref<engine::ScrollRect> scroll;
    double webTimeoutSeconds = 8;  // a fetched list that takes longer is unavailable
    std::string servicesAddress;   // the score service; "" reads the shipped file
    engine::Ref<ReplayWatch> watch;
    // Where a fetched replay is kept while it is watched (one file, replaced each time).
    static inline const std::string kWatchFile = "watch/ranking.replay";

    void UIReset() override;
    void ShowRanking();
    void GetData();
    std::shared_ptr<engine::Sprite> GetLangFlag(const std::string& code) const;
    void Loading(bool value);
    // Fetches the replay of a run of the server's list and watches it; a failure toasts.
    void WatchRun(long long run);

    // The folder the ranking file is looked for in: where the asset lookup finds it, or
    // the first asset folder when it is nowhere (the read then fails and says so).
    static std::string DataFolder();
    // The outcome of the last finished read (tests, trace): true when it gave records.
    bool lastReadOk() const { return lastReadOk_; }
    // Rows on show after the last fill.
    int shownRows() const { return shownRows_; }

protected:
    void OnCreate() override;

private:
    engine::Routine LoadRankingScoreCo();
    engine::Routine GeteDataCo();
    engine::Routine GetRankingDataCo();
    engine::Routine GetMyRankCo();
    engine::Routine WatchRunCo(long long run);
    void Fill();
    void FillMyRow();
    void ShowUnavailable(bool on);

    bool readFinished_ = false;  // the read started by the latest ShowRanking has ended
    bool lastReadOk_ = false;
    int shownRows_ = 0;
    // The player's row as the score service last gave it; rank 0 while unknown.
    RankingData myServerRow_;
    bool fetchingReplay_ = false;
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelRanking* BuildPanelRanking(engine::UiRect* parent);

}  // namespace game
