// Magic boxes: charging under hits, the strike's choice of targets under a seed, the single hits
// that follow and the recovery.
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/elements/MagicBoxControl.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemMagicBox.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace magic_box_test {

using E = MyElement;
using MB = EleMBState;
using Cell = CoordinateInt;
using Target = std::pair<Cell, std::uint64_t>;
constexpr std::uint64_t kSeed = 20240611;

// Drives a real MagicBoxControl over the fixture's board and checks the strikes it announces. Hits
// go through control_, updates go to boxes_ by hand, and each strike message lands in strikes_.
// Where the choice of cells matters, twin_ is seeded like pool_ and replays the same draws, so the
// expected cells come from an independent scan and not from stored numbers.
class MagicBoxTest : public EffectBlastFixture {
public:
    // All four times are cut to one frame, so a test can step a box through waiting, striking and
    // recovering with a handful of updates. boxes_ gets control_ as its match service, which is
    // why the single hits of a strike can be read from control_'s delay list.
    MagicBoxTest() {
        config().Cof_MagicBoxWaitStrikeTime = kFrame;
        config().Cof_MagicBoxRecoverTime = kFrame;
        config().Cof_MagicBoxHandleMatchTime = kFrame;
        config().Cof_MatchRecoverTime_MagicBox = kFrame;
        boxes_.setMatchServices(&control_, nullptr);
        context_.msgDispatch().registMsgReceive(strikes_);
    }
    // The body runs before the members are destroyed, so the dispatcher lets go of strikes_ while
    // it still exists.
    ~MagicBoxTest() override { context_.msgDispatch().removeMsgReceive(strikes_); }

    // Clears the cell's piece and releases the deleted objects before the box goes in, so the box
    // does not share its cell with a piece left from setBoard.
    ItemMagicBox* box(std::int32_t c, std::int32_t r, std::int32_t level) {
        pool_.deletePieces(at(c, r));
        pool_.releaseDeletedObjects();
        return static_cast<ItemMagicBox*>(element(c, r, E::Ele_MagicBox, level));
    }
    // Resets the recover state after the hit, so that several calls in a row, with no update
    // between them, are each judged by the box's own state and not refused by the window of the
    // previous hit.
    void hit(ItemMagicBox& b, MatchTypeEnum type = MatchTypeEnum::MatchType_Bomb) {
        control_.itemIntoMatchStart(b, MatchInfoDef(type));
        b.MatchRecoverState = MatchRecoverState::MatchRecover_None;  // its window runs out
    }
    // Call it after the board is set up and just before the strike: from here both streams must
    // make the same draws in the same order.
    void seed() {
        pool_.setChessBoardSeed(kSeed);
        twin_.setChessBoardSeed(kSeed);
    }
    // Where circular scans from drawn starts land, taking up to n of the pool's cells, each once,
    // until a scan finds none free:
    // the reference the box's choices are held to, drawn from a twin of the board stream.
    std::vector<Cell> scanned(const std::vector<Cell>& pool, std::size_t n) {
        std::vector<Cell> taken;
        while (taken.size() < n) {
            const auto count = static_cast<std::int32_t>(pool.size());
            // The draw comes before anyone knows whether a cell is free, so a scan that fails
            // still uses one. With three cells and n = 4, four draws are made and three cells
            // returned; skipping the last draw would put every later group out of step.
            const std::int32_t index = twin_.RandomInt(0, count - 1);
            bool found = false;
            for (std::int32_t k = 0; k < count && !found; ++k) {
                // The scan wraps round: with three cells and a drawn index of 2, it tries 2, then
                // 0, then 1, and takes the first one not yet taken.
                const Cell cell = pool[static_cast<std::size_t>((index + k) % count)];
                if (std::find(taken.begin(), taken.end(), cell) == taken.end()) {
                    taken.push_back(cell);
                    found = true;
                }
            }
            if (!found) break;
        }
        return taken;
    }
    // Drops the ids but keeps the order of the strike, so a comparison with scanned() also checks
    // the order in which cells were chosen.
    static std::vector<Cell> cellsOf(const std::vector<Target>& targets) {
        std::vector<Cell> cells;
        for (const auto& [cell, id] : targets) cells.push_back(cell);
        return cells;
    }

    class StrikeLog : public MsgDispatchDelegate {
    public:
        void receiveMsg(MsgDispatchType type, const MsgBase& msg) override {
            if (type == MsgDispatchType::Msg_MagicBoxStrikeMatch) {
                // Copies the list out of the message, so the log does not depend on how long the
                // sender keeps it.
                strikes.push_back(*static_cast<const MsgStrikeMatchMagicBox&>(msg).targetPosList);
            }
        }
        std::vector<std::vector<Target>> strikes;
    };

    MagicBoxControl boxes_{pool_};
    StrikeLog strikes_;
    // Must stay declared before twin_, which is constructed from it. A context of its own keeps
    // the twin's draws out of the stream of pool_.
    EngineContext twinContext_;
    MatchDataPool twin_{twinContext_};
};

// The level counts down 3, 2, 1 and the hit taken at level 1 arms the box without lowering it
// further. Recovery sets level 2, so the next round needs one hit to reach 1 and one more to arm.
TEST_F(MagicBoxTest, BoxPlacedAtThreeArmsOnItsThirdHitAndRecoversAtTwo) {
    setBoard({"ABA", "B.B", "ABA"});
    pool_.MagicboxMatchNum = 2;
    ItemMagicBox* b = box(1, 1, 3);
    hit(*b, MatchTypeEnum::MatchType_StepToEffect);  // a 999 lowering takes one level
    EXPECT_EQ(b->ItemLevel(), 2);
    hit(*b);
    EXPECT_EQ(b->MagicBoxState, MB::MB_State_Normal);
    hit(*b);
    EXPECT_EQ(b->MagicBoxState, MB::MB_State_WaitStrike);
    EXPECT_EQ(b->ItemLevel(), 1);
    EXPECT_FALSE(boxes_.handleComplete());
    // The wait runs out on the first update; the second strikes; the recovery likewise.
    const MB states[] = {MB::MB_State_WaitStrike, MB::MB_State_Recovering, MB::MB_State_Recovering,
                         MB::MB_State_Normal};
    for (const MB expected : states) {
        boxes_.update(kFrame);
        EXPECT_EQ(b->MagicBoxState, expected);
    }
    EXPECT_EQ(strikes_.strikes.size(), 1u);
    EXPECT_EQ(b->ItemLevel(), 2);
    EXPECT_TRUE(boxes_.handleComplete());
    hit(*b);
    hit(*b);
    EXPECT_EQ(b->MagicBoxState, MB::MB_State_WaitStrike);  // two hits from now on
    hit(*b);
    EXPECT_EQ(b->CutDownTime, config().Cof_MagicBoxWaitStrikeTime);  // refused while armed
}

TEST_F(MagicBoxTest, PriorityGroupsAreDrawnInOrderAndEqualPrioritiesShareOnePool) {
    // The order within these lists is part of the check, because a drawn index is turned into a
    // cell by its position here.
    const std::vector<Cell> ice = {{0, 0}, {2, 0}, {4, 0}};
    const std::vector<Cell> jam = {{0, 4}, {2, 4}, {4, 4}};
    struct Case {
        const char* name;
        std::vector<std::pair<E, std::int32_t>> priorities;
        std::int32_t count;
    };
    const Case cases[] = {
        {"ice before jam", {{E::Ele_Ice, 1}, {E::Ele_Jam, 2}}, 4},
        {"ice and jam in one pool", {{E::Ele_Ice, 1}, {E::Ele_Jam, 1}}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"ABABA", "BABAB", "A.BAB", "BABAB", "ABABA"});
        // The log outlives the case, and the check below expects exactly one strike.
        strikes_.strikes.clear();
        for (const Cell& cell : ice) element(cell.column, cell.row, E::Ele_Ice);
        for (const Cell& cell : jam) element(cell.column, cell.row, E::Ele_Jam);
        ItemMagicBox* b = box(1, 2, 1);
        pool_.magicboxMatchPriorityList = c.priorities;
        pool_.MagicboxMatchNum = c.count;
        seed();
        // Strikes directly, without charging the box, so no hit or update can draw between the
        // seeding and the choice.
        boxes_.strikeMatch(*b);

        std::vector<Cell> expected;
        if (c.priorities[1].second == 2) {
            // A fourth draw on the ice finds nothing free and passes on to the jam.
            expected = scanned(ice, 4);
            // The ice yields its three cells, which leaves 4 - 3 = 1 for the jam and so one more
            // draw.
            const std::vector<Cell> rest = scanned(jam, 4 - expected.size());
            expected.insert(expected.end(), rest.begin(), rest.end());
        } else {
            std::vector<Cell> pool = ice;
            pool.insert(pool.end(), jam.begin(), jam.end());
            expected = scanned(pool, 5);
        }
        ASSERT_EQ(strikes_.strikes.size(), 1u);
        EXPECT_EQ(cellsOf(strikes_.strikes[0]), expected);
        for (const auto& [cell, id] : strikes_.strikes[0]) {
            EXPECT_EQ(id, 0u);  // the elements are items
            EXPECT_EQ(stateCount(cell.column, cell.row, ChessBoardStateEnum::ChessBoardState_SingleMatch), 1);
        }
        EXPECT_EQ(control_._effectMatchDelayList.size(), static_cast<std::size_t>(c.count));
        // Runs the delayed hits out before the next case. Four left over here would make the
        // second case count 9 entries instead of 5.
        effectFramesToEnd();
    }
}

