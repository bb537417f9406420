/*
 * Plays levels on a test stage and uses battle props in them: props picked from the bar and aimed
 * at cells, lists of props applied without a touch, win-streak props and advert grants. A test
 * usually calls play, acts through props() or the manager's touch methods, and then compares the
 * use count, the player's stock, the events on the bus and the recorded spawns or placements. Many
 * effects happen after a delay, so idle, frames or runUntil stand between the act and the check.
 * The stage gives the player three of each prop whose stock is checked here.
 */
#include "battle/BattlePropUseControl.h"

#include "battle/BattleEngineQueries.h"
#include "battle/BattleGuide.h"
#include "battle/tests/PropStage.h"

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include "engine/core/EngineContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <optional>
#include <utility>
#include <vector>

namespace m3 {
namespace battle_prop_use_control_test {

constexpr BattleObjectType kSpineHammer = 143;
constexpr BattleObjectType kFishFly = 200;

// Two cells side by side, with x as the column and y as the row; b is the right neighbour of a.
struct CellPair {
    CellPos a, b;
};

class BattlePropUseControlTest : public test::PropStage {
protected:
    // Two horizontally adjacent cells whose pieces are (or are not) of one kind.
    std::optional<CellPair> neighbours(bool sameKind) {
        // Scans row by row from the left and takes the first pair that fits. The inner limit keeps
        // column + 1 on the board, so the last pair in a row is columns 7 and 8.
        for (std::int32_t row = 0; row < 9; ++row)
            for (std::int32_t column = 0; column + 1 < 9; ++column) {
                Pieces* a = pieceAt(column, row);
                Pieces* b = pieceAt(column + 1, row);
                if (a == nullptr || b == nullptr) continue;
                if ((a->PiecesType.get() == b->PiecesType.get()) == sameKind)
                    return CellPair{{column, row}, {column + 1, row}};
            }
        // No such pair on this board. Callers assert on the result before reading it, since the
        // pieces on the board decide whether a pair exists.
        return std::nullopt;
    }
    std::vector<std::any> resets() { return bus["RESET_PROP_STATE"]; }
    // The event carries a delay in seconds and whether the prop was used up. any_cast throws when
    // a stored type differs, so the exact payload types, float and bool, are checked along with
    // the values.
    static std::pair<float, bool> resetArgs(const std::any& data) {
        const auto& pair = std::any_cast<const std::vector<std::any>&>(data);
        return {std::any_cast<float>(pair.at(0)), std::any_cast<bool>(pair.at(1))};
    }
    // Plays the last move of the level with the engine's chooser until the battle stops running.
    bool loseLevel(BattleManager& manager) {
        // With a single step left, the next move that counts uses up the level's moves. The loop
        // allows 3000 frames, so a battle that does not end makes the helper return false instead
        // of hanging the test.
        GameDirector::getInstance().resetStepLimit(1);
        for (int i = 0; i < 3000 && manager.BattleStatus == EBattleStatus::BattleStatus_Running; ++i) {
            BattleEngineQueries::PlayAiMove();
            frames(1);
        }
        // True just when the battle stopped at the offer to continue; a level that was won by that
        // last move gives false.
        return manager.BattleStatus == EBattleStatus::BattleStatus_WaitForReborn;
    }
    // Looks through all shakes since the test began, so a false result means that none of this
    // level has happened yet.
    bool shookAt(std::int32_t level) {
        for (const std::any& data : bus["BATTLE_SHAKE_CAMERA"])
            if (std::any_cast<std::int32_t>(data) == level) return true;
        return false;
    }
};

TEST_F(BattlePropUseControlTest, APropIsPickedOnlyInTheSwapWaitAndOnlyOneAtATime) {
    // Sets the level up without starting the engine, which is started by hand below. The same pick
    // is thus tried before and after the engine waits for a swap.
    play({}, false);
    EXPECT_FALSE(props().ClickUseProp("Prop_5"));  // the engine has not started
    BattleManager::getInstance()->StartGame();
    BattleManager::getInstance()->RunGame();
    ASSERT_TRUE(waitSwap());
    EXPECT_TRUE(props().ClickUseProp("Prop_5"));
    EXPECT_TRUE(props().IsUsingProp());
    EXPECT_FALSE(props().ClickUseProp("Prop_7"));
    // The refused second pick must not replace the prop already in hand.
    EXPECT_EQ(props().UsingPropID(), "Prop_5");
}

// A tutorial of some kind, recording what the prop bar asks of it.
struct RecordingGuide : BattleGuide {
    bool IsBattleGuiding() const override { return false; }
    std::int32_t CurrentGuideType() const override {
        ++asked;
        return kind;
    }
    void ContinueGuide() override { ++continued; }
    std::int32_t kind = 0;
    mutable int asked = 0;
    int continued = 0;
};

// Only a pick with the mask shown, while the prop bar's own tutorial runs, moves that tutorial on.
TEST_F(BattlePropUseControlTest, APickUnderThePropBarsTutorialMovesItOnOneStep) {
    play();
    struct Case {
        const char* name;
        bool guide;
        std::int32_t kind;
        bool showMask;
        int continued;
    };
    const Case cases[] = {{"the bar's tutorial", true, BattleGuide::kGuideBattleProp, true, 1},
                          {"mask hidden", true, BattleGuide::kGuideBattleProp, false, 0},
                          {"another tutorial", true, 1, true, 0},
                          {"no tutorial page", true, 0, true, 0},
                          {"no tutorial system", false, 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, so its counters start at zero.
        RecordingGuide guide;
        guide.kind = c.kind;
        BattleGuide::Set(c.guide ? &guide : nullptr);
        EXPECT_TRUE(props().ClickUseProp("Prop_5", c.showMask));
        // The recorder is a local object, so it has to be unregistered before it goes out of
        // scope, or the battle would keep a dangling pointer.
        BattleGuide::Set(nullptr);
        EXPECT_EQ(guide.continued, c.continued);
        EXPECT_TRUE(props().IsUsingProp());  // picked either way, waiting for its cell
        // Puts the prop down again. Without this the next case's pick would be refused, because
        // one is still in hand.
        props().ResetPropUseState();
    }
    // A refused pick asks the tutorial nothing.
    RecordingGuide guide;
    guide.kind = BattleGuide::kGuideBattleProp;
    BattleGuide::Set(&guide);
    // The accepted pick asks for the tutorial's kind once and moves it on once. The refused pick
    // after it must add to neither counter, so both end at 1.
    ASSERT_TRUE(props().ClickUseProp("Prop_5", true));
    EXPECT_FALSE(props().ClickUseProp("Prop_7", true));
    BattleGuide::Set(nullptr);
    EXPECT_EQ(guide.continued, 1);
    EXPECT_EQ(guide.asked, 1);
}

TEST_F(BattlePropUseControlTest, AHammerOnACellItMayNotStrikeKeepsThePropAndSelectsNothing) {
    levels["Level_1"] = test::boardLevel(9, 9, {{4, 4}});
    BattleManager& manager = play();
    ASSERT_TRUE(props().ClickUseProp("Prop_5"));
    // The result is true although nothing is struck: the prop has dealt with the touch, so the
    // cell is not selected either. The -1, -1 stands for no second cell.
    EXPECT_TRUE(props().TryUsePropAtColumnRow(4, 4, -1, -1));
    EXPECT_TRUE(props().IsUsingProp());
    EXPECT_EQ(manager.SelectedCell(), (CellPos{-1, -1}));
    EXPECT_EQ(props().PropUseCount, 0);
    // The refusal costs nothing: the stock is still at its starting three and the prop stays in
    // hand for another cell.
    EXPECT_EQ(user->GetItemCount("Prop_5"), 3);
}

TEST_F(BattlePropUseControlTest, AForcedSwapOfOneKindIsNotSpentAndPutsThePropDown) {
    play();
    const std::optional<CellPair> same = neighbours(true);
    ASSERT_TRUE(same.has_value());
    ASSERT_TRUE(props().ClickUseProp("Prop_4"));
    EXPECT_TRUE(props().TryUsePropAtColumnRow(same->a.x, same->a.y, same->b.x, same->b.y));
    // The prop is not put down within the call but some frames later, so the test waits for it, at
    // most 120 frames.
    ASSERT_TRUE(runUntil([&] { return !props().IsUsingProp(); }, 120));
    ASSERT_EQ(resets().size(), 1U);
    const auto [delay, used] = resetArgs(resets().front());
    // The delay passed to the prop bar is the engine's own force-swap time, read from its
    // configuration. The false beside it tells the bar that nothing was spent.
    EXPECT_FLOAT_EQ(delay, EngineContext::current().config().Cof_ForceSwapTime);
    EXPECT_FALSE(used);
    EXPECT_EQ(props().PropUseCount, 0);
    EXPECT_EQ(user->GetItemCount("Prop_4"), 3);
}

TEST_F(BattlePropUseControlTest, WithTheForceSwapPickedATouchSelectsAndTheSwipeForcesTheSwap) {
    BattleManager& manager = play();
    const std::optional<CellPair> other = neighbours(false);
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(props().ClickUseProp("Prop_4"));
    // With this prop in hand a touch still selects its cell, unlike with the hammer. The move onto
    // the neighbour then gives the second cell and starts the swap.
    manager.OnTouchBegin(manager.CellScreenPosition(other->a.x, other->a.y), 0.0f);
    EXPECT_EQ(manager.SelectedCell(), other->a);
    manager.OnTouchMoved(manager.CellScreenPosition(other->b.x, other->b.y), 0.0f);
    // The pieces differ in kind, so the request goes to the engine with both cells in the order of
    // the swipe.
    EXPECT_TRUE(seen.saw("force_swap from=" + std::to_string(other->a.x) + "," + std::to_string(other->a.y) +
                         " to=" + std::to_string(other->b.x) + "," + std::to_string(other->b.y)));
    ASSERT_TRUE(runUntil([&] { return !props().IsUsingProp(); }, 120));
    EXPECT_EQ(props().PropUseCount, 1);
    EXPECT_EQ(user->GetItemCount("Prop_4"), 2);
    // The journal entry carries the running count of uses and the stock left after this one: first
    // use, 3 - 1 = 2 left.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "prop 1 Prop_4 left=2 x1"), journal.end());
}

TEST_F(BattlePropUseControlTest, TheHammerStrikesAtPointSevenSecondsAndGoesAtOnePointThree) {
    BattleManager& manager = play();
    ASSERT_TRUE(props().ClickUseProp("Prop_5"));
    ASSERT_TRUE(props().TryUsePropAtColumnRow(3, 3, -1, -1));
    EXPECT_FALSE(manager.IsTouchEnabled());
    // The prop is spent and put down as soon as the cell is accepted, before the hammer lands.
    // Touch is off from the same moment.
    EXPECT_FALSE(props().IsUsingProp());
    EXPECT_EQ(seen.count(seen.spawns, kSpineHammer), 1);
    EXPECT_EQ(seen.sounds.front(), "sfx_hammer");
    EXPECT_EQ(user->GetItemCount("Prop_5"), 2);
    // The waits add up to 0.65 s, just before the strike at 0.7, then 0.75 just after it, and
    // finally 1.35, just past the hammer's return at 1.3.
    idle(0.65);
    EXPECT_FALSE(shookAt(1));
    // The engine is left waiting until the hammer lands, so the board does not change ahead of the
    // animation.
    EXPECT_EQ(GameDirector::getInstance().MatchState(), GameState::GameState_WaitSwap);
    idle(0.1);
    EXPECT_TRUE(shookAt(1));
    EXPECT_NE(GameDirector::getInstance().MatchState(), GameState::GameState_WaitSwap);
    EXPECT_EQ(seen.count(seen.returns, kSpineHammer), 0);
    idle(0.6);
    EXPECT_EQ(seen.count(seen.returns, kSpineHammer), 1);
}

TEST_F(BattlePropUseControlTest, TheCrossIsItsOwnObjectStrikingAtOnePointFourSixAndGoneAtThree) {
    play();
    ASSERT_TRUE(props().ClickUseProp("Prop_7"));
    ASSERT_TRUE(props().TryUsePropAtColumnRow(3, 3, -1, -1));
    plat::Scene& scene = platform().scenes().activeScene();
    // Looked up by name in the scene, not among the recorded spawns: this animation is a node of
    // its own, and at the end it has to be gone from the scene.
    plat::Node* cross = scene.findByName("spine_chess_shizixiao");
    ASSERT_NE(cross, nullptr);
    EXPECT_NEAR(cross->transform().localScale().x, 0.58f, 1e-5f);
    // The waits reach 1.4 s, before the strike at 1.46, then 1.5 after it, then 2.9 and 3.1 on
    // either side of the removal at 3 s.
    idle(1.4);
    EXPECT_FALSE(shookAt(2));
    idle(0.1);
    EXPECT_TRUE(shookAt(2));
    idle(1.4);
    EXPECT_NE(scene.findByName("spine_chess_shizixiao"), nullptr);
    idle(0.2);
    EXPECT_EQ(scene.findByName("spine_chess_shizixiao"), nullptr);
}

TEST_F(BattlePropUseControlTest, AUseIsCountedAndOnlyAnOwnedPropInTheTableIsDeducted) {
    play();
    struct Case {
        const char* id;
        bool consume;
        std::int32_t left;  // of Prop_5
    };
    const Case cases[] = {
        {"InfiniteProp_5", true, 3},  // the timed unlimited form is never deducted
        {"Prop_5", false, 3},         // a grant, not the player's stock
        {"Prop_99", true, 3},         // not in the item table: counted and logged only
        {"Prop_5", true, 2},
    };
    std::int32_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The four uses share one battle. The count goes 1, 2, 3, 4, while the stock stays at 3
        // until the last case takes it to 2.
        props().OnPropUseSuccess(c.id, c.consume);
        EXPECT_EQ(props().PropUseCount, ++count);
        EXPECT_EQ(user->GetItemCount("Prop_5"), c.left);
    }
    EXPECT_TRUE(logged("Prop_99 is not in the item table"));
    props().OnPropUseSuccess("", true);
    EXPECT_EQ(props().PropUseCount, count);
}

TEST_F(BattlePropUseControlTest, AnAdvertGrantOfTheBarIsSpentBeforeTheStock) {
    play();
    props().BattleInProp_AddIteamBarProp("Prop_5", 1);
    // The grant covers this use, so the stock stays at 3 and the bar's list of grants is empty
    // afterwards. The second use finds no grant and takes one from the stock.
    props().OnPropUseSuccess("Prop_5", true);
    EXPECT_EQ(user->GetItemCount("Prop_5"), 3);
    EXPECT_TRUE(props().ItemBarProps().empty());
    // Two announcements by now, for one grant and one use.
    ASSERT_EQ(bus["BATTLE_IN_ADS_PROP_ITEM_BAR"].size(), 2U);
    props().OnPropUseSuccess("Prop_5", true);
    EXPECT_EQ(user->GetItemCount("Prop_5"), 2);
}

TEST_F(BattlePropUseControlTest, AShuffleTheEngineRefusesGivesTouchBackAndSpendsNothing) {
    BattleManager& manager = play();
    // Sets the prop in hand directly. ClickUseProp would start the shuffle at once, leaving no
    // moment to put the engine in a state that refuses it.
    props().ChangeUsingPropID("Prop_6");
    GameDirector::getInstance().setMatchState(GameState::GameState_Matching);  // no shuffle now
    props().UseShuffleProp();
    // Touch has to come back on this path too, or a refused shuffle would leave the board without
    // input.
    EXPECT_TRUE(manager.IsTouchEnabled());
    EXPECT_FALSE(props().IsUsingProp());
    EXPECT_EQ(props().PropUseCount, 0);
    EXPECT_EQ(user->GetItemCount("Prop_6"), 3);
}

TEST_F(BattlePropUseControlTest, AShuffleOfTheBarIsSpentWhenItHasBeenShown) {
    BattleManager& manager = play();
    // A shuffle needs no cell, so the pick itself starts it and touch is off when the call
    // returns. The stock is checked once the prop has been put down.
    ASSERT_TRUE(props().ClickUseProp("Prop_6"));
    EXPECT_FALSE(manager.IsTouchEnabled());
    ASSERT_TRUE(runUntil([&] { return !props().IsUsingProp(); }, 300));
    EXPECT_EQ(props().PropUseCount, 1);
    EXPECT_EQ(user->GetItemCount("Prop_6"), 2);
    // Touch may return some frames after the prop is put down, so it gets a wait of its own.
    EXPECT_TRUE(runUntil([&] { return manager.IsTouchEnabled(); }, 60));
}

TEST_F(BattlePropUseControlTest, ARestartZeroesTheCountsAndFreesTheWinStreak) {
    BattleManager& manager = play();
    services.streakProps = {"Prop_12"};
    props().OnPropUseSuccess("Prop_5", true);
    // The flag is set as soon as these props are used and would refuse a second use in the same
    // battle; the restart has to clear it along with the count.
    props().UseContinuousAwardProp();
    EXPECT_TRUE(props().HasUsedContinuousVictoryProp);
    manager.RestartGame();
    EXPECT_EQ(props().PropUseCount, 0);
    EXPECT_FALSE(props().HasUsedContinuousVictoryProp);
    EXPECT_TRUE(props().RecordEffectList().empty());
}

// ---- Props without a touch ----

TEST_F(BattlePropUseControlTest, ReleaseCellsOfTwoPropsGoInOneRequest) {
    play();
    // Prop_1 yields one piece and Prop_3 two, a bomb and a line. The three pieces travel in a
    // single request, in the order of the list.
    props().UsePropBeforeLevel({"Prop_1", "Prop_3"});
    ASSERT_EQ(placements.placements.size(), 1U);
    const auto& placed = placements.placements.front().pieces;
    ASSERT_EQ(placed.size(), 3U);
    EXPECT_EQ(placed[0].column, 2);
    EXPECT_EQ(placed[0].effect, PiecesEffectType::PiecesEffect_Color);
    EXPECT_EQ(placed[1].column, 4);
    EXPECT_EQ(placed[1].effect, PiecesEffectType::PiecesEffect_Bomb);
    EXPECT_EQ(placed[2].column, 6);
    // The line's direction is chosen at run time, so either one is accepted.
    EXPECT_TRUE(placed[2].effect == PiecesEffectType::PiecesEffect_Vertical ||
                placed[2].effect == PiecesEffectType::PiecesEffect_Horizontal);
    // Counted per prop, not per piece: two props, three pieces.
    EXPECT_EQ(props().PropUseCount, 2);
    EXPECT_EQ(user->GetItemCount("Prop_1"), 3);  // chosen before the level: paid already
}

TEST_F(BattlePropUseControlTest, APropWithoutACellOrWhoseTwinHasItGoesToARandomCellAtTheNextWait) {
    struct Case {
        std::vector<std::string> list;
        PiecesEffectType second;
    };
    // In the first case the second prop has no release cell. In the second both props want the
    // same cell in column 2, and the first in the list gets it.
    const Case cases[] = {{{"Prop_1", "Prop_12"}, PiecesEffectType::PiecesEffect_Bomb},
                          {{"Prop_1", "InfiniteProp_1"}, PiecesEffectType::PiecesEffect_Color}};
    play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.back());
        // The board has to settle after the previous case, whose last placement was still being
        // played out.
        ASSERT_TRUE(waitSwap());
        placements.placements.clear();
        props().UsePropBeforeLevel(c.list);
        ASSERT_EQ(placements.placements.size(), 1U);  // the fixed cell; the engine is busy for the rest
        EXPECT_EQ(placements.placements[0].pieces.at(0).column, 2);
        // The effect without a cell is kept here until the engine waits for a swap again. One
        // entry in both cases shows that the list starts anew with each call.
        EXPECT_EQ(props().RecordEffectList().size(), 1U);
        ASSERT_TRUE(runUntil([&] { return placements.placements.size() == 2; }, 600));
        ASSERT_EQ(placements.placements[1].pieces.size(), 1U);
        EXPECT_EQ(placements.placements[1].pieces[0].effect, c.second);
        EXPECT_EQ(props().AlreadyUsedEffectList().size(), props().RecordEffectList().size());
    }
}

