/*
 * Builds one JSON object per event and sends it to a file, to memory, or to both, depending on
 * what is switched on. All calls share a single state object. A failed write drops the file and
 * sets a flag, while capture in memory carries on.
 */
#include "engine/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct TraceState {
    std::FILE* file = nullptr;
    std::string path;
    bool failed = false;
    bool capture = false;
    bool inLog = false;
    std::vector<nlohmann::json> captured;
};
// A function-local static, so it exists at first use even when called during static
// initialisation.
TraceState& S() {
    static TraceState s;
    return s;
}

// Said once, straight on standard error: the log would only feed the failing trace.
void Fail(const std::string& why) {
    auto& s = S();
    if (s.failed) return;
    s.failed = true;
    std::fprintf(stderr, "[E] Trace: cannot write '%s' (%s); the trace stops here\n", s.path.c_str(),
                 why.c_str());
    std::fflush(stderr);
}

}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    auto& s = S();
    s.path = path;
    // Cleared after Close, whose own failure belongs to the previous file.
    s.failed = false;
    s.file = std::fopen(path.c_str(), "w");
    if (!s.file) {
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

void Trace::Close() {
    auto& s = S();
    if (!s.file) return;
    // fclose can still report a write error, so its result counts as well.
    if (std::fclose(s.file) != 0) Fail(std::strerror(errno));
    s.file = nullptr;
}

bool Trace::Failed() { return S().failed; }

bool Trace::Enabled() { return S().file || S().capture; }

void Trace::Event(const std::string& name, nlohmann::json fields) {
    auto& s = S();
    if (!s.file && !s.capture) return;
    nlohmann::json line = nlohmann::json::object();
    // Rounded to milliseconds: 3.21678 is written as 3.217.
    line["t"] = std::round(Time::now() * 1000.0) / 1000.0;
    line["frame"] = Time::frame();
    line["event"] = name;
    // Copied after the standard keys, so a field named t, frame or event replaces that key. Fields
    // that are not an object are ignored.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    if (s.file) {
        // Whole lines, flushed one by one: a killed run leaves no cut line behind.
        const std::string text = line.dump() + "\n";
        if (std::fwrite(text.data(), 1, text.size(), s.file) != text.size() || std::fflush(s.file) != 0) {
            // errno is read before fclose, which may change it. With file null, later events skip
            // the writing.
            Fail(std::strerror(errno));
            std::fclose(s.file);
            s.file = nullptr;
        }
    }
    // Comes last because the move empties line.
    if (s.capture) s.captured.push_back(std::move(line));
}

void Trace::SetCapture(bool on) { S().capture = on; }
const std::vector<nlohmann::json>& Trace::Captured() { return S().captured; }
void Trace::ClearCaptured() { S().captured.clear(); }

int Trace::CountOf(const std::string& event) {
    int n = 0;
    for (auto& e : S().captured) n += e.value("event", "") == event ? 1 : 0;
    return n;
}

// Searches from the newest event back. The result points into the captured vector, so it must not
// be kept past the next captured event or ClearCaptured.
const nlohmann::json* Trace::Last(const std::string& event) {
    auto& c = S().captured;
    for (auto it = c.rbegin(); it != c.rend(); ++it)
        if (it->value("event", "") == event) return &*it;
    return nullptr;
}

}  // namespace engine
