#pragma once

// BattleEngine: the match engine's context the game's battles run in. The game makes one at
// start-up; it stays installed as the current context while it lives, and takes the engine
// configuration's text once the scene flow has read it. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace m3 {

class BattleEngine {
public:
    BattleEngine();
    ~BattleEngine();
    BattleEngine(const BattleEngine&) = delete;
    BattleEngine& operator=(const BattleEngine&) = delete;

    // The seed of the engine's general draws for every engine made from now on (the game's
    // --seed); none keeps the context's own.
    static void SetDefaultSeed(std::optional<std::uint64_t> seed);

    // The configuration's text; the reason when the engine refuses it.
    std::optional<std::string> SetConfigText(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace m3
