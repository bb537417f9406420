/*
 * Tests how SwapTipsControl finds a chain around a piece, ranks the possible swaps and posts one
 * of them as a hint. Boards are drawn as text with the bottom row last, the possible swaps are
 * detected on them, and handleMatchChainTips then announces its choice as a Msg_SwapTipsInfo
 * message. The fixture listens for that message and stores it as text plus a chain pointer, which
 * the tests compare with the expected swap, effect and size. A posted hint is remembered between
 * calls, so tests that run several boards through one tips object clear it after each board.
 */
#include "engine/board/MatchChain.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/hints/SwapTipsControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3 {
namespace swap_tips_test {

using PE = PiecesEffectType;

// "c,r-c,r" for a swap of PiecesA with PiecesB, "tap c,r" for a double tap.
std::string describe(const MatchSwap& swap) {
    // Column and Row are read from the pieces at the moment of the call, so the text shows where
    // they stand now. Describing a swap after a trial therefore also shows whether the pieces got
    // their old coordinates back.
    const Pieces* a = swap.PiecesA.get();
    const Pieces* b = swap.PiecesB.get();
    const std::string from = a == nullptr ? "?" : std::to_string(a->Column) + "," + std::to_string(a->Row);
    // A double tap is described by PiecesA alone, so PiecesB is not looked at for it.
    if (swap.clickMatch) {
        return "tap " + from;
    }
    return from + "-" + (b == nullptr ? "?" : std::to_string(b->Column) + "," + std::to_string(b->Row));
}

// Keeps the order of the list, which the tests on sorting rely on.
std::vector<std::string> describe(const std::vector<MatchSwap>& swaps) {
    std::vector<std::string> out;
    for (const MatchSwap& swap : swaps) out.push_back(describe(swap));
    return out;
}

// Regions of a board, side by side (a '.' column between them), bottom rows aligned.
std::vector<std::string> sideBySide(const std::vector<std::vector<std::string>>& regions) {
    std::size_t height = 0;
    for (const auto& region : regions) height = std::max(height, region.size());
    std::vector<std::string> rows(height);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto& region = regions[i];
        // The width comes from the first row, so a region needs at least one row and all its rows
        // must be equally long.
        const std::size_t width = region.front().size();
        for (std::size_t line = 0; line < height; ++line) {
            // Shorter regions are filled up from the top, which keeps row 0 of every region on row
            // 0 of the board. For example, kThree beside "hv" has height 2 and a pad of 1 for
            // "hv", giving "..D..." over "DDE.hv", with h at (4,0).
            const std::size_t pad = height - region.size();
            rows[line] += line < pad ? std::string(width, '.') : region[line - pad];
            if (i + 1 < regions.size()) rows[line] += '.';
        }
    }
    return rows;
}

// Swaps making a chain, each alone in its region (columns from the region's left edge).
const std::vector<std::string> kFive = {"..A..", "AABAA"};                   // (2,0)-(2,1): five across
// After the swap the bottom row reads BCCC and column 1 holds three C's. The corner piece is
// shared, so 3 + 3 makes a chain of 5 pieces; kBigBomb makes 6 in the same way.
const std::vector<std::string> kBomb = {".C..", ".C..", "CBCC"};             // (0,0)-(1,0): 3 + 3
const std::vector<std::string> kBigBomb = {".E..", ".E..", ".E..", "EBEE"};  // (0,0)-(1,0): 3 + 4
const std::vector<std::string> kLine = {"..D.", "DDED"};                     // (2,0)-(2,1): four across
const std::vector<std::string> kThree = {"..D", "DDE"};                      // (2,0)-(2,1): three across

