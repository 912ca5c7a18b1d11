#pragma once
// Installs the platform stand-ins: the advert SDK (mode from --ads; interactive in a
// window, finish headless) and the game-services client (--player-name, --offline), and
// delivers their callbacks at the start of each frame.
#include <memory>

#include "engine/core/Module.h"

namespace engine {

class LocalAdsSdk;
class LocalGameServices;

class PlatformModule : public Module {
public:
    PlatformModule();
    ~PlatformModule() override;
    const char* Name() const override { return "platform"; }
    bool Init(ModuleHost& host) override;
    void PollInput() override;
    void Shutdown() override;

    // The running stand-ins (null when no platform module runs), for the UI's presenters
    // and for tests.
    static LocalAdsSdk* Ads();
    static LocalGameServices* Services();

private:
    std::unique_ptr<LocalAdsSdk> ads_;
    std::unique_ptr<LocalGameServices> services_;
};

}  // namespace engine
