#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/board/MatchChain.h"
#include "engine/board/MatchDataPool.h"
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/core/MsgDispatchDelegate.h"
#include "engine/core/ObjectCache.h"
#include "engine/match/MatchDetector.h"
#include "engine/tests/MatchDataPoolTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace m3 {
namespace match_detect_test {

using CT = ChainType;
using PE = PiecesEffectType;
using PT = PiecesType;

constexpr CoordinateInt kNone{-1, -1};

// Stands in for the match control: keeps the turn state, records every call, and sets pieces off
// the way the real control does in outline: a top item at rest takes the hit and spares the
// piece, a combining piece is not started, a bottom item at rest is hit with the piece.
class FakeMatchControl : public MatchDetectHost {
public:
    explicit FakeMatchControl(MatchDataPool& pool_) : pool(pool_) {}

    std::int32_t getMatchBonus() const override { return matchBonus; }
    void setMatchBonus(std::int32_t value) override { matchBonus = value; }
    void setIsFirstNormalMatch(bool value) override { isFirstNormalMatch = value; }
    bool getIntoFinalMatching() const override { return intoFinalMatching; }

    ItemBase* tryMakePiecesMatch(Pieces& pieces, const MatchInfoDef& matchInfo) override {
        matchCalls.emplace_back(&pieces, matchInfo.matchType);
        if (!pieces.isMatchStateNone()) {
            return nullptr;
        }
        MatchItem* items = pool.getItemsAtColumnRow(pieces.Column, pieces.Row);
        if (ItemBase* top = items->getTopOrderItem(); top != nullptr && top->isMatchStateNone()) {
            top->MatchState = MatchState::MatchState_Matching;
            return top;
        }
        if (!pieces.BeInCombining) {
            pieces.MatchState = MatchState::MatchState_Matching;
        }
        if (ItemBase* bottom = items->getBottomOrderItem(); bottom != nullptr && bottom->isMatchStateNone()) {
            bottom->MatchState = MatchState::MatchState_Matching;
            return bottom;
        }
        return nullptr;
    }
    bool piecesIntoAutoMatch(Pieces& pieces) override {
        autoMatch.push_back(&pieces);
        return true;
    }
    bool handleNormalMatchCreateJam(const std::vector<CoordinateInt>& checkPosList) override {
        jamCells.push_back(checkPosList);
        return false;
    }
    void handleChainRoundEliminate(const std::vector<CreateRoundMatch>& list) override {
        roundHits.push_back(list);
    }
    void addBalloonBombDelay(const BalloonBombStart& start) override { balloons.push_back(start); }
    // A colour "makes a line" when the test says so.
    bool hasChainAtColumnRow(std::int32_t column, std::int32_t row) override {
        const Pieces* pieces = pool.getPiecesWithPos(column, row);
        return pieces != nullptr && lineColours.count(pieces->PiecesType) != 0;
    }
    void completeNormalPiecesCollectMissionWithChain(MatchChain& chain) override {
        missionChains.push_back(&chain);
    }
    void increaseFixedTypeStatistic(StatisticTypeEnum type, std::int32_t number) override {
        statistics.emplace_back(type, number);
    }
    void completeMatchCollectPiecesWithChain(MatchChain& chain) override { directorChains.push_back(&chain); }
    void tryCollectMarkWithChainMatch(MatchChain& chain) override { markChains.push_back(&chain); }
    void normalMatchGetScore(std::int32_t bonus, MatchChain& chain,
                             const std::vector<ItemBase*>& items) override {
        scores.push_back({bonus, chain.MatchBouns, items});
    }

    struct Score {
        std::int32_t bonus;
        std::int32_t chainBonus;
        std::vector<ItemBase*> items;
    };

    MatchDataPool& pool;
    std::int32_t matchBonus = 0;
    bool isFirstNormalMatch = true;
    bool intoFinalMatching = false;
    std::set<PiecesType> lineColours;
    std::vector<std::pair<Pieces*, MatchTypeEnum>> matchCalls;
    std::vector<Pieces*> autoMatch;
    std::vector<std::vector<CoordinateInt>> jamCells;
    std::vector<std::vector<CreateRoundMatch>> roundHits;
    std::vector<BalloonBombStart> balloons;
    std::vector<MatchChain*> missionChains;
    std::vector<MatchChain*> directorChains;
    std::vector<MatchChain*> markChains;
    std::vector<std::pair<StatisticTypeEnum, std::int32_t>> statistics;
    std::vector<Score> scores;
};

// What a receiver saw of one posted chain (the chain's piece list is emptied after the post).
struct SeenChain {
    ChainType type = CT::ChainType_None;
    std::size_t pieces = 0;
    std::int32_t matchBouns = 0;
    CoordinateInt scoreCell;
    CoordinateInt target;                             // the CombineEffectPieces cell; (-1, -1) none
    PiecesEffectType effect = PE::PiecesEffect_None;  // the target's effect at the post
};

class ChainRecorder : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType == MsgDispatchType::Msg_ChameleonEffect) {
            const auto& msg = static_cast<const MsgChameleonEffect&>(msgData);
            chameleonPosts.push_back(msg.chameleonList != nullptr ? *msg.chameleonList
                                                                  : std::vector<Pieces*>{});
            return;
        }
        if (msgType != MsgDispatchType::Msg_NormalMatchChain) {
            return;
        }
        const auto& msg = static_cast<const MsgPiecesNormalMatch&>(msgData);
        ++posts;
        std::vector<SeenChain> seen;
        for (MatchChain* chain : *msg.normalMatchList) {
            SeenChain s;
            s.type = chain->ChainType;
            s.pieces = chain->getPiecesList().size();
            s.matchBouns = chain->MatchBouns;
            s.scoreCell = chain->getShowScorePos();
            if (const Pieces* target = chain->CombineEffectPieces.get()) {
                s.target = CoordinateInt(target->Column, target->Row);
                s.effect = target->getEffectType();
            }
            seen.push_back(s);
        }
        chains.push_back(std::move(seen));
    }

    int posts = 0;
    std::vector<std::vector<SeenChain>> chains;  // per post
    std::vector<std::vector<Pieces*>> chameleonPosts;
};

class MatchDetectTest : public MatchDataPoolFixture {
public:
    MatchDetectTest() { context_.msgDispatch().registMsgReceive(recorder); }
    ~MatchDetectTest() override { context_.msgDispatch().removeMsgReceive(recorder); }

    // Sizes the board to the text and puts a piece on every letter: rows top first, 'A'..'F'
    // the colours, 'b' a balloon, '.' no piece.
    void board(const std::vector<const char*>& lines) {
        const auto rows = static_cast<std::int32_t>(lines.size());
        const auto columns = static_cast<std::int32_t>(std::strlen(lines.front()));
        ASSERT_TRUE(pool_.setBoardSize(columns, rows).ok());
        for (std::int32_t i = 0; i < rows; ++i) {
            ASSERT_EQ(static_cast<std::int32_t>(std::strlen(lines[static_cast<std::size_t>(i)])), columns);
            for (std::int32_t c = 0; c < columns; ++c) {
                const char ch = lines[static_cast<std::size_t>(i)][c];
                if (ch == '.') {
                    continue;
                }
                const PiecesType type =
                    ch == 'b' ? PT::PiecesType_Balloon : static_cast<PiecesType>(ch - 'A' + 1);
                piece(c, rows - 1 - i, type);
            }
        }
    }
    Pieces* at(std::int32_t column, std::int32_t row) { return pool_.getPiecesWithPos(column, row); }
    void enableColours(std::initializer_list<PiecesType> types) {
        for (auto& entry : pool_.normalPiecesTypeEnable) {
            entry.second = false;
        }
        for (PiecesType type : types) {
            pool_.normalPiecesTypeEnable[type] = true;
        }
    }

    FakeMatchControl host{pool_};
    MatchDetector detector{pool_, host};
    ChainRecorder recorder;
};

// ==== Shapes: detection, merging, effect and target, as posted ====

