#pragma once
// Copies of parts of one texture as they are drawn again and again: scaled to a steady
// size (a ball at the window's scale, the pieces of a panel) or as a steady mesh of
// triangles (a tilted banner). A kept copy composites unscaled and upright, several times
// cheaper than sampling every frame, and skips its fully transparent margin. A key is kept
// once it has been asked for in three frames, so a sprite whose size or angle changes every
// frame (a pulse, a spin) or a text that lives a frame or two costs nothing here. Bounded: a few entries and a pixel budget per texture; the least recently
// used goes. A copy holds exactly the pixels the direct drawing would have sampled.
#include <array>
#include <cstdint>

#include "engine/render/CopyStore.h"

union pixman_image;

namespace engine {

class CopyCache {
public:
    CopyCache() = default;
    ~CopyCache();
    CopyCache(const CopyCache&) = delete;
    CopyCache& operator=(const CopyCache&) = delete;

    struct Key {
        int x = 0, y = 0, w = 0, h = 0;  // a scaled copy: the source rectangle,
        int dw = 0, dh = 0;              // the size drawn at
        bool flipX = false, flipY = false;
        std::uint64_t mesh = 0;          // a mesh: a hash of its numbers (0: none)
        bool operator==(const Key&) const = default;
    };
    // A mesh's own numbers (corners relative to its first corner's whole pixel, so where
    // it falls inside that pixel counts; texel positions; indices), kept with its copy and compared in full, so a hash that collides never
    // shows the wrong picture.
    struct Mesh {
        const float* data;
        int count;
    };
    static std::uint64_t Hash(Mesh mesh);
    struct Copy {
        pixman_image* image = nullptr;
        std::uint32_t* pixels = nullptr;  // rows of stride words, premultiplied, in the image's format
        int w = 0, h = 0, stride = 0;     // the copy is the top-left w × h of its image
        int left = 0, top = 0;            // the image's corner from the whole-pixel corner drawn at
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // what is not fully transparent (half-open)
    };
    // The kept copy for key, or null; wanted says the key has been asked for in enough
    // frames (counted by the caller's frame number) that the caller should Make it now.
    const Copy* Find(const Key& key, long long frame, bool& wanted, Mesh mesh = {nullptr, 0});
    // Room for a w × h copy, cleared; the caller paints its pixels, then calls Finish. Only
    // copies not drawn in this frame or the last make room: when more keep being drawn than
    // fit (the glyphs of a page), the rest stay direct (null) instead of trading places.
    // A copy reuses the storage of one that went, or takes a block from store (another
    // texture's that went or was not drawn for a while), so once the store has grown to
    // what a scene draws, making copies allocates nothing.
    Copy* Make(CopyStore& store, const Key& key, long long frame, int w, int h, int left, int top,
               std::uint32_t pixmanFormat, Mesh mesh = {nullptr, 0});
    static void Finish(Copy& copy);  // finds the transparent margin
    void Clear();                    // the texture's pixels changed (the storage stays)
    // Pixels inside area (texture pixels) changed: the copies that may have sampled them go.
    void Forget(int x, int y, int w, int h);
    int size() const;                          // copies kept
    long pixels() const { return Capacity(); }  // pixels of storage held

    static constexpr int kEntries = 16;
    static constexpr long kPixelBudget = 1 << 20;  // per texture
    static constexpr long kLargest = 1 << 18;      // pixels of one copy
    static constexpr int kFramesBeforeKept = 3;
    static constexpr int kStaleFrames = 60;  // a copy not drawn for this long gives up its storage first

    static constexpr int kMeshNumbers = 32 * 4 + 96 + 1;  // the largest mesh kept (corners, indices, filter)

private:
    friend class CopyStore;
    // A slot: a block of the store's storage, holding one copy while live.
    struct Entry {
        Key key{};
        Copy copy;
        bool live = false;
        CopyStore::Block block;
        unsigned long long used = 0;
        long long usedFrame = 0;
    };
    long Capacity() const;
    // A slot the copy can go into: a free one that fits, or the least recently used that
    // fits of those not drawn for kStaleFrames; else a new one while there is room; else
    // the least recently used that fits of those not drawn lately; else one to grow
    // (storage freed until it fits the budget). Null if every slot holds a copy drawn lately.
    Entry* Slot(int w, int h, long long frame);
    void Release(Entry& e);  // its storage goes back to the store
    bool Grow(Entry& e, int w, int h, std::uint32_t format, long long frame);
    void UseStore(CopyStore& store);

    std::array<Entry, kEntries> entries_{};  // the first slots_ are in use
    int slots_ = 0;
    CopyStore* store_ = nullptr;  // where the storage comes from (null: none held)
    CopyCache* prev_ = nullptr;   // the store's list of caches holding storage
    CopyCache* next_ = nullptr;
    struct Asked {
        Key key;
        long long lastFrame = 0;
        int frames = 0;
    };
    Asked asked_[kEntries]{};  // keys asked for, not kept yet (a ring)
    int askedNext_ = 0, askedCount_ = 0;
    unsigned long long clock_ = 0;
};

}  // namespace engine
