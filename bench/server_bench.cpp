// The score service under load, on loopback: a real volley-server process over a store of
// 100,000 registered players with a verified best run each, with SQLite and (given --pg
// URL) PostgreSQL. Measures, each against a reference request in the same run (GET of an
// unknown run: routing, one indexed miss, a JSON error):
//   - top-100 ranking reads at a paced 1,000 requests/s: achieved rate, p50, p99;
//   - the player's own rank (bearer token, count of better players): p50, p99;
//   - submissions per second (stored and answered; a stand-in verifier that accepts);
//   - verification CPU per run: user + system CPU of `VERIFIER --verify FILE`, when a
//     replay is given with --replay FILE (VERIFIER: --verifier PATH, else the volley beside
//     this binary).
// usage: bench_server_bench [--players N] [--pg postgresql://...] [--replay FILE] [--verifier PATH]
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <string>
#include <thread>
#include <vector>

#include "server/Tokens.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int players = 100000;
    std::string pg, replay, verifier;
};

std::string Beside(const char* argv0, const std::string& name) {
    return (fs::absolute(argv0).parent_path() / name).string();
}

std::string TokenOf(int i) { return server::Tokens::Sha256Hex("bench-player-" + std::to_string(i)); }

// A verifier that accepts every run as claimed: the submission path without re-play cost.
std::string WriteAcceptingVerifier(const fs::path& dir) {
    fs::path p = dir / "accept-verify";
    std::ofstream(p) << "#!/bin/sh\n"
                        "echo '{\"event\":\"verify\",\"equal\":true,\"claim\":{\"turn\":1,\"score\":1,\"bricks\":1,"
                        "\"combos\":0},\"outcome\":{\"turn\":1,\"score\":1,\"bricks\":1,\"combos\":0},"
                        "\"firstDiff\":null,\"seed\":1,\"build\":\"bench\"}'\n";
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
}