struct ExpectedChain {
    ChainType type;
    std::size_t pieces;
    PiecesEffectType effect;  // created on the target; None with no target
    CoordinateInt target;
    CoordinateInt scoreCell;
};

struct ShapeCase {
    const char* name;
    std::vector<const char*> grid;
    bool squares;
    std::vector<CoordinateInt> swapped;  // cells marked CombineFirst
    std::vector<ExpectedChain> chains;   // in posted order; MatchBouns 1, 2, ...
};

TEST_F(MatchDetectTest, ShapesMakeTheirChainsAndSpecialPieces) {
    const ShapeCase cases[] = {
        {"T of five: bomb on the shared piece",
         {"......", "AAA...", ".A....", ".A...."},
         true,
         {},
         {{CT::ChainType_T, 5, PE::PiecesEffect_Bomb, {1, 2}, {0, 2}}}},
        {"L: bomb on the corner, not the lowest piece",
         {"......", "AAA...", "..A...", "..A..."},
         true,
         {},
         {{CT::ChainType_T, 5, PE::PiecesEffect_Bomb, {2, 2}, {0, 2}}}},
        {"line of four crossing a line of three is still a bomb",
         {".A....", "AAAA..", ".A....", "......"},
         true,
         {},
         {{CT::ChainType_T, 6, PE::PiecesEffect_Bomb, {1, 2}, {1, 3}}}},
        {"line of five crossing a line of four: colour bomb on the crossing",
         {"......", "..A...", "AAAAA.", "..A...", "..A..."},
         true,
         {},
         {{CT::ChainType_TLine, 8, PE::PiecesEffect_Color, {2, 2}, {2, 3}}}},
        {"two rows joined by a column: one chain, bomb on the lowest shared piece",
         {"AAA...", "A.....", "AAA...", "......"},
         true,
         {},
         {{CT::ChainType_T, 7, PE::PiecesEffect_Bomb, {0, 1}, {0, 3}}}},
        {"horizontal four: vertical-line piece on the lowest-leftmost",
         {"......", "......", ".AAAA."},
         true,
         {},
         {{CT::ChainType_Horizontal, 4, PE::PiecesEffect_Vertical, {1, 0}, {1, 0}}}},
        {"vertical four: horizontal-line piece, score at the top",
         {"..B...", "..B...", "..B...", "..B..."},
         true,
         {},
         {{CT::ChainType_Vertical, 4, PE::PiecesEffect_Horizontal, {2, 0}, {2, 3}}}},
        {"horizontal four made by a swap: the piece goes on the swapped piece",
         {"......", "AAAA.."},
         true,
         {{2, 0}},
         {{CT::ChainType_Horizontal, 4, PE::PiecesEffect_Vertical, {2, 0}, {0, 0}}}},
        {"line of five: colour bomb",
         {"......", "AAAAA."},
         true,
         {},
         {{CT::ChainType_Horizontal, 5, PE::PiecesEffect_Color, {0, 0}, {0, 0}}}},
        {"line of six: one chain, colour bomb",
         {"......", "CCCCCC"},
         true,
         {},
         {{CT::ChainType_Horizontal, 6, PE::PiecesEffect_Color, {0, 0}, {0, 0}}}},
        {"line of three: no special piece",
         {"......", ".DDD.."},
         true,
         {},
         {{CT::ChainType_Horizontal, 3, PE::PiecesEffect_None, kNone, {1, 0}}}},
        {"square with squares off: no match", {"......", "AA....", "AA...."}, false, {}, {}},
        {"square: fish on the lowest-leftmost",
         {"......", "...AA.", "...AA."},
         true,
         {},
         {{CT::ChainType_Square, 4, PE::PiecesEffect_Fish, {3, 0}, {3, 1}}}},
        {"line of three touching a square: one square chain of five",
         {"......", "AA....", "AAA..."},
         true,
         {},
         {{CT::ChainType_Square, 5, PE::PiecesEffect_Fish, {0, 0}, {0, 1}}}},
        {"square overlapping a line of four is dropped",
         {"......", "AA....", "AAAA.."},
         true,
         {},
         {{CT::ChainType_Horizontal, 4, PE::PiecesEffect_Vertical, {0, 0}, {0, 0}}}},
        {"two lines: higher score cell first, consecutive combo numbers",
         {"BBB...", "......", "......", "...AAA"},
         true,
         {},
         {{CT::ChainType_Horizontal, 3, PE::PiecesEffect_None, kNone, {0, 3}},
          {CT::ChainType_Horizontal, 3, PE::PiecesEffect_None, kNone, {3, 0}}}},
        {"equal rows: the smaller column first",
         {"......", "AAA.BB", "....BB", "CCC..."},
         false,
         {},
         {{CT::ChainType_Horizontal, 3, PE::PiecesEffect_None, kNone, {0, 2}},
          {CT::ChainType_Horizontal, 3, PE::PiecesEffect_None, kNone, {0, 0}}}},
        {"mixed colours never join", {"......", "AABB..", "ABAB..", "BBAA.."}, true, {}, {}},
    };
    for (const ShapeCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        config().Cof_MatchSquare = tc.squares ? 2 : 0;
        board(tc.grid);
        for (const CoordinateInt& cell : tc.swapped) {
            detector.setPiecesCombieFirst(at(cell.column, cell.row));
        }
        recorder.chains.clear();
        recorder.posts = 0;
        host.matchBonus = 0;

        detector.handleNormalMatches();

        if (tc.chains.empty()) {
            EXPECT_EQ(recorder.posts, 0);
            continue;
        }
        ASSERT_EQ(recorder.posts, 1);
        const std::vector<SeenChain>& seen = recorder.chains.front();
        ASSERT_EQ(seen.size(), tc.chains.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE("chain " + std::to_string(i));
            const ExpectedChain& want = tc.chains[i];
            EXPECT_EQ(seen[i].type, want.type);
            EXPECT_EQ(seen[i].pieces, want.pieces);
            EXPECT_EQ(seen[i].matchBouns, static_cast<std::int32_t>(i) + 1);
            EXPECT_EQ(seen[i].target, want.target);
            EXPECT_EQ(seen[i].effect, want.effect);
            EXPECT_EQ(seen[i].scoreCell, want.scoreCell);
        }
        EXPECT_EQ(host.matchBonus, static_cast<std::int32_t>(tc.chains.size()));
        EXPECT_TRUE(detector.enableMatchChainList.empty());  // emptied after the post
    }
}

TEST_F(MatchDetectTest, SquaresOnlyWhenEnabledInTheReadyMatchTest) {
    board({"....", ".AA.", ".AA."});
    config().Cof_MatchSquare = 0;
    EXPECT_FALSE(detector.isExistCouldMatchs());
    config().Cof_MatchSquare = 2;
    EXPECT_TRUE(detector.isExistCouldMatchs());
    // A line is ready whatever the option.
    board({"....", "BBB."});
    config().Cof_MatchSquare = 0;
    EXPECT_TRUE(detector.isExistCouldMatchs());
    board({"A..B", "B..A", "A..B"});
    config().Cof_MatchSquare = 2;
    EXPECT_FALSE(detector.isExistCouldMatchs());
}

// ==== Chains that wait ====

struct WaitCase {
    const char* name;
    bool waitDrop;
    bool dropping;            // the piece at (3, 0) is moving
    bool readyBefore;         // isExistCouldMatchs before the update
    std::size_t piecesNow;    // pieces of the chain set off now; 0 none
    std::size_t piecesAfter;  // pieces of the chain once the piece has landed; 0 none
};

