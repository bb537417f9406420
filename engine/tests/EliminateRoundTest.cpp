/*
 * Checks how a match passes from the cells it strikes to the cells beside them, for normal chains
 * and for effect blasts. The fixture registers with the context's dispatcher, so a hit made by
 * either round control comes back as a message and lands in a log that is counted per element.
 * Chains are written by hand; effect records come from striking cells, which also tags them, or
 * are appended directly to control_.effectRoundRecordList. Tests that loop over cases rebuild the
 * board and empty the logs they count, because the fixture lives on through the loop.
 */
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemCurtain.h"
#include "engine/match/EliminateChainRoundControl.h"
#include "engine/match/EliminateEffectRoundControl.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace m3 {
namespace eliminate_round_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using E = MyElement;

// The board fixture with a log of the hits that got through: every item hit posts
// Msg_ItemMatch, every piece hit other than a normal match posts Msg_PiecesMatch.
class EliminateRoundTest : public MatchControlFixture, public MsgDispatchDelegate {
public:
    EliminateRoundTest() {
        // No hit reaction: a second hit in the same call would land and show in the levels.
        config().Cof_MatchTime_ItemChocolate = 0.0f;
        // The dispatcher is given this object by reference, so the destructor has to take it out
        // again. context_ belongs to the base fixture and is therefore ready before this body
        // runs.
        context_.msgDispatch().registMsgReceive(*this);
    }
    // Base members are destroyed after this body, so context_ still exists here.
    ~EliminateRoundTest() override { context_.msgDispatch().removeMsgReceive(*this); }

    // The casts below are unchecked: they rely on each kind being posted with its own record type.
    // A kind sent with another record would be read as the wrong type without an error.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        switch (msgType) {
            case MsgDispatchType::Msg_ItemMatch:
                itemHits.push_back(static_cast<const MsgItemMatch&>(msgData).matchItem);
                break;
            case MsgDispatchType::Msg_PiecesMatch: {
                const auto& m = static_cast<const MsgPiecesMatch&>(msgData);
                // Both lists grow together, so equal indexes describe the same hit as long as a
                // test that reads the types empties both.
                piecesHits.push_back(m.matchedPieces);
                piecesHitTypes.push_back(m.matchType);
                break;
            }
            case MsgDispatchType::Msg_ItemFlyParry:
                // A parry comes without a record of its own; the object id travels in commonData.
                // any_cast needs exactly std::uint64_t there and throws std::bad_any_cast for any
                // other integer type.
                parries.push_back(std::any_cast<std::uint64_t>(msgData.commonData));
                break;
            default: break;
        }
    }

    // Compares bare addresses, so one method serves items and pieces. Empty the logs before
    // reusing them for a new board: an entry from an earlier case would still count if its address
    // came up again.
    std::int32_t hitsOf(const void* element) const {
        std::int32_t n = 0;
        for (const ItemBase* item : itemHits) n += item == element ? 1 : 0;
        for (const Pieces* pieces : piecesHits) n += pieces == element ? 1 : 0;
        return n;
    }

    EliminateChainRoundControl& chainRound() { return control_.getEliminateChainRoundControl(); }
    EliminateEffectRoundControl& effectRound() { return control_.getEliminateEffectRoundControl(); }

    // A line of three of colour A at row 0, columns 0..2, as the chain processing lists it.
    std::vector<CreateRoundMatch> rowChain() {
        // Each entry is column, row, colour. On a two-row board the cell (1, 1) is then reached
        // from (1, 0) alone, which is why the tests put their target there.
        return {{0, 0, PT::PiecesType_A}, {1, 0, PT::PiecesType_A}, {2, 0, PT::PiecesType_A}};
    }

    // An effect of the given kind strikes the cells, as a blast does (tags and records).
    void strike(MT type, const std::vector<CoordinateInt>& cells) {
        // The cells share one matchUUID, as parts of a single blast, but each gets a freshly built
        // hit, so nothing written into it for one cell carries over to the next.
        for (const CoordinateInt& cell : cells) {
            MatchInfoDef hit(type);
            hit.matchUUID = 77;
            control_.fixedPosHappenEffectMatch(hit, cell.column, cell.row, false);
        }
    }

    // The logs keep posting order and borrow their pointers from the board; they own nothing.
    std::vector<ItemBase*> itemHits;
    std::vector<Pieces*> piecesHits;
    std::vector<MT> piecesHitTypes;
    std::vector<std::uint64_t> parries;
};

