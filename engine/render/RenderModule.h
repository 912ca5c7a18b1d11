#pragma once
// The renderer: an SDL window (or, headless, an offscreen window) of the configured size
// and an SDL_Renderer (accelerated without vsync in a window, software headless). Each
// drawn frame clears to the main camera's background, draws every live world drawable
// in sorting order through the main camera, then the overlays (the UI) in their order,
// then presents. Screenshot() writes the current frame to a PNG in any mode.
//
// RenderModule::Instance() is the one instance from its construction to its destruction, so
// other modules may register overlays in their own Init whatever the module order.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/Math.h"
#include "engine/render/DesktopWindow.h"
#include "engine/render/SoftwareTarget.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Drawable;

// A rectangle of output pixels, origin top-left.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelBox&) const = default;
};

class RenderModule : public Module {
public:
    RenderModule();
    ~RenderModule() override;
    static RenderModule* Instance();  // null when no render module exists

    const char* Name() const override { return "render"; }
    bool Init(ModuleHost& host) override;
    void Render() override;
    bool Screenshot(const std::string& path) override;
    void Shutdown() override;

    // Windowed runs: full screen on the desktop's resolution, or back to the window.
    void ToggleFullscreen();
    bool fullscreen() const;
    // The window's icon (taken over; null clears it), set now or when the window opens.
    void SetWindowIcon(SDL_Surface* icon);

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    // The drawn area in pixels: the output less any letterbox bars. Cameras, canvases and
    // pointer positions all live in this area, origin at its top-left corner.
    int width() const { return content_.w; }
    int height() const { return content_.h; }
    const PixelBox& content() const { return content_; }
    int outputWidth() const { return w_; }  // the whole output, bars included
    int outputHeight() const { return h_; }
    bool software() const { return software_; }
    Color background = Color::RGB(0x241c3a);  // used when there is no camera
    // The bars: unset, they continue the main camera's background (its gradient held at
    // the drawn area's top and bottom colours); set, a plain colour.
    std::optional<Color> letterbox;
    // Software renderers draw upright copies and fills straight into the pixels they
    // present (SoftwareTarget); false hands every call to SDL, to compare the two.
    bool directSoftware = true;
    // Lanes (threads, this one included) that play a software frame band by band; 1 draws
    // each call as it comes. Read at each frame's start.
    int drawLanes = DefaultDrawLanes();
    static int DefaultDrawLanes();
    // CPU time the drawing's worker threads have spent so far (this thread's is not in it).
    long long drawWorkerCpuNanos() const { return soft_.workerCpuNanos(); }

    // Keeps the drawn area's width / height within [minAspect, maxAspect] (0: no limit on
    // that side), centred in the output; what is left over becomes bars.
    void SetAspectLimits(float minAspect, float maxAspect);
    // The drawn area of a w × h output under those limits.
    static PixelBox Letterbox(int w, int h, float minAspect, float maxAspect);
    // Reads the output size again (a resized window) and places the drawn area.
    void RefreshSize();

    // Overlays draw after the world, lowest order first (equal orders: first added first).
    // The callback must not add or remove overlays. Returns an id for RemoveOverlay.
    using Overlay = std::function<void(SDL_Renderer*)>;
    int AddOverlay(Overlay draw, int order = 0);
    void RemoveOverlay(int id);

    // Draws the current state into the back buffer without presenting it.
    void DrawFrame();
    // Draws the current state and reads it back as RGBA bytes, rows top to bottom: the
    // drawn area (the space of cameras, canvases and the pointer), or the whole output with
    // its bars. Screenshots take the whole output.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h, bool wholeOutput = false);
    long long framesDrawn() const { return frames_; }
    int drawnLastFrame() const { return drawnLast_; }  // world drawables drawn

private:
    struct OverlayEntry {
        int id, order;
        Overlay draw;
    };
    // Fills the output rows [0, outH) of width outW with the background, its gradient
    // running over the drawn area's rows [areaTop, areaTop + areaH).
    void ClearBackground(int outW, int outH, int areaTop, int areaH);
    void ClearBars(SDL_Color bars);  // a plain colour outside the drawn area
    // Software renderers draw most of the frame straight into the pixels they present.
    void BindSoftwareTarget();
    void FillOpaque(const SDL_Rect& r, SDL_Color c);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // fallback output when no window can be made
    bool videoInit_ = false;
    bool software_ = false;
    bool windowed_ = false;     // a real window (not headless)
    DesktopWindow desktop_;     // windowed runs: the player's window
    SDL_Surface* icon_ = nullptr;
    int w_ = 0, h_ = 0;
    float minAspect_ = 0, maxAspect_ = 0;
    PixelBox content_;
    long long frames_ = 0;
    int drawnLast_ = 0;
    int nextOverlay_ = 1;
    std::vector<OverlayEntry> overlays_;
    std::vector<Drawable*> drawList_;
    SoftwareTarget soft_;
    bool softBound_ = false;
};

}  // namespace engine
