// Jelly cakes and jelly bombs: how they count hits, when their controls set them off and how an
// explosion holds the board until it ends.
#include "engine/elements/JellyBombControl.h"
#include "engine/elements/JellyCakeControl.h"
#include "engine/items/ItemJellyBomb.h"
#include "engine/items/ItemJellyCake.h"
#include "engine/match/JellyBlastMatchDelay.h"
#include "engine/tests/EffectBlastTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace jelly_test {

using E = MyElement;
using MT = MatchTypeEnum;
using Cell = CoordinateInt;

// Offsets from the main part, with rows falling downwards. A block at (1, 4) covers (1, 4), (2,
// 4), (2, 3) and (1, 3), so a main part needs a column to its right and a row below it.
const Cell kParts[] = {{0, 0}, {1, 0}, {1, -1}, {0, -1}};  // left-top, right-top, right-bottom, left-bottom

class JellyTest : public EffectBlastFixture {
public:
    // The wait, gap and recover times are cut to one frame, so an explosion runs through in few
    // frames. Both controls get control_ as their match service and no second service.
    JellyTest() {
        config().Cof_JellyCakeBombMatchWaitTime = kFrame;
        config().Cof_JellyCakeBombMatchGapTime = kFrame;
        config().Cof_MatchRecoverTime_JellyCake = kFrame;
        config().Cof_MatchRecoverTime_JellyBomb = kFrame;
        cakes_.setMatchServices(&control_, nullptr);
        bombs_.setMatchServices(&control_, nullptr);
        context_.msgDispatch().registMsgReceive(starts_);
        // A 6 x 6 board of pieces around the blocks' cells.
        setBoard({"ABABAB", "BABABA", "ABABAB", "BABABA", "ABABAB", "BABABA"});
    }
    // starts_ belongs to this class and is destroyed before the inherited context_, so it must
    // leave the dispatcher first.
    ~JellyTest() override { context_.msgDispatch().removeMsgReceive(starts_); }

    // Passes the end of an explosion to the control under test that started it; the bomb version
    // below does the same for its own kind.
    void jellyCakeBombOver(ItemJellyCake* jellyCake) override { cakes_.jellyCakeBombOver(jellyCake); }
    void jellyBombBombOver(ItemJellyBomb* jellyBomb) override { bombs_.jellyBombBombOver(jellyBomb); }

    // A block with its left-top part at (c, r), on cells emptied of their pieces.
    ItemMultiLink* block(E kind, std::int32_t c, std::int32_t r) {
        // The four pieces are deleted and released before the block is made, so the block does not
        // share its cells with them. A cake gets level 2, which counts for each part, while a bomb
        // gets level 8, one pool for all its parts.
        for (const Cell& d : kParts) {
            pool_.deletePieces(at(c + d.column, r + d.row));
        }
        pool_.releaseDeletedObjects();
        return static_cast<ItemMultiLink*>(element(c, r, kind, kind == E::Ele_JellyCake ? 2 : 8));
    }
    // One effect hit on a cell; true when an item took a level. The recover windows run out after.
    bool hitCell(Cell cell) {
        // An accepted hit is recognised by a new Msg_ItemMatch, not by a level, as a cake keeps a
        // level for each part and a bomb a shared one. One comparison therefore serves both kinds.
        const std::size_t before = postedOf(MsgDispatchType::Msg_ItemMatch).size();
        control_.fixedPosHappenEffectMatch(MatchInfoDef(MT::MatchType_Bomb), cell.column, cell.row, true);
        return postedOf(MsgDispatchType::Msg_ItemMatch).size() > before;
    }
    // Clears the recover state of all linked parts directly, without running frames, so that the
    // next hit on the block can be accepted.
    void endRecoverWindows(ItemMultiLink& main) {
        for (const ItemMultiLinkRef& ref : main.getAllObject()) {
            ref->MatchRecoverState = MatchRecoverState::MatchRecover_None;
        }
    }
    // Takes an index from 0 to 3 in the order of kParts. With the main part at (1, 4), index 2
    // gives (2, 3).
    static Cell partCell(const ItemBase& main, std::size_t i) {
        return {main.Column + kParts[i].column, main.Row + kParts[i].row};
    }

