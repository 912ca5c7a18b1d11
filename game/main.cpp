// volley: the game's one binary.
#include <cstdio>

#include "engine/app/App.h"
#include "engine/app/Modules.h"
#include "engine/core/Log.h"
#include "engine/examples/Examples.h"

int main(int argc, char** argv) {
    engine::AppConfig cfg;
    std::string error;
    int rc = engine::CommandLine::Parse(argc, argv, cfg, error);
    if (rc == 1) {
        std::printf("%s", engine::CommandLine::Usage().c_str());
        return 0;
    }
    if (rc != 0) {
        std::fprintf(stderr, "volley: %s\n%s", error.c_str(), engine::CommandLine::Usage().c_str());
        return 2;
    }
    engine::examples::RegisterExamples();
    engine::App app(cfg);
    engine::InstallModules(app);
    if (!app.Init("examples/Routines")) return 1;
    int code = app.Run();
    app.Shutdown();
    return code;
}
