/*
 * Holds one shared store of templates, sprites and clip locations, looked up by path or name.
 * Sprites are registered ready made or as a function that runs at the first lookup, and
 * registering one kind drops the other for that name. For clips only the file location is
 * remembered: Clip resolves it through FindFile and SearchDirs, then calls the loader on every
 * request, so SetClipLoader must come before the first play. The default folders are found when
 * SearchDirs is first called. Nothing here takes a lock.
 */
#include "engine/core/Assets.h"

#include <filesystem>
#include <set>

#include "engine/core/AssetFolders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct Store {
    std::map<std::string, std::unique_ptr<engine::Template>> templates;
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
    std::map<std::string, Assets::SpriteMaker> makers;  // sprites not made yet
    std::vector<std::string> dirs;
    bool dirsReady = false;  // the default folders are looked up on first use
    std::set<std::string> missingLogged;
    Assets::ClipLoader loader = nullptr;
    // Clip paths already looked for, with the file ("" if none) and the clip name: a play
    // looks up its clip every time, and should not probe folders or build strings to do it.
    struct Found {
        std::string file, name;
    };
    std::map<std::string, Found, std::less<>> found;
    std::vector<std::string> foundDirs;  // the search folders `found` was made with
};
Store& S() {
    static Store s;
    return s;
}
}  // namespace

// Adding a path again destroys the template it held, so pointers that Template gave out for that
// path must not be kept across it.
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

void Assets::AddSprite(const std::string& name, std::shared_ptr<engine::Sprite> s) {
    S().makers.erase(name);
    S().sprites[name] = std::move(s);
}

void Assets::AddSprite(const std::string& name, SpriteMaker make) {
    // Sprite looks among the made sprites first, so an old one left here would keep the new maker
    // from ever running.
    S().sprites.erase(name);
    S().makers[name] = std::move(make);
}

bool Assets::HasSprite(const std::string& name) { return S().sprites.count(name) || S().makers.count(name); }

std::shared_ptr<engine::Sprite> Assets::Sprite(const std::string& name) {
    auto it = S().sprites.find(name);
    if (it != S().sprites.end()) return it->second;
    auto m = S().makers.find(name);
    if (m == S().makers.end()) return nullptr;
    SpriteMaker make = std::move(m->second);
    // The maker leaves the table before it runs, so it may look up or register other sprites
    // itself; asking for its own name gets null instead of endless recursion.
    S().makers.erase(m);
    auto made = make ? make() : nullptr;
    // A null result is stored too: the maker is not tried again, and HasSprite still says true for
    // that name.
    S().sprites[name] = made;
    return made;
}

std::vector<std::string>& Assets::SearchDirs() {
    auto& st = S();
    if (!st.dirsReady) {
        // Set even if no folder turns up, so the probing and the warning happen once. Clear does
        // not reset it.
        st.dirsReady = true;
        std::vector<std::string> found = AssetFolders::Existing();
        if (found.empty()) {
            Log::Warning("Assets: no asset folder found (none beside the binary, in $VOLLEY_ASSETS or at the "
                         "installed place); playing without clips");
        } else {
            std::string list;
            for (auto& d : found) list += (list.empty() ? "" : ", ") + d;
            Log::Info("Assets: reading files from " + list);
        }
        st.dirs.insert(st.dirs.begin(), found.begin(), found.end());
    }
    return st.dirs;
}

std::string Assets::FindFile(const std::string& rel) {
    for (auto& d : SearchDirs()) {
        std::filesystem::path p = std::filesystem::path(d) / rel;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

void Assets::SetClipLoader(ClipLoader loader) {
    S().loader = loader;
    S().found.clear();  // a new audio module: look at the folders afresh
}

std::shared_ptr<engine::AudioClip> Assets::Clip(const std::string& path) {
    auto& st = S();
    // Callers can change the list through the returned reference, so it is compared by value each
    // time. This call also fills st.dirs, which is copied below.
    if (st.foundDirs != SearchDirs()) {
        st.found.clear();
        st.foundDirs = st.dirs;
    }
    auto it = st.found.find(path);
    if (it == st.found.end()) {
        std::string file;
        // "Sounds/a" is tried as a.wav in every folder, then a.ogg, then as written, so a .wav in
        // the last folder beats an .ogg in the first.
        for (const char* ext : {".wav", ".ogg", ""}) {
            file = FindFile(path + ext);
            if (!file.empty()) break;
        }
        // A miss is remembered too (an empty file) until the next run or folder change.
        it = st.found.emplace(path, Store::Found{file, std::filesystem::path(path).filename().string()}).first;
    }
    std::shared_ptr<engine::AudioClip> clip;
    if (!it->second.file.empty() && st.loader) clip = st.loader(it->second.file, it->second.name);
    // A missing file, no loader and a failed load all end here, with one warning per path until
    // the misses are forgotten.
    if (!clip && st.missingLogged.insert(path).second) Log::Warning("Assets: no clip at '" + path + "'");
    return clip;
}

void Assets::ForgetLoggedMisses() { S().missingLogged.clear(); }

void Assets::Clear() {
    S().templates.clear();
    S().sprites.clear();
    S().makers.clear();
    S().missingLogged.clear();
    S().found.clear();
}

// The builder's components may already have had OnCreate and OnEnable when the name and position
// are set, so those calls must not rely on them.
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
