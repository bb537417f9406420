/*
 * Follows a board model through its life: construction, sizing, level data, game start, deletion,
 * and the staged load that replaces a running level. Board size and bounds live in the context's
 * BoardGlobals, while the grids, objects and level fields belong to the pool. setBoardSize builds
 * the grids and resets level state, so a test places pieces and sets limits after it and before
 * initGameStart, which derives the starting values from them. Objects leave the board in two
 * steps, first off the grids and later out of memory, and the Ref types show when the second step
 * has happened. A staged pool keeps its own size until commitStaging publishes it, after which it
 * is moved over the live pool.
 */
#include "engine/board/MatchDataPool.h"

#include "engine/core/EngineContext.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace m3 {
namespace match_data_pool_test {

using MatchDataPoolLifeCycleTest = MatchDataPoolFixture;
using MT = MissionTypeEnum;
using CS = ChessBoardStateEnum;

TEST(MatchDataPoolLifeTest, FreshPoolReportsNineByNineBoardBeforeAnyLevel) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool pool(context);
    const BoardGlobals& g = context.boardGlobals();
    EXPECT_EQ(g.TotalNumColumns, 9);
    EXPECT_EQ(g.TotalNumRows, 9);
    EXPECT_EQ(g.S_StartColumn, 0);
    EXPECT_EQ(g.S_EndColumn, 8);
    EXPECT_EQ(g.S_StartRow, 0);
    EXPECT_EQ(g.S_EndRow, 8);
    // This checks bounds only: the end indices are inclusive, so 9 columns end at 8. A valid
    // position does not mean that a grid exists, as the null answers below show, so callers have
    // to test the pointer as well.
    EXPECT_TRUE(pool.isValidColumnRow(8, 8));
    EXPECT_FALSE(pool.isValidColumnRow(9, 0));
    // No grids yet: every cell answers none, and nothing is touched.
    EXPECT_EQ(pool.getTileAtColumnRow(0, 0), nullptr);
    EXPECT_EQ(pool.getItemsAtColumnRow(0, 0), nullptr);
    EXPECT_EQ(pool.getPiecesWithPos(0, 0), nullptr);
    EXPECT_EQ(
        pool.createPiecesAtColumnRow(0, 0, PiecesType::PiecesType_A, PiecesEffectType::PiecesEffect_None, 0),
        nullptr);
    // Calling it on a pool without grids must leave the pool usable, which the check after it
    // relies on.
    pool.deleteData();  // initData never ran: nothing happens
    const std::vector<PiecesType> order{PiecesType::PiecesType_A,      PiecesType::PiecesType_B,
                                        PiecesType::PiecesType_C,      PiecesType::PiecesType_D,
                                        PiecesType::PiecesType_E,      PiecesType::PiecesType_F,
                                        PiecesType::PiecesType_Balloon};
    // The balloon stands seventh, which is also the colour that the seventh weight of a
    // probability row selects.
    EXPECT_EQ(pool.NormalPiecesTypeOrder, order);
}

