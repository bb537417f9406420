/*
 * Checks the curve helpers by value: single points come from the Calculate functions, and whole
 * lists from the Get functions with a point count. A list holds the points at t = 1/count, 2/count
 * and so on up to 1, so a caller already standing on the start gets no duplicate of it. The
 * expected values are worked out by hand or taken from the matching single-point function.
 */
#include "battle/effects/BezierUtils.h"

#include <gtest/gtest.h>

namespace m3 {
namespace bezier_utils_test {

void expectNear(plat::Vec3 actual, plat::Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The middle is a/4 + b/2 + c/4: x = 0 + 1 + 1, y = 0 + 2 + 0, z = 0 + 0 + 0.25. The end is
// compared exactly, without a tolerance.
TEST(BezierUtilsTest, TwoPointsOfAQuadraticAreItsMiddleAndItsEnd) {
    const plat::Vec3 a{0, 0, 0}, b{2, 4, 0}, c{4, 0, 1};
    const auto points = BezierUtils::GetCubicBeizerList(a, b, c, 2);
    ASSERT_EQ(points.size(), 2u);
    expectNear(points[0], {2.0f, 2.0f, 0.25f});  // t = 0.5
    EXPECT_EQ(points[1], c);
}

TEST(BezierUtilsTest, ListsLeaveOutTheStartAndEndOnTheEnd) {
    const plat::Vec3 a{1, 1, 0}, b{3, -2, 0}, c{-1, 5, 0}, d{7, 7, 0};
    struct Case {
        const char* name;
        std::vector<plat::Vec3> points;
        plat::Vec3 end;
        plat::Vec3 first;
    };
    // Each expected first point uses t = 1/count: 0.25 for 4 points, 0.02 for 50 and 1/3 for 3.
    const Case cases[] = {
        {"line", BezierUtils::GetLineBeizerList(a, d, 4), d,
         BezierUtils::CalculateLineBezierPoint(0.25f, a, d)},
        {"quadratic", BezierUtils::GetCubicBeizerList(a, b, d, 50), d,
         BezierUtils::CalculateCubicBezierPoint(0.02f, a, b, d)},
        {"cubic", BezierUtils::GetThreePowerBeizerList(a, b, c, d, 3), d,
         BezierUtils::CalculateThreePowerBezierPoint(1.0f / 3.0f, a, b, c, d)},
    };
    for (const Case& c0 : cases) {
        SCOPED_TRACE(c0.name);
        ASSERT_FALSE(c0.points.empty());
        EXPECT_EQ(c0.points.back(), c0.end);
        expectNear(c0.points.front(), c0.first);
        EXPECT_NE(c0.points.front(), a);
    }
}

TEST(BezierUtilsTest, ACountBelowOneGivesNoPointsAndAHugeOneIsCut) {
    EXPECT_TRUE(BezierUtils::GetLineBeizerList({}, {1, 1, 1}, 0).empty());
    EXPECT_TRUE(BezierUtils::GetCubicBeizerList({}, {}, {1, 1, 1}, -5).empty());
    EXPECT_EQ(BezierUtils::GetLineBeizerList({}, {1, 1, 1}, 1 << 30).size(),
              static_cast<std::size_t>(BezierUtils::kMaxCount));
}

TEST(BezierUtilsTest, TheCubicPassesThroughItsWeightedInnerPoints) {
    // At t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8.
    const plat::Vec3 p =
        BezierUtils::CalculateThreePowerBezierPoint(0.5f, {0, 0, 0}, {8, 0, 0}, {0, 8, 0}, {8, 8, 0});
    // Both axes give 8 * 3/8 + 8 * 1/8 = 4.
    expectNear(p, {4.0f, 4.0f, 0.0f});
}

}  // namespace bezier_utils_test
}  // namespace m3
