// volley: the game's one binary.
#include <cstdio>

#include "engine/app/App.h"
#include "engine/app/Modules.h"
#include "engine/core/Trace.h"
#include "engine/examples/Examples.h"
#include "engine/core/Scenes.h"
#include "game/GameSetup.h"
#include "game/replay/ReplayCommand.h"

#ifndef VOLLEY_VERSION
#define VOLLEY_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    // Every option is registered here, before parsing: the manual page's generator makes
    // the same two calls, so it lists the same options.
    game::Setup();
    engine::examples::RegisterExamples();
    engine::AppConfig cfg;
    std::string error;
    int rc = engine::CommandLine::Parse(argc, argv, cfg, error);
    if (rc == 1) {
        std::printf("%s", engine::CommandLine::Usage().c_str());
        return 0;
    }
    // An unknown scene is a bad argument too: refused before anything starts.
    if (rc == 0 && !cfg.scene.empty() && !engine::Scenes::IsRegistered(cfg.scene)) {
        error = "--scene: no scene named '" + cfg.scene + "' (scenes:";
        for (auto& name : engine::Scenes::Names()) error += " " + name;
        error += ")";
        rc = 2;
    }
    if (rc != 0) {
        std::fprintf(stderr, "volley: %s\n(see volley --help)\n", error.c_str());
        return 2;
    }
    if (cfg.Has("version")) {
        std::printf("volley %s\n", VOLLEY_VERSION);
        return 0;
    }
    if (cfg.Has("verify")) return game::ReplayCommand::Verify(cfg);
    if (cfg.Has("replay") && !game::ReplayCommand::PrepareWatch(cfg, error)) {
        std::fprintf(stderr, "volley --replay: %s\n", error.c_str());
        return 2;
    }
    engine::App app(cfg);
    engine::InstallModules(app);
    game::ShapeScreen();
    const char* first = engine::Scenes::IsRegistered(game::FirstScene()) ? game::FirstScene() : "examples/Routines";
    if (!app.Init(first)) return 1;
    int code = app.Run();
    app.Shutdown();
    // A trace asked for and not written is a failed run for whoever reads it.
    if (code == 0 && engine::Trace::Failed()) code = 1;
    return code;
}
