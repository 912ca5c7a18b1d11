/*
 * Draws rectangles, sprites and triangles straight into the pixels of an SDL surface, using pixman
 * and its own span loops. Bind comes first and sets the surface and the channel order; each draw
 * call then clips itself through Prepare and becomes an Op handed to Emit. Emit plays the op at
 * once, or records it when several lanes are in use, and Flush later plays the record in
 * horizontal bands spread over the pool. Scaled sprites and one-coloured meshes may be painted
 * once into a texture's copy cache and composited from there. Anything that draws outside the
 * record, or changes what the record relies on, has to flush first so that order is kept.
 */
#include "engine/render/SoftwareTarget.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/PackedPixels.h"
#include "engine/render/PixmanReady.h"
#include "engine/render/TexelSpan.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
using namespace packed;
// One target at a time: Bind replaces whatever was here, and Unbind clears it only when it still
// points to the target being unbound.
SoftwareTarget* g_bound = nullptr;

// Formats without alpha map to pixman's x8 forms, so their unused top byte is not taken for alpha.
// The default stands for RGB888, the remaining format that Supports accepts.
pixman_format_code_t PixmanFormat(Uint32 sdl) {
    switch (sdl) {
        case SDL_PIXELFORMAT_ARGB8888: return PIXMAN_a8r8g8b8;
        case SDL_PIXELFORMAT_ABGR8888: return PIXMAN_a8b8g8r8;
        case SDL_PIXELFORMAT_BGR888: return PIXMAN_x8b8g8r8;
        default: return PIXMAN_x8r8g8b8;
    }
}
}  // namespace

// One vertex of a triangle in surface pixels, its colour premultiplied (0..1) in the
// target's byte order (lowest byte first) and its texel position.
struct SoftwareTarget::Corner {
    float x, y;
    float c[4];
    float u, v;
};

// A recorded triangle: its corners, where it may draw, and what it samples.
struct SoftwareTarget::TriangleOp {
    Corner a, b, c;
    Box box;
    // Null for an untextured triangle. Otherwise borrowed from the texture, so the pixels must
    // stay valid until Flush has played the triangle.
    const std::uint32_t* px;
    int tw, th;
    bool additive, smooth;
};

// The drawing code addresses pixels as 32-bit words, hence the size test. Bind does not repeat
// this check and dereferences the surface, so ask here before binding one.
bool SoftwareTarget::Supports(const SDL_Surface* s) {
    if (!s || !s->format || s->format->BytesPerPixel != 4) return false;
    const Uint32 f = s->format->format;
    return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ABGR8888 ||
           f == SDL_PIXELFORMAT_BGR888;
}

// Lane 0 is made up front because the drawing done outside the pool, in Emit and in Copy's tinted
// scaling, uses its masks.
SoftwareTarget::SoftwareTarget() {
    if (MakeLane(lanes_[0])) lanesMade_ = 1;
}

// Unbind goes first because it flushes, and the recorded ops still need the surface image and the
// lanes' masks that are released after it.
SoftwareTarget::~SoftwareTarget() {
    Unbind();
    pool_.SetLanes(1);
    if (dest_) pixman_image_unref(dest_);
    for (Lane& lane : lanes_) DropLane(lane);  // those never made hold nothing
    if (scratch_) pixman_image_unref(scratch_);
}

// Wraps three one-pixel images around the lane's own pixel fields, so a new colour or alpha is
// just a write to a field, with no image created per draw. It is all or nothing: if one image
// fails, the others are released too.
bool SoftwareTarget::MakeLane(Lane& lane) {
    lane.alphaMask = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &lane.alphaPixel, 4);
    lane.colourMask = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &lane.colourPixel, 4);
    lane.fillSource = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &lane.fillPixel, 4);
    if (!lane.alphaMask || !lane.colourMask || !lane.fillSource) {
        DropLane(lane);
        return false;
    }
    // Repeating spreads the single pixel over a rectangle of whatever size; without it pixman
    // would read transparent beyond the first pixel.
    for (pixman_image_t* img : {lane.alphaMask, lane.colourMask, lane.fillSource})
        pixman_image_set_repeat(img, PIXMAN_REPEAT_NORMAL);
    pixman_image_set_component_alpha(lane.colourMask, 1);
    return true;
}

// Takes half-made and never-made lanes as well, and nulls each pointer so that a second call
// releases nothing twice.
void SoftwareTarget::DropLane(Lane& lane) {
    for (pixman_image_t** img : {&lane.alphaMask, &lane.colourMask, &lane.fillSource}) {
        if (*img) pixman_image_unref(*img);
        *img = nullptr;
    }
}

void SoftwareTarget::SetLanes(int lanes) {
    lanes = std::clamp(lanes, 1, kMostLanes);
    // Once recording is off, new draws go straight to the surface, so ops still waiting would land
    // on top of them instead of below.
    Flush();
    // One lane draws call by call; the threads made for more stay for the next frame that wants them.
    recording_ = lanes > 1;
    if (lanes == 1 || lanes == pool_.lanes()) return;
    // A lane's masks are images over its own pixels: lanes stay where they are, once made.
    while (lanesMade_ < lanes && MakeLane(lanes_[static_cast<size_t>(lanesMade_)])) ++lanesMade_;
    // If a lane's images could not be made, the pool gets just those that exist: asked for 4 with
    // 2 made, it is set to 2. Recording then follows what the pool reports, so a pool left with
    // one lane draws call by call.
    pool_.SetLanes(std::min(lanes, lanesMade_));
    recording_ = pool_.lanes() > 1;
}

