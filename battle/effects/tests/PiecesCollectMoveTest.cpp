/*
 * Checks how the flight of collected sprites is planned. IsArrangeHorizontal first puts the
 * positions in flying order and tells a row from a column; Plan then works out, for one sprite and
 * its index, a control point, a start delay and a curve cut at its lowest point into two legs.
 * Each leg has its own length and duration. The curtain variant chooses its control point and its
 * times differently but is used through the same base type.
 */
#include "battle/effects/PiecesCollectMove.h"

#include <gtest/gtest.h>

#include <vector>

namespace m3 {
namespace pieces_collect_move_test {

TEST(PiecesCollectMoveTest, LegTimesGrowWithLengthAndTheCurtainFliesAtConstantSpeed) {
    struct Case {
        const char* name;
        bool curtain;
        std::int32_t index;
        float d1;
        float d2;
    };
    // The curtain covers 3 in 0.2 s and 12 in 0.8 s, a speed of 15 on both legs. The ordinary
    // mover is slower on the first leg than on the second, and its second sprite spends 0.08 s
    // more on the second leg than its first.
    const Case cases[] = {
        {"ordinary, second sprite", false, 1, 0.272f, 0.744f},
        {"ordinary, first sprite", false, 0, 0.272f, 0.664f},
        {"curtain, second sprite", true, 1, 0.2f, 0.8f},
    };
    const PiecesCollectMove ordinary;
    const PiecesCollectMove_Curtain curtain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CollectFlightPlan plan;
        plan.length1 = 3.0f;
        plan.length2 = 12.0f;
        // A reference to the base, so the curtain is not sliced and its own CalculateDurations is
        // the one that runs.
        const PiecesCollectMove& mover = c.curtain ? curtain : ordinary;
        mover.CalculateDurations(plan, c.index);
        EXPECT_NEAR(plan.duration1, c.d1, 1e-5f);
        EXPECT_NEAR(plan.duration2, c.d2, 1e-5f);
    }
}

TEST(PiecesCollectMoveTest, ThreeInARowRunRightToLeftWithSteppedControlPointsAndStaggeredStarts) {
    std::vector<plat::Vec3> positions = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // Reorders the vector in place. It has to come before Plan, which is given the front position
    // as the first sprite.
    ASSERT_TRUE(PiecesCollectMove::IsArrangeHorizontal(positions, nullptr));
    EXPECT_EQ(positions.front().x, 1.0f);  // reversed
    const PiecesCollectMove mover;
    const plat::Vec3 target{0.0f, 8.0f, 0.0f};
    // The gaps grow, 0.032 and then 0.048, so the delay is not a fixed step times the index.
    const float delays[] = {0.0f, 0.032f, 0.080f};
    plat::Vec3 previous;
    for (std::int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CollectFlightPlan plan = mover.Plan(MissionTypeEnum::Mission_ColorA, true, positions.front(),
                                                  positions[i], target, i, 0.8f);
        EXPECT_NEAR(plan.delay, delays[i], 1e-6f);
        EXPECT_TRUE(plan.scales);
        // The first sprite has no earlier control point to compare with.
        if (i > 0) {
            EXPECT_NEAR(plan.control.x - previous.x, -0.32f, 1e-5f);
            EXPECT_NEAR(plan.control.y - previous.y, -0.9f, 1e-5f);
        }
        previous = plan.control;
        // The legs meet at the lowest point and end on the target.
        ASSERT_FALSE(plan.leg1.empty());
        ASSERT_FALSE(plan.leg2.empty());
        EXPECT_EQ(plan.leg2.back(), target);
        // The sum shows that the point where the legs meet is counted once and that no point is
        // lost in the split.
        EXPECT_EQ(plan.leg1.size() + plan.leg2.size(),
                  static_cast<std::size_t>(PiecesCollectMove::BESIER_SEGMENT_NUM));
        // The last point of leg 1 is the lowest of the curve, so the second leg never dips below
        // it.
        for (const plat::Vec3& p : plan.leg2) EXPECT_GE(p.y, plan.leg1.back().y);
    }
}

TEST(PiecesCollectMoveTest, ArrangementOfTheFirstTwo) {
    struct Case {
        const char* name;
        std::vector<plat::Vec3> positions;
        bool horizontal;
        float firstY;
        float firstX;
    };
    // A column is flown from its lowest sprite up and a row from its rightmost sprite leftwards.
    // One sprite has no neighbour to compare with and counts as not horizontal. The last pair, 0.3
    // apart on both axes, is neither and is left alone, although its second sprite is the lower
    // one.
    const Case cases[] = {
        {"one sprite", {{2, 3, 0}}, false, 3, 2},
        {"column downwards is turned upwards", {{0, 2, 0}, {0, 1, 0}}, false, 1, 0},
        {"column upwards stays", {{0, 1, 0}, {0, 2, 0}}, false, 1, 0},
        {"right to left stays", {{2, 0, 0}, {1, 0, 0}}, true, 0, 2},
        {"close together keep their order", {{0.3f, 0.3f, 0}, {0, 0, 0}}, false, 0.3f, 0.3f},
    };
    // Copied on purpose: the call reorders the positions and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PiecesCollectMove::IsArrangeHorizontal(c.positions, nullptr), c.horizontal);
        EXPECT_EQ(c.positions.front().y, c.firstY);
        EXPECT_EQ(c.positions.front().x, c.firstX);
    }
}

