// The gold store page over the recording shop rules and the payment stand-in: its looks, its two
// pages, a purchase through the rules to the award page, rebuilds, and the rows it shows.

#include "pages/rewards/BadgeWidgets.h"
#include "pages/rewards/Page_PurchaseSuccessAward.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/store/GoldStoreEntries.h"
#include "pages/store/LimitPackRow.h"
#include "pages/store/Sol_GoldStoreItem.h"
#include "pages/store/Sol_GoldStoreItemAward.h"
#include "pages/store/Sol_GoldStoreItem_DailyLimitPack.h"
#include "pages/store/Sol_GoldStoreItem_MoreChoice.h"
#include "pages/store/Sol_GoldStoreItem_SingleGold.h"
#include "pages/store/Sol_Shop.h"
#include "pages/store/tests/GoldStoreFixture.h"
#include "pages/store/tests/StoreRecords.h"

#include "device/CustomTimer.h"
#include "ui/framework/MyGridLayoutGroup.h"

#include "core/app/MessageDispatcher.h"

#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlColor.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3 {
namespace gold_store_page_test {

using Kind = EGoldStoreItemType;

// Each test gets its own fixture, so changes to the shop or the payments do not leak from one test
// to the next.
class GoldStorePageTest : public testkit::GoldStoreFixture {
protected:
    static plat::Vec2 placeOf(const plat::Node* node) {
        const auto* rect = node ? node->getComponent<plat::RectTransform>() : nullptr;
        // A missing node or rectangle gives (-1, -1), a place no test expects, so the comparison
        // fails instead of crashing.
        return rect ? rect->anchoredPosition() : plat::Vec2{-1, -1};
    }
    // Built after the base class, which it needs because it dereferences the user at once.
    testkit::StoreRecords records{*user};
};

TEST_F(GoldStorePageTest, EachLevelTypeHasItsLookAndTheBonusLevelKeepsTheTemplates) {
    struct Case {
        const char* name;
        ui::WindowArgs args;
        const char* top;
        const char* close;
        const char* title;
    };
    // The first argument picks the look and the second the page. Endless shares the super hard
    // look, while no arguments, a bonus level and a first argument of the wrong type all end up
    // with the same default sprites and title colour.
    const Case cases[] = {
        {"no arguments", {}, "common_frame_qp_4", "common_button_qp_close", "#f3e8ab"},
        {"difficult", {ELevelType::Difficult, 1}, "hard_shop_top_bg", "hard_shop_btn_close", "#ffe3e3"},
        {"super hard",
         {ELevelType::SuperHard, 1},
         "superhard_shop_top_bg",
         "superhard_shop_btn_close",
         "#ffcde1"},
        {"endless",
         {ELevelType::EndlessMode, 1},
         "superhard_shop_top_bg",
         "superhard_shop_btn_close",
         "#ffcde1"},
        {"bonus", {ELevelType::Bonus, 1}, "common_frame_qp_4", "common_button_qp_close", "#f3e8ab"},
        {"not a level type", {std::string("x"), 1}, "common_frame_qp_4", "common_button_qp_close", "#f3e8ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page_GoldStore* store = openStore(c.args);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(spriteOf(store->Img_Top.get()), c.top);
        EXPECT_EQ(spriteOf(store->Btn_Close->node().getComponent<plat::Image>()), c.close);
        EXPECT_EQ(store->Txt_Title->color(), plat::colorFromHtml(c.title).value());
        EXPECT_EQ(store->pageIndex, 1);
        // The page must be fully closed before the next round, so that the next look comes from a
        // new opening with its own arguments.
        store->Btn_Close->press();
        ASSERT_TRUE(waitClosed("Page_GoldStore"));
    }
}

TEST_F(GoldStorePageTest, PageOneShowsTwoPacksAndAGoldOfferThenMoreChoicesOpensEverything) {
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    // The numbers are EGoldStoreItemType values: 5 a limited pack, 6 a pack, 7 a gold offer, 8 the
    // row that leads to more choices. From the list pack_1, gold_2, pass, pack_2 and so on, page
    // one skips the pass and takes three offers, giving 6, 7, 6 and then 8.
    EXPECT_EQ(shownKinds(*store), (std::vector<int>{6, 7, 6, 8}));
    auto* more = rowOf<Sol_GoldStoreItem_MoreChoice>(*store, Kind::MoreChoice);
    ASSERT_NE(more, nullptr);
    more->Btn_More->press();
    frames(10, 0.05);
    EXPECT_EQ(store->pageIndex, 2);
    // Six names are listed and the pass drops out, leaving pack_1, gold_2, pack_2, pack_3 and
    // gold_1. Page two has no row for more choices, so gold_1 is the last entry.
    ASSERT_EQ(store->Entries().size(), 5U);  // the pass is not on sale
    EXPECT_EQ(store->Entries()[4].ShopInfo->name, "gold_1");
}

TEST_F(GoldStorePageTest, EachOpeningRecordsAShopVisitAndTheMoreButtonRecordsItsTap) {
    using Clicks = std::vector<testkit::ClickRecord>;
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(records.Clicks(), (Clicks{{142, {1}}}));
    store->ReloadGoldStoreData();  // a rebuild is no visit
    EXPECT_EQ(records.Clicks(), (Clicks{{142, {1}}}));
    auto* more = rowOf<Sol_GoldStoreItem_MoreChoice>(*store, Kind::MoreChoice);
    ASSERT_NE(more, nullptr);
    more->Btn_More->press();
    // The tap adds its own record, 108 with no values, and no second visit, although the page
    // changes to its second view. The records are read without running a frame, so they must be
    // written during the press itself.
    EXPECT_EQ(records.Clicks(), (Clicks{{142, {1}}, {108, {}}}));
    EXPECT_EQ(store->Entries().size(), 5U);
    store->Btn_Close->press();
    ASSERT_TRUE(waitClosed("Page_GoldStore"));
    ASSERT_NE(openStore({ELevelType::Difficult, 2}), nullptr);
    // Opening straight on page two still records 142 with the value 1, so that value is not the
    // page index.
    EXPECT_EQ(records.Clicks(), (Clicks{{142, {1}}, {108, {}}, {142, {1}}}));
}

TEST_F(GoldStorePageTest, RowsSlideInFromTheRightInTurnAndPageTwoKeepsItsFirstTwoRowsStill) {
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    const plat::Node* canvas = platform().scenes().activeScene().findByName("RootCanvas");
    ASSERT_NE(canvas, nullptr);
    // Rows begin 50 units short of the canvas width. It is measured from the live canvas, so the
    // expectation follows whatever size the test screen has.
    const float start = canvas->getComponent<plat::RectTransform>()->rect().width - 50.0F;
    const auto xs = [&] {
        std::vector<float> at;
        for (Sol_GoldStoreItemPar* row : store->List()->GetSortedActiveItemList())
            at.push_back(placeOf(row->Tran_Par.get()).x);
        return at;
    };
    struct Case {
        const char* name;
        std::int32_t page;
        // Page one staggers its rows by 0.05 s from the first. On page two the first two stay put
        // and the stagger starts with the third row, so its delay is 0 again.
        std::vector<float> delays;  // by shown row; negative: the row does not move
    };
    const Case cases[] = {
        {"page 1", 1, {0.0F, 0.05F, 0.1F, 0.15F}},
        {"page 2", 2, {-1.0F, -1.0F, 0.0F, 0.05F, 0.1F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling InitData directly lets the test read the positions before any frame has moved
        // them. Going through openStore would not do, since it runs frames before it returns.
        store->InitData(c.page, true);
        std::vector<float> at = xs();
        ASSERT_GE(at.size(), 3U);  // the rows that fit the list's view
        // The list keeps holders only for rows near its view, so fewer rows than delays is fine.
        // More would read past the end of the delays.
        ASSERT_LE(at.size(), c.delays.size());
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_FLOAT_EQ(at[i], c.delays[i] < 0 ? 0.0F : start) << i;
        bool overshot = false;
        // The frame runs first in each pass, so t is the time already elapsed. The loop ends just
        // under 0.7 s, later than the last row's limit of 0.15 + 0.41 = 0.56 s, so every row is
        // also checked at rest.
        for (double t = 0.01; t < 0.7; t += 0.01) {
            frames(1, 0.01);
            at = xs();
            for (std::size_t i = 0; i < at.size(); ++i) {
                if (c.delays[i] < 0) {
                    EXPECT_FLOAT_EQ(at[i], 0.0F) << i;
                } else if (t < c.delays[i] - 0.005) {
                    EXPECT_FLOAT_EQ(at[i], start) << i << " at " << t;
                } else if (t > c.delays[i] + 0.41) {
                    EXPECT_FLOAT_EQ(at[i], 0.0F) << i << " at " << t;
                }
                overshot = overshot || at[i] < 0.0F;
            }
        }
        EXPECT_TRUE(overshot);  // the slide eases out past its place and back
    }
    store->ReloadGoldStoreData();  // a rebuild does not slide
    // Read with no frame in between: a rebuild must put rows in place at once, or a purchase would
    // send the whole list sliding again.
    for (float x : xs()) EXPECT_FLOAT_EQ(x, 0.0F);
}

TEST_F(GoldStorePageTest, WhileAdvertsMayShowTheStripSaysSoAndTheListStartsBelowIt) {
    struct Case {
        bool adverts;
        float top;
    };
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    const auto* holder = store->solShop->node().getComponent<plat::RectTransform>();
    ASSERT_NE(holder, nullptr);
    // Twice over, so that each case follows the other.
    for (const Case c :
         {Case{true, -335.0F}, Case{false, -190.0F}, Case{true, -335.0F}, Case{false, -190.0F}}) {
        SCOPED_TRACE(c.adverts);
        // The page is not told of this change by itself; it reads the flag during the rebuild that
        // follows.
        front.interstitialAds = c.adverts;
        store->ReloadGoldStoreData();
        EXPECT_EQ(store->Tran_Noads->activeSelf(), c.adverts);
        // offsetMax.y is measured down from the top anchor, so the strip pushes the list's top
        // edge 145 units lower, from -190 to -335. The bottom edge must not move, which is why
        // offsetMin is checked too.
        EXPECT_EQ(holder->offsetMax(), (plat::Vec2{0.0F, c.top}));
        EXPECT_EQ(holder->offsetMin(), (plat::Vec2{0.0F, 0.0F}));
    }
    // The last case above left adverts off, so they are switched on again before the strip's text
    // is read.
    front.interstitialAds = true;
    store->ReloadGoldStoreData();
    const auto* text = store->Tran_Noads->find("Txt_Noads");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getComponent<plat::Text>()->text(), "Buy anything to remove the ads between levels");
}

TEST_F(GoldStorePageTest, AShopOfFiveThousandItemsListsThemAllWithTheViewsTheScreenNeeds) {
    // Copied by value before the list is cleared, so the model does not depend on an entry that is
    // about to go.
    const ShopInfo model = *info("gold.2");
    front.shopInfos.clear();
    std::vector<std::string> order;
    for (int i = 0; i < 5000; ++i) {
        ShopInfo item = model;
        item.name = "gold_x" + std::to_string(i);
        item.identifier = "gold.x" + std::to_string(i);
        front.shopInfos.push_back(item);
        front.sorting.coin.push_back(item.name);
        order.push_back(item.name);
    }
    front.sorting.shop_list["purchase_more_0.99"] = order;
    // Opened on page two, because page one would cut the list down to a few offers.
    Page_GoldStore* store = openStore(ui::WindowArgs{ELevelType::Normal, 2});
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->Entries().size(), 5000U);
    const std::size_t views = store->List()->ItemViewCount();
    // The bound is on holder views, not entries: 5000 entries must be served by at most 16 views.
    // The second count after a rebuild shows that views are reused and do not pile up.
    EXPECT_LE(views, 16U);
    store->ReloadGoldStoreData();
    EXPECT_EQ(store->List()->ItemViewCount(), views);
    EXPECT_EQ(shownKinds(*store).front(), 7);
}

TEST_F(GoldStorePageTest, AnEmptyShopShowsTheSpinnerUntilTheCatalogueArrives) {
    const std::vector<ShopInfo> kept = front.shopInfos;
    // Emptied before the page opens, so that its first build finds nothing to list.
    front.shopInfos.clear();
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Tran_CircleLoading->activeSelf());
    EXPECT_FALSE(store->solShop->node().activeSelf());
    // The test never calls ReloadGoldStoreData here, so the rows can only appear because the page
    // hears that the catalogue has arrived. The final size check shows that the shop's list was
    // filled again.
    pay->ProductionListReady({});  // the catalogue is read again and the page told
    frames(5, 0.05);
    EXPECT_FALSE(store->Tran_CircleLoading->activeSelf());
    EXPECT_EQ(shownKinds(*store), (std::vector<int>{6, 7, 6, 8}));
    EXPECT_EQ(front.shopInfos.size(), kept.size());
}

TEST_F(GoldStorePageTest, ABuyGoesThroughTheRulesOnceAndOpensTheAwardPageWithThePacksPile) {
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    // Taken before the purchase, as the gain is checked as a difference and not as a fixed
    // balance.
    const std::int32_t before = user->GetUserData().Gold;
    auto* pack = rowOf<Sol_GoldStoreItem>(*store, Kind::Package);
    ASSERT_NE(pack, nullptr);
    // The fixture scripts an immediate success for pack.1. A new payment store with a Silent
    // answer holds the order instead, which gives the second tap a pending purchase to run into.
    payments = shop::PaymentStore(storeFolder.path());  // the store answers this one later
    payments.script("pack.1", {shop::PaymentStore::Outcome::Silent});
    pack->Btn_Buy->press();
    pack->Btn_Buy->press();  // a second tap while the first is pending buys nothing more
    // One held payment after two taps is the proof that the second tap did not reach the payment
    // store.
    EXPECT_EQ(payments.heldCount(), 1U);
    ASSERT_TRUE(payments.answerHeld("pack.1", {shop::PaymentStore::Outcome::Complete, "order-pack", "r"}));
    auto* award = open<Page_PurchaseSuccessAward>("Page_PurchaseSuccessAward");
    for (int i = 0; i < 30 && !award; ++i) {
        frames(1, 0.05);
        award = page<Page_PurchaseSuccessAward>("Page_PurchaseSuccessAward");
    }
    ASSERT_NE(award, nullptr);
    // Two starts are expected next to a single grant, so the number of starts must not be read as
    // the number of purchases.
    EXPECT_EQ(front.StartedTypes(),
              (std::vector<std::int32_t>{ShopFront::RECORD_IN_APP, ShopFront::RECORD_IN_APP}));
    ASSERT_EQ(front.Grants().size(), 1U);
    // pack_1 holds Gold=200. A grant made twice would show here as 400.
    EXPECT_EQ(user->GetUserData().Gold, before + 200);
    // One payment is still open at this point, although the grant is made and the award page is
    // up.
    EXPECT_EQ(payments.open().size(), 1U);
}

TEST_F(GoldStorePageTest, TheAwardPageShowsTheGoldWithTheOffersOwnPileOrTheSmallestWhenItHasNone) {
    struct Case {
        const char* logo;
        const char* pile;
    };
    for (const Case c : {Case{"shop_jinbi_04", "shop_jinbi_04"}, Case{"", "shop_jinbi_01"}}) {
        SCOPED_TRACE(c.pile);
        // The logo is changed before the page opens, so the row and the purchase made from it both
        // see the new value.
        for (ShopInfo& item : front.shopInfos)
            if (item.identifier == "gold.2") item.logo = c.logo;
        // The order id is built from the pile's name, so the two rounds use different ids and the
        // second is not taken for a repeat of the first order.
        payments.script("gold.2",
                        {shop::PaymentStore::Outcome::Complete, std::string("order-") + c.pile, "r"});
        Page_GoldStore* store = openStore();
        ASSERT_NE(store, nullptr);
        auto* gold = rowOf<Sol_GoldStoreItem_SingleGold>(*store, Kind::Gold);
        ASSERT_NE(gold, nullptr);
        gold->Btn_Buy->press();
        Page_PurchaseSuccessAward* award = nullptr;
        // The award page opens some frames after the press, so it is polled for at most 1.5 s.
        for (int i = 0; i < 30 && !award; ++i) {
            frames(1, 0.05);
            award = page<Page_PurchaseSuccessAward>("Page_PurchaseSuccessAward");
        }
        ASSERT_NE(award, nullptr);
        ASSERT_EQ(award->AwardObjs().size(), 1U);
        auto* shown = dynamic_cast<Sol_Award*>(award->AwardObjs()[0].get());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Award.Id, "Gold");
        EXPECT_EQ(spriteOf(shown->Img_Icon.get()), c.pile);
        play(1.0);
        // Both pages are closed at the end of a round. A leftover award page would otherwise be
        // found by the next round's polling and checked against the wrong pile.
        award->OnContinueBtnClick();
        ASSERT_TRUE(waitClosed("Page_PurchaseSuccessAward"));
        store->Btn_Close->press();
        ASSERT_TRUE(waitClosed("Page_GoldStore"));
    }
}

