#pragma once
// The advert SDK as the game sees it: listeners, initialisation with a game id,
// readiness per placement, show. Current() is the one the app installed (the local
// stand-in, see LocalAdsSdk); null when no platform module runs.
#include <string>

namespace engine {

class AdsListener;

class AdsSdk {
public:
    virtual ~AdsSdk() = default;

    // The SDK does not own listeners.
    virtual void AddListener(AdsListener* l) = 0;
    virtual void RemoveListener(AdsListener* l) = 0;
    // Starts loading adverts. Calling it again once initialised does nothing.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    bool IsReady() const { return IsReady(DefaultPlacement()); }
    // The outcome arrives later through the listeners (OnStart, then OnFinish); a
    // placement that is not ready gets OnError and OnFinish with Failed.
    virtual void Show(const std::string& placement) = 0;
    void Show() { Show(DefaultPlacement()); }
    virtual std::string DefaultPlacement() const = 0;

    static AdsSdk* Instance();
    static void SetInstance(AdsSdk* sdk);  // not owned
};

}  // namespace engine
