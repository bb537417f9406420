#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchSwap.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/match/MatchControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The bundled levels that hold preset special pieces: one level per kind, one per pair of
// kinds side by side (in a row and in a column), and a step level won with steps left. A pair
// with a colour bomb stands in the bottom left corner, the colour bomb first, where it is the
// first possible swap of the starting board. A pair of two other kinds cannot be: the double tap
// of its lower or left piece comes before their swap in the list, so it stands in the middle.
namespace m3 {
namespace effect_levels_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using GS = GameState;
using MT = MsgDispatchType;

const std::string kLevels = std::string(M3_SOURCE_DIR) + "/assets/levels/";

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Kind {
    const char* name;
    PE effect;
};
const Kind kKinds[] = {{"fish", PE::PiecesEffect_Fish},
                       {"vertical", PE::PiecesEffect_Vertical},
                       {"horizontal", PE::PiecesEffect_Horizontal},
                       {"bomb", PE::PiecesEffect_Bomb},
                       {"colour", PE::PiecesEffect_Color}};

// The files leave each special's colour to the configuration ([0, effect]): the bundled one
// makes every special piece colourless.
struct Preset {
    CoordinateInt cell;
    PE effect;
};

struct SpecialsLevel {
    std::string file;
    std::vector<Preset> presets;
    std::vector<std::pair<CoordinateInt, CoordinateInt>> adjacentPairs;
};

std::vector<SpecialsLevel> specialsLevels() {
    std::vector<SpecialsLevel> levels;
    for (const Kind& k : kKinds) {
        levels.push_back({std::string("effects_") + k.name + ".json",
                          {{{1, 1}, k.effect}, {{4, 4}, k.effect}, {{7, 6}, k.effect}},
                          {}});
    }
    for (std::size_t a = 0; a < std::size(kKinds); ++a) {
        for (std::size_t b = a; b < std::size(kKinds); ++b) {
            const Kind& ka = kKinds[a];
            const Kind& kb = kKinds[b];
            const std::string file = std::string("effects_pair_") + ka.name + "_" + kb.name + ".json";
            if (kb.effect == PE::PiecesEffect_Color) {
                levels.push_back(
                    {file,
                     {{{0, 0}, kb.effect}, {{1, 0}, ka.effect}, {{6, 1}, ka.effect}, {{6, 2}, kb.effect}},
                     {{{0, 0}, {1, 0}}, {{6, 1}, {6, 2}}}});
            } else {
                levels.push_back(
                    {file,
                     {{{3, 4}, ka.effect}, {{4, 4}, kb.effect}, {{6, 1}, ka.effect}, {{6, 2}, kb.effect}},
                     {{{3, 4}, {4, 4}}, {{6, 1}, {6, 2}}}});
            }
        }
    }
    levels.push_back({"effects_steps_won.json",
                      {{{1, 1}, PE::PiecesEffect_Fish},
                       {{7, 6}, PE::PiecesEffect_Vertical},
                       {{4, 2}, PE::PiecesEffect_Bomb}},
                      {}});
    return levels;
}

// Counts what a run posts: conversions, state changes, the game over.
class RunLog : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        switch (msgType) {
            case MT::Msg_StepToEffect: conversionFrames.push_back(frame); break;
            case MT::Msg_GameStateChange:
                states.push_back(static_cast<const MsgGameStateChange&>(msgData).nowState);
                stateFrames.push_back(frame);
                break;
            case MT::Msg_PiecesMatch: {
                const auto& m = static_cast<const MsgPiecesMatch&>(msgData);
                if (m.matchWay == MatchWayEnum::MatchWay_Auto) autoMatched.insert(m.matchedPieces->ObjUUID());
                break;
            }
            case MT::Msg_GameOver:
                over = static_cast<const MsgGameOver&>(msgData);
                gameOver = true;
                break;
            default: break;
        }
    }

    int frame = 0;
    std::vector<int> conversionFrames;
    std::vector<GS> states;
    std::vector<int> stateFrames;
    std::set<std::uint64_t> autoMatched;
    MsgGameOver over;
    bool gameOver = false;
};

