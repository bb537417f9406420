/*
 * Draws the platform's draw list in software and shows the result through an SDL renderer or in an
 * SDL surface. draw() opens a frame, clears it, sends each entry through the main camera's view to
 * screen triangles or glyph copies, adds the debug overlay and closes the frame, which copies out
 * only what changed. Images handed to the raster must live until endFrame, so caches are emptied
 * before beginFrame and replaced images wait in frameImages_. The vertex and index vectors are
 * members reused by each drawing method, so their contents last only until the next one fills
 * them.
 */
#include "platform/sdl/SdlRenderer.h"

#include "platform/Platform.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/base/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEffects.h"
#include "platform/ui/UiSystem.h"

#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace m3::plat {

namespace {

// Grey comes from the material or from an enabled UIEffect in Grayscale mode; either one is
// enough.
bool isGrey(const Graphic& g) {
    if (g.material() && g.material()->grey) return true;
    const UIEffect* e = g.node().getComponent<UIEffect>();
    return e && e->enabled() && e->effectMode() == EffectMode::Grayscale;
}

// Only the alpha is scaled: 200 at an alpha of 0.5 becomes 100. The factor is held to 0..1 so the
// result fits a byte.
SDL_Color toSdl(Color32 c, float alpha) {
    return {c.r, c.g, c.b,
            static_cast<Uint8>(std::lround(static_cast<float>(c.a) * std::clamp(alpha, 0.0f, 1.0f)))};
}

// A graphic the light band sweeps over: the flow-light material, or the outline material with its
// band turned on (the names are the UI effects' resources).
bool flowLit(const Graphic& g) {
    const Material* m = g.material().get();
    if (!m) return false;
    if (m->name == "Mat_UI_Image_FlowLight") return true;
    return (m->name == "Mat_UI_TextOutline" || m->shader == "Tolvane/UI Effect/UI_Text_Outline") &&
           m->isKeywordEnabled("FLOW_LIGHT_ON");
}

// A corner of a triangle cut to the band: its SDL vertex and its place along the sweep.
struct SweepPoint {
    SDL_Vertex v;
    float s;
};

// Linear from a (f = 0) to b (f = 1). Red, green and blue are simply a's: drawFlowBand paints the
// band white and uses only the alpha.
SweepPoint mix(const SweepPoint& a, const SweepPoint& b, float f) {
    auto m = [f](float x, float y) { return x + (y - x) * f; };
    SweepPoint p;
    p.v.position = {m(a.v.position.x, b.v.position.x), m(a.v.position.y, b.v.position.y)};
    p.v.tex_coord = {m(a.v.tex_coord.x, b.v.tex_coord.x), m(a.v.tex_coord.y, b.v.tex_coord.y)};
    p.v.color = a.v.color;
    p.v.color.a = static_cast<Uint8>(std::lround(m(a.v.color.a, b.v.color.a)));
    p.s = m(a.s, b.s);
    return p;
}

// The polygon's part with s on the kept side of the cut (Sutherland-Hodgman, one edge): at most
// one corner more than it had.
int cutPolygon(const SweepPoint* in, int n, float cut, bool keepAbove, SweepPoint* out) {
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const SweepPoint& a = in[i];
        const SweepPoint& b = in[(i + 1) % n];
        const bool aIn = keepAbove ? a.s >= cut : a.s <= cut;
        const bool bIn = keepAbove ? b.s >= cut : b.s <= cut;
        // A kept corner goes out before the crossing on the edge that leaves it, so the corners
        // stay in order around the polygon.
        if (aIn) out[k++] = a;
        // One end is in and the other out, so the two s values differ and the division is sound.
        // With a.s = 2, b.s = 6 and cut = 3 the crossing is a quarter of the way.
        if (aIn != bIn) out[k++] = mix(a, b, (cut - a.s) / (b.s - a.s));
    }
    return k;
}

// Screen pixels (y up) to SDL pixels (y down).
SDL_FPoint toSdl(Vec2 screen, float height) {
    // On a screen 720 high, y = 700 is near the top and becomes 20.
    return {screen.x, height - screen.y};
}

// The screen outside a rectangle, as up to four bands (below, above, left, right).
struct Bands {
    std::array<Rect, 4> rects;
    int count = 0;
};
// The bands do not overlap: below and above take the full width, left and right only the hole's
// height. On a 100 x 100 screen a hole at x 20..60, y 30..70 leaves y 0..30 and y 70..100 across
// the screen, then x 0..20 and x 60..100 beside the hole.
Bands around(const Rect& hole, float width, float height) {
    Bands bands;
    const Rect screen{0.0f, 0.0f, width, height};
    const Rect h = hole.intersect(screen);
    // A hole that misses the screen hides nothing, so the whole screen is the one band.
    if (h.width <= 0.0f || h.height <= 0.0f) {
        bands.rects[0] = screen;
        bands.count = 1;
        return bands;
    }
    for (const Rect& r : {Rect::fromMinMax({0.0f, 0.0f}, {width, h.yMin()}),
                          Rect::fromMinMax({0.0f, h.yMax()}, {width, height}),
                          Rect::fromMinMax({0.0f, h.yMin()}, {h.xMin(), h.yMax()}),
                          Rect::fromMinMax({h.xMax(), h.yMin()}, {width, h.yMax()})}) {
        // A hole that touches a screen edge gives a band of no width or height there, which is
        // dropped.
        if (r.width > 0.0f && r.height > 0.0f) bands.rects[static_cast<std::size_t>(bands.count++)] = r;
    }
    return bands;
}

// Whole pixels, the value first brought into range (a huge or broken clip stays a rectangle).
int pixel(float v) {
    // Written as a negation so that NaN lands here too: converting NaN or a value beyond int's
    // range to int is undefined.
    if (!(v > -1e9f)) return -1000000000;
    return static_cast<int>(std::min(v, 1e9f));
}

// Where a glyph quad lands: its top-left on the screen, the screen directions of the text's right
// and down (a rotated or mirrored text turns them) and the quad's height along down.
struct GlyphFrame {
    SDL_FPoint origin{};
    SDL_FPoint right{1.0f, 0.0f};
    SDL_FPoint down{0.0f, 1.0f};
    float height = 0.0f;
    bool upright = true;  // the screen's own directions: a glyph is a plain copy
};

// Three corners of the quad go to the screen: top-left, top-right and bottom-left. The last two
// less the first give the text's right and down directions there.
GlyphFrame glyphFrame(const CameraView& view, const Transform& t, const Rect& r, float h) {
    GlyphFrame f;
    f.origin = toSdl(view.worldToScreen(t.transformPoint({r.xMin(), r.yMax(), 0})), h);
    const SDL_FPoint rt = toSdl(view.worldToScreen(t.transformPoint({r.xMax(), r.yMax(), 0})), h);
    const SDL_FPoint lb = toSdl(view.worldToScreen(t.transformPoint({r.xMin(), r.yMin(), 0})), h);
    const float rx = rt.x - f.origin.x, ry = rt.y - f.origin.y;
    const float dx = lb.x - f.origin.x, dy = lb.y - f.origin.y;
    // A hundredth of a pixel off level is float noise of an unturned chain, not a turn.
    constexpr float kLevel = 0.01f;
    // Right must point right and down must not point up, so a mirrored text takes the turned path
    // even though its edges are level.
    f.upright = rx > 0.0f && std::abs(ry) < kLevel && std::abs(dx) < kLevel && dy >= 0.0f;
    if (f.upright) {
        f.height = dy;
        return f;
    }
    f.height = std::hypot(dx, dy);
    // right and down become unit vectors, so a glyph is laid out in screen pixels along them and
    // is not stretched by the quad. A quad without width keeps the default right.
    if (const float length = std::hypot(rx, ry); length > 0.0f) f.right = {rx / length, ry / length};
    // A quad without height has no down of its own: right is turned a quarter, so (1, 0) gives (0,
    // 1).
    f.down = f.height > 0.0f ? SDL_FPoint{dx / f.height, dy / f.height} : SDL_FPoint{-f.right.y, f.right.x};
    return f;
}

