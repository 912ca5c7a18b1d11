#pragma once
// Writes and reads replay files (docs/replay.md): versioned text lines, the aim as its
// float's bits, a CRC-32 over everything before the last line. Reading is strict and
// bounded: any damage, truncation, excess or foreign content is refused with a message.
#include <cstddef>
#include <string>

#include "game/replay/Replay.h"

namespace game {

class ReplayFormat {
public:
    static constexpr std::size_t kMaxBytes = 1u << 20;  // a 300-turn run takes about 20 KB
    static constexpr std::size_t kMaxEvents = 100000;
    static constexpr int kMaxTurn = 100000;

    static std::string Write(const Replay& replay);
    // False with `error` set when the bytes are not a whole, sound replay of this version.
    static bool Read(const std::string& bytes, Replay& out, std::string& error);
    // The same for a file; also refuses a missing, unreadable or oversized one.
    static bool ReadFile(const std::string& path, Replay& out, std::string& error);
    static std::uint32_t Crc32(const char* data, std::size_t size);

private:
    static bool Parse(const std::string& bytes, Replay& out, std::string& error);
};

}  // namespace game
