#include "game/bot/VolleyModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Sweep.h"
#include "game/content/PlayLayout.h"

namespace game {
namespace {

using engine::Vec2;
using L = PlayLayout;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kR = L::kBallRadius;
constexpr float kHalf = L::kBrickSize * 0.5f;
constexpr float kLeft = -L::kHalfWidth + kR, kRight = L::kHalfWidth - kR, kCeiling = L::kTop - kR;
// A ball overlaps the landing area once its centre is this low.
constexpr float kLandY = L::kLauncherY - 0.01f;
constexpr float kCollect = L::kPickupRadius + kR;
constexpr float kLaunchGap = 0.035f;  // seconds between two balls of a volley

struct Hit {
    float t = kInf;  // distance along the path
    Vec2 normal{};
    int item = -1;   // brick index; -1 for a wall
    bool land = false;
};

constexpr float kFar = 100;  // beyond any path inside the field

// How far along unit d from p the ball's centre first comes within `radius` of c (0 when
// it starts there), within `limit`; kInf when it does not.
float Reach(Vec2 p, Vec2 d, Vec2 c, float radius, float limit) {
    const float L = std::min(limit, kFar);
    float t;
    return engine::sweep::Reaches(p, d * L, c, radius, t) ? t * L : kInf;
}

// The ball against a brick, by the physics' own sweep (its exact outline, corners
// rounded by the ball's radius). Bricks the path's box misses are skipped cheaply.
bool SweepBrick(Vec2 p, Vec2 d, Vec2 c, Hit& out) {
    const float L = std::min(out.t, kFar);
    const Vec2 e = p + d * L;
    const float grow = kHalf + kR;
    if (std::max(p.x, e.x) < c.x - grow || std::min(p.x, e.x) > c.x + grow || std::max(p.y, e.y) < c.y - grow ||
        std::min(p.y, e.y) > c.y + grow)
        return false;
    float t;
    Vec2 n;
    if (!engine::sweep::SweepPolygon(engine::sweep::Box(c, {kHalf, kHalf}), p, d * L, kR, t, n) || !(t < 1))
        return false;
    out.t = t * L;
    out.normal = n;
    return true;
}

// The speed rule of the ball's body: unit speed, never flatter than the flattest aim.
Vec2 Held(Vec2 v) {
    v = v.Normalized();
    const float minV = L::kMinVerticalFraction;
    if (std::fabs(v.y) < minV) {
        v.y = v.y <= 0 ? -minV : minV;
        const float h = std::sqrt(1 - v.y * v.y);
        v.x = v.x < 0 ? -h : h;
    }
    return v;
}

Vec2 Reflect(Vec2 v, Vec2 n) { return Held(engine::sweep::Reflect(v, n)); }

// The next thing the ball meets: a wall, the landing line (once armed) or a live brick.
Hit NextHit(Vec2 p, Vec2 d, bool armed, const std::vector<VolleyModel::Item>& items, const std::vector<int>& health) {
    Hit h;
    auto wall = [&](float t, Vec2 n) {
        if (t >= 0 && t < h.t) {
            h.t = t;
            h.normal = n;
            h.item = -1;
        }
    };
    if (d.x < 0) wall((kLeft - p.x) / d.x, {1, 0});
    if (d.x > 0) wall((kRight - p.x) / d.x, {-1, 0});
    if (d.y > 0) wall((kCeiling - p.y) / d.y, {0, -1});
    if (armed && d.y < 0) {
        const float t = std::max(0.f, (kLandY - p.y) / d.y);
        if (t < h.t) {
            h.t = t;
            h.land = true;
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].pickup || health[i] <= 0) continue;
        if (SweepBrick(p, d, items[i].at, h)) {
            h.item = static_cast<int>(i);
            h.land = false;
        }
    }
    return h;
}

struct Flight {
    Vec2 p, d;
    int weight;
    bool armed;
    float start;     // seconds after the first launch
    float distance;  // flown so far
    int bounces;
};

}  // namespace

