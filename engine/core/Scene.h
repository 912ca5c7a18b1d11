#pragma once
#include <string>

namespace engine {

// A loaded scene. Objects belong to the scene of their root object.
class Scene {
public:
    explicit Scene(std::string n) : name(std::move(n)) {}
    std::string name;
    bool surviving = false;  // the set of objects kept across scene loads
};

}  // namespace engine
