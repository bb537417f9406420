// Drills: collecting matched pieces by their sort, the wait before the strike, the boring with
// its fill hold and release, the jam it carries and the fences it hits.
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/elements/DrillControl.h"
#include "engine/items/ItemDrill.h"
#include "engine/items/ItemFence.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace drill_test {

using E = MyElement;
using PT = PiecesType;
using PE = PiecesEffectType;
using Cell = CoordinateInt;
using Strikes = std::vector<std::pair<Cell, std::int32_t>>;
// Passed as the level-data direction of a drill. The numbering differs from FenceSide below (Right
// is 2 here, 1 there), and both convert silently to int32_t, so one must not stand in for the
// other.
enum Direction : std::int32_t { Top = 1, Right = 2, Down = 3, Left = 4 };
enum FenceSide : std::int32_t { SideRight = 1, SideBottom = 2, SideLeft = 3, SideTop = 4 };

// A drill advances in two places: drills_.update() runs down the wait before the strike, and
// effectFrame() bores. frames() calls both, while tests about one stage call update() alone or
// start at drillStartStrike(), which skips collecting and waiting.
class DrillTest : public EffectBlastFixture {
public:
    DrillTest() {
        // The expectations count in frames: the wait lasts two updates and the bore takes one step
        // per frame. Changing either value shifts the frame-by-frame figures in the tests below.
        config().Cof_Time_DrillWaitStrike = 2 * kFrame;
        config().Cof_Time_DrillStrikeInterval = kFrame;
        drills_.setMatchServices(&control_, nullptr);
    }
    // Forwards the fixture's timed-effect call to drills_, the instance whose lists the tests
    // inspect. Without it frames() would run the wait but not the bore.
    void handleDrillMatchDelay(float dTime) override { drills_.handleDrillMatchDelay(dTime); }

    // A drill on two emptied cells: main part at (c, r), collecting count pieces of colour type.
    ItemDrill* drill(std::int32_t c, std::int32_t r, Direction direction, std::int32_t count,
                     std::int32_t sort = 1, PT type = PT::PiecesType_A) {
        // Rows grow upwards, so Top adds one to the row. Anything other than Top, Right or Down is
        // treated as Left. For a drill at (4, 0) facing Top, the tip cell is (4, 1).
        const Cell step = direction == Top     ? Cell(0, 1)
                          : direction == Right ? Cell(1, 0)
                          : direction == Down  ? Cell(0, -1)
                                               : Cell(-1, 0);
        // Both cells must be on the board and hold a piece. The deleted pieces are released before
        // the drill is created, so it does not meet them on its cells.
        pool_.deletePieces(at(c, r));
        pool_.deletePieces(at(c + step.column, r + step.row));
        pool_.releaseDeletedObjects();
        return static_cast<ItemDrill*>(pool_.createElementAtColumnRow(
            c, r, E::Ele_Drill, 1, direction, static_cast<std::int32_t>(type), count, sort));
    }
    // A loose matched piece (not on the board) of the colour and effect, offered to the drills.
    Pieces& collect(PT type, PE effect = PE::PiecesEffect_None) {
        // Held through unique_ptr so that the returned reference stays valid when a later call
        // makes the vector grow.
        loose_.push_back(std::make_unique<Pieces>(pool_.uuidCreator()));
        Pieces& p = *loose_.back();
        p.PiecesType = type;
        p.changePiecesEffect(effect);
        drills_.completePiecesCollect(p);
        return p;
    }
    // Full frames: the drills' wait, then the timed-effect pass (which bores).
    void frames(std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) {
            // The wait runs first, so a drill whose wait ends in this frame is already in
            // drillMatchDelayList when effectFrame() runs.
            drills_.update(kFrame);
            effectFrame();
        }
    }

    DrillControl drills_{pool_};
    std::vector<std::unique_ptr<Pieces>> loose_;
};