TEST_F(MatchDetectTest, DroppingPiecesJoinOrWaitByTheDropOption) {
    const WaitCase cases[] = {
        // With the wait on, the moving piece belongs to the chain and holds all of it back.
        {"wait on, a piece dropping", true, true, true, 0, 4},
        // With the wait off, the pieces at rest go off without it.
        {"wait off, a piece dropping", false, true, true, 3, 0},
        {"wait on, all at rest", true, false, true, 4, 0},
        {"wait off, all at rest", false, false, true, 4, 0},
    };
    for (const WaitCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        config().Cof_NormalMatchWaitDrop = tc.waitDrop;
        board({"......", "AAAA.."});
        at(3, 0)->DropState = tc.dropping ? DropState::DropState_Dropping : DropState::DropState_None;
        recorder.chains.clear();
        EXPECT_EQ(detector.isExistCouldMatchs(), tc.readyBefore);

        detector.handleNormalMatches();
        ASSERT_EQ(recorder.chains.size(), tc.piecesNow == 0 ? 0u : 1u);
        if (tc.piecesNow != 0) {
            EXPECT_EQ(recorder.chains[0][0].pieces, tc.piecesNow);
        }

        at(3, 0)->DropState = DropState::DropState_None;
        recorder.chains.clear();
        detector.handleNormalMatches();
        ASSERT_EQ(recorder.chains.size(), tc.piecesAfter == 0 ? 0u : 1u);
        if (tc.piecesAfter != 0) {
            EXPECT_EQ(recorder.chains[0][0].pieces, tc.piecesAfter);
            EXPECT_EQ(recorder.chains[0][0].effect, PE::PiecesEffect_Vertical);
        }
    }
}

// A shape that waits holds back its own chain only: the others on the board go off, whatever
// their kind and wherever the waiting pieces stand.
TEST_F(MatchDetectTest, WaitingShapesHoldBackOnlyTheirOwnChains) {
    struct HoldCase {
        const char* name;
        std::vector<const char*> grid;
        bool squares;
        std::vector<CoordinateInt> dropping;  // pieces moving (the drop wait is on)
        std::optional<CoordinateInt> honey;   // a level 0 cover: its piece's chain waits
        std::vector<std::size_t> posted;      // pieces of each chain set off, in posted order
        bool heldBack;                        // a shape still waits on the board
    } const cases[] = {
        {"a row dropping, a column at rest",
         {"A....", "A....", "A....", ".BBB."},
         false,
         {{1, 0}, {2, 0}, {3, 0}},
         std::nullopt,
         {3},
         true},
        {"a column dropping, a row at rest",
         {"A....", "A....", "A....", ".BBB."},
         false,
         {{0, 2}},
         std::nullopt,
         {3},
         true},
        {"a row under a cover, a column at rest",
         {"A....", "A....", "A....", ".BBB."},
         false,
         {},
         CoordinateInt{2, 0},
         {3},
         true},
        {"dropping pieces beside a row and above it",
         {"B....", "AAAC."},
         false,
         {{0, 1}, {3, 0}},
         std::nullopt,
         {3},
         false},
        {"dropping pieces beside a column",
         {".A.", "BAB", ".A."},
         false,
         {{0, 1}, {2, 1}},
         std::nullopt,
         {3},
         false},
        {"a square at rest, a row dropping",
         {"AA...", "AA...", "..BBB"},
         true,
         {{2, 0}},
         std::nullopt,
         {4},
         true},
        {"a square dropping, a row at rest",
         {"AA...", "AA...", "..BBB"},
         true,
         {{1, 1}},
         std::nullopt,
         {3},
         true},
        {"every shape waits",
         {"A....", "A....", "A....", ".BBB."},
         false,
         {{0, 3}, {1, 0}},
         std::nullopt,
         {},
         true},
    };
    for (const HoldCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        config().Cof_NormalMatchWaitDrop = true;
        config().Cof_MatchSquare = tc.squares ? 2 : 0;
        board(tc.grid);
        for (const CoordinateInt& cell : tc.dropping) {
            ASSERT_NE(at(cell.column, cell.row), nullptr);
            at(cell.column, cell.row)->DropState = DropState::DropState_Dropping;
        }
        if (tc.honey) {
            ASSERT_NE(element(tc.honey->column, tc.honey->row, MyElement::Ele_Honey, 0), nullptr);
        }
        recorder.chains.clear();
        detector.handleNormalMatches();
        std::vector<std::size_t> posted;
        for (const std::vector<SeenChain>& post : recorder.chains) {
            for (const SeenChain& chain : post) {
                posted.push_back(chain.pieces);
            }
        }
        EXPECT_EQ(posted, tc.posted);
        // The shapes held back are still there for the ready-match test.
        EXPECT_EQ(detector.isExistCouldMatchs(), tc.heldBack);
    }
}

TEST_F(MatchDetectTest, CoversHoldBackOrBreakLines) {
    struct CoverCase {
        const char* name;
        MyElement element;
        std::int32_t level;
        bool ready;    // a ready match still exists
        bool matched;  // the line goes off
    } const cases[] = {
        {"honey at level 0: the chain is found but held back", MyElement::Ele_Honey, 0, true, false},
        {"honey at level 1: the piece cannot match", MyElement::Ele_Honey, 1, false, false},
        {"vine on top: the line goes off", MyElement::Ele_Vine, 1, true, true},
    };
    for (const CoverCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        board({"....", "AAA."});
        ItemBase* cover = element(1, 0, tc.element, tc.level);
        ASSERT_NE(cover, nullptr);
        recorder.posts = 0;
        EXPECT_EQ(detector.isExistCouldMatchs(), tc.ready);
        detector.handleNormalMatches();
        EXPECT_EQ(recorder.posts, tc.matched ? 1 : 0);
        if (tc.matched) {
            continue;
        }
        // Held back again while nothing changes; free once the cover goes.
        detector.handleNormalMatches();
        EXPECT_EQ(recorder.posts, 0);
        pool_.deleteItem(cover);
        detector.handleNormalMatches();
        EXPECT_EQ(recorder.posts, 1);
    }
}

TEST_F(MatchDetectTest, PiecesUnderACurtainOrBusyDoNotMatch) {
    board({"....", "AAA."});
    curtain(1, 0, 1, 1);
    EXPECT_FALSE(detector.isExistCouldMatchs());
    EXPECT_FALSE(detector.piecesCouldMatchByNormal(at(1, 0), false));
    EXPECT_FALSE(detector.isCouldIntoChain(1, 0, PT::PiecesType_A));

    board({"....", "AAA."});
    ASSERT_TRUE(detector.piecesCouldMatchByNormal(at(1, 0), false));
    struct Busy {
        const char* name;
        void (*apply)(Pieces&);
    } const busy[] = {
        {"matching", [](Pieces& p) { p.MatchState = MatchState::MatchState_Matching; }},
        {"recovering", [](Pieces& p) { p.MatchRecoverState = MatchRecoverState::MatchRecover_Ing; }},
        {"combining", [](Pieces& p) { p.BeInCombining = true; }},
        {"swapping", [](Pieces& p) { p.BeInSwapping = true; }},
        {"normal match disabled", [](Pieces& p) { p.NormalMatchEnable = false; }},
        {"an obstacle type", [](Pieces& p) { p.PiecesType = PT::PiecesType_Walnut; }},
    };
    for (const Busy& b : busy) {
        SCOPED_TRACE(b.name);
        board({"....", "AAA."});
        b.apply(*at(1, 0));
        EXPECT_FALSE(detector.piecesCouldMatchByNormal(at(1, 0), true));
        EXPECT_FALSE(detector.isExistCouldMatchs());
    }
    EXPECT_FALSE(detector.piecesCouldMatchByNormal(nullptr, true));
    // A dropping piece matches only when moves are ignored.
    board({"....", "AAA."});
    at(1, 0)->DropState = DropState::DropState_Dropping;
    EXPECT_FALSE(detector.piecesCouldMatchByNormal(at(1, 0), false));
    EXPECT_TRUE(detector.piecesCouldMatchByNormal(at(1, 0), true));
}

// ==== Merging rules ====