// Points all later drawing at this surface, which must not be null. The flush comes before any
// field changes, because waiting ops belong to the surface bound until now.
void SoftwareTarget::Bind(SDL_Renderer* renderer, SDL_Surface* surface) {
    Flush();
    renderer_ = renderer;
    // Counts binds and serves as the clock of the copy cache: Find and Make are given it, so one
    // Bind per frame is what keeps the count meaningful.
    ++frame_;
    // The surface pointer alone proves nothing, since the same surface may have new pixels, size
    // or pitch. The pixman image holds the old address and layout, so a difference in any of them
    // means making it anew.
    const bool same = surface == surface_ && dest_ && surface->pixels == destPixels_ && surface->w == destW_ &&
                      surface->h == destH_ && surface->pitch == destPitch_ && surface->format->format == destFormat_;
    surface_ = surface;
    if (!same) {
        if (dest_) pixman_image_unref(dest_);
        destPixels_ = surface->pixels;
        destW_ = surface->w;
        destH_ = surface->h;
        destPitch_ = surface->pitch;
        destFormat_ = surface->format->format;
        dest_ = pixman_image_create_bits(PixmanFormat(surface->format->format), surface->w, surface->h,
                                         static_cast<std::uint32_t*>(surface->pixels), surface->pitch);
        MakeReadyForThreads(dest_);
    }
    const Uint32 f = surface->format->format;
    // Sources share the surface's channel order but always carry alpha, even when the surface has
    // none: a BGR888 surface takes ABGR8888 sources. Pixels can then be combined byte by byte
    // without reordering.
    sourceFormat_ = (f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_BGR888) ? SDL_PIXELFORMAT_ABGR8888
                                                                                  : SDL_PIXELFORMAT_ARGB8888;
    g_bound = this;
}

void SoftwareTarget::Unbind() {
    Flush();
    if (g_bound == this) g_bound = nullptr;
    renderer_ = nullptr;  // the surface's image stays for a Bind to the same surface
}

SoftwareTarget* SoftwareTarget::Bound() { return g_bound; }

// Gives null when nothing is bound, when the renderer is null or when another renderer is the
// bound one, so the result can be tested before drawing here.
SoftwareTarget* SoftwareTarget::For(SDL_Renderer* renderer) {
    return g_bound && renderer && g_bound->renderer_ == renderer ? g_bound : nullptr;
}

// Returns the drawable area in surface pixels, right and bottom exclusive, along with the viewport
// origin that callers add to their positions. SDL's clip rectangle is relative to the viewport:
// with the viewport at x 100 and a clip at x 10, 200 wide, columns 110 to 309 remain. The box may
// come out empty or inverted, so callers compare its sides before drawing.
SoftwareTarget::Box SoftwareTarget::Prepare(int& originX, int& originY) {
    SDL_RenderFlush(renderer_);  // what SDL has queued lies below what is drawn now
    SDL_Rect vp;
    SDL_RenderGetViewport(renderer_, &vp);
    originX = vp.x;
    originY = vp.y;
    Box b{std::max(vp.x, 0), std::max(vp.y, 0), std::min(vp.x + vp.w, surface_->w), std::min(vp.y + vp.h, surface_->h)};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer_, &c);
        b.x0 = std::max(b.x0, vp.x + c.x);
        b.y0 = std::max(b.y0, vp.y + c.y);
        b.x1 = std::min(b.x1, vp.x + c.x + c.w);
        b.y1 = std::min(b.y1, vp.y + c.y + c.h);
    }
    return b;
}

// With opaque set the colour's alpha is ignored and the rectangle is overwritten; otherwise a zero
// alpha draws nothing and a partial one blends.
void SoftwareTarget::Fill(const SDL_FRect& dst, SDL_Color c, bool opaque) {
    if (!surface_ || (!opaque && c.a == 0)) return;
    int ox = 0, oy = 0;
    const Box b = Prepare(ox, oy);
    // Cut to whole pixels as SDL's software renderer cuts its rectangles.
    const int x = ox + static_cast<int>(dst.x), y = oy + static_cast<int>(dst.y);
    const int x0 = std::max(x, b.x0), x1 = std::min(x + static_cast<int>(dst.w), b.x1);
    const int y0 = std::max(y, b.y0), y1 = std::min(y + static_cast<int>(dst.h), b.y1);
    if (x0 >= x1 || y0 >= y1) return;
    const bool redLow = sourceFormat_ == SDL_PIXELFORMAT_ABGR8888;
    const std::uint32_t a = opaque ? 255 : c.a;
    // Premultiplies with rounding: 255 at alpha 128 gives (32640 + 127) / 255 = 128.
    auto pre = [a](Uint8 v) { return (v * a + 127) / 255; };
    const std::uint32_t r = pre(c.r), g = pre(c.g), bl = pre(c.b);
    // Packed in the surface's own order for FillRow, which writes raw words. Blending goes through
    // pixman instead, which converts from its fixed a8r8g8b8 source, so that branch packs the
    // colour again.
    const std::uint32_t p = a << 24 | (redLow ? bl : r) << 16 | g << 8 | (redLow ? r : bl);
    Op op{};
    op.x0 = x0;
    op.y0 = y0;
    op.x1 = x1;
    op.y1 = y1;
    // Full alpha covers what is below, so such a colour takes the plain row fill even when opaque
    // was not asked for.
    if (a != 255) {
        if (!dest_) return;
        // Blended: a one-pixel source of the colour, composited over the rectangle.
        op.kind = Op::Kind::Blend;
        op.pixel = a << 24 | r << 16 | g << 8 | bl;  // the one-pixel image is a8r8g8b8
    } else {
        op.kind = Op::Kind::Fill;
        op.pixel = p;
    }
    Emit(op);
}

