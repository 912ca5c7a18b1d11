#pragma once
// The game-services stand-in. The local user is the player on this machine: named by
// --player-name, else the system account. Sign-in succeeds a frame later, or fails when
// the run is --offline. Scores go into a table of the player store's own database:
//
//   scores(leaderboard TEXT, name TEXT, score INTEGER, at INTEGER)   -- at: unix seconds
//
// so they survive restarts like the rest of the player's data. A leaderboard lists each
// name once, with its best score; equal scores rank by who got there first.
#include <string>
#include <vector>

#include "engine/platform/CheckedPtr.h"
#include "engine/platform/DeferredCalls.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/LeaderboardEntry.h"
#include "engine/platform/LeaderboardPresenter.h"

namespace engine {

class Store;

class LocalGameServices : public GameServices {
public:
    // `store` must outlive this object; an empty playerName means the system account.
    LocalGameServices(Store& store, std::string playerName, bool offline, bool headless);

    void Configure() override;
    void Initialize() override;
    void SetDebugLog(bool on) override;
    void Activate() override;

    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(std::function<void(bool success)> done) override;
    std::string DisplayName() const override { return name_; }
    // Null until a moment after a successful sign-in; then a picture drawn from the
    // player's name (kPictureDelay of real time later, like a download).
    std::shared_ptr<Sprite> Picture() const override { return picture_; }
    static constexpr double kPictureDelay = 1.5;
    // The picture a name gets: a disc of the name's own colour with a mirrored pattern.
    static std::shared_ptr<Sprite> MakePicture(const std::string& name, int size = 128);

    void ReportScore(long long score, const std::string& leaderboardId,
                     std::function<void(bool success)> done) override;
    void ShowLeaderboard(const std::string& leaderboardId = "") override;

    // Best first, one row per name; "" = across every leaderboard. n is capped at 1000.
    std::vector<LeaderboardEntry> TopScores(const std::string& leaderboardId, int n) const;

    void SetPresenter(LeaderboardPresenter* p) { presenter_.Reset(p); }
    // The system account's name ($USER, else the password database, else "Player").
    static std::string SystemUserName();

    // Rows kept per player name and board: the best ones.
    static constexpr int kKeptPerName = 5;

    // Once per frame, from the platform module: delivers what is due.
    void Tick() { calls_.Run(); }

private:
    bool EnsureTable() const;
    bool Insert(long long score, const std::string& leaderboardId);
    void Prune(const std::string& leaderboardId);  // keeps this name's best kKeptPerName rows
    void Debug(const std::string& text) const;

    Store& store_;
    std::string name_;
    bool offline_;
    bool headless_;
    bool signedIn_ = false;
    std::shared_ptr<Sprite> picture_;
    bool debugLog_ = false;
    mutable bool tableReady_ = false;
    CheckedPtr<LeaderboardPresenter> presenter_;
    DeferredCalls calls_;
};

}  // namespace engine
