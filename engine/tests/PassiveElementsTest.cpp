// The passive board elements on a live board: how the match resolution wears them down, when
// they leave, what their covers make of a cell, the magic stone's fire-and-refuse cycle and the
// multi-cell base.
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/items/ItemColourStone.h"
#include "engine/items/ItemCurtain.h"
#include "engine/items/ItemHardStone.h"
#include "engine/items/ItemMagicStone.h"
#include "engine/items/ItemMultiLink.h"
#include "engine/items/ItemSafeBox.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace passive_elements_test {

using PT = PiecesType;
using MT = MatchTypeEnum;
using E = MyElement;
using O = OrderTypeEnum;
using C = MatchConfig;

// The items reported hit (Msg_ItemMatch), in order.
class ItemMatchLog : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType == MsgDispatchType::Msg_ItemMatch) {
            const auto& msg = static_cast<const MsgItemMatch&>(msgData);
            hits.push_back({msg.matchItem, msg.matchType});
        }
    }
    struct Hit {
        const ItemBase* item;
        MT matchType;
    };
    std::vector<Hit> hits;
};

class PassiveElementsTest : public MatchControlFixture {
protected:
    PassiveElementsTest() {
        // Every time and score the kinds read gets its own value, so a kind reading the wrong one
        // is caught.
        float seconds = 0.11f;
        for (float C::*field : {&C::Cof_MatchTime_ItemIceCake, &C::Cof_MatchTime_ItemCeramicTile,
                                &C::Cof_MatchTime_ItemSnowCake, &C::Cof_MatchTime_ItemHardStone,
                                &C::Cof_MatchTime_ItemColourStone, &C::Cof_MatchTime_ItemChocolate,
                                &C::Cof_MatchTime_ItemPoppingCandy, &C::Cof_MatchRecoverTime_PoppingCandy,
                                &C::Cof_MatchTime_ItemIceBrick, &C::Cof_MatchTime_ItemButter,
                                &C::Cof_MatchTime_ItemVine, &C::Cof_MatchTime_ItemIceBox,
                                &C::Cof_MatchRecoverTime_MagicStone, &C::Cof_MatchTime_ItemSafeBox}) {
            config().*field = seconds;
            seconds += 0.02f;
        }
        int score = 501;
        for (int C::*field :
             {&C::Cof_Score_ItemIceCake, &C::Cof_Score_Common, &C::Cof_Score_ItemSnowCake,
              &C::Cof_Score_ItemHardStone, &C::Cof_Score_ItemColourStone, &C::Cof_Score_ItemChocolate,
              &C::Cof_Score_ItemIceBrick, &C::Cof_Score_ItemVine, &C::Cof_Score_ItemIceBox}) {
            config().*field = score++;
        }
        context_.msgDispatch().registMsgReceive(log_);
    }
    ~PassiveElementsTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    bool registered(const BlockBase& element) {
        const std::vector<BlockRef<BlockBase>>* list = pool_.getElementList(element.ElementType());
        return list != nullptr &&
               std::any_of(list->begin(), list->end(),
                           [&](const BlockRef<BlockBase>& ref) { return ref.get() == &element; });
    }
    // An effect aimed at the cell (a line passing through it).
    void strike(std::int32_t c, std::int32_t r, MT type = MT::MatchType_Horizontal) {
        control_.fixedPosHappenEffectMatch(MatchInfoDef(type), c, r, true);
    }

    ItemMatchLog log_;
};

// ---- The base hit and recover rules ----