// The one gate through which ops reach the surface. When recording, it appends the op and widens
// the range of rows touched; otherwise it plays the op over its full height on lane 0, locking the
// surface if SDL demands it.
void SoftwareTarget::Emit(const Op& op) {
    if (recording_) {
        // Flush leaves the old range behind, so the first op of a new record starts it afresh
        // rather than widening it.
        if (ops_.empty()) {
            opsTop_ = op.y0;
            opsBottom_ = op.y1;
        }
        opsTop_ = std::min(opsTop_, op.y0);
        opsBottom_ = std::max(opsBottom_, op.y1);
        ops_.push_back(op);
        return;
    }
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    Play(op, op.y0, op.y1, lanes_[0]);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

// Plays the record and empties it. The touched rows are cut into bands of about kBandBytes each,
// with a least height, and the count rounds up: rows 10 to 109 in bands of 32 give (100 + 31) / 32
// = 4 bands, the last holding 4 rows. The surface is locked once around the whole run, not per
// lane.
void SoftwareTarget::Flush() {
    if (ops_.empty()) return;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    bandRows_ = std::max(kLeastBandRows, kBandBytes / std::max(surface_->pitch, 1));
    pool_.Run((opsBottom_ - opsTop_ + bandRows_ - 1) / bandRows_, &SoftwareTarget::PlayBand, this);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    // Both lists go together, because triangle ops hold indices into triangles_.
    ops_.clear();
    triangles_.clear();
}

// Walks the whole record in order for one band, so later draws still cover earlier ones within it.
// Bands share no rows, which lets lanes write pixels side by side without waiting for each other;
// all other state of the target is only read here, apart from the lane's own pixels.
void SoftwareTarget::PlayBand(void* self, int band, int lane) {
    auto& t = *static_cast<SoftwareTarget*>(self);
    const int rows = t.bandRows_;
    const int y0 = t.opsTop_ + band * rows, y1 = std::min(y0 + rows, t.opsBottom_);
    Lane& l = t.lanes_[static_cast<size_t>(lane)];
    for (const Op& op : t.ops_)
        if (op.y1 > y0 && op.y0 < y1) t.Play(op, y0, y1, l);
}

// Draws the part of an op that falls inside the given rows. Emit passes the op's own rows,
// PlayBand those of its band.
void SoftwareTarget::Play(const Op& op, int bandY0, int bandY1, Lane& lane) {
    const int y0 = std::max(op.y0, bandY0), y1 = std::min(op.y1, bandY1);
    if (y0 >= y1) return;
    auto* pixels = static_cast<Uint8*>(surface_->pixels);
    switch (op.kind) {
        case Op::Kind::Fill:
            for (int y = y0; y < y1; ++y)
                FillRow(reinterpret_cast<std::uint32_t*>(pixels + y * surface_->pitch) + op.x0, op.x1 - op.x0, op.pixel);
            break;
        case Op::Kind::Blend:
            // Written to the lane's own pixel, so two bands can blend different colours at the
            // same time.
            lane.fillPixel = op.pixel;
            pixman_image_composite32(PIXMAN_OP_OVER, lane.fillSource, nullptr, dest_, 0, 0, 0, 0, op.x0, y0,
                                     op.x1 - op.x0, y1 - y0);
            break;
        case Op::Kind::Composite:
            // The source row moves down by the rows this band skips: an op starting at row 40 with
            // sy 5, played from row 64, reads from source row 29.
            CompositeNow(lane, op.from, op.sx, op.sy + (y0 - op.y0), op.x0, y0, op.x1 - op.x0, y1 - y0, op.tint);
            break;
        case Op::Kind::Triangle: {
            const TriangleOp& t = triangles_[static_cast<size_t>(op.triangle)];
            // Only the box is narrowed, never the corners, so each band computes the same weights
            // as the whole triangle would and no seam appears where bands meet.
            Box box = t.box;
            box.y0 = std::max(box.y0, y0);
            box.y1 = std::min(box.y1, y1);
            Triangle(t.a, t.b, t.c, box, pixels, surface_->pitch, t.px, t.tw, t.th, t.additive, t.smooth);
            break;
        }
    }
}

// Stores four pixels at a time without needing an aligned row, then fills the rest singly: for n =
// 10, two stores cover 8 pixels and std::fill the last 2.
void SoftwareTarget::FillRow(std::uint32_t* row, int n, std::uint32_t p) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(p));
    int x = 0;
    for (; x + 4 <= n; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
    std::fill(row + x, row + n, p);
#else
    std::fill(row, row + n, p);
#endif
}

std::uint32_t SoftwareTarget::SourcePixman() const {
    return sourceFormat_ == SDL_PIXELFORMAT_ABGR8888 ? PIXMAN_a8b8g8r8 : PIXMAN_a8r8g8b8;
}

// Makes sure the scratch image is at least w by h in the current source format. Each side keeps
// its largest size so far: 100x20 followed by 30x50 gives 100x50. A reused image keeps its old
// pixels, so whoever draws into it must overwrite the area it will read.
bool SoftwareTarget::Scratch(int w, int h) {
    if (scratch_ && w <= scratchW_ && h <= scratchH_ && scratchFormat_ == sourceFormat_) return true;
    // Released before assign below, which may move the storage the image points into.
    if (scratch_) pixman_image_unref(scratch_);
    scratchW_ = std::max(w, scratchW_);
    scratchH_ = std::max(h, scratchH_);
    scratchFormat_ = sourceFormat_;
    scratchPixels_.assign(static_cast<size_t>(scratchW_) * scratchH_, 0);
    scratch_ = pixman_image_create_bits(static_cast<pixman_format_code_t>(SourcePixman()), scratchW_, scratchH_,
                                        scratchPixels_.data(), scratchW_ * 4);
    return scratch_ != nullptr;
}

