/*
 * Checks how blocks get their ids and how the small helpers around the engine's enums behave. An
 * id creator counts up from 1 and serves blocks and matches alike, so the id a block gets depends
 * on what was drawn before it. The other tests pin enum codes, their comparers and the conversion
 * of raw numbers to exact values, and check a swap helper on plain values and on references.
 */
#include "engine/core/MatchUUIDCreator.h"

#include "engine/blocks/ItemTypeEnum.h"
#include "engine/blocks/MyElement.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/CommonMethod.h"
#include "engine/core/EnumKeyCompare.h"
#include "engine/core/MatchTypeEnum.h"
#include "engine/core/PiecesType.h"

#include <gtest/gtest.h>

#include <unordered_map>

namespace m3 {
namespace match_u_u_i_d_creator_test {

TEST(MatchUUIDCreatorTest, HandsOutIdsFromOneAndRestartsAfterClear) {
    MatchUUIDCreator ids;
    EXPECT_EQ(ids.getUUID(), 1u);
    EXPECT_EQ(ids.getUUID(), 2u);
    ids.clearUUID();
    EXPECT_EQ(ids.getUUID(), 1u);
    EXPECT_EQ(ids.getUUID(), 2u);
    EXPECT_EQ(ids.getUUID(), 3u);
    // Reads 4 after 3 was handed out: this is the id that comes next, not the last one given.
    EXPECT_EQ(ids.currentUUID(), 4u);
}

TEST(MatchUUIDCreatorTest, EveryBlockTakesTheNextIdAndASecondLevelStartsAgainAtOne) {
    MatchUUIDCreator ids;
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        // Without this the second pass would begin at 4, because two pieces and one match id used
        // up 1 to 3 in the first.
        ids.clearUUID();  // what the director does at each level load
        const Pieces first(ids);
        const Pieces second(ids);
        EXPECT_EQ(first.ObjUUID(), 1u);
        EXPECT_EQ(second.ObjUUID(), 2u);
        EXPECT_EQ(ids.getUUID(), 3u);  // a match id taken after them
    }
}

TEST(MatchUUIDCreatorTest, SetUUIDGivesAPieceAFreshIdAndResetKeepsIt) {
    MatchUUIDCreator ids;
    Pieces pieces(ids);
    // Uses up id 2. The piece was built with 1, so its fresh id has to be 3, and reset must not
    // touch it.
    ids.getUUID();
    pieces.setUUID(ids);
    EXPECT_EQ(pieces.ObjUUID(), 3u);
    pieces.reset();
    EXPECT_EQ(pieces.ObjUUID(), 3u);
}

TEST(EnumKeyCompareTest, ComparesAndHashesByNumericValue) {
    EXPECT_TRUE(MyElementCompare::Equals(MyElement::Ele_Fence, MyElement::Ele_Fence));
    EXPECT_FALSE(MyElementCompare::Equals(MyElement::Ele_Fence, MyElement::Ele_Lamp));
    EXPECT_EQ(MyElementCompare::GetHashCode(MyElement::Ele_Fence), 49u);
    // The negative code wraps to a very large unsigned value. That does no harm in a hash, since
    // equal codes still hash alike.
    EXPECT_EQ(MyElementCompare::GetHashCode(MyElement::Ele_None), static_cast<std::size_t>(-9999));
    EXPECT_EQ(PiecesEffectTypeCompare::GetHashCode(PiecesEffectType::PiecesEffect_Dice), 8u);
    EXPECT_EQ(SquareCornerTypeCompare::GetHashCode(SquareCornerTypeEnum::SquareCorner_LeftBottom), 4u);

    // The same class is passed twice, as hasher and as equality test. Both Ele_None additions must
    // land in one entry, 1 + 3 = 4.
    std::unordered_map<MyElement, int, MyElementCompare, MyElementCompare> counts;
    counts[MyElement::Ele_None] += 1;
    counts[MyElement::Ele_Curtain] += 2;
    counts[MyElement::Ele_None] += 3;
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[MyElement::Ele_None], 4);
}

TEST(ElementCodesTest, NoneIsFarBelowTheOtherNegativeCodes) {
    EXPECT_EQ(static_cast<int>(MyElement::Ele_None), -9999);
    EXPECT_EQ(static_cast<int>(MyElement::Ele_Curtain), -5);
    EXPECT_EQ(static_cast<int>(MyElement::Ele_Transmit_Out), -1);
    EXPECT_EQ(static_cast<int>(MyElement::Ele_Waltnut), 48);
    EXPECT_EQ(static_cast<int>(MyElement::Ele_JadeRock), 73);
    EXPECT_EQ(static_cast<int>(ItemTypeEnum::ItemType_IceCrusher), 50);
}

TEST(ElementCodesTest, RawNumbersConvertOnlyWhenTheyNameAMember) {
    struct Case {
        int raw;
        bool element, item, piecesType, effect, corner;
    };
    // The rows stand on both sides of where each range ends: corners at 4 and 5, effects at 8 and
    // 9, piece types at 15 and 16, items at 50 and 51, elements at 73 and 74.
    const Case cases[] = {
        {-9999, true, false, false, false, false}, {-6, false, false, false, false, false},
        {-5, true, false, false, false, false},    {-1, true, false, false, false, false},
        {0, true, true, true, true, true},         {4, true, true, true, true, true},
        {5, true, true, true, true, false},        {8, true, true, true, true, false},
        {9, true, true, true, false, false},       {15, true, true, true, false, false},
        {16, true, true, false, false, false},     {50, true, true, false, false, false},
        {51, true, false, false, false, false},    {73, true, false, false, false, false},
        {74, false, false, false, false, false},
    };
    int count = 0;
    for (int raw = -10000; raw < 100; ++raw) {
        count += toMyElement(raw).has_value() ? 1 : 0;
    }
    // 74 codes from 0 to 73, five from -5 to -1, and -9999 make 80, so the element codes have no
    // gaps from -5 up to 73.
    EXPECT_EQ(count, 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(toMyElement(c.raw).has_value(), c.element);
        EXPECT_EQ(toItemTypeEnum(c.raw).has_value(), c.item);
        EXPECT_EQ(toPiecesType(c.raw).has_value(), c.piecesType);
        EXPECT_EQ(toPiecesEffectType(c.raw).has_value(), c.effect);
        EXPECT_EQ(toSquareCornerTypeEnum(c.raw).has_value(), c.corner);
        if (c.element) {
            EXPECT_EQ(static_cast<int>(*toMyElement(c.raw)), c.raw);
        }
    }
}

TEST(CommonMethodTest, SwapExchangesValuesAndReferences) {
    int width = 2;
    int height = 5;
    CommonMethod::Swap(width, height);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 2);

    MatchUUIDCreator ids;
    Pieces a(ids);
    Pieces b(ids);
    PiecesRef refA(&a);
    PiecesRef refB(&b);
    // The references trade their targets, while the pieces a and b stay where they are.
    CommonMethod::Swap(refA, refB);
    EXPECT_EQ(refA.get(), &b);
    EXPECT_EQ(refB.get(), &a);
}

}  // namespace match_u_u_i_d_creator_test
}  // namespace m3
