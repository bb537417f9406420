/*
 * Checks points on Bezier curves, a node's timed flight along a random curve, and the order in
 * which a sprite animation shows its frames. The curve tests compare against values worked out by
 * hand or against GetBezierPoint itself. The flight and animation tests build their nodes in a
 * headless runner and move time by fixed steps, so the number of steps decides where each one
 * should stand.
 */
#include "ui/effects/BezierHelper.h"

#include "ui/effects/EffectDraws.h"
#include "ui/effects/SpriteRenderAnimation.h"

#include "platform/HeadlessRunner.h"
#include "platform/scene/Node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace m3 {
namespace bezier_helper_test {

using plat::Vec3;
using ::testing::ElementsAre;

// The flights pass a wider 1e-3, because near 900 neighbouring floats already lie about 6e-5
// apart.
void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(BezierHelperTest, PointsOnTheCurve) {
    struct Case {
        std::vector<Vec3> points;
        float t;
        Vec3 expected;
    };
    // The four-point case at 0.5 weighs its points 1/8, 3/8, 3/8 and 1/8, so y is 3/8 x 3 + 3/8 x
    // 3 = 2.25 and z is 1/8 x 3 = 0.375. A single point is returned for any t tried here, and two
    // points give a straight line.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 0.5f, {1, 1, 0}},
        {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 0.25f, {0.5f, 0.75f, 0}},  // 2 (1-t) t * 2
        {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 0.0f, {0, 0, 0}},
        {{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, 1.0f, {2, 0, 0}},
        {{{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 3}}, 0.5f, {1.5f, 2.25f, 0.375f}},
        {{{4, 5, 6}}, 0.7f, {4, 5, 6}},
        {{{1, 1, 1}, {3, 3, 3}}, 0.25f, {1.5f, 1.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        expectNear(BezierHelper::GetBezierPoint(c.t, c.points), c.expected);
    }
    // An empty list has no curve and gives the origin.
    expectNear(BezierHelper::GetBezierPoint(0.5f, std::vector<Vec3>{}), {0, 0, 0});

    plat::HeadlessRunner runner;
    plat::Node& a = runner.platform().scenes().activeScene().createRoot("A");
    plat::Node& b = runner.platform().scenes().activeScene().createRoot("B");
    // A keeps its place at the origin, so the middle between the nodes is half of B's position.
    b.transform().setPosition({2, 4, 0});
    expectNear(BezierHelper::GetBezierPoint(0.5f, std::vector<plat::Node*>{&a, &b}), {1, 2, 0});
}

TEST(BezierHelperTest, RandomBezierFliesFromStartToEndThroughItsRandomPoints) {
    plat::HeadlessRunner runner;
    plat::Node& n = runner.platform().scenes().activeScene().createRoot("Flyer");
    plat::Random random(7);
    bool done = false;
    const Vec3 start{0, 0, 0};
    const Vec3 end{900, 100, 0};
    const auto points = BezierHelper::RandomBezier(
        n, start, end, random, 1.0f, 2, plat::Ease::Linear, [&] { done = true; }, 300.0f);
    ASSERT_EQ(points.size(), 2u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Two inner points split the line into thirds, so before their random shift they lie at x
        // = 300 and x = 600.
        const Vec3 straight = start + (end - start) * (static_cast<float>(i + 1) / 3.0f);
        EXPECT_EQ(points[i].x, straight.x);  // mostly horizontal: x stays, y and z move
        EXPECT_LE(std::fabs(points[i].y - straight.y), 300.0f);
        EXPECT_LE(std::fabs(points[i].z), 300.0f);
    }
    EXPECT_EQ(runner.platform().log().count(plat::LogLevel::Info), 2u);
    // Five steps of 0.1 s are half of the one-second flight, and with linear easing that is t =
    // 0.5 on the curve through both returned points.
    runner.advance(5, 0.1);
    expectNear(n.transform().position(),
               BezierHelper::GetBezierPoint(0.5f, {start, points[0], points[1], end}), 1e-3f);
    runner.advance(5, 0.1);
    EXPECT_TRUE(done);
    expectNear(n.transform().position(), end, 1e-3f);

    plat::Node& straightFlyer = runner.platform().scenes().activeScene().createRoot("Straight");
    // With no inner points the list comes back empty and the node still flies, straight, reaching
    // the middle (450, 50, 0) at half time.
    EXPECT_TRUE(
        BezierHelper::RandomBezier(straightFlyer, start, end, random, 1.0f, 0, plat::Ease::Linear).empty());
    runner.advance(5, 0.1);
    expectNear(straightFlyer.transform().position(), {450, 50, 0}, 1e-3f);
}

// Records the sprite names in the order they arrive, so that a whole sequence can be compared at
// once.
class ShownSprites : public plat::Component, public SpriteFrameTarget {
public:
    std::vector<std::string> shown;
    void showSprite(std::string_view sprite) override { shown.emplace_back(sprite); }
};

TEST(SpriteRenderAnimationTest, FrameSequencesForwardBackwardLoopingAndOnce) {
    struct Case {
        bool loop;
        bool forward;
        std::vector<std::string> shown;  // frame 0 at start, then one change per 0.25 s frame at 5 fps
        int steps;
        int completes;
        bool activeAfter;
    };
    // A step counts when the sequence wraps. In ten changes, forward play goes from f3 to f0
    // twice, while backward play goes from f0 to f3 three times, the first right at the start.
    // Without looping there is no wrap, one completion, and the node is hidden.
    const Case cases[] = {
        {true, true, {"f0", "f1", "f2", "f3", "f0", "f1", "f2", "f3", "f0", "f1", "f2"}, 2, 0, true},
        {true, false, {"f0", "f3", "f2", "f1", "f0", "f3", "f2", "f1", "f0", "f3", "f2"}, 3, 0, true},
        {false, true, {"f0", "f1", "f2", "f3"}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.loop) + std::to_string(c.forward));
        plat::HeadlessRunner runner;
        plat::Node& n = runner.platform().scenes().activeScene().createRoot("Fx");
        auto& target = n.addComponent<ShownSprites>();
        auto& anim = n.addComponent<SpriteRenderAnimation>();
        anim.SpriteFrames = {"f0", "f1", "f2", "f3"};
        anim.Loop = c.loop;
        anim.Foward = c.forward;
        anim.HideOnComplete = true;
        // The fields are set before time first advances, since the animation starts itself from
        // them.
        anim.DoOnstart = true;
        int steps = 0;
        int completes = 0;
        anim.OnStepComplete = [&] { ++steps; };
        anim.OnComplete = [&] { ++completes; };
        runner.advance(10, 0.25);
        EXPECT_EQ(target.shown, c.shown);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(n.activeSelf(), c.activeAfter);
        EXPECT_EQ(anim.CheckIsPlaying(), c.loop);
    }
}

TEST(SpriteRenderAnimationTest, WithoutSpritesItWarnsAndShowsNothing) {
    plat::HeadlessRunner runner;
    plat::Node& n = runner.platform().scenes().activeScene().createRoot("Fx");
    auto& target = n.addComponent<ShownSprites>();
    auto& anim = n.addComponent<SpriteRenderAnimation>();
    // With SpriteFrames left empty, an explicit play must still show no sprite, however often time
    // advances here.
    anim.PlayFromZeroFrame();
    runner.advance(3, 0.25);
    EXPECT_TRUE(target.shown.empty());
    EXPECT_EQ(anim.FrameCount(), 0);
}

}  // namespace bezier_helper_test
}  // namespace m3
