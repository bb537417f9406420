// The game run in-process, headless, against the development server on a loopback port, with the
// advert stand-in scripted to load and play rewarded adverts: the sign-in box's double and the advert
// wheel's spin through their pages, each tapped twice on one frame, each paid once; a spin whose
// answer comes back with an earlier answer's id pays nothing.

#include "app/GameApp.h"
#include "app/tests/AdvertRoads.h"
#include "app/tests/CityRoad.h"
#include "app/tests/RoadKit.h"
#include "app/tests/ServerRoadKit.h"
#include "tools/m3server/GameServer.h"

#include "battle/BattleManager.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/Page_Wheel.h"
#include "pages/rewards/SignInGrant.h"
#include "sdk/ads/AdsSDKManager.h"
#include "sdk/hub/SDKManager.h"
#include "sdk/hub/SdkEnvironment.h"
#include "shell/ShellWiring.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ServerClientServices.h"
#include "ui/framework/WindowHandler.h"

#include "core/files/PathTool.h"
#include "core/storage/AdvertKeys.h"

#include "platform/Platform.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace m3::app {
namespace advert_reward_road_test {

using plat::sdk::AdKind;
using road::AdvertGame;
using road::advertReady;
using road::scriptAdverts;
using road::shownPage;

std::int32_t gold() {
    return UserDataManager::instance()->GetUserData().Gold;
}

UserData archiveOnDisk() {
    const ArchiveRead disk = UserDataManager::ReadArchive(PathTool::UserDataPath());
    return disk.kind == ArchiveRead::Kind::Text ? UserData::FromJson(Json::parse(disk.text)) : UserData{};
}

std::int32_t goldOf(const std::vector<Award>& awards) {
    std::int32_t sum = 0;
    for (const Award& a : awards)
        if (a.Id == "Gold") sum += static_cast<std::int32_t>(a.Count);
    return sum;
}

void tap(const plat::Ref<plat::Button>& button) {
    if (plat::Button* b = button.get(); b && b->node().activeInHierarchy() && b->isInteractable()) b->press();
}

// What the road saw.
struct RoadEnd {
    int code = -1;
    bool done = false;
    int step = 0;  // the step it reached
    // The sign-in box's double.
    std::int32_t dayGold = -1;  // today's gold of the claim
    std::int32_t goldBeforeDouble = -1;
    std::int32_t goldDoubled = -1;   // once the double is shown
    std::int32_t goldAfterBox = -1;  // back in the city
    std::int64_t claimDay = 0;
    std::int64_t archiveDoubleDay = 0;  // on disk while the copies fly
    std::int32_t archiveGoldDoubled = -1;
    // The wheel.
    std::int32_t goldBeforeSpin = -1;
    std::int32_t goldSpun = -1;  // once the award page shows
    std::size_t spinsAsked = 0;  // "spin2" requests of the first spin
    std::int32_t turns = -1;
    std::vector<std::string> apIds;         // paid answers' ids, after the first spin
    std::vector<std::string> archiveApIds;  // on disk as the award page shows
    std::int32_t goldReplayed = -1;         // after the spin answered with the first id
    std::vector<std::string> apIdsReplayed;
    bool replayFreedInput = false;
};

RoadEnd advertRoad() {
    RoadEnd end;
    AdvertGame game;
    if (!game.prepare()) return end;
    GameServer* server = game.server.get();
    const auto spinsSince = [&](std::uint64_t since) {
        std::size_t n = 0;
        for (const GameServerRequest& r : server->Requests()) n += r.Id == "spin2" && r.Seq > since;
        return n;
    };
    enum class Step { Login, City, Box, Doubled, Back, Wheel, Spun, Replay, Replayed, Done };
    road::Steps<Step> steps{Step::Login};
    std::uint64_t mark = 0;
    bool scripted = false;
    GameApp app(game.options);
    end.code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) {
            steps.next(s);
            end.step = static_cast<int>(s);
        };
        scriptAdverts(scripted);
        switch (steps.step) {
            case Step::Login:
                if (ui::UIBase* page = shownPage("Page_Login");
                    settled(page != nullptr, 90) && road::press(*page, "Tran_Btns/Btn_Login"))
                    next(Step::City);
                return;
            case Step::City: {
                const HttpWrapper* http = HttpWrapper::instance();
                if (!settled(
                        shownPage("Page_City") && http && http->DailySignClaimOfThisRun() && http->WheelAds,
                        60))
                    return;
                const DailySignClaim claim = *http->DailySignClaimOfThisRun();
                end.claimDay = claim.ServerDay;
                if (const Awards* today = SignInGrant::TodayOf(claim)) end.dayGold = goldOf(today->awards);
                if (AdsSDKManager* ads = AdsSDKManager::Instance(); ads && !ads->IsPreloadRewardAds())
                    ads->PreloadRewardAds();
                ShellWiring::instance()->ServerServices().OpenSignInPage();
                next(Step::Box);
                return;
            }
            case Step::Box:
                if (auto* box = shownPage<Page_AwardBoxOpen>("Page_AwardBoxOpen");
                    box && box->Stage() == Page_AwardBoxOpen::EStage::Claimable &&
                    settled(advertReady(), 10)) {
                    end.goldBeforeDouble = gold();
                    box->OnAdBtnClick();
                    box->OnAdBtnClick();  // the second tap of a double tap
                    next(Step::Doubled);
                }
                return;
            case Step::Doubled:
                if (auto* box = shownPage<Page_AwardBoxOpen>("Page_AwardBoxOpen"); box && box->IsDoubled()) {
                    end.goldDoubled = gold();
                    const UserData saved = archiveOnDisk();
                    end.archiveDoubleDay = saved.AwardGrants.SignInDoubleDay;
                    end.archiveGoldDoubled = saved.Gold;
                    box->OnAdBtnClick();  // once more after the double
                    next(Step::Back);
                }
                return;
            case Step::Back:
                if (auto* box = shownPage<Page_AwardBoxOpen>("Page_AwardBoxOpen")) {
                    // Again while it stays: a claim is refused while the copies' input hold lasts.
                    if (settled(true, 40)) {
                        box->OnCliamBtnClick();
                        steps.since = 0;
                    }
                    return;
                }
                if (settled(shownPage("Page_City") && !shownPage("Page_AwardBoxOpen") &&
                                !shownPage("Page_SignIn"),
                            30)) {
                    end.goldAfterBox = gold();
                    if (AdsSDKManager* ads = AdsSDKManager::Instance(); ads && !ads->IsPreloadRewardAds())
                        ads->PreloadRewardAds();
                    ui::WindowHandler::Current()->ShowWindow("Page_Wheel");
                    next(Step::Wheel);
                }
                return;
            case Step::Wheel:
                if (auto* wheel = shownPage<Page_Wheel>("Page_Wheel");
                    wheel && settled(advertReady() && wheel->Btn_Wheel.alive() &&
                                         wheel->Btn_Wheel->node().activeInHierarchy(),
                                     10)) {
                    end.goldBeforeSpin = gold();
                    mark = server->RecordedCount();
                    tap(wheel->Btn_Wheel);
                    tap(wheel->Btn_Wheel);
                    next(Step::Spun);
                }
                return;
            case Step::Spun:
                if (settled(shownPage("Page_AwardGeneral") != nullptr, 1)) {
                    end.goldSpun = gold();
                    end.spinsAsked = spinsSince(mark);
                    const UserData& user = UserDataManager::instance()->GetUserData();
                    end.turns = user.WheelData.TurnCount;
                    end.apIds = user.AwardGrants.WheelApIds;
                    end.archiveApIds = archiveOnDisk().AwardGrants.WheelApIds;
                    if (auto* award = shownPage<ui::UIBase>("Page_AwardGeneral")) award->OnCloseBtnClick();
                    next(Step::Replay);
                }
                return;
            case Step::Replay:
                if (settled(
                        shownPage("Page_City") && !shownPage("Page_AwardGeneral") && !shownPage("Page_Wheel"),
                        30)) {
                    // The next spin's answer carries the first answer's id, as a stale answer would.
                    GameServerFault stale;
                    stale.Times = 1;
                    const std::string first = end.apIds.empty() ? std::string() : end.apIds.front();
                    stale.Edit = [first](nlohmann::json& reply) { reply["ap_id"] = first; };
                    server->SetFault("spin2", stale);
                    if (AdsSDKManager* ads = AdsSDKManager::Instance(); ads && !ads->IsPreloadRewardAds())
                        ads->PreloadRewardAds();
                    ui::WindowHandler::Current()->ShowWindow("Page_Wheel");
                    next(Step::Replayed);
                }
                return;
            case Step::Replayed: {
                auto* wheel = shownPage<Page_Wheel>("Page_Wheel");
                if (end.goldReplayed < 0 && wheel &&
                    settled(advertReady() && wheel->Btn_Wheel.alive() &&
                                wheel->Btn_Wheel->node().activeInHierarchy(),
                            10)) {
                    end.goldReplayed = gold();  // before the tap
                    mark = server->RecordedCount();
                    tap(wheel->Btn_Wheel);
                    steps.since = 0;
                    return;
                }
                if (end.goldReplayed >= 0 && spinsSince(mark) == 1 &&
                    settled(!wheel || !wheel->IsSpinning(), 200)) {
                    end.replayFreedInput = true;
                    end.goldReplayed = gold() - end.goldReplayed;
                    end.apIdsReplayed = UserDataManager::instance()->GetUserData().AwardGrants.WheelApIds;
                    next(Step::Done);
                }
                return;
            }
            case Step::Done:
                end.done = true;
                platform.app().quit();
                return;
        }
    });
    server->Stop();
    return end;
}

