// The sweep skips finding a polygon's nearest point when the separation from its edge
// lines is already beyond the touching distance by Slack. That is exact only while the
// rounded distance never falls below the rounded separation by more than Slack.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/Sweep.h"

using namespace engine;

namespace {

sweep::Polygon TurnedBox(Vec2 center, Vec2 half, float radians) {
    sweep::Polygon p = sweep::Box({0, 0}, half);
    const float c = std::cos(radians), s = std::sin(radians);
    for (int i = 0; i < p.count; ++i) {
        const Vec2 v = p.v[i], n = p.n[i];
        p.v[i] = {center.x + c * v.x - s * v.y, center.y + s * v.x + c * v.y};
        p.n[i] = {c * n.x - s * n.y, s * n.x + c * n.y};
    }
    return p;
}

struct Case {
    std::string name;
    sweep::Polygon poly;
};

TEST(SweepSeparation, NeverExceedsTheDistanceByMoreThanTheSlack) {
    const std::vector<Case> cases = {
        {"brick", sweep::Box({3.3f, 4.5f}, {0.47f, 0.47f})},
        {"side wall", sweep::Box({3.65f, 0.f}, {0.05f, 6.f})},
        {"long floor", sweep::Box({0.f, -4.3f}, {400.f, 0.05f})},
        {"turned brick", TurnedBox({-1.2f, 2.f}, {0.47f, 0.2f}, 0.5236f)},
        {"diamond", TurnedBox({0.4f, -0.7f}, {0.47f, 0.47f}, 0.7854f)},
        {"far turned slab", TurnedBox({900.f, -650.f}, {30.f, 2.f}, 1.1f)},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (const Case& c : cases) {
        const sweep::Polygon& poly = c.poly;
        float worst = -1e30f;
        int checked = 0;
        for (int k = 0; k < 40000; ++k) {
            // A point beside an edge or a corner, from touching to a few units away.
            const int i = static_cast<int>(unit(rng) * static_cast<float>(poly.count)) % poly.count;
            const Vec2 a = poly.v[i], b = poly.v[(i + 1) % poly.count];
            const float along = unit(rng) * 1.2f - 0.1f;
            const float scales[] = {1e-4f, 1e-2f, 0.5f, 3.f};
            const float out = unit(rng) * scales[k % 4];
            const Vec2 side = {poly.n[i].x * out, poly.n[i].y * out};
            const Vec2 p = {a.x + (b.x - a.x) * along + side.x, a.y + (b.y - a.y) * along + side.y};
            const float sep = sweep::Separation(poly, p);
            if (!(sep > 0)) continue;
            const sweep::Standing st = sweep::StandOutside(poly, p);
            ++checked;
            worst = std::max(worst, sep - st.distance);
            ASSERT_GE(st.distance, sep - sweep::Slack(p))
                << c.name << ": point (" << p.x << ", " << p.y << ") separation " << sep;
        }
        EXPECT_GT(checked, 20000) << c.name;
        // Rounding does put the distance below the separation sometimes: the slack is needed.
        if (c.name == "turned brick") {
            EXPECT_GT(worst, 0.f);
        }
    }
}

// Inside, touching, clear and passing by: the answers the full standing check gives.
TEST(SweepSeparation, SweepAndOverlapAnswerAsBefore) {
    const sweep::Polygon brick = sweep::Box({0, 0}, {0.5f, 0.5f});
    const float r = 0.12f;
    struct Move {
        const char* name;
        Vec2 p, m;
        bool hit;
        float t;
    };
    const Move moves[] = {
        {"centre inside: let out", {0.1f, 0.1f}, {1, 0}, false, 0},
        {"touching, moving in", {0.62f, 0.f}, {-1, 0}, true, 0},
        {"touching, moving away", {0.62f, 0.f}, {1, 0}, false, 0},
        {"clear, straight at a face", {1.12f, 0.f}, {-1, 0}, true, 0.5f},
        {"clear, passing by", {1.12f, 1.f}, {0, 1}, false, 0},
        {"clear, short of the face", {2.f, 0.f}, {-1, 0}, false, 0},
    };
    for (const Move& mv : moves) {
        float t = -1;
        Vec2 n{};
        EXPECT_EQ(sweep::SweepPolygon(brick, mv.p, mv.m, r, t, n), mv.hit) << mv.name;
        if (mv.hit) {
            EXPECT_NEAR(t, mv.t, 1e-5f) << mv.name;
        }
    }
    EXPECT_TRUE(sweep::Overlaps(brick, {0.1f, 0.f}, r));
    EXPECT_TRUE(sweep::Overlaps(brick, {0.6f, 0.f}, r));
    EXPECT_FALSE(sweep::Overlaps(brick, {0.63f, 0.f}, r));
    EXPECT_FALSE(sweep::Overlaps(brick, {3.f, 3.f}, r));
    EXPECT_TRUE(sweep::Overlaps(brick, {0.58f, 0.58f}, r));   // by the corner, within r
    EXPECT_FALSE(sweep::Overlaps(brick, {0.59f, 0.59f}, r));  // the corner is farther than r
}

}  // namespace