Vec2 VolleyModel::Direction(float angleDeg) {
    const float a = angleDeg * engine::kDeg2Rad;
    return Held({-std::sin(a), std::cos(a)});
}

VolleyModel::Outcome VolleyModel::Run(const Field& field, float angleDeg, const Options& options) {
    Outcome out;
    const auto& items = field.items;
    out.health.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) out.health[i] = items[i].pickup ? 1 : items[i].health;
    const Vec2 start{field.launchX, L::kLauncherY}, dir = Direction(angleDeg);

    const int balls = std::max(1, field.balls);
    const int groups = std::clamp(options.groups, 1, balls);
    std::vector<Flight> todo;  // a stack: the next flight to fly is at the back
    todo.reserve(static_cast<size_t>(std::max(groups, options.maxGroups)) + 1);
    for (int g = groups - 1; g >= 0; --g) {
        const int first = balls * g / groups, next = balls * (g + 1) / groups;
        todo.push_back({start, dir, next - first, false, kLaunchGap * static_cast<float>(first), 0, 0});
    }
    int flown = groups;
    float firstDown = kInf;
    const float maxDistance = options.maxSeconds * L::kBallSpeed;

    while (!todo.empty()) {
        Flight f = todo.back();
        todo.pop_back();
        while (f.bounces < options.maxBounces && f.distance < maxDistance) {
            Hit h = NextHit(f.p, f.d, f.armed, items, out.health);
            if (h.t == kInf) break;  // nothing ahead: cannot happen inside the walls
            for (size_t i = 0; i < items.size(); ++i) {
                if (!items[i].pickup || out.health[i] == 0) continue;
                if (Reach(f.p, f.d, items[i].at, kCollect, h.t) <= h.t) {
                    out.health[i] = 0;
                    ++out.pickups;
                }
            }
            f.p += f.d * h.t;
            f.distance += h.t;
            if (h.land) {
                const float down = f.start + f.distance / L::kBallSpeed;
                out.seconds = std::max(out.seconds, down);
                if (down < firstDown) {
                    firstDown = down;
                    out.landingX = f.p.x;
                    out.landed = true;
                }
                break;
            }
            f.armed = true;
            ++f.bounces;
            if (h.item < 0) {
                f.d = Reflect(f.d, h.normal);
                continue;
            }
            int& hp = out.health[static_cast<size_t>(h.item)];
            const int hits = std::min(hp, f.weight);
            out.hits += hits;
            hp -= hits;
            if (hp > 0) {
                f.d = Reflect(f.d, h.normal);
                continue;
            }
            ++out.bricksBroken;
            const int through = f.weight - hits;
            if (through > 0 && flown < options.maxGroups) {
                // The balls after the breaking one find the gap: they fly on, next.
                Flight on = f;
                on.weight = through;
                on.start += kLaunchGap * static_cast<float>(hits);
                todo.push_back(on);
                ++flown;
                f.weight = hits;
                f.d = Reflect(f.d, h.normal);
            } else if (hits * 2 >= f.weight) {
                f.d = Reflect(f.d, h.normal);
            }
        }
    }
    if (!out.landed) out.landingX = field.launchX;
    return out;
}

std::vector<VolleyModel::PathPoint> VolleyModel::Path(const Field& field, float angleDeg, int bounces) {
    std::vector<PathPoint> path;
    std::vector<int> health(field.items.size());
    for (size_t i = 0; i < field.items.size(); ++i) health[i] = field.items[i].pickup ? 0 : 1;
    Vec2 p{field.launchX, L::kLauncherY}, d = Direction(angleDeg);
    path.push_back({p, -1});
    bool armed = false;
    for (int b = 0; b < bounces; ++b) {
        Hit h = NextHit(p, d, armed, field.items, health);
        if (h.t == kInf) break;
        p += d * h.t;
        path.push_back({p, h.item});
        if (h.land) break;
        armed = true;
        d = Reflect(d, h.normal);
    }
    return path;
}

}  // namespace game
