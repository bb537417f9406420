/*
 * Compares each ease with values worked out by hand, then checks the rules they all share: the end
 * points, clamping and the round trip through names. The functions under test are called directly,
 * with no runner or scene.
 */
#include "platform/anim/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace m3::plat {
namespace ease_test {

TEST(EaseTest, ValuesAtSamplePointsMatchTheirFormulas) {
    struct Case {
        Ease ease;
        float t;
        double expected;
    };
    const double pi = 3.14159265358979;
    // An InOut ease at 0.25 is half its In form at 0.5: InCubic gives 0.125, InOutCubic 0.0625.
    // Back and Elastic leave the range 0 to 1 on purpose, as with OutElastic's 1.015625. OutBounce
    // at 0.2 is still on its first arc, 7.5625 * t^2 = 0.3025.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InSine, 0.5f, 1.0 - std::cos(pi / 4)},
        {Ease::OutSine, 0.5f, std::sin(pi / 4)},
        {Ease::InOutSine, 0.25f, (1.0 - std::cos(pi / 4)) / 2},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InOutQuad, 0.75f, 0.875},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuart, 0.5f, 0.9375},
        {Ease::InOutQuart, 0.25f, 0.03125},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.5f, 0.96875},
        {Ease::InOutQuint, 0.25f, 0.015625},
        {Ease::InExpo, 0.5f, 0.03125},
        {Ease::OutExpo, 0.5f, 0.96875},
        {Ease::InOutExpo, 0.25f, 0.015625},
        {Ease::InCirc, 0.5f, 1.0 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        {Ease::InOutCirc, 0.25f, (1.0 - std::sqrt(0.75)) / 2},
        {Ease::InBack, 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
        {Ease::OutBack, 0.5f, 1.0 - 2.70158 * 0.125 + 1.70158 * 0.25},
        {Ease::InElastic, 0.5f, -0.015625},
        {Ease::OutElastic, 0.5f, 1.015625},
        {Ease::InBounce, 0.5f, 0.234375},
        {Ease::OutBounce, 0.5f, 0.765625},
        {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
        {Ease::InOutBounce, 0.25f, 0.1171875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(easeName(c.ease)) + " at " + std::to_string(c.t));
        // The tolerance leaves room for t being a float while the expected values are worked in
        // double.
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 2e-6);
    }
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClamps) {
    // Relies on the enumerators running from 0 without gaps up to InOutBounce; an ease placed
    // after it would not be visited until this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(easeName(ease)));
        EXPECT_NEAR(evaluateEase(ease, 0.0f), 0.0, 1e-6);
        EXPECT_NEAR(evaluateEase(ease, 1.0f), 1.0, 1e-6);
        EXPECT_EQ(evaluateEase(ease, -3.0f), evaluateEase(ease, 0.0f));
        EXPECT_EQ(evaluateEase(ease, 7.0f), evaluateEase(ease, 1.0f));
        EXPECT_EQ(easeFromName(easeName(ease)), ease);
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // Names are matched by exact case, and an unknown one gives an empty optional rather than the
    // default ease.
    EXPECT_FALSE(easeFromName("outquad").has_value());
}

}  // namespace ease_test
}  // namespace m3::plat
