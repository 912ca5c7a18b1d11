/*
 * Turns a polyline into one batch of triangles. Draw projects the points to the screen, records
 * the running world length beside each, and cuts the line into one piece or a row of dashes. Each
 * piece goes through piece_ to EmitStrip, which appends its vertices and indices to the shared
 * buffers; the batch is then handed to the software target or to SDL. screen_ and dist_ share
 * their indices, so they must be filled together.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/SoftwareTarget.h"

namespace engine {
namespace {
SDL_Color ToSdl(Color c, float alphaScale) {
    // Clamps before the cast, since converting an out-of-range float to Uint8 is undefined; the
    // 0.5 rounds to nearest.
    auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a * alphaScale)};
}
Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }
}  // namespace

void LineRenderer::SetPositionCount(int n) { points_.resize(static_cast<size_t>(std::max(n, 0))); }

void LineRenderer::SetPosition(int i, Vec3 p) {
    if (i >= 0 && i < positionCount()) points_[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? points_[static_cast<size_t>(i)] : Vec3{};
}

void LineRenderer::SetPositions(const std::vector<Vec3>& pts) { points_.assign(pts.begin(), pts.end()); }
void LineRenderer::SetPositions(std::initializer_list<Vec3> pts) { points_.assign(pts.begin(), pts.end()); }

// Ignores z and the transform, so for a scaled local line it differs from the total that Draw
// measures.
float LineRenderer::Length() const {
    float len = 0;
    for (size_t i = 1; i < points_.size(); ++i) len += Vec2::Distance(points_[i - 1].xy(), points_[i].xy());
    return len;
}

void LineRenderer::Draw(const RenderContext& ctx) {
    if (points_.size() < 2 || (startWidth <= 0 && endWidth <= 0)) return;
    const Transform* tr = transform();
    // Length is measured in world units so widths, dashes and the gradient do not
    // depend on the window size.
    screen_.clear();
    dist_.clear();
    Vec2 prevWorld{};
    float total = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        Vec2 w = useWorldSpace ? points_[i].xy() : tr->TransformPoint(points_[i]).xy();
        if (i > 0) total += Vec2::Distance(prevWorld, w);
        prevWorld = w;
        screen_.push_back(ctx.ToScreen(w));
        dist_.push_back(total);
    }
    if (total <= 1e-6f) return;
    verts_.clear();
    indices_.clear();
    float lineScale = useWorldSpace ? 1.f : std::fabs(tr->lossyScale().x);

    // A point at distance d along the line (screen space), found from segment `seg` on.
    auto pointAt = [&](float d, size_t& seg) {
        while (seg + 1 < dist_.size() - 1 && dist_[seg + 1] < d) ++seg;
        // seg moves forward only, so a caller must ask for rising distances or pass a copy. A
        // zero-length segment yields its first point.
        float a = dist_[seg], b = dist_[seg + 1];
        float k = b > a ? (d - a) / (b - a) : 0.f;
        return Vec2::Lerp(screen_[seg], screen_[seg + 1], Clamp01(k));
    };
    // Colours are interpolated between vertices, so the gradient's keys get vertices of
    // their own; with them the drawn ramp is exact.
    float keys[4];
    int keyCount = 0;
    // Keys at exactly 0 or 1 are left out because the line's ends get vertices anyway.
    for (const auto& k : colorGradient.colorKeys)
        if (k.time > 0 && k.time < 1) keys[keyCount++] = k.time * total;
    for (const auto& k : colorGradient.alphaKeys)
        if (k.time > 0 && k.time < 1) keys[keyCount++] = k.time * total;
    for (int i = 1; i < keyCount; ++i)  // at most four: insertion sort
        for (int j = i; j > 0 && keys[j] < keys[j - 1]; --j) std::swap(keys[j], keys[j - 1]);

    auto emitRange = [&](float a, float b) {
        piece_.clear();
        size_t seg = 0;
        piece_.push_back({pointAt(a, seg), a / total});
        int k = 0;
        while (k < keyCount && keys[k] <= a) ++k;
        for (size_t i = 1; i + 1 < dist_.size(); ++i) {
            if (dist_[i] <= a) continue;
            if (dist_[i] >= b) break;
            // Merges keys and points by distance, since EmitStrip takes directions from neighbours
            // and needs them in order. A key right on a point comes out twice; EmitStrip drops the
            // second.
            for (; k < keyCount && keys[k] < dist_[i] && keys[k] < b; ++k) {
                size_t ks = seg;
                piece_.push_back({pointAt(keys[k], ks), keys[k] / total});
            }
            piece_.push_back({screen_[i], dist_[i] / total});
        }
        for (; k < keyCount && keys[k] < b; ++k) {
            size_t ks = seg;
            piece_.push_back({pointAt(keys[k], ks), keys[k] / total});
        }
        size_t seg2 = seg;
        piece_.push_back({pointAt(b, seg2), b / total});
        EmitStrip(ctx, lineScale);
    };

    if (dashLength > 0 && gapLength > 0) {
        float period = dashLength + gapLength;
        // Never more than a few thousand dashes, however short they are.
        if (total / period > 4000.f) period = total / 4000.f;
        // Rescaled with the period, so the dash to gap ratio survives the cap: 0.01 on and 0.01
        // off over 100 units becomes a period of 0.025 with 0.0125 on.
        float on = period * dashLength / (dashLength + gapLength);
        for (float d = 0; d < total; d += period) emitRange(d, std::min(d + on, total));
    } else {
        emitRange(0, total);
    }
    if (indices_.empty()) return;
    if (SoftwareTarget* soft = SoftwareTarget::For(ctx.renderer)) {
        soft->Geometry(nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
        return;
    }
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(ctx.renderer, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void LineRenderer::EmitStrip(const RenderContext& ctx, float lineScale) {
    // Drop points that coincide on screen; they have no direction.
    size_t n = 0;
    // Compacts in place; n never passes i, so unread points are not overwritten. A dropped point
    // still hands on its t, so the line's end keeps its final width and colour.
    for (size_t i = 0; i < piece_.size(); ++i)
        if (n == 0 || (piece_[i].p - piece_[n - 1].p).SqrLength() > 1e-4f) piece_[n++] = piece_[i];
        else piece_[n - 1].t = piece_[i].t;
    if (n < 2) return;

    // Earlier dashes are already in verts_, so this piece's indices start after them.
    int base = static_cast<int>(verts_.size());
    for (size_t i = 0; i < n; ++i) {
        Vec2 dPrev = i > 0 ? (piece_[i].p - piece_[i - 1].p).Normalized() : Vec2{};
        Vec2 dNext = i + 1 < n ? (piece_[i + 1].p - piece_[i].p).Normalized() : Vec2{};
        // An end point has one neighbour and uses its normal for both sides, which cuts the end
        // square.
        Vec2 nPrev = Perp(i > 0 ? dPrev : dNext), nNext = Perp(i + 1 < n ? dNext : dPrev);
        // Mitred joint: the offset direction halves the turn; its length keeps the width.
        Vec2 m = (nPrev + nNext).Normalized();
        // Where the line doubles back the two normals cancel, leaving no usable direction.
        if (m.SqrLength() < 0.5f) m = nNext;
        // A right-angle turn gives a dot of about 0.71 and a factor of 1.41; the floor of 0.25
        // limits spikes at sharp corners to 4 times.
        float miter = 1.f / std::max(Vec2::Dot(m, nNext), 0.25f);

        float t = piece_[i].t;
        float half = Lerp(startWidth, endWidth, t) * lineScale * ctx.pixelsPerUnit * 0.5f;
        // A soft edge one pixel wide; a line thinner than a pixel fades instead.
        float alphaScale = half < 0.5f ? half * 2.f : 1.f;
        // A half width of 5 gives core 4.5 and outer 5.5; 0.2 gives core 0, outer 1 and an alpha
        // scale of 0.4.
        float core = std::max(half - 0.5f, 0.f), outer = std::max(half, 0.5f) + 0.5f;
        SDL_Color solid = ToSdl(colorGradient.Evaluate(t), alphaScale);
        SDL_Color clear = solid;
        clear.a = 0;
        Vec2 p = piece_[i].p;
        float offs[4] = {outer, core, -core, -outer};
        for (int k = 0; k < 4; ++k) {
            Vec2 q = p + m * (offs[k] * miter);
            SDL_Vertex v{};
            v.position = {q.x, q.y};
            v.color = (k == 0 || k == 3) ? clear : solid;
            verts_.push_back(v);
        }
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        int a = base + static_cast<int>(i) * 4, b = a + 4;
        // Four vertices per point leave three bands between neighbours: soft edge, core, soft
        // edge.
        for (int k = 0; k < 3; ++k) {
            int q[6] = {a + k, a + k + 1, b + k, a + k + 1, b + k + 1, b + k};
            indices_.insert(indices_.end(), q, q + 6);
        }
    }
}

}  // namespace engine
