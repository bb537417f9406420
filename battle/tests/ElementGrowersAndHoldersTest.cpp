/*
 * Checks how the views of board elements react to the engine. The first tests call static helpers
 * with tables of numbers and need no level. The level tests enter a level file, change an engine
 * item by hand, post a message or a match for it, step frames, and then compare what the recorders
 * saw with what the view now shows. Both the recorder ewatch and the singletons BattleManager and
 * GameDirector are shared state, so a test clears ewatch right before the action it counts.
 * Restart tests cut an animation short and check that nothing from the old board reaches the new
 * one.
 */
#include "battle/BattleHelper.h"
#include "battle/effects/MatchEffectSteps.h"
#include "battle/tests/ElementStage.h"
#include "battle/views/NormalPieceBase.h"
#include "battle/views/elements/ElementDrill.h"
#include "battle/views/elements/ElementEgg.h"
#include "battle/views/elements/ElementEnginePort.h"
#include "battle/views/elements/ElementFence.h"
#include "battle/views/elements/ElementIceBox.h"
#include "battle/views/elements/ElementIceCrusher.h"
#include "battle/views/elements/ElementJam.h"
#include "battle/views/elements/ElementJellyCake.h"
#include "battle/views/elements/ElementMarshmallow_Lump.h"
#include "battle/views/elements/ElementMarshmallow_Net.h"
#include "battle/views/elements/ElementPotion.h"
#include "battle/views/elements/ElementSafeBox.h"
#include "battle/views/elements/ElementTransmit.h"
#include "battle/views/elements/ElementWhiteChoc.h"

#include "core/app/DispatcherName.h"
#include "core/app/MessageDispatcher.h"

#include "platform/anim/SkeletonAnimation.h"
#include "platform/scene/Node.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/CoordinateInt.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/items/ItemDrill.h"
#include "engine/items/ItemEgg.h"
#include "engine/items/ItemIceBox.h"
#include "engine/items/ItemIceCrusher.h"
#include "engine/items/ItemJam.h"
#include "engine/items/ItemJellyCake.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/items/ItemPotion.h"
#include "engine/items/ItemTransmit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace m3::test {
namespace element_growers_and_holders_test {

// ---- The numbers the views place, turn and name things by ----

TEST(ElementPlacementTest, DrillFenceAndPortalFollowTheirDirection) {
    // Half-tile sizes, unequal on purpose of the checks: a helper that mixed up width and height
    // would give 0.4 where 0.355 is expected.
    const float w = 0.355f;
    const float h = 0.4f;
    // One row per direction: offset is where the view sits from its cell's centre, euler how it is
    // turned, flight how far it travels when it leaves.
    struct DrillCase {
        CoordinateInt direction;
        plat::Vec3 offset;
        plat::Vec3 euler;
        plat::Vec3 flight;
    };
    // Offset and flight share a direction but not a length. For {-1, 0} the offset is half a tile,
    // {-0.355, 0, 0}, while the flight is {-18.125, 0, 0} whatever the tile width is.
    for (const DrillCase& c : {DrillCase{{0, 1}, {0, w, 0}, {0, 0, 0}, {0, 18.125f, 0}},
                               DrillCase{{0, -1}, {0, -w, 0}, {0, 180, 180}, {0, -18.125f, 0}},
                               DrillCase{{-1, 0}, {-w, 0, 0}, {0, 0, 90}, {-18.125f, 0, 0}},
                               DrillCase{{1, 0}, {w, 0, 0}, {180, 0, -90}, {18.125f, 0, 0}}}) {
        // The trace puts the direction into a failure message, since all rows fail on the same
        // source line.
        SCOPED_TRACE(std::to_string(c.direction.column) + "," + std::to_string(c.direction.row));
        const ElementDrill::Placement p = ElementDrill::PlacementFor(c.direction, w);
        EXPECT_TRUE(p.placed);
        EXPECT_EQ(p.offset, c.offset);
        EXPECT_EQ(p.euler, c.euler);
        EXPECT_EQ(p.flight, c.flight);
    }
    // A direction without a placement is told by the placed flag, so a caller has to test it
    // before using the other members.
    EXPECT_FALSE(ElementDrill::PlacementFor({0, 0}, w).placed);
    EXPECT_FALSE(ElementDrill::PlacementFor({1, 1}, w).placed) << "a diagonal is no direction";
    EXPECT_EQ(ElementDrill::SkinFor(1), "A");
    EXPECT_EQ(ElementDrill::SkinFor(2), "B");
    // Types 1 to 6 map to the letters A to F. The values just outside, 0 and 7, fall back to "A"
    // rather than to an empty name.
    EXPECT_EQ(ElementDrill::SkinFor(6), "F");
    EXPECT_EQ(ElementDrill::SkinFor(0), "A");
    EXPECT_EQ(ElementDrill::SkinFor(7), "A");

    // Half the tile width on every side of a fence, the top and bottom too.
    EXPECT_EQ(ElementFence::SideFor({0, 1}, w).offset, (plat::Vec3{0, w, 0}));
    // The sprite depends on the axis alone: up and down share Item_Fence_2, and the sign shows in
    // the offset. A zero direction gives an empty sprite name.
    EXPECT_EQ(ElementFence::SideFor({0, 1}, w).sprite, "Item_Fence_2");
    EXPECT_EQ(ElementFence::SideFor({0, -1}, w).sprite, "Item_Fence_2");
    EXPECT_EQ(ElementFence::SideFor({-1, 0}, w).offset, (plat::Vec3{-w, 0, 0}));
    EXPECT_EQ(ElementFence::SideFor({1, 0}, w).sprite, "Item_Fence_1");
    EXPECT_EQ(ElementFence::SideFor({0, 0}, w).sprite, "");

    // Input is the end's type and the way pieces move through it; the rest is the expected door.
    struct DoorCase {
        int type;
        CoordinateInt move;
        plat::Vec3 offset;
        float rotation;
        const char* clip;
    };
    // Type 1 puts its door on the side the move points to, type 2 on the opposite side. So type 2
    // with move {0, 1} has the offset and rotation of type 1 with {0, -1}: {0, -h, 0} and 0. A
    // zero move keeps the clip but stays centred; the unknown type 3 has no clip either.
    for (const DoorCase& c :
         {DoorCase{1, {0, 1}, {0, h, 0}, 180, "Ani_Door_In"},
          DoorCase{1, {0, -1}, {0, -h, 0}, 0, "Ani_Door_In"},
          DoorCase{1, {-1, 0}, {-w, 0, 0}, 90, "Ani_Door_In"},
          DoorCase{1, {1, 0}, {w, 0, 0}, -90, "Ani_Door_In"},
          DoorCase{1, {0, 0}, {0, 0, 0}, 0, "Ani_Door_In"},
          DoorCase{2, {0, 1}, {0, -h, 0}, 0, "Ani_Door_Out"},
          DoorCase{2, {0, -1}, {0, h, 0}, 180, "Ani_Door_Out"},
          DoorCase{2, {-1, 0}, {w, 0, 0}, -90, "Ani_Door_Out"},
          DoorCase{2, {1, 0}, {-w, 0, 0}, 90, "Ani_Door_Out"},
          DoorCase{2, {0, 0}, {0, 0, 0}, 0, "Ani_Door_Out"}, DoorCase{3, {0, -1}, {0, 0, 0}, 0, ""}}) {
        // The type is part of the trace because the same move occurs under more than one type.
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.move.column) + "," +
                     std::to_string(c.move.row));
        const ElementTransmit::Door door = ElementTransmit::DoorFor(c.type, c.move, w, h);
        EXPECT_EQ(door.offset, c.offset);
        EXPECT_EQ(door.rotationZ, c.rotation);
        EXPECT_EQ(door.clip, c.clip);
    }
}

