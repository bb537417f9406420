// Our own pixel drawing: which pixels a shape covers, how texels are picked and blended, and the
// SSE2 rows giving the plain rows' bytes.

#include "platform/sdl/SoftRaster.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace m3::plat {
namespace soft_raster_test {

constexpr std::uint32_t kGround = 0xFF102030u;
constexpr SDL_Color kWhite{255, 255, 255, 255};

struct Canvas {
    Canvas(int w, int h, std::uint32_t fill = kGround)
        : width(w), height(h), pixels(std::size_t(w) * h, fill) {
        raster.setTarget(pixels.data(), w, h, w * 4);
    }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    int width, height;
    std::vector<std::uint32_t> pixels;
    SoftRaster raster;
};

RasterImage image(int w, int h, std::vector<std::uint32_t> pixels) {
    RasterImage img;
    img.width = w;
    img.height = h;
    img.pixels = std::move(pixels);
    img.findOpaque();
    return img;
}

SDL_Vertex vertex(float x, float y, float u, float v, SDL_Color c = kWhite) {
    return {{x, y}, c, {u, v}};
}

// A pixel is covered when its centre is inside [x0, x1) x [y0, y1) and inside the clip.
bool covered(int x, int y, float x0, float y0, float x1, float y1, const SDL_Rect* clip) {
    const float cx = x + 0.5f, cy = y + 0.5f;
    const bool in =
        cx >= std::min(x0, x1) && cx < std::max(x0, x1) && cy >= std::min(y0, y1) && cy < std::max(y0, y1);
    const bool clipped =
        clip && (x < clip->x || y < clip->y || x >= clip->x + clip->w || y >= clip->y + clip->h);
    return in && !clipped;
}

struct CoverCase {
    const char* name;
    float x0, y0, x1, y1;
    bool clipped;
    SDL_Rect clip;
};

const float kHuge = 1e30f;
const float kNan = std::numeric_limits<float>::quiet_NaN();

const CoverCase kCoverCases[] = {
    {"inside", 2.0f, 3.0f, 6.0f, 5.0f, false, {}},
    {"half pixels round at centres", 1.5f, 1.49f, 4.51f, 3.5f, false, {}},
    {"past the left edge", -5.0f, 1.0f, 3.0f, 4.0f, false, {}},
    {"past the right edge", 5.0f, 1.0f, 40.0f, 4.0f, false, {}},
    {"past the top edge", 1.0f, -3.0f, 4.0f, 2.0f, false, {}},
    {"past the bottom edge", 1.0f, 6.0f, 4.0f, 90.0f, false, {}},
    {"wholly off the surface", 20.0f, 20.0f, 30.0f, 30.0f, false, {}},
    {"wholly off to the upper left", -30.0f, -30.0f, -1.0f, -1.0f, false, {}},
    {"zero width", 3.0f, 1.0f, 3.0f, 6.0f, false, {}},
    {"zero height", 1.0f, 2.0f, 6.0f, 2.0f, false, {}},
    {"negative size (corners swapped)", 6.0f, 5.0f, 2.0f, 1.0f, false, {}},
    {"huge", -kHuge, -kHuge, kHuge, kHuge, false, {}},
    {"not a number", kNan, 0.0f, 4.0f, 4.0f, false, {}},
    {"clip inside", 0.0f, 0.0f, 8.0f, 8.0f, true, {2, 1, 3, 4}},
    {"clip past every edge", 0.0f, 0.0f, 8.0f, 8.0f, true, {-4, -4, 100, 100}},
    {"clip cut by the left and top", 0.0f, 0.0f, 8.0f, 8.0f, true, {-2, -3, 4, 5}},
    {"clip cut by the right and bottom", 0.0f, 0.0f, 8.0f, 8.0f, true, {5, 6, 10, 10}},
    {"empty clip", 0.0f, 0.0f, 8.0f, 8.0f, true, {2, 2, 0, 3}},
    {"negative clip", 0.0f, 0.0f, 8.0f, 8.0f, true, {2, 2, -3, 3}},
    {"clip off the surface", 0.0f, 0.0f, 8.0f, 8.0f, true, {9, 0, 3, 3}},
    {"huge clip", 0.0f, 0.0f, 8.0f, 8.0f, true, {-2147483647, -2147483647, 2147483647, 2147483647}},
};

// Every way a rectangle reaches the surface: solid, textured (the copy and the blend rows) and as
// two triangles, each must cover exactly the pixels whose centres it holds inside the clip.
TEST(SoftRasterTest, ShapesCoverThePixelsWhoseCentresTheyHoldInsideTheClip) {
    const RasterImage opaque = image(1, 1, {0xFF00FF00u});
    const RasterImage clear = image(1, 1, {0x8000FF00u});
    for (const CoverCase& c : kCoverCases) {
        for (int way = 0; way < 4; ++way) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(way));
            Canvas canvas(8, 8);
            canvas.raster.setClip(c.clipped ? &c.clip : nullptr);
            if (way == 0) canvas.raster.rect(nullptr, c.x0, c.y0, c.x1, c.y1, 0, 0, 1, 1, {0, 255, 0, 255});
            if (way == 1) canvas.raster.rect(&opaque, c.x0, c.y0, c.x1, c.y1, 0, 0, 1, 1, kWhite);
            if (way == 2) canvas.raster.rect(&clear, c.x0, c.y0, c.x1, c.y1, 0, 0, 1, 1, kWhite);
            if (way == 3) {
                // Different corner colours keep it off the rectangle path.
                const SDL_Vertex quad[4] = {
                    vertex(c.x0, c.y0, 0, 0, {0, 255, 0, 255}), vertex(c.x1, c.y0, 1, 0, {0, 254, 0, 255}),
                    vertex(c.x1, c.y1, 1, 1, {0, 255, 0, 255}), vertex(c.x0, c.y1, 0, 1, {0, 255, 0, 255})};
                const int order[6] = {0, 1, 2, 2, 3, 0};
                canvas.raster.geometry(nullptr, quad, 4, order, 6);
            }
            int wrong = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const bool drawn = canvas.at(x, y) != kGround;
                    const bool expect = !std::isnan(c.x0) &&
                                        covered(x, y, c.x0, c.y0, c.x1, c.y1, c.clipped ? &c.clip : nullptr);
                    if (drawn != expect) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// The blend, the modulation and the texel's alpha, against values worked by hand.
TEST(SoftRasterTest, TexelsAreModulatedAndBlendedOverTheTarget) {
    struct Case {
        const char* name;
        std::uint32_t dst, texel;
        SDL_Color mod;
        std::uint32_t expect;
    } cases[] = {
        {"opaque replaces", 0xFF0000FFu, 0xFFC86432u, kWhite, 0xFFC86432u},
        {"alpha 0 leaves the target", 0xFF0000FFu, 0x00FFFFFFu, kWhite, 0xFF0000FFu},
        {"modulation alpha 0 leaves the target", 0xFF0000FFu, 0xFFFFFFFFu, {255, 255, 255, 0}, 0xFF0000FFu},
        // 128/255 of red over blue: 255 * 128 / 255 = 128 red, 255 * 127 / 255 = 127 blue.
        {"half red over blue", 0xFF0000FFu, 0x80FF0000u, kWhite, 0xFF80007Fu},
        // 200 * 128 / 255 = 100.4 -> 100, 100 * 255 / 255 = 100, 50 * 0 = 0.
        {"colour modulation", 0xFF000000u, 0xFFC86432u, {128, 255, 0, 255}, 0xFF646400u},
        // The modulation's alpha halves the texel's: 255 * 128 / 255 = 128 over a clear target.
        {"alpha modulation over a clear target", 0x00000000u, 0xFFFFFFFFu, {255, 255, 255, 128}, 0x80808080u},
        // Target alpha: 64 + 100 * 191 / 255 = 64 + 74.9 -> 139.
        {"target alpha builds up", 0x64000000u, 0x40FFFFFFu, kWhite, 0x8B404040u},
    };
    for (const Case& c : cases) {
        for (bool simd : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (simd ? ", sse2" : ", plain"));
            Canvas canvas(6, 1, c.dst);  // six pixels: one SSE2 group and a plain remainder
            canvas.raster.setSimd(simd);
            const RasterImage img = image(1, 1, {c.texel});
            canvas.raster.rect(&img, 0, 0, 6, 1, 0, 0, 1, 1, c.mod);
            for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.at(x, 0), c.expect) << "pixel " << x;
        }
    }
}

