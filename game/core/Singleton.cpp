/*
 * Turns a type's run-time name into its bare class name for log lines and object names:
 * "game::Data" gives "Data".
 */
#include "game/core/Singleton.h"

namespace game {

std::string ShortTypeName(const std::type_info& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && dem ? dem.get() : t.name();
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace game
