#include "engine/store/DataDir.h"

#include <cstdlib>

#include "engine/core/UserFolders.h"

namespace engine {

std::string DataDir::Resolve(const std::string& cliDir) {
    if (!cliDir.empty()) return cliDir;
    const char* v = std::getenv("VOLLEY_DATA_DIR");
    if (v && *v) return v;
    return UserFolders::Data();  // "" without a home folder: nothing can be saved
}

}  // namespace engine
