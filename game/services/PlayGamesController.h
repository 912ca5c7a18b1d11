#pragma once
// The game-services set-up of the home scene: when it starts it configures the client,
// signs the player in and takes the player's service name as the nickname. Also the
// door for reporting a score and showing the leaderboard.
#include <string>

#include "engine/core/Component.h"

namespace game {

class PlayGamesController : public engine::Component {
public:
    static inline bool isAuthenticated = false;  // kept for the account set-up; nothing reads it

    // Reports a score when the player is signed in; dropped otherwise, nothing retried.
    static void AddScoreToLeaderBoard(const std::string& leaderBoard, int score);
    // Hands the replay of the run that just ended (LastReplay) to the score service, which
    // queues it while a ranking server is set; the replay is handed over once.
    static void ReportRun(int turn, long long score);
    // Opens the leaderboard screen when the player is signed in.
    static void ShowLeaderBoard();

protected:
    void OnStart() override;
};

}  // namespace game