// A glyph image at its own pixel size, its top-left at `at`, its first `shown` rows, turned as
// the frame is turned.
void drawGlyph(SoftRaster& raster, const RasterImage& tex, const GlyphFrame& f, SDL_FPoint at, float shown,
               SDL_Color c) {
    const auto tw = static_cast<float>(tex.width);
    if (f.upright) {
        // The source and the target have the same width, and the rows past shown are left out, so
        // this copy does not scale.
        const SDL_Rect src{0, 0, tex.width, static_cast<int>(shown)};
        raster.copy(tex, src, SDL_FRect{at.x, at.y, tw, shown}, c);
        return;
    }
    if (!(shown > 0.0f) || tex.height <= 0) return;
    // The share of the image's rows that is shown: 30 of 40 rows end at v = 0.75, which keeps the
    // glyph's proportions in the turned quad.
    const float v = shown / static_cast<float>(tex.height);
    const SDL_FPoint across{f.right.x * tw, f.right.y * tw};
    const SDL_FPoint below{f.down.x * shown, f.down.y * shown};
    const SDL_Vertex quad[4] = {{at, c, {0.0f, 0.0f}},
                                {{at.x + across.x, at.y + across.y}, c, {1.0f, 0.0f}},
                                {{at.x + across.x + below.x, at.y + across.y + below.y}, c, {1.0f, v}},
                                {{at.x + below.x, at.y + below.y}, c, {0.0f, v}}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 2, 3, 0};
    raster.geometry(&tex, quad, 4, order, 6);
}

}  // namespace

// The frame texture is the one SDL object freed here; the renderer, the surface and the fonts
// belong to the caller. An SDL_Renderer takes its textures with it, so this object has to go
// first.
SdlRenderer::~SdlRenderer() {
    if (frame_) SDL_DestroyTexture(frame_);
}

// Renderer mode: frames are drawn into buffer_ and uploaded to a streaming texture.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlFonts& fonts) : renderer_(renderer), fonts_(fonts) {}

// Surface mode: frames end up in the caller's surface. The methods tell the two modes apart by
// whether surface_ is set.
SdlRenderer::SdlRenderer(SDL_Surface* target, SdlFonts& fonts) : surface_(target), fonts_(fonts) {}

// Drops what is known of the last frame, so the next one is uploaded whole. With frame_ null and
// its size zero, beginFrame makes a new texture.
void SdlRenderer::redrawAll() {
    raster_.forgetFrame();
    uploadAll_ = true;
    if (frame_) SDL_DestroyTexture(frame_);  // after a device reset it is gone anyway
    frame_ = nullptr;
    frameWidth_ = frameHeight_ = 0;
}

// Chooses the pixels the raster writes to. False means there is nothing to draw on, and draw()
// then leaves without calling endFrame. With a surface its own size counts and the arguments are
// not used.
bool SdlRenderer::beginFrame(int width, int height) {
    if (surface_) {
        if (surface_->w <= 0 || surface_->h <= 0 || SDL_LockSurface(surface_) != 0) return false;
        // Tells endFrame that it has a lock to give back.
        surfaceLocked_ = true;
        // An ARGB8888 surface already has the raster's pixel layout and is drawn on directly;
        // others get their pixels converted from buffer_ in endFrame.
        if (surface_->format->format == SDL_PIXELFORMAT_ARGB8888) {
            raster_.beginFrame(static_cast<std::uint32_t*>(surface_->pixels), surface_->w, surface_->h,
                               surface_->pitch);
            return true;
        }
        buffer_.resize(static_cast<std::size_t>(surface_->w) * static_cast<std::size_t>(surface_->h));
        raster_.beginFrame(buffer_.data(), surface_->w, surface_->h, surface_->w * 4);
        return true;
    }
    if (!renderer_ || width <= 0 || height <= 0) return false;
    // A streaming texture has a fixed size, so a new frame size needs a new texture.
    if (!frame_ || frameWidth_ != width || frameHeight_ != height) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                   height);
        // If no texture could be made the size stays zero, and the next frame tries again.
        frameWidth_ = frame_ ? width : 0;
        frameHeight_ = frame_ ? height : 0;
        if (!frame_) return false;
        // The frame replaces what is under it: its alpha must not mix with the renderer's old
        // content.
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        // A new texture holds no earlier frame, so uploading only the changed rectangles would
        // leave the rest undefined.
        uploadAll_ = true;
    }
    // At an unchanged size the resize leaves the last frame's pixels in place.
    buffer_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    raster_.beginFrame(buffer_.data(), width, height, width * 4);
    return true;
}

