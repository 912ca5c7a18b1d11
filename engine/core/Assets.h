#pragma once
// Lookup of templates, sprites and clips by resource path ("Popup/Popup_Exit",
// "Sounds/sound_common_btn_in"). Templates and sprites are registered by code;
// clips are files in the asset folders.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace engine {

class Sprite;
class AudioClip;

class Assets {
public:
    static void AddTemplate(const std::string& path, Template t);
    static const engine::Template* Template(const std::string& path);  // null if unknown
    static void AddSprite(const std::string& name, std::shared_ptr<engine::Sprite> s);
    // A sprite made when it is first looked up: art that a screen shows is drawn when that
    // screen is built, not at start-up.
    using SpriteMaker = std::function<std::shared_ptr<engine::Sprite>()>;
    static void AddSprite(const std::string& name, SpriteMaker make);
    static bool HasSprite(const std::string& name);  // registered, made or not
    static std::shared_ptr<engine::Sprite> Sprite(const std::string& name);  // null if unknown
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& path);  // null if missing
    // Folders searched for files, first match wins. Starts with the folders that exist of
    // AssetFolders' order; tests may add their own after them.
    static std::vector<std::string>& SearchDirs();
    static std::string FindFile(const std::string& relativePath);  // "" if none
    static void Clear();
    // A new run logs each missing clip once again.
    static void ForgetLoggedMisses();

    // Set by the audio module: how a clip is loaded from a file path.
    using ClipLoader = std::shared_ptr<engine::AudioClip> (*)(const std::string& file, const std::string& name);
    static void SetClipLoader(ClipLoader loader);
};

}  // namespace engine
