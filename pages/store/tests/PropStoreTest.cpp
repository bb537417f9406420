// The booster store: its packs by price, a purchase with just enough gold, too little gold, one
// purchase per opening, and the message after it has closed.

#include "pages/store/Page_GoldStore.h"
#include "pages/store/Page_PropStore.h"
#include "pages/store/tests/StoreFixture.h"
#include "pages/store/tests/StoreRecords.h"

#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace prop_store_test {

// The rows are out of price order on purpose. Packs 2 and 3 share the price 120 so the tie order
// shows, and pack 4 sells another item so the filter on the item id shows. A Prop_1 store
// therefore lists packs 2, 3 and 1, and a Hammer store lists one row.
inline constexpr const char* kPacks = R"j({"TableName":"ConfigPropStore_TableData","Datas":[
{"Id":1,"PropID":"Prop_1","Price":300,"BuyCount":5},
{"Id":2,"PropID":"Prop_1","Price":120,"BuyCount":1},
{"Id":3,"PropID":"Prop_1","Price":120,"BuyCount":2},
{"Id":4,"PropID":"Hammer","Price":200,"BuyCount":3}]})j";

class PropStoreTest : public testkit::StoreFixture {
protected:
    // The pack table is put in place here, before any test opens the page that lists it.
    PropStoreTest() {
        openTables();
        putTable("ConfigPropStore_TableData", kPacks);
    }
    // Opens the page through the base fixture and then runs ten more frames of 0.05, half a second
    // of game time, before a test looks at it. The result is null when the page did not appear, so
    // callers assert on it first.
    Page_PropStore* openStore(ui::WindowArgs args) {
        auto* store = open<Page_PropStore>("Page_PropStore", std::move(args));
        frames(10, 0.05);
        return store;
    }
    // A reference to the stored balance. Assigning through it bypasses the player's services, so
    // setting up a test's gold leaves no change record.
    std::int32_t& gold() { return user->GetUserData().Gold; }
    // As a member of the derived class it is destroyed before the base fixture, so it detaches
    // from the user data before the base fixture is torn down.
    testkit::StoreRecords records{*user};
};

TEST_F(PropStoreTest, PacksShowCheapestFirstEqualPricesInTableOrderAndRowsAreReused) {
    auto* store = openStore({std::string("Prop_1"), ELevelType::Normal});
    ASSERT_NE(store, nullptr);
    std::vector<std::int32_t> ids;
    std::vector<std::string> prices;
    for (const auto& row : store->Rows()) {
        ids.push_back(row->Config->Id);
        prices.push_back(row->Txt_Price->text());
    }
    // Sorted by price the packs are 120, 120, 300. Pack 2 stands before pack 3 only because it
    // does so in the table.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(prices, (std::vector<std::string>{"120", "120", "300"}));
    EXPECT_EQ(store->Rows()[1]->Txt_PropCount->text(), "x2");
    plat::Node& list = *store->Tran_PropList.get();
    // The number of row nodes after three packs were shown is the yardstick for the next fill.
    const std::size_t made = list.childCount();
    // Filling the open page again with a one-pack item must neither add nor remove nodes: the
    // spare rows stay as children and are only switched off, which the count of active children
    // below shows.
    store->InitData({std::string("Hammer"), ELevelType::Normal});
    EXPECT_EQ(list.childCount(), made);
    std::size_t shown = 0;
    for (std::size_t i = 0; i < list.childCount(); ++i) shown += list.child(i).activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1U);
    // An item without packs gives an empty row list, not a null page or leftover rows.
    store->InitData({std::string("NotSold"), ELevelType::Normal});
    EXPECT_TRUE(store->Rows().empty());
}

