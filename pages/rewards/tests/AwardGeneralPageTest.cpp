/*
 * Covers the general award page from its layout tables to its closing. The plain tests check slot
 * positions, display order and record defaults without a page; the fixture tests open the page
 * with a record, step time in small amounts and look at widgets, input blocking and the journal.
 * The record's callbacks write words into that shared journal, so the order and number of
 * callbacks can be compared as a list. Cases that loop clear the journal before each opening.
 */
#include "pages/rewards/AwardPageLayout.h"
#include "pages/rewards/Page_AwardGeneral.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/Sol_Spine_Ribbon.h"
#include "pages/rewards/tests/AwardPagesFixture.h"

#include "ui/effects/ParticleEntity.h"
#include "ui/overlays/AwardObjBase.h"

#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace award_general_page_test {

using Journal = std::shared_ptr<std::vector<std::string>>;

// Widgets with a RectTransform report their anchored position; others fall back to the local x and
// y, so both can be compared with the layout's 2D slots.
plat::Vec2 at(const ui::AwardObjBase& widget) {
    const plat::RectTransform* rect = widget.node().getComponent<plat::RectTransform>();
    return rect ? rect->anchoredPosition()
                : plat::Vec2{widget.node().transform().localPosition().x,
                             widget.node().transform().localPosition().y};
}

// The seven ids repeat in turn while the count keeps rising: the eighth award is Gold with 8. The
// mix of item types makes the page's sorting visible, so list order and display order differ.
std::vector<Award> awards(std::size_t n) {
    const char* ids[] = {"Gold",           "Prop_1",        "Hammer",        "Head_1",
                         "InfiniteEnergy", "DoubleCollect", "InfiniteProp_1"};
    std::vector<Award> list;
    for (std::size_t i = 0; i < n; ++i) list.emplace_back(ids[i % 7], static_cast<float>(i + 1));
    return list;
}

class AwardGeneralPageTest : public testkit::AwardPagesFixture {
protected:
    // Each callback holds the journal pointer by value, so one that fires late still has a live
    // vector to write to. The default here is AppearInPlace, unlike a fresh record, which flies
    // in.
    GeneralAwardData record(std::size_t n,
                            EGeneralAwardShowType type = EGeneralAwardShowType::AppearInPlace) {
        GeneralAwardData data;
        data.Awards = awards(n);
        data.ShowType = type;
        data.HandleOnAwardStarFly = [j = journal] { j->push_back("starFly"); };
        data.HandleOnAwardFlyInComplete = [j = journal] { j->push_back("flyIn"); };
        data.HandleOnAllAniComplete = [j = journal] { j->push_back("all"); };
        data.HandleOnCloseAction = [j = journal] { j->push_back("close"); };
        return data;
    }
    // This overload hides the fixture's template of the same name, which is why calls to that one
    // are qualified with AwardPagesFixture.
    Page_AwardGeneral* open(const GeneralAwardData& data) {
        return AwardPagesFixture::open<Page_AwardGeneral>("Page_AwardGeneral", {data});
    }
    Page_AwardGeneral* current() const { return page<Page_AwardGeneral>("Page_AwardGeneral"); }

    Journal journal = std::make_shared<std::vector<std::string>>();
};

