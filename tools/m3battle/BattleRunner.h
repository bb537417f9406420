#pragma once

#include "tools/m3sim/LevelRunner.h"

#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3 {
struct BattleUIData;
namespace plat {
class Scene;
}  // namespace plat
}  // namespace m3

namespace m3battle {

// What `m3battle play` was asked to do.
struct BattleOptions {
    m3sim::PlayOptions play;              // m3sim's options; levelPath is "Level_N" with --level
    std::optional<std::int32_t> levelId;  // --level N: the level of that id from the assets
    std::string viewTracePath;            // --view-trace FILE
    struct Shot {
        std::int64_t frame = 0;
        std::string file;
    };
    std::vector<Shot> shots;  // --shot FRAME:FILE.png, in the order given
    int width = 1080;         // --size WxH, screen pixels
    int height = 1920;
    bool touch = false;     // --touch: the player's moves as drags and double taps on the screen
    std::string inputPath;  // --input SCRIPT: the moves as pointer events instead of a player
    // The shipped data the battle loads its templates and sounds from (m3pack's output), and
    // the config tables with their key set under keys/ (read with --level); the build's own.
    std::string packedDir;
    std::string tablesDir;
    std::function<void()> onReady;  // tests: once the battle is ready, before its first frame
    std::function<void(std::int64_t frame)> onFrame;  // tests: as each played frame begins
    // --pre-level LIST: the props chosen before the level, applied as the in-level screen does.
    std::vector<std::string> preLevel;
    double idleSeconds = 0.0;  // --idle S: the player waits this long before each move
    // --use PROP[:C,R[>C,R]]: a booster picked at the first swap wait and applied by touch.
    struct Use {
        std::string prop;
        std::optional<std::pair<std::int32_t, std::int32_t>> at;
        std::optional<std::pair<std::int32_t, std::int32_t>> to;
    };
    std::optional<Use> use;
    // Whether the screen shows the engine's board at every swap wait the player moves in (a
    // fault names the frame, the cell and what is wrong).
    bool checkViews = false;
};

// One line of an --input script: FRAME press|move|release X Y (screen pixels, origin bottom-left).
struct InputEvent {
    enum class Kind { Press, Move, Release };
    std::int64_t frame = 0;
    Kind kind = Kind::Press;
    float x = 0.0f;
    float y = 0.0f;
};

struct BattleOutcome {
    int exitCode = 0;
    std::string report;  // exit 0: one JSON line (m3sim's fields, "end", "loose")
    std::string error;   // otherwise: one line
    // With checkViews: the first faults found, their count and the swap waits checked.
    std::vector<std::string> viewFaults;
    std::size_t viewFaultCount = 0;
    std::size_t viewChecks = 0;
};

// BattleRunner: plays one level headless through the battle controller, its controls and its
// pools, as the scene flow and a stand-in in-level screen would (fixed HUD anchors, a continue
// declined). The player moves on the first frame the controller runs and the engine awaits a
// swap; the run goes on 3 s past the level's end page. The same options give the same report and
// the same view trace bytes.
class BattleRunner {
public:
    static constexpr int kExitDone = 0;
    static constexpr int kExitNoEnd = 1;
    static constexpr int kExitBadInput = 2;
    // Past the end page long enough for the longest timed effect (a line particle's 5 s return).
    static constexpr double kSecondsPastTheEnd = 6.0;

    static const char* const kUsage;
    // The arguments after `play`; the error is one line.
    static m3::Result<BattleOptions> parseArguments(const std::vector<std::string>& args);
    // viewTrace and engineTrace (m3sim's --trace lines) may be null.
    static BattleOutcome play(const BattleOptions& options, std::ostream* viewTrace,
                              std::ostream* engineTrace);
    // Where --level N finds its text: <assets>/levels/Level_N.json.
    static std::string levelFileOf(std::int32_t levelId);
    // An --input script, frames not decreasing; the error names the line. Blank lines and lines
    // starting with '#' are skipped.
    static m3::Result<std::vector<InputEvent>> parseInput(std::string_view text);
    static constexpr std::size_t kMaxInputBytes = 1 << 20;
    static constexpr std::size_t kMaxPreLevelProps = 16;
    static constexpr double kMaxIdleSeconds = 600.0;
    static constexpr std::int32_t kPlayerStock = 3;  // of every booster the runner's player holds
    static m3::Result<std::vector<std::string>> parsePreLevel(std::string_view list);
    static m3::Result<BattleOptions::Use> parseUse(std::string_view text);
    static std::string defaultPackedDir();  // the build tree's packed assets
    // The stand-in in-level screen's anchors, made under a "Page_Battle" root of the scene: the
    // move counter and one target icon for every target kind.
    static m3::BattleUIData hudAnchors(m3::plat::Scene& scene);
    static std::string defaultTablesDir();  // the build tree's encoded config tables
};

}  // namespace m3battle
