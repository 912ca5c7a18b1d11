/*
 * Runs the external verifier on one replay file and turns its result into a verdict. Verify forks
 * a child, which limits itself and then executes the command, while the parent collects its stdout
 * until it closes or the deadline passes. The parent then reaps the child and hands exit code,
 * signal and output to Judge. Judge touches no process state, so it can be called on its own with
 * made-up results.
 */
#include "server/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "server/RankTree.h"

namespace server {

namespace {

constexpr size_t kMaxOutput = 64 * 1024;

// The last line that is not empty.
std::string LastLine(const std::string& out) {
    // Cuts trailing line ends first, then goes back to the line break before them. For
    // "log\n{}\r\n" end is 5 and start is 3, so two characters from index 4 give "{}".
    size_t end = out.find_last_not_of("\r\n");
    if (end == std::string::npos) return {};
    size_t start = out.rfind('\n', end);
    return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// A figure missing on either side counts as a difference, so two empty objects do not match.
bool SameFigures(const nlohmann::json& a, const nlohmann::json& b) {
    for (const char* k : {"turn", "score", "bricks", "combos"}) {
        if (!a.contains(k) || !b.contains(k) || a[k] != b[k]) return false;
    }
    return true;
}

[[noreturn]] void RunChild(const std::string& command, const std::string& file, const VerifierLimits& l,
                           int outFd) {
    // Only async-signal-safe calls between fork and exec.
    setpgid(0, 0);
    // Passing the soft limit raises SIGXCPU and the hard limit, one second later, SIGKILL: with 60
    // seconds, at 60 and 61. Judge reads both signals as too much CPU time.
    rlimit cpu{static_cast<rlim_t>(l.cpuSeconds), static_cast<rlim_t>(l.cpuSeconds) + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    rlim_t bytes = static_cast<rlim_t>(l.memoryMb) * 1024 * 1024;
    rlimit mem{bytes, bytes};
    setrlimit(RLIMIT_AS, &mem);
    rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(outFd, 1);
    dup2(null, 2);
    // Drops descriptors inherited from the server, such as its sockets and database files. The
    // pipe lives on as descriptor 1.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    const char* argv[] = {command.c_str(), "--verify", file.c_str(), nullptr};
    // A fixed environment, so none of the server's variables reach the child; the SDL settings let
    // it run without a display or sound device.
    const char* envp[] = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "PATH=/usr/bin:/bin", nullptr};
    execve(command.c_str(), const_cast<char* const*>(argv), const_cast<char* const*>(envp));
    // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied from
    // the server; Verify recognises 127 with no output as a verifier that never started.
    _exit(127);
}

}  // namespace

Verifier::Verifier(std::string command, VerifierLimits limits) : command_(std::move(command)), limits_(limits) {}

VerifyOutcome Verifier::Verify(const std::string& replayFile) const {
    if (access(command_.c_str(), X_OK) != 0)
        return {VerifyOutcome::Kind::Unavailable, 0, 0, "verifier not executable: " + command_};
    int fds[2];
    // Close-on-exec keeps these ends out of children that other threads start at the same moment;
    // dup2 clears the flag on the child's copy.
    if (pipe2(fds, O_CLOEXEC) != 0) return {VerifyOutcome::Kind::Unavailable, 0, 0, "no pipe for the verifier"};
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {VerifyOutcome::Kind::Unavailable, 0, 0, "cannot start the verifier"};
    }
    if (pid == 0) RunChild(command_, replayFile, limits_, fds[1]);
    // The parent must give up its write end, or read would never report end of file.
    close(fds[1]);

    std::string out;
    bool timedOut = false;
    // The steady clock keeps the limit right when the system time is changed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.wallSeconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int n = poll(&p, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        // A poll timeout returns to the top of the loop, where the deadline check ends it.
        if (n <= 0) continue;
        char buf[4096];
        ssize_t got = read(fds[0], buf, sizeof buf);
        if (got <= 0) break;  // the child closed its end
        // Output beyond the cap is still read but dropped, so the child does not block on a full
        // pipe.
        if (out.size() < kMaxOutput) out.append(buf, static_cast<size_t>(got));
    }
    close(fds[0]);
    // The negative number addresses the whole process group, which has the child's pid because
    // RunChild called setpgid.
    if (timedOut) kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 127 && out.empty())
        return {VerifyOutcome::Kind::Unavailable, 0, 0, "the verifier could not be started"};
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return Judge(code, sig, timedOut, out);
}

VerifyOutcome Verifier::Judge(int exitCode, int signal, bool timedOut, const std::string& out) {
    using Kind = VerifyOutcome::Kind;
    // Tested before the signals, because a timed-out child was ended with SIGKILL and would
    // otherwise be reported as using too much CPU time.
    if (timedOut) return {Kind::Rejected, 0, 0, "verification took too long"};
    if (signal == SIGXCPU || signal == SIGKILL) return {Kind::Rejected, 0, 0, "verification used too much CPU time"};
    if (signal != 0) return {Kind::Rejected, 0, 0, "the verifier failed on this replay"};
    // The last argument turns parse exceptions off: empty or broken output gives a discarded
    // value, which fails is_object().
    nlohmann::json line = nlohmann::json::parse(LastLine(out), nullptr, false);
    if (!line.is_object() || line.value("event", "") != "verify")
        return {Kind::Rejected, 0, 0, "the verifier gave no answer (exit " + std::to_string(exitCode) + ")"};
    if (exitCode == 2 || line.contains("error")) {
        std::string why = line.contains("error") && line["error"].is_string() ? line["error"].get<std::string>()
                                                                              : std::string("unreadable replay");
        return {Kind::Rejected, 0, 0, "damaged replay: " + why};
    }
    // A missing part becomes a JSON null, which fails the is_object() tests below.
    const auto& claim = line.contains("claim") ? line["claim"] : nlohmann::json();
    const auto& outcome = line.contains("outcome") ? line["outcome"] : nlohmann::json();
    bool equal = line.contains("equal") && line["equal"] == true;
    // The order matters: both must be objects before SameFigures looks inside them, and
    // SameFigures proves that turn and score exist before the read-only lookups that follow.
    if (exitCode == 0 && equal && outcome.is_object() && claim.is_object() && SameFigures(claim, outcome) &&
        outcome["turn"].is_number_integer() && outcome["score"].is_number_integer()) {
        // No real run comes near these ends; the board's counts (RankTree) stop there.
        const int64_t turn = outcome["turn"].get<int64_t>(), score = outcome["score"].get<int64_t>();
        // Keeps turn within what the cast to int can hold, and score strictly below
        // RankTree::kSize.
        if (turn < 0 || turn > INT32_MAX || score < 0 || score >= RankTree::kSize)
            return {Kind::Rejected, 0, 0, "the re-played figures are out of range"};
        return {Kind::Accepted, static_cast<int>(turn), score, ""};
    }
    // Adds whatever detail is there, for example "the re-played run differs from the claim: score
    // (step 12)".
    std::string why = "the re-played run differs from the claim";
    if (line.contains("firstDiff") && line["firstDiff"].is_object()) {
        const auto& d = line["firstDiff"];
        if (d.contains("what") && d["what"].is_string()) why += ": " + d["what"].get<std::string>();
        if (d.contains("step") && d["step"].is_number_integer())
            why += " (step " + std::to_string(d["step"].get<long long>()) + ")";
    }
    return {Kind::Rejected, 0, 0, why};
}

}  // namespace server
