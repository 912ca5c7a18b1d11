#pragma once
// Runs `COMMAND --verify FILE` in a child process with CPU time, memory and wall-clock
// limits and reads the one JSON line it prints. The child gets no stdin, its own process
// group (a wall-clock kill takes its helpers too) and only the verify arguments; nothing
// of the request reaches a shell.
#include <string>

#include "server/VerifierLimits.h"
#include "server/VerifyOutcome.h"

namespace server {

class Verifier {
public:
    Verifier(std::string command, VerifierLimits limits);

    VerifyOutcome Verify(const std::string& replayFile) const;

    // Reads the verifier's answer: exit status (or the signal that ended it) and stdout.
    static VerifyOutcome Judge(int exitCode, int signal, bool timedOut, const std::string& out);

    const std::string& command() const { return command_; }

private:
    std::string command_;
    VerifierLimits limits_;
};

}  // namespace server