// Draws a texture rectangle by the cheapest route that fits: a plain composite at equal size, a
// kept scaled copy, or scaling on the spot. True means the call is dealt with, even if nothing was
// visible; false leaves the drawing to the caller.
bool SoftwareTarget::Copy(Texture& texture, const SDL_Rect& srcIn, const SDL_FRect& dst, SDL_Color tint, bool flipX,
                          bool flipY) {
    if (!surface_ || !dest_) return false;
    pixman_image_t* img = texture.SoftwareImage(sourceFormat_);
    if (!img) {
        Flush();  // the caller draws it through SDL, after what came before
        return false;
    }
    if (tint.a == 0) return true;
    SDL_Rect src = srcIn;
    const SDL_Rect all{0, 0, texture.width(), texture.height()};
    if (!SDL_IntersectRect(&src, &all, &src)) return true;
    int ox = 0, oy = 0;
    const Box b = Prepare(ox, oy);
    // Cut to whole pixels as SDL's software renderer cuts its rectangles.
    const int x = ox + static_cast<int>(dst.x), y = oy + static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    const int x0 = std::max(x, b.x0), x1 = std::min(x + w, b.x1);
    const int y0 = std::max(y, b.y0), y1 = std::min(y + h, b.y1);
    if (w <= 0 || h <= 0 || x0 >= x1 || y0 >= y1) return true;
    const int cw = x1 - x0, ch = y1 - y0;
    // Texels match pixels one to one, so clipping just moves the source start: a sprite at x -5
    // clipped to column 0 begins 5 texels into its source.
    if (w == src.w && h == src.h && !flipX && !flipY) {
        Composite(img, x0 - x + src.x, y0 - y + src.y, x0, y0, cw, ch, tint);
        return true;
    }
    // The source is sampled at T · (pixel centre within dst): scale, mirror, then the
    // source rectangle's corner.
    const pixman_fixed_t fx = pixman_double_to_fixed(static_cast<double>(src.w) / w);
    const pixman_fixed_t fy = pixman_double_to_fixed(static_cast<double>(src.h) / h);
    pixman_transform_t t{{{flipX ? -fx : fx, 0, pixman_int_to_fixed(flipX ? src.x + src.w : src.x)},
                          {0, flipY ? -fy : fy, pixman_int_to_fixed(flipY ? src.y + src.h : src.y)},
                          {0, 0, pixman_fixed_1}}};
    img = texture.SoftwareImage(sourceFormat_, true);
    pixman_image_set_transform(img, &t);
    // Drawn at this size before: scaled once, then composited unscaled.
    const CopyCache::Key key{src.x, src.y, src.w, src.h, w, h, flipX, flipY};
    bool wanted = false;
    const CopyCache::Copy* kept = texture.copies().Find(key, frame_, wanted);
    if (!kept && wanted) {
        if (CopyCache::Copy* made = texture.copies().Make(copyStore_, key, frame_, w, h, 0, 0, SourcePixman())) {
            // The whole scaled sprite is painted, not just the part visible now, and without the
            // tint. The same copy can then serve other positions, clips and tints.
            pixman_image_composite32(PIXMAN_OP_SRC, img, nullptr, made->image, 0, 0, 0, 0, 0, 0, w, h);
            CopyCache::Finish(*made);
            kept = made;
        }
    }
    if (kept) {
        DrawKept(*kept, x, y, b, tint);
        return true;
    }
    // Scaled on the spot (a pulse, a size seen once): the image's transform and the scratch
    // image are this call's, so what is recorded is played first and this is drawn now.
    Flush();
    // Counted in destination pixels, since pixman applies the transform afterwards: 10 pixels cut
    // off the left at a factor of 0.5 skip 5 texels.
    const int sx = x0 - x, sy = y0 - y;
    if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
        Prefetch(x0, y0, cw, ch);
        pixman_image_composite32(PIXMAN_OP_OVER, img, nullptr, dest_, sx, sy, 0, 0, x0, y0, cw, ch);
        return true;
    }
    // pixman has no fast path (and allocates) for a scaled source under a mask: scale into
    // the scratch image first, then tint from there unscaled.
    if (!Scratch(cw, ch)) return false;
    // Only the visible part goes into the scratch image, at its top left corner. SRC replaces what
    // earlier calls left there, where OVER would mix with it.
    pixman_image_composite32(PIXMAN_OP_SRC, img, nullptr, scratch_, sx, sy, 0, 0, 0, 0, cw, ch);
    CompositeNow(lanes_[0], scratch_, 0, 0, x0, y0, cw, ch, tint);
    return true;
}

// x and y are where the sprite or mesh has its origin, and left and top say how far the copy's
// image lies from it. Drawing is limited to the copy's own x0..x1 and y0..y1 as well as to the
// clip box. The tint comes in here, as the copies themselves are painted untinted.
void SoftwareTarget::DrawKept(const CopyCache::Copy& c, int x, int y, const Box& b, SDL_Color tint) {
    const int left = x + c.left, top = y + c.top;
    const int x0 = std::max(left + c.x0, b.x0), x1 = std::min(left + c.x1, b.x1);
    const int y0 = std::max(top + c.y0, b.y0), y1 = std::min(top + c.y1, b.y1);
    if (x0 >= x1 || y0 >= y1) return;
    Composite(c.image, x0 - left, y0 - top, x0, y0, x1 - x0, y1 - y0, tint);
}

// Asks for the destination's cache lines ahead of the blend, with the second argument 1 meaning
// they will be written.
void SoftwareTarget::Prefetch(int x0, int y0, int cw, int ch) const {
    if (static_cast<long>(cw) * ch > kPrefetchMost) return;  // a long run of rows the hardware finds itself
    const auto* base = static_cast<const Uint8*>(surface_->pixels) + x0 * 4;
    for (int y = y0; y < y0 + ch; ++y) {
        const Uint8* row = base + y * surface_->pitch;
        // 16 pixels are 64 bytes, the usual cache line.
        for (int x = 0; x < cw; x += 16) __builtin_prefetch(row + x * 4, 1);
        // A row seldom starts on a line boundary, so its last pixel may lie one line further than
        // the steps reach: 20 pixels starting at byte 60 of a line touch three lines, while the
        // loop asks for two.
        __builtin_prefetch(row + (cw - 1) * 4, 1);
    }
}

