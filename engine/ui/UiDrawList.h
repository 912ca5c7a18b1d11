#pragma once
// The draw commands of one UI frame, in order, ready for the SDL renderer. Building the
// list touches no SDL function, so layout and drawing can be checked without a window.
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiBounds.h"

namespace engine {

class Texture;

// Textures are borrowed: the graphic that added a command keeps its texture alive for
// the frame. They are uploaded to the renderer only when the list is executed.
struct UiDrawCommand {
    enum class Kind { Copy, Geometry, ClipOn, ClipOff };
    Kind kind = Kind::Copy;
    Texture* texture = nullptr;  // null: a plain colour
    SDL_Rect src{};
    bool hasSrc = false;
    SDL_FRect dst{};
    double angle = 0;  // degrees, clockwise on screen, about `center`
    SDL_FPoint center{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{255, 255, 255, 255};
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_Rect clip{};
};

class UiDrawList {
public:
    // How an element's local space lies on the screen: its pivot, its turn and its
    // pixels per unit, as SDL_RenderCopyEx wants them.
    struct Frame {
        Vec2 pivot;
        float angle = 0;  // degrees, clockwise on screen
        float sx = 1, sy = 1;
        bool flipX = false;
        Affine2 toScreen;
    };
    static Frame FrameOf(const Affine2& toScreen);

    // A local box (y up, relative to the pivot) drawn with a texture (or a plain colour).
    // `snap` puts the edges of an unturned box on whole pixels: text stays crisp and the
    // pieces of a sliced picture meet without seams.
    void AddQuad(Texture* tex, const SDL_Rect* src, const Frame& f, UiBounds local, Color c,
                 bool snap = true);
    // Triangles in window pixels.
    void AddGeometry(Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx);
    void AddGeometry(Texture* tex, const SDL_Vertex* v, size_t nv, const int* idx, size_t ni);
    void PushClip(SDL_Rect r);
    void PopClip();

    void Clear();
    const std::vector<UiDrawCommand>& commands() const { return cmds_; }
    const std::vector<SDL_Vertex>& vertices() const { return verts_; }
    const std::vector<int>& indices() const { return idx_; }

    static SDL_Color ToSdl(Color c);

private:
    std::vector<UiDrawCommand> cmds_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    std::vector<SDL_Rect> clips_;
};

}  // namespace engine