TEST_F(PassiveElementsTest, EveryPassiveKindWearsDownByTheBaseRuleThenMatchesForItsTimeAndLeaves) {
    struct Kind {
        const char* name;
        E element;
        std::int32_t option;
        O layer;
        float C::*matchTime;
        float C::*recoverTime;  // null: no recover window
        int C::*score;          // null: scores nothing
    };
    const Kind kinds[] = {
        {"ice", E::Ele_Ice, 0, O::OrderType_Bottom, &C::Cof_MatchTime_ItemIceCake,
         &C::Cof_MatchTime_ItemIceCake, &C::Cof_Score_ItemIceCake},
        {"ceramic tile", E::Ele_CeramicTile, 0, O::OrderType_Bottom, &C::Cof_MatchTime_ItemCeramicTile,
         &C::Cof_MatchTime_ItemCeramicTile, &C::Cof_Score_Common},
        {"snow", E::Ele_Snow, 0, O::OrderType_Pieces, &C::Cof_MatchTime_ItemSnowCake,
         &C::Cof_MatchTime_ItemSnowCake, &C::Cof_Score_ItemSnowCake},
        // The wood box scores and times like a snow block.
        {"wood box", E::Ele_WoodBox, 0, O::OrderType_Pieces, &C::Cof_MatchTime_ItemSnowCake,
         &C::Cof_MatchTime_ItemSnowCake, &C::Cof_Score_ItemSnowCake},
        {"hard stone", E::Ele_HardStone, 0, O::OrderType_Pieces, &C::Cof_MatchTime_ItemHardStone,
         &C::Cof_MatchTime_ItemHardStone, &C::Cof_Score_ItemHardStone},
        {"colour stone", E::Ele_ColourStone, 2, O::OrderType_Pieces, &C::Cof_MatchTime_ItemColourStone,
         &C::Cof_MatchTime_ItemColourStone, &C::Cof_Score_ItemColourStone},
        {"white chocolate", E::Ele_WhiteChoc, 0, O::OrderType_Pieces, &C::Cof_MatchTime_ItemChocolate,
         &C::Cof_MatchTime_ItemChocolate, &C::Cof_Score_ItemChocolate},
        {"popping candy", E::Ele_PoppingCandy, 0, O::OrderType_Pieces, &C::Cof_MatchTime_ItemPoppingCandy,
         &C::Cof_MatchRecoverTime_PoppingCandy, nullptr},
        {"ice brick", E::Ele_IceBrick, 0, O::OrderType_Top, &C::Cof_MatchTime_ItemIceBrick,
         &C::Cof_MatchTime_ItemIceBrick, &C::Cof_Score_ItemIceBrick},
        {"butter", E::Ele_Butter, 0, O::OrderType_Top, &C::Cof_MatchTime_ItemButter,
         &C::Cof_MatchTime_ItemButter, &C::Cof_Score_Common},
        {"vine", E::Ele_Vine, 1, O::OrderType_Top, &C::Cof_MatchTime_ItemVine, &C::Cof_MatchTime_ItemVine,
         &C::Cof_Score_ItemVine},
        {"ice box", E::Ele_IceBox, 0, O::OrderType_Top, &C::Cof_MatchTime_ItemIceBox, nullptr,
         &C::Cof_Score_ItemIceBox},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const float matchTime = config().*k.matchTime;
        const float window = k.recoverTime != nullptr ? config().*k.recoverTime : 0.0f;

        // Two levels, hit by effects aimed at the cell.
        setBoard({"."});
        log_.hits.clear();
        ItemBase* item = element(0, 0, k.element, 2, k.option);
        ASSERT_NE(item, nullptr);
        const ItemRef ref(item);
        const MatchItem& cell = *pool_.getItemsAtColumnRow(0, 0);
        const ItemBase* inLayer = k.layer == O::OrderType_Bottom ? cell.getBottomOrderItem()
                                  : k.layer == O::OrderType_Top  ? cell.getTopOrderItem()
                                                                 : cell.getPiecesOrderItem();
        EXPECT_EQ(inLayer, item);
        EXPECT_EQ(item->MatchBaseScore, k.score != nullptr ? config().*k.score : 0);
        EXPECT_TRUE(registered(*item));

        strike(0, 0);
        EXPECT_EQ(item->ItemLevel(), 1);
        EXPECT_EQ(log_.hits.size(), 1u);
        EXPECT_TRUE(item->isMatchStateNone());
        EXPECT_EQ(item->isMatchRecoverStateNone(), k.recoverTime == nullptr);
        EXPECT_FLOAT_EQ(item->MatchRecoverTime, window);

        if (k.recoverTime != nullptr) {
            // A hit inside the window is ignored; the window closes by the frame time.
            strike(0, 0);
            EXPECT_EQ(item->ItemLevel(), 1);
            EXPECT_EQ(log_.hits.size(), 1u);
            EXPECT_FALSE(control_.handleComplete());
            control_.update(window + 0.01f);
            EXPECT_TRUE(item->isMatchRecoverStateNone());
        }
        // The last level: the item matches for its time (no window) and leaves the registry.
        strike(0, 0);
        EXPECT_EQ(item->ItemLevel(), 0);
        EXPECT_EQ(log_.hits.size(), 2u);
        EXPECT_EQ(item->MatchState, MatchState::MatchState_Matching);
        EXPECT_FLOAT_EQ(item->MatchProcessTime, matchTime);
        EXPECT_TRUE(item->isMatchRecoverStateNone());
        EXPECT_FALSE(registered(*item));
        strike(0, 0);  // a matching item takes no hit
        EXPECT_EQ(log_.hits.size(), 2u);

        control_.update(matchTime - 0.01f);
        EXPECT_EQ(item->MatchState, MatchState::MatchState_Matching);
        control_.update(0.02f);
        EXPECT_EQ(item->MatchState, MatchState::MatchState_MatchOver);
        EXPECT_EQ(cell.getWholeItems().size(), 1u);  // still on its cell for one more pass
        control_.update(0.01f);
        pool_.releaseDeletedObjects();
        EXPECT_FALSE(ref);
        EXPECT_TRUE(cell.getWholeItems().empty());
        EXPECT_TRUE(control_.handleComplete());

        // A step-to-effect hit takes every level at once; a drill hit ignores the window too; a
        // hit-locked item ignores both.
        setBoard({"."});
        ItemBase* thick = element(0, 0, k.element, 3, k.option);
        ASSERT_NE(thick, nullptr);
        thick->increaseBeMatchLock();
        strike(0, 0, MT::MatchType_Drill);
        EXPECT_EQ(thick->ItemLevel(), 3);
        thick->decreaseBeMatchLock();
        strike(0, 0);
        ASSERT_EQ(thick->ItemLevel(), 2);
        strike(0, 0, MT::MatchType_Drill);
        EXPECT_EQ(thick->ItemLevel(), 0);
        EXPECT_EQ(thick->MatchState, MatchState::MatchState_Matching);

        setBoard({"."});
        ItemBase* fresh = element(0, 0, k.element, 3, k.option);
        ASSERT_NE(fresh, nullptr);
        strike(0, 0, MT::MatchType_StepToEffect);
        EXPECT_EQ(fresh->ItemLevel(), 0);
        EXPECT_EQ(fresh->MatchState, MatchState::MatchState_Matching);
    }
}

