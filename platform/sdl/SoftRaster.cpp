/*
 * Rasterises rectangles and triangles on the CPU into 32-bit ARGB pixels. Between beginFrame() and
 * endFrame() the calls clear(), rect() and geometry() record operations; endFrame() compares them
 * with the previous frame's, collects the boxes where the two differ, and replays the list clipped
 * to each box. Outside a frame the same calls draw at once. Recorded operations point to their
 * images, which must therefore live until endFrame() returns. A delayed clear, a remembered base
 * copy and stored scaled copies save repeated writes, and each has to leave the same pixels as the
 * plain path.
 */
#include "platform/sdl/SoftRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
// Where it stays undefined, the #if tests below read it as 0 and the plain loops do all the work.
#define M3_RASTER_SSE2 1
#endif

namespace m3::plat {
namespace {

// a * b / 255, rounded to nearest, exact for bytes; the SSE2 rows use the same steps in 16 bits.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    // Adding 128 rounds, and the two shifts divide by 255: for 200 and 100, t is 20128, t >> 8 is
    // 78, and 20206 >> 8 gives 78, where the exact quotient is 78.4.
    const std::uint32_t t = a * b + 128u;
    return (t + (t >> 8)) >> 8;
}

inline std::uint32_t pack(SDL_Color c) {
    // Alpha is the top byte and blue the lowest, the layout that over(), findOpaque() and the SSE2
    // lanes all count on.
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// The texel s times the modulation m, blended over d.
inline std::uint32_t over(std::uint32_t d, std::uint32_t s, SDL_Color m) {
    // The texel's alpha times the modulation's weighs the source, and the rest of 255 weighs the
    // target. The weights add up to 255, so no channel can pass 255 and carry into its neighbour.
    // With sa at 128, white over opaque black gives 128 in each colour and 128 + 127 = 255 in
    // alpha.
    const std::uint32_t sa = mul255(s >> 24, m.a);
    const std::uint32_t inv = 255u - sa;
    const std::uint32_t r = mul255(mul255((s >> 16) & 255u, m.r), sa) + mul255((d >> 16) & 255u, inv);
    const std::uint32_t g = mul255(mul255((s >> 8) & 255u, m.g), sa) + mul255((d >> 8) & 255u, inv);
    const std::uint32_t b = mul255(mul255(s & 255u, m.b), sa) + mul255(d & 255u, inv);
    const std::uint32_t a = sa + mul255(d >> 24, inv);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

#if M3_RASTER_SSE2
// The constants for one row of blending, set up once before the loop. The modulation is stored
// twice because half() works on two pixels at a time, with blue in the lowest lane.
struct Sse {
    __m128i zero = _mm_setzero_si128();
    __m128i c128 = _mm_set1_epi16(128);
    __m128i c255 = _mm_set1_epi16(255);
    __m128i c257 = _mm_set1_epi16(257);
    __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    __m128i mod;

    explicit Sse(SDL_Color m) : mod(_mm_set_epi16(m.a, m.r, m.g, m.b, m.a, m.r, m.g, m.b)) {}

    // mul255 in each lane: (t + (t >> 8)) >> 8 equals (t * 257) >> 16 for every 16-bit t.
    __m128i mul(__m128i a, __m128i b) const {
        // The low half of the product is enough: 255 * 255 + 128 is 65153, which still fits an
        // unsigned 16-bit lane.
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a, b), c128), c257);
    }
    // Two pixels as eight 16-bit lanes (b, g, r, a, b, g, r, a).
    __m128i half(__m128i s, __m128i d) const {
        s = mul(s, mod);
        // 0xFF picks lane 3 for all four places, which spreads each pixel's alpha over its own
        // four lanes.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i inv = _mm_sub_epi16(c255, a);
        // The source's alpha lane becomes 255 before the multiplication, so the result there is
        // the alpha itself and not its square, just as over() adds sa unweighted.
        const __m128i src = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), _mm_and_si128(alphaLanes, c255));
        return _mm_add_epi16(mul(src, a), mul(d, inv));
    }
    // Widens the bytes to 16 bits, blends two pixels at a time and packs them again. The sums stay
    // within 255, so the saturating pack changes nothing.
    __m128i four(__m128i s, __m128i d) const {
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        return _mm_packus_epi16(lo, hi);
    }
};

// Whether all four texels vanish under the modulation (their alphas 0, or the modulation's).
inline bool invisible(__m128i s) {
    // The shift leaves each alpha alone in its 32-bit lane. A mask of 0xFFFF means that all
    // sixteen bytes compared equal, so all four alphas are zero.
    const __m128i alphas = _mm_srli_epi32(s, 24);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_setzero_si128())) == 0xFFFF;
}
#endif

// The whole pixel whose centre is the first at or after the coordinate, clamped; NaN gives lo.
int firstCentre(double v, int lo, int hi) {
    // Pixel x has its centre at x + 0.5, so 2.5 gives pixel 2 and 2.6 gives pixel 3. Callers use
    // the result as an included start and an excluded end, which lets two shapes that share an
    // edge cover each pixel once. Clamping before the cast keeps huge coordinates from overflowing
    // the int.
    const double c = std::ceil(v - 0.5);
    if (!(c > lo)) return lo;
    if (c > hi) return hi;
    return static_cast<int>(c);
}

// floor(t) clamped to 0..size-1 (NaN gives 0); above 0 the cut toward zero is the floor.
inline int clampIndex(double t, int size) {
    if (!(t > 0.0)) return 0;
    if (t >= size - 1) return size - 1;
    return static_cast<int>(t);
}

// A row copy that does not pull the target into the cache first: for copies of most of a
// target too big for it, where the plain copy would read every line before writing it.
void streamRow(std::uint32_t* dst, const std::uint32_t* src, int count) {
#if M3_RASTER_SSE2
    int i = 0;
    // Streaming stores need a 16-byte aligned address, so up to three pixels are written singly
    // first. The source may lie at another alignment, hence the unaligned load. The caller issues
    // the fence once its rows are done.
    for (; i < count && (reinterpret_cast<std::uintptr_t>(dst + i) & 15u) != 0; ++i) dst[i] = src[i];
    for (; i + 4 <= count; i += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    for (; i < count; ++i) dst[i] = src[i];
#else
    std::memcpy(dst, src, static_cast<std::size_t>(count) * 4u);
#endif
}

bool finite(const SDL_Vertex& v) {
    // The colours are bytes and cannot be anything but finite, so the four floats are the ones to
    // test.
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.tex_coord.x) &&
           std::isfinite(v.tex_coord.y);
}

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

