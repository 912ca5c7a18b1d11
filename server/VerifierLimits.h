#pragma once
// The bounds of one verification child process.
namespace server {

struct VerifierLimits {
    int cpuSeconds = 60;
    int memoryMb = 1024;
    int wallSeconds = 120;
};

}  // namespace server
