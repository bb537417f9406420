// The special-piece skills: which pieces they choose (the level's fixed cells first, then the
// skill's colour, then other colours; never covered pieces) and which effects they give.
#include "engine/skills/SkillHandlerCreateEffect.h"

#include "engine/tests/SkillTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace m3 {
namespace skill_handler_create_effect_test {

using K = SkillTypeEnum;
using PT = PiecesType;
using PE = PiecesEffectType;

// Rows are drawn from the top down, so the last string is row 0 and the first character of a
// string is column 0. A dot leaves the cell to the random fill.
class SkillHandlerCreateEffectTest : public SkillFixture {
protected:
    // Colours B, C and D at random, and colour-A pieces only where drawn.
    static ElementLevel board(std::vector<std::string> rows) {
        ElementLevel level;
        level.rows = std::move(rows);
        // With colour A switched off for the random fill, a test knows exactly where the A pieces
        // are: on the cells it draws, or nowhere on a blank board.
        level.colorEnable = "[0, 1, 1, 1, 0, 0, 0]";
        return level;
    }
    static std::vector<std::string> blank() { return {".....", ".....", ".....", ".....", "....."}; }
    // Takes column and row pairs and looks up the pieces standing there at the time of the call.
    // Returning a set lets a test compare which pieces were chosen without fixing the order of the
    // random picks.
    std::set<const BlockBase*> cells(std::initializer_list<std::pair<std::int32_t, std::int32_t>> list) {
        std::set<const BlockBase*> found;
        for (const auto& [c, r] : list) found.insert(pool().getPiecesWithPos(c, r));
        return found;
    }
    static std::int32_t e(PE effect) { return static_cast<std::int32_t>(effect); }
};

// The board holds exactly two colour-A pieces, and each of these kinds chooses two, so the choice
// is certain whatever is drawn. The order is not: the pieces are compared as a set, while the
// effects are compared by position.
TEST_F(SkillHandlerCreateEffectTest, TwoPieceKindsTakeBothPiecesOfTheirColourAndGiveTheirEffects) {
    struct Case {
        K kind;
        std::int32_t first;
        std::set<std::int32_t> second;  // the effects the second may get
        MsgDispatchType message;
    };
    const Case cases[] = {
        {K::SkillType_Create_HorVerEffect,
         e(PE::PiecesEffect_Horizontal),
         {e(PE::PiecesEffect_Vertical)},
         MsgDispatchType::Msg_SkillCreateHorVerEffect},
        {K::SkillType_Create_FishEffect,
         e(PE::PiecesEffect_Fish),
         {e(PE::PiecesEffect_Fish)},
         MsgDispatchType::Msg_SkillCreateFishEffect},
        {K::SkillType_Create_BombLineEffect,
         e(PE::PiecesEffect_Bomb),
         {e(PE::PiecesEffect_Horizontal), e(PE::PiecesEffect_Vertical)},
         MsgDispatchType::Msg_SkillCreateBombLineEffect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Counted from the bottom, the two drawn rows are 3 and 1, which puts the A pieces on (1,
        // 3) and (3, 1).
        loadLevel(board({".....", ".A...", ".....", "...A.", "....."}));
        declareCollect(c.kind, PT::PiecesType_A, 5);
        context_.config().Cof_Time_Skill_CreateHorVerEffect = 0.6f;
        const float wait = fireAll();
        const SkillPost post = only(c.message);
        EXPECT_TRUE(post.success);
        ASSERT_EQ(post.objects.size(), 2u);
        EXPECT_EQ(std::set<const BlockBase*>(post.objects.begin(), post.objects.end()),
                  cells({{1, 3}, {3, 1}}));
        EXPECT_EQ(post.levels[0], c.first);
        // Bomb-line is the kind with two allowed values here, because its second effect depends on
        // a roll. The other two kinds have a single fixed answer.
        EXPECT_TRUE(c.second.contains(post.levels[1]));
        if (c.kind == K::SkillType_Create_HorVerEffect) {
            EXPECT_FLOAT_EQ(wait, 0.6f);
        }
        director().exitGame();
    }
}

TEST_F(SkillHandlerCreateEffectTest, OtherColoursServeWhenTheSkillColourIsMissingButCoveredPiecesNever) {
    loadLevel(board(blank()), {{4, 4, PT::PiecesType_C, PE::PiecesEffect_Chameleon}});
    // Vines cover every cell but (0, 0) and (4, 4), which holds a chameleon.
    for (std::int32_t c = 0; c < 5; ++c) {
        for (std::int32_t r = 0; r < 5; ++r) {
            // Leaves two uncovered pieces, neither of colour A, so a skill for colour A has to
            // fall back on other colours and has just enough pieces to succeed.
            if (!((c == 0 && r == 0) || (c == 4 && r == 4))) {
                ASSERT_NE(pool().createElementAtColumnRow(c, r, MyElement::Ele_Vine, 1, 0, 0, 0, 0), nullptr);
            }
        }
    }
    declareCollect(K::SkillType_Create_FishEffect, PT::PiecesType_A, 5);
    fireAll();
    const SkillPost post = only(MsgDispatchType::Msg_SkillCreateFishEffect);
    EXPECT_EQ(std::set<const BlockBase*>(post.objects.begin(), post.objects.end()), cells({{0, 0}, {4, 4}}));
    EXPECT_EQ(pool().getPiecesWithPos(4, 4)->getEffectType(), PE::PiecesEffect_Fish)
        << "no longer a chameleon";

    // Nothing left to choose: the skill fires empty and waits the failed time.
    context_.config().Cof_Time_Skill_Failed = 0.01f;
    // Both open pieces now carry the fish effect and the rest are under vines, so the second
    // firing finds no candidate. It still posts its message, with success false.
    skillPosts.clear();
    EXPECT_FLOAT_EQ(fireAll(), 0.01f);
    EXPECT_FALSE(only(MsgDispatchType::Msg_SkillCreateFishEffect).success);
}

TEST_F(SkillHandlerCreateEffectTest, FixedCellsAreTakenFromTheFrontByEverySkillAndThenTheBoardServes) {
    ElementLevel level = board(blank());
    // The flat list reads as column and row pairs in order of use: (2, 3), (4, 4), (1, 1).
    level.extra = "\"skillFixedPos\": [2, 3, 4, 4, 1, 1],";
    loadLevel(level, {{1, 1, PT::PiecesType_CollectA, PE::PiecesEffect_None}});
    declareCollect(K::SkillType_Create_BombEffect, PT::PiecesType_A, 5);
    declareCollect(K::SkillType_Create_HorVerEffect, PT::PiecesType_A, 5);
    // The handlers stand in the list in the order they were declared, so index 0 is the bomb and
    // index 1 the lines.
    SkillHandlerBase& bomb = *skills().getSkillHandlerList()[0];
    SkillHandlerBase& lines = *skills().getSkillHandlerList()[1];

    // Only the bomb handler is given its full count of 5, so this call leaves the lines handler
    // waiting and the order in which the fixed cells are used is known.
    bomb.HadCollectPiecesCount = 5;
    float wait = 0.0f;
    ASSERT_TRUE(skills().skillHandle(wait));
    EXPECT_EQ(only(MsgDispatchType::Msg_SkillCreateBombEffect).objects,
              (std::vector<const BlockBase*>{pool().getPiecesWithPos(2, 3)}));
    // The list belongs to the pool and is shared by the skills. The bomb used one of three cells,
    // which leaves exactly the two that the lines skill needs.
    ASSERT_EQ(pool().skillLaunchAtFixedPos.size(), 2u);

    lines.HadCollectPiecesCount = 5;
    ASSERT_TRUE(skills().skillHandle(wait));
    const SkillPost pair = only(MsgDispatchType::Msg_SkillCreateHorVerEffect);
    EXPECT_EQ(std::set<const BlockBase*>(pair.objects.begin(), pair.objects.end()), cells({{4, 4}, {1, 1}}));
    // A fixed cell is used up even when its piece cannot take the effect: the collectable on (1,
    // 1) is reported among the chosen objects but stays without one.
    EXPECT_EQ(pool().getPiecesWithPos(1, 1)->getEffectType(), PE::PiecesEffect_None)
        << "a collectable keeps none";
    EXPECT_TRUE(pool().skillLaunchAtFixedPos.empty());

    // From now on the board: no colour-A piece left, so two of the other colours.
    skillPosts.clear();
    lines.HadCollectPiecesCount = 5;
    ASSERT_TRUE(skills().skillHandle(wait));
    const SkillPost fromBoard = only(MsgDispatchType::Msg_SkillCreateHorVerEffect);
    ASSERT_EQ(fromBoard.objects.size(), 2u);
    EXPECT_EQ(fromBoard.levels,
              (std::vector<std::int32_t>{e(PE::PiecesEffect_Horizontal), e(PE::PiecesEffect_Vertical)}));
}

TEST_F(SkillHandlerCreateEffectTest, TheBombLineRollIsDrawnAfterTheSecondPickFromZeroToOneHundred) {
    // Two candidates, so the draws are known: a scan of two, a scan of two, then the roll.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        loadLevel(board({".....", ".A...", ".....", "...A.", "....."}));
        declareCollect(K::SkillType_Create_BombLineEffect, PT::PiecesType_A, 5);
        // Seeded after loading and declaring, so that nothing drawn during the setup can shift the
        // draws the skill makes.
        pool().setChessBoardSeed(seed);
        fireAll();
        const SkillPost post = only(MsgDispatchType::Msg_SkillCreateBombLineEffect);
        // Replays the stream from the same start. The two discarded draws stand for the two picks;
        // if the skill rolled earlier, or drew more or less often, the third value here would no
        // longer match its roll.
        pool().setChessBoardSeed(seed);
        pool().RandomInt(0, 1);
        pool().RandomInt(0, 1);
        const std::int32_t roll = pool().RandomInt(0, 100);
        ASSERT_EQ(post.levels.size(), 2u);
        // The upper bound is included, so 0 to 49 gives horizontal and 50 to 100 gives vertical:
        // 50 values against 51.
        EXPECT_EQ(post.levels[1], roll < 50 ? e(PE::PiecesEffect_Horizontal) : e(PE::PiecesEffect_Vertical));
        director().exitGame();
    }
}

}  // namespace skill_handler_create_effect_test
}  // namespace m3