TEST_F(GoldStorePageTest, ACompletionAfterTheStoreClosedStillOpensTheAwardPageAndLeavesTheListAlone) {
    payments = shop::PaymentStore(storeFolder.path());
    // The payment is held, so the store can be closed between the press and the answer.
    payments.script("gold.2", {shop::PaymentStore::Outcome::Silent});
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    auto* gold = rowOf<Sol_GoldStoreItem_SingleGold>(*store, Kind::Gold);
    ASSERT_NE(gold, nullptr);
    gold->Btn_Buy->press();
    frames(2, 0.05);
    store->Btn_Close->press();
    // The page has gone from here on, so neither store nor gold may be used again. What follows
    // goes through the window manager and the shop front instead.
    ASSERT_TRUE(waitClosed("Page_GoldStore"));
    ASSERT_TRUE(payments.answerHeld("gold.2", {shop::PaymentStore::Outcome::Complete, "order-after", "r"}));
    for (int i = 0; i < 30 && !windows->ExistWindow("Page_PurchaseSuccessAward"); ++i) frames(1, 0.05);
    EXPECT_TRUE(windows->ExistWindow("Page_PurchaseSuccessAward"));
    // The grant does not depend on the page that started the purchase, and it is still made just
    // once.
    EXPECT_EQ(front.Grants().size(), 1U);
}

