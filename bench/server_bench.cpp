// The score service under load, on loopback: a real volley-server process over a store of
// 100,000 registered players with a verified best run each, once with SQLite and once with
// a PostgreSQL cluster this bench starts in a temporary folder (and removes). Measures,
// each against a reference request in the same run (GET of an unknown run: routing, one
// indexed miss, a JSON error):
//   - top-100 ranking reads at a paced 1,000 requests/s: achieved rate, p50, p99;
//   - the player's own rank (bearer token, rank among all players) at 1,000/s: p50, p99;
//   - submissions per second (stored and answered; a stand-in verifier that accepts);
//   - verification CPU per run: user + system CPU of `volley --verify FILE` on a run the
//     planning bot plays here (or on --replay FILE).
// usage: bench_server_bench [--players N] [--turns N] [--replay FILE] [--no-pg]
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <pwd.h>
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

#include "bench/ChildCpu.h"
#include "game/replay/ReplayFiles.h"
#include "server/Tokens.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int players = 100000;
    int turns = 100;
    bool pg = true;
    std::string replay;
};

const char* kPgBin = "/usr/lib/postgresql/15/bin";

// Runs a command (as `nobody` when we are root: PostgreSQL will not run as root); its exit code.
int RunCommand(std::vector<std::string> args, bool asNobody) {
    if (asNobody) args.insert(args.begin(), {"/usr/sbin/runuser", "-u", "nobody", "--"});
    int code = -1;
    return bench::ChildCpu(std::move(args), code, "/") < 0 ? -1 : code;
}

// A throw-away PostgreSQL cluster in a temporary folder, reached over its own socket.
struct TempPostgres {
    fs::path dir;
    bool asNobody = geteuid() == 0;
    std::string url;

    bool Start() {
        if (!fs::exists(fs::path(kPgBin) / "initdb")) return false;
        char tmpl[] = "/tmp/volley-bench-pg-XXXXXX";
        if (!mkdtemp(tmpl)) return false;
        dir = tmpl;
        if (asNobody) {
            passwd* nobody = getpwnam("nobody");
            if (!nobody || chown(tmpl, nobody->pw_uid, nobody->pw_gid) != 0) return false;
        }
        const std::string bin = kPgBin, data = (dir / "data").string();
        if (RunCommand({bin + "/initdb", "-D", data, "-A", "trust", "-U", "volley", "-E", "UTF8", "--no-sync"},
                       asNobody) != 0)
            return false;
        const std::string opts = "-k " + dir.string() + " -c listen_addresses='' -p 5432 -c max_connections=50";
        if (RunCommand({bin + "/pg_ctl", "-D", data, "-o", opts, "-l", (dir / "log").string(), "-w", "start"},
                       asNobody) != 0)
            return false;
        url = "postgresql://volley@/postgres?host=" + dir.string() + "&port=5432";
        return true;
    }
    ~TempPostgres() {
        if (dir.empty()) return;
        RunCommand({std::string(kPgBin) + "/pg_ctl", "-D", (dir / "data").string(), "-m", "immediate", "stop"},
                   asNobody);
        fs::remove_all(dir);
    }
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

// The same players as FillSqlite, made by the database itself (the token hash is the
// SHA-256 hex of TokenOf(i), which is itself a SHA-256 hex).
void FillPostgres(const std::string& url, int players) {
    pqxx::connection c(url);
    {
        pqxx::work w(c);
        w.exec("TRUNCATE rank_tree, best, runs, players RESTART IDENTITY CASCADE");
        const std::string series = " FROM generate_series(1, $1) AS i";
        w.exec_params("INSERT INTO players SELECT i, encode(sha256(convert_to(encode(sha256(convert_to("
                      "'bench-player-' || i, 'UTF8')), 'hex'), 'UTF8')), 'hex'), 'P' || i, 'de', 0, 0" + series,
                      players);
        w.exec_params("INSERT INTO runs SELECT i, i, encode(sha256(convert_to('P' || i, 'UTF8')), 'hex'), '\\x00', "
                      "'verified', '', (i::bigint * 7919 % 200000) / 400, i::bigint * 7919 % 200000, 0, 0, NULL" +
                          series,
                      players);
        w.exec_params("INSERT INTO best SELECT i, i, i::bigint * 7919 % 200000, (i::bigint * 7919 % 200000) / 400" +
                          series,
                      players);
        w.exec_params("SELECT setval('players_id_seq', $1)", players);
        w.exec_params("SELECT setval('runs_id_seq', $1)", players);
        w.commit();
    }
    pqxx::nontransaction(c).exec("ANALYZE");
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

// A replay to verify: the given one, else a run the planning bot plays headless now.
std::string ReplayToVerify(const std::string& volley, const Options& o, const fs::path& dir) {
    if (!o.replay.empty()) return o.replay;
    const std::string data = (dir / "bot-run").string();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int code = 0;
    // The replay is written (atomically) when the run ends; the result screen after it
    // would wait out the time limit, so the run is stopped once the file is there.
    auto written = [&data] { return !game::ReplayFiles::List(data).empty(); };
    bench::ChildCpu({volley, "--headless", "--scene", "3_Play", "--autoplay", "--autoplay-turns", std::to_string(o.turns),
                     "--seed", "1", "--seconds", std::to_string(20 * o.turns + 120), "--data-dir", data},
                    code, "/", written);
    const auto runs = game::ReplayFiles::List(data);
    if (code != 0 || runs.empty()) return "";
    std::printf("bot run to verify: %d turns, score %lld\n", runs.front().claim.turn,
                static_cast<long long>(runs.front().claim.score));
    return runs.front().path;
}

void VerifyCpu(const std::string& volley, const std::string& replay) {
    if (replay.empty()) {
        std::printf("verification: no replay (the bot run left none)\n");
        return;
    }
    std::vector<double> cpu;
    int failed = 0;
    for (int i = 0; i < 5; ++i) {
        int code = 0;
        cpu.push_back(bench::ChildCpu({volley, "--verify", replay}, code, "/"));
        if (code != 0) ++failed;
    }
    std::sort(cpu.begin(), cpu.end());
    std::printf("verification: %.3f s CPU per run (median of 5, %s, %d not equal)\n", cpu[2], replay.c_str(), failed);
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
    t0 = Clock::now();
    if (!Start(s, serverBin, data, db, verifier)) return;
    std::printf("  server up in %.2f s (its first start over these rows counts the board once)\n",
                std::chrono::duration<double>(Clock::now() - t0).count());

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
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--no-pg") o.pg = false;
        else if (a == "--players" && ++i < argc) o.players = std::max(1, std::atoi(v.c_str()));
        else if (a == "--turns" && ++i < argc) o.turns = std::max(1, std::atoi(v.c_str()));
        else if (a == "--replay" && ++i < argc) o.replay = v;
    }
    const std::string serverBin = Beside(argv[0], "volley-server"), volley = Beside(argv[0], "volley");
    fs::path dir = fs::temp_directory_path() / ("volley-server-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    Bench("sqlite", serverBin, "", o, dir);
    if (o.pg) {
        TempPostgres pg;
        if (pg.Start()) Bench("postgresql", serverBin, pg.url, o, dir);
        else std::printf("postgresql: could not start a server from %s\n", kPgBin);
    }
    VerifyCpu(volley, ReplayToVerify(volley, o, dir));
    fs::remove_all(dir);
    return 0;
}
