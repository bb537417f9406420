/*
 * Posts engine messages about score, mission, state and moves to an entered battle and checks
 * which bus events come out, in what order and with what payload. listen turns each event into one
 * line of text, made of its name and, where there is one, its number. The tests compare those
 * lines with the expected ones and read the rest, such as the selection and the move counts, from
 * the BattleManager.
 */
#include "battle/MsgGameStateChangeControl.h"

#include "battle/tests/PieceViewStage.h"

#include "core/app/DispatcherName.h"
#include "core/app/Message.h"
#include "core/app/MessageDispatcher.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace m3 {
namespace msg_game_state_change_control_test {

// The turn's bus events, with the payloads they carry.
class MsgGameStateChangeControlTest : public test::PieceViewStage {
protected:
    // Called after the battle has been entered, so the events of entering it are not in the list.
    void listen() {
        for (std::string_view name :
             {DispatcherName::BATTLE_SCORE_UPDATE, DispatcherName::BATTLE_MISSION_UPDATE,
              DispatcherName::SINGLE_MATCH_COMPLETE, DispatcherName::BATTLE_STATE_CHANGE,
              DispatcherName::BATTLE_STEP_UPDATE}) {
            const std::string key(name);
            handlers.push_back({key, MessageHandler::Keyed(this, key, [this, key](const IMessage& message) {
                                    std::string line = key;
                                    // The pointer form of any_cast gives null when the payload has
                                    // another type, so a line gets a number only if the event
                                    // carries that type: a score of 420 becomes
                                    // "BATTLE_SCORE_UPDATE 420", and an event with neither type
                                    // stays a bare name.
                                    if (const auto* score = std::any_cast<std::int32_t>(&message.Data))
                                        line += " " + std::to_string(*score);
                                    if (const auto* state = std::any_cast<BattleStateChange>(&message.Data))
                                        line += " " + std::to_string(static_cast<int>(state->nowState));
                                    events.push_back(line);
                                })});
            MessageDispatcher::AddListener(name, handlers.back().second);
        }
    }
    // Each handler was stored next to its name, so the very one that was added can be taken off
    // again before the fixture goes.
    ~MsgGameStateChangeControlTest() override {
        for (const auto& [name, handler] : handlers) MessageDispatcher::RemoveListener(name, handler);
    }
    void post(MsgBase& msg) { EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg); }

    std::vector<std::pair<std::string, MessageHandler>> handlers;
    std::vector<std::string> events;
};

TEST_F(MsgGameStateChangeControlTest, ScoreMissionAndStateMessagesReachTheScreen) {
    BattleManager& manager = enterWithPieces();
    listen();
    MsgScoreUpdate score;
    score.currentScore = 420;
    post(score);
    MsgBase mission(MsgDispatchType::Msg_MissionUpdate);
    post(mission);
    // The expected numbers come from the enum itself, so the test holds if its values are
    // renumbered.
    const auto matching = static_cast<int>(GameState::GameState_Matching);
    const auto waitSwap = static_cast<int>(GameState::GameState_WaitSwap);
    struct Step {
        GameState last, now;
        std::vector<std::string> events;
    };
    // Going from Matching back to WaitSwap ends a match, so SINGLE_MATCH_COMPLETE comes first and
    // the state change after it. The way into Matching gives the state change alone.
    const Step steps[] = {
        {GameState::GameState_WaitSwap,
         GameState::GameState_Matching,
         {"BATTLE_STATE_CHANGE " + std::to_string(matching)}},
        {GameState::GameState_Matching,
         GameState::GameState_WaitSwap,
         {"SINGLE_MATCH_COMPLETE", "BATTLE_STATE_CHANGE " + std::to_string(waitSwap)}},
    };
    EXPECT_EQ(events, (std::vector<std::string>{"BATTLE_SCORE_UPDATE 420", "BATTLE_MISSION_UPDATE"}));
    for (const Step& step : steps) {
        SCOPED_TRACE(static_cast<int>(step.now));
        // The list is emptied for each step, so a step is compared with its own events only.
        events.clear();
        MsgGameStateChange change;
        change.lastState = step.last;
        change.nowState = step.now;
        post(change);
        EXPECT_EQ(events, step.events);
    }
    // While no swap is accepted the selection goes.
    manager.SelectedPiecesId = pieceAt(0, 0)->ObjUUID();
    MsgGameStateChange busy;
    busy.lastState = GameState::GameState_WaitSwap;
    busy.nowState = GameState::GameState_Matching;
    // The director's own state is set before the post, so the message is handled at a moment when
    // the engine takes no swap.
    GameDirector::getInstance().setMatchState(GameState::GameState_DelayToNext);
    post(busy);
    EXPECT_EQ(manager.SelectedPiecesId, 0U);
}

TEST_F(MsgGameStateChangeControlTest, TheMoveCountReachesTheControllerAndTheScreen) {
    BattleManager& manager = enterWithPieces();
    listen();
    MsgStepConsume step;
    step.totalConsumeStep = 3;
    step.remainStep = 17;
    post(step);
    EXPECT_EQ(manager.ConsumeStep, 3);
    EXPECT_EQ(manager.RemainStep, 17);
    // The bare name shows that the event carries neither an int nor a state change; the counts are
    // checked on the manager instead.
    EXPECT_EQ(events, std::vector<std::string>{"BATTLE_STEP_UPDATE"});
}

}  // namespace msg_game_state_change_control_test
}  // namespace m3