// Queues an unscaled composite through Emit. A recorded op reads the image only at Flush, so the
// image must stay alive and unchanged until then; that is why Copy never passes scratch_ or an
// image with its own transform here.
void SoftwareTarget::Composite(pixman_image_t* from, int sx, int sy, int x0, int y0, int cw, int ch, SDL_Color tint) {
    Op op{};
    op.kind = Op::Kind::Composite;
    op.x0 = x0;
    op.y0 = y0;
    op.x1 = x0 + cw;
    op.y1 = y0 + ch;
    op.from = from;
    op.sx = sx;
    op.sy = sy;
    op.tint = tint;
    Emit(op);
}

// Picks the least work the tint allows: no mask for plain white, an alpha mask for a faded sprite,
// two passes for a coloured one. The lane's mask pixels are overwritten on the way, so two threads
// must not share a lane.
void SoftwareTarget::CompositeNow(Lane& lane, pixman_image_t* from, int sx, int sy, int x0, int y0, int cw, int ch,
                                  SDL_Color tint) const {
    Prefetch(x0, y0, cw, ch);
    const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255;
    if (white && tint.a == 255) {
        pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, dest_, sx, sy, 0, 0, x0, y0, cw, ch);
        return;
    }
    // Without component alpha pixman takes just the mask's alpha, so the colour bytes can stay
    // zero.
    lane.alphaPixel = static_cast<std::uint32_t>(tint.a) << 24;
    if (white) {
        pixman_image_composite32(PIXMAN_OP_OVER, from, lane.alphaMask, dest_, sx, sy, 0, 0, x0, y0, cw, ch);
        return;
    }
    // A coloured tint in two passes: take away what the sprite covers, then add its
    // colours times the tint (a component-alpha mask scales each channel on its own).
    pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, from, lane.alphaMask, dest_, sx, sy, 0, 0, x0, y0, cw, ch);
    // The tint is premultiplied by its own alpha to match the first pass. An opaque white texel
    // tinted (255, 128, 0) at alpha 128 first leaves 127/255 of the background, then adds 128, 64
    // and 0.
    auto pre = [&](Uint8 v) { return static_cast<std::uint32_t>((v * tint.a + 127) / 255); };
    // Packed as a8r8g8b8 whatever the surface's order is, because pixman pairs channels by name
    // and not by byte position.
    lane.colourPixel = static_cast<std::uint32_t>(tint.a) << 24 | pre(tint.r) << 16 | pre(tint.g) << 8 | pre(tint.b);
    pixman_image_composite32(PIXMAN_OP_ADD, from, lane.colourMask, dest_, sx, sy, 0, 0, x0, y0, cw, ch);
}

// Draws a triangle list, taking vertices in threes when there are no indices. Each triangle
// becomes one op. ADD is drawn additively; other blend modes are drawn as ordinary blending over
// the surface.
void SoftwareTarget::Geometry(Texture* texture, const SDL_Vertex* verts, int vertexCount, const int* indices,
                              int indexCount, SDL_BlendMode mode, bool smooth) {
    if (!surface_ || !verts || vertexCount <= 0) return;
    const std::uint32_t* px = texture ? texture->Premultiplied(sourceFormat_) : nullptr;
    // Further down a null px means an untextured triangle, so a texture without pixels has to stop
    // here or it would be drawn as plain colour.
    if (texture && !px) return;
    // A one-coloured textured mesh drawn the same way as last frame composites a kept copy.
    if (texture && dest_ && mode == SDL_BLENDMODE_BLEND &&
        DrawKeptMesh(*texture, verts, vertexCount, indices, indexCount, smooth))
        return;
    int ox = 0, oy = 0;
    const Box b = Prepare(ox, oy);
    if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
    const bool redLow = sourceFormat_ == SDL_PIXELFORMAT_ABGR8888;
    const int tw = texture ? texture->width() : 0, th = texture ? texture->height() : 0;
    // Moves a vertex to surface pixels, premultiplies its colour and turns 0..1 texture
    // coordinates into texels. The colour is ordered so that c[k] belongs to byte k of a pixel:
    // red is c[0] when it is the lowest byte, otherwise c[2].
    auto corner = [&](int i) {
        const SDL_Vertex& v = verts[i];
        const float a = v.color.a / 255.f;
        const float r = v.color.r / 255.f * a, g = v.color.g / 255.f * a, bl = v.color.b / 255.f * a;
        return Corner{v.position.x + ox, v.position.y + oy, {redLow ? r : bl, g, redLow ? bl : r, a},
                      v.tex_coord.x * tw, v.tex_coord.y * th};
    };
    const int n = indices ? indexCount : vertexCount;
    // One or two indices left over at the end form no triangle and are ignored.
    for (int t = 0; t + 2 < n; t += 3) {
        const int i0 = indices ? indices[t] : t, i1 = indices ? indices[t + 1] : t + 1, i2 = indices ? indices[t + 2] : t + 2;
        // A triangle with an index outside the vertex array is skipped and the rest of the mesh
        // still drawn.
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        const TriangleOp tri{corner(i0), corner(i1), corner(i2), b, px, tw, th, mode == SDL_BLENDMODE_ADD, smooth};
        // The rows it may touch, as Triangle finds them.
        Op op{};
        op.kind = Op::Kind::Triangle;
        // The rows decide which bands play the op; the exact columns are found later in Triangle
        // from the corners.
        op.x0 = b.x0;
        op.x1 = b.x1;
        op.y0 = std::max(b.y0, static_cast<int>(std::floor(std::min({tri.a.y, tri.b.y, tri.c.y}))));
        op.y1 = std::min(b.y1, static_cast<int>(std::ceil(std::max({tri.a.y, tri.b.y, tri.c.y}))));
        if (op.y0 >= op.y1) continue;
        // Kept as an index and not a pointer, since triangles_ may move its storage as it grows.
        op.triangle = static_cast<int>(triangles_.size());
        triangles_.push_back(tri);
        Emit(op);
        // Emit has already played it when not recording, so the entry is dropped and the list does
        // not grow with nothing to clear it.
        if (!recording_) triangles_.pop_back();
    }
}