TEST(AwardPageLayoutTest, TheLayoutsStandAsTheirRowsAndEachCallBuildsAFreshTable) {
    struct Case {
        std::size_t awards;
        plat::Vec2 first, last;
        float scale, title, special, des, next;
    };
    // The sampled counts cover changes of the shared values: a single award is drawn at 1.5 and
    // the rest at 1, and the title climbs from 530 to 770 as rows are added.
    const Case cases[] = {
        {1, {0, 100}, {0, 100}, 1.5f, 530, 475, -120, -680},
        {2, {-160, 100}, {160, 100}, 1, 530, 475, -120, -680},
        {5, {-310, 230}, {160, -40}, 1, 580, 540, -250, -680},
        {7, {-310, 375}, {0, -175}, 1, 700, 650, -380, -680},
        {8, {-310, 375}, {160, -175}, 1, 700, 650, -380, -680},
        {11, {-310, 515}, {160, -325}, 1, 770, 720, -515, -735},
        {12, {-310, 515}, {310, -325}, 1, 770, 720, -515, -735},
    };
    std::vector<GeneralAwardPageLayoutData> table = AwardPageLayout::GeneralLayouts();
    ASSERT_EQ(table.size(), 12u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.awards);
        // The layout for n awards is entry n - 1, and it must have exactly n slots.
        const GeneralAwardPageLayoutData& row = table[c.awards - 1];
        ASSERT_EQ(row.AwardPos.size(), c.awards);
        EXPECT_EQ(row.AwardPos.front(), c.first);
        EXPECT_EQ(row.AwardPos.back(), c.last);
        EXPECT_FLOAT_EQ(row.AwardScale.y, c.scale);
        EXPECT_EQ(row.TitlePos, (plat::Vec2{0, c.title}));
        EXPECT_EQ(row.SpecialTitlePos, (plat::Vec2{0, c.special}));
        EXPECT_EQ(row.DesPos, (plat::Vec2{0, c.des}));
        EXPECT_EQ(row.ContinuePos, (plat::Vec2{0, c.next}));
    }
    // Changes this test's own table, then asks for a new one: the edit to 9, 9 must not show up in
    // it.
    table[0].AwardPos[0] = {9, 9};
    EXPECT_EQ(AwardPageLayout::GeneralLayouts()[0].AwardPos[0], (plat::Vec2{0, 100}));

    const std::vector<PurchaseSuccessAwardPageLayoutData> purchase = AwardPageLayout::PurchaseLayouts();
    ASSERT_EQ(purchase.size(), 9u);
    EXPECT_EQ(purchase[0].AwardPos, (std::vector<plat::Vec2>{{0, 160}}));
    EXPECT_EQ(purchase[1].AwardPos[1], (plat::Vec2{0, 28}));  // the lower slot of two stands above the row
    EXPECT_EQ(purchase[8].AwardPos.size(), 9u);
    // Entry k must hold k + 1 positions, or a page with that many awards would run short of slots.
    for (std::size_t k = 0; k < purchase.size(); ++k) EXPECT_EQ(purchase[k].AwardPos.size(), k + 1);

    // The index is the count less one, held within the table: 12 gives 11, 13 and 1000 also give
    // 11, and 0 gives 0 instead of wrapping below zero.
    for (const auto& [awardsShown, index] :
         {std::pair<std::size_t, std::size_t>{0, 0}, {1, 0}, {12, 11}, {13, 11}, {1000, 11}})
        EXPECT_EQ(AwardPageLayout::LayoutIndex(awardsShown, 12), index) << awardsShown;
}

TEST(AwardPageLayoutTest, AwardsShowByTypeThenNineThenTheSmallTypesBySubType) {
    const auto row = [](int type, int sub) {
        ConfigItem item;
        item.Id = std::to_string(type) + "." + std::to_string(sub);
        item.Type = type;
        item.SubType = sub;
        return item;
    };
    // Types from 3 up, except nine, lead in descending order, then nine, then types 0 to 2 by
    // descending sub-type. 2.1 and 0.1 tie on sub-type 1, so the higher type goes first.
    std::vector<ConfigItem> items = {row(0, 1), row(9, 0), row(3, 0), row(2, 1),  row(8, 0),
                                     row(1, 3), row(5, 0), row(2, 3), row(12, 0), row(7, 0)};
    std::stable_sort(items.begin(), items.end(), AwardPageLayout::ShowsBefore);
    std::vector<std::string> order;
    for (const ConfigItem& item : items) order.push_back(item.Id);
    // 2.3 before 1.3 (equal sub-types: the higher type); a type past nine stands by type with 3 to 8.
    EXPECT_EQ(order, (std::vector<std::string>{"12.0", "8.0", "7.0", "5.0", "3.0", "9.0", "2.3", "1.3", "2.1",
                                               "0.1"}));
}

TEST(AwardPageLayoutTest, AFreshRecordFliesInOneAwardAndShrinksBeforeClosing) {
    const GeneralAwardData data;
    EXPECT_TRUE(data.Awards.empty());
    // Callers that leave the type alone get the fly-in, so a list of awards meant to appear in
    // place has to say so.
    EXPECT_EQ(data.ShowType, EGeneralAwardShowType::FlyIn);
    EXPECT_FLOAT_EQ(data.FlyInStartScale, 0.7f);
    EXPECT_FLOAT_EQ(data.FlyInEndScale, 1.0f);
    EXPECT_FLOAT_EQ(data.EndScaleCoefficient, 1.0f);
    EXPECT_TRUE(data.IsFlyInPageCity);
    EXPECT_EQ(data.RibbonType, 0);
}

