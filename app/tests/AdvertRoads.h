#pragma once

// The game against the development server with the advert stand-in scripted, for the in-process
// roads and the window ones: adverts switched on in a copy of the packed data, and the pre-level
// advert's road, clicked by whoever runs it.

#include "app/GameApp.h"
#include "app/tests/CityRoad.h"
#include "app/tests/RoadKit.h"
#include "app/tests/ServerRoadKit.h"
#include "tools/m3server/GameServer.h"

#include "battle/BattleManager.h"
#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/SignInGrant.h"
#include "sdk/ads/AdsSDKManager.h"
#include "sdk/hub/SDKManager.h"
#include "sdk/hub/SdkEnvironment.h"

#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"

#include "core/storage/AdvertKeys.h"

#include "platform/Platform.h"
#include "platform/sdk/AdvertSdk.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace m3::app::road {

using plat::sdk::AdKind;

inline bool advertReady() {
    const AdsSDKManager* ads = AdsSDKManager::Instance();
    return ads != nullptr && ads->IsPreloadRewardAds();
}

// The headless game of a returning player against the development server, with adverts switched on
// in a copy of the packed data (the desktop build ships them off) and made-up vendor keys (the
// stand-in only needs them present).
struct AdvertGame {
    road::Folder data{"m3ads-"};
    road::Folder serverData{"m3ads-server-"};
    road::Folder shipped{"m3ads-shipped-"};
    std::unique_ptr<GameServer> server;
    GameOptions options;

    bool prepare() {
        server = road::startServer(serverData);
        if (!server || !road::writeReturningPlayer(data.path, 20)) return false;
        std::filesystem::copy(M3_PACKED_DIR, shipped.path, std::filesystem::copy_options::recursive);
        const std::filesystem::path config = shipped.path / "Resources/config/gameconfig.json";
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(config), nullptr, false);
        if (!settings.is_object()) {
            ADD_FAILURE() << "the packed game configuration does not read";
            return false;
        }
        settings["EnableAds"] = true;
        std::ofstream(config, std::ios::trunc) << settings.dump(1);
        const std::filesystem::path keys = data.path / "sdk-keys.json";
        std::ofstream(keys) << R"({"Channels": {"AllSDK": {"MaxSDK": {"AppLovinSDKKey": "road-key",
            "AndroidRewardedAdUnit": "road-rewarded", "AndroidInterstitialAdUnit": "road-interstitial",
            "IOSRewardedAdUnit": "road-rewarded", "IOSInterstitialAdUnit": "road-interstitial"}}}})";
        options = road::headless(data.path, 5, 20000, shipped.path);
        options.sdkKeys = keys;
        options.router = server->RouterUrl();
        options.caFile = server->CaFile();
        return true;
    }
};

// Once the hub is up: rewarded loads answered two frames later, shows watched to their reward.
inline void scriptAdverts(bool& scripted) {
    if (scripted || SDKManager::Instance() == nullptr) return;
    plat::sdk::AdvertSdk& vendor = SDKManager::Instance()->Env().Vendors().adverts;
    vendor.scriptLoad(AdKind::Rewarded, {2, ""});
    vendor.scriptShow(AdKind::Rewarded, {});
    scripted = true;
}

// How a road clicks: a button pressed in-process, or the mouse through the window; busy while a
// click is still going in.
struct Clicks {
    std::function<void(plat::Platform&, plat::Node&)> click;
    std::function<bool(plat::Platform&)> busy = [](plat::Platform&) { return false; };
};

// What the pre-level advert's road saw.
struct PreLevelEnd {
    int code = -1;
    int step = 0;
    bool done = false;
    std::vector<std::string> levelProps;  // the boosters the level started with
    std::int32_t playTimes = -1;          // the day's pre-level adverts, once the level started
    // The server's sign-in, opened over the city by the city's own queue.
    bool signInShown = false;
    std::int32_t dayGold = -1;     // the claim's gold of the day
    std::int32_t goldBefore = -1;  // as the log-in was pressed
    std::int32_t goldAfter = -1;   // back in the city after the box
};