TEST(ElementPlacementTest, TheCrusherBarIsAFunctionOfItsLength) {
    // A length goes in; body and end piece come out, each as a length and an x position. The x
    // values are negative because the bar runs to the left before it is rotated.
    struct BarCase {
        float length;
        float bodyLength, bodyX, endLength, endX;
    };
    // Above 0.5 the body is length - 0.42 and the end stays 0.5 long. For 2.13 that is a body of
    // 1.71 at -0.895 and an end at -1.88; read as a centre, the end reaches -2.13, the full
    // length. At 0.5 or less the body is gone and the end is length + 0.06, placed at minus half
    // of that: 0.2 gives 0.26 at -0.13. Length 0 still leaves an end of 0.06.
    for (const BarCase& c :
         {BarCase{3 * 0.71f, 3 * 0.71f - 0.42f, -((3 * 0.71f - 0.42f) / 2 + 0.04f), 0.5f,
                  -(3 * 0.71f - 0.25f)},
          BarCase{0.5f, 0.0f, 0.0f, 0.56f, -0.28f},  // exactly 0.5: the short form
          BarCase{0.2f, 0.0f, 0.0f, 0.26f, -0.13f}, BarCase{0.0f, 0.0f, 0.0f, 0.06f, -0.03f}}) {
        SCOPED_TRACE(c.length);
        const ElementIceCrusher::Bar bar = ElementIceCrusher::BarFor(c.length, 0.8f);
        // Compared as floats with a tolerance, because the expected values are built by a chain of
        // float operations that may round differently from the helper's.
        EXPECT_FLOAT_EQ(bar.bodyLength, c.bodyLength);
        EXPECT_FLOAT_EQ(bar.bodyX, c.bodyX);
        EXPECT_FLOAT_EQ(bar.endLength, c.endLength);
        EXPECT_FLOAT_EQ(bar.endX, c.endX);
        EXPECT_FLOAT_EQ(bar.thickness, 0.8f);
    }
    using D = DirectionTypeEnum;
    // Length counts tiles along the bar's axis: three tiles of width 0.7 make 2.1 sideways, three
    // of height 0.9 make 2.7 upwards. Without a direction the length is 0, whatever the count.
    EXPECT_FLOAT_EQ(ElementIceCrusher::LengthFor(D::Direction_Left, 3, 0.7f, 0.9f), 2.1f);
    EXPECT_FLOAT_EQ(ElementIceCrusher::LengthFor(D::Direction_Top, 3, 0.7f, 0.9f), 2.7f);
    EXPECT_FLOAT_EQ(ElementIceCrusher::LengthFor(D::Direction_None, 3, 0.7f, 0.9f), 0.0f);
    // Thickness takes the other axis than length does: a vertical bar is as thick as a tile is
    // wide, a horizontal one as a tile is high.
    EXPECT_FLOAT_EQ(ElementIceCrusher::ThicknessFor(D::Direction_Down, 0.7f, 0.9f), 0.7f);
    EXPECT_FLOAT_EQ(ElementIceCrusher::ThicknessFor(D::Direction_Right, 0.7f, 0.9f), 0.9f);
    // The pillar is an index from 0 to 3, with -1 for no direction, so it must be checked before
    // it is used to index a list.
    struct FacingCase {
        D direction;
        int pillar;
        float rotation;
        bool flip;
    };
    // An unrotated bar points left, so Left has rotation 0. Counter-clockwise quarter turns then
    // lead to down at 90, right at 180 and up at 270. The flip is set for the last two of these,
    // Right and Top.
    for (const FacingCase& c :
         {FacingCase{D::Direction_Top, 2, 270, true}, FacingCase{D::Direction_Right, 1, 180, true},
          FacingCase{D::Direction_Down, 3, 90, false}, FacingCase{D::Direction_Left, 0, 0, false},
          FacingCase{D::Direction_None, -1, 0, false}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        const ElementIceCrusher::Facing f = ElementIceCrusher::FacingFor(c.direction);
        EXPECT_EQ(f.pillar, c.pillar);
        EXPECT_EQ(f.rotationZ, c.rotation);
        EXPECT_EQ(f.flip, c.flip);
    }
}

TEST(ElementPlacementTest, NamesAndNumbersPickedByLevelColourAndCorner) {
    // Lumps: the same x means up or down by y, the same y right or left by x; a diagonal none.
    EXPECT_EQ(ElementMarshmallow_Lump::SpreadAnimation(1, 1, 2, 1), "spread_right");
    // The arguments are source x, source y, target x, target y. From (2, 1) to (1, 1) x falls by
    // one, hence left; swapping the two points reverses the name.
    EXPECT_EQ(ElementMarshmallow_Lump::SpreadAnimation(2, 1, 1, 1), "spread_left");
    EXPECT_EQ(ElementMarshmallow_Lump::SpreadAnimation(1, 1, 1, 2), "spread_up");
    EXPECT_EQ(ElementMarshmallow_Lump::SpreadAnimation(1, 2, 1, 1), "spread_down");
    EXPECT_EQ(ElementMarshmallow_Lump::SpreadAnimation(1, 1, 2, 2), "");

    // Jelly cake: two pieces per corner, the inner one once the cell is at 0.
    using C = SquareCornerTypeEnum;
    // The expected index is that of the child to be hidden, which the jelly cake level test reads
    // back from the scene.
    struct Bite {
        C corner;
        int level, index;
    };
    // Corners start at 0, 2, 4 and 6 in the order right top, left top, left bottom, right bottom,
    // and level 0 adds one. Left top at level 1 is 2, at level 0 it is 3. Left bottom at level 2
    // is still 4, so a level above 0 does not shift the index further. No corner gives 0, the same
    // as a real index.
    for (const Bite& b : {Bite{C::SquareCorner_RightTop, 1, 0}, Bite{C::SquareCorner_RightTop, 0, 1},
                          Bite{C::SquareCorner_LeftTop, 1, 2}, Bite{C::SquareCorner_LeftTop, 0, 3},
                          Bite{C::SquareCorner_LeftBottom, 2, 4}, Bite{C::SquareCorner_LeftBottom, 0, 5},
                          Bite{C::SquareCorner_RightBottom, 1, 6}, Bite{C::SquareCorner_RightBottom, 0, 7},
                          Bite{C::SquareCorner_None, 0, 0}}) {
        // Packs both inputs into one number, corner times ten plus level, which stays readable
        // while levels are below ten.
        SCOPED_TRACE(static_cast<int>(b.corner) * 10 + b.level);
        EXPECT_EQ(ElementJellyCake::GetIndex(static_cast<int>(b.corner), b.level), b.index);
    }

    // Safe box: a sound and a burst per level, none outside 0..4.
    EXPECT_EQ(ElementSafeBox::SoundFor(4), "sfx_safebox_5");
    EXPECT_EQ(ElementSafeBox::SoundFor(3), "sfx_safebox_3_4");
    EXPECT_EQ(ElementSafeBox::SoundFor(0), "sfx_safebox_1");
    EXPECT_EQ(ElementSafeBox::SoundFor(5), "");
    EXPECT_EQ(ElementSafeBox::ParticleFor(4), toBattleObjectType(EBattleParticleType::Effect_SafeBox_5_4));
    // An absent burst is the object type 0, where an absent sound is an empty string.
    EXPECT_EQ(ElementSafeBox::ParticleFor(-1), 0);

    // Potion: skins a..f, the A burst for what is out of range.
    EXPECT_EQ(ElementPotion::SkinFor(1), "a");
    // Unlike the drill, whose skin falls back to "A", a potion type out of range has an empty skin
    // name; the fallback to A applies to its burst.
    EXPECT_EQ(ElementPotion::SkinFor(6), "f");
    EXPECT_EQ(ElementPotion::SkinFor(7), "");
    EXPECT_EQ(ElementPotion::BreakParticleFor(4), toBattleObjectType(EBattleParticleType::Effect_Potion_D));
    EXPECT_EQ(ElementPotion::BreakParticleFor(9), toBattleObjectType(EBattleParticleType::Effect_Potion_A));

    // Egg: breaths and reductions by level.
    EXPECT_EQ(ElementEgg::BreathFor(3), "breath_3");
    EXPECT_EQ(ElementEgg::BreathFor(4), "");
    // The level is the one left after the hit, so 2 names the step from 3 to 2. The flag picks the
    // final step: level 1 with it gives reduce_1_0, without it reduce_2_1. Level 3 has no step
    // above it to come from, so its name is empty.
    EXPECT_EQ(ElementEgg::ReduceFor(2, false), "reduce_3_2");
    EXPECT_EQ(ElementEgg::ReduceFor(1, false), "reduce_2_1");
    EXPECT_EQ(ElementEgg::ReduceFor(1, true), "reduce_1_0");
    EXPECT_EQ(ElementEgg::ReduceFor(3, false), "");
    // Jump height min(A, B): A is S.y - P.y + 1.5 below the egg, 3 otherwise.
    EXPECT_FLOAT_EQ(ElementEgg::JumpHeight(0.0f, -1.0f), std::min(2.5f, 6.6f - 0.5f * (0.0f - 1.2f)));
    // Here the piece is above the egg: A is 3 and B is 6.0, so the fixed 3 wins.
    EXPECT_FLOAT_EQ(ElementEgg::JumpHeight(0.0f, 1.0f), std::min(3.0f, 6.6f - 0.5f * 1.2f));
    // High on the board B takes over: 6.6 - 0.5 * (4 + 6) is 1.6, below A's 3, which flattens the
    // jump.
    EXPECT_FLOAT_EQ(ElementEgg::JumpHeight(4.0f, 5.0f), 6.6f - 0.5f * (4.0f + 6.0f)) << "B is the smaller";

    // Ice box halves by drop state.
    EXPECT_EQ(ElementIceBox::LayersFor(EDropState::DropState_None).down, -480);
    EXPECT_EQ(ElementIceBox::LayersFor(EDropState::DropState_None).up, -348);
    EXPECT_EQ(ElementIceBox::LayersFor(EDropState::DropState_IsMoveStraight).down, -395);
    EXPECT_EQ(ElementIceBox::LayersFor(EDropState::DropState_IsMoveStraight).up, -385);
    EXPECT_EQ(ElementIceBox::LayersFor(EDropState::DropState_IsMoveSlant).down, -305);
    EXPECT_EQ(ElementIceBox::LayersFor(EDropState::DropState_IsMoveSlant).up, -299);
}

// ---- Scripts on shipped levels ----

class ElementGrowerTest : public ElementBusTest {
protected:
    // Wraps the fixture's own enterLevel and calls listenAll after it, so that a test which counts
    // bus messages needs one call and cannot forget the listening.
    BattleManager& enterLevel(const std::string& file) {
        BattleManager& battle = ElementBusTest::enterLevel(file);
        listenAll();
        return battle;
    }
    // These scripts name items in the order the rows hold them.
    std::vector<ItemBase*> itemsOf(ItemTypeEnum kind, bool realOnly = false) {
        // The order matters to callers that take front() or build an expected sequence from the
        // list; with another walk they would pick different items of the same level.
        return ElementBusTest::itemsOf(kind, realOnly, Walk::RowsFirst);
    }
    // After a restart: every engine item of the kind has exactly one view of class V.
    template <class V>
    void oneViewEach(ItemTypeEnum kind) {
        // Collects the views met so far; insert reports false when two items lead to the same
        // view. A failed ASSERT leaves this helper but not the test that called it, so the test
        // goes on after it.
        std::set<const BattlePieceBase*> seen;
        for (ItemBase* item : itemsOf(kind, true)) {
            V* view = viewOf<V>(item);
            ASSERT_NE(view, nullptr) << "item " << item->ObjUUID();
            EXPECT_TRUE(seen.insert(view).second);
        }
        // The second pass looks at the registered ids of the whole board, not just this kind, and
        // fails when an id is listed twice.
        std::set<std::uint64_t> ids;
        for (std::uint64_t id : BattleManager::getInstance()->ElementObjectIds())
            EXPECT_TRUE(ids.insert(id).second);
    }
    // Counts the spawns recorded since the last ewatch.clear(), not the objects alive now: an
    // object already returned to its pool still counts.
    int spawnedOf(BattleObjectType type) const { return ewatch.count(ewatch.spawns, type); }
};

// Three object types for the stages of one jam: the cover that stays, the growth animation before
// it, and the splash at its start. Each comes from a different enum, and toBattleObjectType brings
// them to one type so that they can be compared in one spawn list.
constexpr BattleObjectType kJamView = toBattleObjectType(EBattleComponentType::ElementJam);
constexpr BattleObjectType kJamGrow = toBattleObjectType(EBattleSpineType::Spine_Jam);
constexpr BattleObjectType kJamSplash = toBattleObjectType(EBattleParticleType::Effect_Jam_Splash);

// Three new jams: three splashes, growths, reports and sounds at once, in list order; each
// cover only when its own growth ends; a match never takes a cover away.
TEST_F(ElementGrowerTest, JamGrowsInListOrderAndIsNeverRemoved) {
    // The level already has jam with covers. The test takes three covers away and then posts the
    // creation message for the same items, as if they were new.
    enterLevel("elem_passive_jam.json");
    std::vector<ItemBase*> jams = itemsOf(ItemTypeEnum::ItemType_Jam);
    // An ASSERT, because resize(3) on a shorter list would fill it with null items and the loop
    // below would use them.
    ASSERT_GE(jams.size(), 3u);
    jams.resize(3);
    for (ItemBase* jam : jams) {
        // Shows that a cover was there to be removed; otherwise the check for null after the loop
        // would hold without the removal having done anything.
        ASSERT_NE(viewOf<ElementJam>(jam), nullptr);
        viewOf<ElementJam>(jam)->Despawn(true);
        BattleManager::getInstance()->RemoveElementObject(viewOf<ElementJam>(jam));
    }
    // With the covers gone, a view found later can only have come from the growth.
    for (ItemBase* jam : jams) ASSERT_EQ(viewOf<ElementJam>(jam), nullptr);
    // Cleared after the removals, so that the counts below belong to the message alone.
    ewatch.clear();
    // The list is in the order of itemsOf. The casts are valid because the list was asked for by
    // the jam type.
    MsgCreateJam msg(std::vector<ItemJam*>{static_cast<ItemJam*>(jams[0]), static_cast<ItemJam*>(jams[1]),
                                           static_cast<ItemJam*>(jams[2])});
    post(ItemTypeEnum::ItemType_Jam, MsgDispatchType::Msg_CreateJam, msg);
    // No frame has been stepped since the post, so what is counted here happened inside the
    // message handler itself.
    EXPECT_EQ(spawnedOf(kJamSplash), 3);
    EXPECT_EQ(spawnedOf(kJamGrow), 3);
    EXPECT_EQ(ewatch.countAnimations("spine:spread"), 3);
    EXPECT_EQ(ewatch.countSounds("sfx_jam_grow"), 3);
    EXPECT_EQ(bus.count(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY), 3)
        << "jam is this level's target";
    EXPECT_EQ(spawnedOf(kJamView), 0) << "no cover before its growth ends";
    // The splash, growth and growth order follow the list.
    std::vector<BattleObjectType> order;
    // Keeps splashes and growths and drops other spawns, so an unrelated effect in between does
    // not break the comparison. The result must alternate, one pair per jam; all splashes followed
    // by all growths would fail.
    for (BattleObjectType t : ewatch.spawns)
        if (t == kJamSplash || t == kJamGrow) order.push_back(t);
    EXPECT_EQ(order, (std::vector<BattleObjectType>{kJamSplash, kJamGrow, kJamSplash, kJamGrow, kJamSplash,
                                                    kJamGrow}));
    // Sixty frames, one second at the rate the other tests use, is enough for the growths to end
    // and be replaced by covers.
    frames(60);
    EXPECT_EQ(spawnedOf(kJamView), 3);
    EXPECT_EQ(ewatch.count(ewatch.returns, kJamGrow), 3) << "each growth goes back to its pool";
    for (ItemBase* jam : jams) {
        ASSERT_NE(viewOf<ElementJam>(jam), nullptr);
        EXPECT_EQ(spriteName(viewOf<ElementJam>(jam)->_sprite.get()), "Item_Jam");
    }
    // The match is followed by another second, so a removal that waits for an animation would show
    // as well.
    match(jams[0]);
    frames(60);
    EXPECT_NE(viewOf<ElementJam>(jams[0]), nullptr) << "a jam cover stays";
}

// A restart while jam grows: the old growth makes no cover; each jam has one view.
TEST_F(ElementGrowerTest, AJamGrowthCutByARestartMakesNoView) {
    enterLevel("elem_passive_jam.json");
    // This jam keeps the cover it got from the level, so a growth that survived the restart would
    // add a second view for a jam.
    ItemBase* jam = itemsOf(ItemTypeEnum::ItemType_Jam).front();
    MsgCreateJam msg(static_cast<ItemJam*>(jam));
    post(ItemTypeEnum::ItemType_Jam, MsgDispatchType::Msg_CreateJam, msg);
    // Five frames are well inside the growth, which ends somewhere within the 60 frames of the
    // test above.
    frames(5);
    BattleManager::getInstance()->RestartGame();
    // Longer than a whole growth, so a leftover one would have had time to end and make its cover.
    frames(90);
    oneViewEach<ElementJam>(ItemTypeEnum::ItemType_Jam);
    EXPECT_EQ(pools().SpawnedCount(false) > 0, true);
    int jamViews = 0;
    // Goes from the registered ids to the views. oneViewEach starts from the items and would miss
    // a jam view whose id belongs to no item on the new board.
    for (std::uint64_t id : BattleManager::getInstance()->ElementObjectIds())
        if (BattleManager::getInstance()->GetElementObject<ElementJam>(id) != nullptr) ++jamViews;
    EXPECT_EQ(jamViews, static_cast<int>(itemsOf(ItemTypeEnum::ItemType_Jam).size()));
}

// White chocolate ignores the dark chocolate's growth, spreads over a piece and takes that piece's
// view when the spread ends, once; a tap while it spreads does nothing.
TEST_F(ElementGrowerTest, WhiteChocolateSpreadsOverAPieceAndIgnoresDarkGrowth) {
    enterLevel("elem_passive_white_choc.json");
    // Any white chocolate would do for the growth; the spread further down also needs a piece in
    // the column to its right.
    ItemBase* source = itemsOf(ItemTypeEnum::ItemType_WhiteChoc).front();
    ElementWhiteChoc* sourceView = viewOf<ElementWhiteChoc>(source);
    ASSERT_NE(sourceView, nullptr);

    // A local item that is not placed on the board. It takes its id from the engine's own creator
    // so that it does not clash with a real item.
    ItemBase dark(GameDirector::getInstance().getMatchDataPool().uuidCreator(),
                  ItemTypeEnum::ItemType_Chocolate, 1);
    ewatch.clear();
    MsgChocolateGrow darkGrow;
    darkGrow.itemChocolate = &dark;
    // Both kinds of chocolate use the same message type. It is posted here on the white
    // chocolate's channel, so the handler has to look at the item in the message to leave a dark
    // one alone.
    post(ItemTypeEnum::ItemType_WhiteChoc, MsgDispatchType::Msg_ChocolateGrow, darkGrow);
    EXPECT_EQ(ewatch.countAnimations("spine:grow"), 0);
    MsgChocolateGrow grow;
    grow.itemChocolate = source;
    post(ItemTypeEnum::ItemType_WhiteChoc, MsgDispatchType::Msg_ChocolateGrow, grow);
    // The dark message was posted after the same clear, so a count of 1 also confirms that it
    // added nothing.
    EXPECT_EQ(ewatch.countAnimations("spine:grow"), 1);

    // Spread from the source over the piece beside it (the engine's new chocolate stands in).
    Pieces* covered = GameDirector::getInstance().piecesAtColumnRow(source->Column + 1, source->Row);
    ASSERT_NE(covered, nullptr);
    // Remembered now so that the same pointer can be compared during the spread: being present is
    // not enough, the view must not have been replaced.
    BattlePieceBase* coveredView = BattleManager::getInstance()->GetElementObject(covered->ObjUUID());
    ASSERT_NE(coveredView, nullptr);
    ItemBase grown(GameDirector::getInstance().getMatchDataPool().uuidCreator(),
                   ItemTypeEnum::ItemType_WhiteChoc, 1);
    // The engine has not placed this item, so its cell is set by hand; the spread has to lie
    // beside the source.
    grown.Column = source->Column + 1;
    grown.Row = source->Row;
    MsgChocolateSpread spread;
    spread.sourceItem = source;
    spread.beCoveredPieces = covered;
    spread.newChocolate = &grown;
    // A clear-them-all target grows with the spread (the engine's part, done by hand here).
    GameDirector::getInstance().getMatchDataPool().NeedRemoveAllChocolate = true;
    // The view for the new chocolate is made during the post, which is why it can be looked up in
    // the next line without stepping a frame.
    post(ItemTypeEnum::ItemType_WhiteChoc, MsgDispatchType::Msg_ChocolateSpread, spread);
    ElementWhiteChoc* grownView = viewOf<ElementWhiteChoc>(&grown);
    ASSERT_NE(grownView, nullptr);
    EXPECT_TRUE(grownView->_isBlockClick);
    // Clears just the animations, after the spread has begun, so that the count below sees what
    // the tap itself starts.
    ewatch.animations.clear();
    grownView->OnClick();
    EXPECT_EQ(ewatch.countAnimations("spine:click_1"), 0) << "no tap while it spreads";
    EXPECT_EQ(bus.count(DispatcherName::BATTLE_SINGLE_MISSION_ADD), 1);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(covered->ObjUUID()), coveredView)
        << "the piece stays drawn until the spread ends";
    // The end of the spread does two things together: it unlocks taps on the new chocolate and
    // takes away the covered piece's view.
    frames(60);
    EXPECT_FALSE(grownView->_isBlockClick);
    EXPECT_EQ(BattleManager::getInstance()->GetElementObject(covered->ObjUUID()), nullptr);
    // The engine does not know this item, so the test removes its view itself. This has to come
    // before the next post: that one uses the same item, and its check for no view would find this
    // one.
    grownView->Despawn(true);
    BattleManager::getInstance()->RemoveElementObject(grownView);

    // Without a source nothing is made, and the error is logged.
    spread.sourceItem = nullptr;
    post(ItemTypeEnum::ItemType_WhiteChoc, MsgDispatchType::Msg_ChocolateSpread, spread);
    EXPECT_EQ(viewOf<ElementWhiteChoc>(&grown), nullptr);
}

