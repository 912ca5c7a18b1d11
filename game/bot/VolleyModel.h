#pragma once
// A fast forward model of one volley, for the planning bot: the balls of the volley fly
// one after another through a snapshot of the field, bouncing off the walls, the ceiling
// and the bricks (circle against box, corners rounded as the physics does), collecting
// the pickups they touch, until they come down to the launcher line.
//
// Balls follow each other closely and mostly take the same path, so a volley is flown
// as a few groups of balls, each group one path that carries its share of the balls.
// A group that meets a brick weaker than itself splits: the part that breaks the brick
// bounces, the rest flies on through the gap. Each group sees what the groups before it
// left of the field.
#include <vector>

#include "engine/core/Math.h"

namespace game {

class VolleyModel {
public:
    struct Item {
        engine::Vec2 at;     // centre, world units
        int row = 0;         // row position index (0 top)
        int health = 0;      // bricks: the number left; pickups: unused
        bool pickup = false;
    };
    struct Field {
        std::vector<Item> items;
        float launchX = 0;
        int balls = 1;
    };
    struct Options {
        int groups = 12;           // most ball groups the volley is split into
        int maxGroups = 32;        // splitting stops here
        int maxBounces = 250;      // per group; a group still flying then is dropped
        float maxSeconds = 25.f;   // per group, of flight
    };
    struct Outcome {
        std::vector<int> health;      // per item: bricks' number left (pickups: 0 collected, 1 not)
        int bricksBroken = 0;
        int pickups = 0;
        int hits = 0;                 // ball hits on bricks
        float landingX = 0;           // where the first ball comes down
        float seconds = 0;            // until the last group is down
        bool landed = false;          // some group came down
    };
    struct PathPoint {
        engine::Vec2 at;
        int item = -1;  // the brick hit there, -1 for a wall or the landing line
    };

    // Degrees from straight up, positive to the left (as the aim pivot turns).
    static engine::Vec2 Direction(float angleDeg);
    static Outcome Run(const Field& field, float angleDeg, const Options& options);
    // One ball's path through an unchanging field (bricks never break), up to `bounces`
    // bounces or its landing: for checks against the real physics.
    static std::vector<PathPoint> Path(const Field& field, float angleDeg, int bounces);
};

}  // namespace game