// A 2 x 2 image stretched over 4 x 4, straight, mirrored, as two triangles, and turned a quarter.
TEST(SoftRasterTest, NearestTexelsFollowTheUvStraightMirroredAndTurned) {
    const std::uint32_t a = 0xFFFF0000u, b = 0xFF00FF00u, c = 0xFF0000FFu, d = 0xFFFFFFFFu;
    const RasterImage img = image(2, 2, {a, b, c, d});  // a b / c d
    auto blocks = [](const Canvas& canvas) {
        return std::vector<std::uint32_t>{canvas.at(0, 0), canvas.at(3, 0), canvas.at(0, 3), canvas.at(3, 3),
                                          canvas.at(1, 1), canvas.at(2, 1), canvas.at(1, 2), canvas.at(2, 2)};
    };
    {
        Canvas canvas(4, 4);
        canvas.raster.rect(&img, 0, 0, 4, 4, 0, 0, 1, 1, kWhite);
        EXPECT_EQ(blocks(canvas), (std::vector<std::uint32_t>{a, b, c, d, a, b, c, d}));
    }
    {
        Canvas canvas(4, 4);
        canvas.raster.rect(&img, 0, 0, 4, 4, 1, 0, 0, 1, kWhite);  // mirrored left to right
        EXPECT_EQ(blocks(canvas), (std::vector<std::uint32_t>{b, a, d, c, b, a, d, c}));
    }
    {
        // One triangle a call keeps it off the rectangle path: the same texels as the rectangle.
        Canvas straight(4, 4), canvas(4, 4);
        straight.raster.rect(&img, 0, 0, 4, 4, 0, 0, 1, 1, kWhite);
        const SDL_Vertex quad[4] = {vertex(0, 0, 0, 0), vertex(4, 0, 1, 0), vertex(4, 4, 1, 1),
                                    vertex(0, 4, 0, 1)};
        const int first[3] = {0, 1, 2}, second[3] = {2, 3, 0};
        canvas.raster.geometry(&img, quad, 4, first, 3);
        EXPECT_EQ(canvas.at(3, 0), b);
        EXPECT_EQ(canvas.at(0, 3), kGround);
        canvas.raster.geometry(&img, quad, 4, second, 3);
        EXPECT_EQ(canvas.pixels, straight.pixels);
    }
    {
        // Turned a quarter clockwise: the image's left column runs along the top.
        Canvas canvas(4, 4);
        const SDL_Vertex quad[4] = {vertex(0, 0, 0, 1), vertex(4, 0, 0, 0), vertex(4, 4, 1, 0),
                                    vertex(0, 4, 1, 1)};
        const int order[6] = {0, 1, 2, 2, 3, 0};
        canvas.raster.geometry(&img, quad, 4, order, 6);
        EXPECT_EQ(blocks(canvas), (std::vector<std::uint32_t>{c, a, d, b, c, a, d, b}));
    }
}

