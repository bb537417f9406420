#pragma once

#include "engine/core/EngineContext.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace m3 {
class GameDirector;
}

// What the benchmarks share: an engine context per thread, a level played by the first-move
// player, and the levels they embed. Only the engine's public API, so the same benchmark
// source builds on older engine commits for a side-by-side comparison (bench/compare.sh).
namespace m3::bench {

inline constexpr float kFrame = 1.0f / 60.0f;  // seconds per frame
// Frames after which a level that has not ended counts as stuck: a level takes a few thousand,
// but a swap of two colour bombs can lock the board until special pieces go off.
inline constexpr std::int64_t kStuckFrames = 50000;

// 9 x 9, six colours, two colour bombs side by side in the middle row (cells 4,4 and 5,4).
extern const char* const kColourBombPairLevel;
// 9 x 9, six colours, 30 moves, a goal out of reach (300 pieces of one colour): the first-move
// player makes all 30 swaps before the game over.
extern const char* const kThirtySwapLevel;

// The text of a file in assets/levels (empty when it cannot be read).
std::string readLevel(const char* name);

// BenchEngine: an engine context with the bundled configuration, installed on the calling
// thread for the object's lifetime. Levels are played on it one after another.
class BenchEngine {
public:
    BenchEngine();  // aborts when the configuration does not load
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    EngineContext& context() { return context_; }

private:
    EngineContext context_;
    EngineContext::Scope scope_;
};

// LevelPlay: one level on the calling thread's engine, loaded with a board seed when built
// (not started) and left with exitGame when destroyed.
class LevelPlay {
public:
    LevelPlay(std::string_view levelText, std::uint64_t seed);  // aborts when the level is refused
    ~LevelPlay();
    LevelPlay(const LevelPlay&) = delete;
    LevelPlay& operator=(const LevelPlay&) = delete;

    GameDirector& director() { return director_; }
    bool isOver() const;        // the level has ended (GameState_None)
    bool waitsForSwap() const;  // the director takes a move now
    // Makes the first possible swap (or double tap) the director takes; false when none is.
    bool moveFirst();
    // Frames until the director waits for a move or the level ends; aborts when it does neither.
    void settle();

private:
    GameDirector& director_;
};

}  // namespace m3::bench
