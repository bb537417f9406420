// Collectables on collection holes: a check marks the ones at rest (locking them in place), the
// next update hands them on, the update after takes them and tops up what the refill owes.
#include "engine/items/ItemCollectionHole.h"
#include "engine/level/CollectPiecesControl.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace m3 {
namespace collect_pieces_test {

using M = MissionTypeEnum;

class CollectPiecesTest : public ElementLevelFixture {
protected:
    void receiveMsg(MsgDispatchType kind, const MsgBase& msg) override {
        ElementLevelFixture::receiveMsg(kind, msg);
        if (kind == MT::Msg_DropCollectOccur) {
            holes_.push_back(static_cast<const MsgDropCollectOccur&>(msg).itemCollectionHole);
        }
    }

    // Collection holes along the bottom row, a collectable on (3, 0) and extra elements per case.
    static ElementLevel holesLevel(const std::string& mission = "[7, 5]") {
        ElementLevel level;
        level.rows.assign(9, ".........");
        for (std::int32_t c = 0; c < 9; ++c) {
            level.elements[{c, 0}] = {19, 1};
        }
        level.mission = mission;
        return level;
    }
    CollectPiecesControl& collect() { return *director().getCollectPiecesControl(); }
    BoardGlobals& zone() { return context_.boardGlobals(); }
    // A collectable in place of the cell's piece, counted as on the board.
    Pieces* putCollectable(std::int32_t c, std::int32_t r) {
        pool().deletePieces(pool().getPiecesWithPos(c, r));
        Pieces* pieces = pool().createPiecesAtColumnRow(c, r, PiecesType::PiecesType_CollectA,
                                                        PiecesEffectType::PiecesEffect_None, 0);
        EXPECT_NE(pieces, nullptr);
        ++pool().collectCurrentList[M::Mission_CollectA];
        return pieces;
    }

