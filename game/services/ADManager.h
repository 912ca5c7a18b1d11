#pragma once
// The game's one door to the advert SDK: initialises it, answers whether an advert is
// ready, shows interstitial and rewarded adverts and hands a rewarded advert's outcome
// to whoever asked. A scene-surviving singleton created on first use.
//
// A rewarded request that finds no advert ready logs, asks the SDK to load again and
// never calls back: callers that lock their UI must expect to stay locked.
#include <functional>
#include <string>

#include "engine/platform/AdsListener.h"
#include "engine/platform/ShowResult.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace game {

class ADManager : public Singleton<ADManager>, public engine::AdsListener {
public:
    using Callback = std::function<void(engine::ShowResult)>;

    std::string gameId = kGameId;
    std::string myPlacementId = "rewardedVideo";
    Callback action;  // the last rewarded request's callback; kept after it is called

    // Whether the SDK has an advert of its default placement ready.
    bool IsReady() const;
    void ShowInterstitialAd();
    void ShowRewardedVideo(Callback action);
    // Whether a rewarded request would show an advert now.
    bool RewardedReady() const;

    // How long a rewarded request waits (real time) for its advert to begin.
    static constexpr double kStartWait = 2.0;
    // The SDK says nothing when it cannot show. After a request that found an advert,
    // waits kStartWait: a showing advert makes its placement unready, so still ready then
    // means none is showing and no answer will come, and noVideo runs (unless stillAsking
    // says the asker gave up meanwhile). Run it as a routine of the asker.
    static engine::Routine WatchStart(std::function<bool()> stillAsking, std::function<void()> noVideo);
    // Tells the player no advert came (the common layer's toast).
    static void SayNoVideo();

    void OnReady(const std::string& placement) override;
    void OnError(const std::string& message) override;
    void OnStart(const std::string& placement) override;
    void OnFinish(const std::string& placement, engine::ShowResult result) override;

    // The advertising account's game identifier (a deployment setting).
    static inline const std::string kGameId = "3456789";

protected:
    void OnStart() override;
    // Leaves the SDK; unlike the other managers it does not mark itself as quitting.
    void OnDestroy() override;

private:
    void Initialize();
    bool listening_ = false;
};

}  // namespace game
