#include "engine/examples/Examples.h"

namespace engine::examples {

void RegisterRoutinesExample();

void RegisterExamples() {
    RegisterRoutinesExample();
}

}  // namespace engine::examples
