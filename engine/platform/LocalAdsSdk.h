#pragma once
// The advert SDK stand-in. After Initialize it takes readyDelay (0.5 s, real time) to
// "load" its placements, then reports each ready. What Show does depends on the mode
// (--ads=MODE):
//   finish | skip | fail   OnStart, then after showSeconds (1 s) OnFinish with that result
//   never                  Show does nothing and nothing is ever reported
//   interactive            the presenter draws a full-screen advert with a 5 s countdown and
//                          a close button: closed early = Skipped, after the countdown =
//                          Finished; without a presenter it behaves as finish
// The default is interactive in a window, finish headless. Every listener call comes in a
// later frame than the call that caused it (never from inside Show). A shown placement
// reloads: it is ready again readyDelay after its advert ends.
//
// Placements: "video" (the default, interstitial) and "rewardedVideo". Asking for any
// other name is an error, the way a typo in a real dashboard id would be.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdOverlayPresenter.h"
#include "engine/platform/AdsListener.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/CheckedPtr.h"
#include "engine/platform/DeferredCalls.h"

namespace engine {

class LocalAdsSdk : public AdsSdk {
public:
    enum class Mode { Interactive, Finish, Skip, Fail, Never };
    static std::optional<Mode> ParseMode(const std::string& name);
    static const char* ModeName(Mode m);
    static constexpr float kCountdownSeconds = 5;

    explicit LocalAdsSdk(Mode mode, std::vector<std::string> placements = {"video", "rewardedVideo"});
    ~LocalAdsSdk() override;

    void AddListener(AdsListener* l) override;
    void RemoveListener(AdsListener* l) override;
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    using AdsSdk::IsReady;
    using AdsSdk::Show;
    bool IsReady(const std::string& placement) const override;
    void Show(const std::string& placement) override;
    std::string DefaultPlacement() const override { return placements_.front(); }

    Mode mode() const { return mode_; }
    void SetMode(Mode m) { mode_ = m; }
    // Real seconds from Initialize (or an advert's end) to ready, and length of a
    // non-interactive advert.
    void SetTimings(double readyDelay, double showSeconds);

    // The overlay for interactive mode; not owned. Null removes it.
    void SetPresenter(AdOverlayPresenter* p) { presenter_.Reset(p); }
    bool Showing() const { return showing_; }
    const std::string& ShowingPlacement() const { return showingPlacement_; }
    // Interactive countdown: seconds until closing counts as watched; 0 once it has.
    float SecondsLeft() const;
    // The overlay's close button. Ignored when no interactive advert is open.
    void CloseAdvert();

    // Once per frame, from the platform module: delivers what is due.
    void Tick();

private:
    bool Known(const std::string& placement) const;
    void Finish(const std::string& placement, ShowResult result);
    void AnnounceReady(const std::string& placement);
    void Refuse(const std::string& placement, const std::string& why);
    template <class F> void Notify(F&& call);

    Mode mode_;
    std::vector<std::string> placements_;
    double readyDelay_ = 0.5, showSeconds_ = 1.0;
    bool initialized_ = false;
    std::map<std::string, double> readyAt_;  // real time each placement is (again) ready
    bool showing_ = false;
    std::string showingPlacement_;
    bool overlayOpen_ = false;
    double openedAt_ = 0;
    std::vector<CheckedPtr<AdsListener>> listeners_;
    CheckedPtr<AdOverlayPresenter> presenter_;
    DeferredCalls calls_;
};

}  // namespace engine
