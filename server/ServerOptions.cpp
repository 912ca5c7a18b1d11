/*
 * Fills the settings from the environment and then the command line. Parse looks each option up in
 * a table of setters that write straight into the struct's fields, and it stops at the first
 * problem with a message. Fields set before that point keep their new values.
 */
#include "server/ServerOptions.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace server {

namespace {

bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    // A number of at most 12 characters cannot overflow a long long, so strtoll's range error
    // needs no check.
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // The end pointer stops at the first character that is not part of the number, so "80x" is
    // refused. On failure out stays untouched.
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

std::string ServerOptions::Usage() {
    return "usage: volley-server --data DIR [--port N] [--bind ADDR] [--db postgresql://...]\n"
           "  [--verifier PATH] [--verify-cpu SECONDS] [--verify-memory MB] [--verify-seconds SECONDS]\n"
           "  [--workers N] [--http-threads N] [--db-connections N] [--max-replay-bytes N] [--max-pending N]\n"
           "  [--rate-per-minute N] [--token-rate-per-minute N] [--timeout SECONDS] [--quiet]\n"
           "The database may also be given in $VOLLEY_SERVER_DB. --port 0 takes any free port.\n";
}

std::string ServerOptions::Parse(const std::vector<std::string>& args, bool& help) {
    help = false;
    // Read before the arguments, so that --db overrides it.
    if (const char* env = std::getenv("VOLLEY_SERVER_DB")) db = env;
    // The field's own type is deduced, so one helper serves both int and size_t fields; lo and hi
    // are inclusive and must fit that type.
    auto intOpt = [](auto& field, long long lo, long long hi) {
        return [&field, lo, hi](const std::string& v) {
            long long n = 0;
            if (!ToInt(v, lo, hi, n)) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(n);
            return true;
        };
    };
    auto strOpt = [](std::string& field) {
        return [&field](const std::string& v) {
            field = v;
            return !v.empty();
        };
    };
    std::map<std::string, std::function<bool(const std::string&)>> takes = {
        {"--data", strOpt(dataDir)},
        {"--bind", strOpt(bind)},
        {"--db", strOpt(db)},
        {"--verifier", strOpt(verifier)},
        {"--port", intOpt(port, 0, 65535)},
        {"--verify-cpu", intOpt(limits.cpuSeconds, 1, 3600)},
        {"--verify-memory", intOpt(limits.memoryMb, 16, 65536)},
        {"--verify-seconds", intOpt(limits.wallSeconds, 1, 7200)},
        {"--workers", intOpt(workers, 1, 64)},
        {"--http-threads", intOpt(httpThreads, 1, 256)},
        {"--db-connections", intOpt(dbConnections, 1, 256)},
        {"--max-replay-bytes", intOpt(maxReplayBytes, 64, 64LL << 20)},
        {"--max-pending", intOpt(maxPending, 1, 1000000)},
        {"--rate-per-minute", intOpt(perAddressPerMinute, 0, 100000000)},
        {"--token-rate-per-minute", intOpt(perTokenPerMinute, 0, 100000000)},
        {"--timeout", intOpt(timeoutSeconds, 1, 600)},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns before the --data check, so help can be asked for on its own.
        if (a == "--help" || a == "-h") {
            help = true;
            return "";
        }
        if (a == "--quiet") {
            quiet = true;
            continue;
        }
        std::string name = a, value;
        bool inline_ = false;
        // Both "--port=80" and "--port 80" work. Only the first '=' splits, so a database address
        // may itself contain '='.
        if (size_t eq = a.find('='); eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inline_ = true;
        }
        auto it = takes.find(name);
        if (it == takes.end()) return "unknown option: " + name;
        if (!inline_) {
            if (i + 1 >= args.size()) return name + " needs a value";
            value = args[++i];
        }
        // The rejected value is echoed except for --db, whose address may hold a password.
        if (!it->second(value)) return "bad value for " + name + (name == "--db" ? "" : ": " + value);
    }
    if (dataDir.empty()) return "--data DIR is required";
    return "";
}

}  // namespace server
