#pragma once
// The game's time scale has one owner. The pause holds the time at 0 and wins over
// everything; fast-forward asks for 1x, 2x or 3x and gets it whenever the game is not
// paused; a scene switch starts the next scene at 1x and unpaused. Nobody else sets
// the scale, so a speed asked for during the pause comes back when it closes.
namespace game {

class GameSpeed {
public:
    void SetPaused(bool on);
    void SetFast(int x);  // 1, 2 or 3
    // A scene switch begins: 1x, though an open pause still holds the old scene still.
    void BeginLoad();
    // The next scene is in: unpaused at 1x.
    void EndLoad();

    bool paused() const { return paused_; }
    int fast() const { return fast_; }

private:
    void Apply() const;

    bool paused_ = false;
    int fast_ = 1;
};

}  // namespace game