// One award in place: 1.5 times its size, the glow at its slot, the burst 0.15 s later, a 0.47 s
// bounce with input blocked, then the callbacks in order.
TEST_F(AwardGeneralPageTest, OneAwardBouncesInPlaceThenFreesInputAndReportsInOrder) {
    GeneralAwardData data = record(1);
    // The coefficient multiplies the layout's scale: 1.5 for a single award times 2.0 gives the
    // 3.0 checked below.
    data.EndScaleCoefficient = 2.0f;
    Page_AwardGeneral* p = open(data);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->AwardObjs().size(), 1u);
    ui::AwardObjBase& w = *p->AwardObjs()[0].get();
    EXPECT_FLOAT_EQ(w.node().transform().localScale().x, 3.0f);
    EXPECT_EQ(at(w), (plat::Vec2{0, 100}));
    ASSERT_NE(p->BackGlow(), nullptr);
    EXPECT_FLOAT_EQ(p->BackGlow()->node().transform().localPosition().y, 100.0f);
    // The star callback has already run by the time the page is handed back; the other two wait
    // for the entrance to end.
    EXPECT_EQ(*journal, (std::vector<std::string>{"starFly"}));
    EXPECT_FALSE(inputFree());
    // One effect is present at the start; after 0.2 seconds the burst, due at 0.15, makes two.
    EXPECT_EQ(p->Tran_Effect->childCount(), 1u);
    play(0.2, 0.01);
    EXPECT_EQ(p->Tran_Effect->childCount(), 2u);  // the burst
    // This brings the time to 0.4 seconds, still inside the 0.47 bounce; the next 0.1 passes its
    // end.
    play(0.2, 0.01);
    EXPECT_TRUE(p->IsPlayingAnimation());
    play(0.1, 0.01);
    EXPECT_FALSE(p->IsPlayingAnimation());
    EXPECT_TRUE(inputFree());
    // The bounce scales an inner node that settles back at 1, so it does not disturb the 3.0 set
    // on the widget itself.
    EXPECT_FLOAT_EQ(w.Transform_Animation()->transform().localScale().x, 1.0f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"starFly", "flyIn", "all"}));
}

// Seven awards: effects at 1, widgets 0.03 s apart, the entrance over 0.21 s after the first starts,
// before the last has finished growing.
TEST_F(AwardGeneralPageTest, SevenAwardsGrowInTurnAndTheEntranceEndsBeforeTheLast) {
    Page_AwardGeneral* p = open(record(7));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->AwardObjs().size(), 7u);
    play(0.1, 0.01);
    EXPECT_TRUE(p->IsPlayingAnimation());
    const ui::AwardObjBase& last = *p->AwardObjs()[6].get();
    // The seventh widget starts 6 x 0.03 = 0.18 seconds in, so at 0.1 it has no effect yet.
    EXPECT_EQ(last.Effect(), nullptr);
    // Now at 0.23 seconds: past the 0.21 entrance, but the last widget has been growing for only
    // about 0.05, so input is free while it is still below full size.
    play(0.13, 0.01);
    EXPECT_FALSE(p->IsPlayingAnimation());
    EXPECT_TRUE(inputFree());
    ASSERT_NE(last.Effect(), nullptr);
    EXPECT_LT(last.Transform_Animation()->transform().localScale().x, 0.99f);
    // Display order: gold (type 5) first, the head (7) before it; the slot table's positions.
    EXPECT_EQ(p->AwardObjs()[0]->Award.Id, "Head_1");
    EXPECT_EQ(p->AwardObjs()[1]->Award.Id, "Gold");
    EXPECT_EQ(at(*p->AwardObjs()[6].get()), (plat::Vec2{0, -175}));
    EXPECT_EQ(*journal, (std::vector<std::string>{"starFly", "flyIn", "all"}));
}

