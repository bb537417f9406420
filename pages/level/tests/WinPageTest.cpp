#include "battle/BattleEngineQueries.h"
#include "pages/level/Page_BattleSuccess.h"
#include "pages/level/tests/EndPagesFixture.h"
#include "pages/level/tests/LevelAdvertsKit.h"

#include "ui/effects/ParticleEntity.h"

#include "core/files/PathTool.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace m3 {
namespace win_page_test {

using testkit::EndPagesFixture;

// The star count at the thresholds: below two stars one, even below the one-star score.
TEST(WinPageRulesTest, StarsAtTheThresholds) {
    struct Case {
        std::int32_t score;
        std::int32_t stars;
    };
    const Case cases[] = {{0, 1}, {999, 1}, {2999, 1}, {3000, 2}, {5999, 2}, {6000, 3}, {90000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(Page_BattleSuccess::GetCurStar(c.score, 3000, 6000), c.stars);
    }
}

// The gift of the advert numbered G + 1 and the slider before it: a gift exactly every C-th
// advert, entry (G + 1) / C mod L; no gift and no slider for C of 0 or less; never above 1.
TEST(WinPageRulesTest, StarGiftsAndTheSlider) {
    struct Case {
        std::int64_t index;  // G + 1
        std::int32_t perGift;
        const char* gift;
    };
    const Case cases[] = {
        {1, 3, ""},         {2, 3, ""},
        {3, 3, "Prop_2=1"}, {6, 3, "Gold=50"},
        {9, 3, "Prop_1=1"}, {12, 3, "Prop_2=1"},
        {1, 1, "Prop_2=1"}, {3, 0, ""},
        {3, -2, ""},        {std::numeric_limits<std::int32_t>::max(), 1, "Prop_2=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.perGift);
        EXPECT_EQ(Page_BattleSuccess::StarGiftFor(c.index, c.perGift, "Prop_1=1,Prop_2=1,Gold=50"), c.gift);
    }
    EXPECT_EQ(Page_BattleSuccess::StarGiftFor(3, 3, ""), "");
    EXPECT_FALSE(Page_BattleSuccess::SliderFill(5, 0).has_value());
    EXPECT_FALSE(Page_BattleSuccess::SliderFill(5, -1).has_value());
    for (std::int64_t g = 0; g < 12; ++g) {
        const float from = *Page_BattleSuccess::SliderFill(g, 4);
        EXPECT_LE(from + 0.25f, 1.0f + 1e-6f);
        EXPECT_EQ(from + 0.25f >= 1.0f - 1e-6f, !Page_BattleSuccess::StarGiftFor(g + 1, 4, "a").empty());
    }
}

class WinPageTest : public EndPagesFixture {
protected:
    explicit WinPageTest(const std::vector<std::string>& skipped = {}) : EndPagesFixture(skipped) {
        user->LoadUserData();  // the archive's file is where the player's saves go
        unlockTo(8);
        user->SetBattleAddStarAdsGiftIndex(0);
        adverts.addStarGate = true;
        adverts.ready[Page_BattleSuccess::STAR_ADVERT] = true;
        adverts.giftAdCount = 1;
        adverts.giftList = "Prop_1=2";
    }
    // The win page for level 7 (a record of one star) with that many stars.
    Page_BattleSuccess* win(std::int32_t stars, bool isNewLevel = true,
                            ELevelType type = ELevelType::Normal) {
        battle(type, 7);
        user->GetUserData().LevelDatas[7].StarCount = stars;
        const std::int32_t two = stars >= 2 ? 0 : 5000;
        BattleEngineQueries::ResetStarScore(1, two, stars >= 3 ? 0 : 9000);
        services_.flow.calls.clear();
        windows->ShowWindow("Page_BattleSuccess", {std::any(isNewLevel)});
        EXPECT_TRUE(waitOpen("Page_BattleSuccess"));
        return page<Page_BattleSuccess>("Page_BattleSuccess");
    }
    static bool shown(const plat::Ref<plat::Node>& node) { return node.alive() && node->activeSelf(); }

    testkit::RecordingLevelAdverts adverts;
    testkit::ScopedLevelAdverts advertsScope{adverts};
};

// Input waits for the title's event of the last star, then the rings, the prompt and (one or two
// stars on a first win) the star advert.
TEST_F(WinPageTest, TheTitleEventOpensThePage) {
    Page_BattleSuccess* page = win(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->StarCount(), 1);
    EXPECT_TRUE(page->IsInputBlocked());
    play(1.0);
    EXPECT_FALSE(page->IsInputBlocked());
    EXPECT_TRUE(shown(page->Tran_Continue));
    EXPECT_TRUE(shown(page->Tran_StarAds));
    ASSERT_EQ(page->StarEffects().size(), 3u);
    EXPECT_TRUE(page->StarEffects()[0]->node().activeSelf());
    EXPECT_FALSE(page->StarEffects()[1]->node().activeSelf());
}

// No star advert after a three-star win, a replayed level, or in endless mode (no block there).
TEST_F(WinPageTest, WhenTheStarAdvertIsNotOffered) {
    struct Case {
        const char* name;
        std::int32_t stars;
        bool isNewLevel;
        ELevelType type;
    };
    const Case cases[] = {{"three stars", 3, true, ELevelType::Normal},
                          {"replayed", 1, false, ELevelType::Normal},
                          {"endless", 1, true, ELevelType::EndlessMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveBattle();
        Page_BattleSuccess* page = win(c.stars, c.isNewLevel, c.type);
        ASSERT_NE(page, nullptr);
        if (c.type == ELevelType::EndlessMode) {
            EXPECT_FALSE(page->IsInputBlocked());
            EXPECT_TRUE(shown(page->Tran_EndlessMode));
            EXPECT_EQ(page->Txt_EndlessModeLevel->text(), "Level 7");
        }
        play(1.5);
        EXPECT_FALSE(page->IsInputBlocked());
        EXPECT_FALSE(shown(page->Tran_StarAds));
        windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);
        play(0.3);
    }
}

// An unwatched advert changes nothing. A watched one adds the star, marked and saved so the
// archive on disk holds it, grants the gift once and shows it; the page opened again for the
// same victory offers no second advert.
TEST_F(WinPageTest, OneStarAdvertAndGiftPerVictory) {
    Page_BattleSuccess* page = win(1);
    ASSERT_NE(page, nullptr);
    play(1.0);
    const std::int32_t held = user->GetItemCount("Prop_1");
    page->Btn_Ad->press();
    ASSERT_TRUE(adverts.close(EAdResult::NotWatched));
    EXPECT_EQ(user->GetUserData().LevelDatas[7].StarCount, 1);
    EXPECT_EQ(user->GetBattleAddStarAdsGiftIndex(), 0);
    EXPECT_TRUE(page->Btn_Ad->node().activeSelf());

    page->Btn_Ad->press();
    ASSERT_TRUE(adverts.close(EAdResult::Watched));
    EXPECT_EQ(user->GetUserData().LevelDatas[7].StarCount, 2);
    EXPECT_EQ(user->GetItemCount("Prop_1"), held + 2);
    EXPECT_EQ(user->GetBattleAddStarAdsGiftIndex(), 1);
    play(1.5);
    EXPECT_TRUE(services_.flow.called("ShowAwardWindow Prop_1=2"));
    page->OnAdsBntClick();  // what the button would run now
    EXPECT_TRUE(adverts.open.empty());

    // The archive read back from disk keeps the star, and the count with the gift it earned.
    user->GetUserData().LevelDatas[7].StarCount = 0;
    user->SetBattleAddStarAdsGiftIndex(0);
    user->LoadUserData();
    EXPECT_EQ(user->GetUserData().LevelDatas[7].StarCount, 2);
    EXPECT_EQ(user->GetBattleAddStarAdsGiftIndex(), 1);
    EXPECT_EQ(user->GetItemCount("Prop_1"), held + 2);

    // The cached page opened again for this victory.
    windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);
    play(0.3);
    windows->ShowWindow("Page_BattleSuccess", {std::any(true)});
    ASSERT_TRUE(waitOpen("Page_BattleSuccess"));
    page = this->page<Page_BattleSuccess>("Page_BattleSuccess");
    play(1.5);
    EXPECT_FALSE(shown(page->Tran_StarAds));
    page->OnAdsBntClick();
    EXPECT_TRUE(adverts.open.empty());
    EXPECT_EQ(user->GetItemCount("Prop_1"), held + 2);
}

// A gift count of 0 or less from the server: no gift and no slider; the star is still added.
TEST_F(WinPageTest, NoGiftCountNoGift) {
    adverts.giftAdCount = 0;
    Page_BattleSuccess* page = win(2);
    ASSERT_NE(page, nullptr);
    play(1.5);
    ASSERT_TRUE(shown(page->Tran_StarAds));
    EXPECT_FALSE(shown(page->Tran_Gift));
    const std::int32_t held = user->GetItemCount("Prop_1");
    page->Btn_Ad->press();
    ASSERT_TRUE(adverts.close(EAdResult::Watched));
    play(1.5);
    EXPECT_EQ(user->GetUserData().LevelDatas[7].StarCount, 3);
    EXPECT_EQ(user->GetItemCount("Prop_1"), held);
    EXPECT_FALSE(services_.flow.called("ShowAwardWindow Prop_1=2"));
}

// The victory is on disk when the page opens: a game killed there keeps it.
TEST_F(WinPageTest, TheVictoryIsOnDiskWhenThePageOpens) {
    user->GetUserData().LevelDatas[8].StarCount = 0;
    battle(ELevelType::Normal, 7);
    user->GetUserData().LevelDatas[7].StarCount = 3;
    user->GetUserData().MaxPassLevelId = 7;
    user->SetUserDataDirtyAll();
    windows->ShowWindow("Page_BattleSuccess", {std::any(true)});
    ASSERT_TRUE(waitOpen("Page_BattleSuccess"));
    const std::string archive = UserDataManager::ReadArchive(PathTool::UserDataPath()).text;
    user->GetUserData().MaxPassLevelId = 0;
    user->LoadUserData();
    EXPECT_EQ(user->GetUserData().MaxPassLevelId, 7) << archive.substr(0, 200);
    EXPECT_EQ(user->GetUserData().LevelDatas[7].StarCount, 3);
}

// Leaving: once however often asked; the next level below "MaxGotoBattleLevelId", else the city;
// endless mode: the city and the last challenged level -1.
TEST_F(WinPageTest, LeavingOnce) {
    putTable("ConfigGlobal_TableData", std::string(R"j({"TableName":"ConfigGlobal_TableData","Datas":[
        {"Id":"MaxLevelId","Value":"100"},{"Id":"MaxGotoBattleLevelId","Value":"8"},{"Id":"InitHead","Value":"h_1"}]})j"));
    ConfigUtil::Reset();
    ConfigUtil::SetSource(std::make_shared<TableFolderSource>(tables.path()));
    struct Case {
        std::int32_t level;
        ELevelType type;
        const char* call;
        std::int32_t lastChallenged;
    };
    const Case cases[] = {{7, ELevelType::Normal, "RefreshBattleScene 8 1.5", 8},
                          {8, ELevelType::Normal, "ChangeScene2City 1.5", -2},
                          {7, ELevelType::EndlessMode, "ChangeScene2City 1.5", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        user->SetLastChallengeLevelId(-2);
        battle(c.type, c.level);
        services_.flow.calls.clear();
        windows->ShowWindow("Page_BattleSuccess", {std::any(false)});
        ASSERT_TRUE(waitOpen("Page_BattleSuccess"));
        Page_BattleSuccess* page = this->page<Page_BattleSuccess>("Page_BattleSuccess");
        play(1.5);
        page->HandleOnShadeClick();
        page->HandleOnShadeClick();
        if (c.type == ELevelType::EndlessMode) page->Btn_EndlessMode->press();
        play(1.0);
        EXPECT_EQ(services_.flow.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(user->GetLastChallengeLevelId(), c.lastChallenged);
        windows->ReturnBack(std::string("Page_TestBase"), {}, true, true, nullptr);
        play(0.3);
    }
}

// Title data without its skeleton (so without the star event): the wait ends with the clip's
// bound and the page goes on as if the event came.
class WinPageWithoutTitleTest : public WinPageTest {
protected:
    WinPageWithoutTitleTest() : WinPageTest({"spine_ui_victory_words"}) {}
};

TEST_F(WinPageWithoutTitleTest, TheWaitIsBounded) {
    Page_BattleSuccess* page = win(1);
    ASSERT_NE(page, nullptr);
    play(0.3);
    EXPECT_FALSE(page->IsInputBlocked());
    EXPECT_TRUE(shown(page->Tran_Continue));
    EXPECT_TRUE(shown(page->Tran_StarAds));
}

}  // namespace win_page_test
}  // namespace m3
