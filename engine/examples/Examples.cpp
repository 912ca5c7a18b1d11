/*
 * Calls each example's own register function, so one call makes all three scenes known by name.
 */
#include "engine/examples/Examples.h"

namespace engine::examples {

void RegisterRoutinesExample();
void RegisterRenderExample();
void RegisterUiExample();

void RegisterExamples() {
    RegisterRoutinesExample();
    RegisterRenderExample();
    RegisterUiExample();
}

}  // namespace engine::examples
