// Collection creators on a live board: the charge, the conversions and the locked flight of a new
// collectable.
#include "engine/board/MatchItem.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/elements/CollectionCreatorControl.h"
#include "engine/items/ItemCollectionCreator.h"
#include "engine/tests/MatchControlTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace collection_creator_test {

using PT = PiecesType;
using PE = PiecesEffectType;
using MT = MatchTypeEnum;
using E = MyElement;

// The conversions posted (Msg_ItemCollectionCreate).
class CreateLog : public MsgDispatchDelegate {
public:
    // Keeps the pointers from the message, not copies of the objects, so an entry's piece may be
    // read only until that piece is deleted from the board.
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        if (msgType == MsgDispatchType::Msg_ItemCollectionCreate) {
            const auto& msg = static_cast<const MsgCollectionCreate&>(msgData);
            made.push_back({msg.itemCC, msg.targetPieces, msg.isPiecesNewCreate});
        }
    }
    struct Made {
        const ItemCollectionCreator* creator;
        const Pieces* pieces;
        // True when the creation cell was empty and the collectable had to be created there; false
        // when a piece already stood on it and was converted.
        bool isNew;
    };
    std::vector<Made> made;
};

class CollectionCreatorTest : public MatchControlFixture {
protected:
    // Fixed times make the frame counts below predictable: a 0.1 s match window is over after
    // three frames of 0.05 s, and a 0.5 s flight takes four updates of 0.125 s.
    CollectionCreatorTest() {
        config().Cof_MatchTime_ItemCollectionCreate = 0.1f;
        config().Cof_Time_CollectionCreateFly = 0.5f;
        context_.msgDispatch().registMsgReceive(log_);
    }
    // The destructor body runs before the members are destroyed, so the dispatcher drops log_
    // while it still exists.
    ~CollectionCreatorTest() override { context_.msgDispatch().removeMsgReceive(log_); }

    ItemCollectionCreator* creator(std::int32_t c, std::int32_t r, std::int32_t creations) {
        return static_cast<ItemCollectionCreator*>(element(c, r, E::Ele_CollectionCreator, creations));
    }
    void creationCell(std::int32_t c, std::int32_t r) { element(c, r, E::Ele_CollectionCreatePos); }
    void charge(ItemCollectionCreator& cc) {
        control_.itemIntoMatchStart(cc, MatchInfoDef(MT::MatchType_StepToEffect));  // 999 levels
    }
    // Frames of both controls (the match control runs the creators' windows).
    void frames(std::int32_t n, float dTime = 0.05f) {
        for (std::int32_t i = 0; i < n; ++i) {
            control_.update(dTime);
            creators_.update(dTime);
        }
    }

    // Works on the same pool as the fixture's match control. The pool belongs to the base class
    // and is therefore built before this member.
    CollectionCreatorControl creators_{pool_};
    CreateLog log_;
};

// The level counts down towards the charge: a new creator stands at its maximum, and level 1 means
// charged.
TEST_F(CollectionCreatorTest, HitsChargeItOneLevelAtATimeDownToOneAndAChargedCreatorRefusesThem) {
    setBoard({"ABCAB", "BC..C", "CA..A"});
    ItemCollectionCreator* cc = creator(2, 1, 2);
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->ItemLevel(), ItemCollectionCreator::CC_Max_Level);
    // (3, 0) is the corner opposite the creator's own cell (2, 1). Hitting that part lowers the
    // level of the whole creator.
    ItemBase* corner = pool_.getItemsAtColumnRow(3, 0)->getPiecesOrderItem();
    control_.itemIntoMatchStart(*corner, MatchInfoDef(MT::MatchType_Horizontal));
    EXPECT_EQ(cc->ItemLevel(), 3);
    // The window is shared: another part within it takes nothing.
    control_.itemIntoMatchStart(*pool_.getItemsAtColumnRow(2, 0)->getPiecesOrderItem(),
                                MatchInfoDef(MT::MatchType_Bomb));
    EXPECT_EQ(cc->ItemLevel(), 3);
    // 0.15 s outlasts the 0.1 s window; without this wait the next hit would be ignored like the
    // one before.
    frames(3);
    charge(*cc);
    EXPECT_EQ(cc->ItemLevel(), 1);  // not below
    frames(3);
    EXPECT_FALSE(cc->itemMatchDecreaseLevel(1, MatchInfoDef(MT::MatchType_Bomb)));
}

