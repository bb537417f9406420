// The skills that work against the missions: the jam wipe-off (never below a progress of 1, and
// only inside the current zone), stealing by open colour missions, and collectables pushed back
// along their move lines.
#include "engine/skills/SkillHandlerMission.h"

#include "engine/items/ItemJam.h"
#include "engine/tests/SkillTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace m3 {
namespace skill_handler_mission_test {

using K = SkillTypeEnum;
using MDT = MsgDispatchType;
using MTy = MissionTypeEnum;
using PT = PiecesType;
using PE = PiecesEffectType;

class SkillHandlerMissionTest : public SkillFixture {
protected:
    static ElementLevel board() {
        ElementLevel level;
        level.rows = {".....", ".....", ".....", ".....", "....."};
        return level;
    }
    // A cell without an items object counts as having no jam.
    bool jamAt(std::int32_t c, std::int32_t r) {
        const MatchItem* items = pool().getItemsAtColumnRow(c, r);
        return items != nullptr && items->isHaveFixedItem(MyElement::Ele_Jam);
    }
    // Puts the same element on each listed cell. An empty list gives a board with the jam mission
    // but no jam, which one of the cases below needs.
    ElementLevel jamBoard(const std::vector<std::pair<std::int32_t, std::int32_t>>& cells) {
        ElementLevel level = board();
        level.mission = "[25, 30]";
        for (const auto& cell : cells) level.elements[cell] = {34, 1};
        return level;
    }
};

// The skill works on squares of two by two cells, and a square qualifies only if it holds fewer
// jam cells than the current progress. With 4 jam cells and a progress of 4 nothing is taken; with
// a progress of 5 all 4 go and 1 remains. A lone jam cell on (0, 0) with a progress of 2 also
// leaves 1.
TEST_F(SkillHandlerMissionTest, TheJamWipeOffTakesASquareWithFewerJamCellsThanTheProgressOrNothing) {
    std::vector<std::pair<std::int32_t, std::int32_t>> everywhere;
    for (std::int32_t c = 0; c < 5; ++c) {
        for (std::int32_t r = 0; r < 5; ++r) everywhere.emplace_back(c, r);
    }
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, std::int32_t>> jam;
        std::int32_t progress;
        std::int32_t wiped;
    };
    const Case cases[] = {
        {"every square holds 4, the progress is 4", everywhere, 4, 0},
        {"every square holds 4, the progress is 5", everywhere, 5, 4},
        {"a progress of 1 is never touched", everywhere, 1, 0},
        {"jam only on the bottom-left cell", {{0, 0}}, 2, 1},
        {"no jam at all", {}, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadLevel(jamBoard(c.jam));
        // Written after loading, so the case starts from its own progress instead of the one the
        // level begins with.
        pool().missionProgressList[MTy::Mission_Jam] = c.progress;
        declare(K::SkillType_WipeOff_Jam, 3, 0);
        context_.config().Cof_Time_Skill_Failed = 0.01f;
        context_.config().Cof_Time_Skill_WipeOffJam = 0.9f;
        const float wait = fireAll();
        const SkillPost post = only(MDT::Msg_SkillJamWipeOffHandle);
        EXPECT_EQ(static_cast<std::int32_t>(post.objects.size()), c.wiped);
        EXPECT_EQ(post.success, c.wiped > 0);
        // The two configured times differ, so the returned wait also tells which path the skill
        // took.
        EXPECT_FLOAT_EQ(wait, c.wiped > 0 ? 0.9f : 0.01f);
        // Wiping jam takes progress back by one for each cell wiped.
        EXPECT_EQ(progress(MTy::Mission_Jam), c.progress - c.wiped);
        if (c.wiped > 0) {
            // The centre sent is the point of the square's top-left cell, not the square's middle.
            std::int32_t column = 99;
            // Starts beyond any cell of the five by five board, so the first jam cell replaces it
            // and the loop ends with the lowest column and row.
            std::int32_t row = 99;
            for (const BlockBase* jam : post.objects) {
                column = std::min<std::int32_t>(column, jam->Column);
                row = std::min<std::int32_t>(row, jam->Row);
            }
            // The lowest jam cell gives the bottom-left corner, and one row up is the top-left
            // cell. For jam on (0, 0) that is the point of (0, 1). This also holds for the single
            // jam cell, since just one square can contain that corner of the board.
            const MatchVec2 point = pool().pointForColumnRow(column, row + 1);
            EXPECT_FLOAT_EQ(post.centerPos.X(), point.X());
            EXPECT_FLOAT_EQ(post.centerPos.Y(), point.Y());
            for (const BlockBase* jam : post.objects) EXPECT_FALSE(jamAt(jam->Column, jam->Row));
            // The register of elements has to shrink along with the cells: 25 jam cells less 4
            // leaves 21.
            EXPECT_EQ(registered(MyElement::Ele_Jam), static_cast<std::int32_t>(c.jam.size()) - c.wiped);
        } else {
            // When nothing is wiped, the message carries a zero centre.
            EXPECT_FLOAT_EQ(post.centerPos.X(), 0.0f);
            EXPECT_FLOAT_EQ(post.centerPos.Y(), 0.0f);
        }
        director().exitGame();
    }
}

TEST_F(SkillHandlerMissionTest, TheJamWipeOffStaysInsideTheCurrentZone) {
    // The zone is columns 1..3, rows 2..4: jam on row 1 below it must stay whatever is drawn.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // Inside the zone lie (1, 2) and (3, 4), which no single square can hold together. Outside
        // it lie (1, 1) and (2, 1) below and (4, 4) to the right. A square over columns 1 to 2 and
        // rows 1 to 2 would hold three jam cells, but it crosses the lower border.
        loadLevel(jamBoard({{1, 1}, {2, 1}, {1, 2}, {3, 4}, {4, 4}}));
        BoardGlobals& zone = pool().boardGlobals();
        zone.MZ_StartColumn = 1;
        zone.MZ_EndColumn = 3;
        zone.MZ_StartRow = 2;
        zone.MZ_EndRow = 4;
        // A square holds at most 4 jam cells, so with a progress of 9 the progress rule excludes
        // none and the zone alone decides.
        pool().missionProgressList[MTy::Mission_Jam] = 9;
        pool().setChessBoardSeed(seed);
        declare(K::SkillType_WipeOff_Jam, 3, 0);
        fireAll();
        const SkillPost post = only(MDT::Msg_SkillJamWipeOffHandle);
        // Some squares in the zone hold no jam, for example columns 2 to 3 with rows 2 to 3.
        // Success for each seed means that such squares are not picked.
        ASSERT_TRUE(post.success);
        for (const BlockBase* jam : post.objects) {
            EXPECT_TRUE(jam->Column >= 1 && jam->Column <= 3 && jam->Row >= 2 && jam->Row <= 4)
                << jam->Column << "," << jam->Row;
        }
        EXPECT_TRUE(jamAt(1, 1) && jamAt(2, 1) && jamAt(4, 4));
        director().exitGame();
    }
}

