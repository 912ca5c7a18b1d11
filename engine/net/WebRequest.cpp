/*
 * Runs one HTTP request on a detached worker thread and hands the outcome to an owner that polls
 * for it. The constructor checks the URL and starts Fetch; Done later moves the finished result
 * over to the owner's side. Both sides hold the Shared block through a shared_ptr, so either may
 * finish first. The worker writes the result, then sets done as its last step, and the owner reads
 * the result only after seeing it. Failures arrive as error text in the result.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

// The flags run in opposite directions: the worker raises done, the owner raises abandoned.
// maxBytes is set before the thread starts and does not change afterwards.
struct WebRequest::Shared {
    std::atomic<bool> done{false};
    std::atomic<bool> abandoned{false};
    std::size_t maxBytes = 0;
    bool tooLarge = false;  // worker only, until done
    WebResult result;       // written by the worker before `done`, read after it
};

namespace {

void GlobalInit() {
    // libcurl's global set-up is not thread-safe: do it once, on the first caller's thread.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasHttpScheme(const std::string& url) {
    auto starts = [&](const char* p) {
        const std::string s(p);
        if (url.size() < s.size()) return false;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Counts bytes after decompression. With a limit of 1000 and 900 held, a chunk of 100 still fits,
// while one of 200 stops the transfer. The flag lets Fetch tell this from other write errors.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sh = static_cast<WebRequest::Shared*>(user);
    const std::size_t n = size * count;
    if (sh->result.body.size() + n > sh->maxBytes) {
        sh->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    sh->result.body.append(data, n);
    return n;
}

// A nonzero return aborts the transfer. libcurl also calls this while no data is moving, so an
// abandoned request ends even on a silent connection.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<WebRequest::Shared*>(user)->abandoned.load() ? 1 : 0;
}

// Owns its copy of the request for the whole transfer, which matters because libcurl keeps a
// pointer to the body instead of copying it.
void Fetch(std::shared_ptr<WebRequest::Shared> sh, HttpRequest req, double timeoutSeconds) {
    const std::string& url = req.url;
    CURL* c = curl_easy_init();
    if (!c) {
        sh->result.error = "could not start a request";
        sh->done = true;
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    const long timeoutMs = static_cast<long>(timeoutSeconds * 1000.0);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // no alarm signals from a worker thread
    // libcurl takes 0 as "no limit of my own", so 0.0004 seconds, which truncates to 0, becomes 1
    // ms, as do zero and negative timeouts.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, sh.get());
    // Progress callbacks are off by default; without this OnProgress would not run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, sh.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // whatever libcurl can decode
    // Refuses a response by its announced size before downloading it. The option takes a long,
    // which is 32 bits on some platforms, so larger limits rest on OnBody alone.
    if (sh->maxBytes < static_cast<std::size_t>(1) << 31)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE, static_cast<long>(sh->maxBytes));
    curl_slist* headers = nullptr;
    for (const std::string& h : req.headers)
        if (!h.empty()) headers = curl_slist_append(headers, h.c_str());
    if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    if (req.method != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, req.method.c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, req.body.data());
        // The explicit size lets a body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        // A redirect must not carry a body or a token somewhere else.
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    }

    const CURLcode rc = curl_easy_perform(c);
    // libcurl uses the list during the transfer, so it is freed only afterwards.
    curl_slist_free_all(headers);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);

    WebResult& r = sh->result;
    r.status = status;
    // Tested first, because a stop by OnBody would otherwise show up as a plain write error. The
    // partial body is dropped.
    if (sh->tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response larger than " + std::to_string(sh->maxBytes) + " bytes";
        r.body.clear();
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        r.error = "timed out";
    } else if (rc != CURLE_OK) {
        r.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    } else if (status < 200 || status > 299) {
        // The body is kept here. An unfollowed redirect of a POST ends here too, for example as
        // "HTTP status 302".
        r.error = "HTTP status " + std::to_string(status);
    } else {
        r.ok = true;
    }
    sh->done = true;
}

}  // namespace

bool WebRequest::IsUrl(const std::string& path) { return path.find("://") != std::string::npos; }

WebRequest::WebRequest(HttpRequest req, double timeoutSeconds, std::size_t maxBytes)
    : url_(req.url), shared_(std::make_shared<Shared>()) {
    shared_->maxBytes = maxBytes;
    // A refused URL starts no thread; the error is ready at the first Done.
    if (!HasHttpScheme(url_)) {
        shared_->result.error = "only http and https URLs are fetched";
        shared_->done = true;
        return;
    }
    GlobalInit();
    try {
        std::thread(Fetch, shared_, std::move(req), timeoutSeconds).detach();
    } catch (const std::exception& e) {
        // No worker exists in this case, so done is set here, or the owner would poll for ever.
        shared_->result.error = std::string("could not start a thread: ") + e.what();
        shared_->done = true;
    }
}

WebRequest::~WebRequest() {
    // The worker holds its own reference to the shared state; it sees the flag and ends.
    if (shared_) shared_->abandoned = true;
}

// The first call after the worker finishes moves the result and logs a failure once. Later calls
// return early, so the emptied shared result is not moved again.
bool WebRequest::Done() {
    if (delivered_) return true;
    if (!shared_->done.load()) return false;
    result_ = std::move(shared_->result);
    delivered_ = true;
    if (!result_.ok) Log::Warning("Web request: " + url_ + ": " + result_.error);
    return true;
}

}  // namespace engine
