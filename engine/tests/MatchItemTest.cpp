#include "engine/board/MatchItem.h"

#include "engine/blocks/ItemBase.h"
#include "engine/blocks/Pieces.h"
#include "engine/core/EngineContext.h"
#include "engine/core/MatchUUIDCreator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace m3 {
namespace match_item_test {

// A stand-in element kind whose answers a test sets.
class TestItem : public ItemBase {
public:
    TestItem(MatchUUIDCreator& ids, MyElement kind, OrderTypeEnum order, std::int32_t level = 1)
        : ItemBase(ids, ItemTypeEnum::ItemType_None, level) {
        // Both are set before any cell sees the item: a cell files an item by the order type it
        // has when added, and a later change does not move it to another layer.
        setElementType(kind);
        setOrderType(order);
    }

    // The getters from here to attachedPieces hand back the public fields below, so a test can
    // change an answer even after the item has gone into a cell.
    bool itemNeedEffectMatch() const override { return needEffectMatch; }
    bool getBreakJamSpread() const override { return breakJamSpread; }
    bool isFishFirstMatchTarget() const override { return fishFirst; }
    float itemMatchProcessTime() const override { return matchTime; }
    float itemMatchRecoverTime() const override { return recoverTime; }
    std::optional<CoordinateInt> fenceDirectionType() const override { return fenceSide; }
    PiecesRef attachedPieces() const override { return held; }
    // Counts the calls and releases nothing, so the item can still be read after the cell has
    // passed the deletion on.
    void onDelete() override { ++deleted; }

