#pragma once
// Where things stand on the play field, in world units. The field is centred on x = 0
// and 7.2 units wide at every camera size the HUD picks; one column is a seventh of it.
// Rows step down by one column pitch, so bricks are square.
namespace game {

struct PlayLayout {
    static constexpr float kHalfWidth = 3.6f;              // inner faces of the side walls
    static constexpr int kColumns = 7;
    static constexpr float kPitch = 2 * kHalfWidth / kColumns;
    static constexpr float kBrickSize = 0.94f;             // leaves a gap no ball fits through
    static constexpr float kTop = 5.0f;                    // inner face of the ceiling
    static constexpr int kRows = 9;                        // row positions, the bottom line included
    static constexpr float kRow0Y = kTop - kPitch * 0.5f;  // centre of the top row
    // New items start this far above their row and settle into it.
    static constexpr float kSpawnLift = 0.3f;
    // The launcher line: balls leave from it, come home to it, and pickups fall to it.
    static constexpr float kLauncherY = -4.213f;
    static constexpr float kBallRadius = 0.12f;
    static constexpr float kPickupRadius = 0.28f;
    // A ball crosses from the launcher line to the ceiling in about 0.7 s.
    static constexpr float kBallSpeed = 13.2f;
    // No ball flies flatter than the flattest aim (7 degrees above level).
    static constexpr float kMinVerticalFraction = 0.12f;

    // The rocket's target areas: each this many columns wide, area n centred on column
    // 1 + 2n, so neighbouring areas share a column. The rocket clears exactly its area's
    // columns, and the lanes drawn for the choice show exactly them.
    static constexpr int kRocketColumns = 3;
    static constexpr int RocketCentreColumn(int n) { return 1 + 2 * n; }

    static constexpr float RowY(int i) { return kRow0Y - kPitch * static_cast<float>(i); }
    static constexpr float ColumnX(int i) { return -kHalfWidth + kPitch * (static_cast<float>(i) + 0.5f); }
    // The line a brick must not cross: the bottom edge of the last row that is still in play.
    static constexpr float DangerY() { return RowY(kRows - 2) - kPitch * 0.5f; }
};

}  // namespace game