// ---- Neighbours of a normal chain ----

TEST_F(EliminateRoundTest, ChainTouchingACellTwiceListsItOnceWithTheColourThatReachedItFirst) {
    setBoard({"...", "...", "..."});
    // An L: (1, 1) touches both (1, 0) and (2, 1).
    const std::vector<CreateRoundMatch> chain = {{0, 0, PT::PiecesType_A},
                                                 {1, 0, PT::PiecesType_B},
                                                 {2, 0, PT::PiecesType_A},
                                                 {2, 1, PT::PiecesType_C}};
    std::vector<HandleRoundMatch> listed;
    // The chain is walked in order: (1, 0) lists (1, 1) as its top side with colour B, and when
    // (2, 1) reaches the same cell as its left side with colour C it is already listed and stays
    // as it was.
    chainRound().getHandleRoundMatchWithCreate(chain, listed);

    std::int32_t seen = 0;
    for (const HandleRoundMatch& entry : listed) {
        // Cells such as (0, 0) and (1, 0) lie beside each other, so without this exclusion a chain
        // would list its own cells as neighbours.
        EXPECT_FALSE(EliminateChainRoundControl::checkRoundMatchContainPos(chain, entry.coordinate))
            << "chain cell " << entry.coordinate.column << "," << entry.coordinate.row
            << " listed as neighbour";
        EXPECT_EQ(entry.matchType, MT::MatchType_NormalRound);
        if (entry.coordinate == CoordinateInt(1, 1)) {
            // Counted rather than merely found, so that a missing cell (0) and a doubled one (2)
            // both fail.
            ++seen;
            EXPECT_EQ(entry.piecesType, PT::PiecesType_B);  // (1, 0) comes before (2, 1)
        }
    }
    EXPECT_EQ(seen, 1);
}

TEST_F(EliminateRoundTest, NeighboursListInSideOrderInsideAnInnerZoneOnEveryCall) {
    setBoard({"....", "....", "....", "...."});
    // The zone is made smaller than the 4 by 4 board, so a cell such as (0, 1) exists on the board
    // and must still be left out.
    BoardGlobals& g = context_.boardGlobals();
    g.MZ_StartColumn = 1;  // columns 1..3, rows 0..2
    g.MZ_EndRow = 2;
    const std::vector<CreateRoundMatch> chain = {{1, 1, PT::PiecesType_A}, {2, 1, PT::PiecesType_B}};
    // Per chain cell: top, bottom, left, right; (0, 1) lies off the zone, the chain's own cells
    // and cells listed already are left out.
    struct Listed {
        CoordinateInt cell;
        PiecesType colour;
    };
    // Traced: (1, 1) gives top (1, 2) and bottom (1, 0), its left is off the zone and its right is
    // in the chain. (2, 1) gives top (2, 2) and bottom (2, 0), its left is in the chain, and its
    // right is (3, 1).
    const std::vector<Listed> expected = {{{1, 2}, PT::PiecesType_A},
                                          {{1, 0}, PT::PiecesType_A},
                                          {{2, 2}, PT::PiecesType_B},
                                          {{2, 0}, PT::PiecesType_B},
                                          {{3, 1}, PT::PiecesType_B}};
    const auto expectListed = [&](const std::vector<HandleRoundMatch>& listed, std::size_t from) {
        // A failed ASSERT leaves just this lambda, which keeps the loop from indexing past the end
        // of listed; the test itself goes on.
        ASSERT_EQ(listed.size(), from + expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(listed[from + i].coordinate, expected[i].cell) << "entry " << i;
            EXPECT_EQ(listed[from + i].piecesType, expected[i].colour) << "entry " << i;
        }
    };
    for (int call = 0; call < 2; ++call) {  // a second listing is not shadowed by the first
        SCOPED_TRACE(call);
        std::vector<HandleRoundMatch> listed;
        chainRound().getHandleRoundMatchWithCreate(chain, listed);
        expectListed(listed, 0);
    }
    // Cells the list held on entry are not listed again; the rest follow them in order.
    std::vector<HandleRoundMatch> listed = {HandleRoundMatch(2, 2), HandleRoundMatch(0, 0)};
    chainRound().getHandleRoundMatchWithCreate(chain, listed);
    // Two entries held on entry plus the five expected, less (2, 2) which is already there, make
    // 6. (0, 0) is no neighbour of this chain and simply keeps its place. The ASSERT guards the
    // indexes below.
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed[2].coordinate, CoordinateInt(1, 2));
    EXPECT_EQ(listed[3].coordinate, CoordinateInt(1, 0));
    EXPECT_EQ(listed[4].coordinate, CoordinateInt(2, 0));
    EXPECT_EQ(listed[5].coordinate, CoordinateInt(3, 1));
}

