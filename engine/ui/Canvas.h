#pragma once
// The root of a UI tree, drawn over the world in screen space.
//
// Units: the canvas is laid out in reference units. With the default scale mode
// (Expand) one unit is min(windowW / 720, windowH / 1280) pixels: the whole 720 × 1280
// reference box always fits, and a window of another shape adds room on its longer side
// (a 1080 × 2400 phone gets a 720 × 1600 canvas). Elements anchored to the edges follow
// the edges; centred ones stay centred. Canvas space has its origin at the window centre
// and y up.
//
// Canvases draw in sortingOrder (ties: the one enabled first below); later ones are on
// top and are hit first. A Canvas below another canvas is a plain part of that one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiHit.h"

namespace engine {

class UiRect;
class UiDrawList;
class GameObject;
class Camera;

enum class CanvasScaleMode {
    Expand,             // scale = min(w / refW, h / refH); the reference box always fits
    MatchWidth,         // scale = w / refW
    MatchHeight,        // scale = h / refH
    ConstantPixelSize,  // one unit = one pixel
};

class Canvas : public Component {
public:
    // A root object with a Canvas (and its UiRect).
    static Canvas* Create(const std::string& name, int sortingOrder = 0, Transform* parent = nullptr);

    Vec2 referenceResolution{720, 1280};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    int sortingOrder = 0;
    // Optional: the world camera this canvas is shown with, for turning element positions
    // into world points (ScreenToWorld; the main camera when unset). The canvas itself
    // always covers the window.
    Ref<Camera> camera;
    // Takes pointer input even while no InputDispatcher is active (the platform's advert
    // overlay, which stands for a system window above the game).
    bool ignoresDispatcher = false;
    // The smallest pixel size its labels are drawn at, however small the window (0: none),
    // so the smallest type stays readable in a short landscape window.
    float minTextPixels = 0;

    float scale() const;   // window pixels per canvas unit
    Vec2 size() const;     // canvas size in canvas units
    Affine2 CanvasToScreen() const;
    Vec2 ScreenToCanvas(Vec2 screen) const { return CanvasToScreen().Inverse().Apply(screen); }
    // A window point as a world point seen through `camera` (or the main camera); the
    // origin when there is no camera at all.
    Vec3 ScreenToWorld(Vec2 screen) const;
    bool isRootCanvas() const;
    UiRect* rootRect() const;

    // Lays out every active element of this canvas.
    void Layout();
    // Lays out and appends the draw commands of every visible element.
    void Draw(UiDrawList& list);
    // The topmost raycast target of this canvas under a window point, as last laid out.
    // Inactive objects, disabled graphics, groups that do not block raycasts and points
    // outside a RectMask are passed over.
    bool Raycast(Vec2 screen, UiHit& out) const;

    // Root canvases in draw order (bottom first).
    static std::vector<Canvas*> DrawOrder();
    // The same into a list the caller keeps, so a frame need not allocate.
    static void DrawOrder(std::vector<Canvas*>& out);
    // Whether any live root canvas takes input with the dispatcher off (platform overlays).
    static bool AnyIgnoresDispatcher();
    // The window size the canvases fill; the UI module keeps it current. Before that
    // (or without the module) the app's configured window size is used.
    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 pixels);
    // The scale of a canvas with the default settings on the current window.
    static float DefaultScale();

    void SizeRoot() const;  // sizes the root rectangle (layout internal)

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t enableSeq_ = 0;
};

}  // namespace engine
