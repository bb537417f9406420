/*
 * Checks how a move left over at the end of a level becomes a special piece on the screen.
 * convertAt changes the piece in the engine and posts the message; the control then sends a spark
 * from the move counter to the piece, and the view is exchanged when it lands. The tests step
 * frames to look at the flight, the landing and the spark's return to the pool, and cover a
 * skipped animation, a missing view and a game over in mid-flight.
 */
#include "battle/MsgStepToEffectControl.h"

#include "battle/tests/PieceViewStage.h"
#include "battle/views/BasicNormalPiece.h"
#include "battle/views/PieceEffectBase.h"

#include "core/app/DispatcherName.h"
#include "core/app/Message.h"
#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace m3 {
namespace msg_step_to_effect_control_test {

constexpr BattleObjectType kSpark = 54;
constexpr BattleObjectType kMerge = 58;

// A remaining move turned into a vertical-line piece: the engine has changed the piece's kind
// before it posts; the move counter stands at (4, 9).
class MsgStepToEffectControlTest : public test::PieceViewStage {
protected:
    BattleManager& enter() {
        BattleManager& manager =
            enterWithPieces({{"fx_change_bullet", test::particleTemplate("fx_change_bullet", 1.0)}});
        counter = &platform().scenes().activeScene().createRoot("StepCounter");
        // Well away from the cells used below, so the start of the flight can be told from its
        // end.
        counter->transform().setPosition({4.0f, 9.0f, 0.0f});
        // The control takes the spark's starting point from this object.
        manager.CurrentBattleUIData.StepObj = plat::Ref<plat::Node>(*counter);
        stepUpdates = 0;
        // Listening begins only once the battle is entered, so the count holds just the updates
        // the conversions cause.
        MessageDispatcher::AddListener(DispatcherName::BATTLE_STEP_UPDATE, listener);
        return manager;
    }
    ~MsgStepToEffectControlTest() override {
        MessageDispatcher::RemoveListener(DispatcherName::BATTLE_STEP_UPDATE, listener);
    }
    // Gives the first spark the pool has out, or null, so it suits a test with a single flight.
    plat::Node* spark() {
        for (plat::Component* out : pools().SpawnedComponents(false))
            if (pools().SpawnedType(*out) == kSpark) return &out->node();
        return nullptr;
    }
    MsgStepToEffectControl* control() {
        for (IBattleControl* c : BattleManager::getInstance()->GetBattleControlList())
            if (auto* steps = dynamic_cast<MsgStepToEffectControl*>(c)) return steps;
        return nullptr;
    }
    Pieces* convertAt(std::int32_t column, std::int32_t row) {
        Pieces* piece = pieceAt(column, row);
        if (piece == nullptr) return nullptr;
        // The kind changes before the post, as in the engine. From here until the landing the data
        // says vertical line while the view is still the plain piece.
        piece->changePiecesEffect(PiecesEffectType::PiecesEffect_Vertical);
        MsgStepToEffect msg;
        msg.toPieces = piece;
        EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg);
        return piece;
    }

    plat::Node* counter = nullptr;
    int stepUpdates = 0;
    // Kept as a member so that the destructor can remove the same handler that enter added.
    MessageHandler listener =
        MessageHandler::Keyed(this, "steps", [this](const IMessage&) { ++stepUpdates; });
};