// The sign-in the city's queue opens by itself claimed through its box back to the city, the next level
// pressed on the map, its start pressed: the pre-level advert page opens, its watch button plays the
// stand-in's advert, and the level starts with the booster won.
inline PreLevelEnd preLevelRoad(const Clicks& clicks, bool window = false) {
    PreLevelEnd end;
    AdvertGame game;
    if (!game.prepare()) return end;
    if (window) {
        game.options.headless = false;
        game.options.paced = false;
    }
    enum class Step { Login, SignIn, City, Detail, PreAds, Battle, Done };
    road::Steps<Step> steps{Step::Login};
    bool scripted = false;
    std::int64_t claimedAt = -1000;
    int treasureShown = 0;
    GameApp app(game.options);
    end.code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) {
            steps.next(s);
            end.step = static_cast<int>(s);
        };
        scriptAdverts(scripted);
        if (clicks.busy(platform)) return;
        // The shown, clickable button at path on the page.
        const auto button = [](ui::UIBase* page, const std::string& path) -> plat::Node* {
            plat::Node* node = page ? page->node().find(path) : nullptr;
            const plat::Button* b = node ? node->getComponent<plat::Button>() : nullptr;
            return b && node->activeInHierarchy() && b->isInteractable() ? node : nullptr;
        };
        road::closeTreasurePopUp(treasureShown);
        switch (steps.step) {
            case Step::Login:
                if (plat::Node* login = button(shownPage("Page_Login"), "Tran_Btns/Btn_Login");
                    settled(login != nullptr, 90)) {
                    if (UserDataManager* user = UserDataManager::instance())
                        end.goldBefore = user->GetUserData().Gold;
                    clicks.click(platform, *login);
                    next(Step::SignIn);
                }
                return;
            case Step::SignIn:
                // The server's sign-in opens over the city by itself: its box is claimed.
                end.signInShown = end.signInShown || shownPage("Page_SignIn") != nullptr;
                if (auto* box = shownPage<Page_AwardBoxOpen>("Page_AwardBoxOpen");
                    box && box->Stage() == Page_AwardBoxOpen::EStage::Claimable && frame - claimedAt > 40) {
                    box->OnCliamBtnClick();  // again while it stays
                    claimedAt = frame;
                }
                if (claimedAt >= 0 && settled(shownPage("Page_City") && !shownPage("Page_AwardBoxOpen") &&
                                                  !shownPage("Page_SignIn") &&
                                                  !shownPage("Page_EndlessTreasure") && advertReady(),
                                              60)) {
                    const HttpWrapper* http = HttpWrapper::instance();
                    const auto claim = http ? http->DailySignClaimOfThisRun() : std::nullopt;
                    if (const Awards* today = claim ? SignInGrant::TodayOf(*claim) : nullptr) {
                        end.dayGold = 0;
                        for (const Award& a : today->awards)
                            if (a.Id == "Gold") end.dayGold += static_cast<std::int32_t>(a.Count);
                    }
                    end.goldAfter = UserDataManager::instance()->GetUserData().Gold;
                    next(Step::City);
                }
                return;
            case Step::City:
                if (ui::UIBase* city = shownPage("Page_City")) {
                    plat::Node* level = test::nextLevelButton(*city);
                    if (level != nullptr && settled(true, 10)) {
                        clicks.click(platform, *level);
                        next(Step::Detail);
                    }
                }
                return;
            case Step::Detail:
                if (plat::Node* start =
                        button(shownPage("Page_LevelDetail"), "SafePanel/Tran_Ani/Btn_StartGame");
                    settled(start != nullptr, 30)) {
                    clicks.click(platform, *start);
                    next(Step::PreAds);
                }
                return;
            case Step::PreAds:
                if (plat::Node* watch =
                        button(shownPage("Page_LevelPreAds"), "SafePanel/Tran_Btns/Btn_Claim");
                    settled(watch != nullptr, 30)) {
                    clicks.click(platform, *watch);
                    next(Step::Battle);
                }
                return;
            case Step::Battle:
                if (const BattleManager* battle = BattleManager::getInstance();
                    battle && settled(shownPage("Page_Battle") != nullptr, 10)) {
                    end.levelProps = battle->BattleData.PreLevelProps;
                    end.playTimes = AdvertKeys::GetPreLevelAdsPlayTimes();
                    end.done = true;
                    next(Step::Done);
                    platform.app().quit();
                }
                return;
            case Step::Done: return;
        }
    });
    game.server->Stop();
    return end;
}

}  // namespace m3::app::road