TEST_F(EliminateRoundTest, ChainHitsATwiceTouchedNeighbourOnce) {
    setBoard({"...", "...", "..."});
    // The chain runs round the centre and leaves (0, 1) open, so (1, 1) is reached from (1, 0),
    // (2, 1) and (1, 2).
    Pieces* liquorice = piece(1, 1, PT::PiecesType_Liquorice, PE::PiecesEffect_None, 1);
    // Level 3 leaves room for a second hit to show: one hit gives 2, two would give 1.
    ItemBase* chocolate = element(0, 1, E::Ele_Chocolate, 3);  // touches (0, 0) and (0, 2)
    const std::vector<CreateRoundMatch> chain = {{0, 0, PT::PiecesType_A}, {1, 0, PT::PiecesType_A},
                                                 {2, 0, PT::PiecesType_A}, {2, 1, PT::PiecesType_A},
                                                 {2, 2, PT::PiecesType_A}, {1, 2, PT::PiecesType_A},
                                                 {0, 2, PT::PiecesType_A}};

    chainRound().handleChainRoundEliminate(chain);

    EXPECT_EQ(hitsOf(liquorice), 1);
    // A hit at level 1 puts the liquorice into Matching. One that starts at level 2 drops to level
    // 1 and goes into recovery instead, as the test of a normal match on the board shows.
    EXPECT_EQ(liquorice->MatchState, MatchState::MatchState_Matching);
    EXPECT_EQ(hitsOf(chocolate), 1);
    EXPECT_EQ(chocolate->ItemLevel(), 2);  // one level, not two
}

TEST_F(EliminateRoundTest, OnlyObstaclePiecesAtRestTakeChainNeighbourHits) {
    struct Case {
        const char* name;
        PT type;
        std::int32_t level;
        bool swapping;
        bool hit;
    };
    // Type, level and motion each decide: jade rock takes the hit at level 1 but not at level 2,
    // and liquorice that would take it at rest is passed over while it swaps.
    const Case cases[] = {
        {"liquorice", PT::PiecesType_Liquorice, 1, false, true},
        {"shell", PT::PiecesType_Shell, 1, false, true},
        {"coin", PT::PiecesType_Coin, 0, false, true},
        {"jade rock level 1", PT::PiecesType_JadeRock, 1, false, true},
        {"jade rock level 2", PT::PiecesType_JadeRock, 2, false, false},
        {"walnut", PT::PiecesType_Walnut, 1, false, false},
        {"plain piece", PT::PiecesType_B, 0, false, false},
        {"swapping liquorice", PT::PiecesType_Liquorice, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "..."});
        itemHits.clear();
        piecesHits.clear();
        Pieces* target = piece(1, 1, c.type, PE::PiecesEffect_None, c.level);
        target->BeInSwapping = c.swapping;
        // Asked before the round runs, while no hit has changed the piece. Checking the rule apart
        // from the round also tells whether a failure lies in the choice of the piece or in the
        // delivery of the hit.
        EXPECT_EQ(EliminateChainRoundControl::isPiecesByChainRoundEliminate(*target), c.hit);

        chainRound().handleChainRoundEliminate(rowChain());
        EXPECT_EQ(hitsOf(target), c.hit ? 1 : 0);
        // An unhit piece must have both states at None. A hit piece has to leave at least one of
        // them, whichever its type and level call for.
        EXPECT_EQ(target->isMatchStateNone() && target->isMatchRecoverStateNone(), !c.hit);
    }
}

