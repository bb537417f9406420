#include "pages/level/LevelFlowServices.h"
#include "sdk/hub/RecordManager.h"
#include "shell/LoginPageServices.h"
#include "shell/ShellTeamSocket.h"
#include "shell/tests/StartUpFixture.h"

#include "core/files/PathTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace m3 {
namespace shell_start_up_test {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

using test::BackPage;
using test::made;

class ShellStartUpTest : public test::StartUpFixture {
protected:
    explicit ShellStartUpTest(const char* serverType = "release") : StartUpFixture(OnServer(serverType)) {}
};

TEST_F(ShellStartUpTest, TheGameMakesItsClassesInItsOwnOrder) {
    frames(3);
    ASSERT_NE(initializer(), nullptr);
    std::vector<std::string> gameStart;
    for (std::string_view n : MyGameInitializer::GameStartClasses()) gameStart.emplace_back(n);
    EXPECT_THAT(fullNames(AutoCreateOnGameStartAttribute::Name), ElementsAreArray(gameStart));
    EXPECT_THAT(fullNames(AutoCreateAfterResourcesInitAttribute::Name),
                ElementsAre("ComponentPoolManager", "SpriteLoader", "DirtyWordsManager", "TeamManager",
                            "UserDataManager"));
    std::vector<std::string> windows;
    // A release build leaves the cheat overlay out of its windows.
    for (std::string_view n : MyGameInitializer::PermanentWindowClasses())
        if (!MyGameInitializer::IsReleaseBuild() || n != MyGameInitializer::kCheatOverlayName)
            windows.emplace_back(n);
    EXPECT_THAT(fullNames(AutoCreateSingletonWindowAttribute::Name), ElementsAreArray(windows));

    ASSERT_TRUE(startUp());
    EXPECT_FALSE(initializer()->FailedStep().has_value()) << *initializer()->FailedStep();
    // The stand-ins in the order they were made: priorities first, then the game's order.
    EXPECT_THAT(made(),
                ElementsAre("PermissionManager", "PhotoManager", "DLCManager", "APKDownloadManager",
                            "NotificationManager", "PicDownLoadManager", "TimeManager", "AdsSDKManager",
                            "LoginSDKManager", "CustomGuideManager", "GuideManager", "PaySDKManager"));
    // The team socket and the team manager are the game's own, the socket client made in its component.
    ASSERT_NE(WebSocketWrapperBehaviour::instance(), nullptr);
    EXPECT_NE(WebSocketWrapperBehaviour::instance()->Wrapper(), nullptr);
    EXPECT_NE(TeamManagerBehaviour::instance(), nullptr);
    // The analytics hub and recorder are the game's own, each made once under its listed name.
    ASSERT_NE(SDKManager::Instance(), nullptr);
    EXPECT_EQ(SDKManager::Instance()->SDKList().size(), SDKManager::BuildAdapters().size());
    frames(1);
    RecordManager* recorder = RecordManager::Instance();
    ASSERT_NE(recorder, nullptr);
    // The level pages' and the log-in pages' reports reach it (waiting here: no consent yet).
    const std::size_t queued = recorder->QueuedCount();
    LevelFlowServices::Current().RecordSundry(142);
    LoginPageServices::Current().RecordFuctionBtnClick(92);
    EXPECT_EQ(recorder->QueuedCount(), queued + 2);
    EXPECT_EQ(recorder->Consent(), RecordManager::EConsent::Waiting);
    // The game's language reached the hub's adapters.
    bool languageSeen = false;
    for (const plat::LogLine& line : platform().log().lines())
        languageSeen =
            languageSeen || line.text.find("AIHelpSDK--UpdateLanguage,t = English") != std::string::npos;
    EXPECT_TRUE(languageSeen);
    EXPECT_NE(UIController::instance(), nullptr);
    EXPECT_NE(SceneLoader::instance(), nullptr);
    EXPECT_NE(HttpWrapper::instance(), nullptr);
    EXPECT_NE(UserDataManager::instance(), nullptr);
    // Eight overlays on release: the golden finger is neither built nor counted.
    EXPECT_EQ(initializer()->PermanentWindows().size(), 8u);
    EXPECT_EQ(initializer()->LoadedResCount(), initializer()->TotalLoadResCount());
    EXPECT_EQ(MyWindowHandler::Current()->Permanents().Live().size(), 8u);
}

class DevelopmentStartUpTest : public ShellStartUpTest {
protected:
    DevelopmentStartUpTest() : ShellStartUpTest("debug") {}
};

TEST_F(DevelopmentStartUpTest, TheGoldenFingerIsBuiltOffTheReleaseServer) {
    ASSERT_TRUE(startUp());
    // A release build has no cheat overlay to build, whatever the server.
    EXPECT_EQ(initializer()->PermanentWindows().size(), MyGameInitializer::IsReleaseBuild() ? 8u : 9u);
    EXPECT_EQ(initializer()->LoadedResCount(), initializer()->TotalLoadResCount());
}

TEST_F(ShellStartUpTest, TheBackKeyGoesToATakingOverlayElseNowhereWhileOneBlocksElseToThePage) {
    // A pending forced update: the game starts without the scene change that would close the page.
    std::ofstream(PathTool::HotfixInfoFile()) << R"({"VersionCode":"1","NeedForceUpdate":true})";
    ASSERT_TRUE(startUp());
    ASSERT_FALSE(initializer()->FailedStep().has_value());
    ui::WindowHandler* windows = ui::WindowHandler::Current();
    windows->ShowWindow("Page_Back");
    frames(3);
    auto* page = windows->GetUIBase<BackPage>();
    ASSERT_NE(page, nullptr);
    ui::Permanent_Tips* tips = ui::Permanent_Tips::instance();                      // takes the key
    ui::Permanent_CircleLoading* circle = ui::Permanent_CircleLoading::instance();  // blocks it
    ASSERT_TRUE(tips && circle);
    struct Case {
        const char* name;
        bool tipsShown;
        bool circleShown;
        bool tipsAfter;  // the taking overlay closed itself?
        int pageBacks;
    };
    const Case cases[] = {
        {"taking overlay over a page", true, false, false, 0},
        {"taking and blocking", true, true, false, 0},
        {"blocking overlay", false, true, false, 0},
        {"the page alone", false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->backs = 0;
        if (c.tipsShown) tips->Show("common_notice", "common_ok", {}, "common_ok");
        if (c.circleShown) circle->Show();
        frames(1);
        initializer()->HandleSystemBack();
        frames(1);
        EXPECT_EQ(tips->IsShow(), c.tipsAfter);
        EXPECT_EQ(page->backs, c.pageBacks);
        tips->Close();
        circle->Close();
        frames(1);
    }
}

}  // namespace shell_start_up_test
}  // namespace m3
