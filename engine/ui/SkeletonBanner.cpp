/*
 * Plays keyed animations over a set of named parts by storing each part's set-up pose and writing
 * set-up value combined with curve value on every frame. Parts, skins and animations are
 * registered first; SetAnimation then points a track at a stored animation, Advance moves the
 * track times, Apply poses the parts, and only then do the callbacks run. Apply writes just the
 * properties that the current tracks key, so whatever an earlier animation left on other
 * properties stays until SetToSetupPose puts it back.
 */
#include "engine/ui/SkeletonBanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace engine {

void SkeletonBanner::AddBone(const std::string& name, UiRect* part) {
    if (!part) return;
    Bone b;
    b.rect = part;
    b.scale = part->transform()->localScale();
    b.rotation = part->transform()->localRotation();
    b.position = part->anchoredPosition();
    // AlphaOf reads through b.rect, so the reference has to be set before this. A part with
    // neither a canvas group nor a graphic gets 1.
    b.alpha = AlphaOf(b);
    bones_[name] = b;
}

void SkeletonBanner::AddSkin(const std::string& name, std::vector<GameObject*> shown) {
    auto& v = skins_[name];
    v.clear();
    for (GameObject* g : shown) v.emplace_back(g);
}

void SkeletonBanner::AddAnimation(Animation a) {
    // Sample walks the keys in time order. The stable sort keeps keys of equal time as they were
    // given, so two keys at 0.5 with values 1 and 2 make a jump that ends on 2.
    for (auto& tl : a.timelines)
        std::stable_sort(tl.keys.begin(), tl.keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
    std::string n = a.name;
    // Adding a name again assigns into the same map node, so a track already playing it keeps a
    // valid pointer and reads the new keys at its next Apply.
    animations_[n] = std::move(a);
}

bool SkeletonBanner::HasAnimation(const std::string& name) const { return animations_.count(name) > 0; }

bool SkeletonBanner::SetSkin(const std::string& name) {
    auto it = skins_.find(name);
    if (it == skins_.end()) {
        Log::Warning("SkeletonBanner '" + gameObject()->name() + "': no skin '" + name + "'");
        return false;
    }
    skin_ = name;
    // Pictures of other skins hide; this skin's show.
    for (auto& [n, objs] : skins_)
        if (n != name)
            for (auto& r : objs)
                if (GameObject* g = r.Get()) g->SetActive(false);
    // Showing comes after hiding, so an object listed in several skins ends up active when this
    // skin is one of them.
    for (auto& r : it->second)
        if (GameObject* g = r.Get()) g->SetActive(true);
    return true;
}

float SkeletonBanner::AlphaOf(const Bone& b) const {
    UiRect* r = b.rect.Get();
    if (!r) return 1;
    if (auto* g = r->gameObject()->Get<CanvasGroup>()) return g->alpha;
    if (auto* g = r->gameObject()->Get<Graphic>()) return g->color.a;
    return 1;
}

void SkeletonBanner::SetAlpha(Bone& b, float a) {
    UiRect* r = b.rect.Get();
    if (!r) return;
    if (auto* g = r->gameObject()->Get<CanvasGroup>()) g->alpha = a;
    else if (auto* g = r->gameObject()->Get<Graphic>()) g->color.a = a;
}

void SkeletonBanner::SetBonesToSetupPose() {
    for (auto& [n, b] : bones_) {
        UiRect* r = b.rect.Get();
        if (!r) continue;
        r->transform()->SetLocalScale(b.scale);
        r->transform()->SetLocalRotation(b.rotation);
        r->SetAnchoredPosition(b.position);
    }
}

void SkeletonBanner::SetSlotsToSetupPose() {
    for (auto& [n, b] : bones_) SetAlpha(b, b.alpha);
    // Before the first successful SetSkin there is no skin to restore, and the objects keep the
    // active state they have.
    if (!skin_.empty()) SetSkin(skin_);
}

void SkeletonBanner::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

bool SkeletonBanner::SetAnimation(int track, const std::string& name, bool loop, std::function<void()> done) {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        Log::Warning("SkeletonBanner '" + gameObject()->name() + "': no animation '" + name + "'");
        return false;
    }
    Track& t = tracks_[track];
    // Replaces the whole track: time restarts at 0, and the callback of an animation that was cut
    // short is dropped without being called.
    t = Track{&it->second, 0, loop, false, std::move(done)};
    // Poses at once, so the first keys show even if this component's update has already run in
    // this frame.
    Apply();
    return true;
}