void SdlRenderer::endFrame() {
    // Comes before the surface is unlocked, because the raster may still be writing to its pixels.
    const std::vector<SDL_Rect>& changed = raster_.endFrame();
    if (surface_) {
        if (surface_->format->format != SDL_PIXELFORMAT_ARGB8888 && !buffer_.empty()) {
            const int bytes = surface_->format->BytesPerPixel;
            for (const SDL_Rect& r : changed) {
                // buffer_ is indexed in pixels and the surface in bytes with its own pitch. For a
                // surface 100 wide, a rectangle at x = 10, y = 2 starts at pixel 210 of buffer_.
                const std::size_t from =
                    static_cast<std::size_t>(r.y) * static_cast<std::size_t>(surface_->w) +
                    static_cast<std::size_t>(r.x);
                auto* to = static_cast<std::uint8_t*>(surface_->pixels) +
                           static_cast<std::ptrdiff_t>(r.y) * surface_->pitch +
                           static_cast<std::ptrdiff_t>(r.x) * bytes;
                // A rectangle that did not convert is missing from the surface, so the raster is
                // told not to build on this frame.
                if (SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_ARGB8888, buffer_.data() + from,
                                      surface_->w * 4, surface_->format->format, to, surface_->pitch) != 0)
                    raster_.forgetFrame();
            }
        }
        if (surfaceLocked_) SDL_UnlockSurface(surface_);
        surfaceLocked_ = false;
        return;
    }
    const int w = frameWidth_;
    // The texture and the renderer's last frame show this one already: nothing to copy or present.
    shownNew_ = uploadAll_ || !changed.empty();
    // Leaves before touching the renderer, so an unchanged frame costs no upload and no copy.
    if (!shownNew_) return;
    bool shown = true;
    if (uploadAll_) {
        shown = SDL_UpdateTexture(frame_, nullptr, buffer_.data(), w * 4) == 0;
    } else {
        for (const SDL_Rect& r : changed) {
            const std::size_t from =
                static_cast<std::size_t>(r.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(r.x);
            // The upload stands left of the && so that it still runs for the rectangles after one
            // that failed.
            shown = SDL_UpdateTexture(frame_, &r, buffer_.data() + from, w * 4) == 0 && shown;
        }
    }
    uploadAll_ = !shown;  // a failed upload: the whole frame next time
    // A clip left on the renderer by other code would cut both the clear and the copy.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The bars beside a scaled frame; none when the frame fills the output.
    int outW = 0, outH = 0, logicalW = 0, logicalH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    // With a logical size the frame fills the output when the proportions match and whole-number
    // scaling is off. The cross products avoid division: 1920 x 1080 against 1280 x 720 gives
    // 1382400 on both sides. Without a logical size the viewport must cover the output.
    const bool fills =
        logicalW > 0 && logicalH > 0
            ? SDL_RenderGetIntegerScale(renderer_) == SDL_FALSE &&
                  static_cast<long long>(outW) * logicalH == static_cast<long long>(outH) * logicalW
            : viewport.x == 0 && viewport.y == 0 && viewport.w == outW && viewport.h == outH;
    if (!fills) {
        // The copy below does not reach the bars, so they are painted black here.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // Only copies the frame; presenting it is left to the owner of the renderer.
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
}

// Takes a clip in screen units with y up. No clip opens the whole frame, which is different from
// an empty one.
void SdlRenderer::setClip(const std::optional<Rect>& clip, float height) {
    if (!clip) {
        raster_.setClip(nullptr);
        return;
    }
    // The top edge in SDL's direction is height less yMax: 700 on a screen 720 high starts at row
    // 20. The values go through pixel() so that extreme ones still convert.
    const SDL_Rect rect{pixel(std::floor(clip->xMin())), pixel(std::floor(height - clip->yMax())),
                        pixel(std::ceil(clip->width)), pixel(std::ceil(clip->height))};
    raster_.setClip(&rect);  // an empty one clips everything away
}

// Takes over the loaded surface and frees it. Null goes in and comes out as null, so callers pass
// a loader's result straight in.
std::unique_ptr<RasterImage> SdlRenderer::makeTexture(SDL_Surface* loaded, bool grey) {
    if (!loaded) return nullptr;
    auto made = std::make_unique<RasterImage>(RasterImage::fromSurface(loaded));
    SDL_FreeSurface(loaded);
    if (made->empty()) return nullptr;
    if (grey) {
        for (std::uint32_t& p : made->pixels) {
            // Weighted by how bright each colour looks: pure red gives 0.299 * 255, rounded to 76.
            // The alpha stays as it was.
            const auto l = static_cast<std::uint32_t>(
                std::lround(0.299 * ((p >> 16) & 255u) + 0.587 * ((p >> 8) & 255u) + 0.114 * (p & 255u)));
            p = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
        }
        made->findOpaque();  // the premultiplied copy of the grey pixels, not the coloured ones
    }
    return made;
}

// Images are cached by path, with a separate map for grey. A file that does not load is kept as
// null, so it is read from disk once and not at each frame.
const RasterImage* SdlRenderer::texture(const std::filesystem::path& file, bool grey) {
    auto& files = textures_[grey ? 1 : 0];
    if (auto it = files.find(file.native()); it != files.end()) return it->second.get();
    std::unique_ptr<RasterImage>& made = files[file.native()];
    made = makeTexture(IMG_Load(file.c_str()), grey);
    return made.get();
}

// Sprites with bytes in memory are cached by the address of those bytes, the others by their file.
const RasterImage* SdlRenderer::texture(const Sprite& sprite, bool grey) {
    const std::shared_ptr<const std::string>& bytes = sprite.textureBytes;
    if (!bytes) return texture(sprite.texturePath, grey);
    const auto key = std::make_pair(bytes.get(), grey);
    if (auto it = memoryTextures_.find(key); it != memoryTextures_.end()) {
        // An address can be used again after its bytes are freed. The weak pointer settles it: if
        // it no longer leads to this same string, the entry belongs to an earlier one and is
        // replaced.
        if (it->second.bytes.lock() == bytes) return it->second.texture.get();
        if (it->second.texture) frameImages_.push_back(std::move(it->second.texture));  // may be drawn
        memoryTextures_.erase(it);
    }
    std::unique_ptr<RasterImage> made;
    // SDL takes the size as an int. Larger data is stored as a null image and counts as one that
    // does not load.
    if (bytes->size() <= static_cast<std::size_t>(INT32_MAX)) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        made = makeTexture(rw ? IMG_Load_RW(rw, 1) : nullptr, grey);
    }
    MemoryTexture& entry = memoryTextures_[key];
    entry = MemoryTexture{bytes, std::move(made)};
    return entry.texture.get();
}

// The lookup for drawing: on failure it logs the sprite once, by name, and returns null so that
// the caller can skip the shape.
const RasterImage* SdlRenderer::drawable(Platform& platform, const Sprite& sprite, bool grey) {
    if (!sprite.textureBytes) return drawable(platform, sprite.texturePath, grey);
    const RasterImage* tex = texture(sprite, grey);
    if (tex) return tex;
    if (platform.ui().firstReportOfBrokenImage("sprite:" + sprite.name)) {
        // checkPng looks for damage in the bytes themselves; if it finds none, the loader's own
        // message is logged instead.
        const Result<> whole = checkPng(*sprite.textureBytes);
        platform.log().error("sprite '" + sprite.name +
                             "' is not drawn: " + (whole ? std::string(IMG_GetError()) : whole.error()));
    }
    return nullptr;
}

const RasterImage* SdlRenderer::drawable(Platform& platform, const std::filesystem::path& file, bool grey) {
    const RasterImage* tex = texture(file, grey);
    if (tex) return tex;
    // The "file:" prefix keeps a path from sharing its single report with a sprite of the same
    // name.
    if (platform.ui().firstReportOfBrokenImage("file:" + file.string())) {
        const Result<> whole = checkPngFile(file);
        platform.log().error("image is not drawn: " +
                             (whole ? file.string() + ": " + std::string(IMG_GetError()) : whole.error()));
    }
    return nullptr;
}

// The font pointer in the key covers face and size, because SdlFonts keeps one open font for each
// pair. Glyphs are rendered white, so one image serves all colours: the tint comes in when it is
// drawn.
const RasterImage* SdlRenderer::glyph(TTF_Font* font, char32_t codePoint, int style) {
    const auto key = std::make_tuple(font, codePoint, style);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.get();
    std::unique_ptr<RasterImage> made;
    // The style is a setting of the shared font, so it is put back below; otherwise the next user
    // of the font, the text measurer included, would get a bold or slanted one.
    TTF_SetFontStyle(font, style);
    if (SDL_Surface* s =
            TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(codePoint), SDL_Color{255, 255, 255, 255})) {
        made = std::make_unique<RasterImage>(RasterImage::fromSurface(s));
        // A glyph without pixels is cached as null, and so is one that failed to render; callers
        // pass over both.
        if (made->empty()) made.reset();
        SDL_FreeSurface(s);
    }
    TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
    std::unique_ptr<RasterImage>& slot = glyphs_[key];
    slot = std::move(made);
    return slot.get();
}

