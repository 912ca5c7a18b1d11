#pragma once
// The game's constants, the two stored volumes and the device-language lookup.
#include <string>

#include "engine/device/SystemLanguage.h"

// Link settings belong to a deployment; a release build passes its own with -D.
#ifndef VOLLEY_URL_FACEBOOK
#define VOLLEY_URL_FACEBOOK "https://volley.example/social"
#endif
#ifndef VOLLEY_URL_APP
#define VOLLEY_URL_APP "https://volley.example/store/volley"
#endif
#ifndef VOLLEY_URL_OTHERGAME
#define VOLLEY_URL_OTHERGAME "https://volley.example/store/games"
#endif

namespace game {

class Data {
public:
    static inline const std::string version = "1.0.0";

    // Resource folders; a sound's path is the folder joined to its name, no separator.
    static inline const std::string path_sound = "Sounds/";
    static inline const std::string path_music = "Music/";

    static inline const std::string scene_splash = "0_Splash";
    static inline const std::string scene_title = "1_Title";
    static inline const std::string scene_home = "2_Home";
    static inline const std::string scene_play = "3_Play";
    static inline const std::string scene_result = "4_Result";

    static inline const std::string url_facebook = VOLLEY_URL_FACEBOOK;
    static inline const std::string url_app = VOLLEY_URL_APP;
    static inline const std::string url_othergame = VOLLEY_URL_OTHERGAME;

    // Stored volumes, 0 to 1; a fresh installation plays at full volume.
    static float VolumeEffect();
    static void SetVolumeEffect(float value);
    static float VolumeMusic();
    static void SetVolumeMusic(float value);

    // Letter code of the device's system language.
    static std::string GetSystemLanguageLetter();
    // Letter code of a language; a value beyond the engine's list gives "US".
    static std::string GetSystemLanguageLetter(engine::SystemLanguage language);
};

}  // namespace game
