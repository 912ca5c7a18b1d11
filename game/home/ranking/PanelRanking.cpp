/*
 * Drives the ranking as routines that poll their requests once a frame. ShowRanking hides the
 * list, turns the loading indicator on and starts LoadRankingScoreCo, which starts a read through
 * GetData and watches readFinished_ and isRankingDataLoad to learn how it went. The read leaves
 * its records in rankingDatas and the player's row in myServerRow_, and Fill copies both into the
 * rows. UIReset makes those rows, so it must run before the first fill. A tap on a row comes back
 * through WatchRun, a separate routine that shares the loading indicator.
 */
#include "game/home/ranking/PanelRanking.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/app/App.h"
#include "engine/core/Trace.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/net/WebGet.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/data/GameData.h"
#include "game/home/ranking/RankingList.h"
#include "game/replay/ReplayFormat.h"
#include "game/replay/ReplayWatch.h"
#include "game/scenes/LoadingAnim.h"
#include "game/services/ScoreServer.h"

namespace game {

namespace {

bool SaveReplay(const std::string& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    // The replay goes into a subfolder that may not exist on the first watch; a folder that is
    // already there is not an error here.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    return engine::TextFile::WriteAtomic(path, bytes, error);
}

}  // namespace

std::string PanelRanking::DataFolder() {
    const std::string file = engine::Assets::FindFile(kFileName);
    // Only the folder is returned, because GetRankingDataCo appends kFileName again when it builds
    // the path.
    if (!file.empty()) return std::filesystem::path(file).parent_path().string();
    const auto& dirs = engine::Assets::SearchDirs();
    return dirs.empty() ? std::string(".") : dirs.front();
}

void PanelRanking::OnCreate() {
    // A path set before this call is kept, so the list can be pointed at another folder or a web
    // address.
    if (streamingPath.empty()) streamingPath = DataFolder();
}

void PanelRanking::UIReset() {
    PanelBase::UIReset();
    if (engine::UiRect* c = content.Get()) c->gameObject()->SetActive(false);
    ShowUnavailable(false);
    // The rows are made once; a second reset reuses them instead of adding 100 more.
    if (!rankingLists.empty() || !pRankingList || !content) return;
    rankingLists.reserve(kRowCount);
    for (int i = 0; i < kRowCount; ++i) {
        engine::GameObject* row = engine::CreateFromTemplate(*pRankingList);
        // Stopping early just leaves fewer rows; Fill works with however many there are.
        if (!row) break;
        row->transform()->SetParent(content->transform(), false);
        // Rows hang downwards from the top of the content: row 0 at 0, row 1 at -132, row 2 at
        // -264.
        if (auto* r = row->Get<engine::UiRect>()) r->SetAnchoredPositionY(-kRowHeight * static_cast<float>(i));
        row->SetActive(false);
        RankingList* list = row->Get<RankingList>();
        // The row needs its panel for the default flag and to pass on a tap.
        if (list) list->panel = this;
        rankingLists.emplace_back(list);
    }
}

void PanelRanking::ShowRanking() {
    Loading(true);
    if (engine::UiRect* c = content.Get()) c->gameObject()->SetActive(false);
    ShowUnavailable(false);
    StartRoutine(LoadRankingScoreCo());
}

engine::Routine PanelRanking::LoadRankingScoreCo() {
    // Cleared before the read starts, so the end of an earlier read is not taken for the end of
    // this one.
    readFinished_ = false;
    GetData();
    // A failed read ends the wait too, unless an earlier read left records to show.
    while (!isRankingDataLoad && !readFinished_) co_await engine::NextFrame();

    if (!isRankingDataLoad) {
        // The player's own row needs no list.
        FillMyRow();
        Loading(false);
        ShowUnavailable(true);
        engine::Trace::Event("ranking", {{"rows", 0}});
        co_return;
    }
    Fill();
    co_await engine::NextFrame();
    if (engine::UiRect* c = content.Get()) c->gameObject()->SetActive(true);
    Loading(false);
    engine::Trace::Event("ranking", {{"rows", shownRows_}});
}

void PanelRanking::FillMyRow() {
    RankingList* mine = myRankingList.Get();
    if (!mine) return;
    // Ranks start at 1, so 0 means the service has given no row yet. The name is the local one in
    // both cases; a server row without a country gets the "kr" flag.
    if (myServerRow_.rank > 0) {
        const RankingData& r = myServerRow_;
        mine->SetList(r.rank, GetLangFlag(r.countryName.empty() ? "kr" : r.countryName), GameData::NickName(),
                      r.score, r.turn);
        return;
    }
    // With no server row, the local best score and turn stand in with rank 999. A best score of 0
    // makes SetList show dashes instead of the 999.
    mine->SetList(999, GetLangFlag("kr"), GameData::NickName(), GameData::BestScore(), GameData::Turn());
}

void PanelRanking::Fill() {
    FillMyRow();
    // The shorter of the two sets the count: 120 records with 100 rows fill 100, while 30 records
    // fill 30 and leave 70 rows to be hidden below.
    const std::size_t n = std::min(rankingDatas.size(), rankingLists.size());
    for (std::size_t i = 0; i < n; ++i) {
        const RankingData& r = rankingDatas[i];
        if (RankingList* row = rankingLists[i].Get()) {
            // A null flag, from an empty or an unknown country code, makes the row fall back to
            // the default flag.
            row->SetList(r.rank, r.countryName.empty() ? nullptr : GetLangFlag(r.countryName), r.userName, r.score,
                         r.turn);
            // Without a score service there is nowhere to fetch a replay from, so the run is
            // dropped and a tap on the row does nothing.
            row->run = servicesAddress.empty() ? 0 : r.run;
        }
    }
    for (std::size_t i = n; i < rankingLists.size(); ++i)
        if (RankingList* row = rankingLists[i].Get()) row->gameObject()->SetActive(false);
    shownRows_ = static_cast<int>(n);
    // The list is as long as its rows, so scrolling ends at the last one.
    if (engine::UiRect* c = content.Get()) c->sizeDelta.y = kRowHeight * static_cast<float>(n);
    if (engine::ScrollRect* s = scroll.Get()) s->ScrollToTop();
}

void PanelRanking::GetData() { StartRoutine(GeteDataCo()); }

engine::Routine PanelRanking::GeteDataCo() {
    co_await GetRankingDataCo();
    // The player's rank is asked for only after the list was read. readFinished_ is set after
    // both, so a first fill already has the player's row; a failed rank request does not fail the
    // read.
    if (!servicesAddress.empty() && lastReadOk_) co_await GetMyRankCo();
    readFinished_ = true;
    if (lastReadOk_) isRankingDataLoad = true;
}

engine::Routine PanelRanking::GetMyRankCo() {
    const std::string auth = ScoreServer::AuthHeader(servicesAddress);
    if (auth.empty()) co_return;  // not registered yet, or no token may go there
    auto get = std::make_unique<engine::WebRequest>(
        engine::HttpRequest{"GET", servicesAddress + "/v1/ranking/me", {auth}, {}}, webTimeoutSeconds);
    while (!get->Done()) co_await engine::NextFrame();
    // ParseList accepts only arrays, so a body of {"rank":7} is wrapped into [{"rank":7}]. If the
    // request or the parse fails, or no record comes out, myServerRow_ keeps what an earlier read
    // gave it.
    std::vector<RankingData> mine;
    std::string error;
    // The answer is one record of the list's own format.
    if (get->Result().ok && RankingData::ParseList("[" + get->Result().body + "]", mine, error) && !mine.empty())
        myServerRow_ = mine.front();
}

engine::Routine PanelRanking::GetRankingDataCo() {
    // There are two sources: the score service when an address is set, otherwise the named file
    // under streamingPath, which is itself fetched when that path is a URL.
    const std::string path = servicesAddress.empty() ? streamingPath + "/" + kFileName : servicesAddress + "/v1/ranking";
    std::string text, error;
    bool read = false;
    if (engine::WebGet::IsUrl(path)) {
        // Held by this routine: closing the panel stops the routine and abandons the fetch.
        auto get = std::make_unique<engine::WebGet>(path, webTimeoutSeconds);
        while (!get->Done()) co_await engine::NextFrame();
        read = get->Result().ok;
        if (read) text = get->Result().body;
        else error = get->Result().error;
    } else {
        read = engine::TextFile::Read(path, text, error);
    }
    // Parsed into a local list and moved over only on success, so a failed read leaves the earlier
    // records in rankingDatas untouched.
    std::vector<RankingData> records;
    if (read) read = RankingData::ParseList(text, records, error);
    lastReadOk_ = read;
    if (!read) {
        engine::Log::Warning("Ranking: cannot use " + path + ": " + error);
        co_return;
    }
    rankingDatas = std::move(records);
}

void PanelRanking::WatchRun(long long run) {
    // One fetch at a time: the replays share one file and one indicator, so a second tap during a
    // fetch is ignored.
    if (fetchingReplay_ || run <= 0 || servicesAddress.empty() || !watch) return;
    StartRoutine(WatchRunCo(run));
}

engine::Routine PanelRanking::WatchRunCo(long long run) {
    fetchingReplay_ = true;
    Loading(true);
    const std::string url = servicesAddress + "/v1/runs/" + std::to_string(run) + "/replay";
    // Held by this routine: closing the panel abandons the fetch.
    auto get = std::make_unique<engine::WebRequest>(engine::HttpRequest{"GET", url, {}, {}}, webTimeoutSeconds,
                                                    ReplayFormat::kMaxBytes);
    while (!get->Done()) co_await engine::NextFrame();
    // The indicator and the flag are reset before the outcome is looked at, so a failed fetch also
    // leaves the panel ready for the next tap.
    Loading(false);
    fetchingReplay_ = false;
    engine::App* app = engine::App::Instance();
    const std::string path = app ? app->dataDir() + "/" + kWatchFile : std::string();
    // This text is logged when there is no app to give a data folder; otherwise a failing
    // SaveReplay replaces it.
    std::string error = "no data folder";
    const bool saved = get->Result().ok && !path.empty() && SaveReplay(path, get->Result().body, error);
    if (!saved) engine::Log::Warning("Ranking: no replay of run " + std::to_string(run) + ": " +
                                     (get->Result().ok ? error : get->Result().error));
    // An empty path tells WatchOrToast that there is nothing to play.
    if (ReplayWatch* w = watch.Get()) w->WatchOrToast(saved ? path : std::string(), ReplayWatch::Screen::Ranking);
}

// Only the code is lowered, so "KR" finds a sprite named "kr", but a sprite with capitals in its
// name would never match. The result is null when no sprite fits.
std::shared_ptr<engine::Sprite> PanelRanking::GetLangFlag(const std::string& code) const {
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& s : flagSprites)
        if (s && s->name() == lower) return s;
    return nullptr;
}

void PanelRanking::Loading(bool value) { LoadingAnim::Apply(canvasGroupLoading.Get(), loading.Get(), value); }

void PanelRanking::ShowUnavailable(bool on) {
    if (engine::Text* t = textUnavailable.Get()) t->gameObject()->SetActive(on);
}

}  // namespace game