class EffectLevelsTest : public testing::Test {
protected:
    EffectLevelsTest() {
        EXPECT_TRUE(
            context_.config()
                .Cof_SetConfigData(std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml")
                .ok());
        context_.msgDispatch().registMsgReceive(log_);
    }
    ~EffectLevelsTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    GameDirector& director() { return GameDirector::getInstance(); }
    MatchDataPool& pool() { return director().getMatchDataPool(); }

    void load(const std::string& file, std::uint64_t seed) {
        pool().setChessBoardSeed(seed);
        const Result<> loaded = director().loadLevelData(readFile(kLevels + file));
        ASSERT_TRUE(loaded.ok()) << file << ": " << loaded.error();
    }

    EngineContext context_;
    EngineContext::Scope scope_{context_};
    RunLog log_;
};

TEST_F(EffectLevelsTest, EverySpecialsLevelIsListedHere) {
    std::set<std::string> listed;
    for (const SpecialsLevel& level : specialsLevels()) listed.insert(level.file);
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(kLevels)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("effects_", 0) == 0 && entry.path().extension() == ".json") found.insert(name);
    }
    EXPECT_EQ(found, listed);
}

TEST_F(EffectLevelsTest, PresetSpecialPiecesStandOnAPlayableFirstBoard) {
    for (const SpecialsLevel& level : specialsLevels()) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << level.file << " seed " << seed);
            load(level.file, seed);
            for (const Preset& preset : level.presets) {
                const Pieces* p = pool().getPiecesWithPos(preset.cell.column, preset.cell.row);
                ASSERT_NE(p, nullptr) << "cell " << preset.cell.column << "," << preset.cell.row;
                EXPECT_EQ(p->EffectType(), preset.effect);
                EXPECT_EQ(p->PiecesType, PT::PiecesType_None);
            }
            for (const auto& [a, b] : level.adjacentPairs) {
                EXPECT_TRUE(MatchDataPool::checkTwoPosAdjacent(a, b));
            }
            // Every other cell is a plain piece of the four colours, none in a ready match.
            std::int32_t specials = 0;
            for (std::int32_t c = 0; c < 9; ++c) {
                for (std::int32_t r = 0; r < 9; ++r) {
                    const Pieces* p = pool().getPiecesWithPos(c, r);
                    ASSERT_NE(p, nullptr);
                    specials += p->isEffectNone() ? 0 : 1;
                }
            }
            EXPECT_EQ(specials, static_cast<std::int32_t>(level.presets.size()));
            EXPECT_FALSE(director().getMatchControl()->isExistCouldMatchs());
            EXPECT_FALSE(director().getAllSwapEnableData().empty());
        }
    }
}

// A simple player: the first possible move of the match control's list, each turn. One seed
// per level (a different one each), to keep the run short.
TEST_F(EffectLevelsTest, EverySpecialsLevelPlaysToItsGameOver) {
    std::uint64_t nextSeed = 1;
    for (const SpecialsLevel& level : specialsLevels()) {
        for (std::uint64_t seed : {nextSeed++}) {
            SCOPED_TRACE(testing::Message() << level.file << " seed " << seed);
            load(level.file, seed);
            log_ = RunLog();
            director().gameStart();
            for (int frame = 1; frame <= 20000 && !log_.gameOver; ++frame) {
                log_.frame = frame;
                if (director().MatchState() == GS::GameState_WaitSwap &&
                    !director().isCurrentSwapHandling()) {
                    const auto& moves = director().getAllSwapEnableData();
                    ASSERT_FALSE(moves.empty());
                    const MatchSwap& move = moves.front();
                    const Pieces* a = move.PiecesA.get();
                    const Pieces* b = move.PiecesB.get();
                    ASSERT_NE(a, nullptr);
                    const bool started = move.clickMatch || b == nullptr
                                             ? director().tryClickEffectPiecesMatch(a->Column, a->Row)
                                             : director().trySwapPieces(a->Column, a->Row, b->Column, b->Row);
                    ASSERT_TRUE(started) << "frame " << frame;
                }
                director().matchGameLoop(1.0f / 60.0f);
            }
            ASSERT_TRUE(log_.gameOver);
            EXPECT_LE(log_.over.useStep, 20);
        }
    }
}

