#pragma once
// The play field's physics layers and which of them touch: balls never touch balls, the
// aim line's wall triggers touch nothing (only its rays look for them).
namespace game {

class PlayLayers {
public:
    // Adds the layers and sets the matrix; later calls do nothing.
    static void SetUp();

    static int Ball();
    static int Wall();     // the solid walls and the floor
    static int Block();    // bricks
    static int Item();     // pickups
    static int Landing();  // the landing area along the bottom
    static int RayL();
    static int RayT();
    static int RayR();
};

}  // namespace game
