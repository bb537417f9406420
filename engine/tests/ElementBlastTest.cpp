// The timed blasts of board elements and of the random prop on the match control: the jelly
// cake's and the jelly bomb's rings and the random prop's hits.
#include "engine/board/ChessBoardStateEnum.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/items/ItemJellyCake.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/match/JellyBombBombMatchDelay.h"
#include "engine/match/JellyCakeBombMatchDelay.h"
#include "engine/match/RandomPropMatchDelay.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace element_blast_test {

using E = MyElement;
using Cell = CoordinateInt;

// The blast fixture that also logs the ends of jelly explosions, with their frames.
class ElementBlastTest : public EffectBlastFixture {
public:
    ElementBlastTest() {
        config().Cof_JellyCakeBombMatchGapTime = kFrame;
        config().Cof_UsePropRandomMatchWaitTime = kFrame;
    }
    void jellyCakeBombOver(ItemJellyCake* jellyCake) override { overs.push_back({jellyCake, frame()}); }
    void jellyBombBombOver(ItemJellyBomb* jellyBomb) override { overs.push_back({jellyBomb, frame()}); }

    // A 9 x 9 board of pieces, without pieces where the listed 2 x 2 elements go (left-top cells).
    void boardWithBlocks(const std::vector<Cell>& blocks) {
        std::vector<std::string> rows(9, std::string(9, 'A'));
        for (std::int32_t r = 0; r < 9; ++r) {
            for (std::int32_t c = 0; c < 9; ++c) {
                rows[static_cast<std::size_t>(8 - r)][static_cast<std::size_t>(c)] =
                    ((c + r) % 2 == 0) ? 'A' : 'B';
            }
        }
        for (const Cell& b : blocks) {
            for (const Cell& d : {Cell(0, 0), Cell(1, 0), Cell(1, -1), Cell(0, -1)}) {
                rows[static_cast<std::size_t>(8 - (b.row + d.row))]
                    [static_cast<std::size_t>(b.column + d.column)] = '.';
            }
        }
        setBoard(rows);
    }
    // Queues the explosion of the element whose left-top part is given.
    void explode(ItemBase& main) {
        std::unique_ptr<MatchEffectDelay> record;
        if (main.ElementType() == E::Ele_JellyCake) {
            record = std::make_unique<JellyCakeBombMatchDelay>(
                main.Column, main.Row, static_cast<ItemJellyCake&>(main), kFrame, pool_.uuidCreator());
        } else {
            record = std::make_unique<JellyBombBombMatchDelay>(
                main.Column, main.Row, static_cast<ItemJellyBomb&>(main), kFrame, pool_.uuidCreator());
        }
        ASSERT_NE(control_.increaseDelayMatch(std::move(record)), nullptr);
    }

    std::vector<std::pair<const ItemBase*, std::int32_t>> overs;
};

TEST_F(ElementBlastTest, JellyCakeBlastGrowsOneRingAPerStepUntilEveryCornerHasLeftTheZone) {
    boardWithBlocks({{2, 5}});
    ItemBase* cake = element(2, 5, E::Ele_JellyCake, 2);
    explode(*cake);

    effectFrame();
    std::vector<Cell> firstRing;
    for (const auto& [cell, at] : piecesStarted()) firstRing.push_back(cell);
    // The ring from (1, 6) to (4, 3), each corner's quarter: along the far row, the far column,
    // the outer corner.
    EXPECT_EQ(firstRing, (std::vector<Cell>{{2, 6},
                                            {1, 5},
                                            {1, 6},  // left-top
                                            {3, 6},
                                            {4, 5},
                                            {4, 6},  // right-top
                                            {3, 3},
                                            {4, 4},
                                            {4, 3},  // right-bottom
                                            {2, 3},
                                            {1, 4},
                                            {1, 3}}));  // left-bottom

    // The left-top corner is the first done: at step 4 its quarter ring lies wholly outside.
    const auto& record = static_cast<const JellyBlastMatchDelay&>(*control_._effectMatchDelayList.front());
    for (std::int32_t step = 2; step <= 4; ++step) {
        EXPECT_FALSE(record.completeList[0]) << step;
        effectFrame();
    }
    EXPECT_EQ(record.completeList, (std::array<bool, 4>{true, false, false, false}));

    ASSERT_NE(effectFramesToEnd(), -1);
    // Every cell outside the cake is hit once, the farthest (distance 5) in step 5; step 6 hits
    // nothing and ends the blast.
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> hits;
    std::int32_t last = 0;
    for (const auto& [cell, at] : piecesStarted()) {
        ++hits[{cell.column, cell.row}];
        last = std::max(last, at);
    }
    EXPECT_EQ(hits.size(), 81u - 4u);
    for (const auto& [cell, count] : hits) EXPECT_EQ(count, 1) << cell.first << "," << cell.second;
    EXPECT_EQ(last, 5);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0], std::make_pair(static_cast<const ItemBase*>(cake), 6));
}

