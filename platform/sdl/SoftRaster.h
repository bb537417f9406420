#pragma once

// SoftRaster: our own drawing into 32-bit ARGB8888 pixels (the frame of SdlRenderer, for the
// software surface and for the window's streaming texture). Sampling is nearest, at pixel
// centres; blending is SDL's "blend" mode (colour over by its alpha, alpha = a + dst.a (1 - a))
// in exact integer steps, so the SSE2 rows and the plain rows give the same bytes.
//
// Coverage: a pixel is drawn when its centre lies inside the shape (left and top edges in, right
// and bottom out), so two triangles sharing an edge neither overlap nor leave a seam, and a
// rectangle drawn as a rectangle covers what its two triangles would.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace m3::plat {

// An image ready to draw: ARGB8888 words, straight alpha, rows without padding. Each object
// (and each copy) has its own serial, renewed by findOpaque(): call it after changing pixels.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool opaque = false;  // every alpha is 255: drawn unmodulated it is a plain copy
    // Colours times alpha (left empty when opaque): drawn unmodulated, a blend is one product.
    std::vector<std::uint32_t> premultiplied;

    // The surface's pixels (any format), or an empty image when it cannot be converted.
    static RasterImage fromSurface(SDL_Surface* surface);
    // No pixels, or fewer than its size needs (a moved-from image): drawn as nothing.
    bool empty() const {
        return width <= 0 || height <= 0 ||
               pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    void findOpaque();  // sets opaque and the premultiplied copy from the pixels
    std::uint64_t serial() const { return serial_.value; }

private:
    struct Serial {  // a fresh value for every object and copy; a move takes it along
        Serial() : value(next()) {}
        Serial(const Serial&) : value(next()) {}
        Serial(Serial&& o) noexcept : value(o.value) { o.value = next(); }
        Serial& operator=(const Serial&) {
            value = next();
            return *this;
        }
        Serial& operator=(Serial&& o) noexcept {
            value = o.value;
            o.value = next();
            return *this;
        }
        ~Serial() = default;
        static std::uint64_t next();
        std::uint64_t value;
    };
    Serial serial_;
};

class SoftRaster {
public:
    // pitch in bytes, a multiple of 4; the pixels stay the caller's.
    void setTarget(std::uint32_t* pixels, int width, int height, int pitch);
    void setClip(const SDL_Rect* clip);    // null: the whole target; an empty rectangle: nothing
    void setSimd(bool on) { simd_ = on; }  // the plain rows give the same bytes (tests compare)
    // Shortcuts that leave the bytes as they are (on unless a test compares): a clear is left
    // out when an opaque copy covers the whole target first; an opaque copy repeated with the
    // same image and placement redraws only what was drawn over it since; an opaque image
    // scaled the same way twice running is sampled once into a copy of at most the target's size.
    void setReuse(bool on);  // off: frames are drawn whole, too

    // A frame recorded, then drawn at endFrame only where it differs from the frame drawn last on
    // the same target (same pixels, size and pitch): elsewhere the target still holds the right
    // pixels, as long as nothing else wrote them (else forgetFrame()). A frame that does not begin
    // with a clear is drawn whole. The images drawn must live, unchanged, until endFrame.
    void beginFrame(std::uint32_t* pixels, int width, int height, int pitch);
    // Draws the recorded frame and lets the target go; the boxes drawn again, disjoint (none when
    // nothing changed).
    const std::vector<SDL_Rect>& endFrame();
    void forgetFrame();  // the target's pixels changed elsewhere: the next frame is drawn whole