// A quad turned 30 degrees in half-transparent colour: its two triangles meet without overlap
// (no pixel blended twice) or seam (the covered area is the quad's, to within its outline).
TEST(SoftRasterTest, TurnedTrianglesMeetWithoutOverlapOrSeam) {
    Canvas canvas(64, 64, 0xFF000000u);
    const float cx = 32.0f, cy = 32.0f, half = 20.0f;
    const float cs = std::cos(0.5235988f), sn = std::sin(0.5235988f);
    SDL_Vertex quad[4];
    const float xs[4] = {-half, half, half, -half}, ys[4] = {-half, -half, half, half};
    for (int k = 0; k < 4; ++k)
        quad[k] =
            vertex(cx + xs[k] * cs - ys[k] * sn, cy + xs[k] * sn + ys[k] * cs, 0, 0, {255, 255, 255, 128});
    const int order[6] = {0, 1, 2, 2, 3, 0};
    canvas.raster.geometry(nullptr, quad, 4, order, 6);
    int once = 0;
    for (std::uint32_t p : canvas.pixels) {
        EXPECT_TRUE(p == 0xFF000000u || p == 0xFF808080u) << std::hex << p;
        once += p == 0xFF808080u ? 1 : 0;
    }
    EXPECT_NEAR(once, 40 * 40, 4 * 40);
    // The centre row has no hole.
    for (int x = 20; x < 44; ++x) EXPECT_EQ(canvas.at(x, 32), 0xFF808080u) << x;

    // A corner exactly on a row of pixel centres: that row is drawn up to the corner.
    Canvas point(8, 8);
    const SDL_Vertex tri[3] = {vertex(1, 0, 0, 0), vertex(7, 3.5f, 0, 0), vertex(1, 7, 0, 0)};
    point.raster.geometry(nullptr, tri, 3, nullptr, 0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(point.at(x, 3) != kGround, x >= 1 && x <= 6) << x;
}

TEST(SoftRasterTest, BadMeshesAndMissingTargetsDrawNothing) {
    Canvas canvas(8, 8);
    const SDL_Vertex quad[4] = {vertex(0, 0, 0, 0), vertex(8, 0, 1, 0), vertex(8, 8, 1, 1),
                                vertex(0, 8, 0, 1)};
    const int outside[6] = {0, 1, 2, 2, 3, 4};
    const int negative[3] = {0, -1, 2};
    canvas.raster.geometry(nullptr, quad, 4, outside, 6);
    canvas.raster.geometry(nullptr, quad, 4, negative, 3);
    const SDL_Vertex nan[3] = {vertex(kNan, 0, 0, 0), vertex(8, 0, 1, 0), vertex(8, 8, 1, 1)};
    canvas.raster.geometry(nullptr, nan, 3, nullptr, 0);
    const SDL_Vertex flat[3] = {vertex(0, 0, 0, 0), vertex(4, 4, 1, 0), vertex(8, 8, 1, 1)};
    canvas.raster.geometry(nullptr, flat, 3, nullptr, 0);
    const RasterImage none;  // an image that did not load
    canvas.raster.rect(&none, 0, 0, 8, 8, 0, 0, 1, 1, kWhite);
    canvas.raster.geometry(&none, quad, 3, nullptr, 0);
    for (std::uint32_t p : canvas.pixels) ASSERT_EQ(p, kGround);

    SoftRaster unset;
    unset.rect(nullptr, 0, 0, 8, 8, 0, 0, 1, 1, kWhite);
    unset.geometry(nullptr, quad, 4, nullptr, 0);
    unset.clear(kWhite);
    std::vector<std::uint32_t> small(4, kGround);
    SoftRaster badPitch;
    badPitch.setTarget(small.data(), 2, 2, 4);  // a pitch shorter than a row is refused
    badPitch.clear(kWhite);
    for (std::uint32_t p : small) EXPECT_EQ(p, kGround);
}

// SDL_RenderCopyF's placement: corner and size cut toward zero.
TEST(SoftRasterTest, CopyPlacesTheSourceAtTheCutCorner) {
    Canvas canvas(8, 4);
    const RasterImage img =
        image(3, 2, {0x01000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u, 0xFF000006u});
    canvas.raster.copy(img, {1, 0, 2, 2}, {2.7f, 1.9f, 2.9f, 2.2f}, kWhite);
    EXPECT_EQ(canvas.at(1, 1), kGround);
    EXPECT_EQ(canvas.at(2, 1), 0xFF000002u);
    EXPECT_EQ(canvas.at(3, 1), 0xFF000003u);
    EXPECT_EQ(canvas.at(2, 2), 0xFF000005u);
    EXPECT_EQ(canvas.at(4, 1), kGround);
    EXPECT_EQ(canvas.at(2, 3), kGround);
}

TEST(SoftRasterTest, OpaqueImagesAreFoundAtConversionAndCopyAsTheBlendWould) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    RasterImage img = RasterImage::fromSurface(s);
    EXPECT_TRUE(img.opaque);
    ASSERT_EQ(img.width, 5);
    EXPECT_EQ(img.pixels[0], 0xFF0A141Eu);
    static_cast<std::uint8_t*>(s->pixels)[s->pitch + 7] = 254;  // one alpha below 255
    EXPECT_FALSE(RasterImage::fromSurface(s).opaque);
    SDL_FreeSurface(s);
    EXPECT_FALSE(RasterImage::fromSurface(nullptr).opaque);

    // The copy rows and the blend rows agree on an opaque image.
    std::mt19937 rng(7);
    RasterImage noise = image(13, 9, {});
    noise.pixels.resize(13 * 9);
    for (std::uint32_t& p : noise.pixels) p = rng() | 0xFF000000u;
    noise.findOpaque();
    ASSERT_TRUE(noise.opaque);
    RasterImage blended = noise;
    blended.opaque = false;
    Canvas a(40, 30), b(40, 30);
    a.raster.rect(&noise, 1.3f, 2.2f, 38.7f, 27.9f, 0, 0, 1, 1, kWhite);
    b.raster.rect(&blended, 1.3f, 2.2f, 38.7f, 27.9f, 0, 0, 1, 1, kWhite);
    EXPECT_EQ(a.pixels, b.pixels);
}