TEST_F(MagicBoxTest, FlyTargetCarriesItsPieceWhichStaysDropLockedUntilTheHitLands) {
    setBoard({"ABA", "B.B", "ABA"});
    element(2, 2, E::Ele_Fly);
    Pieces* carried = at(2, 2);
    ItemMagicBox* b = box(1, 1, 1);
    pool_.magicboxMatchPriorityList = {{E::Ele_Fly, 1}};
    pool_.MagicboxMatchNum = 1;
    boxes_.strikeMatch(*b);
    ASSERT_EQ(strikes_.strikes.size(), 1u);
    // Unlike an ice or jam target, which is reported with id 0, a fly is reported with the id of
    // the piece it sits on.
    EXPECT_EQ(strikes_.strikes[0], (std::vector<Target>{{{2, 2}, carried->ObjUUID()}}));
    EXPECT_TRUE(carried->isMoveLocked());
    effectFramesToEnd();
    EXPECT_FALSE(carried->isMoveLocked());
}

// Five targets are asked for, but columns 1 and 3 hold boxes, so only columns 0, 2 and 4 can be
// given, each with id 0 because no piece is there.
TEST_F(MagicBoxTest, NearlyEmptyBoardFillsUpWithEmptyCellsButNeverAMagicBox) {
    setBoard({"....."});
    ItemMagicBox* b = box(1, 0, 1);
    box(3, 0, 1);
    pool_.MagicboxMatchNum = 5;
    boxes_.strikeMatch(*b);
    ASSERT_EQ(strikes_.strikes.size(), 1u);
    std::vector<Target> targets = strikes_.strikes[0];
    // No seed is set here, so the order of the choice is left open and the targets are sorted by
    // column before comparing.
    std::sort(targets.begin(), targets.end(),
              [](const Target& x, const Target& y) { return x.first.column < y.first.column; });
    EXPECT_EQ(targets, (std::vector<Target>{{{0, 0}, 0}, {{2, 0}, 0}, {{4, 0}, 0}}));
}

