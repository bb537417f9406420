#include "pages/city/Page_InputCDK.h"
#include "pages/city/tests/CityLooks.h"
#include "pages/city/tests/CityPageFixture.h"
#include "pages/city/tests/RecordingCityPanels.h"

#include "data/EnergyDataManager.h"
#include "device/CustomTimer.h"
#include "net/api/HttpWrapper.h"
#include "ui/framework/InputAndListTypes.h"
#include "ui/framework/MyScrollRect.h"

#include "core/storage/LiveEventKeys.h"
#include "core/storage/MemoryStore.h"
#include "core/storage/TimeKeys.h"

#include "platform/scene/Node.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/sdl/tests/SdlTestKit.h"
#include "platform/ui/InputField.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace city_page_render_test {

// M3_UPDATE_GOLDEN=1 rewrites the pictures (then look at each before committing it).
const std::filesystem::path kGolden = std::filesystem::path(M3_SOURCE_DIR) / "assets/ui/golden";

// The state the page is brought into before the shot; the switch in the test has one case for each
// value.
enum class Scene {
    Fresh,
    CollectionBar,
    MiniGame,
    UnderAPage,
    Panels,
    InfiniteLives,
    Offers,
    GiftCode,
    Announcement
};

struct Look {
    // The file name without its extension, and also the test's name, so it must be unique and use
    // only letters, digits and underscores.
    std::string golden;
    Scene scene;
    int height;    // 1920, or 2400 with a notch leaving out the top 100 pixels
    bool chinese;  // else English
};

class CityPageLookTest : public testkit::CityPageFixture, public ::testing::WithParamInterface<Look> {
protected:
    // The base is told not to open the page, because the panel services, the screen size and the
    // language have to be set first.
    CityPageLookTest() : CityPageFixture(false) {
        if (!platform().types().find<MyScrollRect>()) registerInputAndListTypes(platform().types());
        // A static hook that the page calls for its services. It captures this fixture, so the
        // destructor empties it.
        Page_City::MakePanelServices = [this] { return panels; };
        http = &platform().scenes().activeScene().createRoot("HttpWrapper").addComponent<HttpWrapper>();
        user->InstallEnergy(energy, UserDataManager::EnergyParameters{5, 1800});
        setLives(5);
    }
    ~CityPageLookTest() override {
        Page_City::MakePanelServices = {};
        // countdowns is a member of this class and is destroyed before the base fixture is torn
        // down, so the user manager must let go of the pointer here.
        user->SetCountdownTimer(nullptr);
    }
    // The home buttons with something to say: lives counting, mail waiting, a life to ask the team for.
    void fillPanels(bool infinite) {
        // All values are written before the Load calls at the end, which read them to fill the
        // buttons. city must already be open.
        user->GetUserData().MaxPassLevelId = 24;
        setLives(2);
        // 2 * 86400 + 3 * 3600 = 183600 seconds, which is two days and three hours.
        if (infinite) user->AddInfiniteEnergyLeftTime(2 * 86400 + 3 * 3600);
        TimeKeys::SetOverstepEnergy(2);
        panels->online = true;
        panels->inTeam = true;
        panels->canHelp = 3;
        city->LoadEnergyInfo();
        city->LoadEmailInfo();
        city->LoadRankInfo();
        city->UpdateTeamRedOrGreenDot();
    }
    // The offer packs and the events running, each with its countdown, the wheel with an advert ready.
    void fillOffers() {
        user->SetCountdownTimer(&countdowns);
        // The lengths are in seconds and differ widely, from 45 * 60 = 2700 to 3 * 86400 + 4 *
        // 3600 = 273600, so the picture covers countdowns of minutes, hours and days.
        countdowns.SetTimerListener("NOOB_LIMIT_PACK_FLAG", 2 * 86400 + 5 * 3600);
        countdowns.SetTimerListener("DAILY_LIMIT_PACK_FLAG", 7 * 3600 + 12 * 60);
        countdowns.SetTimerListener("WELCOME_GIFT_FLAG", 86400 + 30);
        countdowns.SetTimerListener("CONTINUOUS_VICTORY_FLAG", 3 * 86400 + 4 * 3600);
        countdowns.SetTimerListener("ENDLESSTREASURE_END_COUNTDOWN", 5 * 3600 + 20);
        countdowns.SetTimerListener("ENDLESSADS_END_COUNTDOWN", 45 * 60);
        panels->noobPack = panels->dailyPack = panels->welcomeGift = panels->vipEnable = true;
        panels->noobCycle = 1;
        LiveEventKeys::SetCityPageShowCycling("NoobLimitPack", 1);
        LiveEventKeys::SetCityRedDot("NoobLimitPack", true);
        LiveEventKeys::SetCityRedDot("EndlessAds", true);
        panels->dailyItems = {"pack_2"};
        panels->dailyLevels = {{"pack_2", 2}};
        panels->streak = panels->streakShown = true;
        MemoryStore::SetValue("ContinuousVictoryTimes", 2);
        panels->treasure = panels->endlessAds = ECityEventState::Countdown;
        panels->treasureFree = true;
        panels->ads = panels->wheel = panels->rewardReady = true;
        city->LoadNoobLimitPackInfo();
        city->LoadDailyLimitPackInfo();
        city->LoadWelcomeGiftInfo();
        city->LoadVIPInfo();
        city->LoadContinuousVictoryInfo();
        city->LoadEndlessTreasureActivityInfo();
        city->LoadEndlessAdsActivityInfo();
        city->LoadWheelInfo();
        // Placed after the loaders, which decide what the side bars have to show.
        city->LoadBtnBarPos();
        countdowns.Update(1.0f);
    }
    // Built before the constructor's body runs, so the hook set there already has an object to
    // hand out.
    std::shared_ptr<test::RecordingCityPanels> panels = std::make_shared<test::RecordingCityPanels>();
    CustomTimer countdowns{runner.clock(), platform().prefs()};
    // Lives are timed by the fixture's game clock and not the machine's, which keeps the picture
    // the same from run to run.
    EnergyDataManager energy{[this] { return Now(); }};
    HttpWrapper* http = nullptr;
    // Laid out with the fonts the picture is drawn with, as the game does.
    std::shared_ptr<plat::SdlFonts> fonts = plat::layOutWithSdlFonts(platform());
};

