/*
 * Simulates an advert SDK with timers instead of real adverts. Initialize and Show change the
 * state at once and post the listener calls to calls_, which Tick drains each frame. An advert
 * goes from Show through OnStart to Finish, which frees the showing slot, reports the result and
 * starts the reload. In interactive mode the presenter stands between the two, and CloseAdvert
 * picks the result from the countdown. The map readyAt_ ties it together: IsReady and
 * AnnounceReady both test the clock against it.
 */
#include "engine/platform/LocalAdsSdk.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Matches against ModeName, so the spellings live in one place; the match is exact and
// case-sensitive. A new mode has to join this list as well as the switch, or its name is not
// recognised.
std::optional<LocalAdsSdk::Mode> LocalAdsSdk::ParseMode(const std::string& name) {
    for (Mode m : {Mode::Interactive, Mode::Finish, Mode::Skip, Mode::Fail, Mode::Never})
        if (name == ModeName(m)) return m;
    return std::nullopt;
}

const char* LocalAdsSdk::ModeName(Mode m) {
    switch (m) {
        case Mode::Interactive: return "interactive";
        case Mode::Finish: return "finish";
        case Mode::Skip: return "skip";
        case Mode::Fail: return "fail";
        case Mode::Never: return "never";
    }
    return "?";
}

LocalAdsSdk::LocalAdsSdk(Mode mode, std::vector<std::string> placements)
    : mode_(mode), placements_(std::move(placements)) {
    // DefaultPlacement takes the front of this list, so it must not be empty.
    if (placements_.empty()) placements_.push_back("video");
}

LocalAdsSdk::~LocalAdsSdk() {
    if (overlayOpen_)
        if (auto* p = presenter_.Get()) p->CloseAdvert();
}

void LocalAdsSdk::AddListener(AdsListener* l) {
    if (!l) return;
    // A second entry for the same listener would deliver each report to it twice.
    for (auto& e : listeners_)
        if (e.Is(l)) return;
    listeners_.emplace_back(l);
}

void LocalAdsSdk::RemoveListener(AdsListener* l) {
    // Compares addresses only, so an entry whose target has already gone can still be removed.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [l](auto& e) { return e.Is(l); }),
                     listeners_.end());
}

void LocalAdsSdk::SetTimings(double readyDelay, double showSeconds) {
    readyDelay_ = std::max(0.0, readyDelay);
    showSeconds_ = std::max(0.0, showSeconds);
}

template <class F> void LocalAdsSdk::Notify(F&& call) {
    // A listener may add or remove listeners from its callback: walk a copy, and skip
    // any that was removed meanwhile.
    auto snapshot = listeners_;
    for (auto& e : snapshot) {
        AdsListener* l = e.Get();
        if (!l) continue;
        bool still = std::any_of(listeners_.begin(), listeners_.end(), [l](auto& x) { return x.Is(l); });
        if (still) call(*l);
    }
    // Dead entries are dropped only after the walk, from the live list; the copy goes away by
    // itself.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](auto& e) { return !e.Get(); }),
                     listeners_.end());
}

bool LocalAdsSdk::Known(const std::string& placement) const {
    return std::find(placements_.begin(), placements_.end(), placement) != placements_.end();
}

void LocalAdsSdk::Initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    Log::Info("Ads: initialising for game '" + gameId + "'" + (testMode ? " in test mode" : "") + ", adverts " +
              ModeName(mode_));
    for (auto& p : placements_) {
        // The map entry answers IsReady and the posted call announces it, both after the same
        // delay. IsReady can therefore turn true shortly before listeners hear OnReady.
        readyAt_[p] = Time::realNow() + readyDelay_;
        calls_.Post([this, p] { AnnounceReady(p); }, readyDelay_);
    }
}

bool LocalAdsSdk::IsReady(const std::string& placement) const {
    if (!initialized_ || showing_ || !Known(placement)) return false;
    auto it = readyAt_.find(placement);
    return it != readyAt_.end() && Time::realNow() + 1e-9 >= it->second;
}

void LocalAdsSdk::Refuse(const std::string& placement, const std::string& why) {
    Log::Warning("Ads: cannot show '" + placement + "': " + why);
    // A refusal still ends in OnFinish, so a caller waiting for the end of its advert is released.
    // The running advert's state is left alone.
    calls_.Post([this, placement, why] {
        Notify([&](AdsListener& l) { l.OnError(why); });
        Notify([&](AdsListener& l) { l.OnFinish(placement, ShowResult::Failed); });
    });
}

