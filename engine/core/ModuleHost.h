#pragma once
// What a module may ask of the app that runs it: the run's settings, the player store, and
// the few controls the device hands on to the game (quit, the frame cap). The app is the
// only host; modules see this face of it, so they need not know how it is assembled.
namespace engine {

struct AppConfig;
class Store;

class ModuleHost {
public:
    virtual const AppConfig& config() const = 0;
    virtual Store& store() = 0;
    virtual bool headless() const = 0;
    virtual void Quit(int code) = 0;
    virtual void SetTargetFrameRate(int fps) = 0;  // windowed frame cap
    virtual int TargetFrameRate() const = 0;

protected:
    ~ModuleHost() = default;
};

}  // namespace engine
