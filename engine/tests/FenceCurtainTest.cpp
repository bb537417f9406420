// Fence hits and timers (ItemFenceControl) and curtain counting and opening (ItemCurtainControl)
// on a live 9 by 9 board model.
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDefine.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/elements/ItemCurtainControl.h"
#include "engine/elements/ItemFenceControl.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemFence.h"
#include "engine/level/LevelDataLoader.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace fence_curtain_test {

// Rows grow upward here: the cases below treat the top of (2, 2) and the bottom of (2, 3) as one
// wall, so kTop leads to the next higher row and kBottom to the next lower one.
constexpr CoordinateInt kTop = MatchDefine::CoorDirection_Top;
constexpr CoordinateInt kBottom = MatchDefine::CoorDirection_Bottom;
constexpr CoordinateInt kLeft = MatchDefine::CoorDirection_Left;
constexpr CoordinateInt kRight = MatchDefine::CoorDirection_Right;

// The fence factory's side codes.
enum FenceSide : std::int32_t { SideRight = 1, SideBottom = 2, SideLeft = 3, SideTop = 4 };

// Every Msg_ItemMatch, as the item, the hit's kind and the item's level at the post.
class ItemMatchLog : public MsgDispatchDelegate {
public:
    // The item is kept only to be compared by address. The level is copied while the message is
    // handled, because a later hit on the same item would otherwise change what an earlier entry
    // appears to say.
    struct Hit {
        const ItemBase* item;
        MatchTypeEnum matchType;
        std::int32_t level;
    };
    // The type test has to come before the static_cast, since only Msg_ItemMatch carries a
    // MsgItemMatch. A message without an item is still logged, with level -1, so the number of
    // entries equals the number of posts.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType != MsgDispatchType::Msg_ItemMatch) {
            return;
        }
        const auto& msg = static_cast<const MsgItemMatch&>(msgData);
        hits.push_back(
            {msg.matchItem, msg.matchType, msg.matchItem != nullptr ? msg.matchItem->ItemLevel() : -1});
    }
    std::vector<Hit> hits;
};

class FenceCurtainTest : public MatchDataPoolFixture {
public:
    // The log is a member and the context belongs to the base fixture. Both are alive in the
    // constructor and destructor bodies, so the delegate is registered after it exists and removed
    // before it is destroyed.
    FenceCurtainTest() { context_.msgDispatch().registMsgReceive(log_); }
    ~FenceCurtainTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    // The default level 2 leaves a fence standing after one hit, so a test can tell a lowered
    // fence (2 to 1) from a broken one (1 to 0).
    ItemFence* fence(std::int32_t column, std::int32_t row, FenceSide side, std::int32_t level = 2) {
        return static_cast<ItemFence*>(element(column, row, MyElement::Ele_Fence, level, side));
    }
    // Compares addresses and does not read the block, so a test can still ask about an element
    // after the control has taken it off the board.
    bool isRegistered(const BlockBase* block, MyElement kind) const {
        for (const auto& ref : *pool_.getElementList(kind)) {
            if (ref.get() == block) return true;
        }
        return false;
    }
    // Answers for the cell's own item list, while isRegistered answers for the pool's list by
    // element kind. A removal has to clear both, so the removal tests ask each of them.
    bool isInCell(const ItemBase* item, std::int32_t column, std::int32_t row) {
        for (const ItemBase* held : itemsAt(column, row)) {
            if (held == item) return true;
        }
        return false;
    }
    // The given cell is the curtain's upper left corner and the area runs right and down: 2 by 2
    // at (2, 6) covers columns 2 to 3 and rows 5 to 6. A count of 0 makes a curtain that is
    // already full and starts opening on the first update.
    ItemCurtain* curtainOf(std::int32_t column, std::int32_t row, std::int32_t width, std::int32_t height,
                           PiecesType type, std::int32_t count) {
        ItemCurtain* made = curtain(column, row, width, height);
        made->CollectType = type;
        made->CollectCount = count;
        return made;
    }
    // A loose matched piece (not on the board) of the colour and effect.
    Pieces& matched(PiecesType type, PiecesEffectType effect = PiecesEffectType::PiecesEffect_None) {
        // Each piece sits behind its own unique_ptr, so a reference handed out earlier stays valid
        // when the vector grows. The pieces live as long as the fixture.
        loose_.push_back(std::make_unique<Pieces>(pool_.uuidCreator()));
        Pieces& p = *loose_.back();
        p.PiecesType = type;
        p.changePiecesEffect(effect);
        return p;
    }
    // Frames of dTime until the control is complete; the frames it took, or -1 past the limit.
    template <class Control>
    std::int32_t updatesUntilComplete(Control& control, float dTime, std::int32_t limit = 1000) {
        // The check comes before the update, so a control that is already complete gives 0, and a
        // result of n means that exactly n updates were needed.
        for (std::int32_t n = 0; n <= limit; ++n) {
            if (control.handleComplete()) return n;
            control.update(dTime);
        }
        return -1;
    }

