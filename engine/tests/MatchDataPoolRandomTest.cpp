/*
 * Checks the numbers that the board model draws and, just as strictly, how many draws each call
 * takes. freshStream runs a pool in a context of its own, so a test can index the outputs that
 * pool_ is going to give without moving pool_'s stream. A test then compares a result with the
 * value worked out from those outputs, and compares the next Random() with the entry that should
 * follow. The count matters because the stream state belongs to the context and runs on through
 * successive pools, so one extra draw shifts the results after it. The last tests cover the
 * context's separate system generator and the bit given to each colour.
 */
#include "engine/board/MatchDataPool.h"
#include "engine/core/EngineContext.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace m3 {
namespace match_data_pool_random_test {

using MatchDataPoolRandomTest = MatchDataPoolFixture;
using PT = PiecesType;

// The first outputs of a fresh board stream, for checking what a call drew.
std::vector<std::int32_t> freshStream(std::size_t count) {
    // The context is local so that these draws stay out of the stream under test. Its pool starts
    // from the same seed, so outputs[i] is what an untouched pool_ returns on draw i, counted from
    // 0.
    EngineContext context;
    MatchDataPool pool(context);
    std::vector<std::int32_t> outputs;
    for (std::size_t i = 0; i < count; ++i) {
        outputs.push_back(pool.Random());
    }
    return outputs;
}

TEST_F(MatchDataPoolRandomTest, StreamsStartWhereTheProgramStartsThem) {
    EXPECT_EQ(pool_.Random(), 20960);
    EXPECT_EQ(pool_.Random_Ai(), 18968);  // interleaved: neither stream moves the other
    EXPECT_EQ(pool_.Random(), 2480);
    EXPECT_EQ(pool_.Random(), 8375);
    EXPECT_EQ(pool_.Random_Ai(), 14763);
    EXPECT_EQ(pool_.Random_Ai(), 13950);
}

// A range with hi below lo returns 0 and leaves both streams where they were. The one-value range
// 7..7 uses up stream[1] although its answer is already fixed, which is why the last check expects
// stream[2].
TEST_F(MatchDataPoolRandomTest, EmptyRangeAnswersZeroWithoutDrawing) {
    const auto stream = freshStream(3);
    EXPECT_EQ(pool_.RandomInt(5, 4), 0);
    EXPECT_EQ(pool_.RandomInt_Ai(1, 0), 0);
    EXPECT_EQ(pool_.Random(), stream[0]);
    EXPECT_EQ(pool_.RandomInt(7, 7), 7);  // a one-value range still draws
    EXPECT_EQ(pool_.Random(), stream[2]);
}

TEST_F(MatchDataPoolRandomTest, RandomIntMapsEachDrawIntoItsRange) {
    struct Case {
        std::int32_t lo, hi;
    };
    const Case cases[] = {{0, 9},
                          {1, 6},
                          {-5, 5},
                          {3, 3},
                          {0, 32767},
                          {100, 100000},
                          {INT_MIN, INT_MAX},
                          {INT_MIN, INT_MIN + 2}};
    // One output per case: a call that drew twice or not at all would put the later cases out of
    // step with stream[i].
    const auto stream = freshStream(std::size(cases));
    // The inline form draws from its own fresh stream: each call must give what RandomInt gives.
    EngineContext inlineContext;
    MatchDataPool inlinePool(inlineContext);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        // The span needs 64 bits: INT_MIN..INT_MAX holds 4294967296 values, which overflows 32.
        // For 1..6 the span is 6, so a draw of 8375 would give 1 + 8375 % 6 = 6.
        const std::int64_t span = static_cast<std::int64_t>(c.hi) - c.lo + 1;
        const auto expected = static_cast<std::int32_t>(c.lo + stream[i] % span);
        EXPECT_EQ(pool_.RandomInt(c.lo, c.hi), expected);
        EXPECT_EQ(inlinePool.RandomIntInRange(c.lo, c.hi), expected);
    }
}