TEST_F(BattlePropUseControlTest, ExtraStepsAreAddedUncountedAndAnUnreadableCountIsSkipped) {
    play();
    const std::int32_t before = GameDirector::getInstance().getRemainStep();
    std::int32_t calls = 0;
    props().UsePropBeforeLevel({"StepCountEx=7", "StepCountEx=x", "StepCountEx=", "StepCountEx=-3"},
                               [&] { ++calls; });
    // Just the 7 counts. The entry that is not a number, the one with nothing after the sign and
    // the negative one add no steps, which is also why a single step event is expected.
    EXPECT_EQ(GameDirector::getInstance().getRemainStep(), before + 7);
    EXPECT_EQ(bus["BATTLE_STEP_ADD"].size(), 1U);
    EXPECT_EQ(props().PropUseCount, 0);
    EXPECT_EQ(calls, 1);  // once, when the list is through
    EXPECT_TRUE(logged("StepCountEx=x"));
}

// A continue of no moves leaves the engine lost; the first moves of its boosters resume play once
// (the later ones only add), and a continue whose boosters bring none ends the level again.
TEST_F(BattlePropUseControlTest, AContinuesBoosterMovesResumePlayOnce) {
    BattleManager& manager = play();
    GameDirector& director = GameDirector::getInstance();
    // Out of moves, so the engine's state is None and the battle waits for the player's answer.
    // The continue below starts from zero steps.
    ASSERT_TRUE(loseLevel(manager));
    ASSERT_EQ(director.MatchState(), GameState::GameState_None);

    placements.placements.clear();
    manager.Reborn(81, 0, true, false);
    EXPECT_EQ(director.MatchState(), GameState::GameState_None) << "nothing to play yet";
    // Prop_1 places a piece and brings no moves. Prop_2 brings five and the extra steps two, which
    // makes the 7 checked below.
    props().UsePropBeforeLevel({"Prop_1", "Prop_2", "StepCountEx=2"});
    // Called after the boosters have been applied. This is where a continue that is still without
    // moves is put back to lost; here there are moves, so play goes on.
    manager.SettleContinue();
    EXPECT_EQ(director.getRemainStep(), 7);
    EXPECT_NE(director.MatchState(), GameState::GameState_None) << "out of its lost state";
    ASSERT_TRUE(waitSwap()) << "play goes on";
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_Running);
    ASSERT_EQ(placements.placements.size(), 1U) << "the colour bomb placed once";
    EXPECT_EQ(placements.placements[0].pieces.at(0).effect, PiecesEffectType::PiecesEffect_Color);
    props().UsePropBeforeLevel({"Prop_8"});  // a later grant only adds
    // Prop_8 adds three to the 7 already there. No move is made in between, so the sum is exact.
    EXPECT_EQ(director.getRemainStep(), 10);

    ASSERT_TRUE(loseLevel(manager)) << "out of moves again: the offer again";
    manager.Reborn(82, 0, false, true);
    // This booster brings no moves, so the steps remain at 0 and settling ends the level again.
    props().UsePropBeforeLevel({"Prop_1"});
    manager.SettleContinue();
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_WaitForReborn) << "lost again at once";
    EXPECT_EQ(director.MatchState(), GameState::GameState_None);
    EXPECT_EQ(director.getRemainStep(), 0);
    manager.SettleContinue();  // settled once only
    EXPECT_EQ(manager.BattleStatus, EBattleStatus::BattleStatus_WaitForReborn);
}

