/*
 * Exercises the reward widgets through their public surface: each test builds a widget from its
 * template under the fixture's holder, loads an award or entry, then reads back the shown roots,
 * texts, sprites, scales and effects. What an id such as Prop_1 means comes from the tables
 * installed before the test body runs. Widgets made in one test share the holder and the log, so a
 * log count covers all that the test has done up to that point. Tweens and node destruction need
 * frames to pass before their results are read.
 */
#include "pages/rewards/PackAwardWidgets.h"
#include "pages/rewards/Sol_Award.h"
#include "pages/rewards/tests/RewardWidgetFixture.h"

#include "ui/effects/ParticleEntity.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/HtmlColor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace m3 {
namespace award_widgets_test {

// gtest builds a new fixture for each test, so the tables are installed afresh and no test depends
// on one that ran before it.
class AwardWidgetsTest : public testkit::RewardWidgetFixture {
protected:
    AwardWidgetsTest() {
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
        putTable("ConfigItem_TableData", testkit::kWidgetItems);
        putTable("ConfigGlobal_TableData", test::kTestGlobal);
        // Unlike the two tables above, which are test constants, this one is read from the source
        // tree, so an edit to the real language file can change what these tests see.
        putTable("ConfigLanguage_TableData",
                 plat::test::readAll(std::filesystem::path(M3_SOURCE_DIR) /
                                     "assets/tables/ConfigLanguage_TableData.json"));
    }
    // Makes a new widget under the holder on each call; two calls in one test give two independent
    // widgets. The reference points into the node tree and is good only until that node is
    // destroyed.
    Sol_Award& award() {
        Sol_Award* made = Sol_Award::Initialization("Sol_Award", holder);
        if (!made) {
            // The ASSERT macros return void and cannot be used in a function that returns a
            // reference, so the failure is recorded by hand and the throw ends the test before a
            // null is dereferenced.
            ADD_FAILURE() << "no Sol_Award";
            throw std::runtime_error("no Sol_Award");
        }
        return *made;
    }
};

// The views by the item's type, sub-type and timed flag: each root shown or hidden, one loader.
TEST_F(AwardWidgetsTest, TheViewFollowsTheItemsTypeAndTimedFlag) {
    struct Case {
        const char* id;
        bool head, infinite, normal, energy;
        const char* filled;  // the text the one loader wrote
    };
    const Case cases[] = {
        {"Prop_1", false, false, true, false, "normal"},
        {"Hammer", false, false, true, false, "normal"},
        {"Gold", false, false, true, false, "normal"},
        {"InfiniteProp_1", false, true, false, false, "infinite"},
        {"InfiniteEnergy", false, false, false, true, "energy"},
        {"DoubleCollect", false, false, false, true, "energy"},
        {"Head_1", true, false, false, false, "head"},
        {"Head_Timed", true, true, false, false, "head"},  // both roots, the head filled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Sol_Award& w = award();
        // Each label is seeded with "-", a text no award produces, so that any label still reading
        // "-" after the load was not written by it.
        for (plat::Text* t : {w.Txt_Count.get(), w.Txt_Infinite.get(), w.Txt_Count_InifiniteEnergy.get(),
                              w.Txt_HeadCount.get()})
            t->setText("-");
        w.InitGeneralAwardData(Award(c.id, 2));
        EXPECT_EQ(shown(w.Tran_Head.get()), c.head);
        EXPECT_EQ(shown(w.Tran_Infinite.get()), c.infinite);
        EXPECT_EQ(shown(w.Tran_NormalAward.get()), c.normal);
        EXPECT_EQ(shown(w.Tran_InifiniteEnergy.get()), c.energy);
        const std::string which = c.filled;
        // Comparing two truth values checks both directions: the named label must have changed and
        // the other three must not. For Head_Timed the infinite root is shown, yet Txt_Infinite
        // has to stay "-" because only the head's loader writes.
        EXPECT_EQ(w.Txt_Count->text() != "-", which == "normal");
        EXPECT_EQ(w.Txt_Infinite->text() != "-", which == "infinite");
        EXPECT_EQ(w.Txt_Count_InifiniteEnergy->text() != "-", which == "energy");
        EXPECT_EQ(w.Txt_HeadCount->text() != "-", which == "head");
    }
}

// The amount texts: a timed item's hours, or below an hour its minutes; gold bare; others "x".
TEST_F(AwardWidgetsTest, TheAmountReadsAsTheItemCounts) {
    struct Case {
        const char* id;
        float count;
        const char* shown;
    };
    // 0.5 hours is below one, so it reads as 0.5 * 60 = 30 minutes, "30m"; 1.5 stays in hours as
    // "1.5h", not "90m".
    const Case cases[] = {
        {"InfiniteProp_1", 0.5f, "30m"}, {"InfiniteProp_1", 2.0f, "2h"},   {"Gold", 300.0f, "300"},
        {"Prop_1", 3.0f, "x3"},          {"InfiniteEnergy", 1.5f, "1.5h"},
    };
    // One widget serves all the cases, so each load must also overwrite what the previous one
    // left, as when "30m" becomes "2h" in the same label.
    Sol_Award& w = award();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::to_string(c.count));
        w.InitGeneralAwardData(Award(c.id, c.count));
        // Picks the label that the item's view fills, in line with the table of the first test.
        // The ids are wrapped in std::string because comparing two const char* would compare
        // addresses.
        const plat::Text* text = std::string(c.id) == "InfiniteProp_1"   ? w.Txt_Infinite.get()
                                 : std::string(c.id) == "InfiniteEnergy" ? w.Txt_Count_InifiniteEnergy.get()
                                                                         : w.Txt_Count.get();
        EXPECT_EQ(text->text(), c.shown);
    }
}

