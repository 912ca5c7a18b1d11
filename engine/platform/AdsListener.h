#pragma once
// Receives what the advert SDK reports. Every call arrives on the main thread, at the
// start of a frame, never from inside an SDK call. Remove the listener before it dies;
// a listener that is an engine object (a component) is skipped once it is gone anyway.
#include <string>

#include "engine/platform/ShowResult.h"

namespace engine {

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnReady(const std::string& placement) = 0;
    virtual void OnError(const std::string& message) = 0;
    virtual void OnStart(const std::string& placement) = 0;
    virtual void OnFinish(const std::string& placement, ShowResult result) = 0;
};

}  // namespace engine
