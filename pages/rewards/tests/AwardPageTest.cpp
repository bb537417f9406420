/*
 * Opens the award and purchase pages in a headless game, moves time on by frames, and checks the
 * widgets, the input lock and the close callbacks. A test gets its page from the fixture's open,
 * ends it through a tap or back handler, and runs waitClosed before it opens a page of the same
 * name again. The last test opens four kinds of page by name alone and compares object and tween
 * counts between rounds.
 */
#include "pages/rewards/AwardBoxOpenData.h"
#include "pages/rewards/Page_Award.h"
#include "pages/rewards/Page_AwardGeneral.h"
#include "pages/rewards/Page_PurchaseSuccessAward.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/Sol_Continue.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include "ui/effects/ParticleEntity.h"
#include "ui/overlays/AwardObjBase.h"

#include "platform/anim/Tweens.h"
#include "platform/base/HandleTable.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace award_page_test {

// The count is the position plus one, so an award can be traced back to its place: awardsOf(3)
// gives Hammer 1, Prop_1 2, Hammer 3.
std::vector<Award> awardsOf(std::size_t n) {
    std::vector<Award> list;
    for (std::size_t i = 0; i < n; ++i)
        list.emplace_back(i % 2 ? "Prop_1" : "Hammer", static_cast<float>(i + 1));
    return list;
}

// A widget without a RectTransform reads as (0, 0), so an expected position other than zero cannot
// pass through the fallback.
plat::Vec2 at(const ui::AwardObjBase& widget) {
    const plat::RectTransform* rect = widget.node().getComponent<plat::RectTransform>();
    return rect ? rect->anchoredPosition() : plat::Vec2{};
}

class AwardPageTest : public testkit::AwardPagesFixture {
protected:
    // Takes raw arguments so that tests can also pass missing or mistyped ones; openPurchase below
    // accepts only well-formed data.
    Page_Award* openAward(ui::WindowArgs args) { return open<Page_Award>("Page_Award", std::move(args)); }
    Page_PurchaseSuccessAward* openPurchase(const PurchaseSuccessAwardData& data) {
        return open<Page_PurchaseSuccessAward>("Page_PurchaseSuccessAward", {data});
    }
    // The callback holds its own share of the counter, so it stays valid however long a page keeps
    // it. Callbacks made in one test count into the same number.
    std::function<void()> countClose() {
        return [n = closed] { ++*n; };
    }
    std::shared_ptr<int> closed = std::make_shared<int>(0);
};

// Six awards: the first alone on top and five in the grid, from the page's copy; five or seven all in
// the grid.
TEST_F(AwardPageTest, SixAwardsPutTheFirstOnTopAndTheOpenersListStaysWhole) {
    struct Case {
        std::size_t awards, top, grid;
    };
    // One size on each side of six shows that the split belongs to six alone and not to long
    // lists.
    for (const Case& c : {Case{5, 0, 5}, Case{6, 1, 5}, Case{7, 0, 7}}) {
        SCOPED_TRACE(c.awards);
        const std::vector<Award> mine = awardsOf(c.awards);
        Page_Award* p = openAward({mine});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Tran_Award_6_1->childCount(), c.top);
        EXPECT_EQ(p->SolAwards().size(), c.grid);
        EXPECT_EQ(p->Tran_AwardList->childCount(), c.grid);
        EXPECT_EQ(p->Awards().size(), c.awards);
        EXPECT_EQ(mine.size(), c.awards);
        if (c.top == 1) {
            // Award 0 went to the top slot, so the grid starts at index 1, whose count is 2.
            EXPECT_FLOAT_EQ(p->SolAwards()[0]->Award.Count, 2.0f);
        }
        // The page has to be gone before the next round, or open would find the old one under the
        // same name.
        p->OnContinueBtnClick();
        ASSERT_TRUE(waitClosed("Page_Award"));
    }
}

