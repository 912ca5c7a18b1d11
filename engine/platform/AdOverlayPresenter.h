#pragma once
// What draws the local advert stand-in's full-screen overlay (the UI implements it and
// registers with LocalAdsSdk::SetPresenter). Without a presenter, interactive adverts
// simply finish after a moment, as in the non-interactive modes.
#include <string>

namespace engine {

class LocalAdsSdk;

class AdOverlayPresenter {
public:
    virtual ~AdOverlayPresenter() = default;
    // Show the advert of `placement` over everything. Each frame, draw the countdown from
    // ads.SecondsLeft() (0 = done) and call ads.CloseAdvert() when the close button is
    // pressed; the SDK decides Skipped or Finished from the countdown.
    virtual void OpenAdvert(LocalAdsSdk& ads, const std::string& placement) = 0;
    // The advert is over: take the overlay down. Called once per OpenAdvert.
    virtual void CloseAdvert() = 0;
};

}  // namespace engine