std::uint64_t RasterImage::Serial::next() {
    // Counting starts at 1, which leaves 0 to mean no image in record() and an empty slot in
    // sampled_. Relaxed order is enough, since the numbers need only be distinct.
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

// Copies the surface and leaves it to the caller. A null surface, a failed conversion or a failed
// lock gives an empty image, which the drawing calls skip.
RasterImage RasterImage::fromSurface(SDL_Surface* surface) {
    RasterImage image;
    if (!surface) return image;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return image;
    if (argb->w > 0 && argb->h > 0 && SDL_LockSurface(argb) == 0) {
        image.width = argb->w;
        image.height = argb->h;
        image.pixels.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
        // Row by row, because the surface's pitch may be larger than the width times four, while
        // the image is stored without gaps.
        for (int y = 0; y < argb->h; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
            std::memcpy(&image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->w)], row,
                        static_cast<std::size_t>(argb->w) * 4u);
        }
        SDL_UnlockSurface(argb);
        image.findOpaque();
    }
    SDL_FreeSurface(argb);
    return image;
}

// Has to run again whenever the pixels change: the new serial is what tells the recorded frames
// and the stored copies that the image is a different one. It also decides between the copying and
// the blending path in drawRect().
void RasterImage::findOpaque() {
    serial_.value = Serial::next();
    opaque = !pixels.empty() &&
             std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return (p >> 24) == 255u; });
    premultiplied.clear();
    // An opaque image keeps premultiplied empty, so drawRect()'s comparison of the sizes turns
    // that path down.
    if (opaque) return;
    premultiplied.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i], a = p >> 24;
        // Alpha stays as it is and the colours are scaled by it: red 255 at alpha 128 is stored as
        // 128.
        premultiplied[i] = (a << 24) | (mul255((p >> 16) & 255u, a) << 16) |
                           (mul255((p >> 8) & 255u, a) << 8) | mul255(p & 255u, a);
    }
}

void SoftRaster::setTarget(std::uint32_t* pixels, int width, int height, int pitch) {
    if (recording_) {  // a frame left unfinished draws nothing
        recording_ = false;
        frames_[now_].clear();
    }
    attach(pixels, width, height, pitch);
    // The new target need not hold the last recorded frame, so the next endFrame() has to draw
    // everything.
    lastValid_ = false;
}

void SoftRaster::attach(std::uint32_t* pixels, int width, int height, int pitch) {
    // A clear still pending belongs to the old target and is written there before the pointer
    // changes.
    flushClear();
    haveBase_ = false;
    dirty_ = {};
    // The pitch arrives in bytes and is kept in pixels, so it must divide by four. A target that
    // fails any of these tests leaves pixels_ null and both sizes 0, and the drawing calls then
    // return early.
    const bool ok = pixels && width > 0 && height > 0 && pitch >= width * 4 && pitch % 4 == 0;
    pixels_ = ok ? pixels : nullptr;
    width_ = ok ? width : 0;
    height_ = ok ? height : 0;
    pitch_ = ok ? pitch / 4 : 0;
    region_ = {0, 0, width_, height_};
    setClip(nullptr);
    // Samples outlive a frame's target being let go; a smaller next target drops those past it.
    for (Sampled& sampled : sampled_) {
        if (ok && (sampled.box.x1 > width_ || sampled.box.y1 > height_)) sampled = Sampled{};
    }
}

// Switching off also makes drawClear() fill at once and sends opaque copies through the plain
// rows, so the shortcuts are all out of the comparison. The forgotten last frame makes the next
// one draw whole.
void SoftRaster::setReuse(bool on) {
    flushClear();
    reuse_ = on;
    lastValid_ = false;
    haveBase_ = false;
    dirty_ = {};
}

// Writes the clear that drawClear() put off. Whatever blends with the target, or covers just a
// part of the region, has to call this first, or it would mix with old pixels and then be wiped by
// the late clear.
void SoftRaster::flushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    if (!pixels_) return;
    for (int y = region_.y0; y < region_.y1; ++y) {
        std::uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        std::fill(row + region_.x0, row + region_.x1, clearColor_);
    }
}

// Grows dirty_, the joint box of what was drawn over the base copy since it was made. A drawing
// path that leaves this out would keep its pixels on screen when the same base copy comes again.
// Without a base there is nothing to track.
void SoftRaster::touched(const Box& b) {
    if (!haveBase_ || b.empty()) return;
    if (dirty_.empty()) {
        dirty_ = b;
        return;
    }
    dirty_ = {std::min(dirty_.x0, b.x0), std::min(dirty_.y0, b.y0), std::max(dirty_.x1, b.x1),
              std::max(dirty_.y1, b.y1)};
}