class SwapTipsTest : public MatchControlFixture, public MsgDispatchDelegate {
public:
    // The fixture base and the members are already built when the constructor body runs, so posted
    // can take messages from the moment of registration. The destructor body likewise unregisters
    // before any of them is destroyed.
    SwapTipsTest() { context_.msgDispatch().registMsgReceive(*this); }
    ~SwapTipsTest() override { context_.msgDispatch().removeMsgReceive(*this); }

    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        // The type check has to come first, since it is what makes the static_cast below valid.
        if (msgType != MsgDispatchType::Msg_SwapTipsInfo) return;
        const auto& msg = static_cast<const MsgSwapTipsInfo&>(msgData);
        // A failed check leaves only this method, with nothing recorded; the test then fails on
        // the size of posted.
        ASSERT_NE(msg.matchSwap, nullptr);
        // The swap is turned into text on arrival, so a hint posted in the middle of a trial swap
        // would show the wrong cells. The tests read posted right after the call and so count on
        // delivery within it.
        posted.push_back({describe(*msg.matchSwap), msg.matchChain});
    }

    // Called by each test itself; it is not GoogleTest's SetUp. The possible swaps must be
    // detected after the board is set, and posted is emptied last so that only later messages
    // count. The hint remembered by tips_ is not cleared here.
    void setUp(const std::vector<std::string>& board) {
        setBoard(board);
        control_.detectPossibleSwaps();
        posted.clear();
    }

    struct Posted {
        std::string swap;
        // Borrowed, not owned. The tests look into the chain only before they call
        // clearDataIntoMatch.
        const MatchChain* chain;
    };
    std::vector<Posted> posted;
    SwapTipsControl tips_{pool_, control_};
};

TEST_F(SwapTipsTest, ChainFinderNamesTheEffectTheShapeCreates) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::int32_t square;  // Cof_MatchSquare
        // When false, effect and pieces are not checked.
        bool found;
        PE effect;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"three across", {"AAA"}, 2, true, PE::PiecesEffect_None, 3},
        {"four across: vertical line", {"AAAA"}, 2, true, PE::PiecesEffect_Vertical, 4},
        {"four down: horizontal line", {"A", "A", "A", "A"}, 2, true, PE::PiecesEffect_Horizontal, 4},
        {"five across: colour bomb", {"AAAAA"}, 2, true, PE::PiecesEffect_Color, 5},
        {"five down: colour bomb", {"A", "A", "A", "A", "A"}, 2, true, PE::PiecesEffect_Color, 5},
        {"L of 3 + 3: bomb", {"A..", "A..", "AAA"}, 2, true, PE::PiecesEffect_Bomb, 5},
        {"square: fish", {"AA", "AA"}, 2, true, PE::PiecesEffect_Fish, 4},
        {"square without the option", {"AA", "AA"}, 0, false, PE::PiecesEffect_None, 0},
        {"three and a square: fish over both", {"AA.", "AAA"}, 2, true, PE::PiecesEffect_Fish, 5},
        {"four and a square: squares not tried", {"AA..", "AAAA"}, 2, true, PE::PiecesEffect_Vertical, 4},
        {"two of a kind", {"AAB"}, 2, false, PE::PiecesEffect_None, 0},
        {"broken by another colour", {"ABAA"}, 2, false, PE::PiecesEffect_None, 0},
        {"a coin cannot match", {"oAA"}, 2, false, PE::PiecesEffect_None, 0},
        {"a special piece (no colour) cannot match", {"hAA"}, 2, false, PE::PiecesEffect_None, 0},
        {"a hole ends the run", {"A#AA"}, 2, false, PE::PiecesEffect_None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, because one row runs with 0 and the others need 2.
        config().Cof_MatchSquare = c.square;
        setBoard(c.board);
        const MatchChain* chain = tips_.getMatchChainAtColumnRow(0, 0);
        ASSERT_EQ(chain != nullptr, c.found);
        if (chain == nullptr) continue;
        EXPECT_EQ(chain->CreateEffectType, c.effect);
        EXPECT_EQ(chain->getPiecesList().size(), c.pieces);
        EXPECT_EQ(chain->ChainPiecesType, PiecesType::PiecesType_A);
        EXPECT_EQ(chain->getPiecesList().front().get(), at(0, 0));  // the asked piece first
    }
}

TEST_F(SwapTipsTest, ChainFinderStopsAtTheEdgeOfTheMatchZone) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::int32_t lastZoneColumn;
        bool found;
        PE effect;
        std::size_t pieces;
    };
    const Case cases[] = {
        {"four across, three in the zone", {"AAAA"}, 2, true, PE::PiecesEffect_None, 3},
        {"square half outside the zone", {"AA", "AA"}, 0, false, PE::PiecesEffect_None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().Cof_MatchSquare = 2;
        setBoard(c.board);
        // The end column itself still belongs to the zone: with 2, columns 0 to 2 count, so four
        // A's give a chain of three and no effect. With 0, column 1 is outside and the square
        // cannot form.
        pool_.boardGlobals().MZ_EndColumn = c.lastZoneColumn;
        const MatchChain* chain = tips_.getMatchChainAtColumnRow(0, 0);
        ASSERT_EQ(chain != nullptr, c.found);
        if (chain == nullptr) continue;
        EXPECT_EQ(chain->CreateEffectType, c.effect);
        EXPECT_EQ(chain->getPiecesList().size(), c.pieces);
    }
}

