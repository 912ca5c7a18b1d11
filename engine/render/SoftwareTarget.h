#pragma once
// Drawing straight into the pixels of a software renderer's surface: sprite copies,
// filled rectangles and triangles, which make up nearly all of a frame. SDL's software
// renderer makes one or two temporary surfaces for every scaled, blended copy and every
// triangle, and blends straight alpha channel by channel; here sources are premultiplied
// once per texture, upright copies composited by pixman (SIMD bilinear scaling and
// blending) and triangles rasterised here, with no allocation in a steady frame. What is
// left to SDL still draws in order: each call here first flushes what SDL has queued.
//
// The render module binds one target to its software renderer; the drawing code asks
// For(renderer) and falls back to SDL's calls when it gets null (GPU renderers).
//
// With more than one lane the frame's draws are recorded and played at Flush band by band
// (rows that fit a core's cache), each band by one lane of a fixed set of threads, every
// draw cut to the band. A pixel sees its draws in the order they were made, so the frame
// is the same, bit for bit, as drawn call by call. Whatever changes what a recorded draw
// reads (a texture's pixels, its copies, the texture going) flushes first (Texture).
// Geometry follows SDL's software renderer: destination rectangles are cut to whole
// pixels as it cuts them, inside the renderer's viewport and clip rectangle.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/BandPool.h"
#include "engine/render/CopyCache.h"

union pixman_image;

namespace engine {

class Texture;

class SoftwareTarget {
public:
    SoftwareTarget();
    ~SoftwareTarget();
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    // The surface must stay alive while bound; it needs 32-bit pixels with the alpha
    // (or unused) byte on top, as SDL's window and RGBA surfaces have.
    static bool Supports(const SDL_Surface* surface);
    // Once a frame: kept copies count the frames a sprite is drawn in.
    void Bind(SDL_Renderer* renderer, SDL_Surface* surface);
    void Unbind();
    // The bound target of this renderer, or null.
    static SoftwareTarget* For(SDL_Renderer* renderer);
    // The bound target, whatever its renderer, or null.
    static SoftwareTarget* Bound();

    // A filled rectangle in viewport pixels; opaque = overwrite instead of blending.
    void Fill(const SDL_FRect& dst, SDL_Color color, bool opaque = false);
    // The src rectangle of a texture into dst (viewport pixels), colours and alpha
    // multiplied by tint. False if there is nothing to draw from.
    bool Copy(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint, bool flipX = false,
              bool flipY = false);

    // The same, turned clockwise by angleDeg about center (relative to dst's corner), as
    // SDL_RenderCopyEx draws it; sampled bilinearly when the texture is smooth.
    bool CopyTurned(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color tint, double angleDeg,
                    SDL_FPoint center, bool flipX = false, bool flipY = false);
    // Triangles as SDL_RenderGeometry draws them (vertex colours times the texture, nearest
    // texels unless smooth; BLEND or ADD), without its temporary surface per triangle.
    void Geometry(Texture* texture, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount,
                  SDL_BlendMode mode = SDL_BLENDMODE_BLEND, bool smooth = false);

    // The pixel layout that textures are premultiplied into for this target.
    std::uint32_t sourceFormat() const { return sourceFormat_; }

