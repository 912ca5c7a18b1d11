// Heap allocations per frame once a scene is warm. A counting global operator new sees
// every allocation; after a warm-up the frames are counted, then one frame is recorded
// with call stacks and the distinct allocation sites are printed, most frequent first.
//
//   bench_alloc_bench                       every scene below, logic only
//   bench_alloc_bench examples/Render draw  one scene, drawing every frame too
//
// Scenes: "idle" (objects, routines, tweens, no modules' content), examples/Render
// (300 balls and world drawables), examples/Ui, 3_Play with the autoplay bot.
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Modules.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/examples/Examples.h"
#include "engine/tween/Tween.h"
#include "game/GameSetup.h"

namespace {

std::atomic<long> g_count{0};
std::atomic<long> g_bytes{0};
bool g_counting = false;

// Stacks of the recorded frame: fixed storage, so recording never allocates.
constexpr int kDepth = 14;
constexpr int kMaxStacks = 4096;
struct Stack {
    void* pc[kDepth];
    int n;
    size_t size;
};
Stack g_stacks[kMaxStacks];
int g_stackCount = 0;
bool g_recording = false;
thread_local bool t_inHook = false;

void Note(size_t n) {
    if (!g_counting) return;
    ++g_count;
    g_bytes += static_cast<long>(n);
    if (g_recording && !t_inHook && g_stackCount < kMaxStacks) {
        t_inHook = true;
        Stack& s = g_stacks[g_stackCount++];
        s.n = backtrace(s.pc, kDepth);
        s.size = n;
        t_inHook = false;
    }
}

}  // namespace