// A reused widget loaded with an unknown item shows none of its last reward; the id is logged once.
TEST_F(AwardWidgetsTest, AnUnknownItemHidesTheLastRewardAndIsLoggedOnce) {
    Sol_Award& w = award();
    w.InitGeneralAwardData(Award("Prop_1", 3));
    ASSERT_TRUE(shown(w.Tran_NormalAward.get()));
    w.InitGeneralAwardData(Award("NoSuchItem", 1));
    // The count differs from the load before, so the single log line expected below shows that
    // repeats are recognised by id and not by the whole award.
    w.InitGeneralAwardData(Award("NoSuchItem", 2));
    for (plat::Node* root :
         {w.Tran_NormalAward.get(), w.Tran_Infinite.get(), w.Tran_InifiniteEnergy.get(), w.Tran_Head.get()})
        EXPECT_FALSE(shown(root));
    EXPECT_EQ(countLogged("加载奖励失败,道具不存在,award.Id = NoSuchItem"), 1u);
    EXPECT_EQ(w.Award.Id, "Prop_1");  // the last good load stays recorded
    // A failed load must not leave the widget stuck: the next known item brings its root back.
    w.InitGeneralAwardData(Award("Gold", 5));
    EXPECT_TRUE(shown(w.Tran_NormalAward.get()));
    EXPECT_EQ(w.Txt_Count->text(), "5");
}

// -1 makes no effect; the first effect stays through later loads; CreateEffect replaces it; the
// item draws in front of its effect.
TEST_F(AwardWidgetsTest, TheEffectIsMadeOnceUnlessReplaced) {
    Sol_Award& none = award();
    // An effect name is passed along with the -1, so it is the order alone that turns the effect
    // off.
    none.InitData(Award("Prop_1", 1), -1, "fx_ui_reward_default");
    EXPECT_EQ(none.Tran_Effect->childCount(), 0u);
    EXPECT_EQ(none.Effect(), nullptr);

    Sol_Award& w = award();
    w.InitData(Award("Prop_1", 1), 300, "fx_ui_reward_default");
    ParticleEntity* first = w.Effect();
    ASSERT_NE(first, nullptr);
    const plat::Canvas* canvas = w.node().getComponent<plat::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder(), first->MaxSortingOrder() + 1);
    // Both the order and the effect name differ from the first load, and neither takes hold while
    // an effect exists; only the award part of the load applies.
    w.InitData(Award("Gold", 9), 500, "fx_ui_continue");
    EXPECT_EQ(w.Effect(), first);
    EXPECT_EQ(w.Tran_Effect->childCount(), 1u);

    w.CreateEffect("fx_ui_continue", 700, 1.0f);
    ASSERT_NE(w.Effect(), nullptr);
    // From here on the old pointer serves only for comparison and must not be dereferenced, since
    // its effect has been replaced.
    EXPECT_NE(w.Effect(), first);
    // The frame lets the removal of the replaced effect finish; counted earlier, the old child
    // could still be there beside the new one.
    frames(1);
    EXPECT_EQ(w.Tran_Effect->childCount(), 1u);
}