// Stream position belongs to the context and not to the pool. Sizing, initData and initGameStart
// on the second pool neither draw nor reseed, so the two pools take stream[0], stream[1] and
// stream[2] in turn.
TEST_F(MatchDataPoolRandomTest, StreamsRunOnFromLevelToLevelAndSeedsReplaceThem) {
    const auto stream = freshStream(3);
    EXPECT_EQ(pool_.Random(), stream[0]);
    {
        MatchDataPool nextLevel(context_);  // a new board model of the same run
        ASSERT_TRUE(nextLevel.setBoardSize(7, 7).ok());
        nextLevel.initData();
        ASSERT_TRUE(nextLevel.initGameStart().ok());
        EXPECT_EQ(nextLevel.Random(), stream[1]);
    }
    EXPECT_EQ(pool_.Random(), stream[2]);

    // Setting these seeds brings back the first outputs of a new context, so a seed replaces the
    // stream state at once, whatever was drawn before.
    pool_.setChessBoardSeed(1102448343);
    pool_.setMoveAiSeed(2233435);
    EXPECT_EQ(pool_.Random(), 20960);
    EXPECT_EQ(pool_.Random_Ai(), 18968);

    EXPECT_FALSE(pool_.getFixedSeed());
    pool_.setFixedSeed(true);
    EXPECT_TRUE(pool_.getFixedSeed());
    EXPECT_TRUE(globals().fixedSeed);
}

TEST_F(MatchDataPoolRandomTest, ProbabilityRowsApplyFromTheirStartMove) {
    // The first number of a row is its start move and the rest are weights in colour order. At
    // move 19 the row starting at 20 does not apply yet and the other row gives A; from move 20 on
    // the first row gives B.
    pool_.colorProbabilityList = {{20, 0, 10, 0, 0, 0, 0}, {0, 10, 0, 0, 0, 0, 0}};  // largest start first
    struct Case {
        std::int32_t moveStep;
        PT expected;
    };
    const Case cases[] = {
        {0, PT::PiecesType_A}, {19, PT::PiecesType_A}, {20, PT::PiecesType_B}, {45, PT::PiecesType_B}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveStep);
        pool_.MoveStep = c.moveStep;
        // Only one colour has weight in each row, so the answer must be the same for whatever
        // value is drawn.
        for (int draw = 0; draw < 20; ++draw) {
            EXPECT_EQ(pool_.randomGetPiecesType(true, PT::PiecesType_None), c.expected);
        }
    }
}

TEST_F(MatchDataPoolRandomTest, ProbabilityRowEdgeCases) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::int32_t>> rows;
        std::optional<PT> expected;
        std::int32_t draws;  // board stream steps taken
    };
    pool_.normalPiecesTypeEnable[PT::PiecesType_D] = true;  // the fallback has one colour
    // Only D is enabled, yet the first two cases expect A and C: a row that applies decides
    // without looking at the enabled colours. D appears only when no row yields, as with {5, 1,
    // 1}, whose start move 5 is still ahead of move 0.
    const Case cases[] = {
        {"weights summing to 0 give the first colour without a draw", {{0, 0, 0, 0}}, PT::PiecesType_A, 0},
        {"a row of only its start move is passed over", {{0}, {0, 0, 0, 5}}, PT::PiecesType_C, 1},
        {"no row yields: the enabled colours decide", {{5, 1, 1}}, PT::PiecesType_D, 1},
        {"weights past the seventh colour are not used",
         {{0, 0, 0, 0, 0, 0, 0, 4, 9}},
         PT::PiecesType_Balloon,
         1},
        {"no rows at all", {}, PT::PiecesType_D, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_.colorProbabilityList = c.rows;
        pool_.MoveStep = 0;
        const std::uint64_t before = globals().random_next;
        EXPECT_EQ(pool_.randomGetPiecesType(true, PT::PiecesType_None), c.expected);
        std::uint64_t state = before;
        for (std::int32_t i = 0; i < c.draws; ++i) {
            // Repeats the generator's step once per expected draw, wrapping at 64 bits. Comparing
            // the whole state catches a wrong count even where two outputs happen to be equal.
            state = state * 1103515245ULL + 12345ULL;
        }
        EXPECT_EQ(globals().random_next, state);
    }
}

TEST_F(MatchDataPoolRandomTest, UniformChoiceSkipsTheExcludedColourWithOneDrawEach) {
    pool_.normalPiecesTypeEnable[PT::PiecesType_A] = true;
    pool_.normalPiecesTypeEnable[PT::PiecesType_C] = true;
    // If this row were consulted it would choose C, the very colour the calls exclude.
    pool_.colorProbabilityList = {{0, 0, 0, 10}};  // not consulted without controlProbability
    const auto stream = freshStream(11);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pool_.randomGetPiecesType(false, PT::PiecesType_C), PT::PiecesType_A);
    }
    EXPECT_EQ(pool_.Random(), stream[10]);  // exactly ten draws of RandomInt(0, 0)
    // The pool keeps the candidates of the latest call. A single A after ten calls shows that the
    // list is rebuilt each time and not appended to.
    const std::vector<PT> candidates{PT::PiecesType_A};
    EXPECT_EQ(pool_.randomPiecesEnableType, candidates);
}