// A restart inside the spread: the covered piece's view, drawn again for the new board, stays.
TEST_F(ElementGrowerTest, WhiteChocolateReleasesItsCoveredPieceOnlyForItsOwnSpread) {
    enterLevel("elem_passive_white_choc.json");
    ItemBase* source = itemsOf(ItemTypeEnum::ItemType_WhiteChoc).front();
    Pieces* covered = GameDirector::getInstance().piecesAtColumnRow(source->Column + 1, source->Row);
    ASSERT_NE(covered, nullptr);
    // Set up as in the test before, but this time the restart comes before the spread can end.
    ItemBase grown(GameDirector::getInstance().getMatchDataPool().uuidCreator(),
                   ItemTypeEnum::ItemType_WhiteChoc, 1);
    grown.Column = source->Column + 1;
    grown.Row = source->Row;
    MsgChocolateSpread spread;
    spread.sourceItem = source;
    spread.beCoveredPieces = covered;
    spread.newChocolate = &grown;
    // A clear-them-all target grows with the spread (the engine's part, done by hand here).
    GameDirector::getInstance().getMatchDataPool().NeedRemoveAllChocolate = true;
    post(ItemTypeEnum::ItemType_WhiteChoc, MsgDispatchType::Msg_ChocolateSpread, spread);
    // Three frames leave the spread running: it is under way, and its last step, releasing the
    // covered piece, is still to come.
    frames(3);
    BattleManager::getInstance()->RestartGame();
    // Enough time for the old spread to have ended if the restart had not stopped it.
    frames(90);
    oneViewEach<ElementWhiteChoc>(ItemTypeEnum::ItemType_WhiteChoc);
    GameDirector& director = GameDirector::getInstance();
    // Walks the 9 by 9 cells and skips those without a piece. A release left over from the old
    // board would show as a piece with no view.
    for (int row = 0; row < 9; ++row)
        for (int column = 0; column < 9; ++column)
            if (Pieces* piece = director.piecesAtColumnRow(column, row)) {
                EXPECT_NE(BattleManager::getInstance()->GetElementObject(piece->ObjUUID()), nullptr)
                    << column << "," << row << ": every piece keeps its view";
            }
}

