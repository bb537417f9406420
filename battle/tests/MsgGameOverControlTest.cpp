/*
 * Plays battles on the engine and checks what a level's end leaves behind: bus events, service
 * records and page requests. The bus listeners and the services write to one journal, so a test
 * can compare the order across both. play enters and starts a level and hands over an empty
 * journal; playToEnd then steps frames and makes swaps until the battle stops running. post sends
 * a message straight to the dispatcher, for tests that need an end or a consumed step without
 * playing for it.
 */
#include "battle/MsgGameOverControl.h"

#include "battle/MsgStepConsumeControl.h"
#include "battle/tests/BattleStage.h"
#include "battle/tests/RecordingServices.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/BattleKeys.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3 {
namespace msg_game_over_control_test {

using Log = std::vector<std::string>;

// A battle played by its first possible swap, with the bus events of a level's end and the
// page requests in one journal.
class MsgGameOverControlTest : public test::BattleStage {
protected:
    MsgGameOverControlTest() {
        levels["Level_2"] = test::readLevelFile("collectables.json");  // lost by the first swaps
        // One recording object stands behind all three service pointers, so whatever is called
        // through them lands in the same journal.
        BattleManager::SetServices({&services, &services, &services});
        for (std::string_view name :
             {"MISSION_COMPLETE", "BATTLE_GAME_OVER", "BATTLE_STEP_USEUP", "MISSION_FAILD"}) {
            MessageDispatcher::AddListener(name, MessageHandler::Delegate::bindUnowned(
                                                     this, std::string(name), [this, name](const IMessage&) {
                                                         // The view is captured by value and points at a
                                                         // string literal, so it stays valid after the loop.
                                                         journal.push_back("bus " + std::string(name));
                                                     }));
        }
        start({});
    }
    // The handlers are unowned delegates on this fixture, so they have to leave the dispatcher
    // together with it.
    ~MsgGameOverControlTest() override { MessageDispatcher::Reset(); }

    BattleManager& play(std::int32_t levelId) {
        BattleManager& manager = enter(levelId);
        manager.StartGame();
        manager.StartGameAfterLevelStart({});
        // Cleared after the start, so the journal holds only what follows it.
        journal.clear();
        return manager;
    }
    // Frames (the engine and the tweens) until the status is an end one and fadeFrames more.
    void playToEnd(BattleManager& manager, int fadeFrames = 40) {
        GameDirector& director = GameDirector::getInstance();
        // The cap keeps a battle that never ends from hanging the run; the caller's check of
        // BattleStatus fails instead.
        for (int n = 0; n < 20000 && manager.BattleStatus == EBattleStatus::BattleStatus_Running; ++n) {
            frames(1);
            manager.OnUpdate(1.0f / 60.0f);
            // A swap is tried only when the engine waits for one, accepts input and is not busy
            // with the last one. Otherwise the frame just lets time pass.
            if (director.MatchState() != GameState::GameState_WaitSwap ||
                !director.isCurrrentSwapPiecesEnable() || director.isCurrentSwapHandling())
                continue;
            // The first swap the director accepts ends the search for this frame; a refused one
            // passes on to the next. A clickMatch entry needs only PiecesA and is made by a tap on
            // its cell.
            for (const MatchSwap& swap : director.getAllSwapEnableData()) {
                const Pieces* a = swap.PiecesA.get();
                const Pieces* b = swap.PiecesB.get();
                if (a == nullptr) continue;
                const bool taken =
                    swap.clickMatch
                        ? director.tryClickEffectPiecesMatch(a->Column, a->Row)
                        : b != nullptr && director.trySwapPieces(a->Column, a->Row, b->Column, b->Row);
                if (taken) break;
            }
        }
        // The status changes before the fade is over. The default of 40 frames carries the fade
        // through to the result page, while 0 stops at the moment of the end.
        frames(fadeFrames);
    }
    void post(const MsgBase& msg) { MsgDispatch::getInstance().postMsg(msg.MsgType, msg); }