// What a colour pair's turn posts: the combination, with the pieces it aims at as the board
// stood then, and every piece struck until the turn ends.
class PairLog : public MsgDispatchDelegate {
public:
    explicit PairLog(MatchDataPool& pool) : pool_(pool) {}

    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        switch (msgType) {
            case MT::Msg_ColorWithNormalEffectMatch: {
                const auto& m = static_cast<const MsgColorWithNormalEffectMatch&>(msgData);
                ++combinations;
                pair = {m.colorPieces->ObjUUID(), m.effectPieces->ObjUUID()};
                aim = m.targetPiecesType;
                for (const Pieces* p : m.piecesRecordList) listed.push_back(p->ObjUUID());
                snapshot(pair);
                break;
            }
            case MT::Msg_ColorWithColorMatch: {
                const auto& m = static_cast<const MsgColorWithColorMatch&>(msgData);
                ++combinations;
                pair = {m.piecesA->ObjUUID(), m.piecesB->ObjUUID()};
                snapshot(pair);
                break;
            }
            case MT::Msg_PiecesMatch:
                if (combinations > 0 && !turnOver) {
                    struck.insert(static_cast<const MsgPiecesMatch&>(msgData).matchedPieces->ObjUUID());
                }
                break;
            case MT::Msg_IntoNextTurn:
            case MT::Msg_AllComplete:
                if (combinations > 0) turnOver = true;
                break;
            case MT::Msg_GameOver: gameOver = true; break;
            default: break;
        }
    }

    // The board when the combination went off: the other pieces in the order a colour bomb
    // takes them (top row first, left to right), those of the aimed colour on their own.
    void snapshot(std::pair<std::uint64_t, std::uint64_t> swapped) {
        const BoardGlobals& g = pool_.boardGlobals();
        for (std::int32_t r = g.MZ_EndRow; r >= g.MZ_StartRow; --r) {
            for (std::int32_t c = g.MZ_StartColumn; c <= g.MZ_EndColumn; ++c) {
                const Pieces* p = pool_.getPiecesWithPos(c, r);
                if (p == nullptr || p->ObjUUID() == swapped.first || p->ObjUUID() == swapped.second) continue;
                others.push_back({p->ObjUUID(), p->EffectType(), {p->Column, p->Row}});
                if (p->PiecesType == aim && p->isEffectNone()) ofAim.push_back(p->ObjUUID());
            }
        }
    }

    MatchDataPool& pool_;
    int combinations = 0;
    std::pair<std::uint64_t, std::uint64_t> pair;
    PiecesType aim = PiecesType::PiecesType_None;
    std::vector<std::uint64_t> listed;
    std::vector<std::uint64_t> ofAim;
    struct Seen {
        std::uint64_t id;
        PE effect;
        CoordinateInt cell;
    };
    std::vector<Seen> others;
    std::set<std::uint64_t> struck;
    bool turnOver = false;
    bool gameOver = false;
};

// The first possible swap of a colour pair level is its pair: played first, it fires the pair's
// combination on the first turn. Colour with a fish, line or bomb takes that piece and then
// every plain piece of the aimed colour, top row first; all of them go off in the turn. Colour
// with colour strikes every other piece of the board.
TEST_F(EffectLevelsTest, ColourPairLevelsFireTheirPairWithTheFirstMove) {
    for (const SpecialsLevel& level : specialsLevels()) {
        if (level.presets.size() != 4 || level.presets[0].effect != PE::PiecesEffect_Color) continue;
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << level.file << " seed " << seed);
            load(level.file, seed);
            const std::uint64_t colourId = pool().getPiecesWithPos(0, 0)->ObjUUID();
            const std::uint64_t otherId = pool().getPiecesWithPos(1, 0)->ObjUUID();
            const bool colourWithColour = level.presets[1].effect == PE::PiecesEffect_Color;
            PairLog pairs(pool());
            context_.msgDispatch().registMsgReceive(pairs);
            director().gameStart();
            int moves = 0;
            for (int frame = 1; frame <= 20000 && !pairs.gameOver; ++frame) {
                if (director().MatchState() == GS::GameState_WaitSwap &&
                    !director().isCurrentSwapHandling()) {
                    const MatchSwap& move = director().getAllSwapEnableData().front();
                    if (moves++ == 0) {
                        ASSERT_FALSE(move.clickMatch);
                        ASSERT_NE(move.PiecesB.get(), nullptr);
                        EXPECT_EQ(move.PiecesA->ObjUUID(), colourId);
                        EXPECT_EQ(move.PiecesB->ObjUUID(), otherId);
                    }
                    const Pieces* a = move.PiecesA.get();
                    const Pieces* b = move.PiecesB.get();
                    ASSERT_TRUE(move.clickMatch || b == nullptr
                                    ? director().tryClickEffectPiecesMatch(a->Column, a->Row)
                                    : director().trySwapPieces(a->Column, a->Row, b->Column, b->Row));
                }
                director().matchGameLoop(1.0f / 60.0f);
            }
            context_.msgDispatch().removeMsgReceive(pairs);
            ASSERT_TRUE(pairs.gameOver);
            ASSERT_GE(pairs.combinations, 1);
            const std::set<std::uint64_t> presetPair{colourId, otherId};
            EXPECT_EQ((std::set<std::uint64_t>{pairs.pair.first, pairs.pair.second}), presetPair);
            if (colourWithColour) {
                // Colour bombs struck in turn go off as colour bombs: they post no piece match.
                for (const PairLog::Seen& seen : pairs.others) {
                    if (seen.effect == PE::PiecesEffect_Color) continue;
                    EXPECT_EQ(pairs.struck.count(seen.id), 1u)
                        << "cell " << seen.cell.column << "," << seen.cell.row << " not struck";
                }
            } else {
                EXPECT_EQ(pairs.pair.first, colourId);
                EXPECT_NE(pairs.aim, PiecesType::PiecesType_None);
                ASSERT_FALSE(pairs.listed.empty());
                EXPECT_EQ(pairs.listed.front(), otherId);
                const std::vector<std::uint64_t> aimed(pairs.listed.begin() + 1, pairs.listed.end());
                EXPECT_EQ(aimed, pairs.ofAim);
                EXPECT_FALSE(pairs.ofAim.empty());
                for (std::uint64_t id : pairs.listed) EXPECT_EQ(pairs.struck.count(id), 1u) << "piece " << id;
            }
        }
    }
}

