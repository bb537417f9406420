// Gift pieces on a live board: what the gift table draws, in which order, and how long the turn waits.
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/elements/GiftPiecesControl.h"
#include "engine/items/ItemIceBox.h"
#include "engine/match/MatchControlHost.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace gift_pieces_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using E = MyElement;

// What each gift created (Msg_GiftPiecesMatch) and whether a mission update went out.
class GiftLog : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType == MsgDispatchType::Msg_GiftPiecesMatch) {
            const auto& msg = static_cast<const MsgGiftPiecesMatch&>(msgData);
            opened.push_back(*msg.newCreateList);  // the list is the control's own: copy it
        } else if (msgType == MsgDispatchType::Msg_MissionUpdate) {
            ++missionUpdates;
        }
    }
    std::vector<std::vector<BlockBase*>> opened;
    std::int32_t missionUpdates = 0;
};

class GiftPiecesTest : public MatchControlFixture {
protected:
    GiftPiecesTest() {
        config().Cof_PiecesCombineTime = 0.2f;
        config().Cof_NeedCombineProcess = true;
        config().Cof_EffectWithColor = 1;  // special pieces keep their colour, so it can be checked
        context_.msgDispatch().registMsgReceive(log_);
    }
    ~GiftPiecesTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    void table(const std::vector<std::int32_t>& triples) {
        pool_.giftRandomDataList.clear();
        for (std::size_t i = 0; i + 2 < triples.size(); i += 3) {
            pool_.giftRandomDataList.emplace_back(static_cast<E>(triples[i]), triples[i + 1], triples[i + 2]);
        }
    }
    // A gift piece on the cell, matched: it waits in the board model's list.
    void matchGift(std::int32_t c, std::int32_t r) {
        Pieces* gift = piece(c, r, PT::PiecesType_B, PE::PiecesEffect_Gift);
        control_.piecesIntoMatchStart(*gift, MatchInfoDef(MT::MatchType_Normal));
    }
    ItemBase* topItem(std::int32_t c, std::int32_t r) {
        return pool_.getItemsAtColumnRow(c, r)->getTopOrderItem();
    }

    GiftPiecesControl gifts_{pool_};
    GiftLog log_;
};

TEST_F(GiftPiecesTest, GiftsOpenInWaitingOrderByTheTableDrawThenColourThenCoverEffect) {
    // Three in four gifts make a bomb; one in four a piece under an ice box of level 2, whose
    // effect comes from the table's only effect entry, the bomb.
    std::int32_t bombs = 0;
    std::int32_t boxes = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        setBoard({"........"});
        table({12, 0, 3, 53, 2, 1});
        log_.opened.clear();
        for (std::int32_t c = 0; c < 8; ++c) {
            matchGift(c, 0);
        }
        // The draws the control must make, replayed on the same stream.
        pool_.setChessBoardSeed(seed);
        struct Expected {
            bool box;
            PT colour;
        };
        std::vector<Expected> expected;
        for (std::int32_t c = 0; c < 8; ++c) {
            const bool box = pool_.RandomInt(0, 3) >= 3;
            const PT colour = pool_.randomGetPiecesType(true, PT::PiecesType_None).value();
            if (box) {
                pool_.RandomInt(0, 2);  // the cover's effect
            }
            expected.push_back({box, colour});
        }
        pool_.setChessBoardSeed(seed);

        gifts_.update(0.016f);
        ASSERT_EQ(log_.opened.size(), 8u);
        for (std::int32_t c = 0; c < 8; ++c) {
            SCOPED_TRACE(c);
            const Pieces* made = at(c, 0);
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->PiecesType, expected[static_cast<std::size_t>(c)].colour);
            EXPECT_EQ(made->EffectType(), PE::PiecesEffect_Bomb);
            ItemBase* cover = topItem(c, 0);
            if (expected[static_cast<std::size_t>(c)].box) {
                ++boxes;
                ASSERT_NE(cover, nullptr);
                EXPECT_EQ(cover->ElementType(), E::Ele_IceBox);
                EXPECT_EQ(cover->ItemLevel(), 2);
                EXPECT_EQ(static_cast<ItemIceBox*>(cover)->AttachPieces.get(), made);
                EXPECT_FALSE(made->BeInCombining);
                EXPECT_EQ(log_.opened[static_cast<std::size_t>(c)].size(), 2u);  // the piece, the box
            } else {
                ++bombs;
                EXPECT_EQ(cover, nullptr);
                EXPECT_TRUE(made->BeInCombining);  // shown combining into its effect
                EXPECT_EQ(log_.opened[static_cast<std::size_t>(c)].size(), 1u);
            }
        }
        EXPECT_TRUE(pool_.giftPiecesMatchNoneHandleList.empty());
    }
    // Over 320 gifts the weights show: about three bombs to one box.
    EXPECT_GT(bombs, 2 * boxes);
    EXPECT_LT(bombs, 4 * boxes);
}