    std::vector<const ItemCollectionHole*> holes_;
};

TEST_F(CollectPiecesTest, ACollectableAtRestOnAHoleIsLockedThenTakenTwoUpdatesLater) {
    load(holesLevel());
    Pieces* pieces = putCollectable(3, 0);
    const PiecesRef ref(pieces);
    collect().checkCollect();
    collect().checkCollect();  // a second check in the frame keeps the mark and the lock once
    EXPECT_TRUE(pieces->WillBeCollect);
    EXPECT_EQ(pieces->dropLockedTimes, 1);
    EXPECT_EQ(pieces->beSwapLockedTimes, 1);
    EXPECT_FALSE(collect().handleComplete());
    ASSERT_EQ(collect().getWillBeCollectedPiecesList().size(), 1u);

    collect().update(kFrame);  // handed on, not taken yet
    EXPECT_TRUE(pieces->isMatchStateNone());
    EXPECT_TRUE(holes_.empty());
    EXPECT_FALSE(collect().handleComplete());

    collect().update(kFrame);
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_FALSE(pieces->WillBeCollect);
    EXPECT_FALSE(pieces->isMatchStateNone());
    ASSERT_EQ(holes_.size(), 1u);
    EXPECT_EQ(holes_[0], pool().getItemsAtColumnRow(3, 0)->getFixedTypeItem(MyElement::Ele_CollectOut));
    EXPECT_EQ(progress(M::Mission_CollectA), 1);
    EXPECT_EQ(pool().collectCurrentList[M::Mission_CollectA], 0);
    EXPECT_TRUE(collect().handleComplete());
}

TEST_F(CollectPiecesTest, OnlyACollectableThatMayLeaveItsHoleNowIsMarked) {
    struct Case {
        const char* name;
        std::int32_t column, row;
        std::function<void(Pieces&)> setUp;
        bool marked;
    };
    const auto none = [](Pieces&) {};
    const Case cases[] = {
        {"at rest on a hole", 3, 0, none, true},
        {"no hole under it", 3, 1, none, false},
        {"still dropping", 3, 0, [](Pieces& p) { p.DropState = DropState::DropState_Dropping; }, false},
        {"dropping but arrived", 3, 0,
         [](Pieces& p) {
             p.DropState = DropState::DropState_Dropping;
             p.ArriveTargetPos = true;
         },
         true},
        {"being swapped", 3, 0, [](Pieces& p) { p.BeInSwapping = true; }, false},
        {"matching", 3, 0, [](Pieces& p) { p.MatchState = MatchState::MatchState_Matching; }, false},
        {"outside the match zone", 3, 0, [this](Pieces&) { zone().MZ_StartRow = 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(holesLevel());
        Pieces* pieces = putCollectable(c.column, c.row);
        c.setUp(*pieces);
        collect().checkCollect();
        EXPECT_EQ(pieces->WillBeCollect, c.marked);
        EXPECT_EQ(collect().handleComplete(), !c.marked);
    }
}

TEST_F(CollectPiecesTest, ACollectableCreatedAfterACheckThatFoundNoneIsMarkedByTheNextCheck) {
    load(holesLevel());
    collect().checkCollect();  // no collectable on the board yet
    EXPECT_TRUE(collect().handleComplete());
    Pieces* pieces = putCollectable(3, 0);
    collect().checkCollect();
    EXPECT_TRUE(pieces->WillBeCollect);
    EXPECT_FALSE(collect().handleComplete());
}

TEST_F(CollectPiecesTest, ACollectableWhoseExitIsFencedStaysOnItsHole) {
    ElementLevel level = holesLevel();
    level.elements[{3, 0}] = {19, 1, 49, 1, 2};  // a fence on the bottom side, the way pieces leave
    load(level);
    Pieces* pieces = putCollectable(3, 0);
    collect().checkCollect();
    EXPECT_FALSE(pieces->WillBeCollect);
    EXPECT_TRUE(collect().handleComplete());
}

// With a minimum of 3 on the board, taking one of two owes what brings the board back to the
// minimum, but never more than the collect missions can still use.
TEST_F(CollectPiecesTest, TakingACollectableTopsUpTheOwedCountWithinWhatTheMissionsStillNeed) {
    struct Case {
        const char* name;
        const char* mission;
        bool creator;
        std::int32_t owed;
        std::int32_t minimum = 3;
        std::int32_t owedBefore = 0;
    };
    const Case cases[] = {
        {"back to the minimum", "[7, 10]", false, 2},
        {"capped by the missions", "[7, 3]", false, 1},
        {"a creator supplies them", "[7, 10]", true, 0},
        {"still at the minimum: left alone", "[7, 3]", false, 5, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementLevel level = holesLevel(c.mission);
        if (c.creator) {
            level.elements[{6, 6}] = {62, 1};
        }
        load(level);
        pool().CollectMinNum = c.minimum;
        pool().NeedCreateCollectNum = c.owedBefore;
        putCollectable(3, 0);
        putCollectable(5, 4);
        collect().checkCollect();
        collect().update(kFrame);
        collect().update(kFrame);
        EXPECT_EQ(pool().getCollectMissionCurrentNum(), 1);
        EXPECT_EQ(pool().NeedCreateCollectNum, c.owed);
    }
}

TEST_F(CollectPiecesTest, AMarkedCollectableRemovedMeanwhileIsSkipped) {
    load(holesLevel());
    Pieces* pieces = putCollectable(3, 0);
    collect().checkCollect();
    pool().deletePieces(pieces);
    pool().releaseDeletedObjects();
    collect().update(kFrame);
    collect().update(kFrame);
    EXPECT_TRUE(holes_.empty());
    EXPECT_EQ(progress(M::Mission_CollectA), 0);
    EXPECT_TRUE(collect().handleComplete());
}

// Played by the director: the collectables the starting board holds on holes are taken while it
// settles, and the collect mission is won.
TEST_F(CollectPiecesTest, ACollectLevelIsWonByItsHoles) {
    ElementLevel level = holesLevel("[7, 2]");
    load(level);
    putCollectable(3, 0);
    putCollectable(5, 0);
    director().gameStart();
    bool won = false;
    for (int frame = 0; frame < 3000 && !won; ++frame) {
        director().matchGameLoop(kFrame);
        won = director().isAllMissionHadComplete();
    }
    EXPECT_TRUE(won);
    EXPECT_EQ(progress(M::Mission_CollectA), 2);
    EXPECT_EQ(holes_.size(), 2u);
}

}  // namespace collect_pieces_test
}  // namespace m3