// Without an effect the scale tween never starts, so its completion never runs; with one it runs
// once, and a widget destroyed mid-tween calls nothing.
TEST_F(AwardWidgetsTest, TheEffectScaleTweenNeedsAnEffectAndEndsWithTheWidget) {
    int done = 0;
    Sol_Award& bare = award();
    bare.InitGeneralAwardData(Award("Prop_1", 1));
    // InitGeneralAwardData makes no effect, unlike InitData with an order of 300 further down, so
    // this call finds nothing to scale.
    bare.SetEffectScaleAnimation({0, 0, 0}, {1, 1, 1}, 0.2f, [&] { ++done; });
    play(0.5);
    EXPECT_EQ(done, 0);

    Sol_Award& w = award();
    w.InitData(Award("Prop_1", 1), 300, "fx_ui_reward_default");
    w.SetEffectScaleAnimation({0, 0, 0}, {2, 2, 2}, 0.2f, [&] { ++done; });
    play(0.5);
    EXPECT_EQ(done, 1);
    ASSERT_GT(w.Effect()->node().childCount(), 0u);
    // The tween scales the effect's first child, not the effect's own node, hence the check above
    // that a child exists.
    EXPECT_FLOAT_EQ(w.Effect()->node().child(0).transform().localScale().x, 2.0f);

    Sol_Award& gone = award();
    gone.InitData(Award("Prop_1", 1), 300, "fx_ui_reward_default");
    // Lasts 0.4 seconds and is cut off after 0.1, so the 0.5 played after the destruction would be
    // ample for a stray completion to raise the count to 2.
    gone.SetEffectScaleAnimation({0, 0, 0}, {1, 1, 1}, 0.4f, [&] { ++done; });
    play(0.1);
    gone.node().destroy();
    play(0.5);
    EXPECT_EQ(done, 1);
}

// A non-award entry hides every award root; the next award load hides the entry's root again.
TEST_F(AwardWidgetsTest, TheNotAwardLoadAndBack) {
    Sol_Award& w = award();
    ui::NotAwardObjData entry;
    entry.IconName = "icon_gold";
    entry.ItemText = "x2";
    w.LoadData(entry);
    EXPECT_EQ(w.NotAwardData.ItemText, "x2");
    for (plat::Node* root :
         {w.Tran_NormalAward.get(), w.Tran_Infinite.get(), w.Tran_InifiniteEnergy.get(), w.Tran_Head.get()})
        EXPECT_FALSE(shown(root));
    w.InitGeneralAwardData(Award("Prop_1", 1));
    EXPECT_TRUE(shown(w.Tran_NormalAward.get()));
}