// The close action runs once after the page has gone, whatever taps follow; a ribbon only when asked.
TEST_F(AwardPageTest, ContinueClosesOnceAndRunsTheCloseActionAfterwards) {
    struct Case {
        const char* name;
        ui::WindowArgs args;
        int closes;
        bool ribbon;
    };
    // The callbacks in these rows share one counter, which is why each round sets it back to 0
    // first. The first row has no callback and so expects 0.
    const Case cases[] = {
        {"one argument", {awardsOf(2)}, 0, false},
        {"a close action", {awardsOf(2), countClose()}, 1, false},
        {"a red ribbon", {awardsOf(2), countClose(), Sol_Spine_Ribbon::ERibbonType::Hong}, 1, true},
        {"no ribbon", {awardsOf(2), countClose(), Sol_Spine_Ribbon::ERibbonType::None}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *closed = 0;
        Page_Award* p = openAward(c.args);
        ASSERT_NE(p, nullptr);
        // Both the ribbon object and its holder node are checked, since an active but empty holder
        // would also be wrong.
        EXPECT_EQ(p->Ribbon() != nullptr, c.ribbon);
        EXPECT_EQ(p->Tran_Spine_Ribbon->activeSelf(), c.ribbon);
        ASSERT_NE(p->Continue(), nullptr);
        // Three taps land with no frame between them, while the page is still there, so only the
        // first may start a close.
        p->OnContinueBtnClick();
        p->OnContinueBtnClick();
        p->HandleOnShadeClick();
        ASSERT_TRUE(waitClosed("Page_Award"));
        // Time runs on after the page has gone, so a second, late call of the close action would
        // still be counted.
        play(0.2, 0.01);
        EXPECT_EQ(*closed, c.closes);
        // The page underneath must survive: an extra tap must not close one window more.
        EXPECT_TRUE(windows->ExistWindow("Page_AwardTestBase"));
    }
}

// With nothing to show, the page still opens, holds no widgets and leaves input on, and both the
// shade and the back key close it.
TEST_F(AwardPageTest, BadArgumentsOrAnEmptyListStillLetThePlayerLeave) {
    // No argument at all, an argument of the wrong type, and the right type with no awards in it.
    const ui::WindowArgs cases[] = {{}, {std::string("Gold=5")}, {std::vector<Award>{}}};
    for (const bool backKey : {false, true}) {
        for (const ui::WindowArgs& args : cases) {
            SCOPED_TRACE(std::to_string(args.size()) + (backKey ? " back" : " shade"));
            Page_Award* p = openAward(args);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->SolAwards().empty());
            EXPECT_TRUE(inputFree());
            if (backKey) {
                p->OnSystemBack();
            } else {
                p->HandleOnShadeClick();
            }
            EXPECT_TRUE(waitClosed("Page_Award"));
        }
    }
}

// A pack of gold and boosters: the gold first in the top slot with the pack's sprite, its count 500
// wide at -170, and the white light and the stars; the boosters get none.
TEST_F(AwardPageTest, ALeadingGoldTakesTheTopSlotWithThePacksSpriteAndTheGoldEffects) {
    PurchaseSuccessAwardData data;
    // Gold stands second here on purpose, so finding it at index 0 below proves that the page
    // moved it forward.
    data.Awards = {Award("Prop_1", 2), Award("Gold", 500), Award("InfiniteProp_1", 3600)};
    data.GoldFile = "icon_gold";
    data.Title = "shop_purchase_01";
    bool landed = false;
    // The flag is captured by reference; it is declared before the page opens and lives until the
    // test ends.
    data.HandleOnAwardFlyInComplete = [&landed] { landed = true; };
    Page_PurchaseSuccessAward* p = openPurchase(data);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->AwardObjs().size(), 3u);
    // AwardObjs holds base pointers, so the cast is needed to reach the icon, the count and the
    // effect node. A null result would mean another kind of widget was made.
    auto* gold = dynamic_cast<Sol_Award*>(p->AwardObjs()[0].get());
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Award.Id, "Gold");
    EXPECT_EQ(at(*gold), (plat::Vec2{0, 323}));
    EXPECT_EQ(gold->Img_Icon->sprite() ? gold->Img_Icon->sprite()->name : "", "icon_gold");
    const plat::RectTransform* count = gold->Txt_Count->node().getComponent<plat::RectTransform>();
    EXPECT_FLOAT_EQ(count->sizeDelta().x, 500.0f);
    EXPECT_FLOAT_EQ(count->anchoredPosition().y, -170.0f);
    // Input is locked while the awards fly in. After 0.4 s the landing callback has run and the
    // lock is off again.
    EXPECT_FALSE(inputFree());
    play(0.4, 0.01);
    EXPECT_TRUE(landed);
    EXPECT_TRUE(inputFree());
    EXPECT_EQ(gold->Tran_Effect->childCount(), 2u);
    for (std::size_t i = 1; i < 3; ++i) {
        auto* other = dynamic_cast<Sol_Award*>(p->AwardObjs()[i].get());
        EXPECT_EQ(other->Tran_Effect->childCount(), 0u) << other->Award.Id;
    }
    // Only checks that some title is shown, not its wording.
    EXPECT_FALSE(p->Txt_Title->text().empty());
}

