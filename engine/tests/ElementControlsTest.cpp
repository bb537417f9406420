// The per-turn control base and the element, skill and hint controls as they stand before their
// behaviour: every one constructs on a board model and keeps the turn at rest.
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/core/BaseControl.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"
#include "engine/elements/BearBottomIceControl.h"
#include "engine/elements/BearInHoneyControl.h"
#include "engine/elements/BlackCandyControl.h"
#include "engine/elements/CatControl.h"
#include "engine/elements/ChocolateControl.h"
#include "engine/elements/CollectionCreatorControl.h"
#include "engine/elements/CupHolderControl.h"
#include "engine/elements/DogFoodControl.h"
#include "engine/elements/DrillControl.h"
#include "engine/elements/EggControl.h"
#include "engine/elements/GiftPiecesControl.h"
#include "engine/elements/IceCrusherControl.h"
#include "engine/elements/ItemControl.h"
#include "engine/elements/ItemCurtainControl.h"
#include "engine/elements/ItemFenceControl.h"
#include "engine/elements/JellyBombControl.h"
#include "engine/elements/JellyCakeControl.h"
#include "engine/elements/LampControl.h"
#include "engine/elements/MagicBoxControl.h"
#include "engine/elements/MailBoxControl.h"
#include "engine/elements/MarshmallowControl.h"
#include "engine/elements/MushroomControl.h"
#include "engine/elements/RocketShellControl.h"
#include "engine/hints/MoveLineTipsControl.h"
#include "engine/hints/PropHintControl.h"
#include "engine/skills/SkillManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace m3 {
namespace {

// A control that keeps every default.
class PlainControl : public BaseControl {};

// Member order matters here: members are built top to bottom and destroyed in reverse, so the
// scope opens on a finished context, and the level goes away while both still exist. Each test
// gets its own set, and none of them loads a level, which is why the controls below are expected
// to find nothing.
class ElementControlsTest : public testing::Test {
protected:
    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MatchDataPool level_{context_};
};

// PlainControl overrides nothing, so every call made here through the base reference runs the
// default body. A changed default shows up in this test before it reaches the controls that rely
// on it.
TEST_F(ElementControlsTest, AControlWithTheDefaultsIsAlwaysAtRestAndNeverRestartsTheBoard) {
    PlainControl control;
    BaseControl& base = control;
    base.initData();
    base.readyBeforeInitChessBoard();
    base.readyAfterInitChessBoard();
    // Three rounds rather than one, so a default that starts holding the turn only after a
    // consumed step or an earlier frame is caught too.
    for (int frame = 0; frame < 3; ++frame) {
        base.happenConsumeStep();
        base.update(0.016f);
        // The two answers rest at opposite values: true means the control holds nothing open,
        // false means it asks for no restart of the board. Swapping them would stall the turn or
        // restart the board.
        EXPECT_TRUE(base.handleComplete());
        EXPECT_FALSE(base.afterHandleComplete());
    }
    base.deleteData();
}

TEST_F(ElementControlsTest, EveryControlConstructsOnTheBoardModelAndStaysAtRest) {
    using MakeControl = std::function<std::unique_ptr<BaseControl>(MatchDataPool&)>;
    struct Case {
        const char* name;
        // A factory rather than a finished control, so building the table constructs nothing and
        // each control is made only when its case runs.
        MakeControl make;
    };
    // The type travels as an empty type_identity value, letting T be deduced from an ordinary
    // argument. The returned lambda captures nothing and hands its unique_ptr over as one to
    // BaseControl, so a class that doesn't derive publicly from BaseControl fails to compile here.
    auto with = []<class T>(std::type_identity<T>) -> MakeControl {
        return
            [](MatchDataPool& level) -> std::unique_ptr<BaseControl> { return std::make_unique<T>(level); };
    };
    const Case cases[] = {
        {"ItemControl", with(std::type_identity<ItemControl>{})},
        {"ItemFenceControl", with(std::type_identity<ItemFenceControl>{})},
        {"GiftPiecesControl", with(std::type_identity<GiftPiecesControl>{})},
        {"MagicBoxControl", with(std::type_identity<MagicBoxControl>{})},
        {"RocketShellControl", with(std::type_identity<RocketShellControl>{})},
        {"SkillManager", with(std::type_identity<SkillManager>{})},
        {"JellyBombControl", with(std::type_identity<JellyBombControl>{})},
        {"JellyCakeControl", with(std::type_identity<JellyCakeControl>{})},
        {"BearBottomIceControl", with(std::type_identity<BearBottomIceControl>{})},
        {"ChocolateControl", with(std::type_identity<ChocolateControl>{})},
        {"MushroomControl", with(std::type_identity<MushroomControl>{})},
        {"LampControl", with(std::type_identity<LampControl>{})},
        {"MarshmallowControl", with(std::type_identity<MarshmallowControl>{})},
        {"BlackCandyControl", with(std::type_identity<BlackCandyControl>{})},
        {"EggControl", with(std::type_identity<EggControl>{})},
        {"BearInHoneyControl", with(std::type_identity<BearInHoneyControl>{})},
        {"CatControl", with(std::type_identity<CatControl>{})},
        {"MailBoxControl", with(std::type_identity<MailBoxControl>{})},
        {"DogFoodControl", with(std::type_identity<DogFoodControl>{})},
        {"ItemCurtainControl", with(std::type_identity<ItemCurtainControl>{})},
        {"CollectionCreatorControl", with(std::type_identity<CollectionCreatorControl>{})},
        {"DrillControl", with(std::type_identity<DrillControl>{})},
        {"CupHolderControl", with(std::type_identity<CupHolderControl>{})},
        {"IceCrusherControl", with(std::type_identity<IceCrusherControl>{})},
        {"MoveLineTipsControl", with(std::type_identity<MoveLineTipsControl>{})},
        {"PropHintControl", with(std::type_identity<PropHintControl>{})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share level_, so whatever one control leaves on the model is seen by the next.
        // The control itself is destroyed at the end of its pass, before the following one is
        // made.
        std::unique_ptr<BaseControl> control = c.make(level_);
        control->initData();
        control->readyBeforeInitChessBoard();
        control->readyAfterInitChessBoard();
        // The step is consumed before the frame, so work that a control starts on a player's move
        // would already be pending when handleComplete is asked.
        control->happenConsumeStep();
        control->update(0.016f);
        EXPECT_TRUE(control->handleComplete());
        EXPECT_FALSE(control->afterHandleComplete());
        control->deleteData();
    }
}

TEST_F(ElementControlsTest, ElementChecksFindNothingToDoYet) {
    MatchUUIDCreator& ids = level_.uuidCreator();
    // Built directly from the id creator and never placed on the board by this test; it serves
    // only as an argument for the collect calls below.
    Pieces piece(ids);
    ItemControl items(level_);
    items.setItemsBeforeStart();
    EXPECT_FALSE(items.checkTransBoard());
    EXPECT_FALSE(items.checkFlyJump());
    EXPECT_FALSE(items.checkFlyBreakDown());
    // From here several controls are temporaries that live for one statement, without initData or
    // the ready calls, so these checks must cope with a control that has only been constructed.
    EXPECT_FALSE(JellyBombControl(level_).checkJellyBombTrigger());
    EXPECT_FALSE(JellyCakeControl(level_).checkJellyCakeTrigger());
    EXPECT_FALSE(BearBottomIceControl(level_).checkBearBottomIceCollect());
    EXPECT_FALSE(EggControl(level_).checkEggBrood());
    EXPECT_FALSE(BearInHoneyControl(level_).strikeHoneyAutoMatch());
    EXPECT_TRUE(BlackCandyControl(level_).getTwinBlackCandyList().empty());
    CupHolderControl cups(level_);
    cups.readyBeforeInitChessBoard();
    EXPECT_TRUE(cups.getAllCupHolders().empty());
    DrillControl drills(level_);
    drills.drillStartStrike(std::uint64_t{7});  // no waiting drill has that id
    drills.completePiecesCollect(piece);
    // Asked after both calls, so neither the unmatched id 7 nor the collected piece may leave the
    // drills holding the turn.
    EXPECT_TRUE(drills.handleComplete());
    ItemCurtainControl curtains(level_);
    curtains.completeCurtainDestroy(7);
    curtains.completePiecesCollect(piece);
    // The same piece went through the drills and the curtains, so this one check covers both:
    // neither may mark it with an element.
    EXPECT_EQ(piece.CompleteElementCollectType, MyElement::Ele_None);
}

TEST_F(ElementControlsTest, SkillManagerWithoutHandlersActsOnNothing) {
    SkillManager skills(level_);
    skills.increaseSkillHandlerVine(3, 2);
    skills.increaseSkillHandlerCreateBombEffect(PiecesType::PiecesType_A, 10);
    // Starts away from zero so that the 0 expected below must have been written by the call.
    float needTime = 5.0f;
    EXPECT_FALSE(skills.skillHandle(needTime));
    EXPECT_FLOAT_EQ(needTime, 0.0f);
    // Set again because skillHandle has just zeroed it; otherwise the check after skillRestore
    // would pass even if that call left the value alone.
    needTime = 5.0f;
    EXPECT_FALSE(skills.skillRestore(needTime));
    EXPECT_FLOAT_EQ(needTime, 0.0f);
    skills.setCollectProgress(4);
    // Setting the progress to 4 doesn't show up in the collected count, which stays 0 here.
    EXPECT_EQ(skills.getPiecesCollectCount(), 0);
}

TEST_F(ElementControlsTest, HintsFindNoHintYet) {
    MoveLineTipsControl tips(level_);
    EXPECT_FALSE(tips.getNeedMoveLineTips());
    // The start is refused as well, so it isn't enough that no tip was wanted beforehand.
    EXPECT_FALSE(tips.startMoveLineTips());
    EXPECT_EQ(PropHintControl(level_).findPosToCompleteMission(), 0);
}

}  // namespace
}  // namespace m3
