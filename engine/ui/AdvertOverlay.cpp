/*
 * Builds the advert's canvas from code and then drives it from the ads object's remaining seconds.
 * OpenAdvert creates the tree and keeps references to the few parts that change, Tick refreshes
 * those parts, and CloseAdvert takes the tree down. The close button only asks the current ads
 * object to close the advert; it does not touch the overlay itself.
 */
#include "engine/ui/AdvertOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/LocalAdsSdk.h"
#include "engine/platform/PlatformModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiFactory.h"

namespace engine {

AdvertOverlay::~AdvertOverlay() { CloseAdvert(); }

void AdvertOverlay::OpenAdvert(LocalAdsSdk& ads, const std::string& placement) {
    // root_ and layer_ track a single advert, so one that is still up has to go first.
    CloseAdvert();
    ads_ = &ads;
    // Every other placement name is treated as unrewarded, which decides the texts shown.
    rewarded_ = placement == "rewardedVideo";
    Canvas* canvas = Canvas::Create("AdvertOverlay", kSortingOrder);
    canvas->ignoresDispatcher = true;
    KeepAcrossScenes(canvas->gameObject());
    root_ = canvas->gameObject();
    // The advert owns the back key while it shows: nothing beneath hears it.
    layer_.Open("Advert", root_.Get());
    UiRect* root = canvas->rootRect();
    UiFactory::Dim(root, "Dim", {0, 0, 0, 0.85f});

    Image* panel = UiFactory::Panel(root, "Panel", {600, 820});
    UiRect* p = panel->rect();
    UiFactory::Label(p, "Title", "Advertisement", UiStyle::title, UiStyle::text, true, Text::Align::MiddleCenter,
                     {540, 80})
        ->rect()
        ->SetAnchoredPosition({0, 320});
    UiFactory::Label(p, "Placement", rewarded_ ? "Rewarded video" : "Video", UiStyle::small,
                     UiStyle::textSecondary, false, Text::Align::MiddleCenter, {540, 40})
        ->rect()
        ->SetAnchoredPosition({0, 262});

    // The "advert" itself: a big ring that empties as the countdown runs.
    Image* ring = UiFactory::Picture(p, "Ring", UiArt::Ring(300, 18), {300, 300}, UiStyle::backgroundLight);
    ring->rect()->SetAnchoredPosition({0, 20});
    // Same size and place as the ring before it, but drawn later and so on top. As its fill
    // shrinks, the lighter ring shows through.
    Image* prog = UiFactory::Picture(p, "Progress", UiArt::Ring(300, 18), {300, 300}, UiStyle::accent);
    prog->rect()->SetAnchoredPosition({0, 20});
    prog->type = Image::Type::Filled;
    prog->fillMethod = Image::FillMethod::Radial360;
    prog->fillOrigin = Image::FillOrigin::Top;
    progress_ = prog;
    Text* count = UiFactory::Label(prog->rect(), "Countdown", "", UiStyle::score, UiStyle::text, true);
    countdown_ = count;

    Text* hint = UiFactory::Label(p, "Hint", "", UiStyle::small, UiStyle::textSecondary, false,
                                  Text::Align::MiddleCenter, {540, 40});
    hint->rect()->SetAnchoredPosition({0, -190});
    hint_ = hint;
    Button* close = UiFactory::MakeButton(p, "Button_Close", "Close", {360, 96}, false);
    close->rect()->SetAnchoredPosition({0, -300});
    closeLabel_ = close->GetInChildren<Text>();
    close->onClick.AddListener([] {
        // The SDK may be gone (shut down) by the time a stale overlay is clicked.
        if (LocalAdsSdk* a = PlatformModule::Ads()) a->CloseAdvert();
    });
    // The countdown and hint labels were created empty, so they are filled now and not a frame
    // later.
    Tick();
}

std::string AdvertOverlay::HintText(bool rewarded, bool counting) {
    // Only a rewarded advert pays out; an interstitial must not promise anything.
    if (rewarded) return counting ? "Skipping now forgoes the reward" : "Reward earned";
    return counting ? "This advert gives no reward" : "Advert over";
}

void AdvertOverlay::Tick() {
    if (!root_.Get()) return;
    LocalAdsSdk* ads = PlatformModule::Ads();
    // Only the ads object that opened the overlay may drive it. ads_ is compared here but not
    // dereferenced, since the object it points to may have been shut down.
    if (!ads || ads != ads_) return;
    float left = ads->SecondsLeft();
    // Rounding up keeps the number above zero while time is left: 4.2 shows 5 and 0.3 shows 1.
    if (Text* t = countdown_.Get()) t->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : "✓");
    if (Image* i = progress_.Get()) i->SetFillAmount(left / LocalAdsSdk::kCountdownSeconds);
    if (Text* t = closeLabel_.Get()) t->SetText(left > 0 ? "Skip" : "Close");
    if (Text* t = hint_.Get()) t->SetText(HintText(rewarded_, left > 0));
}

// Also runs with nothing open, from the destructor and at the start of OpenAdvert; an empty root_
// then skips the Destroy. Resetting root_ makes open() false at once and turns later Ticks into
// no-ops.
void AdvertOverlay::CloseAdvert() {
    if (GameObject* g = root_.Get()) Destroy(g);
    root_ = nullptr;
    layer_.Close();
    ads_ = nullptr;
}

}  // namespace engine
