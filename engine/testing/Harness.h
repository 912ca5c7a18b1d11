#pragma once
// A headless app for tests: a fresh temporary data dir, the virtual 1/60 s clock,
// captured log and trace. One harness at a time (the engine has one world).
//
//   engine::testing::Harness h;          // or Harness h({.scene = "3_Play"});
//   h.Seconds(0.5);
//   EXPECT_TRUE(h.RunUntil([&] { return done; }, 5.0));
#include <functional>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Trace.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::testing {

struct HarnessOptions {
    std::string scene{};         // opened at once; empty: an empty scene
    std::string dataDir{};       // empty: a fresh temporary folder, removed afterwards
    std::uint64_t seed = 1;
    bool modules = true;         // install the engine modules (physics, render, audio, input)
    std::map<std::string, std::string> extra{};  // registered command-line options
    int windowW = 540, windowH = 960;
    float minAspect = 0, maxAspect = 0;  // the drawn area's shape limits (RenderModule)
    bool systemInput = false;  // take real SDL events (pushed by the test, a virtual gamepad)
};

class Harness {
public:
    explicit Harness(HarnessOptions opts = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    App& app() { return *app_; }
    const std::string& dataDir() const { return dataDir_; }

    void Frames(int n = 1);
    void Seconds(double s);  // frames of 1/60 s until s seconds of real (virtual) time passed
    // Steps frames until pred() is true; false if timeoutSeconds of virtual time pass first.
    bool RunUntil(const std::function<bool()>& pred, double timeoutSeconds);
    bool LoadScene(const std::string& name);  // at once

    // Input, as a player would give it. Each call queues the event and runs one frame, so
    // its effect is visible when the call returns. Screen points are window pixels (y down).
    void Press(Vec2 screen);
    void Drag(Vec2 screen);     // the pointer moves (held or not)
    void Release(Vec2 screen);
    // The same at world points, seen through the main camera (or the default view).
    void PressWorld(Vec2 world);
    void DragWorld(Vec2 world);
    void ReleaseWorld(Vec2 world);
    // Presses the centre of a UI element and releases it a frame later. False (and nothing
    // is pressed) if no active object has that name or path, or it is not a UI element.
    bool Click(const std::string& nameOrPath);
    // Types text into the focused field; '\n' presses Return, '\b' Backspace.
    void Type(const std::string& text);
    void Back();  // a tap of the back key
    // An active object by name or by "a/b/c" path (the end of its path from the root).
    GameObject* Find(const std::string& nameOrPath) const;
    // A UI element's centre in window pixels; false if there is no such element.
    bool ScreenCenterOf(const std::string& nameOrPath, Vec2& out) const;
    static Vec2 WorldToScreen(Vec2 world);

    const std::vector<LogLine>& Log() const { return engine::Log::Captured(); }
    bool Logged(const std::string& fragment) const { return engine::Log::Contains(fragment); }
    const std::vector<nlohmann::json>& TraceEvents() const { return engine::Trace::Captured(); }
    int TraceCount(const std::string& event) const { return engine::Trace::CountOf(event); }

private:
    std::unique_ptr<App> app_;
    std::string dataDir_;
    bool ownsDir_ = false;
};

}  // namespace engine::testing
