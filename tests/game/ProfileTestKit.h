#pragma once
// Helpers for the profile and ranking tests: a scene that holds one home panel on a
// canvas over the home background, a scratch folder, and the look check's shot folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "tests/game/LookTestKit.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"

namespace game::testing {

// Registers (once per name) a scene with a main camera and a canvas; `build` puts the
// panel on the canvas's root.
inline void RegisterPanelScene(const std::string& name, std::function<void(engine::UiRect*)> build) {
    engine::Scenes::Register(name, [build] {
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        auto* cam = camGo->Add<engine::Camera>();
        cam->background = Palette::BackgroundTop;
        cam->backgroundBottom = Palette::BackgroundBottom;
        UiKit::RegisterSprites();
        engine::Canvas* canvas = UiKit::Canvas("Canvas");
        build(canvas->rootRect());
    });
}

// A fresh folder under the system's temporary folder, removed with the object.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& tag) {
        path = std::filesystem::temp_directory_path() /
               ("volley-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(path / file, std::ios::binary) << text;
    }
    std::string str() const { return path.string(); }
    static int& Counter() {
        static int n = 0;
        return n;
    }
};


}  // namespace game::testing
