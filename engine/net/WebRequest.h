#pragma once
// One HTTP(S) request, run on a worker thread so that no frame waits on the network.
// Start it, poll Done() from the main thread (a routine's Until is the usual way), then
// read Result(). The body is capped: a response larger than maxBytes fails instead of
// growing without bound. Only http:// and https:// URLs are fetched; a GET follows
// redirects, other methods do not (their body and headers stay with the address given).
//
//   auto post = std::make_unique<engine::WebRequest>(
//       engine::HttpRequest{"POST", url, {"Content-Type: application/json"}, body});
//   co_await engine::Until([&] { return post->Done(); });
//   if (post->Result().ok) Use(post->Result().body);
//
// Destroying a request that is still running abandons it: the worker stops at its next
// progress check (or at the timeout) and frees its own state; nothing is delivered.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebResult {
    bool ok = false;       // a 2xx response with a body within the cap
    long status = 0;       // HTTP status, 0 when no response arrived
    std::string body;      // the response body (also kept for non-2xx answers)
    std::string error;     // why it failed; empty when ok
};

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;                  // sent unless the method is GET
};

class WebRequest {
public:
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;
    static constexpr double kDefaultTimeoutSeconds = 10;

    // True for a path that names a URL rather than a folder ("://" anywhere in it).
    static bool IsUrl(const std::string& path);

    explicit WebRequest(HttpRequest req, double timeoutSeconds = kDefaultTimeoutSeconds,
                        std::size_t maxBytes = kDefaultMaxBytes);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    // Main thread. True once the request has finished, well or not; the first call that
    // sees a failure writes it to the log (the address only: never headers or body).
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