TEST_F(GoldStorePageTest, AnOrderWithoutRewardsOpensNoAwardPageButTheListIsRebuilt) {
    for (ShopInfo& item : front.shopInfos)
        if (item.identifier == "gold.2") item.awards.clear();  // an item that grants nothing
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    auto* gold = rowOf<Sol_GoldStoreItem_SingleGold>(*store, Kind::Gold);
    ASSERT_NE(gold, nullptr);
    // A reference into the map, so erasing below changes the order the page will read. The erase
    // needs gold_2 to be in the list, which the fixture guarantees.
    auto& order = front.sorting.shop_list["purchase_more_0.99"];
    // Done after the page was built, so the rows on screen still include gold_2. The change can
    // only become visible through the rebuild that the purchase itself causes.
    order.erase(std::find(order.begin(), order.end(), "gold_2"));  // no longer listed once bought
    gold->Btn_Buy->press();
    frames(10, 0.05);
    EXPECT_FALSE(windows->ExistWindow("Page_PurchaseSuccessAward"));
    // Without gold_2 the first three offers are pack_1, pack_2 and gold_1, hence 6, 6, 7 and then
    // 8. An unchanged 6, 7, 6, 8 would mean that no rebuild took place.
    EXPECT_EQ(shownKinds(*store), (std::vector<int>{6, 6, 7, 8}));
}

