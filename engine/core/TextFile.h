#pragma once
// Reading a whole text file, with a size cap so that a stray huge file is refused
// rather than loaded.
#include <cstddef>
#include <string>

namespace engine {

class TextFile {
public:
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;

    // Reads the file at `path` into `out`. False (with `error` set and `out` empty) when it
    // is missing, unreadable, not a regular file or larger than maxBytes.
    static bool Read(const std::string& path, std::string& out, std::string& error,
                     std::size_t maxBytes = kDefaultMaxBytes);
    // Writes `bytes` to `path` whole or not at all: a temporary file beside it, flushed to
    // the disk, then renamed over it. False with `error` set; the old file is then intact.
    static bool WriteAtomic(const std::string& path, const std::string& bytes, std::string& error);
};

}  // namespace engine