void* operator new(size_t n) {
    Note(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, std::align_val_t a) {
    Note(n);
    if (void* p = std::aligned_alloc(static_cast<size_t>(a), (n + static_cast<size_t>(a) - 1) / static_cast<size_t>(a) * static_cast<size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace engine;

struct Idle : Component {
    int n = 0;
    void OnUpdate() override { ++n; }
};

Routine Waiter() {
    for (;;) co_await Seconds(0.25);
}

// Function names of code addresses, through addr2line (the binary exports no symbols).
std::map<void*, std::string> Symbolize(const std::vector<void*>& pcs) {
    std::map<void*, std::string> out;
    std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byFile;
    for (void* pc : pcs) {
        Dl_info info{};
        if (!dladdr(pc, &info) || !info.dli_fname) {
            out[pc] = "?";
            continue;
        }
        // A return address points after the call: look up the byte before it.
        uintptr_t rel = reinterpret_cast<uintptr_t>(pc) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        std::string file = info.dli_fname;
        if (file.empty() || file.find(".so") == std::string::npos) {
            char self[4096];
            ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
            file = n > 0 ? std::string(self, static_cast<size_t>(n)) : file;
        }
        byFile[file].push_back({pc, rel});
    }
    for (auto& [file, list] : byFile) {
        for (size_t at = 0; at < list.size(); at += 200) {
            std::string cmd = "addr2line -f -C -e " + file;
            size_t end = std::min(list.size(), at + 200);
            char buf[32];
            for (size_t i = at; i < end; ++i) {
                std::snprintf(buf, sizeof buf, " 0x%lx", static_cast<unsigned long>(list[i].second));
                cmd += buf;
            }
            FILE* f = popen(cmd.c_str(), "r");
            if (!f) continue;
            char line[4096];
            for (size_t i = at; i < end; ++i) {
                std::string fn = std::fgets(line, sizeof line, f) ? line : "?";
                std::string loc = std::fgets(line, sizeof line, f) ? line : "";
                while (!fn.empty() && fn.back() == '\n') fn.pop_back();
                while (!loc.empty() && loc.back() == '\n') loc.pop_back();
                if (auto slash = loc.rfind('/'); slash != std::string::npos) loc = loc.substr(slash + 1);
                if (auto paren = loc.find(' '); paren != std::string::npos) loc = loc.substr(0, paren);
                if (fn.size() > 90) fn = fn.substr(0, 87) + "...";
                out[list[i].first] = fn + (loc.empty() || loc[0] == '?' ? "" : " [" + loc + "]");
            }
            pclose(f);
        }
    }
    return out;
}

// The first frame of a stack that is ours and not the allocator or the library plumbing.
bool Plumbing(const std::string& s) {
    static const char* skip[] = {"operator new", "(anonymous namespace)::Note", "std::", "__gnu_cxx", "nlohmann", "void std::", "?", "malloc"};
    for (const char* k : skip)
        if (s.rfind(k, 0) == 0 || s == k) return true;
    return false;
}

void Report(int frames) {
    std::vector<void*> pcs;
    for (int i = 0; i < g_stackCount; ++i)
        for (int k = 1; k < g_stacks[i].n; ++k) pcs.push_back(g_stacks[i].pc[k]);
    std::sort(pcs.begin(), pcs.end());
    pcs.erase(std::unique(pcs.begin(), pcs.end()), pcs.end());
    auto names = Symbolize(pcs);
    std::map<std::string, std::pair<int, size_t>> sites;
    for (int i = 0; i < g_stackCount; ++i) {
        const Stack& st = g_stacks[i];
        std::string chain;
        int shown = 0;
        for (int k = 1; k < st.n && shown < 3; ++k) {
            const std::string& f = names[st.pc[k]];
            if (shown == 0 && Plumbing(f)) continue;
            chain += (shown ? "  <  " : "") + f;
            ++shown;
        }
        auto& e = sites[chain];
        ++e.first;
        e.second += st.size;
    }
    std::vector<std::pair<std::string, std::pair<int, size_t>>> v(sites.begin(), sites.end());
    std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second.first > b.second.first; });
    std::printf("  sites over %d recorded frames (count, bytes, innermost non-library callers):\n", frames);
    for (auto& [chain, n] : v) std::printf("    %5d x %7zu B  %s\n", n.first, n.second, chain.c_str());
}

void Run(const std::string& scene, bool draw) {
    AppConfig cfg;
    cfg.headless = true;
    cfg.renderAll = draw;
    cfg.dataDir = "/tmp/volley-bench-alloc";
    cfg.seed = 7;
    if (scene == "3_Play") cfg.extra["autoplay"] = "1";
    App app(cfg);
    if (scene != "idle") InstallModules(app);
    Log::SetPrintLevel(LogLevel::Error);
    if (!app.Init(scene == "idle" ? "" : scene)) {
        std::printf("%s: cannot start\n", scene.c_str());
        return;
    }
    if (scene == "idle") {
        std::vector<Idle*> idle;
        for (int i = 0; i < 2000; ++i) idle.push_back(GameObject::Create("idle")->Add<Idle>());
        for (int i = 0; i < 200; ++i) idle[static_cast<size_t>(i)]->StartRoutine(Waiter());
        static float values[200];
        for (int i = 0; i < 200; ++i)
            tween::ToFloat([i] { return values[i]; }, [i](float v) { values[i] = v; }, 1.f, 1.f)
                .Loops(-1, LoopType::Yoyo);
    }
    const int warm = 600, measured = 600;
    for (int i = 0; i < warm; ++i) app.Frame();
    g_count = 0;
    g_bytes = 0;
    g_counting = true;
    for (int i = 0; i < measured; ++i) app.Frame();
    g_counting = false;
    std::printf("%-18s %s  %8.1f allocations/frame  %9.0f bytes/frame\n", scene.c_str(), draw ? "draw " : "logic",
                static_cast<double>(g_count) / measured, static_cast<double>(g_bytes) / measured);
    g_stackCount = 0;
    const int recorded = 120;
    g_counting = g_recording = true;
    for (int i = 0; i < recorded; ++i) app.Frame();
    g_counting = g_recording = false;
    if (g_stackCount) Report(recorded);
    app.Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    {
        void* warmUp[4];
        backtrace(warmUp, 4);  // loads the unwinder before anything is counted
    }
    game::Setup();
    examples::RegisterExamples();
    if (argc > 1) {
        Run(argv[1], argc > 2 && std::strcmp(argv[2], "draw") == 0);
        return 0;
    }
    for (const char* s : {"idle", "examples/Render", "examples/Ui", "3_Play"}) Run(s, false);
    for (const char* s : {"examples/Render", "examples/Ui"}) Run(s, true);
    return 0;
}
