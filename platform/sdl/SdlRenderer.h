#pragma once

// SdlRenderer: draws a platform's frame into an SDL renderer, in the one sort order of the draw
// list: graphics and sprite renderers as textured triangles with vertex colours (times the
// canvas-group alpha), texts glyph by glyph from the fonts with outline and shadow passes first,
// masks as clip rectangles; mesh and line renderers as their triangles with the material's
// colour image; particle system renderers as their system's seeded particles; last, the debug
// overlay's labels. Grey materials and
// grey colour effects draw their texture in greyscale. Textures are loaded once per file and renderer.
//
// OffscreenCanvas: a software surface with its own renderer, for PNGs without any display.

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlParticles.h"
#include "platform/sdl/SoftwareTriangles.h"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace m3::plat {

class Platform;
class SkeletonGraphic;
class TextGraphic;
struct DrawEntry;

struct Sprite;

class SdlRenderer {
public:
    static constexpr std::size_t kMaxGlyphTextures = 4096;

    SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void draw(Platform& platform);  // clears to the main camera's colour, then the draw list
    // How particle system renderers draw their system's particles (see SdlParticles.h).
    void setParticleStyle(const ParticleStyle& style) { particleStyle_ = style; }

private:
    SDL_Texture* texture(const std::filesystem::path& file, bool grey);
    SDL_Texture* texture(const Sprite& sprite, bool grey);     // its bytes when it has them, else its file
    SDL_Texture* makeTexture(SDL_Surface* loaded, bool grey);  // frees loaded
    // The texture, or null with an error logged once per image naming it and what is wrong: the
    // caller then draws nothing for it, never an untextured box.
    SDL_Texture* drawable(Platform& platform, const Sprite& sprite, bool grey);
    SDL_Texture* drawable(Platform& platform, const std::filesystem::path& file, bool grey);
    SDL_Texture* glyph(TTF_Font* font, char32_t codePoint, int style);  // style: TTF_STYLE_* bits
    void drawText(Platform& platform, const TextGraphic& text, const DrawEntry& e);
    bool drawTextMesh(Platform& platform, const TextGraphic& text, const DrawEntry& e);
    void drawRenderer(Platform& platform, const DrawEntry& e);
    void drawSkeleton(Platform& platform, const SkeletonGraphic& skeleton,
                      const DrawEntry& e);  // quad by quad
    void drawOverlay(Platform& platform);   // the developer labels, over everything
    // One mesh to SDL, large textured triangles cut first on the software renderer.
    void submit(SDL_Texture* tex, const std::vector<SDL_Vertex>& verts, const std::vector<int>& indices,
                float width, float height);
    // Triangles under the entry's clip; outside a sprite mask, once per band around it.
    void geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& verts, const std::vector<int>& indices,
                  const DrawEntry& e, float width, float height);

    SDL_Renderer* renderer_;
    SdlFonts& fonts_;
    bool software_ = false;  // large textured triangles are cut first (SoftwareTriangles.h)
    TriangleCut cut_;
    std::size_t cutDropped_ = 0;  // this frame's pieces too large to draw
    bool cutDropLogged_ = false;
    ParticleStyle particleStyle_;
    std::map<std::pair<std::string, bool>, SDL_Texture*> textures_;
    // Textures of in-memory images, kept while the image's bytes live (a freed buffer's address
    // may come back for another image).
    struct MemoryTexture {
        std::weak_ptr<const std::string> bytes;
        SDL_Texture* texture = nullptr;
    };
    std::map<std::pair<const std::string*, bool>, MemoryTexture> memoryTextures_;
    std::map<std::tuple<TTF_Font*, char32_t, int>, SDL_Texture*> glyphs_;
};

class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    bool savePng(const std::filesystem::path& file) const;  // false with SDL's error logged

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace m3::plat
