// What the gold store lists and in which order, over the recording shop rules.

#include "pages/store/GoldStoreEntries.h"

#include "pages/store/tests/TestShopFront.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace gold_store_entries_test {

using Kind = EGoldStoreItemType;

// The identifier follows from the name, "pack_1" giving "id.pack_1", which lets a test mark an
// item as purchased by writing its identifier out.
ShopInfo item(const std::string& name, const std::string& type = "in_shop") {
    ShopInfo info;
    info.name = name;
    info.identifier = "id." + name;
    info.type = type;
    return info;
}

// What an entry list reads as: "kind:name", the name empty without an item.
std::vector<std::string> read(const std::vector<ShopItemData>& datas) {
    // The number is the enum's value, so the expected strings depend on it: 1 pass, 2 novice pack,
    // 3 daily pack, 5 special offer, 6 pack, 7 gold, 8 more choices.
    std::vector<std::string> out;
    for (const ShopItemData& d : datas)
        out.push_back(std::to_string(static_cast<int>(d.GoldStoreItemType)) + ":" +
                      (d.ShopInfo ? d.ShopInfo->name : ""));
    return out;
}

// A small shop whose sorting lists decide the kind: names under coin are gold offers, names under
// gift are packs. "gold_3" is sorted but not in the shop, and "stray" is in the shop but in
// neither list.
class GoldStoreEntriesTest : public ::testing::Test {
protected:
    GoldStoreEntriesTest() {
        front.sorting.coin = {"gold_1", "gold_2", "gold_3"};
        front.sorting.gift = {"pack_1", "pack_2", "pack_3", "bundle_pack_2"};
        for (const char* name : {"gold_1", "gold_2", "pack_1", "pack_2", "pack_3", "bundle_pack_2", "stray"})
            front.shopInfos.push_back(item(name));
    }
    // Sets the order list under one key; the default key is the one read when no special offer is
    // on sale.
    void order(std::vector<std::string> names, const std::string& key = "purchase_more_0.99") {
        front.sorting.shop_list[key] = std::move(names);
    }
    testkit::TestShopFront front;
};

TEST_F(GoldStoreEntriesTest, PageOneKeepsTwoPacksAndOneGoldOfferInListOrderThenMoreChoices) {
    front.shopInfos.push_back(item("pass", "pass"));
    front.battlePassOnSale = true;
    // The pass counts as a pack: with pack_3 it fills the two pack places, so pack_1 and pack_2
    // drop off page one, as gold_1 does behind gold_2. Page two keeps all six and has no closing
    // row.
    order({"gold_2", "pass", "pack_3", "gold_1", "pack_1", "pack_2"});
    EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 1)),
              (std::vector<std::string>{"7:gold_2", "1:pass", "6:pack_3", "8:"}));
    EXPECT_EQ(
        read(GoldStoreEntries::GetShopItemData(front, 2)),
        (std::vector<std::string>{"7:gold_2", "1:pass", "6:pack_3", "7:gold_1", "6:pack_1", "6:pack_2"}));
}

TEST_F(GoldStoreEntriesTest, SpecialOffersOnSaleChooseTheDefaultListAndTakeThePlaceOfBundlePackTwo) {
    front.shopInfos.push_back(item("offer_1", "special_offer"));
    // The two lists differ in content, so the result shows which one was read. This one holds both
    // offer_1 and bundle_pack_2, to show that the latter is dropped while an offer is on sale.
    order({"offer_1", "bundle_pack_2", "pack_1"}, "default");
    order({"bundle_pack_2", "gold_1"}, "purchase_more_0.99");
    struct Case {
        const char* name;
        double paid;
        std::vector<std::string> page2;
    };
    // The limit lies between the two: at 0.98 the offer still counts as on sale, at exactly 0.99
    // it no longer does.
    const Case cases[] = {
        {"paid below 0.99", 0.98, {"5:offer_1", "6:pack_1"}},
        {"paid 0.99", 0.99, {"6:bundle_pack_2", "7:gold_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        front.totalPaid = c.paid;
        EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 2)), c.page2);
    }
    // Back below the limit, so only the purchase can take the offer off sale.
    front.totalPaid = 0;
    front.purchased.insert("id.offer_1");  // a bought offer is no longer on sale
    EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 2)),
              (std::vector<std::string>{"6:bundle_pack_2", "7:gold_1"}));
}