// The level type is the optional second argument. Leaving it out, or passing a plain int such as
// 7, gives the same sprites as the Normal look.
TEST_F(PropStoreTest, TheLookFollowsTheLevelTypeAndAnythingElseIsNormal) {
    struct Case {
        const char* name;
        ui::WindowArgs args;
        const char* frame;
        const char* row;
    };
    const Case cases[] = {
        {"id alone", {std::string("Prop_1")}, "frame_com1_bg2", "live_frame_live_bg1"},
        {"not a level type", {std::string("Prop_1"), 7}, "frame_com1_bg2", "live_frame_live_bg1"},
        {"difficult",
         {std::string("Prop_1"), ELevelType::Difficult},
         "frame_hard_com1_bg2",
         "hard_shop_liebiao_bg"},
        {"endless",
         {std::string("Prop_1"), ELevelType::EndlessMode},
         "frame_superhard_com1_bg2",
         "superhard_shop_liebiao_bg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* store = openStore(c.args);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(spriteOf(store->Img_Frame1.get()), c.frame);
        ASSERT_FALSE(store->Rows().empty());
        EXPECT_EQ(spriteOf(store->Rows()[0]->Img_bg.get()), c.row);
        store->Btn_Close->press();
        // The next round opens a page under the same window name, so this one has to be gone
        // first.
        ASSERT_TRUE(waitClosed("Page_PropStore"));
    }
}

TEST_F(PropStoreTest, JustEnoughGoldBuysOncePerOpeningAndTheMessageComesAfterTheClose) {
    struct Case {
        std::int32_t gold;
        std::int32_t left;  // a second tap while closing would have bought again with 240
    };
    // Rows 0 and 1 both cost 120. With 120 the first purchase leaves 0. With 240 the second press
    // could be paid for as well, so 120 left over proves that it was ignored.
    for (const Case c : {Case{120, 0}, Case{240, 120}}) {
        SCOPED_TRACE(c.gold);
        gold() = c.gold;
        std::vector<std::int32_t> heard;
        // Starts as true, so the final check for false also fails when the message never arrives.
        bool openWhenHeard = true;
        const MessageHandler listener = MessageHandler::Keyed(this, "bought", [&](const IMessage& m) {
            // The pointer form of any_cast yields null for another payload type. Such a message
            // adds no id, and the comparison with the expected list then fails.
            if (const auto* row = std::any_cast<ConfigPropStore>(&m.Data)) heard.push_back(row->Id);
            openWhenHeard = windows->ExistWindow("Page_PropStore");
        });
        MessageDispatcher::AddListener(Page_PropStore::BUY_PROP_COMPLETE, listener);
        auto* store = openStore({std::string("Prop_1"), ELevelType::Normal});
        ASSERT_NE(store, nullptr);
        const std::int32_t before = user->GetItemCount("Prop_1");
        store->Rows()[0]->Btn_Buy->press();
        // No frame runs between the two presses, so the second reaches the page before its window
        // can have closed.
        store->Rows()[1]->Btn_Buy->press();
        ASSERT_TRUE(waitClosed("Page_PropStore"));
        // The listener stays for three more frames after the window is gone, long enough to hear a
        // message sent after the close and to catch a second one.
        frames(3, 0.05);
        MessageDispatcher::RemoveListener(Page_PropStore::BUY_PROP_COMPLETE, listener);
        EXPECT_EQ(gold(), c.left);
        // Row 0 is pack 2, whose BuyCount is 1.
        EXPECT_EQ(user->GetItemCount("Prop_1"), before + 1);
        EXPECT_EQ(heard, std::vector<std::int32_t>{2});
        EXPECT_FALSE(openWhenHeard);
    }
}

TEST_F(PropStoreTest, APurchaseSpendsTheGoldAndGrantsTheBoostersUnderTheirRecordsAndRecordsTheTrade) {
    struct Case {
        std::size_t row;
        std::int32_t id, price, count;
    };
    // The row index counts in price order: row 1 is pack 3 (120 gold for 2) and row 2 is pack 1
    // (300 gold for 5).
    for (const Case c : {Case{1, 3, 120, 2}, Case{2, 1, 300, 5}}) {
        SCOPED_TRACE(c.id);
        gold() = 1000;
        // The lists below are compared whole, so records of the previous round must be dropped
        // before the page opens.
        records.Clear();
        auto* store = openStore({std::string("Prop_1"), ELevelType::Difficult});
        ASSERT_NE(store, nullptr);
        ASSERT_GT(store->Rows().size(), c.row);
        store->Rows()[c.row]->Btn_Buy->press();
        ASSERT_TRUE(waitClosed("Page_PropStore"));
        // The order matters: the gold goes first and the item follows. For row 1 that is -120 gold
        // naming Prop_1 and 2, then a gain of 2 Prop_1.
        EXPECT_EQ(records.Changes(),
                  (std::vector<testkit::ChangeRecord>{{"gold", 79, -c.price, "Prop_1", c.count},
                                                      {"Prop_1", 23, c.count, "", 0}}));
        // The trade gives the cost as a positive number, unlike the gold change, and ends with the
        // pack's id. For row 1 the last three values are 2, 120 and 3.
        EXPECT_EQ(records.Trades(),
                  (std::vector<testkit::TradeRecord>{{86, 87, "Prop_1", "n", c.count, c.price, c.id}}));
    }
}

TEST_F(PropStoreTest, TooLittleGoldOpensTheGoldStoresFullPageAndKeepsTheBoosterStore) {
    // One less than the cheapest Prop_1 pack, which costs 120.
    gold() = 119;
    auto* store = openStore({std::string("Prop_1"), ELevelType::Difficult});
    ASSERT_NE(store, nullptr);
    store->Rows()[0]->Btn_Buy->press();
    frames(10, 0.05);
    EXPECT_EQ(gold(), 119);
    EXPECT_TRUE(records.Trades().empty());
    // Other changes are tolerated here. Only one with source 79, under which a purchase spends its
    // gold, would be wrong.
    for (const testkit::ChangeRecord& change : records.Changes()) EXPECT_NE(change.source, 79);
    EXPECT_TRUE(windows->ExistWindow("Page_PropStore"));
    auto* goldStore = page<Page_GoldStore>("Page_GoldStore");
    ASSERT_NE(goldStore, nullptr);
    EXPECT_EQ(goldStore->pageIndex, 2);
    // The booster store was opened for a Difficult level, and the gold store it opens has to take
    // over that look.
    EXPECT_EQ(spriteOf(goldStore->Img_Top.get()), "hard_shop_top_bg");
}

}  // namespace prop_store_test
}  // namespace m3
