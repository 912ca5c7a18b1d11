#pragma once
// Requests per key per minute (a key is an address or a token's hash), counted in fixed
// one-minute windows. The table is bounded: old windows are dropped as it fills, and a
// flood of distinct keys resets it rather than growing without end.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class RateLimiter {
public:
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // Counts one request; false when the key has used up its minute. 0 per minute = no limit.
    bool Allow(const std::string& key, int64_t nowSeconds);

private:
    struct Window {
        int64_t minute = 0;
        int count = 0;
    };
    static constexpr size_t kMaxKeys = 100000;

    int perMinute_;
    std::unordered_map<std::string, Window> windows_;
    std::mutex mutex_;
};

}  // namespace server