TEST_F(BattlePropUseControlTest, TheCallbackRunsOnceAfterTheWholeList) {
    play();
    const std::vector<std::vector<std::string>> lists = {
        {"Prop_12", "Prop_13", "Prop_8"}, {}, {"StepCountEx=3"}, {"StepCountEx=2", "Prop_2"}, {"Prop_99"}};
    for (const std::vector<std::string>& list : lists) {
        SCOPED_TRACE(testing::PrintToString(list));
        std::int32_t calls = 0;
        // Starts at -1 so that a callback that did not run cannot pass as a count of 0, which is
        // the right answer for the empty list.
        std::int32_t counted = -1;
        const std::int32_t before = props().PropUseCount;
        props().UsePropBeforeLevel(list, [&] {
            ++calls;
            counted = props().PropUseCount - before;
        });
        // Checked straight after the call with no frames in between: for these lists the callback
        // runs before UsePropBeforeLevel returns.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(counted, props().PropUseCount - before);  // every prop of the list applied first
    }
}

TEST_F(BattlePropUseControlTest, ReleaseCellsComeOnlyFromAWellFormedEntryOfTheLevelsRow) {
    levelRow(R"j({"Id":1,"ReleasePropInfo":"Prop_12=(x,1)+Prop_13=(3,3)+Prop_3=(1,1)+junk"})j");
    BattleManager& manager = play();
    // Of the four entries, one has a cell that is not a number, one gives a single cell to a prop
    // that needs two, and one has no prop name. Each of these is skipped by itself, and Prop_13
    // keeps its cell at 3,3.
    const auto limits = props().GetLimitPosList({"Prop_12", "Prop_13", "Prop_3"});
    ASSERT_EQ(limits.size(), 1U);
    EXPECT_EQ(limits.at("Prop_13").at(0).column, 3);
    EXPECT_TRUE(logged("Prop_12=\"(x,1)\" is not a release cell"));
    EXPECT_TRUE(logged("Prop_3 needs 2 cells"));
    // Changed while the battle runs, so the next lookup finds no row for the level. The result is
    // then an empty list and a log line.
    manager.CurrentLevelId = 99;  // no row at all
    EXPECT_TRUE(props().GetLimitPosList({"Prop_13"}).empty());
    EXPECT_TRUE(logged("has no config row"));
}

