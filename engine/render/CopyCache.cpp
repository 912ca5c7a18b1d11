#include "engine/render/CopyCache.h"

#include <pixman.h>

#include <algorithm>

namespace engine {

CopyCache::~CopyCache() { Clear(); }

void CopyCache::Clear() {
    for (Entry& e : entries_)
        if (e.copy.image) pixman_image_unref(e.copy.image);
    entries_.clear();
    askedCount_ = askedNext_ = 0;
}

long CopyCache::Pixels() const {
    long n = 0;
    for (const Entry& e : entries_) n += static_cast<long>(e.copy.w) * e.copy.h;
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
        if (e.key == key && static_cast<int>(e.mesh.size()) == mesh.count &&
            std::equal(e.mesh.begin(), e.mesh.end(), mesh.data)) {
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

CopyCache::Copy* CopyCache::Make(const Key& key, long long frame, int w, int h, int left, int top,
                                 std::uint32_t pixmanFormat, Mesh mesh) {
    const long size = static_cast<long>(w) * h;
    if (w <= 0 || h <= 0 || size > kLargest) return nullptr;
    // Room: the least recently used of those not drawn lately go until the new copy fits.
    while (static_cast<int>(entries_.size()) >= kEntries || Pixels() + size > kPixelBudget) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->usedFrame < frame - 1 && (oldest == entries_.end() || it->used < oldest->used)) oldest = it;
        if (oldest == entries_.end()) return nullptr;
        if (oldest->copy.image) pixman_image_unref(oldest->copy.image);
        entries_.erase(oldest);
    }
    Entry e;
    e.key = key;
    e.used = clock_;
    e.usedFrame = frame;
    if (mesh.count > 0) e.mesh.assign(mesh.data, mesh.data + mesh.count);
    e.pixels.assign(static_cast<size_t>(size), 0);
    e.copy.image = pixman_image_create_bits(static_cast<pixman_format_code_t>(pixmanFormat), w, h, e.pixels.data(),
                                            w * 4);
    if (!e.copy.image) return nullptr;
    e.copy.pixels = e.pixels.data();  // stays put when the entry moves: the vector's buffer does
    e.copy.w = w;
    e.copy.h = h;
    e.copy.left = left;
    e.copy.top = top;
    if (entries_.capacity() < kEntries) entries_.reserve(kEntries);
    entries_.push_back(std::move(e));
    return &entries_.back().copy;
}

void CopyCache::Finish(Copy& c) {
    c.x0 = c.w;
    c.y0 = c.h;
    c.x1 = c.y1 = 0;
    for (int y = 0; y < c.h; ++y) {
        const std::uint32_t* row = c.pixels + static_cast<size_t>(y) * c.w;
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
