#pragma once
// One HTTP(S) GET, run on a worker thread so that no frame waits on the network.
// Start it, poll Done() from the main thread (a routine's Until is the usual way), then
// read Result(). The body is capped: a response larger than maxBytes fails instead of
// growing without bound. Only http:// and https:// URLs are fetched (redirects too).
//
//   auto get = std::make_unique<engine::WebGet>(url, 8.0);
//   co_await engine::Until([&] { return get->Done(); });
//   if (get->Result().ok) Use(get->Result().body);
//
// Destroying a WebGet that is still running abandons it: the worker stops at its next
// progress check (or at the timeout) and frees its own state; nothing is delivered.
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct WebResult {
    bool ok = false;       // a 2xx response with a body within the cap
    long status = 0;       // HTTP status, 0 when no response arrived
    std::string body;      // the response body (also kept for non-2xx answers)
    std::string error;     // why it failed; empty when ok
};

class WebGet {
public:
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;
    static constexpr double kDefaultTimeoutSeconds = 10;

    // True for a path that names a URL rather than a folder ("://" anywhere in it).
    static bool IsUrl(const std::string& path);

    explicit WebGet(std::string url, double timeoutSeconds = kDefaultTimeoutSeconds,
                    std::size_t maxBytes = kDefaultMaxBytes);
    ~WebGet();
    WebGet(const WebGet&) = delete;
    WebGet& operator=(const WebGet&) = delete;

    const std::string& url() const { return url_; }
    // Main thread. True once the request has finished, well or not; the first call that
    // sees a failure writes it to the log.
    bool Done();
    // Valid once Done() returned true.
    const WebResult& Result() const { return result_; }

    struct Shared;  // between the owner and its worker thread; not for callers

private:
    std::string url_;
    std::shared_ptr<Shared> shared_;
    WebResult result_;
    bool delivered_ = false;
};

}  // namespace engine
