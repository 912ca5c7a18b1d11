/*
 * Works out an element's size, pivot position and map to canvas space, and converts between
 * element, canvas and screen units. Compute does the arithmetic for one element; Refresh first
 * brings the nearest UiRect ancestor up to date, recursively, then calls Compute with its results.
 * These are cached in mutable members so that const queries can renew them. Throughout, the
 * transform's local position equals anchorRef_ plus the anchored position, and Compute moves the
 * first two together. size() and rect() only read the cache.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect* UiRect::Create(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent)->Add<UiRect>();
}

UiRect* UiRect::Create(const std::string& name, UiRect* parent) {
    return Create(name, parent ? parent->transform() : nullptr);
}

UiRect* UiRect::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->Get<UiRect>()) return r;
    return go->Add<UiRect>();
}

Vec2 UiRect::anchoredPosition() const { return transform()->localPosition().xy() - anchorRef_; }

void UiRect::SetAnchoredPosition(Vec2 p) {
    Vec3 lp = transform()->localPosition();
    transform()->SetLocalPosition({anchorRef_.x + p.x, anchorRef_.y + p.y, lp.z});
}

namespace {
// Plain objects on the way up are skipped. Without a UiRect ancestor the size is zero.
Vec2 ParentSizeOf(const UiRect* r) {
    Transform* p = r->transform()->parent();
    while (p) {
        if (auto* pr = p->gameObject()->Get<UiRect>()) {
            pr->Refresh();
            return pr->size();
        }
        p = p->parent();
    }
    return {};
}
}  // namespace

void UiRect::Stretch(Vec2 lowerLeft, Vec2 upperRight) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Insets count inwards but offsets count up and right, hence the minus. Insets of 10 and 20
    // give offsets 10 and -20, so sizeDelta is -30 and a parent 200 wide leaves 170.
    SetOffsets(lowerLeft, -upperRight);
}

void UiRect::SetSize(Vec2 s) {
    Vec2 ps = ParentSizeOf(this);
    // Compute's size formula solved for sizeDelta. In a parent 400 wide with anchors 0.25 and
    // 0.75, a width of 300 needs 300 - 200 = 100. Equal anchors make sizeDelta the size itself.
    sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x), s.y - ps.y * (anchorMax.y - anchorMin.y)};
    size_ = s;
}

void UiRect::Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 s) {
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    sizeDelta = s;
    // Moves anchorRef_ to the new anchors, so the local position written next is already the final
    // one.
    Refresh();
    SetAnchoredPosition(position);
}

// offsetMin = anchoredPosition - sizeDelta * pivot; offsetMax = anchoredPosition + sizeDelta * (1 - pivot).
Vec2 UiRect::offsetMin() const {
    Vec2 ap = anchoredPosition();
    return {ap.x - sizeDelta.x * pivot.x, ap.y - sizeDelta.y * pivot.y};
}

Vec2 UiRect::offsetMax() const {
    Vec2 ap = anchoredPosition();
    return {ap.x + sizeDelta.x * (1 - pivot.x), ap.y + sizeDelta.y * (1 - pivot.y)};
}

void UiRect::SetOffsets(Vec2 mn, Vec2 mx) {
    Refresh();
    sizeDelta = mx - mn;
    // The inverse of offsetMin. With offsets 10 and -20 and pivot 0.5, sizeDelta is -30 and the
    // position 10 - 15 = -5; offsetMin then gives -5 + 15 = 10 again.
    SetAnchoredPosition({mn.x + sizeDelta.x * pivot.x, mn.y + sizeDelta.y * pivot.y});
    Refresh();
}

Vec2 UiRect::size() const { return size_; }

// The pivot is the origin: a 100 by 40 element with pivot (0.5, 0) spans x from -50 to 50 and y
// from 0 to 40.
UiBounds UiRect::rect() const { return {-pivot.x * size_.x, -pivot.y * size_.y, size_.x, size_.y}; }

Canvas* UiRect::canvas() const {
    // Starts at the element itself and passes over canvases that are not root.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->Get<Canvas>(); c && c->isRootCanvas()) return c;
    return nullptr;
}

const Affine2& UiRect::Compute(Vec2 ps, Vec2 pmin, const Affine2& parentToCanvas) const {
    // The anchor box in the parent's pivot-relative units. For a parent 200 wide with pmin.x -100
    // and anchors 0 and 1 it runs from -100 to 100; a sizeDelta of -30 makes the width 170, and
    // pivot 0.5 puts the reference at 0.
    Vec2 boxMin{pmin.x + anchorMin.x * ps.x, pmin.y + anchorMin.y * ps.y};
    Vec2 boxMax{pmin.x + anchorMax.x * ps.x, pmin.y + anchorMax.y * ps.y};
    size_ = {boxMax.x - boxMin.x + sizeDelta.x, boxMax.y - boxMin.y + sizeDelta.y};
    Vec2 ref{Lerp(boxMin.x, boxMax.x, pivot.x), Lerp(boxMin.y, boxMax.y, pivot.y)};
    Transform* t = transform();
    Vec3 lp = t->localPosition();
    if (ref.x != anchorRef_.x || ref.y != anchorRef_.y) {
        // Keep anchoredPosition while the reference point moves (parent resized, anchors changed).
        lp = {lp.x + ref.x - anchorRef_.x, lp.y + ref.y - anchorRef_.y, lp.z};
        // If the reference moves from 0 to 50, a local x of 10 becomes 60 and the anchored x is
        // still 10. Both values must change together, or the element would drift.
        t->SetLocalPosition(lp);
        anchorRef_ = ref;
    }
    Vec3 s = t->localScale();
    toCanvas_ = parentToCanvas * Affine2::TRS(lp.xy(), t->localRotation(), {s.x, s.y});
    return toCanvas_;
}

void UiRect::Refresh() const {
    // A root canvas sets its own size and takes nothing from its parents, so the recursion ends
    // here.
    if (Canvas* c = Get<Canvas>(); c && c->isRootCanvas()) {
        c->SizeRoot();
        return;
    }
    // Plain objects between this element and its parent element still move and scale it.
    Affine2 between;
    Transform* p = transform()->parent();
    while (p) {
        if (auto* pr = p->gameObject()->Get<UiRect>()) {
            pr->Refresh();
            UiBounds r = pr->rect();
            Compute(pr->size_, r.min(), pr->toCanvas_ * between);
            return;
        }
        Vec3 lp = p->localPosition(), s = p->localScale();
        // Each further ancestor is multiplied on the left, so the transform nearest the element
        // applies first.
        between = Affine2::TRS(lp.xy(), p->localRotation(), {s.x, s.y}) * between;
        p = p->parent();
    }
    // No UiRect above: the parent box is a point at the origin, so the size is just sizeDelta.
    Compute({}, {}, between);
}

Affine2 UiRect::ToCanvas() const {
    Refresh();
    return toCanvas_;
}

Affine2 UiRect::ToScreen() const {
    Affine2 m = ToCanvas();
    Canvas* c = canvas();
    // Outside any canvas, canvas units stand as screen units.
    return c ? c->CanvasToScreen() * m : m;
}

void UiRect::GetCanvasCorners(Vec2 out[4]) const {
    // Fetched before rect(), because ToCanvas refreshes the size that rect() reads.
    Affine2 m = ToCanvas();
    UiBounds r = rect();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.y});
}

void UiRect::GetScreenCorners(Vec2 out[4]) const {
    Affine2 m = ToScreen();
    UiBounds r = rect();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.y});
}

UiBounds UiRect::ScreenBounds() const {
    Vec2 c[4];
    GetScreenCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // All four corners count: rotation can make any of them the extreme, and with window y
    // pointing down the bottom-left corner of an upright element has the larger y.
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 UiRect::ScreenCenter() const { return ToScreen().Apply(rect().center()); }

Vec2 UiRect::ScreenToLocal(Vec2 screen) const { return ToScreen().Inverse().Apply(screen); }

bool UiRect::ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

}  // namespace engine
