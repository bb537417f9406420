/*
 * Turns the arguments of `m3sim play` into options and runs the level they name until its game
 * over or the frame limit, ending in an exit code with either a JSON line or an error line.
 * Parsing stops at the first bad argument. A run sets up its own engine context, reads the
 * configuration, then the level, seeds, loads, declares the skills and starts, in that order. From
 * then on the frame loop drives the director, while the result comes back over the message bus
 * into GameOverWatch, which the loop polls after each step.
 */
#include "tools/m3sim/LevelRunner.h"

#include "tools/m3sim/MessageTrace.h"
#include "tools/m3sim/Player.h"

#include "platform/storage/FileReader.h"

#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/skills/SkillTypeEnum.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#ifndef M3SIM_BUNDLED_CONFIG
// The build may define its own path; this fallback is relative, so it resolves against the working
// directory of the process.
#define M3SIM_BUNDLED_CONFIG "assets/engine/MatchThreeConfig.yaml"
#endif

namespace m3sim {

// The defaults and bounds quoted here are plain text: a change to PlayOptions, kMinFrameSeconds,
// kMaxFrameSeconds or the checks in parseSkill has to be repeated by hand.
const char* const LevelRunner::kPlayUsage =
    "m3sim play LEVEL.json [--config FILE.yaml] [--seed N] [--player first|random|ai]\n"
    "           [--dt SECONDS] [--max-frames N] [--trace FILE]\n"
    "           [--skill KIND,STEP_OR_TYPE,COUNT[,PARAM]]...\n"
    "           play the level to its game over and print one JSON line: level, result (win or\n"
    "           lose), score, stars, steps_used, frames and swaps (the moves made: [c0,r0,c1,r1],\n"
    "           a double tap as [c,r])\n"
    "   --config      engine configuration (default: the bundled one)\n"
    "   --seed N      seeds the board stream, the auto-play stream and the player (default: the\n"
    "                 engine's own board seeds and player seed 0)\n"
    "   --player      first: the first possible swap in the engine's order (default);\n"
    "                 random: one drawn with the runner's seeded generator;\n"
    "                 ai: the engine's auto-play chooser (when the board refuses its move,\n"
    "                 the first possible swap the board takes)\n"
    "   --dt          seconds per frame (default 1/60, from 0.0001 to 1)\n"
    "   --max-frames  frames before giving up with exit code 1 (default 200000)\n"
    "   --trace FILE  one line per engine message: frame, kind, key fields; the same bytes on\n"
    "                 every run with the same arguments\n"
    "   --skill       declares a level skill before the start (repeatable, in order): KIND 1-14\n"
    "                 with its step count, 100-104 with the colour it collects (1-6); COUNT the\n"
    "                 pieces or elements it changes (or collects); PARAM the upgrade level (2, 3,\n"
    "                 8), freeze rounds (11) or distance (14)\n";

namespace {

// Keeps the level's result.
class GameOverWatch : public m3::MsgDispatchDelegate {
public:
    // The record is copied, so the result can still be read after the poster's message is gone. A
    // message of this kind that carries another record leaves seen false, and the run goes on.
    void receiveMsg(m3::MsgDispatchType msgType, const m3::MsgBase& msgData) override {
        if (msgType != m3::MsgDispatchType::Msg_GameOver) return;
        if (const auto* over = dynamic_cast<const m3::MsgGameOver*>(&msgData)) {
            result = *over;
            seen = true;
        }
    }
    bool seen = false;
    m3::MsgGameOver result;
};

// The switch has no default, so a compiler that checks enum switches can point out a state added
// later.
const char* stateName(m3::GameState state) {
    switch (state) {
        case m3::GameState::GameState_None: return "GameState_None";
        case m3::GameState::GameState_WaitSwap: return "GameState_WaitSwap";
        case m3::GameState::GameState_Matching: return "GameState_Matching";
        case m3::GameState::GameState_DelayToNext: return "GameState_DelayToNext";
        case m3::GameState::GameState_AllComplete: return "GameState_AllComplete";
        case m3::GameState::GameState_ClearingStep: return "GameState_ClearingStep";
        case m3::GameState::GameState_GameOver: return "GameState_GameOver";
    }
    return "?";
}

PlayOutcome failure(int exitCode, std::string error) {
    return PlayOutcome{exitCode, {}, std::move(error)};
}

// Accepts the text only when the number uses all of it: "12x" stops before the end and fails, as
// do "", " 5" and "+5", since from_chars skips no blanks and takes no plus sign. An out-of-range
// number fails through ec. On failure value may already have been overwritten, so callers must not
// use it.
template <class T>
bool parseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

const char* LevelRunner::bundledConfigPath() {
    return M3SIM_BUNDLED_CONFIG;
}

// Options and the level file may come in any order. A repeated option overwrites the earlier
// value, except --skill, which appends.
m3::Result<PlayOptions> LevelRunner::parsePlayArguments(const std::vector<std::string>& args) {
    PlayOptions options;
    options.configPath = bundledConfigPath();
    bool haveLevel = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--config" || arg == "--seed" || arg == "--player" || arg == "--dt" ||
                                arg == "--max-frames" || arg == "--trace" || arg == "--skill";
        if (takesValue) {
            // The next argument is taken as the value whatever it looks like: in `--trace --seed`,
            // "--seed" becomes the file name.
            if (i + 1 >= args.size()) return m3::makeError(arg + " needs a value");
            const std::string& value = args[++i];
            if (arg == "--config") {
                options.configPath = value;
            } else if (arg == "--trace") {
                if (value.empty()) return m3::makeError("--trace needs a file name");
                options.tracePath = value;
            } else if (arg == "--skill") {
                m3::Result<SkillDeclaration> skill = parseSkill(value);
                if (!skill) return m3::makeError(skill.error());
                options.skills.push_back(std::move(skill).value());
            } else if (arg == "--seed") {
                std::uint64_t seed = 0;
                if (!parseNumber(value, seed))
                    return m3::makeError("--seed \"" + value + "\" is not 0..2^64-1");
                options.seed = seed;
            } else if (arg == "--player") {
                if (value == "first") {
                    options.player = PlayerKind::First;
                } else if (value == "random") {
                    options.player = PlayerKind::Random;
                } else if (value == "ai") {
                    options.player = PlayerKind::Ai;
                } else {
                    return m3::makeError("--player \"" + value + "\" is not first, random or ai");
                }
            } else if (arg == "--dt") {
                float dTime = 0.0f;
                // The isfinite test is needed for "nan", which from_chars accepts: both range
                // comparisons are false for it, so it would pass as a frame time.
                if (!parseNumber(value, dTime) || !std::isfinite(dTime) || dTime < kMinFrameSeconds ||
                    dTime > kMaxFrameSeconds) {
                    return m3::makeError("--dt \"" + value +
                                         "\" is not a number of seconds from 0.0001 to 1");
                }
                options.dTime = dTime;
            } else {
                // This branch stands for --max-frames, the one name in takesValue without a test
                // of its own. An option added to takesValue needs its branch before this one.
                std::int64_t frames = 0;
                if (!parseNumber(value, frames) || frames < 1) {
                    return m3::makeError("--max-frames \"" + value + "\" is not a whole number above 0");
                }
                options.maxFrames = frames;
            }
        } else if (!haveLevel && !arg.empty() && arg[0] != '-') {
            options.levelPath = arg;
            haveLevel = true;
        } else {
            // Reached by unknown options, an empty argument and a second level file, since
            // haveLevel is already set by then.
            return m3::makeError("play: unexpected argument \"" + arg + "\"");
        }
    }
    if (!haveLevel) return m3::makeError("play needs a level file");
    return options;
}

// Splits at the commas and checks each part in turn: "8,10,3,2" gives kind 8, step count 10, count
// 3 and texts {"2"}.
m3::Result<SkillDeclaration> LevelRunner::parseSkill(const std::string& value) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Five parts are enough to tell that there are too many, so a longer value is not split
    // further. An empty part is kept: "1,2,3," gives four parts, the last an empty PARAM.
    while (parts.size() < 5) {
        const std::size_t comma = value.find(',', start);
        parts.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const std::string bad = "--skill \"" + value + "\"";
    if (parts.size() < 3 || parts.size() > 4) {
        return m3::makeError(bad + " is not KIND,STEP_OR_TYPE,COUNT[,PARAM]");
    }
    SkillDeclaration skill;
    // The number must parse before it is looked up as a kind; 0 is refused by a test of its own,
    // whatever the lookup says.
    if (!parseNumber(parts[0], skill.kind) || !m3::toSkillTypeEnum(skill.kind) || skill.kind == 0) {
        return m3::makeError(bad + ": KIND is not a skill kind (1-14, 100-104)");
    }
    if (!parseNumber(parts[1], skill.stepOrType) || !parseNumber(parts[2], skill.count)) {
        return m3::makeError(bad + ": STEP_OR_TYPE and COUNT must be whole numbers");
    }
    // The range applies to kinds from 100 on, where the second number is a colour; for kind 3 it
    // is a step count and may well be 20.
    if (skill.kind >= 100 && (skill.stepOrType < 1 || skill.stepOrType > 6)) {
        return m3::makeError(bad + ": the colour of a collecting skill is 1-6");
    }
    // PARAM stays text here; it is not checked as a number.
    if (parts.size() == 4) skill.texts.push_back(parts[3]);
    return skill;
}

// Gives the skills in file order, or the error of the first bad line and no skills at all.
m3::Result<std::vector<SkillDeclaration>> LevelRunner::readSkillsFile(const std::string& path) {
    const m3::Result<std::string> text = readInput(path);
    if (!text) return m3::makeError(text.error());
    std::vector<SkillDeclaration> skills;
    std::istringstream in(text.value());
    std::string line;
    std::int32_t number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in an editor.
        ++number;
        // getline leaves the '\r' of a CRLF line end in place; it would otherwise end up in the
        // last number or in PARAM.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        constexpr std::string_view kPrefix = "--skill ";
        // rfind from position 0 can match just at the start, so this is a prefix test. The rest
        // goes to parseSkill as it stands: a blank after "3,5,2" makes COUNT "2 ", which is
        // refused.
        if (line.rfind(kPrefix, 0) != 0)
            return m3::makeError(where + "a line is --skill KIND,STEP_OR_TYPE,COUNT[,PARAM]");
        m3::Result<SkillDeclaration> skill = parseSkill(line.substr(kPrefix.size()));
        if (!skill) return m3::makeError(where + skill.error());
        skills.push_back(std::move(skill).value());
    }
    return skills;
}