// Lumps spread by direction; a diagonal one takes its final layer at once; a net cleared over a
// lump leaves the lump looping its breath after "click".
TEST_F(ElementGrowerTest, MarshmallowSpreadsByDirectionAndANetClearedOverALumpWakesIt) {
    enterLevel("elem_marshmallow.json");
    std::vector<ItemBase*> lumps = itemsOf(ItemTypeEnum::ItemType_Marshmallow_Lump);
    // Guards front(), which is undefined on an empty list, and makes sure that the level really
    // has lumps.
    ASSERT_GE(lumps.size(), 2u);
    ItemBase* source = lumps.front();
    // Taken by reference, so both items made below draw from the same creator and get different
    // ids; a copy could hand out the same ones again.
    auto& uuid = GameDirector::getInstance().getMatchDataPool().uuidCreator();
    ItemBase diagonal(uuid, ItemTypeEnum::ItemType_Marshmallow_Lump, 1);
    // One column and one row away: the case for which SpreadAnimation returns an empty name.
    diagonal.Column = source->Column + 1;
    diagonal.Row = source->Row + 1;
    MsgMarshmallowSpread spread;
    spread.sourceItem = source;
    spread.newMarshmallow = &diagonal;
    ewatch.clear();
    GameDirector::getInstance().getMatchDataPool().NeedRemoveAllMarshmallow = true;  // the target grows
    post(ItemTypeEnum::ItemType_Marshmallow_Lump, MsgDispatchType::Msg_MarshmallowSpread, spread);
    ElementMarshmallow_Lump* lump = viewOf<ElementMarshmallow_Lump>(&diagonal);
    ASSERT_NE(lump, nullptr);
    // Read without stepping a frame, so the grown layer must be set within the post. The order is
    // the layer times 20.
    EXPECT_EQ(lump->_spineRenderer.get()->sortingOrder(), ElementMarshmallow_Lump::kGrownLayer * 20)
        << "a diagonal spread has no animation to wait for";
    EXPECT_EQ(ewatch.countSounds("sfx_Marshmallow_0-1_grow"), 1);
    // This count depends on NeedRemoveAllMarshmallow being set above: the target counts a new lump
    // when all lumps have to go.
    EXPECT_EQ(bus.count(DispatcherName::BATTLE_SINGLE_MISSION_ADD), 1);

    ItemBase right(uuid, ItemTypeEnum::ItemType_Marshmallow_Lump, 1);
    right.Column = source->Column + 1;
    right.Row = source->Row;
    // Just the new lump changes in the message; the source stays the same, which makes this a
    // spread to the right.
    spread.newMarshmallow = &right;
    post(ItemTypeEnum::ItemType_Marshmallow_Lump, MsgDispatchType::Msg_MarshmallowSpread, spread);
    ElementMarshmallow_Lump* spreading = viewOf<ElementMarshmallow_Lump>(&right);
    ASSERT_NE(spreading, nullptr);
    EXPECT_EQ(ewatch.countAnimations("spine:spread_right"), 1);
    // While the animation runs the lump stays on the spread layer, and it moves to the grown layer
    // when that ends. The diagonal lump skipped this stage.
    EXPECT_EQ(spreading->_spineRenderer.get()->sortingOrder(), ElementMarshmallow_Lump::kSpreadLayer * 20);
    frames(60);
    EXPECT_EQ(spreading->_spineRenderer.get()->sortingOrder(), ElementMarshmallow_Lump::kGrownLayer * 20);

    // A net over a lump of the level: clearing it makes that lump click, then breathe.
    std::vector<ItemBase*> nets = itemsOf(ItemTypeEnum::ItemType_Marshmallow_Net);
    ASSERT_FALSE(nets.empty()) << "elem_marshmallow has level-2 lumps with nets";
    ItemBase* net = nets.front();
    // The net and the lump are separate items on one cell, so the lump is looked up by the net's
    // column and row.
    ItemBase* below =
        GameDirector::getInstance().getFixedElement(MyElement::Ele_Marshmallow_Lump, net->Column, net->Row);
    ASSERT_NE(below, nullptr);
    ASSERT_NE(viewOf<ElementMarshmallow_Lump>(below), nullptr);
    ewatch.clear();
    // The level is set first and the match posted second, because the match is the news and the
    // item holds the new state that the view reacts to.
    net->setItemLevel(0);
    match(net);
    // Two views answer one match at once: the net plays its exit and the lump below plays its
    // click. The breath is checked after the frames, as it follows the click.
    EXPECT_EQ(ewatch.countAnimations("spine:out_net"), 1);
    EXPECT_EQ(ewatch.countAnimations("spine:click"), 1);
    frames(60);
    EXPECT_EQ(viewOf<ElementMarshmallow_Net>(net), nullptr);
    EXPECT_EQ(ewatch.countAnimations("spine:breath_lump"), 1);
    // Both lumps are local items that end with this test, so their views are taken away first. The
    // null check skips a lump whose view is already gone.
    for (ItemBase* made : {&diagonal, &right})
        if (auto* view = viewOf<ElementMarshmallow_Lump>(made)) {
            view->Despawn(true);
            BattleManager::getInstance()->RemoveElementObject(view);
        }
}