TEST(AdvertRewardRoadTest, TheBoxsDoubleAndTheWheelsSpinArePaidOnceOverTheServerAndTheAdvertStandIn) {
    const RoadEnd end = advertRoad();
    ASSERT_TRUE(end.done) << "code " << end.code << ", step " << end.step;
    ASSERT_GT(end.dayGold, 0);
    // The double: once for a double tap, a tap after it, and written before the copies fly.
    EXPECT_EQ(end.goldDoubled, end.goldBeforeDouble + end.dayGold);
    EXPECT_EQ(end.archiveGoldDoubled, end.goldDoubled);
    EXPECT_EQ(end.archiveDoubleDay, end.claimDay);
    EXPECT_EQ(end.goldAfterBox, end.goldDoubled);
    // The spin: one request for a double tap, the server's award paid once and on disk as it shows.
    EXPECT_EQ(end.spinsAsked, 1U);
    EXPECT_EQ(end.turns, 1);
    ASSERT_EQ(end.apIds.size(), 1U);
    EXPECT_EQ(end.archiveApIds, end.apIds);
    // The first turn's pieces: gold 500 (weight 0, never drawn), 10, 20, 50, 100 or an item.
    const std::int32_t spun = end.goldSpun - end.goldBeforeSpin;
    EXPECT_TRUE(spun == 0 || spun == 10 || spun == 20 || spun == 50 || spun == 100) << spun;
    // The stale answer: nothing paid, the wheel at rest.
    EXPECT_TRUE(end.replayFreedInput);
    EXPECT_EQ(end.goldReplayed, 0);
    EXPECT_EQ(end.apIdsReplayed, end.apIds);
}

// The server's sample serves the pre-level advert from level 1, its first ask of the day passing;
// before it, the city's queue opens the server's sign-in on its own.
TEST(AdvertRewardRoadTest,
     ThePreLevelAdvertsWatchButtonPlaysTheStandInsAdvertAndTheLevelStartsWithTheBoosterWon) {
    road::Clicks presses;
    presses.click = [](plat::Platform&, plat::Node& node) {
        if (plat::Button* b = node.getComponent<plat::Button>()) b->press();
    };
    const road::PreLevelEnd end = road::preLevelRoad(presses);
    ASSERT_TRUE(end.done) << "code " << end.code << ", step " << end.step;
    ASSERT_EQ(end.levelProps.size(), 1U) << "only the booster won: none was chosen";
    EXPECT_FALSE(end.levelProps[0].empty());
    EXPECT_EQ(end.playTimes, 1);
    // On the way: the city's queue opened the server's sign-in by itself, which paid the day once.
    EXPECT_TRUE(end.signInShown);
    ASSERT_GT(end.dayGold, 0);
    EXPECT_EQ(end.goldAfter, end.goldBefore + end.dayGold);
}

}  // namespace advert_reward_road_test
}  // namespace m3::app