void LocalAdsSdk::Show(const std::string& placement) {
    if (mode_ == Mode::Never) {
        Log::Info("Ads: show '" + placement + "' ignored (adverts never show)");
        return;
    }
    if (!initialized_) return Refuse(placement, "not initialised");
    if (!Known(placement)) return Refuse(placement, "no such placement");
    if (showing_) return Refuse(placement, "another advert is showing");
    // The checks above have ruled out the other reasons, so only the loading time can fail here.
    if (!IsReady(placement)) return Refuse(placement, "not ready yet");

    showing_ = true;
    showingPlacement_ = placement;
    // Infinity also silences an AnnounceReady still queued from before, until Finish sets a finite
    // time again.
    readyAt_[placement] = std::numeric_limits<double>::infinity();  // reloads after it ends
    Log::Info("Ads: showing '" + placement + "' (" + ModeName(mode_) + ")");

    if (mode_ == Mode::Interactive) {
        calls_.Post([this, placement] {
            Notify([&](AdsListener& l) { l.OnStart(placement); });
            // The presenter is looked up when the advert opens, a frame or more after Show, so one
            // registered or lost in between counts.
            if (AdOverlayPresenter* p = presenter_.Get()) {
                overlayOpen_ = true;
                openedAt_ = Time::realNow();
                p->OpenAdvert(*this, placement);
            } else {
                calls_.Post([this, placement] { Finish(placement, ShowResult::Finished); }, showSeconds_);
            }
        });
        return;
    }
    ShowResult result = mode_ == Mode::Skip   ? ShowResult::Skipped
                        : mode_ == Mode::Fail ? ShowResult::Failed
                                              : ShowResult::Finished;
    calls_.Post([this, placement] { Notify([&](AdsListener& l) { l.OnStart(placement); }); });
    // With showSeconds_ at 0 both calls can fall due in one frame; posting order still puts
    // OnStart before OnFinish.
    calls_.Post([this, placement, result] { Finish(placement, result); }, showSeconds_);
}

float LocalAdsSdk::SecondsLeft() const {
    if (!overlayOpen_) return 0;
    // Opened at 100.0 and asked at 103.2, this gives 1.8; from 105.0 on it gives 0.
    double left = kCountdownSeconds - (Time::realNow() - openedAt_);
    return left > 0 ? static_cast<float>(left) : 0.f;
}

void LocalAdsSdk::CloseAdvert() {
    if (!overlayOpen_) return;
    // Read the countdown before clearing overlayOpen_: SecondsLeft returns 0 with no overlay open,
    // which would turn an early close into Finished.
    ShowResult result = SecondsLeft() <= 0 ? ShowResult::Finished : ShowResult::Skipped;
    overlayOpen_ = false;
    if (AdOverlayPresenter* p = presenter_.Get()) p->CloseAdvert();
    std::string placement = showingPlacement_;
    // Until this runs in a later frame showing_ stays true, so a Show made meanwhile is refused.
    calls_.Post([this, placement, result] { Finish(placement, result); });
}

void LocalAdsSdk::Finish(const std::string& placement, ShowResult result) {
    showing_ = false;
    showingPlacement_.clear();
    // Set before the listeners run: a Show from inside OnFinish is refused as not ready unless
    // readyDelay_ is 0.
    readyAt_[placement] = Time::realNow() + readyDelay_;
    Log::Info("Ads: '" + placement + "' ended: " + ShowResultName(result));
    Notify([&](AdsListener& l) { l.OnFinish(placement, result); });
    calls_.Post([this, placement] { AnnounceReady(placement); }, readyDelay_);
}

void LocalAdsSdk::AnnounceReady(const std::string& placement) {
    // The placement may have been shown (and be reloading again) since this was posted.
    auto it = readyAt_.find(placement);
    if (it != readyAt_.end() && Time::realNow() + 1e-9 >= it->second)
        Notify([&](AdsListener& l) { l.OnReady(placement); });
}

void LocalAdsSdk::Tick() {
    calls_.Run();
    // The overlay went away without its close button (its scene was unloaded).
    if (overlayOpen_ && !presenter_.Get()) {
        ShowResult result = SecondsLeft() <= 0 ? ShowResult::Finished : ShowResult::Skipped;
        overlayOpen_ = false;
        Finish(showingPlacement_, result);
    }
}

}  // namespace engine