// The expected cell is found by repeating the creator's own draw, so the test depends on both the
// order of the usable cells and the number of draws made before the choice.
TEST_F(CollectionCreatorTest, AChargedCreatorConvertsAPieceOnACellDrawnFromTheUsableOnes) {
    for (std::uint64_t seed : {3u, 8u, 21u, 1000u}) {
        SCOPED_TRACE(seed);
        setBoard({"AB..", "CD..", "..hE"});
        // The log belongs to the fixture and outlives setBoard(), so entries from the previous
        // seed would spoil the count.
        log_.made.clear();
        ItemCollectionCreator* cc = creator(2, 2, 3);
        // Four creation cells: (0, 0) empty, (2, 0) holds a line piece, (3, 0) and (1, 2) plain pieces.
        creationCell(0, 0);
        creationCell(2, 0);
        creationCell(3, 0);
        creationCell(1, 2);
        std::vector<CoordinateInt> usable;
        creators_.findPosForCollectionCreate(usable);
        // The line piece rules out (2, 0). The order is part of the check because the draw below
        // is an index into this list.
        ASSERT_EQ(usable, (std::vector<CoordinateInt>{{0, 0}, {3, 0}, {1, 2}}));
        cc->setItemLevel(1);  // charged and at rest
        pool_.setChessBoardSeed(seed);
        const CoordinateInt expected = usable[static_cast<std::size_t>(pool_.RandomInt(0, 2))];
        // The draw above moved the generator on. Seeding again lets the update draw the same index
        // from 0 to 2.
        pool_.setChessBoardSeed(seed);
        creators_.update(0.016f);
        ASSERT_EQ(log_.made.size(), 1u);
        const Pieces* made = log_.made[0].pieces;
        EXPECT_EQ(made->Column, expected.column);
        EXPECT_EQ(made->Row, expected.row);
        EXPECT_EQ(made->PiecesType, PT::PiecesType_CollectA);
        EXPECT_EQ(log_.made[0].isNew, expected == CoordinateInt(0, 0));
        EXPECT_EQ(at(expected.column, expected.row), made);
        // Both counts rise at the conversion itself, while the collectable is still in flight.
        EXPECT_EQ(pool_.collectCurrentList[MissionTypeEnum::Mission_CollectA], 1);
        EXPECT_EQ(pool_.getElementCount(E::Ele_CollectA), 1);
        // Back to full charge with one creation fewer, and in its window.
        EXPECT_EQ(cc->ItemLevel(), ItemCollectionCreator::CC_Max_Level);
        EXPECT_EQ(cc->getRemainCollectionCreateNum(), 2);
        EXPECT_FALSE(cc->isMatchRecoverStateNone());
    }
}

// Both creators are charged in the same update, but the first one's collectable makes the only
// cell unusable. The second must keep its charge and its creation for later.
TEST_F(CollectionCreatorTest, TwoChargedCreatorsWithOneUsableCellConvertInRegistryOrder) {
    setBoard({"......", "......", "A....."});
    ItemCollectionCreator* first = creator(1, 2, 2);
    ItemCollectionCreator* second = creator(4, 2, 2);
    creationCell(0, 0);
    first->setItemLevel(1);
    second->setItemLevel(1);
    creators_.update(0.016f);
    ASSERT_EQ(log_.made.size(), 1u);
    EXPECT_EQ(log_.made[0].creator, first);
    EXPECT_EQ(second->ItemLevel(), 1);  // waits
    // The cell frees up once the collectable has gone: the second converts then.
    frames(8);
    pool_.deletePieces(at(0, 0));
    // A plain piece makes the cell usable again. Since it is converted in place, the second entry
    // is not marked as new.
    pool_.createPiecesAtColumnRow(0, 0, PT::PiecesType_B, PE::PiecesEffect_None, 0);
    creators_.update(0.016f);
    ASSERT_EQ(log_.made.size(), 2u);
    EXPECT_EQ(log_.made[1].creator, second);
    EXPECT_FALSE(log_.made[1].isNew);
}

