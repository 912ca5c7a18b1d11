/*
 * Registers the game's options and content with the engine, and fits the renderer to the game's
 * screen shapes. Setup needs no running app, while ShapeScreen works on a live render module and
 * so comes later. The bots reach the play and home content as functions passed in at registration.
 */
#include "game/GameSetup.h"

#include "engine/app/CommandLine.h"
#include "engine/render/RenderModule.h"
#include "game/bot/AutoPlay.h"
#include "game/bot/BotContent.h"
#include "game/bot/HomeAutoPlay.h"
#include "game/content/GameMark.h"
#include "game/home/hub/HomeContent.h"
#include "game/home/profile/ProfileContent.h"
#include "game/play/PlayContent.h"
#include "game/play/ui/PlayExtras.h"
#include "game/result/ResultContent.h"
#include "game/replay/ReplayCommand.h"
#include "game/scenes/ScenesContent.h"

namespace game {

// Each subsystem registers its own sprites, templates and scenes; one line per subsystem.
void RegisterGameOptions();

// The flag is set before the registrations, so a repeated call, even one made from inside them,
// returns at once and nothing is registered twice.
void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGameOptions();
    // The play content receives the bot's hook as an argument; AttachTo itself does nothing unless
    // the autoplay option was given, so it can be passed unconditionally. The same holds for
    // HomeAutoPlay::StartOnce below.
    RegisterPlayContent(AutoPlay::AttachTo);
    RegisterScenesContent();
    RegisterPlayExtrasContent();
    RegisterResultContent();
    RegisterHomeContent(HomeAutoPlay::StartOnce);
    RegisterProfileContent();
    RegisterBotContent();
}

const char* FirstScene() { return "0_Splash"; }

void ShapeScreen() {
    engine::RenderModule* rm = engine::RenderModule::Instance();
    // Without a render module there is nothing to shape, so the limits, bars and icon are all
    // skipped.
    if (!rm) return;
    rm->SetAspectLimits(kTallestScreen, kWidestScreen);
    rm->letterbox.reset();  // the bars continue each scene's background
    rm->SetWindowIcon(GameMark::Draw(128));  // task lists and window switchers show our mark
}

void RegisterGameOptions() {
    engine::CommandLine::Option bot{"autoplay", true, "a seeded bot plays: the planning bot, or the plain one",
                                    {"plan", "simple"}};
    // A bare --autoplay means the planning bot. AutoPlay compares the value with "simple" alone,
    // so any other value plans too.
    bot.implicitValue = "plan";
    bot.valueName = "BOT";
    engine::CommandLine::AddOption(bot);
    engine::CommandLine::Option cap{"autoplay-turns", true,
                                    "with --autoplay: the bot gives the run up at this turn (from home it "
                                    "otherwise gives each run up after 8 to 16 turns)"};
    cap.kind = engine::CommandLine::Option::Kind::Integer;
    cap.min = 1;
    cap.max = 1000000;
    cap.valueName = "N";
    engine::CommandLine::AddOption(cap);
    // Takes no value: HomeAutoPlay tests only whether it is present, and does so after checking
    // autoplay itself.
    engine::CommandLine::AddOption({"autoplay-watch", false,
                                    "with --autoplay: the bot watches each run's replay from the result screen, "
                                    "and every other home stay a replay from the profile page or the ranking",
                                    {}});
    engine::CommandLine::Option speed{"speed", true, "fast-forward every volley at N from its first ball", {"1", "2", "3"}};
    speed.valueName = "N";
    engine::CommandLine::AddOption(speed);
    engine::CommandLine::Option services{"services", true,
                                         "score service address for this run (the Ranking server setting otherwise)"};
    services.valueName = "URL";
    engine::CommandLine::AddOption(services);
    ReplayCommand::RegisterOptions();
}

}  // namespace game