// ---- Drill ----

ItemDrill* drillFacing(const std::vector<ItemBase*>& drills, CoordinateInt direction) {
    // Returns the first drill with this direction, or null if there is none. The list must hold
    // drills alone, since each item is cast without a check.
    for (ItemBase* item : drills) {
        auto* drill = static_cast<ItemDrill*>(item);
        if (drill->Direction.column == direction.column && drill->Direction.row == direction.row)
            return drill;
    }
    return nullptr;
}

// A right-facing drill sits half a tile right of its cell, turned (180, 0, -90); the last piece
// prepares it, the engine hears of the strike when it moves off, 18.125 units in 1 s, and it goes;
// arrivals after that only count, shown as 0.
TEST_F(ElementGrowerTest, ADrillDepartsOnceAndTellsTheEngineAsItMoves) {
    // Stands in for the engine's side and stores the ids of the drills it is told about. It is
    // installed before the level is entered, so no strike can go elsewhere.
    RecordingPort port;
    ElementEnginePort::Install(&port);
    enterLevel("elem_drill.json");
    std::vector<ItemBase*> drills = itemsOf(ItemTypeEnum::ItemType_Drill, true);
    ItemDrill* drill = drillFacing(drills, {1, 0});
    ASSERT_NE(drill, nullptr) << "elem_drill has a drill facing right";
    auto* view = viewOf<ElementDrill>(drill);
    ASSERT_NE(view, nullptr);
    // The configured width is that of a whole tile; the placement works with half of it.
    const float w = EngineContext::current().config().Cof_TileWidth / 2.0f;
    const plat::Vec3 cell = BattleHelper::GetPos(drill->Column, drill->Row, 0.0f);
    const plat::Vec3 at = view->node().transform().position();
    EXPECT_NEAR(at.x, cell.x + w, 1e-4);
    EXPECT_NEAR(at.y, cell.y, 1e-4);
    // The same turn can be stored as a quaternion or as its negative, so the members are not
    // compared one by one. The absolute dot product is 1 for both forms.
    const plat::Quat expected = plat::Quat::fromEuler({180.0f, 0.0f, -90.0f});
    const plat::Quat actual = view->_spine.get()->node().transform().localRotation();
    EXPECT_NEAR(std::abs(expected.x * actual.x + expected.y * actual.y + expected.z * actual.z +
                         expected.w * actual.w),
                1.0f, 1e-4);
    // The counter starts from the engine's number, and the view counts it down by itself from then
    // on.
    EXPECT_EQ(view->_leftCount, drill->CollectCount);

    while (view->_leftCount > 1) view->OnPiecesCollect();
    // One piece is left to collect. Clearing here drops the animations of the earlier pieces, so
    // the counts below describe the last one.
    ewatch.clear();
    view->OnPiecesCollect();
    EXPECT_EQ(ewatch.countAnimations("spine:move_prepare"), 1);
    EXPECT_EQ(ewatch.countAnimations("spine:click"), 0) << "the last piece prepares, no click";
    EXPECT_TRUE(port.drills.empty()) << "told when it moves, not when it prepares";
    // One piece too many, while the drill is preparing. The displayed text must stop at 0 instead
    // of going negative.
    view->OnPiecesCollect();  // late
    EXPECT_EQ(view->CountText(), "0");
    frames(30);  // "move_prepare" is over
    ASSERT_EQ(port.drills.size(), 1u);
    EXPECT_EQ(port.drills.front(), drill->ObjUUID());
    // Measured after the preparation, when the drill may already be on its way; the limits below
    // are wide enough for that.
    const float startX = view->node().transform().position().x;
    // Half of the one-second move. At an even pace that is about 9.06 units, and the limits allow
    // 5.44 to 12.69, which leaves room for easing.
    frames(30);
    const float halfway = view->node().transform().position().x;
    EXPECT_GT(halfway, startX + 18.125f * 0.3f);
    EXPECT_LT(halfway, startX + 18.125f * 0.7f);
    view->OnPiecesCollect();  // during the move
    EXPECT_EQ(ewatch.countAnimations("spine:move_prepare"), 1) << "it departs once";
    // With the 30 frames before it this makes 70, past the 60 of the move.
    frames(40);
    EXPECT_EQ(viewOf<ElementDrill>(drill), nullptr) << "gone at the end of its move";
    EXPECT_EQ(port.drills.size(), 1u);
}

// A restart while the drill moves kills its move unrun: no second despawn, one view per drill.
TEST_F(ElementGrowerTest, ARestartDuringADrillsMoveKillsItUnrun) {
    RecordingPort port;
    ElementEnginePort::Install(&port);
    enterLevel("elem_drill.json");
    auto* view = viewOf<ElementDrill>(itemsOf(ItemTypeEnum::ItemType_Drill, true).front());
    ASSERT_NE(view, nullptr);
    // Skips the collecting: with the counter at 1 the next piece is the last one and starts the
    // departure.
    view->_leftCount = 1;
    view->OnPiecesCollect();
    // Long enough for the preparation to end and the move to begin, and short enough that the move
    // is still running, as the next two checks confirm.
    frames(40);
    ASSERT_EQ(port.drills.size(), 1u);
    ASSERT_TRUE(view->_drillFlyTween.isActive());
    // A copy of the handle. The view's own field may be reset when the view is reused, and then it
    // would no longer tell what became of this tween.
    const plat::TweenHandle flight = view->_drillFlyTween;
    BattleManager::getInstance()->RestartGame();
    frames(3);
    EXPECT_FALSE(flight.isActive());
    frames(90);
    oneViewEach<ElementDrill>(ItemTypeEnum::ItemType_Drill);
    // The views may be reused ones, so a departure flag or a tween left over from the old board
    // would show here.
    for (ItemBase* drill : itemsOf(ItemTypeEnum::ItemType_Drill, true)) {
        EXPECT_FALSE(viewOf<ElementDrill>(drill)->IsDeparting());
        EXPECT_FALSE(viewOf<ElementDrill>(drill)->_drillFlyTween.isActive());
    }
    // Still the one strike from before the restart; the killed move has not reported another.
    EXPECT_EQ(port.drills.size(), 1u);
}

// Portal ends: a door for each end shown on the board; an end kept off the board has no view,
// and no stand-in takes its place. Returns how many ends were shown and hidden.
class PortalEndsTest : public ElementGrowerTest {
protected:
    // Splits the ends by the engine's IsShowOnChessboard. A shown end must have a view of the
    // door's class; for a hidden end the lookup is by id without a class, so a view of another
    // kind fails too.
    std::pair<int, int> checkEnds(const char* level) {
        enterLevel(level);
        int shown = 0;
        int hidden = 0;
        for (ItemBase* item : itemsOf(ItemTypeEnum::ItemType_Transmit)) {
            if (static_cast<const ItemTransmit*>(item)->IsShowOnChessboard) {
                ++shown;
                EXPECT_NE(viewOf<ElementTransmit>(item), nullptr) << "end " << item->ObjUUID();
            } else {
                ++hidden;
                EXPECT_EQ(BattleManager::getInstance()->GetElementObject(item->ObjUUID()), nullptr);
            }
        }
        EXPECT_EQ(BattleManager::getInstance()->NeutralViewCount(), 0U);
        return {shown, hidden};
    }
};

TEST_F(PortalEndsTest, EndsKeptOffTheBoardHaveNoViewAndNoStandIn) {
    // The count must be above 0, or a level without hidden ends would pass with nothing checked.
    EXPECT_GT(checkEnds("elem_portal_hidden.json").second, 0);
}

TEST_F(PortalEndsTest, EndsShownOnTheBoardHaveTheirDoors) {
    // The same guard for the other branch: at least one shown end must have been checked.
    EXPECT_GT(checkEnds("elem_portal_shown.json").first, 0);
}