    // A horizontal match is the default hit. The tests that look at the kind compare it with the
    // logged matchType, which shows that the hit's own info reaches the message.
    const MatchInfoDef lineHit_{MatchTypeEnum::MatchType_Horizontal};
    ItemMatchLog log_;
    ItemFenceControl fences_{pool_};
    ItemCurtainControl curtains_{pool_};
    std::vector<std::unique_ptr<Pieces>> loose_;
};

// ---- Fences ----

TEST_F(FenceCurtainTest, FenceOnASideIsHitFromEitherCellItSeparates) {
    // The fence is filed under one cell and side (stored, side), while the hit is asked from
    // another pair (hitCell, hitSide). The two may name the same wall from its two sides.
    struct Case {
        const char* name;
        CoordinateInt stored;
        FenceSide side;
        CoordinateInt hitCell;
        CoordinateInt hitSide;
        bool hit;
    };
    // A wall has two names: the right of (3, 4) is also the left of (4, 4). The last four cases
    // name a different wall or none, among them the right of (4, 4), which lies one column further
    // on.
    const Case cases[] = {
        {"right of (3, 4) from its own cell", {3, 4}, SideRight, {3, 4}, kRight, true},
        {"right of (3, 4) from the left of (4, 4)", {3, 4}, SideRight, {4, 4}, kLeft, true},
        {"left of (4, 4) from the right of (3, 4)", {4, 4}, SideLeft, {3, 4}, kRight, true},
        {"top of (2, 2) from the bottom of (2, 3)", {2, 2}, SideTop, {2, 3}, kBottom, true},
        {"bottom of (2, 3) from the top of (2, 2)", {2, 3}, SideBottom, {2, 2}, kTop, true},
        {"right edge of the board from the cell past it", {8, 4}, SideRight, {9, 4}, kLeft, true},
        {"right of (3, 4) is not its left", {3, 4}, SideRight, {3, 4}, kLeft, false},
        {"right of (3, 4) is not the right of (4, 4)", {3, 4}, SideRight, {4, 4}, kRight, false},
        {"top of (2, 2) is not seen sideways", {2, 2}, SideTop, {3, 2}, kLeft, false},
        {"a diagonal is no side", {3, 4}, SideRight, {3, 4}, MatchDefine::CoorDirection_TopRight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());  // a fresh board per case
        // The log outlives a case, so without clearing it the size checks below would also count
        // the hits of earlier cases.
        log_.hits.clear();
        ItemFence* f = fence(c.stored.column, c.stored.row, c.side, 2);
        ASSERT_NE(f, nullptr);
        fences_.tryMatchItemFence(lineHit_, c.hitCell.column, c.hitCell.row, c.hitSide);
        // A miss must leave both traces untouched: the level stays at 2 and no message is posted.
        if (!c.hit) {
            EXPECT_EQ(f->ItemLevel(), 2);
            EXPECT_TRUE(log_.hits.empty());
            continue;
        }
        EXPECT_EQ(f->ItemLevel(), 1);
        EXPECT_TRUE(f->isMatchStateNone()) << "a level left: still standing";
        ASSERT_EQ(log_.hits.size(), 1u);
        EXPECT_EQ(log_.hits[0].item, f);
        EXPECT_EQ(log_.hits[0].matchType, MatchTypeEnum::MatchType_Horizontal);
        EXPECT_EQ(log_.hits[0].level, 1) << "posted after the hit";
    }
}

