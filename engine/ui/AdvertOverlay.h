#pragma once
// The local advert stand-in's full-screen advert: the screen dims, a panel titled
// "Advertisement" counts down the seconds until the advert counts as watched, and a close
// button ends it at any time (early = skipped). It sits above every canvas, takes the
// pointer even while the game has switched UI input off, and runs on real time, so a
// paused game shows it the same.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/LayerStack.h"
#include "engine/platform/AdOverlayPresenter.h"

namespace engine {

class GameObject;
class Text;
class Image;

class AdvertOverlay : public AdOverlayPresenter {
public:
    ~AdvertOverlay() override;
    void OpenAdvert(LocalAdsSdk& ads, const std::string& placement) override;
    void CloseAdvert() override;
    // Once per frame from the UI module: the countdown.
    void Tick();
    bool open() const { return root_.Get() != nullptr; }

    static constexpr int kSortingOrder = 30000;
    // The line under the countdown, by placement kind and whether it still runs.
    static std::string HintText(bool rewarded, bool counting);

private:
    LocalAdsSdk* ads_ = nullptr;
    bool rewarded_ = false;
    Ref<GameObject> root_;
    LayerHandle layer_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    Ref<Text> closeLabel_;
    Ref<Text> hint_;
};

}  // namespace engine
