/*
 * Pushes fixed settings to the device and the language code to GameData, and separately handles
 * sign-in. Initialized can run at every scene start because its steps set the same values again or
 * check first.
 */
#include "game/services/GameManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/platform/GameServices.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/CtrBase.h"
#include "game/scenes/PlayManager.h"
#include "game/services/Localpush.h"

namespace game {

void GameManager::Initialized() {
    if (engine::Device::TargetFrameRate() != 60) engine::Device::SetTargetFrameRate(60);
    engine::Device::SetMultiTouch(false);
    // Every scene start runs this set-up: one reminder component is enough for the session.
    if (!gameObject()->Get<Localpush>()) gameObject()->Add<Localpush>();
    engine::Device::SetSleepTimeout(engine::Device::SleepTimeout::Never);
    std::string code = Data::GetSystemLanguageLetter();
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF. A code such as "EN" becomes "en".
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    GameData::SetCountryCode(code);
}

void GameManager::OnStart() { StartRoutine(StartCo()); }

engine::Routine GameManager::StartCo() { co_await engine::Seconds(0.2); }

namespace {
// Finds the manager and its layer when the failure happens, as the sign-in answer may come later;
// without them no toast appears.
void ShowAuthFailed() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->commonUI) pm->commonUI->SetToast("Failed to authenticate", 1.5f);
}
}  // namespace

void GameManager::LogIN() {
    engine::GameServices* gs = engine::GameServices::Instance();
    if (!gs) {
        ShowAuthFailed();  // no client to sign in with is a failed sign-in, not silence
        return;
    }
    // A player already signed in causes no second request.
    if (gs->IsSignedIn()) {
        engine::Log::Info("Success to true");
        return;
    }
    // The callback captures nothing, so a late answer does not depend on this object still
    // existing.
    gs->SignIn([](bool success) {
        if (success) {
            engine::Log::Info("Success to authenticate");
            return;
        }
        ShowAuthFailed();
    });
}

}  // namespace game
