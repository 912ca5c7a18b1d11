#pragma once
// One HTTP(S) GET (see WebRequest, which does the work):
//
//   auto get = std::make_unique<engine::WebGet>(url, 8.0);
//   co_await engine::Until([&] { return get->Done(); });
//   if (get->Result().ok) Use(get->Result().body);
#include "engine/net/WebRequest.h"

namespace engine {

class WebGet : public WebRequest {
public:
    explicit WebGet(std::string url, double timeoutSeconds = kDefaultTimeoutSeconds,
                    std::size_t maxBytes = kDefaultMaxBytes)
        : WebRequest(HttpRequest{"GET", std::move(url), {}, {}}, timeoutSeconds, maxBytes) {}
};

}  // namespace engine
