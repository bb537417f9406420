#pragma once

// SdlRenderer: draws a platform's frame into an SDL renderer, in the one sort order of the draw
// list: graphics and sprite renderers as textured triangles with vertex colours (times the
// canvas-group alpha), texts glyph by glyph from the fonts with outline and shadow passes first,
// masks as clip rectangles; mesh and line renderers as their triangles with the material's
// colour image; particle system renderers as their system's seeded particles; last, the debug
// overlay's labels. Grey materials and grey colour effects draw their texture in greyscale.
// What the UI effects' shaders would draw from the vertex channels is drawn here on the CPU: the
// text outline (uv1, uv2) and the flow light's band (uv3). Textures are loaded once per file and
// renderer.
// The pixels are our own (SoftRaster.h): drawn straight into a software surface, or into a
// frame of our own whose changed boxes go to a streaming texture the SDL renderer then shows
// whole. A frame draws again only where it differs from the one before: the surface is the
// renderer's between draws (whoever writes it otherwise calls redrawAll()).
//
// OffscreenCanvas: a software surface with its own renderer, for PNGs without any display.

#include "platform/base/Math.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlParticles.h"
#include "platform/sdl/SoftRaster.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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
    // The flow light's white copies of lit images: started again between frames past this many
    // pixels (64 MiB of them), so a run through many lit images does not keep them all.
    static constexpr std::size_t kMaxSilhouettePixels = std::size_t{16} << 20;
    // The flow light, drawn here in place of its shader: a white band across the sweep place each
    // vertex carries (uv3.x), its centre running from 0 to the sweep length (uv3.y) once every
    // kFlowSeconds of unscaled time and starting again. Its alpha rises linearly from 0 at its
    // edges to kFlowPeak at its centre; it is kFlowBandWidth sweep units (canvas units) wide.
    static constexpr float kFlowSeconds = 2.0f;
    static constexpr float kFlowBandWidth = 60.0f;
    static constexpr float kFlowPeak = 150.0f;  // of 255

    // Draws into a streaming texture of the screen's size and copies it to the renderer (its
    // logical size scales it); the caller presents.
    SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts);
    // Draws straight into the surface (ARGB8888; another format gets the frame converted).
    SdlRenderer(SDL_Surface* target, SdlFonts& fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void draw(Platform& platform);  // clears to the main camera's colour, then the draw list
    // How particle system renderers draw their system's particles (see SdlParticles.h).
    void setParticleStyle(const ParticleStyle& style) { particleStyle_ = style; }
    void setSimd(bool on) { raster_.setSimd(on); }    // the plain rows give the same picture
    void setReuse(bool on) { raster_.setReuse(on); }  // off: every frame drawn whole, for comparing
    // The target's pixels were written elsewhere, or the SDL renderer lost its textures (a device
    // or target reset): the next frame is drawn and shown whole.
    void redrawAll();
    // Drawing into an SDL renderer: whether the last draw copied a new frame to it (else the
    // frame is the one shown already, and the renderer was given nothing to present).
    bool shownNew() const { return shownNew_; }

private:
    const RasterImage* texture(const std::filesystem::path& file, bool grey);
    const RasterImage* texture(const Sprite& sprite, bool grey);  // its bytes when it has them, else its file
    static std::unique_ptr<RasterImage> makeTexture(SDL_Surface* loaded, bool grey);  // frees loaded
    // The texture, or null with an error logged once per image naming it and what is wrong: the
    // caller then draws nothing for it, never an untextured box.
    const RasterImage* drawable(Platform& platform, const Sprite& sprite, bool grey);
    const RasterImage* drawable(Platform& platform, const std::filesystem::path& file, bool grey);
    const RasterImage* glyph(TTF_Font* font, char32_t codePoint, int style);  // style: TTF_STYLE_* bits
    bool beginFrame(int width, int height);  // false when there is nothing to draw into
    void endFrame();
    void setClip(const std::optional<Rect>& clip, float height);
    void drawText(Platform& platform, const TextGraphic& text, const DrawEntry& e);
    bool drawTextMesh(Platform& platform, const TextGraphic& text, const DrawEntry& e);
    void drawRenderer(Platform& platform, const DrawEntry& e);
    void drawSkeleton(Platform& platform, const SkeletonGraphic& skeleton,
                      const DrawEntry& e);  // quad by quad
    void drawOverlay(Platform& platform);   // the developer labels, over everything
    void submit(const RasterImage* tex, const std::vector<SDL_Vertex>& verts,
                const std::vector<int>& indices);
    // The flow light over triangles already drawn, cut to the band and drawn with the shape's
    // alpha (a white image, or none for a plain colour): it brightens only what the graphic covers.
    void drawFlowBand(Platform& platform, const RasterImage* shape, const std::vector<SDL_Vertex>& verts,
                      const std::vector<int>& indices, const std::vector<float>& sweep, float length,
                      const DrawEntry& e, float width, float height);
    const RasterImage* silhouette(const RasterImage& image);  // white, with the image's alpha
    // Triangles under the entry's clip; outside a sprite mask, once per band around it.
    void geometry(const RasterImage* tex, const std::vector<SDL_Vertex>& verts,
                  const std::vector<int>& indices, const DrawEntry& e, float width, float height);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SdlFonts& fonts_;
    SoftRaster raster_;
    SDL_Texture* frame_ = nullptr;  // the renderer's streaming texture
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    // The frame of the streaming texture, or of a surface of another format (then converted).
    std::vector<std::uint32_t> buffer_;
    bool uploadAll_ = true;  // the texture does not hold the last frame
    bool shownNew_ = true;
    bool surfaceLocked_ = false;
    std::vector<SDL_Vertex> verts_;  // kept between entries and frames
    std::vector<int> indices_;
    std::vector<float> sweep_;  // the flow light's, kept like the vertices
    std::vector<SDL_Vertex> bandVerts_;
    std::vector<int> bandIndices_;
    struct Silhouette {
        std::uint64_t serial = 0;  // of the image it was made from (an address may come back)
        std::unique_ptr<RasterImage> image;
    };
    std::map<const RasterImage*, Silhouette> silhouettes_;
    std::size_t silhouettePixels_ = 0;
    struct TextPass {
        Vec2 offset;
        Color32 color;
        bool own = false;  // the text itself: rich-text colours apply
    };
    std::vector<TextPass> passes_;
    std::vector<Particle> particles_;
    ParticleStyle particleStyle_;
    // By file, plain and grey; found without copying the name.
    std::map<std::string, std::unique_ptr<RasterImage>, std::less<>> textures_[2];
    // Textures of in-memory images, kept while the image's bytes live (a freed buffer's address
    // may come back for another image).
    struct MemoryTexture {
        std::weak_ptr<const std::string> bytes;
        std::unique_ptr<RasterImage> texture;
    };
    std::map<std::pair<const std::string*, bool>, MemoryTexture> memoryTextures_;
    std::map<std::tuple<TTF_Font*, char32_t, int>, std::unique_ptr<RasterImage>> glyphs_;
    // Images a frame draws that go before it is drawn (the frame is drawn at its end): replaced
    // in-memory textures and the overlay's labels, let go after the frame.
    std::vector<std::unique_ptr<RasterImage>> frameImages_;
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
