#pragma once
// What the benches share. Include it from the bench's one source file only: the counting
// allocator below defines the C allocator's entry points for the whole program.
//
// Counting allocator: malloc, calloc, realloc, free and the aligned forms are replaced
// at the program's link and forwarded to the C library, so every heap allocation is seen,
// whoever makes it — operator new, SDL's renderer, the font library, Box2D's block
// allocator. A bench reads bench::Allocations() before and after what it measures.
// Optionally each allocation's call stack is recorded into fixed storage (recording never
// allocates) for bench::ReportAllocationSites.
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t align, size_t n);
void __libc_free(void* p);
}

namespace bench {

namespace alloc_detail {
inline std::atomic<long> count{0};
inline std::atomic<long> bytes{0};
constexpr int kDepth = 24;
constexpr int kMaxStacks = 4096;
struct Stack {
    void* pc[kDepth];
    int n;
    size_t size;
};
inline Stack stacks[kMaxStacks];
inline std::atomic<int> stackCount{0};
inline std::atomic<bool> recording{false};
inline thread_local bool inHook = false;

inline void Note(size_t n) {
    count.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(static_cast<long>(n), std::memory_order_relaxed);
    if (!recording.load(std::memory_order_relaxed) || inHook) return;
    const int at = stackCount.fetch_add(1, std::memory_order_relaxed);
    if (at >= kMaxStacks) return;
    inHook = true;  // the unwinder may allocate the first time it runs
    Stack& s = stacks[at];
    s.n = backtrace(s.pc, kDepth);
    s.size = n;
    inHook = false;
}
}  // namespace alloc_detail

// Heap allocations (and their bytes) since the program started, all threads.
inline long Allocations() { return alloc_detail::count.load(std::memory_order_relaxed); }
inline long AllocatedBytes() { return alloc_detail::bytes.load(std::memory_order_relaxed); }

// Loads the unwinder before anything is measured, so its own set-up is not counted.
inline void WarmUpStacks() {
    void* pcs[4];
    backtrace(pcs, 4);
}

// Records the call stack of every allocation until StopRecording.
inline void StartRecording() {
    alloc_detail::stackCount = 0;
    alloc_detail::recording = true;
}
inline void StopRecording() { alloc_detail::recording = false; }
// Records again, keeping what was recorded before (a measure spread over many frames).
inline void ResumeRecording() { alloc_detail::recording = true; }

namespace alloc_detail {
// Function names of code addresses, through addr2line (the binary exports no symbols).
inline std::map<void*, std::string> Symbolize(const std::vector<void*>& pcs) {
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
                if (fn == "??") fn = "(" + file.substr(file.rfind('/') + 1) + ")";
                if (fn.size() > 90) fn = fn.substr(0, 87) + "...";
                out[list[i].first] = fn + (loc.empty() || loc[0] == '?' ? "" : " [" + loc + "]");
            }
            pclose(f);
        }
    }
    return out;
}

// Frames of the allocator and the standard library's plumbing, skipped at the top of a stack.
inline bool Plumbing(const std::string& s) {
    static const char* skip[] = {"operator new", "bench::", "malloc", "calloc", "realloc", "std::",
                                 "__gnu_cxx",    "nlohmann", "void std::", "?", "SDL_malloc", "SDL_calloc",
                                 "SDL_realloc"};
    for (const char* k : skip)
        if (s.rfind(k, 0) == 0) return true;
    return false;
}
}  // namespace alloc_detail

// Prints the distinct call sites of the recorded allocations, most frequent first: the
// innermost two frames below the allocator's plumbing and the first frame of our code.
inline void ReportAllocationSites(int frames) {
    using namespace alloc_detail;
    const int n = std::min(stackCount.load(), kMaxStacks);
    if (n == 0) return;
    std::vector<void*> pcs;
    for (int i = 0; i < n; ++i)
        for (int k = 1; k < stacks[i].n; ++k) pcs.push_back(stacks[i].pc[k]);
    std::sort(pcs.begin(), pcs.end());
    pcs.erase(std::unique(pcs.begin(), pcs.end()), pcs.end());
    auto names = Symbolize(pcs);
    std::map<std::string, std::pair<int, size_t>> sites;
    for (int i = 0; i < n; ++i) {
        const Stack& st = stacks[i];
        // The innermost two frames below the plumbing, then the first of our own code.
        std::string chain;
        int shown = 0;
        bool ours = false;
        for (int k = 1; k < st.n && !ours; ++k) {
            const std::string& f = names[st.pc[k]];
            if (shown == 0 && Plumbing(f)) continue;
            ours = f.rfind("engine::", 0) == 0 || f.rfind("game::", 0) == 0;
            if (shown < 2 || ours) chain += (shown ? "  <  " : "") + f;
            else if (shown == 2) chain += "  <  ...";
            ++shown;
        }
        auto& e = sites[chain];
        ++e.first;
        e.second += st.size;
    }
    std::vector<std::pair<std::string, std::pair<int, size_t>>> v(sites.begin(), sites.end());
    std::sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.second.first > b.second.first; });
    std::printf("  sites over %d recorded frames (count, bytes, innermost callers below the allocator):\n", frames);
    for (auto& [chain, c] : v) std::printf("    %5d x %7zu B  %s\n", c.first, c.second, chain.c_str());
}

}  // namespace bench

// The C allocator's entry points, counted and forwarded to the C library.
extern "C" {
void* malloc(size_t n) noexcept {
    bench::alloc_detail::Note(n);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) noexcept {
    bench::alloc_detail::Note(n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) noexcept {
    bench::alloc_detail::Note(n);
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(size_t align, size_t n) noexcept {
    bench::alloc_detail::Note(n);
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) noexcept {
    bench::alloc_detail::Note(n);
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) noexcept {
    bench::alloc_detail::Note(n);
    void* p = __libc_memalign(align, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