TEST_F(SwapTipsTest, HintPrefersTheStrongestCreatedEffectThenTheBiggerChain) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> regions;
        // In board columns, so the region's offset is included: kFive behind two regions of width
        // 4 starts at column 10, and its (2,0) becomes "12,0".
        std::string swap;
        PE effect;
        std::size_t pieces;
    };
    // Each region's best swap comes later in the list than the weaker regions' swaps.
    const Case cases[] = {
        {"five before bomb before line", {kLine, kBomb, kFive}, "12,0-12,1", PE::PiecesEffect_Color, 5},
        {"bomb before line", {kLine, kBomb}, "5,0-6,0", PE::PiecesEffect_Bomb, 5},
        {"line before three", {kThree, kLine}, "6,0-6,1", PE::PiecesEffect_Vertical, 4},
        {"equal rank: more pieces", {kBomb, kBigBomb}, "5,0-6,0", PE::PiecesEffect_Bomb, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(sideBySide(c.regions));
        const std::vector<std::string> before = drawing();
        tips_.handleMatchChainTips();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].swap, c.swap);
        ASSERT_NE(posted[0].chain, nullptr);
        EXPECT_EQ(posted[0].chain->CreateEffectType, c.effect);
        EXPECT_EQ(posted[0].chain->getPiecesList().size(), c.pieces);
        // Every trial swap was undone.
        EXPECT_EQ(drawing(), before);
        expectPiecesOnOwnCells();
        // Without this the next case would be answered with the hint remembered from this one.
        tips_.clearDataIntoMatch();
    }
}

TEST_F(SwapTipsTest, PlainChainsGiveWayOnlyToASwapOfTwoSpecialPieces) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::string swap;
        // Whether the hint carries a chain; false expects a null pointer in the message.
        bool chain;
        std::vector<std::string> listAfter;
    };
    const Case cases[] = {
        // A swap of two special pieces outranks any plain three: hinted without a chain, and the
        // list now starts with it (then the plain swap, then the taps, each group in its order).
        {"two special pieces",
         sideBySide({kThree, {"hv"}}),
         "4,0-5,0",
         false,
         {"4,0-5,0", "2,0-2,1", "tap 4,0", "tap 5,0"}},
        // A colour bomb beside a plain piece ranks above the plain swap, but only two special
        // pieces win over a chain: the three is hinted.
        {"colour bomb with a plain piece",
         sideBySide({kThree, {"*B"}}),
         "2,0-2,1",
         true,
         {"4,0-5,0", "2,0-2,1"}},
        // No swap makes a chain: the best-ranked swap, without a chain.
        {"no chain at all", {"h.*B"}, "2,0-3,0", false, {"2,0-3,0", "tap 0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.board);
        tips_.handleMatchChainTips();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].swap, c.swap);
        EXPECT_EQ(posted[0].chain != nullptr, c.chain);
        if (posted[0].chain != nullptr) {
            EXPECT_EQ(posted[0].chain->CreateEffectType, PE::PiecesEffect_None);
        }
        // Checked after the hint, because handleMatchChainTips reorders possibleSwaps in place by
        // rank. In the first case the ranks run 100, 98, 0, 0.
        EXPECT_EQ(describe(control_.possibleSwaps), c.listAfter);
        tips_.clearDataIntoMatch();
    }
}

TEST_F(SwapTipsTest, WithoutAPossibleSwapNothingIsPosted) {
    setUp({"ABAB", "CDCD"});
    ASSERT_TRUE(control_.possibleSwaps.empty());
    // Called twice to show that a search without a result leaves nothing behind that a second call
    // could post.
    tips_.handleMatchChainTips();
    tips_.handleMatchChainTips();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(tips_.getRecordMatchSwap(), nullptr);
    EXPECT_EQ(tips_.getRecordMatchChain(), nullptr);
}