    // The start messages, as (main part, number of other parts) when posted.
    class StartLog : public MsgDispatchDelegate {
    public:
        // The two start messages are separate types with their own fields, so each is cast only
        // after its type is known. Both end up in the same list, in the order they were posted.
        void receiveMsg(MsgDispatchType type, const MsgBase& msg) override {
            if (type == MsgDispatchType::Msg_JellyCakeBombStart) {
                const auto& m = static_cast<const MsgJellyCakeBombStart&>(msg);
                starts.push_back({m.realityJellyCake, m.otherJellyCakeList->size()});
            } else if (type == MsgDispatchType::Msg_JellyBombBombStart) {
                const auto& m = static_cast<const MsgJellyBombBombStart&>(msg);
                starts.push_back({m.realityJellyBomb, m.otherJellyBombList->size()});
            }
        }
        std::vector<std::pair<const ItemBase*, std::size_t>> starts;
    };

    JellyCakeControl cakes_{pool_};
    JellyBombControl bombs_{pool_};
    StartLog starts_;
};

// Works through the cells one after another. Each of the first three takes two hits and refuses a
// third; the last one takes two, and the second of these makes the cake ready. That is 11 hits
// tried and 2 x 4 = 8 accepted.
TEST_F(JellyTest, JellyCakeTakesEightHitsTwoOnEachCellAndAnEmptyCellTakesNoMore) {
    ItemMultiLink* cake = block(E::Ele_JellyCake, 1, 4);
    std::int32_t accepted = 0;
    // Three hits on each cell in turn: the third finds it empty and passes by.
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::int32_t n = 0; n < 3; ++n) {
            SCOPED_TRACE("cell " + std::to_string(i) + " hit " + std::to_string(n + 1));
            EXPECT_EQ(hitCell(partCell(*cake, i)), n < 2);
            accepted += n < 2 ? 1 : 0;
            // Without this the next hit would fall into the recover window of the last one, and a
            // refusal would say nothing about an empty cell.
            endRecoverWindows(*cake);
            // Not ready before its last cell is empty.
            EXPECT_EQ(cakes_.checkJellyCakeTrigger(), i == 3 && n >= 1);
            // The check just above has set the cake off, so the third hit on the last cell is left
            // out.
            if (i == 3 && n >= 1) break;
        }
    }
    EXPECT_EQ(accepted, 8);
    EXPECT_EQ(cake->MatchState, MatchState::MatchState_Matching);
    // One start message, naming the main part and the three others. No frame has run since, so the
    // count of 0 below shows that the cake leaves the register when it is triggered, not when its
    // explosion ends.
    EXPECT_EQ(starts_.starts, (std::vector<std::pair<const ItemBase*, std::size_t>>{{cake, 3u}}));
    EXPECT_EQ(pool_.getElementCount(E::Ele_JellyCake), 0);
}

// The level belongs to the whole block: a hit on part 2 lowers it from 8 to 7, and a hit on part 0
// in the same window is refused. Seven more windows with one hit each, on parts 0, 1, 2, 3, 0, 1,
// 2, bring it to 0.
TEST_F(JellyTest, JellyBombSharesOnePoolAndTakesOneHitPerRecoverWindow) {
    ItemMultiLink* bomb = block(E::Ele_JellyBomb, 1, 4);
    // Two hits in one window, on different cells: the second is refused.
    EXPECT_TRUE(hitCell(partCell(*bomb, 2)));
    EXPECT_FALSE(hitCell(partCell(*bomb, 0)));
    EXPECT_EQ(bomb->ItemLevel(), 7);
    for (std::int32_t n = 0; n < 7; ++n) {
        endRecoverWindows(*bomb);
        // Asked before each hit, at levels 7 down to 1, so a bomb must not go off while any level
        // is left.
        EXPECT_FALSE(bombs_.checkJellyBombTrigger());
        EXPECT_TRUE(hitCell(partCell(*bomb, static_cast<std::size_t>(n % 4))));
    }
    EXPECT_EQ(bomb->ItemLevel(), 0);
    for (const ItemMultiLinkRef& part : bomb->getAllObject()) EXPECT_EQ(part->ItemLevel(), 0);
    EXPECT_TRUE(bombs_.checkJellyBombTrigger());
}

