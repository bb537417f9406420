/*
 * Checks that curves interpolate between keys and clamp outside them, that JSON data is either
 * read or refused, and that a curve can serve as a tween's ease. The first two tests need only the
 * curve class. The last two build a HeadlessRunner and a node in its active scene, one stepping
 * frames by hand and the other calling a component directly.
 */
#include "platform/anim/AnimationCurve.h"

#include "platform/HeadlessRunner.h"
#include "platform/anim/SelfAnimationCurve.h"
#include "platform/anim/Tweens.h"
#include "platform/scene/Node.h"

#include <gtest/gtest.h>

#include <string>

namespace m3::plat {
namespace animation_curve_test {

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedOutside) {
    const AnimationCurve flat({{1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});  // sorted on the way in
    const AnimationCurve sloped({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    const AnimationCurve steep({{0.0f, 0.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    struct Case {
        const AnimationCurve* curve;
        float t;
        float expected;
    };
    // With zero tangents a segment is 3u^2 - 2u^3, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
    // Tangents of 1 between (0,0) and (1,1) make a straight line, so sloped answers t itself.
    const Case cases[] = {
        {&flat, -1.0f, 0.0f},    {&flat, 0.25f, 0.15625f}, {&flat, 0.5f, 0.5f},  {&flat, 2.0f, 1.0f},
        {&sloped, 0.25f, 0.25f}, {&sloped, 0.8f, 0.8f},    {&steep, 1.0f, 0.5f},  // h10 * span * out = 0.125
                                                                                  // * 2 * 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(c.curve->evaluate(c.t), c.expected, 1e-6);
    }
    EXPECT_EQ(AnimationCurve().evaluate(3.0f), 0.0f);
    EXPECT_EQ(flat.lastKeyTime(), 1.0f);
}

TEST(AnimationCurveTest, ReadsKeysFromDataAndRefusesBadData) {
    // The second key has no outTangent and still loads, so tangents are optional. Time 1 lies past
    // the last key at 0.5 and reads that key's value, 4.
    Result<AnimationCurve> read =
        AnimationCurve::fromJson(R"({"keys":[{"time":0,"value":2},{"time":0.5,"value":4,"inTangent":1}]})");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().keys().size(), 2u);
    EXPECT_EQ(read.value().keys()[1].inTangent, 1.0f);
    EXPECT_EQ(read.value().evaluate(1.0f), 4.0f);

    const char* bad[] = {
        "",
        "[]",
        R"({"keys":3})",
        R"({"keys":[{"time":"a","value":1}]})",
        R"({"keys":[{"value":1}]})",
        R"({"keys":[{"time":1e300,"value":1}]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(AnimationCurve::fromJson(text));
    }
    std::string huge = R"({"keys":[)";
    // The bound is inclusive, so this writes kMaxKeys + 1 keys, one over the limit.
    for (std::size_t i = 0; i <= AnimationCurve::kMaxKeys; ++i)
        huge += std::string(i ? "," : "") + R"({"time":0,"value":0})";
    huge += "]}";
    EXPECT_FALSE(AnimationCurve::fromJson(huge));
}

TEST(AnimationCurveTest, ATweenEasedByACurveReadsItAtFractionTimesLastKeyTime) {
    HeadlessRunner runner;
    Node& n = runner.platform().scenes().activeScene().createRoot("N");
    // Over key times 0..2: a rise to 1 at 1 and back to 0 at 2.
    const AnimationCurve bump({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f}});
    // Five steps of 0.1 reach fraction 0.5, read at 0.5 * 2 = 1, where the curve is 1 and x is 10.
    // At fraction 1 the curve is read at 2 and gives 0, so the finished tween leaves x where it
    // began.
    Tweens::of(runner.platform()).localMoveAxis(n, 0, 10.0f, 1.0).setEase(bump);
    runner.advance(5, 0.1);
    EXPECT_NEAR(n.transform().localPosition().x, 10.0f, 1e-4);
    runner.advance(5, 0.1);
    EXPECT_NEAR(n.transform().localPosition().x, 0.0f, 1e-4);
}

TEST(AnimationCurveTest, SelfAnimationCurveHoldsNamedCurvesAndTimes) {
    HeadlessRunner runner;
    auto& holder =
        runner.platform().scenes().activeScene().createRoot("N").addComponent<SelfAnimationCurve>();
    ASSERT_TRUE(holder.load(R"({"curves":[{"name":"fly","keys":[{"time":0,"value":0},{"time":1,"value":3}]}],
                                 "times":[{"name":"in","time":0.3},{"name":"out","time":0.5}]})"));
    ASSERT_NE(holder.curve(0), nullptr);
    EXPECT_EQ(holder.curve("fly"), holder.curve(0));
    EXPECT_EQ(holder.curve(0)->evaluate(1.0f), 3.0f);
    EXPECT_EQ(holder.curve(1), nullptr);
    EXPECT_FLOAT_EQ(holder.time(1), 0.5f);
    EXPECT_FLOAT_EQ(holder.time("in"), 0.3f);
    EXPECT_EQ(holder.time(5, -1.0f), -1.0f);
    // The entry lacks its time, so the load fails as a whole and the two times read earlier stay.
    EXPECT_FALSE(holder.load(R"({"times":[{"name":"x"}]})"));
    EXPECT_EQ(holder.AnimationTimeInfos.size(), 2u);  // unchanged by bad data
}

}  // namespace animation_curve_test
}  // namespace m3::plat
