/*
 * Pins down the rules of small value types: integer cells, float vectors, a new tile and the fixed
 * direction lists. Each test builds its own values, with no fixture or shared state, so the tests
 * can run in any order. The vectors compare with a tolerance but hash their exact values, which
 * matters to code that uses them as keys.
 */
#include "engine/board/MatchDefine.h"
#include "engine/board/MatchTile.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/MatchVec2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

namespace m3 {
namespace coordinate_test {

TEST(CoordinateTest, DefaultIsNoCellAndEqualityComparesBothComponents) {
    const CoordinateInt none;
    EXPECT_TRUE(none.equal(-1, -1));
    const CoordinateInt cell(3, 4);
    EXPECT_TRUE(cell.equal(3, 4));
    EXPECT_TRUE(cell.equal(CoordinateInt(cell)));
    EXPECT_FALSE(cell.equal(4, 3));
    EXPECT_FALSE(cell.equal(3, 5));
    // Both cells have the same sum and product, so a hash that treats column and row alike would
    // collide here.
    EXPECT_NE(std::hash<CoordinateInt>{}(CoordinateInt(1, 2)),
              std::hash<CoordinateInt>{}(CoordinateInt(2, 1)));
}

TEST(MatchVec2Test, EqualityToleranceIsStrictAndPerComponent) {
    struct Case {
        MatchVec2 a, b;
        bool equal;
    };
    // Floats near 1.0 are about 0.00000012 apart, so those rows only come close to the limit. The
    // exact limit is tested from zero, with kEqualTolerance itself.
    const Case cases[] = {
        {{1.0f, 2.0f}, {1.000009f, 2.0f}, true},
        {{1.0f, 2.0f}, {1.00001f, 2.0f}, false},
        {{1.0f, 2.0f}, {1.0f, 2.00001f}, false},
        {{1.0f, 2.0f}, {0.999991f, 1.999991f}, true},
        {{1.0f, 2.0f}, {1.000009f, 2.00002f}, false},
        {{-3.5f, 0.0f}, {-3.5f, -0.0f}, true},
        {{0.0f, 0.0f}, {MatchVec2::kEqualTolerance, 0.0f}, false},  // exactly the tolerance apart
        {{0.0f, 0.0f}, {0.0f, -MatchVec2::kEqualTolerance}, false},
        {{0.0f, 0.0f}, {0.0f, 0.0000099f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.b.X() << ", " << c.b.Y() << ")");
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
    }
}

TEST(MatchVec2Test, HashTakesExactValuesSoNearlyEqualVectorsMayDiffer) {
    const MatchVec2 a(1.0f, 2.0f);
    const MatchVec2 b(1.000009f, 2.0f);
    // This uses the tolerant ==, so a and b count as equal here and still hash apart below. A
    // hashed lookup with one may therefore miss the other.
    ASSERT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), MatchVec2(1.0f, 2.0f).GetHashCode());
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
}

TEST(MatchVec2Test, ArithmeticInPlaceAndByOperators) {
    // Each call changes the same v, so every expectation down to set depends on the steps before
    // it.
    MatchVec2 v(1.0f, 2.0f);
    v.add({0.5f, -1.0f});
    EXPECT_EQ(v, MatchVec2(1.5f, 1.0f));
    v.subtract({1.5f, 3.0f});
    EXPECT_EQ(v, MatchVec2(0.0f, -2.0f));
    // Negating 0.0 gives -0.0 in float arithmetic, which still compares equal to 0.0.
    v.negate();
    EXPECT_EQ(v, MatchVec2(0.0f, 2.0f));
    v.scale(3.0f);
    EXPECT_EQ(v, MatchVec2(0.0f, 6.0f));
    v.set(MatchVec2(7.0f, 8.0f));
    EXPECT_FLOAT_EQ(v.X(), 7.0f);
    EXPECT_FLOAT_EQ(v.Y(), 8.0f);

    const MatchVec2 a(2.0f, 4.0f);
    const MatchVec2 b(1.0f, 1.0f);
    EXPECT_EQ(a + b, MatchVec2(3.0f, 5.0f));
    EXPECT_EQ(a - b, MatchVec2(1.0f, 3.0f));
    EXPECT_EQ(a * 0.5f, MatchVec2(1.0f, 2.0f));
    EXPECT_EQ(0.5f * a, MatchVec2(1.0f, 2.0f));
    EXPECT_EQ(a / 2.0f, MatchVec2(1.0f, 2.0f));
    EXPECT_FLOAT_EQ(MatchVec2(0.0f, 0.0f).distance(MatchVec2(3.0f, 4.0f)), 5.0f);
}

TEST(MatchVec2Test, DivisionByZeroIsPlainFloatDivision) {
    // Nothing stops a zero divisor, so a caller that needs finite values has to rule it out first.
    const MatchVec2 v = MatchVec2(1.0f, -1.0f) / 0.0f;
    EXPECT_TRUE(std::isinf(v.X()) && v.X() > 0);
    EXPECT_TRUE(std::isinf(v.Y()) && v.Y() < 0);
}

TEST(MatchTileTest, FreshTileHasDownDirectionNoLineEndsAndNoTransmitter) {
    const MatchTile tile(2, 5);
    EXPECT_EQ(tile.Column, 2);
    EXPECT_EQ(tile.Row, 5);
    EXPECT_FALSE(tile.IsHole);
    EXPECT_FALSE(tile.IsStartPosInLine);
    EXPECT_FALSE(tile.IsEndPosInLine);
    EXPECT_EQ(tile.TileDirection, CoordinateInt(0, -1));
    EXPECT_FALSE(tile.ExistTransmitIn);
    EXPECT_FALSE(tile.ExistTransmitOut);
    // The same (-1, -1) as a default CoordinateInt: no partner cell.
    EXPECT_EQ(tile.PartnerTransmitOutPos, CoordinateInt(-1, -1));
    EXPECT_EQ(tile.PartnerTransmitInPos, CoordinateInt(-1, -1));
    EXPECT_TRUE(tile.getBelongLineIndexList().empty());
}

TEST(MatchTileTest, LineIndicesAreKeptOnceInOrderAdded) {
    MatchTile tile(0, 0);
    // 3 and 1 come twice; the repeat is dropped and the first position stays, so the result is 3,
    // 1, 0 and not a sorted list.
    for (int index : {3, 1, 3, 0, 1}) {
        tile.setBelongLineIndex(index);
    }
    EXPECT_EQ(tile.getBelongLineIndexList(), (std::vector<std::int32_t>{3, 1, 0}));
}

TEST(MatchDefineTest, DirectionListsAreInTheirWalkingOrder) {
    using D = MatchDefine;
    // Arrays compare position by position, so the same directions in another order fail.
    EXPECT_EQ(D::FourCoorDirectionList,
              (std::array<CoordinateInt, 4>{CoordinateInt(0, 1), CoordinateInt(0, -1), CoordinateInt(-1, 0),
                                            CoordinateInt(1, 0)}));
    EXPECT_EQ(D::FourSlatDirectionList,
              (std::array<CoordinateInt, 4>{CoordinateInt(-1, 1), CoordinateInt(1, 1), CoordinateInt(-1, -1),
                                            CoordinateInt(1, -1)}));
    // The list of eight is the four straight steps followed by the four diagonals, so code may
    // split it at index 4.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(D::EightCoorDirectionList[i], D::FourCoorDirectionList[i]);
        EXPECT_EQ(D::EightCoorDirectionList[i + 4], D::FourSlatDirectionList[i]);
    }
    // A set drops duplicates, so a size of 8 shows that no direction appears twice.
    const std::unordered_set<CoordinateInt> distinct(D::EightCoorDirectionList.begin(),
                                                     D::EightCoorDirectionList.end());
    EXPECT_EQ(distinct.size(), 8u);
    EXPECT_TRUE(MatchDefine().NormalPiecesTypeOrder.empty());
}

}  // namespace coordinate_test
}  // namespace m3