// One gold award at (0, 160) bounces; its white light stands by the pack's sprite.
TEST_F(AwardPageTest, ASingleGoldBouncesAndItsLightStandsByThePacksSprite) {
    // Only the first entry spells out the pair type; the other two take it from there. The last
    // name is one without an offset of its own and gives 0.
    for (const auto& [file, y] :
         {std::pair<const char*, float>{"shop_jinbi_03", -40.0f}, {"shop_jinbi_06", 0.0f}, {"other", 0.0f}}) {
        SCOPED_TRACE(file);
        // The offset is checked on the function alone, then again on the light the page really
        // placed.
        EXPECT_FLOAT_EQ(Page_PurchaseSuccessAward::WhiteLightY(file), y);
        PurchaseSuccessAwardData data;
        data.Awards = {Award("Gold", 100)};
        data.GoldFile = file;
        Page_PurchaseSuccessAward* p = openPurchase(data);
        ASSERT_NE(p, nullptr);
        auto* gold = dynamic_cast<Sol_Award*>(p->AwardObjs()[0].get());
        EXPECT_EQ(at(*gold), (plat::Vec2{0, 160}));
        ASSERT_GE(gold->Tran_Effect->childCount(), 1u);
        const plat::Node& light = gold->Tran_Effect->child(0);
        const plat::RectTransform* rect = light.getComponent<plat::RectTransform>();
        // Reads the anchored position if the effect's root has a RectTransform, else the plain
        // local position.
        EXPECT_FLOAT_EQ(rect ? rect->anchoredPosition().y : light.transform().localPosition().y, y);
        // The bounce is still running at 0.3 s and over by 0.5 s, and it must leave the scale at
        // exactly 1.
        play(0.3, 0.01);
        EXPECT_TRUE(p->IsPlayingAnimation());
        play(0.2, 0.01);
        EXPECT_FALSE(p->IsPlayingAnimation());
        EXPECT_FLOAT_EQ(gold->Tran_Animation->transform().localScale().x, 1.0f);
        p->OnContinueBtnClick();
        p->HandleOnShadeClick();
        ASSERT_TRUE(waitClosed("Page_PurchaseSuccessAward"));
        EXPECT_TRUE(windows->ExistWindow("Page_AwardTestBase"));
    }
}

// Gold behind a head: no sprite change, still the gold effects; ten awards draw nine.
TEST_F(AwardPageTest, GoldNotFirstKeepsItsLookAndTenAwardsDrawNine) {
    PurchaseSuccessAwardData data;
    // Gold is given first but ends up at index 1, behind the head. It then keeps icon_gold
    // although GoldFile names another sprite.
    data.Awards = {Award("Gold", 100), Award("Head_1", 1)};
    data.GoldFile = "shop_jinbi_01";
    Page_PurchaseSuccessAward* p = openPurchase(data);
    ASSERT_NE(p, nullptr);
    auto* gold = dynamic_cast<Sol_Award*>(p->AwardObjs()[1].get());
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Award.Id, "Gold");
    EXPECT_EQ(gold->Img_Icon->sprite() ? gold->Img_Icon->sprite()->name : "", "icon_gold");
    play(0.2, 0.01);
    EXPECT_EQ(gold->Tran_Effect->childCount(), 2u);
    p->OnContinueBtnClick();
    ASSERT_TRUE(waitClosed("Page_PurchaseSuccessAward"));

    data.Awards = awardsOf(10);
    p = openPurchase(data);
    ASSERT_NE(p, nullptr);
    // The limit holds for the widget list and for the nodes under the parent alike, so no undrawn
    // tenth node is left there.
    EXPECT_EQ(p->AwardObjs().size(), 9u);
    EXPECT_EQ(p->Tran_Award->childCount(), 9u);
    play(0.4, 0.01);
    EXPECT_TRUE(inputFree());
}

