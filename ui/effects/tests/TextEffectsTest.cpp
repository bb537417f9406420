/*
 * Checks what four mesh effects and their float packer do to vertices. Most tests build a graphic
 * through the fixture, take its mesh plain, add the effect, rebuild, and compare the two vertex
 * lists. Some also hand a single quad or vertex to modifyMesh directly, which lets them fill each
 * texture channel beforehand and see which ones are overwritten. The packer is tested first
 * because the outline test uses it to state the values it expects in uv1.
 */
#include "ui/effects/CustomFlowLight.h"
#include "ui/effects/CustomOutline.h"
#include "ui/effects/SpriteUnPackUVAsUV1.h"
#include "ui/effects/TextSpacing.h"
#include "ui/effects/VectorPacker.h"

#include "platform/app/Application.h"
#include "platform/tests/UiFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace text_effects_test {

// A float holds whole numbers exactly up to 2^24, and the largest packed value is 2^24 - 1 =
// 16777215. That is why these cases compare with EXPECT_EQ and need no tolerance.
TEST(VectorPackerTest, UnitValuesPackIntoWholeNumbersAFloatHoldsExactly) {
    struct Case {
        const char* name;
        float packed, expected;
    };
    // Four values get 64 levels each, with weights 1, 64, 4096 and 262144; three get 256 levels,
    // with weights 1, 256 and 65536; two get 4096 levels, with weights 1 and 4096. Fractions are
    // cut, not rounded: 0.5 * 255 = 127.5 gives 127, and 0.5 * 4095 = 2047.5 gives 2047. Inputs
    // are clamped to 0..1 first, so (-3, 7, 0, 0) packs as (0, 1, 0, 0), which is 63 * 64 = 4032.
    const Case cases[] = {
        {"four ones", VectorPacker::ToFloat(1, 1, 1, 1), 16777215.0f},
        {"red only", VectorPacker::ToFloat(1, 0, 0, 0), 63.0f},
        {"alpha only", VectorPacker::ToFloat(0, 0, 0, 1), 63.0f * 262144.0f},
        {"a vector", VectorPacker::ToFloat(plat::Vec4{0, 1, 0, 0}), 63.0f * 64.0f},
        {"clamped below and above", VectorPacker::ToFloat(-3, 7, 0, 0), 63.0f * 64.0f},
        {"three bytes", VectorPacker::ToFloat(1, 1, 1), 16777215.0f},
        {"three halves", VectorPacker::ToFloat(0.5f, 0.5f, 0.5f),
         127.0f + 256.0f * 127.0f + 65536.0f * 127.0f},
        {"a half and nothing", VectorPacker::ToFloat(0.5f, 0), 2047.0f},
        {"two ones", VectorPacker::ToFloat(1, 1), 16777215.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.packed, c.expected);
    }
}

class TextEffectsTest : public plat::test::UiFixture {
protected:
    // The returned Text belongs to a new node under root, so the reference is good only while that
    // node lives.
    plat::Text& text(const std::string& content, int fontSize = 32, plat::Vec2 size = {400, 200}) {
        plat::Node& n = box(*root, "Txt", {0, 0}, size);
        plat::Text& t = n.addComponent<plat::Text>();
        t.setFontSize(fontSize);
        t.setText(content);
        return t;
    }
    // Returns a copy, so a list taken before an effect is added is not changed by the later
    // rebuild.
    static std::vector<plat::UIVertex> meshOf(plat::Graphic& g) {
        g.rebuildMesh();
        return g.mesh().vertices();
    }
};

TEST_F(TextEffectsTest, TheOutlineWidthIsASixteenthOfTheFontSizeCappedAtSixAndScaledByTheScreen) {
    struct Case {
        int fontSize, screenWidth;
        float width;
    };
    // The width is min(fontSize / 16, 6) * screenWidth / 1080, with the cap applied before the
    // scale. Size 120 gives 7.5, capped to 6, and at 1440 wide 6 * 4 / 3 = 8, so a wide screen may
    // exceed six.
    const Case cases[] = {
        {32, 1080, 2.0f}, {32, 1440, 2.6666667f}, {120, 1080, 6.0f}, {120, 1440, 8.0f}, {8, 1080, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fontSize) + " at " + std::to_string(c.screenWidth));
        EXPECT_FLOAT_EQ(CustomOutline::OutlineWidth(c.fontSize, c.screenWidth), c.width);
    }
}