TEST_F(MatchDetectTest, CombineChainFollowsTheShapesOfBothChains) {
    struct CombineCase {
        const char* name;
        ChainType typeA;
        std::size_t sizeA;
        ChainType typeB;
        std::size_t sizeB;
        bool shares;
        bool result;
        ChainType typeAfter;
        std::size_t sizeAfter;  // A's pieces after the call
        std::size_t sizeBAfter;
    } const cases[] = {
        {"nothing shared", CT::ChainType_Horizontal, 3, CT::ChainType_Vertical, 3, false, false,
         CT::ChainType_Horizontal, 3, 3},
        {"three crossing three", CT::ChainType_Horizontal, 3, CT::ChainType_Vertical, 3, true, true,
         CT::ChainType_T, 5, 2},
        {"five crossing three", CT::ChainType_Horizontal, 5, CT::ChainType_Vertical, 3, true, true,
         CT::ChainType_TLine, 7, 2},
        {"three crossing five", CT::ChainType_Horizontal, 3, CT::ChainType_Vertical, 5, true, true,
         CT::ChainType_TLine, 7, 4},
        {"T of five with a line of five", CT::ChainType_T, 5, CT::ChainType_Horizontal, 5, true, true,
         CT::ChainType_TLine, 9, 4},
        {"T of five with a line of three", CT::ChainType_T, 5, CT::ChainType_Horizontal, 3, true, true,
         CT::ChainType_T, 7, 2},
        {"line of three with a square", CT::ChainType_Horizontal, 3, CT::ChainType_Square, 4, true, true,
         CT::ChainType_Square, 6, 3},
        {"line of four with a square: A unchanged", CT::ChainType_Horizontal, 4, CT::ChainType_Square, 4,
         true, true, CT::ChainType_Horizontal, 4, 3},
        {"T with a square: A unchanged", CT::ChainType_T, 5, CT::ChainType_Square, 4, true, true,
         CT::ChainType_T, 5, 3},
        {"empty A", CT::ChainType_Horizontal, 0, CT::ChainType_Vertical, 3, false, false,
         CT::ChainType_Horizontal, 0, 3},
    };
    board({"ABCDEFABCDEF", "ABCDEFABCDEF"});
    for (const CombineCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        MatchChain a;
        MatchChain b;
        a.ChainType = tc.typeA;
        b.ChainType = tc.typeB;
        // Distinct pieces from the top row; B's first piece is A's first when they share.
        for (std::size_t i = 0; i < tc.sizeA; ++i) {
            a.addPieces(*at(static_cast<std::int32_t>(i), 1));
        }
        for (std::size_t i = 0; i < tc.sizeB; ++i) {
            Pieces* p = (i == 0 && tc.shares) ? at(0, 1) : at(static_cast<std::int32_t>(i), 0);
            b.addPieces(*p);
        }
        EXPECT_EQ(MatchDetector::combineChain(a, b), tc.result);
        EXPECT_EQ(a.ChainType, tc.typeAfter);
        EXPECT_EQ(a.getPiecesList().size(), tc.sizeAfter);
        EXPECT_EQ(b.getPiecesList().size(), tc.sizeBAfter);
        EXPECT_EQ(a.getSamePiecesCombineOther().size(), tc.shares ? 1u : 0u);
        if (tc.shares) {
            EXPECT_FALSE(b.isPiecesExist(*at(0, 1)));  // the shared piece left B
        }
    }
}

// ==== Setting chains off ====

TEST_F(MatchDetectTest, ProcessingSetsPiecesOffAndReportsEachChain) {
    board({"......", "AAAA.."});
    ItemBase* vine = element(1, 0, MyElement::Ele_Vine, 1);
    ItemBase* ice = element(2, 0, MyElement::Ele_Ice, 1);
    ASSERT_NE(vine, nullptr);
    ASSERT_NE(ice, nullptr);
    host.matchBonus = 2;  // an earlier chain this turn
    Pieces* target = at(0, 0);

    detector.handleNormalMatches();

    EXPECT_FALSE(host.isFirstNormalMatch);
    // Every piece went through the common entry as a normal match, in chain order.
    ASSERT_EQ(host.matchCalls.size(), 4u);
    for (std::int32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(host.matchCalls[static_cast<std::size_t>(c)].first, at(c, 0));
        EXPECT_EQ(host.matchCalls[static_cast<std::size_t>(c)].second, MatchTypeEnum::MatchType_Normal);
    }
    // The target is combining and stays; the vine took its piece's hit; the others go.
    EXPECT_TRUE(target->BeInCombining);
    EXPECT_TRUE(target->isMatchStateNone());
    EXPECT_EQ(target->getEffectType(), PE::PiecesEffect_Vertical);
    EXPECT_TRUE(at(1, 0)->isMatchStateNone());
    EXPECT_EQ(at(2, 0)->MatchState, MatchState::MatchState_Matching);
    EXPECT_EQ(at(3, 0)->MatchState, MatchState::MatchState_Matching);
    // Jam cells, neighbour hits (not for the shielded piece), items, score, statistic.
    ASSERT_EQ(host.jamCells.size(), 1u);
    EXPECT_EQ(host.jamCells[0], (std::vector<CoordinateInt>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    ASSERT_EQ(host.roundHits.size(), 1u);
    ASSERT_EQ(host.roundHits[0].size(), 3u);
    EXPECT_EQ(host.roundHits[0][0].coordinate, CoordinateInt(0, 0));
    EXPECT_EQ(host.roundHits[0][1].coordinate, CoordinateInt(2, 0));
    EXPECT_EQ(host.roundHits[0][1].piecesType, PT::PiecesType_A);
    ASSERT_EQ(host.scores.size(), 1u);
    EXPECT_EQ(host.scores[0].bonus, 3);
    EXPECT_EQ(host.scores[0].chainBonus, 3);
    EXPECT_EQ(host.scores[0].items, (std::vector<ItemBase*>{vine, ice}));
    EXPECT_EQ(host.statistics, (std::vector<std::pair<StatisticTypeEnum, std::int32_t>>{
                                   {StatisticTypeEnum::Statistic_CombieLine, 1}}));
    EXPECT_EQ(host.missionChains.size(), 1u);
    EXPECT_EQ(host.directorChains.size(), 1u);
    EXPECT_EQ(host.markChains.size(), 1u);
    EXPECT_TRUE(host.autoMatch.empty());
    // After the post the resist marks are cleared with the chain.
    EXPECT_FALSE(at(1, 0)->ChainMatchBeResist);
    // The shared record was reset after its post.
    EXPECT_EQ(context_.objectCache().MsgPiecesNormalMatch_.normalMatchList, nullptr);
}

TEST_F(MatchDetectTest, ResistMarkIsSeenByTheChainReports) {
    board({"......", "AAA..."});
    element(1, 0, MyElement::Ele_Vine, 1);
    struct ResistProbe : FakeMatchControl {
        using FakeMatchControl::FakeMatchControl;
        void completeNormalPiecesCollectMissionWithChain(MatchChain& chain) override {
            for (const PiecesRef& ref : chain.getPiecesList()) {
                resisted.push_back(ref->ChainMatchBeResist);
            }
        }
        std::vector<bool> resisted;
    } probe{pool_};
    MatchDetector probed{pool_, probe};
    probed.handleNormalMatches();
    EXPECT_EQ(probe.resisted, (std::vector<bool>{false, true, false}));
}

TEST_F(MatchDetectTest, FirstNormalMatchFlagClearedOnlyAfterAnEarlierChain) {
    board({"......", "AAA..."});
    host.matchBonus = 0;
    detector.handleNormalMatches();
    EXPECT_TRUE(host.isFirstNormalMatch);
    EXPECT_EQ(host.matchBonus, 1);
    board({"......", "BBB..."});
    detector.handleNormalMatches();
    EXPECT_FALSE(host.isFirstNormalMatch);
    EXPECT_EQ(host.matchBonus, 2);
}

TEST_F(MatchDetectTest, CombineTargetSurvivesItsChainWithOrWithoutTheCombinePhase) {
    for (const bool combinePhase : {true, false}) {
        SCOPED_TRACE(combinePhase ? "combine phase on" : "combine phase off");
        config().Cof_NeedCombineProcess = combinePhase;
        board({"......", "AAAA.."});
        ItemBase* ice = element(0, 0, MyElement::Ele_Ice, 1);
        host.scores.clear();

        detector.handleNormalMatches();

        Pieces* target = at(0, 0);
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->isMatchStateNone());
        EXPECT_EQ(target->getEffectType(), PE::PiecesEffect_Vertical);
        // Only the combine phase leaves the piece combining.
        EXPECT_EQ(target->BeInCombining, combinePhase);
        // The item under the target takes the hit either way.
        ASSERT_EQ(host.scores.size(), 1u);
        EXPECT_EQ(host.scores[0].items, (std::vector<ItemBase*>{ice}));
        for (std::int32_t c = 1; c < 4; ++c) {
            EXPECT_EQ(at(c, 0)->MatchState, MatchState::MatchState_Matching);
        }
    }
}

TEST_F(MatchDetectTest, ChainWhosePiecesAllCarryEffectsCreatesNothing) {
    board({"......", "AAAA.."});
    for (std::int32_t c = 0; c < 4; ++c) {
        at(c, 0)->changePiecesEffect(PE::PiecesEffect_Horizontal);
        at(c, 0)->PiecesType = PT::PiecesType_A;  // keep the colour whatever the colour option
    }
    detector.handleNormalMatches();
    ASSERT_EQ(recorder.chains.size(), 1u);
    EXPECT_EQ(recorder.chains[0][0].target, kNone);
    EXPECT_TRUE(host.statistics.empty());
    for (std::int32_t c = 0; c < 4; ++c) {
        EXPECT_EQ(at(c, 0)->MatchState, MatchState::MatchState_Matching);
        EXPECT_FALSE(at(c, 0)->BeInCombining);
    }
}

TEST_F(MatchDetectTest, CombineTargetFallsBackToADrawnPieceThatCanReceive) {
    board({"......", "AAAA.."});
    // The swapped and the lowest-leftmost pieces cannot receive: the target is drawn.
    at(0, 0)->changePiecesEffect(PE::PiecesEffect_Bomb);
    at(0, 0)->PiecesType = PT::PiecesType_A;
    at(0, 0)->CombineFirst = true;
    std::vector<MatchChain*>& chains = detector.checkEnableMatchChain();
    ASSERT_EQ(chains.size(), 1u);
    const std::uint64_t before = globals().random_next;
    Pieces* target = detector.findCombieTargetPieces(*chains[0]);
    const std::uint64_t after = globals().random_next;
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, at(0, 0));
    EXPECT_TRUE(target->couldBeCombine());
    // Exactly one draw, from the board stream, picks the start index.
    globals().random_next = before;
    const std::int32_t start = pool_.RandomInt(0, 3);
    EXPECT_EQ(globals().random_next, after);
    EXPECT_EQ(target, at(start == 0 ? 1 : start, 0));
}

