// Large textured triangles on SDL's software renderer: cut before they reach its filler, which
// faults on them (a full-screen board background did).

#include "platform/sdl/SoftwareTriangles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace m3::plat {
namespace {

constexpr int kScreenW = 1080;
constexpr int kScreenH = 1920;

SDL_Vertex vertex(float x, float y, float u, float v) {
    return {{x, y}, {255, 255, 255, 255}, {u, v}};
}

// A quad as the front end emits sprites: bottom-left, top-left, top-right, bottom-right.
std::vector<SDL_Vertex> quad(float x0, float y0, float x1, float y1) {
    return {vertex(x0, y1, 0, 1), vertex(x0, y0, 0, 0), vertex(x1, y0, 1, 0), vertex(x1, y1, 1, 1)};
}
const std::vector<int> kQuadIndices{0, 1, 2, 2, 3, 0};

double twiceArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::fabs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                     (b.position.y - a.position.y) * (c.position.x - a.position.x));
}

TEST(SoftwareTrianglesTest, SmallMeshesGoToSdlAsTheyAre) {
    TriangleCut cut;
    EXPECT_FALSE(
        cutLargeTriangles(quad(10, 10, 200, 300), kQuadIndices, 1440, 2335, kScreenW, kScreenH, cut));
    EXPECT_FALSE(
        cutLargeTriangles(quad(0, 0, kScreenW, kScreenH), kQuadIndices, 64, 64, kScreenW, kScreenH, cut));
    // An index past the vertices: SDL refuses the mesh itself, nothing is read here.
    EXPECT_FALSE(
        cutLargeTriangles(quad(0, 0, kScreenW, kScreenH), {0, 1, 7}, 1440, 2335, kScreenW, kScreenH, cut));
    EXPECT_FALSE(
        cutLargeTriangles(quad(0, 0, kScreenW, kScreenH), {0, -1, 2}, 1440, 2335, kScreenW, kScreenH, cut));
}

TEST(SoftwareTrianglesTest, AFullScreenQuadIsCutIntoSafePiecesThatMapTheTextureAsBefore) {
    const std::vector<SDL_Vertex> mesh = quad(-52.0f, 0.0f, 1132.0f, 1920.0f);
    TriangleCut cut;
    ASSERT_TRUE(cutLargeTriangles(mesh, kQuadIndices, 1440, 2335, kScreenW, kScreenH, cut));
    EXPECT_EQ(cut.dropped, 0U);
    ASSERT_EQ(cut.indices.size() % 3, 0U);
    double area = 0.0;
    for (std::size_t k = 0; k < cut.indices.size(); k += 3) {
        const SDL_Vertex& a = cut.vertices[cut.indices[k]];
        const SDL_Vertex& b = cut.vertices[cut.indices[k + 1]];
        const SDL_Vertex& c = cut.vertices[cut.indices[k + 2]];
        const double piece = twiceArea(a, b, c);
        EXPECT_LT(piece * 2335.0, TriangleCut::kSafeProduct);
        area += piece;
        for (const SDL_Vertex* v : {&a, &b, &c}) {  // the quad's own texture mapping
            EXPECT_NEAR(v->tex_coord.x, (v->position.x + 52.0f) / 1184.0f, 1e-4f);
            EXPECT_NEAR(v->tex_coord.y, v->position.y / 1920.0f, 1e-4f);
        }
    }
    EXPECT_NEAR(area, 2.0 * 1184.0 * 1920.0, 1.0);  // the whole quad, once
}

TEST(SoftwareTrianglesTest, OnlyThePiecesOnTheScreenOfAHugeSpriteAreKept) {
    // A sprite scaled far past the screen: the pieces outside it are left out as they appear.
    const std::vector<SDL_Vertex> mesh = quad(-200000.0f, -300000.0f, 200000.0f, 300000.0f);
    TriangleCut cut;
    ASSERT_TRUE(cutLargeTriangles(mesh, kQuadIndices, 2048, 2048, kScreenW, kScreenH, cut));
    EXPECT_FALSE(cut.indices.empty());
    EXPECT_LT(cut.vertices.size(), 20000U);
    for (const SDL_Vertex& v : cut.vertices) {
        EXPECT_LT(std::fabs(v.position.x), 200000.0f);
    }
}

// The fault itself: SDL's software filler read outside the texture on this quad before the cut.
TEST(SoftwareTrianglesTest, AScreenSizedBackgroundDrawsOnTheSoftwareRenderer) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> target(
        SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr);
    // Left half red, right half blue.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image(
        SDL_CreateRGBSurfaceWithFormat(0, 1440, 2335, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    ASSERT_NE(image, nullptr);
    const Uint32 red = SDL_MapRGBA(image->format, 255, 0, 0, 255);
    const Uint32 blue = SDL_MapRGBA(image->format, 0, 0, 255, 255);
    SDL_Rect left{0, 0, 720, 2335};
    SDL_Rect right{720, 0, 720, 2335};
    SDL_FillRect(image.get(), &left, red);
    SDL_FillRect(image.get(), &right, blue);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image.get());
    ASSERT_NE(texture, nullptr);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    const std::vector<SDL_Vertex> mesh = quad(-52.0f, 0.0f, 1132.0f, 1920.0f);
    TriangleCut cut;
    ASSERT_TRUE(cutLargeTriangles(mesh, kQuadIndices, 1440, 2335, kScreenW, kScreenH, cut));
    ASSERT_EQ(
        SDL_RenderGeometry(renderer, texture, cut.vertices.data(), static_cast<int>(cut.vertices.size()),
                           cut.indices.data(), static_cast<int>(cut.indices.size())),
        0)
        << SDL_GetError();
    SDL_RenderPresent(renderer);
    auto pixel = [&](int x, int y) {
        const auto* row =
            static_cast<const Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
        Uint32 value = 0;
        SDL_memcpy(&value, row + x * 4, 4);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(value, target->format, &r, &g, &b, &a);
        return std::vector<int>{r, g, b, a};
    };
    // The texture's middle (u 0.5) lands at x = -52 + 592 = 540.
    for (int y : {2, 960, 1917}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel(3, y), (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(pixel(530, y), (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(pixel(550, y), (std::vector<int>{0, 0, 255, 255}));
        EXPECT_EQ(pixel(1076, y), (std::vector<int>{0, 0, 255, 255}));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
}

}  // namespace
}  // namespace m3::plat