TEST_F(AwardGeneralPageTest, TheTitleOutranksTheSpecialTitleWhichOutranksTheRibbon) {
    struct Case {
        const char* title;
        const char* special;
        int ribbon;
        bool titleShown, specialShown, ribbonShown;
    };
    // Lower-ranked values stay set in the upper rows, which shows they are suppressed and not
    // merely absent. The last row has nothing to show at all.
    const Case cases[] = {
        {"common_claim", "shop_purchase_01", 1, true, false, false},
        {"", "shop_purchase_01", 1, false, true, false},
        {"", "", 1, false, false, true},
        {"", "", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + "/" + c.special + "/" + std::to_string(c.ribbon));
        GeneralAwardData data = record(3);
        data.Title = c.title;
        data.SpecialTitle = c.special;
        data.RibbonType = c.ribbon;
        Page_AwardGeneral* p = open(data);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(!p->Txt_Title->text().empty(), c.titleShown);
        EXPECT_EQ(!p->Txt_SpecialTitle->text().empty(), c.specialShown);
        // For awards that appear in place, the ribbon object and its active node go together.
        EXPECT_EQ(p->Ribbon() != nullptr, c.ribbonShown);
        EXPECT_EQ(p->Tran_Spine_Congratulations->activeSelf(), c.ribbonShown);
        play(0.3, 0.01);
        p->OnContinueBtnClick();
        ASSERT_TRUE(waitClosed("Page_AwardGeneral"));
    }
}

// A fly-in lands its award at the centre of the award node at its end scale, and only then shows the
// ribbon, which is not shrunk with the content.
TEST_F(AwardGeneralPageTest, AFlyInLandsAtTheCentreAndShowsTheRibbonAfterLanding) {
    GeneralAwardData data = record(1, EGeneralAwardShowType::FlyIn);
    data.RibbonType = 2;
    data.FlyInEndScale = 1.25f;
    // Starts well away from the centre, so ending at 0, 0 shows that the flight really moved the
    // award.
    data.FlyInStartPos = {300, -600, 0};
    Page_AwardGeneral* p = open(data);
    ASSERT_NE(p, nullptr);
    // The ribbon node stays inactive while the award is in flight.
    EXPECT_FALSE(p->Tran_Spine_Congratulations->activeSelf());
    play(0.7, 0.01);
    EXPECT_TRUE(inputFree());
    ui::AwardObjBase& w = *p->AwardObjs()[0].get();
    EXPECT_NEAR(w.node().transform().localPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(w.node().transform().localPosition().y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(w.node().transform().localScale().x, 1.25f);
    EXPECT_TRUE(p->Tran_Spine_Congratulations->activeSelf());
    // The page's own ribbon accessor stays null on a fly-in even though the ribbon node is active,
    // so it cannot be used to tell whether a ribbon is showing.
    EXPECT_EQ(p->Ribbon(), nullptr);
    ASSERT_NE(p->BackGlow(), nullptr);
    EXPECT_EQ(*journal, (std::vector<std::string>{"starFly", "flyIn", "all"}));
}

// Continue twice, continue then the shade, or continue then the back key: one close, one close action,
// and the page below stays.
TEST_F(AwardGeneralPageTest, OnlyTheFirstOfSeveralClosingTapsCloses) {
    const char* seconds[] = {"continue", "shade", "back"};
    for (const bool shrink : {true, false}) {
        for (const char* second : seconds) {
            SCOPED_TRACE(std::string(second) + (shrink ? " shrinking" : " at once"));
            journal->clear();
            GeneralAwardData data = record(2);
            data.IsFlyInPageCity = shrink;
            Page_AwardGeneral* p = open(data);
            ASSERT_NE(p, nullptr);
            play(0.4, 0.01);
            p->OnContinueBtnClick();
            // With the shrink the page is not closing yet after the first tap. That gap is where a
            // second tap could start another close, so both settings are tried with each second
            // input.
            EXPECT_EQ(p->IsClosing(), !shrink);
            if (std::string(second) == "continue") p->OnContinueBtnClick();
            if (std::string(second) == "shade") p->HandleOnShadeClick();
            if (std::string(second) == "back") p->OnSystemBack();
            ASSERT_TRUE(waitClosed("Page_AwardGeneral"));
            play(0.3, 0.01);
            // Counting the word catches a repeated close action as well as a lost one.
            EXPECT_EQ(std::count(journal->begin(), journal->end(), "close"), 1);
            EXPECT_TRUE(windows->ExistWindow("Page_AwardTestBase"));
            EXPECT_TRUE(inputFree());
        }
    }
}

// The entrance ignores the tap instead of remembering it: the flag is still false afterwards, and
// only a new tap at 0.6 seconds, past the 0.47 bounce, sets it.
TEST_F(AwardGeneralPageTest, AShadeTapDuringTheEntranceDoesNothing) {
    Page_AwardGeneral* p = open(record(1));
    ASSERT_NE(p, nullptr);
    p->HandleOnShadeClick();
    EXPECT_FALSE(p->IsClickedContinue());
    play(0.6, 0.01);
    p->HandleOnShadeClick();
    EXPECT_TRUE(p->IsClickedContinue());
}

// Bad arguments, an empty list, or nothing the item table knows: input is free and the shade or the
// back key closes the page.
TEST_F(AwardGeneralPageTest, EveryBrokenOpeningStillFreesInputAndCanBeLeft) {
    // closeAction tells whether the arguments carry a record at all. Without one there is no
    // callback to run; with one the close action is owed even when there is nothing to draw.
    struct Case {
        const char* name;
        ui::WindowArgs args;
        bool closeAction;
    };
    GeneralAwardData unknown = record(0);
    // Built from an empty record to get its callbacks, then given two ids absent from the item
    // table, so the list is not empty but yields no widgets.
    unknown.Awards = {Award("NoSuchItem", 1), Award("NorThis", 2)};
    GeneralAwardData none = record(0);
    GeneralAwardData oneAnimationless = record(1);
    const Case cases[] = {
        {"no arguments", {}, false},
        {"a wrong type", {std::string("Gold=1")}, false},
        {"an empty list", {none}, true},
        {"unknown items", {unknown}, true},
    };
    for (const bool backKey : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (backKey ? " back" : " shade"));
            // Emptied in place, not replaced: the records stored in the cases hold this same
            // vector, and their callbacks would go on writing to the old one.
            journal->clear();
            // Calls the fixture's version directly, because the local helper accepts only a proper
            // record.
            Page_AwardGeneral* p = AwardPagesFixture::open<Page_AwardGeneral>("Page_AwardGeneral", c.args);
            ASSERT_NE(p, nullptr);
            frames(2, 0.01);
            EXPECT_TRUE(inputFree());
            EXPECT_TRUE(p->AwardObjs().empty());
            if (backKey) {
                p->OnSystemBack();
            } else {
                p->HandleOnShadeClick();
            }
            ASSERT_TRUE(waitClosed("Page_AwardGeneral"));
            play(0.3, 0.01);
            EXPECT_EQ(std::count(journal->begin(), journal->end(), "close"), c.closeAction ? 1 : 0);
        }
    }
}