// Fills one triangle row by row: the three edges narrow each row to a span of pixels, which is
// then coloured from the corners and the texture. It touches no member state, so it serves both
// the surface and the images PaintMesh makes.
void SoftwareTarget::Triangle(const Corner& p0, const Corner& p1, const Corner& p2, const Box& box, Uint8* pixels,
                              int pitch, const std::uint32_t* px, int tw, int th, bool additive, bool smooth) {
    // Twice the area, signed by the winding. Dividing by it below makes the weights positive
    // inside for either winding, and corners almost in a line are dropped, since they would divide
    // by nearly zero.
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::fabs(area) < 1e-6f) return;
    const int x0 = std::max(box.x0, static_cast<int>(std::floor(std::min({p0.x, p1.x, p2.x}))));
    const int x1 = std::min(box.x1, static_cast<int>(std::ceil(std::max({p0.x, p1.x, p2.x}))));
    const int y0 = std::max(box.y0, static_cast<int>(std::floor(std::min({p0.y, p1.y, p2.y}))));
    const int y1 = std::min(box.y1, static_cast<int>(std::ceil(std::max({p0.y, p1.y, p2.y}))));
    if (x0 >= x1 || y0 >= y1) return;
    // Barycentric weights are linear in x and y: weight k at a pixel centre (cx, cy) is
    // base[k] + dx[k] * cx + dy[k] * cy.
    const Corner* c[3] = {&p0, &p1, &p2};
    float base[3], dx[3], dy[3];
    // Weight k is 1 at corner k and 0 along the opposite edge. For corners (0,0), (4,0) and (0,4)
    // the area is 16, and weight 0 gets base 1 with dx and dy both -0.25: 1 at (0,0), 0 at (4,0).
    for (int k = 0; k < 3; ++k) {
        const Corner& a = *c[(k + 1) % 3];
        const Corner& bb = *c[(k + 2) % 3];
        dx[k] = (a.y - bb.y) / area;
        dy[k] = (bb.x - a.x) / area;
        base[k] = (a.x * bb.y - bb.x * a.y) / area;
    }
    const bool flat = std::equal(p0.c, p0.c + 4, p1.c) && std::equal(p0.c, p0.c + 4, p2.c);
    // Texels moved per pixel to the right, the same all over the triangle because the weights are
    // linear.
    const float du = dx[0] * p0.u + dx[1] * p1.u + dx[2] * p2.u, dv = dx[0] * p0.v + dx[1] * p1.v + dx[2] * p2.v;
    std::uint32_t flatColour = 0;  // the corners' colour as 0..255 bytes in the target's order
    for (int ch = 0; ch < 4; ++ch)
        flatColour |= static_cast<std::uint32_t>(std::clamp(p0.c[ch] * 255.f + 0.5f, 0.f, 255.f)) << (8 * ch);
    for (int y = y0; y < y1; ++y) {
        const float cy = y + 0.5f;
        // The span of this row inside all three edges.
        float lo = static_cast<float>(x0), hi = static_cast<float>(x1 - 1);
        bool empty = false;
        // A pixel centre exactly on an edge belongs to one side only (on the left, not the
        // right; below a level edge, not above it): two triangles sharing an edge never both
        // blend its pixels.
        for (int k = 0; k < 3 && !empty; ++k) {
            // The edge crosses this row at cx = -at / dx[k]. In the triangle (0,0), (4,0), (0,4),
            // row 0 has cy 0.5 and weight 0 starts at 0.875, so the crossing is 3.5 and hi becomes
            // ceil(3.5 - 0.5) - 1 = 2. Pixel 3, whose centre lies exactly on the edge, is left to
            // the neighbour.
            const float at = base[k] + dy[k] * cy;  // weight at cx = 0
            if (dx[k] > 0) lo = std::max(lo, std::ceil(-at / dx[k] - 0.5f));
            else if (dx[k] < 0) hi = std::min(hi, std::ceil(-at / dx[k] - 0.5f) - 1);
            else empty = at < 0 || (at == 0 && dy[k] < 0);
        }
        if (empty || lo > hi) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * pitch);
        if (flat) {
            // One colour for the whole triangle (a turned sprite, a particle): only the texel
            // position moves, by the same step from pixel to pixel.
            const float cx = lo + 0.5f;
            float w[3];
            for (int k = 0; k < 3; ++k) w[k] = base[k] + dx[k] * cx + dy[k] * cy;
            FlatSpan(row, static_cast<int>(lo), static_cast<int>(hi), w[0] * p0.u + w[1] * p1.u + w[2] * p2.u,
                     w[0] * p0.v + w[1] * p1.v + w[2] * p2.v, du, dv, flatColour, px, tw, th, additive, smooth);
            continue;
        }
        for (int x = static_cast<int>(lo); x <= static_cast<int>(hi); ++x) {
            const float cx = x + 0.5f;
            float w[3];
            // Rounding can push a weight just below zero near an edge, hence the floor at 0.
            for (int k = 0; k < 3; ++k) w[k] = std::max(0.f, base[k] + dx[k] * cx + dy[k] * cy);
            float col[4];
            for (int ch = 0; ch < 4; ++ch) col[ch] = w[0] * p0.c[ch] + w[1] * p1.c[ch] + w[2] * p2.c[ch];
            std::uint32_t texel = 0xffffffffu;
            if (px) {
                const float u = w[0] * p0.u + w[1] * p1.u + w[2] * p2.u, v = w[0] * p0.v + w[1] * p1.v + w[2] * p2.v;
                texel = Texel(px, tw, th, u, v, smooth);
                // Texels are premultiplied, so zero means no coverage and no colour, and neither
                // blend would change the pixel.
                if (!texel) continue;
            }
            std::uint32_t out = 0;
            for (int ch = 0; ch < 4; ++ch) {
                // Both factors are premultiplied and in the same byte order, so multiplying
                // channel by channel, alpha included, gives a premultiplied result.
                const float v = (texel >> (8 * ch) & 0xff) * col[ch];
                out |= static_cast<std::uint32_t>(std::clamp(v + 0.5f, 0.f, 255.f)) << (8 * ch);
            }
            if (additive)
                Add(row[x], out);
            else
                Over(row[x], out);
        }
    }
}

