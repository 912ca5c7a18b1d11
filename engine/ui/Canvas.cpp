/*
 * Keeps a list of the enabled canvases and walks each canvas's object tree for layout, drawing and
 * hit testing. Layout and Draw hand the parent's size, corner and map to canvas space down the
 * tree and recompute the rectangles on the way. Raycast reads only the cached results, so one of
 * those walks has to come first. Drawing goes from parent to child and from first sibling to last,
 * and the hit walk runs the opposite way so that the topmost graphic wins.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
std::vector<Canvas*> g_enabled;
std::uint64_t g_seq = 0;
std::optional<Vec2> g_screen;

// ps and pmin are the size and minimum corner of the nearest rectangle above, and pm maps the
// parent's space to canvas space. An inactive node ends the walk, so everything below it keeps its
// earlier layout.
void LayoutNode(Transform* t, Vec2 ps, Vec2 pmin, const Affine2& pm) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyRequested()) return;
    if (UiRect* r = go->Get<UiRect>()) {
        const Affine2& m = r->Compute(ps, pmin, pm);
        Vec2 size = r->size();
        Vec2 mn = r->rect().min();
        for (Transform* ch : t->children()) LayoutNode(ch, size, mn, m);
    } else {
        // A node without a UiRect only moves, turns or scales what is below it. Its children still
        // lay themselves out against the rectangle further up, so ps and pmin pass through
        // unchanged.
        Vec3 lp = t->localPosition(), s = t->localScale();
        Affine2 m = pm * Affine2::TRS(lp.xy(), t->localRotation(), {s.x, s.y});
        for (Transform* ch : t->children()) LayoutNode(ch, ps, pmin, m);
    }
}

// Under a parent alpha of 0.5, a group at 0.8 gives 0.4, or 0.8 if it ignores its parents.
float GroupAlpha(GameObject* go, float alpha) {
    for (auto& c : go->components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->IsDestroyRequested())
            alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    return alpha;
}

bool HasMask(GameObject* go) {
    auto* m = go->Get<RectMask>();
    return m && m->enabled();
}

// A rotated rectangle gets the upright box around its four corners, so the clip can be larger than
// the rectangle. Edges round outwards: 10.3 to 20.2 becomes x 10 and width 11, so no partly
// covered pixel is cut off.
SDL_Rect ScreenBox(const Affine2& toScreen, const UiBounds& r) {
    Vec2 c[4] = {toScreen.Apply({r.x, r.y}), toScreen.Apply({r.x, r.yMax()}), toScreen.Apply({r.xMax(), r.yMax()}),
                 toScreen.Apply({r.xMax(), r.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    int ix = static_cast<int>(std::floor(x0)), iy = static_cast<int>(std::floor(y0));
    return {ix, iy, static_cast<int>(std::ceil(x1)) - ix, static_cast<int>(std::ceil(y1)) - iy};
}

void DrawNode(Transform* t, Vec2 ps, Vec2 pmin, const Affine2& pm, float alpha, UiDrawContext& ctx) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyRequested()) return;
    // No early out at zero alpha: a group below may ignore this one. Graphics at zero
    // alpha add nothing, so a hidden tree costs only the walk.
    alpha = GroupAlpha(go, alpha);
    UiRect* r = go->Get<UiRect>();
    Affine2 own;
    Vec2 size = ps, mn = pmin;
    if (r) {
        // Computed again here, so changes made after the last Layout still show in this frame.
        own = r->Compute(ps, pmin, pm);
        size = r->size();
        mn = r->rect().min();
    } else {
        Vec3 lp = t->localPosition(), s = t->localScale();
        own = pm * Affine2::TRS(lp.xy(), t->localRotation(), {s.x, s.y});
    }
    if (r) {
        for (auto& c : go->components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled() || g->IsDestroyRequested()) continue;
            ctx.alpha = alpha;
            g->Draw(ctx);
        }
    }
    bool mask = r && HasMask(go);
    // The clip starts after the node's own graphics and therefore limits only its children. It has
    // to be popped once they are drawn, or later siblings would be clipped too.
    if (mask) ctx.list.PushClip(ScreenBox(ctx.canvasToScreen * own, r->rect()));
    for (Transform* ch : t->children()) DrawNode(ch, size, mn, own, alpha, ctx);
    if (mask) ctx.list.PopClip();
}
bool BlocksAfter(GameObject* go, bool blocks) {
    for (auto& c : go->components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled() && !g->IsDestroyRequested())
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    return blocks;
}

// Children are visited last to first: later siblings lie on top.
bool RayNode(Transform* t, Vec2 screen, const Affine2& c2s, bool blocks, UiHit& out) {
    GameObject* go = t->gameObject();
    if (!go->activeSelf() || go->IsDestroyRequested()) return false;
    blocks = BlocksAfter(go, blocks);
    UiRect* r = go->Get<UiRect>();
    Vec2 local{};
    if (r) {
        // The window point is brought into the node's own space, which also handles rotated and
        // skewed elements. A point outside a mask rejects the whole subtree, including children
        // that stick out of it.
        local = (c2s * r->cachedToCanvas()).Inverse().Apply(screen);
        if (HasMask(go) && !r->rect().Contains(local)) return false;
    }
    const auto& kids = t->children();
    for (size_t i = kids.size(); i-- > 0;)
        if (RayNode(kids[i], screen, c2s, blocks, out)) return true;
    // Tested only after the children, because a group below that ignores its parents may still
    // accept the hit.
    if (!blocks || !r) return false;
    const auto& comps = go->components();
    // Later components are drawn over earlier ones, so they are asked first.
    for (size_t i = comps.size(); i-- > 0;) {
        auto* g = dynamic_cast<Graphic*>(comps[i].get());
        if (!g || !g->enabled() || g->IsDestroyRequested() || !g->raycastTarget) continue;
        if (g->RaycastHit(local)) {
            out.object = go;
            out.graphic = g;
            return true;
        }
    }
    return false;
}
}  // namespace

bool Canvas::Raycast(Vec2 screen, UiHit& out) const {
    if (!gameObject()->activeInHierarchy() || !rootRect()) return false;
    out = {};
    bool ok = RayNode(transform(), screen, CanvasToScreen(), true, out);
    if (ok) out.canvas = const_cast<Canvas*>(this);
    return ok;
}

Canvas* Canvas::Create(const std::string& name, int order, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->Add<UiRect>();
    Canvas* c = go->Add<Canvas>();
    c->sortingOrder = order;
    return c;
}

void Canvas::OnCreate() { UiRect::Of(gameObject()); }

void Canvas::OnEnable() {
    // Every enable takes a new number, so a canvas that is switched off and on again moves above
    // others with the same sortingOrder.
    enableSeq_ = ++g_seq;
    g_enabled.push_back(this);
}

void Canvas::OnDisable() { std::erase(g_enabled, this); }

Vec2 Canvas::ScreenSize() {
    if (g_screen) return *g_screen;
    return Camera::CurrentViewport();
}

void Canvas::SetScreenSize(Vec2 px) {
    // A size with a zero or negative side clears the stored one, and ScreenSize goes back to the
    // camera's viewport.
    if (px.x > 0 && px.y > 0) g_screen = px;
    else g_screen.reset();
}

float Canvas::DefaultScale() {
    Vec2 s = ScreenSize();
    return std::min(s.x / 720.f, s.y / 1280.f);
}

// A reference side of zero or less falls back to 720 or 1280, which keeps the divisors positive.
// For a 1440 × 1280 window and the default reference, Expand gives min(2, 1) = 1, while MatchWidth
// gives 2 and a canvas only 640 units high.
float Canvas::scale() const {
    Vec2 s = ScreenSize();
    float rw = referenceResolution.x > 0 ? referenceResolution.x : 720;
    float rh = referenceResolution.y > 0 ? referenceResolution.y : 1280;
    switch (scaleMode) {
        case CanvasScaleMode::MatchWidth: return s.x / rw;
        case CanvasScaleMode::MatchHeight: return s.y / rh;
        case CanvasScaleMode::ConstantPixelSize: return 1;
        case CanvasScaleMode::Expand: break;
    }
    return std::min(s.x / rw, s.y / rh);
}

Vec2 Canvas::size() const {
    float k = scale();
    Vec2 s = ScreenSize();
    return k > 0 ? Vec2{s.x / k, s.y / k} : Vec2{};
}

Affine2 Canvas::CanvasToScreen() const {
    float k = scale();
    Vec2 s = ScreenSize();
    // The negative y factor turns canvas y, which points up, into window y, which points down. On
    // a 1080 × 2400 window at scale 1.5, canvas point (0, 100) lands at (540, 1050).
    return {k, 0, 0, -k, s.x * 0.5f, s.y * 0.5f};
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    const Camera* cam = camera.Get();
    if (!cam) cam = Camera::main();
    return cam ? cam->ScreenToWorld(screen) : Vec3{};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->Get<Canvas>()) return false;
    return true;
}

UiRect* Canvas::rootRect() const { return Get<UiRect>(); }

// The root has no parent rectangle to resolve against, so it takes the canvas size and an identity
// map directly. Layout and Draw call this before they visit the children, whose anchors depend on
// it.
void Canvas::SizeRoot() const {
    UiRect* r = rootRect();
    if (!r) return;
    r->size_ = size();
    r->toCanvas_ = Affine2{};
}

void Canvas::Layout() {
    UiRect* r = rootRect();
    if (!r) return;
    SizeRoot();
    for (Transform* ch : transform()->children()) LayoutNode(ch, r->size_, r->rect().min(), Affine2{});
}

void Canvas::Draw(UiDrawList& list) {
    UiRect* r = rootRect();
    if (!r || !gameObject()->activeInHierarchy()) return;
    SizeRoot();
    UiDrawContext ctx{list, 1, scale(), CanvasToScreen()};
    float alpha = GroupAlpha(gameObject(), 1);
    // The walk below starts at the children, so the root's own graphics are drawn here, beneath
    // them.
    for (auto& c : gameObject()->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled() || g->IsDestroyRequested()) continue;
        ctx.alpha = alpha;
        g->Draw(ctx);
    }
    for (Transform* ch : transform()->children()) DrawNode(ch, r->size_, r->rect().min(), Affine2{}, alpha, ctx);
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> out;
    DrawOrder(out);
    return out;
}

void Canvas::DrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : g_enabled)
        if (c->isRootCanvas() && !c->IsDestroyRequested()) out.push_back(c);
    // Insertion sort: stable, in place (stable_sort takes a buffer), and there are few canvases.
    auto before = [](const Canvas* a, const Canvas* b) {
        // Sequence numbers are unique, so two canvases never compare as equal and the order stays
        // the same from frame to frame.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSeq_ < b->enableSeq_;
    };
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
}

bool Canvas::AnyIgnoresDispatcher() {
    for (Canvas* c : g_enabled)
        if (c->ignoresDispatcher && c->isRootCanvas() && !c->IsDestroyRequested()) return true;
    return false;
}

}  // namespace engine
