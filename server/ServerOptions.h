#pragma once
// volley-server's settings, from its command line. The database address may also come
// from $VOLLEY_SERVER_DB, so a password in it need not show in the process list.
#include <string>
#include <vector>

#include "server/VerifierLimits.h"

namespace server {

struct ServerOptions {
    std::string dataDir;
    std::string bind = "127.0.0.1";
    int port = 8080;             // 0: any free port (printed when listening)
    std::string db;              // empty: SQLite in dataDir
    std::string verifier;        // empty: `volley` beside this binary
    VerifierLimits limits;
    int workers = 1;             // verification threads
    int httpThreads = 16;
    int dbConnections = 8;       // PostgreSQL connections of this process
    size_t maxReplayBytes = 1 << 20;
    size_t maxJsonBytes = 4096;
    int maxPending = 1000;       // runs waiting for verification; beyond it, 503
    int perAddressPerMinute = 600;
    int perTokenPerMinute = 120;
    int timeoutSeconds = 10;     // a client that sends or reads slower is dropped
    bool quiet = false;

    // Empty when fine, else the message for the user (exit code 2). `help` is set by --help.
    std::string Parse(const std::vector<std::string>& args, bool& help);
    static std::string Usage();
};

}  // namespace server
