#include "engine/render/CopyCache.h"

#include <pixman.h>

#include <algorithm>

namespace engine {
CopyCache::~CopyCache() {
    for (Entry& e : entries_) Release(e);
    if (store_) store_->Leave(*this);
}

void CopyCache::UseStore(CopyStore& store) {
    if (store_ == &store) return;
    for (Entry& e : entries_) Release(e);
    if (store_) store_->Leave(*this);
    store.Join(*this);
}

void CopyCache::Clear() {
    for (Entry& e : entries_) e.live = false;
    askedCount_ = askedNext_ = 0;
}

void CopyCache::Forget(int x, int y, int w, int h) {
    // A scaled copy's filter reaches a pixel past its source rectangle; a mesh may sample
    // anywhere.
    for (Entry& e : entries_) {
        if (!e.live) continue;
        const Key& k = e.key;
        const bool apart = k.x + k.w + 1 <= x || x + w <= k.x - 1 || k.y + k.h + 1 <= y || y + h <= k.y - 1;
        if (k.mesh || !apart) e.live = false;
    }
}

int CopyCache::size() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
}

long CopyCache::Capacity() const {
    long n = 0;
    for (const Entry& e : entries_) n += e.block.Pixels();
    return n;
}

std::uint64_t CopyCache::Hash(Mesh mesh) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the numbers' bytes
    const auto* bytes = reinterpret_cast<const unsigned char*>(mesh.data);
    for (size_t i = 0; i < static_cast<size_t>(mesh.count) * sizeof(float); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h | 1;  // never 0, which means no mesh
}

const CopyCache::Copy* CopyCache::Find(const Key& key, long long frame, bool& wanted, Mesh mesh) {
    ++clock_;
    wanted = false;
    for (Entry& e : entries_)
        if (e.live && e.key == key && static_cast<int>(e.block.mesh.size()) == mesh.count &&
            std::equal(e.block.mesh.begin(), e.block.mesh.end(), mesh.data)) {
            e.used = clock_;
            e.usedFrame = frame;
            return &e.copy;
        }
    Asked* end = asked_ + askedCount_;
    Asked* a = std::find_if(asked_, end, [&](const Asked& x) { return x.key == key; });
    if (a == end) {
        asked_[askedNext_] = {key, frame, 1};
        askedNext_ = (askedNext_ + 1) % kEntries;
        askedCount_ = std::min(askedCount_ + 1, kEntries);
        return nullptr;
    }
    if (a->lastFrame != frame) {
        a->lastFrame = frame;
        ++a->frames;
    }
    wanted = a->frames >= kFramesBeforeKept;
    return nullptr;
}

void CopyCache::Release(Entry& e) {
    if (store_ && e.block.image) store_->Give(e.block);
    e.copy = Copy{};
    e.live = false;
}

bool CopyCache::Grow(Entry& e, int w, int h, std::uint32_t format, long long frame) {
    if (e.block.Fits(w, h, format)) return true;
    if (e.block.image) store_->Give(e.block);
    return store_->Take(e.block, w, h, format, frame);
}

CopyCache::Entry* CopyCache::Slot(int w, int h, long long frame) {
    auto fits = [&](const Entry& e) { return e.block.capW >= w && e.block.capH >= h; };
    auto idle = [&](const Entry& e) { return e.usedFrame < frame - 1; };  // not drawn in this frame or the last
    auto stale = [&](const Entry& e) { return e.usedFrame < frame - kStaleFrames; };
    auto oldestFitting = [&](auto&& pick) {  // the least recently used copy that pick allows
        Entry* found = nullptr;
        for (Entry& e : entries_)
            if (e.live && pick(e) && fits(e) && (!found || e.used < found->used)) found = &e;
        return found;
    };
    Entry* best = nullptr;
    Entry* const end = entries_.data() + slots_;
    for (Entry* e = entries_.data(); e != end; ++e)  // a free slot that fits, the smallest
        if (!e->live && e->block.image && fits(*e) && (!best || e->block.Pixels() < best->block.Pixels())) best = e;
    if (!best) best = oldestFitting(stale);  // a copy not drawn for a while
    if (best) return best;
    if (slots_ < kEntries) {
        // A new slot while there is room for one, so what is drawn now and then stays kept.
        best = &entries_[slots_++];
    } else {
        best = oldestFitting(idle);
        if (best) return best;
        // Storage to grow: a free slot or the least recently used idle copy's.
        for (Entry& e : entries_)
            if (!e.live && (!best || e.block.Pixels() < best->block.Pixels())) best = &e;
        if (!best)
            for (Entry& e : entries_)
                if (e.live && idle(e) && (!best || e.used < best->used)) best = &e;
        if (!best) return nullptr;
    }
    Release(*best);
    // Within the budget: free slots' storage goes first, then idle copies', least recent first.
    const long need = static_cast<long>(CopyStore::RoundUp(w)) * CopyStore::RoundUp(h);
    while (Capacity() + need > kPixelBudget) {
        Entry* drop = nullptr;
        for (Entry& e : entries_)
            if (&e != best && e.block.image && !e.live) drop = &e;
        if (!drop)
            for (Entry& e : entries_)
                if (&e != best && e.block.image && e.live && idle(e) && (!drop || e.used < drop->used)) drop = &e;
        if (!drop) return nullptr;
        Release(*drop);
    }
    return best;
}

CopyCache::Copy* CopyCache::Make(CopyStore& store, const Key& key, long long frame, int w, int h, int left, int top,
                                 std::uint32_t pixmanFormat, Mesh mesh) {
    const long size = static_cast<long>(w) * h;
    if (w <= 0 || h <= 0 || size > kLargest || mesh.count > kMeshNumbers) return nullptr;
    UseStore(store);
    Entry* e = Slot(w, h, frame);
    if (!e) return nullptr;
    e->live = false;
    e->copy = Copy{};
    if (!Grow(*e, w, h, pixmanFormat, frame)) return nullptr;
    e->live = true;
    e->key = key;
    e->used = clock_;
    e->usedFrame = frame;
    CopyStore::Block& b = e->block;
    b.mesh.assign(mesh.data, mesh.data + mesh.count);  // within the room the store reserved
    // The block may have held another texture's copy: nothing of it may show.
    for (int y = 0; y < h; ++y) std::fill_n(b.pixels.data() + static_cast<size_t>(y) * b.capW, w, 0u);
    Copy& c = e->copy;
    c.image = b.image;
    c.pixels = b.pixels.data();
    c.w = w;
    c.h = h;
    c.stride = b.capW;
    c.left = left;
    c.top = top;
    return &c;
}

void CopyCache::Finish(Copy& c) {
    c.x0 = c.w;
    c.y0 = c.h;
    c.x1 = c.y1 = 0;
    for (int y = 0; y < c.h; ++y) {
        const std::uint32_t* row = c.pixels + static_cast<size_t>(y) * c.stride;
        for (int x = 0; x < c.w; ++x) {
            if (!row[x]) continue;
            c.x0 = std::min(c.x0, x);
            c.x1 = std::max(c.x1, x + 1);
            c.y0 = std::min(c.y0, y);
            c.y1 = y + 1;
        }
    }
}

}  // namespace engine
