#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace m3 {
class MatchConfig;
}

namespace m3sim {

// Who makes the moves of `m3sim play`.
enum class PlayerKind : std::int32_t {
    First = 0,   // the first possible swap in the engine's own order
    Random = 1,  // a possible swap drawn with the runner's seeded generator
    Ai = 2,      // the engine's auto-play chooser (GameDirector::operateWithAI)
};

// One level skill to declare before the game starts: `--skill KIND,STEP_OR_TYPE,COUNT[,PARAM]`.
// STEP_OR_TYPE is the step count of kinds 1-14, the colour (piece type) of kinds 100-104.
struct SkillDeclaration {
    std::int32_t kind = 0;
    std::int32_t stepOrType = 0;
    std::int32_t count = 0;
    std::vector<std::string> texts;  // PARAM, when given
};

// What `m3sim play` was asked to do.
struct PlayOptions {
    std::string levelPath;
    std::string configPath;             // engine configuration; the bundled one unless --config
    std::optional<std::uint64_t> seed;  // none: the engine's own board seeds, player seed 0
    PlayerKind player = PlayerKind::First;
    float dTime = 1.0f / 60.0f;            // seconds per frame
    std::int64_t maxFrames = 200000;       // frames before the run gives up
    std::string tracePath;                 // --trace FILE; empty for none (the caller writes it)
    std::vector<SkillDeclaration> skills;  // --skill, in the order given
};

// How a run ended.
struct PlayOutcome {
    int exitCode = 0;    // LevelRunner::kExit...
    std::string report;  // exit 0: the JSON object (one line, no newline)
    std::string error;   // otherwise: one line naming the file and the fault
};

// LevelRunner: plays one level headless, start to game over, the way `m3sim play` does. It
// builds its own engine context (so runs may go on in parallel threads), loads the level,
// starts it and advances it frame by frame with a fixed frame time; whenever the director
// waits for a swap and lets the player act, the player makes a move from the engine's list
// of possible swaps. The same options give the same report and the same trace bytes.
class LevelRunner {
public:
    static constexpr int kExitDone = 0;
    static constexpr int kExitNoGameOver = 1;  // no game over within maxFrames
    static constexpr int kExitBadInput = 2;

    // The engine configuration shipped in assets/.
    static const char* bundledConfigPath();

    // Reads the arguments that follow `play` (see kPlayUsage); the error is one line.
    static m3::Result<PlayOptions> parsePlayArguments(const std::vector<std::string>& args);
    static const char* const kPlayUsage;
    // One --skill value: KIND,STEP_OR_TYPE,COUNT[,PARAM]; the error is one line.
    static m3::Result<SkillDeclaration> parseSkill(const std::string& value);
    // A file of --skill lines (one a line; blank lines and lines starting with # are skipped).
    static m3::Result<std::vector<SkillDeclaration>> readSkillsFile(const std::string& path);

    static constexpr float kMinFrameSeconds = 0.0001f;  // --dt lower bound: 10000 frames a second
    static constexpr float kMaxFrameSeconds = 1.0f;

    // A level or configuration file, read with the platform's file reader (no pipes, devices or
    // folders; a size cap). The error is "PATH: cannot read the file (why)".
    static m3::Result<std::string> readInput(const std::string& path);
    // Reads an engine configuration file into config; the error names the file.
    static m3::Result<> loadConfig(m3::MatchConfig& config, const std::string& path);

    // Plays the level. trace, when given, gets one line per engine message (MessageTrace).
    static PlayOutcome play(const PlayOptions& options, std::ostream* trace);
    // The same; openTrace is called only once the configuration and the level have loaded, so
    // a run that cannot start leaves an old trace file as it was. An error from it is bad input.
    using TraceOpener = std::function<m3::Result<std::ostream*>()>;
    static PlayOutcome play(const PlayOptions& options, const TraceOpener& openTrace);
};

}  // namespace m3sim
