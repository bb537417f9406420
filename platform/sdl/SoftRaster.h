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

// An image ready to draw: ARGB8888 words, straight alpha, rows without padding.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool opaque = false;  // every alpha is 255: drawn unmodulated it is a plain copy

    // The surface's pixels (any format), or an empty image when it cannot be converted.
    static RasterImage fromSurface(SDL_Surface* surface);
    bool empty() const { return width <= 0 || height <= 0; }
    void findOpaque();  // sets opaque from the pixels
};

class SoftRaster {
public:
    // pitch in bytes, a multiple of 4; the pixels stay the caller's.
    void setTarget(std::uint32_t* pixels, int width, int height, int pitch);
    void setClip(const SDL_Rect* clip);    // null: the whole target; an empty rectangle: nothing
    void setSimd(bool on) { simd_ = on; }  // the plain rows give the same bytes (tests compare)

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
    };
    bool quad(const RasterImage* image, const SDL_Vertex* v[6]);
    void triangle(const RasterImage* image, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void row(std::uint32_t* dst, const std::uint32_t* src, const std::uint32_t* columns, int count,
             bool contiguous, SDL_Color mod, bool copyOnly);
    void solidRow(std::uint32_t* dst, int count, SDL_Color c);

    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;  // in words
    Box clip_;
    bool simd_ = true;
    std::vector<std::uint32_t> columns_;  // texel column of each drawn column, kept between draws
};

}  // namespace m3::plat