TEST_P(CityPageLookTest, DrawsAsItsGolden) {
    const Look& look = GetParam();
    ASSERT_TRUE(platform().app().setScreenSize(1080, look.height));
    // The area starts at y = 0 and is 100 shorter than the screen, 2300 of 2400. As y counts up
    // from the bottom, the strip left out is at the top.
    if (look.height != 1920)
        platform().systemInfo().safeArea = {0.0f, 0.0f, 1080.0f, static_cast<float>(look.height - 100)};
    if (look.chinese) game->SetLanguageType(ELanguageType::Zh_cn);
    // Nothing passed yet, so the page opens on chapter 1; the scenes that fill the panels raise
    // this later.
    user->GetUserData().MaxPassLevelId = 0;
    user->GetUserData().Gold = 1250;
    // The fixture's base page would cover the city: out of the picture.
    if (plat::Node* base = nodeOf("Page_TestBase", "")) base->setActive(false);
    openCity();
    city->OnSceneLoadComplete();
    switch (look.scene) {
        case Scene::Fresh: break;
        case Scene::CollectionBar: {
            // Every side button shown: the bars shrink together to fit under the bar.
            for (plat::Node* bar : {city->Tran_LeftBtnBar.get(), city->Tran_RightBtnBar.get()})
                for (std::size_t i = 0; i < bar->childCount(); ++i) bar->child(i).setActive(true);
            // Replacing the service changes nothing by itself; the bars are placed anew by the
            // call after it.
            city->Services.IsShowCollection = [] { return true; };
            city->LoadBtnBarPos();
            break;
        }
        case Scene::MiniGame:
            city->Services.IsMiniGameChannel = [] { return true; };
            city->AdjustTopUi();
            break;
        case Scene::UnderAPage: openAbove("Page_Wheel"); break;
        case Scene::Panels: fillPanels(false); break;
        case Scene::InfiniteLives: fillPanels(true); break;
        case Scene::Offers: fillOffers(); break;
        case Scene::GiftCode: {
            openAbove("Page_InputCDK");
            auto* p = page<Page_InputCDK>("Page_InputCDK");
            ASSERT_NE(p, nullptr);
            p->Ipt_CDKey->setText("SPRING-2026");
            break;
        }
        case Scene::Announcement: {
            AnnounceInfo a;
            a.id = "a1";
            a.title = look.chinese ? "<b>新关卡</b>上线公告" : "New levels <b>are here</b>";
            const std::string line = look.chinese
                                         ? "二十个新关卡已经上线，快来挑战吧！通关即可获得金币和道具奖励。"
                                         : "Twenty new levels are waiting for you. Pass them for gold and "
                                           "boosters, and tell your team.";
            // Fourteen numbered copies make a long text, and the numbers show in the picture which
            // lines are visible.
            for (int i = 1; i <= 14; ++i) a.content += std::to_string(i) + ". " + line + "\n";
            // Opened directly because openAbove has no way to pass the announcement along.
            windows->ShowWindow("Page_Announcement", {std::any(a)});
            ASSERT_TRUE(waitOpen("Page_Announcement"));
            break;
        }
    }
    play(1.0);
    // Checked apart from the picture: when the goldens are being rewritten, a shot without the bar
    // or with full-size buttons would otherwise be stored as the new reference.
    if (look.scene == Scene::CollectionBar) {
        ASSERT_TRUE(city->Tran_CollectionTop->activeInHierarchy());
        ASSERT_LT(city->Tran_LeftBtnBar->transform().localScale().x, 1.0f);
    }
    // Uses the same fonts the page was laid out with; others would shift the text against its
    // boxes.
    auto shot = plat::screenshot(platform(), *fonts);
    ASSERT_TRUE(shot) << shot.error();
    plat::test::expectGolden(*shot.value(), kGolden / (look.golden + ".png"));
}

std::vector<Look> everyLook() {
    // Pairs each picture's base name with its scene; the helper turns the pairs into the looks to
    // draw.
    static const std::pair<const char*, Scene> pages[] = {
        {"Page_City_Chapter1", Scene::Fresh},      {"Page_City_CollectionBar", Scene::CollectionBar},
        {"Page_City_MiniGame", Scene::MiniGame},   {"Page_City_UnderAPage", Scene::UnderAPage},
        {"Page_City_Panels", Scene::Panels},       {"Page_City_InfiniteLives", Scene::InfiniteLives},
        {"Page_City_Offers", Scene::Offers},       {"Page_InputCDK", Scene::GiftCode},
        {"Page_Announcement", Scene::Announcement}};
    return testkit::everyCityLook<Look, Scene>(pages);
}

// Naming each case after its golden lets a failing test point straight at the picture to compare.
INSTANTIATE_TEST_SUITE_P(Looks, CityPageLookTest, ::testing::ValuesIn(everyLook()),
                         [](const ::testing::TestParamInfo<Look>& info) { return info.param.golden; });

}  // namespace city_page_render_test
}  // namespace m3