m3::Result<std::string> LevelRunner::readInput(const std::string& path) {
    m3::plat::Result<std::string> text = m3::plat::FileReader::read(path);
    if (!text) {
        // The reader's error begins with the path; say it once.
        std::string why = text.error();
        // The 2 covers the colon and the blank: for path "a.json", "a.json: no such file" becomes
        // "no such file".
        if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
        return m3::makeError(path + ": cannot read the file (" + why + ")");
    }
    return std::move(text).value();
}

m3::Result<> LevelRunner::loadConfig(m3::MatchConfig& config, const std::string& path) {
    const m3::Result<std::string> text = readInput(path);
    if (!text) return m3::makeError(text.error());
    std::istringstream in(text.value());
    // readInput has put the path into its own errors; errors of the configuration parser get it
    // below.
    const m3::Result<> read = config.Cof_SetConfigData(in);
    if (!read) return m3::makeError(path + ": " + read.error());
    return {};
}

// A null trace becomes an empty TraceOpener, which tests false in the other overload and so turns
// tracing off. The stream must outlive the call, as the run writes to it directly.
PlayOutcome LevelRunner::play(const PlayOptions& options, std::ostream* trace) {
    if (trace == nullptr) return play(options, TraceOpener());
    return play(options, [trace]() -> m3::Result<std::ostream*> { return trace; });
}