TEST_F(EliminateRoundTest, FenceOfTheTurnKeepsTheNeighbourBehindItUnhit) {
    struct Case {
        const char* name;
        bool fenceBreakMatch;
        bool existFenceThisRound;
        bool hit;
    };
    // The fence element stands in all three cases; the flags alone decide whether it counts. It
    // blocks when both are on, and turning either one off lets the hit through.
    const Case cases[] = {
        {"both flags", true, true, false},
        {"no fence this turn", true, false, true},
        {"level lets hits through fences", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "..."});
        piecesHits.clear();
        Pieces* liquorice = piece(1, 1, PT::PiecesType_Liquorice, PE::PiecesEffect_None, 1);
        // A control piece: it is reached from (0, 0), where no fence stands, so it must be hit in
        // each case and proves that the round ran.
        Pieces* open = piece(0, 1, PT::PiecesType_Liquorice, PE::PiecesEffect_None, 1);
        element(1, 0, E::Ele_Fence, 1, 4);  // on top of (1, 0): between it and (1, 1)
        // Set after the fence is placed, so that the values of the case are the ones in force when
        // the round runs.
        pool_.FenceBreakMatch = c.fenceBreakMatch;
        pool_.ExistFenceThisRound = c.existFenceThisRound;

        chainRound().handleChainRoundEliminate(rowChain());
        EXPECT_EQ(hitsOf(liquorice), c.hit ? 1 : 0);
        EXPECT_EQ(hitsOf(open), 1);  // no fence on that side
    }
}

TEST_F(EliminateRoundTest, FlyThatRefusesTheHitParriesAndProtectsItsCell) {
    struct Case {
        const char* name;
        std::int32_t flyLevel;
        bool parry;  // else the fly itself takes the hit
    };
    const Case cases[] = {{"level 2 fly", 2, true}, {"level 1 fly", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "..."});
        itemHits.clear();
        piecesHits.clear();
        parries.clear();
        Pieces* coin = piece(1, 1, PT::PiecesType_Coin);
        ItemBase* fly = element(1, 1, E::Ele_Fly, c.flyLevel);
        ASSERT_NE(fly, nullptr);

        const HandleRoundMatch cell(CoordinateInt(1, 1), MT::MatchType_NormalRound, PT::PiecesType_A, 0);
        // The fly is returned whether it parries or takes the hit, so the result names the element
        // that met the hit and does not tell whether it landed. The logs decide that.
        EXPECT_EQ(chainRound().fixedPosHappenChainRoundEliminate(cell, 9), fly);

        EXPECT_EQ(hitsOf(coin), 0);
        EXPECT_TRUE(coin->isMatchStateNone());
        if (c.parry) {
            // The parry names the fly by its object id, and exactly one is posted for the one hit.
            EXPECT_EQ(parries, std::vector<std::uint64_t>{fly->ObjUUID()});
            EXPECT_EQ(hitsOf(fly), 0);
        } else {
            EXPECT_TRUE(parries.empty());
            EXPECT_EQ(hitsOf(fly), 1);
        }
    }
}

TEST_F(EliminateRoundTest, PassingCoversTakeTheHitMeantForWhatLiesBeneath) {
    struct Case {
        const char* name;
        E cover;
        bool coverHit;
    };
    const Case cases[] = {
        {"vine", E::Ele_Vine, true},
        {"ice box", E::Ele_IceBox, true},
        {"honey wants the hit itself", E::Ele_Honey, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "..."});
        itemHits.clear();
        piecesHits.clear();
        // A bare coin would take this hit itself, so its zero count below is due to the cover.
        Pieces* coin = piece(1, 1, PT::PiecesType_Coin);
        ItemBase* cover = element(1, 1, c.cover, 1);
        ASSERT_NE(cover, nullptr);
        // Makes sure the round meets the cover first; with another item on top the counts below
        // would say nothing about it.
        ASSERT_EQ(pool_.getItemsAtColumnRow(1, 1)->getTopOrderItem(), cover);

        chainRound().handleChainRoundEliminate(rowChain());
        EXPECT_EQ(hitsOf(cover), c.coverHit ? 1 : 0);
        EXPECT_EQ(hitsOf(coin), 0);
    }
}

