/*
 * Checks the meshes that images build for filled and tiled drawing by measuring them instead of
 * comparing vertex lists. The tests set an image's properties, call rebuildMesh, and pass the mesh
 * to coverage, which reduces it to an area and a centroid. The area tells how much is filled, and
 * the centroid's signs tell on which side, because the boxes are centred on their origin. Vertex
 * counts are checked where the number of pieces matters.
 */
#include "platform/ui/Image.h"

#include "platform/tests/UiFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace m3::plat {
namespace image_test {

struct Coverage {
    float area = 0.0f;
    Vec2 centroid;
};

// What the mesh covers: total triangle area and its centroid.
Coverage coverage(const VertexHelper& vh) {
    Coverage c;
    float cx = 0.0f;
    float cy = 0.0f;
    const auto& v = vh.vertices();
    const auto& ix = vh.indices();
    // Comparing i + 2 with the size skips an incomplete last triangle and needs no special case
    // for an empty mesh.
    for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
        const Vec3 a = v[ix[i]].position;
        const Vec3 b = v[ix[i + 1]].position;
        const Vec3 d = v[ix[i + 2]].position;
        // Half the absolute cross product, so winding does not matter: corners (0, 0), (100, 0)
        // and (0, 100) give 5000. Overlapping triangles count twice, so an exact total also speaks
        // against overlaps.
        const float area = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        // A triangle's centre is the mean of its corners; weighting it by area keeps the result
        // independent of how the shape is cut up.
        cx += area * (a.x + b.x + d.x) / 3.0f;
        cy += area * (a.y + b.y + d.y) / 3.0f;
    }
    // An empty mesh keeps the default centroid instead of dividing by zero.
    if (c.area > 0.0f) c.centroid = {cx / c.area, cy / c.area};
    return c;
}

std::shared_ptr<const Sprite> sprite(int w, int h, SpriteBorder border = {}) {
    auto s = std::make_shared<Sprite>();
    s->textureWidth = w;
    s->textureHeight = h;
    s->rect = {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    s->border = border;
    return s;
}

class ImageTest : public test::UiFixture {
protected:
    Image& image(Vec2 size) {
        Node& n = box(*root, "Img", {}, size);
        return n.addComponent<Image>();
    }
};

TEST_F(ImageTest, RadialFillsSweepTheirShareFromTheirOriginInTheirDirection) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        int quadrantX;  // sign of the covered part's centroid; 0: on the axis
        int quadrantY;
    };
    // The origin number is read per method: 2 is the top for Radial360 but the top-right corner
    // for Radial90. Areas follow from the swept angle: a quarter of 90 degrees is 22.5, and 100 *
    // 100 * tan(22.5) / 2 = 2071.07; a quarter of 180 is 45, a triangle with legs of 50, so 1250.
    const Case cases[] = {
        {"360 from top, clockwise, a quarter", FillMethod::Radial360, 2, true, 0.25f, 2500.0f, 1, 1},
        {"360 from top, counter-clockwise", FillMethod::Radial360, 2, false, 0.25f, 2500.0f, -1, 1},
        {"360 from bottom, clockwise, half", FillMethod::Radial360, 0, true, 0.5f, 5000.0f, -1, 0},
        {"360 from right, counter-clockwise, three quarters", FillMethod::Radial360, 3, false, 0.75f, 7500.0f,
         -1, 1},
        {"90 at bottom-left, clockwise, half", FillMethod::Radial90, 0, true, 0.5f, 5000.0f, -1, 1},
        {"90 at bottom-left, clockwise, a quarter", FillMethod::Radial90, 0, true, 0.25f, 2071.07f, -1, 1},
        {"90 at top-right, counter-clockwise, half", FillMethod::Radial90, 2, false, 0.5f, 5000.0f, -1, 1},
        {"180 at bottom, counter-clockwise, half", FillMethod::Radial180, 0, false, 0.5f, 5000.0f, 1, 0},
        {"180 at bottom, clockwise, half", FillMethod::Radial180, 0, true, 0.5f, 5000.0f, -1, 0},
        {"180 at left, clockwise, a quarter", FillMethod::Radial180, 1, true, 0.25f, 1250.0f, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image& img = image({100, 100});
        img.setSprite(sprite(32, 32));
        img.setType(ImageType::Filled);
        img.setFillMethod(c.method);
        img.setFillOrigin(c.origin);
        img.setFillClockwise(c.clockwise);
        img.setFillAmount(c.amount);
        img.rebuildMesh();
        const Coverage cov = coverage(img.mesh());
        EXPECT_NEAR(cov.area, c.area, 0.5f);
        // Half a unit of tolerance lets a centroid on the axis count as 0 despite rounding.
        auto sign = [](float v) { return std::abs(v) < 0.5f ? 0 : (v > 0.0f ? 1 : -1); };
        EXPECT_EQ(sign(cov.centroid.x), c.quadrantX) << cov.centroid.x;
        EXPECT_EQ(sign(cov.centroid.y), c.quadrantY) << cov.centroid.y;
        // Rounding at an edge must not reach outside the sprite: a rasteriser drops such triangles.
        for (const UIVertex& v : img.mesh().vertices()) {
            EXPECT_GE(v.uv0.x, 0.0f);
            EXPECT_LE(v.uv0.x, 1.0f);
            EXPECT_GE(v.uv0.y, 0.0f);
            EXPECT_LE(v.uv0.y, 1.0f);
        }
        // Every case adds its own "Img" node under the root, so it is removed before the next one.
        img.node().destroy();
    }
}

