#include "engine/core/TextFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

bool TextFile::Read(const std::string& path, std::string& out, std::string& error, std::size_t maxBytes) {
    out.clear();
    error.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no file at " + path;
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // Read at most the cap even if the file grew since it was measured.
    out.resize(static_cast<std::size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    out.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        out.clear();
        error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace engine