TEST_F(GoldStorePageTest, PackRowsGroupTheirAwardsAndLayTheGroupsOut) {
    front.sorting.shop_list["purchase_more_0.99"] = {"pack_1", "pack_2", "pack_3"};
    Page_GoldStore* store = openStore(ui::WindowArgs{ELevelType::Normal, 2});
    ASSERT_NE(store, nullptr);
    // pack_1: gold, one item and unlimited lives: two groups, normal then lives.
    auto* two = rowOf<Sol_GoldStoreItem>(*store, Kind::Package, 0);
    ASSERT_NE(two, nullptr);
    // The gold of a pack goes into the row's number and forms no award group, which is why pack_1
    // has two groups and not three.
    EXPECT_EQ(two->Txt_Num->text(), "200");
    ASSERT_GE(two->sols.size(), 2U);
    EXPECT_EQ(two->sols[0]->type, EGoldStoreItemAwardType::Normal);
    EXPECT_EQ(two->sols[1]->type, EGoldStoreItemAwardType::InfiniteEnergy);
    EXPECT_EQ(placeOf(&two->sols[0]->node()), (plat::Vec2{-163, -5}));
    EXPECT_EQ(placeOf(&two->sols[1]->node()), (plat::Vec2{180, -5}));
    EXPECT_EQ(placeOf(&two->sols[1]->Txt_PropsTime->node()), (plat::Vec2{0, -95}));
    EXPECT_TRUE(two->sols[1]->Txt_PropsTime->node().activeSelf());
    EXPECT_FALSE(two->Tran_Valueable->activeSelf());
    // pack_2: five ordinary items show four, in one group at 1.2 with three a line.
    auto* one = rowOf<Sol_GoldStoreItem>(*store, Kind::Package, 1);
    ASSERT_NE(one, nullptr);
    std::size_t shownIcons = 0;
    // Counts icons that are switched on, since a group can hold more icon objects than it shows.
    for (auto& icon : one->sols[0]->sols) shownIcons += icon->node().activeSelf() ? 1 : 0;
    EXPECT_EQ(shownIcons, 4U);
    EXPECT_FLOAT_EQ(one->sols[0]->sols[0]->node().transform().localScale().x, 1.2F);
    EXPECT_EQ(one->sols[0]->group->constraintCount, 3);
    // The tag "valuable" given to pack_2 in the fixture becomes the text "Best value"; the
    // untagged pack_1 has this badge off.
    EXPECT_TRUE(one->Tran_Valueable->activeSelf());
    EXPECT_EQ(one->Txt_Valueable->text(), "Best value");
    // pack_3: three groups: the lives' icons at (0, 28), their clock hidden; "purple" is popular.
    auto* three = rowOf<Sol_GoldStoreItem>(*store, Kind::Package, 2);
    ASSERT_NE(three, nullptr);
    ASSERT_GE(three->sols.size(), 3U);
    EXPECT_EQ(three->sols[1]->type, EGoldStoreItemAwardType::InfiniteProp);
    EXPECT_EQ(placeOf(three->sols[2]->Tran_Award.get()), (plat::Vec2{0, 28}));
    EXPECT_FALSE(three->sols[2]->clock->node().activeSelf());
    EXPECT_EQ(three->Txt_Valueable->text(), "Popular");
    // A "purple" pack writes "Popular" into the same text as the best value badge. The separate
    // Tran_Popular object stays off even then.
    EXPECT_FALSE(three->Tran_Popular->activeSelf());
}

