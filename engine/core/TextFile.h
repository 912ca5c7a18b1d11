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
};

}  // namespace engine