TEST_F(SwapTipsTest, HintIsRememberedUntilTheBoardMatchesAgain) {
    setUp(sideBySide({kThree, kLine}));
    tips_.handleMatchChainTips();
    tips_.handleMatchChainTips();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].swap, "6,0-6,1");
    EXPECT_EQ(posted[1].swap, posted[0].swap);
    // The same pointer, not merely an equal chain: the second call posts the remembered object
    // again.
    EXPECT_EQ(posted[1].chain, posted[0].chain);

    // The line's swap is gone from the board: the remembered hint stands until it is forgotten.
    at(6, 1)->PiecesType = PiecesType::PiecesType_B;
    // The list does not follow a direct change to a piece, so it is detected anew. Detecting alone
    // does not make tips_ forget its hint.
    control_.detectPossibleSwaps();
    tips_.handleMatchChainTips();
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[2].swap, "6,0-6,1");

    tips_.clearDataIntoMatch();
    EXPECT_EQ(tips_.getRecordMatchSwap(), nullptr);
    tips_.handleMatchChainTips();
    ASSERT_EQ(posted.size(), 4u);
    // With the hint forgotten the search runs on the new list, where no swap in the right region
    // makes a line any more, so the three on the left is chosen.
    EXPECT_EQ(posted[3].swap, "2,0-2,1");
}

TEST_F(SwapTipsTest, ChooserChainsCarryTheirCellsAfterTheSwap) {
    setUp(kFive);
    const auto it = std::find_if(control_.possibleSwaps.begin(), control_.possibleSwaps.end(),
                                 [](const MatchSwap& s) { return describe(s) == "2,0-2,1"; });
    ASSERT_NE(it, control_.possibleSwaps.end());
    // Refers to an entry of possibleSwaps, so it is used only until the next setUp fills that list
    // again.
    MatchSwap& swap = *it;
    std::vector<MatchChain*> chains;
    tips_.tryGetMatchChainWithSwap(swap, chains);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0]->CreateEffectType, PE::PiecesEffect_Color);
    // The A from (2,1) comes first, at the cell it reaches by the swap, followed by the cells to
    // its left and then to its right, each going outward. The chain keeps these positions even
    // though the piece itself is back at (2,1).
    const std::vector<CoordinateInt> cells{{2, 0}, {1, 0}, {0, 0}, {3, 0}, {4, 0}};
    EXPECT_EQ(chains[0]->getPiecesPosList(), cells);
    // Undone: the board and the swap record are as they were.
    EXPECT_EQ(drawing(), (std::vector<std::string>{"..A..", "AABAA"}));
    EXPECT_EQ(describe(swap), "2,0-2,1");
    expectPiecesOnOwnCells();

    // Nothing for a double tap or a swap of two special pieces.
    setUp({"hv"});
    for (MatchSwap& entry : control_.possibleSwaps) {
        SCOPED_TRACE(describe(entry));
        // Emptied for each entry, so that a chain found for one cannot be taken for the result of
        // another.
        chains.clear();
        tips_.tryGetMatchChainWithSwap(entry, chains);
        EXPECT_TRUE(chains.empty());
    }
}

TEST_F(SwapTipsTest, SwapRanks) {
    struct Case {
        const char* board;
        std::string swap;
        // A higher rank goes nearer the front of the list: 100 for two special pieces, 99 for a
        // colour bomb with a plain piece, 98 for a plain swap and 0 for a double tap.
        std::int32_t rank;
    };
    const Case cases[] = {
        {"hv", "0,0-1,0", 100}, {"*h", "0,0-1,0", 100}, {"**", "0,0-1,0", 100},
        {"*B", "0,0-1,0", 99},  {"hv", "tap 0,0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + c.swap);
        setUp({c.board});
        const auto it = std::find_if(control_.possibleSwaps.begin(), control_.possibleSwaps.end(),
                                     [&](const MatchSwap& s) { return describe(s) == c.swap; });
        ASSERT_NE(it, control_.possibleSwaps.end());
        EXPECT_EQ(SwapTipsControl::getMatchSwapPriority(*it), c.rank);
    }
    setUp(kThree);
    EXPECT_EQ(SwapTipsControl::getMatchSwapPriority(control_.possibleSwaps.front()), 98);
}

}  // namespace swap_tips_test
}  // namespace m3
