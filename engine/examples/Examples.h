#pragma once
namespace engine::examples {
// Registers the engine's example scenes ("examples/…"); each lives in its own file.
void RegisterExamples();
}  // namespace engine::examples