// Null opens the clip to the whole target. A clip without size or off the target becomes an empty
// box, in which firstCentre() gives equal ends and nothing is drawn.
void SoftRaster::setClip(const SDL_Rect* clip) {
    clip_ = {0, 0, width_, height_};
    if (!clip) return;
    const long long x0 = std::max<long long>(clip->x, 0);
    const long long y0 = std::max<long long>(clip->y, 0);
    // Added in 64 bits, since the position plus the size may pass the range of an int.
    const long long x1 = std::min<long long>(static_cast<long long>(clip->x) + clip->w, width_);
    const long long y1 = std::min<long long>(static_cast<long long>(clip->y) + clip->h, height_);
    if (clip->w <= 0 || clip->h <= 0 || x0 >= x1 || y0 >= y1) {
        clip_ = {};
        return;
    }
    clip_ = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

// Notes the colour and puts the fill off, because an opaque copy over the whole region would
// overwrite it anyway. The colour replaces the pixels, alpha included; it is not blended.
void SoftRaster::drawClear(SDL_Color c) {
    if (!pixels_) return;
    clearPending_ = true;
    clearColor_ = pack(c);
    haveBase_ = false;
    dirty_ = {};
    if (!reuse_) flushClear();
}

void SoftRaster::solidRow(std::uint32_t* dst, int count, SDL_Color c) {
    // The colour serves as a texel under a white modulation, which multiplies by 255 and changes
    // nothing, so fills share the blending of images.
    const std::uint32_t p = pack(c);
    if (c.a == 255) {
        std::fill(dst, dst + count, p);
        return;
    }
    const SDL_Color white{255, 255, 255, 255};
    int i = 0;
#if M3_RASTER_SSE2
    if (simd_) {
        const Sse sse(white);
        const __m128i s = _mm_set1_epi32(static_cast<int>(p));
        // Whole groups of four go through SSE2 and over() takes the rest: a count of 10 is two
        // groups and two single pixels.
        for (; i + 4 <= count; i += 4) {
            auto* at = reinterpret_cast<__m128i*>(dst + i);
            _mm_storeu_si128(at, sse.four(s, _mm_loadu_si128(at)));
        }
    }
#endif
    for (; i < count; ++i) dst[i] = over(dst[i], p, white);
}

// Draws one row of pixels, where columns[i] is the texel of the source row for pixel i. The count
// must be at least 1, since columns[0] is read up front. With contiguous set the columns rise by
// one, so texels can be loaded in runs. copyOnly ignores the modulation and the alphas; the caller
// must know that the image is opaque and the modulation white.
void SoftRaster::row(std::uint32_t* dst, const std::uint32_t* src, const std::uint32_t* columns, int count,
                     bool contiguous, SDL_Color mod, bool copyOnly) {
    if (copyOnly) {
        if (contiguous) {
            std::memcpy(dst, src + columns[0], static_cast<std::size_t>(count) * 4u);
        } else {
            for (int i = 0; i < count; ++i) dst[i] = src[columns[i]];
        }
        return;
    }
    int i = 0;
#if M3_RASTER_SSE2
    if (simd_) {
        const Sse sse(mod);
        const std::uint32_t* run = src + columns[0];
        for (; i + 4 <= count; i += 4) {
            // _mm_set_epi32 takes the highest lane first, so the columns are named backwards to
            // put texel i on pixel i.
            const __m128i s = contiguous ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i))
                                         : _mm_set_epi32(static_cast<int>(src[columns[i + 3]]),
                                                         static_cast<int>(src[columns[i + 2]]),
                                                         static_cast<int>(src[columns[i + 1]]),
                                                         static_cast<int>(src[columns[i]]));
            // Four clear texels leave the target as it is, which saves reading and writing it.
            if (invisible(s)) continue;
            auto* at = reinterpret_cast<__m128i*>(dst + i);
            _mm_storeu_si128(at, sse.four(s, _mm_loadu_si128(at)));
        }
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t s = src[columns[i]];
        if ((s >> 24) == 0u) continue;  // over() would give dst back
        dst[i] = over(dst[i], s, mod);
    }
}

// Premultiplied texels over the target: c + dst (255 - a) / 255, which is over() with a white
// modulation to the byte.
void SoftRaster::premultipliedRow(std::uint32_t* dst, const std::uint32_t* src, const std::uint32_t* columns,
                                  int count, bool contiguous) {
    // The caller has checked that the modulation is white. As the colours already carry their
    // alpha, each channel needs one multiplication where half() needs three.
    int i = 0;
#if M3_RASTER_SSE2
    if (simd_) {
        const Sse sse(SDL_Color{255, 255, 255, 255});
        const __m128i opaqueAlpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        const std::uint32_t* run = src + columns[0];
        for (; i + 4 <= count; i += 4) {
            const __m128i s = contiguous ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i))
                                         : _mm_set_epi32(static_cast<int>(src[columns[i + 3]]),
                                                         static_cast<int>(src[columns[i + 2]]),
                                                         static_cast<int>(src[columns[i + 1]]),
                                                         static_cast<int>(src[columns[i]]));
            if (invisible(s)) continue;
            auto* at = reinterpret_cast<__m128i*>(dst + i);
            // Four opaque texels replace the target outright, so it is not even read.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaqueAlpha), opaqueAlpha)) == 0xFFFF) {
                _mm_storeu_si128(at, s);
                continue;
            }
            const __m128i d = _mm_loadu_si128(at);
            const __m128i slo = _mm_unpacklo_epi8(s, sse.zero), shi = _mm_unpackhi_epi8(s, sse.zero);
            const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
            const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
            // The same sum as in half(), with the stored colours standing for its first product.
            const __m128i lo =
                _mm_add_epi16(slo, sse.mul(_mm_unpacklo_epi8(d, sse.zero), _mm_sub_epi16(sse.c255, alo)));
            const __m128i hi =
                _mm_add_epi16(shi, sse.mul(_mm_unpackhi_epi8(d, sse.zero), _mm_sub_epi16(sse.c255, ahi)));
            _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; i < count; ++i) {
        const std::uint32_t s = src[columns[i]];
        const std::uint32_t a = s >> 24;
        if (a == 0u) continue;
        // A stored colour is no larger than its alpha, so adding at most 255 - a from the target
        // cannot pass 255.
        const std::uint32_t inv = 255u - a, d = dst[i];
        dst[i] = ((a + mul255(d >> 24, inv)) << 24) |
                 ((((s >> 16) & 255u) + mul255((d >> 16) & 255u, inv)) << 16) |
                 ((((s >> 8) & 255u) + mul255((d >> 8) & 255u, inv)) << 8) |
                 ((s & 255u) + mul255(d & 255u, inv));
    }
}