TEST_F(MatchDetectTest, CombineTargetPrefersSwappedThenJustLandedPieces) {
    struct TargetCase {
        const char* name;
        CoordinateInt combineFirst;
        CoordinateInt movedOverJust;
        CoordinateInt want;
    } const cases[] = {
        {"neither: lowest-leftmost", kNone, kNone, {0, 0}},
        {"just landed", kNone, {2, 0}, {2, 0}},
        {"swapped wins over just landed", {3, 0}, {2, 0}, {3, 0}},
    };
    for (const TargetCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        board({"......", "AAAA.."});
        if (tc.combineFirst != kNone) at(tc.combineFirst.column, tc.combineFirst.row)->CombineFirst = true;
        if (tc.movedOverJust != kNone)
            at(tc.movedOverJust.column, tc.movedOverJust.row)->MovedOverJust = true;
        std::vector<MatchChain*>& chains = detector.checkEnableMatchChain();
        ASSERT_EQ(chains.size(), 1u);
        const std::uint64_t before = globals().random_next;
        EXPECT_EQ(detector.findCombieTargetPieces(*chains[0]), at(tc.want.column, tc.want.row));
        EXPECT_EQ(globals().random_next, before);  // no draw
    }
}

TEST_F(MatchDetectTest, FinalMatchingQueuesTheNewSpecialPiece) {
    board({"......", "AAAAA."});
    host.intoFinalMatching = true;
    detector.handleNormalMatches();
    EXPECT_EQ(host.autoMatch, (std::vector<Pieces*>{at(0, 0)}));
    EXPECT_EQ(host.statistics, (std::vector<std::pair<StatisticTypeEnum, std::int32_t>>{
                                   {StatisticTypeEnum::Statistic_CombieColor, 1}}));
}

TEST_F(MatchDetectTest, CombineStatisticsByEffect) {
    const std::pair<PiecesEffectType, StatisticTypeEnum> cases[] = {
        {PE::PiecesEffect_Fish, StatisticTypeEnum::Statistic_CombieFish},
        {PE::PiecesEffect_Vertical, StatisticTypeEnum::Statistic_CombieLine},
        {PE::PiecesEffect_Horizontal, StatisticTypeEnum::Statistic_CombieLine},
        {PE::PiecesEffect_Bomb, StatisticTypeEnum::Statistic_CombieWrap},
        {PE::PiecesEffect_Color, StatisticTypeEnum::Statistic_CombieColor},
        {PE::PiecesEffect_Chameleon, StatisticTypeEnum::Statistic_None},
    };
    for (const auto& [effect, statistic] : cases) {
        host.statistics.clear();
        detector.increaseCombineStatistic(effect, 3);
        EXPECT_EQ(host.statistics, (std::vector<std::pair<StatisticTypeEnum, std::int32_t>>{{statistic, 3}}));
    }
}

TEST_F(MatchDetectTest, ReusedChainsStartFresh) {
    // The first detection leaves pooled chains with a score cell; the next must not inherit it.
    board({"AAA...", "......", "......", "......"});
    detector.handleNormalMatches();
    ASSERT_EQ(recorder.chains.size(), 1u);
    EXPECT_EQ(recorder.chains[0][0].scoreCell, CoordinateInt(0, 3));
    board({"......", "......", "......", "...BBB"});
    detector.handleNormalMatches();
    ASSERT_EQ(recorder.chains.size(), 2u);
    EXPECT_EQ(recorder.chains[1][0].scoreCell, CoordinateInt(3, 0));
    EXPECT_EQ(recorder.chains[1][0].type, CT::ChainType_Horizontal);
    EXPECT_EQ(recorder.chains[1][0].pieces, 3u);
}

TEST_F(MatchDetectTest, LevelStartDropsTheChainsOfTheLastDetection) {
    // A detection whose chains were never processed, then a level start: the next detection
    // finds the new board's chains alone.
    board({"AAA...", "......", "......", "......"});
    ASSERT_EQ(detector.checkEnableMatchChain().size(), 1u);
    detector.initData();
    board({"......", "......", "......", "...BBB"});
    const std::vector<MatchChain*>& chains = detector.checkEnableMatchChain();
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0]->ChainPiecesType, PT::PiecesType_B);
    EXPECT_EQ(chains[0]->getPiecesList().size(), 3u);
}

// ==== Balloon chains ====

TEST_F(MatchDetectTest, BalloonChainStartsItsBlast) {
    config().Cof_BalloonCombineToStartTime = 0.25f;
    board({"......", ".bbb.."});
    at(2, 0)->CombineFirst = true;  // the moved balloon is where the blast starts
    detector.handleNormalMatches();
    ASSERT_EQ(host.balloons.size(), 1u);
    EXPECT_EQ(host.balloons[0].column, 2);
    EXPECT_EQ(host.balloons[0].row, 0);
    EXPECT_EQ(host.balloons[0].delayTime, 0.25f);
    EXPECT_EQ(host.balloons[0].lockDropPiecesID, 0u);
    EXPECT_FALSE(host.balloons[0].attackJam);
    EXPECT_TRUE(pool_.getExistStateAtColumnRow(2, 0, ChessBoardStateEnum::ChessBoardState_ForbidFill));
    EXPECT_FALSE(pool_.getExistStateAtColumnRow(1, 0, ChessBoardStateEnum::ChessBoardState_ForbidFill));

    // A chain of another colour starts nothing.
    host.balloons.clear();
    board({"......", ".AAA.."});
    detector.handleNormalMatches();
    EXPECT_TRUE(host.balloons.empty());
}

