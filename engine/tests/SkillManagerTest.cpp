// The skill manager on a live director: charging by steps and by collected pieces, the skill
// pass and its one progress message, the refusal of charges that could never be met, and the
// director's pauses around the passes.
#include "engine/skills/SkillManager.h"

#include "engine/board/MatchChain.h"
#include "engine/core/MatchConfig.h"
#include "engine/items/ItemEgg.h"
#include "engine/tests/SkillTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace m3 {
namespace skill_manager_test {

using K = SkillTypeEnum;
using PT = PiecesType;
using PE = PiecesEffectType;

// The tests declare skills on a loaded level and drive the manager directly: steps or collected
// pieces add charge, skillHandle() fires what is due, and the recorded posts and the returned wait
// show the outcome. The director tests further down derive from this class to run the same passes
// inside a whole turn.
class SkillManagerTest : public SkillFixture {
protected:
    // The times differ from one another, so the length of a wait tells what set it: 0.05 for a
    // skill that changed nothing, 0.3 for a vine, 0.3 + 0.5 = 0.8 for a vine with the game-over
    // delay.
    void SetUp() override {
        MatchConfig& c = context_.config();
        c.Cof_Time_Skill_Failed = 0.05f;
        c.Cof_Time_Skill_VineCreate = 0.3f;
        c.Cof_Time_Skill_HardStoneUpgrade = 0.7f;
        c.Cof_Time_Skill_FreezeEgg = 0.2f;
        c.Cof_Time_Skill_RestoreEgg = 0.25f;
        c.Cof_Time_Skill_DelayWaitGameOver = 0.5f;
    }
    // The letters are colours, listed from the top row down. No three equal ones stand in line, so
    // the board starts without a match. The collecting tests need at least four A and four B, so a
    // change of letters must keep those.
    static ElementLevel plainBoard(std::int32_t steps = 30) {
        ElementLevel level;
        level.rows = {"CDACC", "CBAAC", "ADBDD", "BCBAC", "CADDB"};
        level.steps = steps;
        return level;
    }
    std::vector<float> progressPosts() const {
        std::vector<float> values;
        for (const SkillPost& post : skillPostsOf(MT::Msg_UpdateSkillProgress))
            values.push_back(post.progress);
        return values;
    }
    std::vector<Pieces*> piecesOf(PT type) {
        std::vector<Pieces*> found;
        for (std::int32_t c = 0; c < 5; ++c) {
            for (std::int32_t r = 0; r < 5; ++r) {
                Pieces* p = pool().getPiecesWithPos(c, r);
                if (p != nullptr && p->PiecesType == type) found.push_back(p);
            }
        }
        return found;
    }
};

// The two kinds of charge report in opposite directions. Three steps of three give 1/3, 2/3 and 1,
// and the pass itself adds the fourth value.
TEST_F(SkillManagerTest, StepProgressRisesToOneAndCollectProgressFallsFromOne) {
    loadLevel(plainBoard());
    declare(K::SkillType_Create_Vine, 3, 1);
    for (int step = 0; step < 3; ++step) skills().happenConsumeStep();
    float wait = 0.0f;
    ASSERT_TRUE(skills().skillHandle(wait));
    const std::vector<float> steps = progressPosts();
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_FLOAT_EQ(steps[0], 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(steps[1], 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(steps[2], 1.0f);
    EXPECT_FLOAT_EQ(steps[3], 0.0f);  // taken after the firing reset the charge
    // Due again three steps later, not before.
    for (int step = 0; step < 2; ++step) skills().happenConsumeStep();
    // The firing put the count back to 3, so after two steps one is still to go.
    EXPECT_FALSE(skills().skillHandle(wait));
    skills().happenConsumeStep();
    EXPECT_TRUE(skills().skillHandle(wait));

    // A collecting skill: 1 when nothing is collected, the share still missing after that.
    loadLevel(plainBoard());
    // The vine skill has to go first, so that the progress is read from the collecting skill.
    skills().deleteData();
    declareCollect(K::SkillType_Create_BombEffect, PT::PiecesType_A, 10);
    EXPECT_FLOAT_EQ(skills().getSkillProgress(), 1.0f);
    const std::vector<Pieces*> colourA = piecesOf(PT::PiecesType_A);
    ASSERT_GE(colourA.size(), 4u);
    for (int i = 0; i < 4; ++i) skills().completePiecesCollect(*colourA[static_cast<std::size_t>(i)]);
    // 4 of 10 collected leaves 1 - 4/10 = 0.6.
    EXPECT_FLOAT_EQ(skills().getSkillProgress(), 0.6f);
    EXPECT_EQ(skills().getPiecesCollectCount(), 4);
    EXPECT_TRUE(skillPostsOf(MT::Msg_UpdateSkillProgress).empty()) << "collecting posts nothing";
}

// Three things keep a piece out of the count: another colour, the gift effect and having been
// resisted in its chain. Such a piece is not marked as collected either.
TEST_F(SkillManagerTest, CollectingCountsOnlyTheSkillColourAndNeverGiftsOrResistedChainPieces) {
    loadLevel(plainBoard(), {{0, 0, PT::PiecesType_B, PE::PiecesEffect_Gift}});
    declareCollect(K::SkillType_Create_BombEffect, PT::PiecesType_B, 3);
    const SkillHandlerBase& handler = *skills().getSkillHandlerList().front();
    Pieces* gift = pool().getPiecesWithPos(0, 0);
    ASSERT_NE(gift, nullptr);
    skills().completePiecesCollect(*gift);
    EXPECT_EQ(handler.HadCollectPiecesCount, 0);
    EXPECT_FALSE(gift->MatchCompleteSkillCollect);

    std::vector<Pieces*> colourB = piecesOf(PT::PiecesType_B);
    ASSERT_GE(colourB.size(), 4u);
    // The gift has colour B too, so it is taken out here; otherwise the check that the rest are
    // marked would fail for it.
    std::erase(colourB, gift);
    MatchChain chain;
    for (Pieces* p : colourB) chain.addPieces(*p);
    for (Pieces* p : piecesOf(PT::PiecesType_C)) chain.addPieces(*p);
    // Five plain B are in the chain and this one is resisted, so four qualify for a target of 3.
    // The counter stops at 3, yet the fourth piece is marked too.
    colourB[0]->ChainMatchBeResist = true;
    skills().completePiecesCollectWithChain(chain);
    EXPECT_EQ(handler.HadCollectPiecesCount, 3) << "full at the target";
    EXPECT_FALSE(colourB[0]->MatchCompleteSkillCollect);
    for (std::size_t i = 1; i < colourB.size(); ++i) {
        EXPECT_TRUE(colourB[i]->MatchCompleteSkillCollect) << "also past the target";
    }
    for (Pieces* p : piecesOf(PT::PiecesType_C)) EXPECT_FALSE(p->MatchCompleteSkillCollect);

    skills().setCollectProgress(50);
    EXPECT_EQ(handler.HadCollectPiecesCount, 3);
    // A step-charged first handler answers 0 whatever the others collected.
    skills().deleteData();
    // The vine skill stands first in the list, so the count is asked of it. The collect count of 2
    // set below leaves its two remaining steps as they were.
    declare(K::SkillType_Create_Vine, 2, 1);
    declareCollect(K::SkillType_Create_BombEffect, PT::PiecesType_B, 3);
    skills().setCollectProgress(2);
    EXPECT_EQ(skills().getPiecesCollectCount(), 0);
    EXPECT_EQ(skills().getSkillHandlerList()[0]->RemainHandleStep, 2);
}

TEST_F(SkillManagerTest, TheLevelsStartCountIsGivenToCollectingSkillsAsTheyAreDeclared) {
    ElementLevel level = plainBoard();
    // A raw piece of JSON with its own quotes and closing comma. It has to be loaded before the
    // skill is declared, because the count is handed over at declaration; 50 is cut to the skill's
    // 20, which makes it full at once.
    level.extra = "\"skillStartCollectedPieces\": 50,";
    loadLevel(level);
    declareCollect(K::SkillType_Create_ColorEffect, PT::PiecesType_C, 20);
    EXPECT_EQ(skills().getPiecesCollectCount(), 20);
    EXPECT_EQ(director().getSkillID(), K::SkillType_Create_ColorEffect);
    EXPECT_EQ(director().getSkillCollectPiecesType(), PT::PiecesType_C);
    EXPECT_EQ(director().getSkillCollectPiecesCount(), 20);
    float wait = 0.0f;
    EXPECT_TRUE(skills().skillHandle(wait)) << "due at the next pass";
}

TEST_F(SkillManagerTest, TwoDueSkillsFireInDeclarationOrderThenOneProgressMessageAndTheLongerWait) {
    // The longer wait second, then first: the pass waits for it either way.
    for (const float vineWait : {0.3f, 0.9f}) {
        SCOPED_TRACE(vineWait);
        // The pass returns the longest wait, not the sum or the last: 0.3 against the stone's 0.7
        // gives 0.7, and 0.9 against 0.7 gives 0.9.
        context_.config().Cof_Time_Skill_VineCreate = vineWait;
        ElementLevel level = plainBoard();
        level.elements[{2, 2}] = {43, 1};
        loadLevel(level);
        declare(K::SkillType_Create_Vine, 1, 1);
        declare(K::SkillType_Upgrade_HardStone, 1, 1);
        skills().happenConsumeStep();
        // Removes the progress message of the step itself, which would otherwise add to the three
        // expected from the pass.
        skillPosts.clear();
        float wait = -1.0f;
        ASSERT_TRUE(skills().skillHandle(wait));
        ASSERT_EQ(skillPosts.size(), 3u);
        EXPECT_EQ(skillPosts[0].kind, MT::Msg_SkillVineHandle);
        EXPECT_EQ(skillPosts[1].kind, MT::Msg_SkillHardStoneUpgradeHandle);
        EXPECT_EQ(skillPosts[2].kind, MT::Msg_UpdateSkillProgress);
        EXPECT_TRUE(skillPosts[0].success && skillPosts[1].success);
        EXPECT_FLOAT_EQ(wait, std::max(vineWait, 0.7f));
        EXPECT_TRUE(pool().SkillStrikedThisRound);
        director().exitGame();
    }
}

// No hard stone is on the board. The skill still posts its message, with success false, asks for
// the short failure wait and goes back to 2 remaining steps, so it is not due again at the next
// pass.
TEST_F(SkillManagerTest, ADueSkillWithNothingToChangeStillFiresAndSpendsItsCharge) {
    loadLevel(plainBoard());
    declare(K::SkillType_Upgrade_HardStone, 2, 3);
    skills().happenConsumeStep();
    skills().happenConsumeStep();
    float wait = -1.0f;
    ASSERT_TRUE(skills().skillHandle(wait));
    const SkillPost post = only(MT::Msg_SkillHardStoneUpgradeHandle);
    EXPECT_FALSE(post.success);
    EXPECT_FLOAT_EQ(wait, 0.05f);
    EXPECT_EQ(skills().getSkillHandlerList().front()->RemainHandleStep, 2);
}

TEST_F(SkillManagerTest, WithoutSkillsNeitherPassActsAndStepsPostNoProgress) {
    loadLevel(plainBoard());
    skills().happenConsumeStep();
    float wait = 9.0f;
    EXPECT_FALSE(skills().skillHandle(wait));
    EXPECT_FALSE(skills().skillRestore(wait));
    EXPECT_FLOAT_EQ(wait, 9.0f);
    EXPECT_TRUE(skillPosts.empty());
    EXPECT_EQ(skills().getPiecesCollectCount(), 0);
}

// A refused declaration adds no handler, which is why all cases can share one loaded level. A step
// count of 0 would be due at every pass, "2x" is refused although it begins with a number, and a
// collecting kind cannot be declared through the step form, nor the other way round.
TEST_F(SkillManagerTest, AChargeThatCouldNeverBeMetOrAnOutOfRangeNumberIsRefusedWhenDeclared) {
    struct Case {
        const char* name;
        K kind;
        bool collect;
        std::int32_t stepOrCount;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"no steps", K::SkillType_Create_Vine, false, 0, {}},
        {"negative steps", K::SkillType_WipeOff_Jam, false, -3, {}},
        {"collect nothing", K::SkillType_Create_BombEffect, true, 0, {}},
        {"collect negative", K::SkillType_Create_FishEffect, true, -1, {}},
        {"upgrade level 0", K::SkillType_Upgrade_Snow, false, 2, {"0"}},
        {"upgrade level missing", K::SkillType_Upgrade_Honey, false, 2, {}},
        {"upgrade level not a number", K::SkillType_Upgrade_IceBrick, false, 2, {"2x"}},
        {"negative freeze", K::SkillType_Freeze_Egg, false, 2, {"-1"}},
        {"negative distance", K::SkillType_Swap_Collection, false, 2, {"-2"}},
        {"a collecting kind by steps", K::SkillType_Create_BombEffect, false, 2, {}},
        {"a step kind by collecting", K::SkillType_Create_Vine, true, 2, {}},
        {"no kind", K::SkillType_None, false, 2, {}},
    };
    loadLevel(plainBoard());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a colour the number is how many pieces to collect; without one it is the steps
        // between firings, followed by the limit on what one firing may affect.
        const Result<> declared =
            c.collect ? director().increaseSkill(c.kind, PT::PiecesType_A, c.stepOrCount, c.texts)
                      : director().increaseSkill(c.kind, c.stepOrCount, 2, c.texts);
        EXPECT_FALSE(declared.ok());
        EXPECT_TRUE(skills().getSkillHandlerList().empty());
    }
    float wait = 0.0f;
    EXPECT_FALSE(skills().skillHandle(wait)) << "nothing fires at every pass";
}

// ---- The director's pauses ----

class SkillDirectorTest : public SkillManagerTest {
protected:
    // One turn: a step, then frames until the next swap wait or the game over.
    void turn() {
        // No swap is played: the step is spent by hand and the loop is put straight into the
        // matching state, from where it runs on through the skill and restore passes.
        director().consumeStep();
        director().setMatchState(GS::GameState_Matching);
        for (int frame = 0; frame < 3000; ++frame) {
            director().matchGameLoop(kFrame);
            // Spending the step posts a progress message as well, so that kind alone does not
            // prove the skill pass has run. One vine message must have been recorded too, and a
            // pause already noted is not overwritten.
            const bool skillJustPosted =
                !skillPosts.empty() && skillPosts.back().kind == MT::Msg_UpdateSkillProgress &&
                director().MatchState() == GS::GameState_DelayToNext && skillPauseSeen < 0.0f;
            if (skillJustPosted && skillPostsOf(MT::Msg_SkillVineHandle).size() == 1) {
                skillPauseSeen = director().getStateKeepTime();
            }
            if (director().MatchState() == GS::GameState_WaitSwap ||
                director().MatchState() == GS::GameState_GameOver) {
                return;
            }
        }
        ADD_FAILURE() << "the turn did not end";
    }
    // Negative until the pause of the skill pass has been read.
    float skillPauseSeen = -1.0f;
};

// With 5 steps the turn leaves 4 and the pause is the vine's 0.3. With 1 step none is left and the
// delay is added: 0.3 + 0.5 = 0.8.
TEST_F(SkillDirectorTest, TheSkillPauseGetsTheGameOverDelayOnlyWhenNoStepIsLeft) {
    struct Case {
        std::int32_t steps;
        float pause;
    };
    for (const Case c : {Case{5, 0.3f}, Case{1, 0.8f}}) {
        SCOPED_TRACE(c.steps);
        loadLevel(plainBoard(c.steps));
        declare(K::SkillType_Create_Vine, 1, 1);
        director().gameStart();
        ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
        // turn() notes the pause while exactly one vine message is recorded, so messages from an
        // earlier case must not remain.
        skillPosts.clear();
        skillPauseSeen = -1.0f;
        turn();
        EXPECT_FLOAT_EQ(skillPauseSeen, c.pause);
        director().exitGame();
    }
}

TEST_F(SkillDirectorTest, TheRestorePassFollowsTheSkillPassOnceInEveryTurn) {
    ElementLevel level = plainBoard();
    level.elements[{2, 2}] = {25, 3};
    loadLevel(level);
    // Due at each step, so the second turn freezes the egg again: FreezeRound goes to 1 + 1 = 2,
    // and the restore pass takes it to 1 in both turns.
    declare(K::SkillType_Freeze_Egg, 1, 1, {"1"});
    director().gameStart();
    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
    auto* egg = itemAt<ItemEgg>(2, 2);
    ASSERT_NE(egg, nullptr);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        skillPosts.clear();
        turn();
        std::vector<MT> kinds;
        for (const SkillPost& post : skillPosts) kinds.push_back(post.kind);
        // The step's own progress, then the skill pass with its progress, then the restore pass.
        EXPECT_EQ(kinds, (std::vector<MT>{MT::Msg_UpdateSkillProgress, MT::Msg_SkillFreezeEgg,
                                          MT::Msg_UpdateSkillProgress, MT::Msg_RestoreFreezeEgg}));
        EXPECT_EQ(egg->FreezeRound, 1) << "frozen for 2, counted down once in the firing turn";
        EXPECT_FALSE(director().isHaveConsumeStepThisTurn());
    }
}

