// The game run in-process, headless, against the development server on a loopback port: a returning
// player logs in, the server's sign-in of that log-in is claimed, and the city's queue opens the
// sign-in page (the shell's sign-in slot, called beside it, opens no second one), which pays the day
// once; its box returns to the city.

#include "app/GameApp.h"
#include "app/tests/RoadKit.h"
#include "app/tests/ServerRoadKit.h"
#include "tools/m3server/GameServer.h"

#include "pages/rewards/Page_AwardBoxOpen.h"
#include "pages/rewards/Page_SignIn.h"
#include "pages/rewards/SignInGrant.h"
#include "shell/ShellWiring.h"

#include "data/UserData.h"
#include "data/UserDataManager.h"
#include "net/api/HttpWrapper.h"
#include "net/api/ServerClientServices.h"
#include "ui/framework/UIBase.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/WindowHandler.h"

#include "core/files/PathTool.h"

#include "platform/Platform.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace m3::app {
namespace sign_in_road_test {

namespace fs = std::filesystem;

using road::press;
using road::shownPage;

std::size_t openCount(const std::string& name) {
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    if (windows == nullptr) return 0;
    return static_cast<std::size_t>(
        std::count_if(windows->Windows().begin(), windows->Windows().end(),
                      [&](const std::shared_ptr<ui::UIWindow>& w) { return w && w->WindowName == name; }));
}

void openSignIn() {
    ShellWiring::instance()->ServerServices().OpenSignInPage();
}

std::int32_t gold() {
    return UserDataManager::instance()->GetUserData().Gold;
}

// What the road saw.
struct RoadEnd {
    int code = -1;
    bool done = false;
    int lastStep = -1;                // the step the road was on at its last frame
    std::int32_t paid = -1;           // today's gold of the claim
    std::int32_t goldBefore = -1;     // in the city, before the page
    std::int32_t goldShown = -1;      // once the page shows
    std::int32_t goldAfterBox = -1;   // back in the city after the box
    std::int32_t goldReopened = -1;   // the page opened again that day
    std::int64_t claimDay = 0;        // the claim's server day
    std::int64_t archiveDay = 0;      // the paid day in the archive on disk, while the page shows
    std::int32_t archiveGold = -1;    // the gold in the archive on disk, while the page shows
    std::size_t mostSignInPages = 0;  // the most sign-in pages open at once
    bool paidNow = false;
    bool paidOnReopen = true;
    bool reopenedClosesAtOnce = false;
    bool boxReturnedToCity = false;
};

RoadEnd signInRoad() {
    RoadEnd end;
    road::Folder data("m3sign-");
    road::Folder serverData("m3sign-server-");
    std::unique_ptr<GameServer> server = road::startServer(serverData);
    if (!server) return end;

    if (!road::writeReturningPlayer(data.path, 20)) return end;
    GameOptions o = road::headless(data.path, 3, 12000);
    o.router = server->RouterUrl();
    o.caFile = server->CaFile();
    enum class Step { Login, City, Shown, Box, Back, Reopened, Done };
    road::Steps<Step> steps{Step::Login};
    GameApp app(o);
    end.code = app.run([&](plat::Platform& platform, std::int64_t frame) {
        end.mostSignInPages = std::max(end.mostSignInPages, openCount("Page_SignIn"));
        end.lastStep = static_cast<int>(steps.step);
        // The server answers on its own clock: frames wait for it rather than running past it on a
        // loaded machine.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        auto settled = [&](bool ready, int wait) { return steps.settled(ready, frame, wait); };
        auto next = [&](Step s) { steps.next(s); };
        Step& step = steps.step;
        std::int64_t& since = steps.since;
        switch (step) {
            case Step::Login:
                if (ui::UIBase* page = shownPage("Page_Login");
                    settled(page != nullptr, 90) && press(*page, "Tran_Btns/Btn_Login")) {
                    // Before the claim: the city's queue may open the page and pay as soon as it arrives.
                    end.goldBefore = gold();
                    next(Step::City);
                }
                return;
            case Step::City: {
                const HttpWrapper* http = HttpWrapper::instance();
                if (!settled(shownPage("Page_City") && http && http->DailySignClaimOfThisRun(), 60)) return;
                const DailySignClaim claim = *http->DailySignClaimOfThisRun();
                end.claimDay = claim.ServerDay;
                if (const Awards* today = SignInGrant::TodayOf(claim)) {
                    end.paid = 0;
                    for (const Award& a : today->awards)
                        if (a.Id == "Gold") end.paid += static_cast<std::int32_t>(a.Count);
                }
                // The city's queue step opens the page; two more callers on one frame add none.
                openSignIn();
                openSignIn();
                next(Step::Shown);
                return;
            }
            case Step::Shown:
                if (auto* page = shownPage<Page_SignIn>("Page_SignIn"); settled(page != nullptr, 1)) {
                    end.paidNow = page->PaidNow();
                    end.goldShown = gold();
                    const ArchiveRead disk = UserDataManager::ReadArchive(PathTool::UserDataPath());
                    if (disk.kind == ArchiveRead::Kind::Text) {
                        const UserData saved = UserData::FromJson(Json::parse(disk.text));
                        end.archiveDay = saved.AwardGrants.SignInDay;
                        end.archiveGold = saved.Gold;
                    }
                    openSignIn();  // while it shows
                    next(Step::Box);
                }
                return;
            case Step::Box:
                if (auto* box = shownPage<Page_AwardBoxOpen>("Page_AwardBoxOpen");
                    box && box->Stage() == Page_AwardBoxOpen::EStage::Claimable) {
                    openSignIn();  // under the box
                    box->OnCliamBtnClick();
                    next(Step::Back);
                }
                return;
            case Step::Back:
                if (settled(shownPage("Page_City") && !shownPage("Page_AwardBoxOpen") &&
                                openCount("Page_SignIn") == 0 && openCount("Page_AwardBoxOpen") == 0,
                            30)) {
                    end.boxReturnedToCity = true;
                    end.goldAfterBox = gold();
                    openSignIn();  // the same day again
                    next(Step::Reopened);
                }
                return;
            case Step::Reopened:
                if (auto* page = shownPage<Page_SignIn>("Page_SignIn"); settled(page != nullptr, 1)) {
                    end.paidOnReopen = page->PaidNow();
                    end.goldReopened = gold();
                    page->OnCloseBtnClick();
                    next(Step::Done);
                }
                return;
            case Step::Done:
                if (settled(openCount("Page_SignIn") == 0, 1)) {
                    end.reopenedClosesAtOnce = frame - since < 120;
                    end.done = true;
                    platform.app().quit();
                } else if (since == 0 && frame % 600 == 0) {
                    platform.app().quit();  // never closed
                }
                return;
        }
    });
    server->Stop();
    return end;
}

TEST(SignInRoadTest, TheServersClaimOpensTheSignInPageOnceOverTheCityAndPaysTheDayOnce) {
    const RoadEnd end = signInRoad();
    ASSERT_TRUE(end.done) << "code " << end.code << ", stopped at step " << end.lastStep;
    ASSERT_GT(end.paid, 0);
    EXPECT_EQ(end.mostSignInPages, 1u);
    EXPECT_TRUE(end.paidNow);
    EXPECT_EQ(end.goldShown, end.goldBefore + end.paid);
    // Written before the show: a game killed now keeps the grant and its day.
    EXPECT_EQ(end.archiveGold, end.goldBefore + end.paid);
    EXPECT_EQ(end.archiveDay, end.claimDay);
    EXPECT_TRUE(end.boxReturnedToCity);
    EXPECT_EQ(end.goldAfterBox, end.goldShown);
    EXPECT_FALSE(end.paidOnReopen);
    EXPECT_EQ(end.goldReopened, end.goldShown);
    EXPECT_TRUE(end.reopenedClosesAtOnce);
}

}  // namespace sign_in_road_test
}  // namespace m3::app
