#pragma once
// The game's mark: a violet tile with a row of bricks, a ball and its aim line. It is the
// desktop icon (drawn at build time at every icon size) and reads at 32 px: few shapes,
// strong contrast, detail dropped at small sizes rather than blurred.
struct SDL_Surface;

namespace game {

class GameMark {
public:
    // A new size × size RGBA surface with the mark (caller owns it); null if out of memory.
    static SDL_Surface* Draw(int size);
};

}  // namespace game