TEST_F(PassiveElementsTest, IceMatchedTwiceWithinItsRecoverWindowLosesOnlyOneLevel) {
    config().Cof_PiecesMatchNeedTime = 0.05f;
    const float window = config().Cof_MatchTime_ItemIceCake;
    setBoard({"A"});
    ItemBase* ice = element(0, 0, E::Ele_Ice, 2);
    control_.tryMakePiecesMatch(at(0, 0), MatchInfoDef(MT::MatchType_Normal));
    EXPECT_EQ(ice->ItemLevel(), 1);
    // The piece leaves while the ice still reacts; the next piece's match spares the ice.
    control_.update(0.06f);
    control_.update(0.01f);
    pool_.releaseDeletedObjects();
    ASSERT_EQ(at(0, 0), nullptr);
    ASSERT_LT(0.07f, window);
    control_.tryMakePiecesMatch(piece(0, 0, PT::PiecesType_B), MatchInfoDef(MT::MatchType_Normal));
    EXPECT_EQ(ice->ItemLevel(), 1);
    EXPECT_EQ(at(0, 0)->MatchState, MatchState::MatchState_Matching);  // the piece itself goes
    EXPECT_EQ(log_.hits.size(), 1u);
}

// ---- What the covers make of a cell ----

TEST_F(PassiveElementsTest, CoversDecideWhatTheCellAllows) {
    struct Cover {
        const char* name;
        E element;
        bool occupies, holdsPiece, refusesSwap, forbidsNormalMatch, hidesFromColourBombs, stopsJam,
            fishPrefers;
    };
    const Cover covers[] = {
        {"ice", E::Ele_Ice, false, false, false, false, false, false, false},
        {"ceramic tile", E::Ele_CeramicTile, false, false, false, false, false, false, false},
        {"snow", E::Ele_Snow, true, false, false, false, false, true, true},
        {"wood box", E::Ele_WoodBox, true, false, false, false, false, true, true},
        {"hard stone", E::Ele_HardStone, true, false, false, false, false, true, true},
        {"colour stone", E::Ele_ColourStone, true, false, false, false, false, true, true},
        {"white chocolate", E::Ele_WhiteChoc, true, false, false, false, false, true, true},
        {"popping candy", E::Ele_PoppingCandy, true, false, false, false, false, true, false},
        {"magic stone", E::Ele_MagicStone, true, false, false, false, false, true, false},
        {"ice brick", E::Ele_IceBrick, true, true, true, true, true, true, true},
        {"butter", E::Ele_Butter, false, false, true, true, true, true, true},
        {"vine", E::Ele_Vine, false, true, true, false, false, false, true},
        {"ice box", E::Ele_IceBox, false, false, true, false, false, true, true},
        {"double box", E::Ele_DoubleBox, false, false, false, false, false, false, false},
        {"jam", E::Ele_Jam, false, false, false, false, false, false, false},
        {"road end", E::Ele_RoadFinal, false, false, false, false, false, false, false},
        {"collection hole", E::Ele_CollectOut, false, false, false, false, false, false, false},
    };
    for (const Cover& k : covers) {
        SCOPED_TRACE(k.name);
        setBoard({k.occupies ? "." : "A"});  // a block in the place of a piece stands alone
        ItemBase* item = element(0, 0, k.element, 1, k.element == E::Ele_MagicStone ? 1 : 0);
        ASSERT_NE(item, nullptr);
        const MatchItem& cell = *pool_.getItemsAtColumnRow(0, 0);
        const bool marker = item->OrderType() == O::OrderType_None;
        EXPECT_EQ(marker, k.element == E::Ele_DoubleBox || k.element == E::Ele_Jam ||
                              k.element == E::Ele_RoadFinal || k.element == E::Ele_CollectOut);
        EXPECT_EQ(cell.isHaveOccupyTerrain(), k.occupies);
        EXPECT_EQ(cell.isHaveForbidPiecesDrop(), k.holdsPiece);
        EXPECT_EQ(cell.isHaveForbidPiecesSwap(), k.refusesSwap);
        EXPECT_EQ(cell.isHaveForbidPiecesNormalMatch(false), k.forbidsNormalMatch);
        EXPECT_EQ(cell.isHaveOverCoverPieces(), k.hidesFromColourBombs);
        EXPECT_EQ(cell.isHaveBreakJamSpread(), k.stopsJam);
        EXPECT_EQ(cell.isHaveFishFirstMatchTarget(), k.fishPrefers);
        EXPECT_EQ(cell.isHaveNeedEffectMatchItem(), !marker);  // every layered kind takes effects
        if (!k.occupies) {
            EXPECT_EQ(control_.isPiecesCouldAimedByColorEffect(at(0, 0)), !k.hidesFromColourBombs);
        }
        if (k.forbidsNormalMatch) {
            // A cover worn to level 0 may be overlooked by a caller that asks so.
            item->setItemLevel(0);
            EXPECT_TRUE(cell.isHaveForbidPiecesNormalMatch(false));
            EXPECT_FALSE(cell.isHaveForbidPiecesNormalMatch(true));
        }
    }
}

