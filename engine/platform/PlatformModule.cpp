/*
 * Creates the advert and game-services objects, owns them, and installs them as the instances
 * behind their interfaces. Init does this and sets g_instance, through which Ads() and Services()
 * reach the same objects; PollInput then ticks adverts before services, and Shutdown undoes Init.
 * The accessors hand out raw pointers, good only until Shutdown.
 */
#include "engine/platform/PlatformModule.h"

#include "engine/core/AppConfig.h"
#include "engine/core/ModuleHost.h"
#include "engine/core/Log.h"
#include "engine/platform/LocalAdsSdk.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/platform/Notifications.h"

namespace engine {
namespace {
PlatformModule* g_instance = nullptr;
}

PlatformModule::PlatformModule() = default;
PlatformModule::~PlatformModule() { Shutdown(); }

bool PlatformModule::Init(ModuleHost& host) {
    const auto& cfg = host.config();
    LocalAdsSdk::Mode mode = host.headless() ? LocalAdsSdk::Mode::Finish : LocalAdsSdk::Mode::Interactive;
    // An empty setting keeps the mode chosen above, and so does an unknown name, with a warning.
    if (std::string name = cfg.Get("ads"); !name.empty()) {
        if (auto m = LocalAdsSdk::ParseMode(name)) mode = *m;
        else Log::Warning("Platform: unknown advert mode '" + name + "'; using " + LocalAdsSdk::ModeName(mode));
    }
    ads_ = std::make_unique<LocalAdsSdk>(mode);
    services_ = std::make_unique<LocalGameServices>(host.store(), cfg.Get("player-name"), cfg.Has("offline"),
                                                    host.headless());
    AdsSdk::SetInstance(ads_.get());
    GameServices::SetInstance(services_.get());
    Notifications::ResetLog();
    g_instance = this;
    return true;
}

void PlatformModule::PollInput() {
    if (ads_) ads_->Tick();
    if (services_) services_->Tick();
}

void PlatformModule::Shutdown() {
    if (g_instance == this) g_instance = nullptr;
    // Each pointer is cleared before its object is destroyed, and only if it is still this
    // module's, so another module's instances stay installed.
    if (AdsSdk::Instance() == ads_.get()) AdsSdk::SetInstance(nullptr);
    if (GameServices::Instance() == services_.get()) GameServices::SetInstance(nullptr);
    ads_.reset();
    services_.reset();
}

LocalAdsSdk* PlatformModule::Ads() { return g_instance ? g_instance->ads_.get() : nullptr; }
LocalGameServices* PlatformModule::Services() { return g_instance ? g_instance->services_.get() : nullptr; }

}  // namespace engine