TEST_F(GoldStoreEntriesTest, AMissingOrderListFallsToTheOtherKeyThenToTheCollectedOrder) {
    order({"pack_2", "gold_1"}, "default");  // chosen key "purchase_more_0.99" is missing
    EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 2)),
              (std::vector<std::string>{"6:pack_2", "7:gold_1"}));
    // With no list left, packs come before gold although the shop holds the gold first; gold_3 and
    // "stray" do not appear.
    front.sorting.shop_list.clear();
    EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 2)),
              (std::vector<std::string>{"6:pack_1", "6:pack_2", "6:pack_3", "6:bundle_pack_2", "7:gold_1",
                                        "7:gold_2"}));
}

TEST_F(GoldStoreEntriesTest, LimitedPacksAreTheirOwnKindsAndUnnamedItemsAreNotShown) {
    // Limited packs come from fields of their own, not from shopInfos, yet they are placed by name
    // through the same order list.
    front.noobLimitPack = item("noob", "activity_3");
    front.dailyLimitPacks = {item("daily_1", "daily"), item("daily_2", "daily")};
    // "stray" has no kind and gives no entry, and the repeated gold_1 gives one. On page one
    // daily_2 and noob use up both pack places, so daily_1 is passed over while gold_1 still fits.
    order({"stray", "daily_2", "noob", "daily_1", "gold_1", "gold_1"});
    EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 2)),
              (std::vector<std::string>{"3:daily_2", "2:noob", "3:daily_1", "7:gold_1"}));
    EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 1)),
              (std::vector<std::string>{"3:daily_2", "2:noob", "7:gold_1", "8:"}));
}

TEST_F(GoldStoreEntriesTest, AnEmptyShopGivesNoEntriesAndNoMatchOnPageOneGivesTheMoreChoicesRowAlone) {
    // The shop still has items here, only none of this name, so page one keeps its closing row;
    // once shopInfos is cleared, that row goes too.
    order({"nothing"});
    EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 1)), (std::vector<std::string>{"8:"}));
    EXPECT_TRUE(GoldStoreEntries::GetShopItemData(front, 2).empty());
    front.shopInfos.clear();
    EXPECT_TRUE(GoldStoreEntries::GetShopItemData(front, 1).empty());
}

TEST_F(GoldStoreEntriesTest, TheFreeGiftHasNoRowSoItIsLeftOutWhereverItIsPlaced) {
    front.freeGift = true;
    order({"free_gift", "gold_1", "pack_1"});
    // Makes the gift's name move behind pack_1, so it is left out at its new place as well as at
    // the listed one.
    front.sorting.free_gift_disable_after = {"pack_1"};
    EXPECT_EQ(read(GoldStoreEntries::GetShopItemData(front, 2)),
              (std::vector<std::string>{"7:gold_1", "6:pack_1"}));
}

