/*
 * Plays the draw commands in list order, through the SoftwareTarget when the renderer has one and
 * through SDL calls otherwise. Both routes can occur in one list, so the software target is
 * flushed before SDL draws a copy, which keeps later commands on top. The `clipped` flag carries
 * over between commands and decides whether a full-area box may spread over the letterbox bars.
 */
#include "engine/ui/UiRenderer.h"

#include <SDL.h>

#include "engine/render/SoftwareTarget.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

// A plain box that covers the whole drawn area (a dim, a fade) covers the letterbox bars
// too, so the bars darken with what they stand beside. False when there are no bars or
// the box leaves part of the area uncovered.
bool FillPastTheArea(SDL_Renderer* r, SoftwareTarget* soft, const SDL_FRect& dst, SDL_Color color) {
    // Kept so that it can be put back after the fill.
    SDL_Rect vp;
    SDL_RenderGetViewport(r, &vp);
    int ow = 0, oh = 0;
    // With a failed size query or no bars, the caller draws the box in the ordinary way.
    if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || (vp.w >= ow && vp.h >= oh)) return false;
    // Box coordinates are relative to the viewport, so the area runs from 0 to vp.w and vp.h. In a
    // 720 by 1280 area a box at (-10, -10) sized 740 by 1300 reaches 730 and 1290 and passes; one
    // starting at x = 1 does not.
    if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < vp.w || dst.y + dst.h < vp.h) return false;
    // A null viewport means the whole output, bars included.
    SDL_RenderSetViewport(r, nullptr);
    if (soft) {
        soft->Fill({0, 0, static_cast<float>(ow), static_cast<float>(oh)}, color);
    } else {
        const SDL_Rect all{0, 0, ow, oh};
        SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(r, &all);
    }
    // Later commands are placed relative to the drawn area again.
    SDL_RenderSetViewport(r, &vp);
    return true;
}

}  // namespace

void UiRenderer::Execute(SDL_Renderer* r, const UiDrawList& list) {
    if (!r) return;
    // Applies to SDL's plain fills, so translucent boxes blend; textures carry their own blend
    // mode.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SoftwareTarget* soft = SoftwareTarget::For(r);
    bool clipped = false;
    for (const UiDrawCommand& c : list.commands()) {
        switch (c.kind) {
            case UiDrawCommand::Kind::Copy: {
                // The software target takes textured copies at any angle and plain boxes at angle
                // 0; other copies go on to SDL below.
                if (soft && (c.texture || c.angle == 0)) {
                    const bool fx = (c.flip & SDL_FLIP_HORIZONTAL) != 0, fy = (c.flip & SDL_FLIP_VERTICAL) != 0;
                    const SDL_Rect all{0, 0, c.texture ? c.texture->width() : 0, c.texture ? c.texture->height() : 0};
                    if (!c.texture) {
                        // Under a clip the box is drawn just as given, because a masked box must
                        // not reach the bars.
                        if (clipped || !FillPastTheArea(r, soft, c.dst, c.color)) soft->Fill(c.dst, c.color);
                    } else if (c.angle == 0)
                        soft->Copy(*c.texture, c.hasSrc ? c.src : all, c.dst, c.color, fx, fy);
                    else
                        soft->CopyTurned(*c.texture, c.hasSrc ? c.src : all, c.dst, c.color, c.angle, c.center, fx, fy);
                    break;
                }
                if (soft) soft->Flush();  // SDL draws this one: what came before goes first
                if (!c.texture) {
                    if (clipped || !FillPastTheArea(r, nullptr, c.dst, c.color)) {
                        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
                        SDL_RenderFillRectF(r, &c.dst);
                    }
                    break;
                }
                SDL_Texture* t = c.texture->Handle(r);
                // A texture without a handle skips only this command; the rest of the list still
                // draws.
                if (!t) break;
                // Modulation stays on the texture, so it is set before each copy; otherwise the
                // tint of an earlier command using the same texture would show here.
                SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(t, c.color.a);
                // The plain copy is much cheaper than the turning one in SDL's software renderer.
                if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
                    SDL_RenderCopyF(r, t, c.hasSrc ? &c.src : nullptr, &c.dst);
                else
                    SDL_RenderCopyExF(r, t, c.hasSrc ? &c.src : nullptr, &c.dst, c.angle, &c.center, c.flip);
                break;
            }
            case UiDrawCommand::Kind::Geometry: {
                if (soft) {
                    soft->Geometry(c.texture, list.vertices().data() + c.firstVertex, c.vertexCount,
                                   list.indices().data() + c.firstIndex, c.indexCount);
                    break;
                }
                // With a null handle the triangles are drawn in their vertex colours alone.
                SDL_Texture* t = c.texture ? c.texture->Handle(r) : nullptr;
                if (t) {
                    // Vertex colours carry the tint; the texture itself must not add one.
                    SDL_SetTextureColorMod(t, 255, 255, 255);
                    SDL_SetTextureAlphaMod(t, 255);
                }
                // The vertex pointer is already moved on by firstVertex, so indices count from the
                // command's own first vertex: index 0 is vertices()[firstVertex].
                SDL_RenderGeometry(r, t, list.vertices().data() + c.firstVertex, c.vertexCount,
                                   list.indices().data() + c.firstIndex, c.indexCount);
                break;
            }
            case UiDrawCommand::Kind::ClipOn:
                // Clips do not nest: a new one replaces the last, and one ClipOff removes clipping
                // altogether.
                SDL_RenderSetClipRect(r, &c.clip);
                clipped = true;
                break;
            case UiDrawCommand::Kind::ClipOff:
                SDL_RenderSetClipRect(r, nullptr);
                clipped = false;
                break;
        }
    }
    // A list that ends without ClipOff must not leave its clip on the renderer for whatever draws
    // next.
    if (clipped) SDL_RenderSetClipRect(r, nullptr);
}

}  // namespace engine