// A horizontal line from (0, 4) to the right hits, in each cell it enters, the fence on the
// side it came from: the fence on the right of (3, 4) is met as the left of (4, 4).
TEST_F(FenceCurtainTest, LineCrossingLowersTheFenceOnceEachAndTheBrokenFenceLeavesAfterItsTime) {
    ItemFence* f = fence(3, 4, SideRight, 2);
    // Same column and side but two rows higher. It is the control sample: a sweep along row 4 must
    // leave it at level 2, and it is the one fence still counted at the end.
    ItemFence* elsewhere = fence(3, 6, SideRight, 2);
    ASSERT_NE(f, nullptr);
    const std::int32_t score = pool_.CurrentScore;
    const auto sweep = [&] {
        // Of the eight cells asked, only c = 4 meets the fence, as the left side of (4, 4). One
        // sweep is therefore exactly one hit, and two sweeps take the fence from 2 to 0.
        for (std::int32_t c = 1; c <= 8; ++c) fences_.tryMatchItemFence(lineHit_, c, 4, kLeft);
    };

    sweep();
    EXPECT_EQ(f->ItemLevel(), 1);
    EXPECT_TRUE(fences_.handleComplete()) << "a fence with levels left holds nothing";
    sweep();
    EXPECT_EQ(f->ItemLevel(), 0);
    EXPECT_EQ(f->MatchState, MatchState::MatchState_Matching);
    // The hit that reaches level 0 also loads the timer with the full break time. From here on
    // update() counts it down and handleComplete() reports the turn as held.
    EXPECT_FLOAT_EQ(f->MatchProcessTime, config().Cof_MatchTime_ItemFence);
    EXPECT_FALSE(fences_.handleComplete());
    sweep();  // a matching fence takes no more hits
    ASSERT_EQ(log_.hits.size(), 2u);
    EXPECT_EQ(log_.hits[1].level, 0);
    EXPECT_EQ(elsewhere->ItemLevel(), 2);
    EXPECT_EQ(pool_.CurrentScore, score) << "fences score nothing";

    // 0.25 s of matching in 0.1 s frames: over on the third, off the board on the fourth.
    ASSERT_FLOAT_EQ(config().Cof_MatchTime_ItemFence, 0.25f);
    // The time left goes 0.25, 0.15, 0.05 and then -0.05. It is still above zero after two frames,
    // so the state changes to MatchOver only in the third.
    fences_.update(0.1f);
    fences_.update(0.1f);
    EXPECT_EQ(f->MatchState, MatchState::MatchState_Matching);
    fences_.update(0.1f);
    EXPECT_EQ(f->MatchState, MatchState::MatchState_MatchOver);
    // Being over and being removed are two separate steps: the fence stays in its cell, and keeps
    // holding the turn, until the following update takes it away.
    EXPECT_TRUE(isInCell(f, 3, 4));
    EXPECT_FALSE(fences_.handleComplete());
    fences_.update(0.1f);
    EXPECT_FALSE(isInCell(f, 3, 4));
    // Asked from the opposite cell on purpose: once the fence is gone, the wall must be open from
    // both sides.
    EXPECT_FALSE(pool_.checkItemFenceExist(4, 4, kLeft));
    EXPECT_EQ(pool_.getElementCount(MyElement::Ele_Fence), 1);
    EXPECT_TRUE(fences_.handleComplete());
    EXPECT_EQ(log_.hits.size(), 2u) << "leaving posts nothing";
}