TEST_F(GoldStoreEntriesTest, TheFreeGiftNameMovesAfterTheFirstDisableAfterNamePresentElseToTheFront) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
        std::vector<std::string> disableAfter;
        std::vector<std::string> placed;
    };
    // The disable-after list sets the priority, not the order list: in the first case "x" is
    // absent and "c" comes next, so the gift goes behind "c" although "b" stands earlier in the
    // order.
    const Case cases[] = {
        {"after the first present",
         {"a", "free_gift", "b", "c"},
         {"x", "c", "b"},
         {"a", "b", "c", "free_gift"}},
        {"none present: the front", {"a", "b", "free_gift"}, {"x"}, {"free_gift", "a", "b"}},
        {"no free gift: unchanged", {"a", "b"}, {"a"}, {"a", "b"}},
        {"placed twice: the same", {"a", "b", "c", "free_gift"}, {"b"}, {"a", "b", "free_gift", "c"}},
        {"a name listed twice: after its first place",
         {"a", "b", "a", "free_gift"},
         {"a"},
         {"a", "free_gift", "b", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto once = GoldStoreEntries::PlaceFreeGift(c.order, c.disableAfter);
        EXPECT_EQ(once, c.placed);
        // Placing an already placed list must change nothing.
        EXPECT_EQ(GoldStoreEntries::PlaceFreeGift(once, c.disableAfter), c.placed);
    }
}

TEST_F(GoldStoreEntriesTest, FiveThousandItemsAreAllListedInTheOrderListsOrder) {
    constexpr int kItems = 5000;
    front.shopInfos.clear();
    front.sorting.coin.clear();
    front.sorting.gift.clear();
    std::vector<std::string> names;
    for (int i = 0; i < kItems; ++i) {
        // Even numbers become gold and odd ones packs, so the kinds alternate through the whole
        // list.
        const bool gold = i % 2 == 0;
        const std::string name = (gold ? "gold_" : "pack_") + std::to_string(i);
        front.shopInfos.push_back(item(name));
        (gold ? front.sorting.coin : front.sorting.gift).push_back(name);
        front.sorting.free_gift_disable_after.push_back("absent_" + std::to_string(i));
        names.push_back(name);
    }
    std::vector<std::string> reversed(names.rbegin(), names.rend());
    reversed.push_back("free_gift");
    // The one name that is present stands behind 5000 absent ones. It is "gold_0", the last item
    // of the reversed order, so the gift's name stays at the end and adds no entry.
    front.sorting.free_gift_disable_after.push_back(names.front());
    // Passed as a copy; the loop below still compares against reversed.
    order(reversed);
    GoldStoreEntries::Scratch scratch;
    std::vector<ShopItemData> entries;
    // The second round starts from the scratch and entries that page one left behind, so leftovers
    // of the shorter list would show.
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        SCOPED_TRACE(rebuild);
        GoldStoreEntries::GetShopItemData(front, 2, entries, scratch);
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(kItems));
        // One flag for the whole list gives a single failure and not thousands; the && also stops
        // before an entry without an item is read.
        bool inOrder = true;
        for (std::size_t i = 0; i < entries.size(); ++i)
            inOrder = inOrder && entries[i].ShopInfo && entries[i].ShopInfo->name == reversed[i];
        EXPECT_TRUE(inOrder);
        GoldStoreEntries::GetShopItemData(front, 1, entries, scratch);
        // The reversed order starts with 4999, a pack, then 4998, gold, then 4997, the second
        // pack.
        EXPECT_EQ(read(entries),
                  (std::vector<std::string>{"6:pack_4999", "7:gold_4998", "6:pack_4997", "8:"}));
    }
}

TEST_F(GoldStoreEntriesTest, ItemsSharingOneIdentifierEachKeepTheirOwnContentAcrossRebuilds) {
    constexpr int kItems = 5000;
    front.shopInfos.clear();
    std::vector<std::string> names;
    for (int i = 0; i < kItems; ++i) {
        ShopInfo info = item("pack_" + std::to_string(i));
        // All items share this identifier, so an entry matched by identifier alone would carry
        // another item's awards; the award text tells them apart.
        info.identifier = "same.id";
        info.awards = "Gold=" + std::to_string(i);
        front.shopInfos.push_back(info);
        front.sorting.gift.push_back(info.name);
        names.push_back(info.name);
    }
    order(names);
    GoldStoreEntries::Scratch scratch;
    std::vector<ShopItemData> entries;
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        SCOPED_TRACE(rebuild);
        // Rounds 0 and 1 rebuild an unchanged shop. Now the last item goes from "Gold=4999" to
        // "Gold=1", the text pack_1 already has, and its entry has to follow.
        if (rebuild == 2) front.shopInfos[kItems - 1].awards = "Gold=1";  // one changes
        GoldStoreEntries::GetShopItemData(front, 2, entries, scratch);
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(kItems));
        bool own = true;
        for (int i = 0; i < kItems; ++i)
            own = own && entries[static_cast<std::size_t>(i)].ShopInfo->awards ==
                             front.shopInfos[static_cast<std::size_t>(i)].awards;
        EXPECT_TRUE(own);
    }
}