TEST_F(DrillTest, PiecesGoToTheLowestSortFirstAndEqualSortsKeepTheirPlacingOrder) {
    struct Case {
        const char* name;
        std::int32_t firstPlacedSort;
        std::int32_t secondPlacedSort;
        bool firstPlacedFillsFirst;
    };
    const Case cases[] = {
        {"lower sort placed second", 2, 1, false},
        {"lower sort placed first", 1, 2, true},
        {"equal sorts", 3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABABA", "BABAB", "ABABA", "BABAB"});
        // Each drill needs two pieces, so four pieces fill both. With sorts 2 and 1 the ids must
        // come out as second, second, first, first; equal sorts give first, first, second, second.
        ItemDrill* first = drill(0, 0, Top, 2, c.firstPlacedSort);
        ItemDrill* second = drill(4, 0, Top, 2, c.secondPlacedSort);
        // Called after the drills are placed, as the control has to find them on the board before
        // pieces are offered to it.
        drills_.initData();
        ItemDrill* early = c.firstPlacedFillsFirst ? first : second;
        ItemDrill* late = c.firstPlacedFillsFirst ? second : first;
        std::vector<std::uint64_t> flownTo;
        for (std::int32_t i = 0; i < 4; ++i) {
            Pieces& p = collect(PT::PiecesType_A);
            EXPECT_EQ(p.CompleteElementCollectType, E::Ele_Drill);
            flownTo.push_back(p.CompleteElementCollectID);
        }
        EXPECT_EQ(flownTo, (std::vector<std::uint64_t>{early->ObjUUID(), early->ObjUUID(), late->ObjUUID(),
                                                       late->ObjUUID()}));
        EXPECT_EQ(collect(PT::PiecesType_A).CompleteElementCollectID, 0u);  // both full
        EXPECT_EQ(drills_.waitStrikeDrillList.size(), 2u);
        // Clears the two waiting drills so that the next case starts with empty lists on its new
        // board.
        drills_.deleteData();
    }
}

TEST_F(DrillTest, PiecesThatNeverCount) {
    setBoard({"ABABA", "BABAB", "ABABA"});
    ItemDrill* none = drill(0, 0, Top, 0);
    ItemDrill* blue = drill(2, 0, Top, 1, 1, PT::PiecesType_B);
    drills_.initData();
    // An id of 0 means that no drill took the piece.
    EXPECT_EQ(collect(PT::PiecesType_A).CompleteElementCollectID, 0u);  // the colour's only drill is empty
    EXPECT_EQ(collect(PT::PiecesType_B, PE::PiecesEffect_Gift).CompleteElementCollectID, 0u);
    EXPECT_EQ(collect(PT::PiecesType_B, PE::PiecesEffect_Dice).CompleteElementCollectID, 0u);
    // CollectCount is what is still missing: it started at 1, and the Gift and Dice pieces of the
    // right colour took nothing off it.
    EXPECT_EQ(blue->CollectCount, 1);
    EXPECT_TRUE(drills_.handleComplete());
    // Ten frames are well past the two-frame wait, so a drill wrongly queued with a count of 0
    // would have struck by now.
    frames(10);
    EXPECT_EQ(none->MatchState, MatchState::MatchState_None);  // never strikes
}

TEST_F(DrillTest, FullDrillWaitsItsTimeOrForTheStartCall) {
    // A positive wait runs down by itself; with 0 there is no countdown and the drill stays in the
    // waiting list until drillStartStrike() names it.
    for (const float wait : {2 * kFrame, 0.0f}) {
        SCOPED_TRACE("wait " + std::to_string(wait));
        config().Cof_Time_DrillWaitStrike = wait;
        setBoard({"ABA", "BAB", "ABA", "BAB"});
        ItemDrill* d = drill(1, 0, Top, 1);
        drills_.initData();
        collect(PT::PiecesType_A);
        // A full drill that is still waiting keeps the control incomplete, so the round cannot end
        // before its strike.
        EXPECT_FALSE(drills_.handleComplete());
        drills_.update(kFrame);
        EXPECT_TRUE(drills_.drillMatchDelayList.empty());
        if (wait > 0.0f) {
            drills_.update(kFrame);  // the wait reaches 0 here: the strike starts at once
        } else {
            drills_.update(kFrame);
            EXPECT_TRUE(drills_.drillMatchDelayList.empty());  // waits for the call
            drills_.drillStartStrike(d->ObjUUID() + 1000);     // no such drill: nothing
            EXPECT_TRUE(drills_.drillMatchDelayList.empty());
            drills_.drillStartStrike(d->ObjUUID());
        }
        ASSERT_EQ(drills_.drillMatchDelayList.size(), 1u);
        EXPECT_TRUE(drills_.waitStrikeDrillList.empty());
        EXPECT_EQ(d->MatchState, MatchState::MatchState_Matching);
        // The drill leaves the element count as soon as the strike starts, before it has bored a
        // cell.
        EXPECT_EQ(pool_.getElementCount(E::Ele_Drill), 0);
        drills_.deleteData();
    }
}

TEST_F(DrillTest, StrikeBoresOneCellPerIntervalHoldsTheirFillAndReleasesAtTheEdge) {
    setBoard({"A", "B", "A", "B", "A"});
    ItemDrill* d = drill(0, 0, Top, 1);
    drills_.drillStartStrike(*d);
    std::vector<std::vector<std::int32_t>> locks;  // fill locks of rows 2 to 4 after each frame
    for (std::int32_t i = 0; i < 5; ++i) {
        frames(1);
        locks.push_back({fillLocks(0, 2), fillLocks(0, 3), fillLocks(0, 4)});
    }
    // The first step hits the drill's two cells and the next; one more per interval; the target
    // beyond the edge turns it to releasing, and the next frame releases everything.
    EXPECT_EQ(piecesStarted(), (Strikes{{{0, 2}, 1}, {{0, 3}, 2}, {{0, 4}, 3}}));
    // Rows are frames, columns are board rows 2 to 4. Locks pile up one per frame, stay through
    // frame 4, where the target is row 5 off the board, and go together in frame 5.
    EXPECT_EQ(locks, (std::vector<std::vector<std::int32_t>>{
                         {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}}));
    EXPECT_TRUE(drills_.handleComplete());
    for (const Posted& p : postedOf(MsgDispatchType::Msg_PiecesMatch)) {
        EXPECT_EQ(p.matchType, MatchTypeEnum::MatchType_Drill);
    }
}

TEST_F(DrillTest, DrillWhoseTipTouchesTheEdgeReleasesAfterItsFirstStep) {
    // The board has three rows and the drill covers rows 1 and 2, so its first target beyond the
    // tip is already outside.
    setBoard({"A", "B", "A"});
    ItemDrill* d = drill(0, 1, Top, 1);
    drills_.drillStartStrike(*d);
    frames(1);
    ASSERT_EQ(drills_.drillMatchDelayList.size(), 1u);
    // Tag 1 is the releasing stage. It is reached in the first frame here, with no locked cells to
    // let go, and the second frame removes the entry.
    EXPECT_EQ(drills_.drillMatchDelayList[0]->MatchProcessTag, 1);
    EXPECT_TRUE(drills_.drillMatchDelayList[0]->lockDropList.empty());
    frames(1);
    EXPECT_TRUE(drills_.drillMatchDelayList.empty());
    EXPECT_TRUE(piecesStarted().empty());  // it bored nothing beyond itself
}

TEST_F(DrillTest, StrikeCarriesJamWhenEitherOfItsCellsHoldsJam) {
    struct Case {
        const char* name;
        std::vector<Cell> jam;
        bool carries;
    };
    const Case cases[] = {
        {"jam under the main part", {{1, 0}}, true},
        {"jam under the tip", {{1, 1}}, true},
        {"jam beside it only", {{0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABA", "BAB", "ABA"});
        ItemDrill* d = drill(1, 0, Top, 1);
        // The jam has to lie there before the strike starts: attackJam is read straight after
        // drillStartStrike(), with no frame in between.
        for (const Cell& cell : c.jam) element(cell.column, cell.row, E::Ele_Jam);
        drills_.drillStartStrike(*d);
        ASSERT_EQ(drills_.drillMatchDelayList.size(), 1u);
        EXPECT_EQ(drills_.drillMatchDelayList[0]->matchInfo.attackJam, c.carries);
        drills_.deleteData();
    }
}

TEST_F(DrillTest, FencesAcrossTheBoreAreHitFromTheFarSideOnly) {
    setBoard({"ABA", "BAB", "ABA", "BAB", "ABA"});
    pool_.FenceMatchEnable = true;
    ItemDrill* d = drill(1, 0, Top, 1);
    // This fence lies between the tip at row 1 and row 2, the next one between rows 2 and 3. The
    // bore crosses both. The third stands on the right side of (1, 3), along the bore, and is not
    // crossed.
    auto* tipToFirst = static_cast<ItemFence*>(element(1, 1, E::Ele_Fence, 2, SideTop));
    auto* across = static_cast<ItemFence*>(element(1, 2, E::Ele_Fence, 2, SideTop));
    auto* beside = static_cast<ItemFence*>(element(1, 3, E::Ele_Fence, 2, SideRight));
    drills_.drillStartStrike(*d);
    // Three bored cells, the step at the edge and the release take five frames, so eight leave
    // some to spare.
    frames(8);
    ASSERT_TRUE(drills_.handleComplete());
    // From level 2 to 1 is a single hit, although the bore strikes the cells on both sides of the
    // fence. A hit from each side would leave 0.
    EXPECT_EQ(tipToFirst->ItemLevel(), 1);
    EXPECT_EQ(across->ItemLevel(), 1);
    EXPECT_EQ(beside->ItemLevel(), 2);
}

}  // namespace drill_test
}  // namespace m3