TEST_F(MatchDataPoolLifeCycleTest, InitDataSizesTheGridsAndTheMatchZoneCoversTheBoard) {
    // The flags have to be set before setBoardSize, because that is when the pool takes them over
    // as FenceMatchEnable and FenceBreakMatch.
    config().Cof_FenceMatchEnable = false;
    config().Cof_FenceBreakNormalRoundMatch = true;
    ASSERT_TRUE(pool_.setBoardSize(7, 10).ok());
    const BoardGlobals& g = globals();
    EXPECT_EQ(g.S_EndColumn, 6);
    EXPECT_EQ(g.S_EndRow, 9);
    EXPECT_EQ(g.MZ_StartColumn, 0);
    EXPECT_EQ(g.MZ_EndColumn, 6);
    EXPECT_EQ(g.MZ_StartRow, 0);
    EXPECT_EQ(g.MZ_EndRow, 9);
    // The unequal sides matter: swapped columns and rows would go unnoticed on a square board but
    // fail here at column 6, row 9.
    for (std::int32_t c = 0; c < 7; ++c) {
        for (std::int32_t r = 0; r < 10; ++r) {
            const MatchTile* tile = pool_.getTileAtColumnRow(c, r);
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->TileDirection, CoordinateInt(0, -1));
            EXPECT_EQ(tile->Column, c);
            EXPECT_EQ(tile->Row, r);
            EXPECT_NE(pool_.getItemsAtColumnRow(c, r), nullptr);
        }
    }
    // Column 7 and row 10 are the first indices past the end, so an off-by-one in the bounds shows
    // here.
    EXPECT_EQ(pool_.getTileAtColumnRow(7, 0), nullptr);
    EXPECT_EQ(pool_.getItemsAtColumnRow(0, 10), nullptr);
    EXPECT_EQ(pool_.recordElementMap.size(), 55u);
    ASSERT_EQ(pool_.findTargetFixedOtherElementList.size(), 21u);
    EXPECT_EQ(pool_.findTargetFixedOtherElementList.front(), MyElement::Ele_Snow);
    EXPECT_EQ(pool_.findTargetFixedOtherElementList.back(), MyElement::Ele_IceCrusher);
    EXPECT_EQ(pool_.normalPiecesTypeEnable.size(), 7u);
    // Each normal colour has an entry, but none is enabled. A level must switch its colours on, or
    // a uniform colour choice has nothing to pick from.
    for (const auto& [type, enabled] : pool_.normalPiecesTypeEnable) {
        EXPECT_FALSE(enabled);
    }
    EXPECT_FALSE(pool_.FenceMatchEnable);
    EXPECT_TRUE(pool_.FenceBreakMatch);
    EXPECT_EQ(pool_.EggCreateNum, 4);
    EXPECT_EQ(pool_.CollectMinNum, 1);
}

// A pool can be loaded again without being rebuilt, so whatever one level leaves behind has to be
// gone before the next is read. The test plants one value in several kinds of storage (number,
// map, lists, piece grid) and expects initData to clear them.
TEST_F(MatchDataPoolLifeCycleTest, InitDataResetsTheLevelStateOfAnEarlierLoad) {
    pool_.StepLimit = 20;
    pool_.missionTargetList[MT::Mission_Ice] = 4;
    pool_.recordEmptyList.emplace_back(1, 1);
    pool_.couldRandomCollectionCreatePosList.emplace(std::vector<CoordinateInt>{{2, 2}});
    piece(3, 3);
    pool_.initData();
    EXPECT_EQ(pool_.StepLimit, 0);
    EXPECT_TRUE(pool_.missionTargetList.empty());
    EXPECT_TRUE(pool_.recordEmptyList.empty());
    ASSERT_TRUE(pool_.couldRandomCollectionCreatePosList.has_value());  // emptied, not dropped
    EXPECT_TRUE(pool_.couldRandomCollectionCreatePosList->empty());
    EXPECT_EQ(pool_.getPiecesWithPos(3, 3), nullptr);
    EXPECT_TRUE(pool_.piecesNumberCache.empty());
}