// The text's rewritten mesh over its glyph images. The effects keep glyph order and give every
// glyph quad the same number of triangles, so glyph i owns the i-th run of them. A glyph image
// sits at the top-left of its triangles' box (shrunk back by a shader outline's width, which uv2
// carries with the packed outline colour); that outline is drawn as eight offset copies behind.
// Vertices keep their colours, so gradients show. False when the mesh does not split that way.
bool SdlRenderer::drawTextMesh(Platform& platform, const TextGraphic& text, const DrawEntry& e) {
    const std::vector<TextGlyph>& glyphs = text.layout();
    const std::vector<UIVertex> stream = text.mesh().triangleStream();
    // The triangles must divide evenly among the glyphs. Five glyphs with 20 triangles have four
    // each; with 21 the method gives up before it has drawn anything, so the caller can draw the
    // plain way.
    if (glyphs.empty() || stream.empty() || (stream.size() / 3) % glyphs.size() != 0) return false;
    const std::size_t per = stream.size() / glyphs.size();  // vertices a glyph
    const CameraView view = Camera::mainView(platform);
    const Transform& t = text.node().transform();
    // Screen pixels for one unit of the text's own space, taken from the vertical scale.
    const float pixels = t.lossyScale().y * view.pixelsPerUnit();
    const float h = view.screenHeight;
    const int ownSize = text.resolvedFontSize();
    const bool lit = flowLit(text);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const TextGlyph& g = glyphs[i];
        // Skipped glyphs still own their run of vertices, which is why the run is found from i and
        // not from a running position.
        if (g.rect.width <= 0.0f || g.codePoint == 0) continue;
        const UIVertex* run = &stream[i * per];
        float x0 = run[0].position.x, x1 = x0, y0 = run[0].position.y, y1 = y0;
        for (std::size_t k = 1; k < per; ++k) {
            x0 = std::min(x0, run[k].position.x), x1 = std::max(x1, run[k].position.x);
            y0 = std::min(y0, run[k].position.y), y1 = std::max(y1, run[k].position.y);
        }
        const float w = std::abs(run[0].uv2.y);
        // With x 0..20, y 0..30 and w = 2 the box is x 2..18, y 6..28: the bottom gives up three
        // widths and the other sides one. The max calls keep a narrow glyph's box from turning
        // inside out.
        const Rect box = Rect::fromMinMax({x0 + w, y0 + 3.0f * w},
                                          {std::max(x0 + w, x1 - w), std::max(y0 + 3.0f * w, y1 - w)});
        const float points = static_cast<float>(g.style.size > 0 ? g.style.size : ownSize);
        // The glyph is rendered at the size it has on the screen, so its image needs no scaling:
        // 24 points at 1.5 pixels a unit ask for size 36.
        const int size = std::clamp(static_cast<int>(std::lround(points * pixels)), 1, 2048);
        TTF_Font* font = fonts_.fontFor(text.font(), size, g.codePoint);
        const RasterImage* tex = font ? glyph(font, g.codePoint, 0) : nullptr;
        if (!tex) continue;
        const int tw = tex->width, th = tex->height;
        const GlyphFrame frame = glyphFrame(view, t, box, h);
        const SDL_FPoint lt = frame.origin;
        // At most two pixels more than the quad is high: an image of 40 rows in a quad 30 high
        // shows 32 of them.
        const float shownHeight = std::min(static_cast<float>(th), frame.height + 2.0f);
        if (w > 0.0f) {
            // Four channels of six bits make 24 bits, which a float holds exactly. Each is spread
            // over a byte: 63 gives 255 and 32 gives 32 * 255 / 63 = 129.
            const auto packed = static_cast<std::uint32_t>(run[0].uv2.x);
            auto channel = [&](int k) {
                return static_cast<Uint8>(((packed >> (6 * k)) & 63u) * 255u / 63u);
            };
            const SDL_Color oc = toSdl(Color32{channel(0), channel(1), channel(2), channel(3)}, e.alpha);
            // The outline's width in pixels, the step by which each copy is moved.
            const float d = w * pixels;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    if (dx == 0 && dy == 0) continue;
                    drawGlyph(raster_, *tex, frame, {lt.x + dx * d, lt.y + dy * d}, shownHeight, oc);
                }
        }
        std::vector<SDL_Vertex>& verts = verts_;
        verts.clear();
        for (std::size_t k = 0; k < per; ++k) {
            const UIVertex& v = run[k];
            // The outline effect moved the corners outwards; they are brought back to the glyph's
            // own box so that the fill is not stretched.
            const Vec3 p{std::clamp(v.position.x, box.xMin(), box.xMax()),
                         std::clamp(v.position.y, box.yMin(), box.yMax()), 0.0f};
            const SDL_FPoint sp = toSdl(view.worldToScreen(t.transformPoint(p)), h);
            // The vertex in the glyph image's own axes, which turn with the text.
            const float along =
                frame.upright ? sp.x - lt.x : (sp.x - lt.x) * frame.right.x + (sp.y - lt.y) * frame.right.y;
            const float across =
                frame.upright ? sp.y - lt.y : (sp.x - lt.x) * frame.down.x + (sp.y - lt.y) * frame.down.y;
            // The distance in pixels over the image's size gives the texture place, so a texel
            // covers one pixel. Places beyond the image are held at its edge.
            const float u = tw > 0 ? std::clamp(along / static_cast<float>(tw), 0.0f, 1.0f) : 0.0f;
            const float vv = th > 0 ? std::clamp(across, 0.0f, shownHeight) / static_cast<float>(th) : 0.0f;
            verts.push_back({sp, toSdl(v.color, e.alpha), {u, vv}});
        }
        std::vector<int>& indices = indices_;
        indices.resize(verts.size());
        // The stream holds three vertices for each triangle with none shared, so the indices just
        // count up.
        for (std::size_t k = 0; k < indices.size(); ++k) indices[k] = static_cast<int>(k);
        geometry(tex, verts, indices, e, view.screenWidth, h);
        if (lit) {
            // The glyph image is white where the glyph is: it is its own shape. A corner keeps
            // the place of its grown vertex, off by at most the outline's width.
            std::vector<float>& sweep = sweep_;
            sweep.clear();
            // uv3.x is a vertex's place along the light's path and uv3.y the length of that path.
            for (std::size_t k = 0; k < per; ++k) sweep.push_back(run[k].uv3.x);
            drawFlowBand(platform, tex, verts, indices, sweep, run[0].uv3.y, e, view.screenWidth, h);
        }
    }
    return true;
}

