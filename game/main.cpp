// volley: the game's one binary.
#include <cstdio>

#include "engine/app/App.h"
#include "engine/app/Modules.h"
#include "engine/examples/Examples.h"
#include "engine/core/Scenes.h"
#include "game/GameSetup.h"

int main(int argc, char** argv) {
    game::Setup();
    engine::examples::RegisterExamples();
    engine::AppConfig cfg;
    std::string error;
    int rc = engine::CommandLine::Parse(argc, argv, cfg, error);
    if (rc == 1) {
        std::printf("%s", engine::CommandLine::Usage().c_str());
        return 0;
    }
    if (rc != 0) {
        std::fprintf(stderr, "volley: %s\n(see volley --help)\n", error.c_str());
        return 2;
    }
    engine::App app(cfg);
    engine::InstallModules(app);
    const char* first = engine::Scenes::IsRegistered(game::FirstScene()) ? game::FirstScene() : "examples/Routines";
    if (!app.Init(first)) return 1;
    int code = app.Run();
    app.Shutdown();
    return code;
}