TEST_F(GiftPiecesTest, OpeningHoldsTheTurnForTheCombineTime) {
    setBoard({"..."});
    table({12, 0, 1});
    EXPECT_TRUE(gifts_.handleComplete());
    matchGift(1, 0);
    EXPECT_FALSE(gifts_.handleComplete());
    gifts_.update(0.05f);
    EXPECT_FALSE(gifts_.handleComplete());
    std::int32_t frames = 1;
    while (!gifts_.handleComplete() && frames < 100) {
        gifts_.update(0.05f);
        ++frames;
    }
    EXPECT_EQ(frames, 5);  // the opening frame, then 0.2 s
}

TEST_F(GiftPiecesTest, AnEmptyOrWeightlessTableOpensGiftsIntoEmptyCellsWithoutADraw) {
    for (const std::vector<std::int32_t>& gifts : {std::vector<std::int32_t>{}, {12, 0, 0, 53, 1, 0}}) {
        SCOPED_TRACE(gifts.size());
        setBoard({"..."});
        table(gifts);
        log_.opened.clear();
        matchGift(0, 0);
        pool_.setChessBoardSeed(77);
        const std::int32_t firstDraw = pool_.Random();
        pool_.setChessBoardSeed(77);
        gifts_.update(0.016f);
        EXPECT_EQ(at(0, 0), nullptr);
        EXPECT_TRUE(log_.opened.empty());
        EXPECT_EQ(pool_.Random(), firstDraw);
    }
}

TEST_F(GiftPiecesTest, ChocolateFromAGiftRaisesTheClearAllTargetOncePerGift) {
    setBoard({"...."});
    table({22, 1, 5});
    pool_.NeedRemoveAllChocolate = true;
    pool_.missionTargetList[MissionTypeEnum::Mission_Chocolate] = 3;
    matchGift(0, 0);
    matchGift(2, 0);
    gifts_.update(0.016f);
    EXPECT_EQ(pool_.missionTargetList[MissionTypeEnum::Mission_Chocolate], 5);
    EXPECT_EQ(pool_.CreateChocolateNum, 2);
    EXPECT_EQ(log_.missionUpdates, 2);
    ASSERT_NE(pool_.getItemsAtColumnRow(2, 0)->getFixedTypeItem(E::Ele_Chocolate), nullptr);
}