// ---- Ice crusher ----

// Created with its ice drawn at once; a report shrinks the bar over the crush time x 1.6; a new
// report while it shrinks starts again from where it is; at 0 it finishes once.
TEST_F(ElementGrowerTest, TheIceCrusherShrinksToEachReportAndFinishesOnce) {
    enterLevel("elem_ice_crusher.json");
    ItemIceCrusher* crusher = nullptr;
    // Needs two or more ice tiles, so that one report can leave ice and the next can take the
    // rest. There is no break, so the last match in the list is used.
    for (ItemBase* item : itemsOf(ItemTypeEnum::ItemType_IceCrusher, true))
        if (static_cast<ItemIceCrusher*>(item)->RemainIceCount >= 2)
            crusher = static_cast<ItemIceCrusher*>(item);
    ASSERT_NE(crusher, nullptr);
    auto* view = viewOf<ElementIceCrusher>(crusher);
    ASSERT_NE(view, nullptr);
    const MatchConfig& config = EngineContext::current().config();
    // The expected length comes from the item's own direction and count, so it holds for a crusher
    // facing any way.
    const float full = ElementIceCrusher::LengthFor(crusher->DirectionType, crusher->RemainIceCount,
                                                    config.Cof_TileWidth, config.Cof_TileHeight);
    EXPECT_FLOAT_EQ(view->_cureentLenght, full);
    EXPECT_FALSE(view->_mathing);
    // The bar sits right under its pillar, in the crusher's band.
    const int pillar = view->_spineRenderList[0].get()->sortingOrder();
    const int bar = view->_iceSprite_1.get()->sortingOrder();
    // The pillar lies one step above the bar. Both stay within the 20 orders that belong to one
    // layer.
    EXPECT_EQ(pillar, ElementIceCrusher::kLayer * 20 + 1);
    EXPECT_EQ(bar, ElementIceCrusher::kLayer * 20);

    ewatch.clear();
    // The count is changed before the message is posted, since the message carries the item and
    // the view takes its target length from there.
    crusher->RemainIceCount = 1;
    MsgIceCrusherWork work;
    work.itemIceCrusher = crusher;
    post(ItemTypeEnum::ItemType_IceCrusher, MsgDispatchType::Msg_IceCrusherWork, work);
    EXPECT_TRUE(view->_mathing);
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_IceCrusher_Break)), 1);
    // Duration in seconds; times 60 it becomes frames.
    const double shrink = config.Cof_MatchTime_ItemIceCrusher * 1.6;
    frames(static_cast<int>(shrink * 60 / 2));
    const float midway = view->_cureentLenght;
    EXPECT_LT(midway, full);
    // A loose lower limit. With three tiles going to one, an even shrink is at two tiles halfway,
    // above half the full length; the extra 0.5 allows for easing.
    EXPECT_GT(midway, full / 2.0f - 0.5f);

    // Posted while the first shrink is still running, which is the case that could make the bar
    // jump.
    crusher->RemainIceCount = 0;
    post(ItemTypeEnum::ItemType_IceCrusher, MsgDispatchType::Msg_IceCrusherWork, work);
    // No frame has passed since the report, so the length must be the same as just before it. A
    // restart from the full length or from the earlier target would fail here.
    EXPECT_FLOAT_EQ(view->_cureentLenght, midway) << "restarted from where it was";
    EXPECT_FALSE(view->IsFinished()) << "not before the shrink ends";
    // The new shrink takes its whole duration again, counted from the second report. At 0.9 of it
    // the crusher is not done.
    frames(static_cast<int>(shrink * 60 * 0.9));
    EXPECT_FALSE(view->IsFinished());
    // Now 1.2 durations in total. The two extra frames make up for the casts, which cut off
    // fractions of a frame.
    frames(static_cast<int>(shrink * 60 * 0.3) + 2);
    EXPECT_TRUE(view->IsFinished());
    EXPECT_FLOAT_EQ(view->_cureentLenght, 0.0f);
    // A report after the end. The counts below would become 2 if it finished the crusher again.
    post(ItemTypeEnum::ItemType_IceCrusher, MsgDispatchType::Msg_IceCrusherWork, work);
    frames(10);
    EXPECT_EQ(ewatch.countAnimations("spine:out"), 1);
    EXPECT_EQ(bus.count(std::string(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE) + " m52 1"), 1);
    // The line above pins down the arguments of the update; counting by name alone shows that no
    // update with other arguments was sent.
    EXPECT_EQ(bus.count(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE), 1) << "one update, once";
    EXPECT_NE(viewOf<ElementIceCrusher>(crusher), nullptr) << "the finished crusher stays";
}

// A restart during a shrink kills the length tween unrun: nothing finishes for the old board.
TEST_F(ElementGrowerTest, ARestartDuringAShrinkFinishesNothing) {
    enterLevel("elem_ice_crusher.json");
    auto* crusher = static_cast<ItemIceCrusher*>(itemsOf(ItemTypeEnum::ItemType_IceCrusher, true).front());
    auto* view = viewOf<ElementIceCrusher>(crusher);
    ASSERT_NE(view, nullptr);
    // Sets the target to zero at once, so that this shrink would finish the crusher if it were
    // allowed to end.
    crusher->RemainIceCount = 0;
    MsgIceCrusherWork work;
    work.itemIceCrusher = crusher;
    post(ItemTypeEnum::ItemType_IceCrusher, MsgDispatchType::Msg_IceCrusherWork, work);
    ASSERT_TRUE(view->_tween.isActive());
    // Copied before the restart for the same reason as the drill's flight: the view's field may
    // belong to a new run later.
    const plat::TweenHandle shrink = view->_tween;
    BattleManager::getInstance()->RestartGame();
    frames(3);
    EXPECT_FALSE(shrink.isActive());
    // Two seconds, so that a finish which was only delayed would be seen too.
    frames(120);
    EXPECT_EQ(bus.count(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE), 0);
    oneViewEach<ElementIceCrusher>(ItemTypeEnum::ItemType_IceCrusher);
    // Finished must agree with the ice count of the new board. A flag kept from the old board
    // would break this for a crusher that has ice again.
    for (ItemBase* item : itemsOf(ItemTypeEnum::ItemType_IceCrusher, true))
        EXPECT_EQ(viewOf<ElementIceCrusher>(item)->IsFinished(),
                  static_cast<ItemIceCrusher*>(item)->RemainIceCount == 0);
}

// ---- Containers ----

// Bites by corner and level; the bomb plays "dish", bursts, vibrates 1.7 s and pools the cake.
TEST_F(ElementGrowerTest, AJellyCakeLosesItsPiecesByCornerAndExplodesWithAVibration) {
    enterLevel("elem_jelly_cake.json");
    ItemBase* real = itemsOf(ItemTypeEnum::ItemType_JellyCake, true).front();
    auto* view = viewOf<ElementJellyCake>(real);
    ASSERT_NE(view, nullptr);
    ItemMultiLink* leftTop = nullptr;
    // Asked for without realOnly, so the list also holds the linked parts of a cake. They lead to
    // the real part through getRealityPart.
    for (ItemBase* part : itemsOf(ItemTypeEnum::ItemType_JellyCake)) {
        auto* p = static_cast<ItemMultiLink*>(part);
        if (&p->getRealityPart() != real) continue;
        // The real part has the view and the other parts have none, so a view looked up by a
        // linked part's id is null.
        EXPECT_EQ(p->isReality() ? view : nullptr, viewOf<ElementJellyCake>(p)) << "one view for the cake";
        if (p->CornerType == SquareCornerTypeEnum::SquareCorner_LeftTop) leftTop = p;
    }
    ASSERT_NE(leftTop, nullptr);
    // Kept as a reference because it is read once more after the cake has left the board and gone
    // back to the pool.
    plat::Node& pieces = *view->_piecesParent.get();
    ASSERT_EQ(pieces.childCount(), 8u);
    ewatch.clear();
    // Left top starts at index 2. Level 1 hides child 2 and plays cake_3, level 0 hides child 3
    // and plays cake_4: the animation number is the index plus one.
    leftTop->setItemLevel(1);
    match(leftTop);
    EXPECT_FALSE(pieces.child(2).activeSelf());
    EXPECT_TRUE(pieces.child(3).activeSelf());
    EXPECT_EQ(ewatch.countAnimations("spine:cake_3"), 1);
    leftTop->setItemLevel(0);
    match(leftTop);
    EXPECT_FALSE(pieces.child(3).activeSelf());
    EXPECT_EQ(ewatch.countAnimations("spine:cake_4"), 1);
    EXPECT_EQ(ewatch.countSounds("sfx_jellyBombSingleMatch"), 2);
    // The six pieces of the other three corners must not be touched by hits on this one.
    for (std::size_t i : {0u, 1u, 4u, 5u, 6u, 7u}) EXPECT_TRUE(pieces.child(i).activeSelf()) << i;

    MsgJellyCakeBombStart bomb;
    bomb.realityJellyCake = static_cast<ItemJellyCake*>(real);
    post(ItemTypeEnum::ItemType_JellyCake, MsgDispatchType::Msg_JellyCakeBombStart, bomb);
    EXPECT_FALSE(view->_bgAnimator.get()->node().activeSelf()) << "the plate goes at once";
    EXPECT_EQ(ewatch.countAnimations("spine:dish"), 1);
    EXPECT_EQ(ewatch.countSounds("sfx_JellyBombFinal"), 1);
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_JellyCakeBomb)), 1);
    // Comparing the whole list checks the kind of the pulse and that there was just one.
    EXPECT_EQ(ewatch.pulses, (std::vector<std::int32_t>{match_effects::kDurationPulse}))
        << "one timed vibration";
    frames(60);
    EXPECT_EQ(viewOf<ElementJellyCake>(real), nullptr) << "pooled after its explosion";
    // Back from the pool whole: every piece shown, the plate back in place.
    for (std::size_t i = 0; i < pieces.childCount(); ++i) EXPECT_TRUE(pieces.child(i).activeSelf()) << i;
    EXPECT_TRUE(view->_bgAnimator.get()->node().activeSelf());
}