TEST_F(GoldStorePageTest, ASpecialOfferTakesTheDefaultOrderAndItsBadge) {
    // Nothing paid so far selects the "default" order, which starts with bundle_offer. With the
    // fixture's 1.0 the page uses the "purchase_more_0.99" order, which does not name that offer.
    front.totalPaid = 0;
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(shownKinds(*store), (std::vector<int>{5, 6, 7, 8}));
    auto* offer = rowOf<Sol_GoldStoreItem>(*store, Kind::LimitPack);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(spriteOf(offer->Img_Frame.get()), "shop_bg_1_1");
    // A limited pack shows its tag in Tran_ValueOff, where an ordinary pack uses Tran_Valueable.
    // Both read "Popular" for the tag "purple", so the test checks which of the two objects is on
    // as well as the text.
    EXPECT_TRUE(offer->Tran_ValueOff->activeSelf());
    EXPECT_FALSE(offer->Tran_Valueable->activeSelf());
    EXPECT_EQ(offer->Txt_ValueOff->text(), "Popular");
}

TEST_F(GoldStorePageTest, AHolderGivenAnotherKindHidesItsRowAndReusesItsOwnWhenItComesBack) {
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    LoopList_GoldStore* list = store->List();
    ASSERT_NE(list, nullptr);
    Sol_GoldStoreItemPar* holder = list->GetSortedActiveItemList().front();
    ASSERT_EQ(holder->Data.GoldStoreItemType, Kind::Package);
    // Kept to compare by address later: the holder must bring back this very row and not build
    // another of the same kind.
    GoldStoreItemBase* pack = holder->Shown();
    // Drives the holder directly, as the list does when it reuses one for another entry. The more
    // choices row takes no offer, so the null shop info is valid here.
    holder->OnInitData({nullptr, Kind::MoreChoice});
    EXPECT_FALSE(pack->node().activeSelf());
    // The first entry is pack_1, the same kind the holder started with, so its hidden row is shown
    // again.
    holder->OnInitData(store->Entries().front());
    EXPECT_EQ(holder->Shown(), pack);
    EXPECT_TRUE(pack->node().activeSelf());
    holder->OnInitData({nullptr, Kind::FreeGift});  // no row: the slot stays empty
    EXPECT_EQ(holder->Shown(), nullptr);
    const std::size_t views = list->ItemViewCount();
    for (int i = 0; i < 5; ++i) store->ReloadGoldStoreData();
    // Growth here would mean that each rebuild leaves its old holders behind.
    EXPECT_EQ(list->ItemViewCount(), views);  // rebuilds reuse the holders
}