TEST_F(BattlePropUseControlTest, AdvertBoardGrantsOweTheirEffectKinds) {
    play();
    // Prop_3 owes two kinds, so its count of 2 becomes two bombs and two lines. Prop_1 and
    // Prop_fly owe one piece each, and Prop_5 owes none, so three props give four entries in the
    // order of the list.
    const auto owed = props().BattleInProp_PropId2PiecesEffectType(
        {{"Prop_3", 2}, {"Prop_1", 1}, {"Prop_fly", 1}, {"Prop_5", 4}});
    ASSERT_EQ(owed.size(), 4U);
    EXPECT_EQ(owed[0], std::make_pair(PiecesEffectType::PiecesEffect_Bomb, 2));
    EXPECT_TRUE(owed[1].first == PiecesEffectType::PiecesEffect_Vertical ||
                owed[1].first == PiecesEffectType::PiecesEffect_Horizontal);
    EXPECT_EQ(owed[1].second, 2);  // two lines of one direction
    EXPECT_EQ(owed[2], std::make_pair(PiecesEffectType::PiecesEffect_Color, 1));
    EXPECT_EQ(owed[3], std::make_pair(PiecesEffectType::PiecesEffect_Fish, 1));
}

TEST_F(BattlePropUseControlTest, AnAdvertPlacementAnnouncesItsPiecesAndStillShowsTheOthers) {
    play({}, false);
    props().BattleInProp_AddChessBoardProp({{"Prop_12", 1}});  // the engine waits for no swap yet
    Pieces* owed = pieceAt(2, 2);
    Pieces* other = pieceAt(5, 5);
    owed->changePiecesEffect(PiecesEffectType::PiecesEffect_Bomb);
    other->changePiecesEffect(PiecesEffectType::PiecesEffect_Color);
    // One grant is owed, a bomb, but the message reports a bomb and a colour bomb. The bomb must
    // be announced as the gift, and the other piece must still be drawn.
    const std::vector<Pieces*> list{owed, other};
    MsgRandomChangeToEffectPieces msg;
    // The message carries a pointer to the local list, which therefore has to outlive the postMsg
    // call.
    msg.effectPiecesList = &list;
    EngineContext::current().msgDispatch().postMsg(msg.MsgType, msg);
    ASSERT_EQ(bus["BATTLE_IN_ADS_PROP_CHESS_BOARD"].size(), 1U);
    EXPECT_TRUE(props().ChessBoardProps().empty());
    idle(0.6);
    EXPECT_NE(viewAt<SpecialPieceBase>(5, 5), nullptr);  // the colour bomb is drawn as one
    EXPECT_EQ(viewAt<SpecialPieceBase>(2, 2), nullptr);  // the gift changes it when it lands
    const auto& gift = std::any_cast<const BattleInAdsChessData&>(bus["BATTLE_IN_ADS_PROP_CHESS_BOARD"][0]);
    EXPECT_EQ(gift.pieceType, PiecesEffectType::PiecesEffect_Bomb);
    // Called by hand in place of the gift's landing. After it the special view appears at 2,2,
    // which had none until then.
    gift.callback();
    EXPECT_NE(viewAt<SpecialPieceBase>(2, 2), nullptr);
}