TEST_F(MatchDetectTest, BalloonWithAnEffectOnJamLocksAndCarriesJam) {
    board({"b."});
    Pieces* balloon = at(0, 0);
    balloon->changePiecesEffect(PE::PiecesEffect_Bomb);
    balloon->PiecesType = PT::PiecesType_Balloon;
    ASSERT_NE(element(0, 0, MyElement::Ele_Jam, 1), nullptr);
    balloon->CurrentPos = MatchVec2(3.5f, -1.0f);

    const BalloonBombStart start = detector.createBalloonBombMatch(*balloon, 0.0f);

    EXPECT_TRUE(balloon->isMoveLocked());
    EXPECT_EQ(start.lockDropPiecesID, balloon->ObjUUID());
    EXPECT_TRUE(start.attackJam);
    EXPECT_EQ(start.position, MatchVec2(3.5f, -1.0f));
    EXPECT_EQ(start.delayTime, 0.0f);
    ASSERT_EQ(host.balloons.size(), 1u);
    EXPECT_EQ(host.balloons[0].lockDropPiecesID, balloon->ObjUUID());
}

// ==== CombineFirst marks ====

TEST_F(MatchDetectTest, CombineFirstMarksClearOncePiecesRest) {
    board({"ABC"});
    detector.setPiecesCombieFirst(at(0, 0));
    detector.setPiecesCombieFirst(at(1, 0));
    detector.setPiecesCombieFirst(at(2, 0));
    detector.setPiecesCombieFirst(nullptr);
    ASSERT_EQ(detector.combieFirstPiecesRecord.size(), 3u);
    at(1, 0)->MatchState = MatchState::MatchState_Matching;
    pool_.deletePieces(at(2, 0));

    detector.resetCombieFirst();

    EXPECT_FALSE(at(0, 0)->CombineFirst);
    EXPECT_TRUE(at(1, 0)->CombineFirst);  // still busy: keeps the mark
    EXPECT_EQ(detector.combieFirstPiecesRecord, (std::vector<std::uint64_t>{at(1, 0)->ObjUUID()}));
    at(1, 0)->MatchState = MatchState::MatchState_None;
    detector.resetCombieFirst();
    EXPECT_FALSE(at(1, 0)->CombineFirst);
    EXPECT_TRUE(detector.combieFirstPiecesRecord.empty());
}

// ==== Square corners of the swap search ====

TEST_F(MatchDetectTest, SquareCornersAndTheirBounds) {
    struct CornerCase {
        const char* name;
        CoordinateInt cell;
        SquareCornerTypeEnum corner;
        bool want;
    } const cases[] = {
        {"left top", {1, 2}, SquareCornerTypeEnum::SquareCorner_LeftTop, true},
        {"right top", {2, 2}, SquareCornerTypeEnum::SquareCorner_RightTop, true},
        {"right bottom", {2, 1}, SquareCornerTypeEnum::SquareCorner_RightBottom, true},
        {"left bottom", {1, 1}, SquareCornerTypeEnum::SquareCorner_LeftBottom, true},
        {"wrong corner for the cell", {1, 1}, SquareCornerTypeEnum::SquareCorner_RightTop, false},
        {"no corner", {1, 1}, SquareCornerTypeEnum::SquareCorner_None, false},
        {"left edge has no left neighbours", {0, 2}, SquareCornerTypeEnum::SquareCorner_RightTop, false},
        {"top edge has no cells above", {3, 3}, SquareCornerTypeEnum::SquareCorner_LeftBottom, false},
        {"another colour", {3, 1}, SquareCornerTypeEnum::SquareCorner_RightBottom, false},
    };
    board({"BBCD", "BAAB", "CAAC", "DCBD"});
    for (const CornerCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(detector.hasSquareAtColumnRow(tc.cell.column, tc.cell.row, tc.corner), tc.want);
    }
    // A piece in the square that cannot match breaks it.
    at(2, 2)->NormalMatchEnable = false;
    EXPECT_FALSE(detector.hasSquareAtColumnRow(1, 1, SquareCornerTypeEnum::SquareCorner_LeftBottom));
}

// ==== The kept zone snapshot against a fresh one ====

// What the raw-shape scans of a detector report: each chain's shape and its pieces in order.
struct SeenShape {
    ChainType type;
    std::vector<const Pieces*> pieces;
    friend bool operator==(const SeenShape&, const SeenShape&) = default;
};

std::vector<SeenShape> rawShapes(MatchDetector& detector) {
    std::vector<MatchChain*> found;
    detector.detectLineMatches(found, true);
    detector.detectLineMatches(found, false);
    detector.detectSquareMatches(found);
    std::vector<SeenShape> seen;
    for (const MatchChain* chain : found) {
        SeenShape shape{chain->ChainType, {}};
        for (const PiecesRef& ref : chain->getPiecesList()) {
            shape.pieces.push_back(ref.get());
        }
        seen.push_back(std::move(shape));
    }
    return seen;
}

// The detector keeps its snapshot from scan to scan and rereads only what the board's marks
// and counters say may have changed: after each kind of write it must answer what a detector
// reading the board for the first time answers.
TEST_F(MatchDetectTest, KeptSnapshotAnswersLikeAFreshOneAfterEveryKindOfWrite) {
    struct WriteCase {
        const char* name;
        void (*write)(MatchDetectTest&);
    } const cases[] = {
        {"a type changes in place (no grid write)",
         [](MatchDetectTest& t) { t.at(3, 1)->PiecesType = PT::PiecesType_A; }},
        {"a type change breaks a line",
         [](MatchDetectTest& t) { t.at(1, 0)->PiecesType = PT::PiecesType_C; }},
        {"two pieces swap cells", [](MatchDetectTest& t) { t.pool_.performSwap(*t.at(3, 1), *t.at(3, 0)); }},
        {"a piece is deleted and freed, a new one takes its cell",
         [](MatchDetectTest& t) {
             t.pool_.deletePieces(t.at(1, 0));
             t.pool_.releaseDeletedObjects();
             t.piece(1, 0, PT::PiecesType_B);
         }},
        {"a piece is deleted and freed, its cell stays empty",
         [](MatchDetectTest& t) {
             t.pool_.deletePieces(t.at(2, 0));
             t.pool_.releaseDeletedObjects();
         }},
        // deletePieces clears only the cell named by the piece's own place: a piece held in
        // another cell reads empty there once freed, with no grid write.
        {"a piece held in a cell other than its own is freed",
         [](MatchDetectTest& t) {
             Pieces* stale = t.at(2, 1);
             stale->Column = 0;
             stale->Row = 2;
             t.pool_.deletePieces(stale);
             t.pool_.releaseDeletedObjects();
         }},
        {"a piece is freed while another changes type in a column not written",
         [](MatchDetectTest& t) {
             t.pool_.deletePieces(t.at(3, 2));
             t.pool_.releaseDeletedObjects();
             t.at(1, 0)->PiecesType = PT::PiecesType_C;
         }},
        {"a new piece fills an empty cell and makes a line",
         [](MatchDetectTest& t) { t.piece(1, 2, PT::PiecesType_A); }},
        {"a new piece is made while another piece changes type in place",
         [](MatchDetectTest& t) {
             t.piece(0, 2, PT::PiecesType_C);
             t.at(3, 1)->PiecesType = PT::PiecesType_A;
         }},
        {"a piece starts matching",
         [](MatchDetectTest& t) { t.at(0, 0)->MatchState = MatchState::MatchState_Matching; }},
        {"a piece starts swapping", [](MatchDetectTest& t) { t.at(2, 0)->BeInSwapping = true; }},
        // Scans over the same keys reuse their window lists and test only matchability again.
        {"a new line is scanned while one of its pieces matches, then that piece comes to rest",
         [](MatchDetectTest& t) {
             t.at(3, 1)->MatchState = MatchState::MatchState_Matching;
             t.at(3, 0)->PiecesType = PT::PiecesType_A;
             t.at(3, 1)->PiecesType = PT::PiecesType_A;
             rawShapes(t.detector);
             t.at(3, 1)->MatchState = MatchState::MatchState_None;
         }},
        {"a line of four scanned, then its first piece changes type",
         [](MatchDetectTest& t) {
             t.at(3, 0)->PiecesType = PT::PiecesType_A;
             rawShapes(t.detector);
             t.at(0, 0)->PiecesType = PT::PiecesType_C;
         }},
        {"a cover that forbids matching arrives",
         [](MatchDetectTest& t) { t.element(1, 0, MyElement::Ele_Honey, 1); }},
        {"the match zone shrinks", [](MatchDetectTest& t) { t.globals().MZ_EndColumn = 1; }},
        {"the whole board is set anew",
         [](MatchDetectTest& t) {
             t.board({"BBBB", "ABAB", "BAB."});
         }},
    };
    for (const WriteCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        for (const bool squares : {false, true}) {
            SCOPED_TRACE(squares ? "squares" : "lines only");
            config().Cof_MatchSquare = squares ? 2 : 0;
            // A line of three along the bottom and one up the third column; a square is one
            // type change away.
            board({"..AA", "CBAB", "AAAC"});
            ASSERT_TRUE(detector.isExistCouldMatchs());
            rawShapes(detector);  // the kept snapshot is taken before the write
            tc.write(*this);

            MatchDetector fresh(pool_, host);
            EXPECT_EQ(detector.isExistCouldMatchs(), fresh.isExistCouldMatchs());
            EXPECT_EQ(rawShapes(detector), rawShapes(fresh));
        }
    }
}

