#include "game/services/PlayGamesController.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/GameServices.h"
#include "game/data/GameData.h"
#include "game/scenes/CtrBase.h"
#include "game/replay/LastReplay.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ScoreService.h"

namespace game {

namespace {
// Outside the home scene there is no header to refresh, and the controller does nothing.
void RefreshHomeInfo() {
    PlayManager* pm = PlayManager::Instance();
    if (CtrBase* current = pm ? pm->currentBase() : nullptr) current->SetMyInfoMyPage();
}
}  // namespace

void PlayGamesController::AddScoreToLeaderBoard(const std::string& leaderBoard, int score) {
    engine::GameServices* gs = engine::GameServices::Instance();
    if (!gs || !gs->IsSignedIn()) return;
    gs->ReportScore(score, leaderBoard, [](bool) {});
}

void PlayGamesController::ReportRun(int turn, long long score) {
    const std::string path = LastReplay::Path();
    if (path.empty()) return;
    LastReplay::Set("");
    ScoreService::Report(path, turn, score);
}

void PlayGamesController::ShowLeaderBoard() {
    engine::GameServices* gs = engine::GameServices::Instance();
    if (gs && gs->IsSignedIn()) gs->ShowLeaderboard();
}

void PlayGamesController::OnStart() {
    engine::KeepAcrossScenes(gameObject());
    auto failed = [](const std::string& why) {
        engine::Log::Error("Game services set-up failed: " + why);
        if (!GameData::NickNameChosen()) GameData::SetNickName("Unknown User");
        RefreshHomeInfo();
    };
    engine::GameServices* gs = engine::GameServices::Instance();
    if (!gs) {
        failed("no game-services client");
        return;
    }
    try {
        gs->Configure();
        gs->Initialize();
        gs->SetDebugLog(true);
        gs->Activate();
        gs->SignIn([](bool) {});
        // The name as the client reports it now; the sign-in may still be under way. A
        // nickname the player chose is theirs and survives every start.
        if (!GameData::NickNameChosen()) GameData::SetNickName(gs->DisplayName());
        RefreshHomeInfo();
    } catch (const std::exception& e) {
        failed(e.what());
    }
}

}  // namespace game