// Chooses the span loop for a one-coloured row from x0 to x1 inclusive, with u and v taken at the
// centre of pixel x0.
void SoftwareTarget::FlatSpan(std::uint32_t* row, int x0, int x1, float u, float v, float du, float dv,
                              std::uint32_t colour, const std::uint32_t* px, int tw, int th, bool additive,
                              bool smooth) {
    // Texel positions in 16.16 fixed point, centres at half texels when smooth.
    constexpr float kOne = 65536.f;
    // The shift makes the whole part name the first of the two texels to mix and the fraction
    // their balance: u 3.75 becomes 3.25, a quarter of the way from texel 3 to texel 4.
    const float shift = smooth ? 0.5f : 0.f;
    // 64 bits and a clamp: texel positions far off the texture stay defined (and clamp below).
    auto fixed = [](float f) { return static_cast<std::int64_t>(std::clamp(f * kOne, -1e15f, 1e15f)); };
    const std::int64_t fu = fixed(u - shift), fv = fixed(v - shift);
    const std::int64_t stepU = fixed(du), stepV = fixed(dv);
    // Positions move in a straight line: when both ends of the span (and the texel after
    // each, for the filter) lie inside the texture, every position between does, and the
    // span samples without clamping.
    const std::int64_t lastU = fu + stepU * (x1 - x0), lastV = fv + stepV * (x1 - x0);
    const int reach = smooth ? 1 : 0;
    auto inside = [reach](std::int64_t a, std::int64_t b, int size) {
        // The smooth filter also reads the following texel, so with 16 texels a position must stay
        // below 15.0: 14.9 reads texels 14 and 15, while 15.0 would need texel 16.
        return std::min(a, b) >= 0 && (std::max(a, b) >> 16) + reach <= size - 1;
    };
    // Without a texture there is no range to test, so such spans go to a clamping variant; the two
    // unclamped loops always get real texels.
    const bool clamp = !px || !(inside(fu, lastU, tw) && inside(fv, lastV, th));
    using namespace span;
    if (smooth && clamp) Plain<true, true>(row, x0, x1, fu, fv, stepU, stepV, colour, px, tw, th, additive);
    else if (smooth) SmoothInside(row, x0, x1, fu, fv, stepU, stepV, colour, px, tw, th, additive);
    else if (clamp) Plain<false, true>(row, x0, x1, fu, fv, stepU, stepV, colour, px, tw, th, additive);
    else Plain<false, false>(row, x0, x1, fu, fv, stepU, stepV, colour, px, tw, th, additive);
}

// Reads one texel, or a mix of four when smooth, for texel positions anywhere: outside the texture
// the border texel repeats. At u 0.2 the shifted position is -0.3, so both columns clamp to 0.
std::uint32_t SoftwareTarget::Texel(const std::uint32_t* px, int tw, int th, float u, float v, bool smooth) {
    if (!smooth) {
        const int x = std::clamp(static_cast<int>(u), 0, tw - 1), y = std::clamp(static_cast<int>(v), 0, th - 1);
        return px[static_cast<size_t>(y) * tw + x];
    }
    u -= 0.5f;
    v -= 0.5f;
    const float fu = std::floor(u), fv = std::floor(v);
    const int xa = std::clamp(static_cast<int>(fu), 0, tw - 1), xb = std::clamp(static_cast<int>(fu) + 1, 0, tw - 1);
    const int ya = std::clamp(static_cast<int>(fv), 0, th - 1), yb = std::clamp(static_cast<int>(fv) + 1, 0, th - 1);
    // The fractions become weights of 0 to 255 out of 256: a fraction of 0.25 gives 64.
    const auto wx = static_cast<std::uint32_t>((u - fu) * 256), wy = static_cast<std::uint32_t>((v - fv) * 256);
    const std::uint32_t* top = px + static_cast<size_t>(ya) * tw;
    const std::uint32_t* bottom = px + static_cast<size_t>(yb) * tw;
    return Lerp(Lerp(top[xa], top[xb], wx), Lerp(bottom[xa], bottom[xb], wx), wy);
}