// Random rectangles, quads and triangles over a random target: the SSE2 rows and the plain
// rows give the same bytes.
TEST(SoftRasterTest, TheSse2RowsGiveThePlainRowsBytes) {
    std::mt19937 rng(20260101u);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto byte = [&] { return static_cast<Uint8>(rng() & 255u); };
    std::vector<RasterImage> images;
    for (int k = 0; k < 6; ++k) {
        const int w = 1 + static_cast<int>(rng() % 37), h = 1 + static_cast<int>(rng() % 29);
        RasterImage img = image(w, h, {});
        img.pixels.resize(std::size_t(w) * h);
        for (std::uint32_t& p : img.pixels) {
            p = rng();
            if (k % 3 == 0) p |= 0xFF000000u;                    // opaque
            if (k % 3 == 1 && rng() % 3 == 0) p &= 0x00FFFFFFu;  // holes
        }
        img.findOpaque();
        images.push_back(std::move(img));
    }
    std::vector<std::uint32_t> ground(97 * 61);
    for (std::uint32_t& p : ground) p = rng();
    Canvas plain(97, 61), sse(97, 61);
    plain.pixels = ground;
    sse.pixels = ground;
    plain.raster.setSimd(false);
    sse.raster.setSimd(true);
    for (int n = 0; n < 400; ++n) {
        const int which = static_cast<int>(rng() % (images.size() + 1));
        const RasterImage* img = which == 0 ? nullptr : &images[std::size_t(which) - 1];
        const float x0 = uniform(-20, 110), y0 = uniform(-20, 75);
        const float x1 = x0 + uniform(-60, 60), y1 = y0 + uniform(-40, 40);
        const SDL_Color c = rng() % 2 ? kWhite : SDL_Color{byte(), byte(), byte(), byte()};
        const bool clipped = rng() % 3 == 0;
        const SDL_Rect clip{static_cast<int>(rng() % 90) - 5, static_cast<int>(rng() % 60) - 5,
                            static_cast<int>(rng() % 80), static_cast<int>(rng() % 50)};
        for (Canvas* canvas : {&plain, &sse}) canvas->raster.setClip(clipped ? &clip : nullptr);
        switch (rng() % 3) {
            case 0: {
                const float u0 = uniform(-0.2f, 1.2f), v0 = uniform(-0.2f, 1.2f);
                const float u1 = uniform(-0.2f, 1.2f), v1 = uniform(-0.2f, 1.2f);
                for (Canvas* canvas : {&plain, &sse})
                    canvas->raster.rect(img, x0, y0, x1, y1, u0, v0, u1, v1, c);
                break;
            }
            case 1: {  // a quad through the mesh path
                const SDL_Vertex quad[4] = {vertex(x0, y0, 0, 0, c), vertex(x1, y0, 1, 0, c),
                                            vertex(x1, y1, 1, 1, c), vertex(x0, y1, 0, 1, c)};
                const int order[6] = {0, 1, 2, 2, 3, 0};
                for (Canvas* canvas : {&plain, &sse}) canvas->raster.geometry(img, quad, 4, order, 6);
                break;
            }
            default: {
                const SDL_Vertex tri[3] = {
                    vertex(x0, y0, uniform(0, 1), uniform(0, 1), {byte(), byte(), byte(), byte()}),
                    vertex(x1, y0 + uniform(-30, 30), uniform(0, 1), uniform(0, 1), c),
                    vertex(x0 + uniform(-30, 30), y1, uniform(0, 1), uniform(0, 1), c)};
                for (Canvas* canvas : {&plain, &sse}) canvas->raster.geometry(img, tri, 3, nullptr, 0);
                break;
            }
        }
    }
    EXPECT_NE(plain.pixels, ground);
    EXPECT_EQ(plain.pixels, sse.pixels);
}