// Draws an axis-aligned rectangle with the nearest texel for each pixel; u and v are fractions of
// the image. It takes one of three ways: a plain fill without an image, blended rows, or, for an
// opaque image under white with reuse on, a copy that skips pixels known to be right already.
void SoftRaster::drawRect(const RasterImage* image, float x0, float y0, float x1, float y1, float u0,
                          float v0, float u1, float v1, SDL_Color c) {
    if (!pixels_ || c.a == 0) return;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
        !std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(u1) || !std::isfinite(v1))
        return;
    // The texture edges swap along with the positions, so a mirrored image stays mirrored: x from
    // 10 to 4 with u from 0 to 1 becomes 4 to 10 with u from 1 to 0.
    if (x0 > x1) std::swap(x0, x1), std::swap(u0, u1);
    if (y0 > y1) std::swap(y0, y1), std::swap(v0, v1);
    const int ix0 = firstCentre(x0, clip_.x0, clip_.x1);
    const int ix1 = firstCentre(x1, clip_.x0, clip_.x1);
    const int iy0 = firstCentre(y0, clip_.y0, clip_.y1);
    const int iy1 = firstCentre(y1, clip_.y0, clip_.y1);
    // A rectangle without width or height has equal centres and leaves here, before its size
    // becomes a divisor below.
    if (ix0 >= ix1 || iy0 >= iy1) return;
    Box area{ix0, iy0, ix1, iy1};
    if (!image || image->empty()) {
        if (image) return;  // an image that did not load draws nothing
        flushClear();
        touched(area);
        for (int y = iy0; y < iy1; ++y)
            solidRow(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + ix0, ix1 - ix0, c);
        return;
    }
    // Texel of each column and row at the pixel centres, in doubles, the same for every path.
    const double du = (static_cast<double>(u1) - u0) * image->width / (static_cast<double>(x1) - x0);
    const double dv = (static_cast<double>(v1) - v0) * image->height / (static_cast<double>(y1) - y0);
    // For an image 100 wide drawn from x 10 to 60 with u from 0 to 1, du is 2: pixel 10 gets 0.5 *
    // 2 = 1 and so texel 1, pixel 11 gets texel 3. At 50 wide, du is 1 and the texels are 0, 1, 2
    // and on, a contiguous run.
    auto column = [&](int x) {
        return static_cast<std::uint32_t>(
            clampIndex(static_cast<double>(u0) * image->width + (x + 0.5 - x0) * du, image->width));
    };
    auto texelRow = [&](int y) {
        return clampIndex(static_cast<double>(v0) * image->height + (y + 0.5 - y0) * dv, image->height);
    };
    const int count = ix1 - ix0;
    // Grows to the widest row so far and is kept between calls, so most rectangles allocate
    // nothing.
    if (columns_.size() < static_cast<std::size_t>(count)) columns_.resize(static_cast<std::size_t>(count));
    bool contiguous = true;
    for (int i = 0; i < count; ++i) {
        columns_[static_cast<std::size_t>(i)] = column(ix0 + i);
        if (i > 0 && columns_[static_cast<std::size_t>(i)] != columns_[static_cast<std::size_t>(i) - 1] + 1)
            contiguous = false;
    }
    // Here the result does not depend on what lies below, which is what allows the clear to be
    // dropped and the copy to be remembered.
    const bool copyOnly = image->opaque && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    if (!copyOnly || !reuse_) {
        flushClear();
        touched(area);
        const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
        // White alone is not enough: the image must also have its premultiplied pixels, one for
        // each texel.
        const bool premultiplied = white && image->premultiplied.size() == image->pixels.size();
        for (int y = iy0; y < iy1; ++y) {
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(texelRow(y)) * image->width;
            std::uint32_t* dst = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + ix0;
            if (premultiplied)
                premultipliedRow(dst, image->premultiplied.data() + at, columns_.data(), count, contiguous);
            else
                row(dst, image->pixels.data() + at, columns_.data(), count, contiguous, c, copyOnly);
        }
        return;
    }
    // An equal serial and equal edges give the same texel at the same pixel. The clip is no part
    // of it, which is why the area is compared with baseBox_ separately.
    const Placement here{image->serial(), x0, y0, x1, y1, u0, v0, u1, v1};
    if (clearPending_) {
        if (area.x0 <= region_.x0 && area.y0 <= region_.y0 && area.x1 >= region_.x1 && area.y1 >= region_.y1)
            clearPending_ = false;  // every pixel the clear would fill is about to be written
        else
            flushClear();
    }
    if (haveBase_ && base_ == here && area.x0 >= baseBox_.x0 && area.y0 >= baseBox_.y0 &&
        area.x1 <= baseBox_.x1 && area.y1 <= baseBox_.y1) {
        // The same copy again: only what was drawn over it since changes.
        area = {std::max(area.x0, dirty_.x0), std::max(area.y0, dirty_.y0), std::min(area.x1, dirty_.x1),
                std::min(area.y1, dirty_.y1)};
        // With nothing drawn over the base since, dirty_ is empty and the copy is complete
        // already.
        if (area.empty()) return;
    } else {
        // From here on, pixels of baseBox_ outside dirty_ are taken to hold this copy until
        // another base, a clear or a new region ends that.
        haveBase_ = true;
        base_ = here;
        baseBox_ = area;
        dirty_ = {};
    }
    const Sampled* hit = nullptr;
    // A contiguous copy reads straight from the image's rows, so a stored sample would save
    // nothing.
    if (!contiguous) {
        for (Sampled& sampled : sampled_) {
            if (sampled.placement.serial != 0 && sampled.placement == here) {
                sampled.used = ++uses_;
                hit = &sampled;
            }
        }
        // The first sight of a placement is just noted. An image that moves or changes its scale
        // from draw to draw therefore does not fill the slots with samples that no one reads.
        if (!hit && lastScaled_ == here) {
            // Seen twice running: sample the whole placement once, into the least used slot.
            Sampled* slot = &sampled_[0];
            for (Sampled& sampled : sampled_) {
                if (sampled.used < slot->used) slot = &sampled;
            }
            // The box is cut to the target and not to the clip, so the sample also serves later
            // draws under other clips.
            const Box box{firstCentre(x0, 0, width_), firstCentre(y0, 0, height_), firstCentre(x1, 0, width_),
                          firstCentre(y1, 0, height_)};
            const auto bw = static_cast<std::size_t>(box.x1 - box.x0);
            slot->pixels.resize(bw * static_cast<std::size_t>(box.y1 - box.y0));
            // columns_ covers just the clipped columns, so the whole placement needs its own list.
            // The texels come from the same two lambdas, which keeps the sample equal to direct
            // drawing.
            std::vector<std::uint32_t> cols(bw);
            for (std::size_t i = 0; i < bw; ++i) cols[i] = column(box.x0 + static_cast<int>(i));
            for (int y = box.y0; y < box.y1; ++y) {
                const std::uint32_t* src =
                    image->pixels.data() + static_cast<std::ptrdiff_t>(texelRow(y)) * image->width;
                std::uint32_t* out = slot->pixels.data() + static_cast<std::size_t>(y - box.y0) * bw;
                for (std::size_t i = 0; i < bw; ++i) out[i] = src[cols[i]];
            }
            slot->placement = here;
            slot->box = box;
            slot->used = ++uses_;
            hit = slot;
        }
        lastScaled_ = here;
    }
    const int n = area.x1 - area.x0;
    // A small copy stays with the cached path, as its pixels are likely to be needed again soon.
    const bool stream = simd_ && static_cast<long long>(n) * (area.y1 - area.y0) * 4 >= kStreamBytes;
    for (int y = area.y0; y < area.y1; ++y) {
        std::uint32_t* dst = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_ + area.x0;
        if (hit) {
            // The sample is stored without gaps. In a box from x 10 to 110, bw is 100, and the
            // pixel at x 15 in the box's third row is number 205.
            const auto bw = static_cast<std::size_t>(hit->box.x1 - hit->box.x0);
            const std::uint32_t* from = hit->pixels.data() + static_cast<std::size_t>(y - hit->box.y0) * bw +
                                        static_cast<std::size_t>(area.x0 - hit->box.x0);
            if (stream)
                streamRow(dst, from, n);
            else
                std::memcpy(dst, from, static_cast<std::size_t>(n) * 4u);
            continue;
        }
        const std::uint32_t* src =
            image->pixels.data() + static_cast<std::ptrdiff_t>(texelRow(y)) * image->width;
        // columns_ begins at ix0, but the area may have shrunk to the dirty box since, hence the
        // offset of area.x0 - ix0.
        if (stream && contiguous)
            streamRow(dst, src + columns_[static_cast<std::size_t>(area.x0 - ix0)], n);
        else
            row(dst, src, columns_.data() + (area.x0 - ix0), n, contiguous, c, true);
    }
