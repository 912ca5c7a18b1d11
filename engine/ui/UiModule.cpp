/*
 * Ties the UI singletons to the input, render and platform modules. Init resets the shared state,
 * creates both overlays and registers Draw with the render module. PollInput updates the screen
 * size before routing the pointer, because hit tests lay out the canvases. Shutdown takes back the
 * registrations and resets the same singletons.
 */
#include "engine/ui/UiModule.h"

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/LocalAdsSdk.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/AdvertOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/LeaderboardOverlay.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiModule::UiModule() = default;
// Shutdown may already have run; overlayId_ and presentersSet_ then make it skip what was taken
// back.
UiModule::~UiModule() { Shutdown(); }

bool UiModule::Init(ModuleHost&) {
    UiInput::Instance().Reset();
    LayerStack::Instance().Reset();
    FocusNavigator::Instance().Reset();
    advert_ = std::make_unique<AdvertOverlay>();
    leaderboard_ = std::make_unique<LeaderboardOverlay>();
    UpdateScreenSize();
    // With no render module overlayId_ stays 0, which Shutdown reads as nothing to remove.
    if (RenderModule* rm = RenderModule::Instance())
        overlayId_ = rm->AddOverlay([this](SDL_Renderer* r) { Draw(r); }, 100);
    ConnectPresenters();
    return true;
}

void UiModule::ConnectPresenters() {
    // The platform module may start after this one; connect as soon as it is there.
    if (presentersSet_) return;
    LocalAdsSdk* ads = PlatformModule::Ads();
    LocalGameServices* gs = PlatformModule::Services();
    // The flag stays false, so PollInput tries again next frame.
    if (!ads && !gs) return;
    if (ads) ads->SetPresenter(advert_.get());
    if (gs) gs->SetPresenter(leaderboard_.get());
    presentersSet_ = true;
}

void UiModule::UpdateScreenSize() {
    RenderModule* rm = RenderModule::Instance();
    if (rm && rm->renderer()) rm->RefreshSize();
    if (!rm || !rm->renderer() || rm->width() <= 0 || rm->height() <= 0) {
        Canvas::SetScreenSize({0, 0});  // the configured window size
        return;
    }
    // Canvases lay out in the drawn area, inside any letterbox bars.
    Canvas::SetScreenSize({static_cast<float>(rm->width()), static_cast<float>(rm->height())});
}

void UiModule::PollInput() {
    ConnectPresenters();
    UpdateScreenSize();
    if (advert_) advert_->Tick();
    // Comes before the pointer is routed, because Press asks the layer stack which objects may
    // take input.
    LayerStack::Instance().BeginFrame(Input::BackDown());
    PointerSample s;
    s.position = Input::PointerPosition();  // already in drawn-area pixels
    s.pressed = Input::PointerPressed();
    s.released = Input::PointerReleased();
    s.held = Input::PointerDown();
    UiInput& ui = UiInput::Instance();
    ui.Process(s);
    // Typing follows the pointer, so a press that moves the focus decides who gets this frame's
    // text. Events keep their order, so a backspace removes what was typed before it.
    for (const auto& e : Input::TextEvents()) {
        switch (e.kind) {
            case Input::TextEvent::Kind::Text: ui.Text(e.text); break;
            case Input::TextEvent::Kind::Backspace: ui.Backspace(); break;
            case Input::TextEvent::Kind::Return: ui.Submit(); break;
        }
    }
    FocusNavigator::Instance().Process();
}

void UiModule::BuildDrawList(UiDrawList& list) {
    list.Clear();
    static std::vector<Canvas*> order;  // kept for its capacity: drawing a frame allocates nothing
    Canvas::DrawOrder(order);
    // Drawn in list order, so later canvases cover earlier ones; UiInput's Raycast walks the same
    // order backwards.
    for (Canvas* c : order) c->Draw(list);
}

void UiModule::Draw(SDL_Renderer* r) {
    // Must come before the list is built for its changes to show in this frame.
    FocusNavigator::Instance().PlaceRing();
    BuildDrawList(list_);
    UiRenderer::Execute(r, list_);
}

void UiModule::Shutdown() {
    // The registered callback captures `this`, so it must be gone before the module is destroyed.
    if (overlayId_)
        if (RenderModule* rm = RenderModule::Instance()) rm->RemoveOverlay(overlayId_);
    overlayId_ = 0;
    // The presenters are raw pointers to overlays this module owns; clearing them keeps the
    // services from holding pointers to destroyed objects.
    if (presentersSet_) {
        if (LocalAdsSdk* ads = PlatformModule::Ads()) ads->SetPresenter(nullptr);
        if (LocalGameServices* gs = PlatformModule::Services()) gs->SetPresenter(nullptr);
        presentersSet_ = false;
    }
    UiInput::Instance().Reset();
    LayerStack::Instance().Reset();
    FocusNavigator::Instance().Reset();
    Canvas::SetScreenSize({0, 0});
}

}  // namespace engine
