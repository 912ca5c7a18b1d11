#include "game/bot/AutoPlanner.h"

#include <algorithm>
#include <cmath>

#include "game/content/PlayLayout.h"

namespace game {
namespace {

using L = PlayLayout;

// Anything left on this row position steps onto the bottom line next.
constexpr int kLastRow = L::kRows - 2;
constexpr float kFatal = 1000.f;
constexpr float kPickup = 2.5f;
constexpr float kBreak = 0.4f;
// Below this much danger taken away, the rocket waits for a worse field.
constexpr float kRocketWorth = 7.f;

float Strength(const VolleyModel::Field& field) {
    int most = 1;
    for (auto& item : field.items)
        if (!item.pickup) most = std::max(most, item.health);
    return static_cast<float>(most);
}

}  // namespace

float AutoPlanner::Danger(int row) {
    static constexpr float kByRow[] = {0.4f, 0.5f, 0.7f, 1.f, 1.6f, 2.6f, 4.5f, 9.f};
    if (row < 0) return kByRow[0];
    if (row >= kLastRow) return kFatal;
    return kByRow[std::min<size_t>(static_cast<size_t>(row), std::size(kByRow) - 1)];
}

float AutoPlanner::Value(const VolleyModel::Field& field, const VolleyModel::Outcome& outcome) {
    const float strength = Strength(field);
    float value = 0;
    for (size_t i = 0; i < field.items.size(); ++i) {
        const VolleyModel::Item& item = field.items[i];
        const int left = outcome.health[i];
        if (item.pickup) {
            if (left == 0) value += kPickup;
            else value -= item.row >= kLastRow ? kFatal : 0.25f * Danger(item.row);
            continue;
        }
        if (left <= 0) {
            value += kBreak;
            continue;
        }
        value -= item.row >= kLastRow ? kFatal : Danger(item.row) * static_cast<float>(left) / strength;
    }
    return value;
}

AutoPlanner::Shot AutoPlanner::ChooseShot(const VolleyModel::Field& field) {
    // A path that bounces many times turns a tiny aiming error into another volley, so a
    // shot counts only as good as its neighbours: each angle is judged by the worst of
    // itself and the angles either side. A cheap look at every degree first, then a
    // closer look around the best few.
    VolleyModel::Options rough;
    rough.groups = 4;
    rough.maxBounces = 60;
    rough.maxSeconds = 8;
    std::vector<float> angles, values;
    for (float a = -kMaxAngle; a <= kMaxAngle + 1e-3f; a += 1.f) {
        angles.push_back(a);
        values.push_back(Value(field, VolleyModel::Run(field, a, rough)));
    }
    const size_t n = angles.size();
    std::vector<std::pair<float, size_t>> ranked;
    for (size_t i = 0; i < n; ++i) {
        float worst = values[i];
        if (i > 0) worst = std::min(worst, values[i - 1]);
        if (i + 1 < n) worst = std::min(worst, values[i + 1]);
        ranked.push_back({worst, i});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& x, auto& y) { return x.first > y.first; });
    constexpr size_t kKeep = 6;
    ranked.resize(std::min(ranked.size(), kKeep));

    const VolleyModel::Options fine;
    Shot chosen;
    float chosenWorst = 0;
    bool any = false;
    for (auto& [roughWorst, i] : ranked) {
        Shot centre;
        float worst = 0;
        for (float da : {0.f, -0.5f, 0.5f}) {
            const float a = std::clamp(angles[i] + da, -kMaxAngle, kMaxAngle);
            VolleyModel::Outcome out = VolleyModel::Run(field, a, fine);
            const float v = Value(field, out);
            if (da == 0) {
                centre.angle = a;
                centre.value = v;
                centre.outcome = std::move(out);
                worst = v;
            } else {
                worst = std::min(worst, v);
            }
        }
        if (!any || worst > chosenWorst) {
            chosen = std::move(centre);
            chosenWorst = worst;
            any = true;
        }
    }
    return chosen;
}

float AutoPlanner::RocketGain(const VolleyModel::Field& field, float areaX) {
    // The rocket is as wide as its area: it touches every brick whose centre is within
    // half the area of its own.
    const float reach = L::kPitch * (L::kRocketColumns * 0.5f);
    const float strength = Strength(field);
    float gain = 0;
    for (const VolleyModel::Item& item : field.items) {
        if (item.pickup || item.health <= 0 || std::fabs(item.at.x - areaX) >= reach) continue;
        gain += item.row >= kLastRow ? kFatal : Danger(item.row) * static_cast<float>(item.health) / strength;
    }
    return gain;
}

int AutoPlanner::ChooseRocketArea(const VolleyModel::Field& field, const float* areaX, int areas) {
    int chosen = -1;
    float most = kRocketWorth;
    for (int a = 0; a < areas; ++a) {
        const float gain = RocketGain(field, areaX[a]);
        if (gain >= most) {
            most = gain;
            chosen = a;
        }
    }
    return chosen;
}

}  // namespace game