// The sign-in panel by box type, the continue offer's restyle, and an event token kept hidden.
TEST_F(AwardWidgetsTest, TheAwardsLoadVariants) {
    Sol_Award& special = award();
    special.InitSinginAwardData(Award("Prop_1", 1), EAwardBoxType::SignSpecialBox, -1);
    EXPECT_TRUE(shown(&special.Img_Panel->node()));
    EXPECT_EQ(spriteOf(special.Img_Panel.get()), "sign_lingqu_bg2");
    Sol_Award& other = award();
    other.InitSinginAwardData(Award("Prop_1", 1), EAwardBoxType::LevelBox, -1);
    EXPECT_FALSE(shown(&other.Img_Panel->node()));

    Sol_Award& bonus = award();
    // The colour the template gives is taken before the load, as a bonus level must leave it alone
    // while a difficult one, below, recolours the count.
    const plat::Color before = bonus.Txt_Count->color();
    bonus.InitRebornPurchaseAwardData(Award("Prop_1", 1), ELevelType::Bonus, 0.8f);
    EXPECT_EQ(bonus.Txt_Count->color(), before);
    EXPECT_FLOAT_EQ(bonus.Img_Icon->node().transform().localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(bonus.Txt_Count->node().getComponent<plat::RectTransform>()->anchoredPosition().y,
                    -136.0f);
    EXPECT_EQ(bonus.Txt_Count->fontSize(), 56);
    Sol_Award& hard = award();
    hard.InitRebornPurchaseAwardData(Award("Prop_1", 1), ELevelType::Difficult, 1.0f);
    EXPECT_EQ(hard.Txt_Count->color(), *plat::colorFromHtml("#6d0fcd"));

    Sol_Award& token = award();
    token.InitActivityItem("icon_gold", "x7", {1.2f, 1.2f, 1.0f});
    // The token is filled in but scaled to zero: the text is already set, while the scale passed
    // in is not yet applied to this node. No award is recorded, so the id stays empty.
    EXPECT_FLOAT_EQ(token.Tran_Animation->transform().localScale().x, 0.0f);
    EXPECT_EQ(token.Txt_Count->text(), "x7");
    EXPECT_TRUE(token.Award.Id.empty());
}

// The endless rows: a box row loops its breath at 0.35 of its scale, keeps one box over two loads
// and previews only for boxes.
TEST_F(AwardWidgetsTest, AnEndlessBoxRow) {
    Sol_Award_EndlessAds* row = Sol_Award_EndlessAds::Initialization("Sol_Award_EndlessAds", holder);
    ASSERT_NE(row, nullptr);
    AwardBoxBaseData box{"commonBoxtype1_01", "Gold=5"};
    row->InitData(box, true);
    // The same load twice, to show that the second does not add another box beside the first.
    row->InitData(box, true);
    frames(1);
    EXPECT_TRUE(shown(row->Tran_BoxSpine.get()));
    EXPECT_FALSE(shown(row->Tran_NormalAward.get()));
    ASSERT_NE(row->BoxObject(), nullptr);
    EXPECT_FLOAT_EQ(row->BoxObject()->transform().localScale().x, 0.35f);
    std::size_t boxes = 0;
    // Img_Info sits under the same root as the box, so it is left out of the count by name.
    for (std::size_t i = 0; i < row->Tran_BoxSpine->childCount(); ++i)
        boxes += row->Tran_BoxSpine->child(i).name() != "Img_Info" ? 1 : 0;
    EXPECT_EQ(boxes, 1u);

    // An empty box id selects the plain award, read from the text after it: "Prop_1=2" gives item
    // Prop_1 with count 2, shown as "x2".
    row->InitData(AwardBoxBaseData{"", "Prop_1=2"}, true);
    EXPECT_TRUE(shown(row->Tran_NormalAward.get()));
    EXPECT_FALSE(shown(row->Tran_BoxSpine.get()));
    EXPECT_EQ(row->Txt_Count->text(), "x2");
    // Gold has its own root and label in this row, whereas Sol_Award shows it in the normal view.
    row->InitData(AwardBoxBaseData{"", "Gold=40"}, true);
    EXPECT_TRUE(shown(row->Tran_Gold.get()));
    EXPECT_EQ(row->Txt_Count_Gold->text(), "40");
}

// The endless-mode gold award: the ribbon and the count with the icon raised by 33 unless it is
// the player's own.
TEST_F(AwardWidgetsTest, TheEndlessModeGoldByWhoseItIs) {
    struct Case {
        bool mine;
        float y;
        bool ribbon;
    };
    for (const Case& c : {Case{false, 33.0f, true}, Case{true, 0.0f, false}}) {
        SCOPED_TRACE(c.mine);
        auto* row = Sol_Award_EndlessMode::Initialization("Sol_Award_EndlessMode", holder);
        ASSERT_NE(row, nullptr);
        row->InitData(Award("Gold", 50), c.mine, true);
        EXPECT_TRUE(shown(row->Tran_Gold.get()));
        EXPECT_FLOAT_EQ(row->Img_Gold->node().getComponent<plat::RectTransform>()->anchoredPosition().y, c.y);
        EXPECT_EQ(shown(&row->Img_Ribbon->node()), c.ribbon);
        EXPECT_EQ(shown(&row->Txt_Count_Gold->node()), c.ribbon);
        EXPECT_FALSE(row->Btn_Click->enabled());
    }
}

// The store's single daily pack: the single time text and the icon raised by 20, acting only at
// the next load; members loading an award never make an effect.
TEST_F(AwardWidgetsTest, TheSingleDailyPackActsAtTheNextLoad) {
    auto* pack =
        Sol_Award_GoldStore_DailyLimitPack::Initialization("Sol_Award_GoldStore_DailyLimitPack", holder);
    ASSERT_NE(pack, nullptr);
    pack->InitData(Award("InfiniteEnergy", 2));
    EXPECT_FALSE(shown(&pack->Txt_Count_InifiniteEnergy_Single->node()));
    // Set after a load on purpose: the checks straight below must still see the old layout, and
    // only the load after them switches the time text and raises the icon.
    pack->SetSingle(true);
    EXPECT_FALSE(shown(&pack->Txt_Count_InifiniteEnergy_Single->node()));
    pack->InitData(Award("InfiniteEnergy", 2));
    EXPECT_TRUE(shown(&pack->Txt_Count_InifiniteEnergy_Single->node()));
    EXPECT_FALSE(shown(&pack->Txt_Count_InifiniteEnergy->node()));
    EXPECT_FALSE(shown(&pack->Img_Ribbon->node()));
    EXPECT_EQ(pack->Txt_Count_InifiniteEnergy_Single->text(), "2h");
    EXPECT_FLOAT_EQ(
        pack->Img_Icon_InifiniteEnergy->node().getComponent<plat::RectTransform>()->anchoredPosition().y,
        20.0f);
    EXPECT_EQ(pack->Effect(), nullptr);

    auto* daily = Sol_Award_DailyLimitPack::Initialization("Sol_Award_DailyLimitPack", holder);
    ASSERT_NE(daily, nullptr);
    // In this look the single background switches at once, with no load needed, unlike the store's
    // pack above.
    daily->SetSingle(true);
    EXPECT_TRUE(shown(&daily->Img_Bg_Single->node()));
    EXPECT_FALSE(shown(&daily->Img_Bg->node()));
}

// Every pack look binds each part its template holds, shows an item in its normal view and never
// makes an effect.
TEST_F(AwardWidgetsTest, EveryPackLookBindsItsTemplateAndMakesNoEffect) {
    // A generic lambda, since the looks are separate types that are used here through the same
    // member names. A failed ASSERT_NE returns from the lambda only, so the remaining looks are
    // still checked.
    auto check = [&](auto* w, const char* name) {
        SCOPED_TRACE(name);
        ASSERT_NE(w, nullptr);
        w->InitData(Award("Prop_1", 4));
        EXPECT_TRUE(shown(w->Tran_NormalAward.get()));
        EXPECT_EQ(w->Txt_Count->text(), "x4");
        EXPECT_EQ(w->Effect(), nullptr);
    };
// The type's name is also its template's name and the trace label; stringising it once keeps the
// three from drifting apart.
#define M3_CHECK_LOOK(Type) check(Type::Initialization(#Type, holder), #Type)
    M3_CHECK_LOOK(Sol_Award_DailyLimitPack);
    M3_CHECK_LOOK(Sol_Award_GemSweeperGift);
    M3_CHECK_LOOK(Sol_Award_GoldStore_DailyLimitPack);
    M3_CHECK_LOOK(Sol_Award_GoldStore_NooblimitPack);
    M3_CHECK_LOOK(Sol_Award_NoobLimitPack);
    M3_CHECK_LOOK(Sol_Award_Polling_DailyLimitPack);
    M3_CHECK_LOOK(Sol_Award_Polling_NoobLimitPack);
    M3_CHECK_LOOK(Sol_Award_Polling_WelcomeGift);
    M3_CHECK_LOOK(Sol_Award_WelcomeGift);
#undef M3_CHECK_LOOK
    auto* team = Sol_Award_TeamCollection::Initialization("Sol_Award_TeamCollection", holder);
    ASSERT_NE(team, nullptr);
    team->InitData(Award("Prop_1", 1), 200, "fx_ui_reward_default");
    EXPECT_NE(team->Effect(), nullptr);  // the owner chose one
    auto* treasure = Sol_Award_EndlessTreasure::Initialization("Sol_Award_EndlessTreasure", holder);
    ASSERT_NE(treasure, nullptr);
    treasure->InitData(AwardBoxBaseData{"", "not an award"}, false);
    // Has to come before the ads row is loaded, whose own message contains these same words.
    EXPECT_EQ(countLogged("InitData failed,award is null"), 0u);  // the treasure row says nothing
    auto* ads = Sol_Award_EndlessAds::Initialization("Sol_Award_EndlessAds", holder);
    ASSERT_NE(ads, nullptr);
    ads->InitData(AwardBoxBaseData{"", "not an award"}, false);
    EXPECT_EQ(countLogged("Sol_Award_EndlessAds,InitData failed,award is null,data.award:not an award"), 1u);
    EXPECT_FALSE(shown(ads->Tran_NormalAward.get()));
    EXPECT_EQ(countLogged("view "), 0u);
}

}  // namespace award_widgets_test
}  // namespace m3
