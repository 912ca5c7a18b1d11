#include "engine/core/Assets.h"

#include <filesystem>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct Store {
    std::map<std::string, std::unique_ptr<engine::Template>> templates;
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
    std::vector<std::string> dirs;
    std::set<std::string> missingLogged;
    Assets::ClipLoader loader = nullptr;
};
Store& S() {
    static Store s;
    return s;
}
}  // namespace

void Assets::AddTemplate(const std::string& path, engine::Template t) {
    S().templates[path] = std::make_unique<engine::Template>(std::move(t));
}

const engine::Template* Assets::Template(const std::string& path) {
    auto it = S().templates.find(path);
    if (it == S().templates.end()) {
        Log::Error("Assets: no template at '" + path + "'");
        return nullptr;
    }
    return it->second.get();
}

void Assets::AddSprite(const std::string& name, std::shared_ptr<engine::Sprite> s) { S().sprites[name] = std::move(s); }

std::shared_ptr<engine::Sprite> Assets::Sprite(const std::string& name) {
    auto it = S().sprites.find(name);
    return it == S().sprites.end() ? nullptr : it->second;
}

std::vector<std::string>& Assets::SearchDirs() { return S().dirs; }

std::string Assets::FindFile(const std::string& rel) {
    for (auto& d : S().dirs) {
        std::filesystem::path p = std::filesystem::path(d) / rel;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

void Assets::SetClipLoader(ClipLoader loader) { S().loader = loader; }

std::shared_ptr<engine::AudioClip> Assets::Clip(const std::string& path) {
    std::string file;
    for (const char* ext : {".wav", ".ogg", ""}) {
        file = FindFile(path + ext);
        if (!file.empty()) break;
    }
    std::shared_ptr<engine::AudioClip> clip;
    if (!file.empty() && S().loader) clip = S().loader(file, std::filesystem::path(path).filename().string());
    if (!clip && S().missingLogged.insert(path).second) Log::Warning("Assets: no clip at '" + path + "'");
    return clip;
}

void Assets::Clear() {
    S().templates.clear();
    S().sprites.clear();
    S().missingLogged.clear();
}

GameObject* CreateFromTemplate(const engine::Template& t, Vec3 pos, float rotZ) {
    if (!t.build) return nullptr;
    GameObject* go = t.build();
    if (!go) return nullptr;
    go->SetName(t.name);
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(rotZ);
    return go;
}

}  // namespace engine