TEST_F(PassiveElementsTest, StonesAnswerNeighbouringHitsOnlyAsTheirKindAllows) {
    setBoard({"..."});
    auto* colourStone = static_cast<ItemColourStone*>(element(0, 0, E::Ele_ColourStone, 1, 2));
    auto* hardStone = static_cast<ItemHardStone*>(element(2, 0, E::Ele_HardStone, 1));
    ASSERT_NE(colourStone, nullptr);
    ASSERT_NE(hardStone, nullptr);
    EXPECT_EQ(colourStone->MatchPiecesType, PT::PiecesType_B);
    const MT effects[] = {MT::MatchType_None, MT::MatchType_Horizontal, MT::MatchType_Vertical,
                          MT::MatchType_Bomb, MT::MatchType_Color,      MT::MatchType_Fish};
    for (std::int32_t colour = 1; colour <= 6; ++colour) {
        const auto type = static_cast<PT>(colour);
        SCOPED_TRACE(colour);
        // A normal match beside it wears the colour stone only in its own colour, never the hard stone.
        EXPECT_EQ(colourStone->itemNeedPiecesRoundMatch(type), type == PT::PiecesType_B);
        EXPECT_FALSE(hardStone->itemNeedPiecesRoundMatch(type));
        for (const MT effect : effects) {
            SCOPED_TRACE(static_cast<int>(effect));
            // The effect kind reaches the stone only with Cof_EnhanceColourEffectRoundMatch (the
            // caller passes MatchType_None without it): only a colour bomb of its colour counts.
            EXPECT_EQ(colourStone->itemNeedEffectRoundMatch(effect, type),
                      effect == MT::MatchType_Color && type == PT::PiecesType_B);
            EXPECT_FALSE(hardStone->itemNeedEffectRoundMatch(effect, type));
        }
    }
    // Effects aimed at their cells wear both.
    strike(0, 0);
    strike(2, 0, MT::MatchType_Bomb);
    EXPECT_EQ(colourStone->ItemLevel(), 0);
    EXPECT_EQ(hardStone->ItemLevel(), 0);
}