// Draws a text as passes over the same glyphs, from back to front: first the shadows and outlines,
// then the text's own colour. A mesh effect sends the glyphs through drawTextMesh instead. The
// caret comes last in both cases.
void SdlRenderer::drawText(Platform& platform, const TextGraphic& text, const DrawEntry& e) {
    const CameraView view = Camera::mainView(platform);
    const Transform& t = text.node().transform();
    const float pixels = t.lossyScale().y * view.pixelsPerUnit();
    const std::vector<TextGlyph>& glyphs = text.layout();
    const int ownSize = text.resolvedFontSize();
    std::vector<TextPass>& passes = passes_;
    passes.clear();
    // Most texts have no effects: their components are not listed (that allocates).
    const bool shadows = text.node().getComponent<Shadow>() != nullptr;
    if (shadows)
        for (const Shadow* s : text.node().getComponents<Shadow>()) {
            if (!s->enabled()) continue;
            const Vec2 d = s->effectDistance();
            const Color32 c = Color32::fromColor(s->effectColor());
            // Outline is a kind of Shadow, so it is tested for first: it adds four copies, one
            // towards each diagonal, where a plain shadow adds one.
            if (dynamic_cast<const Outline*>(s)) {
                for (Vec2 o : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}})
                    passes.push_back({o, c});
            } else {
                passes.push_back({d, c});
            }
        }
    // Added last so that it covers the shadows; own lets it take the glyphs' style colours.
    passes.push_back({{}, Color32::fromColor(text.color()), true});
    const float h = view.screenHeight;
    // A mesh effect other than the shadows (a gradient, a shader outline) rewrote the mesh: the
    // glyphs are drawn from its triangles, with their colours and the outline channels.
    bool fromMesh = false;
    if (text.node().getComponent<MeshEffect>())
        for (const MeshEffect* m : text.node().getComponents<MeshEffect>())
            fromMesh = fromMesh || (m->enabled() && !dynamic_cast<const Shadow*>(m));
    // When the mesh does not split into glyphs the passes are kept, and the loop below draws the
    // text without the rewritten mesh.
    if (fromMesh && drawTextMesh(platform, text, e)) passes.clear();  // the caret below is still drawn
    for (const TextPass& pass : passes) {
        for (const TextGlyph& g : glyphs) {
            if (g.rect.width <= 0.0f || g.codePoint == 0) continue;
            const float points = static_cast<float>(g.style.size > 0 ? g.style.size : ownSize);
            const int size = std::clamp(static_cast<int>(std::lround(points * pixels)), 1, 2048);
            const int style = (g.style.bold ? TTF_STYLE_BOLD : 0) | (g.style.italic ? TTF_STYLE_ITALIC : 0);
            // The offset is added in the text's own space, so a shadow grows and turns with its
            // text.
            const Rect r{g.rect.x + pass.offset.x, g.rect.y + pass.offset.y, g.rect.width, g.rect.height};
            const GlyphFrame frame = glyphFrame(view, t, r, h);
            const SDL_FPoint lt = frame.origin;
            // Together with the top-left this gives two opposite corners. In a turned text either
            // may be further left or higher, hence the min and max below.
            const SDL_FPoint rb = toSdl(view.worldToScreen(t.transformPoint({r.xMax(), r.yMin(), 0})), h);
            // Off the screen: no glyph is made (a glyph may reach a little past its quad).
            const float slack = static_cast<float>(size);
            if (std::max(lt.x, rb.x) < -slack || std::min(lt.x, rb.x) > view.screenWidth + slack ||
                std::max(lt.y, rb.y) < -slack || std::min(lt.y, rb.y) > h + slack)
                continue;
            TTF_Font* font = fonts_.fontFor(text.font(), size, g.codePoint);
            const RasterImage* tex = font ? glyph(font, g.codePoint, style) : nullptr;
            if (!tex) continue;
            const int th = tex->height;
            // The glyph keeps its own pixel size, placed at the quad's top-left and turned with it.
            const float shown = std::min(static_cast<float>(th), frame.height + 2.0f);
            Color32 tint = pass.color;
            // A glyph's style colour replaces the text's colour but keeps its fade: style alpha 1
            // in a text of alpha 0.5 draws at 0.5. Shadow passes keep the effect's colour.
            if (pass.own && g.style.color) {
                const Color base = text.color();
                tint = Color32::fromColor(
                    {g.style.color->r, g.style.color->g, g.style.color->b, g.style.color->a * base.a});
            }
            // The image is white, so the tint gives the glyph its colour, with the entry's alpha
            // applied on top.
            drawGlyph(raster_, *tex, frame, lt, shown, toSdl(tint, e.alpha));
        }
    }
    // The caret of the focused field this text shows.
    if (const InputField* field = text.node().getComponentInParent<InputField>();
        field && field->textComponent() == &text && field->caretVisible()) {
        // The caret is given in the text's own space, so its corners take the same path to the
        // screen as the glyphs and turn with them.
        const Rect c = field->caretRect();
        const SDL_Color col = toSdl(Color32::fromColor(text.color()), e.alpha);
        SDL_Vertex quad[4];
        const Vec3 corners[4] = {{c.xMin(), c.yMin(), 0},
                                 {c.xMin(), c.yMax(), 0},
                                 {c.xMax(), c.yMax(), 0},
                                 {c.xMax(), c.yMin(), 0}};
        for (int q = 0; q < 4; ++q)
            quad[q] = {toSdl(view.worldToScreen(t.transformPoint(corners[q])), h), col, {0, 0}};
        const int order[6] = {0, 1, 2, 2, 3, 0};
        raster_.geometry(nullptr, quad, 4, order, 6);
    }
}

