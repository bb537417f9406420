/*
 * Builds a small shop whose contents the tests know by heart, so that they can state exactly which
 * rows the store page must show. The constructor hands the catalogue to the base fixture, then
 * fills in the item table, the ordering lists and the scripted payment answers. A test changes
 * that shared state first and opens the page after, or asks the page for a rebuild when it is
 * already open. The static helpers then read the page's list back, either as kinds in order or as
 * one typed row.
 */
#pragma once

// The gold store's game: the store fixture with a catalogue of gold offers, gift packs, a special
// offer and the battle pass, an ordering configuration naming them, and item rows with timed
// boosters and unlimited lives.

#include "pages/store/Page_GoldStore.h"
#include "pages/store/tests/StoreFixture.h"

#include <string>
#include <vector>

namespace m3::testkit {

// The ids here are the ones the offers' content strings use. Prop_1 and InfiniteProp_1 have the
// same Type and SubType and differ in IsInfiniteProp, so type and subtype alone do not tell a
// timed booster from an ordinary one.
inline constexpr const char* kStoreItems = R"j({"TableName":"ConfigItem_TableData","Datas":[
{"Id":"Gold","Type":5,"SubType":0,"Name":"n","Icon":"icon_gold","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":1,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Prop_1","Type":1,"SubType":1,"Name":"n","Icon":"icon_prop_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":2,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Prop_2","Type":1,"SubType":2,"Name":"n","Icon":"icon_prop_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":3,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Prop_3","Type":1,"SubType":3,"Name":"n","Icon":"icon_prop_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":4,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Prop_4","Type":1,"SubType":4,"Name":"n","Icon":"icon_prop_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":5,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Prop_5","Type":1,"SubType":5,"Name":"n","Icon":"icon_prop_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":6,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"InfiniteProp_1","Type":1,"SubType":1,"Name":"n","Icon":"icon_infiniteprop_1","IsInfiniteProp":1,"Desc":"d","LevelLimit":0,"Order":7,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"InfiniteEnergy","Type":4,"SubType":0,"Name":"n","Icon":"icon_infiniteenergy","IsInfiniteProp":1,"Desc":"d","LevelLimit":0,"Order":8,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":""},
{"Id":"Head_1","Type":7,"SubType":0,"Name":"n","Icon":"head_1","IsInfiniteProp":0,"Desc":"d","LevelLimit":0,"Order":9,"FloatSpriteName":"","BattlePropConfigId":"","HeadConfigId":"Head_1"}]})j";

inline std::vector<nlohmann::json> goldStoreCatalogue() {
    auto pack = [](const std::string& name, const std::string& id, double usd, const std::string& content,
                   const std::string& type = "in_shop") {
        nlohmann::json p = storeProduct(name, id, usd, usd * 7, type, content);
        // The special offer has a title key of its own; the others derive theirs from the name, as
        // gold_1 gives shop_gold_1.
        p["title"] = name == "bundle_offer" ? "shop_offer_1" : "shop_" + name;
        p["logo"] = "shop_jinbi_03";
        return p;
    };
    return {pack("gold_1", "gold.1", 0.99, "Gold=100"),
            pack("gold_2", "gold.2", 4.99, "Gold=550"),
            pack("pack_1", "pack.1", 1.99, "Gold=200+Prop_1=1+InfiniteEnergy=1"),
            pack("pack_2", "pack.2", 9.99, "Gold=1200+Prop_1=2+Prop_2=2+Prop_3=1+Prop_4=1+Prop_5=1"),
            pack("pack_3", "pack.3", 19.99, "Gold=2600+Prop_1=3+InfiniteProp_1=2+InfiniteEnergy=2"),
            pack("bundle_offer", "offer.1", 0.99, "Gold=300+Prop_2=2", "special_offer"),
            pack("pass", "pass.1", 7.99, "Gold=0", "pass")};
}

class GoldStoreFixture : public StoreFixture {
protected:
    GoldStoreFixture() : StoreFixture(goldStoreCatalogue()) {
        openTables();
        putTable("ConfigItem_TableData", kStoreItems);
        // The ordering lists refer to offers by name (gold_1), while the payment scripts below use
        // the identifier (gold.1). Mixing the two up leaves an entry that matches nothing.
        front.sorting.coin = {"gold_1", "gold_2"};
        front.sorting.gift = {"pack_1", "pack_2", "pack_3"};
        // The pass sits third on purpose: it is not shown, so the first three rows become pack_1,
        // gold_2 and pack_2.
        front.sorting.shop_list["purchase_more_0.99"] = {"pack_1", "gold_2", "pass",
                                                         "pack_2", "pack_3", "gold_1"};
        front.sorting.shop_list["default"] = {"bundle_offer", "pack_1", "gold_2", "pack_2", "gold_1"};
        front.sorting.tag = {{"pack_2", "valuable"}, {"pack_3", "purple"}, {"bundle_offer", "purple"}};
        front.totalPaid = 1.0;  // no special offer unless a test says so
        // Only these two products have a scripted answer, so a test that buys another one must
        // script it first.
        payments.script("pack.1", {shop::PaymentStore::Outcome::Complete, "order-pack-1", "receipt-pack-1"});
        payments.script("gold.2", {shop::PaymentStore::Outcome::Complete, "order-gold-2", "receipt-gold-2"});
    }
    Page_GoldStore* openStore(ui::WindowArgs args = {}) {
        Page_GoldStore* store = open<Page_GoldStore>("Page_GoldStore", std::move(args));
        // The window may not exist right after the request, so this waits up to 40 frames of 0.05,
        // two seconds in all. On failure the log is printed and null returned, which callers must
        // check.
        for (int i = 0; i < 40 && !store; ++i) {
            frames(1, 0.05);
            store = page<Page_GoldStore>("Page_GoldStore");
        }
        if (!store)
            for (const plat::LogLine& line : platform().log().lines()) std::cerr << line.text << "\n";
        frames(10, 0.05);
        return store;
    }
    // The shown rows in list order, as their kind's value.
    static std::vector<int> shownKinds(const Page_GoldStore& store) {
        std::vector<int> kinds;
        if (LoopList_GoldStore* list = store.List())
            for (Sol_GoldStoreItemPar* row : list->GetSortedActiveItemList())
                if (row->Shown()) kinds.push_back(static_cast<int>(row->Data.GoldStoreItemType));
        return kinds;
    }
    // Counts only holders of the wanted kind, so nth = 1 with Package is the second pack, whatever
    // stands between. The result is null when there are too few, when the holder is empty or when
    // its row is not a Row.
    template <class Row>
    static Row* rowOf(const Page_GoldStore& store, EGoldStoreItemType kind, std::size_t nth = 0) {
        if (LoopList_GoldStore* list = store.List())
            for (Sol_GoldStoreItemPar* holder : list->GetSortedActiveItemList())
                if (holder->Data.GoldStoreItemType == kind)
                    if (nth-- == 0) return dynamic_cast<Row*>(holder->Shown());
        return nullptr;
    }
};

}  // namespace m3::testkit