TEST_F(TextEffectsTest, AnOutlinedGlyphGrowsByTheWidthAndThriceDownAndCarriesItsRectColourAndWidth) {
    // The default size of 32 gives an outline width of 2, the figure behind every offset expected
    // below.
    plat::Text& t = text("A");
    const std::vector<plat::UIVertex> before = t.mesh().triangleStream();
    t.rebuildMesh();
    const std::vector<plat::UIVertex> plain = t.mesh().triangleStream();
    ASSERT_EQ(plain.size(), 6u);
    auto& outline = t.node().addComponent<CustomOutline>();
    outline.SetColor(plat::Color::white());
    t.rebuildMesh();
    const std::vector<plat::UIVertex> grown = t.mesh().triangleStream();
    ASSERT_EQ(grown.size(), 6u);
    // Returns left, bottom, right and top of the triangle that starts at index from. Each triangle
    // is measured alone because the two halves of the glyph are checked separately.
    auto bounds = [](const std::vector<plat::UIVertex>& vs, std::size_t from) {
        plat::Rect r = plat::Rect::fromMinMax({vs[from].position.x, vs[from].position.y},
                                              {vs[from].position.x, vs[from].position.y});
        // r has no extent, so all four limits start at the triangle's first vertex and the loop
        // can only widen them.
        float x0 = r.x, y0 = r.y, x1 = r.x, y1 = r.y;
        for (std::size_t i = from; i < from + 3; ++i) {
            x0 = std::min(x0, vs[i].position.x), x1 = std::max(x1, vs[i].position.x);
            y0 = std::min(y0, vs[i].position.y), y1 = std::max(y1, vs[i].position.y);
        }
        return std::array<float, 4>{x0, y0, x1, y1};
    };
    for (std::size_t tri : {0u, 3u}) {
        SCOPED_TRACE("triangle at " + std::to_string(tri));
        const auto a = bounds(plain, tri);
        const auto b = bounds(grown, tri);
        EXPECT_FLOAT_EQ(b[0], a[0] - 2.0f);
        // The lower edge moves by three widths, 3 * 2 = 6, while the other three edges move by
        // one.
        EXPECT_FLOAT_EQ(b[1], a[1] - 6.0f);
        EXPECT_FLOAT_EQ(b[2], a[2] + 2.0f);
        EXPECT_FLOAT_EQ(b[3], a[3] + 2.0f);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Integer division finds the first vertex of the triangle that holds i: for i = 4, 4 / 3 *
        // 3 = 3.
        const std::size_t tri = i / 3 * 3;
        const float uMin = std::min({plain[tri].uv0.x, plain[tri + 1].uv0.x, plain[tri + 2].uv0.x});
        const float vMin = std::min({plain[tri].uv0.y, plain[tri + 1].uv0.y, plain[tri + 2].uv0.y});
        const float uMax = std::max({plain[tri].uv0.x, plain[tri + 1].uv0.x, plain[tri + 2].uv0.x});
        const float vMax = std::max({plain[tri].uv0.y, plain[tri + 1].uv0.y, plain[tri + 2].uv0.y});
        // uv1 carries the corners of the glyph's uv rectangle from before it grew: the packed
        // minimum in x and the packed maximum in y. The limits are therefore taken from plain, not
        // from grown.
        EXPECT_EQ(grown[i].uv1.x, VectorPacker::ToFloat(uMin, vMin));
        EXPECT_EQ(grown[i].uv1.y, VectorPacker::ToFloat(uMax, vMax));
        EXPECT_EQ(grown[i].uv2.x, 16777215.0f);  // white
        // The sign of uv2.y depends on which way the texture runs, as the cases below show, so
        // only its size is checked here.
        EXPECT_FLOAT_EQ(std::abs(grown[i].uv2.y), 2.0f);
        EXPECT_EQ(grown[i].color, plain[i].color);
    }
    (void)before;

    // The texture coordinates grow with the glyph: a 10 x 20 quad over uv 0..1 by 2 units. The
    // channels the outline fills are written whole; uv0's z and w and uv3 pass through.
    struct Case {
        const char* name;
        bool turned;  // the texture runs across the quad: its second edge moves no uv along itself
        plat::Vec2 uv0;
        float width;  // uv2.y
    };
    // The first corner moves from (0, 20) to (-2, 22). Upright, that gives u = -2 / 10 = -0.2 and
    // v = 22 / 20 = 1.1. Turned, u follows y and v follows x, so the two numbers swap and the
    // width becomes negative.
    const Case cases[] = {{"upright", false, {-0.2f, 1.1f}, 2.0f}, {"turned", true, {1.1f, -0.2f}, -2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::VertexHelper vh;
        auto corner = [&](float x, float y) {
            plat::UIVertex v;
            v.position = {x, y, 0};
            v.uv0 = c.turned ? plat::Vec4{y / 20.0f, x / 10.0f, 0.25f, 0.75f}
                             : plat::Vec4{x / 10.0f, y / 20.0f, 0.25f, 0.75f};
            // The nines are marks: if the outline left a component of uv1 or uv2 unwritten, a 9
            // would remain where 0 is expected.
            v.uv1 = {9, 9, 9, 9};
            v.uv2 = {9, 9, 9, 9};
            v.uv3 = {3, 4, 5, 6};
            return v;
        };
        vh.addQuad(corner(0, 20), corner(10, 20), corner(10, 0), corner(0, 0));
        outline.modifyMesh(vh);
        const plat::UIVertex q0 = vh.triangleStream()[0];
        EXPECT_FLOAT_EQ(q0.uv0.x, c.uv0.x);
        EXPECT_FLOAT_EQ(q0.uv0.y, c.uv0.y);
        EXPECT_EQ(q0.uv0.z, 0.25f);
        EXPECT_EQ(q0.uv0.w, 0.75f);
        EXPECT_EQ(q0.uv1, (plat::Vec4{VectorPacker::ToFloat(0, 0), VectorPacker::ToFloat(1, 1), 0, 0}));
        EXPECT_EQ(q0.uv2, (plat::Vec4{16777215.0f, c.width, 0, 0}));
        EXPECT_EQ(q0.uv3, (plat::Vec4{3, 4, 5, 6}));
    }
}

TEST_F(TextEffectsTest, TheOutlineFollowsTheScreenWidthAndLeavesAMeshWithoutTextAlone) {
    // The screen is widened before the mesh is built, so size 120 gives 6 * 1440 / 1080 = 8.
    ASSERT_TRUE(platform().app().setScreenSize(1440, 2560));
    plat::Text& t = text("A", 120);
    t.rebuildMesh();
    // Vertices 0 and 3 are compared and the smaller x taken, so the test does not depend on which
    // of them lies on the left.
    const float plainLeft = std::min(t.mesh().vertex(0).position.x, t.mesh().vertex(3).position.x);
    t.node().addComponent<CustomOutline>();
    t.rebuildMesh();
    const float grownLeft = std::min(t.mesh().vertex(0).position.x, t.mesh().vertex(3).position.x);
    EXPECT_FLOAT_EQ(plainLeft - grownLeft, 8.0f);

    // This node has an Image and no Text, so the outline has no font size to work from and must
    // leave the positions as they were.
    plat::Node& img = imageBox(*root, "Img", {0, 0}, {100, 100});
    auto& image = *img.getComponent<plat::Image>();
    const std::vector<plat::UIVertex> plain = meshOf(image);
    img.addComponent<CustomOutline>();
    const std::vector<plat::UIVertex> after = meshOf(image);
    ASSERT_EQ(after.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(after[i].position, plain[i].position);
}

TEST_F(TextEffectsTest, SpacingMovesTheKthCharacterOfEachLineByKSteps) {
    struct Case {
        const char* content;
        float spacing;
        std::vector<float> shiftOfQuad;  // per quad of the mesh
    };
    const Case cases[] = {
        {"abc", 2.0f, {0, 2, 4}},
        {"ab\nc", 2.0f, {0, 2, 4, 0}},  // the line feed is line 0's third quad; "c" starts line 1
        {"a\n\nbc", 3.0f, {0, 3, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        plat::Text& t = text(c.content);
        const std::vector<plat::UIVertex> plain = meshOf(t);
        auto& spacing = t.node().addComponent<TextSpacing>();
        spacing._textSpacing = c.spacing;
        const std::vector<plat::UIVertex> spaced = meshOf(t);
        ASSERT_EQ(spaced.size(), c.shiftOfQuad.size() * 4);
        for (std::size_t v = 0; v < spaced.size(); ++v) {
            SCOPED_TRACE(v);
            // Four vertices make one quad, so v / 4 is the character's index in the whole text,
            // line feeds included.
            EXPECT_FLOAT_EQ(spaced[v].position.x - plain[v].position.x, c.shiftOfQuad[v / 4]);
            EXPECT_EQ(spaced[v].position.y, plain[v].position.y);
        }
        // Each case makes its own node, so the old one is removed before the next text is built.
        t.node().destroy();
    }
}

TEST(TextSpacingTest, LinesCountTheirLineFeedsButTheLastAndUtf16Units) {
    const auto lines = TextSpacing::Lines("ab\nc");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].StartVertexIndex, 0);
    EXPECT_EQ(lines[0].EndVertexIndex, 17);
    EXPECT_EQ(lines[1].StartVertexIndex, 18);
    EXPECT_EQ(lines[1].EndVertexIndex, 23);
    const auto wide = TextSpacing::Lines("\xF0\x9F\x98\x80x");  // a pair and one unit
    ASSERT_EQ(wide.size(), 1u);
    // The emoji is one code point but two UTF-16 units, so with "x" there are three units and 3 *
    // 6 = 18 vertices.
    EXPECT_EQ(wide[0].VertexCount, 18);
}

TEST_F(TextEffectsTest, AFlowLightPlacesEachVertexAcrossASlantedBand) {
    plat::Node& n = imageBox(*root, "Img", {0, 0}, {300, 100});
    auto& image = *n.getComponent<plat::Image>();
    auto& light = n.addComponent<CustomFlowLight>();
    for (int angle : {60, 0}) {
        SCOPED_TRACE(angle);
        light.angle = angle;
        const std::vector<plat::UIVertex> vs = meshOf(image);
        ASSERT_FALSE(vs.empty());
        for (const plat::UIVertex& v : vs) {
            // The band leans by y / tan(angle). At angle 0 the tangent is 0 and the division has
            // no finite result, so no lean is expected. At 60 degrees a vertex at (100, 50) gets
            // 150 + 100 - 28.87 = 221.13, where 150 is half the image's width.
            const float slant = angle == 0 ? 0.0f : v.position.y / std::tan(60.0f * 3.14159265f / 180.0f);
            EXPECT_NEAR(v.uv3.x, 150.0f + v.position.x - slant, 1e-3f);
            EXPECT_EQ(v.uv3.y, 500.0f);
        }
    }
    // The sweep channel is written whole; the texture channels stay.
    plat::UIVertex origin;
    origin.uv0 = {0.5f, 0.5f, 0.25f, 0.75f};
    // The sevens show that z and w of uv3 are reset to 0 and not left over from earlier content.
    origin.uv3 = {7, 7, 7, 7};
    plat::VertexHelper vh;
    vh.addVert(origin);
    light.angle = 60;
    light.modifyMesh(vh);
    EXPECT_EQ(vh.vertex(0).uv3, (plat::Vec4{150.0f, 500.0f, 0.0f, 0.0f}));
    EXPECT_EQ(vh.vertex(0).uv0, origin.uv0);
}

TEST_F(TextEffectsTest, AnAtlasSpriteGetsItsOwnUnitCoordinatesInUv1) {
    plat::Node& n = imageBox(*root, "Img", {0, 0}, {64, 64});
    auto& image = *n.getComponent<plat::Image>();
    auto sprite = std::make_shared<plat::Sprite>();
    sprite->textureWidth = 256;
    sprite->textureHeight = 256;
    // In the 256 x 256 texture this rect covers u from 0.25 to 0.5 and v from 0.5 to 0.75, and the
    // effect must stretch that range to 0..1.
    sprite->rect = {64, 128, 64, 64};
    image.setSprite(sprite);
    n.addComponent<SpriteUnPackUVAsUV1>();
    const std::vector<plat::UIVertex> vs = meshOf(image);
    ASSERT_FALSE(vs.empty());
    // Both limits start outside the expected range on the wrong side, so the first vertex replaces
    // them.
    float lo = 10, hi = -10;
    for (const plat::UIVertex& v : vs) {
        lo = std::min({lo, v.uv1.x, v.uv1.y});
        hi = std::max({hi, v.uv1.x, v.uv1.y});
    }
    EXPECT_NEAR(lo, 0.0f, 1e-5f);
    EXPECT_NEAR(hi, 1.0f, 1e-5f);

    // z and w are divided by the same width share (64 of 256): a quarter.
    auto& unpack = *n.getComponent<SpriteUnPackUVAsUV1>();
    struct Case {
        plat::Vec4 uv0, uv1;
    };
    // x and y lose the rect's lower corner before the division: (0.375 - 0.25) / 0.25 = 0.5 and
    // (0.625 - 0.5) / 0.25 = 0.5. z and w are only divided, so 0.5 becomes 2 and -1 becomes -4.
    const Case cases[] = {
        {{0.375f, 0.625f, 0.5f, 0.25f}, {0.5f, 0.5f, 2.0f, 1.0f}},
        {{0.25f, 0.5f, 0.0f, -1.0f}, {0.0f, 0.0f, 0.0f, -4.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uv0.z);
        plat::VertexHelper vh;
        plat::UIVertex v;
        v.uv0 = c.uv0;
        vh.addVert(v);
        unpack.modifyMesh(vh);
        EXPECT_EQ(vh.vertex(0).uv1, c.uv1);
        EXPECT_EQ(vh.vertex(0).uv0, c.uv0);
    }
}

}  // namespace text_effects_test
}  // namespace m3