TEST_F(SkillHandlerMissionTest, StealingTakesUncoveredPiecesOfOpenColourMissionsWithoutCountingThem) {
    ElementLevel level = board();
    // Pairs of a mission and its target. The targets are 3 for colour A, 40 for colour B and 5 for
    // balloons, which is why the progress values set in this test close them.
    level.mission = "[1, 3, 2, 40, 38, 5]";
    level.colorEnable = "[0, 1, 1, 1, 0, 0, 0]";
    loadLevel(level, {{0, 2, PT::PiecesType_A, PE::PiecesEffect_None},
                      {4, 2, PT::PiecesType_Balloon, PE::PiecesEffect_None}});
    pool().missionProgressList[MTy::Mission_ColorA] = 3;  // colour A is done
    // Forces a piece of an open mission colour under the vine, so the test has a covered piece
    // that would otherwise qualify.
    pool().getPiecesWithPos(0, 0)->PiecesType = PT::PiecesType_B;
    ASSERT_NE(pool().createElementAtColumnRow(0, 0, MyElement::Ele_Vine, 1, 0, 0, 0, 0), nullptr);
    std::set<const BlockBase*> expected;
    for (std::int32_t c = 0; c < 5; ++c) {
        for (std::int32_t r = 0; r < 5; ++r) {
            const Pieces* p = pool().getPiecesWithPos(c, r);
            if ((p->PiecesType == PT::PiecesType_B && !(c == 0 && r == 0)) ||
                p->PiecesType == PT::PiecesType_Balloon) {
                expected.insert(p);
            }
        }
    }
    // The limit of 99 is above the 25 cells of the board, so all candidates are taken and the
    // result can be compared as a whole set without following any draw.
    declare(K::SkillType_Steal_Pieces, 3, 99);
    fireAll();
    const SkillPost post = only(MDT::Msg_SkillStealPieces);
    EXPECT_EQ(std::set<const BlockBase*>(post.objects.begin(), post.objects.end()), expected);
    // Read before the update that takes the stolen pieces off the board, to show that their
    // removal is not counted as collecting.
    const std::int32_t before = progress(MTy::Mission_ColorB);
    match().update(kFrame);
    for (const BlockBase* stolen : post.objects) {
        // After a single frame the cells are still empty, as no piece has dropped into them yet.
        EXPECT_EQ(pool().getPiecesWithPos(stolen->Column, stolen->Row), nullptr);
    }
    EXPECT_NE(pool().getPiecesWithPos(0, 0), nullptr) << "the covered piece stays";
    EXPECT_EQ(progress(MTy::Mission_ColorB), before);

    // Every mission complete: nothing to steal.
    pool().missionProgressList[MTy::Mission_ColorB] = 40;
    pool().missionProgressList[MTy::Mission_Balloon] = 5;
    skillPosts.clear();
    fireAll();
    EXPECT_FALSE(only(MDT::Msg_SkillStealPieces).success);
}