TEST_F(BattlePropUseControlTest, TheWinStreakPropsComeOncePerBattleWithInputOffForThreeSeconds) {
    BattleManager& manager = play();
    services.streakProps = {"Prop_12", "Prop_13"};
    std::int32_t calls = 0;
    props().UseContinuousAwardProp([&] { ++calls; });
    EXPECT_FALSE(manager.IsTouchEnabled());
    // The props may still be under way or already placed when the call returns, so either state is
    // accepted.
    EXPECT_TRUE(props().IsUsingContinuousProp() || !placements.placements.empty());
    props().UseContinuousAwardProp([&] { ++calls; });  // refused: called back at once
    // This one call comes from the refused second request. The first request's callback arrives
    // when its 3 s are over, which makes two.
    EXPECT_EQ(calls, 1);
    // The two waits reach 2.9 s and 3.1 s, on either side of the moment when touch comes back.
    idle(2.9);
    EXPECT_FALSE(manager.IsTouchEnabled());
    idle(0.2);
    EXPECT_TRUE(manager.IsTouchEnabled());
    EXPECT_EQ(calls, 2);
    props().UseContinuousAwardProp([&] { ++calls; });
    EXPECT_EQ(calls, 3);
    // The logged text says that the win-streak props were already used in this battle.
    EXPECT_TRUE(logged("当局游戏已经使用过连胜道具"));
}

TEST_F(BattlePropUseControlTest, TheFlyPropFliesThreeFishAndHoldsInputForTwoSeconds) {
    BattleManager& manager = play();
    std::int32_t calls = 0;
    props().UsePropBeforeLevel({"Prop_fly"}, [&] { ++calls; });
    EXPECT_FALSE(manager.IsTouchEnabled());
    // The first fish leaves at once and the others follow within 1.05 s. Callback and touch are
    // still held back then, although all three have been spawned.
    EXPECT_EQ(seen.count(seen.spawns, kFishFly), 1);
    idle(1.05);
    EXPECT_EQ(seen.count(seen.spawns, kFishFly), 3);
    EXPECT_EQ(calls, 0);
    idle(1.0);
    // At 2.05 s touch is back, the callback has run once and all three fish have been returned to
    // their pool.
    EXPECT_TRUE(manager.IsTouchEnabled());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.count(seen.returns, kFishFly), 3);
}

}  // namespace battle_prop_use_control_test
}  // namespace m3