// Frames as the front end draws them: a clear, a scaled opaque background over everything, the
// board blended on it, the same background again outside a window, text and a turned quad.
// Drawing with the shortcuts (clear left out, repeats redrawn only where drawn over, the scaled
// background sampled once) gives the bytes of drawing everything afresh, also when the
// background's pixels change, it moves, or it does not cover the whole target.
TEST(SoftRasterTest, ShortcutsLeaveTheBytesOfDrawingEverythingAfresh) {
    std::mt19937 rng(99);
    RasterImage bg = image(37, 53, {});
    bg.pixels.resize(37 * 53);
    for (std::uint32_t& p : bg.pixels) p = rng() | 0xFF000000u;
    bg.findOpaque();
    RasterImage tile = image(7, 7, std::vector<std::uint32_t>(49, 0x80C08040u));
    RasterImage glyph = image(5, 6, {});
    glyph.pixels.resize(30);
    for (std::uint32_t& p : glyph.pixels) p = rng();
    glyph.findOpaque();
    Canvas fresh(60, 80), reused(60, 80);
    fresh.raster.setReuse(false);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame == 3) {  // new pixels in the same image
            bg.pixels[100] ^= 0x00FFFFFFu;
            bg.findOpaque();
        }
        // Frame 4 moves the background; frame 5 leaves a strip of the clear showing.
        const float shift = frame == 4 ? 1.5f : 0.0f;
        const float top = frame == 5 ? 3.0f : -2.0f;
        for (Canvas* c : {&fresh, &reused}) {
            SoftRaster& r = c->raster;
            r.clear({9, 8, 7, 255});
            r.rect(&bg, -3.3f + shift, top, 62.6f + shift, 81.0f, 0, 0, 1, 1, kWhite);
            for (int k = 0; k < 5; ++k)
                r.rect(&tile, 10.0f + 8.3f * k, 20.0f + 3.1f * k, 19.0f + 8.3f * k, 29.0f + 3.1f * k, 0, 0, 1,
                       1, kWhite);
            const SDL_Vertex tri[3] = {vertex(5, 40, 0, 0, {200, 10, 10, 255}), vertex(30, 44, 1, 0),
                                       vertex(12, 70, 0, 1, {0, 0, 255, 90})};
            r.geometry(&tile, tri, 3, nullptr, 0);
            const SDL_Rect bands[4] = {{0, 0, 60, 22}, {0, 60, 60, 20}, {0, 22, 14, 38}, {46, 22, 14, 38}};
            for (const SDL_Rect& band : bands) {
                r.setClip(&band);
                r.rect(&bg, -3.3f + shift, top, 62.6f + shift, 81.0f, 0, 0, 1, 1, kWhite);
            }
            r.setClip(nullptr);
            r.copy(glyph, {0, 0, 5, 6}, {40.2f, 5.7f, 5.0f, 6.0f}, {255, 255, 0, 200});
            r.setTarget(nullptr, 0, 0, 0);  // let go between frames, as the front end does
            r.setTarget(c->pixels.data(), c->width, c->height, c->width * 4);
        }
        ASSERT_EQ(fresh.pixels, reused.pixels);
    }
    // A frame with nothing drawn still shows its clear once the target is let go.
    reused.raster.clear({1, 2, 3, 4});
    reused.raster.setTarget(nullptr, 0, 0, 0);
    EXPECT_EQ(reused.at(30, 40), 0x04010203u);
}

