/*
 * Drives the opened city page through its two side button bars, the collection bar's show and hide
 * moves, the anti-addiction button and the action queue after a win. A test sets tables or user
 * data before openCity(), swaps service callbacks afterwards, advances time with play() or
 * frames() and then reads the node tree and the queue. Several callbacks capture locals by
 * reference, so changing the local changes what the page is told at its next question.
 */
#include "pages/city/CityMap.h"
#include "pages/city/Sol_City_DotPar.h"
#include "pages/city/tests/CityPageFixture.h"
#include "shell/UIController.h"

#include "platform/scene/Node.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace m3 {
namespace city_bars_test {

using testkit::CityPageFixture;

class CityBarsTest : public CityPageFixture {
protected:
    CityBarsTest() : CityPageFixture(false) {}

    // Takes the rows as comma-separated JSON objects without the enclosing brackets. Both tables
    // are written before ConfigUtil is reset and given a new source over the same folder, so
    // lookups start again from the files as they now stand. Call it before openCity(), since the
    // bars are arranged while the page opens.
    void orderTables(const std::string& game, const std::string& activity) {
        putTable("ConfigGameBtnOrder_TableData",
                 R"({"TableName":"ConfigGameBtnOrder_TableData","Datas":[)" + game + "]}");
        putTable("ConfigActivityBtnOrder_TableData",
                 R"({"TableName":"ConfigActivityBtnOrder_TableData","Datas":[)" + activity + "]}");
        ConfigUtil::Reset();
        ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    }
    // The bar's buttons in order (the wheel and offer widgets stand after them).
    static std::vector<std::string> children(const plat::Node& bar) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < bar.childCount(); ++i)
            if (bar.child(i).name().starts_with("Btn_")) names.push_back(bar.child(i).name());
        return names;
    }
    float barTop() const { return city->Tran_LeftBtnBar->getComponent<plat::RectTransform>()->offsetMax().y; }
    // Counts by id alone, so a queued show and a queued hide look the same here; the tests tell
    // them apart by the state the bar ends in.
    std::size_t barMoves() const {
        std::size_t n = 0;
        for (ECityActionId id : city->Queue()->QueuedIds())
            n += id == ECityActionId::ChangeCollectActivityBtnBar;
        return n;
    }
};

// Rows sort by Order, lowest first. Btn_VIP has 1 and leads, while Btn_Email and Btn_NoobLimitPack
// tie at 2 and keep their row order. Btn_NoSuchButton would come first with 0, but it matches no
// node and must be skipped without upsetting the rest.
TEST_F(CityBarsTest, TheOrderTablesArrangeTheSideBarsStablyAndMoveButtonsAcross) {
    orderTables(
        R"({"Id":1,"BtnName":"Btn_Email","Order":2},{"Id":2,"BtnName":"Btn_VIP","Order":1},
                   {"Id":3,"BtnName":"Btn_NoobLimitPack","Order":2},{"Id":4,"BtnName":"Btn_NoSuchButton","Order":0})",
        R"({"Id":1,"BtnName":"Btn_SpeedRaceActivity","Order":5},{"Id":2,"BtnName":"Btn_MedalActivity","Order":5})");
    openCity();
    const std::vector<std::string> right = children(*city->Tran_RightBtnBar);
    // Stops the test before right.end() - 3 can step outside a shorter vector. Only the tail is
    // compared because the buttons named in the table stand behind the others.
    ASSERT_GE(right.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(right.end() - 3, right.end()),
              (std::vector<std::string>{"Btn_VIP", "Btn_Email", "Btn_NoobLimitPack"}));
    const std::vector<std::string> left = children(*city->Tran_LeftBtnBar);
    EXPECT_EQ(std::vector<std::string>(left.end() - 2, left.end()),
              (std::vector<std::string>{"Btn_SpeedRaceActivity", "Btn_MedalActivity"}));
    // Moving across must take the button out of the left bar, not merely add one to the right.
    EXPECT_EQ(std::count(left.begin(), left.end(), "Btn_VIP"), 0);
}

