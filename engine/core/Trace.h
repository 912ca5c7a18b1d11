#pragma once
// JSON-lines trace of events a machine wants to check:
//   {"t":3.217,"frame":193,"event":"scene","name":"1_Title"}
// Cheap when off: callers may test Enabled() before building fields.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Trace {
public:
    // Each event is one whole line, flushed as it is written. A file that can't be opened
    // or written (a full disk) is reported once on standard error and the trace stops;
    // Failed() then stays true until the next Open, and the binary exits non-zero.
    static bool Open(const std::string& file);  // false if it can't be written
    static void Close();
    static bool Failed();
    static bool Enabled();
    static void Event(const std::string& name, nlohmann::json fields = nlohmann::json::object());
    // Tests: keep events in memory as well.
    static void SetCapture(bool on);
    static const std::vector<nlohmann::json>& Captured();
    static void ClearCaptured();
    static int CountOf(const std::string& event);
    static const nlohmann::json* Last(const std::string& event);
};

}  // namespace engine