// What a frame of the front end draws, as data: a clear, a scaled opaque background, tiles and
// meshes over it, the background again in bands around a window, a glyph.
struct Scene {
    struct Item {
        int image = -1;  // -1: a solid colour
        float x = 0, y = 0, w = 8, h = 8;
        SDL_Color color = kWhite;
        bool mesh = false;  // a turned-free triangle pair instead of a rectangle
    };
    bool clears = true;
    SDL_Color clearColor{9, 8, 7, 255};
    float backgroundTop = -2.0f;
    bool bands = true;
    std::vector<Item> items;
};

void drawScene(SoftRaster& r, const Scene& scene, const RasterImage& bg,
               const std::vector<RasterImage>& images) {
    if (scene.clears) r.clear(scene.clearColor);
    r.rect(&bg, -3.3f, scene.backgroundTop, 62.6f, 81.0f, 0, 0, 1, 1, kWhite);
    for (const Scene::Item& item : scene.items) {
        const RasterImage* img = item.image < 0 ? nullptr : &images[std::size_t(item.image)];
        if (!item.mesh) {
            r.rect(img, item.x, item.y, item.x + item.w, item.y + item.h, 0, 0, 1, 1, item.color);
            continue;
        }
        const SDL_Vertex quad[4] = {vertex(item.x, item.y, 0, 0, item.color),
                                    vertex(item.x + item.w, item.y + 2.0f, 1, 0, item.color),
                                    vertex(item.x + item.w - 1.0f, item.y + item.h, 1, 1, {20, 200, 90, 160}),
                                    vertex(item.x - 2.0f, item.y + item.h - 1.0f, 0, 1, item.color)};
        const int order[6] = {0, 1, 2, 2, 3, 0};
        r.geometry(img, quad, 4, order, 6);
    }
    if (scene.bands) {
        const SDL_Rect bands[4] = {{0, 0, 60, 22}, {0, 60, 60, 20}, {0, 22, 14, 38}, {46, 22, 14, 38}};
        for (const SDL_Rect& band : bands) {
            r.setClip(&band);
            r.rect(&bg, -3.3f, scene.backgroundTop, 62.6f, 81.0f, 0, 0, 1, 1, kWhite);
        }
        r.setClip(nullptr);
    }
    r.copy(images[2], {0, 0, 5, 6}, {40.2f, 5.7f, 5.0f, 6.0f}, {255, 255, 0, 200});
}