TEST_F(FenceCurtainTest, FencesAreNeverHitWhenTheLevelSwitchesFenceMatchingOff) {
    struct Case {
        const char* name;
        // The text is pasted into the level string in front of "element", so each entry brings its
        // own trailing comma to keep the JSON well formed.
        const char* key;  // the level's "fenceMatchEnable" entry
        bool hit;
    };
    const Case cases[] = {
        {"switched off", R"("fenceMatchEnable": 2,)", false},
        {"switched on", R"("fenceMatchEnable": 1,)", true},
        {"other values keep the default (on)", R"("fenceMatchEnable": 0,)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.hits.clear();
        const std::string text =
            std::string(R"({"eVersion": 4, "column": 5, "row": 5, "colorEnable": [1, 1, 1],)") + c.key +
            R"("element": [[], [], [[], [49, 2, 1, 49, 1, 4]]]})";
        LevelDataLoader loader(pool_);
        ASSERT_TRUE(loader.loadLevelFromDataString(text).ok());
        // The level string puts two fences in the cell at column 1, row 2: one on its right with
        // level 2 and one on its top with level 1. Different levels let the hit count below tell
        // the two apart.
        ItemFence* right = pool_.getItemFence(1, 2, kRight);
        ItemFence* top = pool_.getItemFence(1, 2, kTop);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(top, nullptr);
        const std::array<CoordinateInt, 4> all = MatchDefine::FourCoorDirectionList;
        // More strikes than either fence can take, from its own cell and then from the neighbour.
        // With matching switched off, not one of them may count.
        for (int pass = 0; pass < 3; ++pass) fences_.tryMatchItemFence(lineHit_, 1, 2, all);
        fences_.tryMatchItemFence(lineHit_, 2, 2, kLeft);
        if (c.hit) {
            EXPECT_EQ(right->ItemLevel(), 0);
            EXPECT_EQ(top->ItemLevel(), 0);
            // First pass: right 2 to 1, top 1 to 0. Second pass: right 1 to 0, while the top is
            // already matching and ignores it. The third pass and the neighbour's strike find both
            // matching. That makes 2 + 1 = 3 hits.
            EXPECT_EQ(log_.hits.size(), 3u);
        } else {
            EXPECT_EQ(right->ItemLevel(), 2);
            EXPECT_EQ(top->ItemLevel(), 1);
            EXPECT_TRUE(log_.hits.empty());
            fences_.update(1.0f);
            EXPECT_TRUE(isInCell(right, 1, 2)) << "an unhit fence stays";
        }
    }
}

TEST_F(FenceCurtainTest, FenceIgnoresHitsWhileBusyAtLevelZeroOrAskedFromACurtainedCell) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing. The
        // fixture is passed in so that a case can add elements, and the fence so that it can
        // change its state.
        void (*prepare)(FenceCurtainTest&, ItemFence&);
        CoordinateInt hitCell;
        CoordinateInt hitSide;
        bool hit;
    };
    // The curtain at (2, 5), 2 by 2, spans columns 2 to 3 and rows 4 to 5. It covers (3, 4), the
    // fence's own cell, and leaves (4, 4) on the other side of the wall open.
    const Case cases[] = {
        {"at rest", [](FenceCurtainTest&, ItemFence&) {}, {3, 4}, kRight, true},
        {"matching",
         [](FenceCurtainTest&, ItemFence& f) { f.MatchState = MatchState::MatchState_Matching; },
         {3, 4},
         kRight,
         false},
        {"over",
         [](FenceCurtainTest&, ItemFence& f) { f.MatchState = MatchState::MatchState_MatchOver; },
         {3, 4},
         kRight,
         false},
        {"recovering",
         [](FenceCurtainTest&, ItemFence& f) {
             // The recovery state alone marks the fence as busy. Its match state and level are
             // left as they were, so nothing else can be the reason for the refused hit.
             f.MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
             f.MatchRecoverTime = 0.5f;
         },
         {3, 4},
         kRight,
         false},
        {"level 0", [](FenceCurtainTest&, ItemFence& f) { f.setItemLevel(0); }, {3, 4}, kRight, false},
        {"asked from a cell under a curtain",
         [](FenceCurtainTest& t, ItemFence&) { t.curtain(2, 5, 2, 2); },
         {3, 4},
         kRight,
         false},
        // The curtain test is on the asked cell only: the neighbour outside still reaches the wall.
        {"asked from the open neighbour of a curtained cell",
         [](FenceCurtainTest& t, ItemFence&) { t.curtain(2, 5, 2, 2); },
         {4, 4},
         kLeft,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pool_.setBoardSize(9, 9).ok());
        log_.hits.clear();
        ItemFence* f = fence(3, 4, SideRight, 2);
        c.prepare(*this, *f);
        // Read after prepare, because the level 0 case has already changed it: the expected level
        // there is 0, not the 2 the fence was created with.
        const std::int32_t before = f->ItemLevel();
        fences_.tryMatchItemFence(lineHit_, c.hitCell.column, c.hitCell.row, c.hitSide);
        EXPECT_EQ(f->ItemLevel(), c.hit ? before - 1 : before);
        EXPECT_EQ(log_.hits.size(), c.hit ? 1u : 0u);
    }
}