TEST_F(JellyTest, ExplosionLocksSwapsUntilItEndsThenTheBlockLeavesTheBoard) {
    for (const E kind : {E::Ele_JellyCake, E::Ele_JellyBomb}) {
        SCOPED_TRACE(static_cast<int>(kind));
        setBoard({"ABABAB", "BABABA", "ABABAB", "BABABA", "ABABAB", "BABABA"});
        ItemMultiLink* main = block(kind, 2, 3);
        // Empties the parts directly instead of hitting them, so no hit messages or recover
        // windows come before the explosion.
        for (const ItemMultiLinkRef& part : main->getAllObject()) part->setItemLevel(0);
        const bool triggered =
            kind == E::Ele_JellyCake ? cakes_.checkJellyCakeTrigger() : bombs_.checkJellyBombTrigger();
        ASSERT_TRUE(triggered);
        // Checked before the entry at index 0 is read. The trigger queues a single delayed match
        // for the block, not one for each part.
        ASSERT_EQ(control_._effectMatchDelayList.size(), 1u);
        EXPECT_FALSE(control_._effectMatchDelayList[0]->matchInfo.attackJam);
        EXPECT_TRUE(pool_.isGlobalSwapLocked());
        ASSERT_NE(effectFramesToEnd(), -1);
        EXPECT_FALSE(pool_.isGlobalSwapLocked());
        for (const ItemMultiLinkRef& part : main->getAllObject()) {
            EXPECT_EQ(part->MatchState, MatchState::MatchState_MatchOver);
        }
        // Every piece of the 6 x 6 board outside the block was hit.
        EXPECT_EQ(piecesStarted().size(), 32u);
        // Drops the messages of the first kind, so that none are left over when the second is
        // tried.
        posted.clear();
    }
}

TEST_F(JellyTest, ExplosionCarriesJamOnlyWhenAllFourCellsHoldJam) {
    for (const std::size_t jammed : {3u, 4u}) {
        SCOPED_TRACE(std::to_string(jammed) + " cells with jam");
        setBoard({"ABABAB", "BABABA", "ABABAB", "BABABA", "ABABAB", "BABABA"});
        // The explosion of the previous round was started but never run to its end, so its entry
        // has to go before the size can be checked to be 1.
        control_._effectMatchDelayList.clear();
        ItemMultiLink* main = block(E::Ele_JellyCake, 2, 3);
        // Fills the cells in the order of kParts; with three of them the left-bottom cell stays
        // clean, and that alone must keep attackJam false.
        for (std::size_t i = 0; i < jammed; ++i) {
            const Cell cell = partCell(*main, i);
            element(cell.column, cell.row, E::Ele_Jam);
        }
        for (const ItemMultiLinkRef& part : main->getAllObject()) part->setItemLevel(0);
        ASSERT_TRUE(cakes_.checkJellyCakeTrigger());
        ASSERT_EQ(control_._effectMatchDelayList.size(), 1u);
        EXPECT_EQ(control_._effectMatchDelayList[0]->matchInfo.attackJam, jammed == 4);
    }
}

TEST_F(JellyTest, ReadyBlocksStartOnePerCallUnlessTheyTriggerImmediately) {
    for (const bool immediately : {false, true}) {
        SCOPED_TRACE(immediately ? "immediately" : "through the element functions");
        config().Cof_JellyBombTriggerImmediately = immediately;
        setBoard({"ABABAB", "BABABA", "ABABAB", "BABABA", "ABABAB", "BABABA"});
        control_._effectMatchDelayList.clear();
        starts_.starts.clear();
        // The two blocks lie apart: the first covers columns 0 and 1 in rows 5 and 4, the second
        // columns 3 and 4 in rows 2 and 1. Emptying the main part is enough here, as a bomb's
        // level is shared.
        ItemMultiLink* first = block(E::Ele_JellyBomb, 0, 5);
        ItemMultiLink* second = block(E::Ele_JellyBomb, 3, 2);
        first->setItemLevel(0);
        second->setItemLevel(0);
        if (immediately) {
            bombs_.update(kFrame);  // both in the same frame
            EXPECT_EQ(starts_.starts.size(), 2u);
        } else {
            bombs_.update(kFrame);  // the frame hook does nothing
            EXPECT_TRUE(starts_.starts.empty());
            // Each call starts one block, the one placed first going first. The third call finds
            // none ready and returns false, while the log stays at two starts.
            EXPECT_TRUE(bombs_.checkJellyBombTrigger());
            ASSERT_EQ(starts_.starts.size(), 1u);
            EXPECT_EQ(starts_.starts[0].first, first);
            EXPECT_TRUE(bombs_.checkJellyBombTrigger());
            EXPECT_FALSE(bombs_.checkJellyBombTrigger());
            EXPECT_EQ(starts_.starts.size(), 2u);
        }
        ASSERT_NE(effectFramesToEnd(200), -1);
        // Two explosions were under way, so the swap lock has to be gone once both have ended.
        EXPECT_FALSE(pool_.isGlobalSwapLocked());
    }
}

}  // namespace jelly_test
}  // namespace m3