// Bad data must not leave the input lock on. The four cases are no argument, a wrong type, an
// empty award list, and an award whose id is unknown.
TEST_F(AwardPageTest, ABrokenPurchasePageFreesInputAndTheShadeClosesIt) {
    PurchaseSuccessAwardData unknown;
    unknown.Awards = {Award("NoSuchItem", 1)};
    const ui::WindowArgs cases[] = {{}, {std::string("x")}, {PurchaseSuccessAwardData{}}, {unknown}};
    for (const ui::WindowArgs& args : cases) {
        Page_PurchaseSuccessAward* p = open<Page_PurchaseSuccessAward>("Page_PurchaseSuccessAward", args);
        ASSERT_NE(p, nullptr);
        // Two frames pass before input is checked, which gives the page time to give up its
        // animation.
        frames(2, 0.01);
        EXPECT_TRUE(inputFree());
        p->HandleOnShadeClick();
        EXPECT_TRUE(waitClosed("Page_PurchaseSuccessAward"));
    }
}

// A hundred openings and closings of the fullest pages leave no more objects and running tweens than the
// first one left.
TEST_F(AwardPageTest, OpeningAndClosingAHundredTimesLeavesNothingBehind) {
    GeneralAwardData general;
    general.ShowType = EGeneralAwardShowType::AppearInPlace;
    general.Awards = awardsOf(12);
    PurchaseSuccessAwardData purchase;
    purchase.Awards = awardsOf(9);
    auto box = std::make_shared<SignNormalAwardBoxOpenData>();
    box->Awards = awardsOf(9);
    // The box data is passed as a shared pointer to its base, so one data object serves all the
    // openings of that page.
    const std::pair<const char*, ui::WindowArgs> pages[] = {
        {"Page_AwardGeneral", {general}},
        {"Page_Award", {awardsOf(9), countClose()}},
        {"Page_PurchaseSuccessAward", {purchase}},
        {"Page_AwardBoxOpen", {std::shared_ptr<AwardBoxOpenDataBase>(box)}},
    };
    // A failed ASSERT leaves only this lambda, so the loops that call it go on to the next round.
    const auto cycle = [this](const char* name, const ui::WindowArgs& args) {
        windows->ShowWindow(name, args);
        for (int i = 0; i < 10 && !windows->ExistWindow(name); ++i) frames(1, 0.01);
        play(std::string(name) == "Page_AwardBoxOpen" ? 3.0 : 0.5, 0.05);  // the box's awards all out
        windows->ReturnBack(1);
        ASSERT_TRUE(waitClosed(name));
        // Lets whatever outlives the window finish before anything is counted.
        play(0.3, 0.05);
    };
    for (const auto& [name, args] : pages) {
        SCOPED_TRACE(name);
        // The first round is a warm-up: what it loads and keeps belongs to the baseline. After
        // that, one object leaked per opening would show as 100 too many.
        cycle(name, args);
        const std::size_t objects = platform().handles().liveCount();
        const std::size_t tweens = plat::Tweens::of(platform()).activeCount();
        for (int i = 0; i < 100; ++i) cycle(name, args);
        EXPECT_LE(platform().handles().liveCount(), objects);  // a played sound may have gone meanwhile
        EXPECT_EQ(plat::Tweens::of(platform()).activeCount(), tweens);
        EXPECT_TRUE(inputFree());
    }
}

}  // namespace award_page_test
}  // namespace m3
