#pragma once
// Bearer tokens: 32 bytes from the system's random source, written as 64 hex digits. The
// server keeps only Sha256Hex(token), and hashes replays the same way to know them again.
#include <string>

namespace server {

class Tokens {
public:
    // Throws when the system has no randomness to give.
    static std::string NewToken();
    static std::string Sha256Hex(const std::string& bytes);
};

}  // namespace server