// Turns the sprite's four corners around the pivot and passes them to Geometry as two triangles.
// The pivot is given relative to the top left of dst. As y grows downwards, positive angles turn
// clockwise: at 90 degrees a point 10 to the right of the pivot ends up 10 below it.
bool SoftwareTarget::CopyTurned(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint,
                                double angleDeg, SDL_FPoint center, bool flipX, bool flipY) {
    if (texture.width() <= 0 || texture.height() <= 0) return false;
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    float u0 = src.x / tw, u1 = (src.x + src.w) / tw, v0 = src.y / th, v1 = (src.y + src.h) / th;
    // Mirroring swaps texture coordinates and leaves the corners alone, so the pivot and the turn
    // are unaffected.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const double a = angleDeg * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
    const float px = dst.x + center.x, py = dst.y + center.y;  // the pivot on screen
    const float corners[4][4] = {{dst.x, dst.y, u0, v0},
                                 {dst.x + dst.w, dst.y, u1, v0},
                                 {dst.x + dst.w, dst.y + dst.h, u1, v1},
                                 {dst.x, dst.y + dst.h, u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const float rx = corners[i][0] - px, ry = corners[i][1] - py;
        v[i].position = {px + rx * cs - ry * sn, py + rx * sn + ry * cs};
        v[i].color = tint;
        v[i].tex_coord = {corners[i][2], corners[i][3]};
    }
    // The triangles share the diagonal from corner 0 to corner 2; the edge rule in Triangle keeps
    // a half-transparent sprite from blending twice along it.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    Geometry(&texture, v, 4, idx, 6, SDL_BLENDMODE_BLEND, texture.smooth());
    return true;
}

// Draws a small mesh from a copy painted earlier, or paints one if the cache asks for it. False
// means nothing was drawn and Geometry goes on with the triangles themselves. All corners must
// have the same colour, because the copy is untinted and can take just one tint when composited.
bool SoftwareTarget::DrawKeptMesh(Texture& texture, const SDL_Vertex* verts, int vertexCount, const int* indices,
                                  int indexCount, bool smooth) {
    const int n = indices ? indexCount : vertexCount;
    if (vertexCount > kMeshCorners || n > kMeshIndices || n < 3) return false;
    const SDL_Color c = verts[0].color;
    for (int i = 1; i < vertexCount; ++i) {
        const SDL_Color& o = verts[i].color;
        if (o.r != c.r || o.g != c.g || o.b != c.b || o.a != c.a) return false;
    }
    // Positions are stored relative to the first corner's whole pixel, so a mesh moved by whole
    // pixels finds its copy again: first corners at x 10.25 and 42.25 both store 0.25. A shift by
    // part of a pixel changes the numbers and so the key.
    const float baseX = std::floor(verts[0].position.x), baseY = std::floor(verts[0].position.y);
    static_assert(kMeshCorners * 4 + kMeshIndices + 1 <= CopyCache::kMeshNumbers, "a mesh kept fits its slot");
    float data[kMeshCorners * 4 + kMeshIndices + 1];
    int k = 0;
    // The filter choice changes the painted pixels, so it belongs to the key as well; the colour
    // does not and is left out.
    data[k++] = smooth ? 1.f : 0.f;
    for (int i = 0; i < vertexCount; ++i) {
        data[k++] = verts[i].position.x - baseX;
        data[k++] = verts[i].position.y - baseY;
        data[k++] = verts[i].tex_coord.x;
        data[k++] = verts[i].tex_coord.y;
    }
    for (int i = 0; i < n; ++i) data[k++] = static_cast<float>(indices ? indices[i] : i);
    const CopyCache::Mesh mesh{data, k};
    CopyCache::Key key;
    key.mesh = CopyCache::Hash(mesh);
    bool wanted = false;
    const CopyCache::Copy* kept = texture.copies().Find(key, frame_, wanted, mesh);
    if (!kept && wanted) kept = PaintMesh(texture, key, mesh, verts, vertexCount, indices, n, smooth);
    if (!kept) return false;
    int ox = 0, oy = 0;
    const Box b = Prepare(ox, oy);
    DrawKept(*kept, ox + static_cast<int>(baseX), oy + static_cast<int>(baseY), b, c);
    return true;
}

// Paints the mesh into a new cache image sized to its bounds. Null, when the texture has no pixels
// or the cache makes no copy, sends the caller back to direct drawing.
const CopyCache::Copy* SoftwareTarget::PaintMesh(Texture& texture, const CopyCache::Key& key, CopyCache::Mesh mesh,
                                                 const SDL_Vertex* verts, int vertexCount, const int* indices, int n,
                                                 bool smooth) {
    const std::uint32_t* px = texture.Premultiplied(sourceFormat_);
    if (!px) return nullptr;
    const float baseX = std::floor(verts[0].position.x), baseY = std::floor(verts[0].position.y);
    float minX = verts[0].position.x, maxX = minX, minY = verts[0].position.y, maxY = minY;
    for (int i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, verts[i].position.x);
        maxX = std::max(maxX, verts[i].position.x);
        minY = std::min(minY, verts[i].position.y);
        maxY = std::max(maxY, verts[i].position.y);
    }
    // The image's corner relative to the first vertex's whole pixel, often negative. With the
    // first corner at x 10.25 and the leftmost at 4.5, baseX is 10 and left is floor(-5.5) = -6,
    // which puts the leftmost corner at 0.5 in the image. DrawKept adds left back when placing the
    // copy.
    const int left = static_cast<int>(std::floor(minX - baseX)), top = static_cast<int>(std::floor(minY - baseY));
    const int w = static_cast<int>(std::ceil(maxX - baseX)) - left, h = static_cast<int>(std::ceil(maxY - baseY)) - top;
    CopyCache::Copy* made = texture.copies().Make(copyStore_, key, frame_, w, h, left, top, SourcePixman(), mesh);
    if (!made) return nullptr;
    const int tw = texture.width(), th = texture.height();
    auto corner = [&](int i) {
        return Corner{verts[i].position.x - baseX - left, verts[i].position.y - baseY - top, {1, 1, 1, 1},
                      verts[i].tex_coord.x * tw, verts[i].tex_coord.y * th};
    };
    // The same triangles the direct drawing takes, untinted, onto a clear image.
    const Box all{0, 0, w, h};
    auto* pixels = reinterpret_cast<Uint8*>(made->pixels);
    for (int t = 0; t + 2 < n; t += 3) {
        const int i0 = indices ? indices[t] : t, i1 = indices ? indices[t + 1] : t + 1, i2 = indices ? indices[t + 2] : t + 2;
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        // Called directly and not through Emit: the pixels belong to the copy, not the surface, so
        // the order of recorded draws does not matter here. The stride is multiplied by 4 because
        // Triangle takes its pitch in bytes.
        Triangle(corner(i0), corner(i1), corner(i2), all, pixels, made->stride * 4, px, tw, th, false, smooth);
    }
    CopyCache::Finish(*made);
    return made;
}

}  // namespace engine
