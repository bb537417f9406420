/*
 * Checks when the swap hint appears, what restarts its count, how it repeats and what it leaves
 * behind. play() starts a battle and runs it until the engine waits for a swap; from there idle()
 * lets the hint come by itself, or postHint() sends one at once. Results are read from the
 * counters of the MsgSwapTipsInfoControl singleton and from the spawns and returns in watch. The
 * singletons outlive a single test, so the fixture's destructor quits the battle and empties the
 * services.
 */
#include "battle/MsgSwapTipsInfoControl.h"

#include "battle/BattleGuide.h"
#include "battle/BattlePropUseControl.h"
#include "battle/tests/PieceViewStage.h"
#include "battle/views/PieceEffectBase.h"

#include "core/storage/BattleKeys.h"

#include "platform/scene/Node.h"

#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/hints/SwapTipsControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace m3 {
namespace msg_swap_tips_info_control_test {

// One of these is spawned for each segment of an outline.
constexpr BattleObjectType kNoticeFrame = 75;
constexpr BattleObjectType kSwapNoticeDown = 94;

// Reports a running guide for as long as it is set. The test ends the guide by taking it out of
// BattleGuide, not by clearing open.
struct OpenGuide : BattleGuide {
    bool IsBattleGuiding() const override { return open; }
    bool open = true;
};

// A running battle of four colours with the hint's particles, waiting for the first swap.
class MsgSwapTipsInfoControlTest : public test::PieceViewStage {
protected:
    ~MsgSwapTipsInfoControlTest() override {
        // Comes first because the guide is a local of the test body and is gone by now; the quit
        // and the frames below must not ask it anything.
        BattleGuide::Set(nullptr);
        // Left while the watcher still lives: the hint's clear on release reports to it.
        if (BattleManager* manager = BattleManager::getInstance()) manager->QuitGame();
        frames(5);
        // Emptied last, so that QuitGame and the five frames after it still run with the services
        // in place.
        BattleManager::SetServices({});
    }

