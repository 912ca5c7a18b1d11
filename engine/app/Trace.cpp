/*
 * Turns each event into one JSON object and sends it to a file as a line, to a list in memory, or
 * to both. The sinks share one static state reached through S(). CountOf and Last search the
 * memory list alone, so they miss events that came while capture was off.
 */
#include "engine/app/Trace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
struct TraceState {
    std::FILE* file = nullptr;
    bool capture = false;
    bool inLog = false;
    std::vector<nlohmann::json> captured;
};
TraceState& S() {
    static TraceState s;
    return s;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    S().file = std::fopen(path.c_str(), "w");
    if (!S().file) {
        Log::Error("Trace: cannot write '" + path + "'");
        return false;
    }
    return true;
}

void Trace::Close() {
    if (S().file) std::fclose(S().file);
    S().file = nullptr;
}

bool Trace::Enabled() { return S().file || S().capture; }

void Trace::Event(const std::string& name, nlohmann::json fields) {
    auto& s = S();
    if (!s.file && !s.capture) return;
    nlohmann::json line = nlohmann::json::object();
    // Rounded to milliseconds: 1.23456 is stored as 1.235.
    line["t"] = std::round(Time::now() * 1000.0) / 1000.0;
    line["frame"] = Time::frame();
    line["event"] = name;
    // Copied last, so a field named "t", "frame" or "event" replaces the value set above.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    if (s.file) {
        std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), s.file);
    }
    // The move empties the line, so it must follow the dump to the file.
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

// The result points into the captured list; a later captured event or ClearCaptured can invalidate
// it.
const nlohmann::json* Trace::Last(const std::string& event) {
    auto& c = S().captured;
    for (auto it = c.rbegin(); it != c.rend(); ++it)
        if (it->value("event", "") == event) return &*it;
    return nullptr;
}

}  // namespace engine