// Each side must lie in 1..64. A refused size must leave the earlier board complete, with its size
// in the globals as well as its grids.
TEST_F(MatchDataPoolLifeCycleTest, SetBoardSizeRefusesSizesOutsideTheLimits) {
    struct Case {
        std::int32_t columns, rows;
        bool ok;
    };
    const Case cases[] = {
        {1, 1, true},  {64, 64, true}, {9, 17, true},  {0, 9, false},
        {9, 0, false}, {-3, 9, false}, {65, 9, false}, {9, 65, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        // Puts a known 5 x 6 board in place first, so that a refused call has something to damage.
        ASSERT_TRUE(pool_.setBoardSize(5, 6).ok());
        const Result<> result = pool_.setBoardSize(c.columns, c.rows);
        EXPECT_EQ(result.ok(), c.ok);
        if (c.ok) {
            EXPECT_EQ(globals().S_EndColumn, c.columns - 1);
            EXPECT_EQ(globals().S_EndRow, c.rows - 1);
        } else {
            EXPECT_FALSE(result.error().empty());
            EXPECT_EQ(globals().TotalNumColumns, 5);  // unchanged
            EXPECT_EQ(globals().TotalNumRows, 6);
            // The last cell of the 5 x 6 board: still finding it shows that the grids were kept
            // along with the numbers.
            EXPECT_NE(pool_.getTileAtColumnRow(4, 5), nullptr);
        }
    }
}

// A step limit wins over a time limit when a level has both: 25 steps and 60 s make a step level,
// though RemainTime is still filled in.
TEST_F(MatchDataPoolLifeCycleTest, InitGameStartDecidesTheLimitKind) {
    struct Case {
        std::int32_t stepLimit, timeLimit;
        MissionLimitTypeEnum kind;
    };
    const Case cases[] = {
        {25, 60, MissionLimitTypeEnum::MissionLimit_Step},
        {25, 0, MissionLimitTypeEnum::MissionLimit_Step},
        {0, 60, MissionLimitTypeEnum::MissionLimit_Time},
        {0, 0, MissionLimitTypeEnum::MissionLimit_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stepLimit << " steps, " << c.timeLimit << " s");
        MatchDataPool pool(context_);
        ASSERT_TRUE(pool.setBoardSize(9, 9).ok());
        // The limits go in after setBoardSize, which resets level state and would put StepLimit
        // back to 0.
        pool.StepLimit = c.stepLimit;
        pool.TimeLimit = c.timeLimit;
        // Leftover values, planted so that the zeros expected below can only come from
        // initGameStart.
        pool.MoveStep = 7;
        pool.CurrentScore = 99;
        ASSERT_TRUE(pool.initGameStart().ok());
        EXPECT_EQ(pool.MissionLimitType, c.kind);
        EXPECT_EQ(pool.RemainStep, c.stepLimit);
        EXPECT_EQ(pool.RemainTime, static_cast<float>(c.timeLimit));
        EXPECT_EQ(pool.MoveStep, 0);
        EXPECT_EQ(pool.CurrentScore, 0);
    }
}

// For a clear-all mission the number in the level data is a placeholder: initGameStart counts the
// board and overwrites it. Chocolate takes in both kinds, 3 plain and 2 white making 5, and the
// single marshmallow lump makes 1. The elements must therefore stand on the board before the call.
TEST_F(MatchDataPoolLifeCycleTest, ClearAllTargetsBecomeWhatStandsOnTheBoard) {
    for (std::int32_t c = 0; c < 3; ++c) {
        element(c, 0, MyElement::Ele_Chocolate);
    }
    element(3, 0, MyElement::Ele_WhiteChoc);
    element(4, 0, MyElement::Ele_WhiteChoc);
    element(5, 0, MyElement::Ele_Marshmallow_Lump);
    pool_.missionTargetList[MT::Mission_Chocolate] = 999;
    pool_.missionTargetList[MT::Mission_Marshmallow] = 999;
    pool_.NeedRemoveAllChocolate = true;
    pool_.NeedRemoveAllMarshmallow = true;
    ASSERT_TRUE(pool_.initGameStart().ok());
    EXPECT_EQ(pool_.missionTargetList.at(MT::Mission_Chocolate), 5);
    EXPECT_EQ(pool_.missionTargetList.at(MT::Mission_Marshmallow), 1);
}

TEST_F(MatchDataPoolLifeCycleTest, InitGameStartSeesFencesAndEmptiesTheFrameLists) {
    element(2, 2, MyElement::Ele_Fence, 1, 1);
    // Records that pile up before play starts must not count as results of the first frame, so
    // both lists begin empty.
    pool_.scoreRecordList.push_back(RecordScore{});
    pool_.statisticList[StatisticTypeEnum::Statistic_Ice] = 2;
    ASSERT_TRUE(pool_.initGameStart().ok());
    EXPECT_TRUE(pool_.ExistFenceThisRound);
    EXPECT_TRUE(pool_.scoreRecordList.empty());
    EXPECT_TRUE(pool_.statisticList.empty());
    EXPECT_EQ(pool_.totalMoveLineList.size(), 9u);  // the move lines are built
}

// Initialisation sets the minimum to 1. After loading it drops to 0 unless the level is marked as
// a collect mission, in which case the loaded value, 3 here, is kept.
TEST_F(MatchDataPoolLifeCycleTest, CollectMinIsZeroAfterLoadingALevelWithoutCollectMission) {
    pool_.CollectMinNum = 3;
    pool_.preHandleDataAfterLevelDataLoaded();
    EXPECT_EQ(pool_.CollectMinNum, 0);

    pool_.CollectMinNum = 3;
    pool_.IsCollectMission = true;
    pool_.preHandleDataAfterLevelDataLoaded();
    EXPECT_EQ(pool_.CollectMinNum, 3);
}

// A state holds while its counter is above zero. Lowering a state that has no counter stores
// nothing, so one increase is then enough; a stored -1 would come back only to 0. An existing
// counter may go negative and keeps the debt: 1, then -2 after three decreases, -1 after one
// increase, and 1 after two more.
TEST_F(MatchDataPoolLifeCycleTest, StateCountersHoldWhileAboveZeroAndAreNotClamped) {
    struct Step {
        bool increase;
        std::int32_t times;
        bool existsAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"decrease of a missing state leaves it missing", {{false, 1, false}, {true, 1, true}}},
        {"two up one down holds", {{true, 2, true}, {false, 1, true}, {false, 1, false}}},
        {"below zero is kept", {{true, 1, true}, {false, 3, false}, {true, 1, false}, {true, 2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sizing the board again drops the counters of the previous case, which otherwise would
        // carry over on the same cell.
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        for (const Step& step : c.steps) {
            if (step.increase) {
                pool_.increaseStateAtColumnRow(4, 4, CS::ChessBoardState_ForbidFill, step.times);
            } else {
                pool_.decreaseStateAtColumnRow(4, 4, CS::ChessBoardState_ForbidFill, step.times);
            }
            EXPECT_EQ(pool_.getExistStateAtColumnRow(4, 4, CS::ChessBoardState_ForbidFill), step.existsAfter);
            // Counters are kept per state, so changing one must not make another hold on the same
            // cell.
            EXPECT_FALSE(pool_.getExistStateAtColumnRow(4, 4, CS::ChessBoardState_SingleMatch));
        }
    }
    // Off the board: nothing is written, nothing holds.
    pool_.increaseStateAtColumnRow(9, 4, CS::ChessBoardState_ForbidFill, 1);
    pool_.decreaseStateAtColumnRow(-1, 4, CS::ChessBoardState_ForbidFill, 1);
    EXPECT_FALSE(pool_.getExistStateAtColumnRow(9, 4, CS::ChessBoardState_ForbidFill));
}

// Locks are counted, so that several holders can overlap: after two increases the first decrease
// still leaves swapping locked. Swap and drop have separate counters.
TEST_F(MatchDataPoolLifeCycleTest, GlobalLocksHoldWhileTakenMoreOftenThanReleased) {
    pool_.increaseGlobalSwapLock();
    pool_.increaseGlobalSwapLock();
    pool_.decreaseGlobalSwapLock();
    EXPECT_TRUE(pool_.isGlobalSwapLocked());
    pool_.decreaseGlobalSwapLock();
    EXPECT_FALSE(pool_.isGlobalSwapLocked());
    pool_.increaseGlobalDropLock();
    EXPECT_TRUE(pool_.isGlobalDropLocked());
    EXPECT_FALSE(pool_.isGlobalSwapLocked());
}

// deleteData removes the grids but does not free the objects. Lookups and creation answer null
// from then on, while a ref taken earlier still finds its piece.
TEST_F(MatchDataPoolLifeCycleTest, DeleteDataTearsTheBoardDownAndLaterQueriesAnswerNone) {
    Pieces* p = piece(1, 1);
    element(1, 1, MyElement::Ele_Ice);
    const PiecesRef ref(p);
    pool_.deleteData();
    EXPECT_EQ(pool_.getPiecesWithPos(1, 1), nullptr);
    EXPECT_EQ(pool_.getTileAtColumnRow(1, 1), nullptr);
    EXPECT_EQ(pool_.getItemsAtColumnRow(1, 1), nullptr);
    EXPECT_EQ(pool_.createElementAtColumnRow(1, 1, MyElement::Ele_Ice, 1, 0, 0, 0, 0), nullptr);
    EXPECT_TRUE(ref);    // the pool still owns the piece until it is dropped
    pool_.deleteData();  // a second call does nothing
}

TEST_F(MatchDataPoolLifeCycleTest, DroppingThePoolInvalidatesRefsToItsObjects) {
    // Declared outside the block so that it outlives the pool and can report that its piece is
    // gone.
    PiecesRef ref;
    {
        MatchDataPool other(context_);
        ASSERT_TRUE(other.setBoardSize(3, 3).ok());
        ref = PiecesRef(other.createPiecesAtColumnRow(0, 0, PiecesType::PiecesType_B,
                                                      PiecesEffectType::PiecesEffect_None, 0));
        ASSERT_TRUE(ref);
    }
    EXPECT_FALSE(ref);
}

// Deletion has two steps. deletePieces and deleteItem take the object off the grid, out of the id
// lookup and out of the element count at once; the memory stays until releaseDeletedObjects. That
// is why p can still be asked for its id after deletion. Code that holds plain pointers must let
// go of them before the release.
TEST_F(MatchDataPoolLifeCycleTest, DeletedObjectsStayReadableUntilReleased) {
    Pieces* p = piece(2, 2);
    ItemBase* ice = element(2, 2, MyElement::Ele_Ice);
    const PiecesRef pieceRef(p);
    const ItemRef iceRef(ice);
    const std::size_t owned = pool_.ownedObjectCount();

    pool_.deletePieces(p);
    pool_.deleteItem(ice);
    EXPECT_EQ(pool_.getPiecesWithPos(2, 2), nullptr);
    EXPECT_EQ(pool_.getPiecesWithID(p->ObjUUID()), nullptr);
    EXPECT_EQ(pool_.getItemsAtColumnRow(2, 2)->getBottomOrderItem(), nullptr);
    EXPECT_EQ(pool_.getElementCount(MyElement::Ele_Ice), 0);
    EXPECT_TRUE(pieceRef);  // a later control of the same frame may still read them
    EXPECT_TRUE(iceRef);

    pool_.releaseDeletedObjects();
    EXPECT_FALSE(pieceRef);
    EXPECT_FALSE(iceRef);
    // Exactly two objects are freed, the piece and the ice, so the release leaves the rest of the
    // pool's objects alone.
    EXPECT_EQ(pool_.ownedObjectCount(), owned - 2);
}

// A scan that read the piece grid before a release, and follows the grid's cell log, must find
// every cell that reads otherwise after it: a piece freed while a cell other than its own still
// held it reads empty there without any other write.
TEST_F(MatchDataPoolLifeCycleTest, ReleaseListsEveryCellThatStillHeldAFreedPiece) {
    struct Case {
        const char* name;
        bool strayHold;  // the piece's own coordinates moved off the cell that holds it
        bool itemOnly;
    };
    const Case cases[] = {
        {"a piece deleted from its own cell", false, false},
        {"a piece held by a cell it no longer names", true, false},
        {"only an item freed", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        Pieces* p = piece(3, 4);
        ItemBase* ice = element(6, 1, MyElement::Ele_Ice);
        // deletePieces clears the cell that the piece names. With its coordinates moved to (5, 5),
        // the cell (3, 4) keeps pointing at the deleted piece until the release.
        if (c.strayHold) {
            p->Column = 5;
            p->Row = 5;
        }
        if (c.itemOnly) {
            pool_.deleteItem(ice);
        } else {
            pool_.deletePieces(p);
        }
        // The log frame and the mark come after the deletion, so that the deletion's own writes
        // are not counted. What is listed from here on belongs to the release.
        pool_._chessBoard.openCellLogFrame();
        const std::uint64_t mark = context_.boardStamp().context;
        std::vector<const Pieces*> before;
        for (std::int32_t col = 0; col < 9; ++col) {
            for (std::int32_t row = 0; row < 9; ++row) {
                before.push_back(pool_.getPiecesWithPos(col, row));
            }
        }
        pool_.releaseDeletedObjects();
        const auto& grid = std::as_const(pool_._chessBoard);
        ASSERT_TRUE(grid.cellLogCovers(mark));
        std::vector<bool> listed(before.size(), false);
        grid.forEachCellWrittenSince(mark, [&](std::size_t position) { listed[position] = true; });
        std::size_t changed = 0;
        for (std::int32_t col = 0; col < 9; ++col) {
            for (std::int32_t row = 0; row < 9; ++row) {
                // Must match the order in which before was filled, column by column: cell (3, 4)
                // is position 3 * 9 + 4 = 31.
                const auto position = static_cast<std::size_t>(col * 9 + row);
                if (pool_.getPiecesWithPos(col, row) != before[position]) {
                    ++changed;
                    // The check runs one way: a cell listed without having changed is allowed, but
                    // a changed cell missing from the list would leave a follower of the log with
                    // a stale pointer.
                    EXPECT_TRUE(listed[position]) << col << "," << row << " reads otherwise, unlisted";
                }
            }
        }
        // Only the stray cell changes, from the freed piece to empty. A piece deleted from its own
        // cell already read as empty before the release, and freeing an item does not touch the
        // piece grid.
        EXPECT_EQ(changed, c.strayHold ? 1u : 0u);
    }
}

TEST_F(MatchDataPoolLifeCycleTest, ObjectIdsComeFromTheContextCounter) {
    // Resets the counter so that the exact ids can be checked. Pieces and items share it, and
    // currentUUID is the next id to be handed out: 3 after ids 1 and 2.
    context_.uuidCreator().clearUUID();  // as the director does at every level load
    Pieces* p = piece(0, 0);
    ItemBase* ice = element(1, 0, MyElement::Ele_Ice);
    EXPECT_EQ(p->ObjUUID(), 1u);
    EXPECT_EQ(ice->ObjUUID(), 2u);
    EXPECT_EQ(context_.uuidCreator().currentUUID(), 3u);
}

// ---- Staging and commit ----

TEST(MatchDataPoolStagingTest, StagedLevelLeavesTheLiveBoardAloneUntilCommitted) {
    EngineContext context;
    EngineContext::Scope scope(context);
    MatchDataPool live(context);
    ASSERT_TRUE(live.setBoardSize(9, 9).ok());
    // Moves the stream off its start, so that a load that reset it would show up in the comparison
    // with streamBefore.
    live.Random();  // the stream has moved on in the running level
    const std::uint64_t streamBefore = context.boardGlobals().random_next;

    std::unique_ptr<MatchDataPool> staged = MatchDataPool::createStaging(context);
    EXPECT_TRUE(staged->isStaging());
    ASSERT_TRUE(staged->setBoardSize(7, 10).ok());
    Pieces* p = staged->createPiecesAtColumnRow(6, 9, PiecesType::PiecesType_C,
                                                PiecesEffectType::PiecesEffect_None, 0);
    ASSERT_NE(p, nullptr);
    // The live board still has its size and bounds.
    EXPECT_EQ(context.boardGlobals().TotalNumColumns, 9);
    EXPECT_EQ(context.boardGlobals().S_EndRow, 8);
    // Row 9 exists only on the staged 7 x 10 board. The two pools disagree about the same
    // position, so each must be using its own bounds.
    EXPECT_FALSE(live.isValidColumnRow(6, 9));
    EXPECT_TRUE(staged->isValidColumnRow(6, 9));

    // Validation comes before the commit, because the commit overwrites the size of the running
    // board; a level refused here has changed nothing in the live globals.
    ASSERT_TRUE(staged->validateLevel().ok());
    staged->commitStaging();
    EXPECT_FALSE(staged->isStaging());
    EXPECT_EQ(context.boardGlobals().TotalNumColumns, 7);
    EXPECT_EQ(context.boardGlobals().TotalNumRows, 10);
    EXPECT_EQ(context.boardGlobals().MZ_EndRow, 9);
    // The streams are never staged: a load neither resets nor copies them.
    EXPECT_EQ(context.boardGlobals().random_next, streamBefore);

    // Swapped into place, its objects and refs stay valid.
    const PiecesRef ref(p);
    // After the commit the context describes the 7 x 10 board while live still holds its 9 x 9
    // grids, so this move has to follow before live is used again. It hands over the objects
    // themselves, which keeps p, its id and ref working.
    live = std::move(*staged);
    EXPECT_TRUE(ref);
    EXPECT_EQ(live.getPiecesWithPos(6, 9), p);
    EXPECT_EQ(live.getPiecesWithID(p->ObjUUID()), p);
    EXPECT_TRUE(live.isValidColumnRow(6, 9));
}

// Two rules for what a staged pool starts with: the colour count is taken from the live globals
// (5), but the size is the constructor's 9 and not the live 12.
TEST(MatchDataPoolStagingTest, StagingStartsFromTheLiveColourCountAndTheConstructorSize) {
    EngineContext context;
    context.boardGlobals().S_TotalColor = 5;
    context.boardGlobals().TotalNumColumns = 12;
    auto staged = MatchDataPool::createStaging(context);
    EXPECT_EQ(staged->boardGlobals().S_TotalColor,
              5);  // a level without colours keeps it, as a live load would
    EXPECT_EQ(staged->boardGlobals().TotalNumColumns, 9);
    EXPECT_EQ(context.boardGlobals().TotalNumColumns, 12);
}

// A staged pool draws from the context's stream directly. If it worked on a copy, the pool made
// after the commit would repeat the first number and not give the second.
TEST(MatchDataPoolStagingTest, RandomDrawsOfAStagedPoolContinueTheOneStream) {
    EngineContext reference;
    MatchDataPool expected(reference);
    const std::int32_t first = expected.Random();
    const std::int32_t second = expected.Random();

    EngineContext context;
    auto staged = MatchDataPool::createStaging(context);
    EXPECT_EQ(staged->Random(), first);
    staged->commitStaging();
    MatchDataPool next(context);
    EXPECT_EQ(next.Random(), second);
}

using MatchDataPoolValidateTest = MatchDataPoolFixture;

TEST_F(MatchDataPoolValidateTest, RefusesWhatCannotBePlayed) {
    struct Case {
        const char* name;
        void (*setUp)(MatchDataPoolValidateTest&);
        const char* errorPart;  // empty: the level is valid
    };
    // transmit takes the entrance's column and row, then the exit's. In the last case pieces come
    // out at (2, 6) and, with the default direction (0, -1), move down through rows 5, 4 and 3
    // into the entrance at (2, 2) again, which would never end.
    const Case cases[] = {
        {"plain board", [](MatchDataPoolValidateTest&) {}, ""},
        {"transmitter exit on a hole",
         [](MatchDataPoolValidateTest& t) {
             t.element(5, 5, MyElement::Ele_Hole);
             t.transmit(1, 0, 5, 5);
         },
         "hole"},
        {"transmitter entrance off the board", [](MatchDataPoolValidateTest& t) { t.transmit(3, -1, 3, 4); },
         "outside the board"},
        {"entrance and exit on one cell", [](MatchDataPoolValidateTest& t) { t.transmit(1, 0, 1, 0); },
         "one cell"},
        {"focus point off the board",
         [](MatchDataPoolValidateTest& t) { t.pool_.focusPointWithOverSizeChessboard.emplace_back(4, 20); },
         "focus point"},
        {"exit leads back into its own entrance",
         [](MatchDataPoolValidateTest& t) { t.transmit(2, 2, 2, 6); }, "feeds itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new board, otherwise the hole or transmitter of an earlier case would
        // be refused again and hide the result of this one.
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        pool_.focusPointWithOverSizeChessboard.clear();  // not level state: initData keeps it
        c.setUp(*this);
        const Result<> result = pool_.validateLevel();
        if (std::string(c.errorPart).empty()) {
            EXPECT_TRUE(result.ok()) << result.error();
        } else {
            ASSERT_FALSE(result.ok());
            // Looks for the reason in the message, so that a level refused on other grounds does
            // not pass for the expected refusal.
            EXPECT_NE(result.error().find(c.errorPart), std::string::npos) << result.error();
        }
    }
    // A pool that was never sized has no grids, so it is refused even though its bounds already
    // report a board.
    MatchDataPool neverSized(context_);
    EXPECT_FALSE(neverSized.validateLevel().ok());
}

}  // namespace match_data_pool_test
}  // namespace m3
