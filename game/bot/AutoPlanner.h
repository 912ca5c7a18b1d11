#pragma once
// The planning bot's choices, on a snapshot of the field (VolleyModel::Field): which
// angle to shoot at, whether and where to send the rocket. Plain functions of the field,
// with no randomness, so a seed replays the same run.
//
// A shot is judged by the field it leaves behind: every brick left costs its share of
// its row's danger (rows near the bottom line cost far more), anything left on the row
// that steps onto the bottom line ends the run, each pickup collected is a ball more for
// the rest of the run, and each brick broken is worth a little.
#include "game/bot/VolleyModel.h"

namespace game {

class AutoPlanner {
public:
    struct Shot {
        float angle = 0;  // degrees from straight up, positive to the left
        float value = 0;
        VolleyModel::Outcome outcome;
    };
    static constexpr float kMaxAngle = 82.5f;  // a little inside the aim's clamp

    // How much a full-strength brick costs on row position `row` (0 top).
    static float Danger(int row);
    // How good the field is that `outcome` leaves behind.
    static float Value(const VolleyModel::Field& field, const VolleyModel::Outcome& outcome);
    static Shot ChooseShot(const VolleyModel::Field& field);
    // The danger the rocket would take away in target area `area` (centred on x).
    static float RocketGain(const VolleyModel::Field& field, float areaX);
    // The area worth the rocket now, or -1 to keep it for later.
    static int ChooseRocketArea(const VolleyModel::Field& field, const float* areaX, int areas);
};

}  // namespace game
