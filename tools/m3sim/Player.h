#pragma once

#include "tools/m3sim/LevelRunner.h"
#include "tools/m3sim/SplitMix64.h"

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
class EngineContext;
class GameDirector;
class MatchSwap;
class MsgGameOver;
}  // namespace m3

namespace m3sim {

// One move: a swap of two cells, or a double tap on one (column1 < 0).
struct Move {
    std::int32_t column0 = 0;
    std::int32_t row0 = 0;
    std::int32_t column1 = -1;
    std::int32_t row1 = -1;
    bool isTap() const { return column1 < 0; }
};

// Player: the moves of `play`, shared by every runner that plays a level the way m3sim does.
class Player {
public:
    Player(PlayerKind kind, std::uint64_t seed) : kind_(kind), random_(seed) {}

    // The director waits for a swap and lets the player act.
    static bool canMove(const m3::GameDirector& director);
    // Tries the possible swaps in the player's order until the director takes one.
    std::optional<Move> move(m3::GameDirector& director);
    // The same choice, each try handed to take (true: taken) instead of the director.
    std::optional<Move> move(m3::GameDirector& director, const std::function<bool(const Move&)>& take);

private:
    PlayerKind kind_;
    SplitMix64 random_;
};

// The engine's draws for a run with this seed: its general-purpose draws from the runner's
// generator and, with a seed, the board and auto-play seeds. Before the level is loaded.
void seedEngine(m3::EngineContext& context, m3::GameDirector& director, std::optional<std::uint64_t> seed);

// Declares the level skills before the game starts; the error is the engine's.
m3::Result<> declareSkills(m3::GameDirector& director, const std::vector<SkillDeclaration>& skills);

// The presentation's part of a drill launch: a drill waiting for its start call (the wait setting
// is not above 0) gets it in the frame after it filled up, as its launch animation would begin then.
void startWaitingDrills(m3::GameDirector& director);

// The report of `play`: level, result, score, stars, steps_used, frames, swaps.
nlohmann::ordered_json playReport(const std::string& levelPath, const m3::MsgGameOver& over,
                                  std::int64_t frames, const std::vector<Move>& moves);
// One line; a file name need not be UTF-8, what is not is replaced.
std::string dumpReport(const nlohmann::ordered_json& report);

}  // namespace m3sim