// Thirteen awards: the twelve-award layout, the thirteenth not drawn.
TEST_F(AwardGeneralPageTest, AwardsPastTheTwelfthAreNotDrawn) {
    Page_AwardGeneral* p = open(record(13));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->AwardObjs().size(), 12u);
    // The child count shows that the thirteenth widget was never left under the award node, not
    // just dropped from the page's list.
    EXPECT_EQ(p->Tran_Award->childCount(), 12u);
    EXPECT_EQ(p->Layout().AwardPos.size(), 12u);
    // The twelfth award takes the last slot of the twelve-award layout.
    EXPECT_EQ(at(*p->AwardObjs()[11].get()), (plat::Vec2{310, -325}));
}

// A page closed mid-entrance frees the input it blocked, and its waits never call back.
TEST_F(AwardGeneralPageTest, APageClosedMidEntranceFreesInputAndStopsItsWaits) {
    // One award takes the single bounce and nine take the staggered entrance, so the waits of both
    // are cut short.
    for (const std::size_t n : {std::size_t{1}, std::size_t{9}}) {
        SCOPED_TRACE(n);
        journal->clear();
        ASSERT_NE(open(record(n)), nullptr);
        frames(2, 0.01);
        EXPECT_FALSE(inputFree());
        // Closes through the window manager and not by a tap, which the page would ignore during
        // its entrance.
        windows->ReturnBack(1);
        ASSERT_TRUE(waitClosed("Page_AwardGeneral"));
        // Runs past the time the single bounce would have ended, so a wait that survived the close
        // would have written to the journal.
        play(0.6, 0.01);
        EXPECT_TRUE(inputFree());
        // Neither the landing nor the completion callback ran, and this way of closing does not
        // run the close action either.
        EXPECT_EQ(*journal, (std::vector<std::string>{"starFly"}));
    }
}

}  // namespace award_general_page_test
}  // namespace m3