PlayOutcome LevelRunner::play(const PlayOptions& options, const TraceOpener& openTrace) {
    // The receivers outlive the context: the director's teardown may still post.
    GameOverWatch watch;
    // Until the level has loaded, the trace goes to memory; then to the stream openTrace gives.
    std::stringbuf earlyTrace;
    // The writer is bound to this one stream for the whole run; later just the buffer beneath it
    // changes. It is declared before the writer, so it is destroyed after it.
    std::ostream traceSink(&earlyTrace);
    std::unique_ptr<MessageTrace> traceWriter =
        openTrace ? std::make_unique<MessageTrace>(traceSink) : nullptr;

    m3::EngineContext context;
    const m3::EngineContext::Scope scope(context);
    const m3::Result<> configured = loadConfig(context.config(), options.configPath);
    if (!configured) return failure(kExitBadInput, configured.error());
    const m3::Result<std::string> text = readInput(options.levelPath);
    if (!text) return failure(kExitBadInput, text.error());

    // Without --seed the random player starts from 0, so its draws repeat from run to run.
    Player player(options.player, options.seed.value_or(0));

    m3::MsgDispatch& bus = context.msgDispatch();
    // Registered before the level loads, so that messages posted during the load reach the trace
    // too.
    bus.registMsgReceive(watch);
    if (traceWriter) bus.registMsgReceive(*traceWriter);
    // Takes the receivers off the bus on every return from here on. Being declared after the
    // context and both receivers, it is destroyed first, while all of them still exist.
    struct Unregister {
        m3::MsgDispatch& bus;
        m3::MsgDispatchDelegate& watch;
        m3::MsgDispatchDelegate* trace;
        ~Unregister() {
            bus.removeMsgReceive(watch);
            if (trace != nullptr) bus.removeMsgReceive(*trace);
        }
    } unregister{bus, watch, traceWriter.get()};

    m3::GameDirector& director = m3::GameDirector::getInstance();
    // Comes before the load and the start, so that random draws made in either already use the
    // given seed.
    seedEngine(context, director, options.seed);
    const m3::Result<> loaded = director.loadLevelData(text.value());
    if (!loaded) {
        director.exitGame();
        return failure(kExitBadInput, options.levelPath + ": " + loaded.error());
    }
    // The skills need a loaded level and have to be in place before gameStart. As on the other
    // early returns after the load, exitGame is called first.
    if (const m3::Result<> declared = declareSkills(director, options.skills); !declared) {
        director.exitGame();
        return failure(kExitBadInput, "--skill: " + declared.error());
    }
    // Only now, with everything read, is an old trace file replaced.
    if (traceWriter) {
        // Two failures are told apart: the opener reports an error, or it succeeds but hands over
        // a null stream.
        const m3::Result<std::ostream*> trace = openTrace();
        if (!trace || trace.value() == nullptr) {
            director.exitGame();
            return failure(kExitBadInput, trace ? "the trace has no stream" : trace.error());
        }
        *trace.value() << earlyTrace.view();
        // Swapped in after the early lines have been copied over, so the trace keeps the order of
        // the messages. From here the writer fills the opened stream directly, up to the messages
        // of exitGame.
        traceSink.rdbuf(trace.value()->rdbuf());
    }
    director.gameStart();

    std::vector<Move> moves;
    std::int64_t frames = 0;
    while (!watch.seen && frames < options.maxFrames) {
        // Counted before the step, so the first frame is 1 in the trace, and a game over in frame
        // 120 is reported as 120 frames.
        ++frames;
        if (traceWriter) traceWriter->setFrame(frames);
        director.matchGameLoop(options.dTime);
        // Keeps the player from acting, and moves from growing, once the game has ended within
        // this step.
        if (watch.seen) break;
        startWaitingDrills(director);
        if (Player::canMove(director)) {
            // A player that finds no move adds nothing to the list, and the next frame asks again.
            if (const std::optional<Move> move = player.move(director)) moves.push_back(*move);
        }
    }
    // Read before exitGame, since the teardown may change the state that the error text below is
    // to show.
    const m3::GameState lastState = director.MatchState();
    director.exitGame();

    if (!watch.seen) {
        return failure(kExitNoGameOver, options.levelPath + ": no game over within " +
                                            std::to_string(options.maxFrames) + " frames (state " +
                                            stateName(lastState) + ", " + std::to_string(moves.size()) +
                                            " moves made)");
    }
    return PlayOutcome{kExitDone, dumpReport(playReport(options.levelPath, watch.result, frames, moves)), {}};
}

}  // namespace m3sim