TEST_F(CollectionCreatorTest, AConvertedPieceIsLockedUntilItLandsAndTheTurnWaitsForIt) {
    setBoard({"....", "....", "B..."});
    ItemCollectionCreator* cc = creator(1, 2, 2);
    creationCell(0, 0);
    cc->setItemLevel(1);
    creators_.update(0.016f);
    Pieces* made = at(0, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isMoveLocked());
    EXPECT_TRUE(made->isSwapLocked());
    EXPECT_TRUE(made->isBeEffectMatchLocked());
    EXPECT_FALSE(made->NormalMatchEnable);
    EXPECT_FALSE(creators_.handleComplete());
    std::int32_t updates = 0;
    // 0.125 and its multiples are exact in binary, so four steps add up to exactly 0.5 s without
    // rounding. The cap of 100 ends the loop if the lock is never released.
    while (made->isMoveLocked() && updates < 100) {
        creators_.update(0.125f);
        ++updates;
    }
    EXPECT_EQ(updates, 4);  // 0.5 s of flight
    EXPECT_FALSE(made->isSwapLocked());
    EXPECT_FALSE(made->isBeEffectMatchLocked());
    EXPECT_TRUE(made->NormalMatchEnable);
    // The piece is already free here, but the control holds the turn a little longer; the next
    // 0.05 s is enough to end that.
    EXPECT_FALSE(creators_.handleComplete());  // the landing's short hold
    creators_.update(0.05f);
    EXPECT_TRUE(creators_.handleComplete());
}

TEST_F(CollectionCreatorTest, AfterItsLastCreationTheCreatorLeavesTheBoard) {
    setBoard({"....", "....", "...."});
    ItemCollectionCreator* cc = creator(1, 2, 1);
    creationCell(0, 0);
    cc->setItemLevel(1);
    creators_.update(0.016f);
    EXPECT_EQ(cc->getRemainCollectionCreateNum(), 0);
    // The creator leaves the element count at once, while its parts stay on the board in the
    // matching state until the frames below have run.
    EXPECT_EQ(pool_.getElementCount(E::Ele_CollectionCreator), 0);
    for (const ItemMultiLinkRef& part : cc->getAllObject()) {
        EXPECT_EQ(part.get()->MatchState, MatchState::MatchState_Matching);
    }
    frames(10);
    // The four cells the creator covered: its own cell (1, 2), the one to the right and the two
    // below them.
    for (const CoordinateInt cell : {CoordinateInt(1, 2), {2, 2}, {2, 1}, {1, 1}}) {
        EXPECT_EQ(pool_.getItemsAtColumnRow(cell.column, cell.row)->getPiecesOrderItem(), nullptr);
    }
}

TEST_F(CollectionCreatorTest, WithoutUsableCellsAChargedCreatorWaitsAndDrawsNothing) {
    setBoard({"....", "....", "h..."});
    ItemCollectionCreator* cc = creator(1, 2, 2);
    creationCell(0, 0);  // a line piece stands there
    cc->setItemLevel(1);
    pool_.setChessBoardSeed(5);
    // The first value after seeding serves as a probe. If the update drew even once, the generator
    // would have moved on and the last check would see a later value.
    const std::int32_t firstDraw = pool_.Random();
    pool_.setChessBoardSeed(5);
    creators_.update(0.016f);
    EXPECT_TRUE(log_.made.empty());
    EXPECT_EQ(cc->ItemLevel(), 1);
    EXPECT_EQ(pool_.Random(), firstDraw);
}

}  // namespace collection_creator_test
}  // namespace m3