// Colours (B, D, 0) with B emptied: slot 0 empties with its burst, slot 1 clicks, slot 2 nothing;
// a drill emptying a rack counts recorded level + 1; colours beyond the rack's slots are ignored.
TEST_F(ElementGrowerTest, APotionRackEmptiesTheSlotsWhoseColourWent) {
    enterLevel("elem_potion.json");
    auto* potion = static_cast<ItemPotion*>(itemsOf(ItemTypeEnum::ItemType_Potion, true).front());
    // The colours are set by hand and drawn by the InitData call below, so the test does not
    // depend on what the level file puts into this rack.
    potion->setPotionType(PiecesType::PiecesType_B, PiecesType::PiecesType_D, PiecesType::PiecesType_None,
                          PiecesType::PiecesType_None);
    auto* view = viewOf<ElementPotion>(potion);
    ASSERT_NE(view, nullptr);
    view->InitData(potion);
    // Four entries although two slots are empty: the view remembers a colour for each slot, with
    // None for an empty one.
    ASSERT_EQ(view->_oldPiecesTypes.size(), 4u);
    // The engine's state after the hit: B is gone and D remains. The view finds the emptied slot
    // by comparing these colours with the ones it remembered.
    potion->setPotionType(PiecesType::PiecesType_None, PiecesType::PiecesType_D, PiecesType::PiecesType_None,
                          PiecesType::PiecesType_None);
    potion->setItemLevel(2);
    ewatch.clear();
    match(potion);
    EXPECT_EQ(ewatch.countAnimations("spine:eliminate"), 2) << "slot 0 and the rack";
    EXPECT_EQ(ewatch.countAnimations("spine:click"), 1) << "slot 1";
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_Potion_B)), 1);
    EXPECT_EQ(ewatch.countSounds("sfx_cirrus"), 1);
    // Matches the whole recorded line, so the slot number is checked too and not just that some
    // slot was emptied.
    EXPECT_EQ(std::count(ewatch.elements.begin(), ewatch.elements.end(),
                         "empty item=41 id=" + std::to_string(potion->ObjUUID()) + " slot=0"),
              1);
    EXPECT_EQ(bus.count(std::string(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE) + " m43 1"), 1);

    // The last bottle by a drill: "out", the break, and recorded level + 1 to the target.
    potion->setPotionType(PiecesType::PiecesType_None, PiecesType::PiecesType_None,
                          PiecesType::PiecesType_None, PiecesType::PiecesType_None);
    potion->setItemLevel(0);
    // Read before the match, because the match changes the record. For a recorded level L the
    // target is told max(0, L - 1) + 1: 3 gives 3, and 0 still gives 1.
    const int recorded = view->GetRecordCurrentLevel() - 1;
    match(potion, MatchTypeEnum::MatchType_Drill);
    EXPECT_EQ(ewatch.countAnimations("spine:out"), 1);
    // Taps are blocked as soon as the rack starts to leave, before its view is gone.
    EXPECT_TRUE(view->_isBlockClick);
    EXPECT_EQ(bus.count(std::string(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE) + " m43 " +
                        std::to_string(std::max(0, recorded) + 1)),
              1);
    frames(60);
    EXPECT_EQ(viewOf<ElementPotion>(potion), nullptr);
}

TEST_F(ElementGrowerTest, ColoursBeyondTheRacksSlotsAreIgnoredAndLogged) {
    enterLevel("elem_potion.json");
    auto* potion = static_cast<ItemPotion*>(itemsOf(ItemTypeEnum::ItemType_Potion, true).front());
    auto* view = viewOf<ElementPotion>(potion);
    ASSERT_NE(view, nullptr);
    // Empties the handle of the last bottle, so the view has four places but three bottles.
    view->_potionList[3] = {};  // a rack of three
    potion->setPotionType(PiecesType::PiecesType_A, PiecesType::PiecesType_B, PiecesType::PiecesType_C,
                          PiecesType::PiecesType_E);
    logged_.clear();
    view->InitData(potion);
    // The fourth colour is dropped and not remembered, so later comparisons run over three slots.
    EXPECT_EQ(view->_oldPiecesTypes.size(), 3u);
    EXPECT_TRUE(std::any_of(logged_.begin(), logged_.end(),
                            [](const std::string& l) { return l.find("no slot 3") != std::string::npos; }));
    // Now the fourth colour disappears. If the view had remembered it, this would look like a slot
    // that was just emptied.
    potion->setPotionType(PiecesType::PiecesType_A, PiecesType::PiecesType_B, PiecesType::PiecesType_C,
                          PiecesType::PiecesType_None);
    potion->setItemLevel(3);
    ewatch.clear();
    match(potion);
    // Three unchanged slots click, and no burst appears for the dropped colour E.
    EXPECT_EQ(ewatch.countAnimations("spine:click"), 3) << "the fourth colour is nowhere to empty";
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_Potion_E)), 0);
}

// A slot the level leaves empty (colour 0) has no bottle: hidden, not an error; a redraw with
// fewer bottles hides the ones gone and one with more shows them again.
TEST_F(ElementGrowerTest, AnEmptySlotShowsNoBottle) {
    enterLevel("elem_potion.json");
    ItemPotion* rack = nullptr;
    for (ItemBase* item : itemsOf(ItemTypeEnum::ItemType_Potion, true)) {
        // Searches for a rack whose third slot has colour 0 in the level data; the last one found
        // is used.
        auto* potion = static_cast<ItemPotion*>(item);
        if (static_cast<int>(potion->getPotionTypeList()[2]) == 0) rack = potion;
    }
    ASSERT_NE(rack, nullptr) << "the level has a rack with its third slot empty";
    auto* view = viewOf<ElementPotion>(rack);
    ASSERT_NE(view, nullptr);
    // One character per slot, 1 for a visible bottle. "1101" means that the third slot is hidden
    // and the others are shown.
    auto shown = [view] {
        std::string s;
        for (const auto& bottle : view->_potionList) s += bottle.get()->node().activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "1101");
    // An empty slot must not be taken for a bad colour, which would be logged as an error.
    EXPECT_FALSE(logged("Wrong piecesType"));
    struct Redraw {
        PiecesType a, b, c, d;
        const char* shown;
    };
    using P = PiecesType;
    // The order of the rows matters, because the same view is redrawn each time: the first hides
    // bottles, the second must bring them back, and the third hides the first slot while showing
    // the third.
    for (const Redraw& r :
         {Redraw{P::PiecesType_A, P::PiecesType_None, P::PiecesType_None, P::PiecesType_None, "1000"},
          Redraw{P::PiecesType_A, P::PiecesType_B, P::PiecesType_C, P::PiecesType_D, "1111"},
          Redraw{P::PiecesType_None, P::PiecesType_None, P::PiecesType_F, P::PiecesType_None, "0010"}}) {
        SCOPED_TRACE(r.shown);
        rack->setPotionType(r.a, r.b, r.c, r.d);
        view->InitData(rack);
        EXPECT_EQ(shown(), r.shown);
    }
    EXPECT_FALSE(logged("Wrong piecesType"));
}