void SkeletonBanner::ClearTrack(int track) { tracks_.erase(track); }
void SkeletonBanner::ClearTracks() { tracks_.clear(); }

bool SkeletonBanner::IsPlaying(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && !it->second.ended;
}

float SkeletonBanner::TrackTime(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0 : it->second.time;
}

const std::string& SkeletonBanner::TrackAnimation(int track) const {
    static const std::string none;
    auto it = tracks_.find(track);
    return it == tracks_.end() || !it->second.anim ? none : it->second.anim->name;
}

float SkeletonBanner::Sample(const std::vector<Key>& keys, float t) {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t < b.time) {
            float span = b.time - a.time;
            float k = span > 0 ? (t - a.time) / span : 1;
            return a.value + (b.value - a.value) * Evaluate(b.ease, k);
        }
    }
    return keys.back().value;
}

// Each value is worked out from the stored set-up pose, not from the part's present one, so
// repeated calls do not add up. The map visits tracks by ascending index, which is what lets a
// higher track overwrite a lower one.
void SkeletonBanner::Apply() {
    for (auto& [index, tr] : tracks_) {
        if (!tr.anim) continue;
        for (const Timeline& tl : tr.anim->timelines) {
            auto bit = bones_.find(tl.bone);
            if (bit == bones_.end()) continue;
            Bone& b = bit->second;
            UiRect* r = b.rect.Get();
            if (!r || tl.keys.empty()) continue;
            float v = Sample(tl.keys, tr.time);
            switch (tl.property) {
                case Property::Scale: r->transform()->SetLocalScale(b.scale * v); break;
                case Property::Rotation: r->transform()->SetLocalRotation(b.rotation + v); break;
                case Property::Alpha: SetAlpha(b, b.alpha * v); break;
                case Property::X: r->SetAnchoredPositionX(b.position.x + v); break;
                case Property::Y: r->SetAnchoredPositionY(b.position.y + v); break;
            }
        }
    }
}

void SkeletonBanner::Advance(float dt) {
    std::vector<std::pair<int, std::string>> ended;
    std::vector<std::function<void()>> callbacks;
    for (auto& [index, tr] : tracks_) {
        if (!tr.anim || tr.ended) continue;
        tr.time += dt * timeScale;
        float d = tr.anim->duration;
        if (tr.time < d) continue;
        ended.emplace_back(index, tr.anim->name);
        // A looping animation of zero length takes the other branch and ends once, since fmod by 0
        // yields no usable time.
        if (tr.loop && d > 0) {
            // Keeps the overshoot so loops stay in step: at a duration of 1.2, a time of 1.25
            // continues from 0.05.
            tr.time = std::fmod(tr.time, d);
            if (tr.done) callbacks.push_back(tr.done);
        } else {
            // Clamped to the duration, so the held pose does not depend on how far the last frame
            // overshot.
            tr.time = d;
            tr.ended = true;
            // Moved out of the track, because a one-shot callback runs a single time.
            if (tr.done) callbacks.push_back(std::move(tr.done));
            tr.done = nullptr;
        }
    }
    Apply();
    // Calls after posing: a callback may set another animation or clear tracks.
    for (auto& fn : callbacks) fn();
    // These are copies of index and name, so they stay valid when a callback clears the track or
    // redefines the animation.
    for (auto& [index, name] : ended) onComplete.Invoke(index, name);
}

void SkeletonBanner::OnUpdate() { Advance(realTime ? Time::realDelta() : Time::delta()); }

}  // namespace engine