struct ServerProcess {
    pid_t pid = -1;
    int port = 0;
    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

bool Start(ServerProcess& s, const std::string& binary, const std::string& data, const std::string& db,
           const std::string& verifier) {
    int out[2];
    if (pipe(out) != 0) return false;
    s.pid = fork();
    if (s.pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        if (!db.empty()) setenv("VOLLEY_SERVER_DB", db.c_str(), 1);
        execl(binary.c_str(), binary.c_str(), "--data", data.c_str(), "--port", "0", "--quiet", "--verifier",
              verifier.c_str(), "--rate-per-minute", "0", "--token-rate-per-minute", "0", "--max-pending", "1000000",
              "--workers", "4", "--http-threads", "32", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    size_t at = line.find("\"port\":");
    if (at == std::string::npos) return false;
    s.port = std::atoi(line.c_str() + at + 7);
    return s.port > 0;
}

// Players with one verified run each, written straight into the store the server made.
void FillSqlite(const std::string& file, int players) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *p, *r, *b;
    sqlite3_prepare_v2(db, "INSERT INTO players VALUES(?1, ?2, ?3, 'de', 0, 0)", -1, &p, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO runs VALUES(?1, ?1, ?2, x'00', 'verified', '', ?3, ?4, 0, 0, NULL)", -1, &r,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO best VALUES(?1, ?1, ?2, ?3)", -1, &b, nullptr);
    for (int i = 1; i <= players; ++i) {
        const std::string hash = server::Tokens::Sha256Hex(TokenOf(i)), name = "P" + std::to_string(i);
        const std::string runHash = server::Tokens::Sha256Hex(name);
        const int score = (i * 7919) % 200000, turn = score / 400;
        sqlite3_bind_int(p, 1, i);
        sqlite3_bind_text(p, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(p, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(p);
        sqlite3_reset(p);
        sqlite3_bind_int(r, 1, i);
        sqlite3_bind_text(r, 2, runHash.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(r, 3, turn);
        sqlite3_bind_int(r, 4, score);
        sqlite3_step(r);
        sqlite3_reset(r);
        sqlite3_bind_int(b, 1, i);
        sqlite3_bind_int(b, 2, score);
        sqlite3_bind_int(b, 3, turn);
        sqlite3_step(b);
        sqlite3_reset(b);
    }
    sqlite3_finalize(p);
    sqlite3_finalize(r);
    sqlite3_finalize(b);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void FillPostgres(const std::string& url, int players) {
    pqxx::connection c(url);
    pqxx::work w(c);
    w.exec("TRUNCATE best, runs, players RESTART IDENTITY CASCADE");
    for (int i = 1; i <= players; ++i) {
        const std::string name = "P" + std::to_string(i);
        const int score = (i * 7919) % 200000, turn = score / 400;
        w.exec_params("INSERT INTO players VALUES($1, $2, $3, 'de', 0, 0)", i, server::Tokens::Sha256Hex(TokenOf(i)),
                      name);
        w.exec_params("INSERT INTO runs VALUES($1, $1, $2, '\\x00', 'verified', '', $3, $4, 0, 0, NULL)", i,
                      server::Tokens::Sha256Hex(name), turn, score);
        w.exec_params("INSERT INTO best VALUES($1, $1, $2, $3)", i, score, turn);
    }
    w.exec_params("SELECT setval('players_id_seq', $1)", players);
    w.exec_params("SELECT setval('runs_id_seq', $1)", players);
    w.commit();
    w.exec("ANALYZE");
}

struct Latencies {
    std::vector<double> ms;
    double seconds = 0;
    int errors = 0;
    double Pct(double q) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
    }
};

// `total` requests spread over `threads` keep-alive clients, paced to `rate` per second
// overall (0: as fast as they go). `make(i)` gives request i's path and token.
template <class Make>
Latencies Load(int port, int total, int threads, double rate, Make make) {
    std::vector<Latencies> per(static_cast<size_t>(threads));
    auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            httplib::Client cli("127.0.0.1", port);
            cli.set_keep_alive(true);
            cli.set_tcp_nodelay(true);
            for (int i = t; i < total; i += threads) {
                if (rate > 0) std::this_thread::sleep_until(start + std::chrono::duration<double>(i / rate));
                auto [path, token, body] = make(i);
                httplib::Headers h;
                if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
                auto t0 = Clock::now();
                auto res = body.empty() ? cli.Get(path.c_str(), h)
                                        : cli.Post(path.c_str(), h, body, "application/octet-stream");
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                per[static_cast<size_t>(t)].ms.push_back(ms);
                if (!res || res->status >= 500 || res->status == 429) ++per[static_cast<size_t>(t)].errors;
            }
        });
    }
    for (auto& th : pool) th.join();
    Latencies all;
    all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& p : per) {
        all.ms.insert(all.ms.end(), p.ms.begin(), p.ms.end());
        all.errors += p.errors;
    }
    return all;
}

struct Req {
    std::string path, token, body;
};

void Report(const char* what, Latencies& l, Latencies& ref) {
    const double p50 = l.Pct(0.5), p99 = l.Pct(0.99);
    std::printf("  %-34s %8.0f req/s  p50 %6.2f ms  p99 %6.2f ms  (x%.1f / x%.1f the reference)  errors %d\n", what,
                static_cast<double>(l.ms.size()) / l.seconds, p50, p99, p50 / std::max(ref.Pct(0.5), 1e-6),
                p99 / std::max(ref.Pct(0.99), 1e-6), l.errors);
}

void VerifyCpu(const std::string& verifier, const std::string& replay) {
    const int runs = 5;
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            freopen("/dev/null", "w", stdout);
            execl(verifier.c_str(), verifier.c_str(), "--verify", replay.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    getrusage(RUSAGE_CHILDREN, &after);
    auto secs = [](const rusage& r) {
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    std::printf("verification: %.3f s CPU per run (%d runs of %s, %d not equal)\n",
                (secs(after) - secs(before)) / runs, runs, replay.c_str(), failed);
}

void Bench(const char* name, const std::string& serverBin, const std::string& db, const Options& o,
           const fs::path& dir) {
    const std::string data = (dir / name).string();
    fs::create_directories(data);
    const std::string verifier = WriteAcceptingVerifier(dir);
    {
        ServerProcess first;  // makes the schema
        if (!Start(first, serverBin, data, db, verifier)) {
            std::printf("%s: the server did not start\n", name);
            return;
        }
    }
    auto t0 = Clock::now();
    if (db.empty()) FillSqlite(data + "/scores.db", o.players);
    else FillPostgres(db, o.players);
    std::printf("%s: %d players with a verified run, filled in %.1f s\n", name, o.players,
                std::chrono::duration<double>(Clock::now() - t0).count());
    ServerProcess s;
    if (!Start(s, serverBin, data, db, verifier)) return;

    const int n = 5000;
    auto ref = Load(s.port, n, 8, 1000, [](int) { return Req{"/v1/runs/0", "", ""}; });
    Report("reference (GET unknown run)", ref, ref);
    auto top = Load(s.port, n, 8, 1000, [](int) { return Req{"/v1/ranking", "", ""}; });
    Report("top 100 at 1,000/s", top, ref);
    auto me = Load(s.port, n, 8, 1000, [&](int i) {
        return Req{"/v1/ranking/me", TokenOf(1 + (i * 104729) % o.players), ""};
    });
    Report("own rank at 1,000/s", me, ref);
    auto sub = Load(s.port, 2000, 16, 0, [&](int i) {
        return Req{"/v1/runs", TokenOf(1 + i % o.players), "bench replay " + std::to_string(i) + " " + name};
    });
    Report("submissions, unpaced", sub, ref);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--players") o.players = std::max(1, std::atoi(v.c_str()));
        else if (a == "--pg") o.pg = v;
        else if (a == "--replay") o.replay = v;
        else if (a == "--verifier") o.verifier = v;
    }
    const std::string serverBin = Beside(argv[0], "volley-server");
    fs::path dir = fs::temp_directory_path() / ("volley-server-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    Bench("sqlite", serverBin, "", o, dir);
    if (!o.pg.empty()) Bench("postgresql", serverBin, o.pg, o, dir);
    else std::printf("postgresql: skipped (give --pg postgresql://...)\n");
    if (!o.replay.empty()) VerifyCpu(o.verifier.empty() ? Beside(argv[0], "volley") : o.verifier, o.replay);
    else std::printf("verification: skipped (give --replay FILE)\n");
    fs::remove_all(dir);
    return 0;
}
