#pragma once
// Base of the four scene-surviving managers. Instance() finds the one live object of
// the type or creates it, named "(Singleton) " + the type's name, kept across scenes.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

std::string ShortTypeName(const std::type_info& t);

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (ApplicationIsQuitting()) {
            engine::Log::Warning("[Singleton] Instance '" + ShortTypeName(typeid(T)) +
                                 "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (T* t = _instance.Get()) return t;
        _instance = engine::Find<T>();
        if (engine::FindAll<T>().size() > 1) {
            engine::Log::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopenning the scene might fix it.");
            return _instance.Get();
        }
        if (!_instance) {
            auto* go = engine::GameObject::Create("(Singleton) " + ShortTypeName(typeid(T)));
            T* created = go->Add<T>();  // runs T's creation step at once
            _instance = created;
            engine::KeepAcrossScenes(go);
        }
        return _instance.Get();
    }

    // Set when the instance is destroyed; from then on Instance() refuses to create.
    // A new app (the next test) starts with a clean slate.
    static bool ApplicationIsQuitting() { return quittingGeneration_ == engine::App::Generation(); }

protected:
    void OnDestroy() override { quittingGeneration_ = engine::App::Generation(); }

private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;  // recursive: T's creation step may read Instance()
    static inline int quittingGeneration_ = -1;
};

}  // namespace game