// A board whose snapshot holds no window of one key answers "no shape" without a scan while its
// cells hold what was read: each write that can make a shape must end that answer.
TEST_F(MatchDetectTest, BoardWithoutAWindowSeesEveryWriteThatMakesAShape) {
    struct WriteCase {
        const char* name;
        std::vector<const char*> board;  // no line; a square only where the option is off
        void (*setup)(MatchDetectTest&);
        void (*write)(MatchDetectTest&);
    } const cases[] = {
        {"a type change in place makes a line",
         {"BB.C", "BCAB", "AACA"},
         nullptr,
         [](MatchDetectTest& t) { t.at(2, 0)->PiecesType = PT::PiecesType_A; }},
        {"a new piece fills an empty cell and makes a line",
         {"BB.C", "BCAB", "AACA"},
         nullptr,
         [](MatchDetectTest& t) { t.piece(2, 2, PT::PiecesType_B); }},
        {"the square option is turned on",
         {"AAB", "AAB"},
         nullptr,
         [](MatchDetectTest& t) { t.config().Cof_MatchSquare = 2; }},
        {"the match zone grows over a line",
         {"AB.A", "BCAA", "AACA"},
         [](MatchDetectTest& t) { t.globals().MZ_EndColumn = 2; },
         [](MatchDetectTest& t) { t.globals().MZ_EndColumn = 3; }},
    };
    for (const WriteCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each of the two queries may be the first to ask after the write.
        for (const bool chainsFirst : {true, false}) {
            SCOPED_TRACE(chainsFirst ? "chains first" : "ready test first");
            config().Cof_MatchSquare = 0;
            board(tc.board);
            if (tc.setup != nullptr) {
                tc.setup(*this);
            }
            ASSERT_TRUE(detector.checkEnableMatchChain().empty());
            ASSERT_FALSE(detector.isExistCouldMatchs());
            tc.write(*this);

            MatchDetector fresh(pool_, host);
            ASSERT_TRUE(fresh.isExistCouldMatchs());
            const std::size_t chains = fresh.checkEnableMatchChain().size();
            if (chainsFirst) {
                EXPECT_EQ(detector.checkEnableMatchChain().size(), chains);
                EXPECT_TRUE(detector.isExistCouldMatchs());
            } else {
                EXPECT_TRUE(detector.isExistCouldMatchs());
                EXPECT_EQ(detector.checkEnableMatchChain().size(), chains);
            }
        }
    }
}

// The plain window scans, cell by cell, as the reference for the word-at-a-time search.
std::vector<SeenShape> plainShapes(const MatchDataPool& pool, const MatchDetector& detector, bool squares) {
    const BoardGlobals& g = pool.boardGlobals();
    const bool ignoreMove = pool.config().Cof_NormalMatchWaitDrop;
    const auto matchable = [&](std::int32_t c, std::int32_t r) {
        return detector.piecesCouldMatchByNormal(pool.getPiecesWithPos(c, r), ignoreMove);
    };
    const auto type = [&](std::int32_t c, std::int32_t r) {
        return pool.getPiecesWithPos(c, r)->PiecesType.get();
    };
    std::vector<SeenShape> seen;
    for (const bool horizontal : {true, false}) {
        const std::int32_t lineEnd = horizontal ? g.MZ_EndRow : g.MZ_EndColumn;
        const std::int32_t cellEnd = horizontal ? g.MZ_EndColumn : g.MZ_EndRow;
        for (std::int32_t line = horizontal ? g.MZ_StartRow : g.MZ_StartColumn; line <= lineEnd; ++line) {
            const auto cellAt = [&](std::int32_t cell) {
                return horizontal ? CoordinateInt(cell, line) : CoordinateInt(line, cell);
            };
            std::int32_t cell = horizontal ? g.MZ_StartColumn : g.MZ_StartRow;
            while (cell + 2 <= cellEnd) {
                const CoordinateInt a = cellAt(cell);
                const CoordinateInt b = cellAt(cell + 1);
                const CoordinateInt d = cellAt(cell + 2);
                if (!matchable(a.column, a.row) || !matchable(b.column, b.row) ||
                    !matchable(d.column, d.row) || type(a.column, a.row) != type(b.column, b.row) ||
                    type(a.column, a.row) != type(d.column, d.row)) {
                    ++cell;
                    continue;
                }
                SeenShape shape{horizontal ? CT::ChainType_Horizontal : CT::ChainType_Vertical, {}};
                const PiecesType runType = type(a.column, a.row);
                for (; cell <= cellEnd; ++cell) {
                    const CoordinateInt at = cellAt(cell);
                    if (!matchable(at.column, at.row) || type(at.column, at.row) != runType) {
                        break;
                    }
                    shape.pieces.push_back(pool.getPiecesWithPos(at.column, at.row));
                }
                seen.push_back(std::move(shape));
            }
        }
    }
    if (!squares) {
        return seen;
    }
    for (std::int32_t r = g.MZ_StartRow; r < g.MZ_EndRow; ++r) {
        for (std::int32_t c = g.MZ_StartColumn; c < g.MZ_EndColumn; ++c) {
            const CoordinateInt cells[4] = {{c, r}, {c + 1, r}, {c, r + 1}, {c + 1, r + 1}};
            const bool square = std::all_of(std::begin(cells), std::end(cells), [&](const CoordinateInt& at) {
                return matchable(at.column, at.row) && type(at.column, at.row) == type(c, r);
            });
            if (square) {
                SeenShape shape{CT::ChainType_Square, {}};
                for (const CoordinateInt& at : cells) {
                    shape.pieces.push_back(pool.getPiecesWithPos(at.column, at.row));
                }
                seen.push_back(std::move(shape));
            }
        }
    }
    return seen;
}

