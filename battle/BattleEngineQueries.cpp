/*
 * Passes the pages' questions on to the GameDirector, fetched anew at each call, so no answer is
 * cached here and each reflects the engine at that moment.
 */
#include "battle/BattleEngineQueries.h"

#include "battle/MsgGameStateChangeControl.h"

#include "engine/core/EngineMessages.h"
#include "engine/director/GameDirector.h"
#include "engine/hints/AutoPlayAiControl.h"

namespace m3 {

namespace {
GameDirector& director() {
    return GameDirector::getInstance();
}
}  // namespace

std::int32_t BattleEngineQueries::RemainStep() {
    return director().getRemainStep();
}
std::int32_t BattleEngineQueries::CurrentScore() {
    return director().getCurrentScore();
}
std::int32_t BattleEngineQueries::OneStarScore() {
    return director().getOneStarScore();
}
std::int32_t BattleEngineQueries::TwoStarScore() {
    return director().getTwoStarScore();
}
std::int32_t BattleEngineQueries::ThreeStarScore() {
    return director().getThreeStarScore();
}
void BattleEngineQueries::ResetStarScore(std::int32_t star1, std::int32_t star2, std::int32_t star3) {
    director().resetStarScore(star1, star2, star3);
}
bool BattleEngineQueries::HaveRebornCondition() {
    return director().checkHaveRebornCondition();
}
bool BattleEngineQueries::IsWaitSwap() {
    return director().MatchState() == GameState::GameState_WaitSwap;
}
bool BattleEngineQueries::IsSwapHandling() {
    return director().isCurrentSwapHandling();
}
// The pointer form of any_cast gives null for empty data or another type instead of throwing; both
// cases fall back to the engine's present state.
bool BattleEngineQueries::IsWaitSwapChange(const std::any& data) {
    if (const auto* change = std::any_cast<BattleStateChange>(&data))
        return change->nowState == GameState::GameState_WaitSwap;
    return IsWaitSwap();
}
// Asks the chooser only while the engine waits for a swap, so a move never cuts into a running
// one. True means operateWithAI returned a value.
bool BattleEngineQueries::PlayAiMove() {
    if (!IsWaitSwap()) return false;
    return director().operateWithAI().has_value();
}

}  // namespace m3