TEST_F(MagicBoxTest, TwoBoxesStrikingInOneFrameChooseDisjointCells) {
    // The last string is row 0: only then do the two gaps fall on (1, 2) and (2, 1), where the
    // boxes go, leaving 16 - 2 = 14 pieces.
    setBoard({"ABAB", "B.BA", "AB.B", "BABA"});
    ItemMagicBox* first = box(1, 2, 1);
    ItemMagicBox* second = box(2, 1, 1);
    pool_.MagicboxMatchNum = 7;  // the 14 pieces between them
    hit(*first);
    hit(*second);
    // Level 1 boxes are armed by a single hit. The first update ends both waits and the second
    // makes both strike, so the second box chooses while the first one's hits are still pending.
    boxes_.update(kFrame);
    boxes_.update(kFrame);
    ASSERT_EQ(strikes_.strikes.size(), 2u);
    std::vector<Cell> all = cellsOf(strikes_.strikes[0]);
    const std::vector<Cell> more = cellsOf(strikes_.strikes[1]);
    all.insert(all.end(), more.begin(), more.end());
    std::sort(all.begin(), all.end(), [](const Cell& x, const Cell& y) {
        return std::pair(x.column, x.row) < std::pair(y.column, y.row);
    });
    // After sorting, a cell chosen by both boxes would stand next to its copy. Together with the
    // size of 14, this shows that each piece was taken exactly once.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), 14u);
    for (const auto& [cell, id] : strikes_.strikes[1]) EXPECT_NE(id, 0u);  // pieces, not fillers
}

TEST_F(MagicBoxTest, BoxWithoutCandidateCellsStrikesWithWhatItFoundAndDrawsNothing) {
    setBoard({"A.A"});
    ItemMagicBox* b = box(1, 0, 1);
    // A curtain over the whole board: no cell may be struck.
    auto* curtain = pool_.addNewItemAtColumnRow(
        std::make_unique<ItemCurtain>(pool_.uuidCreator(), 0, 0, 3, 1, PiecesType::PiecesType_A, 3), 0, 0);
    pool_.recordElement(*curtain);
    pool_.MagicboxMatchNum = 3;
    seed();
    boxes_.strikeMatch(*b);
    ASSERT_EQ(strikes_.strikes.size(), 1u);
    EXPECT_TRUE(strikes_.strikes[0].empty());
    EXPECT_TRUE(control_._effectMatchDelayList.empty());
    // Both streams started from the same seed, so they give the same next number as long as the
    // strike made no draw.
    EXPECT_EQ(pool_.RandomInt(0, 1000), twin_.RandomInt(0, 1000));  // the stream was not touched
}

}  // namespace magic_box_test
}  // namespace m3
