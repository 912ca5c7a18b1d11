#pragma once
// Country flags for the ranking rows, drawn by code: simple stripes and shapes that read
// at a glance at row size. Each sprite is named by its lower-case country code, plus one
// named "flag_default" for a code without a flag.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

namespace game {

class FlagArt {
public:
    static inline const std::string kDefault = "flag_default";

    // The codes that have a flag, lower case, in alphabetical order.
    static const std::vector<std::string>& Codes();
    // Every flag and then the default one; drawn on the first call and kept.
    static const std::vector<std::shared_ptr<engine::Sprite>>& All();
};

}  // namespace game
