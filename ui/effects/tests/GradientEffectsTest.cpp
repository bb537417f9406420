/*
 * Runs the gradient effects over a single quad and checks the colours, positions and vertex counts
 * that come out. Most tests call the effect directly on a mesh and read the result as a triangle
 * stream, six vertices a quad, so expected colours are listed in stream order. The last test steps
 * a pulsing colour by hand on an image and follows its phase.
 */
#include "ui/effects/ColorGradient.h"
#include "ui/effects/CustomGradient.h"
#include "ui/effects/GradientThreeColor.h"
#include "ui/effects/GradientTwoColor.h"

#include "platform/tests/UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace m3 {
namespace gradient_effects_test {

using plat::Color;
using plat::Color32;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
const Color32 kRed32{255, 0, 0, 255}, kGreen32{0, 255, 0, 255}, kBlue32{0, 0, 255, 255},
    kWhite32{255, 255, 255, 255};

// One glyph-like quad 10 wide and 20 high: top-left, top-right, bottom-right, bottom-left.
plat::VertexHelper quad(Color32 colour = kWhite32) {
    plat::VertexHelper vh;
    auto corner = [&](float x, float y) {
        plat::UIVertex v;
        v.position = {x, y, 0};
        // The texture coordinates run from 0 to 1 across the quad, so a cut's interpolated
        // coordinate can be told from its position.
        v.uv0 = {x / 10.0f, y / 20.0f};
        v.color = colour;
        return v;
    };
    // The stream repeats two corners: top-left, top-right, bottom-right, bottom-right,
    // bottom-left, top-left. The colour lists below follow that order, with positions 2 to 4 on
    // the bottom edge.
    vh.addQuad(corner(0, 20), corner(10, 20), corner(10, 0), corner(0, 0));
    return vh;
}

TEST(ColorBytesTest, ChannelsRoundHalfToEvenAndMultiplyByTheByteDivisor) {
    EXPECT_EQ(Color32::toByte(0.5f), 128);  // 127.5 goes to the even 128
    EXPECT_EQ(Color32::toByte(126.5f / 255.0f), 126);
    // The product is divided by 256, not 255, so white times white is 65025 >> 8 = 254, and 255 x
    // 2 = 510 gives 1.
    EXPECT_EQ(ColorBytes::Multiply(kWhite32, kWhite32), (Color32{254, 254, 254, 254}));
    EXPECT_EQ(ColorBytes::Multiply({128, 255, 0, 255}, {128, 2, 255, 255}), (Color32{64, 1, 0, 254}));
}

TEST(CustomGradientTest, KeysSplitEachQuadAtInteriorTimesAndColourItsEdges) {
    struct Case {
        const char* name;
        std::vector<GradientColorKey> keys;
        bool vertical, multiply;
        std::size_t vertexCount;
        std::vector<Color32> colours;  // of the output stream
    };
    const Color32 w = kWhite32, r = kRed32, g = kGreen32, b = kBlue32, d{254, 0, 0, 254};
    // Keys at 0 and 1 colour the edges without a cut. A key at 0.5 adds one, giving two quads and
    // 12 vertices, with green ending the first quad and beginning the second. Multiplying red over
    // white gives 254 rather than 255, alpha included.
    const Case cases[] = {
        {"two white keys", {{Color::white(), 0}, {Color::white(), 1}}, true, false, 6, {w, w, w, w, w, w}},
        {"red, green at the middle, blue",
         {{kRed, 0}, {kGreen, 0.5f}, {kBlue, 1}},
         true,
         false,
         12,
         {r, r, g, g, g, r, g, g, b, b, b, g}},
        {"one key colours the whole quad", {{kGreen, 0.3f}}, true, false, 6, {g, g, g, g, g, g}},
        {"multiplied over white", {{kRed, 0}, {kRed, 1}}, true, true, 6, {d, d, d, d, d, d}},
        {"no keys leave it alone", {}, true, false, 6, {w, w, w, w, w, w}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomGradient gradient;
        gradient.gradientColor.colorKeys = c.keys;
        gradient.isVertical = c.vertical;
        gradient.isMultiplyTextColor = c.multiply;
        plat::VertexHelper vh = quad();
        gradient.ModifyVertices(vh);
        const std::vector<plat::UIVertex> out = vh.triangleStream();
        // A wrong count stops the test here, before the loop indexes the expected colours.
        ASSERT_EQ(out.size(), c.vertexCount);
        EXPECT_EQ(vh.currentIndexCount(), c.vertexCount);
        for (std::size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(out[i].color, c.colours[i]);
        }
    }
}

TEST(CustomGradientTest, AnInteriorCutRunsThroughTheQuadAtItsKeysTimeAlongTheChosenAxis) {
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        CustomGradient gradient;
        gradient.isVertical = vertical;
        // Time runs from the top when vertical and from the left when horizontal. At 0.25 the cut
        // therefore lies at y = 20 - 5 = 15 or at x = 2.5.
        gradient.gradientColor.colorKeys = {{kRed, 0}, {kGreen, 0.25f}, {kBlue, 1}};
        plat::VertexHelper vh = quad();
        gradient.ModifyVertices(vh);
        const std::vector<plat::UIVertex> out = vh.triangleStream();
        ASSERT_EQ(out.size(), 12u);
        // Vertices 2 and 4 of the first group are the cut (M2, M1), with no uv2 or uv3.
        for (std::size_t i : {2u, 4u}) {
            if (vertical) {
                EXPECT_FLOAT_EQ(out[i].position.y, 15.0f);
                EXPECT_FLOAT_EQ(out[i].uv0.y, 0.75f);
            } else {
                EXPECT_FLOAT_EQ(out[i].position.x, 2.5f);
            }
            EXPECT_EQ(out[i].uv2, (plat::Vec4{}));
        }
        // The single-key case keeps the quad's shape: its corners are the input's.
    }
    CustomGradient one;
    one.gradientColor.colorKeys = {{kBlue, 0.7f}};
    plat::VertexHelper vh = quad();
    const std::vector<plat::UIVertex> in = vh.triangleStream();
    one.ModifyVertices(vh);
    const std::vector<plat::UIVertex> out = vh.triangleStream();
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) EXPECT_EQ(out[i].position, in[i].position);
}

