#pragma once
// Identifiers of the game-services account. They belong to a deployment; a release
// build passes its own with -D.
#include <string>

#ifndef VOLLEY_LEADERBOARD_HIGHSCORE
#define VOLLEY_LEADERBOARD_HIGHSCORE "volley.leaderboard.highscore"
#endif
#ifndef VOLLEY_ACHIEVEMENT_500
#define VOLLEY_ACHIEVEMENT_500 "volley.achievement.score500"
#endif
#ifndef VOLLEY_ACHIEVEMENT_750
#define VOLLEY_ACHIEVEMENT_750 "volley.achievement.score750"
#endif
#ifndef VOLLEY_ACHIEVEMENT_1000
#define VOLLEY_ACHIEVEMENT_1000 "volley.achievement.score1000"
#endif

namespace game {

class GPGIds {
public:
    // The best-score leaderboard the game-over report goes to.
    static inline const std::string leaderboard_highscore = VOLLEY_LEADERBOARD_HIGHSCORE;
    // Reaching 500, 750 and 1000 points; nothing unlocks them yet.
    static inline const std::string achievement_500 = VOLLEY_ACHIEVEMENT_500;
    static inline const std::string achievement_750 = VOLLEY_ACHIEVEMENT_750;
    static inline const std::string achievement_1000 = VOLLEY_ACHIEVEMENT_1000;
};

}  // namespace game
