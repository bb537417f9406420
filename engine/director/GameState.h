#pragma once

#include <cstdint>

namespace m3 {

// GameState: the director's turn state. The numbers are part of the engine's interface
// (Msg_GameStateChange carries them).
enum class GameState : std::int32_t {
    GameState_None = 0,          // no level running: the frame loop does nothing
    GameState_WaitSwap = 1,      // waiting for the player's swap, tap or prop
    GameState_Matching = 2,      // the board resolves: every per-turn control runs each frame
    GameState_DelayToNext = 3,   // a timed pause, then the stored next state (and handler)
    GameState_AllComplete = 4,   // every mission is met: a pause before the bonus phase
    GameState_ClearingStep = 5,  // bonus phase: remaining steps become special pieces
    GameState_GameOver = 6,      // the result is posted on the next frame, then GameState_None
};

}  // namespace m3
