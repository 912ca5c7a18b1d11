#pragma once
namespace engine {
class App;
// Adds every engine module (physics, render, audio, input, ...) to the app.
void InstallModules(App& app);
}  // namespace engine