#if M3_RASTER_SSE2
    // Streaming stores are weakly ordered; the fence puts them ahead of whatever is stored after
    // this copy.
    if (stream) _mm_sfence();
#endif
}

// Takes the source in texels and the target in pixels, and passes on to rect(), so a copy inside a
// frame is recorded like the rest. The source becomes fractions of the image.
void SoftRaster::copy(const RasterImage& image, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color mod) {
    if (image.empty() || src.w <= 0 || src.h <= 0) return;
    if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.w) || !std::isfinite(dst.h))
        return;
    // SDL's cut toward zero, in range first.
    auto whole = [](float v) { return static_cast<float>(std::trunc(std::clamp(v, -1e9f, 1e9f))); };
    // An x of 10.7 becomes 10 and a width of 20.9 becomes 20. A width below 1 becomes 0 and draws
    // nothing.
    const float x = whole(dst.x), y = whole(dst.y), w = whole(dst.w), h = whole(dst.h);
    if (w <= 0.0f || h <= 0.0f) return;
    const auto fw = static_cast<float>(image.width);
    const auto fh = static_cast<float>(image.height);
    rect(&image, x, y, x + w, y + h, static_cast<float>(src.x) / fw, static_cast<float>(src.y) / fh,
         static_cast<float>(src.x + src.w) / fw, static_cast<float>(src.y + src.h) / fh, mod);
}

// Recognises two triangles that form an upright rectangle of one colour and draws them by the
// faster drawRect(). False means that nothing was drawn, and the caller then draws the triangles.
// The comparisons are exact, so the slightest rotation takes the slower way.
bool SoftRaster::quad(const RasterImage* image, const SDL_Vertex* v[6]) {
    float minX = v[0]->position.x, maxX = minX, minY = v[0]->position.y, maxY = minY;
    for (int k = 1; k < 6; ++k) {
        minX = std::min(minX, v[k]->position.x), maxX = std::max(maxX, v[k]->position.x);
        minY = std::min(minY, v[k]->position.y), maxY = std::max(maxY, v[k]->position.y);
    }
    float u[2] = {}, w[2] = {};
    bool haveU[2] = {}, haveW[2] = {};
    // One set of corners for each triangle: 1 is top left, 2 top right, 4 bottom left and 8 bottom
    // right.
    unsigned masks[2] = {};
    for (int k = 0; k < 6; ++k) {
        const SDL_Vertex& p = *v[k];
        if (!sameColor(p.color, v[0]->color)) return false;
        const bool right = p.position.x == maxX;
        const bool bottom = p.position.y == maxY;
        if ((!right && p.position.x != minX) || (!bottom && p.position.y != minY)) return false;
        const int cx = right ? 1 : 0;
        const int cy = bottom ? 1 : 0;
        // u may depend on the side alone and w on top or bottom alone, since drawRect() cannot
        // show a texture that is turned or sheared.
        if (haveU[cx] && u[cx] != p.tex_coord.x) return false;
        if (haveW[cy] && w[cy] != p.tex_coord.y) return false;
        u[cx] = p.tex_coord.x, haveU[cx] = true;
        w[cy] = p.tex_coord.y, haveW[cy] = true;
        const unsigned bit = 1u << (cx + 2 * cy);
        if (masks[k / 3] & bit) return false;  // a corner twice: not half of a rectangle
        masks[k / 3] |= bit;
    }
    // Corners 1, 2, 8 make 11 and corners 1, 8, 4 make 13. Together they give 15, so no corner is
    // lacking, and they share 9, the diagonal from top left to bottom right. 6 is the other
    // diagonal.
    const unsigned shared = masks[0] & masks[1];
    if ((masks[0] | masks[1]) != 15u || (shared != 9u && shared != 6u)) return false;  // split on a diagonal
    drawRect(image, minX, minY, maxX, maxY, u[0], w[0], u[1], w[1], v[0]->color);
    return true;
}

