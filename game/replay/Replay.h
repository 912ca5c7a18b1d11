#pragma once
// A recorded run: what decides it and what it claims to have reached. Plain data; the
// file format is ReplayFormat's (docs/replay.md).
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Replay {
    static constexpr int kVersion = 1;

    enum class Kind {
        Shot,      // value: the aim's float bits (degrees, 0 straight up, + to the left)
        Rocket,    // value: the lane, 0 to 2
        CallBack,  // the HUD's call-back button
        Continue,  // the continue was taken (the advert paid out)
        Decline,   // the continue offer was declined; the run ends
        Check,     // what a volley left, to find where a re-play first goes its own way
    };
    // Taken as each volley hands over to the next turn.
    struct Check {
        int turn = 0;          // the turn the volley was shot on
        int score = 0;         // the run's score with the volley's points
        int bricks = 0;        // bricks broken in the run so far
        int balls = 0;         // balls of the next volley
        std::uint32_t landingX = 0;  // float bits of the next launch point
        std::int64_t landingStep = -1;  // step of the volley's first landing, -1 for none
        std::uint32_t field = 0;     // digest of every brick and pickup left
        bool operator==(const Check&) const = default;
    };
    struct Event {
        std::uint32_t step = 0;  // fixed steps of the play scene before it took effect
        Kind kind = Kind::Shot;
        std::uint32_t value = 0;
        Check check{};
    };
    struct Outcome {
        int turn = 0, score = 0, bricks = 0, combos = 0;  // combos: the run's highest combo
        bool operator==(const Outcome&) const = default;
    };

    std::string build;
    std::uint64_t seed = 0;
    bool resumed = false;  // started from a saved turn and score
    int startTurn = 1, startScore = 0, startBalls = 1;
    std::vector<Event> events;  // in step order
    std::uint32_t endStep = 0;
    Outcome claim;
};

}  // namespace game