TEST_F(GiftPiecesTest, ContentsFollowTheirKind) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> entry;
        PT pieceType;  // None: no piece on the cell
        std::int32_t pieceLevel;
        PE effect;
        E element;  // Ele_None: no element
        std::int32_t elementLevel;
    };
    constexpr PT kNoPiece = PT::PiecesType_None;
    constexpr PE kPlain = PE::PiecesEffect_None;
    constexpr E kNothing = E::Ele_None;
    const Case cases[] = {
        {"liquorice, leveled", {20, 2, 1}, PT::PiecesType_Liquorice, 2, kPlain, kNothing, 0},
        {"walnut, leveled", {48, 3, 1}, PT::PiecesType_Walnut, 3, kPlain, kNothing, 0},
        {"coin", {61, 4, 1}, PT::PiecesType_Coin, 0, kPlain, kNothing, 0},
        {"chameleon", {21, 0, 1}, kNoPiece, 0, PE::PiecesEffect_Chameleon, kNothing, 0},
        {"snow as itself", {15, 2, 1}, kNoPiece, 0, kPlain, E::Ele_Snow, 2},
        {"lump of 2: a net too", {38, 2, 1}, kNoPiece, 0, kPlain, E::Ele_Marshmallow_Net, 1},
        {"no 2x2 kind", {59, 3, 1}, kNoPiece, 0, kPlain, kNothing, 0},
        {"no hole", {2, 0, 1}, kNoPiece, 0, kPlain, kNothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBoard({"...", "..."});
        table(c.entry);
        matchGift(0, 1);
        gifts_.update(0.016f);
        const Pieces* made = at(0, 1);
        if (c.pieceType != PT::PiecesType_None) {
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->PiecesType, c.pieceType);
            EXPECT_EQ(made->ItemLevel(), c.pieceLevel);
        } else if (c.effect != PE::PiecesEffect_None) {
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(made->isBaseColorTypePieces());
            EXPECT_EQ(made->EffectType(), c.effect);
        }
        EXPECT_TRUE(pool_.isExistTileAtColumnRow(0, 1));
        const MatchItem* stack = pool_.getItemsAtColumnRow(0, 1);
        if (c.element != E::Ele_None) {
            const ItemBase* item = stack->getFixedTypeItem(c.element);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->ItemLevel(), c.elementLevel);
        } else {
            EXPECT_EQ(stack->getPiecesOrderItem(), nullptr);
            EXPECT_EQ(stack->getTopOrderItem(), nullptr);
        }
    }
}

TEST_F(GiftPiecesTest, AnElementThatWouldTakeAnOccupiedLayerIsNotMade) {
    // Ice already lies under the gift: a gift of ice leaves the old ice in place and registered.
    setBoard({"..."});
    table({14, 2, 1});
    ItemBase* ice = element(1, 0, E::Ele_Ice, 3);
    matchGift(1, 0);
    gifts_.update(0.016f);
    EXPECT_EQ(pool_.getItemsAtColumnRow(1, 0)->getBottomOrderItem(), ice);
    EXPECT_EQ(pool_.getElementCount(E::Ele_Ice), 1);
}

TEST_F(GiftPiecesTest, TheIdleControlSleepsUntilAMatchedGiftWakesIt) {
    // The host passes the match control's word on, as the director does.
    struct WakingHost : MatchControlHost {
        void giftPiecesWaiting() override { gifts->wake(); }
        GiftPiecesControl* gifts = nullptr;
    } host;
    host.gifts = &gifts_;
    control_.setHost(&host);
    setBoard({"..."});
    table({12, 0, 1});
    const auto asleep = [&] { return gifts_.sleepsThrough(pool_.elementsRecorded()); };
    // Placed before the control falls asleep, so only the match's word can wake it.
    Pieces* gift = piece(1, 0, PT::PiecesType_B, PE::PiecesEffect_Gift);

    gifts_.update(0.016f);
    EXPECT_TRUE(gifts_.isUpdateIdle());
    EXPECT_TRUE(asleep());

    control_.piecesIntoMatchStart(*gift, MatchInfoDef(MT::MatchType_Normal));
    EXPECT_FALSE(gifts_.isUpdateIdle());
    EXPECT_FALSE(asleep());
    gifts_.update(0.016f);  // opens it, then holds the turn for the combine time
    EXPECT_TRUE(pool_.giftPiecesMatchNoneHandleList.empty());
    EXPECT_FALSE(asleep());
    for (int frame = 0; frame < 20 && !asleep(); ++frame) {
        gifts_.update(0.016f);
    }
    EXPECT_TRUE(asleep());
    EXPECT_TRUE(gifts_.handleComplete());
    control_.setHost(nullptr);
}

}  // namespace gift_pieces_test
}  // namespace m3