TEST(PiecesCollectMoveTest, ControlPointsOfTheVerticalConfigurationAndTheRaisedTargets) {
    const PiecesCollectMove mover;
    const plat::Vec3 first{-2.32f, 1.0f, 0.0f};
    const plat::Vec3 plain =
        mover.CalculateControlPosition(MissionTypeEnum::Mission_ColorA, false, first, {}, 0);
    // The x is mapped from one span onto another: (-2.32 + 4.64) / 9.28 = 0.25, and 0.25 * 7.39 -
    // 3.46 = -1.6125.
    EXPECT_NEAR(plain.x, (-2.32f + 4.64f) / 9.28f * 7.39f - 3.46f, 1e-4f);
    EXPECT_NEAR(plain.x, -1.61f, 0.01f);
    EXPECT_NEAR(plain.y, 1.0f - 7.66f, 1e-5f);
    for (MissionTypeEnum raised : {MissionTypeEnum::Mission_Mail, MissionTypeEnum::Mission_BearInHoney}) {
        // For these two missions the control point lies 4.66 below the first sprite instead of
        // 7.66, so the curve dips less.
        const plat::Vec3 p = mover.CalculateControlPosition(raised, false, first, {}, 0);
        EXPECT_NEAR(p.y, 1.0f - 4.66f, 1e-5f);
    }
}

TEST(PiecesCollectMoveTest, TheCurtainDivesBelowTheLowerOfSpriteAndTarget) {
    const PiecesCollectMove_Curtain curtain;
    const plat::Vec3 sprite{1.0f, -2.0f, 0.0f};
    const plat::Vec3 target{3.0f, 4.0f, 0.0f};
    const plat::Vec3 c =
        curtain.CalculateControlPosition(MissionTypeEnum::Mission_Mail, false, sprite, target, 0);
    // Halfway between sprite and target, (1 + 3) / 2. The height is measured from the sprite
    // because its -2 is below the target's 4, which gives -8.96.
    EXPECT_NEAR(c.x, 2.0f, 1e-5f);
    EXPECT_NEAR(c.y, -2.0f - 6.96f, 1e-5f);
}

TEST(PiecesCollectMoveTest, AScaleChangeOnlyFromAHundredthOff) {
    const PiecesCollectMove mover;
    struct Case {
        float scale;
        bool scales;
    };
    // 1.005 is 0.005 away from full size and is left alone; 0.98 is 0.02 away and is scaled.
    for (const Case& c : {Case{1.005f, false}, Case{1.0f, false}, Case{0.8f, true}, Case{0.98f, true}}) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(mover.Plan(MissionTypeEnum::Mission_ColorA, false, {}, {}, {0, 5, 0}, 0, c.scale).scales,
                  c.scales);
    }
}

TEST(PiecesCollectMoveTest, TheLowestPointSplitsTheLength) {
    // The steps are 1, 2 and 4 long, 7 in all, with 3 of them covered on reaching the lowest point
    // at index 2.
    const std::vector<plat::Vec3> points = {{0, 0, 0}, {0, -1, 0}, {0, -3, 0}, {0, 1, 0}};
    float length = 0.0f, descent = 0.0f;
    EXPECT_EQ(PiecesCollectMove::CalculatePosInfo(points, length, descent), 2u);
    EXPECT_FLOAT_EQ(length, 7.0f);
    EXPECT_FLOAT_EQ(descent, 3.0f);
    // length still holds 7 from the call above, so the zero shows that the outputs are written
    // even when there is no segment to measure.
    EXPECT_EQ(PiecesCollectMove::CalculatePosInfo({{0, 0, 0}}, length, descent), 0u);
    EXPECT_EQ(length, 0.0f);
}

}  // namespace pieces_collect_move_test
}  // namespace m3
