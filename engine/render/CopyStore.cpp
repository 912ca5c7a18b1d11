/*
 * Lends pixel storage to caches and takes it back, trying idle blocks first, then stale entries of
 * the joined caches, then new memory. Ownership of a block passes through Move, which empties the
 * giver, so one image never has two owners. pixels_ counts lent and idle storage alike and changes
 * only in Make and Free.
 */
#include "engine/render/CopyStore.h"

#include <pixman.h>

#include <cstddef>
#include <utility>

#include "engine/render/CopyCache.h"
#include "engine/render/PixmanReady.h"

namespace engine {
namespace {
// A block that fits and wastes little: a small copy never sits in a large block.
bool Suits(const CopyStore::Block& b, int w, int h, std::uint32_t format) {
    // For a 20 × 20 copy both sides round up to 32, so the limit is 4 × 1024 = 4096 pixels: a 64 ×
    // 64 block passes, an 80 × 64 one does not.
    return b.Fits(w, h, format) && b.Pixels() <= 4L * CopyStore::RoundUp(w) * CopyStore::RoundUp(h);
}

void Move(CopyStore::Block& to, CopyStore::Block& from) {
    // Moving a vector keeps its buffer's address, so the image, which points into pixels, stays
    // valid.
    to = std::move(from);
    from = CopyStore::Block{};
}
}  // namespace

CopyStore::~CopyStore() {
    while (caches_) {
        CopyCache& c = *caches_;
        for (CopyCache::Entry& e : c.entries_) {
            Free(e.block);
            e.copy = CopyCache::Copy{};
            e.live = false;
        }
        Leave(c);
    }
    for (int i = 0; i < idleCount_; ++i) Free(idle_[i]);
}

void CopyStore::Join(CopyCache& cache) {
    cache.store_ = this;
    cache.prev_ = nullptr;
    cache.next_ = caches_;
    if (caches_) caches_->prev_ = &cache;
    caches_ = &cache;
}

void CopyStore::Leave(CopyCache& cache) {
    if (cache.prev_) cache.prev_->next_ = cache.next_;
    else caches_ = cache.next_;
    if (cache.next_) cache.next_->prev_ = cache.prev_;
    cache.prev_ = cache.next_ = nullptr;
    cache.store_ = nullptr;
}

void CopyStore::Free(Block& b) {
    // The image goes before the pixels it points into, and the count drops before the reset zeroes
    // the sizes.
    if (b.image) pixman_image_unref(b.image);
    pixels_ -= b.Pixels();
    b = Block{};
}

void CopyStore::Give(Block& from) {
    if (!from.image) return;
    if (idleCount_ < kIdleBlocks) Move(idle_[idleCount_++], from);
    else Free(from);
}

bool CopyStore::TakeIdle(Block& into, int w, int h, std::uint32_t format) {
    int best = -1;
    for (int i = 0; i < idleCount_; ++i)
        if (Suits(idle_[i], w, h, format) && (best < 0 || idle_[i].Pixels() < idle_[best].Pixels())) best = i;
    if (best < 0) return false;
    Move(into, idle_[best]);
    // The last block fills the gap. If best was the last, this moves an emptied slot onto itself
    // and it stays empty.
    Move(idle_[best], idle_[--idleCount_]);
    return true;
}

bool CopyStore::TakeStale(Block& into, int w, int h, std::uint32_t format, long long frame) {
    CopyCache::Entry* best = nullptr;
    for (CopyCache* c = caches_; c; c = c->next_)
        for (CopyCache::Entry& e : c->entries_) {
            // An entry last used exactly kStaleFrames ago is not yet stale.
            const bool stale = !e.live || e.usedFrame < frame - CopyCache::kStaleFrames;
            if (stale && Suits(e.block, w, h, format) && (!best || e.block.Pixels() < best->block.Pixels())) best = &e;
        }
    if (!best) return false;
    // The copy is gone from its texture: drawn again, it is made anew.
    best->live = false;
    best->copy = CopyCache::Copy{};
    Move(into, best->block);
    return true;
}

bool CopyStore::Make(Block& into, int w, int h, std::uint32_t format) {
    const int cw = RoundUp(w), ch = RoundUp(h);
    const long need = static_cast<long>(cw) * ch;
    while (pixels_ + need > kCeiling && idleCount_ > 0) Free(idle_[--idleCount_]);
    // No idle block is left to free by now; the rest is lent out, so the request fails.
    if (pixels_ + need > kCeiling) return false;
    Block b;
    b.pixels.assign(static_cast<size_t>(need), 0);
    b.mesh.reserve(CopyCache::kMeshNumbers);
    // pixman draws into this buffer without copying it, so pixels must not be resized afterwards.
    // The stride is in bytes, 4 per pixel.
    b.image = pixman_image_create_bits(static_cast<pixman_format_code_t>(format), cw, ch, b.pixels.data(), cw * 4);
    if (!b.image) return false;
    MakeReadyForThreads(b.image);  // copies are composited from lanes of their own
    b.capW = cw;
    b.capH = ch;
    b.format = format;
    pixels_ += need;
    Move(into, b);
    return true;
}

bool CopyStore::Take(Block& into, int w, int h, std::uint32_t format, long long frame) {
    return TakeIdle(into, w, h, format) || TakeStale(into, w, h, format, frame) || Make(into, w, h, format);
}

}  // namespace engine