// Goes through the rows between the lowest and highest corner, finds where the edges cross each
// row's centre and fills between the crossings. Either winding works. Corners that are not finite
// and images that did not load draw nothing.
void SoftRaster::triangle(const RasterImage* image, const SDL_Vertex& a, const SDL_Vertex& b,
                          const SDL_Vertex& c) {
    if (!finite(a) || !finite(b) || !finite(c)) return;
    if (image && image->empty()) return;
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return;
    const double ax = a.position.x, ay = a.position.y;
    const double bx = b.position.x - ax, by = b.position.y - ay;
    const double cx = c.position.x - ax, cy = c.position.y - ay;
    // Twice the signed area. The planes divide by it, so its sign cancels out for either winding;
    // a sliver too thin to divide by is dropped.
    const double area = bx * cy - by * cx;
    if (!(std::fabs(area) > 1e-12) || !std::isfinite(area)) return;
    // Each attribute as a plane: value at a, change per pixel along x and along y.
    struct Plane {
        double at, dx, dy;
    };
    // For corners (0,0), (10,0) and (0,10) with values 0, 100 and 50 the area is 100, dx is 100 *
    // 10 / 100 = 10 and dy is 50 * 10 / 100 = 5.
    auto plane = [&](double fa, double fb, double fc) {
        const double db = fb - fa, dc = fc - fa;
        return Plane{fa, (db * cy - dc * by) / area, (dc * bx - db * cx) / area};
    };
    const double tw = image ? image->width : 0.0;
    const double th = image ? image->height : 0.0;
    const Plane planes[6] = {
        plane(a.tex_coord.x * tw, b.tex_coord.x * tw, c.tex_coord.x * tw),
        plane(a.tex_coord.y * th, b.tex_coord.y * th, c.tex_coord.y * th),
        plane(a.color.r, b.color.r, c.color.r),
        plane(a.color.g, b.color.g, c.color.g),
        plane(a.color.b, b.color.b, c.color.b),
        plane(a.color.a, b.color.a, c.color.a),
    };
    const SDL_FPoint* corners[3] = {&a.position, &b.position, &c.position};
    const double minY = std::min({a.position.y, b.position.y, c.position.y});
    const double maxY = std::max({a.position.y, b.position.y, c.position.y});
    const int y0 = firstCentre(minY, clip_.y0, clip_.y1);
    const int y1 = firstCentre(maxY, clip_.y0, clip_.y1);
    if (y0 >= y1) return;
    // All the ways to draw nothing are behind us, except for rows without a covered centre, so the
    // pending clear has to reach the pixels now.
    flushClear();
    // A pixel wider than the corners: the edges' crossings may round past them.
    touched({firstCentre(std::min({a.position.x, b.position.x, c.position.x}) - 1.0, clip_.x0, clip_.x1), y0,
             firstCentre(std::max({a.position.x, b.position.x, c.position.x}) + 1.0, clip_.x0, clip_.x1),
             y1});
    // Rounding at an edge can carry a colour slightly past its corners' values, so it is clamped
    // before it becomes a byte.
    auto byte = [](double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int y = y0; y < y1; ++y) {
        const double py = y + 0.5;
        double xs[3];
        int n = 0;
        for (int e = 0; e < 3; ++e) {
            const SDL_FPoint* p = corners[e];
            const SDL_FPoint* q = corners[(e + 1) % 3];
            if (p->y > q->y) std::swap(p, q);  // one way for both triangles sharing the edge
            // An edge owns its upper end and not its lower one, so a corner exactly on a row's
            // centre is not counted twice. Level edges cross no row.
            if (p->y == q->y || py < p->y || py >= q->y) continue;
            xs[n++] =
                p->x + (py - p->y) * (static_cast<double>(q->x) - p->x) / (static_cast<double>(q->y) - p->y);
        }
        if (n < 2) continue;
        const double left = std::min(xs[0], xs[1]);
        const double right = std::max(xs[0], xs[1]);
        // The left crossing is included and the right one excluded, so two triangles with a common
        // edge do not both blend the pixels along it.
        const int x0 = firstCentre(left, clip_.x0, clip_.x1);
        const int x1 = firstCentre(right, clip_.x0, clip_.x1);
        std::uint32_t* out = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        for (int x = x0; x < x1; ++x) {
            // The planes start at corner a, so the pixel's centre is measured from there.
            const double px = x + 0.5 - ax;
            const double qy = py - ay;
            double at[6];
            for (int k = 0; k < 6; ++k) at[k] = planes[k].at + planes[k].dx * px + planes[k].dy * qy;
            const SDL_Color mod{byte(at[2]), byte(at[3]), byte(at[4]), byte(at[5])};
            if (mod.a == 0) continue;
            if (!image) {
                out[x] = over(out[x], pack(mod), SDL_Color{255, 255, 255, 255});
                continue;
            }
            const int tx = clampIndex(at[0], image->width);
            const int ty = clampIndex(at[1], image->height);
            const std::uint32_t s = image->pixels[static_cast<std::size_t>(ty) * image->width + tx];
            out[x] = over(out[x], s, mod);
        }
    }
}

// Draws a list of triangles, three corners each, in order. One or two corners left over at the end
// are ignored, and without indices the vertices are taken as they come.
void SoftRaster::drawGeometry(const RasterImage* image, const SDL_Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) {
    if (!pixels_ || !vertices || vertexCount <= 0) return;
    const int count = indices ? indexCount : vertexCount;
    if (indices) {
        // Checked ahead of drawing, so a bad index drops the whole list and not just a part of it.
        for (int k = 0; k < indexCount; ++k)
            if (indices[k] < 0 || indices[k] >= vertexCount) return;
    }
    auto corner = [&](int k) -> const SDL_Vertex* { return &vertices[indices ? indices[k] : k]; };
    const int triangles = count / 3;
    for (int t = 0; t < triangles;) {
        // Each triangle is first tried together with the next one. A quad uses up both; otherwise
        // one is drawn, and the next gets its own try with the triangle after it.
        if (t + 1 < triangles) {
            const SDL_Vertex* six[6];
            for (int k = 0; k < 6; ++k) six[k] = corner(t * 3 + k);
            bool ok = true;
            for (const SDL_Vertex* p : six) ok = ok && finite(*p);
            if (ok && quad(image, six)) {
                t += 2;
                continue;
            }
        }
        triangle(image, *corner(t * 3), *corner(t * 3 + 1), *corner(t * 3 + 2));
        ++t;
    }
}

// ---- Frames recorded, drawn where they changed ----

namespace {

// Eight bytes at a time (equal hashes are checked byte for byte after).
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void word(std::uint64_t w) {
        // The multiplication carries differences upwards, and the shift brings them back down for
        // the next word.
        value = (value ^ w) * 0x9E3779B97F4A7C15ull;
        value ^= value >> 29;
    }
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            word(w);
        }
        // The size goes in with the last word, so data that differ just in length do not hash
        // alike. For 12 bytes that is one full word, then the number 12 followed by the remaining
        // four bytes.
        std::uint64_t rest = size;
        for (; i < size; ++i) rest = (rest << 8) | p[i];
        word(rest);
    }
    // Hashes the value as it lies in memory. Give it types without padding, whose stray bytes
    // would make equal values differ.
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
};

bool overlaps(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    // The ends are excluded, so boxes that merely touch, such as 0 to 10 and 10 to 20, do not
    // overlap.
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}

}  // namespace

// In a frame the clear is recorded for the whole target, whatever the clip. endFrame() can reuse
// the last frame only if a clear comes first.
void SoftRaster::clear(SDL_Color c) {
    if (!recording_) {
        drawClear(c);
        return;
    }
    if (!pixels_) return;
    Op op;
    op.kind = Op::Kind::Clear;
    op.color = c;
    op.clip = {0, 0, width_, height_};
    op.box = op.clip;
    record(op);
}

void SoftRaster::rect(const RasterImage* image, float x0, float y0, float x1, float y1, float u0, float v0,
                      float u1, float v1, SDL_Color c) {
    if (!recording_) {
        drawRect(image, x0, y0, x1, y1, u0, v0, u1, v1, c);
        return;
    }
    // What would draw nothing is not recorded, so its coming and going does not count as a change.
    if (!pixels_ || c.a == 0 || (image && image->empty())) return;
    const float r[8] = {x0, y0, x1, y1, u0, v0, u1, v1};
    for (float v : r)
        if (!std::isfinite(v)) return;
    // The pixels drawRect will cover.
    const Box box{
        firstCentre(std::min(x0, x1), clip_.x0, clip_.x1), firstCentre(std::min(y0, y1), clip_.y0, clip_.y1),
        firstCentre(std::max(x0, x1), clip_.x0, clip_.x1), firstCentre(std::max(y0, y1), clip_.y0, clip_.y1)};
    if (box.empty()) return;
    Op op;
    op.kind = Op::Kind::Rect;
    op.color = c;
    op.image = image;
    // The pointer is for drawing and the serial for comparing: another image at the same address
    // still counts as a change.
    op.serial = image ? image->serial() : 0;
    op.clip = clip_;
    op.box = box;
    std::copy(std::begin(r), std::end(r), op.r);
    record(op);
}

