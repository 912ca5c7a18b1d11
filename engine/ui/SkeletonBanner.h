#pragma once
// A small skeletal animation for banners ("ALL CLEAR", "LUCKY"): named parts (bones) of
// the banner are moved by named animations made of keyed scale, rotation, alpha and
// offset curves, and named skins pick which pictures and labels are shown.
//
//   banner->AddBone("root", rootRect);             // the pose it has now is the set-up pose
//   banner->AddSkin("None", {});
//   banner->AddSkin("x2", {x2Badge});              // shown only with this skin
//   banner->AddAnimation({"animation", 1.2f, {{"root", Property::Scale, {{0, 0}, {0.25f, 1.1f, Ease::OutBack}, {0.4f, 1}}}}});
//   banner->SetSkin("x2");
//   banner->SetToSetupPose();
//   banner->SetAnimation(0, "animation", false, [] { ... });   // once, then the callback
//
// Tracks play at once, lower tracks first, so a higher track overrides what it keys.
// A one-shot animation that ends holds its last pose until the track is cleared or
// another animation is set. Time is the game's (scaled) unless realTime is set.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiRect;
class GameObject;

class SkeletonBanner : public Component {
public:
    enum class Property { Scale, Rotation, Alpha, X, Y };
    // `ease` shapes the way from the previous key to this one.
    struct Key {
        float time = 0;
        float value = 0;
        engine::Ease ease = engine::Ease::Linear;
    };
    // Scale multiplies the bone's set-up scale, Rotation (degrees) and X / Y (canvas units)
    // add to its set-up values, Alpha multiplies its set-up alpha (its canvas group's,
    // else its graphic's).
    struct Timeline {
        std::string bone;
        Property property = Property::Scale;
        std::vector<Key> keys;  // in time order
    };
    struct Animation {
        std::string name;
        float duration = 0;
        std::vector<Timeline> timelines;
    };

    bool realTime = false;
    float timeScale = 1;
    // Every end of an animation (each loop of a looping one): track, animation name.
    UiEvent<int, const std::string&> onComplete;

    void AddBone(const std::string& name, UiRect* part);
    void AddSkin(const std::string& name, std::vector<GameObject*> shown);
    void AddAnimation(Animation a);
    bool HasAnimation(const std::string& name) const;

    // Unknown names are logged and change nothing.
    bool SetSkin(const std::string& name);
    const std::string& skin() const { return skin_; }
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();  // alphas back, and the skin's pictures shown again
    void SetToSetupPose();       // both

    bool SetAnimation(int track, const std::string& name, bool loop = false, std::function<void()> done = {});
    void ClearTrack(int track);
    void ClearTracks();
    bool IsPlaying(int track) const;  // set and not yet ended
    float TrackTime(int track) const;
    const std::string& TrackAnimation(int track) const;

    // Advances the tracks by dt seconds and poses the bones (OnUpdate does this each frame).
    void Advance(float dt);
    // Poses the bones for the current track times without advancing.
    void Apply();

    static float Sample(const std::vector<Key>& keys, float t);

protected:
    void OnUpdate() override;

private:
    struct Bone {
        Ref<UiRect> rect;
        Vec3 scale;
        float rotation = 0;
        Vec2 position;
        float alpha = 1;
    };
    struct Track {
        const Animation* anim = nullptr;
        float time = 0;
        bool loop = false;
        bool ended = false;
        std::function<void()> done;
    };
    float AlphaOf(const Bone& b) const;
    void SetAlpha(Bone& b, float a);

    std::map<std::string, Bone> bones_;
    std::map<std::string, std::vector<Ref<GameObject>>> skins_;
    std::map<std::string, Animation> animations_;
    std::map<int, Track> tracks_;
    std::string skin_;
};

}  // namespace engine