TEST_F(ElementBlastTest, JellyBlastPassesOverItsOwnKindButHitsTheOtherKind) {
    struct Case {
        const char* name;
        E exploding;
        E neighbour;
        bool neighbourHit;
    };
    const Case cases[] = {
        {"cake next to a cake", E::Ele_JellyCake, E::Ele_JellyCake, false},
        {"cake next to a bomb", E::Ele_JellyCake, E::Ele_JellyBomb, true},
        {"bomb next to a bomb", E::Ele_JellyBomb, E::Ele_JellyBomb, false},
        {"bomb next to a cake", E::Ele_JellyBomb, E::Ele_JellyCake, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overs.clear();
        boardWithBlocks({{2, 5}, {4, 5}});
        ItemBase* exploding = element(2, 5, c.exploding, c.exploding == E::Ele_JellyCake ? 2 : 8);
        ItemBase* neighbour = element(4, 5, c.neighbour, c.neighbour == E::Ele_JellyCake ? 2 : 8);
        const std::int32_t before = neighbour->ItemLevel();
        explode(*exploding);
        ASSERT_NE(effectFramesToEnd(), -1);
        EXPECT_EQ(neighbour->ItemLevel() < before, c.neighbourHit);
        ASSERT_EQ(overs.size(), 1u);
        EXPECT_EQ(overs[0].first, exploding);
    }
}

TEST_F(ElementBlastTest, JellyBlastEndsWithoutItsElementWhenTheElementHasGone) {
    boardWithBlocks({{0, 1}});
    ItemBase* cake = element(0, 1, E::Ele_JellyCake, 2);
    explode(*cake);
    pool_.deleteItem(cake);
    pool_.releaseDeletedObjects();
    ASSERT_NE(effectFramesToEnd(), -1);
    // The end is still reported, so the swap lock the trigger took comes back.
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0].first, nullptr);
}

TEST_F(ElementBlastTest, RandomPropHitsItsCellsAtOnceAndPassesOverAFallingPiece) {
    setBoard({"ABA"});
    element(2, 0, E::Ele_Ice, 1);
    at(2, 0)->DropState = DropState::DropState_Dropping;
    for (const std::int32_t c : {0, 2}) {
        pool_.increaseStateAtColumnRow(c, 0, ChessBoardStateEnum::ChessBoardState_SingleMatch, 1);
    }
    ASSERT_NE(control_.increaseDelayMatch(std::make_unique<RandomPropMatchDelay>(
                  std::vector<Cell>{{0, 0}, {-1, -1}, {2, 0}}, kFrame, pool_.uuidCreator())),
              nullptr);
    effectFrame();
    EXPECT_TRUE(control_._effectMatchDelayList.empty());
    const auto started = postedOf(MsgDispatchType::Msg_PiecesMatch);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].cell, Cell(0, 0));
    EXPECT_EQ(started[0].matchWay, MatchWayEnum::MatchWay_RandomPosProp);
    // The falling piece's cell: its ice takes the hit instead.
    const auto itemHits = postedOf(MsgDispatchType::Msg_ItemMatch);
    ASSERT_EQ(itemHits.size(), 1u);
    EXPECT_EQ(itemHits[0].cell, Cell(2, 0));
    EXPECT_EQ(at(2, 0)->MatchState, MatchState::MatchState_None);
    for (const std::int32_t c : {0, 1, 2}) {
        EXPECT_EQ(stateCount(c, 0, ChessBoardStateEnum::ChessBoardState_SingleMatch), 0) << c;
    }
}

TEST_F(ElementBlastTest, MagicStoneWhoseShowIsShorterThanItsWaitEndsTheFrameAfterItsStrike) {
    config().Cof_MagicStoneMatchWaitTime = 2 * kFrame;
    config().Cof_MagicStoneBombGapTime = kFrame;
    setBoard({"ABA", "B.B", "ABA"});
    auto* stone = static_cast<ItemMagicStone*>(
        element(1, 1, E::Ele_MagicStone, 1, static_cast<std::int32_t>(DirectionTypeEnum::Direction_Top)));
    control_.itemIntoMatchStart(*stone, MatchInfoDef(MatchTypeEnum::MatchType_Bomb));
    ASSERT_TRUE(stone->NeedShowMagic);
    EXPECT_EQ(effectFramesToEnd(), 3);
    // The fan within the board: (0, 1), (2, 1), (0, 2), (1, 2), (2, 2); all struck in frame 2.
    const auto started = piecesStarted();
    EXPECT_EQ(started.size(), 5u);
    for (const auto& [cell, at] : started) EXPECT_EQ(at, 2) << cell.column << "," << cell.row;
    EXPECT_FALSE(stone->NeedShowMagic);
}

}  // namespace element_blast_test
}  // namespace m3