TEST_F(FenceCurtainTest, ListFormHitsEachSideInListOrder) {
    ItemFence* top = fence(4, 4, SideTop, 2);
    ItemFence* left = fence(3, 4, SideRight, 2);  // seen from (4, 4) as its left side
    ItemFence* right = fence(4, 4, SideRight, 2);
    const MatchInfoDef bomb(MatchTypeEnum::MatchType_Bomb);
    // The order differs from the order of creation (top, left, right), so the log shows that the
    // list decides. The bottom has no fence yet and is passed over, which leaves three hits for
    // four sides.
    const std::vector<CoordinateInt> order{kRight, kBottom, kTop, kLeft};
    fences_.tryMatchItemFence(bomb, 4, 4, order);
    ASSERT_EQ(log_.hits.size(), 3u);
    EXPECT_EQ(log_.hits[0].item, right);
    EXPECT_EQ(log_.hits[1].item, top);
    EXPECT_EQ(log_.hits[2].item, left);
    for (const auto& hit : log_.hits) EXPECT_EQ(hit.matchType, MatchTypeEnum::MatchType_Bomb);

    // A side listed twice is struck twice while the first hit leaves it standing and idle.
    ItemFence* bottom = fence(4, 4, SideBottom, 3);
    const std::vector<CoordinateInt> twice{kBottom, kBottom, kTop, kTop};
    fences_.tryMatchItemFence(bomb, 4, 4, twice);
    EXPECT_EQ(bottom->ItemLevel(), 1);
    EXPECT_EQ(top->ItemLevel(), 0) << "the second strike finds it matching";
    EXPECT_EQ(top->MatchState, MatchState::MatchState_Matching);
    // The second call adds three hits to the earlier three: the bottom goes 3 to 2 to 1, and the
    // top, already at 1, goes to 0 and refuses its second strike.
    EXPECT_EQ(log_.hits.size(), 6u);
}

// Fences in registry order: one recovering, one over, one matching right behind it. The walk
// must reach the fence after a removed one in the same update.
TEST_F(FenceCurtainTest, FenceTimersRunForEveryFenceAndRemovalDoesNotSkipTheNext) {
    ItemFence* recovering = fence(1, 1, SideRight);
    ItemFence* over = fence(2, 2, SideTop);
    ItemFence* behind = fence(5, 5, SideLeft);
    ItemFence* idle = fence(6, 6, SideBottom);
    recovering->MatchRecoverState = MatchRecoverState::MatchRecover_Ing;
    recovering->MatchRecoverTime = 0.15f;
    // Set to MatchOver by hand so that the very first update removes this fence while the walk
    // over the list is still going on.
    over->MatchState = MatchState::MatchState_MatchOver;
    behind->MatchState = MatchState::MatchState_Matching;
    behind->MatchProcessTime = 0.15f;

    EXPECT_FALSE(fences_.handleComplete());
    fences_.update(0.1f);
    EXPECT_FALSE(isRegistered(over, MyElement::Ele_Fence));
    EXPECT_FALSE(isInCell(over, 2, 2));
    // 0.15 - 0.1 = 0.05. Had the walk stepped over the entry that moved into the removed one's
    // place, the value would still be 0.15.
    EXPECT_NEAR(behind->MatchProcessTime, 0.05f, 1e-6f) << "the fence after the removed one ran too";
    EXPECT_NEAR(recovering->MatchRecoverTime, 0.05f, 1e-6f);
    EXPECT_FALSE(fences_.handleComplete());

    // Both timers go from 0.05 to -0.05 in this update. The recovering fence returns to rest and
    // stays on the board, whereas the matching one turns to MatchOver and is removed by the next
    // update.
    fences_.update(0.1f);
    EXPECT_TRUE(recovering->isMatchRecoverStateNone()) << "the window ends at 0 or below";
    EXPECT_EQ(behind->MatchState, MatchState::MatchState_MatchOver);
    fences_.update(0.1f);
    EXPECT_FALSE(isRegistered(behind, MyElement::Ele_Fence));
    EXPECT_TRUE(isRegistered(recovering, MyElement::Ele_Fence));
    EXPECT_TRUE(isRegistered(idle, MyElement::Ele_Fence));
    EXPECT_TRUE(fences_.handleComplete());
}

