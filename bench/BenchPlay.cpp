/*
 * Supplies the benchmarks with embedded level texts, a configured engine and a player that takes
 * the first move the director accepts. A BenchEngine is built first, as it installs the context on
 * the thread; a LevelPlay then seeds the board, loads its text and leaves the game when destroyed.
 * Starting the game is left to the caller, after which settle and moveFirst can alternate until
 * isOver. A refused set-up or a board that does not settle aborts the process.
 */
#include "bench/BenchPlay.h"

#include "engine/blocks/Pieces.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchSwap.h"
#include "engine/director/GameDirector.h"
#include "engine/director/GameState.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace m3::bench {

// The filled "color" list is the fifth, so row 4; read in pairs it holds 0,0 four times and then
// 0,5 twice, which puts the bombs in columns 4 and 5.
const char* const kColourBombPairLevel = R"({
  "eVersion": 4,
  "column": 9,
  "row": 9,
  "colorEnable": [1, 1, 1, 1, 1, 1, 0],
  "color": [
    [], [], [], [],
    [0,0,0,0,0,0,0,0,0,5,0,5],
    [], [], [], []
  ],
  "element": [
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "mission": [1, 25],
  "missionLimit": [0, 25, 1000, 3000, 6000]
})";

// The battle scene's benchmark parses this text and replaces colorEnable, mission and
// missionLimit, so it has to stay valid JSON.
const char* const kThirtySwapLevel = R"({
  "eVersion": 4,
  "column": 9,
  "row": 9,
  "colorEnable": [1, 1, 1, 1, 1, 1, 0],
  "element": [
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "mission": [1, 300],
  "missionLimit": [0, 30, 1000, 3000, 6000]
})";

std::string readLevel(const char* name) {
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// scope_ is built from context_, so context_ has to stay declared before it; the reverse order of
// destruction then ends the scope while the context still exists.
BenchEngine::BenchEngine() : scope_(context_) {
    if (!context_.config().Cof_SetConfigData(std::string(M3_SOURCE_DIR) +
                                             "/assets/engine/MatchThreeConfig.yaml")) {
        std::abort();
    }
}

LevelPlay::LevelPlay(std::string_view levelText, std::uint64_t seed)
    : director_(GameDirector::getInstance()) {
    // Seeded before the load, so whatever the load draws from this seed is already the caller's.
    director_.getMatchDataPool().setChessBoardSeed(seed);
    if (!director_.loadLevelData(levelText)) {
        std::abort();
    }
}

LevelPlay::~LevelPlay() {
    director_.exitGame();
}

bool LevelPlay::isOver() const {
    return director_.MatchState() == GameState::GameState_None;
}

bool LevelPlay::waitsForSwap() const {
    return director_.MatchState() == GameState::GameState_WaitSwap &&
           director_.isCurrrentSwapPiecesEnable() && !director_.isCurrentSwapHandling();
}

bool LevelPlay::moveFirst() {
    for (const MatchSwap& swap : director_.getAllSwapEnableData()) {
        const Pieces* a = swap.PiecesA.get();
        const Pieces* b = swap.PiecesB.get();
        // A click match needs only its first piece, so a missing second one rules out just the
        // swaps.
        if (a == nullptr) continue;
        const bool taken = swap.clickMatch ? director_.tryClickEffectPiecesMatch(a->Column, a->Row)
                           : b != nullptr  ? director_.trySwapPieces(a->Column, a->Row, b->Column, b->Row)
                                           : false;
        // Returns at once, so the list is not walked further after the director has taken a move.
        if (taken) return true;
    }
    return false;
}

void LevelPlay::settle() {
    // At most 7200 frames, two minutes of play at 60 a second; none runs when the director already
    // waits or the level is over.
    for (int n = 0; n < 60 * 120 && !waitsForSwap() && !isOver(); ++n) director_.matchGameLoop(kFrame);
    if (!waitsForSwap() && !isOver()) std::abort();
}

}  // namespace m3::bench