    // 1: each call draws as it comes, on the caller's thread (threads made for more stay,
    // idle). More: draws are recorded and played in bands at Flush by that many lanes, the
    // caller's included. Threads are made only when the count changes, never per frame.
    void SetLanes(int lanes);
    int lanes() const { return recording_ ? pool_.lanes() : 1; }
    // Plays what is recorded. The frame's end calls it, and so must anything about to
    // draw into the surface another way (SDL's own calls).
    void Flush();
    // CPU time the worker threads have spent drawing so far.
    long long workerCpuNanos() const { return pool_.workerCpuNanos(); }

private:
    struct Box {
        int x0, y0, x1, y1;  // half-open, surface pixels
    };
    // One lane's one-pixel masks, whose pixel is rewritten per draw: a tint's alpha, its
    // colours (component alpha), a blended fill's colour.
    struct Lane {
        std::uint32_t alphaPixel = 0, colourPixel = 0, fillPixel = 0;
        pixman_image* alphaMask = nullptr;
        pixman_image* colourMask = nullptr;
        pixman_image* fillSource = nullptr;
    };
    struct Corner;
    // A draw into the surface, recorded: rows y0..y1 (half-open), columns x0..x1.
    struct Op {
        enum class Kind : std::uint8_t { Fill, Blend, Composite, Triangle } kind;
        int x0, y0, x1, y1;
        std::uint32_t pixel;   // Fill: the stored pixel; Blend: a8r8g8b8 premultiplied
        pixman_image* from;    // Composite: the source, from (sx, sy) onward
        int sx, sy;
        SDL_Color tint;
        int triangle;          // Triangle: its index in triangles_
    };
    struct TriangleOp;
    // Draws op into the rows of band, with lane's masks.
    void Play(const Op& op, int bandY0, int bandY1, Lane& lane);
    // Records op, or plays it now with one lane.
    void Emit(const Op& op);
    static void PlayBand(void* self, int band, int lane);
    // The renderer's drawing area (viewport within clip) in surface pixels, and the
    // viewport's origin. Flushes SDL's queue first.
    Box Prepare(int& originX, int& originY);
    // One triangle into the pixels (rows of pitch bytes) inside box.
    void Triangle(const Corner& a, const Corner& b, const Corner& c, const Box& box, Uint8* pixels, int pitch,
                  const std::uint32_t* px, int tw, int th, bool additive, bool smooth);
    // An opaque row: four pixels a store where the machine has SSE2, through the cache (the
    // sprites composited next read these rows back; SDL's surface fill streams past the
    // cache, which left them to come from memory, and a store a pixel took twice as long).
    static void FillRow(std::uint32_t* row, int n, std::uint32_t p);
    // Asks for the lines of a small destination area all at once: a sprite's rows lie a
    // pitch apart, and their misses then overlap instead of coming one row at a time (a
    // fifth of a ball-filled frame).
    void Prefetch(int x0, int y0, int cw, int ch) const;
    static constexpr long kPrefetchMost = 128 * 128;
    // An unscaled source's (sx, sy) onward onto the cw × ch pixels at (x0, y0), tinted:
    // recorded, or drawn now.
    void Composite(pixman_image* from, int sx, int sy, int x0, int y0, int cw, int ch, SDL_Color tint);
    // The same, drawn now with lane's masks.
    void CompositeNow(Lane& lane, pixman_image* from, int sx, int sy, int x0, int y0, int cw, int ch,
                      SDL_Color tint) const;
    // Masks of their own for each lane.
    bool MakeLane(Lane& lane);
    static void DropLane(Lane& lane);
    // A kept copy, placed from the whole-pixel corner (x, y) in surface pixels, inside b.
    void DrawKept(const CopyCache::Copy& copy, int x, int y, const Box& b, SDL_Color tint);
    // A textured mesh in one colour, drawn as the frame before drew it (a tilted banner, a
    // turned label): composited from a copy painted once. False: draw it directly.
    bool DrawKeptMesh(Texture& texture, const SDL_Vertex* verts, int vertexCount, const int* indices, int indexCount,
                      bool smooth);
    const CopyCache::Copy* PaintMesh(Texture& texture, const CopyCache::Key& key, CopyCache::Mesh mesh,
                                     const SDL_Vertex* verts, int vertexCount, const int* indices, int n, bool smooth);
    static constexpr int kMeshCorners = 32, kMeshIndices = 96;  // larger meshes are drawn directly
    // Pixels x0..x1 of a row of a one-coloured triangle, the texel position stepping by
    // (du, dv) from (u, v); colour in 0..255 bytes of the target's order, premultiplied.
    static void FlatSpan(std::uint32_t* row, int x0, int x1, float u, float v, float du, float dv, std::uint32_t colour,
                  const std::uint32_t* px, int tw, int th, bool additive, bool smooth);
    static std::uint32_t Texel(const std::uint32_t* px, int tw, int th, float u, float v, bool smooth);
    // An image of at least w × h for a scaled copy on its way to a tint; grows only.
    bool Scratch(int w, int h);
    std::uint32_t SourcePixman() const;  // sourceFormat() as a pixman format code

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    long long frame_ = 0;
    CopyStore copyStore_;  // storage of every texture's kept copies drawn here
    std::uint32_t sourceFormat_ = SDL_PIXELFORMAT_ARGB8888;
    // The surface as a compositing image, remade only when the surface changes.
    pixman_image* dest_ = nullptr;
    void* destPixels_ = nullptr;
    int destW_ = 0, destH_ = 0, destPitch_ = 0;
    std::uint32_t destFormat_ = 0;
    static constexpr int kMostLanes = 16;
    std::array<Lane, kMostLanes> lanes_{};
    int lanesMade_ = 0;
    BandPool pool_;
    bool recording_ = false;  // more than one lane
    std::vector<Op> ops_;     // the frame's draws since the last Flush; kept, never shrunk
    std::vector<TriangleOp> triangles_;
    int opsTop_ = 0, opsBottom_ = 0;  // rows the recorded draws touch
    int bandRows_ = 0;                // rows a band, for the Flush under way
    // A band's pixels stay well inside a core's cache, and a phone-sized frame makes a few
    // bands for each lane, so a busy part of the screen (the banner) is shared out.
    static constexpr int kBandBytes = 128 * 1024, kLeastBandRows = 16;
    pixman_image* scratch_ = nullptr;
    std::vector<std::uint32_t> scratchPixels_;
    int scratchW_ = 0, scratchH_ = 0;
    std::uint32_t scratchFormat_ = 0;
};

}  // namespace engine