TEST(GradientTwoAndThreeColorTest, DefaultsColourTopMiddleAndBottom) {
    GradientTwoColor two;
    // The odd starting colour shows that the default mode replaces vertex colours instead of
    // blending with them.
    std::vector<plat::UIVertex> list = quad({9, 9, 9, 9}).triangleStream();
    two.ModifyVertices(list);
    const std::vector<Color32> twoColours{kRed32, kRed32, kGreen32, kGreen32, kGreen32, kRed32};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(list[i].color, twoColours[i]) << i;

    GradientThreeColor three;
    plat::VertexHelper vh = quad();
    three.ModifyVertices(vh);
    const std::vector<plat::UIVertex> out = vh.triangleStream();
    // The middle colour needs vertices of its own, so the quad becomes two, four triangles in all.
    // Blue closes the upper one and opens the lower one.
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(vh.currentIndexCount() / 3, 4u);
    const std::vector<Color32> threeColours{kRed32,  kRed32,  kBlue32,  kBlue32,  kBlue32,  kRed32,
                                            kBlue32, kBlue32, kGreen32, kGreen32, kGreen32, kBlue32};
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(out[i].color, threeColours[i]) << i;
    EXPECT_FLOAT_EQ(out[2].position.y, 10.0f);  // the cut is the quad's middle line
    EXPECT_FLOAT_EQ(out[4].position.x, 0.0f);

    three.MultiplyTextColor = true;
    // A channel of 0.5 becomes byte 128 before it is multiplied, and vertex 2 lies on the middle
    // line, where this colour applies in full.
    three.ColorCenter = {0.5f, 0.5f, 0.5f, 1.0f};
    plat::VertexHelper white = quad();
    three.ModifyVertices(white);
    EXPECT_EQ(white.triangleStream()[2].color, (Color32{127, 127, 127, 254}));  // 128 x 255 >> 8
}

class ColorGradientTest : public plat::test::UiFixture {};

TEST_F(ColorGradientTest, ThePhaseClimbsToGreyInSixFramesAtSixtyAndThenRunsDown) {
    plat::Node& n = imageBox(*root, "Img", {0, 0}, {10, 10});
    auto& pulse = n.addComponent<ColorGradient>();
    std::vector<float> phases;
    for (int i = 0; i < 8; ++i) {
        // Step is called directly, without advancing the runner, so the phase moves by exactly
        // these eight steps. Each climbing step adds about 1/6: the fifth stands near 0.83 and the
        // sixth near 1.
        pulse.Step(1.0f / 60.0f);
        phases.push_back(pulse.timer);
    }
    EXPECT_NEAR(phases[0], 0.1667f, 1e-3f);
    EXPECT_LT(phases[4], 1.0f);
    // Six float additions may land a hair under 1, hence the small margin.
    EXPECT_GE(phases[5], 1.0f - 1e-5f);  // the sixth frame reaches the top
    EXPECT_LT(phases[6], phases[5]);
    const Color c = n.getComponent<plat::Image>()->color();
    // Phase 0 is white and phase 1 is half grey, while alpha stays at 1.
    EXPECT_NEAR(c.r, 1.0f - 0.5f * phases[7], 1e-5f);
    EXPECT_EQ(c.a, 1.0f);
}

}  // namespace gradient_effects_test
}  // namespace m3
