// volley-server: the score service. See ScoreApi.h for the routes, docs/server.md for how
// runs are verified.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/ScoreApi.h"
#include "server/ScoreDatabase.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/Verifier.h"
#include "server/VerifyWorker.h"

namespace {

// Uses the real path of the running program, so the working directory does not matter. If the link
// cannot be read, the bare name is returned.
std::string BesideThisBinary(const std::string& name) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return name;
    return (self.parent_path() / name).string();
}

// Blocks SIGINT and SIGTERM in every thread; one thread waits for them and stops the server.
std::thread WatchSignals(httplib::Server& http) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    // New threads inherit this mask, so the call must come before the worker and HTTP threads
    // start; otherwise one of them could take the signal and end the process.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return std::thread([set, &http] {
        int sig = 0;
        sigwait(&set, &sig);
        server::ServerLog::Info("stopping");
        http.stop();
    });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace server;
    // Writing to a connection the client has closed then returns an error instead of killing the
    // server.
    signal(SIGPIPE, SIG_IGN);
    ServerOptions options;
    bool help = false;
    std::string error = options.Parse(std::vector<std::string>(argv + 1, argv + argc), help);
    if (help) {
        std::cout << ServerOptions::Usage();
        return 0;
    }
    if (!error.empty()) {
        std::cerr << "volley-server: " << error << "\n" << ServerOptions::Usage();
        return 2;
    }
    ServerLog::SetQuiet(options.quiet);
    std::unique_ptr<ScoreDatabase> db;
    try {
        std::filesystem::create_directories(options.dataDir);
        db = ScoreDatabase::Open(options.dataDir, options.db, options.dbConnections);
        // Must run before the worker starts, or it would release claims that are in use.
        db->ReleaseAllClaims();  // claims of a previous run of this process: verify them again
    } catch (const std::exception& e) {
        std::cerr << "volley-server: cannot open the score store: " << e.what() << "\n";
        return 1;
    }
    Verifier verifier(options.verifier.empty() ? BesideThisBinary("volley") : options.verifier, options.limits);
    // The lease outlasts the wall-clock limit: 120 seconds gives 125, leaving time to store the
    // verdict before the run can be claimed again. Being declared after db and verifier, the
    // worker is destroyed before them.
    VerifyWorker worker(*db, verifier, options.dataDir + "/verify", options.limits.wallSeconds + 5);

    httplib::Server http;
    int threads = options.httpThreads;
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    ScoreApi api(*db, worker, options);
    api.Mount(http);
    std::thread signals = WatchSignals(http);
    signals.detach();

    // Port 0 lets the system choose a free port, and the call returns the one chosen; a failure in
    // either branch ends as a port of 0 or less.
    int port = options.port == 0 ? http.bind_to_any_port(options.bind) : options.port;
    if (options.port != 0 && !http.bind_to_port(options.bind, options.port)) port = -1;
    if (port <= 0) {
        std::cerr << "volley-server: cannot listen on " << options.bind << ":" << options.port << "\n";
        return 1;
    }
    // Started only once the port is bound, so a failed start claims no runs.
    worker.Start(options.workers);
    std::printf("{\"event\":\"listening\",\"port\":%d}\n", port);
    // stdout is buffered when it goes to a pipe; without the flush, a program waiting for the port
    // would not see the line.
    std::fflush(stdout);
    ServerLog::Info("listening on " + options.bind + ":" + std::to_string(port) + ", verifier " + verifier.command());
    // Blocks until the signal thread calls http.stop(); only then are the workers stopped and
    // joined.
    http.listen_after_bind();
    worker.Stop();
    return 0;
}