TEST_F(EliminateRoundTest, PassingCoverLetsAPlainPieceBeneathStayUnhit) {
    setBoard({"...", "..."});
    Pieces* plain = piece(1, 1, PT::PiecesType_B);
    ItemBase* vine = element(1, 1, E::Ele_Vine, 1);
    ASSERT_NE(vine, nullptr);

    const HandleRoundMatch cell(CoordinateInt(1, 1), MT::MatchType_NormalRound, PT::PiecesType_A, 0);
    // The vine takes a hit on behalf of something beneath that would react, as over a coin. A
    // plain piece does not react to a neighbour hit, so neither is hit, yet the result is still
    // the piece the hit passed down to.
    EXPECT_EQ(chainRound().fixedPosHappenChainRoundEliminate(cell, 9), plain);
    EXPECT_EQ(hitsOf(vine), 0);
    EXPECT_EQ(hitsOf(plain), 0);
}

TEST_F(EliminateRoundTest, CellsOffTheZoneOrUnderACurtainAreNotHit) {
    setBoard({"...", "..."});
    const HandleRoundMatch outside(CoordinateInt(5, 0), MT::MatchType_NormalRound, PT::PiecesType_A, 0);
    // A null result means that no element was reached at all, unlike the pointer to an unhit piece
    // that a passing cover gives.
    EXPECT_EQ(chainRound().fixedPosHappenChainRoundEliminate(outside, 9), nullptr);
    EXPECT_EQ(
        effectRound().fixedPosHappenEffectRoundEliminate(-1, 0, MT::MatchType_Color, PT::PiecesType_A, 9),
        nullptr);

    Pieces* coin = piece(1, 1, PT::PiecesType_Coin);
    // The pool takes ownership of the curtain and hands back a borrowed pointer. Adding and
    // recording are separate steps, and the ASSERT below confirms that the cell counts as covered
    // before any hit is tried.
    auto* curtain = pool_.addNewItemAtColumnRow(
        std::make_unique<ItemCurtain>(pool_.uuidCreator(), 1, 1, 1, 1, PT::PiecesType_A, 3), 1, 1);
    pool_.recordElement(*curtain);
    ASSERT_TRUE(pool_.isUnderCurtain(1, 1));
    const HandleRoundMatch covered(CoordinateInt(1, 1), MT::MatchType_NormalRound, PT::PiecesType_A, 0);
    EXPECT_EQ(chainRound().fixedPosHappenChainRoundEliminate(covered, 9), nullptr);
    EXPECT_EQ(
        effectRound().fixedPosHappenEffectRoundEliminate(1, 1, MT::MatchType_Color, PT::PiecesType_A, 9),
        nullptr);
    EXPECT_EQ(hitsOf(coin), 0);
}

TEST_F(EliminateRoundTest, NormalMatchOnTheBoardHitsTheLiquoriceBesideIt) {
    // The last string is row 0 and rows count upwards, so AAA is the bottom line and (1, 1) lies
    // above its middle.
    setBoard({"...", "AAA"});
    Pieces* liquorice = piece(1, 1, PT::PiecesType_Liquorice, PE::PiecesEffect_None, 2);

    // No chain is passed in: this one step has to find the line, match it and deliver the
    // neighbour hit.
    control_.update(0.01f);

    EXPECT_EQ(hitsOf(liquorice), 1);
    EXPECT_EQ(liquorice->ItemLevel(), 1);
    EXPECT_EQ(liquorice->MatchRecoverState, MatchRecoverState::MatchRecover_Ing);
}

// ---- Neighbours of effect hits ----