// ---- Magic stone ----

TEST_F(PassiveElementsTest, MagicStoneFiresOnEveryLevelOneHitAndRefusesHitsWhileItsStrikeRuns) {
    const float window = config().Cof_MatchRecoverTime_MagicStone;
    setBoard({"..."});
    auto* stone = static_cast<ItemMagicStone*>(element(1, 0, E::Ele_MagicStone, 2, 3));
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->Direction, DirectionTypeEnum::Direction_Down);
    const auto rest = [&] {
        control_.update(window + 0.01f);
        ASSERT_TRUE(stone->isMatchRecoverStateNone());
    };

    // Level 2: any damage takes one level, without firing.
    strike(1, 0, MT::MatchType_StepToEffect);
    EXPECT_EQ(stone->ItemLevel(), 1);
    EXPECT_FALSE(stone->NeedShowMagic);
    EXPECT_FALSE(stone->isMatchRecoverStateNone());
    strike(1, 0);  // inside the window
    EXPECT_FALSE(stone->NeedShowMagic);
    EXPECT_EQ(log_.hits.size(), 1u);
    rest();

    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // At level 1 a hit fires it and counts; the stone stays at level 1.
        strike(1, 0);
        EXPECT_TRUE(stone->NeedShowMagic);
        EXPECT_EQ(stone->ItemLevel(), 1);
        EXPECT_EQ(log_.hits.size(), 2u + cycle);
        EXPECT_EQ(log_.hits.back().item, stone);
        EXPECT_FALSE(stone->isMatchRecoverStateNone());
        rest();
        // While the strike runs every hit is refused, without a window.
        strike(1, 0);
        strike(1, 0, MT::MatchType_Drill);
        EXPECT_EQ(log_.hits.size(), 2u + cycle);
        EXPECT_TRUE(stone->isMatchRecoverStateNone());
        EXPECT_EQ(stone->ItemLevel(), 1);
        // The end of the strike clears the mark: the next hit fires again.
        for (int frame = 0; frame < 20 && stone->NeedShowMagic; ++frame) {
            control_.update(0.1f);
        }
        EXPECT_FALSE(stone->NeedShowMagic);
    }
    // It never breaks: still at rest on its cell.
    control_.update(1.0f);
    pool_.releaseDeletedObjects();
    EXPECT_EQ(pool_.getItemsAtColumnRow(1, 0)->getPiecesOrderItem(), stone);
    EXPECT_TRUE(stone->isMatchStateNone());
}

