#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

SDL_Color UiDrawList::ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

UiDrawList::Frame UiDrawList::FrameOf(const Affine2& m) {
    Frame f;
    f.toScreen = m;
    f.pivot = {m.tx, m.ty};
    f.sx = std::sqrt(m.a * m.a + m.b * m.b);
    f.sy = std::sqrt(m.c * m.c + m.d * m.d);
    // Local y is up and the screen's is down, so an unmirrored element has a negative determinant.
    f.flipX = m.Determinant() > 0;
    f.angle = f.flipX ? std::atan2(-m.b, -m.a) * kRad2Deg : std::atan2(m.b, m.a) * kRad2Deg;
    if (std::fabs(f.angle) < 1e-4f) f.angle = 0;
    return f;
}

void UiDrawList::AddQuad(Texture* tex, const SDL_Rect* src, const Frame& f, UiBounds r, Color c, bool snap) {
    if (c.a <= 0.f || r.w <= 0 || r.h <= 0 || f.sx <= 0 || f.sy <= 0) return;
    if (!tex && f.angle != 0) {
        // SDL fills only upright boxes: a turned plain box goes as two triangles.
        SDL_Color col = ToSdl(c);
        Vec2 p[4] = {f.toScreen.Apply({r.x, r.y}), f.toScreen.Apply({r.x, r.yMax()}),
                     f.toScreen.Apply({r.xMax(), r.yMax()}), f.toScreen.Apply({r.xMax(), r.y})};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, col, {0, 0}};
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        AddGeometry(nullptr, v, 4, kQuad, 6);
        return;
    }
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Copy;
    cmd.texture = tex;
    if (src) {
        cmd.src = *src;
        cmd.hasSrc = true;
    }
    float x0 = f.flipX ? -r.xMax() : r.x;
    SDL_FRect d{f.pivot.x + x0 * f.sx, f.pivot.y - r.yMax() * f.sy, r.w * f.sx, r.h * f.sy};
    if (snap && f.angle == 0) {
        // Round the edges, not the size: neighbouring pieces then meet without a seam. An
        // edge halfway between pixels (common at fractional canvas scales) reaches here as
        // a hair below or above the half from each neighbour: both must round the same way.
        auto snapEdge = [](float v) { return std::floor(v + 0.5f + 1e-3f); };
        float x1 = snapEdge(d.x + d.w), y1 = snapEdge(d.y + d.h);
        d.x = snapEdge(d.x);
        d.y = snapEdge(d.y);
        d.w = x1 - d.x;
        d.h = y1 - d.y;
        if (d.w <= 0 || d.h <= 0) return;
    }
    if (!clips_.empty()) {
        // Wholly outside the mask: nothing to draw (a turned box is bounded by its circle).
        const SDL_Rect& k = clips_.back();
        float cx = d.x + d.w * 0.5f, cy = d.y + d.h * 0.5f;
        float hx = d.w * 0.5f, hy = d.h * 0.5f;
        if (f.angle != 0) {
            float pcx = f.pivot.x, pcy = f.pivot.y;
            float dx = cx - pcx, dy = cy - pcy, rad = std::sqrt(dx * dx + dy * dy) + std::sqrt(hx * hx + hy * hy);
            cx = pcx;
            cy = pcy;
            hx = hy = rad;
        }
        if (cx + hx < k.x || cx - hx > k.x + k.w || cy + hy < k.y || cy - hy > k.y + k.h) return;
    }
    cmd.dst = d;
    cmd.angle = f.angle;
    cmd.center = {f.pivot.x - d.x, f.pivot.y - d.y};
    cmd.flip = f.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    cmd.color = ToSdl(c);
    cmds_.push_back(cmd);
}

void UiDrawList::AddGeometry(Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    AddGeometry(tex, v.data(), v.size(), idx.data(), idx.size());
}

void UiDrawList::AddGeometry(Texture* tex, const SDL_Vertex* v, size_t nv, const int* idx, size_t ni) {
    if (nv == 0 || ni == 0) return;
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Geometry;
    cmd.texture = tex;
    cmd.firstVertex = static_cast<int>(verts_.size());
    cmd.vertexCount = static_cast<int>(nv);
    cmd.firstIndex = static_cast<int>(idx_.size());
    cmd.indexCount = static_cast<int>(ni);
    verts_.insert(verts_.end(), v, v + nv);
    idx_.insert(idx_.end(), idx, idx + ni);
    cmds_.push_back(cmd);
}

void UiDrawList::PushClip(SDL_Rect r) {
    if (!clips_.empty()) {
        // Nested masks show only what every one of them shows.
        const SDL_Rect& o = clips_.back();
        int x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        int x1 = std::min(r.x + r.w, o.x + o.w), y1 = std::min(r.y + r.h, o.y + o.h);
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(r);
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::ClipOn;
    cmd.clip = r;
    cmds_.push_back(cmd);
}

void UiDrawList::PopClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    UiDrawCommand cmd;
    if (clips_.empty()) {
        cmd.kind = UiDrawCommand::Kind::ClipOff;
    } else {
        cmd.kind = UiDrawCommand::Kind::ClipOn;
        cmd.clip = clips_.back();
    }
    cmds_.push_back(cmd);
}

void UiDrawList::Clear() {
    cmds_.clear();
    verts_.clear();
    idx_.clear();
    clips_.clear();
}

}  // namespace engine