    BattleManager& play() {
        Templates extra;
        for (const char* name : {"fx_notice", "fx_hechengtishi01", "fx_hechengtishi02",
                                 "fx_hechengtishi01_dt", "fx_hechengtishi02_dt"})
            extra.emplace(name, test::particleTemplate(name, 0.3));
        BattleManager& manager = enterWithPieces(extra);
        manager.StartGame();
        manager.RunGame();
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. The
        // limit of 600 frames is ten seconds.
        EXPECT_TRUE(runUntil(
            [] { return GameDirector::getInstance().MatchState() == GameState::GameState_WaitSwap; }, 600));
        return manager;
    }
    MsgSwapTipsInfoControl& tips() { return *MsgSwapTipsInfoControl::getInstance(); }
    // Adding 0.5 before the cut to int rounds to the nearest frame: 0.15 seconds becomes 9 frames,
    // even if the product comes out slightly below 9.
    void idle(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A hint message of the engine's shape for the two pieces, posted as the engine posts it.
    void postHint(Pieces* a, Pieces* b, MatchChain* chain = nullptr) {
        // The swap lives on this stack and the message only points to it, so that pointer is good
        // only until postMsg returns. Both pieces are dereferenced here and must not be null.
        MatchSwap swap(a, b, a->Column.get(), a->Row.get(), b->Column.get(), b->Row.get());
        MsgSwapTipsInfo msg;
        msg.matchSwap = &swap;
        msg.matchChain = chain;
        EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg);
    }
};

TEST_F(MsgSwapTipsInfoControlTest, AHintShowsAfterFiveIdleSecondsAndPlaysAgainEveryFive) {
    play();
    // 4.9 seconds are 294 frames, just short of the five. The next 9 frames make 5.05 seconds, and
    // the first hint must be there.
    idle(4.9);
    EXPECT_FALSE(tips().IsHinting());
    idle(0.15);
    ASSERT_TRUE(tips().IsHinting());
    EXPECT_EQ(tips().ShowCount(), 1);
    EXPECT_GT(tips().GlowPieceCount(), 0U);
    // Kept as the upper limit for later: if finished sequences were piling up, the count would be
    // above it after five showings.
    const std::size_t firstSequences = tips().SequenceCount();
    idle(5.0);
    EXPECT_EQ(tips().ShowCount(), 2);
    // Each repetition replaces the finished animations of the last: the lists stay as long.
    idle(15.0);
    EXPECT_EQ(tips().ShowCount(), 5);
    EXPECT_LE(tips().SequenceCount(), firstSequences);
    EXPECT_EQ(tips().ShownKind(), MsgSwapTipsInfoControl::HintKind::Normal);
}

TEST_F(MsgSwapTipsInfoControlTest, APauseAGuideAPickedBoosterOrAnotherStateRestartTheCount) {
    BattleManager& manager = play();
    OpenGuide guide;
    struct Case {
        const char* what;
        std::function<void()> interrupt;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"pause", [&] { manager.PauseGame(); }, [&] { manager.ResumeGame(); }},
        {"guide", [&] { BattleGuide::Set(&guide); }, [] { BattleGuide::Set(nullptr); }},
        {"booster", [] { BattlePropUseControl::getInstance()->ChangeUsingPropID("Prop_5"); },
         [] { BattlePropUseControl::getInstance()->ResetPropUseState(); }},
        // A placement: the engine waits, matches and only then waits for a swap again.
        {"state",
         [] {
             // The one bomb is placed by the engine itself, which leaves the swap wait and later
             // comes back to it, so this case needs no undo.
             ASSERT_TRUE(GameDirector::getInstance().randomChangeToEffectPieces(
                 {{PiecesEffectType::PiecesEffect_Bomb, 1}}, {}));
         },
         [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three seconds counted before the interruption and three during it make six. A count that
        // simply ran on would pass five and show the hint, which the check inside the interruption
        // would catch.
        idle(3.0);
        EXPECT_GT(tips().HintWaitTime(), 2.5f);
        c.interrupt();
        frames(1);
        EXPECT_EQ(tips().HintWaitTime(), 0.0f);
        idle(3.0);
        EXPECT_FALSE(tips().IsHinting());
        c.undo();
        // Counting again from 0 once the battle waits for a swap undisturbed.
        ASSERT_TRUE(runUntil([&] { return tips().HintWaitTime() > 0.0f; }, 600));
        // Waits only for what is left: with 0.02 seconds already counted it idles 4.83, which
        // stops at 4.85 in total, still short of the five.
        idle(4.85 - tips().HintWaitTime());
        EXPECT_FALSE(tips().IsHinting());
        EXPECT_TRUE(runUntil([&] { return tips().IsHinting(); }, 30));
        // Takes the hint off so that the next case starts its count with none showing.
        tips().ClearAllSwapTips();
    }
}

TEST_F(MsgSwapTipsInfoControlTest, LeavingTheSwapWaitTakesEverythingOffAndPutsThePiecesBack) {
    play();
    idle(5.1);
    ASSERT_TRUE(tips().IsHinting());
    idle(0.2);  // mid-nudge: the moving piece is off its cell and raised
    // The hinted pair and its views are collected before the state changes, while the hint is
    // still recorded.
    const MatchSwap* hinted = GameDirector::getInstance().getSwapTipsControl()->getRecordMatchSwap();
    ASSERT_NE(hinted, nullptr);
    std::vector<NormalPieceBase*> views;
    for (Pieces* piece : {hinted->PiecesA.get(), hinted->PiecesB.get()})
        if (piece != nullptr)
            views.push_back(
                BattleManager::getInstance()->GetElementObject<NormalPieceBase>(piece->ObjUUID()));
    // No frame runs between this and the checks, so the whole clean-up must happen within the
    // state change and not on a later update.
    GameDirector::getInstance().setMatchState(GameState::GameState_Matching);
    EXPECT_FALSE(tips().IsHinting());
    EXPECT_EQ(tips().SequenceCount(), 0U);
    EXPECT_EQ(tips().GlowPieceCount(), 0U);
    EXPECT_EQ(tips().NoticeParticleCount(), 0U);
    for (NormalPieceBase* view : views) {
        ASSERT_NE(view, nullptr);
        Pieces* piece = view->GetPieces();
        const plat::Vec3 cell = BattleHelper::GetPos(piece->Column.get(), piece->Row.get(), 0.0f);
        EXPECT_NEAR(view->node().transform().position().x, cell.x, 1e-4f);
        EXPECT_NEAR(view->node().transform().position().y, cell.y, 1e-4f);
        // A view may have no glow sprite, in which case there is nothing to be left switched on.
        if (plat::SpriteRenderer* glow = view->GetOuterGlowSprite()) {
            EXPECT_FALSE(glow->node().activeSelf());
        }
    }
}

TEST_F(MsgSwapTipsInfoControlTest, WithTheHintSwitchOffNoHintEverShows) {
    // Stored before play(), so the control starts its battle with hints already off. Eleven
    // seconds would otherwise cover two showings.
    BattleKeys::SetHintState(false);
    play();
    EXPECT_FALSE(tips().IsHintOpen());
    idle(11.0);
    EXPECT_FALSE(tips().IsHinting());
    BattleKeys::SetHintState(true);
    // Loads the stored value into the control in the middle of the battle; the hint then needs its
    // usual five seconds.
    tips().LoadHintOpenState();
    idle(5.1);
    EXPECT_TRUE(tips().IsHinting());
}

TEST_F(MsgSwapTipsInfoControlTest, TwoSpecialPiecesNudgeEveryTimeButTheirNoticeShowsOnce) {
    play();
    Pieces* a = pieceAt(3, 3);
    Pieces* b = pieceAt(4, 3);
    ASSERT_NE(makeSpecial<NormalPieceBase>(3, 3, PiecesEffectType::PiecesEffect_Bomb), nullptr);
    ASSERT_NE(makeSpecial<NormalPieceBase>(4, 3, PiecesEffectType::PiecesEffect_Bomb), nullptr);
    watch.clear();
    // Sent directly, so this is the first showing and the repeat is due five seconds later.
    postHint(a, b);
    EXPECT_EQ(tips().ShownKind(), MsgSwapTipsInfoControl::HintKind::TwoEffects);
    EXPECT_EQ(tips().SequenceCount(), 2U);  // both pieces nudge towards each other
    EXPECT_EQ(watch.count(watch.spawns, kSwapNoticeDown), 1);
    idle(5.05);
    EXPECT_EQ(tips().ShowCount(), 2);
    EXPECT_EQ(tips().SequenceCount(), 2U);
    // watch was not cleared in between, so a total of 1 means the repeat spawned no second notice.
    EXPECT_EQ(watch.count(watch.spawns, kSwapNoticeDown), 1);
}

TEST_F(MsgSwapTipsInfoControlTest, AHintWithoutPiecesIsLoggedAndNotRepeated) {
    play();
    MsgSwapTipsInfo msg;
    MatchSwap empty;
    msg.matchSwap = &empty;
    EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg);
    EXPECT_TRUE(logged("提示消息错误!!!"));
    // The control counts as hinting although nothing was played. The six seconds below show that
    // no repeat follows either.
    EXPECT_TRUE(tips().IsHinting());
    idle(6.0);
    EXPECT_EQ(tips().ShowCount(), 0);
}

TEST_F(MsgSwapTipsInfoControlTest, AnOutlineHasASegmentOnEachOpenSide) {
    play();
    struct Case {
        std::vector<CellPos> cells;
        std::size_t segments;
    };
    // A side shared by two listed cells gets no segment on either of them. One cell has 4, two
    // neighbours 8 - 2 = 6, and a block of four, with four shared sides, 16 - 8 = 8.
    const Case cases[] = {{{{2, 2}}, 4}, {{{2, 2}, {3, 2}}, 6}, {{{2, 2}, {3, 2}, {2, 3}, {3, 3}}, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        watch.clear();
        tips().DrawHintLine(c.cells);
        EXPECT_EQ(tips().TipsLineCount(), c.segments);
        EXPECT_EQ(watch.count(watch.spawns, kNoticeFrame), static_cast<int>(c.segments));
        tips().ClearTipsLine();
        // Clearing has to hand back as many frames as were drawn, so none stays out of the pool.
        EXPECT_EQ(watch.count(watch.returns, kNoticeFrame), static_cast<int>(c.segments));
    }
}

}  // namespace msg_swap_tips_info_control_test
}  // namespace m3