// The fan a firing magic stone announces (Msg_MagicStoneBombStart), copied during delivery.
class MagicStoneStartLog : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType == MsgDispatchType::Msg_MagicStoneBombStart) {
            const auto& msg = static_cast<const MsgMagicStoneBombStart&>(msgData);
            starts.push_back({msg.magicStone, msg.willMatchList != nullptr ? *msg.willMatchList
                                                                           : std::vector<CoordinateInt>{}});
        }
    }
    struct Start {
        const ItemMagicStone* stone;
        std::vector<CoordinateInt> cells;
    };
    std::vector<Start> starts;
};

TEST_F(PassiveElementsTest, FiringMagicStoneStrikesItsFanAfterTheWaitAndRearmsWhenItsShowEnds) {
    config().Cof_MagicStoneMatchWaitTime = 0.4f;
    config().Cof_MagicStoneBombGapTime = 1.0f;
    config().Cof_MatchRecoverTime_MagicStone = 0.0f;
    using D = DirectionTypeEnum;
    // A 5 x 5 board without a ready line; the stone stands in the middle, (2, 2).
    const std::vector<std::string> board = {"ABCAB", "CDECD", "AB.AB", "CDECD", "ABCAB"};
    struct Case {
        const char* name;
        D direction;
        std::vector<CoordinateInt> fan;  // offsets from the stone, in striking order
    };
    const Case cases[] = {
        {"top", D::Direction_Top, {{-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, 2}}},
        {"right", D::Direction_Right, {{0, 2}, {0, 1}, {0, -1}, {0, -2}, {1, 1}, {1, 0}, {1, -1}, {2, 0}}},
        {"down", D::Direction_Down, {{-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {-1, -1}, {0, -1}, {1, -1}, {0, -2}}},
        {"left", D::Direction_Left, {{0, 2}, {0, 1}, {0, -1}, {0, -2}, {-1, 1}, {-1, 0}, {-1, -1}, {-2, 0}}},
        {"none", D::Direction_None, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        setBoard(board);
        MagicStoneStartLog starts;
        context_.msgDispatch().registMsgReceive(starts);
        auto* stone =
            static_cast<ItemMagicStone*>(element(2, 2, E::Ele_MagicStone, 1, static_cast<int>(k.direction)));
        ASSERT_NE(stone, nullptr);

        strike(2, 2);
        ASSERT_TRUE(stone->NeedShowMagic);
        ASSERT_EQ(starts.starts.size(), 1u);
        EXPECT_EQ(starts.starts[0].stone, stone);
        std::vector<CoordinateInt> expected;
        for (const CoordinateInt& offset : k.fan) {
            expected.emplace_back(2 + offset.column, 2 + offset.row);
        }
        EXPECT_EQ(starts.starts[0].cells, expected);
        EXPECT_FALSE(control_.handleComplete());  // the strike holds the turn

        // Nothing is struck before the wait is over, then the whole fan at once.
        control_.update(0.3f);
        for (const CoordinateInt& cell : expected) {
            EXPECT_EQ(at(cell.column, cell.row)->MatchState, MatchState::MatchState_None);
        }
        control_.update(0.2f);
        for (const CoordinateInt& cell : expected) {
            ASSERT_NE(at(cell.column, cell.row), nullptr);
            EXPECT_NE(at(cell.column, cell.row)->MatchState, MatchState::MatchState_None)
                << cell.column << ", " << cell.row;
        }
        // Untouched outside the fan: the corners.
        EXPECT_EQ(at(0, 0)->MatchState, MatchState::MatchState_None);
        EXPECT_EQ(at(4, 4)->MatchState, MatchState::MatchState_None);

        // Refused until the show has run its second, then armed again.
        control_.update(0.4f);
        EXPECT_TRUE(stone->NeedShowMagic);
        strike(2, 2);
        EXPECT_EQ(starts.starts.size(), 1u);
        control_.update(0.2f);
        EXPECT_FALSE(stone->NeedShowMagic);
        strike(2, 2);
        EXPECT_TRUE(stone->NeedShowMagic);
        EXPECT_EQ(starts.starts.size(), 2u);
        context_.msgDispatch().removeMsgReceive(starts);
        control_.deleteData();  // drops the second strike with the board
    }
}

TEST_F(PassiveElementsTest, MagicStoneFanKeepsOnlyPlayableCellsThatCanTakeTheStrike) {
    config().Cof_MatchRecoverTime_MagicStone = 0.0f;
    // Stone at (1, 2) pointing up on a 5-wide, 4-high board: (-1, 2) is off the board and (1, 4)
    // above it; (0, 2) is a hole; (2, 3) holds a chocolate machine (fills the cell, takes no
    // effect); (3, 2) a hard stone (fills the cell, takes effects); (0, 3) is under a curtain.
    setBoard({"A..CD", "#.E.D", "ABCAB", "CDECD"});
    ASSERT_NE(element(2, 3, E::Ele_ChocMachine, 1), nullptr);
    ASSERT_NE(element(3, 2, E::Ele_HardStone, 1), nullptr);
    auto curtain = std::make_unique<ItemCurtain>(pool_.uuidCreator(), 0, 3, 1, 1, PT::PiecesType_A, 5);
    ItemCurtain* placed = pool_.addNewItemAtColumnRow(std::move(curtain), 0, 3);
    pool_.recordElement(*placed);
    auto* stone = static_cast<ItemMagicStone*>(
        element(1, 2, E::Ele_MagicStone, 1, static_cast<int>(DirectionTypeEnum::Direction_Top)));
    ASSERT_NE(stone, nullptr);
    MagicStoneStartLog starts;
    context_.msgDispatch().registMsgReceive(starts);

    strike(1, 2);
    ASSERT_EQ(starts.starts.size(), 1u);
    const std::vector<CoordinateInt> expected = {{2, 2}, {3, 2}, {1, 3}};
    EXPECT_EQ(starts.starts[0].cells, expected);
    context_.msgDispatch().removeMsgReceive(starts);
}

// ---- Multi-cell elements ----

TEST_F(PassiveElementsTest, TwoByTwoElementIsOneObjectPerCellSharingTheMainPartsLevelAndLists) {
    setBoard({"....", "....", "....", "...."});
    auto* main = static_cast<ItemMultiLink*>(element(1, 2, E::Ele_SafeBox, 3));
    ASSERT_NE(main, nullptr);
    const CoordinateInt cells[] = {{1, 2}, {2, 2}, {2, 1}, {1, 1}};
    const SquareCornerTypeEnum corners[] = {
        SquareCornerTypeEnum::SquareCorner_LeftTop, SquareCornerTypeEnum::SquareCorner_RightTop,
        SquareCornerTypeEnum::SquareCorner_RightBottom, SquareCornerTypeEnum::SquareCorner_LeftBottom};
    std::vector<ItemMultiLink*> parts;
    for (std::size_t i = 0; i < 4; ++i) {
        auto* part = static_cast<ItemMultiLink*>(
            pool_.getItemsAtColumnRow(cells[i].column, cells[i].row)->getPiecesOrderItem());
        ASSERT_NE(part, nullptr) << i;
        EXPECT_EQ(part->CornerType, corners[i]);
        EXPECT_EQ(part->isReality(), i == 0);
        EXPECT_EQ(&part->getAllObject(), &main->allObjectList);  // the element's own list, from any part
        EXPECT_EQ(&part->getLinkedObject(), &main->linkedList);
        parts.push_back(part);
    }
    EXPECT_EQ(parts[0], main);
    ASSERT_EQ(main->allObjectList.size(), 4u);
    ASSERT_EQ(main->linkedList.size(), 3u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(main->allObjectList[i].get(), parts[i]);
        if (i > 0) {
            EXPECT_EQ(main->linkedList[i - 1].get(), parts[i]);
        }
    }
    const std::vector<BlockRef<BlockBase>>* registry = pool_.getElementList(E::Ele_SafeBox);
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(registry->size(), 1u);  // the main part stands for the element
    EXPECT_EQ((*registry)[0].get(), main);

    // A hit on corner 3 is the element's: the main part is reported and every part reacts.
    strike(2, 1, MT::MatchType_Bomb);
    EXPECT_EQ(parts[3]->ItemLevel(), 2);
    ASSERT_EQ(log_.hits.size(), 1u);
    EXPECT_EQ(log_.hits[0].item, main);
    for (const ItemMultiLink* part : parts) {
        EXPECT_FALSE(part->isMatchRecoverStateNone());
    }
    strike(1, 1, MT::MatchType_Bomb);  // the shared window
    EXPECT_EQ(main->ItemLevel(), 2);
    parts[2]->setItemLevel(1);  // written through a part, read everywhere
    EXPECT_EQ(main->ItemLevel(), 1);
    EXPECT_EQ(parts[1]->ItemLevel(), 1);

    // Linking from a part lands on the main part's lists.
    ItemSafeBox extra(pool_.uuidCreator(), static_cast<ItemSafeBox*>(main), 1,
                      SquareCornerTypeEnum::SquareCorner_None);
    parts[2]->addLinkedObject(extra);
    EXPECT_EQ(main->linkedList.size(), 4u);
    EXPECT_EQ(main->allObjectList.back().get(), &extra);
    EXPECT_TRUE(parts[2]->linkedList.empty());
    parts[3]->removeLinkedObject(&extra);
    EXPECT_EQ(main->allObjectList.size(), 4u);

    // The breaking hit: every part matches for the main part's time and every cell is freed.
    const float matchTime = config().Cof_MatchTime_ItemSafeBox;
    strike(2, 2, MT::MatchType_Drill);
    EXPECT_EQ(main->ItemLevel(), 0);
    for (const ItemMultiLink* part : parts) {
        EXPECT_EQ(part->MatchState, MatchState::MatchState_Matching);
        EXPECT_FLOAT_EQ(part->MatchProcessTime, matchTime);
    }
    EXPECT_TRUE(registry->empty());
    control_.update(matchTime + 0.01f);
    control_.update(0.01f);
    pool_.releaseDeletedObjects();
    for (const CoordinateInt& cell : cells) {
        EXPECT_EQ(pool_.getItemsAtColumnRow(cell.column, cell.row)->getPiecesOrderItem(), nullptr);
    }
    EXPECT_TRUE(control_.handleComplete());
}

}  // namespace passive_elements_test
}  // namespace m3