TEST_F(MsgStepToEffectControlTest, ASparkFliesFromTheCounterAndThePieceTurnsSpecialWhereItLands) {
    BattleManager& manager = enter();
    MsgStepToEffectControl* steps = control();
    ASSERT_NE(steps, nullptr);
    // Read before the conversion, since the plain view is replaced when the spark lands.
    const plat::Vec3 cell = viewAt(3, 3)->node().transform().position();
    Pieces* piece = convertAt(3, 3);
    ASSERT_NE(piece, nullptr);
    // Sound, counter update and spark all belong to the post itself; no frame has run yet.
    EXPECT_EQ(watch.sounds, std::vector<std::string>{"sfx_step2effect"});
    EXPECT_EQ(stepUpdates, 1);
    EXPECT_EQ(watch.count(watch.spawns, kSpark), 1);
    EXPECT_EQ(steps->RunningCount(), 1U);
    plat::Node* flying = spark();
    ASSERT_NE(flying, nullptr);
    EXPECT_NEAR(flying->transform().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(flying->transform().position().y, 9.0f, 1e-4f);
    // Still the plain piece while the spark flies.
    frames(15);
    EXPECT_LT(flying->transform().position().y, 9.0f);
    EXPECT_GT(flying->transform().position().y, cell.y);
    EXPECT_NE(manager.GetElementObject<BasicNormalPiece>(piece->ObjUUID()), nullptr);
    EXPECT_EQ(watch.count(watch.spawns, kMerge), 0);
    EXPECT_TRUE(watch.pulses.empty());
    // By frame 32 the spark has landed: the view is exchanged, and the merge effect and the pulse
    // have each come once.
    frames(17);
    EXPECT_NE(manager.GetElementObject<PieceEffect_Vertical>(piece->ObjUUID()), nullptr);
    EXPECT_NEAR(flying->transform().position().x, cell.x, 1e-4f);
    EXPECT_NEAR(flying->transform().position().y, cell.y, 1e-4f);
    EXPECT_EQ(watch.count(watch.spawns, kMerge), 1);
    EXPECT_EQ(watch.pulses.size(), 1U);
    EXPECT_EQ(watch.count(watch.returns, kSpark), 0);  // it lingers a second
    // A landing by frame 32 and a second of 60 frames are over by frame 92. So the spark is still
    // out at frame 77 and back at frame 97.
    frames(45);
    EXPECT_EQ(watch.count(watch.returns, kSpark), 0);
    // A flight counts as running until its spark is returned, not just until it lands.
    EXPECT_EQ(steps->RunningCount(), 1U);
    frames(20);
    EXPECT_EQ(watch.count(watch.returns, kSpark), 1);
    EXPECT_EQ(steps->RunningCount(), 0U);
}

TEST_F(MsgStepToEffectControlTest, WithTheEndAnimationSkippedNothingIsShown) {
    BattleManager& manager = enter();
    manager.IsSkipBattleEndAnimation = true;
    Pieces* piece = convertAt(4, 4);
    ASSERT_NE(piece, nullptr);
    // Longer than the whole course of a normal conversion, so anything that came late would be
    // seen.
    frames(120);
    EXPECT_TRUE(watch.sounds.empty());
    EXPECT_EQ(stepUpdates, 0);
    EXPECT_TRUE(watch.spawns.empty());
    EXPECT_EQ(control()->RunningCount(), 0U);
    // The engine's piece is already a vertical line, yet the view stays plain: with the animation
    // skipped, the control does not exchange it.
    EXPECT_NE(manager.GetElementObject<BasicNormalPiece>(piece->ObjUUID()), nullptr);
}

TEST_F(MsgStepToEffectControlTest, APieceWithoutAViewIsLoggedAndStillConvertedAtItsCell) {
    BattleManager& manager = enter();
    Pieces* piece = pieceAt(5, 2);
    ASSERT_NE(piece, nullptr);
    // Takes the view away but leaves the piece on the board, so only the lookup by id fails.
    manager.GetElementObject(piece->ObjUUID())->Despawn(false);
    ASSERT_EQ(manager.GetElementObject(piece->ObjUUID()), nullptr);
    clearLogs();
    convertAt(5, 2);
    EXPECT_TRUE(logged("has no view; its cell is used"));
    EXPECT_EQ(stepUpdates, 1);
    EXPECT_EQ(watch.sounds, std::vector<std::string>{"sfx_step2effect"});
    frames(32);
    // There is no plain view to replace, and still a new one is made at the landing. Its place
    // comes from the piece's column and row, here 5 and 2.
    auto* made = manager.GetElementObject<PieceEffect_Vertical>(piece->ObjUUID());
    ASSERT_NE(made, nullptr);
    const plat::Vec3 at = made->node().transform().localPosition();
    const plat::Vec3 cell = BattleHelper::GetPos(5, 2, 0.0f);
    EXPECT_NEAR(at.x, cell.x, 1e-4f);
    EXPECT_NEAR(at.y, cell.y, 1e-4f);
}

TEST_F(MsgStepToEffectControlTest, GameOverStopsEveryFlightWhereItIs) {
    BattleManager& manager = enter();
    MsgStepToEffectControl* steps = control();
    ASSERT_NE(steps, nullptr);
    // Two flights at once, to see that the stop reaches both and not only the latest.
    Pieces* first = convertAt(1, 1);
    Pieces* second = convertAt(2, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(steps->RunningCount(), 2U);
    // Ten frames are short of the landing, so both sparks are still on their way.
    frames(10);
    // Called on the control directly, so nothing else of a battle's end takes part.
    steps->GameOver();
    EXPECT_EQ(steps->RunningCount(), 0U);
    frames(120);
    // A stopped flight neither lands nor sends its spark back: no merge effect, no return, and the
    // first piece keeps its plain view.
    EXPECT_EQ(watch.count(watch.spawns, kMerge), 0);
    EXPECT_EQ(watch.count(watch.returns, kSpark), 0);
    EXPECT_NE(manager.GetElementObject<BasicNormalPiece>(first->ObjUUID()), nullptr);
}

}  // namespace msg_step_to_effect_control_test
}  // namespace m3