// Random boards of odd sizes (a run must not wrap from one column's last row into the next
// column, nor run past the zone's last column), with empty cells, pieces no normal match takes
// and busy pieces, on the whole board and on a match zone inside it; each scanned twice, the
// second time after a few types changed in place.
TEST_F(MatchDetectTest, WindowSearchFindsWhatThePlainScanFinds) {
    struct SizeCase {
        std::int32_t columns;
        std::int32_t rows;
    } const sizes[] = {{1, 7}, {7, 1}, {3, 3}, {9, 9}, {7, 11}, {13, 5}, {64, 3}, {5, 64}};
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    const PiecesType types[] = {PT::PiecesType_A, PT::PiecesType_B, PT::PiecesType_Balloon,
                                PT::PiecesType_Liquorice};
    config().Cof_MatchSquare = 2;
    for (const SizeCase& size : sizes) {
        for (const bool inner : {false, true}) {
            for (int round = 0; round < 12; ++round) {
                SCOPED_TRACE(testing::Message() << size.columns << " x " << size.rows
                                                << (inner ? " inner zone" : "") << " round " << round);
                ASSERT_TRUE(pool_.setBoardSize(size.columns, size.rows).ok());
                if (inner && size.columns > 2 && size.rows > 2) {
                    globals().MZ_StartColumn = 1;
                    globals().MZ_StartRow = 1;
                    globals().MZ_EndColumn = size.columns - 2;
                }
                for (std::int32_t c = 0; c < size.columns; ++c) {
                    for (std::int32_t r = 0; r < size.rows; ++r) {
                        if (next(10) == 0) {
                            continue;
                        }
                        Pieces* p = piece(c, r, types[next(round % 2 == 0 ? 2 : 4)]);
                        if (next(12) == 0) {
                            p->MatchState = MatchState::MatchState_Matching;
                        }
                    }
                }
                for (int pass = 0; pass < 2; ++pass) {
                    EXPECT_EQ(rawShapes(detector), plainShapes(pool_, detector, true));
                    EXPECT_EQ(detector.isExistCouldMatchs(), !plainShapes(pool_, detector, true).empty());
                    for (int k = 0; k < 4; ++k) {
                        if (Pieces* p =
                                at(static_cast<std::int32_t>(next(static_cast<std::uint32_t>(size.columns))),
                                   static_cast<std::int32_t>(next(static_cast<std::uint32_t>(size.rows))))) {
                            p->PiecesType = types[next(2)];
                        }
                    }
                }
            }
        }
    }
}

// ==== Chameleon pieces ====

class MatchDetectChameleonTest : public MatchDetectTest {
public:
    Pieces* chameleon(std::int32_t column, std::int32_t row, PiecesType type) {
        return pool_.createPiecesAtColumnRow(column, row, type, PE::PiecesEffect_Chameleon, 0);
    }
};

TEST_F(MatchDetectChameleonTest, TypeOneSwingsBetweenItsLastTwoColours) {
    config().Cof_ChameleonType = 1;
    board({"...", "..."});
    enableColours({PT::PiecesType_A, PT::PiecesType_B});
    Pieces* p = chameleon(1, 0, PT::PiecesType_A);
    const PiecesType expected[] = {PT::PiecesType_B, PT::PiecesType_A, PT::PiecesType_B, PT::PiecesType_A};
    for (const PiecesType want : expected) {
        host.matchBonus = 5;
        EXPECT_TRUE(detector.picesChameleon());
        EXPECT_EQ(p->PiecesType, want);
        EXPECT_EQ(host.matchBonus, 0);
    }
    ASSERT_EQ(recorder.chameleonPosts.size(), 4u);
    EXPECT_EQ(recorder.chameleonPosts[0], (std::vector<Pieces*>{p}));
}

TEST_F(MatchDetectChameleonTest, TypeOneRedrawIsBoundedWithOneColour) {
    config().Cof_ChameleonType = 1;
    board({"...", "..."});
    enableColours({PT::PiecesType_A});
    Pieces* p = chameleon(0, 0, PT::PiecesType_A);
    host.matchBonus = 5;
    const std::uint64_t before = globals().random_next;
    EXPECT_FALSE(detector.picesChameleon());  // nothing can change: no hang, no post
    EXPECT_EQ(p->PiecesType, PT::PiecesType_A);
    EXPECT_EQ(globals().random_next, before);
    EXPECT_EQ(host.matchBonus, 5);
    EXPECT_TRUE(recorder.chameleonPosts.empty());
    // A colour that is not enabled itself still changes to the one that is.
    p->PiecesType = PT::PiecesType_C;
    p->chameleonTypeList.clear();
    EXPECT_TRUE(detector.picesChameleon());
    EXPECT_EQ(p->PiecesType, PT::PiecesType_A);
}

TEST_F(MatchDetectChameleonTest, TypeTwoPicksAColourThatMakesNoLine) {
    config().Cof_ChameleonType = 2;
    board({"...", "...", "..."});
    enableColours(
        {PT::PiecesType_A, PT::PiecesType_B, PT::PiecesType_C, PT::PiecesType_D, PT::PiecesType_Balloon});
    Pieces* top = chameleon(2, 2, PT::PiecesType_A);
    Pieces* bottom = chameleon(0, 0, PT::PiecesType_A);
    Pieces* covered = chameleon(1, 1, PT::PiecesType_A);
    curtain(1, 1, 1, 1);
    host.lineColours = {PT::PiecesType_B, PT::PiecesType_C};  // only D makes no line
    host.matchBonus = 4;

    EXPECT_TRUE(detector.picesChameleon());

    EXPECT_EQ(top->PiecesType, PT::PiecesType_D);
    EXPECT_EQ(bottom->PiecesType, PT::PiecesType_D);
    EXPECT_EQ(covered->PiecesType, PT::PiecesType_A);  // under the curtain: not visited
    EXPECT_EQ(host.matchBonus, 4);                     // only type one resets the combo
    ASSERT_EQ(recorder.chameleonPosts.size(), 1u);
    EXPECT_EQ(recorder.chameleonPosts[0], (std::vector<Pieces*>{top, bottom}));  // top row first
}

TEST_F(MatchDetectChameleonTest, TypeTwoTriesEachCandidateOnceThenKeepsTheLast) {
    config().Cof_ChameleonType = 2;
    board({"...", "..."});
    enableColours({PT::PiecesType_A, PT::PiecesType_B, PT::PiecesType_C});
    Pieces* p = chameleon(1, 0, PT::PiecesType_A);
    host.lineColours = {PT::PiecesType_B, PT::PiecesType_C};
    const std::uint64_t before = globals().random_next;

    EXPECT_TRUE(detector.picesChameleon());

    EXPECT_TRUE(p->PiecesType == PT::PiecesType_B || p->PiecesType == PT::PiecesType_C);
    // One draw per candidate: from two, then from the one left.
    const std::uint64_t after = globals().random_next;
    globals().random_next = before;
    pool_.RandomInt(0, 1);
    pool_.RandomInt(0, 0);
    EXPECT_EQ(globals().random_next, after);

    // Without any candidate the piece keeps its colour and is still listed.
    enableColours({PT::PiecesType_A});
    p->PiecesType = PT::PiecesType_A;
    recorder.chameleonPosts.clear();
    EXPECT_TRUE(detector.picesChameleon());
    EXPECT_EQ(p->PiecesType, PT::PiecesType_A);
    ASSERT_EQ(recorder.chameleonPosts.size(), 1u);
    EXPECT_EQ(recorder.chameleonPosts[0], (std::vector<Pieces*>{p}));
}

TEST_F(MatchDetectChameleonTest, LonePieceIsFoundAtEveryCornerOfAnInnerZoneOnly) {
    config().Cof_ChameleonType = 2;
    struct Case {
        std::int32_t column;
        std::int32_t row;
        bool inZone;
    };
    // The zone is columns 1..2, rows 1..2 of a 4 x 4 board.
    const Case cases[] = {{1, 1, true},  {2, 1, true},  {1, 2, true},  {2, 2, true},
                          {0, 1, false}, {3, 2, false}, {1, 0, false}, {2, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        board({"....", "....", "....", "...."});
        globals().MZ_StartColumn = 1;
        globals().MZ_StartRow = 1;
        globals().MZ_EndColumn = 2;
        globals().MZ_EndRow = 2;
        enableColours({PT::PiecesType_A, PT::PiecesType_B});
        Pieces* p = chameleon(c.column, c.row, PT::PiecesType_A);
        EXPECT_EQ(detector.picesChameleon(), c.inZone);
        EXPECT_EQ(p->PiecesType, c.inZone ? PT::PiecesType_B : PT::PiecesType_A);
    }
}

TEST_F(MatchDetectChameleonTest, NoChameleonNoPost) {
    board({"AB", "BA"});
    for (const int type : {1, 2}) {
        config().Cof_ChameleonType = type;
        EXPECT_FALSE(detector.picesChameleon());
    }
    EXPECT_TRUE(recorder.chameleonPosts.empty());
}

}  // namespace match_detect_test
}  // namespace m3