    void clear(SDL_Color c);  // the whole target, the clip left aside, no blending
    // Triangles in target pixels (y down), uv in 0..1 across the image, each vertex's colour
    // times the image (or the colour alone without one); an empty index list takes the
    // vertices three by three. Two triangles forming an axis-aligned rectangle of one colour
    // whose uv follow its sides are drawn as that rectangle. Indices outside the vertices: nothing.
    void geometry(const RasterImage* image, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                  int indexCount);
    // SDL_RenderCopyF's placement: the destination's corner and size cut to whole pixels, the
    // source rectangle stretched over it.
    void copy(const RasterImage& image, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod);
    // An axis-aligned rectangle from (x0, y0) to (x1, y1) with uv (u0, v0) at the first corner
    // and (u1, v1) at the second (either may be the larger: flips).
    void rect(const RasterImage* image, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
              float v1, SDL_Color c);

private:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // An opaque image's placement: the image and the rectangle's corners and uv.
    struct Placement {
        std::uint64_t serial = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0, u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool operator==(const Placement&) const = default;
    };
    struct Sampled {  // an opaque image sampled over its placement's pixels on the target
        Placement placement;
        Box box;
        std::vector<std::uint32_t> pixels;
        std::uint64_t used = 0;
    };
    static constexpr int kSampled = 2;
    static constexpr std::size_t kDamageBoxes = 8;        // more are merged into their neighbours
    static constexpr int kResync = 24;                    // ops looked ahead for a match after a change
    static constexpr long long kStreamBytes = 4ll << 20;  // copies this big go round the cache

    // One drawing call of a recorded frame: what it draws and the pixels it may touch.
    struct Op {
        enum class Kind : std::uint8_t { Clear, Rect, Mesh };
        Kind kind = Kind::Clear;
        bool indexed = false;
        SDL_Color color{};
        const RasterImage* image = nullptr;  // this frame's only
        std::uint64_t serial = 0;            // the image's, 0 without one
        Box clip;
        Box box;
        float r[8] = {};                                                 // a rectangle's corners and uv
        std::uint32_t vertex = 0, vertices = 0, index = 0, indices = 0;  // a mesh's, in the frame's lists
        std::uint64_t hash = 0;
    };
    struct Recorded {
        std::vector<Op> ops;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void clear() {
            ops.clear();
            vertices.clear();
            indices.clear();
        }
    };

    void drawRect(const RasterImage* image, float x0, float y0, float x1, float y1, float u0, float v0,
                  float u1, float v1, SDL_Color c);
    void drawGeometry(const RasterImage* image, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);
    void drawClear(SDL_Color c);
    void record(Op op);
    bool same(const Op& now, const Op& before) const;
    void damage(const Box& b);
    void replay(const Box& region);

    void attach(std::uint32_t* pixels, int width, int height, int pitch);
    void flushClear();
    void touched(const Box& b);  // drawn over: later repeated copies redraw there
    bool quad(const RasterImage* image, const SDL_Vertex* v[6]);
    void triangle(const RasterImage* image, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void row(std::uint32_t* dst, const std::uint32_t* src, const std::uint32_t* columns, int count,
             bool contiguous, SDL_Color mod, bool copyOnly);
    void premultipliedRow(std::uint32_t* dst, const std::uint32_t* src, const std::uint32_t* columns,
                          int count, bool contiguous);
    void solidRow(std::uint32_t* dst, int count, SDL_Color c);

    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;  // in words
    Box clip_;
    bool simd_ = true;
    bool reuse_ = true;
    std::vector<std::uint32_t> columns_;  // texel column of each drawn column, kept between draws
    bool clearPending_ = false;
    std::uint32_t clearColor_ = 0;
    bool haveBase_ = false;  // the last opaque copy, the pixels it covered and what was drawn since
    Placement base_;
    Box baseBox_;
    Box dirty_;
    Placement lastScaled_;  // a scaled opaque copy seen once
    Sampled sampled_[kSampled];
    std::uint64_t uses_ = 0;
    Box region_;  // what a clear fills: the whole target, or the box being drawn again
    bool recording_ = false;
    Recorded frames_[2];  // this frame's and the last drawn one's
    int now_ = 0;
    bool lastValid_ = false;  // the target holds what the last recorded frame drew
    const std::uint32_t* lastPixels_ = nullptr;
    int lastWidth_ = 0, lastHeight_ = 0, lastPitch_ = 0;
    std::vector<Box> damage_;
    std::vector<SDL_Rect> damageRects_;
};

}  // namespace m3::plat