void SdlRenderer::submit(const RasterImage* tex, const std::vector<SDL_Vertex>& verts,
                         const std::vector<int>& indices) {
    // Empty geometry is dropped here, which lets callers pass whatever a mesh or a cut has left.
    if (verts.empty() || indices.empty()) return;
    if (verts.size() > static_cast<std::size_t>(INT32_MAX) ||
        indices.size() > static_cast<std::size_t>(INT32_MAX))
        return;
    raster_.geometry(tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// A white copy of an image with the same alpha, so the light band takes the image's shape but not
// its colours. Slots are found by the image's address, and the serial tells whether it is still
// the image the copy was made from.
const RasterImage* SdlRenderer::silhouette(const RasterImage& image) {
    Silhouette& slot = silhouettes_[&image];
    if (slot.image && slot.serial == image.serial()) return slot.image.get();
    if (slot.image) frameImages_.push_back(std::move(slot.image));  // this frame may still draw it
    auto made = std::make_unique<RasterImage>();
    made->width = image.width;
    made->height = image.height;
    made->pixels.resize(image.pixels.size());
    // The alpha is in the top byte and stays: 0x80FF0000 becomes 0x80FFFFFF.
    for (std::size_t i = 0; i < image.pixels.size(); ++i) made->pixels[i] = image.pixels[i] | 0x00FFFFFFu;
    made->findOpaque();
    slot.serial = image.serial();
    slot.image = std::move(made);
    // Copies rebuilt in an old slot are counted as well; draw() empties the cache and the count
    // together.
    silhouettePixels_ += image.pixels.size();
    return slot.image.get();
}

void SdlRenderer::drawFlowBand(Platform& platform, const RasterImage* shape,
                               const std::vector<SDL_Vertex>& verts, const std::vector<int>& indices,
                               const std::vector<float>& sweep, float length, const DrawEntry& e, float width,
                               float height) {
    // Without a length there is no path to sweep along, and sweep must hold one value for each
    // vertex because both are read by the same index.
    if (!(length > 0.0f) || !std::isfinite(length) || sweep.size() != verts.size()) return;
    const double turns = platform.time().unscaledTime() / static_cast<double>(kFlowSeconds);
    // The fraction of the current turn, times the length: 2.25 turns over a length of 400 put the
    // centre at 100. The whole turns are removed in double, so a long run does not make the motion
    // coarse. Unscaled time keeps the light moving while the game's time is slowed.
    const float centre = static_cast<float>(turns - std::floor(turns)) * length;
    const float half = kFlowBandWidth * 0.5f;
    // Callers pass verts_ and indices_ as the input, so the band is built in vectors of its own.
    std::vector<SDL_Vertex>& band = bandVerts_;
    std::vector<int>& order = bandIndices_;
    band.clear();
    order.clear();
    // Each triangle is cut to the band's rising half and to its falling half; the light's alpha
    // runs linearly in s over each, so the band is a tent, brightest at its centre.
    for (std::size_t t = 0; t + 3 <= indices.size(); t += 3) {
        SweepPoint tri[3];
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            const int i = indices[t + static_cast<std::size_t>(k)];
            // A triangle with an index outside verts is left out whole, and so is one whose place
            // on the path is not finite.
            inside = inside && i >= 0 && static_cast<std::size_t>(i) < verts.size();
            if (!inside) break;
            tri[k] = {verts[static_cast<std::size_t>(i)], sweep[static_cast<std::size_t>(i)]};
        }
        if (!inside || !std::isfinite(tri[0].s) || !std::isfinite(tri[1].s) || !std::isfinite(tri[2].s))
            continue;
        for (int side = 0; side < 2; ++side) {
            const float from = side == 0 ? centre - half : centre;
            const float to = side == 0 ? centre : centre + half;
            // Each cut adds at most one corner, so a triangle grows from three to four and then to
            // five.
            SweepPoint a[5], b[5];
            int n = cutPolygon(tri, 3, from, true, a);
            n = cutPolygon(a, n, to, false, b);
            // Fewer than three corners means that this half of the band misses the triangle or
            // only touches it.
            if (n < 3) continue;
            const int base = static_cast<int>(band.size());
            for (int k = 0; k < n; ++k) {
                SDL_Vertex v = b[k].v;
                // 1 at the centre and 0 at the band's edges: with the centre at 100 and half = 20,
                // s = 110 gives 0.5.
                const float rise = std::clamp(1.0f - std::abs(b[k].s - centre) / half, 0.0f, 1.0f);
                // The vertex's alpha scales the light, so a graphic that is fading out takes the
                // light with it.
                v.color = {255, 255, 255,
                           static_cast<Uint8>(
                               std::lround(kFlowPeak * rise * static_cast<float>(v.color.a) / 255.0f))};
                band.push_back(v);
            }
            // The cut polygon is convex, so a fan from its first corner fills it: five corners
            // give the triangles 0 1 2, 0 2 3 and 0 3 4.
            for (int k = 1; k + 1 < n; ++k) order.insert(order.end(), {base, base + k, base + k + 1});
        }
    }
    geometry(shape, band, order, e, width, height);
}

// Draws triangles that may be hidden inside a mask rectangle. The raster's clip is a single
// rectangle, so the outside is drawn as up to four bands, each with the same triangles under a
// different clip. The bands do not overlap, so translucent pixels are blended once.
void SdlRenderer::geometry(const RasterImage* tex, const std::vector<SDL_Vertex>& verts,
                           const std::vector<int>& indices, const DrawEntry& e, float width, float height) {
    if (verts.empty() || indices.empty()) return;
    if (!e.outsideMask) {
        submit(tex, verts, indices);
        return;
    }
    const Bands bands = around(*e.outsideMask, width, height);
    for (int k = 0; k < bands.count; ++k) {
        const Rect& band = bands.rects[static_cast<std::size_t>(k)];
        // The entry's own clip still applies: each band is narrowed to it.
        setClip(e.clip ? e.clip->intersect(band) : band, height);
        submit(tex, verts, indices);
    }
    // The entry's clip is put back, since the same entry may draw more shapes after this one.
    setClip(e.clip, height);
}

// Draws a world renderer by its kind: particles, a posed skeleton or mesh, a line, or a sprite.
// Each kind fills verts and indices in screen pixels and goes through geometry(), so the entry's
// clip and mask hold for all of them. Other kinds draw nothing.
void SdlRenderer::drawRenderer(Platform& platform, const DrawEntry& e) {
    const CameraView view = Camera::mainView(platform);
    const float h = view.screenHeight;
    const Renderer& r = *e.renderer;
    const std::shared_ptr<Material>& material = r.sharedMaterial();
    const RasterImage* materialTex =
        material && !material->mainImage.empty() ? texture(material->mainImage, material->grey) : nullptr;
    std::vector<SDL_Vertex>& verts = verts_;
    std::vector<int>& indices = indices_;
    // t is null when the vertices are already in world space, as a line's are.
    auto emitMesh = [&](const Mesh& mesh, const Transform* t) {
        verts.clear();
        indices.clear();
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vec3 world = t ? t->transformPoint(mesh.vertices[i]) : mesh.vertices[i];
            // A mesh without colours is white and shows its texture unchanged; one with colours
            // must have one for each vertex, and the same goes for uv.
            const Color32 c = mesh.colors.empty() ? Color32{255, 255, 255, 255} : mesh.colors[i];
            const Vec2 uv = mesh.uv.empty() ? Vec2{} : mesh.uv[i];
            // A mesh counts v from the bottom and an image its rows from the top, hence 1 - v.
            verts.push_back({toSdl(view.worldToScreen(world), h), toSdl(c, 1.0f), {uv.x, 1.0f - uv.y}});
        }
        for (uint32_t i : mesh.triangles) indices.push_back(static_cast<int>(i));
        geometry(materialTex, verts, indices, e, view.screenWidth, h);
    };
    if (const auto* pr = dynamic_cast<const ParticleSystemRenderer*>(&r)) {
        const ParticleSystem* system = pr->node().getComponent<ParticleSystem>();
        if (!system) return;
        particlesOf(*system, particleStyle_, particles_);
        for (const Particle& p : particles_) {
            const SDL_Color c = toSdl(Color32::fromColor(p.color), 1.0f);
            const float half = p.size * 0.5f;
            verts.clear();
            // The square lies along the world's x and y axes around the particle's position; it
            // does not turn with the emitter's node.
            const float xs[4] = {-half, -half, half, half};
            const float ys[4] = {-half, half, half, -half};
            const float us[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            const float vs[4] = {1.0f, 0.0f, 0.0f, 1.0f};
            for (int i = 0; i < 4; ++i) {
                const Vec3 at{p.position.x + xs[i], p.position.y + ys[i], p.position.z};
                verts.push_back({toSdl(view.worldToScreen(at), h), c, {us[i], vs[i]}});
            }
            indices.assign({0, 1, 2, 2, 3, 0});
            // Each particle is sent on its own, because verts is filled again for the next one.
            geometry(materialTex, verts, indices, e, view.screenWidth, h);
        }
        return;
    }
    if (const auto* mr = dynamic_cast<const MeshRenderer*>(&r)) {
        // A world skeleton draws through the mesh renderer on its node: its slots, posed.
        const SkeletonAnimation* sk = mr->node().getComponent<SkeletonAnimation>();
        // Without a usable skeleton, or with one that has no slots, the renderer's plain mesh is
        // drawn instead.
        if (sk && sk->valid() && sk->enabled() && !sk->skeleton()->data().slots().empty()) {
            const Transform& t = mr->node().transform();
            const bool grey = material && material->grey;
            for (const SlotQuad& q : sk->skeleton()->slotQuads()) {
                const std::shared_ptr<const Sprite> sprite =
                    q.sprite.empty() ? nullptr : platform.ui().sprite(q.sprite);
                const Rect uv = spriteUv(sprite.get());
                const Vec2 uvs[4] = {{uv.xMin(), uv.yMin()},
                                     {uv.xMin(), uv.yMax()},
                                     {uv.xMax(), uv.yMax()},
                                     {uv.xMax(), uv.yMin()}};
                const SDL_Color c = toSdl(Color32::fromColor(q.color), 1.0f);
                verts.clear();
                for (int k = 0; k < 4; ++k) {
                    // Slot corners are in the skeleton's own space; the node's transform places
                    // them in the world.
                    const Vec3 world = t.transformPoint({q.corners[k].x, q.corners[k].y, 0.0f});
                    verts.push_back({toSdl(view.worldToScreen(world), h), c, {uvs[k].x, 1.0f - uvs[k].y}});
                }
                indices.assign({0, 1, 2, 2, 3, 0});
                const RasterImage* tex = sprite ? drawable(platform, *sprite, grey) : materialTex;
                // A sprite whose image failed to load leaves its slot out. A slot without a sprite
                // is still drawn, with the material's image.
                if (sprite && !tex) continue;
                geometry(tex, verts, indices, e, view.screenWidth, h);
            }
            return;
        }
        if (mr->mesh()) emitMesh(*mr->mesh(), &mr->node().transform());
        return;
    }
    if (const auto* lr = dynamic_cast<const LineRenderer*>(&r)) {
        emitMesh(lr->worldMesh(), nullptr);
        return;
    }
    const auto* sr = dynamic_cast<const SpriteRenderer*>(&r);
    if (!sr) return;
    const Transform& t = sr->node().transform();
    const Vec2 s = sr->size();
    const RasterImage* tex =
        sr->sprite() ? drawable(platform, *sr->sprite(), material && material->grey) : materialTex;
    // A missing image would otherwise show as a plain coloured rectangle.
    if (sr->sprite() && !tex) return;
    const SDL_Color c = toSdl(Color32::fromColor(sr->color()), 1.0f);
    verts.clear();
    // A unit square around the node, scaled by the sprite's size. The corner (-0.5, 0.5) is the
    // top left and gets texture place (0, 0).
    const float xs[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
    const float ys[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint p = toSdl(view.worldToScreen(t.transformPoint({xs[i] * s.x, ys[i] * s.y, 0})), h);
        verts.push_back({p, c, {xs[i] + 0.5f, 0.5f - ys[i]}});
    }
    indices.assign({0, 1, 2, 2, 3, 0});
    // A "_ClipRange" window (the masked board background's): the sprite shows only around it, as
    // its shader draws it, with a hard edge.
    if (const std::optional<Vec4> range = material ? material->vector("_ClipRange") : std::nullopt;
        range && !e.outsideMask && range->z > 0.0f && range->w > 0.0f) {
        // The window is centred at -xy / zw and reaches 1 / zw to each side, in 0..1 across the
        // sprite. The range (-2, -2, 4, 4) gives centre 0.5 and reach 0.25, so 0.25..0.75. Less
        // 0.5 that is -0.25..0.25 of the size: the middle half is left out.
        const float a = 1.0f / range->z;
        const float b = 1.0f / range->w;
        const Vec2 centre{-range->x * a, -range->y * b};
        const Vec2 lo = view.worldToScreen(
            t.transformPoint({(centre.x - a - 0.5f) * s.x, (centre.y - b - 0.5f) * s.y, 0}));
        const Vec2 hi = view.worldToScreen(
            t.transformPoint({(centre.x + a - 0.5f) * s.x, (centre.y + b - 0.5f) * s.y, 0}));
        // The draw list is shared and constant, so the window goes into a copy of the entry.
        DrawEntry windowed = e;
        // A mirrored sprite swaps the two corners on the screen; min and max put them in order.
        windowed.outsideMask = Rect::fromMinMax({std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                                                {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
        geometry(tex, verts, indices, windowed, view.screenWidth, h);
        return;
    }
    geometry(tex, verts, indices, e, view.screenWidth, h);
}

// Draws one whole frame. The caches are trimmed first, while the raster holds none of their
// images. Entries are then drawn in list order, so later ones cover earlier ones.
void SdlRenderer::draw(Platform& platform) {
    const CameraView view = Camera::mainView(platform);
    const float h = view.screenHeight;
    Color bg = Color::black();
    if (const Camera* cam = Camera::main(platform)) bg = cam->backgroundColor();
    const Color32 b = Color32::fromColor(bg);
    // Every glyph of a huge Chinese text would stay otherwise; start again when the cache is full
    // (between frames: a frame's glyphs are drawn at its end).
    if (glyphs_.size() >= kMaxGlyphTextures) glyphs_.clear();
    // Like the glyphs, the white copies may only be dropped between frames, because a frame's
    // triangles refer to them until endFrame.
    if (silhouettePixels_ >= kMaxSilhouettePixels) {
        silhouettes_.clear();
        silhouettePixels_ = 0;
    }
    if (!beginFrame(static_cast<int>(view.screenWidth), static_cast<int>(h))) return;
    raster_.clear({b.r, b.g, b.b, b.a});
    std::vector<SDL_Vertex>& verts = verts_;
    std::vector<int>& indices = indices_;
    // Holding the shared pointer keeps the entries alive for the loop, even if the list is rebuilt
    // meanwhile.
    const std::shared_ptr<const std::vector<DrawEntry>> list = platform.ui().drawList();
    for (const DrawEntry& e : *list) {
        // Set for each entry, also when it has no clip, so that the clip of the entry before does
        // not linger.
        setClip(e.clip, h);
        if (e.renderer) {
            drawRenderer(platform, e);
            continue;
        }
        const Graphic* g = e.graphic;
        if (const auto* text = dynamic_cast<const TextGraphic*>(g)) {
            drawText(platform, *text, e);
            continue;
        }
        const RasterImage* tex = nullptr;
        if (const auto* img = dynamic_cast<const Image*>(g); img && img->sprite()) {
            tex = drawable(platform, *img->sprite(), isGrey(*g));
            // A picture that cannot be shown is left out; its mesh without an image would be a
            // plain coloured block.
            if (!tex) continue;
        } else if (const auto* raw = dynamic_cast<const RawImage*>(g); raw && !raw->texture().empty()) {
            tex = drawable(platform, raw->texture(), isGrey(*g));
            if (!tex) continue;
        } else if (const auto* sk = dynamic_cast<const SkeletonGraphic*>(g)) {
            drawSkeleton(platform, *sk, e);
            continue;
        }
        const VertexHelper& mesh = g->mesh();
        const Transform& t = g->node().transform();
        verts.clear();
        indices.clear();
        for (const UIVertex& v : mesh.vertices()) {
            const SDL_FPoint p = toSdl(view.worldToScreen(t.transformPoint(v.position)), h);
            Color32 c = v.color;
            // With a texture the grey version of the image has done this already; a plain shape
            // has only its vertex colours to turn grey.
            if (!tex && isGrey(*g)) {
                const auto l = static_cast<uint8_t>(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
                c = {l, l, l, c.a};
            }
            verts.push_back({p, toSdl(c, e.alpha), {v.uv0.x, 1.0f - v.uv0.y}});
        }
        for (uint32_t i : mesh.indices()) indices.push_back(static_cast<int>(i));
        submit(tex, verts, indices);
        if (flowLit(*g) && !mesh.vertices().empty()) {
            std::vector<float>& sweep = sweep_;
            sweep.clear();
            for (const UIVertex& v : mesh.vertices()) sweep.push_back(v.uv3.x);
            // A textured graphic lends the band its outline through the white copy; a plain one is
            // lit over its whole mesh.
            drawFlowBand(platform, tex ? silhouette(*tex) : nullptr, verts, indices, sweep,
                         mesh.vertices().front().uv3.y, e, view.screenWidth, h);
        }
    }
    // The overlay is not part of the list, so the last entry's clip must not cut it.
    raster_.setClip(nullptr);
    drawOverlay(platform);
    endFrame();
    // Comes after endFrame, the last point at which the raster may read these images.
    frameImages_.clear();
}

// Draws a UI skeleton quad by quad, since each slot may take its sprite from a different image.
// The quads come in the mesh's order, so later slots cover earlier ones.
void SdlRenderer::drawSkeleton(Platform& platform, const SkeletonGraphic& sk, const DrawEntry& e) {
    const CameraView view = Camera::mainView(platform);
    const float h = view.screenHeight;
    const VertexHelper& mesh = sk.mesh();
    const Transform& t = sk.node().transform();
    const bool grey = isGrey(sk);
    const std::vector<std::shared_ptr<const Sprite>>& sprites = sk.quadSprites();
    const std::size_t quads = mesh.currentVertCount() / 4;
    // A mesh effect may have changed the quads: then they all take the first quad's sprite.
    const bool perQuad = sprites.size() == quads && mesh.indices().size() == quads * 6;
    std::vector<SDL_Vertex>& verts = verts_;
    std::vector<int>& indices = indices_;
    auto vertexOf = [&](const UIVertex& v) {
        const SDL_FPoint p = toSdl(view.worldToScreen(t.transformPoint(v.position)), h);
        Color32 c = v.color;
        if (grey) {
            const auto l = static_cast<uint8_t>(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
            c = {l, l, l, c.a};
        }
        return SDL_Vertex{p, toSdl(c, e.alpha), {v.uv0.x, 1.0f - v.uv0.y}};
    };
    if (!perQuad) {
        verts.clear();
        indices.clear();
        for (const UIVertex& v : mesh.vertices()) verts.push_back(vertexOf(v));
        for (uint32_t i : mesh.indices()) indices.push_back(static_cast<int>(i));
        const std::shared_ptr<const Sprite>& first = sprites.empty() ? nullptr : sprites.front();
        const RasterImage* tex = first ? drawable(platform, *first, grey) : nullptr;
        // Here one image serves the whole mesh, so without it nothing is drawn.
        if (first && !tex) return;
        geometry(tex, verts, indices, e, view.screenWidth, h);
        return;
    }
    for (std::size_t q = 0; q < quads; ++q) {
        verts.clear();
        // Vertices q * 4 to q * 4 + 3 belong to quad q, which is why the index order below can
        // start at 0 each time.
        for (std::size_t k = 0; k < 4; ++k) verts.push_back(vertexOf(mesh.vertex(q * 4 + k)));
        indices.assign({0, 1, 2, 2, 3, 0});
        const RasterImage* tex = sprites[q] ? drawable(platform, *sprites[q], grey) : nullptr;
        // A slot whose image is broken is left out on its own and the others are still drawn.
        if (sprites[q] && !tex) continue;
        geometry(tex, verts, indices, e, view.screenWidth, h);
    }
}

void SdlRenderer::drawOverlay(Platform& platform) {
    for (const DebugWireBox& box : platform.ui().debugOverlay().wireBoxes()) {
        const Color32 c = Color32::fromColor(box.color);
        const SDL_Color colour{c.r, c.g, c.b, c.a};
        // Overlay rectangles are used as they are, with y counted downwards: they do not go
        // through toSdl.
        const float x0 = box.rect.x, y0 = box.rect.y, x1 = box.rect.x + box.rect.width,
                    y1 = box.rect.y + box.rect.height;
        constexpr float kLine = 2.0f;  // pixels
        // Four thin strips along the inside of the box; without an image the raster fills them
        // with the plain colour.
        raster_.rect(nullptr, x0, y0, x1, y0 + kLine, 0, 0, 0, 0, colour);
        raster_.rect(nullptr, x0, y1 - kLine, x1, y1, 0, 0, 0, 0, colour);
        raster_.rect(nullptr, x0, y0, x0 + kLine, y1, 0, 0, 0, 0, colour);
        raster_.rect(nullptr, x1 - kLine, y0, x1, y1, 0, 0, 0, 0, colour);
    }
    for (const DebugLabel& label : platform.ui().debugOverlay().labels()) {
        if (label.text.empty()) continue;
        // The label is drawn with one font, so one sample character has to choose it. A byte of
        // 0x80 or more means that the UTF-8 text goes beyond ASCII.
        char32_t sample = U'a';
        for (unsigned char c : label.text) {
            if (c >= 0x80) {
                sample = U'\u4E2D';  // a Chinese text needs the fallback font
                break;
            }
        }
        TTF_Font* font = fonts_.fontFor("", std::clamp(label.fontSize, 1, 512), sample);
        if (!font) continue;
        const Color32 c = Color32::fromColor(label.color);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, label.text.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
        if (!s) continue;
        auto image = std::make_unique<RasterImage>(RasterImage::fromSurface(s));
        SDL_FreeSurface(s);
        if (image->empty()) continue;
        const SDL_FRect dst{label.rect.x, label.rect.y, static_cast<float>(image->width),
                            static_cast<float>(image->height)};
        // White leaves the image as it is: the label's colour was already used when the text was
        // rendered.
        raster_.copy(*image, {0, 0, image->width, image->height}, dst, {255, 255, 255, 255});
        // The image is made for this frame alone, and the raster may read it until endFrame.
        frameImages_.push_back(std::move(image));
    }
}

// A memory surface with a software renderer that draws on it. If the surface cannot be made, both
// stay null.
OffscreenCanvas::OffscreenCanvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenCanvas::~OffscreenCanvas() {
    // The renderer draws on the surface, so it is destroyed first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Returns false without a surface or when writing fails; SDL_image reports success as 0.
bool OffscreenCanvas::savePng(const std::filesystem::path& file) const {
    if (!surface_) return false;
    return IMG_SavePNG(surface_, file.c_str()) == 0;
}

}  // namespace m3::plat
