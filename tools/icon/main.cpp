// icon <out-dir> <size>...
// Draws the game's mark at each size and writes <out-dir>/<size>x<size>/volley.png, the
// layout of an icon theme. Exits 1 if any icon cannot be drawn or written.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/content/GameMark.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon <out-dir> <size>...\n");
        return 1;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "icon: '%s' is not a size between 16 and 1024\n", argv[i]);
            return 1;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        std::error_code ec;
        std::filesystem::create_directories(out / name, ec);
        SDL_Surface* s = game::GameMark::Draw(size);
        const std::string file = (out / name / "volley.png").string();
        const bool ok = s && IMG_SavePNG(s, file.c_str()) == 0;
        if (s) SDL_FreeSurface(s);
        if (!ok) {
            std::fprintf(stderr, "icon: cannot write %s: %s\n", file.c_str(), SDL_GetError());
            return 1;
        }
    }
    return 0;
}
