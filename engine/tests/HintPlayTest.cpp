#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/hints/AutoPlayAiControl.h"
#include "engine/hints/SwapTipsControl.h"
#include "engine/level/MissionControl.h"
#include "engine/tests/ElementLevelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace hint_play_test {

std::string describe(const MatchSwap& swap) {
    const Pieces* a = swap.PiecesA.get();
    const Pieces* b = swap.PiecesB.get();
    const std::string from = a == nullptr ? "?" : std::to_string(a->Column) + "," + std::to_string(a->Row);
    if (swap.clickMatch) {
        return "tap " + from;
    }
    return from + "-" + (b == nullptr ? "?" : std::to_string(b->Column) + "," + std::to_string(b->Row));
}

std::vector<std::string> describe(const std::vector<MatchSwap>& swaps) {
    std::vector<std::string> out;
    for (const MatchSwap& swap : swaps) out.push_back(describe(swap));
    return out;
}

// A level whose every cell is given, top row first: A-E plain pieces, '*' a colour bomb, 'h' a
// horizontal line piece, '-' a tile the level leaves empty. No spawners.
std::string levelText(const std::vector<std::string>& rows, const std::string& mission = "[1, 500]") {
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = static_cast<std::int32_t>(rows.front().size());
    std::string color = "[";
    std::string element = "[";
    for (std::int32_t r = 0; r < height; ++r) {
        const std::string& line = rows[static_cast<std::size_t>(height - 1 - r)];
        color += r == 0 ? "[" : ",[";
        element += r == 0 ? "[" : ",[";
        for (std::int32_t c = 0; c < width; ++c) {
            const char ch = line[static_cast<std::size_t>(c)];
            std::int32_t type = 0;
            std::int32_t effect = 0;
            if (ch >= 'A' && ch <= 'E') type = ch - 'A' + 1;
            if (ch == '*') type = 1, effect = 5;
            if (ch == 'h') type = 1, effect = 3;
            color += (c == 0 ? "" : ",") + std::to_string(type) + "," + std::to_string(effect);
            element += std::string(c == 0 ? "" : ",") + (ch == '-' ? "[3,1]" : "[]");
        }
        color += "]";
        element += "]";
    }
    color += "]";
    element += "]";
    return "{\"eVersion\": 4, \"column\": " + std::to_string(width) + ", \"row\": " + std::to_string(height) +
           ", \"colorEnable\": [1, 1, 1, 1, 1, 0, 0], \"color\": " + color + ", \"element\": " + element +
           ", \"mission\": " + mission + ", \"missionLimit\": [0, 30, 100000, 200000, 300000]}";
}

// A three of D (2,0)-(2,1) first in the list, then a colour bomb beside two plain pieces; on a
// mission of A every swap scores 0 with the chooser.
const std::vector<std::string> kTieBoard = {
    "----*B",
    "DDEBCA",
    "BCDAEC",
};

class HintPlayTest : public ElementLevelFixture {
protected:
    void startText(const std::string& text) {
        const Result<> loaded = director().loadLevelData(text);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        director().gameStart();
        ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);
        posted_.clear();
    }
    std::vector<std::string> swapList() { return describe(director().getAllSwapEnableData()); }
};

TEST_F(HintPlayTest, HintReorderingDecidesTheNextFirstSwapAndTheChoosersTie) {
    startText(levelText(kTieBoard));
    ASSERT_EQ(swapList(), (std::vector<std::string>{"2,0-2,1", "4,1-4,2", "4,2-5,2"}));
    AutoPlayAiControl chooser(pool(), *director().getMissionControl(), match(),
                              *director().getSwapTipsControl());
    const std::optional<OperateInfoStr> before = chooser.getCommendOperate();
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(CoordinateInt(before->startColumn, before->startRow), CoordinateInt(2, 0));

    // The best chain creates nothing, so the list is ranked: the colour-bomb swaps (99) ahead of
    // the plain one (98), each group in its order. The three is still the hint.
    director().getSwapMatchInfoMsg();
    ASSERT_EQ(posted(MT::Msg_SwapTipsInfo).size(), 1u);
    EXPECT_EQ(describe(*director().getSwapTipsControl()->getRecordMatchSwap()), "2,0-2,1");
    EXPECT_NE(director().getSwapTipsControl()->getRecordMatchChain(), nullptr);
    EXPECT_EQ(swapList(), (std::vector<std::string>{"4,1-4,2", "4,2-5,2", "2,0-2,1"}));

    // Later play follows the new order: the first swap of the list, and the chooser's tie.
    const std::optional<OperateInfoStr> after = chooser.getCommendOperate();
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(CoordinateInt(after->startColumn, after->startRow), CoordinateInt(4, 1));
    EXPECT_EQ(CoordinateInt(after->endColumn, after->endRow), CoordinateInt(4, 2));

    // The director plays that move; once the board matches the hint is forgotten.
    const std::optional<OperateInfoStr> played = director().operateWithAI();
    ASSERT_TRUE(played.has_value());
    EXPECT_FALSE(played->douleClickMatch);
    EXPECT_EQ(CoordinateInt(played->startColumn, played->startRow), CoordinateInt(4, 1));
    EXPECT_EQ(CoordinateInt(played->endColumn, played->endRow), CoordinateInt(4, 2));
    ASSERT_GT(tickUntil(GS::GameState_Matching), 0);
    EXPECT_EQ(director().getSwapTipsControl()->getRecordMatchSwap(), nullptr);
}

TEST_F(HintPlayTest, OperateWithAIPlaysOnlyWhenASwapMayBeMade) {
    // Before the level starts: nothing, and no chooser is asked.
    const Result<> loaded = director().loadLevelData(levelText(kTieBoard));
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_FALSE(director().operateWithAI().has_value());
    director().gameStart();
    ASSERT_GT(tickUntil(GS::GameState_WaitSwap), 0);

    // A lone line piece: the chooser's move is its double tap, which spends a step.
    director().exitGame();
    startText(levelText({"-A-", "BhC", "CAB"}));
    ASSERT_EQ(swapList(), (std::vector<std::string>{"tap 1,1"}));
    const std::int32_t steps = director().getRemainStep();
    const std::optional<OperateInfoStr> tap = director().operateWithAI();
    ASSERT_TRUE(tap.has_value());
    EXPECT_TRUE(tap->douleClickMatch);
    EXPECT_EQ(CoordinateInt(tap->startColumn, tap->startRow), CoordinateInt(1, 1));
    EXPECT_EQ(CoordinateInt(tap->endColumn, tap->endRow), CoordinateInt(0, 0));
    EXPECT_EQ(director().getRemainStep(), steps - 1);
}

TEST_F(HintPlayTest, NoPossibleSwapMeansNoHintAndNoMove) {
    startText(levelText(kTieBoard));
    match().possibleSwaps.clear();
    const std::int32_t steps = director().getRemainStep();
    director().getSwapMatchInfoMsg();
    EXPECT_TRUE(posted(MT::Msg_SwapTipsInfo).empty());
    EXPECT_FALSE(director().operateWithAI().has_value());
    EXPECT_EQ(director().MatchState(), GS::GameState_WaitSwap);
    EXPECT_FALSE(director().isCurrentSwapHandling());
    EXPECT_EQ(director().getRemainStep(), steps);
}

}  // namespace hint_play_test
}  // namespace m3