TEST_F(ImageTest, FillsWorkWithoutASpriteAndMarkTheMeshDirty) {
    Image& img = image({100, 40});
    img.setType(ImageType::Filled);
    img.rebuildMesh();
    // The image must be clean here, or the dirty check after the fill change would prove nothing.
    EXPECT_FALSE(img.isDirty());
    img.setFillAmount(0.5f);
    EXPECT_TRUE(img.isDirty()) << "a fill change redraws";
    img.rebuildMesh();
    EXPECT_NEAR(coverage(img.mesh()).area, 2000.0f, 0.01f);
    // NaN fails every ordered comparison, so range checks can let it through; the mesh must come
    // out empty, not with NaN positions.
    img.setFillAmount(std::nanf(""));
    img.rebuildMesh();
    EXPECT_EQ(img.mesh().currentVertCount(), 0u) << "a fill of NaN is empty";
}

TEST_F(ImageTest, TiledRepeatsTheMiddleAtTheSpriteSizeCuttingTheLastRowAndColumn) {
    Image& plain = image({50, 25});
    plain.setSprite(sprite(20, 10));
    plain.setType(ImageType::Tiled);
    plain.rebuildMesh();
    const VertexHelper& m = plain.mesh();
    ASSERT_EQ(m.currentVertCount(), 9u * 4u) << "3 x 3 tiles: 20, 20, 10 wide and 10, 10, 5 high";
    EXPECT_NEAR(coverage(m).area, 50.0f * 25.0f, 0.01f);
    // The last tile: half a tile wide, half high, with half the uvs.
    const UIVertex corner = m.vertex(8 * 4 + 2);
    // Index 8 * 4 + 2 is the third corner of the ninth quad. The box is centred, so its upper
    // right corner lies at half of 50 by 25.
    EXPECT_FLOAT_EQ(corner.position.x, 25.0f);
    EXPECT_FLOAT_EQ(corner.position.y, 12.5f);
    EXPECT_FLOAT_EQ(corner.uv0.x, 0.5f);
    EXPECT_FLOAT_EQ(corner.uv0.y, 0.5f);

    Image& framed = image({100, 100});
    // Borders of 5 leave a 30 x 30 middle in the sprite and 90 x 90 in the image, hence three
    // tiles each way.
    framed.setSprite(sprite(40, 40, {5, 5, 5, 5}));
    framed.setType(ImageType::Tiled);
    framed.rebuildMesh();
    EXPECT_EQ(framed.mesh().currentVertCount(), (8u + 9u) * 4u) << "eight border pieces and 3 x 3 middles";
    EXPECT_NEAR(coverage(framed.mesh()).area, 10000.0f, 0.05f);

    Image& huge = image({100000, 100000});
    // One tile per unit would take 10 billion quads. The tile count is capped, yet the mesh must
    // still cover the whole box.
    huge.setSprite(sprite(1, 1));
    huge.setType(ImageType::Tiled);
    huge.rebuildMesh();
    EXPECT_LE(huge.mesh().currentVertCount(), static_cast<std::size_t>(Image::kMaxTiles) * 4u);
    // The ratio is compared because float sums near 1e10 round by far more than a unit.
    EXPECT_NEAR(coverage(huge.mesh()).area / 1e10f, 1.0f, 1e-3f);
}

}  // namespace image_test
}  // namespace m3::plat
