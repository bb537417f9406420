#include "sdk/ads/tests/AdvertPagesFixture.h"

#include "net/api/HttpWrapper.h"

#include "platform/ui/SkeletonGraphic.h"

#include <gtest/gtest.h>

namespace m3 {
namespace advert_pages_test {

using plat::sdk::AdKind;
using plat::sdk::AdShowScript;

class AdvertPagesTest : public ads_kit::AdvertPagesFixture {};

TEST_F(AdvertPagesTest, ClosingWithoutWatchingPostsNoBooster) {
    Page_LevelPreAds* page = openPreAds();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(loadShown());
    EXPECT_FALSE(claimShown());
    ASSERT_NE(page->Box(), nullptr);
    EXPECT_EQ(page->Box()->skeleton()->skin(), "box_4");
    page->GoToPlay();
    ASSERT_TRUE(waitClosed("Page_LevelPreAds"));
    EXPECT_EQ(posted, (std::vector<std::string>{"null"}));
}

TEST_F(AdvertPagesTest, AWatchedAdvertOpensTheBoxBlocksInputForTwoSecondsAndPostsTheBooster) {
    readyAdvert();
    Page_LevelPreAds* page = openPreAds();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(claimShown());
    page->OnWatchClick();
    run(0.3);  // displayed
    EXPECT_TRUE(page->IsPlayAdsSuccess());
    EXPECT_EQ(AdvertKeys::GetPreLevelAdsPlayTimes(), 1) << "counted at the show";
    EXPECT_FALSE(shownNode(page->Tran_Btns.get()));
    run(0.3);  // rewarded, hidden
    ASSERT_TRUE(page->IsGetAdsAward());
    EXPECT_FALSE(windows->IsInteractEnable());
    frames(7, 0.1);  // about 0.9 s after the reward: the icon still hidden
    EXPECT_FALSE(shownNode(&page->Img_AdsAward->node()));
    frames(5, 0.1);
    EXPECT_TRUE(shownNode(&page->Img_AdsAward->node()));
    EXPECT_FALSE(windows->IsInteractEnable());
    frames(10, 0.1);
    EXPECT_TRUE(windows->IsInteractEnable());
    ASSERT_TRUE(waitClosed("Page_LevelPreAds"));
    EXPECT_EQ(posted, (std::vector<std::string>{"Prop_1"}));
}

TEST_F(AdvertPagesTest, AnUnwatchedAdvertLeavesOnlyTheCloseButton) {
    AdShowScript show;
    show.reward = false;
    readyAdvert(show);
    Page_LevelPreAds* page = openPreAds();
    ASSERT_NE(page, nullptr);
    page->OnWatchClick();
    run(2);
    EXPECT_FALSE(page->IsGetAdsAward());
    EXPECT_FALSE(shownNode(page->Tran_Btns.get()));
    EXPECT_TRUE(shownNode(&page->Btn_Close->node()));
    EXPECT_TRUE(windows->IsInteractEnable());
    EXPECT_TRUE(windows->ExistWindow("Page_LevelPreAds"));
}

TEST_F(AdvertPagesTest, AnAdvertLoadedWhileOpenSwapsTheButtonsButNotAfterItsShow) {
    Page_LevelPreAds* page = openPreAds();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(loadShown());
    ads.vendor().scriptLoad(AdKind::Rewarded, {1, ""});
    AdShowScript endless;
    endless.hideFrames = -1;
    ads.vendor().scriptShow(AdKind::Rewarded, endless);
    run(6);
    EXPECT_TRUE(claimShown());
    EXPECT_FALSE(loadShown());
    page->OnWatchClick();
    run(0.3);
    ASSERT_TRUE(page->IsPlayAdsSuccess());
    MessageDispatcher::SendMessage(DispatcherName::PRELOAD_REWARD_ADS_SUCCESS);
    EXPECT_FALSE(shownNode(page->Tran_Btns.get()));
    EXPECT_FALSE(claimShown());
}

TEST_F(AdvertPagesTest, TheFramesFollowTheLevelType) {
    struct Case {
        ELevelType type;
        const char* frame1;
        const char* close;
    };
    const Case cases[] = {
        {ELevelType::Normal, "frame_com1_bg2", "common_button_close"},
        {ELevelType::Difficult, "frame_hard_com1_bg2", "hardlevels_button_close"},
        {ELevelType::EndlessMode, "frame_superhard_com1_bg2", "superhard_levels_frame_btn_close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame1);
        Page_LevelPreAds* page = openPreAds(c.type);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(spriteOf(page->Img_Frame1.get()), c.frame1);
        EXPECT_EQ(spriteOf(page->Btn_Close->node().getComponent<plat::Image>()), c.close);
        page->GoToPlay();
        ASSERT_TRUE(waitClosed("Page_LevelPreAds"));
    }
}

TEST_F(AdvertPagesTest, TheNoAdsPageComesOnceADayAfterAnInterstitialAndNeverToAVipOrPayingPlayer) {
    HttpWrapper& http = platform().scenes().activeScene().createRoot("Server").addComponent<HttpWrapper>();
    http.InterstitialAds = std::make_shared<Activity_InterstitialAds>();
    http.InterstitialAds->paid_free = 10.0F;
    AdvertKeys::SetInterstitialAdsNoadsPagaTodayShowed(false);
    AdsSDKManager& manager = *ads.manager;
    EXPECT_FALSE(Page_Noads::ShouldQueue(manager, http)) << "no interstitial closed yet";
    manager.IsShowInterstitialAdsOver = true;
    ASSERT_TRUE(Page_Noads::ShouldQueue(manager, http));
    EXPECT_FALSE(manager.IsShowInterstitialAdsOver);
    EXPECT_TRUE(Page_Noads::MarkShownTodayAndCheck(http));
    manager.IsShowInterstitialAdsOver = true;
    EXPECT_FALSE(Page_Noads::ShouldQueue(manager, http)) << "once a day";

    AdvertKeys::SetInterstitialAdsNoadsPagaTodayShowed(false);
    http.VIPInfo.emplace().is_vip = true;
    EXPECT_FALSE(Page_Noads::ShouldQueue(manager, http));
    http.VIPInfo.reset();
    user->GetUserData().Total_Paid = 10.0F;
    EXPECT_FALSE(Page_Noads::ShouldQueue(manager, http));
    user->GetUserData().Total_Paid = 9.0F;
    EXPECT_TRUE(Page_Noads::ShouldQueue(manager, http));
    user->GetUserData().Total_Paid = 10.0F;
    EXPECT_FALSE(Page_Noads::MarkShownTodayAndCheck(http)) << "checked again when the action runs";
}

TEST_F(AdvertPagesTest, TheNoAdsPageClosesAndItsGoButtonRunsTheStoreStep) {
    int goes = 0;
    Page_Noads::SetGoToStore([&] { ++goes; });
    windows->ShowWindow("Page_Noads");
    frames(30, 0.02);
    ui::UIWindow* w = windows->GetWindow("Page_Noads");
    ASSERT_NE(w, nullptr);
    auto* page = dynamic_cast<Page_Noads*>(w->TargetUIBase.get());
    ASSERT_NE(page, nullptr);
    page->OnGoBtnClick();
    EXPECT_EQ(goes, 1);
    page->OnCloseBtnClick();
    EXPECT_TRUE(waitClosed("Page_Noads"));
    Page_Noads::SetGoToStore({});
}

}  // namespace advert_pages_test
}  // namespace m3