TEST_F(EliminateRoundTest, LineHitPassesOnAcrossItsLineOnly) {
    struct Case {
        const char* name;
        MT type;
        bool above, below, left, right;
    };
    // A horizontal hit on (1, 1) passes to (1, 2) and (1, 0) but not to (0, 1) and (2, 1), which
    // lie along its own line. A vertical hit does the reverse, and a bomb passes on to all four
    // sides.
    const Case cases[] = {
        {"horizontal", MT::MatchType_Horizontal, true, true, false, false},
        {"vertical", MT::MatchType_Vertical, false, false, true, true},
        {"bomb", MT::MatchType_Bomb, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "...", "..."});
        itemHits.clear();
        piecesHits.clear();
        piece(1, 1, PT::PiecesType_B);
        ItemBase* above = element(1, 2, E::Ele_Chocolate, 2);
        ItemBase* below = element(1, 0, E::Ele_Chocolate, 2);
        ItemBase* left = element(0, 1, E::Ele_Chocolate, 2);
        ItemBase* right = element(2, 1, E::Ele_Chocolate, 2);

        strike(c.type, {{1, 1}});
        ASSERT_EQ(control_.effectRoundRecordList.size(), 1u);
        effectRound().handleEffectRoundEliminate(control_.effectRoundRecordList);

        // The round empties the list it was given, so the next case starts again from one record.
        EXPECT_TRUE(control_.effectRoundRecordList.empty());
        EXPECT_EQ(hitsOf(above), c.above ? 1 : 0);
        EXPECT_EQ(hitsOf(below), c.below ? 1 : 0);
        EXPECT_EQ(hitsOf(left), c.left ? 1 : 0);
        EXPECT_EQ(hitsOf(right), c.right ? 1 : 0);
        // Striking tags cells, and the next case uses the same ones; tags left over would hold
        // back its neighbour hits.
        control_.clearCurrentCBMatchState();
    }
}

TEST_F(EliminateRoundTest, CellStruckDirectlyThisFrameGetsNoNeighbourHitOnTop) {
    setBoard({"....", "...."});
    piece(1, 0, PT::PiecesType_B);
    piece(2, 0, PT::PiecesType_C);
    ItemBase* struck = element(2, 1, E::Ele_Chocolate, 3);
    ItemBase* untouched = element(1, 1, E::Ele_Chocolate, 3);

    // A bomb's blast reaches (1, 0), (2, 0) and the chocolate at (2, 1) directly.
    strike(MT::MatchType_Bomb, {{1, 0}, {2, 0}, {2, 1}});
    // The record of (2, 0) would pass a hit up to (2, 1), but that cell carries the tag of the
    // direct strike and is skipped. (1, 1) lies beside both (1, 0) and (2, 1) and still drops one
    // level, from 3 to 2.
    effectRound().handleEffectRoundEliminate(control_.effectRoundRecordList);

    EXPECT_EQ(hitsOf(struck), 1);  // the blast's own hit only
    EXPECT_EQ(struck->ItemLevel(), 2);
    EXPECT_EQ(hitsOf(untouched), 1);  // above (1, 0): one neighbour hit for the frame
    EXPECT_EQ(untouched->ItemLevel(), 2);

    // Next frame the tags are gone: the same neighbour hit lands.
    control_.clearCurrentCBMatchState();
    itemHits.clear();
    // The record is appended by hand instead of by a strike, so (2, 1) has no tag this time.
    // itemHits was emptied first, which makes the count below that of the second frame alone.
    control_.effectRoundRecordList.emplace_back(2, 0, MT::MatchType_Bomb, PT::PiecesType_C, 78);
    effectRound().handleEffectRoundEliminate(control_.effectRoundRecordList);
    EXPECT_EQ(hitsOf(struck), 1);
}

TEST_F(EliminateRoundTest, ColourHitsReachCoinsOnlyWhenColourRoundsAreEnhanced) {
    struct Case {
        const char* name;
        bool enhance;
        MT type;
        bool coinHit;
    };
    const Case cases[] = {
        {"colour, enhanced", true, MT::MatchType_Color, true},
        {"colour, not enhanced", false, MT::MatchType_Color, false},
        {"bomb, enhanced", true, MT::MatchType_Bomb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "..."});
        piecesHits.clear();
        piecesHitTypes.clear();
        // Set anew for each case, since the value would otherwise stay from the case before.
        config().Cof_EnhanceColourEffectRoundMatch = c.enhance;
        piece(1, 0, PT::PiecesType_B);
        Pieces* coin = piece(1, 1, PT::PiecesType_Coin);

        strike(c.type, {{1, 0}});
        effectRound().handleEffectRoundEliminate(control_.effectRoundRecordList);

        EXPECT_EQ(hitsOf(coin), c.coinHit ? 1 : 0);
        if (c.coinHit) {
            // The neighbour hit is posted as MatchType_EffectRound and not under the colour type
            // of the record that caused it.
            EXPECT_EQ(piecesHitTypes.back(), MT::MatchType_EffectRound);
        }
        control_.clearCurrentCBMatchState();
    }
}