// Copies the vertices and indices into the frame, so the caller may refill its arrays straight
// away. The checks repeat those of drawGeometry(), as a bad index must not reach the box
// computation.
void SoftRaster::geometry(const RasterImage* image, const SDL_Vertex* vertices, int vertexCount,
                          const int* indices, int indexCount) {
    if (!recording_) {
        drawGeometry(image, vertices, vertexCount, indices, indexCount);
        return;
    }
    if (!pixels_ || !vertices || vertexCount <= 0 || (image && image->empty())) return;
    const int count = indices ? indexCount : vertexCount;
    if (count < 3) return;
    if (indices) {
        for (int k = 0; k < indexCount; ++k)
            if (indices[k] < 0 || indices[k] >= vertexCount) return;
    }
    // The corners' box, a pixel wider (edge crossings may round past a corner); a triangle with a
    // corner that is not finite draws nothing.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (int k = 0; k < count / 3 * 3; ++k) {
        const SDL_Vertex& v = vertices[indices ? indices[k] : k];
        if (!finite(v)) continue;
        const double x = v.position.x, y = v.position.y;
        minX = any ? std::min(minX, x) : x, maxX = any ? std::max(maxX, x) : x;
        minY = any ? std::min(minY, y) : y, maxY = any ? std::max(maxY, y) : y;
        any = true;
    }
    if (!any) return;
    const Box box{firstCentre(minX - 1.0, clip_.x0, clip_.x1), firstCentre(minY - 1.0, clip_.y0, clip_.y1),
                  firstCentre(maxX + 1.0, clip_.x0, clip_.x1), firstCentre(maxY + 1.0, clip_.y0, clip_.y1)};
    if (box.empty()) return;
    Recorded& f = frames_[now_];
    Op op;
    op.kind = Op::Kind::Mesh;
    op.image = image;
    op.serial = image ? image->serial() : 0;
    op.clip = clip_;
    op.box = box;
    op.indexed = indices != nullptr;
    // A position and not a pointer, because the array may move as later meshes are added.
    op.vertex = static_cast<std::uint32_t>(f.vertices.size());
    op.vertices = static_cast<std::uint32_t>(vertexCount);
    f.vertices.insert(f.vertices.end(), vertices, vertices + vertexCount);
    if (indices) {
        op.index = static_cast<std::uint32_t>(f.indices.size());
        op.indices = static_cast<std::uint32_t>(indexCount);
        f.indices.insert(f.indices.end(), indices, indices + indexCount);
    }
    record(op);
}

// Hashes what decides the operation's pixels. The box is left out because it follows from the
// rest, and the image's address because the serial stands for it. A mesh's vertices and indices
// have to be in the frame already.
void SoftRaster::record(Op op) {
    Recorded& f = frames_[now_];
    Hash h;
    h.add(op.kind);
    h.add(op.indexed);
    h.add(op.color);
    h.add(op.serial);
    h.add(op.clip);
    h.add(op.r);
    if (op.kind == Op::Kind::Mesh) {
        h.bytes(f.vertices.data() + op.vertex, op.vertices * sizeof(SDL_Vertex));
        if (op.indexed) h.bytes(f.indices.data() + op.index, op.indices * sizeof(int));
    }
    op.hash = h.value;
    f.ops.push_back(op);
}

// The hash turns most differing pairs away, and the full comparison rules out a chance match. The
// first operation must come from the frame being ended and the second from the one before, since
// their positions refer to different arrays.
bool SoftRaster::same(const Op& now, const Op& before) const {
    if (now.hash != before.hash || now.kind != before.kind || now.indexed != before.indexed ||
        now.serial != before.serial || !sameColor(now.color, before.color) || now.clip.x0 != before.clip.x0 ||
        now.clip.y0 != before.clip.y0 || now.clip.x1 != before.clip.x1 || now.clip.y1 != before.clip.y1 ||
        std::memcmp(now.r, before.r, sizeof now.r) != 0)
        return false;
    if (now.kind != Op::Kind::Mesh) return true;
    const Recorded& a = frames_[now_];
    const Recorded& b = frames_[1 - now_];
    return now.vertices == before.vertices && now.indices == before.indices &&
           std::memcmp(a.vertices.data() + now.vertex, b.vertices.data() + before.vertex,
                       now.vertices * sizeof(SDL_Vertex)) == 0 &&
           (!now.indexed || std::memcmp(a.indices.data() + now.index, b.indices.data() + before.index,
                                        now.indices * sizeof(int)) == 0);
}

// Adds a box to the pixels to draw again. The list stays disjoint, so endFrame() replays no pixel
// twice, and its length stays at or below kDamageBoxes.
void SoftRaster::damage(const Box& b) {
    Box box{std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width_), std::min(b.y1, height_)};
    if (box.empty()) return;
    // Boxes stay disjoint: one that meets another takes both.
    for (bool merged = true; merged;) {
        // After a merge the search starts over, because the larger box may meet one that was
        // passed before: 0 to 10 and 8 to 20 make 0 to 20, which can now reach a box at 15.
        merged = false;
        for (std::size_t i = 0; i < damage_.size(); ++i) {
            const Box& d = damage_[i];
            if (!overlaps(d.x0, d.y0, d.x1, d.y1, box.x0, box.y0, box.x1, box.y1)) continue;
            box = {std::min(d.x0, box.x0), std::min(d.y0, box.y0), std::max(d.x1, box.x1),
                   std::max(d.y1, box.y1)};
            // The order of the boxes does not matter, so the last one fills the gap.
            damage_[i] = damage_.back();
            damage_.pop_back();
            merged = true;
            break;
        }
    }
    damage_.push_back(box);
    if (damage_.size() <= kDamageBoxes) return;
    // Too many: the two whose joint box adds the fewest pixels become that box.
    auto area = [](const Box& x) { return static_cast<long long>(x.x1 - x.x0) * (x.y1 - x.y0); };
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < damage_.size(); ++i) {
        for (std::size_t j = i + 1; j < damage_.size(); ++j) {
            const Box& p = damage_[i];
            const Box& q = damage_[j];
            const Box u{std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1),
                        std::max(p.y1, q.y1)};
            // Two 10 by 10 boxes at x 0 and x 20 have a joint box of 300 pixels and grow by 100.
            // Disjoint boxes never give a negative number, which leaves -1 free to mean that no
            // pair was seen yet.
            const long long grows = area(u) - area(p) - area(q);
            if (best < 0 || grows < best) best = grows, bi = i, bj = j;
        }
    }
    const Box& p = damage_[bi];
    const Box& q = damage_[bj];
    // Computed before the removals, since p and q refer to places in the list that are about to be
    // overwritten.
    const Box u{std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1), std::max(p.y1, q.y1)};
    // bj is the larger index, so taking it out first leaves bi valid.
    damage_[bj] = damage_.back();
    damage_.pop_back();
    damage_[bi] = damage_.back();
    damage_.pop_back();
    // The joint box may meet others, so it goes through the same merging. The list is shorter by
    // two at this point, which ends the recursion.
    damage(u);
}

