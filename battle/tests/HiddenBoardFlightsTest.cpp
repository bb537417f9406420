// What is in the air when a won level hides its board (after the victory fade) still goes back
// to its pool: nothing the engine let go stays out once the board is hidden.

#include "battle/BattleManager.h"
#include "battle/BattleObjectType.h"
#include "battle/BattlePoolHelper.h"
#include "battle/BattlePoolManager.h"
#include "battle/tests/PieceKindStage.h"

#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3::test {
namespace hidden_board_flights_test {

struct Case {
    const char* name;
    const char* row4;           // the middle row's first cells: kind, effect pairs
    int swapAt;                 // the swap is (swapAt, 4) with (swapAt + 1, 4)
    int hideAfter;              // frames from the swap to the board hidden
    BattleObjectType inTheAir;  // what must be out when the board hides
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class HiddenBoardFlightsTest : public PieceKindStage, public testing::WithParamInterface<Case> {
protected:
    // Copies out of their pools that no view of the board holds, by their pool names.
    std::vector<std::string> looseCopies() {
        std::vector<std::string> loose;
        const BattleManager* manager = BattleManager::getInstance();
        for (const plat::Component* out : pools().SpawnedComponents(false))
            if (manager == nullptr || !manager->IsRegisteredView(out))
                loose.emplace_back(BattlePoolHelper::TypeName(pools().SpawnedType(*out)));
        return loose;
    }
    int outNow(BattleObjectType type) {
        int n = 0;
        for (const plat::Component* out : pools().SpawnedComponents(false))
            n += pools().SpawnedType(*out) == type;
        return n;
    }
};

// Before, a fish hidden mid-flight lost its flight (its animation reset as it was disabled) and
// its sprite, marker and trail stayed out for good.
TEST_P(HiddenBoardFlightsTest, WhatIsInTheAirGoesBackToItsPool) {
    const Case& c = GetParam();
    BattleManager& manager = enterKinds(middleRowLevel(c.row4));
    // As in the battle scene: the views live under the board the victory hides.
    ASSERT_NE(manager.ChessBoardObject.get(), nullptr);
    manager.ElementRootObject->setParent(manager.ChessBoardObject.get(), true);
    manager.StartGame();
    bool started = false;
    manager.StartGameAfterLevelStart([&] { started = true; });
    ASSERT_TRUE(runUntil([&] { return started; }, 600));
    ASSERT_TRUE(runUntil(
        [] { return GameDirector::getInstance().MatchState() == GameState::GameState_WaitSwap; }, 600));
    ASSERT_TRUE(manager.TrySwapPieces(c.swapAt, 4, c.swapAt + 1, 4));
    frames(c.hideAfter);
    ASSERT_GT(outNow(c.inTheAir), 0) << "nothing in the air when the board hides";
    manager.ShowPieceBoard(false);
    frames(6 * 60);
    EXPECT_EQ(outNow(c.inTheAir), 0);
    EXPECT_EQ(looseCopies(), std::vector<std::string>{});
}

const Case kCases[] = {
    // Two fish swapped: 1.7 s later both are on their way to their targets.
    {"TwoFishMidFlight", "[0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 1]", 4, 100,
     toBattleObjectType(EBattleComponentType::FishFlySprite)},
    // Before they take off: the start animation is still playing.
    {"TwoFishBeforeTakeOff", "[0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 1]", 4, 60,
     toBattleObjectType(EBattleComponentType::FishFlySprite)},
};

INSTANTIATE_TEST_SUITE_P(Flights, HiddenBoardFlightsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace hidden_board_flights_test
}  // namespace m3::test
