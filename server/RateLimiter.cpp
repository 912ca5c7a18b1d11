/*
 * Counts each request, refused ones included, against its key's current minute under one mutex,
 * and trims a full table before adding a key.
 */
#include "server/RateLimiter.h"

namespace server {

bool RateLimiter::Allow(const std::string& key, int64_t nowSeconds) {
    if (perMinute_ <= 0) return true;
    int64_t minute = nowSeconds / 60;
    std::lock_guard<std::mutex> lock(mutex_);
    if (windows_.size() >= kMaxKeys) {
        for (auto it = windows_.begin(); it != windows_.end();) it = it->second.minute != minute ? windows_.erase(it) : ++it;
        if (windows_.size() >= kMaxKeys) windows_.clear();
    }
    Window& w = windows_[key];
    // A window from another minute restarts at 0; with a limit of 2, the third request in a minute
    // fails.
    if (w.minute != minute) w = Window{minute, 0};
    return ++w.count <= perMinute_;
}

}  // namespace server
