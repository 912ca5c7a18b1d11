#pragma once
// The game-services client as the game sees it: set-up, the local user, one call to
// report a score and one to show the leaderboard. Current() is the one the app installed
// (the local stand-in, see LocalGameServices); null when no platform module runs.
//
// Callbacks arrive on the main thread in a later frame, never inside the call. They may
// outlive whoever asked: capture a Ref, not a raw `this`.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Sprite;

class GameServices {
public:
    virtual ~GameServices() = default;

    // Set-up, in this order: a default configuration, initialise with it, debug logging,
    // become the active social platform.
    virtual void Configure() = 0;
    virtual void Initialize() = 0;
    virtual void SetDebugLog(bool on) = 0;
    virtual void Activate() = 0;

    // The local user.
    virtual bool IsSignedIn() const = 0;
    virtual void SignIn(std::function<void(bool success)> done) = 0;
    virtual std::string DisplayName() const = 0;
    virtual std::shared_ptr<Sprite> Picture() const = 0;  // null: no picture

    // Fails (callback false) when not signed in.
    virtual void ReportScore(long long score, const std::string& leaderboardId,
                             std::function<void(bool success)> done) = 0;
    // An empty id shows every leaderboard.
    virtual void ShowLeaderboard(const std::string& leaderboardId = "") = 0;

    static GameServices* Instance();
    static void SetInstance(GameServices* s);  // not owned
};

}  // namespace engine
