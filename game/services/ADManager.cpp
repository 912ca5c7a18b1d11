/*
 * Passes advert requests to the SDK and rewarded outcomes back to the asker. Starting registers
 * this object as a listener and then initialises the SDK. ShowRewardedVideo stores the callback
 * that OnFinish later calls with the result. Initialize runs again after every finished advert and
 * after a request that finds none ready.
 */
#include "game/services/ADManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AdsSdk.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"

namespace game {

void ADManager::OnStart() {
    engine::AdsSdk* sdk = engine::AdsSdk::Instance();
    if (!sdk) return;
    // Joined before Initialize, so that no answer to it can be missed.
    sdk->AddListener(this);
    // Records that the listener was really added; OnDestroy leaves the SDK only in that case.
    listening_ = true;
    Initialize();
}

void ADManager::OnDestroy() {
    // Deliberately not the base step: the advert manager does not mark itself as quitting.
    if (!listening_) return;
    if (engine::AdsSdk* sdk = engine::AdsSdk::Instance()) sdk->RemoveListener(this);
    listening_ = false;
}

void ADManager::Initialize() {
    if (engine::AdsSdk* sdk = engine::AdsSdk::Instance()) sdk->Initialize(gameId, false);
}

bool ADManager::IsReady() const {
    engine::AdsSdk* sdk = engine::AdsSdk::Instance();
    return sdk && sdk->IsReady();
}

void ADManager::ShowInterstitialAd() {
    engine::AdsSdk* sdk = engine::AdsSdk::Instance();
    if (sdk && sdk->IsReady()) {
        sdk->Show();
        return;
    }
    engine::Log::Info("Interstitial ad not ready at the moment! Please try again later!");
    Initialize();
}

void ADManager::ShowRewardedVideo(Callback callback) {
    // Stored before the readiness check and replacing the previous one, so only the latest asker
    // can be answered.
    action = std::move(callback);
    engine::AdsSdk* sdk = engine::AdsSdk::Instance();
    if (sdk && sdk->IsReady(myPlacementId)) {
        sdk->Show(myPlacementId);
        return;
    }
    engine::Log::Info("Rewarded video is not ready at the moment! Please try again later!");
    Initialize();
}

bool ADManager::RewardedReady() const {
    engine::AdsSdk* sdk = engine::AdsSdk::Instance();
    return sdk && sdk->IsReady(myPlacementId);
}

// Both functions are taken by value, so the coroutine keeps its own copies across the wait.
engine::Routine ADManager::WatchStart(std::function<bool()> stillAsking, std::function<void()> noVideo) {
    co_await engine::RealSeconds(kStartWait);
    // Looked up after the wait, since either manager may have gone during it.
    ADManager* ads = ADManager::Instance();
    PlayManager* pm = PlayManager::Instance();
    // A scene switch under way ends the watch silently; an empty stillAsking counts as still
    // asking.
    if (!ads || (pm && pm->isLoadScene) || (stillAsking && !stillAsking())) co_return;
    if (ads->RewardedReady() && noVideo) noVideo();
}

void ADManager::SayNoVideo() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->commonUI) pm->commonUI->SetToast("No video available right now.", 1.5f);
}

void ADManager::OnReady(const std::string& placement) {
    [[maybe_unused]] const bool rewarded = placement == myPlacementId;
}

void ADManager::OnError(const std::string&) {}

// The listener's overload for an advert that begins, separate from the component's OnStart() that
// joins the SDK.
void ADManager::OnStart(const std::string&) {}

void ADManager::OnFinish(const std::string& placement, engine::ShowResult result) {
    // A finish on another placement skips the callback and goes straight to Initialize.
    if (placement == myPlacementId && action) {
        // A copy: the callback may ask for another advert and replace `action`.
        Callback callback = action;
        switch (result) {
            case engine::ShowResult::Failed:
                callback(engine::ShowResult::Failed);
                engine::Log::Warning("The ad did not finish due to an error.");
                break;
            case engine::ShowResult::Skipped:
                callback(engine::ShowResult::Skipped);
                break;
            case engine::ShowResult::Finished:
                callback(engine::ShowResult::Finished);
                break;
        }
    }
    Initialize();
}

}  // namespace game