long long areaOf(const std::vector<SDL_Rect>& boxes) {
    long long sum = 0;
    for (const SDL_Rect& b : boxes) sum += static_cast<long long>(b.w) * b.h;
    return sum;
}

// Frames recorded and drawn only where they changed give, frame after frame, the bytes of drawing
// each one whole over the last; a frame that changed nothing draws nothing, one that moved a tile
// draws again only around it.
TEST(SoftRasterTest, RecordedFramesDrawOnlyWhatChangedAndGiveTheBytesOfDrawingThemWhole) {
    std::mt19937 rng(7);
    RasterImage bg = image(37, 53, {});
    bg.pixels.resize(37 * 53);
    for (std::uint32_t& p : bg.pixels) p = rng() | 0xFF000000u;
    bg.findOpaque();
    std::vector<RasterImage> images;
    images.push_back(image(7, 7, std::vector<std::uint32_t>(49, 0x80C08040u)));  // see-through
    images.push_back(image(3, 3, {}));                                           // opaque
    images.back().pixels.resize(9);
    for (std::uint32_t& p : images.back().pixels) p = rng() | 0xFF000000u;
    images.back().findOpaque();
    images.push_back(image(5, 6, {}));  // a glyph
    images.back().pixels.resize(30);
    for (std::uint32_t& p : images.back().pixels) p = rng();
    images.back().findOpaque();

    Scene scene;
    for (int k = 0; k < 6; ++k)
        scene.items.push_back({k % 2, 10.0f + 7.3f * k, 20.0f + 5.1f * k, 9.0f, 9.0f, kWhite, false});
    scene.items.push_back({0, 20.0f, 30.0f, 14.0f, 12.0f, {200, 10, 10, 255}, true});
    scene.items.push_back({-1, 25.0f, 40.0f, 6.0f, 20.0f, {0, 0, 255, 90}, false});

    Canvas whole(60, 80), recorded(60, 80);
    struct Step {
        const char* what;
        std::function<void(Scene&)> change;
        long long mostDrawn;  // the pixels the frame may draw again
    };
    const long long all = 60 * 80;
    const std::vector<Step> steps = {
        {"the first frame", [](Scene&) {}, all},
        {"nothing changed", [](Scene&) {}, 0},
        {"a tile moved", [](Scene& s) { s.items[1].x += 2.0f; }, 12 * 10},
        {"a tile gone", [](Scene& s) { s.items.erase(s.items.begin() + 3); }, 10 * 10},
        {"a tile come",
         [](Scene& s) {
             s.items.insert(s.items.begin() + 2, {1, 30.0f, 5.0f, 4.0f, 4.0f});
         },
         6 * 6},
        {"two overlapping tiles swapped",
         [](Scene& s) {
             s.items[0].x = s.items[1].x - 3.0f;
             s.items[0].y = s.items[1].y + 2.0f;
             std::swap(s.items[0], s.items[1]);
         },
         all},
        {"a mesh corner moved", [](Scene& s) { s.items[6].h += 0.4f; }, 20 * 17},
        {"a colour changed", [](Scene& s) { s.items[7].color.a = 200; }, 6 * 20},
        {"the background's pixels", [&bg](Scene&) { bg.pixels[100] ^= 0x00FFFFFFu, bg.findOpaque(); }, all},
        {"the clear shows at the top",
         [](Scene& s) {
             s.backgroundTop = 3.0f, s.clearColor = {1, 2, 3, 255};
         },
         all},
        {"a tile come where the clear shows",
         [](Scene& s) {
             s.items.push_back({1, 30.0f, 0.0f, 4.0f, 4.0f});
         },
         6 * 6},
        {"no bands", [](Scene& s) { s.bands = false; }, all},
        {"many tiles moved",
         [](Scene& s) {
             for (int k = 0; k < 12; ++k)
                 s.items.push_back(
                     {k % 2, 3.0f + 4.7f * k, 70.0f - 5.3f * k, 3.0f, 3.0f, kWhite, k % 3 == 0});
         },
         all},
        {"drawn over, no clear", [](Scene& s) { s.clears = false; }, all},
        {"after a frame with no clear", [](Scene& s) { s.clears = true; }, all},
        {"again unchanged", [](Scene&) {}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(scene);
        drawScene(whole.raster, scene, bg, images);
        recorded.raster.beginFrame(recorded.pixels.data(), 60, 80, 60 * 4);
        drawScene(recorded.raster, scene, bg, images);
        const std::vector<SDL_Rect>& drawn = recorded.raster.endFrame();
        ASSERT_EQ(whole.pixels, recorded.pixels);
        EXPECT_LE(areaOf(drawn), step.mostDrawn);
        if (step.mostDrawn > 0) {
            EXPECT_GT(areaOf(drawn), 0);
        }
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < drawn.size(); ++j)
                EXPECT_FALSE(SDL_HasIntersection(&drawn[i], &drawn[j]));
        }
    }
    // Pixels written elsewhere: forgotten, the next frame is drawn whole; a frame on another
    // target, too.
    for (std::uint32_t& p : recorded.pixels) p = 0xFF00FF00u;
    recorded.raster.forgetFrame();
    recorded.raster.beginFrame(recorded.pixels.data(), 60, 80, 60 * 4);
    drawScene(recorded.raster, scene, bg, images);
    EXPECT_EQ(areaOf(recorded.raster.endFrame()), all);
    EXPECT_EQ(whole.pixels, recorded.pixels);
    std::vector<std::uint32_t> other(60 * 80, 0xFF0000FFu);
    recorded.raster.beginFrame(other.data(), 60, 80, 60 * 4);
    drawScene(recorded.raster, scene, bg, images);
    EXPECT_EQ(areaOf(recorded.raster.endFrame()), all);
    EXPECT_EQ(whole.pixels, other);
    // A frame begun and let go unfinished draws nothing; the one after is drawn whole.
    recorded.raster.beginFrame(recorded.pixels.data(), 60, 80, 60 * 4);
    recorded.raster.clear({0, 0, 0, 255});
    recorded.raster.setTarget(nullptr, 0, 0, 0);
    EXPECT_EQ(whole.pixels, recorded.pixels);
}

}  // namespace soft_raster_test
}  // namespace m3::plat