TEST_F(EliminateRoundTest, ColourRecordTakesOverASharedNeighbour) {
    struct Case {
        const char* name;
        MT first, second;
        bool coinHit;
    };
    // The records at (0, 1) and (2, 1) share the neighbour (1, 1). One colour record is enough for
    // the coin to be hit, whichever comes first. The option for enhanced colour rounds is not set
    // here, so these cases depend on the fixture having it on.
    const Case cases[] = {
        {"bomb then colour", MT::MatchType_Bomb, MT::MatchType_Color, true},
        {"colour then bomb", MT::MatchType_Color, MT::MatchType_Bomb, true},
        {"bomb then bomb", MT::MatchType_Bomb, MT::MatchType_Bomb, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "..."});
        piecesHits.clear();
        Pieces* coin = piece(1, 1, PT::PiecesType_Coin);
        // Appending the records directly strikes nothing, so no tag can interfere with the shared
        // neighbour.
        control_.effectRoundRecordList.emplace_back(0, 1, c.first, PT::PiecesType_B, 5);
        control_.effectRoundRecordList.emplace_back(2, 1, c.second, PT::PiecesType_C, 6);

        effectRound().handleEffectRoundEliminate(control_.effectRoundRecordList);
        EXPECT_EQ(hitsOf(coin), c.coinHit ? 1 : 0);
    }
}

TEST_F(EliminateRoundTest, TopItemStopsAnEffectNeighbourHitUnlessItLetsItPass) {
    struct Case {
        const char* name;
        E cover;
        std::int32_t coverLevel;
        bool chocolateHit;
        bool coverHit;
    };
    const Case cases[] = {
        {"vine lets the hit pass to the chocolate, and takes it", E::Ele_Vine, 1, false, true},
        {"level 2 fly stops it", E::Ele_Fly, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "..."});
        itemHits.clear();
        piecesHits.clear();
        parries.clear();
        ItemBase* chocolate = element(1, 1, E::Ele_Chocolate, 2);
        // Placed after the chocolate, so that it lies on top and meets the hit first.
        ItemBase* cover = element(1, 1, c.cover, c.coverLevel);
        ASSERT_NE(cover, nullptr);

        const BlockBase* result =
            effectRound().fixedPosHappenEffectRoundEliminate(1, 1, MT::MatchType_None, PT::PiecesType_A, 3);
        // Both covers are returned, though the vine takes the hit and the level 2 fly does not;
        // the hit counts below tell them apart.
        EXPECT_EQ(result, cover);
        EXPECT_EQ(hitsOf(chocolate), c.chocolateHit ? 1 : 0);
        EXPECT_EQ(hitsOf(cover), c.coverHit ? 1 : 0);
        EXPECT_TRUE(parries.empty());  // only chain neighbour hits are parried
    }
}

TEST_F(EliminateRoundTest, EffectRoundRunsInTheUpdateAndEmptiesTheFrameRecords) {
    setBoard({"...", "..."});
    piece(1, 0, PT::PiecesType_B);
    ItemBase* above = element(1, 1, E::Ele_Chocolate, 2);
    strike(MT::MatchType_Horizontal, {{1, 0}});
    ASSERT_EQ(control_.effectRoundRecordList.size(), 1u);

    // The record was gathered before this call, so the update has to run the effect round itself,
    // and must do so before the frame's records are dropped, or the chocolate above would stay
    // unhit.
    control_.update(0.01f);

    EXPECT_TRUE(control_.effectRoundRecordList.empty());
    EXPECT_EQ(hitsOf(above), 1);
}

}  // namespace eliminate_round_test
}  // namespace m3