// Every member of each entry's item, so a stale copy shows.
std::vector<std::string> readFully(const std::vector<ShopItemData>& datas) {
    std::vector<std::string> out;
    for (const ShopItemData& d : datas) {
        std::string line = std::to_string(static_cast<int>(d.GoldStoreItemType));
        // An entry without an item, such as the more-choices row, reads as its number alone.
        // Prices are written with six decimals, 2.5 as "2.500000".
        if (const ShopInfo* i = d.ShopInfo.get())
            line += "|" + i->identifier + "|" + i->name + "|" + i->title + "|" + i->awards + "|" +
                    std::to_string(i->price) + "|" + i->logo;
        out.push_back(std::move(line));
    }
    return out;
}

TEST_F(GoldStoreEntriesTest, AKeptScratchGivesWhatAFreshCallGivesAsTheShopChanges) {
    // "twin" is listed from the start but matches nothing until a later step adds that item.
    order({"gold_2", "pack_3", "gold_1", "pack_1", "pack_2", "twin"});
    GoldStoreEntries::Scratch scratch;
    std::vector<ShopItemData> kept;
    struct Step {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing and get the shop as
        // an argument.
        void (*change)(testkit::TestShopFront&);
    };
    // The steps build on each other, since all change the same front. Index 1 is gold_2 at first
    // and pack_1 once the first item is erased, so the twin is a copy of pack_1 and shares its
    // identifier.
    const Step steps[] = {
        {"as set up", [](testkit::TestShopFront&) {}},
        {"a title changed", [](testkit::TestShopFront& f) { f.shopInfos[1].title = "new title"; }},
        {"a price changed", [](testkit::TestShopFront& f) { f.shopInfos[1].price = 2.5; }},
        {"the award text changed", [](testkit::TestShopFront& f) { f.shopInfos[2].awards = "Gold=9"; }},
        {"an item gone", [](testkit::TestShopFront& f) { f.shopInfos.erase(f.shopInfos.begin()); }},
        {"two items of one identifier",
         [](testkit::TestShopFront& f) {
             ShopInfo twin = f.shopInfos[1];
             // Only the name differs; identifier, title, price and the changed award text stay
             // equal to those of pack_1.
             twin.name = "twin";
             f.shopInfos.push_back(twin);
             f.sorting.gift.push_back("twin");
         }},
        {"the twins swapped",
         [](testkit::TestShopFront& f) { std::swap(f.shopInfos[1], f.shopInfos.back()); }},
        {"the shop emptied", [](testkit::TestShopFront& f) { f.shopInfos.clear(); }},
        {"the shop refilled", [](testkit::TestShopFront& f) { f.shopInfos.push_back(item("gold_1")); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(front);
        // Both pages go through the same kept list and scratch, so each call starts from what the
        // other page left.
        for (const std::int32_t page : {1, 2}) {
            GoldStoreEntries::GetShopItemData(front, page, kept, scratch);
            // The expected value is a call without kept state, so no entries need to be written
            // out for each step.
            EXPECT_EQ(readFully(kept), readFully(GoldStoreEntries::GetShopItemData(front, page)));
        }
    }
}

}  // namespace gold_store_entries_test
}  // namespace m3
