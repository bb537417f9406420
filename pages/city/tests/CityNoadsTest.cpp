#include "pages/city/tests/CityPageFixture.h"
#include "sdk/ads/AdsSDKManager.h"
#include "sdk/ads/tests/AdsKit.h"

#include "net/api/Activity_InterstitialAds.h"
#include "net/api/HttpWrapper.h"

#include "core/app/MessageDispatcher.h"
#include "core/storage/AdvertKeys.h"

#include <gtest/gtest.h>

#include <memory>

namespace m3 {
namespace city_noads_test {

using Id = ECityActionId;

class CityNoadsTest : public testkit::CityPageFixture {
protected:
    CityNoadsTest() : CityPageFixture(false) {
        http = &platform().scenes().activeScene().createRoot("HttpWrapper").addComponent<HttpWrapper>();
        http->InterstitialAds = std::make_shared<Activity_InterstitialAds>();
        http->InterstitialAds->paid_free = 10.0F;
        AdvertKeys::SetInterstitialAdsNoadsPagaTodayShowed(false);
        openCity();
        city->OnSceneLoadComplete();
        play(1.2);  // the start's block lifts
    }
    // An interstitial advert closes, as the advert manager reports it.
    void interstitialClosed() {
        bench.manager->IsShowInterstitialAdsOver = true;
        MessageDispatcher::SendMessage("INTERSTITIAL_ADS_CLOSE");
    }

    ads_kit::Bench bench;
    HttpWrapper* http = nullptr;
};

// Only after an interstitial closed: queued once, opened 0.2 s after the queue reaches it, the action
// done when the page closes; a later interstitial that day brings nothing.
TEST_F(CityNoadsTest, AClosedInterstitialQueuesTheNoAdsPageOnceADay) {
    MessageDispatcher::SendMessage("INTERSTITIAL_ADS_CLOSE");
    EXPECT_FALSE(city->ExistAction(Id::ShowNoadsPage)) << "no interstitial closed";
    interstitialClosed();
    ASSERT_TRUE(city->ExistAction(Id::ShowNoadsPage));
    EXPECT_FALSE(bench.manager->IsShowInterstitialAdsOver);
    interstitialClosed();  // a second one while the first waits
    EXPECT_EQ(city->Queue()->Count(), 1U);
    play(0.1);
    EXPECT_FALSE(windows->ExistWindow("Page_Noads"));
    play(0.2);
    ASSERT_TRUE(waitOpen("Page_Noads"));
    EXPECT_TRUE(city->IsActionExcuting(Id::ShowNoadsPage));
    EXPECT_TRUE(AdvertKeys::GetInterstitialAdsNoadsPagaTodayShowed());
    closeTop("Page_Noads");
    EXPECT_FALSE(city->ExistAction(Id::ShowNoadsPage));
    interstitialClosed();
    play(0.5);
    EXPECT_FALSE(city->ExistAction(Id::ShowNoadsPage)) << "once a day";
    EXPECT_FALSE(windows->ExistWindow("Page_Noads"));
}

// A VIP or a player who paid up to the limit never gets it; one who paid while the action waited is
// passed over when it runs, the action done without a page.
TEST_F(CityNoadsTest, APlayerInterstitialsNoLongerApplyToNeverSeesIt) {
    struct Case {
        const char* name;
        bool vip;
        float paidBefore;
        float paidWhileWaiting;
        bool queued;
    };
    const Case cases[] = {{"vip", true, 0.0F, 0.0F, false},
                          {"paid up to the limit", false, 10.0F, 10.0F, false},
                          {"paid while it waited", false, 9.0F, 10.0F, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertKeys::SetInterstitialAdsNoadsPagaTodayShowed(false);
        if (c.vip) http->VIPInfo.emplace().is_vip = true;
        user->GetUserData().Total_Paid = c.paidBefore;
        interstitialClosed();
        EXPECT_EQ(city->ExistAction(Id::ShowNoadsPage), c.queued);
        user->GetUserData().Total_Paid = c.paidWhileWaiting;
        play(0.5);
        EXPECT_FALSE(windows->ExistWindow("Page_Noads"));
        EXPECT_FALSE(city->ExistAction(Id::ShowNoadsPage));
        http->VIPInfo.reset();
    }
}

}  // namespace city_noads_test
}  // namespace m3
