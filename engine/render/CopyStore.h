#pragma once
// Storage for the copies textures keep (CopyCache), shared by every texture drawn through
// one software target. A texture shown for the first time takes a block another texture
// gave up, or the storage of a copy no texture has drawn for a while, instead of asking the
// allocator in the middle of a frame. Bounded: all blocks, lent and idle, stay within a
// fixed number of pixels, and at most kIdleBlocks wait idle. Main thread only.
#include <cstdint>
#include <vector>

union pixman_image;

namespace engine {

class CopyCache;

class CopyStore {
public:
    // Pixels of capW × capH as an image, plus room for a mesh's numbers; moved, never copied.
    struct Block {
        std::vector<std::uint32_t> pixels;
        std::vector<float> mesh;
        pixman_image* image = nullptr;
        int capW = 0, capH = 0;
        std::uint32_t format = 0;
        long Pixels() const { return static_cast<long>(capW) * capH; }
        bool Fits(int w, int h, std::uint32_t f) const { return image && capW >= w && capH >= h && format == f; }
    };

    CopyStore() = default;
    ~CopyStore();  // the caches still holding its storage lose their copies
    CopyStore(const CopyStore&) = delete;
    CopyStore& operator=(const CopyStore&) = delete;

    // A block for a w × h copy into `into` (which holds none): the smallest idle one that
    // fits (and is not much larger), else the storage of a copy not drawn for CopyCache::kStaleFrames (any texture's),
    // else a new one while within the ceiling. False if none can be had.
    bool Take(CopyStore::Block& into, int w, int h, std::uint32_t format, long long frame);
    void Give(Block& from);  // back to the idle blocks (freed when they are full); from is left empty

    // Storage is made a little larger than asked, so the next copy of a nearby size fits it.
    static int RoundUp(int v) { return (v + 15) / 16 * 16; }
    long pixels() const { return pixels_; }  // all storage made and not freed
    int idle() const { return idleCount_; }

    static constexpr long kCeiling = 1L << 23;  // pixels (32 MB)
    static constexpr int kIdleBlocks = 32;

private:
    friend class CopyCache;
    void Join(CopyCache& cache);   // a cache that holds storage of this store
    void Leave(CopyCache& cache);
    bool TakeIdle(Block& into, int w, int h, std::uint32_t format);
    bool TakeStale(Block& into, int w, int h, std::uint32_t format, long long frame);
    bool Make(Block& into, int w, int h, std::uint32_t format);
    void Free(Block& b);

    Block idle_[kIdleBlocks];
    int idleCount_ = 0;
    long pixels_ = 0;
    CopyCache* caches_ = nullptr;  // those joined, linked through the caches themselves
};

}  // namespace engine