TEST_F(GoldStorePageTest, EachRebuildShowsTheShopAsItIsNow) {
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    // The iterator is used after several rebuilds, so nothing in this test may add or remove
    // offers. Only the award text of the entry is changed.
    const auto gold = std::find_if(front.shopInfos.begin(), front.shopInfos.end(),
                                   [](const ShopInfo& info) { return info.name == "gold_2"; });
    ASSERT_NE(gold, front.shopInfos.end());
    const auto* before = rowOf<Sol_GoldStoreItem_SingleGold>(*store, Kind::Gold);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->Txt_Num->text(), "550");
    // Several rebuilds in a row, each after a change, and one without: the rows read the latest.
    for (const char* amount : {"600", "700", "700", "800", "900"}) {
        SCOPED_TRACE(amount);
        gold->awards = std::string("Gold=") + amount;
        store->ReloadGoldStoreData();
        // The row is looked up again after each rebuild, because the list may place the offer in a
        // different holder. No frame runs in between, so the number must be current as soon as the
        // rebuild returns.
        const auto* row = rowOf<Sol_GoldStoreItem_SingleGold>(*store, Kind::Gold);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Txt_Num->text(), amount);
    }
}

TEST_F(GoldStorePageTest, TheLivesClockLoopsAcrossRebuildsAndAfterItsGroupWasHidden) {
    front.sorting.shop_list["purchase_more_0.99"] = {"pack_1"};
    Page_GoldStore* store = openStore(ui::WindowArgs{ELevelType::Normal, 2});
    ASSERT_NE(store, nullptr);
    const auto clockOf = [&]() -> Sol_Clock_Yellow* {
        auto* row = rowOf<Sol_GoldStoreItem>(*store, Kind::Package, 0);
        // pack_1 has the ordinary group first and the lives second, so the clock is in group 1.
        // Null stands for a missing row or group and is caught by the assertion in the loop.
        return row && row->sols.size() >= 2 ? row->sols[1]->clock.get() : nullptr;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        store->ReloadGoldStoreData();
        Sol_Clock_Yellow* clock = clockOf();
        ASSERT_NE(clock, nullptr);
        EXPECT_TRUE(clock->node().activeInHierarchy());
        EXPECT_EQ(clock->State(), EClockState::Loop);
    }
    // Put to rest while shown, or hidden, the clock loops again at the next rebuild.
    Sol_Clock_Yellow* clock = clockOf();
    // The same clock pointer is used across the next two rebuilds, which relies on the row being
    // reused. Each one starts from a different state: first a clock at rest but visible, then one
    // whose node is off.
    clock->ResetState();
    store->ReloadGoldStoreData();
    EXPECT_EQ(clock->State(), EClockState::Loop);
    clock->node().setActive(false);
    store->ReloadGoldStoreData();
    EXPECT_TRUE(clock->node().activeSelf());
    EXPECT_EQ(clock->State(), EClockState::Loop);
}

