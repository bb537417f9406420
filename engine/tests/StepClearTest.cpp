/*
 * Checks how the steps left over in a won level turn into special pieces, both by calling the
 * step-clear control directly and by ticking whole levels through the director. The fixture sets
 * up its own engine context with the bundled configuration and registers a log on the message
 * dispatch. A test loads a generated level, then either calls the control or runs the game loop
 * until the game-over message reaches the log. The log stamps each message with a frame number
 * that the ticking loop has to set before the tick. Expected random results come from drawing on
 * the board's stream and then restoring its state, so that the control meets the same draws.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MatchConfig.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"
#include "engine/director/StepClearControl.h"
#include "engine/match/MatchControl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace step_clear_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using GS = GameState;
using MT = MsgDispatchType;

// Binary fractions, so that the countdowns reach 0 on an exact frame.
constexpr float kFrame = 0.0625f;
constexpr float kGap = 0.25f;     // 4 frames
constexpr float kFlyTime = 0.5f;  // 8 frames

// A 9 by 9 level of three colours without targets: won at the first rest (one-star score 0).
std::string levelWithSteps(int steps) {
    // The raw literal is cut open inside missionLimit so that the step count becomes its second
    // number: levelWithSteps(5) gives [0, 5, 0, 100000, 200000].
    return R"({
  "eVersion": 4, "column": 9, "row": 9,
  "colorEnable": [1, 1, 1, 0, 0, 0, 0],
  "element": [
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[],[],[],[],[],[],[],[],[]], [[],[],[],[],[],[],[],[],[]],
    [[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1],[1,1]]
  ],
  "missionLimit": [0, )" +
           std::to_string(steps) + R"(, 0, 100000, 200000]
})";
}

// One conversion as the presentation is told of it.
struct Conversion {
    // Copied from RunLog::frame, so it is 0 for conversions made by calling the control directly,
    // where no loop advances the frame.
    int frame = 0;
    std::uint64_t id = 0;
    CoordinateInt cell;
    PE effect = PE::PiecesEffect_None;
    std::int32_t remainStep = 0;  // after the conversion
};

// The messages of a level run, stamped with the frame they came in.
class RunLog : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        switch (msgType) {
            case MT::Msg_StepToEffect: {
                // The fields are copied out during the message because the piece goes off later in
                // the run and is destroyed; afterwards only the id can be used to look for it.
                const Pieces* p = static_cast<const MsgStepToEffect&>(msgData).toPieces;
                conversions.push_back({frame,
                                       p->ObjUUID(),
                                       {p->Column, p->Row},
                                       p->EffectType(),
                                       GameDirector::getInstance().getRemainStep()});
                break;
            }
            case MT::Msg_GameStateChange: {
                const GS to = static_cast<const MsgGameStateChange&>(msgData).nowState;
                states.push_back(to);
                stateFrames.push_back(frame);
                break;
            }
            case MT::Msg_ScoreUpdate: {
                const auto& m = static_cast<const MsgScoreUpdate&>(msgData);
                // One update can carry several records. Only those worth exactly 2500, the score
                // the tests expect for a converted step, are noted, so another record of the same
                // value would be counted as well.
                for (const RecordScore& record : *m.recordList) {
                    if (record.score == 2500) {
                        stepScoreFrames.push_back(frame);
                    }
                }
                break;
            }
            case MT::Msg_GameOver:
                // Kept as a copy, since the tests read it long after the message has been
                // delivered.
                over = static_cast<const MsgGameOver&>(msgData);
                overFrame = frame;
                break;
            default: break;
        }
    }

    // Searches from the front, so a state entered several times reports its first entry; -1 means
    // it was never entered.
    int frameOf(GS state) const {
        for (std::size_t i = 0; i < states.size(); ++i) {
            if (states[i] == state) return stateFrames[i];
        }
        return -1;
    }

    int frame = 0;
    std::vector<Conversion> conversions;
    std::vector<GS> states;
    // Grows together with states: index i in both vectors describes the same change.
    std::vector<int> stateFrames;
    std::vector<int> stepScoreFrames;
    MsgGameOver over;
    // Doubles as the stop signal: the game loops run on while this is negative.
    int overFrame = -1;
};

// A director on its own engine context with the bundled configuration.
class StepClearTest : public testing::Test {
protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion returns from its function, which a
    // constructor does not allow.
    StepClearTest() {
        EXPECT_TRUE(
            context_.config()
                .Cof_SetConfigData(std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml")
                .ok());
        // Set after the configuration file is read, so that the file cannot replace these values.
        config().Cof_StepToEffectGapTime = kGap;
        config().Cof_StepToEffectFlyTime = kFlyTime;
        context_.msgDispatch().registMsgReceive(log_);
    }
    // Members die in reverse order, the log before the context, so the log leaves the dispatch
    // here while both still exist.
    ~StepClearTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    MatchConfig& config() { return context_.config(); }
    GameDirector& director() { return GameDirector::getInstance(); }
    MatchDataPool& pool() { return director().getMatchDataPool(); }
    StepClearControl& stepClear() { return *director().getStepClearControl(); }

    // Loads the level with the seed; the board is at rest and nothing runs yet.
    void load(int steps, std::uint64_t seed = 7) {
        // The seed comes before the load, so that any draws made while the board is filled already
        // start from it.
        pool().setChessBoardSeed(seed);
        const Result<> loaded = director().loadLevelData(levelWithSteps(steps));
        // A failed assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        // Written straight into the pool because the tests that call the control themselves skip
        // gameStart and still rely on this count.
        pool().RemainStep = steps;
    }
    // Ticks until the game is over; the frames ticked, or -1.
    int playToGameOver(int maxFrames = 3000) {
        director().gameStart();
        // The cap is 3000 x 0.0625 = 187.5 seconds of game time, which turns a level that never
        // ends into a failed test instead of an endless loop.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            // Set before the tick, because messages arrive and are stamped while the tick is
            // running.
            log_.frame = frame;
            director().matchGameLoop(kFrame);
            if (log_.overFrame >= 0) {
                return frame;
            }
        }
        return -1;
    }
    // The next draw of the board stream, without consuming it.
    std::int32_t peekRandomInt(std::int32_t lo, std::int32_t hi) {
        // Relies on random_next being the whole state of the stream; with state kept elsewhere,
        // peeking would shift the draws that follow.
        const std::uint64_t saved = context_.boardGlobals().random_next;
        const std::int32_t value = pool().RandomInt(lo, hi);
        context_.boardGlobals().random_next = saved;
        return value;
    }
    std::uint64_t streamState() { return context_.boardGlobals().random_next; }
    // The plain piece candidates in the scan order: top row first, left to right.
    std::vector<Pieces*> candidatesInScanOrder() {
        std::vector<Pieces*> list;
        for (std::int32_t r = 8; r >= 0; --r) {
            for (std::int32_t c = 0; c < 9; ++c) {
                Pieces* p = pool().getPiecesWithPos(c, r);
                // Holes, pieces without a base colour and pieces that already have an effect are
                // left out. Covers are not looked at, so the list agrees with the control's own
                // choice only on a board without them. On a full plain board index 0 is cell (0,
                // 8) and index 80 is cell (8, 0).
                if (p != nullptr && p->isBaseColorTypePieces() && p->isEffectNone()) list.push_back(p);
            }
        }
        return list;
    }

    EngineContext context_;
    // Declared after context_, which it is built from, so it is also destroyed before it.
    EngineContext::Scope scope_{context_};
    RunLog log_;
};

// ---- The effect of a converted step ----

TEST_F(StepClearTest, WeightedDrawTakesTheFirstEntryWhoseRunningSumReachesTheDraw) {
    struct Case {
        const char* name;
        // Pairs of effect number and weight. Their order matters, as the weights are summed from
        // front to back.
        std::vector<std::pair<int, int>> weights;
        int lastDrawOf[4];  // the largest draw that still takes each entry, in map order
    };
    // The limits are running sums: 10, 5, 5, 10 become 10, 15, 20, 30. A draw of 12 passes 10 and
    // stops at 15, the second entry. A weight of 0 repeats the sum before it, so it can never be
    // the first to reach a draw.
    const Case cases[] = {
        {"default order: fish, vertical, horizontal, bomb",
         {{1, 10}, {2, 5}, {3, 5}, {4, 10}},
         {10, 15, 20, 30}},
        {"a zero weight is never drawn", {{1, 3}, {2, 0}, {3, 0}, {4, 7}}, {3, 3, 3, 10}},
        {"the map's own order decides", {{4, 2}, {3, 2}, {2, 2}, {1, 2}}, {2, 4, 6, 8}},
    };
    load(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_StepToEffectWeight = c.weights;
        const int sum = c.lastDrawOf[3];
        for (int i = 0; i < 60; ++i) {
            // Peeks with the bounds the control should use, 1 to the sum of the weights. The call
            // below then consumes this very draw, and the next round peeks at a new one.
            const std::int32_t draw = peekRandomInt(1, sum);
            std::size_t entry = 0;
            while (draw > c.lastDrawOf[entry]) ++entry;
            const PE expected = static_cast<PE>(c.weights[entry].first);
            EXPECT_EQ(stepClear().randomStepEffect(), expected) << "draw " << draw;
        }
    }
}

// With a sum of 0 there is nothing to draw from, so the choice falls back to the first entry, or
// to vertical when the list is empty.
TEST_F(StepClearTest, WeightsOfZeroTakeTheFirstEntryWithoutADraw) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> weights;
        PE effect;
    };
    const Case cases[] = {
        {"all four defaults at 0: fish", {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, PE::PiecesEffect_Fish},
        {"a bomb first", {{4, 0}, {1, 0}}, PE::PiecesEffect_Bomb},
        {"no entry at all: vertical", {}, PE::PiecesEffect_Vertical},
    };
    load(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_StepToEffectWeight = c.weights;
        // Comparing the stream state shows that no draw was made; an extra one would shift every
        // later random choice in the level.
        const std::uint64_t before = streamState();
        EXPECT_EQ(stepClear().randomStepEffect(), c.effect);
        EXPECT_EQ(streamState(), before);
    }
}

TEST_F(StepClearTest, FixedChoicesOverrideTheWeights) {
    load(5);
    config().Cof_StepToEffectWeight = {{4, 1}};  // would always be a bomb
    stepClear().FixedChangeWithFish = true;
    stepClear().FixedChangeWithLine = true;  // the fish wins
    std::uint64_t before = streamState();
    EXPECT_EQ(stepClear().randomStepEffect(), PE::PiecesEffect_Fish);
    EXPECT_EQ(streamState(), before);

    // The line flag set above is still on and now decides alone. It draws from 1 to 100: 50 still
    // gives vertical and 51 gives horizontal, an even split.
    stepClear().FixedChangeWithFish = false;
    for (int i = 0; i < 40; ++i) {
        const std::int32_t draw = peekRandomInt(1, 100);
        EXPECT_EQ(stepClear().randomStepEffect(),
                  draw >= 51 ? PE::PiecesEffect_Horizontal : PE::PiecesEffect_Vertical)
            << "draw " << draw;
    }
}

// ---- Choosing and converting a piece ----

TEST_F(StepClearTest, DrawnIndexPicksInScanOrderAndThePreferredColourWrapsAround) {
    struct Case {
        const char* name;
        PT preferred;
        bool onlyOneOfColour;  // leave one piece of the colour, at the first scanned cell
    };
    const Case cases[] = {
        {"no preference", PT::PiecesType_None, false},
        {"preferred colour found from the index on, wrapping", PT::PiecesType_C, true},
        {"preferred colour absent: the drawn piece", PT::PiecesType_F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(3, 11);
        // A single entry makes horizontal certain, yet the draw from 1 to 1 still takes place and
        // moves the stream.
        config().Cof_StepToEffectWeight = {{3, 1}};
        config().Cof_StepToEffectFlyTime = 1.0f;  // keep the piece waiting
        stepClear().FirstSelectPiecesType = c.preferred;
        if (c.onlyOneOfColour) {
            for (Pieces* p : candidatesInScanOrder()) {
                if (p->PiecesType == PT::PiecesType_C) p->PiecesType = PT::PiecesType_A;
            }
            // With every other C recoloured, this is the only one left, and it stands at index 0
            // of the scan. Any drawn index above 0 therefore has to run past the end of the list
            // and wrap around to find it.
            pool().getPiecesWithPos(0, 8)->PiecesType = PT::PiecesType_C;
        }
        const std::vector<Pieces*> candidates = candidatesInScanOrder();
        ASSERT_EQ(candidates.size(), 81u);
        // The effect draw comes first, then the index.
        const std::uint64_t saved = streamState();
        // Takes the place of the effect draw. Its result is fixed, but it moves the stream on, so
        // that the next line yields the index the control will draw.
        pool().RandomInt(1, 1);
        const std::int32_t index = pool().RandomInt(0, 80);
        // Rewound so that the control repeats both draws itself.
        context_.boardGlobals().random_next = saved;
        Pieces* expected =
            c.onlyOneOfColour ? pool().getPiecesWithPos(0, 8) : candidates[static_cast<std::size_t>(index)];

        // The log lives for the whole test and would still hold the previous case's conversion.
        log_.conversions.clear();
        stepClear().clearingOneTimesStep();

        ASSERT_EQ(log_.conversions.size(), 1u);
        EXPECT_EQ(log_.conversions[0].id, expected->ObjUUID()) << "index " << index;
        EXPECT_EQ(expected->EffectType(), PE::PiecesEffect_Horizontal);
        EXPECT_EQ(pool().RemainStep, 2);
        ASSERT_EQ(stepClear().waitCompleteChangeList.size(), 1u);
        EXPECT_EQ(stepClear().waitCompleteChangeList[0].first.get(), expected);
        // Not complete, for two steps are left and the piece is still in flight.
        EXPECT_FALSE(stepClear().handleComplete());
        // Emptied by hand, like the preference below, so that neither carries over into the next
        // case.
        stepClear().waitCompleteChangeList.clear();
        stepClear().FirstSelectPiecesType = PT::PiecesType_None;
    }
}

TEST_F(StepClearTest, PiecesThatCannotTakeAnEffectAreNeverChosen) {
    load(9, 3);
    // Without a flight nothing waits between the calls, so completion at the end depends on the
    // steps alone.
    config().Cof_StepToEffectFlyTime = 0.0f;
    // Only (4, 4) stays a plain piece: everything else is special or covered.
    for (std::int32_t c = 0; c < 9; ++c) {
        for (std::int32_t r = 0; r < 9; ++r) {
            if (c == 4 && r == 4) continue;
            Pieces* p = pool().getPiecesWithPos(c, r);
            // A checkerboard of both reasons for refusal: cells with an even sum become bombs,
            // those with an odd sum get an ice brick. Cell (4, 4) has an even sum too and is
            // skipped beforehand.
            if ((c + r) % 2 == 0) {
                p->changePiecesEffect(PE::PiecesEffect_Bomb);
            } else {
                ASSERT_NE(pool().createElementAtColumnRow(c, r, MyElement::Ele_IceBrick, 1, 0, 0, 0, 0),
                          nullptr);
            }
        }
    }
    stepClear().clearingOneTimesStep();
    ASSERT_EQ(log_.conversions.size(), 1u);
    EXPECT_EQ(log_.conversions[0].cell, CoordinateInt(4, 4));
    EXPECT_EQ(pool().RemainStep, 8);

    // Now no piece can take an effect: the remaining steps go at once, without a message.
    stepClear().clearingOneTimesStep();
    EXPECT_EQ(log_.conversions.size(), 1u);
    // Falls from 8 to 0 in one call; steps kept without a piece to take them would hold the phase
    // open.
    EXPECT_EQ(pool().RemainStep, 0);
    EXPECT_TRUE(stepClear().handleComplete());
}

TEST_F(StepClearTest, WithoutAFlightTheConvertedPieceIsScoredAndQueuedAtOnce) {
    load(2);
    // Not zero, but short enough to count as no flight: the piece is completed within the call and
    // never stays on the waiting list.
    config().Cof_StepToEffectFlyTime = 0.0005f;
    const std::int32_t score = pool().CurrentScore;
    stepClear().clearingOneTimesStep();
    ASSERT_EQ(log_.conversions.size(), 1u);
    Pieces* converted = pool().getPiecesWithID(log_.conversions[0].id);
    ASSERT_NE(converted, nullptr);
    EXPECT_TRUE(stepClear().waitCompleteChangeList.empty());
    EXPECT_EQ(pool().CurrentScore, score + 2500);
    EXPECT_EQ(converted->Tag, 1);  // queued to go off by itself
    ASSERT_EQ(director().getMatchControl()->_autoMatchList.size(), 1u);
    EXPECT_EQ(director().getMatchControl()->_autoMatchList[0].get(), converted);
}

TEST_F(StepClearTest, FlightDelayIsCountedDownBeforeThePieceIsCompleted) {
    load(2);
    stepClear().clearingOneTimesStep();
    ASSERT_EQ(log_.conversions.size(), 1u);
    Pieces* converted = pool().getPiecesWithID(log_.conversions[0].id);
    // Read after the conversion, so that the difference below can only come from the completion.
    const std::int32_t score = pool().CurrentScore;
    // Seven updates add up to 7 x 0.0625 = 0.4375, still short of the 0.5 second flight.
    for (int frame = 1; frame < 8; ++frame) {
        stepClear().update(kFrame);
        ASSERT_EQ(converted->Tag, 0) << "frame " << frame;
    }
    EXPECT_EQ(pool().CurrentScore, score);
    stepClear().update(kFrame);  // 8 x 0.0625 = the flight
    EXPECT_EQ(converted->Tag, 1);
    EXPECT_EQ(pool().CurrentScore, score + 2500);
    EXPECT_TRUE(stepClear().waitCompleteChangeList.empty());
    EXPECT_FALSE(stepClear().handleComplete());  // one step is still left
}

TEST_F(StepClearTest, CoverThatRefusesTheHitKeepsTheConvertedPieceFromGoingOff) {
    struct Case {
        const char* name;
        bool coverRefuses;
    };
    const Case cases[] = {{"cover takes the hit", false}, {"cover refuses the hit", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(2);
        Pieces* target = pool().getPiecesWithPos(2, 2);
        ItemBase* vine = pool().createElementAtColumnRow(2, 2, MyElement::Ele_Vine, 1, 0, 0, 0, 0);
        ASSERT_NE(vine, nullptr);
        if (c.coverRefuses) vine->increaseBeMatchLock();

        stepClear().completeStepChange(*target);
        // A refused hit leaves the vine's state alone and the piece's Tag at 0, so it is not
        // queued. An accepted hit changes the vine's state and queues the piece.
        EXPECT_EQ(vine->isMatchStateNone(), c.coverRefuses);
        EXPECT_EQ(target->Tag, c.coverRefuses ? 0 : 1);
    }
}

TEST_F(StepClearTest, ConvertedPieceGoneBeforeItsFlightEndsIsDropped) {
    load(2);
    stepClear().clearingOneTimesStep();
    ASSERT_EQ(stepClear().waitCompleteChangeList.size(), 1u);
    // The piece is deleted and then released while the waiting list still refers to it, so the
    // update must notice that it is gone rather than touch it.
    pool().deletePieces(stepClear().waitCompleteChangeList[0].first.get());
    pool().releaseDeletedObjects();
    stepClear().update(kFlyTime);
    EXPECT_TRUE(stepClear().waitCompleteChangeList.empty());
}

// ---- The bonus phase of a won step level ----

TEST_F(StepClearTest, EachLeftOverStepBecomesASpecialPieceAtTheGapTime) {
    load(5);
    ASSERT_GT(playToGameOver(), 0);

    const int clearing = log_.frameOf(GS::GameState_ClearingStep);
    ASSERT_GT(clearing, 0);
    ASSERT_GT(log_.frameOf(GS::GameState_AllComplete), 0);
    // Compares frames, so the completed mission has to be announced in an earlier tick, not merely
    // earlier within the same one.
    EXPECT_LT(log_.frameOf(GS::GameState_AllComplete), clearing);
    ASSERT_EQ(log_.conversions.size(), 5u);
    for (std::size_t k = 0; k < log_.conversions.size(); ++k) {
        const Conversion& conv = log_.conversions[k];
        SCOPED_TRACE(k);
        // If clearing starts at frame F, the five conversions come at F+4, F+8, F+12, F+16 and
        // F+20.
        EXPECT_EQ(conv.frame, clearing + 4 * static_cast<int>(k + 1));  // first after one gap
        EXPECT_EQ(conv.remainStep, 4 - static_cast<std::int32_t>(k));
        EXPECT_TRUE(conv.effect == PE::PiecesEffect_Fish || conv.effect == PE::PiecesEffect_Vertical ||
                    conv.effect == PE::PiecesEffect_Horizontal || conv.effect == PE::PiecesEffect_Bomb);
        for (std::size_t j = 0; j < k; ++j) EXPECT_NE(conv.id, log_.conversions[j].id);
    }
    // Each is scored once its flight is over; the last one's ends the step clearing.
    ASSERT_EQ(log_.stepScoreFrames.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        // Flights overlap, as each lasts 8 frames while a new one starts every 4; the last score
        // falls at F+28.
        EXPECT_EQ(log_.stepScoreFrames[k], log_.conversions[k].frame + 8);
    }
    int matching = -1;  // the first Matching after the step clearing
    for (std::size_t i = 0; i < log_.states.size(); ++i) {
        // Matching may also have been entered before the bonus phase, so only later frames are
        // considered.
        if (log_.stateFrames[i] > clearing && log_.states[i] == GS::GameState_Matching) {
            matching = log_.stateFrames[i];
            break;
        }
    }
    EXPECT_EQ(matching, log_.conversions.back().frame + 8);

    // Then they went off, and the game was over.
    ASSERT_GE(log_.states.size(), 4u);
    // The size assertion above keeps this range from starting before the first element.
    const std::vector<GS> tail(log_.states.end() - 4, log_.states.end());
    EXPECT_EQ(tail, (std::vector<GS>{GS::GameState_ClearingStep, GS::GameState_Matching,
                                     GS::GameState_GameOver, GS::GameState_None}));
    for (const Conversion& conv : log_.conversions) {
        EXPECT_EQ(director().getPiecesWithID(conv.id), nullptr) << "piece " << conv.id << " never went off";
    }
    EXPECT_TRUE(log_.over.victory);
    // The result reports the steps left when the mission was met, all 5 with none used, although
    // the bonus phase has run the live counter down to 0.
    EXPECT_EQ(log_.over.remainStepCompleteMission, 5);
    EXPECT_EQ(log_.over.useStep, 0);
    EXPECT_EQ(director().getRemainStep(), 0);
}

TEST_F(StepClearTest, SameSeedConvertsTheSamePieces) {
    const auto run = [](std::uint64_t seed) {
        EngineContext context;
        // Opened before the director is fetched, so that the run works on this context and not on
        // the fixture's.
        EngineContext::Scope scope(context);
        EXPECT_TRUE(
            context.config()
                .Cof_SetConfigData(std::string(M3_SOURCE_DIR) + "/assets/engine/MatchThreeConfig.yaml")
                .ok());
        RunLog log;
        context.msgDispatch().registMsgReceive(log);
        GameDirector& director = GameDirector::getInstance();
        director.getMatchDataPool().setChessBoardSeed(seed);
        EXPECT_TRUE(director.loadLevelData(levelWithSteps(6)).ok());
        director.gameStart();
        // Runs with the bundled gap and flight times, as this context does not get the fixture's
        // shorter ones.
        for (int frame = 1; frame <= 3000 && log.overFrame < 0; ++frame) {
            log.frame = frame;
            director.matchGameLoop(1.0f / 60.0f);
        }
        context.msgDispatch().removeMsgReceive(log);
        std::vector<std::pair<CoordinateInt, PE>> converted;
        for (const Conversion& conv : log.conversions) converted.emplace_back(conv.cell, conv.effect);
        return converted;
    };
    const auto first = run(12345);
    // Without this check, two runs that convert nothing would pass as equal.
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(run(12345), first);
}

}  // namespace step_clear_test
}  // namespace m3