// Two ways to run out of colours: nothing enabled, and the only enabled colour excluded. Both
// return before the draw, so the stream is still at its first output.
TEST_F(MatchDataPoolRandomTest, NoColourLeftGivesNoneWithoutDrawing) {
    const auto stream = freshStream(1);
    EXPECT_EQ(pool_.randomGetPiecesType(false, PT::PiecesType_None), std::nullopt);
    pool_.normalPiecesTypeEnable[PT::PiecesType_B] = true;
    EXPECT_EQ(pool_.randomGetPiecesType(false, PT::PiecesType_B), std::nullopt);
    EXPECT_EQ(pool_.Random(), stream[0]);
}

TEST_F(MatchDataPoolRandomTest, EveryEnabledColourIncludingTheBalloonIsDrawn) {
    pool_.normalPiecesTypeEnable[PT::PiecesType_A] = true;
    pool_.normalPiecesTypeEnable[PT::PiecesType_E] = true;
    pool_.normalPiecesTypeEnable[PT::PiecesType_Balloon] = true;
    std::vector<PT> seen;
    // The stream has a fixed start, so these 200 draws are the same on each run and the test
    // cannot fail by chance.
    for (int i = 0; i < 200; ++i) {
        const auto type = pool_.randomGetPiecesType(false, PT::PiecesType_None);
        ASSERT_TRUE(type.has_value());
        if (std::find(seen.begin(), seen.end(), *type) == seen.end()) {
            seen.push_back(*type);
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<PT>{PT::PiecesType_A, PT::PiecesType_E, PT::PiecesType_Balloon}));
}

// Each pair is a level and its weight. An empty list gives -1, and a single pair gives its level
// even with weight 0; neither needs a draw. With several pairs the running sums decide, here 5, 5
// and 25. The first draw is 20960, so a = 1 + 20960 % 25 = 11, which lies past 5 and gives level
// 3.
TEST_F(MatchDataPoolRandomTest, WeightedLevelChoice) {
    using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
    struct Case {
        const char* name;
        Pairs config;
        std::int32_t draws;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"one pair", {{3, 0}}, 0},
        {"weights", {{1, 5}, {2, 0}, {3, 20}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineContext context;
        MatchDataPool pool(context);
        const auto stream = freshStream(2);
        const std::int32_t level = pool.randomGetLevelWithConfig(c.config);
        if (c.config.empty()) {
            EXPECT_EQ(level, -1);
        } else if (c.config.size() == 1) {
            EXPECT_EQ(level, c.config[0].first);
        } else {
            // a = 1 + draw mod 25: 1..5 is level 1, 6..25 level 3 (the zero weight is never reached first).
            const std::int32_t a = 1 + stream[0] % 25;
            EXPECT_EQ(level, a <= 5 ? 1 : 3);
        }
        EXPECT_EQ(pool.Random(), stream[static_cast<std::size_t>(c.draws)]);
    }
}

TEST_F(MatchDataPoolRandomTest, RandomListIsAPermutationDrawnOncePerElement) {
    const auto stream = freshStream(8);
    EXPECT_TRUE(pool_.GetRandomList(std::vector<CoordinateInt>{}).empty());
    EXPECT_EQ(pool_.Random(), stream[0]);  // an empty list draws nothing

    const std::vector<std::int32_t> input{10, 20, 30, 40, 50};
    const std::vector<std::int32_t> shuffled = pool_.GetRandomList(input);
    EXPECT_EQ(input, (std::vector<std::int32_t>{10, 20, 30, 40, 50}));  // the input is not changed
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), input.begin()));
    // Replaying the draws: take index k, remove it (no duplicates here).
    std::vector<std::int32_t> work = input;
    std::vector<std::int32_t> expected;
    // stream[0] went to the check after the empty list, so the shuffle uses stream[1] to
    // stream[5]. The first steps are 2480 % 5 = 0, taking 10, then 8375 % 4 = 3, taking 50 from
    // [20, 30, 40, 50]. The last element costs a draw too, though only one is left, hence
    // stream[6] afterwards.
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto k = static_cast<std::size_t>(stream[1 + i] % static_cast<std::int32_t>(work.size()));
        expected.push_back(work[k]);
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(k));
    }
    EXPECT_EQ(shuffled, expected);
    EXPECT_EQ(pool_.Random(), stream[6]);
}