    Log journal;
    // Declared after journal because it is built with it.
    test::RecordingServices services{journal};
};

TEST_F(MsgGameOverControlTest, AVictoryRecordsFadesAndThenOpensTheResultPage) {
    BattleManager& manager = play(1);
    // No fade frames, so the journal is read before the page request arrives.
    playToEnd(manager, 0);
    ASSERT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_GameOver);
    // The score depends on the swaps that were played, so it is read from the director rather than
    // written as a number.
    const std::int32_t score = GameDirector::getInstance().getCurrentScore();
    const Log atOnce{"return Page_Battle", "bus MISSION_COMPLETE", "bus BATTLE_GAME_OVER",
                     "end 1 88 star=3 score=" + std::to_string(score) + " first"};
    EXPECT_EQ(journal, atOnce);  // the page waits for the cover
    EXPECT_TRUE(coverRenderer->node().activeSelf());
    EXPECT_EQ(coverRenderer->sortingOrder(), 25);
    frames(40);
    // The earlier entries must still be there unchanged, with the two new ones behind them in this
    // order.
    Log after = atOnce;
    after.insert(after.end(), {"first win 1 x1", "open Page_BattleSuccess 1"});
    EXPECT_EQ(journal, after);
    EXPECT_FALSE(manager.ChessBoardObject->activeSelf());
}

// The events' first-win hook counts the win streak (as the activity engine's victory entry
// does); the battle must not count it as well.
TEST_F(MsgGameOverControlTest, AFirstWinRaisesTheWinStreakOnce) {
    services.winStreakOn = true;
    // Starting from 0, the hook's own count gives 1; a second count by the battle would give 2.
    BattleKeys::SetContinuousVictoryTimes(0, false);
    BattleManager& manager = play(1);
    playToEnd(manager);
    ASSERT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_GameOver);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "first win 1 x1"), 1);
    EXPECT_EQ(BattleKeys::GetContinuousVictoryTimes(), 1);
}

TEST_F(MsgGameOverControlTest, ADefeatWaitsForAContinueAndIgnoresASecondGameOver) {
    BattleManager& manager = play(2);
    playToEnd(manager);
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_WaitForReborn);
    EXPECT_EQ(journal, (Log{"bus BATTLE_STEP_USEUP", "bus BATTLE_GAME_OVER", "bus MISSION_FAILD"}));
    // The second message claims a victory, so handling it would add an end record and a page
    // request. The journal staying at three entries shows that the waiting battle turned it down.
    MsgGameOver again;
    again.victory = true;
    post(again);
    frames(40);
    EXPECT_EQ(journal.size(), 3U);
    EXPECT_TRUE(logs.contains("处理游戏结束消息失败"));
}

TEST_F(MsgGameOverControlTest, AWinPostedWithoutStarsIsRecordedWithOne) {
    BattleManager& manager = play(1);
    MsgGameOver over;
    over.victory = true;
    // A victory with 0 stars comes out as star=1 in the end record, while the score of 500 passes
    // through as it is.
    over.getStar = 0;
    over.finalScore = 500;
    post(over);
    frames(40);
    // The level was not played to its end, so the return and MISSION_COMPLETE entries of a played
    // victory do not appear.
    EXPECT_EQ(journal, (Log{"bus BATTLE_GAME_OVER", "end 1 88 star=1 score=500 first", "first win 1 x1",
                            "open Page_BattleSuccess 1"}));
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_GameOver);
}

TEST_F(MsgGameOverControlTest, AConsumedStepSetsTheCountsAndTellsTheScreen) {
    BattleManager& manager = play(1);
    int updates = 0;
    MessageDispatcher::AddListener(
        "BATTLE_STEP_UPDATE",
        MessageHandler::Delegate::bindUnowned(this, "steps", [&](const IMessage&) { ++updates; }));
    // Two different counts, 3 and 7, so that mixing them up would show.
    MsgStepConsume step;
    step.totalConsumeStep = 3;
    step.remainStep = 7;
    post(step);
    EXPECT_EQ(manager.ConsumeStep, 3);
    EXPECT_EQ(manager.RemainStep, 7);
    EXPECT_EQ(updates, 1);
}

}  // namespace msg_game_over_control_test
}  // namespace m3