// Draws the recorded operations that reach into one box, in their order, since blending needs what
// lies underneath even where that did not change.
void SoftRaster::replay(const Box& region) {
    // The pending clear fills just this region, and what was known of the base copy in the last
    // region does not hold here.
    region_ = region;
    haveBase_ = false;
    dirty_ = {};
    clearPending_ = false;
    const Recorded& f = frames_[now_];
    for (const Op& op : f.ops) {
        if (!overlaps(op.box.x0, op.box.y0, op.box.x1, op.box.y1, region.x0, region.y0, region.x1, region.y1))
            continue;
        clip_ = {std::max(op.clip.x0, region.x0), std::max(op.clip.y0, region.y0),
                 std::min(op.clip.x1, region.x1), std::min(op.clip.y1, region.y1)};
        switch (op.kind) {
            case Op::Kind::Clear: drawClear(op.color); break;
            case Op::Kind::Rect:
                // The original edges are passed and the clip alone is narrowed, so each pixel gets
                // the texel it would get in a frame drawn whole.
                drawRect(op.image, op.r[0], op.r[1], op.r[2], op.r[3], op.r[4], op.r[5], op.r[6], op.r[7],
                         op.color);
                break;
            case Op::Kind::Mesh:
                drawGeometry(op.image, f.vertices.data() + op.vertex, static_cast<int>(op.vertices),
                             op.indexed ? f.indices.data() + op.index : nullptr,
                             op.indexed ? static_cast<int>(op.indices) : 0);
                break;
        }
    }
    // If nothing after the clear touched the region, the clear is still pending and is written
    // now.
    flushClear();
}

// Starts recording and throws away whatever an unfinished frame left. The pixels are not touched
// until endFrame(), so the buffer has to stay valid until then. A target that attach() refuses
// leaves recording off.
void SoftRaster::beginFrame(std::uint32_t* pixels, int width, int height, int pitch) {
    frames_[now_].clear();
    recording_ = false;
    attach(pixels, width, height, pitch);
    recording_ = pixels_ != nullptr;
    // One more than the limit, because damage() adds a box before it joins two.
    damage_.reserve(kDamageBoxes + 1);
    damageRects_.reserve(kDamageBoxes + 1);
}

// Draws what changed and returns the boxes it wrote, in the target's pixels; the list is empty
// when nothing differed. The reference holds the same list for each frame, so read it before the
// next call.
const std::vector<SDL_Rect>& SoftRaster::endFrame() {
    damageRects_.clear();
    if (!recording_) return damageRects_;
    recording_ = false;
    const Recorded& f = frames_[now_];
    const std::vector<Op>& now = f.ops;
    const std::vector<Op>& before = frames_[1 - now_].ops;
    // A frame that does not begin with a clear depends on what the target held before, so it
    // cannot be compared with another.
    const bool fromClear = !now.empty() && now.front().kind == Op::Kind::Clear;
    // Undamaged pixels are not written, so they must still be the last frame's: the same buffer,
    // size and pitch, with reuse on.
    const bool sameTarget = lastValid_ && reuse_ && lastPixels_ == pixels_ && lastWidth_ == width_ &&
                            lastHeight_ == height_ && lastPitch_ == pitch_;
    damage_.clear();
    const Box whole{0, 0, width_, height_};
    if (!fromClear || !sameTarget) {
        damage(whole);
    } else {
        // The ops both frames share, in order, draw the same pixels wherever no other op drew:
        // only the boxes of the ones that came, went or changed are drawn again.
        auto everything = [&] {
            // Once the whole target is to be drawn, comparing further operations cannot change the
            // outcome.
            return damage_.size() == 1 && damage_[0].x0 == 0 && damage_[0].y0 == 0 &&
                   damage_[0].x1 == width_ && damage_[0].y1 == height_;
        };
        std::size_t i = 0, j = 0;
        while (i < before.size() && j < now.size() && !everything()) {
            if (same(now[j], before[i])) {
                ++i, ++j;
                continue;
            }
            bool found = false;
            // Looks up to kResync operations ahead for where the frames agree again. With A B C
            // before and A X B C now, X does not match B, but the next one does: X alone is
            // damaged and the walk goes on at B.
            for (std::size_t k = 1; k <= static_cast<std::size_t>(kResync) && !found; ++k) {
                if (j + k < now.size() && same(now[j + k], before[i])) {
                    for (std::size_t m = j; m < j + k; ++m) damage(now[m].box);
                    j += k;
                    found = true;
                } else if (i + k < before.size() && same(now[j], before[i + k])) {
                    for (std::size_t m = i; m < i + k; ++m) damage(before[m].box);
                    i += k;
                    found = true;
                }
            }
            // Neither list catches up, so this is taken as one operation changed in place, and
            // both its old and its new box are drawn again.
            if (!found) {
                damage(before[i++].box);
                damage(now[j++].box);
            }
        }
        // Whatever is left in the old list has gone, and what is left in the new one was added at
        // the end.
        for (; i < before.size(); ++i) damage(before[i].box);
        for (; j < now.size(); ++j) damage(now[j].box);
    }
    for (const Box& box : damage_) {
        replay(box);
        damageRects_.push_back({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0});
    }
    // The next frame may build on this one only if it began with a clear and reuse is on.
    lastValid_ = fromClear && reuse_;
    lastPixels_ = pixels_;
    lastWidth_ = width_;
    lastHeight_ = height_;
    lastPitch_ = pitch_;
    // The frame just drawn becomes the one before, and the older record is emptied by the next
    // beginFrame().
    now_ = 1 - now_;
    // Lets go of the buffer, so a drawing call between frames finds no target and does not write
    // into memory the caller may have unlocked.
    attach(nullptr, 0, 0, 0);
    return damageRects_;
}

// The record itself stays, but the next endFrame() draws the whole target. Stored samples remain
// usable, since they depend on the images and not on the target's pixels.
void SoftRaster::forgetFrame() {
    lastValid_ = false;
}

}  // namespace m3::plat
