#pragma once
// The UI in the frame: at the start of each frame (after the input module) it hands the
// pointer and the typing to UiInput; when the frame is drawn it lays out every canvas
// and draws them over the world, through the render module's overlay list. It also puts
// up the platform stand-ins' advert and leaderboard overlays.
#include <memory>

#include "engine/core/Module.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class AdvertOverlay;
class LeaderboardOverlay;

class UiModule : public Module {
public:
    UiModule();
    ~UiModule() override;
    const char* Name() const override { return "ui"; }
    bool Init(ModuleHost& host) override;
    void PollInput() override;
    void Shutdown() override;

    // Lays out every canvas and fills `list` with this frame's UI.
    static void BuildDrawList(UiDrawList& list);
    const UiDrawList& lastDrawList() const { return list_; }

private:
    void Draw(SDL_Renderer* r);
    void ConnectPresenters();
    void UpdateScreenSize();

    int overlayId_ = 0;
    UiDrawList list_;
    std::unique_ptr<AdvertOverlay> advert_;
    std::unique_ptr<LeaderboardOverlay> leaderboard_;
    bool presentersSet_ = false;
};

}  // namespace engine