// The draw indexes the candidates listed from the top row down, each row left to right.
TEST_F(SkillHandlerMissionTest, StealingDrawsAmongTheCandidatesListedFromTheTopRowDown) {
    ElementLevel level = board();
    level.mission = "[2, 40]";
    loadLevel(level);
    std::vector<const Pieces*> listed;
    // Row 4 is the top, so a draw of 0 means the leftmost B piece of the highest row that has one.
    // Listing from row 0 upwards would give the same pieces under other indexes.
    for (std::int32_t r = 4; r >= 0; --r) {
        for (std::int32_t c = 0; c < 5; ++c) {
            const Pieces* p = pool().getPiecesWithPos(c, r);
            if (p != nullptr && p->PiecesType == PT::PiecesType_B) listed.push_back(p);
        }
    }
    // With too few candidates, a wrong listing order could pass by chance.
    ASSERT_GE(listed.size(), 3u);
    declare(K::SkillType_Steal_Pieces, 3, 1);
    for (const std::uint64_t seed : {3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        pool().setChessBoardSeed(seed);
        // The range ends at size minus 1 because both ends are included. The index is drawn first
        // and the stream is then seeded again, so the skill's own draw yields the same number.
        const std::int32_t index = pool().RandomInt(0, static_cast<std::int32_t>(listed.size()) - 1);
        pool().setChessBoardSeed(seed);
        // The level is neither reloaded nor updated between seeds, so the list made above serves
        // all three. Clearing the posts keeps the result of an earlier seed out of the lookup.
        skillPosts.clear();
        fireAll();
        const SkillPost post = only(MDT::Msg_SkillStealPieces);
        ASSERT_EQ(post.objects.size(), 1u);
        EXPECT_EQ(post.objects[0], listed[static_cast<std::size_t>(index)]);
    }
}

// On this board the lines run straight down the columns, so a distance of 2 pairs (0, 0) with (0,
// 2), (2, 1) with (2, 3) and (4, 0) with (4, 2). A distance of 5 would need row 5 or higher, which
// the board does not have, so no swap is made.
TEST_F(SkillHandlerMissionTest, CollectablesArePushedBackAlongTheirLineByTheDistance) {
    struct Case {
        const char* name;
        std::int32_t maxAffectCount;
        std::int32_t distance;
        bool oneMatching;  // the collectable on column 0 is in a match already
        std::size_t swaps;
    };
    const Case cases[] = {
        {"every collectable", 5, 2, false, 3},
        {"one chosen at random", 1, 2, false, 1},
        {"distance 0 is the collectable itself", 5, 0, false, 0},
        {"a matching collectable stays", 5, 2, true, 2},
        {"too far up the line", 5, 5, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadLevel(board(), {{0, 0, PT::PiecesType_CollectA, PE::PiecesEffect_None},
                            {2, 1, PT::PiecesType_CollectB, PE::PiecesEffect_None},
                            {4, 0, PT::PiecesType_CollectA, PE::PiecesEffect_None}});
        if (c.oneMatching) pool().getPiecesWithPos(0, 0)->MatchState = MatchState::MatchState_Matching;
        // The count limits how many collectables are moved, while the distance travels as a text
        // parameter of the skill.
        declare(K::SkillType_Swap_Collection, 3, c.maxAffectCount, {std::to_string(c.distance)});
        std::vector<std::pair<const Pieces*, const Pieces*>> before;  // collectable, the piece above
        for (const auto& [col, row] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{4, 0}}) {
            before.emplace_back(pool().getPiecesWithPos(col, row),
                                pool().getPiecesWithPos(col, row + c.distance));
        }
        fireAll();
        const SkillPost post = only(MDT::Msg_SkillCollectionSwap);
        ASSERT_EQ(post.swaps.size(), c.swaps);
        EXPECT_EQ(post.success, c.swaps > 0);
        for (const SwapPiecesInfo& swap : post.swaps) {
            const Pieces* collectable = pool().getPiecesWithID(swap.piecesAID);
            const Pieces* other = pool().getPiecesWithID(swap.piecesBID);
            ASSERT_NE(collectable, nullptr);
            ASSERT_NE(other, nullptr);
            EXPECT_TRUE(collectable->isCollectionTypePieces());
            // The positions in the message are those from before the swap: A is where the
            // collectable stood and B is its partner's cell, higher in the same column.
            EXPECT_EQ(swap.piecesBPos.column, swap.piecesAPos.column);
            EXPECT_EQ(swap.piecesBPos.row, swap.piecesAPos.row + c.distance)
                << "up the line, towards its source";
            // The pool has already exchanged the two when the message is read. The collectable
            // from (2, 1) is now found on (2, 3), and its partner on (2, 1).
            EXPECT_EQ(pool().getPiecesWithPos(swap.piecesBPos.column, swap.piecesBPos.row), collectable);
            EXPECT_EQ(pool().getPiecesWithPos(swap.piecesAPos.column, swap.piecesAPos.row), other);
        }
        director().exitGame();
    }
}

TEST_F(SkillHandlerMissionTest, ACollectableOnTwoLinesKeepsItsFirstPartnerOrTakesTheLaterOneByADraw) {
    // (1, 2) leads right into (2, 2), so the lines through (2, 0) fork above it: up column 2,
    // and left into column 1.
    for (std::uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        loadLevel(board(), {{2, 0, PT::PiecesType_CollectA, PE::PiecesEffect_None}});
        pool().getTileAtColumnRow(1, 2)->TileDirection = CoordinateInt(1, 0);
        // The move lines have to be built again after the tile's direction changes, or the search
        // below would still follow the old ones.
        ASSERT_TRUE(pool().setTotalMoveLine().ok());
        std::vector<std::vector<CoordinateInt>> parts;
        pool().findSourceMoveLine(2, 0, parts);
        ASSERT_EQ(parts.size(), 2u);
        // Entry 0 is the collectable's own cell, so a distance of 3 reads entry 3 and needs at
        // least four entries.
        ASSERT_GE(parts[0].size(), 4u);
        ASSERT_GE(parts[1].size(), 4u);
        // Both lines share column 2 up to the fork at (2, 2) and part at entry 3, into (2, 3) and
        // (1, 2). If the entries were equal, the result could not show which line was chosen.
        ASSERT_FALSE(parts[0][3] == parts[1][3]);
        declare(K::SkillType_Swap_Collection, 3, 5, {"3"});
        pool().setChessBoardSeed(seed);
        // Taken before firing, because the swap moves the collectable away from (2, 0).
        const std::uint64_t collectable = pool().getPiecesWithPos(2, 0)->ObjUUID();
        fireAll();
        pool().setChessBoardSeed(seed);
        // The second line costs one draw from 1 to 100: 51 to 100 keeps the first partner and 1 to
        // 50 takes the later one, an even chance. Two lines still give one swap.
        const CoordinateInt expected = pool().RandomInt(1, 100) > 50 ? parts[0][3] : parts[1][3];
        const SkillPost post = only(MDT::Msg_SkillCollectionSwap);
        ASSERT_EQ(post.swaps.size(), 1u) << "one partner per collectable";
        EXPECT_EQ(post.swaps[0].piecesAID, collectable);
        EXPECT_TRUE(post.swaps[0].piecesBPos == expected);
        director().exitGame();
    }
}

}  // namespace skill_handler_mission_test
}  // namespace m3