// A safe box hit from 5 to 4 plays its transition, sound and burst; a drill hit plays the burst
// of the recorded level, then the last one.
TEST_F(ElementGrowerTest, ASafeBoxOpensALevelPerHitAndADrillBurstsTwice) {
    enterLevel("elem_safe_box.json");
    ItemBase* box = itemsOf(ItemTypeEnum::ItemType_SafeBox, true).front();
    auto* view = viewOf<ElementSafeBox>(box);
    ASSERT_NE(view, nullptr);
    // The box does not sit on its cell's centre: the expected place is half a tile to the right
    // plus 0.05, and half a tile down.
    const float w = EngineContext::current().config().Cof_TileWidth / 2.0f;
    const float h = EngineContext::current().config().Cof_TileHeight / 2.0f;
    const plat::Vec3 cell = BattleHelper::GetPos(box->Column, box->Row, 0.0f);
    EXPECT_NEAR(view->node().transform().localPosition().x, cell.x + w + 0.05f, 1e-4);
    EXPECT_NEAR(view->node().transform().localPosition().y, cell.y - h, 1e-4);
    // Sets the recorded level and the item's level by hand, so the step from 5 to 4 does not
    // depend on the level file.
    view->SetRecordCurrentLevel(5);
    box->setItemLevel(4);
    ewatch.clear();
    match(box);
    EXPECT_EQ(ewatch.countAnimations("spine:lv5_lv4"), 1);
    EXPECT_EQ(ewatch.countSounds("sfx_safebox_5"), 1);
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_SafeBox_5_4)), 1);

    // The drill takes the box from 3 to 0 in one hit. The burst for level 3 and the last burst
    // both appear, while 2 to 1 in between has none checked; the animation is the last one,
    // lv1_lv0.
    view->SetRecordCurrentLevel(3);
    box->setItemLevel(0);
    ewatch.clear();
    match(box, MatchTypeEnum::MatchType_Drill);
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_SafeBox_3_2)), 1);
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_SafeBox_1_0)), 1);
    EXPECT_EQ(ewatch.countAnimations("spine:lv1_lv0"), 1);
    frames(60);
    EXPECT_EQ(viewOf<ElementSafeBox>(box), nullptr);
    // The box reports to its target once over both hits: opening a level is not a removal, the end
    // of the box is.
    EXPECT_EQ(bus.count(DispatcherName::BATTLE_SINGLE_MISSION_UPDATE_NO_FLY), 1);
}

// ---- Holders ----

// A hatch plays "brood" once and one jump per new piece, all at once; each piece takes its new
// look when its jump lands, and only while the engine still holds it.
TEST_F(ElementGrowerTest, AnEggHatchJumpsToEachPieceAndRebuildsOnlyLivePieces) {
    enterLevel("elem_egg.json");
    ItemBase* egg = itemsOf(ItemTypeEnum::ItemType_Egg).front();
    auto* view = viewOf<ElementEgg>(egg);
    ASSERT_NE(view, nullptr);
    // One piece near each corner of the board, in rows 0 and 7, so that the jumps have different
    // lengths and directions.
    std::vector<Pieces*> pieces;
    GameDirector& director = GameDirector::getInstance();
    for (CoordinateInt at :
         {CoordinateInt{0, 0}, CoordinateInt{8, 0}, CoordinateInt{0, 7}, CoordinateInt{8, 7}})
        if (Pieces* p = director.piecesAtColumnRow(at.column, at.row)) pieces.push_back(p);
    ASSERT_EQ(pieces.size(), 4u);
    ewatch.clear();
    MsgItemEggBrood brood;
    brood.itemEgg = static_cast<ItemEgg*>(egg);
    // The message holds a pointer to this list, not a copy, so the list must exist while the
    // message is handled.
    brood.replaceList = &pieces;
    post(ItemTypeEnum::ItemType_Egg, MsgDispatchType::Msg_ItemEggBrood, brood);
    EXPECT_EQ(ewatch.countAnimations("spine:brood"), 1);
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_Egg_Fly)), 4);
    // Heights both ways: min(3, B) above or level with the egg, min(S.y - P.y + 1.5, B) below.
    const float sy = view->node().transform().position().y;
    int jumps = 0;
    // Searching backwards from position 0 finds the text only at the very start, so this is a test
    // for the prefix "jump ".
    for (const std::string& line : ewatch.elements)
        if (line.rfind("jump ", 0) == 0) ++jumps;
    EXPECT_EQ(jumps, 4);
    for (Pieces* p : pieces) {
        const float py = director.pointForColumnRow(p->Column, p->Row).Y();
        // The comparison is strict: a piece level with the egg takes the fixed 3. For an egg at 1
        // and a piece at -1, a is 3.5 and B is 6.7, so the jump is 3.5 high.
        const float a = py < sy ? sy - py + 1.5f : 3.0f;
        const float expected = std::min(a, 6.6f - 0.5f * (sy + 1.2f * py));
        EXPECT_FLOAT_EQ(ElementEgg::JumpHeight(sy, py), expected);
    }
    // T, the whole wait of a hatch in seconds. Landings are expected at 0.8 T and the end of the
    // flight effects at T.
    const double t = EngineContext::current().config().Cof_EggBroodWaitTime;
    // Stops three frames short of the landing. With T at 1 that is frame 45 of 48.
    frames(static_cast<int>(t * 0.8 * 60) - 3);
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_Egg_Down)), 0) << "not landed yet";
    // One piece leaves the engine before its jump lands: no view is built for it.
    director.getMatchDataPool().deletePieces(pieces[1]);
    // Crosses the landing: with T at 1 this reaches frame 53.
    frames(8);
    // Four landing effects although one piece is gone: the jump still lands, and only the
    // rebuilding of the view is skipped.
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_Egg_Down)), 4);
    int rebuilt = 0, skipped = 0;
    // Each landing leaves a line that says whether a view was rebuilt. Counting both outcomes
    // shows that the four jumps were all accounted for.
    for (const std::string& line : ewatch.elements) {
        if (line.rfind("land ", 0) != 0) continue;
        if (line.find("rebuilt=1") != std::string::npos) ++rebuilt;
        if (line.find("rebuilt=0") != std::string::npos) ++skipped;
    }
    EXPECT_EQ(rebuilt, 3);
    EXPECT_EQ(skipped, 1);
    // The remaining fifth of T, with four frames to spare for the fractions cut off by the casts.
    frames(static_cast<int>(t * 0.2 * 60) + 4);
    EXPECT_EQ(ewatch.count(ewatch.returns, toBattleObjectType(EBattleParticleType::Effect_Egg_Fly)), 4)
        << "each jump's effect goes at T";
}

// A restart during the jumps: nothing lands for the old board.
TEST_F(ElementGrowerTest, ARestartDuringAHatchLandsNothing) {
    enterLevel("elem_egg.json");
    ItemBase* egg = itemsOf(ItemTypeEnum::ItemType_Egg).front();
    std::vector<Pieces*> pieces{GameDirector::getInstance().piecesAtColumnRow(0, 0)};
    ASSERT_NE(pieces.front(), nullptr);
    MsgItemEggBrood brood;
    brood.itemEgg = static_cast<ItemEgg*>(egg);
    brood.replaceList = &pieces;
    post(ItemTypeEnum::ItemType_Egg, MsgDispatchType::Msg_ItemEggBrood, brood);
    // Five frames in, the jump is in the air and its landing is still waiting.
    frames(5);
    BattleManager::getInstance()->RestartGame();
    // Cleared after the restart, so that a landing effect counted below must have come from a jump
    // that outlived its board.
    ewatch.clear();
    frames(120);
    EXPECT_EQ(spawnedOf(toBattleObjectType(EBattleParticleType::Effect_Egg_Down)), 0);
    oneViewEach<ElementEgg>(ItemTypeEnum::ItemType_Egg);
}

// The box's halves follow its piece's fall and land back without a sound of their own.
TEST_F(ElementGrowerTest, AnIceBoxChangesItsLayersWithTheFall) {
    enterLevel("elem_passive_ice_box.json");
    ItemBase* item = itemsOf(ItemTypeEnum::ItemType_IceBox).front();
    auto* box = viewOf<ElementIceBox>(item);
    ASSERT_NE(box, nullptr);
    // At rest the halves are far apart in order, with room for other layers between them. The
    // values are the ones from LayersFor times 20.
    EXPECT_EQ(box->_downRenderer.get()->sortingOrder(), -480 * 20);
    EXPECT_EQ(box->_upRenderer.get()->sortingOrder(), -348 * 20);
    ewatch.clear();
    // Called directly, without a falling piece, so each state is checked on its own and without
    // stepping frames.
    box->OnDropStateChanged(EDropState::DropState_IsMoveStraight);
    EXPECT_EQ(box->_downRenderer.get()->sortingOrder(), -395 * 20);
    EXPECT_EQ(box->_upRenderer.get()->sortingOrder(), -385 * 20);
    box->OnDropStateChanged(EDropState::DropState_IsMoveSlant);
    EXPECT_EQ(box->_downRenderer.get()->sortingOrder(), -305 * 20);
    EXPECT_EQ(box->_upRenderer.get()->sortingOrder(), -299 * 20);
    // Going back to None must restore the resting orders exactly; a half left on a falling layer
    // would be drawn over or under the wrong things from then on.
    box->OnDropStateChanged(EDropState::DropState_None);
    EXPECT_EQ(box->_downRenderer.get()->sortingOrder(), -480 * 20);
    EXPECT_EQ(box->_upRenderer.get()->sortingOrder(), -348 * 20);
    EXPECT_EQ(ewatch.countSounds("sfx_drop"), 0);

    // Level 0 means that the last layer is gone, so this match clears the box.
    item->setItemLevel(0);
    match(item);
    EXPECT_EQ(ewatch.countSounds("sfx_IceBox_Clear1"), 1);
    // The two halves are separate skeletons that play the same animation, hence two entries for
    // one match.
    EXPECT_EQ(ewatch.countAnimations("spine:level_1"), 2) << "both halves";
    frames(60);
    EXPECT_EQ(viewOf<ElementIceBox>(item), nullptr);
}

}  // namespace element_growers_and_holders_test
}  // namespace m3::test