TEST_F(EffectLevelsTest, StepLevelWonWithStepsLeftSetsOffItsSpecialsThenOneSpecialPerStep) {
    constexpr float kFrame = 1.0f / 64.0f;
    // The frames a gap lasts: the countdown restarts at every conversion.
    int framesPerGap = 0;
    for (float left = context_.config().Cof_StepToEffectGapTime; left > 0.0f; left -= kFrame) ++framesPerGap;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        load("effects_steps_won.json", seed);
        std::vector<std::uint64_t> presetIds;
        for (const CoordinateInt cell : {CoordinateInt(1, 1), CoordinateInt(7, 6), CoordinateInt(4, 2)}) {
            presetIds.push_back(pool().getPiecesWithPos(cell.column, cell.row)->ObjUUID());
        }
        log_ = RunLog();
        director().gameStart();
        for (int frame = 1; frame <= 5000 && !log_.gameOver; ++frame) {
            log_.frame = frame;
            director().matchGameLoop(kFrame);
        }
        ASSERT_TRUE(log_.gameOver);

        // All complete, then the preset specials go off, then the steps are converted.
        const auto at = [&](GS state) {
            return std::find(log_.states.begin(), log_.states.end(), state) - log_.states.begin();
        };
        const auto allComplete = at(GS::GameState_AllComplete);
        const auto clearing = at(GS::GameState_ClearingStep);
        ASSERT_LT(clearing, static_cast<std::ptrdiff_t>(log_.states.size()));
        ASSERT_LT(allComplete, clearing);
        EXPECT_EQ(log_.states[static_cast<std::size_t>(allComplete) + 1], GS::GameState_Matching);
        for (std::uint64_t id : presetIds) {
            EXPECT_TRUE(log_.autoMatched.count(id) == 1 || director().getPiecesWithID(id) == nullptr)
                << "preset special " << id << " did not go off";
        }

        // One conversion per remaining step, one gap apart, the first one gap into the phase.
        ASSERT_EQ(log_.conversionFrames.size(), 6u);
        int previous = log_.stateFrames[static_cast<std::size_t>(clearing)];
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(log_.conversionFrames[k] - previous, framesPerGap) << "conversion " << k;
            previous = log_.conversionFrames[k];
        }
        EXPECT_EQ(log_.states[log_.states.size() - 2], GS::GameState_GameOver);
        EXPECT_EQ(log_.states[static_cast<std::size_t>(clearing) + 1], GS::GameState_Matching);
        EXPECT_TRUE(log_.over.victory);
        EXPECT_EQ(log_.over.useStep, 0);
        EXPECT_EQ(log_.over.remainStepCompleteMission, 6);
    }
}

}  // namespace effect_levels_test
}  // namespace m3