TEST_F(FenceCurtainTest, FenceControlWithoutFencesIsCompleteAndHitsNothing) {
    fences_.tryMatchItemFence(lineHit_, 4, 4, kRight);
    fences_.tryMatchItemFence(lineHit_, -1, 20, kTop);  // off the board: nothing to find
    fences_.update(0.1f);
    EXPECT_TRUE(fences_.handleComplete());
    EXPECT_TRUE(log_.hits.empty());
}

TEST_F(FenceCurtainTest, AFenceFiledAfterACompleteAnswerWithoutFencesHoldsTheTurnWhileItBreaks) {
    // The question is asked before the fence exists on purpose. If the control kept this answer
    // instead of looking at the board again, the last check would wrongly let the turn go on.
    EXPECT_TRUE(fences_.handleComplete());  // no fence on the board
    ItemFence* f = fence(3, 4, SideRight, 1);
    ASSERT_NE(f, nullptr);
    // The fence has a single level, so this one hit, coming from the far side of the wall, breaks
    // it at once.
    fences_.tryMatchItemFence(lineHit_, 4, 4, kLeft);
    ASSERT_EQ(f->MatchState, MatchState::MatchState_Matching);
    EXPECT_FALSE(fences_.handleComplete());
}

// ---- Curtains ----

TEST_F(FenceCurtainTest, MatchedPiecesGoToTheFirstCurtainOfTheirColourUntilItIsFull) {
    // Two curtains want colour A, and the one created first has to fill up first. Their counts of
    // 2 and 1 mean that three A pieces are taken and the fourth finds no curtain.
    ItemCurtain* firstA = curtainOf(0, 8, 2, 2, PiecesType::PiecesType_A, 2);
    ItemCurtain* b = curtainOf(3, 8, 2, 2, PiecesType::PiecesType_B, 1);
    ItemCurtain* secondA = curtainOf(6, 8, 2, 2, PiecesType::PiecesType_A, 1);
    struct Step {
        PiecesType type;
        const ItemCurtain* takenBy;  // null: not counted
    };
    const Step steps[] = {
        {PiecesType::PiecesType_A, firstA},  {PiecesType::PiecesType_C, nullptr},
        {PiecesType::PiecesType_A, firstA},  {PiecesType::PiecesType_B, b},
        {PiecesType::PiecesType_A, secondA}, {PiecesType::PiecesType_A, nullptr},
        {PiecesType::PiecesType_B, nullptr},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Pieces& p = matched(steps[i].type);
        // The control lowers the curtain's count and also writes the curtain's kind and id into
        // the piece. An uncounted piece keeps Ele_None and id 0, so the tag tells which curtain
        // took it.
        curtains_.completePiecesCollect(p);
        if (steps[i].takenBy == nullptr) {
            EXPECT_EQ(p.CompleteElementCollectType, MyElement::Ele_None);
            EXPECT_EQ(p.CompleteElementCollectID, 0u);
        } else {
            EXPECT_EQ(p.CompleteElementCollectType, MyElement::Ele_Curtain);
            EXPECT_EQ(p.CompleteElementCollectID, steps[i].takenBy->ObjUUID());
        }
    }
    EXPECT_EQ(firstA->CollectCount, 0);
    EXPECT_EQ(b->CollectCount, 0);
    EXPECT_EQ(secondA->CollectCount, 0);
}