TEST_F(MatchDataPoolRandomTest, RandomListRemovesTheFirstEqualElementOfDuplicates) {
    // With [7, 8, 7] a draw of index 2 takes a 7 and removes the first 7, leaving [8, 7].
    std::uint64_t seed = 1;
    // Looks for a seed whose first output leaves remainder 2 when divided by 3, so that the first
    // pick is index 2. Seed 1 already does: its first output is 16838.
    for (;; ++seed) {
        std::uint64_t state = seed * 1103515245ULL + 12345ULL;
        if (((state >> 16) & 0x7FFF) % 3 == 2) {
            break;
        }
    }
    pool_.setChessBoardSeed(seed);
    std::uint64_t state = seed * 1103515245ULL + 12345ULL;
    const std::int32_t second =
        static_cast<std::int32_t>(((state * 1103515245ULL + 12345ULL) >> 16) & 0x7FFF);
    const auto result = pool_.GetRandomList(std::vector<std::int32_t>{7, 8, 7});
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], 7);
    // Removing by position would leave [7, 8] and swap the two answers, so this line tells the two
    // ways apart. For seed 1 the second output is 5758, which is even, so 8 comes next.
    EXPECT_EQ(result[1], second % 2 == 0 ? 8 : 7);  // work list [8, 7]
}

// A generator that answers a script, to stand in for the clock-seeded one.
class ScriptedRandom : public SystemRandom {
public:
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue) override {
        ++calls;
        // The upper bound is exclusive, hence maxValue - 1. The inner max keeps the bounds in
        // order for an empty range, which std::clamp requires: Next(5, 5) gives 5.
        return std::clamp(next, minValue, std::max(minValue, maxValue - 1));
    }
    std::int32_t next = 0;
    int calls = 0;
};

TEST(SystemRandomTest, ContextGeneratorRepeatsByDefaultAndCanBeInjected) {
    EngineContext first;
    EngineContext second;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(first.systemRandom().Next(0, 10000), second.systemRandom().Next(0, 10000));
    }
    EXPECT_EQ(first.systemRandom().Next(5, 5), 5);  // an empty range gives its start

    auto scripted = std::make_unique<ScriptedRandom>();
    // Ownership moves into the context below, so this plain pointer is the way to read the call
    // count. It must not be used once the generator has been replaced.
    ScriptedRandom* script = scripted.get();
    script->next = 42;
    first.setSystemRandom(std::move(scripted));
    EXPECT_EQ(first.systemRandom().Next(0, 10000), 42);
    EXPECT_EQ(script->calls, 1);
    // Drawing from it never moves the board stream.
    MatchDataPool pool(first);
    EXPECT_EQ(pool.Random(), 20960);

    first.setSystemRandom(nullptr);  // back to a default generator
    EngineContext fresh;
    // first had already drawn several numbers, so matching a fresh context shows that the default
    // generator starts over and does not resume.
    EXPECT_EQ(first.systemRandom().Next(0, 10000), fresh.systemRandom().Next(0, 10000));
}

// A to F take the bits 1 << 0 to 1 << 5. Other types encode as 0, including the balloon, although
// it is one of the seven normal colours.
TEST(MatchDataPoolEncodeTest, EachPlainColourHasItsBit) {
    const std::pair<PT, std::int32_t> cases[] = {
        {PT::PiecesType_A, 1},        {PT::PiecesType_B, 2},       {PT::PiecesType_C, 4},
        {PT::PiecesType_D, 8},        {PT::PiecesType_E, 16},      {PT::PiecesType_F, 32},
        {PT::PiecesType_None, 0},     {PT::PiecesType_Balloon, 0}, {PT::PiecesType_Color, 0},
        {PT::PiecesType_CollectA, 0},
    };
    for (const auto& [type, bit] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(MatchDataPool::getEncodePiecesType(type), bit);
    }
}

}  // namespace match_data_pool_random_test
}  // namespace m3
