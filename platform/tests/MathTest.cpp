/*
 * Checks colour rounding, rectangle edges and seeded random numbers with small fixed cases.
 */
#include "platform/base/Math.h"

#include "platform/base/Random.h"

#include <gtest/gtest.h>

namespace m3::plat {
namespace math_test {

TEST(MathTest, Color32RoundsHalfToEvenAndClamps) {
    struct Case {
        float in;
        uint8_t out;
    };
    // 0.5 x 255 = 127.5 -> 128 (even); 1.5/255 -> 2; 2.5/255 -> 2 (even); out of range clamps.
    const Case cases[] = {{0.5f, 128}, {1.5f / 255.0f, 2}, {2.5f / 255.0f, 2}, {0.3f, 76},
                          {-1.0f, 0},  {2.0f, 255},        {1.0f, 255}};
    // 0.3f x 255 comes to 76.5 in float and goes to the even 76, where rounding halves up would
    // give 77.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Color32::toByte(c.in), c.out);
    }
}

TEST(MathTest, RectIntersectionAndContainment) {
    const Rect a{0, 0, 10, 10};
    const Rect b{5, 5, 10, 10};
    // a spans 0 to 10 and b 5 to 15 on both axes, which leaves 5 to 10.
    EXPECT_EQ(a.intersect(b), (Rect{5, 5, 5, 5}));
    EXPECT_EQ(a.intersect(Rect{20, 20, 1, 1}).width, 0.0f);
    // The far edge belongs to the rectangle.
    EXPECT_TRUE(a.contains({10, 10}));
    EXPECT_FALSE(a.contains({10.01f, 5}));
}

TEST(MathTest, RandomRepeatsForTheSameSeedAndStaysInRange) {
    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(3, 7);
        EXPECT_EQ(x, b.range(3, 7));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 7);
        differs = differs || c.range(0, 1000) != Random(42).range(0, 1000);
        const float f = a.value();
        // Draws and drops a number so that b stays in step with a for the next range().
        b.value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    EXPECT_TRUE(differs);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
}

}  // namespace math_test
}  // namespace m3::plat