TEST_F(FenceCurtainTest, GiftAndDicePiecesAndCurtainsOutsideTheZoneCollectNothing) {
    using EF = PiecesEffectType;
    ItemCurtain* inside = curtainOf(1, 6, 1, 1, PiecesType::PiecesType_A, 5);
    ItemCurtain* outside = curtainOf(7, 6, 1, 1, PiecesType::PiecesType_B, 5);
    // An oversize board's current window: columns 0..5.
    globals().MZ_StartColumn = 0;
    // Column 7, the anchor of the B curtain, lies past the end column 5, while column 1 lies
    // inside the window.
    globals().MZ_EndColumn = 5;
    struct Case {
        const char* name;
        PiecesType type;
        EF effect;
        bool counted;
    };
    const Case cases[] = {
        {"plain", PiecesType::PiecesType_A, EF::PiecesEffect_None, true},
        {"chameleon", PiecesType::PiecesType_A, EF::PiecesEffect_Chameleon, true},
        {"gift", PiecesType::PiecesType_A, EF::PiecesEffect_Gift, false},
        {"dice", PiecesType::PiecesType_A, EF::PiecesEffect_Dice, false},
        {"anchor outside the zone", PiecesType::PiecesType_B, EF::PiecesEffect_None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case because the counted ones lower it: plain takes 5 to 4 and
        // chameleon 4 to 3, and the remaining cases must leave it at 3.
        const std::int32_t insideBefore = inside->CollectCount;
        Pieces& p = matched(c.type, c.effect);
        // Makes sure the piece really carries the effect. Otherwise a gift or dice case would in
        // truth be testing a plain piece.
        ASSERT_EQ(p.getEffectType(), c.effect);
        curtains_.completePiecesCollect(p);
        EXPECT_EQ(inside->CollectCount, insideBefore - (c.counted ? 1 : 0));
        EXPECT_EQ(p.CompleteElementCollectType, c.counted ? MyElement::Ele_Curtain : MyElement::Ele_None);
    }
    EXPECT_EQ(outside->CollectCount, 5);
}

TEST_F(FenceCurtainTest, ChainCountsOnlyItsPiecesThatWereNotResistedNorGifts) {
    ItemCurtain* c = curtainOf(2, 6, 2, 2, PiecesType::PiecesType_C, 10);
    MatchChain chain;
    chain.addPieces(matched(PiecesType::PiecesType_C));
    Pieces& resisted = matched(PiecesType::PiecesType_C);
    resisted.ChainMatchBeResist = true;
    chain.addPieces(resisted);
    Pieces& gift = matched(PiecesType::PiecesType_C, PiecesEffectType::PiecesEffect_Gift);
    chain.addPieces(gift);
    chain.addPieces(matched(PiecesType::PiecesType_C));
    {
        // The piece is destroyed at the end of this block while the chain lives on, so the chain
        // has to cope with an entry whose piece no longer exists.
        auto gone = std::make_unique<Pieces>(pool_.uuidCreator());
        gone->PiecesType = PiecesType::PiecesType_C;
        chain.addPieces(*gone);
    }  // deleted meanwhile: skipped
    curtains_.completePiecesCollectWithChain(chain);
    // Five pieces of colour C were added, but the resisted one, the gift and the deleted one do
    // not count: 10 - 2 = 8.
    EXPECT_EQ(c->CollectCount, 8);
    EXPECT_EQ(resisted.CompleteElementCollectType, MyElement::Ele_None);
    EXPECT_EQ(gift.CompleteElementCollectType, MyElement::Ele_None);
}

// Count 1: the collected piece fills it; it holds the turn until it starts opening on the next
// update, opens for Cof_MatchTime_ItemCurtain, is then taken away (its cells play again) and
// the control holds the turn for exactly one more update.
TEST_F(FenceCurtainTest, FullCurtainOpensOnTheNextUpdateAndHoldsTheTurnOneUpdatePastItsRemoval) {
    ItemCurtain* c = curtainOf(2, 6, 2, 2, PiecesType::PiecesType_A, 1);
    EXPECT_TRUE(curtains_.handleComplete()) << "collecting holds nothing";
    curtains_.completePiecesCollect(matched(PiecesType::PiecesType_A));
    EXPECT_EQ(c->CollectCount, 0);
    EXPECT_FALSE(curtains_.handleComplete()) << "full but not yet opening";

    // This update only starts the opening. The time is set to its full value and nothing is
    // deducted yet, even though the frame lasted 0.4 s.
    curtains_.update(0.4f);
    EXPECT_EQ(c->MatchState, MatchState::MatchState_Matching);
    EXPECT_FLOAT_EQ(c->MatchProcessTime, config().Cof_MatchTime_ItemCurtain)
        << "started, not yet counted down";
    ASSERT_FLOAT_EQ(config().Cof_MatchTime_ItemCurtain, 1.0f);
    // The time left goes 1.0, 0.6, 0.2 and then -0.2, so the curtain is still matching after two
    // of these frames and over after the third.
    curtains_.update(0.4f);
    curtains_.update(0.4f);
    EXPECT_EQ(c->MatchState, MatchState::MatchState_Matching);
    curtains_.update(0.4f);  // 1.0 - 1.2 <= 0
    EXPECT_EQ(c->MatchState, MatchState::MatchState_MatchOver);
    // (3, 5) is the corner opposite the anchor. It stays covered while the curtain is over but not
    // yet removed.
    EXPECT_TRUE(pool_.isUnderCurtain(3, 5));
    EXPECT_FALSE(curtains_.handleComplete());

    curtains_.update(0.4f);
    EXPECT_FALSE(pool_.isUnderCurtain(3, 5));
    EXPECT_TRUE(pool_.isMatchValidAtColumnRow(2, 6));
    EXPECT_EQ(pool_.getElementCount(MyElement::Ele_Curtain), 0);
    // Set by the removal. It keeps handleComplete() false although no curtain is left, until one
    // more update has run.
    EXPECT_EQ(curtains_.delayFrame, 1);
    EXPECT_FALSE(curtains_.handleComplete()) << "one more update";
    curtains_.update(0.4f);
    EXPECT_TRUE(curtains_.handleComplete());
    EXPECT_EQ(updatesUntilComplete(curtains_, 0.4f), 0);
}

TEST_F(FenceCurtainTest, TwoCurtainsOpeningTogetherWaitOneUpdateAfterTheLast) {
    // With a count of 0 both are full from the start, so no piece has to be collected. They leave
    // in the same update and share one waiting update, not one each.
    ItemCurtain* a = curtainOf(0, 8, 1, 1, PiecesType::PiecesType_A, 0);
    ItemCurtain* b = curtainOf(5, 8, 1, 1, PiecesType::PiecesType_B, 0);
    // Both start, open for 1.0 s (3 updates of 0.4 s), leave on the 5th and free the turn on the 6th.
    EXPECT_EQ(updatesUntilComplete(curtains_, 0.4f), 6);
    EXPECT_EQ(pool_.getElementCount(MyElement::Ele_Curtain), 0);
    EXPECT_FALSE(isInCell(a, 0, 8));
    EXPECT_FALSE(isInCell(b, 5, 8));
}

TEST_F(FenceCurtainTest, ViewEndsAnOpeningAtOnceOnlyForAMatchingCurtainWithThatId) {
    ItemCurtain* waiting = curtainOf(0, 8, 1, 1, PiecesType::PiecesType_A, 3);
    ItemCurtain* opening = curtainOf(4, 8, 1, 1, PiecesType::PiecesType_A, 0);
    // The step is tiny compared with the opening time of 1.0 s, so the timer cannot be what ends
    // the opening below.
    curtains_.update(0.01f);
    ASSERT_EQ(opening->MatchState, MatchState::MatchState_Matching);

    curtains_.completeCurtainDestroy(waiting->ObjUUID());  // not opening: nothing
    curtains_.completeCurtainDestroy(999999);              // no such curtain: nothing
    EXPECT_TRUE(waiting->isMatchStateNone());
    EXPECT_EQ(opening->MatchState, MatchState::MatchState_Matching);

    // The call only marks the curtain as over and sets its time to zero. Taking it off the board
    // is still left to the next update.
    curtains_.completeCurtainDestroy(opening->ObjUUID());
    EXPECT_EQ(opening->MatchState, MatchState::MatchState_MatchOver);
    EXPECT_FLOAT_EQ(opening->MatchProcessTime, 0.0f);
    curtains_.update(0.01f);
    EXPECT_FALSE(isRegistered(opening, MyElement::Ele_Curtain));
    EXPECT_TRUE(isRegistered(waiting, MyElement::Ele_Curtain));
    EXPECT_EQ(waiting->CollectCount, 3);
}

TEST_F(FenceCurtainTest, CurtainControlWithoutCurtainsIsCompleteAndTagsNothing) {
    Pieces& p = matched(PiecesType::PiecesType_A);
    curtains_.completePiecesCollect(p);
    MatchChain chain;
    chain.addPieces(p);
    curtains_.completePiecesCollectWithChain(chain);
    // The id belongs to a piece, so it matches no curtain and the call has to pass without effect.
    curtains_.completeCurtainDestroy(p.ObjUUID());
    curtains_.update(0.1f);
    EXPECT_TRUE(curtains_.handleComplete());
    EXPECT_EQ(p.CompleteElementCollectType, MyElement::Ele_None);
}

}  // namespace fence_curtain_test
}  // namespace m3
