#pragma once

// BattleEngineQueries: what the pages above the battle read of the running level's engine and
// ask of it, so they need no engine headers: moves, score and star scores, whether a continue is
// allowed, whether the engine waits for a swap, and one move of the engine's own chooser.
//
// Main thread only.

#include <any>
#include <cstdint>

namespace m3 {

class BattleEngineQueries {
public:
    static std::int32_t RemainStep();
    static std::int32_t CurrentScore();
    static std::int32_t OneStarScore();
    static std::int32_t TwoStarScore();
    static std::int32_t ThreeStarScore();
    static void ResetStarScore(std::int32_t star1, std::int32_t star2, std::int32_t star3);
    static bool HaveRebornCondition();  // a continue is allowed
    static bool IsWaitSwap();
    static bool IsSwapHandling();  // a swap (or its way back) is still moving
    // The data of "BATTLE_STATE_CHANGE": whether the new state is the wait for a swap; none: the
    // engine's state now.
    static bool IsWaitSwapChange(const std::any& data);
    // Plays the move the engine's chooser recommends, when it waits for a swap; false when none.
    static bool PlayAiMove();
};

}  // namespace m3