TEST_F(GoldStorePageTest, TheTimeLeftShowsHoursUpToADayAndDaysWithHoursAbove) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // 3661 is one hour, one minute and one second. Exactly 86400 still counts as hours, and one
    // second more switches to days, where minutes and seconds are dropped: 86401 reads 1d 0h, and
    // 90000, a day and 3600 seconds, reads 1d 1h.
    for (const Case& c : {Case{0, "00:00:00"}, Case{3661, "01:01:01"}, Case{86400, "24:00:00"},
                          Case{86401, "1d 0h"}, Case{90000, "1d 1h"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(LimitPackTimeText(c.seconds), c.text);
    }
}

TEST_F(GoldStorePageTest, ADailyPackRowShowsItsLevelsBoxItsGoldByTypeAndDropsItsListenerWhenReused) {
    ShopInfo daily;
    daily.name = "daily_1";
    daily.identifier = "daily.1";
    daily.type = "daily";
    // Gold stands second on purpose. The row must find it by type to show 300; taking the first
    // award would show 2.
    daily.awards = "Prop_1=2+Gold=300";
    front.dailyLimitPacks = {daily};
    front.dailyLevels["daily_1"] = 2;
    front.dailyDiscounts["daily_1"] = "50%";
    // Placed at the front so that it is among the few offers page one shows.
    front.sorting.shop_list["purchase_more_0.99"].insert(
        front.sorting.shop_list["purchase_more_0.99"].begin(), "daily_1");
    CustomTimer countdowns(platform().time().clock(), platform().prefs());
    user->SetCountdownTimer(&countdowns);
    // Takes the timer away from the user when the test ends, also when an assertion returns early.
    // It is declared after countdowns and so destroyed before it, which means the user never holds
    // a pointer to a dead timer.
    struct Unset {
        UserDataManager* user;
        ~Unset() { user->SetCountdownTimer(nullptr); }
    } unset{user};
    // Two seconds above a day: after one second 86401 are left, which still reads as days.
    // Starting at 86401 would land on exactly a day and read 24:00:00.
    countdowns.SetTimerListener("DAILY_LIMIT_PACK_FLAG", 86402);
    Page_GoldStore* store = openStore();
    ASSERT_NE(store, nullptr);
    auto* row = rowOf<Sol_GoldStoreItem_DailyLimitPack>(*store, Kind::DailyLimitPack);
    ASSERT_NE(row, nullptr);
    // The box sprite follows the level 2 set for daily_1 above.
    EXPECT_EQ(spriteOf(row->Img_Box.get()), "jrxs_02");
    EXPECT_EQ(row->Txt_Num->text(), "300");
    EXPECT_TRUE(row->Tran_ValueOff->activeSelf());
    ASSERT_FALSE(row->awardSolList.empty());
    EXPECT_FLOAT_EQ(row->awardSolList[0]->node().transform().localScale().x, 1.5F);
    countdowns.Update(1.0F);
    EXPECT_EQ(row->Txt_LeftTime->text(), "1d 0h");
    // The listener is registered under the offer's identifier, daily.1, and not under its name,
    // daily_1.
    EXPECT_EQ(row->ListeningKey(), "daily.1");
    row->node().setActive(false);  // hidden: the countdown no longer writes it
    EXPECT_EQ(row->ListeningKey(), "");
    // A marker text: if the hidden row still listened, the next tick would overwrite it with the
    // time left.
    row->Txt_LeftTime->setText("kept");
    countdowns.Update(1.0F);
    EXPECT_EQ(row->Txt_LeftTime->text(), "kept");
}

}  // namespace gold_store_page_test
}  // namespace m3