    bool needEffectMatch = false;
    bool breakJamSpread = false;
    bool fishFirst = false;
    float matchTime = 0.0f;
    float recoverTime = 0.0f;
    // A unit step towards the neighbouring cell, (0, 1) for the top side and (0, -1) for the
    // bottom. Empty means the item names no side.
    std::optional<CoordinateInt> fenceSide;
    // Refers to a piece without owning it. The piece may be destroyed first, and one of the tap
    // tests depends on that.
    PiecesRef held;
    int deleted = 0;
};

class MatchItemTest : public testing::Test {
protected:
    // Creates an item owned by the fixture but does not put it in a cell. The returned reference
    // stays valid while items_ grows, because a reallocation moves the unique_ptrs and not the
    // items they point to.
    TestItem& make(MyElement kind, OrderTypeEnum order, std::int32_t level = 1) {
        items_.push_back(std::make_unique<TestItem>(ids_, kind, order, level));
        return *items_.back();
    }
    // The cell's getWholeItems as a plain list, to compare.
    std::vector<ItemBase*> whole() const {
        // Copied into a std::vector so that EXPECT_EQ can compare it with a literal list. The
        // comparison includes the order, which several tests are about.
        const BlockVector<ItemBase*> items = cell_.getWholeItems();
        return {items.begin(), items.end()};
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The context and its scope exist before the first item and outlast the last one, and
    // the cell goes before the items it refers to.
    EngineContext context_;
    EngineContext::Scope scope_{context_};
    MatchUUIDCreator ids_;
    std::vector<std::unique_ptr<TestItem>> items_;  // the board model's part: it owns the items
    MatchItem cell_;
};

using O = OrderTypeEnum;
using E = MyElement;

TEST_F(MatchItemTest, ConstructedItemIsAnItemBlockWithItsKindAndLevel) {
    const ItemBase item(ids_, ItemTypeEnum::ItemType_Chocolate, 3);
    EXPECT_EQ(item.BlockType, BlockTypeEnum::Block_Item);
    EXPECT_EQ(item.ItemType, ItemTypeEnum::ItemType_Chocolate);
    EXPECT_EQ(item.ItemLevel(), 3);
    // Order type and element kind are no constructor arguments. Until a setter runs, as in
    // TestItem's constructor, they hold these starting values.
    EXPECT_EQ(item.OrderType(), O::OrderType_None);
    EXPECT_EQ(item.ElementType(), E::Ele_Init);
}

TEST_F(MatchItemTest, SecondTopItemReplacesTheFirstWhichThenCannotBeRemoved) {
    TestItem& first = make(E::Ele_Honey, O::OrderType_Top);
    TestItem& second = make(E::Ele_IceBrick, O::OrderType_Top);
    cell_.addItem(first);
    // The top layer has room for one item, so this add pushes the first out without any report.
    // Removing the first must then fail and leave the layer alone, since it now belongs to the
    // second.
    cell_.addItem(second);
    EXPECT_EQ(cell_.getTopOrderItem(), &second);
    EXPECT_FALSE(cell_.removeItem(&first));
    EXPECT_EQ(cell_.getTopOrderItem(), &second);
    EXPECT_TRUE(cell_.removeItem(&second));
    EXPECT_FALSE(cell_.isHaveTopOrderItem());
    // Null is an accepted argument and counts as an item that was not found.
    EXPECT_FALSE(cell_.removeItem(nullptr));
}

TEST_F(MatchItemTest, LayerlessItemIsKeptOnceAndRemovedOnce) {
    TestItem& spawner = make(E::Ele_PiecesCreate, O::OrderType_None);
    cell_.addItem(spawner);
    // addItems passes over the null and over the item that is already in the list, so one entry
    // remains and one removal is enough to empty the cell.
    cell_.addItems({&spawner, nullptr});
    EXPECT_EQ(whole(), std::vector<ItemBase*>{&spawner});
    EXPECT_TRUE(cell_.removeItem(&spawner));
    EXPECT_FALSE(cell_.removeItem(&spawner));
    EXPECT_TRUE(whole().empty());
}

TEST_F(MatchItemTest, RemoveLooksInTheLayerOfTheCurrentOrderType) {
    TestItem& item = make(E::Ele_Chocolate, O::OrderType_Pieces);
    cell_.addItem(item);
    // The item still lies in the pieces layer, but removeItem picks the place to search from the
    // order type the item has now. It finds the top layer empty and reports false. Code that
    // changes an order type therefore has to take the item out of the cell beforehand.
    item.setOrderType(O::OrderType_Top);
    EXPECT_FALSE(cell_.removeItem(&item));
    EXPECT_EQ(cell_.getPiecesOrderItem(), &item);
    // Now the search goes to the layerless list, where the item was never put, so it fails again.
    item.setOrderType(O::OrderType_None);
    EXPECT_FALSE(cell_.removeItem(&item));
}

TEST_F(MatchItemTest, CellWithOnlyAFenceHasNoLayerItemsButListsTheFence) {
    TestItem& fence = make(E::Ele_Fence, O::OrderType_None);
    fence.fenceSide = CoordinateInt(1, 0);
    cell_.addItem(fence);
    // This question looks at the three layers alone. A fence sits in the layerless list, so the
    // cell counts as having no layer items although getWholeItems returns one.
    EXPECT_TRUE(cell_.isNotAnyOrderItem());
    EXPECT_EQ(whole(), std::vector<ItemBase*>{&fence});
    // OrderType_None names no layer, so the answer is false even with a layerless item present.
    EXPECT_FALSE(cell_.isHaveFixedOrderTypeItem(O::OrderType_None));
    EXPECT_TRUE(cell_.isHaveItemFence({1, 0}));
    EXPECT_EQ(cell_.getItemFence({1, 0}), &fence);
    EXPECT_FALSE(cell_.isHaveItemFence({0, -1}));
}

TEST_F(MatchItemTest, FenceLookupTakesTheFirstFenceOnTheAskedSide) {
    // Stands in the list ahead of the real top fence and claims the same side, so a lookup that
    // compared sides without checking the element kind would return this one.
    TestItem& notFence = make(E::Ele_PiecesCreate, O::OrderType_None);
    notFence.fenceSide = CoordinateInt(0, 1);  // only fences count, whatever others answer
    TestItem& bottom = make(E::Ele_Fence, O::OrderType_None);
    bottom.fenceSide = CoordinateInt(0, -1);
    TestItem& top = make(E::Ele_Fence, O::OrderType_None);
    top.fenceSide = CoordinateInt(0, 1);
    cell_.addItems({&notFence, &bottom, &top});
    EXPECT_EQ(cell_.getItemFence({0, 1}), &top);
    EXPECT_EQ(cell_.getItemFence({0, -1}), &bottom);
    EXPECT_EQ(cell_.getItemFence({-1, 0}), nullptr);
}

TEST_F(MatchItemTest, WholeItemsAndFixedTypeLookupFollowTheirOrders) {
    TestItem& bottom = make(E::Ele_Ice, O::OrderType_Bottom);
    TestItem& pieces = make(E::Ele_Jam, O::OrderType_Pieces);
    TestItem& top = make(E::Ele_Jam, O::OrderType_Top);
    TestItem& other = make(E::Ele_Ice, O::OrderType_None);
    // Handed over in exactly the reverse of the expected listing, which shows that the result
    // follows the layers (bottom, pieces, top, then layerless) and not the order of adding.
    cell_.addItems({&other, &top, &pieces, &bottom});
    EXPECT_EQ(whole(), (std::vector<ItemBase*>{&bottom, &pieces, &top, &other}));
    EXPECT_EQ(cell_.getFixedTypeItem(E::Ele_Jam), &pieces);  // pieces layer before top
    EXPECT_EQ(cell_.getFixedTypeItem(E::Ele_Ice), &bottom);  // bottom before the others
    EXPECT_TRUE(cell_.isHaveFixedItem(E::Ele_Ice));
    EXPECT_FALSE(cell_.isHaveFixedItem(E::Ele_Fence));
    EXPECT_TRUE(cell_.isHaveFixedOrderTypeItem(O::OrderType_Bottom));
    EXPECT_FALSE(cell_.isNotAnyOrderItem());
}

TEST_F(MatchItemTest, TopItemForbidsSwapWhateverItsFlags) {
    TestItem& top = make(E::Ele_Vine, O::OrderType_Top);
    // The flag says swapping is allowed, yet being in the top layer is enough to forbid it.
    // Dropping is different and does follow the item's flag.
    top.setIsForbidPiecesSwap(false);
    EXPECT_FALSE(cell_.isHaveForbidPiecesSwap());
    cell_.addItem(top);
    EXPECT_TRUE(cell_.isHaveForbidPiecesSwap());
    EXPECT_FALSE(cell_.isHaveForbidPiecesDrop());
    // Changed while the item is already in the cell: the cell has to read the flag from the item
    // when asked, not keep a copy from the time of adding.
    top.setIsForbidPiecesDrop(true);
    EXPECT_TRUE(cell_.isHaveForbidPiecesDrop());
}

TEST_F(MatchItemTest, NormalMatchForbiddenAndCoverByTopKindAndLevel) {
    struct Case {
        MyElement kind;
        std::int32_t level;
        // forbid is the answer for the argument false, forbidLimited the one for true. With true,
        // a forbidding kind at level 0 no longer counts: Ele_Fly forbids both ways at level 1, but
        // at level 0 only for false. Covering does not need a level above 0, as Ele_Honey at level
        // 0 still covers, and a kind can forbid without covering, as Ele_Fly does.
        bool forbid, forbidLimited, cover;
    };
    const Case cases[] = {
        {E::Ele_Fly, 1, true, true, false},      {E::Ele_Fly, 0, true, false, false},
        {E::Ele_IceBrick, 2, true, true, true},  {E::Ele_Honey, 0, true, false, true},
        {E::Ele_Butter, 1, true, true, true},    {E::Ele_Vine, 1, false, false, false},
        {E::Ele_IceBox, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A new cell for each case keeps the top item of the previous case out of the answer.
        MatchItem cell;
        cell.addItem(make(c.kind, O::OrderType_Top, c.level));
        EXPECT_EQ(cell.isHaveForbidPiecesNormalMatch(false), c.forbid);
        EXPECT_EQ(cell.isHaveForbidPiecesNormalMatch(true), c.forbidLimited);
        EXPECT_EQ(cell.isHaveOverCoverPieces(), c.cover);
    }
    // A forbidding kind elsewhere than on top does not count.
    MatchItem cell;
    cell.addItem(make(E::Ele_Fly, O::OrderType_Pieces));
    EXPECT_FALSE(cell.isHaveForbidPiecesNormalMatch(false));
}

TEST_F(MatchItemTest, OccupyTerrainComesFromThePiecesLayerOrTop) {
    TestItem& bottom = make(E::Ele_Ice, O::OrderType_Bottom);
    // The bottom item carries the flag and is still not asked. The answer turns true when the top
    // item with the same flag arrives.
    bottom.IsOccupyTerrain = true;
    cell_.addItem(bottom);
    EXPECT_FALSE(cell_.isHaveOccupyTerrain());
    TestItem& top = make(E::Ele_Honey, O::OrderType_Top);
    top.IsOccupyTerrain = true;
    cell_.addItem(top);
    EXPECT_TRUE(cell_.isHaveOccupyTerrain());
}

TEST_F(MatchItemTest, FixtureQuestionsAskOnlyTheLayerlessItems) {
    // The kind is right but the layer is wrong: these questions search the layerless list, so an
    // Ele_Transmit_Out in the bottom layer goes unseen, also once the list has entries of its own.
    cell_.addItem(make(E::Ele_Transmit_Out, O::OrderType_Bottom));
    EXPECT_FALSE(cell_.isHaveTransmitOut());
    cell_.addItems(
        {&make(E::Ele_PiecesCreate, O::OrderType_None), &make(E::Ele_CollectOut, O::OrderType_None)});
    EXPECT_TRUE(cell_.isHavePiecesCreate());
    EXPECT_TRUE(cell_.isHaveCollectionHole());
    EXPECT_FALSE(cell_.isHaveTransmitOut());
}

TEST_F(MatchItemTest, LayerQuestionsSkipTheLayerlessItems) {
    TestItem& other = make(E::Ele_Fence, O::OrderType_None);
    // This item says yes to all three questions, but the cell puts them to its layers alone and
    // must keep answering no.
    other.needEffectMatch = other.breakJamSpread = other.fishFirst = true;
    cell_.addItem(other);
    EXPECT_FALSE(cell_.isHaveNeedEffectMatchItem());
    EXPECT_FALSE(cell_.isHaveBreakJamSpread());
    EXPECT_FALSE(cell_.isHaveFishFirstMatchTarget());

    // Each layer now holds an item that says yes to a different question, which shows that the
    // effect question reaches the bottom layer, the jam question the pieces layer and the fish
    // question the top layer.
    TestItem& bottom = make(E::Ele_Ice, O::OrderType_Bottom);
    bottom.needEffectMatch = true;
    TestItem& pieces = make(E::Ele_Lamp, O::OrderType_Pieces);
    pieces.breakJamSpread = true;
    TestItem& top = make(E::Ele_Honey, O::OrderType_Top);
    top.fishFirst = true;
    cell_.addItems({&bottom, &pieces, &top});
    EXPECT_TRUE(cell_.isHaveNeedEffectMatchItem());
    EXPECT_TRUE(cell_.isHaveBreakJamSpread());
    EXPECT_TRUE(cell_.isHaveFishFirstMatchTarget());
}

TEST_F(MatchItemTest, TapReachesTopItemUnlessItsHeldPieceIsDropping) {
    Pieces held(ids_);
    held.DropState = DropState::DropState_Dropping;
    // The rule behind the cases: a top item at rest takes the tap. If it is an Ele_Fly or
    // Ele_IceBox holding a dropping piece, nobody answers, not even the item in the pieces layer.
    // Ele_Honey answers whatever its held piece does. A top item that is busy matching lets the
    // tap through to the pieces layer.
    struct Case {
        MyElement topKind;
        bool holdsDroppingPiece;
        bool topAtRest;
        const char* answer;  // "top", "pieces" or "none"
    };
    const Case cases[] = {
        {E::Ele_Fly, true, true, "none"},       {E::Ele_IceBox, true, true, "none"},
        {E::Ele_Fly, false, true, "top"},       {E::Ele_Honey, true, true, "top"},
        {E::Ele_Honey, false, false, "pieces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.topKind) << " " << c.answer);
        // One held piece serves all the cases, so its state is set again in both directions on
        // each pass. Otherwise the dropping state of an earlier case would carry over.
        held.DropState = c.holdsDroppingPiece ? DropState::DropState_Dropping : DropState::DropState_None;
        TestItem& top = make(c.topKind, O::OrderType_Top);
        top.held = PiecesRef(&held);
        if (!c.topAtRest) {
            top.MatchState = MatchState::MatchState_Matching;
        }
        TestItem& pieces = make(E::Ele_Chocolate, O::OrderType_Pieces);
        MatchItem cell;
        cell.addItems({&top, &pieces});
        // The answers are wrapped in std::string because == on two const char pointers would
        // compare addresses and not text.
        const ItemBase* expected = std::string(c.answer) == "top"      ? &top
                                   : std::string(c.answer) == "pieces" ? &pieces
                                                                       : nullptr;
        EXPECT_EQ(cell.getClickRespondItemAtColumnRow(0, 0), expected);
    }
}

TEST_F(MatchItemTest, TapReachesPiecesLayerOnlyAtRestAndAHolderWithoutPieceAnswers) {
    TestItem& pieces = make(E::Ele_Egg, O::OrderType_Pieces);
    // The item is busy matching and nothing else lies in the cell, so the tap finds no taker and
    // the result is null.
    pieces.MatchState = MatchState::MatchState_Matching;
    cell_.addItem(pieces);
    EXPECT_EQ(cell_.getClickRespondItemAtColumnRow(0, 0), nullptr);

    // A fly whose piece was deleted holds nothing dropping: it answers instead of failing.
    TestItem& fly = make(E::Ele_Fly, O::OrderType_Top);
    {
        // This piece is destroyed at the closing brace, before the fly is tapped. The tap
        // therefore meets a reference whose piece no longer exists, and a raw pointer in its place
        // would dangle.
        Pieces gone(ids_);
        fly.held = PiecesRef(&gone);
    }
    cell_.addItem(fly);
    EXPECT_EQ(cell_.getClickRespondItemAtColumnRow(0, 0), &fly);
}

TEST_F(MatchItemTest, DefaultHitLowersLevelAndBreaksBelowOne) {
    // taken is the return value of the hit. Level 2 hit for 5 ends at 0, not at -3, and the item
    // starts matching; level 2 hit for 1 ends at 1 and the item lives on. An item below level 1
    // refuses the hit and keeps its state, so -1 stays -1.
    struct Case {
        std::int32_t level, decrease;
        float recoverTime;
        bool taken;
        std::int32_t levelAfter;
        MatchState state;
        MatchRecoverState recover;
    };
    // Recovery is for survivors: with a recover time of 0.3, going from 2 to 1 starts it, while
    // going from 1 to 0 breaks the item and does not. A time as small as 0.00001 counts as none.
    const Case cases[] = {
        {2, 1, 0.0f, true, 1, MatchState::MatchState_None, MatchRecoverState::MatchRecover_None},
        {2, 5, 0.0f, true, 0, MatchState::MatchState_Matching, MatchRecoverState::MatchRecover_None},
        {0, 1, 0.0f, false, 0, MatchState::MatchState_None, MatchRecoverState::MatchRecover_None},
        {-1, 1, 0.3f, false, -1, MatchState::MatchState_None, MatchRecoverState::MatchRecover_None},
        {2, 1, 0.3f, true, 1, MatchState::MatchState_None, MatchRecoverState::MatchRecover_Ing},
        {1, 1, 0.3f, true, 0, MatchState::MatchState_Matching, MatchRecoverState::MatchRecover_None},
        {2, 1, 0.00001f, true, 1, MatchState::MatchState_None, MatchRecoverState::MatchRecover_None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " decrease " << c.decrease << " recover " << c.recoverTime);
        TestItem& item = make(E::Ele_Chocolate, O::OrderType_Pieces, c.level);
        item.matchTime = 0.4f;
        item.recoverTime = c.recoverTime;
        EXPECT_EQ(item.itemMatchDecreaseLevel(c.decrease, MatchInfoDef(MatchTypeEnum::MatchType_Normal)),
                  c.taken);
        EXPECT_EQ(item.ItemLevel(), c.levelAfter);
        EXPECT_EQ(item.MatchState, c.state);
        EXPECT_EQ(item.MatchRecoverState, c.recover);
        // The process time is taken over from the item's 0.4 only when the hit breaks it. In the
        // other cases it stays at 0, and the recover time likewise stays at 0 unless recovery
        // began.
        EXPECT_FLOAT_EQ(item.MatchProcessTime, c.state == MatchState::MatchState_Matching ? 0.4f : 0.0f);
        EXPECT_FLOAT_EQ(item.MatchRecoverTime,
                        c.recover == MatchRecoverState::MatchRecover_Ing ? c.recoverTime : 0.0f);
    }
}

TEST_F(MatchItemTest, DeletedItemReadsAsAbsent) {
    // Owned by the test and not by the fixture, so that the items can be destroyed while the cell
    // still refers to them.
    auto owned = std::make_unique<TestItem>(ids_, E::Ele_Honey, O::OrderType_Top);
    auto fence = std::make_unique<TestItem>(ids_, E::Ele_Fence, O::OrderType_None);
    fence->fenceSide = CoordinateInt(0, 1);
    cell_.addItem(*owned);
    cell_.addItem(*fence);
    // The cell is not told about this. Its references have to turn empty by themselves, in the top
    // layer as well as in the layerless list.
    owned.reset();
    fence.reset();
    EXPECT_FALSE(cell_.isHaveTopOrderItem());
    EXPECT_FALSE(cell_.isHaveForbidPiecesSwap());
    EXPECT_FALSE(cell_.isHaveItemFence({0, 1}));
    EXPECT_TRUE(whole().empty());
    EXPECT_EQ(cell_.getClickRespondItemAtColumnRow(0, 0), nullptr);
}

TEST_F(MatchItemTest, ManyLayerlessItemsKeepOneEntryEachInOrderOfAddition) {
    // Past the few a cell usually holds the stack keeps a membership index; what it answers
    // must stay that of the plain list: each item once, in order, deleted ones absent.
    std::vector<std::unique_ptr<TestItem>> owned;
    std::vector<ItemBase*> expected;
    for (int i = 0; i < 2000; ++i) {
        owned.push_back(std::make_unique<TestItem>(ids_, E::Ele_PiecesCreate, O::OrderType_None));
        cell_.addItem(*owned.back());
        cell_.addItem(*owned.back());  // a second add keeps one entry
        // Adds an item from the middle of the list once more: at i = 9 that is owned[4]. A check
        // against just the last entry would let this duplicate through.
        if (i % 3 == 0) cell_.addItem(*owned[static_cast<std::size_t>(i / 2)]);
    }
    for (const auto& item : owned) expected.push_back(item.get());
    EXPECT_EQ(whole(), expected);

    // Delete every other item, then add new ones (which may reuse their addresses) and an old
    // one again: the deleted stay absent, the new go to the end, the old one is not repeated.
    std::vector<ItemBase*> kept;
    for (std::size_t i = 0; i < owned.size(); ++i) {
        // The even indexes go, which leaves 1000 of the 2000 items. The slots stay in place as
        // null pointers, so owned[1], owned[3] and owned[5], used further down, are still the same
        // living items.
        if (i % 2 == 0) {
            owned[i].reset();
        } else {
            kept.push_back(owned[i].get());
        }
    }
    for (int i = 0; i < 1500; ++i) {
        owned.push_back(std::make_unique<TestItem>(ids_, E::Ele_Fence, O::OrderType_None));
        cell_.addItem(*owned.back());
        kept.push_back(owned.back().get());
        // owned[1] survived the deletion, so adding it 1500 times must change nothing: it stays
        // the first entry of the list and appears once.
        cell_.addItem(*owned[1]);
    }
    EXPECT_EQ(whole(), kept);

    // Removing, and taking an entry out of the list directly (as the board model does for an
    // item that changed layer), both let the item be added again, at the end.
    ItemBase* removed = owned[3].get();
    EXPECT_TRUE(cell_.removeItem(removed));
    EXPECT_FALSE(cell_.removeItem(removed));
    ItemBase* taken = owned[5].get();
    auto& list = cell_.otherOrderItemList;
    // This bypasses the cell's methods, so nothing tells the membership index that the entry is
    // gone. The addItem below must still notice that the item is missing from the list and append
    // it. The erase keeps the other entries in their order, which the last comparison needs.
    list.erase(std::remove(list.begin(), list.end(), ItemRef(taken)), list.end());
    cell_.addItem(*removed);
    cell_.addItem(*taken);
    // kept is the expected list. Both items leave their old places and are appended in the order
    // of the two addItem calls, first removed, then taken.
    kept.erase(std::remove(kept.begin(), kept.end(), removed), kept.end());
    kept.erase(std::remove(kept.begin(), kept.end(), taken), kept.end());
    kept.push_back(removed);
    kept.push_back(taken);
    EXPECT_EQ(whole(), kept);
}

TEST_F(MatchItemTest, TransBoardTakesTheLayerItemsAndLeavesTheFixtures) {
    TestItem& bottom = make(E::Ele_Ice, O::OrderType_Bottom);
    TestItem& top = make(E::Ele_Honey, O::OrderType_Top);
    TestItem& fixture = make(E::Ele_PiecesCreate, O::OrderType_None);
    cell_.addItems({&top, &fixture, &bottom});
    std::vector<ItemBase*> moved;
    // The moved items come out in layer order, bottom before top, although the top one was added
    // first. The empty pieces layer adds no null entry.
    cell_.removeAwayWithTransBoard(moved);
    EXPECT_EQ(moved, (std::vector<ItemBase*>{&bottom, &top}));
    EXPECT_TRUE(cell_.isNotAnyOrderItem());
    EXPECT_EQ(whole(), std::vector<ItemBase*>{&fixture});
}

TEST_F(MatchItemTest, OnDeleteTellsEveryItemAndEmptiesTheStack) {
    TestItem& bottom = make(E::Ele_Ice, O::OrderType_Bottom);
    TestItem& pieces = make(E::Ele_Lamp, O::OrderType_Pieces);
    TestItem& fixture = make(E::Ele_Fence, O::OrderType_None);
    cell_.addItems({&bottom, &pieces, &fixture});
    cell_.onDelete();
    // The items themselves outlive the call: the cell empties its stack, but ownership stays with
    // the fixture, so the counters can be read here.
    EXPECT_EQ(bottom.deleted + pieces.deleted + fixture.deleted, 3);
    EXPECT_TRUE(whole().empty());
}

}  // namespace match_item_test
}  // namespace m3