TEST_F(CityBarsTest, EmptyOrderTablesKeepTheTemplatesOrder) {
    orderTables("", "");
    openCity();
    const std::vector<std::string> right = children(*city->Tran_RightBtnBar);
    const auto names = Page_City::ButtonNames();
    // Indices 4 to 12 of ButtonNames() are the right bar's nine buttons. The whole list is
    // compared, so an extra or missing button fails as well as a wrong order.
    EXPECT_EQ(right, std::vector<std::string>(names.begin() + 4, names.begin() + 13));
}

// The scale is bar height over the summed height of the active buttons, capped at 1. With 1000
// available, 650 + 600 = 1250 gives 0.8, while 300 + 600 = 900 fits and gives 1. The second case
// also shows that a shrunken bar grows back.
TEST_F(CityBarsTest, TheSideBarsShrinkTogetherUntilTheLongerFitsAndAnEmptyBarCountsForNothing) {
    openCity();
    struct Case {
        float children;
        float scale;
    } cases[] = {{1250.0f, 0.8f}, {900.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        plat::Node& left = *city->Tran_LeftBtnBar;
        auto* rect = left.getComponent<plat::RectTransform>();
        // With both anchors at the same point, sizeDelta is the size itself, so the bar is exactly
        // 1000 high whatever its parent measures.
        rect->setAnchorMin({0.0f, 0.5f});
        rect->setAnchorMax({0.0f, 0.5f});
        rect->setSizeDelta({170.0f, 1000.0f});
        for (std::size_t i = 0; i < left.childCount(); ++i) left.child(i).setActive(i < 2);
        left.child(0).getComponent<plat::RectTransform>()->setSizeDelta({150.0f, c.children - 600.0f});
        left.child(1).getComponent<plat::RectTransform>()->setSizeDelta({150.0f, 600.0f});
        plat::Node& right = *city->Tran_RightBtnBar;
        // The right bar has no active button and so asks for no shrinking, yet it must take the
        // scale the left bar needs.
        for (std::size_t i = 0; i < right.childCount(); ++i) right.child(i).setActive(false);
        frames(1, 0.05);
        EXPECT_NEAR(left.transform().localScale().x, c.scale, 1e-4);
        EXPECT_NEAR(right.transform().localScale().x, c.scale, 1e-4);
    }
}

TEST_F(CityBarsTest, ShowThenHideBeforeThePickRunsOnlyTheHide) {
    openCity();
    city->OnSceneLoadComplete();
    bool collection = true;
    city->Services.IsShowCollection = [&collection] { return collection; };
    city->LoadBtnBarPos();
    collection = false;
    city->LoadBtnBarPos();
    EXPECT_EQ(barMoves(), 1u);
    // Long enough for the hide to be picked and under way but not finished, so the offset below is
    // read in mid-move. The next 0.5 s completes it and empties the queue.
    play(0.35);
    // The hide's move: from the shown offset down to the hidden one, the bar never shown.
    EXPECT_FALSE(city->Tran_CollectionTop->activeSelf());
    EXPECT_LT(barTop(), Page_City::EDGE_BAR_POS_Y_1);
    play(0.5);
    EXPECT_EQ(barTop(), Page_City::EDGE_BAR_POS_Y_1);
    EXPECT_EQ(barMoves(), 0u);
    EXPECT_FALSE(city->IsCollectionBarShown());
}

// LoadBtnBarPos() is called just once here. The running move has to ask IsShowCollection again
// when it ends, and queue the hide by itself.
TEST_F(CityBarsTest, AnEventEndingWhileTheBarMovesInQueuesTheHideAtTheEnd) {
    openCity();
    city->OnSceneLoadComplete();
    bool collection = true;
    city->Services.IsShowCollection = [&collection] { return collection; };
    city->LoadBtnBarPos();
    EXPECT_EQ(city->CollectionOutAniTime(), 2.0f);
    play(0.35);  // picked, waited its 0.2 s, moving
    ASSERT_TRUE(city->IsActionExcuting(ECityActionId::ChangeCollectActivityBtnBar));
    collection = false;
    play(0.3);
    // The move in has ended in the shown state and the hide is on its way.
    EXPECT_EQ(barMoves(), 1u);
    EXPECT_FALSE(city->IsCollectionBarShown());
    play(1.0);
    EXPECT_FALSE(city->IsCollectionBarShown());
    EXPECT_FALSE(city->Tran_CollectionTop->activeSelf());
    EXPECT_EQ(barTop(), Page_City::EDGE_BAR_POS_Y_1);
}

// The red tip starts at level 15 inclusive: 14 shows the button without it, 15 with it. A claimed
// gift or another channel hides the button even at level 30, and the badge is read only while the
// button is shown.
TEST_F(CityBarsTest, TheAntiAddictionButtonShowsOnChinaUntilClaimedRedFromLevelFifteen) {
    openCity();
    struct Case {
        const char* name;
        bool china, claimed;
        std::int32_t passed;
        bool shown, red;
    } cases[] = {{"another channel", false, false, 30, false, false},
                 {"China below 15", true, false, 14, true, false},
                 {"China from 15", true, false, 15, true, true},
                 {"China, claimed", true, true, 30, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        city->Services.IsChinaChannel = [&c] { return c.china; };
        user->GetUserData().IsClaimedAntiAddictionGift = c.claimed;
        user->GetUserData().MaxPassLevelId = c.passed;
        city->LoadAntiAddictionInfo();
        EXPECT_EQ(city->Button("Btn_AntiAddiction")->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(city->Badge("AntiAddction")->IsShowRedTip(), c.red);
        }
    }
    // The claimed gift's message hides it at once.
    city->Services.IsChinaChannel = [] { return true; };
    user->GetUserData().IsClaimedAntiAddictionGift = false;
    city->LoadAntiAddictionInfo();
    // The user data still says unclaimed, so only the message can cause this hide, and no frame
    // passes before the check.
    MessageDispatcher::SendMessage("CLAIMED_REALNAME_GIFT");
    EXPECT_FALSE(city->Button("Btn_AntiAddiction")->activeSelf());
}

TEST_F(CityBarsTest, AfterAWinTheHeadWalksTheAwardShowsAndTheNextStartPageOpensInTurn) {
    user->GetUserData().MaxPassLevelId = 29;  // level 30 carries an award
    user->SetLastChallengeLevelId(29);
    user->SetNeedMoveHeadFlag(true);
    platform().scenes().activeScene().createRoot("UIController").addComponent<UIController>();
    openCity();
    EXPECT_EQ(city->FocusLevelId(), 30);
    std::vector<std::int32_t> detail;
    city->Map()->OpenLevelDetail = [&detail](std::int32_t level) { detail.push_back(level); };
    city->OnSceneLoadComplete();
    EXPECT_EQ(city->Queue()->QueuedIds(),
              (std::vector<ECityActionId>{ECityActionId::ShowLevelHeadMove, ECityActionId::ShowLevelBox,
                                          ECityActionId::OpenLevelDetailWindow}));
    // Waits up to 200 frames of 0.05 s, or 10 s, and stops as soon as the award page exists, so
    // the test doesn't depend on the exact length of the head's walk.
    for (int i = 0; i < 200 && !windows->ExistWindow("Page_Award"); ++i) frames(1, 0.05);
    ASSERT_TRUE(windows->ExistWindow("Page_Award"));
    // The start page must wait behind the award: level 30 is reported only after the award page
    // has been closed.
    EXPECT_TRUE(detail.empty());
    EXPECT_TRUE(inputOn());
    closeTop("Page_Award");
    for (int i = 0; i < 40 && detail.empty(); ++i) frames(1, 0.05);
    EXPECT_EQ(detail, std::vector<std::int32_t>{30});
    EXPECT_EQ(city->Queue()->Count(), 0u);
    EXPECT_TRUE(inputOn());
    EXPECT_FALSE(user->GetNeedMoveHeadFlag());
}

}  // namespace city_bars_test
}  // namespace m3