TEST_F(SkillDirectorTest, SkillsActBeforeTheShuffleOfABoardWithoutASwap) {
    loadLevel(plainBoard());
    // Due in the turn but without a hard stone to raise, so it posts its message and leaves the
    // board without a swap.
    declare(K::SkillType_Upgrade_HardStone, 1, 1);
    director().gameStart();
    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
    // Recoloured to a board with no match and no swap: the turn's end must shuffle.
    const std::vector<std::string> rows = {"CDCBD", "BBCAC", "DDAAB", "ABBDC", "CACDB"};
    for (std::int32_t r = 0; r < 5; ++r) {
        for (std::int32_t c = 0; c < 5; ++c) {
            Pieces* piece = pool().getPiecesWithPos(c, r);
            ASSERT_NE(piece, nullptr);
            // The strings list the top row first while r counts from the bottom, hence 4 - r. The
            // letter A is colour 1, so a C gives 3.
            piece->PiecesType =
                static_cast<PT>(rows[static_cast<std::size_t>(4 - r)][static_cast<std::size_t>(c)] - 'A' + 1);
        }
    }
    // This list holds other messages besides those of the skills. It is emptied because a shuffle
    // or a skill message from before the turn would spoil the order checked below.
    posted_.clear();
    turn();
    std::vector<MT> order;
    for (const PostedMessage& m : posted_) {
        if (m.kind == MT::Msg_SkillHardStoneUpgradeHandle || m.kind == MT::Msg_Shuffle)
            order.push_back(m.kind);
    }
    EXPECT_EQ(order, (std::vector<MT>{MT::Msg_SkillHardStoneUpgradeHandle, MT::Msg_Shuffle}));
}

}  // namespace skill_manager_test
}  // namespace m3
